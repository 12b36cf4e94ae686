// The Multi-SSID page under the TRV-9150 build's record, over a simulated
// device in a device network (tests/apsim/in-device-network): what a refresh
// reads and lists for both radios, the switches, the security and key-slot
// choices, and what a save and a delete send, checked in the device's table
// and its log of accepted sets.

#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_list_ctrl.h"
#include "plugins/trv4610/pages/multi_ssid_page.h"
#include "plugins/trv4610/pages/wireless_page.h"
#include "plugins/trv4610/pages/wireless_radio_page.h"
#include "plugins/trv4610/tests/mssid_test_support.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <memory>

namespace trv9150mssid {

using namespace trvmssid;

QString State(int radio)
{
    return Trv(QStringLiteral("3.3.1.1.2.%1").arg(radio));
}

QString ApMode(int radio)
{
    return Trv(QStringLiteral("2.1.3.3.1.1.1.29.%1").arg(radio));
}

const QString kVlanState = Trv(QStringLiteral("3.3.2.1.1.1"));
const QString kInterval1 = Trv(QStringLiteral("2.1.3.3.2.1.1.7.1"));
const QString kKeyWepType1 = Trv(QStringLiteral("2.1.3.3.2.1.1.12.1"));

class Trv9150MssidTest : public MultiSsidPageTest
{
protected:
    void Put(const QList<Value> &values)
    {
        for (const Value &v : values)
            ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), v.oid, v.type, v.value)) << v.oid.toStdString();
    }
    void Choose(const char *combo, const QString &text)
    {
        auto *box = page->FieldAs<CNotifyComboBox>(combo);
        const int item = box->findText(text);
        ASSERT_GE(item, 0) << combo << " " << text.toStdString();
        box->setCurrentIndex(item);
        emit box->SelectionChanged(item);
    }
    void ChooseBand(int band) { Choose("band", page->BandSelector()->itemText(band)); }
    void ChooseIndex(int index) { Choose("ssidIndex", page->FieldAs<QComboBox>("ssidIndex")->itemText(index)); }
    QRadioButton *Radio(const char *name) const { return page->findChild<QRadioButton *>(QLatin1String(name)); }
    // The accepted sets with their values.
    QStringList Sets() const { return SetRequests(true); }
    bool AnySetUnder(const QString &prefix) const
    {
        for (const apsim::SetRecord &set : sim->Sets(QLatin1String(kDevice))) {
            if (set.oid.startsWith(prefix))
                return true;
        }
        return false;
    }
    QString DeviceValue(const QString &oid) const
    {
        QChar type;
        QString value;
        return sim->GetValue(QLatin1String(kDevice), oid, &type, &value) ? value : QStringLiteral("<none>");
    }
    void ClearLogs()
    {
        ASSERT_TRUE(sim->ClearSets(QLatin1String(kDevice)));
        boxes.clear();
        texts.clear();
    }
};

const QString kPrimaryA = QStringLiteral("Primary|Norvale-A|11a|OFF|OFF");
const QString kGuestsA = QStringLiteral("Multi-SSID1|guests-a|11a|WPA2-Personal|OFF");
// The primary row is the radio's own SSID and security: the second radio's
// WPA2-Personal.
const QString kPrimaryG = QStringLiteral("Primary|Norvale-G|11g|WPA2-Personal|OFF");

// The table of both radios, read without the later revision's columns and
// without the priority and second VLAN states (the walk's last step reaches
// the column after the thirteenth, as any walk's end does).
TEST_F(Trv9150MssidTest, ARefreshReadsBothRadiosThirteenColumnsAndNoLaterObject)
{
    ASSERT_TRUE(sim->ClearGets(QLatin1String(kDevice)));
    Refresh();
    const CNotifyListCtrl *table = page->TableList();
    ASSERT_EQ(table->RowCount(), 16);
    EXPECT_EQ(table->ItemText(1, 3), QStringLiteral("guests-a"));
    EXPECT_EQ(table->ItemText(8, 0), QStringLiteral("2"));
    EXPECT_EQ(table->ItemText(8, 3), QStringLiteral("Norvale-G"));
    QStringList later;
    bool tableRead = false;
    for (const apsim::ObjectReadRecord &read : sim->Gets(QLatin1String(kDevice))) {
        tableRead = tableRead || read.oid.startsWith(Trv(QStringLiteral("3.3.3.1.4.")));
        for (const QString &prefix : {Trv(QStringLiteral("3.3.4.")), Trv(QStringLiteral("3.3.2.1.1.2")),
                                      Trv(QStringLiteral("3.3.3.1.19.")),
                                      Trv(QStringLiteral("3.3.3.1.20.")), Trv(QStringLiteral("3.3.3.1.23."))}) {
            if (read.oid.startsWith(prefix))
                later << read.oid;
        }
    }
    EXPECT_TRUE(tableRead);
    EXPECT_TRUE(later.isEmpty()) << later.join(QLatin1Char(' ')).toStdString();
    // No per-radio state selectors and no WMM row; the radios' choice shows.
    EXPECT_TRUE(page->State(0)->isHidden());
    EXPECT_TRUE(page->Field("wmm")->isHidden());
    EXPECT_FALSE(Radio("bandBoth")->isHidden());
    EXPECT_EQ(texts.value(texts.size() - 1), QStringLiteral("Get OK."));
}

// The build's page has one list in sight, its own: none for the
// multi-device apply beside it.
TEST_F(Trv9150MssidTest, ThePageHasNoListForTheMultiDeviceApply)
{
    Refresh();
    EXPECT_EQ(page->FindField("ssids"), nullptr);
    EXPECT_EQ(page->SsidList(), nullptr);
    QStringList shown;
    for (const CNotifyListCtrl *list : page->findChildren<CNotifyListCtrl *>()) {
        if (!list->isHidden())
            shown << list->objectName();
    }
    EXPECT_EQ(shown, QStringList{QStringLiteral("networks")});
    EXPECT_EQ(page->SsidInUse(0, QStringLiteral("guests-a")), QString());
}

