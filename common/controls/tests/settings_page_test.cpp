// The page contract against a simulated TRV-4610 (tests/apsim): a page made
// from a field table over the device's SNTP objects, with a check, a
// connection test the test controls, and completion hooks that record when
// they ran.
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/page_binder.h"
#include "common/controls/settings_page.h"
#include "common/controls/window_status.h"
#include "common/nv_exception.h"
#include "common/nv_option_list.h"
#include "controls_test_support.h"
#include "tests/apsim/simulator_process.h"
#include "tests/support/apply_lines.h"

#include <QFormLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

const QString kPageDevice = QStringLiteral("127.1.0.1");
const QString kServerOid = QStringLiteral("1.3.6.1.4.1.38517.10.37.25.4.8.1.0");
const QString kDaylightOid = QStringLiteral("1.3.6.1.4.1.38517.10.37.25.4.8.3.0");

const OptionPair kSwitchPairs[] = {{0, "Off"}, {1, "On"}, kOptionEnd};
const OptionPair kModePairs[] = {{0, "Manual"}, {1, "Server"}, {2, "Both"}, kOptionEnd};
NvOptionList g_switch(kSwitchPairs);
NvOptionList g_modes(kModePairs);

const SnmpVarEntry kPageSntpTable[] = {
    {"1.3.6.1.4.1.38517.10.37.25.4.8.1", "sntpServerIpAddress", SyntaxIpAddress, AccessReadWrite},
    {"1.3.6.1.4.1.38517.10.37.25.4.8.3", "sntpDayLightSaving", SyntaxInteger, AccessReadWrite, &g_switch},
    {"1.3.6.1.4.1.38517.10.37.25.4.8.4", "sntpTimeofDay", SyntaxDisplayString, AccessReadOnly},
    {},
};

const PageField kFields[] = {
    {QT_TRANSLATE_NOOP("CSntpTestPage", "Time Server:"), "server", FieldKind::IpAddress, 0},
    {QT_TRANSLATE_NOOP("CSntpTestPage", "Daylight Saving:"), "daylight", FieldKind::Combo, 1},
    {QT_TRANSLATE_NOOP("CSntpTestPage", "Time of Day:"), "time", FieldKind::Value, 2},
    {QT_TRANSLATE_NOOP("CSntpTestPage", "Mode:"), "mode", FieldKind::Combo, -1, &g_modes},
};

// Refuses a time server in 0.0.0.0/8; records the protocol's steps in `log`.
class CSntpTestPage : public CSettingsPage
{
    Q_OBJECT
public:
    CSntpTestPage()
    {
        binder = AddBinder(kPageSntpTable, SVT_SV, 0, QStringLiteral("SNTP"));
        AddFields(kFields, binder);
        SetStatusTexts({QStringLiteral("read done"), QStringLiteral("write done"), QString()});
    }

    PageCheck Check() override
    {
        log << QStringLiteral("check");
        auto *server = FieldAs<CNotifyIPAddressCtrl>("server");
        if (server->Address().startsWith(QLatin1String("0.")))
            return {QStringLiteral("No server in network 0."), server, true};
        return PageCheck::Pass();
    }

    void Aim(quint16 port, int timeout = 50)
    {
        binder->request.agentAddress = kPageDevice;
        binder->request.port = port;
        binder->request.version = 1;
        binder->request.readCommunity = QStringLiteral("public");
        binder->request.writeCommunity = QStringLiteral("private");
        binder->request.timeout = timeout;
        binder->request.retries = 0;
    }

    // Holds the page busy, as a request of its own under way would.
    void Hold(bool busy)
    {
        held = busy;
        NoteBusyChange();
    }

