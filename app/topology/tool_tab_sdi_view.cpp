#include "app/topology/tool_tab_sdi_view.h"

#include "app/core/airwarden_app.h"
#include "app/core/frame_areas.h"
#include "app/topology/mapwright_view.h"
#include "app/topology/topology_file.h"
#include "common/controls/modal_seam.h"
#include "platform/app_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

constexpr char kViewClass[] = "CToolTabSDIView";

} // namespace

CToolTabSDIView::CToolTabSDIView(QWidget *parent, std::function<bool()> isShown)
    : CViewBase(parent),
      m_isShown(std::move(isShown)),
      m_pathName(DefaultPathName()),
      m_tabs(new QTabBar(this)),
      m_canvases(new QStackedWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabs);
    layout->addWidget(m_canvases, 1);
    connect(m_tabs, &QTabBar::currentChanged, m_canvases, &QStackedWidget::setCurrentIndex);
    if (QFileInfo::exists(m_pathName))
        LoadTopologies(m_pathName);
    else
        Rebuild();
}

CToolTabSDIView::~CToolTabSDIView()
{
    // The canvases refer to the records: they go first.
    while (m_canvases->count())
        delete m_canvases->widget(0);
}

QString CToolTabSDIView::DefaultPathName()
{
    return QDir(AppPaths::DataFolder()).filePath(QStringLiteral("topology/Topology.top"));
}

void CToolTabSDIView::LoadTopologies(const QString &path)
{
    TopologyReadResult result = LoadTopologyFile(path);
    m_topologies = std::move(result.topologies);
    Rebuild();
    m_modified = false;
    if (result.error)
        ModalSeam::Error(this, result.error->GetErrorText());
}

bool CToolTabSDIView::SaveTopologies(const QString &path)
{
    const QString name = TopologyFileName(path);
    QDir().mkpath(QFileInfo(name).absolutePath());
    try {
        SaveTopologyFile(name, m_topologies);
    } catch (const CArchiveException &e) {
        ModalSeam::Error(this, e.GetErrorText());
        return false;
    }
    m_pathName = name;
    m_modified = false;
    for (int i = 0; i < m_canvases->count(); ++i)
        Canvas(i)->SetModified(false);
    return true;
}

void CToolTabSDIView::Rebuild()
{
    while (m_canvases->count())
        delete m_canvases->widget(0);
    while (m_tabs->count())
        m_tabs->removeTab(0);
    if (m_topologies.empty())
        m_topologies.push_back(std::make_unique<CTopView>());
    for (size_t i = 0; i < m_topologies.size(); ++i) {
        CTopView *topology = m_topologies[i].get();
        auto *canvas = new CMapwrightView(topology, i != 0, m_isShown, m_canvases);
        connect(canvas, &CMapwrightView::Modified, this, [this] { m_modified = true; });
        m_canvases->addWidget(canvas);
        const int tab = m_tabs->addTab(topology->m_strTitle);
        m_tabs->setTabToolTip(tab, topology->m_strDescription);
    }
}

CMapwrightView *CToolTabSDIView::Canvas(int tab) const
{
    return qobject_cast<CMapwrightView *>(m_canvases->widget(tab));
}

void CToolTabSDIView::SelectTab(int tab)
{
    m_tabs->setCurrentIndex(tab);
}

bool CToolTabSDIView::QueryFrameClose()
{
    m_pathName = DefaultPathName();
    if (!m_modified)
        return true;
    const auto answer = ModalSeam::Message(
        this, ModalSeam::Icon::Question,
        QStringLiteral("Save changes to %1?").arg(QFileInfo(m_pathName).fileName()),
        QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes)
        SaveTopologies(m_pathName);
    return !(answer == QMessageBox::Yes && m_modified);
}

void RegisterTopologyArea()
{
    FrameArea area;
    area.name = QStringLiteral("topology");
    area.views = {{QString::fromLatin1(kViewClass), [](QWidget *parent) -> CViewBase * {
                       return new CToolTabSDIView(parent, [] {
                           CAirwardenApp *app = CAirwardenApp::Instance();
                           const CViewBase *current = app ? app->GetCurrentView() : nullptr;
                           return current && QString::fromLatin1(current->metaObject()->className())
                                                 == QLatin1String(kViewClass);
                       });
                   }}};
    CFrameAreas::Instance().Register(std::move(area));
}
