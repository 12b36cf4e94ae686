/*
 * Holds message texts in tables indexed by position, and turns status codes into those texts. Each
 * table keeps its built-in list apart from the current one, which can be replaced, and a lock
 * guards the current list. The accessor functions hand out one shared table each; NvCodeText,
 * NvError and MapSnmpStatus work out an index from a code and read it through Text. The order of
 * the built-in strings is therefore part of the code mapping: inserting, removing or moving one
 * shifts the texts of other codes.
 */
#include "common/message_table.h"

#include "common/nv_exception.h"

#include <QReadLocker>
#include <QWriteLocker>

// No lock is taken, as no other thread can use the object before it is built. Both lists start
// equal; later changes go to m_texts only.
MessageTable::MessageTable(std::initializer_list<const char *> builtIn)
{
    for (const char *text : builtIn)
        m_builtIn.append(QString::fromUtf8(text));
    m_texts = m_builtIn;
}

// The text is returned by value, so it stays valid when another thread replaces the list after the
// lock is released. A replacement list may be shorter than the built-in one; indexes past its end
// then give a null text, not an error.
QString MessageTable::Text(int index) const
{
    QReadLocker locker(&m_lock);
    if (index < 0 || index >= m_texts.size())
        return QString();
    return m_texts.at(index);
}

int MessageTable::Count() const
{
    QReadLocker locker(&m_lock);
    return int(m_texts.size());
}

// The whole list is exchanged, not merged: five new texts leave a table of five, and index 5 and
// above are not filled from the built-in list.
void MessageTable::Replace(const QStringList &texts)
{
    QWriteLocker locker(&m_lock);
    m_texts = texts;
}

void MessageTable::Clear()
{
    QWriteLocker locker(&m_lock);
    m_texts.clear();
}

// Undoes both Replace and Clear, since neither touches m_builtIn.
void MessageTable::RestoreBuiltIn()
{
    QWriteLocker locker(&m_lock);
    m_texts = m_builtIn;
}

// Index n is the text of code -n, so "Empty value is not allowed!" at index 3 belongs to code -3.
// The table is built once, on the first call, even when several threads call together; the other
// accessors work the same way. Neighbouring literals without a comma form one entry, as in the
// delimiter texts, so a lost comma would merge two entries and shift the rest.
MessageTable &CommonMessages()
{
    static MessageTable table{
        "(NvCommon) Ok!",
        "(NvCommon) Bad logic operand!",
        "(NvCommon) Bad format specifier of edit's constraint!",
        "(NvCommon) Empty value is not allowed!",
        "(NvCommon) Please enter a string whose length is less than [MAXLEN]!",
        "(NvCommon) Please enter a string whose length is [LEN]!",
        "(NvCommon) Please enter a hex string whose length is less than [MAXLEN]!",
        "(NvCommon) Please enter a hex string whose length is [LEN]!",
        " Please enter a number between [MIN] and [MAX]!",
        "(NvCommon) Please enter a delimited number string with delimiter '[DELIMITER]'.\n"
        "Here,the count of the number is less than [MAXCOUNT]!",
        "(NvCommon) Please enter a delimited number string with delimiter '[DELIMITER]'.\n"
        "Here,the count of the number is equal to [COUNT]!",
        "(NvCommon) Please enter a delimited number string with delimiter '[DELIMITER]'.\n"
        "Here,each number is between [MIN] and [MAX]!",
        "(NvCommon) Out of range at index of array or list!",
        "(NvCommon) Destination buffer is undersize!",
        "(NvCommon) The source to dncrypt is not encrypted!",
        "(NvCommon) Fail to read data from file([FILENAME])!",
        "(NvCommon) Fail to write data to file([FILENAME])!",
        "(NvCommon) Fail to write value in ini file([FILENAME])!",
        "(NvCommon) Fail to read option data from file([FILENAME])!",
    };
    return table;
}