    CPageBinder *binder = nullptr;
    QStringList log;
    bool throwOnApplied = false;
    // The device is read back after every apply.
    bool readsBack = false;

protected:
    bool OwnRequestsBusy() const override { return held; }
    void OnLoaded(const SnmpResult &result) override
    {
        log << QStringLiteral("loaded %1").arg(result.code);
    }
    void OnApplied(const SnmpResult &result) override
    {
        log << QStringLiteral("applied %1").arg(result.code);
        if (throwOnApplied)
            throw CNVException(QStringLiteral("The device wants a restart."), -901);
        if (readsBack)
            RefreshAfterApply(result.code != 0);
    }

private:
    bool held = false;
};

class SettingsPageOnDevice : public controlstest::PluginSessionTest
{
protected:
    void SetUp() override
    {
        PluginSessionTest::SetUp();
        ASSERT_TRUE(sim.Start()) << sim.LastError().toStdString();
        page.Aim(quint16(sim.SnmpPort()));
        // The test's connection test: records what the device holds when it
        // runs, so the order of test and write shows on the device itself.
        page.SetConnectionTest([this](QString *error) {
            page.log << QStringLiteral("test server=%1 shown=%2")
                            .arg(DeviceValue(kServerOid), page.FieldAs<QLineEdit>("server")->text());
            if (reachable)
                return true;
            *error = QStringLiteral("No answer from the device.");
            return false;
        });
    }

    QString DeviceValue(const QString &oid)
    {
        QChar type;
        QString value;
        return sim.GetValue(kPageDevice, oid, &type, &value) ? value : QStringLiteral("?");
    }
    bool WaitIdle() { return awtest::PumpUntil([&] { return !page.IsBusy(); }, 15000); }
    bool Load()
    {
        return page.Refresh() && WaitIdle();
    }

    apsim::SimulatorProcess sim{apsim::SimulatorOptions(1, {QStringLiteral("TRV-4610")})};
    CSntpTestPage page;
    bool reachable = true;
};

TEST_F(SettingsPageOnDevice, TheFieldTableMakesLabelledRowsBoundToTheTable)
{
    const QFormLayout *form = page.findChild<QFormLayout *>();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->rowCount(), 4);
    const QStringList labels = {"Time Server:", "Daylight Saving:", "Time of Day:", "Mode:"};
    for (int row = 0; row < form->rowCount(); ++row) {
        auto *label = qobject_cast<QLabel *>(form->itemAt(row, QFormLayout::LabelRole)->widget());
        ASSERT_NE(label, nullptr) << row;
        EXPECT_EQ(label->text(), labels[row]);
        EXPECT_EQ(form->itemAt(row, QFormLayout::FieldRole)->widget(), page.Field(kFields[row].name));
    }
    EXPECT_NE(page.FieldAs<CNotifyIPAddressCtrl>("server"), nullptr);
    EXPECT_NE(page.FieldAs<QLabel>("time"), nullptr);
    // An unbound combo box lists its own options; the bound ones are the binder's.
    auto *mode = page.FieldAs<CNotifyComboBox>("mode");
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->count(), 3);
    EXPECT_EQ(mode->itemText(2), "Both");
    ASSERT_EQ(page.binder->Bindings().size(), 3);

    ASSERT_TRUE(Load());
    EXPECT_EQ(page.FieldAs<QLineEdit>("server")->text(), "192.168.1.254");
    EXPECT_EQ(page.FieldAs<QComboBox>("daylight")->currentText(), "Off");
    EXPECT_EQ(page.FieldAs<QLabel>("time")->text(), "2009/03/14 15:09:26");
    EXPECT_EQ(mode->currentIndex(), 0) << "a field without entry is no binder's";
}

TEST_F(SettingsPageOnDevice, RefreshTestsTheConnectionBeforeAnyRead)
{
    QSignalSpy status(&page, &CSettingsPage::StatusText);
    QSignalSpy loaded(&page, &CSettingsPage::Loaded);
    ASSERT_TRUE(Load());
    // The fields were still empty when the test ran: it came before the read.
    EXPECT_EQ(page.log, (QStringList{"test server=192.168.1.254 shown=", "loaded 0"}));
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_TRUE(loaded[0][0].toBool());
    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(status.last()[0].toString(), "read done");
}

