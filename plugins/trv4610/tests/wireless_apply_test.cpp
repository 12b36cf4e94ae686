// The checks of the TRV-4610 Wireless page's own Apply, against a simulated
// device in a device network: each wrong input gives its message (and
// caption), brings its radio to the front, focuses its field and sends
// nothing; a passing input marks exactly the entries its AP mode and
// authentication need, and the fields keep what the user typed.

#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_list_ctrl.h"
#include "common/controls/page_binder.h"
#include "plugins/trv4610/pages/multi_ssid_page.h"
#include "plugins/trv4610/pages/wireless_page.h"
#include "plugins/trv4610/pages/wireless_radio_page.h"
#include "plugins/trv4610/tests/page_test_support.h"
#include "plugins/trv4610/trv4610_model.h"
#include "tests/apsim/simulator_process.h"
#include "tests/support/test_support.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using R = CWirelessRadioPage;
constexpr char kDevice[] = "10.77.1.1";

QString Trv(const char *rest)
{
    return QStringLiteral("1.3.6.1.4.1.38517.10.37.25.") + QLatin1String(rest);
}

// Selector indices of the bound selectors.
enum Auth { Open = 0, Shared = 1, WpaPersonal = 3, WpaEnterprise = 4, Wpa2Personal = 5, WpaAutoEnterprise = 8,
            Dot1x = 9 };

class WirelessChecksTest : public trvtest::PageOnDeviceTest<CWirelessPage>
{
public:
    WirelessChecksTest() : PageOnDeviceTest(kDevice, QSize(780, 900)) {}

    void TearDown() override
    {
        PageOnDeviceTest::TearDown();
        delete multi;
    }

    // A page of one radio or two, with a Multi-SSID page of its own.
    void Make(bool dual)
    {
        host.setCentralWidget(nullptr);
        delete multi;
        multi = new CMultiSsidPage(nullptr);
        page = new CWirelessPage(dual, nullptr);
        page->SetMultiSsidPage(multi);
        host.setCentralWidget(page);
        m_dual = dual;
    }

    void ClearBoxes()
    {
        boxes.clear();
        captions.clear();
    }

    R *Radio(int r) const { return page->RadioPage(r); }
    void Text(int r, R::Control c, const QString &text) const { Radio(r)->Edit(c)->setText(text); }
    void Index(int r, R::Control c, int index) const { Radio(r)->PlainCombo(c)->setCurrentIndex(index); }

    // Input that passes every check: Access Point, open system without
    // encryption, and valid values behind every other choice.
    void Baseline() const
    {
        multi->State(0)->setCurrentIndex(0);
        multi->State(1)->setCurrentIndex(0);
        multi->TableList()->DeleteAllItems();
        for (int r = 0; r < (m_dual ? 2 : 1); ++r) {
            Text(r, R::Ssid, r == 0 ? QStringLiteral("net-a") : QStringLiteral("net-g"));
            Index(r, R::ApMode, 0);
            for (int k = 0; k < 8; ++k)
                Radio(r)->WdsMac(k)->clear();
            Index(r, R::AuthValue, Open);
            Index(r, R::Encryption, 0);
            Text(r, R::GroupKey, QStringLiteral("3600"));
            Text(r, R::PassPhrase, QStringLiteral("12345678"));
            Text(r, R::RadiusServer, QStringLiteral("10.77.1.20"));
            Text(r, R::RadiusPort, QStringLiteral("1812"));
            Text(r, R::X(R::RadiusServer), QStringLiteral("10.77.1.20"));
            Text(r, R::X(R::RadiusPort), QStringLiteral("1812"));
            Index(r, R::AccMode, 0);
            Index(r, R::X(R::AccMode), 0);
        }
    }

    QList<apsim::SetRecord> Sets() { return sim->Sets(QLatin1String(kDevice)); }

