/*
 * Holds an ordered list of SNMP variable descriptions and answers questions about each one:
 * readable, writable, shown, part of the key. Records come from a static table, from single Add or
 * Insert calls or from another list, and each ends up in a heap-allocated Node that owns the bytes
 * its text pointers refer to. The queries find an entry by index or by name, then test its access
 * bits, with the list type and key count deciding which entries are table keys. Option lists are
 * referenced by plain pointer from the entries, and AdoptOptionList can tie their lifetime to the
 * list and its copies.
 */
#include "common/snmp_var_list.h"

#include <algorithm>

namespace {

const OptionPair kListTypeNameTable[] = {
    {SVT_SV, "SVT_SV"},
    {MVT_SV, "MVT_SV"},
    {MVT_FMV, "MVT_FMV"},
    {MVT_UMV, "MVT_UMV"},
    kOptionEnd,
};

// The order is that of the variables-file documentation; lookups go by name.
const OptionPair kSyntaxNameTable[] = {
    {SyntaxInteger, "integer"},
    {SyntaxBitString, "bitstr"},
    {SyntaxOctetString, "octetstr"},
    {SyntaxNull, "null"},
    {SyntaxObjectId, "objectid"},
    {SyntaxIpAddress, "ipaddress"},
    {SyntaxCounter, "counter"},
    {SyntaxGauge, "guage"},
    {SyntaxTimeTicks, "timeticks"},
    {SyntaxOpaque, "opaque"},
    {SyntaxCounter64, "counter64"},
    {SyntaxBoolean, "boolean"},
    {SyntaxNsapAddress, "nsapaddr"},
    {SyntaxUInteger, "uinteger"},
    {SyntaxDouble, "double"},
    {SyntaxMacAddress, "macaddress"},
    {SyntaxDateTime, "datetime"},
    {SyntaxBcdDateTime, "bcdatetime"},
    {SyntaxDisplayString, "displaystr"},
    {SyntaxBool8, "bool8"},
    {SyntaxInt8, "int8"},
    {SyntaxUInt8, "uint8"},
    {SyntaxBool16, "bool16"},
    {SyntaxInt16, "int16"},
    {SyntaxUInt16, "uint16"},
    kOptionEnd,
};

const OptionPair kAccessNameTable[] = {
    {AccessNotAccessible, "notaccess"},
    {AccessReadOnly, "readonly"},
    {AccessWriteOnly, "writeonly"},
    {AccessReadWrite, "readwrite"},
    {AccessDerived, "derived"},
    {AccessHidden, "hidden"},
    {AccessInvalid, "invalid"},
    kOptionEnd,
};

// SVT_SV and MVT_SV lists have no key entries, whatever key count they were given, because
// IsTableKey depends on this test.
bool IsTableListType(int listType)
{
    return listType == MVT_FMV || listType == MVT_UMV;
}

} // namespace

const NvOptionList &VarListTypeNames()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const NvOptionList list(kListTypeNameTable, NvOptionList::IntegerValues, false);
    return list;
}

const NvOptionList &VarSyntaxNames()
{
    static const NvOptionList list(kSyntaxNameTable, NvOptionList::IntegerValues, false);
    return list;
}

const NvOptionList &VarAccessNames()
{
    static const NvOptionList list(kAccessNameTable, NvOptionList::IntegerValues, false);
    return list;
}

// A listed entry with the storage its text pointers refer to.
struct CSnmpVarList::Node
{
    SnmpVarEntry entry;
    QByteArray oid;
    QByteArray name;
    QByteArray getExpr;
    QByteArray setExpr;
    QByteArray extraText;

    // Null texts stay null; empty expression and extra texts become null.
    static const char *Keep(QByteArray &storage, const QByteArray &text, bool emptyIsNull)
    {
        // The returned pointer refers to the bytes now held by storage, so it lasts only until
        // storage is assigned again or destroyed. Assigning replaces the shared buffer instead of
        // writing into it, which leaves other nodes that share the old one untouched.
        storage = text;
        if (storage.isNull() || (emptyIsNull && storage.isEmpty()))
            return nullptr;
        return storage.constData();
    }

