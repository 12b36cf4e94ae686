/*
 * Fetches a device's log into a list, edits where the log and its mail notice go, and shows one of
 * these two pages by radio button. A fetch opens a TFTP receiver first, then writes this host's
 * address and a file name to the device; the list fills once both the file and the answer to that
 * write are in, in either order. An apply checks the fields, writes up to four tables one after
 * another and closes the settings step before it reports success. The optional account and
 * schedule are read after the main load.
 */
#include "plugins/shell/log_page.h"

#include "common/controls/list_columns.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/page_binder.h"
#include "platform/ftp_server.h"
#include "platform/tftp_receiver.h"
#include "platform/transfer_staging.h"
#include "plugins/shell/address_checks.h"
#include "plugins/shell/page_helpers.h"
#include "plugins/shell/plugin_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Positions in the model's log table. The field table below binds by these numbers, so their order
// must match that table's.
enum LogEntry { SystemLevel, WirelessLevel, NoticeLevel, RemoteLogState, LogServer };
// Positions in the mail notice's table; SetSmtpEntries also reaches the entries by them.
enum SmtpEntry { SmtpStatus, SmtpServer, SmtpSender, SmtpRecipient };
constexpr int kAddressLength = 64;

constexpr PageField kLogFields[] = {
    {QT_TRANSLATE_NOOP("CLogSettingsPage", "Log Server / IP Address"), "logServer", FieldKind::IpAddress, LogServer},
    {QT_TRANSLATE_NOOP("CLogSettingsPage", "Log Type"), "systemActivity", FieldKind::Check, SystemLevel},
    {"", "wirelessActivity", FieldKind::Check, WirelessLevel},
    {"", "notice", FieldKind::Check, NoticeLevel},
    // Hidden: whether the device logs remotely follows the server field.
    {"", "remoteLogState", FieldKind::Combo, RemoteLogState},
};

constexpr PageField kSmtpFields[] = {
    {QT_TRANSLATE_NOOP("CLogSettingsPage", "SMTP"), "smtpEnable", FieldKind::Check, SmtpStatus},
    {QT_TRANSLATE_NOOP("CLogSettingsPage", "SMTP Server / IP address "), "smtpServer", FieldKind::IpAddress,
     SmtpServer},
    {QT_TRANSLATE_NOOP("CLogSettingsPage", "SMTP Sender "), "smtpSender", FieldKind::Edit, SmtpSender, nullptr,
     kAddressLength},
    {QT_TRANSLATE_NOOP("CLogSettingsPage", "SMTP Recipient"), "smtpRecipient", FieldKind::Edit, SmtpRecipient,
     nullptr, kAddressLength},
};

// The e-mail notice's captions of a model that calls it an e-mail notice.
struct LogEmailCaption
{
    FieldHandle<QWidget> field;
    const char *caption;
};
// Applied over the SMTP captions once the rows are built, and only for a model with emailCaptions;
// the fields and their entries stay the same.
constexpr LogEmailCaption kLogEmailCaptions[] = {
    {FieldHandle<QWidget>::Of(kSmtpFields, "smtpEnable"), QT_TRANSLATE_NOOP("CLogSettingsPage", "Email Notification")},
    {FieldHandle<QWidget>::Of(kSmtpFields, "smtpServer"), QT_TRANSLATE_NOOP("CLogSettingsPage", "Email Server address")},
    {FieldHandle<QWidget>::Of(kSmtpFields, "smtpSender"), QT_TRANSLATE_NOOP("CLogSettingsPage", "From Email Address")},
    {FieldHandle<QWidget>::Of(kSmtpFields, "smtpRecipient"), QT_TRANSLATE_NOOP("CLogSettingsPage", "To Email Address")},
};

// The e-mail account's rows show only while the device answers the account.
enum LogSmtpAccountEntry { LogSmtpAccountName, LogSmtpAccountPassword, LogSmtpAccountPort };
// The switch the account rows hang on: off while the page is built, then set by OnAccountLoaded
// from the result of each account read.
constexpr char kLogSmtpAccountSwitch[] = "smtpAccountAnswered";
constexpr int kLogSmtpAccountLength = 64;
// Five digits are enough for 65535 but would also hold 70000, so CheckAccount tests the value too.
constexpr int kLogSmtpPortDigits = 5;
constexpr int kLogSmtpPortLowest = 1;
constexpr int kLogSmtpPortHighest = 65535;
constexpr char kLogSmtpDefaultPort[] = "25";

