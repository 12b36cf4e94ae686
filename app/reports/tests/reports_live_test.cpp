// The reports with the TRV-4610 plug-in against simulated devices: the
// live client query, and the radios the basic-configuration poll stores
// drawn by the channel and security reports.

#include "app/core/action_log.h"
#include "app/core/client_poll.h"
#include "app/core/tests/app_test_support.h"
#include "app/reports/association_report.h"
#include "app/reports/channel_report.h"
#include "app/reports/report_texts.h"
#include "app/reports/rogue_report.h"
#include "app/reports/security_report.h"
#include "app/reports/tests/report_test_support.h"
#include "app/widgets/graph_ctrl.h"
#include "app/widgets/list_ctrl_ex.h"
#include "db/schema.h"
#include "platform/ado_database.h"
#include "tests/apsim/simulator_process.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QPushButton>
#include <QTest>

#include <dlfcn.h>

#include <gtest/gtest.h>

namespace {

using reporttest::AddDevice;
using reporttest::AddRadio;
using reporttest::FakeReportHost;

// The main frame's window: counts the poll notices.
struct FrameWindow
{
    FrameWindow()
    {
        window.SetHandler([this](const WindowMessage &m) {
            if (m.message == WM_MAINFRAME_NOTICE && m.wParam == kNoticeBasicConfig)
                ++basicConfigNotices;
            return qintptr(0);
        });
    }
    MessageWindow window;
    int basicConfigNotices = 0;
};

// A host that keeps the message bar's lines.
class RogueLogHost : public FakeReportHost
{
public:
    using FakeReportHost::FakeReportHost;
    void MessageLine(const QString &text) override { lines << text; }
    QStringList lines;
};

class ReportsLiveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        apptest::EnsureGuiApp();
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
        for (int i = 1; i <= 2; ++i)
            AddDevice(db, QStringLiteral("TRV-9150"), Mac(i), Ip(i));
    }
    void TearDown() override
    {
        db.Close();
        if (module)
            dlclose(module);
    }

    static QString Ip(int n) { return QStringLiteral("127.1.0.%1").arg(n); }
    static QString Mac(int n) { return QStringLiteral("024E5600000%1").arg(n); }

    bool Sim(const QString &command)
    {
        QString reply;
        const bool ok = sim->Command(command, &reply);
        EXPECT_TRUE(ok) << command.toStdString() << ": " << reply.toStdString();
        return ok;
    }

    // The MAC addresses of the station list, top first.
    static QStringList Stations(const CReportAssociateForm &form)
    {
        QStringList macs;
        for (int r = 0; r < form.StationList()->topLevelItemCount(); ++r)
            macs << form.StationList()->TextUnderHeading(r, ReportText(ReportTextId::MacAddress));
        return macs;
    }

    // The basic-configuration poll through the plug-in, until every device answered.
    void PollBasicConfig()
    {
        PollContext context;
        context.database = &db;
        context.options.publicString = QStringLiteral("public");
        context.options.privateString = QStringLiteral("private");
        context.options.snmpPort = sim->SnmpPort();
        context.options.snmpResponseTimeOut = 200;
        context.log = &log;
        context.frame = frame.window.Handle();
        context.plugins = host.plugins;
        const int before = frame.basicConfigNotices;
        InfoPolls::PollBasicConfig(context);
        ASSERT_TRUE(awtest::PumpUntil([&] { return frame.basicConfigNotices >= before + 2; }, 15000));
    }

    awtest::TempHome home;
    void *module = nullptr;
    std::unique_ptr<apsim::SimulatorProcess> sim;
    CADODatabase db;
    CActionLog log;
    FrameWindow frame;
    FakeReportHost host{&db};
};

