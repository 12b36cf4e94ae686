// The association, channel and security reports over seeded databases on
// both back ends: the embedded SQLite file and MariaDB (the peer of
// scripts/test).

#include "app/core/client_poll.h"
#include "app/core/tests/app_test_support.h"
#include "app/reports/association_report.h"
#include "app/reports/channel_report.h"
#include "app/reports/report_choices.h"
#include "app/reports/report_palette.h"
#include "app/reports/report_texts.h"
#include "app/reports/security_report.h"
#include "app/reports/tests/report_test_support.h"
#include "app/widgets/graph_ctrl.h"
#include "app/widgets/list_ctrl_ex.h"
#include "app/widgets/menu_button.h"
#include "platform/ado_recordset.h"
#include "db/tests/schema_test_support.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using reporttest::AddDevice;
using reporttest::AddGroup;
using reporttest::AddRadio;
using reporttest::FakeReportHost;
using schematest::Backend;

// A moment in March 2024 with zero seconds: At(3, 23, 59) is listed as 2024-03-03 23:59:00.
QDateTime At(int day, int h, int m = 0)
{
    return QDateTime(QDate(2024, 3, day), QTime(h, m));
}

// The rows of a list as lines of its cells in logical column order.
QStringList Rows(const CListCtrlEx *list)
{
    QStringList rows;
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        QStringList cells;
        // Columns are walked by logical index, so dragging a header section does not change the
        // line. An empty cell still adds its separator: a device line without SSID and band ends
        // in "||".
        for (int c = 0; c < list->columnCount(); ++c)
            cells << list->ItemText(r, c);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// The bars of a graph as "label=value", in series order.
QStringList Bars(const CGraphCtrl *graph)
{
    QStringList bars;
    // Reads one value per series, which suits the channel graphs, where a bar is a series of its
    // own. The security graph keeps all its bars as points of a single series, so its test counts
    // points instead.
    for (const auto &series : graph->State().series)
        bars << QStringLiteral("%1=%2").arg(series->GetLabel()).arg(series->GetFirstValue());
    return bars;
}

// Runs the report forms against the database the base fixture opens for the current back end. The
// forms reach it through the host, whose user, level and posted messages a test can set or read.
class ReportsTest : public schematest::SchemaDatabaseTest
{
protected:
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        // A skip or a fatal failure in the base SetUp leaves only that function, not this one.
        // Without this check the fixture would go on to build a host over a database that was not
        // made ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        apptest::EnsureGuiApp();
        host = std::make_unique<FakeReportHost>(&m_db);
    }
    void TearDown() override
    {
        // The host holds a plain pointer to m_db, so it goes before the base class takes the
        // database down. After a skipped SetUp it is null, and the reset does nothing.
        host.reset();
        SchemaDatabaseTest::TearDown();
    }

    // Stores one sighting with fixed authentication, power save and active flag, so that tests
    // differ in time, SSID, MAC address, band and signal alone.
    void AddStation(const QDateTime &at, const QString &ssid, const QString &mac, const QString &band, int signal)
    {
        // Signal is a reserved word in MariaDB and has to be quoted; SQLite accepts the backticks
        // as well.
        m_db.Execute(QStringLiteral("INSERT INTO StationTable (DateTime, SSID, MacAddress, STBand, Authentication, "
                                    "`Signal`, PowerSM, IsActive) VALUES (?,?,?,?,?,?,?,1)"),
                     {at, ssid, mac, band, QStringLiteral("WPA-PSK"), signal, QStringLiteral("Off")});
    }

    void Notice(CViewBase &view, quintptr type, const QString &mac)
    {
        PollNoticeRecord record{QStringLiteral("10.0.0.1"), mac};
        WindowMessage message;
        message.message = WM_VIEW_NOTICE;
        message.wParam = type;
        // The message carries the address of a local record, which is valid just until
        // OnViewMessage returns.
        message.lParam = reinterpret_cast<qintptr>(&record);
        view.OnViewMessage(message);
    }

    std::unique_ptr<FakeReportHost> host;
};

