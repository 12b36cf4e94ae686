// The radio kit's Performance page over a model record of its own: a
// one-radio device (an 802.11b/g radio) under another MIB root (the
// simulator's RADIO-KIT model, this folder's models/), read, written in
// order and refused as the device answers.

#include "common/controls/notify_combo_box.h"
#include "common/nv_option_list.h"
#include "plugins/shell/option_pairs.h"
#include "plugins/shell/radio/performance_page.h"
#include "plugins/shell/radio/radio_tables.h"
#include "plugins/shell/tests/radio/kit_test_support.h"
#include "plugins/shell/tests/shell_test_support.h"
#include "tests/apsim/simulator_process.h"
#include "tests/support/layout_settle.h"
#include "tests/support/test_support.h"

#include <QCheckBox>
#include <QDir>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The kit model's option lists of its Performance columns.
NvOptionList g_perfKitEnable(OptionPairs::kDisableEnable);
NvOptionList g_perfKitOnOff(OptionPairs::kOffOn);
NvOptionList g_perfKitPower(OptionPairs::kTransmitPower);
NvOptionList g_perfKitWifiMode(OptionPairs::kWifiModeG);
NvOptionList g_perfKitSetDefault(OptionPairs::kNothingSet);
NvOptionList g_perfKitRate(OptionPairs::kDataRate);

// The kit model's record: one b/g radio under its own root, no super mode,
// preamble or turbo lists; its RTS floor follows the AP mode and its
// data-rate group shows only once the device answered for it.
RadioModel PerfKitRecord()
{
    RadioModel model;
    model.mibRoot = KITTEST_ROOT;
    model.radios = 1;
    model.hasSuperMode = false;
    RadioOptionLists &l = model.lists;
    l.wifiModeG = &g_perfKitWifiMode;
    l.transmitPower = &g_perfKitPower;
    l.radioWave = &g_perfKitOnOff;
    l.wmm = &g_perfKitEnable;
    l.igmpSnooping = &g_perfKitEnable;
    l.dataRateControl = &g_perfKitEnable;
    l.dataRateSetDefault = &g_perfKitSetDefault;
    for (NvOptionList *&rate : l.dataRates)
        rate = &g_perfKitRate;
    model.performance.rtsFloorByApMode = true;
    model.performance.rateGroupAfterRead = true;
    return model;
}

const RadioTables &PerfKitTables()
{
    static const RadioTables tables(PerfKitRecord());
    return tables;
}

class RadioPerformancePageTest : public ::testing::Test
{
public:
    using P = CRadioPerformancePage;
    const PageFieldSet &F() const { return page->Fields(0); }
    static void Choose(QComboBox *combo, const QString &text)
    {
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        emit qobject_cast<CNotifyComboBox *>(combo)->SelectionChanged(index);
    }

protected:
    void SetUp() override
    {
        kittest::StartPluginSession();
        apsim::SimulatorOptions options(1, {QStringLiteral("RADIO-KIT")});
        options.firstAddress = QLatin1String(kittest::kDevice);
        options.extraArguments = {QStringLiteral("--models-dir"), QStringLiteral(RADIO_KIT_MODELS_DIR)};
        sim = std::make_unique<apsim::SimulatorProcess>(options);
        ASSERT_TRUE(sim->Start()) << sim->LastError().toStdString();
        kittest::AimSessionAt(kittest::kDevice, sim->SnmpPort());
    }
    void TearDown() override
    {
        if (page)
            awtest::PumpUntil([this] { return !page->IsBusy(); }, 5000);
        page.reset();
    }
    // The page made and read (after the device's objects were arranged).
    void Open()
    {
        page = std::make_unique<CRadioPerformancePage>(PerfKitTables());
        page->resize(520, 900);
        page->SetStatusBar(&status);
        page->show();
        ASSERT_TRUE(Reload());
    }
    bool Reload()
    {
        page->Refresh();
        return awtest::PumpUntil([this] { return !page->IsBusy(); }, 10000);
    }
    bool ApplyAndWait()
    {
        page->ApplyButton()->click();
        return awtest::PumpUntil([this] { return !page->IsBusy(); }, 10000);
    }
    QList<apsim::SetRecord> Sets() { return sim->Sets(QLatin1String(kittest::kDevice)); }
    // The request that carried the object, -1 for none.
    int RequestOf(const char *relative)
    {
        for (const apsim::SetRecord &set : Sets()) {
            if (set.oid == kittest::Oid(relative))
                return set.request;
        }
        return -1;
    }
    QString Sent(const char *relative)
    {
        for (const apsim::SetRecord &set : Sets()) {
            if (set.oid == kittest::Oid(relative))
                return set.value;
        }
        return QStringLiteral("<none>");
    }
    bool Shown(QWidget *field) const { return field->isVisibleTo(page.get()); }
    void Grab(const QString &name)
    {
        const QString folder = QStringLiteral(AW_TEST_OUTPUT_DIR);
        QDir().mkpath(folder);
        EXPECT_TRUE(awtest::SettleLayouts(page.get()));
        EXPECT_TRUE(page->grab().save(QDir(folder).filePath(name))) << name.toStdString();
    }

