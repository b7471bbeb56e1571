#include "BeatTracker.h"
#include "BeatGrid.h"
#include "SyntheticMusic.h"
#include "TempDir.h"
#include "WavFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The usual beat-tracking count: the first 5 s are left out while the tracker locks on; a found
// beat counts within 70 ms of a true one, each true beat matched at most once.
double fMeasure(const std::vector<int>& found, const std::vector<double>& truth) {
    constexpr double Skip = 5000, Tolerance = 70;
    std::vector<double> f, t;
    for (const int b : found) {
        if (b >= Skip) {
            f.push_back(b);
        }
    }
    for (const double b : truth) {
        if (b >= Skip) {
            t.push_back(b);
        }
    }
    if (f.empty() || t.empty()) {
        return 0;
    }
    std::vector<bool> used(f.size(), false);
    int hits = 0;
    for (const double b : t) {
        int best = -1;
        for (size_t i = 0; i < f.size(); ++i) {
            if (!used[i] && std::abs(f[i] - b) <= Tolerance &&
                (best < 0 || std::abs(f[i] - b) < std::abs(f[size_t(best)] - b))) {
                best = int(i);
            }
        }
        if (best >= 0) {
            used[size_t(best)] = true;
            ++hits;
        }
    }
    const double precision = double(hits) / double(f.size());
    const double recall = double(hits) / double(t.size());
    return hits ? 2 * precision * recall / (precision + recall) : 0;
}

struct SteadyCase {
    double bpm;
    double firstMs;
    synthetic::Sound sound;
};

class SteadyBeat : public ::testing::TestWithParam<SteadyCase> {};

} // namespace

TEST_P(SteadyBeat, IsFoundOnTimeWithItsTempo) {
    const SteadyCase c = GetParam();
    const std::vector<double> truth = synthetic::beatTimes(c.firstMs, c.bpm, 60000);
    const std::optional<std::vector<int>> found =
        findBeats(synthetic::render(truth, 60000, c.sound), synthetic::Rate);
    ASSERT_TRUE(found);
    ASSERT_TRUE(std::is_sorted(found->begin(), found->end()));
    const double f = fMeasure(*found, truth);
    RecordProperty("f_measure", std::to_string(f));
    std::printf("%.0f BPM: F = %.3f, tempo %.2f\n", c.bpm, f, beatTempo(*found));
    EXPECT_GE(f, 0.95);
    EXPECT_NEAR(beatTempo(*found), c.bpm, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Tempos, SteadyBeat,
                         ::testing::Values(SteadyCase{80, 310, synthetic::Sound::Clicks},
                                           SteadyCase{120, 125, synthetic::Sound::Clicks},
                                           SteadyCase{150, 440, synthetic::Sound::Clicks},
                                           SteadyCase{80, 610, synthetic::Sound::ToneBursts},
                                           SteadyCase{120, 50, synthetic::Sound::ToneBursts},
                                           SteadyCase{150, 270, synthetic::Sound::ToneBursts}));

TEST(BeatTracker, FollowsAChangeOfTempo) {
    for (const synthetic::Sound sound : {synthetic::Sound::Clicks, synthetic::Sound::ToneBursts}) {
        const std::vector<double> truth = synthetic::beatTimes(200, 120, 60000, 140, 30000);
        const std::optional<std::vector<int>> found =
            findBeats(synthetic::render(truth, 60000, sound), synthetic::Rate);
        ASSERT_TRUE(found);
        const double f = fMeasure(*found, truth);
        std::printf("120 -> 140 BPM: F = %.3f\n", f);
        EXPECT_GE(f, 0.9);
    }
}

TEST(BeatTracker, MusicAtALowRateIsTrackedAsWell) {
    const std::vector<double> truth = synthetic::beatTimes(300, 120, 60000);
    const std::vector<float> song = synthetic::render(truth, 60000, synthetic::Sound::ToneBursts);
    for (const int rate : {8000, 11025}) {
        std::vector<float> low;
        for (size_t i = 0; i * synthetic::Rate / rate < song.size(); ++i) {
            low.push_back(song[i * synthetic::Rate / rate]);
        }
        const std::optional<std::vector<int>> found = findBeats(low, rate);
        ASSERT_TRUE(found);
        EXPECT_GE(fMeasure(*found, truth), 0.95) << rate;
    }
}

TEST(BeatTracker, SilenceAndNothingGiveNoBeats) {
    EXPECT_EQ(findBeats(std::vector<float>(synthetic::Rate * 10, 0.0f), synthetic::Rate),
              std::vector<int>{});
    EXPECT_EQ(findBeats({}, synthetic::Rate), std::vector<int>{});
    EXPECT_EQ(findBeats(std::vector<float>(1000, 0.5f), 0), std::vector<int>{});
}

// A tracker goes on marking the beat through the reverberation and the silence after the last
// note unless it is stopped where the music dies away: here 20 s of silence end the song, as they
// end a rendered or mastered one.
TEST(BeatTracker, NoBeatIsMarkedAfterTheMusicHasDiedAway) {
    const std::vector<double> truth = synthetic::beatTimes(250, 120, 40000);
    std::vector<float> song = synthetic::render(truth, 60000, synthetic::Sound::ToneBursts);
    std::fill(song.begin() + synthetic::Rate * 40, song.end(), 0.0f);
    const std::optional<std::vector<int>> found = findBeats(song, synthetic::Rate);
    ASSERT_TRUE(found);
    ASSERT_FALSE(found->empty());
    EXPECT_LE(found->back(), truth.back() + 70);
    EXPECT_GE(fMeasure(*found, truth), 0.95);
}

// A waltz whose chord changes with every bar: the first beat of each bar is told, three beats
// apart.
TEST(BeatTracker, TheFirstBeatOfEachBarIsToldWhereTheMusicHasBars) {
    const std::vector<double> truth = synthetic::beatTimes(250, 120, 40000);
    std::vector<float> song = synthetic::render(truth, 40000, synthetic::Sound::ToneBursts);
    std::vector<double> bars;
    for (size_t k = 0; k < truth.size(); k += 3) {
        bars.push_back(truth[k]);
        // The bar's chord, held through its three beats: two low notes, every other bar higher.
        const double root = (k / 3) % 2 ? 147 : 110;
        const size_t start = size_t(truth[k] * synthetic::Rate / 1000);
        for (size_t i = 0; i < size_t(synthetic::Rate) * 3 / 2 && start + i < song.size(); ++i) {
            const double t = double(i) / synthetic::Rate;
            song[start + i] +=
                float(0.3 * (std::sin(2 * M_PI * root * t) + std::sin(2 * M_PI * root * 1.5 * t)) *
                      std::exp(-t * 1.5));
        }
    }
    const std::optional<FoundBeats> found =
        findBeatsAndBars(song.data(), song.size(), 1, synthetic::Rate);
    ASSERT_TRUE(found);
    EXPECT_GE(fMeasure(found->beats, truth), 0.95);
    EXPECT_GE(fMeasure(found->bars, bars), 0.9) << found->bars.size() << " bars";
    std::vector<int> indices;
    for (const int bar : found->bars) {
        indices.push_back(int(std::lower_bound(found->beats.begin(), found->beats.end(), bar) -
                              found->beats.begin()));
    }
    EXPECT_EQ(beatsPerBar(indices), 3);
}

// Music too short for the tempo model of the beats module still gets its beats.
TEST(BeatTracker, AShortPieceHasItsBeatsToo) {
    const std::vector<double> truth = synthetic::beatTimes(250, 120, 6000);
    const std::optional<std::vector<int>> found =
        findBeats(synthetic::render(truth, 6000, synthetic::Sound::Clicks), synthetic::Rate);
    ASSERT_TRUE(found);
    int onTime = 0;
    for (const double beat : truth) {
        onTime += std::any_of(found->begin(), found->end(),
                              [beat](int b) { return std::abs(b - beat) <= 70; });
    }
    EXPECT_GE(onTime, int(truth.size()) / 2) << found->size() << " beats";
}

// The command line finds the beats while it decodes the file, never holding the song whole; it
// must find what the window finds from the decoded song.
TEST(BeatTracker, BeatsFoundWhileDecodingAreThoseOfTheWholeSong) {
    const std::vector<double> truth = synthetic::beatTimes(400, 100, 30000, 130, 15000);
    const std::vector<float> song = synthetic::render(truth, 30000, synthetic::Sound::ToneBursts);
    QList<int16_t> samples;
    for (const float v : song) {
        samples.push_back(int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32000)));
    }
    TempDir dir;
    const QString file = dir.write(QStringLiteral("song.wav"), encodeWav(samples, synthetic::Rate));
    QString error;
    BeatSearch search;
    ASSERT_TRUE(decodeAudioInto(file, search, nullptr, &error)) << error.toStdString();
    const std::optional<FoundBeats> streamed = search.found();
    const std::optional<DecodedAudio> whole = decodeAudio(file, nullptr, &error);
    ASSERT_TRUE(whole && streamed);
    EXPECT_EQ(streamed, findBeatsAndBars(whole->mono().data(), size_t(whole->frames()), 1,
                                         whole->sampleRate));
    EXPECT_GE(fMeasure(streamed->beats, truth), 0.9);
}

