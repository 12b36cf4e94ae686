// The TRV-6840's Wireless and Grouping pages through the plug-in's window
// against a simulated TRV-6840 in the test's own device network
// (10.77.1.1): the one radio read and written (nothing of a second
// instance), the checks with their texts and nothing sent, the write order
// with and without the device's optional objects, the Multi-SSID resets
// and their notices, load balancing switched off after a mode other than
// Access Point, the five AP modes with their sections (the repeater's and
// the client's root AP, written in their modes), the grouping limits and
// the site survey. Pictures go to build/test-output/trv6840_wireless_*.png.

#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/notify_list_ctrl.h"
#include "common/controls/settings_page.h"
#include "plugins/trv6830/tests/page_fixture.h"
#include "tests/support/apply_lines.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace trvtest {
namespace {

// Per-radio tables whose last OID component is the radio, and those whose
// next to last is (the WDS partners, the keys, the Multi-SSID table).
const char *const kTrv6840RadioLast[] = {"2.1.3.3.1.1.1.", "2.1.3.3.2.1.1.", "2.1.3.3.1.3.1.1.2.",
                                         "2.1.3.3.1.4.1.1.", "2.1.3.3.1.3.2.1."};
const char *const kTrv6840RadioBeforeLast[] = {"2.1.3.3.1.2.1.2.", "2.1.3.3.2.2.1.2.", "3.3.3.1."};

// The tables an apply writes, by OID prefix, named as the write order
// names them.
struct Trv6840WrittenTable
{
    const char *prefix;
    const char *name;
};
const Trv6840WrittenTable kTrv6840Tables[] = {
    {"2.1.3.3.1.1.1.30.", "consistency"},     {"2.1.3.3.1.1.1.", "radio"},
    {"2.1.3.3.2.1.1.15.", "secondaryRadius"}, {"2.1.3.3.2.1.1.16.", "secondaryRadius"},
    {"2.1.3.3.2.1.1.17.", "secondaryRadius"}, {"2.1.3.3.2.1.1.18.", "secondaryModes"},
    {"2.1.3.3.2.1.1.", "security"},           {"2.1.3.3.1.2.1.", "wds"},
    {"2.1.3.3.2.2.1.", "keys"},               {"2.1.3.3.3.1.1.", "accounting"},
    {"2.1.3.3.3.2.1.2.", "secondaryModes"},   {"2.1.3.3.3.2.1.", "secondaryAccounting"},
    {"2.1.3.3.1.4.1.", "rootAp"},             {"3.2.1.1.", "grouping"},
    {"3.3.3.1.", "mssid"},
};

class Trv6840Wireless : public Trv6830WirelessPages
{
protected:
    void Reload()
    {
        page->Refresh();
        ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    }
    // The device's survey: "north" at `northBssid` with WDS, "south" without.
    bool SurveySeesNorthAndSouth(const QString &northBssid)
    {
        return sim->SetEntries(Device(), QStringLiteral("survey"),
                               {{{QStringLiteral("bssid"), northBssid}, {QStringLiteral("ssid"), QStringLiteral("north")}},
                                {{QStringLiteral("bssid"), QStringLiteral("00DD33EE44FF")},
                                 {QStringLiteral("ssid"), QStringLiteral("south")},
                                 {QStringLiteral("wds"), QStringLiteral("0")}}});
    }
    QWidget *Band() const { return page->findChild<QWidget *>(QStringLiteral("band11a")); }
    template <class T> T *F(const char *name) const { return Band()->findChild<T *>(QLatin1String(name)); }
    QLineEdit *E(const char *name) const { return F<QLineEdit>(name); }
    void Choose(const char *name, const QString &text)
    {
        auto *combo = F<CNotifyComboBox>(name);
        combo->setCurrentIndex(combo->findText(text));
        emit combo->SelectionChanged(combo->currentIndex());
    }
    void ChooseAuthentication(const QString &text)
    {
        auto *combo = F<QComboBox>("authentication");
        combo->setCurrentIndex(combo->findText(text));
        emit combo->activated(combo->currentIndex());
    }
    bool Object(const QString &relative, QChar type, const QString &value)
    {
        return sim->SetValue(Device(), Trv(relative), type, value);
    }
    bool Cell(int column, int slot, QChar type, const QString &value)
    {
        return Object(QStringLiteral("3.3.3.1.%1.1.%2").arg(column).arg(slot), type, value);
    }
    // The sets of the last apply, "relative OID=value".
    QStringList Sent()
    {
        QStringList sent;
        const QString root = Trv(QString());
        for (const apsim::SetRecord &set : sim->Sets(Device()))
            sent << (set.oid.startsWith(root) ? set.oid.mid(root.size()) : set.oid) + u'=' + set.value;
        return sent;
    }
    // The tables written, one name per request, in the order sent.
    QStringList WriteOrder()
    {
        QStringList order;
        int request = -1;
        const QString root = Trv(QString());
        for (const apsim::SetRecord &set : sim->Sets(Device())) {
            const QString oid = set.oid.mid(root.size());
            QString name = QStringLiteral("?") + oid;
            for (const Trv6840WrittenTable &table : kTrv6840Tables) {
                if (oid.startsWith(QLatin1String(table.prefix))) {
                    name = QLatin1String(table.name);
                    break;
                }
            }
            if (set.request != request || order.isEmpty() || order.last() != name)
                order << name;
            request = set.request;
        }
        order.removeDuplicates();
        return order;
    }
    static bool Focused(QWidget *field)
    {
        return field && (field->hasFocus() || field->isAncestorOf(QApplication::focusWidget()));
    }
};

// The one radio: the band selector holds "IEEE 802.11g" alone and is fixed;
// the second band page stays hidden and empty; no object of a second radio
// is read; the refresh reads the channel lists, the consistency and the
// root AP, but neither the super mode nor the country nor sysDescr.
TEST_F(Trv6840Wireless, TheOneRadioIsReadAndNothingOfASecond)
{
    // A country code that fixes the scan elsewhere: this build has no
    // country rule.
    ASSERT_TRUE(Object(QStringLiteral("6.1.1.1.6.0"), u's', QStringLiteral("GB")));
    ASSERT_TRUE(Open());
    sim->ClearGets(Device());
    page = Show("&Basic", "&Wireless", "Wireless");
    ASSERT_TRUE(page);
    auto *band = page->findChild<QComboBox *>(QStringLiteral("band"));
    ASSERT_EQ(band->count(), 1);
    EXPECT_EQ(band->itemText(0), QStringLiteral("IEEE 802.11g"));
    EXPECT_FALSE(band->isEnabled());
    QWidget *second = page->findChild<QWidget *>(QStringLiteral("band11g"));
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->isVisible());
    EXPECT_TRUE(second->findChild<QLineEdit *>(QStringLiteral("ssid"))->text().isEmpty());
    EXPECT_TRUE(Band()->isVisible());
    EXPECT_EQ(E("ssid")->text(), QStringLiteral("Norvale-6840"));
    EXPECT_TRUE(F<QCheckBox>("autoChannel")->isEnabled());
    EXPECT_TRUE(F<QComboBox>("channel")->isEnabled());

