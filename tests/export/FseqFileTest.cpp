// The FSEQ writer checked by a reader of the tests' own, so that a fault shared by the program's
// writer and its reader cannot hide.
#include "FseqFile.h"
#include "FseqReading.h"

#include <gtest/gtest.h>

namespace {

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
        const FseqDecoded d = decodeFseq(bytes);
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
        const FseqDecoded d = decodeFseq(written(s, FseqCompression::Zstd));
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
