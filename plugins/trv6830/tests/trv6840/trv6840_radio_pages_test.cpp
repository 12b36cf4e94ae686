// The TRV-6840's pages that follow its one 802.11b/g radio, through the
// plug-in's window against a simulated TRV-6840 in the test's own device
// network (10.77.1.1): Performance (its rate group with the 802.11b rates,
// the control states by B/G mode, rate control and super mode, applies read
// back from the set record, the RTS lengths' own binder), Rogue AP (protection, the survey, the AP list
// and the radio state), Device Information (one radio, the MAC range made
// by replacing characters). Pictures go to build/test-output/trv6840_radio_*.png.

#include "common/controls/notify_list_ctrl.h"
#include "common/controls/page_binder.h"
#include "plugins/trv6830/tests/page_fixture.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>

namespace trvtest {
namespace {

// The radio table's objects of the one radio (instance .1) and the rest.
constexpr char kRadio6840WifiMode[] = "2.1.3.3.1.1.1.17.1";
constexpr char kRadio6840Wave[] = "2.1.3.3.1.1.1.24.1";
constexpr char kRadio6840Preamble[] = "2.1.3.3.1.1.1.27.1";
constexpr char kRadio6840Antenna[] = "2.1.3.3.1.1.1.28.0";
constexpr char kRadio6840Igmp[] = "2.1.3.3.1.1.1.34.1";
constexpr char kRadio6840SuperMode[] = "2.1.3.3.1.1.1.23.1";
constexpr char kRadio6840RateControl[] = "3.5.1.1.2.1";
constexpr char kRadio6840RateDefault[] = "3.5.1.1.3.1";
constexpr char kRadio6840Protection[] = "3.4.6.0";
constexpr char kRadio6840Mac[] = "5.1.2.1.1.5.1";
// The rates' columns under the rate table, in the order of the selectors.
const std::pair<const char *, int> kRadio6840Rates[] = {{"1", 2},  {"2", 3},  {"5.5", 4}, {"6", 5},
                                                       {"9", 6},  {"11", 7}, {"12", 8},  {"18", 9},
                                                       {"24", 10}, {"36", 11}, {"48", 12}, {"54", 13}};

class Trv6840RadioPages : public Trv6830Pages
{
protected:
    bool Idle() { return WaitFor([this] { return !AnyBusy(); }); }
    void Put(const char *relative, const QString &value, QChar type = u'i')
    {
        ASSERT_TRUE(sim->SetValue(Device(), Trv(QLatin1String(relative)), type, value)) << relative;
    }
    // What the device took since the record was cleared: relative OID -> value.
    QHash<QString, QString> Sent()
    {
        QHash<QString, QString> sent;
        for (const apsim::SetRecord &set : sim->Sets(Device()))
            sent.insert(set.oid.mid(MibRoot().size() + 1), set.value);
        return sent;
    }
    QStringList SentInOrder()
    {
        QStringList sent;
        for (const apsim::SetRecord &set : sim->Sets(Device()))
            sent << set.oid.mid(MibRoot().size() + 1) + u'=' + set.value;
        return sent;
    }

    // ---- Performance ----
    bool OpenPerformance()
    {
        if (!Open() || !ClickBar(QStringLiteral("Performance")) || !Idle())
            return false;
        perf = Page(QStringLiteral("Performance"));
        return perf && perf->isVisible();
    }
    QWidget *Radio() const { return perf->findChild<QWidget *>(QStringLiteral("perf11a")); }
    template <class T> T *F(const char *name) const { return Radio()->findChild<T *>(QLatin1String(name)); }
    QComboBox *Combo(const char *name) const { return F<QComboBox>(name); }
    QComboBox *Rate(const char *mb) const { return Combo(QByteArray("rate").append(mb).constData()); }
    bool RowShown(QWidget *field) const { return field->isVisibleTo(Radio()); }
    void Choose(QComboBox *combo, const QString &text)
    {
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        emit qobject_cast<CNotifyComboBox *>(combo)->SelectionChanged(index);
    }
    void SetRateControl(bool on)
    {
        auto *control = F<QCheckBox>("rateControl");
        if (control->isEnabled() && control->isChecked() != on)
            control->click();
    }
    bool ApplyPerformance()
    {
        perf->findChild<QPushButton *>(QStringLiteral("apply"))->click();
        return Idle();
    }

    // ---- Rogue AP ----
    CSettingsPage *ShowRogue()
    {
        MenuItem(QStringLiteral("&Advanced"), QStringLiteral("&Rogue AP"))->trigger();
        EXPECT_TRUE(Idle());
        return Page(QStringLiteral("Rogue AP"));
    }
    static bool ButtonsEnabled(CSettingsPage *page)
    {
        for (const char *name : {"detect", "add", "deleteDetected", "deleteRecord", "rogueApply"}) {
            if (!page->Field(name)->isEnabled())
                return false;
        }
        return true;
    }

