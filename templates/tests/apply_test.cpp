// Runs of templates through plug-ins: small recording plug-ins that show the
// calls and their order, and the TRV-6830 and TRV-4610 plug-ins against the
// access-point simulator, whose devices are then read with snmpget.

#include "plugins/shell/plugin_contract.h"
#include "templates/moldwork_state.h"
#include "templates/template_apply.h"
#include "templates/template_editor.h"
#include "templates/template_files.h"
#include "templates/template_manager.h"
#include "templates/template_text.h"
#include "templates/tests/moldwork_test_support.h"
#include "tests/apsim/simulator_process.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QWizard>
#include <QHostAddress>
#include <QProcess>
#include <QMenu>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dlfcn.h>

namespace {

using namespace moldworktest;

using TakeCallsFn = void (*)(QStringList *);
using HoldFn = void (*)(bool);

// Loads a plug-in and returns its handle. A failed load is recorded as a test failure but does not
// stop the caller, which gets a null handle. No handle is closed here, so a module stays loaded
// between tests and a second load of the same path yields the same handle with the module's state
// as it was left.
void *Module(const QString &path)
{
    // RTLD_LOCAL keeps the symbols of one plug-in out of the lookup of the next, which matters
    // because the recording modules export the same names. RTLD_NOW makes an unresolved symbol
    // fail here, with dlerror telling which, and not later inside a run.
    void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(handle, nullptr) << dlerror();
    return handle;
}

void *Recording(const char *name)
{
    return Module(QStringLiteral(AW_MOLDWORK_TEST_PLUGIN_DIR "/%1.plx").arg(QLatin1String(name)));
}

// Asks the given module for its recorded calls through the list it fills. Callers count on a take
// emptying the record: SetUp drops what an earlier test left, and the stop test adds up successive
// takes.
QStringList TakeCalls(void *module)
{
    QStringList calls;
    // The lookup goes through the module's own handle, so each recording plug-in answers with its
    // own record although the function name is the same in all of them.
    reinterpret_cast<TakeCallsFn>(dlsym(module, "RecordingTakeCalls"))(&calls);
    return calls;
}

// While the hold is on, a job that has entered the module stays there, so a test can look at a run
// half done. The hold lives in the module and outlasts the test that set it; TearDown lifts it.
void Hold(void *module, bool hold)
{
    reinterpret_cast<HoldFn>(dlsym(module, "RecordingHold"))(hold);
}

// Base of all run tests: a template home with its database, a message bar that collects the log
// lines, and four recording plug-ins. A test adds templates, starts them through the manager,
// waits for the row's result and then compares the calls the plug-ins recorded.
class TemplateRuns : public ::testing::Test
{
protected:
    void SetUp() override
    {
        alpha = Recording("rec_alpha");
        alphaSecond = Recording("rec_alpha_second");
        setOnly = Recording("rec_set_only");
        throws = Recording("rec_throws");
        // The modules stay loaded from test to test, so calls recorded earlier are thrown away
        // before the plug-ins are handed to the module state.
        for (void *module : {alpha, alphaSecond, setOnly, throws})
            TakeCalls(module);
        // The order counts: alpha stands before alphaSecond, and the by-address test expects the
        // earlier of two plug-ins for the same model to get every call.
        ModuleState().pluginModules = {alpha, alphaSecond, setOnly, throws};
    }
    // Runs also when a failed ASSERT ends a test between Hold(true) and Hold(false); without it
    // the still loaded module would hold the jobs of the next test as well.
    void TearDown() override { Hold(alpha, false); }

    // Finds the row by name at each call, so it does not depend on where the list places a
    // template. The result is a snapshot: read it again after the run has moved on. A row number
    // that is not in the list gives a default row.
    ManagerRow Row(const CTemplateManagerDlg &manager, const QString &name) const
    {
        return manager.Model()->Rows().value(manager.Model()->RowOfName(name));
    }
    // Waits for a result by its beginning, so "Complete" and "Complete (2 of 4 failed)" both end
    // the wait and the test checks the exact text afterwards. "Cancel" does not match and would
    // run into the time limit.
    bool WaitForResult(const CTemplateManagerDlg &manager, const QString &name, int ms = 20000)
    {
        return awtest::PumpUntil([&] { return Row(manager, name).result.startsWith(QStringLiteral("Complete")); }, ms);
    }
    static QString Set(const QString &ip, const QString &file) { return QStringLiteral("set %1 %2 -1").arg(ip, file); }