// What the list and the switches show for a device state: every enabled
// SSID of the radios that run Multi-SSID, whichever band is chosen.
struct ListCase
{
    const char *name;
    QList<Value> values;
    QStringList omitted;
    QStringList networks;
    const char *radio; // the checked radio button
    bool multiSsid;
    bool switchesEnabled; // "Enable Multi-SSID" and the three radio buttons
    bool bandEnabled;
};

class Trv9150MssidLists : public Trv9150MssidTest, public ::testing::WithParamInterface<ListCase>
{
};

TEST_P(Trv9150MssidLists, ShowTheEnabledSsidsOfTheRadiosOn)
{
    const ListCase &c = GetParam();
    Put(c.values);
    if (!c.omitted.isEmpty()) {
        ASSERT_TRUE(sim->Omit(QLatin1String(kDevice), c.omitted));
    }
    Refresh();
    EXPECT_EQ(Networks(), c.networks);
    EXPECT_TRUE(Radio(c.radio)->isChecked()) << c.radio;
    EXPECT_EQ(page->MultiSsidBox()->isChecked(), c.multiSsid);
    EXPECT_EQ(page->MultiSsidBox()->isEnabled(), c.switchesEnabled);
    for (const char *radio : {"bandBoth", "band11a", "band11g"})
        EXPECT_EQ(Radio(radio)->isEnabled(), c.switchesEnabled) << radio;
    EXPECT_EQ(page->BandSelector()->isEnabled(), c.bandEnabled);
    // The choice of band changes nothing in the list.
    if (c.bandEnabled) {
        ChooseBand(1);
        EXPECT_EQ(Networks(), c.networks);
    }
}

INSTANTIATE_TEST_SUITE_P(States, Trv9150MssidLists, ::testing::Values(
    ListCase{"FirstRadioOnly", {}, {}, {kPrimaryA, kGuestsA}, "band11a", true, true, false},
    ListCase{"BothRadios", {{State(2), u'i', QStringLiteral("1")}}, {},
             {kPrimaryA, kGuestsA, kPrimaryG}, "bandBoth", true, true, true},
    ListCase{"SecondRadioOnly", {{State(1), u'i', QStringLiteral("0")}, {State(2), u'i', QStringLiteral("1")}}, {},
             {kPrimaryG}, "band11g", true, true, false},
    ListCase{"NeitherRadio", {{State(1), u'i', QStringLiteral("0")}}, {}, {}, "bandBoth", false, true, false},
    // VLAN holds Multi-SSID on both radios (the second radio's SSIDs are
    // listed though the device had it off); the tags show.
    ListCase{"VlanOn", {{kVlanState, u'i', QStringLiteral("1")}, {Cell(10, 1, 2), u'i', QStringLiteral("12")}}, {},
             {QStringLiteral("Primary|Norvale-A|11a|OFF|1"), QStringLiteral("Multi-SSID1|guests-a|11a|WPA2-Personal|12"),
              QStringLiteral("Primary|Norvale-G|11g|WPA2-Personal|1")},
             "bandBoth", true, false, true},
    // WEP is "WEP" with encryption on, "OFF" without; a row the walk left
    // out leaves the later SSIDs named by their own index.
    ListCase{"WepAndAGap",
             {{Cell(3, 1, 4), u'i', QStringLiteral("1")}, {Cell(4, 1, 4), u's', QStringLiteral("lobby")},
              {Cell(6, 1, 4), u'i', QStringLiteral("2")}, {Cell(7, 1, 4), u'i', QStringLiteral("1")},
              {Cell(3, 1, 5), u'i', QStringLiteral("1")}, {Cell(4, 1, 5), u's', QStringLiteral("hall")}},
             {Cell(3, 1, 3), Cell(4, 1, 3), Cell(5, 1, 3), Cell(6, 1, 3), Cell(7, 1, 3), Cell(8, 1, 3), Cell(9, 1, 3),
              Cell(10, 1, 3), Cell(11, 1, 3), Cell(12, 1, 3), Cell(13, 1, 3)},
             {kPrimaryA, kGuestsA, QStringLiteral("Multi-SSID3|lobby|11a|WEP|OFF"),
              QStringLiteral("Multi-SSID4|hall|11a|OFF|OFF")},
             "band11a", true, true, false}),
    [](const ::testing::TestParamInfo<ListCase> &info) { return std::string(info.param.name); });

// A click on a row of the list shows that SSID, on its band.
TEST_F(Trv9150MssidTest, AClickedRowShowsItsOwnSsidOnItsBand)
{
    Put({{State(2), u'i', QStringLiteral("1")}});
    Refresh();
    const struct {
        int row;
        const char *index;
        const char *band;
        const char *ssid;
    } clicks[] = {{2, "Primary SSID", "IEEE 802.11g", "Norvale-G"},
                  {1, "Multi-SSID 1", "IEEE 802.11a", "guests-a"},
                  {0, "Primary SSID", "IEEE 802.11a", "Norvale-A"}};
    for (const auto &click : clicks) {
        page->NetworkList()->SelectItem(click.row);
        EXPECT_EQ(page->FieldAs<QComboBox>("ssidIndex")->currentText(), QLatin1String(click.index)) << click.ssid;
        EXPECT_EQ(page->BandSelector()->currentText(), QLatin1String(click.band)) << click.ssid;
        EXPECT_EQ(Edit("ssid")->text(), QLatin1String(click.ssid));
        EXPECT_TRUE(page->FieldAs<QPushButton>("mssidDelete")->isEnabled());
    }
    // The primary SSID is only shown: its name and security belong to the
    // radio's page.
    EXPECT_FALSE(Edit("ssid")->isEnabled());
    EXPECT_FALSE(page->Field("security")->isEnabled());
}

