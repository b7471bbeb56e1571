#pragma once

#include <QProgressBar>

// A progress bar over the frames of an effect. With no frames its range is 0..0, which Qt draws
// as a moving "busy" bar; this one shows an empty bar instead, as nothing is going on.
class FrameProgressBar : public QProgressBar {
    Q_OBJECT
public:
    using QProgressBar::QProgressBar;

protected:
    void paintEvent(QPaintEvent* event) override;
};
