// The TRV-6830's Multi-SSID page through the plug-in's window against a
// simulated device: the SSID list built from the table as the device gives
// it, the editing rules by security kind, saves read back from the
// simulator's set record (what was sent, in which order, and nothing for a
// refused save), delete, and the Wireless page's apply that switches off
// secondary SSIDs its new primary security breaks.

#include "plugins/trv6830/tests/page_fixture.h"

#include "common/controls/notify_list_ctrl.h"

#include <algorithm>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QHash>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>

namespace trvtest {
namespace {

class Trv6830MssidPage : public Trv6830Pages
{
public:
    // A cell of the Multi-SSID table on the device: column, radio, slot (1-8).
    bool Cell(int column, int radio, int slot, QChar type, const QString &value)
    {
        return sim->SetValue(Device(), Trv(QStringLiteral("3.3.3.1.%1.%2.%3").arg(column).arg(radio).arg(slot)), type,
                             value);
    }
    bool Object(const QString &relative, QChar type, const QString &value)
    {
        return sim->SetValue(Device(), Trv(relative), type, value);
    }
    // A secondary SSID on the device: on, with that SSID, authentication
    // (1 open ... 10 802.1x), encryption and key index.
    bool Ssid(int radio, int slot, const QString &name, int authentication, int encryption = 1, int key = 1)
    {
        return Cell(3, radio, slot, u'i', QStringLiteral("1")) && Cell(4, radio, slot, u's', name)
               && Cell(6, radio, slot, u'i', QString::number(authentication))
               && Cell(7, radio, slot, u'i', QString::number(encryption))
               && Cell(8, radio, slot, u'i', QString::number(key));
    }
    // Opens the window and the page through its menu item.
    CSettingsPage *OpenPage()
    {
        if (!Open())
            return nullptr;
        QAction *action = MenuItem(QStringLiteral("&Advanced"), QStringLiteral("&Multi-SSID"));
        if (!action)
            return nullptr;
        action->trigger();
        if (!WaitFor([this] { return !AnyBusy(); }))
            return nullptr;
        page = Page(QStringLiteral("Multi-SSID"));
        return page;
    }
    template <class T> T *W(const char *name) const { return page->findChild<T *>(QLatin1String(name)); }
    QComboBox *C(const char *name) const { return W<QComboBox>(name); }
    QLineEdit *E(const char *name) const { return W<QLineEdit>(name); }
    CNotifyListCtrl *List() const { return W<CNotifyListCtrl>("ssids"); }
    QStringList ListRows() const
    {
        QStringList rows;
        for (int row = 0; row < List()->RowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < 6; ++column)
                cells << List()->ItemText(row, column);
            rows << cells.join(u'|');
        }
        return rows;
    }
    QStringList Items(const char *name) const
    {
        QStringList items;
        for (int i = 0; i < C(name)->count(); ++i)
            items << C(name)->itemText(i);
        return items;
    }
    void Choose(const char *name, const QString &text)
    {
        auto *combo = W<CNotifyComboBox>(name);
        combo->setCurrentIndex(combo->findText(text));
        emit combo->SelectionChanged(combo->currentIndex());
    }
    // A slot of a band (0 802.11a) chosen as the user does.
    void ChooseSlot(int band, int slot)
    {
        Choose("band", band == 0 ? QStringLiteral("IEEE 802.11a") : QStringLiteral("IEEE 802.11g"));
        Choose("ssidIndex", slot == 0 ? QStringLiteral("Primary SSID") : QStringLiteral("Multi-SSID %1").arg(slot));
    }
    bool Reload()
    {
        page->Refresh();
        return WaitFor([this] { return !AnyBusy(); });
    }
    // Apply, with the status texts it showed and the sets it sent.
    void Save()
    {
        sim->ClearSets(Device());
        boxes.texts.clear();
        statuses.clear();
        auto *watch = new QObject;
        QObject::connect(frame->statusBar(), &QStatusBar::messageChanged, watch, [this](const QString &text) {
            if (!text.isEmpty())
                statuses << text;
        });
        W<QPushButton>("mssidApply")->click();
        // A device that stops answering ends the save after its retries.
        WaitFor([this] { return !AnyBusy(); }, 30000);
        delete watch;
    }
    // The sets sent, as "request relative-oid=value", relative to the root.
    QStringList Sent(bool numbered = true)
    {
        QStringList lines;
        const QString root = Trv(QString());
        for (const apsim::SetRecord &set : sim->Sets(Device())) {
            const QString line = set.oid.mid(root.size()) + u'=' + set.value;
            lines << (numbered ? QString::number(set.request) + u' ' + line : line);
        }
        return lines;
    }
    QStringList statuses;
    QPointer<CSettingsPage> page;
};

// The list shows the enabled SSIDs of each radio whose Multi-SSID is on, each
// named after the table row before it (a gap in the indexes shows), with its
// security, VLAN ID (or "OFF", or "Dynamic" with priority support) and port.
TEST_F(Trv6830MssidPage, TheSsidListFollowsTheTable)
{
    struct Case
    {
        const char *what;
        bool vlan;
        bool priority;   // the device answers priority by SSID
        QStringList rows;
    };
    // 802.11a: slot 2 WPA2-Personal on LAN2 (VLAN 20), slot 3 left out of the
    // walk, slot 4 shared key (encryption on), slot 5 open without
    // encryption, slot 6 off. 802.11g: slot 2 802.1x with a dynamic VLAN.
    ASSERT_TRUE(Object(QStringLiteral("3.3.1.1.2.1"), u'i', QStringLiteral("1")));
    ASSERT_TRUE(Object(QStringLiteral("3.3.1.1.2.2"), u'i', QStringLiteral("1")));
    ASSERT_TRUE(Ssid(1, 2, QStringLiteral("guest-a"), 6));
    ASSERT_TRUE(Cell(10, 1, 2, u'i', QStringLiteral("20")) && Cell(19, 1, 2, u'i', QStringLiteral("2")));
    ASSERT_TRUE(Ssid(1, 4, QStringLiteral("shared-a"), 2));
    ASSERT_TRUE(Ssid(1, 5, QStringLiteral("open-a"), 1, 0));
    ASSERT_TRUE(Ssid(1, 6, QStringLiteral("off-a"), 1) && Cell(3, 1, 6, u'i', QStringLiteral("0")));
    ASSERT_TRUE(Ssid(2, 2, QStringLiteral("radius-g"), 10) && Cell(21, 2, 2, u'i', QStringLiteral("2")));
    QStringList slot3;
    for (int column : {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 19, 20, 21, 22, 23})
        slot3 << Trv(QStringLiteral("3.3.3.1.%1.1.3").arg(column));
    ASSERT_TRUE(sim->Omit(Device(), slot3));
    const Case cases[] = {
        {"VLAN off", false, true,
         {"Primary|Norvale-6830a|11a|OFF|OFF|LAN1", "Multi-SSID1|guest-a|11a|WPA2-Personal|OFF|LAN2",
          "Multi-SSID2|shared-a|11a|WEP|OFF|LAN1", "Multi-SSID4|open-a|11a|OFF|OFF|LAN1",
          "Primary|Norvale-6830g|11g|WPA2-Personal|OFF|LAN1", "Multi-SSID1|radius-g|11g|802.1x|OFF|LAN1"}},
        {"VLAN on", true, true,
         {"Primary|Norvale-6830a|11a|OFF|1|LAN1", "Multi-SSID1|guest-a|11a|WPA2-Personal|20|LAN2",
          "Multi-SSID2|shared-a|11a|WEP|1|LAN1", "Multi-SSID4|open-a|11a|OFF|1|LAN1",
          "Primary|Norvale-6830g|11g|WPA2-Personal|1|LAN1", "Multi-SSID1|radius-g|11g|802.1x|Dynamic|LAN1"}},
        {"VLAN on without priority support", true, false,
         {"Primary|Norvale-6830a|11a|OFF|1|LAN1", "Multi-SSID1|guest-a|11a|WPA2-Personal|20|LAN2",
          "Multi-SSID2|shared-a|11a|WEP|1|LAN1", "Multi-SSID4|open-a|11a|OFF|1|LAN1",
          "Primary|Norvale-6830g|11g|WPA2-Personal|1|LAN1", "Multi-SSID1|radius-g|11g|802.1x|1|LAN1"}},
    };
    ASSERT_TRUE(OpenPage());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Object(QStringLiteral("3.3.2.1.1.1"), u'i', QLatin1String(c.vlan ? "1" : "0")));
        if (!c.priority) {
            ASSERT_TRUE(sim->Omit(Device(), {Trv(QStringLiteral("3.3.4"))}));
        }
        ASSERT_TRUE(Reload());
        EXPECT_EQ(ListRows(), c.rows);
        EXPECT_EQ(W<QCheckBox>("enableVlan")->isChecked(), c.vlan);
        EXPECT_TRUE(W<QCheckBox>("enableMssid")->isChecked());
        EXPECT_TRUE(W<QRadioButton>("bandBoth")->isChecked());
        // VLAN keeps Multi-SSID on for both radios.
        EXPECT_EQ(W<QCheckBox>("enableMssid")->isEnabled(), !c.vlan);
        EXPECT_EQ(W<QCheckBox>("ethNoTag")->isVisibleTo(page), c.priority);
    }
    // A click on a row shows its slot; on empty space it only disables "Del".
    List()->SelectItem(2);
    EXPECT_EQ(C("ssidIndex")->currentText(), QStringLiteral("Multi-SSID 2"));
    EXPECT_EQ(C("band")->currentIndex(), 0);
    EXPECT_EQ(E("ssid")->text(), QStringLiteral("shared-a"));
    EXPECT_EQ(C("security")->currentText(), QStringLiteral("Shared Key"));
    EXPECT_TRUE(W<QPushButton>("mssidDelete")->isEnabled());
    List()->SelectItem(5);
    EXPECT_EQ(C("band")->currentIndex(), 1);
    EXPECT_EQ(C("ssidIndex")->currentText(), QStringLiteral("Multi-SSID 1"));
    EXPECT_EQ(E("ssid")->text(), QStringLiteral("radius-g"));
    List()->setFixedHeight(List()->rowHeight(0) * (List()->RowCount() + 4) + 60);
    QApplication::processEvents();
    const int below = List()->rowViewportPosition(List()->RowCount() - 1) + List()->rowHeight(0) + 4;
    ASSERT_LT(below, List()->viewport()->height());
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, QPoint(5, below));
    EXPECT_EQ(List()->SelectedRow(), -1);
    EXPECT_FALSE(W<QPushButton>("mssidDelete")->isEnabled());
    EXPECT_EQ(E("ssid")->text(), QStringLiteral("radius-g"));
    // Both radios off: nothing listed, the box unchecked with "both".
    ASSERT_TRUE(Object(QStringLiteral("3.3.2.1.1.1"), u'i', QStringLiteral("0")));
    ASSERT_TRUE(Object(QStringLiteral("3.3.1.1.2.1"), u'i', QStringLiteral("0")));
    ASSERT_TRUE(Object(QStringLiteral("3.3.1.1.2.2"), u'i', QStringLiteral("0")));
    ASSERT_TRUE(Reload());
    EXPECT_TRUE(ListRows().isEmpty());
    EXPECT_FALSE(W<QCheckBox>("enableMssid")->isChecked());
    EXPECT_TRUE(W<QRadioButton>("bandBoth")->isChecked());
}

