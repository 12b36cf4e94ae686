// The TRV-6830's DHCP Server page through the plug-in's window: the dynamic
// pool's checks that differ from the TRV-4610's, the static pool's rows
// changed with one set each (read back with snmpget) and the entry dialog's
// checks with the family's address rules.

#include "plugins/trv6830/tests/page_fixture.h"

#include "common/controls/notify_list_ctrl.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>

namespace trvtest {
namespace {

using trv6830test::SnmpGet;

// Drives the DHCP Server page by the object names of its widgets and judges each step by the texts
// collected in boxes, the sets the simulator recorded and, for values that were written, an SNMP
// read. OpenDhcp comes first, since the other page helpers look up widgets under the page it
// returns. Click empties the texts and the set record before it presses, so the checks after it
// see that one click only. For the static pool, SetEntry fills the dialog, Shown and Select work
// on the list, and RowRequests groups the recorded sets by request.
class Trv6830DhcpPage : public Trv6830Pages
{
protected:
    // Opens the window and the page through its menu item, then shows the
    // part chosen by its radio button.
    CSettingsPage *OpenDhcp(const char *kind = nullptr)
    {
        if (!Open())
            return nullptr;
        QAction *action = MenuItem(QStringLiteral("&Advanced"), QStringLiteral("&DHCP Server"));
        if (!action)
            return nullptr;
        action->trigger();
        if (!WaitFor([this] { return !AnyBusy(); }))
            return nullptr;
        CSettingsPage *page = Page(QStringLiteral("DHCP Server"));
        // Without a kind the page stays on the part it opens with, which is where the dynamic
        // pool's test finds its fields. The wait lets whatever the radio button starts finish
        // before a test touches the page.
        if (page && kind) {
            page->findChild<QAbstractButton *>(QLatin1String(kind))->click();
            WaitFor([this] { return !AnyBusy(); });
        }
        return page;
    }
    void Click(QWidget *root, const char *name)
    {
        // What the previous click sent is gone from here on, so a test has to read Sets or
        // RowRequests before its next Click.
        sim->ClearSets(Device());
        boxes.texts.clear();
        root->findChild<QPushButton *>(QLatin1String(name))->click();
        WaitFor([this] { return !AnyBusy(); });
    }
    QString Get(const QString &relative) { return SnmpGet(sim->SnmpPort(), Device(), Trv(relative)); }
    QDialog *Dialog(CSettingsPage *page) { return page->findChild<QDialog *>(QStringLiteral("staticEntryDialog")); }
    void SetEntry(CSettingsPage *page, const QStringList &values)
    {
        QDialog *dialog = Dialog(page);
        // The order of these names is the order of every value list: 0 is the IP, 1 the MAC, 2 the
        // mask, 4 DNS, 5 WINS and 6 the domain. The tests replace single values by these indexes,
        // and a list needs all seven.
        const char *const names[] = {"entryIp", "entryMac", "entryMask", "entryGateway",
                                     "entryDns", "entryWins", "entryDomain"};
        for (int i = 0; i < 7; ++i) {
            QWidget *field = dialog->findChild<QWidget *>(QLatin1String(names[i]));
            // The cast gives null for a field that is not an address control; such a field is
            // taken as a line edit and gets the text as it stands.
            if (auto *address = qobject_cast<CNotifyIPAddressCtrl *>(field))
                address->SetAddress(values[i]);
            else
                qobject_cast<QLineEdit *>(field)->setText(values[i]);
        }
    }
    QStringList Shown(CSettingsPage *page)
    {
        QStringList shown;
        auto *list = page->findChild<CNotifyListCtrl *>(QStringLiteral("staticList"));
        for (int row = 0; row < list->RowCount(); ++row)
            shown << list->ItemText(row, 1) + u'/' + list->ItemText(row, 2);
        return shown;
    }
    bool Select(CSettingsPage *page, const QString &ip)
    {
        auto *list = page->findChild<CNotifyListCtrl *>(QStringLiteral("staticList"));
        // Looks for the address shown, not a row number, because a list position need not be the
        // device's row: device row 3 can be the second line.
        for (int row = 0; row < list->RowCount(); ++row) {
            if (list->ItemText(row, 1) == ip) {
                list->SelectItem(row);
                return true;
            }
        }
        return false;
    }
    // The requests that wrote static rows, and the rows' suffixes.
    QSet<int> RowRequests(QSet<QString> *rows = nullptr)
    {
        // A set of request numbers: several objects written by one request count once, so a size
        // of 1 means the whole row went in a single SNMP set.
        QSet<int> requests;
        for (const apsim::SetRecord &set : sim->Sets(Device())) {
            if (set.oid.startsWith(Trv(QStringLiteral("3.1.3.1.")))) {
                requests.insert(set.request);
                // The last number of the OID is the device's row: 3.1.3.1.2.2 is column 2 of row 2
                // and adds "2". Rows are only added, so a caller that reuses its set clears it
                // first.
                if (rows)
                    rows->insert(set.oid.section(u'.', -1));
            }
        }
        return requests;
    }
    void FillRow(int row, const char *ip, const char *mac)
    {
        // Column 2 takes the IP as an address, column 3 the MAC as hex octets. The row has to be
        // filled before the page opens to be in the list it first shows.
        ASSERT_TRUE(sim->SetValue(Device(), Trv(QStringLiteral("3.1.3.1.2.%1").arg(row)), u'a', QLatin1String(ip)));
        ASSERT_TRUE(sim->SetValue(Device(), Trv(QStringLiteral("3.1.3.1.3.%1").arg(row)), u'x', QLatin1String(mac)));
    }
};

// An entry the dialog accepts as it is; the tests copy it and spoil or change single values, so a
// refusal can only come from that value.
const QStringList kEntry = {QStringLiteral("192.168.1.40"),  QStringLiteral("00A0C9000040"),
                            QStringLiteral("255.255.255.0"), QStringLiteral("192.168.1.254"),
                            QStringLiteral("192.168.1.253"), QStringLiteral("192.168.1.252"),
                            QStringLiteral("desk")};

TEST_F(Trv6830DhcpPage, AnEmptyRangeIsRefusedWithoutTheModulesBox)
{
    CSettingsPage *page = OpenDhcp();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Text(QStringLiteral("DHCP Server"), "poolStart"), QStringLiteral("192.168.1.100"));
    Grab(QStringLiteral("trv6830_page_dhcp.png"));
    auto *range = page->findChild<QLineEdit *>(QStringLiteral("poolRange"));
    range->clear();
    Click(page, "poolApply");
    // The whole list is compared, so a second box would fail the test too. This text ends in a
    // full stop, the one for 256 in an exclamation mark; that mark alone tells the two checks
    // apart.
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Please input a number between 1 and 255.")});
    // Out of range but not empty: the last check's text.
    range->setText(QStringLiteral("256"));
    Click(page, "poolApply");
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Please input a number between 1 and 255!")});
    EXPECT_TRUE(sim->Sets(Device()).isEmpty());

