#pragma once

// The TRV-6830 window over the host, opened through the plug-in's exports
// against a simulated device in the test's own device network (10.77.1.1),
// and what the page tests ask of it: pages by title, fields, menus, the bar,
// the simulator's record of sets and pictures of the window.

#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/settings_page.h"
#include "plugins/shell/tests/shell_test_support.h"
#include "plugins/trv6830/tests/trv6830_test_support.h"
#include "tests/support/layout_settle.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QTest>
#include <QToolBox>

namespace trvtest {

constexpr char kDevice[] = "10.77.1.1";

using shelltest::HostFrame;

// Every menu command and bar item of the family's window: the page, the
// title the menu sets and whether the device is asked.
struct NavigationCase
{
    const char *menu;
    const char *item;
    const char *page;
    const char *menuTitle;
    bool reads;
};

inline const NavigationCase kNavigation[] = {
    {"&Home", "&Information", "Information", "Information", true},
    {"&Basic", "&Wireless", "Wireless", "Wireless", true},
    {"&Basic", "&LAN", "LAN", "LAN", true},
    {"&Advanced", "&Performance", "Performance", "Performance", true},
    {"&Advanced", "&DHCP Server", "DHCP Server", "DHCP Server", true},
    {"&Advanced", "&Filter", "Filter", "Filter", true},
    {"&Advanced", "&Multi-SSID", "Multi-SSID", "Multi-SSID", true},
    {"&Advanced", "&Rogue AP", "Rogue AP", "Rogue AP", true},
    {"&Tools", "&Admin", "Admin", "Admin", true},
    {"&Tools", "&Firmware and SSL", "Firmware and SSL", "Firmware and SSL", true},
    {"&Tools", "&Configuration File", "Configuration File", "Configuration File", false},
    {"&Tools", "&SNTP", "SNTP", "SNTP", true},
    {"&Status", "&Device Information", "Device Information", "Device Informatoin", true},
    {"&Status", "&Client Information", "Client Information", "Client Information", true},
    {"&Status", "&WDS Information", "WDS Information", "WDS Information", true},
    {"&Status", "&Stats", "Stats", "Stats", true},
    {"&Status", "&Log", "Log", "Log", true},
    {"&System", "&System", "System", "System", false},
};

class Trv6830Pages : public DeviceTest
{
protected:
    Trv6830Pages() : DeviceTest(1) {}

    void ConfigureSimulator() override { options.firstAddress = QLatin1String(kDevice); }
    void SetUp() override
    {
        DeviceTest::SetUp();
        SetSnmp(Device());
    }
    static QString Device() { return QLatin1String(kDevice); }

    void TearDown() override
    {
        if (sim)
            sim->SetReplyDelay(Device(), 0);
        if (frame)
            WaitFor([this] { return !AnyBusy(); }, 5000);
        Plugin().exit();
        awtest::DrainEvents();
        DeviceTest::TearDown();
    }

    // Opens the window over the host and waits for its first reads.
    bool Open()
    {
        frame = trv6830test::OpenWindow();
        return frame && WaitFor([this] { return !AnyBusy(); });
    }

    bool AnyBusy() const { return trv6830test::AnyPageBusy(frame); }

    CSettingsPage *Page(const QString &title) const
    {
        return frame->findChild<CSettingsPage *>(title);
    }
    CSettingsPage *ShownPage() const
    {
        for (CSettingsPage *page : frame->findChildren<CSettingsPage *>()) {
            if (page->isVisible())
                return page;
        }
        return nullptr;
    }
    QString Title() const { return frame->findChild<QLabel *>(QStringLiteral("pageTitle"))->text(); }
    QString Status() const { return frame->statusBar()->currentMessage(); }

    QString Text(const QString &page, const char *name) const
    {
        QWidget *field = Page(page)->Field(name);
        if (auto *label = qobject_cast<QLabel *>(field))
            return label->text();
        if (auto *address = qobject_cast<CNotifyIPAddressCtrl *>(field))
            return address->IsBlank() ? QString() : address->Address();
        if (auto *combo = qobject_cast<QComboBox *>(field))
            return combo->currentText();
        return QStringLiteral("<no field %1>").arg(QLatin1String(name));
    }

    QAction *MenuItem(const QString &menuTitle, const QString &item) const
    {
        for (QAction *menu : frame->menuBar()->actions()) {
            if (menu->text() != menuTitle || !menu->menu())
                continue;
            for (QAction *action : menu->menu()->actions()) {
                if (action->text() == item)
                    return action;
            }
        }
        return nullptr;
    }