// What each security kind shows and enables, and the choices offered.
TEST_F(Trv6830MssidPage, SecurityKindsShowTheirRows)
{
    struct Case
    {
        const char *security;
        const char *title;
        QStringList shown;    // of key, passPhrase, intervalG, radiusServer, cipherBound
        bool lan2;
    };
    const Case cases[] = {
        {"None", "Key Settings", {"key"}, true},
        {"Open System", "Key Settings", {"key"}, true},
        {"Shared Key", "Key Settings", {"key"}, true},
        {"WPA-Personal", "PassPhrase Settings", {"passPhrase", "intervalG"}, true},
        {"WPA2-Personal", "PassPhrase Settings", {"passPhrase", "intervalG"}, true},
        {"WPA2-Enterprise", "Radius Server Settings", {"intervalG", "radiusServer"}, false},
        {"WPA-Auto-Enterprise", "Radius Server Settings", {"intervalG", "radiusServer"}, false},
    };
    // The 802.11g primary SSID uses WPA-Enterprise: the enterprise kinds are offered.
    ASSERT_TRUE(Object(QStringLiteral("3.3.1.1.2.2"), u'i', QStringLiteral("1")));
    ASSERT_TRUE(Cell(6, 2, 1, u'i', QStringLiteral("5")) && Cell(7, 2, 1, u'i', QStringLiteral("1")));
    ASSERT_TRUE(OpenPage());
    ChooseSlot(1, 3);
    EXPECT_EQ(Items("security"),
              QStringList({"None", "Open System", "Shared Key", "WPA-Enterprise", "WPA-Personal", "WPA2-Enterprise",
                           "WPA2-Personal", "WPA-Auto-Enterprise", "WPA-Auto-Personal"}));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.security);
        Choose("security", QLatin1String(c.security));
        EXPECT_EQ(W<QGroupBox>("securityGroup")->title(), QLatin1String(c.title));
        for (const char *name : {"key", "passPhrase", "intervalG", "radiusServer", "cipherBound"})
            EXPECT_EQ(W<QWidget>(name)->isVisibleTo(page), c.shown.contains(QLatin1String(name))) << name;
        EXPECT_FALSE(W<QWidget>("intervalA")->isVisibleTo(page));
        EXPECT_EQ(W<QRadioButton>("lan2")->isEnabled(), c.lan2);
        // Secrets are masked.
        EXPECT_EQ(E("radiusSecret")->echoMode(), QLineEdit::Password);
        EXPECT_EQ(E("passPhrase")->echoMode(), QLineEdit::Password);
        Grab(QStringLiteral("trv6830_page_mssid_%1.png").arg(QString::fromLatin1(c.security).toLower()));
    }
    // The Primary slot's security belongs to the Wireless page: "Both" and
    // "802.1x" only show there, and nothing of it is editable.
    ChooseSlot(1, 0);
    EXPECT_FALSE(C("security")->isEnabled());
    EXPECT_FALSE(E("ssid")->isEnabled());
    EXPECT_EQ(C("security")->currentText(), QStringLiteral("WPA-Enterprise"));
    // The 802.11a primary SSID is open: no enterprise kind for its slots.
    ChooseSlot(0, 1);
    EXPECT_EQ(Items("security"),
              QStringList({"None", "Open System", "Shared Key", "WPA-Personal", "WPA2-Personal", "WPA-Auto-Personal"}));
}

