/*
 * Receives a single file over TFTP, from one expected host and under one expected name, and stores
 * it in a given folder. Start binds the listening socket, whose handler refuses requests that do
 * not fit and hands the fitting one to Accept. Accept opens a hidden part file and a second
 * socket, over which data blocks are written and acknowledged one at a time until a short block
 * ends the file. The part file then takes its final name and Received is emitted, while errors and
 * timeouts clean up and emit Failed. A refusal alone does not end the wait, and Stop ends
 * everything without a signal.
 */
#include "platform/tftp_receiver.h"

#include "platform/app_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>
#include <QtEndian>

namespace {

// The values of both enums go out on the wire as they are, so they must keep the numbers TFTP
// gives them.
enum Opcode : quint16 { OpRead = 1, OpWrite = 2, OpData = 3, OpAck = 4, OpError = 5 };
enum ErrorCode : quint16 {
    ErrUndefined = 0,
    ErrAccess = 2,
    ErrDiskFull = 3,
    ErrIllegal = 4,
    ErrUnknownTid = 5,
};

// Request options are not read or answered, so the protocol's default block size holds. With the 4
// header bytes the largest data packet is 516 bytes.
constexpr int kBlockSize = 512;
constexpr int kMaxPacket = 4 + kBlockSize;
// A datagram larger than any TFTP packet we take is read and dropped whole.
constexpr int kMaxDatagram = 65536;

// Builds the 4-byte header, both numbers in network byte order: Packet(OpAck, 1) gives the bytes
// 0, 4, 0, 1.
QByteArray Packet(quint16 opcode, quint16 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(opcode, bytes.data());
    qToBigEndian(value, bytes.data() + 2);
    return bytes;
}

QByteArray ErrorPacket(quint16 code, const QString &text)
{
    return Packet(OpError, code) + text.toLatin1() + '\0';
}

// Does not check the length: callers make sure first that the packet holds at least at + 2 bytes.
quint16 Word(const QByteArray &bytes, int at)
{
    return qFromBigEndian<quint16>(bytes.constData() + at);
}

// The name and mode of a request, or false when they are not two
// NUL-ended texts.
bool ParseRequest(const QByteArray &packet, QByteArray *name, QByteArray *mode)
{
    // The search starts behind the 2 opcode bytes. For a write of "a.cfg" in mode "octet" nameEnd
    // is 7 and modeEnd 13, which gives mid(2, 5) and mid(8, 5). Whatever follows the second NUL is
    // ignored.
    const int nameEnd = packet.indexOf('\0', 2);
    if (nameEnd < 0)
        return false;
    const int modeEnd = packet.indexOf('\0', nameEnd + 1);
    if (modeEnd < 0)
        return false;
    *name = packet.mid(2, nameEnd - 2);
    *mode = packet.mid(nameEnd + 1, modeEnd - nameEnd - 1).toLower();
    return true;
}

// Start joins the name to the folder, so a separator or ".." in it would lead elsewhere. Names
// from the network are not tested here but compared with the name that passed.
bool IsBareName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && !name.contains(QChar(0));
}

// An IPv4 peer may arrive mapped into IPv6 on a dual-stack socket.
bool SameHost(const QHostAddress &a, const QHostAddress &b)
{
    return a.isEqual(b, QHostAddress::TolerantConversion);
}

// The plain IPv4 form of an address a dual-stack socket reports mapped into
// IPv6: an IPv4 sender is answered from an IPv4 socket.
QHostAddress TftpUnmapped(const QHostAddress &address)
{
    bool mapped = false;
    const quint32 ipv4 = address.toIPv4Address(&mapped);
    return mapped ? QHostAddress(ipv4) : address;
}

// Sockets are closed at once but deleted later: the end of a transfer may
// come from inside one of their own signals.
void Discard(std::unique_ptr<QUdpSocket> &socket)
{
    if (!socket)
        return;
    // Cuts the signal connections first, so no handler runs for this socket between now and its
    // deletion.
    socket->disconnect();
    socket->close();
    // Leaves the pointer null at once, which is how the other methods see that the socket is gone.
    socket.release()->deleteLater();
}

} // namespace

