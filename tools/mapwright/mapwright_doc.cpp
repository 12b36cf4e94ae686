#include "tools/mapwright/mapwright_doc.h"

#include "tools/mapwright/mapwright_file.h"

#include <QFileInfo>

namespace {

// The main program keeps its network topology in a ".top" file of another
// layout; opening it here is a mix-up of programs, not damage.
const QString kMainProgramTopologyText = QStringLiteral(
    "\"%1\" is the network topology that Airwarden keeps for its topology view, not a Mapwright drawing. "
    "Mapwright opens only the network maps it draws and saves itself.");

} // namespace

CMapwrightDoc::CMapwrightDoc(QObject *parent) : QObject(parent) {}

void CMapwrightDoc::DeleteContents()
{
    // A page owns its components: they go with it.
    m_contents.pages.clear();
    m_contents.nodes.clear();
}

bool CMapwrightDoc::OpenDocument(const QString &path, QString *error)
{
    DeleteContents();
    mapwright::MapwrightReadResult result = mapwright::LoadMapwrightFile(path);
    if (result.error) {
        *error = result.mainProgramTopology ? kMainProgramTopologyText.arg(QFileInfo(path).fileName())
                                            : result.error->GetErrorText();
        return false;
    }
    m_contents = std::move(result.contents);
    m_path = path;
    SetModifiedFlag(false);
    return true;
}

bool CMapwrightDoc::SaveDocument(const QString &path, QString *error)
{
    try {
        mapwright::SaveMapwrightFile(path, m_contents);
    } catch (const CArchiveException &e) {
        *error = e.GetErrorText();
        return false;
    }
    m_path = path;
    SetModifiedFlag(false);
    return true;
}

QString CMapwrightDoc::Title() const
{
    return m_path.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(m_path).fileName();
}

void CMapwrightDoc::SetModifiedFlag(bool modified)
{
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit ModifiedChanged(modified);
}
