// The VLAN page of the TRX-5720 window against a simulated device (four
// fixed VLAN rows: VID 1 "default", VID 10 "office", two free): the lists,
// the port list with its PVIDs, Add into the first free row without the
// device's apply, the editor's checks by cases, the PVIDs with automatic
// assignment off and on, failed reads and a refused write, and the switch
// as other pages read it. Pictures: build/test-output/trx5720_page_vlan_*.png.

#include "common/controls/notify_list_ctrl.h"
#include "plugins/trx5720/tests/pages/page_fixture.h"
#include "tests/support/layout_settle.h"
#include "tests/support/list_headers.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace trxtest {
namespace {

// Drives the VLAN tabs through their widgets and compares the simulator's set record with the
// exact requests expected. The free functions spell out object ids, while the fixture opens the
// page, reads lists as text and waits for a write to end. A write test opens the page, shows a
// tab, clears the set record, clicks a button and then checks the record, the message boxes and
// the tab in front. The record is cleared after the tab change and not before it, because showing
// the port tab writes to the device itself.
const QString kVlan = QStringLiteral("VLAN");
constexpr int kVlanAdvancedFolder = 2;
const QString kVlanSwitch = Trx(QStringLiteral("3.5.1.1.0"));
const QString kVlanAutoAssign = Trx(QStringLiteral("3.5.2.1.0"));
const QString kVlanPortTrigger = Trx(QStringLiteral("3.5.3.1.0"));
const QString kVlanDeviceApply = Trx(QStringLiteral("4.2.3.0"));
// The values are the tab indexes handed to setCurrentIndex, so their order must follow the page's
// tabs. The picture loop also counts from the first name to the last.
enum VlanTestTab { VlanListTab, VlanPortTab, VlanEditTab, VlanPvidTab };

// The column stands before the row, as in an SNMP table instance: VlanColumn(2, 3) ends in
// 3.5.1.3.1.2.3, the VID of the third row. Rows count from 1.
QString VlanColumn(int column, int row)
{
    return Trx(QStringLiteral("3.5.1.3.1.%1.%2").arg(column).arg(row));
}

// The PVIDs are columns of one row, not rows of their own: port 0 gives column 2 and port 17 gives
// column 19, both with instance 1.
QString VlanPvid(int port)
{
    return Trx(QStringLiteral("3.5.2.2.1.%1.1").arg(port + 2));
}

// The set of one VLAN row: VID, name, then the 18 memberships.
QStringList VlanRowSet(int row, const QString &vid, const QString &name, const QList<int> &members)
{
    QStringList sets{VlanColumn(2, row) + u'=' + vid, VlanColumn(3, row) + u'=' + name};
    // Ports 0 to 17 fill columns 4 to 21. QList::value gives 0 past the end of a short list, which
    // the device reads as "not a member".
    for (int port = 0; port < 18; ++port)
        sets << VlanColumn(port + 4, row) + u'=' + QString::number(members.value(port));
    return sets;
}

// The lookups below search the VLAN page of the open window, so OpenVlan comes first in each test.
class Trx5720Vlan : public Trx5720Pages
{
protected:
    bool OpenVlan(bool switchedOn = true)
    {
        // The switch is set on the device before the window opens, so that the page's first read
        // already finds it on. With false the device keeps its own value, which is off.
        if (switchedOn && !sim->SetValue(Device(), kVlanSwitch, u'i', QStringLiteral("1")))
            return false;
        return Open() && Choose(kVlanAdvancedFolder, kVlan) && Settle();
    }
    QTabWidget *Tabs() const { return Field<QTabWidget>(kVlan, "vlanTabs"); }
    bool ShowTab(int tab)
    {
        // A tab change starts the page's read, hence the settling before a caller looks at the
        // lists. QTabWidget reports no change when the index stays the same, so a test that wants
        // a fresh read moves to another tab first.
        Tabs()->setCurrentIndex(tab);
        return Settle();
    }
    // Serves names put together at run time, such as vlanMember12_1, where Field takes a fixed
    // literal.
    template <class T = QWidget> T *Named(const QString &name) const
    {
        return Page(kVlan)->findChild<T *>(name);
    }
    QLineEdit *Edit(const char *name) const { return Field<QLineEdit>(kVlan, name); }
    // Choice 0 is Untag, 1 is Tag and 2 is not a member. click() runs the handlers a user's click
    // would run, and does nothing on a disabled button.
    void Member(int port, int choice) { Named<QRadioButton>(QStringLiteral("vlanMember%1_%2").arg(port).arg(choice))->click(); }
    // Empty cells stay visible as neighbouring bars, so a comparison covers the blank columns too:
    // six cells with the last three empty end in three bars.
    QStringList Rows(const char *list) const
    {
        const auto *view = Field<CNotifyListCtrl>(kVlan, list);
        QStringList rows;
        for (int row = 0; row < view->RowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < view->ColumnCount(); ++column)
                cells << view->ItemText(row, column);
            rows << cells.join(u'|');
        }
        return rows;
    }
    // Clicks a button and waits until the window takes input again.
    bool RunAndWait(const char *button)
    {
        // Texts left from an earlier click would otherwise count as this one's.
        boxes.texts.clear();
        Click(kVlan, button);
        // The three conditions must hold at the same moment, since a write can be followed by a
        // read back that keeps the window busy after the dialog has closed. True means that the
        // window is free again, not that the device took the write.
        return WaitFor([this] { return WaitDialog() == nullptr && frame->isEnabled() && !AnyBusy(); }, 20000);
    }
    void TypeVlan(const QString &vid, const QString &name)
    {
        Edit("vlanVid")->setText(vid);
        Edit("vlanName")->setText(name);
    }
};