    // The entries marked for the next set, by OID, in the binders of the
    // security, key, server, WDS partner and root AP tables.
    QSet<QString> Marked() const
    {
        const QSet<QString> tables = {Trv("2.1.3.3.2.1.1.2.1"),    Trv("2.1.3.3.2.2.1.2.1.1"),
                                      Trv("2.1.3.3.3.1.1.2.1"),    Trv("2.1.3.3.2.1.1.15.1"),
                                      Trv("2.1.3.3.3.2.1.3.1"),    Trv("2.1.3.3.1.2.1.2.1.1"),
                                      Trv("2.1.3.3.1.4.1.1.1")};
        QSet<QString> marked;
        for (CPageBinder *binder : page->findChildren<CPageBinder *>()) {
            const CSnmpVarList &list = binder->VarList();
            if (list.GetCount() == 0 || !tables.contains(list.GetAt(0)->OidText()))
                continue;
            for (int e = 0; e < list.GetCount(); ++e) {
                if (list.GetAt(e)->access == AccessReadWrite)
                    marked << list.GetAt(e)->OidText();
            }
        }
        return marked;
    }

    CMultiSsidPage *multi = nullptr;
    bool m_dual = true;
};

struct CheckCase
{
    const char *name;
    bool dual;
    std::function<void(WirelessChecksTest &)> set;
    QString message;       // empty: every check passes
    int shown = -1;        // the radio brought to the front; -1: the band stays
    int focusRadio = -1;   // -1: the focus stays where it was
    R::Control focus = R::Ssid;
    bool selected = false; // the field's whole text selected
    bool modelCaption = false;
};

const QString kIntervalText = QStringLiteral("The range of 'Group Key Update Interval' is 300 to 18000.");
const QString kPortText = QStringLiteral("Please input a number between 1 and 65535.");

void Fill(WirelessChecksTest &t, int r, R::Control c, const QString &text) { t.Text(r, c, text); }

std::function<void(WirelessChecksTest &)> SetText(int r, R::Control c, QString text)
{
    return [=](WirelessChecksTest &t) { Fill(t, r, c, text); };
}

std::function<void(WirelessChecksTest &)> Kind(int r, int auth, R::Control c, QString text)
{
    return [=](WirelessChecksTest &t) {
        t.Index(r, R::AuthValue, auth);
        Fill(t, r, c, text);
    };
}

// Enterprise with accounting on, the accounting field `c` holding `text`.
std::function<void(WirelessChecksTest &)> Accounting(int r, R::Control c, QString text)
{
    return [=](WirelessChecksTest &t) {
        t.Index(r, R::AuthValue, WpaEnterprise);
        t.Index(r, R::AccMode, 1);
        Fill(t, r, R::AccServer, QStringLiteral("10.77.1.21"));
        Fill(t, r, R::AccPort, QStringLiteral("1813"));
        Fill(t, r, c, text);
    };
}

// A Multi-SSID row of the Multi-SSID page's table list, the radio's
// Multi-SSID switched on or off.
std::function<void(WirelessChecksTest &)> MultiSsid(int r, bool on, int index, const char *state, const char *ssid)
{
    return [=](WirelessChecksTest &t) {
        t.multi->State(r)->setCurrentIndex(on ? 1 : 0);
        t.multi->TableList()->AppendRow({QString::number(r + 1), QString::number(index), QLatin1String(state),
                                         QLatin1String(ssid)});
    };
}

std::function<void(WirelessChecksTest &)> Partners(int r, int mode, QStringList macs)
{
    return [=](WirelessChecksTest &t) {
        t.Index(r, R::ApMode, mode);
        for (int k = 0; k < macs.size(); ++k)
            t.Radio(r)->WdsMac(k)->setText(macs[k]);
    };
}

