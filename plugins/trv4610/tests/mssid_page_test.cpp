// The TRV-4610's Multi-SSID page over a simulated dual-band device in a
// device network (tests/apsim/in-device-network): what a refresh lists for
// each band as the device's Multi-SSID, VLAN and priority states and its
// Multi-SSID table change, what the switches and the security fields do, and
// what an apply and a delete send to the device.

#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_list_ctrl.h"
#include "plugins/shell/plugin_settings.h"
#include "plugins/trv4610/pages/multi_ssid_page.h"
#include "plugins/trv4610/pages/performance_page.h"
#include "plugins/trv4610/pages/wireless_page.h"
#include "plugins/trv4610/tests/mssid_test_support.h"
#include "plugins/trv4610/tests/page_test_support.h"
#include "tests/apsim/simulator_process.h"
#include "tests/support/test_support.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QHostAddress>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>
#include <QtEndian>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace trvmssid;

// Every column the device keeps of one network.
QStringList Row(int radio, int index)
{
    // Columns 15 to 18 are not in the set. Tests hand the whole list to the simulator's omit, so
    // that the walk loses the entire row and not just single values of it.
    QStringList oids;
    for (int column : {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 19, 20, 21, 22, 23})
        oids << Cell(column, radio, index);
    return oids;
}

// The helpers make a choice in two moves: the index is set first, then SelectionChanged is emitted
// with it, so a handler that reads the combo already finds the new item there.
class MssidTest : public MultiSsidPageTest
{
protected:
    // Bands count from 0 while the device's instances count radios from 1: band 0 shows the
    // networks of Cell(column, 1, index), band 1 those of radio 2.
    void ChooseBand(int band)
    {
        page->BandSelector()->setCurrentIndex(band);
        emit page->BandSelector()->SelectionChanged(band);
    }
    // Chooses a network of the band as the user does.
    void ChooseNetwork(int network)
    {
        // The argument is the place in the network selector, not a row of the network list. 0 is
        // the primary network and n is "Multi-SSID n", which the device keeps under index n + 1:
        // ChooseNetwork(1) belongs to Cell(column, 1, 2).
        auto *box = page->FieldAs<CNotifyComboBox>("ssidIndex");
        box->setCurrentIndex(network);
        emit box->SelectionChanged(network);
    }
    void ChooseSecurity(const QString &text)
    {
        auto *box = page->FieldAs<CNotifyComboBox>("security");
        // findText gives -1 for a choice the selector does not offer. The assertion then leaves
        // this helper alone: the test is marked failed but its body runs on with the former
        // security.
        const int item = box->findText(text);
        ASSERT_GE(item, 0) << text.toStdString();
        box->setCurrentIndex(item);
        emit box->SelectionChanged(item);
    }
};

TEST_F(MssidTest, RefreshReadsEveryRowOfBothRadiosIntoTheTableList)
{
    Refresh();
    const CNotifyListCtrl *table = page->TableList();
    // Eight networks for each of two radios. The row is (radio - 1) * 8 + index - 1, so radio 2,
    // index 2 stands in row 9, as checked below.
    ASSERT_EQ(table->RowCount(), 16);
    // Radio and index come from each row's instance, the values as labels.
    EXPECT_EQ(table->ItemText(1, 0), QStringLiteral("1"));
    EXPECT_EQ(table->ItemText(1, 1), QStringLiteral("2"));
    EXPECT_EQ(table->ItemText(1, 2), QStringLiteral("Enable"));
    EXPECT_EQ(table->ItemText(1, 3), QStringLiteral("guests-a"));
    EXPECT_EQ(table->ItemText(1, 4), QStringLiteral("WPA2-Personal"));
    EXPECT_EQ(table->ItemText(9, 0), QStringLiteral("2"));
    EXPECT_EQ(table->ItemText(9, 1), QStringLiteral("2"));
    // This flag is not the band's priority switch: on the same device state the
    // FirstRadioAsShipped case finds the priority box unchecked.
    EXPECT_TRUE(page->PriorityFlag());
    EXPECT_EQ(page->State(0)->currentText(), QStringLiteral("Enable"));
    // The second radio starts with Multi-SSID off. Tests that need its networks listed have to set
    // its state to 1 before they refresh.
    EXPECT_EQ(page->State(1)->currentText(), QStringLiteral("Disable"));
}

// What the network list and the switches show for a device state.
struct ListCase
{
    // Becomes the suffix of the test's name, so it has to be unique in the suite and made of
    // letters and digits.
    const char *name;
    QList<Value> values;
    // Instances the simulator leaves out of its answers, as if the device had no such row.
    QStringList omitted;
    int band;
    // The expected lines of the network list, in order, each as name|SSID|radio mode|security|VLAN
    // tag.
    QStringList networks;
    bool multiSsid;
    // Whether the Multi-SSID switch may be changed; VLAN on holds it checked and disabled.
    bool multiSsidEnabled;
    bool vlan;
    bool priority;
};

// The parameter is added in a class of its own, which keeps MssidTest usable for the plain TEST_F
// tests and gives these cases their own suite name.
class NetworkLists : public MssidTest, public ::testing::WithParamInterface<ListCase>
{
};

