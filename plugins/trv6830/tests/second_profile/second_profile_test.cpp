// The TRV-6830 sources built under the tests' profile (model "TRV-6899",
// private MIB 1.3.6.1.4.1.38517.10.37.99) against simulated devices of a
// model file made from the TRV-6830's under that MIB.

#include "app/core/app_options.h"
#include "app/core/plugin_loader.h"
#include "common/controls/settings_page.h"
#include "platform/profile.h"
#include "plugins/shell/tests/shell_test_support.h"
#include "plugins/trv6830/tests/trv6830_test_support.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>

namespace trvtest {
namespace {

using namespace trv6830test;

TEST(SecondProfile, CapabilitiesAreTheProfiles)
{
    ASSERT_NE(Plugin().getModuleCaps, nullptr);
    PlugModuleCaps caps{};
    ASSERT_EQ(Plugin().getModuleCaps(&caps), 1);
    EXPECT_STREQ(caps.modelName, "TRV-6899");
    EXPECT_STREQ(caps.moduleText, "Airwarden Module for TRV-6899 v0.01r01 (2026-12-14)");
    EXPECT_STREQ(caps.sysObjectId, "1.3.6.1.4.1.38517.10.37.98");
    EXPECT_EQ(caps.capability1, 7);
    EXPECT_EQ(caps.capability2, 8);

    awtest::TempHome home;
    CPluginRegistry registry;
    CPluginRegistry::Reporter reporter;
    registry.LoadPlugins(QFileInfo(PluginPath()).absolutePath(), AppOptions(),
                         Profile(home.FilePath(QStringLiteral("options.ini"))), reporter);
    ASSERT_EQ(registry.Records().size(), 1);
    EXPECT_EQ(registry.Records().first().model, QStringLiteral("TRV-6899"));
}

class SecondProfileDevice : public DeviceTest
{
protected:
    SecondProfileDevice() : DeviceTest(2) {}
    void ConfigureSimulator() override
    {
        options.extraArguments << QStringLiteral("--models-dir") << ModelsDir();
    }

    // The plug-in's window over the host, or null.
    QMainWindow *OpenWindow()
    {
        if (Plugin().init("", 0, 0, nullptr) != 0 || Plugin().setAsIndividual() != 0 || Plugin().show() != 0)
            return nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String("pluginFrame") && widget->isVisible())
                return qobject_cast<QMainWindow *>(widget);
        }
        return nullptr;
    }
    // No page of the window has a request under way.
    static bool Idle(QMainWindow *frame)
    {
        const QList<CSettingsPage *> pages = frame->findChildren<CSettingsPage *>();
        return std::none_of(pages.begin(), pages.end(), [](CSettingsPage *p) { return p->IsBusy(); });
    }
};

TEST_F(SecondProfileDevice, AConfigurationFileTravelsUnderTheProfilesMib)
{
    ASSERT_TRUE(sim->SetValue(Ip(0), Trv(QStringLiteral("2.1.3.3.1.1.1.2.1")), u's', QStringLiteral("profile-A")));
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.dcf"));
    const QString second = dir.filePath(QStringLiteral("second.dcf"));
    const int all = kPlugConfigSystem | kPlugConfigWireless | kPlugConfigSecurity;
    ASSERT_EQ(Plugin().getConfigFile("127.1.0.1", Path(first).constData(), all), 0);
    EXPECT_EQ(Keys(ReadLines(first)), ExpectedKeys(all));
    ASSERT_EQ(Plugin().setConfigFile("127.1.0.2", Path(first).constData(), all), 0);
    ASSERT_EQ(Plugin().getConfigFile("127.1.0.2", Path(second).constData(), all), 0);
    QFile a(first);
    QFile b(second);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
    const QList<apsim::SetRecord> sets = sim->Sets(Ip(1));
    ASSERT_FALSE(sets.isEmpty());
    for (const apsim::SetRecord &set : sets) {
        if (set.oid == QStringLiteral("-"))
            continue;   // a request whose entries were all left out names no object
        EXPECT_TRUE(set.oid.startsWith(QStringLiteral("1.3.6.1.4.1.38517.10.37.99."))) << set.oid.toStdString();
    }
    EXPECT_EQ(SetValues(sets).value(Trv(QStringLiteral("2.1.3.3.1.1.1.2.1"))), QStringLiteral("profile-A"));
}

