#include "app/reports/report_texts.h"

#include "app/core/user_texts.h"

#include <QCoreApplication>

#include <iterator>

namespace {

struct ReportTextEntry
{
    int id;
    struct
    {
        const char *source;
        const char *number;
    } text;
};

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
    {62626, QT_TRANSLATE_NOOP3("UserText", "The system log table has reached its record limit; purge it in the database options", "62626")},
};

} // namespace

QString ReportText(int id)
{
    for (const ReportTextEntry &entry : kReportTexts) {
        if (entry.id == id)
            return QCoreApplication::translate(kUserTextContext, entry.text.source, entry.text.number);
    }
    return QString();
}