    static QByteArray Bytes(const char *text)
    {
        // Keeps null and empty apart: a null text gives a null array, while "" gives an empty one
        // that is not null.
        return text ? QByteArray(text) : QByteArray();
    }

    static std::unique_ptr<Node> Make(const QByteArray &oid, const QByteArray &name, int syntax,
                                      int access, NvOptionList *options,
                                      const QByteArray &getExpr, const QByteArray &setExpr,
                                      const QByteArray &extraText)
    {
        auto node = std::make_unique<Node>();
        // oid and name are always present in a list, even when empty.
        node->entry.oid = Keep(node->oid, oid.isNull() ? QByteArray("") : oid, false);
        node->entry.name = Keep(node->name, name.isNull() ? QByteArray("") : name, false);
        node->entry.syntax = syntax;
        node->entry.access = access;
        // Only the pointer is stored. The option list must outlive the entry, for example by being
        // handed to AdoptOptionList first.
        node->entry.options = options;
        node->entry.getExpr = Keep(node->getExpr, getExpr, true);
        node->entry.setExpr = Keep(node->setExpr, setExpr, true);
        node->entry.extraText = Keep(node->extraText, extraText, true);
        return node;
    }

    static std::unique_ptr<Node> FromRecord(const SnmpVarEntry &record)
    {
        // Make copies the texts, so the record and its strings may go away afterwards. The three
        // fields set below are not among Make's parameters.
        auto node = Make(Bytes(record.oid), Bytes(record.name), record.syntax, record.access,
                         record.options, Bytes(record.getExpr), Bytes(record.setExpr),
                         Bytes(record.extraText));
        node->entry.value = record.value;
        node->entry.instance = record.instance;
        node->entry.octets = record.octets;
        return node;
    }

    // A copy whose texts share this node's storage, which is never changed in
    // place (Keep assigns anew), so the entry's pointers stay valid; an entry
    // whose texts were pointed elsewhere from outside is copied text by text.
    static std::unique_ptr<Node> CopyOf(const Node &node)
    {
        auto owned = [](const char *text, const QByteArray &storage) {
            return text == storage.constData();
        };
        // Optional texts need the extra null test, since constData() of a null array is not a null
        // pointer and would not compare equal to a null text.
        auto ownedOrNull = [&owned](const char *text, const QByteArray &storage) {
            return !text || owned(text, storage);
        };
        const SnmpVarEntry &e = node.entry;
        if (owned(e.oid, node.oid) && owned(e.name, node.name) &&
            ownedOrNull(e.getExpr, node.getExpr) && ownedOrNull(e.setExpr, node.setExpr) &&
            ownedOrNull(e.extraText, node.extraText))
            return std::make_unique<Node>(node);
        return FromRecord(e);
    }
};

CSnmpVarList::CSnmpVarList() = default;

CSnmpVarList::CSnmpVarList(const SnmpVarEntry *table, int listType, int keyCount)
    : m_keyCount(keyCount), m_listType(listType)
{
    AppendTable(table);
}

CSnmpVarList::CSnmpVarList(int listType, int keyCount)
    : m_keyCount(keyCount), m_listType(listType)
{
}

CSnmpVarList::CSnmpVarList(const CSnmpVarList &other)
{
    Copy(other);
}

CSnmpVarList &CSnmpVarList::operator=(const CSnmpVarList &other)
{
    Copy(other);
    return *this;
}

// Defined here because destroying the entries needs the complete Node type.
CSnmpVarList::~CSnmpVarList() = default;

int CSnmpVarList::CountEntries(const SnmpVarEntry *table)
{
    int count = 0;
    if (table) {
        // A record with a null oid ends the table and is not counted; without one the loop would
        // run past the array. A null table counts as empty.
        while (table[count].oid)
            ++count;
    }
    return count;
}

