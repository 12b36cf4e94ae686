/*
 * Plays devices that answer a binary request and reply protocol over UDP. ZempResponderSocket
 * hands each datagram to every device added to it. HandleDatagram checks the frame and the target
 * and splits the rest into items, from which Answer builds the reply; an empty array means
 * silence. A set writes to m_settings, which later gets and discoveries read, so a client sees its
 * own changes. A device that is rebooting answers nothing.
 */
#include "tests/zemp_responder/zemp_responder.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace {

// Offsets used below: signature at 0, command at 4, total length at 6, digest at 12 to 27, device
// MAC at 28 to 33, items from 36. Byte 10 is checked in a signed request and carries the status in
// a reply.
constexpr int kHeaderSize = 36;
const QByteArray kSignature = QByteArray::fromHex("092B1338");
const QByteArray kBroadcastMac = QByteArray::fromHex("FFFFFFFFFFFF");

enum Command : quint8 { Discover = 1, Set = 3, Get = 5 };
enum Status : quint8 { StatusOk = 0, StatusPassword = 1, StatusNotDone = 2, StatusBadCommand = 3 };

// Reads big-endian: 01 2C gives 300. The quint8 casts stop bytes from 0x80 up being sign-extended.
// The caller makes sure that both bytes exist.
quint16 Word(const QByteArray &data, int offset)
{
    return quint16((quint8(data[offset]) << 8) | quint8(data[offset + 1]));
}

void PutWord(QByteArray &data, int offset, quint16 value)
{
    data[offset] = char(value >> 8);
    data[offset + 1] = char(value);
}

QByteArray Ipv4Bytes(const QString &text)
{
    const quint32 address = QHostAddress(text).toIPv4Address();
    QByteArray bytes(4, 0);
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(address >> (24 - 8 * i));
    return bytes;
}

QString Ipv4Text(const QByteArray &bytes)
{
    return QHostAddress(quint32(quint8(bytes[0])) << 24 | quint32(quint8(bytes[1])) << 16
                        | quint32(quint8(bytes[2])) << 8 | quint8(bytes[3]))
        .toString();
}

// The first byte counts the sub-id and the ID; the two length bytes after the ID count the whole
// item and are filled in last. ID 0008 with a four-byte value gives 03 01 00 08 00 0A and the
// value: 1 + 1 + 2 + 2 + 4 = 10 bytes.
QByteArray ItemBytes(quint8 subId, const QByteArray &id, const QByteArray &value)
{
    QByteArray item;
    item.append(char(id.size() + 1));
    item.append(char(subId));
    item.append(id);
    item.append(2, 0);
    item.append(value);
    PutWord(item, int(id.size()) + 2, quint16(item.size()));
    return item;
}

// The device's variables: sub-id, ID, and whether a set may write them.
struct Variable
{
    quint8 subId;
    const char *idHex;
    bool writable;
    int width;  // value length a set must carry; 0 for read-only texts
};

constexpr quint8 kSystemSubId = 1;
constexpr quint8 kActionSubId = 10;
// A new entry also needs a branch in ValueOf, or it reads as a single zero byte, and one in
// ApplySet if setting it is to have an effect.
constexpr Variable kVariables[] = {
    {kSystemSubId, "0004", false, 0}, {kSystemSubId, "0005", false, 0},
    {kSystemSubId, "0006", false, 0}, {kSystemSubId, "0007", false, 6},
    {kSystemSubId, "0008", true, 4},  {kSystemSubId, "0009", true, 4},
    {kSystemSubId, "000A", true, 4},  {kSystemSubId, "000D", false, 0},
    {kActionSubId, "0101", true, 1},  {kActionSubId, "0103", true, 1},
    {kActionSubId, "0104", true, 1},
};
// Each ID must stand in kVariables under kSystemSubId: Answer ignores `known` here, so another one
// would go out with an empty value.
const char *const kDiscoveryIds[] = {"0004", "0005", "0006", "0007", "0008", "0009", "000D"};

const Variable *FindVariable(quint8 subId, const QByteArray &id)
{
    for (const Variable &v : kVariables) {
        if (v.subId == subId && QByteArray::fromHex(v.idHex) == id)
            return &v;
    }
    return nullptr;
}

