// The DHCP Server and Admin pages of the TRX-5720 window against a
// simulated device: the dynamic pool kept as its first and last address (its
// checks in order, what a write sends, the size shown after a read), the
// server switch alone when it is off, the lease tables read only once the
// device has rebuilt them, the static pool's entry checks, rows and deletes;
// the Admin page's two layouts, its range list, the VID limit against the
// VLAN status, the password and the system name. Pictures in
// build/test-output/trx5720_dhcp_*.png and trx5720_admin_*.png.

#include "plugins/trx5720/tests/pages/page_fixture.h"

#include "common/controls/notify_list_ctrl.h"
#include "tests/support/layout_settle.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QThread>
#include <QRadioButton>
#include <QSet>

namespace trxtest {
namespace {

// Drives two settings pages of the window as a user would: fields are found by object name,
// filled, and a button is clicked. Each result is then judged from the message boxes caught in
// boxes.texts and from the writes the simulated device logged. The helper classes build on the
// shared page fixture, and the static pool's class extends the dynamic pool's because its entries
// are also compared with that pool's fields. Order matters: device values are set before the
// window opens, logs are cleared before the click under test, and results are read only once the
// wait dialog is gone, the frame is enabled and nothing is busy.
const QString kDhcpPage = QStringLiteral("DHCP Server");
constexpr int kDhcpAdvancedFolder = 2;
const QString kServerState = Trx(QStringLiteral("3.1.1.0"));
// The pool's objects are columns 2 to 9 of row 1 in one table, so the last number is the row and
// the one before it the column. The objects ending in .0 are SNMP scalars.
const QString kPoolStart = Trx(QStringLiteral("3.1.2.2.1.2.1"));
const QString kPoolEnd = Trx(QStringLiteral("3.1.2.2.1.3.1"));
const QString kPoolMask = Trx(QStringLiteral("3.1.2.2.1.4.1"));
const QString kPoolGateway = Trx(QStringLiteral("3.1.2.2.1.5.1"));
const QString kPoolWins = Trx(QStringLiteral("3.1.2.2.1.6.1"));
const QString kPoolDns = Trx(QStringLiteral("3.1.2.2.1.7.1"));
const QString kPoolDomain = Trx(QStringLiteral("3.1.2.2.1.8.1"));
const QString kPoolLease = Trx(QStringLiteral("3.1.2.2.1.9.1"));
const QString kDynamicTrigger = Trx(QStringLiteral("3.1.4.1.0"));
const QString kStaticTrigger = Trx(QStringLiteral("3.1.4.3.0"));
// A prefix without column or row: it is matched with startsWith, so a read of whichever cell of
// the dynamic lease table counts.
const QString kDynamicLeases = Trx(QStringLiteral("3.1.4.2"));
// Expected as a request of its own after a page's writes have gone out. The Admin tests look for
// the same object.
const QString kDhcpDeviceApply = Trx(QStringLiteral("4.2.3.0"));

// One try of the dynamic pool: the fields changed from a sound pool
// (10.77.1.100, 50 addresses) and the refusal expected, none when taken.
struct PoolCase
{
    const char *what;
    // Keyed by the field's object name. An empty value blanks the field, while a name left out
    // keeps the value FillSoundPool gave it.
    QHash<QString, QString> fields;
    QString refusal;
    // Has a default so that the refusal cases can leave it out, as they never reach a write.
    QString end = QString();   // the end address written when taken
};

// Every accessor looks its field up again on the DHCP page by object name, so a renamed field
// shows up here and not at compile time. The static pool's tests inherit all of these helpers.
class Trx5720DhcpPage : public Trx5720Pages
{
protected:
    // The chain stops at the first step that fails, so an ASSERT_TRUE around it ends the test
    // before a field of an unopened page is used.
    bool OpenDhcp() { return Open() && Choose(kDhcpAdvancedFolder, kDhcpPage) && Settle(); }
    CNotifyIPAddressCtrl *Address(const char *name) const { return Field<CNotifyIPAddressCtrl>(kDhcpPage, name); }
    QLineEdit *Edit(const char *name) const { return Field<QLineEdit>(kDhcpPage, name); }
    CNotifyComboBox *State() const { return Field<CNotifyComboBox>(kDhcpPage, "state"); }
    CNotifyListCtrl *List(const char *name) const { return Field<CNotifyListCtrl>(kDhcpPage, name); }

