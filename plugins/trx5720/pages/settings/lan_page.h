#pragma once

#include "plugins/trx5720/pages/trx_page.h"

namespace Trx5720 {

// How the access point takes its LAN address: "Static (Manual)" with
// address, mask and gateway (shown only then), or "Dynamic (DHCP)", which
// sends the mode alone. Every read records the device's subnet mask for
// the workstation-address choice; the address is offered to the DHCP pages.
// A write ends with the device's apply.
class CLanPage : public CTrxPage
{
    Q_OBJECT
public:
    explicit CLanPage(QWidget *parent = nullptr);

    QString Address() const;
    PageCheck Check() override;

protected:
    void PrepareRequests() override;
    void MarkEntries(Request request) override;
    void OnLoaded(const SnmpResult &result) override;

private:
    void OnApplyClicked();
    bool IsStatic() const;

    CPageBinder *m_lan = nullptr;
};

} // namespace Trx5720
