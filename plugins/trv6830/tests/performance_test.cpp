// The TRV-6830 Performance page through the plug-in's window, against a
// simulated device in the test's own device network: both radios read,
// the super-mode choices by turbo kind, the rate and channel rules, the
// checks that refuse an apply, applies read back from the simulator's set
// record, the reset of one radio's rates and a device that stops answering.

#include "plugins/trv6830/tests/page_fixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>

namespace trvtest {
namespace {

class Trv6830Performance : public Trv6830Pages
{
protected:
    // Opens the window and shows the Performance page read from the device.
    bool OpenPerformance()
    {
        if (!Open() || !ClickBar(QStringLiteral("Performance")))
            return false;
        page = Page(QStringLiteral("Performance"));
        return page && WaitFor([this] { return !AnyBusy(); }) && page->isVisible();
    }
    bool Reload()
    {
        page->Refresh();
        return WaitFor([this] { return !AnyBusy(); });
    }
    QWidget *Sub(int radio) const
    {
        return page->findChild<QWidget *>(radio == 0 ? QStringLiteral("perf11a") : QStringLiteral("perf11g"));
    }
    template <class T> T *F(int radio, const char *name) const
    {
        return Sub(radio)->findChild<T *>(QLatin1String(name));
    }
    QComboBox *Combo(int radio, const char *name) const { return F<QComboBox>(radio, name); }
    QComboBox *Rate(int radio, const char *mb) const
    {
        return Sub(radio)->findChild<QComboBox *>(QStringLiteral("rate") + QLatin1String(mb));
    }
    QString Shown(int radio, const char *name) const { return Combo(radio, name)->currentText(); }
    QStringList Items(QComboBox *combo) const
    {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }
    // A choice as the user makes it: the selection, then the notification.
    void Choose(QComboBox *combo, const QString &text)
    {
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString() << " in " << Items(combo).join(u'|').toStdString();
        combo->setCurrentIndex(index);
        emit qobject_cast<CNotifyComboBox *>(combo)->SelectionChanged(index);
    }
    void ChooseBand(int band) { Choose(page->findChild<QComboBox *>(QStringLiteral("band")), band ? QStringLiteral("IEEE 802.11g") : QStringLiteral("IEEE 802.11a")); }
    void Fill(int radio, const char *name, const QString &text) { F<QLineEdit>(radio, name)->setText(text); }
    // RTS lengths every AP mode accepts, whatever the device holds.
    void FillValidRts()
    {
        Fill(0, "rts", QStringLiteral("2346"));
        Fill(1, "rts", QStringLiteral("2346"));
    }
    bool ApplyAndWait()
    {
        auto *apply = page->findChild<QPushButton *>(QStringLiteral("apply"));
        apply->click();
        return WaitFor([this] { return !AnyBusy(); });
    }
    static QString Oid(const QString &relative) { return MibRoot() + u'.' + relative; }
    bool Device(const QString &relative, QChar type, const QString &value)
    {
        return sim->SetValue(Trv6830Pages::Device(), Oid(relative), type, value);
    }
    // What the device accepted: OID relative to the MIB root -> value.
    QHash<QString, QString> Sent()
    {
        QHash<QString, QString> sent;
        for (const apsim::SetRecord &set : sim->Sets(Trv6830Pages::Device()))
            sent.insert(set.oid.mid(MibRoot().size() + 1), set.value);
        return sent;
    }
    QComboBox *ApMode(int radio) const
    {
        auto *wireless = Page(QStringLiteral("Wireless"));
        return wireless->findChild<QWidget *>(radio ? QStringLiteral("band11g") : QStringLiteral("band11a"))
            ->findChild<QComboBox *>(QStringLiteral("apMode"));
    }
    bool RowShown(int radio, QWidget *field) const { return field->isVisibleTo(Sub(radio)); }