    const QString root = Trv(QString());
    QStringList read;
    // The objects asked for by name (a table walk gets whatever rows the
    // device has).
    for (const apsim::ObjectReadRecord &get : sim->Gets(Device())) {
        ASSERT_TRUE(get.oid.startsWith(root)) << get.oid.toStdString();
        if (get.kind == QLatin1String("get"))
            read << get.oid.mid(root.size());
    }
    for (const QString &oid : std::as_const(read)) {
        const QStringList parts = oid.split(u'.');
        for (const char *table : kTrv6840RadioLast) {
            if (oid.startsWith(QLatin1String(table))) {
                EXPECT_NE(parts.last(), QStringLiteral("2")) << oid.toStdString();
            }
        }
        for (const char *table : kTrv6840RadioBeforeLast) {
            if (oid.startsWith(QLatin1String(table))) {
                EXPECT_NE(parts.value(parts.size() - 2), QStringLiteral("2")) << oid.toStdString();
            }
        }
    }
    for (const char *wanted : {"2.1.3.3.1.1.1.6.1", "2.1.3.3.1.1.1.7.1", "2.1.3.3.1.1.1.30.1", "2.1.3.3.1.4.1.1.1",
                               "2.1.3.3.2.1.1.15.1", "2.1.3.3.3.2.1.4.1"})
        EXPECT_TRUE(read.contains(QLatin1String(wanted))) << wanted;
    for (const char *unwanted : {"2.1.3.3.1.1.1.23.1", "2.1.3.3.1.1.1.31.1"})
        EXPECT_FALSE(read.contains(QLatin1String(unwanted))) << unwanted;
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
}

// What the status line says after Apply: the outcome once the device has
// answered every write, then the read back that follows either way. A
// success ends with the read back's "Get OK."; after a refusal "Setting
// Error!" stands once the window has settled, whatever the read back said
// meanwhile. The field then shows what the device holds.
TEST_F(Trv6840Wireless, AnApplyTellsItsOutcomeThenTheReadBackShowsWhatTheDeviceHolds)
{
    const struct
    {
        const char *what;
        const char *refused;  // the table the device refuses; null: none
        const char *typed;
        const char *outcome;
        const char *settled;
        const char *held;     // the SSID the device holds afterwards
        const char *apMode;   // chosen before Apply; null: as read
    } cases[] = {
        {"taken", nullptr, "harbour", "Setting Success!", "Get OK.", "harbour", nullptr},
        {"the radio table refused", "2.1.3.3.1.1.1", "lighthouse", "Setting Error!", "Setting Error!", "harbour",
         nullptr},
        // The radio table, SSID and all, was taken before the refusal.
        {"the security table refused", "2.1.3.3.2.1.1", "beacon", "Setting Error!", "Setting Error!", "beacon",
         nullptr},
        // Load balancing, which the apply of a mode other than Access Point
        // switches off on the Grouping page, refused after every table was
        // taken.
        {"load balancing refused", "3.2.1.1", "quay", "Setting Error!", "Setting Error!", "quay", "AP Client"},
    };
    ASSERT_TRUE(OpenWireless());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.refused) {
            ASSERT_TRUE(sim->Refuse(Device(), {Trv(QLatin1String(c.refused))}));
        }
        if (c.apMode) {
            Choose("apMode", QLatin1String(c.apMode));
            ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
        }
        E("ssid")->setText(QLatin1String(c.typed));
        qsizetype setsAtOutcome = -1;
        qsizetype getsAtOutcome = -1;
        ASSERT_TRUE(sim->ClearGets(Device()));
        ASSERT_TRUE(sim->ClearSets(Device()));
        boxes.texts.clear();
        const awtest::ApplyLines lines =
            awtest::WatchApply(frame->statusBar(), frame, [this] { page->Apply(); },
                               {QLatin1String(c.outcome), [&] {
                                    setsAtOutcome = sim->Sets(Device()).size();
                                    getsAtOutcome = sim->Gets(Device()).size();
                                }});
        const QString said = lines.shown.join(u'|');
        ASSERT_TRUE(lines.settledInTime) << said.toStdString();
        EXPECT_EQ(lines.settled, QString::fromLatin1(c.settled)) << said.toStdString();
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
        const qsizetype outcome = lines.shown.indexOf(QLatin1String(c.outcome));
        ASSERT_GE(outcome, 0) << said.toStdString();
        EXPECT_FALSE(lines.shown.contains(QLatin1String(c.refused ? "Setting Success!" : "Setting Error!")))
            << said.toStdString();
        if (c.refused) {
            // The failure stood from the moment it was told.
            EXPECT_EQ(lines.shown.mid(outcome + 1), QStringList()) << said.toStdString();
        } else {
            EXPECT_LT(outcome, lines.shown.lastIndexOf(QStringLiteral("Get OK."))) << said.toStdString();
        }
        // The outcome came once every write had been answered (a refused
        // one is not recorded as set), and the device was read back after it.
        const QStringList sent = Sent();
        EXPECT_EQ(std::any_of(sent.cbegin(), sent.cend(),
                              [&](const QString &set) { return set.endsWith(u'=' + QLatin1String(c.typed)); }),
                  QLatin1String(c.typed) == QLatin1String(c.held))
            << sent.join(u'|').toStdString();
        EXPECT_EQ(setsAtOutcome, sent.size());
        EXPECT_GT(sim->Gets(Device()).size(), getsAtOutcome) << "no read back after the outcome";
        EXPECT_EQ(E("ssid")->text(), QString::fromLatin1(c.held));
        if (c.refused) {
            ASSERT_TRUE(sim->ClearRefusals(Device()));
        }
    }
}

