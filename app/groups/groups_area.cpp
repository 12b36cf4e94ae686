/*
 * Connects the groups area to the running application. An adapter answers the host interface from
 * the application object, the registry gets a factory for the navigation tree, and the device
 * picker gets a function that runs the pick dialog. Both look the application up when they are
 * called, so registering does not need it yet.
 */
#include "app/groups/groups_area.h"

#include "app/core/airwarden_app.h"
#include "app/core/device_picker.h"
#include "app/core/view_registry.h"
#include "app/core/view_switcher.h"
#include "app/groups/device_pick_dlg.h"
#include "app/groups/groups_host.h"
#include "app/groups/left_tree_view.h"
#include "app/groups/template_kinds.h"
#include "common/controls/modal_seam.h"

namespace {

constexpr char kDeviceViewClass[] = "CGroupView";

// The application object as the groups area sees it.
class CAppGroupsHost : public CGroupsHost
{
public:
    explicit CAppGroupsHost(CAirwardenApp &app) : m_app(app) {}

    CADODatabase *Database() const override { return m_app.Database(); }
    QString UserName() const override { return m_app.UserName(); }
    int UserLevel() const override { return m_app.UserLevel(); }
    void AppLog(const QString &category, const QString &action) override { m_app.AppLog(category, action); }

    QStringList ModelNames() const override
    {
        QStringList names;
        for (const PluginRecord &record : m_app.Plugins().Records())
            names << record.model;
        return names;
    }

    QStringList TemplateKindNames() const override { return ::TemplateKindNames(m_app.TemplateLibrary()); }

    CViewBase *DeviceView() const override
    {
        const CMainFrame *frame = m_app.MainFrame();
        return frame ? frame->Views()->View(QLatin1String(kDeviceViewClass)) : nullptr;
    }

private:
    CAirwardenApp &m_app;
};

// The tree owns its host, so the host lives exactly as long as the tree.
class CAppLeftTreeView : public CLeftTreeView
{
public:
    // The base takes its reference before m_host takes ownership. The move changes the owner and
    // not the object's address, so the reference stays good.
    CAppLeftTreeView(std::unique_ptr<CGroupsHost> host, QWidget *parent)
        : CLeftTreeView(*host, parent), m_host(std::move(host))
    {
    }

private:
    // Destroyed before the base part, so ~CLeftTreeView must not ask the host for anything.
    std::unique_ptr<CGroupsHost> m_host;
};

bool PickProgramDevices(QWidget *parent, const QString &mode, QStringList *addresses, QStringList *models)
{
    CAirwardenApp *app = CAirwardenApp::Instance();
    if (!app)
        return false;
    // Declared before the dialog that refers to it, so it is destroyed after the dialog.
    CAppGroupsHost host(*app);
    CDevicePickDlg dialog(host, parent);
    dialog.SetMode(mode);
    // A rejected dialog leaves both output lists untouched.
    if (ModalSeam::Exec(&dialog) == QDialog::Rejected)
        return false;
    *addresses = dialog.IpAddresses();
    *models = dialog.ModelNames();
    return true;
}

} // namespace

void RegisterGroupsArea(CViewRegistry &registry)
{
    SetDevicePicker(&PickProgramDevices);
    registry.Register(QLatin1String(kWorkspaceViewClass), [](QWidget *parent) -> CViewBase * {
        CAirwardenApp *app = CAirwardenApp::Instance();
        if (!app)
            return nullptr;
        return new CAppLeftTreeView(std::make_unique<CAppGroupsHost>(*app), parent);
    });
}
