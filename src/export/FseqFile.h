#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// A show as a show player plays it: frames of DMX slot levels, one after another, each frame the
// same number of channels (universe 1 from slot 1), shown `stepMs` each.
struct FseqSequence {
    uint32_t channels = 0; // bytes a frame, a multiple of 4 as players read them
    uint8_t stepMs = 100;
    QString media;             // the music's file name, or empty for a show without music
    std::vector<uint8_t> data; // the frames' levels, frame after frame

    uint32_t frameCount() const {
        return channels == 0 ? 0 : static_cast<uint32_t>(data.size() / channels);
    }
};

enum class FseqCompression { None, Zstd };

// The channels a frame of `slotsUsed` DMX slots takes in the file.
uint32_t fseqChannelsFor(int slotsUsed);

// The frames a zstd block holds: a few seconds of the show, more when the show is too long for
// the blocks a version 2.0 header can count.
uint32_t fseqFramesPerBlock(uint32_t frameCount, uint8_t stepMs);

// The sequence as an FSEQ 2.0 file; `uniqueId` is the header's identity of this export (its time
// in microseconds, by the players' habit). Empty with the reason when the compression fails.
QByteArray fseqFileBytes(const FseqSequence& sequence, FseqCompression compression,
                         uint64_t uniqueId, QString* error);

// What the header of an FSEQ file says.
struct FseqInfo {
    int majorVersion = 0;
    int minorVersion = 0;
    uint32_t channels = 0;
    uint32_t frames = 0;
    int stepMs = 0;
    int compressionType = 0; // 0 none, 1 zstd, 2 zlib
    int blocks = 0;
    QString media;
};

// "none", "zstd", "zlib", or the number of a type no player knows.
QString fseqCompressionName(int compressionType);

// The header of an FSEQ file, checked against the file's length; the reason when it is not one.
std::optional<FseqInfo> readFseqInfo(const QByteArray& bytes, QString* error);