// The WEP key slots a secondary SSID may take beside the radio's others:
// a WPA SSID holds slots 2 and 3.
TEST_F(Trv6830MssidPage, KeySlotsLeftByTheOtherSsids)
{
    struct Case
    {
        const char *what;
        int otherAuthentication;   // slot 3 of 802.11a; 0: off
        int otherEncryption;
        QStringList offered;
    };
    const Case cases[] = {
        {"no other", 0, 1, {"First", "Second", "Third", "Fourth"}},
        {"WPA2-Personal", 6, 1, {"First", "Fourth"}},
        {"WPA without encryption", 6, 0, {"First", "Second", "Third", "Fourth"}},
        {"shared key", 2, 1, {"First", "Second", "Third", "Fourth"}},
        {"static 802.1x", 10, 1, {"First", "Second", "Third", "Fourth"}},
    };
    ASSERT_TRUE(Object(QStringLiteral("3.3.1.1.2.1"), u'i', QStringLiteral("1")));
    ASSERT_TRUE(Ssid(1, 2, QStringLiteral("wep-a"), 1, 1, 1));
    ASSERT_TRUE(OpenPage());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.otherAuthentication) {
            ASSERT_TRUE(Ssid(1, 3, QStringLiteral("other-a"), c.otherAuthentication, c.otherEncryption));
        } else {
            ASSERT_TRUE(Cell(3, 1, 3, u'i', QStringLiteral("0")));
        }
        ASSERT_TRUE(Reload());
        ChooseSlot(0, 1);
        EXPECT_EQ(Items("keyIndex"), c.offered);
        EXPECT_EQ(C("keyIndex")->currentText(), QStringLiteral("First"));
    }
}

