// The event view, its model and its dialogs on both back ends: the embedded
// SQLite file and MariaDB (the peer of scripts/test).

#include "app/core/tests/app_test_support.h"
#include "app/core/user_texts.h"
#include "app/models/event_list_model.h"
#include "app/models/event_texts.h"
#include "app/monitoring/event_detail_dlg.h"
#include "app/monitoring/event_search_dlg.h"
#include "app/monitoring/event_settings_dlg.h"
#include "app/monitoring/event_view.h"
#include "app/monitoring/monitoring_commands.h"
#include "app/monitoring/select_event_dlg.h"
#include "app/monitoring/tests/monitoring_test_support.h"
#include "app/monitoring/watch_list_dlg.h"
#include "app/monitoring/watch_list_store.h"
#include "app/widgets/list_export.h"
#include "db/tests/schema_test_support.h"
#include "platform/ado_recordset.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QImage>
#include <QFileDialog>
#include <QHeaderView>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using monitoringtest::AddEvent;
using monitoringtest::FakeMonitoringHost;
using schematest::Backend;

// Keeps every test time in March 2024, so a test names just the day and the time of day.
QDateTime At(int day, int h, int m = 0, int s = 0)
{
    return QDateTime(QDate(2024, 3, day), QTime(h, m, s));
}