TEST_F(WirelessChecksTest, EachWrongInputGivesItsMessageRadioAndFocusAndSendsNothing)
{
    const QString a33(33, QLatin1Char('a'));
    const QString a32(32, QLatin1Char('a'));
    const QString mac = QStringLiteral("00A0C9000001");
    const CheckCase cases[] = {
        // SSIDs: length, then a leading blank, then empty, first radio first.
        {"ssid 32", true, SetText(0, R::Ssid, a32), {}},
        {"ssid 33 first", true, SetText(0, R::Ssid, a33), "The Max Length of SSID is 32 in 11a!", 0, 0, R::Ssid},
        {"ssid 33 second", true, SetText(1, R::Ssid, a33), "The Max Length of SSID is 32 in 11g!", 1, 1, R::Ssid},
        {"ssid 33 one radio", false, SetText(0, R::Ssid, a33), "The Max Length of SSID is 32 in 11g!", 0, 0, R::Ssid},
        {"blank first", true, SetText(0, R::Ssid, QStringLiteral(" net")), "The first character can't be blank.", 0, 0,
         R::Ssid},
        {"blank second", true, SetText(1, R::Ssid, QStringLiteral(" net")), "The first character can't be blank.", 1,
         1, R::Ssid},
        {"empty first", true, SetText(0, R::Ssid, {}), "Please Input SSID in 11a", 0, 0, R::Ssid},
        {"empty second", true, SetText(1, R::Ssid, {}), "Please Input SSID in 11g", 1, 1, R::Ssid},
        {"empty one radio", false, SetText(0, R::Ssid, {}), "Please Input SSID in 11g", 0, 0, R::Ssid},
        {"length before blank",
         true,
         [&](WirelessChecksTest &t) {
             Fill(t, 0, R::Ssid, QStringLiteral(" net"));
             Fill(t, 1, R::Ssid, a33);
         },
         "The Max Length of SSID is 32 in 11g!", 1, 1, R::Ssid},
        // The primary SSID against the radio's Multi-SSIDs.
        {"same as enabled", true, MultiSsid(0, true, 4, "Enable", "net-a"),
         "The 11a Primary SSID is same as Multi-SSID3's SSID", -1, 0, R::Ssid},
        {"same as disabled", true, MultiSsid(0, true, 4, "Disable", "net-a"), {}},
        {"multi-ssid off", true, MultiSsid(0, false, 4, "Enable", "net-a"), {}},
        {"other radio's", true, MultiSsid(0, true, 2, "Enable", "net-g"), {}},
        {"same on second", true, MultiSsid(1, true, 2, "Enable", "net-g"),
         "The 11g Primary SSID is same as Multi-SSID1's SSID", -1, 1, R::Ssid},
        {"same on one radio", false, MultiSsid(0, true, 8, "Enable", "net-a"),
         "The 11g Primary SSID is same as Multi-SSID7's SSID", -1, 0, R::Ssid},
        // WDS partners.
        {"same mac other case", true, Partners(0, 0, {{}, mac, {}, {}, mac.toLower()}),
         "Exist same MAC address in 802.11a."},
        {"same mac second", true, Partners(1, 0, {mac, mac}), "Exist same MAC address in 802.11g."},
        {"same mac one radio", false, Partners(0, 0, {mac, mac.toLower()}), "Exist same MAC address in 802.11g."},
        {"zeros twice", true, Partners(0, 2, {mac, QStringLiteral("000000000000"), QStringLiteral("000000000000")}),
         {}},
        {"partner 1 empty", true, Partners(0, 2, {{}, mac}), "Please input MAC address in first blank space!", 0},
        {"partner 1 empty second", true, Partners(1, 1, {{}, mac}), "Please input MAC address in first blank space!",
         1},
        {"partners 2 to 8 empty", true, Partners(1, 2, {mac}), {}},
        {"short partner", true, Partners(0, 1, {mac, QStringLiteral("00A0C90000")}),
         "The length is 12 in IEEE802.11a MAC address", 0, 0, R::Wds2, true},
        {"short partner second", true, Partners(1, 2, {QStringLiteral("00A0C900000")}),
         "The length is 12 in IEEE802.11g MAC address", 1, 1, R::Wds1, true},
        {"short partner one radio", false, Partners(0, 2, {mac, {}, QStringLiteral("1")}),
         "The length is 12 in IEEE802.11a MAC address", 0, 0, R::Wds3, true},
        {"access point ignores partners", true, Partners(0, 0, {{}, QStringLiteral("1")}), {}},
        // Group key interval and pass phrase.
        {"interval 299", true, Kind(0, WpaPersonal, R::GroupKey, QStringLiteral("299")), kIntervalText, 0, 0,
         R::GroupKey, false, true},
        {"interval 300", true, Kind(0, WpaPersonal, R::GroupKey, QStringLiteral("300")), {}},
        {"interval 18000", true, Kind(1, Wpa2Personal, R::GroupKey, QStringLiteral("18000")), {}},
        {"interval 18001", true, Kind(1, Wpa2Personal, R::GroupKey, QStringLiteral("18001")), kIntervalText, 1, 1,
         R::GroupKey, false, true},
        {"interval empty", true, Kind(0, WpaAutoEnterprise, R::GroupKey, {}), kIntervalText, 0, 0, R::GroupKey,
         false, true},
        {"phrase 7", true, Kind(0, WpaPersonal, R::PassPhrase, QStringLiteral("1234567")),
         "The length of 802.11a PassPhrase is between 8 and 63.", 0, 0, R::PassPhrase},
        {"phrase 8", true, Kind(0, WpaPersonal, R::PassPhrase, QStringLiteral("12345678")), {}},
        {"phrase 63", true, Kind(1, WpaPersonal, R::PassPhrase, QString(63, QLatin1Char('p'))), {}},
        // The field takes 63 characters; the check holds on its own.
        {"phrase 64", true,
         [](WirelessChecksTest &t) {
             t.Radio(1)->Edit(R::PassPhrase)->setMaxLength(64);
             Kind(1, WpaPersonal, R::PassPhrase, QString(64, QLatin1Char('p')))(t);
         },
         "The length of 802.11g PassPhrase is between 8 and 63.", 1, 1, R::PassPhrase},
        {"phrase 7 one radio", false, Kind(0, Wpa2Personal, R::PassPhrase, QStringLiteral("1234567")),
         "The length of 802.11g PassPhrase is between 8 and 63.", 0, 0, R::PassPhrase},
        // RADIUS and accounting servers.
        {"radius address", true, Kind(0, WpaEnterprise, R::RadiusServer, QStringLiteral("10.77.1.255")),
         "The Radius server's IP is illegal.", 0},
        {"radius port empty", true, Kind(1, WpaEnterprise, R::RadiusPort, {}), kPortText, 1, 1, R::RadiusPort},
        {"accounting address", true, Accounting(0, R::AccServer, QStringLiteral("127.0.0.1")),
         "Accounting Server IP is illegal.", 0, 0, R::AccServer},
        {"accounting port 0", true, Accounting(0, R::AccPort, QStringLiteral("0")), kPortText, 0, 0, R::AccPort},
        {"accounting port 65536", true, Accounting(0, R::AccPort, QStringLiteral("65536")), kPortText, 0, 0,
         R::AccPort},
        {"accounting port not a number", true, Accounting(0, R::AccPort, QStringLiteral("port")), kPortText, 0, 0,
         R::AccPort},
        {"accounting port 65535", true, Accounting(0, R::AccPort, QStringLiteral("65535")), {}},
        {"802.1x radius address", true, Kind(0, Dot1x, R::X(R::RadiusServer), QStringLiteral("0.1.2.3")),
         "The Radius server's IP is illegal.", 0, 0, R::X(R::RadiusServer)},
        {"802.1x port 65536", true, Kind(1, Dot1x, R::X(R::RadiusPort), QStringLiteral("65536")), kPortText, 1, 1,
         R::X(R::RadiusPort)},
    };
    bool madeDual = false;
    Make(true);
    for (const CheckCase &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.dual != madeDual || !page) {
            Make(c.dual);
            madeDual = c.dual;
        }
        Baseline();
        c.set(*this);
        // Start on the band the check should leave, so that showing it counts.
        const int start = c.dual && c.shown != 1 ? 1 : 0;
        page->BandSelector()->setCurrentIndex(start);
        page->OnSelchangeBand();
        page->ApplyButton()->setFocus();
        ClearBoxes();
        const QString interval = Radio(c.focusRadio < 0 ? 0 : c.focusRadio)->Edit(R::GroupKey)->text();

        EXPECT_EQ(page->CheckWirelessSettings(), c.message.isEmpty());
        if (c.message.isEmpty()) {
            EXPECT_TRUE(boxes.isEmpty()) << (boxes.isEmpty() ? std::string() : boxes[0].toStdString());
            continue;
        }
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0], c.message);
        if (c.modelCaption)
            EXPECT_EQ(captions[0], QLatin1String(Trv4610::ModelName()));
        else
            EXPECT_NE(captions[0], QLatin1String(Trv4610::ModelName()));
        EXPECT_EQ(page->BandSelector()->currentIndex(), c.shown < 0 ? start : c.shown);
        EXPECT_TRUE(Radio(c.shown < 0 ? start : c.shown)->isVisibleTo(page));
        QWidget *expected = c.focusRadio < 0 ? page->ApplyButton() : Radio(c.focusRadio)->W(c.focus);
        EXPECT_EQ(host.focusWidget(), expected) << (host.focusWidget() ? host.focusWidget()->objectName().toStdString()
                                                                       : std::string("none"));
        if (c.selected) {
            auto *edit = Radio(c.focusRadio)->Edit(c.focus);
            EXPECT_EQ(edit->selectedText(), edit->text());
        }
        // A personal kind's interval is typed again; an Enterprise kind's stays.
        if (c.modelCaption) {
            const int auth = Radio(c.focusRadio)->PlainCombo(R::AuthValue)->currentIndex();
            EXPECT_EQ(Radio(c.focusRadio)->Edit(R::GroupKey)->text(),
                      auth == WpaPersonal || auth == Wpa2Personal ? QString() : interval);
        }
    }
    EXPECT_TRUE(Sets().isEmpty());
}