    QPointer<CSettingsPage> page;
};

TEST_F(Trv6830Performance, BothRadiosAreReadIntoTheirSubPages)
{
    ASSERT_TRUE(OpenPerformance());
    EXPECT_EQ(F<QLabel>(0, "frequency")->text(), QStringLiteral("5.18"));
    EXPECT_EQ(F<QLabel>(1, "frequency")->text(), QStringLiteral("2.437"));
    for (int radio = 0; radio < 2; ++radio) {
        SCOPED_TRACE(radio);
        EXPECT_EQ(F<QLineEdit>(radio, "beacon")->text(), QStringLiteral("100"));
        EXPECT_EQ(F<QLineEdit>(radio, "fragment")->text(), QStringLiteral("2346"));
        EXPECT_EQ(Shown(radio, "radio"), QStringLiteral("ON"));
        EXPECT_EQ(Shown(radio, "antenna"), QStringLiteral("Enable"));
        EXPECT_TRUE(RowShown(radio, Combo(radio, "igmp")));
    }
    EXPECT_EQ(Shown(0, "txPower"), QStringLiteral("Full"));
    EXPECT_EQ(Shown(1, "txPower"), QStringLiteral("Half(-3dB)"));
    EXPECT_EQ(Shown(0, "wmm"), QStringLiteral("Enable"));
    EXPECT_EQ(Shown(1, "wmm"), QStringLiteral("Disable"));
    // Radio 1: turbo kind 1, static turbo; its channels are the static list,
    // and the device's 36, which is not one of them, stays chosen as an item
    // of its own; its rate is fixed at the first choice while super mode is
    // on, and its rate control cannot be used.
    EXPECT_EQ(Items(Combo(0, "superMode")).size(), 4);
    EXPECT_EQ(Shown(0, "superMode"), QStringLiteral("Enable with Static Turbo"));
    EXPECT_EQ(Items(Combo(0, "channel")), QString("42 50 58 152 160 36").split(u' '));
    EXPECT_EQ(Shown(0, "channel"), QStringLiteral("36"));
    EXPECT_EQ(Shown(0, "dataRate"), QStringLiteral("Auto"));
    EXPECT_FALSE(Combo(0, "dataRate")->isEnabled());
    EXPECT_FALSE(F<QCheckBox>(0, "rateControl")->isEnabled());
    EXPECT_FALSE(RowShown(0, Combo(0, "preamble")));
    EXPECT_FALSE(RowShown(0, Combo(0, "wirelessMode")));
    for (const char *mb : {"6", "12", "24"})
        EXPECT_EQ(Rate(0, mb)->currentText(), QStringLiteral("Basic")) << mb;
    EXPECT_EQ(Rate(0, "9")->currentText(), QStringLiteral("Enable"));
    EXPECT_EQ(Items(Rate(0, "9")), (QStringList{QStringLiteral("Disable"), QStringLiteral("Enable")}));
    // Radio 2: kind 2, super mode off, mixed mode, rate control on.
    EXPECT_EQ(Items(Combo(1, "superMode")),
              (QStringList{QStringLiteral("Disable"), QStringLiteral("Enable without Turbo"),
                           QStringLiteral("Enable with Dynamic Turbo")}));
    EXPECT_EQ(Shown(1, "superMode"), QStringLiteral("Disable"));
    EXPECT_EQ(Shown(1, "channel"), QStringLiteral("6"));
    EXPECT_EQ(Combo(1, "channel")->count(), 11);
    EXPECT_EQ(Shown(1, "wirelessMode"), QStringLiteral("Mixed"));
    EXPECT_EQ(Shown(1, "preamble"), QStringLiteral("Short and Long"));
    EXPECT_TRUE(F<QCheckBox>(1, "rateControl")->isChecked());
    EXPECT_FALSE(Combo(1, "dataRate")->isEnabled());
    EXPECT_EQ(Items(Combo(1, "dataRate")).last(), QStringLiteral("54 Mb"));
    for (const char *mb : {"1", "2", "5.5", "11"}) {
        EXPECT_EQ(Rate(1, mb)->currentText(), QStringLiteral("Basic")) << mb;
        EXPECT_FALSE(Rate(1, mb)->isEnabled()) << mb;
    }
    EXPECT_TRUE(Rate(1, "6")->isEnabled());
    EXPECT_EQ(Rate(1, "6")->currentText(), QStringLiteral("Enable"));
    Grab(QStringLiteral("trv6830_performance_11a.png"));
    ChooseBand(1);
    EXPECT_TRUE(Sub(1)->isVisible());
    EXPECT_FALSE(Sub(0)->isVisible());
    Grab(QStringLiteral("trv6830_performance_11g.png"));
}

// Each turbo kind of radio 1 against the device's super mode.
TEST_F(Trv6830Performance, SuperModeChoicesFollowTheTurboKind)
{
    ASSERT_TRUE(OpenPerformance());
    const struct
    {
        const char *kind;
        const char *device;    // dot11SuperMode: 1 without turbo ... 4 disable
        QStringList choices;
        const char *shown;
    } cases[] = {
        {"0", "1", {"Disable", "Enable"}, "Enable"},
        {"0", "4", {"Disable", "Enable"}, "Disable"},
        {"1", "3", {"Disable", "Enable without Turbo", "Enable with Static Turbo", "Enable with Dynamic Turbo"},
         "Enable with Dynamic Turbo"},
        // Static turbo is not among kind 2's choices: the first "Enable" shows.
        {"2", "2", {"Disable", "Enable without Turbo", "Enable with Dynamic Turbo"}, "Enable without Turbo"},
        {"3", "1", {}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + "/" + c.device);
        ASSERT_TRUE(Device(QStringLiteral("6.1.1.1.2.1"), u'i', QLatin1String(c.kind)));
        ASSERT_TRUE(Device(QStringLiteral("2.1.3.3.1.1.1.23.1"), u'i', QLatin1String(c.device)));
        ASSERT_TRUE(Reload());
        EXPECT_EQ(Items(Combo(0, "superMode")), c.choices);
        EXPECT_EQ(Shown(0, "superMode"), QLatin1String(c.shown)) << Shown(0, "superModeValue").toStdString();
    }
    // "Enable" of kind 0 stands for super mode without turbo.
    ASSERT_TRUE(Device(QStringLiteral("6.1.1.1.2.1"), u'i', QStringLiteral("0")));
    ASSERT_TRUE(Device(QStringLiteral("2.1.3.3.1.1.1.23.1"), u'i', QStringLiteral("4")));
    ASSERT_TRUE(Reload());
    Choose(Combo(0, "superMode"), QStringLiteral("Enable"));
    FillValidRts();
    sim->ClearSets(Trv6830Pages::Device());
    ASSERT_TRUE(ApplyAndWait());
    EXPECT_EQ(Sent().value(QStringLiteral("2.1.3.3.1.1.1.23.1")), QStringLiteral("1"));
    EXPECT_EQ(Status(), QStringLiteral("Setting Success!"));
}

// Rolling the wheel over the page scrolls it past the Super Mode selector
// without turning it (kind 1: static turbo has a neighbour below it); the
// selector turns by the wheel once it has the focus; an apply after the
// scrolling writes what was read.
TEST_F(Trv6830Performance, TheWheelScrollsThePagePastItsSelectors)
{
    ASSERT_TRUE(Device(QStringLiteral("6.1.1.1.2.1"), u'i', QStringLiteral("1")));
    ASSERT_TRUE(Device(QStringLiteral("2.1.3.3.1.1.1.23.1"), u'i', QStringLiteral("2")));
    ASSERT_TRUE(OpenPerformance());
    QComboBox *superMode = Combo(0, "superMode");
    ASSERT_EQ(superMode->currentText(), QStringLiteral("Enable with Static Turbo"));
    EXPECT_EQ(superMode->focusPolicy(), Qt::StrongFocus);
    auto *scroller = frame->findChild<QScrollArea *>(QStringLiteral("pageScroller"));
    ASSERT_NE(scroller, nullptr);
    // A window too small for the page: the page host scrolls.
    frame->resize(frame->minimumSize());
    QCoreApplication::processEvents();
    ASSERT_GT(scroller->verticalScrollBar()->maximum(), 0);
    const int scrolled = scroller->verticalScrollBar()->value();
    const QPointF at = QPointF(superMode->rect().center());
    for (int notch = 0; notch < 3; ++notch) {
        QWheelEvent wheel(at, superMode->mapToGlobal(at), QPoint(), QPoint(0, -QWheelEvent::DefaultDeltasPerStep),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(superMode, &wheel);
    }
    EXPECT_EQ(superMode->currentText(), QStringLiteral("Enable with Static Turbo"));
    EXPECT_GT(scroller->verticalScrollBar()->value(), scrolled);
    frame->grab().save(QStringLiteral(AW_TEST_OUTPUT_DIR "/trv6830_performance_scrolled.png"));

    FillValidRts();
    sim->ClearSets(Trv6830Pages::Device());
    ASSERT_TRUE(ApplyAndWait());
    EXPECT_EQ(Sent().value(QStringLiteral("2.1.3.3.1.1.1.23.1")), QStringLiteral("2"));
}

// Super mode on a radio whose Multi-SSID is on warns that Multi-SSID goes;
// super mode off, or Multi-SSID off, warns of nothing.
TEST_F(Trv6830Performance, SuperModeWarnsOfMultiSsidOnThatRadio)
{
    ASSERT_TRUE(Device(QStringLiteral("3.3.1.1.2.1"), u'i', QStringLiteral("1")));
    ASSERT_TRUE(OpenPerformance());
    const struct
    {
        int radio;
        const char *choice;
        const char *warning;
    } cases[] = {
        {0, "Enable with Dynamic Turbo", "If you Enable Super Mode,IEEE802.11a MSSID will be disabled!"},
        {0, "Disable", nullptr},
        {1, "Enable without Turbo", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.radio) + " " + c.choice);
        boxes.texts.clear();
        Choose(Combo(c.radio, "superMode"), QLatin1String(c.choice));
        EXPECT_EQ(boxes.texts, c.warning ? QStringList{QLatin1String(c.warning)} : QStringList{});
    }
    ASSERT_TRUE(Device(QStringLiteral("3.3.1.1.2.2"), u'i', QStringLiteral("1")));
    ASSERT_TRUE(Reload());
    boxes.texts.clear();
    Choose(Combo(1, "superMode"), QStringLiteral("Enable with Dynamic Turbo"));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("If you Enable Super Mode,IEEE802.11g MSSID will be disabled!")});
}

