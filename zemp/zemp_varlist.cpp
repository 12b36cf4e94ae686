/*
 * Holds the variables of one request, writes them as items into a payload and reads the reply's
 * items back into the same variables. An item is an ID length byte, the sub-id, the ID bytes, a
 * length word that counts the whole item, and the value. Command and security level must be set
 * first; FillHead and PutValuesToBuff then write their parts, and DoAuthentication comes last
 * because its digest covers the finished datagram. For a reply, GetValuesFromBuff looks up
 * variables through QueryItemValue, which walks the payload item by item.
 */
#include "zemp/zemp_varlist.h"

#include "common/nv_option_list.h"
#include "zemp/zemp_messages.h"
#include "zemp/zemp_value_codec.h"
#include "zemp/zemp_wire.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstring>

using namespace ZempWire;

namespace {

// 254 ID bytes and the sub-id make 255, the most that one length byte can hold.
constexpr int kMaxIdBytes = 254;  // the identifier length byte counts the sub-id too

// The bounds of one item inside a payload.
struct ItemView
{
    // The pointers lead into the payload itself, so a view is usable no longer than that buffer.
    quint8 subId = 0;
    const quint8 *idBytes = nullptr;
    int idLength = 0;
    int itemLength = 0;
    const quint8 *valueBytes = nullptr;
    int valueLength = 0;
};

// Reads the item at `item` with `available` bytes up to the end of the
// payload; false when its header or its value would run past the end, or its
// length field is shorter than its own header (the walk would not advance).
bool ReadItem(const quint8 *item, int available, ItemView *view)
{
    if (available < 1)
        return false;
    const int idFieldLength = item[0];  // ID bytes plus the sub-id byte
    // The header has to fit before the length word is read. With a two-byte ID, item[0] is 3 and
    // the word starts at offset 4.
    if (idFieldLength < 1 || idFieldLength + kItemFixedBytes > available)
        return false;
    const int itemLength = ReadWord(item + 1 + idFieldLength);
    // A length equal to the header is valid and means an empty value. The upper bound keeps both
    // the value and the next offset inside the payload.
    if (itemLength < idFieldLength + kItemFixedBytes || itemLength > available)
        return false;
    view->subId = item[1];
    view->idBytes = item + 2;
    view->idLength = idFieldLength - 1;
    view->itemLength = itemLength;
    view->valueBytes = item + idFieldLength + kItemFixedBytes;
    view->valueLength = itemLength - idFieldLength - kItemFixedBytes;
    return true;
}

bool ItemMatches(const ItemView &view, quint8 subId, const QString &id)
{
    // The ID is compared as hexadecimal text in either case, so the bytes 0A 0B match "0a0b".
    return view.subId == subId
           && ZempValue::HexText(view.idBytes, view.idLength).compare(id, Qt::CaseInsensitive) == 0;
}

// Writes the item header; returns the offset of the value, or a negative code.
int PutItemHead(quint8 subId, const QString &id, quint8 *out, int capacity)
{
    QByteArray idBytes;
    if (!ZempValue::ParseHexText(id, &idBytes) || idBytes.size() > kMaxIdBytes)
        return ZempCode::BadVariableId;
    const int idFieldLength = int(idBytes.size()) + 1;
    const int headLength = idFieldLength + kItemFixedBytes;
    if (headLength > capacity)
        return ZempCode::SocketIoError;
    out[0] = quint8(idFieldLength);
    out[1] = subId;
    std::memcpy(out + 2, idBytes.constData(), size_t(idBytes.size()));
    // The length written here covers the header alone, which completes an item of a get request.
    // PutValueToBuffer overwrites it once the value's size is known.
    WriteWord(out + 1 + idFieldLength, quint16(headLength));
    return headLength;
}

void SetItemLength(quint8 *item, int itemLength)
{
    // The word is found through item[0], so PutItemHead must have run on this item.
    WriteWord(item + 1 + item[0], quint16(itemLength));
}

// Reads one variable's item from a reply; the variable keeps its text when
// the item is missing or bad.
void ReadVariable(quint8 subId, const QString &id, quint8 type, NvOptionList *options,
                  QString &value, const quint8 *payload, int length)
{
    // Decoding into a local text keeps `value` as it was on failure, and lets the option list turn
    // the wire value into its label before it is stored.
    QString text;
    if (ZEMPVarlist::QueryItemValue(subId, id, type, text, payload, length) < 0)
        return;
    value = options ? options->ValueToLabel(text) : text;
}

bool IsRequestCommand(quint8 command)
{
    return command == kDiscover || command == kSet || command == kGet;
}

} // namespace

