#include "ArtNetPacket.h"
#include "DmxUniverse.h"
#include "E131Packet.h"

#include <gtest/gtest.h>

#include <map>

namespace {
// Slot address (from 1) and level of the dmx a case lights; all others must be 0.
using LitSlots = std::map<int, uint8_t>;

// Keys have to lie in 1..512, since address 512 is written to dmx[511], the last byte.
QByteArray universeBytes(const LitSlots& lit) {
    QByteArray dmx(512, '\0');
    for (const auto& [address, level] : lit) {
        dmx[address - 1] = static_cast<char>(level);
    }
    return dmx;
}

// Takes int so that values such as 0xF9 can stand in the braces; as char they would be a narrowing
// error. Each value keeps its low eight bits.
QByteArray bytes(std::initializer_list<int> list) {
    QByteArray b;
    for (int v : list) {
        b.append(static_cast<char>(v));
    }
    return b;
}

// Channel n holds level n - 1, so every level from 0 to 15 occurs once.
const FrameValues Ramp{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
// Full levels in channels 1, 4, 6 and 16 stand beside 14, 1 and 7, which tell the modes apart:
// OnOff leaves these three dark, Sixteen sends 238, 17 and 119.
const FrameValues Mixed{15, 14, 0, 15, 1, 15, 0, 0, 0, 0, 0, 0, 0, 0, 7, 15};
const FrameValues AllFull{15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15};

// Sixteen levels spread over a byte in steps of 17, so level 15 gives 17 * 15 = 255. Channel 1 of
// Ramp is dark and left out. With start 497 the last key is 512.
LitSlots rampAt(int start) {
    LitSlots lit;
    for (int k = 1; k < 16; ++k) {
        lit[start + k] = static_cast<uint8_t>(17 * k);
    }
    return lit;
}

// The root, framing and DMP layers of a packet from CID 01..10 named "Lumivor", worked out by
// hand for universe 1, priority 100, sequence 0 and no options; each case overwrites its own.
QByteArray e131Header() {
    // Root layer, bytes 0..21. The low 12 bits of 0x726E are the length from byte 16 to the end:
    // 638 - 16 = 622 = 0x26E.
    QByteArray h = bytes({0x00, 0x10, 0x00, 0x00, 'A',  'S',  'C',  '-',  'E',  '1',  '.',
                          '1',  '7',  0x00, 0x00, 0x00, 0x72, 0x6E, 0x00, 0x00, 0x00, 0x04});
    h += bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    // Framing layer, from byte 38: 638 - 38 = 600 = 0x258.
    h += bytes({0x72, 0x58, 0x00, 0x00, 0x00, 0x02});
    // The name fills bytes 44..107, padded with zeros.
    h += QByteArray("Lumivor").leftJustified(64, '\0');
    // Bytes 108..114: priority, two bytes left at zero, sequence, options and the universe with
    // its high byte first. The test overwrites them by these offsets.
    h += bytes({100, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01});
    // DMP layer, from byte 115: 638 - 115 = 523 = 0x20B. The count 0x0201 is 513, the start code
    // and 512 slots; the closing 0x00 is that start code, so the slots begin at byte 126.
    h += bytes({0x72, 0x0B, 0x02, 0xA1, 0x00, 0x00, 0x00, 0x01, 0x02, 0x01, 0x00});
    return h;
}

// One packet: the arguments of the builder, then the bytes they must lead to. The field
// universeField repeats universe by hand, so the two have to be changed together.
struct E131Case {
    const char* name;
    int universe;
    int start;
    DmxLevels levels;
    FrameValues values;
    uint8_t sequence;
    bool terminated;
    int priority;
    QByteArray universeField; // bytes 113-114
    LitSlots lit;
};

class E131Packets : public ::testing::TestWithParam<E131Case> {};

TEST_P(E131Packets, MatchHandWorkedBytes) {
    const E131Case& c = GetParam();
    const E131Source source{bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}),
                            QStringLiteral("Lumivor"), static_cast<uint8_t>(c.priority)};
    QByteArray expected = e131Header();
    expected[108] = static_cast<char>(c.priority);
    expected[111] = static_cast<char>(c.sequence);
    // 0x40 is the option bit that tells receivers the stream has ended.
    expected[112] = static_cast<char>(c.terminated ? 0x40 : 0x00);
    expected.replace(113, 2, c.universeField);
    expected += universeBytes(c.lit);
    // 126 bytes of header and 512 slots. A slip in the hand-made header stops the test here
    // instead of showing up as a shifted comparison.
    ASSERT_EQ(expected.size(), 638);

