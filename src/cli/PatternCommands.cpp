#include "PatternCommands.h"

#include "CliSupport.h"
#include "EffectDocument.h"
#include "Patterns.h"
#include "Transforms.h"

#include <QCommandLineParser>

#include <optional>
#include <tuple>
#include <variant>

namespace {

const QString PatternVerb = QStringLiteral("pattern");
const QString TransformVerb = QStringLiteral("transform");
// The direction belongs to the kinds that have one.
const QString UpFlag = QStringLiteral("up");

// A whole number, or nothing when the text is not one.
std::optional<long long> wholeNumber(const QString& text) {
    // The flag is needed because toLongLong returns 0 for text it can't read, which would look
    // like a typed 0; a number too big for long long fails as well.
    bool ok = false;
    const long long v = text.toLongLong(&ok);
    return ok ? std::optional<long long>(v) : std::nullopt;
}

// "A-B" or "A", 1-based and inclusive, within 1..count.
std::optional<std::pair<int, int>> rangeOf(const QString& text, int count) {
    // A lone "5" splits into one piece, so first and last are both 5. "-3" splits into an empty
    // piece and "3", and the empty one is no number, so it is refused; "1-2-3" has three pieces.
    const QStringList ends = text.split(u'-');
    if (ends.size() > 2) {
        return std::nullopt;
    }
    const std::optional<long long> first = wholeNumber(ends.first());
    const std::optional<long long> last = wholeNumber(ends.last());
    // Passing these tests puts both ends within 1..count, which makes the casts to int below
    // lossless. A count of 0 refuses every range.
    if (!first || !last || *first < 1 || *last < *first || *last > count) {
        return std::nullopt;
    }
    return std::pair<int, int>(int(*first), int(*last));
}

// A model's sentence, "Ширина: допустимо от 1 до 16", said of the command line's word for the
// parameter: «--width» (ширина): допустимо от 1 до 16.
QString saidOf(const QString& quotedName, const QString& problem) {
    const qsizetype colon = problem.indexOf(QLatin1String(": "));
    QString said = colon < 0 ? quotedName + QStringLiteral(": ") + problem
                             : quotedName + QStringLiteral(" (") + problem.left(colon) + u')' +
                                   problem.mid(colon);
    // Either way the model's sentence starts after two characters, ": " or " (".
    const qsizetype start = quotedName.size() + 2;
    // For «--width», nine characters long, start is 11: a space at 9, the bracket at 10, then the
    // first letter of the model's sentence. The sentence must not be empty, or this index would
    // lie past the end; both callers check that first.
    said[start] = said[start].toLower();
    return said;
}

// The options both commands take. Each command adds them to its parser, and blockOf and save later
// ask that parser about the same objects.
struct Common {
    QCommandLineOption channels{QStringLiteral("channels"), QStringLiteral("channels A-B"),
                                QStringLiteral("A-B")};
    QCommandLineOption frames{QStringLiteral("frames"), QStringLiteral("frames F-G"),
                              QStringLiteral("F-G")};
    QCommandLineOption output{QStringList{QStringLiteral("o"), QStringLiteral("output")},
                              QStringLiteral("the effect to write"), QStringLiteral("OUT.eff")};
};

// Opens the effect named first among the positional arguments. Gives the exit status when it
// cannot be opened.
std::optional<int> openEffect(EffectDocument& doc, const QString& path) {
    QString error;
    QString notice;
    if (!doc.open(path, &error, &notice)) {
        return cli::refuse(error);
    }
    // A notice comes with a successful opening, so it goes to stderr and the command carries on.
    if (!notice.isEmpty()) {
        QTextStream(stderr) << "lumivor: " << notice << "\n";
    }
    return std::nullopt;
}

// The block the options name, the whole effect where one is left out. Gives the exit status of
// a range outside the effect.
std::variant<FrameBlock, int> blockOf(const QCommandLineParser& parser, const Common& c,
                                      const QString& verb, const Effect& e) {
    // Starts as the whole effect, with 1-based inclusive ends; each option given narrows one pair
    // of them.
    FrameBlock b{1, e.ChannelCount(), 1, e.FrameCount()};
    // Narrows first..last to the option's range; false when it lies outside 1..count.
    const auto narrow = [&](const QCommandLineOption& option, int count, int& first, int& last) {
        if (!parser.isSet(option)) {
            return true;
        }
        const auto r = rangeOf(parser.value(option), count);
        if (r) {
            // Writes through the references into the block's fields; a refused range leaves them
            // unchanged.
            std::tie(first, last) = *r;
        }
        return r.has_value();
    };
    if (!narrow(c.channels, e.ChannelCount(), b.firstChannel, b.lastChannel)) {
        return cli::usageError(
            verb, QStringLiteral("«--channels»: каналы A-B или A, допустимо от 1 до %1")
                      .arg(e.ChannelCount()));
    }
    if (!narrow(c.frames, e.FrameCount(), b.firstFrame, b.lastFrame)) {
        return cli::usageError(verb,
                               QStringLiteral("«--frames»: кадры F-G или F, допустимо от 1 до %1")
                                   .arg(e.FrameCount()));
    }
    // An effect with no frames and no --frames leaves the frames as 1..0, a block with nothing to
    // change.
    if (b.empty()) {
        return cli::usageError(verb, QStringLiteral("в эффекте нет кадров"));
    }
    return b;
}

int save(EffectDocument& doc, const QCommandLineParser& parser, const Common& c,
         const QString& path) {
    // Without -o the effect is written back over the file it was opened from.
    const QString out = parser.isSet(c.output) ? parser.value(c.output) : path;
    QString error;
    if (!doc.save(out, &error)) {
        return cli::refuse(error);
    }
    return 0;
}

// A flag some kind takes, and whether it is a switch.
struct KindFlag {
    QString name;
    bool isSwitch;
    bool operator==(const KindFlag&) const = default;
};

// The level, every kind's own flags and the direction, the numbers before the switches, each
// once: kinds that share a flag ("--step") share its option.
QList<KindFlag> allFlags() {
    QList<KindFlag> flags = {{QLatin1String(PatternLevel.flag), false}};
    QList<KindFlag> switches;
    for (int k = 0; k < PatternKindCount; ++k) {
        for (const PatternField& f : patternFields(k)) {
            const bool isSwitch = f.type == PatternField::Type::Switch;
            QList<KindFlag>& list = isSwitch ? switches : flags;
            const KindFlag flag{QLatin1String(f.flag), isSwitch};
            if (!list.contains(flag)) {
                list.append(flag);
            }
        }
    }
    return flags + switches + QList<KindFlag>{{UpFlag, true}};
}

// "chase, wave, twinkle, strobe или fill".
QString kindWords() {
    QStringList words;
    for (int k = 0; k < PatternKindCount; ++k) {
        words << patternWord(k);
    }
    const QString last = words.takeLast();
    return words.join(QStringLiteral(", ")) + QStringLiteral(" или ") + last;
}

// Reads the kind's own fields from the flags into `p`. Gives the exit status of a value that is
// no number.
std::optional<int> readKindFlags(const QCommandLineParser& parser, const QString& verb, int kind,
                                 PatternParams& p) {
    const std::vector<PatternField> fields = patternFields(kind);
    for (int i = 0; i < static_cast<int>(fields.size()); ++i) {
        const PatternField& f = fields[size_t(i)];
        const QString name = QLatin1String(f.flag);
        if (f.type == PatternField::Type::Switch) {
            setPatternValue(p, kind, i, parser.isSet(name) != f.flagClears);
            continue;
        }
        if (!parser.isSet(name)) {
            continue;
        }
        const std::optional<long long> v = wholeNumber(parser.value(name));
        if (f.type == PatternField::Type::Seed) {
            if (!v || !insideRange(f, *v)) {
                return cli::usageError(verb, QStringLiteral("%1: допустимо от %2 до %3")
                                                 .arg(cli::quotedFlag(name))
                                                 .arg(f.low)
                                                 .arg(f.high));
            }
            setPatternValue(p, kind, i, *v);
            continue;
        }
        if (!v || *v < -1'000'000 || *v > 1'000'000) {
            return cli::usageError(
                verb, QStringLiteral("%1: нужно целое число").arg(cli::quotedFlag(name)));
        }
        // 0 means "as many as the lamps" inside the model: a typed 0 is out of range.
        setPatternValue(p, kind, i, *v == 0 && f.zeroText ? -1 : *v);
    }
    return std::nullopt;
}

} // namespace

