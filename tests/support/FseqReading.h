#pragma once

// A reader of FSEQ files of the tests' own, written from the format's public description
// (little-endian; a 32-byte header, the compression block index, the sparse ranges, the variable
// headers, then the channel data from the header's offset), so that a fault shared by the
// program's writer and its reader cannot hide. What does not fit the description fails the test
// that reads.

#include <QByteArray>
#include <gtest/gtest.h>
#include <zstd.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct FseqDecoded {
    std::string magic;
    int minor = -1;
    int major = -1;
    uint32_t dataOffset = 0;
    uint32_t headerLength = 0;
    uint32_t channels = 0;
    uint32_t frames = 0;
    int stepMs = 0;
    int compression = -1;
    std::vector<std::pair<uint32_t, uint32_t>> blocks; // first frame, length
    int sparseRanges = -1;
    uint64_t id = 0;
    std::map<std::string, std::string> variables;
    std::vector<uint8_t> data; // every frame, uncompressed
};

inline uint64_t fseqLe(const QByteArray& b, qsizetype at, int bytes) {
    uint64_t v = 0;
    for (int k = bytes - 1; k >= 0; --k) {
        v = v << 8 | static_cast<uint8_t>(b.at(at + k));
    }
    return v;
}

inline FseqDecoded decodeFseq(const QByteArray& b) {
    FseqDecoded d;
    d.magic = b.left(4).toStdString();
    d.dataOffset = static_cast<uint32_t>(fseqLe(b, 4, 2));
    d.minor = static_cast<uint8_t>(b.at(6));
    d.major = static_cast<uint8_t>(b.at(7));
    d.headerLength = static_cast<uint32_t>(fseqLe(b, 8, 2));
    d.channels = static_cast<uint32_t>(fseqLe(b, 10, 4));
    d.frames = static_cast<uint32_t>(fseqLe(b, 14, 4));
    d.stepMs = static_cast<uint8_t>(b.at(18));
    d.compression = static_cast<uint8_t>(b.at(20)) & 0x0F;
    const int blockCount =
        (static_cast<uint8_t>(b.at(20)) & 0xF0) << 4 | static_cast<uint8_t>(b.at(21));
    d.sparseRanges = static_cast<uint8_t>(b.at(22));
    d.id = fseqLe(b, 24, 8);
    qsizetype at = 32;
    for (int k = 0; k < (d.compression == 0 ? 0 : blockCount); ++k, at += 8) {
        d.blocks.emplace_back(static_cast<uint32_t>(fseqLe(b, at, 4)),
                              static_cast<uint32_t>(fseqLe(b, at + 4, 4)));
    }
    at += 6 * d.sparseRanges;
    EXPECT_EQ(at, d.headerLength) << "the variables start where the header says";
    while (at + 4 <= d.dataOffset) {
        const auto length = static_cast<qsizetype>(fseqLe(b, at, 2));
        if (length < 4) {
            break;
        }
        const QByteArray value = b.mid(at + 4, length - 4);
        EXPECT_TRUE(value.endsWith('\0')) << "a variable's value ends with NUL";
        d.variables[b.mid(at + 2, 2).toStdString()] = value.left(value.indexOf('\0')).toStdString();
        at += length;
    }
    const size_t frameBytes = d.channels;
    if (d.compression == 0) {
        EXPECT_EQ(static_cast<qsizetype>(d.dataOffset + frameBytes * d.frames), b.size());
        d.data.assign(b.begin() + d.dataOffset, b.end());
        return d;
    }
    EXPECT_EQ(d.compression, 1);
    qsizetype start = d.dataOffset;
    for (size_t k = 0; k < d.blocks.size(); ++k) {
        const auto [first, length] = d.blocks[k];
        const uint32_t next = k + 1 < d.blocks.size() ? d.blocks[k + 1].first : d.frames;
        std::vector<uint8_t> frames((next - first) * frameBytes);
        const size_t got =
            ZSTD_decompress(frames.data(), frames.size(), b.constData() + start, length);
        EXPECT_FALSE(ZSTD_isError(got)) << ZSTD_getErrorName(got);
        EXPECT_EQ(got, frames.size()) << "block " << k;
        EXPECT_EQ(first * frameBytes, d.data.size()) << "block " << k << " follows the last";
        d.data.insert(d.data.end(), frames.begin(), frames.end());
        start += length;
    }
    EXPECT_EQ(start, b.size()) << "the last block ends the file";
    return d;
}