// Other pages of the window whose apply a refusal ends: once the window has
// settled, the status line still tells the failure (a read back that
// follows does not replace it), and a save the device took still ends as
// it always has.
TEST_F(Trv6840Wireless, ARefusedApplysFailureStandsOnceTheWindowHasSettled)
{
    const struct
    {
        const char *what;
        const char *menu;
        const char *item;
        const char *page;
        const char *button;
        const char *refused;  // null: none
        const char *settled;
        bool readBack;        // the device is read again after the outcome
    } cases[] = {
        {"Multi-SSID taken", "&Advanced", "&Multi-SSID", "Multi-SSID", "mssidApply", nullptr, "Get OK.", true},
        // The radio's AP mode, which the save brings in line with its
        // Multi-SSID, refused: the save is not told as saved.
        {"Multi-SSID, the AP mode refused", "&Advanced", "&Multi-SSID", "Multi-SSID", "mssidApply",
         "2.1.3.3.1.1.1.29", "(SNMP) Cannot perform operation, General Error!", false},
        {"Admin, the console refused", "&Tools", "&Admin", "Admin", "adminApply", "4.4.1.0", "Setting Error.", true},
    };
    ASSERT_TRUE(Open());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        CSettingsPage *shown = Show(c.menu, c.item, c.page);
        ASSERT_TRUE(shown);
        auto *button = shown->findChild<QPushButton *>(QLatin1String(c.button));
        ASSERT_TRUE(button);
        if (c.refused) {
            ASSERT_TRUE(sim->Refuse(Device(), {Trv(QLatin1String(c.refused))}));
        }
        ASSERT_TRUE(sim->ClearGets(Device()));
        qsizetype getsAtOutcome = -1;
        const awtest::ApplyLines lines =
            awtest::WatchApply(frame->statusBar(), frame, [button] { button->click(); },
                               {QLatin1String(c.settled), [&] { getsAtOutcome = sim->Gets(Device()).size(); }});
        const QString said = lines.shown.join(u'|');
        ASSERT_TRUE(lines.settledInTime) << said.toStdString();
        EXPECT_EQ(lines.settled, QString::fromLatin1(c.settled)) << said.toStdString();
        if (c.refused) {
            const qsizetype told = lines.shown.indexOf(QLatin1String(c.settled));
            ASSERT_GE(told, 0) << said.toStdString();
            EXPECT_EQ(lines.shown.mid(told + 1), QStringList()) << said.toStdString();
            EXPECT_EQ(sim->Gets(Device()).size() > getsAtOutcome, c.readBack);
            ASSERT_TRUE(sim->ClearRefusals(Device()));
        }
    }
}

// A check that fails: its message box, the field it names focused, and
// nothing sent (the device's set record stays empty).
struct Trv6840CheckCase
{
    const char *what;
    const char *apMode;
    const char *authentication;  // chosen; empty: the device's
    const char *field;           // the field typed into
    const char *text;
    const char *message;
    const char *focused;         // empty: none
};

const Trv6840CheckCase kTrv6840Checks[] = {
    {"leading blank", "Access Point", "", "ssid", " north", "The first character can't be blank.", "ssid"},
    {"no SSID", "Access Point", "", "ssid", "", "Please Input SSID in 11g", "ssid"},
    {"one partner twice in two cases", "WDS", "", "wdsMac2", "00aa00bb00cc", "Exist same MAC address in 802.11g.", ""},
    {"a short partner", "WDS with AP", "", "wdsMac2", "00AA00BB00C", "The length is 12 in IEEE802.11g MAC address",
     "wdsMac2"},
    {"no first partner", "WDS", "", "wdsMac1", "", "Please input MAC address in first blank space!", ""},
    {"a pass phrase of 7", "Access Point", "WPA-Personal", "passPhrase", "1234567",
     "The length of 802.11g PassPhrase is between 8 and 63.", "passPhrase"},
    {"a group key interval of 299", "Access Point", "WPA2-Personal", "groupKeyInterval", "299",
     "Please input a number between 300 and 9999999.", "groupKeyInterval"},
    {"no RADIUS port", "Access Point", "WPA-Enterprise", "radiusPort", "",
     "Please input a number between 1 and 65535.", "radiusPort"},
    {"a secondary server without address", "Access Point", "WPA2-Enterprise", "secRadiusPort", "1812",
     "The Secondary Radius server's IP is illegal.", ""},
    {"the active HEX key one short", "Access Point", "Open System", "key2", "0011223344556677889900AAB",
     "The Length of the 2nd key in IEEE802.11g must be 26!", ""},
    {"a repeater without its root AP", "AP Repeater", "", "rootApMac", "", "Please input MAC address!", "rootApMac"},
    {"a repeater's root AP one digit short", "AP Repeater", "", "rootApMac", "00AA11BB22C",
     "The length is 12 in IEEE802.11g MAC address", "rootApMac"},
    {"a repeater without the root AP's SSID", "AP Repeater", "", "repeaterSsid", "", "Please input SSID.",
     "repeaterSsid"},
    {"a client without the SSID it joins", "AP Client", "", "repeaterSsid", "", "Please input the SSID!",
     "repeaterSsid"},
    {"a client's SSID after a blank", "AP Client", "", "repeaterSsid", " north",
     "The first character can't be blank.", "repeaterSsid"},
};