void CSnmpVarList::AppendTable(const SnmpVarEntry *table)
{
    const int count = CountEntries(table);
    for (int i = 0; i < count; ++i)
        m_entries.push_back(Node::FromRecord(table[i]));
}

SnmpVarEntry *CSnmpVarList::Add(const QString &oid, const QString &name, int syntax, int access,
                                NvOptionList *options, const QString &getExpr,
                                const QString &setExpr, const QString &extraText)
{
    // Inserting at GetCount() appends, a position that Insert itself refuses.
    return InsertNode(GetCount(),
                      Node::Make(oid.toUtf8(), name.toUtf8(), syntax, access, options,
                                 getExpr.toUtf8(), setExpr.toUtf8(), extraText.toUtf8()));
}

SnmpVarEntry *CSnmpVarList::Insert(int position, const QString &oid, const QString &name,
                                   int syntax, int access, NvOptionList *options,
                                   const QString &getExpr, const QString &setExpr,
                                   const QString &extraText)
{
    // Accepts only the position of an existing entry. With 3 entries that is 0 to 2, and an empty
    // list accepts none, so appending goes through Add.
    if (position < 0 || position >= GetCount())
        return nullptr;
    return InsertNode(position,
                      Node::Make(oid.toUtf8(), name.toUtf8(), syntax, access, options,
                                 getExpr.toUtf8(), setExpr.toUtf8(), extraText.toUtf8()));
}

SnmpVarEntry *CSnmpVarList::InsertNode(int position, std::unique_ptr<Node> node)
{
    // Taken before the move empties node. The entry lives on the heap, so the pointer stays valid
    // when the vector grows or shifts, until that entry is removed.
    SnmpVarEntry *entry = &node->entry;
    m_entries.insert(m_entries.begin() + position, std::move(node));
    return entry;
}

void CSnmpVarList::RemoveAt(int position)
{
    if (position < 0 || position >= GetCount())
        return;
    m_entries.erase(m_entries.begin() + position);
}

void CSnmpVarList::RemoveAll()
{
    m_entries.clear();
}

void CSnmpVarList::Copy(const CSnmpVarList &other)
{
    // Without this check, self-assignment would clear the entries before they could be copied.
    if (&other == this)
        return;
    RemoveAll();
    m_listType = other.m_listType;
    m_keyCount = other.m_keyCount;
    m_name = other.m_name;
    for (const auto &node : other.m_entries)
        m_entries.push_back(Node::CopyOf(*node));
    // Copied entries still point to the source's option lists, so this list shares ownership of
    // them and they survive the source. Lists already held are kept, and the contains test avoids
    // holding one twice after repeated copies.
    for (const auto &list : other.m_ownedLists) {
        if (!m_ownedLists.contains(list))
            m_ownedLists.append(list);
    }
}

void CSnmpVarList::AppendInstance(const QString &suffix)
{
    const QByteArray tail = "." + suffix.toUtf8();
    for (auto &node : m_entries) {
        // Reads the entry's current pointer rather than node->oid, so an oid that was redirected
        // from outside is extended too. The new text is complete before Keep replaces the storage.
        const QByteArray oid = Node::Bytes(node->entry.oid) + tail;
        node->entry.oid = Node::Keep(node->oid, oid, false);
    }
}

SnmpVarEntry *CSnmpVarList::GetAt(int index)
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return &m_entries[size_t(index)]->entry;
}

const SnmpVarEntry *CSnmpVarList::GetAt(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return &m_entries[size_t(index)]->entry;
}

int CSnmpVarList::IndexOfName(const QString &name) const
{
    const QByteArray wanted = name.toUtf8();
    for (int i = 0; i < GetCount(); ++i) {
        const char *entryName = m_entries[size_t(i)]->entry.name;
        // The match is exact and case-sensitive, and the first of several equal names wins.
        if (entryName && wanted == entryName)
            return i;
    }
    return -1;
}

SnmpVarEntry *CSnmpVarList::FindByName(const QString &name)
{
    // An unknown name gives index -1, which GetAt turns into null. The name-based tests further
    // down rely on the same path and return false.
    return GetAt(IndexOfName(name));
}

