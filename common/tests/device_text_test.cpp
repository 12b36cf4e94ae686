#include "common/device_text.h"

#include <gtest/gtest.h>

namespace {

QString Text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

// How device octets are shown and what is kept beside them: UTF-8 as text,
// anything else one character per octet, padding left out of the text but
// kept, a zero inside shown with all that follows.
TEST(DeviceText, OctetsAreShownReadablyAndKeptWhenTheTextCannotGiveThemBack)
{
    const struct
    {
        const char *what;
        QByteArray octets;
        QString shown;
        bool kept;
    } cases[] = {
        {"plain ASCII", "Lobby", Text("Lobby"), false},
        {"UTF-8", "Caf\xC3\xA9", Text("Café"), false},
        {"ISO 8859-1", "Caf\xE9", Text("Café"), true},
        {"broken UTF-8 sequence", "a\xC3", QString::fromLatin1("a\xC3"), true},
        {"padded with zeros", QByteArray("AP-1\0\0", 6), Text("AP-1"), true},
        {"a zero inside", QByteArray("ab\0cd", 5), QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"), false},
        {"only zeros", QByteArray(3, '\0'), QString(), true},
        {"empty", QByteArray(), QString(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DeviceText::Shown(c.octets), c.shown);
        EXPECT_EQ(DeviceText::Kept(c.octets), c.kept ? c.octets : QByteArray());
        // The text shown goes back as the octets it was shown for.
        EXPECT_EQ(DeviceText::Octets(c.shown, DeviceText::Kept(c.octets)), c.octets);
    }
}

// A changed text goes as UTF-8, whatever was kept for the text before.
TEST(DeviceText, AChangedTextGoesAsUtf8)
{
    const QByteArray kept("Caf\xE9");
    EXPECT_EQ(DeviceText::Octets(Text("Cafés"), kept), QByteArray("Caf\xC3\xA9s"));
    EXPECT_EQ(DeviceText::Octets(Text("Café"), kept), kept);
    EXPECT_EQ(DeviceText::Octets(Text("Café"), QByteArray()), QByteArray("Caf\xC3\xA9"));
}

// What a UTF-8 text file can hold of a device's text: its text without
// the padding, unless the octets are not UTF-8 or hold NUL.
TEST(DeviceText, FileFaultNamesOctetsAFileCannotHold)
{
    EXPECT_EQ(DeviceText::FileFault(Text("Café"), QByteArray("Caf\xE9")),
              QStringLiteral("the device holds it as 43 61 66 E9, which is not UTF-8 text"));
    const QByteArray inner("a\0b", 3);
    EXPECT_EQ(DeviceText::FileFault(DeviceText::Shown(inner), DeviceText::Kept(inner)),
              QStringLiteral("the device holds it as 61 00 62, which holds a NUL character"));
    EXPECT_TRUE(DeviceText::FileFault(Text("AP-1"), QByteArray("AP-1\0\0", 6)).isEmpty());
    EXPECT_TRUE(DeviceText::FileFault(Text("Café"), QByteArray()).isEmpty());
    // A text the user typed over the device's is UTF-8 again.
    EXPECT_TRUE(DeviceText::FileFault(Text("Cafe"), QByteArray("Caf\xE9")).isEmpty());
}
