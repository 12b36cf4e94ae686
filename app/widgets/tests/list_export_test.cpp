// The list exports read back as their readers see them: the text file as
// bytes, the workbook through Python's openpyxl, the PDF through pdftotext.

#include "app/widgets/list_export.h"
#include "app/widgets/workbook_check.h"

#include "app/core/tests/app_test_support.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTreeView>
#include <QUrl>

#include <gtest/gtest.h>

#include <csignal>
#include <utility>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Runs the text, workbook and PDF exports from a tree view to a finished file and reads that file
// back. The fixture builds a list with a picture column, a hidden row and a dragged column; its
// Export method answers the Save dialog and passes on the export's result, while recorders collect
// the messages shown and the files opened. Tests then compare the contents, or check what is left
// after a cancel, a blocked path or a write that fails. Others cover file modes, rows fetched late
// and cells full of control characters. The last ones call the workbook check, the column lookup
// and the path and picture helpers directly.
const QString kReport = QStringLiteral("Export Event");
// Headings of 24 and 30 characters: padded to 25, and followed by one blank.
const QString kHeading24 = QStringLiteral("Heading of twenty-four c");
const QString kHeading30 = QStringLiteral("A heading thirty characters 30");
const QString kApostrophe = QStringLiteral("O'Brien's AP");
// One UTF-16 unit per character, 28 in total. That is wider than a text column of 25, so a single
// blank follows it.
const QString kNonAscii = QStringLiteral("Z\u00fcrich \u00c6r\u00f8 \u0141\u00f3d\u017a \u03a9\u03bc\u03ad\u03b3\u03b1 "
                                         "\u041f\u0440\u0438\u0432\u0435\u0442");

// 1 kB without blanks, its ends marked, so a reader that cuts it shows.
QString LongText()
{
    // The digit at position n is n % 10, so a wrong or missing stretch in the middle shows too. 5
    // characters of BEGIN, digits up to 1019 and 5 for the end make 1024.
    QString text = QStringLiteral("BEGIN");
    while (text.size() < 1019)
        text += QString::number(text.size() % 10);
    return text + QStringLiteral("-END!");
}

// What the Save dialog showed when the test answered it.
struct SaveDialogSeen
{
    QString title;
    // Empty when the dialog had no file selected.
    QString proposed;
    QString defaultSuffix;
    QStringList filters;
    QString selectedFilter;
};

using ExportFunction = bool (*)(QTreeView *, const QString &, int, QWidget *);

// Made before the fixture's widgets.
struct GuiApp
{
    GuiApp() { apptest::EnsureGuiApp(); }
};

class ListExportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Column 0 is the picture column the event view leaves out.
        model.setHorizontalHeaderLabels({QStringLiteral("Icon"), QStringLiteral("Name"), kHeading24, kHeading30});
        AddRow({QStringLiteral("i0"), QStringLiteral("first"), kApostrophe, QStringLiteral("plain")});
        AddRow({QStringLiteral("i1"), QStringLiteral("hidden row"), QStringLiteral("x"), QStringLiteral("y")});
        AddRow({QStringLiteral("i2"), kNonAscii, LongText(), QStringLiteral("two\nlines")});
        // The model has to be set before the next calls, which act on the rows and sections the
        // view has by then. Moving position 3 to position 1 leaves the shown order 0, 3, 1, 2.
        view.setModel(&model);
        view.setRowHidden(1, QModelIndex(), true);
        // The user drags "A heading thirty..." before "Name".
        view.header()->moveSection(3, 1);
        view.resize(800, 300);
    }

    // Appends one row with a text per column. The model takes ownership of the items.
    void AddRow(const QStringList &texts)
    {
        QList<QStandardItem *> items;
        for (const QString &text : texts)
            items << new QStandardItem(text);
        model.appendRow(items);
    }

    // Answers the Save dialog with `target` (recording what it showed), runs
    // the export and returns its result.
    bool Export(ExportFunction exportList, const QString &target, QTreeView *list = nullptr)
    {
        // The handler refers to this call's arguments, so it is only good for a dialog shown while
        // the export runs. Each call installs a new one.
        answers.onDialog = [&](QDialog *dialog) {
            auto *chooser = qobject_cast<QFileDialog *>(dialog);
            if (!chooser)
                return int(QDialog::Rejected);
            seen.title = chooser->windowTitle();
            // The fields are read before selectFile below, which replaces the proposed name with
            // the test's own.
            seen.proposed = chooser->selectedFiles().value(0);
            seen.defaultSuffix = chooser->defaultSuffix();
            seen.filters = chooser->nameFilters();
            seen.selectedFilter = chooser->selectedNameFilter();
            // An empty target plays the user who cancels. What the dialog showed has been recorded
            // by then.
            if (target.isEmpty())
                return int(QDialog::Rejected);
            chooser->selectFile(target);
            return int(QDialog::Accepted);
        };
        // With 1 passed here, the expected files hold nothing of column 0.
        return exportList(list ? list : &view, kReport, 1, nullptr);
    }

    // A path directly in the temporary home, beside the export folder and not in it.
    QString Target(const QString &name) const { return QDir(home.Path()).filePath(name); }

    // Members are constructed in the order they are declared and destroyed in reverse. Declared
    // below the view, the application would come too late, and Qt aborts when a widget is made
    // without one.
    GuiApp app;
    awtest::TempHome home;
    apptest::ModalAnswers answers;
    apptest::FileOpenRecorder opened;
    QStandardItemModel model;
    QTreeView view;
    SaveDialogSeen seen;
};