    void FillSoundPool()
    {
        Address("poolStart")->SetAddress(QStringLiteral("10.77.1.100"));
        Edit("poolRange")->setText(QStringLiteral("50"));
        Address("poolMask")->SetAddress(QStringLiteral("255.255.0.0"));
        Address("poolGateway")->SetAddress(QStringLiteral("10.77.0.1"));
        Address("poolWins")->SetAddress(QStringLiteral("0.0.0.0"));
        Address("poolDns")->SetAddress(QStringLiteral("10.77.0.2"));
        Edit("poolLease")->setText(QStringLiteral("86400"));
    }
    // Applied on top of FillSoundPool. QHash gives its entries in no fixed order, so a case may
    // not depend on one field being set before another.
    void Fill(const QHash<QString, QString> &fields)
    {
        for (auto field = fields.cbegin(); field != fields.cend(); ++field) {
            const QByteArray name = field.key().toLatin1();
            // The lookup as an address control decides the branch: a name that gives null is taken
            // to be a line edit. The pointer declared in the if stays in scope for the else
            // branches.
            if (auto *address = Address(name.constData()); address && field.value().isEmpty())
                address->ClearAddress();
            else if (address)
                address->SetAddress(field.value());
            else
                Edit(name.constData())->setText(field.value());
        }
    }
    // Clicks the pool's Apply; when a wait opens, waits for its end.
    void ApplyPool()
    {
        Click(kDhcpPage, "poolApply");
        // A refused pool opens no wait dialog, so there is nothing to wait for and the texts can
        // be read at once. For a taken one all three conditions must hold together, since a closed
        // dialog alone would not show that the window accepts input again.
        if (WaitDialog()) {
            EXPECT_TRUE(WaitFor([this] { return WaitDialog() == nullptr && frame->isEnabled() && !AnyBusy(); },
                                20000));
        }
    }
};

TEST_F(Trx5720DhcpPage, TheDynamicPoolChecksRefuseInTheirOrderAndSendNothing)
{
    ASSERT_TRUE(OpenDhcp());
    // The refusals below need the switch on: a pool that is switched off is written without
    // checks, as a later test shows, and every case would then fail for the wrong reason.
    ASSERT_EQ(State()->currentIndex(), 1) << "the device's server is on";
    // Each case spoils the sound pool in one respect. From octet 100 a size of 155 ends at 100 +
    // 155 - 1 = 254 and is refused, while 154, ending at 253, is taken in a later test. An empty
    // size and a size of 0 give texts that differ only in their last character, a full stop
    // against an exclamation mark, so the two must not be merged.
    const PoolCase cases[] = {
        {"no start", {{"poolStart", ""}}, QStringLiteral("Please input valid IP address")},
        {"no size", {{"poolRange", ""}}, QStringLiteral("Please input a number between 1 and 254.")},
        {"loopback start", {{"poolStart", "127.0.0.5"}}, QStringLiteral("Please input valid IP address")},
        {"broadcast gateway", {{"poolGateway", "10.77.0.255"}}, QStringLiteral("Please input valid Gateway.")},
        {"WINS of network 0", {{"poolWins", "0.1.2.3"}}, QStringLiteral("Please input valid WINS.")},
        {"multicast DNS", {{"poolDns", "224.0.0.1"}}, QStringLiteral("Please input valid DNS.")},
        {"broken mask", {{"poolMask", "255.0.255.0"}}, QStringLiteral("Please input valid Submask.")},
        {"past octet 254", {{"poolRange", "155"}}, QStringLiteral("Invalid IP Range!")},
        {"the LAN address at the start", {{"poolStart", "10.77.1.1"}, {"poolRange", "10"}},
         QStringLiteral("Reject:DHCPS dynamic IP pool will cover system IP")},
        {"lease below a minute", {{"poolLease", "59"}}, QStringLiteral("Please input a number between 60 and 31536000!")},
        {"lease past a year", {{"poolLease", "31536001"}},
         QStringLiteral("Please input a number between 60 and 31536000!")},
        {"size 0", {{"poolRange", "0"}}, QStringLiteral("Please input a number between 1 and 254!")},
    };
    // Cleared once, before the loop and not inside it, so the final check on the requests covers
    // all the cases together.
    ASSERT_TRUE(sim->ClearSets(Device()));
    for (const PoolCase &each : cases) {
        SCOPED_TRACE(each.what);
        FillSoundPool();
        Fill(each.fields);
        boxes.texts.clear();
        ApplyPool();
        // Comparing the whole list also proves that exactly one box appeared: the first failed
        // check ends the attempt and no second message follows.
        EXPECT_EQ(boxes.texts, QStringList{each.refusal});
        EXPECT_EQ(WaitDialog(), nullptr);
    }
    EXPECT_TRUE(SetRequests().isEmpty()) << "a refused pool sends nothing, not even the switch";
}

TEST_F(Trx5720DhcpPage, APoolThatHoldsTheLanAddressAnywhereIsRefused)
{
    ASSERT_TRUE(OpenDhcp());
    // The LAN page's address field as the user left it, not yet applied.
    Page(QStringLiteral("LAN"))->findChild<CNotifyIPAddressCtrl *>(QStringLiteral("ipAddress"))
        ->SetAddress(QStringLiteral("10.77.1.120"));
    ASSERT_TRUE(sim->ClearSets(Device()));
    FillSoundPool();
    ApplyPool();
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Reject:DHCPS dynamic IP pool will cover system IP")});
    // The refusal blanks the start address, so the pool has to be filled again before the second
    // attempt.
    EXPECT_TRUE(Address("poolStart")->IsBlank());
    EXPECT_TRUE(SetRequests().isEmpty());
    // Ending just before it is taken.
    boxes.texts.clear();
    FillSoundPool();
    // 100 + 20 - 1 = 119, one below the LAN address, so the same start is now accepted.
    Edit("poolRange")->setText(QStringLiteral("20"));
    ApplyPool();
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
    ASSERT_FALSE(SetRequests().isEmpty());
    // The pool's values travel in the first request, ahead of the switch, so the end address is
    // looked for there. The check above it keeps first() from being called on an empty list.
    EXPECT_TRUE(SetRequests().first().contains(kPoolEnd + QStringLiteral("=10.77.1.119")));
}

// Taken pools: the end worked out from start and size, empty gateway, WINS
// and DNS, then the switch, then the device's apply.
TEST_F(Trx5720DhcpPage, ATakenPoolSendsItsEndThenTheSwitchThenTheDevicesApply)
{
    ASSERT_TRUE(OpenDhcp());
    // Both cases sit on the accepted limits: 100 + 154 - 1 = 253 with the shortest lease, 60, and
    // 7 + 1 - 1 = 7, where start and end are the same address, with the longest, 31536000. A new
    // case must name poolLease, because the expected value is taken from the case without a
    // default.
    const PoolCase cases[] = {
        {"up to octet 253, no gateway WINS DNS",
         {{"poolRange", "154"}, {"poolGateway", ""}, {"poolWins", ""}, {"poolDns", ""}, {"poolLease", "60"}},
         QString(), QStringLiteral("10.77.1.253")},
        {"one address, a year's lease", {{"poolStart", "10.77.2.7"}, {"poolRange", "1"}, {"poolLease", "31536000"}},
         QString(), QStringLiteral("10.77.2.7")},
    };
    for (const PoolCase &each : cases) {
        SCOPED_TRACE(each.what);
        ASSERT_TRUE(sim->ClearSets(Device()));
        FillSoundPool();
        Fill(each.fields);
        boxes.texts.clear();
        Click(kDhcpPage, "poolApply");
        // Stricter than ApplyPool, which accepts that no wait opens: here a missing dialog means
        // that the pool was not taken, and the test stops.
        ASSERT_NE(WaitDialog(), nullptr);
        ASSERT_TRUE(WaitFor([this] { return WaitDialog() == nullptr && frame->isEnabled() && !AnyBusy(); }, 20000));
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
        const QString start = each.fields.value(QStringLiteral("poolStart"), QStringLiteral("10.77.1.100"));
        const QString gateway = each.fields.value(QStringLiteral("poolGateway"), QStringLiteral("10.77.0.1"));
        const QString wins = QStringLiteral("0.0.0.0");
        const QString dns = each.fields.value(QStringLiteral("poolDns"), QStringLiteral("10.77.0.2"));
        // The outer list is the requests in the order they were sent, the inner ones the values
        // inside a single request. All eight pool values must therefore share the first request,
        // with the switch and the device's apply following as two separate ones.
        EXPECT_EQ(SetRequests(),
                  (QList<QStringList>{{kPoolStart + u'=' + start, kPoolEnd + u'=' + each.end,
                                       kPoolMask + QStringLiteral("=255.255.0.0"),
                                       kPoolGateway + u'=' + (gateway.isEmpty() ? wins : gateway),
                                       kPoolWins + u'=' + wins, kPoolDns + u'=' + (dns.isEmpty() ? wins : dns),
                                       kPoolDomain + QStringLiteral("=lab.example"),
                                       kPoolLease + u'=' + each.fields.value(QStringLiteral("poolLease"))},
                                      {kServerState + QStringLiteral("=1")},
                                      {kDhcpDeviceApply + QStringLiteral("=1")}}));
    }
    Grab(Page(kDhcpPage), QStringLiteral("trx5720_dhcp_dynamic.png"));
}

TEST_F(Trx5720DhcpPage, ASwitchedOffServerWritesOnlyItsSwitchWithoutChecks)
{
    ASSERT_TRUE(OpenDhcp());
    ASSERT_TRUE(sim->ClearSets(Device()));
    // As the user picks it.
    State()->setCurrentIndex(0);
    // In Qt, setCurrentIndex does not emit activated, which stands for a choice made by the user.
    // Without this line a page listening to that signal would not notice the change.
    emit State()->activated(0);
    EXPECT_FALSE(Address("poolStart")->isEnabled()) << "the pool follows the selector at once";
    EXPECT_FALSE(List("staticList")->isEnabled());
    // With the server on, this gateway is refused in the checks test above. Here it must pass
    // unnoticed, which proves that the checks are skipped and not merely satisfied.
    Address("poolGateway")->SetAddress(QStringLiteral("10.77.0.255"));
    ApplyPool();
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
    // One request with one value: neither the pool's fields nor the device's apply go along when
    // the server is switched off.
    EXPECT_EQ(SetRequests(), (QList<QStringList>{{kServerState + QStringLiteral("=0")}}));
    EXPECT_EQ(DeviceValue(Device(), kServerState), QStringLiteral("0"));
}

// The device holds only first and last address, so the size is worked out on reading: 150 - 100 +
// 1 = 51. The value is set before the window opens because the page shows what it read then. The
// end address has a field of its own, which stays hidden.
TEST_F(Trx5720DhcpPage, TheSizeShownIsTheLastOctetsDifferencePlusOne)
{
    ASSERT_TRUE(sim->SetValue(Device(), kPoolEnd, u'a', QStringLiteral("10.77.1.150")));
    ASSERT_TRUE(OpenDhcp());
    EXPECT_EQ(Address("poolStart")->Address(), QStringLiteral("10.77.1.100"));
    EXPECT_EQ(Edit("poolRange")->text(), QStringLiteral("51"));
    EXPECT_FALSE(Address("poolEnd")->isVisible());
}

TEST_F(Trx5720DhcpPage, LeasesAreReadOnlyAfterTheDeviceRebuiltBothTables)
{
    ASSERT_TRUE(sim->SetEntries(Device(), QStringLiteral("dhcp-dynamic"),
                                {{{"mac", "00A0C9000021"}, {"ip", "10.77.1.100"}, {"lease", "86000"}},
                                 {{"mac", "00A0C9000022"}, {"ip", "10.77.1.101"}, {"lease", "3600"}}}));
    ASSERT_TRUE(sim->SetEntries(Device(), QStringLiteral("dhcp-static"),
                                {{{"mac", "00A0C9000011"}, {"ip", "10.77.1.20"}}}));
    ASSERT_TRUE(OpenDhcp());
    ASSERT_TRUE(sim->ClearSets(Device()));
    // Choosing this view is enough to start the rebuild and the reads; no refresh is clicked for
    // the first load.
    Field<QRadioButton>(kDhcpPage, "currentPoolsKind")->click();
    EXPECT_FALSE(State()->isVisible()) << "the lease tables need no switch";
    ASSERT_TRUE(Settle());
    // Both triggers must go out in one request, before the rows are counted.
    EXPECT_EQ(SetRequests(),
              (QList<QStringList>{{kDynamicTrigger + QStringLiteral("=1"), kStaticTrigger + QStringLiteral("=1")}}));
    ASSERT_EQ(List("currentDynamicList")->RowCount(), 2);
    EXPECT_EQ(List("currentStaticList")->RowCount(), 1);
    Grab(Page(kDhcpPage), QStringLiteral("trx5720_dhcp_current.png"));

    // A device that refuses the triggers: nothing of the tables is read.
    ASSERT_TRUE(sim->Refuse(Device(), {kStaticTrigger}));
    // Drops the reads of the first, successful load, which did touch the dynamic lease table and
    // would fail the loop below.
    ASSERT_TRUE(sim->ClearGets(Device()));
    Click(kDhcpPage, "currentRefresh");
    ASSERT_TRUE(Settle());
    for (const apsim::ObjectReadRecord &read : sim->Gets(Device()))
        EXPECT_FALSE(read.oid.startsWith(kDynamicLeases)) << read.oid.toStdString();
    EXPECT_EQ(List("currentDynamicList")->RowCount(), 2) << "the lists keep their rows";
    EXPECT_FALSE(Status().isEmpty());
}

// The static pool: rows 1 and 3 of the device's four are free, rows 2
// (10.77.1.20) and 4 (10.77.1.21) used (filled before the window opens). Every 10.77 address answers ping in
// the test's device network (its dummy interface holds them all); 192.168
// addresses do not.
const QString kStaticColumn = Trx(QStringLiteral("3.1.3.3.1."));
// Takes the index of the row to delete as its value, so one scalar serves the whole table: writing
// 4 deletes row 4.
const QString kStaticDelete = Trx(QStringLiteral("3.1.3.2.0"));

// Each test begins with two used rows that have gaps around them, so a row's place in the list (0
// and 1) never equals its index on the device (2 and 4). Code that mixes the two up is caught by
// that.
class Trx5720StaticPool : public Trx5720DhcpPage
{
protected:
    bool OpenStatic()
    {
        // The rows are written before the window opens so that the page's own reading finds them.
        // A test that needs more rows calls FillRow before OpenStatic for the same reason.
        FillRow(2, "10.77.1.20", "00A0C9000011");
        FillRow(4, "10.77.1.21", "00A0C9000012");
        if (!OpenDhcp())
            return false;
        Field<QRadioButton>(kDhcpPage, "staticPoolKind")->click();
        return Settle();
    }
    // findChild also finds hidden widgets, so this gives the dialog before it is first shown and
    // after it has closed. Whether it is open has to be asked with isVisible.
    QDialog *Dialog() const { return Page(kDhcpPage)->findChild<QDialog *>(QStringLiteral("staticEntryDialog")); }
    // IP, MAC, mask, gateway, DNS, WINS, domain.
    void SetEntry(const QStringList &values)
    {
        // This order is the index used by kStaticEntry and by EntryCase::field: 0 is the IP, 1 the
        // MAC, 2 the mask, 5 the WINS. Changing it here means changing it there, and the loop
        // below needs all seven values in the list.
        const char *const names[] = {"entryIp", "entryMac", "entryMask", "entryGateway",
                                     "entryDns", "entryWins", "entryDomain"};
        for (int i = 0; i < 7; ++i) {
            QWidget *field = Dialog()->findChild<QWidget *>(QLatin1String(names[i]));
            // The fields are of two kinds, so each is found as a plain QWidget first and the cast
            // decides how its value is set.
            if (auto *address = qobject_cast<CNotifyIPAddressCtrl *>(field))
                address->SetAddress(values[i]);
            else
                qobject_cast<QLineEdit *>(field)->setText(values[i]);
        }
    }
    QStringList Shown() const
    {
        QStringList shown;
        const CNotifyListCtrl *list = List("staticList");
        for (int row = 0; row < list->RowCount(); ++row)
            shown << list->ItemText(row, 1) + u'/' + list->ItemText(row, 2);
        return shown;
    }
    void SaveEntry()
    {
        boxes.texts.clear();
        // Texts and sets are cleared right before the click, so what a test reads afterwards
        // belongs to this save alone. In a void helper a failed ASSERT leaves only the helper, and
        // the calling test goes on.
        ASSERT_TRUE(sim->ClearSets(Device()));
        Dialog()->findChild<QPushButton *>(QStringLiteral("entryApply"))->click();
        if (WaitDialog()) {
            ASSERT_TRUE(WaitFor([this] { return WaitDialog() == nullptr && frame->isEnabled() && !AnyBusy(); },
                                20000));
        }
        ASSERT_TRUE(Settle());
    }
    // The row suffixes the static table's sets named.
    QSet<QString> WrittenRows()
    {
        // The set folds the several columns written for one row into a single entry: an OID ending
        // in 4.1 gives "1", and so does one ending in 5.1. The prefix test keeps out the switch
        // and the device's apply, which are sent in the same save.
        QSet<QString> rows;
        for (const apsim::SetRecord &set : sim->Sets(Device())) {
            if (set.oid.startsWith(kStaticColumn))
                rows.insert(set.oid.section(u'.', -1));
        }
        return rows;
    }
    // Fills column 4 with the IP, 5 with the MAC as hex digits and 6 with the mask. The row number
    // is appended last, so column 4 of row 2 becomes 4.2.
    void FillRow(int row, const char *ip, const char *mac)
    {
        EXPECT_TRUE(sim->SetValue(Device(), kStaticColumn + QStringLiteral("4.%1").arg(row), u'a', QLatin1String(ip)));
        EXPECT_TRUE(sim->SetValue(Device(), kStaticColumn + QStringLiteral("5.%1").arg(row), u'x', QLatin1String(mac)));
        EXPECT_TRUE(sim->SetValue(Device(), kStaticColumn + QStringLiteral("6.%1").arg(row), u'a',
                                  QStringLiteral("255.255.0.0")));
    }
};

const QStringList kStaticEntry = {QStringLiteral("192.168.0.150"), QStringLiteral("00A0C9000040"),
                                  QStringLiteral("255.255.255.0"), QStringLiteral("0.0.0.0"),
                                  QStringLiteral("0.0.0.0"),       QStringLiteral("0.0.0.0"),
                                  QStringLiteral("desk")};

TEST_F(Trx5720StaticPool, TheEntryChecksRefuseAndSendNothing)
{
    ASSERT_TRUE(OpenStatic());
    EXPECT_EQ(Shown(), (QStringList{QStringLiteral("10.77.1.20/00A0C9000011"),
                                    QStringLiteral("10.77.1.21/00A0C9000012")}));
    // The dynamic pool's fields as they stand count, applied or not.
    Address("poolStart")->SetAddress(QStringLiteral("192.168.0.100"));
    Edit("poolRange")->setText(QStringLiteral("50"));
    struct EntryCase
    {
        const char *what;
        int field;
        QString value;
        QString refusal;
        // -1 means that no second field is changed; 0 could not serve, as it is the index of the
        // IP.
        int otherField = -1;   // a second field changed, checked later
        QString otherValue = QString();
    };
    const EntryCase cases[] = {
        {"a loopback IP, checked before the MAC", 0, QStringLiteral("127.0.0.1"),
         QStringLiteral("Please input valid IP address"), 1, QStringLiteral("000000000000")},
        {"a broken mask", 2, QStringLiteral("255.0.255.0"), QStringLiteral("Please input valid Submask.")},
        {"WINS of network 0", 5, QStringLiteral("0.1.2.3"), QStringLiteral("Please input valid WINS.")},
        {"a MAC of 11 digits", 1, QStringLiteral("00A0C900004"), QStringLiteral("Please input valid MAC.")},
        {"a MAC of zeros", 1, QStringLiteral("000000000000"), QStringLiteral("Please input valid MAC.")},
        {"an IP a row holds", 0, QStringLiteral("10.77.1.21"), QStringLiteral("Reject: The IP has already existed. ")},
        {"the device's own address", 0, Device(), QStringLiteral("Reject: The IP is the system IP.")},
        {"an address that answers ping", 0, QStringLiteral("10.77.1.60"),
         QStringLiteral("Reject: The IP already has been used.")},
        {"the dynamic pool's last address", 0, QStringLiteral("192.168.0.149"),
         QStringLiteral("Reject: The IP has already existed in IP Dynamic pool.")},
    };
    for (const EntryCase &each : cases) {
        SCOPED_TRACE(each.what);
        Click(kDhcpPage, "staticAdd");
        ASSERT_TRUE(Dialog()->isVisible());
        QStringList values = kStaticEntry;
        values[each.field] = each.value;
        if (each.otherField >= 0)
            values[each.otherField] = each.otherValue;
        SetEntry(values);
        SaveEntry();
        EXPECT_EQ(boxes.texts, QStringList{each.refusal});
        EXPECT_TRUE(Dialog()->isVisible()) << "a refusal leaves the dialog open";
        EXPECT_TRUE(SetRequests().isEmpty());
        // Closed by hand because the refusal left it open. Otherwise the visibility check of the
        // next case would pass even if the Add button did nothing.
        Dialog()->hide();
    }
}

TEST_F(Trx5720StaticPool, AddFillsTheFirstFreeRowOrTheRowHoldingTheMac)
{
    ASSERT_TRUE(OpenStatic());
    // Only typed, not applied. It puts the pool directly below the new address, so this also shows
    // that the pool's upper end is not counted one too far.
    Address("poolStart")->SetAddress(QStringLiteral("192.168.0.100"));
    Edit("poolRange")->setText(QStringLiteral("50"));
    // Just after the dynamic pool, answering no ping: row 1, the first free.
    Click(kDhcpPage, "staticAdd");
    SetEntry(kStaticEntry);
    SaveEntry();
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
    EXPECT_FALSE(Dialog()->isVisible());
    EXPECT_EQ(WrittenRows(), QSet<QString>{QStringLiteral("1")});
    // first() and last() need a list that is not empty. The switch goes out before the row and the
    // device's apply after it, so an entry saved here also turns the server on.
    ASSERT_FALSE(SetRequests().isEmpty());
    EXPECT_EQ(SetRequests().first(), QStringList{kServerState + QStringLiteral("=1")});
    EXPECT_EQ(SetRequests().last(), QStringList{kDhcpDeviceApply + QStringLiteral("=1")});
    EXPECT_EQ(Shown().size(), 3);
    EXPECT_TRUE(Shown().contains(QStringLiteral("192.168.0.150/00A0C9000040")));

    // A MAC row 4 holds (in other letters): row 4 takes the new address.
    Click(kDhcpPage, "staticAdd");
    // Row 3 is still free at this point, so writing row 4 shows that a matching MAC wins over the
    // first free row. The lower-case letters show that the comparison ignores case.
    QStringList values = kStaticEntry;
    values[0] = QStringLiteral("192.168.0.160");
    values[1] = QStringLiteral("00a0c9000012");
    SetEntry(values);
    SaveEntry();
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
    EXPECT_EQ(WrittenRows(), QSet<QString>{QStringLiteral("4")});
    // Column 4 of row 4, the IP. The old address of that row must be gone from the list, as the
    // row was overwritten and not copied.
    EXPECT_EQ(DeviceValue(Device(), kStaticColumn + QStringLiteral("4.4")), QStringLiteral("192.168.0.160"));
    EXPECT_FALSE(Shown().contains(QStringLiteral("10.77.1.21/00A0C9000012")));
}

TEST_F(Trx5720StaticPool, EditingOnlyTheMacIsRefusedAndTheOpeningValuesComeBack)
{
    ASSERT_TRUE(OpenStatic());
    // The first listed entry is the device's row 2. Its IP stays as it was and only the MAC
    // changes, which is the one difference this refusal is about.
    List("staticList")->SelectItem(0);
    Click(kDhcpPage, "staticEdit");
    ASSERT_TRUE(Dialog()->isVisible());
    ASSERT_TRUE(sim->ClearSets(Device()));
    auto *mac = Dialog()->findChild<QLineEdit *>(QStringLiteral("entryMac"));
    EXPECT_EQ(mac->text(), QStringLiteral("00A0C9000011"));
    mac->setText(QStringLiteral("00A0C9000099"));
    SaveEntry();
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Reject: DHCPS static IP already exists in static DHCP server!")});
    // The dialog puts back the MAC it opened with, so the typed value is lost and a second save
    // would start from the row's real values.
    EXPECT_EQ(mac->text(), QStringLiteral("00A0C9000011"));
    EXPECT_TRUE(SetRequests().isEmpty());
    EXPECT_TRUE(frame->isEnabled());
    Grab(Dialog(), QStringLiteral("trx5720_dhcp_static_entry.png"));
}

// Row 3 is free: the second listed row is the device's row 4, and its
// index goes to the delete object, not its place in the list. The pane
// says "Delete..." once the wait is open, while the device has the request;
// once it has taken the delete, "Refresh..." as the lists are read again,
// and then the delete's own reply.
TEST_F(Trx5720StaticPool, DelSendsTheRowsOwnIndexAfterItsConfirmation)
{
    ASSERT_TRUE(OpenStatic());
    ASSERT_TRUE(sim->ClearSets(Device()));
    QStringList texts;
    // Collects the status texts as they change, because several of them are replaced before the
    // wait ends and Status() would show only the last. The signal also comes with an empty text
    // when the bar is cleared, and those are left out.
    QObject::connect(frame->statusBar(), &QStatusBar::messageChanged, frame, [&texts](const QString &text) {
        if (!text.isEmpty())
            texts << text;
    });
    List("staticList")->SelectItem(1);
    // The answer has to be set before the click, as the confirmation is asked while the click is
    // being handled.
    boxes.answer = QMessageBox::No;
    Click(kDhcpPage, "staticDel");
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Are you sure that you want to delete the selected entry ?")});
    EXPECT_TRUE(SetRequests().isEmpty()) << "No deletes nothing";
    EXPECT_FALSE(texts.contains(QStringLiteral("Delete...")));

    boxes.answer = QMessageBox::Yes;
    Click(kDhcpPage, "staticDel");
    // Read straight after the click, before the test waits for anything, so the text and the
    // dialog must already be there while the request is on its way.
    EXPECT_EQ(Status(), QStringLiteral("Delete..."));
    EXPECT_NE(WaitDialog(), nullptr);
    ASSERT_TRUE(WaitFor([this] { return WaitDialog() == nullptr && frame->isEnabled() && !AnyBusy(); }, 20000));
    const int deleting = int(texts.indexOf(QStringLiteral("Delete...")));
    // Zero is excluded along with -1, the result for a text that was not found: the comparison
    // below starts one entry earlier and needs a text in front of this one.
    ASSERT_GT(deleting, 0) << texts.join(u'|').toStdString();
    EXPECT_EQ(texts.mid(deleting - 1, 4),
              (QStringList{QStringLiteral("Apply Settings, Please wait..."), QStringLiteral("Delete..."),
                           QStringLiteral("Refresh..."), QStringLiteral("(NvSNMP++) Ok!")}))
        << texts.join(u'|').toStdString();
    EXPECT_EQ(SetRequests(), (QList<QStringList>{{kStaticDelete + QStringLiteral("=4")},
                                                 {kDhcpDeviceApply + QStringLiteral("=1")}}));
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("10.77.1.20/00A0C9000011")});
    Grab(Page(kDhcpPage), QStringLiteral("trx5720_dhcp_static.png"));
}

