/*
 * Plays an effect by counting frames: start loads it, each tick moves on one frame, and the
 * counter and box colours are derived from the current position.
 */
#include "ManagerPreview.h"

#include "Indicators.h"

bool ManagerPreview::start(const QString& path, QString* error) {
    std::optional<Effect> effect = readEffectFile(path, error);
    if (!effect) {
        return false;
    }
    LoadedEffect = std::move(*effect);
    EffectFrames = LoadedEffect.FrameCount();
    // Position 0 is before the first frame; the first tick moves to frame 1.
    FramePos = 0;
    Playing = true;
    return true;
}

void ManagerPreview::stop() {
    FramePos = 0;
    Playing = false;
}

bool ManagerPreview::tick() {
    ++FramePos;
    // With 100 frames, tick 100 still shows a frame and tick 101 ends the preview.
    if (FramePos > EffectFrames) {
        stop();
        return false;
    }
    return true;
}

QString ManagerPreview::counterText() const {
    // The leading :: picks the free function; without it the name would find this method.
    return ::counterText(FramePos, EffectFrames);
}

std::array<QColor, Effect::Channels> ManagerPreview::boxColours() const {
    std::array<QColor, Effect::Channels> out;
    out.fill(Qt::black);
    // Outside frames 1 to EffectFrames there is nothing to look up, so the boxes stay black.
    if (FramePos < 1 || FramePos > EffectFrames) {
        return out;
    }
    for (int c = 1; c <= Effect::Channels; ++c) {
        out[c - 1] = indicatorColor(LoadedEffect.value(c, FramePos), GreyRule::Device);
    }
    return out;
}
