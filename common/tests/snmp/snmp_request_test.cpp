/*
 * Exercises CSnmpRequest end to end: scalar gets, get-next walks over tables, sets, SNMPv3 users
 * and the error codes that failures throw. The SnmpRequestTest cases talk to an agent whose
 * address and port come from environment variables, while the SnmpRequestInput cases need no
 * agent. A typical case aims a request, fills its varList, calls Get or Set, then compares the
 * list entries or an independent tool reading with fixed texts. Get(true) starts a read and
 * Get(false) takes the next row; the result tells whether a row was delivered that may be followed
 * by more. The agent keeps written values between runs, so each written scalar slot belongs to one
 * test, and tests set the values they depend on first.
 */
#include "common/binder_value.h"
#include "common/nv_exception.h"
#include "common/snmp/snmp_request.h"
#include "snmp_test_support.h"

#include <gtest/gtest.h>

using snmptest::Playpen;

namespace {

// Runs a call and returns the code it throws (0 when it does not).
template <typename F>
int CodeOf(F &&call, QString *text = nullptr)
{
    // Exceptions of another type pass through to the test framework. When nothing is thrown, *text
    // keeps its former content, so a text check means something only beside a check for a nonzero
    // code.
    try {
        call();
        return 0;
    } catch (const CNVException &e) {
        if (text)
            *text = e.GetErrorText();
        return e.GetCode();
    }
}

// Holds the agent's address and port for one test. The framework builds a new fixture object for
// each test, so changes to these members do not carry over; what was written to the agent does.
class SnmpRequestTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An unset variable gives an empty string here, not an error.
        address = qEnvironmentVariable("AW_TEST_SNMPD_ADDRESS");
        port = qEnvironmentVariable("AW_TEST_SNMPD_PORT");
    }
    bool HavePeer()
    {
        return !address.isEmpty();
    }
    void Aim(CSnmpRequestBase &request) { snmptest::AimAtAgent(request, address, port); }

    QString address;
    QString port;
};

// The names peerAddress and peerPort live only inside the do block, and the void casts keep the
// compiler from warning that they are unused. The tests go on with the fixture's own address and
// port. It has to come first in a test, before a request is aimed.
#define REQUIRE_AGENT()                                 \
    do {                                                \
        AW_REQUIRE_SNMPD(peerAddress, peerPort);        \
        (void)peerAddress;                              \
        (void)peerPort;                                 \
    } while (0)

// One scalar read under a chosen syntax. The same object may appear under several syntaxes,
// because the text depends on the syntax asked for as well as on what the agent sends.
struct ValueCase
{
    const char *oid;       // under the test subtree, without ".0"
    int syntax;
    const char *expected;
};

// Every value-text rule, against what the test agent serves.
const ValueCase kValueCases[] = {
    {"1.1", SyntaxInteger, "-42"},
    {"1.2", SyntaxOctetString, "001A2BFF"},
    {"1.3", SyntaxDisplayString, "Airwarden test"},
    {"1.3", SyntaxOctetString, "41697277617264656E2074657374"},
    {"1.4", SyntaxCounter, "4000000000"},
    {"1.5", SyntaxGauge, "3000000000"},
    {"1.6", SyntaxTimeTicks, "14 days, 6:56:07.89"},
    {"1.7", SyntaxCounter64, "12345678901234"},
    {"1.8", SyntaxIpAddress, "192.168.17.5"},
    {"1.9", SyntaxObjectId, "1.3.6.1.4.1.8072.3.2.10"},
    {"1.10", SyntaxMacAddress, "000C29ABCDEF"},
    {"1.11", SyntaxDateTime, "2009-3-14,15:9:26.5"},
    {"1.19", SyntaxDateTime, "2021-12-31,23:59:58.9"},
    {"1.12", SyntaxBoolean, "true"},
    {"1.13", SyntaxBoolean, "false"},
    {"1.14", SyntaxDouble, "2.500000"},
    {"1.15", SyntaxBcdDateTime, "2008/05/01 13:45:10 PM"},
    {"1.16", SyntaxOpaque, "DEAD"},
    {"1.17", SyntaxDisplayString, ""},
    {"1.18", SyntaxUInteger, "7"},
    {"1.20", SyntaxDisplayString, "AP-1"},
    {"1.99", SyntaxInteger, "(NULL)"},         // noSuchInstance: no value
    {"1.99", SyntaxDisplayString, ""},
    {"1.99", SyntaxOctetString, ""},
};

