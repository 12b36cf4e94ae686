#include "tools/mapwright/mapwright_doc.h"

#include "tools/mapwright/mapwright_file.h"

#include <QFileInfo>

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
        *error = result.error->GetErrorText();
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