// The two sockets tell the state: neither when idle, listen alone while waiting, both during a
// transfer, and transfer alone while dallying after the file was stored. The methods test these
// pointers again after steps that may end the transfer, so both have to be changed through
// Discard.
class CTftpReceiverPrivate
{
public:
    explicit CTftpReceiverPrivate(CTftpReceiver *q) : q(q) {}

    void OnListenReadable();
    void OnTransferReadable();
    void OnPacketTimeout();
    void Accept(const QHostAddress &peer, quint16 port, const QHostAddress &local, bool netascii);
    void TakeData(const QByteArray &packet);
    bool Write(const QByteArray &block);
    void Complete();
    void Fail(const QString &reason, quint16 code, const QString &peerText);
    void Refuse(QUdpSocket *socket, const QHostAddress &peer, quint16 port, quint16 code,
                const QString &peerText, const QString &reason);
    void SendToSender(const QByteArray &packet);
    void EndTransfer(bool keepFile);
    void StopAll();

    CTftpReceiver *q;
    CTftpReceiver::Request request;
    int timeoutMs = 500;
    int retries = 3;
    QString lastError;

    std::unique_ptr<QUdpSocket> listen;
    std::unique_ptr<QUdpSocket> transfer;
    QTimer packetTimer;
    QTimer waitTimer;
    QFile part;
    QHostAddress peer;
    quint16 peerPort = 0;
    bool netascii = false;
    // Set when a netascii block ended in CR, whose meaning depends on the first byte of the next
    // block.
    bool pendingCr = false;
    bool dallying = false;
    // The last block written and acknowledged. It wraps from 65535 to 0, so a file may go on past
    // 65535 * 512 = 33553920 bytes.
    quint16 lastBlock = 0;
    // Bytes stored after netascii conversion, which can be fewer than the bytes received.
    qint64 written = 0;
    // Acknowledgements resent since the last new block.
    int tries = 0;
    QByteArray lastAck;
};

CTftpReceiver::CTftpReceiver(QObject *parent) : QObject(parent), d(new CTftpReceiverPrivate(this))
{
    d->packetTimer.setSingleShot(true);
    d->waitTimer.setSingleShot(true);
    connect(&d->packetTimer, &QTimer::timeout, this, [this] { d->OnPacketTimeout(); });
    connect(&d->waitTimer, &QTimer::timeout, this, [this] {
        if (!d->transfer)
            d->Fail(tr("No TFTP transfer arrived in time."), 0, QString());
    });
}

CTftpReceiver::~CTftpReceiver()
{
    d->StopAll();
}

// The lower bounds keep the timer from firing without a pause and let 0 retries mean failure at
// the first timeout. A timer already running keeps its old interval.
void CTftpReceiver::SetTimeout(int milliseconds, int retries)
{
    d->timeoutMs = qMax(1, milliseconds);
    d->retries = qMax(0, retries);
}

bool CTftpReceiver::Start(const Request &request)
{
    // Ends an earlier wait or transfer, even when the new request is then rejected. The checks run
    // before binding, so a false return leaves nothing listening.
    Stop();
    d->lastError.clear();
    if (!IsBareName(request.fileName)) {
        d->lastError = tr("\"%1\" is no bare file name.").arg(request.fileName);
        return false;
    }
    if (!QFileInfo(request.folder).isDir()) {
        d->lastError = tr("The folder \"%1\" does not exist.").arg(request.folder);
        return false;
    }
    auto socket = std::make_unique<QUdpSocket>();
    if (!socket->bind(request.listenAddress, request.port)) {
        const bool denied = socket->error() == QAbstractSocket::SocketAccessError;
        d->lastError = denied
                           ? tr("Binding UDP port %1 needs the CAP_NET_BIND_SERVICE capability or a lower "
                                "net.ipv4.ip_unprivileged_port_start (see the README).")
                                 .arg(request.port)
                           : tr("UDP port %1 cannot be bound: %2").arg(request.port).arg(socket->errorString());
        return false;
    }
    d->request = request;
    d->listen = std::move(socket);
    connect(d->listen.get(), &QUdpSocket::readyRead, this, [this] { d->OnListenReadable(); });
    // With waitMs at 0 or below no limit is set, and the receiver listens until a transfer ends or
    // Stop is called.
    if (request.waitMs > 0)
        d->waitTimer.start(request.waitMs);
    return true;
}

