// The dashboard on the embedded database: the four pies and the station list
// from seeded DeviceTable and TempStationTable rows, the refresh cycle, the
// context menu, and kick-off through small test plug-ins and through the
// TRV-4610 plug-in against the access-point simulator.

#include "app/core/app_options.h"
#include "app/core/plugin_loader.h"
#include "app/core/tests/app_test_support.h"
#include "app/monitoring/dashboard_data.h"
#include "app/core/view_registry.h"
#include "app/monitoring/general_form.h"
#include "app/monitoring/monitoring_area.h"
#include "app/monitoring/monitoring_host.h"
#include "app/widgets/graph_ctrl.h"
#include "app/widgets/list_export.h"
#include "db/schema.h"
#include "platform/ado_database.h"
#include "platform/ado_recordset.h"
#include "platform/profile.h"
#include "tests/apsim/simulator_process.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QMenu>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>

#include <dlfcn.h>

#include <gtest/gtest.h>

namespace {

// The main frame's window as the dashboard uses it: the client polls it is
// asked for and the message-bar lines it is sent.
struct FrameWindow
{
    FrameWindow()
    {
        // The handler captures this, so the struct has to stay at one address while the window can
        // still receive messages. Messages other than the two counted here are answered with 0 and
        // leave no trace.
        window.SetHandler([this](const WindowMessage &m) {
            if (m.message == WM_CLIENT_POLL)
                ++polls;
            else if (m.message == WM_COPYDATA)
                lines << QPair<qintptr, QString>(m.copyData.dwData, m.copyData.Text());
            return qintptr(0);
        });
    }
    MessageWindow window;
    int polls = 0;
    QList<QPair<qintptr, QString>> lines;
};

// Stands in for the program around the form. Tests set the public fields and the overrides hand
// them out as they are, so a field left alone means no database, no plug-ins or no frame. Log
// texts are dropped.
class DashboardHost : public CMonitoringHost
{
public:
    CADODatabase *Database() const override { return db; }
    int UserLevel() const override { return level; }
    void AppLog(const QString &, const QString &) override {}
    CWorkspaceViewBase *Workspace() const override { return nullptr; }
    const CPluginRegistry *Plugins() const override { return registry; }
    WindowHandle FrameWindow() const override { return frame; }

