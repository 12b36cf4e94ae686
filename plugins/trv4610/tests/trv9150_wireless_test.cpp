// The Wireless and Performance pages under the TRV-9150 build's record, on a
// simulated device of the family's data in a device network: what this
// revision reads (never the secondary servers, the root AP or the over-WDS
// consistency), how its Apply refuses and writes (the simulator's set
// record), the country rule, a silent device, the layouts by AP mode and
// security kind, and the Performance page's checks and writes.

#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_list_ctrl.h"
#include "plugins/trv4610/pages/info_page.h"
#include "plugins/trv4610/pages/multi_ssid_page.h"
#include "plugins/trv4610/pages/performance_page.h"
#include "plugins/trv4610/pages/wireless_page.h"
#include "plugins/trv4610/pages/wireless_radio_page.h"
#include "plugins/trv4610/tests/page_test_support.h"
#include "plugins/trv4610/tests/wireless_test_steps.h"
#include "tests/apsim/simulator_process.h"
#include "tests/support/layout_settle.h"
#include "tests/support/test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace trv9150_wireless {

using R = CWirelessRadioPage;
using Perf = CRadioPerformancePage;
constexpr char kDevice[] = "10.77.1.1";
const QString kZeroMac = QStringLiteral("000000000000");

QString Trv(const QString &rest)
{
    return QStringLiteral("1.3.6.1.4.1.38517.10.37.25.") + rest;
}

// The objects this revision has none of: secondary RADIUS and accounting
// (with their status), the repeater's root AP, the over-WDS consistency,
// the data-rate control, rates and IGMP snooping.
const char *const kLaterObjects[] = {"2.1.3.3.2.1.1.15.", "2.1.3.3.2.1.1.16.", "2.1.3.3.2.1.1.17.",
                                     "2.1.3.3.2.1.1.18.", "2.1.3.3.3.2.",      "2.1.3.3.1.4.",
                                     "2.1.3.3.1.1.1.30.", "3.5."};

class Trv9150WirelessTest : public trvtest::PageOnDeviceTest<CWirelessPage>, protected trvtest::WirelessNeighbours
{
public:
    Trv9150WirelessTest() : PageOnDeviceTest(kDevice, QSize(780, 900)) {}

    void SetUp() override
    {
        PageOnDeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        MakeFor(page);
        performance->SetStatusBar(host.statusBar());
        QObject::connect(page, &CSettingsPage::StatusText, page, [this](const QString &text) { statuses << text; });
        QObject::connect(host.statusBar(), &QStatusBar::messageChanged, page,
                         [this](const QString &text) { barTexts << text; });
    }

    void TearDown() override
    {
        PageOnDeviceTest::TearDown();
        DeleteNeighbours();
    }

    bool Idle(int ms = 20000) { return AllIdle(page, ms); }

    void Read()
    {
        ASSERT_TRUE(Idle());
        ASSERT_TRUE(page->Refresh());
        ASSERT_TRUE(Idle());
        ASSERT_EQ(Radio(0)->Edit(R::Ssid)->text(), QStringLiteral("Norvale-A"));
    }

    R *Radio(int r) const { return page->RadioPage(r); }
    void Text(int r, R::Control c, const QString &text) const { Radio(r)->Edit(c)->setText(text); }

    void ShowBand(int r) { trvtest::ShowWirelessBand(page, r); }

    // The user's choice in a visible selector of a radio page, its radio
    // brought to the front.
    void Choose(int r, R::Control c, const QString &text)
    {
        ShowBand(r);
        Pick(r, c, text);
    }

    // A choice in a selector of the radio in front (no band change, which
    // lays the page out again).
    void Pick(int r, R::Control c, const QString &text) { trvtest::ChooseText(Radio(r)->PlainCombo(c), text); }

    void ApMode(int r, int mode)
    {
        trvtest::ChooseApMode(page, r, mode);
        ASSERT_TRUE(Idle());
    }

    void Partners(int r, const QStringList &macs)
    {
        for (int k = 0; k < 8; ++k)
            Radio(r)->WdsMac(k)->setText(k < macs.size() ? macs[k] : QString());
    }

    QList<apsim::SetRecord> Sets() { return sim->Sets(QLatin1String(kDevice)); }

    // The objects of each set request, in order.
    QList<QStringList> Requests()
    {
        QList<QStringList> requests;
        int last = -1;
        for (const apsim::SetRecord &set : Sets()) {
            if (set.request != last)
                requests.append(QStringList());
            requests.last() << set.oid;
            last = set.request;
        }
        return requests;
    }

    QString Sent(const QString &oid)
    {
        for (const apsim::SetRecord &set : Sets()) {
            if (set.oid == oid)
                return set.value;
        }
        return QStringLiteral("(not sent)");
    }

    QString Held(const QString &oid)
    {
        QChar type;
        QString value;
        return sim->GetValue(QLatin1String(kDevice), oid, &type, &value) ? value : QStringLiteral("(none)");
    }

    // The device as it was made: nothing written or refused.
    void FreshDevice() { trvtest::RemakeDevice(*sim, QLatin1String(kDevice)); }

    void Set(const QString &oid, QChar type, const QString &value)
    {
        ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), oid, type, value)) << oid.toStdString();
    }

    // Presses "Apply" and waits for the write and the closing refresh.
    void Press()
    {
        boxes.clear();
        statuses.clear();
        ASSERT_TRUE(sim->ClearSets(QLatin1String(kDevice)));
        ASSERT_TRUE(page->ApplyButton()->isEnabled());
        page->ApplyButton()->click();
        ASSERT_TRUE(Idle());
    }

    // Every object read since the last ClearGets that only a later
    // revision has.
    QStringList LaterObjectsRead()
    {
        QStringList found;
        for (const apsim::ObjectReadRecord &read : sim->Gets(QLatin1String(kDevice))) {
            for (const char *prefix : kLaterObjects) {
                if (read.oid.startsWith(Trv(QLatin1String(prefix))))
                    found << read.oid;
            }
        }
        return found;
    }

    QStringList LaterObjectsSent()
    {
        QStringList found;
        for (const apsim::SetRecord &set : Sets()) {
            for (const char *prefix : kLaterObjects) {
                if (set.oid.startsWith(Trv(QLatin1String(prefix))))
                    found << set.oid;
            }
        }
        return found;
    }

    QStringList statuses;
    QStringList barTexts;
};

