#include "app/widgets/list_export.h"

#include "app/widgets/workbook_check.h"
#include "common/controls/modal_seam.h"
#include "platform/app_paths.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QString>
#include <QStringList>
#include <QTreeView>
#include <QUrl>

#include <xlsxwriter.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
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
// Control characters and their stand-ins in the text layout.
constexpr char16_t kFirstPrintable = 0x20;
constexpr char16_t kDelete = 0x7F;
constexpr char16_t kFirstC1 = 0x80;
constexpr char16_t kLastC1 = 0x9F;
// Caret notation: the control character's code with bit 6 flipped (ESC
// 0x1B as '[', DEL 0x7F as '?').
constexpr char16_t kCaretFlip = 0x40;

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

// U+FFFE and U+FFFF are no characters (an XML reader refuses them, a text
// reader may take them for a byte order mark) and half a surrogate pair
// encodes as nothing valid: each becomes U+FFFD in every format.
QString WithoutNonCharacters(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        if (pair)
            ++i;
        else if (c.isSurrogate() || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

// A cell of the text layout (the text file and the PDF). A line break or
// tab inside a cell would split the row or shift its columns, so it becomes
// a blank. Another control character (ESC, NUL, BEL ...) would act on the
// reader's terminal or printer and has no glyph in a PDF font: it is shown
// in caret notation ("^[" for ESC, "^@" NUL, "^G" BEL, "^?" DEL), as
// terminals show such characters, and one of the C1 range as U+FFFD.
QString LayoutCellText(const QString &text)
{
    const QString plain = WithoutNonCharacters(text);
    QString cell;
    cell.reserve(plain.size());
    for (const QChar c : plain) {
        const char16_t code = c.unicode();
        if (code == u'\r' || code == u'\n' || code == u'\t' || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            cell += QLatin1Char(' ');
        else if (code < kFirstPrintable || code == kDelete)
            cell += QLatin1Char('^') + QChar(char16_t(code ^ kCaretFlip));
        else if (code >= kFirstC1 && code <= kLastC1)
            cell += QChar::ReplacementCharacter;
        else
            cell += c;
    }
    return cell;
}

// One line of the text layout.
QString LayoutLine(const QStringList &cells)
{
    QString line;
    for (const QString &text : cells) {
        const QString cell = LayoutCellText(text);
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
    lines << LayoutCellText(reportName) + QStringLiteral(" Report")
          << QStringLiteral("Create DateTime ") +
                 QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
          << QString() << LayoutLine(list.headings);
    for (const QStringList &row : list.rows)
        lines << LayoutLine(row);
    return lines;
}

// Each writer writes the whole export into the file at `path` (the file
// beside the chosen one) and returns false with the cause in *error.
using FileWriter = std::function<bool(const QString &path, const ListSnapshot &list,
                                      const QString &reportName, QString *error)>;

// Whether everything written to `file` reached it, the cause in *error
// otherwise.
bool WrittenWhole(QFile &file, QString *error)
{
    if (file.flush() && file.error() == QFileDevice::NoError)
        return true;
    *error = file.errorString();
    return false;
}

bool WriteText(const QString &path, const ListSnapshot &list, const QString &reportName, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = file.errorString();
        return false;
    }
    for (const QString &line : TextLayout(list, reportName)) {
        if (file.write(line.toUtf8() + kLineEnd) < 0)
            break;
    }
    return WrittenWhole(file, error);
}

QString SheetName(const QString &reportName)
{
    QString name = WithoutNonCharacters(reportName);
    for (QChar &c : name) {
        if (QLatin1String(kSheetNameForbidden).contains(c) || c.unicode() < kFirstPrintable)
            c = QLatin1Char('_');
    }
    while (name.startsWith(QLatin1Char('\'')))
        name.remove(0, 1);
    name.truncate(CharactersLength(name, kMostSheetNameCharacters));
    while (name.endsWith(QLatin1Char('\'')))
        name.chop(1);
    return name.isEmpty() ? QStringLiteral("Sheet1") : name;
}

// A cell as a workbook holds it. Its XML takes no control character but
// tab and line feed: the others go in Excel's escape "_xHHHH_", and a text
// that already reads as such an escape gets its underscore escaped
// ("_x005F_"), so the reader shows the text as it was.
QByteArray CellText(const QString &text)
{
    static const QRegularExpression escapeLike(QStringLiteral("_(x[0-9A-Fa-f]{4}_)"));
    QString cell = WithoutNonCharacters(text.left(CharactersLength(text, kMostCellCharacters)));
    cell.replace(escapeLike, QStringLiteral("_x005F_\\1"));
    QString escaped;
    escaped.reserve(cell.size());
    for (const QChar c : std::as_const(cell)) {
        const char16_t code = c.unicode();
        if (code < kFirstPrintable && code != u'\t' && code != u'\n')
            escaped += QStringLiteral("_x%1_").arg(QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0')));
        else
            escaped += c;
    }
    return escaped.toUtf8();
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
        return false;
    }
    return WorkbookReadsBack(path, error);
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
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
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
    return WrittenWhole(file, error);
}

// The file the user chooses in the Save dialog; empty when cancelled or
// when the name is taken by something that is not a file (a folder).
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
    const QFileInfo existing(path);
    if (existing.exists() && !existing.isFile()) {
        ModalSeam::Error(parent, ExportText(kReplaceFileFailed));
        return QString();
    }
    return path;
}

// The export is written into a new file beside the chosen one and renamed
// over it only once it is whole, on the disk: a write that fails (a full
// disk) leaves the old file as it was. A link is followed: its target is
// replaced.
bool WriteAndReplace(const QString &chosen, const ListSnapshot &list, const QString &reportName,
                     const FileWriter &write, QString *error)
{
    const QFileInfo info(chosen);
    const QString target = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    const QFileInfo targetInfo(target);
    QTemporaryFile aside(targetInfo.absolutePath() + QStringLiteral("/.") + targetInfo.fileName() +
                         QStringLiteral(".XXXXXX"));
    if (!aside.open()) {
        *error = aside.errorString();
        return false;
    }
    aside.close();
    if (!write(aside.fileName(), list, reportName, error))
        return false;
    QFile written(aside.fileName());
    if (!written.open(QIODevice::ReadOnly) || ::fsync(written.handle()) != 0) {
        *error = written.isOpen() ? QString::fromLocal8Bit(std::strerror(errno)) : written.errorString();
        return false;
    }
    written.close();
    // Inside the data folder the file is the owner's only, whether it is new
    // or replaces one; elsewhere it gets the old one's permissions, a new one
    // those a saved document has. The file beside it was the owner's only
    // from its creation.
    written.setPermissions(AppPaths::WrittenFileMode(target));
    AppPaths::KeepHoldingFoldersPrivate(target);
    if (std::rename(QFile::encodeName(aside.fileName()).constData(), QFile::encodeName(target).constData()) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    aside.setAutoRemove(false);
    return true;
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
    if (!WriteAndReplace(path, ReadList(view, rows, firstColumn), reportName, write, &error)) {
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
