// The TRV-9150 build's window under a bare host (offscreen): the bar and the
// menu of this revision and the page each item leads to, the status pane,
// the close guard and the host's frame given its input back on every way
// out.

#include "common/controls/settings_page.h"
#include "plugins/shell/tests/plugin_host_support.h"
#include "plugins/trv4610/tests/window_test_support.h"

#include <QFile>
#include <QPointer>
#include <QStatusBar>

#include <algorithm>

namespace trvtest {
namespace {

// A bar item or menu command, the title it sets, and whether the page it
// shows reads the device when chosen.
struct Trv9150Destination
{
    const char *where;    // the bar folder's text, or the menu's title
    const char *item;
    const char *title;
    const char *page;     // the page's name in the page host
    bool reads;
};

const Trv9150Destination kTrv9150BarItems[] = {
    {"Home", "Information", "Information", "Information", true},
    {"Basic", "Wireless", "Wireless", "Wireless", true},
    {"Basic", "LAN", "LAN", "LAN", true},
    {"Advanced", "Performance", "Performance", "Performance", true},
    {"Advanced", "Filter", "Filter", "Filter", true},
    {"Advanced", "Grouping", "Grouping", "Grouping", true},
    {"Advanced", "Multi-SSID", "Multi-SSID", "Multi-SSID", true},
    {"Tools", "Admin", "Admin", "Admin", true},
    {"Tools", "Firmware and SSL", "Firmware and SSL", "Firmware and SSL", true},
    {"Tools", "Configuration File", "Configuration File", "Configuration File", false},
    {"Tools", "SNTP", "SNTP", "SNTP", true},
    {"Status", "Device Information", "Device Information", "Device Information", true},
    {"Status", "Indication", "Indication", "Indication", true},
    {"Status", "Stats", "Stats", "Stats", true},
    {"Status", "Client Information", "Client Information", "Client Information", true},
    {"Status", "WDS Information", "WDS Information", "WDS Information", true},
    // The log comes by the device's TFTP client, not as SNMP reads; the
    // transfer tests follow it.
    {"Status", "Log", "Log", "Log", false},
    {"System", "System", "System", "System", false},
};

const Trv9150Destination kTrv9150MenuItems[] = {
    {"&Home", "&Information", "Information", "Information", true},
    {"&Basic", "&Wireless", "Wireless", "Wireless", true},
    {"&Basic", "&LAN", "LAN", "LAN", true},
    {"&Advanced", "&Performance", "Performance", "Performance", true},
    {"&Advanced", "&Filter", "Filter", "Filter", true},
    {"&Advanced", "&Grouping", "Grouping", "Grouping", true},
    {"&Advanced", "&Multi-SSID", "Multi-SSID", "Multi-SSID", true},
    {"&Tools", "&Admin", "Admin", "Admin", true},
    {"&Tools", "&Firmware and SSL", "Firmware and SSL", "Firmware and SSL", true},
    {"&Tools", "&Configuration File", "Configuration File", "Configuration File", false},
    {"&Tools", "&SNTP", "SNTP", "SNTP", true},
    {"&Status", "Device Information", "Device Informatoin", "Device Information", true},
    {"&Status", "&Indication", "Indication", "Indication", true},
    {"&Status", "&Client Information", "Client Information", "Client Information", true},
    {"&Status", "&WDS Information", "WDS Information", "WDS Information", true},
    {"&Status", "&Stats", "Stats", "Stats", true},
    {"&Status", "&Log", "Log", "Log", false},
};

class Trv9150Window : public FamilyWindowTest
{
protected:
    // The Information and LAN pages have their values (the window reads
    // them as it shows).
    bool FirstPagesRead(QMainWindow *frame)
    {
        return WaitUntilValue(frame, QStringLiteral("Firmware Version"), QStringLiteral("v3.20r0010"))
               && WaitUntilValue(frame, QStringLiteral("ipAddress"), QStringLiteral("127.1.0.1"));
    }

    static QToolBox *Bar(QMainWindow *frame) { return frame->findChild<QToolBox *>(QStringLiteral("navigationBar")); }

