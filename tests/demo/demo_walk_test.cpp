// The demo as a new user walks it: the whole program started from the demo's
// program folder (laid out as scripts/demo lays it out) with the demo's
// profile, beside simulated access points of the five models in a device
// network of its own (10.77.1.1 and on, the demo's addresses and ports); the
// frame's Discover finds them; each model's window opens from the device
// view's Update Config, and every page of it, by each bar item and each menu
// command, reads the device without an error in its status line, a read
// that failed or a message box, and shows its lists under headers that span
// them, with columns that fit them (no scroll bar for a few pixels) and
// each value under its heading.

#include "app/core/airwarden_app.h"
#include "app/core/main_frame.h"
#include "app/inventory/device_table_view.h"
#include "app/models/device_row_record.h"
#include "app/inventory/group_view.h"
#include "app/inventory/inventory_commands.h"
#include "app/core/tests/app_test_support.h"
#include "app/program_run.h"
#include "common/controls/settings_page.h"
#include "common/message_table.h"
#include "platform/app_paths.h"
#include "platform/message_window.h"
#include "platform/profile.h"
#include "tests/apsim/simulator_process.h"
#include "tests/demo/demo_test_support.h"
#include "tests/support/layout_settle.h"
#include "tests/support/list_headers.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBox>

#include <gtest/gtest.h>

#include <iostream>

namespace {

// One model's window in the demo: the simulator's model, the model name its
// devices report, the demo's choice and the plug-in that then serves it.
struct DemoWindow
{
    const char *simulated;
    const char *reported;
    bool trv9150;
    const char *plugin;
};

std::string WindowName(const ::testing::TestParamInfo<DemoWindow> &info)
{
    QString name = QLatin1String(info.param.simulated) + QStringLiteral("_") + QLatin1String(info.param.plugin);
    return name.remove(u'-').replace(u'.', u'_').toStdString();
}

// The demo's simulator: its five models in turn from 10.77.1.1 on.
const QStringList kDemoModels = {QStringLiteral("TRV-4610"), QStringLiteral("TRV-9150"), QStringLiteral("TRV-6830"),
                                 QStringLiteral("TRV-6840"), QStringLiteral("TRX-5720")};

// Whether a status-line text reports an error: it holds one of the error
// texts of the SNMP layer, the protocol or the common library (their
// messages other than "Ok!").
bool IsErrorText(const QString &text)
{
    const auto holds = [&text](const MessageTable &table, int first) {
        for (int i = first; i < table.Count(); ++i) {
            const QString error = table.Text(i).trimmed();
            if (!error.isEmpty() && text.contains(error))
                return true;
        }
        return false;
    };
    return holds(CommonMessages(), 1) || holds(SnmpLayerMessages(), 1) || holds(PduErrorMessages(), 0) ||
           holds(SnmpV3Messages(), 0) || holds(SnmpUsmMessages(), 0) || holds(SnmpClassMessages(), 0);
}

// The plug-in's window while it is shown.
QMainWindow *PluginWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("pluginFrame") && widget->isVisible())
            return qobject_cast<QMainWindow *>(widget);
    }
    return nullptr;
}

// What one visit of a page came to: the status line's texts while it read,
// the reads that failed and the message boxes it showed.
struct Visit
{
    QString how;        // "bar: Basic > LAN", "menu: &Basic > &LAN"
    QString title;      // the window's title strip afterwards
    QString status;     // the status line once the page had read
    QStringList failures;
};

class DemoWalk : public ::testing::TestWithParam<DemoWindow>
{
protected:
    void TearDown() override
    {
        if (window)
            awtest::PumpUntil([this] { return !AnyBusy() && window->close(); }, 10000);
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        AppPaths::SetProgramFolder(QString());
        sim.reset();
    }

