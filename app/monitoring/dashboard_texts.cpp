/*
 * Looks up the dashboard's captions and questions by number and translates them into the current
 * language at each call. The numbers in the table must match the DashboardTextId constants,
 * because an unmatched one yields an empty string.
 */
#include "app/monitoring/dashboard_texts.h"

#include "app/core/user_texts.h"

#include <QCoreApplication>

namespace {

struct DashboardTextEntry
{
    int id;
    struct
    {
        const char *source;
        const char *number;
    } text;
};

// The number also serves as the translation's disambiguation, so "Station Report" can read
// differently as 63001 and as 63012. Text 63016 keeps its "%s" through the lookup; the caller has
// to fill it in, and a translation needs the marker too.
const DashboardTextEntry kDashboardTexts[] = {
    {62914, QT_TRANSLATE_NOOP3("UserText", "IP Address(AP)", "62914")},
    {62915, QT_TRANSLATE_NOOP3("UserText", "MAC Address", "62915")},
    {62924, QT_TRANSLATE_NOOP3("UserText", "Band", "62924")},
    {62925, QT_TRANSLATE_NOOP3("UserText", "Authentication", "62925")},
    {62926, QT_TRANSLATE_NOOP3("UserText", "RSSI", "62926")},
    {62927, QT_TRANSLATE_NOOP3("UserText", "Power Save Mode", "62927")},
    {62928, QT_TRANSLATE_NOOP3("UserText", "SSID", "62928")},
    {63000, QT_TRANSLATE_NOOP3("UserText", "AccessPoint Report", "63000")},
    {63001, QT_TRANSLATE_NOOP3("UserText", "Station Report", "63001")},
    {63002, QT_TRANSLATE_NOOP3("UserText", "Model Report", "63002")},
    {63003, QT_TRANSLATE_NOOP3("UserText", "Band Report", "63003")},
    {63011, QT_TRANSLATE_NOOP3("UserText", "AccessPoint", "63011")},
    {63012, QT_TRANSLATE_NOOP3("UserText", "Station Report", "63012")},
    {63013, QT_TRANSLATE_NOOP3("UserText", "Model Report", "63013")},
    {63014, QT_TRANSLATE_NOOP3("UserText", "Band Report", "63014")},
    {63015, QT_TRANSLATE_NOOP3("UserText", "Are you sure to kick the selected Client(s) ?", "63015")},
    {63016, QT_TRANSLATE_NOOP3("UserText", "Device %s dont support the Kick off function", "63016")},
};

} // namespace

QString DashboardText(int id)
{
    // A linear search, where the first entry with the number wins.
    for (const DashboardTextEntry &entry : kDashboardTexts) {
        if (entry.id == id)
            return QCoreApplication::translate(kUserTextContext, entry.text.source, entry.text.number);
    }
    return QString();
}
