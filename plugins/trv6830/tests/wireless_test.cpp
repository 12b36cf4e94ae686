// The TRV-6830 Wireless page through the plug-in's exports, against a
// simulated device in the test's own device network: both radios read into
// their band pages, the checks that refuse an apply (nothing sent), applies
// read back from the simulator's set record, and the site survey with its
// WDS filter and the row that fills a partner field.

#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/notify_list_ctrl.h"
#include "common/controls/settings_page.h"
#include "plugins/shell/tests/shell_test_support.h"
#include "plugins/trv6830/tests/trv6830_test_support.h"
#include "tests/support/layout_settle.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>

namespace trvtest {
namespace {

// Works the Wireless page from end to end: the plug-in is started through its exports, reads a
// simulated device, and the tests then set widgets by object name and look at what the simulator
// was sent. Open creates the window and waits until no page is busy, so values put on the device
// before Open or Reload are the ones the page shows. The apply tests clear the simulator's record,
// change fields, apply, wait for the write and its reload, and compare Sent by OID. Open sets the
// shared frame and page pointers, and boxes gathers the message texts.
constexpr char kDevice[] = "10.77.1.1";

// The members are public because the Refused cases reach them through a plain Trv6830Wireless
// pointer. Protected members could not be used that way from the classes that TEST_F derives.
class Trv6830Wireless : public DeviceTest
{
public:
    Trv6830Wireless() : DeviceTest(1) {}

    // Fixes the first simulated address to kDevice, the address that SetSnmp and the simulator
    // calls below name.
    void ConfigureSimulator() override { options.firstAddress = QLatin1String(kDevice); }
    void SetUp() override
    {
        DeviceTest::SetUp();
        SetSnmp(QLatin1String(kDevice));
    }
    void TearDown() override
    {
        // A test that stopped at a failed assertion may leave a read or write running, and a
        // window does not close while its pages are busy. So exit waits for the page first, up to
        // the limit given. page is null when Open did not get as far as finding it.
        if (page)
            WaitFor([this] { return !page->IsBusy(); }, 5000);
        Plugin().exit();
        awtest::DrainEvents();
        DeviceTest::TearDown();
    }

    // Opens the window and shows the Wireless page read from the device.
    bool Open()
    {
        EXPECT_EQ(Plugin().init("", 0, 0, nullptr), 0);
        EXPECT_EQ(Plugin().setAsIndividual(), 0);
        EXPECT_EQ(Plugin().show(), 0);
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String("pluginFrame") && widget->isVisible())
                frame = qobject_cast<QMainWindow *>(widget);
        }
        if (!frame)
            return false;
        page = frame->findChild<CSettingsPage *>(QStringLiteral("Wireless"));
        // The reads that the opening started have to end first, so that the wait after the trigger
        // below is for the read the menu item starts. A page that is missing or stays busy ends
        // Open with false, which the tests assert on.
        if (!page || !WaitFor([this] { return !AnyBusy(); }))
            return false;
        // Shown from its menu item, which reads it.
        QAction *item = MenuItem(QStringLiteral("&Basic"), QStringLiteral("&Wireless"));
        if (!item)
            return false;
        item->trigger();
        return WaitFor([this] { return !AnyBusy(); }) && page->isVisible();
    }
    // Both texts are compared with their ampersands, as in "&Basic" and "&Wireless", and null
    // means no match. It reads frame without a check, so it may be called only once Open has found
    // the window.
    QAction *MenuItem(const QString &menuTitle, const QString &text) const
    {
        for (QAction *menu : frame->menuBar()->actions()) {
            if (menu->text() != menuTitle || !menu->menu())
                continue;
            for (QAction *action : menu->menu()->actions()) {
                if (action->text() == text)
                    return action;
            }
        }
        return nullptr;
    }
    // Looks at each settings page in the window and not just at Wireless, so a wait on it also
    // covers reads that run for other pages.
    bool AnyBusy() const
    {
        for (CSettingsPage *p : frame->findChildren<CSettingsPage *>()) {
            if (p->IsBusy())
                return true;
        }
        return false;
    }
    // Refresh only starts the read; the fields hold the device's values after the wait. The read
    // also replaces edits that an earlier case left in the fields, which is why the table-driven
    // tests call it between cases.
    bool Reload()
    {
        page->Refresh();
        return WaitFor([this] { return !AnyBusy(); });
    }
    // Radios count from 0 here and from 1 on the device: radio 0 is the 802.11a page and the OID
    // index 1, so its SSID is at 2.1.3.3.1.1.1.2.1 and that of radio 1 at 2.1.3.3.1.1.1.2.2.
    QWidget *Band(int radio) const
    {
        return page->findChild<QWidget *>(radio == 0 ? QStringLiteral("band11a") : QStringLiteral("band11g"));
    }
    // Both band pages use the same object names, so the search starts at the band and not at the
    // page. The result is null if the band has no such child of type T, as with "countryRow" on
    // radio 1; callers that use the result directly must name a child that exists.
    template <class T> T *F(int radio, const char *name) const
    {
        return Band(radio)->findChild<T *>(QLatin1String(name));
    }
    // findChild matches derived classes too, so asking for QComboBox reads plain boxes as well as
    // CNotifyComboBox ones such as "apMode".
    QString Combo(int radio, const char *name) const { return F<QComboBox>(radio, name)->currentText(); }
    // A choice as the user makes it: the selection, then the notification.
    void Choose(int radio, const char *name, const QString &text)
    {
        // findText gives -1 for a text the box does not offer, and that would clear the selection.
        // Callers therefore pass a text that the box offers in its present state.
        auto *combo = F<CNotifyComboBox>(radio, name);
        combo->setCurrentIndex(combo->findText(text));
        emit combo->SelectionChanged(combo->currentIndex());
    }
    void ChooseBand(int band)
    {
        // The band box belongs to the page itself, so it is not looked up through F. Its index is
        // the radio number: 0 shows 802.11a and 1 shows 802.11g.
        auto *combo = page->findChild<CNotifyComboBox *>(QStringLiteral("band"));
        combo->setCurrentIndex(band);
        emit combo->SelectionChanged(band);
    }
    // The page's apply once the reads a choice started have ended.
    bool ApplyWhenIdle()
    {
        // A wait that runs out is recorded as a failure, but Apply is still tried. The result is
        // Apply's own: false when a check refused the fields, true once the write is under way.
        // Callers that look at the outcome have to wait again.
        EXPECT_TRUE(WaitFor([this] { return !AnyBusy(); }));
        return page->Apply();
    }
    void ChooseAuthentication(int radio, const QString &text)
    {
        // setCurrentIndex does not emit activated, which Qt sends only for a choice made by the
        // user, so the signal is emitted by hand. This differs from Choose, which sends
        // SelectionChanged.
        auto *combo = F<QComboBox>(radio, "authentication");
        combo->setCurrentIndex(combo->findText(text));
        emit combo->activated(combo->currentIndex());
    }
    // Puts the root and a dot before the relative part, so a test writes only the table, the
    // column and the index, as in "2.1.3.3.2.1.1.2.1".
    QString Oid(const QString &relative) const { return MibRoot() + u'.' + relative; }
    // A value of the simulated device, by OID relative to the MIB root.
    bool Device(const char *relative, QChar type, const QString &value)
    {
        // In these tests the type u'i' goes with numbers and u's' with text. The page does not see
        // the new value until its next read, so the call belongs before Open or Reload.
        return sim->SetValue(QLatin1String(kDevice), Oid(QLatin1String(relative)), type, value);
    }
    // Keeps the order of the box, so comparing with a list checks the order and the count along
    // with the texts.
    QStringList Items(int radio, const char *name) const
    {
        QStringList items;
        auto *combo = F<QComboBox>(radio, name);
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }
    // Turns the simulator's set record into one value per OID. The record goes back to the last
    // ClearSets, so a test clears it just before the apply it wants to look at; otherwise earlier
    // writes would be mixed in.
    QHash<QString, QString> Sent() { return trv6830test::SetValues(sim->Sets(QLatin1String(kDevice))); }
    void Grab(const QString &name)
    {
        // As the window paints: after the layout has settled.
        EXPECT_TRUE(awtest::SettleLayouts(frame));
        // The picture is saved and not compared with anything. A test fails here only when the
        // layouts do not settle or the file cannot be written; a folder that exists already is no
        // error for mkpath.
        const QString folder = QStringLiteral(AW_TEST_OUTPUT_DIR);
        QDir().mkpath(folder);
        EXPECT_TRUE(frame->grab().save(QDir(folder).filePath(name))) << name.toStdString();
    }