// Every key type, key size, radio and key slot: one character short gives
// the slot's, size's and band's text and nothing else; the exact length
// passes, an ASCII key staying as typed.
TEST_F(WirelessChecksTest, EachWepKeyMustHaveItsSizesLength)
{
    const int lengths[2][3] = {{5, 13, 16}, {10, 26, 32}};    // ASCII, HEX by key size
    const char *const ordinal[] = {"1st", "2nd", "3rd", "4th"};
    int failures = 0;
    for (bool dual : {true, false}) {
        Make(dual);
        for (int r = 0; r < (dual ? 2 : 1); ++r) {
            const QString band = r == 0 && dual ? QStringLiteral("11a") : QStringLiteral("11g");
            for (int type = 0; type < 2; ++type) {
                for (int size = 0; size < 3; ++size) {
                    for (int slot = 0; slot < 4; ++slot) {
                        SCOPED_TRACE(testing::Message() << "dual " << dual << " radio " << r << " type " << type
                                                        << " size " << size << " slot " << slot);
                        Baseline();
                        Index(r, R::AuthValue, slot % 2 ? Shared : Open);
                        Index(r, R::Encryption, 1);
                        Index(r, R::KeyType, type);
                        Index(r, R::KeySize, size);
                        ASSERT_EQ(Radio(r)->PlainCombo(R::ValidKey)->count(), 4);
                        Index(r, R::ValidKey, slot);
                        QLineEdit *key = Radio(r)->Key(slot);
                        const int length = lengths[type][size];
                        const QString typed = QString(length, type ? QLatin1Char('c') : QLatin1Char('k'));
                        key->setText(typed.left(length - 1));
                        ClearBoxes();
                        EXPECT_FALSE(page->CheckWirelessSettings());
                        ASSERT_EQ(boxes.size(), 1);
                        EXPECT_EQ(boxes[0], QStringLiteral("The Length of the %1 key in IEEE802.%2 must be %3!")
                                                     .arg(QLatin1String(ordinal[slot]), band)
                                                     .arg(length));
                        failures += dual ? 1 : 0;
                        key->setText(typed);
                        ClearBoxes();
                        EXPECT_TRUE(page->CheckWirelessSettings());
                        EXPECT_TRUE(boxes.isEmpty());
                        EXPECT_EQ(key->text(), typed);
                    }
                }
            }
        }
    }
    EXPECT_EQ(failures, 48);
    EXPECT_TRUE(Sets().isEmpty());
}

