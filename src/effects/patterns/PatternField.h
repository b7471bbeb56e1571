#pragma once

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <variant>

// One parameter of a pattern kind as the dialog shows it, the command line names it and the
// settings keep it. The texts are UTF-8.
struct PatternField {
    enum class Type { Number, Switch, Seed };
    Type type = Type::Number;
    const char* key = "";   // the settings key under "patterns/"; the dialog's field is key + "Box"
    const char* flag = "";  // the command line's flag, without the dashes
    const char* label = ""; // the dialog's label of a number, the text of a switch
    const char* what = "";  // how a sentence about a value out of range names it
    long long low = 0;      // the range a number or a seed must lie in, inclusive
    long long high = 0;
    // A number whose 0 stands for all the lamps of the block shows this for it; on the command
    // line a typed 0 is out of range.
    const char* zeroText = nullptr;
    bool flagClears = false;       // the flag turns the switch off (it is on by default)
    const char* offWith = nullptr; // the key of the kind's switch under which this does not apply
};

// A value a kind refuses: the Russian sentence naming it and the flag it came in by.
struct PatternProblem {
    QString text;
    const char* flag = "";
    bool ok() const { return text.isEmpty(); }
};

bool insideRange(const PatternField& field, long long value);
// "Ширина: допустимо от 1 до 16", or with the range the block allows.
PatternProblem outsideRange(const PatternField& field);
PatternProblem outsideRange(const PatternField& field, long long low, long long high);

// A value beside the field it is of.
struct PatternFieldValue {
    const PatternField& field;
    long long value;
};
// The first value outside its field's range, in the order given; none when every one fits.
PatternProblem firstOutside(std::initializer_list<PatternFieldValue> values);

// A field of the kind P, bound to the member of P that holds its value; the member's type
// gives the field's type.
template <typename P> struct KindField {
    KindField(PatternField f, int P::*m) : about(f), member(m) { about.type = Type::Number; }
    KindField(PatternField f, bool P::*m) : about(f), member(m) { about.type = Type::Switch; }
    KindField(PatternField f, uint32_t P::*m) : about(f), member(m) { about.type = Type::Seed; }

    long long value(const P& p) const {
        return std::visit([&p](auto m) { return static_cast<long long>(p.*m); }, member);
    }
    void setValue(P& p, long long v) const {
        std::visit(
            [&p, v](auto m) {
                using Held = std::remove_reference_t<decltype(p.*m)>;
                p.*m = static_cast<Held>(v);
            },
            member);
    }

    PatternField about;
    std::variant<int P::*, bool P::*, uint32_t P::*> member;

private:
    using Type = PatternField::Type;
};