TEST_P(NetworkLists, ShowTheBandsEnabledNetworksAndSwitches)
{
    const ListCase &c = GetParam();
    // The device is prepared completely before the refresh, because the page shows what it read
    // and not later changes on the device.
    for (const Value &v : c.values)
        ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), v.oid, v.type, v.value)) << v.oid.toStdString();
    if (!c.omitted.isEmpty()) {
        ASSERT_TRUE(sim->Omit(QLatin1String(kDevice), c.omitted));
    }
    Refresh();
    // Switching the band comes after the read, so one refresh has to have brought the values of
    // both radios.
    ChooseBand(c.band);
    EXPECT_EQ(Networks(), c.networks);
    EXPECT_EQ(page->MultiSsidBox()->isChecked(), c.multiSsid);
    EXPECT_EQ(page->MultiSsidBox()->isEnabled(), c.multiSsidEnabled);
    EXPECT_EQ(page->VlanBox()->isChecked(), c.vlan);
    EXPECT_EQ(page->PriorityBox()->isChecked(), c.priority);
}

// The shipped state of the first band gives two lines although the radio has eight table rows:
// networks that are switched off are not listed.
const QString kOpenA = QStringLiteral("Primary|Norvale-A|11a|OFF|OFF");
const QString kGuestsA = QStringLiteral("Multi-SSID1|guests-a|11a|WPA2-Personal|OFF");

// A network is named after its table index less one, not after its place in the list. In
// GapBeforeALaterNetwork index 3 is omitted and index 4 still reads Multi-SSID3; in
// LastNetworkOfTheSecondRadio index 8 reads Multi-SSID7 although it is the second line. With VLAN
// on, the last part changes from OFF to the tag, or to Dynamic where column 21 holds 2.
INSTANTIATE_TEST_SUITE_P(States, NetworkLists, ::testing::Values(
    ListCase{"FirstRadioAsShipped", {}, {}, 0, {kOpenA, kGuestsA}, true, true, false, false},
    ListCase{"SecondRadioOff", {}, {}, 1, {}, false, true, false, false},
    // A row the walk does not deliver leaves the later networks' names as they are.
    ListCase{"GapBeforeALaterNetwork",
             {{Cell(3, 1, 4), u'i', QStringLiteral("1")}, {Cell(4, 1, 4), u's', QStringLiteral("lobby")},
              {Cell(7, 1, 4), u'i', QStringLiteral("1")}},
             Row(1, 3), 0,
             {kOpenA, kGuestsA, QStringLiteral("Multi-SSID3|lobby|11a|Open|OFF")}, true, true, false, false},
    ListCase{"LastNetworkOfTheSecondRadio",
             {{Trv(QStringLiteral("3.3.1.1.2.2")), u'i', QStringLiteral("1")},
              {Cell(3, 2, 8), u'i', QStringLiteral("1")}, {Cell(4, 2, 8), u's', QStringLiteral("eighth")},
              {Cell(6, 2, 8), u'i', QStringLiteral("2")}, {Cell(7, 2, 8), u'i', QStringLiteral("1")}},
             {}, 1,
             {QStringLiteral("Primary|Norvale-G|11g|WPA2-Personal|OFF"), QStringLiteral("Multi-SSID7|eighth|11g|Shared|OFF")},
             true, true, false, false},
    ListCase{"VlanOnShowsTagsAndHoldsMultiSsidOn",
             {{Trv(QStringLiteral("3.3.2.1.1.1")), u'i', QStringLiteral("1")},
              {Cell(21, 1, 2), u'i', QStringLiteral("2")}},
             {}, 0,
             {QStringLiteral("Primary|Norvale-A|11a|OFF|1"), QStringLiteral("Multi-SSID1|guests-a|11a|WPA2-Personal|Dynamic")},
             true, false, true, false},
    ListCase{"PriorityOn",
             {{Trv(QStringLiteral("3.3.4.1.1.1")), u'i', QStringLiteral("1")}},
             {}, 0, {kOpenA, kGuestsA}, true, true, false, true}),
    [](const ::testing::TestParamInfo<ListCase> &info) { return std::string(info.param.name); });

TEST_F(MssidTest, SwitchingMultiSsidOffEmptiesTheListAndOnRefillsIt)
{
    // The primary network's WMM has to be off when the page reads it, otherwise switching Priority
    // on at the end would have nothing to warn about.
    ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), Cell(20, 1, 1), u'i', QStringLiteral("0")));
    Refresh();
    page->MultiSsidBox()->click();
    // No refresh is made between the two clicks: the switch itself has to empty and refill the
    // list, and move the band's state between index 0 and 1 along with it.
    EXPECT_TRUE(Networks().isEmpty());
    EXPECT_EQ(page->State(0)->currentIndex(), 0);
    // Priority depends on Multi-SSID, so its box is locked while Multi-SSID is off.
    EXPECT_FALSE(page->PriorityBox()->isEnabled());
    page->MultiSsidBox()->click();
    EXPECT_EQ(Networks(), (QStringList{kOpenA, kGuestsA}));
    EXPECT_EQ(page->State(0)->currentIndex(), 1);
    // Priority with the primary network's WMM off warns that WMM comes on.
    page->PriorityBox()->click();
    // Comparing the whole collection also proves that the refresh and the two Multi-SSID clicks
    // before raised no box.
    EXPECT_EQ(boxes, QStringList{QStringLiteral("If you enable Priority, WMM will be enabled.")});
}

