#include "FirmwareImage.h"
#include "TrackFixture.h"

#include <gtest/gtest.h>

namespace {
QByteArray bytes(std::initializer_list<int> list) {
    QByteArray out;
    for (int b : list) {
        out.append(static_cast<char>(b));
    }
    return out;
}

// A failed build marks the test as failed but does not stop it: the caller goes on with an empty
// array, so its own comparisons may fail too.
QByteArray build(const MainModule& state, FirmwareKind kind, uint8_t speed = DefaultSpeedCode) {
    QString error;
    const std::optional<QByteArray> image = buildFirmware(state, {kind, speed}, &error);
    EXPECT_TRUE(image) << error.toStdString();
    return image.value_or(QByteArray());
}

// A track of 300 frames in two effects, where frame f has channel 1 on when f is odd.
void track300(TrackFixture& t, uint8_t type = 0) {
    t.state.ProjectType = type;
    for (const auto& [name, frames, first] :
         {std::tuple{"a.eff", 120, 0}, std::tuple{"b.eff", 180, 120}}) {
        // Frames are numbered from 1 within each effect, so the second one adds 120 to get its
        // place on the track: its frame 1 is track frame 121, which is odd and therefore on.
        const int offset = first;
        t.addToTrack(
            t.effect(QString::fromLatin1(name), static_cast<int16_t>(frames),
                     [offset](int c, int f) { return c == 1 && (f + offset) % 2 ? 15 : 0; }),
            frames);
    }
}
} // namespace

TEST(Firmware, SimpleImageIsOneByteOfBitsPerFrameWithoutHeader) {
    TrackFixture t;
    track300(t);
    const QByteArray image = build(t.state, FirmwareKind::Simple);
    ASSERT_EQ(image.size(), 300);
    // The effect boundary falls between frames 120 and 121 and leaves no trace in the image.
    for (int f = 1; f <= 300; ++f) {
        ASSERT_EQ(image[f - 1], f % 2 ? 1 : 0) << f;
    }
}

TEST(Firmware, ControllerImageOfTypeZeroHasTheHeaderAndTheSameRecords) {
    TrackFixture t;
    track300(t);
    const QByteArray image = build(t.state, FirmwareKind::Controller);
    ASSERT_EQ(image.size(), 307);
    // The last two header bytes are the frame count, high byte first: 0x01 0x2C is 256 + 44 = 300.
    // The byte before them is the configuration byte.
    EXPECT_EQ(image.left(7), bytes({0x00, 0x40, 0x80, 0xFF, 0x10, 0x01, 0x2C}));
    EXPECT_EQ(image.mid(7), build(t.state, FirmwareKind::Simple));
}

TEST(Firmware, ConfigurationByteCarriesTypeAndSpeed) {
    struct Case {
        uint8_t type;
        int speedChoice;
        uint8_t expected;
    };
    // The type sits in the top two bits and the speed choice adds 0x10 per step: type 2 with
    // choice 2 is 0x80 + 0x20 = 0xA0. A type above 3 is taken as 3, so 200 gives 0xC0 + 0x20 =
    // 0xE0.
    for (const Case& c : {Case{2, 2, 0xA0}, Case{3, 0, 0xC0}, Case{1, 1, 0x50}, Case{0, 1, 0x10},
                          Case{200, 2, 0xE0}}) {
        EXPECT_EQ(configurationByte(c.type, speedCodeForChoice(c.speedChoice)), c.expected)
            << int(c.type);
    }
}

TEST(Firmware, RecordsFollowTheProjectType) {
    FrameValues v{};
    v[0] = 15;
    v[7] = 15;
    v[8] = 15;
    v[15] = 15;
    for (int k = 1; k < 7; ++k) {
        v[k] = static_cast<uint8_t>(k + 7); // 8..13: dim, so off on the on/off records
    }
    struct Case {
        FirmwareKind kind;
        uint8_t type;
        QByteArray record;
    };
    // Types 0 and 1 hold one bit per channel, for 8 and 16 channels; types 2 and 3 hold four bits
    // per channel, again for 8 and 16. The lower channel takes the low half: 15 and 8 make 0x8F.
    // The simple kind is a single byte of bits.
    const Case cases[] = {
        {FirmwareKind::Simple, 0, bytes({0x81})},
        {FirmwareKind::Controller, 0, bytes({0x81})},
        {FirmwareKind::Controller, 1, bytes({0x81, 0x81})},
        {FirmwareKind::Controller, 2, bytes({0x8F, 0xA9, 0xCB, 0xFD})},
        {FirmwareKind::Controller, 3, bytes({0x8F, 0xA9, 0xCB, 0xFD, 0x0F, 0, 0, 0xF0})},
    };
    for (const Case& c : cases) {
        QByteArray out;
        appendRecord(out, c.kind, c.type, v);
        EXPECT_EQ(out.toHex(), c.record.toHex()) << int(c.type);
    }
}

