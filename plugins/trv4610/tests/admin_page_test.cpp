// The TRV-4610's Admin page made on its own, over a simulated device in a
// device network: the layout the VLAN probe chooses, the checks of Apply
// and what the device was sent (the simulator's set record).

#include "common/controls/modal_seam.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/notify_list_ctrl.h"
#include "plugins/trv4610/pages/admin_page.h"
#include "plugins/trv4610/tests/page_test_support.h"
#include "tests/apsim/simulator_process.h"
#include "tests/support/layout_settle.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr char kDevice[] = "10.77.1.1";
constexpr char kDevicePassword[] = "admin1234";

QString Trv(const QString &rest)
{
    return QStringLiteral("1.3.6.1.4.1.38517.10.37.25.") + rest;
}

const QString kPassword = Trv(QStringLiteral("4.1.1.1.4.1"));
const QString kTelnet = Trv(QStringLiteral("4.4.1.0"));
const QString kSsh = Trv(QStringLiteral("4.4.2.0"));
const QString kPing = Trv(QStringLiteral("4.11.1.0"));
const QString kVlan = Trv(QStringLiteral("4.12"));
const QString kAddress1 = Trv(QStringLiteral("4.10.2.1.2.1"));
const QString kAddress2 = Trv(QStringLiteral("4.10.2.1.2.2"));
// Ends in a dot because the row number, 1 to 4, is appended: kRangeFrom + "2" is the start of the
// second row's range.
const QString kRangeFrom = Trv(QStringLiteral("4.10.3.1.2."));
const QString kRangeTo = Trv(QStringLiteral("4.10.3.1.3."));

// A test here prepares the simulated device, lets the page read it with Refresh, works the
// controls as a user would, and then compares three things: the messages in boxes, the simulator's
// record of sets, and the values the device holds. The page, sim, host and boxes used by the
// helpers come from the base class.
class AdminTest : public trvtest::PageOnDeviceTest<CAdminPage>
{
protected:
    AdminTest() : PageOnDeviceTest(kDevice, {620, 760}) {}

    // Returns false at once when the page does not start a refresh. Otherwise it runs the event
    // loop until the page is no longer busy, so a true result means the read has ended and the
    // controls can be examined.
    bool Refresh()
    {
        if (!page->Refresh())
            return false;
        return awtest::PumpUntil([this] { return !page->IsBusy(); }, 10000);
    }
    // Clears the set record and the messages before the click, so that what a test finds
    // afterwards belongs to this Apply alone and not to an earlier case.
    void ApplyClicked()
    {
        sim->ClearSets(QLatin1String(kDevice));
        boxes.clear();
        page->findChild<QPushButton *>(QStringLiteral("adminApply"))->click();
        awtest::PumpUntil([this] { return !page->IsBusy(); }, 10000);
    }
    // Gives the recorded sets as "oid=value" in the order they were recorded; the empty default
    // prefix matches them all. The prefix is compared as text, not by OID parts, so "4.1" would
    // also take in "4.10" and "4.12": pass a full object or a prefix that cannot run on into
    // another number.
    QStringList SetLines(const QString &prefix = QString())
    {
        QStringList lines;
        for (const apsim::SetRecord &set : sim->Sets(QLatin1String(kDevice)))
            if (set.oid.startsWith(prefix))
                lines << QStringLiteral("%1=%2").arg(set.oid, set.value);
        return lines;
    }
    // Asks the simulator directly and not the page, so it shows what was stored even when the page
    // displays something else. A failed read marks the test as failed but lets it run on with an
    // empty value.
    QString DeviceValue(const QString &oid)
    {
        QChar type;
        QString value;
        EXPECT_TRUE(sim->GetValue(QLatin1String(kDevice), oid, &type, &value));
        return value;
    }
    QLineEdit *Edit(const char *name) const { return page->findChild<QLineEdit *>(QLatin1String(name)); }
    CNotifyIPAddressCtrl *Address(const char *name) const
    {
        return page->findChild<CNotifyIPAddressCtrl *>(QLatin1String(name));
    }
    QCheckBox *Box(const char *name) const { return page->findChild<QCheckBox *>(QLatin1String(name)); }
    // Finds the caption through the form layout the field sits in. This needs the parent widget's
    // own layout to be that QFormLayout; a field put into a nested layout would not be found this
    // way. A row without a QLabel gives an empty text.
    QString LabelOf(QWidget *field) const
    {
        auto *form = qobject_cast<QFormLayout *>(field->parentWidget()->layout());
        auto *label = qobject_cast<QLabel *>(form->labelForField(field));
        return label ? label->text() : QString();
    }
    // Keeps a picture of the host window for a person to look at; the test checks that it was
    // saved, not what it shows. The folder is made first because saving an image does not create
    // it.
    void Grab(const QString &name)
    {
        const QString folder = QStringLiteral(AW_TEST_OUTPUT_DIR);
        QDir().mkpath(folder);
        EXPECT_TRUE(host.grab().save(QDir(folder).filePath(name)));
    }

