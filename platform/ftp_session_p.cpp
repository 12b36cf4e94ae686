/*
 * Serves one client over its FTP control connection. Received bytes gather in m_input, are cut
 * into lines, looked up in a command table and handed to a handler, which answers through Reply.
 * PASV, EPSV, PORT or EPRT must first leave a data connection in m_data; LIST, NLST, RETR or STOR
 * then fills a Job and gives it to RunTransfer, whose signals carry the work on to EndTransfer.
 * While m_busy is set, other commands than ABOR and QUIT wait in m_input. Accounts, reports and
 * statistics are reached through m_context.
 */
#include "platform/ftp_session_p.h"

#include "platform/ftp_accounts_p.h"
#include "platform/ftp_core_p.h"
#include "platform/ftp_data_p.h"
#include "platform/ftp_listing_p.h"
#include "platform/ftp_transfer_p.h"
#include "platform/app_paths.h"
#include "platform/data_folder_save_file.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>

namespace {

// Reply codes (RFC 959, RFC 2428, RFC 3659).
enum ReplyCode {
    // Preliminary: RunTransfer sends it before the data connection is open, and a second reply
    // follows with the outcome.
    kOpeningData = 150,
    kCommandOk = 200,
    kSystemStatus = 211,
    kFileStatus = 213,
    kSystemType = 215,
    kServiceReady = 220,
    kClosingControl = 221,
    // Doubles as the success code of FtpTransfer::Finished: OnTransferFinished takes a different
    // code as a failure and passes it on to the client.
    kClosingData = 226,
    kEnteringPassive = 227,
    kEnteringExtendedPassive = 229,
    kLoggedIn = 230,
    kFileActionOk = 250,
    kPathCreated = 257,
    kNeedPassword = 331,
    // Intermediate: RNFR is accepted, and the rename happens with the RNTO that has to come next.
    kPendingFurtherInformation = 350,
    kServiceClosing = 421,
    kCannotOpenData = 425,
    kTransferAborted = 426,
    kSyntaxError = 500,
    kArgumentError = 501,
    kNotImplemented = 502,
    kBadSequence = 503,
    kParameterNotImplemented = 504,
    kProtocolNotSupported = 522,
    kNotLoggedIn = 530,
    kFileUnavailable = 550,
};

// A client that sends this much without finishing a line, or piles up this
// much while a transfer runs, is not a client we can serve.
constexpr qsizetype kMaxInputBytes = 16 * 1024;
// A control connection without a command for this long is closed.
constexpr int kIdleTimeoutMs = 5 * 60 * 1000;

// Telnet: "interrupt process" and "data mark" precede ABOR; option
// negotiation takes one byte more.
constexpr unsigned char kTelnetIac = 0xff;
constexpr unsigned char kTelnetFirstOption = 0xfb; // WILL, WONT, DO, DONT follow

// Drops the Telnet commands some clients put in front of ABOR.
QByteArray StripTelnet(const QByteArray &line)
{
    QByteArray out;
    out.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (static_cast<unsigned char>(line[i]) != kTelnetIac) {
            out.append(line[i]);
            continue;
        }
        // IAC with a byte from 0xfb to 0xfe opens a three-byte option; with another byte it is a
        // two-byte command. For ff f4 ff f2 "ABOR", f4 and f2 are below 0xfb, so two pairs are
        // dropped and "ABOR" is left. The length test comes first because an IAC may be the last
        // byte of the line.
        const bool option = i + 1 < line.size()
                            && static_cast<unsigned char>(line[i + 1]) >= kTelnetFirstOption
                            && static_cast<unsigned char>(line[i + 1]) != kTelnetIac;
        // The loop's own ++i passes the last skipped byte, so 1 drops two bytes in total and 2
        // drops three. A sequence cut short by the end of the line just ends the loop.
        i += option ? 2 : 1;
    }
    return out;
}

// Gives the first word of a raw line in upper case, for decisions taken apart from the command
// lookup: what may run during a transfer and what must be masked in the report. Trimming also
// removes the carriage return, so "abor\r" gives "ABOR".
QByteArray VerbOf(const QByteArray &line)
{
    const QByteArray clean = StripTelnet(line).trimmed();
    const qsizetype space = clean.indexOf(' ');
    return (space < 0 ? clean : clean.left(space)).toUpper();
}

// A path inside a 257 reply, its quotes doubled.
QString Quoted(const QString &path)
{
    // A copy, because replace() works in place. The path /a"b comes out as "/a""b", which lets the
    // client tell a quote in the name from the closing one.
    QString inner = path;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString ByteCount(qint64 bytes)
{
    return QString::number(bytes) + QStringLiteral(" bytes");
}

// LIST and NLST take "ls" options such as "-la" before the path; they do
// not change what we list.
QString WithoutOptions(const QString &argument)
{
    // Strips option words one at a time: "-l -a logs" becomes "-a logs", then "logs". With "-la"
    // alone nothing is left, and SendListing takes the empty result as the current folder.
    QString rest = argument.trimmed();
    while (rest.startsWith(QLatin1Char('-'))) {
        const qsizetype space = rest.indexOf(QLatin1Char(' '));
        rest = space < 0 ? QString() : rest.mid(space + 1).trimmed();
    }
    return rest;
}

} // namespace

