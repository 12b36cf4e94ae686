// The TRV-6830's settings pages of the Tools and Advanced folders through the
// plug-in's window: what each reads from the simulated device, its checks as
// tables (message, focus, nothing in the simulator's record of sets), then
// the sets the device took, read back with snmpget.

#include "plugins/trv6830/tests/page_fixture.h"

#include "common/controls/notify_list_ctrl.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

namespace trvtest {
namespace {

using trv6830test::SnmpGet;

// The tests drive the page through its fields and then ask the simulator over SNMP, so a value
// only shown in the window does not pass for one the device holds. Relative object identifiers are
// completed by Trv before they are read.
class Trv6830SettingsPages : public Trv6830Pages
{
protected:
    QString Get(const QString &relative) { return SnmpGet(sim->SnmpPort(), Device(), Trv(relative)); }
    // A field made of several widgets leaves the keyboard focus with one of its children, so
    // hasFocus on the field itself would be false. The focused widget is therefore also looked for
    // among its descendants.
    bool HasFocus(QWidget *field) const
    {
        return field->hasFocus() || field->isAncestorOf(QApplication::focusWidget());
    }
};

TEST_F(Trv6830SettingsPages, SntpShowsTheDeviceAndOffersDaylightSavingWhereTheShippedFileSays)
{
    ASSERT_TRUE(Open());
    CSettingsPage *sntp = Show("&Tools", "&SNTP", "SNTP");
    ASSERT_NE(sntp, nullptr);
    EXPECT_EQ(Text(QStringLiteral("SNTP"), "serverShown"), QStringLiteral("192.168.1.254"));
    EXPECT_EQ(Text(QStringLiteral("SNTP"), "timeZoneShown"),
              QStringLiteral("(GMT-08:00) Pacific Time (US & Canada); Tijuana"));
    EXPECT_EQ(Text(QStringLiteral("SNTP"), "time"), QStringLiteral("2009/03/14 15:09:26"));
    EXPECT_EQ(Status(), QStringLiteral("Get OK."));
    EXPECT_TRUE(boxes.texts.isEmpty()) << "the daylight file ships beside the plug-in";
    Grab(QStringLiteral("trv6830_page_sntp.png"));

    // The expected behaviour is taken from the shipped file, not from a list in the test: the line
    // at index n belongs to the zone at combo index n, and a leading 1 marks a zone with daylight
    // saving. An index past the last line yields an empty array and so counts as a zone without
    // it.
    QFile file(QStringLiteral(TRVTEST_SNTP_FILE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QList<QByteArray> lines = file.readAll().split('\n');
    auto *zones = sntp->FieldAs<CNotifyComboBox>("timeZone");
    auto *daylight = sntp->FieldAs<QCheckBox>("daylightSaving");
    ASSERT_EQ(zones->count(), 75);
    int keeping = -1;
    for (int zone = 0; zone < zones->count(); ++zone) {
        // Both states are put back before each zone; otherwise a box unticked by the zone before
        // would pass the check without this zone having done anything.
        daylight->setEnabled(true);
        daylight->setChecked(true);
        zones->setCurrentIndex(zone);
        emit zones->SelectionChanged(zone);
        const bool keeps = lines.value(zone).startsWith('1');
        if (keeps)
            keeping = zone;
        EXPECT_EQ(daylight->isEnabled(), keeps) << zones->currentText().toStdString();
        EXPECT_EQ(daylight->isChecked(), keeps) << "a zone without daylight saving unticks it";
    }
    // The loop leaves the last zone that keeps daylight saving. With none it would stay at -1, and
    // the write below would have no zone to choose.
    ASSERT_GE(keeping, 0);

    // A zone that keeps it, ticked: the three settings, read back.
    sim->ClearSets(Device());
    zones->setCurrentIndex(keeping);
    emit zones->SelectionChanged(keeping);
    daylight->setChecked(true);
    sntp->FieldAs<CNotifyIPAddressCtrl>("timeServer")->SetAddress(QStringLiteral("10.77.1.9"));
    sntp->FieldAs<QPushButton>("sntpApply")->click();
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    EXPECT_EQ(Status(), QStringLiteral("Setting Success"));
    EXPECT_EQ(SetLines().size(), 3) << SetLines().join(u'|').toStdString();
    EXPECT_EQ(Get(QStringLiteral("4.8.1.0")), QStringLiteral("10.77.1.9"));
    // The device counts zones from 1 and the combo from 0, so the zone at index 4 is stored as 5.
    EXPECT_EQ(Get(QStringLiteral("4.8.2.0")), QString::number(keeping + 1));
    EXPECT_EQ(Get(QStringLiteral("4.8.3.0")), QStringLiteral("1"));
}

TEST_F(Trv6830SettingsPages, SntpRefusesABadServerAndSendsAnEmptyOneAsNone)
{
    ASSERT_TRUE(Open());
    CSettingsPage *sntp = Show("&Tools", "&SNTP", "SNTP");
    ASSERT_NE(sntp, nullptr);
    auto *server = sntp->FieldAs<CNotifyIPAddressCtrl>("timeServer");
    auto *apply = sntp->FieldAs<QPushButton>("sntpApply");
    sim->ClearSets(Device());
    // Each address is refused for its own form: a first octet of 0, loopback, multicast, and a
    // last octet of 255 or 0. The refusal blanks the field and returns the focus to it. The empty
    // case further down relies on the blank left by the last refusal and sets no address itself.
    for (const char *bad : {"0.1.2.3", "127.0.0.1", "224.0.0.1", "10.77.1.255", "10.77.1.0"}) {
        SCOPED_TRACE(bad);
        boxes.texts.clear();
        server->SetAddress(QLatin1String(bad));
        apply->click();
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Please input valid IP address")});
        EXPECT_TRUE(server->IsBlank());
        EXPECT_TRUE(HasFocus(server));
    }
    // The record of sets proves something only once the page is idle; a set still on its way would
    // not be in it yet.
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));   // nothing under way
    EXPECT_TRUE(SetLines().isEmpty()) << SetLines().join(u'|').toStdString();

    // Empty: written as 0.0.0.0, which a read shows as no server.
    apply->click();
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    EXPECT_EQ(Get(QStringLiteral("4.8.1.0")), QStringLiteral("0.0.0.0"));
    ASSERT_TRUE(sntp->Refresh());
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    EXPECT_TRUE(server->IsBlank());
    EXPECT_EQ(Text(QStringLiteral("SNTP"), "serverShown"), QString());
}

// The radio's list rows on the device: row `row` of radio `radio`.
QString MacRow(int radio, int row)
{
    // The radio comes before the row in the index: row 2 of radio 1 ends in 3.1.2, where 3 is the
    // column holding the address.
    return Trv(QStringLiteral("2.1.3.3.2.3.3.1.3.%1.%2").arg(radio).arg(row));
}

class Trv6830FilterPage : public Trv6830SettingsPages
{
protected:
    // Opening the page reads the device, so rows a test wants in the first list must be filled
    // before this call. A failure comes back as a null pointer because ASSERT macros cannot be
    // used in a function that returns a value; callers must test it.
    CSettingsPage *OpenFilter()
    {
        if (!Open())
            return nullptr;
        return Show("&Advanced", "&Filter", "Filter");
    }
    // A failed ASSERT here leaves only this helper and marks the test as failed; the calling test
    // goes on.
    void FillRow(int radio, int row, const char *mac)
    {
        ASSERT_TRUE(sim->SetValue(Device(), MacRow(radio, row), u'x', QLatin1String(mac)));
    }
    // The access control as the user picks it.
    void ChooseAccess(CSettingsPage *page, int index)
    {
        // The device's value is the index plus one: index 1 is read back as 2 and index 2 as 3.
        auto *access = page->FieldAs<CNotifyComboBox>("accessControl");
        access->setCurrentIndex(index);
        emit access->SelectionChanged(index);
    }
    // The list as shown: "ID MAC" per row.
    QStringList Shown(CSettingsPage *page) const
    {
        QStringList rows;
        auto *list = page->FieldAs<CNotifyListCtrl>("macList");
        for (int row = 0; row < list->RowCount(); ++row)
            rows << list->ItemText(row, 0) + u' ' + list->ItemText(row, 1);
        return rows;
    }
    // The sets the device took of its MAC rows, as "OID=value".
    QStringList RowSets()
    {
        // The prefix covers the rows alone. The access control lies under 2.1.3.3.2.3.2 and is
        // left out, so a test can count row writes although Apply also sends that setting.
        QStringList sets;
        for (const apsim::SetRecord &set : sim->Sets(Device())) {
            if (set.oid.startsWith(Trv(QStringLiteral("2.1.3.3.2.3.3."))))
                sets << set.oid + u'=' + set.value;
        }
        return sets;
    }
    // Blanks and letter case are evened out, so the comparison is between twelve hexadecimal
    // digits however the simulator spells the bytes.
    QString RowValue(int radio, int row) { return DeviceValue(Device(), MacRow(radio, row)).remove(u' ').toUpper(); }
};

TEST_F(Trv6830FilterPage, ListsTheUsedRowsNumberedFromOne)
{
    // Gaps are left on purpose: device rows 2 and 4 must appear as 1 and 2, since the shown number
    // is the place in the list and not the row on the device. The entry of radio 2 must stay out
    // of the first list.
    FillRow(1, 2, "00A0C9112233");
    FillRow(1, 4, "00A0C9445566");
    FillRow(2, 1, "00A0C9ABCDEF");
    CSettingsPage *filter = OpenFilter();
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(Status(), QStringLiteral("Get OK."));
    EXPECT_EQ(Shown(filter), (QStringList{QStringLiteral("1 00A0C9112233"), QStringLiteral("2 00A0C9445566")}));
    Grab(QStringLiteral("trv6830_page_filter.png"));

    // The other radio: its own list, the typed address emptied.
    filter->FieldAs<QLineEdit>("macAddress")->setText(QStringLiteral("00A0C9"));
    auto *band = filter->FieldAs<CNotifyComboBox>("band");
    // Band index 1 stands for radio 2, whose single row was filled above.
    band->setCurrentIndex(1);
    emit band->SelectionChanged(1);
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    EXPECT_EQ(Shown(filter), QStringList{QStringLiteral("1 00A0C9ABCDEF")});
    EXPECT_TRUE(filter->FieldAs<QLineEdit>("macAddress")->text().isEmpty());
}

TEST_F(Trv6830FilterPage, RefusedAddressesWriteNoRow)
{
    // This row is what the third case collides with. That case types the same address in small
    // letters, so the comparison must ignore case.
    FillRow(1, 1, "00A0C9112233");
    CSettingsPage *filter = OpenFilter();
    ASSERT_NE(filter, nullptr);
    ChooseAccess(filter, 0);
    auto *edit = filter->FieldAs<QLineEdit>("macAddress");
    sim->ClearSets(Device());
    // The first address has eleven digits. The second has the right length but is the value that
    // marks a free row, as the delete test shows, so it cannot be stored as an entry.
    const struct
    {
        const char *mac;
        const char *message;
    } cases[] = {
        {"00A0C911223", "The length is 12 in MAC Address."},
        {"000000000000", "Please input a valid MAC Address."},
        {"00a0c9112233", "Reject: The MAC already exists "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mac);
        boxes.texts.clear();
        edit->setText(QLatin1String(c.mac));
        filter->FieldAs<QPushButton>("macApply")->click();
        EXPECT_EQ(boxes.texts, QStringList{QLatin1String(c.message)});
        EXPECT_TRUE(HasFocus(edit));
    }
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));   // nothing under way
    // Every check before the first write: not even the access control went.
    EXPECT_TRUE(SetLines().isEmpty()) << SetLines().join(u'|').toStdString();

