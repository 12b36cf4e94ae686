/*
 * Turns a numeric text id into its string in the current language. A constant table pairs each id
 * with its English source and the same number as a string; ReportText finds the entry and passes
 * both to Qt's translator at each call, so a language change shows at the next call.
 * ReportTexts::Text is separate and only converts UTF-8 pointers.
 */
#include "app/reports/report_texts.h"

#include "app/core/user_texts.h"

#include <QCoreApplication>

#include <iterator>

namespace {

// The inner struct takes its members from the braced pair that QT_TRANSLATE_NOOP3 expands to, so
// source must stay before number.
struct ReportTextEntry
{
    int id;
    struct
    {
        const char *source;
        const char *number;
    } text;
};

// The quoted number tells equal sources apart: "Band" occurs as 62924 and 62621, and a catalogue
// may translate the two differently. An id must equal its quoted number and occur once, since the
// search takes the first match.
constexpr ReportTextEntry kReportTexts[] = {
    {62579, QT_TRANSLATE_NOOP3("UserText", "Model", "62579")},
    {62815, QT_TRANSLATE_NOOP3("UserText", "StartTime should be less than the endtime", "62815")},
    {62914, QT_TRANSLATE_NOOP3("UserText", "IP Address(AP)", "62914")},
    {62915, QT_TRANSLATE_NOOP3("UserText", "MAC Address", "62915")},
    {62916, QT_TRANSLATE_NOOP3("UserText", "Model Name", "62916")},
    {62924, QT_TRANSLATE_NOOP3("UserText", "Band", "62924")},
    {62925, QT_TRANSLATE_NOOP3("UserText", "Authentication", "62925")},
    {62926, QT_TRANSLATE_NOOP3("UserText", "RSSI", "62926")},
    {62927, QT_TRANSLATE_NOOP3("UserText", "Power Save Mode", "62927")},
    {62928, QT_TRANSLATE_NOOP3("UserText", "SSID", "62928")},
    {62929, QT_TRANSLATE_NOOP3("UserText", "Band/State", "62929")},
    {62930, QT_TRANSLATE_NOOP3("UserText", "Date Time", "62930")},
    {62607, QT_TRANSLATE_NOOP3("UserText", "Poll Time", "62607")},
    {62608, QT_TRANSLATE_NOOP3("UserText", "AP IP Address", "62608")},
    {62609, QT_TRANSLATE_NOOP3("UserText", "Max Stations", "62609")},
    {62610, QT_TRANSLATE_NOOP3("UserText", "Up Time", "62610")},
    {62611, QT_TRANSLATE_NOOP3("UserText", "Transmitted Frames", "62611")},
    {62612, QT_TRANSLATE_NOOP3("UserText", "TransSuccessRate", "62612")},
    {62613, QT_TRANSLATE_NOOP3("UserText", "TransRetry Rate", "62613")},
    {62614, QT_TRANSLATE_NOOP3("UserText", "Radio Band", "62614")},
    {62615, QT_TRANSLATE_NOOP3("UserText", "The traffic table has reached its record limit; purge it in the database options", "62615")},
    {62617, QT_TRANSLATE_NOOP3("UserText", "Radio Type", "62617")},
    {62618, QT_TRANSLATE_NOOP3("UserText", "Channel", "62618")},
    {62619, QT_TRANSLATE_NOOP3("UserText", "BSSID", "62619")},
    {62620, QT_TRANSLATE_NOOP3("UserText", "Security", "62620")},
    {62621, QT_TRANSLATE_NOOP3("UserText", "Band", "62621")},
    {62622, QT_TRANSLATE_NOOP3("UserText", "SSID", "62622")},
    {62623, QT_TRANSLATE_NOOP3("UserText", "Signal", "62623")},
    {62627, QT_TRANSLATE_NOOP3("UserText", "This access point is classified already", "62627")},
    {62626, QT_TRANSLATE_NOOP3("UserText", "The system log table has reached its record limit; purge it in the database options", "62626")},
};

} // namespace

QString ReportText(int id)
{
    // The table is not sorted by id (62607 follows 62930), so it is searched in turn.
    for (const ReportTextEntry &entry : kReportTexts) {
        if (entry.id == id)
            return QCoreApplication::translate(kUserTextContext, entry.text.source, entry.text.number);
    }
    // An entry without a translation still gives its English source; this line is reached only
    // when the id is not in the table.
    return QString();
}

namespace ReportTexts {

QString Text(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

} // namespace ReportTexts
