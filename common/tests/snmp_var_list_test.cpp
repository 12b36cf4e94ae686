/*
 * Builds CSnmpVarList objects from static record tables or single Add calls, then checks what the
 * list stores and what its predicates answer. A table runs up to an empty record, and the list
 * made from it owns copies of the texts while it shares the option list objects by address. The
 * access tests ask the same question by index and by name, so both routes have to agree. The copy
 * tests change or destroy the source after copying, which exposes storage that is still shared.
 * The last tests cover editing by index and the tables that translate names to numbers.
 */
#include "common/snmp_var_list.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const OptionPair kVarListOnOff[] = {{1, "Enable"}, {0, "Disable"}, kOptionEnd};
// Has static storage because kTable keeps its address and each list built from kTable hands that
// same pointer on to its entries.
NvOptionList gOnOff(kVarListOnOff, NvOptionList::IntegerValues, false);

// Holds nothing but the empty end record, so counting stops at once and gives 0.
const SnmpVarEntry kAllZero[] = {{}};

// Four records and the end record, which is not counted. Rate combines a read bit with
// AccessInvalid and carries a get expression. Key is the one record with value and instance texts,
// its last two fields.
const SnmpVarEntry kTable[] = {
    {"1.3.6.1.4.1.38517.1.5.1.1", "Index", SyntaxInteger, AccessReadOnly, nullptr},
    {"1.3.6.1.4.1.38517.1.5.1.2", "Mode", SyntaxInteger, AccessReadWrite, &gOnOff},
    {"1.3.6.1.4.1.38517.1.5.1.3", "Rate", SyntaxGauge, AccessReadOnly | AccessInvalid, nullptr,
     "$0*8", nullptr, nullptr},
    {"1.3.6.1.4.1.38517.1.5.1.4", "Key", SyntaxOctetString, AccessWriteOnly, nullptr, nullptr,
     nullptr, nullptr, "00FF", "1.3.6.1.4.1.38517.1.5.1.4.7"},
    {},
};

TEST(SnmpVarList, AllZeroTableGivesEmptyList)
{
    EXPECT_EQ(CSnmpVarList::CountEntries(kAllZero), 0);
    // A null table counts as an empty one, and AppendTable below accepts null in the same way
    // without changing the list.
    EXPECT_EQ(CSnmpVarList::CountEntries(nullptr), 0);
    CSnmpVarList list(kAllZero, MVT_FMV, 1);
    EXPECT_EQ(list.GetCount(), 0);
    list.AppendTable(nullptr);
    EXPECT_EQ(list.GetCount(), 0);
    // Index 0 is already past the end here. GetAt reports that with null and the predicate with
    // false, so callers must check the pointer before they use it.
    EXPECT_EQ(list.GetAt(0), nullptr);
    EXPECT_FALSE(list.IsReadable(0));
}

TEST(SnmpVarList, AppendTableCopiesRecordsAndSharesOptionLists)
{
    CSnmpVarList list(kTable, MVT_SV, 0);
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_EQ(CSnmpVarList::CountEntries(kTable), 4);
    const SnmpVarEntry *mode = list.GetAt(1);
    EXPECT_STREQ(mode->oid, "1.3.6.1.4.1.38517.1.5.1.2");
    EXPECT_NE(mode->oid, kTable[1].oid);  // an owned copy, not the literal
    EXPECT_EQ(mode->NameText(), "Mode");
    // Unlike the texts, the option list is not duplicated: the entry points at the same object as
    // the table record.
    EXPECT_EQ(mode->options, &gOnOff);
    EXPECT_EQ(mode->getExpr, nullptr);
    EXPECT_STREQ(list.GetAt(2)->getExpr, "$0*8");
    // Stops before index 3, because the Key record brings its own texts and is checked separately.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(list.GetAt(i)->value.isEmpty()) << i;
        EXPECT_TRUE(list.GetAt(i)->instance.isEmpty()) << i;
    }
    // A record that carries value and instance texts hands over copies.
    EXPECT_EQ(list.GetAt(3)->value, "00FF");
    EXPECT_EQ(list.GetAt(3)->instance, "1.3.6.1.4.1.38517.1.5.1.4.7");
}

