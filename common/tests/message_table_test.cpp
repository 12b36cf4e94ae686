/*
 * Checks how SNMP status numbers become the program's own codes and texts. MapSnmpStatus delivers
 * both at once, NvCodeText finds a text from a code, and NvError carries the two in an exception.
 * The message tables are shared by the whole process, so the case that replaces one restores it
 * before it ends.
 */
#include "common/message_table.h"
#include "common/nv_exception.h"

#include <gtest/gtest.h>

namespace {

struct StatusCase
{
    int status;
    int code;
    const char *text;
};

class MapSnmpStatusTest : public ::testing::TestWithParam<StatusCase>
{
};

TEST_P(MapSnmpStatusTest, MapsStatusToCodeAndText)
{
    const StatusCase &c = GetParam();
    // A value no row expects, so a code left unwritten shows up; 0 would pass in the three Ok
    // rows.
    int code = 12345;
    const QString text = MapSnmpStatus(c.status, &code);
    EXPECT_EQ(code, c.code) << "status " << c.status;
    EXPECT_EQ(text, QString::fromUtf8(c.text)) << "status " << c.status;
}

// Each family has its own hundred: 2 gives -102, 1414 gives -314, -1418 gives -217 (17 below
// -1401) and -5 gives -405. The numbers just outside the families, 19, 1415, -1419 and -24, fall
// to -528.
INSTANTIATE_TEST_SUITE_P(
    Families, MapSnmpStatusTest,
    ::testing::Values(
        StatusCase{0, 0, "(NvSNMP++) Ok!"},
        StatusCase{1400, 0, "(NvSNMP++) Ok!"},
        StatusCase{-1401, 0, "(NvSNMP++) Ok!"},
        StatusCase{1401, -301, "(SNMPv3USM) error!"},
        StatusCase{1414, -314, "(SNMPv3USM) Address error!"},
        StatusCase{-1402, -201, "(SNMPv3) Unsupported Security Model!"},
        StatusCase{-1418, -217, "(SNMPv3) Report sent!"},
        StatusCase{1, -101, "(SNMP) Response PDU Too Big!"},
        StatusCase{2, -102, "(SNMP) Variable does not exist!"},
        StatusCase{18, -118, "(SNMP) Cannot create variable, Inconsistent Name!"},
        StatusCase{-5, -405, "(SNMPClass) SNMP request timed out!"},
        StatusCase{-9, -409, "(SNMPClass)Unknown error code!"},
        StatusCase{-20, -420, "(SNMP Class) Transport is not supported!"},
        StatusCase{-23, -423, "(SNMPClass) Blocked Mode Shutdown!"},
        StatusCase{-24, -528, "(NvSNMP++) Unknown error code!"},
        StatusCase{19, -528, "(NvSNMP++) Unknown error code!"},
        StatusCase{1415, -528, "(NvSNMP++) Unknown error code!"},
        StatusCase{-1419, -528, "(NvSNMP++) Unknown error code!"}),
    [](const ::testing::TestParamInfo<StatusCase> &info) {
        // GoogleTest allows no minus sign in a test name, so -5 becomes minus5 and 2 becomes
        // status2.
        const int s = info.param.status;
        return (s < 0 ? std::string("minus") : std::string("status")) + std::to_string(s < 0 ? -s : s);
    });

// The counts match the ranges mapped above: 18 PDU texts serve statuses 1 to 18, and 17 texts
// serve -1402 to -1418.
TEST(MessageTable, TableSizesMatchTheirFamilies)
{
    EXPECT_EQ(CommonMessages().Count(), 19);
    EXPECT_EQ(SnmpLayerMessages().Count(), 30);
    EXPECT_EQ(StatusLineTemplates().Count(), 2);
    EXPECT_EQ(PduErrorMessages().Count(), 18);
    EXPECT_EQ(SnmpV3Messages().Count(), 17);
    EXPECT_EQ(SnmpUsmMessages().Count(), 14);
    EXPECT_EQ(SnmpClassMessages().Count(), 23);
}

TEST(MessageTable, CodeTextsKeepTheirExactWording)
{
    EXPECT_EQ(NvCodeText(-8), QStringLiteral(" Please enter a number between [MIN] and [MAX]!"));
    EXPECT_EQ(NvCodeText(0), QStringLiteral("(NvCommon) Ok!"));
    EXPECT_EQ(NvCodeText(-14), QStringLiteral("(NvCommon) The source to dncrypt is not encrypted!"));
    EXPECT_EQ(NvCodeText(-529), QStringLiteral("(NvSNMP++) Init the timer error!"));
    EXPECT_TRUE(NvCodeText(-9).contains(QLatin1Char('\n')));
}

TEST(MessageTable, ReplacedTableServesEveryLookupUntilRestored)
{
    // Index 0 belongs to status 1, so status 2 reads the second text. The code comes from the
    // status and stays -102.
    PduErrorMessages().Replace({QStringLiteral("too big (fr)"), QStringLiteral("absent (fr)")});
    int code = 0;
    EXPECT_EQ(MapSnmpStatus(2, &code), QStringLiteral("absent (fr)"));
    EXPECT_EQ(code, -102);
    // A number beyond a short replacement yields an empty text, never a crash.
    EXPECT_TRUE(MapSnmpStatus(3, &code).isEmpty());
    PduErrorMessages().RestoreBuiltIn();
    EXPECT_EQ(MapSnmpStatus(2, &code), QStringLiteral("(SNMP) Variable does not exist!"));
}

TEST(NvException, CarriesCodeAndTextByValue)
{
    try {
        throw NvError(NvCode::BufferUndersize);
    } catch (const CNVException &e) {
        EXPECT_EQ(e.GetCode(), -13);
        EXPECT_EQ(e.GetErrorText(), QStringLiteral("(NvCommon) Destination buffer is undersize!"));
        // what() gives a C string, so STREQ compares the characters, not the pointers.
        EXPECT_STREQ(e.what(), "(NvCommon) Destination buffer is undersize!");
    }
}

} // namespace