// Each row has two conditions: it shows while the account switch is on, and it can be edited while
// the notice's check box is on. CheckAccount relies on the second, as it skips disabled rows.
constexpr PageField kLogSmtpAccountFields[] = {
    PageField{QT_TRANSLATE_NOOP("CLogSettingsPage", "SMTP Port"), "smtpPort", FieldKind::Edit, LogSmtpAccountPort,
              nullptr, kLogSmtpPortDigits}
        .ShownWhen(kLogSmtpAccountSwitch, kFieldOn)
        .EnabledWhen("smtpEnable", kFieldOn),
    PageField{QT_TRANSLATE_NOOP("CLogSettingsPage", "User Name"), "smtpUserName", FieldKind::Edit, LogSmtpAccountName,
              nullptr, kLogSmtpAccountLength}
        .ShownWhen(kLogSmtpAccountSwitch, kFieldOn)
        .EnabledWhen("smtpEnable", kFieldOn),
    PageField{QT_TRANSLATE_NOOP("CLogSettingsPage", "Password"), "smtpPassword", FieldKind::Edit,
              LogSmtpAccountPassword, nullptr, kLogSmtpAccountLength}
        .Secret()
        .ShownWhen(kLogSmtpAccountSwitch, kFieldOn)
        .EnabledWhen("smtpEnable", kFieldOn),
    // Not sent: it must repeat the password.
    PageField{QT_TRANSLATE_NOOP("CLogSettingsPage", "Confirm Password"), "smtpPasswordConfirm", FieldKind::Edit, -1,
              nullptr, kLogSmtpAccountLength}
        .Secret()
        .ShownWhen(kLogSmtpAccountSwitch, kFieldOn)
        .EnabledWhen("smtpEnable", kFieldOn),
};

// The hours between mails: "0" to "24" in halves; the device keeps the text.
constexpr PageField kLogMailScheduleFields[] = {
    PageField{QT_TRANSLATE_NOOP("CLogSettingsPage", "Schedule"), "mailSchedule", FieldKind::Combo}
        .In(QT_TRANSLATE_NOOP("CLogSettingsPage", "Email Log Schedule"), "mailScheduleGroup")
        .OnLine("mailScheduleLine")
        .Unit(QT_TRANSLATE_NOOP("CLogSettingsPage", " hours or when Log is full ")),
    PageField{"", "mailScheduleValue", FieldKind::Edit, 0}.Hidden(),
};
// 48 half hours make 49 choices, since 0 is one of them.
constexpr int kLogMailScheduleHalfHours = 48;

constexpr PageField kLogApplyFields[] = {
    {QT_TRANSLATE_NOOP("CLogSettingsPage", "Apply"), "logApply", FieldKind::Button},
};

// The page's fields, by their tables.
constexpr auto kLogServerField = FieldHandle<CNotifyIPAddressCtrl>::Of(kLogFields, "logServer");
constexpr auto kLogSystemField = FieldHandle<QCheckBox>::Of(kLogFields, "systemActivity");
constexpr auto kLogWirelessField = FieldHandle<QCheckBox>::Of(kLogFields, "wirelessActivity");
constexpr auto kLogNoticeField = FieldHandle<QCheckBox>::Of(kLogFields, "notice");
constexpr auto kLogRemoteStateField = FieldHandle<QComboBox>::Of(kLogFields, "remoteLogState");
constexpr auto kLogSmtpEnableField = FieldHandle<QCheckBox>::Of(kSmtpFields, "smtpEnable");
constexpr auto kLogSmtpServerField = FieldHandle<CNotifyIPAddressCtrl>::Of(kSmtpFields, "smtpServer");
constexpr auto kLogSmtpSenderField = FieldHandle<QLineEdit>::Of(kSmtpFields, "smtpSender");
constexpr auto kLogSmtpRecipientField = FieldHandle<QLineEdit>::Of(kSmtpFields, "smtpRecipient");
constexpr auto kLogSmtpPortField = FieldHandle<QLineEdit>::Of(kLogSmtpAccountFields, "smtpPort");
constexpr auto kLogSmtpUserField = FieldHandle<QLineEdit>::Of(kLogSmtpAccountFields, "smtpUserName");
constexpr auto kLogSmtpPasswordField = FieldHandle<QLineEdit>::Of(kLogSmtpAccountFields, "smtpPassword");
constexpr auto kLogSmtpConfirmField = FieldHandle<QLineEdit>::Of(kLogSmtpAccountFields, "smtpPasswordConfirm");
constexpr auto kLogMailScheduleField = FieldHandle<QComboBox>::Of(kLogMailScheduleFields, "mailSchedule");
constexpr auto kLogMailScheduleValueField = FieldHandle<QLineEdit>::Of(kLogMailScheduleFields, "mailScheduleValue");
constexpr auto kLogApplyField = FieldHandle<QPushButton>::Of(kLogApplyFields, "logApply");

// Sent to the device as the file name and given to the receiver as the name to expect, so both
// must use this constant.
constexpr char kLogFileName[] = "LogFile.RD";
// The list's columns and the widths they open at; the Type column widens
// to its longest type (the devices write SYSTEM, WIRELESS and NOTICE).
enum LogViewColumn { kLogTimeColumn, kLogTypeColumn, kLogMessageColumn };
constexpr int kLogTimeWidth = 120;
constexpr int kLogTypeWidth = 60;
constexpr int kLogMessageWidth = 400;
using PluginPages::kNoAddress;
// The log the device sends may be this large.
constexpr qint64 kMaxLogBytes = 4 * 1024 * 1024;
// The receiver's wait for each block and its retries.
constexpr int kBlockWaitMs = 500;
constexpr int kBlockRetries = 3;

// One port shared by all log pages of the process; returning a reference lets SetTftpPort change
// it.
quint16 &TftpPort()
{
    static quint16 port = 69;
    return port;
}