    CADODatabase *db = nullptr;
    int level = 0;
    const CPluginRegistry *registry = nullptr;
    WindowHandle frame = 0;
};

// One row for AddStation. The tests fill it with brace lists, so the field order matters: the
// first three values are given each time, and a longer list goes on with authentication, signal,
// SSID and power save mode. Fields left out keep the defaults below.
struct Station
{
    QString macField;  // TempStationTable's MacAddress: MAC and model
    QString ap;
    QString band;
    QString auth = QStringLiteral("WPA2-PSK");
    int signal = -50;
    QString ssid = QStringLiteral("Office");
    QString psm = QStringLiteral("Off");
};

// Gives each test its own database, frame window, host and plug-in registry. Rows and plug-ins go
// in before MakeForm, because the first fill happens there; rows added later show up after a
// refresh or a notice. The form is declared last, so it is also the first member to be destroyed.
class DashboardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        apptest::EnsureGuiApp();
        db.Open(CADODatabase::EmbeddedConnectionText());
        // A failure here makes gtest skip the test body but still run TearDown, so TearDown has to
        // cope with a form that was never made.
        ASSERT_TRUE(EnsureEmbeddedSchema(db));
        host.db = &db;
        host.frame = frame.window.Handle();
    }
    void TearDown() override
    {
        // The form goes first: it works through the host, which points at both the registry and
        // the database, so neither may be closed while the form lives.
        form.reset();
        registry.Unload();
        db.Close();
    }

    // Puts the named test plug-ins into the program folder, loads what its plugins directory holds
    // and shows the registry to the form through the host. An empty list still loads files that a
    // test copied there itself. Without this call the host reports no registry at all.
    void LoadPlugins(const QStringList &testPlugins, const AppOptions &options = ReadOptions(Profile(QString())))
    {
        folder.AddTestPlugins(testPlugins);
        registry.LoadPlugins(folder.FilePath(QStringLiteral("plugins")), options, Profile(QString()), {});
        host.registry = &registry;
    }

    void AddDevice(const QString &model, int type, int n = 1)
    {
        for (int i = 0; i < n; ++i)
            db.Execute(QStringLiteral("INSERT INTO DeviceTable (ModelName, Type) VALUES (?,?)"), {model, type});
    }
    void AddStation(const Station &s)
    {
        db.Execute(QStringLiteral("INSERT INTO TempStationTable (MacAddress, APipAddress, STBand, Authentication, "
                                  "`Signal`, SSID, PowerSM) VALUES (?,?,?,?,?,?,?)"),
                   {s.macField, s.ap, s.band, s.auth, s.signal, s.ssid, s.psm});
    }
    // Counts in the table itself, so a test can tell rows deleted from the database from rows that
    // merely left the list on screen.
    int StationRows()
    {
        CADORecordset rs(&db);
        rs.Open(QStringLiteral("SELECT COUNT(*) FROM TempStationTable"));
        return rs.GetFieldValue(0).toInt();
    }

    // The form made and filled, not yet on screen.
    CGeneralForm &MakeForm()
    {
        // Assigning over an existing form destroys the old one only after the new one is built. A
        // test that must not have two alive at once calls form.reset() first.
        form = std::make_unique<CGeneralForm>(host);
        form->resize(1000, 700);
        // Fills the form while it is still hidden. The emptying of the station table and the poll
        // request belong to show(), so tests can look at seeded rows before that.
        form->OnInitialUpdate();
        return *form;
    }

    // A pie as "label=value" per slice, in slice order.
    static QStringList Slices(const CGraphCtrl *graph)
    {
        QStringList out;
        const GraphState &state = graph->State();
        // A pie without data has no series, which comes out as an empty list and not as a slice of
        // zero.
        if (state.series.empty())
            return out;
        // Value and label are matched by their index, so a label that slipped by one place would
        // show up as a wrong pair.
        const CGraphSeries &series = *state.series.front();
        for (int i = 0; i < series.GetPointCount(); ++i)
            out << QStringLiteral("%1=%2").arg(state.labels.GetLabel(i)).arg(series.Points()[i].value);
        return out;
    }

    // The list's rows as "heading:value" texts, read in the order the user
    // sees the columns.
    QStringList VisibleRow(int row) const
    {
        const QHeaderView *header = form->StationList()->horizontalHeader();
        const QStandardItemModel *model = form->StationModel();
        QStringList cells;
        for (int visual = 0; visual < header->count(); ++visual) {
            // The header knows where the user dragged each column, while the model keeps its own
            // order. Going from visual to logical index yields the screen order, with heading and
            // value still taken from the same model column.
            const int logical = header->logicalIndex(visual);
            cells << model->headerData(logical, Qt::Horizontal).toString() + QLatin1Char(':')
                         + model->index(row, logical).data().toString();
        }
        return cells;
    }

    QString Cell(int row, const QString &heading) const
    {
        const int column = FindListColumn(form->StationList()->horizontalHeader(), heading);
        // The marker text keeps a missing heading apart from a cell that is merely empty.
        return column < 0 ? QStringLiteral("<no column>") : form->StationModel()->index(row, column).data().toString();
    }

    void SelectAllRows() { form->StationList()->selectAll(); }

    awtest::TempHome home;
    apptest::ProgramFolder folder{false};
    CADODatabase db;
    FrameWindow frame;
    DashboardHost host;
    CPluginRegistry registry;
    std::unique_ptr<CGeneralForm> form;
};

TEST_F(DashboardTest, TypeRulesSortDevicesIntoManagedAndUnmanaged)
{
    struct Case
    {
        int type;
        DeviceTypeClass expected;
    };
    const Case cases[] = {
        {0, DeviceTypeClass::Unmanaged}, {1, DeviceTypeClass::Managed},   {2, DeviceTypeClass::Managed},
        {3, DeviceTypeClass::Managed},   {4, DeviceTypeClass::Managed},   {8, DeviceTypeClass::Managed},
        {12, DeviceTypeClass::Managed},  {5, DeviceTypeClass::Managed},   {16, DeviceTypeClass::Uncounted},
        {17, DeviceTypeClass::Uncounted}, {32, DeviceTypeClass::Uncounted}, {-1, DeviceTypeClass::Managed},
    };
    // Two devices are added per type. Eight of the twelve types are managed, giving 16, and type 0
    // gives 2 unmanaged. The six devices of types 16, 17 and 32 must appear in neither slice.
    int managed = 0, unmanaged = 0;
    for (const Case &c : cases) {
        EXPECT_EQ(ClassifyDeviceType(c.type), c.expected) << "Type " << c.type;
        AddDevice(QStringLiteral("TRV-9150"), c.type, 2);
        managed += c.expected == DeviceTypeClass::Managed ? 2 : 0;
        unmanaged += c.expected == DeviceTypeClass::Unmanaged ? 2 : 0;
    }
    MakeForm();
    const CGraphCtrl *pie = form->GraphCtrl(CGeneralForm::AccessPointGraph);
    EXPECT_EQ(Slices(pie), (QStringList{QStringLiteral("Managed AP=%1").arg(managed),
                                        QStringLiteral("Unmanaged=%1").arg(unmanaged)}));
    // The colour belongs to the class and not to the position: the blue of the unmanaged devices
    // is on slice 1 here and moves to slice 0 once they are alone.
    EXPECT_EQ(pie->GetFaceColor(0), QColor(153, 0, 204));
    EXPECT_EQ(pie->GetFaceColor(1), QColor(0, 0, 192));
    EXPECT_EQ(pie->GetTopColor(0), QColor(255, 255, 255));
    EXPECT_EQ(pie->GraphType(), 32);
    EXPECT_DOUBLE_EQ(pie->State().depthRatio, 0.1);

    // Only unmanaged devices: one slice, in the unmanaged colour.
    db.Execute(QStringLiteral("DELETE FROM DeviceTable WHERE Type<>0"));
    form->RefreshAll();
    EXPECT_EQ(Slices(pie), QStringList{QStringLiteral("Unmanaged=2")});
    EXPECT_EQ(pie->GetFaceColor(0), QColor(0, 0, 192));
}

