// The client and basic-configuration polls through the TRV-4610 plug-in
// against simulated devices, into the embedded database.

#include "app/core/action_log.h"
#include "app/core/client_poll.h"
#include "app/core/main_frame_protocol.h"
#include "app/core/tests/app_test_support.h"
#include "db/schema.h"
#include "platform/ado_database.h"
#include "platform/ado_recordset.h"
#include "tests/apsim/simulator_process.h"
#include "tests/support/test_support.h"

#include <QFile>
#include <QHash>

#include <dlfcn.h>

#include <cstring>
#include <thread>

namespace {

// The main frame's window, keeping the notices it gets.
struct FrameWindow
{
    // The handler holds `this`, so the object must stay where it was built. It copies the text or
    // record while the message is being handled, because lParam points to memory of the sender.
    FrameWindow()
    {
        window.SetHandler([this](const WindowMessage &m) {
            if (m.message != WM_MAINFRAME_NOTICE)
                return qintptr(0);
            // wParam decides what lParam points to: a MainFrameNotice for a text line, a
            // PollNoticeRecord for the other kinds. Casting before this check would read the wrong
            // structure.
            if (m.wParam == kNoticeTextLine)
                lines << reinterpret_cast<const MainFrameNotice *>(m.lParam)->text;
            else
                notices << QPair<int, PollNoticeRecord>(int(m.wParam), *reinterpret_cast<const PollNoticeRecord *>(m.lParam));
            return qintptr(0);
        });
    }
    MessageWindow window;
    QList<QPair<int, PollNoticeRecord>> notices;
    QStringList lines;
};

// Reads the first column of the first row, so it also serves for a single stored number such as
// nMaxSTANumber, as long as the query yields a row.
int Count(CADODatabase &db, const QString &sql, const QVariantList &params = {})
{
    CADORecordset rs(&db);
    rs.Open(sql, params);
    return rs.GetFieldValue(0).toInt();
}

class ClientPollTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        apptest::EnsureGuiApp();
        // RTLD_NOW makes an unresolved symbol fail here with a dlerror text instead of in the
        // middle of a poll.
        module = dlopen(AW_DIST_DIR "/plugins/trv4610.plx", RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(module, nullptr) << dlerror();
        // Three simulated devices, to match the three rows inserted below under Ip(1) to Ip(3).
        apsim::SimulatorOptions simOptions(3, {QStringLiteral("TRV-4610")});
        sim = std::make_unique<apsim::SimulatorProcess>(simOptions);
        ASSERT_TRUE(sim->Start()) << sim->LastError().toStdString();
        db.Open(CADODatabase::EmbeddedConnectionText());
        ASSERT_TRUE(EnsureEmbeddedSchema(db));
        // Devices 1 and 2 are active and device 3 is not: the client poll is expected to leave the
        // third out, while the basic-configuration poll asks it too.
        for (int i = 1; i <= 3; ++i) {
            db.Execute(QStringLiteral("INSERT INTO DeviceTable (ModelName, MacAddress, IPAddress, IsActive) VALUES (?,?,?,?)"),
                       {QStringLiteral("TRV-9150"), QStringLiteral("024E5600000%1").arg(i), Ip(i), i < 3 ? 1 : 0});
        }
        context.database = &db;
        context.options.publicString = QStringLiteral("public");
        context.options.privateString = QStringLiteral("private");
        context.options.snmpPort = sim->SnmpPort();
        context.options.snmpResponseTimeOut = 100;
        context.log = &log;
        // Poll results reach the test through this handle, as messages to the recording window.
        context.frame = frame.window.Handle();
        context.plugins = {ResolvePluginExports(module)};
        // What the loader does after loading: the plug-in gets the SNMP settings.
        auto setSnmp = reinterpret_cast<PlugSetSnmpParameterFn>(dlsym(module, kPlugSetSnmpParameterName));
        ASSERT_NE(setSnmp, nullptr);
        // The plug-in keeps SNMP settings apart from context.options, so both must be given the
        // same strings, port and timeout.
        setSnmp(0, "public", "private", sim->SnmpPort(), 100);
    }

    // Runs even when SetUp stopped early, hence the null check. After dlclose the entries resolved
    // into context.plugins no longer point to loaded code, so no poll may be under way or started.
    void TearDown() override
    {
        db.Close();
        if (module)
            dlclose(module);
    }

