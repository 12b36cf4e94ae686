/*
 * Turns the device and station tables into a ready-made topology view. The rows are read first,
 * into plain records. A host address is then picked from the workstation's interfaces and the
 * devices' networks. The build takes both, groups devices by /24 network, assigns fractional
 * columns and rows, converts those to pixels, sizes the canvas and finally adds the connecting
 * lines. That order matters, because the lines are computed from finished pixel positions and the
 * final canvas size. The host is the first component, and the line builder relies on that.
 */
#include "app/topology/all_topology.h"

#include "app/core/plugin_loader.h"
#include "platform/ado_database.h"
#include "platform/ado_recordset.h"

#include <QHash>
#include <QHostAddress>
#include <QHostInfo>

#include <cmath>

namespace {

// ReadDevices keeps this order. It decides the order of the network rows, the left-to-right order
// of devices within a row, and which device counts as the first of an address.
const char kDeviceRows[] = "select * from devicetable order by ipaddress";
// `Signal` is a reserved word on MariaDB: quoted, which SQLite reads too.
const char kStationRows[] =
    "select ID,MacAddress,IpAddress,APipAddress,STBand,Authentication,`Signal`,PowerSM,SSID,IsActive "
    "from tempstationtable";
const QString kSubnetMask = QStringLiteral("255.255.255.0");
const QString kLoopback = QStringLiteral("127.0.0.1");

// The low byte is red, the reverse of the usual RRGGBB notation, so 0x0000FF is red and not blue.
constexpr quint32 kRed = 0x0000FF;    // 0x00BBGGRR
constexpr quint32 kBlue = 0xFF0000;

// Two addresses are on the same network when this gives equal text for both. The mask is fixed:
// the NetMask a device row carries is stored in its node but plays no part in the grouping.
QString Network(const QString &ip)
{
    return NetworkAddressText(ip, kSubnetMask);
}

// Columns are fractional and truncated to whole pixels: column 2.0 gives 30 + 200 = 230.
int LayoutX(double column)
{
    return AllLayout::kOriginX + int(std::trunc(AllLayout::kColumnWidth * column));
}

// Row 1.0 gives 50 + 80 = 130, and row 2.5 gives 50 + 200 = 250.
int LayoutY(double row)
{
    return AllLayout::kOriginY + int(std::trunc(AllLayout::kRowHeight * row));
}

QString Text(const CADORecordset &rs, const char *field)
{
    QString value;
    rs.GetFieldValue(QLatin1String(field), value);
    return value;
}

// The value starts at 0, so a field the recordset leaves untouched reads as 0.
int Number(const CADORecordset &rs, const char *field)
{
    int value = 0;
    rs.GetFieldValue(QLatin1String(field), value);
    return value;
}

// Appends straight to the caller's rows, so the nodes finished before an exception stay there.
// Position, parent and level are left for BuildAllTopology.
void ReadDevices(CADODatabase &db, AllTopologyRows &rows)
{
    CADORecordset rs(&db);
    rs.Open(QLatin1String(kDeviceRows));
    for (; !rs.IsEOF(); rs.MoveNext()) {
        auto node = std::make_unique<CTopComponent>();
        node->m_nDeviceId = Number(rs, "DeviceID");
        node->m_nUpTime = Number(rs, "UpTime");
        node->m_nType = Number(rs, "Type");
        node->m_bActive = Number(rs, "IsActive");
        node->m_bNoSubNet = Number(rs, "IsNoSubNet");
        node->m_bNew = Number(rs, "IsNew");
        node->m_strModelName = Text(rs, "ModelName");
        node->m_strDeviceName = Text(rs, "DeviceName");
        node->m_strMac = Text(rs, "MacAddress");
        node->m_strIp = Text(rs, "IPAddress");
        node->m_strNetMask = Text(rs, "NetMask");
        node->m_strLocation = Text(rs, "Location");
        node->m_strFirmware = Text(rs, "FirmwareVer");
        node->m_strAccessName = Text(rs, "AccessName");
        // As the table holds it: enciphered.
        node->m_strAccessPassword = Text(rs, "AccessPassword");
        node->m_strRemark = Text(rs, "Remark");
        node->m_strReserve1 = Text(rs, "Reserve1");
        node->m_strReserve2 = Text(rs, "Reserve2");
        node->m_nReserved = 0;
        node->m_nKind = kNodeAccessPoint;
        rows.devices.push_back(std::move(node));
    }
}

void ReadStations(CADODatabase &db, AllTopologyRows &rows)
{
    CADORecordset rs(&db);
    rs.Open(QLatin1String(kStationRows));
    // The number counts rows, not identifiers: an inactive station takes a number too, and a
    // station's name can change when the table's content does.
    for (int number = 1; !rs.IsEOF(); rs.MoveNext(), ++number) {
        auto station = std::make_shared<CTopStation>();
        station->m_nId = Number(rs, "ID");
        station->m_nSignal = Number(rs, "Signal");
        station->m_bActive = Number(rs, "IsActive");
        station->m_strApIp = Text(rs, "APipAddress");
        station->m_strMac = Text(rs, "MacAddress");
        station->m_strIp = Text(rs, "IPAddress");
        station->m_strBand = Text(rs, "STBand");
        station->m_strAuthentication = Text(rs, "Authentication");
        station->m_strPowerSave = Text(rs, "PowerSM");
        station->m_strSsid = Text(rs, "SSID");
        station->m_strName = QStringLiteral("Station %1").arg(number);
        rows.stations.push_back(std::move(station));
    }
}

// The bounds hold the line's start as left/top and its end as right/bottom, so right may be less
// than left. A null color leaves the pen at the color a new CDrawRect has.
void AddLine(CTopView &view, ShapeBounds bounds, const quint32 *color, bool dotted)
{
    auto line = std::make_unique<CDrawRect>(bounds);
    line->m_nShapeKind = kShapeLine;
    if (color)
        line->m_penInfo.color = *color;
    line->m_bDotted = dotted ? 1 : 0;
    view.m_shapes.push_back(std::move(line));
}

// Needs the host at index 0, pixel positions in all nodes and stations, and the canvas size
// already set. The fixed offsets are measured from each node's top-left position.
void BuildLines(CTopView &view, const QStringList &subnets, int offset)
{
    const auto &nodes = view.m_components;
    // With the host alone there is nothing to join, so an empty inventory gives a view without
    // lines.
    if (nodes.size() <= 1)
        return;
    const int width = view.m_canvas.m_nWidth;
    const int height = view.m_canvas.m_nHeight;
    const CTopComponent &host = *nodes.front();
    const int hx = host.m_nX;
    const int hy = host.m_nY;
    const QString hostNet = Network(host.m_strIp);
    // Runs parallel to the nodes: nets[i] belongs to nodes[i], with the host at 0. Computing the
    // networks once saves doing it again for each subnet in the loops below.
    std::vector<QString> nets;
    for (const auto &node : nodes)
        nets.push_back(Network(node->m_strIp));
    // The host network's horizontal line. With the host at (30, 50) it runs from (56, 87) to y 90
    // just past the canvas's right edge.
    AddLine(view, {hx + 26, hy + 37, width + offset, hy + 40}, &kRed, false);
    for (const QString &net : subnets) {
        bool first = true;
        // Starts at 1 to skip the host, which has no drop line of its own.
        for (size_t i = 1; i < nodes.size(); ++i) {
            const CTopComponent &n = *nodes[i];
            if (nets[i] != net)
                continue;
            // Devices on the host's network hang from the red line. One at (230, 130) gets a line
            // from (280, 140) up to (277, 86).
            if (net == hostNet) {
                AddLine(view, {n.m_nX + 50, n.m_nY + 10, n.m_nX + 47, hy + 36}, &kRed, false);
                continue;
            }
            // Another network gets its own blue horizontal line, drawn once, above its first
            // device. A device at y 290 puts it between y 247 and 250, and each device of that
            // network then drops from it.
            if (first)
                AddLine(view, {hx + 126, n.m_nY - 43, width + offset, n.m_nY - 40}, &kBlue, false);
            first = false;
            AddLine(view, {n.m_nX + 50, n.m_nY + 10, n.m_nX + 47, n.m_nY - 44}, &kBlue, false);
        }
    }
    // The host's network is first in the list and no network is listed twice, so a different last
    // entry means there is a second network. Only then is the vertical trunk needed that links the
    // blue lines to the host's line.
    if (!subnets.isEmpty() && subnets.last() != hostNet)
        AddLine(view, {hx + 130, hy + 36, hx + 127, height + offset}, nullptr, false);
    for (const auto &node : nodes) {
        for (const auto &station : node->m_stations)
            AddLine(view, {node->m_nX + 50, node->m_nY + 10, station->m_nX + 47, station->m_nY + 20}, nullptr, true);
    }
}

} // namespace

