#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <vector>

// Where an exported show's frames go, one after the other: an animated picture or a video file.
// Nothing is at the target until finish() succeeds; a failed or cancelled export leaves whatever
// was there before untouched.
class FrameEncoder {
public:
    virtual ~FrameEncoder() = default;

    // Starts a file of frames of `size` pixels, each shown for `intervalMs` milliseconds.
    virtual bool open(QSize size, int intervalMs) = 0;
    // One frame of the size given to open(). `exactColors` are the colours that must come out
    // exactly as given (the lamps); the rest of the picture may be approximated.
    virtual bool addFrame(const QImage& frame, const std::vector<QRgb>& exactColors) = 0;
    // Completes the file and puts it at its target.
    virtual bool finish() = 0;
    // Drops everything written so far.
    virtual void cancel() = 0;
    // What went wrong, in the program's words, after open, addFrame or finish returned false.
    virtual QString errorText() const = 0;
};
