// The library's exports and its one template kind, the template manager.

#include "templates/moldwork_contract.h"
#include "templates/moldwork_state.h"
#include "templates/template_apply.h"
#include "templates/template_manager.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRect>

#define MOLDWORK_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

class CTemplateManagerKind : public CTemplateKind
{
public:
    void Create(const QRect &rect) override
    {
        if (!m_dialog) {
            m_dialog = new CTemplateManagerDlg();
            SetTemplateManager(m_dialog);
        }
        m_dialog->setGeometry(rect);
        m_wanted = true;
        Apply();
    }
    void TextCommand1(const QString &) override {}
    void TextCommand2(const QString &) override {}
    void Show(bool show) override
    {
        m_wanted = show;
        Apply();
    }
    void Move(int x, int y, int width, int height) override
    {
        if (m_dialog)
            m_dialog->setGeometry(x, y, width, height);
    }
    void Attach(QWidget *host) override
    {
        if (!m_dialog)
            return;
        m_dialog->setParent(host);
        Apply();
    }
    QString GetName() const override { return QCoreApplication::translate("Moldwork", "Template"); }
    ~CTemplateManagerKind() override
    {
        // At unload; the widget can only go while the application lives.
        if (m_dialog && QCoreApplication::instance())
            delete m_dialog.data();
    }

private:
    // The window shows only inside a host: without one it stays hidden
    // (never a window of its own on the desktop).
    void Apply()
    {
        if (m_dialog)
            m_dialog->setVisible(m_wanted && m_dialog->parentWidget());
    }

    QPointer<CTemplateManagerDlg> m_dialog;
    bool m_wanted = false;
};

CTemplateManagerKind g_kind;

int MoldworkCommand(int command)
{
    // A guest changes nothing, whatever the host sends.
    if (ModuleState().userLevel == kMoldworkGuest)
        return 1;
    CTemplateManagerDlg *manager = TemplateManager();
    if (!manager)
        return 1;
    if (command == kMoldworkImport)
        manager->ImportTemplates();
    else if (command == kMoldworkExport)
        manager->ExportTemplates();
    return 1;
}

} // namespace

MOLDWORK_EXPORT int LibMultiConfig(MoldworkContext *context)
{
    if (!context)
        return 0;
    MoldworkState &state = ModuleState();
    state.database = context->database;
    state.userName = context->userName;
    state.userLevel = context->userLevel;
    state.pluginModules = context->pluginModules;
    context->command = &MoldworkCommand;
    return 1;
}

MOLDWORK_EXPORT int LibNumberMoldworks()
{
    return 1;
}

MOLDWORK_EXPORT CTemplateKind *LibMoldworkDesc(int index)
{
    return index == 0 ? &g_kind : nullptr;
}

MOLDWORK_EXPORT void LibMoldworkCaps() {}

MOLDWORK_EXPORT int LibMoldworkStop(int boundMs, MoldworkStopReport *report)
{
    CTemplateManagerDlg *manager = TemplateManager();
    const MoldworkStopReport stopped =
        manager ? StopApplyRuns(manager->Pool(), manager->findChildren<ApplyRun *>(), boundMs) : MoldworkStopReport();
    if (report)
        *report = stopped;
    return stopped.joined ? 1 : 0;
}

// The macros above belong to this file only.
#undef MOLDWORK_EXPORT