// Slots are held by pointer, so a variable's address survives growth of the vector; a pointer from
// operator[] stays good until that variable is deleted or the list is cleared or assigned to.
// Reading uses `replies`, while copying starts from var.replies, so the two must stay the same
// list.
struct ZEMPVarlist::Slot
{
    NvZEMPVar var;
    std::unique_ptr<ZEMPResponseVarList> replies;  // what var.replies points at
};

ZEMPVarlist::ZEMPVarlist() = default;

ZEMPVarlist::ZEMPVarlist(const NvZEMPVar *templates)
{
    Append(templates);
}

ZEMPVarlist::ZEMPVarlist(const ZEMPVarlist &other) : basicVarList()
{
    CopyVariablesFrom(other);
}

ZEMPVarlist &ZEMPVarlist::operator=(const ZEMPVarlist &other)
{
    // Without this test, assigning a list to itself would clear the variables it is about to copy.
    if (this != &other) {
        Clear();
        CopyVariablesFrom(other);
    }
    return *this;
}

ZEMPVarlist::~ZEMPVarlist() = default;

std::unique_ptr<ZEMPVarlist::Slot> ZEMPVarlist::MakeSlot(const NvZEMPVar &var)
{
    auto slot = std::make_unique<Slot>();
    slot->var = var;
    if (var.replies)
        slot->replies = std::make_unique<ZEMPResponseVarList>(*var.replies);
    // The assignment above copied the template's pointer. Replacing it keeps replies from being
    // written into the template, and leaves null where there was no list. The options pointer
    // stays shared.
    slot->var.replies = slot->replies.get();
    return slot;
}

void ZEMPVarlist::CopyVariablesFrom(const ZEMPVarlist &other)
{
    for (const auto &slot : other.m_vars)
        m_vars.push_back(MakeSlot(slot->var));
}

void ZEMPVarlist::Append(const NvZEMPVar *templates)
{
    if (!templates)
        return;
    // The end mark is a null name; a name that is empty but not null does not stop the loop.
    for (const NvZEMPVar *t = templates; !t->name.isNull(); ++t)
        m_vars.push_back(MakeSlot(*t));
}

int ZEMPVarlist::Append(quint8 subId, const QString &id, const QString &name, quint8 type,
                        int access, NvOptionList *options, const ZEMPResponseVarList *replies)
{
    // The cast only fits the pointer into the record: MakeSlot copies from the reply list and does
    // not change it.
    m_vars.push_back(MakeSlot(NvZEMPVar{subId, id, name, type, access, options,
                                        const_cast<ZEMPResponseVarList *>(replies), QString()}));
    return Count();
}

void ZEMPVarlist::Insert(int index, quint8 subId, const QString &id, const QString &name,
                         quint8 type, int access, NvOptionList *options,
                         const ZEMPResponseVarList *replies)
{
    // An index equal to Count() is refused, so an empty list can be filled by Append but not by
    // Insert.
    if (!IsIndex(index))
        return;
    m_vars.insert(m_vars.begin() + index,
                  MakeSlot(NvZEMPVar{subId, id, name, type, access, options,
                                     const_cast<ZEMPResponseVarList *>(replies), QString()}));
}

void ZEMPVarlist::Delete(int index)
{
    if (IsIndex(index))
        m_vars.erase(m_vars.begin() + index);
}

void ZEMPVarlist::Clear()
{
    m_vars.clear();
}

NvZEMPVar &ZEMPVarlist::operator[](int index)
{
    return m_vars[size_t(index)]->var;
}

NvZEMPVar *ZEMPVarlist::operator[](const QString &name)
{
    for (auto &slot : m_vars) {
        if (slot->var.name == name)
            return &slot->var;
    }
    return nullptr;
}

