// The TRV-4610's DHCP Server page made on its own, over a simulated device
// in a device network: the dynamic pool's checks at their boundaries, the
// static pool's adds, edits and deletes as the device's set record shows
// them, the address-in-use ping and the current pools.

#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/notify_list_ctrl.h"
#include "plugins/shell/dhcp_static_pool.h"
#include "plugins/trv4610/pages/dhcp_server_page.h"
#include "plugins/trv4610/tests/page_test_support.h"
#include "tests/apsim/simulator_process.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test works the page through its widgets, found by object name, and then judges the outcome
// by the message boxes raised, the set requests the simulator recorded and the values the device
// now holds. Click empties the recorded sets, boxes and captions before it presses a button, so
// what is read afterwards belongs to that press alone. The page works asynchronously, which is why
// showing a pool kind, refreshing and clicking end by pumping events until it is no longer busy.
// The two parameterized suites share the fixture and spoil one field of an otherwise passing pool
// or entry per case.
constexpr char kDevice[] = "10.77.1.1";

QString Trv(const char *rest)
{
    return QStringLiteral("1.3.6.1.4.1.38517.10.37.25.") + QLatin1String(rest);
}

class DhcpTest : public trvtest::PageOnDeviceTest<CDhcpServerPage>
{
protected:
    DhcpTest() : PageOnDeviceTest(kDevice, {900, 700}) {}

    void SetUp() override
    {
        // The base class makes the page, so it has to run first. A fatal assertion in it would
        // leave only that call, so page is tested before use.
        PageOnDeviceTest::SetUp();
        // The source reads the member when it is called, not now, so a test can change
        // systemAddress at a later point and the page sees the new value.
        if (page)
            page->SetSystemAddressSource([this] { return systemAddress; });
    }

    // Gives up after ten seconds and returns false, so a page that never finishes fails an
    // assertion instead of hanging the run.
    bool Idle() { return awtest::PumpUntil([this] { return !page->IsBusy(); }, 10000); }
    // When the page declines to start a refresh, the wait is skipped and the result is false.
    bool Refresh() { return page->Refresh() && Idle(); }
    // Choosing a kind can start a read from the device, and the rows and fields the tests look at
    // are there only once that has ended.
    bool ShowKind(int kind)
    {
        page->SelectPoolKind(kind);
        return Idle();
    }
    // The root is a parameter because some buttons belong to the page and entryApply belongs to
    // the entry dialog. The result of the wait is dropped, so callers judge the press by its
    // effects.
    void Click(QWidget *root, const char *name)
    {
        sim->ClearSets(QLatin1String(kDevice));
        boxes.clear();
        captions.clear();
        root->findChild<QPushButton *>(QLatin1String(name))->click();
        Idle();
    }
    QList<apsim::SetRecord> Sets() { return sim->Sets(QLatin1String(kDevice)); }
    // Asks the simulator directly, so a test compares what the device holds and not what the page
    // shows. A failed read is recorded as a failure and yields an empty string.
    QString DeviceValue(const QString &oid)
    {
        QChar type;
        QString value;
        EXPECT_TRUE(sim->GetValue(QLatin1String(kDevice), oid, &type, &value));
        return value;
    }
    CNotifyIPAddressCtrl *Address(QWidget *root, const char *name)
    {
        return root->findChild<CNotifyIPAddressCtrl *>(QLatin1String(name));
    }
    QLineEdit *Edit(QWidget *root, const char *name) { return root->findChild<QLineEdit *>(QLatin1String(name)); }
    CNotifyListCtrl *List(const char *name) { return page->findChild<CNotifyListCtrl *>(QLatin1String(name)); }
    CStaticPoolEntryDlg *Dialog() { return page->StaticPage()->EntryDialog(); }
    // Selects the shown static row holding `ip`.
    bool SelectStatic(const QString &ip)
    {
        CNotifyListCtrl *list = List("staticList");
        for (int row = 0; row < list->RowCount(); ++row) {
            // Column 1 of the static list is the address and column 2 the MAC. The two lists of
            // current pools have the address in column 2 instead.
            if (list->ItemText(row, 1) == ip) {
                list->SelectItem(row);
                return true;
            }
        }
        return false;
    }
    QStringList ShownStatic()
    {
        QStringList shown;
        CNotifyListCtrl *list = List("staticList");
        for (int row = 0; row < list->RowCount(); ++row)
            shown << list->ItemText(row, 1) + QLatin1Char('/') + list->ItemText(row, 2);
        return shown;
    }
    // The values go by position, in the order of kEntry: address, MAC, mask, gateway, DNS, WINS,
    // domain, status.
    void FillEntry(const QStringList &values)
    {
        Dialog()->SetValues(values);
    }
    void Grab(const QString &name)
    {
        const QString folder = QStringLiteral(AW_TEST_OUTPUT_DIR);
        // Saving an image does not create missing folders, so the output folder is made first.
        QDir().mkpath(folder);
        EXPECT_TRUE(host.grab().save(QDir(folder).filePath(name)));
    }