// Radio 2's 802.11b/g mode decides its rate list, its super mode, its
// preamble, which rate rows show and which rates are basic.
TEST_F(Trv6830Performance, WirelessModesOfRadioTwo)
{
    ASSERT_TRUE(OpenPerformance());
    ChooseBand(1);
    const struct
    {
        const char *mode;
        const char *lastRate;
        bool superModeFree;
        bool preambleFree;
        bool ofdmShown;
        const char *basic;       // the rates that show "Basic"
        const char *enabled;     // rates the user may change (rate control on)
    } cases[] = {
        // The 802.11b list lacks the device's 54 Mb: it stays chosen, last.
        {"11b Only", "54 Mb", false, false, false, "1 2", "5.5 11"},
        {"11g Only", "54 Mb", true, true, true, "1 2 5.5 6 11 12 24", "9 18 36 48 54"},
        {"Mixed", "54 Mb", true, true, true, "1 2 5.5 11", "6 9 12 18 24 36 48 54"},
    };
    const QStringList all = QString("1 2 5.5 6 9 11 12 18 24 36 48 54").split(u' ');
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        Choose(Combo(1, "wirelessMode"), QLatin1String(c.mode));
        EXPECT_EQ(Items(Combo(1, "dataRate")).last(), QLatin1String(c.lastRate));
        EXPECT_EQ(Combo(1, "superMode")->isEnabled(), c.superModeFree);
        EXPECT_EQ(Shown(1, "superMode"), QStringLiteral("Disable"));
        EXPECT_EQ(Combo(1, "preamble")->isEnabled(), c.preambleFree);
        if (!c.preambleFree) {
            EXPECT_EQ(Shown(1, "preamble"), QStringLiteral("Long only"));
        }
        EXPECT_EQ(Rate(1, "6")->isVisibleTo(Sub(1)), c.ofdmShown);
        EXPECT_TRUE(Rate(1, "11")->isVisibleTo(Sub(1)));
        const QStringList basic = QString::fromLatin1(c.basic).split(u' ');
        const QStringList enabled = QString::fromLatin1(c.enabled).split(u' ');
        for (const QString &mb : all) {
            QComboBox *rate = Rate(1, mb.toLatin1().constData());
            EXPECT_EQ(rate->currentText() == QLatin1String("Basic"), basic.contains(mb)) << mb.toStdString();
            EXPECT_EQ(rate->findText(QStringLiteral("Basic")) >= 0, basic.contains(mb)) << mb.toStdString();
            if (rate->isVisibleTo(Sub(1))) {
                EXPECT_EQ(rate->isEnabled(), enabled.contains(mb)) << mb.toStdString();
            }
        }
    }
}

