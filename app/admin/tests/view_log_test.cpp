/*
 * Checks the action log window and the model behind its list. Rows are written straight to
 * HistoryTable, then a dialog is built, which loads the whole table at once; a search afterwards
 * narrows the list to the days between its two date fields. The list is a snapshot, so rows have
 * to be written before the dialog or the model loads them. Results are read from the model for
 * content and order, and from the label for the count.
 */
#include "admin_test_support.h"

#include "app/admin/admin_texts.h"
#include "app/admin/history_log_model.h"
#include "app/admin/view_log_dlg.h"

#include <QDateEdit>
#include <QLabel>
#include <QStyle>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// Keeps no dialog as a member, because each test must write its rows before it builds one.
class ViewLogTest : public ::testing::Test
{
protected:
    // The time is set by the caller, so rows can be written in another order than that of their
    // times.
    void Add(const QString &action, const QDateTime &when, const QString &category = QStringLiteral("Group"))
    {
        f.db.Execute(QStringLiteral("INSERT INTO HistoryTable (Category, UserName, DateTime, Action) VALUES (?, ?, ?, ?)"),
                     {category, QStringLiteral("mgr"), when, action});
    }
    static QDateTime At(int day, int h, int m, int s) { return QDateTime(QDate(2024, 3, day), QTime(h, m, s)); }
    // Gives the texts in display order, so one comparison checks both which rows are listed and
    // how they are sorted.
    static QStringList Actions(const CHistoryLogModel &model)
    {
        QStringList actions;
        for (int row = 0; row < model.rowCount(); ++row)
            actions << model.index(row, CHistoryLogModel::kAction).data().toString();
        return actions;
    }
    static QString CountText(CViewLogDlg &dialog)
    {
        return dialog.findChild<QLabel *>(QStringLiteral("countLabel"))->text();
    }
    // Sets both dates before starting the search, as a user would; both days are meant to be
    // included.
    static void Search(CViewLogDlg &dialog, const QDate &from, const QDate &to)
    {
        dialog.findChild<QDateEdit *>(QStringLiteral("fromEdit"))->setDate(from);
        dialog.findChild<QDateEdit *>(QStringLiteral("toEdit"))->setDate(to);
        dialog.OnSearch();
    }

    admintest::AdminFixture f;
    apptest::ModalRecorder modal;
};

TEST_F(ViewLogTest, OpeningListsEveryRowNewestFirst)
{
    // Written as second, first, third, so neither the order of writing nor its reverse gives the
    // expected list; only sorting by time does.
    Add(QStringLiteral("second"), At(10, 9, 0, 0), QStringLiteral("Configure"));
    Add(QStringLiteral("first"), At(9, 9, 0, 0));
    Add(QStringLiteral("third"), At(11, 9, 0, 0));
    CViewLogDlg dialog(&f.db);
    CHistoryLogModel &model = *dialog.Model();
    EXPECT_EQ(Actions(model), (QStringList{QStringLiteral("third"), QStringLiteral("second"), QStringLiteral("first")}));
    QStringList row;
    // Row 1 is "second", the one row with a category of its own.
    for (int c = 0; c < model.columnCount(); ++c)
        row << model.index(1, c).data().toString();
    EXPECT_EQ(row.join(QLatin1Char('|')), QStringLiteral("Configure|mgr|2024-03-10 09:00:00|second"));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), AdminText(AdminTextId::EventNameColumn));
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), AdminText(AdminTextId::DateTimeColumn));
    EXPECT_EQ(CountText(dialog), QStringLiteral("Total Records: 3"));
    // The From field starts at today although rows of 2024 are listed: the first load does not go
    // by the date fields.
    EXPECT_EQ(dialog.findChild<QDateEdit *>(QStringLiteral("fromEdit"))->date(), QDate::currentDate());
}

