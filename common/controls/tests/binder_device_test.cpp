// The test page against a simulated TRV-4610 (tests/apsim) and the test
// agent's writable subtree (snmpd of scripts/test): reads and writes,
// synchronous and asynchronous, tables in lists, an agent that goes silent
// in the middle of a table, values that do not fit their controls, parts and
// bits of a value.
#include "binder_test_page.h"
#include "common/controls/mac_edit.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_edit.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/notify_list_ctrl.h"
#include "common/controls/window_look.h"
#include "common/snmp/blocking_wait.h"
#include "common/nv_exception.h"
#include "controls_test_support.h"
#include "tests/apsim/simulator_process.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusBar>
#include <QThread>
#include <QTest>
#include <QTimer>

#include <span>

namespace {

const QString kDevice = QStringLiteral("127.1.0.1");
const QString kPrivate = QStringLiteral("1.3.6.1.4.1.38517.10.37.25");

QString Private(const QString &rest)
{
    return kPrivate + QLatin1Char('.') + rest;
}

class BinderOnDevice : public controlstest::PluginSessionTest
{
protected:
    void SetUp() override
    {
        PluginSessionTest::SetUp();
        ASSERT_TRUE(sim.Start()) << sim.LastError().toStdString();
        page.AimAtDevice(kDevice, quint16(sim.SnmpPort()), QStringLiteral("public"),
                         QStringLiteral("private"));
    }

    static bool WaitIdle(const CPageBinderBase &binder, int ms = 15000)
    {
        return awtest::PumpUntil([&] { return !binder.IsBusy(); }, ms);
    }
    QString DeviceValue(const QString &oid)
    {
        QChar type;
        QString value;
        return sim.GetValue(kDevice, oid, &type, &value) ? value : QStringLiteral("?");
    }