TEST_F(Trx5720Vlan, TheListsShowTheUsedRowsAndThePortsWithTheirPvidsAndPicturesOfTheTabs)
{
    // A port row the device dropped comes back when the port list is built.
    ASSERT_TRUE(sim->Omit(Device(), {Trx(QStringLiteral("3.5.3.2.1.1.18")), Trx(QStringLiteral("3.5.3.2.1.2.18")),
                                     Trx(QStringLiteral("3.5.3.2.1.3.18")), Trx(QStringLiteral("3.5.3.2.1.4.18"))}));
    ASSERT_TRUE(OpenVlan());
    EXPECT_TRUE(Field<QCheckBox>(kVlan, "vlanStatus")->isChecked());
    EXPECT_EQ(Text(kVlan, "vlanMode"), QStringLiteral("Static"));
    EXPECT_EQ(Rows("vlanList"), (QStringList{QStringLiteral("1|default|Mgmt, LAN, Primary|||"),
                                             QStringLiteral("10|office|S-1|LAN, W-2||")}));
    ASSERT_TRUE(sim->ClearSets(Device()));
    ASSERT_TRUE(ShowTab(VlanPortTab));
    // Showing the port tab sends this one trigger. It makes the device rebuild its port rows,
    // which is why the row for port 18, taken away above, is present again below.
    EXPECT_EQ(SetRequests(), QList<QStringList>{{kVlanPortTrigger + QStringLiteral("=1")}});
    const QStringList ports = Rows("vlanPortList");
    ASSERT_EQ(ports.size(), 18);
    // The cells are the port, the VLANs it is tagged in, those it is untagged in, and its PVID.
    // LAN is tagged in 10 and untagged in 1, in agreement with the VLAN list above.
    EXPECT_EQ(ports[0], QStringLiteral("Mgmt||1|1"));
    EXPECT_EQ(ports[1], QStringLiteral("LAN|10|1|1"));
    EXPECT_EQ(ports[3], QStringLiteral("S-1||10|10")) << "the PVID by the port's place";
    EXPECT_EQ(ports[17], QStringLiteral("W-8|||1"));
    EXPECT_TRUE(Tabs()->isEnabled());
    frame->resize(900, 640);
    for (int tab = VlanListTab; tab <= VlanPvidTab; ++tab) {
        ASSERT_TRUE(ShowTab(tab));
        Grab(frame, QStringLiteral("trx5720_page_vlan_%1.png").arg(tab));
    }
}