// The AP-mode warning once per arming: a state read arms it, switching
// Multi-SSID off and on again re-arms it.
TEST_F(Trv6830MssidPage, ModeWarningsOncePerArming)
{
    ASSERT_TRUE(Object(QStringLiteral("3.3.1.1.2.1"), u'i', QStringLiteral("1")));
    ASSERT_TRUE(Object(QStringLiteral("3.3.1.1.2.2"), u'i', QStringLiteral("0")));
    ASSERT_TRUE(Object(QStringLiteral("3.3.2.1.1.1"), u'i', QStringLiteral("0")));
    // 802.11a in WDS, its super mode off.
    ASSERT_TRUE(Object(QStringLiteral("2.1.3.3.1.1.1.29.1"), u'i', QStringLiteral("3")));
    ASSERT_TRUE(Object(QStringLiteral("2.1.3.3.1.1.1.23.1"), u'i', QStringLiteral("4")));
    ASSERT_TRUE(OpenPage());
    const QStringList warning{QStringLiteral("If you enable Multi-SSID,AP Mode in IEEE802.11a will be Access Point!")};
    EXPECT_TRUE(W<QRadioButton>("band11a")->isChecked());
    EXPECT_EQ(boxes.texts, warning);
    boxes.texts.clear();
    ChooseSlot(0, 2);
    EXPECT_TRUE(boxes.texts.isEmpty());
    W<QCheckBox>("enableMssid")->click();
    EXPECT_TRUE(boxes.texts.isEmpty());
    W<QCheckBox>("enableMssid")->click();
    EXPECT_EQ(boxes.texts, warning);
}

// The VLAN ID takes four digits at most; leaving the field brings it into
// 1..4094, and an empty field stays empty for the save's own message.
TEST_F(Trv6830MssidPage, VlanIdIsBroughtIntoRangeWhenLeft)
{
    ASSERT_TRUE(OpenPage());
    auto *vlan = W<QLineEdit>("vlanId");
    ASSERT_NE(vlan, nullptr);
    ASSERT_NE(vlan->validator(), nullptr);
    struct Case
    {
        const char *typed;
        bool accepted;
        const char *left;
    };
    const Case cases[] = {{"0", true, "1"},       {"1", true, "1"},         {"4094", true, "4094"},
                          {"4095", true, "4094"}, {"9999", true, "4094"},   {"", true, ""},
                          {"12a", false, nullptr}, {"-5", false, nullptr}, {"10000", false, nullptr}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        QString text = QLatin1String(c.typed);
        int position = 0;
        EXPECT_EQ(vlan->validator()->validate(text, position) != QValidator::Invalid, c.accepted);
        if (!c.accepted)
            continue;
        vlan->setText(text);
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(vlan, &out);
        EXPECT_EQ(vlan->text(), QLatin1String(c.left));
    }
}

