#include "ProgramRun.h"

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
    EXPECT_TRUE(help.out.startsWith("Usage: lumivor")) << help.out.constData();
    const RunResult version = lumivor({QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, QByteArray("lumivor 1.0.0\n"));
}

TEST(CommandLine, UnknownArgumentIsOneLineOnStderrAndStatusTwo) {
    const RunResult r = lumivor({QStringLiteral("--frobnicate")});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(r.err.count('\n'), 1);
    EXPECT_TRUE(r.err.contains("--frobnicate"));
}