    std::unique_ptr<apsim::SimulatorProcess> sim;
    std::unique_ptr<CRadioPerformancePage> page;
    QStatusBar status;
    shelltest::AnsweredBoxes boxes;
};

TEST_F(RadioPerformancePageTest, TheRadioIsReadIntoItsRows)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_FALSE(page->BandSelector()->isEnabled());
    EXPECT_EQ(page->BandSelector()->currentText(), QStringLiteral("IEEE 802.11g"));
    EXPECT_EQ(F()[P::kFrequency]->text(), QStringLiteral("2.437"));
    EXPECT_EQ(F()[P::kBeacon]->text(), QStringLiteral("100"));
    EXPECT_EQ(F()[P::kTransmitPower]->currentText(), QStringLiteral("Half(-3dB)"));
    EXPECT_EQ(F()[P::kRadioWave]->currentText(), QStringLiteral("On"));
    EXPECT_EQ(F()[P::kWirelessMode]->currentText(), QStringLiteral("Mixed"));
    // The mixed mode offers the 802.11g rates, the device's selected.
    EXPECT_EQ(F()[P::kDataRate]->count(), 13);
    EXPECT_EQ(F()[P::kDataRate]->currentText(), QStringLiteral("54 Mb"));
    EXPECT_EQ(F()[P::kChannel]->count(), 11);
    EXPECT_EQ(F()[P::kChannel]->currentText(), QStringLiteral("6"));
    // What the model has shows; what it lacks does not.
    EXPECT_TRUE(Shown(F()[P::kIgmp]));
    EXPECT_TRUE(Shown(F()[P::kWirelessMode]));
    for (QWidget *absent : {static_cast<QWidget *>(F()[P::kSuperMode]), static_cast<QWidget *>(F()[P::kAntenna]),
                            static_cast<QWidget *>(F()[P::kPreamble]), static_cast<QWidget *>(F()[P::kChannelValue])})
        EXPECT_FALSE(Shown(absent)) << absent->objectName().toStdString();
    // The data-rate group answered: a b/g radio has all twelve rates.
    ASSERT_TRUE(page->RateGroupRead());
    EXPECT_TRUE(Shown(F().Section("Advance Data Rate Settings")));
    EXPECT_TRUE(Shown(page->Rate(0, QStringLiteral("5.5"))));
    EXPECT_EQ(page->Rate(0, QStringLiteral("11"))->currentText(), QStringLiteral("Basic"));
    // Control off: the data rate is the user's, the rates are fixed.
    EXPECT_FALSE(F()[P::kRateControl]->isChecked());
    EXPECT_TRUE(F()[P::kDataRate]->isEnabled());
    EXPECT_FALSE(page->Rate(0, QStringLiteral("9"))->isEnabled());
    EXPECT_FALSE(F()[P::kReset]->isEnabled());
    Grab(QStringLiteral("radio_kit_performance_page.png"));
    // Control on: the data rate is fixed at its first item; Reset and the
    // rates the mixed mode frees come free.
    F()[P::kRateControl]->click();
    EXPECT_EQ(F()[P::kDataRate]->currentIndex(), 0);
    EXPECT_FALSE(F()[P::kDataRate]->isEnabled());
    EXPECT_TRUE(F()[P::kReset]->isEnabled());
    EXPECT_TRUE(page->Rate(0, QStringLiteral("9"))->isEnabled());
    EXPECT_TRUE(page->Rate(0, QStringLiteral("12"))->isEnabled());
    EXPECT_FALSE(page->Rate(0, QStringLiteral("5.5"))->isEnabled());
    // 11b only: the OFDM rows go, the 802.11b rates follow the control.
    Choose(F()[P::kWirelessMode], QStringLiteral("11b Only"));
    EXPECT_FALSE(Shown(page->Rate(0, QStringLiteral("6"))));
    EXPECT_FALSE(Shown(F()[P::kReset]));
    EXPECT_TRUE(page->Rate(0, QStringLiteral("5.5"))->isEnabled());
    // The 802.11b rates, and the device's 54 Mb, which they lack, as an item
    // of its own.
    EXPECT_EQ(F()[P::kDataRate]->count(), 6);
    EXPECT_EQ(F()[P::kDataRate]->itemText(5), QStringLiteral("54 Mb"));
}