TEST_F(Trv6840Wireless, ChecksRefuseWithTheirTextsAndSendNothing)
{
    // The device's security: the RADIUS server set, the secondary one in
    // use, the second key active, 128-bit HEX keys, encryption on; one WDS
    // partner; Multi-SSID off, so that every key may be the active one.
    ASSERT_TRUE(Object(QStringLiteral("3.3.1.1.2.1"), u'i', QStringLiteral("0")));
    ASSERT_TRUE(Object(QStringLiteral("2.1.3.3.2.1.1.9.1"), u's', QStringLiteral("10.77.1.20")));
    ASSERT_TRUE(Object(QStringLiteral("2.1.3.3.2.1.1.18.1"), u'i', QStringLiteral("1")));
    ASSERT_TRUE(Object(QStringLiteral("2.1.3.3.2.1.1.4.1"), u'i', QStringLiteral("2")));
    ASSERT_TRUE(Object(QStringLiteral("2.1.3.3.2.1.1.3.1"), u'i', QStringLiteral("1")));
    ASSERT_TRUE(Object(QStringLiteral("2.1.3.3.2.1.1.8.1"), u'i', QStringLiteral("2")));
    ASSERT_TRUE(Object(QStringLiteral("2.1.3.3.1.2.1.2.1.1"), u's', QStringLiteral("00AA00BB00CC")));
    ASSERT_TRUE(OpenWireless());
    for (const Trv6840CheckCase &c : kTrv6840Checks) {
        SCOPED_TRACE(c.what);
        Reload();
        Choose("apMode", QLatin1String(c.apMode));
        if (*c.authentication)
            ChooseAuthentication(QLatin1String(c.authentication));
        if (QString(QLatin1String(c.field)).startsWith(QLatin1String("key")))
            Choose("keySize", QStringLiteral("128 Bits"));
        E(c.field)->setText(QLatin1String(c.text));
        EXPECT_TRUE(WaitFor([this] { return !AnyBusy(); }));
        sim->ClearSets(Device());
        boxes.texts.clear();
        EXPECT_FALSE(page->Apply());
        EXPECT_EQ(boxes.texts, QStringList{QLatin1String(c.message)});
        if (*c.focused) {
            EXPECT_TRUE(Focused(E(c.focused))) << c.focused;
        }
        EXPECT_TRUE(WaitFor([this] { return !AnyBusy(); }));   // nothing under way
        EXPECT_TRUE(Sent().isEmpty()) << Sent().join(u' ').toStdString();
    }
}

// The write order: radio, security, WDS partners, keys, accounting, the
// root AP, the secondary servers, then the consistency and the secondary
// modes where the device answered them; a mode other than Access Point
// ends with load balancing off, written alone.
struct Trv6840OrderCase
{
    const char *what;
    const char *apMode;
    const char *authentication;  // chosen; empty: the device's
    const char *deviceKind;      // dot11Authentication on the device; empty: as it is
    bool optionalObjects;  // the device answers the consistency and the secondary modes
    QStringList order;
};

TEST_F(Trv6840Wireless, ApplyWritesInTheBuildsOrderWithAndWithoutTheOptionalObjects)
{
    const QStringList enterprise{QStringLiteral("radio"),           QStringLiteral("security"),
                                 QStringLiteral("accounting"),      QStringLiteral("secondaryRadius"),
                                 QStringLiteral("secondaryAccounting")};
    const Trv6840OrderCase cases[] = {
        {"802.1x by the device's value, every object", "Access Point", "", "10", true,
         {"radio", "security", "accounting", "consistency", "secondaryModes"}},
        {"open system, every object", "Access Point", "Open System", "", true,
         {"radio", "security", "consistency", "secondaryModes"}},
        {"personal in WDS with AP, every object", "WDS with AP", "WPA-Personal", "", true,
         {"radio", "security", "wds", "consistency", "secondaryModes", "grouping"}},
        {"enterprise with accounting, without the optional objects", "Access Point", "WPA-Enterprise", "", false,
         enterprise},
        {"shared key in WDS without the optional objects", "WDS", "Shared Key", "", false,
         {"radio", "security", "wds", "keys", "grouping"}},
    };
    ASSERT_TRUE(Object(QStringLiteral("2.1.3.3.2.1.1.9.1"), u's', QStringLiteral("10.77.1.20")));
    ASSERT_TRUE(Object(QStringLiteral("2.1.3.3.2.1.1.15.1"), u's', QStringLiteral("10.77.1.21")));
    ASSERT_TRUE(Object(QStringLiteral("2.1.3.3.3.2.1.3.1"), u's', QStringLiteral("10.77.1.22")));
    ASSERT_TRUE(Object(QStringLiteral("2.1.3.3.1.2.1.2.1.1"), u's', QStringLiteral("00AA00BB00CC")));
    ASSERT_TRUE(Object(QStringLiteral("3.2.1.1.2.1"), u'i', QStringLiteral("1")));
    ASSERT_TRUE(OpenWireless());
    for (const Trv6840OrderCase &c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.optionalObjects) {
            ASSERT_TRUE(sim->Omit(Device(), {Trv(QStringLiteral("2.1.3.3.1.1.1.30")),
                                             Trv(QStringLiteral("2.1.3.3.2.1.1.18")),
                                             Trv(QStringLiteral("2.1.3.3.3.2.1.2"))}));
        }
        if (*c.deviceKind) {
            ASSERT_TRUE(Object(QStringLiteral("2.1.3.3.2.1.1.2.1"), u'i', QLatin1String(c.deviceKind)));
        }
        Reload();
        // Without the modes the secondary rows show, in use; with them the
        // mode selectors show too.
        Choose("apMode", QLatin1String(c.apMode));
        if (*c.authentication) {
            ChooseAuthentication(QLatin1String(c.authentication));
        } else {
            // The 802.1x section: the primary servers only.
            EXPECT_TRUE(F<QGroupBox>("dot1xGroup")->isVisibleTo(Band()));
            EXPECT_TRUE(F<QWidget>("xradiusServer")->isVisibleTo(Band()));
            EXPECT_FALSE(F<QWidget>("xsecRadiusServer")->isVisibleTo(Band()));
            EXPECT_FALSE(F<QWidget>("xsecRadiusMode")->isVisibleTo(Band()));
            Grab(QStringLiteral("trv6840_wireless_dot1x.png"));
        }
        if (QLatin1String(c.authentication) == QLatin1String("WPA-Personal"))
            E("passPhrase")->setText(QStringLiteral("a phrase of ours"));
        if (QLatin1String(c.authentication) == QLatin1String("Shared Key")) {
            Choose("encryption", QStringLiteral("Enable"));
            Choose("keySize", QStringLiteral("64 Bits"));
            Choose("keyType", QStringLiteral("HEX"));
            Choose("validKey", QStringLiteral("First"));
            E("key1")->setText(QStringLiteral("0011223344"));
        }
        ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
        if (QLatin1String(c.authentication) == QLatin1String("WPA-Enterprise")) {
            Choose("accountingMode", QStringLiteral("Enable"));
            EXPECT_TRUE(E("secAccountingPort")->isEnabled());
            EXPECT_TRUE(F<QGroupBox>("secondaryRadius")->isVisibleTo(Band()));
            EXPECT_FALSE(F<QWidget>("secRadiusMode")->isVisibleTo(Band()));
            EXPECT_TRUE(E("secRadiusPort")->isEnabled());
            for (const char *secret : {"radiusSecret", "secRadiusSecret", "passPhrase"})
                EXPECT_EQ(E(secret)->echoMode(), QLineEdit::Password) << secret;
            Grab(QStringLiteral("trv6840_wireless_enterprise_without_modes.png"));
        }
        EXPECT_TRUE(ApplyAndWait()) << boxes.texts.join(u'|').toStdString();
        QStringList expected = c.order;
        EXPECT_EQ(WriteOrder(), expected) << Sent().join(u' ').toStdString();
        const QStringList sent = Sent();
        if (expected.contains(QStringLiteral("grouping"))) {
            // Load balancing off, alone in its request.
            const QList<apsim::SetRecord> sets = sim->Sets(Device());
            int request = -1;
            for (const apsim::SetRecord &set : sets) {
                if (set.oid == Trv(QStringLiteral("3.2.1.1.2.1"))) {
                    EXPECT_EQ(set.value, QStringLiteral("0"));
                    request = set.request;
                }
            }
            for (const apsim::SetRecord &set : sets) {
                if (set.request == request) {
                    EXPECT_EQ(set.oid, Trv(QStringLiteral("3.2.1.1.2.1")));
                }
            }
        }
        if (expected.contains(QStringLiteral("consistency"))) {
            EXPECT_TRUE(sent.contains(QStringLiteral("2.1.3.3.1.1.1.30.1=1"))) << sent.join(u' ').toStdString();
        }
        for (const QString &set : sent)
            EXPECT_FALSE(set.contains(QLatin1String(".2="))
                         && set.startsWith(QLatin1String("2.1.3.3.1.1.1.")))
                << set.toStdString();
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
        Grab(QStringLiteral("trv6840_wireless_%1.png").arg(QString::fromLatin1(c.what).replace(u' ', u'_')));
    }
}