TEST(SnmpVarList, AddStoresEmptyTextsAsNull)
{
    CSnmpVarList list;
    EXPECT_EQ(list.GetListType(), SVT_SV);
    EXPECT_EQ(list.GetKeyCount(), 0);
    // The last three arguments are the get expression, the set expression and the extra text.
    // Empty ones are stored as null, so code that reads an entry can test for null alone.
    SnmpVarEntry *entry = list.Add("1.3.6.1.2.1.1.5", "System Name", SyntaxDisplayString,
                                   AccessReadWrite, nullptr, "", "$0", "");
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(entry, list.GetAt(0));
    EXPECT_EQ(entry->getExpr, nullptr);
    EXPECT_STREQ(entry->setExpr, "$0");
    EXPECT_EQ(entry->extraText, nullptr);
    EXPECT_TRUE(entry->value.isEmpty());
    // Add returned the stored entry itself, so a write through that pointer is visible through
    // GetAt.
    entry->value = QStringLiteral("Lobby");
    EXPECT_EQ(list.GetAt(0)->value, "Lobby");
}

// One row holds the access bits given to both columns, the list type and key count, the index to
// ask about, and the three expected answers.
struct AccessCase
{
    int access;
    int listType;
    int keyCount;
    int index;
    bool readable;
    bool writable;
    bool implied;
};

TEST(SnmpVarList, ReadableAndWritableFollowTheAccessBits)
{
    // AccessInvalid cancels both reading and writing, even for key column 0 of an MVT_FMV list. A
    // column is a key when its index is below the key count: with one key, index 1 is an ordinary
    // read-only column, while with two keys index 1 becomes writable.
    const AccessCase cases[] = {
        {AccessReadWrite, SVT_SV, 0, 0, true, true, false},
        {AccessReadOnly, SVT_SV, 0, 0, true, false, false},
        {AccessReadOnly | AccessInvalid, SVT_SV, 0, 0, false, false, false},
        {AccessReadWrite | AccessInvalid, MVT_FMV, 1, 0, false, false, false},
        {AccessWriteOnly, SVT_SV, 0, 0, false, true, false},
        {AccessNotAccessible, SVT_SV, 0, 0, false, false, false},
        // A key column is writable only in a table list.
        {AccessReadOnly, MVT_SV, 1, 0, true, false, false},
        {AccessReadOnly, MVT_FMV, 1, 0, true, true, false},
        {AccessReadOnly, MVT_UMV, 1, 0, true, true, false},
        {AccessReadOnly, MVT_UMV, 1, 1, true, false, false},
        {AccessReadOnly | AccessImpliedKey, MVT_UMV, 2, 1, true, true, true},
    };
    for (const AccessCase &c : cases) {
        // Both columns get identical access bits, so different answers for index 0 and index 1 can
        // come only from their position relative to the key count.
        CSnmpVarList list(c.listType, c.keyCount);
        list.Add("1.3.6.1.4.1.38517.9.1", "First", SyntaxInteger, c.access);
        list.Add("1.3.6.1.4.1.38517.9.2", "Second", SyntaxInteger, c.access);
        EXPECT_EQ(list.IsReadable(c.index), c.readable) << c.access << " type " << c.listType;
        EXPECT_EQ(list.IsWritable(c.index), c.writable) << c.access << " type " << c.listType;
        EXPECT_EQ(list.IsImpliedKey(c.index), c.implied) << c.access;
        const QString name = c.index == 0 ? "First" : "Second";
        EXPECT_EQ(list.IsReadable(name), c.readable);
        EXPECT_EQ(list.IsWritable(name), c.writable);
        EXPECT_EQ(list.IsImpliedKey(name), c.implied);
    }
}

// Displayed and not displayed are two separate expectations because they are not opposites: an
// access value of 0 belongs to neither class.
struct DisplayCase
{
    int access;
    bool displayed;
    bool notDisplayed;
};

