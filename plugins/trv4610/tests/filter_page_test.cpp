// The TRV-4610's Filter page made on its own, over a simulated device in a
// device network: the three access lists (what is shown, the checks of Apply
// and the rows the device was sent, from the simulator's set record) and the
// one-radio WLAN partition.

#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/notify_list_ctrl.h"
#include "plugins/shell/access_list_page.h"
#include "plugins/shell/wlan_partition_page.h"
#include "plugins/trv4610/pages/filter_page.h"
#include "plugins/trv4610/tests/page_test_support.h"
#include "tests/apsim/simulator_process.h"
#include "tests/support/test_support.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

// These tests drive the Filter page as a user would and check three things: the list shown, the
// message boxes raised and the SNMP-style object writes that reached the simulated device. A
// typical test shows a filter and waits for its read, picks an access mode, types an address and
// clicks a button, then compares the recorded writes in order. The helpers find widgets through
// the name prefix of the chosen list, so one set of them serves the MAC and IP lists alike. The
// wait after each read or write matters, because the page works while the event loop runs.
constexpr char kDevice[] = "10.77.1.1";

QString Trv(const QString &rest)
{
    return QStringLiteral("1.3.6.1.4.1.38517.10.37.25.") + rest;
}

// The State constants are whole object identifiers. The Row constants end in a dot and need the
// device's row number added, so kEthernetRow + "3" names row 3.
const QString kEthernetState = Trv(QStringLiteral("2.1.2.3.2.1.1.1.2.1"));
const QString kEthernetRow = Trv(QStringLiteral("2.1.2.3.2.1.2.1.3."));
const QString kWirelessMacState = Trv(QStringLiteral("2.1.3.3.2.3.2.1.2.1"));
const QString kWirelessMacRow = Trv(QStringLiteral("2.1.3.3.2.3.3.1.3.1."));
const QString kIpState = Trv(QStringLiteral("2.1.3.3.2.3.4.1.2.1"));
const QString kIpRow = Trv(QStringLiteral("2.1.3.3.2.3.5.1.3."));
// Needs two more numbers, the setting and then the radio: "2.1" is the internal connection of
// radio 1 and "3.1" its Ethernet to WLAN access.
const QString kPartition = Trv(QStringLiteral("2.1.3.3.2.3.1.1."));

class Trv4610FilterTest : public trvtest::PageOnDeviceTest<CFilterPage>
{
protected:
    Trv4610FilterTest() : PageOnDeviceTest(kDevice, {760, 640}) {}

    // Runs the event loop until the page is no longer busy. The result is false if the page is
    // still busy when the limit runs out, so callers that depend on the read assert it.
    bool Settle() { return awtest::PumpUntil([this] { return !page->IsBusy(); }, 10000); }

    // Shows a filter (as its radio button does) and waits for its read.
    bool Show(CFilterPage::Kind kind)
    {
        page->SelectKind(kind);
        return Settle();
    }

    CAccessListPage *List(CFilterPage::Kind kind) const { return page->AccessList(kind); }
    QString Names(CFilterPage::Kind kind) const { return List(kind)->Model().names; }
    // Joins the list's own name prefix and the suffix to find a child widget. findChild gives null
    // when no child has both that name and type T, and most callers use the result unchecked.
    template <class T> T *Named(CFilterPage::Kind kind, const char *suffix) const
    {
        return List(kind)->findChild<T *>(Names(kind) + QLatin1String(suffix));
    }

    // The visible list as "ID address" lines.
    QStringList Shown(CFilterPage::Kind kind) const
    {
        QStringList rows;
        const auto *list = Named<CNotifyListCtrl>(kind, "List");
        // Addresses are put in upper case here, so the expected rows do not depend on the letter
        // case the page displays.
        for (int row = 0; row < list->RowCount(); ++row)
            rows << list->ItemText(row, 0) + QLatin1Char(' ') + list->ItemText(row, 1).toUpper();
        return rows;
    }