// The list as the window opens: its columns fit the page (no scroll bar
// sideways, the header to the list's edge), its eight headings and the
// rows' values show whole, a row of the usual longer values among them.
TEST_F(Trx5720StaticPool, TheListsColumnsFitThePageAsTheWindowOpens)
{
    FillRow(1, "192.168.1.254", "00A0C9000030");
    // Columns 6, 7 and 8 of row 1. The first replaces the shorter mask that FillRow wrote, so the
    // widths are tested with a full 255.255.255.0.
    const std::pair<int, QString> kLonger[] = {{6, QStringLiteral("255.255.255.0")},
                                               {7, QStringLiteral("192.168.0.1")},
                                               {8, QStringLiteral("192.168.0.1")}};
    for (const auto &[column, address] : kLonger)
        ASSERT_TRUE(sim->SetValue(Device(), kStaticColumn + QStringLiteral("%1.1").arg(column), u'a', address));
    ASSERT_TRUE(sim->SetValue(Device(), kStaticColumn + QStringLiteral("10.1"), u's', QStringLiteral("office.example")));
    ASSERT_TRUE(OpenStatic());
    CNotifyListCtrl *list = List("staticList");
    // The widths are final only after the layouts have settled; measuring earlier could compare
    // columns with a page size that still changes. Three rows are expected: row 1 from above and
    // rows 2 and 4 from OpenStatic.
    ASSERT_TRUE(awtest::SettleLayouts(list));
    ASSERT_EQ(list->RowCount(), 3);
    ExpectColumnsFit(list);
    Grab(frame, QStringLiteral("trx5720_dhcp_static_fit.png"));
}