TEST(SnmpVarList, DisplayClassesOfListColumns)
{
    // Being displayed does not depend on being readable, since a not-accessible column is
    // displayed too. The hidden and invalid bits win over the read and write bits they are
    // combined with.
    const DisplayCase cases[] = {
        {AccessReadWrite, true, false},
        {AccessReadOnly, true, false},
        {AccessNotAccessible, true, false},
        {AccessDerived, true, false},
        {AccessWriteOnly, false, true},
        {AccessReadOnly | AccessHidden, false, true},  // 18, a hidden column
        {AccessReadWrite | AccessInvalid, false, true},
        {0, false, false},
    };
    CSnmpVarList list(MVT_FMV, 0);
    // The count is taken before the new entry goes in, so the object identifiers end in 0 to 7.
    // Names are made from the access value and looked up below, so a new row needs an access value
    // that no other row has.
    for (const DisplayCase &c : cases)
        list.Add("1.3.6.1.4.1.38517.9." + QString::number(list.GetCount()),
                 "c" + QString::number(c.access), SyntaxInteger, c.access);
    int displayed = 0;
    int notDisplayed = 0;
    for (int i = 0; i < list.GetCount(); ++i) {
        // Entries were added in table order, so entry i belongs to row i.
        const DisplayCase &c = cases[i];
        EXPECT_EQ(list.IsDisplayed(i), c.displayed) << c.access;
        EXPECT_EQ(list.IsNotDisplayed(i), c.notDisplayed) << c.access;
        EXPECT_EQ(list.IsDisplayed("c" + QString::number(c.access)), c.displayed);
        EXPECT_EQ(list.IsNotDisplayed("c" + QString::number(c.access)), c.notDisplayed);
        displayed += c.displayed;
        notDisplayed += c.notDisplayed;
    }
    // Four columns are displayed and three are not, which leaves the column with access 0 out of
    // both totals.
    EXPECT_EQ(list.CountDisplayed(), displayed);
    EXPECT_EQ(list.CountNotDisplayed(), notDisplayed);
    // The hidden column still counts as readable although it is not displayed.
    EXPECT_EQ(list.CountReadable(), 3);  // readwrite, readonly, readonly|hidden
    // The key count is 0, so no read-only column turns writable as a key, even though this is a
    // table list.
    EXPECT_EQ(list.CountWritable(), 2);  // readwrite and writeonly
}

TEST(SnmpVarList, ByNameTestsOfAMissingNameAreFalse)
{
    CSnmpVarList list(kTable, MVT_FMV, 1);
    EXPECT_EQ(list.FindByName("Nothing"), nullptr);
    EXPECT_EQ(list.FindByName("mode"), nullptr);  // names compare exactly
    EXPECT_EQ(list.FindByName("Mode"), list.GetAt(1));
    EXPECT_FALSE(list.IsReadable(QStringLiteral("Nothing")));
    EXPECT_FALSE(list.IsWritable(QStringLiteral("Nothing")));
    EXPECT_FALSE(list.IsDisplayed(QStringLiteral("Nothing")));
    // A missing name is not reported as "not displayed" either. A false answer from one of these
    // tests therefore does not prove that the column exists.
    EXPECT_FALSE(list.IsNotDisplayed(QStringLiteral("Nothing")));
    EXPECT_FALSE(list.IsImpliedKey(QStringLiteral("Nothing")));
}