    // The index is zero-based while the device's state value is one higher: index 0 is written as
    // 1, index 1 as 2 and index 2 as 3.
    void ChooseAccess(CFilterPage::Kind kind, int index)
    {
        auto *combo = List(kind)->FieldAs<CNotifyComboBox>("accessControl");
        combo->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so it is
        // emitted by hand to let the page react as it would to a click.
        emit combo->activated(index);
    }

    void Type(CFilterPage::Kind kind, const QString &text)
    {
        QWidget *edit = Named<QWidget>(kind, "Address");
        // The IP list has its own address control and the MAC lists a plain line edit. The
        // control's type decides, so callers pass text for either.
        if (auto *ip = qobject_cast<CNotifyIPAddressCtrl *>(edit))
            ip->SetAddress(text);
        else
            qobject_cast<QLineEdit *>(edit)->setText(text);
    }

    void Click(CFilterPage::Kind kind, const char *suffix)
    {
        // Earlier writes and boxes are dropped first, so what a test reads afterwards comes from
        // this one click.
        sim->ClearSets(QLatin1String(kDevice));
        boxes.clear();
        // click() does nothing on a disabled button, so a button wrongly disabled shows up as
        // missing writes or boxes.
        Named<QPushButton>(kind, suffix)->click();
        Settle();
    }

    // Gives the recorded writes as "oid=VALUE" in the simulator's order, so comparing the whole
    // list checks order and also that nothing extra was sent.
    QStringList SetLines()
    {
        QStringList lines;
        for (const apsim::SetRecord &set : sim->Sets(QLatin1String(kDevice)))
            lines << QStringLiteral("%1=%2").arg(set.oid, set.value.toUpper());
        return lines;
    }
    // Reads the simulator's stored value directly, not through the page, which proves that a write
    // took effect or that a refused one left the old value.
    QString DeviceValue(const QString &oid)
    {
        QChar type;
        QString value;
        EXPECT_TRUE(sim->GetValue(QLatin1String(kDevice), oid, &type, &value));
        return value.toUpper();
    }
    void Grab(const QString &name)
    {
        const QString folder = QStringLiteral(AW_TEST_OUTPUT_DIR);
        QDir().mkpath(folder);
        EXPECT_TRUE(host.grab().save(QDir(folder).filePath(name)));
    }

};

TEST_F(Trv4610FilterTest, ShowsTheUsedRowsNumberedFromOne)
{
    // No filter is chosen before this refresh, so it also checks that the page starts on the
    // Ethernet list.
    ASSERT_TRUE(page->Refresh());
    ASSERT_TRUE(Settle());
    // The numbers are list positions, not device rows: the third address, ending in CC, sits in
    // device row 4 because row 3 is free.
    EXPECT_EQ(Shown(CFilterPage::EthernetMac),
              QStringList({"1 0011223344AA", "2 0011223344BB", "3 0011223344CC"}));
    EXPECT_TRUE(Named<QPushButton>(CFilterPage::EthernetMac, "Apply")->isEnabled());
    EXPECT_EQ(host.statusBar()->currentMessage(), QStringLiteral("Get OK."));
    Grab(QStringLiteral("trv4610_filter_ethernet.png"));

    ASSERT_TRUE(Show(CFilterPage::WirelessIp));
    EXPECT_EQ(Shown(CFilterPage::WirelessIp), QStringList({"1 192.168.1.10", "2 192.168.1.20"}));
    EXPECT_FALSE(List(CFilterPage::EthernetMac)->isVisibleTo(page));
    Grab(QStringLiteral("trv4610_filter_ip.png"));
}

