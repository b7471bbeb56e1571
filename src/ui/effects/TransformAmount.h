#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QSpinBox;

// The number a transform needs (a percentage, a delay, a frame count). A number outside its range
// or an empty field is named in a red line and «OK» stays disabled until it is mended; «OK» hands
// the number on; «Отмена» closes and changes nothing.
class TransformAmount : public QDialog {
    Q_OBJECT
public:
    using Apply = std::function<void(int)>;

    TransformAmount(const QString& title, const QString& label, int low, int high, int value,
                    Apply apply, QWidget* parent = nullptr);

    // The red line's text, empty while the number fits.
    QString problem() const;

private:
    void check();

    QString m_label;
    int m_low;
    int m_high;
    QSpinBox* m_value;
    QLabel* m_problem;
    QPushButton* m_ok;
};