// One piece of an address: letters, digits, "_", "-" and "." with no two
// of "." and "-" side by side and none of them at either end.
bool IsValidAddressPart(const QString &piece)
{
    // Two hyphens in a row are refused just as two dots are: a--b fails, a-b passes.
    for (const char *pair : {"..", "--", ".-", "-."}) {
        if (piece.contains(QLatin1String(pair)))
            return false;
    }
    // front() and back() need at least one character, so an empty piece skips this test.
    if (!piece.isEmpty()) {
        for (const QChar end : {piece.front(), piece.back()}) {
            if (end == QLatin1Char('.') || end == QLatin1Char('-'))
                return false;
        }
    }
    for (const QChar c : piece) {
        // isLetterOrNumber accepts the letters of every script; the ASCII test narrows it to the
        // plain ones.
        const bool ascii = c.unicode() < 128;
        if (!(ascii && (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-')
                        || c == QLatin1Char('.'))))
            return false;
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// View Log

CLogViewPage::CLogViewPage(const DeviceFilePages &pages, QWidget *parent)
    : CPluginPage(QStringLiteral("View Log"), parent), m_logWaitMs(pages.logWaitMs), m_fetchTable(pages.logFetch),
      m_separator(QLatin1String(pages.logTimeSeparator))
{
    auto *group = new QGroupBox(tr("View Log"), this);
    auto *layout = new QVBoxLayout(group);
    m_list = new QTreeWidget(group);
    m_list->setObjectName(QStringLiteral("logList"));
    m_list->setRootIsDecorated(false);
    m_list->setAllColumnsShowFocus(true);
    m_list->setHeaderLabels({tr("Time"), tr("Type"), tr("Message")});
    m_list->setColumnWidth(kLogTimeColumn, kLogTimeWidth);
    m_list->setColumnWidth(kLogTypeColumn, kLogTypeWidth);
    m_list->setColumnWidth(kLogMessageColumn, kLogMessageWidth);
    m_list->headerItem()->setTextAlignment(kLogTypeColumn, Qt::AlignHCenter);
    // The Message column fits a list narrower than the three widths.
    ListColumns::LetLastNarrow(m_list->header());
    layout->addWidget(m_list);
    auto *buttons = new QHBoxLayout;
    // m_count stays null for a model without the line count, which is why OnReceived tests it.
    if (pages.logLineCount) {
        buttons->addWidget(new QLabel(tr("Total Log:"), group));
        m_count = new QLabel(QStringLiteral("0"), group);
        m_count->setObjectName(QStringLiteral("logCount"));
        buttons->addWidget(m_count);
    }
    buttons->addStretch(1);
    auto *clear = CPluginPage::MakeButton(tr("Clear"), group);
    clear->setObjectName(QStringLiteral("logClear"));
    buttons->addWidget(clear);
    layout->addLayout(buttons);
    Form()->addRow(group);
    m_clear = new CPageBinder(this);
    m_clear->SetTable(pages.logClear, SVT_SV);
    // The list is emptied only when the device took the clear; a refused one leaves the rows and
    // shows the reply's message.
    connect(m_clear, &CPageBinderBase::Applied, this, [this](const SnmpResult &result) {
        if (result.code == 0)
            m_list->clear();
        ShowStatus(result.message);
    });
    connect(clear, &QPushButton::clicked, this, &CLogViewPage::OnClear);
}

CLogViewPage::~CLogViewPage()
{
    // A page closed during a fetch must not keep the port open, or the next page's receiver could
    // not use it.
    StopReceiving();
}

// Makes a new binder for each fetch instead of reusing the last one, so that a late answer to an
// older request cannot set m_written for the present one.
CPageBinder *CLogViewPage::NewFetchBinder()
{
    if (m_getLog) {
        // Superseded: its answer reaches no one, and it goes once it has one.
        m_getLog->disconnect(this);
        m_getLog->SetReportsErrors(false);
        // A busy binder still waits for its reply, so it is deleted when Applied comes; an idle
        // one would never emit it and goes now.
        if (m_getLog->IsBusy())
            connect(m_getLog, &CPageBinderBase::Applied, m_getLog, &QObject::deleteLater);
        else
            m_getLog->deleteLater();
    }
    m_getLog = new CPageBinder(this);
    m_getLog->setObjectName(QStringLiteral("logFetch"));
    m_getLog->SetTable(m_fetchTable, SVT_SV);
    connect(m_getLog, &CPageBinderBase::Applied, this, &CLogViewPage::OnGetLogWritten);
    return m_getLog;
}

// Counts from the next RequestLog, which reads the port as it fills in its request.
void CLogViewPage::SetTftpPort(quint16 port)
{
    TftpPort() = port;
}

LogLine CLogViewPage::ParseLine(const QString &line)
{
    return ParseLine(line, QStringLiteral("\t"));
}

// Splits a line into its time, the type between the first [ and the next ], and the message after
// that. With the separator " | ", the line "10:05 | [SYSTEM]Link up" is cut at 5: the time is
// "10:05", the rest "| [SYSTEM]Link up", the type "SYSTEM" and the message "Link up". Whatever
// stands between the separator and the [ is dropped.
LogLine CLogViewPage::ParseLine(const QString &line, const QString &separator)
{
    LogLine parsed;
    // The rest starts right after the separator's first character (a TAB,
    // or the blank before " | "'s bar).
    const int tab = line.indexOf(separator);
    // A line without the separator has no time, and the whole of it is searched for a type.
    const QString rest = tab < 0 ? line : line.mid(tab + 1);
    if (tab >= 0)
        parsed.time = line.left(tab).trimmed();
    const int open = rest.indexOf(QLatin1Char('['));
    // The search starts after the [, so a ] that comes before it is ignored.
    const int close = open < 0 ? -1 : rest.indexOf(QLatin1Char(']'), open + 1);
    if (open < 0) {
        parsed.message = rest;
    } else if (close < 0) {
        // An unclosed [ gives everything after it to the type and leaves the message empty.
        parsed.type = rest.mid(open + 1);
    } else {
        parsed.type = rest.mid(open + 1, close - open - 1);
        parsed.message = rest.mid(close + 1);
    }
    return parsed;
}

bool CLogViewPage::ReadLog(const QString &path, QList<LogLine> *lines)
{
    return ReadLog(path, lines, QStringLiteral("\t"));
}

// Returns false and leaves the caller's lines alone when the file cannot be opened; otherwise it
// replaces them. An empty file is a success with no lines.
bool CLogViewPage::ReadLog(const QString &path, QList<LogLine> *lines, const QString &separator)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    lines->clear();
    while (!file.atEnd()) {
        QString line = QString::fromUtf8(file.readLine());
        // readLine keeps the line end. It is cut before the test for emptiness, so a blank line
        // adds no entry.
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.isEmpty())
            lines->append(ParseLine(line, separator));
    }
    return true;
}