TEST_F(Trv4610FilterTest, AddGoesIntoTheFirstFreeRowAfterTheState)
{
    ASSERT_TRUE(Show(CFilterPage::EthernetMac));
    ChooseAccess(CFilterPage::EthernetMac, 0);
    Type(CFilterPage::EthernetMac, QStringLiteral("0011223344dd"));
    Click(CFilterPage::EthernetMac, "Apply");
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(';').toStdString();
    // The state goes out first, then the address into row 3, the gap between used rows 2 and 4.
    EXPECT_EQ(SetLines(), QStringList({kEthernetState + "=1", kEthernetRow + "3=0011223344DD"}));
    EXPECT_EQ(DeviceValue(kEthernetRow + "3"), QStringLiteral("0011223344DD"));
    // The list follows device row order, so the new address appears third and the one ending in CC
    // moves from 3 to 4.
    EXPECT_EQ(Shown(CFilterPage::EthernetMac),
              QStringList({"1 0011223344AA", "2 0011223344BB", "3 0011223344DD", "4 0011223344CC"}));
}

// Each refused address: its text, and nothing sent (the state neither).
TEST_F(Trv4610FilterTest, RefusedAddressesWriteNothing)
{
    struct Case
    {
        CFilterPage::Kind kind;
        const char *text;
        const char *message;
    };
    // The third case is typed in lower case although the list shows it in upper case, so the
    // duplicate check must ignore case. The all-zero address is refused too, since zeros are what
    // Delete writes to free a row.
    const Case cases[] = {
        {CFilterPage::EthernetMac, "0011223344A", "The length is 12 in MAC Address."},
        {CFilterPage::EthernetMac, "000000000000", "Please input a valid MAC Address."},
        {CFilterPage::EthernetMac, "0011223344bb", "Reject: The MAC already exists "},
        {CFilterPage::WirelessIp, "192.168.1.20", "Reject: The IP already exists "},
        {CFilterPage::WirelessIp, "192.168.1.255", "Please input valid IP Address."},
        {CFilterPage::WirelessIp, "127.0.0.5", "Please input valid IP Address."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(Show(c.kind));
        // Index 1 would be sent as state 2. The device holds 3, so a state written before the
        // address check would show in the final comparisons.
        ChooseAccess(c.kind, 1);
        Type(c.kind, QLatin1String(c.text));
        Click(c.kind, "Apply");
        EXPECT_EQ(boxes, QStringList({QLatin1String(c.message)}));
        EXPECT_EQ(SetLines(), QStringList());
    }
    EXPECT_EQ(DeviceValue(kEthernetState), QStringLiteral("3"));
    EXPECT_EQ(DeviceValue(kIpState), QStringLiteral("3"));
}

TEST_F(Trv4610FilterTest, AFullListIsRefused)
{
    // The device's sixteen rows, the free ones filled.
    for (int row : {3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})
        ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), kEthernetRow + QString::number(row), QLatin1Char('x'),
                                  QStringLiteral("0011223340%1").arg(row, 2, 10, QLatin1Char('0'))));
    // The rows must be filled before this read, as the page learns of them only from the device.
    // Three used rows and thirteen filled ones make the sixteen expected next.
    ASSERT_TRUE(Show(CFilterPage::EthernetMac));
    ASSERT_EQ(Shown(CFilterPage::EthernetMac).size(), 16);
    ChooseAccess(CFilterPage::EthernetMac, 0);
    Type(CFilterPage::EthernetMac, QStringLiteral("0011223344EE"));
    Click(CFilterPage::EthernetMac, "Apply");
    EXPECT_EQ(boxes, QStringList({QStringLiteral("The MAC Address list is full.")}));
    EXPECT_EQ(SetLines(), QStringList());
}