    // A full list keeps its rows and says so.
    for (int row = 2; row <= 4; ++row)
        FillRow(1, row, QByteArray("00A0C911223").append(char('0' + row)).constData());
    ASSERT_TRUE(filter->Refresh());
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    // Four rows are all a radio has. The address typed next is well formed and not in the list, so
    // only the check for a free row can refuse it.
    ASSERT_EQ(Shown(filter).size(), 4);
    // The read shows the device's access control again, which no refusal
    // changed: the list is chosen anew.
    ChooseAccess(filter, 0);
    boxes.texts.clear();
    edit->setText(QStringLiteral("00A0C9778899"));
    filter->FieldAs<QPushButton>("macApply")->click();
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("The MAC Address list is full.")});
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));   // nothing under way
    // The rows filled by the test went in through the simulator's SetValue and are not expected in
    // the record; what this looks for is a set sent by the page.
    EXPECT_TRUE(RowSets().isEmpty()) << RowSets().join(u'|').toStdString();
    EXPECT_EQ(RowValue(1, 4), QStringLiteral("00A0C9112234"));
}

TEST_F(Trv6830FilterPage, AddsIntoTheFirstFreeRowAndDeletesWithOneSetEach)
{
    // Row 2 is the gap. The new address must land there and not after row 3, which is why it is
    // later listed between the two old ones.
    FillRow(1, 1, "00A0C9112233");
    FillRow(1, 3, "00A0C9445566");
    CSettingsPage *filter = OpenFilter();
    ASSERT_NE(filter, nullptr);
    ChooseAccess(filter, 1);
    sim->ClearSets(Device());
    filter->FieldAs<QLineEdit>("macAddress")->setText(QStringLiteral("00A0C9778899"));
    filter->FieldAs<QPushButton>("macApply")->click();
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    EXPECT_EQ(RowSets(), QStringList{MacRow(1, 2) + QStringLiteral("=00A0C9778899")});
    EXPECT_EQ(RowValue(1, 2), QStringLiteral("00A0C9778899"));
    EXPECT_EQ(Get(QStringLiteral("2.1.3.3.2.3.2.1.2.1")), QStringLiteral("2"));
    EXPECT_EQ(Shown(filter), (QStringList{QStringLiteral("1 00A0C9112233"), QStringLiteral("2 00A0C9778899"),
                                          QStringLiteral("3 00A0C9445566")}));
    // The last status is that of a read: the list compared above was fetched again after the sets.
    EXPECT_EQ(Status(), QStringLiteral("Get OK."));

    // Del without a selection does nothing; with one it frees that row.
    sim->ClearSets(Device());
    auto *list = filter->FieldAs<CNotifyListCtrl>("macList");
    list->clearSelection();
    filter->FieldAs<QPushButton>("macDelete")->click();
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));   // nothing under way
    EXPECT_TRUE(RowSets().isEmpty());
    // List positions count from 0, so position 2 is the third entry, here device row 3. The delete
    // must write twelve zeros to that row and leave rows 1 and 2 alone.
    list->SelectItem(2);
    filter->FieldAs<QPushButton>("macDelete")->click();
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    EXPECT_EQ(RowSets(), QStringList{MacRow(1, 3) + QStringLiteral("=000000000000")});
    EXPECT_EQ(Shown(filter), (QStringList{QStringLiteral("1 00A0C9112233"), QStringLiteral("2 00A0C9778899")}));
}