// A network of the list shows its own row of the table, also where the
// walk left out a row before it.
TEST_F(MssidTest, ClickingANetworkShowsItsOwnRow)
{
    // Index 5 is switched on and index 3 omitted below, so the first band lists indexes 1, 2 and 5
    // in rows 0, 1 and 2. Taking the list row for the table row would show a wrong network.
    ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), Cell(3, 1, 5), u'i', QStringLiteral("1")));
    ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), Cell(4, 1, 5), u's', QStringLiteral("fifth")));
    ASSERT_TRUE(sim->Omit(QLatin1String(kDevice), Row(1, 3)));
    // Without this the second band's list stays empty and the last click would have no row to
    // select.
    ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), Trv(QStringLiteral("3.3.1.1.2.2")), u'i', QStringLiteral("1")));
    Refresh();
    auto *ssid = page->FieldAs<QLineEdit>("ssid");
    auto *network = page->FieldAs<QComboBox>("ssidIndex");
    ASSERT_TRUE(ssid && network);
    // Before any click the fields show the primary network of the first band.
    EXPECT_EQ(ssid->text(), QStringLiteral("Norvale-A"));
    // The row is the position in the list, the network what the selector must then show. Row 2 of
    // band 0 is table index 5 and therefore "Multi-SSID 4".
    const struct {
        int band;
        int row;
        QString network;
        QString ssid;
    } clicks[] = {
        {0, 2, QStringLiteral("Multi-SSID 4"), QStringLiteral("fifth")},
        {0, 1, QStringLiteral("Multi-SSID 1"), QStringLiteral("guests-a")},
        {0, 0, QStringLiteral("Primary SSID"), QStringLiteral("Norvale-A")},
        {1, 0, QStringLiteral("Primary SSID"), QStringLiteral("Norvale-G")},
    };
    // Row 0 is clicked in both bands one after the other, so the fields must follow the band as
    // well as the row.
    for (const auto &click : clicks) {
        ChooseBand(click.band);
        page->NetworkList()->SelectItem(click.row);
        EXPECT_EQ(network->currentText(), click.network) << click.ssid.toStdString();
        EXPECT_EQ(ssid->text(), click.ssid);
    }
}

QString DeviceValue(apsim::SimulatorProcess &sim, const QString &oid)
{
    QChar type;
    QString value;
    return sim.GetValue(QLatin1String(kDevice), oid, &type, &value) ? value : QStringLiteral("<none>");
}

// Brings the expected writes into the form of SetRequests(): the instances of one request
// separated by blanks, one request to a line. Comparing the joined text checks the order of the
// requests and also which instances travelled together.
QString Requests(std::initializer_list<QStringList> requests)
{
    QStringList lines;
    for (const QStringList &oids : requests)
        lines << oids.join(QLatin1Char(' '));
    return lines.join(QLatin1Char('\n'));
}

// Each radio's Multi-SSID and VLAN state, as the switches write them.
const QStringList kStates = {Trv(QStringLiteral("3.3.1.1.2.1")), Trv(QStringLiteral("3.3.1.1.2.2"))};
// Both radios' instances go out in one request, even when the apply concerns a network of the
// first band alone.
const QStringList kVlans = {Trv(QStringLiteral("3.3.2.1.1.1")), Trv(QStringLiteral("3.3.2.1.1.2"))};

TEST_F(MssidTest, ApplyWritesTheNetworkInTwoStepsThenTheApModesAndAccounting)
{
    Refresh();
    ChooseNetwork(1);
    // The network already is WPA2-Personal on the device, but with its encryption off; the apply
    // is expected to turn column 7 to 1.
    ChooseSecurity(QStringLiteral("WPA2-Personal"));
    Edit("ssid")->setText(QStringLiteral("staff-a"));
    Edit("passPhrase")->setText(QStringLiteral("a longer phrase"));
    // Clearing the simulator's record and the collected texts here leaves just what the apply
    // itself causes; the refresh above has its own texts.
    ASSERT_TRUE(sim->ClearSets(QLatin1String(kDevice)));
    texts.clear();
    Click("mssidApply");
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
    const QString ap = Trv(QStringLiteral("2.1.3.3.1.1.1.29."));
    const QString accounting = Trv(QStringLiteral("2.1.3.3.3.1.1."));
    // The radio-wide switches go first, then the network in its two steps, then the AP modes and
    // the accounting values. The SSID (column 4) is in both steps, so its second appearance is
    // intended and not a repeat of the request.
    EXPECT_EQ(SetRequests().join(QLatin1Char('\n')),
              Requests({kStates, kVlans, {Trv(QStringLiteral("2.1.3.3.2.1.1.7.1"))},
                        // the SSID and VLAN tag mode alone, then the rest
                        {Cell(4, 1, 2), Cell(21, 1, 2)},
                        {Cell(3, 1, 2), Cell(4, 1, 2), Cell(6, 1, 2), Cell(7, 1, 2), Cell(11, 1, 2), Cell(12, 1, 2),
                         Cell(5, 1, 2), Cell(20, 1, 2)},
                        {ap + QLatin1Char('1'), ap + QLatin1Char('2')},
                        {accounting + QStringLiteral("2.1"), accounting + QStringLiteral("3.1"),
                         accounting + QStringLiteral("4.1")}}));
    EXPECT_EQ(DeviceValue(*sim, Cell(4, 1, 2)), QStringLiteral("staff-a"));
    EXPECT_EQ(DeviceValue(*sim, Cell(7, 1, 2)), QStringLiteral("1"));
    EXPECT_EQ(DeviceValue(*sim, Cell(12, 1, 2)), QStringLiteral("a longer phrase"));
    // Once the second step has gone out nothing may stay pending, or a later write could be taken
    // for it.
    EXPECT_FALSE(page->TwoPhasePending());
    // Each success text follows the writes it announces.
    const auto at = [this](const char *text) { return texts.indexOf(QLatin1String(text)); };
    // Checking the first text for presence is enough: a later one that is missing has the index -1
    // and fails the comparison with its predecessor.
    ASSERT_GE(at("Save Multi-SSID...!"), 0);
    EXPECT_LT(at("Save Multi-SSID...!"), at("Save OK!"));
    EXPECT_LT(at("Save OK!"), at("Multi-SSID set success!"));
    // The last "Get OK." counts, since a read has to follow the success text; that read is what
    // brings the new SSID into the list.
    EXPECT_LT(at("Multi-SSID set success!"), texts.lastIndexOf(QStringLiteral("Get OK.")));
    // value() gives an empty string when the list is too short, so the check fails cleanly where
    // an index access would be out of range.
    EXPECT_EQ(Networks().value(1), QStringLiteral("Multi-SSID1|staff-a|11a|WPA2-Personal|OFF"));
}