// A Multi-SSID secured with each kind: the one row write carries the kind's
// columns, the states and the VLAN state go first, the AP modes last.
struct SecureCase
{
    const char *name;
    const char *security;
    // A choice of key type or cipher ("" none) before the fields are typed.
    std::pair<const char *, const char *> choice;
    QList<std::pair<const char *, QString>> fields;
    QStringList rowColumns; // the columns of the row write, in the table's order
    QList<std::pair<int, QString>> stored; // column and the device's value after the save
};

class Trv9150MssidSecured : public Trv9150MssidTest, public ::testing::WithParamInterface<SecureCase>
{
};

TEST_P(Trv9150MssidSecured, SaveWritesTheRowOnceThenTheApModes)
{
    const SecureCase &c = GetParam();
    // The primary SSID of the first radio asks a RADIUS server: the
    // enterprise kinds are offered.
    Put({{Cell(6, 1, 1), u'i', QStringLiteral("7")}});
    Refresh();
    ChooseIndex(3);
    Choose("security", QLatin1String(c.security));
    if (*c.choice.first)
        Choose(c.choice.first, QLatin1String(c.choice.second));
    Edit("ssid")->setText(QStringLiteral("third"));
    for (const auto &[name, text] : c.fields)
        Edit(name)->setText(text);
    ClearLogs();
    Click("mssidApply");
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
    QStringList expected{State(1) + QStringLiteral("=1 ") + State(2) + QStringLiteral("=0"),
                         kVlanState + QStringLiteral("=0")};
    const bool wpa = QLatin1String(c.security).contains(QLatin1String("WPA"));
    if (wpa)
        expected << kInterval1 + QStringLiteral("=3600");
    QStringList row;
    for (const QString &column : c.rowColumns)
        row << Cell(column.section(QLatin1Char('='), 0, 0).toInt(), 1, 4) + QLatin1Char('=')
                   + column.section(QLatin1Char('='), 1);
    expected << row.join(QLatin1Char(' '));
    // Only the first radio runs Multi-SSID: its AP mode goes to "Access
    // Point" (written with the second radio's as it stands).
    expected << ApMode(1) + QStringLiteral("=1 ") + ApMode(2) + QStringLiteral("=1");
    EXPECT_EQ(Sets(), expected);
    for (const auto &[column, value] : c.stored)
        EXPECT_EQ(DeviceValue(Cell(column, 1, 4)), value) << column;
    EXPECT_TRUE(texts.contains(QStringLiteral("Multi-SSID set success!"))) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Networks().value(2).section(QLatin1Char('|'), 0, 1), QStringLiteral("Multi-SSID3|third"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, Trv9150MssidSecured, ::testing::Values(
    // "None" goes as Open System without encryption.
    SecureCase{"None", "None", {"", ""}, {}, {"3=1", "4=third", "6=1", "7=0", "5=1"}, {{6, "1"}, {7, "0"}}},
    // A hexadecimal key of 64 bits with its type and slot.
    SecureCase{"OpenSystemHexKey", "Open System", {"", ""}, {{"key", QStringLiteral("0a1b2c3d4e")}},
               {"3=1", "4=third", "6=1", "7=1", "8=1", "9=0a1b2c3d4e", "13=2", "5=1"}, {{9, "0a1b2c3d4e"}, {6, "1"}}},
    // An ASCII key goes as the hexadecimal codes of its characters.
    SecureCase{"SharedKeyAsciiKey", "Shared Key", {"keyType", "ASCII"}, {{"key", QStringLiteral("ABCDE")}},
               {"3=1", "4=third", "6=2", "7=1", "8=1", "9=4142434445", "13=1", "5=1"}, {{9, "4142434445"}, {13, "1"}}},
    SecureCase{"WpaPersonal", "WPA-Personal", {"cipher", "AES"}, {{"passPhrase", QStringLiteral("eight888")}},
               {"3=1", "4=third", "6=4", "7=1", "11=2", "12=eight888", "5=1"}, {{12, "eight888"}, {6, "4"}}},
    SecureCase{"Wpa2Personal", "WPA2-Personal", {"cipher", "TKIP"}, {{"passPhrase", QString(63, u'p')}},
               {"3=1", "4=third", "6=6", "7=1", "11=3", "12=" + QString(63, u'p'), "5=1"}, {{6, "6"}}},
    SecureCase{"WpaAutoPersonal", "WPA-Auto-Personal", {"cipher", "Auto"}, {{"passPhrase", QStringLiteral("auto phrase")}},
               {"3=1", "4=third", "6=8", "7=1", "11=1", "12=auto phrase", "5=1"}, {{6, "8"}}},
    // The enterprise kinds write no pass phrase.
    SecureCase{"WpaEnterprise", "WPA-Enterprise", {"cipher", "Auto"}, {}, {"3=1", "4=third", "6=5", "7=1", "11=1", "5=1"}, {{6, "5"}}},
    SecureCase{"Wpa2Enterprise", "WPA2-Enterprise", {"cipher", "AES"}, {}, {"3=1", "4=third", "6=7", "7=1", "11=2", "5=1"}, {{6, "7"}}}),
    [](const ::testing::TestParamInfo<SecureCase> &info) { return std::string(info.param.name); });

// A key shown as the device's mask stays unchanged: its slot is written,
// the key and its type are not.
TEST_F(Trv9150MssidTest, AMaskedKeyIsNotWrittenBack)
{
    Put({{Cell(3, 1, 4), u'i', QStringLiteral("1")}, {Cell(4, 1, 4), u's', QStringLiteral("lobby")},
         {Cell(6, 1, 4), u'i', QStringLiteral("1")}, {Cell(7, 1, 4), u'i', QStringLiteral("1")},
         {Cell(9, 1, 4), u's', QStringLiteral("**********")}});
    Refresh();
    ChooseIndex(3);
    ASSERT_EQ(page->FieldAs<QComboBox>("security")->currentText(), QStringLiteral("Open System"));
    ClearLogs();
    Click("mssidApply");
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(AnySetUnder(Cell(8, 1, 4)));
    EXPECT_FALSE(AnySetUnder(Cell(9, 1, 4)));
    EXPECT_FALSE(AnySetUnder(Cell(13, 1, 4)));
}

// Each refused check: its message, its field turned to with its text
// selected; the states already written, no table entry and no AP mode.
struct RefusalCase
{
    const char *name;
    QList<Value> values;
    int band;
    int index;
    const char *security;
    QList<std::pair<const char *, QString>> fields;
    QString message;
    const char *field; // the field focused, "" for none
};

class Trv9150MssidRefusals : public Trv9150MssidTest, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(Trv9150MssidRefusals, ShowTheirMessageAndWriteNothing)
{
    const RefusalCase &c = GetParam();
    Put(c.values);
    Refresh();
    ChooseBand(c.band);
    ChooseIndex(c.index);
    if (QLatin1String(c.security) != QLatin1String(""))
        Choose("security", QLatin1String(c.security));
    for (const auto &[name, text] : c.fields)
        Edit(name)->setText(text);
    ClearLogs();
    Click("mssidApply");
    EXPECT_EQ(boxes, QStringList{c.message});
    if (*c.field) {
        QLineEdit *field = Edit(c.field);
        EXPECT_EQ(page->focusWidget(), field) << c.field;
        EXPECT_EQ(field->selectedText(), field->text()) << c.field;
    }
    // The checks come before every write: not even the states go out.
    EXPECT_FALSE(AnySetUnder(State(1)));
    EXPECT_FALSE(AnySetUnder(kVlanState));
    EXPECT_FALSE(AnySetUnder(Trv(QStringLiteral("3.3.3.1.")))) << Sets().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(AnySetUnder(Trv(QStringLiteral("2.1.3.3.1.1.1.29."))));
    EXPECT_FALSE(page->IsBusy());
}

const QList<Value> kBothRadiosOn = {{State(2), u'i', QStringLiteral("1")}};
const QList<Value> kSecondRadioThird = {{State(2), u'i', QStringLiteral("1")},
                                        {Cell(3, 2, 3), u'i', QStringLiteral("1")},
                                        {Cell(4, 2, 3), u's', QStringLiteral("hall")}};
const QString kIntervalRange = QStringLiteral("Please input a number between 300 and 18000.");
const QString kPhraseLength = QStringLiteral("The length of PassPhrase is between 8 and 63.");

INSTANTIATE_TEST_SUITE_P(Checks, Trv9150MssidRefusals, ::testing::Values(
    RefusalCase{"EmptyVlanId", {{kVlanState, u'i', QStringLiteral("1")}}, 0, 0, "", {{"vlanId", QString()}},
                QStringLiteral("Please input VLAN ID!"), "vlanId"},
    RefusalCase{"EmptySsid", {}, 0, 2, "None", {{"ssid", QString()}}, QStringLiteral("Please input SSID!"), "ssid"},
    RefusalCase{"LeadingBlank", {}, 0, 2, "None", {{"ssid", QStringLiteral(" hall")}},
                QStringLiteral("The first character can't be blank!"), "ssid"},
    RefusalCase{"IntervalBelow", {}, 0, 2, "WPA-Personal",
                {{"ssid", QStringLiteral("hall")}, {"intervalA", QStringLiteral("299")},
                 {"passPhrase", QStringLiteral("eight888")}},
                kIntervalRange, "intervalA"},
    RefusalCase{"IntervalAbove", kBothRadiosOn, 1, 2, "WPA2-Personal",
                {{"ssid", QStringLiteral("hall")}, {"intervalG", QStringLiteral("18001")},
                 {"passPhrase", QStringLiteral("eight888")}},
                kIntervalRange, "intervalG"},
    RefusalCase{"IntervalEmpty", {}, 0, 2, "WPA-Auto-Personal",
                {{"ssid", QStringLiteral("hall")}, {"intervalA", QString()}, {"passPhrase", QStringLiteral("eight888")}},
                kIntervalRange, "intervalA"},
    RefusalCase{"PhraseOfSeven", {}, 0, 2, "WPA-Personal",
                {{"ssid", QStringLiteral("hall")}, {"passPhrase", QStringLiteral("seven77")}}, kPhraseLength,
                "passPhrase"},
    RefusalCase{"SameAsThePrimary", {}, 0, 2, "None", {{"ssid", QStringLiteral("Norvale-A")}},
                QStringLiteral("The 11a Multi-SSID 2's SSID is same as Primary SSID"), "ssid"},
    RefusalCase{"SameAsAnotherMultiSsid", {}, 0, 3, "None", {{"ssid", QStringLiteral("guests-a")}},
                QStringLiteral("The 11a Multi-SSID 3's SSID is same as Multi-SSID 1"), "ssid"},
    RefusalCase{"SameOnTheSecondRadio", kSecondRadioThird, 1, 5, "None", {{"ssid", QStringLiteral("hall")}},
                QStringLiteral("The 11g Multi-SSID 5's SSID is same as Multi-SSID 2"), "ssid"},
    RefusalCase{"HexKeyOfNine", {}, 0, 2, "Open System",
                {{"ssid", QStringLiteral("hall")}, {"key", QStringLiteral("123456789")}},
                QStringLiteral("The Lengh of key value must be 10"), "key"},
    RefusalCase{"KeyNotHex", {}, 0, 2, "Shared Key",
                {{"ssid", QStringLiteral("hall")}, {"key", QStringLiteral("12345678zz")}},
                QStringLiteral("Please input  Hexadecimal digits!"), ""}),
    [](const ::testing::TestParamInfo<RefusalCase> &info) { return std::string(info.param.name); });

// The three notices of a save only inform: the row is written after them.
struct NoticeCase
{
    const char *name;
    QList<Value> values;
    int index;
    const char *security;
    QList<std::pair<const char *, QString>> fields;
    QStringList boxes;
};

class Trv9150MssidNotices : public Trv9150MssidTest, public ::testing::WithParamInterface<NoticeCase>
{
};

TEST_P(Trv9150MssidNotices, InformAndTheSaveGoesOn)
{
    const NoticeCase &c = GetParam();
    Put(c.values);
    Refresh();
    ChooseIndex(c.index);
    Choose("security", QLatin1String(c.security));
    Edit("ssid")->setText(QStringLiteral("noticed"));
    for (const auto &[name, text] : c.fields)
        Edit(name)->setText(text);
    ClearLogs();
    Click("mssidApply");
    EXPECT_EQ(boxes, c.boxes);
    EXPECT_EQ(DeviceValue(Cell(4, 1, c.index + 1)), QStringLiteral("noticed"));
    EXPECT_TRUE(AnySetUnder(ApMode(1)));
}

// An enabled SSID of the first radio at Multi-SSID 2 with WEP in `slot`.
QList<Value> WepNeighbour(const char *slot)
{
    return {{Cell(3, 1, 3), u'i', QStringLiteral("1")}, {Cell(4, 1, 3), u's', QStringLiteral("wep3")},
            {Cell(6, 1, 3), u'i', QStringLiteral("1")}, {Cell(7, 1, 3), u'i', QStringLiteral("1")},
            {Cell(8, 1, 3), u'i', QLatin1String(slot)}};
}

const QString kKeyUsed = QStringLiteral("Key value is used by SSID! \nTo change Key value affects other SSID settings.");
const QString kIntervalUsed = QStringLiteral("Group Key Update Interval is used by SSID!\nTo change Group Key Update "
                                             "Interval affects other SSID settings.");
const QString kSlotsTaken = QStringLiteral("WPA or PSK will use key slot 2 and 3.\nOther Multiple SSID which uses WEP "
                                           "key 2 and 3 will be set to no security.");

INSTANTIATE_TEST_SUITE_P(Save, Trv9150MssidNotices, ::testing::Values(
    NoticeCase{"KeyValueShared", WepNeighbour("1"), 3, "Open System", {{"key", QStringLiteral("0a1b2c3d4e")}},
               {kKeyUsed}},
    NoticeCase{"KeyInAnotherSlot", WepNeighbour("4"), 3, "Open System", {{"key", QStringLiteral("0a1b2c3d4e")}}, {}},
    // guests-a uses WPA: the radio's interval is shared.
    NoticeCase{"IntervalChanged", {}, 3, "WPA-Personal",
               {{"intervalA", QStringLiteral("600")}, {"passPhrase", QStringLiteral("eight888")}}, {kIntervalUsed}},
    NoticeCase{"IntervalAsRead", {}, 3, "WPA-Personal", {{"passPhrase", QStringLiteral("eight888")}}, {}},
    NoticeCase{"WepInSlotTwo", WepNeighbour("2"), 4, "WPA2-Personal", {{"passPhrase", QStringLiteral("eight888")}},
               {kSlotsTaken}},
    NoticeCase{"WepInSlotOne", WepNeighbour("1"), 4, "WPA2-Personal", {{"passPhrase", QStringLiteral("eight888")}},
               {}}),
    [](const ::testing::TestParamInfo<NoticeCase> &info) { return std::string(info.param.name); });

// Bounds that pass: an interval of 300 and of 18000, a pass phrase of 8.
TEST_F(Trv9150MssidTest, TheBoundsThemselvesPass)
{
    Refresh();
    for (const char *interval : {"300", "18000"}) {
        ChooseIndex(2);
        Choose("security", QStringLiteral("WPA-Personal"));
        Edit("ssid")->setText(QStringLiteral("hall"));
        Edit("intervalA")->setText(QLatin1String(interval));
        Edit("passPhrase")->setText(QStringLiteral("eight888"));
        ClearLogs();
        Click("mssidApply");
        EXPECT_TRUE(boxes.isEmpty() || boxes.first().startsWith(QLatin1String("Group Key")))
            << boxes.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(DeviceValue(kInterval1), QLatin1String(interval));
        EXPECT_EQ(DeviceValue(Cell(12, 1, 3)), QStringLiteral("eight888"));
    }
}

// With an empty table the save stops without a word, and (its checks
// coming before every write) writes nothing, not even the states.
TEST_F(Trv9150MssidTest, WithoutATableTheSaveStopsSilentlyBeforeAnyWrite)
{
    ASSERT_TRUE(sim->Omit(QLatin1String(kDevice), {Trv(QStringLiteral("3.3.3"))}));
    Refresh();
    ASSERT_EQ(page->TableList()->RowCount(), 0);
    ClearLogs();
    Click("mssidApply");
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Sets().isEmpty()) << Sets().join(QLatin1Char('|')).toStdString();
}

