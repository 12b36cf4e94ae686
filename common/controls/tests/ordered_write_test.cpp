// The contract's ordered write and read against a simulated TRV-4610
// (tests/apsim): the order the device's set log shows, the stop at the first
// refusal, a window that keeps running its events while a slow device
// answers, a page closed in the middle, and reads in turn past a table that
// gets no answer.
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/page_binder.h"
#include "common/controls/settings_page.h"
#include "common/nv_option_list.h"
#include "controls_test_support.h"
#include "tests/apsim/simulator_process.h"

#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

#include <utility>

namespace {

const QString kOrderedDevice = QStringLiteral("127.1.0.1");
// The object ids with their final .0, as the simulator's logs of sets and gets spell them.
const QString kOrderedServerOid = QStringLiteral("1.3.6.1.4.1.38517.10.37.25.4.8.1.0");
const QString kOrderedDaylightOid = QStringLiteral("1.3.6.1.4.1.38517.10.37.25.4.8.3.0");
const QString kOrderedVlanOid = QStringLiteral("1.3.6.1.4.1.38517.10.37.25.4.12.2.0");

// The pair's number is what goes to the device: "On" is written as 1, and the device's own 0 is
// shown as "Off".
const OptionPair kOrderedSwitchPairs[] = {{0, "Off"}, {1, "On"}, kOptionEnd};
NvOptionList g_orderedSwitch(kOrderedSwitchPairs);

const SnmpVarEntry kOrderedServerTable[] = {
    {"1.3.6.1.4.1.38517.10.37.25.4.8.1", "sntpServerIpAddress", SyntaxIpAddress, AccessReadWrite},
    {},
};
const SnmpVarEntry kOrderedDaylightTable[] = {
    {"1.3.6.1.4.1.38517.10.37.25.4.8.3", "sntpDayLightSaving", SyntaxInteger, AccessReadWrite, &g_orderedSwitch},
    {},
};
// This entry carries its .0 itself and is bound as MVT_SV. The two tables above leave it out and
// are bound as SVT_SV, yet the device's log shows their ids with .0 as well.
const SnmpVarEntry kOrderedVlanTable[] = {
    {"1.3.6.1.4.1.38517.10.37.25.4.12.2.0", "managerVLANID", SyntaxInteger, AccessReadWrite},
    {},
};

const PageField kOrderedServerFields[] = {
    {QT_TRANSLATE_NOOP("COrderedTestPage", "Time Server:"), "server", FieldKind::IpAddress, 0}};
const PageField kOrderedDaylightFields[] = {
    {QT_TRANSLATE_NOOP("COrderedTestPage", "Daylight Saving:"), "daylight", FieldKind::Combo, 0}};
const PageField kOrderedVlanFields[] = {
    {QT_TRANSLATE_NOOP("COrderedTestPage", "Manager VLAN:"), "vlan", FieldKind::Edit, 0},
    {QT_TRANSLATE_NOOP("COrderedTestPage", "Note:"), "note", FieldKind::Edit}};

// Writes the VLAN (a synchronous binder), then the server, then the daylight
// setting, with a step of its own between the first two.
class COrderedTestPage : public CSettingsPage
{
    Q_OBJECT
public:
    COrderedTestPage()
    {
        // The binders come first because AddFields ties the fields to them. The VLAN binder is the
        // one in synchronous mode, so the tests can check that an ordered write gives it that mode
        // back.
        vlan = AddBinder(kOrderedVlanTable, MVT_SV, 0, QStringLiteral("VLAN"));
        vlan->SetMode(CPageBinderBase::Synchronous);
        server = AddBinder(kOrderedServerTable, SVT_SV, 0, QStringLiteral("Server"));
        daylight = AddBinder(kOrderedDaylightTable, SVT_SV, 0, QStringLiteral("Daylight"));
        AddFields(kOrderedVlanFields, vlan);
        AddFields(kOrderedServerFields, server);
        AddFields(kOrderedDaylightFields, daylight);
        // The second text is shown after a successful apply and the third after a failed one.
        SetStatusTexts({QString(), QStringLiteral("written"), QStringLiteral("not written")});
    }
    // Points all binders at the simulated device. It must run before the first read or write, and
    // with no retries an unanswered request fails after a single timeout.
    void Aim(quint16 port)
    {
        for (CPageBinder *binder : Binders()) {
            binder->request.agentAddress = kOrderedDevice;
            binder->request.port = port;
            binder->request.version = 1;
            binder->request.readCommunity = QStringLiteral("public");
            binder->request.writeCommunity = QStringLiteral("private");
            binder->request.timeout = 3000;
            binder->request.retries = 0;
        }
    }
    // Reads in turn, outside the apply.
    void ReadInTurn(QList<PageStep> steps) { RunInOrder(std::move(steps), [this](const SnmpResult &r) {
        log << QStringLiteral("read %1").arg(r.code);
    }); }