// Rows 1 and 3 are filled here and 2 and 4 by OpenStatic, which uses up all four. The Add button
// then has to stay silent: no dialog, no message and no request, unlike the Admin page's full
// range list, which does show a message.
TEST_F(Trx5720StaticPool, AddOnAFullTableOpensNothingAndSendsNothing)
{
    FillRow(1, "10.77.1.30", "00A0C9000030");
    FillRow(3, "10.77.1.31", "00A0C9000031");
    ASSERT_TRUE(OpenStatic());
    ASSERT_EQ(Shown().size(), 4);
    ASSERT_TRUE(sim->ClearSets(Device()));
    Click(kDhcpPage, "staticAdd");
    EXPECT_FALSE(Dialog()->isVisible());
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_TRUE(SetRequests().isEmpty());
}

// The Admin page. The simulated device has the management VLAN (the range
// layout), WLAN administration and ping control; older firmware is the same
// device with those objects left out.
const QString kAdminPage = QStringLiteral("Admin");
constexpr int kAdminMaintenanceFolder = 3;
// The tests see two values written here: 2 when only addresses are limited and 1 when only the VID
// is.
const QString kAdminLimit = Trx(QStringLiteral("4.10.1.1.0"));
const QString kAdminVid = Trx(QStringLiteral("4.10.1.2.0"));
// Completed with column and row: 2.1 is the first address of row 1, 3.1 its last address, and
// writing 1 to 4.4 deletes row 4.
const QString kAdminRangeColumn = Trx(QStringLiteral("4.10.1.3.1."));
// Completed with 1 or 2, for the first and the second address of the layout without ranges.
const QString kAdminSingle = Trx(QStringLiteral("4.10.2.1.2."));
const QString kAdminVlanStatus = Trx(QStringLiteral("3.5.1.1.0"));
const QString kAdminUserName = Trx(QStringLiteral("4.1.1.1.2.1"));
const QString kAdminPassword = Trx(QStringLiteral("4.1.1.1.3.1"));
// The standard sysName and sysLocation objects with their instance .0. They lie outside the
// device's own subtree, so they are written out in full and not built with Trx().
const QString kAdminSysName = QStringLiteral("1.3.6.1.2.1.1.5.0");
const QString kAdminSysLocation = QStringLiteral("1.3.6.1.2.1.1.6.0");
// The device's password as the simulator starts it; never printed.
const QString kAdminDevicePassword = QStringLiteral("admin");