// The security choices of a Multi-SSID follow its radio's primary SSID, and
// its key-index choices the other SSIDs of the radio.
struct ChoiceCase
{
    const char *name;
    QList<Value> values;
    QStringList security;
    QStringList keyIndexes;
};

class Trv9150MssidChoices : public Trv9150MssidTest, public ::testing::WithParamInterface<ChoiceCase>
{
};

TEST_P(Trv9150MssidChoices, FollowTheOtherSsidsOfTheRadio)
{
    const ChoiceCase &c = GetParam();
    Put(c.values);
    Refresh();
    ChooseIndex(2);
    EXPECT_EQ(Items("security"), c.security);
    Choose("security", QStringLiteral("Open System"));
    EXPECT_EQ(Items("keyIndex"), c.keyIndexes);
}

const QStringList kPersonal = {"None", "Open System", "Shared Key", "WPA-Personal", "WPA2-Personal",
                               "WPA-Auto-Personal"};
const QStringList kEveryKind = {"None", "Open System", "Shared Key", "WPA-Enterprise", "WPA-Personal",
                                "WPA2-Enterprise", "WPA2-Personal", "WPA-Auto-Enterprise", "WPA-Auto-Personal"};
const QStringList kFourSlots = {"First", "Second", "Third", "Fourth"};
const Value kGuestsEncrypted{Cell(7, 1, 2), u'i', QStringLiteral("1")};
const Value kGuestsDot1x{Cell(6, 1, 2), u'i', QStringLiteral("10")};
const Value kDynamicWep{kKeyWepType1, u'i', QStringLiteral("1")};

