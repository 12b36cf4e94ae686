// The TRV-4610 Wireless page's own Apply, against a simulated device in a
// device network: each wrong input gives its message (and caption), brings
// its radio to the front, focuses its field and sends nothing; a passing
// input marks exactly the entries its AP mode and authentication need, and
// the fields keep what the user typed. Then the write itself: what goes out
// in which order (the simulator's set record), the Multi-SSID resets and
// warnings, refusals and a silent device.

#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/notify_list_ctrl.h"
#include "common/controls/page_binder.h"
#include "plugins/trv4610/pages/info_page.h"
#include "plugins/trv4610/pages/multi_ssid_page.h"
#include "plugins/trv4610/pages/wireless_page.h"
#include "plugins/trv4610/pages/wireless_radio_page.h"
#include "plugins/trv4610/tests/page_test_support.h"
#include "plugins/trv4610/tests/wireless_test_steps.h"
#include "plugins/trv4610/trv4610_model.h"
#include "tests/apsim/simulator_process.h"
#include "tests/support/test_support.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QMessageBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Named: this file shares a unity source with the Wireless page test, whose
// helpers have the same names.
namespace wireless_apply {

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
             t.Radio(0)->Panel()->loadedGroupKeyInterval = QStringLiteral("3600");
             t.Text(0, R::GroupKey, QStringLiteral("600"));
         },
         {"1", "2", "Enable", "m", "WPA-Personal", "Enable", "First"}, "G", -1, {intervalText}},
        {"group key never read", 0, true, 1,
         [](WirelessChecksTest &t) {
             t.Index(0, R::AuthValue, Wpa2Personal);
             t.Radio(0)->Panel()->loadedGroupKeyInterval.clear();
             t.Text(0, R::GroupKey, QStringLiteral("600"));
         },
         {"1", "2", "Enable", "m", "WPA-Personal", "Enable", "First"}, "", -1, {}},
    };
    Make(true);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Baseline();
        Radio(0)->Panel()->multiSsidOn = Radio(1)->Panel()->multiSsidOn = 0;
        Radio(c.radio)->Panel()->multiSsidOn = c.inUse;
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
            EXPECT_EQ(Radio(0)->Panel()->loadedGroupKeyInterval, QStringLiteral("600"));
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

} // namespace wireless_apply

// ---------------------------------------------------------------------------
// The Apply against the simulated device: what goes out, in which order, and
// what the user is told.

namespace wireless_apply {

// The objects of one set request, as the device took them.
using Request = QList<apsim::SetRecord>;

class WirelessApplyTest : public WirelessChecksTest
{
public:
    void TearDown() override
    {
        WirelessChecksTest::TearDown();
        delete info;
    }

    // A page of one radio or two with the Information and Multi-SSID pages
    // beside it, showing what the device holds.
    void Open(bool dual)
    {
        Make(dual);
        delete info;
        info = new CInfoPage(nullptr);
        page->SetInfoPage(info);
        multi->SetWirelessPage(page);
        page->SetStatusBar(host.statusBar());
        QObject::connect(host.statusBar(), &QStatusBar::messageChanged, page,
                         [this](const QString &text) { barTexts << text; });
        QObject::connect(page, &CSettingsPage::StatusText, page, [this](const QString &text) {
            statuses << text;
            if (text == QLatin1String("Setting Success!"))
                flagsAtSuccess = {page->MssidFlag(0), page->MssidFlag(1)};
        });
        ASSERT_TRUE(page->Refresh());
        ASSERT_TRUE(Idle());
        ASSERT_EQ(Radio(0)->Edit(R::Ssid)->text(), QStringLiteral("Norvale-A"));
    }

    bool Idle()
    {
        return awtest::PumpUntil([this] { return !page->IsBusy() && !multi->IsBusy() && !info->IsBusy(); }, 20000);
    }

    // The user's choice in a shown selector.
    void Choose(int r, R::Control c, const QString &text)
    {
        ShowBand(r);
        trvtest::ChooseText(Radio(r)->PlainCombo(c), text);
    }

    // The user's AP mode on the radio's page (the radio in front); the
    // survey it starts is waited for.
    void ApMode(int r, int mode)
    {
        trvtest::ChooseApMode(page, r, mode);
        ASSERT_TRUE(Idle());
    }

    void ShowBand(int r) { trvtest::ShowWirelessBand(page, r); }

