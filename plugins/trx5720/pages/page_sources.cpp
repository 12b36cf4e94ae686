/*
 * Keeps one set of cross-page callbacks per window in a shared map, so that a page can find its
 * window's set through Sources without knowing the other pages.
 */
#include "plugins/trx5720/pages/page_sources.h"

#include "plugins/shell/plugin_frame.h"
#include "plugins/trx5720/window/trx5720_window.h"

#include <QHash>

namespace Trx5720 {

namespace {

// The sources of each window, by the window that owns them.
QHash<const QObject *, CPageSources *> &SourcesOfWindows()
{
    static QHash<const QObject *, CPageSources *> sources;
    return sources;
}

} // namespace

CPageSources::CPageSources(QObject *window)
    : QObject(window), overWds([] { return 0; }), vlanStatus([] { return false; }), mssidState([] { return 0; }),
      apModeIndex([] { return 0; }), lanAddress([] { return QString(); }), clients([] { return QStringList(); }),
      loadVlanTable([] {}), loadMultiSsidForWireless([] {}), refreshPerformance([] {}), m_window(window)
{
    setObjectName(QStringLiteral("pageSources"));
    if (m_window)
        SourcesOfWindows().insert(m_window, this);
}

CPageSources::~CPageSources()
{
    // A newer object may have taken over this window's entry; only the one still registered
    // removes it.
    if (m_window && SourcesOfWindows().value(m_window) == this)
        SourcesOfWindows().remove(m_window);
}

const CPageSources &Sources()
{
    if (const CPageSources *sources = SourcesOfWindows().value(Window()))
        return *sources;
    // Made without a window, so it never enters the map and its callbacks keep their initial
    // values.
    static const CPageSources firstValues;
    return firstValues;
}

} // namespace Trx5720