QString Padded(const QString &text)
{
    // Fills up to 25 characters but adds at least one blank, so neighbouring cells stay apart: 4
    // characters get 21 blanks, 24 get one and 30 get one too. The cast gives qMax two arguments
    // of the same type.
    return text + QString(qMax(1, 25 - int(text.size())), QLatin1Char(' '));
}

// Returns an empty text on success and otherwise the reason, so comparing the result with
// QString() prints that reason when a test fails.
QString RunTool(const QString &program, const QStringList &arguments, QByteArray *output)
{
    QProcess process;
    process.start(program, arguments);
    // Also false when the program could not be started, so a tool that is not installed ends up
    // here. The output is left untouched in that case.
    if (!process.waitForFinished(60000))
        return program + QStringLiteral(" did not finish");
    *output = process.readAllStandardOutput();
    // The exit code means nothing after a crash, so the exit status is looked at first.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return program + QStringLiteral(" failed: ") + QString::fromUtf8(process.readAllStandardError());
    return QString();
}

TEST_F(ListExportTest, TextFileHasTheLayoutInTheShownColumnOrder)
{
    const QString target = Target(QStringLiteral("events.txt"));
    ASSERT_TRUE(Export(ExportListToText, target));

    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(file.readAll());
    ASSERT_TRUE(content.endsWith(QStringLiteral("\r\n")));
    QStringList lines = content.split(QStringLiteral("\r\n"));
    // The content ends with a line break, so the split leaves an empty piece at the end. Without
    // it there are title, time, empty line, headings and the two shown rows.
    lines.removeLast();
    ASSERT_EQ(lines.size(), 6) << content.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Export Event Report"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Create DateTime \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                    .match(lines[1])
                    .hasMatch())
        << lines[1].toStdString();
    EXPECT_EQ(lines[2], QString());
    // Shown order: the dragged column first; the picture column left out.
    EXPECT_EQ(lines[3], kHeading30 + QStringLiteral(" ") + Padded(QStringLiteral("Name")) + kHeading24 +
                            QStringLiteral("  "));
    // One more blank ends each line after the padding. The last cell here has 12 characters, so 13
    // blanks fill it to 25 and a 14th closes the line.
    EXPECT_EQ(lines[4], Padded(QStringLiteral("plain")) + Padded(QStringLiteral("first")) + Padded(kApostrophe) +
                            QStringLiteral(" "));
    // The hidden row is left out; a line break inside a cell keeps the row
    // on one line; a non-ASCII text pads by its characters.
    EXPECT_EQ(lines[5], Padded(QStringLiteral("two lines")) + Padded(kNonAscii) + LongText() + QStringLiteral("  "));
    // Compared as a whole list: the export opens its file once and opens nothing else.
    EXPECT_EQ(opened.files, QStringList{target});
    EXPECT_TRUE(answers.messages.isEmpty()) << answers.messages.join(QLatin1Char('|')).toStdString();
}