    // QPointer, so both turn null when the window is deleted. TearDown and the test of the
    // secondary servers use a null page to tell that no window is open.
    QPointer<QMainWindow> frame;
    QPointer<CSettingsPage> page;
    // The texts pile up over a whole test, so a check of the full list needs texts cleared first.
    shelltest::AnsweredBoxes boxes;
};

TEST_F(Trv6830Wireless, BothRadiosAreReadIntoTheirBandPages)
{
    // No value is set before Open, so the texts expected here are those the simulated device
    // starts with.
    ASSERT_TRUE(Open());
    EXPECT_EQ(F<QLineEdit>(0, "ssid")->text(), QStringLiteral("Norvale-6830a"));
    EXPECT_EQ(F<QLineEdit>(1, "ssid")->text(), QStringLiteral("Norvale-6830g"));
    EXPECT_EQ(Combo(0, "apMode"), QStringLiteral("Access Point"));
    // Radio 1 runs static turbo: its channels are the static list, and the
    // device's 36, which the list lacks, stays shown and chosen as an item of
    // its own; radio 2's super mode is off: the plain list with the current
    // channel.
    auto *channelA = F<QComboBox>(0, "channel");
    EXPECT_EQ(channelA->itemText(0), QStringLiteral("42"));
    // Six items: the five of the static list, from 42 on, and the device's own 36.
    EXPECT_EQ(channelA->count(), 6);
    EXPECT_EQ(channelA->currentText(), QStringLiteral("36"));
    EXPECT_EQ(Combo(1, "channel"), QStringLiteral("6"));
    EXPECT_EQ(F<QComboBox>(1, "channel")->count(), 11);
    // Radio 1: open system, a 128-bit key of type HEX stays as read.
    EXPECT_TRUE(F<QGroupBox>(0, "keyGroup")->isVisibleTo(Band(0)));
    // 26 hexadecimal digits are 13 bytes or 104 bits. The usual WEP size names count the 24-bit
    // initialization vector as well, which makes 128.
    EXPECT_EQ(F<QLineEdit>(0, "key1")->text(), QStringLiteral("0011223344556677889900AABB"));
    EXPECT_EQ(Combo(0, "keySize"), QStringLiteral("128 Bits"));
    // Radio 2: WPA2-Personal shows the pass phrase group.
    ChooseBand(1);
    EXPECT_TRUE(F<QGroupBox>(1, "radiusGroup")->isVisibleTo(Band(1)));
    // The same group box serves the pass phrase and the RADIUS kinds, so only its title tells
    // which use is in force.
    EXPECT_EQ(F<QGroupBox>(1, "radiusGroup")->title(), QStringLiteral("PassPhrase Settings"));
    EXPECT_EQ(F<QLineEdit>(1, "passPhrase")->echoMode(), QLineEdit::Password);
    // Both radios' WEP key type is read.
    EXPECT_EQ(Combo(0, "wepKeyType"), QStringLiteral("Static"));
    Grab(QStringLiteral("trv6830_wireless_11a_ap.png"));
}

TEST_F(Trv6830Wireless, AsciiKeysAreShownAsTheirCharacters)
{
    // The key type 1 is ASCII and 2 is HEX. The device holds the key as character codes in either
    // case: 61 is "a" and 6D is "m", so the 26 digits set below have to show as 13 characters.
    // Both values are set before Open, so its read brings them in.
    ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), Oid(QStringLiteral("2.1.3.3.2.1.1.8.1")), u'i', QStringLiteral("1")));
    ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), Oid(QStringLiteral("2.1.3.3.2.2.1.2.1.1")), u's',
                              QStringLiteral("6162636465666768696A6B6C6D")));
    ASSERT_TRUE(Open());
    EXPECT_EQ(F<QLineEdit>(0, "key1")->text(), QStringLiteral("abcdefghijklm"));
    EXPECT_EQ(Combo(0, "keySize"), QStringLiteral("128 Bits"));
    // The limit follows the key type as well as the size: 13 characters here, where a HEX key of
    // 128 bits takes 26.
    EXPECT_EQ(F<QLineEdit>(0, "key1")->maxLength(), 13);
    EXPECT_EQ(F<QLineEdit>(0, "xkey1")->text(), QStringLiteral("abcdefghijklm"));
}

TEST_F(Trv6830Wireless, CountryGbFixesAutomaticChannelScan)
{
    // This object holds the country as a text code. It is a different one from the numeric country
    // ID at 2.1.3.3.1.1.1.31, which other tests here set.
    ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), Oid(QStringLiteral("6.1.1.1.6.0")), u's', QStringLiteral("GB")));
    ASSERT_TRUE(Open());
    auto *box = F<QCheckBox>(0, "autoChannel");
    // On radio 1 the box has to be checked and locked, and the channel locked with it. The last
    // check shows that the lock is kept to that band: the box of radio 2 can still be changed.
    EXPECT_TRUE(box->isChecked());
    EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(F<QComboBox>(0, "channel")->isEnabled());
    EXPECT_TRUE(F<QCheckBox>(1, "autoChannel")->isEnabled());
}

// A country ID the device's country table does not name shows as the ID,
// chosen, and an apply that changed the SSID leaves the device's country as
// it was; a country of the table shows by its name.
TEST_F(Trv6830Wireless, ACountryTheTableDoesNotNameShowsAndStays)
{
    // The country names the page offers stand for numeric IDs, such as 826 for UNITED KINGDOM. 999
    // has no name among them.
    ASSERT_TRUE(Device("2.1.3.3.1.1.1.31.1", u'i', QStringLiteral("999")));
    ASSERT_TRUE(Open());
    // LoadCountry is called by name through the meta-object. The direct connection runs it inside
    // the call, which a return value needs; the result of 1 is expected when a read began, and the
    // wait then lets that read end.
    const auto loadCountry = [this] {
        int started = 0;
        EXPECT_TRUE(QMetaObject::invokeMethod(page, "LoadCountry", Qt::DirectConnection, Q_RETURN_ARG(int, started)));
        EXPECT_EQ(started, 1);
        EXPECT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    };
    loadCountry();
    auto *country = F<QComboBox>(0, "country");
    // The three names come from the device's table, and the ID without a name is added behind them
    // as a fourth item.
    EXPECT_EQ(Items(0, "country"), (QStringList{QStringLiteral("UNITED STATES"), QStringLiteral("UNITED KINGDOM"),
                                                 QStringLiteral("ISRAEL"), QStringLiteral("999")}));
    EXPECT_EQ(country->currentText(), QStringLiteral("999"));
    F<QLineEdit>(0, "ssid")->setText(QStringLiteral("other-net"));
    ASSERT_TRUE(sim->ClearSets(QLatin1String(kDevice)));
    ASSERT_TRUE(ApplyWhenIdle());
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    QChar type;
    QString value;
    // Asks for the value the device holds now and not for the set record. So the check passes
    // whether the apply left the country out or wrote the same ID again.
    ASSERT_TRUE(sim->GetValue(QLatin1String(kDevice), Oid(QStringLiteral("2.1.3.3.1.1.1.31.1")), &type, &value));
    EXPECT_EQ(value, QStringLiteral("999"));
    ASSERT_TRUE(sim->GetValue(QLatin1String(kDevice), Oid(QStringLiteral("2.1.3.3.1.1.1.2.1")), &type, &value));
    EXPECT_EQ(value, QStringLiteral("other-net"));

    // A known ID needs no item of its own: the next load drops the added 999, and the count goes
    // from four back to three.
    ASSERT_TRUE(Device("2.1.3.3.1.1.1.31.1", u'i', QStringLiteral("826")));
    loadCountry();
    EXPECT_EQ(country->currentText(), QStringLiteral("UNITED KINGDOM"));
    EXPECT_EQ(country->count(), 3);
}