    // A server setting typed into the first radio's RADIUS section, which
    // shares it with its other three places.
    void Shared(R::Control c, const QString &value)
    {
        QWidget *field = Radio(0)->W(c);
        if (auto *combo = qobject_cast<CNotifyComboBox *>(field)) {
            combo->setCurrentIndex(value.toInt());
            emit combo->SelectionChanged(combo->currentIndex());
        } else if (auto *address = qobject_cast<CNotifyIPAddressCtrl *>(field)) {
            address->SetAddress(value);
            emit address->Changed();
        } else {
            auto *edit = qobject_cast<QLineEdit *>(field);
            edit->setText(value);
            emit edit->editingFinished();
        }
    }

    // A Multi-SSID of the device: radio 1 or 2, index 2 to 8 (Multi-SSID 1
    // to 7), enabled, with its authentication, encryption and key index.
    void GiveMultiSsid(int radio, int index, int auth, int encryption, int keyIndex)
    {
        const QString row = QStringLiteral(".%1.%2").arg(radio).arg(index);
        const QString ip = QLatin1String(kDevice);
        ASSERT_TRUE(sim->SetValue(ip, Trv("3.3.3.1.3") + row, QLatin1Char('i'), QStringLiteral("1")));
        ASSERT_TRUE(sim->SetValue(ip, Trv("3.3.3.1.4") + row, QLatin1Char('s'), QStringLiteral("m%1").arg(index)));
        ASSERT_TRUE(sim->SetValue(ip, Trv("3.3.3.1.6") + row, QLatin1Char('i'), QString::number(auth)));
        ASSERT_TRUE(sim->SetValue(ip, Trv("3.3.3.1.7") + row, QLatin1Char('i'), QString::number(encryption)));
        ASSERT_TRUE(sim->SetValue(ip, Trv("3.3.3.1.8") + row, QLatin1Char('i'), QString::number(keyIndex)));
    }

    // Presses "Apply" and waits for the write and the closing refresh.
    void Press()
    {
        ClearBoxes();
        statuses.clear();
        barTexts.clear();
        flagsAtSuccess = {-1, -1};
        ASSERT_TRUE(sim->ClearSets(QLatin1String(kDevice)));
        ASSERT_TRUE(page->ApplyButton()->isEnabled());
        page->ApplyButton()->click();
        ASSERT_TRUE(Idle());
    }

    // The set requests the device took, in order.
    QList<Request> Requests()
    {
        QList<Request> requests;
        int last = -1;
        for (const apsim::SetRecord &set : Sets()) {
            if (set.request != last)
                requests.append(Request());
            requests.last().append(set);
            last = set.request;
        }
        return requests;
    }

    static QStringList Oids(const Request &request)
    {
        QStringList oids;
        for (const apsim::SetRecord &set : request)
            oids << set.oid;
        return oids;
    }

    QString Sent(const QString &oid)
    {
        for (const apsim::SetRecord &set : Sets()) {
            if (set.oid == oid)
                return set.value;
        }
        return QStringLiteral("(not sent)");
    }

    apsim::SimulatorProcess &Sim() { return *sim; }

    // The device as it was made: nothing written, left out or refused.
    void FreshDevice() { trvtest::RemakeDevice(*sim, QLatin1String(kDevice)); }

