/*
 * Looks up numbered user texts in a constant table and returns them translated at the time of the
 * call. A second helper fills the printf-style markers that some of those texts carry. Neither
 * keeps any state, so a newly loaded catalogue takes effect with the next call.
 */
#include "app/groups/group_texts.h"

#include "app/core/user_texts.h"

#include <QCoreApplication>

namespace {

struct GroupTextEntry
{
    int id;
    struct
    {
        // Both strings are the translator's lookup key, and the source is also what the user sees
        // when no catalogue has an entry. Changing a single letter here loses the existing
        // translation.
        const char *source;
        const char *number;
    } text;
};

// The texts as the program shows them, typos and doubled blanks included.
constexpr GroupTextEntry kGroupTexts[] = {
    {62483, QT_TRANSLATE_NOOP3("UserText", "All Space", "62483")},
    {62487, QT_TRANSLATE_NOOP3("UserText", "Everyone", "62487")},
    {62575, QT_TRANSLATE_NOOP3("UserText", "Private", "62575")},
    {62579, QT_TRANSLATE_NOOP3("UserText", "Model", "62579")},
    {62583, QT_TRANSLATE_NOOP3("UserText", "StandardTrap", "62583")},
    {62584, QT_TRANSLATE_NOOP3("UserText", "System", "62584")},
    {62585, QT_TRANSLATE_NOOP3("UserText", "Threshold", "62585")},
    {62829, QT_TRANSLATE_NOOP3("UserText", "Group Name can not be empty, the operation has been canceled.", "62829")},
    {62840, QT_TRANSLATE_NOOP3("UserText", "Create export file failed!", "62840")},
    {62868, QT_TRANSLATE_NOOP3("UserText", "This Group already exist. Please choise another  name!", "62868")},
    {62891, QT_TRANSLATE_NOOP3("UserText", "This device already exists in this group, add failure!", "62891")},
    {62892, QT_TRANSLATE_NOOP3("UserText", "The target is not a customgroup. Operation is cancelled!", "62892")},
    {62893, QT_TRANSLATE_NOOP3("UserText", "Are you sure you want to delete this group?", "62893")},
    {62894, QT_TRANSLATE_NOOP3("UserText", "Please select the export file", "62894")},
    {62897, QT_TRANSLATE_NOOP3("UserText", "Group Name is empty. Please input and try again", "62897")},
    {62901, QT_TRANSLATE_NOOP3("UserText", "Are you sure replace the existed devices  and the existed custom group?", "62901")},
    {62902, QT_TRANSLATE_NOOP3("UserText", "Don't find the device:%s. fail to add device into group(id):%d", "62902")},
};

} // namespace

QString GroupText(int id)
{
    for (const GroupTextEntry &entry : kGroupTexts) {
        if (entry.id == id)
            return QCoreApplication::translate(kUserTextContext, entry.text.source, entry.text.number);
    }
    return QString();
}

QString FillText(const QString &format, const QString &text, int number)
{
    QString result = format;
    const qsizetype s = result.indexOf(QLatin1String("%s"));
    if (s >= 0)
        result.replace(s, 2, text);
    // The search starts behind the inserted text, so a marker inside that text is left alone:
    // "%s:%d" with "a%d" and 7 gives "a%d:7". A format that uses both markers must therefore have
    // %s first.
    const qsizetype d = result.indexOf(QLatin1String("%d"), s >= 0 ? s + text.size() : 0);
    if (d >= 0)
        result.replace(d, 2, QString::number(number));
    return result;
}