// A click on an access point lists the stations it reports now; a click on
// one of its band lines only those of that band.
TEST_F(ReportsLiveTest, ClickedAccessPointListsItsClients)
{
    Sim(QStringLiteral("clients %1 clear").arg(Ip(2)));
    Sim(QStringLiteral("clients %1 add mac=00A0C9000001 band=802.11a auth=1 rssi=-41 psm=1 ssid=1").arg(Ip(2)));
    Sim(QStringLiteral("clients %1 add mac=00A0C9000002 band=802.11g rssi=-52").arg(Ip(2)));
    Sim(QStringLiteral("clients %1 add mac=00A0C9000003 band=802.11b rssi=-63").arg(Ip(2)));
    AddRadio(db, Mac(2), QStringLiteral("802.11a"), QStringLiteral("36"), QStringLiteral("lobby"));
    AddRadio(db, Mac(2), QStringLiteral("802.11b/g"), QStringLiteral("6"), QStringLiteral("lobby-g"));

    CReportAssociateForm form(host);
    form.OnInitialUpdate();
    form.resize(900, 600);
    form.show();
    PollNoticeRecord record{Ip(2), Mac(2)};
    WindowMessage notice;
    notice.message = WM_VIEW_NOTICE;
    notice.lParam = reinterpret_cast<qintptr>(&record);
    form.OnViewMessage(notice);

    CListCtrlEx *aps = form.AccessPointList();
    struct Case
    {
        QString line;  // the chosen line's band column ("Done": the device line)
        QStringList macs;
    };
    const Case cases[] = {
        {QStringLiteral("Done"), {"00A0C9000001", "00A0C9000002", "00A0C9000003"}},
        {QStringLiteral("802.11a"), {"00A0C9000001"}},
        {QStringLiteral("802.11b/g"), {"00A0C9000002", "00A0C9000003"}},
    };
    for (const Case &c : cases) {
        QTreeWidgetItem *line = aps->findItems(c.line, Qt::MatchExactly, 4).value(0);
        ASSERT_NE(line, nullptr) << c.line.toStdString();
        QTest::mouseClick(aps->viewport(), Qt::LeftButton, {}, aps->visualItemRect(line).center());
        // The click clears the list and asks again; the reply fills it at once.
        ASSERT_TRUE(awtest::PumpUntil([&] { return !Stations(form).isEmpty(); }, 10000)) << c.line.toStdString();
        awtest::PumpUntil([&] { return Stations(form) == c.macs; }, 5000);
        EXPECT_EQ(Stations(form), c.macs) << c.line.toStdString();
        if (c.line == QLatin1String("802.11a")) {
            // The station's values as the simulator was given them.
            const CListCtrlEx *list = form.StationList();
            EXPECT_EQ(list->TextUnderHeading(0, ReportText(ReportTextId::Band)), QStringLiteral("802.11a"));
            EXPECT_EQ(list->TextUnderHeading(0, ReportText(ReportTextId::Rssi)), QStringLiteral("-41"));
            EXPECT_EQ(list->TextUnderHeading(0, ReportText(ReportTextId::PowerSave)), QStringLiteral("On"));
        }
    }
    QDir(QStringLiteral(AW_TEST_OUTPUT_DIR)).mkpath(QStringLiteral("reports"));
    EXPECT_TRUE(form.grab().save(QStringLiteral(AW_TEST_OUTPUT_DIR "/reports/association.png")));
}

// A reply that comes after its form was closed reaches nobody; the next
// form's query is answered as usual.
TEST_F(ReportsLiveTest, ReplyAfterTheFormClosedIsDropped)
{
    auto first = std::make_unique<CReportAssociateForm>(host);
    first->OnInitialUpdate();
    first->QueryClients(0);
    first.reset();
    CReportAssociateForm second(host);
    second.OnInitialUpdate();
    // A reply to nobody can be seen only by its absence: the first query's
    // few requests to the simulator on loopback are answered well within
    // this (the second form's query below is answered alike).
    awtest::PumpForAbsenceCheck(500);
    EXPECT_TRUE(Stations(second).isEmpty()) << "the first form's reply reached the second";
    second.AccessPointList()->setCurrentItem(second.AccessPointList()->topLevelItem(0));
    second.QueryClients(0);
    ASSERT_TRUE(awtest::PumpUntil([&] { return Stations(second).size() == 3; }, 10000));
}