// Returns the table entry for a verb, or nullptr when there is none. The comparison is exact, so
// the verb must already be in upper case. The table is static, which keeps the returned pointer
// valid after the call. PASS is not marked as needing an argument, so an empty password reaches
// CheckLogin and is judged there.
const FtpSession::Command *FtpSession::FindCommand(const QByteArray &verb)
{
    // verb, handler, needs a login, needs an argument
    static const Command commands[] = {
        {"USER", &FtpSession::CmdUser, false, true},
        {"PASS", &FtpSession::CmdPass, false, false},
        {"SYST", &FtpSession::CmdSyst, false, false},
        {"FEAT", &FtpSession::CmdFeat, false, false},
        {"OPTS", &FtpSession::CmdOpts, false, true},
        {"NOOP", &FtpSession::CmdNoop, false, false},
        {"QUIT", &FtpSession::CmdQuit, false, false},
        {"ABOR", &FtpSession::CmdAbor, false, false},
        {"PWD", &FtpSession::CmdPwd, true, false},
        {"XPWD", &FtpSession::CmdPwd, true, false},
        {"CWD", &FtpSession::CmdCwd, true, true},
        {"XCWD", &FtpSession::CmdCwd, true, true},
        {"CDUP", &FtpSession::CmdCdup, true, false},
        {"XCUP", &FtpSession::CmdCdup, true, false},
        {"TYPE", &FtpSession::CmdType, true, true},
        {"MODE", &FtpSession::CmdMode, true, true},
        {"STRU", &FtpSession::CmdStru, true, true},
        {"PASV", &FtpSession::CmdPasv, true, false},
        {"EPSV", &FtpSession::CmdEpsv, true, false},
        {"PORT", &FtpSession::CmdPort, true, true},
        {"EPRT", &FtpSession::CmdEprt, true, true},
        {"LIST", &FtpSession::CmdList, true, false},
        {"NLST", &FtpSession::CmdNlst, true, false},
        {"RETR", &FtpSession::CmdRetr, true, true},
        {"STOR", &FtpSession::CmdStor, true, true},
        {"SIZE", &FtpSession::CmdSize, true, true},
        {"MDTM", &FtpSession::CmdMdtm, true, true},
        {"DELE", &FtpSession::CmdDele, true, true},
        {"MKD", &FtpSession::CmdMkd, true, true},
        {"XMKD", &FtpSession::CmdMkd, true, true},
        {"RMD", &FtpSession::CmdRmd, true, true},
        {"XRMD", &FtpSession::CmdRmd, true, true},
        {"RNFR", &FtpSession::CmdRnfr, true, true},
        {"RNTO", &FtpSession::CmdRnto, true, true},
    };
    for (const Command &command : commands) {
        if (verb == command.verb)
            return &command;
    }
    return nullptr;
}

// Takes over an already connected socket. Both addresses are read here and kept, because the
// socket no longer gives its peer address once it is disconnected, while the log-out line still
// has to name the client. They are also what logins and data connections are later checked
// against.
FtpSession::FtpSession(QTcpSocket *control, FtpContext &context, QObject *parent)
    : QObject(parent),
      m_control(control),
      m_context(context),
      m_peer(FtpPlainAddress(control->peerAddress())),
      m_local(FtpPlainAddress(control->localAddress()))
{
    // As a child of the session the socket is destroyed along with it.
    m_control->setParent(this);
    connect(m_control, &QTcpSocket::readyRead, this, &FtpSession::OnReadyRead);
    connect(m_control, &QTcpSocket::disconnected, this, &FtpSession::OnControlClosed);
    m_idle.setSingleShot(true);
    // Runs when the idle time has passed without a command. RunTransfer stops this timer, so a
    // long transfer does not lead here.
    connect(&m_idle, &QTimer::timeout, this, [this] {
        Reply(kServiceClosing, QStringLiteral("Idle time-out: closing the control connection."));
        Quit();
    });
    // Counts up here and is not lowered by the session, unlike the sessions count below, which the
    // destructor takes back. One is a total, the other the number open now.
    ++m_context.statistics.connections;
    ++m_context.statistics.sessions;
}

FtpSession::~FtpSession()
{
    // The transfer first, so that closing its connection reaches no one.
    delete m_transfer;
    // Goes second because the transfer works on the socket this object holds. Either pointer may
    // be null, which delete accepts.
    delete m_data;
    --m_context.statistics.sessions;
}

// Kept apart from the constructor: until the owner calls it, no greeting is sent and no idle time
// runs.
void FtpSession::Begin()
{
    Reply(kServiceReady, QStringLiteral("Airwarden FTP server ready."));
    m_idle.start(kIdleTimeoutMs);
}

// ---------------------------------------------------------------------------
// Control connection

void FtpSession::OnReadyRead()
{
    // A read can bring half a line or several lines, so the new bytes join whatever was left over
    // from earlier reads.
    m_input += m_control->readAll();
    // Measured before lines are cut out, so commands held back during a transfer count too, and so
    // does a burst of complete short ones. The limit is 16 * 1024 = 16384 bytes; exactly that many
    // still pass.
    if (m_input.size() > kMaxInputBytes) {
        m_input.clear();
        Reply(kSyntaxError, QStringLiteral("Command line too long."));
        Quit();
        return;
    }
    ProcessInput();
}

// Executes the complete lines in m_input in their order. It is called when bytes arrive and again,
// queued, after a transfer. Both flags are tested afresh for each line because the line before may
// have changed them: with PASV, RETR and NOOP in one packet, an accepted RETR sets m_busy and NOOP
// stays in the buffer until EndTransfer's queued call.
void FtpSession::ProcessInput()
{
    while (!m_quitting) {
        const qsizetype end = m_input.indexOf('\n');
        // The rest is an unfinished line; it stays in the buffer until more bytes bring its line
        // feed.
        if (end < 0)
            return;
        const QByteArray line = m_input.left(end);
        // While a transfer runs only ABOR and QUIT are taken at once; the
        // other commands wait for its end.
        if (m_busy) {
            // Only peeks at the line. Returning leaves it at the head of the buffer, which keeps
            // the waiting commands in the order they were sent.
            const QByteArray verb = VerbOf(line);
            if (verb != "ABOR" && verb != "QUIT")
                return;
        }
        // The line leaves the buffer before it runs, so another pass through this function cannot
        // execute it a second time. The extra 1 removes the line feed.
        m_input.remove(0, end + 1);
        Execute(line);
    }
}