    static QString Ip(int n) { return QStringLiteral("127.1.0.%1").arg(n); }

    // Counts the notices of one kind kept since the list was last cleared, and accepts more than
    // `n`. Notices arrive only while messages are pumped, so a plain sleep would never see them.
    bool WaitForNotices(int type, int n)
    {
        return awtest::PumpUntil([&] {
            return std::count_if(frame.notices.cbegin(), frame.notices.cend(),
                                 [type](const auto &notice) { return notice.first == type; }) >= n;
        }, 10000);
    }

    awtest::TempHome home;
    void *module = nullptr;
    std::unique_ptr<apsim::SimulatorProcess> sim;
    CADODatabase db;
    CActionLog log;
    FrameWindow frame;
    PollContext context;
};

TEST_F(ClientPollTest, StationsOfActiveDevicesReplaceEachDevicesLastPoll)
{
    // Both band rows start at 0 stations, so that the maximum found after the poll can only come
    // from the poll.
    db.Execute(QStringLiteral("INSERT INTO ApBasicConfigTable (IPAddress, MacAddress, sBand, nMaxSTANumber) VALUES (?,?,?,?)"),
               {Ip(1), QStringLiteral("024E56000001"), QStringLiteral("802.11a"), 0});
    db.Execute(QStringLiteral("INSERT INTO ApBasicConfigTable (IPAddress, MacAddress, sBand, nMaxSTANumber) VALUES (?,?,?,?)"),
               {Ip(1), QStringLiteral("024E56000001"), QStringLiteral("802.11b/g"), 0});
    // Device one brings 3 stations, still below 5; the second makes 6, which passes the limit and
    // brings the line about the full table.
    context.options.clientInforCountNotice = 5;
    InfoPolls::PollClients(context);
    ASSERT_TRUE(WaitForNotices(kNoticeClients, 2));
    // A device's stations are stored before its notice; the line about the
    // full table follows the notice of the device that filled it.
    awtest::PumpUntil([&] { return frame.lines.contains(QStringLiteral("ClientTable recodes account to max")); },
                      5000);
    EXPECT_EQ(Count(db, QStringLiteral("SELECT COUNT(*) FROM TempStationTable WHERE APipAddress=?"), {Ip(1)}), 3);
    EXPECT_EQ(Count(db, QStringLiteral("SELECT COUNT(*) FROM TempStationTable WHERE APipAddress=?"), {Ip(2)}), 3);
    EXPECT_EQ(Count(db, QStringLiteral("SELECT COUNT(*) FROM TempStationTable WHERE APipAddress=?"), {Ip(3)}), 0)
        << "an inactive device is not asked";
    // Two active devices with 3 stations each, all entered in the history with a time.
    EXPECT_EQ(Count(db, QStringLiteral("SELECT COUNT(*) FROM StationTable WHERE DateTime IS NOT NULL")), 6);

    CADORecordset row(&db);
    row.Open(QStringLiteral("SELECT MacAddress, STBand, Authentication, `Signal`, PowerSM, SSID, IsActive FROM TempStationTable "
                            "WHERE APipAddress=? ORDER BY ID"), {Ip(2)});
    ASSERT_FALSE(row.IsEOF());
    // The stored key is the station's address with the device's model name appended:
    // "00115A000001" and "TRV-9150".
    EXPECT_EQ(row.GetFieldValue(0).toString(), QStringLiteral("00115A000001TRV-9150"));
    EXPECT_EQ(row.GetFieldValue(1).toString(), QStringLiteral("802.11a"));
    EXPECT_EQ(row.GetFieldValue(2).toString(), QStringLiteral("OpenSystem"));
    EXPECT_EQ(row.GetFieldValue(3).toInt(), -45);
    EXPECT_EQ(row.GetFieldValue(4).toString(), QStringLiteral("Off"));
    // The SSID column holds the index the device reported for the station's network, as text, not
    // the network's name.
    EXPECT_EQ(row.GetFieldValue(5).toString(), QStringLiteral("1"));
    EXPECT_EQ(row.GetFieldValue(6).toInt(), 1);

    // One station per band label: the 2.4 GHz labels raise the "802.11b/g" row.
    EXPECT_EQ(Count(db, QStringLiteral("SELECT nMaxSTANumber FROM ApBasicConfigTable WHERE sBand='802.11a'")), 1);
    EXPECT_EQ(Count(db, QStringLiteral("SELECT nMaxSTANumber FROM ApBasicConfigTable WHERE sBand='802.11b/g'")), 1);
    EXPECT_TRUE(frame.lines.contains(QStringLiteral("ClientTable recodes account to max")));
    for (const auto &[type, record] : std::as_const(frame.notices)) {
        if (type == kNoticeClients) {
            EXPECT_TRUE(record.agent == Ip(1) || record.agent == Ip(2));
        }
    }

    // The next poll: the current stations replace the last ones; the history grows.
    for (const char *row : {"1.1", "2.1", "2.2"})
        ASSERT_TRUE(sim->SetValue(Ip(1),
                                  QStringLiteral("1.3.6.1.4.1.38517.10.37.25.2.1.3.3.4.2.1.3.%1").arg(QLatin1String(row)),
                                  u'x', QStringLiteral("000000000000")));
    // The wait below counts everything kept, so the two notices of the first poll would satisfy it
    // at once.
    frame.notices.clear();
    InfoPolls::PollClients(context);
    // Each device's stations are stored before its notice.
    ASSERT_TRUE(WaitForNotices(kNoticeClients, 2));
    // Device 1's three station addresses were set to zeros, which count as no station. Its old
    // list must go even though there is nothing to put in its place.
    EXPECT_EQ(Count(db, QStringLiteral("SELECT COUNT(*) FROM TempStationTable WHERE APipAddress=?"), {Ip(1)}), 0)
        << "a device without stations has none left";
    EXPECT_EQ(Count(db, QStringLiteral("SELECT COUNT(*) FROM TempStationTable WHERE APipAddress=?"), {Ip(2)}), 3);
    // The 6 rows of the first poll plus 3 from device 2; device 1 adds none this time.
    EXPECT_EQ(Count(db, QStringLiteral("SELECT COUNT(*) FROM StationTable")), 9);
}

