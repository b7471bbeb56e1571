// Effect files deleted or cut short while they stand on the track, met when the track player,
// the transmission or the firmware builder reaches them: they are named, and nothing of them,
// stale or partial, goes out.
#include "DeviceSinks.h"
#include "FakePrompts.h"
#include "RecordingPortIo.h"
#include "RecordingScene.h"
#include "TrackFixture.h"
#include "TrackPlayer.h"
#include "TransmissionEngine.h"
#include "frmProshivka.h"

#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

using Kind = TransmissionEngine::Tick::Kind;
using Writes = std::vector<std::pair<uint16_t, uint8_t>>;
const Writes Reset = {{0x378, 0}, {0x37A, 2}, {0x378, 0}, {0x37A, 1}, {0x37A, 3}};

struct Damage {
    const char* what;
    std::function<bool(const QString& path)> apply;
};
const std::vector<Damage> damages = {
    {"deleted", [](const QString& p) { return QFile::remove(p); }},
    {"cut to its header", [](const QString& p) { return QFile::resize(p, 3); }},
    {"cut inside a channel block", [](const QString& p) { return QFile::resize(p, 3 + 16 + 1); }},
};

// Two effects of three frames; frame f of the first lights channel f alone, of the second
// channel 4 + f, so the LPT byte of every frame says where it came from.
struct TwoEffects : TrackFixture {
    TwoEffects() {
        first =
            effect(QStringLiteral("first.eff"), 3, [](int c, int f) { return c == f ? 15 : 0; });
        second = effect(QStringLiteral("second.eff"), 3,
                        [](int c, int f) { return c == 4 + f ? 15 : 0; });
        addToTrack(first, 3);
        addToTrack(second, 3);
    }
    QString first;
    QString second;
};

Writes frames(std::initializer_list<uint8_t> bytes) {
    Writes out;
    for (uint8_t b : bytes) {
        out.emplace_back(0x378, b);
    }
    return out;
}
SceneTarget::Frame lit(int channel) {
    SceneTarget::Frame f{};
    f[static_cast<size_t>(channel - 1)] = 15;
    return f;
}

Writes operator+(Writes a, const Writes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST(VanishingEffect, TransmissionStopsAtTheDamagedFileWithoutShowingAnythingOfIt) {
    struct Run {
        const char* what;
        bool endless;
        int framesBefore; // frames out before the file is damaged
        bool damageFirst;
        Writes shown;
        const char* named;
    };
    const Run runs[] = {
        {"the next effect", false, 1, false, frames({1, 2, 4}), "second.eff"},
        // The first effect was read whole in the first pass; the second pass must not replay
        // that old copy.
        {"the first effect, met again in the next pass", true, 4, true,
         frames({1, 2, 4, 16, 32, 64}), "first.eff"},
    };
    for (const Run& r : runs) {
        for (const Damage& d : damages) {
            const std::string what = std::string(r.what) + ", " + d.what;
            TwoEffects t;
            RecordingPortIo port;
            TransmissionEngine engine(t.state, deviceSink("lpt8", port), {1, r.endless});
            ASSERT_TRUE(engine.open());
            for (int i = 0; i < r.framesBefore; ++i) {
                ASSERT_EQ(engine.tick().kind, Kind::Frame);
            }
            ASSERT_TRUE(d.apply(r.damageFirst ? t.first : t.second)) << what;
            TransmissionEngine::Tick tick = engine.tick();
            for (int i = 0; i < 10 && tick.kind == Kind::Frame; ++i) {
                tick = engine.tick();
            }
            EXPECT_EQ(tick.kind, Kind::Failed) << what;
            EXPECT_TRUE(engine.errorText().contains(QLatin1String(r.named)))
                << what << ": " << engine.errorText().toStdString();
            engine.close();
            // The frames read from intact files, then straight to the stop steps.
            EXPECT_EQ(port.writes(), Reset + r.shown + Reset) << what;
        }
    }
}

TEST(VanishingEffect, FirmwareDialogNamesTheDamagedFileAndKeepsTheOldImage) {
    for (const Damage& d : damages) {
        TwoEffects t;
        FakePrompts prompts;
        const QString out = t.dir.write(QStringLiteral("old.bin"), "old image");
        frmProshivka dialog(t.state, prompts);
        ASSERT_TRUE(d.apply(t.second)) << d.what;
        prompts.files = {out};
        prompts.answers = {Prompts::Answer::Yes}; // replace the old image
        dialog.Command1->click();
        ASSERT_EQ(prompts.messages().size(), 2u) << d.what;
        EXPECT_EQ(prompts.messages()[1].title, QStringLiteral("Ошибка"));
        EXPECT_TRUE(prompts.messages()[1].text.contains(QStringLiteral("second.eff"))) << d.what;
        EXPECT_EQ(TempDir::read(out), QByteArray("old image")) << d.what;
    }
}

TEST(VanishingEffect, TrackPlayerStopsAtTheDamagedFileAndPlaysAgainOnceItIsBack) {
    for (const Damage& d : damages) {
        TwoEffects t;
        FakePrompts prompts;
        QTimer timer;
        RecordingScene scene;
        TrackPlayer player(t.state, prompts, timer, [&]() -> SceneTarget& { return scene; });
        player.setShowOnScene(true);
        const QByteArray intact = TempDir::read(t.second);
        player.start();
        for (int i = 0; i < 3; ++i) {
            player.tick();
        }
        ASSERT_TRUE(d.apply(t.second)) << d.what;
        player.tick();
        EXPECT_FALSE(player.Playing()) << d.what;
        EXPECT_FALSE(timer.isActive());
        ASSERT_EQ(prompts.messages().size(), 1u) << d.what;
        EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Ошибка"));
        EXPECT_TRUE(prompts.messages()[0].text.contains(QStringLiteral("second.eff"))) << d.what;
        // Only the first effect's frames reached the scene; nothing stale came after them.
        EXPECT_EQ(scene.frames, (std::vector<SceneTarget::Frame>{lit(1), lit(2), lit(3)}))
            << d.what;
        EXPECT_EQ(player.FramesShown(), 3);

        // The file put back, the next start plays the whole track.
        t.dir.write(QStringLiteral("second.eff"), intact);
        scene.frames.clear();
        player.start();
        for (int i = 0; i < 7; ++i) {
            player.tick();
        }
        EXPECT_EQ(scene.frames.size(), 6u) << d.what;
        EXPECT_EQ(scene.frames.back(), lit(7)) << d.what;
        EXPECT_FALSE(player.Playing());
        EXPECT_EQ(prompts.messages().size(), 1u);
    }
}