// The radios as the simulator was told, through the basic-configuration
// poll, in the channel and security reports.
TEST_F(ReportsLiveTest, ChannelAndSecurityReportsDrawTheSimulatedRadios)
{
    Sim(QStringLiteral("radio %1 1 channel=40 ssid=Bob's-annex auth=6").arg(Ip(1)));
    Sim(QStringLiteral("radio %1 2 channel=11 ssid=lobby auth=1").arg(Ip(1)));
    Sim(QStringLiteral("radio %1 2 channel=11 ssid=a-long-ssid auth=9").arg(Ip(2)));
    PollBasicConfig();

    CReportChanForm channels(host);
    channels.OnInitialUpdate();
    QStringList group;
    for (const ChannelEntry &entry : channels.Channels())
        group << QStringLiteral("%1=%2").arg(entry.channel).arg(entry.count);
    // Device 2's first radio keeps the model file's channel 36.
    EXPECT_EQ(group, (QStringList{"11=2", "36=1", "40=1"}));
    EXPECT_EQ(channels.BandAGraph()->State().series.size(), 2u);

    CReportSecurityForm security(host);
    security.OnInitialUpdate();
    CListCtrlEx *list = security.List();
    ASSERT_EQ(list->topLevelItemCount(), 4);
    QStringList ssids;
    for (int r = 0; r < 4; ++r)
        ssids << list->TextUnderHeading(r, ReportText(ReportTextId::Ssid));
    EXPECT_TRUE(ssids.contains(QStringLiteral("Bob's-annex")));
    EXPECT_TRUE(ssids.contains(QStringLiteral("a-long-ssid")));
    const GraphState &graph = security.Graph()->State();
    ASSERT_EQ(graph.series.size(), 1u);
    EXPECT_EQ(graph.series[0]->GetPointCount(), 4);
    QStringList labels;
    for (int i = 0; i < graph.labels.Count(); ++i)
        labels << graph.labels.GetLabel(i);
    EXPECT_TRUE(labels.contains(QStringLiteral("a-long-ssi...-802.11b/g")) || labels.contains(QStringLiteral("a-long-ssi...-802.11g")))
        << labels.join('|').toStdString();

    channels.resize(800, 700);
    security.resize(800, 600);
    QDir(QStringLiteral(AW_TEST_OUTPUT_DIR)).mkpath(QStringLiteral("reports"));
    EXPECT_TRUE(channels.grab().save(QStringLiteral(AW_TEST_OUTPUT_DIR "/reports/channel.png")));
    EXPECT_TRUE(security.grab().save(QStringLiteral(AW_TEST_OUTPUT_DIR "/reports/security.png")));
}

// The simulator's knobs refuse what they cannot do and then write nothing.
TEST_F(ReportsLiveTest, SimulatorKnobsRefuseWhatTheyCannotDo)
{
    const QString ip = Ip(1);
    const QStringList refused{
        QStringLiteral("radio %1 1 colour=red").arg(ip),
        QStringLiteral("radio %1 1 channel=44 auth=strong").arg(ip),
        QStringLiteral("radio %1 0 channel=44").arg(ip),
        QStringLiteral("radio %1 3 channel=44").arg(ip),
        QStringLiteral("clients %1 add vendor=x").arg(ip),
        QStringLiteral("clients %1 add").arg(ip),  // the three rows are taken
        QStringLiteral("clients 127.1.0.99 clear"),
    };
    for (const QString &command : refused) {
        QString reply;
        EXPECT_FALSE(sim->Command(command, &reply)) << command.toStdString();
    }
    // Radio 1's channel is the model file's still.
    QChar type;
    QString value;
    ASSERT_TRUE(sim->GetValue(ip, QStringLiteral("1.3.6.1.4.1.38517.10.37.25.2.1.3.3.1.1.1.4.1"), &type, &value));
    EXPECT_EQ(value, QStringLiteral("36"));
    // After a clear the rows fill again, three at the most.
    Sim(QStringLiteral("clients %1 clear").arg(ip));
    QString reply;
    for (int n = 1; n <= 3; ++n) {
        ASSERT_TRUE(sim->Command(QStringLiteral("clients %1 add rssi=-%2").arg(ip).arg(n), &reply));
        EXPECT_EQ(reply, QString::number(n));
    }
    EXPECT_FALSE(sim->Command(QStringLiteral("clients %1 add").arg(ip), &reply));
}

// Rogue survey objects of the TRV-4610 (the survey table's RSSI and mode).
QString SurveyObject(int column, int row)
{
    return QStringLiteral("1.3.6.1.4.1.38517.10.37.25.3.4.4.4.1.%1.%2").arg(column).arg(row);
}

// "BSSID band rssi" of each new access point, sorted.
QStringList NewAps(const CRogueApDetectDlg &form)
{
    QStringList lines;
    for (const RogueApRow &row : form.NewList()->Rows())
        lines << row.bssid + QLatin1Char(' ') + row.band + QLatin1Char(' ') + row.rssi;
    lines.sort();
    return lines;
}