TEST_F(ListExportTest, SaveDialogProposesATimedNameInTheExportFolder)
{
    // A cancelled dialog makes the export return false, the same result as a failure; only the
    // lack of a message tells them apart.
    ASSERT_FALSE(Export(ExportListToPdf, QString()));  // cancelled
    EXPECT_EQ(seen.title, QStringLiteral("Export"));
    EXPECT_EQ(seen.defaultSuffix, QStringLiteral("pdf"));
    EXPECT_EQ(seen.filters.value(0), QStringLiteral("Pdf File(*.pdf)"));
    EXPECT_EQ(seen.selectedFilter, QStringLiteral("Pdf File(*.pdf)"));
    EXPECT_EQ(seen.filters.size(), 2);
    const QFileInfo proposed(seen.proposed);
    EXPECT_EQ(proposed.absolutePath(), QDir(home.Path()).filePath(QStringLiteral("export")));
    // The 14 digits leave room for a date and time down to the second. The pattern is anchored at
    // both ends, so nothing else may stand in the name.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Export Event-\\d{14}\\.pdf$")).match(proposed.fileName()).hasMatch())
        << proposed.fileName().toStdString();
    // Cancel writes and opens nothing.
    EXPECT_TRUE(QDir(proposed.absolutePath()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(opened.files.isEmpty());
}

TEST_F(ListExportTest, WorkbookReadsBackThroughOpenpyxl)
{
    const QString target = Target(QStringLiteral("events.xlsx"));
    ASSERT_TRUE(Export(ExportListToExcel, target));
    EXPECT_EQ(opened.files, QStringList{target});

    const QString script = QStringLiteral(
        "import json, sys, openpyxl\n"
        "book = openpyxl.load_workbook(sys.argv[1])\n"
        "sheet = book.worksheets[0]\n"
        "rows = [[c for c in row] for row in sheet.iter_rows(values_only=True)]\n"
        "print(json.dumps({'sheets': book.sheetnames, 'rows': rows}, ensure_ascii=True))\n");
    QByteArray output;
    ASSERT_EQ(RunTool(QStringLiteral(AW_SYSTEM_PYTHON3), {QStringLiteral("-c"), script, target}, &output), QString());
    const QJsonObject book = QJsonDocument::fromJson(output).object();
    EXPECT_EQ(book[QLatin1String("sheets")].toArray(), QJsonArray{kReport});
    const QJsonArray rows = book[QLatin1String("rows")].toArray();
    // Headings and the two shown rows. The workbook has no title or time row, and the report's
    // name is found on the sheet instead.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].toArray(), (QJsonArray{kHeading30, QStringLiteral("Name"), kHeading24}));
    EXPECT_EQ(rows[1].toArray(), (QJsonArray{QStringLiteral("plain"), QStringLiteral("first"), kApostrophe}));
    // A cell keeps its line break in a workbook.
    EXPECT_EQ(rows[2].toArray(), (QJsonArray{QStringLiteral("two\nlines"), kNonAscii, LongText()}));
}

TEST_F(ListExportTest, PdfReadsBackThroughPdftotext)
{
    const QString target = Target(QStringLiteral("events.pdf"));
    ASSERT_TRUE(Export(ExportListToPdf, target));
    EXPECT_EQ(opened.files, QStringList{target});

    QByteArray output;
    // -layout keeps the cells of one row on one line, which the line checks below rely on; the
    // final dash sends the text to standard output.
    ASSERT_EQ(RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), target, QStringLiteral("-")}, &output),
              QString());
    const QString text = QString::fromUtf8(output);
    QStringList lines = text.split(QLatin1Char('\n'));
    // Finds the first line holding the part and shrinks each run of blanks to one, so column
    // widths do not matter here. No match gives an empty text, which then fails the comparison.
    const auto lineWith = [&](const QString &part) {
        for (const QString &line : lines) {
            if (line.contains(part))
                return line.simplified();
        }
        return QString();
    };
    EXPECT_EQ(lineWith(QStringLiteral("Report")), QStringLiteral("Export Event Report"));
    EXPECT_EQ(lineWith(QStringLiteral("Name")), (QStringList{kHeading30, QStringLiteral("Name"), kHeading24}).join(' '));
    EXPECT_EQ(lineWith(kApostrophe), (QStringList{QStringLiteral("plain first"), kApostrophe}).join(' '));
    // The 1 kB cell stays whole on its row's line.
    EXPECT_EQ(lineWith(QStringLiteral("BEGIN")),
              (QStringList{QStringLiteral("two lines"), kNonAscii, LongText()}).join(' '));
    EXPECT_FALSE(text.contains(QStringLiteral("hidden row")));

    // A picture of the first page's left part for people to look at.
    const QString picture = QDir(apptest::OutputFolder()).filePath(QStringLiteral("list_export_pdf"));
    // Cuts 1300 by 180 pixels from the top left corner at 110 dpi. With -singlefile no page number
    // is added to the name, so the result is list_export_pdf.png. Only the tool's success is
    // checked.
    ASSERT_EQ(RunTool(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("110"), QStringLiteral("-x"),
                       QStringLiteral("0"), QStringLiteral("-y"), QStringLiteral("0"), QStringLiteral("-W"),
                       QStringLiteral("1300"), QStringLiteral("-H"), QStringLiteral("180"),
                       QStringLiteral("-singlefile"), target, picture},
                      &output),
              QString());
}

// One export format for the parameterised tests. The name ends up in the test's name, and the
// full-disk tests also use it as the file's extension.
struct EmptyCase
{
    const char *name;
    ExportFunction exportList;
};

// googletest finds this through the argument's namespace, so it has to stay beside the type.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const EmptyCase &c, std::ostream *os)
{
    *os << c.name;
}

class ListExportEmpty : public ListExportTest, public ::testing::WithParamInterface<EmptyCase>
{
};

// A list without shown rows: text 62814, no dialog, no file.
TEST_P(ListExportEmpty, SaysThereIsNothingToExport)
{
    QStandardItemModel empty;
    empty.setHorizontalHeaderLabels({QStringLiteral("Icon"), QStringLiteral("Name")});
    QTreeView list;
    list.setModel(&empty);
    bool dialogShown = false;
    // Refuses the dialog but notes that one came up, since a false result alone would not tell
    // that apart from a list that was refused at once.
    answers.onDialog = [&](QDialog *) {
        dialogShown = true;
        return int(QDialog::Rejected);
    };

    // Called directly, as Export would replace the handler set above with its own.
    EXPECT_FALSE(GetParam().exportList(&list, kReport, 1, nullptr));

    EXPECT_EQ(answers.messages, QStringList{QStringLiteral("None data to export")});
    EXPECT_FALSE(dialogShown);
    EXPECT_TRUE(QDir(home.Path()).entryList({QStringLiteral("*.txt"), QStringLiteral("*.xlsx"), QStringLiteral("*.pdf")},
                                            QDir::Files)
                    .isEmpty());
    EXPECT_TRUE(opened.files.isEmpty());
}