    QPointer<CSettingsPage> perf;
};

// ---- Performance -------------------------------------------------------------

struct Perf6840ApplyCase
{
    const char *mode;       // the B/G mode the device holds
    const char *modeValue;
    bool rateControl;
    const char *preambleSent;  // 11b only: the long preamble alone
};

TEST_F(Trv6840RadioPages, PerformanceAppliesEachBgModeWithRateControlOnAndOff)
{
    const Perf6840ApplyCase cases[] = {
        {"11b Only", "2", true, "0"},  {"11b Only", "2", false, "0"},  {"11g Only", "4", true, "1"},
        {"11g Only", "4", false, "1"}, {"Mixed", "6", true, "1"},       {"Mixed", "6", false, "1"},
    };
    // Super mode off, so that rate control may be on; the preamble short.
    Put(kRadio6840SuperMode, QStringLiteral("4"));
    Put(kRadio6840Preamble, QStringLiteral("1"));
    ASSERT_TRUE(OpenPerformance());
    // One radio: the band selector holds only the 802.11g band, disabled;
    // its sub-page has the antenna of two sides.
    auto *band = perf->findChild<QComboBox *>(QStringLiteral("band"));
    EXPECT_EQ(band->count(), 1);
    EXPECT_EQ(band->currentText(), QStringLiteral("IEEE 802.11g"));
    EXPECT_FALSE(band->isEnabled());
    EXPECT_TRUE(RowShown(Combo("antenna")));
    EXPECT_EQ(Combo("antenna")->currentText(), QStringLiteral("Left Antenna"));
    EXPECT_TRUE(RowShown(Rate("1")) && RowShown(Rate("5.5")) && RowShown(Rate("11")));
    EXPECT_EQ(perf->findChild<QWidget *>(QStringLiteral("ackTimeGroup"))->isVisibleTo(Radio()), false);
    Grab(QStringLiteral("trv6840_radio_performance.png"));

    for (const Perf6840ApplyCase &c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.rateControl ? " control on" : " control off"));
        Put(kRadio6840WifiMode, QLatin1String(c.modeValue));
        Put(kRadio6840RateControl, c.rateControl ? QStringLiteral("1") : QStringLiteral("0"));
        Put(kRadio6840Preamble, QStringLiteral("1"));
        ASSERT_TRUE(sim->ClearGets(Device()));
        ASSERT_TRUE(perf->Refresh() && Idle());
        EXPECT_EQ(Combo("wirelessMode")->currentText(), QLatin1String(c.mode));
        EXPECT_EQ(F<QCheckBox>("rateControl")->isChecked(), c.rateControl);
        // The ACK time is never asked for.
        for (const apsim::ObjectReadRecord &read : sim->Gets(Device()))
            EXPECT_FALSE(read.oid.contains(QLatin1String(".2.1.3.3.1.1.1.32."))) << read.oid.toStdString();
        Choose(Combo("antenna"), QStringLiteral("Right Antenna"));
        sim->ClearSets(Device());
        ASSERT_TRUE(ApplyPerformance());
        const QHash<QString, QString> sent = Sent();
        EXPECT_EQ(sent.value(QLatin1String(kRadio6840WifiMode)), QLatin1String(c.modeValue));
        EXPECT_EQ(sent.value(QLatin1String(kRadio6840Preamble)), QLatin1String(c.preambleSent));
        EXPECT_EQ(sent.value(QLatin1String(kRadio6840Antenna)), QStringLiteral("2"));
        EXPECT_EQ(sent.value(QLatin1String(kRadio6840RateControl)), c.rateControl ? QStringLiteral("1") : QStringLiteral("0"));
        // Every rate of the one radio is written, the 802.11b ones included;
        // nothing of a second radio.
        for (const auto &[mb, column] : kRadio6840Rates)
            EXPECT_TRUE(sent.contains(QStringLiteral("3.5.2.1.%1.1").arg(column))) << mb;
        for (const QString &oid : sent.keys())
            EXPECT_FALSE(oid.endsWith(QLatin1String(".2")) && oid.startsWith(QLatin1String("2.1.3.3.1.1.1.")))
                << oid.toStdString();
        EXPECT_EQ(Status(), QStringLiteral("Setting Success!"));
    }

    // Reset: the radio's set-default command, then its rates read again.
    Put(kRadio6840WifiMode, QStringLiteral("6"));
    Put(kRadio6840RateControl, QStringLiteral("1"));
    ASSERT_TRUE(perf->Refresh() && Idle());
    // Rates disabled on the device, an 802.11g one and two 802.11b ones.
    const std::pair<const char *, const char *> disabled[] = {
        {"9", "3.5.2.1.6.1"}, {"5.5", "3.5.2.1.4.1"}, {"11", "3.5.2.1.7.1"}};
    for (const auto &[mb, oid] : disabled)
        Put(oid, QStringLiteral("0"));
    sim->ClearSets(Device());
    F<QPushButton>("reset")->click();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Sent().value(QLatin1String(kRadio6840RateDefault)), QStringLiteral("1"));
    // Restored by the device and read back.
    for (const auto &[mb, oid] : disabled)
        EXPECT_EQ(Rate(mb)->currentText(), QStringLiteral("Enable")) << mb;
}

struct Perf6840StateCase
{
    const char *mode;
    bool control;
    bool superOn;
    // What the rules make of it.
    bool controlChecked;
    QStringList enabledRates;  // of 1 ... 54
    bool ofdmShown;
    bool resetEnabled;
    bool preambleEnabled;
    bool dataRateEnabled;
    QStringList basicRates;
};

