// The TRV-4610's Wireless page against a simulated dual-band device in a
// device network (tests/apsim/in-device-network): the wireless tables as the
// device serves them, and the site survey of each radio with what it sends
// (the simulator's set record), lists and enables again.

#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_list_ctrl.h"
#include "common/controls/page_binder.h"
#include "plugins/shell/plugin_page.h"
#include "plugins/shell/tests/shell_test_support.h"
#include "plugins/trv4610/pages/info_page.h"
#include "plugins/trv4610/pages/multi_ssid_page.h"
#include "plugins/trv4610/pages/wireless_page.h"
#include "plugins/trv4610/pages/wireless_radio_page.h"
#include "plugins/trv4610/tests/page_test_support.h"
#include "plugins/trv4610/wireless_tables.h"
#include "tests/apsim/simulator_process.h"
#include "tests/support/layout_settle.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>

namespace {

constexpr char kDevice[] = "10.77.1.1";

QString Trv(const QString &rest)
{
    return QStringLiteral("1.3.6.1.4.1.38517.10.37.25.") + rest;
}

// Aims a binder of the test's own at the module's agent, as pages do.
struct AimedPage : CPluginPage
{
    using CPluginPage::AimAtModuleAgent;
};

// Neighbour n of a radio's survey.
QString Bssid(int radio, int n)
{
    return QStringLiteral("00A0C9") + QString::number(radio * 100 + n).rightJustified(6, QLatin1Char('0'));
}

// Reads the entries `read` of a table through a binder of its own, aimed at
// the module's agent; the binder's copy keeps the values. The error text,
// or empty.
QString ReadEntries(CPageBinder &binder, const SnmpVarEntry *table, const std::function<bool(int)> &read)
{
    binder.SetTable(table, MVT_SV, 0, QStringLiteral("wireless"));
    binder.SetMode(CPageBinderBase::Synchronous);
    for (int e = 0; e < binder.VarList().GetCount(); ++e) {
        binder.VarList().GetAt(e)->access = read(e) ? AccessReadOnly : AccessInvalid;
        binder.VarList().GetAt(e)->options = nullptr;    // the wire's text, not a label
    }
    AimedPage::AimAtModuleAgent(&binder);
    return shelltest::FailureOf([&binder] { binder.Load(); }).text;
}

// Three neighbours per radio: one that does not support WDS.
void GiveNeighbours(apsim::SimulatorProcess &sim)
{
    const char *lists[] = {"survey-a", "survey-g"};
    for (int r = 0; r < 2; ++r) {
        QList<QHash<QString, QString>> entries;
        for (int n = 1; n <= 3; ++n) {
            entries.append({{QStringLiteral("bssid"), Bssid(r, n)},
                            {QStringLiteral("channel"), QString::number(r == 0 ? 36 + 4 * n : n)},
                            {QStringLiteral("rssi"), QString::number(40 + n)},
                            {QStringLiteral("ssid"), QStringLiteral("near-%1").arg(n)},
                            {QStringLiteral("encryption"), QStringLiteral("WEP")},
                            {QStringLiteral("mode"), r == 0 ? QStringLiteral("0") : QStringLiteral("3")},
                            {QStringLiteral("wds"), n == 2 ? QStringLiteral("0") : QStringLiteral("1")}});
        }
        ASSERT_TRUE(sim.SetEntries(QLatin1String(kDevice), QLatin1String(lists[r]), entries))
            << sim.LastError().toStdString();
    }
}

class WirelessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        trvtest::PreparePageModule();
        QString error;
        sim = trvtest::StartModuleDevice(kDevice, &error);
        ASSERT_TRUE(sim) << error.toStdString();
        host.resize(780, 900);
        host.show();
    }

    void TearDown() override
    {
        host.setCentralWidget(nullptr);
        awtest::DrainEvents();   // the page goes
        sim.reset();
    }

    void MakePage(bool secondRadio)
    {
        page = new CWirelessPage(secondRadio, nullptr);
        page->SetStatusBar(host.statusBar());
        host.setCentralWidget(page);
    }

    bool Idle()
    {
        return awtest::PumpUntil([this] { return !page->IsBusy(); }, 10000);
    }

    QList<apsim::SetRecord> Sets() { return sim->Sets(QLatin1String(kDevice)); }

    // The BSSIDs the radio's survey list shows, in order.
    QStringList ListedBssids(int radio) const
    {
        QStringList bssids;
        CNotifyListCtrl *list = page->SurveyList(radio);
        for (int row = 0; row < list->RowCount(); ++row)
            bssids << list->ItemText(row, TrvWirelessMib::SurveyBssid).remove(QLatin1Char(':')).toUpper();
        return bssids;
    }

    bool Enabled() const
    {
        return host.isEnabled() && page->ScanButton(0)->isEnabled();
    }

    QMainWindow host;
    std::unique_ptr<apsim::SimulatorProcess> sim;
    CWirelessPage *page = nullptr;
    shelltest::AnsweredBoxes answered;
    QStringList &boxes = answered.texts;
};

// Whether a value read under `syntax` came as that syntax: a number for
// the integers, four octets for the addresses, six for the MAC addresses.
bool ArrivedAs(int syntax, const QString &value)
{
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+$"));
    static const QRegularExpression address(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{1,3}){3}$"));
    static const QRegularExpression mac(QStringLiteral("^[0-9A-Fa-f]{12}$"));
    switch (syntax) {
    case SyntaxInteger:
        return number.match(value).hasMatch();
    case SyntaxIpAddress:
        return address.match(value).hasMatch();
    case SyntaxMacAddress:
        return mac.match(value).hasMatch();
    default:
        return true;
    }
}

// Every table the page binds, read whole from the device: each object is
// there and arrives with the syntax its table gives it.
TEST_F(WirelessTest, EveryWirelessObjectArrivesWithItsTablesSyntax)
{
    using namespace TrvWirelessMib;
    const struct
    {
        const SnmpVarEntry *table;
        const char *name;
    } tables[] = {
        {kBasic, "basic"},
        {kWdsRemoteMac, "WDS partners"},
        {kSiteSurveyRefresh, "survey refresh"},
        {kSecurity, "security"},
        {kWepKeys, "WEP keys"},
        {kAccounting, "accounting"},
        {kMssidEncryption, "Multi-SSID encryption"},
        {kMssidAuthentication, "Multi-SSID authentication"},
        {kSecRadius, "secondary RADIUS"},
        {kSecAccounting, "secondary accounting"},
        {kRootApMac, "root AP"},
        {kOverWdsConsistent, "over WDS"},
        {kSecServerStatus, "secondary status"},
    };
    QWidget owner;
    for (const auto &t : tables) {
        SCOPED_TRACE(t.name);
        CPageBinder binder(&owner);
        const QString failure = ReadEntries(binder, t.table, [](int) { return true; });
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        ASSERT_GT(binder.VarList().GetCount(), 0);
        for (int e = 0; e < binder.VarList().GetCount(); ++e) {
            const SnmpVarEntry *entry = binder.VarList().GetAt(e);
            EXPECT_TRUE(ArrivedAs(entry->syntax, entry->value))
                << entry->oid << " " << entry->name << " = \"" << entry->value.toStdString() << "\"";
        }
    }
}