    QString systemAddress = QStringLiteral("192.168.1.1");
};

TEST_F(DhcpTest, RefreshShowsTheSwitchAndTheDynamicPool)
{
    ASSERT_TRUE(Refresh());
    EXPECT_EQ(page->findChild<CNotifyComboBox *>(QStringLiteral("state"))->currentText(), QStringLiteral("Enable"));
    EXPECT_EQ(Address(page, "poolStart")->Address(), QStringLiteral("192.168.1.100"));
    EXPECT_EQ(Edit(page, "poolRange")->text(), QStringLiteral("50"));
    EXPECT_EQ(Edit(page, "poolLease")->text(), QStringLiteral("86400"));
    EXPECT_EQ(page->findChild<CNotifyComboBox *>(QStringLiteral("poolStatus"))->currentText(), QStringLiteral("ON"));
    EXPECT_TRUE(Address(page, "poolStart")->isEnabled());
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    Grab(QStringLiteral("trv4610_dhcp_dynamic.png"));
}

// One field changed from a pool that passes; the message, and nothing sent.
struct PoolCase
{
    // The object name of the widget to change, either an address control or a plain line edit.
    const char *field;
    const char *value;
    // What the page is told the system address is in this case. It matters where the pool could
    // cover it.
    const char *system;
    const char *message;
};

class DhcpPoolChecks : public DhcpTest, public ::testing::WithParamInterface<PoolCase>
{
};