// Two cases worked through: 14 days, 6:56:07.89 is 1234567.89 seconds, so 123456789 ticks of a
// hundredth. Object 1.3 read as an octet string gives the hexadecimal of its characters, 41 for
// "A", 69 for "i" and so on. Date fields carry no leading zeros. A missing instance reads as
// "(NULL)" for an integer but as an empty text for both string syntaxes.
TEST_F(SnmpRequestTest, ValueTextsOfEverySyntax)
{
    REQUIRE_AGENT();
    CSnmpRequest request;
    Aim(request);
    for (const ValueCase &c : kValueCases) {
        request.varList.RemoveAll();
        request.varList.Add(Playpen(QString::fromLatin1(c.oid)), QStringLiteral("v"), c.syntax,
                            AccessReadOnly);
        // A scalar list has no further rows, so a successful read returns false. A failure shows
        // up as an exception, not as this result.
        EXPECT_FALSE(request.Get(true)) << c.oid;
        EXPECT_EQ(request.varList.GetAt(0)->value, QString::fromLatin1(c.expected))
            << c.oid << " as syntax " << c.syntax;
        // The list holds the object without its instance; the read fills in the full name, with
        // ".0" for a scalar.
        EXPECT_EQ(request.varList.GetAt(0)->instance, Playpen(QString::fromLatin1(c.oid)) + ".0");
    }
}

TEST_F(SnmpRequestTest, ValuesAgreeWithSnmpget)
{
    REQUIRE_AGENT();
    // The empty last entry ends the table; CSnmpVarList is given no length.
    const SnmpVarEntry table[] = {
        {"1.3.6.1.2.1.1.5", "sysName", SyntaxDisplayString, AccessReadOnly},
        {"1.3.6.1.2.1.1.2", "sysObjectID", SyntaxObjectId, AccessReadOnly},
        {},
    };
    CSnmpRequest request;
    Aim(request);
    request.varList = CSnmpVarList(table, SVT_SV);
    ASSERT_FALSE(request.Get(true));
    // The tool prints strings in quotes and object identifiers with a leading dot, and the request
    // does neither. The expected differences are added here so that the two readings can be
    // compared exactly.
    EXPECT_EQ(QLatin1Char('"') + request.varList.GetAt(0)->value + QLatin1Char('"'),
              snmptest::ToolValue(address, port, QStringLiteral(".1.3.6.1.2.1.1.5.0")));
    EXPECT_EQ(QLatin1Char('.') + request.varList.GetAt(1)->value,
              snmptest::ToolValue(address, port, QStringLiteral(".1.3.6.1.2.1.1.2.0")));
}

TEST_F(SnmpRequestTest, ScalarListReadsWithGetNextWhenAsked)
{
    REQUIRE_AGENT();
    CSnmpRequest request;
    Aim(request);
    request.varList.SetListType(MVT_SV);
    request.varList.Add(Playpen(QStringLiteral("1.1")), QStringLiteral("a"), SyntaxInteger,
                        AccessReadOnly);
    // Get-next from the bare column name lands on its first instance, so asking after 1.1 returns
    // 1.1.0, the same scalar a plain get would read.
    request.getNext = true;
    EXPECT_FALSE(request.Get(true));
    EXPECT_EQ(request.varList.GetAt(0)->value, QStringLiteral("-42"));
    EXPECT_EQ(request.varList.GetAt(0)->instance, Playpen(QStringLiteral("1.1.0")));
    // Stepping on with Get(false) is refused with -510 for this list, even though its first read
    // used get-next.
    EXPECT_EQ(CodeOf([&] { request.Get(false); }), -510);
}

// The table indexed by a string and an IP address, walked row by row.
TEST_F(SnmpRequestTest, TableWalkDecodesKeysAndEndsWithNotDone)
{
    REQUIRE_AGENT();
    CSnmpRequest request;
    Aim(request);
    request.varList = CSnmpVarList(nullptr, MVT_FMV, 2);
    // The two key columns cannot be read from the agent. Their values are decoded from the
    // instance of the readable columns, so they must stand first and in index order, and their
    // number must match the 2 given to the list.
    request.varList.Add(Playpen(QStringLiteral("2.1.1")), QStringLiteral("name"),
                        SyntaxDisplayString, AccessNotAccessible);
    request.varList.Add(Playpen(QStringLiteral("2.1.2")), QStringLiteral("address"),
                        SyntaxIpAddress, AccessNotAccessible);
    request.varList.Add(Playpen(QStringLiteral("2.1.3")), QStringLiteral("number"),
                        SyntaxInteger, AccessReadOnly);
    request.varList.Add(Playpen(QStringLiteral("2.1.4")), QStringLiteral("label"),
                        SyntaxDisplayString, AccessReadOnly);
    QStringList rows;
    bool more = request.Get(true);
    while (more) {
        rows << request.varList.GetAt(0)->value + QLatin1Char('/') +
                    request.varList.GetAt(1)->value + QLatin1Char('/') +
                    request.varList.GetAt(2)->value + QLatin1Char('/') +
                    request.varList.GetAt(3)->value;
        // Stops a walk that never reports its end; the table has three rows.
        ASSERT_LT(rows.size(), 10);
        more = request.Get(false);
    }
    // Rows come in instance order, not alphabetical order. A string key starts with its length, so
    // "b" (1.98) precedes "ap" (2.97.112). Within "ap" the address decides.
    EXPECT_EQ(rows, QStringList({"b/10.0.0.1/3/third", "ap/10.0.0.1/1/first",
                                 "ap/10.0.0.2/2/second"}));
    EXPECT_EQ(request.varList.GetAt(2)->value, QStringLiteral("(NOTDONE)"));
    EXPECT_EQ(request.varList.GetAt(3)->value, QStringLiteral("(NOTDONE)"));
    EXPECT_EQ(request.varList.GetAt(2)->instance,
              Playpen(QStringLiteral("2.1.3.2.97.112.10.0.0.2")));
    EXPECT_EQ(request.varList.GetAt(0)->instance,
              Playpen(QStringLiteral("2.1.1.2.97.112.10.0.0.2")));
}

