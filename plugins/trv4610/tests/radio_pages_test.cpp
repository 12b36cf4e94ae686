// The TRV-4610's radio pages (Performance with its data rates, Rogue AP) made
// on their own and joined as the window joins them, over a simulated
// dual-band device in a device network (tests/apsim/in-device-network):
// what a refresh shows, what an apply, a Reset or a list change sends (the
// simulator's set record), the checks, and the Rogue AP page against snmpd.

#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_list_ctrl.h"
#include "common/controls/ordered_run.h"
#include "plugins/shell/plugin_settings.h"
#include "plugins/shell/plugin_module.h"
#include "plugins/shell/tests/shell_test_support.h"
#include "plugins/trv4610/pages/info_page.h"
#include "plugins/trv4610/pages/performance_page.h"
#include "plugins/trv4610/pages/rogue_ap_page.h"
#include "plugins/trv4610/pages/wireless_page.h"
#include "plugins/trv4610/tests/page_test_support.h"
#include "tests/apsim/simulator_process.h"
#include "tests/support/test_support.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <optional>

namespace {

// Drives the radio pages through their widgets and checks the outcome on two sides: what the
// widgets, message boxes and status line show, and what the simulator recorded as set. A typical
// test refreshes a page, clears the set record, changes fields or presses a button, waits until
// the pages are idle and then compares. RadioTest holds the shared state, and the parameterised
// suites derive from it, so a case gets its own device and window. The record has to be cleared
// just before the action under test, because request numbers and whole set lists are compared from
// that point. The last fixture runs the Rogue AP page alone against an snmpd agent.
constexpr char kDevice[] = "10.77.1.1";

QString Trv(const QString &rest)
{
    return QStringLiteral("1.3.6.1.4.1.38517.10.37.25.") + rest;
}

// Both fixtures call this as the first step of SetUp, before a device is started or a page is
// built.
void PrepareModule()
{
    trvtest::PreparePageModule();
}

// A message box as the page asked for it.
struct Box
{
    QString text;
    // Kept because the first radio's DTIM refusal is told from the others by its caption, not only
    // by its text.
    QString title;
};

// The Wireless, Performance and Rogue AP pages on tabs of one window,
// joined as the plug-in's window joins them.
class RadioTest : public ::testing::Test
{
protected:
    // Works in a fixed order: module, device, box responder, pages, links between pages. If the
    // device does not start, the ASSERT makes gtest skip the test body, so tests may use the page
    // pointers without checking them.
    void SetUp() override
    {
        PrepareModule();
        QString error;
        sim = trvtest::StartModuleDevice(kDevice, &error);
        ASSERT_TRUE(sim) << error.toStdString();
        // Answers a box with OK at once and keeps its text and title in the order asked, so no
        // modal loop holds up the test. The lambda holds this, so TearDown must put the former
        // responder back before the fixture is gone.
        m_previous = ModalSeam::SetResponder([this](const ModalSeam::Request &request) {
            boxes.append({request.text, request.title});
            return int(QMessageBox::Ok);
        });
        tabs = new QTabWidget;
        // The window takes ownership of the tab widget, and addTab below hands it the pages, so
        // nothing here is deleted by hand.
        host.setCentralWidget(tabs);
        host.resize(780, 900);
        wireless = new CWirelessPage;
        performance = new CPerformancePage;
        rogueAp = new CRogueApPage;
        // The casts give the braced list one element type; three different page pointers would not
        // deduce a common one.
        for (CPluginPage *page : {static_cast<CPluginPage *>(wireless), static_cast<CPluginPage *>(performance),
                                  static_cast<CPluginPage *>(rogueAp)}) {
            // The pages share one status bar, so Status() reads the last message whichever page
            // wrote it.
            page->SetStatusBar(host.statusBar());
            tabs->addTab(page, page->Title());
        }
        // Performance is told of both other pages and Rogue AP of Performance. The link from the
        // Wireless page to Performance stays unset here; the test of the WDS warning sets it for
        // itself.
        performance->SetWirelessPage(wireless);
        performance->SetRogueApPage(rogueAp);
        rogueAp->SetPerformancePage(performance);
        host.show();
    }

    // The order matters: replacing the central widget schedules the tab widget and its pages for
    // deferred deletion, draining the events carries it out, and only then does the simulator they
    // talk to end.
    void TearDown() override
    {
        ModalSeam::SetResponder(m_previous);
        host.setCentralWidget(nullptr);
        awtest::DrainEvents();   // the pages go
        sim.reset();
    }

    // Waits for the three pages together, since they are linked and an action on one may leave
    // another at work. False means the limit ran out with a page still busy.
    bool Idle()
    {
        return awtest::PumpUntil([this] { return !performance->Busy() && !rogueAp->Busy() && !wireless->IsBusy(); },
                                 10000);
    }
    // Refresh() only starts the reading; the fields are filled once Idle() returns. A failed
    // ASSERT in a helper such as this one leaves only the helper, and the calling test goes on
    // with its next statement.
    void RefreshPerformance()
    {
        tabs->setCurrentWidget(performance);
        ASSERT_TRUE(performance->Refresh());
        ASSERT_TRUE(Idle());
    }
    void RefreshRogueAp()
    {
        tabs->setCurrentWidget(rogueAp);
        ASSERT_TRUE(rogueAp->Refresh());
        ASSERT_TRUE(Idle());
    }

    // Records a failure naming the field when the lookup gives null. ASSERT cannot be used in a
    // function that returns a value, so the null is still handed to the caller.
    template <class T> T *In(CPluginPage *page, const char *name) const
    {
        T *field = page->FieldAs<T>(name);
        EXPECT_NE(field, nullptr) << name;
        return field;
    }
    // Tries the widget kinds one after the other; qobject_cast gives null for a null or different
    // widget. A misspelt name therefore ends as a readable text in the failed comparison instead
    // of a crash.
    QString Text(const char *name) const
    {
        QWidget *field = performance->Field(name);
        if (auto *combo = qobject_cast<QComboBox *>(field))
            return combo->currentText();
        if (auto *edit = qobject_cast<QLineEdit *>(field))
            return edit->text();
        if (auto *label = qobject_cast<QLabel *>(field))
            return label->text();
        return QStringLiteral("<no field %1>").arg(QLatin1String(name));
    }
    // setText() causes no focus change, so the range correction made when a field is left does not
    // run. That is how a test gets a value such as 2347 as far as the Apply check.
    void Set(const char *name, const QString &text) { In<QLineEdit>(performance, name)->setText(text); }
    // Picks an entry by its label, so a test does not depend on the order of the list. findText()
    // gives -1 for an unknown label, which ends the helper before the selection is touched.
    void Choose(CPluginPage *page, const char *name, const QString &label)
    {
        auto *combo = In<CNotifyComboBox>(page, name);
        const int index = combo->findText(label);
        ASSERT_GE(index, 0) << name << " " << label.toStdString();
        combo->setCurrentIndex(index);
        // Emitted by hand so that the page reacts as to a user's choice, also when the index was
        // already the current one.
        emit combo->SelectionChanged(index);
    }
    // RTS lengths every AP mode accepts, whatever the device holds.
    void ValidRts()
    {
        Set("rts1", QStringLiteral("2346"));
        Set("rts2", QStringLiteral("2346"));
    }
    // Waits for the whole chain of writes, so the status line and the set record are complete on
    // return. The range checks click the button themselves, because they look at the box before
    // they wait.
    void ApplyPerformance()
    {
        In<QPushButton>(performance, "performanceApply")->click();
        ASSERT_TRUE(Idle());
    }