// The tables go out one after another in the page's order (main, data-rate
// control, rates, IGMP), each with what the user changed, and the page
// shows its success once the device has answered the last.
TEST_F(RadioPerformancePageTest, AnApplyWritesItsTablesInOrder)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    sim->ClearSets(QLatin1String(kittest::kDevice));
    F()[P::kBeacon]->setText(QStringLiteral("250"));
    Choose(F()[P::kChannel], QStringLiteral("11"));
    F()[P::kRateControl]->click();
    Choose(page->Rate(0, QStringLiteral("9")), QStringLiteral("Disable"));
    Choose(F()[P::kIgmp], QStringLiteral("Enable"));
    ASSERT_TRUE(sim->SetReplyDelay(QLatin1String(kittest::kDevice), 200));
    QSignalSpy applied(page.get(), &CSettingsPage::Applied);
    ASSERT_TRUE(page->Apply());
    EXPECT_TRUE(page->IsBusy());
    EXPECT_FALSE(page->ApplyButton()->isEnabled());
    EXPECT_NE(status.currentMessage(), QStringLiteral("Setting Success!"));
    ASSERT_TRUE(awtest::PumpUntil([&] { return !applied.isEmpty(); }, 10000));
    ASSERT_TRUE(sim->SetReplyDelay(QLatin1String(kittest::kDevice), 0));
    EXPECT_TRUE(applied.first().first().toBool());
    EXPECT_EQ(status.currentMessage(), QStringLiteral("Setting Success!"));
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();

    const int main = RequestOf("2.1.3.3.1.1.1.18.1"), control = RequestOf("3.5.1.1.2.1"),
              rates = RequestOf("3.5.2.1.6.1"), igmp = RequestOf("2.1.3.3.1.1.1.34.1");
    EXPECT_GT(main, 0);
    EXPECT_GT(control, main);
    EXPECT_GT(rates, control);
    EXPECT_GT(igmp, rates);
    EXPECT_EQ(Sent("2.1.3.3.1.1.1.18.1"), QStringLiteral("250"));
    EXPECT_EQ(Sent("2.1.3.3.1.1.1.4.1"), QStringLiteral("11"));
    EXPECT_EQ(Sent("3.5.1.1.2.1"), QStringLiteral("1"));
    EXPECT_EQ(Sent("3.5.2.1.6.1"), QStringLiteral("0"));
    EXPECT_EQ(Sent("2.1.3.3.1.1.1.34.1"), QStringLiteral("1"));
    // Under data-rate control the data rate goes as the first choice.
    EXPECT_EQ(Sent("2.1.3.3.1.1.1.12.1"), QStringLiteral("Auto"));
    // What the device only reports, and the command, are never written.
    for (const char *readOnly : {"2.1.3.3.1.1.1.11.1", "2.1.3.3.1.1.1.5.1", "2.1.3.3.1.1.1.15.0", "3.5.1.1.3.1"})
        EXPECT_EQ(RequestOf(readOnly), -1) << readOnly;
    // The rates were read back as written.
    EXPECT_EQ(page->Rate(0, QStringLiteral("9"))->currentText(), QStringLiteral("Disable"));
}