// Runs one line: reports it, restarts the idle clock, then checks it against the table's flags
// before calling the handler. The login test precedes the argument test, so a bare RETR before
// login is answered with 530 and not 501.
void FtpSession::Execute(const QByteArray &rawLine)
{
    QByteArray line = StripTelnet(rawLine);
    // The line was cut at the line feed; a carriage return left here would become the last
    // character of a file name or password.
    if (line.endsWith('\r'))
        line.chop(1);
    // The first blank alone separates verb and argument. Later blanks stay, so "RETR new
    // image.bin" asks for "new image.bin".
    const qsizetype space = line.indexOf(' ');
    const QByteArray verb = (space < 0 ? line : line.left(space)).toUpper();
    const QString argument = space < 0 ? QString() : QString::fromUtf8(line.mid(space + 1));
    // Judged on the trimmed line, so no stray blank can bring a password out.
    const bool secret = VerbOf(line) == "PASS";
    // Reported before the checks below, so unknown and refused commands show up in the traffic as
    // well.
    m_context.reporter.Report(FtpEventTraffic, 0,
                              Who() + QStringLiteral(" < ")
                                  + (secret ? QStringLiteral("PASS ****") : QString::fromUtf8(line)));
    // ABOR and QUIT can get here during a transfer, when the timer is meant to stand still;
    // EndTransfer starts it again.
    if (!m_busy)
        m_idle.start(kIdleTimeoutMs);
    // A rename takes two commands in a row.
    if (verb != "RNTO")
        m_renameFrom.clear();

    const Command *command = FindCommand(verb);
    if (!command) {
        Reply(kNotImplemented, QStringLiteral("Command not implemented."));
        return;
    }
    if (command->needsLogin && !m_loggedIn) {
        Reply(kNotLoggedIn, QStringLiteral("Please log in with USER and PASS first."));
        return;
    }
    if (command->needsArgument && argument.isEmpty()) {
        Reply(kArgumentError, QString::fromLatin1(verb) + QStringLiteral(" needs an argument."));
        return;
    }
    // A QString can hold a NUL, but a C string ends at one, so the name checked and the name used
    // could differ. Testing here spares the handlers from doing it.
    if (argument.contains(QChar(0))) {
        Reply(kArgumentError, QStringLiteral("Arguments may not contain NUL characters."));
        return;
    }
    (this->*command->handler)(argument);
}

// Sends a one-line reply and reports the same text as traffic. The socket buffers the bytes, so
// the caller does not wait for the client. A handler has to send exactly one final reply per
// command, or the client's count of answers goes wrong.
void FtpSession::Reply(int code, const QString &text)
{
    QString line = QString::number(code) + QLatin1Char(' ') + text;
    // Names the client chose may hold line breaks; a reply stays one line.
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // The line end is added after the replacement above, so it is the one line break the reply
    // contains.
    m_control->write(line.toUtf8() + "\r\n");
    m_context.reporter.Report(FtpEventTraffic, code, Who() + QStringLiteral(" > ") + line);
}

// RFC 959 multi-line reply: "code-" on the first line, "code " on the last;
// the lines between begin with a blank (RFC 2389's feature lines do).
void FtpSession::ReplyLines(int code, const QStringList &lines)
{
    // Stops one short of the end, since Reply writes the last line with its "code " form. The list
    // must hold at least one line. Line breaks inside a line are not replaced here as they are in
    // Reply, so the lines have to be free of them. FEAT thus goes out as "211-Features:", the
    // feature lines and "211 End".
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QString line = i == 0 ? QString::number(code) + QLatin1Char('-') + lines[i] : lines[i];
        m_control->write(line.toUtf8() + "\r\n");
        m_context.reporter.Report(FtpEventTraffic, code, Who() + QStringLiteral(" > ") + line);
    }
    Reply(code, lines.last());
}

// Reached through the socket's disconnected signal, whether the client left or Quit closed the
// connection. A running transfer is dropped without a reply, as there is nobody to read it. The
// signal comes last, when the session holds no transfer and counts as logged out.
void FtpSession::OnControlClosed()
{
    if (m_busy)
        EndTransfer();
    if (m_loggedIn) {
        m_context.reporter.Report(FtpEventSession, kClosingControl,
                                  Who() + QStringLiteral(" logged out"));
    }
    m_loggedIn = false;
    emit Ended();
}

// Ends the session in an orderly way. The flag stops ProcessInput from taking more lines and
// EndTransfer from restarting the idle timer. disconnectFromHost() first lets waiting bytes go
// out, so a Reply made just before is still sent; OnControlClosed does the rest.
void FtpSession::Quit()
{
    m_quitting = true;
    m_idle.stop();
    m_control->disconnectFromHost();
}

// ---------------------------------------------------------------------------
// Reports

QString FtpSession::Who() const
{
    const QString user = m_user.isEmpty() ? QStringLiteral("client") : m_user;
    // Both places are filled in a single call, so a user name that itself contains "%2" is left as
    // it is. With two calls in a row the second would replace it.
    return QStringLiteral("FTP %1 from %2").arg(user, m_peer.toString());
}

// Goes to the callback as an error event and sends nothing to the client; the caller adds its own
// Reply.
void FtpSession::ReportError(int code, const QString &text) const
{
    m_context.reporter.Report(FtpEventError, code, text);
}

// ---------------------------------------------------------------------------
// Paths

QString FtpSession::Locate(const QString &argument, FtpPath::Need need, QString *virtualPath)
{
    // Works in two steps: Virtual() combines the argument with m_cwd into a path as the client
    // sees it, and Resolve() maps that into the login's home folder. An empty result means the
    // refusal is already reported and answered with 550, so callers simply return; a further reply
    // would be one too many.
    const std::optional<QString> path = FtpPath::Virtual(m_cwd, argument);
    if (!path) {
        RefusePath(argument, QStringLiteral("outside the home folder"));
        return QString();
    }
    // The home folder is asked for at each call and not kept in the session, so a folder set with
    // UpdateHomeDir counts from the next path on.
    const FtpPath::Real real = FtpPath::Resolve(m_context.accounts.HomeOf(m_user), *path, need);
    if (real.path.isEmpty()) {
        RefusePath(argument, real.error);
        return QString();
    }
    if (virtualPath)
        *virtualPath = *path;
    return real.path;
}

// The caller works out `allowed`; the report and the 550 reply for a refusal are shared here.
// Handlers call this before Locate, so a login that may not write is not told whether the path
// exists.
bool FtpSession::Permits(bool allowed, const QString &verb, const QString &argument)
{
    if (allowed)
        return true;
    ReportError(kFileUnavailable,
                Who() + QStringLiteral(": %1 %2 refused: this login may not write there").arg(verb, argument));
    Reply(kFileUnavailable, QStringLiteral("%1: permission denied.").arg(argument));
    return false;
}

bool FtpSession::MayChange(const QString &verb, const QString &argument)
{
    // Asked anew for each command, which is how SetUserAccess reaches a session that is already
    // open.
    return Permits(m_context.accounts.MayChange(m_user), verb, argument);
}

