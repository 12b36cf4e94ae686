// The traffic report with the TRV-4610 plug-in against two simulated
// dual-band access points, storing in the embedded database; a crossing
// rate's notice mails through the notice library to an SMTP server on the
// test's own loopback.

#include "app/core/tests/app_test_support.h"
#include "app/reports/report_texts.h"
#include "app/reports/tests/report_test_support.h"
#include "app/reports/traffic_report.h"
#include "app/widgets/list_ctrl_ex.h"
#include "chimer/tests/chimer_test_support.h"
#include "db/schema.h"
#include "platform/ado_database.h"
#include "platform/ado_recordset.h"
#include "tests/apsim/simulator_process.h"
#include "tests/support/test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QJsonObject>
#include <QSet>

#include <dlfcn.h>

#include <gtest/gtest.h>

namespace {

constexpr char kSuccessRate[] = "1.3.6.1.4.1.38517.10.37.25.5.2.2.1.1.1.2.";
constexpr char kRetryRate[] = "1.3.6.1.4.1.38517.10.37.25.5.2.2.1.1.1.3.";

class LiveHost : public reporttest::FakeReportHost
{
public:
    using FakeReportHost::FakeReportHost;
    void MessageLine(const QString &text) override { lines << text; }
    void NewEvent(int kind, int id) override { events << qMakePair(kind, id); }
    QStringList lines;
    QList<QPair<int, int>> events;
};

class TrafficLiveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        apptest::EnsureGuiApp();
        ASSERT_EQ(smtp.StartError(), QString());
        module = dlopen(AW_DIST_DIR "/plugins/trv4610.plx", RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(module, nullptr) << dlerror();
        sim = std::make_unique<apsim::SimulatorProcess>(apsim::SimulatorOptions(2, {QStringLiteral("TRV-4610")}));
        ASSERT_TRUE(sim->Start()) << sim->LastError().toStdString();
        db.Open(CADODatabase::EmbeddedConnectionText());
        ASSERT_TRUE(EnsureEmbeddedSchema(db));
        const auto setSnmp = reinterpret_cast<PlugSetSnmpParameterFn>(dlsym(module, kPlugSetSnmpParameterName));
        ASSERT_NE(setSnmp, nullptr);
        setSnmp(0, "public", "private", sim->SnmpPort(), 200);
        host.plugins = {ResolvePluginExports(module)};
        // The Warning level (TransmitThreshold's) mails; the others do nothing.
        QFile ini(home.FilePath(QStringLiteral("fault.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Warning]\r\nSendMail=1\r\nToMail=ops@example.com\r\nFromMail=aw@example.com\r\n"
                  "Subject=Transmit rate\r\nSMTPServer=127.0.0.1\r\nMessage=out of range\r\n");
        ini.close();
        view = std::make_unique<CReportTrafficFormView>(host);
        view->OnInitialUpdate();
        view->ThresholdCheck()->setChecked(true);
        // Two dual-band TRV-9150s and a device of a model no plug-in serves.
        view->SetDevices({Ip(1), Ip(2), QStringLiteral("127.1.0.9")},
                         {QStringLiteral("TRV-9150"), QStringLiteral("TRV-9150"), QStringLiteral("TRX-0000")});
    }
    void TearDown() override
    {
        view.reset();
        db.Close();
        if (module)
            dlclose(module);
    }

    static QString Ip(int n) { return QStringLiteral("127.1.0.%1").arg(n); }

    void SetRates(int device, int radio, int success, int retry)
    {
        ASSERT_TRUE(sim->SetValue(Ip(device), QLatin1String(kSuccessRate) + QString::number(radio), u'u',
                                  QString::number(success)));
        ASSERT_TRUE(sim->SetValue(Ip(device), QLatin1String(kRetryRate) + QString::number(radio), u'u',
                                  QString::number(retry)));
    }

    int Rows(const QString &sql)
    {
        CADORecordset rs(&db);
        rs.Open(sql);
        return rs.IsEOF() ? -1 : rs.GetFieldValue(0).toInt();
    }

    // Starts, and waits for the stored row count to reach `rows`.
    bool RunOnce(int rows, bool endAtOnce = false)
    {
        view->Start();
        if (endAtOnce)
            view->End();
        return awtest::PumpUntil([&] { return Rows(QStringLiteral("SELECT COUNT(*) FROM TransFrameTable")) >= rows; },
                                 15000);
    }

    awtest::TempHome home;
    chimertest::SmtpServer smtp;
    void *module = nullptr;
    std::unique_ptr<apsim::SimulatorProcess> sim;
    CADODatabase db;
    LiveHost host{&db};
    std::unique_ptr<CReportTrafficFormView> view;
};

// Each device's two bands become two rows with one time; a success rate
// above the band on one device raises one event row and one mail; the other
// device's rates inside the band raise nothing. The replies of a pass ended
// at once are still stored.
TEST_F(TrafficLiveTest, CrossingRateRaisesOneEventAndItsMail)
{
    SetRates(1, 1, 85, 2);   // 802.11a above 80
    SetRates(1, 2, 80, 8);   // 802.11g on the edge
    SetRates(2, 1, 20, 3);
    SetRates(2, 2, 50, 4);
    ASSERT_TRUE(RunOnce(4, true));
    EXPECT_FALSE(view->IsMonitoring());
    ASSERT_TRUE(awtest::PumpUntil([&] { return view->QueuedReplies() == 0; }, 5000));
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM TransFrameTable")), 4);

    CADORecordset rs(&db);
    rs.Open(QStringLiteral("SELECT IPAddress, Band, SuccessRate, RetryRate, DateTime FROM TransFrameTable "
                           "ORDER BY IPAddress, Band"));
    QStringList rows;
    QHash<QString, QSet<QString>> times;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        rows << QStringList{rs.GetFieldValue(0).toString(), rs.GetFieldValue(1).toString(),
                            rs.GetFieldValue(2).toString(), rs.GetFieldValue(3).toString()}
                    .join(QLatin1Char(' '));
        times[rs.GetFieldValue(0).toString()] << rs.GetFieldValue(4).toString();
    }
    EXPECT_EQ(rows, (QStringList{"127.1.0.1 802.11a 85 2", "127.1.0.1 802.11g 80 8", "127.1.0.2 802.11a 20 3",
                                 "127.1.0.2 802.11g 50 4"}));
    EXPECT_EQ(times[Ip(1)].size(), 1);
    EXPECT_EQ(times[Ip(2)].size(), 1);
    EXPECT_EQ(view->List()->topLevelItemCount(), 4);

    ASSERT_EQ(host.events.size(), 1);
    CADORecordset events(&db);
    events.Open(QStringLiteral("SELECT ID, eventName, Source FROM EventInformationTable"));
    ASSERT_FALSE(events.IsEOF());
    EXPECT_EQ(events.GetFieldValue(0).toInt(), host.events[0].second);
    EXPECT_EQ(events.GetFieldValue(1).toString(), QStringLiteral("TransmitThreshold"));
    EXPECT_EQ(events.GetFieldValue(2).toString(), Ip(1));
    events.MoveNext();
    EXPECT_TRUE(events.IsEOF());

    const QJsonObject mail = smtp.WaitForMail(1);
    ASSERT_FALSE(mail.isEmpty());
    EXPECT_EQ(mail[QLatin1String("message")].toObject()[QLatin1String("subject")].toString(),
              QStringLiteral("Transmit rate"));
    // A second mail would follow the first on the same loopback connection
    // within this span; the one event above is all that may mail.
    awtest::PumpForAbsenceCheck(300);
    EXPECT_EQ(smtp.MailCount(), 1);
}

// The thresholds stored the other way round (ascending below descending)
// and changed between two Starts; on the retry column.
TEST_F(TrafficLiveTest, ThresholdsChangedBetweenStartsOnTheRetryColumn)
{
    view->ThresholdColumn()->setCurrentIndex(1);
    SetRates(1, 1, 97, 12);
    SetRates(1, 2, 92, 8);
    SetRates(2, 1, 97, 3);
    SetRates(2, 2, 92, 5);
    db.Execute(QStringLiteral("UPDATE EventTable SET DesThreshold=10, AscThreshold=2 WHERE eventName='TransmitThreshold'"));
    ASSERT_TRUE(RunOnce(4, true));
    ASSERT_TRUE(awtest::PumpUntil([&] { return view->QueuedReplies() == 0; }, 5000));
    ASSERT_EQ(host.events.size(), 1) << "only 12 lies outside 2..10";

    db.Execute(QStringLiteral("UPDATE EventTable SET DesThreshold=3, AscThreshold=12 WHERE eventName='TransmitThreshold'"));
    ASSERT_TRUE(RunOnce(4, true));   // Start empties the lists, the table keeps its rows
    ASSERT_TRUE(awtest::PumpUntil([&] { return Rows(QStringLiteral("SELECT COUNT(*) FROM TransFrameTable")) >= 8; },
                                  15000));
    ASSERT_TRUE(awtest::PumpUntil([&] { return view->QueuedReplies() == 0; }, 5000));
    EXPECT_EQ(host.events.size(), 1) << "12, 8, 3 and 5 all lie within 3..12";
    EXPECT_EQ(view->List()->topLevelItemCount(), 4);
}

// A device that does not answer gives no row; the other's rows come.
TEST_F(TrafficLiveTest, SilentDeviceGivesNoRows)
{
    ASSERT_TRUE(sim->Down(Ip(2)));
    ASSERT_TRUE(RunOnce(2));
    // The silent device's request has run out (a second and one retry) by
    // the end of this span; a row of its own could only come before that.
    awtest::PumpForAbsenceCheck(2500);
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM TransFrameTable")), 2);
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(DISTINCT IPAddress) FROM TransFrameTable")), 1);
    view->End();
}

} // namespace
