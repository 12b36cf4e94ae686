#pragma once

#include "templates/template_record.h"

#include <QList>
#include <QString>
#include <QStringList>

// Template files (".mtpl"): for each template its row, its group or device
// selection and its configuration file's lines, ended by an empty line.
// Lines end with CR LF; a reader drops a CR before the LF.
namespace TemplateTransfer {

inline constexpr char kDateTimeFormat[] = "yyyy/MM/dd HH:mm:ss";
// The longest line a template file may hold.
inline constexpr qint64 kMaxLineBytes = 64 * 1024;

// One template of a file.
struct FileTemplate
{
    TemplateRecord record;
    QStringList configLines;
    int line = 0;        // the "+++Template Name" line, counted from 1
};

struct ParseResult
{
    QList<FileTemplate> templates;
    QString error;       // empty when the whole file was read
    int errorLine = 0;   // the line the error is about (0: the file)
    bool ok() const { return error.isEmpty(); }
};

// The lines of a template: the row lines (when `withRow`), the selection of
// its mode, the configuration lines and the closing empty line.
QStringList ExportLines(const TemplateRecord &record, bool withRow, const QStringList &configLines);

// Reads a whole template file. Any fault (a line too long, a date or number
// that does not read, a key of the template's own that is not known, a
// second line of a pair missing or alone, a template without its closing
// empty line, two templates of one name) gives an error naming the line and
// no templates.
ParseResult ParseFile(const QString &path);
ParseResult ParseBytes(const QByteArray &content);

} // namespace TemplateTransfer