// Refused saves: the message, the field to correct, and nothing sent.
TEST_F(Trv6830MssidPage, RefusedSavesSendNothing)
{
    struct Case
    {
        const char *what;
        std::function<void(Trv6830MssidPage *)> edit;
        const char *message;
    };
    const auto security = [](const char *kind) {
        return [kind](Trv6830MssidPage *t) { t->Choose("security", QLatin1String(kind)); };
    };
    const Case cases[] = {
        {"empty SSID", [](Trv6830MssidPage *t) { t->E("ssid")->clear(); }, "Please input SSID!"},
        {"leading blank", [](Trv6830MssidPage *t) { t->E("ssid")->setText(QStringLiteral(" x")); },
         "The first character can't be blank!"},
        {"interval 299",
         [security](Trv6830MssidPage *t) {
             security("WPA2-Personal")(t);
             t->E("passPhrase")->setText(QStringLiteral("12345678"));
             t->E("intervalG")->setText(QStringLiteral("299"));
         },
         "Please input a number between 300 and 9999999."},
        {"no interval",
         [security](Trv6830MssidPage *t) {
             security("WPA2-Personal")(t);
             t->E("passPhrase")->setText(QStringLiteral("12345678"));
             t->E("intervalG")->clear();
         },
         "Please input a number between 300 and 9999999."},
        {"pass phrase of 7",
         [security](Trv6830MssidPage *t) {
             security("WPA-Personal")(t);
             t->E("intervalG")->setText(QStringLiteral("3600"));
             t->E("passPhrase")->setText(QStringLiteral("1234567"));
         },
         "The length of PassPhrase is between 8 and 63."},
        {"same SSID as the primary", [](Trv6830MssidPage *t) { t->E("ssid")->setText(QStringLiteral("Norvale-6830g")); },
         "The 11g Multi-SSID 2's SSID is same as Primary SSID"},
        {"same SSID as Multi-SSID 1", [](Trv6830MssidPage *t) { t->E("ssid")->setText(QStringLiteral("first-g")); },
         "The 11g Multi-SSID 2's SSID is same as Multi-SSID 1"},
        {"64-bit key of 9",
         [security](Trv6830MssidPage *t) {
             security("Open System")(t);
             t->Choose("keySize", QStringLiteral("64 Bits"));
             t->E("key")->setText(QStringLiteral("123456789"));
         },
         "The Lengh of key value must be 10"},
        {"VLAN ID on the other port",
         [](Trv6830MssidPage *t) {
             t->W<QCheckBox>("enableVlan")->click();
             t->W<QRadioButton>("lan2")->click();
             t->E("vlanId")->setText(QStringLiteral("1"));
         },
         "The VLAN Tag of SECONDARY_PORT can't be the same as The VLAN Tag of PRIMARY_PORT."},
        {"no VLAN ID",
         [](Trv6830MssidPage *t) {
             t->W<QCheckBox>("enableVlan")->click();
             t->E("vlanId")->clear();
         },
         "Please input VLAN ID!"},
    };
    ASSERT_TRUE(Object(QStringLiteral("3.3.1.1.2.2"), u'i', QStringLiteral("1")));
    ASSERT_TRUE(Object(QStringLiteral("3.3.2.1.1.1"), u'i', QStringLiteral("0")));
    ASSERT_TRUE(Ssid(2, 2, QStringLiteral("first-g"), 1, 0));
    ASSERT_TRUE(OpenPage());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Reload());
        ChooseSlot(1, 2);
        E("ssid")->setText(QStringLiteral("second-g"));
        c.edit(this);
        Save();
        EXPECT_EQ(boxes.texts, QStringList{QLatin1String(c.message)});
        EXPECT_TRUE(Sent().isEmpty()) << Sent().join(u'\n').toStdString();
        EXPECT_FALSE(statuses.contains(QStringLiteral("Save OK!")));
    }
}

