#pragma once

#include "Blend.h"
#include "ChasePattern.h"
#include "FillPattern.h"
#include "StrobePattern.h"
#include "TwinklePattern.h"
#include "WavePattern.h"

#include <QString>

#include <concepts>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>

// What a kind of pattern is: its own parameters (the type's members, compared whole), its words,
// its fields, its check and its rule.
template <typename K>
concept PatternKindType = std::regular<K> &&
    requires(const K k, const PatternTarget& target, int lamps) {
    { K::Word } -> std::convertible_to<const char*>;
    { K::Name } -> std::convertible_to<const char*>;
    { K::HasDirection } -> std::convertible_to<bool>;
    { K::fields() } -> std::same_as<std::span<const KindField<K>>>;
    { k.check(lamps) } -> std::same_as<PatternProblem>;
    k.write(target);
};

// Every kind, in the order the dialog lists them. A kind's place is its number in the settings,
// so a new kind goes at the end.
using PatternKinds =
    std::tuple<ChasePattern, WavePattern, TwinklePattern, StrobePattern, FillPattern>;

inline constexpr int PatternKindCount = static_cast<int>(std::tuple_size_v<PatternKinds>);

// The place of the kind K in the list.
template <typename K>
inline constexpr int patternKindOf = [] {
    return []<size_t... I>(std::index_sequence<I...>) {
        int at = 0;
        ((std::is_same_v<K, std::tuple_element_t<I, PatternKinds>> ? (at = int(I)) : 0), ...);
        return at;
    }
    (std::make_index_sequence<PatternKindCount>());
}();

// Calls f(std::type_identity<K>()) with the kind at place `kind` (the last one for a place
// outside the list) and gives what it gives.
template <typename F, size_t I = 0> decltype(auto) visitPatternKind(int kind, F&& f) {
    using K = std::tuple_element_t<I, PatternKinds>;
    static_assert(PatternKindType<K>);
    if constexpr (I + 1 == std::tuple_size_v<PatternKinds>) {
        return f(std::type_identity<K>());
    } else {
        if (kind == int(I)) {
            return f(std::type_identity<K>());
        }
        return visitPatternKind<F, I + 1>(kind, std::forward<F>(f));
    }
}

// What the pattern dialog and the `pattern` verb hand on: the kind, what all kinds share, and
// every kind's own parameters side by side, so that switching kinds in the dialog keeps each
// one's last values.
struct PatternParams {
    int kind = 0;   // the place in PatternKinds
    int level = 15; // 1..15, the 16-level types only; an on/off effect always lights with 15
    bool up = false;
    Blend blend = Blend::Replace; // how the pattern meets what the block holds
    PatternKinds kinds;

    template <typename K> K& of() { return std::get<K>(kinds); }
    template <typename K> const K& of() const { return std::get<K>(kinds); }
    bool operator==(const PatternParams&) const = default;
};