// Radio 1's channel choices by the Wireless page's AP mode and the super mode.
TEST_F(Trv6830Performance, ChannelListsByApModeAndSuperMode)
{
    ASSERT_TRUE(OpenPerformance());
    const struct
    {
        int apMode;    // 0 Access Point, 1 WDS with AP, 2 WDS
        const char *superMode;
        const char *channels;
    } cases[] = {
        {0, "Enable with Static Turbo", "42 50 58 152 160"},
        {0, "Enable with Dynamic Turbo", "42 50 58"},
        {0, "Enable without Turbo", "36 40 44 48 52 56 60 64"},
        {0, "Disable", "36 40 44 48 52 56 60 64"},
        {1, "Enable with Static Turbo", "50 152"},
        {2, "Enable with Dynamic Turbo", "50"},
        {2, "Disable", "36 40 44 48"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.apMode) + " " + c.superMode);
        ApMode(0)->setCurrentIndex(c.apMode);
        Choose(Combo(0, "superMode"), QLatin1String(c.superMode));
        // The device's channel 36 stays chosen: a list without it shows it
        // as an item of its own after the list's.
        QStringList expected = QString::fromLatin1(c.channels).split(u' ');
        if (!expected.contains(QStringLiteral("36")))
            expected << QStringLiteral("36");
        EXPECT_EQ(Items(Combo(0, "channel")), expected);
        EXPECT_EQ(Shown(0, "channel"), QStringLiteral("36"));
    }
}