// Puts the fetch back into its idle state. It may be called when nothing is under way, as
// RequestLog does before each new fetch.
void CLogViewPage::StopReceiving()
{
    // The end may come from inside one of the receiver's own signals: it is
    // stopped (the port closed) at once and deleted later.
    if (m_receiver) {
        m_receiver->Stop();
        // release() gives up the pointer without deleting the receiver; reset() would destroy it
        // at once, perhaps while its own signal is still running.
        m_receiver.release()->deleteLater();
    }
    m_folder.reset();
    // Both values belong to one fetch: a stale m_written would let the next file be read before
    // its own write was answered.
    m_written = false;
    m_received.clear();
}

// Starts a fetch and ends one still under way. The order matters: the receiver listens before the
// device is told where to send, or a quick device could send to a closed port.
void CLogViewPage::RequestLog()
{
    StopReceiving();
    m_list->clear();
    // The test is optional; one that fails ends the request before a folder or a port is opened.
    const ConnectionTest test = PageConnectionTest();
    QString error;
    if (test && !test(&error)) {
        ShowStatus(error);
        return;
    }
    const QString agent = CPluginSettings::Module().AgentAddress();
    QString address;
    // The device must be told an address of this host. When none can be selected for its subnet,
    // the FTP server's address is used instead, unless there is no server or its address is empty
    // or the no-address value.
    if (!PluginPages::SelectLocalServerIpFor(&address, agent, PageHelpers::DeviceSubnetMask())) {
        CFTPServer *server = CPluginSettings::Module().FtpServer();
        address = server ? server->GetIpAddress() : QString();
        if (address.isEmpty() || address == QLatin1String(kNoAddress)) {
            Refuse({tr("Get Server IP fail."), nullptr});
            return;
        }
    }
    // A fresh private folder per request: no older file can be taken for
    // this one.
    m_folder = std::make_unique<CTransferStaging>();
    if (!m_folder->Open(&error)) {
        ShowStatus(error);
        m_folder.reset();
        return;
    }
    m_receiver = std::make_unique<CTftpReceiver>();
    m_receiver->SetTimeout(kBlockWaitMs, kBlockRetries);
    CTftpReceiver::Request request;
    request.port = TftpPort();
    request.sender = QHostAddress(agent);
    request.fileName = QLatin1String(kLogFileName);
    request.folder = m_folder->Folder();
    request.maxBytes = kMaxLogBytes;
    request.waitMs = m_logWaitMs;
    if (!m_receiver->Start(request)) {
        // The error text is read first, because StopReceiving gives the receiver up.
        ShowStatus(m_receiver->LastError());
        StopReceiving();
        return;
    }
    connect(m_receiver.get(), &CTftpReceiver::Received, this, [this](const QString &path) { OnReceived(path); });
    connect(m_receiver.get(), &CTftpReceiver::Failed, this, [this] { OnFailed(); });
    CPageBinder *fetch = NewFetchBinder();
    AimAtModuleAgent(fetch);
    // The values go to the table's entries 0, 1 and 2 in this order: this host's address, the file
    // name and the value 1.
    const QStringList values{address, QLatin1String(kLogFileName), QStringLiteral("1")};
    // When the write does not get under way no file will be sent, so the receiver is closed
    // without waiting.
    if (!Guard([&] { fetch->Apply(false, false, QStringLiteral("0,1,2"), &values); }))
        StopReceiving();
}

// Handles one half of a fetch, the device's answer to the write. The file is the other half, and
// whichever comes second leads to the log being read.
void CLogViewPage::OnGetLogWritten(const SnmpResult &result)
{
    // A refused write ends the fetch now instead of leaving the receiver to run out its wait.
    if (result.code != 0) {
        StopReceiving();
        ShowStatus(tr("Get file fail!"));
        return;
    }
    // Set before the call below, which would otherwise only store the path again.
    m_written = true;
    // The file may have arrived before the answer.
    if (!m_received.isEmpty())
        OnReceived(m_received);
}

