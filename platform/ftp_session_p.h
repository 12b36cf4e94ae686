#pragma once

#include "platform/ftp_path_p.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

struct FtpContext;
class FtpDataConnection;
class FtpTransfer;
class QIODevice;
class QSaveFile;
class QTcpSocket;

// One client's control connection: reads its commands, answers them per
// RFC 959 (with RFC 2428's EPSV and EPRT and RFC 3659's SIZE and MDTM) and
// runs its transfers one at a time. Lives on the server's thread.
class FtpSession : public QObject
{
    Q_OBJECT
public:
    FtpSession(QTcpSocket *control, FtpContext &context, QObject *parent);
    ~FtpSession() override;

    // Greets the client.
    void Begin();

signals:
    // The client has gone; the session may be deleted.
    void Ended();

private:
    using Handler = void (FtpSession::*)(const QString &argument);
    struct Command
    {
        const char *verb;
        Handler handler;
        bool needsLogin;
        bool needsArgument;
    };
    static const Command *FindCommand(const QByteArray &verb);

    // A transfer waiting for its data connection: a file or listing to send
    // (source) or a file to receive (sink).
    struct Job
    {
        QString description; // "download of /fw.bin"; empty for listings
        qint64 size = -1;    // of the file to send, when known
        bool upload = false;
        bool text = false;   // TYPE A conversion
        std::unique_ptr<QIODevice> source;
        std::unique_ptr<QSaveFile> sink;
    };

    // Control connection.
    void OnReadyRead();
    void ProcessInput();
    void Execute(const QByteArray &line);
    void Reply(int code, const QString &text);
    void ReplyLines(int code, const QStringList &lines);
    void OnControlClosed();
    void Quit();

    // Reports.
    QString Who() const;
    void ReportError(int code, const QString &text) const;

    // Paths: the real path for a client's argument, or empty after a 550.
    QString Locate(const QString &argument, FtpPath::Need need, QString *virtualPath = nullptr);
    void RefusePath(const QString &argument, const QString &reason);
    // A writing command the login may not give is refused (550) and
    // reported; true when it may go on.
    bool Permits(bool allowed, const QString &verb, const QString &argument);
    bool MayChange(const QString &verb, const QString &argument);

    // Data connections and transfers.
    bool PrepareData();
    quint16 OpenPassive();
    void RunTransfer(Job job, const QString &opening);
    void StartTransfer();
    void OnTransferFinished(int code, const QString &reason);
    void EndTransfer();
    void DropData();
    void SendListing(const QString &argument, bool names);

    // Commands.
    void CmdUser(const QString &argument);
    void CmdPass(const QString &argument);
    void CmdSyst(const QString &argument);
    void CmdFeat(const QString &argument);
    void CmdOpts(const QString &argument);
    void CmdPwd(const QString &argument);
    void CmdCwd(const QString &argument);
    void CmdCdup(const QString &argument);
    void CmdType(const QString &argument);
    void CmdMode(const QString &argument);
    void CmdStru(const QString &argument);
    void CmdPasv(const QString &argument);
    void CmdEpsv(const QString &argument);
    void CmdPort(const QString &argument);
    void CmdEprt(const QString &argument);
    void CmdList(const QString &argument);
    void CmdNlst(const QString &argument);
    void CmdRetr(const QString &argument);
    void CmdStor(const QString &argument);
    void CmdSize(const QString &argument);
    void CmdMdtm(const QString &argument);
    void CmdDele(const QString &argument);
    void CmdMkd(const QString &argument);
    void CmdRmd(const QString &argument);
    void CmdRnfr(const QString &argument);
    void CmdRnto(const QString &argument);
    void CmdNoop(const QString &argument);
    void CmdQuit(const QString &argument);
    void CmdAbor(const QString &argument);

    void ActiveTarget(const QString &command, const QHostAddress &address, quint16 port);

    QTcpSocket *m_control;
    FtpContext &m_context;
    QHostAddress m_peer;
    QHostAddress m_local;
    QByteArray m_input;
    QString m_user;
    bool m_loggedIn = false;
    QString m_cwd = QStringLiteral("/");
    bool m_text = false;    // TYPE A
    bool m_epsvAll = false; // EPSV ALL: passive only from now on
    QString m_renameFrom;   // real path after RNFR
    bool m_quitting = false;
    FtpDataConnection *m_data = nullptr;
    FtpTransfer *m_transfer = nullptr;
    Job m_job;
    bool m_busy = false; // a transfer command is running
    QElapsedTimer m_transferClock;
    QTimer m_idle;
};