// Objects of a table's columns for one instance.
QStringList Columns(const char *table, std::initializer_list<int> columns, int instance)
{
    QStringList oids;
    for (int column : columns)
        oids << Trv(QLatin1String(table)) + QString::number(column) + QLatin1Char('.') + QString::number(instance);
    return oids;
}

const char kBasic[] = "2.1.3.3.1.1.1.";
const char kSecurity[] = "2.1.3.3.2.1.1.";

QStringList PartnerOids(int instance)
{
    QStringList oids;
    for (int k = 1; k <= 8; ++k)
        oids << Trv(QStringLiteral("2.1.3.3.1.2.1.2.%1.%2").arg(instance).arg(k));
    return oids;
}

// ---------------------------------------------------------------------------
// Refresh

// Both radios read and shown, a key the device keeps in hexadecimal shown
// as its characters where the key type is ASCII, the servers of the later
// revision neither read nor shown.
TEST_F(Trv9150WirelessTest, ARefreshFillsBothRadiosAndReadsNoObjectOfTheLaterRevision)
{
    Set(Trv(QStringLiteral("2.1.3.3.2.1.1.8.2")), QLatin1Char('i'), QStringLiteral("1"));     // ASCII
    Set(Trv(QStringLiteral("2.1.3.3.2.1.1.3.2")), QLatin1Char('i'), QStringLiteral("1"));     // encryption on
    Set(Trv(QStringLiteral("2.1.3.3.2.1.1.2.2")), QLatin1Char('i'), QStringLiteral("1"));     // open system
    Set(Trv(QStringLiteral("2.1.3.3.2.2.1.2.2.1")), QLatin1Char('s'), QStringLiteral("6e6f72766c"));
    ASSERT_TRUE(sim->ClearGets(QLatin1String(kDevice)));
    Read();
    EXPECT_EQ(Radio(1)->Edit(R::Ssid)->text(), QStringLiteral("Norvale-G"));
    EXPECT_EQ(Radio(1)->Key(0)->text(), QStringLiteral("norvl"));
    EXPECT_EQ(Radio(0)->Key(0)->text(), QStringLiteral("0011223344556677889900AABB"));
    EXPECT_EQ(Radio(1)->PlainCombo(R::AuthValue)->currentText(), QStringLiteral("Open System"));
    EXPECT_EQ(LaterObjectsRead(), QStringList());
    // Both radios' own objects were read.
    QSet<QString> read;
    for (const apsim::ObjectReadRecord &r : sim->Gets(QLatin1String(kDevice)))
        read << r.oid;
    for (const QString &oid : Columns(kBasic, {2, 3, 4, 29, 25}, 1) + Columns(kBasic, {2, 29}, 2)
                                  + Columns(kSecurity, {2, 3, 7}, 2) + PartnerOids(2).mid(0, 1))
        EXPECT_TRUE(read.contains(oid)) << oid.toStdString();
    for (int r = 0; r < 2; ++r) {
        ShowBand(r);
        for (R::Control c : {R::SecRadiusGroup, R::SecAccGroup, R::RepeaterGroup})
            EXPECT_FALSE(Radio(r)->W(c)->isVisibleTo(page)) << r << " " << Radio(r)->IdOf(c).toStdString();
    }
    EXPECT_FALSE(statuses.contains(QStringLiteral("Setting Error!")));
}

// A device of country "GB": its first radio offers "Access Point" alone (a
// WDS mode read becomes it) and its scan stays on; the second radio keeps
// its three modes.
TEST_F(Trv9150WirelessTest, CountryGbLeavesTheFirstRadioAnAccessPointOnly)
{
    Set(Trv(QStringLiteral("6.1.1.1.6.0")), QLatin1Char('s'), QStringLiteral("GB"));
    Set(Trv(QStringLiteral("2.1.3.3.1.1.1.29.1")), QLatin1Char('i'), QStringLiteral("3"));
    // The Information page reads the country when it is made.
    page->SetInfoPage(nullptr);
    delete info;
    info = new CInfoPage(nullptr);
    page->SetInfoPage(info);
    ASSERT_TRUE(awtest::PumpUntil([this] { return info->CountryCode() == QLatin1String("GB"); }, 10000));
    Read();
    const auto modes = [this](int r) {
        QStringList texts;
        for (int k = 0; k < page->ApModeSelector(r)->count(); ++k)
            texts << page->ApModeSelector(r)->itemText(k);
        return texts;
    };
    EXPECT_EQ(modes(0), QStringList{QStringLiteral("Access Point")});
    EXPECT_EQ(page->ApModeSelector(0)->currentIndex(), 0);
    EXPECT_EQ(modes(1).size(), 3);
    EXPECT_TRUE(page->AutoChannelScanBox(0)->isChecked());
    EXPECT_FALSE(page->AutoChannelScanBox(0)->isEnabled());
    // The next Apply makes the device an access point.
    Press();
    EXPECT_EQ(Sent(Trv(QStringLiteral("2.1.3.3.1.1.1.29.1"))), QStringLiteral("1"));
    // Elsewhere the three modes come back.
    Set(Trv(QStringLiteral("6.1.1.1.6.0")), QLatin1Char('s'), QStringLiteral("US"));
    ASSERT_EQ(info->LoadCountryCode(), 1);
    ASSERT_TRUE(awtest::PumpUntil([this] { return info->CountryCode() == QLatin1String("US"); }, 10000));
    Read();
    EXPECT_EQ(modes(0).size(), 3);
    EXPECT_TRUE(page->AutoChannelScanBox(0)->isEnabled());
}