// The two lists as the window opens and a little narrower: their columns
// fit the tab (no scroll bar sideways, the header to the list's edge) and
// the ports' names show whole.
TEST_F(Trx5720Vlan, TheListsColumnsFitTheTabAndShowThePortsWhole)
{
    ASSERT_TRUE(OpenVlan());
    // Both widths are counted from the size at opening, so the second pass does not depend on what
    // the first one left.
    const QSize opened = frame->size();
    for (const int narrower : {0, 40}) {
        frame->resize(opened.width() - narrower, opened.height());
        for (const auto &[tab, name] : {std::pair{VlanListTab, "vlanList"}, std::pair{VlanPortTab, "vlanPortList"}}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(narrower) + " px narrower");
            ASSERT_TRUE(ShowTab(tab));
            auto *list = Field<CNotifyListCtrl>(kVlan, name);
            ASSERT_TRUE(awtest::SettleLayouts(list));
            // An empty list would fit at any width and prove nothing.
            ASSERT_GT(list->RowCount(), 0);
            ExpectColumnsFit(list);
            Grab(frame, QStringLiteral("trx5720_page_vlan_fit_%1_%2.png").arg(QLatin1String(name)).arg(narrower));
        }
    }
}

TEST_F(Trx5720Vlan, AddWritesTheFirstFreeRowWithoutTheDeviceApplyAndTheEditorsApplySendsIt)
{
    ASSERT_TRUE(OpenVlan());
    ASSERT_TRUE(ShowTab(VlanEditTab));
    for (int port = 0; port < 18; ++port)
        EXPECT_TRUE(Named<QRadioButton>(QStringLiteral("vlanMember%1_0").arg(port))->isChecked()) << "Untag: " << port;
    // An SSID port is never tagged.
    for (int port = 2; port < 10; ++port)
        EXPECT_FALSE(Named<QRadioButton>(QStringLiteral("vlanMember%1_1").arg(port))->isEnabled()) << port;
    // Ports 2 to 9 are the SSID ports, so the button that would tag them together is off as well,
    // while LAN, port 1, may be tagged.
    EXPECT_FALSE(Field<QPushButton>(kVlan, "vlanSsidTagAll")->isEnabled());
    EXPECT_TRUE(Named<QRadioButton>(QStringLiteral("vlanMember1_1"))->isEnabled());
    TypeVlan(QStringLiteral("20"), QStringLiteral("lab"));
    // The buttons for whole groups go before the single choices. Pressed afterwards, the SSID one
    // would undo the Untag chosen for port 3.
    Click(kVlan, "vlanWdsTagAll");
    Click(kVlan, "vlanSsidNotMemberAll");
    Member(0, 2);
    Member(1, 1);
    Member(3, 0);
    ASSERT_TRUE(sim->ClearSets(Device()));
    ASSERT_TRUE(RunAndWait("vlanAdd"));
    // The device numbers memberships differently from the page's buttons: 0 is not a member, 1
    // tagged and 2 untagged. So Member(0, 2) is written as 0, Member(3, 0) as 2, and only Tag is 1
    // on both sides.
    QList<int> members{0, 1, 0, 2, 0, 0, 0, 0, 0, 0};
    for (int wds = 0; wds < 8; ++wds)
        members << 1;
    // Rows 1 and 2 are in use, so the VLAN goes into row 3, its 20 values in one request.
    // Comparing the whole record also proves that no device apply followed.
    EXPECT_EQ(SetRequests(), (QList<QStringList>{{kVlanSwitch + QStringLiteral("=1")},
                                                 VlanRowSet(3, QStringLiteral("20"), QStringLiteral("lab"), members)}));
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
    EXPECT_EQ(Tabs()->currentIndex(), int(VlanListTab));
    EXPECT_EQ(Rows("vlanList").value(2),
              QStringLiteral("20|lab|S-1|LAN, W-1, W-2, W-3, W-4, W-5, W-6, W-7, W-8||"));

    // The editor's Apply: the switch, then the device's apply.
    ASSERT_TRUE(ShowTab(VlanEditTab));
    EXPECT_TRUE(Edit("vlanVid")->text().isEmpty()) << "a new VLAN each time the tab opens";
    ASSERT_TRUE(sim->ClearSets(Device()));
    // The editor is blank at this point and the apply still goes through: it sends the switch and
    // the device's apply without checking or writing a row.
    ASSERT_TRUE(RunAndWait("vlanEditApply"));
    EXPECT_EQ(SetRequests(), (QList<QStringList>{{kVlanSwitch + QStringLiteral("=1")},
                                                 {kVlanDeviceApply + QStringLiteral("=1")}}));
}