TEST_F(Trv6830FilterPage, DisableSetsOnlyTheAccessControl)
{
    CSettingsPage *filter = OpenFilter();
    ASSERT_NE(filter, nullptr);
    ChooseAccess(filter, 2);
    // Index 2 switches the access control off. An address has no use then, so Apply must pass with
    // the field empty and send a single set.
    EXPECT_FALSE(filter->Field("macAddress")->isEnabled());
    sim->ClearSets(Device());
    filter->FieldAs<QPushButton>("macApply")->click();
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    EXPECT_EQ(Status(), QStringLiteral("Set OK."));
    EXPECT_EQ(SetLines().size(), 1) << SetLines().join(u'|').toStdString();
    EXPECT_EQ(Get(QStringLiteral("2.1.3.3.2.3.2.1.2.1")), QStringLiteral("3"));
}

class Trv6830PartitionPage : public Trv6830SettingsPages
{
protected:
    // The Filter page with its WLAN partition sub-page chosen and read.
    CSettingsPage *OpenPartition()
    {
        // The sub-page is a child of the Filter page, found by its object name, and choosing its
        // radio button starts its own read. The wait is over before the pointer is returned, so
        // callers see fields already filled.
        if (!Open())
            return nullptr;
        CSettingsPage *filter = Show("&Advanced", "&Filter", "Filter");
        if (!filter)
            return nullptr;
        filter->FieldAs<QRadioButton>("filterPartition")->click();
        EXPECT_TRUE(WaitFor([this] { return !AnyBusy(); }));
        return filter->findChild<CSettingsPage *>(QStringLiteral("WLAN Partition"));
    }
    // This changes the device behind the page's back; the page shows the new mode only after a
    // Refresh.
    void SetApMode(int radio, int mode)
    {
        ASSERT_TRUE(sim->SetValue(Device(), Trv(QStringLiteral("2.1.3.3.1.1.1.29.%1").arg(radio)), u'i',
                                  QString::number(mode)));
    }
    static QCheckBox *Box(CSettingsPage *page, const char *name) { return page->FieldAs<QCheckBox>(name); }
    void ChooseBand(CSettingsPage *page, int band)
    {
        auto *combo = page->FieldAs<CNotifyComboBox>("partitionBand");
        combo->setCurrentIndex(band);
        emit combo->SelectionChanged(band);
    }
    QStringList PartitionSets()
    {
        QStringList sets;
        for (const apsim::SetRecord &set : sim->Sets(Device())) {
            // The common prefix is cut off to keep expectations short: 4.1=1 means column 4 of
            // radio 1 was set to 1.
            if (set.oid.startsWith(Trv(QStringLiteral("2.1.3.3.2.3.1.1."))))
                sets << set.oid.mid(Trv(QStringLiteral("2.1.3.3.2.3.1.1.")).size()) + u'=' + set.value;
        }
        return sets;
    }
};