// net-snmp's snmpd on loopback in the test's namespace, as a standard
// agent: its system group writable with the community "private".
class AdminSnmpdPeer
{
public:
    // Shared by the configuration written in Start and by the arguments of the tools. Being above
    // 1023, it can be bound without root rights.
    static constexpr int kPort = 17161;
    ~AdminSnmpdPeer()
    {
        // snmpd is asked to end first and killed only when it has not done so within three
        // seconds. The last wait collects the process, so the QProcess is not destroyed while its
        // child still runs.
        if (m_snmpd.state() != QProcess::NotRunning) {
            m_snmpd.terminate();
            if (!m_snmpd.waitForFinished(3000))
                m_snmpd.kill();
            m_snmpd.waitForFinished(1000);
        }
    }
    bool Start()
    {
        const QString conf = m_dir.FilePath(QStringLiteral("snmpd.conf"));
        QFile file(conf);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
            return false;
        // Two communities, one for reading and one for writing, both limited to loopback. Get uses
        // the first and SetText the second, so a set sent with "public" would not be accepted.
        file.write(QStringLiteral("agentAddress udp:127.0.0.1:%1\nrocommunity public 127.0.0.1\n"
                                  "rwcommunity private 127.0.0.1\n")
                       .arg(kPort)
                       .toUtf8());
        // Closing flushes the text to disk; snmpd is started next and has to find the whole file.
        file.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MIBS"), QString());
        // Keeps the state snmpd saves between runs inside the temporary directory, so a run
        // neither changes the system's copy nor inherits values from an earlier one.
        env.insert(QStringLiteral("SNMP_PERSISTENT_DIR"), m_dir.Path());
        m_snmpd.setProcessEnvironment(env);
        m_snmpd.setProcessChannelMode(QProcess::MergedChannels);
        // -f keeps snmpd in the foreground, so m_snmpd stays the process that is really serving
        // and can be ended by the destructor. -C with -c makes it read only the file written above
        // and not the system's configuration, and -r lets it go on without files that only root
        // may open.
        m_snmpd.start(QStringLiteral("snmpd"), {QStringLiteral("-f"), QStringLiteral("-C"), QStringLiteral("-c"), conf,
                                                QStringLiteral("-Lo"), QStringLiteral("-r"), QStringLiteral("-M"),
                                                QStringLiteral("/dev/null")});
        // This tells only that the process exists. The port may not be open yet, hence the polling
        // below.
        if (!m_snmpd.waitForStarted(5000))
            return false;
        // Up once it answers; each try waits for the agent's reply.
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (!Get(QStringLiteral("1.3.6.1.2.1.1.1.0")).isEmpty())
                return true;
            QThread::msleep(100);
        }
        return false;
    }
    // Empty for every failure: a timeout, a crash or an error exit. An object whose value is empty
    // looks the same, so a caller can rely only on a text that is not empty. -Oqv makes the tool
    // print the value without its OID and type.
    QString Get(const QString &oid) const
    {
        QProcess tool;
        tool.start(QStringLiteral("snmpget"), QStringList{QStringLiteral("-Oqv")} + Arguments(QStringLiteral("public"), {oid}));
        if (!tool.waitForFinished(10000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
            return QString();
        return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
    }
    // snmpset of one text; true when the agent took it.
    bool SetText(const QString &oid, const QString &text) const
    {
        QProcess tool;
        tool.start(QStringLiteral("snmpset"), Arguments(QStringLiteral("private"), {oid, QStringLiteral("s"), text}));
        return tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    }

private:
    // Puts the common options and the agent's address before the OID, type and value, the order in
    // which the net-snmp tools expect them. With a timeout of one second and no retries a silent
    // agent costs a poll about a second.
    static QStringList Arguments(const QString &community, const QStringList &rest)
    {
        return QStringList{QStringLiteral("-v2c"), QStringLiteral("-c"), community, QStringLiteral("-t"),
                           QStringLiteral("1"), QStringLiteral("-r"), QStringLiteral("0"), QStringLiteral("-M"),
                           QStringLiteral("/dev/null"), QStringLiteral("127.0.0.1:%1").arg(kPort)}
               + rest;
    }

    // Declared before the process, so it is destroyed after it: snmpd has ended before the
    // directory with its configuration and state goes away.
    awtest::TempHome m_dir;
    QProcess m_snmpd;
};

// Covers both layouts of the page. Which one a test gets is settled by the objects the device has
// when the window opens, so rows and omissions are prepared before OpenAdmin.
class Trx5720AdminPage : public Trx5720Pages
{
protected:
    bool OpenAdmin() { return Open() && Choose(kAdminMaintenanceFolder, kAdminPage) && Settle(); }
    // Firmware without the management VLAN, WLAN administration and ping
    // control.
    bool OpenOlderAdmin()
    {
        // The objects are taken away first, since the page chooses its layout from what the device
        // answers while it opens.
        return sim->Omit(Device(), {kAdminVid, Trx(QStringLiteral("4.11")), Trx(QStringLiteral("4.12"))})
               && OpenAdmin();
    }
    // The plain QWidget default is enough for visibility checks; a test that reads or sets a value
    // names the control's type.
    template <class T = QWidget> T *AdminField(const char *name) const { return Field<T>(kAdminPage, name); }
    CNotifyIPAddressCtrl *AdminAddress(const char *name) const { return AdminField<CNotifyIPAddressCtrl>(name); }
    QLineEdit *AdminEdit(const char *name) const { return AdminField<QLineEdit>(name); }
    void Tick(const char *box, bool on)
    {
        // Clicks only when the state differs, so calling it twice does no harm. A real click also
        // sends the signals the page reacts to.
        if (AdminField<QCheckBox>(box)->isChecked() != on)
            AdminField<QCheckBox>(box)->click();
    }
    // Clicks a button of the page and waits for the window to take input.
    void AdminClick(const char *button)
    {
        // Each click starts with empty texts and an empty set log, so AdminSets and AdminSent
        // describe only the latest click.
        boxes.texts.clear();
        ASSERT_TRUE(sim->ClearSets(Device()));
        Click(kAdminPage, button);
        ASSERT_TRUE(WaitFor([this] { return WaitDialog() == nullptr && frame->isEnabled() && !AnyBusy(); }, 20000));
    }
    // "OID=VALUE" of every set, the password's value hidden.
    QStringList AdminSets()
    {
        // All sets in one flat list, without the borders between requests. The password is
        // replaced here, before a comparison can fail and print the list.
        QStringList sets;
        for (const apsim::SetRecord &set : sim->Sets(Device()))
            sets << set.oid + u'=' + (set.oid == kAdminPassword ? QStringLiteral("*") : set.value);
        return sets;
    }
    bool AdminSent(const QString &oidAndValue) { return AdminSets().contains(oidAndValue); }
    QStringList Ranges() const
    {
        const auto *list = AdminField<CNotifyListCtrl>("rangeList");
        QStringList rows;
        for (int row = 0; row < list->RowCount(); ++row)
            rows << list->ItemText(row, 1) + u'-' + list->ItemText(row, 2);
        return rows;
    }
    void FillRange(int row, const QString &from, const QString &to)
    {
        EXPECT_TRUE(sim->SetValue(Device(), kAdminRangeColumn + QStringLiteral("2.%1").arg(row), u'a', from));
        EXPECT_TRUE(sim->SetValue(Device(), kAdminRangeColumn + QStringLiteral("3.%1").arg(row), u'a', to));
    }
};

TEST_F(Trx5720AdminPage, TheLayoutFollowsWhatTheDeviceAnswers)
{
    ASSERT_TRUE(OpenAdmin());
    EXPECT_TRUE(AdminField("rangeList")->isVisible());
    EXPECT_TRUE(AdminField("rangeAdd")->isVisible());
    EXPECT_TRUE(AdminField("limitVid")->isVisible());
    EXPECT_TRUE(AdminField("adminWithWlan")->isVisible());
    EXPECT_TRUE(AdminField("pingControl")->isVisible());
    // The expected name comes from the simulator's own description of its first device, so the
    // test does not repeat the text.
    EXPECT_EQ(AdminEdit("systemName")->text(), sim->Devices().value(0).Value(QStringLiteral("name")));
    EXPECT_TRUE(AdminEdit("oldPassword")->text().isEmpty()) << "the device's password is never shown";
    EXPECT_TRUE(AdminEdit("newPassword")->text().isEmpty());
    EXPECT_TRUE(AdminEdit("confirmPassword")->text().isEmpty());
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
    Grab(Page(kAdminPage), QStringLiteral("trx5720_admin_ranges.png"));
}

TEST_F(Trx5720AdminPage, OlderFirmwareGetsTheTwoAddresses)
{
    ASSERT_TRUE(OpenOlderAdmin());
    EXPECT_FALSE(AdminField("rangeList")->isVisible());
    EXPECT_FALSE(AdminField("limitVid")->isVisible());
    EXPECT_FALSE(AdminField("adminWithWlan")->isVisible());
    EXPECT_FALSE(AdminField("pingControl")->isVisible());
    EXPECT_TRUE(AdminAddress("adminIp2")->isVisible());
    Grab(Page(kAdminPage), QStringLiteral("trx5720_admin_addresses.png"));

    Tick("limitAdministratorIp", true);
    struct TwoAddressCase
    {
        const char *ip1;
        const char *ip2;
        QString refusal;
    };
    // The cases rely on the limit being ticked above. In the third only the first address is bad
    // and in the fourth only the second, so both fields are shown to be checked, and a blank
    // second field is not an error in itself.
    const TwoAddressCase cases[] = {
        {"", "", QStringLiteral("You at least must input one IP address!")},
        {"10.77.3.4", "10.77.3.4", QStringLiteral("Limit Administrator IP 1 is the same as Limit Administrator IP 2.")},
        {"127.0.0.1", "", QStringLiteral("Invalid IP address!")},
        {"10.77.3.4", "10.77.3.255", QStringLiteral("Invalid IP address!")},
    };
    for (const TwoAddressCase &each : cases) {
        SCOPED_TRACE(each.ip1 + std::string("/") + each.ip2);
        AdminAddress("adminIp1")->SetAddress(QLatin1String(each.ip1));
        AdminAddress("adminIp2")->SetAddress(QLatin1String(each.ip2));
        AdminClick("adminApply");
        EXPECT_EQ(boxes.texts, QStringList{each.refusal});
        EXPECT_TRUE(AdminSets().isEmpty());
    }
    // Only the second address: the first goes as 0.0.0.0; the status says
    // the addresses alone are limited.
    AdminAddress("adminIp1")->ClearAddress();
    AdminAddress("adminIp2")->SetAddress(QStringLiteral("10.77.3.5"));
    AdminClick("adminApply");
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
    EXPECT_TRUE(AdminSent(kAdminSingle + QStringLiteral("1=0.0.0.0")));
    EXPECT_TRUE(AdminSent(kAdminSingle + QStringLiteral("2=10.77.3.5")));
    EXPECT_TRUE(AdminSent(kAdminLimit + QStringLiteral("=2")));
    // Searches the joined text for the bare OID, so a write to it is found whatever its value.
    EXPECT_FALSE(AdminSets().join(u' ').contains(kAdminVid)) << "never sent to firmware without it";
}

TEST_F(Trx5720AdminPage, RangesAreCheckedAddedAndDeletedByTheirOwnIndex)
{
    // Rows 2 and 4 are used and 1 and 3 free, so list places and device rows differ and an add has
    // a gap to fill in front.
    FillRange(2, QStringLiteral("10.77.4.1"), QStringLiteral("10.77.4.9"));
    FillRange(4, QStringLiteral("10.77.5.1"), QStringLiteral("10.77.5.9"));
    ASSERT_TRUE(OpenAdmin());
    ASSERT_EQ(Ranges(), (QStringList{QStringLiteral("10.77.4.1-10.77.4.9"), QStringLiteral("10.77.5.1-10.77.5.9")}));
    Tick("limitAdministratorIp", true);
    // The first pair runs backwards. The second runs upwards, but its third octet differs, so a
    // range also has to stay within the first three octets.
    const std::pair<const char *, const char *> refused[] = {{"192.168.0.10", "192.168.0.5"},
                                                             {"192.168.0.10", "192.168.1.5"}};
    for (const auto &[from, to] : refused) {
        AdminAddress("adminIp1")->SetAddress(QLatin1String(from));
        AdminAddress("adminIp2")->SetAddress(QLatin1String(to));
        AdminClick("rangeAdd");
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("The IP range is not right,please check...")}) << from << to;
        EXPECT_TRUE(AdminSets().isEmpty());
    }
    // One address is a range: it goes into row 1, the first free.
    AdminAddress("adminIp1")->SetAddress(QStringLiteral("192.168.0.5"));
    AdminAddress("adminIp2")->SetAddress(QStringLiteral("192.168.0.5"));
    AdminClick("rangeAdd");
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
    EXPECT_TRUE(AdminSent(kAdminRangeColumn + QStringLiteral("2.1=192.168.0.5")));
    EXPECT_TRUE(AdminSent(kAdminRangeColumn + QStringLiteral("3.1=192.168.0.5")));
    ASSERT_EQ(Ranges().size(), 3);

    // The third listed range is the device's row 4: its index goes out.
    AdminField<CNotifyListCtrl>("rangeList")->SelectItem(2);
    AdminClick("rangeDel");
    EXPECT_TRUE(AdminSent(kAdminRangeColumn + QStringLiteral("4.4=1")));
    // The new range is listed first because it sits in row 1: the list follows the device's row
    // order, not the order of adding. That is also why the old row 4 was third and had to be
    // selected as item 2.
    EXPECT_EQ(Ranges(), (QStringList{QStringLiteral("192.168.0.5-192.168.0.5"), QStringLiteral("10.77.4.1-10.77.4.9")}));
}

