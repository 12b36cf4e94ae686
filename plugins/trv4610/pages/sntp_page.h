#pragma once

#include "plugins/shell/plugin_page.h"

#include <QList>

// The SNTP page: the time server, the time zone and whether daylight saving
// applies, and the device's local time. Which time zones keep daylight
// saving comes from "SNTPFile.RD" beside the plug-in (one line per zone,
// its first character 0 when the zone has none).
class CSntpPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CSntpPage(QWidget *parent = nullptr);

    // Reads the daylight-saving file: one entry per line, the value of its
    // first digit, for as many lines as the file has (at most `zones`).
    // False when the file cannot be read.
    static bool ReadDaylightTable(const QString &path, int zones, QList<int> *table);
    // "SNTPFile.RD" in the model's folder beside the plug-in's file.
    static QString DaylightFilePath();

protected:
    void OnLoaded(const SnmpResult &result) override;

private:
    // Daylight saving can be switched on only in a zone that keeps it.
    void UpdateDaylightSaving();
    // The server address is checked (an empty one writes 0.0.0.0), then
    // the page is written; no connection test comes first.
    void OnApplyClicked();

    QList<int> m_daylight;
};