void CTftpReceiver::Stop()
{
    d->StopAll();
}

// Stays true during a transfer, but is already false while the last acknowledgement may still be
// repeated.
bool CTftpReceiver::IsListening() const
{
    return d->listen != nullptr;
}

// Holds the reason for a failed Start. Later errors do not appear here; they travel with the
// Failed signal.
QString CTftpReceiver::LastError() const
{
    return d->lastError;
}

void CTftpReceiverPrivate::StopAll()
{
    waitTimer.stop();
    EndTransfer(false);
    Discard(listen);
}

void CTftpReceiverPrivate::Refuse(QUdpSocket *socket, const QHostAddress &from, quint16 port, quint16 code,
                                  const QString &peerText, const QString &reason)
{
    socket->writeDatagram(ErrorPacket(code, peerText), from, port);
    emit q->Refused(reason);
}

void CTftpReceiverPrivate::OnListenReadable()
{
    // Refuse and Accept can lead to signals whose receiver calls Stop, so listen is tested again
    // before each datagram.
    while (listen && listen->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = listen->receiveDatagram(kMaxDatagram);
        if (!datagram.isValid())
            continue;
        const QHostAddress from = datagram.senderAddress();
        const quint16 port = quint16(datagram.senderPort());
        const QByteArray packet = datagram.data();
        const QString who = QStringLiteral("%1:%2").arg(from.toString()).arg(port);
        if (packet.size() < 4 || Word(packet, 0) != OpWrite) {
            const bool read = packet.size() >= 2 && Word(packet, 0) == OpRead;
            Refuse(listen.get(), from, port, read ? ErrAccess : ErrIllegal,
                   read ? QStringLiteral("Only writes are taken") : QStringLiteral("Illegal TFTP operation"),
                   CTftpReceiver::tr("A TFTP packet from %1 that is no write request was refused.").arg(who));
            continue;
        }
        QByteArray name;
        QByteArray mode;
        if (!ParseRequest(packet, &name, &mode)) {
            Refuse(listen.get(), from, port, ErrIllegal, QStringLiteral("Malformed request"),
                   CTftpReceiver::tr("A malformed TFTP request from %1 was refused.").arg(who));
            continue;
        }
        if (transfer) {
            // The sender's retry of the request we took: acknowledge again.
            if (SameHost(from, peer) && port == peerPort && lastBlock == 0 && !dallying) {
                SendToSender(lastAck);
            } else {
                Refuse(listen.get(), from, port, ErrAccess, QStringLiteral("Busy"),
                       CTftpReceiver::tr("A TFTP write from %1 came while another ran and was refused.")
                           .arg(who));
            }
            continue;
        }
        const QString nameText = QString::fromLatin1(name);
        // Sender, name and mode are checked before Accept, so a refused request touches neither
        // the part file nor the wait timer.
        if (!SameHost(from, request.sender)) {
            Refuse(listen.get(), from, port, ErrAccess, QStringLiteral("Access violation"),
                   CTftpReceiver::tr("A TFTP write of \"%1\" from %2, which is not the device, was refused.")
                       .arg(nameText, who));
            continue;
        }
        if (nameText != request.fileName) {
            Refuse(listen.get(), from, port, ErrAccess, QStringLiteral("Access violation"),
                   CTftpReceiver::tr("A TFTP write of \"%1\" from %2 was refused: only \"%3\" is taken.")
                       .arg(nameText, who, request.fileName));
            continue;
        }
        // ParseRequest has lowered the case, so a sender's "OCTET" passes too.
        if (mode != "octet" && mode != "netascii") {
            Refuse(listen.get(), from, port, ErrIllegal, QStringLiteral("Unsupported mode"),
                   CTftpReceiver::tr("A TFTP write from %1 in mode \"%2\" was refused.")
                       .arg(who, QString::fromLatin1(mode)));
            continue;
        }
        Accept(TftpUnmapped(from), port, TftpUnmapped(datagram.destinationAddress()), mode == "netascii");
    }
}