// A HEX key with a character that is not a hexadecimal digit is refused and
// emptied; an ASCII key of the same characters is fine.
TEST_F(WirelessChecksTest, OnlyHexKeysMustBeHexadecimal)
{
    Make(true);
    for (int type : {0, 1}) {
        SCOPED_TRACE(type);
        Baseline();
        Index(1, R::AuthValue, Open);
        Index(1, R::Encryption, 1);
        Index(1, R::KeyType, type);
        Index(1, R::KeySize, 0);
        Index(1, R::ValidKey, 2);
        Radio(1)->Key(2)->setText(type ? QStringLiteral("00a0c9zz01") : QStringLiteral("zz#01"));
        ClearBoxes();
        EXPECT_EQ(page->CheckWirelessSettings(), type == 0);
        if (type == 1) {
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_EQ(boxes[0], QStringLiteral("Please input  Hexadecimal digits!"));
            EXPECT_TRUE(Radio(1)->Key(2)->text().isEmpty());
        } else {
            EXPECT_TRUE(boxes.isEmpty());
            EXPECT_EQ(Radio(1)->Key(2)->text(), QStringLiteral("zz#01"));
        }
    }
    EXPECT_TRUE(Sets().isEmpty());
}

// The entries marked for the write are exactly those of each radio's AP
// mode and authentication; what an earlier Apply marked is left out again.
TEST_F(WirelessChecksTest, PassingChecksMarkExactlyWhatTheModesNeed)
{
    const QString mac = QStringLiteral("00A0C9000001");
    const auto sec = [](const char *object, int r) {
        return Trv("2.1.3.3.2.1.1.") + QLatin1String(object) + QLatin1Char('.') + QString::number(r + 1);
    };
    const struct
    {
        const char *name;
        std::function<void(WirelessChecksTest &)> set;
        QSet<QString> marked;
        QString asciiKey;    // the second radio's second key after the checks
    } cases[] = {
        {"WDS, WPA-Personal and WEP",
         [&](WirelessChecksTest &t) {
             Partners(0, 2, {mac})(t);
             t.Index(0, R::AuthValue, WpaPersonal);
             t.Index(1, R::AuthValue, Open);
             t.Index(1, R::Encryption, 1);
             t.Index(1, R::KeyType, 0);
             t.Index(1, R::KeySize, 0);
             t.Index(1, R::ValidKey, 1);
             t.Radio(1)->Key(1)->setText(QStringLiteral("abcde"));
         },
         [&] {
             QSet<QString> s = {sec("2", 0), sec("3", 0), sec("5", 0), sec("6", 0), sec("7", 0),
                                sec("2", 1), sec("3", 1), sec("4", 1), sec("8", 1),
                                Trv("2.1.3.3.2.2.1.2.2.2")};
             for (int k = 1; k <= 8; ++k)
                 s << Trv("2.1.3.3.1.2.1.2.1.") + QString::number(k);
             return s;
         }(),
         QStringLiteral("abcde")},
        {"Enterprise with accounting, open without encryption",
         [&](WirelessChecksTest &t) { Accounting(0, R::AccPort, QStringLiteral("1813"))(t); },
         {sec("2", 0), sec("3", 0), sec("9", 0), sec("10", 0), sec("11", 0), sec("6", 0), sec("7", 0),
          Trv("2.1.3.3.3.1.1.2.1"), Trv("2.1.3.3.3.1.1.3.1"), Trv("2.1.3.3.3.1.1.4.1"), Trv("2.1.3.3.3.2.1.3.1"),
          Trv("2.1.3.3.3.2.1.4.1"), sec("2", 1), sec("3", 1), sec("4", 1), sec("8", 1)},
         {}},
    };
    Make(true);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Baseline();
        c.set(*this);
        ClearBoxes();
        ASSERT_TRUE(page->CheckWirelessSettings()) << (boxes.isEmpty() ? std::string() : boxes[0].toStdString());
        const QSet<QString> marked = Marked();
        for (const QString &oid : c.marked)
            EXPECT_TRUE(marked.contains(oid)) << "not marked: " << oid.toStdString();
        for (const QString &oid : marked)
            EXPECT_TRUE(c.marked.contains(oid)) << "marked: " << oid.toStdString();
        // An ASCII key is converted only when it is sent.
        if (!c.asciiKey.isEmpty()) {
            EXPECT_EQ(Radio(1)->Key(1)->text(), c.asciiKey);
        }
    }
    EXPECT_TRUE(Sets().isEmpty());
}

