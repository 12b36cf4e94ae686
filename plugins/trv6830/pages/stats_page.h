#pragma once

#include "plugins/shell/plugin_page.h"

namespace Trv6830 {

// The traffic counters: twenty per radio and four for each Ethernet port,
// read afresh (two synchronous gets) every time the page is shown.
class CStatsPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CStatsPage(QWidget *parent = nullptr);
};

} // namespace Trv6830