TEST_F(Trx5720Vlan, ANewVlanThatFailsItsChecksSendsNothing)
{
    ASSERT_TRUE(OpenVlan());
    ASSERT_TRUE(ShowTab(VlanEditTab));
    const QString range = QStringLiteral("The VID value range is 1 - 4094");
    const QString same = QStringLiteral("There is an existent entry with the same VID, please change the VID.");
    struct Case
    {
        const char *vid, *name;
        bool full;   // the device's free rows taken first
        QString message;
        const char *field;
    };
    // The VID is compared as a number, so "010" clashes with VLAN 10 just as "10" does. The name's
    // limit counts bytes: é takes two in UTF-8, so 17 of them make 34 and are already too long.
    // The full table comes last because the rows it fills stay filled.
    const Case cases[] = {
        {"0", "lab", false, range, "vlanVid"},
        {"4095", "lab", false, range, "vlanVid"},
        {"", "lab", false, range, "vlanVid"},
        {"10", "lab", false, same, "vlanVid"},
        {"010", "lab", false, same, "vlanVid"},
        {"20", "", false, QStringLiteral("The VLAN name field can not be blank"), "vlanName"},
        {"20", "éééééééééééééééééééééééééééééééé", false,
         QStringLiteral("The VLAN name can not be longer than 32 bytes."), "vlanName"},
        {"20", "lab", true, QStringLiteral("The VLAN list is full: no VLAN can be added until one is removed on the device."),
         "vlanVid"},
    };
    for (const Case &c : cases) {
        if (c.full) {
            // Rows 3 and 4 are the two free ones. They get the VIDs 300 and 400, which cannot
            // clash with the 20 being added.
            for (int row = 3; row <= 4; ++row) {
                ASSERT_TRUE(sim->SetValue(Device(), VlanColumn(2, row), u'i', QString::number(row * 100)));
                ASSERT_TRUE(sim->SetValue(Device(), VlanColumn(3, row), u's', QStringLiteral("taken")));
            }
            // The page learns of the two rows from a new read, and leaving the editor and coming
            // back starts one.
            ASSERT_TRUE(ShowTab(VlanListTab));
            ASSERT_TRUE(ShowTab(VlanEditTab));
        }
        ASSERT_TRUE(sim->ClearSets(Device()));
        boxes.texts.clear();
        TypeVlan(QLatin1String(c.vid), QString::fromUtf8(c.name));
        // A plain click is enough here, as a failed check answers at once and no write has to be
        // waited for.
        Click(kVlan, "vlanAdd");
        EXPECT_EQ(boxes.texts, QStringList{c.message}) << c.vid << ' ' << c.name;
        EXPECT_EQ(QApplication::focusWidget(), Edit(c.field)) << c.vid << ' ' << c.name;
        EXPECT_EQ(WaitDialog(), nullptr);
        EXPECT_TRUE(SetRequests().isEmpty()) << c.vid << ' ' << c.name;
    }
}

