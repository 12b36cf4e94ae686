// The whole program with the TRV-4610 plug-in against simulated access
// points: the device view opens a device's configuration window through the
// plug-in, the frame takes no input while it is open and takes input again
// on every way out; the firmware of three devices, one of them silent, is
// upgraded through the program's own FTP server with the progress shown; the
// view's group commands reach the workspace tree; and the dashboard lists
// every station of the devices at start-up. Each case runs in a
// network namespace of its own (the frame listens for traps on UDP 162).

#include "app/core/airwarden_app.h"
#include "app/core/main_frame.h"
#include "app/core/view_base.h"
#include "app/core/view_registry.h"
#include "app/groups/groups_area.h"
#include "app/inventory/device_commands.h"
#include "app/inventory/device_table_view.h"
#include "app/inventory/group_view.h"
#include "app/inventory/inventory_area.h"
#include "app/inventory/up_firmware_dlg.h"
#include "app/monitoring/general_form.h"
#include "app/monitoring/monitoring_area.h"
#include "app/widgets/wait_dlg.h"
#include "app/widgets/color_list_box.h"
#include "app/widgets/list_ctrl_ex.h"
#include "app/widgets/my_control_bar.h"
#include "app/core/tests/app_test_support.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "db/schema.h"
#include "platform/ado_database.h"
#include "platform/ado_recordset.h"
#include "platform/app_paths.h"
#include "platform/profile.h"
#include "tests/apsim/simulator_process.h"

#include <QApplication>
#include <QDir>
#include <QUrl>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStandardItemModel>
#include <QTest>
#include <QToolBox>

#include <gtest/gtest.h>

namespace {

constexpr char kModel[] = "TRV-9150";
constexpr char kOldFirmware[] = "v3.20r0010";
constexpr char kNewFirmware[] = "v3.30r0002";

QString MacKey(const QString &mac)
{
    return mac.toUpper().remove(QLatin1Char(':'));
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

class PluginHostTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        AppPaths::SetProgramFolder(QString());
        sim.reset();
    }

    // The program with the TRV-4610 plug-in, over `count` simulated devices
    // that the device view lists.
    void StartProgram(int count)
    {
        PrepareProgram(count);
        app = std::make_unique<CAirwardenApp>();
        ASSERT_TRUE(app->InitInstance()) << modal.Messages().join(QLatin1Char('\n')).toStdString();
        frame = app->MainFrame();
        ASSERT_NE(frame->FtpServer(), nullptr);
        for (const apsim::SimulatedDevice &device : sim->Devices())
            InsertDevice(device, *app->Database());
        ASSERT_TRUE(frame->SwitchView(QStringLiteral("Group")));
        view = qobject_cast<CGroupView *>(frame->CurrentView());
        ASSERT_NE(view, nullptr);
        view->ShowAllDevices();
        ASSERT_EQ(view->RowCount(), count);
    }

    // The program folder, the simulator and the profile of StartProgram.
    void PrepareProgram(int count)
    {
        apptest::EnsureGuiApp();
        QDir folder(program.path());
        ASSERT_TRUE(QFile::link(QDir(QStringLiteral(AW_DIST_DIR)).filePath(QStringLiteral("driver")),
                                folder.filePath(QStringLiteral("driver"))));
        folder.mkdir(QStringLiteral("plugins"));
        ASSERT_TRUE(QFile::link(QStringLiteral(AW_DIST_DIR "/plugins/trv4610.plx"),
                                folder.filePath(QStringLiteral("plugins/trv4610.plx"))));
        AppPaths::SetProgramFolder(program.path());

        apsim::SimulatorOptions options(count, {QStringLiteral("TRV-4610")});
        options.rebootSeconds = 2;
        options.flashSeconds = 0.3;
        // The devices fetch firmware from the program's FTP server.
        options.ftpPort = apptest::UseFreeFtpPort();
        sim = std::make_unique<apsim::SimulatorProcess>(options);
        ASSERT_TRUE(sim->Start()) << sim->LastError().toStdString();

        Profile profile(QString{});
        profile.WriteProfileInt(QStringLiteral("Option"), QStringLiteral("EnableLog"), 1);
        profile.WriteProfileString(QStringLiteral("Option"), QStringLiteral("DefaultUser"), QStringLiteral("admin"));
        profile.WriteProfileInt(QStringLiteral("Option"), QStringLiteral("DefaultUserLevel"), 0);
        profile.WriteProfileInt(QStringLiteral("Option"), QStringLiteral("SNMPPort"), sim->SnmpPort());
        profile.WriteProfileInt(QStringLiteral("Option"), QStringLiteral("SNMPResponseTimeOut"), 1);
        // Seconds: the transfer, the flash, the slack, the reboot.
        profile.WriteProfileInt(QStringLiteral("AdvanceSystem"), QStringLiteral("FWDownloadTime"), 3);
        profile.WriteProfileInt(QStringLiteral("AdvanceSystem"), QStringLiteral("FWFlashUpdateTime"), 2);
        profile.WriteProfileInt(QStringLiteral("AdvanceSystem"), QStringLiteral("TimingTolerance"), 1);
        profile.WriteProfileInt(QStringLiteral("AdvanceSystem"), QStringLiteral("RebootTime"), 3);

        RegisterCoreViews(CViewRegistry::Instance());
        RegisterGroupsArea(CViewRegistry::Instance());
        RegisterInventoryArea();
    }