// A secondary SSID whose security the new primary security breaks is reset
// on the device before the primary settings go out, and the user is told,
// whether Multi-SSID is on or off; one the new security keeps is left alone
// and nothing is said.
TEST_F(Trv6840Wireless, MultiSsidResetsAreAlwaysAnnounced)
{
    struct Case
    {
        const char *what;
        const char *state;           // dot11MssidState of the radio
        const char *apMode;          // dot11ApMode: 1 Access Point, 2 WDS with AP
        const char *chosen;          // the primary security chosen
        bool reset;
    };
    // Multi-SSID off, the slots are examined only in WDS with AP mode.
    const Case cases[] = {
        {"Multi-SSID on, the primary Personal", "1", "1", "WPA-Personal", true},
        {"Multi-SSID off in WDS with AP, the primary Personal", "0", "2", "WPA2-Personal", true},
        {"Multi-SSID on, the primary Enterprise", "1", "1", "WPA2-Enterprise", false},
    };
    const QString notice = QStringLiteral(
        "To change authentication type of Primary SSID will change WPA-Enterprise of Secondary SSID to non security.");
    ASSERT_TRUE(Object(QStringLiteral("2.1.3.3.2.1.1.9.1"), u's', QStringLiteral("10.77.1.20")));
    ASSERT_TRUE(Object(QStringLiteral("2.1.3.3.2.1.1.15.1"), u's', QStringLiteral("10.77.1.21")));
    ASSERT_TRUE(Object(QStringLiteral("2.1.3.3.1.2.1.2.1.1"), u's', QStringLiteral("00AA00BB00CC")));
    ASSERT_TRUE(Open());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Slot 3: on, WPA2-Enterprise (7), encrypted; the primary WPA-Enterprise.
        for (const auto &[column, value] : {std::pair{3, "1"}, {6, "7"}, {7, "1"}, {8, "1"}})
            ASSERT_TRUE(Cell(column, 3, u'i', QLatin1String(value)));
        ASSERT_TRUE(Cell(4, 3, u's', QStringLiteral("guests")));
        ASSERT_TRUE(Object(QStringLiteral("3.3.1.1.2.1"), u'i', QLatin1String(c.state)));
        ASSERT_TRUE(Object(QStringLiteral("2.1.3.3.1.1.1.29.1"), u'i', QLatin1String(c.apMode)));
        ASSERT_TRUE(Object(QStringLiteral("2.1.3.3.2.1.1.2.1"), u'i', QStringLiteral("5")));
        page = Show("&Basic", "&Wireless", "Wireless");
        ASSERT_TRUE(page);
        ChooseAuthentication(QLatin1String(c.chosen));
        E("passPhrase")->setText(QStringLiteral("a phrase of ours"));
        ASSERT_TRUE(ApplyAndWait()) << boxes.texts.join(u'|').toStdString();
        const QStringList sent = Sent();
        const int reset = sent.indexOf(QStringLiteral("3.3.3.1.7.1.3=0"));
        int primary = -1;
        for (int i = 0; i < sent.size() && primary < 0; ++i) {
            if (sent[i].startsWith(QLatin1String("2.1.3.3.2.1.1.2.1=")))
                primary = i;
        }
        ASSERT_GE(primary, 0) << sent.join(u' ').toStdString();
        if (c.reset) {
            EXPECT_GE(reset, 0) << sent.join(u' ').toStdString();
            EXPECT_LT(reset, primary);
            EXPECT_TRUE(sent.contains(QStringLiteral("3.3.3.1.6.1.3=1"))) << sent.join(u' ').toStdString();
            EXPECT_EQ(boxes.texts.filter(QStringLiteral("SSID")), QStringList{notice});
        } else {
            EXPECT_LT(reset, 0) << sent.join(u' ').toStdString();
            EXPECT_TRUE(boxes.texts.filter(QStringLiteral("SSID")).isEmpty()) << boxes.texts.join(u'|').toStdString();
        }
        // Nothing of the second radio's slots.
        for (const QString &set : sent)
            EXPECT_FALSE(set.startsWith(QLatin1String("3.3.3.1.")) && set.split(u'.').value(5) == QLatin1String("2"))
                << set.toStdString();
    }
}