// A device that stops answering mid-refresh: the refresh ends, the status
// line says why, and the page takes input again.
TEST_F(Trv9150WirelessTest, ASilentDeviceEndsTheRefreshWithItsErrorAndNothingHangs)
{
    Read();
    for (int answered : {0, 3}) {
        SCOPED_TRACE(answered);
        ASSERT_TRUE(sim->SilenceAfter(QLatin1String(kDevice), answered));
        barTexts.clear();
        ASSERT_TRUE(page->Refresh());
        ASSERT_TRUE(Idle(30000));
        EXPECT_FALSE(barTexts.isEmpty());
        EXPECT_TRUE(page->ApplyButton()->isEnabled());
        EXPECT_TRUE(page->BandSelector()->isEnabled());
        ASSERT_TRUE(sim->Up(QLatin1String(kDevice)));
    }
}

// ---------------------------------------------------------------------------
// Apply: refusals

struct RefusalCase
{
    const char *name;
    std::function<void(Trv9150WirelessTest &)> set;
    QString message;
    int shown;                 // the radio brought to the front; -1: the band stays
    int focusRadio;            // -1: the focus stays on Apply
    R::Control focus;
};

std::function<void(Trv9150WirelessTest &)> Typed(int r, R::Control c, QString text)
{
    return [=](Trv9150WirelessTest &t) { t.Text(r, c, text); };
}

std::function<void(Trv9150WirelessTest &)> Kind(int r, const char *kind, R::Control c, QString text)
{
    return [=](Trv9150WirelessTest &t) {
        t.Choose(r, R::Authentication, QLatin1String(kind));
        t.Text(r, c, text);
    };
}

std::function<void(Trv9150WirelessTest &)> Wds(int r, int mode, QStringList macs)
{
    return [=](Trv9150WirelessTest &t) {
        t.ApMode(r, mode);
        t.Partners(r, macs);
    };
}

// A WEP key of the chosen length on the radio: key type, size, valid key.
std::function<void(Trv9150WirelessTest &)> WepKey(int r, const char *type, const char *size, const char *slot,
                                                  int length)
{
    return [=](Trv9150WirelessTest &t) {
        t.Choose(r, R::Authentication, QStringLiteral("Open System"));
        t.Radio(r)->PlainCombo(R::Encryption)->setCurrentIndex(1);
        emit t.Radio(r)->PlainCombo(R::Encryption)->activated(1);
        t.Pick(r, R::KeyType, QLatin1String(type));
        t.Pick(r, R::KeySize, QLatin1String(size));
        t.Pick(r, R::ValidKey, QLatin1String(slot));
        QLineEdit *key = t.Radio(r)->Key(t.Radio(r)->ActiveKey());
        key->setMaxLength(64);
        key->setText(QString(length, QLatin1Char('a')));
    };
}

