#pragma once

#include <QLabel>
#include <QStringList>

#include <array>

// One channel's indicator box of a player or of the transmission: filled with its palette's
// Window colour (the channel's grey), with a thin dark border so that neighbouring boxes stay
// apart even when lit as light as the dialog, and the channel's number in small digits that
// contrast with the grey.
class IndicatorBox : public QLabel {
    Q_OBJECT
public:
    // `names`: the project's channel names, read whenever the tooltip shows, so that it names
    // the channel as the project does now; none: the number alone.
    IndicatorBox(int channel, QWidget* parent, const QStringList* names = nullptr);

    int channel() const { return m_channel; }
    void setChannelNames(const QStringList* names) { m_names = names; }

    static QColor borderColor() { return QColor(64, 64, 64); }
    // Dark digits on a light grey, light digits on a dark one.
    static QColor digitColor(const QColor& fill);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int m_channel;
    const QStringList* m_names;
};

// The sixteen indicator boxes of a player, one per channel, box k at (x, 120 k) twips, 135 twips
// high, painted in their background colour, each with its border and channel number, and the
// channel's name from `names` in its tooltip.
std::array<QLabel*, 16> indicatorBoxes(QWidget* parent, int x, int width, const QStringList& names);