// The last argument turns each name into part of the test's name, so names must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Exports, ListExportEmpty,
                         ::testing::Values(EmptyCase{"Text", ExportListToText}, EmptyCase{"Excel", ExportListToExcel},
                                           EmptyCase{"Pdf", ExportListToPdf}),
                         [](const auto &info) { return std::string(info.param.name); });

// All rows go out, also those a model holds back until the list scrolls.
class FetchingModel : public QAbstractTableModel
{
public:
    static constexpr int kRows = 250;
    // Three fetches reach the end: 100, 100 and then the remaining 50.
    static constexpr int kBatch = 100;
    // Reports only the rows fetched so far. A valid parent is a cell of the table, which has no
    // children.
    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : m_fetched; }
    int columnCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return QStringLiteral("r%1c%2").arg(index.row()).arg(index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        return QStringLiteral("H%1").arg(section);
    }
    // Stays true until all 250 rows are in. A caller has to check it before fetching: with nothing
    // left, the range announced in fetchMore would end before it starts.
    bool canFetchMore(const QModelIndex &parent) const override { return !parent.isValid() && m_fetched < kRows; }
    void fetchMore(const QModelIndex &parent) override
    {
        if (parent.isValid())
            return;
        const int more = qMin(kBatch, kRows - m_fetched);
        // Has to come before the count changes, so that views learn of the rows in the right
        // order. The last row is inclusive, hence the - 1: the second batch announces 100 to 199.
        beginInsertRows(QModelIndex(), m_fetched, m_fetched + more - 1);
        m_fetched += more;
        endInsertRows();
    }

private:
    int m_fetched = 0;
};

TEST_F(ListExportTest, ExportsRowsTheModelHadNotFetchedYet)
{
    FetchingModel fetching;
    // The view starts with 100 of the 250 rows, so a complete file needs two more fetches.
    fetching.fetchMore(QModelIndex());
    QTreeView list;
    list.setModel(&fetching);
    const QString target = Target(QStringLiteral("all.txt"));
    ASSERT_TRUE(Export(ExportListToText, target, &list));

    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Splitting at the line feed leaves the carriage return on each line; trimmed() below removes
    // it together with the padding.
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Title, time, empty line, headings, the rows, and the empty rest.
    ASSERT_EQ(lines.size(), 4 + FetchingModel::kRows + 1);
    // Row 249 is the last one, at index 253 after the four opening lines. Column 0 is left out, so
    // the line holds column 1 alone.
    EXPECT_EQ(lines[4 + FetchingModel::kRows - 1].trimmed(), QByteArray("r249c1"));
}

TEST_F(ListExportTest, ReplacesAnExistingFileOfTheChosenName)
{
    const QString target = Target(QStringLiteral("again.txt"));
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // Longer than the new export, so writing over the old bytes without cutting the file would
        // leave some of them at the end. The block closes the file before the export runs.
        old.write(QByteArray(5000, 'z'));
    }
    ASSERT_TRUE(Export(ExportListToText, target));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    EXPECT_TRUE(content.startsWith("Export Event Report\r\n"));
    EXPECT_FALSE(content.contains("zzz"));
}

// What the lists show (devices, users, events) saved into the data folder,
// where the Save dialog proposes its export folder, is the owner's only from
// its creation; an export the user saves elsewhere gets the usual mode.
TEST_F(ListExportTest, AnExportIntoTheDataFolderIsTheOwnersOnlyOneElsewhereAsUsual)
{
    // The modes expected below depend on the process's umask, so it is settled first, for the
    // whole test. 0644 is what a usual create with 0666 leaves under a umask of 022.
    awtest::UsualUmask umask;
    QTemporaryDir elsewhere;
    const QList<QPair<const char *, ExportFunction>> formats = {
        {"txt", ExportListToText}, {"xlsx", ExportListToExcel}, {"pdf", ExportListToPdf}};
    for (const auto &[extension, exportList] : formats) {
        // Adds the format to each failure message, as the same lines run for all three.
        SCOPED_TRACE(extension);
        const QString name = QStringLiteral("list.") + QLatin1String(extension);
        const QString inside = QDir(ExportFolder()).filePath(name);
        ASSERT_TRUE(Export(exportList, inside));
        EXPECT_EQ(awtest::ModeBits(inside), 0600);
        const QString outside = elsewhere.filePath(name);
        ASSERT_TRUE(Export(exportList, outside));
        EXPECT_EQ(awtest::ModeBits(outside), 0644);
    }
    // Nothing in this test creates the folder itself, so its mode is the one it got on the way to
    // the exports.
    EXPECT_EQ(awtest::ModeBits(ExportFolder()), 0700);
    EXPECT_TRUE(answers.messages.isEmpty()) << answers.messages.join(QLatin1Char('|')).toStdString();
}