    static void InsertDevice(const apsim::SimulatedDevice &device, CADODatabase &db)
    {
        CADORecordset rs(&db);
        rs.Open(QStringLiteral("DeviceTable"));
        rs.AddNew();
        rs.SetFieldValue(QStringLiteral("ModelName"), QLatin1String(kModel));
        rs.SetFieldValue(QStringLiteral("MacAddress"), MacKey(device.Mac()));
        rs.SetFieldValue(QStringLiteral("IPAddress"), device.Ip());
        // The loopback network: the workstation's 127.0.0.1 serves the firmware.
        rs.SetFieldValue(QStringLiteral("NetMask"), QStringLiteral("255.0.0.0"));
        rs.SetFieldValue(QStringLiteral("Location"), QStringLiteral("Lab"));
        rs.SetFieldValue(QStringLiteral("FirmwareVer"), device.Value(QStringLiteral("firmware")));
        rs.SetFieldValue(QStringLiteral("IsActive"), 1);
        rs.SetFieldValue(QStringLiteral("type"), 0);
        rs.SetFieldValue(QStringLiteral("IsNoSubNet"), 0);
        rs.Update();
    }

    void Select(const QList<int> &rows)
    {
        QItemSelectionModel *selection = view->ReportList()->selectionModel();
        selection->clearSelection();
        for (int row : rows)
            selection->select(view->Model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    void Command(int id) { MessageWindows::SendMessage(frame->FrameWindow(), WM_COMMAND, quintptr(id)); }

    // Update Config on the rows; the window once its first page has read
    // the device.
    QMainWindow *OpenWindow(const QList<int> &rows)
    {
        Select(rows);
        Command(DeviceCmd::UpdateConfig);
        QMainWindow *window = PluginWindow();
        if (window && !WaitForText(window, QStringLiteral("Firmware Version"), QLatin1String(kOldFirmware)))
            return nullptr;
        return window;
    }

    static bool WaitForText(QMainWindow *window, const QString &field, const QString &value)
    {
        return awtest::PumpUntil([&] {
            for (auto *label : window->findChildren<QLabel *>(field))
                if (label->text() == value)
                    return true;
            for (auto *edit : window->findChildren<QLineEdit *>(field))
                if (edit->text() == value)
                    return true;
            return false;
        }, 10000);
    }

    static void ClickItem(QMainWindow *window, int folder, const QString &text)
    {
        auto *bar = window->findChild<QToolBox *>(QStringLiteral("navigationBar"));
        ASSERT_NE(bar, nullptr);
        bar->setCurrentIndex(folder);
        auto *list = qobject_cast<QListWidget *>(bar->widget(folder));
        const QList<QListWidgetItem *> items = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
    }

    static QAction *MenuItem(QMainWindow *window, const QString &menuTitle, const QString &item)
    {
        for (QAction *menu : window->menuBar()->actions()) {
            if (menu->text() != menuTitle || !menu->menu())
                continue;
            for (QAction *action : menu->menu()->actions())
                if (action->text() == item)
                    return action;
        }
        return nullptr;
    }

    QStringList BarLines()
    {
        frame->MessageBar()->MessageList()->Model()->Flush();
        return frame->MessageBar()->MessageList()->Lines();
    }

    awtest::TempHome home;
    QTemporaryDir program;
    apptest::ModalRecorder modal;
    std::unique_ptr<apsim::SimulatorProcess> sim;
    std::unique_ptr<CAirwardenApp> app;
    CMainFrame *frame = nullptr;
    CGroupView *view = nullptr;
};

TEST_F(PluginHostTest, TheDeviceWindowTakesTheFramesInputUntilItGoesEveryWay)
{
    StartProgram(2);
    // Closing the window.
    QPointer<QMainWindow> window = OpenWindow({0});
    ASSERT_FALSE(window.isNull()) << modal.Messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(window->windowTitle(), QLatin1String(kModel));
    EXPECT_FALSE(frame->isEnabled());
    EXPECT_NE(view->Model()->Row(0).smallPicture, SmallPicture::Inactive) << "the device answered";
    // The window reads its first page when it opens; closed meanwhile, it
    // would ask to be closed later.
    ASSERT_TRUE(WaitForText(window, QStringLiteral("ipAddress"), sim->Devices().at(0).Ip()));
    EXPECT_TRUE(window->grab().save(QDir(apptest::OutputFolder()).filePath(QStringLiteral("device_window.png"))));
    ASSERT_TRUE(awtest::PumpUntil([&] { return window->close(); }, 8000));
    EXPECT_TRUE(frame->isEnabled());

    // Its Close command.
    window = OpenWindow({1});
    ASSERT_FALSE(window.isNull());
    EXPECT_FALSE(frame->isEnabled());
    ASSERT_TRUE(WaitForText(window, QStringLiteral("ipAddress"), sim->Devices().at(1).Ip()));
    QAction *close = MenuItem(window, QStringLiteral("&Home"), QStringLiteral("&Close"));
    ASSERT_NE(close, nullptr);
    close->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(frame->isEnabled());

    // The next command's PlugExit.
    window = OpenWindow({0});
    ASSERT_FALSE(window.isNull());
    EXPECT_FALSE(frame->isEnabled());
    EXPECT_TRUE(view->Commands().BindPluginForModel(QLatin1String(kModel)));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(PluginWindow(), nullptr);
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_TRUE(modal.Messages().isEmpty()) << modal.Messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(apptest::HistoryRows(*app->Database()).count(
                  QStringLiteral("Configure|admin|Update Configuration for some devices")), 3);
}

TEST_F(PluginHostTest, TheMultiDeviceApplyGivesTheFrameItsInputBack)
{
    StartProgram(2);
    QPointer<QMainWindow> window = OpenWindow({0, 1});
    ASSERT_FALSE(window.isNull()) << modal.Messages().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(frame->isEnabled());
    ClickItem(window, 1, QStringLiteral("Wireless"));
    ASSERT_TRUE(WaitForText(window, QStringLiteral("1103"), QStringLiteral("green field 42")));
    ClickItem(window, 1, QStringLiteral("LAN"));
    ASSERT_TRUE(WaitForText(window, QStringLiteral("ipAddress"), sim->Devices().at(0).Ip()));
    const QList<QPair<const char *, const char *>> lan = {
        {"ipAddress", "192.168.1.20"}, {"subnetMask", "255.255.255.0"}, {"gateway", "192.168.1.1"}};
    for (const auto &[name, value] : lan)
        window->findChild<CNotifyIPAddressCtrl *>(QLatin1String(name))->SetAddress(QLatin1String(value));
    auto *apply = window->findChild<QPushButton *>(QStringLiteral("apply"));
    ASSERT_NE(apply, nullptr);
    apply->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(modal.Messages().isEmpty()) << modal.Messages().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(frame->isEnabled());
}

// F1 opens the user guide in every window of the program, not only where
// the main window's shortcut reaches: in the device window, which holds the
// main window's input while it is open, and in a modal dialog, which blocks
// every other window.
TEST_F(PluginHostTest, F1OpensTheGuideInTheDeviceWindowAndInAModalDialog)
{
    QList<QUrl> opened;
    CMainFrame::SetHelpViewer([&](const QUrl &url) {
        opened << url;
        return true;
    });
    struct ViewerReset
    {
        ~ViewerReset() { CMainFrame::SetHelpViewer({}); }
    } reset;
    StartProgram(1);
    ASSERT_TRUE(QFile::link(QStringLiteral(AW_DIST_DIR "/help"), QDir(program.path()).filePath(QStringLiteral("help"))));
    const QUrl guide = QUrl::fromLocalFile(QDir(program.path()).filePath(QStringLiteral("help/index.html")));
    // F1 where the keyboard is in `window`, once it is the active one.
    const auto pressF1 = [](QWidget *window) {
        window->activateWindow();
        EXPECT_TRUE(awtest::PumpUntil([&] { return window->isActiveWindow(); }, 5000));
        QWidget *focus = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(focus, Qt::Key_F1);
    };

    QPointer<QMainWindow> window = OpenWindow({0});
    ASSERT_FALSE(window.isNull()) << modal.Messages().join(QLatin1Char('|')).toStdString();
    ASSERT_FALSE(frame->isEnabled());
    pressF1(window);
    EXPECT_EQ(opened, QList<QUrl>{guide});
    // Closed once its first pages have read the device.
    ASSERT_TRUE(WaitForText(window, QStringLiteral("ipAddress"), sim->Devices().at(0).Ip()));
    ASSERT_TRUE(awtest::PumpUntil([&] { return window->close(); }, 8000));
    ASSERT_TRUE(frame->isEnabled());

    // The device's Properties, shown modal as the program shows it.
    bool blocked = false;
    modal.SetDialogAnswer([&](QDialog *dialog) {
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->show();
        blocked = QApplication::activeModalWidget() == dialog;
        pressF1(dialog);
        dialog->hide();
        return int(QDialog::Rejected);
    });
    Select({0});
    Command(DeviceCmd::Properties);
    EXPECT_TRUE(blocked);
    EXPECT_EQ(opened, (QList<QUrl>{guide, guide}));

    // The main window: once per press.
    pressF1(frame);
    EXPECT_EQ(opened.size(), 3);
    EXPECT_TRUE(modal.Messages().isEmpty()) << modal.Messages().join(QLatin1Char('|')).toStdString();
}

TEST_F(PluginHostTest, TheProgramsEndClosesAnOpenWindow)
{
    StartProgram(1);
    QPointer<QMainWindow> window = OpenWindow({0});
    ASSERT_FALSE(window.isNull());
    app->ExitInstance();
    app.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(PluginWindow(), nullptr);
}

TEST_F(PluginHostTest, FirmwareOfThreeDevicesWithOneSilent)
{
    StartProgram(3);
    QTemporaryDir files;
    QByteArray image = QByteArray(kNewFirmware) + '\n';
    image += QByteArray(256 * 1024, '\xA5');
    const QString file = awtest::WriteFile(files, QStringLiteral("trv-330.bin"), image);
    ASSERT_TRUE(sim->Down(sim->Devices().at(1).Ip()));

    QStringList dialogModels;
    modal.SetDialogAnswer([&](QDialog *d) {
        auto *dialog = qobject_cast<CUpFirmwareDlg *>(d);
        if (!dialog)
            return int(QDialog::Rejected);
        dialogModels << dialog->ModelList()->ItemText(0, CUpFirmwareDlg::kModelColumn);
        dialog->ModelList()->SetItemText(0, CUpFirmwareDlg::kFileColumn, file);
        dialog->accept();
        return dialog->result();
    });
    // Every text the Result column shows, and whether the progress window
    // was up at the time.
    QList<QStringList> progress(3);
    bool progressWindowShown = true;
    QObject::connect(view->Model(), &QAbstractItemModel::dataChanged, view, [&](const QModelIndex &from) {
        if (from.column() > DeviceColumn::Result || from.row() >= 3)
            return;
        const QString text = view->Model()->Text(from.row(), DeviceColumn::Result);
        if (!text.isEmpty() && (progress[from.row()].isEmpty() || progress[from.row()].constLast() != text)) {
            progress[from.row()] << text;
            auto *wait = qobject_cast<CWaitDlg *>(QApplication::activeModalWidget());
            progressWindowShown = progressWindowShown && wait && wait->isVisible();
        }
    });
    Select({0, 1, 2});
    Command(DeviceCmd::UpgradeFirmware);

    EXPECT_EQ(dialogModels, QStringList{QLatin1String(kModel)});
    EXPECT_TRUE(progressWindowShown);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the progress window has gone";
    const QStringList lines = BarLines();
    for (int row : {0, 2}) {
        const apsim::SimulatedDevice device = sim->Devices().at(row);
        EXPECT_EQ(view->ItemText(row, DeviceColumn::Result), QStringLiteral("OK")) << row;
        ASSERT_FALSE(progress[row].isEmpty());
        EXPECT_GE(progress[row].size(), 4) << progress[row].join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(progress[row].constLast(), QStringLiteral("OK"));
        EXPECT_TRUE(std::any_of(lines.cbegin(), lines.cend(), [&](const QString &line) {
            return line.endsWith(MacKey(device.Mac()) + QStringLiteral(" Update F/W OK."));
        })) << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(sim->Devices().at(row).Value(QStringLiteral("firmware")), QLatin1String(kNewFirmware));
    }
    EXPECT_EQ(view->ItemText(1, DeviceColumn::Result), QStringLiteral("No Response!"));
    EXPECT_EQ(sim->Devices().at(1).Value(QStringLiteral("firmware")), QLatin1String(kOldFirmware));
    EXPECT_TRUE(apptest::HistoryRows(*app->Database())
                    .contains(QStringLiteral("Configure|admin|Update firmware for some devices")));
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_TRUE(modal.Messages().isEmpty()) << modal.Messages().join(QLatin1Char('|')).toStdString();

    // The file is proposed the next time.
    CADORecordset rs(app->Database());
    rs.Open(QStringLiteral("SELECT FirmwarePath FROM ModuleFWTable WHERE ModelName=?"), {QLatin1String(kModel)});
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_EQ(rs.GetFieldValue(0).toString(), file);
}

// A termination signal during a firmware upgrade: the upgrade runs inside the
// plug-in on this thread, so the program cancels it first; the call returns
// with the devices not done "Aborted!", and the log and the action log name
// the cut upgrade.
TEST_F(PluginHostTest, AShutDownCancelsARunningFirmwareUpgrade)
{
    StartProgram(3);
    QTemporaryDir files;
    QByteArray image = QByteArray(kNewFirmware) + '\n';
    image += QByteArray(64 * 1024, '\xA5');
    const QString file = awtest::WriteFile(files, QStringLiteral("trv-330.bin"), image);
    modal.SetDialogAnswer([&](QDialog *d) {
        auto *dialog = qobject_cast<CUpFirmwareDlg *>(d);
        if (!dialog)
            return int(QDialog::Rejected);
        dialog->ModelList()->SetItemText(0, CUpFirmwareDlg::kFileColumn, file);
        dialog->accept();
        return dialog->result();
    });
    EXPECT_EQ(app->CancelFirmwareUpgrades(), 0) << "nothing runs yet";
    // Once the devices show progress, the shut-down's cancel comes (tried
    // again at each change until the plug-in's queue runs).
    int cancelled = 0;
    bool cancelling = false;
    QObject::connect(view->Model(), &QAbstractItemModel::dataChanged, view, [&](const QModelIndex &from) {
        if (cancelled == 0 && !cancelling && from.column() <= DeviceColumn::Result && from.row() < 3
            && !view->Model()->Text(from.row(), DeviceColumn::Result).isEmpty()) {
            cancelling = true;
            cancelled = app->CancelFirmwareUpgrades();
            cancelling = false;
        }
    });
    Select({0, 1, 2});
    Command(DeviceCmd::UpgradeFirmware);

    EXPECT_EQ(cancelled, 1);
    int aborted = 0;
    for (int row = 0; row < 3; ++row)
        aborted += view->ItemText(row, DeviceColumn::Result) == QStringLiteral("Aborted!");
    EXPECT_GE(aborted, 1);
    const QString line = QStringLiteral("Firmware upgrade of the %1 devices cut by shut-down").arg(QLatin1String(kModel));
    EXPECT_TRUE(apptest::LogLines(home.FilePath(QStringLiteral("log.txt"))).contains(QStringLiteral("System|") + line));
    EXPECT_TRUE(apptest::HistoryRows(*app->Database()).contains(QStringLiteral("System|admin|") + line));
    EXPECT_EQ(app->CancelFirmwareUpgrades(), 0);
}

TEST_F(PluginHostTest, TheDeviceViewsGroupCommandsReachTheWorkspaceTree)
{
    StartProgram(1);
    QStringList dialogs;
    modal.SetDialogAnswer([&](QDialog *dialog) {
        dialogs << QLatin1String(dialog->metaObject()->className());
        return int(QDialog::Rejected);
    });
    for (int command : {WorkspaceCmd::CreateGroup, WorkspaceCmd::ExportGroups, WorkspaceCmd::ImportGroups})
        Command(command);
    EXPECT_EQ(frame->CurrentView(), view);
    EXPECT_EQ(dialogs, (QStringList{QStringLiteral("CCreateGroupDlg"), QStringLiteral("CGroupExportDlg"),
                                    QStringLiteral("QFileDialog")}));
}

// At start-up the program's own first client poll and the dashboard's poll
// read every device at once: the dashboard lists every station of the
// devices once, and the station history holds one reading of each.
TEST_F(PluginHostTest, TheDashboardListsEveryStationOfTheDevicesAtStartUp)
{
    PrepareProgram(3);
    RegisterMonitoringArea();
    {
        CADODatabase db;
        db.Open(CADODatabase::EmbeddedConnectionText());
        ASSERT_TRUE(EnsureEmbeddedSchema(db));
        for (const apsim::SimulatedDevice &device : sim->Devices())
            InsertDevice(device, db);
        db.Close();
    }
    // Slow replies, as of busy devices, keep both polls' reads of a device
    // under way together.
    for (const apsim::SimulatedDevice &device : sim->Devices())
        ASSERT_TRUE(sim->SetReplyDelay(device.Ip(), 150));
    app = std::make_unique<CAirwardenApp>();
    ASSERT_TRUE(app->InitInstance()) << modal.Messages().join(QLatin1Char('\n')).toStdString();
    frame = app->MainFrame();
    auto *form = qobject_cast<CGeneralForm *>(frame->CurrentView());
    ASSERT_NE(form, nullptr) << "the dashboard is the first view";

    // Two reads of each device, each answer logged as it comes.
    const auto answers = [&] {
        return apptest::LogLines(home.FilePath(QStringLiteral("log.txt"))).filter(QStringLiteral("ClientNumber:"));
    };
    ASSERT_TRUE(awtest::PumpUntil([&] { return answers().size() >= 6; }, 20000)) << answers().join('\n').toStdString();
    for (const QString &line : answers())
        EXPECT_TRUE(line.contains(QLatin1String("ClientNumber:3 "))) << line.toStdString();
    // What the dashboard lists: the nine stations, each once.
    const auto listed = [&] {
        QSet<QString> stations;
        QStandardItemModel *model = form->StationModel();
        for (int row = 0; row < model->rowCount(); ++row)
            stations << model->item(row, 0)->text() + QLatin1Char('@') + model->item(row, 1)->text();
        return stations;
    };
    ASSERT_TRUE(awtest::PumpUntil([&] { return form->StationModel()->rowCount() == 9 && listed().size() == 9; }, 5000))
        << form->StationModel()->rowCount();
    for (const apsim::SimulatedDevice &device : sim->Devices())
        for (int n = 1; n <= 3; ++n)
            EXPECT_TRUE(listed().contains(QStringLiteral("00115A00000%1@%2").arg(n).arg(device.Ip())))
                << device.Ip().toStdString() << " station " << n;
    CADORecordset history(app->Database());
    history.Open(QStringLiteral("SELECT COUNT(*) FROM StationTable"));
    EXPECT_EQ(history.GetFieldValue(0).toInt(), 9) << "one reading of each device";
    EXPECT_TRUE(modal.Messages().isEmpty()) << modal.Messages().join(QLatin1Char('\n')).toStdString();
}

} // namespace
