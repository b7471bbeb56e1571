// The FSEQ writer checked by a reader of its own, written from the format's public description
// (little-endian; a 32-byte header, the compression block index, the sparse ranges, the variable
// headers, then the channel data from the header's offset), so that a fault shared by the
// program's writer and its reader cannot hide.
#include "FseqFile.h"

#include <gtest/gtest.h>
#include <zstd.h>

#include <map>
#include <string>

namespace {

struct Decoded {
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

uint64_t le(const QByteArray& b, qsizetype at, int bytes) {
    uint64_t v = 0;
    for (int k = bytes - 1; k >= 0; --k) {
        v = v << 8 | static_cast<uint8_t>(b.at(at + k));
    }
    return v;
}

Decoded decode(const QByteArray& b) {
    Decoded d;
    d.magic = b.left(4).toStdString();
    d.dataOffset = static_cast<uint32_t>(le(b, 4, 2));
    d.minor = static_cast<uint8_t>(b.at(6));
    d.major = static_cast<uint8_t>(b.at(7));
    d.headerLength = static_cast<uint32_t>(le(b, 8, 2));
    d.channels = static_cast<uint32_t>(le(b, 10, 4));
    d.frames = static_cast<uint32_t>(le(b, 14, 4));
    d.stepMs = static_cast<uint8_t>(b.at(18));
    d.compression = static_cast<uint8_t>(b.at(20)) & 0x0F;
    const int blockCount =
        (static_cast<uint8_t>(b.at(20)) & 0xF0) << 4 | static_cast<uint8_t>(b.at(21));
    d.sparseRanges = static_cast<uint8_t>(b.at(22));
    d.id = le(b, 24, 8);
    qsizetype at = 32;
    for (int k = 0; k < (d.compression == 0 ? 0 : blockCount); ++k, at += 8) {
        d.blocks.emplace_back(static_cast<uint32_t>(le(b, at, 4)),
                              static_cast<uint32_t>(le(b, at + 4, 4)));
    }
    at += 6 * d.sparseRanges;
    EXPECT_EQ(at, d.headerLength) << "the variables start where the header says";
    while (at + 4 <= d.dataOffset) {
        const auto length = static_cast<qsizetype>(le(b, at, 2));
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

FseqSequence sequence(uint32_t channels, uint32_t frames, const QString& media) {
    FseqSequence s;
    s.channels = channels;
    s.stepMs = 100;
    s.media = media;
    for (uint32_t f = 0; f < frames; ++f) {
        for (uint32_t c = 0; c < channels; ++c) {
            s.data.push_back(static_cast<uint8_t>(17 * ((f + c) % 16)));
        }
    }
    return s;
}

QByteArray written(const FseqSequence& s, FseqCompression compression) {
    QString error;
    const QByteArray bytes = fseqFileBytes(s, compression, 0x0123456789ABCDEFULL, &error);
    EXPECT_FALSE(bytes.isEmpty()) << error.toStdString();
    return bytes;
}

} // namespace

TEST(FseqFile, AReaderFromTheDescriptionGetsBackEveryFrameAndTheHeader) {
    const struct {
        const char* name;
        FseqCompression compression;
        int compressionType;
    } cases[] = {{"uncompressed", FseqCompression::None, 0}, {"zstd", FseqCompression::Zstd, 1}};
    const FseqSequence s = sequence(16, 45, QStringLiteral("песня.wav"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = written(s, c.compression);
        const Decoded d = decode(bytes);
        EXPECT_EQ(d.magic, "PSEQ");
        EXPECT_EQ(d.major, 2);
        EXPECT_EQ(d.minor, 0);
        EXPECT_EQ(d.channels, 16U);
        EXPECT_EQ(d.frames, 45U);
        EXPECT_EQ(d.stepMs, 100);
        EXPECT_EQ(d.compression, c.compressionType);
        EXPECT_EQ(d.sparseRanges, 0);
        EXPECT_EQ(d.id, 0x0123456789ABCDEFULL);
        EXPECT_EQ(d.dataOffset % 4, 0U);
        EXPECT_EQ(d.variables.at("mf"), "песня.wav");
        EXPECT_EQ(d.data, s.data);

        QString error;
        const std::optional<FseqInfo> info = readFseqInfo(bytes, &error);
        ASSERT_TRUE(info) << error.toStdString();
        EXPECT_EQ(info->channels, 16U);
        EXPECT_EQ(info->frames, 45U);
        EXPECT_EQ(info->stepMs, 100);
        EXPECT_EQ(info->compressionType, c.compressionType);
        EXPECT_EQ(info->blocks, static_cast<int>(d.blocks.size()));
        EXPECT_EQ(info->media, QStringLiteral("песня.wav"));
    }
}

TEST(FseqFile, ZstdBlocksHoldAFewSecondsAndALongShowStillFitsTheHeader) {
    // At 100 ms a block is 2 s; a show longer than 255 such blocks gets longer ones.
    const struct {
        uint32_t frames;
        size_t blocks;
        uint32_t framesPerBlock;
    } cases[] = {{45, 3, 20}, {20, 1, 20}, {255 * 20 + 1, 243, 21}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        const FseqSequence s = sequence(8, c.frames, QString());
        const Decoded d = decode(written(s, FseqCompression::Zstd));
        ASSERT_EQ(d.blocks.size(), c.blocks);
        for (size_t k = 0; k < d.blocks.size(); ++k) {
            EXPECT_EQ(d.blocks[k].first, k * c.framesPerBlock);
        }
        EXPECT_EQ(d.data, s.data);
        EXPECT_EQ(d.variables.count("mf"), 0U) << "no music, no media";
    }
}

TEST(FseqFile, TheReaderRefusesWhatIsNoWholeSequence) {
    const QByteArray whole = written(sequence(16, 10, QString()), FseqCompression::None);
    QByteArray otherVersion = whole;
    otherVersion[7] = 1;
    // Counts so large that their product overflows a signed 64-bit number (found by the fuzzer).
    QByteArray huge = whole;
    for (const int at : {10, 14}) {
        huge[at + 3] = char(0xc0);
    }
    const struct {
        const char* name;
        QByteArray bytes;
        const char* says;
    } cases[] = {{"not an FSEQ", QByteArray("PNG\r\n") + QByteArray(40, 'x'), "не файл FSEQ"},
                 {"cut short", whole.left(whole.size() - 1), "повреждён"},
                 {"another version", otherVersion, "версии 1"},
                 {"counts beyond any file", huge, "повреждён"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(readFseqInfo(c.bytes, &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << error.toStdString();
    }
}
