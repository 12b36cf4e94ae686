#pragma once

#include "plugins/shell/admin_page.h"

#include <QPointer>

namespace Trx5720 {

class CApplyStep;

// The Admin page (plugins/shell/admin_page.h) over this model's objects:
// one manager status for both limits, ranges freed through their delete
// column, the VID limit only with the VLAN status on, and the system's name
// and location. Its writes end in the window's apply step.
class CAdminPage : public CAdminSettingsPage
{
    Q_OBJECT
public:
    explicit CAdminPage(QWidget *parent = nullptr);

    static const AdminPageModel &ModelRecord();

    void SetApplyStep(CApplyStep *step) { m_step = step; }

    void BeginSettingsWrite() override;
    void EndSettingsWrite(bool written) override;

private:
    QPointer<CApplyStep> m_step;
};

} // namespace Trx5720