    const QByteArray packet = e131DataPacket(source, static_cast<uint16_t>(c.universe), c.sequence,
                                             c.terminated, dmxSlots(c.values, c.start, c.levels));
    // Compared as hex so that a failure prints readable bytes.
    EXPECT_EQ(packet.toHex(' '), expected.toHex(' '));
}

// Universe 256 gives 01 00 and 63999 gives F9 FF, which would expose swapped bytes. Start 497 puts
// channel 16 on slot 512, the last one. The names become part of the test names, so they must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, E131Packets,
    ::testing::Values(
        E131Case{"Universe1SixteenLevels", 1, 1, DmxLevels::Sixteen, Ramp, 0, false, 100,
                 bytes({0x00, 0x01}), rampAt(1)},
        E131Case{"Universe256OnOffAtTheLastAddress",
                 256,
                 497,
                 DmxLevels::OnOff,
                 Mixed,
                 7,
                 false,
                 200,
                 bytes({0x01, 0x00}),
                 {{497, 255}, {500, 255}, {502, 255}, {512, 255}}},
        E131Case{
            "Universe63999SixteenLevelsAtTheLastAddress",
            63999,
            497,
            DmxLevels::Sixteen,
            Mixed,
            255,
            false,
            0,
            bytes({0xF9, 0xFF}),
            {{497, 255}, {498, 238}, {500, 255}, {501, 17}, {502, 255}, {511, 119}, {512, 255}}},
        E131Case{"TerminatedDark",
                 1,
                 1,
                 DmxLevels::OnOff,
                 FrameValues{},
                 42,
                 true,
                 100,
                 bytes({0x00, 0x01}),
                 {}},
        E131Case{"OnOffLightsOnlyFullLevels",
                 63999,
                 1,
                 DmxLevels::OnOff,
                 Ramp,
                 1,
                 false,
                 100,
                 bytes({0xF9, 0xFF}),
                 {{16, 255}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(E131Packet, LongNameIsCutBetweenCharactersAndEndsWithZero) {
    // Forty Cyrillic letters take 80 bytes; 31 of them (62 bytes) are all that fit before the zero.
    const QString name(40, QChar(0x0416));
    const QByteArray packet = e131DataPacket({QByteArray(16, '\0'), name, 100}, 1, 0, false, {});
    QByteArray expected;
    // U+0416 is D0 96 in UTF-8. A plain cut at 63 bytes would leave a lone D0 after the 31st
    // letter; the field must hold two zeros there instead.
    for (int i = 0; i < 31; ++i) {
        expected += bytes({0xD0, 0x96});
    }
    expected = expected.leftJustified(64, '\0');
    EXPECT_EQ(packet.mid(44, 64).toHex(' '), expected.toHex(' '));
}

TEST(E131Packet, SynchronisationPacketMatchesHandWorkedBytes) {
    const QByteArray cid = bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    // Root layer of 33 bytes after its preamble with the extended vector, then the framing
    // layer of 11: the synchronisation vector, the sequence, the universe 0x1234, two reserved.
    QByteArray expected = bytes({0x00, 0x10, 0x00, 0x00, 'A',  'S',  'C',  '-',  'E',  '1',  '.',
                                 '1',  '7',  0x00, 0x00, 0x00, 0x70, 0x21, 0x00, 0x00, 0x00, 0x08});
    expected += cid;
    expected += bytes({0x70, 0x0B, 0x00, 0x00, 0x00, 0x01, 0xC8, 0x12, 0x34, 0x00, 0x00});
    QByteArray packet = e131SyncPacket(cid, 0x1234, 0xC8);
    EXPECT_EQ(packet.toHex(' '), expected.toHex(' '));

    setE131SyncSequence(packet, 0xC9);
    expected[44] = static_cast<char>(0xC9);
    EXPECT_EQ(packet.toHex(' '), expected.toHex(' '));
}

TEST(E131Packet, DataPacketNamesItsSynchronisationUniverse) {
    const E131Source source{QByteArray(16, '\0'), QStringLiteral("Lumivor"), 100, 0x0203};
    EXPECT_EQ(e131DataPacket(source, 1, 0, false, {}).mid(109, 2).toHex(' '), "02 03");
}

TEST(E131Packet, MulticastGroupIsTheUniverseInTheLastTwoBytes) {
    EXPECT_EQ(e131MulticastGroup(1).toString(), QStringLiteral("239.255.0.1"));
    // 256 is the first universe to reach the third byte; 63999 = 249 * 256 + 255 is the highest
    // that sACN settings accept.
    EXPECT_EQ(e131MulticastGroup(256).toString(), QStringLiteral("239.255.1.0"));
    EXPECT_EQ(e131MulticastGroup(63999).toString(), QStringLiteral("239.255.249.255"));
}

// Like E131Case, but with the whole header written out, as it has only 18 bytes.
struct ArtNetCase {
    const char* name;
    int universe;
    int start;
    DmxLevels levels;
    FrameValues values;
    uint8_t sequence;
    QByteArray header; // bytes 0..17, worked out by hand
    LitSlots lit;
};

class ArtNetPackets : public ::testing::TestWithParam<ArtNetCase> {};

TEST_P(ArtNetPackets, MatchHandWorkedBytes) {
    const ArtNetCase& c = GetParam();
    const QByteArray expected = c.header + universeBytes(c.lit);
    // 18 bytes of header and 512 slots.
    ASSERT_EQ(expected.size(), 530);
    const QByteArray packet = artDmxPacket(static_cast<uint16_t>(c.universe), c.sequence,
                                           dmxSlots(c.values, c.start, c.levels));
    EXPECT_EQ(packet.toHex(' '), expected.toHex(' '));
}

// The operation code 0x5000 goes low byte first, while the version 14 and the length 0x0200 = 512
// go high byte first. The port address is split: subUni takes its low eight bits and net the seven
// above them.
QByteArray artHeader(int sequence, int subUni, int net) {
    return bytes({'A', 'r', 't', '-', 'N', 'e', 't', 0x00, 0x00, 0x50, 0x00, 0x0E, sequence, 0x00,
                  subUni, net, 0x02, 0x00});
}

// 256 moves wholly into net (00, 01), and 32767 fills both fields (FF, 7F). Port address 0 is
// valid here, unlike universe 0 in sACN.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArtNetPackets,
    ::testing::Values(ArtNetCase{"PortAddress1SixteenLevels", 1, 1, DmxLevels::Sixteen, Ramp, 1,
                                 artHeader(1, 0x01, 0x00), rampAt(1)},
                      ArtNetCase{"PortAddress7IsSubUni7",
                                 7,
                                 1,
                                 DmxLevels::OnOff,
                                 AllFull,
                                 2,
                                 artHeader(2, 0x07, 0x00),
                                 {{1, 255},
                                  {2, 255},
                                  {3, 255},
                                  {4, 255},
                                  {5, 255},
                                  {6, 255},
                                  {7, 255},
                                  {8, 255},
                                  {9, 255},
                                  {10, 255},
                                  {11, 255},
                                  {12, 255},
                                  {13, 255},
                                  {14, 255},
                                  {15, 255},
                                  {16, 255}}},
                      ArtNetCase{"PortAddress256IsNet1",
                                 256,
                                 497,
                                 DmxLevels::OnOff,
                                 Mixed,
                                 255,
                                 artHeader(255, 0x00, 0x01),
                                 {{497, 255}, {500, 255}, {502, 255}, {512, 255}}},
                      ArtNetCase{"HighestPortAddress", 32767, 497, DmxLevels::Sixteen, Ramp, 128,
                                 artHeader(128, 0xFF, 0x7F), rampAt(497)},
                      ArtNetCase{"PortAddress0Dark",
                                 0,
                                 1,
                                 DmxLevels::Sixteen,
                                 FrameValues{},
                                 9,
                                 artHeader(9, 0x00, 0x00),
                                 {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Art-Net reads a sequence of 0 as "not in use", so the count has to skip it when it wraps.
TEST(ArtNetPacket, SequenceWrapsPast255ToOneNeverZero) {
    EXPECT_EQ(nextArtNetSequence(1), 2);
    EXPECT_EQ(nextArtNetSequence(254), 255);
    EXPECT_EQ(nextArtNetSequence(255), 1);
}

TEST(DmxLevelsOfProjectTypes, OnOffForTheLptTypesSixteenForTheControllers) {
    EXPECT_EQ(dmxLevelsFor(0), DmxLevels::OnOff);
    EXPECT_EQ(dmxLevelsFor(1), DmxLevels::OnOff);
    EXPECT_EQ(dmxLevelsFor(2), DmxLevels::Sixteen);
    EXPECT_EQ(dmxLevelsFor(3), DmxLevels::Sixteen);
    // A number above the types checked before it gets sixteen levels too.
    EXPECT_EQ(dmxLevelsFor(7), DmxLevels::Sixteen);
}
} // namespace
