#pragma once

#include "common/common_export.h"
#include "common/nv_option_list.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

// Syntax codes of a MIB variable. 1 to 71 are the ASN.1 and SNMP type tags;
// 72 to 76 and 193 to 198 are the suite's own.
enum VarSyntax : int {
    SyntaxBoolean = 1,
    SyntaxInteger = 2,
    SyntaxBitString = 3,
    SyntaxOctetString = 4,
    SyntaxNull = 5,
    SyntaxObjectId = 6,
    SyntaxIpAddress = 64,
    SyntaxCounter = 65,
    SyntaxGauge = 66,
    SyntaxTimeTicks = 67,
    SyntaxOpaque = 68,
    SyntaxNsapAddress = 69,
    SyntaxCounter64 = 70,
    SyntaxUInteger = 71,
    SyntaxDouble = 72,
    SyntaxMacAddress = 73,
    SyntaxDateTime = 74,
    SyntaxBcdDateTime = 75,
    SyntaxDisplayString = 76,
    SyntaxBool8 = 193,
    SyntaxInt8 = 194,
    SyntaxUInt8 = 195,
    SyntaxBool16 = 196,
    SyntaxInt16 = 197,
    SyntaxUInt16 = 198,
};

// Access bits of a MIB variable. Pages take an entry out of an exchange by
// setting AccessInvalid and bring it back by clearing it.
enum VarAccess : int {
    AccessNotAccessible = 1,
    AccessReadOnly = 2,
    AccessWriteOnly = 4,
    AccessReadWrite = 6,
    AccessDerived = 8,
    AccessHidden = 16,
    AccessInvalid = 32,
    // The last key column of a table is an implied index: its value stands in
    // the instance OID without a length prefix. It has no name in files.
    AccessImpliedKey = 64,
};

// How the entries of a list are requested.
enum VarListType : int {
    SVT_SV = 0,   // scalars: ".0" is added to each OID
    MVT_SV = 1,   // OIDs as written; get-next when the request asks for it
    MVT_FMV = 2,  // table columns, walked row by row
    MVT_UMV = 3,  // table columns, walked row by row
};

// The value text of a missing value and of a table column past its end.
inline const char *const kNullValueText = "(NULL)";
inline const char *const kNotDoneValueText = "(NOTDONE)";

// One MIB variable. The same record serves in the static tables of the pages
// (arrays that end with an all-zero record, `{}`) and inside a CSnmpVarList:
//
//   const SnmpVarEntry kSystemTable[] = {
//       {"1.3.6.1.2.1.1.5", "System Name", SyntaxDisplayString, AccessReadWrite, nullptr},
//       {},
//   };
//
// In a static table the texts point to literals and value/instance are
// normally empty. Inside a list every text points into storage the list owns;
// callers may change syntax, access, value and instance of a list's entry,
// but not its text pointers.
struct SnmpVarEntry
{
    const char *oid = nullptr;    // dotted, without a leading dot
    const char *name = nullptr;   // object name shown in messages
    int syntax = 0;               // VarSyntax
    int access = 0;               // VarAccess bits
    NvOptionList *options = nullptr;  // value labels; never owned by the entry
    const char *getExpr = nullptr;    // computes the value after a read
    const char *setExpr = nullptr;    // computes the value before a write
    const char *extraText = nullptr;  // carried along, never interpreted here
    QString value = QString();        // current value text
    QString instance = QString();     // instance OID of the last exchange
    // A device text's octets, kept beside its value text while that text
    // alone does not give them back (DeviceText::Kept: not UTF-8, padded);
    // a write sends them while the value still reads as they were shown.
    QByteArray octets = QByteArray();

    QString OidText() const { return QString::fromUtf8(oid); }
    QString NameText() const { return QString::fromUtf8(name); }
    QString GetExprText() const { return QString::fromUtf8(getExpr); }
    QString SetExprText() const { return QString::fromUtf8(setExpr); }
    QString ExtraText() const { return QString::fromUtf8(extraText); }
};

// The name lists of variables files (integer values, case-insensitive).
AWCOMMON_EXPORT const NvOptionList &VarListTypeNames();  // SVT_SV, MVT_SV, MVT_FMV, MVT_UMV
AWCOMMON_EXPORT const NvOptionList &VarSyntaxNames();    // integer, bitstr, ... uint16
AWCOMMON_EXPORT const NvOptionList &VarAccessNames();    // notaccess, readonly, ... invalid

