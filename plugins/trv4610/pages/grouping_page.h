#pragma once

#include "plugins/shell/grouping_page.h"

// The TRV-4610 family's Grouping page (plugins/shell/grouping_page.h):
// load balancing of the first radio, its user limit and link integration.
class CGroupingPage : public CGroupingSettingsPage
{
    Q_OBJECT
public:
    explicit CGroupingPage(QWidget *parent = nullptr);
};
