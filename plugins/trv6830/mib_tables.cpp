/*
 * Turns short rows of relative OIDs into the MIB variable tables the plug-in's requests use. Build
 * lists the rows, and RootedTable puts the profile's root before each OID, adds the closing record
 * and returns a pointer into a store that only grows. Get and Radio each make their tables on the
 * first call and return the same object afterwards, so the profile must be ready by then. Tables
 * holds bare pointers into the store, so a finished table must neither move nor go away.
 */
#include "plugins/trv6830/mib_tables.h"

#include "plugins/trv6830/trv6830_identity.h"
#include "plugins/trv6830/option_lists.h"
#include "plugins/trv6830/radio_record.h"

#include <deque>
#include <string>
#include <vector>

namespace Trv6830Mib {

namespace {

using namespace Trv6830Lists;

// The tables and the OID texts they point to, kept for the module's life.
struct TableStore
{
    // A deque leaves its elements in place when it grows at the end, so the c_str() kept in a
    // record stays valid as more OIDs are added. Growing a vector would move the strings, and a
    // short text stored inside its string object would change address.
    std::deque<std::string> oids;
    // The vector objects stay in place likewise. Each is filled completely before its data() is
    // returned, because a row appended later could move the records.
    std::deque<std::vector<SnmpVarEntry>> tables;
};

TableStore &Store()
{
    static TableStore store;
    return store;
}

// Sets each member of Tables once. A row that stops after the access value has null `options`, as
// ftpUserName does, so it brings no labels.
Tables Build()
{
    Tables t{};
    t.systemCommand = RootedTable({
        {"4.2.1", "deviceRestart", SyntaxInteger, AccessReadWrite, &Command::DeviceRestart},
        {"4.2.2", "deviceFactoryDefault", SyntaxInteger, AccessReadWrite, &Command::DeviceFactoryDefault},
    });
    t.ftpTransfer = RootedTable({
        {"4.3.3.1", "ftpServerIPAddress", SyntaxIpAddress, AccessReadWrite},
        {"4.3.3.3", "ftpUserName", SyntaxDisplayString, AccessReadWrite},
        {"4.3.3.4", "ftpPassword", SyntaxDisplayString, AccessReadWrite},
        {"4.3.3.5", "ftpRemoteFileName", SyntaxDisplayString, AccessReadWrite},
        {"4.3.3.7", "ftpCommand", SyntaxInteger, AccessReadWrite, &Transfer::FtpCommand},
    });
    t.upgradeCommand = RootedTable({
        {"4.3.3.8", "ftpUpgradeSettingCommand", SyntaxInteger, AccessReadWrite, &Transfer::FtpUpgradeSettingCommand},
    });
    t.discard = RootedTable({
        {"4.3.4", "discardChanges", SyntaxInteger, AccessReadWrite, &Command::DiscardChanges},
    });
    t.firmwareVersion = RootedTable({
        {"4.3.1", "updateFirmwareVersion", SyntaxDisplayString, AccessReadOnly},
    });
    // The 5.4 group is split by use: 4 to 6 fetch the log, 10 clears it, and 1 to 3 with 8 and 9
    // are settings. A write of the settings table therefore carries neither command.
    t.logFetch = RootedTable({
        {"5.4.4", "systemLogTFTPServerIPAddress", SyntaxIpAddress, AccessReadWrite},
        {"5.4.5", "systemLogFileName", SyntaxDisplayString, AccessReadWrite},
        {"5.4.6", "systemLogGetLog", SyntaxInteger, AccessReadWrite, &Log::SystemLogGetLog},
    });
    t.logClear = RootedTable({
        {"5.4.10", "systemLogClearLocalLog", SyntaxInteger, AccessReadWrite, &Log::SystemLogClearLocalLog},
    });
    t.logSettings = RootedTable({
        {"5.4.1", "systemLogSystemLevel", SyntaxInteger, AccessReadWrite, &Log::SystemLogSystemLevel},
        {"5.4.2", "systemLogWirelessLevel", SyntaxInteger, AccessReadWrite, &Log::SystemLogWirelessLevel},
        {"5.4.3", "systemLogNoticeLevel", SyntaxInteger, AccessReadWrite, &Log::SystemLogNoticeLevel},
        {"5.4.8", "systemLogRemoteLogState", SyntaxInteger, AccessReadWrite, &Log::SystemLogRemoteLogState},
        {"5.4.9", "systemLogServerIPAddress", SyntaxIpAddress, AccessReadWrite},
    });
    t.smtp = RootedTable({
        {"4.9.1", "smtpStatus", SyntaxInteger, AccessReadWrite, &Log::SmtpStatus},
        {"4.9.2", "smtpServerIpAddress", SyntaxIpAddress, AccessReadWrite},
        {"4.9.3", "smtpSender", SyntaxDisplayString, AccessReadWrite},
        {"4.9.4", "smtpRecipient", SyntaxDisplayString, AccessReadWrite},
    });
    t.systemInfo = RootedTable({
        {"1.9", "Firmware Version", SyntaxDisplayString, AccessReadOnly},
        {"2.1.1.1.1.5", "MAC Address", SyntaxMacAddress, AccessReadOnly},
        {"2.1.1.1.1.2", "IP Address", SyntaxIpAddress, AccessReadOnly},
        {"2.1.1.1.1.3", "Subnet Mask", SyntaxIpAddress, AccessReadOnly},
        {"2.1.1.1.1.4", "Default Gateway", SyntaxIpAddress, AccessReadOnly},
    });
    // Two rows with one name and one option list, told apart by the last number of the OID: 1 is
    // kRadioA, 2 is kRadioG.
    t.clientRefresh = RootedTable({
        {"2.1.3.3.4.1.1.2.1", "dot11ClientInformationRefresh", SyntaxInteger, AccessReadWrite,
         &Query::Dot11ClientInformationRefresh},
        {"2.1.3.3.4.1.1.2.2", "dot11ClientInformationRefresh", SyntaxInteger, AccessReadWrite,
         &Query::Dot11ClientInformationRefresh},
    });
    t.clientTable = RootedTable({
        {"2.1.3.3.4.2.1.3", "dot11ClientMacAddress", SyntaxMacAddress, AccessReadOnly},
        {"2.1.3.3.4.2.1.4", "dot11ClientBand", SyntaxInteger, AccessReadOnly, &Query::Dot11ClientBand},
        {"2.1.3.3.4.2.1.5", "dot11ClientAuthentication", SyntaxInteger, AccessReadOnly,
         &Query::Dot11ClientAuthentication},
        {"2.1.3.3.4.2.1.6", "dot11ClientRssi", SyntaxInteger, AccessReadOnly},
        {"2.1.3.3.4.2.1.7", "dot11ClientPsm", SyntaxInteger, AccessReadOnly, &Query::Dot11ClientPsm},
        {"2.1.3.3.4.2.1.8", "dot11SSIDIndex", SyntaxInteger, AccessReadOnly},
    });
    // The counters start invalid: the read makes those of both radios readable.
    t.trafficCounters = RootedTable({
        {"2.1.1.1.1.2.1", "hIPAddress", SyntaxIpAddress, AccessInvalid},
        {"1.3.0", "sysUpTime", SyntaxTimeTicks, AccessInvalid},
        {"5.2.2.1.1.1.8.1", "stTrFrameCount", SyntaxCounter, AccessInvalid},
        {"5.2.2.1.1.1.2.1", "stTrSuccessRate", SyntaxGauge, AccessInvalid},
        {"5.2.2.1.1.1.3.1", "stTrRetryRate", SyntaxGauge, AccessInvalid},
        {"5.2.2.1.1.1.8.2", "stTrFrameCount", SyntaxCounter, AccessInvalid},
        {"5.2.2.1.1.1.2.2", "stTrSuccessRate", SyntaxGauge, AccessInvalid},
        {"5.2.2.1.1.1.3.2", "stTrRetryRate", SyntaxGauge, AccessInvalid},
    });
    // Laid out like trafficCounters: records 0 and 1 are address and up-time, 2 to 4 belong to
    // radio 1, 5 to 7 to radio 2. Counter k (from 0) of radio r is record 2 + 3 * (r - 1) + k, so
    // radio 2's stTrExcludedCount is 2 + 3 + 1 = 6.
    t.errorCounters = RootedTable({
        {"2.1.1.1.1.2.1", "hIPAddress", SyntaxIpAddress, AccessInvalid},
        {"1.3.0", "sysUpTime", SyntaxTimeTicks, AccessInvalid},
        {"5.2.2.1.1.1.15.1", "stTrFcsCount", SyntaxCounter, AccessInvalid},
        {"5.2.2.1.1.1.18.1", "stTrExcludedCount", SyntaxCounter, AccessInvalid},
        {"5.2.2.1.1.1.19.1", "stIcvErrorCount", SyntaxCounter, AccessInvalid},
        {"5.2.2.1.1.1.15.2", "stTrFcsCount", SyntaxCounter, AccessInvalid},
        {"5.2.2.1.1.1.18.2", "stTrExcludedCount", SyntaxCounter, AccessInvalid},
        {"5.2.2.1.1.1.19.2", "stIcvErrorCount", SyntaxCounter, AccessInvalid},
    });
    // Radio 2's five rows repeat radio 1's in the same order, so a value of radio 2 stands five
    // records after its counterpart: dot11Channel is record 1 and record 6.
    t.basicConfig = RootedTable({
        {"2.1.3.3.1.1.1.2.1", "dot11Ssid", SyntaxDisplayString, AccessReadOnly},
        {"2.1.3.3.1.1.1.4.1", "dot11Channel", SyntaxDisplayString, AccessReadOnly},
        {"2.1.3.3.1.1.1.29.1", "dot11ApMode", SyntaxInteger, AccessReadOnly, &Wireless::Dot11ApMode},
        {"2.1.3.3.2.1.1.2.1", "dot11Authentication", SyntaxInteger, AccessReadOnly,
         &Query::BasicDot11Authentication},
        {"2.1.3.3.1.1.1.17.1", "dot11WifiMode", SyntaxInteger, AccessReadOnly, &Query::BasicDot11WifiMode},
        {"2.1.3.3.1.1.1.2.2", "dot11Ssid", SyntaxDisplayString, AccessReadOnly},
        {"2.1.3.3.1.1.1.4.2", "dot11Channel", SyntaxDisplayString, AccessReadOnly},
        {"2.1.3.3.1.1.1.29.2", "dot11ApMode", SyntaxInteger, AccessReadOnly, &Wireless::Dot11ApMode},
        {"2.1.3.3.2.1.1.2.2", "dot11Authentication", SyntaxInteger, AccessReadOnly,
         &Query::BasicDot11Authentication},
        {"2.1.3.3.1.1.1.17.2", "dot11WifiMode", SyntaxInteger, AccessReadOnly, &Query::BasicDot11WifiMode},
    });
    // These four rows follow the order of the profile's four rogueStartValues; keep the two in
    // step.
    t.rogueStart = RootedTable({
        {"3.4.1", "dot11RogueApBssType", SyntaxInteger, AccessReadWrite},
        {"3.4.2", "dot11RogueApBandType", SyntaxInteger, AccessReadWrite},
        {"3.4.3", "dot11RogueApSecurityType", SyntaxInteger, AccessReadWrite},
        {"3.4.4.1", "dot11RogueApSurveyRefresh", SyntaxInteger, AccessReadWrite},
    });
    // Column 7 has no row, so position and column number drift apart: BSSID is column 5 at record
    // 3, but SSID is column 9 at record 6.
    t.rogueSurvey = RootedTable({
        {"3.4.4.4.1.2", "Type", SyntaxDisplayString, AccessReadOnly},
        {"3.4.4.4.1.3", "CH", SyntaxInteger, AccessReadOnly},
        {"3.4.4.4.1.4", "RSSI", SyntaxInteger, AccessReadOnly},
        {"3.4.4.4.1.5", "BSSID", SyntaxMacAddress, AccessReadOnly},
        {"3.4.4.4.1.6", "Security", SyntaxInteger, AccessReadOnly, &Rogue::Security},
        {"3.4.4.4.1.8", "Mode", SyntaxInteger, AccessReadOnly, &Rogue::Mode},
        {"3.4.4.4.1.9", "SSID", SyntaxDisplayString, AccessReadOnly},
    });
    t.kickOff = RootedTable({
        {"2.1.3.3.4.3.1", "dot11KickOffClientMacAddress", SyntaxMacAddress, AccessReadWrite},
        {"2.1.3.3.4.3.2", "dot11KickOff", SyntaxInteger, AccessReadWrite},
    });
    return t;
}

} // namespace

const SnmpVarEntry *RootedTable(std::initializer_list<RelativeEntry> entries)
{
    return RootedTable(std::vector<RelativeEntry>(entries));
}

const SnmpVarEntry *RootedTable(const std::vector<RelativeEntry> &entries)
{
    TableStore &store = Store();
    std::vector<SnmpVarEntry> &table = store.tables.emplace_back();
    for (const RelativeEntry &e : entries) {
        const std::string &oid = store.oids.emplace_back(Trv6830::Oid(QLatin1String(e.oid)).toStdString());
        SnmpVarEntry entry;
        entry.oid = oid.c_str();
        // Name and options are kept as bare pointers, unlike the OID, so they must live as long as
        // the table, as string literals and the global option lists do.
        entry.name = e.name;
        entry.syntax = e.syntax;
        entry.access = e.access;
        entry.options = e.options;
        table.push_back(entry);
    }
    // The default record marks the end, since the returned pointer carries no length. Empty
    // `entries` still give a readable table that holds this record alone.
    table.push_back(SnmpVarEntry{});
    return table.data();
}

const SnmpVarEntry *RootedTable(const std::vector<std::pair<QByteArray, RelativeEntry>> &rows)
{
    // The table keeps its own copies of the OIDs.
    std::vector<RelativeEntry> entries;
    for (const auto &[oid, row] : rows) {
        RelativeEntry entry = row;
        // Replaces whatever OID the row came with. The pointer borrows the QByteArray's buffer,
        // which `rows` keeps alive until the call below has copied the text.
        entry.oid = oid.constData();
        entries.push_back(entry);
    }
    return RootedTable(entries);
}

const Tables &Get()
{
    // The language runs this initialisation once; threads that arrive meanwhile wait for it to
    // finish.
    static const Tables tables = Build();
    return tables;
}

const RadioTables &Radio()
{
    // The tables are made from the record this lambda returns, so a model difference must be
    // applied before the return. Both adjustments can apply to one model, the one-radio step
    // first.
    static const RadioTables tables([] {
        RadioModel model = Trv6830Radio::Record(ThisModelIdentity().mibRoot);
        if (ThisModelIdentity().perfOneRadioRateGroup)
            Trv6830Radio::UseOneBgRadio(model);
        if (ThisModelIdentity().wirelessRepeaterModes)
            Trv6830Radio::UseRepeaterModes(model);
        return model;
    }());
    return tables;
}

} // namespace Trv6830Mib
