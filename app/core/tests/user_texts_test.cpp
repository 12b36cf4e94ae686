/*
 * Checks how user texts and the view registry follow the user's language when the German test
 * catalogue is loaded from a temporary folder. Each test sets the default locale before it calls
 * LoadUserTextCatalogue, because the load goes by that locale. The loaded catalogue and the
 * default locale are state of the whole process, so the fixture resets both after each test.
 */
#include "app/core/user_texts.h"

#include "app/core/view_registry.h"
#include "app_test_support.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

class UserTextsTest : public ::testing::Test
{
protected:
    void SetUp() override { apptest::EnsureGuiApp(); }
    void TearDown() override
    {
        // Without these two resets a later test in the same process would start with German texts
        // or a foreign locale.
        UnloadUserTextCatalogue();
        QLocale::setDefault(QLocale::c());
    }

    // A "language" folder holding the German test catalogue.
    QString LanguageFolder()
    {
        const QString path = dir.filePath(QStringLiteral("language"));
        QDir().mkpath(path);
        EXPECT_TRUE(QFile::copy(QStringLiteral(AW_TEST_CATALOGUE), path + QStringLiteral("/airwarden_de.qm")));
        return path;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(UserTextsTest, BuiltInTextsKeepTheirWording)
{
    EXPECT_EQ(UserText(UserTextId::Channel), QStringLiteral("Channel "));
    EXPECT_EQ(UserText(UserTextId::RestartForChanges),
              QStringLiteral("Please restart system and then these changes will take efftect "));
    EXPECT_EQ(UserText(UserTextId::LoadModuleFailed), QStringLiteral("Load the module:%s fail"));
    // An id with no text gives an empty string.
    EXPECT_EQ(UserText(12345), QString());
}

TEST_F(UserTextsTest, ACatalogueForTheUsersLanguageReplacesTheTexts)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_TRUE(LoadUserTextCatalogue(LanguageFolder()));
    EXPECT_EQ(UserText(UserTextId::AlreadyRunning), QStringLiteral("Airwarden läuft bereits!"));
    EXPECT_EQ(UserText(UserTextId::General), QStringLiteral("Übersicht"));
    // Texts the catalogue lacks stay English; the built-in ones stay at hand.
    EXPECT_EQ(UserText(UserTextId::Group), QStringLiteral("Group"));
    EXPECT_EQ(BuiltInUserText(UserTextId::General), QStringLiteral("General"));
    // The view switch follows the language the tree shows.
    const ViewTableEntry *fault = FindViewEntry(QStringLiteral("Störungen"));
    ASSERT_NE(fault, nullptr);
    EXPECT_STREQ(fault->className, "CFaultForm");
    // While the German names are loaded, the English name no longer finds the view.
    EXPECT_EQ(FindViewEntry(QStringLiteral("Fault Manage")), nullptr);
    UnloadUserTextCatalogue();
    EXPECT_EQ(UserText(UserTextId::General), QStringLiteral("General"));
}

TEST_F(UserTextsTest, NoCatalogueForTheLanguageKeepsEnglish)
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    EXPECT_FALSE(LoadUserTextCatalogue(LanguageFolder()));
    // A folder that does not exist is reported by false, just like a folder without a French
    // catalogue.
    EXPECT_FALSE(LoadUserTextCatalogue(dir.filePath(QStringLiteral("missing"))));
    EXPECT_EQ(UserText(UserTextId::General), QStringLiteral("General"));
}