INSTANTIATE_TEST_SUITE_P(OtherSsids, Trv9150MssidChoices, ::testing::Values(
    // guests-a (Multi-SSID 1) is WPA2-Personal without encryption as shipped.
    ChoiceCase{"NothingEncrypted", {}, kPersonal, kFourSlots},
    ChoiceCase{"EnterprisePrimary", {{Cell(6, 1, 1), u'i', QStringLiteral("5")}}, kEveryKind, kFourSlots},
    // 802.1x on the primary: Enterprise only with dynamic WEP, encryption
    // off, or its key in the first or fourth slot.
    ChoiceCase{"StaticDot1xPrimaryInSlotTwo",
               {{Cell(6, 1, 1), u'i', QStringLiteral("10")}, {Cell(7, 1, 1), u'i', QStringLiteral("1")},
                {Cell(8, 1, 1), u'i', QStringLiteral("2")}},
               kPersonal, kFourSlots},
    // The primary's dynamic WEP takes the first slot.
    ChoiceCase{"DynamicDot1xPrimary",
               {{Cell(6, 1, 1), u'i', QStringLiteral("10")}, {Cell(7, 1, 1), u'i', QStringLiteral("1")},
                {Cell(8, 1, 1), u'i', QStringLiteral("2")}, kDynamicWep},
               kEveryKind, {"Second", "Third", "Fourth"}},
    ChoiceCase{"WpaNeighbour", {kGuestsEncrypted}, kPersonal, {"First", "Fourth"}},
    ChoiceCase{"StaticDot1xNeighbour", {kGuestsEncrypted, kGuestsDot1x}, kPersonal, kFourSlots},
    ChoiceCase{"DynamicDot1xNeighbour", {kGuestsEncrypted, kGuestsDot1x, kDynamicWep}, kPersonal,
               {"Second", "Third", "Fourth"}},
    ChoiceCase{"WpaAndDynamicDot1x",
               {kGuestsEncrypted, kGuestsDot1x, kDynamicWep, {Cell(3, 1, 4), u'i', QStringLiteral("1")},
                {Cell(4, 1, 4), u's', QStringLiteral("wpa")}, {Cell(6, 1, 4), u'i', QStringLiteral("4")},
                {Cell(7, 1, 4), u'i', QStringLiteral("1")}},
               kPersonal, {"Fourth"}},
    // A neighbour switched off or on the other radio leaves every slot.
    ChoiceCase{"WpaNeighbourOff", {kGuestsEncrypted, {Cell(3, 1, 2), u'i', QStringLiteral("0")}}, kPersonal, kFourSlots},
    ChoiceCase{"WpaOnTheOtherRadio",
               {{Cell(3, 2, 2), u'i', QStringLiteral("1")}, {Cell(6, 2, 2), u'i', QStringLiteral("4")},
                {Cell(7, 2, 2), u'i', QStringLiteral("1")}},
               kPersonal, kFourSlots}),
    [](const ::testing::TestParamInfo<ChoiceCase> &info) { return std::string(info.param.name); });

