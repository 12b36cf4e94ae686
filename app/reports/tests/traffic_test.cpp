// The traffic report over seeded databases on both back ends: the threshold
// rule, the thresholds read again at every Start, the maximum stations of a
// band, the limits' lines, the whole-day history under dragged headings.

#include "app/core/tests/app_test_support.h"
#include "app/core/user_texts.h"
#include "app/reports/report_texts.h"
#include "app/reports/tests/report_test_support.h"
#include "app/reports/traffic_report.h"
#include "app/widgets/list_ctrl_ex.h"
#include "db/tests/schema_test_support.h"
#include "platform/ado_recordset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <climits>

#include <gtest/gtest.h>

namespace {

using schematest::Backend;

// One case of the threshold rule: a rate, the stored descending and ascending thresholds, and
// whether the rate counts as crossing. Either threshold may be the larger one.
struct CrossCase
{
    int value;
    int des;
    int asc;
    bool crosses;
};

// Carries no state of its own; each case reaches the test through GetParam.
class TrafficRuleTest : public ::testing::TestWithParam<CrossCase>
{
};

// The band between the thresholds, whichever way round they are stored.
TEST_P(TrafficRuleTest, ValueOutsideTheBandCrosses)
{
    const CrossCase c = GetParam();
    EXPECT_EQ(TrafficRateCrosses(c.value, c.des, c.asc), c.crosses)
        << c.value << " against " << c.des << "/" << c.asc;
}

// The first five cases have descending above ascending, the next four the same band the other way
// round. Both edges belong to the band, so 80 and 20 do not cross while 81 and 19 do. The three
// 50/50 cases show that equal thresholds switch the rule off: a plain outside-the-band test would
// let 0 and 100 cross there. The last two step just past 0..100 on either side.
INSTANTIATE_TEST_SUITE_P(Cases, TrafficRuleTest,
                         ::testing::Values(CrossCase{81, 80, 20, true}, CrossCase{19, 80, 20, true},
                                           CrossCase{80, 80, 20, false}, CrossCase{20, 80, 20, false},
                                           CrossCase{50, 80, 20, false}, CrossCase{81, 20, 80, true},
                                           CrossCase{19, 20, 80, true}, CrossCase{80, 20, 80, false},
                                           CrossCase{20, 20, 80, false}, CrossCase{0, 50, 50, false},
                                           CrossCase{100, 50, 50, false}, CrossCase{50, 50, 50, false},
                                           CrossCase{-1, 0, 100, true}, CrossCase{101, 0, 100, true}));

// Rates arrive as text, so the number is read from the front and reading stops at the first
// character that does not fit: "8 percent" gives 8. A leading blank is skipped, a minus sign is
// kept, and leading zeros do not make the number octal, so "0081" is 81. A number too large for an
// int stays at INT_MAX and does not wrap round.
TEST(TrafficRateText, LeadingDigitsOrZero)
{
    const struct
    {
        const char *text;
        int value;
    } cases[] = {{"97", 97}, {" 42%", 42}, {"8 percent", 8}, {"", 0}, {"n/a", 0},
                 {"-3", -3}, {"0081", 81}, {"99999999999", INT_MAX}};
    for (const auto &c : cases)
        EXPECT_EQ(LeadingNumber(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(MonitorIntervalDialog, OneToSixtyMinutesFiveAtEachOpening)
{
    apptest::EnsureGuiApp();
    CMonitorIntervalDlg dialog;
    EXPECT_EQ(dialog.Minutes(), 5);
    // Values outside the range are pulled to its nearest end, 0 to 1 and 61 to 60; the two ends
    // themselves are kept.
    for (const int typed : {0, 61, 60, 1}) {
        dialog.MinutesBox()->setValue(typed);
        EXPECT_EQ(dialog.Minutes(), std::clamp(typed, 1, 60)) << typed;
    }
    // The first dialog was left at 1, so reading 5 here shows that a new dialog does not take over
    // the last choice.
    EXPECT_EQ(CMonitorIntervalDlg().Minutes(), 5);
}

// The host of the report: what it was told to say and raise.
class TrafficHost : public reporttest::FakeReportHost
{
public:
    using FakeReportHost::FakeReportHost;
    int TrafficCountNotice() const override { return trafficLimit; }
    int EventCountNotice() const override { return eventLimit; }
    void MessageLine(const QString &text) override { lines << text; }
    void EventNotice(int level) override { levels << level; }
    void NewEvent(int kind, int id) override { events << qMakePair(kind, id); }
    // An empty pickAddresses plays the user's cancel: the call is still counted, but the outputs
    // stay untouched and the result is false. Otherwise addresses and models go out as parallel
    // lists, so a test must fill both in the same order.
    bool PickDevices(QWidget *, QStringList *addresses, QStringList *models) override
    {
        ++picks;
        if (pickAddresses.isEmpty())
            return false;
        *addresses = pickAddresses;
        *models = pickModels;
        return true;
    }

    // High enough that tests which leave the two limits alone, storing a handful of rows, never
    // reach them; the test of the limit lines lowers both.
    int trafficLimit = 1000;
    int eventLimit = 1000;
    int picks = 0;
    QStringList pickAddresses;
    QStringList pickModels;
    QStringList lines;
    QList<int> levels;
    // The kind and the row ID of each NewEvent call, in call order; the ID is compared with the ID
    // column of EventInformationTable.
    QList<QPair<int, int>> events;
};

// Runs the report view on the schema database of the current back end, with TrafficHost as its
// surroundings. Tests hand replies straight to OnTrafficReply, so no device or plug-in has to
// answer, then compare the view's lists, the host's records and the stored rows.
class TrafficReportTest : public schematest::SchemaDatabaseTest
{
protected:
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        // A skip or a fatal failure inside the base SetUp leaves only that function, so it has to
        // be asked for here; without the check the view would be built although the base had given
        // up.
        if (IsSkipped() || HasFatalFailure())
            return;
        apptest::EnsureGuiApp();
        host = std::make_unique<TrafficHost>(&m_db);
        view = std::make_unique<CReportTrafficFormView>(*host);
        view->OnInitialUpdate();
    }
    // Taken down in the reverse order of building: the view was made over the host and the host
    // over m_db. This also runs after a skipped SetUp, when both pointers are still null and reset
    // does nothing.
    void TearDown() override
    {
        view.reset();
        host.reset();
        SchemaDatabaseTest::TearDown();
    }

    // Changes only the stored row, the way the event settings would. A view that already holds
    // thresholds keeps them until its next Start.
    void SetThresholds(int des, int asc, int level)
    {
        m_db.Execute(QStringLiteral("UPDATE EventTable SET DesThreshold=?, AscThreshold=?, EventLevel=? "
                                    "WHERE eventName='TransmitThreshold'"),
                     {des, asc, level});
    }

    // The first column of the first row as a number. No row at all gives -1, which cannot be
    // mistaken for a count of 0.
    int Count(const QString &sql, const QVariantList &params = {})
    {
        CADORecordset rs(&m_db);
        rs.Open(sql, params);
        return rs.IsEOF() ? -1 : rs.GetFieldValue(0).toInt();
    }

    // The initialiser follows the member order of TrafficReplyRow, with the band first. Address,
    // up time and frame count are fixed because the tests vary only the band and the two rates.
    static TrafficReplyRow Row(const QString &band, const QString &success, const QString &retry)
    {
        return {band, QStringLiteral("10.0.0.7"), QStringLiteral("12345"), QStringLiteral("4000"), success, retry};
    }

    // Writes past the view, so a test can choose the row's time. The fixed values 100, 9, 1 and 16
    // come back in the export row checked by the day search.
    void AddStored(const QDateTime &at, const QString &ip, const QString &band, int success)
    {
        m_db.Execute(QStringLiteral("INSERT INTO TransFrameTable (IPAddress, UpTime, DateTime, TransFrameCount, "
                                    "SuccessRate, RetryRate, Band, MaxSTANumber) VALUES (?,?,?,?,?,?,?,?)"),
                     {ip, QStringLiteral("100"), at, QStringLiteral("9"), QString::number(success),
                      QStringLiteral("1"), band, 16});
    }

    std::unique_ptr<TrafficHost> host;
    std::unique_ptr<CReportTrafficFormView> view;
};

// The new database's rule (descending 20, ascending 80, as the event
// settings require) crosses only outside the band, on the chosen column; a
// reply with two crossing bands gives one notice and one event row, at the
// event's level, with the event's fields filled.
TEST_P(TrafficReportTest, DefaultThresholdsCrossOutsideTheBandOncePerReply)
{
    // The view has no devices yet, so Start takes this one from the picker. The replies themselves
    // come from the calls below.
    host->pickAddresses = {QStringLiteral("10.0.0.7")};
    host->pickModels = {QStringLiteral("NoSuchModel")};
    view->Start();
    EXPECT_EQ(view->DesThreshold(), 20);
    EXPECT_EQ(view->AscThreshold(), 80);
    EXPECT_EQ(view->EventLevel(), 2);
    // Ticked after Start and still effective, because the box counts at the moment a reply is
    // handled; unticking it further down works the same way.
    view->ThresholdCheck()->setChecked(true);

    // The retry rates 81 and 19 lie outside 20..80, but the success column is the chosen one, so
    // they must not raise anything. Both rows are stored whether or not a rate crosses.
    view->OnTrafficReply(0, QStringLiteral("10.0.0.7"),
                         {Row(QStringLiteral("802.11a"), QStringLiteral("80"), QStringLiteral("81")),
                          Row(QStringLiteral("802.11g"), QStringLiteral("20"), QStringLiteral("19"))});
    EXPECT_TRUE(host->levels.isEmpty()) << "80 and 20 lie on the band's edges";
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM TransFrameTable")), 2);

    // Now both success rates cross, 81 above and 19 below, and the retry rates are harmless. One
    // notice for two crossings shows that the reply, not the row, is the unit.
    view->OnTrafficReply(0, QStringLiteral("10.0.0.7"),
                         {Row(QStringLiteral("802.11a"), QStringLiteral("81"), QStringLiteral("50")),
                          Row(QStringLiteral("802.11g"), QStringLiteral("19"), QStringLiteral("50"))});
    EXPECT_EQ(host->levels, QList<int>{2});
    ASSERT_EQ(host->events.size(), 1);
    EXPECT_EQ(host->events[0].first, 3);
    CADORecordset rs(&m_db);
    rs.Open(QStringLiteral("SELECT ID, eventName, Source, Description, DateTime FROM EventInformationTable"));
    ASSERT_FALSE(rs.IsEOF());
    // The host is given the ID of the stored event row, so whoever receives the notice can find
    // that row.
    EXPECT_EQ(rs.GetFieldValue(0).toInt(), host->events[0].second);
    EXPECT_EQ(rs.GetFieldValue(1).toString(), QStringLiteral("TransmitThreshold"));
    EXPECT_EQ(rs.GetFieldValue(2).toString(), QStringLiteral("10.0.0.7"));
    EXPECT_EQ(rs.GetFieldValue(3).toString(), QStringLiteral("TransmitThreshold Event"));
    QDateTime at;
    rs.GetFieldValue(4, at);
    // The minute leaves room for a slow run, and the absolute value for a stored time slightly to
    // either side of now.
    EXPECT_LE(qAbs(at.secsTo(QDateTime::currentDateTime())), 60);
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());

    // The retry column: 81 crosses there, the success rate 50 does not matter.
    view->ThresholdColumn()->setCurrentIndex(1);
    view->OnTrafficReply(0, QStringLiteral("10.0.0.7"), {Row(QStringLiteral("802.11a"), QStringLiteral("50"), QStringLiteral("81"))});
    EXPECT_EQ(host->levels.size(), 2);
    // With the notice off nothing is tested.
    view->ThresholdCheck()->setChecked(false);
    // 0 and 100 both lie outside 20..80, so a notice would come whichever column were tested. The
    // event count below stays at 2: one from the double crossing, one from the retry column.
    view->OnTrafficReply(0, QStringLiteral("10.0.0.7"), {Row(QStringLiteral("802.11a"), QStringLiteral("0"), QStringLiteral("100"))});
    EXPECT_EQ(host->levels.size(), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM EventInformationTable")), 2);
}

// Thresholds and level changed in the event settings count from the next
// Start on; equal thresholds never cross.
TEST_P(TrafficReportTest, ThresholdsAreReadAgainAtEveryStart)
{
    view->SetDevices({QStringLiteral("10.0.0.7")}, {QStringLiteral("NoSuchModel")});
    view->ThresholdCheck()->setChecked(true);
    // Loads the band 20..80 at level 2 before the stored row is changed. End does not load it
    // again, which the reply after SetThresholds shows.
    view->Start();
    view->End();
    SetThresholds(90, 10, 0);
    // 85 tells the two bands apart: it is outside the old 20..80 and inside the new 10..90.
    // Replies are still handled after End, so the old band can be seen at work.
    view->OnTrafficReply(0, QStringLiteral("10.0.0.7"), {Row(QStringLiteral("802.11a"), QStringLiteral("85"), QString())});
    EXPECT_EQ(host->levels, QList<int>{2}) << "before Start the old band 20..80 holds";

    view->Start();
    EXPECT_EQ(view->DesThreshold(), 90);
    view->OnTrafficReply(0, QStringLiteral("10.0.0.7"), {Row(QStringLiteral("802.11a"), QStringLiteral("85"), QString())});
    EXPECT_EQ(host->levels, QList<int>{2});
    // 91 is just above the new band, and the notice carries level 0, so the level was read again
    // together with the thresholds.
    view->OnTrafficReply(0, QStringLiteral("10.0.0.7"), {Row(QStringLiteral("802.11a"), QStringLiteral("91"), QString())});
    EXPECT_EQ(host->levels, (QList<int>{2, 0}));
    view->End();

    SetThresholds(50, 50, 1);
    view->Start();
    // Values next to 50 and at both ends of the scale; with a band of zero width each of them
    // would cross if equal thresholds were not a case of their own.
    for (const char *rate : {"0", "49", "51", "100"})
        view->OnTrafficReply(0, QStringLiteral("10.0.0.7"), {Row(QStringLiteral("802.11a"), QLatin1String(rate), QString())});
    EXPECT_EQ(host->levels.size(), 2);
    view->End();
    EXPECT_TRUE(view->StartButton()->isEnabled());
}

// Maximum stations: an 802.11g row takes its number from a row of band
// 802.11b, 802.11g or 802.11b/g; other bands exactly; none gives 0.
TEST_P(TrafficReportTest, MaximumStationsByTheBandRule)
{
    // The radios are added by hardware address, and the updates then give each its IP address and
    // limit. Selecting by sBand alone is enough because each band was added once. The limits 32
    // and 64 differ so that the result shows which row was matched.
    reporttest::AddRadio(m_db, QStringLiteral("024E56000007"), QStringLiteral("802.11b/g"), QStringLiteral("6"));
    reporttest::AddRadio(m_db, QStringLiteral("024E56000007"), QStringLiteral("802.11a"), QStringLiteral("36"));
    m_db.Execute(QStringLiteral("UPDATE ApBasicConfigTable SET IPAddress=?, nMaxSTANumber=? WHERE sBand=?"),
                 {QStringLiteral("10.0.0.7"), 32, QStringLiteral("802.11b/g")});
    m_db.Execute(QStringLiteral("UPDATE ApBasicConfigTable SET IPAddress=?, nMaxSTANumber=? WHERE sBand=?"),
                 {QStringLiteral("10.0.0.7"), 64, QStringLiteral("802.11a")});
    // No radio row is stored as plain 802.11g, so the first row can get its 32 only through
    // 802.11b/g. 802.11n matches nothing and gets 0.
    view->OnTrafficReply(0, QStringLiteral("10.0.0.7"),
                         {Row(QStringLiteral("802.11g"), QStringLiteral("90"), QStringLiteral("1")),
                          Row(QStringLiteral("802.11a"), QStringLiteral("90"), QStringLiteral("1")),
                          Row(QStringLiteral("802.11n"), QStringLiteral("90"), QStringLiteral("1"))});
    const QString heading = ReportText(ReportTextId::TrafficMaxStations);
    ASSERT_EQ(view->List()->topLevelItemCount(), 3);
    EXPECT_EQ(view->List()->TextUnderHeading(0, heading), QStringLiteral("32"));
    EXPECT_EQ(view->List()->TextUnderHeading(1, heading), QStringLiteral("64"));
    EXPECT_EQ(view->List()->TextUnderHeading(2, heading), QStringLiteral("0"));
    CADORecordset rs(&m_db);
    // ID order is the order of storing, which must follow the order of the rows in the reply, as
    // the list does.
    rs.Open(QStringLiteral("SELECT Band, MaxSTANumber FROM TransFrameTable ORDER BY ID"));
    QStringList stored;
    for (; !rs.IsEOF(); rs.MoveNext())
        stored << rs.GetFieldValue(0).toString() + QLatin1Char('=') + rs.GetFieldValue(1).toString();
    EXPECT_EQ(stored, (QStringList{"802.11g=32", "802.11a=64", "802.11n=0"}));
    // A reply with a failure status or no rows changes nothing.
    view->OnTrafficReply(1, QStringLiteral("10.0.0.7"), {Row(QStringLiteral("802.11g"), QString(), QString())});
    view->OnTrafficReply(0, QStringLiteral("10.0.0.7"), {});
    EXPECT_EQ(view->List()->topLevelItemCount(), 3);
}

// A device address with an apostrophe is a value like any other.
TEST_P(TrafficReportTest, RepliedTextsAreStoredAsTheyCame)
{
    // An apostrophe pasted into SQL text would end the literal early and change the statement. All
    // three texts must therefore reach the database as bound values, and they are compared
    // unchanged after the round trip; the SELECT also needs the table to be there still.
    TrafficReplyRow row = Row(QStringLiteral("802.11a' OR '1'='1"), QStringLiteral("9'7"), QStringLiteral("3"));
    row.address = QStringLiteral("10.0.0.7'; DROP TABLE TransFrameTable; --");
    view->OnTrafficReply(0, row.address, {row});
    CADORecordset rs(&m_db);
    rs.Open(QStringLiteral("SELECT IPAddress, Band, SuccessRate FROM TransFrameTable"));
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_EQ(rs.GetFieldValue(0).toString(), row.address);
    EXPECT_EQ(rs.GetFieldValue(1).toString(), row.band);
    EXPECT_EQ(rs.GetFieldValue(2).toString(), row.successRate);
}

// 62615 from the traffic limit on, 62820 from the event limit on.
TEST_P(TrafficReportTest, LimitLinesFromTheOptionsCountsOn)
{
    // Three replies with rates 99, 50 and 99 store 1, 2 and 3 traffic rows and 1, 1 and 2 events.
    // Neither limit is reached after the second reply, and both are reached exactly at the third.
    // Start is not called, so the view must already hold a usable band for 99 to cross.
    host->trafficLimit = 3;
    host->eventLimit = 2;
    view->ThresholdCheck()->setChecked(true);
    const QString trafficFull = ReportText(ReportTextId::TrafficTableFull);
    const QString eventsFull = UserText(UserTextId::TrapEventCountReached);
    view->OnTrafficReply(0, QStringLiteral("10.0.0.7"), {Row(QStringLiteral("802.11a"), QStringLiteral("99"), QString())});
    view->OnTrafficReply(0, QStringLiteral("10.0.0.7"), {Row(QStringLiteral("802.11a"), QStringLiteral("50"), QString())});
    EXPECT_TRUE(host->lines.isEmpty()) << host->lines.join(QLatin1Char('|')).toStdString();
    view->OnTrafficReply(0, QStringLiteral("10.0.0.7"), {Row(QStringLiteral("802.11a"), QStringLiteral("99"), QString())});
    // Reaching the limit is enough, it need not be passed. The traffic line comes before the event
    // line.
    EXPECT_EQ(host->lines, (QStringList{trafficFull, eventsFull}));
}

// Start without devices opens the picker; cancelled, the view stays idle.
TEST_P(TrafficReportTest, StartWithoutDevicesAsksAndStaysIdleOnCancel)
{
    // pickAddresses is still empty, so the picker reports a cancel.
    view->Start();
    EXPECT_EQ(host->picks, 1);
    EXPECT_FALSE(view->IsMonitoring());
    // The casts give the braced list a single element type, which the loop needs because the
    // widgets are of different classes.
    for (QWidget *w : {static_cast<QWidget *>(view->StartButton()), static_cast<QWidget *>(view->SearchButton()),
                       static_cast<QWidget *>(view->ThresholdCheck())})
        EXPECT_TRUE(w->isEnabled());

    host->pickAddresses = {QStringLiteral("10.0.0.7"), QStringLiteral("10.0.0.8")};
    host->pickModels = {QStringLiteral("A"), QStringLiteral("B")};
    view->SetIntervalMinutes(60);
    view->Start();
    EXPECT_TRUE(view->IsMonitoring());
    // 60 minutes times 60 seconds times 1000 milliseconds.
    EXPECT_EQ(view->Timer().interval(), 3600000);
    EXPECT_FALSE(view->StartButton()->isEnabled());
    EXPECT_FALSE(view->SearchButton()->isEnabled());
    EXPECT_TRUE(view->EndButton()->isEnabled());
    EXPECT_EQ(view->IntervalLabel()->text(), QStringLiteral("60 minute(s)"));
    // The poll message goes out during Start itself; the first tick of the timer is still an hour
    // away.
    EXPECT_TRUE(host->posted.contains(WM_BASIC_CONFIG_POLL));
    view->End();
    EXPECT_FALSE(view->IsMonitoring());
}

// One day from midnight to the next midnight, newest first, every value
// under its heading with the time column dragged to the end; the export list
// keeps its fixed order.
TEST_P(TrafficReportTest, OneDaySearchNewestFirstUnderDraggedHeadings)
{
    // The rows sit on and one second beyond each end of the day: 23:59:59 before it and 00:00:01
    // after it stay out, while both midnights are in. A search for 12 March therefore also shows a
    // row stamped 2024-03-13 00:00:00.
    const QDate day(2024, 3, 12);
    AddStored(QDateTime(day.addDays(-1), QTime(23, 59, 59)), QStringLiteral("10.0.0.1"), QStringLiteral("802.11a"), 1);
    AddStored(QDateTime(day, QTime(0, 0)), QStringLiteral("10.0.0.2"), QStringLiteral("802.11a"), 2);
    AddStored(QDateTime(day, QTime(13, 30, 5)), QStringLiteral("10.0.0.3"), QStringLiteral("802.11g"), 3);
    AddStored(QDateTime(day.addDays(1), QTime(0, 0)), QStringLiteral("10.0.0.4"), QStringLiteral("802.11a"), 4);
    AddStored(QDateTime(day.addDays(1), QTime(0, 0, 1)), QStringLiteral("10.0.0.5"), QStringLiteral("802.11a"), 5);
    // Moves the first of the eight columns to the last place before the search fills the list, so
    // that a fill going by screen position would put values under the wrong headings.
    view->List()->header()->moveSection(0, 7);
    view->FromEdit()->setDate(day);
    view->ToEdit()->setDate(day);
    view->Search();
    const QString ip = ReportText(ReportTextId::TrafficAddress);
    const QString time = ReportText(ReportTextId::TrafficTime);
    QStringList shown;
    for (int r = 0; r < view->List()->topLevelItemCount(); ++r)
        shown << view->List()->TextUnderHeading(r, ip) + QLatin1Char('@') + view->List()->TextUnderHeading(r, time);
    EXPECT_EQ(shown, (QStringList{"10.0.0.4@2024-03-13 00:00:00", "10.0.0.3@2024-03-12 13:30:05",
                                  "10.0.0.2@2024-03-12 00:00:00"}));
    ASSERT_EQ(view->ExportList()->topLevelItemCount(), 3);
    QStringList fixed;
    // Row 1 is the middle one of the three, newest first. Its order is time, address, maximum
    // stations, up time, frame count, success rate, retry rate and band, untouched by the dragging
    // in the other list.
    for (int c = 0; c < 8; ++c)
        fixed << view->ExportList()->ItemText(1, c);
    EXPECT_EQ(fixed, (QStringList{"2024-03-12 13:30:05", "10.0.0.3", "16", "100", "9", "3", "1", "802.11g"}));

    // "From" after "To": nothing searched, the list stays.
    view->FromEdit()->setDate(day.addDays(1));
    // Has to exist before Search, since the message appears within that call.
    apptest::ModalAnswers answers;
    view->Search();
    EXPECT_EQ(answers.messages, QStringList{ReportText(ReportTextId::StartAfterEnd)});
    EXPECT_EQ(view->List()->topLevelItemCount(), 3);
}

// Every TrafficReportTest runs once on each back end, so a statement that only one of them accepts
// shows up here; BackendName supplies the readable part of the test names.
INSTANTIATE_TEST_SUITE_P(Backends, TrafficReportTest, ::testing::Values(Backend::Embedded, Backend::MariaDb),
                         schematest::BackendName);

} // namespace