// Another agent's encodings (net-snmp's snmpd with a pass_persist
// extension): a MAC address, an IP address, an integer and a text, each
// read by the table that names it.
TEST(WirelessSnmpdTest, TheTablesDecodeAnotherAgentsEncodings)
{
    trvtest::PreparePageModule();
    trvtest::SnmpdPeer peer{16261};
    QString error;
    ASSERT_TRUE(peer.StartAsModuleAgent(&error)) << error.toStdString();
    using namespace TrvWirelessMib;
    const struct
    {
        const SnmpVarEntry *table;
        int entry;
        const char *expected;
    } cases[] = {
        {kWdsRemoteMac, 0, "00A0C9123456"},
        {kSecAccounting, 0, "127.0.0.9"},
        {kSecAccounting, 1, "1645"},
        {kSecRadius, 0, "127.0.0.8"},
    };
    QWidget owner;
    for (const auto &c : cases) {
        CPageBinder binder(&owner);
        const QString failure = ReadEntries(binder, c.table, [&c](int e) { return e == c.entry; });
        EXPECT_TRUE(failure.isEmpty()) << c.expected << ": " << failure.toStdString();
        EXPECT_EQ(binder.VarList().GetAt(c.entry)->value.toUpper(), QLatin1String(c.expected));
    }
}

// One Apply of the page to another agent (snmpd with the pass_persist
// extension, which logs every set): the bytes that arrive for a WDS
// partner's MAC address (an empty partner's too), the accounting server's
// address and an ASCII WEP key sent as hexadecimal digits.
TEST(WirelessSnmpdTest, OneApplyArrivesAtAnotherAgentWithItsBytes)
{
    using R = CWirelessRadioPage;
    trvtest::PreparePageModule();
    trvtest::SnmpdPeer peer{16263};
    QString error;
    ASSERT_TRUE(peer.StartAsModuleAgent(&error)) << error.toStdString();
    shelltest::AnsweredBoxes answered;
    QMainWindow window;
    auto *page = new CWirelessPage(true, nullptr);
    page->SetStatusBar(window.statusBar());
    window.setCentralWidget(page);
    R *first = page->RadioPage(0);
    R *second = page->RadioPage(1);
    first->Edit(R::Ssid)->setText(QStringLiteral("snmpd-a"));
    second->Edit(R::Ssid)->setText(QStringLiteral("snmpd-g"));
    page->ApModeSelector(0)->setCurrentIndex(2);
    first->WdsMac(0)->setText(QStringLiteral("00A0C9ABCDEF"));
    page->ApModeSelector(1)->setCurrentIndex(0);
    const auto choose = [](QComboBox *box, const char *text) {
        box->setCurrentIndex(box->findText(QLatin1String(text)));
        ASSERT_GE(box->currentIndex(), 0) << text;
    };
    choose(first->PlainCombo(R::AuthValue), "Open System");
    first->ApplyApModeLayout();
    choose(first->PlainCombo(R::Encryption), "Enable");
    choose(first->PlainCombo(R::KeyType), "ASCII");
    choose(first->PlainCombo(R::KeySize), "64 Bits");
    choose(first->PlainCombo(R::ValidKey), "First");
    first->Key(0)->setText(QStringLiteral("a1:Z~"));
    choose(second->PlainCombo(R::AuthValue), "WPA-Enterprise");
    second->ApplyApModeLayout();
    second->Edit(R::GroupKey)->setText(QStringLiteral("600"));
    second->Edit(R::RadiusServer)->setText(QStringLiteral("10.20.30.40"));
    second->Edit(R::RadiusPort)->setText(QStringLiteral("1812"));
    for (R *radio : {first, second}) {
        choose(radio->PlainCombo(R::AccMode), "Enable");
        radio->Edit(R::AccServer)->setText(QStringLiteral("192.0.2.254"));
        radio->Edit(R::AccPort)->setText(QStringLiteral("1813"));
    }
    page->OnApply();
    ASSERT_TRUE(awtest::PumpUntil([&] { return !page->IsBusy(); }, 20000));

    const QString p = QStringLiteral("1.3.6.1.4.1.38517.10.37.25.2.1.3.3.");
    const QStringList log = peer.SetLog();
    ASSERT_FALSE(log.isEmpty()) << window.statusBar()->currentMessage().toStdString();
    const auto line = [&log](const QString &oid) {
        for (const QString &l : log) {
            if (l.startsWith(oid + QLatin1Char(' ')))
                return l.mid(oid.size() + 1);
        }
        return QStringLiteral("(not set)");
    };
    EXPECT_EQ(line(p + QStringLiteral("1.2.1.2.1.1")), QStringLiteral("octets 00a0c9abcdef"));
    EXPECT_EQ(line(p + QStringLiteral("1.2.1.2.1.2")), QStringLiteral("octets 000000000000"));
    EXPECT_EQ(line(p + QStringLiteral("3.1.1.3.1")), QStringLiteral("ipaddress 192.0.2.254"));
    // "a1:Z~" as the text "61313a5a7e", whose bytes are the digits' codes.
    EXPECT_EQ(line(p + QStringLiteral("2.2.1.2.1.1")), QStringLiteral("octets 36313331336135613765"));
    EXPECT_EQ(line(p + QStringLiteral("1.1.1.2.1")), QStringLiteral("octets ") + QByteArray("snmpd-a").toHex());
    EXPECT_EQ(line(p + QStringLiteral("1.1.1.29.1")), QStringLiteral("integer 3"));
    EXPECT_EQ(line(p + QStringLiteral("2.1.1.2.2")), QStringLiteral("integer 5"));
    EXPECT_EQ(line(p + QStringLiteral("2.1.1.9.2")), QStringLiteral("octets ") + QByteArray("10.20.30.40").toHex());
    EXPECT_EQ(first->Key(0)->text(), QStringLiteral("a1:Z~"));
    EXPECT_TRUE(first->WdsMac(1)->text().isEmpty());
}

// A survey of each radio in each kind of AP mode: the set of that radio's
// refresh object alone, then the radio's table listed (in the WDS modes
// without the neighbour that does not support WDS); everything enabled again.
TEST_F(WirelessTest, SiteSurveySetsTheRadiosRefreshAloneAndListsByApMode)
{
    MakePage(true);
    GiveNeighbours(*sim);
    const struct
    {
        int radio;
        int apMode;    // 0 Access Point, 1 WDS with AP, 2 WDS
        int listed;
    } cases[] = {{0, 0, 3}, {0, 1, 2}, {1, 2, 2}, {1, 0, 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "radio " << c.radio << " mode " << c.apMode);
        page->BandSelector()->setCurrentIndex(c.radio);
        page->ApModeSelector(c.radio)->setCurrentIndex(c.apMode);
        ASSERT_TRUE(sim->ClearSets(QLatin1String(kDevice)));
        ASSERT_EQ(page->StartSiteSurvey(c.radio), 1);
        EXPECT_FALSE(host.isEnabled());
        EXPECT_FALSE(page->BandSelector()->isEnabled());
        ASSERT_TRUE(Idle());
        const QList<apsim::SetRecord> sets = Sets();
        ASSERT_EQ(sets.size(), 1);
        EXPECT_EQ(sets[0].oid, Trv(QStringLiteral("2.1.3.3.1.3.1.1.2.%1").arg(c.radio + 1)));
        EXPECT_EQ(sets[0].value, QStringLiteral("1"));
        const QStringList bssids = ListedBssids(c.radio);
        EXPECT_EQ(bssids.size(), c.listed) << bssids.join(QLatin1Char(' ')).toStdString();
        const QString noWds = Bssid(c.radio, 2);
        EXPECT_EQ(bssids.contains(noWds), c.apMode == 0);
        EXPECT_TRUE(Enabled());
        EXPECT_TRUE(page->BandSelector()->isEnabled());
        EXPECT_EQ(host.statusBar()->currentMessage(), QStringLiteral("Get OK."));
    }
}

