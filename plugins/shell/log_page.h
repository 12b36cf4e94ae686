#pragma once

#include "plugins/shell/device_file_pages.h"
#include "plugins/shell/plugin_page.h"

#include <memory>

class CPageBinder;
class QLabel;
class CTftpReceiver;
class CTransferStaging;
class QRadioButton;
class QTreeWidget;

// One line of the device's log as the list shows it.
struct LogLine
{
    QString time;
    QString type;
    QString message;
};

// The View Log part: the device sends its log file by TFTP to a receiver
// that listens only for this request (the device's address, the one name,
// a few MB, a private folder); the list shows the file once it has arrived.
// Clear empties the device's log. The objects are the model's (`DeviceFilePages`).
class CLogViewPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CLogViewPage(const DeviceFilePages &pages, QWidget *parent = nullptr);
    ~CLogViewPage() override;

    // Asks the device for its log.
    void RequestLog();
    // A line of the log file: the time before the first TAB (trimmed), the
    // type between the first "[" after it and the next "]", the message
    // after that "]".
    static LogLine ParseLine(const QString &line);
    // The same with the time ended by `separator` (the model's, e.g. " | ").
    static LogLine ParseLine(const QString &line, const QString &separator);
    // Every non-empty line of the file; false when it cannot be read.
    static bool ReadLog(const QString &path, QList<LogLine> *lines);
    static bool ReadLog(const QString &path, QList<LogLine> *lines, const QString &separator);
    // The UDP port the receiver listens on (69; tests may move it).
    static void SetTftpPort(quint16 port);

private:
    void OnGetLogWritten(const SnmpResult &result);
    void OnReceived(const QString &path);
    void OnFailed();
    void OnClear();
    void StopReceiving();

    int m_logWaitMs;
    QString m_separator;
    QTreeWidget *m_list = nullptr;
    QLabel *m_count = nullptr;
    CPageBinder *m_getLog = nullptr;
    CPageBinder *m_clear = nullptr;
    std::unique_ptr<CTftpReceiver> m_receiver;
    std::unique_ptr<CTransferStaging> m_folder;
    bool m_written = false;
    QString m_received;
};

// The Log Settings part: remote logging and the kinds of events logged,
// and the e-mail notice through an SMTP server.
class CLogSettingsPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CLogSettingsPage(const DeviceFilePages &pages, QWidget *parent = nullptr);

    // The check of a sender or recipient address: a local part and a
    // domain of at least two labels, each piece of letters, digits, "_",
    // "-" and single dots inside it.
    static bool IsValidEmailAddress(const QString &address);

protected:
    void PrepareRequests() override;
    void OnLoaded(const SnmpResult &result) override;

private:
    void OnApplyClicked();
    void OnLogWritten(const SnmpResult &result);
    void OnSmtpWritten(const SnmpResult &result);
    void FollowSmtpEnable();
    void SetSmtpEntries(bool on);

    CPageBinder *m_log = nullptr;
    CPageBinder *m_smtp = nullptr;
    bool m_applying = false;
};

// The Log page: View Log or Log Settings, switched by two radio buttons;
// the one shown is refreshed.
class CLogPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CLogPage(const DeviceFilePages &pages, QWidget *parent = nullptr);

    CLogViewPage *ViewPage() const { return m_view; }
    CLogSettingsPage *SettingsPage() const { return m_settings; }

protected:
    void OnLoaded(const SnmpResult &result) override;

private:
    void OnSelectLogKind();

    QRadioButton *m_viewRadio = nullptr;
    QRadioButton *m_settingsRadio = nullptr;
    CLogViewPage *m_view = nullptr;
    CLogSettingsPage *m_settings = nullptr;
};