// A WPA2-Personal SSID added to the 802.11g radio: the states, the group key
// interval, then the slot in two writes (its SSID alone, then the rest);
// listed after the read that follows; deleted again by its state alone.
TEST_F(Trv6830MssidPage, AddAndDeleteASecondarySsid)
{
    ASSERT_TRUE(Object(QStringLiteral("3.3.2.1.1.1"), u'i', QStringLiteral("0")));
    ASSERT_TRUE(OpenPage());
    W<QCheckBox>("enableMssid")->click();
    ChooseSlot(1, 2);
    E("ssid")->setText(QStringLiteral("guest-g"));
    Choose("security", QStringLiteral("WPA2-Personal"));
    E("passPhrase")->setText(QStringLiteral("a long pass phrase"));
    Save();
    const QStringList sent = Sent();
    const auto at = [&sent](const QString &relative) {
        for (const QString &line : sent) {
            if (line.section(u' ', 1).startsWith(relative + u'='))
                return line;
        }
        return QString();
    };
    const auto request = [&](const QString &relative) { return at(relative).section(u' ', 0, 0).toInt(); };
    EXPECT_EQ(at(QStringLiteral("3.3.1.1.2.1")).section(u'=', 1), QStringLiteral("1"));
    EXPECT_EQ(at(QStringLiteral("3.3.1.1.2.2")).section(u'=', 1), QStringLiteral("1"));
    EXPECT_LT(request(QStringLiteral("3.3.1.1.2.2")), request(QStringLiteral("3.3.2.1.1.1")));
    EXPECT_LT(request(QStringLiteral("3.3.2.1.1.1")), request(QStringLiteral("2.1.3.3.2.1.1.7.2")));
    // Phase one: the SSID alone.
    const int first = request(QStringLiteral("3.3.3.1.4.2.3"));
    EXPECT_GT(first, request(QStringLiteral("2.1.3.3.2.1.1.7.2")))
        << sent.join(u'\n').toStdString() << statuses.join(u'|').toStdString();
    int inFirst = 0;
    for (const QString &line : sent)
        inFirst += line.section(u' ', 0, 0).toInt() == first ? 1 : 0;
    EXPECT_EQ(inFirst, 1) << sent.join(u'\n').toStdString();
    // Phase two: the rest of the row.
    const int second = request(QStringLiteral("3.3.3.1.6.2.3"));
    EXPECT_GT(second, first);
    EXPECT_EQ(at(QStringLiteral("3.3.3.1.6.2.3")).section(u'=', 1), QStringLiteral("6"));
    EXPECT_EQ(request(QStringLiteral("3.3.3.1.3.2.3")), second);
    EXPECT_EQ(request(QStringLiteral("3.3.3.1.12.2.3")), second);
    EXPECT_EQ(request(QStringLiteral("3.3.3.1.7.2.3")), second);
    EXPECT_TRUE(at(QStringLiteral("3.3.3.1.9.2.3")).isEmpty()) << "no WEP key for a WPA SSID";
    ASSERT_TRUE(statuses.contains(QStringLiteral("Save OK!"))) << statuses.join(u'|').toStdString();
    EXPECT_LT(statuses.indexOf(QStringLiteral("Save OK!")), statuses.indexOf(QStringLiteral("Multi-SSID set success!")));
    EXPECT_TRUE(ListRows().contains(QStringLiteral("Multi-SSID2|guest-g|11g|WPA2-Personal|OFF|LAN1")))
        << ListRows().join(u'\n').toStdString();
    Grab(QStringLiteral("trv6830_page_mssid_wpa2_personal.png"));

    // Del on the Primary row does nothing; on the new row it switches it off.
    const int primary = int(ListRows().indexOf(QStringLiteral("Primary|Norvale-6830g|11g|WPA2-Personal|OFF|LAN1")));
    ASSERT_GE(primary, 0) << ListRows().join(u'\n').toStdString();
    List()->SelectItem(primary);
    sim->ClearSets(Device());
    W<QPushButton>("mssidDelete")->click();
    EXPECT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    EXPECT_TRUE(Sent().isEmpty());
    List()->SelectItem(ListRows().indexOf(QStringLiteral("Multi-SSID2|guest-g|11g|WPA2-Personal|OFF|LAN1")));
    W<QPushButton>("mssidDelete")->click();
    EXPECT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    EXPECT_EQ(Sent(false), QStringList{QStringLiteral("3.3.3.1.3.2.3=0")});
    EXPECT_FALSE(ListRows().join(u'\n').contains(QStringLiteral("guest-g")));
}