    // The device's range rows, 1 to 4, as "from-to".
    void SetRanges(const QStringList &ranges)
    {
        // The first entry goes into device row 1. Rows beyond the end of the list keep what they
        // had, so a test that depends on all four must give all four.
        for (int row = 0; row < ranges.size(); ++row) {
            const QStringList ends = ranges[row].split(QLatin1Char('-'));
            const QString id = QString::number(row + 1);
            ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), kRangeFrom + id, QLatin1Char('a'), ends[0]));
            ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), kRangeTo + id, QLatin1Char('a'), ends[1]));
        }
    }
    QStringList DeviceRanges()
    {
        QStringList ranges;
        for (int row = 1; row <= 4; ++row)
            ranges << DeviceValue(kRangeFrom + QString::number(row)) + QLatin1Char('-')
                          + DeviceValue(kRangeTo + QString::number(row));
        return ranges;
    }
    // The listed ranges as "ID from-to".
    QStringList ListedRanges() const
    {
        auto *list = page->findChild<CNotifyListCtrl *>(QStringLiteral("rangeList"));
        QStringList rows;
        for (int row = 0; row < list->RowCount(); ++row)
            rows << QStringLiteral("%1 %2-%3").arg(list->ItemText(row, 0), list->ItemText(row, 1), list->ItemText(row, 2));
        return rows;
    }
    // Does for a named button what ApplyClicked does for Apply, including the clearing beforehand;
    // an empty SetLines after it therefore means that this click wrote nothing.
    void ClickButton(const char *name)
    {
        sim->ClearSets(QLatin1String(kDevice));
        boxes.clear();
        page->findChild<QPushButton *>(QLatin1String(name))->click();
        awtest::PumpUntil([this] { return !page->IsBusy(); }, 10000);
    }
    void AddRange(const char *from, const char *to)
    {
        Address("adminIp1")->SetAddress(QLatin1String(from));
        Address("adminIp2")->SetAddress(QLatin1String(to));
        ClickButton("rangeAdd");
    }
    // Uses click and not setChecked so that handlers of the clicked signal run as they do for a
    // user. A click toggles, hence the test of the state first: a box already ticked would be
    // switched off.
    void LimitOn()
    {
        if (!Box("limitAdministratorIp")->isChecked())
            Box("limitAdministratorIp")->click();
    }

};

// A device with the VLAN objects keeps ranges: the labels of the range, the
// VID controls; the password fields start empty.
TEST_F(AdminTest, DeviceWithVlanObjectsGetsTheRangeLayout)
{
    ASSERT_TRUE(Refresh());
    EXPECT_TRUE(page->RangeMode());
    // The same two address controls serve both layouts, so their captions are what tells the ends
    // of a range from two single addresses.
    EXPECT_EQ(LabelOf(Address("adminIp1")), QStringLiteral("IP Range From"));
    EXPECT_EQ(LabelOf(Address("adminIp2")), QStringLiteral("To"));
    EXPECT_TRUE(Box("limitVid")->isVisible());
    EXPECT_TRUE(Box("pingControl")->isChecked());
    EXPECT_EQ(Edit("userName")->text(), QStringLiteral("admin"));
    for (const char *name : {"oldPassword", "newPassword", "confirmPassword"})
        EXPECT_TRUE(Edit(name)->text().isEmpty()) << name;
    Grab(QStringLiteral("trv4610_admin_range.png"));
}