TEST_F(DashboardTest, ModelAndBandPiesCountPerModelAndPerPluginBand)
{
    LoadPlugins({QStringLiteral("kick_a"), QStringLiteral("kick_b")});
    AddDevice(QStringLiteral("KICK-A"), 0, 3);   // 11a, 11b/g
    AddDevice(QStringLiteral("KICK-B"), 1, 2);   // 11b/g, 11n
    AddDevice(QStringLiteral("NO-PLUGIN"), 1, 5);
    MakeForm();
    EXPECT_EQ(Slices(form->GraphCtrl(CGeneralForm::ModelGraph)),
              (QStringList{QStringLiteral("KICK-A=3"), QStringLiteral("KICK-B=2"), QStringLiteral("NO-PLUGIN=5")}));
    const CGraphCtrl *bands = form->GraphCtrl(CGeneralForm::BandGraph);
    // Each device counts once for every band its plug-in names: 11b/g gets 3 from KICK-A and 2
    // from KICK-B, which makes 5. The five NO-PLUGIN devices are in the model pie but add nothing
    // here, as no plug-in tells their bands.
    EXPECT_EQ(Slices(bands),
              (QStringList{QStringLiteral("11a=3"), QStringLiteral("11b/g=5"), QStringLiteral("11n=2")}));
    // The palette's first entries, in slice order.
    EXPECT_EQ(bands->GetFaceColor(0), QColor(64, 79, 167));
    EXPECT_EQ(bands->GetFaceColor(1), QColor(231, 190, 241));
    EXPECT_EQ(bands->GetFaceColor(2), QColor(203, 51, 106));
}

TEST_F(DashboardTest, FortyFourModelsKeepTheirColoursWithinThePalette)
{
    // A model name that a device reported may hold quotes: it only ever
    // travels as a value.
    AddDevice(QStringLiteral("O'Brien\"; DROP TABLE DeviceTable; --"), 1);
    // Adds 43 models with one to three devices each, which with the quoted name above makes 44
    // slices. M01 gets 1 % 3 + 1 = 2 devices.
    for (int m = 1; m < 44; ++m)
        AddDevice(QStringLiteral("M%1").arg(m, 2, 10, QLatin1Char('0')), 1, m % 3 + 1);
    MakeForm();
    const CGraphCtrl *pie = form->GraphCtrl(CGeneralForm::ModelGraph);
    const QStringList slices = Slices(pie);
    ASSERT_EQ(slices.size(), 44);
    // The quoted model was inserted first, yet M01 has slice 0, so the slices do not follow the
    // order of insertion.
    EXPECT_EQ(slices[0], QStringLiteral("M01=2"));
    EXPECT_TRUE(slices.contains(QStringLiteral("O'Brien\"; DROP TABLE DeviceTable; --=1")));
    struct Case
    {
        int slice;
        QColor colour;
    };
    // Slice 42 still has a colour of its own and slice 43 repeats that of slice 0, so the palette
    // is 43 entries long and the index wraps: 43 % 43 = 0.
    const Case cases[] = {
        {0, QColor(64, 79, 167)},   {11, QColor(164, 0, 204)}, {24, QColor(0, 0, 0)},
        {31, QColor(80, 50, 0)},    {42, QColor(225, 225, 200)},
        {43, QColor(64, 79, 167)},  // the 44th slice: the palette starts over
    };
    for (const Case &c : cases)
        EXPECT_EQ(pie->GetFaceColor(c.slice), c.colour) << "slice " << c.slice;
}