TEST_F(Trx5720AdminPage, AFifthRangeIsRefusedAndSendsNothing)
{
    for (int row = 1; row <= 4; ++row)
        FillRange(row, QStringLiteral("10.77.6.%1").arg(row), QStringLiteral("10.77.6.%1").arg(row + 10));
    ASSERT_TRUE(OpenAdmin());
    ASSERT_EQ(Ranges().size(), 4);
    Tick("limitAdministratorIp", true);
    AdminAddress("adminIp1")->SetAddress(QStringLiteral("10.77.7.1"));
    AdminAddress("adminIp2")->SetAddress(QStringLiteral("10.77.7.2"));
    AdminClick("rangeAdd");
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Maximum number of IP Range List is 4!")});
    EXPECT_TRUE(AdminSets().isEmpty());
}

// The VID limit needs the VLAN status: the VLAN page's when it has read it,
// the device's otherwise (that page has not loaded in this window).
TEST_F(Trx5720AdminPage, TheVidLimitFollowsTheVlanStatus)
{
    ASSERT_TRUE(OpenAdmin());
    Tick("limitVid", true);
    // A VID that is accepted further down, so this refusal can come only from the VLAN status. The
    // refusal also clears the tick, which is why the loop below ticks the box again.
    AdminEdit("vid")->setText(QStringLiteral("4094"));
    AdminClick("adminApply");
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Please enable Multi-SSID and VLAN first.")});
    EXPECT_FALSE(AdminField<QCheckBox>("limitVid")->isChecked());
    EXPECT_TRUE(AdminSets().isEmpty());

    ASSERT_TRUE(sim->SetValue(Device(), kAdminVlanStatus, u'i', QStringLiteral("1")));
    // The status was changed on the device after the page had opened, so the page is read again
    // before the next attempts.
    Page(kAdminPage)->Refresh();
    ASSERT_TRUE(Settle());
    // 0 and 4095 lie just outside the accepted VIDs and 4094 is the highest inside. The accepted
    // one has to stay last, because the checks after the loop look at the sets of the last click
    // only.
    const std::pair<const char *, QStringList> vids[] = {
        {"4095", {QStringLiteral("Please input valid VID!")}},
        {"0", {QStringLiteral("Please input valid VID!")}},
        {"4094", {}},
    };
    for (const auto &[vid, refusal] : vids) {
        Tick("limitVid", true);
        AdminEdit("vid")->setText(QLatin1String(vid));
        AdminClick("adminApply");
        EXPECT_EQ(boxes.texts, refusal) << vid;
    }
    EXPECT_TRUE(AdminSent(kAdminVid + QStringLiteral("=4094")));
    EXPECT_TRUE(AdminSent(kAdminLimit + QStringLiteral("=1"))) << "the VID limit alone";
    EXPECT_TRUE(AdminField<QCheckBox>("limitVid")->isChecked()) << "read back after the write";
}