TEST_F(MssidTest, DeleteSwitchesTheChosenNetworkOffAndDropsItFromTheList)
{
    Refresh();
    ASSERT_TRUE(sim->ClearSets(QLatin1String(kDevice)));
    // Row 1 of the shipped list is guests-a, index 2 of the first radio.
    page->NetworkList()->SelectItem(1);
    Click("mssidDelete");
    // A delete is one write of column 3 to 0. The network's other values stay on the device.
    EXPECT_EQ(SetRequests(), QStringList{Cell(3, 1, 2)});
    EXPECT_EQ(DeviceValue(*sim, Cell(3, 1, 2)), QStringLiteral("0"));
    EXPECT_EQ(Networks(), QStringList{kOpenA});
    // The primary network is never deleted.
    ASSERT_TRUE(sim->ClearSets(QLatin1String(kDevice)));
    // The record was cleared once more above; otherwise the first delete's request would still be
    // in it and hide whether this one wrote anything.
    page->NetworkList()->SelectItem(0);
    Click("mssidDelete");
    EXPECT_TRUE(SetRequests().isEmpty());
}

// A first step the device refuses ends the apply; a later delete is a write
// of its own, not the second step of the failed one.
TEST_F(MssidTest, FailedFirstStepThenDeleteReplaysNothing)
{
    Refresh();
    ChooseNetwork(1);
    ChooseSecurity(QStringLiteral("WPA2-Personal"));
    Edit("passPhrase")->setText(QStringLiteral("a longer phrase"));
    // Column 21 travels in the first step together with the SSID, so leaving it out makes the
    // device refuse exactly that request. It is omitted after the refresh, which still read the
    // complete row.
    ASSERT_TRUE(sim->Omit(QLatin1String(kDevice), {Cell(21, 1, 2)}));
    ASSERT_TRUE(sim->ClearSets(QLatin1String(kDevice)));
    texts.clear();
    Click("mssidApply");
    // Joining and splitting turns the requests into single instances, each held against the prefix
    // of the Multi-SSID table. Writes outside the table, such as the radio-wide switches, are
    // allowed. With no requests the split gives one empty string, which passes.
    for (const QString &oid : SetRequests().join(QLatin1Char(' ')).split(QLatin1Char(' ')))
        EXPECT_FALSE(oid.startsWith(Trv(QStringLiteral("3.3.3.1.")))) << oid.toStdString();
    EXPECT_FALSE(page->TwoPhasePending());
    // The colon keeps the failure text apart from "Multi-SSID set success!", which this filter
    // does not match.
    EXPECT_FALSE(texts.filter(QStringLiteral("Multi-SSID set:")).isEmpty()) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("Multi-SSID set success!")));

    // The device takes column 21 again from here on, so a second step kept from the failed apply
    // would succeed and be seen.
    ASSERT_TRUE(sim->Command(QStringLiteral("omit %1 clear").arg(QLatin1String(kDevice))));
    ASSERT_TRUE(sim->ClearSets(QLatin1String(kDevice)));
    page->NetworkList()->SelectItem(1);
    Click("mssidDelete");
    EXPECT_EQ(SetRequests(), QStringList{Cell(3, 1, 2)});
    // The pass phrase typed for the failed apply belongs to the second step. The shipped phrase
    // still being there shows that the delete did not carry that step out.
    EXPECT_EQ(DeviceValue(*sim, Cell(12, 1, 2)), QStringLiteral("guest phrase 1"));
}

// What a network's apply refuses: its message, and nothing of the table
// written.
struct RefusalCase
{
    const char *name;
    // Chosen before the fields are filled, as the class of security decides which fields the page
    // checks.
    const char *security;
    // Field names with the text to put in, applied on top of an otherwise acceptable form; a case
    // names just the field that is to be refused.
    QList<std::pair<const char *, QString>> fields;
    // The one box expected, compared character for character.
    QString message;
};