    range->setText(QStringLiteral("20"));
    Click(page, "poolApply");
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
    EXPECT_EQ(Get(QStringLiteral("3.1.2.2.0")), QStringLiteral("20"));
    EXPECT_EQ(Get(QStringLiteral("3.1.1.0")), QStringLiteral("1"));
}

TEST_F(Trv6830DhcpPage, StaticRowsChangeWithOneSetEach)
{
    // Filling row 3 leaves row 2 free between two used ones, so the Add below shows that the gap
    // is taken and not the row after the last.
    FillRow(3, "192.168.1.30", "00A0C9000030");
    CSettingsPage *page = OpenDhcp("staticPoolKind");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Shown(page), (QStringList{QStringLiteral("192.168.1.20/00A0C9000011"),
                                        QStringLiteral("192.168.1.30/00A0C9000030")}));

    // Add: the first free row, one request.
    page->findChild<QPushButton *>(QStringLiteral("staticAdd"))->click();
    ASSERT_TRUE(Dialog(page)->isVisible());
    SetEntry(page, kEntry);
    Grab(QStringLiteral("trv6830_page_dhcp_static.png"));
    Click(Dialog(page), "entryApply");
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
    QSet<QString> rows;
    EXPECT_EQ(RowRequests(&rows).size(), 1);
    EXPECT_EQ(rows, QSet<QString>{QStringLiteral("2")});
    EXPECT_EQ(Get(QStringLiteral("3.1.3.1.2.2")), QStringLiteral("192.168.1.40"));
    EXPECT_EQ(Shown(page).size(), 3);