TEST_F(SnmpRequestTest, ImpliedAndMacKeys)
{
    REQUIRE_AGENT();
    CSnmpRequest request;
    Aim(request);
    request.varList = CSnmpVarList(nullptr, MVT_FMV, 1);
    // An implied key has no length in front, so the decoder takes all the remaining
    // sub-identifiers as characters. That works only for the last key of an index.
    request.varList.Add(Playpen(QStringLiteral("5.1.1")), QStringLiteral("name"),
                        SyntaxDisplayString, AccessNotAccessible | AccessImpliedKey);
    request.varList.Add(Playpen(QStringLiteral("5.1.2")), QStringLiteral("n"), SyntaxInteger,
                        AccessReadOnly);
    ASSERT_TRUE(request.Get(true));
    EXPECT_EQ(request.varList.GetAt(0)->value, QStringLiteral("a"));
    ASSERT_TRUE(request.Get(false));
    EXPECT_EQ(request.varList.GetAt(0)->value, QStringLiteral("xyz"));
    EXPECT_EQ(request.varList.GetAt(1)->value, QStringLiteral("2"));

    request.varList = CSnmpVarList(nullptr, MVT_UMV, 2);
    request.varList.Add(Playpen(QStringLiteral("6.1.1")), QStringLiteral("mac"),
                        SyntaxMacAddress, AccessNotAccessible);
    request.varList.Add(Playpen(QStringLiteral("6.1.2")), QStringLiteral("i"), SyntaxGauge,
                        AccessNotAccessible);
    request.varList.Add(Playpen(QStringLiteral("6.1.3")), QStringLiteral("s"),
                        SyntaxDisplayString, AccessReadOnly);
    ASSERT_TRUE(request.Get(true));
    EXPECT_EQ(request.varList.GetAt(0)->value, QStringLiteral("000C29ABCDEF"));
    EXPECT_EQ(request.varList.GetAt(1)->value, QStringLiteral("5"));
    // A hardware address is six octets by definition and so carries no length: 00 0C 29 AB CD EF
    // becomes 0.12.41.171.205.239, followed by the second key, 5. Building the instance from the
    // decoded keys checks the way back as well.
    EXPECT_EQ(request.InstanceFromKeys(&request.varList),
              QStringLiteral("0.12.41.171.205.239.5"));
    EXPECT_FALSE(request.Get(false));
}

TEST_F(SnmpRequestTest, V1WalkEndsAtNoSuchNameWithoutAnException)
{
    REQUIRE_AGENT();
    CSnmpRequest request;
    Aim(request);
    // The protocol numbers its versions from zero: 0 is SNMPv1 and 1 is v2c. Version 1 has no
    // end-of-view value, so the agent can report the end of a walk only as an error, which Get has
    // to turn into a plain false.
    request.version = 0;
    request.readCommunity = qEnvironmentVariable("AW_TEST_SNMPD_V1_END_COMMUNITY");
    // With no key columns declared, the walk still steps through the instances but has no keys to
    // decode.
    request.varList = CSnmpVarList(nullptr, MVT_FMV, 0);
    request.varList.Add(Playpen(QStringLiteral("4.1.4")), QStringLiteral("c"), SyntaxCounter,
                        AccessReadOnly);
    QStringList values;
    for (bool more = request.Get(true); more; more = request.Get(false))
        values << request.varList.GetAt(0)->value;
    // The column is the last object of the community's view: the step past
    // it is answered with noSuchName.
    EXPECT_EQ(values, QStringList({"3000000001", "3000000002", "3000000003"}));

    // A v1 get of an object that is not there is an error.
    request.varList = CSnmpVarList();
    request.varList.Add(Playpen(QStringLiteral("4.1.9")), QStringLiteral("x"), SyntaxInteger,
                        AccessReadOnly);
    QString text;
    EXPECT_EQ(CodeOf([&] { request.Get(true); }, &text), -102);
    EXPECT_EQ(text, QStringLiteral("(SNMP) Variable does not exist!"));
}