// An export over a file of a wider mode in a folder of a wider mode (an
// older run's): inside the data folder both become the owner's only;
// elsewhere the file keeps the mode it had.
TEST_F(ListExportTest, AnExportReplacingAWiderFileInTheDataFolderIsTheOwnersOnly)
{
    awtest::UsualUmask umask;
    QTemporaryDir elsewhere;
    // Lays down a file of an exact mode. The chmod comes after the write because the mode a file
    // is created with is cut by the umask. An ASSERT in here leaves only the lambda, not the test.
    const auto layOld = [](const QString &path, mode_t mode) {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    };
    const QList<QPair<const char *, ExportFunction>> formats = {
        {"txt", ExportListToText}, {"xlsx", ExportListToExcel}, {"pdf", ExportListToPdf}};
    for (const auto &[extension, exportList] : formats) {
        SCOPED_TRACE(extension);
        const QString name = QStringLiteral("old.") + QLatin1String(extension);
        ASSERT_TRUE(QDir().mkpath(ExportFolder()));
        // Set anew in each round, since the export before it narrowed the folder to 0700 and the
        // next format would otherwise start from a folder that is already right.
        ASSERT_EQ(::chmod(QFile::encodeName(ExportFolder()).constData(), 0755), 0);
        const QString inside = QDir(ExportFolder()).filePath(name);
        layOld(inside, 0644);
        ASSERT_TRUE(Export(exportList, inside));
        EXPECT_EQ(awtest::ModeBits(inside), 0600);
        EXPECT_EQ(awtest::ModeBits(ExportFolder()), 0700);

        const QString outside = elsewhere.filePath(name);
        // 0640 differs both from the private 0600 and from the 0644 of a new file, so finding it
        // afterwards shows that the old file's mode was carried over.
        layOld(outside, 0640);
        ASSERT_TRUE(Export(exportList, outside));
        EXPECT_EQ(awtest::ModeBits(outside), 0640);
    }
    EXPECT_TRUE(answers.messages.isEmpty()) << answers.messages.join(QLatin1Char('|')).toStdString();
}

TEST_F(ListExportTest, FileThatCannotBeWrittenIsReportedWithItsName)
{
    // The chosen folder is a file.
    const QString blocker = Target(QStringLiteral("not-a-folder"));
    {
        // An empty file where a folder is needed. No path below it can be opened, whoever runs the
        // test, while a folder made read-only would not stop root.
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString target = blocker + QStringLiteral("/events.txt");
    EXPECT_FALSE(Export(ExportListToText, target));
    ASSERT_EQ(answers.messages.size(), 1);
    // Only the part up to the colon is compared; the cause that follows is not fixed here.
    EXPECT_TRUE(answers.messages[0].startsWith(QStringLiteral("The file ") + target + QStringLiteral(" could not be written: ")))
        << answers.messages[0].toStdString();
    EXPECT_TRUE(opened.files.isEmpty());
}

TEST_F(ListExportTest, ExistingFolderOfTheChosenNameIsNotReplaced)
{
    const QString target = Target(QStringLiteral("taken.txt"));
    // The folder has something in it, so the check at the end can show that its content survived
    // too.
    ASSERT_TRUE(QDir().mkpath(target + QStringLiteral("/inside")));
    EXPECT_FALSE(Export(ExportListToText, target));
    EXPECT_EQ(answers.messages, QStringList{QStringLiteral("Replace file fail")});
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("/inside")).isDir());
}

// A file size limit as a full disk: writes past `bytes` fail (EFBIG), for
// as long as the object lives.
class FileSizeLimit
{
public:
    // The limit holds for the whole process and for programs started meanwhile, so the object
    // should live no longer than the write under test.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // By default this signal ends the process. Once it is ignored, the write returns an error
        // instead, which is what the export has to cope with. Set before the limit, so there is no
        // moment with the limit but without this.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit tiny = m_saved;
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor may
        // raise the soft one again without privileges.
        tiny.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &tiny) == 0;
    }
    ~FileSizeLimit()
    {
        // Undone in reverse: the limit goes first, while the signal is still ignored.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    // A constructor cannot return a failure, so the user asks here. Without the limit the export
    // would succeed and the test would prove nothing.
    bool IsSet() const { return m_set; }

private:
    struct rlimit m_saved {};
    void (*m_handler)(int) = nullptr;
    bool m_set = false;
};

// A file that cannot be opened reads as empty, so compare the result with known content and not
// with an empty array.
QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ListExportFullDisk : public ListExportTest, public ::testing::WithParamInterface<EmptyCase>
{
};