// A refused first write leaves nothing of itself for the next save; a
// device that stops answering ends the save with its error, never "Save OK!".
TEST_F(Trv6830MssidPage, FailedWritesReportTheirErrorAndLeaveNothingPending)
{
    ASSERT_TRUE(Object(QStringLiteral("3.3.2.1.1.1"), u'i', QStringLiteral("0")));
    ASSERT_TRUE(Object(QStringLiteral("3.3.1.1.2.1"), u'i', QStringLiteral("1")));
    ASSERT_TRUE(OpenPage());
    ChooseSlot(0, 4);
    E("ssid")->setText(QStringLiteral("lobby-a"));
    Choose("security", QStringLiteral("None"));
    ASSERT_TRUE(sim->Omit(Device(), {Trv(QStringLiteral("3.3.3.1.4.1.5"))}));
    Save();
    ASSERT_FALSE(statuses.isEmpty());
    EXPECT_TRUE(statuses.last().startsWith(QStringLiteral("Multi-SSID set:"))) << statuses.last().toStdString();
    EXPECT_FALSE(statuses.contains(QStringLiteral("Save OK!")));
    // The next write, a delete, sends its own entry only.
    ASSERT_TRUE(sim->Omit(Device(), {QStringLiteral("clear")}));
    ASSERT_TRUE(Ssid(1, 2, QStringLiteral("old-a"), 1, 0));
    ASSERT_TRUE(Reload());
    List()->SelectItem(ListRows().indexOf(QStringLiteral("Multi-SSID1|old-a|11a|OFF|OFF|LAN1")));
    sim->ClearSets(Device());
    W<QPushButton>("mssidDelete")->click();
    EXPECT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    EXPECT_EQ(Sent(false), QStringList{QStringLiteral("3.3.3.1.3.1.2=0")});

    // A good save of the slot that failed: its SSID alone, then its row.
    ChooseSlot(0, 4);
    E("ssid")->setText(QStringLiteral("lobby-a"));
    Save();
    QHash<int, QStringList> byRequest;
    for (const apsim::SetRecord &set : sim->Sets(Device()))
        byRequest[set.request] << set.oid.mid(Trv(QString()).size()) + u'=' + set.value;
    QList<int> rowWrites;
    for (auto it = byRequest.cbegin(); it != byRequest.cend(); ++it) {
        if (it.value().first().startsWith(QLatin1String("3.3.3.1.")))
            rowWrites << it.key();
    }
    std::sort(rowWrites.begin(), rowWrites.end());
    ASSERT_EQ(rowWrites.size(), 2) << Sent().join(u'\n').toStdString();
    EXPECT_EQ(byRequest[rowWrites[0]], QStringList{QStringLiteral("3.3.3.1.4.1.5=lobby-a")});
    EXPECT_TRUE(byRequest[rowWrites[1]].contains(QStringLiteral("3.3.3.1.3.1.5=1")));
    EXPECT_TRUE(statuses.contains(QStringLiteral("Multi-SSID set success!")));

    // The device falls silent after the states.
    ChooseSlot(0, 4);
    E("ssid")->setText(QStringLiteral("lobby-a"));
    ASSERT_TRUE(sim->SilenceAfter(Device(), 3));
    Save();
    EXPECT_FALSE(statuses.contains(QStringLiteral("Save OK!")));
    EXPECT_FALSE(statuses.contains(QStringLiteral("Multi-SSID set success!")));
    ASSERT_FALSE(statuses.isEmpty());
    EXPECT_NE(statuses.last(), QStringLiteral("Save Multi-SSID...!"));
    EXPECT_TRUE(W<QPushButton>("mssidApply")->isEnabled());
}