    // The set record since the last ClearSets as "REQUEST OID=VALUE", the
    // requests numbered from 1.
    QStringList SetLines()
    {
        QStringList lines;
        const QList<apsim::SetRecord> sets = sim->Sets(QLatin1String(kDevice));
        // The offset that makes the first recorded request number 1: if it was request 17, first
        // is 16, and requests 17 and 18 come out as 1 and 2. An empty record skips first(), which
        // needs an element.
        const int first = sets.isEmpty() ? 0 : sets.first().request - 1;
        // Objects sent in one request share its number, so the lines show how the writes were
        // grouped as well as their order. The two-argument arg() fills OID and value in one pass,
        // so a percent sign in a value is left alone.
        for (const apsim::SetRecord &set : sets)
            lines << QStringLiteral("%1 %2=%3").arg(set.request - first).arg(set.oid, set.value);
        return lines;
    }
    QStringList BoxTexts() const
    {
        QStringList texts;
        for (const Box &box : boxes)
            texts << box.text;
        return texts;
    }
    QString DeviceValue(const QString &oid)
    {
        QChar type;
        QString value;
        return sim->GetValue(QLatin1String(kDevice), oid, &type, &value) ? value : QStringLiteral("<none>");
    }
    QString Status() const { return host.statusBar()->currentMessage(); }
    // Runs steps another page's run would run, in order, under `owner`: how
    // they ended once the device has answered.
    static SnmpResult RunSteps(QObject *owner, QList<PageStep> steps)
    {
        COrderedRun run(owner);
        // Empty until the callback runs, so the wait can tell a run still going from one that
        // ended with code 0.
        std::optional<SnmpResult> ended;
        EXPECT_TRUE(run.Start(std::move(steps), [&](const SnmpResult &result) { ended = result; }));
        EXPECT_TRUE(awtest::PumpUntil([&] { return ended.has_value(); }, 10000));
        // The default result is reached only when the run did not end in time; the EXPECT above
        // has then already recorded the failure.
        return ended.value_or(SnmpResult{});
    }
    // Brings the page to the front first, because the picture is taken of the whole window. Only
    // the saving is checked, not what the picture shows.
    void Grab(QWidget *page, const QString &name)
    {
        tabs->setCurrentWidget(page);
        const QString folder = QStringLiteral(AW_TEST_OUTPUT_DIR);
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(name);
        EXPECT_TRUE(host.grab().save(path)) << path.toStdString();
    }
    // Whether a field's row is shown on its radio's sub-page (hidden rows
    // stay in their layout), whichever sub-page the band selector shows.
    static bool Shown(QWidget *field)
    {
        // Climbs from the field to the widget that sits directly in the stack, then asks whether
        // the field would be visible if that sub-page were. A null field, or one outside a stack,
        // counts as not shown.
        QWidget *subPage = field;
        while (subPage && !qobject_cast<QStackedWidget *>(subPage->parentWidget()))
            subPage = subPage->parentWidget();
        return field && subPage && field->isVisibleTo(subPage);
    }