TEST_F(SettingsPageOnDevice, AFailedConnectionTestReadsNothing)
{
    reachable = false;
    QSignalSpy status(&page, &CSettingsPage::StatusText);
    QSignalSpy loaded(&page, &CSettingsPage::Loaded);
    EXPECT_FALSE(page.Refresh());
    EXPECT_FALSE(page.IsBusy());
    // Nothing is under way; what the failure queued runs now.
    awtest::DrainEvents();
    EXPECT_TRUE(page.FieldAs<QLineEdit>("server")->text().isEmpty());
    EXPECT_TRUE(loaded.isEmpty());
    ASSERT_EQ(status.size(), 1);
    EXPECT_EQ(status[0][0].toString(), "No answer from the device.");
}

TEST_F(SettingsPageOnDevice, ARefusedCheckFocusesItsFieldAndWritesNothing)
{
    ASSERT_TRUE(Load());
    page.show();
    page.activateWindow();
    ASSERT_TRUE(awtest::PumpUntil([&] { return page.isActiveWindow(); }, 5000));
    auto *server = page.FieldAs<CNotifyIPAddressCtrl>("server");
    server->SetAddress(QStringLiteral("0.1.2.3"));
    page.FieldAs<QComboBox>("daylight")->setCurrentIndex(1);
    page.log.clear();
    QSignalSpy applied(&page, &CSettingsPage::Applied);

    EXPECT_FALSE(page.Apply());
    EXPECT_EQ(boxes.texts, QStringList{"No server in network 0."});
    EXPECT_TRUE(server->hasFocus());
    EXPECT_EQ(server->selectedText(), server->text());
    EXPECT_EQ(page.log, QStringList{"check"}) << "no connection test, no write";
    EXPECT_FALSE(page.IsBusy());
    awtest::DrainEvents();
    EXPECT_TRUE(applied.isEmpty());
    EXPECT_EQ(DeviceValue(kServerOid), "192.168.1.254");
    EXPECT_EQ(DeviceValue(kDaylightOid), "0");
}

TEST_F(SettingsPageOnDevice, ApplyChecksThenTestsTheConnectionThenWrites)
{
    ASSERT_TRUE(Load());
    page.FieldAs<CNotifyIPAddressCtrl>("server")->SetAddress(QStringLiteral("10.20.30.40"));
    page.FieldAs<QComboBox>("daylight")->setCurrentIndex(1);
    page.log.clear();
    QSignalSpy status(&page, &CSettingsPage::StatusText);
    QSignalSpy applied(&page, &CSettingsPage::Applied);

    ASSERT_TRUE(page.Apply());
    ASSERT_TRUE(awtest::PumpUntil([&] { return !applied.isEmpty(); }, 15000));
    EXPECT_TRUE(applied[0][0].toBool());
    // The device still held the old server when the connection was tested.
    EXPECT_EQ(page.log, (QStringList{"check", "test server=192.168.1.254 shown=10.20.30.40", "applied 0"}));
    EXPECT_EQ(DeviceValue(kServerOid), "10.20.30.40");
    EXPECT_EQ(DeviceValue(kDaylightOid), "1");
    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(status.last()[0].toString(), "write done");
}

TEST_F(SettingsPageOnDevice, ADeviceThatStopsAnsweringGivesItsErrorAndNoSuccess)
{
    ASSERT_TRUE(Load());
    ASSERT_TRUE(sim.Down(kPageDevice));
    page.FieldAs<CNotifyIPAddressCtrl>("server")->SetAddress(QStringLiteral("10.20.30.40"));
    QSignalSpy status(&page, &CSettingsPage::StatusText);
    QSignalSpy applied(&page, &CSettingsPage::Applied);

    page.Apply();
    ASSERT_TRUE(awtest::PumpUntil([&] { return !applied.isEmpty(); }, 15000));
    EXPECT_FALSE(applied[0][0].toBool());
    EXPECT_FALSE(page.IsBusy());
    ASSERT_FALSE(status.isEmpty());
    for (const QList<QVariant> &text : status)
        EXPECT_NE(text[0].toString(), "write done");
    EXPECT_FALSE(status.last()[0].toString().isEmpty());
    EXPECT_TRUE(page.log.contains("applied -405")) << page.log.join('|').toStdString();
    ASSERT_TRUE(sim.Up(kPageDevice));
    EXPECT_EQ(DeviceValue(kServerOid), "192.168.1.254");
}