class Refusals : public MssidTest, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(Refusals, ShowTheirMessageAndWriteNoNetwork)
{
    const RefusalCase &c = GetParam();
    Refresh();
    ChooseNetwork(1);
    ChooseSecurity(QLatin1String(c.security));
    // An acceptable pass phrase comes first so that a WPA case fails for its own field and not for
    // this one. The case's fields follow and may replace it, as ShortPassPhrase does.
    Edit("passPhrase")->setText(QStringLiteral("a longer phrase"));
    for (const auto &[name, text] : c.fields)
        Edit(name)->setText(text);
    ASSERT_TRUE(sim->ClearSets(QLatin1String(kDevice)));
    Click("mssidApply");
    // Exactly one box: the checks stop at the first refusal.
    EXPECT_EQ(boxes, QStringList{c.message});
    for (const QString &oid : SetRequests().join(QLatin1Char(' ')).split(QLatin1Char(' ')))
        EXPECT_FALSE(oid.startsWith(Trv(QStringLiteral("3.3.3.1.")))) << oid.toStdString();
}

// Shared by the cases at 299 and 18001, one beyond each end, and by the empty field, which is
// refused with the same text.
const QString kGroupKeyRange = QStringLiteral("The range of 'Group Key Update Interval' is 300 to 18000.");

// Each value misses its rule narrowly: "seven77" has 7 characters where 8 are needed, "123456789"
// has 9 digits where 10 are needed. "12345678zz" has the right length, so it gets past the length
// check and fails for its last two characters.
INSTANTIATE_TEST_SUITE_P(Network, Refusals, ::testing::Values(
    RefusalCase{"EmptySsid", "WPA2-Personal", {{"ssid", QString()}}, QStringLiteral("Please input SSID!")},
    RefusalCase{"LeadingBlank", "WPA2-Personal", {{"ssid", QStringLiteral(" lobby")}},
                QStringLiteral("The first character can't be blank!")},
    RefusalCase{"GroupKeyBelow", "WPA-Personal", {{"intervalA", QStringLiteral("299")}}, kGroupKeyRange},
    RefusalCase{"GroupKeyAbove", "WPA-Personal", {{"intervalA", QStringLiteral("18001")}}, kGroupKeyRange},
    RefusalCase{"GroupKeyEmpty", "WPA-Auto-Personal", {{"intervalA", QString()}}, kGroupKeyRange},
    RefusalCase{"ShortPassPhrase", "WPA2-Personal", {{"passPhrase", QStringLiteral("seven77")}},
                QStringLiteral("The length of PassPhrase is between 8 and 63.")},
    RefusalCase{"SameSsidAsPrimary", "WPA2-Personal", {{"ssid", QStringLiteral("Norvale-A")}},
                QStringLiteral("The 11a Multi-SSID 1's SSID is same as Primary SSID")},
    RefusalCase{"ShortHexKey", "Open System", {{"key", QStringLiteral("123456789")}},
                QStringLiteral("The Lengh of key value must be 10")},
    RefusalCase{"KeyNotHex", "Shared Key", {{"key", QStringLiteral("12345678zz")}},
                QStringLiteral("Please input  Hexadecimal digits!")}),
    [](const ::testing::TestParamInfo<RefusalCase> &info) { return std::string(info.param.name); });

// Bounds that pass, and a key left as the device showed it: the key itself
// is not written, its slot is.
TEST_F(MssidTest, BoundsPassAndAMaskedKeyIsNeverWrittenBack)
{
    Refresh();
    ChooseNetwork(1);
    ChooseSecurity(QStringLiteral("Open System"));
    // 32 characters is the longest SSID that 802.11 allows.
    Edit("ssid")->setText(QString(32, u's'));
    // The mask is ten characters long like a valid key but holds no hexadecimal digit, so the page
    // has to recognise it before checking the digits.
    Edit("key")->setText(QStringLiteral("**********"));
    ASSERT_TRUE(sim->ClearSets(QLatin1String(kDevice)));
    Click("mssidApply");
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
    const QStringList requests = SetRequests();
    const QString all = requests.join(QLatin1Char(' '));
    // The slot (column 8) is written, while column 9, which holds the key, and column 13 must both
    // stay out of the requests. Writing the mask back would replace the real key by asterisks.
    EXPECT_TRUE(all.contains(Cell(8, 1, 2)));
    EXPECT_FALSE(all.contains(Cell(9, 1, 2)));
    EXPECT_FALSE(all.contains(Cell(13, 1, 2)));
    EXPECT_EQ(DeviceValue(*sim, Cell(4, 1, 2)), QString(32, u's'));

    // A new key of the right length is written, with its type.
    ASSERT_TRUE(sim->ClearSets(QLatin1String(kDevice)));
    // The network and its security are chosen again because an apply ends with a new read of the
    // page.
    ChooseNetwork(1);
    ChooseSecurity(QStringLiteral("Open System"));
    Edit("key")->setText(QStringLiteral("0a1b2c3d4e"));
    Edit("ssid")->setText(QStringLiteral("keyed"));
    Click("mssidApply");
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(DeviceValue(*sim, Cell(9, 1, 2)), QStringLiteral("0a1b2c3d4e"));
}

