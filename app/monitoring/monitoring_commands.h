#pragma once

// The command ids of the fault views (the Fault Manage category's toolbar);
// the frame passes them on to the current view.
namespace EventCmd {
constexpr int CreateWatchList = 500;
constexpr int UpdateWatchList = 501;
constexpr int DeleteWatchList = 502;
constexpr int SignUnread = 503;
constexpr int DeleteItem = 504;
constexpr int Custom = 505;
constexpr int NoticeSet = 506;
constexpr int Search = 507;
constexpr int Export = 508;
constexpr int ExportText = 509;
constexpr int ExportExcel = 510;
constexpr int ExportPdf = 511;
constexpr int First = CreateWatchList;
constexpr int Last = ExportPdf;
} // namespace EventCmd