TEST_F(Trv4610FilterTest, DisableWritesTheStateOnly)
{
    ASSERT_TRUE(Show(CFilterPage::EthernetMac));
    ChooseAccess(CFilterPage::EthernetMac, 0);
    EXPECT_TRUE(Named<QWidget>(CFilterPage::EthernetMac, "Address")->isEnabled());
    ChooseAccess(CFilterPage::EthernetMac, 2);
    EXPECT_FALSE(Named<QWidget>(CFilterPage::EthernetMac, "Address")->isEnabled());
    // Setting text from code works on a disabled edit too, so a valid address is present and the
    // test shows that Apply ignores it in this mode.
    Type(CFilterPage::EthernetMac, QStringLiteral("0011223344EE"));
    Click(CFilterPage::EthernetMac, "Apply");
    EXPECT_EQ(SetLines(), QStringList({kEthernetState + "=3"}));
    EXPECT_EQ(host.statusBar()->currentMessage(), QStringLiteral("Set OK."));

    // A blank IP address writes the state only too.
    ASSERT_TRUE(Show(CFilterPage::WirelessIp));
    // No address is typed after the read, so Apply has only the state to send: index 1, written as
    // 2.
    ChooseAccess(CFilterPage::WirelessIp, 1);
    Click(CFilterPage::WirelessIp, "Apply");
    EXPECT_EQ(SetLines(), QStringList({kIpState + "=2"}));
}

TEST_F(Trv4610FilterTest, DeleteFreesTheRowAndRenumbers)
{
    ASSERT_TRUE(Show(CFilterPage::EthernetMac));
    // SelectItem counts from zero, so this picks the second line, the address ending in BB in
    // device row 2.
    Named<CNotifyListCtrl>(CFilterPage::EthernetMac, "List")->SelectItem(1);
    Click(CFilterPage::EthernetMac, "Delete");
    // A row is freed by overwriting it with zeros. The rows after it stay where they are on the
    // device, and only the shown numbers close up.
    EXPECT_EQ(SetLines(), QStringList({kEthernetRow + "2=000000000000"}));
    EXPECT_EQ(Shown(CFilterPage::EthernetMac), QStringList({"1 0011223344AA", "2 0011223344CC"}));

    ASSERT_TRUE(Show(CFilterPage::WirelessIp));
    Named<CNotifyListCtrl>(CFilterPage::WirelessIp, "List")->SelectItem(0);
    Click(CFilterPage::WirelessIp, "Delete");
    EXPECT_EQ(SetLines(), QStringList({kIpRow + "1=0.0.0.0"}));
    EXPECT_EQ(Shown(CFilterPage::WirelessIp), QStringList({"1 192.168.1.20"}));
}

TEST_F(Trv4610FilterTest, WirelessListsAddIntoTheirRows)
{
    ASSERT_TRUE(Show(CFilterPage::WirelessMac));
    auto *band = List(CFilterPage::WirelessMac)->FieldAs<CNotifyComboBox>("band");
    ASSERT_TRUE(band);
    EXPECT_EQ(band->count(), 1);
    EXPECT_FALSE(band->isEnabled());
    // This list starts empty, so the address added below must land in row 1.
    EXPECT_EQ(Shown(CFilterPage::WirelessMac), QStringList());
    ChooseAccess(CFilterPage::WirelessMac, 1);
    Type(CFilterPage::WirelessMac, QStringLiteral("00a0c9123456"));
    Click(CFilterPage::WirelessMac, "Apply");
    EXPECT_EQ(SetLines(), QStringList({kWirelessMacState + "=2", kWirelessMacRow + "1=00A0C9123456"}));
    EXPECT_EQ(Shown(CFilterPage::WirelessMac), QStringList({"1 00A0C9123456"}));
    // The same address in another letter case is refused.
    Type(CFilterPage::WirelessMac, QStringLiteral("00A0C9123456"));
    Click(CFilterPage::WirelessMac, "Apply");
    EXPECT_EQ(boxes, QStringList({QStringLiteral("Reject: The MAC already exists ")}));
    EXPECT_EQ(SetLines(), QStringList());

    ASSERT_TRUE(Show(CFilterPage::WirelessIp));
    ChooseAccess(CFilterPage::WirelessIp, 0);
    Type(CFilterPage::WirelessIp, QStringLiteral("10.1.2.3"));
    Click(CFilterPage::WirelessIp, "Apply");
    // The used IP rows are 1 and 3, so the address takes row 2 and is shown between the two old
    // ones.
    EXPECT_EQ(SetLines(), QStringList({kIpState + "=1", kIpRow + "2=10.1.2.3"}));
    EXPECT_EQ(Shown(CFilterPage::WirelessIp), QStringList({"1 192.168.1.10", "2 10.1.2.3", "3 192.168.1.20"}));
}