// Password cases; its value never reaches a text: the sets are compared
// with the password hidden and the device's value only by equality.
TEST_F(Trx5720AdminPage, ThePasswordGoesOnlyWhenANewOneIsTypedAndTheOldMatches)
{
    ASSERT_TRUE(OpenAdmin());
    struct PasswordCase
    {
        const char *what;
        QString oldText, newText, confirmText;
        QString refusal;
        bool sent;
    };
    // The case that changes the password has to stay last: after it the device no longer holds
    // kAdminDevicePassword, and an earlier case typing that as the old password would be refused.
    const PasswordCase cases[] = {
        {"untouched", {}, {}, {}, {}, false},
        {"old typed, new empty", kAdminDevicePassword, {}, {}, {}, false},
        {"wrong old", QStringLiteral("wrong"), QStringLiteral("fresh1"), QStringLiteral("fresh1"),
         QStringLiteral("Old password is wrong!Please input again"), false},
        {"confirmation differs", kAdminDevicePassword, QStringLiteral("fresh1"), QStringLiteral("fresh2"),
         QStringLiteral("The Password is not match!Please enter again!"), false},
        {"changed", kAdminDevicePassword, QStringLiteral("fresh1"), QStringLiteral("fresh1"), {}, true},
    };
    for (const PasswordCase &each : cases) {
        SCOPED_TRACE(each.what);
        AdminEdit("oldPassword")->setText(each.oldText);
        AdminEdit("newPassword")->setText(each.newText);
        AdminEdit("confirmPassword")->setText(each.confirmText);
        AdminClick("adminApply");
        EXPECT_EQ(boxes.texts, each.refusal.isEmpty() ? QStringList() : QStringList{each.refusal});
        EXPECT_EQ(AdminSets().contains(kAdminPassword + QStringLiteral("=*")), each.sent);
        if (each.refusal.isEmpty()) {
            // An Apply that is accepted writes the user name even when no new password was typed,
            // so the absence of the password cannot be explained by an Apply that sent nothing.
            EXPECT_TRUE(AdminSent(kAdminUserName + QStringLiteral("=admin")));
        }
    }
    EXPECT_TRUE(DeviceValue(Device(), kAdminPassword) == QStringLiteral("fresh1"));
    EXPECT_TRUE(AdminEdit("newPassword")->text().isEmpty()) << "the fields are emptied after the write";
}

