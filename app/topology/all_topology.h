#pragma once

#include "app/topology/top_records.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class CADODatabase;

// The "All" topology: built from the device inventory (DeviceTable) and the
// clients associated now (TempStationTable), never drawn by the user. The
// workstation is the host node, the access points stand in rows by /24
// network, each above its stations, and lines join them.

// What the build reads from the database, in the statements' order.
struct AllTopologyRows
{
    // One node per DeviceTable row, ordered by address (kind 2).
    std::vector<std::unique_ptr<CTopComponent>> devices;
    // One per TempStationTable row, named "Station 1", "Station 2", ...
    std::vector<std::shared_ptr<CTopStation>> stations;
    // The error text of the statement that failed; the rows read before it
    // are kept.
    QString error;
};

// Reads both tables. A statement that fails ends the reading with its error
// text in `error`.
AllTopologyRows ReadAllTopologyRows(CADODatabase &db);

// The addresses that stand for the workstation, from its interfaces' (in the
// system's order): a single interface's whatever it is, else all but
// "127.0.0.1".
QStringList HostCandidateAddresses(const QStringList &interfaces);

// The host address: the only candidate; else the first candidate whose /24
// network holds a device (candidates in order, devices in order); else the
// first IPv4 address of the workstation's name (`resolveHostName`), which may
// be empty.
QString ChooseHostAddress(const QStringList &candidates, const QStringList &deviceIps,
                          const std::function<QString()> &resolveHostName);

// The first IPv4 address QHostInfo gives for this workstation's name, as
// four decimal numbers; empty when there is none.
QString ResolveLocalHostName();

// The layout's constants (canvas pixels).
namespace AllLayout {
inline constexpr int kOriginX = 30;
inline constexpr int kOriginY = 50;
inline constexpr int kColumnWidth = 100;
inline constexpr int kRowHeight = 80;
inline constexpr int kMargin = 100;
} // namespace AllLayout

// Builds the "All" topology (identifier 0, "All", "All devices"): the host
// node at (30, 50) with `hostIp`, the devices and stations laid out by
// network, the canvas sized to the largest position plus 100 but never
// below `leastSize`, and the lines. `rulerOffset` is the rulers' width the
// lines to the canvas's edge reach past. Stations whose access point is not
// in the inventory belong to no node and are left out.
std::unique_ptr<CTopView> BuildAllTopology(AllTopologyRows rows, const QString &hostIp, QSize leastSize, int rulerOffset);

// The first topology with identifier 0, or nullptr.
CTopView *FindAllTopology(const TopologyList &topologies);