// Each wrong input of both radios: its message, its radio in front, its
// field focused, and nothing sent; the device's values stay.
TEST_F(Trv9150WirelessTest, EachWrongInputIsRefusedWithItsMessageRadioAndFieldAndSendsNothing)
{
    const QString port = QStringLiteral("Please input a number between 1 and 65535.");
    const QString interval = QStringLiteral("Please input a number between 300 and 18000.");
    const QString mac = QStringLiteral("00A0C9ABCDEF");
    const RefusalCase cases[] = {
        {"ssid 33 first", Typed(0, R::Ssid, QString(33, QLatin1Char('s'))), "The Max Length of SSID is 32 in 11a!", 0, 0,
         R::Ssid},
        {"ssid 33 second", Typed(1, R::Ssid, QString(33, QLatin1Char('s'))), "The Max Length of SSID is 32 in 11g!", 1,
         1, R::Ssid},
        {"leading blank first", Typed(0, R::Ssid, QStringLiteral(" lab")), "The first character can't be blank.", 0, 0,
         R::Ssid},
        {"leading blank second", Typed(1, R::Ssid, QStringLiteral(" lab")), "The first character can't be blank.", 1, 1,
         R::Ssid},
        {"empty first", Typed(0, R::Ssid, {}), "Please Input SSID in 11a", 0, 0, R::Ssid},
        {"empty second", Typed(1, R::Ssid, {}), "Please Input SSID in 11g", 1, 1, R::Ssid},
        {"length before blank",
         [](Trv9150WirelessTest &t) {
             t.Text(0, R::Ssid, QStringLiteral(" lab"));
             t.Text(1, R::Ssid, QString(33, QLatin1Char('s')));
         },
         "The Max Length of SSID is 32 in 11g!", 1, 1, R::Ssid},
        {"same partner mixed case first", Wds(0, 2, {mac, mac.toLower()}), "Exist same MAC address in 802.11a.", -1,
         -1, R::Ssid},
        {"same partner mixed case second", Wds(1, 1, {mac.toLower(), kZeroMac, mac}),
         "Exist same MAC address in 802.11g.", -1, -1, R::Ssid},
        {"first partner empty", Wds(1, 2, {{}, mac}), "Please input MAC address in first blank space!", 1, -1, R::Ssid},
        {"short partner", Wds(0, 1, {mac, QStringLiteral("00A0C9ABCDE")}), "The length is 12 in IEEE802.11a MAC address",
         0, 0, R::Wds2},
        {"short partner second", Wds(1, 2, {QStringLiteral("00A0C9")}), "The length is 12 in IEEE802.11g MAC address",
         1, 1, R::Wds1},
        {"interval 299 personal", Kind(0, "WPA-Personal", R::GroupKey, QStringLiteral("299")), interval, 0, 0,
         R::GroupKey},
        {"interval 18001 second", Kind(1, "WPA2-Personal", R::GroupKey, QStringLiteral("18001")), interval, 1, 1,
         R::GroupKey},
        {"interval 200 enterprise", Kind(0, "WPA-Enterprise", R::GroupKey, QStringLiteral("200")), interval, 0, 0,
         R::GroupKey},
        {"phrase 7", Kind(0, "WPA-Personal", R::PassPhrase, QStringLiteral("1234567")),
         "The length of 802.11a PassPhrase is between 8 and 63.", 0, 0, R::PassPhrase},
        {"phrase 7 second", Kind(1, "WPA-Auto-Personal", R::PassPhrase, QStringLiteral("1234567")),
         "The length of 802.11g PassPhrase is between 8 and 63.", 1, 1, R::PassPhrase},
        {"radius address", Kind(0, "WPA2-Enterprise", R::RadiusServer, QStringLiteral("10.77.1.255")),
         "The Radius server's IP is illegal.", 0, -1, R::Ssid},
        {"radius port empty", Kind(1, "WPA-Enterprise", R::RadiusPort, {}), port, 1, 1, R::RadiusPort},
        {"accounting address",
         [](Trv9150WirelessTest &t) {
             Kind(0, "WPA-Enterprise", R::RadiusServer, QStringLiteral("10.77.1.20"))(t);
             t.Radio(0)->PlainCombo(R::AccMode)->setCurrentIndex(1);
             t.Text(0, R::AccPort, QStringLiteral("1813"));
             t.Text(0, R::AccServer, QStringLiteral("0.0.0.0"));
         },
         "Accounting Server IP is illegal.", 0, 0, R::AccServer},
        {"accounting port 65536",
         [](Trv9150WirelessTest &t) {
             Kind(0, "WPA-Auto-Enterprise", R::AccServer, QStringLiteral("10.77.1.21"))(t);
             t.Radio(0)->PlainCombo(R::AccMode)->setCurrentIndex(1);
             t.Text(0, R::AccPort, QStringLiteral("65536"));
         },
         port, 0, 0, R::AccPort},
        {"802.1x radius address", Kind(0, "802.1x", R::X(R::RadiusServer), QStringLiteral("0.1.2.3")),
         "The Radius server's IP is illegal.", 0, 0, R::X(R::RadiusServer)},
        {"wep 64 hex first", WepKey(0, "HEX", "64 Bits", "First", 9), "The Length of the 1st key in IEEE802.11a must be 10!",
         -1, -1, R::Ssid},
        {"wep 128 hex second", WepKey(1, "HEX", "128 Bits", "Second", 25),
         "The Length of the 2nd key in IEEE802.11g must be 26!", -1, -1, R::Ssid},
        {"wep 152 ascii", WepKey(0, "ASCII", "152 Bits", "Fourth", 15),
         "The Length of the 4th key in IEEE802.11a must be 16!", -1, -1, R::Ssid},
        {"wep 64 ascii second", WepKey(1, "ASCII", "64 Bits", "Third", 6),
         "The Length of the 3rd key in IEEE802.11g must be 5!", -1, -1, R::Ssid},
    };
    Read();
    for (const RefusalCase &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(page->Refresh());
        ASSERT_TRUE(Idle());
        c.set(*this);
        // The other band in front, so that showing the refused one counts.
        if (c.shown >= 0)
            ShowBand(1 - c.shown);
        const int before = page->BandSelector()->currentIndex();
        page->ApplyButton()->setFocus();
        Press();
        ASSERT_EQ(boxes.size(), 1) << boxes.join(u'|').toStdString();
        EXPECT_EQ(boxes[0], c.message);
        EXPECT_EQ(page->BandSelector()->currentIndex(), c.shown < 0 ? before : c.shown);
        QWidget *expected = c.focusRadio < 0 ? page->ApplyButton() : Radio(c.focusRadio)->W(c.focus);
        EXPECT_EQ(host.focusWidget(), expected)
            << (host.focusWidget() ? host.focusWidget()->objectName().toStdString() : std::string("none"));
        EXPECT_TRUE(Sets().isEmpty()) << Sets().size();
    }
}

// ---------------------------------------------------------------------------
// Apply: what goes out

struct WriteCase
{
    const char *name;
    std::function<void(Trv9150WirelessTest &)> set;
    QList<QStringList> requests;               // the set requests in order
    QList<QPair<QString, QString>> values;     // object -> value sent
    // What the page shows after the closing refresh (none: nothing asked).
    std::function<void(Trv9150WirelessTest &)> after = {};
};