TEST_P(DhcpPoolChecks, RefusesAndSendsNothing)
{
    const PoolCase &c = GetParam();
    ASSERT_TRUE(ShowKind(CDhcpServerSettingsPage::StaticPool));  // the static rows the pool is checked against
    // Shown last, so that the fields hold the device's own pool, which passes, before one of them
    // is overwritten.
    ASSERT_TRUE(ShowKind(CDhcpServerSettingsPage::DynamicPool));
    systemAddress = QLatin1String(c.system);
    QWidget *field = page->findChild<QWidget *>(QLatin1String(c.field));
    // The field's real type decides how it is filled, since an address control takes its text
    // through its own setter.
    if (auto *address = qobject_cast<CNotifyIPAddressCtrl *>(field))
        address->SetAddress(QLatin1String(c.value));
    else
        qobject_cast<QLineEdit *>(field)->setText(QLatin1String(c.value));
    Click(page, "poolApply");
    // Comparing the whole list also proves that one box came up, so the checks stop at the first
    // one that fails.
    EXPECT_EQ(boxes, QStringList{QLatin1String(c.message)});
    EXPECT_TRUE(Sets().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Pool, DhcpPoolChecks,
    ::testing::Values(PoolCase{"poolStart", "", "192.168.1.1", "Please input valid IP address"},
                      PoolCase{"poolRange", "0", "192.168.1.1", "The range must set between 1-255."},
                      PoolCase{"poolRange", "256", "192.168.1.1", "The range must set between 1-255."},
                      // 100 + 50 - 1: the pool's last address.
                      PoolCase{"poolRange", "50", "192.168.1.149", "Reject: The DHCP dynamic IP pool will cover system IP."},
                      PoolCase{"poolStart", "192.168.1.20", "192.168.1.1",
                               "Reject: The DHCP dynamic IP pool will cover Static IP."},
                      PoolCase{"poolStart", "127.0.0.1", "192.168.1.1", "Please input valid IP address"},
                      PoolCase{"poolGateway", "0.0.0.0", "192.168.1.1", "Please input valid Gateway."},
                      PoolCase{"poolWins", "224.0.0.1", "192.168.1.1", "Please input valid Wins."},
                      PoolCase{"poolDns", "192.168.1.255", "192.168.1.1", "Please input valid DNS."},
                      PoolCase{"poolMask", "255.0.255.0", "192.168.1.1", "Please input valid SubMask."},
                      PoolCase{"poolLease", "59", "192.168.1.1", "Please input a number between 60 and 31536000!"},
                      PoolCase{"poolLease", "31536001", "192.168.1.1",
                               "Please input a number between 60 and 31536000!"}));

TEST_F(DhcpTest, TheRangeBoxHasItsCaptionAndEmptiesTheField)
{
    ASSERT_TRUE(Refresh());
    Edit(page, "poolRange")->setText(QStringLiteral("300"));
    Click(page, "poolApply");
    EXPECT_EQ(captions, QStringList{QStringLiteral("Modules")});
    // The refused text is removed from the field, not left there for correction.
    EXPECT_TRUE(Edit(page, "poolRange")->text().isEmpty());
}

// The boundaries that pass: the pool ends just before the system address,
// an empty WINS, the shortest and longest leases; the nine pool objects go
// out in one request, the switch after the device has taken them.
TEST_F(DhcpTest, APoolAtItsBoundsIsWrittenThenTheSwitch)
{
    ASSERT_TRUE(Refresh());
    // Both ends of the lease range pass, and Click clears the record in between, so each pass
    // counts its own ten sets.
    for (const char *lease : {"60", "31536000"}) {
        SCOPED_TRACE(lease);
        // The pool runs from .100 to .149, so .150 is the nearest address above it that the check
        // lets through; .149 is refused in the cases above.
        systemAddress = QStringLiteral("192.168.1.150");
        Address(page, "poolWins")->SetAddress(QStringLiteral("0.0.0.0"));
        Edit(page, "poolLease")->setText(QLatin1String(lease));
        Edit(page, "poolDomain")->setText(QStringLiteral("pool.example"));
        Click(page, "poolApply");
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
        const QList<apsim::SetRecord> sets = Sets();
        // Nine pool objects and the switch. The assertion is fatal because the lines below index
        // up to the tenth record.
        ASSERT_EQ(sets.size(), 10);
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(sets[i].request, sets[0].request);
        EXPECT_EQ(sets[9].oid, Trv("3.1.1.0"));
        // A higher request number shows that the switch travelled in a later request, not together
        // with the pool.
        EXPECT_GT(sets[9].request, sets[0].request);
        EXPECT_EQ(DeviceValue(Trv("3.1.2.8.0")), QLatin1String(lease));
        EXPECT_EQ(DeviceValue(Trv("3.1.2.7.0")), QStringLiteral("pool.example"));
    }
}

TEST_F(DhcpTest, ASwitchedOffServerWritesTheSwitchOnly)
{
    ASSERT_TRUE(Refresh());
    page->findChild<CNotifyComboBox *>(QStringLiteral("state"))->setCurrentIndex(0);
    // The handler is called directly after the index is set, so the fields are disabled before the
    // next line looks at them.
    page->OnServerStateChanged();
    EXPECT_FALSE(Address(page, "poolStart")->isEnabled());
    Address(page, "poolMask")->SetAddress(QStringLiteral("1.2.3.4"));  // not checked
    Click(page, "poolApply");
    EXPECT_TRUE(boxes.isEmpty());
    const QList<apsim::SetRecord> sets = Sets();
    // One record means that neither the pool nor its wrong mask left the page while the server is
    // off.
    ASSERT_EQ(sets.size(), 1);
    EXPECT_EQ(sets[0].oid, Trv("3.1.1.0"));
    EXPECT_EQ(sets[0].value, QStringLiteral("0"));
    // The static list and its buttons follow the switch.
    ASSERT_TRUE(ShowKind(CDhcpServerSettingsPage::StaticPool));
    EXPECT_FALSE(List("staticList")->isEnabled());
    EXPECT_FALSE(page->findChild<QPushButton *>(QStringLiteral("staticAdd"))->isEnabled());
}

TEST_F(DhcpTest, CurrentPoolsAreListedWithoutTheSwitch)
{
    ASSERT_TRUE(ShowKind(CDhcpServerSettingsPage::CurrentPools));
    EXPECT_FALSE(page->findChild<CNotifyComboBox *>(QStringLiteral("state"))->isVisible());
    CNotifyListCtrl *dynamicList = List("currentDynamicList");
    // Fatal on a different count, since the next line reads the second row.
    ASSERT_EQ(dynamicList->RowCount(), 2);
    EXPECT_EQ(dynamicList->ItemText(1, 2), QStringLiteral("192.168.1.101"));
    ASSERT_EQ(List("currentStaticList")->RowCount(), 1);
    EXPECT_EQ(List("currentStaticList")->ItemText(0, 2), QStringLiteral("192.168.1.20"));
    Grab(QStringLiteral("trv4610_dhcp_current.png"));
    // Going back to the dynamic pool brings the switch into view again, so its absence came from
    // the kind shown and not from the page.
    ASSERT_TRUE(ShowKind(CDhcpServerSettingsPage::DynamicPool));
    EXPECT_TRUE(page->findChild<CNotifyComboBox *>(QStringLiteral("state"))->isVisible());
}

// An entry that passes the checks as it stands. The cases further down replace one position of it,
// so a refusal can be put down to that position.
const QStringList kEntry = {QStringLiteral("192.168.1.40"),  QStringLiteral("00A0C9000040"),
                            QStringLiteral("255.255.255.0"), QStringLiteral("192.168.1.254"),
                            QStringLiteral("0.0.0.0"),       QStringLiteral("0.0.0.0"),
                            QStringLiteral("desk"),          QStringLiteral("ON")};

// Adding fills the first free row in one request; the list is read again.
TEST_F(DhcpTest, AddWritesTheFirstFreeRowInOneSet)
{
    ASSERT_TRUE(ShowKind(CDhcpServerSettingsPage::StaticPool));
    // The device starts with row 1 taken and row 2 free, which is why the new entry is expected in
    // row 2.
    EXPECT_EQ(ShownStatic(), QStringList{QStringLiteral("192.168.1.20/00A0C9000011")});
    page->findChild<QPushButton *>(QStringLiteral("staticAdd"))->click();
    ASSERT_TRUE(Dialog()->isVisible());
    EXPECT_EQ(Dialog()->windowTitle(), QStringLiteral("Static IP Pool Adding"));
    // A new entry starts with a MAC that the checks refuse, so it cannot be applied before one is
    // entered.
    EXPECT_EQ(Dialog()->Values()[1], QStringLiteral("000000000000"));
    FillEntry(kEntry);
    Grab(QStringLiteral("trv4610_dhcp_static.png"));
    Click(Dialog(), "entryApply");
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    EXPECT_FALSE(Dialog()->isVisible());
    QSet<int> requests;
    QStringList rowOids;
    for (const apsim::SetRecord &set : Sets()) {
        // The record may hold sets of other objects too; those under 3.1.3 belong to the static
        // table.
        if (set.oid.startsWith(Trv("3.1.3."))) {
            requests.insert(set.request);
            rowOids << set.oid;
        }
    }
    EXPECT_EQ(requests.size(), 1);
    EXPECT_EQ(rowOids.size(), 8);
    // The last number of the object is the table row, so .2 means that the free row was filled and
    // row 1 left alone.
    EXPECT_TRUE(rowOids.first().endsWith(QStringLiteral(".2"))) << rowOids.first().toStdString();
    EXPECT_EQ(DeviceValue(Trv("3.1.3.1.1.2.2")), QStringLiteral("192.168.1.40"));
    EXPECT_EQ(ShownStatic(), (QStringList{QStringLiteral("192.168.1.20/00A0C9000011"),
                                          QStringLiteral("192.168.1.40/00A0C9000040")}));
}

// A MAC assigned already: its row takes the new address, no second row.
TEST_F(DhcpTest, AddingAKnownMacRewritesItsRow)
{
    ASSERT_TRUE(ShowKind(CDhcpServerSettingsPage::StaticPool));
    page->findChild<QPushButton *>(QStringLiteral("staticAdd"))->click();
    QStringList entry = kEntry;
    // The MAC of row 1 in lower case, so the match has to ignore letter case.
    entry[1] = QStringLiteral("00a0c9000011");
    FillEntry(entry);
    Click(Dialog(), "entryApply");
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    EXPECT_EQ(DeviceValue(Trv("3.1.3.1.1.2.1")), QStringLiteral("192.168.1.40"));
    EXPECT_EQ(DeviceValue(Trv("3.1.3.1.1.2.2")), QStringLiteral("0.0.0.0"));
    EXPECT_EQ(ShownStatic().size(), 1);
}

TEST_F(DhcpTest, EditRewritesTheRowInOneSetAndKeepsOtherRowsMacs)
{
    // Row 3 is filled while row 2 stays free, so the table has a gap and a second MAC to collide
    // with.
    ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), Trv("3.1.3.1.1.2.3"), QLatin1Char('a'), QStringLiteral("192.168.1.30")));
    ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), Trv("3.1.3.1.1.3.3"), QLatin1Char('x'), QStringLiteral("00A0C9000030")));
    ASSERT_TRUE(ShowKind(CDhcpServerSettingsPage::StaticPool));
    ASSERT_TRUE(SelectStatic(QStringLiteral("192.168.1.20")));
    page->findChild<QPushButton *>(QStringLiteral("staticEdit"))->click();
    ASSERT_TRUE(Dialog()->isVisible());
    EXPECT_EQ(Dialog()->windowTitle(), QStringLiteral("Static IP Pool Setting"));
    QStringList former = Dialog()->Values();
    EXPECT_EQ(former[0], QStringLiteral("192.168.1.20"));

    // Only the MAC changed: refused, the former values back.
    QStringList entry = former;
    entry[1] = QStringLiteral("00A0C90000FF");
    FillEntry(entry);
    Click(Dialog(), "entryApply");
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Reject: DHCPS static IP already exists in static DHCP server!")});
    EXPECT_EQ(Dialog()->Values(), former);
    EXPECT_TRUE(Sets().isEmpty());

    // Another row's MAC (in the other letter case): refused.
    entry = former;
    // The address changes as well, because a new MAC on the old address is refused earlier for
    // another reason, as the step above shows.
    entry[0] = QStringLiteral("192.168.1.21");
    entry[1] = QStringLiteral("00a0c9000030");
    FillEntry(entry);
    Click(Dialog(), "entryApply");
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Reject: The MAC Address is assigned in another entry.")});
    EXPECT_TRUE(Sets().isEmpty());

    // A new domain: one request into row 1, nothing else touched.
    entry = former;
    entry[6] = QStringLiteral("renamed");
    FillEntry(entry);
    Click(Dialog(), "entryApply");
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    QSet<int> requests;
    for (const apsim::SetRecord &set : Sets()) {
        if (set.oid.startsWith(Trv("3.1.3."))) {
            requests.insert(set.request);
            EXPECT_TRUE(set.oid.endsWith(QStringLiteral(".1"))) << set.oid.toStdString();
        }
    }
    EXPECT_EQ(requests.size(), 1);
    EXPECT_EQ(DeviceValue(Trv("3.1.3.1.1.8.1")), QStringLiteral("renamed"));
    EXPECT_EQ(DeviceValue(Trv("3.1.3.1.1.3.3")), QStringLiteral("00A0C9000030"));
}