// A device that refuses the refresh set: no walk, the list as it was, the
// device's error shown, the controls back.
TEST_F(WirelessTest, ARefusedSurveySetEnablesEverythingAgain)
{
    MakePage(true);
    GiveNeighbours(*sim);
    ASSERT_TRUE(sim->Omit(QLatin1String(kDevice), {Trv(QStringLiteral("2.1.3.3.1.3.1.1.2.1"))}));
    page->ApModeSelector(0)->setCurrentIndex(1);
    ASSERT_EQ(page->StartSiteSurvey(0), 1);
    ASSERT_TRUE(Idle());
    EXPECT_TRUE(Sets().isEmpty());
    EXPECT_EQ(page->SurveyList(0)->RowCount(), 0);
    EXPECT_TRUE(Enabled());
    EXPECT_TRUE(page->BandSelector()->isEnabled());
    const QString status = host.statusBar()->currentMessage();
    EXPECT_FALSE(status.isEmpty());
    EXPECT_NE(status, QStringLiteral("Get OK."));
    EXPECT_NE(status, QStringLiteral("Reresh..."));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
}

// One radio: the selector offers it alone and stays disabled after a
// survey; the survey of the first radio touches nothing of instance .2 and
// the second radio has none.
TEST_F(WirelessTest, OneRadioSurveysOnlyTheFirstInstance)
{
    MakePage(false);
    GiveNeighbours(*sim);
    EXPECT_EQ(page->BandSelector()->count(), 1);
    EXPECT_EQ(page->BandSelector()->itemText(0), QStringLiteral("IEEE 802.11g"));
    EXPECT_FALSE(page->BandSelector()->isEnabled());
    EXPECT_EQ(page->StartSiteSurvey(1), 0);
    ASSERT_EQ(page->StartSiteSurvey(0), 1);
    ASSERT_TRUE(Idle());
    const QList<apsim::SetRecord> sets = Sets();
    ASSERT_EQ(sets.size(), 1);
    EXPECT_EQ(sets[0].oid, Trv(QStringLiteral("2.1.3.3.1.3.1.1.2.1")));
    EXPECT_EQ(ListedBssids(0).size(), 3);
    EXPECT_TRUE(Enabled());
    EXPECT_FALSE(page->BandSelector()->isEnabled());
}

// Survey rows clicked into the WDS partner fields: the first empty field in
// reading order takes the BSSID; the same BSSID again changes nothing and
// says so.
TEST_F(WirelessTest, ASurveyRowClickedFillsTheFirstEmptyPartnerOnce)
{
    MakePage(true);
    GiveNeighbours(*sim);
    page->BandSelector()->setCurrentIndex(1);
    page->ApModeSelector(1)->setCurrentIndex(2);
    ASSERT_EQ(page->StartSiteSurvey(1), 1);
    ASSERT_TRUE(Idle());
    ASSERT_EQ(ListedBssids(1), (QStringList{Bssid(1, 1), Bssid(1, 3)}));
    page->WdsMac(1, 0)->setText(QStringLiteral("112233445566"));
    const auto partners = [this] {
        QStringList texts;
        for (int k = 0; k < 8; ++k)
            texts << page->WdsMac(1, k)->text().toUpper();
        return texts;
    };
    page->SurveyList(1)->SelectItem(1);
    EXPECT_EQ(partners().mid(0, 3), (QStringList{QStringLiteral("112233445566"), Bssid(1, 3), QString()}));
    EXPECT_TRUE(boxes.isEmpty());
    page->SurveyList(1)->SelectItem(1);
    EXPECT_EQ(partners().mid(0, 3), (QStringList{QStringLiteral("112233445566"), Bssid(1, 3), QString()}));
    EXPECT_EQ(boxes, QStringList{QStringLiteral("The same MAC address has been added!")});
    page->SurveyList(1)->SelectItem(0);
    EXPECT_EQ(partners().mid(0, 4), (QStringList{QStringLiteral("112233445566"), Bssid(1, 3), Bssid(1, 1), QString()}));
    // The WDS layout with its survey, for a look.
    const QString folder = QStringLiteral(AW_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);
    EXPECT_TRUE(host.grab().save(QDir(folder).filePath(QStringLiteral("trv4610_wireless_wds_survey.png"))));
    // The first radio's fields stay as they were.
    for (int k = 0; k < 8; ++k)
        EXPECT_TRUE(page->WdsMac(0, k)->text().isEmpty()) << k;
}

// A refresh shows each radio's WDS partners; the device's "no partner" shows
// as an empty field.
TEST_F(WirelessTest, ARefreshShowsThePartnersAndBlanksTheEmptyOnes)
{
    ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), Trv(QStringLiteral("2.1.3.3.1.2.1.2.1.3")), QLatin1Char('x'),
                              QStringLiteral("00A0C9ABCDEF")));
    ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), Trv(QStringLiteral("2.1.3.3.1.2.1.2.2.8")), QLatin1Char('x'),
                              QStringLiteral("00A0C9FEDCBA")));
    MakePage(true);
    ASSERT_TRUE(page->Refresh());
    ASSERT_TRUE(Idle());
    for (int radio = 0; radio < 2; ++radio) {
        for (int k = 0; k < 8; ++k) {
            const bool given = (radio == 0 && k == 2) || (radio == 1 && k == 7);
            const QString expected = !given ? QString() : radio == 0 ? QStringLiteral("00A0C9ABCDEF")
                                                                     : QStringLiteral("00A0C9FEDCBA");
            EXPECT_EQ(page->WdsMac(radio, k)->text().toUpper(), expected) << radio << " " << k;
        }
    }
    EXPECT_TRUE(Sets().isEmpty());
}