// Both readers share one try block, so when the device statement fails the station table is not
// read at all. Only CADOException is caught; any other exception reaches the caller.
AllTopologyRows ReadAllTopologyRows(CADODatabase &db)
{
    AllTopologyRows rows;
    try {
        ReadDevices(db, rows);
        ReadStations(db, rows);
    } catch (const CADOException &e) {
        rows.error = e.GetErrorText();
    }
    return rows;
}

// The result is empty when there are no interfaces, or when there are several and all are
// loopback. ChooseHostAddress then goes on to the host name.
QStringList HostCandidateAddresses(const QStringList &interfaces)
{
    if (interfaces.size() == 1)
        return interfaces;
    QStringList candidates;
    for (const QString &address : interfaces) {
        if (address != kLoopback)
            candidates << address;
    }
    return candidates;
}

// A single candidate wins without a look at the devices. Candidates form the outer loop, so an
// earlier interface wins even if a later one shares its network with more devices. The name is
// looked up only when no network matches, and an empty function gives an empty address.
QString ChooseHostAddress(const QStringList &candidates, const QStringList &deviceIps,
                          const std::function<QString()> &resolveHostName)
{
    if (candidates.size() == 1)
        return candidates.front();
    for (const QString &local : candidates) {
        const QString net = Network(local);
        for (const QString &device : deviceIps) {
            if (Network(device) == net)
                return local;
        }
    }
    return resolveHostName ? resolveHostName() : QString();
}