// Serves Locate and the handlers for whatever goes wrong with a path. It sends the command's final
// reply, so callers return straight after it.
void FtpSession::RefusePath(const QString &argument, const QString &reason)
{
    ReportError(kFileUnavailable,
                Who() + QStringLiteral(": %1 refused: %2").arg(argument, reason));
    Reply(kFileUnavailable, QStringLiteral("%1: %2.").arg(argument, reason));
}

// ---------------------------------------------------------------------------
// Data connections and transfers

bool FtpSession::PrepareData()
{
    // EndTransfer clears m_data, so each transfer needs its own PASV, EPSV, PORT or EPRT
    // beforehand.
    if (m_data)
        return true;
    Reply(kCannotOpenData, QStringLiteral("Use PASV, EPSV, PORT or EPRT first."));
    return false;
}

// Replaces an earlier data connection by one that listens on the address the client reached the
// server on. Returns the port; 0 means that m_data is null again and 425 has been sent. The
// success reply is left to the caller because PASV and EPSV word it differently.
quint16 FtpSession::OpenPassive()
{
    DropData();
    m_data = new FtpDataConnection(m_peer, this);
    // A refused stranger is reported and nothing more: m_data is kept and the control connection
    // gets no reply, so the client's own transfer is not given up.
    connect(m_data, &FtpDataConnection::Refused, this, [this](const QHostAddress &stranger) {
        ReportError(kCannotOpenData, Who()
                                         + QStringLiteral(": data connection from %1 refused: "
                                                          "not the client's address")
                                               .arg(stranger.toString()));
    });
    QString error;
    const quint16 port = m_data->Listen(m_local, &error);
    if (port == 0) {
        DropData();
        Reply(kCannotOpenData, QStringLiteral("Cannot open a passive port: %1.").arg(error));
    }
    return port;
}

// Starts the part of a transfer that runs on signals. Opened leads to StartTransfer and from there
// to OnTransferFinished; Failed is answered with 425 right here. Both ways finish in EndTransfer.
// m_data must be set, which callers make sure of with PrepareData.
void FtpSession::RunTransfer(Job job, const QString &opening)
{
    m_job = std::move(job);
    m_busy = true;
    // A transfer may take longer than the idle time, and the control connection is silent
    // meanwhile.
    m_idle.stop();
    Reply(kOpeningData, opening);
    // Connected before Open() is called, so a signal sent from inside it is not missed.
    connect(m_data, &FtpDataConnection::Opened, this, &FtpSession::StartTransfer);
    connect(m_data, &FtpDataConnection::Failed, this, [this](const QString &reason) {
        const QString what = m_job.description.isEmpty() ? QStringLiteral("listing")
                                                         : m_job.description;
        ReportError(kCannotOpenData, Who() + QStringLiteral(": %1 failed: %2").arg(what, reason));
        Reply(kCannotOpenData, QStringLiteral("Cannot open the data connection: %1.").arg(reason));
        EndTransfer();
    });
    m_data->Open();
}

void FtpSession::StartTransfer()
{
    QTcpSocket *socket = m_data->Socket();
    // A sink marks an upload; without one the source is sent. The device moves into the transfer,
    // while the description and size stay in m_job for the closing report.
    m_transfer = m_job.sink ? new FtpTransfer(socket, std::move(m_job.sink), m_job.text, this)
                            : new FtpTransfer(socket, std::move(m_job.source), m_job.text, this);
    connect(m_transfer, &FtpTransfer::Finished, this, &FtpSession::OnTransferFinished);
    // Started once the connection is open, so the time spent waiting for it does not count towards
    // the reported duration.
    m_transferClock.start();
    // An empty description marks a listing, which is reported only when it fails. A negative size
    // stands for an unknown one and leaves the brackets out.
    if (!m_job.description.isEmpty()) {
        const QString size = m_job.size < 0 ? QString()
                                            : QStringLiteral(" (%1)").arg(ByteCount(m_job.size));
        m_context.reporter.Report(FtpEventTransfer, kOpeningData,
                                  Who() + QStringLiteral(": %1 begun%2").arg(m_job.description, size));
    }
    m_transfer->Start();
}

void FtpSession::OnTransferFinished(int code, const QString &reason)
{
    // Read first, because EndTransfer lets go of m_transfer.
    const qint64 bytes = m_transfer->FileBytes();
    const bool listing = m_job.description.isEmpty();
    const QString what = listing ? QStringLiteral("listing") : m_job.description;
    if (code != kClosingData) {
        ReportError(code, Who()
                              + QStringLiteral(": %1 failed after %2: %3")
                                    .arg(what, ByteCount(bytes), reason));
        Reply(code, QStringLiteral("Transfer failed: %1.").arg(reason));
        EndTransfer();
        return;
    }
    // Listings do not count as files. Failed transfers have returned above, so the statistics hold
    // completed files only.
    if (!listing) {
        FtpStatistics &statistics = m_context.statistics;
        if (m_job.upload) {
            ++statistics.filesReceived;
            statistics.bytesReceived += bytes;
        } else {
            ++statistics.filesSent;
            statistics.bytesSent += bytes;
        }
        // Milliseconds to seconds, shown with one decimal: 2340 ms is reported as 2.3 s.
        const double seconds = m_transferClock.elapsed() / 1000.0;
        m_context.reporter.Report(FtpEventTransfer, kClosingData,
                                  Who()
                                      + QStringLiteral(": %1 ended: %2 in %3 s")
                                            .arg(what, ByteCount(bytes),
                                                 QString::number(seconds, 'f', 1)));
    }
    Reply(kClosingData, QStringLiteral("Transfer complete (%1).").arg(ByteCount(bytes)));
    EndTransfer();
}

// The common end of a transfer, whether it succeeded, failed, was aborted or lost its client. It
// sends no reply; that is the caller's part. ProcessInput is queued and not called directly, so it
// runs after the present handler has returned: the replies CmdAbor sends after this call still
// precede those to the waiting commands.
void FtpSession::EndTransfer()
{
    DropData();
    // Also frees a source or sink that StartTransfer did not take over because the connection
    // could not be opened.
    m_job = Job();
    m_busy = false;
    if (!m_quitting)
        m_idle.start(kIdleTimeoutMs);
    // Commands that arrived during the transfer.
    QMetaObject::invokeMethod(this, &FtpSession::ProcessInput, Qt::QueuedConnection);
}