// Before its checks the Apply settles the bound cipher by the shown
// authentication and cipher, and a WDS mode takes Open System in place of
// an Enterprise kind or 802.1x.
TEST_F(WirelessChecksTest, ApplyFirstSettlesCipherAndWdsAuthentication)
{
    const struct
    {
        int radio;
        int mode;
        int auth;
        const char *shownCipher;    // null: left as the layout chose
        const char *cipherBefore;
        const char *cipherAfter;
        int authAfter;
    } cases[] = {
        {0, 0, Wpa2Personal, "TKIP", "Auto", "TKIP", Wpa2Personal},
        {1, 0, WpaEnterprise, "AES", "TKIP", "AES", WpaEnterprise},
        {0, 0, Dot1x, nullptr, "Auto", "WEP", Dot1x},
        {0, 0, Open, nullptr, "TKIP", "TKIP", Open},
        {0, 1, WpaPersonal, "AES", "Auto", "AES", WpaPersonal},
        {1, 2, WpaEnterprise, nullptr, "AES", "AES", Open},
        {0, 1, Dot1x, nullptr, "Auto", "Auto", Open},
        {1, 1, WpaAutoEnterprise, nullptr, "AES", "AES", Open},
    };
    Make(true);
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "radio " << c.radio << " mode " << c.mode << " auth " << c.auth);
        Baseline();
        Index(c.radio, R::ApMode, c.mode);
        Index(c.radio, R::AuthValue, c.auth);
        QComboBox *bound = Radio(c.radio)->PlainCombo(R::CipherValue);
        bound->setCurrentIndex(bound->findText(QLatin1String(c.cipherBefore)));
        // The shown selectors as the user would have left them.
        Radio(c.radio)->ApplyApModeLayout();
        if (c.shownCipher) {
            QComboBox *shown = Radio(c.radio)->PlainCombo(R::Cipher);
            shown->setCurrentIndex(shown->findText(QLatin1String(c.shownCipher)));
            ASSERT_GE(shown->currentIndex(), 0);
        }
        page->PrepareApply();
        EXPECT_EQ(bound->currentText(), QLatin1String(c.cipherAfter));
        EXPECT_EQ(Radio(c.radio)->PlainCombo(R::AuthValue)->currentIndex(), c.authAfter);
    }
    EXPECT_TRUE(Sets().isEmpty());
}