// A refresh learns whether the device knows the secondary servers: with
// them, their settings show in all four places of both radios and the
// Enterprise layout shows their groups; without them (the objects left out)
// the groups stay hidden and nothing is said. A refresh sends no set.
TEST_F(WirelessTest, ARefreshFindsTheSecondaryServersOrTheirAbsence)
{
    using R = CWirelessRadioPage;
    const QString prefix = QStringLiteral("1.3.6.1.4.1.38517.10.37.25.2.1.3.3.");
    ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), prefix + QStringLiteral("2.1.1.16.1"), QLatin1Char('i'),
                              QStringLiteral("1645")));
    for (bool omitted : {false, true}) {
        SCOPED_TRACE(omitted);
        if (omitted) {
            ASSERT_TRUE(sim->Omit(QLatin1String(kDevice), {prefix + QStringLiteral("2.1.1.15"),
                                                           prefix + QStringLiteral("2.1.1.16"),
                                                           prefix + QStringLiteral("2.1.1.17"),
                                                           prefix + QStringLiteral("2.1.1.18"),
                                                           prefix + QStringLiteral("3.2")}));
        }
        MakePage(true);
        ASSERT_TRUE(page->Refresh());
        ASSERT_TRUE(Idle());
        for (int r = 0; r < 2; ++r) {
            R *radio = page->RadioPage(r);
            EXPECT_EQ(radio->Security()->SecondaryServers(), !omitted) << r;
            for (R::Control place : {R::SecRadiusPort, R::X(R::SecRadiusPort)})
                EXPECT_EQ(radio->Edit(place)->text(), omitted ? QString() : QStringLiteral("1645")) << r;
            radio->Combo(R::AuthValue)->setCurrentIndex(radio->Combo(R::AuthValue)->findText(QStringLiteral("WPA-Enterprise")));
            radio->Combo(R::ApMode)->setCurrentIndex(0);
            radio->ApplyApModeLayout();
            EXPECT_EQ(radio->W(R::SecRadiusGroup)->isVisibleTo(radio), !omitted) << r;
            EXPECT_TRUE(radio->W(R::PrimaryRadiusGroup)->isVisibleTo(radio)) << r;
        }
        EXPECT_TRUE(Sets().isEmpty());
    }
}

// One radio: a refresh fills the first radio's page and leaves the second's
// as it was; the band selector stays disabled.
TEST_F(WirelessTest, ARefreshOfOneRadioLeavesTheSecondPageAlone)
{
    using R = CWirelessRadioPage;
    MakePage(false);
    ASSERT_TRUE(page->Refresh());
    ASSERT_TRUE(Idle());
    EXPECT_EQ(page->RadioPage(0)->Edit(R::Ssid)->text(), QStringLiteral("Norvale-A"));
    for (R::Control c : {R::Ssid, R::ChannelList, R::PassPhrase, R::Key1})
        EXPECT_TRUE(page->RadioPage(1)->Edit(c)->text().isEmpty()) << c;
    EXPECT_FALSE(page->BandSelector()->isEnabled());
    EXPECT_TRUE(Sets().isEmpty());
}

// A device that does not answer: the refresh ends at the connection test,
// with its error shown, and the fields keep what they held.
TEST_F(WirelessTest, AnUnreachableDeviceEndsTheRefreshAtTheConnectionTest)
{
    MakePage(true);
    page->WdsMac(0, 0)->setText(QStringLiteral("112233445566"));
    ASSERT_TRUE(sim->Down(QLatin1String(kDevice)));
    EXPECT_FALSE(page->Refresh());
    ASSERT_TRUE(Idle());
    EXPECT_EQ(page->WdsMac(0, 0)->text(), QStringLiteral("112233445566"));
    const QString status = host.statusBar()->currentMessage();
    EXPECT_FALSE(status.isEmpty());
    EXPECT_NE(status, QStringLiteral("Get OK."));
    ASSERT_TRUE(sim->Up(QLatin1String(kDevice)));
    EXPECT_TRUE(Sets().isEmpty());
}