// Older firmware without the VLAN objects: two single addresses, no VID
// controls; a second refresh moves nothing.
TEST_F(AdminTest, DeviceWithoutVlanObjectsGetsTheSingleLayoutAndRefreshesInPlace)
{
    // Must come before the refresh, because the refresh finds out whether the VLAN objects exist
    // and the layout follows from that.
    ASSERT_TRUE(sim->Omit(QLatin1String(kDevice), {kVlan}));
    ASSERT_TRUE(Refresh());
    EXPECT_FALSE(page->RangeMode());
    EXPECT_EQ(LabelOf(Address("adminIp1")), QStringLiteral("Limit Administrator IP 1"));
    EXPECT_EQ(LabelOf(Address("adminIp2")), QStringLiteral("Limit Administrator IP 2"));
    EXPECT_FALSE(Box("limitVid")->isVisible());
    EXPECT_FALSE(page->findChild<QWidget *>(QStringLiteral("vid"))->isVisible());
    EXPECT_TRUE(awtest::SettleLayouts(page));
    // Taken after the layouts have settled. Geometry read while a layout is still pending could
    // differ from the later one even though the second refresh moved nothing.
    const QRect before = page->findChild<QPushButton *>(QStringLiteral("adminApply"))->geometry();
    ASSERT_TRUE(Refresh());
    EXPECT_TRUE(awtest::SettleLayouts(page));
    EXPECT_EQ(page->findChild<QPushButton *>(QStringLiteral("adminApply"))->geometry(), before);
    Grab(QStringLiteral("trv4610_admin_single.png"));
}

// The single addresses' checks, and what a passing Apply writes for them.
TEST_F(AdminTest, SingleAddressChecks)
{
    const struct
    {
        const char *ip1;
        const char *ip2;
        const char *message;  // empty: written
        const char *written1;
        const char *written2;
    } cases[] = {
        {"", "", "You at least must input one IP address!", nullptr, nullptr},
        {"192.168.1.5", "192.168.1.5", "Limit Administrator IP 1 is the same as Limit Administrator IP 2.",
         nullptr, nullptr},
        {"0.0.0.1", "", "Invalid IP address!", nullptr, nullptr},
        {"192.168.1.5", "255.255.255.255", "Invalid IP address!", nullptr, nullptr},
        {"", "192.168.1.9", "", "0.0.0.0", "192.168.1.9"},
        {"192.168.1.5", "", "", "192.168.1.5", "0.0.0.0"},
    };
    ASSERT_TRUE(sim->Omit(QLatin1String(kDevice), {kVlan}));
    for (const auto &c : cases) {
        ASSERT_TRUE(Refresh());
        // Leaves the box ticked whatever the device said, with at least one real click: an
        // unticked box needs this one click, a ticked one goes off here and on again with the
        // second.
        Box("limitAdministratorIp")->click();
        if (!Box("limitAdministratorIp")->isChecked())
            Box("limitAdministratorIp")->click();
        Address("adminIp1")->SetAddress(QLatin1String(c.ip1));
        Address("adminIp2")->SetAddress(QLatin1String(c.ip2));
        ApplyClicked();
        if (*c.message) {
            EXPECT_EQ(boxes, QStringList{QLatin1String(c.message)}) << c.ip1 << " " << c.ip2;
            EXPECT_TRUE(SetLines().isEmpty()) << c.ip1 << " " << c.ip2;
        } else {
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(DeviceValue(kAddress1), QLatin1String(c.written1));
            EXPECT_EQ(DeviceValue(kAddress2), QLatin1String(c.written2));
        }
    }
}