TEST(Firmware, NibbleRecordsCarryTheValuesChannelOneLow) {
    TrackFixture t;
    t.state.ProjectType = 2;
    t.addToTrack(t.effect(
                     QStringLiteral("a.eff"), 1, [](int c, int) { return c <= 8 ? c : 0; }, 2),
                 1);
    // Channels 1 and 2 hold 1 and 2 and share the first byte as 0x21; mid(7) skips the header.
    EXPECT_EQ(build(t.state, FirmwareKind::Controller).mid(7), bytes({0x21, 0x43, 0x65, 0x87}));
}

TEST(Firmware, ValuesBelowFullAreOffInBitRecords) {
    TrackFixture t;
    t.addToTrack(t.effect(QStringLiteral("a.eff"), 14, [](int c, int f) { return c == 1 ? f : 0; }),
                 14);
    // The values climb from 1 to 14 and stop one short of full, so all 14 bytes stay zero.
    EXPECT_EQ(build(t.state, FirmwareKind::Simple), QByteArray(14, 0));
    t.addToTrack(t.effect(QStringLiteral("b.eff"), 1, [](int, int) { return 15; }), 1);
    EXPECT_EQ(build(t.state, FirmwareKind::Simple).right(1), bytes({0xFF}));
}

TEST(Firmware, EffectWithoutFramesWritesNothingAndKeepsTheLastFrame) {
    TrackFixture t;
    t.addToTrack(t.effect(QStringLiteral("a.eff"), 1, [](int c, int) { return c == 1 ? 15 : 0; }),
                 1);
    t.addToTrack(t.effect(QStringLiteral("empty.eff"), 0), 0);
    t.addToTrack(t.effect(QStringLiteral("b.eff"), 1, [](int c, int) { return c == 2 ? 15 : 0; }),
                 1);
    // From byte 5 on come the frame count and the records: the empty effect adds nothing to
    // either, leaving 2 frames, 0x01 and 0x02.
    EXPECT_EQ(build(t.state, FirmwareKind::Controller).mid(5), bytes({0, 2, 0x01, 0x02}));
}

TEST(Firmware, HeaderCountsTheFramesTheEffectsHoldNow) {
    // The track's total is out of date (the effect changed on disk since it was laid on the
    // track): the header must not promise frames the image does not have.
    TrackFixture t;
    t.addToTrack(t.effect(QStringLiteral("a.eff"), 5), 5);
    t.effect(QStringLiteral("a.eff"), 3);
    EXPECT_EQ(build(t.state, FirmwareKind::Controller).toHex(), QByteArray("004080ff100003000000"));
}

TEST(Firmware, TrackThatHasGrownPastTheHeaderIsRefused) {
    // Laid on the track a frame long each, then grown on disk.
    TrackFixture t;
    const int16_t grown[] = {32000, 32000, 1536};
    for (int k = 0; k < 3; ++k) {
        t.addToTrack(t.effect(QStringLiteral("e%1.eff").arg(k), 1), 1);
    }
    for (int k = 0; k < 3; ++k) {
        t.effect(QStringLiteral("e%1.eff").arg(k), grown[k]);
    }
    QString error;
    EXPECT_FALSE(buildFirmware(t.state, {FirmwareKind::Controller, 16}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("65536"))) << error.toStdString();
    EXPECT_EQ(build(t.state, FirmwareKind::Simple).size(), 65536);
}

TEST(Firmware, RefusesWhatCannotBeBuilt) {
    TrackFixture t;
    QString error;
    EXPECT_FALSE(buildFirmware(t.state, {FirmwareKind::Simple, 16}, &error));
    EXPECT_EQ(error, QStringLiteral("Трек пуст и выводить нечего!"));

    t.addToTrack(t.dir.path(QStringLiteral("gone.eff")), 10);
    EXPECT_FALSE(buildFirmware(t.state, {FirmwareKind::Simple, 16}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("gone.eff")));

    // The missing effect is still on the track, yet the error now speaks of the limit: the track's
    // total is checked before the effects are read.
    t.state.TrackFrames = 65536;
    EXPECT_FALSE(buildFirmware(t.state, {FirmwareKind::Controller, 16}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("65535"))) << error.toStdString();
}

TEST(Firmware, FailedBuildLeavesTheOldFileAsItWas) {
    TrackFixture t;
    const QString out = t.dir.write(QStringLiteral("old.bin"), "old image");
    t.addToTrack(t.effect(QStringLiteral("a.eff"), 2), 2);
    // The first effect is good and the second missing, so the build fails with part of the image
    // already available; none of it may reach the old file.
    t.addToTrack(t.dir.path(QStringLiteral("gone.eff")), 2);
    QString error;
    EXPECT_FALSE(writeFirmwareFile(out, t.state, {FirmwareKind::Simple, 16}, &error));
    EXPECT_EQ(TempDir::read(out), QByteArray("old image"));

    const QString blocked = t.dir.write(QStringLiteral("file"), "x") + QStringLiteral("/fw.bin");
    // Cutting the track back to its first effect makes the build itself succeed, so the failure
    // comes from writing to the blocked path.
    t.state.TrackCount = 1;
    t.state.TrackFrames = 2;
    EXPECT_FALSE(writeFirmwareFile(blocked, t.state, {FirmwareKind::Simple, 16}, &error));
    EXPECT_TRUE(error.contains(blocked));
}