int ZEMPVarlist::Count() const
{
    return int(m_vars.size());
}

int ZEMPVarlist::ReadableCount() const
{
    int count = 0;
    for (const auto &slot : m_vars) {
        // A variable with a reply list counts as its replies, whatever its access bits: one with
        // three replies and two plain readable ones give 5.
        if (slot->replies)
            count += slot->replies->Count();
        else if (slot->var.access & ZempAccess::Readable)
            ++count;
    }
    return count;
}

int ZEMPVarlist::WritableCount() const
{
    int count = 0;
    for (const auto &slot : m_vars) {
        // NotSent is not looked at, so this can exceed the number of items PutValuesToBuff writes.
        if (slot->var.access & ZempAccess::Writable)
            ++count;
    }
    return count;
}

void ZEMPVarlist::SetSecurityMode(SecurtyLevel level, const QString &password)
{
    // FillHead and DoAuthentication both test the level. Changing it between them would leave a
    // header mark that does not agree with the digest.
    m_level = level;
    m_password = password;
}

int ZEMPVarlist::FillHead(quint8 *out, quint8 sequence, const quint8 *mac)
{
    // Clearing first gives fixed contents to the header bytes not set below. `out` needs room for
    // kHeaderSize bytes.
    std::memset(out, 0, kHeaderSize);
    std::memcpy(out, kSignature, sizeof kSignature);
    out[kOffCommand] = m_command;
    out[kOffSequence] = sequence;
    if (m_level == SecurityMd5 || m_level == SecurityHmacMd5)
        out[kOffSecurity] = kSecuredWordHigh;
    std::memcpy(out + kOffMac, mac, kMacSize);
    out[kOffVersion] = kHeaderVersion;
    return kHeaderSize;
}

int ZEMPVarlist::PutValuesToBuff(quint8 *out, int capacity)
{
    if (!IsRequestCommand(m_command))
        return ZempCode::BadCommand;
    const bool withValues = m_command != kGet;
    const int wanted = withValues ? ZempAccess::Writable : ZempAccess::Readable;
    int length = 0;
    for (const auto &slot : m_vars) {
        const NvZEMPVar &var = slot->var;
        // NotSent wins over the other bits, but only for sending: a variable with access 0x05 is
        // left out of a get, yet GetValuesFromBuff still reads it.
        if (!(var.access & wanted) || (var.access & ZempAccess::NotSent))
            continue;
        int itemLength;
        if (withValues) {
            // The variable holds the label, while the wire takes the value behind it; var.value
            // itself is not changed.
            const QString wire = var.options ? var.options->LabelToValue(var.value) : var.value;
            itemLength = PutValueToBuffer(var.subId, var.id, var.type, wire, out + length,
                                          capacity - length);
        } else {
            itemLength = PutItemHead(var.subId, var.id, out + length, capacity - length);
        }
        // One bad item fails the whole payload, though the items before it are already in the
        // buffer.
        if (itemLength < 0)
            return itemLength;
        length += itemLength;
    }
    return length;
}

int ZEMPVarlist::PutValueToBuffer(quint8 subId, const QString &id, quint8 type,
                                  const QString &value, quint8 *out, int capacity)
{
    if (!ZempValue::IsKnownType(type))
        return ZempCode::BadValueType;
    const int headLength = PutItemHead(subId, id, out, capacity);
    if (headLength < 0)
        return headLength;
    const int valueLength = ZempValue::Encode(type, value, out + headLength, capacity - headLength);
    if (valueLength < 0)
        return valueLength;
    const int itemLength = headLength + valueLength;
    // The length word has 16 bits, so 65536 would be stored as 0.
    if (itemLength > 0xFFFF)
        return ZempCode::SocketIoError;
    SetItemLength(out, itemLength);
    return itemLength;
}