// Lets go of the data connection and the transfer on it; either may be missing. It is used between
// transfers too, when a new PASV or PORT replaces an unused connection. Since it can run inside a
// signal of one of these objects, they are deleted later and not on the spot.
void FtpSession::DropData()
{
    if (m_transfer) {
        m_transfer->Abort();
        // A late Finished would reach OnTransferFinished, which reads m_transfer, by then null.
        m_transfer->disconnect(this);
        m_transfer->deleteLater();
        m_transfer = nullptr;
    }
    if (m_data) {
        // Disconnected before Close(), so that nothing the closing sets off comes back to the
        // session as a failure.
        m_data->disconnect(this);
        m_data->Close();
        m_data->deleteLater();
        m_data = nullptr;
    }
}

// Builds the whole listing in memory before the transfer begins. A bad path can thus still be
// refused with a plain 550, and the client gets one consistent state of the folder. `names`
// selects the bare names of NLST over the long lines of LIST.
void FtpSession::SendListing(const QString &argument, bool names)
{
    if (!PrepareData())
        return;
    const QString path = WithoutOptions(argument);
    QString virtualPath;
    const QString real = Locate(path.isEmpty() ? QStringLiteral(".") : path,
                                FtpPath::Need::Existing, &virtualPath);
    if (real.isEmpty())
        return;
    const QFileInfo info(real);
    // Taken once, so that all entries are formatted against the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    QByteArray listing;
    if (info.isDir()) {
        const QString home = m_context.accounts.HomeOf(m_user);
        // The root already ends in a slash; adding another would give "//name".
        const QString prefix = virtualPath == QLatin1String("/") ? virtualPath
                                                                  : virtualPath + QLatin1Char('/');
        const QFileInfoList entries = QDir(real).entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo &entry : entries) {
            // Links that lead out of the home folder, or nowhere, are not
            // there for the client.
            const QString entryPath = prefix + entry.fileName();
            if (FtpPath::Resolve(home, entryPath, FtpPath::Need::Existing).path.isEmpty())
                continue;
            listing += names ? FtpListing::NameLine(entry.fileName())
                             : FtpListing::LongLine(entry, now);
        }
    } else {
        // For a single file NLST returns the path as the client wrote it, without the options.
        listing += names ? FtpListing::NameLine(path) : FtpListing::LongLine(info, now);
    }
    auto buffer = std::make_unique<QBuffer>();
    // Set before open(), because QBuffer does not accept new data while it is open.
    buffer->setData(listing);
    buffer->open(QIODevice::ReadOnly);
    // The description stays empty, which is how StartTransfer and OnTransferFinished recognise a
    // listing. The client's TYPE setting is not passed on either.
    Job job;
    job.source = std::move(buffer);
    RunTransfer(std::move(job), QStringLiteral("Opening ASCII mode data connection for the file list."));
}

// ---------------------------------------------------------------------------
// Login and session settings

void FtpSession::CmdUser(const QString &argument)
{
    // A new USER ends the present login at once; until PASS succeeds, commands that need a login
    // get 530. The answer is the same for known and unknown names, as the name is judged together
    // with the password.
    m_user = argument;
    m_loggedIn = false;
    Reply(kNeedPassword, QStringLiteral("Password required for %1.").arg(argument));
}

// Accepts a password only between USER and a successful login, otherwise 503. Both kinds of
// refusal give the client the same text, while the report states the real reason. Each clears
// m_user, so another attempt has to begin with USER again.
void FtpSession::CmdPass(const QString &argument)
{
    if (m_user.isEmpty() || m_loggedIn) {
        Reply(kBadSequence, QStringLiteral("Log in with USER first."));
        return;
    }
    if (!m_context.accounts.CheckLogin(m_user, argument)) {
        ++m_context.statistics.failedLogins;
        ReportError(kNotLoggedIn, QStringLiteral("FTP login of %1 from %2 refused: wrong user "
                                                 "name or password")
                                      .arg(m_user, m_peer.toString()));
        m_user.clear();
        Reply(kNotLoggedIn, QStringLiteral("Login incorrect."));
        return;
    }
    // Checked after the password. The local address is needed too, because a login without a
    // client list is taken only from a client that connects from the address it reaches the server
    // on.
    if (!m_context.accounts.TakesClient(m_user, m_peer, m_local)) {
        ++m_context.statistics.failedLogins;
        ReportError(kNotLoggedIn, QStringLiteral("FTP login of %1 from %2 refused: not an address "
                                                 "this login is for")
                                      .arg(m_user, m_peer.toString()));
        m_user.clear();
        Reply(kNotLoggedIn, QStringLiteral("Login incorrect."));
        return;
    }
    m_loggedIn = true;
    // A second login on the same connection starts at its own root and not in the folder the
    // previous user had chosen.
    m_cwd = QStringLiteral("/");
    ++m_context.statistics.logins;
    m_context.reporter.Report(FtpEventSession, kLoggedIn, Who() + QStringLiteral(" logged in"));
    const QString home = m_context.accounts.HomeOf(m_user);
    // A missing home folder is reported but does not refuse the login, since another folder may
    // still be assigned while the session is open.
    if (!QFileInfo(home).isDir()) {
        ReportError(kFileUnavailable,
                    Who() + QStringLiteral(": the home folder \"%1\" does not exist").arg(home));
    }
    Reply(kLoggedIn, QStringLiteral("User %1 logged in.").arg(m_user));
}

void FtpSession::CmdSyst(const QString &)
{
    // Clients commonly choose how to read LIST lines by this answer, so it has to suit what
    // FtpListing::LongLine produces.
    Reply(kSystemType, QStringLiteral("UNIX Type: L8"));
}

void FtpSession::CmdFeat(const QString &)
{
    // The leading blank of the feature lines is part of the strings, as ReplyLines adds none. Keep
    // the list in step with the command table.
    ReplyLines(kSystemStatus, {QStringLiteral("Features:"), QStringLiteral(" EPRT"),
                               QStringLiteral(" EPSV"), QStringLiteral(" MDTM"),
                               QStringLiteral(" PASV"), QStringLiteral(" SIZE"),
                               QStringLiteral(" UTF8"), QStringLiteral("End")});
}

