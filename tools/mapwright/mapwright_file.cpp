/*
 * Turns the editor's contents into the bytes of a Mapwright file and back. The node list comes
 * first, then the pages, each holding its own components; no field is labelled, so every reader
 * function must take the fields in exactly the order and width its writer puts them. Loading goes
 * from file to bytes to MapwrightReader, and an archive exception on the way becomes the error in
 * the result, while saving lets exceptions pass to the caller. When reading fails, the bytes are
 * also tested for the main program's topology format, so that the caller can tell a mix-up from
 * damage.
 */
#include "tools/mapwright/mapwright_file.h"

#include "common/top_canvas_archive.h"

#include <QFile>

#include <cmath>

namespace mapwright {
namespace {

constexpr quint16 kMapwrightSchema = 0;
// These names are stored in the file and expected again on reading, so they must stay the same
// even if the C++ classes are renamed.
const QString kMapwrightNodeClass = QStringLiteral("CTopNode");
const QString kMapwrightPageClass = QStringLiteral("CTopView");
const QString kMapwrightComponentClass = QStringLiteral("CTopComponent");
// The least bytes a record of each list takes: its tag (a class reference,
// 2 bytes), its numbers and a length byte per text; a page also its
// picture, canvas and component count.
constexpr qint64 kMapwrightLeastNode = 2 + 4 * 4 + 2 * 8 + 5;
// In order: the tag, four ints, the lengths of tool tip and label, the picture's path length and
// mode, two canvas ints and the component count, 35 bytes in all. A field added to or dropped from
// a record must change its sum here too.
constexpr qint64 kMapwrightLeastPage = 2 + 4 * 4 + 2 + 1 + 4 + 2 * 4 + 2;
constexpr qint64 kMapwrightLeastComponent = 2 + 6 * 4 + 2 * 8 + 3;
// The main program's topology file also ends in ".top": its list of pages
// comes first, so its first record announces this class.
const QString kMainProgramFirstClass = QStringLiteral("CTopView");
// The same value has two meanings by place: as a tag it announces a new class, as a count it says
// that the real count follows in a dword.
constexpr quint16 kMapwrightNewClassTag = 0xFFFF;
constexpr quint16 kMapwrightBigCount = 0xFFFF;

class MapwrightReader
{
public:
    explicit MapwrightReader(BinaryArchiveReader &r) : m_r(r) {}

    MapwrightContents ReadContents()
    {
        MapwrightContents contents;
        for (quint32 i = 0, n = m_r.ReadListCount(kMapwrightLeastNode); i < n; ++i)
            contents.nodes.push_back(ReadNode());
        for (quint32 i = 0, n = m_r.ReadListCount(kMapwrightLeastPage); i < n; ++i)
            contents.pages.push_back(ReadPage());
        // The document ends with the page list; whatever follows is not read.
        return contents;
    }

private:
    // A place on the canvas or in the layout: a number, never NaN or
    // infinite, since places become pixels.
    double ReadPosition()
    {
        // Taken before the read, so the exception points at the first byte of the bad number and
        // not past it.
        const qint64 at = m_r.Position();
        const double value = m_r.ReadDouble();
        if (!std::isfinite(value))
            throw CArchiveException(QStringLiteral("The position %1 is no finite number").arg(value), at);
        return value;
    }

    std::unique_ptr<CTopNode> ReadNode()
    {
        // The tag stands before the fields and must be consumed first. The node is held by a
        // unique_ptr, so an exception from a later field frees the half-filled record.
        m_r.ReadOwnedObjectTag(kMapwrightNodeClass, kMapwrightSchema);
        auto node = std::make_unique<CTopNode>();
        node->m_nId = m_r.ReadInt();
        node->m_nParentId = m_r.ReadInt();
        node->m_nKind = m_r.ReadInt();
        node->m_nLevel = m_r.ReadInt();
        node->m_dColumn = ReadPosition();
        node->m_dRow = ReadPosition();
        // The order of this list is the order in the file; moving an entry would put texts into
        // the wrong fields without any error.
        for (QString *text : {&node->m_strIp, &node->m_strMask, &node->m_strModel, &node->m_strVersion,
                              &node->m_strLocation})
            *text = m_r.ReadString();
        return node;
    }

    std::unique_ptr<CTopView> ReadPage()
    {
        m_r.ReadOwnedObjectTag(kMapwrightPageClass, kMapwrightSchema);
        auto page = std::make_unique<CTopView>();
        page->m_nId = m_r.ReadInt();
        page->m_nNetworkCount = m_r.ReadInt();
        // Each flag takes a whole int in the file.
        page->m_bShowGrid = m_r.ReadInt();
        page->m_bShowRulers = m_r.ReadInt();
        page->m_strToolTip = m_r.ReadString();
        page->m_strLabel = m_r.ReadString();
        page->m_image.m_strPath = m_r.ReadString();
        page->m_image.m_nMode = m_r.ReadInt();
        page->m_canvas = ReadTopCanvas(m_r);
        // The components stand inside their page's record, so they must be read to the last one
        // before the next page's tag can follow.
        for (quint32 i = 0, n = m_r.ReadListCount(kMapwrightLeastComponent); i < n; ++i)
            page->m_components.push_back(ReadComponent());
        return page;
    }

    std::unique_ptr<CTopComponent> ReadComponent()
    {
        m_r.ReadOwnedObjectTag(kMapwrightComponentClass, kMapwrightSchema);
        auto component = std::make_unique<CTopComponent>();
        // Six ints in file order, the same order as in WriteMapwrightComponent.
        for (int *number : {&component->m_nId, &component->m_nParentId, &component->m_nLevel, &component->m_nType,
                            &component->m_nLayoutX, &component->m_nLayoutY})
            *number = m_r.ReadInt();
        component->m_dX = ReadPosition();
        component->m_dY = ReadPosition();
        for (QString *text : {&component->m_strIp, &component->m_strDescription, &component->m_strMask})
            *text = m_r.ReadString();
        return component;
    }