    // The demo up to its device view: the program folder, the simulator, the
    // program logged in by itself, the view's devices discovered.
    void StartDemo()
    {
        apptest::EnsureGuiApp();
        const QString folder = program.filePath(QStringLiteral("program"));
        QString error;
        ASSERT_TRUE(demotest::LayOutProgramFolder(folder, GetParam().trv9150, &error)) << error.toStdString();
        AppPaths::SetProgramFolder(folder);

        apsim::SimulatorOptions options(int(kDemoModels.size()), kDemoModels);
        options.firstAddress = QStringLiteral("10.77.1.1");
        options.snmpPort = 161;
        options.zemp = true;
        options.rebootSeconds = 5;
        sim = std::make_unique<apsim::SimulatorProcess>(options);
        ASSERT_TRUE(sim->Start()) << sim->LastError().toStdString();

        // The demo's profile: the log, and the login of the administrator.
        Profile profile(QString{});
        profile.WriteProfileInt(QStringLiteral("Option"), QStringLiteral("EnableLog"), 1);
        profile.WriteProfileString(QStringLiteral("Option"), QStringLiteral("DefaultUser"), QStringLiteral("admin"));

        RegisterProgramAreas();
        app = std::make_unique<CAirwardenApp>();
        ASSERT_TRUE(app->InitInstance()) << modal.Messages().join(u'\n').toStdString();
        frame = app->MainFrame();
        ASSERT_TRUE(frame->SwitchView(QStringLiteral("Group")));
        view = qobject_cast<CGroupView *>(frame->CurrentView());
        ASSERT_NE(view, nullptr);
        MessageWindows::SendMessage(frame->FrameWindow(), WM_COMMAND, quintptr(DeviceCmd::Discover));
        ASSERT_TRUE(awtest::PumpUntil([this] { return view->Model()->rowCount() == int(kDemoModels.size()); }, 30000))
            << view->Model()->rowCount() << " devices; " << modal.Messages().join(u'|').toStdString();
    }

    // Update Config on the device of the case's model; the window once its
    // first pages have read.
    void OpenWindow()
    {
        QString ip;
        for (const apsim::SimulatedDevice &device : sim->Devices()) {
            if (device.Model() == QLatin1String(GetParam().simulated))
                ip = device.Ip();
        }
        ASSERT_FALSE(ip.isEmpty());
        int row = -1;
        for (int r = 0; r < view->Model()->rowCount(); ++r) {
            if (view->Model()->Text(r, DeviceColumn::IpAddress) == ip)
                row = r;
        }
        ASSERT_GE(row, 0) << ip.toStdString();
        EXPECT_EQ(view->Model()->Text(row, DeviceColumn::ModelName), QLatin1String(GetParam().reported));
        const PluginRecord *record = app->Plugins().FindLoadedForModel(QLatin1String(GetParam().reported));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(QFileInfo(record->filePath).fileName(), QLatin1String(GetParam().plugin));

        QItemSelectionModel *selection = view->ReportList()->selectionModel();
        selection->clearSelection();
        selection->select(view->Model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        MessageWindows::SendMessage(frame->FrameWindow(), WM_COMMAND, quintptr(DeviceCmd::UpdateConfig));
        window = PluginWindow();
        ASSERT_FALSE(window.isNull()) << modal.Messages().join(u'|').toStdString();
        EXPECT_EQ(window->windowTitle(), QLatin1String(GetParam().reported));
        Watch();
        ASSERT_TRUE(Settle());
    }

    // Hears every page's reads and the status line.
    void Watch()
    {
        for (CSettingsPage *page : window->findChildren<CSettingsPage *>()) {
            QObject::connect(page, &CSettingsPage::Loaded, window, [this, page](bool ok) {
                if (!ok)
                    failures << QStringLiteral("read failed on %1: %2").arg(page->objectName(), Status());
            });
        }
        QObject::connect(window->statusBar(), &QStatusBar::messageChanged, window,
                         [this](const QString &text) { statuses << text; });
    }

    bool AnyBusy() const
    {
        const QList<CSettingsPage *> pages = window->findChildren<CSettingsPage *>();
        return std::any_of(pages.cbegin(), pages.cend(), [](const CSettingsPage *page) { return page->IsBusy(); });
    }

    bool Settle() { return awtest::PumpUntil([this] { return !AnyBusy(); }, 30000); }

    QString Status() const { return window->statusBar()->currentMessage(); }
    QString Title() const
    {
        auto *title = window->findChild<QLabel *>(QStringLiteral("pageTitle"));
        return title ? title->text() : QString();
    }

    // Runs one way to a page and keeps what it came to.
    Visit VisitBy(const QString &how, const std::function<void()> &go)
    {
        failures.clear();
        statuses.clear();
        const qsizetype boxesBefore = modal.Messages().size();
        go();
        Visit visit;
        visit.how = how;
        if (!Settle())
            visit.failures << QStringLiteral("still reading after 30 s");
        visit.title = Title();
        visit.status = Status();
        visit.failures << failures;
        // Every list of the page under a header that spans it.
        if (!awtest::SettleLayouts(window))
            visit.failures << QStringLiteral("layout still moving");
        for (const QString &list : awtest::ShortListHeaders(window))
            visit.failures << QStringLiteral("list: ") + list;
        // ... and columns that fit it, or overrun it by more than a column.
        for (const QString &list : awtest::LittleSidewaysScrolls(window))
            visit.failures << QStringLiteral("list: ") + list;
        // ... and each value under its column's heading.
        for (const QString &list : awtest::ValuesBesideHeadings(window))
            visit.failures << QStringLiteral("list: ") + list;
        for (const QString &text : std::as_const(statuses)) {
            if (IsErrorText(text))
                visit.failures << QStringLiteral("status line: ") + text;
        }
        for (const QString &box : modal.Messages().mid(boxesBefore))
            visit.failures << QStringLiteral("message box: ") + box;
        return visit;
    }

    // Every bar item of every folder, then every menu command that shows a
    // page (not Close, not About).
    QList<Visit> WalkEveryPage()
    {
        QList<Visit> visits;
        auto *bar = window->findChild<QToolBox *>(QStringLiteral("navigationBar"));
        EXPECT_NE(bar, nullptr);
        for (int folder = 0; bar && folder < bar->count(); ++folder) {
            auto *list = qobject_cast<QListWidget *>(bar->widget(folder));
            for (int row = 0; list && row < list->count(); ++row) {
                const QString item = list->item(row)->text();
                Visit visit = VisitBy(QStringLiteral("bar: %1 > %2").arg(bar->itemText(folder), item), [&] {
                    bar->setCurrentIndex(folder);
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                      list->visualItemRect(list->item(row)).center());
                });
                // The bar names the page by its item.
                if (visit.title != item)
                    visit.failures << QStringLiteral("title \"%1\"").arg(visit.title);
                Picture(visit, visits.size());
                visits << visit;
            }
        }
        for (QAction *menu : window->menuBar()->actions()) {
            if (!menu->menu())
                continue;
            for (QAction *action : menu->menu()->actions()) {
                if (action->isSeparator() || !action->isEnabled() || action->text() == QLatin1String("&Close") ||
                    action->text() == QLatin1String("&About"))
                    continue;
                Visit visit = VisitBy(QStringLiteral("menu: %1 > %2").arg(menu->text(), action->text()),
                                      [action] { action->trigger(); });
                visits << visit;
            }
        }
        return visits;
    }