void FtpSession::CmdOpts(const QString &argument)
{
    // Nothing needs switching, since Execute and Reply use UTF-8 in any case. simplified() makes
    // "utf8  on" with two blanks match as well.
    if (argument.simplified().compare(QLatin1String("UTF8 ON"), Qt::CaseInsensitive) == 0)
        Reply(kCommandOk, QStringLiteral("UTF8 is always on."));
    else
        Reply(kArgumentError, QStringLiteral("Option not understood."));
}

void FtpSession::CmdPwd(const QString &)
{
    Reply(kPathCreated, Quoted(m_cwd) + QStringLiteral(" is the current folder."));
}

// m_cwd changes only after the path has proved to be an existing folder, so a failed CWD leaves
// the session where it was. It holds the path as the client sees it, not the one on disk.
void FtpSession::CmdCwd(const QString &argument)
{
    QString virtualPath;
    const QString real = Locate(argument, FtpPath::Need::Existing, &virtualPath);
    if (real.isEmpty())
        return;
    if (!QFileInfo(real).isDir()) {
        RefusePath(argument, QStringLiteral("not a folder"));
        return;
    }
    m_cwd = virtualPath;
    Reply(kFileActionOk, QStringLiteral("Folder changed to %1.").arg(virtualPath));
}

void FtpSession::CmdCdup(const QString &)
{
    // Goes through CmdCwd, so the same checks against the home folder apply as for a CWD the
    // client sends.
    CmdCwd(QStringLiteral(".."));
}

void FtpSession::CmdType(const QString &argument)
{
    const QString type = argument.simplified().toUpper();
    if (type == QLatin1String("A") || type == QLatin1String("A N")) {
        m_text = true;
        Reply(kCommandOk, QStringLiteral("Type set to A."));
    } else if (type == QLatin1String("I") || type == QLatin1String("L 8")) {
        m_text = false;
        Reply(kCommandOk, QStringLiteral("Type set to I."));
    } else {
        Reply(kParameterNotImplemented, QStringLiteral("Only types A and I are supported."));
    }
}

void FtpSession::CmdMode(const QString &argument)
{
    // Stream is the one mode there is, so nothing is stored; the same goes for the file structure
    // in CmdStru.
    if (argument.trimmed().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0)
        Reply(kCommandOk, QStringLiteral("Mode set to S."));
    else
        Reply(kParameterNotImplemented, QStringLiteral("Only stream mode is supported."));
}

void FtpSession::CmdStru(const QString &argument)
{
    if (argument.trimmed().compare(QLatin1String("F"), Qt::CaseInsensitive) == 0)
        Reply(kCommandOk, QStringLiteral("Structure set to F."));
    else
        Reply(kParameterNotImplemented, QStringLiteral("Only file structure is supported."));
}

// ---------------------------------------------------------------------------
// Passive and active mode

void FtpSession::CmdPasv(const QString &)
{
    if (m_epsvAll) {
        Reply(kBadSequence, QStringLiteral("Only EPSV after EPSV ALL."));
        return;
    }
    // The 227 reply has room for the four bytes of an IPv4 address only.
    if (m_local.protocol() != QAbstractSocket::IPv4Protocol) {
        Reply(kCannotOpenData, QStringLiteral("PASV works over IPv4 only: use EPSV."));
        return;
    }
    const quint16 port = OpenPassive();
    if (port == 0)
        return;
    const quint32 address = m_local.toIPv4Address();
    // Address and port go out byte by byte, the highest first: port 50000 is sent as 195,80,
    // because 195 * 256 + 80 = 50000.
    Reply(kEnteringPassive, QStringLiteral("Entering Passive Mode (%1,%2,%3,%4,%5,%6).")
                                .arg(address >> 24)
                                .arg((address >> 16) & 0xff)
                                .arg((address >> 8) & 0xff)
                                .arg(address & 0xff)
                                .arg(port >> 8)
                                .arg(port & 0xff));
}

void FtpSession::CmdEpsv(const QString &argument)
{
    const QString protocol = argument.trimmed();
    if (protocol.compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0) {
        // Nothing here sets it back, so PASV, PORT and EPRT are refused for the rest of the
        // connection, even after a new USER.
        m_epsvAll = true;
        Reply(kCommandOk, QStringLiteral("EPSV ALL accepted."));
        return;
    }
    // RFC 2428 network protocol numbers.
    const QString own = m_local.protocol() == QAbstractSocket::IPv4Protocol ? QStringLiteral("1")
                                                                             : QStringLiteral("2");
    // Without an argument the protocol of the control connection is used. A number must name that
    // same protocol, and the refusal tells the client which one to ask for.
    if (!protocol.isEmpty() && protocol != own) {
        Reply(kProtocolNotSupported, QStringLiteral("Network protocol not supported, use (%1)").arg(own));
        return;
    }
    // On 0 OpenPassive has already replied. The success reply carries the port alone; the client
    // connects to the address it uses for the control connection.
    const quint16 port = OpenPassive();
    if (port != 0)
        Reply(kEnteringExtendedPassive, QStringLiteral("Entering Extended Passive Mode (|||%1|).").arg(port));
}

void FtpSession::CmdPort(const QString &argument)
{
    if (m_epsvAll) {
        Reply(kBadSequence, QStringLiteral("Only EPSV after EPSV ALL."));
        return;
    }
    const QStringList fields = argument.trimmed().split(QLatin1Char(','));
    // Zeroed, so that the port below is computed from defined values even when the loop stops
    // early at a bad field.
    quint32 numbers[6] = {};
    bool valid = fields.size() == 6;
    for (qsizetype i = 0; valid && i < 6; ++i) {
        // toUInt() clears the flag for anything that is not an unsigned number, and that ends the
        // loop. The limit of 255 keeps each field within one byte, so the shifts below cannot run
        // into each other.
        numbers[i] = fields[i].trimmed().toUInt(&valid);
        valid = valid && numbers[i] <= 255;
    }
    // The last two fields are the high and low byte: 4,1 gives 4 * 256 + 1 = 1025.
    const quint16 port = quint16(numbers[4] << 8 | numbers[5]);
    if (!valid || port == 0) {
        Reply(kArgumentError, QStringLiteral("Syntax error in PORT: h1,h2,h3,h4,p1,p2 expected."));
        return;
    }
    const QHostAddress address(numbers[0] << 24 | numbers[1] << 16 | numbers[2] << 8 | numbers[3]);
    ActiveTarget(QStringLiteral("PORT"), address, port);
}