    // Started in SetUp and dropped in TearDown, so values one test sets in the device do not reach
    // the next.
    std::unique_ptr<apsim::SimulatorProcess> sim;
    QMainWindow host;
    // Owned by host, as are the pages on it; the pointers no longer refer to anything once
    // TearDown has drained the events.
    QTabWidget *tabs = nullptr;
    CWirelessPage *wireless = nullptr;
    CPerformancePage *performance = nullptr;
    CRogueApPage *rogueAp = nullptr;
    // Grows over the whole test. A test that compares boxes for several actions in turn clears it
    // between them.
    QList<Box> boxes;
    ModalSeam::Responder m_previous;
};

// The expected values are those the simulated device starts with, so a change to the simulator's
// defaults has to be carried over here.
TEST_F(RadioTest, PerformanceShowsBothRadiosWithTheirListsAndRates)
{
    RefreshPerformance();
    // These are the centre frequencies in GHz: channel 36 is 5000 + 5 x 36 = 5180 MHz, and 2437
    // MHz is 2407 + 5 x 6, channel 6.
    EXPECT_EQ(Text("frequency1"), QStringLiteral("5.18"));
    EXPECT_EQ(Text("frequency2"), QStringLiteral("2.437"));
    EXPECT_EQ(Text("beacon1"), QStringLiteral("100"));
    EXPECT_EQ(Text("fragment2"), QStringLiteral("2346"));
    EXPECT_EQ(Text("power1"), QStringLiteral("Full"));
    EXPECT_EQ(Text("power2"), QStringLiteral("Half(-3dB)"));
    EXPECT_EQ(Text("radio1"), QStringLiteral("ON"));
    EXPECT_EQ(Text("wmm1"), QStringLiteral("Enable"));
    EXPECT_EQ(Text("wmm2"), QStringLiteral("Disable"));
    EXPECT_EQ(Text("wifiMode2"), QStringLiteral("Mixed"));
    // Access Point mode: the radio's channel list and the RTS floor of 256.
    auto *channel1 = In<QComboBox>(performance, "channel1");
    EXPECT_EQ(channel1->count(), 8);
    EXPECT_EQ(channel1->currentText(), QStringLiteral("36"));
    EXPECT_EQ(In<QComboBox>(performance, "channel2")->count(), 11);
    // The mixed-mode radio offers the 802.11g rate list.
    auto *rate2 = In<QComboBox>(performance, "dataRate2");
    EXPECT_EQ(rate2->count(), 13);
    EXPECT_EQ(rate2->currentText(), QStringLiteral("54 Mb"));
    // IGMP answered: the rows show; the second radio's value.
    EXPECT_TRUE(Shown(performance->Field("igmp1")));
    EXPECT_EQ(Text("igmp2"), QStringLiteral("Enable"));
    // Only the row is hidden: the selector still exists, and the test of the Wireless page's
    // operations reads it after SuperModeWrites() has moved it.
    EXPECT_FALSE(Shown(performance->Field("superMode1")));
    Grab(performance, QStringLiteral("trv4610_radio_performance_a.png"));
    // Index 1 is the second radio. Shown() does not depend on the selector, but the picture does.
    performance->BandSelector()->setCurrentIndex(1);
    Grab(performance, QStringLiteral("trv4610_radio_performance_g.png"));
}

// The steps build on each other: each starts from the rows and texts the one before left on the
// page. Nothing is applied, so the rules are seen purely as the page's reaction to its own
// controls.
TEST_F(RadioTest, DataRateRulesFollowTheControlBoxAndTheBgMode)
{
    RefreshPerformance();
    ASSERT_TRUE(performance->DataRateControl());
    // The first radio's control is on: its data rate is fixed at its first
    // item, 6/12/24 Mb are basic and fixed, the others enabled without "Basic".
    auto *rate1 = In<QComboBox>(performance, "dataRate1");
    EXPECT_EQ(rate1->currentIndex(), 0);
    EXPECT_FALSE(rate1->isEnabled());
    for (const char *mb : {"6", "12", "24"}) {
        // The temporary byte array converts to a const char pointer and lives until the end of the
        // full expression, which is long enough for the lookup.
        auto *combo = In<QComboBox>(performance, QStringLiteral("rate1_%1").arg(QLatin1String(mb)).toLatin1());
        EXPECT_EQ(combo->currentText(), QStringLiteral("Basic")) << mb;
        EXPECT_FALSE(combo->isEnabled()) << mb;
    }
    auto *nine = In<QComboBox>(performance, "rate1_9");
    EXPECT_TRUE(nine->isEnabled());
    EXPECT_EQ(nine->findText(QStringLiteral("Basic")), -1);
    // 11 Mb is an 802.11b rate, so the 5 GHz radio shows no row for it.
    EXPECT_FALSE(Shown(performance->Field("rate1_11")));

    // The second radio, control off, mixed: 1, 2, 5.5, 11 basic; OFDM rows shown, disabled.
    EXPECT_TRUE(In<QComboBox>(performance, "dataRate2")->isEnabled());
    struct Row { const char *mb; bool shown; QString text; };
    // Checks visibility for each row, but the text only for a row expected on show with a text
    // given; an empty text means the value does not matter.
    const auto expect = [&](const QList<Row> &rows, const char *when) {
        for (const Row &row : rows) {
            QWidget *combo = performance->Field(QStringLiteral("rate2_%1").arg(QLatin1String(row.mb)).toLatin1());
            EXPECT_EQ(Shown(combo), row.shown) << when << " " << row.mb;
            if (row.shown && !row.text.isEmpty()) {
                EXPECT_EQ(qobject_cast<QComboBox *>(combo)->currentText(), row.text) << when << " " << row.mb;
            }
        }
    };
    const QString basic = QStringLiteral("Basic");
    const QString enable = QStringLiteral("Enable");
    expect({{"1", true, basic}, {"2", true, basic}, {"5.5", true, basic}, {"11", true, basic}, {"6", true, enable},
            {"54", true, enable}},
           "mixed");
    EXPECT_FALSE(In<QComboBox>(performance, "rate2_9")->isEnabled());

    // 11b only: only the 802.11b rows remain, 1 and 2 Mb basic.
    Choose(performance, "wifiMode2", QStringLiteral("11b Only"));
    expect({{"1", true, basic}, {"2", true, basic}, {"5.5", true, enable}, {"11", true, enable}, {"6", false, {}},
            {"9", false, {}}, {"54", false, {}}},
           "11b");
    EXPECT_FALSE(Shown(performance->Field("reset2")));
    // Back to mixed: the OFDM rows return.
    Choose(performance, "wifiMode2", QStringLiteral("Mixed"));
    // 5.5 Mb is checked once more because "11b Only" had turned it from "Basic" to "Enable"; going
    // back must restore that value as well as the hidden rows.
    expect({{"5.5", true, basic}, {"6", true, enable}, {"54", true, enable}}, "mixed again");

    // The control switched on: the data rate jumps to its first item;
    // mixed mode enables 6, 12, 24 but not 5.5 and 11.
    auto *control = In<QCheckBox>(performance, "rateControl2");
    // click() toggles the box and emits clicked() as a press by the user does; setChecked() would
    // not emit that signal.
    control->click();
    EXPECT_EQ(In<QComboBox>(performance, "dataRate2")->currentIndex(), 0);
    EXPECT_FALSE(In<QComboBox>(performance, "dataRate2")->isEnabled());
    EXPECT_TRUE(In<QComboBox>(performance, "rate2_12")->isEnabled());
    EXPECT_FALSE(In<QComboBox>(performance, "rate2_11")->isEnabled());
    control->click();
    EXPECT_TRUE(In<QComboBox>(performance, "dataRate2")->isEnabled());
}

TEST_F(RadioTest, WithoutDataRateControlTheGroupHidesAndNothingOfItIsWritten)
{
    // Taken away before the refresh, so the page learns from its read that the object is missing.
    // In ARefusedWriteStopsTheChainWithItsText it goes after the read, and the page still tries to
    // write it.
    ASSERT_TRUE(sim->Omit(QLatin1String(kDevice), {Trv(QStringLiteral("3.5.1.1.2"))}));
    RefreshPerformance();
    EXPECT_FALSE(performance->DataRateControl());
    EXPECT_FALSE(Shown(performance->Field("rateGroup1")));
    EXPECT_FALSE(Shown(performance->Field("rateGroup2")));
    sim->ClearSets(QLatin1String(kDevice));
    ValidRts();
    ApplyPerformance();
    EXPECT_EQ(Status(), QStringLiteral("Setting Success!"));
    // ".3.5." matches the control objects under 3.5.1 as well as the rates under 3.5.2. The loop
    // would also pass on an empty record, so the status line checked before it is what shows that
    // an apply took place.
    for (const QString &line : SetLines())
        EXPECT_FALSE(line.contains(QLatin1String(".3.5."))) << line.toStdString();
}

// The page applied as the device holds it goes through; a value out of its
// range is refused on the field's band with the field focused and emptied.
TEST_F(RadioTest, ThePageAsReadAppliesAndARefusalFocusesItsField)
{
    RefreshPerformance();
    EXPECT_EQ(Text("rts1"), QStringLiteral("2346"));
    sim->ClearSets(QLatin1String(kDevice));
    ApplyPerformance();
    EXPECT_TRUE(boxes.isEmpty()) << BoxTexts().join(u'|').toStdString();
    EXPECT_EQ(Status(), QStringLiteral("Setting Success!"));
    // The leading space ties the match to the start of the OID, and endsWith() leaves the request
    // number open. Object 21 is the RTS length, and the final 2 is the second radio.
    const QString rts = QStringLiteral(" %1=2346").arg(Trv(QStringLiteral("2.1.3.3.1.1.1.21.2")));
    const QStringList written = SetLines();
    EXPECT_TRUE(std::any_of(written.cbegin(), written.cend(), [&](const QString &line) { return line.endsWith(rts); }))
        << written.join(u'|').toStdString();

    // Starts on the first radio, so that the selector at index 1 afterwards proves that the
    // refusal moved it.
    performance->BandSelector()->setCurrentIndex(0);
    Set("rts2", QStringLiteral("2347"));
    sim->ClearSets(QLatin1String(kDevice));
    In<QPushButton>(performance, "performanceApply")->click();
    ASSERT_TRUE(Idle());
    // The text names 1 as the lower end. The Access Point floor of 256 shows up elsewhere in these
    // tests: when an edit is left, and in RtsMinimumWrites().
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Please input a number between 1 and 2346.")});
    EXPECT_EQ(performance->BandSelector()->currentIndex(), 1);
    EXPECT_EQ(host.focusWidget(), performance->Field("rts2"));
    EXPECT_TRUE(Text("rts2").isEmpty());
    EXPECT_TRUE(SetLines().isEmpty()) << SetLines().join(u'|').toStdString();
}

// Collects how often each OID was written and in which requests, then checks single values. The
// beacon values 20 and 1000 are the two ends of the allowed range, so the test also shows that
// both ends are accepted.
TEST_F(RadioTest, ApplySendsEachObjectOnceWithItsInstanceInChainOrder)
{
    RefreshPerformance();
    sim->ClearSets(QLatin1String(kDevice));
    ValidRts();
    Set("beacon1", QStringLiteral("20"));
    Set("beacon2", QStringLiteral("1000"));
    Set("dtim2", QStringLiteral("3"));
    Choose(performance, "channel1", QStringLiteral("44"));
    ApplyPerformance();
    EXPECT_EQ(Status(), QStringLiteral("Setting Success!"));
    EXPECT_TRUE(boxes.isEmpty()) << BoxTexts().join(u'|').toStdString();

    const QStringList lines = SetLines();
    QHash<QString, int> count;
    QList<int> requests;
    for (const QString &line : lines) {
        // Cuts the line in two steps: everything after the first space drops the request number,
        // and the part before the equals sign is the OID.
        const QString oid = line.section(u' ', 1).section(u'=', 0, 0);
        ++count[oid];
        // The objects are table columns whose instance is the radio's number, 1 or 2. The scalar
        // ending .0 must not be added after it.
        EXPECT_TRUE(oid.endsWith(QLatin1String(".1")) || oid.endsWith(QLatin1String(".2"))) << oid.toStdString();
        EXPECT_FALSE(oid.endsWith(QLatin1String(".1.0")) || oid.endsWith(QLatin1String(".2.0"))) << oid.toStdString();
        requests << line.section(u' ', 0, 0).toInt();
    }
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();
    // Main table, then data-rate control, then the rates, then IGMP.
    EXPECT_EQ(*std::max_element(requests.begin(), requests.end()), 4);
    // The last number is the radio, and the number before it the object: 18 is the beacon
    // interval, 19 DTIM and 4 the channel, as the values set above show. The leading number ties
    // each write to its place in the chain.
    EXPECT_TRUE(lines.contains(QStringLiteral("1 %1=20").arg(Trv(QStringLiteral("2.1.3.3.1.1.1.18.1")))));
    EXPECT_TRUE(lines.contains(QStringLiteral("1 %1=1000").arg(Trv(QStringLiteral("2.1.3.3.1.1.1.18.2")))));
    EXPECT_TRUE(lines.contains(QStringLiteral("1 %1=3").arg(Trv(QStringLiteral("2.1.3.3.1.1.1.19.2")))));
    EXPECT_TRUE(lines.contains(QStringLiteral("1 %1=44").arg(Trv(QStringLiteral("2.1.3.3.1.1.1.4.1")))));
    EXPECT_TRUE(lines.contains(QStringLiteral("2 %1=1").arg(Trv(QStringLiteral("3.5.1.1.2.1")))));
    EXPECT_TRUE(lines.contains(QStringLiteral("3 %1=2").arg(Trv(QStringLiteral("3.5.2.1.5.1")))));
    EXPECT_TRUE(lines.contains(QStringLiteral("4 %1=1").arg(Trv(QStringLiteral("2.1.3.3.1.1.1.34.2")))));
    // Read-only objects and the first radio's B/G mode stay unwritten.
    EXPECT_EQ(count.value(Trv(QStringLiteral("2.1.3.3.1.1.1.11.1"))), 0);
    EXPECT_EQ(count.value(Trv(QStringLiteral("2.1.3.3.1.1.1.17.1"))), 0);
    EXPECT_EQ(count.value(Trv(QStringLiteral("2.1.3.3.1.1.1.17.2"))), 1);
    // Looks up both spellings: no object came into being with .0 added, and the new channel is
    // under the radio's own instance.
    EXPECT_EQ(DeviceValue(Trv(QStringLiteral("2.1.3.3.1.1.1.4.1.0"))), QStringLiteral("<none>"));
    EXPECT_EQ(DeviceValue(Trv(QStringLiteral("2.1.3.3.1.1.1.4.1"))), QStringLiteral("44"));
}

TEST_F(RadioTest, ARefusedWriteStopsTheChainWithItsText)
{
    RefreshPerformance();
    // Older firmware without data-rate control objects, after the read.
    ASSERT_TRUE(sim->Omit(QLatin1String(kDevice), {Trv(QStringLiteral("3.5.1.1.2"))}));
    sim->ClearSets(QLatin1String(kDevice));
    ValidRts();
    ApplyPerformance();
    EXPECT_EQ(Status(), QStringLiteral("Setting Error!"));
    // A set, because the many objects of the main table share one request number. Only request 1
    // may remain: the refused data-rate control is not in the record, and the rates and IGMP after
    // it must not be sent.
    QSet<QString> requests;
    for (const QString &line : SetLines())
        requests.insert(line.section(u' ', 0, 0));
    EXPECT_EQ(requests, QSet<QString>{QStringLiteral("1")});
}

// One value the Apply must refuse, with the box it must raise and the radio it belongs to.
struct RangeCase
{
    const char *field;
    const char *text;
    const char *message;
    // Empty when the box carries the application's name as its title.
    const char *caption;
    // Counted from 0, while the field names count the radios from 1: "beacon2" belongs to band 1.
    int band;
};

// gtest finds this through the parameter's type, so it has to stay in the same namespace. Without
// it a failing case would be printed as raw bytes.
void PrintTo(const RangeCase &c, std::ostream *out)
{
    *out << c.field << "=\"" << c.text << "\"";
}

class PerformanceChecks : public RadioTest, public ::testing::WithParamInterface<RangeCase>
{
};

TEST_P(PerformanceChecks, RefuseClearTheFieldShowItsBandAndWriteNothing)
{
    const RangeCase &c = GetParam();
    RefreshPerformance();
    // Makes both RTS fields valid first, so that the case's own field is the only one to refuse.
    // It must come before the Set below, which may put a bad value into an RTS field again.
    ValidRts();
    // Shows the other radio to begin with, so the refusal has to switch the sub-page: a case for
    // band 0 starts at 1.
    performance->BandSelector()->setCurrentIndex(1 - c.band);
    sim->ClearSets(QLatin1String(kDevice));
    Set(c.field, QLatin1String(c.text));
    In<QPushButton>(performance, "performanceApply")->click();
    // The check runs inside the click, so the box is already there before any waiting. Exactly one
    // box means that checking stopped at the first refusal.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, QLatin1String(c.message));
    // The first radio's DTIM box has a caption of its own; the others the program's.
    if (*c.caption) {
        EXPECT_EQ(boxes[0].title, QLatin1String(c.caption));
    } else {
        EXPECT_EQ(boxes[0].title, QCoreApplication::applicationName());
    }
    EXPECT_TRUE(Text(c.field).isEmpty());
    EXPECT_EQ(performance->BandSelector()->currentIndex(), c.band);
    auto *stack = performance->findChild<QStackedWidget *>();
    // The selector and the stack are separate widgets, so the sub-page really on top is checked as
    // well as the selector's index.
    EXPECT_TRUE(stack->currentWidget()->isAncestorOf(performance->Field(c.field)));
    // Gives a request that was sent after all the time to reach the record before the record is
    // read as empty.
    EXPECT_TRUE(Idle());
    EXPECT_TRUE(SetLines().isEmpty());
}

// The numbers lie one step outside their ranges: 19 and 1001 around 20 to 1000, 255 below 256,
// 2347 above 2346, and 0 below 1. An empty field and "abc" are refused with the same text as a
// number out of range. The messages are compared letter by letter.
INSTANTIATE_TEST_SUITE_P(Fields, PerformanceChecks, ::testing::Values(
    RangeCase{"beacon1", "19", "Please input a number between 20 and 1000.", "", 0},
    RangeCase{"beacon1", "", "Please input a number between 20 and 1000.", "", 0},
    RangeCase{"beacon2", "1001", "Please input a number between 20 and 1000.", "", 1},
    RangeCase{"dtim1", "0", "The range of 'DTIM' is form 1 to 255.", "wrong", 0},
    RangeCase{"dtim2", "0", "Please input a number between 1 and 255.", "", 1},
    RangeCase{"fragment2", "255", "Please input a number between 256 and 2346.", "", 1},
    RangeCase{"rts1", "2347", "Please input a number between 1 and 2346.", "", 0},
    RangeCase{"rts2", "abc", "Please input a number between 1 and 2346.", "", 1}));

// The TRV-4610's DTIM edits have no range of their own: a number typed
// beyond 1-255 stays as typed when the field is left, and the page's Apply
// refuses it with the radio's text, sending nothing; the beacon, fragment
// and RTS edits keep to their ranges as they are left.
TEST_F(RadioTest, ATypedDtimBeyondItsRangeIsRefusedNeverChanged)
{
    RefreshPerformance();
    ValidRts();
    // DTIM keeps 300 and 1000 as typed. The other edits move to the nearest end of their range:
    // beacon 1001 falls to 1000, while fragment and RTS 100 rise to 256.
    const struct
    {
        const char *field;
        const char *typed;
        const char *left;
    } edits[] = {
        {"dtim1", "300", "300"},
        {"dtim2", "1000", "1000"},
        {"beacon1", "1001", "1000"},
        {"fragment2", "100", "256"},
        {"rts1", "100", "256"},
    };
    for (const auto &e : edits) {
        SCOPED_TRACE(e.field);
        auto *edit = In<QLineEdit>(performance, e.field);
        // Needed because keyClicks() inserts into the text already there instead of replacing it.
        edit->clear();
        QTest::keyClicks(edit, QLatin1String(e.typed));
        // Sent straight to the edit and handled before sendEvent() returns, so the test does not
        // depend on the window holding the real keyboard focus.
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(edit, &leave);
        EXPECT_EQ(edit->text(), QLatin1String(e.left));
    }
    // In the first row both radios are out of range and only the first radio's box appears. In the
    // second row the first radio holds a valid 1, so checking gets as far as the second, and the
    // valid value is not sent either.
    const struct
    {
        const char *dtim1;
        const char *dtim2;
        const char *message;
        const char *caption;
    } applies[] = {
        {"300", "1000", "The range of 'DTIM' is form 1 to 255.", "wrong"},
        {"1", "1000", "Please input a number between 1 and 255.", ""},
    };
    for (const auto &a : applies) {
        SCOPED_TRACE(a.message);
        Set("dtim1", QLatin1String(a.dtim1));
        Set("dtim2", QLatin1String(a.dtim2));
        boxes.clear();
        sim->ClearSets(QLatin1String(kDevice));
        In<QPushButton>(performance, "performanceApply")->click();
        ASSERT_TRUE(Idle());
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0].text, QLatin1String(a.message));
        if (*a.caption) {
            EXPECT_EQ(boxes[0].title, QLatin1String(a.caption));
        }
        EXPECT_TRUE(SetLines().isEmpty()) << SetLines().join(u'|').toStdString();
    }
    // The device still holds 1 for both radios, so neither 300 nor 1000 reached it.
    EXPECT_EQ(DeviceValue(Trv(QStringLiteral("2.1.3.3.1.1.1.19.1"))), QStringLiteral("1"));
    EXPECT_EQ(DeviceValue(Trv(QStringLiteral("2.1.3.3.1.1.1.19.2"))), QStringLiteral("1"));
}

