// What the status line of the plug-in's window tells once the window has
// settled after an apply the simulated device took or refused: the pages
// that read the device back after their apply, and the Multi-SSID save
// whose AP-mode and accounting writes go through the Wireless page.

#include "common/controls/settings_page.h"
#include "common/controls/window_status.h"
#include "plugins/trv4610/tests/window_test_support.h"
#include "tests/apsim/simulator_process.h"
#include "tests/support/apply_lines.h"
#include "tests/support/test_support.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBox>

namespace trvtest {
namespace {

constexpr char kOutcomeSsidField[] = "1162";  // the first radio's SSID

struct ApplyOutcomeCase
{
    const char *what;
    const char *item;      // the bar item of the page
    const char *button;
    const char *refused;   // the objects the device refuses; null: none
    const char *typed;     // into the first radio's SSID; null: nothing typed
    bool typedTaken;       // the device holds the typed SSID afterwards
    const char *outcome;   // the line that tells the outcome
    const char *settled;   // the line once the window has settled (its start)
    bool readBack;         // the device is read again after the outcome
};

class Trv4610ApplyOutcome : public FamilyWindowTest
{
protected:
    QString Device() const { return Ip(0); }

    // Shows the page of that bar item and waits for its reads.
    QWidget *ShowItem(QMainWindow *frame, const QString &item)
    {
        auto *bar = frame->findChild<QToolBox *>(QStringLiteral("navigationBar"));
        for (int folder = 0; bar && folder < bar->count(); ++folder) {
            auto *list = qobject_cast<QListWidget *>(bar->widget(folder));
            if (list && !list->findItems(item, Qt::MatchExactly).isEmpty()) {
                ClickItem(frame, folder, item);
                EXPECT_TRUE(WaitFor([frame] { return !WindowStatus::Busy(frame); }, 20000));
                return VisiblePage(frame);
            }
        }
        ADD_FAILURE() << "no bar item " << item.toStdString();
        return nullptr;
    }

    QString HeldSsid()
    {
        return DeviceValue(Device(), Trv(QStringLiteral("2.1.3.3.1.1.1.2.1")));
    }
};

// A refusal's failure stands once the window has settled, the read back
// that follows it done (its values in the fields); a success ends as it
// always has.
TEST_F(Trv4610ApplyOutcome, ARefusedApplysFailureStandsOnceTheWindowHasSettled)
{
    const ApplyOutcomeCase cases[] = {
        {"Wireless taken", "Wireless", "1023", nullptr, "harbour", true, "Setting Success!",
         "Get: (NvSNMP++) Ok! Request:Accounting.", true},
        {"Wireless, the radio table refused", "Wireless", "1023", "2.1.3.3.1.1.1", "lighthouse", false,
         "Setting Error!", "Setting Error!", true},
        // The radio table, SSID and all, goes before the security table.
        {"Wireless, the security table refused", "Wireless", "1023", "2.1.3.3.2.1.1", "beacon", true,
         "Setting Error!", "Setting Error!", true},
        // The Performance page's data-rate control, which the apply writes
        // after the radio's tables: refused, the apply is not a success.
        {"Wireless, the data-rate control refused", "Wireless", "1023", "3.5.1.1.2", "breakwater", true,
         "Setting Error!", "Setting Error!", true},
        {"Multi-SSID taken", "Multi-SSID", "mssidApply", nullptr, nullptr, false, "Multi-SSID set success!", "Get OK.",
         true},
        // The radio's AP mode and the accounting status the save brings in
        // line: refused, the save is not told as saved.
        {"Multi-SSID, the AP mode refused", "Multi-SSID", "mssidApply", "2.1.3.3.1.1.1.29", nullptr, false,
         "(SNMP) Cannot perform operation, General Error!", "(SNMP) Cannot perform operation, General Error!", false},
        {"Multi-SSID, the accounting status refused", "Multi-SSID", "mssidApply", "2.1.3.3.3.1.1.2", nullptr, false,
         "(SNMP) Cannot perform operation, General Error!", "(SNMP) Cannot perform operation, General Error!", false},
        {"Admin, the console refused", "Admin", "adminApply", "4.4.1.0", nullptr, false, "Setting Error.",
         "Setting Error.", true},
    };
    QMainWindow *frame = Open();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(WaitFor([frame] { return !WindowStatus::Busy(frame); }, 20000));
    for (const ApplyOutcomeCase &c : cases) {
        SCOPED_TRACE(c.what);
        QWidget *page = ShowItem(frame, QLatin1String(c.item));
        ASSERT_NE(page, nullptr);
        auto *button = page->findChild<QPushButton *>(QLatin1String(c.button));
        ASSERT_NE(button, nullptr);
        const QString before = HeldSsid();
        if (c.typed) {
            auto *ssid = page->findChild<QLineEdit *>(QLatin1String(kOutcomeSsidField));
            ASSERT_NE(ssid, nullptr);
            ssid->setText(QLatin1String(c.typed));
        }
        if (c.refused) {
            ASSERT_TRUE(sim->Refuse(Device(), {Trv(QLatin1String(c.refused))}));
        }
        ASSERT_TRUE(sim->ClearGets(Device()));
        qsizetype getsAtOutcome = -1;
        boxes.texts.clear();
        const awtest::ApplyLines lines =
            awtest::WatchApply(frame->statusBar(), frame, [button] { button->click(); },
                               {QLatin1String(c.outcome), [&] { getsAtOutcome = sim->Gets(Device()).size(); }});
        const QString said = lines.shown.join(u'|');
        ASSERT_TRUE(lines.settledInTime) << said.toStdString();
        EXPECT_TRUE(lines.settled.startsWith(QLatin1String(c.settled))) << said.toStdString();
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
        const qsizetype outcome = lines.shown.indexOf(QLatin1String(c.outcome));
        ASSERT_GE(outcome, 0) << said.toStdString();
        EXPECT_EQ(sim->Gets(Device()).size() > getsAtOutcome, c.readBack) << said.toStdString();
        if (c.refused) {
            // The failure stood from the moment it was told.
            EXPECT_EQ(lines.shown.mid(outcome + 1), QStringList()) << said.toStdString();
            EXPECT_FALSE(said.contains(QLatin1String("Success"))) << said.toStdString();
            ASSERT_TRUE(sim->ClearRefusals(Device()));
        }
        if (c.typed) {
            // The field shows what the device holds after the apply.
            const QString held = HeldSsid();
            EXPECT_EQ(held, c.typedTaken ? QString::fromLatin1(c.typed) : before);
            EXPECT_EQ(page->findChild<QLineEdit *>(QLatin1String(kOutcomeSsidField))->text(), held);
        }
    }
}

} // namespace
} // namespace trvtest
