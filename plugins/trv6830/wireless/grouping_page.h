#pragma once

#include "plugins/shell/grouping_page.h"

namespace Trv6830 {

class CWirelessPage;

// The TRV-6830's Grouping page (plugins/shell/grouping_page.h): load
// balancing and its user limit. Load balancing can be changed only while
// the radios run as access points, as the Wireless page's AP modes show
// them (both radios on the dual-band model); the page reads them at each
// refresh.
class CGroupingPage : public CGroupingSettingsPage
{
    Q_OBJECT
public:
    explicit CGroupingPage(QWidget *parent = nullptr);

    void SetWirelessPage(CWirelessPage *wireless);
};

} // namespace Trv6830
