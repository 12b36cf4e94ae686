/*
 * Checks how net-snmp library errors and the error statuses of SNMP replies become program codes
 * and user texts. A table pins chosen pairs exactly, a sweep over the library's whole error range
 * makes sure none is left unmapped, and the last test takes reply statuses through
 * SnmpStatusFromPduError and then MapSnmpStatus.
 */
#include "common/message_table.h"
#include "common/snmp/snmp_status_p.h"

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <gtest/gtest.h>

namespace {

// One expected mapping. The last two rows of the table lie just outside the library's range, 1
// above success and SNMPERR_MAX - 1 below the lowest error, and must give the unknown code.
struct StatusCase
{
    int netsnmp;
    int code;
    const char *text;
};

// A few statuses of each family, with the texts the user sees.
const StatusCase kCases[] = {
    {SNMPERR_SUCCESS, 0, "(NvSNMP++) Ok!"},
    {SNMPERR_TIMEOUT, -405, "(SNMPClass) SNMP request timed out!"},
    {SNMPERR_GENERR, -401, "(SNMPClass) Operation failed!"},
    {SNMPERR_BAD_ADDRESS, -418, "(SNMPClass) Invalid Address!"},
    {SNMPERR_BAD_LOCPORT, -421, "(SNMPClass) Transport is in use!"},
    {SNMPERR_ABORT, -408, "(SNMPClass) Closing session with outstanding requests!"},
    {SNMPERR_TRANSPORT_NO_CONFIG, -420, "(SNMP Class) Transport is not supported!"},
    {SNMPERR_UNKNOWN_USER_NAME, -211, "(SNMPv3) Unknown UserName!"},
    {SNMPERR_NOT_IN_TIME_WINDOW, -202, "(SNMPv3) Message not in Time Window!"},
    {SNMPERR_UNKNOWN_SEC_MODEL, -201, "(SNMPv3) Unsupported Security Model!"},
    {SNMPERR_AUTHENTICATION_FAILURE, -308, "(SNMPv3USM) Authentication failure!"},
    {SNMPERR_USM_UNKNOWNENGINEID, -310, "(SNMPv3USM) Unknown EngineID!"},
    {SNMPERR_DECRYPTION_ERR, -306, "(SNMPv3USM) Decryption error!"},
    {SNMPERR_UNSUPPORTED_SEC_LEVEL, -303, "(SNMPv3USM) Unsupported SecurityLevel!"},
    {SNMPERR_LONG_OID, -417, "(SNMPClass) Invalid Object Identifier!"},
    {1, -528, "(NvSNMP++) Unknown error code!"},
    {SNMPERR_MAX - 1, -528, "(NvSNMP++) Unknown error code!"},
};

TEST(SnmpStatus, NetSnmpErrorsMapToProgramCodesAndTexts)
{
    for (const StatusCase &c : kCases) {
        // No row expects 1, so a call that leaves the code unset fails.
        int code = 1;
        const QString text = MapNetSnmpStatus(c.netsnmp, &code);
        EXPECT_EQ(code, c.code) << c.netsnmp;
        EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.netsnmp;
    }
}

TEST(SnmpStatus, EveryNetSnmpErrorHasAFamilyCode)
{
    // Library errors are negative and SNMPERR_MAX is the lowest, so the loop counts upwards to 0.
    for (int error = SNMPERR_MAX; error <= SNMPERR_SUCCESS; ++error) {
        int code = 1;
        MapNetSnmpStatus(error, &code);
        // The unknown code -528 lies outside these ranges, so an error without a mapping of its
        // own fails here.
        const bool inFamily = code == 0 || (code <= -201 && code >= -217) ||
                              (code <= -301 && code >= -314) || (code <= -401 && code >= -423);
        EXPECT_TRUE(inFamily) << error << " gave " << code;
    }
}

// A known status n becomes -(100 + n): noSuchName is 2 and gives -102, inconsistentName is 18 and
// gives -118. 18 is the highest status SNMP defines, so 19 and -1 test both sides of the range.
TEST(SnmpStatus, PduErrorStatusesKeepTheirNumbers)
{
    int code = 0;
    EXPECT_EQ(MapSnmpStatus(SnmpStatusFromPduError(SNMP_ERR_NOSUCHNAME), &code),
              QStringLiteral("(SNMP) Variable does not exist!"));
    EXPECT_EQ(code, -102);
    MapSnmpStatus(SnmpStatusFromPduError(SNMP_ERR_INCONSISTENTNAME), &code);
    EXPECT_EQ(code, -118);
    MapSnmpStatus(SnmpStatusFromPduError(19), &code);
    EXPECT_EQ(code, -528);
    MapSnmpStatus(SnmpStatusFromPduError(-1), &code);
    EXPECT_EQ(code, -528);
}

} // namespace