// The choices a network is offered follow its radio's primary network, and
// the fields shown follow the choice.
struct SecurityCase
{
    const char *name;
    QString primaryAuthentication;  // dot11MssidAuthentication of the primary
    // The offered items in the selector's order, which the comparison includes.
    QStringList choices;
    const char *choice;
    QString caption;
    // The visible fields in the order in which the test goes through the names; a different order
    // here would fail even with the right fields shown.
    QStringList shown;
};

class SecurityClasses : public MssidTest, public ::testing::WithParamInterface<SecurityCase>
{
};

// The full list without its three Enterprise entries, offered while the radio's primary network
// does not use an Enterprise security.
const QStringList kPersonalOnly = {"None", "Open System", "Shared Key", "WPA-Personal", "WPA2-Personal",
                                   "WPA-Auto-Personal"};
const QStringList kAllChoices = {"None", "Open System", "Shared Key", "WPA-Enterprise", "WPA-Personal",
                                 "WPA2-Enterprise", "WPA2-Personal", "WPA-Auto-Enterprise", "WPA-Auto-Personal"};

TEST_P(SecurityClasses, OfferTheRadiosChoicesAndShowTheClassFields)
{
    const SecurityCase &c = GetParam();
    // Set before the refresh, since the choices for network 1 are derived from the primary
    // network's authentication as the page read it.
    ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), Cell(6, 1, 1), u'i', c.primaryAuthentication));
    Refresh();
    ChooseNetwork(1);
    EXPECT_EQ(Items("security"), c.choices);
    ChooseSecurity(QLatin1String(c.choice));
    EXPECT_EQ(page->findChild<QGroupBox *>(QStringLiteral("securityGroup"))->title(), c.caption);
    QStringList shown;
    for (const char *name : {"keySize", "keyType", "keyIndex", "key", "cipher", "intervalA", "passPhrase",
                             "radiusServer", "radiusPort", "radiusSecret", "accountingMode"}) {
        // isHidden() tells whether the page hid the field itself. isVisible() would also be false
        // when a parent is not on the screen, and then no field would count as shown.
        if (!page->Field(name)->isHidden())
            shown << QLatin1String(name);
    }
    EXPECT_EQ(shown, c.shown);
}

// The primary's authentication 4 and 1 both leave the six personal choices, 7 opens all nine. The
// key fields appear for "None" as well as for the WEP choices.
INSTANTIATE_TEST_SUITE_P(Choices, SecurityClasses, ::testing::Values(
    SecurityCase{"PersonalPrimaryWep", QStringLiteral("4"), kPersonalOnly, "Shared Key", QStringLiteral("Key Settings"),
                 {"keySize", "keyType", "keyIndex", "key"}},
    SecurityCase{"PersonalPrimaryPassPhrase", QStringLiteral("1"), kPersonalOnly, "WPA-Auto-Personal",
                 QStringLiteral("PassPhrase Settings"), {"cipher", "intervalA", "passPhrase"}},
    SecurityCase{"EnterprisePrimary", QStringLiteral("7"), kAllChoices, "WPA-Enterprise",
                 QStringLiteral("Radius Server Settings"),
                 {"cipher", "intervalA", "radiusServer", "radiusPort", "radiusSecret", "accountingMode"}},
    SecurityCase{"NoneShowsKeys", QStringLiteral("1"), kPersonalOnly, "None", QStringLiteral("Key Settings"),
                 {"keySize", "keyType", "keyIndex", "key"}}),
    [](const ::testing::TestParamInfo<SecurityCase> &info) { return std::string(info.param.name); });

TEST_F(MssidTest, SecretsAreMaskedUntilShown)
{
    // An Enterprise primary network is needed first, or the selector would not offer
    // WPA2-Enterprise to network 1.
    ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), Cell(6, 1, 1), u'i', QStringLiteral("7")));
    Refresh();
    ChooseNetwork(1);
    ChooseSecurity(QStringLiteral("WPA2-Enterprise"));
    // text() returns the real content in every echo mode, so masking changes the display and not
    // the value the page works with.
    EXPECT_EQ(Edit("radiusSecret")->text(), QStringLiteral("radius-a"));
    EXPECT_FALSE(Edit("radiusServer")->isEnabled());
    // Each box is clicked twice to prove that the secret can be hidden again. The first element
    // names std::pair because the list's type is deduced from it; the second converts to it.
    for (const auto &[edit, box] : {std::pair{"passPhrase", "showPassPhrase"}, {"radiusSecret", "showRadiusSecret"}}) {
        EXPECT_EQ(Edit(edit)->echoMode(), QLineEdit::Password) << edit;
        page->FieldAs<QCheckBox>(box)->click();
        EXPECT_EQ(Edit(edit)->echoMode(), QLineEdit::Normal) << edit;
        page->FieldAs<QCheckBox>(box)->click();
        EXPECT_EQ(Edit(edit)->echoMode(), QLineEdit::Password) << edit;
    }
}

// The WEP key slots a network may take beside the other networks of its
// radio, and the key length each size and type allows.
struct SlotCase
{
    const char *name;
    // Values of other networks on the same radio, at indexes 2 and 4. Index 3 must stay untouched,
    // since that is the network under test.
    QList<Value> neighbours;
    QStringList offered;
};

class KeySlots : public MssidTest, public ::testing::WithParamInterface<SlotCase>
{
};