void CTftpReceiverPrivate::Accept(const QHostAddress &from, quint16 port, const QHostAddress &local, bool ascii)
{
    waitTimer.stop();
    const QString partPath =
        QDir(request.folder).filePath(QLatin1Char('.') + request.fileName + QLatin1String(".part"));
    // NewOnly makes the open fail if the file exists, so a part file left by an earlier run would
    // block the transfer.
    QFile::remove(partPath);
    part.setFileName(partPath);
    if (!part.open(QIODevice::WriteOnly | QIODevice::NewOnly, AppPaths::NewFileMode(partPath))) {
        const QString reason = CTftpReceiver::tr("The received file cannot be written: %1").arg(part.errorString());
        listen->writeDatagram(ErrorPacket(ErrUndefined, QStringLiteral("Cannot write")), from, port);
        Fail(reason, 0, QString());
        return;
    }
    transfer = std::make_unique<QUdpSocket>();
    // A fresh port is the transfer's identifier (RFC 1350, section 4); the
    // replies leave from the address the sender wrote to, which is the
    // one it expects them from.
    const QHostAddress replyFrom = local.isNull() ? request.listenAddress : local;
    if (!transfer->bind(replyFrom, 0)) {
        const QString error = transfer->errorString();
        Discard(transfer);
        Fail(CTftpReceiver::tr("No port for the TFTP transfer: %1").arg(error), 0, QString());
        return;
    }
    QObject::connect(transfer.get(), &QUdpSocket::readyRead, q, [this] { OnTransferReadable(); });
    peer = from;
    peerPort = port;
    netascii = ascii;
    pendingCr = false;
    dallying = false;
    lastBlock = 0;
    written = 0;
    tries = 0;
    // Acknowledging block 0 accepts the request and invites block 1, which is what lastBlock = 0
    // makes TakeData expect.
    lastAck = Packet(OpAck, 0);
    SendToSender(lastAck);
    packetTimer.start(timeoutMs);
}

void CTftpReceiverPrivate::SendToSender(const QByteArray &packet)
{
    if (transfer)
        transfer->writeDatagram(packet, peer, peerPort);
}

void CTftpReceiverPrivate::OnTransferReadable()
{
    while (transfer && transfer->hasPendingDatagrams()) {
        QHostAddress from;
        quint16 port = 0;
        QByteArray packet(int(qMin<qint64>(transfer->pendingDatagramSize(), kMaxDatagram)), '\0');
        const qint64 size = transfer->readDatagram(packet.data(), packet.size(), &from, &port);
        if (size < 0)
            continue;
        packet.resize(int(size));
        // A packet from a stranger is answered with an error but does not disturb the running
        // transfer.
        if (!SameHost(from, peer) || port != peerPort) {
            transfer->writeDatagram(ErrorPacket(ErrUnknownTid, QStringLiteral("Unknown transfer ID")), from, port);
            continue;
        }
        // Tested before the general check, which would otherwise report the sender's own error as
        // a protocol breach. No error packet goes back.
        if (packet.size() >= 4 && Word(packet, 0) == OpError) {
            const QString text = QString::fromLatin1(packet.mid(4)).section(QChar(0), 0, 0);
            Fail(CTftpReceiver::tr("The sender ended the TFTP transfer: %1").arg(text), 0, QString());
            return;
        }
        // Exactly 4 bytes are valid: a file of 1024 bytes comes as blocks of 512, 512 and 0 bytes.
        if (packet.size() < 4 || packet.size() > kMaxPacket || Word(packet, 0) != OpData) {
            Fail(CTftpReceiver::tr("The sender broke the TFTP protocol."), ErrIllegal,
                 QStringLiteral("Illegal TFTP operation"));
            return;
        }
        TakeData(packet);
    }
}

void CTftpReceiverPrivate::TakeData(const QByteArray &packet)
{
    const quint16 block = Word(packet, 2);
    const quint16 expected = quint16(lastBlock + 1);
    if (block != expected) {
        // A block we have already taken: its acknowledgement was lost.
        if (block == lastBlock)
            SendToSender(lastAck);
        // Other block numbers are dropped silently. Repeats do not restart the timer either, so
        // they cannot keep a stuck transfer alive.
        return;
    }
    if (dallying)
        return;
    const QByteArray data = packet.mid(4);
    // The block is written before it is acknowledged, since the sender may forget it afterwards.
    // On false, Fail has already ended the transfer.
    if (!Write(data))
        return;
    lastBlock = block;
    lastAck = Packet(OpAck, block);
    tries = 0;
    SendToSender(lastAck);
    // Compares the size as received; netascii conversion can shrink a full block below 512 bytes
    // without it being the last.
    if (data.size() < kBlockSize) {
        Complete();
        return;
    }
    packetTimer.start(timeoutMs);
}

