#pragma once

#include "common/text_cipher.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class CADODatabase;
class CXmlDocument;
class QDomElement;

// A device as a group export file carries it.
struct ExchangeDevice
{
    QString modelName;
    QString ipAddress;
    QString deviceName;
    QString macAddress;
    QString netMask;
    QString firmware;
    QString location;
    int type = 0;
    QString accessName;
    QString accessPassword;   // plain
};

// A group as the file carries it: its element name behind the prefix, its
// attributes and the MAC addresses of its members.
struct ExchangeGroup
{
    QString name;
    QString description;
    QString iconIndex;
    QDateTime createDate;   // invalid when the file gives none
    QString createBy;
    int category = 0;       // the bigGroupTable ID (attribute Flag)
    QStringList members;
};

// What a file holds, read whole and checked before anything is written.
struct GroupFileContent
{
    bool hasSystemGroup = false;
    QList<ExchangeDevice> devices;
    bool hasCustomGroup = false;
    QList<ExchangeGroup> groups;
};

// A member of an imported group whose MAC address no device has.
struct MissingMember
{
    QString macAddress;
    int groupId = 0;
};

// The group export and import file: the inventory ("aSystemGroup", one
// "aDevice" per device) and the groups ("aCustomGroup", one element per group
// named "a" + the group name, with the member devices' MAC addresses). Device
// passwords travel enciphered with the suite's text cipher; the group's
// category travels in its attribute Flag.
//
// Export and Read report what stops them with ErrorText(); database failures
// throw CADOException. Import writes in one transaction: a failure leaves the
// database as it was.
class CGroupExchange
{
    Q_DECLARE_TR_FUNCTIONS(CGroupExchange)

public:
    // No category to put a group without Flag into.
    static constexpr int kNoCategory = -1;

    CGroupExchange(CADODatabase &db, const CipherKeyTable &keyTable) : m_db(db), m_keyTable(keyTable) {}

    // Writes the file: the inventory when systemPart, the groups when
    // customPart (and, without the inventory, each group's devices in
    // "aSystemGroup" once per group they belong to). False, and no file
    // written, when a group has an empty name, a text cannot stand in XML,
    // or the file cannot be written. Group names are written encoded
    // (CXmlDocument::EncodeName), so a name of any characters comes back.
    bool Export(const QString &path, bool systemPart, bool customPart);

    // Reads and checks a whole file: its layout, every MAC and IP address
    // (MAC addresses come out in the stored form), every device's fields,
    // password and type, every group's name (decoded, see
    // CXmlDocument::DecodeName), attributes and members. A group without
    // Flag goes to defaultCategory (a bigGroupTable ID; with kNoCategory such
    // a group is a fault); a group keeps the category its Flag names, known
    // here or not, as it stood where it was written. False at the first
    // fault, with ErrorText() naming it.
    bool Read(const QString &path, int defaultCategory, GroupFileContent &content);

    // Writes what Read found, in one transaction: every device of the
    // inventory (found by MAC address, added or overwritten, marked active);
    // then every group of its category: a group that existed before is
    // skipped when the file has no inventory, else its devices are replaced
    // by the file's. Returns the members whose MAC address no device has.
    QList<MissingMember> Import(const GroupFileContent &content);

    QString ErrorText() const { return m_error; }

    // The GroupID of the group of that name and category, added when there
    // is none; its remark, creation date and creator as given.
    int EnsureImportedGroup(const ExchangeGroup &group);
    // Puts the device with this MAC address into the group and marks it
    // managed; false when no device has that address.
    bool AddImportedMember(int groupId, const QString &macAddress);

    // The forms a file's addresses must have: a MAC address is 12
    // hexadecimal digits, or six pairs of them parted by one kind of
    // separator (':', '-' or a blank).
    static bool IsValidMacAddress(const QString &text);
    // A file's MAC address in the form DeviceTable keeps (12 upper-case
    // hexadecimal digits); empty when it is no MAC address.
    static QString NormalizedMacAddress(const QString &text);
    static bool IsDottedAddress(const QString &text);

private:
    bool ReadDevice(const CXmlDocument &doc, const QDomElement &element, ExchangeDevice &device);
    bool ReadGroup(const CXmlDocument &doc, const QDomElement &element, int defaultCategory, ExchangeGroup &group);
    bool Fail(const QDomElement &element, const QString &what);
    void ImportDevice(const ExchangeDevice &device);

    CADODatabase &m_db;
    CipherKeyTable m_keyTable;
    QString m_error;
};