// The main window's poll and the dashboard's ask every device at once: each
// device's stations are listed once and join the history once.
TEST_F(ClientPollTest, TwoPollsAtOnceStoreEachDevicesStationsOnce)
{
    // Slow replies keep both polls' reads of a device under way together.
    for (int i = 1; i <= 2; ++i)
        ASSERT_TRUE(sim->SetReplyDelay(Ip(i), 150));
    // Started back to back without pumping in between, so the second poll asks while the first
    // one's delayed replies are still out.
    InfoPolls::PollClients(context);
    InfoPolls::PollClients(context);
    // Four answers, each logged as it comes.
    const auto answers = [] {
        return apptest::LogLines(CActionLog::LogFilePath()).filter(QStringLiteral("ClientNumber:"));
    };
    // Two polls of two active devices make 4 answers. The log is counted because it has a line for
    // each answer, including those that add nothing to the tables.
    ASSERT_TRUE(awtest::PumpUntil([&] { return answers().size() >= 4; }, 15000)) << answers().join('\n').toStdString();
    // The space after the 3 keeps a number such as 30 from matching.
    for (const QString &line : answers())
        EXPECT_TRUE(line.contains(QLatin1String("ClientNumber:3 "))) << line.toStdString();
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(Count(db, QStringLiteral("SELECT COUNT(*) FROM TempStationTable WHERE APipAddress=?"), {Ip(i)}), 3);
        // Three rows could still be one station stored twice with another one lost; counting
        // distinct addresses rules that out.
        EXPECT_EQ(Count(db, QStringLiteral("SELECT COUNT(DISTINCT MacAddress) FROM TempStationTable WHERE APipAddress=?"),
                        {Ip(i)}), 3);
        // Both answers carry the same 3 stations, and storing each of them would leave 6 rows
        // here.
        EXPECT_EQ(Count(db, QStringLiteral("SELECT COUNT(*) FROM StationTable WHERE APipAddress=?"), {Ip(i)}), 3)
            << "one reading of the device in the history";
    }

    // The next poll on its own is a reading of its own.
    InfoPolls::PollClients(context);
    ASSERT_TRUE(awtest::PumpUntil([&] { return answers().size() >= 6; }, 15000));
    // Two readings of two devices with 3 stations each: 2 x 2 x 3 = 12.
    EXPECT_TRUE(awtest::PumpUntil([&] { return Count(db, QStringLiteral("SELECT COUNT(*) FROM StationTable")) == 12; }, 5000))
        << Count(db, QStringLiteral("SELECT COUNT(*) FROM StationTable"));
    // The current list does not grow with the history: it is replaced device by device and stays
    // at 2 x 3.
    EXPECT_EQ(Count(db, QStringLiteral("SELECT COUNT(*) FROM TempStationTable")), 6);
}