TEST_F(Trv6840RadioPages, PerformanceControlStatesFollowBgModeRateControlAndSuperMode)
{
    const QStringList none;
    const QStringList ofdmFree{"9", "18", "36", "48", "54"};
    const QStringList mixedFree{"6", "9", "12", "18", "24", "36", "48", "54"};
    const QStringList gOnlyBasic{"1", "2", "5.5", "6", "11", "12", "24"};
    const QStringList mixedBasic{"1", "2", "5.5", "11"};
    const QStringList bOnlyBasic{"1", "2"};
    const Perf6840StateCase cases[] = {
        // 11b only: super mode forced off, so rate control is free; the long preamble alone.
        {"11b Only", true, false, true, {"5.5", "11"}, false, false, false, false, bOnlyBasic},
        {"11b Only", false, false, false, none, false, false, false, true, bOnlyBasic},
        {"11b Only", true, true, true, {"5.5", "11"}, false, false, false, false, bOnlyBasic},
        {"11g Only", true, false, true, ofdmFree, true, true, true, false, gOnlyBasic},
        {"11g Only", false, false, false, none, true, false, true, true, gOnlyBasic},
        // Super mode on: no rate control, no data rate.
        {"11g Only", true, true, false, none, true, false, true, false, gOnlyBasic},
        {"Mixed", true, false, true, mixedFree, true, true, true, false, mixedBasic},
        {"Mixed", false, false, false, none, true, false, true, true, mixedBasic},
        {"Mixed", false, true, false, none, true, false, true, false, mixedBasic},
    };
    Put(kRadio6840WifiMode, QStringLiteral("6"));
    Put(kRadio6840SuperMode, QStringLiteral("4"));
    ASSERT_TRUE(OpenPerformance());
    for (const Perf6840StateCase &c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.control ? " control" : "") + (c.superOn ? " super" : ""));
        Choose(Combo("superMode"), QStringLiteral("Disable"));
        Choose(Combo("wirelessMode"), QLatin1String(c.mode));
        SetRateControl(c.control);
        if (c.superOn && Combo("superMode")->isEnabled())
            Choose(Combo("superMode"), QStringLiteral("Enable with Static Turbo"));
        EXPECT_EQ(F<QCheckBox>("rateControl")->isChecked(), c.controlChecked);
        QStringList enabled;
        QStringList basic;
        for (const auto &[mb, column] : kRadio6840Rates) {
            if (Rate(mb)->isEnabled())
                enabled << QLatin1String(mb);
            if (Rate(mb)->currentText() == QLatin1String("Basic"))
                basic << QLatin1String(mb);
        }
        EXPECT_EQ(enabled, c.enabledRates);
        EXPECT_EQ(basic, c.basicRates);
        EXPECT_TRUE(RowShown(Rate("1")) && RowShown(Rate("11")));
        EXPECT_EQ(RowShown(Rate("6")), c.ofdmShown);
        EXPECT_EQ(RowShown(Rate("54")), c.ofdmShown);
        EXPECT_EQ(RowShown(F<QPushButton>("reset")), c.ofdmShown);
        if (c.ofdmShown) {
            EXPECT_EQ(F<QPushButton>("reset")->isEnabled(), c.resetEnabled);
        }
        EXPECT_EQ(Combo("preamble")->isEnabled(), c.preambleEnabled);
        if (!c.preambleEnabled) {
            EXPECT_EQ(Combo("preamble")->currentText(), QStringLiteral("Long only"));
        }
        EXPECT_EQ(Combo("dataRate")->isEnabled(), c.dataRateEnabled);
        // The channel is chosen on the Wireless page only.
        EXPECT_FALSE(Combo("channel")->isEnabled());
    }
    Choose(Combo("wirelessMode"), QStringLiteral("11b Only"));
    Grab(QStringLiteral("trv6840_radio_performance_11b.png"));
}

// The RTS lengths of both radio instances have a binder of their own on the
// Performance page beside the page's: made with the page and gone with it,
// holding those two objects alone, and never read or written by it (the
// page's main binder reads and writes the radio's RTS length; nothing asks
// for the second instance's).
TEST_F(Trv6840RadioPages, PerformanceKeepsAnRtsBinderThatNoRequestUses)
{
    const QString rts[] = {Trv(QStringLiteral("2.1.3.3.1.1.1.21.1")), Trv(QStringLiteral("2.1.3.3.1.1.1.21.2"))};
    ASSERT_TRUE(sim->ClearGets(Device()));
    ASSERT_TRUE(OpenPerformance());
    QPointer<CPageBinder> binder;
    for (CPageBinder *candidate : perf->findChildren<CPageBinder *>()) {
        QStringList oids;
        for (int e = 0; e < candidate->VarList().GetCount(); ++e)
            oids << QLatin1String(candidate->VarList().GetAt(e)->oid);
        if (oids.contains(rts[1]))
            binder = candidate;
    }
    ASSERT_FALSE(binder.isNull()) << "the page makes the RTS lengths' binder";
    ASSERT_EQ(binder->VarList().GetCount(), 2);
    EXPECT_EQ(QLatin1String(binder->VarList().GetAt(0)->oid), rts[0]);
    EXPECT_EQ(QLatin1String(binder->VarList().GetAt(1)->oid), rts[1]);
    EXPECT_FALSE(perf->Binders().contains(binder.data())) << "not one the page's refresh or apply runs";
    int requests = 0;
    QObject::connect(binder, &CPageBinderBase::BusyChanged, binder, [&requests](bool busy) { requests += busy; });

    ASSERT_TRUE(perf->Refresh() && Idle());
    EXPECT_EQ(F<QLineEdit>("rts")->text(), QStringLiteral("2346"));
    F<QLineEdit>("rts")->setText(QStringLiteral("2000"));
    sim->ClearSets(Device());
    ASSERT_TRUE(ApplyPerformance());
    EXPECT_EQ(Status(), QStringLiteral("Setting Success!"));
    EXPECT_EQ(Sent().value(QStringLiteral("2.1.3.3.1.1.1.21.1")), QStringLiteral("2000"));
    EXPECT_EQ(requests, 0) << "the binder never sent a request";
    for (int e = 0; e < 2; ++e)
        EXPECT_TRUE(binder->VarList().GetAt(e)->value.isEmpty()) << e;
    for (const apsim::ObjectReadRecord &read : sim->Gets(Device()))
        EXPECT_NE(read.oid, rts[1]) << read.kind.toStdString();
    for (const apsim::SetRecord &set : sim->Sets(Device()))
        EXPECT_NE(set.oid, rts[1]);

    Plugin().exit();
    awtest::DrainEvents();  // the window goes, its pages with it
    EXPECT_TRUE(binder.isNull()) << "deleted with the page";
}