TEST_F(SnmpRequestTest, SetWithSelectionWritesOnlyTheSelectedEntries)
{
    REQUIRE_AGENT();
    CSnmpRequest request;
    Aim(request);
    // Writable row 2 of table slot 1: columns 2 (integer), 3 (string), 4 (gauge).
    request.varList = CSnmpVarList(nullptr, MVT_FMV, 1);
    // The key column is not written itself. Its value, 2, supplies the instance for the others, so
    // column 3.10.1.1.2 is written as 3.10.1.1.2.2.
    request.varList.Add(Playpen(QStringLiteral("3.10.1.1.1")), QStringLiteral("row"),
                        SyntaxInteger, AccessNotAccessible);
    request.varList.Add(Playpen(QStringLiteral("3.10.1.1.2")), QStringLiteral("i"), SyntaxInteger,
                        AccessReadWrite);
    request.varList.Add(Playpen(QStringLiteral("3.10.1.1.3")), QStringLiteral("s"),
                        SyntaxDisplayString, AccessReadWrite);
    request.varList.Add(Playpen(QStringLiteral("3.10.1.1.4")), QStringLiteral("g"), SyntaxGauge,
                        AccessReadWrite);
    // The agent keeps what earlier runs wrote: start the row from known values.
    request.varList.GetAt(0)->value = QStringLiteral("2");
    request.varList.GetAt(1)->value = QStringLiteral("0");
    request.varList.GetAt(2)->value = QStringLiteral("before");
    request.varList.GetAt(3)->value = QStringLiteral("0");
    ASSERT_FALSE(request.Set(false));

    request.varList.GetAt(1)->value = QStringLiteral("111");
    request.varList.GetAt(2)->value = QStringLiteral("kept");
    request.varList.GetAt(3)->value = QStringLiteral("333");
    // Selection numbers are positions in the list counted from 0, and the values pair with them in
    // order: -17 goes to entry 1 and 4000000001 to entry 3. Entry 2 is left out, so the agent must
    // still hold "before" and not the "kept" waiting in the list.
    const QStringList values = {QStringLiteral("-17"), QStringLiteral("4000000001")};
    EXPECT_FALSE(request.Set(false, QStringLiteral("1,3"), &values));

    EXPECT_EQ(snmptest::ToolValue(address, port, "." + Playpen("3.10.1.1.2.2")), "-17");
    EXPECT_EQ(snmptest::ToolValue(address, port, "." + Playpen("3.10.1.1.3.2")), "\"before\"");
    EXPECT_EQ(snmptest::ToolValue(address, port, "." + Playpen("3.10.1.1.4.2")), "4000000001");
    // The list is as it was.
    EXPECT_EQ(request.varList.GetAt(1)->value, QStringLiteral("111"));
    EXPECT_EQ(request.varList.GetAt(3)->value, QStringLiteral("333"));
    // Both the skipped entry and the key keep their access rights. A selection left behind in the
    // list would narrow the next Set, which is expected to write all three columns.
    EXPECT_EQ(request.varList.GetAt(2)->access, int(AccessReadWrite));
    EXPECT_EQ(request.varList.GetAt(0)->access, int(AccessNotAccessible));

    // An empty selection writes every writable entry with its value.
    EXPECT_FALSE(request.Set(false));
    EXPECT_EQ(snmptest::ToolValue(address, port, "." + Playpen("3.10.1.1.2.2")), "111");
    EXPECT_EQ(snmptest::ToolValue(address, port, "." + Playpen("3.10.1.1.3.2")), "\"kept\"");
}

// One write and its two checks: the text a later read through the request must give, and the value
// the separate tool reports. An empty tool text skips the second check.
struct WriteCase
{
    const char *slot;   // writable scalar of the right type
    int syntax;
    const char *text;   // written
    const char *readBack;
    const char *tool;   // snmpget's value
};

// Written text need not match the text read back. 8640001 ticks are 86400.01 seconds and come back
// as "1 day 0:00:00.01", with no comma after the singular "day". In the other direction, "2 days,
// 2:00:00.01" is parsed to 18000001 ticks. Octet strings may be given with spaces and in lower
// case, and return as plain upper-case hexadecimal.
const WriteCase kWriteCases[] = {
    {"3.1.2", SyntaxInteger, "-5", "-5", "-5"},
    {"3.1.3", SyntaxBoolean, "true", "true", "1"},
    {"3.2.2", SyntaxOctetString, "1 a2", "01A2", "\"01 A2 \""},
    {"3.2.6", SyntaxOctetString, "f 1a", "0F1A", ""},       // an odd count: first digit alone
    {"3.2.7", SyntaxOctetString, "0g", "00", ""},          // not a hex digit: 0
    {"3.2.3", SyntaxMacAddress, "000c29abcdef", "000C29ABCDEF", "\"00 0C 29 AB CD EF \""},
    {"3.2.4", SyntaxDateTime, "2010-6-7,8:9:10.1", "2010-6-7,8:9:10.1", ""},
    {"3.2.5", SyntaxDouble, "-1.25", "-1.250000", ""},
    {"3.3.2", SyntaxGauge, "4294967295", "4294967295", "4294967295"},
    {"3.4.2", SyntaxTimeTicks, "8640001", "1 day 0:00:00.01", "1:0:00:00.01"},
    {"3.4.11", SyntaxTimeTicks, "2 days, 2:00:00.01", "2 days, 2:00:00.01", "2:2:00:00.01"},   // as a read shows it
    {"3.5.2", SyntaxIpAddress, "10.20.30.40", "10.20.30.40", "10.20.30.40"},
    {"3.6.2", SyntaxObjectId, "1.3.6.1.4.1.8072", "1.3.6.1.4.1.8072", ".1.3.6.1.4.1.8072"},
    {"3.7.2", SyntaxDisplayString, "Hall 3", "Hall 3", "\"Hall 3\""},
};