// A search takes whole days: from the From day's midnight to the end of the
// To day, whatever the time of day.
TEST_F(ViewLogTest, TheSearchTakesWholeDaysAcrossMidnight)
{
    Add(QStringLiteral("9th last second"), At(9, 23, 59, 59));
    Add(QStringLiteral("10th midnight"), At(10, 0, 0, 0));
    Add(QStringLiteral("10th noon"), At(10, 12, 0, 0));
    Add(QStringLiteral("10th last second"), At(10, 23, 59, 59));
    Add(QStringLiteral("11th midnight"), At(11, 0, 0, 0));
    Add(QStringLiteral("12th morning"), At(12, 8, 0, 0));
    CViewLogDlg dialog(&f.db);
    // Days of March 2024 and the rows expected for them. From 9 to 10 covers 9 March 00:00:00 up
    // to, but not including, 11 March 00:00:00: four rows, with "11th midnight" left out.
    const struct
    {
        int from;
        int to;
        QStringList actions;
    } cases[] = {
        {10, 10, {QStringLiteral("10th last second"), QStringLiteral("10th noon"), QStringLiteral("10th midnight")}},
        {9, 10, {QStringLiteral("10th last second"), QStringLiteral("10th noon"), QStringLiteral("10th midnight"),
                 QStringLiteral("9th last second")}},
        {11, 12, {QStringLiteral("12th morning"), QStringLiteral("11th midnight")}},
        {13, 20, {}},
    };
    // One dialog serves all cases, so each search must replace the result of the one before; the
    // third finds rows that the second had left out.
    for (const auto &c : cases) {
        Search(dialog, QDate(2024, 3, c.from), QDate(2024, 3, c.to));
        EXPECT_EQ(Actions(*dialog.Model()), c.actions) << c.from << "-" << c.to;
        EXPECT_EQ(CountText(dialog), QStringLiteral("Total Records: %1").arg(c.actions.size()));
    }
    // A search that finds nothing, as for 13 to 20, is not an error and shows no message.
    EXPECT_TRUE(modal.Messages().isEmpty());
}

TEST_F(ViewLogTest, FromAfterToIsRefusedAndKeepsTheList)
{
    Add(QStringLiteral("only"), At(10, 1, 0, 0));
    CViewLogDlg dialog(&f.db);
    // The row of the 10th stays listed from the opening load, since the refused search changes
    // nothing.
    Search(dialog, QDate(2024, 3, 11), QDate(2024, 3, 10));
    EXPECT_EQ(modal.Messages(), QStringList{AdminText(AdminTextId::StartAfterEnd)});
    EXPECT_EQ(Actions(*dialog.Model()), QStringList{QStringLiteral("only")});
}

TEST_F(ViewLogTest, AnEmptyTableCountsZero)
{
    CViewLogDlg dialog(&f.db);
    EXPECT_EQ(dialog.Model()->rowCount(), 0);
    EXPECT_EQ(CountText(dialog), QStringLiteral("Total Records: 0"));
}

// Rows are read a page at a time; the order holds across page boundaries,
// and rows written after the list was loaded wait for the next load.
TEST_F(ViewLogTest, PagesJoinInOrderAndLaterRowsWait)
{
    // Three full pages and a short one of 17 rows, which gives three page boundaries to cross.
    const int rows = CHistoryLogModel::kPageSize * 3 + 17;
    // i / 2 is an integer division, so rows share their second in pairs: i = 2 and i = 3 both fall
    // on second 1. Such pairs test the order of rows with equal times.
    f.db.Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                "INSERT INTO HistoryTable (Category, UserName, DateTime, Action) "
                                "SELECT 'System', 'admin', datetime('2024-03-01', '+' || (i / 2) || ' seconds'), "
                                "'row ' || i FROM n"),
                 {rows});
    CHistoryLogModel model(&f.db);
    model.Load();
    // The full count is known straight after Load, before any row has been asked for.
    ASSERT_EQ(model.rowCount(), rows);
    // Newest first; rows of the same second by their order of writing.
    QString previous = model.index(0, CHistoryLogModel::kAction).data().toString();
    EXPECT_EQ(previous, QStringLiteral("row %1").arg(rows));
    // List row 1 must hold "row" rows - 1, and so on down to "row 1". ASSERT stops at the first
    // mismatch, since one shifted row would make all later ones fail too.
    for (int row = 1; row < rows; ++row) {
        const QString action = model.index(row, CHistoryLogModel::kAction).data().toString();
        ASSERT_EQ(action, QStringLiteral("row %1").arg(rows - row)) << row;
    }
    // Dated after all other rows, so it would take the top place at once if the loaded list picked
    // it up.
    Add(QStringLiteral("later"), QDateTime(QDate(2030, 1, 1), QTime(0, 0)));
    EXPECT_EQ(model.rowCount(), rows);
    EXPECT_EQ(model.index(0, CHistoryLogModel::kAction).data().toString(), QStringLiteral("row %1").arg(rows));
    model.Load();
    EXPECT_EQ(model.index(0, CHistoryLogModel::kAction).data().toString(), QStringLiteral("later"));
}

