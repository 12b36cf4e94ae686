#pragma once

#include "plugins/shell/device_file_pages.h"
#include "plugins/shell/plugin_page.h"

#include <functional>
#include <memory>

class CPageBinder;
class QFormLayout;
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
    // A binder of its own per fetch: a later fetch supersedes an earlier one,
    // whose answer (however late) is dropped with its binder.
    CPageBinder *NewFetchBinder();
    void OnGetLogWritten(const SnmpResult &result);
    void OnReceived(const QString &path);
    void OnFailed();
    void OnClear();
    void StopReceiving();

    int m_logWaitMs;
    const SnmpVarEntry *m_fetchTable = nullptr;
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
// and the e-mail notice through an SMTP server. On models with an e-mail
// account its rows (port, user name, password) show only for a device that
// answers them, and the mail schedule and the account are written after the
// log and the notice, one table after the other.
class CLogSettingsPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CLogSettingsPage(const DeviceFilePages &pages, QWidget *parent = nullptr);
    // Whether the device answered the e-mail account at the last read.
    bool AccountAnswered() const { return m_accountAnswered; }

    // The check of a sender or recipient address: a local part and a
    // domain of at least two labels, each piece of letters, digits, "_",
    // "-" and single dots inside it.
    static bool IsValidEmailAddress(const QString &address);

protected:
    void PrepareRequests() override;
    void OnLoaded(const SnmpResult &result) override;
    bool OwnRequestsBusy() const override;

private:
    void AddAccountRows(const DeviceFilePages &pages, QFormLayout *smtpForm, QWidget *smtpGroup);
    void AddScheduleRows(const DeviceFilePages &pages, QFormLayout *smtpForm, QWidget *smtpGroup);
    CPageBinder *MakeOwnBinder(const SnmpVarEntry *table, int listType);
    void LoadAccountAndSchedule();
    void OnAccountLoaded(const SnmpResult &result);
    void OnScheduleLoaded(const SnmpResult &result);
    // The account's checks before it is written; false when one refused.
    bool CheckAccount();
    void OnApplyClicked();
    void FinishApply(const SnmpResult &result);
    void FollowSmtpEnable();
    void SetSmtpEntries(bool on);

    CPageBinder *m_log = nullptr;
    CPageBinder *m_smtp = nullptr;
    CPageBinder *m_account = nullptr;
    CPageBinder *m_schedule = nullptr;
    bool m_accountAnswered = false;
    bool m_writing = false;
    bool m_mailFormChecked = true;
    bool m_replyTexts = false;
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