// Runs the view directly on a fake host, without a main frame. Every TEST_P here runs once for
// each back end, with the database m_db coming from the base class, and the tests compare what the
// view shows with what the tables hold.
class EventViewTest : public schematest::SchemaDatabaseTest
{
protected:
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        // A skip or a fatal failure in the base class only leaves the base's own SetUp. Without
        // this check the view would be built on a database that may not have been opened.
        if (IsSkipped() || HasFatalFailure())
            return;
        apptest::EnsureGuiApp();
        m_host = std::make_unique<FakeMonitoringHost>(&m_db);
        m_view = std::make_unique<CEventView>(*m_host);
        m_view->resize(900, 400);
    }
    void TearDown() override
    {
        // Taken down in the reverse order of building: the view was made on the host and the host
        // on m_db, which the base class handles last.
        m_view.reset();
        m_host.reset();
        SchemaDatabaseTest::TearDown();
    }

    // The list as "name@source" lines, top first.
    QStringList Shown() const
    {
        QStringList rows;
        const CEventListModel *model = m_view->Model();
        for (int r = 0; r < model->rowCount(); ++r)
            rows << model->index(r, CEventListModel::kName).data().toString() + QLatin1Char('@')
                        + model->index(r, CEventListModel::kSource).data().toString();
        return rows;
    }
    // Replaces the selection. The rows are added one by one in the order given, so a test can
    // select a lower row before an upper one.
    void SelectRows(const QList<int> &rows)
    {
        QItemSelectionModel *selection = m_view->List()->selectionModel();
        selection->clearSelection();
        for (const int row : rows)
            selection->select(m_view->Model()->index(row, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    int Count(const QString &table, const QString &where = QString(), const QVariantList &values = {})
    {
        return schematest::RowCount(m_db, table, where, values);
    }
    // Asks the table and not the model, so a test can tell a stored flag from one that changed on
    // the screen alone.
    int ReadFlag(qint64 id)
    {
        CADORecordset rs(&m_db);
        rs.Open(QStringLiteral("SELECT ReadFlag FROM EventInformationTable WHERE ID=?"), {id});
        return rs.GetFieldValue(0).toInt();
    }
    QStringList FaultHistory()
    {
        QStringList rows;
        for (const QString &row : apptest::HistoryRows(m_db)) {
            // Keeps the Fault rows and cuts their first two fields. section() without an end runs
            // to the end of the row, so a further '|' inside the text survives: "Fault|x|Delete
            // EventItem:5" gives "Delete EventItem:5".
            if (row.startsWith(QLatin1String("Fault|")))
                rows << row.section(QLatin1Char('|'), 2);
        }
        return rows;
    }
    // Calls the view's handler directly, without a menu. The call returns after any dialog it
    // opened has closed, so the ModalAnswers that replies to it must exist beforehand.
    void Command(int id) { m_view->OnEventCommand(id); }

    std::unique_ptr<FakeMonitoringHost> m_host;
    std::unique_ptr<CEventView> m_view;
};

// A few events of every kind from two devices, one of a name without a
// definition, stored in an order that is not their time order.
void FillKinds(CADODatabase &db)
{
    AddEvent(db, QStringLiteral("LinkUp"), At(5, 10), QStringLiteral("10.0.0.1"));
    AddEvent(db, QStringLiteral("PollingFailed"), At(5, 12), QStringLiteral("10.0.0.2"));
    AddEvent(db, QStringLiteral("TransmitThreshold"), At(5, 11), QStringLiteral("10.0.0.1"));
    // This name has no definition, so the lists leave the event out although it is stored. That is
    // why tests that use these rows count six in the table but see five under the root item.
    AddEvent(db, QStringLiteral("Gone"), At(5, 13), QStringLiteral("10.0.0.1"));
    AddEvent(db, QStringLiteral("ColdStart"), At(5, 9), QStringLiteral("10.0.0.2"));
    AddEvent(db, QStringLiteral("PollingOk"), At(5, 14), QStringLiteral("10.0.0.1"));
}

TEST_P(EventViewTest, ReloadShowsTheRootEachKindAndWatchListsNewestFirst)
{
    FillKinds(m_db);
    CWatchListStore store(m_db);
    store.Create(QStringLiteral("devices only"), At(1, 0), {QStringLiteral("10.0.0.2")}, {});
    store.Create(QStringLiteral("names only"), At(1, 0), {}, {QStringLiteral("LinkUp"), QStringLiteral("PollingOk")});
    store.Create(QStringLiteral("both"), At(1, 0), {QStringLiteral("10.0.0.1")},
                 {QStringLiteral("PollingOk"), QStringLiteral("PollingFailed")});
    // The lists are compared in order, so each case checks the sorting as well. Under the root the
    // times run 14:00, 12:00, 11:00, 10:00 and 9:00; the undefined event of 13:00 is missing.
    const struct
    {
        QString item;
        QStringList shown;
    } cases[] = {
        {UserText(UserTextId::FaultManage),
         {"PollingOk@10.0.0.1", "PollingFailed@10.0.0.2", "TransmitThreshold@10.0.0.1", "LinkUp@10.0.0.1",
          "ColdStart@10.0.0.2"}},
        {QStringLiteral("StandardTrap"), {"LinkUp@10.0.0.1", "ColdStart@10.0.0.2"}},
        {QStringLiteral("System"), {"PollingOk@10.0.0.1", "PollingFailed@10.0.0.2"}},
        {QStringLiteral("Threshold"), {"TransmitThreshold@10.0.0.1"}},
        {QStringLiteral("Private"), {}},
        {QStringLiteral("devices only"), {"PollingFailed@10.0.0.2", "ColdStart@10.0.0.2"}},
        {QStringLiteral("names only"), {"PollingOk@10.0.0.1", "LinkUp@10.0.0.1"}},
        {QStringLiteral("both"), {"PollingOk@10.0.0.1"}},
    };
    for (const auto &c : cases) {
        // One view serves all cases, so each reload must also drop what the case before it left.
        // The Private case, which expects an empty list, comes right after one that shows an
        // event.
        m_view->ReloadFor(c.item);
        EXPECT_EQ(Shown(), c.shown) << c.item.toStdString();
    }
    // Kind and level texts come from the definition.
    m_view->ReloadFor(QStringLiteral("Threshold"));
    EXPECT_EQ(m_view->Model()->index(0, CEventListModel::kType).data().toString(), QStringLiteral("Threshold"));
    EXPECT_EQ(m_view->Model()->index(0, CEventListModel::kLevel).data().toString(), QStringLiteral("Warning"));
    EXPECT_EQ(m_view->Model()->index(0, CEventListModel::kDateTime).data().toString(),
              QStringLiteral("2024-03-05 11:00:00"));
}

// New events join the list at the top only when the shown item takes them;
// a watch list with devices only takes every event of its devices, as its
// reload does.
TEST_P(EventViewTest, LiveInsertionFollowsTheShownItemsRule)
{
    FillKinds(m_db);
    CWatchListStore(m_db).Create(QStringLiteral("devices only"), At(1, 0), {QStringLiteral("10.0.0.9")}, {});
    m_view->ReloadFor(QStringLiteral("StandardTrap"));
    // Two events are stored before a single notice. The view has to pass over this one, which is
    // no standard trap, and still find the LinkDown stored after it.
    AddEvent(m_db, QStringLiteral("PollingOk"), At(6, 1), QStringLiteral("10.0.0.9"));
    AddEvent(m_db, QStringLiteral("LinkDown"), At(6, 2), QStringLiteral("10.0.0.9"));
    WindowMessage notice;
    notice.message = WM_NEW_EVENT;
    notice.wParam = 1;
    m_view->OnViewMessage(notice);
    EXPECT_EQ(Shown(), (QStringList{"LinkDown@10.0.0.9", "LinkUp@10.0.0.1", "ColdStart@10.0.0.2"}));

    // PollingOk, left out under the other item, must come back here: passing over an event while
    // it arrives does not lose it for a later reload.
    m_view->ReloadFor(QStringLiteral("devices only"));
    EXPECT_EQ(Shown(), (QStringList{"LinkDown@10.0.0.9", "PollingOk@10.0.0.9"}));
    AddEvent(m_db, QStringLiteral("WarmStart"), At(6, 3), QStringLiteral("10.0.0.9"));
    // From another device, so it stays out although the list names no events at all. Of these
    // three new events two join the two already shown.
    AddEvent(m_db, QStringLiteral("WarmStart"), At(6, 4), QStringLiteral("10.0.0.1"));
    AddEvent(m_db, QStringLiteral("PollingFailed"), At(6, 5), QStringLiteral("10.0.0.9"));
    m_view->OnNewEvent();
    EXPECT_EQ(Shown(), (QStringList{"PollingFailed@10.0.0.9", "WarmStart@10.0.0.9", "LinkDown@10.0.0.9",
                                    "PollingOk@10.0.0.9"}));
    // Nothing new: nothing changes.
    m_view->OnNewEvent();
    EXPECT_EQ(m_view->Model()->rowCount(), 4);
}

TEST_P(EventViewTest, DeleteItemRemovesEverySelectedEventWithItsHistoryRow)
{
    FillKinds(m_db);
    m_view->ReloadFor(UserText(UserTextId::FaultManage));
    apptest::ModalAnswers answers;
    // Nothing is selected yet, so the command ends with a notice and never gets to its question.
    Command(EventCmd::DeleteItem);
    EXPECT_EQ(answers.messages, QStringList{EventText(EventTextId::NoEventSelected)});

    // The selection has a gap on purpose. Row 1 between the chosen rows must survive, which fails
    // if rows are removed by positions that have shifted in the meantime.
    SelectRows({0, 2, 3});
    // Taken before the deletion, because afterwards the same row numbers belong to other events.
    const QList<qint64> ids = {m_view->Model()->EventId(0), m_view->Model()->EventId(2), m_view->Model()->EventId(3)};
    answers.answer = QMessageBox::No;
    Command(EventCmd::DeleteItem);
    EXPECT_EQ(Count(QStringLiteral("EventInformationTable")), 6);

    answers.answer = QMessageBox::Yes;
    answers.messages.clear();
    Command(EventCmd::DeleteItem);
    EXPECT_EQ(answers.messages, QStringList{EventText(EventTextId::AskDeleteEvent)});
    // Three of six rows are left, yet the list shows two: the third is the event without a
    // definition.
    EXPECT_EQ(Count(QStringLiteral("EventInformationTable")), 3);
    EXPECT_EQ(Shown(), (QStringList{"PollingFailed@10.0.0.2", "ColdStart@10.0.0.2"}));
    QStringList expected;
    // One history row per event is expected, in the order of the rows from top to bottom.
    for (const qint64 id : ids)
        expected << QStringLiteral("Delete EventItem:%1").arg(id);
    EXPECT_EQ(FaultHistory(), expected);
}

TEST_P(EventViewTest, SignUnreadMarksOnlyTheUpperOfTheSelectedRows)
{
    FillKinds(m_db);
    // Every event starts as read, so a flag of 0 below can only come from the command.
    m_db.Execute(QStringLiteral("UPDATE EventInformationTable SET ReadFlag=1"));
    m_view->ReloadFor(UserText(UserTextId::FaultManage));
    // The lower row is selected first. A command that took the first selected row instead of the
    // uppermost one would change row 3 and fail here.
    SelectRows({3, 1});
    Command(EventCmd::SignUnread);
    const CEventListModel *model = m_view->Model();
    EXPECT_EQ(ReadFlag(model->EventId(1)), 0);
    EXPECT_EQ(ReadFlag(model->EventId(3)), 1);
    EXPECT_EQ(model->index(1, 0).data(CEventListModel::ReadFlagRole).toInt(), 0);
    EXPECT_EQ(model->index(3, 0).data(CEventListModel::ReadFlagRole).toInt(), 1);
}

// First and last occurrence are the earliest and latest times, whatever the
// order the rows were stored in; the detail then marks the event read.
TEST_P(EventViewTest, DetailCountsAllDevicesAndTakesTheEarliestAndLatestTime)
{
    const QString content = QStringLiteral("Oid:1.3.6.1.6.3.1.1.5.4|Enterprise:1.3.6.1.4.1.99|Version: SNMPv2c|"
                                           "count:2|ifIndex.2 = 2@ifDescr.2 = lan@");
    // The LinkUp events are stored in the order 7th, 3rd, 9th, 5th. Neither the first nor the last
    // stored row holds the earliest or the latest time, so taking them by position would give
    // wrong dates.
    AddEvent(m_db, QStringLiteral("LinkUp"), At(7, 12), QStringLiteral("10.0.0.1"));
    AddEvent(m_db, QStringLiteral("LinkUp"), At(3, 8), QStringLiteral("10.0.0.2"), content);
    AddEvent(m_db, QStringLiteral("LinkUp"), At(9, 23, 59, 59), QStringLiteral("10.0.0.3"));
    AddEvent(m_db, QStringLiteral("LinkUp"), At(5, 0), QStringLiteral("10.0.0.1"));
    // Earlier than every LinkUp. If the detail did not filter by name, the total would be 5 and
    // the first occurrence the 1st.
    AddEvent(m_db, QStringLiteral("LinkDown"), At(1, 0), QStringLiteral("10.0.0.1"));
    m_view->ReloadFor(UserText(UserTextId::FaultManage));
    // Newest first the days are 9, 7, 5, 3, 1, which puts the 3rd at row 3.
    const int row = 3;   // the event of the 3rd, with the content
    ASSERT_EQ(m_view->Model()->index(row, CEventListModel::kDateTime).data().toString(),
              QStringLiteral("2024-03-03 08:00:00"));
    QMap<QString, QString> shown;
    // Runs while the detail is open and copies its texts, since the dialog is gone when ShowDetail
    // returns. Labels without an object name are skipped; the others are filed under theirs. The
    // dialog is then rejected, and the event must count as read all the same.
    apptest::ModalAnswers answers([&](QDialog *dialog) {
        for (QLabel *label : dialog->findChildren<QLabel *>()) {
            if (!label->objectName().isEmpty())
                shown[label->objectName()] = label->text();
        }
        shown[QStringLiteral("content")] = dialog->findChild<QPlainTextEdit *>()->toPlainText();
        return int(QDialog::Rejected);
    });
    m_view->ShowDetail(m_view->Model()->index(row, 2));
    EXPECT_EQ(shown.value("eventName"), QStringLiteral("LinkUp"));
    EXPECT_EQ(shown.value("eventType"), QStringLiteral("StandardTrap"));
    EXPECT_EQ(shown.value("eventTotal"), QStringLiteral("4"));
    EXPECT_EQ(shown.value("firstOccur"), QStringLiteral("2024-03-03 08:00:00"));
    EXPECT_EQ(shown.value("lastOccur"), QStringLiteral("2024-03-09 23:59:59"));
    // The count field is dropped and each variable ended by '@' gets a line of its own. The
    // formatter writes CR LF, but the text comes back from the edit with plain line feeds.
    EXPECT_EQ(shown.value("content"), QStringLiteral("Oid:1.3.6.1.6.3.1.1.5.4\nEnterprise:1.3.6.1.4.1.99\n"
                                                     "Version: SNMPv2c\nifIndex.2 = 2\nifDescr.2 = lan"));
    // The table and the model are both checked: the row must change its flag without a reload.
    EXPECT_EQ(ReadFlag(m_view->Model()->EventId(row)), 1);
    EXPECT_EQ(m_view->Model()->index(row, 0).data(CEventListModel::ReadFlagRole).toInt(), 1);
    EXPECT_TRUE(answers.messages.isEmpty()) << answers.messages.join('\n').toStdString();
}

// The search takes whole days: from the start day's midnight to the end of
// the end day, compared as dates and times on both back ends.
TEST_P(EventViewTest, SearchTakesWholeDaysAcrossMidnight)
{
    // The events sit on both sides of two midnights. A range that ended at the end day's 00:00:00
    // would lose the 23:59:59 event, and one that reached a second too far would take the next
    // day's first event.
    AddEvent(m_db, QStringLiteral("LinkUp"), At(9, 23, 59, 59), QStringLiteral("10.0.0.1"));
    AddEvent(m_db, QStringLiteral("LinkUp"), At(10, 0, 0, 0), QStringLiteral("10.0.0.2"));
    AddEvent(m_db, QStringLiteral("PollingFailed"), At(10, 23, 59, 59), QStringLiteral("10.0.0.1"));
    AddEvent(m_db, QStringLiteral("LinkUp"), At(11, 0, 0, 0), QStringLiteral("10.0.0.1"));
    // Index 0 in either box filters nothing, and neither does the node 0.0.0.0. The first case,
    // for example, takes two kinds from two devices. Kind index 2 leaves just PollingFailed, and
    // level index 4 leaves the three LinkUp events.
    const struct
    {
        int fromDay, toDay, kindIndex, levelIndex;
        QString node;
        QStringList shown;
    } cases[] = {
        {10, 10, 0, 0, "0.0.0.0", {"PollingFailed@10.0.0.1", "LinkUp@10.0.0.2"}},
        {9, 10, 0, 0, "0.0.0.0", {"PollingFailed@10.0.0.1", "LinkUp@10.0.0.2", "LinkUp@10.0.0.1"}},
        {10, 11, 0, 0, "10.0.0.1", {"LinkUp@10.0.0.1", "PollingFailed@10.0.0.1"}},
        {9, 11, 2, 0, "0.0.0.0", {"PollingFailed@10.0.0.1"}},
        {9, 11, 0, 4, "0.0.0.0", {"LinkUp@10.0.0.1", "LinkUp@10.0.0.2", "LinkUp@10.0.0.1"}},
        {12, 12, 0, 0, "0.0.0.0", {}},
    };
    for (const auto &c : cases) {
        // Fills in the search dialog as a user would. The widgets are found by object name, so
        // renaming one in the dialog makes findChild return null here and the test crash. accept()
        // goes through the dialog's own check of the dates, and its result is what the command
        // sees.
        apptest::ModalAnswers answers([&](QDialog *dialog) {
            dialog->findChild<QDateEdit *>(QStringLiteral("startTime"))->setDate(QDate(2024, 3, c.fromDay));
            dialog->findChild<QDateEdit *>(QStringLiteral("endTime"))->setDate(QDate(2024, 3, c.toDay));
            dialog->findChild<QComboBox *>(QStringLiteral("eventType"))->setCurrentIndex(c.kindIndex);
            dialog->findChild<QComboBox *>(QStringLiteral("eventLevel"))->setCurrentIndex(c.levelIndex);
            dialog->findChild<QLineEdit *>(QStringLiteral("nodeIp"))->setText(c.node);
            dialog->accept();
            return dialog->result();
        });
        Command(EventCmd::Search);
        EXPECT_EQ(Shown(), c.shown) << c.fromDay << ".." << c.toDay << " " << c.node.toStdString();
    }
}

TEST_P(EventViewTest, SearchRefusesAStartAfterTheEnd)
{
    apptest::ModalAnswers answers;
    // Used without exec(), so accept() is called on a dialog whose result is still Rejected. It
    // stays so only if the check stops the dialog from being accepted.
    CEventSearchDlg dialog;
    dialog.findChild<QDateEdit *>(QStringLiteral("startTime"))->setDate(QDate(2024, 3, 11));
    dialog.findChild<QDateEdit *>(QStringLiteral("endTime"))->setDate(QDate(2024, 3, 10));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(answers.messages, QStringList{EventText(EventTextId::StartAfterEnd)});
    // The address a new dialog starts with, the one that lets the search take every device.
    EXPECT_EQ(dialog.NodeAddress(), QStringLiteral("0.0.0.0"));
}

// Names from users and from the network are stored and shown as typed.
TEST_P(EventViewTest, WatchListsOfHostileNamesAreStoredShownAndDeleted)
{
    const QString apostrophe = QStringLiteral("O'Brien's APs");
    const QString unicode = QStringLiteral("Überwachung 监视 ✓");
    const QString source = QStringLiteral("10.0.0.1' OR '1'='1");
    AddEvent(m_db, QStringLiteral("LinkUp"), At(5, 1), source);
    AddEvent(m_db, QStringLiteral("LinkUp"), At(5, 2), QStringLiteral("10.0.0.2"));
    for (const QString &name : {apostrophe, unicode}) {
        apptest::ModalAnswers answers([&](QDialog *dialog) {
            auto *watch = qobject_cast<CWatchListDlg *>(dialog);
            watch->NameEdit()->setText(name);
            // Put straight into the list, without the selection dialog, because no device of that
            // name is stored to choose from.
            watch->DeviceList()->addItem(source);
            watch->accept();
            return watch->result();
        });
        Command(EventCmd::CreateWatchList);
        EXPECT_TRUE(answers.messages.isEmpty()) << answers.messages.join('\n').toStdString();
        m_view->ReloadFor(name);
        EXPECT_EQ(Shown(), QStringList{QStringLiteral("LinkUp@") + source});
    }
    // The fake workspace is told of each new list, in the order in which they were created.
    EXPECT_EQ(m_host->workspace.watchLists, (QStringList{apostrophe, unicode}));
    EXPECT_EQ(FaultHistory(), (QStringList{QStringLiteral("Create WathList:") + apostrophe,
                                           QStringLiteral("Create WathList:") + unicode}));
    // A 1 kB name cannot be typed: the edit takes 50 characters.
    CWatchListDlg dialog(*m_host, QString());
    dialog.NameEdit()->setText(QString(1024, QLatin1Char('n')));
    EXPECT_EQ(dialog.NameEdit()->text().size(), CWatchListDlg::kMaxName);

    // The answer is left at its default, with which the deletion goes ahead. The recorders used in
    // the loop are already gone here.
    apptest::ModalAnswers answers;
    m_host->workspace.Choose(apostrophe);
    Command(EventCmd::DeleteWatchList);
    EXPECT_EQ(answers.messages, QStringList{EventText(EventTextId::AskDeleteWatchList)});
    EXPECT_EQ(Count(QStringLiteral("EventFolderTable"), QStringLiteral("folderName=?"), {apostrophe}), 0);
    // The list's device rows must go with the list, and the row of the other list, which has the
    // same device, must stay.
    EXPECT_EQ(Count(QStringLiteral("FolderToDeviceTable"), QStringLiteral("folderName=?"), {apostrophe}), 0);
    EXPECT_EQ(Count(QStringLiteral("FolderToDeviceTable"), QStringLiteral("folderName=?"), {unicode}), 1);
    EXPECT_EQ(m_host->workspace.watchLists, QStringList{unicode});
    EXPECT_EQ(FaultHistory().last(), QStringLiteral("Delete WathList:") + apostrophe);
}

TEST_P(EventViewTest, WatchListDialogRefusesEmptySystemOrTakenNamesAndEmptyLists)
{
    // Stored with a device and no event name, so FolderToEventTable is still empty. The check at
    // the end depends on that.
    CWatchListStore(m_db).Create(QStringLiteral("taken"), At(1, 0), {QStringLiteral("10.0.0.1")}, {});
    // Each case breaks one rule, so the message shows which check caught it. "TAKEN" is refused
    // like "taken" on both back ends, although SQLite's plain text comparison tells upper from
    // lower case.
    const struct
    {
        QString name;
        bool withEntry;
        int message;
    } cases[] = {
        {"", true, EventTextId::WatchListNameEmpty},
        {"fresh", false, EventTextId::SelectDevicesOrEvents},
        {"Private", true, EventTextId::WatchListIsSystem},
        {"StandardTrap", true, EventTextId::WatchListIsSystem},
        {"taken", true, EventTextId::WatchListExists},
        {"TAKEN", true, EventTextId::WatchListExists},
    };
    for (const auto &c : cases) {
        apptest::ModalAnswers answers;
        CWatchListDlg dialog(*m_host, QString());
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Create Watchlist"));
        dialog.NameEdit()->setText(c.name);
        // With an entry in the list, a refusal can only be about the name.
        if (c.withEntry)
            dialog.EventList()->addItem(QStringLiteral("LinkUp"));
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << c.name.toStdString();
        EXPECT_EQ(answers.messages, QStringList{EventText(c.message)}) << c.name.toStdString();
    }
    // The one row is the list made above. The refused dialogs offered an event name, and none of
    // it got into the second table.
    EXPECT_EQ(Count(QStringLiteral("EventFolderTable")), 1);
    EXPECT_EQ(Count(QStringLiteral("FolderToEventTable")), 0);
}

// An update replaces the devices and names in one go; when the database
// refuses part of it, nothing changes, the error is shown and the dialog
// stays open.
TEST_P(EventViewTest, UpdatingAWatchListIsOneTransaction)
{
    CWatchListStore store(m_db);
    store.Create(QStringLiteral("w"), At(1, 2, 3, 4), {QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.2")},
                 {QStringLiteral("LinkUp")});
    {
        apptest::ModalAnswers answers;
        // Given a name, the dialog opens that list for an update: it loads the stored entries and
        // locks the name. With an empty name, as in the tests above, it creates a list.
        CWatchListDlg dialog(*m_host, QStringLiteral("w"));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Update Watchlist"));
        EXPECT_FALSE(dialog.NameEdit()->isEnabled());
        ASSERT_EQ(dialog.DeviceList()->count(), 2);
        dialog.DeviceList()->setCurrentRow(0);
        dialog.OnDeleteDevice();
        dialog.EventList()->addItem(QStringLiteral("ColdStart"));
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(store.Devices(QStringLiteral("w")), QStringList{QStringLiteral("10.0.0.2")});
    // Expected in name order: ColdStart was added last and still comes first.
    EXPECT_EQ(store.Events(QStringLiteral("w")), (QStringList{QStringLiteral("ColdStart"), QStringLiteral("LinkUp")}));
    EXPECT_EQ(FaultHistory(), QStringList{QStringLiteral("Update WathList:w")});

    // The event names cannot be written: the device rows stay as they were.
    m_db.Execute(QStringLiteral("ALTER TABLE FolderToEventTable RENAME TO FolderToEventGone"));
    apptest::ModalAnswers answers;
    CWatchListDlg dialog(*m_host, QStringLiteral("w"));
    // Drops whatever was reported while the dialog opened with the table missing, so the one
    // message counted below belongs to the save.
    answers.messages.clear();
    dialog.DeviceList()->clear();
    dialog.DeviceList()->addItem(QStringLiteral("10.9.9.9"));
    dialog.EventList()->addItem(QStringLiteral("WarmStart"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(answers.messages.size(), 1);
    // Put back before the store is read again. The device list must be the one left by the first
    // update.
    m_db.Execute(QStringLiteral("ALTER TABLE FolderToEventGone RENAME TO FolderToEventTable"));
    EXPECT_EQ(store.Devices(QStringLiteral("w")), QStringList{QStringLiteral("10.0.0.2")});
    // Still the single row of the first update: a save that failed must not be logged as done.
    EXPECT_EQ(FaultHistory().size(), 1);
}

TEST_P(EventViewTest, WatchListCommandsRefuseTheBranchItems)
{
    apptest::ModalAnswers answers;
    // Both commands are tried on the root and on a kind's item. The refusals have separate texts
    // for updating and deleting, and exactly one message per command is expected.
    const struct
    {
        QString text;
        bool root;
        int command;
        int message;
    } cases[] = {
        {UserText(UserTextId::FaultManage), true, EventCmd::UpdateWatchList, EventTextId::NoUpdateSystemEvent},
        {"System", false, EventCmd::UpdateWatchList, EventTextId::NoUpdateSystemEvent},
        {UserText(UserTextId::FaultManage), true, EventCmd::DeleteWatchList, EventTextId::NoRemoveSystemWatchList},
        {"Private", false, EventCmd::DeleteWatchList, EventTextId::NoRemoveSystemWatchList},
    };
    for (const auto &c : cases) {
        answers.messages.clear();
        m_host->workspace.Choose(c.text, c.root);
        Command(c.command);
        EXPECT_EQ(answers.messages, QStringList{EventText(c.message)}) << c.text.toStdString();
    }
}

TEST_P(EventViewTest, AGuestsCommandsDoNothing)
{
    FillKinds(m_db);
    // Lowered after the view was built, so the view has to ask for the level when a command
    // arrives and not remember it from its construction.
    m_host->level = kGuestLevel;
    m_view->ReloadFor(UserText(UserTextId::FaultManage));
    // Selected so that the delete command would have something to remove if the level did not stop
    // it.
    SelectRows({0, 1});
    int dialogs = 0;
    apptest::ModalAnswers answers([&](QDialog *) {
        ++dialogs;
        return int(QDialog::Rejected);
    });
    // Goes through the whole range of command ids, so a command added between First and Last is
    // covered without a change here. A guest gets neither a dialog nor a message.
    for (int id = EventCmd::First; id <= EventCmd::Last; ++id)
        Command(id);
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(answers.messages.isEmpty());
    EXPECT_EQ(Count(QStringLiteral("EventInformationTable")), 6);
}

// Adding to a list compares whole entries without regard to case.
TEST_P(EventViewTest, SelectEventAddsWholeEntriesOnce)
{
    m_db.Execute(QStringLiteral("INSERT INTO DeviceTable (IPAddress, MacAddress) VALUES (?, ?), (?, ?), (?, ?)"),
                 {"10.0.0.5", "00:00:00:00:00:01", "10.0.0.6", "00:00:00:00:00:02", "10.0.0.5", "00:00:00:00:00:03"});
    apptest::ModalAnswers answers;
    CSelectEventDlg devices(&m_db, CSelectEventDlg::Mode::Device);
    EXPECT_EQ(devices.windowTitle(), EventText(EventTextId::SelectDevice));
    ASSERT_EQ(devices.Offered()->count(), 3);
    EXPECT_EQ(devices.Offered()->item(2)->text(), QStringLiteral("10.0.0.5"));

    CSelectEventDlg events(&m_db, CSelectEventDlg::Mode::Event);
    // Makes a choice as a user does, by the current entry and then the select step. A name that is
    // not offered gives a null item and so clears the current entry.
    const auto pick = [&](const QString &name) {
        events.Offered()->setCurrentItem(events.Offered()->findItems(name, Qt::MatchExactly).value(0));
        events.OnSelect();
    };
    // The longer name goes in first because it contains the next one. A comparison by part of the
    // text would take LinkUp for a duplicate and refuse it.
    pick(QStringLiteral("LinkUp(snmpv2)"));
    pick(QStringLiteral("LinkUp"));
    pick(QStringLiteral("LinkUp"));
    QListWidget *chosen = events.Chosen();
    // Differs from an entry in case alone and is dropped. Like the repeated LinkUp before it, it
    // is left out without a message.
    AddUniqueEntry(chosen, QStringLiteral("LINKUP"));
    events.accept();
    EXPECT_EQ(events.Result(), (QStringList{QStringLiteral("LinkUp(snmpv2)"), QStringLiteral("LinkUp")}));
    EXPECT_TRUE(answers.messages.isEmpty());
}

// Searches below the kind nodes too, since the definitions are their children. The exact match
// keeps "LinkDown" from finding "LinkDown(snmpv2)". Returns null when there is no such item.
QTreeWidgetItem *FindDefinition(CEventSettingsDlg &dialog, const QString &name)
{
    const QList<QTreeWidgetItem *> found = dialog.Tree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    return found.value(0);
}

// Finds a widget by type and object name; null if either does not fit, which would crash the
// callers here.
template <typename T>
T *Field(QWidget &dialog, const char *name)
{
    return dialog.findChild<T *>(QLatin1String(name));
}

TEST_P(EventViewTest, EventSettingsShowAndStoreTheStandardDefinitions)
{
    apptest::ModalAnswers answers;
    CEventSettingsDlg dialog(&m_db);
    EXPECT_EQ(dialog.KindNode(0)->childCount(), 11);
    EXPECT_EQ(dialog.KindNode(1)->childCount(), 2);   // PollingOk, PollingFailed
    // No definition is chosen yet, so there is nothing to save.
    EXPECT_FALSE(Field<QPushButton>(dialog, "saveButton")->isEnabled());

    dialog.Tree()->setCurrentItem(FindDefinition(dialog, QStringLiteral("ColdStart(snmpv2)")));
    EXPECT_EQ(Field<QComboBox>(dialog, "trapGeneric")->currentText(), QStringLiteral("ColdStart(0)"));
    EXPECT_EQ(Field<QComboBox>(dialog, "snmpVersion")->currentText(), QStringLiteral("SNMP V2C"));
    EXPECT_EQ(Field<QLineEdit>(dialog, "oid")->text(), QStringLiteral("1.3.6.1.6.3.1.1.5.1"));
    // A standard definition can be changed in part: its description is open, while its name and
    // OID are locked and it cannot be deleted.
    EXPECT_TRUE(Field<QLineEdit>(dialog, "description")->isEnabled());
    EXPECT_FALSE(Field<QLineEdit>(dialog, "eventName")->isEnabled());
    EXPECT_FALSE(Field<QLineEdit>(dialog, "oid")->isEnabled());
    EXPECT_FALSE(Field<QPushButton>(dialog, "deleteButton")->isEnabled());

    dialog.Tree()->setCurrentItem(FindDefinition(dialog, QStringLiteral("LinkDown")));
    Field<QComboBox>(dialog, "level")->setCurrentIndex(3);
    Field<QLineEdit>(dialog, "description")->setText(QStringLiteral("Lien coupé"));
    dialog.OnSave();
    CADORecordset rs(&m_db);
    // Type and OID are read along with the two edited fields, because saving must leave them as
    // they were.
    rs.Open(QStringLiteral("SELECT EventType, OID, EventLevel, Description FROM EventTable WHERE eventName=?"),
            {QStringLiteral("LinkDown")});
    EXPECT_EQ(rs.GetFieldValue(0).toInt(), 0);
    EXPECT_EQ(rs.GetFieldValue(1).toString(), QStringLiteral("1.3.6.1.6.3.1.1.5"));
    EXPECT_EQ(rs.GetFieldValue(2).toInt(), 3);
    EXPECT_EQ(rs.GetFieldValue(3).toString(), QStringLiteral("Lien coupé"));

    // The threshold event: 20 above 30 is refused, 30 and 30 taken.
    dialog.Tree()->setCurrentItem(FindDefinition(dialog, QStringLiteral("TransmitThreshold")));
    EXPECT_TRUE(Field<QCheckBox>(dialog, "thresholdEnable")->isChecked());
    // The descending limit may equal the ascending one but not exceed it. With 20 and 30 the first
    // save is refused; after the ascending limit is raised to 30 the second goes through.
    Field<QSpinBox>(dialog, "ascending")->setValue(20);
    Field<QSpinBox>(dialog, "descending")->setValue(30);
    dialog.OnSave();
    Field<QSpinBox>(dialog, "ascending")->setValue(30);
    dialog.OnSave();
    // Clicked after the last save, so it changes the fields on the screen and not the stored row,
    // which keeps 30 and 30.
    Field<QCheckBox>(dialog, "thresholdEnable")->click();
    EXPECT_FALSE(Field<QSpinBox>(dialog, "ascending")->isEnabled());
    EXPECT_FALSE(Field<QSpinBox>(dialog, "descending")->isEnabled());
    // Exactly one message from two saves: the equal limits were taken without complaint.
    EXPECT_EQ(answers.messages, QStringList{EventText(EventTextId::DescendingAboveAscending)});
    EXPECT_EQ(schematest::RowCount(m_db, QStringLiteral("EventTable"),
                                   QStringLiteral("eventName='TransmitThreshold' AND AscThreshold=30 AND DesThreshold=30")),
              1);

    // A node: nothing to save.
    dialog.Tree()->setCurrentItem(dialog.KindNode(1));
    EXPECT_FALSE(Field<QPushButton>(dialog, "saveButton")->isEnabled());
}

TEST_P(EventViewTest, EventSettingsMakeAndDeleteCustomDefinitions)
{
    apptest::ModalAnswers answers;
    CEventSettingsDlg dialog(&m_db);
    // Goes through making a definition from the start and returns the messages of that attempt
    // alone. An empty result means the dialog raised no objection.
    const auto saveNew = [&](const QString &name, const QString &oid) {
        answers.messages.clear();
        dialog.OnNew();
        Field<QLineEdit>(dialog, "eventName")->setText(name);
        Field<QLineEdit>(dialog, "oid")->setText(oid);
        dialog.OnSave();
        return answers.messages;
    };
    // A name is refused if it is taken, whatever its case, and so are two names that belong to no
    // definition. The last case has a good name and no OID, which shows that the OID is checked as
    // well.
    const struct
    {
        QString name;
        QString oid;
        int message;
    } refused[] = {
        {"", "1.3.6.1.4.1.99.1", EventTextId::EventNameEmpty},
        {"LinkUp", "1.3.6.1.4.1.99.1", EventTextId::ChooseAnotherName},
        {"linkup", "1.3.6.1.4.1.99.1", EventTextId::ChooseAnotherName},
        {"System Event", "1.3.6.1.4.1.99.1", EventTextId::ChooseAnotherName},
        {"Event Type", "1.3.6.1.4.1.99.1", EventTextId::ChooseAnotherName},
        {"Door's open", "", EventTextId::InputOid},
    };
    for (const auto &c : refused)
        EXPECT_EQ(saveNew(c.name, c.oid), QStringList{EventText(c.message)}) << c.name.toStdString();
    EXPECT_EQ(dialog.KindNode(3)->childCount(), 0);

    // The name refused above for want of an OID. It can be used now, so the refused attempt did
    // not reserve it. Its apostrophe also has to get through saving, reading and deleting
    // unchanged.
    const QString name = QStringLiteral("Door's open");
    EXPECT_TRUE(saveNew(name, QStringLiteral("1.3.6.1.4.1.99.0.7")).isEmpty());
    ASSERT_EQ(dialog.KindNode(3)->childCount(), 1);
    EXPECT_EQ(schematest::RowCount(m_db, QStringLiteral("EventTable"),
                                   QStringLiteral("eventName=? AND EventType=3 AND OID=?"),
                                   {name, QStringLiteral("1.3.6.1.4.1.99.0.7")}),
              1);
    // A second dialog has to read the definition from the database, so this checks what was stored
    // and not what the first one still has in its tree.
    CEventSettingsDlg reopened(&m_db);
    ASSERT_EQ(reopened.KindNode(3)->childCount(), 1);
    reopened.Tree()->setCurrentItem(reopened.KindNode(3)->child(0));
    EXPECT_EQ(Field<QComboBox>(reopened, "trapGeneric")->currentIndex(), 6);
    EXPECT_EQ(Field<QLineEdit>(reopened, "oid")->text(), QStringLiteral("1.3.6.1.4.1.99.0.7"));
    EXPECT_TRUE(Field<QPushButton>(reopened, "deleteButton")->isEnabled());
    // Must remove the definition from the tree and from the table; both are checked.
    reopened.OnDelete();
    EXPECT_EQ(reopened.KindNode(3)->childCount(), 0);
    EXPECT_EQ(schematest::RowCount(m_db, QStringLiteral("EventTable"), QStringLiteral("eventName=?"), {name}), 0);
    // A standard definition is never deleted.
    reopened.Tree()->setCurrentItem(FindDefinition(reopened, QStringLiteral("LinkUp")));
    // The method is called directly, past the delete button, so it has to refuse a standard
    // definition by itself.
    reopened.OnDelete();
    EXPECT_EQ(schematest::RowCount(m_db, QStringLiteral("EventTable"), QStringLiteral("eventName='LinkUp'")), 1);
}

// The list is offered a page at a time as it scrolls; every page reads
// the right rows, and live events go on top of what was offered.
TEST_P(EventViewTest, PagesAreOfferedAsTheListScrolls)
{
    constexpr int kEvents = 600;
    // One transaction for all the rows: committing 600 inserts one at a time would be slow, above
    // all on a database file.
    m_db.BeginTransaction();
    for (int i = 0; i < kEvents; ++i)
        AddEvent(m_db, QStringLiteral("LinkUp"), At(1, 0).addSecs(i), QStringLiteral("10.1.%1.%2").arg(i / 250).arg(i % 250));
    m_db.CommitTransaction();
    m_view->ReloadFor(UserText(UserTextId::FaultManage));
    CEventListModel *model = m_view->Model();
    // The model knows the full count while it offers only the first page. The next check also
    // needs the 600 events to be more than one page.
    EXPECT_EQ(model->TotalCount(), kEvents);
    ASSERT_EQ(model->rowCount(), CEventListModel::kPageSize);
    // Arrives while later pages are still unread. It pushes the stored rows down by one, and pages
    // read by position alone would then repeat or skip an event where they meet.
    AddEvent(m_db, QStringLiteral("LinkDown"), At(9, 0), QStringLiteral("10.9.9.9"));
    m_view->OnNewEvent();
    // Plays the part of a view that scrolls to the end. It ends only because canFetchMore() turns
    // false after the last page.
    while (model->canFetchMore(QModelIndex()))
        model->fetchMore(QModelIndex());
    ASSERT_EQ(model->rowCount(), kEvents + 1);
    EXPECT_EQ(model->index(0, CEventListModel::kSource).data().toString(), QStringLiteral("10.9.9.9"));
    // Row 0 is the live event, so row 1 is i = 599 and row 600 is i = 0. Row 256 gives i = 344 and
    // so 10.1.1.94. The rows are picked from both ends and from the middle, where a shift by one
    // would show.
    for (const int row : {1, 256, 257, 512, 600}) {
        const int i = kEvents - row;   // the newest stored event is the last one
        EXPECT_EQ(model->index(row, CEventListModel::kSource).data().toString(),
                  QStringLiteral("10.1.%1.%2").arg(i / 250).arg(i % 250))
            << row;
    }
}

// The exports take the list as shown: columns dragged by the user come out
// where they stand, the read picture's column is left out.
TEST_P(EventViewTest, ExportsWriteTheListAsShown)
{
    AddEvent(m_db, QStringLiteral("LinkUp"), At(5, 10), QStringLiteral("10.0.0.1"));
    AddEvent(m_db, QStringLiteral("PollingFailed"), At(5, 11), QStringLiteral("10.0.0.2"));
    m_view->ReloadFor(UserText(UserTextId::FaultManage));
    QHeaderView *header = m_view->List()->header();
    // moveSection() counts by position on the screen while kSource names the model's column, so
    // the column is first looked up by visualIndex(). Source then stands in front of the event
    // name.
    header->moveSection(header->visualIndex(CEventListModel::kSource), 1);
    const QTemporaryDir out;
    apptest::FileOpenRecorder opened;
    for (const auto &[command, file] : {std::pair{EventCmd::ExportText, "events.txt"},
                                        std::pair{EventCmd::ExportPdf, "events.pdf"}}) {
        const QString path = out.filePath(QLatin1String(file));
        apptest::ModalAnswers answers([&](QDialog *dialog) {
            auto *chooser = qobject_cast<QFileDialog *>(dialog);
            // A dialog of another type is reported and rejected, so the export can go on to its
            // end. ADD_FAILURE is used because the ASSERT macros return nothing and cannot stand
            // in a function with a result.
            if (!chooser) {
                ADD_FAILURE() << "the export asked with a " << dialog->metaObject()->className();
                return int(QDialog::Rejected);
            }
            chooser->selectFile(path);
            return int(QDialog::Accepted);
        });
        Command(command);
        // Stops here if nothing was written, and shows what the export said, since the reading
        // below needs the file.
        ASSERT_TRUE(QFile::exists(path)) << answers.messages.join('\n').toStdString();
        QString text;
        if (command == EventCmd::ExportPdf) {
            QProcess pdftotext;
            // With -layout the columns of a row stay side by side on one line, so the checks below
            // work for the PDF as for the text file. The dash sends the text to standard output.
            // If pdftotext cannot be started, the wait returns false and the test fails.
            pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
            ASSERT_TRUE(pdftotext.waitForFinished(30000));
            text = QString::fromUtf8(pdftotext.readAllStandardOutput());
        } else {
            QFile written(path);
            ASSERT_TRUE(written.open(QIODevice::ReadOnly));
            text = QString::fromUtf8(written.readAll());
        }
        // After writing a report the export also has it opened; the recorder notes the path
        // instead.
        EXPECT_EQ(opened.files.last(), path);
        EXPECT_TRUE(text.contains(QLatin1String("Export Event Report"))) << file;
        QString headings;
        // The first line with "Event Name" is taken as the heading row. If there is none, both
        // searches below give -1 and the comparison fails.
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            if (headings.isEmpty() && line.contains(QLatin1String("Event Name")))
                headings = line;
        }
        EXPECT_LT(headings.indexOf(QLatin1String("Source")), headings.indexOf(QLatin1String("Event Name"))) << file;
        // Source directly before the name in a data row shows that the cells moved along with
        // their headings. Any number of spaces is allowed, because the padding depends on the
        // column widths.
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("10\\.0\\.0\\.2 +PollingFailed")))) << file;
    }
}

// Pictures of the view and its dialogs, for people to look at
// (test-output/); they must not come out empty.
TEST_P(EventViewTest, Pictures)
{
    FillKinds(m_db);
    // Makes one event read, so the picture shows rows in both states.
    m_db.Execute(QStringLiteral("UPDATE EventInformationTable SET ReadFlag=1 WHERE eventName='LinkUp'"));
    CWatchListStore(m_db).Create(QStringLiteral("Lobby"), At(1, 0), {QStringLiteral("10.0.0.1")},
                                 {QStringLiteral("LinkUp"), QStringLiteral("PollingOk")});
    m_view->ReloadFor(UserText(UserTextId::FaultManage));
    m_view->show();
    apptest::ModalAnswers answers;
    CWatchListDlg watch(*m_host, QStringLiteral("Lobby"));
    CEventSettingsDlg settings(&m_db);
    settings.Tree()->setCurrentItem(FindDefinition(settings, QStringLiteral("TransmitThreshold")));
    CEventSearchDlg search;
    CSelectEventDlg select(&m_db, CSelectEventDlg::Mode::Event);
    // The rest of the detail comes from the database. Type and content are set by hand here, as no
    // row of the list is opened.
    EventDetail detail = ReadEventDetail(m_db, QStringLiteral("LinkUp"));
    detail.type = QStringLiteral("StandardTrap");
    detail.content = FormatEventContent(QStringLiteral("Oid:1.3.6.1.6.3.1.1.5.4|Enterprise:1.3.6.1.4.1.99|"
                                                       "Version: SNMPv2c|count:1|ifIndex.2 = 2@"));
    CEventDetailDlg detailDialog(detail);
    // The names become the file names and are the same for both back ends, so a later run replaces
    // the pictures of an earlier one. The pointers own nothing; the view and the dialogs live
    // until the test ends.
    const std::pair<QWidget *, const char *> pictures[] = {
        {m_view.get(), "event_view"},     {&watch, "watch_list_dlg"},   {&settings, "event_settings_dlg"},
        {&search, "event_search_dlg"},    {&select, "select_event_dlg"}, {&detailDialog, "event_detail_dlg"},
    };
    for (const auto &[widget, name] : pictures) {
        widget->show();
        // Lets the events raised by show() be handled before the widget is drawn into the picture.
        QCoreApplication::processEvents();
        const QImage image = widget->grab().toImage();
        EXPECT_FALSE(image.isNull()) << name;
        EXPECT_TRUE(image.save(apptest::OutputFolder() + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")))
            << name;
    }
    EXPECT_TRUE(answers.messages.isEmpty());
}

// The event list shows each text whole, the last column reaching the edge;
// the detail dialog closes by its own button.
TEST_P(EventViewTest, ListColumnsFitTheirTextsAndTheDetailHasACloseButton)
{
    FillKinds(m_db);
    m_view->resize(1000, 400);
    m_view->show();
    m_view->ReloadFor(UserText(UserTextId::FaultManage));
    QCoreApplication::processEvents();
    QTreeView *list = m_view->List();
    ASSERT_GT(list->model()->rowCount(), 0);
    const QHeaderView *header = list->header();
    // The column at the right edge is found by its place on the screen and turned into the model's
    // number, which the size queries expect.
    const int last = header->logicalIndex(header->count() - 1);
    for (int column = 0; column < header->count(); ++column) {
        // The last column is stretched to the edge and so need not follow its text; the check
        // after the loop covers it.
        if (column == last)
            continue;
        // QTreeView declares this method protected while its base class has it public, so it is
        // called through the base. The call is virtual and still gives the tree's own measure.
        EXPECT_GE(header->sectionSize(column), static_cast<const QAbstractItemView *>(list)->sizeHintForColumn(column)) << column;
    }
    // One pixel of play is allowed at the right edge.
    EXPECT_GE(header->sectionViewportPosition(last) + header->sectionSize(last), list->viewport()->width() - 1);
    EXPECT_TRUE(m_view->grab().save(apptest::OutputFolder() + QStringLiteral("/event_view_columns.png")));

    CEventDetailDlg detail(ReadEventDetail(m_db, QStringLiteral("LinkUp")));
    detail.show();
    auto *close = detail.findChild<QPushButton *>(QStringLiteral("closeButton"));
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isVisible());
    close->click();
    EXPECT_FALSE(detail.isVisible());
    // The detail changes nothing, so its close button ends it as rejected.
    EXPECT_EQ(detail.result(), QDialog::Rejected);
}

TEST(EventContentTest, FormatsTheTrapFieldsOneLineEach)
{
    // Empty content still gives three line ends, one for each of the leading fields. The count
    // field never shows. After it '@' alone parts the variables, so the '|' in "b = x|y" stays
    // part of the value.
    const struct
    {
        QString content;
        QString lines;
    } cases[] = {
        {"", "\r\n\r\n\r\n"},
        {"Oid:1.2|Enterprise:1.3|Version: SNMPv1|count:0|", "Oid:1.2\r\nEnterprise:1.3\r\nVersion: SNMPv1\r\n"},
        {"Oid:1.2|Enterprise:1.3|Version: SNMPv2c|count:2|a = 1@b = x|y@",
         "Oid:1.2\r\nEnterprise:1.3\r\nVersion: SNMPv2c\r\na = 1\r\nb = x|y\r\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatEventContent(c.content), c.lines) << c.content.toStdString();
}

// Runs every TEST_P of the fixture on both back ends, with BackendName making the suffix that
// tells the runs apart.
INSTANTIATE_TEST_SUITE_P(Backends, EventViewTest, ::testing::Values(Backend::Embedded, Backend::MariaDb),
                         schematest::BackendName);

} // namespace