TEST_F(Trv6830Performance, AutomaticChannelScanFixesThatRadiosChannel)
{
    ASSERT_TRUE(Device(QStringLiteral("2.1.3.3.1.1.1.25.2"), u'i', QStringLiteral("1")));
    ASSERT_TRUE(OpenPerformance());
    EXPECT_TRUE(Combo(0, "channel")->isEnabled());
    EXPECT_FALSE(Combo(1, "channel")->isEnabled());
}

// Data rate control: the check box by AP mode and super mode, the rates it
// unlocks, the data rate it fixes.
TEST_F(Trv6830Performance, DataRateControlUnlocksTheRates)
{
    ASSERT_TRUE(OpenPerformance());
    auto *control = F<QCheckBox>(0, "rateControl");
    Choose(Combo(0, "superMode"), QStringLiteral("Disable"));
    ASSERT_TRUE(control->isEnabled());
    EXPECT_TRUE(Combo(0, "dataRate")->isEnabled());
    control->click();
    EXPECT_FALSE(Combo(0, "dataRate")->isEnabled());
    EXPECT_EQ(Shown(0, "dataRate"), QStringLiteral("Auto"));
    for (const char *mb : {"9", "18", "36", "48", "54"})
        EXPECT_TRUE(Rate(0, mb)->isEnabled()) << mb;
    for (const char *mb : {"6", "12", "24"})
        EXPECT_FALSE(Rate(0, mb)->isEnabled()) << mb;
    EXPECT_TRUE(F<QPushButton>(0, "reset")->isEnabled());
    // In WDS the rate control is unchecked and off.
    ApMode(0)->setCurrentIndex(2);
    Choose(Combo(0, "superMode"), QStringLiteral("Disable"));
    EXPECT_FALSE(control->isEnabled());
    EXPECT_FALSE(control->isChecked());
    EXPECT_FALSE(Rate(0, "9")->isEnabled());
    // Radio 2: unchecking locks every OFDM rate and Reset, and frees the data rate.
    auto *second = F<QCheckBox>(1, "rateControl");
    ASSERT_TRUE(second->isChecked());
    second->click();
    for (const char *mb : {"6", "9", "12", "18", "24", "36", "48", "54"})
        EXPECT_FALSE(Rate(1, mb)->isEnabled()) << mb;
    EXPECT_FALSE(F<QPushButton>(1, "reset")->isEnabled());
    EXPECT_TRUE(Combo(1, "dataRate")->isEnabled());
}