// The Grouping page: load balancing and link integration changed only in
// Access Point mode; the user limit from 0 to 64 (a hexadecimal number too),
// anything else refused with its text and nothing written; the result in the
// status line, a refused write's own text.
TEST_F(Trv6840Wireless, GroupingLimitsAndLinkIntegration)
{
    struct LimitCase
    {
        const char *typed;
        const char *written;  // empty: refused
    };
    // As typed: the field takes digits only (a minus sign or letters never
    // reach it).
    const LimitCase limits[] = {
        {"0", "0"}, {"64", "64"}, {"-7", "7"}, {"65", ""}, {"", ""}, {"abc", ""},
    };
    ASSERT_TRUE(Object(QStringLiteral("3.2.1.1.2.1"), u'i', QStringLiteral("1")));
    ASSERT_TRUE(Open());
    ASSERT_TRUE(ClickBar(QStringLiteral("Grouping")));
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    CSettingsPage *grouping = Page(QStringLiteral("Grouping"));
    ASSERT_TRUE(grouping);
    auto *limit = grouping->FieldAs<QLineEdit>("userLimit");
    auto *apply = grouping->FieldAs<QPushButton>("groupingApply");
    EXPECT_TRUE(grouping->Field("loadBalance")->isEnabled());
    EXPECT_TRUE(grouping->Field("linkIntegrate")->isEnabled());
    EXPECT_TRUE(grouping->Field("linkIntegrate")->isVisible());
    EXPECT_TRUE(limit->isEnabled());
    for (const LimitCase &c : limits) {
        SCOPED_TRACE(c.typed);
        sim->ClearSets(Device());
        boxes.texts.clear();
        limit->clear();
        QTest::keyClicks(limit, QLatin1String(c.typed));
        apply->click();
        ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
        const QStringList sent = Sent();
        if (*c.written) {
            EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
            EXPECT_TRUE(sent.contains(QStringLiteral("3.2.1.1.3.1=%1").arg(QLatin1String(c.written))))
                << sent.join(u' ').toStdString();
            EXPECT_TRUE(sent.contains(QStringLiteral("3.2.1.1.4.1=0"))) << sent.join(u' ').toStdString();
            EXPECT_EQ(Status(), QStringLiteral("OK."));
        } else {
            EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Please input a number between 0 and 64.")});
            EXPECT_TRUE(Focused(limit));
            EXPECT_TRUE(sent.isEmpty()) << sent.join(u' ').toStdString();
        }
    }
    // A write the device refuses: its own text, not the result text.
    ASSERT_TRUE(sim->Refuse(Device(), {Trv(QStringLiteral("3.2.1.1.3.1"))}));
    limit->setText(QStringLiteral("12"));
    apply->click();
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    EXPECT_NE(Status(), QStringLiteral("OK."));
    EXPECT_FALSE(Status().isEmpty());
    ASSERT_TRUE(sim->ClearRefusals(Device()));
    Grab(QStringLiteral("trv6840_wireless_grouping_ap.png"));

    // Outside Access Point mode both selectors are fixed.
    ASSERT_TRUE(Object(QStringLiteral("2.1.3.3.1.1.1.29.1"), u'i', QStringLiteral("2")));
    grouping->Refresh();
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    EXPECT_FALSE(grouping->Field("loadBalance")->isEnabled());
    EXPECT_FALSE(grouping->Field("linkIntegrate")->isEnabled());
    Grab(QStringLiteral("trv6840_wireless_grouping_wds.png"));
}

// The survey: in Access Point mode the list (hidden there) holds every
// neighbour the device saw; in a WDS mode only access points with WDS are
// listed and a row clicked becomes the first free partner (the same one
// twice is refused).
TEST_F(Trv6840Wireless, TheSurveyListsNeighboursByModeAndARowFillsAPartner)
{
    ASSERT_TRUE(SurveySeesNorthAndSouth(QStringLiteral("00AA11BB22CC")));
    ASSERT_TRUE(OpenWireless());
    auto *list = F<CNotifyListCtrl>("surveyList");
    auto *scan = F<QPushButton>("scan");
    const auto survey = [&] {
        scan->click();
        return WaitFor([&] { return !AnyBusy() && scan->isEnabled(); });
    };
    ASSERT_TRUE(survey());
    EXPECT_FALSE(F<QGroupBox>("surveyGroup")->isVisibleTo(Band()));
    ASSERT_EQ(list->RowCount(), 2);
    EXPECT_EQ(list->ItemText(1, 4), QStringLiteral("00DD33EE44FF"));
    // The band selector stays fixed after the survey.
    EXPECT_FALSE(page->findChild<QComboBox *>(QStringLiteral("band"))->isEnabled());

    for (const char *mode : {"WDS with AP", "WDS"}) {
        SCOPED_TRACE(mode);
        for (const char *mac : {"wdsMac1", "wdsMac2"})
            E(mac)->clear();
        Choose("apMode", QLatin1String(mode));
        ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
        ASSERT_TRUE(survey());
        ASSERT_EQ(list->RowCount(), 1);  // the neighbour without WDS is left out
        boxes.texts.clear();
        list->SelectItem(0);  // a click on the row
        EXPECT_EQ(E("wdsMac1")->text(), QStringLiteral("00AA11BB22CC"));
        emit list->Clicked(0);
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("The same MAC address has been added!")});
        EXPECT_TRUE(E("wdsMac2")->text().isEmpty());
    }
    Grab(QStringLiteral("trv6840_wireless_survey_wds.png"));

    // A survey the device cannot start gives everything back but the band
    // selector, which stays fixed.
    ASSERT_TRUE(sim->Omit(Device(), {Trv(QStringLiteral("2.1.3.3.1.3.1"))}));
    scan->click();
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    EXPECT_TRUE(scan->isEnabled());
    EXPECT_TRUE(page->findChild<QPushButton *>(QStringLiteral("apply"))->isEnabled());
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_FALSE(page->findChild<QComboBox *>(QStringLiteral("band"))->isEnabled());
}