// The history between two dates: from midnight of the "From" day to the end
// of the "To" day (the pickers show dates only), newest first, every value under its heading although the user
// dragged the RSSI column to the front.
TEST_P(ReportsTest, HistoryAcrossDaysFillsBothListsByHeading)
{
    // The five rows sit on both sides of the two limits: 23:59 on the 1st and 00:00 on the 4th
    // fall outside, while 00:00 on the 2nd and 23:59 on the 3rd fall inside.
    AddStation(At(1, 23, 59), QStringLiteral("before"), QStringLiteral("000000000001"), QStringLiteral("802.11g"), -40);
    AddStation(At(2, 0, 0), QStringLiteral("midnight"), QStringLiteral("000000000002"), QStringLiteral("802.11a"), -50);
    AddStation(At(3, 11, 59), QStringLiteral("O'Hare"), QStringLiteral("000000000003"), QStringLiteral("802.11b"), -60);
    AddStation(At(3, 23, 59), QStringLiteral("late"), QStringLiteral("000000000004"), QStringLiteral("802.11g"), -70);
    AddStation(At(4, 0, 0), QStringLiteral("after"), QStringLiteral("000000000005"), QStringLiteral("802.11g"), -80);
    CReportAssociateForm form(*host);
    form.OnInitialUpdate();
    QHeaderView *header = form.StationList()->header();
    // The column is checked by its heading first, so a changed column order stops the test at the
    // assertion instead of dragging some other column.
    const int rssi = form.StationList()->headerItem()->text(5) == ReportText(ReportTextId::Rssi) ? 5 : -1;
    ASSERT_EQ(rssi, 5);
    // moveSection takes visual positions, hence the conversion. The column keeps its logical index
    // 5 and merely shows first, which is what could lead a fill by position astray.
    header->moveSection(header->visualIndex(rssi), 0);

    // The times of day are chosen to do harm if they counted: a start at 10:00 would lose the row
    // of midnight, and an end at 12:00 the row of 23:59.
    form.FromEdit()->setDateTime(At(2, 10));
    form.ToEdit()->setDateTime(At(3, 12));
    // Declared before the search so that a message box it raises is answered and its text kept; an
    // empty list afterwards means the search raised none.
    apptest::ModalAnswers answers;
    form.Search();
    EXPECT_TRUE(answers.messages.isEmpty()) << answers.messages.join('|').toStdString();

    const QStringList expected{
        QStringLiteral("2024-03-03 23:59:00|late|000000000004|802.11g|WPA-PSK|-70|Off"),
        QStringLiteral("2024-03-03 11:59:00|O'Hare|000000000003|802.11b|WPA-PSK|-60|Off"),
        QStringLiteral("2024-03-02 00:00:00|midnight|000000000002|802.11a|WPA-PSK|-50|Off"),
    };
    // The export list holds the columns in their logical order, untouched by the drag in the
    // station list, so whole lines can be compared.
    EXPECT_EQ(Rows(form.ExportList()), expected);
    CListCtrlEx *stations = form.StationList();
    ASSERT_EQ(stations->topLevelItemCount(), 3);
    EXPECT_EQ(stations->TextUnderHeading(1, ReportText(ReportTextId::Rssi)), QStringLiteral("-60"));
    EXPECT_EQ(stations->TextUnderHeading(1, ReportText(ReportTextId::Ssid)), QStringLiteral("O'Hare"));
    EXPECT_EQ(stations->TextUnderHeading(2, ReportText(ReportTextId::DateTime)), QStringLiteral("2024-03-02 00:00:00"));
    // The first shown column is the dragged one.
    EXPECT_EQ(stations->ItemText(1, header->logicalIndex(0)), QStringLiteral("-60"));

    // Clear empties both lists.
    form.ClearStations();
    // stations still points at the form's own list, which is emptied in place rather than
    // replaced.
    EXPECT_EQ(stations->topLevelItemCount(), 0);
    EXPECT_EQ(form.ExportList()->topLevelItemCount(), 0);
}

