#include "plugins/trv4610/info_page.h"

#include "common/controls/page_binder.h"
#include "common/nv_exception.h"
#include "common/snmp/snmp_request.h"
#include "plugins/shell/plugin_settings.h"
#include "plugins/trv4610/mib_tables.h"

#include <QLabel>

namespace {

const SnmpVarEntry kDescription[] = {
    {"1.3.6.1.2.1.1.1", "sysDescr", SyntaxDisplayString, AccessReadOnly},
    {},
};

} // namespace

CInfoPage::CInfoPage(QWidget *parent) : CPluginPage(QStringLiteral("Information"), parent)
{
    CPageBinder *binder = AddBinder(TrvMib::kInfoPage, SVT_SV, 0, QStringLiteral("Information"));
    const char *labels[] = {"Description", "Name", "Location", "Firmware Version", "IP Address", "MAC Address"};
    for (int i = 0; i < int(std::size(labels)); ++i) {
        auto *value = new QLabel(this);
        value->setObjectName(QLatin1String(labels[i]));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        AddRow(QLatin1String(labels[i]) + QLatin1Char(':'), value);
        binder->Bind(i, value);
    }
}

bool CInfoPage::TestConnection()
{
    CSnmpRequest request(SnmpSessionKind::Plugin);
    const CPluginSettings &settings = CPluginSettings::Module();
    ApplyAgentSettings(&request, settings.Agent(settings.AgentAddress()));
    request.varList = CSnmpVarList(kDescription, SVT_SV);
    try {
        request.Get(true);
        return true;
    } catch (const CNVException &e) {
        ShowStatus(e.GetErrorText());
        return false;
    }
}