TEST_F(Trv6840RadioPages, PerformanceWarnsOfTheRadioOffThenSendsTheSettings)
{
    Put(kRadio6840Wave, QStringLiteral("0"));
    ASSERT_TRUE(OpenPerformance());
    EXPECT_EQ(Combo("radio")->currentText(), QStringLiteral("OFF"));
    sim->ClearSets(Device());
    boxes.texts.clear();
    ASSERT_TRUE(ApplyPerformance());
    EXPECT_EQ(boxes.texts,
              QStringList{QStringLiteral("11g Radio has been turned off,the Rogue AP AP Detection will be invalid!")});
    EXPECT_EQ(Sent().value(QLatin1String(kRadio6840Wave)), QStringLiteral("0"));
    EXPECT_EQ(Status(), QStringLiteral("Setting Success!"));
}

TEST_F(Trv6840RadioPages, PerformanceIgmpRowFollowsTheReadAndARefusedWriteIsAnError)
{
    ASSERT_TRUE(OpenPerformance());
    EXPECT_TRUE(RowShown(Combo("igmp")));
    // Refused by the device: the apply ends with the error, not success.
    ASSERT_TRUE(sim->Refuse(Device(), {Trv(QLatin1String(kRadio6840Igmp))}));
    sim->ClearSets(Device());
    boxes.texts.clear();
    ASSERT_TRUE(ApplyPerformance());
    EXPECT_TRUE(Sent().contains(QStringLiteral("2.1.3.3.1.1.1.18.1")));
    EXPECT_TRUE(Status().startsWith(QLatin1String("Setting Error!"))) << Status().toStdString();
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
    ASSERT_TRUE(sim->ClearRefusals(Device()));

    // A device without IGMP snooping: the row goes, and nothing of it is sent.
    ASSERT_TRUE(sim->Omit(Device(), {Trv(QStringLiteral("2.1.3.3.1.1.1.34"))}));
    ASSERT_TRUE(perf->Refresh() && Idle());
    EXPECT_FALSE(RowShown(Combo("igmp")));
    sim->ClearSets(Device());
    ASSERT_TRUE(ApplyPerformance());
    EXPECT_FALSE(Sent().contains(QLatin1String(kRadio6840Igmp)));
    EXPECT_EQ(Status(), QStringLiteral("Setting Success!"));
}

// ---- Rogue AP ----------------------------------------------------------------

TEST_F(Trv6840RadioPages, RogueApProtectionSurveyAndBothDeletes)
{
    QList<QHash<QString, QString>> entries;
    for (int i = 0; i < 29; ++i)
        entries.append({{QStringLiteral("ssid"), QStringLiteral("known-%1").arg(i)}});
    ASSERT_TRUE(sim->SetEntries(Device(), QStringLiteral("aplist"), entries));
    Put(kRadio6840Protection, QStringLiteral("1"));
    Put("3.4.2.0", QStringLiteral("9"));  // 11a and 11g
    ASSERT_TRUE(Open());
    CSettingsPage *page = ShowRogue();
    ASSERT_NE(page, nullptr);
    auto *protection = page->FieldAs<QComboBox>("rogueProtection");
    ASSERT_NE(protection, nullptr);
    EXPECT_EQ(protection->currentText(), QStringLiteral("Enable"));
    // The 802.11a box is not shown but holds the device's bit.
    auto *band11a = page->FieldAs<QCheckBox>("band11a");
    EXPECT_FALSE(band11a->isVisibleTo(page));
    EXPECT_TRUE(band11a->isChecked());
    Grab(QStringLiteral("trv6840_radio_rogue_ap.png"));

    // Apply: the filters (the hidden bit still counted), then the protection.
    for (const char *choice : {"Disable", "Enable"}) {
        SCOPED_TRACE(choice);
        protection->setCurrentIndex(protection->findText(QLatin1String(choice)));
        sim->ClearSets(Device());
        page->FieldAs<QPushButton>("rogueApply")->click();
        ASSERT_TRUE(Idle());
        EXPECT_EQ(SentInOrder(), (QStringList{QStringLiteral("3.4.1.0=3"), QStringLiteral("3.4.2.0=9"),
                                              QStringLiteral("3.4.3.0=255"),
                                              QStringLiteral("3.4.6.0=%1").arg(QLatin1String(choice) == QLatin1String("Enable") ? 1 : 0)}));
    }

    // Detect: the same two writes, then the survey; the list comes back.
    CNotifyListCtrl *detected = page->FieldAs<CNotifyListCtrl>("detectedList");
    CNotifyListCtrl *apList = page->FieldAs<CNotifyListCtrl>("apList");
    detected->SelectItem(0);
    page->FieldAs<QPushButton>("deleteDetected")->click();
    ASSERT_TRUE(Idle());
    ASSERT_EQ(detected->RowCount(), 1);
    sim->ClearSets(Device());
    page->FieldAs<QPushButton>("detect")->click();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(SentInOrder(), (QStringList{QStringLiteral("3.4.1.0=3"), QStringLiteral("3.4.2.0=9"),
                                          QStringLiteral("3.4.3.0=255"), QStringLiteral("3.4.6.0=1"),
                                          QStringLiteral("3.4.4.1.0=1")}));
    ASSERT_EQ(detected->RowCount(), 2);

    // Add: the 30th entry, then a full list refused with nothing sent.
    detected->SelectItem(0);
    page->FieldAs<QPushButton>("add")->click();
    ASSERT_TRUE(Idle());
    ASSERT_EQ(apList->RowCount(), 30);
    sim->ClearSets(Device());
    boxes.texts.clear();
    detected->SelectItem(1);
    page->FieldAs<QPushButton>("add")->click();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Maximum number of AP list is 30!")});
    EXPECT_TRUE(SentInOrder().isEmpty());
    EXPECT_TRUE(ButtonsEnabled(page));

    // Both deletes: one index each, the lists read again.
    sim->ClearSets(Device());
    apList->SelectItem(0);
    page->FieldAs<QPushButton>("deleteRecord")->click();
    ASSERT_TRUE(Idle());
    detected->SelectItem(1);
    page->FieldAs<QPushButton>("deleteDetected")->click();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(SentInOrder(), (QStringList{QStringLiteral("3.4.5.1.0=1"), QStringLiteral("3.4.4.3.0=2")}));
    EXPECT_EQ(apList->RowCount(), 29);
    EXPECT_EQ(detected->RowCount(), 1);
    EXPECT_TRUE(ButtonsEnabled(page));
}

