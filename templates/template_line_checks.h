#pragma once

#include <QHash>
#include <QString>

class QByteArray;

// The checks a template's configuration lines pass when a template file is
// imported: the same reader rule and value rules the model plug-ins apply to
// the file the template becomes, so a template that imports will apply, and
// a typo is named with its line at import rather than found by a device at
// run time.
namespace TemplateLineChecks {

// Why the bytes of a line of a template file (its line end left off) cannot
// be read: not UTF-8, or holding NUL. Empty when they can.
QString LineBytesFault(const QByteArray &bytes);

// Why a template file whose last line has no line end is refused.
QString UnendedLineFault();

// The configuration lines of one template, checked one by one.
class ConfigLineCheck
{
public:
    // Starts a new template.
    void Reset() { m_firstLines.clear(); }
    // Why the configuration line at `number` is refused (a key given a
    // second time, a value its key's object cannot hold), naming the key and
    // the value; empty when it is taken.
    QString Check(const QString &line, int number);

private:
    QHash<QString, int> m_firstLines;
};

} // namespace TemplateLineChecks
