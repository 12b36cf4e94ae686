#pragma once

#include "plugins/shell/admin_page.h"
#include "plugins/trx5720/pages/apply_step.h"

namespace Trx5720 {

// The Admin page (plugins/shell/admin_page.h) over this model's objects:
// one manager status for both limits, ranges freed through their delete
// column, the VID limit only with the VLAN status on, and the system's name
// and location. Its writes end in the window's apply step.
class CAdminPage : public CSteppedPage<CAdminSettingsPage>
{
    Q_OBJECT
public:
    explicit CAdminPage(QWidget *parent = nullptr);

    static const AdminPageModel &ModelRecord();
};

} // namespace Trx5720