// The embedded file keeps times as text, and older rows may carry them in
// another written form: each is listed as its time in the report's own
// form, and a text that names no real time is listed empty.
TEST_P(ReportsTest, HistoryListsEachStoredTimeInOneForm)
{
    if (GetParam() != Backend::Embedded)
        GTEST_SKIP() << "the server keeps times in its own form";
    struct Case
    {
        // Bound as a string and not as a QDateTime, so that the written form reaches the table
        // unchanged.
        const char *stored;
        const char *shown;
    };
    // In the list's order: the stored texts, newest (greatest) first.
    const Case cases[] = {
        {"2024-03-02T10:00:00", "2024-03-02 10:00:00"},
        {"2024-03-02 12:61:00", ""},
        {"2024-03-02 09:00:00.250", "2024-03-02 09:00:00"},
        {"2024-03-02 08:00:00", "2024-03-02 08:00:00"},
    };
    QStringList expected;
    // Text order decides here, not time: "T" (0x54) is greater than a blank (0x20), so 10:00
    // written with "T" comes before 12:61. Minute 61 makes that text no real time, hence its empty
    // cell, yet the row keeps its place.
    for (const Case &c : cases) {
        m_db.Execute(QStringLiteral("INSERT INTO StationTable (DateTime, SSID, MacAddress, STBand, Authentication, "
                                    "`Signal`, PowerSM, IsActive) VALUES (?,'s','000000000001','802.11g','WPA-PSK',"
                                    "-40,'Off',1)"),
                     {QString::fromLatin1(c.stored)});
        expected << QString::fromLatin1(c.shown);
    }
    CReportAssociateForm form(*host);
    form.OnInitialUpdate();
    // The range is compared as text, and "T" sorts after any blank form of
    // the same day: the next midnight takes them all in.
    form.FromEdit()->setDateTime(At(2, 0));
    // With the 2nd as the last day, "2024-03-02T10:00:00" would be greater than "2024-03-02
    // 23:59:59" and drop out. With the 3rd the comparison is settled at the day's digit, before
    // the "T" is reached.
    form.ToEdit()->setDateTime(At(3, 0));
    apptest::ModalAnswers answers;
    form.Search();
    EXPECT_TRUE(answers.messages.isEmpty()) << answers.messages.join('|').toStdString();
    QStringList shown;
    QStringList listed;
    // Both lists are read row by row, since the form fills them separately and either could show
    // the stored text instead of the report's form.
    for (int row = 0; row < form.ExportList()->topLevelItemCount(); ++row) {
        shown << form.ExportList()->ItemText(row, 0);
        listed << form.StationList()->TextUnderHeading(row, ReportText(ReportTextId::DateTime));
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(listed, expected);
}

// A search with the dates the form starts with finds what was seen today,
// and nothing of yesterday.
TEST_P(ReportsTest, SearchWithTheStartingDatesFindsToday)
{
    const QDate today = QDate::currentDate();
    const QDateTime now = QDateTime::currentDateTime();
    // The last second of yesterday and the first of today, so a starting date off by a day, or a
    // range that begins at the present time, changes the result.
    AddStation(QDateTime(today.addDays(-1), QTime(23, 59, 59)), QStringLiteral("yesterday"),
               QStringLiteral("000000000001"), QStringLiteral("802.11g"), -40);
    AddStation(QDateTime(today, QTime(0, 0)), QStringLiteral("midnight"), QStringLiteral("000000000002"),
               QStringLiteral("802.11a"), -50);
    // The time is rebuilt from hour, minute and second to drop the milliseconds, so the row holds
    // a whole second like the other stored times.
    AddStation(QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second())),
               QStringLiteral("now"), QStringLiteral("000000000003"), QStringLiteral("802.11g"), -60);
    CReportAssociateForm form(*host);
    form.OnInitialUpdate();
    // A station seen while the report stands open counts too.
    const QDateTime later = QDateTime::currentDateTime().addSecs(2);
    // The row lies two seconds past a moment read after the form was set up. A form that froze its
    // end limit at the time of opening would miss it.
    AddStation(QDateTime(later.date(), QTime(later.time().hour(), later.time().minute(), later.time().second())),
               QStringLiteral("later"), QStringLiteral("000000000004"), QStringLiteral("802.11g"), -70);
    apptest::ModalAnswers answers;
    form.Search();
    EXPECT_TRUE(answers.messages.isEmpty()) << answers.messages.join('|').toStdString();
    QStringList ssids;
    for (int row = 0; row < form.StationList()->topLevelItemCount(); ++row)
        ssids << form.StationList()->TextUnderHeading(row, ReportText(ReportTextId::Ssid));
    // The test may straddle midnight: the later rows then belong to the new day.
    if (later.date() == today) {
        // The moment of "later" is read after the other dates, so when it still falls on today the
        // rows before it do too, and the full list can be expected. Past midnight the comparison
        // is left out.
        EXPECT_EQ(ssids, (QStringList{QStringLiteral("later"), QStringLiteral("now"), QStringLiteral("midnight")}));
    }

    // The station list shows its texts whole (the MAC address too), the last
    // column reaching the edge.
    form.resize(1000, 600);
    // Section sizes and the viewport's width are settled by the layout, which needs the form shown
    // and its pending events handled before anything is measured.
    form.show();
    QCoreApplication::processEvents();
    const CListCtrlEx *stations = form.StationList();
    const QHeaderView *header = stations->header();
    // The last column is found by its visual place, since a logical index does not say which
    // section stands at the edge.
    const int last = header->logicalIndex(header->count() - 1);
    for (int column = 0; column < header->count(); ++column) {
        if (column == last)
            continue;
        // sizeHintForColumn is protected in QTreeView but public in QAbstractItemView. The cast
        // gets past the access check, and the call, being virtual, still runs the tree's own
        // measurement.
        EXPECT_GE(header->sectionSize(column), static_cast<const QAbstractItemView *>(stations)->sizeHintForColumn(column)) << column;
    }
    // The right edge of the last section may fall one pixel short of the viewport's width and
    // still counts as reaching it.
    EXPECT_GE(header->sectionViewportPosition(last) + header->sectionSize(last), stations->viewport()->width() - 1);
    EXPECT_TRUE(form.grab().save(apptest::OutputFolder() + QStringLiteral("/association_report_today.png")));
}

// The first pair lies on one day, 00:01 against 00:00. As a range of whole days it would be valid,
// so the refusal shows that the order is judged on the full values of the two fields, before they
// are widened to days.
TEST_P(ReportsTest, FromAfterToSaysSoAndListsNothing)
{
    AddStation(At(2, 9), QStringLiteral("x"), QStringLiteral("000000000001"), QStringLiteral("802.11g"), -40);
    CReportAssociateForm form(*host);
    form.OnInitialUpdate();
    form.FromEdit()->setDateTime(At(3, 0, 1));
    form.ToEdit()->setDateTime(At(3, 0, 0));
    apptest::ModalAnswers answers;
    form.Search();
    EXPECT_EQ(answers.messages, QStringList{ReportText(ReportTextId::StartAfterEnd)});
    EXPECT_EQ(form.StationList()->topLevelItemCount(), 0);
    EXPECT_EQ(form.ExportList()->topLevelItemCount(), 0);
    // The same moment both ways is a valid range (the "From" day from midnight).
    form.FromEdit()->setDateTime(At(2, 9));
    // Start and end are both 09:00 on the 2nd; widened to that whole day they take in the row
    // stored at 09:00.
    form.ToEdit()->setDateTime(At(2, 9));
    form.Search();
    EXPECT_EQ(form.ExportList()->topLevelItemCount(), 1);
}