// The answers of reads of one device, in the order they come, as the
// plug-ins give them (each read with its own user value).
TEST_F(ClientPollTest, AnswersOfOverlappingReadsKeepTheNewestListAndOneHistory)
{
    // One event in a device's reads. `read` is the test's own number, which links an answer to the
    // value handed out when that read began.
    struct Step
    {
        char what;        // 'b' begin read N, 'a' answer read N, 'f' read N fails (status -1)
        int read;
        const char *mac;  // the one station an answer carries
    };
    // A sequence of events with the contents of both tables expected after the last one.
    struct Case
    {
        const char *name;
        QList<Step> steps;
        QStringList list;     // TempStationTable's stations afterwards
        QStringList history;  // StationTable's, in order
    };
    // The list keeps the answer of the read begun last. The history takes an answer only if its
    // read began after the previous entry's answer came. In the last case A1 enters both; read 3
    // began after that, so A3 enters the history and replaces the list; read 2 began before A1
    // came and is older than read 3, so A2 changes neither.
    const QList<Case> cases = {
        {"answers in the order asked", {{'b', 1, ""}, {'b', 2, ""}, {'a', 1, "A1"}, {'a', 2, "A2"}},
         {QStringLiteral("A2")}, {QStringLiteral("A1")}},
        {"the later read answers first", {{'b', 1, ""}, {'b', 2, ""}, {'a', 2, "A2"}, {'a', 1, "A1"}},
         {QStringLiteral("A2")}, {QStringLiteral("A2")}},
        {"one read after the other", {{'b', 1, ""}, {'a', 1, "A1"}, {'b', 2, ""}, {'a', 2, "A2"}},
         {QStringLiteral("A2")}, {QStringLiteral("A1"), QStringLiteral("A2")}},
        {"a failed read beside a whole one", {{'b', 1, ""}, {'b', 2, ""}, {'f', 2, ""}, {'a', 1, "A1"}},
         {QStringLiteral("A1")}, {QStringLiteral("A1")}},
        {"three at once", {{'b', 1, ""}, {'b', 2, ""}, {'a', 1, "A1"}, {'b', 3, ""}, {'a', 3, "A3"}, {'a', 2, "A2"}},
         {QStringLiteral("A3")}, {QStringLiteral("A1"), QStringLiteral("A3")}},
    };
    // Builds what a plug-in would pass and calls the callback on this thread. The rows, header and
    // agent text are locals, so the callback has to take what it needs before it returns.
    const auto answer = [](const QString &agent, int status, const char *mac, void *user) {
        const QByteArray agentText = agent.toUtf8();
        PlugClientRow station{};
        station.band = "802.11g";
        station.mac = mac;
        station.authentication = "OpenSystem";
        station.ssidIndex = "1";
        station.powerSave = "Off";
        PlugResultItem item;
        // Clears the whole item first, so that bytes which the client row does not cover are zero
        // rather than leftovers.
        std::memset(&item, 0, sizeof item);
        item.client = station;
        PlugResultItem *rows[] = {&item};
        PlugResultHeader header{};
        header.status = status;
        header.agent = agentText.constData();
        // A model of one letter, because it is appended to the station's address: "A1" is stored
        // as "A1M".
        header.model = "M";
        // A failed read has status -1 and passes no rows at all, with count 0 and a null array.
        InfoPolls::GetClientCallBack(&header, status == 0 ? 1 : 0, status == 0 ? rows : nullptr, user);
    };
    // Lists the stations in the order they were stored, with the appended model letter cut off
    // again, so the cases can name plain "A1".
    const auto stations = [&](const char *table, const QString &agent) {
        CADORecordset rs(&db);
        rs.Open(QStringLiteral("SELECT MacAddress FROM %1 WHERE APipAddress=? ORDER BY ID").arg(QLatin1String(table)),
                {agent});
        QStringList macs;
        for (; !rs.IsEOF(); rs.MoveNext())
            macs << rs.GetFieldValue(0).toString().chopped(1);
        return macs;
    };
    int caseNumber = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString agent = QStringLiteral("10.20.0.%1").arg(++caseNumber);
        QHash<int, void *> reads;
        for (const Step &step : c.steps) {
            // The order of these calls is what makes one read newer than another; the answers may
            // then come in any order.
            if (step.what == 'b')
                reads.insert(step.read, InfoPolls::ClientReadUser(context, agent));
            else
                answer(agent, step.what == 'f' ? -1 : 0, step.mac, reads.value(step.read));
        }
        EXPECT_EQ(stations("TempStationTable", agent), c.list);
        EXPECT_EQ(stations("StationTable", agent), c.history);
    }
    // A value no read handed out, and an answer that came already, are no
    // reads.
    const QString agent = QStringLiteral("10.20.0.99");
    // The address of a local variable: a valid pointer that was never handed out as a read, so its
    // answer must be dropped.
    int notAToken = 0;
    answer(agent, 0, "X1", &notAToken);
    // A value that does come from InfoPolls, but not from ClientReadUser, is no read either.
    answer(agent, 0, "X2", InfoPolls::CallbackUser(context));
    void *read = InfoPolls::ClientReadUser(context, agent);
    answer(agent, 0, "X3", read);
    // The first answer used the read up, so X4 must neither replace X3 in the list nor join it in
    // the history.
    answer(agent, 0, "X4", read);
    EXPECT_EQ(stations("TempStationTable", agent), QStringList{QStringLiteral("X3")});
    EXPECT_EQ(stations("StationTable", agent), QStringList{QStringLiteral("X3")});
}