TEST_F(Trx5720Vlan, PvidApplyWritesThePvidsOnlyWhileAutomaticAssignmentIsOff)
{
    ASSERT_TRUE(OpenVlan());
    ASSERT_TRUE(ShowTab(VlanPvidTab));
    EXPECT_EQ(Edit("vlanPvid3")->text(), QStringLiteral("10"));
    EXPECT_TRUE(Named<QRadioButton>(QStringLiteral("vlanAutoDisable"))->isChecked());
    Edit("vlanPvid1")->setText(QStringLiteral("20"));
    ASSERT_TRUE(sim->ClearSets(Device()));
    ASSERT_TRUE(RunAndWait("vlanPvidApply"));
    QStringList pvids;
    // The 18 PVIDs go out together, changed or not: port 1 carries the 20 just typed, port 3 its
    // loaded 10 and the others 1.
    for (int port = 0; port < 18; ++port)
        pvids << VlanPvid(port) + (port == 1 ? QStringLiteral("=20") : port == 3 ? QStringLiteral("=10") : QStringLiteral("=1"));
    EXPECT_EQ(SetRequests(), (QList<QStringList>{{kVlanSwitch + QStringLiteral("=1")},
                                                 {kVlanAutoAssign + QStringLiteral("=0")},
                                                 pvids,
                                                 {kVlanDeviceApply + QStringLiteral("=1")}}));
    EXPECT_EQ(Tabs()->currentIndex(), int(VlanListTab));

    // A PVID the device cannot hold is refused while the PVIDs are sent.
    ASSERT_TRUE(ShowTab(VlanPvidTab));
    EXPECT_EQ(Edit("vlanPvid1")->text(), QStringLiteral("20"));
    // 0 and 4095 lie just outside the range on either side, and the empty text is no number. Field
    // 12 is W-3, because the W ports begin at 10.
    for (const char *pvid : {"0", "4095", ""}) {
        Edit("vlanPvid12")->setText(QLatin1String(pvid));
        ASSERT_TRUE(sim->ClearSets(Device()));
        boxes.texts.clear();
        Click(kVlan, "vlanPvidApply");
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("The PVID of W-3 must be between 1 and 4094.")}) << pvid;
        // The wait dialog before has left the window inactive: its own focus.
        EXPECT_EQ(frame->focusWidget(), Edit("vlanPvid12")) << pvid;
        EXPECT_TRUE(SetRequests().isEmpty()) << pvid;
    }
    // vlanPvid12 is still empty from the loop, yet the apply below succeeds: with automatic
    // assignment on, the PVIDs are neither checked nor sent.
    Named<QRadioButton>(QStringLiteral("vlanAutoEnable"))->click();
    EXPECT_FALSE(Edit("vlanPvid1")->isEnabled());
    ASSERT_TRUE(sim->ClearSets(Device()));
    ASSERT_TRUE(RunAndWait("vlanPvidApply"));
    EXPECT_EQ(SetRequests(), (QList<QStringList>{{kVlanSwitch + QStringLiteral("=1")},
                                                 {kVlanAutoAssign + QStringLiteral("=1")},
                                                 {kVlanDeviceApply + QStringLiteral("=1")}}));
}

