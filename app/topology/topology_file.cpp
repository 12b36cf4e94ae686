/*
 * Turns a list of topologies into archive bytes and back. The records hold no field names, so the
 * reading and writing functions must visit the same fields in the same order and width, and a
 * change to one side needs the same change on the other. Lists are stored as a count followed by
 * their records, and a record starts with an object tag. Tags let a station shared by several
 * nodes be stored once and joined up again on reading. An archive error while reading is returned
 * beside the topologies completed before it.
 */
#include "app/topology/topology_file.h"

#include "common/top_canvas_archive.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <array>

namespace {

constexpr quint16 kSchema = 0;
// These texts are passed to the tag calls on both sides, so they belong to the file format and
// must not follow a renaming of the C++ types.
const QString kViewClass = QStringLiteral("CTopView");
const QString kComponentClass = QStringLiteral("CTopComponent");
const QString kStationClass = QStringLiteral("CTopStation");
const QString kShapeClass = QStringLiteral("CDrawRect");
// The least bytes one object record takes: its tag.
constexpr qint64 kLeastRecordBytes = 2;

// One instance serves a whole list of topologies, because a station reference may point back to a
// station read under an earlier node.
class TopologyReader
{
public:
    explicit TopologyReader(BinaryArchiveReader &r) : m_r(r) {}

    // The view is held by a local owner until it is complete. If a read throws halfway, the
    // partial view is freed and doesn't reach the list.
    std::unique_ptr<CTopView> ReadView()
    {
        ReadOwnedTag(kViewClass);
        auto view = std::make_unique<CTopView>();
        view->m_nId = m_r.ReadInt();
        view->m_nSubnetCount = m_r.ReadInt();
        view->m_bShowGrid = m_r.ReadInt();
        // The file puts the layout flag before the ruler flag, and below the description before
        // the title; the struct declares both pairs the other way round.
        view->m_bAutoLayout = m_r.ReadInt();
        view->m_bShowRuler = m_r.ReadInt();
        view->m_strDescription = m_r.ReadString();
        view->m_strTitle = m_r.ReadString();
        view->m_image.m_strPath = m_r.ReadString();
        view->m_image.m_nFit = m_r.ReadInt();
        view->m_canvas = ReadTopCanvas(m_r);
        // The count is read once, in the loop's initialiser, just before the records it counts. A
        // count of zero leaves the list empty.
        for (quint32 i = 0, n = ReadListCount(); i < n; ++i)
            view->m_components.push_back(ReadComponent());
        for (quint32 i = 0, n = ReadListCount(); i < n; ++i)
            view->m_shapes.push_back(ReadShape());
        return view;
    }

    // Public because ReadTopologies() reads the outermost count with it too.
    quint32 ReadListCount() { return m_r.ReadListCount(kLeastRecordBytes); }

private:
    // A second record of the same device node, shape or topology is
    // refused (only stations are shared).
    void ReadOwnedTag(const QString &className) { m_r.ReadOwnedObjectTag(className, kSchema); }

    std::unique_ptr<CTopComponent> ReadComponent()
    {
        ReadOwnedTag(kComponentClass);
        auto node = std::make_unique<CTopComponent>();
        // The order of this table is the file's order and must match the number list in
        // WriteComponent().
        int *const numbers[] = {&node->m_nDeviceId, &node->m_nParentId, &node->m_nLevel, &node->m_nUpTime,
                                &node->m_nType, &node->m_nKind, &node->m_nX, &node->m_nY, &node->m_nReserved,
                                &node->m_bActive, &node->m_bNoSubNet, &node->m_bNew};
        for (int *number : numbers)
            *number = m_r.ReadInt();
        node->m_dColumn = m_r.ReadDouble();
        node->m_dRow = m_r.ReadDouble();
        // Replaces the defaults set by the constructor, also where the stored text is empty.
        for (QString *text : ComponentTexts(*node))
            *text = m_r.ReadString();
        for (quint32 i = 0, n = ReadListCount(); i < n; ++i)
            node->m_stations.push_back(ReadStation());
        return node;
    }

    // Returns either a new station or one already read. If a station under two nodes is first
    // stored with index 7, the second node holds a back reference to 7 and receives the same
    // shared record, so a change made through one node shows under the other.
    std::shared_ptr<CTopStation> ReadStation()
    {
        const ArchiveObjectTag tag = m_r.ReadObjectTag(kStationClass, kSchema);
        if (tag.kind == ArchiveObjectTag::BackReference)
            return m_stations.value(tag.index);
        auto station = std::make_shared<CTopStation>();
        // Filed under the tag's index, since that is the number a later back reference carries.
        m_stations.insert(tag.index, station);
        station->m_nId = m_r.ReadInt();
        station->m_nParentId = m_r.ReadInt();
        station->m_nLevel = m_r.ReadInt();
        station->m_nSignal = m_r.ReadInt();
        station->m_bActive = m_r.ReadInt();
        station->m_nX = m_r.ReadInt();
        station->m_nY = m_r.ReadInt();
        station->m_dColumn = m_r.ReadDouble();
        station->m_dRow = m_r.ReadDouble();
        station->m_strName = m_r.ReadString();
        for (QString *text : StationTexts(*station))
            *text = m_r.ReadString();
        return station;
    }