    apsim::SimulatorProcess sim{apsim::SimulatorOptions(1, {QStringLiteral("TRV-4610")})};
    CBinderTestPage page;
};

const QRegularExpression kReadOk(
    QStringLiteral(R"(^Get: \(NvSNMP\+\+\) Ok! Request:SNTP\. Receive at \d\d:\d\d:\d\d ampm\.$)"));
const QRegularExpression kWriteOk(
    QStringLiteral(R"(^Set: \(NvSNMP\+\+\) Ok! Request:SNTP\. Receive at \d\d:\d\d:\d\d ampm\.$)"));

TEST_F(BinderOnDevice, AScalarPageIsReadAsynchronously)
{
    QSignalSpy loaded(&page.sntp, &CPageBinderBase::Loaded);
    QSignalSpy busy(&page.sntp, &CPageBinderBase::BusyChanged);
    EXPECT_EQ(page.sntp.Load(), 1);
    EXPECT_TRUE(page.sntp.IsBusy()) << "Load returns once the request is out";
    EXPECT_TRUE(page.localTime->text().isEmpty());
    ASSERT_TRUE(WaitIdle(page.sntp));

    ASSERT_EQ(loaded.size(), 1);
    EXPECT_EQ(loaded[0][0].value<SnmpResult>().code, 0);
    EXPECT_EQ(busy.size(), 2);
    EXPECT_EQ(page.sntp.RowCount(), 1);
    EXPECT_EQ(page.sntpServer->text(), "192.168.1.254");
    EXPECT_EQ(page.timeZone->currentText(), "(GMT-08:00) Pacific Time (US & Canada); Tijuana");
    EXPECT_FALSE(page.daylightSaving->isChecked());
    EXPECT_EQ(page.localTime->text(), "2009/03/14 15:09:26");
    EXPECT_TRUE(kReadOk.match(page.statusBar->currentMessage()).hasMatch())
        << page.statusBar->currentMessage().toStdString();
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(BinderOnDevice, WhatTheUserChangedIsWrittenToTheDevice)
{
    page.sntp.Load();
    ASSERT_TRUE(WaitIdle(page.sntp));
    page.sntpServer->SetAddress("10.20.30.40");
    page.timeZone->setCurrentIndex(2);   // "(GMT-10:00) Hawaii", value 3
    page.daylightSaving->setChecked(true);

    QSignalSpy applied(&page.sntp, &CPageBinderBase::Applied);
    page.sntp.Apply();
    EXPECT_TRUE(page.sntp.IsBusy());
    ASSERT_TRUE(WaitIdle(page.sntp));
    ASSERT_EQ(applied.size(), 1);
    EXPECT_EQ(applied[0][0].value<SnmpResult>().code, 0)
        << applied[0][0].value<SnmpResult>().message.toStdString();
    // The read-only local time is not sent (the device would refuse the set).
    EXPECT_EQ(DeviceValue(Private("4.8.1.0")), "10.20.30.40");
    EXPECT_EQ(DeviceValue(Private("4.8.2.0")), "3");
    EXPECT_EQ(DeviceValue(Private("4.8.3.0")), "1");
    EXPECT_TRUE(kWriteOk.match(page.statusBar->currentMessage()).hasMatch())
        << page.statusBar->currentMessage().toStdString();
}

TEST_F(BinderOnDevice, ASynchronousBinderIsDoneWhenItReturns)
{
    page.admin.Load();
    EXPECT_FALSE(page.admin.IsBusy());
    EXPECT_EQ(page.userName->text(), "admin");
    EXPECT_TRUE(page.telnet->isChecked());
    EXPECT_EQ(page.consoleTimeout->currentText(), "3 Mins");
    EXPECT_EQ(page.vlanId->text(), "1");

    page.userName->setText("operator");
    page.telnet->setChecked(false);
    page.consoleTimeout->setCurrentIndex(4);
    page.vlanId->setText("42");
    page.admin.Apply();
    EXPECT_EQ(DeviceValue(Private("4.1.1.1.3.1")), "operator");
    EXPECT_EQ(DeviceValue(Private("4.4.1.0")), "0");
    EXPECT_EQ(DeviceValue(Private("4.4.3.0")), "4");
    EXPECT_EQ(DeviceValue(Private("4.12.2.0")), "42");

    ASSERT_TRUE(sim.Down(kDevice));
    int code = 0;
    try {
        page.admin.Load();
    } catch (const CNVException &e) {
        code = e.GetCode();
    }
    EXPECT_EQ(code, -405);
    EXPECT_FALSE(page.admin.IsBusy());
}

// A name the device holds in ISO 8859-1 is shown readably, goes back octet
// for octet while nobody changes it, and as UTF-8 once the user has.
TEST_F(BinderOnDevice, ADeviceTextInAnotherEncodingGoesBackAsItCame)
{
    const QString userName = Private("4.1.1.1.3.1");
    ASSERT_TRUE(sim.SetValue(kDevice, userName, 'x', "436166E9"));
    page.admin.Load();
    EXPECT_EQ(page.userName->text(), QString::fromUtf8("Café"));
    EXPECT_EQ(CPageBinder::DeviceOctets(page.userName), QByteArray("Caf\xE9"));
    const auto sentName = [&] {
        QList<QByteArray> octets;
        for (const apsim::SetRecord &set : sim.Sets(kDevice)) {
            if (set.oid == userName)
                octets << set.octets;
        }
        return octets;
    };
    page.admin.Apply();
    EXPECT_EQ(sentName(), QList<QByteArray>{QByteArray("Caf\xE9")});

    ASSERT_TRUE(sim.ClearSets(kDevice));
    page.userName->setText(QString::fromUtf8("Cafés"));
    page.admin.Apply();
    EXPECT_EQ(sentName(), QList<QByteArray>{QByteArray("Caf\xC3\xA9s")});
}

TEST_F(BinderOnDevice, AValueTheComboBoxDoesNotKnowIsWrittenBackUnchanged)
{
    ASSERT_TRUE(sim.SetValue(kDevice, Private("4.8.2.0"), 'i', "99"));
    page.sntp.Load();
    ASSERT_TRUE(WaitIdle(page.sntp));
    EXPECT_EQ(page.timeZone->currentIndex(), -1);
    page.sntpServer->SetAddress("10.9.9.9");
    page.sntp.Apply();
    ASSERT_TRUE(WaitIdle(page.sntp));
    EXPECT_EQ(DeviceValue(Private("4.8.1.0")), "10.9.9.9");
    EXPECT_EQ(DeviceValue(Private("4.8.2.0")), "99");
}

TEST_F(BinderOnDevice, AListedRangeIsEditedInTheRowThatWasClicked)
{
    // The page numbers its rows afresh for every read, also the one after a write.
    QObject::connect(&page.ranges, &CPageBinderBase::Applied, &page.ranges,
                     [&] { page.ranges.SetRowNumber(1); });
    QSignalSpy loaded(&page.ranges, &CPageBinderBase::Loaded);
    page.ranges.Load();
    ASSERT_TRUE(WaitIdle(page.ranges));
    ASSERT_EQ(page.rangeList->RowCount(), 2) << "the free ranges 2 and 4 are left out";
    EXPECT_EQ(page.rangeList->ItemText(1, 0), "2");
    EXPECT_EQ(page.rangeList->ItemText(1, 1), "10.0.0.1");
    EXPECT_EQ(page.rangeList->ItemText(1, 2), "10.0.0.9");

    page.rangeList->SelectItem(1);   // the second row listed is range 3
    EXPECT_EQ(page.rangeFrom->text(), "10.0.0.1");
    page.rangeTo->SetAddress("10.0.0.99");
    page.ranges.Apply();
    ASSERT_TRUE(awtest::PumpUntil([&] { return loaded.size() == 2 && !page.ranges.IsBusy(); },
                                  15000));
    EXPECT_EQ(DeviceValue(Private("4.10.3.1.3.3")), "10.0.0.99");
    EXPECT_EQ(DeviceValue(Private("4.10.3.1.3.2")), "0.0.0.0");
    ASSERT_EQ(page.rangeList->RowCount(), 2) << "the table is read again after the write";
    EXPECT_EQ(page.rangeList->ItemText(1, 0), "2");
    EXPECT_EQ(page.rangeList->ItemText(1, 2), "10.0.0.99");
}

TEST_F(BinderOnDevice, TheMacAccessListFillsItsListAndItsMacField)
{
    page.macState.Load();
    page.macRows.Load();
    ASSERT_TRUE(WaitIdle(page.macState));
    ASSERT_TRUE(WaitIdle(page.macRows));
    EXPECT_EQ(page.macControl->currentText(), "Disable");
    ASSERT_EQ(page.macList->RowCount(), 16);
    EXPECT_EQ(page.macList->ColumnTitle(0), "ID");
    EXPECT_EQ(page.macList->ColumnTitle(1), "MAC Address");
    EXPECT_EQ(page.macList->ItemText(3, 0), "4");

    page.macList->SelectItem(3);
    EXPECT_EQ(page.macAddress->text(), "00:11:22:33:44:CC");
    page.macAddress->SetMacText("02AABBCCDDEE");
    page.macRows.Apply();
    ASSERT_TRUE(awtest::PumpUntil([&] { return !page.macRows.IsBusy(); }, 15000));
    EXPECT_EQ(DeviceValue(Private("2.1.2.3.2.1.2.1.3.4")), "02AABBCCDDEE");
    EXPECT_EQ(page.macList->ItemText(3, 1), "02AABBCCDDEE");
}

TEST_F(BinderOnDevice, TheEventLoopKeepsTurningWhileATableIsWalked)
{
    // A zero-interval timer fires once per turn of the event loop: it counts
    // the turns, however fast the device answers.
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(0);
    QList<int> ticksAtRow;
    QObject::connect(page.macList->model(), &QAbstractItemModel::rowsInserted,
                     [&] { ticksAtRow << ticks; });

    page.macRows.Load();
    EXPECT_EQ(page.macList->RowCount(), 0) << "Load returns before the first row";
    ASSERT_TRUE(WaitIdle(page.macRows));
    ASSERT_EQ(ticksAtRow.size(), 16);
    EXPECT_GT(ticksAtRow.last() - ticksAtRow.first(), 5) << "the timer fired between the rows";
}

// Forwards to the installed watcher and notes, at each turn of a wait and
// at its end, whether the wait cursor shows.
class CursorSpy : public BlockingWait::Watcher
{
public:
    CursorSpy() { m_inner = BlockingWait::SetWatcher(this); }
    ~CursorSpy() override { BlockingWait::SetWatcher(m_inner); }

    void Begin() override
    {
        if (m_inner)
            m_inner->Begin();
    }
    void Turn() override
    {
        if (m_inner)
            m_inner->Turn();
        if (QThread::currentThread() == qApp->thread())
            shownWhileWaiting |= WaitCursorShows();
    }
    void End() override
    {
        if (QThread::currentThread() == qApp->thread())
            shownAtEnd |= WaitCursorShows();
        if (m_inner)
            m_inner->End();
    }

    static bool WaitCursorShows()
    {
        const QCursor *cursor = QApplication::overrideCursor();
        return cursor && cursor->shape() == Qt::WaitCursor;
    }

    bool shownWhileWaiting = false;
    bool shownAtEnd = false;

private:
    BlockingWait::Watcher *m_inner = nullptr;
};

TEST_F(BinderOnDevice, ABlockingReadOfASilentDeviceShowsTheWaitCursorUntilItEnds)
{
    BusyCursor::Install();
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    ASSERT_TRUE(sim.Down(kDevice));
    page.sntp.request.timeout = 80;   // hundredths: each try waits 0.8 s
    page.sntp.request.retries = 1;
    page.sntp.SetMode(CPageBinderBase::Synchronous);
    CursorSpy spy;

    EXPECT_THROW(page.sntp.Load(), CNVException) << "the read times out";

    EXPECT_TRUE(spy.shownWhileWaiting) << "the wait cursor showed while the read waited";
    EXPECT_TRUE(spy.shownAtEnd) << "and stayed until the read gave up";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the cursor is back once the read has given up";
}

// Takes the device down when the third row has been listed.
class SilencingBinder : public CPageBinder
{
public:
    SilencingBinder(QWidget *owner, apsim::SimulatorProcess &sim) : CPageBinder(owner), m_sim(sim)
    {
    }

protected:
    void OnRow() override
    {
        CPageBinder::OnRow();
        if (++m_rows == 3)
            m_sim.Down(kDevice);
    }

private:
    apsim::SimulatorProcess &m_sim;
    int m_rows = 0;
};

TEST_F(BinderOnDevice, AnAgentThatStopsAnsweringEndsTheWalkWithItsError)
{
    SilencingBinder binder(&page, sim);
    binder.VarList() = page.macRows.VarList();
    binder.request.agentAddress = kDevice;
    binder.request.port = quint16(sim.SnmpPort());
    binder.request.version = 1;
    binder.request.readCommunity = QStringLiteral("public");
    binder.request.timeout = 30;
    CNotifyListCtrl list;
    binder.SetListCtrl(&list);
    QSignalSpy loaded(&binder, &CPageBinderBase::Loaded);

    binder.Load();
    ASSERT_TRUE(WaitIdle(binder));
    ASSERT_EQ(loaded.size(), 1);
    const auto result = loaded[0][0].value<SnmpResult>();
    EXPECT_EQ(result.code, -405);
    EXPECT_EQ(list.RowCount(), 3) << "the rows read before stay listed";
    // Without a status bar the error goes to a message box on the page,
    // after the SNMP events of that round.
    ASSERT_TRUE(awtest::PumpUntil([&] { return !boxes.texts.isEmpty(); }, 5000));
    EXPECT_EQ(boxes.texts, QStringList{result.message});

    // A page with a status bar shows it there.
    QSignalSpy sntpLoaded(&page.sntp, &CPageBinderBase::Loaded);
    page.sntp.Load();
    ASSERT_TRUE(WaitIdle(page.sntp));
    ASSERT_EQ(sntpLoaded.size(), 1);
    EXPECT_EQ(sntpLoaded[0][0].value<SnmpResult>().code, -405);
    EXPECT_TRUE(page.statusBar->currentMessage().startsWith(
        QStringLiteral("Get: %1 Request:SNTP. Receive at ").arg(result.message)))
        << page.statusBar->currentMessage().toStdString();
    awtest::DrainEvents();   // where a box would have come
    EXPECT_EQ(boxes.texts.size(), 1);
}

// A device that stops answering fails every request of a refresh: the
// window shows one box for them all, whether they run side by side or one
// after another. The next refresh is a round of its own.
TEST_F(BinderOnDevice, ASilentDeviceGivesOneBoxPerRefreshWhateverItsRequests)
{
    ASSERT_TRUE(sim.Down(kDevice));
    QWidget window;
    auto *pane = new QWidget(&window);
    CPageBinder first(&window), second(pane), third(&window), fourth(pane);
    CPageBinder *const all[] = {&first, &second, &third, &fourth};
    for (CPageBinder *binder : all) {
        binder->VarList() = page.sntp.VarList();
        binder->request.agentAddress = kDevice;
        binder->request.port = quint16(sim.SnmpPort());
        binder->request.version = 1;
        binder->request.readCommunity = QStringLiteral("public");
        binder->request.timeout = 30;
    }
    // The third and fourth start when the first and second have ended.
    QObject::connect(&first, &CPageBinderBase::Loaded, &window, [&] { third.Load(); });
    QObject::connect(&second, &CPageBinderBase::Loaded, &window, [&] { fourth.Load(); });
    QSignalSpy fourthLoaded(&fourth, &CPageBinderBase::Loaded);
    const auto refresh = [&] {
        fourthLoaded.clear();
        first.Load();
        second.Load();
        ASSERT_TRUE(awtest::PumpUntil([&] { return fourthLoaded.size() == 1 && !third.IsBusy(); }, 15000));
        awtest::DrainEvents();   // the round's box comes after its SNMP events
    };

    refresh();
    ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join(u'|').toStdString();
    EXPECT_EQ(boxes.texts[0], fourthLoaded[0][0].value<SnmpResult>().message);
    refresh();
    EXPECT_EQ(boxes.texts.size(), 2) << boxes.texts.join(u'|').toStdString();
}

TEST_F(BinderOnDevice, RowsAreTakenOnlyWhileBothConditionsHold)
{
    // The request's own condition: used MAC slots only.
    page.macRows.request.condition = QStringLiteral("$1<>\"000000000000\"");
    page.macRows.Load();
    ASSERT_TRUE(WaitIdle(page.macRows));
    EXPECT_EQ(page.macRows.RowCount(), 3);
    ASSERT_EQ(page.macList->RowCount(), 3);
    EXPECT_EQ(page.macList->ItemText(2, 0), "4");

    // A condition on another table's values: the list is read only while
    // access control is "Accept" (1); the device says "Disable" (3).
    page.macState.SetMode(CPageBinderBase::Synchronous);
    page.macState.Load();
    page.macRows.SetCondition(&page.macState.request, QStringLiteral("$0=1"));
    page.macRows.Load();
    ASSERT_TRUE(WaitIdle(page.macRows));
    EXPECT_EQ(page.macRows.RowCount(), 0);
    EXPECT_EQ(page.macList->RowCount(), 0);

    ASSERT_TRUE(sim.SetValue(kDevice, Private("2.1.2.3.2.1.1.1.2.1"), 'i', "1"));
    page.macState.Load();
    page.macRows.Load();
    ASSERT_TRUE(WaitIdle(page.macRows));
    EXPECT_EQ(page.macRows.RowCount(), 3);
}

TEST_F(BinderOnDevice, ABinderDestroyedDuringARequestWaitsForItAndTouchesNothing)
{
    auto *server = new CNotifyIPAddressCtrl(&page);
    int completions = 0;
    {
        CPageBinder binder(&page);
        binder.VarList() = page.sntp.VarList();
        binder.request.agentAddress = kDevice;
        binder.request.port = quint16(sim.SnmpPort());
        binder.request.version = 1;
        binder.request.readCommunity = QStringLiteral("public");
        binder.Bind(0, server);
        QObject::connect(&binder, &CPageBinderBase::Loaded, &page, [&] { ++completions; });
        binder.Load();
        EXPECT_TRUE(binder.IsBusy());
    }   // the reply comes in while the binder waits for it, and is ignored
    awtest::DrainEvents();
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(server->IsBlank());
    EXPECT_TRUE(boxes.texts.isEmpty());
}

// A closed binder abandons what it still waits for: the binder of a page
// whose device has fallen silent goes at once, not after its tries.
TEST_F(BinderOnDevice, AClosedBinderAbandonsItsRequestsToASilentDevice)
{
    ASSERT_TRUE(sim.Down(kDevice));
    auto *server = new CNotifyIPAddressCtrl(&page);
    int completions = 0;
    auto binder = std::make_unique<CPageBinder>(&page);
    binder->VarList() = page.sntp.VarList();
    binder->request.agentAddress = kDevice;
    binder->request.port = quint16(sim.SnmpPort());
    binder->request.version = 1;
    binder->request.readCommunity = QStringLiteral("public");
    binder->request.timeout = 60000;   // hundredths: ten minutes a try
    binder->request.retries = 2;
    binder->Bind(0, server);
    QObject::connect(binder.get(), &CPageBinderBase::Loaded, &page, [&] { ++completions; });
    binder->Load();
    ASSERT_EQ(binder->request.Outstanding(), 1);

    binder->Close();
    EXPECT_TRUE(awtest::PumpUntil([&] { return binder->request.Outstanding() == 0; }, 10000))
        << "the read still waits for its time-out";
    binder.reset();
    awtest::DrainEvents();
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(server->IsBlank());
    EXPECT_TRUE(boxes.texts.isEmpty()) << "an abandoned read reports nothing";
}

// The test agent of scripts/test.
class BinderOnTestAgent : public controlstest::PluginSessionTest
{
protected:
    static bool WaitIdle(const CPageBinderBase &binder)
    {
        return awtest::PumpUntil([&] { return !binder.IsBusy(); }, 15000);
    }
    // Writes a whole value into the page's octet slot.
    static void Seed(CBinderTestPage &page, const QString &hex)
    {
        const QStringList values{hex};
        page.octets.Apply(false, false, QStringLiteral("0"), &values);
        ASSERT_TRUE(WaitIdle(page.octets));
    }
    // What the agent holds under the test subtree at each of `objects`
    // ("3.2.12.0"): numbers in decimal, time ticks as their count, octets as
    // upper-case hexadecimal without blanks.
    static QStringList AgentValues(const QString &address, const QString &port, const QStringList &objects)
    {
        QStringList arguments{"-v2c", "-c", "wrenly", "-Oqvtx", address + ':' + port};
        for (const QString &object : objects)
            arguments << QStringLiteral(".1.3.6.1.4.1.8072.9999.9999.") + object;
        QProcess get;
        get.start(QStringLiteral("snmpget"), arguments);
        get.waitForFinished(20000);
        QStringList values = QString::fromUtf8(get.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        for (QString &value : values)
            value = value.remove(QRegularExpression("[ \"]")).toUpper();
        return values;
    }
    static QString AgentHex(const QString &address, const QString &port, int slot)
    {
        return AgentValues(address, port, {QStringLiteral("3.2.%1.0").arg(slot)}).value(0);
    }
};

TEST_F(BinderOnTestAgent, PartsAndBitsOfAValueAreReadAndWrittenAlone)
{
    AW_REQUIRE_PEER(address, "AW_TEST_SNMPD_ADDRESS");
    AW_REQUIRE_PEER(port, "AW_TEST_SNMPD_PORT");
    CBinderTestPage page(13);
    page.AimAtPlaypen(address, quint16(port.toUInt()));
    Seed(page, "BC112233C0A80114AABBFFFE");

    page.octets.Load();
    ASSERT_TRUE(WaitIdle(page.octets));
    EXPECT_EQ(page.octetsHex->text(), "BC112233C0A80114AABBFFFE");
    EXPECT_EQ(page.octetsAddress->text(), "192.168.1.20");
    EXPECT_EQ(page.octetsNumber->text(), "43707");
    const QList<bool> bits = {true, false, false, false};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(page.octetsBits[i]->isChecked(), bits[i]) << i;

    // The hex field stands for the whole value; the parts are patched into
    // what it holds.
    page.octetsAddress->setText("10.0.0.5");
    page.octetsNumber->setText("258");
    page.octetsBits[0]->setChecked(false);
    page.octetsBits[3]->setChecked(true);
    page.octets.Apply();
    ASSERT_TRUE(WaitIdle(page.octets));
    EXPECT_EQ(AgentHex(address, port, 13), "3D1122330A0000050102FFFE");
}

TEST_F(BinderOnTestAgent, AValueTooShortForItsPartsIsReportedNotShownHalf)
{
    AW_REQUIRE_PEER(address, "AW_TEST_SNMPD_ADDRESS");
    AW_REQUIRE_PEER(port, "AW_TEST_SNMPD_PORT");
    CBinderTestPage page(14);
    page.AimAtPlaypen(address, quint16(port.toUInt()));
    Seed(page, "80");
    QSignalSpy loaded(&page.octets, &CPageBinderBase::Loaded);
    page.octets.Load();
    ASSERT_TRUE(WaitIdle(page.octets));
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_EQ(loaded[0][0].value<SnmpResult>().code, -519);
    ASSERT_TRUE(awtest::PumpUntil([&] { return !boxes.texts.isEmpty(); }, 5000));
    EXPECT_TRUE(boxes.texts[0].contains("Out of range")) << boxes.texts[0].toStdString();
}

// The version text "v3.30 build 2" of the agent's text slot 14, in three
// edits: read, one part changed and written, a part that cannot be written
// refused before anything is sent.
TEST_F(BinderOnTestAgent, AValueSpreadOverSeveralEditsIsReadAndWrittenWhole)
{
    AW_REQUIRE_PEER(address, "AW_TEST_SNMPD_ADDRESS");
    AW_REQUIRE_PEER(port, "AW_TEST_SNMPD_PORT");
    CBinderTestPage page(12, 14);
    page.AimAtPlaypen(address, quint16(port.toUInt()));
    const auto agentText = [&] {
        QProcess get;
        get.start(QStringLiteral("snmpget"), {"-v2c", "-c", "wrenly", "-Oqv", address + ':' + port,
                                              QStringLiteral(".1.3.6.1.4.1.8072.9999.9999.3.7.14.0")});
        get.waitForFinished(20000);
        return QString::fromUtf8(get.readAllStandardOutput()).trimmed().remove(QLatin1Char('"'));
    };
    const QStringList seed{"v3.30 build 2"};
    page.version.Apply(false, false, QStringLiteral("0"), &seed);
    ASSERT_TRUE(WaitIdle(page.version));
    ASSERT_EQ(agentText(), "v3.30 build 2");

    page.version.Load();
    ASSERT_TRUE(WaitIdle(page.version));
    EXPECT_EQ(page.versionMajor->text(), "3");
    EXPECT_EQ(page.versionMinor->text(), "30");
    EXPECT_EQ(page.versionBuild->text(), "2");

    page.versionMinor->setText("31");
    QSignalSpy applied(&page.version, &CPageBinderBase::Applied);
    page.version.Apply();
    ASSERT_TRUE(WaitIdle(page.version));
    ASSERT_EQ(applied.size(), 1);
    EXPECT_EQ(applied[0][0].value<SnmpResult>().code, 0) << applied[0][0].value<SnmpResult>().message.toStdString();
    EXPECT_EQ(agentText(), "v3.31 build 2");

    page.versionBuild->setText("2b");
    EXPECT_THROW(page.version.Apply(), CNVException);
    EXPECT_FALSE(page.version.IsBusy());
    EXPECT_EQ(applied.size(), 1) << "nothing was sent";
    EXPECT_EQ(agentText(), "v3.31 build 2");
}

// Writable scalars of the test agent, one entry of a binder each: what they
// hold, how many writes each has taken, and an apply that either reaches
// the agent with every entry or sends nothing at all. The tests run side by
// side against one agent, so each table keeps to slots no other test writes.
class BinderOnTestAgentSlots : public BinderOnTestAgent
{
protected:
    struct Slot
    {
        const char *object;   // the writable scalar under the test subtree
        const char *name;
        int syntax;
        const char *seed;     // what each case starts from (as the agent shows it)
        const char *format;   // a format binding's own format
    };
    explicit BinderOnTestAgentSlots(std::span<const Slot> scalars) : scalars(scalars) {}
    void SetUp() override
    {
        BinderOnTestAgent::SetUp();
        AW_REQUIRE_PEER(agentAddress, "AW_TEST_SNMPD_ADDRESS");
        AW_REQUIRE_PEER(agentPort, "AW_TEST_SNMPD_PORT");
        address = agentAddress;
        port = agentPort;
    }

    int SlotCount() const { return int(scalars.size()); }
    // The values the scalars hold, and how many writes each has taken.
    QStringList Values() const
    {
        QStringList objects;
        for (const Slot &slot : scalars)
            objects << QString::fromLatin1(slot.object) + QStringLiteral(".0");
        return AgentValues(address, port, objects);
    }
    QList<qulonglong> WritesTaken() const
    {
        QStringList objects;
        for (const Slot &slot : scalars)
            objects << QString::fromLatin1(slot.object).replace(0, 1, u'7') + QStringLiteral(".0");
        QList<qulonglong> counts;
        for (const QString &count : AgentValues(address, port, objects))
            counts << count.toULongLong();
        return counts;
    }
    QStringList Seeds() const
    {
        QStringList seeds;
        for (const Slot &slot : scalars)
            seeds << QString::fromLatin1(slot.seed);
        return seeds;
    }
    // The binder aimed at the agent with an entry per slot.
    void AddSlots(CPageBinder &binder) const
    {
        CBinderTestPage::AimAtPlaypen(binder, address, quint16(port.toUInt()));
        for (const Slot &slot : scalars)
            binder.VarList().Add(QStringLiteral("1.3.6.1.4.1.8072.9999.9999.") + QString::fromLatin1(slot.object),
                                 QString::fromLatin1(slot.name), slot.syntax, AccessReadWrite);
    }
    // Every slot holds its seed, and the binder has read it.
    void SeedAndRead(CPageBinder &binder)
    {
        QStringList selection;
        for (int i = 0; i < SlotCount(); ++i)
            selection << QString::number(i);
        const QStringList seeds = Seeds();
        binder.Apply(false, false, selection.join(u','), &seeds);
        ASSERT_TRUE(WaitIdle(binder));
        ASSERT_EQ(Values(), seeds);
        binder.Load();
        ASSERT_TRUE(WaitIdle(binder));
    }
    // Applies what a case typed into entry `entry`: refused with -518 naming
    // the entry and `named`, with nothing sent, when `reached` is null; else
    // the agent holds `reached` there and every other entry was written back
    // as it was read.
    void ExpectApplied(CPageBinder &binder, int entry, const char *reached, const char *named)
    {
        const QStringList seeds = Seeds();
        const QList<qulonglong> taken = WritesTaken();
        ASSERT_EQ(taken.size(), SlotCount());
        QSignalSpy applied(&binder, &CPageBinderBase::Applied);
        if (!reached) {
            try {
                binder.Apply();
                ADD_FAILURE() << "accepted";
            } catch (const CNVException &e) {
                EXPECT_EQ(e.GetCode(), -518);
                EXPECT_TRUE(e.GetErrorText().contains(scalars[entry].name)) << e.GetErrorText().toStdString();
                EXPECT_TRUE(e.GetErrorText().contains(named)) << e.GetErrorText().toStdString();
            }
            EXPECT_FALSE(binder.IsBusy());
            EXPECT_EQ(applied.size(), 0);
            EXPECT_EQ(WritesTaken(), taken) << "nothing was sent";
            EXPECT_EQ(Values(), seeds);
            return;
        }
        binder.Apply();
        ASSERT_TRUE(WaitIdle(binder));
        ASSERT_EQ(applied.size(), 1);
        EXPECT_EQ(applied[0][0].value<SnmpResult>().code, 0) << applied[0][0].value<SnmpResult>().message.toStdString();
        QStringList expected = seeds;
        expected[entry] = QString::fromLatin1(reached);
        EXPECT_EQ(Values(), expected);
        const QList<qulonglong> after = WritesTaken();
        for (int i = 0; i < SlotCount(); ++i)
            EXPECT_GT(after.value(i), taken[i]) << scalars[i].name << " was not written";
    }

    std::span<const Slot> scalars;
    QString address;
    QString port;
    QWidget owner;
};

// One entry of each type in the test agent's writable scalars 9 to 11, each
// shown in edits by a format: what a part typed into them becomes on the
// agent, and that a part the entry cannot hold sends nothing at all.
class BinderOnTestAgentFormats : public BinderOnTestAgentSlots
{
protected:
    static constexpr Slot kSlots[] = {
        {"3.1.10", "userLimit", SyntaxInteger, "7", "%n"},
        {"3.3.10", "quota", SyntaxGauge, "4294967295", "%u"},
        // The SNMP layer writes a counter as a Gauge32: a gauge slot holds it.
        {"3.3.11", "served", SyntaxCounter, "3000000000", "%u"},
        {"3.5.10", "gateway", SyntaxIpAddress, "192.168.1.20", "%u.%u.%u.%u"},
        {"3.2.10", "key", SyntaxOctetString, "C0FFEE", "%h"},
        {"3.4.10", "uptime", SyntaxTimeTicks, "8640001", "%u"},
        // An empty OCTET STRING, which every case writes back as no octets.
        {"3.2.9", "blank", SyntaxOctetString, "", "%h"},
    };
    BinderOnTestAgentFormats() : BinderOnTestAgentSlots(kSlots) {}

    // A binder of every slot, entry `entry` bound by `format` (or its own),
    // the others by theirs; edits[n] are entry n's.
    void Bind(CPageBinder &binder, int entry, const char *format)
    {
        AddSlots(binder);
        for (const QList<CNotifyEdit *> &own : std::as_const(edits))
            qDeleteAll(own);
        edits.clear();
        for (int i = 0; i < SlotCount(); ++i) {
            const QString f = QString::fromLatin1(i == entry && format ? format : kSlots[i].format);
            QList<CNotifyEdit *> own;
            for (int part = 0; part < int(f.count(u'%')); ++part)
                own << new CNotifyEdit(&owner);
            binder.AddFormatBinding(i, f, own);
            edits << own;
        }
    }

    QList<QList<CNotifyEdit *>> edits;
};

TEST_F(BinderOnTestAgentFormats, EachPartReachesTheAgentInItsEntrysTypeOrNothingIsSent)
{
    struct Case
    {
        int entry;
        const char *format;   // null: the slot's own
        QStringList typed;
        const char *reached;  // what the agent then holds; null: refused
        const char *named;    // refused: what the message quotes
    };
    const Case cases[] = {
        {0, nullptr, {"0x20"}, "32", nullptr},             // "%n": hexadecimal after 0x
        {0, nullptr, {"-17"}, "-17", nullptr},
        {0, nullptr, {"0x80000000"}, nullptr, "\"0x80000000\""},   // beyond an INTEGER
        {0, "%u", {"4294967295"}, nullptr, "\"4294967295\""},       // never -1
        {0, "%f", {"1.5"}, nullptr, "\"1.5\""},                    // never 1
        {0, "%f", {"12.0"}, "12", nullptr},
        {0, "%h", {"ff"}, "255", nullptr},
        {0, nullptr, {" 0x20 "}, "32", nullptr},           // blanks around a number dropped
        {0, nullptr, {"010"}, "10", nullptr},              // decimal: never octal 8
        {1, nullptr, {"4294967294"}, "4294967294", nullptr},
        {1, "%i", {"-1"}, nullptr, "\"-1\""},
        {1, "%n", {"0x10"}, "16", nullptr},
        {2, nullptr, {"0"}, "0", nullptr},
        {2, "%f", {"2.5"}, nullptr, "\"2.5\""},
        {3, nullptr, {"10", "0", "0", "5"}, "10.0.0.5", nullptr},
        {3, nullptr, {"10", "0", "0", "256"}, nullptr, "\"10.0.0.256\""},
        {3, "%n.%n.%n.%n", {"0x0A", "0", "0", "0x20"}, "10.0.0.32", nullptr},
        {4, nullptr, {"0abc"}, "0ABC", nullptr},
        {4, nullptr, {"ABC"}, nullptr, "\"ABC\""},                 // never 0A BC
        {4, "%s", {"key"}, nullptr, "\"key\""},
        {4, "%u", {"12"}, nullptr, "\"12\""},
        // Two parts side by side: each gives its octets in order, or an odd
        // count of digits in either sends nothing.
        {4, "%h%h", {}, "C0FFEE", nullptr},
        {4, "%h%h", {"0a", "bc0d"}, "0ABC0D", nullptr},
        {4, "%h%h", {"abc", "0d"}, nullptr, "\"abc\""},
        {4, "%h%h", {"ab", "c0d"}, nullptr, "\"c0d\""},
        // Octets in each form a plain field takes them, none at all too.
        {4, nullptr, {""}, "", nullptr},
        {4, nullptr, {"0a 1b"}, "0A1B", nullptr},
        {4, nullptr, {"0a:1b"}, "0A1B", nullptr},
        {4, nullptr, {"0a::1b"}, nullptr, "\"0a::1b\""},
        // Parts between separators: each shows its octets, and a part left
        // as read gives them back among the typed ones.
        {4, "%h:%h", {}, "C0FFEE", nullptr},
        {4, "%h:%h", {"", ""}, "", nullptr},
        {4, "%h:%h:%h", {QString(), "00"}, "C000EE", nullptr},
        {4, "%h:%h", {QString(), ""}, "C0FF", nullptr},
        {4, "%h:%h:%h:%h:%h:%h", {}, "C0FFEE", nullptr},   // too few octets: as read
        {6, nullptr, {"0a0b"}, "0A0B", nullptr},
        {5, nullptr, {"100"}, "100", nullptr},
        {5, nullptr, {"4294967296"}, nullptr, "\"4294967296\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 '%3'")
                         .arg(kSlots[c.entry].name, QLatin1String(c.format), c.typed.join(QStringLiteral("' '")))
                         .toStdString());
        CPageBinder binder(&owner);
        Bind(binder, c.entry, c.format);
        ASSERT_NO_FATAL_FAILURE(SeedAndRead(binder));
        ASSERT_EQ(edits[5][0]->text(), "8640001") << "time ticks show as their count";
        for (int part = 0; part < c.typed.size(); ++part) {
            if (!c.typed[part].isNull())   // a null part stays as the read showed it
                edits[c.entry][part]->setText(c.typed[part]);
        }
        ExpectApplied(binder, c.entry, c.reached, c.named);
    }
}

// The same entries each in a control of its own (an edit; the address in an
// address field; a 16-bit number inside octets in an edit): a text the
// user changed reaches the agent as typed, or, when its entry cannot hold
// it (never read as 0, wrapped or cut), nothing at all is sent.
class BinderOnTestAgentPlain : public BinderOnTestAgentSlots
{
protected:
    static constexpr Slot kSlots[] = {
        {"3.1.15", "vlanId", SyntaxInteger, "7", nullptr},
        {"3.3.15", "quota", SyntaxGauge, "4294967295", nullptr},
        {"3.3.16", "served", SyntaxCounter, "3000000000", nullptr},
        {"3.5.15", "gateway", SyntaxIpAddress, "192.168.1.20", nullptr},
        {"3.2.11", "key", SyntaxOctetString, "C0FFEE", nullptr},
        {"3.4.15", "uptime", SyntaxTimeTicks, "8640001", nullptr},
        {"3.2.16", "ports", SyntaxOctetString, "00010002", nullptr},
        // An empty OCTET STRING, which every case writes back as no octets.
        {"3.2.8", "blank", SyntaxOctetString, "", nullptr},
    };
    static constexpr int kGateway = 3;
    static constexpr int kPorts = 6;
    static constexpr int kBlank = 7;
    BinderOnTestAgentPlain() : BinderOnTestAgentSlots(kSlots) {}

    void Bind(CPageBinder &binder)
    {
        AddSlots(binder);
        qDeleteAll(controls);
        controls.clear();
        for (int i = 0; i < SlotCount(); ++i) {
            QLineEdit *control = i == kGateway ? static_cast<QLineEdit *>(new CNotifyIPAddressCtrl(&owner))
                                               : new CNotifyEdit(&owner);
            if (i == kPorts)
                binder.AddBinding(i, 2, SyntaxUInt16, nullptr, control);   // the second pair of octets
            else
                binder.Bind(i, control);
            controls << control;
        }
    }

    QList<QLineEdit *> controls;
};

TEST_F(BinderOnTestAgentPlain, AChangedTextReachesTheAgentAsTypedOrNothingIsSent)
{
    struct Case
    {
        int entry;
        const char *typed;    // into the emptied control, key by key
        const char *reached;  // what the agent then holds; null: refused
        const char *named;    // refused: what the message quotes
    };
    const Case cases[] = {
        {0, "42", "42", nullptr},
        {0, "-2147483648", "-2147483648", nullptr},
        {0, " 42 ", "42", nullptr},                        // blanks around a number are no part of it
        {0, "0x20", nullptr, "\"0x20\""},                  // never 0
        {0, "12abc", nullptr, "\"12abc\""},                // never 12
        {0, "abc", nullptr, "\"abc\""},
        {0, "", nullptr, "\"\""},                          // emptied: never 0
        {0, "1.5", nullptr, "\"1.5\""},
        {0, "2147483648", nullptr, "\"2147483648\""},      // never wrapped
        {0, "4294967296", nullptr, "\"4294967296\""},
        {1, "4294967294", "4294967294", nullptr},
        {1, "-1", nullptr, "\"-1\""},
        {1, "4294967296", nullptr, "\"4294967296\""},
        {2, "3000000001", "3000000001", nullptr},
        {2, "1e3", nullptr, "\"1e3\""},
        {kGateway, "10.0.0.5", "10.0.0.5", nullptr},
        {kGateway, "", "0.0.0.0", nullptr},                // a blank address field reads 0.0.0.0
        {kGateway, "10.0.0.300", nullptr, "\"10.0.0.300\""},   // never 10.0.0.44
        {4, "0abc", "0ABC", nullptr},
        {4, "ABC", nullptr, "\"ABC\""},                    // never 0A BC
        {4, "zz", nullptr, "\"zz\""},
        {4, "", "", nullptr},                             // emptied: no octets
        {4, "0a 1b", "0A1B", nullptr},                     // octets as a tool shows them
        {4, "0a:1b", "0A1B", nullptr},                     // and as a MAC edit does
        {kBlank, "c0ff ee", "C0FFEE", nullptr},
        {5, "100", "100", nullptr},
        {5, "2 days, 2:00:00.01", "18000001", nullptr},    // as a read shows time ticks
        {5, "soon", nullptr, "\"soon\""},
        {5, "4294967296", nullptr, "\"4294967296\""},
        {kPorts, "513", "00010201", nullptr},
        {kPorts, "65536", nullptr, "\"65536\""},           // never 0000
        {kPorts, "-1", nullptr, "\"-1\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 '%2'").arg(kSlots[c.entry].name, c.typed).toStdString());
        CPageBinder binder(&owner);
        Bind(binder);
        ASSERT_NO_FATAL_FAILURE(SeedAndRead(binder));
        ASSERT_EQ(controls[5]->text(), "1 day 0:00:00.01");
        ASSERT_EQ(controls[kPorts]->text(), "2");
        ASSERT_EQ(controls[kBlank]->text(), "");
        QLineEdit *control = controls[c.entry];
        control->clear();
        QTest::keyClicks(control, QString::fromLatin1(c.typed));
        ASSERT_EQ(control->text(), QString::fromLatin1(c.typed));
        ExpectApplied(binder, c.entry, c.reached, c.named);
    }
}

TEST_F(BinderOnDevice, TheWholePageReadsADeviceAndTheTestAgent)
{
    AW_REQUIRE_PEER(address, "AW_TEST_SNMPD_ADDRESS");
    AW_REQUIRE_PEER(port, "AW_TEST_SNMPD_PORT");
    CBinderTestPage whole(15, 15);
    whole.AimAtDevice(kDevice, quint16(sim.SnmpPort()), "public", "private");
    whole.AimAtPlaypen(address, quint16(port.toUInt()));
    {
        const QStringList values{"02112233C0A8011E01BB44FF"};
        whole.octets.Apply(false, false, "0", &values);
        ASSERT_TRUE(awtest::PumpUntil([&] { return !whole.octets.IsBusy(); }, 15000));
        const QStringList version{"v4.2 build 17"};
        whole.version.Apply(false, false, "0", &version);
        ASSERT_TRUE(awtest::PumpUntil([&] { return !whole.version.IsBusy(); }, 15000));
    }
    whole.resize(900, 640);
    whole.show();
    whole.Refresh();
    ASSERT_TRUE(awtest::PumpUntil([&] { return !whole.IsBusy(); }, 20000));
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
    EXPECT_EQ(whole.sntpServer->text(), "192.168.1.254");
    EXPECT_EQ(whole.userName->text(), "admin");
    EXPECT_EQ(whole.rangeList->RowCount(), 2);
    EXPECT_EQ(whole.macList->RowCount(), 16);
    EXPECT_EQ(whole.macControl->currentText(), "Disable");
    EXPECT_EQ(whole.octetsAddress->text(), "192.168.1.30");
    EXPECT_EQ(whole.octetsNumber->text(), "443");
    EXPECT_EQ(whole.versionMinor->text(), "2");
    whole.rangeList->SelectItem(0);
    whole.macList->SelectItem(1);

    const QString picture = QDir(QCoreApplication::applicationDirPath())
                                .filePath(QStringLiteral("binder_test_page.png"));
    EXPECT_TRUE(whole.grab().save(picture)) << picture.toStdString();
}

} // namespace
