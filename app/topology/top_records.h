#pragma once

#include "common/top_canvas.h"

#include <QString>

#include <memory>
#include <vector>

// The records of one topology: the canvas size, the background picture, the
// wireless stations, the device nodes, the line shapes and the topology
// itself. They are plain data; the topology file (topology_file.h) stores
// them and the canvas draws them.

// The background picture: its path and whether setting it grows the canvas
// (0) or leaves the canvas as it is (any other value).
struct CTopImage
{
    CTopImage();
    QString m_strPath;   // the program folder's images/NorvaleLogo.jpg
    int m_nFit = 0;
};

// One wireless client of an access point (a row of TempStationTable).
struct CTopStation
{
    int m_nId = 0;
    int m_nParentId = 0;
    int m_nLevel = 0;
    int m_nSignal = 0;
    int m_bActive = 1;
    int m_nX = 0;
    int m_nY = 0;
    double m_dColumn = 0.0;
    double m_dRow = 0.0;
    QString m_strName;
    QString m_strMac = QStringLiteral("000000000000");
    QString m_strIp = QStringLiteral("192.168.1.1");
    QString m_strApIp = QStringLiteral("192.168.1.1");
    QString m_strBand = QStringLiteral("802.11b");
    QString m_strAuthentication = QStringLiteral("OpenSystem");
    QString m_strPowerSave = QStringLiteral("Off");
    QString m_strSsid = QStringLiteral("Norvale");
};

// The kinds of node.
enum TopNodeKind { kNodeHost = 0, kNodeRouter = 1, kNodeAccessPoint = 2, kNodeStation = 3 };

// One device node (the model of a DeviceTable row). The access password is
// kept as DeviceTable holds it, enciphered by the suite's text cipher; a
// record made without a device row has none.
struct CTopComponent
{
    int m_nDeviceId = 0;
    int m_nParentId = 0;
    int m_nLevel = 0;
    int m_nUpTime = 0;
    int m_nType = 0;
    int m_nKind = kNodeAccessPoint;
    int m_nX = 0;
    int m_nY = 0;
    int m_nReserved = 0;
    int m_bActive = 1;
    int m_bNoSubNet = 0;
    int m_bNew = 0;
    double m_dColumn = 0.0;
    double m_dRow = 0.0;
    QString m_strModelName = QStringLiteral("Norvale Wireless Access Point");
    QString m_strDeviceName = QStringLiteral("Norvale Wireless Access Point");
    QString m_strMac = QStringLiteral("000000000000");
    QString m_strIp = QStringLiteral("192.168.1.1");
    QString m_strNetMask = QStringLiteral("255.255.255.0");
    QString m_strLocation = QStringLiteral("local");
    QString m_strFirmware = QStringLiteral("v1.00r01");
    QString m_strAccessName = QStringLiteral("admin");
    QString m_strAccessPassword;
    QString m_strRemark;
    QString m_strReserve1;
    QString m_strReserve2;
    // A station that sits under several devices (devices with the same
    // address) is one shared record.
    std::vector<std::shared_ptr<CTopStation>> m_stations;
};

// Pen and brush of a shape, as the file holds them; colours are 0x00BBGGRR.
struct ShapePen
{
    int style = 6;   // inside the frame
    int widthX = 1;
    int widthY = 1;
    quint32 color = 0;
};

struct ShapeBrush
{
    int style = 0;   // solid
    quint32 color = 0x00C0C0C0;
    int hatch = 0;
};

// The bounds of a shape in canvas pixels; for a line (left, top) is its
// start and (right, bottom) its end, so the rectangle is not normalised.
struct ShapeBounds
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const ShapeBounds &, const ShapeBounds &) = default;
};

enum ShapeKind { kShapeRectangle = 0, kShapeRoundRectangle = 1, kShapeEllipse = 2, kShapeLine = 3 };

// A drawn shape; in a topology only lines.
struct CDrawRect
{
    CDrawRect() = default;
    explicit CDrawRect(const ShapeBounds &bounds) : m_rcBounds(bounds) {}

    ShapeBounds m_rcBounds;
    int m_bOutline = 1;
    ShapePen m_penInfo;
    int m_bFill = 1;
    ShapeBrush m_brushInfo;
    int m_nShapeKind = kShapeRectangle;
    int m_bDotted = 0;
    int m_ptCornerX = 16;
    int m_ptCornerY = 16;
};

// One topology, shown on a tab of its own.
struct CTopView
{
    std::vector<std::unique_ptr<CTopComponent>> m_components;
    std::vector<std::unique_ptr<CDrawRect>> m_shapes;
    CTopCanvas m_canvas;
    CTopImage m_image;
    QString m_strTitle = QStringLiteral("All");
    QString m_strDescription;
    int m_bShowGrid = 1;
    int m_bShowRuler = 1;
    int m_bAutoLayout = 1;
    int m_nId = 0;
    int m_nSubnetCount = 0;
};

using TopologyList = std::vector<std::unique_ptr<CTopView>>;

// The default background picture: images/NorvaleLogo.jpg in the program
// folder.
QString DefaultTopologyPicture();