TEST_F(SnmpRequestTest, WrittenValuesReadBack)
{
    REQUIRE_AGENT();
    CSnmpRequest request;
    Aim(request);
    for (const WriteCase &c : kWriteCases) {
        request.varList.RemoveAll();
        request.varList.Add(Playpen(QString::fromLatin1(c.slot)), QStringLiteral("w"), c.syntax,
                            AccessReadWrite);
        request.varList.GetAt(0)->value = QString::fromLatin1(c.text);
        ASSERT_EQ(CodeOf([&] { request.Set(false); }), 0) << c.slot;
        // Clearing the text makes sure that the comparison sees what the read delivered and not
        // what was just written.
        request.varList.GetAt(0)->value.clear();
        request.Get(true);
        EXPECT_EQ(request.varList.GetAt(0)->value, QString::fromLatin1(c.readBack)) << c.slot;
        if (*c.tool) {
            EXPECT_EQ(snmptest::ToolValue(address, port, "." + Playpen(c.slot) + ".0"),
                      QString::fromLatin1(c.tool))
                << c.slot;
        }
    }
}

// A display string is shown readably whatever the agent's octets, and goes
// back to the agent octet for octet until its text is changed: an 8-bit
// text, one padded with zeros, one with a zero inside.
TEST_F(SnmpRequestTest, DisplayStringsGoBackAsTheAgentHeldThem)
{
    REQUIRE_AGENT();
    // The first and last cases show the same text from different octets, E9 against C3 A9. The
    // shown text alone therefore cannot tell what to send back, and the original octets have to
    // survive between Get and Set.
    const struct
    {
        const char *slot;
        const char *octets;   // put there first, as hexadecimal
        QString shown;
    } cases[] = {
        {"3.7.3", "436166E9", QString::fromUtf8("Café")},
        {"3.7.4", "41502D310000", QStringLiteral("AP-1")},
        {"3.7.5", "4100420043", QStringLiteral("A") + QChar(0) + QStringLiteral("B") + QChar(0) + QStringLiteral("C")},
        {"3.7.6", "436166C3A9", QString::fromUtf8("Café")},
    };
    // Two requests work on the same object: one sees bare octets as hexadecimal and acts as the
    // reference, the other sees the display text under test.
    CSnmpRequest raw;
    CSnmpRequest text;
    Aim(raw);
    Aim(text);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.slot);
        const QString oid = Playpen(QString::fromLatin1(c.slot));
        raw.varList.RemoveAll();
        raw.varList.Add(oid, QStringLiteral("raw"), SyntaxOctetString, AccessReadWrite);
        raw.varList.GetAt(0)->value = QString::fromLatin1(c.octets);
        ASSERT_EQ(CodeOf([&] { raw.Set(false); }), 0);

        text.varList.RemoveAll();
        text.varList.Add(oid, QStringLiteral("text"), SyntaxDisplayString, AccessReadWrite);
        text.Get(true);
        EXPECT_EQ(text.varList.GetAt(0)->value, c.shown);
        // Puts a different value on the agent before the text is written back. Without this step
        // the following check would pass even if text.Set sent nothing.
        raw.varList.GetAt(0)->value = QStringLiteral("00");
        ASSERT_EQ(CodeOf([&] { raw.Set(false); }), 0);
        ASSERT_EQ(CodeOf([&] { text.Set(false); }), 0);
        raw.Get(true);
        EXPECT_EQ(raw.varList.GetAt(0)->value, QString::fromLatin1(c.octets)) << "written back untouched";

        // Once edited, the whole text is encoded anew, including the part that was not touched.
        // "Café" held as 436166E9 plus another "é" is sent as 436166C3A9C3A9, so the old E9
        // becomes C3A9.
        text.varList.GetAt(0)->value = c.shown + QString::fromUtf8("é");
        ASSERT_EQ(CodeOf([&] { text.Set(false); }), 0);
        raw.Get(true);
        EXPECT_EQ(raw.varList.GetAt(0)->value, BytesToHexText((c.shown + QString::fromUtf8("é")).toUtf8()))
            << "a changed text goes as UTF-8";
    }
}