// The two radio states to choose and the box the Apply should raise for them.
struct RadioOffCase
{
    const char *first;
    const char *second;
    // Null when no box is expected.
    const char *warning;
};

void PrintTo(const RadioOffCase &c, std::ostream *out)
{
    *out << c.first << "/" << c.second;
}

class RadioOffWarnings : public RadioTest, public ::testing::WithParamInterface<RadioOffCase>
{
};

// The box only informs: once it is answered with OK, the apply goes on and the radio state is
// written.
TEST_P(RadioOffWarnings, WarnThenWrite)
{
    const RadioOffCase &c = GetParam();
    RefreshPerformance();
    ValidRts();
    Choose(performance, "radio1", QLatin1String(c.first));
    Choose(performance, "radio2", QLatin1String(c.second));
    sim->ClearSets(QLatin1String(kDevice));
    ApplyPerformance();
    EXPECT_EQ(BoxTexts(), c.warning ? QStringList{QLatin1String(c.warning)} : QStringList());
    EXPECT_EQ(Status(), QStringLiteral("Setting Success!"));
    // Object 24 holds the radio state, 1 for "ON" and 0 for "OFF"; the first radio's instance is
    // read back.
    EXPECT_EQ(DeviceValue(Trv(QStringLiteral("2.1.3.3.1.1.1.24.1"))), QLatin1String(c.first) == QLatin1String("ON") ? QStringLiteral("1") : QStringLiteral("0"));
}