TEST_F(Trx5720Vlan, FailedReadsLeaveTheTabsUsableAndARefusedRowEndsTheWait)
{
    ASSERT_TRUE(OpenVlan());
    // Leaving out the whole VLAN branch makes the first read, that of the switch, fail. Further
    // down just the table is left out, so the switch is read and the failure comes one step later.
    ASSERT_TRUE(sim->Omit(Device(), {Trx(QStringLiteral("3.5"))}));
    ASSERT_TRUE(ShowTab(VlanPvidTab));
    EXPECT_TRUE(Tabs()->isEnabled()) << "a failed read of the switch";
    EXPECT_NE(Status(), QStringLiteral("OK"));
    ASSERT_TRUE(sim->Omit(Device(), {QStringLiteral("clear")}));
    ASSERT_TRUE(sim->Omit(Device(), {Trx(QStringLiteral("3.5.1.3"))}));
    ASSERT_TRUE(ShowTab(VlanListTab));
    EXPECT_TRUE(Tabs()->isEnabled()) << "a failed read of the table";
    EXPECT_TRUE(Rows("vlanList").isEmpty());
    ASSERT_TRUE(sim->Omit(Device(), {QStringLiteral("clear")}));
    ASSERT_TRUE(ShowTab(VlanPvidTab));
    EXPECT_EQ(Status(), QStringLiteral("OK"));
    ASSERT_TRUE(ShowTab(VlanListTab));
    EXPECT_EQ(Rows("vlanList").size(), 2);

    // A row the device refuses: the wait ends with the failure, no device
    // apply, and the list is the device's again.
    ASSERT_TRUE(sim->Refuse(Device(), {Trx(QStringLiteral("3.5.1.3"))}));
    ASSERT_TRUE(ShowTab(VlanEditTab));
    TypeVlan(QStringLiteral("20"), QStringLiteral("lab"));
    ASSERT_TRUE(sim->ClearSets(Device()));
    ASSERT_TRUE(RunAndWait("vlanAdd"));
    // The refused row does not enter the record. What remains is the switch, which was sent before
    // it and accepted.
    EXPECT_EQ(SetRequests(), QList<QStringList>{{kVlanSwitch + QStringLiteral("=1")}});
    EXPECT_EQ(Tabs()->currentIndex(), int(VlanListTab));
    EXPECT_EQ(Rows("vlanList").size(), 2);
    EXPECT_FALSE(Status().isEmpty());
    // A line starting with "Get" would be that of the list's read back, covering up the refusal.
    EXPECT_FALSE(Status().startsWith(QStringLiteral("Get"))) << Status().toStdString();
    EXPECT_TRUE(Tabs()->isEnabled());
    ASSERT_TRUE(sim->Refuse(Device(), {QStringLiteral("clear")}));
}

// The switch as the Admin page reads it: the VLAN page's, even before it
// is written (the device's says off).
TEST_F(Trx5720Vlan, OtherPagesReadTheSwitchThroughTheWindowsSources)
{
    ASSERT_TRUE(OpenVlan(false));
    EXPECT_FALSE(Joined<bool>("VlanStatus"));
    auto *status = Field<QCheckBox>(kVlan, "vlanStatus");
    EXPECT_FALSE(status->isChecked());
    EXPECT_FALSE(Edit("vlanVid")->isEnabled()) << "the editor waits for the switch";
    // This changes the check box and nothing on the device, so the value joined next can come only
    // from the page.
    status->click();
    EXPECT_TRUE(Joined<bool>("VlanStatus"));
    EXPECT_TRUE(Edit("vlanVid")->isEnabled());
    ASSERT_TRUE(Choose(3, QStringLiteral("Admin")));
    ASSERT_TRUE(Settle());
    auto *limit = Field<QCheckBox>(QStringLiteral("Admin"), "limitVid");
    // click() toggles, so a box that is already on is left alone.
    if (!limit->isChecked())
        limit->click();
    Field<QLineEdit>(QStringLiteral("Admin"), "vid")->setText(QStringLiteral("4094"));
    boxes.texts.clear();
    Click(QStringLiteral("Admin"), "adminApply");
    ASSERT_TRUE(WaitFor([this] { return WaitDialog() == nullptr && frame->isEnabled() && !AnyBusy(); }, 20000));
    // One particular text must be missing. Other messages of the Admin page are not this test's
    // concern, so the list need not be empty.
    EXPECT_FALSE(boxes.texts.contains(QStringLiteral("Please enable Multi-SSID and VLAN first.")))
        << boxes.texts.join(u'\n').toStdString();
}

} // namespace
} // namespace trxtest