// Called by the receiver, or by OnGetLogWritten for a file that came early. Until the write is
// answered it only keeps the path.
void CLogViewPage::OnReceived(const QString &path)
{
    if (!m_written) {
        m_received = path;
        return;
    }
    QList<LogLine> lines;
    const bool read = ReadLog(path, &lines, m_separator);
    // The file is read before this call because it lies in the folder given up here. After it,
    // path must not be used: it may refer to m_received, which is cleared too.
    StopReceiving();
    if (!read) {
        ShowStatus(tr("Get file fail!"));
        return;
    }
    // RequestLog emptied the list when the fetch began, so these rows do not mix with those of an
    // earlier log.
    for (const LogLine &line : std::as_const(lines)) {
        auto *item = new QTreeWidgetItem(m_list, {line.time, line.type, line.message});
        item->setTextAlignment(kLogTypeColumn, Qt::AlignHCenter);
    }
    // Every type shows whole: the column takes the width of the longest.
    m_list->resizeColumnToContents(kLogTypeColumn);
    // The opening width is the least: contents of 45 pixels leave the column at 60, contents of 85
    // widen it to 85.
    m_list->setColumnWidth(kLogTypeColumn, std::max(kLogTypeWidth, m_list->columnWidth(kLogTypeColumn)));
    // The count keeps its value when Clear empties the list.
    if (m_count)
        m_count->setText(QString::number(lines.size()));
    ShowStatus(tr("Get OK."));
}

void CLogViewPage::OnFailed()
{
    StopReceiving();
    ShowStatus(tr("Get file fail!"));
}

// The rows stay until the device answers; the handler connected in the constructor then empties
// the list on success and replaces this status text.
void CLogViewPage::OnClear()
{
    AimAtModuleAgent(m_clear);
    ShowStatus(tr("Clear..."));
    const QStringList values{QStringLiteral("1")};
    Guard([&] { m_clear->Apply(false, false, QStringLiteral("0"), &values); });
}

// ---------------------------------------------------------------------------
// Log Settings

CLogSettingsPage::CLogSettingsPage(const DeviceFilePages &pages, QWidget *parent)
    : CPluginPage(QStringLiteral("Log Settings"), parent), m_mailFormChecked(pages.mailAddressFormChecked),
      m_replyTexts(pages.logSetReplyTexts)
{
    // The page's two standing tables. The optional ones get binders from MakeOwnBinder, so that a
    // device without them does not fail the page's load.
    m_log = AddBinder(pages.logSettings, SVT_SV, 0, QStringLiteral("Log Settings"));
    m_smtp = AddBinder(pages.smtp, pages.smtpListType, 0, QStringLiteral("SMTP"));
    auto *logGroup = new QGroupBox(tr(" Log Settings"), this);
    auto *logForm = new QFormLayout(logGroup);
    AddFields(kLogFields, m_log, logForm, logGroup);
    Field(kLogSystemField)->setText(tr("System Activity "));
    Field(kLogWirelessField)->setText(tr("Wireless Activity "));
    Field(kLogNoticeField)->setText(tr("Notice"));
    // Hidden but still a field of the log table: OnApplyClicked sets it from the server field and
    // it is written with the others.
    Field(kLogRemoteStateField)->hide();
    auto *smtpGroup = new QGroupBox(tr(" SMTP"), this);
    auto *smtpForm = new QFormLayout(smtpGroup);
    AddFields(kSmtpFields, m_smtp, smtpForm, smtpGroup);
    Field(kLogSmtpEnableField)->setText(tr("Enable"));
    if (pages.emailCaptions) {
        smtpGroup->setTitle(tr(" Email Notification"));
        for (const LogEmailCaption &relabel : kLogEmailCaptions) {
            // labelForField may give null or a widget that is not a label; the cast then leaves
            // the row as it is.
            if (auto *label = qobject_cast<QLabel *>(smtpForm->labelForField(Field(relabel.field))))
                label->setText(tr(relabel.caption));
        }
    }
    // Rows join the form in the order of these calls, which keeps Apply at the bottom. Both
    // helpers add nothing for a model without their table.
    AddAccountRows(pages, smtpForm, smtpGroup);
    AddScheduleRows(pages, smtpForm, smtpGroup);
    AddFields(kLogApplyFields, nullptr, smtpForm, smtpGroup);
    Form()->addRow(logGroup);
    Form()->addRow(smtpGroup);
    connect(Field(kLogSmtpEnableField), &QCheckBox::toggled, this, &CLogSettingsPage::FollowSmtpEnable);
    connect(Field(kLogApplyField), &QPushButton::clicked, this, &CLogSettingsPage::OnApplyClicked);
}

CPageBinder *CLogSettingsPage::MakeOwnBinder(const SnmpVarEntry *table, int listType)
{
    auto *binder = new CPageBinder(this);
    binder->SetTable(table, listType);
    // A device without these objects is no error: the page tells of a
    // failed write itself.
    binder->SetReportsErrors(false);
    // OwnRequestsBusy counts this binder, so each change of its state is passed on to the page.
    connect(binder, &CPageBinderBase::BusyChanged, this, [this] { NoteBusyChange(); });
    return binder;
}

