#pragma once

#include <QObject>

class QComboBox;
class QLabel;
class QLineEdit;
class QRect;
class QWidget;

// A length in beats beside a frame count, shown while the project has beat marks: a number of
// beats typed sets the frame count (at the median interval between the marks), and a frame count
// typed shows the beats it comes to, with one decimal. Where the marks tell the bars, the unit is
// chosen from a list: beats or bars.
class BeatsField : public QObject {
    Q_OBJECT
public:
    BeatsField(QLineEdit& frames, QWidget* parent, const QRect& field, const QRect& label);

    // The median interval between the project's marks; 0 (no marks) hides the field. With beats
    // to a bar, the length may also be counted in bars.
    void setInterval(double ms, int beatsPerBar = 0);

    QLineEdit* txtBeats; // the length in beats (or bars)
    QLabel* lblBeats;    // «ударов», in the form the number asks for
    QComboBox* cboBeatUnit; // «ударов» or «тактов», in place of the label where bars are known

private:
    void showBeats();
    void beatsTyped(const QString& text);

    QLineEdit& m_frames;
    double m_intervalMs = 0;
    int m_beatsPerBar = 0;
    // Beats in one of the units shown: 1, or the beats of a bar.
    double unitBeats() const;
    bool m_typing = false;
};
