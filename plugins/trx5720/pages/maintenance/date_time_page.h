#pragma once

#include "plugins/trx5720/pages/trx_page.h"

#include <QDate>
#include <QList>

class QComboBox;
class QDateEdit;
class CImageButton;
class QTimeEdit;

namespace Trx5720 {

// The Date and Time page: the device's clock set by its NTP client (on or
// off, the server) or by hand (a date and a time sent as one text), its
// time zone, daylight saving on or off with its start and end, and the
// offset the device reports. Which zones keep daylight saving at all comes
// from "SNTPFile.RD" in the model's folder beside the plug-in, one digit
// per zone. The writes end in the window's apply step.
class CDateTimePage : public CTrxPage
{
    Q_OBJECT
public:
    // The manual date's range: the device's clock runs from 2002 to the
    // end of 2037.
    static QDate FirstDate() { return QDate(2002, 1, 1); }
    static QDate LastDate() { return QDate(2037, 12, 31); }

    explicit CDateTimePage(QWidget *parent = nullptr);

    // The manual time as the device takes it: "MM-DD-YYYY hh:mm:ss".
    static QString ManualTimeText(const QDateTime &when);
    // The time servers the default-server choice lists, from the settings
    // file beside the plug-in (one host name a line; the built-in list
    // when the file is missing).
    static QStringList DefaultServers();

protected:
    PageCheck Check() override;
    void MarkEntries(Request request) override;
    void OnLoaded(const SnmpResult &result) override;

private:
    bool Automatic() const;
    // Daylight saving can be switched on only in a zone that keeps it.
    void OnZoneChanged();
    void OnDaylightChanged();
    void OnNtpChanged();
    // "<<": the chosen default server, resolved to its IPv4 address now.
    void OnCopyServer();
    void OnCopyPcTime();
    void OnApplyClicked();

    CPageBinder *m_time = nullptr;
    CPageBinder *m_mode = nullptr;
    CPageBinder *m_dst = nullptr;
    // The time refresh table, on the hidden manual time: made and deleted
    // with the page, never loaded or applied.
    CPageBinder *m_timeRefresh = nullptr;
    QDateEdit *m_date = nullptr;
    QTimeEdit *m_clock = nullptr;
    CImageButton *m_copyServer = nullptr;
    QComboBox *m_servers = nullptr;
    CImageButton *m_copyPcTime = nullptr;
    QList<int> m_daylight;
};

} // namespace Trx5720