// The connection between the radios' stations is offered, on either band,
// only while both radios are access points (1 AP, 2 WDS with AP, 3 WDS).
TEST_F(Trv6830PartitionPage, ConnectionBetweenRadiosOnlyWithBothInApMode)
{
    // WDS with AP does not count as access point mode: the pair 2 and 1 must hide the box just as
    // 1 and 3 does.
    const struct
    {
        int first, second;
        bool offered;
    } cases[] = {{1, 1, true}, {1, 3, false}, {2, 1, false}};
    CSettingsPage *page = OpenPartition();
    ASSERT_NE(page, nullptr);
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << "/" << c.second);
        SetApMode(1, c.first);
        SetApMode(2, c.second);
        ASSERT_TRUE(page->Refresh()) << Status().toStdString();
        ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
        // Both bands have their own boxes on the same page, and only those of the chosen band may
        // be visible. The answer must be the same on either band, whichever radio is the one out
        // of access point mode.
        for (int band = 0; band < 2; ++band) {
            ChooseBand(page, band);
            const char *between = band == 0 ? "betweenRadios1" : "betweenRadios2";
            EXPECT_EQ(Box(page, between)->isVisible(), c.offered) << band;
            EXPECT_TRUE(Box(page, band == 0 ? "internalStation1" : "internalStation2")->isVisible()) << band;
            EXPECT_FALSE(Box(page, band == 0 ? "internalStation2" : "internalStation1")->isVisible()) << band;
        }
        if (c.offered) {
            ChooseBand(page, 0);
            Grab(QStringLiteral("trv6830_page_partition.png"));
        }
    }
}

