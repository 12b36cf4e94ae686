#include "plugins/trv4610/pages/dhcp_server_form.h"

const DhcpServerModel &CDhcpServerFormPage::FormRecord()
{
    static const DhcpServerModel model = [] {
        DhcpServerModel m = CDhcpServerPage::ModelRecord();
        m.formOnly = true;
        return m;
    }();
    return model;
}

CDhcpServerFormPage::CDhcpServerFormPage(QWidget *parent) : CDhcpServerPage(FormRecord(), parent) {}
