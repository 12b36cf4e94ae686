#pragma once

#include "tools/mapwright/mapwright_model.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>

class QWidget;

// The editor's one document: the node list and the pages, the file they
// came from, the modified flag, and the views attached to it (only the
// shown page view is).
class CMapwrightDoc : public QObject
{
    Q_OBJECT
public:
    explicit CMapwrightDoc(QObject *parent = nullptr);

    mapwright::MapwrightContents &Contents() { return m_contents; }
    const mapwright::PageList &Pages() const { return m_contents.pages; }
    const mapwright::NodeList &Nodes() const { return m_contents.nodes; }
    std::optional<int> NextPageId() const { return mapwright::NextPageId(m_contents.pages); }

    // Empties the document: pages with their components, and the nodes.
    void DeleteContents();
    // Reads `path` into the emptied document; false with the error text
    // (naming the byte offset, or saying that the file is the main
    // program's topology) when it cannot, the document left empty.
    bool OpenDocument(const QString &path, QString *error);
    // Writes the document to `path` (a temporary file renamed over it);
    // false with the error text, the old file kept.
    bool SaveDocument(const QString &path, QString *error);

    QString PathName() const { return m_path; }
    void SetPathName(const QString &path) { m_path = path; }
    // The file's name, or "Untitled".
    QString Title() const;
    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true);

    // The canvas fill; black at construction, not stored.
    QColor BackgroundColor() const { return m_background; }
    void SetBackgroundColor(const QColor &color) { m_background = color; }

    void AddView(QWidget *view) { m_views << view; }
    void RemoveView(QWidget *view) { m_views.removeOne(view); }
    QList<QWidget *> Views() const { return m_views; }

signals:
    void ModifiedChanged(bool modified);

private:
    mapwright::MapwrightContents m_contents;
    QString m_path;
    bool m_modified = false;
    QColor m_background = Qt::black;
    QList<QWidget *> m_views;
};