// Index n is the text of code -500 - n: "Invalid IP Address or DNS name!" at index 9 belongs to
// code -509. MapSnmpStatus takes its success text from index 0.
MessageTable &SnmpLayerMessages()
{
    static MessageTable table{
        "(NvSNMP++) Ok!",
        "(NvSNMP++) Fail to read SNMP variables from file([FILENAME])!",
        "(NvSNMP++) Bad format at line([LINENO])in SNMP variables file([FILENAME])!",
        "(NvSNMP++) Bad item type at line([LINENO])in SNMP variables file([FILENAME])!",
        "(NvSNMP++) Bad syntax at line([LINENO])in SNMP variables file([FILENAME])!",
        "(NvSNMP++) Bad access type at line([LINENO])in SNMP variables file([FILENAME])!",
        "(NvSNMP++) Cannot create the global NvSNMP++ session!",
        "(NvSNMP++) Error when loading SNMP engine boots counter!",
        "(NvSNMP++) Error when saving SNMP engine boots counter!",
        "(NvSNMP++) Invalid IP Address or DNS name!",
        "(NvSNMP++) Can't send get-next command for a SNMP variable list with single value!",
        "(NvSNMP++) Bad SNMP syntax!",
        "(NvSNMP++) Null value in the expression!",
        "(NvSNMP++) Bad SNMP syntax in the expression!",
        "(NvSNMP++) Bad key count of SNMP variable list!",
        "(NvSNMP++) Bad item type of SNMP variable list!",
        "(NvSNMP++) Bad item type of associated SNMP variable list!",
        "(NvSNMP++) Bad syntax of the associated SNMP variable's (partial) data!",
        "(NvSNMP++) Bad value of the associated SNMP variable's (partial) data!",
        "(NvSNMP++) Out of range for the bit(byte) index of the associated SNMP variable's (partial) data!",
        "(NvSNMP++) No reference option list for a SNMP variable's (partial) data associating with a optional visual control!",
        "(NvSNMP++) Bad type of the associated visual control!",
        "(NvSNMP++) Count of the associated visual controls is not enough!",
        "(NvSNMP++) No system start time for the time whose data source is the SNMP variable's (partial) data with syntax timeticks!",
        "(NvSNMP++) Count of the value items for the chart's history data is not enough!",
        "(NvSNMP++) Log database is not connected!",
        "(NvSNMP++) Log database field not found!",
        "(NvSNMP++) Bad syntax for the history chart of log!",
        "(NvSNMP++) Unknown error code!",
        "(NvSNMP++) Init the timer error!",
    };
    return table;
}

// Index 0 is the line for Get, index 1 the one for Set; neither NvCodeText nor MapSnmpStatus reads
// this table.
MessageTable &StatusLineTemplates()
{
    static MessageTable table{
        "Get: [ERROR] Request:[VARLIST]. Receive at [TIME].",
        "Set: [ERROR] Request:[VARLIST]. Receive at [TIME].",
    };
    return table;
}

MessageTable &PduErrorMessages()
{
    static MessageTable table{
        "(SNMP) Response PDU Too Big!",
        "(SNMP) Variable does not exist!",
        "(SNMP) Cannot modify variable: Bad Value!",
        "(SNMP) Cannot modify object, Read Only!",
        "(SNMP) Cannot perform operation, General Error!",
        "(SNMP) Cannot access variable, No Access!",
        "(SNMP) Cannot create/modify variable, Wrong Type!",
        "(SNMP) Cannot create/set variable, Wrong Length!",
        "(SNMP) Cannot create/set variable, Wrong Encoding!",
        "(SNMP) Cannot create/set variable, Wrong Value!",
        "(SNMP) Cannot create variable, Creation Not Allowed!",
        "(SNMP) Cannot create/set variable, Inconsistent Value!",
        "(SNMP) Cannot create/set variable, Resource Unavailable!",
        "(SNMP) Cannot create/set variable, Commit Failed!",
        "(SNMP) Cannot create/set variable, Undo Failed!",
        "(SNMP) Cannot perform operation, Authorization Error!",
        "(SNMP) Cannot create/set variable, Not Writable!",
        "(SNMP) Cannot create variable, Inconsistent Name!",
    };
    return table;
}

MessageTable &SnmpV3Messages()
{
    static MessageTable table{
        "(SNMPv3) Unsupported Security Model!",
        "(SNMPv3) Message not in Time Window!",
        "(SNMPv3) Received same Message twice!",
        "(SNMPv3) Invalid Message!",
        "(SNMPv3) Invalid EngineID!",
        "(SNMPv3) v3MP not initialized!",
        "(SNMPv3) Parse Error!",
        "(SNMPv3) Received Message with unknown MsgID!",
        "(SNMPv3) Message does not match known message!",
        "(SNMPv3) Community format error!",
        "(SNMPv3) Unknown UserName!",
        "(SNMPv3) Build error!",
        "(SNMPv3) USM: error!",
        "(SNMPv3) Unknown pdu handlers!",
        "(SNMPv3) Unavailable Context!",
        "(SNMPv3) Unknown Context!",
        "(SNMPv3) Report sent!",
    };
    return table;
}