TEST_F(SnmpRequestTest, WriteFailuresReportTheAgentsStatus)
{
    REQUIRE_AGENT();
    CSnmpRequest request;
    Aim(request);
    // The slot holds a gauge but the list declares an integer, so the agent refuses the type.
    // Nothing in the request itself is malformed, and the code reflects the agent's answer.
    request.varList.Add(Playpen(QStringLiteral("3.3.3")), QStringLiteral("gauge"), SyntaxInteger,
                        AccessReadWrite);
    request.varList.GetAt(0)->value = QStringLiteral("1");
    QString text;
    EXPECT_EQ(CodeOf([&] { request.Set(false); }, &text), -107);
    EXPECT_EQ(text, QStringLiteral("(SNMP) Cannot create/modify variable, Wrong Type!"));
    // "(NULL)" is the text a read leaves for an integer without a value. Writing it back must fail
    // rather than store some number.
    request.varList.GetAt(0)->value = QStringLiteral("(NULL)");
    EXPECT_EQ(CodeOf([&] { request.Set(false); }), -107);
    request.varList.RemoveAll();
    request.varList.Add(Playpen(QStringLiteral("1.1")), QStringLiteral("ro"), SyntaxInteger,
                        AccessReadWrite);
    request.varList.GetAt(0)->value = QStringLiteral("1");
    EXPECT_EQ(CodeOf([&] { request.Set(false); }), -117);   // notWritable
    // The order matters: the write community is copied to the read side before it is replaced,
    // otherwise both would end up as the read-only one.
    request.readCommunity = request.writeCommunity;
    request.writeCommunity = QStringLiteral("wrenly");        // read-only community
    EXPECT_EQ(CodeOf([&] { request.Set(false); }, &text), -106);
    EXPECT_EQ(text, QStringLiteral("(SNMP) Cannot access variable, No Access!"));
}

TEST_F(SnmpRequestTest, ExpressionsAndOptionLists)
{
    REQUIRE_AGENT();
    static const OptionPair kBool[] = {{0, "Off"}, {1, "On"}, kOptionEnd};
    NvOptionList labels(kBool);
    CSnmpRequest request;
    Aim(request);
    request.varList.Add(Playpen(QStringLiteral("1.18")), QStringLiteral("seven"), SyntaxUInteger,
                        AccessReadOnly);
    // $0 stands for the value of list entry 0, which is 7, so the expression gives 7*8 = 56. This
    // replaces the -42 that the agent serves for the object.
    request.varList.Add(Playpen(QStringLiteral("1.1")), QStringLiteral("x"), SyntaxInteger,
                        AccessReadOnly, nullptr, QStringLiteral("$0*8"));
    // The agent's true arrives as the integer 1, which the option list then turns into its label
    // "On".
    request.varList.Add(Playpen(QStringLiteral("1.12")), QStringLiteral("on"), SyntaxInteger,
                        AccessReadOnly, &labels);
    request.Get(true);
    EXPECT_EQ(request.varList.GetAt(1)->value, QStringLiteral("56"));
    EXPECT_EQ(request.varList.GetAt(2)->value, QStringLiteral("On"));
    // An expression cannot be worked out from an entry without a value. The reference $9 below
    // fails with the same code because the list has three entries, 0 to 2.
    request.varList.GetAt(0)->value = QStringLiteral("(NULL)");
    EXPECT_EQ(CodeOf([&] { request.SubstituteValues("$0+1", false, "$", &request.varList); }),
              -512);
    EXPECT_EQ(CodeOf([&] { request.SubstituteValues("$9", false, "$", &request.varList); }), -512);

    // Labels go back to values before a write.
    request.varList.RemoveAll();
    request.varList.Add(Playpen(QStringLiteral("3.1.4")), QStringLiteral("w"), SyntaxInteger,
                        AccessReadWrite, &labels);
    request.varList.GetAt(0)->value = QStringLiteral("On");
    request.Set(false);
    EXPECT_EQ(snmptest::ToolValue(address, port, "." + Playpen("3.1.4.0")), "1");
}

TEST_F(SnmpRequestTest, UnreachableOrRefusingAgentsTimeOut)
{
    REQUIRE_AGENT();
    CSnmpRequest request;
    Aim(request);
    // The timeout is counted in hundredths of a second, so 20 means 200 ms per attempt.
    request.timeout = 20;
    request.retries = 0;
    // An agent does not answer a request with an unknown community, so a wrong one looks the same
    // to the caller as an unreachable host.
    request.readCommunity = QStringLiteral("not-the-community");
    request.varList.Add(QStringLiteral("1.3.6.1.2.1.1.5"), QStringLiteral("n"),
                        SyntaxDisplayString, AccessReadOnly);
    QString text;
    EXPECT_EQ(CodeOf([&] { request.Get(true); }, &text), -405);
    EXPECT_EQ(text, QStringLiteral("(SNMPClass) SNMP request timed out!"));

    snmptest::SilentAgent silent;
    request.readCommunity = QStringLiteral("wrenly");
    request.port = silent.Port();
    request.retries = 1;
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(CodeOf([&] { request.Get(true); }), -405);
    // One retry makes two attempts, 400 ms in all; the bound of 350 leaves some room for timer
    // differences. The wide upper bound only catches a request that hangs.
    EXPECT_GE(timer.elapsed(), 350);   // (retries + 1) x 200 ms
    EXPECT_LT(timer.elapsed(), 5000);

    request.timeout = 0;               // a request made before the session starts
    timer.restart();
    EXPECT_EQ(CodeOf([&] { request.Get(true); }), -405);
    EXPECT_LT(timer.elapsed(), 5000);
}