// The band page's six number fields take the nearest bound of their range
// when the user leaves them.
TEST_F(Trv6840Wireless, NumberFieldsTakeTheirRangesBoundsWhenLeft)
{
    struct Case
    {
        const char *field;
        const char *typed;
        const char *left;
    };
    const Case cases[] = {
        {"groupKeyInterval", "299", "300"},  {"radiusPort", "70000", "65535"},   {"accountingPort", "0", "1"},
        {"secAccountingPort", "70000", "65535"}, {"secRadiusPort", "0", "1"}, {"xaccountingPort", "70000", "65535"},
        {"radiusPort", "1812", "1812"},
    };
    ASSERT_TRUE(OpenWireless());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        QLineEdit *edit = E(c.field);
        ASSERT_TRUE(edit);
        edit->setText(QLatin1String(c.typed));
        QFocusEvent left(QEvent::FocusOut);
        QApplication::sendEvent(edit, &left);
        EXPECT_EQ(edit->text(), QLatin1String(c.left));
    }
}

// A mode other than Access Point chosen while the radio (instance .1) runs
// Multi-SSID warns, in the 802.11g wording, that Multi-SSID will be off;
// "WDS with AP" does not where the device runs both together.
TEST_F(Trv6840Wireless, AModeOtherThanAccessPointWarnsInTheOneRadiosWording)
{
    struct Case
    {
        const char *state;    // dot11MssidState
        const char *support;  // mssidandwdssupport
        const char *mode;
        const char *warning;  // empty: none
    };
    const Case cases[] = {
        {"1", "1", "WDS", "If you select \"WDS\" mode,IEEE802.11g MSSID will be disabled!"},
        {"1", "1", "WDS with AP", ""},
        {"1", "0", "WDS with AP", "If you select \"WDS with AP\" mode,IEEE802.11g MSSID will be disabled!"},
        {"0", "0", "WDS", ""},
        {"1", "1", "AP Repeater", "If you select \"AP Repeater\" mode,IEEE802.11g MSSID will be disabled!"},
        {"1", "1", "AP Client", "If you select \"AP Client\" mode,IEEE802.11g MSSID will be disabled!"},
        {"0", "1", "AP Client", ""},
    };
    ASSERT_TRUE(OpenWireless());
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.state) + " " + c.support + " " + c.mode);
        ASSERT_TRUE(Object(QStringLiteral("3.3.1.1.2.1"), u'i', QLatin1String(c.state)));
        ASSERT_TRUE(Object(QStringLiteral("6.1.1.1.41.1"), u'i', QLatin1String(c.support)));
        ASSERT_TRUE(Object(QStringLiteral("2.1.3.3.1.1.1.29.1"), u'i', QStringLiteral("1")));
        Reload();
        boxes.texts.clear();
        Choose("apMode", QLatin1String(c.mode));
        ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
        if (*c.warning) {
            EXPECT_EQ(boxes.texts, QStringList{QLatin1String(c.warning)});
        } else {
            EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
        }
    }
}

// The radio's five AP modes, each with its sections: the WDS partners in
// the two WDS modes, the root AP (the device's MAC address, the radio's
// SSID) in the repeater and client modes, the survey in all four, none of
// them as an access point; the automatic scan is off and fixed wherever
// the radio follows another access point, and a repeater or client joins
// it with the kinds a link carries (no RADIUS server of its own).
TEST_F(Trv6840Wireless, EachOfTheFiveApModesShowsItsSections)
{
    struct Case
    {
        const char *mode;
        bool wds, survey, rootAp, scanFree;
    };
    const Case cases[] = {
        {"Access Point", false, false, false, true}, {"WDS with AP", true, true, false, false},
        {"WDS", true, true, false, false},           {"AP Repeater", false, true, true, false},
        {"AP Client", false, true, true, false},
    };
    // The device scans for its channel.
    ASSERT_TRUE(Object(QStringLiteral("2.1.3.3.1.1.1.25.1"), u'i', QStringLiteral("1")));
    ASSERT_TRUE(OpenWireless());
    auto *mode = F<CNotifyComboBox>("apMode");
    QStringList offered;
    for (int i = 0; i < mode->count(); ++i)
        offered << mode->itemText(i);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Access Point"), QStringLiteral("WDS with AP"),
                                    QStringLiteral("WDS"), QStringLiteral("AP Repeater"),
                                    QStringLiteral("AP Client")}));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        Reload();
        ASSERT_EQ(mode->currentText(), QStringLiteral("Access Point"));
        boxes.texts.clear();
        Choose("apMode", QLatin1String(c.mode));
        ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
        EXPECT_TRUE(E("ssid")->isVisibleTo(Band()));
        EXPECT_EQ(F<QGroupBox>("wdsGroup")->isVisibleTo(Band()), c.wds);
        EXPECT_EQ(F<QGroupBox>("surveyGroup")->isVisibleTo(Band()), c.survey);
        EXPECT_EQ(F<QGroupBox>("repeaterGroup")->isVisibleTo(Band()), c.rootAp);
        EXPECT_EQ(F<QCheckBox>("autoChannel")->isEnabled(), c.scanFree);
        EXPECT_EQ(F<QCheckBox>("autoChannel")->isChecked(), c.scanFree);
        // The channel is the user's to choose without the scan, from the
        // radio's list outside the WDS modes.
        EXPECT_EQ(F<QComboBox>("channel")->isEnabled(), !c.scanFree);
        EXPECT_EQ(F<QComboBox>("channel")->count(), c.wds ? 3 : 11);
        QStringList kinds;
        for (int i = 0; i < F<QComboBox>("authentication")->count(); ++i)
            kinds << F<QComboBox>("authentication")->itemText(i);
        EXPECT_EQ(kinds.filter(QStringLiteral("Enterprise")).isEmpty(), c.mode != QLatin1String("Access Point"))
            << kinds.join(u'|').toStdString();
        if (c.rootAp) {
            EXPECT_EQ(F<QGroupBox>("repeaterGroup")->title(), QLatin1String(c.mode));
            EXPECT_EQ(E("rootApMac")->text(), QStringLiteral("00AA00BB00CC"));
            EXPECT_EQ(E("repeaterSsid")->text(), QStringLiteral("Norvale-6840"));
            Grab(QStringLiteral("trv6840_wireless_mode_%1.png")
                     .arg(QString::fromLatin1(c.mode).toLower().replace(u' ', u'_')));
        }
    }
}