// One case of an apply that must be refused: what labels the case in a failure, change spoils
// freshly read fields, and message is the exact text the page must show.
struct Refused
{
    const char *what;
    std::function<void(Trv6830Wireless *)> change;
    const char *message;
};

TEST_F(Trv6830Wireless, RefusedAppliesSendNothing)
{
    ASSERT_TRUE(Open());
    using T = Trv6830Wireless;
    const auto edit = [](int radio, const char *name, QString text) {
        // The inner lambda copies radio, name and text, because it runs long after edit has
        // returned. name is copied as a pointer, which is fine for the string literals passed
        // here.
        return [=](T *t) { t->F<QLineEdit>(radio, name)->setText(text); };
    };
    const Refused cases[] = {
        {"blank first", edit(1, "ssid", QStringLiteral(" net")), "The first character can't be blank."},
        {"empty SSID", edit(0, "ssid", QString()), "Please Input SSID in 11a"},
        {"short pass phrase", edit(1, "passPhrase", QStringLiteral("short")),
         "The length of 802.11g PassPhrase is between 8 and 63."},
        {"group key interval", edit(1, "groupKeyInterval", QStringLiteral("299")),
         "Please input a number between 300 and 9999999."},
        {"WDS without partner",
         [](T *t) { t->Choose(0, "apMode", QStringLiteral("WDS")); },
         "Please input MAC address in first blank space!"},
        {"short partner",
         [](T *t) {
             // The mode comes first, because the partner fields count in a WDS mode. "00AA11" has
             // six digits where an address needs twelve.
             t->Choose(0, "apMode", QStringLiteral("WDS"));
             t->F<QLineEdit>(0, "wdsMac1")->setText(QStringLiteral("00AA11"));
         },
         "The length is 12 in IEEE802.11a MAC address"},
        {"same partner twice",
         [](T *t) {
             // The two addresses differ only in the case of their letters, and the field between
             // them stays empty. So the check has to ignore letter case and compare more than
             // neighbouring fields.
             t->F<QLineEdit>(1, "wdsMac1")->setText(QStringLiteral("00aa11bb22cc"));
             t->F<QLineEdit>(1, "wdsMac3")->setText(QStringLiteral("00AA11BB22CC"));
         },
         "Exist same MAC address in 802.11g."},
        {"short WEP key",
         [](T *t) {
             // Four digits, where radio 1's 128-bit HEX key needs the 26 that the message names.
             t->Choose(0, "encryption", QStringLiteral("Enable"));
             t->F<QLineEdit>(0, "key1")->setText(QStringLiteral("0011"));
         },
         "The Length of the 1st key in IEEE802.11a must be 26!"},
        {"Enterprise without server",
         [](T *t) {
             // The address is cleared after the kind is chosen, so the blank server is what the
             // check meets.
             t->ChooseAuthentication(0, QStringLiteral("WPA-Enterprise"));
             t->F<CNotifyIPAddressCtrl>(0, "radiusServer")->ClearAddress();
         },
         "The Radius server's IP is illegal."},
    };
    for (const Refused &c : cases) {
        SCOPED_TRACE(c.what);
        // The reload undoes the change of the case before. The record and the texts are cleared
        // after it, so what the checks below find belongs to this case.
        ASSERT_TRUE(Reload());
        sim->ClearSets(QLatin1String(kDevice));
        boxes.texts.clear();
        c.change(this);
        EXPECT_FALSE(ApplyWhenIdle());
        ASSERT_FALSE(boxes.texts.isEmpty());
        // Only the last text is compared, since the change itself may bring up a box before the
        // apply does.
        EXPECT_EQ(boxes.texts.last(), QLatin1String(c.message));
        EXPECT_TRUE(sim->Sets(QLatin1String(kDevice)).isEmpty());
    }
}

TEST_F(Trv6830Wireless, AnApplyWritesBothRadios)
{
    ASSERT_TRUE(Open());
    sim->ClearSets(QLatin1String(kDevice));
    F<QLineEdit>(0, "ssid")->setText(QStringLiteral("office-a"));
    F<QLineEdit>(1, "ssid")->setText(QStringLiteral("office-g"));
    Choose(0, "apMode", QStringLiteral("WDS with AP"));
    F<QLineEdit>(0, "wdsMac1")->setText(QStringLiteral("00AA11BB22CC"));
    F<QLineEdit>(1, "passPhrase")->setText(QStringLiteral("a longer phrase"));
    EXPECT_TRUE(ApplyWhenIdle()) << boxes.texts.join(QLatin1Char('|')).toStdString();
    // Waits for the write and for the reload that follows it, so the checks below see a complete
    // record and fields that were read back.
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    const QHash<QString, QString> sent = Sent();
    EXPECT_EQ(sent.value(Oid(QStringLiteral("2.1.3.3.1.1.1.2.1"))), QStringLiteral("office-a"));
    EXPECT_EQ(sent.value(Oid(QStringLiteral("2.1.3.3.1.1.1.2.2"))), QStringLiteral("office-g"));
    // The AP mode is written as a number: 1 is "Access Point" and 2 is "WDS with AP".
    EXPECT_EQ(sent.value(Oid(QStringLiteral("2.1.3.3.1.1.1.29.1"))), QStringLiteral("2"));
    EXPECT_EQ(sent.value(Oid(QStringLiteral("2.1.3.3.1.2.1.2.1.1"))), QStringLiteral("00AA11BB22CC"));
    // The index is the radio and then the partner, so this is the second partner of radio 1. Its
    // field was left empty and goes out as twelve zeros, which clears an old partner on the
    // device.
    EXPECT_EQ(sent.value(Oid(QStringLiteral("2.1.3.3.1.2.1.2.1.2"))), QStringLiteral("000000000000"));
    // No WDS mode was chosen for radio 2, so its partners must be left out of the write
    // altogether.
    EXPECT_FALSE(sent.contains(Oid(QStringLiteral("2.1.3.3.1.2.1.2.2.1"))));
    EXPECT_EQ(sent.value(Oid(QStringLiteral("2.1.3.3.2.1.1.5.2"))), QStringLiteral("a longer phrase"));
    // Read back: the empty partners show empty again.
    EXPECT_EQ(F<QLineEdit>(0, "ssid")->text(), QStringLiteral("office-a"));
    EXPECT_TRUE(F<QLineEdit>(0, "wdsMac2")->text().isEmpty());
    Grab(QStringLiteral("trv6830_wireless_11a_wds.png"));
}