TEST_F(Trv6840RadioPages, RogueApDetectionStopsWhileTheOneRadioIsOff)
{
    Put(kRadio6840Wave, QStringLiteral("0"));
    ASSERT_TRUE(Open());
    boxes.texts.clear();
    CSettingsPage *page = ShowRogue();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(Idle());
    // The one radio is the 802.11g radio: off, nothing can be detected.
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Radio has been turn off,the Rogue AP Detection will be invalid!")});
    EXPECT_FALSE(page->Field("detect")->isEnabled());
    for (const char *band : {"band11b", "band11g"}) {
        EXPECT_FALSE(page->FieldAs<QCheckBox>(band)->isEnabled()) << band;
        EXPECT_FALSE(page->FieldAs<QCheckBox>(band)->isChecked()) << band;
    }
    // A later completion leaves Detect off.
    page->FieldAs<CNotifyListCtrl>("detectedList")->SelectItem(0);
    page->FieldAs<QPushButton>("deleteDetected")->click();
    ASSERT_TRUE(Idle());
    EXPECT_FALSE(page->Field("detect")->isEnabled());

    // The radio on again: the next refresh allows detection.
    Put(kRadio6840Wave, QStringLiteral("1"));
    boxes.texts.clear();
    ASSERT_TRUE(page->Refresh() && Idle());
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_TRUE(page->Field("detect")->isEnabled());
    EXPECT_TRUE(page->FieldAs<QCheckBox>("band11g")->isEnabled());
}

// ---- Device Information -------------------------------------------------------

struct Mac6840Case
{
    const char *device;   // the MAC as the device holds it (hex digits)
    const char *primary;  // as the page shows it
    const char *range;
};

TEST_F(Trv6840RadioPages, DeviceInformationShowsOneRadioAndTheMacRangeByReplacedCharacters)
{
    const Mac6840Case cases[] = {
        {"00abcdef0123", "00:AB:CD:EF:01:23", "04:1B:CD:EF:01:23    ~    04:7B:CD:EF:01:23"},
        // Each digit after the first octet: only the second octet's first
        // one is replaced, nothing carries.
        {"fff0ffffffff", "FF:F0:FF:FF:FF:FF", "04:10:FF:FF:FF:FF    ~    04:70:FF:FF:FF:FF"},
        {"0a9e12345678", "0A:9E:12:34:56:78", "04:1E:12:34:56:78    ~    04:7E:12:34:56:78"},
        // Short texts give what their characters make.
        {"00ab", "00AB", "04A1    ~    04A7"},
        {"", "", "04    ~    047"},
    };
    ASSERT_TRUE(Open());
    for (const Mac6840Case &c : cases) {
        SCOPED_TRACE(c.device);
        Put(kRadio6840Mac, QLatin1String(c.device), u'x');
        ASSERT_TRUE(sim->ClearGets(Device()));
        CSettingsPage *page = Show("&Status", "&Device Information", "Device Information");
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(Text(QStringLiteral("Device Information"), "wlan0Primary"), QLatin1String(c.primary));
        EXPECT_EQ(Text(QStringLiteral("Device Information"), "wlan0Secondary"), QLatin1String(c.range));
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
        // Nothing of a second radio is asked for.
        for (const apsim::ObjectReadRecord &read : sim->Gets(Device()))
            EXPECT_FALSE(read.oid.startsWith(Trv(QStringLiteral("2.1.3.3.1.1.1.2.2")))) << read.oid.toStdString();
    }
    // One radio group, titled by its band; no WLAN1 row.
    CSettingsPage *page = Page(QStringLiteral("Device Information"));
    QStringList groups;
    for (QGroupBox *group : page->findChildren<QGroupBox *>()) {
        if (group->isVisibleTo(page))
            groups << group->title();
    }
    EXPECT_EQ(groups.count(QStringLiteral("Wireless (802.11b/g )")), 1);
    EXPECT_FALSE(groups.contains(QStringLiteral("Wireless (802.11a )")));
    EXPECT_FALSE(page->Field("wlan1Primary")->isVisibleTo(page));
    EXPECT_FALSE(page->Field("ssidG")->isVisibleTo(page));
    EXPECT_TRUE(page->Field("superModeA")->isVisibleTo(page));
    Put(kRadio6840Mac, QStringLiteral("00abcdef0123"), u'x');
    ASSERT_TRUE(page->Refresh() && Idle());
    Grab(QStringLiteral("trv6840_radio_device_information.png"));
}