int runPatternCommand(const QStringList& arguments) {
    const QString& verb = PatternVerb;
    QCommandLineParser parser;
    Common common;
    parser.addOptions({common.channels, common.frames, common.output});
    const QList<KindFlag> flags = allFlags();
    for (const KindFlag& flag : flags) {
        parser.addOption(flag.isSwitch
                             ? QCommandLineOption(flag.name, flag.name)
                             : QCommandLineOption(flag.name, flag.name, QStringLiteral("N")));
    }
    const QCommandLineOption blend(QStringLiteral("blend"), QStringLiteral("blend"),
                                   QStringLiteral("replace|max|add|lit|dark"));
    parser.addOption(blend);
    if (!cli::parseFlags(parser, verb, arguments)) {
        return cli::UsageError;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2) {
        return cli::usageError(verb, QStringLiteral("нужны файл эффекта и узор"));
    }
    std::optional<int> kind;
    for (int k = 0; k < PatternKindCount; ++k) {
        if (patternWord(k) == positional[1]) {
            kind = k;
        }
    }
    if (!kind) {
        return cli::usageError(
            verb, QStringLiteral("неизвестный узор «%1»: %2").arg(positional[1], kindWords()));
    }
    QStringList own = {QLatin1String(PatternLevel.flag)};
    for (const PatternField& f : patternFields(*kind)) {
        own << QLatin1String(f.flag);
    }
    if (patternHasDirection(*kind)) {
        own << UpFlag;
    }
    for (const KindFlag& flag : flags) {
        if (parser.isSet(flag.name) && !own.contains(flag.name)) {
            return cli::usageError(verb, QStringLiteral("%1 не относится к узору %2")
                                             .arg(cli::quotedFlag(flag.name), positional[1]));
        }
    }
    PatternParams p;
    p.kind = *kind;
    p.up = parser.isSet(UpFlag);
    const QString level = QLatin1String(PatternLevel.flag);
    if (parser.isSet(level)) {
        const std::optional<long long> v = wholeNumber(parser.value(level));
        if (!v || *v < -1'000'000 || *v > 1'000'000) {
            return cli::usageError(
                verb, QStringLiteral("%1: нужно целое число").arg(cli::quotedFlag(level)));
        }
        p.level = int(*v);
    }
    if (const std::optional<int> failed = readKindFlags(parser, verb, *kind, p)) {
        return *failed;
    }
    if (parser.isSet(blend)) {
        std::optional<Blend> chosen;
        for (int k = 0; k < BlendCount; ++k) {
            if (blendWord(Blend(k)) == parser.value(blend)) {
                chosen = Blend(k);
            }
        }
        if (!chosen) {
            return cli::usageError(verb,
                                   QStringLiteral("«--blend»: replace, max, add, lit или dark"));
        }
        p.blend = *chosen;
    }

    EffectDocument doc;
    if (const std::optional<int> failed = openEffect(doc, positional[0])) {
        return *failed;
    }
    const auto block = blockOf(parser, common, verb, doc.effect());
    if (const int* status = std::get_if<int>(&block)) {
        return *status;
    }
    const FrameBlock& b = std::get<FrameBlock>(block);
    if (parser.isSet(level) && !doc.graded()) {
        return cli::usageError(
            verb, QStringLiteral("«--level»: яркость задаётся только у эффектов с 16 градациями"));
    }
    QString flag;
    const QString problem = patternProblem(p, b.lastChannel - b.firstChannel + 1, &flag);
    if (!problem.isEmpty()) {
        return cli::usageError(verb, saidOf(cli::quotedFlag(flag), problem));
    }
    doc.applyPattern(b, p);
    return save(doc, parser, common, positional[0]);
}