// Reset of radio 2 has the device restore its default rates and reads back
// radio 2's rates alone.
TEST_F(Trv6830Performance, ResetOfRadioTwoReadsBackOnlyItsRates)
{
    ASSERT_TRUE(Device(QStringLiteral("3.5.2.1.6.2"), u'i', QStringLiteral("0")));
    ASSERT_TRUE(Device(QStringLiteral("3.5.2.1.6.1"), u'i', QStringLiteral("0")));
    ASSERT_TRUE(OpenPerformance());
    ASSERT_EQ(Rate(1, "9")->currentText(), QStringLiteral("Disable"));
    ASSERT_EQ(Rate(0, "9")->currentText(), QStringLiteral("Disable"));
    // An unsaved change of radio 1 survives the reset of radio 2.
    Rate(0, "9")->setCurrentIndex(1);
    sim->ClearSets(Trv6830Pages::Device());
    ChooseBand(1);
    F<QPushButton>(1, "reset")->click();
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    const QHash<QString, QString> sent = Sent();
    EXPECT_EQ(sent, (QHash<QString, QString>{{QStringLiteral("3.5.1.1.3.2"), QStringLiteral("1")}}));
    EXPECT_EQ(Rate(1, "9")->currentText(), QStringLiteral("Enable"));
    EXPECT_EQ(Rate(0, "9")->currentText(), QStringLiteral("Enable"));
}

// Inputs the apply refuses: the radio's page comes up, the message shows,
// the field is emptied, nothing is sent.
TEST_F(Trv6830Performance, RejectedInputsSendNothing)
{
    ASSERT_TRUE(OpenPerformance());
    const struct
    {
        int radio;
        const char *field;
        const char *text;
        const char *message;
    } cases[] = {
        {1, "beacon", "19", "Please input a number between 20 and 1000."},
        {1, "dtim", "", "Please input a number between 1 and 255."},
        {0, "beacon", "1001", "Please input a number between 20 and 1000."},
        {0, "dtim", "256", "Please input a number between 1 and 255."},
        {0, "fragment", "255", "Please input a number between 256 and 2346."},
        {1, "fragment", "2347", "Please input a number between 256 and 2346."},
        {0, "rts", "0", "Please input a number between 1 and 2346."},
        {1, "rts", "2347", "Please input a number between 1 and 2346."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.radio) + " " + c.field + "=" + c.text);
        ASSERT_TRUE(Reload());
        FillValidRts();
        ChooseBand(1 - c.radio);
        Fill(c.radio, c.field, QLatin1String(c.text));
        sim->ClearSets(Trv6830Pages::Device());
        boxes.texts.clear();
        ASSERT_TRUE(ApplyAndWait());
        EXPECT_EQ(boxes.texts, QStringList{QLatin1String(c.message)});
        EXPECT_TRUE(Sub(c.radio)->isVisible());
        EXPECT_TRUE(F<QLineEdit>(c.radio, c.field)->text().isEmpty());
        EXPECT_TRUE(sim->Sets(Trv6830Pages::Device()).isEmpty());
    }
}