// The primary SSID of the first radio uses 802.1x with its key in the first
// slot: the Multi-SSIDs are offered the enterprise kinds too.
const QList<Value> kDot1xPrimary = {{Cell(6, 1, 1), u'i', QStringLiteral("10")},
                                    {Cell(7, 1, 1), u'i', QStringLiteral("1")}};

// The rows each kind shows and the controls it enables; 802.1x (a primary
// SSID's kind) has its own cipher and RADIUS rows, the RADIUS values are
// never editable, and the primary SSID's rows are only shown.
TEST_F(Trv9150MssidTest, EachKindShowsAndEnablesItsRows)
{
    Put(kDot1xPrimary);
    Refresh();
    const char *const rows[] = {"keySize", "keyType", "keyIndex", "key", "cipherBound", "xradiusServer",
                                "cipher", "intervalA", "passPhrase", "radiusServer", "radiusPort", "radiusSecret"};
    const struct {
        int index;
        const char *security; // "" keeps the one read
        const char *title;
        QStringList shown;
        QStringList enabled;
    } kinds[] = {
        {2, "None", "Key Settings", {"keySize", "keyType", "keyIndex", "key"}, {}},
        {2, "Shared Key", "Key Settings", {"keySize", "keyType", "keyIndex", "key"},
         {"keySize", "keyType", "keyIndex", "key"}},
        {2, "WPA-Personal", "PassPhrase Settings", {"cipher", "intervalA", "passPhrase"},
         {"cipher", "intervalA", "passPhrase"}},
        {2, "WPA2-Enterprise", "Radius Server Settings",
         {"cipher", "intervalA", "radiusServer", "radiusPort", "radiusSecret"}, {"cipher"}},
        {0, "", "802.1x Settings", {"keySize", "keyType", "keyIndex", "key", "cipherBound", "xradiusServer"}, {}},
    };
    for (const auto &kind : kinds) {
        ChooseIndex(kind.index);
        if (*kind.security)
            Choose("security", QLatin1String(kind.security));
        EXPECT_EQ(page->findChild<QGroupBox *>(QStringLiteral("securityGroup"))->title(), QLatin1String(kind.title));
        QStringList shown, enabled;
        for (const char *name : rows) {
            if (!page->Field(name)->isHidden())
                shown << QLatin1String(name);
            if (page->Field(name)->isEnabled())
                enabled << QLatin1String(name);
        }
        EXPECT_EQ(shown, kind.shown) << kind.title;
        EXPECT_EQ(enabled, kind.enabled) << kind.title;
    }
}