// Password rules: untouched fields write no password; a change needs the
// device's old password and a matching confirmation.
TEST_F(AdminTest, PasswordRules)
{
    // An accepted case has an empty message. In the refused ones the stored password is still the
    // one the device started with, which shows that the refusal came before the write.
    const struct
    {
        const char *oldText;
        const char *newText;
        const char *confirm;
        const char *message;  // empty: accepted
        const char *stored;   // the device's password afterwards
    } cases[] = {
        {"", "", "", "", kDevicePassword},
        {"wrong", "fresh1", "fresh1", "Old password is wrong!Please input again", kDevicePassword},
        {kDevicePassword, "fresh1", "", "The Password is not match!Please enter again!", kDevicePassword},
        {kDevicePassword, "fresh1", "fresh2", "The Password is not match!Please enter again!", kDevicePassword},
        {kDevicePassword, "fresh1", "fresh1", "", "fresh1"},
        // The device counts octets: six "é" are twelve, seven fourteen.
        {kDevicePassword, "éééééé", "éééééé", "", "éééééé"},
        {kDevicePassword, "ééééééé", "ééééééé", "The New Password can not be longer than 12 bytes.", kDevicePassword},
    };
    for (const auto &c : cases) {
        // Puts the starting password back, since an accepted case changes it: after "fresh1" has
        // been stored, the next case's old password would be refused as wrong and its own rule
        // would not be reached.
        ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), kPassword, QLatin1Char('s'),
                                  QLatin1String(kDevicePassword)));
        ASSERT_TRUE(Refresh());
        // The literals are read as UTF-8 because some hold "é", two bytes in the source; taken as
        // Latin-1 each would turn into two characters and the length cases would test something
        // else.
        Edit("oldPassword")->setText(QString::fromUtf8(c.oldText));
        Edit("newPassword")->setText(QString::fromUtf8(c.newText));
        Edit("confirmPassword")->setText(QString::fromUtf8(c.confirm));
        ApplyClicked();
        if (*c.message)
            EXPECT_EQ(boxes, QStringList{QString::fromUtf8(c.message)}) << c.newText;
        else
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(DeviceValue(kPassword), QString::fromUtf8(c.stored)) << c.newText;
        // Looks at the password object alone: no write is allowed when the new password is blank
        // or was refused. The other settings may still be written in the case that leaves the
        // fields untouched.
        if (!*c.newText || *c.message) {
            EXPECT_TRUE(SetLines(kPassword).isEmpty()) << c.newText;
        }
        // A refused password stops the whole Apply, so none of the page's other settings may have
        // gone out either.
        if (*c.message) {
            EXPECT_TRUE(SetLines().isEmpty()) << c.newText;
        }
    }
}

// The device counts the user name in octets: a name it would be sent in
// more than 64 is refused before anything is written, one in 64 octets of
// ISO 8859-1 goes back as it came.
TEST_F(AdminTest, TheUserNameIsCountedInOctets)
{
    const QString kUserName = Trv(QStringLiteral("4.1.1.1.3.1"));
    // The first case has 33 characters, well under 64, but 66 octets, so a count of characters
    // would let it pass. The last is the reverse trap: 64 octets as received, but 128 if the page
    // counted the name converted to UTF-8.
    const struct
    {
        const char *what;
        QByteArray octets;   // the device's name
        bool refused;
    } cases[] = {
        {"33 times é in UTF-8: 66 octets", QByteArray("\xC3\xA9").repeated(33), true},
        {"32 times é in UTF-8: 64 octets", QByteArray("\xC3\xA9").repeated(32), false},
        {"64 octets of ISO 8859-1", QByteArray(64, '\xE9'), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The name is given in hexadecimal, type 'x', so that the exact octets reach the device.
        // Sixty-four E9 octets are not valid UTF-8 and could not be given as UTF-8 text.
        ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), kUserName, QLatin1Char('x'),
                                  QString::fromLatin1(c.octets.toHex())));
        ASSERT_TRUE(Refresh());
        // Apply is clicked with no field edited, so the name sent is the one just read, and any
        // conversion on the way in or out would show as a difference.
        ApplyClicked();
        QList<QByteArray> sent;
        for (const apsim::SetRecord &set : sim->Sets(QLatin1String(kDevice))) {
            // A set record may carry raw octets or just a text value; the text is turned into
            // UTF-8 so that both kinds compare byte for byte. Comparing the whole list also checks
            // that the name was written exactly once.
            if (set.oid == kUserName)
                sent << (set.octets.isEmpty() ? set.value.toUtf8() : set.octets);
        }
        if (c.refused) {
            EXPECT_EQ(boxes, QStringList{QStringLiteral("Please limit user name to 64 characters!")});
            EXPECT_TRUE(SetLines().isEmpty());
        } else {
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(sent, QList<QByteArray>{c.octets}) << "written back octet for octet";
        }
    }
}