int runTransformCommand(const QStringList& arguments) {
    const QString& verb = TransformVerb;
    QCommandLineParser parser;
    Common common;
    parser.addOptions({common.channels, common.frames, common.output});
    if (!cli::parseFlags(parser, verb, arguments)) {
        return cli::UsageError;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() < 2) {
        return cli::usageError(verb, QStringLiteral("нужны файл эффекта и преобразование"));
    }
    const QString& name = positional[1];
    // length is not a Transform: it changes the number of frames of the whole effect. It leaves t
    // empty and takes its own branch after opening.
    const bool length = name == QLatin1String("length");
    std::optional<Transform> t;
    // Cascade has to stay the last Transform, here and in the list of words below; one placed
    // after it would be neither found nor offered.
    for (int k = 0; k <= static_cast<int>(Transform::Cascade); ++k) {
        if (transformWord(Transform(k)) == name) {
            t = Transform(k);
        }
    }
    if (!t && !length) {
        QStringList words;
        for (int k = 0; k <= static_cast<int>(Transform::Cascade); ++k) {
            words << transformWord(Transform(k));
        }
        return cli::usageError(verb,
                               QStringLiteral("неизвестное преобразование «%1»: %2 или length")
                                   .arg(name, words.join(QStringLiteral(", "))));
    }
    // t is empty for length, so length must be tested first to keep the empty optional from being
    // read.
    const bool amounted = length || transformTakesAmount(*t);
    // Three words with a number, as in FILE.eff cascade 2, and two without, as in FILE.eff
    // reverse.
    if (positional.size() != (amounted ? 3 : 2)) {
        return cli::usageError(verb, amounted
                                         ? QStringLiteral("после «%1» нужно число").arg(name)
                                         : QStringLiteral("«%1» не принимает числа").arg(name));
    }
    // A transform without a number gets 0, which passes the check below, so an empty amount can
    // only mean text that is no whole number.
    const std::optional<long long> amount =
        amounted ? wholeNumber(positional[2]) : std::optional<long long>(0);
    if (!amount || *amount < -1'000'000 || *amount > 1'000'000) {
        return cli::usageError(verb, QStringLiteral("«%1»: нужно целое число").arg(name));
    }
    if (length && (parser.isSet(common.channels) || parser.isSet(common.frames))) {
        return cli::usageError(verb, QStringLiteral("«length» меняет весь эффект, без «--channels» "
                                                    "и «--frames»"));
    }

    EffectDocument doc;
    if (const std::optional<int> failed = openEffect(doc, positional[0])) {
        return *failed;
    }
    if (length) {
        // Checked by hand because length goes through neither blockOf nor transformProblem.
        if (*amount < 1 || *amount > Effect::MaxFrames) {
            return cli::usageError(verb,
                                   QStringLiteral("«length» (число кадров): допустимо от 1 до %1")
                                       .arg(Effect::MaxFrames));
        }
        doc.changeLength(int(*amount));
        return save(doc, parser, common, positional[0]);
    }
    const auto block = blockOf(parser, common, verb, doc.effect());
    if (const int* status = std::get_if<int>(&block)) {
        return *status;
    }
    // Judged after opening because the answer may depend on whether the effect is graded.
    const QString problem = transformProblem(*t, int(*amount), doc.graded());
    if (!problem.isEmpty()) {
        // The transform is a plain word and not a flag, so it is quoted here without the dashes
        // quotedFlag would add.
        return cli::usageError(verb, saidOf(QStringLiteral("«%1»").arg(name), problem));
    }
    doc.transform(std::get<FrameBlock>(block), *t, int(*amount));
    return save(doc, parser, common, positional[0]);
}