bool CTftpReceiverPrivate::Write(const QByteArray &block)
{
    QByteArray out;
    if (!netascii) {
        out = block;
    } else {
        // CR LF is a line end, CR NUL a carriage return (RFC 764).
        out.reserve(block.size() + 1);
        for (const char c : block) {
            if (pendingCr) {
                pendingCr = false;
                if (c == '\n') {
                    out.append('\n');
                    continue;
                }
                out.append('\r');
                if (c == '\0')
                    continue;
            }
            // Reached after a held CR as well, so in CR CR LF the first CR is stored and the
            // second joins the LF into a line end.
            if (c == '\r')
                pendingCr = true;
            else
                out.append(c);
        }
    }
    // Checked before writing, so the file never exceeds the limit. With maxBytes 1000, blocks of
    // 512 and 488 bytes pass, while 512 and 489 fail.
    if (written + out.size() > request.maxBytes) {
        Fail(CTftpReceiver::tr("The TFTP transfer passed the limit of %1 bytes.").arg(request.maxBytes), ErrDiskFull,
             QStringLiteral("File too large"));
        return false;
    }
    if (part.write(out) != out.size()) {
        Fail(CTftpReceiver::tr("The received file cannot be written: %1").arg(part.errorString()), ErrDiskFull,
             QStringLiteral("Cannot write"));
        return false;
    }
    written += out.size();
    return true;
}

void CTftpReceiverPrivate::Complete()
{
    if (pendingCr) {
        pendingCr = false;
        if (!Write(QByteArray(1, '\r')))
            return;
    }
    packetTimer.stop();
    // Buffered data may fail to reach the disk only now, so the result decides whether the file
    // gets its final name.
    const bool flushed = part.flush();
    part.close();
    const QString target = QDir(request.folder).filePath(request.fileName);
    // QFile::rename does not overwrite, so an earlier file of that name has to go first.
    QFile::remove(target);
    if (!flushed || !QFile::rename(part.fileName(), target)) {
        part.remove();
        EndTransfer(false);
        Discard(listen);
        emit q->Failed(CTftpReceiver::tr("The received file cannot be stored as \"%1\".").arg(target));
        return;
    }
    const qint64 bytes = written;
    // The transfer socket answers a repeated last block once more, then
    // everything closes; nothing outlives the transfer.
    dallying = true;
    Discard(listen);
    packetTimer.start(timeoutMs);
    // Emitted last, because a connected slot may call Start or Stop and change the state used
    // above.
    emit q->Received(target, bytes);
}

void CTftpReceiverPrivate::OnPacketTimeout()
{
    if (!transfer)
        return;
    // While dallying, the timer marks the end of the grace period and not a lost packet.
    if (dallying) {
        EndTransfer(true);
        return;
    }
    // With 500 ms and 3 retries the acknowledgement is resent after 500, 1000 and 1500 ms, and the
    // transfer fails at 2000 ms.
    if (tries >= retries) {
        Fail(CTftpReceiver::tr("The TFTP transfer timed out after block %1.").arg(lastBlock), 0, QString());
        return;
    }
    ++tries;
    SendToSender(lastAck);
    packetTimer.start(timeoutMs);
}

void CTftpReceiverPrivate::Fail(const QString &reason, quint16 code, const QString &peerText)
{
    // Has to come before EndTransfer, which discards the socket it is sent from. An empty peerText
    // means the sender is told nothing here.
    if (!peerText.isEmpty())
        SendToSender(ErrorPacket(code, peerText));
    waitTimer.stop();
    EndTransfer(false);
    Discard(listen);
    emit q->Failed(reason);
}

void CTftpReceiverPrivate::EndTransfer(bool keepFile)
{
    packetTimer.stop();
    if (part.isOpen())
        part.close();
    // While dallying the part file already bears its final name, so there is nothing to remove
    // even when Stop passes false.
    if (!keepFile && !part.fileName().isEmpty() && !dallying)
        part.remove();
    part.setFileName(QString());
    Discard(transfer);
    // Reset only after the test above has used it.
    dallying = false;
}