TEST(BeatTracker, ARaisedCancelStopsTheWork) {
    const std::atomic<bool> cancel{true};
    EXPECT_FALSE(
        findBeats(std::vector<float>(synthetic::Rate * 10, 0.1f), synthetic::Rate, &cancel));
}

// A wandering, gappy, doubled steady beat comes out on its grid even without the music's onsets; a
// beat outside any steady stretch (here after a long break) is kept where it was.
TEST(BeatTracker, SteadyStretchesAreLaidOnTheirGrid) {
    std::vector<double> raw;
    for (int k = 0; k < 40; ++k) {
        if (k == 10 || k == 25) {
            continue; // missed
        }
        raw.push_back(1000 + 500 * k + 40 * std::sin(k / 3.0)); // wandering slowly
        if (k == 17) {
            raw.push_back(1000 + 500 * k + 250); // heard twice
        }
    }
    raw.push_back(30000);
    const std::vector<int> fitted = fitSteadyBeats(raw);
    ASSERT_EQ(fitted.size(), 41u);
    for (int k = 0; k < 40; ++k) {
        EXPECT_NEAR(fitted[size_t(k)], 1000 + 500 * k, 15) << k;
    }
    EXPECT_EQ(fitted.back(), 30000);
}

TEST(BeatTracker, TempoIsSixtySecondsOverTheMedianInterval) {
    EXPECT_DOUBLE_EQ(beatTempo({0, 400, 800, 1300, 1700}), 150.0);
    EXPECT_DOUBLE_EQ(beatTempo({100}), 0.0);
    EXPECT_NEAR(beatTempo({0, 700, 1400, 2000}), 85.714, 0.001);
}