int ZEMPVarlist::DoAuthentication(quint8 *packet, int length)
{
    if (m_level != SecurityMd5 && m_level != SecurityHmacMd5)
        return 0;
    // The digest is computed with its own field at zero, so repeating the call on the same packet
    // gives the same result.
    std::memset(packet + kOffDigest, 0, kDigestSize);
    const QByteArray key = m_password.toUtf8();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    if (m_level == SecurityMd5) {
        // MD5 over the datagram followed by the password, which is not sent.
        EVP_MD_CTX *context = EVP_MD_CTX_new();
        EVP_DigestInit_ex(context, EVP_md5(), nullptr);
        EVP_DigestUpdate(context, packet, size_t(length));
        EVP_DigestUpdate(context, key.constData(), size_t(key.size()));
        EVP_DigestFinal_ex(context, digest, &digestLength);
        EVP_MD_CTX_free(context);
    } else {
        static const unsigned char kEmptyKey[1] = {0};
        HMAC(EVP_md5(), key.isEmpty() ? static_cast<const void *>(kEmptyKey) : key.constData(), int(key.size()), packet,
             size_t(length), digest, &digestLength);
    }
    std::memcpy(packet + kOffDigest, digest, kDigestSize);
    return 0;
}

int ZEMPVarlist::GetValuesFromBuff(const quint8 *payload, int length)
{
    // The search starts at the front of the payload for every variable, so the order of items in
    // the reply does not matter. Missing or unreadable items leave the old text and do not change
    // the result of 0.
    for (auto &slot : m_vars) {
        NvZEMPVar &var = slot->var;
        // A variable with a reply list is not filled itself; its replies take the values, without
        // a look at the access bits.
        if (slot->replies) {
            for (int i = 0; i < slot->replies->Count(); ++i) {
                ZEMResponseVar &reply = (*slot->replies)[i];
                ReadVariable(reply.subId, reply.id, reply.type, reply.options, reply.value, payload,
                             length);
            }
        } else if (var.access & ZempAccess::Readable) {
            ReadVariable(var.subId, var.id, var.type, var.options, var.value, payload, length);
        }
    }
    return 0;
}

int ZEMPVarlist::QueryItemValue(quint8 subId, const QString &id, quint8 type, QString &value,
                                const quint8 *payload, int length)
{
    int offset = 0;
    while (offset < length) {
        ItemView view;
        // An item that cannot be measured ends the walk, as the start of the next one is unknown.
        // Matches in front of it are still found.
        if (!ReadItem(payload + offset, length - offset, &view))
            return ZempCode::BadPacket;
        if (ItemMatches(view, subId, id)) {
            const int result = GetValueFromBuffer(subId, id, type, value, payload + offset,
                                                  length - offset);
            // The first match decides, even if its value cannot be decoded. With items of 8 and 12
            // bytes, a match on the second returns 20.
            return result < 0 ? result : offset + view.itemLength;
        }
        offset += view.itemLength;
    }
    return ZempCode::BadPacket;
}

int ZEMPVarlist::GetValueFromBuffer(quint8 subId, const QString &id, quint8 type, QString &value,
                                    const quint8 *item, int available)
{
    ItemView view;
    if (!ReadItem(item, available, &view))
        return ZempCode::BadPacket;
    if (!ItemMatches(view, subId, id))
        return ZempCode::BadVariableId;
    if (!ZempValue::IsKnownType(type))
        return ZempCode::BadValueType;
    if (!ZempValue::Decode(type, view.valueBytes, view.valueLength, &value))
        return ZempCode::BadPacket;
    return view.itemLength;
}

QString ZEMPVarlist::GetItemValue(int index) const
{
    // A bad index gives a null text, the same as a variable that has no value yet.
    return IsIndex(index) ? m_vars[size_t(index)]->var.value : QString();
}

int ZEMPVarlist::GetResponseItemCount(int index) const
{
    // -1 means no such variable or no reply list, which sets both apart from a reply list with 0
    // entries.
    if (!IsIndex(index) || !m_vars[size_t(index)]->replies)
        return -1;
    return m_vars[size_t(index)]->replies->Count();
}

QString ZEMPVarlist::GetResponseItemValue(int index, int reply) const
{
    // The count of -1 is below any valid reply number, so this one comparison also covers a bad
    // index and a missing reply list before the pointer is used.
    if (GetResponseItemCount(index) <= reply || reply < 0)
        return QString();
    return (*m_vars[size_t(index)]->replies)[reply].value;
}
