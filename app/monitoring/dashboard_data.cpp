/*
 * Collects the dashboard's figures with grouped counts and carries out kick requests through a
 * plug-in function. The pie readers share ReadGroups(), which streams each group to a callback
 * that appends to or adds up the caller's result, so nothing is cleared first. Slice colours come
 * from the slice's position in the list. Kicks run one after another, and each outcome, success or
 * failure, becomes a line posted to the frame window.
 */
#include "app/monitoring/dashboard_data.h"

#include "common/nv_exception.h"
#include "platform/ado_database.h"
#include "platform/ado_recordset.h"

#include <exception>

const std::array<QColor, 43> kDashboardPalette = {
    QColor(64, 79, 167),   QColor(231, 190, 241), QColor(203, 51, 106),  QColor(252, 232, 195),
    QColor(51, 156, 30),   QColor(85, 105, 204),  QColor(197, 95, 222),  QColor(234, 80, 135),
    QColor(249, 198, 112), QColor(79, 187, 49),   QColor(143, 161, 222), QColor(164, 0, 204),
    QColor(252, 139, 179), QColor(249, 162, 45),  QColor(121, 232, 85),  QColor(208, 217, 242),
    QColor(131, 0, 167),   QColor(254, 209, 224), QColor(207, 129, 31),  QColor(187, 255, 160),
    QColor(255, 153, 51),  QColor(255, 51, 153),  QColor(153, 0, 204),   QColor(0, 255, 255),
    QColor(0, 0, 0),       QColor(255, 255, 255), QColor(199, 177, 255), QColor(255, 226, 177),
    QColor(255, 0, 0),     QColor(142, 255, 255), QColor(0, 192, 0),     QColor(80, 50, 0),
    QColor(0, 0, 255),     QColor(0, 192, 192),   QColor(0, 0, 192),     QColor(192, 192, 192),
    QColor(128, 128, 128), QColor(0, 255, 0),     QColor(255, 198, 107), QColor(0, 0, 128),
    QColor(128, 0, 0),     QColor(255, 143, 107), QColor(225, 225, 200),
};

namespace DashboardSql {
const char kAccessPointCounts[] = "SELECT Type, COUNT(*) FROM DeviceTable GROUP BY Type";
const char kStationBandCounts[] = "SELECT STBand, COUNT(*) FROM TempStationTable GROUP BY STBand";
const char kModelCounts[] = "SELECT ModelName, COUNT(*) FROM DeviceTable GROUP BY ModelName";
// ReadStationRows() takes these columns by position, so a change of order here must be made there
// too. The backticks mark Signal as a column name, since the word is reserved in some SQL
// dialects.
const char kStationRows[] = "SELECT MacAddress, APipAddress, STBand, Authentication, `Signal`, SSID, PowerSM "
                            "FROM TempStationTable ORDER BY ID";
const char kClearStations[] = "DELETE FROM TempStationTable";
} // namespace DashboardSql

namespace {

// Runs a grouped count and hands each (group, count) on as it is read.
void ReadGroups(CADODatabase &db, const char *sql, const std::function<void(const QVariant &, int)> &group)
{
    // Expects the group in column 0 and its count in column 1, as the grouped statements above
    // select them. An empty table gives no call at all.
    CADORecordset rs(&db);
    rs.Open(QLatin1String(sql));
    for (; !rs.IsEOF(); rs.MoveNext())
        group(rs.GetFieldValue(0), rs.GetFieldValue(1).toInt());
}

} // namespace

// The second modulo brings negative numbers into range as well: with 43 entries, slice 43 gives
// entry 0, and slice -1 gives (-1 + 43) % 43 = 42.
QColor DashboardPaletteColour(int slice)
{
    const int size = int(kDashboardPalette.size());
    return kDashboardPalette[size_t(((slice % size) + size) % size)];
}

DeviceTypeClass ClassifyDeviceType(int type)
{
    // Bit 1 alone does not make a device managed; the whole value has to be 1. So 3 is managed
    // through bit 2, while 16 and 17 are uncounted.
    if ((type & 4) || (type & 2) || (type & 8) || type == 1)
        return DeviceTypeClass::Managed;
    return type == 0 ? DeviceTypeClass::Unmanaged : DeviceTypeClass::Uncounted;
}

void ReadAccessPointCounts(CADODatabase &db, AccessPointCounts &counts)
{
    // Several Type values can fall into one class, so the groups are added up: types 1, 2 and 4
    // with 5, 3 and 2 devices make 10 managed.
    ReadGroups(db, DashboardSql::kAccessPointCounts, [&counts](const QVariant &type, int count) {
        // A row without a Type counts as 0, as the table's default gives it.
        switch (ClassifyDeviceType(type.toInt())) {
        case DeviceTypeClass::Managed:
            counts.managed += count;
            break;
        case DeviceTypeClass::Unmanaged:
            counts.unmanaged += count;
            break;
        case DeviceTypeClass::Uncounted:
            break;
        }
    });
}