TEST_F(ViewLogTest, ADatabaseErrorIsShownAndLeavesNoCount)
{
    // The table goes before the dialog is built, so it is the opening load that fails.
    f.db.Execute(QStringLiteral("DROP TABLE HistoryTable"));
    CViewLogDlg dialog(&f.db);
    EXPECT_EQ(modal.Messages().size(), 1);
    // The label stays blank instead of showing a zero, which tells a failed load from an empty
    // table.
    EXPECT_EQ(CountText(dialog), QString());
    EXPECT_EQ(dialog.Model()->rowCount(), 0);
}

// The event names show whole in their column, the long ones among them;
// the column keeps a width the user gave it at the next search.
TEST_F(ViewLogTest, TheEventNamesShowWholeInTheirColumn)
{
    const QStringList categories = {QStringLiteral("System"), QStringLiteral("SystemSetting"),
                                    QStringLiteral("UserManager"), QStringLiteral("GetClientCallBack"),
                                    QStringLiteral("LogIn")};
    for (int i = 0; i < categories.size(); ++i)
        Add(QStringLiteral("action %1").arg(i), At(10, 8, i, 0), categories[i]);
    CViewLogDlg dialog(&f.db);
    dialog.show();
    auto *list = dialog.findChild<QTableView *>();
    const int width = list->columnWidth(CHistoryLogModel::kCategory);
    // The room for text is the column width less the margin on both sides, which Qt's item views
    // take as the style's focus frame margin plus one pixel. With a margin of 2 that is 6 pixels
    // less.
    const int room = width - 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    // elidedText returns the text unchanged only if it fits, so equality means that no name is cut
    // off.
    for (const QString &name : categories)
        EXPECT_EQ(list->fontMetrics().elidedText(name, Qt::ElideRight, room), name) << width;
    // The new width differs from the one the dialog chose, so a search that fitted the column
    // again would be noticed.
    list->setColumnWidth(CHistoryLogModel::kCategory, width + 40);
    Search(dialog, QDate(2024, 3, 10), QDate(2024, 3, 10));
    EXPECT_EQ(list->columnWidth(CHistoryLogModel::kCategory), width + 40);
}

TEST_F(ViewLogTest, PictureOfTheDialog)
{
    // The two lists belong together by index and must be of equal length. Each entry is a minute
    // later than the one before, so the last one appears at the top of the picture.
    const QStringList actions = {QStringLiteral("System startup"), QStringLiteral("Load Module"),
                                 QStringLiteral("Entrance System setting"), QStringLiteral("Add User:bob "),
                                 QStringLiteral("Quit System setting")};
    const QStringList categories = {QStringLiteral("System"), QStringLiteral("LogIn"), QStringLiteral("SystemSetting"),
                                    QStringLiteral("UserManager"), QStringLiteral("SystemSetting")};
    for (int i = 0; i < actions.size(); ++i)
        Add(actions[i], At(10, 8, i, 0), categories[i]);
    CViewLogDlg dialog(&f.db);
    admintest::SavePicture(&dialog, QStringLiteral("view_system_log"));
}

} // namespace