    // Edit to another row's MAC: refused, nothing written.
    ASSERT_TRUE(Select(page, QStringLiteral("192.168.1.40")));
    page->findChild<QPushButton *>(QStringLiteral("staticEdit"))->click();
    QStringList entry = kEntry;
    entry[0] = QStringLiteral("192.168.1.41");
    // The MAC of row 3 in lower case: the comparison must not depend on case. The IP is new, so
    // only the MAC can be the reason for the refusal.
    entry[1] = QStringLiteral("00a0c9000030");
    SetEntry(page, entry);
    Click(Dialog(page), "entryApply");
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Reject: The MAC Address is assigned in another entry.")});
    EXPECT_TRUE(RowRequests().isEmpty());

    // Edit with a new domain: one request into the same row.
    entry = kEntry;
    // The refused dialog is still open and is filled again without another Edit. The entry keeps
    // row 2's own IP and MAC, so the duplicate check must leave out the row being edited.
    entry[6] = QStringLiteral("renamed");
    SetEntry(page, entry);
    Click(Dialog(page), "entryApply");
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
    rows.clear();
    EXPECT_EQ(RowRequests(&rows).size(), 1);
    EXPECT_EQ(rows, QSet<QString>{QStringLiteral("2")});
    EXPECT_EQ(Get(QStringLiteral("3.1.3.1.8.2")), QStringLiteral("renamed"));

    // Del: the row written back as zeros, in one request.
    ASSERT_TRUE(Select(page, QStringLiteral("192.168.1.30")));
    Click(page, "staticDel");
    rows.clear();
    EXPECT_EQ(RowRequests(&rows).size(), 1);
    EXPECT_EQ(rows, QSet<QString>{QStringLiteral("3")});
    EXPECT_EQ(Get(QStringLiteral("3.1.3.1.2.3")), QStringLiteral("0.0.0.0"));
    // A zeroed row drops out of the list, and the others stay in their device rows: only row 3 was
    // written.
    EXPECT_EQ(Shown(page), (QStringList{QStringLiteral("192.168.1.20/00A0C9000011"),
                                        QStringLiteral("192.168.1.40/00A0C9000040")}));
}

// The entry dialog's checks that differ: WINS and DNS are required, and the
// family's own address rule.
TEST_F(Trv6830DhcpPage, EntryChecksTakeTheFamilysRules)
{
    CSettingsPage *page = OpenDhcp("staticPoolKind");
    ASSERT_NE(page, nullptr);
    page->findChild<QPushButton *>(QStringLiteral("staticAdd"))->click();
    const struct
    {
        int value;
        const char *text;
        const char *message;
    } cases[] = {
        {5, "0.0.0.0", "Please input valid Wins."},
        {4, "0.0.0.0", "Please input valid DNS."},
        {2, "128.0.0.0", "Please input valid SubMask."},
        {0, "10.77.1.1", "Reject: The IP is the system IP."},
        {0, "10.77.4.4", "Reject: The IP already has been used."},
    };
    // One dialog serves all the cases, since a refusal leaves it open. Each starts from a fresh
    // copy of the good entry, so the previous case's bad value is gone.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        QStringList entry = kEntry;
        entry[c.value] = QLatin1String(c.text);
        SetEntry(page, entry);
        Click(Dialog(page), "entryApply");
        EXPECT_EQ(boxes.texts, QStringList{QLatin1String(c.message)});
        EXPECT_TRUE(Dialog(page)->isVisible());
    }
    EXPECT_TRUE(sim->Sets(Device()).isEmpty());
}

} // namespace
} // namespace trvtest