// Beacon, rates, super mode and IGMP of both radios, written once every
// write has been acknowledged.
TEST_F(Trv6830Performance, ApplyWritesBothRadios)
{
    ASSERT_TRUE(OpenPerformance());
    FillValidRts();
    Fill(0, "beacon", QStringLiteral("250"));
    Fill(1, "beacon", QStringLiteral("300"));
    Choose(Combo(0, "superMode"), QStringLiteral("Enable with Dynamic Turbo"));
    Choose(Combo(1, "superMode"), QStringLiteral("Enable without Turbo"));
    Rate(1, "9")->setCurrentIndex(0);
    ChooseBand(1);
    Combo(1, "igmp")->setCurrentIndex(1);
    sim->ClearSets(Trv6830Pages::Device());
    ASSERT_TRUE(ApplyAndWait());
    const QHash<QString, QString> sent = Sent();
    EXPECT_EQ(sent.value(QStringLiteral("2.1.3.3.1.1.1.18.1")), QStringLiteral("250"));
    EXPECT_EQ(sent.value(QStringLiteral("2.1.3.3.1.1.1.18.2")), QStringLiteral("300"));
    EXPECT_EQ(sent.value(QStringLiteral("2.1.3.3.1.1.1.23.1")), QStringLiteral("3"));
    EXPECT_EQ(sent.value(QStringLiteral("2.1.3.3.1.1.1.23.2")), QStringLiteral("1"));
    EXPECT_EQ(sent.value(QStringLiteral("3.5.2.1.6.2")), QStringLiteral("0"));
    // IGMP is one setting: the shown radio's value for both.
    EXPECT_EQ(sent.value(QStringLiteral("2.1.3.3.1.1.1.34.1")), QStringLiteral("1"));
    EXPECT_EQ(sent.value(QStringLiteral("2.1.3.3.1.1.1.34.2")), QStringLiteral("1"));
    // Lists are read, never written.
    EXPECT_FALSE(sent.contains(QStringLiteral("2.1.3.3.1.1.1.5.1")));
    EXPECT_FALSE(sent.contains(QStringLiteral("2.1.3.3.1.1.1.13.0")));
    EXPECT_EQ(Status(), QStringLiteral("Setting Success!"));
    EXPECT_TRUE(page->findChild<QPushButton *>(QStringLiteral("apply"))->isEnabled());
}

TEST_F(Trv6830Performance, RadiosTurnedOffAreWarnedOfAndWritten)
{
    ASSERT_TRUE(OpenPerformance());
    const struct
    {
        bool firstOff;
        bool secondOff;
        const char *warning;
    } cases[] = {
        {true, true, "11a and 11g Radio has been turned off,the Rogue AP AP Detection will be invalid!"},
        {true, false, "11a Radio has been turned off,the Rogue AP AP Detection will be invalid!"},
        {false, true, "11g Radio has been turned off,the Rogue AP AP Detection will be invalid!"},
        {false, false, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.firstOff) + std::to_string(c.secondOff));
        FillValidRts();
        Combo(0, "radio")->setCurrentIndex(c.firstOff ? 0 : 1);
        Combo(1, "radio")->setCurrentIndex(c.secondOff ? 0 : 1);
        sim->ClearSets(Trv6830Pages::Device());
        boxes.texts.clear();
        ASSERT_TRUE(ApplyAndWait());
        EXPECT_EQ(boxes.texts, c.warning ? QStringList{QLatin1String(c.warning)} : QStringList{});
        const QHash<QString, QString> sent = Sent();
        EXPECT_EQ(sent.value(QStringLiteral("2.1.3.3.1.1.1.24.1")), c.firstOff ? QStringLiteral("0") : QStringLiteral("1"));
        EXPECT_EQ(sent.value(QStringLiteral("2.1.3.3.1.1.1.24.2")), c.secondOff ? QStringLiteral("0") : QStringLiteral("1"));
        EXPECT_EQ(Status(), QStringLiteral("Setting Success!"));
    }
}

