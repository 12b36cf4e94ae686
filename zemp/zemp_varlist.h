#pragma once

#include "zemp/zemp_export.h"
#include "zemp/zemp_response_var_list.h"

#include <QString>

#include <memory>
#include <vector>

class NvOptionList;

// Access bits of a ZEMP variable.
namespace ZempAccess {
constexpr int Readable = 0x01;  // asked for by get, read from replies
constexpr int Writable = 0x02;  // sent by set and discover
constexpr int NotSent = 0x04;   // left out of every request payload
} // namespace ZempAccess

// One ZEMP variable. The same record serves as a static template (an array
// ended by a record with a null name) and, owned by a ZEMPVarlist, as the
// list's copy; a copy owns a deep copy of the template's reply list.
struct NvZEMPVar
{
    quint8 subId = 0;
    QString id;                             // hexadecimal digits, two per byte
    QString name;                           // never sent
    quint8 type = 0;                        // value type 1 to 17
    int access = 0;                         // ZempAccess bits
    NvOptionList *options = nullptr;        // shared, never owned
    ZEMPResponseVarList *replies = nullptr; // filled instead of the variable itself
    QString value;
};

// What the client needs of any request list: building a request and reading
// its reply. Buffers are bounded by the lengths passed with them.
class ZEMP_EXPORT basicVarList
{
public:
    // Reads the variables of a reply payload; returns 0 or a negative code.
    virtual int GetValuesFromBuff(const quint8 *payload, int length) = 0;
    // Writes the items of the list's command; returns the payload length or a
    // negative code.
    virtual int PutValuesToBuff(quint8 *out, int capacity) = 0;
    // Writes the 36-byte header for the six-byte target `mac`; returns 36.
    virtual int FillHead(quint8 *out, quint8 sequence, const quint8 *mac) = 0;
    // Writes the digest of the security level over the finished datagram.
    virtual int DoAuthentication(quint8 *packet, int length) = 0;
    virtual quint8 GetCommand() const = 0;
    virtual int Count() const = 0;
    virtual QString GetItemValue(int index) const = 0;
    virtual int GetResponseItemCount(int index) const = 0;
    virtual QString GetResponseItemValue(int index, int reply) const = 0;
    virtual ~basicVarList() = default;
};

// The variables of one request, with its command, security level and
// password; the reply's values are read back into the same list.
class ZEMP_EXPORT ZEMPVarlist : public basicVarList
{
public:
    enum SecurtyLevel { SecurityNone = 1, SecurityMd5 = 2, SecurityHmacMd5 = 3 };

    ZEMPVarlist();
    explicit ZEMPVarlist(const NvZEMPVar *templates);
    // Copying takes the variables only: a copy-constructed list has level 1,
    // an empty password and no command; an assigned list keeps its own.
    ZEMPVarlist(const ZEMPVarlist &other);
    ZEMPVarlist &operator=(const ZEMPVarlist &other);
    ~ZEMPVarlist() override;

    // Appends a copy of every record before the one with a null name.
    void Append(const NvZEMPVar *templates);
    // Appends one variable with an empty value; returns the new count.
    int Append(quint8 subId, const QString &id, const QString &name, quint8 type, int access,
               NvOptionList *options = nullptr, const ZEMPResponseVarList *replies = nullptr);
    // Inserts before `index` when 0 <= index < Count(), else does nothing.
    void Insert(int index, quint8 subId, const QString &id, const QString &name, quint8 type,
                int access, NvOptionList *options = nullptr,
                const ZEMPResponseVarList *replies = nullptr);
    void Delete(int index);
    void Clear();

    // The caller keeps to 0 <= index < Count().
    NvZEMPVar &operator[](int index);
    // The first variable whose name equals the text exactly, or none.
    NvZEMPVar *operator[](const QString &name);

    int Count() const override;
    int ReadableCount() const;
    int WritableCount() const;

    void SetCommand(quint8 command) { m_command = command; }
    quint8 GetCommand() const override { return m_command; }
    void SetSecurityMode(SecurtyLevel level, const QString &password);

    int GetValuesFromBuff(const quint8 *payload, int length) override;
    int PutValuesToBuff(quint8 *out, int capacity) override;
    int FillHead(quint8 *out, quint8 sequence, const quint8 *mac) override;
    int DoAuthentication(quint8 *packet, int length) override;

    // One item with the value `value` of `type`; returns its length or a
    // negative code (-1005 bad ID, -1007 bad value, -1010 bad MAC value,
    // -1009 no room).
    static int PutValueToBuffer(quint8 subId, const QString &id, quint8 type,
                                const QString &value, quint8 *out, int capacity);
    // Finds the first item of the payload with that sub-id and ID and decodes
    // it into `value`; returns the offset behind its value, or -1013 when no
    // item matches before the walk reaches the end or an item is malformed.
    static int QueryItemValue(quint8 subId, const QString &id, quint8 type, QString &value,
                              const quint8 *payload, int length);
    // Decodes the item that starts at `item` (`available` bytes up to the end
    // of the payload): -1005 when its sub-id or ID differ, -1013 when it is
    // malformed or its value has the wrong length, -1007 for a type outside
    // 1 to 17 (the value is kept), else the item length.
    static int GetValueFromBuffer(quint8 subId, const QString &id, quint8 type, QString &value,
                                  const quint8 *item, int available);

    QString GetItemValue(int index) const override;
    int GetResponseItemCount(int index) const override;
    QString GetResponseItemValue(int index, int reply) const override;

private:
    struct Slot;
    static std::unique_ptr<Slot> MakeSlot(const NvZEMPVar &var);
    void CopyVariablesFrom(const ZEMPVarlist &other);
    bool IsIndex(int index) const { return index >= 0 && index < Count(); }

    std::vector<std::unique_ptr<Slot>> m_vars;
    SecurtyLevel m_level = SecurityNone;
    QString m_password;
    quint8 m_command = 0;
};
