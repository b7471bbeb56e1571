/*
 * Installs the Russian translation on the running application and compares the texts of Qt's
 * standard buttons, file dialog and colour dialog with the expected Russian ones.
 */
#include "QtTranslation.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <gtest/gtest.h>

// The test runner sets the application up as the program does; these are the texts a user meets
// in Qt's own dialogs.
TEST(QtRussian, StandardButtonsAndDialogsSpeakRussian) {
    // A default-constructed QLocale copies the current default, so it has to be taken before the
    // installation replaces that default.
    const QLocale machine;
    EXPECT_TRUE(installQtRussian(*QCoreApplication::instance()));
    EXPECT_EQ(QLocale().language(), QLocale::Russian);

    QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel |
                         QDialogButtonBox::Open | QDialogButtonBox::Save);
    EXPECT_EQ(box.button(QDialogButtonBox::Yes)->text(), QStringLiteral("&Да"));
    EXPECT_EQ(box.button(QDialogButtonBox::No)->text(), QStringLiteral("&Нет"));
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
    EXPECT_EQ(box.button(QDialogButtonBox::Open)->text(), QStringLiteral("Открыть"));
    EXPECT_EQ(box.button(QDialogButtonBox::Save)->text(), QStringLiteral("Сохранить"));

    QFileDialog files;
    // Only Qt's own dialog is built from child widgets, so the labels can be looked up by object
    // name.
    files.setOption(QFileDialog::DontUseNativeDialog);
    const auto* lookIn = files.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    ASSERT_NE(lookIn, nullptr);
    EXPECT_EQ(lookIn->text(), QStringLiteral("Перейти к:"));
    const auto* fileName = files.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
    ASSERT_NE(fileName, nullptr);
    EXPECT_EQ(fileName->text(), QStringLiteral("&Имя файла:"));

    QColorDialog colors;
    colors.setOption(QColorDialog::DontUseNativeDialog);
    EXPECT_EQ(colors.windowTitle(), QStringLiteral("Выбор цвета"));
    // The default locale is shared by the whole process, so it is put back for the tests that
    // follow.
    QLocale::setDefault(machine);
}
