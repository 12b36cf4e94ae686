/*
 * Copies the family's DHCP record once, marks the copy as form-only with its own title, and builds
 * the page over it.
 */
#include "plugins/trv4610/pages/dhcp_server_form.h"

const DhcpServerModel &CDhcpServerFormPage::FormRecord()
{
    static const DhcpServerModel model = [] {
        DhcpServerModel m = CDhcpServerPage::ModelRecord();
        m.formOnly = true;
        m.settingsTitle = QT_TRANSLATE_NOOP("CDhcpServerSettingsPage", "DHCP Server Settings");
        return m;
    }();
    return model;
}

CDhcpServerFormPage::CDhcpServerFormPage(QWidget *parent) : CDhcpServerPage(FormRecord(), parent) {}