// Choosing a protocol switches both off first (written twice), then the
// choice; None writes both off once.
TEST_F(AdminTest, ConsoleWrites)
{
    // The order and the repeats are part of what is expected. For Telnet both protocols are
    // written 0, then both 0 again, then Telnet 1 and SSH 0: six writes, with the protocol
    // switched on after both were off.
    const struct
    {
        const char *radio;
        QStringList writes;
    } cases[] = {
        {"consoleTelnet", {kTelnet + "=0", kSsh + "=0", kTelnet + "=0", kSsh + "=0", kTelnet + "=1", kSsh + "=0"}},
        {"consoleSsh", {kTelnet + "=0", kSsh + "=0", kTelnet + "=0", kSsh + "=0", kTelnet + "=0", kSsh + "=1"}},
        {"consoleNone", {kTelnet + "=0", kSsh + "=0"}},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(Refresh());
        page->findChild<QRadioButton *>(QLatin1String(c.radio))->click();
        ApplyClicked();
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
        QStringList console;
        // Apply writes other settings too, so the console lines are picked out while their order
        // is kept.
        for (const QString &line : SetLines())
            if (line.startsWith(kTelnet) || line.startsWith(kSsh))
                console << line;
        EXPECT_EQ(console, c.writes) << c.radio;
    }
}

// A device whose ping control cannot be read gets no ping write.
TEST_F(AdminTest, NoPingWriteWithoutPingControl)
{
    ASSERT_TRUE(Refresh());
    ApplyClicked();
    // Shows that Apply normally writes the ping control once. Without this the empty result
    // further down would prove nothing.
    EXPECT_EQ(SetLines(kPing).size(), 1);
    ASSERT_TRUE(sim->Omit(QLatin1String(kDevice), {kPing}));
    // The page learns what is readable during a refresh, so the omission takes effect with this
    // one.
    ASSERT_TRUE(Refresh());
    EXPECT_FALSE(page->PingReadable());
    ApplyClicked();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(SetLines(kPing).isEmpty());
    // The missing object holds back its own write only; the rest of the Apply still goes out.
    EXPECT_FALSE(SetLines().isEmpty());
}