// Group choices and the devices they stand for; an apostrophe in a group
// name is a value like any other.
TEST_P(ReportsTest, GroupChoicesPickTheirDevices)
{
    const int a = AddDevice(m_db, QStringLiteral("TRV-9150"), QStringLiteral("0011AA000001"), QStringLiteral("10.0.0.1"));
    const int b = AddDevice(m_db, QStringLiteral("TRV-6830"), QStringLiteral("0011AA000002"), QStringLiteral("10.0.0.2"));
    const int c = AddDevice(m_db, QStringLiteral("TRV-6830"), QStringLiteral("0011AA000003"), QStringLiteral("10.0.0.3"));
    // The category number equals the position in the type box, where 0 is the model: 1 is Region,
    // 2 Building and 3 Floor. Building gets no group here, which gives the case with an empty
    // result.
    AddGroup(m_db, QStringLiteral("O'Brien's"), 1, {a, c});
    AddGroup(m_db, QStringLiteral("Lobby"), 1, {b});
    AddGroup(m_db, QStringLiteral("Floor 2"), 3, {b});
    CReportAssociateForm form(*host);
    form.OnInitialUpdate();
    // The first update asks the frame for the basic configuration poll once; a second post would
    // mean a doubled request.
    EXPECT_EQ(host->posted.count(WM_BASIC_CONFIG_POLL), 1);
    QStringList types;
    for (int i = 0; i < form.GroupTypeBox()->count(); ++i)
        types << form.GroupTypeBox()->itemText(i);
    EXPECT_EQ(types, (QStringList{ReportText(ReportTextId::Model), QStringLiteral("Region"), QStringLiteral("Building"),
                                  QStringLiteral("Floor")}));
    // Reads column 2, the IP address, anew at every call, so one helper serves the starting list
    // and each case below.
    const auto ips = [&] {
        QStringList shown;
        for (int r = 0; r < form.AccessPointList()->topLevelItemCount(); ++r)
            shown << form.AccessPointList()->ItemText(r, 2);
        return shown;
    };
    // Before anything is chosen, the model type lists all three devices.
    EXPECT_EQ(ips(), (QStringList{"10.0.0.1", "10.0.0.2", "10.0.0.3"}));

    struct Case
    {
        int type;
        QString group;
        QStringList ips;
    };
    // The "all" entry stands for the devices that belong to some group of the type, not for the
    // whole table: Region joins {a, c} and {b} into three devices, Floor gives just b, and
    // Building none.
    const Case cases[] = {
        {1, QStringLiteral("O'Brien's"), {"10.0.0.1", "10.0.0.3"}},
        {1, QStringLiteral("Lobby"), {"10.0.0.2"}},
        {1, QLatin1String(kAllGroup), {"10.0.0.1", "10.0.0.2", "10.0.0.3"}},
        {3, QLatin1String(kAllGroup), {"10.0.0.2"}},
        {2, QLatin1String(kAllGroup), {}},
    };
    for (const Case &c : cases) {
        // The type goes first because the names the group box offers are those of the chosen type.
        form.GroupTypeBox()->setCurrentIndex(c.type);
        form.GroupBox()->setCurrentText(c.group);
        EXPECT_EQ(ips(), c.ips) << c.type << " " << c.group.toStdString();
    }

    // Another user sees his own groups, then the shared ones.
    m_db.Execute(QStringLiteral("INSERT INTO UserTable (UserName, Privilege) VALUES (?, 1)"), {QStringLiteral("o'neil")});
    // The user's key is generated by the database, so it is read back by name before the ownership
    // rows can use it.
    CADORecordset user(&m_db);
    user.Open(QStringLiteral("SELECT UserID FROM UserTable WHERE UserName=?"), {QStringLiteral("o'neil")});
    const int userId = user.GetFieldValue(0).toInt();
    CADORecordset groups(&m_db);
    groups.Open(QStringLiteral("SELECT GroupID, GroupName FROM GroupTable ORDER BY GroupID"));
    // Lobby is tied to the user's own ID and O'Brien's to ID 0, which stands for shared. Floor 2
    // gets no row, so for this user category 3 is left with the "all" entry alone.
    for (; !groups.IsEOF(); groups.MoveNext()) {
        const QString name = groups.GetFieldValue(1).toString();
        if (name == QLatin1String("Lobby"))
            m_db.Execute(QStringLiteral("INSERT INTO UserToGroupTable (GroupID, UserID) VALUES (?, ?)"),
                         {groups.GetFieldValue(0), userId});
        if (name == QLatin1String("O'Brien's"))
            m_db.Execute(QStringLiteral("INSERT INTO UserToGroupTable (GroupID, UserID) VALUES (?, 0)"),
                         {groups.GetFieldValue(0)});
    }
    // At the host's starting level 0 the groups were offered without a row in UserToGroupTable.
    // Level 1 makes the ownership rows count.
    host->level = 1;
    host->user = QStringLiteral("o'neil");
    // Lobby comes before O'Brien's although it was created after it: a user's own group precedes
    // the shared one.
    EXPECT_EQ(GroupEntries(*host, 1), (QStringList{kAllGroup, "Lobby", "O'Brien's"}));
    EXPECT_EQ(GroupEntries(*host, 3), QStringList{kAllGroup});
}