    CPageBinder *vlan = nullptr;
    CPageBinder *server = nullptr;
    CPageBinder *daylight = nullptr;
    QStringList log;
    // The device's own apply after the writes; none: answered at once.
    std::function<void(bool written, StepDone answered)> endWrites;

protected:
    // The apply stays open until answered is called. Without a hook it is called at once with a
    // default result, whose code 0 means success; a write that was refused before still makes the
    // apply fail.
    void EndWrites(bool written, StepDone answered) override
    {
        if (endWrites)
            endWrites(written, std::move(answered));
        else
            answered(SnmpResult());
    }
    QList<PageStep> OrderedWrites() override
    {
        // The steps run after OrderedWrites has returned, so the inner function copies this and
        // name and refers to no local. The names are string literals, which outlive the steps.
        const auto heard = [this](const char *name) {
            return [this, name](const SnmpResult &result) { log << QStringLiteral("%1 %2").arg(name).arg(result.code); };
        };
        return {
            PageStep::Write(vlan).OnResult(heard("vlan")),
            PageStep::Call([this] { log << QStringLiteral("own step, vlan mode %1").arg(vlan->GetMode()); }),
            PageStep::Write(server).OnResult(heard("server")),
            PageStep::Write(daylight).OnResult(heard("daylight")),
        };
    }
    // Logs 1 for a failure and 0 for success, the reverse of the flag in the Applied signal.
    void OnApplied(const SnmpResult &result) override { log << QStringLiteral("applied %1").arg(result.code != 0); }
};

class OrderedWriteOnDevice : public controlstest::PluginSessionTest
{
protected:
    // The order matters: the session runs before the page exists, the simulator must be started
    // before its port can be asked for, and the set log is cleared last so that it holds just what
    // the test's apply writes.
    void SetUp() override
    {
        PluginSessionTest::SetUp();
        ASSERT_TRUE(sim.Start()) << sim.LastError().toStdString();
        page = new COrderedTestPage;
        page->Aim(quint16(sim.SnmpPort()));
        page->FieldAs<QLineEdit>("vlan")->setText(QStringLiteral("7"));
        page->FieldAs<CNotifyIPAddressCtrl>("server")->SetAddress(QStringLiteral("10.1.2.3"));
        page->FieldAs<QComboBox>("daylight")->setCurrentIndex(1);
        ASSERT_TRUE(sim.ClearSets(kOrderedDevice));
    }
    void TearDown() override
    {
        // The page goes before the session its binders use. A test may have deleted it already;
        // the QPointer is null then and the delete does nothing.
        delete page;
        PluginSessionTest::TearDown();
    }
    QString DeviceValue(const QString &oid)
    {
        QChar type;
        QString value;
        // "?" marks a failed query, so it cannot be mistaken for an empty value.
        return sim.GetValue(kOrderedDevice, oid, &type, &value) ? value : QStringLiteral("?");
    }
    // The objects of the device's accepted set requests, one line per request.
    QStringList SetOrder()
    {
        QStringList order;
        // 0 means that no request has been seen yet, so the first record opens a line before
        // last() is used. Two objects set in one request share a line: requests 1, 1, 2 give two
        // lines, the first with two ids.
        int request = 0;
        for (const apsim::SetRecord &set : sim.Sets(kOrderedDevice)) {
            if (set.request != request)
                order << QString();
            request = set.request;
            order.last() += (order.last().isEmpty() ? QString() : QStringLiteral(" ")) + set.oid;
        }
        return order;
    }