// The window's pages under the profile: the same sources read the other
// model's MIB, and name it where the device does.
TEST_F(SecondProfileDevice, TheWindowsPagesOpenAndReadTheProfilesMib)
{
    shelltest::AnsweredBoxes boxes;
    QMainWindow *frame = OpenWindow();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("TRV-6899"));
    const auto idle = [frame] { return Idle(frame); };
    ASSERT_TRUE(WaitFor(idle));
    EXPECT_EQ(frame->findChild<QLabel *>(QStringLiteral("Model Name"))->text(), QStringLiteral("TRV-6899"));
    EXPECT_EQ(frame->statusBar()->currentMessage().isEmpty(), false);
    // Every page the frame holds reads without a refusal or an error box.
    for (CSettingsPage *page : frame->findChildren<CSettingsPage *>()) {
        SCOPED_TRACE(page->objectName().toStdString());
        page->Refresh();
        ASSERT_TRUE(WaitFor(idle));
    }
    EXPECT_EQ(frame->findChild<QLabel *>(QStringLiteral("stat0"))->text(), QStringLiteral("97"));
    EXPECT_EQ(frame->findChild<QLabel *>(QStringLiteral("firmwareVersion"))->text().isEmpty(), false);
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
    Plugin().exit();
}

// The Wireless page under the profile reads and writes the profile's MIB
// only: an SSID typed on each band page is sent under its root.
TEST_F(SecondProfileDevice, TheWirelessPageWritesUnderTheProfilesMib)
{
    shelltest::AnsweredBoxes boxes;
    SetSnmp(Ip(0));
    QMainWindow *frame = OpenWindow();
    ASSERT_NE(frame, nullptr);
    const auto idle = [frame] { return Idle(frame); };
    ASSERT_TRUE(WaitFor(idle));
    auto *page = frame->findChild<CSettingsPage *>(QStringLiteral("Wireless"));
    ASSERT_NE(page, nullptr);
    page->Refresh();
    ASSERT_TRUE(WaitFor(idle));
    const auto ssid = [page](const char *band) {
        return page->findChild<QWidget *>(QLatin1String(band))->findChild<QLineEdit *>(QStringLiteral("ssid"));
    };
    EXPECT_EQ(ssid("band11a")->text(), QStringLiteral("Norvale-6830a"));
    ssid("band11a")->setText(QStringLiteral("profile-a"));
    ssid("band11g")->setText(QStringLiteral("profile-g"));
    sim->ClearSets(Ip(0));
    EXPECT_TRUE(page->Apply()) << boxes.texts.join(u'|').toStdString();
    ASSERT_TRUE(WaitFor(idle));
    const QList<apsim::SetRecord> sets = sim->Sets(Ip(0));
    ASSERT_FALSE(sets.isEmpty());
    for (const apsim::SetRecord &set : sets) {
        if (set.oid == QStringLiteral("-"))
            continue;   // a request whose entries were all left out names no object
        EXPECT_TRUE(set.oid.startsWith(QStringLiteral("1.3.6.1.4.1.38517.10.37.99."))) << set.oid.toStdString();
    }
    EXPECT_EQ(SetValues(sets).value(Trv(QStringLiteral("2.1.3.3.1.1.1.2.1"))), QStringLiteral("profile-a"));
    EXPECT_EQ(SetValues(sets).value(Trv(QStringLiteral("2.1.3.3.1.1.1.2.2"))), QStringLiteral("profile-g"));
    Plugin().exit();
}

} // namespace
} // namespace trvtest