// The radio states the Rogue AP page asks for arrive with every read, both
// radios on included.
TEST_F(Trv6830Performance, RadioStatesAreReportedAfterEveryRead)
{
    ASSERT_TRUE(OpenPerformance());
    QSignalSpy states(page.data(), SIGNAL(RadioStatesRead(int,int)));
    const struct
    {
        const char *first;
        const char *second;
        QList<QVariant> reported;
    } cases[] = {
        {"1", "1", {1, 1}},
        {"1", "0", {1, 0}},
        {"0", "0", {0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.first) + c.second);
        ASSERT_TRUE(Device(QStringLiteral("2.1.3.3.1.1.1.24.1"), u'i', QLatin1String(c.first)));
        ASSERT_TRUE(Device(QStringLiteral("2.1.3.3.1.1.1.24.2"), u'i', QLatin1String(c.second)));
        states.clear();
        bool started = false;
        ASSERT_TRUE(QMetaObject::invokeMethod(page.data(), "LoadRadioWave", Q_RETURN_ARG(bool, started)));
        ASSERT_TRUE(started);
        ASSERT_TRUE(WaitFor([&] { return states.size() == 1 && !AnyBusy(); }));
        EXPECT_EQ(states.at(0), c.reported);
    }
}

TEST_F(Trv6830Performance, ADeviceWithoutIgmpHidesItAndWritesNone)
{
    ASSERT_TRUE(sim->Omit(Trv6830Pages::Device(), {Oid(QStringLiteral("2.1.3.3.1.1.1.34"))}));
    ASSERT_TRUE(OpenPerformance());
    EXPECT_FALSE(RowShown(0, Combo(0, "igmp")));
    EXPECT_FALSE(RowShown(1, Combo(1, "igmp")));
    FillValidRts();
    sim->ClearSets(Trv6830Pages::Device());
    ASSERT_TRUE(ApplyAndWait());
    const QHash<QString, QString> sent = Sent();
    EXPECT_FALSE(sent.contains(QStringLiteral("2.1.3.3.1.1.1.34.1")));
    EXPECT_TRUE(sent.contains(QStringLiteral("2.1.3.3.1.1.1.18.1")));
    EXPECT_EQ(Status(), QStringLiteral("Setting Success!"));
}

TEST_F(Trv6830Performance, ADeviceThatStopsAnsweringDuringTheApply)
{
    SetSnmp(Trv6830Pages::Device(), 30);
    ASSERT_TRUE(OpenPerformance());
    FillValidRts();
    // The connection test is answered, the first write is not.
    ASSERT_TRUE(sim->SilenceAfter(Trv6830Pages::Device(), 1));
    ASSERT_TRUE(ApplyAndWait());
    EXPECT_TRUE(Status().startsWith(QStringLiteral("Setting Error! "))) << Status().toStdString();
    EXPECT_GT(Status().size(), QStringLiteral("Setting Error! ").size());
    EXPECT_TRUE(page->findChild<QPushButton *>(QStringLiteral("apply"))->isEnabled());
    EXPECT_FALSE(page->IsBusy());
}

// Every read of a refresh fails once the device has answered the connection
// test: one message says so, not one per read.
TEST_F(Trv6830Performance, ADeviceThatStopsAnsweringDuringARefreshGivesOneMessage)
{
    SetSnmp(Trv6830Pages::Device(), 30);
    ASSERT_TRUE(OpenPerformance());
    boxes.texts.clear();
    ASSERT_TRUE(sim->SilenceAfter(Trv6830Pages::Device(), 1));
    ASSERT_TRUE(Reload());
    awtest::DrainEvents();   // the refresh's box comes after its SNMP events
    EXPECT_EQ(boxes.texts.size(), 1) << boxes.texts.join(u'|').toStdString();
    EXPECT_FALSE(page->IsBusy());
    // The next refresh of the silent device says it again, once.
    boxes.texts.clear();
    ASSERT_TRUE(sim->SilenceAfter(Trv6830Pages::Device(), 1));
    ASSERT_TRUE(Reload());
    awtest::DrainEvents();
    EXPECT_LE(boxes.texts.size(), 1) << boxes.texts.join(u'|').toStdString();
}

} // namespace
} // namespace trvtest