    // The bar as "Folder: item, item".
    static QStringList BarLines(QMainWindow *frame)
    {
        QStringList lines;
        QToolBox *bar = Bar(frame);
        for (int folder = 0; folder < bar->count(); ++folder) {
            QStringList items;
            auto *list = qobject_cast<QListWidget *>(bar->widget(folder));
            for (int row = 0; list && row < list->count(); ++row)
                items << list->item(row)->text();
            lines << bar->itemText(folder) + QStringLiteral(": ") + items.join(QStringLiteral(", "));
        }
        return lines;
    }

    // The menu as "Menu: item, item" ("-" a separator), noting any item
    // that is disabled.
    static QStringList MenuLines(QMainWindow *frame, QStringList *disabled)
    {
        QStringList lines;
        for (QAction *menu : frame->menuBar()->actions()) {
            QStringList items;
            for (QAction *action : menu->menu()->actions()) {
                items << (action->isSeparator() ? QStringLiteral("-") : action->text());
                if (!action->isSeparator() && !action->isEnabled())
                    *disabled << action->text();
            }
            lines << menu->text() + QStringLiteral(": ") + items.join(QStringLiteral(", "));
        }
        return lines;
    }

    // The page shown is `d.page` under the title `d.title`, and it asked the
    // device for its values when it reads on being chosen.
    void ExpectShown(QMainWindow *frame, const Trv9150Destination &d)
    {
        SCOPED_TRACE(d.item);
        EXPECT_EQ(Title(frame), QLatin1String(d.title));
        QWidget *page = Page(frame, QLatin1String(d.page));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(VisiblePage(frame), page);
        EXPECT_TRUE(page->isVisible());
        if (d.reads) {
            EXPECT_TRUE(WaitFor([&] { return !sim->Gets(Ip(0)).isEmpty(); })) << "no read";
        }
    }
};

TEST_F(Trv9150Window, TheBarAndTheMenuOfThisRevision)
{
    QMainWindow *frame = Open();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("TRV-9150"));
    EXPECT_EQ(Title(frame), QStringLiteral("Information"));
    EXPECT_EQ(VisiblePage(frame), Page(frame, QStringLiteral("Information")));
    const QStringList bar = {
        QStringLiteral("Home: Information"),
        QStringLiteral("Basic: Wireless, LAN"),
        QStringLiteral("Advanced: Performance, Filter, Grouping, Multi-SSID"),
        QStringLiteral("Tools: Admin, Firmware and SSL, Configuration File, SNTP"),
        QStringLiteral("Status: Device Information, Indication, Stats, Client Information, WDS Information, Log"),
        QStringLiteral("System: System"),
    };
    EXPECT_EQ(BarLines(frame), bar);
    const QStringList menu = {
        QStringLiteral("&Home: &Information, -, &Close"),
        QStringLiteral("&Basic: &Wireless, &LAN"),
        QStringLiteral("&Advanced: &Performance, &Filter, &Grouping, &Multi-SSID"),
        QStringLiteral("&Tools: &Admin, &Firmware and SSL, &Configuration File, &SNTP"),
        QStringLiteral("&Status: Device Information, &Indication, &Client Information, &WDS Information, &Stats, &Log"),
        QStringLiteral("H&elp: &About"),
    };
    QStringList disabled;
    EXPECT_EQ(MenuLines(frame, &disabled), menu);
    EXPECT_TRUE(disabled.isEmpty()) << disabled.join(QLatin1Char('|')).toStdString();
    // Made, but neither the bar nor the menu leads to them.
    EXPECT_NE(Page(frame, QStringLiteral("DHCP Server")), nullptr);
    EXPECT_NE(Page(frame, QStringLiteral("Rogue AP")), nullptr);
    ASSERT_TRUE(FirstPagesRead(frame));
    Grab(frame, QStringLiteral("trv9150_information.png"));
}

TEST_F(Trv9150Window, EveryBarItemAndMenuCommandShowsItsPageAlone)
{
    QMainWindow *frame = Open();
    ASSERT_NE(frame, nullptr);
    for (const Trv9150Destination &d : kTrv9150BarItems) {
        int folder = 0;
        while (folder < Bar(frame)->count() && Bar(frame)->itemText(folder) != QLatin1String(d.where))
            ++folder;
        ASSERT_TRUE(sim->ClearGets(Ip(0)));
        ClickItem(frame, folder, QLatin1String(d.item));
        ExpectShown(frame, d);
    }
    Grab(frame, QStringLiteral("trv9150_system.png"));
    for (const Trv9150Destination &d : kTrv9150MenuItems) {
        ASSERT_TRUE(sim->ClearGets(Ip(0)));
        TriggerMenu(frame, QLatin1String(d.where), QLatin1String(d.item));
        ExpectShown(frame, d);
        // The menu opens the page's folder on the bar.
        EXPECT_EQ(Bar(frame)->itemText(Bar(frame)->currentIndex()), QString::fromLatin1(d.where).remove(u'&'));
    }
    TriggerMenu(frame, QStringLiteral("H&elp"), QStringLiteral("&About"));
    EXPECT_EQ(boxes.dialogs, QStringList{QStringLiteral("About TRV-9150")});
}

// What a sender's WM_COPYDATA carries, and the status pane's text: cut to
// the byte count, and at the text's end when the count reaches past it.
TEST_F(Trv9150Window, StatusTextsAreCutToTheirByteCount)
{
    struct Line
    {
        const char *bytes;
        int count;
        const char *shown;
    };
    const Line lines[] = {
        {"Get OK. and more", 7, "Get OK."},
        {"Hi\0stale", 8, "Hi"},
        {"whole", 5, "whole"},
    };
    QMainWindow *frame = Open();
    ASSERT_NE(frame, nullptr);
    const WindowHandle window = MessageWindows::FindWindow(QStringLiteral("TRV-9150"));
    ASSERT_NE(window, 0u);
    for (const Line &line : lines) {
        MessageWindows::SendCopyData(window, CopyDataRecord::FromBytes(kCopyDataInfoLine, line.bytes, line.count));
        EXPECT_EQ(frame->statusBar()->currentMessage(), QLatin1String(line.shown)) << line.shown;
    }
}

TEST_F(Trv9150Window, CloseIsRefusedWhileAPageWaitsOnASilentDevice)
{
    QPointer<QMainWindow> frame(Open());
    ASSERT_FALSE(frame.isNull());
    ASSERT_TRUE(FirstPagesRead(frame));
    ASSERT_TRUE(sim->Down(Ip(0)));
    // A page's request with the session's time-out (the Information and
    // SNTP pages wait a fixed ten seconds in this build, the LAN page five).
    TriggerMenu(frame, QStringLiteral("&Status"), QStringLiteral("&WDS Information"));
    // Asked each time, whether the window or its menu closes it.
    EXPECT_FALSE(frame->close());
    TriggerMenu(frame, QStringLiteral("&Home"), QStringLiteral("&Close"));
    EXPECT_EQ(boxes.texts, QStringList(2, QStringLiteral("Packet transmiting, Please close window later.")));
    ASSERT_FALSE(frame.isNull());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(host.enables, QList<int>{0});
    Grab(frame, QStringLiteral("trv9150_busy.png"));
    // Once the read has given up.
    ASSERT_TRUE(WaitFor([&] { return frame->close(); }, 8000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
    EXPECT_EQ(host.enables, (QList<int>{0, 1}));
}

// The window's first refresh reads the Information page, whose read waits
// its own ten seconds whatever time-out the host gives, then the LAN page
// (five seconds), with no connection test before them: a device that
// answers after three seconds, which a read of the session's one second
// (with its one retry) gives up on, fills both pages, and nothing times out.
TEST_F(Trv9150Window, ASlowDeviceFillsTheFirstPagesWithoutAConnectionTestFirst)
{
    SetSnmp(Ip(0), 100);
    ASSERT_TRUE(sim->SetReplyDelay(Ip(0), 3000));
    ASSERT_TRUE(sim->ClearGets(Ip(0)));
    QPointer<QMainWindow> frame(Open());
    ASSERT_FALSE(frame.isNull());
    QStringList shown{frame->statusBar()->currentMessage()};
    QObject::connect(frame->statusBar(), &QStatusBar::messageChanged, frame,
                     [&shown](const QString &text) { shown << text; });
    EXPECT_TRUE(WaitUntilValue(frame, QStringLiteral("Firmware Version"), QStringLiteral("v3.20r0010")));
    EXPECT_TRUE(WaitUntilValue(frame, QStringLiteral("Model Name"), QStringLiteral("TRV-9150")));
    EXPECT_TRUE(WaitUntilValue(frame, QStringLiteral("IP address"), Ip(0)));
    EXPECT_TRUE(WaitUntilValue(frame, QStringLiteral("ipAddress"), Ip(0))) << "the LAN page's five seconds";
    // The pages' reads have ended: a time-out among them would have shown.
    EXPECT_TRUE(WaitFor(
        [&] {
            const QList<CSettingsPage *> pages = frame->findChildren<CSettingsPage *>();
            return std::none_of(pages.cbegin(), pages.cend(), [](const CSettingsPage *p) { return p->IsBusy(); });
        },
        30000));
    for (const QString &text : std::as_const(shown))
        EXPECT_FALSE(text.contains(QStringLiteral("timed out"))) << text.toStdString();
    for (const apsim::ObjectReadRecord &read : sim->Gets(Ip(0)))
        EXPECT_NE(read.oid, QStringLiteral("1.3.6.1.2.1.1.1.0")) << "no sysDescr read first";
    Grab(frame, QStringLiteral("trv9150_slow_device_information.png"));
}

// Closed by its system menu, by "&Close", replaced by a new window or ended
// by the host: each time the host's frame takes input again.
TEST_F(Trv9150Window, EveryWayOutGivesTheHostItsInputBack)
{
    QPointer<QMainWindow> frame(Open());
    ASSERT_FALSE(frame.isNull());
    ASSERT_TRUE(FirstPagesRead(frame));
    EXPECT_TRUE(frame->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(host.enables, (QList<int>{0, 1}));

    frame = Open();
    ASSERT_FALSE(frame.isNull());
    ASSERT_TRUE(FirstPagesRead(frame));
    TriggerMenu(frame, QStringLiteral("&Home"), QStringLiteral("&Close"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
    EXPECT_EQ(host.enables, (QList<int>{0, 1, 0, 1}));

    frame = Open();
    QPointer<QMainWindow> second(Open());
    EXPECT_TRUE(frame.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(host.enables, (QList<int>{0, 1, 0, 1, 0, 1, 0}));
    EXPECT_EQ(Plugin().exit(), 1);
    EXPECT_EQ(host.enables, (QList<int>{0, 1, 0, 1, 0, 1, 0, 1}));
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
}

// The texts of SNMP errors come from "TRV-9150/errMSg/" beside the plug-in
// file (the folder both builds of the model share); an "errMSg" folder
// straight beside the file is not read. A copy of the build in a folder of
// its own, loaded as a host loads it.
class Trv9150MessageFiles : public FamilyWindowTest
{
protected:
    static void WriteErrors(const QString &path, const char *noSuchObject)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("(SNMP) Far too big\n(SNMP) ") + noSuchObject + '\n');
    }

    awtest::TempHome home;
};

TEST_F(Trv9150MessageFiles, ComeFromTheModelsFolderOnly)
{
    const QString folder = home.FilePath(QStringLiteral("plugins"));
    WriteErrors(folder + QStringLiteral("/TRV-9150/errMSg/snmp.err"), "Not in the model's folder");
    WriteErrors(folder + QStringLiteral("/errMSg/snmp.err"), "Not beside the plug-in");
    const QString copy = folder + QStringLiteral("/trv9150_copy.plx");
    ASSERT_TRUE(QFile::copy(PluginPath(), copy));
    QString error;
    const plughost::PluginApi api = plughost::LoadPlugin(copy, &error);
    ASSERT_NE(api.module, nullptr) << error.toStdString();
    // The Information page asks for an object this device lacks.
    ASSERT_TRUE(sim->Omit(Ip(0), {Trv(QStringLiteral("1.11"))}));
    api.setSnmpParameter(plughost::NetworkAddress(Ip(0)), "public", "private", sim->SnmpPort(), 100);
    ASSERT_EQ(api.init("", 0, 0, nullptr), 0);
    ASSERT_EQ(api.setAsIndividual(), 0);
    ASSERT_EQ(api.show(), 0);
    QMainWindow *frame = Frame();
    ASSERT_NE(frame, nullptr);
    // Every text the status pane shows (the LAN page's read ends later).
    QStringList shown;
    QObject::connect(frame->statusBar(), &QStatusBar::messageChanged, frame,
                     [&shown](const QString &text) { shown << text; });
    EXPECT_TRUE(WaitFor([&] { return !shown.filter(QStringLiteral("Not in the model's folder")).isEmpty(); }))
        << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shown.filter(QStringLiteral("Not beside the plug-in")).isEmpty());
    api.exit();
    awtest::DrainEvents();
}

} // namespace
} // namespace trvtest
