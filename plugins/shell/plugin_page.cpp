/*
 * Gives plug-in pages what they share: requests aimed at the module's agent, a connection test, a
 * button maker and the steps around a settings write. The test and the maker are statics of the
 * plug-in, read at each use, so the maker must be set before a page creates its buttons. Agent
 * settings are copied from CPluginSettings into idle binders as requests are prepared, so a
 * changed device or community reaches the next request.
 */
#include "plugins/shell/plugin_page.h"

#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/page_binder.h"
#include "common/nv_exception.h"
#include "common/snmp/snmp_request.h"
#include "plugins/shell/address_checks.h"
#include "plugins/shell/plugin_settings.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>

#include <memory>

namespace {

// One per plug-in: the shell is linked into each plug-in on its own.
CSettingsPage::ConnectionTest &ModelConnectionTest()
{
    static CSettingsPage::ConnectionTest test;
    return test;
}

CPageFieldRows::ButtonMaker &ModelButtonMaker()
{
    static CPageFieldRows::ButtonMaker maker = nullptr;
    return maker;
}

} // namespace

CPluginPage::CPluginPage(const QString &title, QWidget *parent) : CSettingsPage(parent), m_title(title)
{
    // The title strip above the pages shows the title.
    setObjectName(title);
    SetButtonMaker(&CPluginPage::MakeButton);
    Form();
}

CPluginPage::~CPluginPage() = default;

void CPluginPage::BeginSettingsWrite()
{
    if (m_writeHooks.begin)
        m_writeHooks.begin(this);
}

void CPluginPage::EndSettingsWrite(bool written, StepDone answered)
{
    // The answer may come after the page is deleted, when the guarded pointer is null. The flag is
    // shared by the copies of the callable, so a second answer is dropped whichever copy brings
    // it.
    QPointer<CPluginPage> alive(this);
    auto heard = std::make_shared<bool>(false);
    const StepDone once = [alive, heard, answered](const SnmpResult &answer) {
        if (!alive || *heard)
            return;
        *heard = true;
        if (answered)
            answered(answer);
    };
    // Without an end hook the answer is given before this call returns, so a caller must be ready
    // for `answered` to run inside it.
    if (m_writeHooks.end)
        m_writeHooks.end(written, once);
    else
        once(SnmpResult());
}

void CPluginPage::SetModelConnectionTest(ConnectionTest test)
{
    ModelConnectionTest() = std::move(test);
}

void CPluginPage::SetModelButtonMaker(CPageFieldRows::ButtonMaker maker)
{
    ModelButtonMaker() = maker;
}

QPushButton *CPluginPage::MakeButton(const QString &text, QWidget *parent)
{
    if (CPageFieldRows::ButtonMaker maker = ModelButtonMaker())
        return maker(text, parent);
    return new QPushButton(text, parent);
}

bool CPluginPage::ProbeDescription(QString *error)
{
    static const SnmpVarEntry description[] = {
        {"1.3.6.1.2.1.1.1", "sysDescr", SyntaxDisplayString, AccessReadOnly},
        {},
    };
    // A request of its own, so the probe needs no page and leaves the binders alone.
    CSnmpRequest request(SnmpSessionKind::Plugin);
    const CPluginSettings &settings = CPluginSettings::Module();
    ApplyAgentSettings(&request, settings.Agent(settings.AgentAddress()));
    request.varList = CSnmpVarList(description, SVT_SV);
    try {
        request.Get(true);
        return true;
    } catch (const CNVException &e) {
        *error = e.GetErrorText();
        return false;
    }
}

void CPluginPage::PrepareRequests()
{
    for (CPageBinder *binder : Binders()) {
        // A busy binder keeps its settings, so they do not change under a running request; it is
        // aimed at the next preparation that finds it idle.
        if (!binder->IsBusy())
            AimAtModuleAgent(binder);
    }
}

void CPluginPage::AimAtModuleAgent(CPageBinder *binder)
{
    const CPluginSettings &settings = CPluginSettings::Module();
    ApplyAgentSettings(&binder->request, settings.Agent(settings.AgentAddress()));
}

int CPluginPage::LoadOwnBinder(CPageBinder *binder)
{
    if (binder->IsBusy())
        return 1;
    AimAtModuleAgent(binder);
    return Guard([binder] { binder->Load(); }) ? 1 : 0;
}

CSettingsPage::ConnectionTest CPluginPage::PageConnectionTest() const
{
    const ConnectionTest own = CSettingsPage::PageConnectionTest();
    return own ? own : ModelConnectionTest();
}

bool CPluginPage::PassesConnectionTest()
{
    const ConnectionTest test = PageConnectionTest();
    QString error;
    bool reached = true;
    // A false from Guard means the test did not run to its end, and the method leaves at once; a
    // test that ran and returned false has its text shown below. With no test set, `reached` stays
    // true.
    if (test && !Guard([&] { reached = test(&error); }))
        return false;
    if (!reached)
        ShowStatus(error);
    return reached;
}

PageCheck CPluginPage::CheckAddresses(const AddressCheck *checks, int count) const
{
    // The table's order decides what the user hears first: if the second and third of three fields
    // are bad, the loop returns at i = 1.
    for (int i = 0; i < count; ++i) {
        CNotifyIPAddressCtrl *field = checks[i].field;
        const QString address = field->Address();
        // The message is translated under the class name from metaObject(), so a page class
        // without Q_OBJECT would look it up in its base's context.
        if (!(checks[i].mask ? PluginPages::IsValidSubnetMask(address) : PluginPages::IsValidIpAddress(address)))
            return {QCoreApplication::translate(metaObject()->className(), checks[i].message), field};
    }
    return PageCheck::Pass();
}