    CInfoPage *info = nullptr;
    QStringList statuses;
    QStringList barTexts;
    std::array<int, 2> flagsAtSuccess{-1, -1};
};

// Objects by table: `column`s of a table row prefix, one instance.
QStringList Objects(const char *prefix, std::initializer_list<int> columns, const QString &instance)
{
    QStringList oids;
    for (int column : columns)
        oids << Trv(prefix) + QString::number(column) + QLatin1Char('.') + instance;
    return oids;
}

const char kBasicColumns[] = "2.1.3.3.1.1.1.";
const char kSecurityColumns[] = "2.1.3.3.2.1.1.";

// A newcomer's Apply on a dual-band device: SSID, channel, AP mode and
// security changed. Every table goes out once, in the device's order, one
// request each, without blocking the window; the device's new values show
// after the closing refresh.
TEST_F(WirelessApplyTest, OneApplyWritesEachTableOnceInOrderAndShowsTheDevicesNewValues)
{
    Open(true);
    for (int r = 0; r < 2; ++r) {
        QStringList modes;
        for (int i = 0; i < page->ApModeSelector(r)->count(); ++i)
            modes << page->ApModeSelector(r)->itemText(i);
        EXPECT_EQ(modes, (QStringList{QStringLiteral("Access Point"), QStringLiteral("WDS with AP"),
                                      QStringLiteral("WDS")}));
    }
    ASSERT_EQ(page->LoadApMode(), 1);
    Text(0, R::Ssid, QStringLiteral("lab-a"));
    ApMode(0, 2);
    Radio(0)->WdsMac(0)->setText(QStringLiteral("00A0C9000001"));
    Choose(1, R::Channel, QStringLiteral("11"));
    Choose(1, R::Authentication, QStringLiteral("WPA-Enterprise"));
    Shared(R::AccMode, QStringLiteral("1"));
    Shared(R::AccServer, QStringLiteral("10.77.1.21"));
    Shared(R::AccPort, QStringLiteral("1815"));
    ClearBoxes();
    ASSERT_TRUE(sim->ClearSets(QLatin1String(kDevice)));

    page->ApplyButton()->click();
    // The write runs between the window's events.
    EXPECT_TRUE(page->IsBusy());
    EXPECT_FALSE(page->ApplyButton()->isEnabled());
    EXPECT_FALSE(page->BandSelector()->isEnabled());
    bool enabledWhileBusy = false;
    ASSERT_TRUE(awtest::PumpUntil(
        [&] {
            const bool busy = page->IsBusy();
            enabledWhileBusy = enabledWhileBusy || (busy && page->ApplyButton()->isEnabled());
            return !busy && !multi->IsBusy() && !info->IsBusy();
        },
        20000));
    EXPECT_FALSE(enabledWhileBusy);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();

    const QString one = QStringLiteral("1"), two = QStringLiteral("2");
    QStringList basic = Objects(kBasicColumns, {2, 3, 4, 29, 25}, one) + Objects(kBasicColumns, {2, 3, 4, 29, 25}, two);
    QStringList partners;
    for (int k = 1; k <= 8; ++k)
        partners << Trv("2.1.3.3.1.2.1.2.1.") + QString::number(k);
    const QList<QStringList> expected = {
        basic,
        Objects(kSecurityColumns, {12}, one) + Objects(kSecurityColumns, {12}, two),
        Objects(kSecurityColumns, {2, 3, 4, 8}, one) + Objects(kSecurityColumns, {2, 3, 6, 7, 9, 10, 11}, two),
        partners,
        Objects("2.1.3.3.3.1.1.", {2, 3, 4}, one),
        Objects("2.1.3.3.3.2.1.", {3, 4}, one),
        {Trv("2.1.3.3.2.1.1.18.1"), Trv("2.1.3.3.3.2.1.2.1")},
    };
    const QList<Request> requests = Requests();
    QStringList sent;
    for (const Request &request : requests)
        sent << Oids(request).join(u',');
    ASSERT_EQ(requests.size(), expected.size()) << sent.join(u'|').toStdString() << "\n"
                                                 << barTexts.join(u'|').toStdString();
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(Oids(requests[i]), expected[i]) << "request " << i + 1;
    EXPECT_EQ(Sent(Trv("2.1.3.3.1.1.1.2.1")), QStringLiteral("lab-a"));
    EXPECT_EQ(Sent(Trv("2.1.3.3.1.1.1.29.1")), QStringLiteral("3"));
    EXPECT_EQ(Sent(Trv("2.1.3.3.1.1.1.4.2")), QStringLiteral("11"));
    EXPECT_EQ(Sent(Trv("2.1.3.3.2.1.1.2.2")), QStringLiteral("5"));
    EXPECT_EQ(Sent(Trv("2.1.3.3.3.1.1.2.1")), QStringLiteral("1"));
    EXPECT_EQ(Sent(Trv("2.1.3.3.3.1.1.3.1")), QStringLiteral("10.77.1.21"));
    EXPECT_EQ(Sent(Trv("2.1.3.3.3.1.1.4.1")), QStringLiteral("1815"));
    EXPECT_EQ(Sent(partners[0]).toUpper(), QStringLiteral("00A0C9000001"));
    for (int k = 1; k < 8; ++k)
        EXPECT_EQ(Sent(partners[k]), QStringLiteral("000000000000")) << k + 1;

    const int send = int(statuses.indexOf(QStringLiteral("Send SNMP packet,please wait!")));
    ASSERT_GE(send, 0) << statuses.join(QLatin1Char('|')).toStdString();
    EXPECT_GT(statuses.indexOf(QStringLiteral("Setting Success!")), send);
    EXPECT_FALSE(statuses.contains(QStringLiteral("Setting Error!")));
    // The closing refresh shows what the device now holds; the empty
    // partners show empty.
    EXPECT_EQ(Radio(0)->Edit(R::Ssid)->text(), QStringLiteral("lab-a"));
    EXPECT_EQ(page->ApModeSelector(0)->currentText(), QStringLiteral("WDS"));
    EXPECT_EQ(Radio(1)->PlainCombo(R::AuthValue)->currentText(), QStringLiteral("WPA-Enterprise"));
    EXPECT_EQ(Radio(1)->Edit(R::ChannelValue)->text(), QStringLiteral("11"));
    EXPECT_EQ(Radio(0)->WdsMac(0)->text().toUpper(), QStringLiteral("00A0C9000001"));
    for (int k = 1; k < 8; ++k)
        EXPECT_TRUE(Radio(0)->WdsMac(k)->text().isEmpty()) << k;
    EXPECT_TRUE(page->ApplyButton()->isEnabled());
    EXPECT_TRUE(page->BandSelector()->isEnabled());
}

// A newcomer changes the SSID of the band in front and applies: the band
// never shown sends the channel it read, as does the one in front.
TEST_F(WirelessApplyTest, AnSsidAloneWritesBothChannelsAsRead)
{
    Open(true);
    ASSERT_EQ(page->BandSelector()->currentIndex(), 0) << "the 802.11a band is in front";
    Text(0, R::Ssid, QStringLiteral("lab-a"));
    Press();
    EXPECT_TRUE(statuses.contains(QStringLiteral("Setting Success!"))) << statuses.join(u'|').toStdString();
    EXPECT_EQ(Sent(Trv("2.1.3.3.1.1.1.2.1")), QStringLiteral("lab-a"));
    EXPECT_EQ(Sent(Trv("2.1.3.3.1.1.1.4.1")), QStringLiteral("36"));
    EXPECT_EQ(Sent(Trv("2.1.3.3.1.1.1.4.2")), QStringLiteral("6"));
    // The closing refresh reads the channels the device kept.
    EXPECT_EQ(Radio(1)->Edit(R::ChannelValue)->text(), QStringLiteral("6"));
    EXPECT_EQ(Radio(1)->PlainCombo(R::Channel)->currentText(), QStringLiteral("6"));
}

const QString kEnterpriseWarning = QStringLiteral(
    "To change authentication type of Primary SSID will change WPA-Enterprise of Secondary SSID to non security.");
const QString kDynamicWarning = QStringLiteral(
    "Setting 802.1x Dynamic will use key slot 1.\nOther Multiple SSID which uses WEP Key 1 will be set to no security.");
const QString kSlotWarning = QStringLiteral(
    "WPA or PSK will use key slot 2 and 3.\nOther Multiple SSID which uses WEP key 2 and 3 will be set to no "
    "security.");

// The first radio's primary SSID switched to a Personal kind.
std::function<void(WirelessApplyTest &)> Personal(const QString &kind)
{
    return [kind](WirelessApplyTest &t) {
        t.Choose(0, R::Authentication, kind);
        t.Text(0, R::PassPhrase, QStringLiteral("pass phrase"));
    };
}

// The cases of the Apply on the device: the resets that go out first (each
// radio's encryption, then its authentication), the warnings shown, objects
// of the main write and those left out, the outcome, and each radio's
// Multi-SSID flag as the successful write leaves it.
TEST_F(WirelessApplyTest, EachApplyCaseResetsWarnsAndWritesAsItShould)
{
    const auto reset = [&](int radio, int index) {
        const QString row = QStringLiteral(".%1.%2").arg(radio).arg(index);
        return QList<QPair<QString, QString>>{{Trv("3.3.3.1.7") + row, QStringLiteral("0")},
                                              {Trv("3.3.3.1.6") + row, QStringLiteral("1")}};
    };
    const struct
    {
        const char *name;
        bool dual;
        std::function<void(WirelessApplyTest &)> device;  // before the refresh
        std::function<void(WirelessApplyTest &)> input;
        QList<QPair<QString, QString>> resets;             // in the order sent
        QStringList warnings;
        QList<QPair<QString, QString>> written;            // objects of the main write and their values
        QStringList absent;                                // objects nothing sends
        const char *outcome;                               // last of "Setting Success!" / "Setting Error!"
        std::array<int, 2> flags;                          // -1: not looked at
    } cases[] = {
        {"WPA2-Personal over an Enterprise Multi-SSID", true,
         [](WirelessApplyTest &t) { t.GiveMultiSsid(1, 3, 7, 1, 1); },
         Personal(QStringLiteral("WPA2-Personal")),
         reset(1, 3), {kEnterpriseWarning},
         {{Trv("2.1.3.3.2.1.1.2.1"), QStringLiteral("6")}, {Trv("2.1.3.3.2.1.1.3.1"), QStringLiteral("1")}},
         {}, "Setting Success!", {1, 0}},
        {"802.1x with dynamic keys over a Multi-SSID on key 1", true,
         [](WirelessApplyTest &t) { t.GiveMultiSsid(1, 2, 1, 1, 1); },
         [](WirelessApplyTest &t) {
             t.Choose(0, R::Authentication, QStringLiteral("802.1x"));
             t.Index(0, R::WepKeyType, 1);
             t.Index(0, R::XEncryption, 1);
             t.Index(0, R::Encryption, 1);
         },
         reset(1, 2), {kDynamicWarning},
         {{Trv("2.1.3.3.2.1.1.2.1"), QStringLiteral("10")}, {Trv("2.1.3.3.2.1.1.12.1"), QStringLiteral("1")}},
         {Trv("2.1.3.3.2.2.1.2.1.1")}, "Setting Success!", {1, 0}},
        {"WPA-Personal beside a WEP Multi-SSID on key 3", true,
         [](WirelessApplyTest &t) { t.GiveMultiSsid(1, 2, 1, 1, 3); },
         Personal(QStringLiteral("WPA-Personal")), {},
         {kSlotWarning}, {{Trv("2.1.3.3.2.1.1.2.1"), QStringLiteral("4")}},
         {Trv("3.3.3.1.7.1.2"), Trv("3.3.3.1.6.1.2")}, "Setting Success!", {1, 0}},
        {"the second radio's Enterprise Multi-SSID", true,
         [](WirelessApplyTest &t) {
             ASSERT_TRUE(t.Sim().SetValue(QLatin1String(kDevice), Trv("3.3.1.1.2.2"), QLatin1Char('i'),
                                         QStringLiteral("1")));
             t.GiveMultiSsid(2, 8, 9, 1, 1);
         },
         [](WirelessApplyTest &) {}, reset(2, 8), {kEnterpriseWarning}, {}, {}, "Setting Success!", {1, 1}},
        {"WDS with AP keeps Multi-SSID where the device allows it", true, {},
         [](WirelessApplyTest &t) {
             t.ApMode(0, 1);
             t.Radio(0)->WdsMac(0)->setText(QStringLiteral("00A0C9000002"));
         },
         {}, {}, {{Trv("2.1.3.3.1.1.1.29.1"), QStringLiteral("2")}}, {}, "Setting Success!", {1, 0}},
        {"WDS switches Multi-SSID off", true, {},
         [](WirelessApplyTest &t) {
             t.ApMode(0, 2);
             t.Radio(0)->WdsMac(0)->setText(QStringLiteral("00A0C9000002"));
         },
         {}, {}, {{Trv("2.1.3.3.1.1.1.29.1"), QStringLiteral("3")}}, {Trv("3.3.3.1.7.1.2")},
         "Setting Success!", {0, 0}},
        {"WDS on a device without Multi-SSID with WDS", true,
         [](WirelessApplyTest &t) {
             ASSERT_TRUE(t.Sim().SetValue(QLatin1String(kDevice), Trv("6.1.1.1.41.1"), QLatin1Char('i'),
                                         QStringLiteral("0")));
         },
         [](WirelessApplyTest &t) {
             t.ApMode(0, 1);
             t.Radio(0)->WdsMac(0)->setText(QStringLiteral("00A0C9000002"));
         },
         {}, {}, {{Trv("2.1.3.3.1.1.1.29.1"), QStringLiteral("2")}}, {}, "Setting Success!", {0, 0}},
        {"WDS falls back from WPA-Enterprise to Open System", true, {},
         [](WirelessApplyTest &t) {
             t.Choose(1, R::Authentication, QStringLiteral("WPA-Enterprise"));
             t.ApMode(1, 2);
             t.Radio(1)->WdsMac(0)->setText(QStringLiteral("00A0C9000003"));
         },
         {}, {}, {{Trv("2.1.3.3.2.1.1.2.2"), QStringLiteral("1")}, {Trv("2.1.3.3.1.1.1.29.2"), QStringLiteral("3")}},
         {Trv("2.1.3.3.2.1.1.9.2"), Trv("2.1.3.3.2.1.1.10.2")}, "Setting Success!", {1, 0}},
        {"a device without secondary servers", true,
         [](WirelessApplyTest &t) {
             ASSERT_TRUE(t.Sim().Omit(QLatin1String(kDevice), {Trv("2.1.3.3.2.1.1.15"), Trv("2.1.3.3.2.1.1.16"),
                                                               Trv("2.1.3.3.2.1.1.17"), Trv("2.1.3.3.2.1.1.18"),
                                                               Trv("2.1.3.3.3.2")}));
         },
         [](WirelessApplyTest &t) {
             t.Choose(0, R::Authentication, QStringLiteral("WPA-Enterprise"));
             t.Shared(R::AccMode, QStringLiteral("1"));
         },
         {}, {}, {{Trv("2.1.3.3.3.1.1.2.1"), QStringLiteral("1")}},
         {Trv("2.1.3.3.2.1.1.15.1"), Trv("2.1.3.3.3.2.1.3.1"), Trv("2.1.3.3.2.1.1.18.1"), Trv("2.1.3.3.3.2.1.2.1")},
         "Setting Success!", {1, 0}},
        {"one radio in Access Point mode takes its own Multi-SSID state", false, {},
         [](WirelessApplyTest &t) { t.Text(0, R::Ssid, QStringLiteral("solo")); }, {}, {},
         {{Trv("2.1.3.3.1.1.1.2.1"), QStringLiteral("solo")}}, {Trv("2.1.3.3.1.1.1.2.2")}, "Setting Success!",
         {1, -1}},
        {"one radio switched to WDS", false, {},
         [](WirelessApplyTest &t) {
             t.ApMode(0, 2);
             t.Radio(0)->WdsMac(0)->setText(QStringLiteral("00A0C9000004"));
         },
         {}, {}, {{Trv("2.1.3.3.1.1.1.29.1"), QStringLiteral("3")}}, {Trv("2.1.3.3.1.2.1.2.2.1")},
         "Setting Success!", {0, -1}},
        {"one radio: WPA-Personal beside a WEP Multi-SSID on key 2", false,
         [](WirelessApplyTest &t) { t.GiveMultiSsid(1, 4, 2, 1, 2); },
         Personal(QStringLiteral("WPA-Personal")), {},
         {kSlotWarning}, {{Trv("2.1.3.3.2.1.1.2.1"), QStringLiteral("4")}}, {}, "Setting Success!", {1, -1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A device as it was made.
        FreshDevice();
        if (c.device)
            c.device(*this);
        Open(c.dual);
        c.input(*this);
        Press();
        EXPECT_EQ(boxes, c.warnings);
        const QList<Request> requests = Requests();
        ASSERT_FALSE(requests.isEmpty());
        // The resets first, one object a request.
        int first = 0;
        for (const auto &[oid, value] : c.resets) {
            ASSERT_LT(first, requests.size());
            EXPECT_EQ(Oids(requests[first]), QStringList{oid});
            EXPECT_EQ(requests[first].value(0).value, value) << oid.toStdString();
            ++first;
        }
        // Then the main write: the radio table first.
        ASSERT_LT(first, requests.size());
        EXPECT_TRUE(requests[first].value(0).oid.startsWith(Trv("2.1.3.3.1.1.1.")))
            << requests[first].value(0).oid.toStdString();
        for (int i = first; i < requests.size(); ++i) {
            for (const apsim::SetRecord &set : requests[i])
                EXPECT_FALSE(set.oid.startsWith(Trv("3.3.3.1."))) << "a reset after the main write began";
        }
        for (const auto &[oid, value] : c.written)
            EXPECT_EQ(Sent(oid), value) << oid.toStdString();
        for (const QString &oid : c.absent)
            EXPECT_EQ(Sent(oid), QStringLiteral("(not sent)")) << oid.toStdString();
        EXPECT_EQ(statuses.contains(QStringLiteral("Setting Error!")), QLatin1String(c.outcome) == "Setting Error!");
        EXPECT_EQ(statuses.contains(QStringLiteral("Setting Success!")),
                  QLatin1String(c.outcome) == "Setting Success!")
            << statuses.join(QLatin1Char('|')).toStdString();
        for (int r = 0; r < 2; ++r) {
            if (c.flags[r] >= 0) {
                EXPECT_EQ(flagsAtSuccess[r], c.flags[r]) << "radio " << r;
            }
        }
    }
}

// An ASCII WEP key goes out as two lower-case hexadecimal digits per
// character while its field keeps the characters, so the next Apply passes
// the same checks again.
TEST_F(WirelessApplyTest, AnAsciiKeyGoesOutInHexadecimalAndStaysAsTyped)
{
    Open(true);
    Index(1, R::Encryption, 1);
    Choose(1, R::Authentication, QStringLiteral("Open System"));
    Index(1, R::KeyType, 0);
    Index(1, R::KeySize, 1);
    Index(1, R::ValidKey, 1);
    Radio(1)->Key(1)->setText(QStringLiteral("Key#2-of-13Zz"));
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        Press();
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Sent(Trv("2.1.3.3.2.2.1.2.2.2")), QStringLiteral("4b657923322d6f662d31335a7a"));
        EXPECT_EQ(Sent(Trv("2.1.3.3.2.1.1.8.2")), QStringLiteral("1"));
        EXPECT_TRUE(statuses.contains(QStringLiteral("Setting Success!")));
        EXPECT_EQ(Radio(1)->Key(1)->text(), QStringLiteral("Key#2-of-13Zz"));
    }
}

// A set the device refuses in the middle of the write: nothing after it
// goes out, "Setting Error!" and never "Setting Success!", and the closing
// refresh shows the device as it is (the radio table taken, the security
// not).
TEST_F(WirelessApplyTest, ARefusedSetMidWriteEndsWithSettingErrorAndShowsTheDevice)
{
    ASSERT_TRUE(sim->Refuse(QLatin1String(kDevice), {Trv("2.1.3.3.2.1.1.2")}));
    Open(true);
    Text(0, R::Ssid, QStringLiteral("taken"));
    Choose(1, R::Authentication, QStringLiteral("Open System"));
    Press();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
    const QList<Request> requests = Requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(Oids(requests[0]).contains(Trv("2.1.3.3.1.1.1.2.1")));
    EXPECT_TRUE(statuses.contains(QStringLiteral("Setting Error!"))) << statuses.join(u'|').toStdString();
    EXPECT_FALSE(statuses.contains(QStringLiteral("Setting Success!")));
    EXPECT_EQ(Radio(0)->Edit(R::Ssid)->text(), QStringLiteral("taken"));
    EXPECT_EQ(Radio(1)->PlainCombo(R::AuthValue)->currentText(), QStringLiteral("WPA2-Personal"));
}

// A Multi-SSID reset the device refuses ends the Apply: no main write, the
// reset's error and "Setting Error!", never "Setting Success!".
TEST_F(WirelessApplyTest, ARefusedMultiSsidResetWritesNothingElse)
{
    const struct
    {
        int radio;
        const char *refused;
        QStringList texts;    // the statuses from the first request on
    } cases[] = {
        {1, "3.3.3.1.7", {QStringLiteral("Multi-SSID Encrypt set error"), QStringLiteral("Setting Error!")}},
        {1, "3.3.3.1.6", {QStringLiteral("Multi-SSID Encrypt set error"), QStringLiteral("Setting Error!")}},
        {2, "3.3.3.1.7", {QStringLiteral("Setting Error!")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.radio << " " << c.refused);
        FreshDevice();
        ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), Trv("3.3.1.1.2.2"), QLatin1Char('i'), QStringLiteral("1")));
        GiveMultiSsid(c.radio, 3, 5, 1, 1);
        ASSERT_TRUE(sim->Refuse(QLatin1String(kDevice), {Trv(c.refused)}));
        Open(true);
        Text(0, R::Ssid, QStringLiteral("not sent"));
        Press();
        EXPECT_EQ(boxes, QStringList{kEnterpriseWarning});
        for (const apsim::SetRecord &set : Sets())
            EXPECT_TRUE(set.oid.startsWith(Trv("3.3.3.1.7"))) << set.oid.toStdString();
        EXPECT_EQ(statuses.mid(statuses.size() - c.texts.size()), c.texts) << statuses.join(u'|').toStdString();
        EXPECT_FALSE(statuses.contains(QStringLiteral("Send SNMP packet,please wait!")));
        EXPECT_FALSE(statuses.contains(QStringLiteral("Setting Success!")));
        QChar type;
        QString ssid;
        ASSERT_TRUE(sim->GetValue(QLatin1String(kDevice), Trv("2.1.3.3.1.1.1.2.1"), &type, &ssid));
        EXPECT_EQ(ssid, QStringLiteral("Norvale-A"));
        EXPECT_TRUE(page->ApplyButton()->isEnabled());
    }
}