// Apply waits while a refresh runs, through every read after the radio
// tables, and comes back on each outcome: all answered, a device that falls
// silent after the connection test (every later read times out), and a
// device that fails the connection test.
TEST_F(WirelessTest, ApplyIsDisabledWhileARefreshRunsAndBackOnEveryOutcome)
{
    const struct
    {
        const char *name;
        int answers;    // requests answered before the device falls silent; -1 all, 0 none
        bool started;
    } cases[] = {{"answered", -1, true}, {"silent after the radio tables", 10, true}, {"unreachable", 0, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MakePage(true);
        QPushButton *apply = page->ApplyButton();
        ASSERT_NE(apply, nullptr);
        EXPECT_EQ(apply, page->findChild<QPushButton *>(QStringLiteral("1023")));
        ASSERT_TRUE(apply->isEnabled());
        if (c.answers == 0) {
            ASSERT_TRUE(sim->Down(QLatin1String(kDevice)));
        } else if (c.answers > 0) {
            ASSERT_TRUE(sim->SilenceAfter(QLatin1String(kDevice), c.answers));
        }
        EXPECT_EQ(page->Refresh(), c.started);
        EXPECT_EQ(apply->isEnabled(), !c.started);
        bool enabledWhileBusy = false;
        ASSERT_TRUE(awtest::PumpUntil(
            [&] {
                const bool busy = page->IsBusy();
                enabledWhileBusy = enabledWhileBusy || (busy && apply->isEnabled());
                return !busy;
            },
            30000));
        EXPECT_FALSE(enabledWhileBusy);
        EXPECT_TRUE(apply->isEnabled());
        EXPECT_TRUE(page->BandSelector()->isEnabled());
        if (c.answers >= 0) {
            EXPECT_NE(host.statusBar()->currentMessage(), QStringLiteral("Get OK."));
            ASSERT_TRUE(sim->Up(QLatin1String(kDevice)));
        }
        EXPECT_TRUE(Sets().isEmpty());
    }
}

// A refresh reads each radio's Multi-SSID encryption and authentication,
// over-WDS consistency and root AP MAC into the fields the apply reads, and
// writes nothing; with one radio nothing of instance .2 arrives.
TEST_F(WirelessTest, ARefreshReadsTheMultiSsidSecurityOverWdsAndRootApAndSetsNothing)
{
    const QString ip = QLatin1String(kDevice);
    const struct
    {
        const char *oid;
        QChar type;
        const char *value;
    } given[] = {
        {"2.1.3.3.1.4.1.1.1", QLatin1Char('x'), "00A0C9111111"}, {"2.1.3.3.1.4.1.1.2", QLatin1Char('x'), "00A0C9222222"},
        {"2.1.3.3.1.1.1.30.1", QLatin1Char('i'), "1"},           {"2.1.3.3.1.1.1.30.2", QLatin1Char('i'), "1"},
        {"3.3.3.1.7.1.4", QLatin1Char('i'), "1"},                {"3.3.3.1.7.2.8", QLatin1Char('i'), "1"},
        {"3.3.3.1.6.1.2", QLatin1Char('i'), "4"},                {"3.3.3.1.6.2.5", QLatin1Char('i'), "2"},
    };
    for (const auto &g : given)
        ASSERT_TRUE(sim->SetValue(ip, Trv(QLatin1String(g.oid)), g.type, QLatin1String(g.value))) << g.oid;
    using R = CWirelessRadioPage;
    for (bool two : {true, false}) {
        SCOPED_TRACE(two);
        MakePage(two);
        ASSERT_TRUE(page->Refresh());
        ASSERT_TRUE(Idle());
        const struct
        {
            int radio;
            QString shown, expected;
        } fields[] = {
            {0, page->RadioPage(0)->Edit(R::RootMac)->text().toUpper(), QStringLiteral("00A0C9111111")},
            {1, page->RadioPage(1)->Edit(R::RootMac)->text().toUpper(), QStringLiteral("00A0C9222222")},
            {0, page->OverWdsBox(0)->currentText(), QStringLiteral("Consistent")},
            {1, page->OverWdsBox(1)->currentText(), QStringLiteral("Consistent")},
            {0, page->MssidEncryptionBox(0, 2)->currentText(), QStringLiteral("Enable")},
            {1, page->MssidEncryptionBox(1, 6)->currentText(), QStringLiteral("Enable")},
            {0, page->MssidAuthenticationBox(0, 0)->currentText(), QStringLiteral("WPA-Personal")},
            {1, page->MssidAuthenticationBox(1, 3)->currentText(), QStringLiteral("Shared Key")},
        };
        for (const auto &f : fields) {
            if (f.radio == 0 || two) {
                EXPECT_EQ(f.shown, f.expected);
            } else {
                EXPECT_NE(f.shown, f.expected);
            }
        }
        EXPECT_EQ(page->OverWdsSupported(), 1);
        EXPECT_TRUE(Sets().isEmpty());
    }
}

// The tables a refresh reads, in the order it reads them after the
// connection test (the secondary-server status first, the over-WDS
// consistency and the root AP MAC last).
const SnmpVarEntry *const kRefreshTables[] = {
    TrvWirelessMib::kSecServerStatus, TrvWirelessMib::kSecRadius,          TrvWirelessMib::kSecAccounting,
    TrvWirelessMib::kBasic,           TrvWirelessMib::kSecurity,           TrvWirelessMib::kWdsRemoteMac,
    TrvWirelessMib::kWepKeys,         TrvWirelessMib::kMssidAuthentication, TrvWirelessMib::kMssidEncryption,
    TrvWirelessMib::kAccounting,      TrvWirelessMib::kOverWdsConsistent,  TrvWirelessMib::kRootApMac,
};

// The position in kRefreshTables of the table that holds `oid`; -1 for none.
int RefreshTableOf(const QString &oid)
{
    for (int t = 0; t < static_cast<int>(std::size(kRefreshTables)); ++t) {
        for (const SnmpVarEntry *e = kRefreshTables[t]; e->oid; ++e) {
            if (e->OidText() == oid)
                return t;
        }
    }
    return -1;
}

// Whether `oid` is an object of the second radio: a table of both radios
// lists the first radio's entries, then the second's; the secondary-server,
// secondary RADIUS, secondary accounting and accounting tables are the
// device's (instance .1 only).
bool OfSecondRadio(const QString &oid)
{
    using namespace TrvWirelessMib;
    const int table = RefreshTableOf(oid);
    if (table < 0)
        return false;
    const SnmpVarEntry *entries = kRefreshTables[table];
    if (entries == kSecServerStatus || entries == kSecRadius || entries == kSecAccounting || entries == kAccounting)
        return false;
    const int count = CSnmpVarList::CountEntries(entries);
    for (int e = count / 2; e < count; ++e) {
        if (entries[e].OidText() == oid)
            return true;
    }
    return false;
}

// A refresh on either model reads exactly the entries the page's binders
// mark for reading in the tables it reads, each by a get, and writes
// nothing; with one radio nothing of the second radio goes out.
TEST_F(WirelessTest, ARefreshReadsExactlyTheEntriesItsBindersMark)
{
    const QString ip = QLatin1String(kDevice);
    for (bool two : {true, false}) {
        SCOPED_TRACE(two);
        MakePage(two);
        ASSERT_TRUE(sim->ClearGets(ip));
        ASSERT_TRUE(page->Refresh());
        ASSERT_TRUE(Idle());
        QSet<QString> marked;
        for (const CPageBinder *binder : page->findChildren<CPageBinder *>()) {
            const CSnmpVarList &list = binder->VarList();
            for (int e = 0; e < list.GetCount(); ++e) {
                const SnmpVarEntry *entry = list.GetAt(e);
                const bool readable = entry->access == AccessReadOnly || entry->access == AccessReadWrite;
                if (readable && RefreshTableOf(entry->OidText()) >= 0)
                    marked.insert(entry->OidText());
            }
        }
        QSet<QString> read;
        for (const apsim::ObjectReadRecord &r : sim->Gets(ip)) {
            EXPECT_EQ(r.kind, QStringLiteral("get")) << r.oid.toStdString();
            if (r.oid != QLatin1String("1.3.6.1.2.1.1.1.0"))
                read.insert(r.oid);
        }
        EXPECT_FALSE(read.isEmpty()) << sim->LastError().toStdString();
        for (const QString &oid : read)
            EXPECT_TRUE(marked.contains(oid)) << "read but not marked: " << oid.toStdString();
        for (const QString &oid : marked)
            EXPECT_TRUE(read.contains(oid)) << "marked but not read: " << oid.toStdString();
        QStringList secondRadio;
        for (const QString &oid : read) {
            if (OfSecondRadio(oid))
                secondRadio << oid;
        }
        if (two) {
            EXPECT_GT(secondRadio.size(), 20);
        } else {
            EXPECT_TRUE(secondRadio.isEmpty()) << secondRadio.join(u' ').toStdString();
        }
        EXPECT_TRUE(Sets().isEmpty());
    }
}

// A refresh is one request after another: the connection test, the
// secondary-server status, the Information page's country code and
// Multi-SSID/WDS support, the secondary servers, the radio tables and the
// Multi-SSID security, the Multi-SSID page's state and table, the
// accounting, the over-WDS consistency and the root AP MAC. No request holds
// objects of two of them, and none is read again once the next has begun.
TEST_F(WirelessTest, ARefreshReadsTheTablesOneAfterAnotherInItsOrder)
{
    const QString ip = QLatin1String(kDevice);
    CInfoPage info;
    CMultiSsidPage multiSsid;
    MakePage(true);
    page->SetInfoPage(&info);
    page->SetMultiSsidPage(&multiSsid);
    ASSERT_TRUE(sim->ClearGets(ip));
    ASSERT_TRUE(page->Refresh());
    ASSERT_TRUE(Idle());
    ASSERT_TRUE(awtest::PumpUntil([&] { return !multiSsid.IsBusy() && !info.IsBusy(); }, 10000));
    const QList<apsim::ObjectReadRecord> log = sim->Gets(ip);
    ASSERT_FALSE(log.isEmpty()) << sim->LastError().toStdString();
    EXPECT_EQ(log.first().oid, QStringLiteral("1.3.6.1.2.1.1.1.0"));
    EXPECT_EQ(log.first().request, 1);
    // Past the wireless tables: the Information page's two reads, and the
    // Multi-SSID page's (its table is walked, over columns the page also
    // gets).
    const int country = 100, support = 101, multiSsidReads = 102;
    const auto groupOf = [&](const apsim::ObjectReadRecord &r) {
        if (r.kind != QLatin1String("get"))
            return multiSsidReads;
        const QString &oid = r.oid;
        const int table = RefreshTableOf(oid);
        if (table >= 0)
            return table;
        if (oid.startsWith(Trv(QStringLiteral("6.1.1.1.6."))) || oid == Trv(QStringLiteral("6.1.1.1.6")))
            return country;
        if (oid.startsWith(Trv(QStringLiteral("6.1.1.1.41."))))
            return support;
        return multiSsidReads;
    };
    QHash<int, int> groupOfRequest;
    QList<int> groupsInOrder;
    for (const apsim::ObjectReadRecord &r : log) {
        if (r.request == 1)
            continue;
        const int group = groupOf(r);
        if (groupOfRequest.contains(r.request)) {
            EXPECT_EQ(groupOfRequest[r.request], group) << "request " << r.request << " mixes tables";
        } else {
            groupOfRequest[r.request] = group;
            if (groupsInOrder.isEmpty() || groupsInOrder.last() != group)
                groupsInOrder << group;
        }
    }
    const QList<int> expected = {0, country, support, 1, 2, 3, 4, 5, 6, 7, 8, multiSsidReads, 9, 10, 11};
    EXPECT_EQ(groupsInOrder, expected);
}

// The survey group shows only in the WDS modes.
TEST_F(WirelessTest, TheSurveyShowsOnlyInTheWdsModes)
{
    MakePage(true);
    const struct
    {
        int apMode;
        bool shown;
    } cases[] = {{0, false}, {1, true}, {2, true}};
    for (int radio = 0; radio < 2; ++radio) {
        page->BandSelector()->setCurrentIndex(radio);
        for (const auto &c : cases) {
            page->ApModeSelector(radio)->setCurrentIndex(c.apMode);
            EXPECT_EQ(page->SurveyList(radio)->isVisibleTo(page), c.shown) << radio << " " << c.apMode;
        }
    }
}

} // namespace