// Each accepted input of both radios: exactly the objects of each set
// request, in the revision's order (basic, security, WDS partners, WEP keys,
// accounting), one request each; "Setting Success!" after the last.
TEST_F(Trv9150WirelessTest, EachAcceptedApplySendsExactlyItsObjectsInOrder)
{
    const QStringList basic = Columns(kBasic, {2, 3, 4, 29, 25}, 1) + Columns(kBasic, {2, 3, 4, 29, 25}, 2);
    // The device's first radio is an open system, its second WPA2-Personal.
    const QStringList asRead = Columns(kSecurity, {2, 3, 4, 8}, 1) + Columns(kSecurity, {2, 3, 5, 6, 7}, 2);
    const QString mac = QStringLiteral("00a0c9abcdef");
    const WriteCase cases[] = {
        {"ssids with a blank inside",
         [](Trv9150WirelessTest &t) {
             t.Text(0, R::Ssid, QStringLiteral("lab a"));
             t.Text(1, R::Ssid, QString(32, QLatin1Char('g')));
         },
         {basic, asRead},
         {{Trv(QStringLiteral("2.1.3.3.1.1.1.2.1")), QStringLiteral("lab a")},
          {Trv(QStringLiteral("2.1.3.3.1.1.1.2.2")), QString(32, QLatin1Char('g'))}}},
        {"wds on both radios, second partner cleared",
         [mac](Trv9150WirelessTest &t) {
             t.ApMode(0, 2);
             t.Partners(0, {mac, {}, mac.toUpper().replace(QLatin1String("EF"), QLatin1String("E0"))});
             t.ApMode(1, 1);
             t.Partners(1, {mac.toUpper()});
         },
         {basic, asRead, PartnerOids(1) + PartnerOids(2)},
         {{PartnerOids(1)[1], kZeroMac}, {PartnerOids(2)[0], mac.toUpper()}},
         [mac](Trv9150WirelessTest &t) {
             // The cleared partner shows empty; the device holds "no partner".
             EXPECT_EQ(t.Radio(0)->WdsMac(0)->text().toUpper(), mac.toUpper());
             EXPECT_TRUE(t.Radio(0)->WdsMac(1)->text().isEmpty());
             EXPECT_FALSE(t.Radio(0)->WdsMac(2)->text().isEmpty());
             EXPECT_EQ(t.Held(PartnerOids(1)[1]).remove(u':').remove(u' ').toUpper(), kZeroMac);
         }},
        {"enterprise in a wds mode goes as open system",
         [](Trv9150WirelessTest &t) {
             t.Choose(0, R::Authentication, QStringLiteral("WPA-Enterprise"));
             t.ApMode(0, 1);
             t.Partners(0, {QStringLiteral("00A0C9000001")});
         },
         {basic, asRead, PartnerOids(1)},
         {{Trv(QStringLiteral("2.1.3.3.2.1.1.2.1")), QStringLiteral("1")}}},
        {"wpa personal",
         [](Trv9150WirelessTest &t) {
             Kind(1, "WPA-Personal", R::PassPhrase, QStringLiteral("a pass phrase"))(t);
             t.Text(1, R::GroupKey, QStringLiteral("18000"));
         },
         {basic, Columns(kSecurity, {2, 3, 4, 8}, 1) + Columns(kSecurity, {2, 3, 5, 6, 7}, 2)},
         {{Trv(QStringLiteral("2.1.3.3.2.1.1.5.2")), QStringLiteral("a pass phrase")},
          {Trv(QStringLiteral("2.1.3.3.2.1.1.7.2")), QStringLiteral("18000")}}},
        {"wpa enterprise with accounting",
         [](Trv9150WirelessTest &t) {
             Kind(0, "WPA2-Enterprise", R::RadiusServer, QStringLiteral("10.77.1.20"))(t);
             t.Text(0, R::RadiusPort, QStringLiteral("1645"));
             t.Radio(0)->PlainCombo(R::AccMode)->setCurrentIndex(1);
             t.Text(0, R::AccServer, QStringLiteral("10.77.1.21"));
             t.Text(0, R::AccPort, QStringLiteral("1813"));
         },
         {basic, Columns(kSecurity, {2, 3, 6, 7, 9, 10, 11}, 1) + Columns(kSecurity, {2, 3, 5, 6, 7}, 2),
          Columns("2.1.3.3.3.1.1.", {2, 3, 4}, 1)},
         {{Trv(QStringLiteral("2.1.3.3.2.1.1.2.1")), QStringLiteral("7")},
          {Trv(QStringLiteral("2.1.3.3.2.1.1.10.1")), QStringLiteral("1645")},
          {Trv(QStringLiteral("2.1.3.3.3.1.1.3.1")), QStringLiteral("10.77.1.21")}}},
        {"ascii wep key goes out in hexadecimal",
         [](Trv9150WirelessTest &t) {
             WepKey(1, "ASCII", "64 Bits", "Second", 5)(t);
             t.Radio(1)->Key(1)->setText(QStringLiteral("Ab1-z"));
         },
         {basic, asRead.mid(0, 4) + Columns(kSecurity, {2, 3, 4, 8}, 2), {Trv(QStringLiteral("2.1.3.3.2.2.1.2.2.2"))}},
         {{Trv(QStringLiteral("2.1.3.3.2.2.1.2.2.2")), QStringLiteral("4162312d7a")},
          {Trv(QStringLiteral("2.1.3.3.2.1.1.3.2")), QStringLiteral("1")}}},
    };
    Read();
    for (const WriteCase &c : cases) {
        SCOPED_TRACE(c.name);
        FreshDevice();
        ASSERT_TRUE(page->Refresh());
        ASSERT_TRUE(Idle());
        c.set(*this);
        Press();
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
        const QList<QStringList> requests = Requests();
        ASSERT_EQ(requests.size(), c.requests.size()) << [&] {
            QStringList all;
            for (const QStringList &r : requests)
                all << r.join(u',');
            return all.join(u'|').toStdString();
        }();
        for (int i = 0; i < requests.size(); ++i)
            EXPECT_EQ(requests[i], c.requests[i]) << "request " << i + 1;
        for (const auto &[oid, value] : c.values)
            EXPECT_EQ(Sent(oid).toLower(), value.toLower()) << oid.toStdString();
        EXPECT_EQ(LaterObjectsSent(), QStringList());
        const int sending = int(statuses.indexOf(QStringLiteral("Send SNMP packet,Please wait!")));
        EXPECT_GE(sending, 0) << statuses.join(u'|').toStdString();
        EXPECT_GT(statuses.indexOf(QStringLiteral("Setting Success!")), sending);
        if (c.after)
            c.after(*this);
    }
}