// The primary settings go out one table after another, each once the device
// answered the one before, between the window's events: with a slow device
// Apply returns before the first answer and the page stays busy. A refused
// table ends the write there ("Setting Error!") and the device is read back.
TEST_F(Trv6830Wireless, ThePrimaryTablesGoOutInTurnWithoutBlockingTheWindow)
{
    ASSERT_TRUE(Open());
    const QString device = QLatin1String(kDevice);
    // Gives the number of the request that carried the OID, or 0 if none did. The test relies on
    // later requests having higher numbers, so comparing two of them shows which table went out
    // first.
    const auto requestOf = [this, device](const QString &relative) {
        for (const apsim::SetRecord &set : sim->Sets(device)) {
            if (set.oid == Oid(relative))
                return set.request;
        }
        return 0;
    };
    // One request can carry several values, so distinct request numbers are counted and not set
    // records.
    const auto requests = [this, device] {
        QSet<int> numbers;
        for (const apsim::SetRecord &set : sim->Sets(device))
            numbers << set.request;
        return numbers.size();
    };
    // The refused round comes second on purpose. By then the device holds "office-a", so reading
    // back "office-b" proves that the radio table was written in that round.
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "security refused" : "all taken");
        if (refused) {
            // Refuses the whole security table by its prefix. The radio table goes out before it
            // and is still taken, which puts the refusal in the middle of the write.
            ASSERT_TRUE(sim->Refuse(device, {Oid(QStringLiteral("2.1.3.3.2.1.1"))}));
        }
        sim->ClearSets(device);
        F<QLineEdit>(0, "ssid")->setText(refused ? QStringLiteral("office-b") : QStringLiteral("office-a"));
        F<QLineEdit>(1, "passPhrase")->setText(QStringLiteral("a longer phrase"));
        // The spy is set up before the apply, so that no status text is missed.
        QSignalSpy status(page.data(), &CSettingsPage::StatusText);
        // Reads that still run have to end before the delay is set, or they would be slowed too
        // and Apply would meet a busy page.
        ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
        ASSERT_TRUE(sim->SetReplyDelay(device, 300));
        EXPECT_TRUE(page->Apply()) << boxes.texts.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(page->IsBusy());
        // Zero is allowed as well as one, because the first request may not have reached the
        // simulator yet.
        EXPECT_LE(requests(), 1) << "Apply returned before the device answered";
        // Once the writes are through, the reload needs no delay.
        ASSERT_TRUE(WaitFor([&] {
            QStringList texts;
            for (const QList<QVariant> &text : status)
                texts << text[0].toString();
            return texts.contains(QStringLiteral("Setting Success!")) || texts.contains(QStringLiteral("Setting Error!"));
        }, 30000));
        ASSERT_TRUE(sim->SetReplyDelay(device, 0));
        ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }, 30000));
        QStringList texts;
        for (const QList<QVariant> &text : status)
            texts << text[0].toString();
        // 0 would mean that the SSID of radio 1 never went out, and the comparison of order
        // further down would then pass without proving anything.
        const int radio = requestOf(QStringLiteral("2.1.3.3.1.1.1.2.1"));
        ASSERT_GT(radio, 0);
        // The new SSID shows in both rounds. A refusal does not take back the tables written
        // before it, so after "Setting Error!" the page shows what the device now really holds.
        EXPECT_EQ(F<QLineEdit>(0, "ssid")->text(), refused ? QStringLiteral("office-b") : QStringLiteral("office-a"))
            << "read back after the write";
        if (refused) {
            // The one request recorded is the radio table's; the refused request leaves no entry,
            // and the tables after it are not tried.
            EXPECT_EQ(requests(), 1) << "nothing after the refused security table";
            EXPECT_TRUE(texts.contains(QStringLiteral("Setting Error!"))) << texts.join(u'|').toStdString();
            EXPECT_FALSE(texts.contains(QStringLiteral("Setting Success!")));
            ASSERT_TRUE(sim->ClearRefusals(device));
        } else {
            // The SSID is in the radio table and the pass phrase in the security table, so the
            // lower number shows that the radio table went first.
            EXPECT_LT(radio, requestOf(QStringLiteral("2.1.3.3.2.1.1.5.2")));
            EXPECT_GE(requests(), 3) << "one request per table";
            EXPECT_TRUE(texts.contains(QStringLiteral("Setting Success!"))) << texts.join(u'|').toStdString();
        }
    }
}

TEST_F(Trv6830Wireless, ARadiusServerTypedInOneCopyShowsInAllFour)
{
    ASSERT_TRUE(Open());
    ChooseAuthentication(0, QStringLiteral("WPA-Enterprise"));
    // The address is typed on the other band from the one whose kind was chosen. That shows the
    // server to be one value for both radios and not one for each.
    auto *typed = F<CNotifyIPAddressCtrl>(1, "xradiusServer");
    typed->SetAddress(QStringLiteral("10.9.8.7"));
    // SetAddress only fills this control. Changed is the notice that typing would give, and the
    // other three copies follow it.
    emit typed->Changed();
    for (int radio : {0, 1}) {
        for (const char *name : {"radiusServer", "xradiusServer"})
            EXPECT_EQ(F<CNotifyIPAddressCtrl>(radio, name)->Address(), QStringLiteral("10.9.8.7")) << radio << name;
    }
    // Blanking has to travel as well, or the other copies would go on showing the old address.
    typed->ClearAddress();
    emit typed->Changed();
    for (int radio : {0, 1}) {
        for (const char *name : {"radiusServer", "xradiusServer"})
            EXPECT_TRUE(F<CNotifyIPAddressCtrl>(radio, name)->IsBlank()) << radio << name;
    }
    // The secrets must be masked in the primary and the secondary fields, and in their "x" copies
    // too.
    for (const char *name : {"radiusSecret", "secRadiusSecret", "xradiusSecret", "xsecRadiusSecret"})
        EXPECT_EQ(F<QLineEdit>(1, name)->echoMode(), QLineEdit::Password) << name;
}

TEST_F(Trv6830Wireless, ASurveyListsWdsPartnersAndARowFillsAField)
{
    // The second neighbour says that it has no WDS. The first does not mention it, and the list
    // takes it as a possible partner.
    ASSERT_TRUE(sim->SetEntries(QLatin1String(kDevice), QStringLiteral("survey-a"),
                                {{{QStringLiteral("bssid"), QStringLiteral("00AA11BB22CC")},
                                  {QStringLiteral("ssid"), QStringLiteral("north")}},
                                 {{QStringLiteral("bssid"), QStringLiteral("00DD33EE44FF")},
                                  {QStringLiteral("wds"), QStringLiteral("0")}}}));
    ASSERT_TRUE(Open());
    Choose(0, "apMode", QStringLiteral("WDS"));
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    F<QPushButton>(0, "scan")->click();
    // The scan button is waited for too: the survey is over only when it has given its button
    // back.
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy() && F<QPushButton>(0, "scan")->isEnabled(); }));
    auto *list = F<CNotifyListCtrl>(0, "surveyList");
    ASSERT_EQ(list->RowCount(), 1);   // the neighbour without WDS is left out
    EXPECT_EQ(list->ItemText(0, 4), QStringLiteral("00AA11BB22CC"));
    // A click puts the row's address into the first partner field. The second click on the same
    // row must end in a message, and the empty second field shows that nothing was added twice.
    list->SelectItem(0);
    emit list->Clicked(0);
    EXPECT_EQ(F<QLineEdit>(0, "wdsMac1")->text(), QStringLiteral("00AA11BB22CC"));
    emit list->Clicked(0);
    EXPECT_EQ(boxes.texts.last(), QStringLiteral("The same MAC address has been added!"));
    EXPECT_TRUE(F<QLineEdit>(0, "wdsMac2")->text().isEmpty());
    Grab(QStringLiteral("trv6830_wireless_11a_survey.png"));
}