TEST_F(Trx5720AdminPage, TheSystemNameGoesToInstanceZeroAndMayNotBeBlank)
{
    ASSERT_TRUE(OpenAdmin());
    AdminEdit("systemName")->clear();
    AdminClick("adminApply");
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("The System Name field can not be blank.")});
    EXPECT_TRUE(AdminSets().isEmpty());
    AdminEdit("systemName")->setText(QStringLiteral("lobby-ap"));
    AdminEdit("systemLocation")->setText(QStringLiteral("Room 12"));
    AdminClick("adminApply");
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
    // The page's writes, then the device's apply.
    QStringList sets = AdminSets();
    // takeLast() must not be called on an empty list, so the test stops here if nothing was sent.
    // Once the device's apply is taken off the end, the name and the location are the last two
    // entries.
    ASSERT_FALSE(sets.isEmpty());
    EXPECT_EQ(sets.takeLast(), kDhcpDeviceApply + QStringLiteral("=1"));
    EXPECT_EQ(sets.mid(sets.size() - 2),
              (QStringList{kAdminSysName + QStringLiteral("=lobby-ap"), kAdminSysLocation + QStringLiteral("=Room 12")}))
        << "written last";
    EXPECT_EQ(DeviceValue(Device(), kAdminSysName), QStringLiteral("lobby-ap"));

    // A standard agent takes the name at the OIDs the page sent; the bare
    // objects without their instance it refuses.
    AdminSnmpdPeer snmpd;
    ASSERT_TRUE(snmpd.Start());
    for (const QString &sent : sets.mid(sets.size() - 2)) {
        const QString oid = sent.section(u'=', 0, 0);
        // Takes everything after the first equals sign, so a value that contains one itself would
        // stay whole.
        const QString value = sent.section(u'=', 1);
        EXPECT_TRUE(snmpd.SetText(oid, value)) << oid.toStdString();
        QString stored = snmpd.Get(oid);
        // snmpget prints a text in quotes, which have to go before it is compared with the value
        // that was sent.
        if (stored.startsWith(u'"') && stored.endsWith(u'"'))
            stored = stored.mid(1, stored.size() - 2);
        EXPECT_EQ(stored, value);
        // chopped(2) removes the closing .0, so 1.3.6.1.2.1.1.5.0 becomes 1.3.6.1.2.1.1.5. The
        // agent refusing that form shows that the success above depends on the instance the page
        // added.
        EXPECT_FALSE(snmpd.SetText(oid.chopped(2), value)) << oid.chopped(2).toStdString();
    }
}

// The console page is made with the window, never shown and never talks to
// the device.
TEST_F(Trx5720Pages, TheConsolePageIsMadeWithNothingSent)
{
    // Cleared before the window opens, so the log holds every read made while opening. Other pages
    // may read the device then, so the loop at the end looks only for OIDs under the 4.4 subtree.
    ASSERT_TRUE(sim->ClearGets(Device()));
    ASSERT_TRUE(Open());
    CSettingsPage *console = Page(QStringLiteral("Console"));
    ASSERT_NE(console, nullptr);
    EXPECT_FALSE(console->isVisible());
    EXPECT_TRUE(console->findChild<QRadioButton *>(QStringLiteral("consoleNone"))->isChecked());
    auto *timeout = console->findChild<CNotifyComboBox *>(QStringLiteral("consoleTimeout"));
    EXPECT_FALSE(timeout->isEnabled());
    QStringList items;
    for (int item = 0; item < timeout->count(); ++item)
        items << timeout->itemText(item);
    EXPECT_EQ(items, (QStringList{QStringLiteral("Never"), QStringLiteral("1 Min"), QStringLiteral("3 Mins"),
                                  QStringLiteral("5 Mins"), QStringLiteral("10 Mins"), QStringLiteral("15 Mins")}));
    EXPECT_TRUE(sim->Sets(Device()).isEmpty());
    for (const apsim::ObjectReadRecord &read : sim->Gets(Device()))
        EXPECT_FALSE(read.oid.startsWith(Trx(QStringLiteral("4.4.")))) << read.oid.toStdString();
}

} // namespace
} // namespace trxtest
