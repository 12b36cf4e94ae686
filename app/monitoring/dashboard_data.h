#pragma once

#include "platform/message_window.h"
#include "plugins/shell/plugin_contract.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class CADODatabase;

// What the dashboard reads and does, apart from its widgets: the four pies'
// slices from the database, the station rows, and the kick-off of stations
// through their model's plug-in. Every reader runs one statement and throws
// CADOException on failure, keeping what it gathered before.

// One slice of a dashboard pie: its legend label, value and face colour.
struct DashboardSlice
{
    QString label;
    int value = 0;
    QColor colour;
    bool operator==(const DashboardSlice &) const = default;
};
using DashboardSlices = QList<DashboardSlice>;

// The slice colours of the station-band, model and access-point band pies:
// slice i takes entry i, and from the 44th slice on the palette starts over.
extern const std::array<QColor, 43> kDashboardPalette;
QColor DashboardPaletteColour(int slice);
// The managed/unmanaged pie's own colours.
inline const QColor kManagedColour(153, 0, 204);
inline const QColor kUnmanagedColour(0, 0, 192);

// DeviceTable's Type sorted as the managed/unmanaged pie counts it: bit 4,
// bit 2, bit 8 or exactly 1 is managed, exactly 0 unmanaged, anything else
// neither.
enum class DeviceTypeClass { Managed, Unmanaged, Uncounted };
DeviceTypeClass ClassifyDeviceType(int type);

struct AccessPointCounts
{
    int managed = 0;
    int unmanaged = 0;
};
// Adds DeviceTable's rows to `counts` (one grouped count by Type).
void ReadAccessPointCounts(CADODatabase &db, AccessPointCounts &counts);
// "Managed AP" and "Unmanaged", each only when above 0.
DashboardSlices AccessPointSlices(const AccessPointCounts &counts);

// Stations of the last client poll per band (TempStationTable's STBand).
void ReadStationBandSlices(CADODatabase &db, DashboardSlices &slices);
// Devices per model name.
void ReadModelSlices(CADODatabase &db, DashboardSlices &slices);
// Access points per radio band: each device counts once for every band its
// model's plug-in names (the first name of a band keeps its place); models
// without a plug-in add nothing. `bandsOf` gives a model's bands.
using BandLookup = std::function<QStringList(const QString &model)>;
void ReadAccessPointBandSlices(CADODatabase &db, const BandLookup &bandsOf, DashboardSlices &slices);

// A row of the "Station Detail" list.
struct StationRow
{
    QString mac;        // the first 12 characters of MacAddress
    QString model;      // the rest: the model of the access point that reported it
    QString apAddress;
    QString band;
    QString authentication;
    QString signal;
    QString ssid;
    QString powerSave;
};
// Splits TempStationTable's MacAddress (the MAC immediately followed by the
// model name) at character 12.
void SplitStationMac(const QString &field, QString &mac, QString &model);
// TempStationTable's rows in the order they were stored; calls `row` for
// each as it is read.
void ReadStationRows(CADODatabase &db, const std::function<void(const StationRow &)> &row);

// The statements of the dashboard, as the benchmark compares them.
namespace DashboardSql {
extern const char kAccessPointCounts[];
extern const char kStationBandCounts[];
extern const char kModelCounts[];
extern const char kStationRows[];
extern const char kClearStations[];
} // namespace DashboardSql

// Bit 1 of the capabilities record's flags (PluginRecord::capability3): the
// plug-in kicks stations off (PlugCmdAPI command 1).
inline constexpr int kPlugCapsKicksStations = 0x2;

// One station to kick off: copied from the list on the user-interface
// thread, carried out on the kick-off thread. A null `kick` is a plug-in
// without PlugCmdAPI.
struct KickJob
{
    QString model;
    QString apAddress;
    QString mac;
    PlugCmdAPIFn kick = nullptr;
};

// The message-bar line of one kick: its kind (kCopyDataInfoLine or
// kCopyDataErrorLine) and text.
struct KickResult
{
    qintptr kind = 0;
    QString text;
};

// Asks the plug-in to disconnect one station (PlugCmdAPI command 1); never
// throws. A plug-in's failure text loses every "(SNMPClass)".
KickResult KickClient(const KickJob &job);
// Kicks each station in turn and sends each result line to `frame` (any
// thread; the lines are posted, so the frame's thread is never waited for).
void RunKickJobs(const QList<KickJob> &jobs, WindowHandle frame);