TEST(SnmpVarList, CopyKeepsTheDestinationSuffix)
{
    CSnmpVarList source(kTable, MVT_UMV, 1);
    source.SetName("Clients");
    source.SetSuffix("5");
    source.GetAt(1)->value = QStringLiteral("Enable");
    source.GetAt(1)->instance = QStringLiteral("1.3.6.1.4.1.38517.1.5.1.2.4");

    // The target starts with another type, another key count and an entry of its own, so the
    // checks below show that assignment replaces these. Leftover entries would give a count of 5
    // instead of 4.
    CSnmpVarList target(kAllZero, SVT_SV, 0);
    target.SetSuffix("1");
    target.Add("1.3.6.1.2.1.1.1", "Descr", SyntaxDisplayString, AccessReadOnly);
    target = source;
    // The suffix belongs to the receiving list: it stays "1" although the source has "5".
    EXPECT_EQ(target.GetSuffix(), "1");
    EXPECT_EQ(target.GetListType(), MVT_UMV);
    EXPECT_EQ(target.GetKeyCount(), 1);
    EXPECT_EQ(target.GetName(), "Clients");
    ASSERT_EQ(target.GetCount(), 4);
    EXPECT_EQ(target.GetAt(1)->value, "Enable");
    EXPECT_EQ(target.GetAt(1)->instance, "1.3.6.1.4.1.38517.1.5.1.2.4");
    EXPECT_EQ(target.GetAt(1)->options, &gOnOff);

    // Changing the copy leaves the source alone.
    target.GetAt(1)->value = QStringLiteral("Disable");
    target.GetAt(1)->access = AccessInvalid;
    EXPECT_EQ(source.GetAt(1)->value, "Enable");
    EXPECT_EQ(source.GetAt(1)->access, AccessReadWrite);

    // The copy constructor starts from an empty suffix.
    CSnmpVarList copy(source);
    EXPECT_TRUE(copy.GetSuffix().isEmpty());
    EXPECT_EQ(copy.GetCount(), 4);

    // An assignment that cleared its own entries before copying would end with a count of 0 here.
    target = target;  // self-assignment keeps the entries
    EXPECT_EQ(target.GetCount(), 4);
}

TEST(SnmpVarList, CopiesKeepTheirTextsWhateverBecomesOfTheSource)
{
    // Held by pointer so that the source can be destroyed while its copies are still in use.
    auto source = std::make_unique<CSnmpVarList>(kTable, MVT_SV, 0);
    // A text pointed elsewhere from outside is copied as text, not as a pointer.
    char outside[] = "1.3.6.1.4.1.38517.1.5.1.9";
    source->GetAt(0)->oid = outside;
    CSnmpVarList copy(*source);
    // A copy of a copy shows that the first copy can itself serve as a complete source.
    CSnmpVarList copyOfCopy(copy);
    source->AppendInstance("7");
    source->GetAt(1)->value = QStringLiteral("Enable");
    // Had the copies kept the pointer, their first identifier would now begin with "9" instead of
    // "1".
    outside[0] = '9';
    source.reset();
    for (const CSnmpVarList *list : {&copy, &copyOfCopy}) {
        ASSERT_EQ(list->GetCount(), 4);
        EXPECT_STREQ(list->GetAt(0)->oid, "1.3.6.1.4.1.38517.1.5.1.9");
        EXPECT_NE(list->GetAt(0)->oid, outside);
        EXPECT_STREQ(list->GetAt(1)->oid, "1.3.6.1.4.1.38517.1.5.1.2");
        EXPECT_EQ(list->GetAt(1)->NameText(), "Mode");
        EXPECT_TRUE(list->GetAt(1)->value.isEmpty());
        EXPECT_STREQ(list->GetAt(2)->getExpr, "$0*8");
        EXPECT_EQ(list->GetAt(2)->setExpr, nullptr);
        EXPECT_EQ(list->GetAt(3)->value, "00FF");
    }
    // Texts changed in a copy leave the other copy alone.
    copy.AppendInstance("2");
    // The instance is joined with a dot, so the identifier ending in "1.2" now ends in "1.2.2".
    EXPECT_STREQ(copy.GetAt(1)->oid, "1.3.6.1.4.1.38517.1.5.1.2.2");
    EXPECT_STREQ(copyOfCopy.GetAt(1)->oid, "1.3.6.1.4.1.38517.1.5.1.2");
}

