#pragma once

#include "plugins/shell/plugin_page.h"

// The Stats page: the traffic statistics of both radios (eighteen counters
// each), read once per refresh, never written.
class CStatsPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CStatsPage(QWidget *parent = nullptr);
};
