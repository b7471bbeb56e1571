// How long finding the beats of a whole song takes: the beats module's tracker and the grid
// fitting over five minutes of CD-rate mono, as the background job runs them.
#include "BeatTracker.h"
#include "SyntheticMusic.h"

#include <benchmark/benchmark.h>

namespace {

void BM_BeatsOfFiveMinutes(benchmark::State& state) {
    const std::vector<float> song = synthetic::render(synthetic::beatTimes(120, 128, 300000),
                                                      300000, synthetic::Sound::ToneBursts);
    size_t beats = 0;
    for (auto _ : state) {
        const std::optional<std::vector<int>> found = findBeats(song, synthetic::Rate);
        beats = found ? found->size() : 0;
    }
    state.counters["beats"] = double(beats);
}
BENCHMARK(BM_BeatsOfFiveMinutes)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