// Covers the four combinations of the two radios. With both off one joint text appears, not the
// two single ones.
INSTANTIATE_TEST_SUITE_P(Radios, RadioOffWarnings, ::testing::Values(
    RadioOffCase{"OFF", "OFF", "11a and 11g Radio has been turned off,the Rogue AP AP Detection will be invalid!"},
    RadioOffCase{"OFF", "ON", "11a Radio has been turned off,the Rogue AP AP Detection will be invalid!"},
    RadioOffCase{"ON", "OFF", "11g Radio has been turned off,the Rogue AP AP Detection will be invalid!"},
    RadioOffCase{"ON", "ON", nullptr}));

// Uses the 18 Mb rate of each radio as a marker: the page and the device are made to disagree
// about the first radio, so a reading of the wrong radio would show in the field.
TEST_F(RadioTest, ResetWritesOnlyThatRadiosDefaultAndRereadsOnlyItsRates)
{
    RefreshPerformance();
    // Rates the device holds apart from its defaults, changed behind the page.
    ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), Trv(QStringLiteral("3.5.2.1.9.2")), u'i', QStringLiteral("0")));
    ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), Trv(QStringLiteral("3.5.2.1.9.1")), u'i', QStringLiteral("0")));
    RefreshPerformance();
    EXPECT_EQ(Text("rate2_18"), QStringLiteral("Disable"));
    // The page still shows "Disable" from the refresh above while the device now holds 1. Had the
    // reset read both radios again, rate1_18 would change to "Enable".
    ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), Trv(QStringLiteral("3.5.2.1.9.1")), u'i', QStringLiteral("1")));
    sim->ClearSets(QLatin1String(kDevice));
    // Radios are counted from 0 here, so 1 is the second radio and the write goes to instance 2.
    performance->ResetDataRates(1);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(SetLines(), QStringList{QStringLiteral("1 %1=1").arg(Trv(QStringLiteral("3.5.1.1.3.2")))});
    // The second radio's rates were restored and read again; the first
    // radio's were not read.
    EXPECT_EQ(Text("rate2_18"), QStringLiteral("Enable"));
    EXPECT_EQ(Text("rate1_18"), QStringLiteral("Disable"));
    // The reset wrote 1 and the object reads 0 again: it acts as a trigger and does not keep the
    // value.
    EXPECT_EQ(DeviceValue(Trv(QStringLiteral("3.5.1.1.3.2"))), QStringLiteral("0"));
}

