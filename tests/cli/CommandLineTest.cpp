/*
 * Starts the program with whole command lines and checks what a user sees: exit status, standard
 * output and standard error. Mistakes in the arguments must give status 2 and a single line that
 * ends in a hint at a help command. The table test then follows that hint, running the help it
 * names, so message and help cannot drift apart.
 */
#include "ProgramRun.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using RunResult = ProgramRun;

RunResult lumivor(const QStringList& args) {
    return runLumivor(args);
}

} // namespace

TEST(CommandLine, HelpAndVersionWorkWithoutADisplay) {
    const RunResult help = lumivor({QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(QString::fromUtf8(help.out).startsWith(QStringLiteral("Использование: lumivor")))
        << help.out.constData();
    const RunResult version = lumivor({QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0);
    // The comparison is exact down to the line end, so a new version number has to be entered here
    // too.
    EXPECT_EQ(version.out, QByteArray("lumivor 1.0.0\n"));
}

TEST(CommandLine, UnknownArgumentIsOneLineOnStderrAndStatusTwo) {
    const RunResult r = lumivor({QStringLiteral("--frobnicate")});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(r.err.count('\n'), 1);
    EXPECT_TRUE(r.err.contains("--frobnicate"));
}

// Whatever goes wrong on a verb's line is told in Russian, and the help the message points to
// answers, with that verb's own entry.
TEST(CommandLine, UsageErrorsAreRussianAndTheHelpTheyPointToAnswers) {
    // The first two cases name no verb, so their hint must point to the program's own help. The
    // others cover unknown options, options without their value, a value given to a switch, and
    // missing operands.
    const struct {
        QStringList args;
        const char* verb; // the help the hint names; empty: the program's
    } cases[] = {
        {{QStringLiteral("--frobnicate")}, ""},
        {{QStringLiteral("stray.txt")}, ""},
        {{QStringLiteral("play"), QStringLiteral("x.prj"), QStringLiteral("--bogus")}, "play"},
        {{QStringLiteral("play"), QStringLiteral("x.prj"), QStringLiteral("--interval")}, "play"},
        {{QStringLiteral("play"), QStringLiteral("x.prj"), QStringLiteral("--loop=yes")}, "play"},
        {{QStringLiteral("play")}, "play"},
        {{QStringLiteral("firmware"), QStringLiteral("x.prj")}, "firmware"},
        {{QStringLiteral("render"), QStringLiteral("x.scn"), QStringLiteral("--bogus")}, "render"},
        {{QStringLiteral("render"), QStringLiteral("x.scn"), QStringLiteral("-o")}, "render"},
        {{QStringLiteral("pattern"), QStringLiteral("x.eff")}, "pattern"},
        {{QStringLiteral("pattern"), QStringLiteral("x.eff"), QStringLiteral("--bogus")},
         "pattern"},
        {{QStringLiteral("transform"), QStringLiteral("x.eff"), QStringLiteral("--frames")},
         "transform"},
        {{QStringLiteral("transform"), QStringLiteral("x.eff"), QStringLiteral("-o=")},
         "transform"},
        {{QStringLiteral("schedule"), QStringLiteral("--keep=1")}, "schedule"},
        {{QStringLiteral("schedule"), QStringLiteral("--days"), QStringLiteral("2")}, "schedule"},
    };
    // Matches three or more Latin letters standing as a word between spaces, an opening bracket or
    // the ends of the text. An echoed --bogus or x.prj passes, because a dash or a dot touches its
    // letters.
    static const QRegularExpression latinWord(QStringLiteral("(^|[ (])[A-Za-z]{3,}( |$)"));
    for (const auto& c : cases) {
        const RunResult r = lumivor(c.args);
        const QString err = QString::fromUtf8(r.err).trimmed();
        const QString what = c.args.join(u' ');
        EXPECT_EQ(r.status, 2) << what.toStdString();
        // Counted on the raw bytes, since err has already lost its line end to trimmed().
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.constData();
        const QString program = *c.verb ? QStringLiteral("lumivor ") + QLatin1String(c.verb)
                                        : QStringLiteral("lumivor");
        EXPECT_TRUE(err.endsWith(QStringLiteral("(подробнее: %1 --help)").arg(program)))
            << err.toStdString();
        // No English words of Qt's or ours between the program's name and the hint.
        const QString said = err.section(u':', 1).section(QStringLiteral("(подробнее"), 0, 0);
        // The text up to the first colon and the hint are cut off beforehand, because both contain
        // Latin words such as lumivor or play that would match.
        EXPECT_FALSE(latinWord.match(said).hasMatch()) << err.toStdString();

        // Dropping the first word leaves the arguments: "lumivor play" becomes play --help, and
        // plain "lumivor" becomes --help alone.
        const RunResult help = lumivor(program.split(u' ').mid(1) << QStringLiteral("--help"));
        EXPECT_EQ(help.status, 0) << program.toStdString();
        EXPECT_TRUE(QString::fromUtf8(help.out).startsWith(QStringLiteral("Использование:")))
            << help.out.constData();
        if (*c.verb) {
            EXPECT_TRUE(help.out.contains(QByteArray("\n  ") + c.verb + ' '))
                << help.out.constData();
            // The short -h must print the very same bytes as --help.
            EXPECT_EQ(lumivor({QLatin1String(c.verb), QStringLiteral("-h")}).out, help.out);
        }
    }
}