TEST_F(Trv6830Wireless, ASurveyThatCannotStartGivesTheControlsBack)
{
    ASSERT_TRUE(Open());
    // Left out only after Open, so the page is read in full and just the survey meets a device
    // without these objects.
    ASSERT_TRUE(sim->Omit(QLatin1String(kDevice), {Oid(QStringLiteral("2.1.3.3.1.3.1"))}));
    Choose(1, "apMode", QStringLiteral("WDS"));
    F<QPushButton>(1, "scan")->click();
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    // The scan button, the apply button, the band choice and the window itself must all be usable
    // again, or a failed start would leave the user with a locked page.
    EXPECT_TRUE(F<QPushButton>(1, "scan")->isEnabled());
    EXPECT_TRUE(page->findChild<QPushButton *>(QStringLiteral("apply"))->isEnabled());
    EXPECT_TRUE(page->findChild<QComboBox *>(QStringLiteral("band"))->isEnabled());
    EXPECT_TRUE(frame->isEnabled());
}

// Each band page in each AP mode with each security group it offers: the
// group shown, the WDS sections by mode, and a picture of each
// (build/test-output/trv6830_wireless_*.png).
TEST_F(Trv6830Wireless, EachModeShowsItsSectionsAndSecurityGroups)
{
    // 10 is the 802.1x kind in the authentication object. It is set on radio 2 before Open, so
    // that its band page starts with that group.
    ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), Oid(QStringLiteral("2.1.3.3.2.1.1.2.2")), u'i',
                              QStringLiteral("10")));
    ASSERT_TRUE(Open());
    // The two WPA kinds share radiusGroup, so the group alone cannot tell them apart. The tag does
    // that, in the picture's name and in the check for Enterprise.
    struct Kind
    {
        const char *authentication;
        const char *group;
        const char *tag;
    };
    const Kind kinds[] = {
        {"Open System", "keyGroup", "wep"},
        {"WPA-Personal", "radiusGroup", "personal"},
        {"WPA-Enterprise", "radiusGroup", "enterprise"},
    };
    const char *const modes[] = {"Access Point", "WDS with AP", "WDS"};
    const char *const groups[] = {"keyGroup", "radiusGroup", "dot1xGroup"};
    for (int radio : {0, 1}) {
        ChooseBand(radio);
        // The second radio's device value 802.1x shows its own group.
        if (radio == 1) {
            // Checked ahead of the loop, because the choices made there replace the 802.1x kind.
            EXPECT_TRUE(F<QGroupBox>(1, "dot1xGroup")->isVisibleTo(Band(1)));
        }
        for (const char *mode : modes) {
            Choose(radio, "apMode", QLatin1String(mode));
            ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
            // True for "WDS with AP" as well as for "WDS", since both names contain the word.
            const bool wds = QByteArray(mode).contains("WDS");
            EXPECT_EQ(F<QGroupBox>(radio, "wdsGroup")->isVisibleTo(Band(radio)), wds) << mode;
            EXPECT_EQ(F<QGroupBox>(radio, "surveyGroup")->isVisibleTo(Band(radio)), wds) << mode;
            for (const Kind &kind : kinds) {
                SCOPED_TRACE(std::string(mode) + " " + kind.authentication);
                auto *visible = F<QComboBox>(radio, "authentication");
                // What the box offers depends on the mode, so it is searched again after each
                // change of mode. A kind that is rightly missing is then skipped, as there is
                // nothing to choose.
                const bool offered = visible->findText(QLatin1String(kind.authentication)) >= 0;
                // The WDS modes offer no Enterprise kind.
                EXPECT_EQ(offered, !(wds && QByteArray(kind.tag) == "enterprise"));
                if (!offered)
                    continue;
                ChooseAuthentication(radio, QLatin1String(kind.authentication));
                // All three groups are checked each time, so a group left over from the kind
                // before would fail as well as a missing one.
                for (const char *group : groups)
                    EXPECT_EQ(F<QGroupBox>(radio, group)->isVisibleTo(Band(radio)),
                              QByteArray(group) == kind.group) << group;
                // Spaces and capitals are taken out of the mode: radio 0 in "WDS with AP" with the
                // tag "personal" gives trv6830_wireless_11a_wdswithap_personal.png.
                Grab(QStringLiteral("trv6830_wireless_%1_%2_%3.png")
                         .arg(radio == 0 ? QStringLiteral("11a") : QStringLiteral("11g"))
                         .arg(QString::fromLatin1(mode).remove(u' ').toLower(), QLatin1String(kind.tag)));
            }
        }
    }
}

// The Multi-SSID state and table read with the page: an enabled secondary
// SSID of a radio with Multi-SSID on that uses WPA leaves that radio's
// valid keys "First" and "Fourth" only (a "Second" read falls back to
// "First"); anything short of that offers all four.
TEST_F(Trv6830Wireless, ValidKeysFollowTheMultiSsidTable)
{
    // One row of the Multi-SSID table and the radio's overall state, as the device would report
    // them, with the key choice that must follow from them.
    struct Case
    {
        const char *what;
        const char *state;      // dot11MssidState of radio 1
        const char *slot;       // the Multi-SSID table row of radio 1 changed
        const char *rowState, *authentication, *encryption;
        bool restricted;
    };
    // Only the first two cases meet all the conditions. Each of the others breaks one: the state
    // is 0, the row is disabled, the authentication is 1 (open) or 2 (shared key), the encryption
    // is 0, or the row is slot 1, the primary SSID.
    const Case cases[] = {
        {"WPA secondary SSID", "1", "2", "1", "4", "1", true},
        {"WPA2-Enterprise in the last slot", "1", "8", "1", "7", "1", true},
        {"Multi-SSID off", "0", "2", "1", "4", "1", false},
        {"secondary SSID disabled", "1", "2", "0", "4", "1", false},
        {"open secondary SSID", "1", "2", "1", "1", "1", false},
        {"shared key secondary SSID", "1", "3", "1", "2", "1", false},
        {"encryption off", "1", "2", "1", "6", "0", false},
        {"the primary SSID with WPA", "1", "1", "1", "4", "1", false},
    };
    // Both radios start with key 2, shown as "Second". That way a box that fell back to "First"
    // can be told from one that shows what was read.
    ASSERT_TRUE(Device("2.1.3.3.2.1.1.4.1", u'i', QStringLiteral("2")));
    ASSERT_TRUE(Device("2.1.3.3.2.1.1.4.2", u'i', QStringLiteral("2")));
    ASSERT_TRUE(Open());
    const QStringList all{QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third"),
                          QStringLiteral("Fourth")};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The index is the radio and then the slot: "1.8" is the last slot of radio 1, and its
        // authentication is at 3.3.3.1.6.1.8. Column 3 is the row's state and column 7 its
        // encryption.
        const QByteArray row = QByteArray("1.") + c.slot;
        ASSERT_TRUE(Device("3.3.1.1.2.1", u'i', QLatin1String(c.state)));
        ASSERT_TRUE(Device(("3.3.3.1.3." + row).constData(), u'i', QLatin1String(c.rowState)));
        ASSERT_TRUE(Device(("3.3.3.1.6." + row).constData(), u'i', QLatin1String(c.authentication)));
        ASSERT_TRUE(Device(("3.3.3.1.7." + row).constData(), u'i', QLatin1String(c.encryption)));
        ASSERT_TRUE(Reload());
        for (const char *name : {"validKey", "xvalidKey"}) {
            if (c.restricted) {
                // "validKey" and "xvalidKey" show the same setting in two groups, so both must
                // lose the same two items.
                EXPECT_EQ(Items(0, name), QStringList({QStringLiteral("First"), QStringLiteral("Fourth")})) << name;
                EXPECT_EQ(Combo(0, name), QStringLiteral("First")) << name;
            } else {
                EXPECT_EQ(Items(0, name), all) << name;
                EXPECT_EQ(Combo(0, name), QStringLiteral("Second")) << name;
            }
            // The other radio's table rows are its own.
            EXPECT_EQ(Items(1, name), all) << name;
        }
        // Back to the model's row.
        ASSERT_TRUE(Device(("3.3.3.1.3." + row).constData(), u'i', QLatin1String(c.slot[0] == '1' ? "1" : "0")));
        // A row left over would spoil later cases: slot 8, still enabled with WPA2-Enterprise,
        // would restrict the keys in "open secondary SSID", which changes slot 2 only. The state
        // needs no reset, since each case writes it.
        ASSERT_TRUE(Device(("3.3.3.1.6." + row).constData(), u'i', QStringLiteral("1")));
        ASSERT_TRUE(Device(("3.3.3.1.7." + row).constData(), u'i', QStringLiteral("0")));
    }
}