void FtpSession::CmdEprt(const QString &argument)
{
    if (m_epsvAll) {
        Reply(kBadSequence, QStringLiteral("Only EPSV after EPSV ALL."));
        return;
    }
    // |protocol|address|port| with any printable delimiter in place of '|'.
    const QString text = argument.trimmed();
    // The first character serves as the delimiter. A correct argument begins and ends with it, so
    // it splits into five fields: an empty one, protocol, address, port and another empty one.
    const QStringList fields = text.isEmpty() ? QStringList() : text.split(text.front());
    bool portValid = false;
    const uint port = fields.size() == 5 ? fields[3].toUInt(&portValid) : 0;
    QHostAddress address;
    // The field count is tested first, so the fields are read only when there are five. The upper
    // limit matters because toUInt() accepts larger numbers: 65536 would become port 0 in the
    // conversion to quint16.
    if (fields.size() != 5 || !fields[0].isEmpty() || !fields[4].isEmpty()
        || !address.setAddress(fields[2]) || !portValid || port == 0 || port > 0xffff) {
        Reply(kArgumentError, QStringLiteral("Syntax error in EPRT: |protocol|address|port| expected."));
        return;
    }
    const bool ipv4 = address.protocol() == QAbstractSocket::IPv4Protocol;
    // The protocol number has to agree with the kind of address that was actually given.
    if (fields[1] != (ipv4 ? QLatin1String("1") : QLatin1String("2"))) {
        Reply(kProtocolNotSupported, QStringLiteral("Network protocol not supported, use (1,2)"));
        return;
    }
    ActiveTarget(QStringLiteral("EPRT"), address, quint16(port));
}

// Active mode connects to the client of this control connection only: a
// client that could name another host would make us attack it for him
// ("FTP bounce").
void FtpSession::ActiveTarget(const QString &command, const QHostAddress &address, quint16 port)
{
    // m_peer went through FtpPlainAddress in the constructor, so the address must too, or the same
    // client could look like two.
    if (FtpPlainAddress(address) != m_peer) {
        ReportError(kParameterNotImplemented,
                    Who() + QStringLiteral(": %1 to %2 refused: not the client's address")
                                .arg(command, address.toString()));
        Reply(kParameterNotImplemented,
              QStringLiteral("Active mode connects to the client's own address only."));
        return;
    }
    // Comes after the check, so a refused command leaves an earlier data connection in place.
    DropData();
    m_data = new FtpDataConnection(m_peer, this);
    // The target is handed over now; RunTransfer calls Open() when a transfer command arrives.
    m_data->Target(m_local, address, port);
    Reply(kCommandOk, QStringLiteral("%1 command successful.").arg(command));
}

// ---------------------------------------------------------------------------
// Files and folders

void FtpSession::CmdList(const QString &argument)
{
    SendListing(argument, false);
}

void FtpSession::CmdNlst(const QString &argument)
{
    SendListing(argument, true);
}

// Checks the data connection, the path and the kind of entry, then opens the file, all before
// RunTransfer. A failure therefore gets one plain error reply without a 150 before it, and m_data
// stays usable for another attempt.
void FtpSession::CmdRetr(const QString &argument)
{
    if (!PrepareData())
        return;
    QString virtualPath;
    const QString real = Locate(argument, FtpPath::Need::Existing, &virtualPath);
    if (real.isEmpty())
        return;
    if (!QFileInfo(real).isFile()) {
        RefusePath(argument, QStringLiteral("not a plain file"));
        return;
    }
    auto file = std::make_unique<QFile>(real);
    if (!file->open(QIODevice::ReadOnly)) {
        RefusePath(argument, QStringLiteral("cannot be read: ") + file->errorString());
        return;
    }
    Job job;
    // Reports and replies use the path as the client sees it, not the one on disk.
    job.description = QStringLiteral("download of ") + virtualPath;
    job.size = file->size();
    job.text = m_text;
    // Moved last, because size() above still needs the file.
    job.source = std::move(file);
    const QString opening = QStringLiteral("Opening %1 mode data connection for %2 (%3).")
                                .arg(m_text ? QStringLiteral("ASCII") : QStringLiteral("BINARY"),
                                     virtualPath, ByteCount(job.size));
    RunTransfer(std::move(job), opening);
}

void FtpSession::CmdStor(const QString &argument)
{
    // MayStore judges the path as the client sees it, so that is worked out before Locate. A path
    // that Virtual() cannot place counts as not permitted.
    const std::optional<QString> target = FtpPath::Virtual(m_cwd, argument);
    if (!Permits(target && m_context.accounts.MayStore(m_user, *target), QStringLiteral("STOR"), argument))
        return;
    if (!PrepareData())
        return;
    QString virtualPath;
    const QString real = Locate(argument, FtpPath::Need::NewEntry, &virtualPath);
    if (real.isEmpty())
        return;
    // Only a folder is turned away; a file already there under that name is no obstacle, unlike in
    // CmdMkd and CmdRnto.
    if (QFileInfo(real).isDir()) {
        RefusePath(argument, QStringLiteral("is a folder"));
        return;
    }
    auto file = std::make_unique<CDataFolderSaveFile>(real);
    if (!file->open(QIODevice::WriteOnly)) {
        RefusePath(argument, QStringLiteral("cannot be written: ") + file->errorString());
        return;
    }
    // What devices put (their settings, passwords too) is the owner's only.
    file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // No size is set, since the client does not announce one. `upload` selects the counters for
    // received files.
    Job job;
    job.description = QStringLiteral("upload of ") + virtualPath;
    job.upload = true;
    job.text = m_text;
    job.sink = std::move(file);
    const QString opening = QStringLiteral("Opening %1 mode data connection for %2.")
                                .arg(m_text ? QStringLiteral("ASCII") : QStringLiteral("BINARY"),
                                     virtualPath);
    RunTransfer(std::move(job), opening);
}

void FtpSession::CmdSize(const QString &argument)
{
    const QString real = Locate(argument, FtpPath::Need::Existing);
    if (real.isEmpty())
        return;
    const QFileInfo info(real);
    if (!info.isFile()) {
        RefusePath(argument, QStringLiteral("not a plain file"));
        return;
    }
    Reply(kFileStatus, QString::number(info.size()));
}