    TemplateHome home;
    MessageBar bar;
    void *alpha = nullptr;
    void *alphaSecond = nullptr;
    void *setOnly = nullptr;
    void *throws = nullptr;
};

// Four devices, four outcomes: the first goes to alpha and not to alphaSecond, the second to a
// plug-in that takes a configuration but gets no apply, the third has no plug-in, and the fourth
// fails because model names are compared with regard to case. That makes 2 of 4 failed.
TEST_F(TemplateRuns, ByAddressEachDeviceGoesToTheFirstPluginOfItsModel)
{
    const TemplateRecord record = AddTemplate(&home.db, QStringLiteral("by ip"), {QStringLiteral("ssid=a")}, [](TemplateRecord &r) {
        r.deviceType = kSelectByIp;
        r.devices = {{QStringLiteral("10.1.0.1"), QStringLiteral("REC-ALPHA"), 1, 0},
                     {QStringLiteral("10.1.0.2"), QStringLiteral("REC-SETONLY"), 1, 0},
                     {QStringLiteral("10.1.0.3"), QStringLiteral("REC-NOBODY"), 1, 0},
                     {QStringLiteral("10.1.0.4"), QStringLiteral("rec-alpha"), 1, 0}};
    });
    CTemplateManagerDlg manager;
    manager.RunTemplate(0);
    ASSERT_TRUE(WaitForResult(manager, record.name));
    // The pool is drained before the records are read, so no job can still add a call between the
    // result text and the comparison.
    manager.Pool()->waitForDone();
    // The comparison is of an ordered list: the configuration has to reach the plug-in before the
    // command that applies it.
    EXPECT_EQ(TakeCalls(alpha), QStringList({Set(QStringLiteral("10.1.0.1"), record.configFilePath),
                                             QStringLiteral("cmd 10.1.0.1 3")}));
    EXPECT_TRUE(TakeCalls(alphaSecond).isEmpty());
    EXPECT_EQ(TakeCalls(setOnly), QStringList{Set(QStringLiteral("10.1.0.2"), record.configFilePath)});
    const ManagerRow row = Row(manager, record.name);
    EXPECT_EQ(row.result, QStringLiteral("Complete (2 of 4 failed)"));
    EXPECT_FALSE(row.Busy());
    // Devices that failed count as done too, so the row reaches 4 although two of them were never
    // configured.
    EXPECT_EQ(row.done, 4);
    // The closing line is awaited on its own, and the texts are copied after it, so that the
    // checks below see the whole log of the run.
    ASSERT_TRUE(bar.WaitFor(QStringLiteral("Operation complete!")));
    const QStringList texts = bar.Texts();
    EXPECT_TRUE(texts.contains(QStringLiteral(": Multi-Config Set to 10.1.0.1 --- OK")));
    EXPECT_TRUE(texts.contains(QStringLiteral(": Device 10.1.0.1 --- Set Apply")));
    EXPECT_TRUE(texts.contains(QStringLiteral(": Multi-Config Set to 10.1.0.2 --- OK")));
    // The set-only device succeeded, yet no apply line may be logged for it, as its plug-in was
    // given no command.
    EXPECT_FALSE(texts.contains(QStringLiteral(": Device 10.1.0.2 --- Set Apply")));
    EXPECT_EQ(texts.filter(QStringLiteral("10.1.0.3")).size(), 1);
    EXPECT_EQ(texts.filter(QStringLiteral("10.1.0.4")).size(), 1);
    for (const auto &line : bar.lines) {
        if (line.second.contains(QStringLiteral("no plug-in")) || line.second.contains(QStringLiteral("failed")))
            EXPECT_EQ(line.first, 3006) << line.second.toStdString();
        else
            EXPECT_EQ(line.first, 3005) << line.second.toStdString();
    }
}

TEST_F(TemplateRuns, ByGroupAndByModelFromTheInventory)
{
    const int group = AddGroup(&home.db, QStringLiteral("Region"), QStringLiteral("North"));
    PutInGroup(&home.db, AddDevice(&home.db, QStringLiteral("10.2.0.2"), QStringLiteral("REC-ALPHA")), group);
    PutInGroup(&home.db, AddDevice(&home.db, QStringLiteral("10.2.0.4"), QStringLiteral("REC-SETONLY")), group);
    AddDevice(&home.db, QStringLiteral("10.2.0.6"), QStringLiteral("REC-SETONLY"));
    AddDevice(&home.db, QStringLiteral("10.2.0.8"), QStringLiteral("REC-ALPHA"));
    const TemplateRecord record = AddTemplate(&home.db, QStringLiteral("groups"), {QStringLiteral("ssid=g")}, [](TemplateRecord &r) {
        r.groups = {{QStringLiteral("Region"), QStringLiteral("North"), 1}, {QStringLiteral("Model"), QStringLiteral("REC-SETONLY"), 1}};
    });
    CTemplateManagerDlg manager;
    manager.SelectRows({0});
    manager.RunSelected();
    ASSERT_TRUE(WaitForResult(manager, record.name));
    manager.Pool()->waitForDone();
    EXPECT_EQ(TakeCalls(alpha), QStringList({Set(QStringLiteral("10.2.0.2"), record.configFilePath), QStringLiteral("cmd 10.2.0.2 3")}));
    QStringList setOnlyCalls = TakeCalls(setOnly);
    // The two devices of this plug-in are separate jobs and may finish in either order, so their
    // calls are sorted before the comparison. Alpha has one device here, whose set and cmd keep
    // their order within one job.
    setOnlyCalls.sort();
    EXPECT_EQ(setOnlyCalls, QStringList({Set(QStringLiteral("10.2.0.4"), record.configFilePath),
                                         Set(QStringLiteral("10.2.0.6"), record.configFilePath)}));
    EXPECT_EQ(Row(manager, record.name).result, QStringLiteral("Complete"));
}

// The plug-in throws for the first device and not for the second. The exception must stay within
// its own device: the other one is still configured and applied, and the result reads 1 of 2
// failed.
TEST_F(TemplateRuns, APluginsExceptionIsLoggedWithoutItsTagAndCountsAsFailed)
{
    const TemplateRecord record = AddTemplate(&home.db, QStringLiteral("throws"), {QStringLiteral("ssid=t")}, [](TemplateRecord &r) {
        r.deviceType = kSelectByIp;
        r.devices = {{QStringLiteral("10.3.0.1"), QStringLiteral("REC-THROWS"), 1, 0},
                     {QStringLiteral("10.3.0.2"), QStringLiteral("REC-THROWS"), 1, 0}};
    });
    CTemplateManagerDlg manager;
    manager.RunTemplate(0);
    ASSERT_TRUE(WaitForResult(manager, record.name));
    ASSERT_TRUE(bar.WaitFor(QStringLiteral("Operation complete!")));
    EXPECT_EQ(Row(manager, record.name).result, QStringLiteral("Complete (1 of 2 failed)"));
    // The text of the exception is expected as it stands after the tag is cut off, including the
    // blank at its end; dropping that blank makes the comparison fail.
    const QPair<int, QString> failure(3006, QStringLiteral(": Multi-Config Set to 10.3.0.1 --- No answer from 10.3.0.1 "));
    EXPECT_TRUE(bar.lines.contains(failure)) << bar.Texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(bar.Texts().join(QString()).contains(QStringLiteral("(SNMPClass)")));
    EXPECT_TRUE(bar.Texts().contains(QStringLiteral(": Device 10.3.0.2 --- Set Apply")));
    // A device whose configuration failed must not be told to apply it.
    EXPECT_FALSE(bar.Texts().contains(QStringLiteral(": Device 10.3.0.1 --- Set Apply")));
}

// A run with nothing to send or nobody to send it to ends as "Cancel" before any plug-in is
// called. The three templates cover an empty configuration, a group without members, and a
// by-address template with no address chosen.
TEST_F(TemplateRuns, AnEmptyFileOrNoDeviceCancelsTheRun)
{
    AddTemplate(&home.db, QStringLiteral("empty file"), {}, [](TemplateRecord &r) {
        r.deviceType = kSelectByIp;
        r.devices = {{QStringLiteral("10.4.0.1"), QStringLiteral("REC-ALPHA"), 1, 0}};
    });
    AddTemplate(&home.db, QStringLiteral("no device"), {QStringLiteral("ssid=x")}, [](TemplateRecord &r) {
        r.creatTime = r.creatTime.addSecs(1);
        r.groups = {{QStringLiteral("Region"), QStringLiteral("Nobody here"), 1}};
    });
    AddTemplate(&home.db, QStringLiteral("nothing chosen"), {QStringLiteral("ssid=x")}, [](TemplateRecord &r) {
        r.creatTime = r.creatTime.addSecs(2);
        r.deviceType = kSelectByIp;
        r.groups = {{QStringLiteral("Model"), QStringLiteral("REC-ALPHA"), 1}};   // ignored by address
    });
    // Puts a REC-ALPHA device into the inventory on purpose. If the by-address template heeded its
    // leftover model selection, it would find this device, and the empty record of alpha at the
    // end would no longer hold.
    AddDevice(&home.db, QStringLiteral("10.4.0.9"), QStringLiteral("REC-ALPHA"));
    CTemplateManagerDlg manager;
    struct Case { const char *name; const char *line; };
    const Case cases[] = {
        {"empty file", ": Multi-Config operation cancel --- No configuration need to set to AP(s)"},
        {"no device", ": Multi-Config operation cancel --- There is no Device has been selected"},
        {"nothing chosen", ": Multi-Config operation cancel --- There is no Device has been selected"},
    };
    for (const Case &c : cases) {
        // Each case starts with an empty log, so that the first line looked at below belongs to
        // this template and not to the one before.
        bar.lines.clear();
        manager.RunTemplate(manager.Model()->RowOfName(QString::fromUtf8(c.name)));
        // Checked straight after RunTemplate, without waiting: the decision to cancel is made
        // within that call. The log line is awaited separately.
        EXPECT_EQ(Row(manager, QString::fromUtf8(c.name)).result, QStringLiteral("Cancel")) << c.name;
        ASSERT_TRUE(bar.WaitFor(QString::fromUtf8(c.line))) << c.name;
        EXPECT_EQ(bar.lines.constFirst().first, 3006) << c.name;
    }
    EXPECT_TRUE(TakeCalls(alpha).isEmpty());
}

// One of two devices is held inside its plug-in while the other finishes, which freezes the run at
// half. The row has to stay busy, show 50 percent and turn down Run and Delete until the held job
// is let go.
TEST_F(TemplateRuns, TheRowStaysBusyUntilItsLastJobEndsAndASecondRunWaits)
{
    const TemplateRecord record = AddTemplate(&home.db, QStringLiteral("held"), {QStringLiteral("ssid=h")}, [](TemplateRecord &r) {
        r.deviceType = kSelectByIp;
        r.devices = {{QStringLiteral("10.5.0.1"), QStringLiteral("REC-ALPHA"), 1, 0},
                     {QStringLiteral("10.5.0.2"), QStringLiteral("REC-SETONLY"), 1, 0}};
    });
    CTemplateManagerDlg manager;
    manager.resize(900, 200);
    manager.show();
    // Set before the run starts; otherwise the alpha job could be through before the test looks,
    // and the row would no longer be busy.
    Hold(alpha, true);
    manager.SelectRows({0});
    manager.RunSelected();
    // The set-only device ends; the held one keeps the run going.
    ASSERT_TRUE(awtest::PumpUntil([&] { return Row(manager, record.name).done == 1; }, 20000));
    ManagerRow row = Row(manager, record.name);
    EXPECT_TRUE(row.Busy());
    EXPECT_EQ(row.result, QStringLiteral("..."));
    // One of two jobs done gives 50. After the run the same role returns -1, which the last line
    // of the test checks.
    EXPECT_EQ(manager.Model()->index(0, TemplateListModel::Status).data(TemplateListModel::ProgressRole).toInt(), 50);
    const QString shot = QDir(QStringLiteral(AW_MOLDWORK_TEST_PLUGIN_DIR)).filePath(QStringLiteral("manager-running.png"));
    manager.grab().save(shot);
    {
        // Run and Delete from the menu refuse a busy row.
        Answers answers([](const ModalSeam::Request &request) {
            // Answers Yes wherever Yes is offered, so a question before deleting would be
            // confirmed. The row is then kept by the busy check and not by a refused question.
            return int(request.buttons & QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::Ok);
        });
        manager.RunSelected();
        manager.DeleteSelected();
        // Two messages, one for RunSelected and one for DeleteSelected: each has to refuse by
        // itself.
        EXPECT_EQ(answers.Texts().filter(QStringLiteral("Template is busy, please wait...")).size(), 2);
    }
    Hold(alpha, false);
    ASSERT_TRUE(WaitForResult(manager, record.name));
    row = Row(manager, record.name);
    EXPECT_FALSE(row.Busy());
    EXPECT_EQ(row.result, QStringLiteral("Complete"));
    EXPECT_EQ(manager.Model()->index(0, TemplateListModel::Status).data(TemplateListModel::ProgressRole).toInt(), -1);
}

// Shut-down's stop: jobs not begun never call their plug-in, jobs inside a
// plug-in are waited for up to the bound (and reported as still running
// past it), the cut run is named with the devices it reached, a run that
// had ended is not, and a run started afterwards begins no job.
TEST_F(TemplateRuns, AStopDropsTheJobsNotBegunAndWaitsForThoseInsideAPlugin)
{
    // Must be larger than kMaxApplyThreads, so that jobs are left waiting in the pool when the
    // stop comes; with fewer devices there would be nothing to drop.
    constexpr int kHeldDevices = 40;
    const TemplateRecord ended = AddTemplate(&home.db, QStringLiteral("ended"), {QStringLiteral("ssid=e")}, [](TemplateRecord &r) {
        r.deviceType = kSelectByIp;
        r.devices = {{QStringLiteral("10.7.0.1"), QStringLiteral("REC-SETONLY"), 1, 0}};
    });
    const TemplateRecord held = AddTemplate(&home.db, QStringLiteral("held long"), {QStringLiteral("ssid=h")}, [&](TemplateRecord &r) {
        r.creatTime = r.creatTime.addSecs(1);
        r.deviceType = kSelectByIp;
        for (int i = 1; i <= kHeldDevices; ++i)
            r.devices << DeviceSelection{QStringLiteral("10.6.0.%1").arg(i), QStringLiteral("REC-ALPHA"), 1, 0};
    });
    CTemplateManagerDlg manager;
    manager.RunTemplate(manager.Model()->RowOfName(ended.name));
    ASSERT_TRUE(WaitForResult(manager, ended.name));
    // Drops the calls of the run that has ended. The check at the end of the test can then take an
    // empty record as proof that the late run began nothing.
    TakeCalls(setOnly);

    Hold(alpha, true);
    manager.RunTemplate(manager.Model()->RowOfName(held.name));
    QStringList calls;
    // Takes are added up, since each one empties the record. When the sum equals the thread limit,
    // every pool thread has entered the plug-in and is held there, and the remaining devices are
    // still waiting.
    ASSERT_TRUE(awtest::PumpUntil([&] {
        calls += TakeCalls(alpha);
        return calls.size() == CTemplateManagerDlg::kMaxApplyThreads;
    }, 20000));
    const QList<ApplyRun *> runs = manager.findChildren<ApplyRun *>();

    // 200 ms cannot be enough while the hold is on, so the stop has to come back with joined false
    // and not wait for ever. It still names the held run, with as many devices reached as there
    // are threads and 40 in total.
    MoldworkStopReport report = StopApplyRuns(manager.Pool(), runs, 200);
    EXPECT_FALSE(report.joined);
    ASSERT_EQ(report.cut.size(), 1);
    EXPECT_EQ(report.cut[0].name, held.name);
    EXPECT_EQ(report.cut[0].reached, CTemplateManagerDlg::kMaxApplyThreads);
    EXPECT_EQ(report.cut[0].total, kHeldDevices);

    // Released, the jobs inside the plug-in end; the others never begin.
    Hold(alpha, false);
    // A second stop on the same runs, now with the hold lifted and a long bound. It joins, and
    // reports the same run with the same number reached, so no waiting job slipped in between the
    // two stops.
    report = StopApplyRuns(manager.Pool(), runs, 20000);
    EXPECT_TRUE(report.joined);
    ASSERT_EQ(report.cut.size(), 1);
    EXPECT_EQ(report.cut[0].reached, CTemplateManagerDlg::kMaxApplyThreads);
    calls += TakeCalls(alpha);
    // Released jobs go on to their end: there is one set and one cmd for each thread, not just the
    // call that was recorded before the release. A larger number would mean that a dropped job had
    // begun.
    EXPECT_EQ(calls.filter(QStringLiteral("set ")).size(), CTemplateManagerDlg::kMaxApplyThreads);
    EXPECT_EQ(calls.filter(QStringLiteral("cmd ")).size(), CTemplateManagerDlg::kMaxApplyThreads);

    // A schedule firing after the stop begins nothing.
    manager.RunTemplate(manager.Model()->RowOfName(ended.name));
    manager.Pool()->waitForDone();
    EXPECT_TRUE(TakeCalls(setOnly).isEmpty());
    EXPECT_TRUE(TakeCalls(alpha).isEmpty());
}

// Compares the enabled entries of the menu for no row, one row and two rows. New and Import are
// offered in each case, Edit needs exactly one row, and Delete, Run and Export need at least one.
TEST_F(TemplateRuns, TheContextMenuFollowsTheSelectionAndAGuestGetsNone)
{
    AddTemplate(&home.db, QStringLiteral("one"), {QStringLiteral("a=1")});
    AddTemplate(&home.db, QStringLiteral("two"), {QStringLiteral("a=1")}, [](TemplateRecord &r) { r.creatTime = r.creatTime.addSecs(1); });
    CTemplateManagerDlg manager;
    auto enabled = [&](const QList<int> &rows) {
        manager.SelectRows(rows);
        // The caller owns the menu that MakeContextMenu returns, so it is deleted at the end of
        // each check. A guest gets a null pointer, which the last line of the test compares
        // directly.
        std::unique_ptr<QMenu> menu(manager.MakeContextMenu());
        QStringList names;
        for (QAction *action : menu->actions()) {
            if (action->isEnabled())
                names << action->text();
        }
        return names;
    };
    EXPECT_EQ(enabled({}), QStringList({QStringLiteral("&New"), QStringLiteral("&Import")}));
    EXPECT_EQ(enabled({0}), QStringList({QStringLiteral("&New"), QStringLiteral("&Delete"), QStringLiteral("&Edit"),
                                         QStringLiteral("&Run"), QStringLiteral("E&xport"), QStringLiteral("&Import")}));
    EXPECT_EQ(enabled({0, 1}), QStringList({QStringLiteral("&New"), QStringLiteral("&Delete"), QStringLiteral("&Run"),
                                            QStringLiteral("E&xport"), QStringLiteral("&Import")}));
    ModuleState().userLevel = kMoldworkGuest;
    manager.SelectRows({0});
    EXPECT_EQ(manager.MakeContextMenu(), nullptr);
}

// The real plug-ins against simulated devices.
// A once-only template due a few seconds ahead whose timer comes a second
// early: the plug-in gets the configuration and the apply once, and the
// run's end becomes the template's last run time.
TEST_F(TemplateRuns, AScheduledRunWhoseTimerComesEarlyReachesThePluginOnce)
{
    const QDateTime due(QDate(2026, 3, 4), QTime(10, 0));
    QDateTime now = due.addSecs(-5);
    // The function refers to the local variable, so each later assignment to now moves the clock
    // the manager reads; no real time has to pass.
    MoldworkClock::Set([&now] { return now; });
    const TemplateRecord record = AddTemplate(&home.db, QStringLiteral("soon"), {QStringLiteral("ssid=s")}, [&](TemplateRecord &r) {
        r.deviceType = kSelectByIp;
        r.devices = {{QStringLiteral("10.4.0.1"), QStringLiteral("REC-ALPHA"), 1, 0}};
        r.runStatus = kRunOnce;
        r.runTime = due;
    });
    CTemplateManagerDlg manager;
    const int timerId = Row(manager, record.name).timerId;
    now = due.addSecs(-1);
    // The timer is fired by hand at 09:59:59 for a template due at 10:00:00. The run is to start
    // with this firing, and the next one must not start it again.
    manager.OnTimer(timerId);
    const QDateTime end = due.addSecs(7);
    // The clock moves to 10:00:07 after the start and before the result is awaited. The last run
    // time must therefore be the end of the run and not its start or its due time.
    now = end;
    ASSERT_TRUE(WaitForResult(manager, record.name));
    // The timer armed by that firing fires in its turn.
    now = Row(manager, record.name).fireAt;
    manager.OnTimer(timerId);
    manager.Pool()->waitForDone();
    EXPECT_EQ(TakeCalls(alpha), QStringList({Set(QStringLiteral("10.4.0.1"), record.configFilePath),
                                             QStringLiteral("cmd 10.4.0.1 3")}));
    // The time is checked twice, in the manager's row and in the rows read back from the database,
    // so that it is known to be stored and not just shown.
    EXPECT_EQ(Row(manager, record.name).data.schedule.lastRunTime, end);
    EXPECT_EQ(TemplateStore(&home.db).Rows().value(0).schedule.lastRunTime, end);
    MoldworkClock::Set({});
}

// Adds the two real plug-ins and a simulator with five devices to the recording fixture. Devices
// at even indexes are entered as TRV-6830 and those at odd ones as TRV-9150; the tests rely on
// this when they pick Ip(0), Ip(1) or Ip(2).
class PluginRuns : public TemplateRuns
{
protected:
    void SetUp() override
    {
        TemplateRuns::SetUp();
        six = Module(QStringLiteral(AW_PLUGIN_DIR "/trv6830.plx"));
        four = Module(QStringLiteral(AW_PLUGIN_DIR "/trv4610.plx"));
        ASSERT_TRUE(six && four);
        apsim::SimulatorOptions options(5, {QStringLiteral("TRV-6830"), QStringLiteral("TRV-4610")});
        options.rebootSeconds = 1;
        sim = std::make_unique<apsim::SimulatorProcess>(options);
        ASSERT_TRUE(sim->Start()) << sim->LastError().toStdString();
        for (void *module : {six, four}) {
            // Points the plug-in at the simulator by its first address, the two community names
            // and its port. The address is handed over in network byte order, hence htonl on what
            // Qt returns in host order.
            auto set = reinterpret_cast<PlugSetSnmpParameterFn>(dlsym(module, kPlugSetSnmpParameterName));
            set(htonl(QHostAddress(QStringLiteral("127.1.0.1")).toIPv4Address()), "public", "private", sim->SnmpPort(), 100);
        }
        // Alpha stays first in the list although the simulated devices are not of its model; an
        // empty record afterwards shows that the model and not the position picks the plug-in.
        ModuleState().pluginModules = {alpha, six, four};
        // The TRV-4610 plug-in and its devices name their model "TRV-9150".
        for (int i = 0; i < 5; ++i)
            ids << AddDevice(&home.db, Ip(i), i % 2 ? QStringLiteral("TRV-9150") : QStringLiteral("TRV-6830"));
    }
    static QString Ip(int i) { return QStringLiteral("127.1.0.%1").arg(i + 1); }
    // Reads one object with the net-snmp tool, independently of the plug-ins. The options print
    // the value alone, and the quotes around strings are removed. One retry of two seconds stays
    // well within the 15 seconds allowed. When no answer comes the result is an empty string.
    QString SnmpGet(const QString &ip, const QString &oid)
    {
        QProcess get;
        get.start(QStringLiteral("snmpget"), {QStringLiteral("-v2c"), QStringLiteral("-c"), QStringLiteral("public"),
                                              QStringLiteral("-Oqv"), QStringLiteral("-r1"), QStringLiteral("-t2"),
                                              QStringLiteral("%1:%2").arg(ip).arg(sim->SnmpPort()), oid});
        get.waitForFinished(15000);
        return QString::fromUtf8(get.readAllStandardOutput()).trimmed().remove(QLatin1Char('"'));
    }