// A WDS mode chosen while the radio runs Multi-SSID warns that Multi-SSID
// will be off, except "WDS with AP" on a device that runs both together
// (one that answers its Multi-SSID/WDS support object).
TEST_F(Trv6830Wireless, AWdsModeWarnsWhenMultiSsidWillBeDisabled)
{
    struct Case
    {
        int radio;
        const char *state;      // dot11MssidState of that radio
        bool together;          // the device answers mssidandwdssupport
        const char *mode;
        const char *warning;    // nullptr: none
    };
    // The cases without the support object come last: it stays left out.
    const Case cases[] = {
        {0, "1", true, "WDS", "If you select \"WDS\" mode,IEEE802.11a MSSID will be disabled!"},
        {0, "1", true, "WDS with AP", nullptr},
        {1, "1", true, "WDS with AP", nullptr},
        {1, "1", true, "WDS", "If you select \"WDS\" mode,IEEE802.11g MSSID will be disabled!"},
        {0, "1", false, "WDS with AP", "If you select \"WDS with AP\" mode,IEEE802.11a MSSID will be disabled!"},
        {0, "0", false, "WDS", nullptr},
        {1, "1", false, "WDS with AP", "If you select \"WDS with AP\" mode,IEEE802.11g MSSID will be disabled!"},
        {1, "0", false, "WDS with AP", nullptr},
    };
    ASSERT_TRUE(Open());
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.radio) + " " + c.state + " " + (c.together ? "together " : "") + c.mode);
        ASSERT_TRUE(Device(c.radio == 0 ? "3.3.1.1.2.1" : "3.3.1.1.2.2", u'i', QLatin1String(c.state)));
        // The other radio's Multi-SSID is turned off, so a warning can come only from the radio
        // under test.
        ASSERT_TRUE(Device(c.radio == 0 ? "3.3.1.1.2.2" : "3.3.1.1.2.1", u'i', QStringLiteral("0")));
        if (!c.together) {
            // Without this object the device no longer says that it runs both together, so "WDS
            // with AP" must warn just as "WDS" does.
            ASSERT_TRUE(sim->Omit(QLatin1String(kDevice), {Oid(QStringLiteral("6.1.1.1.41"))}));
        }
        ASSERT_TRUE(Reload());
        ChooseBand(c.radio);
        // Cleared after the reload and the band change, so the list holds only what the choice of
        // mode brings up.
        boxes.texts.clear();
        Choose(c.radio, "apMode", QLatin1String(c.mode));
        if (c.warning) {
            // The whole list is compared, so a second box would fail the test too, as would a
            // warning for the wrong band.
            EXPECT_EQ(boxes.texts, QStringList{QLatin1String(c.warning)});
        } else {
            EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
        }
        ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    }
}

// The WDS modes offer no Enterprise kind and no 802.1x: a radio the device
// left on one of them is written as "Open System" once a WDS mode is chosen;
// a Personal kind stays.
TEST_F(Trv6830Wireless, EnterpriseKindsAreSentAsOpenSystemInTheWdsModes)
{
    struct Case
    {
        const char *authentication;   // dot11Authentication read
        const char *mode;
        const char *sent;
    };
    // 5, 7 and 9 are Enterprise kinds and 10 is 802.1x; all four have to go out as 1, "Open
    // System". 4 is a Personal kind and goes out unchanged.
    const Case cases[] = {
        {"5", "WDS with AP", "1"}, {"7", "WDS", "1"}, {"9", "WDS with AP", "1"},
        {"10", "WDS", "1"},        {"4", "WDS", "4"},
    };
    // The Personal case needs a pass phrase of 8 to 63 characters to get through the checks; this
    // one has 16.
    ASSERT_TRUE(Device("2.1.3.3.2.1.1.5.1", u's', QStringLiteral("a phrase of ours")));
    ASSERT_TRUE(Open());
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.authentication) + " " + c.mode);
        ASSERT_TRUE(Device("2.1.3.3.2.1.1.2.1", u'i', QLatin1String(c.authentication)));
        // The apply of the case before left a WDS mode on the device. Back to 1, "Access Point",
        // so that each case makes the same change of mode.
        ASSERT_TRUE(Device("2.1.3.3.1.1.1.29.1", u'i', QStringLiteral("1")));
        ASSERT_TRUE(Reload());
        sim->ClearSets(QLatin1String(kDevice));
        Choose(0, "apMode", QLatin1String(c.mode));
        // A WDS mode without a first partner would be refused, and nothing would be sent.
        F<QLineEdit>(0, "wdsMac1")->setText(QStringLiteral("00AA11BB22CC"));
        EXPECT_TRUE(ApplyWhenIdle()) << boxes.texts.join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
        // Sent takes a fresh look at the record, which was cleared after this case's reload, so
        // the value is from this apply.
        EXPECT_EQ(Sent().value(Oid(QStringLiteral("2.1.3.3.2.1.1.2.1"))), QLatin1String(c.sent));
    }
}