TEST(SnmpVarList, CopiesOutliveTheListThatOwnsTheirOptionLists)
{
    auto owner = std::make_unique<CSnmpVarList>(MVT_SV, 0);
    auto labels = std::make_unique<NvOptionList>(kVarListOnOff, NvOptionList::IntegerValues, false);
    // The list takes ownership, and the raw pointer it returns is the one to put into entries.
    NvOptionList *adopted = owner->AdoptOptionList(std::move(labels));
    owner->Add("1.3.6.1.4.1.38517.2.1", "Radio", SyntaxInteger, AccessReadWrite, adopted);

    CSnmpVarList copy;
    copy = *owner;
    // From here on the copy alone keeps the option list alive. If assignment copied the entries
    // without a share in the ownership, the label lookup below would read freed memory.
    owner.reset();
    ASSERT_EQ(copy.GetAt(0)->options, adopted);
    EXPECT_EQ(copy.GetAt(0)->options->ValueToLabel("1"), "Enable");
    EXPECT_EQ(copy.OwnedOptionListCount(), 1);
}

TEST(SnmpVarList, InsertRemoveAndAppendInstance)
{
    CSnmpVarList list(kTable, MVT_SV, 0);
    // Index 4 equals the count. Insert accepts only the position of an existing entry, so putting
    // something at the end is left to Add.
    EXPECT_EQ(list.Insert(4, "1.9", "Past", SyntaxInteger, AccessReadOnly), nullptr);
    EXPECT_EQ(list.Insert(-1, "1.9", "Before", SyntaxInteger, AccessReadOnly), nullptr);
    EXPECT_EQ(list.GetCount(), 4);
    // This entry moves from index 1 to index 2 when another is inserted before it, yet a pointer
    // to it stays valid.
    SnmpVarEntry *kept = list.GetAt(1);
    ASSERT_NE(list.Insert(1, "1.9", "Inserted", SyntaxInteger, AccessReadOnly), nullptr);
    EXPECT_EQ(list.GetCount(), 5);
    EXPECT_EQ(list.GetAt(1)->NameText(), "Inserted");
    EXPECT_EQ(list.GetAt(2), kept);  // entries keep their address

    // With five entries the last index is 4, so both of these calls must do nothing.
    list.RemoveAt(5);
    list.RemoveAt(-1);
    EXPECT_EQ(list.GetCount(), 5);
    list.RemoveAt(0);
    EXPECT_EQ(list.GetAt(0)->NameText(), "Inserted");

    // With "Index" gone, the inserted entry is at 0 and "Mode" at 1, and both receive the instance
    // number.
    list.AppendInstance("3");
    EXPECT_STREQ(list.GetAt(0)->oid, "1.9.3");
    EXPECT_STREQ(list.GetAt(1)->oid, "1.3.6.1.4.1.38517.1.5.1.2.3");

    list.RemoveAll();
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(SnmpVarList, NameTablesTranslateBothWays)
{
    EXPECT_EQ(VarSyntaxNames().GetCount(), 25);
    EXPECT_EQ(VarAccessNames().GetCount(), 7);
    EXPECT_EQ(VarListTypeNames().GetCount(), 4);
    // Label lookup ignores case: the upper-case query finds a label that the reverse lookup
    // returns in lower case.
    EXPECT_EQ(VarSyntaxNames().LabelToValue("GUAGE"), "66");
    EXPECT_EQ(VarSyntaxNames().ValueToLabel("66"), "guage");
    // Fixes the order of the table as well as its content, because GetAt works by position.
    EXPECT_EQ(VarSyntaxNames().GetAt(0).label, "integer");
    EXPECT_EQ(VarSyntaxNames().GetAt(11).label, "boolean");
    EXPECT_EQ(VarSyntaxNames().LabelToValue("uint16"), "198");
    EXPECT_EQ(VarAccessNames().LabelToValue("ReadWrite"), "6");
    EXPECT_EQ(VarListTypeNames().LabelToValue("mvt_umv"), "3");
    // A label has to match as a whole. "MVT" is just the beginning of one, so the answer is -1.
    EXPECT_EQ(VarListTypeNames().FindLabel("MVT"), -1);
}

} // namespace