// A device's band lines come from its basic configuration; a second notice
// replaces them instead of adding them again.
TEST_P(ReportsTest, DeviceNoticeTwiceListsItsBandsOnce)
{
    AddDevice(m_db, QStringLiteral("TRV-9150"), QStringLiteral("0011AA000001"), QStringLiteral("10.0.0.1"));
    AddDevice(m_db, QStringLiteral("TRV-9150"), QStringLiteral("0011AA000002"), QStringLiteral("10.0.0.2"));
    AddRadio(m_db, QStringLiteral("0011AA000001"), QStringLiteral("802.11a"), QStringLiteral("36"), QStringLiteral("Bob's AP"));
    AddRadio(m_db, QStringLiteral("0011AA000001"), QStringLiteral("802.11b/g"), QStringLiteral("6"), QStringLiteral("guest"));
    CReportAssociateForm form(*host);
    form.OnInitialUpdate();
    // Band lines are top-level rows like the device lines and follow their device directly, with
    // 802.11b/g above 802.11a although the latter was stored first. "Done" appears in the band
    // column of the device that had its notice; the second device's stays blank.
    const QStringList expected{
        QStringLiteral("TRV-9150|0011AA000001|10.0.0.1||Done"),
        QStringLiteral("|0011AA000001|10.0.0.1|guest|802.11b/g"),
        QStringLiteral("|0011AA000001|10.0.0.1|Bob's AP|802.11a"),
        QStringLiteral("TRV-9150|0011AA000002|10.0.0.2||"),
    };
    Notice(form, kNoticeBasicConfig, QStringLiteral("0011AA000001"));
    EXPECT_EQ(Rows(form.AccessPointList()), expected);
    // The clients notice for the same device must leave the lines as they are, neither doubled nor
    // removed.
    Notice(form, kNoticeClients, QStringLiteral("0011AA000001"));
    EXPECT_EQ(Rows(form.AccessPointList()), expected);
    // A device without configuration, and an unknown one, change nothing.
    Notice(form, kNoticeBasicConfig, QStringLiteral("0011AA000002"));
    // This MAC address matches no row of the list, so the notice must not add a line for it.
    Notice(form, kNoticeBasicConfig, QStringLiteral("0011AA0000FF"));
    EXPECT_EQ(Rows(form.AccessPointList()), expected);
}

// The band filter of a client reply is the band of the line chosen.
TEST_P(ReportsTest, ClientReplyIsFilteredByTheChosenLine)
{
    AddDevice(m_db, QStringLiteral("TRV-9150"), QStringLiteral("0011AA000001"), QStringLiteral("10.0.0.1"));
    AddRadio(m_db, QStringLiteral("0011AA000001"), QStringLiteral("802.11a"), QStringLiteral("36"));
    AddRadio(m_db, QStringLiteral("0011AA000001"), QStringLiteral("802.11b/g"), QStringLiteral("6"));
    AddRadio(m_db, QStringLiteral("0011AA000001"), QStringLiteral("802.11g"), QStringLiteral("11"));
    CReportAssociateForm form(*host);
    form.OnInitialUpdate();
    Notice(form, kNoticeBasicConfig, QStringLiteral("0011AA000001"));
    // One station for each of four bands. No chosen band line covers 802.11n, so that station
    // shows up under the device line alone.
    const QList<StationReply> reply{
        {QStringLiteral("802.11a"), QStringLiteral("00115A000001"), QStringLiteral("OpenSystem"), -45, "Off", "1"},
        {QStringLiteral("802.11g"), QStringLiteral("00115A000002"), QStringLiteral("WPA-PSK"), -60, "On", "1"},
        {QStringLiteral("802.11b"), QStringLiteral("00115A000003"), QStringLiteral("SharedKey"), -72, "Off", "2"},
        {QStringLiteral("802.11n"), QStringLiteral("00115A000004"), QStringLiteral("WPA2-PSK"), -30, "Off", "1"},
    };
    struct Case
    {
        QString line;   // the band column of the chosen line ("Done": the device line)
        QStringList macs;
    };
    const Case cases[] = {
        {QStringLiteral("Done"), {"00115A000001", "00115A000002", "00115A000003", "00115A000004"}},
        {QStringLiteral("802.11a"), {"00115A000001"}},
        {QStringLiteral("802.11b/g"), {"00115A000002", "00115A000003"}},
        {QStringLiteral("802.11g"), {"00115A000002"}},
    };
    for (const Case &c : cases) {
        CListCtrlEx *aps = form.AccessPointList();
        // Column 4 holds the band. When no line matches, value(0) is null and clears the current
        // item, which the assertion below reports before a reply is filtered by nothing.
        aps->setCurrentItem(aps->findItems(c.line, Qt::MatchExactly, 4).value(0));
        ASSERT_NE(aps->currentItem(), nullptr) << c.line.toStdString();
        // Emptied before the reply so that the rows compared come from this case and not from the
        // one before.
        form.ClearStations();
        form.OnClientReply(0, reply);
        QStringList macs;
        for (int r = 0; r < form.StationList()->topLevelItemCount(); ++r)
            macs << form.StationList()->TextUnderHeading(r, ReportText(ReportTextId::MacAddress));
        EXPECT_EQ(macs, c.macs) << c.line.toStdString();
        // The export list goes through the same filter, so an export holds what the user sees.
        EXPECT_EQ(form.ExportList()->topLevelItemCount(), c.macs.size());
    }
    // A failed reply lists nothing.
    form.ClearStations();
    // The first argument is the result of the query, 0 for success. With 1 the stations passed
    // along are ignored, though the reply is the same one that filled the list above.
    form.OnClientReply(1, reply);
    EXPECT_EQ(form.StationList()->topLevelItemCount(), 0);

    // Band filters beyond the table above.
    EXPECT_FALSE(StationMatchesBand(QStringLiteral("802.11n"), QStringLiteral("802.11n")));
    EXPECT_FALSE(StationMatchesBand(QStringLiteral("802.11b/g"), QStringLiteral("802.11a")));
}