TEST_F(SettingsPageOnDevice, AnExceptionOfACompletionHookLandsInTheStatusLine)
{
    ASSERT_TRUE(Load());
    page.throwOnApplied = true;
    QSignalSpy status(&page, &CSettingsPage::StatusText);
    QSignalSpy applied(&page, &CSettingsPage::Applied);

    // An exception leaving the hook would end the test process here: the
    // reply is handled inside the event loop.
    ASSERT_TRUE(page.Apply());
    ASSERT_TRUE(awtest::PumpUntil([&] { return !applied.isEmpty(); }, 15000));
    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(status.last()[0].toString(), "The device wants a restart.");
    EXPECT_FALSE(page.IsBusy());
    // The page stays usable.
    page.throwOnApplied = false;
    ASSERT_TRUE(Load());
}

// Two pages over one status line in one window, as a device window holds
// them; the first reads the device back after its apply.
class ReadBackAfterApply : public controlstest::PluginSessionTest
{
protected:
    void SetUp() override
    {
        PluginSessionTest::SetUp();
        ASSERT_TRUE(sim.Start()) << sim.LastError().toStdString();
        auto *layout = new QVBoxLayout(&window);
        stack = new QStackedWidget(&window);
        bar = new QStatusBar(&window);
        layout->addWidget(stack);
        layout->addWidget(bar);
        for (CSntpTestPage *each : {page, other}) {
            stack->addWidget(each);
            each->Aim(quint16(sim.SnmpPort()));
            each->SetStatusBar(bar);
        }
        page->readsBack = true;
        window.show();
        ASSERT_TRUE(page->Refresh());
        ASSERT_TRUE(Settled());
    }
    bool Settled() { return awtest::PumpUntil([this] { return !WindowStatus::Busy(&window); }, 15000); }
    void TypeServer(const char *address)
    {
        page->FieldAs<CNotifyIPAddressCtrl>("server")->SetAddress(QLatin1String(address));
    }
    QString ShownServer() const { return page->FieldAs<CNotifyIPAddressCtrl>("server")->Address(); }

    apsim::SimulatorProcess sim{apsim::SimulatorOptions(1, {QStringLiteral("TRV-4610")})};
    QWidget window;
    QStackedWidget *stack = nullptr;
    QStatusBar *bar = nullptr;
    CSntpTestPage *page = new CSntpTestPage;
    CSntpTestPage *other = new CSntpTestPage;
};

// A refused apply's failure stands once the window has settled: the read
// back that follows fills the fields with what the device holds, and its
// own lines ("read done" among them) do not take the failure's place. A
// taken apply ends with the read back's line, as before.
TEST_F(ReadBackAfterApply, ARefusedApplysFailureStandsOnceTheWindowHasSettled)
{
    const QString refusal = QStringLiteral("(SNMP) Cannot perform operation, General Error!");
    ASSERT_TRUE(sim.Refuse(kPageDevice, {kServerOid}));
    TypeServer("10.20.30.40");
    const awtest::ApplyLines refused = awtest::WatchApply(bar, &window, [this] { page->Apply(); });
    ASSERT_TRUE(refused.settledInTime);
    EXPECT_EQ(refused.settled, refusal) << refused.shown.join(u'|').toStdString();
    EXPECT_EQ(refused.shown.mid(refused.shown.indexOf(refusal) + 1), QStringList());
    // The read back came after the failed apply.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("applied -\\d+\\|loaded 0$")).match(page->log.join(u'|')).hasMatch())
        << page->log.join(u'|').toStdString();
    EXPECT_EQ(ShownServer(), QStringLiteral("192.168.1.254"));

    ASSERT_TRUE(sim.ClearRefusals(kPageDevice));
    TypeServer("10.20.30.40");
    const awtest::ApplyLines taken = awtest::WatchApply(bar, &window, [this] { page->Apply(); });
    ASSERT_TRUE(taken.settledInTime);
    EXPECT_EQ(taken.settled, QStringLiteral("read done")) << taken.shown.join(u'|').toStdString();
    EXPECT_LT(taken.shown.indexOf(QStringLiteral("write done")), taken.shown.indexOf(QStringLiteral("read done")));
    EXPECT_EQ(ShownServer(), QStringLiteral("10.20.30.40"));
}