TEST_F(DashboardTest, StationListSplitsTheMacFieldAndPlacesEachValueUnderItsHeading)
{
    // The three rows cover the ways the MAC field can be filled: twelve characters followed by a
    // model, only eleven characters, and exactly twelve with no model. The first is cut after the
    // twelfth character, while the other two must come through whole.
    AddStation({QStringLiteral("00115A000001TRV-9150"), QStringLiteral("127.1.0.1"), QStringLiteral("802.11a")});
    AddStation({QStringLiteral("00115A00002"), QStringLiteral("127.1.0.2"), QStringLiteral("802.11g"),
                QStringLiteral("Open"), -71, QStringLiteral("Lobby"), QStringLiteral("On")});
    AddStation({QStringLiteral("00115A000003"), QStringLiteral("127.1.0.2"), QStringLiteral("802.11g")});
    MakeForm();
    ASSERT_EQ(form->StationModel()->rowCount(), 3);
    EXPECT_EQ(VisibleRow(1), (QStringList{QStringLiteral("MAC Address:00115A00002"),
                                          QStringLiteral("IP Address(AP):127.1.0.2"),
                                          QStringLiteral("Band:802.11g"), QStringLiteral("Authentication:Open"),
                                          QStringLiteral("RSSI:-71"), QStringLiteral("SSID:Lobby"),
                                          QStringLiteral("Power Save Mode:On")}));
    EXPECT_EQ(Cell(0, QStringLiteral("MAC Address")), QStringLiteral("00115A000001"));
    EXPECT_EQ(Cell(2, QStringLiteral("MAC Address")), QStringLiteral("00115A000003"));
    EXPECT_EQ(Slices(form->GraphCtrl(CGeneralForm::StationGraph)),
              (QStringList{QStringLiteral("802.11a=1"), QStringLiteral("802.11g=2")}));

    // Columns dragged to other places: a refill still puts every value under
    // its heading, and the user's order stays.
    QHeaderView *header = form->StationList()->horizontalHeader();
    EXPECT_TRUE(header->sectionsMovable());
    // The first move sends MAC Address from the front to the end, which leaves RSSI at visual
    // position 3. The second move brings RSSI to the front. That is why the row read below begins
    // with RSSI and ends with the MAC address.
    header->moveSection(0, 6);
    header->moveSection(3, 0);
    const QStringList before = VisibleRow(1);
    WindowMessage notice;
    notice.message = WM_VIEW_NOTICE;
    notice.wParam = 1;
    form->OnViewMessage(notice);
    form->OnViewMessage(notice);
    ASSERT_TRUE(awtest::PumpUntil([&] { return form->StationModel()->rowCount() == 3; }, 5000));
    EXPECT_EQ(VisibleRow(1), before);
    EXPECT_EQ(before.first(), QStringLiteral("RSSI:-71"));
    EXPECT_EQ(before.last(), QStringLiteral("MAC Address:00115A00002"));
}

TEST_F(DashboardTest, ComingOnScreenEmptiesTheStationsAndAsksForAPoll)
{
    AddStation({QStringLiteral("00115A000001TRV-9150"), QStringLiteral("127.1.0.1"), QStringLiteral("802.11a")});
    MakeForm();
    EXPECT_EQ(form->StationModel()->rowCount(), 1);
    EXPECT_EQ(frame.polls, 0);
    // The checks that follow pump no events, so the poll request, the deletion of the rows and the
    // clearing of the list and pie must all have happened by the time show() returns.
    form->show();
    EXPECT_EQ(frame.polls, 1);
    EXPECT_EQ(StationRows(), 0);
    EXPECT_EQ(form->StationModel()->rowCount(), 0);
    EXPECT_TRUE(Slices(form->GraphCtrl(CGeneralForm::StationGraph)).isEmpty());

    // The poll's results come in: its notices refill the list and the
    // station pie.
    AddStation({QStringLiteral("00115A000002TRV-9150"), QStringLiteral("127.1.0.1"), QStringLiteral("802.11a")});
    AddStation({QStringLiteral("00115A000003TRV-9150"), QStringLiteral("127.1.0.1"), QStringLiteral("802.11n")});
    WindowMessage notice;
    notice.message = WM_VIEW_NOTICE;
    form->OnViewMessage(notice);
    // The refill may arrive through the event loop after OnViewMessage has returned, hence the
    // wait with a limit of five seconds.
    ASSERT_TRUE(awtest::PumpUntil([&] { return form->StationModel()->rowCount() == 2; }, 5000));
    EXPECT_EQ(Slices(form->GraphCtrl(CGeneralForm::StationGraph)),
              (QStringList{QStringLiteral("802.11a=1"), QStringLiteral("802.11n=1")}));

    // Hidden, the timer's refresh clears nothing and asks for nothing.
    form->hide();
    // The interval is still at index 0, where a visible form polls on each tick. Four ticks
    // without a new poll therefore show that being hidden is what holds the refresh back.
    for (int tick = 0; tick < 4; ++tick)
        form->OnTimer();
    EXPECT_EQ(frame.polls, 1);
    EXPECT_EQ(StationRows(), 2);
}

