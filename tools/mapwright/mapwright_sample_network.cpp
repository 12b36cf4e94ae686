// The main window's sample network ("Scan......") and Display Topology:
// the workspace nodes turned into devices of the current page.
#include "tools/mapwright/mapwright_frame.h"

#include "app/widgets/view_tab_strip.h"
#include "common/controls/modal_seam.h"
#include "tools/mapwright/mapwright_address.h"
#include "tools/mapwright/mapwright_canvas_view.h"
#include "tools/mapwright/mapwright_doc.h"
#include "tools/mapwright/mapwright_model.h"
#include "tools/mapwright/mapwright_workspace.h"

#include <QScrollBar>

#include <algorithm>

using namespace mapwright;

namespace {

const QString kSampleMask = QStringLiteral("255.255.255.0");
const QString kSampleVersion = QStringLiteral("V1.0R01");
const QString kSampleGatewayIp = QStringLiteral("192.168.1.1");
const QString kSampleFirstFloor = QStringLiteral("First Floor");
constexpr int kSampleFirstHost = 10;
constexpr int kSampleHostsPerSubnet = 4;
constexpr double kSampleFirstColumn = 3.6;
constexpr double kSampleColumnStep = 1.6;
constexpr double kSampleRowStep = 2.0;
// Display Topology leaves this much room right of and below the last device.
constexpr int kSampleCanvasReserve = 100;
const QString kSampleBeyondCanvasText = QStringLiteral(
    "Display Topology cannot place %1: its column %2 and row %3 lie beyond the largest canvas (%4 pixels a side).");

// Whether Display Topology can place the node's device on a canvas: its
// pixel place, and the room after it, within the largest canvas either way.
bool SamplePlaceFits(const CTopNode &node)
{
    // The place is tested as a double, before any conversion to int, so a huge column read from a
    // file cannot overflow. A NaN fails both comparisons and is refused too.
    const auto fits = [](double place) {
        return place >= -kMaxCanvasSide && place <= kMaxCanvasSide - kSampleCanvasReserve;
    };
    // Same formula as the one DisplayTopology uses for m_nLayoutX and m_nLayoutY; change them
    // together, or a node may pass here and still land outside the canvas.
    return fits(CMapwrightCanvasView::kLayoutLeft + CMapwrightCanvasView::kLayoutColumn * node.m_dColumn)
           && fits(CMapwrightCanvasView::kLayoutTop + CMapwrightCanvasView::kLayoutRow * node.m_dRow);
}

struct SampleSubnet
{
    const char *prefix;
    const char *location;
    const char *model;
};
// The order matters: BuildSampleNetwork adds the networks in this order, and their order decides
// the rows.
constexpr SampleSubnet kSampleSubnets[] = {
    {"172.18.210.", "First Floor", "TRV5183AP"},
    {"172.18.211.", "Second Floor", "TRV5194AP"},
    {"172.18.212.", "Three Floor", "TRV3917AP"},
    {"172.18.213.", "Four Floor", "TRV4610AP"},
};

struct SampleAddress
{
    QString ip;
    QString location;
    QString model;
};

// The sixteen access points, the host numbers running on from 10.
QList<SampleAddress> SampleAddresses()
{
    QList<SampleAddress> addresses;
    int host = kSampleFirstHost;
    for (const SampleSubnet &subnet : kSampleSubnets) {
        for (int i = 0; i < kSampleHostsPerSubnet; ++i, ++host)
            addresses.append({QString::fromLatin1(subnet.prefix) + QString::number(host),
                              QString::fromLatin1(subnet.location), QString::fromLatin1(subnet.model)});
    }
    return addresses;
}

std::unique_ptr<CTopNode> SampleNode(int id, int parentId, int level, int kind, double column, double row,
                                     const QString &ip, const QString &location, const QString &model)
{
    auto node = std::make_unique<CTopNode>();
    node->m_nId = id;
    node->m_nParentId = parentId;
    node->m_nLevel = level;
    node->m_nKind = kind;
    node->m_dColumn = column;
    node->m_dRow = row;
    node->m_strIp = ip;
    node->m_strMask = kSampleMask;
    node->m_strLocation = location;
    node->m_strModel = model;
    node->m_strVersion = kSampleVersion;
    return node;
}

} // namespace

