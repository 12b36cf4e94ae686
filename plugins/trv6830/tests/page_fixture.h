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
        awtest::PumpFor(50);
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
        const QString folder = QStringLiteral(AW_TEST_OUTPUT_DIR);
        QDir().mkpath(folder);
        EXPECT_TRUE(frame->grab().save(QDir(folder).filePath(name))) << name.toStdString();
    }

    HostFrame host;
    QPointer<QMainWindow> frame;
    shelltest::AnsweredBoxes boxes;
};

} // namespace trvtest
