#pragma once

#include "plugins/shell/grouping_page.h"

class CPageBinder;

namespace Trx5720 {

// The Grouping page: the shell's load-balance page over this model's
// objects (load balance and user limit of the performance table, no link
// integration). The window makes it without bar item or menu command, so
// only the Wireless page's DisableLoadBalance acts through it. Beside them
// it holds the Ethernet link status, bound to a binder of its own that is
// made and deleted with the page and never read or written: the page never
// shows.
class CGroupingPage : public CGroupingSettingsPage
{
    Q_OBJECT
public:
    explicit CGroupingPage(QWidget *parent = nullptr);

    // The link status's binder (dot11EthernetLinkStatus).
    CPageBinder *LinkBinder() const { return m_link; }

private:
    CPageBinder *m_link = nullptr;
};

} // namespace Trx5720