TEST_F(RadioTest, RtsAndSuperModeOperationsOfTheWirelessPage)
{
    RefreshPerformance();
    // 100 is below the floor of 256 and 300 above it, so the two radios show both outcomes of one
    // call.
    Set("rts1", QStringLiteral("100"));
    Set("rts2", QStringLiteral("300"));
    sim->ClearSets(QLatin1String(kDevice));
    EXPECT_EQ(RunSteps(performance, performance->RtsMinimumWrites()).code, 0);
    // Only the radio below the floor in Access Point mode is raised and written.
    EXPECT_EQ(Text("rts1"), QStringLiteral("256"));
    EXPECT_EQ(SetLines(), QStringList{QStringLiteral("1 %1=256").arg(Trv(QStringLiteral("2.1.3.3.1.1.1.21.1")))});
    // A device that refuses it: the write's failure.
    Set("rts1", QStringLiteral("100"));
    // The field was put back to 100 because the first run had raised it to 256; at 256 there would
    // be no write for the device to refuse.
    ASSERT_TRUE(sim->Refuse(QLatin1String(kDevice), {Trv(QStringLiteral("2.1.3.3.1.1.1.21"))}));
    EXPECT_NE(RunSteps(performance, performance->RtsMinimumWrites()).code, 0);
    ASSERT_TRUE(sim->ClearRefusals(QLatin1String(kDevice)));
    // Super mode stays clear: the selectors move to "Disable", nothing is written.
    sim->ClearSets(QLatin1String(kDevice));
    EXPECT_EQ(RunSteps(performance, performance->SuperModeWrites()).code, 0);
    EXPECT_EQ(Text("superMode1"), QStringLiteral("Disable"));
    EXPECT_TRUE(SetLines().isEmpty());
    // In a WDS mode the channels come from the WDS list and RTS may go down to 1.
    ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), Trv(QStringLiteral("2.1.3.3.1.1.1.29.1")), u'i', QStringLiteral("3")));
    // The page learns the AP mode by reading the device. The mode's value is the selector's index
    // plus one, so the 3 just set stands for index 2, "WDS".
    RefreshPerformance();
    EXPECT_EQ(In<QComboBox>(performance, "channel1")->count(), 4);
    // Looks for the range by its text among the page's labels. One match is enough, since only the
    // first radio was changed to a WDS mode.
    bool found = false;
    for (QLabel *label : performance->findChildren<QLabel *>())
        found = found || label->text() == QStringLiteral("RTS Length (1 - 2346)");
    EXPECT_TRUE(found);
}

// Calls the Wireless page's loading methods directly, without a full refresh. They return after
// the device has answered or failed, so the widgets can be checked at once.
TEST_F(RadioTest, TheWirelessPageReadsAndWritesTheApModesOtherPagesUse)
{
    // The device counts the AP modes from 1 and the selector from 0: 2 is shown as index 1, "WDS
    // with AP".
    ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), Trv(QStringLiteral("2.1.3.3.1.1.1.29.2")), u'i', QStringLiteral("2")));
    ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), Trv(QStringLiteral("2.1.3.3.1.1.1.25.1")), u'i', QStringLiteral("1")));
    EXPECT_EQ(wireless->LoadApMode(), 1);
    EXPECT_EQ(wireless->ApModeSelector(0)->currentText(), QStringLiteral("Access Point"));
    EXPECT_EQ(wireless->ApModeSelector(1)->currentText(), QStringLiteral("WDS with AP"));
    EXPECT_TRUE(wireless->AutoChannelScanBox(0)->isChecked());
    EXPECT_FALSE(wireless->AutoChannelScanBox(1)->isChecked());
    EXPECT_EQ(wireless->KeyWepTypeBox(1)->currentText(), QStringLiteral("Dynamic"));
    EXPECT_EQ(wireless->LoadAccounting(), 1);
    EXPECT_EQ(wireless->AccountingStatusBox()->currentText(), QStringLiteral("Enable"));

    // The Performance page follows: automatic scan fixes the first radio's channel.
    RefreshPerformance();
    EXPECT_FALSE(performance->Field("channel1")->isEnabled());
    EXPECT_TRUE(performance->Field("channel2")->isEnabled());

    // Only the AP modes are written, each with its radio's instance; the
    // step ends with the device's answer: a refusal is its failure.
    const auto writeApModes = [this] { return RunSteps(wireless, {wireless->ApModeWrite()}); };
    sim->ClearSets(QLatin1String(kDevice));
    // Index 2 is written as 3. The second radio was not touched but is written too, with the 2 it
    // was read with, and both go out in the same request.
    wireless->ApModeSelector(0)->setCurrentIndex(2);
    EXPECT_EQ(writeApModes().code, 0);
    EXPECT_EQ(SetLines(), (QStringList{QStringLiteral("1 %1=3").arg(Trv(QStringLiteral("2.1.3.3.1.1.1.29.1"))),
                                       QStringLiteral("1 %1=2").arg(Trv(QStringLiteral("2.1.3.3.1.1.1.29.2")))}));
    ASSERT_TRUE(sim->Refuse(QLatin1String(kDevice), {Trv(QStringLiteral("2.1.3.3.1.1.1.29"))}));
    EXPECT_NE(writeApModes().code, 0);
    ASSERT_TRUE(sim->ClearRefusals(QLatin1String(kDevice)));
    // A device that does not answer: 0, the error in the status line.
    ASSERT_TRUE(sim->Down(QLatin1String(kDevice)));
    EXPECT_EQ(wireless->LoadApMode(), 0);
    // Only the presence of a message is checked; its wording is left open.
    EXPECT_FALSE(Status().isEmpty());
}

// A WDS mode warns that the data rate will be disabled only while the
// device answered the data-rate-control read and that radio's box is ticked.
TEST_F(RadioTest, AWdsModeWarnsOfTheDataRateOnlyWhileItIsControlled)
{
    RefreshPerformance();
    ASSERT_TRUE(performance->DataRateControl());
    // The fixture leaves this link unset. Through it the Wireless page can ask whether the data
    // rate is controlled.
    wireless->SetPerformancePage(performance);
    // The cases run on one page and keep its state. The fourth unticks the first radio's box, so
    // the warning in the fifth can come only from the second radio's own box.
    const struct
    {
        int radio;
        bool ticked;
        // The index in the AP mode selector: 0 is Access Point, 1 WDS with AP and 2 WDS.
        int mode;
        const char *warning;    // null: none
    } cases[] = {{0, true, 2, "If you select 'WDS', Data rate will be disabled!"},
                 {0, true, 1, "If you select 'WDS with AP', Data rate will be disabled!"},
                 {0, true, 0, nullptr},
                 {0, false, 2, nullptr},
                 {1, true, 2, "If you select 'WDS', Data rate will be disabled!"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "radio " << c.radio << " ticked " << c.ticked << " mode " << c.mode);
        In<QCheckBox>(performance, c.radio == 0 ? "rateControl1" : "rateControl2")->setChecked(c.ticked);
        // Cleared after the tick and before the choice, so that only boxes raised by the choice
        // are compared.
        boxes.clear();
        wireless->ApModeSelector(c.radio)->setCurrentIndex(c.mode);
        // Called directly in place of the user's choice; the index has to be set first, because
        // the warning depends on the mode selected.
        wireless->OnApModeChosen(c.radio);
        ASSERT_TRUE(Idle());
        EXPECT_EQ(BoxTexts(), c.warning ? QStringList{QLatin1String(c.warning)} : QStringList());
    }
}

// ---- Rogue AP ------------------------------------------------------------