TEST_F(ClientPollTest, BasicConfigurationKeepsOneRowPerDeviceAndBand)
{
    // An older row of the 2.4 GHz band, under another label.
    db.Execute(QStringLiteral("INSERT INTO ApBasicConfigTable (IPAddress, MacAddress, sBand) VALUES (?,?,?)"),
               {Ip(1), QStringLiteral("024E56000001"), QStringLiteral("802.11g")});
    // The second pass shows that a poll updates the rows it finds; if it added new ones, the count
    // below would double.
    for (int poll = 0; poll < 2; ++poll) {
        frame.notices.clear();
        InfoPolls::PollBasicConfig(context);
        // Three notices, because the inactive device is asked for its configuration as well.
        ASSERT_TRUE(WaitForNotices(kNoticeBasicConfig, 3));
    }
    // Three devices with two bands each, and the older "802.11g" row is not left over as a
    // seventh.
    EXPECT_EQ(Count(db, QStringLiteral("SELECT COUNT(*) FROM ApBasicConfigTable")), 6);
    CADORecordset rows(&db);
    rows.Open(QStringLiteral("SELECT sBand, sAuthentication, nAuthentication, sSSID, sChannel, sApMode, nApMode, IPAddress "
                             "FROM ApBasicConfigTable WHERE MacAddress=? ORDER BY ID"),
              {QStringLiteral("024E56000001")});
    QStringList seen;
    for (; !rows.IsEOF(); rows.MoveNext()) {
        QStringList fields;
        for (int i = 0; i < 8; ++i)
            fields << rows.GetFieldValue(i).toString();
        seen << fields.join(QLatin1Char('|'));
    }
    // The row inserted as "802.11g" is now the "802.11b/g" one, since both labels mean the same
    // band. Authentication and mode are stored twice, as text and as number.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("802.11b/g|WPA2-Personal|6|Norvale-G|6|Access Point|1|127.1.0.1"),
                                 QStringLiteral("802.11a|Open System|1|Norvale-A|36|Access Point|1|127.1.0.1")}));
    bool sawMac = false;
    // Only the second pass is looked at, as the list was cleared before it; one notice of device 1
    // with its hardware address as text is enough.
    for (const auto &[type, record] : std::as_const(frame.notices))
        sawMac = sawMac || (record.agent == Ip(1) && record.text == QStringLiteral("024E56000001"));
    EXPECT_TRUE(sawMac);
}