QByteArray Md5(const QByteArray &data, const QByteArray &password)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_MD_CTX *context = EVP_MD_CTX_new();
    EVP_DigestInit_ex(context, EVP_md5(), nullptr);
    EVP_DigestUpdate(context, data.constData(), size_t(data.size()));
    EVP_DigestUpdate(context, password.constData(), size_t(password.size()));
    EVP_DigestFinal_ex(context, digest, &length);
    EVP_MD_CTX_free(context);
    return QByteArray(reinterpret_cast<const char *>(digest), int(length));
}

QByteArray HmacMd5(const QByteArray &data, const QByteArray &key)
{
    static const unsigned char kEmpty[1] = {0};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_md5(), key.isEmpty() ? static_cast<const void *>(kEmpty) : key.constData(), int(key.size()),
         reinterpret_cast<const unsigned char *>(data.constData()), size_t(data.size()), digest,
         &length);
    return QByteArray(reinterpret_cast<const char *>(digest), int(length));
}

} // namespace

struct ZempResponder::Item
{
    quint8 subId;
    QByteArray id;
    QByteArray value;
};

// fromHex skips characters that are not hex digits, so separators in the MAC do no harm. It must
// come to six bytes, or only a broadcast discovery reaches the device.
ZempResponder::ZempResponder(const ZempDeviceSettings &settings)
    : m_settings(settings), m_mac(QByteArray::fromHex(settings.mac.toLatin1()))
{
}

QByteArray ZempResponder::HandleDatagram(const QByteArray &request)
{
    if (IsRebooting() || request.size() < kHeaderSize || !request.startsWith(kSignature)
        || Word(request, 6) != request.size())
        return QByteArray();
    const quint8 command = quint8(request[4]);
    const QByteArray target = request.mid(28, 6);
    if (target != m_mac && !(command == Discover && target == kBroadcastMac))
        return QByteArray();

    QList<Item> items;
    for (int offset = kHeaderSize; offset < request.size();) {
        const int idField = quint8(request[offset]);
        if (idField < 1 || offset + idField + 3 > request.size())
            return QByteArray();
        const int itemLength = Word(request, offset + idField + 1);
        // The length must cover at least the item's own head, which also keeps the loop moving
        // forward. With idField 3 and itemLength 10, the ID is the two bytes at offset + 2 and the
        // value the four at offset + 6. One malformed item drops the whole datagram.
        if (itemLength < idField + 3 || offset + itemLength > request.size())
            return QByteArray();
        items.append(Item{quint8(request[offset + 1]), request.mid(offset + 2, idField - 1),
                          request.mid(offset + idField + 3, itemLength - idField - 3)});
        offset += itemLength;
    }
    return Answer(request, command, items);
}

QByteArray ZempResponder::Answer(const QByteArray &request, quint8 command, const QList<Item> &items)
{
    if (command == Discover) {
        QByteArray reply = ReplyHead(request, StatusOk);
        for (const char *id : kDiscoveryIds) {
            bool known = false;
            const QByteArray idBytes = QByteArray::fromHex(id);
            reply.append(ItemBytes(kSystemSubId, idBytes, ValueOf(kSystemSubId, idBytes, &known)));
        }
        PutWord(reply, 6, quint16(reply.size()));
        return reply;
    }
    // The order decides the status: discovery needs no password, and an unknown command is refused
    // as such before the digest is looked at.
    if (command != Get && command != Set)
        return ReplyHead(request, StatusBadCommand);
    if (!IsAuthentic(request))
        return ReplyHead(request, StatusPassword);
    if (command == Set) {
        bool reboot = false;
        const QByteArray reply = ReplyHead(request, ApplySet(items, &reboot) ? StatusOk : StatusNotDone);
        if (reboot)
            Reboot();
        return reply;
    }
    QByteArray reply = ReplyHead(request, StatusOk);
    for (const Item &item : items) {
        bool known = false;
        const QByteArray value = ValueOf(item.subId, item.id, &known);
        // One unknown variable voids the whole get: the reply carries the status and no items, not
        // even those already found.
        if (!known)
            return ReplyHead(request, StatusNotDone);
        reply.append(ItemBytes(item.subId, item.id, value));
    }
    PutWord(reply, 6, quint16(reply.size()));
    return reply;
}

bool ZempResponder::IsAuthentic(const QByteArray &request) const
{
    if (m_settings.securityLevel <= 1)
        return true;
    if (quint8(request[10]) != 0x10 || request[11] != 0)
        return false;
    QByteArray unsigned_ = request;
    // The digest covers the request with its own field zeroed, so those 16 bytes are cleared in a
    // copy before it is computed again.
    unsigned_.replace(12, 16, QByteArray(16, 0));
    const QByteArray password = m_settings.password.toUtf8();
    const QByteArray expected = m_settings.securityLevel == 2 ? Md5(unsigned_, password)
                                                              : HmacMd5(unsigned_, password);
    return request.mid(12, 16) == expected;
}

