/*
 * Checks how a string value is read from the registry and how the About window uses it to start
 * the system information tool. A fake registry serves values from maps and counts opens and
 * closes, and a replaceable launcher records the path instead of starting a program. The window
 * tries one registry value for the tool's full path and another for its folder; when neither leads
 * to a started tool, it shows a message through the fake prompts.
 */
#include "Artwork.h"
#include "FakePrompts.h"
#include "Registry.h"
#include "frmAbout.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// A registry holding a few values, keyed by "key path|value name".
class FakeRegistry : public Registry {
public:
    // The raw bytes and type as stored, so a test can supply a trailing NUL or a type that is not
    // a string.
    struct Value {
        QByteArray data;
        uint32_t type;
    };
    // Remembers the path for the lookups that follow. Failed opens are counted too, and success
    // depends only on the set of keys, not on whether the key has values.
    bool openKey(Root, const QString& keyPath, uint32_t mask) override {
        lastMask = mask;
        m_open = keyPath;
        ++opened;
        return keys.count(keyPath) > 0;
    }
    // Looks the name up under the key opened last. A miss returns false and leaves both outputs as
    // they were, so clearing the text is left to the caller.
    bool queryValue(const QString& name, int, QByteArray* data, uint32_t* type) override {
        auto it = values.find(m_open + u'|' + name);
        if (it == values.end()) {
            return false;
        }
        *data = it->second.data;
        *type = it->second.type;
        return true;
    }
    void closeKey() override { ++closed; }

    // Kept apart from the values so that a key can exist without the value asked for.
    std::set<QString> keys;
    std::map<QString, Value> values;
    uint32_t lastMask = 0;
    int opened = 0;
    int closed = 0;

private:
    QString m_open;
};

const QString MsInfo = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
const QString Location = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");

} // namespace

TEST(GetKeyValue, DropsOneTrailingNulAndClosesTheKey) {
    FakeRegistry reg;
    reg.keys = {MsInfo};
    // The same path stored in 15 bytes and in 16 with its NUL. The explicit lengths keep that NUL
    // inside the array, and both forms must read as the same text.
    for (const QByteArray& stored :
         {QByteArray("C:\\msinfo32.exe", 15), QByteArray("C:\\msinfo32.exe\0", 16)}) {
        reg.values[MsInfo + QStringLiteral("|PATH")] = {stored, Registry::StringType};
        QString text;
        EXPECT_TRUE(
            GetKeyValue(reg, Registry::LocalMachine, MsInfo, QStringLiteral("PATH"), &text));
        EXPECT_EQ(text, QStringLiteral("C:\\msinfo32.exe"));
    }
    EXPECT_EQ(reg.lastMask, 0x2003Fu);
    // Both reads opened the key, and each open needs its close.
    EXPECT_EQ(reg.opened, reg.closed);
}

TEST(GetKeyValue, FailsWithEmptyTextForMissingKeysValuesAndNonStrings) {
    FakeRegistry reg;
    // Starts with old text to show that a failed read empties it rather than leaving it.
    QString text = QStringLiteral("stale");
    EXPECT_FALSE(GetKeyValue(reg, Registry::LocalMachine, MsInfo, QStringLiteral("PATH"), &text));
    EXPECT_TRUE(text.isEmpty());
    // Now the key opens but has no such value; after that the value exists with a type that is not
    // a string.
    reg.keys = {MsInfo};
    EXPECT_FALSE(GetKeyValue(reg, Registry::LocalMachine, MsInfo, QStringLiteral("PATH"), &text));
    reg.values[MsInfo + QStringLiteral("|PATH")] = {QByteArray("\x01\x02\x03\x04", 4), 4};
    EXPECT_FALSE(GetKeyValue(reg, Registry::LocalMachine, MsInfo, QStringLiteral("PATH"), &text));
    EXPECT_TRUE(text.isEmpty());
}

TEST(About, ShowsNameAndVersion) {
    FakePrompts prompts;
    NoRegistry reg;
    frmAbout about(prompts, reg);
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Lumivor"));
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("lblTitle"))->text(),
              QStringLiteral("Lumivor"));
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("lblVersion"))->text(),
              QStringLiteral("Version 1.0.0"));
}

TEST(About, ShowsTheProgramsIconAndNoInventedContact) {
    FakePrompts prompts;
    NoRegistry reg;
    frmAbout about(prompts, reg);
    const QPixmap icon = about.findChild<QLabel*>(QStringLiteral("picIcon"))->pixmap();
    const QImage expected = Artwork::appIcon(32).convertToFormat(QImage::Format_ARGB32);
    // QImage comparison takes the format into account, so both sides are converted to the same one
    // first.
    EXPECT_EQ(icon.toImage().convertToFormat(QImage::Format_ARGB32), expected);
    const QString description = about.findChild<QLabel*>(QStringLiteral("lblDescription"))->text();
    EXPECT_FALSE(description.isEmpty());
    EXPECT_FALSE(description.contains(u'@')) << description.toStdString();
}

TEST(About, SystemInfoWithoutRegistryShowsTheMessageAndStaysOpen) {
    FakePrompts prompts;
    NoRegistry reg;
    frmAbout about(prompts, reg);
    int launched = 0;
    // The comma expression counts the call and reports success, so a wrongly started tool would
    // show up in the count and not as an error message.
    about.setLauncher([&](const QString&) { return ++launched, true; });
    about.show();
    QTest::mouseClick(about.findChild<QPushButton*>(QStringLiteral("cmdSysInfo")), Qt::LeftButton);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text,
              QStringLiteral("System Information Is Unavailable At This Time"));
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Lumivor"));
    EXPECT_EQ(prompts.messages()[0].icon, Prompts::Icon::None);
    EXPECT_EQ(launched, 0);
    EXPECT_TRUE(about.isVisible());
}

TEST(About, SystemInfoStartsTheToolNamedByTheFirstValue) {
    FakePrompts prompts;
    FakeRegistry reg;
    reg.keys = {MsInfo};
    reg.values[MsInfo + QStringLiteral("|PATH")] = {QByteArray("C:\\tools\\msinfo32.exe"),
                                                    Registry::StringType};
    frmAbout about(prompts, reg);
    QString started;
    about.setLauncher([&](const QString& p) { return started = p, true; });
    about.StartSysInfo();
    // The first value holds the full path of the tool, which reaches the launcher unaltered.
    EXPECT_EQ(started, QStringLiteral("C:\\tools\\msinfo32.exe"));
    EXPECT_TRUE(prompts.messages().empty());

    // A tool that fails to start ends in the message too.
    about.setLauncher([](const QString&) { return false; });
    // No message was shown by the successful start, so the one counted here comes from the
    // launcher returning false.
    about.StartSysInfo();
    EXPECT_EQ(prompts.messages().size(), 1u);
}

TEST(About, SecondValueNamingAFolderWithoutTheToolShowsTheMessage) {
    FakePrompts prompts;
    FakeRegistry reg;
    // Only the second key exists, so the first lookup fails and the folder value is tried. The
    // tool is not in that folder, so the launcher must not be called at all.
    reg.keys = {Location};
    reg.values[Location + QStringLiteral("|MSINFO")] = {QByteArray("/nonexistent/folder"),
                                                        Registry::StringType};
    frmAbout about(prompts, reg);
    bool launched = false;
    about.setLauncher([&](const QString&) { return launched = true; });
    about.StartSysInfo();
    EXPECT_FALSE(launched);
    EXPECT_EQ(prompts.messages().size(), 1u);
}
