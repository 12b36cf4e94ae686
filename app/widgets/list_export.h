// app/widgets/list_export.h
#pragma once
class QTreeView; class QHeaderView; class QWidget; class QString; class QPixmap;

// The exports of a report list, and the small helpers the reports, the event
// view and the dashboard share.
//
// Each export takes the list as it is shown: the columns in the header's
// shown order (from logical column `firstColumn` on; hidden columns left
// out), their heading texts, and the rows in their shown order with the text
// each cell shows (a model that fetches as it scrolls is fetched whole
// first). A list without rows gives text 62814 and no file. Otherwise a Save
// dialog titled "Export" (through ModalSeam) proposes "<report name>-<local
// time yyyyMMddHHmmss>.<ext>" in the data folder's "export" folder (text
// 62813 when the chosen name is a folder). The export is written into a new
// file beside the chosen one and renamed over it only when it is whole, so
// a write that fails (a full disk) keeps an existing file of that name. The
// written file is then opened with the desktop's program for it
// (QDesktopServices). Each returns true when the file was written; a
// failure is shown to the user with the file's name and its cause.
//
// What a format cannot hold is replaced or escaped in every export: U+FFFE,
// U+FFFF and half surrogate pairs become U+FFFD; in the text file and the
// PDF a tab becomes a blank like a line break, another control character
// is shown in caret notation ("^[" for ESC) and a C1 control as U+FFFD; in
// the workbook a control character other than tab and line feed goes in
// Excel's "_xHHHH_" escape (and a text that reads as one gets "_x005F_").

// A text file: "<report name> Report", "Create DateTime <time>", an empty
// line, the heading line and one line per row; each cell padded with blanks
// to 25 characters (a longer one followed by one blank), each line ending
// in one more blank and CR LF. Line breaks inside a cell become blanks.
bool ExportListToText(QTreeView *view, const QString &reportName, int firstColumn, QWidget *parent);
// A workbook (.xlsx) with one sheet named after the report: the headings in
// its first row, one row per list row, every cell as text.
bool ExportListToExcel(QTreeView *view, const QString &reportName, int firstColumn, QWidget *parent);
// A PDF file of the text file's lines in a fixed-pitch font.
bool ExportListToPdf(QTreeView *view, const QString &reportName, int firstColumn, QWidget *parent);
// The export a report's "Export" menu chose: 0 text, 1 workbook, 2 PDF;
// false for another choice.
bool ExportListAs(int choice, QTreeView *view, const QString &reportName, int firstColumn, QWidget *parent);

// The logical index of the first column whose heading is exactly `heading`
// (letter case counts), wherever the user has dragged it; -1 when none.
int FindListColumn(const QHeaderView *header, const QString &heading);

// The folder part of a path: the text before its last '/' ("/" for a file
// of the root folder); the whole path when it has no '/'.
QString GetFolderPart(const QString &path);

// The picture file (any format Qt reads: BMP, JPEG, PNG, GIF ...) scaled to
// cx by cy pixels; a null pixmap when it cannot be read.
QPixmap LoadPictureBitmap(const QString &path, int cx, int cy);

// The folder the exports propose: "export" in the data folder, created when
// missing.
QString ExportFolder();