TEST_F(DhcpTest, DelWritesTheMacToTheDeleteObjectAndTheRowIsFree)
{
    ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), Trv("3.1.3.1.1.2.3"), QLatin1Char('a'), QStringLiteral("192.168.1.30")));
    ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), Trv("3.1.3.1.1.3.3"), QLatin1Char('x'), QStringLiteral("00A0C9000030")));
    ASSERT_TRUE(ShowKind(CDhcpServerSettingsPage::StaticPool));
    ASSERT_TRUE(SelectStatic(QStringLiteral("192.168.1.30")));
    Click(page, "staticDel");
    const QList<apsim::SetRecord> sets = Sets();
    ASSERT_EQ(sets.size(), 1);
    EXPECT_EQ(sets[0].oid, Trv("3.1.3.2.0"));
    // The record may write the octets with spaces or colons between them, so separators and letter
    // case are evened out before comparing.
    EXPECT_EQ(sets[0].value.toUpper().remove(QLatin1Char(' ')).remove(QLatin1Char(':')), QStringLiteral("00A0C9000030"));
    // The page wrote nothing but the delete object, so it was the device that freed the row.
    EXPECT_EQ(DeviceValue(Trv("3.1.3.1.1.2.3")), QStringLiteral("0.0.0.0"));
    EXPECT_EQ(ShownStatic(), QStringList{QStringLiteral("192.168.1.20/00A0C9000011")});
}