    // The editor's template saved for the first device by IP, then run.
    void SaveAndRunOnFirstDevice(COptionSheet *sheet, CTemplateManagerDlg *manager, const QString &name)
    {
        sheet->Device()->ByIp()->click();
        QTreeWidget *devices = sheet->Device()->DeviceList();
        // The box ticked next is taken by position, so the test first makes sure that the top
        // entry really is the first device.
        ASSERT_EQ(devices->topLevelItem(0)->text(0), Ip(0));
        devices->topLevelItem(0)->setCheckState(0, Qt::Checked);
        ASSERT_TRUE(sheet->SaveTemplate(manager));
        const int row = manager->Model()->RowOfName(name);
        ASSERT_GE(row, 0);
        manager->RunTemplate(row);
        ASSERT_TRUE(WaitForResult(*manager, name, 60000));
        EXPECT_EQ(Row(*manager, name).result, QStringLiteral("Complete")) << bar.Texts().join(';').toStdString();
    }

    void *six = nullptr;
    void *four = nullptr;
    std::unique_ptr<apsim::SimulatorProcess> sim;
    QList<int> ids;
};

const QString kSixSsid = QStringLiteral("1.3.6.1.4.1.38517.10.37.32.2.1.3.3.1.1.1.2.2");
const QString kFourKey = QStringLiteral("1.3.6.1.4.1.38517.10.37.25.2.1.3.3.2.2.1.2.1.1");

// Two templates run side by side, one chosen by model and one by group. The group also holds a
// device whose model no loaded plug-in serves, so that template ends with 1 of 3 failed while its
// two other devices are configured.
TEST_F(PluginRuns, TemplatesByModelAndByGroupReachTheSimulatedDevices)
{
    const int group = AddGroup(&home.db, QStringLiteral("Building"), QStringLiteral("Hall"));
    PutInGroup(&home.db, ids[1], group);
    PutInGroup(&home.db, ids[3], group);
    const int unknown = AddDevice(&home.db, QStringLiteral("127.1.0.9"), QStringLiteral("TRV-9999"));
    PutInGroup(&home.db, unknown, group);
    const TemplateRecord six = AddTemplate(&home.db, QStringLiteral("six"), {QStringLiteral("80211g_ssid=From template")},
                                           [](TemplateRecord &r) {
                                               r.groups = {{QStringLiteral("Model"), QStringLiteral("TRV-6830"), 1}};
                                           });
    // The key is written as hexadecimal pairs, 48 65 6C 6C 6F, and has to arrive at the device as
    // the five characters "Hello".
    const TemplateRecord four = AddTemplate(&home.db, QStringLiteral("four"),
                                            {QStringLiteral("80211a_keytype=ASCII"), QStringLiteral("80211a_key1=48656C6C6F")},
                                            [](TemplateRecord &r) {
                                                r.creatTime = r.creatTime.addSecs(1);
                                                r.groups = {{QStringLiteral("Building"), QStringLiteral("Hall"), 1}};
                                            });
    CTemplateManagerDlg manager;
    manager.SelectRows({0, 1});
    manager.RunSelected();
    ASSERT_TRUE(WaitForResult(manager, six.name, 60000));
    ASSERT_TRUE(WaitForResult(manager, four.name, 60000));
    EXPECT_EQ(Row(manager, six.name).result, QStringLiteral("Complete"));
    EXPECT_EQ(Row(manager, four.name).result, QStringLiteral("Complete (1 of 3 failed)"));
    for (int i : {0, 2, 4})
        EXPECT_EQ(SnmpGet(Ip(i), kSixSsid), QStringLiteral("From template")) << i;
    for (int i : {1, 3}) {
        bool keySet = false;
        // The key is looked for among all the sets the simulator recorded for the device, so its
        // place among the other writes does not matter.
        for (const apsim::SetRecord &set : sim->Sets(Ip(i)))
            keySet = keySet || (set.oid == kFourKey && set.value == QStringLiteral("Hello"));
        EXPECT_TRUE(keySet) << i;
        EXPECT_TRUE(bar.Texts().contains(QStringLiteral(": Device %1 --- Set Apply").arg(Ip(i))));
    }
    EXPECT_EQ(bar.Texts().filter(QStringLiteral("127.1.0.9")).size(), 1) << bar.Texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(TakeCalls(alpha).isEmpty());
}

TEST_F(PluginRuns, ADeviceThatDoesNotAnswerFailsAndTheOthersComplete)
{
    const TemplateRecord record = AddTemplate(&home.db, QStringLiteral("by ip"), {QStringLiteral("80211g_ssid=Two")},
                                              [](TemplateRecord &r) {
                                                  r.deviceType = kSelectByIp;
                                                  r.devices = {{QStringLiteral("127.1.0.1"), QStringLiteral("TRV-6830"), 1, 0},
                                                               {QStringLiteral("127.1.0.200"), QStringLiteral("TRV-6830"), 1, 0}};
                                              });
    CTemplateManagerDlg manager;
    manager.RunTemplate(0);
    ASSERT_TRUE(WaitForResult(manager, record.name, 60000));
    EXPECT_EQ(Row(manager, record.name).result, QStringLiteral("Complete (1 of 2 failed)"));
    EXPECT_EQ(SnmpGet(Ip(0), kSixSsid), QStringLiteral("Two"));
    EXPECT_EQ(bar.Texts().filter(QStringLiteral(": Multi-Config Set to 127.1.0.200 --- ")).size(), 1);
    EXPECT_FALSE(bar.Texts().join(QString()).contains(QStringLiteral("(SNMPClass)")));
}

// A template made in the editor, run on simulated devices: a WEP key typed
// as ASCII arrives as typed, the other device keeps its key.
TEST_F(PluginRuns, AnEditorTemplateSetsAnAsciiKeyAsTyped)
{
    CTemplateManagerDlg manager;
    Answers answers;
    COptionSheet sheet(&manager);
    sheet.SetMode(COptionSheet::CreateMode);
    ASSERT_NE(sheet.Exec(), QDialog::Rejected);
    sheet.General()->NameEdit()->setText(QStringLiteral("keys"));
    sheet.General()->ContentBox(CProDlgGeneral::Security)->click();   // 11G alone
    auto *security = static_cast<CSecurityTemplatePage *>(sheet.Page(TemplatePageOrder::Security11g));
    ASSERT_TRUE(sheet.PagesInSheet().contains(TemplatePageOrder::Security11g));
    // The indexes are set from code, and the page's update functions are called explicitly:
    // encryption first, then type and number of the key, then the limit of its length, and the
    // text last, when the field is ready for it.
    security->Encryption()->setCurrentIndex(1);
    security->UpdateKeyControls();
    security->KeyType()->setCurrentIndex(1);
    security->ValidKey()->setCurrentIndex(1);
    security->UpdateKeyLimit();
    // Five characters, the length of a short WEP key in ASCII. The equals sign and the blank are
    // there on purpose: configuration lines have the form name=value, and the value must come
    // through whole.
    security->KeyValue()->setText(QStringLiteral("K=y 5"));
    ASSERT_TRUE(security->OnKillActive());
    SaveAndRunOnFirstDevice(&sheet, &manager, QStringLiteral("keys"));
    // An ASSERT that fails in the helper leaves the helper alone, not this test. Without this
    // check the reads below would run on devices that were never configured.
    if (HasFatalFailure())
        return;
    const QString key2g = QStringLiteral("1.3.6.1.4.1.38517.10.37.32.2.1.3.3.2.2.1.2.2.2");
    EXPECT_EQ(SnmpGet(Ip(0), key2g), QStringLiteral("K=y 5"));
    EXPECT_EQ(SnmpGet(Ip(2), key2g), QString());
}

// A template made in the editor with radio and MAC-list settings: the 11a
// radio and the 11g access list of the device it names change, another
// device keeps its settings.
TEST_F(PluginRuns, AnEditorTemplateSetsRadioAndMacListSettings)
{
    CTemplateManagerDlg manager;
    Answers answers;
    COptionSheet sheet(&manager);
    sheet.SetMode(COptionSheet::CreateMode);
    ASSERT_NE(sheet.Exec(), QDialog::Rejected);
    CProDlgGeneral *general = sheet.General();
    general->NameEdit()->setText(QStringLiteral("radios"));
    general->ContentBox(CProDlgGeneral::Wireless)->click();
    general->ContentBox(CProDlgGeneral::Wireless11a)->click();
    general->ContentBox(CProDlgGeneral::Wireless11g)->click();   // 11A alone
    general->ContentBox(CProDlgGeneral::Filter)->click();        // 11G alone
    // The page list proves that the clicks left one radio for each subject: 11a for the wireless
    // settings and 11g for the filter. A value sent to the wrong radio then shows up in the table
    // below.
    ASSERT_EQ(sheet.PagesInSheet(), QList<int>({TemplatePageOrder::General, TemplatePageOrder::Wireless11a,
                                                TemplatePageOrder::Filter11g, TemplatePageOrder::Device,
                                                TemplatePageOrder::Schedule}));

    auto *wireless = static_cast<CWirelessTemplatePage *>(sheet.Page(TemplatePageOrder::Wireless11a));
    using W = CWirelessTemplatePage;
    // Ticks the box of each of the seven settings that are filled in below.
    for (int box : {W::Ssid, W::Channel, W::SsidBroadcast, W::Rate, W::Dtim, W::Beacon, W::Radio})
        wireless->Box(box)->setChecked(true);
    wireless->SsidEdit()->setText(QStringLiteral("Lobby 5=a"));
    wireless->ChannelList()->setCurrentText(QStringLiteral("44"));
    wireless->BroadcastEnable()->setChecked(false);
    wireless->RateList()->setCurrentText(QStringLiteral("24 Mb"));
    wireless->Number(W::Dtim)->setText(QStringLiteral("3"));
    wireless->Number(W::Beacon)->setText(QStringLiteral("250"));
    wireless->RadioList()->setCurrentText(QStringLiteral("Off"));
    ASSERT_TRUE(wireless->OnKillActive());

    auto *filter = static_cast<CFilterTemplatePage *>(sheet.Page(TemplatePageOrder::Filter11g));
    filter->AccessControl()->setCurrentText(QStringLiteral("Reject"));
    // The higher address is entered first. The device must hold them in ascending order, so the
    // check at the end cannot pass by keeping the order of typing.
    for (const char *mac : {"00AA11BB22CC", "001122334455"}) {
        filter->MacEdit()->setText(QLatin1String(mac));
        filter->SaveButton()->click();
    }
    ASSERT_EQ(filter->MacList()->count(), 2) << answers.Texts().join(';').toStdString();

    // Pictures of both pages as filled, to be looked at.
    const QDir shots(QStringLiteral(AW_MOLDWORK_TEST_PLUGIN_DIR));
    QWizard *wizard = sheet.Wizard();
    wizard->show();
    for (int order : {TemplatePageOrder::Wireless11a, TemplatePageOrder::Filter11g}) {
        // Steps through the wizard as a user would. From the general page the next one must be the
        // 11a page and then the 11g filter, with the pages that are not in the sheet skipped.
        wizard->next();
        ASSERT_EQ(wizard->currentId(), order) << answers.Texts().join(';').toStdString();
        wizard->grab().save(shots.filePath(QStringLiteral("template-%1.png").arg(sheet.Page(order)->Caption().replace(' ', '-'))));
    }
    wizard->hide();

    SaveAndRunOnFirstDevice(&sheet, &manager, QStringLiteral("radios"));
    if (HasFatalFailure())
        return;

    const QString root = QStringLiteral("1.3.6.1.4.1.38517.10.37.32.2.1.3.3.");
    // The MAC rows read as hexadecimal octets.
    const auto hex = [](QString text) { return text.remove(QLatin1Char(' ')).toUpper(); };
    // One object read from two devices of the same model: Ip(0), which the template names, and
    // Ip(2), which it does not. The second value catches a run that reaches more than its own
    // device.
    struct Expect
    {
        const char *oid;
        QString value;   // as the device holds it
        QString untouched;   // on the device the template does not name
    };
    // The values are in the device's form and not in the editor's: "24 Mb" is held as 24, "Off"
    // and the cleared broadcast box as 0, and "Reject" as 2. The last number of an object is the
    // radio.
    const Expect expects[] = {
        {"1.1.1.2.1", QStringLiteral("Lobby 5=a"), QStringLiteral("Norvale-6830a")},
        {"1.1.1.3.1", QStringLiteral("0"), QStringLiteral("1")},
        {"1.1.1.4.1", QStringLiteral("44"), QStringLiteral("36")},
        {"1.1.1.12.1", QStringLiteral("24"), QStringLiteral("54")},
        {"1.1.1.18.1", QStringLiteral("250"), QStringLiteral("100")},
        {"1.1.1.19.1", QStringLiteral("3"), QStringLiteral("1")},
        {"1.1.1.24.1", QStringLiteral("0"), QStringLiteral("1")},
        // The 11g radio is not part of the template.
        {"1.1.1.2.2", QStringLiteral("Norvale-6830g"), QStringLiteral("Norvale-6830g")},
        {"2.3.2.1.2.2", QStringLiteral("2"), QStringLiteral("3")},
        {"2.3.2.1.2.1", QStringLiteral("3"), QStringLiteral("3")},
    };
    for (const Expect &e : expects) {
        EXPECT_EQ(SnmpGet(Ip(0), root + QLatin1String(e.oid)), e.value) << e.oid;
        EXPECT_EQ(SnmpGet(Ip(2), root + QLatin1String(e.oid)), e.untouched) << e.oid;
    }
    // The 11g list in ascending order.
    EXPECT_EQ(hex(SnmpGet(Ip(0), root + QStringLiteral("2.3.3.1.3.2.1"))), QStringLiteral("001122334455"));
    EXPECT_EQ(hex(SnmpGet(Ip(0), root + QStringLiteral("2.3.3.1.3.2.2"))), QStringLiteral("00AA11BB22CC"));
    EXPECT_EQ(hex(SnmpGet(Ip(0), root + QStringLiteral("2.3.3.1.3.2.3"))), QStringLiteral("000000000000"));
    EXPECT_EQ(hex(SnmpGet(Ip(2), root + QStringLiteral("2.3.3.1.3.2.1"))), QStringLiteral("000000000000"));
}

// A template run by model over devices of one model, served by one plug-in
// alone: the single-band TRV-6840, and the TRV-9150 under trv9150.plx (the
// build without PlugSystemCmd) with no trv4610.plx beside it.
struct ModelRun
{
    const char *plugin;
    const char *simulatorModel;
    const char *modelName;
    // Without a dot at its end; Value and the test add the dot before the rest of the object.
    const char *mibRoot;
    QStringList lines;
    QList<QPair<const char *, const char *>> expected;   // object under the root, value
    bool systemCommand;                                  // the plug-in restarts through PlugSystemCmd
};

// GoogleTest calls this to print a parameter in its messages; without it the structure would be
// shown as raw bytes.
void PrintTo(const ModelRun &run, std::ostream *out)
{
    *out << run.simulatorModel;
}

// Runs the same test for each ModelRun with one real plug-in loaded beside alpha, and three
// simulated devices of one model. The simulator's name and the inventory's name are separate
// fields, as they need not agree.
class ModelRuns : public TemplateRuns, public ::testing::WithParamInterface<ModelRun>
{
protected:
    void SetUp() override
    {
        TemplateRuns::SetUp();
        module = Module(QStringLiteral(AW_PLUGIN_DIR "/") + QLatin1String(GetParam().plugin));
        ASSERT_NE(module, nullptr);
        apsim::SimulatorOptions options(3, {QLatin1String(GetParam().simulatorModel)});
        sim = std::make_unique<apsim::SimulatorProcess>(options);
        ASSERT_TRUE(sim->Start()) << sim->LastError().toStdString();
        auto set = reinterpret_cast<PlugSetSnmpParameterFn>(dlsym(module, kPlugSetSnmpParameterName));
        // The function is called right after, so a plug-in that does not export it has to end the
        // set-up here.
        ASSERT_NE(set, nullptr);
        set(htonl(QHostAddress(QStringLiteral("127.1.0.1")).toIPv4Address()), "public", "private", sim->SnmpPort(), 100);
        ModuleState().pluginModules = {alpha, module};
        for (int i = 0; i < 3; ++i) {
            AddDevice(&home.db, Ip(i), QLatin1String(GetParam().modelName));
            ASSERT_TRUE(sim->ClearGets(Ip(i)));
        }
    }
    static QString Ip(int i) { return QStringLiteral("127.1.0.%1").arg(i + 1); }
    QString Value(const QString &ip, const QString &relative)
    {
        QChar type;
        QString value;
        return sim->GetValue(ip, QLatin1String(GetParam().mibRoot) + u'.' + relative, &type, &value) ? value
                                                                                                      : QStringLiteral("<none>");
    }