// A check that fails on the page's own Apply sends nothing, not even a
// connection test's worth of writes, and leaves the Multi-SSID state as the
// Multi-SSID page read it.
TEST_F(WirelessApplyTest, AFailedCheckSendsNothingAndLeavesTheMultiSsidStateAlone)
{
    Open(true);
    ApMode(0, 2);
    Press();
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Please input MAC address in first blank space!")});
    EXPECT_TRUE(Sets().isEmpty());
    EXPECT_EQ(multi->State(0)->currentIndex(), 1);
    EXPECT_FALSE(statuses.contains(QStringLiteral("Send SNMP packet,please wait!")));
    for (int k = 0; k < 8; ++k)
        EXPECT_TRUE(Radio(0)->WdsMac(k)->text().isEmpty()) << k;
}

// A device that does not answer the connection test gets nothing: the write
// never starts, and nothing arrives once it answers again.
TEST_F(WirelessApplyTest, ADeviceSilentAtTheConnectionTestGetsNothing)
{
    Open(true);
    Text(0, R::Ssid, QStringLiteral("never"));
    ASSERT_TRUE(sim->ClearSets(QLatin1String(kDevice)));
    ASSERT_TRUE(sim->Down(QLatin1String(kDevice)));
    statuses.clear();
    page->ApplyButton()->click();
    EXPECT_FALSE(page->IsBusy());
    EXPECT_TRUE(page->ApplyButton()->isEnabled());
    ASSERT_TRUE(sim->Up(QLatin1String(kDevice)));
    // Nothing is under way (above): what the refusal queued runs now.
    awtest::DrainEvents();
    EXPECT_TRUE(Sets().isEmpty());
    EXPECT_FALSE(statuses.isEmpty());
    EXPECT_FALSE(statuses.contains(QStringLiteral("Send SNMP packet,please wait!")));
    EXPECT_EQ(Radio(0)->Edit(R::Ssid)->text(), QStringLiteral("never"));
}