// A database error is shown with the layer's text; what was listed stays.
TEST_P(ReportsTest, DatabaseErrorIsShownAndTheListStays)
{
    AddDevice(m_db, QStringLiteral("TRV-9150"), QStringLiteral("0011AA000001"), QStringLiteral("10.0.0.1"));
    CReportAssociateForm form(*host);
    form.OnInitialUpdate();
    // Dropped only after the first update, so the device is already listed and the next read of
    // its radios is the one that fails.
    m_db.Execute(QStringLiteral("DROP TABLE ApBasicConfigTable"));
    apptest::ModalAnswers answers;
    Notice(form, kNoticeBasicConfig, QStringLiteral("0011AA000001"));
    ASSERT_EQ(answers.messages.size(), 1);
    // Letter case is ignored because a server may report a table's name folded to lower case.
    EXPECT_TRUE(answers.messages[0].contains(QLatin1String("ApBasicConfigTable"), Qt::CaseInsensitive))
        << answers.messages[0].toStdString();
    // The device line keeps an empty band column: a notice whose read failed does not mark the
    // device as "Done".
    EXPECT_EQ(Rows(form.AccessPointList()), QStringList{"TRV-9150|0011AA000001|10.0.0.1||"});
}

// The worked example: two active radios on 6 and one on 11; an inactive
// device, an empty channel and an 802.11a radio of another group stay out.
TEST_P(ReportsTest, ChannelCountsOfTheChosenGroup)
{
    // Radios are tied to devices by MAC address, and groups to devices by ID, so the keys are kept
    // for the two groups below. The device named "off" is put into the first group on purpose:
    // membership must not bring its channel 6 into the count.
    const int a = AddDevice(m_db, QStringLiteral("TRV-9150"), QStringLiteral("0011AA000001"), QStringLiteral("10.0.0.1"));
    const int b = AddDevice(m_db, QStringLiteral("TRV-9150"), QStringLiteral("0011AA000002"), QStringLiteral("10.0.0.2"));
    const int off = AddDevice(m_db, QStringLiteral("TRV-9150"), QStringLiteral("0011AA000003"), QStringLiteral("10.0.0.3"), false);
    const int d = AddDevice(m_db, QStringLiteral("TRV-6830"), QStringLiteral("0011AA000004"), QStringLiteral("10.0.0.4"));
    AddRadio(m_db, QStringLiteral("0011AA000001"), QStringLiteral("802.11b/g"), QStringLiteral("6"));
    // This radio has a band but no channel. It must add no bar to the group's graph nor to the
    // 802.11a graph.
    AddRadio(m_db, QStringLiteral("0011AA000001"), QStringLiteral("802.11a"), QString());
    AddRadio(m_db, QStringLiteral("0011AA000002"), QStringLiteral("802.11b/g"), QStringLiteral("11"));
    AddRadio(m_db, QStringLiteral("0011AA000002"), QStringLiteral("802.11g"), QStringLiteral("6"));
    AddRadio(m_db, QStringLiteral("0011AA000003"), QStringLiteral("802.11b/g"), QStringLiteral("6"));
    AddRadio(m_db, QStringLiteral("0011AA000004"), QStringLiteral("802.11a"), QStringLiteral("36"));
    AddGroup(m_db, QStringLiteral("Bob's floor"), 1, {a, b, off});
    AddGroup(m_db, QStringLiteral("Annex"), 1, {d});

    CReportChanForm form(*host);
    // The form's caption.
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Channel Status"));
    form.OnInitialUpdate();
    EXPECT_EQ(host->posted, QList<quint32>{WM_BASIC_CONFIG_POLL});
    // All models: 6 (twice), 11, 36.
    EXPECT_EQ(Bars(form.GroupGraph()), (QStringList{"6=2", "11=1", "36=1"}));
    // The 802.11a graph draws a bar just for a channel in use, here the 36 of the fourth device.
    EXPECT_EQ(Bars(form.BandAGraph()), QStringList{"36=1"});

    form.GroupTypeBox()->setCurrentIndex(1);
    form.GroupBox()->setCurrentText(QStringLiteral("Bob's floor"));
    // Channel 36 leaves with the fourth device, which belongs to the other group. Channel 6 stays
    // at 2: one radio of the first device and the 802.11g radio of the second.
    EXPECT_EQ(Bars(form.GroupGraph()), (QStringList{"6=2", "11=1"}));
    const GraphState &group = form.GroupGraph()->State();
    EXPECT_EQ(group.minimum, 0);
    // With a tallest bar of 2 the axis runs to 3, which leaves room above the bar.
    EXPECT_EQ(group.maximum, 3);
    EXPECT_EQ(group.step, 1);
    EXPECT_EQ(form.GroupGraph()->GetFaceColor(0), QColor(ReportPalette(7).face));
    QStringList g;
    // This graph shows channels 1 to 13 even at zero, unlike the group's. Its labels are padded to
    // two characters, so channel 6 reads " 6=2" and channel 11 reads "11=1".
    for (int channel = 1; channel <= 13; ++channel)
        g << QStringLiteral("%1=%2").arg(channel, 2).arg(channel == 6 ? 2 : channel == 11 ? 1 : 0);
    EXPECT_EQ(Bars(form.BandGGraph()), g);
    EXPECT_EQ(form.BandGGraph()->GetFaceColor(0), QColor(ReportPalette(0).face));
    // The floor's one active 802.11a radio has no channel, so nothing is left to draw and no zero
    // bars take its place.
    EXPECT_TRUE(Bars(form.BandAGraph()).isEmpty());

    // A notice recounts: the annex's radio moves to channel 6 of the floor.
    m_db.Execute(QStringLiteral("UPDATE ApBasicConfigTable SET sChannel='1' WHERE MacAddress=? AND sChannel='11'"),
                 {QStringLiteral("0011AA000002")});
    // The second device's radio went from channel 11 to 1, so bar 11 disappears and 1=1 takes its
    // place, while 6 stays at 2. The notice names no device, and the recount still keeps to the
    // chosen group.
    Notice(form, kNoticeClients, QString());
    EXPECT_EQ(Bars(form.GroupGraph()), (QStringList{"1=1", "6=2"}));

    // Refresh asks the frame for the device poll.
    host->posted.clear();
    form.RefreshButton()->click();
    // The list was emptied before the click, so the single entry is the button's own message and
    // not the poll asked for at the start.
    EXPECT_EQ(host->posted, QList<quint32>{WM_DEVICE_POLL_NOW});
}