TEST_F(DashboardTest, TimerRefreshesEveryIntervalAndAtOnceWhenTheIntervalIsLowered)
{
    // Interval index k: a poll on every (k+1)-th tick.
    struct Case
    {
        int interval;
        int ticks;
        int polls;
    };
    // The number of polls is ticks divided by (interval + 1), rounded down: 4 / 2 = 2, 6 / 3 = 2,
    // and 2 / 3 = 0 for the case that stops short of its first refresh.
    const Case cases[] = {{0, 3, 3}, {1, 4, 2}, {2, 6, 2}, {2, 2, 0}};
    for (const Case &c : cases) {
        // A new form for each case starts with no ticks counted, so leftovers of the case before
        // cannot bring a poll forward.
        form.reset();
        MakeForm();
        form->show();
        form->OnRefreshInterval(c.interval);
        // Taken after show(), which asks for a poll of its own that must not count as one from the
        // timer.
        const int start = frame.polls;
        for (int t = 0; t < c.ticks; ++t)
            form->OnTimer();
        EXPECT_EQ(frame.polls - start, c.polls) << "interval " << c.interval << ", " << c.ticks << " ticks";
    }

    // 90 seconds, two ticks counted, then lowered to 30: the next tick
    // refreshes.
    form.reset();
    MakeForm();
    form->show();
    form->OnRefreshInterval(2);
    form->OnTimer();
    form->OnTimer();
    // This row is the second witness of the refresh: it has to be gone from the table after the
    // tick, besides the poll being asked for.
    AddStation({QStringLiteral("00115A000001TRV-9150"), QStringLiteral("127.1.0.1"), QStringLiteral("802.11a")});
    const int before = frame.polls;
    // Two ticks are already counted and index 0 needs just one. The count is past the new limit,
    // so a check for equality would miss it; the form has to accept any count that has reached or
    // passed the limit.
    form->OnRefreshInterval(0);
    form->OnTimer();
    EXPECT_EQ(frame.polls, before + 1);
    EXPECT_EQ(StationRows(), 0);
    // The refresh must also have started the count again, so that the new interval of one tick
    // holds from here on.
    form->OnTimer();
    EXPECT_EQ(frame.polls, before + 2);

    // Auto refresh off: ticks do nothing.
    form->OnAutoRefresh();
    for (int t = 0; t < 5; ++t)
        form->OnTimer();
    EXPECT_EQ(frame.polls, before + 2);
}

TEST_F(DashboardTest, ContextMenuShowsTheRefreshStateAndOffersKickOffForASelection)
{
    AddStation({QStringLiteral("00115A000001TRV-9150"), QStringLiteral("127.1.0.1"), QStringLiteral("802.11a")});
    MakeForm();
    const auto state = [this] {
        // The caller owns the menu. A new one is built for each look, because checks and enabled
        // states are taken from the form when the menu is made.
        std::unique_ptr<QMenu> menu(form->BuildContextMenu());
        QStringList items;
        for (QAction *a : menu->actions()) {
            if (a->isSeparator())
                continue;
            // Writes an entry as its text, then " *" if it is checked and " (off)" if it is
            // disabled, so one string comparison covers all three.
            items << a->text() + (a->isChecked() ? QStringLiteral(" *") : QString())
                         + (a->isEnabled() ? QString() : QStringLiteral(" (off)"));
        }
        return items;
    };
    EXPECT_EQ(state(), (QStringList{QStringLiteral("Auto refresh *"), QStringLiteral("30 Seconds *"),
                                    QStringLiteral("60 Seconds"), QStringLiteral("90 Seconds"),
                                    QStringLiteral("Kick off (off)")}));
    std::unique_ptr<QMenu> menu(form->BuildContextMenu());
    // The index counts separators too, unlike the list made by state(): "90 Seconds" is the fourth
    // text there but sits at index 4 here, because a separator comes before it.
    menu->actions().at(4)->trigger();  // "90 Seconds"
    EXPECT_EQ(form->RefreshInterval(), 2);
    menu->actions().at(0)->trigger();  // "Auto refresh"
    EXPECT_FALSE(form->AutoRefresh());
    SelectAllRows();
    // Turning auto refresh off disables the intervals but keeps the chosen one checked, so the
    // choice is there when refresh is turned on again. Kick off depends on the selection and not
    // on the refresh state.
    EXPECT_EQ(state(), (QStringList{QStringLiteral("Auto refresh"), QStringLiteral("30 Seconds (off)"),
                                    QStringLiteral("60 Seconds (off)"), QStringLiteral("90 Seconds * (off)"),
                                    QStringLiteral("Kick off")}));
}

