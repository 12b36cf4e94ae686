/*
 * Connects the reports to the running application and enters them in the frame's list of views.
 * RegisterReportsArea stores a factory function beside each view name; a MakeReport factory
 * creates a fresh host adapter and a report that owns it. The adapter keeps no state: its getters
 * look up the application object at each call and fall back to a fixed answer when there is none.
 * The survey view differs in taking the program's document in place of a host.
 */
#include "app/reports/reports_area.h"

#include "app/core/airwarden_app.h"
#include "app/core/airwarden_doc.h"
#include "app/core/device_picker.h"
#include "app/core/frame_areas.h"
#include "app/core/main_frame.h"
#include "app/core/main_frame_protocol.h"
#include "app/core/plugin_loader.h"
#include "app/reports/association_report.h"
#include "app/reports/channel_report.h"
#include "app/reports/report_host.h"
#include "app/reports/rogue_report.h"
#include "app/reports/security_report.h"
#include "app/reports/survey_view.h"
#include "app/reports/syslog_report.h"
#include "app/reports/traffic_report.h"

#include <memory>

namespace {

// The application object as the reports see it.
class CAppReportHost : public CReportHost
{
public:
    CADODatabase *Database() const override
    {
        CAirwardenApp *app = CAirwardenApp::Instance();
        // Callers must expect null; the rogue report's LoadClasses, for one, then returns false.
        return app ? app->Database() : nullptr;
    }
    int UserLevel() const override
    {
        CAirwardenApp *app = CAirwardenApp::Instance();
        // With no application the user counts as a guest, so CReportView::IsGuest gives true.
        return app ? app->UserLevel() : kReportGuestLevel;
    }
    QString UserName() const override
    {
        CAirwardenApp *app = CAirwardenApp::Instance();
        return app ? app->UserName() : QString();
    }
    QStringList GroupCategoryNames() const override
    {
        CAirwardenApp *app = CAirwardenApp::Instance();
        // Application, frame and tree are tested in turn, so the list is empty if one of them is
        // absent.
        const CMainFrame *frame = app ? app->MainFrame() : nullptr;
        const CWorkspaceViewBase *tree = frame ? frame->Workspace() : nullptr;
        return tree ? tree->GroupCategoryNames() : QStringList();
    }
    QList<PluginExports> Plugins() const override
    {
        QList<PluginExports> plugins;
        if (CAirwardenApp *app = CAirwardenApp::Instance()) {
            // Record order is kept, and it matters: the rogue report takes the first plug-in that
            // fits a device's model.
            for (const PluginRecord &record : app->Plugins().Records())
                plugins << record.exports;
        }
        return plugins;
    }
    void PostToFrame(quint32 message) override { MessageWindows::PostMessage(FindMainFrameWindow(), message); }
    int SysLogCountNotice() const override
    {
        CAirwardenApp *app = CAirwardenApp::Instance();
        // All three count notices fall back to 1000 without an application object.
        return app ? app->Options().syslogCountNotice : 1000;
    }
    int TrafficCountNotice() const override
    {
        CAirwardenApp *app = CAirwardenApp::Instance();
        return app ? app->Options().trafficCountNotice : 1000;
    }
    int EventCountNotice() const override
    {
        CAirwardenApp *app = CAirwardenApp::Instance();
        return app ? app->Options().eventCountNotice : 1000;
    }
    bool PickDevices(QWidget *parent, QStringList *addresses, QStringList *models) override
    {
        return ::PickDevices(parent, QStringLiteral("Select"), addresses, models);
    }
};

// A report that owns its host, so the host lives exactly as long as the view.
template <class Form>
class CAppReport : public Form
{
public:
    // The base is built first, from *host, while the parameter still owns it. The move then
    // changes the owner but not the host's address, so the report's reference stays good. At
    // destruction members go before the base, so a report's destructor must not call its host.
    CAppReport(std::unique_ptr<CReportHost> host, QWidget *parent) : Form(*host, parent), m_host(std::move(host)) {}

private:
    std::unique_ptr<CReportHost> m_host;
};

// The address of each instance serves as a view factory, so a form used here needs a constructor
// taking a host and a parent.
template <class Form>
CViewBase *MakeReport(QWidget *parent)
{
    return new CAppReport<Form>(std::make_unique<CAppReportHost>(), parent);
}

// The survey view over the program's document.
CViewBase *MakeSurveyView(QWidget *parent)
{
    // Without an application the view is given a null document.
    CAirwardenApp *app = CAirwardenApp::Instance();
    return new CToolFloorcastView(app ? app->GetDocument() : nullptr, parent);
}

} // namespace

void RegisterReportsArea()
{
    FrameArea area;
    area.name = QStringLiteral("reports");
    area.views = {{QStringLiteral("CReportAssociateForm"), &MakeReport<CReportAssociateForm>},
                  {QStringLiteral("CReportChanForm"), &MakeReport<CReportChanForm>},
                  {QStringLiteral("CReportSecurityForm"), &MakeReport<CReportSecurityForm>},
                  {QStringLiteral("CReportSysLogView"), &MakeReport<CReportSysLogView>},
                  {QStringLiteral("CReportTrafficFormView"), &MakeReport<CReportTrafficFormView>},
                  {QStringLiteral("CReportRogueAPView"), &MakeReport<CReportRogueAPView>},
                  {QStringLiteral("CToolFloorcastView"), &MakeSurveyView}};
    // The area is moved from here and must not be read afterwards.
    CFrameAreas::Instance().Register(std::move(area));
}