    // Shows the page through its menu item and waits for its read.
    CSettingsPage *Show(const char *menu, const char *item, const char *title)
    {
        QAction *action = MenuItem(QLatin1String(menu), QLatin1String(item));
        EXPECT_NE(action, nullptr) << item;
        if (!action)
            return nullptr;
        action->trigger();
        EXPECT_TRUE(WaitFor([this] { return !AnyBusy(); }));
        return Page(QLatin1String(title));
    }

    QStringList MenuItems(const QString &menuTitle) const
    {
        QStringList items;
        for (QAction *menu : frame->menuBar()->actions()) {
            if (menu->text() == menuTitle && menu->menu()) {
                for (QAction *action : menu->menu()->actions())
                    items << (action->isSeparator() ? QStringLiteral("-") : action->text());
            }
        }
        return items;
    }

    // Clicks the bar item with that text.
    bool ClickBar(const QString &text)
    {
        auto *bar = frame->findChild<QToolBox *>(QStringLiteral("navigationBar"));
        for (int folder = 0; folder < bar->count(); ++folder) {
            auto *list = qobject_cast<QListWidget *>(bar->widget(folder));
            for (int row = 0; list && row < list->count(); ++row) {
                if (list->item(row)->text() == text) {
                    bar->setCurrentIndex(folder);
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                      list->visualItemRect(list->item(row)).center());
                    return true;
                }
            }
        }
        return false;
    }

    quint64 Requests() { return sim->Counters(Device()).value(QStringLiteral("snmp-requests")); }

    QStringList SetLines()
    {
        QStringList lines;
        for (const apsim::SetRecord &set : sim->Sets(Device()))
            lines << QStringLiteral("%1 %2=%3").arg(set.request).arg(set.oid, set.value);
        return lines;
    }

    void Grab(const QString &name)
    {
        EXPECT_TRUE(awtest::SettleLayouts(frame));
        const QString folder = QStringLiteral(AW_TEST_OUTPUT_DIR);
        QDir().mkpath(folder);
        EXPECT_TRUE(frame->grab().save(QDir(folder).filePath(name))) << name.toStdString();
    }

    // Chooses every page by its menu command, then by its bar item: the page
    // shown, its title and whether the device was asked (a log fetch starts
    // once its page shows). `skip`: a page the build lacks; with
    // `picturePrefix` each page is grabbed as its command shows it.
    void WalkEveryPage(const QString &skip = QString(), const QString &picturePrefix = QString())
    {
        for (const NavigationCase &c : kNavigation) {
            if (QLatin1String(c.page) == skip)
                continue;
            SCOPED_TRACE(c.item);
            QAction *action = MenuItem(QLatin1String(c.menu), QLatin1String(c.item));
            ASSERT_NE(action, nullptr);
            quint64 before = Requests();
            action->trigger();
            ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
            ASSERT_NE(ShownPage(), nullptr);
            EXPECT_EQ(ShownPage()->objectName(), QLatin1String(c.page));
            EXPECT_EQ(Title(), QLatin1String(c.menuTitle));
            EXPECT_EQ(WaitFor([&] { return Requests() > before; }, c.reads ? 5000 : 0), c.reads);
            // Nothing of the window shows cut.
            EXPECT_EQ(shelltest::CutTexts(frame), QStringList());
            if (!picturePrefix.isEmpty())
                Grab(picturePrefix + QString::fromLatin1(c.page).toLower().replace(u' ', u'_') + QStringLiteral(".png"));

            before = Requests();
            ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
            ASSERT_TRUE(ClickBar(QLatin1String(c.page)));
            ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
            EXPECT_EQ(ShownPage()->objectName(), QLatin1String(c.page));
            // The bar sets the item's own text ("Device Information").
            EXPECT_EQ(Title(), QLatin1String(c.page));
            EXPECT_EQ(WaitFor([&] { return Requests() > before; }, c.reads ? 5000 : 0), c.reads);
            ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
        }
    }

    HostFrame host;
    QPointer<QMainWindow> frame;
    shelltest::AnsweredBoxes boxes;
};

// The window with its Wireless page.
class Trv6830WirelessPages : public Trv6830Pages
{
protected:
    // Opens the window and the Wireless page through its menu command.
    bool OpenWireless()
    {
        if (!Open())
            return false;
        page = Show("&Basic", "&Wireless", "Wireless");
        return page != nullptr;
    }
    // Applies and waits for the reload that ends it.
    bool ApplyAndWait()
    {
        sim->ClearSets(Device());
        boxes.texts.clear();
        const bool started = page->Apply();
        EXPECT_TRUE(WaitFor([this] { return !AnyBusy(); }));
        return started;
    }

    QPointer<CSettingsPage> page;
};

} // namespace trvtest