// 25 radios: every one listed, 21 drawn, the 21st in the first palette
// row; an 11-character SSID cut, a 10-character one whole; an inactive
// device's radio neither listed nor drawn.
TEST_P(ReportsTest, SecurityReportListsEveryRadioAndDrawsTwentyOne)
{
    // Thirteen 802.11a radios and, for all devices but the last, one 802.11b/g radio make 13 + 12
    // = 25.
    for (int i = 1; i <= 13; ++i) {
        const QString mac = QStringLiteral("0011AA0000%1").arg(i, 2, 10, QLatin1Char('0'));
        AddDevice(m_db, QStringLiteral("TRV-9150"), mac, QStringLiteral("10.0.0.%1").arg(i));
        // "ten-chars" has nine characters and i % 10 adds a single digit, so the name stays at ten
        // even for i = 13, which gives "ten-chars3". The level i % 13 runs from 1 to 12 and is 0
        // for the last device.
        AddRadio(m_db, mac, QStringLiteral("802.11a"), QStringLiteral("36"), i == 1 ? QStringLiteral("Bob's guest") : QStringLiteral("ten-chars%1").arg(i % 10),
                 i % 13, QStringLiteral("WPA2-PSK"));
        if (i < 13)
            AddRadio(m_db, mac, QStringLiteral("802.11b/g"), QStringLiteral("6"), QStringLiteral("net%1").arg(i), 1,
                     QStringLiteral("Open System"));
    }
    AddDevice(m_db, QStringLiteral("TRV-9150"), QStringLiteral("0011AA0000FF"), QStringLiteral("10.0.0.99"), false);
    AddRadio(m_db, QStringLiteral("0011AA0000FF"), QStringLiteral("802.11a"), QStringLiteral("40"), QStringLiteral("hidden"));

    CReportSecurityForm form(*host);
    form.OnInitialUpdate();
    CListCtrlEx *list = form.List();
    ASSERT_EQ(list->topLevelItemCount(), 25);
    // A reference into the graph's own state, good for the checks that follow directly. After the
    // recomputing notice below, the state is fetched anew.
    const auto &series = form.Graph()->State().series;
    ASSERT_EQ(series.size(), 1u);
    EXPECT_EQ(series[0]->GetLabel(), QStringLiteral("Wireless Network (SSID)"));
    EXPECT_EQ(series[0]->GetPointCount(), 21);
    EXPECT_EQ(form.Graph()->State().labels.Count(), 21);
    EXPECT_EQ(form.Graph()->GetFaceColor(20), QColor(ReportPalette(0).face));
    // Index 19 is the twentieth bar, the last before the colours start over at index 20.
    EXPECT_EQ(form.Graph()->GetFaceColor(19), QColor(qRgb(219, 255, 204)));
    // "Bob's guest" has eleven characters: the first ten are kept, then come the dots and the
    // band.
    EXPECT_EQ(form.Graph()->State().labels.GetLabel(0), QStringLiteral("Bob's gues...-802.11a"));
    // Label 2 belongs to the second device, because label 1 is the 802.11b/g radio of the first:
    // the radios of one device stand together.
    EXPECT_EQ(form.Graph()->State().labels.GetLabel(2), QStringLiteral("ten-chars2-802.11a"));
    for (int r = 0; r < list->topLevelItemCount(); ++r)
        EXPECT_NE(list->TextUnderHeading(r, ReportText(ReportTextId::Ssid)), QStringLiteral("hidden"));
    EXPECT_EQ(list->TextUnderHeading(0, ReportText(ReportTextId::Ssid)), QStringLiteral("Bob's guest"));
    EXPECT_EQ(list->TextUnderHeading(0, ReportText(ReportTextId::IpAddress)), QStringLiteral("10.0.0.1"));
    EXPECT_EQ(list->TextUnderHeading(0, ReportText(ReportTextId::Authentication)), QStringLiteral("WPA2-PSK"));

    // Only the basic configuration's notice recomputes.
    m_db.Execute(QStringLiteral("DELETE FROM ApBasicConfigTable WHERE sBand='802.11b/g'"));
    Notice(form, kNoticeClients, QString());
    // The table holds 13 active radios by now, so a list still at 25 shows that this notice did
    // not read it again.
    EXPECT_EQ(list->topLevelItemCount(), 25);
    Notice(form, kNoticeBasicConfig, QString());
    EXPECT_EQ(list->topLevelItemCount(), 13);
    // Thirteen is below the limit of 21, so list and graph agree again.
    EXPECT_EQ(form.Graph()->State().series[0]->GetPointCount(), 13);
}

// Instantiates every TEST_P of ReportsTest once per back end, with the back end's name in the
// test's name. A test that suits just one of them has to skip itself, as the one about stored time
// forms does.
INSTANTIATE_TEST_SUITE_P(Backends, ReportsTest, ::testing::Values(Backend::Embedded, Backend::MariaDb),
                         schematest::BackendName);