void CMainFrame::BuildSampleNetwork()
{
    const QList<SampleAddress> samples = SampleAddresses();
    const QString localNetwork = NetworkAddressText(m_localHost, kSampleMask);
    // m_networks outlives a scan, so each address is looked up before it is added; a second scan
    // adds no duplicates.
    if (!m_networks.contains(localNetwork))
        m_networks << localNetwork;
    for (const SampleAddress &sample : samples) {
        const QString network = NetworkAddressText(sample.ip, kSampleMask);
        if (!m_networks.contains(network))
            m_networks << network;
    }
    if (CTopView *page = CurrentPage())
        page->m_nNetworkCount = int(m_networks.size());

    NodeList &nodes = m_doc->Contents().nodes;
    // Ids follow list order. With the local host outside the four sample networks, it gets 0 and
    // the gateway 1, the first network node 2 with its access points 3 to 6, the next network node
    // 7, and so on up to 21.
    int nextId = 0;
    // Id 0, parent 0 and level 0 together are what the workspace tree takes for its root, so this
    // node must get the first id.
    nodes.push_back(SampleNode(nextId++, 0, 0, kNodeLocalHost, 0.0, 0.0, m_localHost, kSampleFirstFloor,
                               QStringLiteral("TRV6830AP")));
    nodes.push_back(SampleNode(nextId++, 0, 1, kNodeRouter, 2.0, 1.0, kSampleGatewayIp, kSampleFirstFloor,
                               QStringLiteral("Wireless router trv6830")));
    // The local network stays on row 1 beside the gateway; the others take rows 3, 5, 7 and so on
    // in list order. A listed network without samples still uses up a row.
    double row = 1.0;
    for (const QString &network : std::as_const(m_networks)) {
        double column = kSampleFirstColumn;
        const bool local = network == localNetwork;
        if (!local)
            row += kSampleRowStep;
        // Access points of the local network keep parent 0, the local host, and get no network
        // node between; hence networkNodeMade starts out true for them.
        int parentId = 0;
        bool networkNodeMade = local;
        for (const SampleAddress &sample : samples) {
            if (NetworkAddressText(sample.ip, kSampleMask) != network)
                continue;
            if (!networkNodeMade) {
                // Taken before nextId advances, so the access points that follow point at the
                // network node made here.
                parentId = nextId;
                // It shares column 3.6 with its first access point. That causes no overlap, as
                // Display Topology makes no device of a network node.
                nodes.push_back(SampleNode(nextId++, 0, 1, kNodeRouter, column, row, network, sample.location,
                                           sample.model));
                networkNodeMade = true;
            }
            nodes.push_back(SampleNode(nextId++, parentId, local ? 1 : 2, kNodeAccessPoint, column, row, sample.ip,
                                       sample.location, sample.model));
            column += kSampleColumnStep;
        }
    }
}

void CMainFrame::Scan()
{
    // A new scan replaces the sample network of the one before: the node
    // ids start again at 0 and must not meet the earlier ones.
    m_doc->Contents().nodes.clear();
    BuildSampleNetwork();
    m_workspace->Rebuild(m_doc->Nodes());
    m_doc->SetModifiedFlag(true);
    UpdateCommandStates();
}

// Works in two passes, so that a refusal leaves the page untouched. Returns false silently without
// nodes, canvas or page, or when the page already has devices; a node out of range is reported
// first.
bool CMainFrame::DisplayTopology()
{
    CMapwrightCanvasView *canvas = ActiveCanvas();
    CTopView *page = CurrentPage();
    if (m_doc->Nodes().empty() || !canvas || !page || !page->m_components.empty())
        return false;
    // Every node's place is checked before the first device is made.
    for (const auto &node : m_doc->Nodes()) {
        // Network nodes are exempt here just as they are skipped below: a place that is never
        // drawn must not block the rest.
        if (!IsKnownNetwork(node->m_strIp) && !SamplePlaceFits(*node)) {
            ModalSeam::Error(this, kSampleBeyondCanvasText.arg(node->m_strIp)
                                       .arg(node->m_dColumn)
                                       .arg(node->m_dRow)
                                       .arg(kMaxCanvasSide));
            return false;
        }
    }
    // Starting from the layout origin keeps the canvas size sensible when no device is made or
    // their columns are negative.
    int right = CMapwrightCanvasView::kLayoutLeft, bottom = CMapwrightCanvasView::kLayoutTop;
    for (const auto &node : m_doc->Nodes()) {
        if (IsKnownNetwork(node->m_strIp))
            continue;   // a network node is no device
        auto component = std::make_unique<CTopComponent>();
        component->m_strIp = node->m_strIp;
        component->m_strMask = node->m_strMask;
        // The node kinds 0, 1 and 2 have the same numbers as host PC, router and wireless AP in
        // DeviceType, so no mapping is needed; keep both enums in step.
        component->m_nType = node->m_nKind;
        component->m_strDescription = node->m_strModel;
        component->m_nId = node->m_nId;
        component->m_nParentId = node->m_nParentId;
        component->m_nLevel = node->m_nLevel;
        // These two take the column and row unscaled; the pixel place goes into m_nLayoutX and
        // m_nLayoutY.
        component->m_dX = node->m_dColumn;
        component->m_dY = node->m_dRow;
        component->m_nLayoutX = CMapwrightCanvasView::kLayoutLeft + int(CMapwrightCanvasView::kLayoutColumn * node->m_dColumn);
        component->m_nLayoutY = CMapwrightCanvasView::kLayoutTop + int(CMapwrightCanvasView::kLayoutRow * node->m_dRow);
        // Left and top edges only: the device's own extent has to fit into kSampleCanvasReserve,
        // added below.
        right = std::max(right, component->m_nLayoutX);
        bottom = std::max(bottom, component->m_nLayoutY);
        page->m_components.push_back(std::move(component));
    }
    // The canvas grows to hold them all; it never shrinks.
    canvas->SetCanvas(CTopCanvas{std::max(page->m_canvas.m_nHeight, bottom + kSampleCanvasReserve),
                                 std::max(page->m_canvas.m_nWidth, right + kSampleCanvasReserve)});
    canvas->horizontalScrollBar()->setValue(0);
    canvas->verticalScrollBar()->setValue(0);
    // Called once the page holds its devices and the canvas has its final size.
    canvas->CreateComponentWindows();
    canvas->SetLinksShown(true);
    m_doc->SetModifiedFlag(true);
    UpdateCommandStates();
    return true;
}