// The Multi-SSIDs under this revision: a primary SSID equal to a
// Multi-SSID's passes; a primary kind that leaves an Enterprise Multi-SSID
// no room announces and resets it (encryption, then authentication, each
// answered) before the main write; "WDS with AP" switches the radio's
// Multi-SSID off with its notice though the device reports Multi-SSID over
// WDS.
TEST_F(Trv9150WirelessTest, MultiSsidsAreResetBeforeTheWriteAndEveryWdsModeSwitchesThemOff)
{
    const QString row = QStringLiteral(".1.3");
    Set(Trv(QStringLiteral("3.3.3.1.3") + row), QLatin1Char('i'), QStringLiteral("1"));
    Set(Trv(QStringLiteral("3.3.3.1.4") + row), QLatin1Char('s'), QStringLiteral("shared-name"));
    Set(Trv(QStringLiteral("3.3.3.1.6") + row), QLatin1Char('i'), QStringLiteral("7"));
    Set(Trv(QStringLiteral("3.3.3.1.7") + row), QLatin1Char('i'), QStringLiteral("1"));
    ASSERT_EQ(info->LoadMssidWdsSupport(), 1);
    ASSERT_TRUE(awtest::PumpUntil([this] { return info->MssidWdsSupport() == 1; }, 10000));
    Read();
    ASSERT_EQ(page->MssidFlag(0), 1);
    Text(0, R::Ssid, QStringLiteral("shared-name"));
    Kind(0, "WPA2-Personal", R::PassPhrase, QStringLiteral("a pass phrase"))(*this);
    Press();
    EXPECT_EQ(boxes, QStringList{QStringLiteral("To change authentication type of Primary SSID will change "
                                                "WPA-Enterprise of Secondary SSID to non security.")});
    const QList<QStringList> requests = Requests();
    ASSERT_GE(requests.size(), 3);
    EXPECT_EQ(requests[0], QStringList{Trv(QStringLiteral("3.3.3.1.7") + row)});
    EXPECT_EQ(requests[1], QStringList{Trv(QStringLiteral("3.3.3.1.6") + row)});
    EXPECT_EQ(requests[2].first(), Trv(QStringLiteral("2.1.3.3.1.1.1.2.1")));
    EXPECT_EQ(Sent(Trv(QStringLiteral("3.3.3.1.6") + row)), QStringLiteral("1"));
    EXPECT_EQ(Sent(Trv(QStringLiteral("2.1.3.3.1.1.1.2.1"))), QStringLiteral("shared-name"));
    EXPECT_TRUE(statuses.contains(QStringLiteral("Setting Success!")));

    // "WDS with AP" with the radio's Multi-SSID on.
    ASSERT_TRUE(page->Refresh());
    ASSERT_TRUE(Idle());
    ASSERT_TRUE(page->RadioMssidOn(0));
    boxes.clear();
    ApMode(0, 1);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("If you select \"WDS with AP\" mode,IEEE802.11a MSSID will be "
                                                "disabled!")});
    Partners(0, {QStringLiteral("00A0C9000003")});
    // The radio's flag as the write leaves it (the closing refresh reads the
    // device's state again).
    int flagAtSuccess = -1;
    QObject::connect(page, &CSettingsPage::StatusText, page, [&](const QString &text) {
        if (text == QLatin1String("Setting Success!"))
            flagAtSuccess = page->MssidFlag(0);
    });
    Press();
    EXPECT_TRUE(statuses.contains(QStringLiteral("Setting Success!"))) << statuses.join(u'|').toStdString();
    EXPECT_EQ(flagAtSuccess, 0);
    EXPECT_EQ(Sent(Trv(QStringLiteral("2.1.3.3.1.1.1.29.1"))), QStringLiteral("2"));
}

// A device that refuses the security set: the chain ends there with
// "Setting Error!" (nothing after it goes out), and the page reads the
// device back.
TEST_F(Trv9150WirelessTest, ARefusedSetEndsTheChainAndTheDeviceIsReadBack)
{
    Read();
    ASSERT_TRUE(sim->Refuse(QLatin1String(kDevice), {Trv(QStringLiteral("2.1.3.3.2.1.1"))}));
    Text(0, R::Ssid, QStringLiteral("refused-next"));
    ApMode(1, 2);
    Partners(1, {QStringLiteral("00A0C9000001")});
    Press();
    const QList<QStringList> requests = Requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].first(), Trv(QStringLiteral("2.1.3.3.1.1.1.2.1")));
    EXPECT_TRUE(statuses.contains(QStringLiteral("Setting Error!")));
    EXPECT_FALSE(statuses.contains(QStringLiteral("Setting Success!")));
    // Read back: the SSID the device took, the partner it did not.
    EXPECT_EQ(Radio(0)->Edit(R::Ssid)->text(), QStringLiteral("refused-next"));
    EXPECT_TRUE(Radio(1)->WdsMac(0)->text().isEmpty());
}

// ---------------------------------------------------------------------------
// Layout and survey

// Each AP mode and security kind on both radios: the sections shown; the
// AP Repeater group never; the WDS partners titled by the mode, the survey
// below them. Pictures of both radios in each mode.
TEST_F(Trv9150WirelessTest, TheSectionsFollowTheApModeAndTheSecurityKind)
{
    Read();
    struct Layout
    {
        int mode;
        const char *kind;
        bool key, radius, dot1x, passPhrase;
    } const layouts[] = {
        {0, "Open System", true, false, false, false},     {0, "Shared Key", true, false, false, false},
        {0, "WPA-Personal", false, true, false, true},     {0, "WPA2-Enterprise", false, true, false, false},
        {0, "802.1x", false, false, true, false},          {1, "Open System / Shared Key", true, false, false, false},
        {1, "WPA-Auto-Personal", false, true, false, true}, {2, "WPA2-Personal", false, true, false, true},
    };
    const QString folder = QStringLiteral(AW_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);
    for (int r = 0; r < 2; ++r) {
        for (const Layout &l : layouts) {
            SCOPED_TRACE(QStringLiteral("radio %1 mode %2 %3").arg(r).arg(l.mode).arg(QLatin1String(l.kind)).toStdString());
            ApMode(r, l.mode);
            Choose(r, R::Authentication, QLatin1String(l.kind));
            const auto shown = [&](R::Control c) { return Radio(r)->W(c)->isVisibleTo(page); };
            EXPECT_EQ(shown(R::WdsGroup), l.mode != 0);
            EXPECT_EQ(shown(R::SurveyGroup), l.mode != 0);
            EXPECT_FALSE(shown(R::RepeaterGroup));
            EXPECT_EQ(shown(R::KeyGroup), l.key);
            EXPECT_EQ(shown(R::RadiusGroup), l.radius);
            EXPECT_EQ(shown(R::Dot1xGroup), l.dot1x);
            if (l.radius) {
                EXPECT_EQ(shown(R::PassPhrase), l.passPhrase);
            }
            if (l.mode != 0) {
                EXPECT_EQ(Radio(r)->Group(R::WdsGroup)->title(), page->ApModeSelector(r)->currentText());
                EXPECT_LT(Radio(r)->W(R::WdsGroup)->mapTo(Radio(r), QPoint()).y(),
                          Radio(r)->W(R::SurveyGroup)->mapTo(Radio(r), QPoint()).y());
            }
            EXPECT_EQ(Radio(r)->PlainCombo(R::Authentication)->count(), l.mode == 0 ? 10 : 6);
            if (QLatin1String(l.kind) == QLatin1String("Shared Key")) {
                EXPECT_FALSE(Radio(r)->PlainCombo(R::Encryption)->isEnabled());
            }
            if ((l.mode == 0 && QLatin1String(l.kind) == QLatin1String("WPA-Personal")) || l.mode == 2) {
                const QString file = QStringLiteral("trv9150_wireless_%1_%2.png")
                                         .arg(r == 0 ? QStringLiteral("11a") : QStringLiteral("11g"))
                                         .arg(l.mode == 0 ? QStringLiteral("ap") : QStringLiteral("wds"));
                EXPECT_TRUE(awtest::SettleLayouts(&host));  // as the window paints: after the layout settled
                EXPECT_TRUE(host.grab().save(QDir(folder).filePath(file))) << file.toStdString();
            }
        }
    }
}