namespace {

// The warnings of an AP-mode choice by the radio's Multi-SSID state and the
// device's Multi-SSID-with-WDS support, on two radios and on one; the
// radio's Multi-SSID flag after the choice.
TEST_F(WirelessTest, ApModeWarningsFollowTheRadiosMultiSsidStateAndSupport)
{
    const QString wds = QStringLiteral("If you select \"WDS\" mode,IEEE802.11a MSSID will be disabled!");
    const QString wdsAp = QStringLiteral("If you select \"WDS with AP\" mode,IEEE802.11a MSSID will be disabled!");
    const QString wdsG = QStringLiteral("If you select \"WDS\" mode,IEEE802.11g MSSID will be disabled!");
    const struct
    {
        bool twoRadios;
        int radio;
        int mssid;      // the radio's Multi-SSID state index
        int support;    // mssidandwdssupport
        int mode;       // 0 Access Point, 1 WDS with AP, 2 WDS
        QString box;    // empty: none
        int flag;
    } cases[] = {
        {true, 0, 1, 0, 2, wds, 0},     {true, 0, 1, 0, 1, wdsAp, 0}, {true, 0, 1, 1, 1, QString(), 0},
        {true, 0, 1, 1, 2, wds, 0},     {true, 0, 0, 0, 2, QString(), 0}, {true, 0, 1, 0, 0, QString(), 1},
        {true, 0, 0, 0, 0, QString(), 0}, {true, 1, 1, 0, 2, wdsG, 0}, {false, 0, 1, 0, 2, wdsG, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.twoRadios << " radio " << c.radio << " mssid " << c.mssid << " support "
                                        << c.support << " mode " << c.mode);
        CMultiSsidPage multiSsid;
        CInfoPage info;
        CWirelessPage wireless(c.twoRadios, nullptr);
        wireless.SetMultiSsidPage(&multiSsid);
        wireless.SetInfoPage(&info);
        multiSsid.State(c.radio)->setCurrentIndex(c.mssid);
        info.findChild<QLabel *>(QStringLiteral("mssidWdsSupport"))->setText(QString::number(c.support));
        boxes.clear();
        wireless.ApModeSelector(c.radio)->setCurrentIndex(c.mode);
        wireless.OnApModeChosen(c.radio);
        EXPECT_EQ(boxes, c.box.isEmpty() ? QStringList() : QStringList{c.box});
        EXPECT_EQ(wireless.MssidFlag(c.radio), c.flag);
    }
}

// On one radio the warnings follow that radio's own Multi-SSID selector
// (the one bound to instance .1), not the second radio's, which nothing
// reads there.
TEST_F(WirelessTest, OnOneRadioTheWarningsFollowTheOnlyRadiosOwnMultiSsidState)
{
    const QString wdsG = QStringLiteral("If you select \"WDS\" mode,IEEE802.11g MSSID will be disabled!");
    const QString wdsApG = QStringLiteral("If you select \"WDS with AP\" mode,IEEE802.11g MSSID will be disabled!");
    const struct
    {
        int own;       // the only radio's Multi-SSID state index
        int other;     // the unread second selector's
        int support;   // mssidandwdssupport
        int mode;      // 0 Access Point, 1 WDS with AP, 2 WDS
        QString box;   // empty: none
    } cases[] = {
        {1, 0, 0, 2, wdsG}, {0, 1, 0, 2, QString()}, {1, 0, 0, 1, wdsApG},
        {0, 1, 0, 1, QString()}, {1, 0, 1, 1, QString()}, {1, 1, 0, 0, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "own " << c.own << " other " << c.other << " support " << c.support
                                        << " mode " << c.mode);
        CMultiSsidPage multiSsid;
        CInfoPage info;
        CWirelessPage wireless(false, nullptr);
        wireless.SetMultiSsidPage(&multiSsid);
        wireless.SetInfoPage(&info);
        multiSsid.State(0)->setCurrentIndex(c.own);
        multiSsid.State(1)->setCurrentIndex(c.other);
        info.findChild<QLabel *>(QStringLiteral("mssidWdsSupport"))->setText(QString::number(c.support));
        boxes.clear();
        wireless.ApModeSelector(0)->setCurrentIndex(c.mode);
        wireless.OnApModeChosen(0);
        EXPECT_EQ(boxes, c.box.isEmpty() ? QStringList() : QStringList{c.box});
        EXPECT_EQ(wireless.RadioMssidOn(0), c.own == 1);
    }
}

} // namespace

// ------------------------------------------------------------ radio pages

#include "common/controls/notify_ip_address_ctrl.h"
#include "plugins/shell/input_edits.h"
#include "plugins/shell/page_helpers.h"
#include "plugins/trv4610/pages/wireless_radio_page.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>