// The MIB variables of one request: per variable its description, its current
// value text and its current instance OID. Not locked: a list belongs to one
// thread at a time.
class AWCOMMON_EXPORT CSnmpVarList
{
public:
    CSnmpVarList();
    explicit CSnmpVarList(const SnmpVarEntry *table, int listType = SVT_SV, int keyCount = 0);
    CSnmpVarList(int listType, int keyCount);
    // An empty list (empty suffix, nothing owned), then Copy of the other.
    CSnmpVarList(const CSnmpVarList &other);
    CSnmpVarList &operator=(const CSnmpVarList &other);
    ~CSnmpVarList();

    // Number of records of a static table before its end record; 0 for null.
    static int CountEntries(const SnmpVarEntry *table);

    // Appends a copy of every record up to the end record: texts copied,
    // option list shared, value and instance copied (empty in most tables).
    void AppendTable(const SnmpVarEntry *table);
    // Appends one entry; empty expression and extra texts are stored as null.
    SnmpVarEntry *Add(const QString &oid, const QString &name, int syntax, int access,
                      NvOptionList *options = nullptr, const QString &getExpr = QString(),
                      const QString &setExpr = QString(), const QString &extraText = QString());
    // As Add, before `position`; a position outside 0..count-1 does nothing.
    SnmpVarEntry *Insert(int position, const QString &oid, const QString &name, int syntax,
                         int access, NvOptionList *options = nullptr,
                         const QString &getExpr = QString(), const QString &setExpr = QString(),
                         const QString &extraText = QString());
    // Removes one entry; a position out of range does nothing.
    void RemoveAt(int position);
    // Frees every entry. Option lists the list owns stay.
    void RemoveAll();
    // Replaces the entries, item type, key count and name by deep copies of
    // the other's. This list's suffix stays. Option lists the other owns are
    // kept alive for as long as this list lives, since the copies point to
    // them.
    void Copy(const CSnmpVarList &other);

    // Every entry's OID becomes OID + "." + suffix.
    void AppendInstance(const QString &suffix);

    int GetCount() const { return int(m_entries.size()); }
    // The entry at `index`, or null when the index is out of range.
    SnmpVarEntry *GetAt(int index);
    const SnmpVarEntry *GetAt(int index) const;
    // The first entry with exactly that name, or null.
    SnmpVarEntry *FindByName(const QString &name);
    const SnmpVarEntry *FindByName(const QString &name) const;

    // Readable: readonly bit set and invalid clear (readwrite counts).
    bool IsReadable(int index) const;
    // Writable: invalid clear and writeonly bit set, or a key column of a
    // table list (MVT_FMV, MVT_UMV).
    bool IsWritable(int index) const;
    bool IsImpliedKey(int index) const;
    // Displayed as a list column: invalid and hidden clear and one of
    // notaccess, readonly or derived set.
    bool IsDisplayed(int index) const;
    // A hidden column: access exactly writeonly, or invalid or hidden set.
    bool IsNotDisplayed(int index) const;
    int CountReadable() const;
    int CountWritable() const;
    int CountDisplayed() const;
    int CountNotDisplayed() const;

    // The same tests on the first entry of that name; false when there is none.
    bool IsReadable(const QString &name) const;
    bool IsWritable(const QString &name) const;
    bool IsImpliedKey(const QString &name) const;
    bool IsDisplayed(const QString &name) const;
    bool IsNotDisplayed(const QString &name) const;

    // Reads a variables file into the list (see variables_file.h). Throws
    // CNVException -501 to -505, or -18 for an option-list file.
    void LoadFromFile(const QString &path);

    // Takes ownership of an option list that entries of this list point to.
    NvOptionList *AdoptOptionList(std::unique_ptr<NvOptionList> list);
    int OwnedOptionListCount() const { return int(m_ownedLists.size()); }

    // When not empty, every requested OID is the entry OID, ".", and the suffix.
    QString GetSuffix() const { return m_suffix; }
    void SetSuffix(const QString &suffix) { m_suffix = suffix; }
    // Number of leading entries that are the table's index columns.
    int GetKeyCount() const { return m_keyCount; }
    void SetKeyCount(int keyCount) { m_keyCount = keyCount; }
    int GetListType() const { return m_listType; }
    void SetListType(int listType) { m_listType = listType; }
    QString GetName() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }

private:
    struct Node;
    int IndexOfName(const QString &name) const;
    bool IsTableKey(int index) const;
    SnmpVarEntry *InsertNode(int position, std::unique_ptr<Node> node);

    QString m_suffix;
    int m_keyCount = 0;
    int m_listType = SVT_SV;
    QString m_name;
    std::vector<std::unique_ptr<Node>> m_entries;  // entries keep their address while listed
    // Shared so that copies of this list stay valid after it is destroyed.
    QList<std::shared_ptr<NvOptionList>> m_ownedLists;
};