// The management VLAN (range layout): the VID's bounds, and a VLAN state
// that is off unticks the VID box with its message while the rest is written.
TEST_F(AdminTest, ManagementVlanChecks)
{
    // A message does not always mean a refusal here. With the VLAN state off, the third case shows
    // one and yet stores VID 7, leaving the status at 0. The blank VID of the second case leaves
    // the preset status 0 and VID 1 in place.
    const struct
    {
        bool vlanState;
        const char *vid;
        QStringList boxes;
        const char *status;  // managerVLANIDStatus afterwards
        const char *storedVid;
    } cases[] = {
        {true, "4094", {}, "1", "4094"},
        {true, "", {"Please input valid VID!"}, "0", "1"},
        {false, "7", {"Please enable Multi-SSID and VLAN first."}, "0", "7"},
    };
    const QString status = Trv(QStringLiteral("4.12.1.0"));
    const QString vidOid = Trv(QStringLiteral("4.12.2.0"));
    for (const auto &c : cases) {
        // Status 0 and VID 1 are set before each case, so the box starts unticked and the single
        // click below ticks it; the values also differ from what a successful case must store.
        ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), status, QLatin1Char('i'), QStringLiteral("0")));
        ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), vidOid, QLatin1Char('i'), QStringLiteral("1")));
        // The VLAN state comes from this callback, which lets a case choose on or off without
        // changing the simulated device.
        page->SetVlanStateSource([&c] { return c.vlanState; });
        ASSERT_TRUE(Refresh());
        ASSERT_TRUE(page->RangeMode());
        Box("limitVid")->click();
        Edit("vid")->setText(QLatin1String(c.vid));
        ApplyClicked();
        EXPECT_EQ(boxes, c.boxes) << c.vid;
        EXPECT_EQ(DeviceValue(status), QLatin1String(c.status)) << c.vid;
        EXPECT_EQ(DeviceValue(vidOid), QLatin1String(c.storedVid)) << c.vid;
    }
}

// The range list shows the used rows numbered from 1; Add writes one set
// into the first free row, and the list is read again.
TEST_F(AdminTest, RangeListAddsIntoTheFirstFreeRow)
{
    ASSERT_TRUE(Refresh());
    // The list's numbers are not device rows. Device row 2 is free here, as the Add below shows,
    // so the second range listed is held in a later row.
    EXPECT_EQ(ListedRanges(), (QStringList{QStringLiteral("1 192.168.1.10-192.168.1.20"),
                                           QStringLiteral("2 10.0.0.1-10.0.0.9")}));
    EXPECT_FALSE(page->RangeListFull());
    LimitOn();
    AddRange("192.168.5.1", "192.168.5.30");
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(SetLines(), (QStringList{kRangeFrom + "2=192.168.5.1", kRangeTo + "2=192.168.5.30"}));
    EXPECT_EQ(ListedRanges(), (QStringList{QStringLiteral("1 192.168.1.10-192.168.1.20"),
                                           QStringLiteral("2 192.168.5.1-192.168.5.30"),
                                           QStringLiteral("3 10.0.0.1-10.0.0.9")}));
    Grab(QStringLiteral("trv4610_admin_ranges.png"));
}

// Add's checks in their order; a refused range writes nothing.
TEST_F(AdminTest, RangeAddChecks)
{
    const struct
    {
        const char *from;
        const char *to;
        const char *message;
        const char *focus;
    } cases[] = {
        {"", "192.168.0.9", "The IP address should not be empty!", "adminIp1"},
        {"0.0.0.1", "192.168.0.9", "Invalid IP address!", "adminIp1"},
        {"192.168.0.1", "", "The IP address should not be empty!", "adminIp2"},
        {"192.168.0.1", "255.255.255.255", "Invalid IP address!", "adminIp2"},
        {"192.168.0.10", "192.168.1.5", "The IP range is not right,please check...", "adminIp1"},
        {"192.168.0.20", "192.168.0.10", "The IP range is not right,please check...", "adminIp1"},
    };
    // One refresh serves all the cases, because a refused Add writes nothing and AddRange sets
    // both fields anew.
    ASSERT_TRUE(Refresh());
    LimitOn();
    for (const auto &c : cases) {
        AddRange(c.from, c.to);
        EXPECT_EQ(boxes, QStringList{QLatin1String(c.message)}) << c.from << "-" << c.to;
        EXPECT_TRUE(SetLines().isEmpty()) << c.from << "-" << c.to;
        // With no focused widget the name is taken as empty, so lost focus fails the comparison
        // instead of dereferencing null.
        EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : std::string(),
                  c.focus) << c.from << "-" << c.to;
    }
}