// A write that fails half-way (the disk full) keeps the file it was to
// replace, leaves nothing beside it, opens nothing and says why.
TEST_P(ListExportFullDisk, KeepsTheOldFileAndSaysWhy)
{
    // 300 rows of more than 1024 characters come to over 300,000 bytes as text, far past the limit
    // of 16,384 set below.
    for (int i = 0; i < 300; ++i)
        AddRow({QStringLiteral("i"), QStringLiteral("row %1").arg(i), LongText(), QStringLiteral("more")});
    const QString target = Target(QStringLiteral("kept.") + QLatin1String(GetParam().name));
    const QByteArray old = QByteArray("the export of yesterday\r\n").repeated(100);
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(old), old.size());
    }
    // Starts as true, so only a false returned by the export can satisfy the check. The inner
    // block lifts the limit before anything else is read or written.
    bool exported = true;
    {
        FileSizeLimit full(16 * 1024);
        ASSERT_TRUE(full.IsSet());
        exported = Export(GetParam().exportList, target);
    }
    EXPECT_FALSE(exported);
    EXPECT_EQ(FileBytes(target), old);
    // Hidden files are listed too, so a temporary file left behind under a dotted name would show.
    // Folders are not listed, which lets the export folder exist.
    EXPECT_EQ(QDir(home.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(target).fileName()});
    ASSERT_EQ(answers.messages.size(), 1);
    const QString said = QStringLiteral("The file ") + target + QStringLiteral(" could not be written: ");
    EXPECT_TRUE(answers.messages[0].startsWith(said)) << answers.messages[0].toStdString();
    // The message must go on after the colon; the wording of the cause is left open.
    EXPECT_GT(answers.messages[0].size(), said.size()) << "no cause given";
    EXPECT_TRUE(opened.files.isEmpty());

    // With room again the same export replaces the file.
    answers.messages.clear();
    ASSERT_TRUE(Export(GetParam().exportList, target));
    // Shows that the failed attempt left nothing behind that would block the next one, and that
    // the listing again holds the target alone.
    EXPECT_NE(FileBytes(target), old);
    EXPECT_EQ(QDir(home.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(target).fileName()});
}

// The names serve as file extensions here, hence their lower case, unlike in the suite for empty
// lists.
INSTANTIATE_TEST_SUITE_P(Exports, ListExportFullDisk,
                         ::testing::Values(EmptyCase{"txt", ExportListToText}, EmptyCase{"xlsx", ExportListToExcel},
                                           EmptyCase{"pdf", ExportListToPdf}),
                         [](const auto &info) { return std::string(info.param.name); });

// Cells a system-log message can fill: control characters, the non-
// characters U+FFFE and U+FFFF, a C1 control, half a surrogate pair, and
// a text that reads like a workbook escape.
// A text of the UTF-16 units given, NULs included.
template <size_t N>
QString Units(const char16_t (&text)[N])
{
    // The length is passed because fromUtf16 would otherwise stop at the first zero unit. N also
    // counts the literal's closing zero, hence N - 1.
    return QString::fromUtf16(text, N - 1);
}
const QString kEscape = Units(u"esc \x1b[31mred\x1b[0m");
// The blanks after the escapes are needed: a \x escape takes in every hex digit that follows, so
// \x07 written directly before "del" would become the one unit 0x07DE and an l.
const QString kNulBell = Units(u"nul \x00 bel \x07 del \x7f");
const QString kNonCharacters = Units(u"fffe \xfffe ffff \xffff end");
const QString kC1AndHalfPair = Units(u"next line \x85 half \xd800 end");
// Under the workbook's _xHHHH_ escape rule the first seven characters would read as the letter A,
// so the export has to mark them as plain text.
const QString kEscapeLike = QStringLiteral("_x0041_ stays");
const QString kTab = QStringLiteral("tab\tin");

class ListExportHostile : public ListExportTest
{
protected:
    void SetUp() override
    {
        ListExportTest::SetUp();
        hostile.setHorizontalHeaderLabels({QStringLiteral("Icon"), QStringLiteral("Message"), QStringLiteral("Other")});
        // Each pair fills the two exported columns of one row, so three rows cover the six texts.
        for (const auto &[message, other] : {std::pair{kEscape, kNulBell}, std::pair{kNonCharacters, kC1AndHalfPair},
                                             std::pair{kEscapeLike, kTab}})
            hostile.appendRow({new QStandardItem(QStringLiteral("i")), new QStandardItem(message),
                               new QStandardItem(other)});
        list.setModel(&hostile);
    }

    // Declared before the view so that it is destroyed after it.
    QStandardItemModel hostile;
    QTreeView list;
};