    void *module = nullptr;
    std::unique_ptr<apsim::SimulatorProcess> sim;
};

TEST_P(ModelRuns, ATemplateByModelReachesEachDeviceOfTheModel)
{
    const ModelRun &run = GetParam();
    const TemplateRecord record = AddTemplate(&home.db, QStringLiteral("by model"), run.lines, [&](TemplateRecord &r) {
        r.groups = {{QStringLiteral("Model"), QLatin1String(run.modelName), 1}};
    });
    CTemplateManagerDlg manager;
    manager.RunTemplate(0);
    ASSERT_TRUE(WaitForResult(manager, record.name, 60000));
    EXPECT_EQ(Row(manager, record.name).result, QStringLiteral("Complete")) << bar.Texts().join(u'\n').toStdString();
    const QString root = QLatin1String(run.mibRoot) + u'.';
    for (int i = 0; i < 3; ++i) {
        for (const auto &[object, value] : run.expected)
            EXPECT_EQ(Value(Ip(i), QLatin1String(object)), QLatin1String(value)) << object << " of " << i;
        EXPECT_TRUE(bar.Texts().contains(QStringLiteral(": Multi-Config Set to %1 --- OK").arg(Ip(i))));
        // An equality and not a plain check for presence: with a plug-in that has the command the
        // line must be there, and with one that lacks it the line must be absent.
        EXPECT_EQ(bar.Texts().contains(QStringLiteral(": Device %1 --- Set Apply").arg(Ip(i))), run.systemCommand);
        // Each write is kept as object=value with the root cut off. The size of root includes its
        // dot, so a channel set to 11 reads "2.1.3.3.1.1.1.4.1=11".
        QStringList sent;
        for (const apsim::SetRecord &set : sim->Sets(Ip(i)))
            sent << set.oid.mid(root.size()) + u'=' + set.value;
        // Nothing of a radio the model does not have.
        if (QLatin1String(run.simulatorModel) == QLatin1String("TRV-6840")) {
            // The 6840 template also carries an 80211a_ssid line. It must leave no trace, so no
            // radio object ending in .2 may have been written. The part before the first equals
            // sign is compared, so a value that ends in .2 does no harm.
            for (const QString &set : std::as_const(sent))
                EXPECT_FALSE(set.section(u'=', 0, 0).startsWith(QStringLiteral("2.1.3.3."))
                             && set.section(u'=', 0, 0).endsWith(QStringLiteral(".2")))
                    << set.toStdString();
        }
        // The run reached no object the device lacks, and no device restarted.
        EXPECT_EQ(sim->Misses(Ip(i)), QStringList());
        EXPECT_FALSE(sent.contains(QStringLiteral("4.2.1.0=1"))) << sent.join(u' ').toStdString();
    }
}

// The 11g radio sits at index 1 on the single-band model and at index 2 on the other, which is why
// 80211g_ssid is expected under different objects in the two cases.
INSTANTIATE_TEST_SUITE_P(
    Models, ModelRuns,
    ::testing::Values(
        ModelRun{"trv6840.plx", "TRV-6840", "TRV-6840", "1.3.6.1.4.1.38517.10.37.20",
                 {QStringLiteral("80211g_ssid=Lobby 6840"), QStringLiteral("80211g_channel=11"),
                  QStringLiteral("80211g_beacon_interval=250"), QStringLiteral("80211a_ssid=not this model's")},
                 {{"2.1.3.3.1.1.1.2.1", "Lobby 6840"}, {"2.1.3.3.1.1.1.4.1", "11"}, {"2.1.3.3.1.1.1.18.1", "250"}},
                 true},
        ModelRun{"trv9150.plx", "TRV-9150", "TRV-9150", "1.3.6.1.4.1.38517.10.37.25",
                 {QStringLiteral("80211a_ssid=Hall 9150 a"), QStringLiteral("80211g_ssid=Hall 9150 g"),
                  QStringLiteral("80211g_channel=11")},
                 {{"2.1.3.3.1.1.1.2.1", "Hall 9150 a"}, {"2.1.3.3.1.1.1.2.2", "Hall 9150 g"},
                  {"2.1.3.3.1.1.1.4.2", "11"}},
                 false}),
    [](const ::testing::TestParamInfo<ModelRun> &info) {
        // Test names may hold letters, digits and underscores, so the dash at position 3 is taken
        // out: "TRV-6840" becomes "TRV6840".
        return std::string(info.param.simulatorModel).erase(3, 1);
    });

} // namespace