    BinaryArchiveReader &m_r;
};

void WriteMapwrightNode(BinaryArchiveWriter &w, const CTopNode &node)
{
    w.WriteObjectTag(&node, kMapwrightNodeClass, kMapwrightSchema);
    for (int number : {node.m_nId, node.m_nParentId, node.m_nKind, node.m_nLevel})
        w.WriteInt(number);
    w.WriteDouble(node.m_dColumn);
    w.WriteDouble(node.m_dRow);
    for (const QString *text : {&node.m_strIp, &node.m_strMask, &node.m_strModel, &node.m_strVersion,
                                &node.m_strLocation})
        w.WriteString(*text);
}

void WriteMapwrightComponent(BinaryArchiveWriter &w, const CTopComponent &c)
{
    w.WriteObjectTag(&c, kMapwrightComponentClass, kMapwrightSchema);
    for (int number : {c.m_nId, c.m_nParentId, c.m_nLevel, c.m_nType, c.m_nLayoutX, c.m_nLayoutY})
        w.WriteInt(number);
    w.WriteDouble(c.m_dX);
    w.WriteDouble(c.m_dY);
    for (const QString *text : {&c.m_strIp, &c.m_strDescription, &c.m_strMask})
        w.WriteString(*text);
}

void WriteMapwrightPage(BinaryArchiveWriter &w, const CTopView &page)
{
    w.WriteObjectTag(&page, kMapwrightPageClass, kMapwrightSchema);
    for (int number : {page.m_nId, page.m_nNetworkCount, page.m_bShowGrid, page.m_bShowRulers})
        w.WriteInt(number);
    w.WriteString(page.m_strToolTip);
    w.WriteString(page.m_strLabel);
    // The picture and the canvas are stored inline, without object tags.
    w.WriteString(page.m_image.m_strPath);
    w.WriteInt(page.m_image.m_nMode);
    WriteTopCanvas(w, page.m_canvas);
    w.WriteCount(quint32(page.m_components.size()));
    // Components are written in list order and appended in that order on reading, so the order
    // survives a save and a load.
    for (const auto &component : page.m_components)
        WriteMapwrightComponent(w, *component);
}

// Whether `bytes` begin as the main program's topology file does: a count
// of pages, then the first page's class announced.
bool IsMainProgramTopology(const QByteArray &bytes)
{
    // A fresh reader starts again at the first byte, wherever the failed read stopped.
    BinaryArchiveReader r(bytes);
    try {
        // A count below 0xFFFF takes one word, a larger one a further dword, so the class tag
        // starts at byte 2 or at byte 6.
        if (r.ReadWord() == kMapwrightBigCount)
            r.ReadDword();
        if (r.ReadWord() != kMapwrightNewClassTag)
            return false;
        r.ReadWord();   // the schema
        const QByteArray name = kMainProgramFirstClass.toLatin1();
        // With one page the words are 1, 0xFFFF, the schema and 8, and the name starts at byte 8.
        // A Mapwright file with nodes looks alike up to there, since "CTopNode" also has 8
        // letters, so the name itself must be compared. The length word has to be read first,
        // because Position is then at the name.
        return r.ReadWord() == name.size() && r.BytesLeft() >= name.size()
               && bytes.mid(r.Position(), name.size()) == name;
    } catch (const CArchiveException &) {
        // Bytes that end too early are not that format; the caller keeps the error of the first
        // read.
        return false;
    }
}

} // namespace

MapwrightReadResult ReadMapwright(const QByteArray &bytes)
{
    MapwrightReadResult result;
    BinaryArchiveReader reader(bytes);
    // Must be set before the first text is read, and match the setting in MapwrightBytes.
    reader.SetNarrowText(ArchiveNarrowText::Gbk);
    try {
        // Assigned only after the whole read succeeded, so a failure halfway leaves contents empty
        // and not partly filled.
        result.contents = MapwrightReader(reader).ReadContents();
    } catch (const CArchiveException &e) {
        result.error = e;
        result.mainProgramTopology = IsMainProgramTopology(bytes);
    }
    return result;
}

QByteArray MapwrightBytes(const MapwrightContents &contents)
{
    QByteArray bytes;
    BinaryArchiveWriter w(&bytes);
    w.SetNarrowText(ArchiveNarrowText::Gbk);
    // The count is written even for an empty list, since the reader expects one before each list.
    w.WriteCount(quint32(contents.nodes.size()));
    for (const auto &node : contents.nodes)
        WriteMapwrightNode(w, *node);
    w.WriteCount(quint32(contents.pages.size()));
    for (const auto &page : contents.pages)
        WriteMapwrightPage(w, *page);
    return bytes;
}

MapwrightReadResult LoadMapwrightFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        MapwrightReadResult result;
        // No byte was read, so the offset is 0.
        result.error = CArchiveException(QStringLiteral("The file \"%1\" cannot be opened: %2").arg(path, file.errorString()), 0);
        return result;
    }
    return ReadMapwright(file.readAll());
}

void SaveMapwrightFile(const QString &path, const MapwrightContents &contents)
{
    // The bytes are complete before SaveArchiveFile is entered, so an exception while they are
    // built leaves the file at path untouched.
    SaveArchiveFile(path, MapwrightBytes(contents));
}

} // namespace mapwright
