/*
 * Turns event numbers into the words the user reads, and back again for kinds. Kinds and the other
 * captions share one table: GetEventTypeText() maps a kind to a text number, and EventText() looks
 * that number up and translates it at the moment of the call. EventKindOfText() runs the same path
 * for each kind and compares the results. Level names bypass the table and the translation.
 */
#include "app/models/event_texts.h"

#include "app/core/user_texts.h"

#include <QCoreApplication>

namespace {

struct EventTextEntry
{
    int id;
    // QT_TRANSLATE_NOOP3 expands to a braced pair of source and comment, which this inner struct
    // takes in that order.
    struct
    {
        const char *source;
        // Passed to translate() as the disambiguation, so equal sources can be translated apart:
        // "Event Type" stands under both 62788 and 63104.
        const char *number;
    } text;
};

// As the program shows them, typos included.
constexpr EventTextEntry kEventTexts[] = {
    {62575, QT_TRANSLATE_NOOP3("UserText", "Private", "62575")},
    {62583, QT_TRANSLATE_NOOP3("UserText", "StandardTrap", "62583")},
    {62584, QT_TRANSLATE_NOOP3("UserText", "System", "62584")},
    {62585, QT_TRANSLATE_NOOP3("UserText", "Threshold", "62585")},
    {62782, QT_TRANSLATE_NOOP3("UserText", "This watch list name aleady exist,Please chooice another", "62782")},
    {62783, QT_TRANSLATE_NOOP3("UserText", "This watch list name is system one, please choice another", "62783")},
    {62784, QT_TRANSLATE_NOOP3("UserText", "Source", "62784")},
    {62785, QT_TRANSLATE_NOOP3("UserText", "Description", "62785")},
    {62786, QT_TRANSLATE_NOOP3("UserText", "Date Time", "62786")},
    {62787, QT_TRANSLATE_NOOP3("UserText", "Event Level", "62787")},
    {62788, QT_TRANSLATE_NOOP3("UserText", "Event Type", "62788")},
    {62789, QT_TRANSLATE_NOOP3("UserText", "Event Name", "62789")},
    {62790, QT_TRANSLATE_NOOP3("UserText", "Event name is empty,please input again!", "62790")},
    {62791, QT_TRANSLATE_NOOP3("UserText", "Watch list name is empty,please input value.", "62791")},
    {62792, QT_TRANSLATE_NOOP3("UserText", "You'd better choose another Event Name!", "62792")},
    {62793, QT_TRANSLATE_NOOP3("UserText", "Descending value must be smaller than Ascending value!", "62793")},
    {62794, QT_TRANSLATE_NOOP3("UserText", "Please input OID!", "62794")},
    {62795, QT_TRANSLATE_NOOP3("UserText", "Update Watchlist", "62795")},
    {62796, QT_TRANSLATE_NOOP3("UserText", "Create Watchlist", "62796")},
    {62797, QT_TRANSLATE_NOOP3("UserText", "Select Device", "62797")},
    {62798, QT_TRANSLATE_NOOP3("UserText", "All Device", "62798")},
    {62799, QT_TRANSLATE_NOOP3("UserText", "Selected Device", "62799")},
    {62800, QT_TRANSLATE_NOOP3("UserText", "Don't remove the system Watchlist!", "62800")},
    {62801, QT_TRANSLATE_NOOP3("UserText", "None of event has been selected!", "62801")},
    {62802, QT_TRANSLATE_NOOP3("UserText", "Don't permit to update system event!", "62802")},
    {62807, QT_TRANSLATE_NOOP3("UserText", "Please select some devices or some events!", "62807")},
    {62808, QT_TRANSLATE_NOOP3("UserText", "Are you sure you want to delete this Watchlist?", "62808")},
    {62809, QT_TRANSLATE_NOOP3("UserText", "Are you sure you want to delete this event?", "62809")},
    {62812, QT_TRANSLATE_NOOP3("UserText", "Content", "62812")},
    {62815, QT_TRANSLATE_NOOP3("UserText", "StartTime should be less than the endtime", "62815")},
    {63102, QT_TRANSLATE_NOOP3("UserText", "System Event", "63102")},
    {63103, QT_TRANSLATE_NOOP3("UserText", "Threshold Event", "63103")},
    {63104, QT_TRANSLATE_NOOP3("UserText", "Event Type", "63104")},
};

// The position is the stored kind, so the order must not follow the text numbers: kind 3 gives
// 62575, "Private", although that is the lowest number.
constexpr int kKindTexts[] = {EventTextId::StandardTrap, EventTextId::System, EventTextId::Threshold,
                              EventTextId::Private};
// The level names are not numbered texts.
constexpr const char *kLevelTexts[] = {"Critical", "Error", "Warning", "Notice"};

} // namespace

QString EventText(int id)
{
    for (const EventTextEntry &entry : kEventTexts) {
        if (entry.id == id)
            return QCoreApplication::translate(kUserTextContext, entry.text.source, entry.text.number);
    }
    return QString();
}

QString GetEventTypeText(int kind)
{
    return kind >= 0 && kind < int(std::size(kKindTexts)) ? EventText(kKindTexts[kind]) : QString();
}

// The names are returned as they stand, so they stay English in every language.
QString GetEventLevelText(int level)
{
    return level >= 0 && level < int(std::size(kLevelTexts)) ? QLatin1String(kLevelTexts[level]) : QString();
}

// Compares with the translated texts, case included, so `text` must come from the same language as
// the one now in use. A text kept from before a language change may give -1.
int EventKindOfText(const QString &text)
{
    for (int kind = 0; kind < int(std::size(kKindTexts)); ++kind) {
        if (text == EventText(kKindTexts[kind]))
            return kind;
    }
    return -1;
}