    apsim::SimulatorProcess sim{apsim::SimulatorOptions(1, {QStringLiteral("TRV-4610")})};
    QPointer<COrderedTestPage> page;
};

TEST_F(OrderedWriteOnDevice, EachWriteGoesOutAfterTheOneBeforeWasAcknowledged)
{
    QSignalSpy applied(page.data(), &CSettingsPage::Applied);
    QSignalSpy status(page.data(), &CSettingsPage::StatusText);
    // True means just that the apply was started; its outcome comes later with Applied, so the
    // test has to pump events.
    ASSERT_TRUE(page->Apply());
    ASSERT_TRUE(awtest::PumpUntil([&] { return !applied.isEmpty(); }, 20000));
    EXPECT_TRUE(applied[0][0].toBool());
    // Three lines with one id each: every binder sent a request of its own, in the steps' order.
    EXPECT_EQ(SetOrder(), (QStringList{kOrderedVlanOid, kOrderedServerOid, kOrderedDaylightOid}));
    EXPECT_EQ(page->log, (QStringList{"vlan 0", "own step, vlan mode 0", "server 0", "daylight 0", "applied 0"}))
        << "the synchronous binder is back in its mode once its step ended";
    EXPECT_EQ(page->vlan->GetMode(), CPageBinderBase::Synchronous);
    EXPECT_EQ(DeviceValue(kOrderedVlanOid), "7");
    EXPECT_EQ(DeviceValue(kOrderedServerOid), "10.1.2.3");
    EXPECT_EQ(DeviceValue(kOrderedDaylightOid), "1");
    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(status.last()[0].toString(), "written");
    EXPECT_FALSE(page->IsBusy());
}

TEST_F(OrderedWriteOnDevice, TheFirstRefusalEndsTheWriteAndIsItsResult)
{
    // The refusal names the object without its .0 and still hits the write to the instance.
    ASSERT_TRUE(sim.Refuse(kOrderedDevice, {QStringLiteral("1.3.6.1.4.1.38517.10.37.25.4.8.1")}));
    QSignalSpy applied(page.data(), &CSettingsPage::Applied);
    QSignalSpy status(page.data(), &CSettingsPage::StatusText);
    ASSERT_TRUE(page->Apply());
    ASSERT_TRUE(awtest::PumpUntil([&] { return !applied.isEmpty(); }, 20000));
    EXPECT_FALSE(applied[0][0].toBool());
    EXPECT_EQ(SetOrder(), QStringList{kOrderedVlanOid}) << "nothing after the refused server";
    // The lines are picked by index below, so a shorter log must end the test here.
    ASSERT_GE(page->log.size(), 4);
    EXPECT_EQ(page->log.mid(0, 2), (QStringList{"vlan 0", "own step, vlan mode 0"}));
    // The exact error code is left open; it just has to differ from success.
    EXPECT_TRUE(page->log[2].startsWith("server ") && page->log[2] != "server 0") << page->log[2].toStdString();
    EXPECT_EQ(page->log.mid(3), QStringList{"applied 1"});
    // The page's combo box stands on "On", so a 0 on the device shows that the daylight write did
    // not go out.
    EXPECT_EQ(DeviceValue(kOrderedDaylightOid), "0");
    EXPECT_EQ(status.last()[0].toString(), "not written");
    EXPECT_FALSE(page->IsBusy());
    EXPECT_EQ(page->vlan->GetMode(), CPageBinderBase::Synchronous);
}

// A device that takes its settings only when told: the apply's end waits
// for its answer. Until then the page is busy and tells nothing; a refused
// device apply is the apply's failure, and a failed write asks for no
// device apply (EndWrites hears it was not written).
TEST_F(OrderedWriteOnDevice, SuccessIsToldOnlyOnceTheDevicesOwnApplyAnswered)
{
    struct Case
    {
        const char *what;
        bool refuseServer;
        int answer;          // the device apply's answer
        bool expectWritten;  // what EndWrites hears
        bool expectApplied;
    };
    const Case cases[] = {
        {"taken and applied", false, 0, true, true},
        {"taken, apply refused", false, -5, true, false},
        {"a write refused", true, 0, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // All cases use the same page and device, so a refusal set by an earlier case must not
        // reach the next one.
        ASSERT_TRUE(sim.ClearRefusals(kOrderedDevice));
        if (c.refuseServer) {
            ASSERT_TRUE(sim.Refuse(kOrderedDevice, {QStringLiteral("1.3.6.1.4.1.38517.10.37.25.4.8.1")}));
        }
        StepDone pending;
        // Starts as the opposite of what is expected, so the check fails if EndWrites does not set
        // it.
        bool heardWritten = !c.expectWritten;
        // The hook refers to locals of this loop turn, so each turn has to install its own before
        // it calls Apply.
        page->endWrites = [&](bool written, StepDone answered) {
            heardWritten = written;
            pending = std::move(answered);
        };
        QSignalSpy applied(page.data(), &CSettingsPage::Applied);
        QSignalSpy status(page.data(), &CSettingsPage::StatusText);
        ASSERT_TRUE(page->Apply());
        // The callback arrives once the writes have ended, by success or by refusal. Holding it
        // back keeps the apply open for the checks that follow.
        ASSERT_TRUE(awtest::PumpUntil([&] { return bool(pending); }, 20000));
        EXPECT_EQ(heardWritten, c.expectWritten);
        EXPECT_TRUE(applied.isEmpty()) << "no end before the device answered";
        EXPECT_TRUE(page->IsBusy());
        // Other status texts may appear meanwhile; just the success text would be too early.
        for (const QList<QVariant> &text : std::as_const(status))
            EXPECT_NE(text[0].toString(), QStringLiteral("written"));
        SnmpResult answer;
        answer.code = c.answer;
        answer.message = QStringLiteral("the device's apply");
        // Takes the callback out and leaves pending empty. The local copy can then be called a
        // second time below.
        const StepDone answered = std::exchange(pending, {});
        answered(answer);
        // No events are pumped in between: Applied is sent from within the answer's call.
        ASSERT_EQ(applied.size(), 1);
        EXPECT_EQ(applied[0][0].toBool(), c.expectApplied);
        EXPECT_EQ(status.last()[0].toString(), c.expectApplied ? "written" : "not written");
        EXPECT_FALSE(page->IsBusy());
        // A second answer is dropped.
        answered(SnmpResult());
        EXPECT_EQ(applied.size(), 1);
    }
    ASSERT_TRUE(sim.ClearRefusals(kOrderedDevice));
}

TEST_F(OrderedWriteOnDevice, TheWindowRunsItsEventsWhileASlowDeviceAnswers)
{
    // The delay keeps the first write unanswered long enough for the busy state to be seen.
    ASSERT_TRUE(sim.SetReplyDelay(kOrderedDevice, 400));
    QSignalSpy applied(page.data(), &CSettingsPage::Applied);
    QSignalSpy busy(page.data(), &CSettingsPage::BusyChanged);
    ASSERT_TRUE(page->Apply());
    // Apply has returned before the device answered anything.
    EXPECT_TRUE(page->IsBusy());
    EXPECT_TRUE(applied.isEmpty());
    ASSERT_FALSE(busy.isEmpty());
    EXPECT_TRUE(busy.last()[0].toBool());
    // The thread's events run meanwhile, and a second apply is refused.
    bool eventRan = false;
    bool busyWhenItRan = false;
    // Runs as soon as the thread gets back to its events, so busyWhenItRan shows whether that
    // happened while the apply was still open.
    QTimer::singleShot(0, page, [&] {
        eventRan = true;
        busyWhenItRan = page->IsBusy();
    });
    ASSERT_TRUE(awtest::PumpUntil([&] { return eventRan; }, 5000));
    EXPECT_TRUE(busyWhenItRan);
    EXPECT_FALSE(page->Apply()) << "busy: no second apply";
    ASSERT_TRUE(awtest::PumpUntil([&] { return !applied.isEmpty(); }, 30000));
    EXPECT_TRUE(applied[0][0].toBool());
    // Still three requests: the refused second apply added none.
    EXPECT_EQ(SetOrder(), (QStringList{kOrderedVlanOid, kOrderedServerOid, kOrderedDaylightOid}));
    EXPECT_FALSE(page->IsBusy());
    EXPECT_FALSE(busy.last()[0].toBool());
}

TEST_F(OrderedWriteOnDevice, NothingRunsOnceThePageIsGone)
{
    ASSERT_TRUE(sim.SetReplyDelay(kOrderedDevice, 300));
    ASSERT_TRUE(page->Apply());
    // Waits for the first accepted set, so the page is deleted in the middle of the run and not
    // before it.
    ASSERT_TRUE(awtest::PumpUntil([&] { return sim.Sets(kOrderedDevice).size() >= 1; }, 20000));
    // The server write may be out already; the page goes now.
    delete page;
    const int written = SetOrder().size();
    // The VLAN write, and perhaps the server write that was already on its way; a third would be
    // the daylight write.
    EXPECT_LE(written, 2);
    // The write in flight is answered 300 ms after it came; a next one
    // would follow that answer at once.
    awtest::PumpForAbsenceCheck(1500);
    EXPECT_EQ(SetOrder().size(), written) << "no write after the page went";
    EXPECT_EQ(DeviceValue(kOrderedDaylightOid), "0");
}

TEST_F(OrderedWriteOnDevice, ReadsInTurnGoOnPastATableThatGetsNoAnswer)
{
    // The server's read asks with a community the device does not know.
    page->server->request.readCommunity = QStringLiteral("nobody");
    // The read is meant to fail, and a short timeout keeps the test from waiting for the longer
    // one set by Aim.
    page->server->request.timeout = 300;
    // Leaves in the get log just the reads of the run below.
    ASSERT_TRUE(sim.ClearGets(kOrderedDevice));
    QStringList heard;
    page->ReadInTurn({
        PageStep::Read(page->server).ContinueOnFailure().OnResult([&](const SnmpResult &r) {
            heard << QStringLiteral("server %1").arg(r.code != 0);
        }),
        PageStep::Read(page->vlan).OnResult([&](const SnmpResult &r) { heard << QStringLiteral("vlan %1").arg(r.code); }),
        PageStep::Read(page->daylight),
    });
    EXPECT_TRUE(page->IsBusy());
    // The page's log is filled at the end of the run, so this also keeps heard alive until the
    // steps are done with it.
    ASSERT_TRUE(awtest::PumpUntil([&] { return !page->log.isEmpty(); }, 20000));
    EXPECT_EQ(heard, (QStringList{"server 1", "vlan 0"}));
    EXPECT_EQ(page->log, QStringList{"read 0"}) << "a failure that goes on is not the run's";
    EXPECT_FALSE(page->IsBusy());
    // SetUp put the combo box on "On", so "Off" can come just from the device's value.
    EXPECT_EQ(page->FieldAs<QComboBox>("daylight")->currentText(), "Off");
    // The device answered the reads in the steps' order.
    QStringList order;
    // Joins repeated reads of one object: VLAN, VLAN, daylight becomes VLAN, daylight. The
    // server's id is absent because its request got no answer.
    for (const apsim::ObjectReadRecord &read : sim.Gets(kOrderedDevice)) {
        if (order.isEmpty() || order.last() != read.oid)
            order << read.oid;
    }
    EXPECT_EQ(order, (QStringList{kOrderedVlanOid, kOrderedDaylightOid}));
}

} // namespace

#include "ordered_write_test.moc"