// A failed check and a warning as the user sees them, for a look: the page
// with the message box the seam was asked for drawn over it.
TEST_F(WirelessApplyTest, PicturesOfAFailedCheckAndOfAWarning)
{
    GiveMultiSsid(1, 3, 2, 1, 3);
    Open(true);
    QList<QImage> shots;
    const ModalSeam::Responder previous = ModalSeam::SetResponder([&](const ModalSeam::Request &request) {
        const QMessageBox::Icon icons[] = {QMessageBox::Information, QMessageBox::Warning, QMessageBox::Critical,
                                           QMessageBox::Question};
        QMessageBox box(icons[int(request.icon)], request.title.isEmpty() ? QStringLiteral("Airwarden") : request.title,
                        request.text, request.buttons);
        box.show();
        const QImage drawn = box.grab().toImage();
        box.hide();
        // A real message box turns the event loop first: the page's layout
        // settles before it is drawn.
        for (int pass = 0; pass < 4; ++pass)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QImage picture = host.grab().toImage();
        QPainter painter(&picture);
        painter.drawImage((picture.width() - drawn.width()) / 2, (picture.height() - drawn.height()) / 3, drawn);
        painter.end();
        shots << picture;
        boxes << request.text;
        return int(QMessageBox::Ok);
    });
    ClearBoxes();
    Choose(0, R::Authentication, QStringLiteral("WPA-Personal"));
    Text(0, R::PassPhrase, QStringLiteral("pass phrase"));
    Text(0, R::GroupKey, QStringLiteral("299"));
    page->ApplyButton()->click();
    Text(0, R::GroupKey, QStringLiteral("600"));
    ASSERT_TRUE(page->ApplyButton()->isEnabled()) << page->IsBusy();
    ASSERT_TRUE(sim->ClearSets(QLatin1String(kDevice)));
    page->ApplyButton()->click();
    ASSERT_TRUE(Idle());
    ModalSeam::SetResponder(previous);
    EXPECT_EQ(boxes, (QStringList{kIntervalText, kSlotWarning})) << statuses.join(u'|').toStdString();
    EXPECT_FALSE(Sets().isEmpty());
    ASSERT_EQ(shots.size(), 2);
    const QString folder = QStringLiteral(AW_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);
    EXPECT_TRUE(shots[0].save(QDir(folder).filePath(QStringLiteral("trv4610_wireless_check_refused.png"))));
    EXPECT_TRUE(shots[1].save(QDir(folder).filePath(QStringLiteral("trv4610_wireless_warning.png"))));
}

} // namespace wireless_apply
