#pragma once

#include <QObject>

class QLabel;
class QLineEdit;
class QRect;
class QWidget;

// A length in beats beside a frame count, shown while the project has beat marks: a number of
// beats typed sets the frame count (at the median interval between the marks), and a frame count
// typed shows the beats it comes to, with one decimal.
class BeatsField : public QObject {
    Q_OBJECT
public:
    BeatsField(QLineEdit& frames, QWidget* parent, const QRect& field, const QRect& label);

    // The median interval between the project's marks; 0 (no marks) hides the field.
    void setInterval(double ms);

    QLineEdit* txtBeats; // the length in beats
    QLabel* lblBeats;    // «ударов», in the form the number asks for

private:
    void showBeats();
    void beatsTyped(const QString& text);

    QLineEdit& m_frames;
    double m_intervalMs = 0;
    bool m_typing = false;
};