    std::unique_ptr<CDrawRect> ReadShape()
    {
        ReadOwnedTag(kShapeClass);
        auto shape = std::make_unique<CDrawRect>();
        shape->m_rcBounds = {m_r.ReadInt(), 0, 0, 0};
        shape->m_rcBounds.top = m_r.ReadInt();
        shape->m_rcBounds.right = m_r.ReadInt();
        shape->m_rcBounds.bottom = m_r.ReadInt();
        // The flags and the shape kind take 16 bits in the file, while the neighbouring numbers
        // are read as full integers. Swapping the two kinds of read would shift everything after
        // them.
        shape->m_bOutline = m_r.ReadWord();
        shape->m_penInfo.style = m_r.ReadInt();
        shape->m_penInfo.widthX = m_r.ReadInt();
        shape->m_penInfo.widthY = m_r.ReadInt();
        shape->m_penInfo.color = m_r.ReadDword();
        shape->m_bFill = m_r.ReadWord();
        shape->m_brushInfo.style = m_r.ReadInt();
        shape->m_brushInfo.color = m_r.ReadDword();
        shape->m_brushInfo.hatch = m_r.ReadInt();
        shape->m_nShapeKind = m_r.ReadWord();
        shape->m_bDotted = m_r.ReadWord();
        shape->m_ptCornerX = m_r.ReadInt();
        shape->m_ptCornerY = m_r.ReadInt();
        return shape;
    }

public:
    // Gives reader and writer a single text order, so that part can't drift apart. Adding,
    // removing or moving an entry changes the file layout. The pointers lead into the record
    // passed in and are valid only while it lives.
    static std::array<QString *, 12> ComponentTexts(CTopComponent &n)
    {
        return {&n.m_strModelName, &n.m_strDeviceName, &n.m_strMac, &n.m_strIp,
                &n.m_strNetMask, &n.m_strLocation, &n.m_strFirmware, &n.m_strAccessName,
                &n.m_strAccessPassword, &n.m_strRemark, &n.m_strReserve1, &n.m_strReserve2};
    }
    // The station's name is not in this list; both sides handle it by itself just before these
    // texts.
    static std::array<QString *, 7> StationTexts(CTopStation &s)
    {
        return {&s.m_strMac, &s.m_strIp, &s.m_strApIp, &s.m_strBand, &s.m_strAuthentication, &s.m_strPowerSave, &s.m_strSsid};
    }

private:
    // Held by reference, so the archive reader must outlive this object.
    BinaryArchiveReader &m_r;
    QHash<quint32, std::shared_ptr<CTopStation>> m_stations;
};

// A false result from the tag call means this station is already in the archive and the tag alone
// stands for it, so its fields must not follow. Identity goes by address: two stations with equal
// contents but separate records are both written in full.
void WriteStation(BinaryArchiveWriter &w, const CTopStation &station)
{
    if (!w.WriteObjectTag(&station, kStationClass, kSchema))
        return;
    for (int number : {station.m_nId, station.m_nParentId, station.m_nLevel, station.m_nSignal, station.m_bActive,
                       station.m_nX, station.m_nY})
        w.WriteInt(number);
    w.WriteDouble(station.m_dColumn);
    w.WriteDouble(station.m_dRow);
    w.WriteString(station.m_strName);
    // The cast is needed because the shared table hands out mutable pointers; the texts are only
    // read here.
    for (const QString *text : TopologyReader::StationTexts(const_cast<CTopStation &>(station)))
        w.WriteString(*text);
}

void WriteComponent(BinaryArchiveWriter &w, const CTopComponent &node)
{
    // The result can be ignored because a node has a single owner and so occurs once in the list.
    // The same holds for shapes and topologies.
    w.WriteObjectTag(&node, kComponentClass, kSchema);
    for (int number : {node.m_nDeviceId, node.m_nParentId, node.m_nLevel, node.m_nUpTime, node.m_nType, node.m_nKind,
                       node.m_nX, node.m_nY, node.m_nReserved, node.m_bActive, node.m_bNoSubNet, node.m_bNew})
        w.WriteInt(number);
    w.WriteDouble(node.m_dColumn);
    w.WriteDouble(node.m_dRow);
    for (const QString *text : TopologyReader::ComponentTexts(const_cast<CTopComponent &>(node)))
        w.WriteString(*text);
    w.WriteCount(quint32(node.m_stations.size()));
    for (const auto &station : node.m_stations)
        WriteStation(w, *station);
}

void WriteShape(BinaryArchiveWriter &w, const CDrawRect &shape)
{
    w.WriteObjectTag(&shape, kShapeClass, kSchema);
    for (int number : {shape.m_rcBounds.left, shape.m_rcBounds.top, shape.m_rcBounds.right, shape.m_rcBounds.bottom})
        w.WriteInt(number);
    // Cut to the low 16 bits to match ReadWord(). Flags of 0 or 1 and the shape kinds 0 to 3 pass
    // through unchanged.
    w.WriteWord(quint16(shape.m_bOutline));
    w.WriteInt(shape.m_penInfo.style);
    w.WriteInt(shape.m_penInfo.widthX);
    w.WriteInt(shape.m_penInfo.widthY);
    w.WriteDword(shape.m_penInfo.color);
    w.WriteWord(quint16(shape.m_bFill));
    w.WriteInt(shape.m_brushInfo.style);
    w.WriteDword(shape.m_brushInfo.color);
    w.WriteInt(shape.m_brushInfo.hatch);
    w.WriteWord(quint16(shape.m_nShapeKind));
    w.WriteWord(quint16(shape.m_bDotted));
    w.WriteInt(shape.m_ptCornerX);
    w.WriteInt(shape.m_ptCornerY);
}

// Mirrors ReadView() step by step; the nodes must come before the shapes, as neither list is
// labelled.
void WriteView(BinaryArchiveWriter &w, const CTopView &view)
{
    w.WriteObjectTag(&view, kViewClass, kSchema);
    for (int number : {view.m_nId, view.m_nSubnetCount, view.m_bShowGrid, view.m_bAutoLayout, view.m_bShowRuler})
        w.WriteInt(number);
    w.WriteString(view.m_strDescription);
    w.WriteString(view.m_strTitle);
    w.WriteString(view.m_image.m_strPath);
    w.WriteInt(view.m_image.m_nFit);
    WriteTopCanvas(w, view.m_canvas);
    w.WriteCount(quint32(view.m_components.size()));
    for (const auto &node : view.m_components)
        WriteComponent(w, *node);
    w.WriteCount(quint32(view.m_shapes.size()));
    for (const auto &shape : view.m_shapes)
        WriteShape(w, *shape);
}

} // namespace