// The list is full only when no row is free: with the fourth row used and
// an earlier one free the range goes into the free one; with none free Add
// is refused, the fields emptied and nothing written.
TEST_F(AdminTest, RangeListFullOnlyWithoutAFreeRow)
{
    SetRanges({QStringLiteral("192.168.1.1-192.168.1.2"), QStringLiteral("0.0.0.0-0.0.0.0"),
               QStringLiteral("192.168.3.1-192.168.3.2"), QStringLiteral("192.168.4.1-192.168.4.2")});
    ASSERT_TRUE(Refresh());
    EXPECT_FALSE(page->RangeListFull());
    LimitOn();
    AddRange("192.168.2.1", "192.168.2.2");
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(DeviceValue(kRangeFrom + "2"), QStringLiteral("192.168.2.1"));
    // Add is followed by a new read of the list, so the test waits for the page to know that all
    // four rows are used before it tries a fifth range.
    ASSERT_TRUE(awtest::PumpUntil([this] { return page->RangeListFull(); }, 5000));
    // The range itself is valid, so the full list is the one reason left to refuse it.
    AddRange("192.168.6.1", "192.168.6.2");
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Maximum number of IP Range List is 4!")});
    EXPECT_TRUE(SetLines().isEmpty());
    EXPECT_TRUE(Address("adminIp1")->IsBlank());
    EXPECT_TRUE(Address("adminIp2")->IsBlank());
    // Comparing all four rows shows that the refused range did not replace an existing one.
    EXPECT_EQ(DeviceRanges(), (QStringList{QStringLiteral("192.168.1.1-192.168.1.2"), QStringLiteral("192.168.2.1-192.168.2.2"),
                                           QStringLiteral("192.168.3.1-192.168.3.2"), QStringLiteral("192.168.4.1-192.168.4.2")}));
}

// Del frees the clicked range's row (one set) and the list is renumbered.
TEST_F(AdminTest, RangeDelFreesTheClickedRow)
{
    ASSERT_TRUE(Refresh());
    LimitOn();
    auto *list = page->findChild<CNotifyListCtrl *>(QStringLiteral("rangeList"));
    // Selecting a row also copies its range into the address fields. List row 0 stands for device
    // row 1 here.
    list->SelectItem(0);
    EXPECT_EQ(Address("adminIp1")->Address(), QStringLiteral("192.168.1.10"));
    ClickButton("rangeDel");
    EXPECT_EQ(SetLines(), (QStringList{kRangeFrom + "1=0.0.0.0", kRangeTo + "1=0.0.0.0"}));
    EXPECT_EQ(ListedRanges(), QStringList{QStringLiteral("1 10.0.0.1-10.0.0.9")});
    // Without a selection Del does nothing.
    list->SelectItem(-1);
    ClickButton("rangeDel");
    EXPECT_TRUE(SetLines().isEmpty());
}

// A write refused midway: the later writes are not sent, the page says
// "Setting Error." and reads the device again.
TEST_F(AdminTest, WriteRefusedMidwayStopsWithSettingError)
{
    ASSERT_TRUE(Refresh());
    ASSERT_TRUE(page->WlanReadable());
    // Removed after the refresh, so the page still counts the object as readable and tries to
    // write it; that write is the one the device refuses.
    ASSERT_TRUE(sim->Omit(QLatin1String(kDevice), {Trv(QStringLiteral("4.11.3"))}));
    ApplyClicked();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
    // These three checks fix the order of Apply: the user name is written before the refused
    // object, the ping control and the VLAN objects would come after it. What was written before
    // the refusal is not taken back from the record.
    EXPECT_FALSE(SetLines(Trv(QStringLiteral("4.1.1.1.3.1"))).isEmpty());
    EXPECT_TRUE(SetLines(kPing).isEmpty());
    EXPECT_TRUE(SetLines(kVlan).isEmpty());
    EXPECT_EQ(host.statusBar()->currentMessage(), QStringLiteral("Setting Error."));
    // The value was true before Apply and no test code refreshed since, so false shows that the
    // page read the device again by itself.
    EXPECT_FALSE(page->WlanReadable());
}

} // namespace