// The wireless summary waits the time-out the host gave, the page's other
// reads the plug-ins' session time-out (1 s, and one retry): a device that
// answers after 0.7 s fills the rest of the page but not the summary where
// the host gave 0.1 s (0.2 s with the retry); answering at once, it fills
// the summary too.
TEST_F(Trv6840RadioPages, DeviceInformationSummaryWaitsTheHostsTimeout)
{
    SetSnmp(Device(), 10);
    ASSERT_TRUE(Open());
    Put(kRadio6840Mac, QStringLiteral("00abcdef0123"), u'x');
    Put("2.1.3.3.1.1.1.2.1", QStringLiteral("summary-ssid"), u's');
    sim->SetReplyDelay(Device(), 700);
    CSettingsPage *page = Show("&Status", "&Device Information", "Device Information");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Text(QStringLiteral("Device Information"), "wlan0Primary"), QStringLiteral("00:AB:CD:EF:01:23"));
    EXPECT_NE(Text(QStringLiteral("Device Information"), "ssidA"), QStringLiteral("summary-ssid"));
    sim->SetReplyDelay(Device(), 0);
    ASSERT_TRUE(page->Refresh() && Idle());
    EXPECT_EQ(Text(QStringLiteral("Device Information"), "ssidA"), QStringLiteral("summary-ssid"));
}

// ---- Multi-SSID ---------------------------------------------------------------

class Trv6840Mssid : public Trv6840RadioPages
{
protected:
    // A cell of the one radio's Multi-SSID table (interface 1, slot 1-8).
    void Cell(int column, int slot, QChar type, const QString &value)
    {
        ASSERT_TRUE(sim->SetValue(Device(), Trv(QStringLiteral("3.3.3.1.%1.1.%2").arg(column).arg(slot)), type, value));
    }
    void Ssid(int slot, const QString &name, int authentication, int encryption = 1)
    {
        Cell(3, slot, u'i', QStringLiteral("1"));
        Cell(4, slot, u's', name);
        Cell(6, slot, u'i', QString::number(authentication));
        Cell(7, slot, u'i', QString::number(encryption));
    }
    CSettingsPage *OpenMssid()
    {
        if (!Open())
            return nullptr;
        MenuItem(QStringLiteral("&Advanced"), QStringLiteral("&Multi-SSID"))->trigger();
        if (!Idle())
            return nullptr;
        page = Page(QStringLiteral("Multi-SSID"));
        return page;
    }
    template <class T> T *W(const char *name) const { return page->findChild<T *>(QLatin1String(name)); }
    CNotifyListCtrl *List() const { return W<CNotifyListCtrl>("ssids"); }
    QStringList ListRows() const
    {
        QStringList rows;
        for (int row = 0; row < List()->RowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < List()->ColumnCount(); ++column)
                cells << List()->ItemText(row, column);
            rows << cells.join(u'|');
        }
        return rows;
    }
    void Pick(const char *name, const QString &text)
    {
        auto *combo = W<CNotifyComboBox>(name);
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << name << " " << text.toStdString();
        combo->setCurrentIndex(index);
        emit combo->SelectionChanged(index);
    }
    void ChooseSlot(int slot)
    {
        Pick("ssidIndex", slot == 0 ? QStringLiteral("Primary SSID") : QStringLiteral("Multi-SSID %1").arg(slot));
    }
    // Apply: the status texts it showed; the sets it sent stay in the record.
    void Save()
    {
        sim->ClearSets(Device());
        boxes.texts.clear();
        statuses.clear();
        QObject watch;
        QObject::connect(frame->statusBar(), &QStatusBar::messageChanged, &watch, [this](const QString &text) {
            if (!text.isEmpty())
                statuses << text;
        });
        W<QPushButton>("mssidApply")->click();
        Idle();
    }
    // The table writes of the last save, one line of sorted entries per request.
    QStringList TableWrites()
    {
        QMap<int, QStringList> byRequest;
        for (const apsim::SetRecord &set : sim->Sets(Device())) {
            const QString relative = set.oid.mid(MibRoot().size() + 1);
            if (relative.startsWith(QLatin1String("3.3.3.1.")))
                byRequest[set.request] << relative + u'=' + set.value;
        }
        QStringList writes;
        for (QStringList entries : byRequest) {
            entries.sort();
            writes << entries.join(u' ');
        }
        return writes;
    }

    QStringList statuses;
    QPointer<CSettingsPage> page;
};

TEST_F(Trv6840Mssid, TheListNamesTheOneRadio11gInFiveColumns)
{
    Put("3.3.1.1.2.1", QStringLiteral("1"));
    Put("3.3.2.1.1.1", QStringLiteral("1"));
    Ssid(1, QStringLiteral("prim"), 1, 0);
    Ssid(2, QStringLiteral("guest"), 6);
    Cell(10, 2, u'i', QStringLiteral("20"));
    Ssid(3, QStringLiteral("shared"), 2);
    Ssid(4, QStringLiteral("both"), 3);
    Ssid(5, QStringLiteral("open-off"), 1, 0);
    Ssid(6, QStringLiteral("radius"), 7);
    Cell(21, 6, u'i', QStringLiteral("2"));
    ASSERT_NE(OpenMssid(), nullptr);
    EXPECT_EQ(List()->ColumnCount(), 5);
    QStringList titles;
    for (int column = 0; column < List()->ColumnCount(); ++column)
        titles << List()->ColumnTitle(column);
    EXPECT_EQ(titles, (QStringList{"Index", "SSID", "Band", "Encryption", "VLAN ID"}));
    const QStringList rows = ListRows();
    ASSERT_EQ(rows.size(), 6) << rows.join(u'\n').toStdString();
    // Band, encryption and VLAN of each row: WEP named by its kind, a
    // dynamic tag shown as such.
    QStringList tails;
    for (const QString &row : rows)
        tails << row.section(u'|', 1);
    EXPECT_EQ(tails, (QStringList{"prim|11g|OFF|1", "guest|11g|WPA2-Personal|20", "shared|11g|Shared|1",
                                  "both|11g|Both|1", "open-off|11g|OFF|1", "radius|11g|WPA2-Enterprise|Dynamic"}));
    // No Ethernet port to choose.
    EXPECT_FALSE(W<QWidget>("lan2") && W<QWidget>("lan2")->isVisibleTo(page));
    Grab(QStringLiteral("trv6840_radio_mssid.png"));
}