// The pass phrase and the RADIUS secret are masked until their box shows
// them.
TEST_F(Trv9150MssidTest, SecretsAreMaskedUntilShown)
{
    Put(kDot1xPrimary);
    Refresh();
    const struct {
        const char *security;
        const char *secret;
        const char *box;
    } secrets[] = {{"WPA-Personal", "passPhrase", "showPassPhrase"},
                   {"WPA2-Enterprise", "radiusSecret", "showRadiusSecret"}};
    for (const auto &secret : secrets) {
        ChooseIndex(1);
        Choose("security", QLatin1String(secret.security));
        ASSERT_FALSE(page->Field(secret.box)->isHidden()) << secret.box;
        EXPECT_EQ(Edit(secret.secret)->echoMode(), QLineEdit::Password) << secret.secret;
        page->FieldAs<QCheckBox>(secret.box)->click();
        EXPECT_EQ(Edit(secret.secret)->echoMode(), QLineEdit::Normal) << secret.secret;
        page->FieldAs<QCheckBox>(secret.box)->click();
        EXPECT_EQ(Edit(secret.secret)->echoMode(), QLineEdit::Password) << secret.secret;
    }
    EXPECT_EQ(Edit("radiusSecret")->text(), QStringLiteral("radius-a"));
}

// The key's length follows its size and type; a key read as hexadecimal
// gives the size.
TEST_F(Trv9150MssidTest, KeySizeAndTypeRuleTheKeyLength)
{
    Put({{Cell(3, 1, 3), u'i', QStringLiteral("1")}, {Cell(4, 1, 3), u's', QStringLiteral("wep")},
         {Cell(6, 1, 3), u'i', QStringLiteral("1")}, {Cell(7, 1, 3), u'i', QStringLiteral("1")},
         {Cell(9, 1, 3), u's', QString(26, u'a')}});
    Refresh();
    ChooseIndex(2);
    EXPECT_EQ(page->FieldAs<QComboBox>("keySize")->currentIndex(), 1);
    const struct {
        int size;
        const char *type;
        int limit;
    } cases[] = {{0, "HEX", 10}, {1, "HEX", 26}, {2, "HEX", 32}, {0, "ASCII", 5}, {1, "ASCII", 13}, {2, "ASCII", 16}};
    for (const auto &c : cases) {
        Edit("key")->setText(QStringLiteral("abc"));
        Choose("keyType", QLatin1String(c.type));
        Choose("keySize", Items("keySize").value(c.size));
        EXPECT_EQ(Edit("key")->maxLength(), c.limit) << c.size << c.type;
        EXPECT_EQ(Edit("key")->text().isEmpty(), QLatin1String(c.type) == QLatin1String("ASCII")) << c.type;
    }
}

// VLAN on holds Multi-SSID on both radios; a save with the primary SSID
// chosen writes its tag alone, then both radios' AP modes. VLAN off and
// Multi-SSID off: the states and the VLAN state, nothing else.
TEST_F(Trv9150MssidTest, VlanOnWritesThePrimarysTagAndOffWritesOnlyTheStates)
{
    Refresh();
    page->VlanBox()->click();
    EXPECT_TRUE(page->MultiSsidBox()->isChecked());
    EXPECT_FALSE(page->MultiSsidBox()->isEnabled());
    EXPECT_TRUE(Radio("bandBoth")->isChecked());
    EXPECT_FALSE(Radio("band11a")->isEnabled());
    EXPECT_TRUE(page->BandSelector()->isEnabled());
    ChooseIndex(0);
    EXPECT_TRUE(Edit("vlanId")->isEnabled());
    Edit("vlanId")->setText(QStringLiteral("42"));
    ClearLogs();
    Click("mssidApply");
    EXPECT_EQ(Sets(),
              (QStringList{State(1) + QStringLiteral("=1 ") + State(2) + QStringLiteral("=1"),
                           kVlanState + QStringLiteral("=1"), Cell(10, 1, 1) + QStringLiteral("=42"),
                           ApMode(1) + QStringLiteral("=1 ") + ApMode(2) + QStringLiteral("=1")}));
    EXPECT_EQ(DeviceValue(Cell(10, 1, 1)), QStringLiteral("42"));

    page->VlanBox()->click();
    EXPECT_TRUE(page->MultiSsidBox()->isEnabled());
    page->MultiSsidBox()->click();
    ASSERT_FALSE(page->MultiSsidBox()->isChecked());
    EXPECT_TRUE(Networks().isEmpty());
    ClearLogs();
    Click("mssidApply");
    EXPECT_EQ(Sets(), (QStringList{State(1) + QStringLiteral("=0 ") + State(2) + QStringLiteral("=0"),
                                          kVlanState + QStringLiteral("=0")}));
}

// Both radios in a WDS mode: one warning at the read; the save with both
// radios chosen forces "Access Point" on both.
TEST_F(Trv9150MssidTest, SavingWithBothRadiosInWdsForcesAccessPointOnBoth)
{
    Put({{State(2), u'i', QStringLiteral("1")}, {ApMode(1), u'i', QStringLiteral("3")},
         {ApMode(2), u'i', QStringLiteral("2")}});
    Refresh();
    EXPECT_EQ(boxes, QStringList{QStringLiteral("If you enable Multi-SSID,AP Mode will be Access Point!")});
    // Once per read: switching the band does not repeat it.
    ChooseBand(1);
    EXPECT_EQ(boxes.size(), 1);
    ChooseBand(0);
    ChooseIndex(1);
    Edit("passPhrase")->setText(QStringLiteral("a longer phrase"));
    ClearLogs();
    Click("mssidApply");
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
    const QStringList requests = Sets();
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_EQ(requests.last(), ApMode(1) + QStringLiteral("=1 ") + ApMode(2) + QStringLiteral("=1"));
    EXPECT_EQ(DeviceValue(ApMode(1)), QStringLiteral("1"));
    EXPECT_EQ(DeviceValue(ApMode(2)), QStringLiteral("1"));
}