TEST_F(DashboardTest, KickOffRunsOffTheInterfaceThreadAndReportsEachStation)
{
    LoadPlugins({QStringLiteral("kick_a"), QStringLiteral("kick_b"), QStringLiteral("kick_c")});
    // Each of the five rows is meant to end differently: a success, a timeout, a plug-in that
    // answers with an error line, and two that are refused in a message box. GONE is a model for
    // which no plug-in was loaded.
    AddStation({QStringLiteral("00115A000001KICK-A"), QStringLiteral("127.0.0.11"), QStringLiteral("11a")});
    AddStation({QStringLiteral("FA115A000002KICK-A"), QStringLiteral("127.0.0.12"), QStringLiteral("11a")});
    AddStation({QStringLiteral("00115A000003KICK-B"), QStringLiteral("127.0.0.13"), QStringLiteral("11n")});
    AddStation({QStringLiteral("00115A000004KICK-C"), QStringLiteral("127.0.0.14"), QStringLiteral("11a")});
    AddStation({QStringLiteral("00115A000005GONE"), QStringLiteral("127.0.0.15"), QStringLiteral("11a")});
    MakeForm();
    // The columns dragged first: the rows are still read by heading.
    form->StationList()->horizontalHeader()->moveSection(1, 6);
    form->StationList()->horizontalHeader()->moveSection(0, 3);
    SelectAllRows();

    // Answered No: nothing is sent.
    apptest::ModalAnswers answers;
    answers.answer = QMessageBox::No;
    form->OnKickOff();
    EXPECT_FALSE(form->IsKicking());
    EXPECT_EQ(answers.messages, QStringList{QStringLiteral("Are you sure to kick the selected Client(s) ?")});

    answers.messages.clear();
    answers.answer = QMessageBox::Yes;
    // The spy has to be connected before the kick-off starts, or a quick finish could pass unseen.
    QSignalSpy done(form.get(), &CGeneralForm::KickOffDone);
    form->OnKickOff();
    // The kick-off is still running when OnKickOff returns; the end is announced by KickOffDone,
    // which the spy waits for while events are processed.
    ASSERT_TRUE(form->IsKicking());
    ASSERT_TRUE(done.wait(10000));
    // The frame's lines may arrive later than KickOffDone. The result of the wait is not checked
    // here, because the comparison with the expected lines fails anyway if one is missing.
    awtest::PumpUntil([&] { return frame.lines.size() >= 3; }, 5000);

    EXPECT_EQ(answers.messages, (QStringList{QStringLiteral("Are you sure to kick the selected Client(s) ?"),
                                             QStringLiteral("Device 127.0.0.14 dont support the Kick off function"),
                                             QStringLiteral("Device 127.0.0.15 dont support the Kick off function")}));
    // Successes go out as info lines and failures as error lines, in the order of the rows. The
    // KICK-B text names the model, while the others name the access point.
    const QList<QPair<qintptr, QString>> expected = {
        {kCopyDataInfoLine, QStringLiteral(" : Kick Client from 127.0.0.11 --- Success")},
        {kCopyDataErrorLine, QStringLiteral(" : Kick Client from 127.0.0.12 --- Request to 127.0.0.12 timed out")},
        {kCopyDataErrorLine, QStringLiteral(" : KICK-B doesn't support Kick Client function.")},
    };
    EXPECT_EQ(frame.lines, expected);

    // The plug-in was asked for exactly the two stations of its model, on
    // another thread than this one.
    void *kickA = registry.ModuleHandles().at(0);
    auto calls = reinterpret_cast<void (*)(char *, int)>(dlsym(kickA, "KickTestCalls"));
    auto onThisThread = reinterpret_cast<int (*)()>(dlsym(kickA, "KickTestLastOnThisThread"));
    ASSERT_TRUE(calls && onThisThread);
    char text[512] = {};
    calls(text, sizeof text);
    // The plug-in receives the bare MAC address: the model that follows it in the table, as in
    // 00115A000001KICK-A, was used to find the plug-in and is cut off.
    EXPECT_EQ(QString::fromLatin1(text),
              QStringLiteral("1 127.0.0.11 00115A000001\n1 127.0.0.12 FA115A000002\n"));
    EXPECT_EQ(onThisThread(), 0);

    // Afterwards the list and the table are empty and a poll was asked for.
    EXPECT_EQ(form->StationModel()->rowCount(), 0);
    EXPECT_EQ(StationRows(), 0);
    // The form was never shown in this test, so the single poll can come from nowhere but the end
    // of the kick-off.
    EXPECT_EQ(frame.polls, 1);
}

TEST_F(DashboardTest, GuestIsRefusedAndNothingIsSent)
{
    LoadPlugins({QStringLiteral("kick_a")});
    AddStation({QStringLiteral("00115A000001KICK-A"), QStringLiteral("127.0.0.11"), QStringLiteral("11a")});
    host.level = kGuestLevel;
    MakeForm();
    SelectAllRows();
    apptest::ModalAnswers answers;
    form->OnKickOff();
    EXPECT_FALSE(form->IsKicking());
    // One message means the refusal took the place of the confirmation question; a guest is not
    // asked first and turned away afterwards.
    ASSERT_EQ(answers.messages.size(), 1);
    EXPECT_TRUE(answers.messages[0].contains(QStringLiteral("administrator")));
    char text[256] = {};
    reinterpret_cast<void (*)(char *, int)>(dlsym(registry.ModuleHandles().at(0), "KickTestCalls"))(text, sizeof text);
    // The plug-in is loaded and has a model that matches the row, so an empty record shows that
    // the level alone kept it from being called.
    EXPECT_STREQ(text, "");
    EXPECT_TRUE(frame.lines.isEmpty());
    EXPECT_EQ(frame.polls, 0);
    EXPECT_EQ(StationRows(), 1);
}