TEST_F(SnmpRequestTest, SnmpV3Users)
{
    REQUIRE_AGENT();
    // Each variable describes one user, covering SHA with AES, MD5 with DES, and authentication
    // without encryption.
    for (const char *variable : {"AW_TEST_SNMPD_V3_SHA_AES", "AW_TEST_SNMPD_V3_MD5_DES",
                                 "AW_TEST_SNMPD_V3_AUTH_ONLY"}) {
        const snmptest::V3User user = snmptest::ParseV3User(qEnvironmentVariable(variable));
        CSnmpRequest request;
        Aim(request);
        snmptest::UseV3User(request, user);
        request.varList.Add(Playpen(QStringLiteral("1.3")), QStringLiteral("d"),
                            SyntaxDisplayString, AccessReadOnly);
        ASSERT_EQ(CodeOf([&] { request.Get(true); }), 0) << variable;
        EXPECT_EQ(request.varList.GetAt(0)->value, QStringLiteral("Airwarden test"));

        // The same request object goes through a wrong password, the right one again and then an
        // unknown user. Anything kept from a failed attempt, such as a key derived from the wrong
        // password, would make the repeated good read fail.
        request.authPassword = QStringLiteral("not-the-password");
        QString text;
        EXPECT_EQ(CodeOf([&] { request.Get(true); }, &text), -308) << variable;
        EXPECT_EQ(text, QStringLiteral("(SNMPv3USM) Authentication failure!"));
        request.authPassword = user.authPassword;   // the right one works again
        EXPECT_EQ(CodeOf([&] { request.Get(true); }), 0) << variable;
        request.securityName = QStringLiteral("nobody");
        EXPECT_EQ(CodeOf([&] { request.Get(true); }), -211) << variable;
    }
}

TEST(SnmpRequestInput, BadSettingsFailBeforeSending)
{
    CSnmpRequest request;
    // An octet above 255 makes the address invalid. Each later step first replaces the previous
    // bad setting, since the first fault found decides the code and would hide the next one.
    request.agentAddress = QStringLiteral("300.1.1.1");
    request.port = 161;
    request.version = 1;
    request.varList.Add(QStringLiteral("1.3.6.1.2.1.1.5"), QStringLiteral("n"),
                        SyntaxDisplayString, AccessReadOnly);
    QString text;
    EXPECT_EQ(CodeOf([&] { request.Get(true); }, &text), -509);
    EXPECT_EQ(text, QStringLiteral("(NvSNMP++) Invalid IP Address or DNS name!"));
    request.agentAddress = QStringLiteral("127.0.0.1");
    request.varList.SetListType(4);
    EXPECT_EQ(CodeOf([&] { request.Get(true); }), -515);
    request.varList.SetListType(SVT_SV);
    request.varList.GetAt(0)->syntax = 99;
    // Set passes over entries that are not writable, so without write access the unknown syntax
    // would not be reached.
    request.varList.GetAt(0)->access = AccessReadWrite;
    EXPECT_EQ(CodeOf([&] { request.Set(false); }), -511);
    request.varList.GetAt(0)->syntax = SyntaxIpAddress;
    request.varList.GetAt(0)->value = QStringLiteral("no address");
    EXPECT_EQ(CodeOf([&] { request.Set(false); }), -509);
    request.varList.GetAt(0)->syntax = SyntaxTimeTicks;
    request.varList.GetAt(0)->value = QStringLiteral("soon");   // never sent as 0
    EXPECT_EQ(CodeOf([&] { request.Set(false); }, &text), -511);
    EXPECT_TRUE(text.contains(QStringLiteral("\"soon\""))) << text.toStdString();
    request.varList.GetAt(0)->syntax = SyntaxObjectId;
    request.varList.GetAt(0)->value = QStringLiteral("1.3.x");
    EXPECT_EQ(CodeOf([&] { request.Set(false); }), -417);
    // A failed Set must leave the entry's text as the user typed it, ready to be corrected.
    EXPECT_EQ(request.varList.GetAt(0)->value, QStringLiteral("1.3.x"));
    // A disabled request returns false at once and does not throw, even though no agent has been
    // set up for it here.
    request.enabled = false;
    EXPECT_FALSE(request.Get(true));
}