TEST_F(ClientPollTest, ACallbackFromAnotherThreadWritesWithThatThreadsConnection)
{
    // Taken on the test's thread before the worker starts; the answer then arrives on another
    // thread with the same value.
    void *user = InfoPolls::ClientReadUser(context, QStringLiteral("10.9.8.7"));
    PlugClientRow station{};
    station.band = "802.11g";
    station.mac = "00AABBCCDDEE";
    station.authentication = "WPA2-Personal";
    station.signal = -51;
    station.powerSave = "On";
    station.ssidIndex = "2";
    PlugResultItem item;
    std::memset(&item, 0, sizeof item);
    item.client = station;
    PlugResultItem *rows[] = {&item};
    PlugResultHeader header{};
    // The row and header point to string literals and to locals that live until after the join, so
    // the worker can read them throughout.
    header.agent = "10.9.8.7";
    header.model = "TRV-9150";
    std::atomic<bool> done{false};
    std::thread worker([&] {
        InfoPolls::GetClientCallBack(&header, 1, rows, user);
        done = true;
    });
    // The callback's notice is a send to this thread's window: keep it turning.
    ASSERT_TRUE(awtest::PumpUntil([&] { return done.load(); }, 10000));
    // Joined only once `done` is set: joining while the callback still sends to this thread's
    // window would leave both threads waiting for each other.
    worker.join();
    // Read through the test's own connection, which shows that the worker's row is visible outside
    // the thread that wrote it.
    EXPECT_EQ(Count(db, QStringLiteral("SELECT COUNT(*) FROM TempStationTable WHERE APipAddress=? AND MacAddress=?"),
                    {QStringLiteral("10.9.8.7"), QStringLiteral("00AABBCCDDEETRV-9150")}), 1);
    ASSERT_EQ(frame.notices.size(), 1);
    EXPECT_EQ(frame.notices[0].second.agent, QStringLiteral("10.9.8.7"));
}

} // namespace

// A plug-in without the polls' entries (the loader's test plug-in a_good has
// neither PlugGetClinetInfor nor PlugGetBasicConfigInfor): its devices are
// passed over, and the action log names each missing entry once, not once
// per device and pass.
TEST(ClientPollMissingEntry, IsLoggedOncePerPlugin)
{
    awtest::TempHome home;
    apptest::EnsureGuiApp();
    void *module = dlopen(AW_TEST_PLUGIN_DIR "/a_good.plx", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    CADODatabase db;
    db.Open(CADODatabase::EmbeddedConnectionText());
    ASSERT_TRUE(EnsureEmbeddedSchema(db));
    for (int i = 1; i <= 3; ++i)
        db.Execute(QStringLiteral("INSERT INTO DeviceTable (ModelName, MacAddress, IPAddress, IsActive) VALUES (?,?,?,?)"),
                   {QStringLiteral("TRV-TEST"), QStringLiteral("024E5600010%1").arg(i), QStringLiteral("127.1.1.%1").arg(i), 1});
    CActionLog log;
    FrameWindow frame;
    PollContext context;
    context.database = &db;
    context.log = &log;
    context.frame = frame.window.Handle();
    context.plugins = {ResolvePluginExports(module)};
    // Two passes over three devices give each missing entry 6 chances to be logged, of which one
    // may be used. Nothing is waited for afterwards, because without the entries no read is
    // started.
    for (int pass = 0; pass < 2; ++pass) {
        InfoPolls::PollClients(context);
        InfoPolls::PollBasicConfig(context);
    }
    const QStringList lines = apptest::LogLines(CActionLog::LogFilePath());
    for (const char *entry : {kPlugGetClinetInforName, kPlugGetBasicConfigInforName}) {
        const QStringList naming = lines.filter(QLatin1String(entry));
        // Has to stop the test on a mismatch, as first() on an empty list is not allowed.
        ASSERT_EQ(naming.size(), 1) << entry << "\n" << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(naming.first().contains(QStringLiteral("TRV-TEST"))) << naming.first().toStdString();
    }
    // A device that was passed over leaves no rows and sends no notice, not even an empty one.
    EXPECT_EQ(Count(db, QStringLiteral("SELECT COUNT(*) FROM TempStationTable")), 0);
    EXPECT_TRUE(frame.notices.isEmpty());
    db.Close();
    dlclose(module);
}
