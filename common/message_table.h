#pragma once

#include "common/common_export.h"

#include <QReadWriteLock>
#include <QString>
#include <QStringList>
#include <initializer_list>

class CNVException;

// A numbered list of message texts. The built-in texts can be replaced as a
// whole (a translated message file, see message_file.h); every lookup goes
// through the current texts, so a replacement takes effect everywhere at once.
class AWCOMMON_EXPORT MessageTable
{
public:
    MessageTable(std::initializer_list<const char *> builtIn);

    // The text of message `index`, or an empty text when the table has none.
    QString Text(int index) const;
    int Count() const;

    // Replaces the current texts (a loaded message file).
    void Replace(const QStringList &texts);
    // Leaves the table empty (every lookup yields an empty text).
    void Clear();
    // Brings the built-in texts back.
    void RestoreBuiltIn();

private:
    mutable QReadWriteLock m_lock;
    QStringList m_builtIn;
    QStringList m_texts;
};

// The seven tables of the suite.
AWCOMMON_EXPORT MessageTable &CommonMessages();        // "(NvCommon)", code -i is entry i
AWCOMMON_EXPORT MessageTable &SnmpLayerMessages();     // "(NvSNMP++)", code -(500 + i) is entry i
AWCOMMON_EXPORT MessageTable &StatusLineTemplates();   // 0 get, 1 set
AWCOMMON_EXPORT MessageTable &PduErrorMessages();      // "(SNMP)", PDU status s is entry s - 1
AWCOMMON_EXPORT MessageTable &SnmpV3Messages();        // "(SNMPv3)", status -1402 - i is entry i
AWCOMMON_EXPORT MessageTable &SnmpUsmMessages();       // "(SNMPv3USM)", status 1401 + i is entry i
AWCOMMON_EXPORT MessageTable &SnmpClassMessages();     // "(SNMPClass)", status -(i + 1) is entry i

// Program codes of the common library and of the SNMP layer.
namespace NvCode {
constexpr int Ok = 0;
constexpr int BadLogicOperand = -1;
constexpr int BadFormatSpecifier = -2;
constexpr int EmptyValue = -3;
constexpr int StringTooLong = -4;
constexpr int StringWrongLength = -5;
constexpr int HexTooLong = -6;
constexpr int HexWrongLength = -7;
constexpr int NumberOutOfRange = -8;
constexpr int DelimitedTooMany = -9;
constexpr int DelimitedWrongCount = -10;
constexpr int DelimitedOutOfRange = -11;
constexpr int IndexOutOfRange = -12;
constexpr int BufferUndersize = -13;
constexpr int NotEnciphered = -14;
constexpr int FileReadFailed = -15;
constexpr int FileWriteFailed = -16;
constexpr int IniWriteFailed = -17;
constexpr int OptionFileReadFailed = -18;

constexpr int SnmpVarFileRead = -501;
constexpr int SnmpVarFileFormat = -502;
constexpr int SnmpVarFileItemType = -503;
constexpr int SnmpVarFileSyntax = -504;
constexpr int SnmpVarFileAccess = -505;
constexpr int SnmpSessionCreate = -506;
constexpr int SnmpBootCounterLoad = -507;
constexpr int SnmpBootCounterSave = -508;
constexpr int SnmpBadAddress = -509;
constexpr int SnmpGetNextOnScalar = -510;
constexpr int SnmpBadSyntax = -511;
constexpr int SnmpNullInExpression = -512;
constexpr int SnmpBadSyntaxInExpression = -513;
constexpr int SnmpBadKeyCount = -514;
constexpr int SnmpBadItemType = -515;
constexpr int SnmpBadAssocItemType = -516;
constexpr int SnmpBadAssocSyntax = -517;
constexpr int SnmpBadAssocValue = -518;
constexpr int SnmpAssocIndexRange = -519;
constexpr int SnmpNoOptionList = -520;
constexpr int SnmpBadControlType = -521;
constexpr int SnmpTooFewControls = -522;
constexpr int SnmpNoStartTime = -523;
constexpr int SnmpChartItems = -524;
constexpr int SnmpLogDbNotConnected = -525;
constexpr int SnmpLogDbField = -526;
constexpr int SnmpLogChartSyntax = -527;
constexpr int SnmpUnknownError = -528;
constexpr int SnmpTimerError = -529;

constexpr int PduStatusTimeout = -405;   // suite status -5: the request timed out
constexpr int NoSuchName = -102;         // PDU error status 2
} // namespace NvCode

// The text of a common-library code (0 to -18) or an SNMP-layer code (-501 to
// -529), from the current tables.
AWCOMMON_EXPORT QString NvCodeText(int code);

// A ready exception for a common-library or SNMP-layer code, its placeholders
// left as they stand.
AWCOMMON_EXPORT CNVException NvError(int code);

// Turns an SNMP status (in the suite's own status numbering, see
// snmp_status.h for how net-snmp's statuses are brought to it) into a program
// code, returning the code's text.
AWCOMMON_EXPORT QString MapSnmpStatus(int status, int *code);