TEST_F(DashboardTest, DatabaseFailuresAreReportedWithTheirPrefixes)
{
    AddDevice(QStringLiteral("TRV-9150"), 1, 2);
    AddStation({QStringLiteral("00115A000001TRV-9150"), QStringLiteral("127.1.0.1"), QStringLiteral("802.11a")});
    MakeForm();
    // Breaks the station queries while DeviceTable stays intact, so failures and working pies can
    // be seen side by side in one refresh.
    db.Execute(QStringLiteral("DROP TABLE TempStationTable"));
    apptest::ModalAnswers answers;
    form->RefreshAll();
    // The station pie and the station list query the table separately, so each reports its own
    // failure, the pie first. One failure does not end the refresh.
    ASSERT_EQ(answers.messages.size(), 2) << answers.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(answers.messages[0].startsWith(QStringLiteral("SetSTAGraph"))) << answers.messages[0].toStdString();
    EXPECT_TRUE(answers.messages[1].startsWith(QStringLiteral("Station Details"))) << answers.messages[1].toStdString();
    // The other pies still show; the list is empty.
    EXPECT_EQ(Slices(form->GraphCtrl(CGeneralForm::ModelGraph)), QStringList{QStringLiteral("TRV-9150=2")});
    EXPECT_EQ(form->StationModel()->rowCount(), 0);

    // Coming on screen: the failed delete is reported, no poll is asked.
    answers.messages.clear();
    form->show();
    ASSERT_FALSE(answers.messages.isEmpty());
    EXPECT_TRUE(answers.messages[0].startsWith(QStringLiteral("Station Details")));
    // The delete comes before the poll request, and its failure ends the sequence: new results
    // would otherwise be added to rows that were never cleared.
    EXPECT_EQ(frame.polls, 0);
}

TEST_F(DashboardTest, GrabbedToPicture)
{
    LoadPlugins({QStringLiteral("kick_a"), QStringLiteral("kick_b")});
    AddDevice(QStringLiteral("KICK-A"), 1, 6);
    AddDevice(QStringLiteral("KICK-B"), 4, 3);
    AddDevice(QStringLiteral("TRV-9150"), 0, 4);
    const QString bands[] = {QStringLiteral("802.11a"), QStringLiteral("802.11g"), QStringLiteral("802.11n")};
    // Nine stations give three per band and three per access point, with signals from -40 down to
    // -64. The two-digit number completes a twelve-character MAC address, so the model behind it
    // is split off correctly.
    for (int i = 0; i < 9; ++i) {
        AddStation({QStringLiteral("00115A0000%1KICK-A").arg(i, 2, 10, QLatin1Char('0')),
                    QStringLiteral("127.1.0.%1").arg(i % 3 + 1), bands[i % 3], QStringLiteral("WPA2-PSK"),
                    -40 - 3 * i});
    }
    MakeForm();
    // The tab has to be in front before the picture is taken, as a tab widget shows just its
    // current page.
    form->GraphTabs()->setCurrentIndex(CGeneralForm::ModelGraph);
    const QString path = QDir(QStringLiteral(AW_TEST_OUTPUT_DIR "/dashboard")).filePath(QStringLiteral("dashboard.png"));
    // QImage::save does not create directories, so the folder must exist first.
    QDir().mkpath(QFileInfo(path).path());
    const QImage image = form->grab().toImage();
    ASSERT_TRUE(image.save(path));
    // The model pie is drawn in its tab: its first slice colour is on screen.
    const QImage pie = form->GraphCtrl(CGeneralForm::ModelGraph)->grab().toImage();
    bool found = false;
    // Looks at every second pixel in both directions and stops at the first match. The comparison
    // is exact, so the slice needs some area in its flat colour and not merely blended edges.
    for (int y = 0; y < pie.height() && !found; y += 2)
        for (int x = 0; x < pie.width() && !found; x += 2)
            found = QColor(pie.pixel(x, y)) == QColor(64, 79, 167);
    EXPECT_TRUE(found);
}

TEST_F(DashboardTest, TheMonitoringAreaReplacesTheDashboardPlaceholder)
{
    CViewRegistry &views = CViewRegistry::Instance();
    RegisterCoreViews(views);
    std::unique_ptr<CViewBase> before(views.Create(QStringLiteral("CGeneralForm"), nullptr));
    EXPECT_EQ(dynamic_cast<CGeneralForm *>(before.get()), nullptr);
    // Registers under a name that is already taken, and the later registration wins. The area must
    // therefore be registered after the core views; the other way round the placeholder would come
    // back.
    RegisterMonitoringArea();
    std::unique_ptr<CViewBase> view(views.Create(QStringLiteral("CGeneralForm"), nullptr));
    auto *dashboard = dynamic_cast<CGeneralForm *>(view.get());
    ASSERT_NE(dashboard, nullptr);
    // Without a program object there is no database and no frame: the form
    // comes up empty and asks for nothing.
    dashboard->OnInitialUpdate();
    dashboard->show();
    EXPECT_EQ(dashboard->GraphTabs()->count(), 4);
    EXPECT_EQ(dashboard->StationModel()->rowCount(), 0);
}