TEST_F(RadioTest, RogueApShowsTheFiltersAndBothLists)
{
    RefreshRogueAp();
    EXPECT_TRUE(In<QRadioButton>(rogueAp, "bssBoth")->isChecked());
    for (const char *band : {"band11a", "band11b", "band11g"})
        EXPECT_TRUE(In<QCheckBox>(rogueAp, band)->isChecked()) << band;
    // Goes by the object name's prefix, so a security box added later under the same prefix is
    // checked as well.
    for (QCheckBox *box : rogueAp->findChildren<QCheckBox *>()) {
        if (box->objectName().startsWith(QLatin1String("sec"))) {
            EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
        }
    }
    ASSERT_EQ(rogueAp->DetectedList()->RowCount(), 2);
    EXPECT_EQ(rogueAp->ApList()->RowCount(), 0);
    EXPECT_TRUE(rogueAp->Field("detect")->isEnabled());
    EXPECT_TRUE(boxes.isEmpty());
    Grab(rogueAp, QStringLiteral("trv4610_radio_rogue_ap.png"));
}

// The three filter values put into the device, what the page should show for them, and so also
// what it should write back.
struct FilterCase
{
    int bss;
    // A mask: 1 is 11a, 4 is 11b and 8 is 11g, so 13 ticks all three.
    int bands;
    int security;
    const char *bssButton;
    QStringList bandsChecked;
    int securityShown;   // the mask of the boxes shown checked
    // Whether the WPA kinds can be ticked; "OFF" and "WEP" are not covered by it.
    bool wpaEnabled;
};

void PrintTo(const FilterCase &c, std::ostream *out)
{
    *out << "bss " << c.bss << " band " << c.bands << " security " << c.security;
}

class RogueFilters : public RadioTest, public ::testing::WithParamInterface<FilterCase>
{
};

// Runs the filters in a circle: set in the device, read into the page, applied unchanged. The
// values written need not equal those read, since the page drops what it cannot show.
TEST_P(RogueFilters, ReadShowAndWriteBack)
{
    const FilterCase &c = GetParam();
    // The filters are scalars shared by both radios, hence the ending .0 instead of a radio
    // number. The first pair is spelled out to fix the type of the braced ones after it.
    for (const auto &[column, value] : {std::pair{1, c.bss}, {2, c.bands}, {3, c.security}})
        ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), Trv(QStringLiteral("3.4.%1.0").arg(column)), u'i',
                                  QString::number(value)));
    RefreshRogueAp();
    EXPECT_TRUE(In<QRadioButton>(rogueAp, c.bssButton)->isChecked());
    for (const char *band : {"band11a", "band11b", "band11g"})
        EXPECT_EQ(In<QCheckBox>(rogueAp, band)->isChecked(), c.bandsChecked.contains(QLatin1String(band))) << band;
    const std::pair<const char *, int> bits[] = {{"secOff", 1}, {"secWep", 2}, {"secWpaEnterprise", 4},
                                                 {"secWpaPersonal", 8}, {"secWpa2Enterprise", 16},
                                                 {"secWpa2Personal", 32}, {"secWpaAutoEnterprise", 64},
                                                 {"secWpaAutoPersonal", 128}};
    int shown = 0;
    for (const auto &[name, bit] : bits) {
        if (In<QCheckBox>(rogueAp, name)->isChecked())
            shown |= bit;
        // Bits 1 and 2 are "OFF" and "WEP"; the larger ones are the WPA kinds, which are enabled
        // or disabled together.
        if (bit > 2) {
            EXPECT_EQ(In<QCheckBox>(rogueAp, name)->isEnabled(), c.wpaEnabled) << name;
        }
    }
    EXPECT_EQ(shown, c.securityShown);
    // Written back as shown: the BSS type as index + 1, the masks as shown.
    sim->ClearSets(QLatin1String(kDevice));
    In<QPushButton>(rogueAp, "rogueApply")->click();
    ASSERT_TRUE(Idle());
    // Built from the boxes expected to be ticked, not from the value read: 5 gives 1 + 4 = 5, but
    // 10 gives only 8.
    int bandMask = 0;
    for (const auto &[name, bit] : {std::pair{"band11a", 1}, {"band11b", 4}, {"band11g", 8}})
        bandMask |= c.bandsChecked.contains(QLatin1String(name)) ? bit : 0;
    // The position in this list plus one is the value written, so a BSS type read as 0 and shown
    // as the access point button goes back as 1.
    const int bssIndex = QStringList{"bssAp", "bssAdHoc", "bssBoth"}.indexOf(QLatin1String(c.bssButton));
    EXPECT_EQ(SetLines(), (QStringList{QStringLiteral("1 %1=%2").arg(Trv(QStringLiteral("3.4.1.0"))).arg(bssIndex + 1),
                                       QStringLiteral("1 %1=%2").arg(Trv(QStringLiteral("3.4.2.0"))).arg(bandMask),
                                       QStringLiteral("1 %1=%2").arg(Trv(QStringLiteral("3.4.3.0"))).arg(c.securityShown)}));
}

// In the third case security 9 is 1 + 8, "OFF" and WPA Personal. In the last one 255 shrinks to 1
// + 2 = 3, because only "OFF" and "WEP" stay ticked.
INSTANTIATE_TEST_SUITE_P(Filters, RogueFilters, ::testing::Values(
    FilterCase{3, 13, 255, "bssBoth", {"band11a", "band11b", "band11g"}, 255, true},
    FilterCase{0, 0, 0, "bssAp", {}, 0, true},
    FilterCase{1, 5, 9, "bssAp", {"band11a", "band11b"}, 9, true},
    // "Ad Hoc": the WPA kinds are cleared and disabled; band bit 2 names no band.
    FilterCase{2, 10, 255, "bssAdHoc", {"band11g"}, 3, false}));

// Follows one neighbour through add, survey and delete. The order matters: the first detected row
// is deleted after the second was added, so the later checks can tell the two lists apart.
TEST_F(RadioTest, ADetectedAccessPointMovesIntoTheApListAndBothDeletesWork)
{
    RefreshRogueAp();
    CNotifyListCtrl *detected = rogueAp->DetectedList();
    ASSERT_EQ(detected->RowCount(), 2);
    // Found by its title, so a change in the column order does not matter. The same index is used
    // for the AP list, which therefore needs its SSID in the same column.
    int ssidColumn = -1;
    for (int column = 0; column < detected->ColumnCount(); ++column) {
        if (detected->ColumnTitle(column) == QLatin1String("SSID"))
            ssidColumn = column;
    }
    ASSERT_GE(ssidColumn, 0);
    const QString ssid = detected->ItemText(1, ssidColumn);
    EXPECT_EQ(ssid, QStringLiteral("lab-test"));

    sim->ClearSets(QLatin1String(kDevice));
    detected->SelectItem(1);
    In<QPushButton>(rogueAp, "add")->click();
    ASSERT_TRUE(Idle());
    // The page counts rows from 0 and the device from 1, so row 1 is sent as 2; deleting row 0 of
    // the AP list further down sends 1 in the same way.
    EXPECT_EQ(SetLines(), QStringList{QStringLiteral("1 %1=2").arg(Trv(QStringLiteral("3.4.4.2.0")))});
    ASSERT_EQ(rogueAp->ApList()->RowCount(), 1);
    EXPECT_EQ(rogueAp->ApList()->ItemText(0, ssidColumn), ssid);

    detected->SelectItem(0);
    In<QPushButton>(rogueAp, "deleteDetected")->click();
    ASSERT_TRUE(Idle());
    ASSERT_EQ(detected->RowCount(), 1);
    EXPECT_EQ(detected->ItemText(0, ssidColumn), ssid);

    // A survey finds the deleted neighbour again, once the pause is over.
    In<QPushButton>(rogueAp, "detect")->click();
    // Waits for the row count too, because an idle page alone would not show that the survey's
    // result has arrived.
    ASSERT_TRUE(awtest::PumpUntil([&] { return detected->RowCount() == 2 && !rogueAp->Busy(); }, 10000));
    EXPECT_TRUE(rogueAp->Field("detect")->isEnabled());

    rogueAp->ApList()->SelectItem(0);
    sim->ClearSets(QLatin1String(kDevice));
    In<QPushButton>(rogueAp, "deleteRecord")->click();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(SetLines(), QStringList{QStringLiteral("1 %1=1").arg(Trv(QStringLiteral("3.4.5.1.0")))});
    EXPECT_EQ(rogueAp->ApList()->RowCount(), 0);

    // Del and Add without a selected row do nothing.
    sim->ClearSets(QLatin1String(kDevice));
    rogueAp->ApList()->clearSelection();
    In<QPushButton>(rogueAp, "deleteRecord")->click();
    EXPECT_TRUE(SetLines().isEmpty());
}

