#include "Blend.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

struct Entry {
    const char* name;
    const char* word;
};
const std::array<Entry, BlendCount> Entries = {{
    {"Заменить", "replace"},
    {"Поверх", "max"},
    {"Сложить", "add"},
    {"Только горящие", "lit"},
    {"Только тёмные", "dark"},
}};

} // namespace

QString blendName(Blend blend) {
    return QString::fromUtf8(Entries[static_cast<size_t>(blend)].name);
}

QString blendWord(Blend blend) {
    return QString::fromLatin1(Entries[static_cast<size_t>(blend)].word);
}

uint8_t blendValue(Blend blend, uint8_t old, uint8_t fresh) {
    switch (blend) {
    case Blend::Replace:
        break;
    case Blend::Max:
        return std::max(old, fresh);
    case Blend::Add:
        return static_cast<uint8_t>(std::min<int>(Effect::MaxValue, old + fresh));
    case Blend::Lit:
        return old > 0 ? fresh : old;
    case Blend::Dark:
        return old == 0 ? fresh : old;
    }
    return fresh;
}

void writeBlended(Effect& e, const FrameBlock& b, Blend blend,
                  const std::function<void(Effect&, const FrameBlock&)>& write) {
    if (blend == Blend::Replace || b.empty()) {
        write(e, b);
        return;
    }
    std::vector<uint8_t> old;
    old.reserve(static_cast<size_t>(b.lastChannel - b.firstChannel + 1) *
                static_cast<size_t>(b.lastFrame - b.firstFrame + 1));
    for (int c = b.firstChannel; c <= b.lastChannel; ++c) {
        const std::span<const uint8_t> run = std::as_const(e).run(c, b.firstFrame, b.lastFrame);
        old.insert(old.end(), run.begin(), run.end());
    }
    write(e, b);
    // Every pair of levels through one table; a level above 15, which no file of ours holds, is
    // taken as 15.
    std::array<uint8_t, 256> table{};
    for (int o = 0; o < 16; ++o) {
        for (int f = 0; f < 16; ++f) {
            table[static_cast<size_t>(o * 16 + f)] =
                blendValue(blend, static_cast<uint8_t>(o), static_cast<uint8_t>(f));
        }
    }
    auto from = old.begin();
    for (int c = b.firstChannel; c <= b.lastChannel; ++c) {
        for (uint8_t& v : e.run(c, b.firstFrame, b.lastFrame)) {
            const int o = std::min<int>(*from++, Effect::MaxValue);
            v = table[static_cast<size_t>(o * 16 + std::min<int>(v, Effect::MaxValue))];
        }
    }
}