namespace {

using R = CWirelessRadioPage;

// Puts a radio page into an AP mode with the device's authentication
// (its label) as a read would, and lays it out.
void Show(R *radio, int apMode, const char *authentication, int secondaryServers = 0)
{
    radio->Security()->SetSecondaryServers(secondaryServers != 0);
    radio->Combo(R::AuthValue)->setCurrentIndex(radio->Combo(R::AuthValue)->findText(QLatin1String(authentication)));
    radio->Combo(R::ApMode)->setCurrentIndex(apMode);
    radio->ApplyApModeLayout();
}

bool Shown(R *radio, R::Control c)
{
    return radio->W(c)->isVisibleTo(radio);
}

// AP mode and authentication kind decide the sections, their captions and
// the secondary server groups, on both radios' pages alike.
TEST(WirelessRadioPageTest, ApModeAndAuthenticationChooseTheSections)
{
    const struct
    {
        int apMode;
        const char *auth;
        int secondary;
        R::Section section;
        const char *caption;       // the RADIUS group's; null: not shown
        bool phrase, servers, secondaryShown, wds;
    } cases[] = {
        {0, "WPA-Personal", 1, R::RadiusSection, "PassPhrase Settings", true, false, false, false},
        {0, "WPA2-Enterprise", 0, R::RadiusSection, "Radius Server Settings", false, true, false, false},
        {0, "WPA-Auto-Enterprise", 1, R::RadiusSection, "Radius Server Settings", false, true, true, false},
        {0, "Open System", 1, R::KeySection, nullptr, false, false, false, false},
        {0, "802.1x", 1, R::Dot1xSection, nullptr, false, false, true, false},
        {0, "802.1x", 0, R::Dot1xSection, nullptr, false, false, false, false},
        // The WDS modes offer no Enterprise kind: the first item stands.
        {1, "WPA-Enterprise", 1, R::KeySection, nullptr, false, false, false, true},
        {2, "WPA2-Personal", 0, R::RadiusSection, "PassPhrase Settings", true, false, false, true},
    };
    CWirelessPage page(true, nullptr);
    for (int r = 0; r < 2; ++r) {
        R *radio = page.RadioPage(r);
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << "radio " << r << " mode " << c.apMode << " " << c.auth << " secondary "
                                            << c.secondary);
            Show(radio, c.apMode, c.auth, c.secondary);
            EXPECT_EQ(radio->ShownSection(), c.section);
            EXPECT_EQ(Shown(radio, R::KeyGroup), c.section == R::KeySection);
            EXPECT_EQ(Shown(radio, R::RadiusGroup), c.section == R::RadiusSection);
            EXPECT_EQ(Shown(radio, R::Dot1xGroup), c.section == R::Dot1xSection);
            if (c.caption) {
                EXPECT_EQ(radio->Group(R::RadiusGroup)->title(), QLatin1String(c.caption));
            }
            if (c.section == R::RadiusSection) {
                EXPECT_EQ(Shown(radio, R::PassPhrase), c.phrase);
                EXPECT_EQ(Shown(radio, R::PrimaryRadiusGroup), c.servers);
                EXPECT_EQ(Shown(radio, R::AccGroup), c.servers);
                EXPECT_EQ(Shown(radio, R::SecRadiusGroup), c.secondaryShown);
                EXPECT_EQ(Shown(radio, R::SecAccGroup), c.secondaryShown);
            }
            if (c.section == R::Dot1xSection) {
                EXPECT_EQ(Shown(radio, R::XSecRadiusGroup), c.secondaryShown);
                EXPECT_EQ(Shown(radio, R::XSecAccGroup), c.secondaryShown);
            }
            EXPECT_EQ(Shown(radio, R::WdsGroup), c.wds);
            EXPECT_EQ(Shown(radio, R::SurveyGroup), c.wds);
            EXPECT_FALSE(Shown(radio, R::RepeaterGroup));
            if (c.wds) {
                EXPECT_EQ(radio->Group(R::WdsGroup)->title(), radio->Combo(R::ApMode)->currentText());
                EXPECT_FALSE(radio->W(R::AutoScan)->isEnabled());
            }
        }
    }
}

// Every control is found by its dialog id on its radio's page.
TEST(WirelessRadioPageTest, ControlsCarryTheirIdsPerRadio)
{
    CWirelessPage page(true, nullptr);
    const struct
    {
        R::Control control;
        const char *first, *second;
    } cases[] = {{R::ApMode, "1040", "1528"},         {R::Ssid, "1162", "1008"},
                 {R::AuthValue, "1123", "1088"},      {R::SecRadiusSecret, "1195", "1220"},
                 {R::XSecAccPort, "1046", "1560"},    {R::Wds8, "1092", "1107"},
                 {R::Scan, "1282", "1283"},           {R::WepKeyType, "1083", "1084"}};
    for (const auto &c : cases) {
        EXPECT_EQ(page.RadioPage(0)->findChild<QWidget *>(QLatin1String(c.first)), page.RadioPage(0)->W(c.control));
        EXPECT_EQ(page.RadioPage(1)->findChild<QWidget *>(QLatin1String(c.second)), page.RadioPage(1)->W(c.control));
    }
}

// Key rules: Shared Key forces encryption on; two slots make "Fourth" key 4;
// a key fresh from the device sizes by its hex digits, then shows as text.
TEST(WirelessRadioPageTest, KeyRulesFollowChoicesAndKeyLengths)
{
    CWirelessPage page(true, nullptr);
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        R *radio = page.RadioPage(r);
        radio->Combo(R::Encryption)->setCurrentIndex(0);
        Show(radio, 0, "Shared Key");
        EXPECT_EQ(radio->Combo(R::Encryption)->currentIndex(), 1);
        EXPECT_FALSE(radio->W(R::Encryption)->isEnabled());
        Show(radio, 0, "Open System");
        EXPECT_TRUE(radio->W(R::Encryption)->isEnabled());

        radio->LimitKeySlots(true);
        ASSERT_EQ(radio->Combo(R::ValidKey)->count(), 2);
        radio->Combo(R::ValidKey)->setCurrentIndex(1);
        emit radio->Combo(R::ValidKey)->SelectionChanged(1);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(radio->Key(k)->isEnabled(), k == 3) << k;
            EXPECT_EQ(radio->Key(k, true)->isEnabled(), k == 3) << k;
        }
        radio->LimitKeySlots(false);
        EXPECT_EQ(radio->Combo(R::ValidKey)->currentText(), QStringLiteral("Fourth"));

        // HEX keys from the device: 26 digits are 128 bits, and stay so.
        radio->PrepareForLoad();
        radio->Combo(R::KeyType)->setCurrentIndex(1);
        radio->Key(3)->setText(PageHelpers::TextToHex(QStringLiteral("abcdefghijklm")));
        radio->FillSecurityView();
        radio->ApplyApModeLayout();
        EXPECT_EQ(radio->Combo(R::KeySize)->currentText(), QStringLiteral("128 Bits"));
        EXPECT_TRUE(radio->Security()->KeysAsLoaded());
        // ASCII keys from the device: shown as their 13 characters.
        radio->PrepareForLoad();
        radio->Combo(R::KeyType)->setCurrentIndex(0);
        radio->Key(0)->setText(QStringLiteral("0011223344"));
        radio->Key(3)->setText(PageHelpers::TextToHex(QStringLiteral("abcdefghijklm")));
        radio->ApplyApModeLayout();
        radio->FillSecurityView();
        EXPECT_EQ(radio->Key(3)->text(), QStringLiteral("abcdefghijklm"));
        EXPECT_FALSE(radio->Security()->KeysAsLoaded());
        radio->ApplyApModeLayout();
        EXPECT_EQ(radio->Combo(R::KeySize)->currentText(), QStringLiteral("128 Bits"));
        EXPECT_EQ(radio->Key(3)->maxLength(), 13);
        // The second radio keeps the active key alone; the first copies all.
        EXPECT_EQ(radio->Key(0)->text().isEmpty(), r == 1);
        if (r == 0) {
            EXPECT_EQ(radio->Key(3, true)->text(), QStringLiteral("abcdefghijklm"));
        }
    }
}

