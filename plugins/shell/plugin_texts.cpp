/*
 * Finds a numbered text in a small table and translates it at each call, so a language change
 * shows the next time it is asked for.
 */
#include "plugins/shell/plugin_texts.h"

#include <QCoreApplication>

namespace {

struct PluginTextEntry
{
    int id;
    struct
    {
        const char *source;
        const char *number;
    } text;
};

// A row's id and its number string must agree, as 61205 does here.
constexpr PluginTextEntry kPluginTexts[] = {
    {PluginTextId::Done, QT_TRANSLATE_NOOP3("PluginText", "OK.", "61205")},
};

} // namespace

QString PluginText(int id)
{
    for (const PluginTextEntry &entry : kPluginTexts) {
        if (entry.id == id)
            return QCoreApplication::translate("PluginText", entry.text.source, entry.text.number);
    }
    return QString();
}