// The association list's exports as its export commands write them.
class AssociationExportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Qt needs the application object before the first widget is built.
        apptest::EnsureGuiApp();
        form = std::make_unique<CReportAssociateForm>(host);
        form->OnInitialUpdate();
    }
    // Exports by the menu button's choice into `path` (empty: cancel).
    bool Export(int choice, const QString &path)
    {
        // The path is captured by value because the handler stays in "answers" after this call has
        // returned.
        answers.onDialog = [path](QDialog *dialog) {
            // A dialog that is not a file chooser is rejected too, so an unexpected question
            // cancels the export instead of being accepted.
            auto *chooser = qobject_cast<QFileDialog *>(dialog);
            if (!chooser || path.isEmpty())
                return int(QDialog::Rejected);
            chooser->selectFile(path);
            return int(QDialog::Accepted);
        };
        form->ExportButton()->SelectItem(choice);
        // The choice is read back from the button, so the export gets what the button took over
        // and not the raw argument.
        return form->Export(form->ExportButton()->GetCurSel());
    }
    void Fill()
    {
        // Fills the list by way of a client reply, which needs no database. No access point line
        // is chosen, so no band filter applies.
        form->OnClientReply(0, {{QStringLiteral("802.11g"), QStringLiteral("00115A000002"), QStringLiteral("WPA-PSK"),
                                 -60, QStringLiteral("On"), QStringLiteral("O'Hare")}});
    }

    awtest::TempHome home;
    // These tests need no stored data, so the host gives the form no database, and the first
    // update has to manage without one.
    FakeReportHost host{nullptr};
    apptest::ModalAnswers answers;
    // Records the files an export opens after writing, so a test can tell whether that happened
    // and with which path.
    apptest::FileOpenRecorder opened;
    QTemporaryDir out;
    // Declared last and therefore destroyed first, while the host it was given still exists.
    std::unique_ptr<CReportAssociateForm> form;
};

TEST_F(AssociationExportTest, TextFileHasTitleTimeHeadingsAndCrLf)
{
    Fill();
    const QString path = out.filePath(QStringLiteral("stations.txt"));
    ASSERT_TRUE(Export(0, path)) << answers.messages.join('|').toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Read without the text flag, since a translation of line ends would hide the very thing
    // checked next.
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // Equal counts mean that no line feed stands without its carriage return.
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
    const QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    // Title, creation time, a line not checked here, headings and the first station: five lines at
    // the least.
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines[0].trimmed(), QStringLiteral("StationInformation Report"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Create DateTime \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                    .match(lines[1].trimmed())
                    .hasMatch())
        << lines[1].toStdString();
    // simplified() folds the padding between the columns to single blanks, so the headings can be
    // compared without their widths.
    EXPECT_EQ(lines[3].simplified(), QStringLiteral("DateTime SSID MAC Address Band Authentication RSSI Power Save Mode"));
    // The match begins at the SSID because the time before it is that of the test run. The " +"
    // parts allow for padding of any width.
    EXPECT_TRUE(lines[4].contains(QRegularExpression(QStringLiteral("O'Hare +00115A000002 +802\\.11g +WPA-PSK +-60 +On"))))
        << lines[4].toStdString();
    EXPECT_EQ(opened.files, QStringList{path});
}

TEST_F(AssociationExportTest, WorkbookSheetAndHeadings)
{
    Fill();
    const QString path = out.filePath(QStringLiteral("stations.xlsx"));
    ASSERT_TRUE(Export(1, path)) << answers.messages.join('|').toStdString();
    // The workbook is read back by openpyxl, independently of the code that wrote it, and printed
    // as JSON with the sheet names and the cell values of the first sheet.
    const QString script = QStringLiteral(
        "import json, sys, openpyxl\n"
        "book = openpyxl.load_workbook(sys.argv[1])\n"
        "rows = [list(r) for r in book.worksheets[0].iter_rows(values_only=True)]\n"
        "print(json.dumps({'sheets': book.sheetnames, 'rows': rows}))\n");
    QProcess python;
    // With "-c" the script's argv[0] is the switch itself, so the path arrives as argv[1].
    python.start(QStringLiteral(AW_SYSTEM_PYTHON3), {QStringLiteral("-c"), script, path});
    ASSERT_TRUE(python.waitForFinished(30000));
    // An unreadable workbook or a missing openpyxl module ends the script with a nonzero code, and
    // its error text then explains the failure.
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonObject book = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    EXPECT_EQ(book[QLatin1String("sheets")].toArray(), QJsonArray{QStringLiteral("StationInformation")});
    const QJsonArray rows = book[QLatin1String("rows")].toArray();
    // Headings and one station: the sheet carries no title or time lines, unlike the text file.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toArray(), (QJsonArray{"DateTime", "SSID", "MAC Address", "Band", "Authentication", "RSSI",
                                             "Power Save Mode"}));
    EXPECT_EQ(rows[1].toArray()[1].toString(), QStringLiteral("O'Hare"));
    // toString() gives an empty string for a JSON number, so this also shows that the RSSI is
    // stored as a text cell.
    EXPECT_EQ(rows[1].toArray()[5].toString(), QStringLiteral("-60"));
}

TEST_F(AssociationExportTest, EmptyListWritesNoFile)
{
    const QString path = out.filePath(QStringLiteral("none.txt"));
    // A real path is given, so a false result comes from the empty list and not from a cancelled
    // file dialog. All three choices are refused alike, with one message apiece.
    for (int choice = 0; choice < 3; ++choice)
        EXPECT_FALSE(Export(choice, path));
    EXPECT_EQ(answers.messages, QStringList(3, QStringLiteral("None data to export")));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(opened.files.isEmpty());
}

} // namespace