// The Wireless page's apply against the Multi-SSID table: secondary SSIDs
// the new primary security of the 802.11a radio breaks are switched off on
// the device before the primary settings are written, and each conflict is
// told once (a reset always).
TEST_F(Trv6830MssidPage, TheWirelessApplyKeepsSecondarySsidsConsistent)
{
    struct Case
    {
        const char *what;
        const char *state;        // dot11MssidState of radio 1
        const char *apMode;       // 1 AP, 2 WDS with AP
        const char *primary;      // dot11Authentication read
        const char *chosen;       // the security chosen on the page; empty: kept
        int slot, authentication, key;   // the secondary SSID (slot 2-8)
        const char *interval;     // the group key interval typed; empty: kept
        bool reset;               // its encryption and authentication written off
        const char *notice;       // empty: none
    };
    const Case cases[] = {
        // A reset is told whether Multi-SSID is on or off.
        {"an Enterprise slot under a Personal primary", "1", "1", "5", "WPA-Personal", 3, 7, 1, "", true,
         "To change authentication type of Primary SSID will change WPA-Enterprise of Secondary SSID to non "
         "security."},
        {"the same while Multi-SSID is off, in WDS with AP", "0", "2", "5", "WPA-Personal", 3, 7, 1, "", true,
         "To change authentication type of Primary SSID will change WPA-Enterprise of Secondary SSID to non "
         "security."},
        {"a shared key slot on key 2 under WPA", "1", "1", "4", "", 2, 2, 2, "", false,
         "WPA or PSK will use key slot 2 and 3.\nOther Multiple SSID which uses WEP key 2 and 3 will be set to no "
         "security."},
        {"an open slot on the primary's key", "1", "1", "1", "", 4, 1, 1, "", false,
         "Key value is used by SSID! \nTo change Key value affects other SSID settings."},
        {"a WPA slot under a changed group key interval", "1", "1", "4", "", 2, 6, 1, "1800", false,
         "Group Key Update Interval is used by SSID!\nTo change Group Key Update Interval affects other SSID "
         "settings."},
        {"an Enterprise slot under an Enterprise primary", "1", "1", "5", "", 3, 7, 1, "", false, ""},
    };
    ASSERT_TRUE(Open());
    QAction *wirelessItem = MenuItem(QStringLiteral("&Basic"), QStringLiteral("&Wireless"));
    ASSERT_TRUE(wirelessItem);
    CSettingsPage *wireless = Page(QStringLiteral("Wireless"));
    QWidget *band = wireless->findChild<QWidget *>(QStringLiteral("band11a"));
    ASSERT_TRUE(band);
    const QString root = Trv(QString());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (int slot = 2; slot <= 8; ++slot)
            ASSERT_TRUE(Cell(3, 1, slot, u'i', QStringLiteral("0")));
        ASSERT_TRUE(Ssid(1, c.slot, QStringLiteral("second-a"), c.authentication, 1, c.key));
        ASSERT_TRUE(Object(QStringLiteral("3.3.1.1.2.1"), u'i', QLatin1String(c.state)));
        ASSERT_TRUE(Object(QStringLiteral("2.1.3.3.1.1.1.29.1"), u'i', QLatin1String(c.apMode)));
        ASSERT_TRUE(Object(QStringLiteral("2.1.3.3.1.2.1.2.1.1"), u's', QStringLiteral("00AA00BB00CC")));
        ASSERT_TRUE(Object(QStringLiteral("2.1.3.3.2.1.1.2.1"), u'i', QLatin1String(c.primary)));
        ASSERT_TRUE(Object(QStringLiteral("2.1.3.3.2.1.1.3.1"), u'i', QStringLiteral("1")));
        ASSERT_TRUE(Object(QStringLiteral("2.1.3.3.2.1.1.4.1"), u'i', QStringLiteral("1")));
        ASSERT_TRUE(Object(QStringLiteral("2.1.3.3.2.1.1.5.1"), u's', QStringLiteral("a phrase of ours")));
        ASSERT_TRUE(Object(QStringLiteral("2.1.3.3.2.1.1.7.1"), u'i', QStringLiteral("3600")));
        wirelessItem->trigger();
        ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
        if (*c.chosen) {
            auto *combo = band->findChild<QComboBox *>(QStringLiteral("authentication"));
            combo->setCurrentIndex(combo->findText(QLatin1String(c.chosen)));
            emit combo->activated(combo->currentIndex());
        }
        if (*c.interval)
            band->findChild<QLineEdit *>(QStringLiteral("groupKeyInterval"))->setText(QLatin1String(c.interval));
        sim->ClearSets(Device());
        boxes.texts.clear();
        ASSERT_TRUE(wireless->Apply()) << boxes.texts.join(u'|').toStdString();
        ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
        const QList<apsim::SetRecord> sets = sim->Sets(Device());
        int resetRequest = 0;
        int primaryRequest = 0;
        QStringList table;
        for (const apsim::SetRecord &set : sets) {
            const QString oid = set.oid.mid(root.size());
            if (oid.startsWith(QLatin1String("3.3.3.1.")))
                table << oid + u'=' + set.value;
            if (oid == QStringLiteral("3.3.3.1.7.1.%1").arg(c.slot) && !resetRequest)
                resetRequest = set.request;
            if (oid == QLatin1String("2.1.3.3.2.1.1.2.1") && !primaryRequest)
                primaryRequest = set.request;
        }
        ASSERT_GT(primaryRequest, 0);
        if (c.reset) {
            EXPECT_TRUE(table.contains(QStringLiteral("3.3.3.1.7.1.%1=0").arg(c.slot))) << table.join(u' ').toStdString();
            EXPECT_TRUE(table.contains(QStringLiteral("3.3.3.1.6.1.%1=1").arg(c.slot))) << table.join(u' ').toStdString();
            EXPECT_LT(resetRequest, primaryRequest);
            // Only the broken slot is written.
            EXPECT_EQ(table.size(), 2) << table.join(u' ').toStdString();
        } else {
            EXPECT_TRUE(table.isEmpty()) << table.join(u' ').toStdString();
        }
        const QStringList notices = boxes.texts.filter(QStringLiteral("SSID"));
        if (*c.notice)
            EXPECT_EQ(notices, QStringList{QLatin1String(c.notice)});
        else
            EXPECT_TRUE(notices.isEmpty()) << notices.join(u'|').toStdString();
    }
    // An empty Multi-SSID table: nothing examined, nothing written.
    ASSERT_TRUE(sim->Omit(Device(), {Trv(QStringLiteral("3.3.3"))}));
    ASSERT_TRUE(Object(QStringLiteral("2.1.3.3.2.1.1.2.1"), u'i', QStringLiteral("5")));
    wirelessItem->trigger();
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    auto *combo = band->findChild<QComboBox *>(QStringLiteral("authentication"));
    combo->setCurrentIndex(combo->findText(QStringLiteral("WPA-Personal")));
    emit combo->activated(combo->currentIndex());
    sim->ClearSets(Device());
    boxes.texts.clear();
    ASSERT_TRUE(wireless->Apply());
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    for (const apsim::SetRecord &set : sim->Sets(Device()))
        EXPECT_FALSE(set.oid.mid(root.size()).startsWith(QLatin1String("3.3.3.1."))) << set.oid.toStdString();
    EXPECT_TRUE(boxes.texts.filter(QStringLiteral("SSID")).isEmpty());
}

} // namespace
} // namespace trvtest