// A device that falls silent: the switch's synchronous write fails, its
// error goes to the status line, and no success is announced.
TEST_F(DhcpTest, ASilentDeviceLeavesTheErrorInTheStatusLine)
{
    ASSERT_TRUE(ShowKind(CDhcpServerSettingsPage::StaticPool));
    // Loading the list may have left a message, and the check below must see one that this press
    // caused.
    host.statusBar()->clearMessage();
    ASSERT_TRUE(sim->Down(QLatin1String(kDevice)));
    Click(page, "staticApply");
    const QString status = host.statusBar()->currentMessage();
    EXPECT_FALSE(status.isEmpty());
    EXPECT_NE(status, QStringLiteral("Setting Success."));
    // The same press succeeds once the device answers, so the failure left nothing behind that
    // blocks the page.
    ASSERT_TRUE(sim->Up(QLatin1String(kDevice)));
    Click(page, "staticApply");
    EXPECT_EQ(host.statusBar()->currentMessage(), QStringLiteral("Setting Success."));
}

// One field of a new entry changed from one that passes; the message, the
// dialog still open, nothing sent.
struct EntryCase
{
    // The position in kEntry that the case replaces.
    int value;
    const char *text;
    const char *message;
};

class DhcpEntryChecks : public DhcpTest, public ::testing::WithParamInterface<EntryCase>
{
};