// The first table the device refuses ends the apply with the failure shown;
// the tables after it are not sent.
TEST_F(RadioPerformancePageTest, ARefusedTableEndsTheApply)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(sim->Refuse(QLatin1String(kittest::kDevice), {kittest::Oid("3.5.1.1.2")}));
    sim->ClearSets(QLatin1String(kittest::kDevice));
    F()[P::kDtim]->setText(QStringLiteral("3"));
    QSignalSpy applied(page.get(), &CSettingsPage::Applied);
    QSignalSpy texts(page.get(), &CSettingsPage::StatusText);
    ASSERT_TRUE(ApplyAndWait());
    ASSERT_EQ(applied.size(), 1);
    EXPECT_FALSE(applied.first().first().toBool());
    EXPECT_EQ(Sent("2.1.3.3.1.1.1.19.1"), QStringLiteral("3"));
    for (const apsim::SetRecord &set : Sets())
        EXPECT_TRUE(set.oid.startsWith(kittest::Oid("2.1.3.3.1.1.1."))) << set.oid.toStdString();
    EXPECT_EQ(status.currentMessage(), QStringLiteral("Setting Error!"));
    for (const QList<QVariant> &text : texts)
        EXPECT_NE(text.first().toString(), QStringLiteral("Setting Success!"));
    EXPECT_TRUE(page->ApplyButton()->isEnabled());
}

// A number out of its range is refused with its message, the field is
// emptied and focused, and nothing is sent.
TEST_F(RadioPerformancePageTest, NumbersOutOfRangeSendNothing)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    struct Case
    {
        FieldHandle<QLineEdit> field;
        const char *text;
        const char *message;
    };
    const Case cases[] = {
        {P::kBeacon, "19", "Please input a number between 20 and 1000."},
        {P::kBeacon, "1001", "Please input a number between 20 and 1000."},
        {P::kDtim, "0", "Please input a number between 1 and 255."},
        {P::kFragment, "255", "Please input a number between 256 and 2346."},
        {P::kRts, "2347", "Please input a number between 1 and 2346."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(Reload());
        sim->ClearSets(QLatin1String(kittest::kDevice));
        boxes.texts.clear();
        F()[c.field]->setText(QLatin1String(c.text));
        EXPECT_FALSE(page->Apply());
        EXPECT_EQ(boxes.texts, QStringList{QLatin1String(c.message)});
        EXPECT_EQ(page->window()->focusWidget(), F()[c.field]);
        EXPECT_TRUE(F()[c.field]->text().isEmpty());
        EXPECT_FALSE(page->IsBusy());
        EXPECT_TRUE(Sets().isEmpty());
    }
}

