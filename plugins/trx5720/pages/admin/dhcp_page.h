#pragma once

#include "plugins/shell/dhcp_server_page.h"

#include <QPointer>

namespace Trx5720 {

class CApplyStep;

// The DHCP Server page (plugins/shell/dhcp_server_page.h) over this model's
// objects: a dynamic pool kept as its first and last address, lease tables
// the device rebuilds on request, static rows freed by their index. A pool
// write ends in the window's apply step (the wait, then the device taking
// its new settings).
class CDhcpPage : public CDhcpServerSettingsPage
{
    Q_OBJECT
public:
    explicit CDhcpPage(QWidget *parent = nullptr);

    static const DhcpServerModel &ModelRecord();

    void SetApplyStep(CApplyStep *step) { m_step = step; }

    void BeginSettingsWrite() override;
    void EndSettingsWrite(bool written) override;

private:
    QPointer<CApplyStep> m_step;
};

} // namespace Trx5720