// The secondary RADIUS and accounting servers are written only to a device
// that answered their status on the read, however their fields are filled.
TEST_F(Trv6830Wireless, SecondaryServersAreWrittenOnlyWhenTheDeviceHasThem)
{
    // The supported round has to come first, because the objects left out in the second are not
    // put back.
    for (const bool supported : {true, false}) {
        SCOPED_TRACE(supported ? "supported" : "not supported");
        if (!supported) {
            ASSERT_TRUE(sim->Omit(QLatin1String(kDevice), {Oid(QStringLiteral("2.1.3.3.2.1.1.18")),
                                                          Oid(QStringLiteral("2.1.3.3.3.2"))}));
        }
        // The first round opens the window and the second keeps it. The reload is what tells the
        // page that the objects are gone.
        if (page) {
            ASSERT_TRUE(Reload());
        } else {
            ASSERT_TRUE(Open());
        }
        // isHidden reports the widget's own setting whatever its parents show, so it can be asked
        // before a RADIUS kind brings the group up.
        EXPECT_EQ(F<QWidget>(0, "secondaryRadius")->isHidden(), !supported);
        sim->ClearSets(QLatin1String(kDevice));
        // The fields are filled in both rounds, even where the row is hidden. Only then does the
        // second round prove that the values are held back and not merely empty.
        ChooseAuthentication(0, QStringLiteral("WPA-Enterprise"));
        Choose(0, "secRadiusMode", QStringLiteral("Enable"));
        F<CNotifyIPAddressCtrl>(0, "secRadiusServer")->SetAddress(QStringLiteral("10.0.0.9"));
        F<QLineEdit>(0, "secRadiusPort")->setText(QStringLiteral("1645"));
        Choose(0, "accountingMode", QStringLiteral("Enable"));
        Choose(0, "secAccountingMode", QStringLiteral("Enable"));
        F<CNotifyIPAddressCtrl>(0, "secAccountingServer")->SetAddress(QStringLiteral("10.0.0.10"));
        F<QLineEdit>(0, "secAccountingPort")->setText(QStringLiteral("1646"));
        EXPECT_TRUE(ApplyWhenIdle()) << boxes.texts.join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
        const QHash<QString, QString> sent = Sent();
        // 5 is WPA-Enterprise. This value and the primary accounting mode below must be written in
        // both rounds; only the secondary servers depend on the device.
        EXPECT_EQ(sent.value(Oid(QStringLiteral("2.1.3.3.2.1.1.2.1"))), QStringLiteral("5"));
        EXPECT_EQ(sent.value(Oid(QStringLiteral("2.1.3.3.3.1.1.2.1"))), QStringLiteral("1"));
        if (supported) {
            EXPECT_EQ(sent.value(Oid(QStringLiteral("2.1.3.3.2.1.1.15.1"))), QStringLiteral("10.0.0.9"));
            EXPECT_EQ(sent.value(Oid(QStringLiteral("2.1.3.3.2.1.1.16.1"))), QStringLiteral("1645"));
            EXPECT_EQ(sent.value(Oid(QStringLiteral("2.1.3.3.2.1.1.18.1"))), QStringLiteral("1"));
            EXPECT_EQ(sent.value(Oid(QStringLiteral("2.1.3.3.3.2.1.3.1"))), QStringLiteral("10.0.0.10"));
            EXPECT_EQ(sent.value(Oid(QStringLiteral("2.1.3.3.3.2.1.2.1"))), QStringLiteral("1"));
            // The reload after the apply reads what was written.
            EXPECT_EQ(F<CNotifyIPAddressCtrl>(1, "secRadiusServer")->Address(), QStringLiteral("10.0.0.9"));
        } else {
            // Columns 15 to 18 of the security table and the whole second accounting table must be
            // missing from the write. The dot at the end keeps a column number from matching a
            // longer one that begins with the same digits.
            for (const QString &oid : sent.keys()) {
                EXPECT_FALSE(oid.startsWith(Oid(QStringLiteral("2.1.3.3.3.2."))) ||
                             oid.startsWith(Oid(QStringLiteral("2.1.3.3.2.1.1.15."))) ||
                             oid.startsWith(Oid(QStringLiteral("2.1.3.3.2.1.1.16."))) ||
                             oid.startsWith(Oid(QStringLiteral("2.1.3.3.2.1.1.17."))) ||
                             oid.startsWith(Oid(QStringLiteral("2.1.3.3.2.1.1.18."))))
                    << oid.toStdString();
            }
        }
    }
}

// WEP keys by key size and key type: the fields' limit, a key one short
// refused with the length it needs, and a key of that length written as
// hexadecimal digits (an ASCII key as its characters' codes), only the
// valid key.
TEST_F(Trv6830Wireless, WepKeysFollowTheirSizeAndTypeAndAreWrittenAsHexadecimal)
{
    struct Case
    {
        const char *size, *type;
        const char *key;
        const char *sent;
    };
    // Without the 24-bit initialization vector the sizes leave 5, 13 and 16 bytes. That makes 10,
    // 26 and 32 digits for a HEX key, or as many characters as bytes for an ASCII one: "abcde" is
    // sent as 6162636465.
    const Case cases[] = {
        {"64 Bits", "HEX", "0123456789", "0123456789"},
        {"64 Bits", "ASCII", "abcde", "6162636465"},
        {"128 Bits", "ASCII", "abcdefghijklm", "6162636465666768696A6B6C6D"},
        {"152 Bits", "HEX", "00112233445566778899AABBCCDDEEFF", "00112233445566778899AABBCCDDEEFF"},
        {"152 Bits", "ASCII", "0123456789abcdef", "30313233343536373839616263646566"},
    };
    ASSERT_TRUE(Open());
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.size) + " " + c.type);
        // The sample keys have exactly the full length, so this number is also the expected limit
        // of the field and the length named in the message.
        const int length = int(qstrlen(c.key));
        for (const bool full : {false, true}) {
            ASSERT_TRUE(Reload());
            sim->ClearSets(QLatin1String(kDevice));
            boxes.texts.clear();
            // Size and type have to be chosen before the key is set. QLineEdit cuts a text to its
            // limit, so the 32 digits of a 152-bit key would be cut to 26 while the field still
            // had the 128-bit limit.
            Choose(0, "encryption", QStringLiteral("Enable"));
            Choose(0, "keySize", QLatin1String(c.size));
            Choose(0, "keyType", QLatin1String(c.type));
            EXPECT_EQ(F<QLineEdit>(0, "key1")->maxLength(), length);
            EXPECT_EQ(F<QLineEdit>(0, "xkey1")->maxLength(), length);
            // The short round drops the last character: "abcde" becomes "abcd", four where five
            // are needed.
            F<QLineEdit>(0, "key1")->setText(QLatin1String(c.key).left(full ? length : length - 1));
            // Key 2 is not the valid key, so its text must neither stop the apply nor be sent.
            F<QLineEdit>(0, "key2")->setText(QStringLiteral("ignored"));
            if (!full) {
                EXPECT_FALSE(ApplyWhenIdle());
                EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("The Length of the 1st key in IEEE802.11a must be %1!")
                                                       .arg(length)});
                EXPECT_TRUE(sim->Sets(QLatin1String(kDevice)).isEmpty());
                continue;
            }
            EXPECT_TRUE(ApplyWhenIdle()) << boxes.texts.join(QLatin1Char('|')).toStdString();
            ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
            const QHash<QString, QString> sent = Sent();
            // Compared in capitals, so the letter case in which the digits are sent does not
            // matter.
            EXPECT_EQ(sent.value(Oid(QStringLiteral("2.1.3.3.2.2.1.2.1.1"))).toUpper(), QLatin1String(c.sent));
            EXPECT_FALSE(sent.contains(Oid(QStringLiteral("2.1.3.3.2.2.1.2.1.2"))));
            EXPECT_EQ(sent.value(Oid(QStringLiteral("2.1.3.3.2.1.1.8.1"))),
                      QByteArray(c.type) == "ASCII" ? QStringLiteral("1") : QStringLiteral("2"));
        }
    }
}