// LeftColumn tells a walk when to stop. It takes the column, the previous instance and the one
// just returned.
TEST(SnmpRequestInput, LeftColumnNeedsTheDotAfterTheColumn)
{
    CSnmpRequest request;
    request.varList.SetListType(MVT_FMV);
    const QString column = QStringLiteral("1.3.6.1.2.1.2.2.1.1");
    EXPECT_FALSE(request.LeftColumn(column, "", column + ".7", &request.varList));
    // Column ...1.1 is a plain text prefix of ...1.10.1, so comparing the text without the dot
    // would let the walk run on into column 10.
    EXPECT_TRUE(request.LeftColumn(column, "", "1.3.6.1.2.1.2.2.1.10.1", &request.varList));
    // An instance equal to the previous one means that the agent made no progress. Counting it as
    // the end prevents an endless walk.
    EXPECT_TRUE(request.LeftColumn(column, column + ".7", column + ".7", &request.varList));
    request.varList.SetListType(MVT_SV);
    // For a scalar list the check does not apply, so even a name outside the column is not
    // reported as having left it.
    EXPECT_FALSE(request.LeftColumn(column, "", "9.9", &request.varList));
}

TEST(SnmpRequestInput, KeyEncodingsRoundTrip)
{
    struct KeyCase
    {
        int syntax;
        int access;
        const char *value;
        const char *instance;
    };
    // Keys of variable length start with their count unless implied: 0AFF is 2.10.255, or 10.255
    // when implied. A sub-identifier is an unsigned 32-bit number, so -1 becomes 4294967295, and a
    // 64-bit counter needs two: 4294967297 is 1*2^32 + 1, hence 1.1. The year 2009 is 7*256 + 217,
    // and the trailing 43.0.0 is a "+" with a zero offset from UTC.
    const KeyCase cases[] = {
        {SyntaxInteger, AccessReadOnly, "-1", "4294967295"},
        {SyntaxBoolean, AccessReadOnly, "true", "1"},
        {SyntaxOctetString, AccessReadOnly, "0AFF", "2.10.255"},
        {SyntaxOctetString, AccessReadOnly | AccessImpliedKey, "0AFF", "10.255"},
        {SyntaxDisplayString, AccessReadOnly, "ab", "2.97.98"},
        {SyntaxObjectId, AccessReadOnly, "1.3.6", "3.1.3.6"},
        {SyntaxObjectId, AccessReadOnly | AccessImpliedKey, "1.3.6", "1.3.6"},
        {SyntaxIpAddress, AccessReadOnly, "10.1.2.3", "10.1.2.3"},
        {SyntaxCounter64, AccessReadOnly, "4294967297", "1.1"},
        {SyntaxMacAddress, AccessReadOnly, "000C29ABCDEF", "0.12.41.171.205.239"},
        {SyntaxGauge, AccessReadOnly, "4000000000", "4000000000"},
        {SyntaxDateTime, AccessReadOnly, "2009-3-14,15:9:26.5", "7.217.3.14.15.9.26.5.43.0.0"},
    };
    for (const KeyCase &c : cases) {
        CSnmpRequest request;
        request.varList = CSnmpVarList(nullptr, MVT_FMV, 1);
        request.varList.Add(QStringLiteral("1.3.6.1.9"), QStringLiteral("k"), c.syntax, c.access);
        request.varList.GetAt(0)->value = QString::fromLatin1(c.value);
        EXPECT_EQ(request.InstanceFromKeys(&request.varList), QString::fromLatin1(c.instance))
            << c.value;
        request.varList.GetAt(0)->value.clear();
        // An implied key takes every sub-identifier that is left.
        const bool implied = c.access & AccessImpliedKey;
        QString rest;
        // The extra .77 stands for the next key in the index. It must come back in rest without
        // its dot, which shows that the decoder took exactly its own sub-identifiers.
        request.TakeKeyValue(&rest, 0, QString::fromLatin1(c.instance) + (implied ? "" : ".77"),
                             &request.varList);
        EXPECT_EQ(rest, implied ? QString() : QStringLiteral("77")) << c.value;
        EXPECT_EQ(request.varList.GetAt(0)->value, QString::fromLatin1(c.value));
    }
    CSnmpRequest request;
    request.varList = CSnmpVarList(nullptr, MVT_FMV, 2);
    request.varList.Add(QStringLiteral("1.3.6.1.9.1"), QStringLiteral("a"), SyntaxIpAddress,
                        AccessReadOnly);
    request.varList.Add(QStringLiteral("1.3.6.1.9.2"), QStringLiteral("b"), SyntaxInteger,
                        AccessReadOnly);
    EXPECT_EQ(CodeOf([&] { request.KeysFromInstance("10.0.0", &request.varList); }), -514);
    EXPECT_EQ(CodeOf([&] { request.KeysFromInstance("10.0.0.1", &request.varList); }), -514);
}

} // namespace