TEST_F(ListExportHostile, TextFileHoldsNoControlCharacterNorNonCharacter)
{
    // Makes sure the constant really holds its NUL and what follows. Cut at the NUL it would have
    // 4 units, and the checks on it would be worth little.
    ASSERT_EQ(kNulBell.size(), 17);
    const QString target = Target(QStringLiteral("syslog.txt"));
    ASSERT_TRUE(Export(ExportListToText, target, &list));
    const QByteArray bytes = FileBytes(target);
    const QString text = QString::fromUtf8(bytes);
    // Valid UTF-8, whose only control characters are the line ends.
    EXPECT_EQ(text.toUtf8(), bytes);
    for (const QString &line : text.split(QStringLiteral("\r\n"))) {
        for (const QChar c : line)
            EXPECT_FALSE(c.category() == QChar::Other_Control || c.unicode() >= 0xFFFE) << int(c.unicode());
    }
    // Each stands for what it replaces, in its place.
    EXPECT_TRUE(text.contains(QStringLiteral("esc ^[[31mred^[[0m")));
    // Caret notation flips bit 0x40 of the code: 0x07 becomes 0x47, the letter G, and 0x7F becomes
    // 0x3F, the question mark.
    EXPECT_TRUE(text.contains(QStringLiteral("nul ^@ bel ^G del ^?")));
    EXPECT_TRUE(text.contains(Units(u"fffe \ufffd ffff \ufffd end")));
    EXPECT_TRUE(text.contains(Units(u"next line \ufffd half \ufffd end")));
    // A tab becomes a blank and not ^I, unlike the other control characters.
    EXPECT_TRUE(text.contains(QStringLiteral("tab in ")));
    // The columns stay aligned: every row line is as long as the heading's.
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 7);
    // The caret forms are longer than what they replace, so padding has to be counted after the
    // replacement. The first row gains 2 characters in one cell and 3 in the other, and would end
    // up 5 too long if it were padded before.
    for (int i = 4; i < 7; ++i)
        EXPECT_EQ(lines[i].size(), lines[3].size()) << lines[i].toStdString();
}

// The workbook opens in openpyxl; read with Excel's escape rule every cell
// is the text the list showed, U+FFFD in place of what XML cannot hold.
TEST_F(ListExportHostile, WorkbookOpensAndReadsBack)
{
    const QString target = Target(QStringLiteral("syslog.xlsx"));
    ASSERT_TRUE(Export(ExportListToExcel, target, &list));
    // Undoes each _xHHHH_ in a single pass. A cell stored as "_x005F_x0041_ stays" comes back as
    // "_x0041_ stays", while one stored without that escape would come back as "A stays" and fail.
    // Empty cells arrive as None and are turned into empty texts.
    const QString script = QStringLiteral(
        "import json, re, sys, openpyxl\n"
        "book = openpyxl.load_workbook(sys.argv[1])\n"
        "def shown(v):\n"
        "    if v is None: return ''\n"
        "    return re.sub(r'_x([0-9A-Fa-f]{4})_', lambda m: chr(int(m.group(1), 16)), v)\n"
        "rows = [[shown(c) for c in row] for row in book.worksheets[0].iter_rows(values_only=True)]\n"
        "print(json.dumps(rows, ensure_ascii=True))\n");
    QByteArray output;
    ASSERT_EQ(RunTool(QStringLiteral(AW_SYSTEM_PYTHON3), {QStringLiteral("-c"), script, target}, &output), QString());
    const QJsonArray rows = QJsonDocument::fromJson(output).array();
    ASSERT_EQ(rows.size(), 4) << output.toStdString();
    const QString replaced = Units(u"fffe \ufffd ffff \ufffd end");
    // U+0085 is allowed in XML and so survives in the workbook, although the text file replaces
    // it. Half a surrogate pair is not allowed and is replaced in both.
    const QString c1 = Units(u"next line \x85 half \ufffd end");
    EXPECT_EQ(rows[1].toArray(), (QJsonArray{kEscape, kNulBell}));
    EXPECT_EQ(rows[2].toArray(), (QJsonArray{replaced, c1}));
    EXPECT_EQ(rows[3].toArray(), (QJsonArray{kEscapeLike, kTab}));
}

// The PDF reads back through pdftotext with the same stand-ins as the text
// file.
TEST_F(ListExportHostile, PdfReadsBackThroughPdftotext)
{
    const QString target = Target(QStringLiteral("syslog.pdf"));
    ASSERT_TRUE(Export(ExportListToPdf, target, &list));
    QByteArray output;
    ASSERT_EQ(RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), target, QStringLiteral("-")}, &output),
              QString());
    const QString text = QString::fromUtf8(output);
    // The whole extracted text is printed on failure, since the tool may have split a cell where
    // it was not expected.
    EXPECT_TRUE(text.contains(QStringLiteral("esc ^[[31mred^[[0m"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("nul ^@ bel ^G del ^?"))) << text.toStdString();
    EXPECT_TRUE(text.contains(Units(u"fffe \ufffd ffff \ufffd end"))) << text.toStdString();
    EXPECT_TRUE(text.contains(kEscapeLike));
}