void FtpSession::CmdMdtm(const QString &argument)
{
    const QString real = Locate(argument, FtpPath::Need::Existing);
    if (real.isEmpty())
        return;
    // RFC 3659 defines the time as UTC, so the local time is converted first.
    const QDateTime modified = QFileInfo(real).lastModified().toUTC();
    Reply(kFileStatus, modified.toString(QStringLiteral("yyyyMMddhhmmss")));
}

void FtpSession::CmdDele(const QString &argument)
{
    if (!MayChange(QStringLiteral("DELE"), argument))
        return;
    QString virtualPath;
    const QString real = Locate(argument, FtpPath::Need::ExistingEntry, &virtualPath);
    if (real.isEmpty())
        return;
    const QFileInfo info(real);
    // isDir() follows links, so a link to a folder looks like one. Such a link is removed here as
    // an entry of its own, and CmdRmd refuses it.
    if (info.isDir() && !info.isSymLink()) {
        RefusePath(argument, QStringLiteral("is a folder (use RMD)"));
        return;
    }
    if (!QFile::remove(real)) {
        RefusePath(argument, QStringLiteral("cannot be deleted"));
        return;
    }
    Reply(kFileActionOk, QStringLiteral("Deleted %1.").arg(virtualPath));
}

void FtpSession::CmdMkd(const QString &argument)
{
    if (!MayChange(QStringLiteral("MKD"), argument))
        return;
    QString virtualPath;
    const QString real = Locate(argument, FtpPath::Need::NewEntry, &virtualPath);
    if (real.isEmpty())
        return;
    // Tested separately to give the client a precise reason. mkdir() would fail as well, but
    // without saying why.
    if (QFileInfo::exists(real)) {
        RefusePath(argument, QStringLiteral("already exists"));
        return;
    }
    if (!QDir().mkdir(real, AppPaths::NewFolderMode(real))) {
        RefusePath(argument, QStringLiteral("cannot be made"));
        return;
    }
    Reply(kPathCreated, Quoted(virtualPath) + QStringLiteral(" created."));
}

void FtpSession::CmdRmd(const QString &argument)
{
    if (!MayChange(QStringLiteral("RMD"), argument))
        return;
    QString virtualPath;
    const QString real = Locate(argument, FtpPath::Need::ExistingEntry, &virtualPath);
    if (real.isEmpty())
        return;
    const QFileInfo info(real);
    // The counterpart of the test in CmdDele: real folders only, links go through DELE.
    if (!info.isDir() || info.isSymLink()) {
        RefusePath(argument, QStringLiteral("not a folder"));
        return;
    }
    if (!QDir().rmdir(real)) {
        RefusePath(argument, QStringLiteral("cannot be removed (is it empty?)"));
        return;
    }
    Reply(kFileActionOk, QStringLiteral("Removed %1.").arg(virtualPath));
}

void FtpSession::CmdRnfr(const QString &argument)
{
    if (!MayChange(QStringLiteral("RNFR"), argument))
        return;
    const QString real = Locate(argument, FtpPath::Need::ExistingEntry);
    if (real.isEmpty())
        return;
    // Holds the resolved path on disk. Execute clears it before the handler of any command but
    // RNTO, so a failed RNFR leaves it empty.
    m_renameFrom = real;
    Reply(kPendingFurtherInformation, QStringLiteral("Ready for RNTO."));
}

void FtpSession::CmdRnto(const QString &argument)
{
    // Copied and cleared first, so one RNFR serves a single RNTO, whatever its outcome.
    const QString from = m_renameFrom;
    m_renameFrom.clear();
    // Asked again although RNFR did so, because the login's access may have changed between the
    // two commands.
    if (!MayChange(QStringLiteral("RNTO"), argument))
        return;
    if (from.isEmpty()) {
        Reply(kBadSequence, QStringLiteral("RNFR first."));
        return;
    }
    QString virtualPath;
    const QString target = Locate(argument, FtpPath::Need::EntryName, &virtualPath);
    if (target.isEmpty())
        return;
    const QFileInfo existing(target);
    // exists() is false for a link whose target is missing, so isSymLink() is needed to see that
    // the name is taken.
    if (existing.exists() || existing.isSymLink()) {
        RefusePath(argument, QStringLiteral("already exists"));
        return;
    }
    if (!QDir().rename(from, target)) {
        RefusePath(argument, QStringLiteral("cannot be renamed"));
        return;
    }
    Reply(kFileActionOk, QStringLiteral("Renamed to %1.").arg(virtualPath));
}

// ---------------------------------------------------------------------------
// Control

void FtpSession::CmdNoop(const QString &)
{
    // The useful effect lies in Execute, which restarts the idle clock for this command as for
    // others.
    Reply(kCommandOk, QStringLiteral("NOOP ok."));
}

void FtpSession::CmdQuit(const QString &)
{
    // A running transfer is cut off without a 426 of its own; the client gets only the 221. Quit
    // then stops the idle timer that EndTransfer has just started.
    if (m_busy)
        EndTransfer();
    Reply(kClosingControl, QStringLiteral("Goodbye."));
    Quit();
}

void FtpSession::CmdAbor(const QString &)
{
    if (!m_busy) {
        // Gives up a connection that was prepared but not used, so the next transfer needs a new
        // PASV, EPSV, PORT or EPRT.
        DropData();
        Reply(kClosingData, QStringLiteral("No transfer to abort."));
        return;
    }
    // Between the 150 reply and the opening of the data connection there is no transfer object
    // yet, so the count is 0. Bytes and description are read before EndTransfer clears them.
    const qint64 bytes = m_transfer ? m_transfer->FileBytes() : 0;
    const QString what = m_job.description.isEmpty() ? QStringLiteral("listing") : m_job.description;
    ReportError(kTransferAborted, Who()
                                      + QStringLiteral(": %1 aborted by the client after %2")
                                            .arg(what, ByteCount(bytes)));
    EndTransfer();
    // Two replies are due: 426 ends the interrupted transfer command, and the 226 after it answers
    // ABOR itself.
    Reply(kTransferAborted, QStringLiteral("Transfer aborted."));
    Reply(kClosingData, QStringLiteral("Abort successful."));
}