TEST_F(RadioTest, AFullApListRefusesAnotherAccessPoint)
{
    QList<QHash<QString, QString>> entries;
    // Fills the list to one below its maximum of 30, so the first add still fits and the second
    // does not.
    for (int i = 0; i < 29; ++i)
        entries.append({{QStringLiteral("ssid"), QStringLiteral("known-%1").arg(i)}, {QStringLiteral("channel"), QStringLiteral("6")}});
    ASSERT_TRUE(sim->SetEntries(QLatin1String(kDevice), QStringLiteral("aplist"), entries));
    RefreshRogueAp();
    // The device shows its list from its next change on: the 29 and the one added.
    rogueAp->DetectedList()->SelectItem(0);
    In<QPushButton>(rogueAp, "add")->click();
    ASSERT_TRUE(Idle());
    ASSERT_EQ(rogueAp->ApList()->RowCount(), 30);
    sim->ClearSets(QLatin1String(kDevice));
    rogueAp->DetectedList()->SelectItem(1);
    In<QPushButton>(rogueAp, "add")->click();
    ASSERT_TRUE(Idle());
    // The boxes were not cleared in between, so a single box also shows that the thirtieth entry
    // was accepted without one.
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Maximum number of AP list is 30!")});
    EXPECT_TRUE(SetLines().isEmpty());
    // A full list is reported by the box and does not disable the button.
    EXPECT_TRUE(rogueAp->Field("add")->isEnabled());
}

// The radio states are changed in the device and not on the Performance page, so the Rogue AP page
// has to pick them up in its own refresh.
TEST_F(RadioTest, RadiosOffStopDetectionAndARadioOnAgainBringsItBack)
{
    const QString first = Trv(QStringLiteral("2.1.3.3.1.1.1.24.1"));
    const QString second = Trv(QStringLiteral("2.1.3.3.1.1.1.24.2"));
    ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), first, u'i', QStringLiteral("0")));
    ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), second, u'i', QStringLiteral("0")));
    RefreshRogueAp();
    // One box covers both radios, and it comes from the refresh itself without a button being
    // pressed.
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Radio has been turn off,the Rogue AP Detection will be invalid!")});
    EXPECT_FALSE(rogueAp->CanDetect());
    EXPECT_FALSE(rogueAp->Field("detect")->isEnabled());
    for (const char *band : {"band11a", "band11b", "band11g"}) {
        EXPECT_FALSE(In<QCheckBox>(rogueAp, band)->isChecked()) << band;
        EXPECT_FALSE(rogueAp->Field(band)->isEnabled()) << band;
    }
    Grab(rogueAp, QStringLiteral("trv4610_radio_rogue_ap_radios_off.png"));

    // The first radio on again: detection comes back with 11a only.
    boxes.clear();
    ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), first, u'i', QStringLiteral("1")));
    RefreshRogueAp();
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_TRUE(rogueAp->CanDetect());
    EXPECT_TRUE(rogueAp->Field("detect")->isEnabled());
    EXPECT_TRUE(rogueAp->Field("band11a")->isEnabled());
    EXPECT_TRUE(In<QCheckBox>(rogueAp, "band11a")->isChecked());
    // The second radio is still off, so its band stays out of reach while the first radio's is
    // back.
    EXPECT_FALSE(rogueAp->Field("band11g")->isEnabled());
}

// ---- Rogue AP against snmpd ------------------------------------------------

constexpr int kSnmpdPort = 16162;

// Runs the page without the window, the other pages or the simulator. Results are read back
// through the peer, so they show what the agent stored and not what the page believes it sent.
class SnmpdRogueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PrepareModule();
        QString error;
        ASSERT_TRUE(peer.StartAsModuleAgent(&error)) << error.toStdString();
    }

    QString Get(const QString &oidText) const { return peer.Get(oidText); }

    trvtest::SnmpdPeer peer{kSnmpdPort};
};

TEST_F(SnmpdRogueTest, FiltersReadAndWrittenThroughAnotherAgent)
{
    QList<QString> texts;
    // The responder keeps the texts by reference, so it has to be replaced before the list goes
    // out of scope. No box is expected in this test.
    const ModalSeam::Responder previous = ModalSeam::SetResponder([&](const ModalSeam::Request &request) {
        texts << request.text;
        return int(QMessageBox::Ok);
    });
    // Declared before the page so that it outlives it; the page keeps using the bar it is given.
    QStatusBar status;
    CRogueApPage page;
    page.SetStatusBar(&status);
    ASSERT_TRUE(page.Refresh());
    ASSERT_TRUE(awtest::PumpUntil([&] { return !page.Busy(); }, 10000));
    // BSS type 2 "Ad Hoc", bands 9 (11a, 11g), security 3 (OFF, WEP).
    EXPECT_TRUE(page.FieldAs<QRadioButton>("bssAdHoc")->isChecked());
    EXPECT_TRUE(page.FieldAs<QCheckBox>("band11a")->isChecked());
    EXPECT_FALSE(page.FieldAs<QCheckBox>("band11b")->isChecked());
    EXPECT_TRUE(page.FieldAs<QCheckBox>("band11g")->isChecked());
    EXPECT_TRUE(page.FieldAs<QCheckBox>("secWep")->isChecked());
    EXPECT_FALSE(page.FieldAs<QCheckBox>("secWpaPersonal")->isEnabled());

    // The BSS type changes first, because under "Ad Hoc" the WPA kinds are disabled and one of
    // them is ticked next.
    page.FieldAs<QRadioButton>("bssBoth")->click();
    page.FieldAs<QCheckBox>("secWpa2Personal")->setChecked(true);
    page.FieldAs<QCheckBox>("band11b")->setChecked(true);
    page.FieldAs<QPushButton>("rogueApply")->click();
    ASSERT_TRUE(awtest::PumpUntil([&] { return !page.Busy(); }, 10000));
    EXPECT_EQ(Get(QStringLiteral(".1.3.6.1.4.1.38517.10.37.25.3.4.1.0")), QStringLiteral("3"));
    // The bands read were 9, that is 1 + 8; ticking 11b adds 4 and gives 13.
    EXPECT_EQ(Get(QStringLiteral(".1.3.6.1.4.1.38517.10.37.25.3.4.2.0")), QStringLiteral("13"));
    // The security read was 3; WPA2 Personal adds 32 and gives 35.
    EXPECT_EQ(Get(QStringLiteral(".1.3.6.1.4.1.38517.10.37.25.3.4.3.0")), QStringLiteral("35"));
    ModalSeam::SetResponder(previous);
    EXPECT_TRUE(texts.isEmpty());
}

} // namespace