// A server setting changed in any of its four places shows in the other
// three; the secondary secret and the ports keep the same limits on both
// pages.
TEST(WirelessRadioPageTest, ServerSettingsStayEqualInTheirFourPlaces)
{
    CWirelessPage page(true, nullptr);
    const struct
    {
        int radio;
        R::Control control;
        bool dot1x;
        const char *value;
    } cases[] = {{1, R::SecRadiusPort, false, "1812"}, {0, R::SecRadiusSecret, true, "shared-secret"},
                 {1, R::AccServer, true, "10.1.2.3"},  {0, R::AccPort, false, "1813"},
                 {1, R::SecAccMode, false, "1"},      {0, R::RadiusSecret, true, "primary"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "radio " << c.radio << " control " << c.control << " " << c.dot1x);
        R *from = page.RadioPage(c.radio);
        QWidget *source = from->W(c.dot1x ? R::X(c.control) : c.control);
        if (auto *combo = qobject_cast<CNotifyComboBox *>(source)) {
            combo->setCurrentIndex(QByteArray(c.value).toInt());
            emit combo->SelectionChanged(combo->currentIndex());
        } else if (auto *address = qobject_cast<CNotifyIPAddressCtrl *>(source)) {
            address->SetAddress(QLatin1String(c.value));
            emit address->Changed();
        } else {
            auto *edit = qobject_cast<QLineEdit *>(source);
            edit->setText(QLatin1String(c.value));
            emit edit->editingFinished();
        }
        for (int r = 0; r < 2; ++r) {
            for (R::Control place : {c.control, R::X(c.control)}) {
                QWidget *copy = page.RadioPage(r)->W(place);
                const QString value = qobject_cast<QComboBox *>(copy)
                                          ? QString::number(qobject_cast<QComboBox *>(copy)->currentIndex())
                                          : qobject_cast<QLineEdit *>(copy)->text();
                EXPECT_EQ(value, QLatin1String(c.value)) << r << " " << place;
            }
        }
    }
    for (int r = 0; r < 2; ++r) {
        for (bool dot1x : {false, true}) {
            const auto in = [dot1x](R::Control c) { return dot1x ? R::X(c) : c; };
            EXPECT_EQ(page.RadioPage(r)->Edit(in(R::SecRadiusSecret))->maxLength(), 64) << r << dot1x;
            EXPECT_EQ(page.RadioPage(r)->Edit(in(R::RadiusSecret))->maxLength(), 64) << r << dot1x;
            for (R::Control port : {R::RadiusPort, R::SecRadiusPort, R::AccPort, R::SecAccPort}) {
                auto *edit = page.RadioPage(r)->As<CNumberEdit>(in(port));
                ASSERT_NE(edit, nullptr);
                edit->setText(QStringLiteral("0"));
                edit->ClampValue();
                EXPECT_EQ(edit->text(), QStringLiteral("1")) << r << dot1x << port;
                EXPECT_EQ(edit->maxLength(), 5);
            }
        }
    }
}

// The radio's rows, the authentication and the rows of the security boxes
// start their fields in one column, whichever section shows.
TEST(WirelessRadioPageTest, TheRadiosRowsShareOneFieldColumn)
{
    CWirelessPage page(true, nullptr);
    page.resize(620, 900);
    page.show();
    R *radio = page.RadioPage(0);
    const auto left = [&page](const QWidget *field) { return field->mapTo(&page, QPoint(0, 0)).x(); };
    const struct
    {
        const char *authentication;
        R::Control inBox;  // a field inside the section's box
    } cases[] = {{"WPA-Personal", R::PassPhrase}, {"WPA-Enterprise", R::RadiusServer}, {"Open System", R::KeySize}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.authentication);
        Show(radio, 0, c.authentication);
        const auto aligned = [&] {
            const int column = left(radio->W(R::ApMode));
            return left(radio->W(R::Ssid)) == column && left(radio->W(R::Authentication)) == column
                   && left(radio->W(c.inBox)) == column;
        };
        EXPECT_TRUE(awtest::PumpUntil(aligned, 5000))
            << left(radio->W(R::ApMode)) << ' ' << left(radio->W(R::Authentication)) << ' '
            << left(radio->W(c.inBox));
    }
}

// The three layouts, for a look.
TEST(WirelessRadioPageTest, LayoutPictures)
{
    CWirelessPage page(true, nullptr);
    page.resize(620, 900);
    page.show();
    const QString folder = QStringLiteral(AW_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);
    const struct
    {
        int apMode;
        const char *auth;
        const char *file;
    } shots[] = {{0, "WPA-Personal", "trv4610_wireless_access_point.png"},
                 {2, "Open System", "trv4610_wireless_wds.png"},
                 {0, "WPA-Enterprise", "trv4610_wireless_wpa_enterprise.png"}};
    for (const auto &shot : shots) {
        Show(page.RadioPage(0), shot.apMode, shot.auth, 1);
        QWidget *content = page.RadioPage(0)->widget();
        content->adjustSize();
        // The layout settles (the field column follows the rows shown).
        EXPECT_TRUE(awtest::SettleLayouts(content));
        EXPECT_TRUE(content->grab().save(QDir(folder).filePath(QLatin1String(shot.file)))) << shot.file;
    }
}

// Keys fresh from the device: the first radio copies them into its 802.1x
// section with the first showing, the second only with the one after.
TEST(WirelessRadioPageTest, LoadedKeysReachThe8021xSectionFirstOnTheFirstRadio)
{
    CWirelessPage page(true, nullptr);
    const QString typed = QStringLiteral("abcdefghijklm");
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        R *radio = page.RadioPage(r);
        Show(radio, 0, "Open System");
        radio->LimitKeySlots(false);
        radio->Combo(R::ValidKey)->setCurrentIndex(3);
        radio->PrepareForLoad();
        radio->Combo(R::KeyType)->setCurrentIndex(0);
        radio->Key(3)->setText(PageHelpers::TextToHex(typed));
        radio->FillSecurityView();
        EXPECT_EQ(radio->Key(3)->text(), typed);
        EXPECT_EQ(radio->Key(3, true)->text(), r == 0 ? typed : QString());
        radio->FillSecurityView();
        EXPECT_EQ(radio->Key(3, true)->text(), typed);
    }
}

// The group key interval's label names the family's range.
TEST(WirelessRadioPageTest, TheGroupKeyLabelNamesTheFamilysRange)
{
    CWirelessPage page(true, nullptr);
    for (int r = 0; r < 2; ++r) {
        QWidget *interval = page.RadioPage(r)->W(R::GroupKey);
        auto *form = qobject_cast<QFormLayout *>(interval->parentWidget()->layout());
        ASSERT_NE(form, nullptr);
        auto *label = qobject_cast<QLabel *>(form->labelForField(interval));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QStringLiteral("Group Key Update Interval       (300-18000)")) << r;
    }
}

} // namespace