void CLogSettingsPage::AddAccountRows(const DeviceFilePages &pages, QFormLayout *smtpForm, QWidget *smtpGroup)
{
    if (!pages.smtpAccount)
        return;
    m_account = MakeOwnBinder(pages.smtpAccount, pages.smtpListType);
    // Off before the rows are added, so that they stay hidden until a read shows that the device
    // has the account.
    SetSwitch(kLogSmtpAccountSwitch, false);
    AddFields(kLogSmtpAccountFields, m_account, smtpForm, smtpGroup);
    // Keeps out letters and signs, but lets an empty field and numbers above 65535 through;
    // CheckAccount refuses those.
    Field(kLogSmtpPortField)->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
}

void CLogSettingsPage::AddScheduleRows(const DeviceFilePages &pages, QFormLayout *smtpForm, QWidget *smtpGroup)
{
    if (!pages.mailSchedule)
        return;
    m_schedule = MakeOwnBinder(pages.mailSchedule, pages.smtpListType);
    AddFields(kLogMailScheduleFields, m_schedule, smtpForm, smtpGroup);
    auto *schedule = Field(kLogMailScheduleField);
    // Odd steps are the half hours: 3 gives "1.5", 4 gives "2" and 48 gives "24".
    for (int half = 0; half <= kLogMailScheduleHalfHours; ++half)
        schedule->addItem(half % 2 ? QStringLiteral("%1.5").arg(half / 2) : QString::number(half / 2));
    // Nothing is chosen until the device's value is read, and OnApplyClicked does not write the
    // schedule in this state.
    schedule->setCurrentIndex(-1);
}

bool CLogSettingsPage::OwnRequestsBusy() const
{
    // A write lasts until the device answered its end.
    if (m_writing)
        return true;
    // Either pointer is null when the model has no such table.
    for (const CPageBinder *binder : {m_account, m_schedule}) {
        if (binder && binder->IsBusy())
            return true;
    }
    return false;
}

// Splits at the first @ and checks the pieces with IsValidAddressPart. The part before the @ may
// hold dots; the part after it must hold at least one. A further @ in a checked piece is refused,
// as it is not an accepted character.
bool CLogSettingsPage::IsValidEmailAddress(const QString &address)
{
    const int at = address.indexOf(QLatin1Char('@'));
    if (at < 0)
        return false;
    const QString local = address.left(at);
    const QString rest = address.mid(at + 1);
    if (local.isEmpty() || !IsValidAddressPart(local))
        return false;
    // For a part "b.c.d", first is "b", the remainder "c.d" and label "c".
    const int dot = rest.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const QString first = rest.left(dot);
    if (first.isEmpty() || !IsValidAddressPart(first))
        return false;
    const QString remainder = rest.mid(dot + 1);
    const int second = remainder.indexOf(QLatin1Char('.'));
    if (second < 0)
        return IsValidAddressPart(remainder);
    // What follows the second dot is not examined.
    const QString label = remainder.left(second);
    return !label.isEmpty() && IsValidAddressPart(label);
}

// Makes the three entries writable, or invalid so that a request leaves them out. SmtpStatus is
// not among them, so that switching the notice off still reaches the device.
void CLogSettingsPage::SetSmtpEntries(bool on)
{
    for (const int entry : {SmtpServer, SmtpSender, SmtpRecipient})
        m_smtp->VarList().GetAt(entry)->access = on ? AccessReadWrite : AccessInvalid;
}

// An apply with the notice off leaves the three mail entries invalid. They are restored here, or
// the next read would pass over them and the fields would keep old values.
void CLogSettingsPage::PrepareRequests()
{
    CPluginPage::PrepareRequests();
    SetSmtpEntries(true);
}

// Reads the optional tables in one sequence, the account first. A failed step does not stop the
// next, so a device without the account can still give its schedule.
void CLogSettingsPage::LoadAccountAndSchedule()
{
    QList<PageStep> steps;
    if (m_account) {
        AimAtModuleAgent(m_account);
        steps << PageStep::Read(m_account).ContinueOnFailure().OnResult(
            [this](const SnmpResult &result) { OnAccountLoaded(result); });
    }
    if (m_schedule) {
        AimAtModuleAgent(m_schedule);
        steps << PageStep::Read(m_schedule).ContinueOnFailure().OnResult(
            [this](const SnmpResult &result) { OnScheduleLoaded(result); });
    }
    if (!steps.isEmpty())
        RunInOrder(std::move(steps));
}

void CLogSettingsPage::OnAccountLoaded(const SnmpResult &result)
{
    // Decided anew at every read: older firmware lacks the account.
    m_accountAnswered = result.code == 0;
    SetSwitch(kLogSmtpAccountSwitch, m_accountAnswered);
    // The confirmation has no object in the device. Copying the password into it lets an untouched
    // page pass the comparison in CheckAccount.
    if (m_accountAnswered)
        Field(kLogSmtpConfirmField)->setText(Field(kLogSmtpPasswordField)->text());
}