// The TRV-4610 plug-in against a simulated device: the kick reaches the
// device's kick-off objects; a device that does not answer gives the
// failure line.
TEST_F(DashboardTest, KickOffThroughTheTrv4610PluginReachesTheDevice)
{
    apsim::SimulatorOptions simOptions(2, {QStringLiteral("TRV-4610")});
    apsim::SimulatorProcess sim(simOptions);
    ASSERT_TRUE(sim.Start()) << sim.LastError().toStdString();
    // The built plug-in is copied into the folder before LoadPlugins runs, which is why that call
    // gets no test plug-ins and still finds one to load.
    ASSERT_TRUE(QFile::copy(QStringLiteral(AW_DIST_DIR "/plugins/trv4610.plx"),
                            folder.FilePath(QStringLiteral("plugins/trv4610.plx"))));
    AppOptions options = ReadOptions(Profile(QString()));
    options.publicString = QStringLiteral("public");
    options.privateString = QStringLiteral("private");
    options.snmpPort = sim.SnmpPort();
    // Must be set before the plug-ins are loaded, since the options are handed over there. A low
    // value keeps the wait for the silent device short.
    options.snmpResponseTimeOut = 100;
    LoadPlugins({}, options);
    // The lookup goes by device model and not by file name: the TRV-4610 plug-in also serves the
    // TRV-9150, the model both stations carry.
    ASSERT_NE(registry.FindPlugin(QStringLiteral("TRV-9150")), nullptr);
    AddStation({QStringLiteral("00115A000002TRV-9150"), QStringLiteral("127.1.0.1"), QStringLiteral("802.11a")});
    AddStation({QStringLiteral("00115A000003TRV-9150"), QStringLiteral("127.1.0.2"), QStringLiteral("802.11a")});
    // Just one of the two devices is silenced, so the same kick-off must give a success and a
    // failure without one affecting the other.
    sim.Down(QStringLiteral("127.1.0.2"));
    MakeForm();
    SelectAllRows();
    apptest::ModalAnswers answers;
    QSignalSpy done(form.get(), &CGeneralForm::KickOffDone);
    form->OnKickOff();
    ASSERT_TRUE(done.wait(30000));
    awtest::PumpUntil([&] { return frame.lines.size() >= 2; }, 5000);
    ASSERT_EQ(frame.lines.size(), 2);
    EXPECT_EQ(frame.lines[0], (QPair<qintptr, QString>(kCopyDataInfoLine, QStringLiteral(" : Kick Client from 127.1.0.1 --- Success"))));
    EXPECT_EQ(frame.lines[1].first, kCopyDataErrorLine);
    // Only the start of the line is fixed; the reason after it comes from the failed request. The
    // check below makes sure that the internal class marker is not shown to the user.
    EXPECT_TRUE(frame.lines[1].second.startsWith(QStringLiteral(" : Kick Client from 127.1.0.2 --- "))) << frame.lines[1].second.toStdString();
    EXPECT_FALSE(frame.lines[1].second.contains(QStringLiteral("(SNMPClass)")));

    const QString kick = QStringLiteral("1.3.6.1.4.1.38517.10.37.25.2.1.3.3.4.3.");
    QStringList written;
    // Keeps the writes below the kick-off prefix and cuts the prefix off, so an object ending in
    // 1.0 becomes "1.0=value". The order is kept as well: the MAC address has to be written before
    // the 1 that follows it.
    for (const apsim::SetRecord &set : sim.Sets(QStringLiteral("127.1.0.1"))) {
        if (set.oid.startsWith(kick))
            written << set.oid.mid(kick.size()) + QLatin1Char('=') + set.value;
    }
    EXPECT_EQ(written, (QStringList{QStringLiteral("1.0=00115A000002"), QStringLiteral("2.0=1")}));
    EXPECT_EQ(frame.polls, 1);

    // The device let the station go: the plug-in's client read no longer
    // finds it, and the other stations stay.
    struct Walk
    {
        bool done = false;
        QStringList macs;
    } walk;
    const PluginRecord *plugin = registry.FindPlugin(QStringLiteral("TRV-9150"));
    ASSERT_NE(plugin->exports.getClientInfor, nullptr);
    // The plug-in takes a plain function pointer, so the lambda cannot capture anything and
    // reaches its results through the user pointer. The done flag is set last, when the list is
    // complete.
    const PlugResultCallback collect = [](PlugResultHeader *, int count, PlugResultItem **rows, void *user) {
        auto *w = static_cast<Walk *>(user);
        for (int i = 0; i < count; ++i)
            w->macs << QString::fromLatin1(rows[i]->client.mac);
        w->done = true;
    };
    // The return value 0 covers just the start of the read; the rows come through the callback.
    // The walk object is a local, so the test has to stay in this scope until the callback has
    // run.
    ASSERT_EQ(plugin->exports.getClientInfor("127.1.0.1", collect, nullptr, &walk), 0);
    ASSERT_TRUE(awtest::PumpUntil([&] { return walk.done; }, 10000));
    EXPECT_EQ(walk.macs, (QStringList{QStringLiteral("00115A000001"), QStringLiteral("00115A000003")}));
}

} // namespace