const SnmpVarEntry *CSnmpVarList::FindByName(const QString &name) const
{
    return GetAt(IndexOfName(name));
}

bool CSnmpVarList::IsTableKey(int index) const
{
    return index < m_keyCount && IsTableListType(m_listType);
}

bool CSnmpVarList::IsReadable(int index) const
{
    const SnmpVarEntry *entry = GetAt(index);
    if (!entry || (entry->access & AccessInvalid))
        return false;
    return (entry->access & AccessReadOnly) != 0;
}

bool CSnmpVarList::IsWritable(int index) const
{
    const SnmpVarEntry *entry = GetAt(index);
    if (!entry || (entry->access & AccessInvalid))
        return false;
    if (entry->access & AccessWriteOnly)
        return true;
    // Keys of a table list count as writable even without the write bit. With a key count of 2 and
    // type MVT_UMV, entries 0 and 1 pass here, while entry 2 needs the bit. GetAt has already
    // ruled out a bad index.
    return IsTableKey(index);
}

bool CSnmpVarList::IsImpliedKey(int index) const
{
    const SnmpVarEntry *entry = GetAt(index);
    return entry && (entry->access & AccessImpliedKey);
}

bool CSnmpVarList::IsDisplayed(int index) const
{
    const SnmpVarEntry *entry = GetAt(index);
    // Invalid or hidden overrides the bits tested below.
    if (!entry || (entry->access & (AccessInvalid | AccessHidden)))
        return false;
    return (entry->access & (AccessNotAccessible | AccessReadOnly | AccessDerived)) != 0;
}

bool CSnmpVarList::IsNotDisplayed(int index) const
{
    const SnmpVarEntry *entry = GetAt(index);
    if (!entry)
        return false;
    // Not the exact opposite of IsDisplayed. Write-only is compared as the whole access value, so
    // an entry with the write bit plus AccessImpliedKey alone is neither displayed nor not
    // displayed. The two counts therefore need not add up to GetCount().
    return entry->access == AccessWriteOnly || (entry->access & (AccessInvalid | AccessHidden));
}

namespace {
template <typename Test>
int CountWhere(int count, Test test)
{
    int n = 0;
    for (int i = 0; i < count; ++i) {
        if (test(i))
            ++n;
    }
    return n;
}
} // namespace

int CSnmpVarList::CountReadable() const
{
    return CountWhere(GetCount(), [this](int i) { return IsReadable(i); });
}

int CSnmpVarList::CountWritable() const
{
    return CountWhere(GetCount(), [this](int i) { return IsWritable(i); });
}

int CSnmpVarList::CountDisplayed() const
{
    return CountWhere(GetCount(), [this](int i) { return IsDisplayed(i); });
}

int CSnmpVarList::CountNotDisplayed() const
{
    return CountWhere(GetCount(), [this](int i) { return IsNotDisplayed(i); });
}

bool CSnmpVarList::IsReadable(const QString &name) const
{
    return IsReadable(IndexOfName(name));
}

bool CSnmpVarList::IsWritable(const QString &name) const
{
    return IsWritable(IndexOfName(name));
}

bool CSnmpVarList::IsImpliedKey(const QString &name) const
{
    return IsImpliedKey(IndexOfName(name));
}

bool CSnmpVarList::IsDisplayed(const QString &name) const
{
    return IsDisplayed(IndexOfName(name));
}

bool CSnmpVarList::IsNotDisplayed(const QString &name) const
{
    return IsNotDisplayed(IndexOfName(name));
}

NvOptionList *CSnmpVarList::AdoptOptionList(std::unique_ptr<NvOptionList> list)
{
    std::shared_ptr<NvOptionList> shared(std::move(list));
    // The returned pointer can be used as the options of an entry. It stays valid while this list
    // or a copy of it exists, and RemoveAll does not release it.
    m_ownedLists.append(shared);
    return shared.get();
}