MessageTable &SnmpUsmMessages()
{
    static MessageTable table{
        "(SNMPv3USM) error!",
        "(SNMPv3USM) Configfile write error!",
        "(SNMPv3USM) Unsupported SecurityLevel!",
        "(SNMPv3USM) Unknown SecurityName!",
        "(SNMPv3USM) Encryption error!",
        "(SNMPv3USM) Decryption error!",
        "(SNMPv3USM) Authentication error!",
        "(SNMPv3USM) Authentication failure!",
        "(SNMPv3USM) Parse error!",
        "(SNMPv3USM) Unknown EngineID!",
        "(SNMPv3USM) Message not in TimeWindow!",
        "(SNMPv3USM) Unsupported AuthProtocol!",
        "(SNMPv3USM) Unsupported PrivProtocol!",
        "(SNMPv3USM) Address error!",
    };
    return table;
}

MessageTable &SnmpClassMessages()
{
    static MessageTable table{
        "(SNMPClass) Operation failed!",
        "(SNMPClass) Resource unavailable!",
        "(SNMPClass) Internal error!",
        "(SNMPClass) Unsupported function!",
        "(SNMPClass) SNMP request timed out!",
        "(SNMPClass) Received SNMP Response!",
        "(SNMPClass) Received SNMP Notification (trap or inform)!",
        "(SNMPClass) Closing session with outstanding requests!",
        "(SNMPClass)Unknown error code!",
        "(SNMPClass) Class not valid!",
        "(SNMPClass) Invalid Pdu!",
        "(SNMPClass) Invalid Target!",
        "(SNMPClass) Invalid (null) Callback Function!",
        "(SNMPClass) Invalid Request Id!",
        "(SNMPClass) Invalid Notification Id!",
        "(SNMPClass) SNMP Operation not supported on specified Target!",
        "(SNMPClass) Invalid Object Identifier!",
        "(SNMPClass) Invalid Address!",
        "(SNMPClass) Agent indicates error in SNMP request!",
        "(SNMP Class) Transport is not supported!",
        "(SNMPClass) Transport is in use!",
        "(SNMPClass) Transport operation failed!",
        "(SNMPClass) Blocked Mode Shutdown!",
    };
    return table;
}

// Codes of -500 and below use the SNMP layer's table, the rest the common one. A positive code
// makes a negative index and yields a null text. The codes MapSnmpStatus makes for its four error
// ranges, between -101 and -423, lie past the built-in common texts, so their text has to come
// from MapSnmpStatus itself.
QString NvCodeText(int code)
{
    if (code <= -500)
        return SnmpLayerMessages().Text(-code - 500);
    return CommonMessages().Text(-code);
}

// The text is looked up now, from whatever the tables hold at this moment, so a later Replace does
// not reach an exception already made.
CNVException NvError(int code)
{
    return CNVException(NvCodeText(code), code);
}

namespace {
constexpr int kSuccess = 0;
constexpr int kUsmSuccess = 1400;
constexpr int kMpSuccess = -1401;
constexpr int kUsmFirst = 1401, kUsmLast = 1414;
// This range and the class range run downwards, so First is the larger number and their tests
// compare the other way round. Each range is as long as the built-in list of its table; a new
// status needs both its bound and a text.
constexpr int kMpFirst = -1402, kMpLast = -1418;
constexpr int kPduFirst = 1, kPduLast = 18;
constexpr int kClassFirst = -1, kClassLast = -23;
} // namespace

// The ranges do not overlap, so the order of the tests does not affect the result. Each error
// range turns the distance from its first status into the table index, and shifts the status into
// a block of negative codes of its own.
QString MapSnmpStatus(int status, int *code)
{
    int mapped = NvCode::SnmpUnknownError;
    QString text;
    if (status == kSuccess || status == kUsmSuccess || status == kMpSuccess) {
        mapped = NvCode::Ok;
        text = SnmpLayerMessages().Text(0);
    } else if (status >= kUsmFirst && status <= kUsmLast) {
        // 1406 becomes code -306 with index 5, "Decryption error!"; the block runs from -301 to
        // -314.
        mapped = 1100 - status;
        text = SnmpUsmMessages().Text(status - kUsmFirst);
    } else if (status <= kMpFirst && status >= kMpLast) {
        // -1403 becomes code -202 with index 1, "Message not in Time Window!"; the block runs from
        // -201 to -217.
        mapped = status + 1201;
        text = SnmpV3Messages().Text(kMpFirst - status);
    } else if (status >= kPduFirst && status <= kPduLast) {
        // 4 becomes code -104 with index 3, the read-only text; the block runs from -101 to -118.
        mapped = -100 - status;
        text = PduErrorMessages().Text(status - kPduFirst);
    } else if (status <= kClassFirst && status >= kClassLast) {
        // -5 becomes code -405 with index 4, the timeout text; the block runs from -401 to -423.
        mapped = status - 400;
        text = SnmpClassMessages().Text(-status - 1);
    } else {
        text = SnmpLayerMessages().Text(-NvCode::SnmpUnknownError - 500);
    }
    if (code)
        *code = mapped;
    return text;
}
