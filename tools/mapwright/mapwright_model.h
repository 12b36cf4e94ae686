#pragma once

#include "common/top_canvas.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

// The topology editor's document: the workspace tree's nodes and the
// topology pages, each page with its devices, background picture and
// canvas. Plain data; mapwright_file.h stores it. These records are the
// editor's own: the main program's topology records of similar names hold
// other fields (only the canvas size is shared).
namespace mapwright {

// The device types of a component and of the insert commands.
enum DeviceType { kHostPc = 0, kRouter = 1, kWirelessAp = 2, kSwitch = 3, kOtherDevice = 4 };

// The kinds of a workspace node.
enum NodeKind { kNodeLocalHost = 0, kNodeRouter = 1, kNodeAccessPoint = 2 };

// The display modes of a background picture: the command of the chosen
// scale, or the picture stretched over the canvas.
enum ImageMode {
    kImageFullWindow = 32772,
    kImage25 = 32773,
    kImage33 = 32774,
    kImage50 = 32775,
    kImage75 = 32776,
    kImage100 = 32777,
    kImageStretched = 0x9999,
};

// One device drawn on a page. Its window's control id is id + 2000.
struct CTopComponent
{
    QString m_strIp = QStringLiteral("192.168.1.1");
    QString m_strMask = QStringLiteral("255.255.255.0");
    QString m_strDescription = QStringLiteral("network device for Norvale");
    int m_nLayoutX = 0;   // left edge as Display Topology last laid it out
    int m_nLayoutY = 0;
    int m_nType = kHostPc;
    int m_nId = 0;
    int m_nParentId = 0;   // the component it was inserted under
    int m_nLevel = 0;      // the parent's level + 1
    double m_dX = 0.0;     // stored top-left corner, canvas pixels
    double m_dY = 0.0;
};

// One node of the workspace tree (a floor, a router, an access point or the
// local host).
struct CTopNode
{
    QString m_strIp = QStringLiteral("192.168.1.1");
    QString m_strMask = QStringLiteral("255.255.255.0");
    QString m_strLocation = QStringLiteral("local");
    QString m_strModel = QStringLiteral("Norvale Wireless Access Point");
    QString m_strVersion = QStringLiteral("V1.0R01");
    int m_nId = 0;
    int m_nParentId = 0;
    int m_nLevel = 0;   // the root is level 0
    int m_nKind = kNodeAccessPoint;
    double m_dColumn = 0.0;   // layout coordinates of the sample network
    double m_dRow = 0.0;
};

// The background picture of a page.
struct CTopImage
{
    QString m_strPath;
    int m_nMode = kImageFullWindow;
};

// One topology page, shown behind a tab of its own.
struct CTopView
{
    std::vector<std::unique_ptr<CTopComponent>> m_components;
    CTopCanvas m_canvas;
    CTopImage m_image;
    QString m_strLabel = QStringLiteral("All");
    QString m_strToolTip;
    int m_bShowGrid = 1;
    int m_bShowRulers = 1;
    int m_nId = 0;
    int m_nNetworkCount = 0;   // networks the sample network builder placed
};

using NodeList = std::vector<std::unique_ptr<CTopNode>>;
using PageList = std::vector<std::unique_ptr<CTopView>>;

// What the file holds: the node list, then the page list.
struct MapwrightContents
{
    NodeList nodes;
    PageList pages;
};

// The highest page id plus 1; 0 without pages; nothing when the highest id
// is the largest an int holds (a file may carry any id).
std::optional<int> NextPageId(const PageList &pages);

} // namespace mapwright
