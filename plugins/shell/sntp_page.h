#pragma once

#include "plugins/shell/plugin_page.h"

#include <QList>

// The SNTP page of the family's models: the time server, the time zone and
// whether daylight saving applies, and the device's local time. Which time
// zones keep daylight saving comes from "SNTPFile.RD" in the model's folder
// beside the plug-in (one line per zone, its first character 0 when the
// zone has none). A model hands its table of four entries (server, zone
// index, daylight saving, time of day) and its model folder's name.
class CSntpSettingsPage : public CPluginPage
{
    Q_OBJECT
public:
    // The number of time zones (kSntpTimeZones).
    static constexpr int kZones = 75;

    CSntpSettingsPage(const SnmpVarEntry *table, const QString &modelFolder, QWidget *parent = nullptr);

    // Reads the daylight-saving file: one entry per line, the value of its
    // first digit, for as many lines as the file has (at most `zones`).
    // False when the file cannot be read.
    static bool ReadDaylightTable(const QString &path, int zones, QList<int> *table);
    // "SNTPFile.RD" in that model folder beside the plug-in's file.
    static QString DaylightFilePath(const QString &modelFolder);
    // Whether a refresh brings the daylight-saving box in line with the zone
    // it read (on by default); off, the box keeps its state until the user
    // picks a zone.
    void SetZoneRuleAfterRefresh(bool on) { m_zoneRuleAfterRefresh = on; }

protected:
    // Whether the server address may be sent; the shell's host-address rule
    // unless the model has its own.
    virtual bool IsValidServer(const QString &address) const;
    void OnLoaded(const SnmpResult &result) override;

private:
    // Daylight saving can be switched on only in a zone that keeps it.
    void UpdateDaylightSaving();
    // The server address is checked (an empty one writes 0.0.0.0), then
    // the page is written.
    void OnApplyClicked();

    QString m_modelFolder;
    QList<int> m_daylight;
    bool m_zoneRuleAfterRefresh = true;
};
