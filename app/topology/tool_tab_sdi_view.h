#pragma once

#include "app/core/view_base.h"
#include "app/topology/top_records.h"

#include <QList>

#include <functional>

class CMapwrightView;
class QStackedWidget;
class QTabBar;

// The topology view: the list of topologies, one tab and canvas per
// topology. It loads the topology file from the data folder when made and,
// when the frame closes with changes, asks whether to save them.
class CToolTabSDIView : public CViewBase
{
    Q_OBJECT
public:
    // `isShown` tells whether the frame shows this view now (the canvases
    // draw and act only then); empty: always.
    explicit CToolTabSDIView(QWidget *parent = nullptr, std::function<bool()> isShown = {});
    ~CToolTabSDIView() override;

    // data folder/topology/Topology.top
    static QString DefaultPathName();
    QString PathName() const { return m_pathName; }
    void SetPathName(const QString &path) { m_pathName = path; }

    // Replaces the list with the file's topologies (those read before an
    // error are kept and the error is shown through the modal seam). A file
    // without topologies gives one empty "All" topology.
    void LoadTopologies(const QString &path);
    // Saves to `path` (".top" appended when the name has none); false, with
    // the error shown, when the file cannot be written.
    bool SaveTopologies(const QString &path);

    const TopologyList &Topologies() const { return m_topologies; }
    CMapwrightView *Canvas(int tab) const;
    QTabBar *Tabs() const { return m_tabs; }
    void SelectTab(int tab);
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

    bool QueryFrameClose() override;

private:
    void Rebuild();

    std::function<bool()> m_isShown;
    QString m_pathName;
    TopologyList m_topologies;
    QTabBar *m_tabs;
    QStackedWidget *m_canvases;
    bool m_modified = false;
};

// Registers the topology view with the frame.
void RegisterTopologyArea();
