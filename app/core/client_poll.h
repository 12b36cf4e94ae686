#pragma once

#include "app/core/app_options.h"
#include "app/core/plugin_exports.h"
#include "platform/message_window.h"
#include "plugins/shell/plugin_contract.h"

#include <QList>
#include <QString>

class CActionLog;
class CADODatabase;
class CFrameHost;
class CMainFrame;
class CMyControlBar;

// The client and basic-configuration polls (WM_USER+202 and WM_USER+205 to
// the main frame): each device's plug-in is asked for its associated
// stations, which go to StationTable (history) and TempStationTable (the
// latest poll's stations of each device), and for each radio's basic
// settings, kept in one ApBasicConfigTable row per device and band. The
// plug-ins answer through the two callbacks below, which write the database
// and tell the frame (WM_MAINFRAME_NOTICE type 1 clients, type 0 basic
// configuration, with a PollNoticeRecord), so that the current view reloads.

// The record of the notices types 0 and 1 (the sender owns it for the send).
struct PollNoticeRecord
{
    QString agent;
    QString text;    // the device's MAC address (basic configuration); empty (clients)
};
inline constexpr quintptr kNoticeBasicConfig = 0;
inline constexpr quintptr kNoticeClients = 1;

// What a poll and its callbacks work with.
struct PollContext
{
    CADODatabase *database = nullptr;  // the user-interface thread's connection
    AppOptions options;
    CActionLog *log = nullptr;
    WindowHandle frame = 0;            // the main frame's window: notices go there
    CMyControlBar *messageBar = nullptr;
    QList<PluginExports> plugins;      // the plug-ins' entries in load order
};

namespace InfoPolls {

// The polls: every active device (clients) or every device (basic
// configuration) asked through the first plug-in of its model. A plug-in
// without the poll's entry is passed over, and the action log says so once
// per plug-in.
void PollClients(const PollContext &context);
void PollBasicConfig(const PollContext &context);

// The user pointer the basic-configuration poll hands the plug-ins for this
// context's frame (the same for every poll of that frame).
void *CallbackUser(const PollContext &context);
// The user pointer of one client read of the device at `agent` for this
// context's frame: every read has its own, so that GetClientCallBack knows
// which read an answer belongs to (see there). The client poll takes one per
// device it asks.
void *ClientReadUser(const PollContext &context, const QString &agent);

// The frame's answers to WM_USER+202 and WM_USER+205.
void RunClientPoll(CFrameHost &host, CMainFrame &frame);
void RunBasicConfigPoll(CFrameHost &host, CMainFrame &frame);

// The plug-ins' callbacks (any thread; `user` is what the poll passed).
// With a status of 0, the device's stations replace its earlier ones in
// TempStationTable (none when it has none), join StationTable, and raise the
// highest station count per band in ApBasicConfigTable. Two reads of one
// device under way at once (the timed poll's and the dashboard's) are one
// reading: the answer stored first joins StationTable, the other only
// replaces the current stations; and an answer of a read older than the one
// stored last changes nothing. An answer whose read is unknown (not a
// ClientReadUser value, or its frame gone) is ignored.
void GetClientCallBack(PlugResultHeader *header, int count, PlugResultItem **rows, void *user);
// One ApBasicConfigTable row per device (by MAC) and band: the 2.4 GHz
// labels "802.11b", "802.11g" and "802.11b/g" count as one band.
void GetBasicConfigCallBack(PlugResultHeader *header, int count, PlugResultItem **rows, void *user);

// True for the 2.4 GHz band labels.
bool Is24GHzBand(const QString &band);

} // namespace InfoPolls