// QHostInfo::fromName blocks until the lookup ends, so a slow name server holds up the calling
// thread. IPv6 addresses are passed over.
QString ResolveLocalHostName()
{
    const QString name = QHostInfo::localHostName();
    if (name.isEmpty())
        return {};
    for (const QHostAddress &address : QHostInfo::fromName(name).addresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            return address.toString();
    }
    return {};
}

// Takes the rows by value and moves the device nodes into the view. It does not look at
// rows.error, so a partly read set of rows still gives a view; the caller has to check the error.
std::unique_ptr<CTopView> BuildAllTopology(AllTopologyRows rows, const QString &hostIp, QSize leastSize, int rulerOffset)
{
    auto view = std::make_unique<CTopView>();
    view->m_nId = 0;
    view->m_strTitle = QStringLiteral("All");
    view->m_strDescription = QStringLiteral("All devices");

    auto host = std::make_unique<CTopComponent>();
    host->m_strModelName = QStringLiteral("AWD2 HOST PC");
    host->m_strDeviceName = QStringLiteral("PC");
    host->m_strIp = hostIp;
    host->m_nKind = kNodeHost;
    host->m_nX = AllLayout::kOriginX;
    host->m_nY = AllLayout::kOriginY;
    // Copied now because the host pointer is empty after the move below.
    const int hostId = host->m_nDeviceId;
    const int hostLevel = host->m_nLevel;
    view->m_components.push_back(std::move(host));

    // The networks: the host's first, then the devices' in address order.
    // A device and its stations are found by address (the first device of
    // an address, the stations in their table order).
    QStringList subnets{Network(hostIp)};
    // Runs parallel to rows.devices, so that list must keep its order and size until the layout
    // loop is done.
    std::vector<QString> deviceNets;
    QHash<QString, CTopComponent *> byIp;
    QHash<QString, QList<CTopStation *>> stationsOf;
    for (auto &device : rows.devices) {
        device->m_nParentId = hostId;
        device->m_nLevel = hostLevel + 1;
        deviceNets.push_back(Network(device->m_strIp));
        if (!subnets.contains(deviceNets.back()))
            subnets << deviceNets.back();
        if (!byIp.contains(device->m_strIp))
            byIp.insert(device->m_strIp, device.get());
    }
    for (const auto &station : rows.stations)
        stationsOf[station->m_strApIp] << station.get();

    // Each network a row; a device above its first station, its further
    // stations to the right.
    double row = 1.0;
    bool stationPlaced = false;
    for (int k = 0; k < subnets.size(); ++k) {
        // A network with stations takes more height. After row 1.0 the next network stands at row
        // 4.5 (y 410) if stations were placed, else at row 3.0 (y 290). The host's network keeps
        // row 1.0 even when it holds no device.
        if (k > 0)
            row += stationPlaced ? 3.5 : 2.0;
        stationPlaced = false;
        // Each network starts again at column 2.0 (x 230), clear of the host at x 30.
        double column = 2.0;
        const double offset = k == 0 ? 1.5 : 1.7;
        for (size_t d = 0; d < rows.devices.size(); ++d) {
            if (deviceNets[d] != subnets[k])
                continue;
            // Never null: the loop above entered every device's address.
            CTopComponent &node = *byIp.value(rows.devices[d]->m_strIp);
            node.m_dColumn = column;
            node.m_dRow = row;
            const QList<CTopStation *> own = stationsOf.value(node.m_strIp);
            // The device keeps the column its first station gets, and each station moves the next
            // one 1.1 columns on. With three stations at 2.0, 3.1 and 4.2, the next device stands
            // at 5.3.
            for (CTopStation *station : own) {
                station->m_nParentId = node.m_nDeviceId;
                station->m_nLevel = node.m_nLevel + 1;
                station->m_dColumn = column;
                station->m_dRow = row + offset;
                column += 1.1;
                stationPlaced = true;
            }
            // A device without stations still uses up a column, or the next device would be drawn
            // on top of it.
            if (own.isEmpty())
                column += 1.1;
        }
    }

    // Starting from the host's position keeps the host inside the canvas when there are no
    // devices.
    int maxX = AllLayout::kOriginX;
    int maxY = AllLayout::kOriginY;
    for (auto &device : rows.devices) {
        device->m_nX = LayoutX(device->m_dColumn);
        device->m_nY = LayoutY(device->m_dRow);
        maxX = std::max(maxX, device->m_nX);
        maxY = std::max(maxY, device->m_nY);
    }
    for (auto &station : rows.stations) {
        station->m_nX = LayoutX(station->m_dColumn);
        station->m_nY = LayoutY(station->m_dRow);
        maxX = std::max(maxX, station->m_nX);
        maxY = std::max(maxY, station->m_nY);
    }
    // The layout works with plain pointers. This finds the shared pointer again, so that a node
    // shares ownership of its stations and they outlive `rows`.
    QHash<const CTopStation *, std::shared_ptr<CTopStation>> owned;
    for (const auto &station : rows.stations)
        owned.insert(station.get(), station);
    for (auto &device : rows.devices) {
        for (CTopStation *station : stationsOf.value(device->m_strIp))
            device->m_stations.push_back(owned.value(station));
        // Leaves an empty pointer in rows.devices, so nothing after this loop may read that list.
        view->m_components.push_back(std::move(device));
    }
    // The layout never asks for more than the largest canvas, which the
    // file's reader would refuse at the next start.
    view->m_canvas.m_nWidth = std::min(std::max(maxX + AllLayout::kMargin, leastSize.width()), kMaxCanvasSide);
    view->m_canvas.m_nHeight = std::min(std::max(maxY + AllLayout::kMargin, leastSize.height()), kMaxCanvasSide);
    view->m_nSubnetCount = int(subnets.size());
    BuildLines(*view, subnets, rulerOffset);
    return view;
}

// The list keeps ownership: the pointer is good only as long as the list holds that topology.
CTopView *FindAllTopology(const TopologyList &topologies)
{
    for (const auto &topology : topologies) {
        if (topology->m_nId == 0)
            return topology.get();
    }
    return nullptr;
}