// The Multi-SSIDs the new primary settings disturb, found in the Multi-SSID
// page's table list, and the warnings that announce them.
TEST_F(WirelessChecksTest, MultiSsidScansRaiseTheirFlagsAndWarnings)
{
    const QString enterpriseText = QStringLiteral(
        "To change authentication type of Primary SSID will change WPA-Enterprise of Secondary SSID to non security.");
    const QString dynamicText = QStringLiteral("Setting 802.1x Dynamic will use key slot 1.\nOther Multiple SSID which "
                                               "uses WEP Key 1 will be set to no security.");
    const QString keyText =
        QStringLiteral("Key value is used by SSID! \nTo change Key value affects other SSID settings.");
    const QString intervalText = QStringLiteral("Group Key Update Interval is used by SSID!\nTo change Group Key "
                                                "Update Interval affects other SSID settings.");
    const QString slotText = QStringLiteral("WPA or PSK will use key slot 2 and 3.\nOther Multiple SSID which uses "
                                            "WEP key 2 and 3 will be set to no security.");
    const struct
    {
        const char *name;
        int radio;
        bool active;      // the radio's Multi-SSID in use
        int inUse;        // the radio page's own Multi-SSID flag
        std::function<void(WirelessChecksTest &)> primary;
        QStringList row;  // radio, index, state, SSID, authentication, encryption, key index
        QString flags;    // E enterprise, D dynamic, K shared key, S key slot, G group key
        int reset;        // the slot reset to no security; -1 none
        QStringList warnings;
    } cases[] = {
        {"open over enterprise", 0, true, 0, [](WirelessChecksTest &) {},
         {"1", "3", "Enable", "m", "WPA2-Enterprise", "Enable", "First"}, "E", 1, {enterpriseText}},
        {"enterprise keeps enterprise", 0, true, 1,
         [](WirelessChecksTest &t) { t.Index(0, R::AuthValue, WpaEnterprise); },
         {"1", "3", "Enable", "m", "WPA2-Enterprise", "Enable", "First"}, "", -1, {}},
        {"disabled multi-ssid", 0, true, 1, [](WirelessChecksTest &) {},
         {"1", "3", "Disable", "m", "WPA-Enterprise", "Enable", "First"}, "", -1, {}},
        {"not in use in access point mode", 0, false, 1, [](WirelessChecksTest &) {},
         {"1", "3", "Enable", "m", "WPA-Enterprise", "Enable", "First"}, "", -1, {}},
        {"second radio", 1, true, 0, [](WirelessChecksTest &) {},
         {"2", "8", "Enable", "m", "WPA-Auto-Enterprise", "Enable", "First"}, "E", 6, {enterpriseText}},
        {"dynamic 802.1x over key 1", 0, true, 1,
         [](WirelessChecksTest &t) {
             t.Index(0, R::AuthValue, Dot1x);
             t.Index(0, R::WepKeyType, 1);
         },
         {"1", "2", "Enable", "m", "Open System", "Enable", "First"}, "D", 0, {dynamicText}},
        {"shared key in use", 1, true, 1,
         [](WirelessChecksTest &t) {
             t.Index(1, R::Encryption, 1);
             t.Index(1, R::ValidKey, 1);
         },
         {"2", "4", "Enable", "m", "Shared Key", "Enable", "Second"}, "K", -1, {keyText}},
        {"shared key, multi-ssid flag off", 1, true, 0,
         [](WirelessChecksTest &t) {
             t.Index(1, R::Encryption, 1);
             t.Index(1, R::ValidKey, 1);
         },
         {"2", "4", "Enable", "m", "Shared Key", "Enable", "Second"}, "K", -1, {}},
        {"wpa over key slot 3", 0, true, 1, [](WirelessChecksTest &t) { t.Index(0, R::AuthValue, WpaPersonal); },
         {"1", "5", "Enable", "m", "Open System", "Enable", "Third"}, "S", -1, {slotText}},
        {"wpa beside key slot 4", 0, true, 1, [](WirelessChecksTest &t) { t.Index(0, R::AuthValue, WpaPersonal); },
         {"1", "5", "Enable", "m", "Open System", "Enable", "Fourth"}, "", -1, {}},
        {"group key changed", 0, true, 1,
         [](WirelessChecksTest &t) {
             t.Index(0, R::AuthValue, Wpa2Personal);
             t.Radio(0)->m_groupKeyText = QStringLiteral("3600");
             t.Text(0, R::GroupKey, QStringLiteral("600"));
         },
         {"1", "2", "Enable", "m", "WPA-Personal", "Enable", "First"}, "G", -1, {intervalText}},
        {"group key never read", 0, true, 1,
         [](WirelessChecksTest &t) {
             t.Index(0, R::AuthValue, Wpa2Personal);
             t.Radio(0)->m_groupKeyText.clear();
             t.Text(0, R::GroupKey, QStringLiteral("600"));
         },
         {"1", "2", "Enable", "m", "WPA-Personal", "Enable", "First"}, "", -1, {}},
    };
    Make(true);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Baseline();
        Radio(0)->m_mssidActive = Radio(1)->m_mssidActive = 0;
        Radio(c.radio)->m_mssidActive = c.inUse;
        c.primary(*this);
        multi->TableList()->AppendRow(c.row);
        const CWirelessPage::MultiSsidScan scan = page->ScanMultiSsids(c.radio, c.active);
        QString flags;
        for (const auto &[flag, letter] : {std::pair{scan.enterprise, 'E'}, std::pair{scan.dynamic, 'D'},
                                           std::pair{scan.sharedKey, 'K'}, std::pair{scan.keySlot, 'S'},
                                           std::pair{scan.groupKey, 'G'}}) {
            if (flag)
                flags += QLatin1Char(letter);
        }
        EXPECT_EQ(flags, c.flags);
        for (int slot = 0; slot < 7; ++slot) {
            EXPECT_EQ(scan.encryption[slot], slot == c.reset ? 0 : -1) << slot;
            EXPECT_EQ(scan.authentication[slot], slot == c.reset ? 0 : -1) << slot;
        }
        if (c.flags == QLatin1String("G")) {
            EXPECT_EQ(Radio(0)->m_groupKeyText, QStringLiteral("600"));
        }
        ClearBoxes();
        const CWirelessPage::MultiSsidScan none;
        page->WarnMultiSsidChanges(c.radio == 0 ? scan : none, c.radio == 1 ? scan : none);
        EXPECT_EQ(boxes, c.warnings);
    }
    EXPECT_TRUE(Sets().isEmpty());
}

// The window's apply over several devices refuses with the same texts.
TEST_F(WirelessChecksTest, TheWindowsApplyUsesTheSameTexts)
{
    Make(false);
    Baseline();
    Text(0, R::Ssid, QString(33, QLatin1Char('s')));
    EXPECT_EQ(page->Check().message, QStringLiteral("The Max Length of SSID is 32 in 11g!"));
    Baseline();
    Index(0, R::AuthValue, WpaPersonal);
    Text(0, R::GroupKey, QStringLiteral("18001"));
    const PageCheck refusal = page->Check();
    EXPECT_EQ(refusal.message, kIntervalText);
    EXPECT_EQ(refusal.caption, QLatin1String(Trv4610::ModelName()));
}

} // namespace