// A WDS radio's survey: the window is disabled until the list is read, a
// row clicked goes into the first empty partner, the same address again is
// refused.
TEST_F(Trv9150WirelessTest, ASurveyDisablesTheWindowUntilItEndsAndFillsAPartnerOnce)
{
    Read();
    QList<QHash<QString, QString>> entries;
    for (int n = 1; n <= 2; ++n)
        entries.append({{QStringLiteral("bssid"), QStringLiteral("00A0C900000%1").arg(n)},
                        {QStringLiteral("channel"), QStringLiteral("6")},
                        {QStringLiteral("rssi"), QStringLiteral("40")},
                        {QStringLiteral("ssid"), QStringLiteral("near")},
                        {QStringLiteral("encryption"), QStringLiteral("WEP")},
                        {QStringLiteral("mode"), QStringLiteral("3")},
                        {QStringLiteral("wds"), QStringLiteral("1")}});
    ASSERT_TRUE(sim->SetEntries(QLatin1String(kDevice), QStringLiteral("survey-g"), entries));
    ApMode(1, 2);
    Partners(1, {});
    boxes.clear();
    ASSERT_EQ(page->StartSiteSurvey(1), 1);
    EXPECT_FALSE(host.isEnabled());
    EXPECT_FALSE(page->ApplyButton()->isEnabled());
    ASSERT_TRUE(awtest::PumpUntil([this] { return host.isEnabled(); }, 10000));
    EXPECT_TRUE(statuses.contains(QStringLiteral("Get OK.")) || barTexts.contains(QStringLiteral("Get OK.")));
    ASSERT_EQ(page->SurveyList(1)->RowCount(), 2);
    page->SurveyList(1)->SelectItem(1);
    EXPECT_EQ(Radio(1)->WdsMac(0)->text().toUpper(), QStringLiteral("00A0C9000002"));
    page->SurveyList(1)->SelectItem(1);
    EXPECT_TRUE(Radio(1)->WdsMac(1)->text().isEmpty());
    EXPECT_EQ(boxes, QStringList{QStringLiteral("The same MAC address has been added!")});
}

// ---------------------------------------------------------------------------
// Performance

class Trv9150PerformanceTest : public Trv9150WirelessTest
{
public:
    QLineEdit *Number(int r, const FieldHandle<QLineEdit> &h) const { return performance->Fields(r)[h]; }

    void ReadPerformance()
    {
        ASSERT_TRUE(performance->Refresh());
        ASSERT_TRUE(Idle());
    }
};

// The four numbers of both radios: each bound exceeded gives its message,
// empties the field, shows its radio and sends nothing.
TEST_F(Trv9150PerformanceTest, EachNumberOutOfRangeIsRefusedAndEmptied)
{
    Read();
    performance->show();
    ReadPerformance();
    struct Case
    {
        int radio;
        FieldHandle<QLineEdit> field;
        const char *text;
        const char *message;
    } const cases[] = {
        {0, Perf::kBeacon, "1001", "Please input a number between 20 and 1000."},
        {1, Perf::kBeacon, "19", "Please input a number between 20 and 1000."},
        {0, Perf::kDtim, "", "Please input a number between 1 and 255."},
        {1, Perf::kDtim, "256", "Please input a number between 1 and 255."},
        {0, Perf::kFragment, "255", "Please input a number between 256 and 2346."},
        {1, Perf::kRts, "0", "Please input a number between 1 and 2346."},
        {0, Perf::kRts, "2347", "Please input a number between 1 and 2346."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(performance->Refresh());
        ASSERT_TRUE(Idle());
        performance->ShowRadio(1 - c.radio);
        // The edits clamp on focus loss; the text stands as typed here.
        Number(c.radio, c.field)->setValidator(nullptr);
        Number(c.radio, c.field)->setText(QLatin1String(c.text));
        boxes.clear();
        ASSERT_TRUE(sim->ClearSets(QLatin1String(kDevice)));
        performance->ApplyButton()->click();
        ASSERT_TRUE(Idle());
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0], QLatin1String(c.message));
        EXPECT_TRUE(Number(c.radio, c.field)->text().isEmpty());
        EXPECT_EQ(performance->BandSelector()->currentIndex(), c.radio);
        EXPECT_TRUE(Sets().isEmpty());
    }
    // 1000 passes, and the rate and channel go out without " Mb".
    ASSERT_TRUE(performance->Refresh());
    ASSERT_TRUE(Idle());
    Number(0, Perf::kBeacon)->setText(QStringLiteral("1000"));
    QComboBox *rate = performance->Fields(1)[Perf::kDataRate];
    const int index = rate->findText(QStringLiteral("48 Mb"));
    ASSERT_GE(index, 0);
    rate->setCurrentIndex(index);
    boxes.clear();
    statuses.clear();
    ASSERT_TRUE(sim->ClearSets(QLatin1String(kDevice)));
    QObject::connect(performance, &CSettingsPage::StatusText, performance,
                     [this](const QString &text) { statuses << text; });
    performance->ApplyButton()->click();
    ASSERT_TRUE(Idle());
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    EXPECT_EQ(Sent(Trv(QStringLiteral("2.1.3.3.1.1.1.18.1"))), QStringLiteral("1000"));
    EXPECT_EQ(Sent(Trv(QStringLiteral("2.1.3.3.1.1.1.12.2"))), QStringLiteral("48"));
    EXPECT_EQ(Sent(Trv(QStringLiteral("2.1.3.3.1.1.1.4.2"))), QStringLiteral("6"));
    EXPECT_TRUE(statuses.contains(QStringLiteral("Setting Success!"))) << statuses.join(u'|').toStdString();
    // One request, the radio settings alone.
    EXPECT_EQ(Requests().size(), 1);
    EXPECT_EQ(LaterObjectsSent(), QStringList());
}

