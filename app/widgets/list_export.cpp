#include "app/widgets/list_export.h"

#include "common/controls/modal_seam.h"
#include "platform/app_paths.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QTreeView>
#include <QUrl>

#include <xlsxwriter.h>

#include <algorithm>
#include <functional>

namespace {

// The numbered texts of the exports, under the same context as the core's
// (UserText), so one catalogue serves both.
struct ExportTextEntry
{
    int id;
    struct
    {
        const char *source;
        const char *number;
    } text;
};

constexpr int kReplaceFileFailed = 62813;
constexpr int kNothingToExport = 62814;

constexpr ExportTextEntry kExportTexts[] = {
    {kReplaceFileFailed, QT_TRANSLATE_NOOP3("UserText", "Replace file fail", "62813")},
    {kNothingToExport, QT_TRANSLATE_NOOP3("UserText", "None data to export", "62814")},
};

QString ExportText(int id)
{
    for (const ExportTextEntry &entry : kExportTexts) {
        if (entry.id == id)
            return QCoreApplication::translate("UserText", entry.text.source, entry.text.number);
    }
    return QString();
}

const char kExportFolderName[] = "export";
const char kDialogTitle[] = "Export";
const char kAllFilesFilter[] = QT_TRANSLATE_NOOP("ListExport", "All Files (*.*)");

struct ExportFormat
{
    const char *extension;
    const char *filter;
};
constexpr ExportFormat kTextFormat{"txt", "Text File(*.txt)"};
constexpr ExportFormat kExcelFormat{"xlsx", "Excel File(*.xlsx)"};
constexpr ExportFormat kPdfFormat{"pdf", "Pdf File(*.pdf)"};

// The text layout: each cell filled with blanks to this many characters.
constexpr int kCellWidth = 25;
const char kLineEnd[] = "\r\n";

// What a sheet takes: Excel's longest cell text and sheet name, and the
// characters a sheet name may not hold.
constexpr int kMostCellCharacters = 32767;
constexpr int kMostSheetNameCharacters = 31;
const char kSheetNameForbidden[] = "[]:*?/\\";

// The PDF page: at least A4 landscape, wider for long lines up to the
// largest page a PDF may have (200 inches), in points.
constexpr qreal kPageHeight = 595;
constexpr qreal kLeastPageWidth = 842;
constexpr qreal kMostPageWidth = 14400;
constexpr qreal kPageMargin = 28;
constexpr qreal kFontPoints = 8;

// The list as shown: headings of the exported columns, and the rows' texts.
struct ListSnapshot
{
    QStringList headings;
    QList<QStringList> rows;
};

// The exported columns: logical columns from `firstColumn` on, in the
// header's shown order, hidden ones left out.
QList<int> ExportedColumns(const QTreeView *view, int firstColumn)
{
    const QHeaderView *header = view->header();
    QList<int> columns;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical >= firstColumn && !header->isSectionHidden(logical))
            columns.append(logical);
    }
    return columns;
}

// The shown rows' numbers, after fetching whatever the model still holds back.
QList<int> ShownRows(QTreeView *view)
{
    QAbstractItemModel *model = view->model();
    const QModelIndex root = view->rootIndex();
    while (model->canFetchMore(root))
        model->fetchMore(root);
    QList<int> rows;
    const int count = model->rowCount(root);
    for (int row = 0; row < count; ++row) {
        if (!view->isRowHidden(row, root))
            rows.append(row);
    }
    return rows;
}

ListSnapshot ReadList(QTreeView *view, const QList<int> &rows, int firstColumn)
{
    const QAbstractItemModel *model = view->model();
    const QModelIndex root = view->rootIndex();
    const QList<int> columns = ExportedColumns(view, firstColumn);
    ListSnapshot list;
    for (int column : columns)
        list.headings.append(model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
    list.rows.reserve(rows.size());
    for (int row : rows) {
        QStringList cells;
        cells.reserve(columns.size());
        for (int column : columns)
            cells.append(model->index(row, column, root).data(Qt::DisplayRole).toString());
        list.rows.append(cells);
    }
    return list;
}

// Characters as a reader counts them (a character beyond the basic plane
// counts once).
int CharacterCount(const QString &text)
{
    return int(text.size() - std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c.isLowSurrogate(); }));
}

// The length in UTF-16 units of the first `count` characters.
qsizetype CharactersLength(QStringView text, qsizetype count)
{
    qsizetype length = 0;
    for (qsizetype n = 0; n < count && length < text.size(); ++n)
        length += (text[length].isHighSurrogate() && length + 1 < text.size()) ? 2 : 1;
    return length;
}