    void Picture(const Visit &visit, qsizetype number)
    {
        const QString folder = apptest::OutputFolder() + QStringLiteral("/demo/") +
                               QString::fromStdString(WindowName({GetParam(), 0}));
        QDir().mkpath(folder);
        QString name = visit.title;
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
        window->grab().save(QStringLiteral("%1/%2_%3.png").arg(folder).arg(number, 2, 10, QLatin1Char('0')).arg(name));
    }

    QTemporaryDir program;
    awtest::TempHome home;
    apptest::ModalRecorder modal;
    std::unique_ptr<apsim::SimulatorProcess> sim;
    std::unique_ptr<CAirwardenApp> app;
    CMainFrame *frame = nullptr;
    CGroupView *view = nullptr;
    QPointer<QMainWindow> window;
    QStringList failures;
    QStringList statuses;
};

TEST_P(DemoWalk, EveryPageOfTheModelsWindowReadsItsDevice)
{
    StartDemo();
    if (HasFatalFailure())
        return;
    OpenWindow();
    if (HasFatalFailure())
        return;
    const QList<Visit> visits = WalkEveryPage();
    EXPECT_GE(visits.size(), 10);
    QStringList faults;
    for (const Visit &visit : visits) {
        std::cout << visit.how.toStdString() << " | " << visit.title.toStdString() << " | "
                  << visit.status.toStdString() << "\n";
        for (const QString &failure : visit.failures)
            faults << visit.how + QStringLiteral(": ") + failure;
    }
    EXPECT_EQ(faults, QStringList()) << faults.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Models, DemoWalk,
                         ::testing::Values(DemoWindow{"TRV-4610", "TRV-9150", false, "trv4610.plx"},
                                           DemoWindow{"TRV-9150", "TRV-9150", false, "trv4610.plx"},
                                           DemoWindow{"TRV-9150", "TRV-9150", true, "trv9150.plx"},
                                           DemoWindow{"TRV-6830", "TRV-6830", false, "trv6830.plx"},
                                           DemoWindow{"TRV-6840", "TRV-6840", false, "trv6840.plx"},
                                           DemoWindow{"TRX-5720", "TRX-4873", false, "trx5720.plx"}),
                         WindowName);

} // namespace