// The rules after a read: the RTS label and floor by AP mode, the channel
// selector off under the automatic scan, the B/G mode's rates, and the RTS
// minimum that a wireless Apply leaves an access point.
// This build's DTIM edits keep to 1-255 as its other number edits keep to
// their ranges: a number typed beyond takes the nearer bound as the field
// is left.
TEST_F(Trv9150PerformanceTest, NumberEditsTakeTheNearerBoundWhenLeft)
{
    Read();
    performance->show();
    ReadPerformance();
    const struct
    {
        int radio;
        FieldHandle<QLineEdit> field;
        const char *typed;
        const char *left;
    } cases[] = {
        {0, Perf::kDtim, "300", "255"},
        {1, Perf::kDtim, "0", "1"},
        {1, Perf::kBeacon, "1001", "1000"},
    };
    for (const auto &c : cases) {
        QLineEdit *edit = Number(c.radio, c.field);
        edit->clear();
        QTest::keyClicks(edit, QLatin1String(c.typed));
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(edit, &leave);
        EXPECT_EQ(edit->text(), QLatin1String(c.left)) << c.typed;
    }
}

TEST_F(Trv9150PerformanceTest, TheRulesFollowTheWirelessSettingsAndTheRtsMinimumFollowsTheApply)
{
    Set(Trv(QStringLiteral("2.1.3.3.1.1.1.29.2")), QLatin1Char('i'), QStringLiteral("3"));   // radio 2 WDS
    Set(Trv(QStringLiteral("2.1.3.3.1.1.1.21.2")), QLatin1Char('i'), QStringLiteral("100"));
    Set(Trv(QStringLiteral("2.1.3.3.1.1.1.25.1")), QLatin1Char('i'), QStringLiteral("1"));   // radio 1 auto scan
    Set(Trv(QStringLiteral("2.1.3.3.1.1.1.2.2")), QLatin1Char('s'), QStringLiteral("Norvale-G"));
    Read();
    performance->show();
    ASSERT_TRUE(sim->ClearGets(QLatin1String(kDevice)));
    ReadPerformance();
    EXPECT_EQ(LaterObjectsRead(), QStringList());
    EXPECT_FALSE(performance->Fields(0)[Perf::kChannel]->isEnabled());
    EXPECT_TRUE(performance->Fields(1)[Perf::kChannel]->isEnabled());
    EXPECT_EQ(Number(1, Perf::kRts)->text(), QStringLiteral("100"));
    const auto rtsLabel = [this](int r) {
        auto *label = qobject_cast<QLabel *>(performance->Fields(r).Label("rts"));
        return label ? label->text() : QString();
    };
    EXPECT_EQ(rtsLabel(1), QStringLiteral("RTS Length (1 - 2346)"));
    EXPECT_EQ(rtsLabel(0), QStringLiteral("RTS Length (256 - 2346)"));
    // B/G mode "11b Only": the b rates; "Mixed": the g rates.
    QComboBox *mode = performance->Fields(1)[Perf::kWirelessMode];
    QComboBox *rate = performance->Fields(1)[Perf::kDataRate];
    const auto rates = [rate] {
        QStringList texts;
        for (int k = 0; k < rate->count(); ++k)
            texts << rate->itemText(k);
        return texts;
    };
    mode->setCurrentIndex(mode->findText(QStringLiteral("11b Only")));
    emit mode->activated(mode->currentIndex());
    // The b list lacks the device's 54 Mb, which stays chosen, last.
    const QStringList bRates = rates();
    EXPECT_EQ(bRates, QString("Auto|1 Mb|2 Mb|5.5 Mb|11 Mb|54 Mb").split(u'|'));
    EXPECT_EQ(rate->currentText(), QStringLiteral("54 Mb"));
    mode->setCurrentIndex(mode->findText(QStringLiteral("Mixed")));
    emit mode->activated(mode->currentIndex());
    EXPECT_TRUE(rates().contains(QStringLiteral("54 Mb"))) << rates().join(u'|').toStdString();

    // The WDS radio becomes an access point: the wireless Apply raises its
    // RTS length to 256, in a request after the wireless sets.
    ApMode(1, 0);
    Press();
    EXPECT_EQ(Sent(Trv(QStringLiteral("2.1.3.3.1.1.1.21.2"))), QStringLiteral("256"));
    EXPECT_EQ(Held(Trv(QStringLiteral("2.1.3.3.1.1.1.21.2"))), QStringLiteral("256"));
    EXPECT_EQ(Sent(Trv(QStringLiteral("2.1.3.3.1.1.1.21.1"))), QStringLiteral("(not sent)"));
    EXPECT_EQ(Requests().last(), QStringList{Trv(QStringLiteral("2.1.3.3.1.1.1.21.2"))});
}

} // namespace trv9150_wireless