TEST_P(DhcpEntryChecks, RefusesAndSendsNothing)
{
    const EntryCase &c = GetParam();
    // The pool the address is checked against, as its fields show it.
    ASSERT_TRUE(ShowKind(CDhcpServerSettingsPage::DynamicPool));
    // The static list comes second because its Add button is used next; the dynamic fields keep
    // the pool they were just given.
    ASSERT_TRUE(ShowKind(CDhcpServerSettingsPage::StaticPool));
    page->findChild<QPushButton *>(QStringLiteral("staticAdd"))->click();
    QStringList entry = kEntry;
    entry[c.value] = QLatin1String(c.text);
    FillEntry(entry);
    Click(Dialog(), "entryApply");
    EXPECT_EQ(boxes, QStringList{QLatin1String(c.message)});
    EXPECT_TRUE(Dialog()->isVisible());
    EXPECT_TRUE(Sets().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Entry, DhcpEntryChecks,
    ::testing::Values(EntryCase{0, "192.168.1.20", "Reject: The IP has already existed. "},
                      EntryCase{2, "255.255.0.255", "Please input valid SubMask."},
                      EntryCase{3, "0.0.0.0", "Please input valid Gateway."},
                      EntryCase{5, "224.1.1.1", "Please input valid Wins."},
                      EntryCase{4, "192.168.1.0", "Please input valid DNS."},
                      EntryCase{1, "00A0C90000", "Please input valid MAC."},
                      EntryCase{1, "000000000000", "Please input valid MAC."},
                      EntryCase{0, "127.0.0.5", "Please input valid IP address"},
                      EntryCase{0, "10.77.1.1", "Reject: The IP is the system IP."},
                      // Every 10.77 address answers in the device network.
                      EntryCase{0, "10.77.3.3", "Reject: The IP already has been used."},
                      EntryCase{0, "192.168.1.149", "Reject: The IP has already existed in IP Dynamic pool."}));

} // namespace