// The 802.1x WEP key type (the second radio's 802.1x group) is read from
// the radio and written as shown: dynamic without a key, static with the
// chosen key.
TEST_F(Trv6830Wireless, TheWepKeyTypeIsReadAndWrittenAsShown)
{
    // Radio 2 is put on 802.1x (10) so that its group shows, and column 12 set to 1 makes its key
    // type "Dynamic"; 0 there is "Static".
    ASSERT_TRUE(Device("2.1.3.3.2.1.1.2.2", u'i', QStringLiteral("10")));
    ASSERT_TRUE(Device("2.1.3.3.2.1.1.3.2", u'i', QStringLiteral("1")));
    ASSERT_TRUE(Device("2.1.3.3.2.1.1.12.2", u'i', QStringLiteral("1")));
    ASSERT_TRUE(Open());
    ChooseBand(1);
    ASSERT_TRUE(F<QGroupBox>(1, "dot1xGroup")->isVisibleTo(Band(1)));
    EXPECT_EQ(Combo(1, "wepKeyType"), QStringLiteral("Dynamic"));
    // With a dynamic key there is no fixed key to pick, so the choice of the valid key is locked.
    EXPECT_FALSE(F<QComboBox>(1, "xvalidKey")->isEnabled());
    sim->ClearSets(QLatin1String(kDevice));
    EXPECT_TRUE(ApplyWhenIdle()) << boxes.texts.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    EXPECT_EQ(Sent().value(Oid(QStringLiteral("2.1.3.3.2.1.1.12.2"))), QStringLiteral("1"));
    // The index is the radio and then the key, so this is key 1 of radio 2.
    EXPECT_FALSE(Sent().contains(Oid(QStringLiteral("2.1.3.3.2.2.1.2.2.1"))));
    EXPECT_EQ(Combo(1, "wepKeyType"), QStringLiteral("Dynamic"));
    // Static: the chosen key goes with it.
    Choose(1, "wepKeyType", QStringLiteral("Static"));
    EXPECT_TRUE(F<QComboBox>(1, "xvalidKey")->isEnabled());
    sim->ClearSets(QLatin1String(kDevice));
    EXPECT_TRUE(ApplyWhenIdle()) << boxes.texts.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    EXPECT_EQ(Sent().value(Oid(QStringLiteral("2.1.3.3.2.1.1.12.2"))), QStringLiteral("0"));
    // The test types no key: these 26 digits are what the page read from the device, sent back
    // along with the change to static.
    EXPECT_EQ(Sent().value(Oid(QStringLiteral("2.1.3.3.2.2.1.2.2.1"))), QStringLiteral("AABBCCDDEEFF00112233445566"));
    EXPECT_EQ(Combo(1, "wepKeyType"), QStringLiteral("Static"));
}

// The country, repeater and Multi-SSID-over-WDS services: the country row
// shows once the device's country list is read; a chosen country is
// written with the next apply (a country without WDS keeps the radio an
// access point); the consistency is written only once read; the repeater
// rows take the root AP's address and stay hidden.
TEST_F(Trv6830Wireless, CountryRepeaterAndConsistencyAreWrittenOnlyOnceRead)
{
    ASSERT_TRUE(Open());
    // Calls one of the page's services by name, expects 1 as the sign that a read began, and waits
    // for that read to end, so the caller can check the fields at once.
    const auto invoke = [this](const char *service) {
        int started = 0;
        EXPECT_TRUE(QMetaObject::invokeMethod(page, service, Qt::DirectConnection, Q_RETURN_ARG(int, started)));
        EXPECT_EQ(started, 1) << service;
        EXPECT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    };
    const QString country = Oid(QStringLiteral("2.1.3.3.1.1.1.31.1"));
    const QString consistency = Oid(QStringLiteral("2.1.3.3.1.1.1.30.1"));
    EXPECT_FALSE(F<QWidget>(0, "countryRow")->isVisibleTo(Band(0)));
    // Only the 802.11a page has a country row, so the lookup on radio 1 finds nothing.
    EXPECT_EQ(F<QWidget>(1, "countryRow"), nullptr);
    // Nothing read: an apply writes neither.
    sim->ClearSets(QLatin1String(kDevice));
    // An apply must not write a value the page never read, or it could overwrite the device's
    // setting with a blank or a guess.
    EXPECT_TRUE(ApplyWhenIdle()) << boxes.texts.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    EXPECT_FALSE(Sent().contains(country));
    EXPECT_FALSE(Sent().contains(consistency));

    invoke("LoadCountry");
    EXPECT_TRUE(F<QWidget>(0, "countryRow")->isVisibleTo(Band(0)));
    EXPECT_EQ(Items(0, "country"), QStringList({QStringLiteral("UNITED STATES"), QStringLiteral("UNITED KINGDOM"),
                                                QStringLiteral("ISRAEL")}));
    EXPECT_EQ(Combo(0, "country"), QStringLiteral("UNITED STATES"));
    Grab(QStringLiteral("trv6830_wireless_11a_country.png"));
    Choose(0, "apMode", QStringLiteral("WDS with AP"));
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    // The device lists ISRAEL as a country without WDS. Choosing it has to undo the WDS mode
    // chosen above, lock the mode box and hide the partners.
    Choose(0, "country", QStringLiteral("ISRAEL"));
    EXPECT_EQ(Combo(0, "apMode"), QStringLiteral("Access Point"));
    EXPECT_FALSE(F<QComboBox>(0, "apMode")->isEnabled());
    EXPECT_FALSE(F<QGroupBox>(0, "wdsGroup")->isVisibleTo(Band(0)));
    // Run before the record is cleared, so the apply that follows is the first one that may write
    // the consistency.
    invoke("LoadWdsConsistency");
    sim->ClearSets(QLatin1String(kDevice));
    EXPECT_TRUE(ApplyWhenIdle()) << boxes.texts.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    QHash<QString, QString> sent = Sent();
    // 376 is the numeric ID of ISRAEL. The AP mode goes out as 1, although "WDS with AP" was
    // chosen before the country.
    EXPECT_EQ(sent.value(country), QStringLiteral("376"));
    EXPECT_EQ(sent.value(Oid(QStringLiteral("2.1.3.3.1.1.1.29.1"))), QStringLiteral("1"));
    EXPECT_EQ(sent.value(consistency), QStringLiteral("1"));
    // The consistency is written for each radio with a value of its own: 1 for the first and 0 for
    // the second.
    EXPECT_EQ(sent.value(Oid(QStringLiteral("2.1.3.3.1.1.1.30.2"))), QStringLiteral("0"));
    // A country with WDS gives the mode back; once written, the country
    // is not sent again until another is chosen.
    Choose(0, "country", QStringLiteral("UNITED KINGDOM"));
    EXPECT_TRUE(F<QComboBox>(0, "apMode")->isEnabled());
    sim->ClearSets(QLatin1String(kDevice));
    EXPECT_TRUE(ApplyWhenIdle());
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    EXPECT_EQ(Sent().value(country), QStringLiteral("826"));
    // The second apply changes nothing, which shows that a written country is not sent again.
    sim->ClearSets(QLatin1String(kDevice));
    EXPECT_TRUE(ApplyWhenIdle());
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    EXPECT_FALSE(Sent().contains(country));

    invoke("LoadRootApMac");
    EXPECT_EQ(F<QLineEdit>(0, "rootApMac")->text(), QStringLiteral("00AA00BB00CC"));
    // Switching the band there and back makes sure that a band change does not bring the repeater
    // rows up either.
    ChooseBand(1);
    ChooseBand(0);
    EXPECT_FALSE(F<QGroupBox>(0, "repeaterGroup")->isVisibleTo(Band(0)));
    EXPECT_FALSE(F<QGroupBox>(1, "repeaterGroup")->isVisibleTo(Band(1)));
}

} // namespace
} // namespace trvtest