// Starts at the reader's current position and stops after the last topology. If the count is 3 and
// the third record is broken, the result holds two topologies and the error; if the count itself
// fails, the list is empty. Exceptions of other types pass through to the caller.
TopologyReadResult ReadTopologies(BinaryArchiveReader &reader)
{
    TopologyReadResult result;
    try {
        TopologyReader topologies(reader);
        for (quint32 i = 0, n = topologies.ReadListCount(); i < n; ++i)
            result.topologies.push_back(topologies.ReadView());
    } catch (const CArchiveException &e) {
        result.error = e;
    }
    return result;
}

TopologyReadResult ReadTopologies(const QByteArray &bytes)
{
    BinaryArchiveReader reader(bytes);
    return ReadTopologies(reader);
}

// Writes through the caller's writer, so the list can form part of a larger archive.
void WriteTopologies(BinaryArchiveWriter &writer, const TopologyList &topologies)
{
    writer.WriteCount(quint32(topologies.size()));
    for (const auto &view : topologies)
        WriteView(writer, *view);
}

QByteArray TopologyBytes(const TopologyList &topologies)
{
    QByteArray bytes;
    BinaryArchiveWriter writer(&bytes);
    WriteTopologies(writer, topologies);
    return bytes;
}

// Looks for a dot in the last path part only: "maps.v2/net" becomes "maps.v2/net.top", while
// "net.bak" is kept as it is.
QString TopologyFileName(const QString &chosen)
{
    return QFileInfo(chosen).fileName().contains(QLatin1Char('.')) ? chosen : chosen + QStringLiteral(".top");
}

TopologyReadResult LoadTopologyFile(const QString &path)
{
    QFile file(path);
    // A file that can't be opened is reported in the result, with an empty list, so callers handle
    // it in the same way as a damaged one.
    if (!file.open(QIODevice::ReadOnly)) {
        TopologyReadResult result;
        result.error = CArchiveException(QStringLiteral("The file \"%1\" cannot be opened: %2").arg(path, file.errorString()), 0);
        return result;
    }
    return ReadTopologies(file.readAll());
}

// The bytes are complete in memory before SaveArchiveFile() is called, so the target isn't touched
// while the records are still being encoded.
void SaveTopologyFile(const QString &path, const TopologyList &topologies)
{
    SaveArchiveFile(path, TopologyBytes(topologies));
}
