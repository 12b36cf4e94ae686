// The library's exports and its one template kind, the template manager.

#include "templates/moldwork_contract.h"
#include "templates/moldwork_state.h"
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
        m_dialog->show();
    }
    void TextCommand1(const QString &) override {}
    void TextCommand2(const QString &) override {}
    void Show(bool show) override
    {
        if (m_dialog)
            m_dialog->setVisible(show);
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
        const bool visible = host && m_dialog->isVisible();
        m_dialog->setParent(host);
        m_dialog->setVisible(visible);
    }
    QString GetName() const override { return QCoreApplication::translate("Moldwork", "Template"); }
    ~CTemplateManagerKind() override
    {
        // At unload; the widget can only go while the application lives.
        if (m_dialog && QCoreApplication::instance())
            delete m_dialog.data();
    }

private:
    QPointer<CTemplateManagerDlg> m_dialog;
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