// A repeater or client takes its root AP from the survey: every neighbour
// is listed (WDS or not), and a row clicked names the root AP by its BSSID
// and SSID; the WDS partners stay as they were.
TEST_F(Trv6840Wireless, ARepeatingModeTakesItsRootApFromTheSurvey)
{
    ASSERT_TRUE(SurveySeesNorthAndSouth(QStringLiteral("00aa11bb22cc")));
    ASSERT_TRUE(OpenWireless());
    auto *list = F<CNotifyListCtrl>("surveyList");
    auto *scan = F<QPushButton>("scan");
    for (const char *mode : {"AP Repeater", "AP Client"}) {
        SCOPED_TRACE(mode);
        Reload();
        Choose("apMode", QLatin1String(mode));
        ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
        scan->click();
        ASSERT_TRUE(WaitFor([&] { return !AnyBusy() && scan->isEnabled(); }));
        ASSERT_EQ(list->RowCount(), 2);
        boxes.texts.clear();
        list->SelectItem(1);
        EXPECT_EQ(E("rootApMac")->text(), QStringLiteral("00DD33EE44FF"));
        EXPECT_EQ(E("repeaterSsid")->text(), QStringLiteral("south"));
        list->SelectItem(0);
        EXPECT_EQ(E("rootApMac")->text(), QStringLiteral("00AA11BB22CC"));
        EXPECT_EQ(E("repeaterSsid")->text(), QStringLiteral("north"));
        EXPECT_TRUE(E("wdsMac1")->text().isEmpty());
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
    }
    Grab(QStringLiteral("trv6840_wireless_survey_client.png"));
}

// An apply of a repeating mode writes the mode (4 "AP Repeater", 5 "AP
// Client"), the root AP after the accounting (a client's only when whole),
// then switches load balancing off alone in its request; the device holds
// them after, and the page reads them back under their names.
TEST_F(Trv6840Wireless, AnApplyOfARepeatingModeWritesItsRootApAndEndsLoadBalancing)
{
    struct Case
    {
        const char *mode;
        const char *value;
        const char *rootAp;  // typed
        bool rootApWritten;
    };
    const Case cases[] = {
        {"AP Repeater", "4", "00AA11BB22CC", true},
        {"AP Client", "5", "00DD33EE44FF", true},
        {"AP Client", "5", "", false},
    };
    ASSERT_TRUE(OpenWireless());
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " root AP " + c.rootAp);
        ASSERT_TRUE(Object(QStringLiteral("2.1.3.3.1.1.1.29.1"), u'i', QStringLiteral("1")));
        ASSERT_TRUE(Object(QStringLiteral("3.2.1.1.2.1"), u'i', QStringLiteral("1")));
        ASSERT_TRUE(Object(QStringLiteral("2.1.3.3.1.4.1.1.1"), u's', QStringLiteral("00AA00BB00CC")));
        Reload();
        Choose("apMode", QLatin1String(c.mode));
        E("rootApMac")->setText(QLatin1String(c.rootAp));
        E("repeaterSsid")->setText(QStringLiteral("north"));
        ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
        EXPECT_TRUE(ApplyAndWait()) << boxes.texts.join(u'|').toStdString();
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
        QStringList expected{QStringLiteral("radio"), QStringLiteral("security")};
        if (c.rootApWritten)
            expected << QStringLiteral("rootAp");
        expected << QStringLiteral("consistency") << QStringLiteral("secondaryModes") << QStringLiteral("grouping");
        EXPECT_EQ(WriteOrder(), expected) << Sent().join(u' ').toStdString();
        const QStringList sent = Sent();
        EXPECT_TRUE(sent.contains(QStringLiteral("2.1.3.3.1.1.1.29.1=%1").arg(QLatin1String(c.value))))
            << sent.join(u' ').toStdString();
        const QString rootAp = QString::fromLatin1(c.rootAp);
        EXPECT_EQ(sent.contains(QStringLiteral("2.1.3.3.1.4.1.1.1=") + rootAp), c.rootApWritten)
            << sent.join(u' ').toStdString();
        for (const QString &set : sent)
            EXPECT_FALSE(set.contains(QLatin1String(".2=")) && set.startsWith(QLatin1String("2.1.3.3.")))
                << set.toStdString();
        // Load balancing off, alone in its request.
        int request = -1;
        for (const apsim::SetRecord &set : sim->Sets(Device())) {
            if (set.oid == Trv(QStringLiteral("3.2.1.1.2.1"))) {
                EXPECT_EQ(set.value, QStringLiteral("0"));
                request = set.request;
            }
        }
        for (const apsim::SetRecord &set : sim->Sets(Device())) {
            if (set.request == request) {
                EXPECT_EQ(set.oid, Trv(QStringLiteral("3.2.1.1.2.1")));
            }
        }
        EXPECT_EQ(DeviceValue(Device(), Trv(QStringLiteral("2.1.3.3.1.1.1.29.1"))), QLatin1String(c.value));
        EXPECT_EQ(DeviceValue(Device(), Trv(QStringLiteral("2.1.3.3.1.4.1.1.1"))),
                  c.rootApWritten ? rootAp : QStringLiteral("00AA00BB00CC"));
        EXPECT_EQ(DeviceValue(Device(), Trv(QStringLiteral("3.2.1.1.2.1"))), QStringLiteral("0"));
        // The reload after the apply shows the mode the device now holds.
        EXPECT_EQ(F<CNotifyComboBox>("apMode")->currentText(), QLatin1String(c.mode));
        EXPECT_TRUE(F<QGroupBox>("repeaterGroup")->isVisibleTo(Band()));
    }
}

} // namespace
} // namespace trvtest
