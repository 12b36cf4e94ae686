#include "plugins/trx5720/pages/page_sources.h"

#include "plugins/shell/plugin_frame.h"
#include "plugins/trx5720/window/trx5720_window.h"

namespace Trx5720 {

CPageSources::CPageSources(QObject *parent)
    : QObject(parent), overWds([] { return 0; }), vlanStatus([] { return false; }), mssidState([] { return 0; }),
      apModeIndex([] { return 0; }), lanAddress([] { return QString(); }), clients([] { return QStringList(); }),
      loadVlanTable([] {}), loadMultiSsidForWireless([] {}), refreshPerformance([] {})
{
    setObjectName(QStringLiteral("pageSources"));
}

const CPageSources &Sources()
{
    if (CPluginFrame *frame = Window()) {
        if (auto *sources = frame->findChild<CPageSources *>(QStringLiteral("pageSources"),
                                                             Qt::FindDirectChildrenOnly))
            return *sources;
    }
    static const CPageSources firstValues;
    return firstValues;
}

} // namespace Trx5720
