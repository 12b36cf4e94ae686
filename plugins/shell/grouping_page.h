#pragma once

#include "plugins/shell/plugin_page.h"

// The Grouping page: load balancing of the first radio, its user limit
// (0 to 64, editable while load balancing is on) and link integration.
class CGroupingPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CGroupingPage(QWidget *parent = nullptr);

protected:
    void OnLoaded(const SnmpResult &result) override;

private:
    void EnableUserLimit();
    // A user limit outside 0 to 64 (or none) is refused before anything
    // is written.
    void OnApplyClicked();
};