// A detection over both devices and a device of a model no plug-in serves:
// the readings of one access point merge into its strongest, a BSSID on two
// bands is two rows, "&Detect" comes back once both devices answered.
TEST_F(ReportsLiveTest, RogueDetectionMergesTheDevicesSurveys)
{
    AddDevice(db, QStringLiteral("TRX-0000"), QStringLiteral("024E56000009"), QStringLiteral("127.1.0.9"));
    ASSERT_TRUE(sim->SetValue(Ip(2), SurveyObject(4, 1), u'i', QStringLiteral("-40")));
    ASSERT_TRUE(sim->SetValue(Ip(2), SurveyObject(8, 2), u'i', QStringLiteral("3")));
    RogueLogHost logHost(&db);
    logHost.plugins = host.plugins;
    CReportRogueAPView view(logHost);
    view.OnInitialUpdate();
    CRogueApDetectDlg &form = *view.Form();
    form.DetectButton()->click();
    EXPECT_FALSE(form.DetectButton()->isEnabled());
    EXPECT_EQ(form.PendingReplies(), 2);
    ASSERT_TRUE(awtest::PumpUntil([&] { return form.DetectButton()->isEnabled(); }, 15000));
    EXPECT_EQ(NewAps(form), (QStringList{"00AA11BB22CC 802.11g -40 %", "00DD33EE44FF 802.11a -81 %",
                                         "00DD33EE44FF 802.11g -81 %"}));
    EXPECT_TRUE(logHost.lines.contains(QStringLiteral("Detect Rogue AP Start -- IP:127.1.0.1 ")));
    EXPECT_TRUE(logHost.lines.contains(QStringLiteral("Detect Rogue AP Start -- IP:127.1.0.2 ")));
    EXPECT_EQ(logHost.lines.filter(QStringLiteral("127.1.0.9")), QStringList());
    EXPECT_EQ(logHost.lines.filter(QStringLiteral("Detect Rogue AP Complete -- IP:")).size(), 2);
}

// A device that never answers: "&Detect" is enabled again when the other
// device answered and the silent one's time is up.
TEST_F(ReportsLiveTest, RogueDetectionWithASilentDeviceEndsAtItsTime)
{
    ASSERT_TRUE(sim->Down(Ip(2)));
    CReportRogueAPView view(host);
    view.OnInitialUpdate();
    CRogueApDetectDlg &form = *view.Form();
    form.SetReplyTimeout(5000);
    form.DetectButton()->click();
    ASSERT_TRUE(awtest::PumpUntil([&] { return form.DetectButton()->isEnabled(); }, 15000));
    EXPECT_EQ(NewAps(form), (QStringList{"00AA11BB22CC 802.11g -58 %", "00DD33EE44FF 802.11a -81 %"}));
}

// Neighbours given to a device between two detections come and go with
// them; a neighbour dropped into a class stays out of the next detection.
TEST_F(ReportsLiveTest, RogueNeighboursComeAndGoBetweenDetections)
{
    Sim(QStringLiteral("entries %1 neighbours add bssid=00AA00000001 mode=3 rssi=-45 ssid=cafe").arg(Ip(1)));
    Sim(QStringLiteral("entries %1 neighbours add bssid=00AA00000001 mode=0 rssi=-60 ssid=cafe-a").arg(Ip(1)));
    Sim(QStringLiteral("entries %1 neighbours add bssid=00AA00000002 mode=3 rssi=-75").arg(Ip(2)));
    CReportRogueAPView view(host);
    view.OnInitialUpdate();
    CRogueApDetectDlg &form = *view.Form();
    const auto detect = [&form] {
        form.DetectButton()->click();
        return awtest::PumpUntil([&] { return form.DetectButton()->isEnabled(); }, 15000);
    };
    ASSERT_TRUE(detect());
    EXPECT_EQ(NewAps(form), (QStringList{"00AA00000001 802.11a -60 %", "00AA00000001 802.11g -45 %",
                                         "00AA00000002 802.11g -75 %", "00AA11BB22CC 802.11g -58 %",
                                         "00DD33EE44FF 802.11a -81 %"}));

    Sim(QStringLiteral("entries %1 neighbours remove bssid=00AA00000001 mode=0").arg(Ip(1)));
    const int row = form.NewList()->Find({QString(), QString(), QStringLiteral("00AA00000002"), QString(),
                                          QStringLiteral("802.11g"), QString(), QString()});
    ASSERT_GE(row, 0);
    form.Classify(kValidApClass, {form.NewList()->Rows()[row]});
    ASSERT_TRUE(detect());
    EXPECT_EQ(NewAps(form), (QStringList{"00AA00000001 802.11g -45 %", "00AA11BB22CC 802.11g -58 %",
                                         "00DD33EE44FF 802.11a -81 %"}));
    EXPECT_EQ(form.ClassList(kValidApClass)->topLevelItemCount(), 1);
}

} // namespace
