#pragma once

#include "FrameEncoder.h"
#include "ProjectSidecar.h"

#include <QString>

#include <memory>
#include <optional>

// The files a show can be exported to, told apart by their ending.
enum class AnimationFormat { Gif, Mp4 };

std::optional<AnimationFormat> animationFormatOf(const QString& path);

// The ffmpeg program on the PATH, or an empty text when there is none: video needs it, the set-up
// does not install it.
QString findFfmpeg();
// What a user without ffmpeg is told when asking for a video.
QString ffmpegMissingText();

// The encoder for a target file by its ending; nothing, with the reason in `error`, for an ending
// no format has or for a video without ffmpeg. A video carries the project's music, when it has
// any, from the moment that frame `firstFrame` of the track falls on; music ffmpeg cannot read
// is left out, and `notice` then gets a text for the user.
std::unique_ptr<FrameEncoder> makeAnimationEncoder(const QString& path, QString* error,
                                                   const std::optional<ProjectMusic>& music = {},
                                                   int firstFrame = 1, QString* notice = nullptr);