struct Mssid6840TagCase
{
    int primaryAuthentication;
    bool tagModeOffered;
};

TEST_F(Trv6840Mssid, TheVlanTagModeIsOfferedForEnterpriseKindsOnly)
{
    const Mssid6840TagCase cases[] = {{7, true}, {5, true}, {10, false}, {6, false}};
    Put("3.3.1.1.2.1", QStringLiteral("1"));
    Put("3.3.2.1.1.1", QStringLiteral("1"));
    ASSERT_NE(OpenMssid(), nullptr);
    for (const Mssid6840TagCase &c : cases) {
        SCOPED_TRACE(c.primaryAuthentication);
        Ssid(1, QStringLiteral("prim"), c.primaryAuthentication);
        ASSERT_TRUE(page->Refresh() && Idle());
        ChooseSlot(0);
        auto *tagMode = W<QComboBox>("vlanTagMode");
        EXPECT_EQ(tagMode->isEnabled(), c.tagModeOffered) << W<QComboBox>("security")->currentText().toStdString();
        if (!c.tagModeOffered) {
            EXPECT_EQ(tagMode->currentIndex(), 0);
        }
    }
}

struct Mssid6840SaveCase
{
    const char *security;
    const char *authentication;  // written in the second stage
    const char *encryption;
    bool wepKey;
};

TEST_F(Trv6840Mssid, EachSecurityKindSavesInTwoStagesWithoutAnEthernetPort)
{
    const Mssid6840SaveCase cases[] = {
        {"None", nullptr, "0", false},
        {"Open System", "1", "1", true},
        {"Shared Key", "2", "1", true},
        {"WPA-Personal", "4", "1", false},
        {"WPA2-Personal", "6", "1", false},
        {"WPA-Auto-Personal", "8", "1", false},
    };
    Put("3.3.1.1.2.1", QStringLiteral("1"));
    Put("3.3.2.1.1.1", QStringLiteral("0"));
    ASSERT_NE(OpenMssid(), nullptr);
    for (const Mssid6840SaveCase &c : cases) {
        SCOPED_TRACE(c.security);
        ASSERT_TRUE(page->Refresh() && Idle());
        ChooseSlot(2);
        W<QLineEdit>("ssid")->setText(QStringLiteral("guest-%1").arg(QLatin1String(c.security).left(4)));
        Pick("security", QLatin1String(c.security));
        if (c.wepKey) {
            Pick("keyType", QStringLiteral("HEX"));
            Pick("keySize", QStringLiteral("64 Bits"));
            W<QLineEdit>("key")->setText(QStringLiteral("0123456789"));
        }
        if (auto *phrase = W<QLineEdit>("passPhrase"); phrase && phrase->isEnabled())
            phrase->setText(QStringLiteral("a long pass phrase"));
        Save();
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
        const QStringList writes = TableWrites();
        ASSERT_EQ(writes.size(), 2) << writes.join(u'\n').toStdString();
        // First the SSID alone, then the rest of the row.
        EXPECT_EQ(writes[0], QStringLiteral("3.3.3.1.4.1.3=guest-%1").arg(QLatin1String(c.security).left(4)));
        EXPECT_TRUE(writes[1].contains(QStringLiteral("3.3.3.1.3.1.3=1")));
        EXPECT_TRUE(writes[1].contains(QStringLiteral("3.3.3.1.7.1.3=%1").arg(QLatin1String(c.encryption))));
        if (c.authentication) {
            EXPECT_TRUE(writes[1].contains(QStringLiteral("3.3.3.1.6.1.3=%1").arg(QLatin1String(c.authentication))));
        }
        EXPECT_EQ(writes[1].contains(QStringLiteral("3.3.3.1.9.1.3=")), c.wepKey) << writes[1].toStdString();
        EXPECT_FALSE(writes.join(u' ').contains(QStringLiteral("3.3.3.1.19."))) << "no Ethernet port";
        EXPECT_TRUE(statuses.contains(QStringLiteral("Multi-SSID set success!"))) << statuses.join(u'|').toStdString();
    }
    // Delete: the slot's state alone.
    ASSERT_TRUE(page->Refresh() && Idle());
    const int row = ListRows().indexOf(QRegularExpression(QStringLiteral("^[^|]*\\|guest-WPA-\\|.*")));
    ASSERT_GE(row, 0) << ListRows().join(u'\n').toStdString();
    List()->SelectItem(row);
    sim->ClearSets(Device());
    W<QPushButton>("mssidDelete")->click();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(TableWrites(), QStringList{QStringLiteral("3.3.3.1.3.1.3=0")});
}