// A device that stops answering: the handlers report it in the status line
// and write nothing further.
TEST_F(Trv4610FilterTest, AnUnreachableDeviceIsReported)
{
    ASSERT_TRUE(Show(CFilterPage::WirelessIp));
    // From here sim holds no simulator. The Click helper calls through sim, so this test clears
    // the boxes and presses the button itself.
    sim.reset();
    ChooseAccess(CFilterPage::WirelessIp, 0);
    Type(CFilterPage::WirelessIp, QStringLiteral("10.1.2.3"));
    boxes.clear();
    Named<QPushButton>(CFilterPage::WirelessIp, "Apply")->click();
    Settle();
    EXPECT_FALSE(host.statusBar()->currentMessage().isEmpty());
    EXPECT_NE(host.statusBar()->currentMessage(), QStringLiteral("Set OK."));
}

// One radio: the band list holds its one band and is disabled, the
// connection between radios is never offered, and Apply writes the first
// radio's internal connection and Ethernet to WLAN access only.
TEST_F(Trv4610FilterTest, PartitionOfTheOneRadio)
{
    // Gives the internal connection a known start of 0, so its box must come up clear and ticking
    // it later is a real change.
    ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), kPartition + "2.1", QLatin1Char('i'), QStringLiteral("0")));
    ASSERT_TRUE(Show(CFilterPage::Partition));
    CWlanPartitionPage *partition = page->PartitionPage();
    ASSERT_TRUE(partition->isVisibleTo(page));
    auto *band = partition->FieldAs<CNotifyComboBox>("partitionBand");
    EXPECT_EQ(band->count(), 1);
    EXPECT_FALSE(band->isEnabled());
    auto *internal = partition->FieldAs<QCheckBox>("internalStation1");
    auto *ethernet = partition->FieldAs<QCheckBox>("ethernetToWlan1");
    EXPECT_FALSE(internal->isChecked());
    EXPECT_TRUE(ethernet->isChecked());
    EXPECT_FALSE(partition->FieldAs<QWidget>("betweenRadiosPlace")->isVisibleTo(partition));
    Grab(QStringLiteral("trv4610_filter_partition.png"));

    // Switching Ethernet to WLAN access off warns (OK only) and keeps the box off.
    boxes.clear();
    // click() toggles the box and emits clicked as a user's press does, and the warning is
    // expected from that one press.
    ethernet->click();
    EXPECT_EQ(boxes, QStringList({QStringLiteral(
                         "AP will block all multicast/broadcast packets from Ethernet to Wireless,except DHCP's.")}));
    EXPECT_FALSE(ethernet->isChecked());
    internal->setChecked(true);
    // The button belongs to the partition page and not to an access list, so the Click helper
    // cannot find it and its steps are repeated here.
    sim->ClearSets(QLatin1String(kDevice));
    partition->FieldAs<QPushButton>("partitionApply")->click();
    Settle();
    // A ticked box is written as 1 and a clear one as 0, with the internal connection first. The
    // exact match also rules out writes for a second radio.
    EXPECT_EQ(SetLines(), QStringList({kPartition + "2.1=1", kPartition + "3.1=0"}));
    EXPECT_EQ(host.statusBar()->currentMessage(), QStringLiteral("Setting OK!"));
    // The objects of a second radio were never read nor written: left out on
    // the device, the page reads as before.
    ASSERT_TRUE(sim->Omit(QLatin1String(kDevice), {kPartition + "4.1", kPartition + "2.2", kPartition + "3.2",
                                                   kPartition + "4.2"}));
    // Showing the filter again reads the device afresh, so the boxes checked next should match the
    // 1 and 0 that Apply stored.
    ASSERT_TRUE(Show(CFilterPage::Partition));
    EXPECT_TRUE(internal->isChecked());
    EXPECT_FALSE(ethernet->isChecked());
}

} // namespace
