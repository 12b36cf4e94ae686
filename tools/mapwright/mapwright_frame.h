#pragma once

#include <QMainWindow>
#include <QStringList>

#include <memory>

class CMapwrightCanvasView;
class CMapwrightDoc;
class CViewTabStrip;
class QMenu;

namespace mapwright {
struct CTopView;
}

// The editor's main window: the document's pages behind tabs (one view per
// tab, only the shown one attached to the document), the File menu with
// the four most recent files, and files dropped on the window opened.
class CMainFrame : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int kRecentFileCount = 4;

    explicit CMainFrame(QWidget *parent = nullptr);
    ~CMainFrame() override;

    CMapwrightDoc *Document() const { return m_doc; }
    CViewTabStrip *Tabs() const { return m_tabs; }

    // Asks to save changes first; false when the user cancels or the save
    // fails. Then an empty document, or `path` read (an unreadable file is
    // reported with its byte offset and leaves an empty document).
    bool NewDocument();
    bool OpenDocument(const QString &path);
    // Writes the open file (Save As for a document without one); false when
    // nothing was written.
    bool Save();
    bool SaveAs();

    // The recent files, the latest first (at most four), as the settings
    // hold them.
    QStringList RecentFiles() const;
    // "Save changes to <title>?" with Yes, No and Cancel, when modified.
    bool SaveModified();

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    static std::unique_ptr<mapwright::CTopView> NewFirstPage();
    CMapwrightCanvasView *NewCanvasView();
    void BuildMenus();
    void RebuildTabs();
    void UpdateTitle();
    void AddRecentFile(const QString &path);
    void FillRecentMenu();
    void ShowAbout();

    CMapwrightDoc *m_doc;
    CViewTabStrip *m_tabs;
    QMenu *m_recentMenu = nullptr;
    // The networks the links group devices by; kept for the whole run.
    QStringList m_networks;
    QString m_localHost;
};

// The file a command line names (its first argument after the program), or
// an empty text for a new document.
QString MapwrightCommandLineFile(const QStringList &arguments);