// The export's own reading of a workbook before it replaces anything: a
// whole one passes; one cut short, with a byte of a part changed, or empty
// is refused, naming what is wrong.
TEST_F(ListExportTest, WrittenWorkbookIsReadBackBeforeItIsTaken)
{
    const QString target = Target(QStringLiteral("whole.xlsx"));
    ASSERT_TRUE(Export(ExportListToExcel, target));
    const QByteArray whole = FileBytes(target);
    QString error;
    ASSERT_TRUE(WorkbookReadsBack(target, &error)) << error.toStdString();

    const qsizetype sheet = whole.indexOf("xl/worksheets/sheet1.xml");
    // The search finds the name in the part's own header, which precedes the data. Header fields
    // stand before the name, so 0 is no valid result, and -1 means it was not found.
    ASSERT_GT(sheet, 0);
    QByteArray changed = whole;
    // The name is 24 characters long, so this is 16 bytes past its end. XOR with a value other
    // than zero is sure to change the byte.
    changed[sheet + 40] = char(changed[sheet + 40] ^ 0x55);   // inside the sheet's packed data
    struct Case { const char *name; QByteArray bytes; const char *cause; };
    // A zip file keeps its directory at the end, so the first half has none, and that is the cause
    // expected. For the changed byte the message has to name the damaged part.
    const Case cases[] = {{"cut short", whole.left(whole.size() / 2), "no zip directory"},
                          {"a byte changed", changed, "sheet1.xml"},
                          {"empty", QByteArray(), "empty"}};
    for (const Case &c : cases) {
        const QString path = Target(QString::fromLatin1(c.name) + QStringLiteral(".xlsx"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        // Cleared so that the message of the case before cannot satisfy the check.
        error.clear();
        EXPECT_FALSE(WorkbookReadsBack(path, &error)) << c.name;
        EXPECT_TRUE(error.contains(QLatin1String(c.cause))) << c.name << ": " << error.toStdString();
    }
}

// Values land under their heading wherever the user dragged it.
TEST_F(ListExportTest, FindListColumnFollowsHeadingsNotPositions)
{
    QStandardItemModel stations;
    stations.setHorizontalHeaderLabels(
        {QStringLiteral("DateTime"), QStringLiteral("SSID"), QStringLiteral("MAC Address"), QStringLiteral("Band")});
    QTreeView list;
    list.setModel(&stations);
    // Both arguments are positions, not column numbers. The order becomes Band, DateTime, SSID,
    // MAC Address, and after the second move Band, SSID, DateTime, MAC Address.
    list.header()->moveSection(3, 0);  // Band first
    list.header()->moveSection(2, 1);  // then SSID

    // The expected values are the model's column numbers. Headings must match exactly: another
    // case, a trailing blank or an empty text gives -1.
    const struct
    {
        const char *heading;
        int column;
    } cases[] = {{"DateTime", 0}, {"SSID", 1}, {"MAC Address", 2}, {"Band", 3},
                 {"ssid", -1},    {"Band ", -1}, {"", -1}};
    for (const auto &c : cases)
        EXPECT_EQ(FindListColumn(list.header(), QString::fromUtf8(c.heading)), c.column) << c.heading;
    // Confirms that the drags took effect. Band is column 3 but stands at position 0, so a lookup
    // that returned positions would have failed above.
    ASSERT_EQ(list.header()->visualIndex(1), 1);
    ASSERT_EQ(list.header()->visualIndex(3), 0);
    EXPECT_EQ(FindListColumn(nullptr, QStringLiteral("SSID")), -1);
}

TEST(ListHelpersTest, GetFolderPart)
{
    // The text is cut at its last slash. A slash at the very start is kept as the root folder, a
    // path without a slash comes back whole, and a trailing slash only loses that slash.
    const struct
    {
        const char *path;
        const char *folder;
    } cases[] = {{"/opt/airwarden/airwarden", "/opt/airwarden"},
                 {"images/PC(SERVER).jpg", "images"},
                 {"/airwarden", "/"},
                 {"airwarden", "airwarden"},
                 {"a/b/", "a/b"},
                 {"", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(GetFolderPart(QString::fromUtf8(c.path)), QString::fromUtf8(c.folder)) << c.path;
}

TEST(ListHelpersTest, LoadPictureBitmapScalesToTheGivenSize)
{
    // This test has no fixture, and a QPixmap needs the application object.
    apptest::EnsureGuiApp();
    QTemporaryDir dir;
    // 10 by 20 against a target of 100 by 75: the proportions differ, so the exact size expected
    // below means the picture is stretched and not fitted.
    QImage image(10, 20, QImage::Format_RGB32);
    image.fill(QColor(200, 10, 30));
    const QString path = dir.filePath(QStringLiteral("node.jpg"));
    ASSERT_TRUE(image.save(path, "JPG", 100));
    // The suffix promises a picture but the content is plain text, so a loader has to judge by
    // what it reads.
    const QString text = awtest::WriteFile(dir, QStringLiteral("not-a-picture.bmp"), "hello");

    const QPixmap picture = LoadPictureBitmap(path, 100, 75);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(100, 75));
    const QColor middle = picture.toImage().pixelColor(50, 37);
    // JPEG is lossy even at quality 100, so the colours are compared with some leeway.
    EXPECT_NEAR(middle.red(), 200, 8);
    EXPECT_NEAR(middle.green(), 10, 8);
    EXPECT_TRUE(LoadPictureBitmap(text, 100, 75).isNull());
    EXPECT_TRUE(LoadPictureBitmap(dir.filePath(QStringLiteral("missing.png")), 100, 75).isNull());
}

} // namespace