TEST_F(Trv6840Mssid, RefusedSavesTellWhyAndAFailedFirstStageLeavesNothingPending)
{
    Put("3.3.1.1.2.1", QStringLiteral("1"));
    Put("3.3.2.1.1.1", QStringLiteral("0"));
    Ssid(1, QStringLiteral("prim"), 1, 0);
    Ssid(2, QStringLiteral("first"), 1, 0);
    ASSERT_NE(OpenMssid(), nullptr);
    const std::pair<const char *, const char *> duplicates[] = {
        {"prim", "The 11g Multi-SSID 2's SSID is same as Primary SSID"},
        {"first", "The 11g Multi-SSID 2's SSID is same as Multi-SSID 1"},
    };
    for (const auto &[ssid, message] : duplicates) {
        SCOPED_TRACE(ssid);
        ChooseSlot(2);
        W<QLineEdit>("ssid")->setText(QLatin1String(ssid));
        Pick("security", QStringLiteral("None"));
        Save();
        EXPECT_EQ(boxes.texts, QStringList{QLatin1String(message)});
        EXPECT_TRUE(TableWrites().isEmpty());
    }
    // A 128-bit ASCII key of 12 characters.
    ChooseSlot(2);
    W<QLineEdit>("ssid")->setText(QStringLiteral("second"));
    Pick("security", QStringLiteral("Open System"));
    Pick("keyType", QStringLiteral("ASCII"));
    Pick("keySize", QStringLiteral("128 Bits"));
    W<QLineEdit>("key")->setText(QStringLiteral("abcdefghijkl"));
    Save();
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("The Lengh of key value must be 13")});
    EXPECT_TRUE(TableWrites().isEmpty());

    // The first stage refused: its error, and the next save starts afresh
    // (the SSID alone, then the row).
    ASSERT_TRUE(sim->Refuse(Device(), {Trv(QStringLiteral("3.3.3.1.4.1.3"))}));
    ChooseSlot(2);
    W<QLineEdit>("ssid")->setText(QStringLiteral("second"));
    Pick("security", QStringLiteral("None"));
    Save();
    ASSERT_FALSE(statuses.isEmpty());
    EXPECT_TRUE(statuses.last().startsWith(QLatin1String("Multi-SSID set:"))) << statuses.join(u'|').toStdString();
    EXPECT_FALSE(statuses.contains(QStringLiteral("Multi-SSID set success!")));
    ASSERT_TRUE(sim->ClearRefusals(Device()));
    ChooseSlot(2);
    W<QLineEdit>("ssid")->setText(QStringLiteral("second"));
    Save();
    const QStringList writes = TableWrites();
    ASSERT_EQ(writes.size(), 2) << writes.join(u'\n').toStdString();
    EXPECT_EQ(writes[0], QStringLiteral("3.3.3.1.4.1.3=second"));
    EXPECT_TRUE(writes[1].contains(QStringLiteral("3.3.3.1.3.1.3=1")));
    EXPECT_TRUE(statuses.contains(QStringLiteral("Multi-SSID set success!")));
}

// A table the device did not give is told before anything is written:
// neither the states nor the table go out, and no success is told.
TEST_F(Trv6840Mssid, AnEmptyTableEndsTheSaveBeforeAnyWrite)
{
    Put("3.3.1.1.2.1", QStringLiteral("1"));
    ASSERT_TRUE(sim->Omit(Device(), {Trv(QStringLiteral("3.3.3.1"))}));
    ASSERT_NE(OpenMssid(), nullptr);
    EXPECT_TRUE(ListRows().isEmpty());
    ChooseSlot(2);
    W<QLineEdit>("ssid")->setText(QStringLiteral("lonely"));
    Pick("security", QStringLiteral("None"));
    Save();
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("The Multi-SSID table has not been read.")});
    EXPECT_TRUE(TableWrites().isEmpty());
    EXPECT_FALSE(Sent().contains(QStringLiteral("3.3.1.1.2.1"))) << "the state is not written";
    EXPECT_FALSE(statuses.contains(QStringLiteral("Save OK!"))) << statuses.join(u'|').toStdString();
    EXPECT_FALSE(statuses.contains(QStringLiteral("Multi-SSID set success!")));
}

// "Apply" hands the one radio's WMM to the priority on the Performance
// page: "Enable Priority" checked disables its WMM selector, unchecked
// enables it, whether the save went out or a message stopped it. Ticking
// the box tells nothing of WMM.
struct Mssid6840WmmCase
{
    bool priority;
    const char *ssid;  // "prim" repeats the primary SSID: the save is refused
    bool refused;
};

TEST_F(Trv6840Mssid, ApplyHandsThePerformanceWmmToThePriority)
{
    const Mssid6840WmmCase cases[] = {
        {true, "second", false},
        {false, "second", false},
        {true, "prim", true},
        {false, "prim", true},
    };
    Put("3.3.1.1.2.1", QStringLiteral("1"));
    Put("3.3.2.1.1.1", QStringLiteral("0"));
    Ssid(1, QStringLiteral("prim"), 1, 0);
    // The primary SSID's WMM off: where the notice would be told.
    Cell(20, 1, u'i', QStringLiteral("0"));
    ASSERT_TRUE(OpenPerformance());
    QPointer<QComboBox> wmm = Combo("wmm");
    ASSERT_FALSE(wmm.isNull());
    ASSERT_TRUE(wmm->isEnabled());
    MenuItem(QStringLiteral("&Advanced"), QStringLiteral("&Multi-SSID"))->trigger();
    ASSERT_TRUE(Idle());
    page = Page(QStringLiteral("Multi-SSID"));
    ASSERT_NE(page, nullptr);
    auto *priority = W<QCheckBox>("priorityA");
    ASSERT_TRUE(priority->isEnabled());
    for (const Mssid6840WmmCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.priority << " " << c.ssid);
        ChooseSlot(2);
        boxes.texts.clear();
        if (priority->isChecked() != c.priority)
            priority->click();
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
        W<QLineEdit>("ssid")->setText(QLatin1String(c.ssid));
        Pick("security", QStringLiteral("None"));
        Save();
        EXPECT_EQ(boxes.texts.isEmpty(), !c.refused) << boxes.texts.join(u'|').toStdString();
        EXPECT_EQ(wmm->isEnabled(), !c.priority);
    }
}

} // namespace
} // namespace trvtest