// One line of the text layout. A line break inside a cell would split the
// row, so it becomes a blank.
QString LayoutLine(const QStringList &cells)
{
    QString line;
    for (QString cell : cells) {
        for (QChar &c : cell) {
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar::LineSeparator ||
                c == QChar::ParagraphSeparator)
                c = QLatin1Char(' ');
        }
        line += cell;
        line += QString(qMax(1, kCellWidth - CharacterCount(cell)), QLatin1Char(' '));
    }
    line += QLatin1Char(' ');
    return line;
}

QStringList TextLayout(const ListSnapshot &list, const QString &reportName)
{
    QStringList lines;
    lines.reserve(list.rows.size() + 4);
    lines << reportName + QStringLiteral(" Report")
          << QStringLiteral("Create DateTime ") +
                 QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
          << QString() << LayoutLine(list.headings);
    for (const QStringList &row : list.rows)
        lines << LayoutLine(row);
    return lines;
}

// Each writer returns false with the cause in *error.
using FileWriter = std::function<bool(const QString &path, const ListSnapshot &list,
                                      const QString &reportName, QString *error)>;

bool WriteText(const QString &path, const ListSnapshot &list, const QString &reportName, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    for (const QString &line : TextLayout(list, reportName)) {
        file.write(line.toUtf8());
        file.write(kLineEnd);
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

QString SheetName(const QString &reportName)
{
    QString name = reportName;
    for (QChar &c : name) {
        if (QLatin1String(kSheetNameForbidden).contains(c))
            c = QLatin1Char('_');
    }
    while (name.startsWith(QLatin1Char('\'')))
        name.remove(0, 1);
    name.truncate(CharactersLength(name, kMostSheetNameCharacters));
    while (name.endsWith(QLatin1Char('\'')))
        name.chop(1);
    return name.isEmpty() ? QStringLiteral("Sheet1") : name;
}

QByteArray CellText(const QString &text)
{
    return text.left(CharactersLength(text, kMostCellCharacters)).toUtf8();
}

bool WriteExcel(const QString &path, const ListSnapshot &list, const QString &reportName, QString *error)
{
    if (list.rows.size() >= LXW_ROW_MAX) {
        *error = QStringLiteral("a sheet holds at most %1 rows").arg(LXW_ROW_MAX - 1);
        return false;
    }
    const QByteArray file = QFile::encodeName(path);
    // Rows go out in order, so the sheet is written as it is filled.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *workbook = workbook_new_opt(file.constData(), &options);
    if (!workbook) {
        *error = QStringLiteral("the workbook cannot be made");
        return false;
    }
    const QByteArray sheetName = SheetName(reportName).toUtf8();
    lxw_error result = workbook_validate_sheet_name(workbook, sheetName.constData());
    lxw_worksheet *sheet =
        result == LXW_NO_ERROR ? workbook_add_worksheet(workbook, sheetName.constData()) : nullptr;
    if (!sheet && result == LXW_NO_ERROR)
        result = LXW_ERROR_MEMORY_MALLOC_FAILED;
    const auto writeRow = [&](lxw_row_t row, const QStringList &cells) {
        for (int column = 0; column < cells.size() && result == LXW_NO_ERROR; ++column)
            result = worksheet_write_string(sheet, row, lxw_col_t(column), CellText(cells[column]).constData(),
                                            nullptr);
    };
    if (sheet)
        writeRow(0, list.headings);
    for (qsizetype row = 0; row < list.rows.size() && result == LXW_NO_ERROR; ++row)
        writeRow(lxw_row_t(row + 1), list.rows[row]);
    const lxw_error closed = workbook_close(workbook);
    if (result == LXW_NO_ERROR)
        result = closed;
    if (result != LXW_NO_ERROR) {
        *error = QString::fromUtf8(lxw_strerror(result));
        QFile::remove(path);
        return false;
    }
    return true;
}

QFont PdfFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSizeF(kFontPoints);
    return font;
}

// Lines longer than the widest page holds continue on the next line.
QStringList WrapLines(const QStringList &lines, int mostCharacters)
{
    QStringList wrapped;
    wrapped.reserve(lines.size());
    for (const QString &line : lines) {
        QStringView rest(line);
        do {
            const qsizetype length = CharactersLength(rest, mostCharacters);
            wrapped.append(rest.left(length).toString());
            rest = rest.mid(length);
        } while (!rest.isEmpty());
    }
    return wrapped;
}

bool WritePdf(const QString &path, const ListSnapshot &list, const QString &reportName, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    const QStringList layout = TextLayout(list, reportName);
    {
        QPdfWriter writer(&file);
        writer.setResolution(72);  // one unit a point
        writer.setTitle(layout.first());
        writer.setCreator(QCoreApplication::applicationName());
        const QFont font = PdfFont();
        const QFontMetricsF metrics(font, &writer);
        const qreal advance = metrics.horizontalAdvance(QLatin1Char('M'));
        int longest = 0;
        for (const QString &line : layout)
            longest = qMax(longest, CharacterCount(line));
        const qreal width = qBound(kLeastPageWidth, 2 * kPageMargin + longest * advance, kMostPageWidth);
        const int mostCharacters = qMax(1, int((width - 2 * kPageMargin) / advance));
        writer.setPageLayout(QPageLayout(QPageSize(QSizeF(width, kPageHeight), QPageSize::Point, QString(),
                                                   QPageSize::ExactMatch),
                                         QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));

        const QStringList lines = WrapLines(layout, mostCharacters);
        const qreal lineHeight = metrics.lineSpacing();
        const int linesPerPage = qMax(1, int((kPageHeight - 2 * kPageMargin) / lineHeight));
        QPainter painter;
        if (!painter.begin(&writer)) {
            *error = QStringLiteral("the PDF cannot be drawn");
            return false;
        }
        painter.setFont(font);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const int onPage = int(i % linesPerPage);
            if (i > 0 && onPage == 0)
                writer.newPage();
            painter.drawText(QPointF(kPageMargin, kPageMargin + onPage * lineHeight + metrics.ascent()),
                             lines[i]);
        }
        painter.end();
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

// The file the user chooses in the Save dialog; empty when cancelled or
// when an existing file of that name cannot be deleted.
QString ChooseExportFile(QWidget *parent, const QString &reportName, const ExportFormat &format)
{
    const QString extension = QLatin1String(format.extension);
    const QString proposed = reportName + QLatin1Char('-') +
                             QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")) +
                             QLatin1Char('.') + extension;
    const QString ownFilter = QLatin1String(format.filter);
    QFileDialog dialog(parent, QLatin1String(kDialogTitle), ExportFolder());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(extension);
    dialog.setNameFilters({ownFilter, QCoreApplication::translate("ListExport", kAllFilesFilter)});
    dialog.selectNameFilter(ownFilter);
    dialog.selectFile(proposed);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return QString();
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return QString();
    const QString path = chosen.first();
    if (QFile::exists(path) && !QFile::remove(path)) {
        ModalSeam::Error(parent, ExportText(kReplaceFileFailed));
        return QString();
    }
    return path;
}

bool RunExport(QTreeView *view, const QString &reportName, int firstColumn, QWidget *parent,
               const ExportFormat &format, const FileWriter &write)
{
    if (!view || !view->model())
        return false;
    if (!parent)
        parent = view;
    const QList<int> rows = ShownRows(view);
    if (rows.isEmpty()) {
        ModalSeam::Information(parent, ExportText(kNothingToExport));
        return false;
    }
    const QString path = ChooseExportFile(parent, reportName, format);
    if (path.isEmpty())
        return false;
    QString error;
    if (!write(path, ReadList(view, rows, firstColumn), reportName, &error)) {
        ModalSeam::Error(parent, QCoreApplication::translate("ListExport", "The file %1 could not be written: %2")
                                     .arg(QDir::toNativeSeparators(path), error));
        return false;
    }
    // A run without anyone at the screen never gets here: it cancels the
    // Save dialog. Tests catch the opening with a handler of "file" URLs.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    return true;
}

} // namespace

bool ExportListToText(QTreeView *view, const QString &reportName, int firstColumn, QWidget *parent)
{
    return RunExport(view, reportName, firstColumn, parent, kTextFormat, WriteText);
}

bool ExportListToExcel(QTreeView *view, const QString &reportName, int firstColumn, QWidget *parent)
{
    return RunExport(view, reportName, firstColumn, parent, kExcelFormat, WriteExcel);
}

bool ExportListToPdf(QTreeView *view, const QString &reportName, int firstColumn, QWidget *parent)
{
    return RunExport(view, reportName, firstColumn, parent, kPdfFormat, WritePdf);
}

int FindListColumn(const QHeaderView *header, const QString &heading)
{
    const QAbstractItemModel *model = header ? header->model() : nullptr;
    if (!model)
        return -1;
    for (int column = 0; column < header->count(); ++column) {
        if (model->headerData(column, header->orientation(), Qt::DisplayRole).toString() == heading)
            return column;
    }
    return -1;
}

QString GetFolderPart(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return path;
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QPixmap LoadPictureBitmap(const QString &path, int cx, int cy)
{
    QPixmap picture;
    if (!picture.load(path))
        return QPixmap();
    return picture.scaled(cx, cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QString ExportFolder()
{
    const QString folder = QDir(AppPaths::DataFolder()).filePath(QLatin1String(kExportFolderName));
    AppPaths::MakePrivateFolder(folder);
    return folder;
}

bool ExportListAs(int choice, QTreeView *view, const QString &reportName, int firstColumn, QWidget *parent)
{
    switch (choice) {
    case 0: return ExportListToText(view, reportName, firstColumn, parent);
    case 1: return ExportListToExcel(view, reportName, firstColumn, parent);
    case 2: return ExportListToPdf(view, reportName, firstColumn, parent);
    default: return false;
    }
}
