#pragma once

#include <QDialog>

#include <functional>

class QSpinBox;

// The number a transform needs (a percentage, a delay, a frame count), within its range.
// «OK» hands it on; «Отмена» closes and changes nothing.
class TransformAmount : public QDialog {
    Q_OBJECT
public:
    using Apply = std::function<void(int)>;

    TransformAmount(const QString& title, const QString& label, int low, int high, int value,
                    Apply apply, QWidget* parent = nullptr);

private:
    QSpinBox* m_value;
};
