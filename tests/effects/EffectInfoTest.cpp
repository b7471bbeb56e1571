/*
 * Checks the printed parameters of effect files. A single file is printed bare, while several get
 * their path as a heading; a damaged one goes to the error stream, turns the status to 1 and does
 * not stop the files after it.
 */
#include "EffectInfo.h"

#include "EffectBytes.h"
#include "TempDir.h"

#include <QTextStream>
#include <gtest/gtest.h>

namespace {

TEST(EffectInfo, PrintsTheTypeAndTheParametersOfEachFileAndRefusesDamagedOnes) {
    TempDir dir;
    const QString eight = dir.write(QStringLiteral("a.eff"), effectImage(2, 250));
    const QString damaged = dir.write(QStringLiteral("b.eff"), effectImage(1, 9).chopped(1));
    QString outText;
    QString errText;
    QTextStream out(&outText);
    QTextStream err(&errText);

    EXPECT_EQ(printEffectInfo({eight}, out, err), 0);
    EXPECT_EQ(outText, QStringLiteral("Тип: 2\nКаналов: 8\nГрадаций яркости: 16\nКадров: 250\n"));

    outText.clear();
    EXPECT_EQ(printEffectInfo({damaged, eight}, out, err), 1);
    EXPECT_EQ(outText, eight + QStringLiteral(":\nТип: 2\nКаналов: 8\nГрадаций яркости: 16\n"
                                              "Кадров: 250\n"));
    QString reason;
    // Reads the file again for its reason, which the command prints with line breaks turned into
    // spaces.
    readEffectFile(damaged, &reason);
    EXPECT_TRUE(errText.contains(reason.replace(u'\n', u' '))) << errText.toStdString();
}

} // namespace