QByteArray ZempResponder::ReplyHead(const QByteArray &request, quint8 status) const
{
    QByteArray head(kHeaderSize, 0);
    head.replace(0, 4, kSignature);
    head[4] = request[4];
    head[5] = request[5];
    // Right for a reply without items; Answer overwrites it once items are appended. The digest
    // bytes stay zero, so replies go out unsigned.
    PutWord(head, 6, kHeaderSize);
    head[10] = char(status);
    head.replace(28, 6, m_mac);
    head[34] = 2;
    return head;
}

// Checks all items before it writes one, so a refused set changes nothing: a valid 0008 next to
// the read-only 0007 leaves the address as it was. The width check also guarantees the four bytes
// that Ipv4Text reads and the one byte read for 0101. If an ID comes twice, the later value
// stands.
bool ZempResponder::ApplySet(const QList<Item> &items, bool *reboot)
{
    for (const Item &item : items) {
        const Variable *v = FindVariable(item.subId, item.id);
        if (!v || !v->writable || item.value.size() != v->width)
            return false;
    }
    for (const Item &item : items) {
        const QString id = QString::fromLatin1(item.id.toHex().toUpper());
        if (id == "0008")
            m_settings.ipAddress = Ipv4Text(item.value);
        else if (id == "0009")
            m_settings.netmask = Ipv4Text(item.value);
        else if (id == "000A")
            m_settings.gateway = Ipv4Text(item.value);
        else if (id == "0101" && item.value[0] != 0)
            *reboot = true;
    }
    return true;
}

QByteArray ZempResponder::ValueOf(quint8 subId, const QByteArray &id, bool *known) const
{
    const Variable *v = FindVariable(subId, id);
    *known = v != nullptr;
    if (!v)
        return QByteArray();
    const QString hex = QString::fromLatin1(v->idHex);
    if (hex == "0004")
        return m_settings.description.toUtf8();
    if (hex == "0005")
        return m_settings.modelName.toUtf8();
    if (hex == "0006")
        return m_settings.firmwareVersion.toUtf8();
    if (hex == "0007")
        return m_mac;
    if (hex == "0008")
        return Ipv4Bytes(m_settings.ipAddress);
    if (hex == "0009")
        return Ipv4Bytes(m_settings.netmask);
    if (hex == "000A")
        return Ipv4Bytes(m_settings.gateway);
    if (hex == "000D")
        return m_settings.location.toUtf8();
    return QByteArray(1, 0);  // the action variables read as 0
}

// Does not wait, so the reply to the set that asked for the reboot still goes out. The settings
// are kept, including those written by that set.
void ZempResponder::Reboot()
{
    ++m_reboots;
    m_rebootDone.setRemainingTime(m_settings.rebootMs);
}

ZempResponderSocket::ZempResponderSocket() : m_socket(std::make_unique<QUdpSocket>())
{
    // The socket is the connection's context, so the lambda holding `this` is disconnected when
    // the socket is destroyed.
    QObject::connect(m_socket.get(), &QUdpSocket::readyRead, m_socket.get(),
                     [this] { ReadDatagrams(); });
}

ZempResponderSocket::~ZempResponderSocket() = default;

bool ZempResponderSocket::Bind(const QString &address, quint16 port)
{
    const QHostAddress local = address.isEmpty() ? QHostAddress(QHostAddress::AnyIPv4)
                                                 : QHostAddress(address);
    return m_socket->bind(local, port,
                          QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint);
}

// ReadDatagrams calls through the stored pointer, so the device must live as long as datagrams can
// arrive. Added twice, it answers twice.
void ZempResponderSocket::AddDevice(ZempResponder *device)
{
    m_devices.append(device);
}

void ZempResponderSocket::ReadDatagrams()
{
    // Reads until nothing is pending, as one readyRead can stand for several datagrams. A
    // broadcast discovery can bring one reply from each device.
    while (m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket->receiveDatagram();
        for (ZempResponder *device : m_devices) {
            const QByteArray reply = device->HandleDatagram(datagram.data());
            if (!reply.isEmpty())
                m_socket->writeDatagram(reply, datagram.senderAddress(), quint16(datagram.senderPort()));
        }
    }
}
