#pragma once

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>

class QRadioButton;
class QPushButton;

// Chooses the device type of a new project. OK and Cancel only hide the dialog, so its next
// showing presents the last choice; its close box ends it, and the next showing starts afresh.
class frmNewProject : public QDialog {
    Q_OBJECT
public:
    using Create = std::function<void(uint8_t type)>;

    explicit frmNewProject(Create create, QWidget* parent = nullptr);

    uint8_t ChosenType = 0;
    std::array<QRadioButton*, 4> Option1{}; // one option per device type

private:
    Create m_create;
};