TEST_P(KeySlots, FollowTheOtherNetworksOfTheRadio)
{
    for (const Value &v : GetParam().neighbours)
        ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), v.oid, v.type, v.value)) << v.oid.toStdString();
    Refresh();
    // Network 2 is table index 3, with a possible neighbour on either side of it.
    ChooseNetwork(2);
    EXPECT_EQ(Items("keyIndex"), GetParam().offered);
}

// With this at 1, an encrypted neighbour of authentication 10 counts as dynamic and takes a slot;
// without it the same neighbour leaves all four free.
const QString kKeyWepType1 = Trv(QStringLiteral("2.1.3.3.2.1.1.12.1"));

// An encrypted WPA neighbour takes the second and third slot, a dynamic 802.1X neighbour the
// first. Together they leave the fourth: {1, 2, 3, 4} less {2, 3} less {1}. A WPA network whose
// encryption is off takes none, which is why the shipped guests-a blocks nothing.
INSTANTIATE_TEST_SUITE_P(Neighbours, KeySlots, ::testing::Values(
    // guests-a (network 1) is WPA2-Personal without encryption as shipped
    SlotCase{"NoEncryptedNeighbour", {}, {"First", "Second", "Third", "Fourth"}},
    SlotCase{"WpaNeighbour", {{Cell(7, 1, 2), u'i', QStringLiteral("1")}}, {"First", "Fourth"}},
    SlotCase{"StaticDot1xNeighbour",
             {{Cell(6, 1, 2), u'i', QStringLiteral("10")}, {Cell(7, 1, 2), u'i', QStringLiteral("1")}},
             {"First", "Second", "Third", "Fourth"}},
    SlotCase{"DynamicDot1xNeighbour",
             {{Cell(6, 1, 2), u'i', QStringLiteral("10")}, {Cell(7, 1, 2), u'i', QStringLiteral("1")},
              {kKeyWepType1, u'i', QStringLiteral("1")}},
             {"Second", "Third", "Fourth"}},
    SlotCase{"WpaAndDynamicDot1x",
             {{Cell(6, 1, 2), u'i', QStringLiteral("10")}, {Cell(7, 1, 2), u'i', QStringLiteral("1")},
              {kKeyWepType1, u'i', QStringLiteral("1")}, {Cell(3, 1, 4), u'i', QStringLiteral("1")},
              {Cell(4, 1, 4), u's', QStringLiteral("wpa")}, {Cell(6, 1, 4), u'i', QStringLiteral("4")},
              {Cell(7, 1, 4), u'i', QStringLiteral("1")}},
             {"Fourth"}}),
    [](const ::testing::TestParamInfo<SlotCase> &info) { return std::string(info.param.name); });

TEST_F(MssidTest, KeyLengthFollowsSizeAndType)
{
    Refresh();
    ChooseNetwork(1);
    ChooseSecurity(QStringLiteral("Open System"));
    auto *size = page->FieldAs<CNotifyComboBox>("keySize");
    auto *type = page->FieldAs<CNotifyComboBox>("keyType");
    // The limits stand for keys of 5, 13 and 16 bytes. A byte takes two hexadecimal digits or one
    // ASCII character, hence 10, 26 and 32 against 5, 13 and 16.
    const struct {
        int size;
        const char *type;
        int limit;
    } cases[] = {{0, "HEX", 10}, {1, "HEX", 26}, {2, "HEX", 32}, {0, "ASCII", 5}, {1, "ASCII", 13}, {2, "ASCII", 16}};
    for (const auto &c : cases) {
        // Refilled in each round so that an empty key is the work of this round's type choice.
        // Three characters fit the smallest limit of 5, so the limit itself does not cut the text.
        Edit("key")->setText(QStringLiteral("abc"));
        type->setCurrentIndex(type->findText(QLatin1String(c.type)));
        emit type->SelectionChanged(type->currentIndex());
        size->setCurrentIndex(c.size);
        emit size->SelectionChanged(c.size);
        EXPECT_EQ(Edit("key")->maxLength(), c.limit) << c.size << c.type;
        // Switching to ASCII empties the key.
        EXPECT_EQ(Edit("key")->text().isEmpty(), QLatin1String(c.type) == QLatin1String("ASCII")) << c.type;
    }
}

// A read for the Wireless page fills the values and the Wireless page's
// flags but leaves this page's list as it was.
TEST_F(MssidTest, ReadForTheWirelessPageLeavesTheListAlone)
{
    Refresh();
    // The device is changed after the refresh, so it now differs from what the page lists; a list
    // rebuilt by the next read would show a third network.
    ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), Cell(3, 1, 3), u'i', QStringLiteral("1")));
    ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), Trv(QStringLiteral("3.3.1.1.2.2")), u'i', QStringLiteral("1")));
    int tableReads = 0;
    QObject::connect(page, &CMultiSsidPage::TableReadForWirelessPage, page, [&] { ++tableReads; });
    // The return value reports that the read was started. The values arrive through the event
    // loop, which has to be pumped until the page is no longer busy.
    ASSERT_EQ(page->LoadForWirelessPage(), 1);
    ASSERT_TRUE(awtest::PumpUntil([this] { return !page->IsBusy(); }, 10000));
    EXPECT_EQ(tableReads, 1);
    EXPECT_EQ(Networks(), (QStringList{kOpenA, kGuestsA}));
    EXPECT_EQ(wireless->MssidFlag(1), 1);
    // The page's own refresh lists the new network.
    Refresh();
    // The two shipped networks and index 3, which was switched on above.
    EXPECT_EQ(Networks().size(), 3);
    // Still one: the page's own refresh does not announce itself to the Wireless page.
    EXPECT_EQ(tableReads, 1);
}