// The user going to another page while the device is read back ends the
// kept failure there: the other page's lines show, and the failure is not
// put back over them once the window has settled.
TEST_F(ReadBackAfterApply, AnotherPageShownEndsTheKeptFailure)
{
    ASSERT_TRUE(sim.Refuse(kPageDevice, {kServerOid}));
    TypeServer("10.20.30.40");
    QSignalSpy applied(page, &CSettingsPage::Applied);
    // The device answers late, so the read back is still under way below.
    ASSERT_TRUE(sim.SetReplyDelay(kPageDevice, 1000));
    ASSERT_TRUE(page->Apply());
    ASSERT_TRUE(awtest::PumpUntil([&] { return !applied.isEmpty(); }, 15000));
    ASSERT_TRUE(WindowStatus::IsKept(bar));
    ASSERT_TRUE(page->IsBusy());
    const QString refusal = bar->currentMessage();
    stack->setCurrentWidget(other);
    EXPECT_FALSE(WindowStatus::IsKept(bar));
    other->ShowStatus(QStringLiteral("the other page"));
    EXPECT_EQ(bar->currentMessage(), QStringLiteral("the other page"));
    ASSERT_TRUE(Settled());
    awtest::DrainEvents();
    EXPECT_NE(bar->currentMessage(), refusal);
    ASSERT_TRUE(sim.SetReplyDelay(kPageDevice, 0));
}

// A second failure while the first is still kept (the other page busy, so
// the window has not settled): the second failure's own text shows at once
// and is the one that stands once the window has settled.
TEST_F(ReadBackAfterApply, ASecondFailureWhileOneIsKeptShowsItsOwnText)
{
    const QString refusal = QStringLiteral("(SNMP) Cannot perform operation, General Error!");
    const QString timedOut = QStringLiteral("(SNMPClass) SNMP request timed out!");
    other->Hold(true);
    QSignalSpy applied(page, &CSettingsPage::Applied);
    ASSERT_TRUE(sim.Refuse(kPageDevice, {kServerOid}));
    TypeServer("10.20.30.40");
    ASSERT_TRUE(page->Apply());
    ASSERT_TRUE(awtest::PumpUntil([&] { return applied.size() == 1 && !page->IsBusy(); }, 15000));
    ASSERT_TRUE(WindowStatus::IsKept(bar));
    ASSERT_EQ(bar->currentMessage(), refusal);

    // The device falls silent: the next apply, and its read back, time out.
    ASSERT_TRUE(sim.Down(kPageDevice));
    TypeServer("10.20.30.41");
    ASSERT_TRUE(page->Apply());
    ASSERT_TRUE(awtest::PumpUntil([&] { return applied.size() == 2 && !page->IsBusy(); }, 15000));
    EXPECT_TRUE(WindowStatus::IsKept(bar));
    EXPECT_EQ(bar->currentMessage(), timedOut);

    other->Hold(false);
    ASSERT_TRUE(awtest::PumpUntil([this] { return !WindowStatus::Busy(&window) && !WindowStatus::IsKept(bar); },
                                  15000));
    EXPECT_EQ(bar->currentMessage(), timedOut);
    ASSERT_TRUE(sim.Up(kPageDevice));
}

} // namespace

#include "settings_page_test.moc"