// The warning of each radio choice names its radio, once per read.
TEST_F(Trv9150MssidTest, TheWarningOfARadioNamesIt)
{
    Put({{State(1), u'i', QStringLiteral("0")}, {ApMode(1), u'i', QStringLiteral("3")},
         {ApMode(2), u'i', QStringLiteral("3")}});
    Refresh();
    EXPECT_TRUE(boxes.isEmpty());
    const struct {
        const char *radio;
        QStringList boxes;
    } choices[] = {
        {"band11a", {QStringLiteral("If you enable Multi-SSID,AP Mode in IEEE802.11a will be Access Point!")}},
        {"band11g", {QStringLiteral("If you enable Multi-SSID,AP Mode in IEEE802.11g will be Access Point!")}},
        // Both warnings were given: nothing more until the box is unchecked.
        {"band11a", {}},
    };
    // The radio chosen while Multi-SSID is off is warned of when it is
    // switched on.
    Radio("band11a")->click();
    EXPECT_TRUE(boxes.isEmpty());
    page->MultiSsidBox()->click();
    for (const auto &choice : choices) {
        if (&choice != choices)
            Radio(choice.radio)->click();
        EXPECT_EQ(boxes, choice.boxes) << choice.radio;
        boxes.clear();
    }
}

// "Del" switches the chosen SSID off; the primary SSID is never deleted.
TEST_F(Trv9150MssidTest, DeleteSwitchesTheSsidOffAndNeverThePrimary)
{
    Put({{State(2), u'i', QStringLiteral("1")}, {Cell(3, 2, 4), u'i', QStringLiteral("1")},
         {Cell(4, 2, 4), u's', QStringLiteral("gamma")}});
    Refresh();
    ASSERT_EQ(Networks().value(3), QStringLiteral("Multi-SSID3|gamma|11g|OFF|OFF"));
    ClearLogs();
    page->NetworkList()->SelectItem(3);
    Click("mssidDelete");
    EXPECT_EQ(Sets(), QStringList{Cell(3, 2, 4) + QStringLiteral("=0")});
    EXPECT_TRUE(texts.contains(QStringLiteral("Deleting...")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Multi-SSID set success!")));
    EXPECT_EQ(Networks(), (QStringList{kPrimaryA, kGuestsA, kPrimaryG}));
    for (int primary : {0, 2}) {
        ClearLogs();
        page->NetworkList()->SelectItem(primary);
        Click("mssidDelete");
        EXPECT_TRUE(Sets().isEmpty()) << primary;
    }
}

// A row write the device refuses ends the save with its error text: no AP
// mode follows, nothing stays pending, and the next delete is its own write.
TEST_F(Trv9150MssidTest, ARefusedRowWriteEndsTheChain)
{
    Refresh();
    ChooseIndex(1);
    Edit("passPhrase")->setText(QStringLiteral("a longer phrase"));
    ASSERT_TRUE(sim->Refuse(QLatin1String(kDevice), {Cell(4, 1, 2)}));
    ClearLogs();
    Click("mssidApply");
    EXPECT_FALSE(AnySetUnder(Trv(QStringLiteral("3.3.3.1."))));
    EXPECT_FALSE(AnySetUnder(Trv(QStringLiteral("2.1.3.3.1.1.1.29."))));
    EXPECT_FALSE(texts.filter(QStringLiteral("Multi-SSID set:")).isEmpty()) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("Multi-SSID set success!")));
    EXPECT_FALSE(page->IsBusy());
    EXPECT_FALSE(page->TwoPhasePending());

    ASSERT_TRUE(sim->ClearRefusals(QLatin1String(kDevice)));
    ClearLogs();
    page->NetworkList()->SelectItem(1);
    Click("mssidDelete");
    EXPECT_EQ(Sets(), QStringList{Cell(3, 1, 2) + QStringLiteral("=0")});
    EXPECT_EQ(DeviceValue(Cell(12, 1, 2)), QStringLiteral("guest phrase 1"));
}

// The quiet reload for the Wireless page leaves this page's switches as
// they are and narrows the radio's valid keys while a Multi-SSID uses WPA.
TEST_F(Trv9150MssidTest, TheQuietReloadNarrowsTheWirelessPagesValidKeys)
{
    wireless->SetMultiSsidPage(page);
    Refresh();
    const QComboBox *validKey = wireless->RadioPage(0)->PlainCombo(CWirelessRadioPage::ValidKey);
    ASSERT_EQ(validKey->count(), 4);
    Put({kGuestsEncrypted, {State(2), u'i', QStringLiteral("1")}});
    ASSERT_EQ(page->LoadForWirelessPage(), 1);
    ASSERT_TRUE(awtest::PumpUntil([this] { return !page->IsBusy(); }, 10000));
    EXPECT_EQ(validKey->count(), 2);
    EXPECT_EQ(validKey->itemText(1), QStringLiteral("Fourth"));
    EXPECT_EQ(wireless->MssidFlag(1), 1);
    // This page still shows what its own read found.
    EXPECT_TRUE(Radio("band11a")->isChecked());
    EXPECT_EQ(Networks(), (QStringList{kPrimaryA, kGuestsA}));
}

// The page for each security kind, for a look.
TEST_F(Trv9150MssidTest, PicturesOfEachKind)
{
    Put(kDot1xPrimary);
    Put({{State(2), u'i', QStringLiteral("1")}});
    Refresh();
    const QString folder = QStringLiteral(AW_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);
    const struct {
        const char *file;
        const char *security;
    } kinds[] = {{"none", "None"}, {"wep", "Shared Key"}, {"passphrase", "WPA2-Personal"},
                 {"radius", "WPA-Enterprise"}, {"dot1x", ""}};
    for (const auto &kind : kinds) {
        ChooseIndex(*kind.security ? 1 : 0);
        if (*kind.security)
            Choose("security", QLatin1String(kind.security));
        const QString file = QStringLiteral("trv9150_mssid_%1.png").arg(QLatin1String(kind.file));
        EXPECT_TRUE(host.grab().save(QDir(folder).filePath(file))) << kind.file;
    }
}

} // namespace trv9150mssid