// What switching Multi-SSID on will do to the radios' AP modes, told after
// each read while Multi-SSID is on (the device supports no Multi-SSID with
// WDS unless its Information page says so).
struct EffectCase
{
    const char *name;
    QString firstApMode;   // dot11ApMode: 1 AP, 2 WDS with AP, 3 WDS
    QString secondApMode;
    // The boxes the refresh is expected to raise; empty where both radios already are access
    // points.
    QStringList boxes;
};

class MultiSsidEffects : public MssidTest, public ::testing::WithParamInterface<EffectCase>
{
};

TEST_P(MultiSsidEffects, AreToldAfterARead)
{
    const EffectCase &c = GetParam();
    // The placeholder takes the radio's number, counted from 1.
    const QString apMode = Trv(QStringLiteral("2.1.3.3.1.1.1.29.%1"));
    ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), apMode.arg(1), u'i', c.firstApMode));
    ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), apMode.arg(2), u'i', c.secondApMode));
    Refresh();
    // In SecondWds it is the second radio that would change, although Multi-SSID is on for the
    // first radio alone: one radio with it on is enough for both AP modes to be looked at.
    EXPECT_EQ(boxes, c.boxes);
}

const QString kApModeWillChange = QStringLiteral("If you enable Multi-SSID,AP Mode will be Access Point!");

INSTANTIATE_TEST_SUITE_P(ApModes, MultiSsidEffects, ::testing::Values(
    EffectCase{"BothAccessPoints", QStringLiteral("1"), QStringLiteral("1"), {}},
    EffectCase{"FirstWdsWithAp", QStringLiteral("2"), QStringLiteral("1"), {kApModeWillChange}},
    EffectCase{"SecondWds", QStringLiteral("1"), QStringLiteral("3"), {kApModeWillChange}}),
    [](const ::testing::TestParamInfo<EffectCase> &info) { return std::string(info.param.name); });

// Dynamic VLAN needs a security that asks a RADIUS server.
TEST_F(MssidTest, VlanTagModeFollowsTheSecurity)
{
    // Three things have to hold before the read: VLAN on for the radio, an Enterprise primary
    // network so that the Enterprise choices exist, and tag mode 2 on the device, so that "Manual"
    // below comes from the page and not from the device.
    ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), Trv(QStringLiteral("3.3.2.1.1.1")), u'i', QStringLiteral("1")));
    ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), Cell(6, 1, 1), u'i', QStringLiteral("7")));
    ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), Cell(21, 1, 2), u'i', QStringLiteral("2")));
    Refresh();
    ChooseNetwork(1);
    auto *mode = page->FieldAs<QComboBox>("vlanTagMode");
    const struct {
        const char *security;
        bool enabled;
    } cases[] = {{"WPA2-Personal", false}, {"WPA2-Enterprise", true}, {"None", false}, {"WPA-Auto-Enterprise", true}};
    // The securities alternate between the two kinds, so the selector has to be released again
    // after it was locked, and locked again after that.
    for (const auto &c : cases) {
        ChooseSecurity(QLatin1String(c.security));
        EXPECT_EQ(mode->isEnabled(), c.enabled) << c.security;
        // Locking alone is not enough: a selector left at Dynamic would show a mode that the
        // chosen security cannot serve.
        if (!c.enabled) {
            EXPECT_EQ(mode->currentText(), QStringLiteral("Manual")) << c.security;
        }
    }
}

// The Performance page's WMM boxes are the Multi-SSID page's while the
// chosen band's priority is on.
TEST_F(MssidTest, PerformanceWmmFollowsThePriorityState)
{
    CPerformancePage performance;
    performance.SetMultiSsidPage(page);
    performance.SetWirelessPage(wireless.get());
    // On first and off second, so the second round proves that the boxes are released again.
    for (const char *priority : {"1", "0"}) {
        ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), Trv(QStringLiteral("3.3.4.1.1.1")), u'i',
                                  QLatin1String(priority)));
        // The Multi-SSID page is read before the Performance page, so that its priority state is
        // current when the WMM boxes are set.
        Refresh();
        ASSERT_TRUE(performance.Refresh());
        ASSERT_TRUE(awtest::PumpUntil([&] { return !performance.Busy(); }, 10000));
        const bool on = QLatin1String(priority) == QLatin1String("1");
        // Priority is set for the first radio alone, yet the boxes of both radios follow it, since
        // that radio's band is the chosen one.
        for (const char *wmm : {"wmm1", "wmm2"})
            EXPECT_EQ(performance.Field(wmm)->isEnabled(), !on) << wmm << " priority " << priority;
    }
}

TEST_F(MssidTest, PageGrab)
{
    Refresh();
    // The macro has to expand to a string literal, as QStringLiteral takes nothing else.
    const QString folder = QStringLiteral(AW_TEST_OUTPUT_DIR);
    // save() does not create folders and would fail without this; mkpath also succeeds when the
    // folder is already there.
    QDir().mkpath(folder);
    EXPECT_TRUE(host.grab().save(QDir(folder).filePath(QStringLiteral("trv4610-multi-ssid.png"))));
}

} // namespace