// Apply writes the three settings of the band shown, and the other band's
// "Connection Enabled" mirrors the one written; switching bands reads
// nothing.
TEST_F(Trv6830PartitionPage, ApplyWritesTheBandShown)
{
    CSettingsPage *page = OpenPartition();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(Box(page, "betweenRadios1")->isVisible()) << Status().toStdString();
    Box(page, "internalStation1")->setChecked(false);
    Box(page, "betweenRadios1")->setChecked(true);
    sim->ClearSets(Device());
    page->FieldAs<QPushButton>("partitionApply")->click();
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    // Column 2 is the box unticked above and column 4 the one ticked; column 3 was not touched but
    // is sent all the same. The order of the three is part of the comparison.
    EXPECT_EQ(PartitionSets(), (QStringList{QStringLiteral("2.1=0"), QStringLiteral("3.1=1"), QStringLiteral("4.1=1")}));
    EXPECT_EQ(Get(QStringLiteral("2.1.3.3.2.3.1.1.4.1")), QStringLiteral("1"));
    // The mirroring happens on the page alone: the second radio still holds 0 on the device
    // although its box is shown ticked below.
    EXPECT_EQ(Get(QStringLiteral("2.1.3.3.2.3.1.1.4.2")), QStringLiteral("0"));
    EXPECT_EQ(Status(), QStringLiteral("Setting OK!"));
    // Counted only after the page has gone idle, so a late request of the Apply cannot be mistaken
    // for one caused by switching bands.
    const quint64 before = Requests();
    ChooseBand(page, 1);
    EXPECT_EQ(Requests(), before);
    EXPECT_TRUE(Box(page, "betweenRadios2")->isChecked());
}

// Switching off Ethernet to WLAN access asks first: Cancel ticks the box
// again, OK leaves it off; nothing is sent before Apply.
TEST_F(Trv6830PartitionPage, EthernetToWlanAsksBeforeSwitchingOff)
{
    CSettingsPage *page = OpenPartition();
    ASSERT_NE(page, nullptr);
    QCheckBox *box = Box(page, "ethernetToWlan1");
    ASSERT_TRUE(box->isChecked());
    sim->ClearSets(Device());
    const struct
    {
        QMessageBox::StandardButton answer;
        bool checked;
    } cases[] = {{QMessageBox::Cancel, true}, {QMessageBox::Ok, false}};
    for (const auto &c : cases) {
        boxes.texts.clear();
        // The answer must be in place before the click, because the question is put and answered
        // while click runs.
        boxes.answer = c.answer;
        // The click has to start from a ticked box, or it would switch the access on and not off.
        // With Cancel first the box is still ticked for the second case; this line matters if the
        // order changes.
        if (!box->isChecked())
            box->setChecked(true);
        box->click();
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral(
                                   "AP will block all multicast/broadcast packets from Ethernet to Wireless, except DHCP's")});
        EXPECT_EQ(box->isChecked(), c.checked);
    }
    EXPECT_TRUE(PartitionSets().isEmpty());
}

} // namespace
} // namespace trvtest