// A device without data-rate control or IGMP snooping: their rows stay
// hidden and nothing of them is written; the rest applies.
TEST_F(RadioPerformancePageTest, ObjectsTheDeviceLacksAreHiddenAndNotWritten)
{
    ASSERT_TRUE(sim->Omit(QLatin1String(kittest::kDevice), {kittest::Oid("3.5.1.1.2"), kittest::Oid("2.1.3.3.1.1.1.34")}));
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_FALSE(page->RateGroupRead());
    EXPECT_FALSE(page->IgmpRead());
    EXPECT_FALSE(Shown(F().Section("Advance Data Rate Settings")));
    EXPECT_FALSE(Shown(F()[P::kIgmp]));
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
    sim->ClearSets(QLatin1String(kittest::kDevice));
    F()[P::kBeacon]->setText(QStringLiteral("300"));
    ASSERT_TRUE(ApplyAndWait());
    EXPECT_EQ(status.currentMessage(), QStringLiteral("Setting Success!"));
    EXPECT_EQ(Sent("2.1.3.3.1.1.1.18.1"), QStringLiteral("300"));
    for (const apsim::SetRecord &set : Sets()) {
        EXPECT_FALSE(set.oid.startsWith(kittest::Oid("3.5."))) << set.oid.toStdString();
        EXPECT_NE(set.oid, kittest::Oid("2.1.3.3.1.1.1.34.1"));
    }
}

// Reset has the device restore the radio's default rates and shows them.
TEST_F(RadioPerformancePageTest, ResetRestoresTheDefaultRates)
{
    ASSERT_TRUE(sim->SetValue(QLatin1String(kittest::kDevice), kittest::Oid("3.5.2.1.13.1"), u'i', QStringLiteral("0")));
    ASSERT_TRUE(sim->SetValue(QLatin1String(kittest::kDevice), kittest::Oid("3.5.1.1.2.1"), u'i', QStringLiteral("1")));
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(page->Rate(0, QStringLiteral("54"))->currentText(), QStringLiteral("Disable"));
    ASSERT_TRUE(F()[P::kReset]->isEnabled());
    sim->ClearSets(QLatin1String(kittest::kDevice));
    F()[P::kReset]->click();
    ASSERT_TRUE(awtest::PumpUntil([this] { return !page->IsBusy(); }, 10000));
    const QList<apsim::SetRecord> sets = Sets();
    ASSERT_EQ(sets.size(), 1);
    EXPECT_EQ(sets.first().oid, kittest::Oid("3.5.1.1.3.1"));
    EXPECT_EQ(sets.first().value, QStringLiteral("1"));
    EXPECT_EQ(page->Rate(0, QStringLiteral("54"))->currentText(), QStringLiteral("Enable"));
}

// The RTS floor follows the AP mode the model's Wireless page shows.
class PerfKitWdsPage : public CRadioPerformancePage
{
public:
    using CRadioPerformancePage::CRadioPerformancePage;
    int mode = 0;
    void Rules() { UpdateRules(); }

protected:
    int ApModeIndex(int) const override { return mode; }
};

TEST_F(RadioPerformancePageTest, TheRtsFloorFollowsTheApMode)
{
    auto *wds = new PerfKitWdsPage(PerfKitTables());
    page.reset(wds);
    page->SetStatusBar(&status);
    ASSERT_TRUE(Reload());
    QLineEdit *rts = F()[P::kRts];
    const auto leave = [rts](const char *text) {
        rts->setText(QLatin1String(text));
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(rts, &out);
        return rts->text();
    };
    auto *label = qobject_cast<QLabel *>(F().Label("rts"));
    EXPECT_EQ(label->text(), QStringLiteral("RTS Length (256 - 2346)"));
    EXPECT_EQ(leave("100"), QStringLiteral("256"));
    wds->mode = 2;
    wds->Rules();
    EXPECT_EQ(label->text(), QStringLiteral("RTS Length (1 - 2346)"));
    EXPECT_EQ(leave("100"), QStringLiteral("100"));
    EXPECT_EQ(leave("0"), QStringLiteral("1"));
    // Under WDS the channel comes from the WDS list.
    EXPECT_EQ(F()[P::kChannel]->count(), 3);
}

} // namespace