void CLogSettingsPage::OnScheduleLoaded(const SnmpResult &result)
{
    if (result.code != 0)
        return;
    auto *schedule = Field(kLogMailScheduleField);
    // "1.5" selects index 3. A text that is not among the choices gives -1, which shows no choice
    // and keeps OnApplyClicked from overwriting the device's value.
    schedule->setCurrentIndex(schedule->findText(Field(kLogMailScheduleValueField)->text(), Qt::MatchExactly));
}

void CLogSettingsPage::OnLoaded(const SnmpResult &result)
{
    // After a failed main load the account is not asked for; handing the failure on hides its rows
    // as a failed account read would.
    if (result.code != 0) {
        if (m_account)
            OnAccountLoaded(result);
        return;
    }
    LoadAccountAndSchedule();
    auto *server = Field(kLogServerField);
    // The no-address value and a remote state of 0 both mean that no log server is in use. They
    // show as a blank field, which OnApplyClicked in turn reads as off.
    if (server->Address() == QLatin1String(kNoAddress)
        || Field(kLogRemoteStateField)->currentIndex() == 0)
        server->ClearAddress();
    auto *smtpServer = Field(kLogSmtpServerField);
    if (smtpServer->Address() == QLatin1String(kNoAddress))
        smtpServer->ClearAddress();
    // Called directly because toggled is emitted only when the check box changes; a load that
    // leaves it as it was would not update the three fields.
    FollowSmtpEnable();
}

// The account rows are not handled here, since their EnabledWhen condition follows the same check
// box.
void CLogSettingsPage::FollowSmtpEnable()
{
    const bool on = Field(kLogSmtpEnableField)->isChecked();
    Field(kLogSmtpServerField)->setEnabled(on);
    Field(kLogSmtpSenderField)->setEnabled(on);
    Field(kLogSmtpRecipientField)->setEnabled(on);
}

// Needs the account rows to exist, so the caller tests m_account first. It stops at the first bad
// field, in the order user name, port, password. An empty password passes when the confirmation is
// empty too.
bool CLogSettingsPage::CheckAccount()
{
    // Rows disabled (the notice off) are not checked and not written.
    auto *user = Field(kLogSmtpUserField);
    if (user->isEnabled() && user->text().isEmpty()) {
        Refuse({tr("Please input the User Name."), user});
        return false;
    }
    auto *port = Field(kLogSmtpPortField);
    bool number = false;
    // toInt fails on an empty text and leaves number false, so an empty port is refused just as 0
    // and 70000 are.
    const int value = port->text().toInt(&number);
    if (port->isEnabled() && (!number || value < kLogSmtpPortLowest || value > kLogSmtpPortHighest)) {
        // The refused text is replaced by the default of 25, which passes this test at the next
        // Apply.
        port->setText(QLatin1String(kLogSmtpDefaultPort));
        Refuse({tr("Invalid SMTP Port"), port});
        return false;
    }
    auto *password = Field(kLogSmtpPasswordField);
    auto *confirm = Field(kLogSmtpConfirmField);
    if (password->isEnabled() && password->text() != confirm->text()) {
        Refuse({tr("The Password is not match,Please enter again."), confirm});
        return false;
    }
    return true;
}

// Nothing is sent until every check has passed. Each refusal returns before m_writing is set, so
// the button works again at once.
void CLogSettingsPage::OnApplyClicked()
{
    // One write at a time; a read under way (the refresh after a write)
    // does not hold the button back.
    if (m_writing)
        return;
    auto *server = Field(kLogServerField);
    bool remote = false;
    // A blank server is accepted and means no remote logging; anything else must be a valid
    // address.
    if (!server->IsBlank()) {
        if (!PluginPages::IsValidIpAddress(server->Address())) {
            server->ClearAddress();
            Refuse({tr("Please input valid IP Address."), server});
            return;
        }
        remote = true;
    }
    // The three mail entries start left out and come back below only when the notice is on, so an
    // apply with it off writes just its status.
    SetSmtpEntries(false);
    const bool mailOn = Field(kLogSmtpEnableField)->isChecked();
    // The account takes part only if the model has its table, the device answered the last read of
    // it and the notice is on.
    const bool accountWritten = m_account && m_accountAnswered && mailOn;
    if (accountWritten && !CheckAccount())
        return;
    if (mailOn) {
        SetSmtpEntries(true);
        auto *smtpServer = Field(kLogSmtpServerField);
        if (!PluginPages::IsValidIpAddress(smtpServer->Address())) {
            smtpServer->ClearAddress();
            Refuse({tr("Please input valid IP Address."), smtpServer});
            return;
        }
        auto *sender = Field(kLogSmtpSenderField);
        auto *recipient = Field(kLogSmtpRecipientField);
        if (sender->text().isEmpty()) {
            Refuse({tr("You must input SMTP Sender!"), sender});
            return;
        }
        if (recipient->text().isEmpty()) {
            Refuse({tr("You must input SMTP Recipient!"), recipient});
            return;
        }
        // Models without the form check accept any sender and recipient that are not empty.
        if (m_mailFormChecked && !IsValidEmailAddress(sender->text())) {
            Refuse({tr("Wrong SMTP Sender format!"), sender, true});
            return;
        }
        if (m_mailFormChecked && !IsValidEmailAddress(recipient->text())) {
            Refuse({tr("Wrong SMTP Recipient format!"), recipient, true});
            return;
        }
    }
    // The hidden state goes with the address: 1 when there is a server, 0 when there is none.
    Field(kLogRemoteStateField)->setCurrentIndex(remote ? 1 : 0);
    // A blank server is written as the no-address value, which OnLoaded turns back into a blank
    // field.
    if (!remote)
        server->SetAddress(QLatin1String(kNoAddress));
    // One table after the other, each once the device took the one before:
    // the log, the notice, then (a device that answered the account) the
    // account and the schedule.
    QList<PageStep> steps{PageStep::Write(m_log), PageStep::Write(m_smtp)};
    for (CPageBinder *binder : {m_log, m_smtp, m_account, m_schedule}) {
        if (binder)
            AimAtModuleAgent(binder);
    }
    if (accountWritten)
        steps << PageStep::Write(m_account).ReportFailureToPage();
    // A schedule no one chose stays as the device has it.
    if (m_schedule && m_account && m_accountAnswered && Field(kLogMailScheduleField)->currentIndex() >= 0) {
        // Unlike the account, the schedule is written with the notice off as well. The step copies
        // the choice into the hidden edit just before it is sent, because that edit is the field
        // bound to the table.
        steps << PageStep::Write(m_schedule)
                     .Before([this] {
                         Field(kLogMailScheduleValueField)->setText(Field(kLogMailScheduleField)->currentText());
                     })
                     .ReportFailureToPage();
    }
    // Opens the settings step, which FinishApply must close with EndSettingsWrite whatever the
    // result.
    BeginSettingsWrite();
    // Set before the sequence starts and cleared only in FinishApply's callback, so a second click
    // in between does nothing.
    m_writing = true;
    NoteBusyChange();
    if (m_replyTexts)
        ShowStatus(tr("Set ..."));
    RunInOrder(std::move(steps), [this](const SnmpResult &result) { FinishApply(result); });
}

