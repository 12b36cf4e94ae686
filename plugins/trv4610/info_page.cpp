/*
 * Shows read-only device details through a bound SNMP table, and offers a separate blocking probe
 * that tells whether the device answers. The probe builds its own request and leaves the page's
 * binder alone; TestConnection wraps it and shows the error.
 */
#include "plugins/trv4610/info_page.h"

#include "common/nv_exception.h"
#include "common/snmp/snmp_request.h"
#include "plugins/shell/plugin_settings.h"
#include "plugins/trv4610/mib_tables.h"

namespace {

// The table is passed on without a count, so the empty last entry marks its end.
const SnmpVarEntry kDescription[] = {
    {"1.3.6.1.2.1.1.1", "sysDescr", SyntaxDisplayString, AccessReadOnly},
    {},
};

const PageField kFields[] = {
    {QT_TRANSLATE_NOOP("CInfoPage", "Description:"), "Description", FieldKind::Value, 0},
    {QT_TRANSLATE_NOOP("CInfoPage", "Name:"), "Name", FieldKind::Value, 1},
    {QT_TRANSLATE_NOOP("CInfoPage", "Location:"), "Location", FieldKind::Value, 2},
    {QT_TRANSLATE_NOOP("CInfoPage", "Firmware Version:"), "Firmware Version", FieldKind::Value, 3},
    {QT_TRANSLATE_NOOP("CInfoPage", "IP Address:"), "IP Address", FieldKind::Value, 4},
    {QT_TRANSLATE_NOOP("CInfoPage", "MAC Address:"), "MAC Address", FieldKind::Value, 5},
};

} // namespace

CInfoPage::CInfoPage(QWidget *parent) : CPluginPage(QStringLiteral("Information"), parent)
{
    AddFields(kFields, AddBinder(TrvMib::kInfoPage, SVT_SV, 0, QStringLiteral("Information")));
}

bool CInfoPage::ProbeDevice(QString *error)
{
    CSnmpRequest request(SnmpSessionKind::Plugin);
    const CPluginSettings &settings = CPluginSettings::Module();
    // The settings are fetched on each call, so the probe uses the agent address in force at that
    // moment.
    ApplyAgentSettings(&request, settings.Agent(settings.AgentAddress()));
    request.varList = CSnmpVarList(kDescription, SVT_SV);
    try {
        // The answer's value is not looked at; a read that does not throw counts as success. Only
        // CNVException becomes false, and other exceptions pass through to the caller.
        request.Get(true);
        return true;
    } catch (const CNVException &e) {
        *error = e.GetErrorText();
        return false;
    }
}

bool CInfoPage::TestConnection()
{
    QString error;
    if (ProbeDevice(&error))
        return true;
    ShowStatus(error);
    return false;
}
