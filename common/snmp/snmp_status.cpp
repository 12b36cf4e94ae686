/*
 * Translates net-snmp's library errors and PDU error statuses into the suite's own numbers.
 * Library errors are looked up in a table indexed by the negated error, so its rows must follow
 * net-snmp's numbering without a gap. If SNMPERR_MAX moves further down, rows must be added:
 * std::array fills missing elements with 0, which reads as Success, while surplus rows do not
 * compile. PDU statuses keep their numbers and are only checked for range. Numbers outside either
 * range become SnmpStatus::Unknown.
 */
#include "common/snmp/snmp_status_p.h"

#include "common/message_table.h"

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <array>

namespace {

// Statuses of the suite's numbering used in the table below.
constexpr int kMpUnsupportedSecurityModel = -1402;
// Given for SNMPERR_NOT_IN_TIME_WINDOW only; the error of the same meaning with the USM prefix
// goes to 1411. The two families stay apart in the table wherever both have a number.
constexpr int kMpNotInTimeWindow = -1403;
// Also stands for SNMPERR_UNKNOWN_REPORT, which has no number of its own here.
constexpr int kMpInvalidMessage = -1405;
// Shared by a bad engine id, an unknown one and the context probe; only the USM variant of the
// unknown engine id goes to 1410.
constexpr int kMpInvalidEngineId = -1406;
constexpr int kMpParseError = -1408;
// A bad security name does not come here but to 1404, together with the USM variant.
constexpr int kMpUnknownUserName = -1412;
constexpr int kMpBuildError = -1413;
// Collects the general USM error and the failures of the crypto and key tools (SC, KT), so these
// can't be told apart afterwards.
constexpr int kUsmError = 1401;
// Four net-snmp errors share this number, among them SNMPERR_NOAUTH_DESPRIV, privacy asked for
// without authentication.
constexpr int kUsmUnsupportedSecurityLevel = 1403;
constexpr int kUsmUnknownSecurityName = 1404;
constexpr int kUsmEncryptionError = 1405;
constexpr int kUsmDecryptionError = 1406;
constexpr int kUsmAuthenticationFailure = 1408;
constexpr int kUsmParseError = 1409;
constexpr int kUsmUnknownEngineId = 1410;
constexpr int kUsmNotInTimeWindow = 1411;
// For features rather than messages: MIB support, Kerberos and a missing TLS certificate.
constexpr int kClassUnsupported = -4;
constexpr int kClassNotValid = -10;
// Used in both directions of a version mismatch, v2 in v1 and v1 in v2.
constexpr int kClassUnsupportedOnTarget = -16;
constexpr int kClassTransportUnsupported = -20;

// Index i holds the status for SNMPERR value -i.
constexpr std::array<int, -SNMPERR_MAX + 1> kFromNetSnmp = {
    SnmpStatus::Success,              // SNMPERR_SUCCESS
    SnmpStatus::OperationFailed,      // SNMPERR_GENERR
    SnmpStatus::TransportInUse,       // SNMPERR_BAD_LOCPORT
    SnmpStatus::InvalidAddress,       // SNMPERR_BAD_ADDRESS
    kClassNotValid,                   // SNMPERR_BAD_SESSION
    SnmpStatus::InvalidPdu,           // SNMPERR_TOO_LONG
    SnmpStatus::ResourceUnavailable,  // SNMPERR_NO_SOCKET
    kClassUnsupportedOnTarget,        // SNMPERR_V2_IN_V1
    kClassUnsupportedOnTarget,        // SNMPERR_V1_IN_V2
    SnmpStatus::InvalidPdu,           // SNMPERR_BAD_REPEATERS
    SnmpStatus::InvalidPdu,           // SNMPERR_BAD_REPETITIONS
    kMpBuildError,                    // SNMPERR_BAD_ASN1_BUILD
    SnmpStatus::TransportFailed,      // SNMPERR_BAD_SENDTO
    kMpParseError,                    // SNMPERR_BAD_PARSE
    SnmpStatus::InvalidTarget,        // SNMPERR_BAD_VERSION
    SnmpStatus::InvalidTarget,        // SNMPERR_BAD_SRC_PARTY
    SnmpStatus::InvalidTarget,        // SNMPERR_BAD_DST_PARTY
    SnmpStatus::InvalidTarget,        // SNMPERR_BAD_CONTEXT
    SnmpStatus::InvalidTarget,        // SNMPERR_BAD_COMMUNITY
    kUsmUnsupportedSecurityLevel,     // SNMPERR_NOAUTH_DESPRIV
    SnmpStatus::InvalidTarget,        // SNMPERR_BAD_ACL
    SnmpStatus::InvalidTarget,        // SNMPERR_BAD_PARTY
    SnmpStatus::SessionClosed,        // SNMPERR_ABORT
    SnmpStatus::InvalidPdu,           // SNMPERR_UNKNOWN_PDU
    SnmpStatus::Timeout,              // SNMPERR_TIMEOUT
    SnmpStatus::TransportFailed,      // SNMPERR_BAD_RECVFROM
    kMpInvalidEngineId,               // SNMPERR_BAD_ENG_ID
    kUsmUnknownSecurityName,          // SNMPERR_BAD_SEC_NAME
    kUsmUnsupportedSecurityLevel,     // SNMPERR_BAD_SEC_LEVEL
    kMpParseError,                    // SNMPERR_ASN_PARSE_ERR
    kMpUnsupportedSecurityModel,      // SNMPERR_UNKNOWN_SEC_MODEL
    kMpInvalidMessage,                // SNMPERR_INVALID_MSG
    kMpInvalidEngineId,               // SNMPERR_UNKNOWN_ENG_ID
    kMpUnknownUserName,               // SNMPERR_UNKNOWN_USER_NAME
    kUsmUnsupportedSecurityLevel,     // SNMPERR_UNSUPPORTED_SEC_LEVEL
    kUsmAuthenticationFailure,        // SNMPERR_AUTHENTICATION_FAILURE
    kMpNotInTimeWindow,               // SNMPERR_NOT_IN_TIME_WINDOW
    kUsmDecryptionError,              // SNMPERR_DECRYPTION_ERR
    kUsmError,                        // SNMPERR_SC_GENERAL_FAILURE
    kUsmError,                        // SNMPERR_SC_NOT_CONFIGURED
    kUsmError,                        // SNMPERR_KT_NOT_AVAILABLE
    kMpInvalidMessage,                // SNMPERR_UNKNOWN_REPORT
    kUsmError,                        // SNMPERR_USM_GENERICERROR
    kUsmUnknownSecurityName,          // SNMPERR_USM_UNKNOWNSECURITYNAME
    kUsmUnsupportedSecurityLevel,     // SNMPERR_USM_UNSUPPORTEDSECURITYLEVEL
    kUsmEncryptionError,              // SNMPERR_USM_ENCRYPTIONERROR
    kUsmAuthenticationFailure,        // SNMPERR_USM_AUTHENTICATIONFAILURE
    kUsmParseError,                   // SNMPERR_USM_PARSEERROR
    kUsmUnknownEngineId,              // SNMPERR_USM_UNKNOWNENGINEID
    kUsmNotInTimeWindow,              // SNMPERR_USM_NOTINTIMEWINDOW
    kUsmDecryptionError,              // SNMPERR_USM_DECRYPTIONERROR
    kClassUnsupported,                // SNMPERR_NOMIB
    SnmpStatus::InvalidPdu,           // SNMPERR_RANGE
    SnmpStatus::InvalidOid,           // SNMPERR_MAX_SUBID
    SnmpStatus::InvalidOid,           // SNMPERR_BAD_SUBID
    SnmpStatus::InvalidOid,           // SNMPERR_LONG_OID
    SnmpStatus::InvalidOid,           // SNMPERR_BAD_NAME
    SnmpStatus::InvalidPdu,           // SNMPERR_VALUE
    SnmpStatus::InvalidOid,           // SNMPERR_UNKNOWN_OBJID
    SnmpStatus::InvalidPdu,           // SNMPERR_NULL_PDU
    SnmpStatus::InvalidPdu,           // SNMPERR_NO_VARS
    SnmpStatus::InvalidPdu,           // SNMPERR_VAR_TYPE
    SnmpStatus::ResourceUnavailable,  // SNMPERR_MALLOC
    kClassUnsupported,                // SNMPERR_KRB5
    SnmpStatus::OperationFailed,      // SNMPERR_PROTOCOL
    SnmpStatus::OperationFailed,      // SNMPERR_OID_NONINCREASING
    kMpInvalidEngineId,               // SNMPERR_JUST_A_CONTEXT_PROBE
    kClassTransportUnsupported,       // SNMPERR_TRANSPORT_NO_CONFIG
    kClassTransportUnsupported,       // SNMPERR_TRANSPORT_CONFIG_ERROR
    kClassUnsupported,                // SNMPERR_TLS_NO_CERTIFICATE
};

// inconsistentName, the highest error status SNMPv2 defines.
constexpr long kLastPduErrorStatus = 18;

} // namespace

// For example SNMPERR_TIMEOUT, -24, reads row 24 and gives SnmpStatus::Timeout, -5.
int SnmpStatusFromNetSnmp(int netsnmpError)
{
    // Keeps the index inside the table: a positive number would turn into a huge size_t below, and
    // one under SNMPERR_MAX would lie past the last row.
    if (netsnmpError > 0 || netsnmpError < SNMPERR_MAX)
        return SnmpStatus::Unknown;
    return kFromNetSnmp[size_t(-netsnmpError)];
}

int SnmpStatusFromPduError(long errorStatus)
{
    // Tested on the long as received, before the narrowing to int, so a large value from an agent
    // can't wrap into the valid range.
    if (errorStatus < 0 || errorStatus > kLastPduErrorStatus)
        return SnmpStatus::Unknown;
    return int(errorStatus);
}

// The number in between is not handed out: an error outside the table reaches the caller as the
// code and text of Unknown.
QString MapNetSnmpStatus(int netsnmpError, int *code)
{
    return MapSnmpStatus(SnmpStatusFromNetSnmp(netsnmpError), code);
}