// Receives one result for the whole sequence. The callback below runs later, so it holds its own
// copy of that result.
void CLogSettingsPage::FinishApply(const SnmpResult &result)
{
    const bool written = result.code == 0;
    // Every path ends the window's step, a failed one without the device's
    // apply; the write is a success only once the device answered that.
    EndSettingsWrite(written, [this, result, written](const SnmpResult &answer) {
        // Cleared here and not when the last table is written, because the device's apply is still
        // part of the write.
        m_writing = false;
        NoteBusyChange();
        const bool ok = written && answer.code == 0;
        // The values are read back only after a success; after a failure the user's entries stay
        // in the fields for another try.
        if (ok)
            Refresh();
        // With reply texts, a failed write shows its own message, since the answer to the closing
        // step would not tell why it failed.
        if (m_replyTexts)
            ShowStatus(written ? answer.message : result.message);
        else
            ShowStatus(ok ? tr("Set Success.") : tr("Set Error."));
    });
}

// ---------------------------------------------------------------------------
// The container

CLogPage::CLogPage(const DeviceFilePages &pages, QWidget *parent) : CPluginPage(QStringLiteral("Log"), parent)
{
    auto *radios = new QHBoxLayout;
    m_viewRadio = new QRadioButton(tr("Log View"), this);
    m_viewRadio->setObjectName(QStringLiteral("logViewRadio"));
    m_settingsRadio = new QRadioButton(tr("Log Settings"), this);
    m_settingsRadio->setObjectName(QStringLiteral("logSettingsRadio"));
    // setChecked does not emit clicked, so choosing the view here fetches nothing; the first fetch
    // comes with OnLoaded.
    m_viewRadio->setChecked(true);
    radios->addWidget(m_viewRadio);
    radios->addWidget(m_settingsRadio);
    radios->addStretch(1);
    Form()->addRow(radios);
    auto *group = new QGroupBox(this);
    auto *stack = new QVBoxLayout(group);
    m_view = new CLogViewPage(pages, group);
    m_settings = new CLogSettingsPage(pages, group);
    stack->addWidget(m_view);
    stack->addWidget(m_settings);
    m_settings->hide();
    Form()->addRow(group);
    // The status texts of both inner pages pass through the container, so the host needs to listen
    // to this page alone.
    for (CPluginPage *page : {static_cast<CPluginPage *>(m_view), static_cast<CPluginPage *>(m_settings)})
        connect(page, &CSettingsPage::StatusText, this, &CSettingsPage::ShowStatus);
    connect(m_viewRadio, &QRadioButton::clicked, this, &CLogPage::OnSelectLogKind);
    connect(m_settingsRadio, &QRadioButton::clicked, this, &CLogPage::OnSelectLogKind);
}

// Loads whichever inner page is chosen, so refreshing the container fetches the log again or
// rereads the settings.
void CLogPage::OnLoaded(const SnmpResult &result)
{
    if (result.code == 0)
        OnSelectLogKind();
}

// A click on the radio button already chosen also comes here and loads its page again; RequestLog
// then ends the fetch before it.
void CLogPage::OnSelectLogKind()
{
    if (m_settingsRadio->isChecked()) {
        // Hiding the view does not stop a fetch under way; its rows still arrive in the hidden
        // list.
        m_view->hide();
        m_settings->show();
        m_settings->Refresh();
    } else {
        m_view->show();
        m_view->RequestLog();
        m_settings->hide();
    }
}