DashboardSlices AccessPointSlices(const AccessPointCounts &counts)
{
    DashboardSlices slices;
    if (counts.managed > 0)
        slices.append({QStringLiteral("Managed AP"), counts.managed, kManagedColour});
    if (counts.unmanaged > 0)
        slices.append({QStringLiteral("Unmanaged"), counts.unmanaged, kUnmanagedColour});
    return slices;
}

void ReadStationBandSlices(CADODatabase &db, DashboardSlices &slices)
{
    ReadGroups(db, DashboardSql::kStationBandCounts, [&slices](const QVariant &band, int count) {
        // Taken before the append, this is the new slice's own index. Slices already in the list
        // therefore push the colours on instead of having them repeated from entry 0.
        const int i = int(slices.size());
        slices.append({band.toString(), count, DashboardPaletteColour(i)});
    });
}

void ReadModelSlices(CADODatabase &db, DashboardSlices &slices)
{
    ReadGroups(db, DashboardSql::kModelCounts, [&slices](const QVariant &model, int count) {
        const int i = int(slices.size());
        slices.append({model.toString(), count, DashboardPaletteColour(i)});
    });
}

// Starts from the devices per model and spreads each count over the model's bands. With 3 devices
// of a model on bands A and B and 2 of a model on B, the slices are A = 3 and B = 5, so the total
// can exceed the number of devices.
void ReadAccessPointBandSlices(CADODatabase &db, const BandLookup &bandsOf, DashboardSlices &slices)
{
    ReadGroups(db, DashboardSql::kModelCounts, [&](const QVariant &model, int count) {
        for (const QString &band : bandsOf(model.toString())) {
            auto entry = std::find_if(slices.begin(), slices.end(),
                                      [&band](const DashboardSlice &s) { return s.label == band; });
            if (entry != slices.end()) {
                // The band is known from an earlier model: its slice grows and keeps its place and
                // colour.
                entry->value += count;
            } else {
                const int i = int(slices.size());
                slices.append({band, count, DashboardPaletteColour(i)});
            }
        }
    });
}

void SplitStationMac(const QString &field, QString &mac, QString &model)
{
    // A field of 12 characters or fewer goes whole into `mac` and leaves `model` empty.
    mac = field.left(12);
    model = field.mid(12);
}

void ReadStationRows(CADODatabase &db, const std::function<void(const StationRow &)> &row)
{
    CADORecordset rs(&db);
    rs.Open(QLatin1String(DashboardSql::kStationRows));
    // One object is refilled for each row, so a callback that keeps a station must copy it and not
    // hold the reference.
    StationRow station;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        SplitStationMac(rs.GetFieldValue(0).toString(), station.mac, station.model);
        station.apAddress = rs.GetFieldValue(1).toString();
        station.band = rs.GetFieldValue(2).toString();
        station.authentication = rs.GetFieldValue(3).toString();
        station.signal = rs.GetFieldValue(4).toString();
        station.ssid = rs.GetFieldValue(5).toString();
        station.powerSave = rs.GetFieldValue(6).toString();
        row(station);
    }
}

// Failures come back as an error line rather than an exception, which lets RunKickJobs() go on
// with the next station.
KickResult KickClient(const KickJob &job)
{
    if (!job.kick) {
        return {kCopyDataErrorLine,
                QStringLiteral(" : %1 doesn't support Kick Client function.").arg(job.model)};
    }
    // These byte arrays own the characters handed to the plug-in as plain pointers, so they must
    // live until the call returns.
    const QByteArray agent = job.apAddress.toLatin1();
    const QByteArray mac = job.mac.toLatin1();
    // The null pointer ends the list of stations; here it holds just one.
    const char *stations[] = {mac.constData(), nullptr};
    QString failure;
    try {
        job.kick(kPlugCmdDisconnectStation, agent.constData(), nullptr, stations, nullptr);
        return {kCopyDataInfoLine, QStringLiteral(" : Kick Client from %1 --- Success").arg(job.apAddress)};
    } catch (const CNVException &e) {
        failure = e.GetErrorText();
    } catch (const std::exception &e) {
        failure = QString::fromLocal8Bit(e.what());
    } catch (...) {
        failure = QStringLiteral("unknown failure");
    }
    // Both values go into one arg() call, so a "%1" or "%2" inside the failure text is not taken
    // for a place marker.
    QString text = QStringLiteral(" : Kick Client from %1 --- %2").arg(job.apAddress, failure);
    text.remove(QStringLiteral("(SNMPClass)"));
    return {kCopyDataErrorLine, text};
}

void RunKickJobs(const QList<KickJob> &jobs, WindowHandle frame)
{
    // The next kick starts when the previous call has returned, so a slow plug-in delays the rest;
    // lines are posted in job order.
    for (const KickJob &job : jobs) {
        const KickResult result = KickClient(job);
        MessageWindows::PostCopyData(frame, CopyDataRecord::FromText(result.kind, result.text));
    }
}
