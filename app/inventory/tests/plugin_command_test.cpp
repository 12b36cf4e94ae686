// The device view's plug-in commands against the inventory's test plug-ins,
// which record every export the view calls: Update Config (the window's
// exports, in order, and the refusals before them), Upgrade Firmware (one
// call per model, the firmware file dialog, the progress window and its
// cancel), the firmware file dialog itself with ModuleFWTable, and the
// commands the view hands to the workspace tree.

#include "app/core/view_base.h"
#include "app/inventory/device_commands.h"
#include "app/inventory/group_view.h"
#include "app/inventory/inventory_texts.h"
#include "app/inventory/plugin_entries.h"
#include "app/inventory/up_firmware_dlg.h"
#include "app/widgets/wait_dlg.h"
#include "app/widgets/list_ctrl_ex.h"
#include "common/snmp/snmp_session.h"
#include "inventory_test_support.h"
#include "platform/ado_recordset.h"
#include "app/core/main_frame.h"
#include "platform/ftp_server.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <dlfcn.h>

using invtest::InsertDevice;

namespace {

QString CommandText(int id)
{
    return InventoryText(id);
}

QString Formatted(int id, const QString &value)
{
    return CommandText(id).replace(QLatin1String("%s"), value);
}

using CallsFn = const char *(*)();
using ResetFn = void (*)(int);

// Calls of a model's test plug-in since the last Reset.
class PluginCalls
{
public:
    void Bind(const CPluginRegistry &plugins, const QString &model)
    {
        void *module = plugins.FindModuleForModel(model);
        m_calls = reinterpret_cast<CallsFn>(dlsym(module, "TestPluginCalls"));
        m_reset = reinterpret_cast<ResetFn>(dlsym(module, "TestPluginReset"));
    }
    QStringList Calls() const
    {
        const QString text = QString::fromUtf8(m_calls());
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }
    // `upgradeWaitMs`: how long an upgrade keeps turning the events.
    void Reset(int upgradeWaitMs = 0) { m_reset(upgradeWaitMs); }

private:
    CallsFn m_calls = nullptr;
    ResetFn m_reset = nullptr;
};

class PluginCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitSnmpSession(host.home.Path(), QString()));
        host.LoadPlugins();
        calls9150.Bind(host.plugins, QStringLiteral("TRV-9150"));
        calls4873.Bind(host.plugins, QStringLiteral("TRX-4873"));
        // The reachability get goes to loopback, where nobody answers.
        host.options.snmpResponseTimeOut = 20;
        host.ftpServer = &server;
        calls9150.Reset();
        calls4873.Reset();
    }
    void TearDown() override
    {
        view.reset();
        ExitSnmpSession();
    }

    // Three devices: two TRV-9150 and a TRX-4873.
    void MakeView()
    {
        InsertDevice(*host.db, {.model = "TRV-9150", .mac = "0000000000B1", .ip = "127.0.0.21", .firmware = "v3.20r0010eu"});
        InsertDevice(*host.db, {.model = "TRX-4873", .mac = "0000000000B2", .ip = "127.0.0.22", .firmware = "v1.05"});
        InsertDevice(*host.db, {.model = "TRV-9150", .mac = "0000000000B3", .ip = "127.0.0.23", .firmware = "v3.20r0010"});
        view = std::make_unique<CGroupView>(host);
        view->ShowAllDevices();
        ASSERT_EQ(view->Model()->rowCount(), 3);
    }
    int Row(const char *ip) const { return view->FindRowByIp(QLatin1String(ip)); }
    void Select(const QList<const char *> &ips)
    {
        QList<int> rows;
        for (const char *ip : ips)
            rows << Row(ip);
        invtest::SelectRows(*view, rows);
    }

    invtest::TestHost host;
    CFTPServer server;
    PluginCalls calls9150;
    PluginCalls calls4873;
    std::unique_ptr<CGroupView> view;
};

// ---------------------------------------------------------------- Update Config

TEST_F(PluginCommandTest, UpdateConfigHandsTheFirstRowsDeviceToItsPluginsWindow)
{
    host.options.snmpPort = 16161;
    host.options.snmpResponseTimeOut = 30;
    MakeView();
    invtest::Modal modal;
    Select({"127.0.0.21"});
    view->OnDeviceCommand(DeviceCmd::UpdateConfig);
    EXPECT_EQ(calls9150.Calls(), (QStringList{QStringLiteral("SetSnmpParameter 127.0.0.21 public private 16161 30"),
                                              QStringLiteral("Init eu 3 20 server"),
                                              QStringLiteral("SetAsIndividual"), QStringLiteral("Show")}));
    EXPECT_TRUE(modal.messages.isEmpty()) << modal.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(host.logFile, QStringList{QStringLiteral("UPconfig|before initPlugbyModule")});
    EXPECT_EQ(host.history, QStringList{QStringLiteral("Configure|Update Configuration for some devices")});
    // Nobody answers at that address: the row shows the inactive picture.
    EXPECT_EQ(view->Model()->Row(Row("127.0.0.21")).smallPicture, SmallPicture::Inactive);

    // Several rows: the first one's model and address, the plug-in's
    // multi-device mode; the window bound before is closed first.
    calls9150.Reset();
    Select({"127.0.0.23", "127.0.0.22", "127.0.0.21"});
    view->OnDeviceCommand(DeviceCmd::UpdateConfig);
    EXPECT_EQ(calls9150.Calls(), (QStringList{QStringLiteral("Exit"),
                                              QStringLiteral("SetSnmpParameter 127.0.0.21 public private 16161 30"),
                                              QStringLiteral("Init eu 3 20 server"),
                                              QStringLiteral("SetAsMultiple"), QStringLiteral("Show")}));
    EXPECT_TRUE(calls4873.Calls().isEmpty()) << "only the first row's model chooses the plug-in";

    // The window of another model replaces it; the view's end closes the last.
    calls9150.Reset();
    Select({"127.0.0.22"});
    view->OnDeviceCommand(DeviceCmd::UpdateConfig);
    EXPECT_EQ(calls9150.Calls(), QStringList{QStringLiteral("Exit")});
    EXPECT_EQ(calls4873.Calls().constLast(), QStringLiteral("Show"));
    view.reset();
    EXPECT_EQ(calls4873.Calls().constLast(), QStringLiteral("Exit"));
}

struct Refusal
{
    const char *name;
    std::function<void(CGroupView &, invtest::TestHost &)> arrange;
    int text;
};

class UpdateConfigRefusal : public PluginCommandTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(UpdateConfigRefusal, TellsWhyAndCallsNoPlugin)
{
    MakeView();
    InsertDevice(*host.db, {.model = "TRV-0000", .mac = "0000000000B4", .ip = "127.0.0.24"});
    view->ShowAllDevices();
    invtest::SelectRows(*view, {Row("127.0.0.21")});
    GetParam().arrange(*view, host);
    invtest::Modal modal;
    view->OnDeviceCommand(DeviceCmd::UpdateConfig);
    EXPECT_EQ(modal.messages, QStringList{CommandText(GetParam().text)});
    const QStringList calls = calls9150.Calls();
    EXPECT_TRUE(calls.isEmpty()) << calls.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(host.history.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, UpdateConfigRefusal, ::testing::Values(
    Refusal{"NoFtpServer", [](CGroupView &, invtest::TestHost &h) { h.ftpServer = nullptr; },
            InventoryTextId::FtpServerIncorrect},
    Refusal{"NoSelection", [](CGroupView &v, invtest::TestHost &) { invtest::SelectRows(v, {}); },
            InventoryTextId::NoDeviceSelected},
    Refusal{"SetIpPending", [](CGroupView &v, invtest::TestHost &) {
                const int row = v.FindRowByIp(QStringLiteral("127.0.0.23"));
                v.Model()->Record(row).setIpPending = true;
                invtest::SelectRows(v, {v.FindRowByIp(QStringLiteral("127.0.0.21")), row});
            }, InventoryTextId::DevicesBusy},
    Refusal{"OutsideTheSubnets", [](CGroupView &v, invtest::TestHost &) {
                v.Model()->SetSmallPicture(v.FindRowByIp(QStringLiteral("127.0.0.21")), SmallPicture::Outside);
            }, InventoryTextId::CannotConfigure},
    Refusal{"NoPluginForTheModel", [](CGroupView &v, invtest::TestHost &) {
                invtest::SelectRows(v, {v.FindRowByIp(QStringLiteral("127.0.0.24"))});
            }, InventoryTextId::ModuleNotSupported}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PluginCommandTest, ARemoteFtpServerNeedsNoServerOfTheProgram)
{
    host.ftpServer = nullptr;
    host.options.ftpMethod = 1;
    MakeView();
    invtest::Modal modal;
    Select({"127.0.0.21"});
    view->OnDeviceCommand(DeviceCmd::UpdateConfig);
    EXPECT_TRUE(modal.messages.isEmpty());
    EXPECT_TRUE(calls9150.Calls().contains(QStringLiteral("Init eu 3 20 none")));
}

TEST_F(PluginCommandTest, AGuestOpensNoWindow)
{
    host.level = CGroupView::kGuestLevel;
    MakeView();
    Select({"127.0.0.21"});
    view->Commands().OnPluginCommand(DeviceCmd::UpdateConfig);
    view->Commands().OnPluginCommand(DeviceCmd::UpgradeFirmware);
    EXPECT_TRUE(calls9150.Calls().isEmpty());
}

struct VersionCase
{
    const char *firmware;
    const char *region;
    int major;
    int minor;
};

class FirmwareVersionText : public ::testing::TestWithParam<VersionCase> {};

TEST_P(FirmwareVersionText, GivesRegionAndVersionNumbers)
{
    const FirmwareVersion version = ParseFirmwareVersion(QLatin1String(GetParam().firmware));
    EXPECT_EQ(version.region, QLatin1String(GetParam().region));
    EXPECT_EQ(version.major, GetParam().major);
    EXPECT_EQ(version.minor, GetParam().minor);
}

INSTANTIATE_TEST_SUITE_P(Texts, FirmwareVersionText, ::testing::Values(
    VersionCase{"v3.20r0010", "us", 3, 20}, VersionCase{"v2.05r0001au", "au", 2, 5},
    VersionCase{"v1.7xhu", "hu", 1, 7}, VersionCase{"v4.10EU", "us", 4, 10},
    VersionCase{"v3.2", "us", 3, 2}, VersionCase{"", "us", 0, 0}, VersionCase{"u2", "u2", 2, 0}));

TEST(PluginAgentAddress, IsInNetworkByteOrder)
{
    const uint32_t address = PluginAgentAddress(QStringLiteral("127.1.2.3"));
    const auto *bytes = reinterpret_cast<const unsigned char *>(&address);
    EXPECT_EQ((QList<int>{bytes[0], bytes[1], bytes[2], bytes[3]}), (QList<int>{127, 1, 2, 3}));
    EXPECT_EQ(PluginAgentAddress(QStringLiteral("not an address")), 0u);
}

// ---------------------------------------------------------------- firmware file dialog

class UpFirmwareDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        file9150 = awtest::WriteFile(files, QStringLiteral("trv-9150.bin"), "image");
        file4873 = awtest::WriteFile(files, QStringLiteral("trx-4873.tfp"), "image");
        host.db->Execute(QStringLiteral("INSERT INTO ModuleFWTable (ModelName, FirmwarePath) VALUES (?, ?)"),
                         {QStringLiteral("TRV-9150"), file9150});
    }
    QStringList Stored()
    {
        QStringList rows;
        CADORecordset rs(host.db.get());
        rs.Open(QStringLiteral("SELECT * FROM ModuleFWTable ORDER BY ModelName"));
        for (; !rs.IsEOF(); rs.MoveNext())
            rows << rs.GetFieldValue(1).toString() + QLatin1Char('=') + rs.GetFieldValue(2).toString();
        return rows;
    }
    // Clicks a row's Edit cell; the chooser answers with `path`, or cancels.
    void ChooseFile(CUpFirmwareDlg &dialog, int row, const QString &path, QFileDialog::FileMode *mode = nullptr)
    {
        invtest::Modal modal([&](QDialog *d) {
            auto *chooser = qobject_cast<QFileDialog *>(d);
            if (!chooser)
                return int(QDialog::Rejected);
            if (mode)
                *mode = chooser->fileMode();
            if (path.isEmpty())
                return int(QDialog::Rejected);
            chooser->selectFile(path);
            return int(QDialog::Accepted);
        });
        dialog.show();
        CListCtrlEx *list = dialog.ModelList();
        const QRect cell = list->visualRect(list->model()->index(row, CUpFirmwareDlg::kEditColumn));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    }

    invtest::TestHost host;
    QTemporaryDir files;
    QString file9150;
    QString file4873;
};

TEST_F(UpFirmwareDlgTest, ProposesTheRememberedFilesAndStoresTheChoices)
{
    CUpFirmwareDlg dialog(host.db.get(), 0);
    dialog.SetModels({QStringLiteral("TRV-9150"), QStringLiteral("TRX-4873")});
    dialog.show();
    CListCtrlEx *list = dialog.ModelList();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->ItemText(0, 0), QStringLiteral("TRV-9150"));
    EXPECT_EQ(list->ItemText(0, 1), file9150);
    EXPECT_EQ(list->ItemText(1, 1), QString()) << "a model never upgraded";
    EXPECT_EQ(list->headerItem()->text(2), QStringLiteral("Edit"));

    // "OK" without a file for the second model: the dialog stays, the first
    // model's choice is stored already.
    invtest::Modal modal;
    dialog.accept();
    EXPECT_EQ(modal.messages, QStringList{Formatted(InventoryTextId::SelectFirmwareFile, QStringLiteral("TRX-4873"))});
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialog.isVisible());

    // The chooser takes only existing files for the program's own server; a
    // cancelled chooser changes nothing.
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    ChooseFile(dialog, 1, QString(), &mode);
    EXPECT_EQ(mode, QFileDialog::ExistingFile);
    EXPECT_EQ(list->ItemText(1, 1), QString());
    ChooseFile(dialog, 1, file4873);
    EXPECT_EQ(list->ItemText(1, 1), file4873);
    QApplication::processEvents();
    const QImage picture = dialog.grab().toImage();
    EXPECT_TRUE(picture.save(QDir(invtest::OutputFolder()).filePath(QStringLiteral("up_firmware_dlg.png"))));

    ChooseFile(dialog, 0, file4873);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Files(), (QMap<QString, QString>{{QStringLiteral("TRV-9150"), file4873},
                                                       {QStringLiteral("TRX-4873"), file4873}}));
    // One row per model: the remembered one rewritten, the new one added.
    EXPECT_EQ(Stored(), (QStringList{QStringLiteral("TRV-9150=") + file4873, QStringLiteral("TRX-4873=") + file4873}));

    // The next time the dialog proposes them.
    CUpFirmwareDlg again(host.db.get(), 0);
    again.SetModels({QStringLiteral("TRX-4873")});
    EXPECT_EQ(again.ModelList()->ItemText(0, 1), file4873);
}

TEST_F(UpFirmwareDlgTest, AFileThatIsGoneOrAFolderIsRefusedForTheOwnServer)
{
    QFile::remove(file9150);
    for (const QString &path : {file9150, files.path()}) {
        CUpFirmwareDlg dialog(host.db.get(), 0);
        dialog.SetModels({QStringLiteral("TRV-9150")});
        dialog.ModelList()->SetItemText(0, 1, path);
        invtest::Modal modal;
        dialog.accept();
        EXPECT_EQ(modal.messages, QStringList{Formatted(InventoryTextId::FirmwareFileMissing, path)});
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(Stored(), QStringList{QStringLiteral("TRV-9150=") + file9150}) << "nothing stored";

    // A remote server holds files this workstation does not have.
    CUpFirmwareDlg remote(host.db.get(), 1);
    remote.SetModels({QStringLiteral("TRV-9150")});
    QFileDialog::FileMode mode = QFileDialog::ExistingFile;
    ChooseFile(remote, 0, QString(), &mode);
    EXPECT_EQ(mode, QFileDialog::AnyFile);
    remote.ModelList()->SetItemText(0, 1, QStringLiteral("/firmware/on-the-server.bin"));
    invtest::Modal modal;
    remote.accept();
    EXPECT_TRUE(modal.messages.isEmpty());
    EXPECT_EQ(remote.result(), QDialog::Accepted);
    EXPECT_EQ(Stored(), QStringList{QStringLiteral("TRV-9150=/firmware/on-the-server.bin")});
}

TEST_F(UpFirmwareDlgTest, ADatabaseErrorIsShownAndTheDialogStays)
{
    CUpFirmwareDlg dialog(host.db.get(), 0);
    dialog.SetModels({QStringLiteral("TRV-9150")});
    host.db->Execute(QStringLiteral("DROP TABLE ModuleFWTable"));
    invtest::Modal modal;
    dialog.accept();
    ASSERT_EQ(modal.messages.size(), 1);
    EXPECT_TRUE(modal.messages.first().startsWith(QStringLiteral("Upgrade firmware:"))) << modal.messages.first().toStdString();
    EXPECT_NE(dialog.result(), QDialog::Accepted);

    // Starting on a broken table lists the models still, with no files.
    invtest::Modal starting;
    CUpFirmwareDlg fresh(host.db.get(), 0);
    fresh.SetModels({QStringLiteral("TRV-9150"), QStringLiteral("TRX-4873")});
    EXPECT_EQ(starting.messages.size(), 1);
    EXPECT_EQ(fresh.ModelList()->topLevelItemCount(), 2);
    EXPECT_EQ(fresh.ModelList()->ItemText(0, 1), QString());
}

// ---------------------------------------------------------------- Upgrade Firmware

class UpgradeFirmwareTest : public PluginCommandTest
{
protected:
    void SetUp() override
    {
        PluginCommandTest::SetUp();
        file = awtest::WriteFile(files, QStringLiteral("fw.bin"), "image");
        host.options.fwDownloadTime = 300;
        host.options.fwFlashUpdateTime = 200;
        host.options.timingTolerance = 100;
        host.options.rebootTime = 150;
        MakeView();
    }
    // Answers the firmware file dialog with `file` for every model it lists
    // (or cancels it), recording the models.
    std::function<int(QDialog *)> FirmwareAnswer(bool accept = true)
    {
        return [this, accept](QDialog *d) {
            auto *dialog = qobject_cast<CUpFirmwareDlg *>(d);
            if (!dialog)
                return int(QDialog::Rejected);
            for (int row = 0; row < dialog->ModelList()->topLevelItemCount(); ++row) {
                models << dialog->ModelList()->ItemText(row, 0);
                dialog->ModelList()->SetItemText(row, 1, file);
            }
            if (!accept)
                return int(QDialog::Rejected);
            dialog->accept();
            return dialog->result();
        };
    }
    QStringList Results() const
    {
        QStringList results;
        for (int row = 0; row < view->Model()->rowCount(); ++row)
            results << view->Model()->Text(row, DeviceColumn::Result);
        return results;
    }

    QTemporaryDir files;
    QString file;
    QStringList models;
};

TEST_F(UpgradeFirmwareTest, EachModelsPluginUpgradesItsSelectedRowsOnce)
{
    invtest::Modal modal(FirmwareAnswer());
    view->Model()->SetText(Row("127.0.0.23"), DeviceColumn::Action, QStringLiteral("old"));
    Select({"127.0.0.21", "127.0.0.22", "127.0.0.23"});
    view->OnDeviceCommand(DeviceCmd::UpgradeFirmware);
    EXPECT_TRUE(modal.messages.isEmpty()) << modal.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(models, (QStringList{QStringLiteral("TRV-9150"), QStringLiteral("TRX-4873")}));
    QStringList c9150 = calls9150.Calls();
    QStringList c4873 = calls4873.Calls();
    // The plug-ins get a copy of the chosen file, alone in a folder in the
    // FTP server's home; it goes when the upgrade ends.
    const QString home = CMainFrame::FtpHomeFolder() + QLatin1Char('/');
    QStringList paths;
    for (QStringList *calls : {&c9150, &c4873}) {
        for (QString &call : *calls) {
            const QStringList words = call.split(QLatin1Char(' '));
            if (words.value(0) != QLatin1String("UpgradeFirmware"))
                continue;
            const QString path = words.value(4);
            EXPECT_TRUE(path.startsWith(home)) << path.toStdString();
            EXPECT_TRUE(path.endsWith(QStringLiteral("/fw.bin"))) << path.toStdString();
            EXPECT_NE(path, file);
            paths << path;
            call.replace(path, file);
        }
    }
    EXPECT_EQ(paths.size(), 3);
    for (const QString &path : std::as_const(paths))
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
    EXPECT_TRUE(QFile::exists(file));
    // The first call takes every row of the model; the call for its later
    // row finds it busy. The old command text was cleared first. The
    // plug-in left its rows' versions as they were, so each device it
    // upgraded is asked for its new one through the plug-in
    // (PlugGetSystemInfo after its agent settings); no device answers here,
    // and the rows hold no version.
    const QString tail = QStringLiteral(" %1 300 200 100 150 rows ").arg(file);
    EXPECT_EQ(c9150,
              (QStringList{QStringLiteral("SetSnmpParameter 0.0.0.0 public private 161 20"),
                           QStringLiteral("UpgradeFirmware server row 0") + tail + QStringLiteral("0,2"),
                           QStringLiteral("SetSnmpParameter 0.0.0.0 public private 161 20"),
                           QStringLiteral("UpgradeFirmware server row 2") + tail,
                           QStringLiteral("SetSnmpParameter 0.0.0.0 public private 161 20"),
                           QStringLiteral("SetSnmpParameter 0.0.0.0 public private 161 20")}));
    for (const char *ip : {"127.0.0.21", "127.0.0.23"})
        EXPECT_EQ(view->Model()->Text(Row(ip), DeviceColumn::Firmware), QString()) << ip;
    EXPECT_EQ(c4873.constLast(), QStringLiteral("UpgradeFirmware server row 1") + tail + QStringLiteral("1"));
    EXPECT_EQ(Results(), (QStringList{QStringLiteral("OK"), QStringLiteral("OK"), QStringLiteral("OK")}));
    EXPECT_EQ(host.history, QStringList{QStringLiteral("Configure|Update firmware for some devices")});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the progress window has gone";
}

TEST_F(UpgradeFirmwareTest, CancellingTheFileDialogUpgradesNothing)
{
    invtest::Modal modal(FirmwareAnswer(false));
    Select({"127.0.0.21"});
    view->OnDeviceCommand(DeviceCmd::UpgradeFirmware);
    EXPECT_EQ(models, QStringList{QStringLiteral("TRV-9150")});
    EXPECT_TRUE(calls9150.Calls().isEmpty());
    EXPECT_TRUE(host.history.isEmpty());
    EXPECT_EQ(Results(), (QStringList{QString(), QString(), QString()}));
}

TEST_F(UpgradeFirmwareTest, WithoutAnFtpServerOrASelectionNothingStarts)
{
    invtest::Modal modal(FirmwareAnswer());
    view->OnDeviceCommand(DeviceCmd::UpgradeFirmware);
    host.ftpServer = nullptr;
    Select({"127.0.0.21"});
    view->OnDeviceCommand(DeviceCmd::UpgradeFirmware);
    EXPECT_EQ(modal.messages, (QStringList{CommandText(InventoryTextId::NoDeviceSelected),
                                           CommandText(InventoryTextId::FtpServerIncorrect)}));
    EXPECT_TRUE(models.isEmpty());
    EXPECT_TRUE(calls9150.Calls().isEmpty());
}

TEST_F(UpgradeFirmwareTest, TheProgressWindowCancelsThePluginsQueue)
{
    calls9150.Reset(5000);
    invtest::FrameCapture frame;
    invtest::Modal modal(FirmwareAnswer());
    modal.answer = QMessageBox::Yes;
    Select({"127.0.0.21", "127.0.0.22", "127.0.0.23"});
    bool shown = false;
    QTimer::singleShot(200, [&] {
        auto *wait = qobject_cast<CWaitDlg *>(QApplication::activeModalWidget());
        shown = wait && wait->isVisible() && wait->windowTitle() == CommandText(InventoryTextId::UpgradeTitle);
        if (shown)
            wait->close();
    });
    view->OnDeviceCommand(DeviceCmd::UpgradeFirmware);
    EXPECT_TRUE(shown) << "the progress window was up while the plug-in worked";
    EXPECT_EQ(modal.messages, QStringList{CommandText(InventoryTextId::CancelOperation)});
    EXPECT_TRUE(calls9150.Calls().contains(QStringLiteral("UpFirCallBack")));
    // The loop ends after the row it was on: the other model is not asked.
    EXPECT_TRUE(calls4873.Calls().isEmpty());
    EXPECT_EQ(Results(), (QStringList{QStringLiteral("Aborted!"), QString(), QStringLiteral("Aborted!")}));
    EXPECT_TRUE(frame.lines.contains(QStringLiteral("1|") + CommandText(InventoryTextId::UserAbort)));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(UpgradeFirmwareTest, AModelWithoutAFileEndsTheUpgradeThere)
{
    // The dialog's own "OK" never leaves a model out; an answer that skips
    // it hands back no file at all: the upgrade ends at the first row with a
    // message, nothing is logged, the progress window goes.
    invtest::Modal modal([](QDialog *) { return int(QDialog::Accepted); });
    Select({"127.0.0.21", "127.0.0.22"});
    view->OnDeviceCommand(DeviceCmd::UpgradeFirmware);
    EXPECT_EQ(modal.messages, QStringList{Formatted(InventoryTextId::FirmwareFileMissing, QStringLiteral("TRV-9150"))});
    EXPECT_TRUE(calls9150.Calls().isEmpty());
    EXPECT_TRUE(host.history.isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// ---------------------------------------------------------------- workspace commands

TEST_F(PluginCommandTest, GroupCommandsGoToTheWorkspaceTree)
{
    MakeView();
    for (int command : {WorkspaceCmd::CreateGroup, WorkspaceCmd::ExportGroups, WorkspaceCmd::ImportGroups})
        view->OnViewMessage(WindowMessage{WM_COMMAND, quintptr(command), 0, {}, 0});
    EXPECT_EQ(host.workspaceCommands, (QList<int>{32870, 32900, 32901}));
}

} // namespace

// ---------------------------------------------------------------- a plug-in lacking an entry

// One of the loader's test plug-ins and a device of its model in the view.
class LackingEntryTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        view.reset();
        ExitSnmpSession();
    }
    void Load(const char *plugin, const char *model)
    {
        ASSERT_TRUE(InitSnmpSession(host.home.Path(), QString()));
        const QString file = QLatin1String(plugin) + QStringLiteral(".plx");
        ASSERT_TRUE(QFile::copy(QDir(QStringLiteral(AW_TEST_PLUGIN_DIR)).filePath(file), folder.filePath(file)));
        host.LoadPlugins({}, folder.path());
        ASSERT_EQ(host.plugins.Records().size(), 1);
        lastCall = reinterpret_cast<const char *(*)()>(
            dlsym(host.plugins.ModuleHandles().first(), "TestPluginLastCall"));
        ASSERT_NE(lastCall, nullptr);
        host.ftpServer = &server;
        host.options.snmpResponseTimeOut = 20;
        InsertDevice(*host.db, {.model = QLatin1String(model), .mac = "0000000000C1", .ip = "127.0.0.31", .firmware = "v1.00"});
        view = std::make_unique<CGroupView>(host);
        view->ShowAllDevices();
        invtest::SelectRows(*view, {view->FindRowByIp(QStringLiteral("127.0.0.31"))});
    }

    invtest::TestHost host;
    QTemporaryDir folder;
    CFTPServer server;
    std::unique_ptr<CGroupView> view;
    const char *(*lastCall)() = nullptr;
};

struct WindowEntriesCase
{
    const char *name;
    const char *plugin;      // of the loader's test plug-ins
    const char *model;
    const char *missing;     // the export the box names; null: no box
    const char *lastCall;    // the plug-in's entry called last
};

class PluginWindowEntriesTest : public LackingEntryTest, public ::testing::WithParamInterface<WindowEntriesCase> {};

// Update Config on a device whose plug-in lacks an entry the window needs
// says so, naming the model and the export, and calls none of the window's
// entries; with every entry there the window opens without a word.
TEST_P(PluginWindowEntriesTest, UpdateConfigNamesTheMissingExport)
{
    const WindowEntriesCase &c = GetParam();
    Load(c.plugin, c.model);
    invtest::Modal modal;
    view->OnDeviceCommand(DeviceCmd::UpdateConfig);
    if (c.missing) {
        ASSERT_EQ(modal.messages.size(), 1) << modal.messages.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(modal.messages.first().contains(QLatin1String(c.model))) << modal.messages.first().toStdString();
        EXPECT_TRUE(modal.messages.first().contains(QLatin1String(c.missing))) << modal.messages.first().toStdString();
        EXPECT_TRUE(host.history.isEmpty());
    } else {
        EXPECT_TRUE(modal.messages.isEmpty()) << modal.messages.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(host.history, QStringList{QStringLiteral("Configure|Update Configuration for some devices")});
    }
    EXPECT_STREQ(lastCall(), c.lastCall);
}

INSTANTIATE_TEST_SUITE_P(Plugins, PluginWindowEntriesTest, ::testing::Values(
    // The walk to the model's plug-in asks its capabilities; nothing after.
    WindowEntriesCase{"WithoutPlugShow", "i_no_show", "TRV-NOSHOW", "PlugShow", "PlugGetModuleCaps"},
    // a_good has no window entries at all: the first one the window needs.
    WindowEntriesCase{"WithoutAnyWindowEntry", "a_good", "TRV-TEST", "PlugInit", "PlugGetModuleCaps"},
    WindowEntriesCase{"WithEveryEntry", "h_complete", "TRV-FULL", nullptr, "PlugShow"}),
    [](const auto &info) { return std::string(info.param.name); });

// Upgrade Firmware passes a plug-in without PlugUpgradeFirmware over and
// says so in the message bar, naming the model and the export.
TEST_F(LackingEntryTest, UpgradeFirmwareNamesTheMissingExportInTheMessageBar)
{
    Load("a_good", "TRV-TEST");
    invtest::FrameCapture frame;
    invtest::Modal modal;   // cancels the firmware file dialog
    view->OnDeviceCommand(DeviceCmd::UpgradeFirmware);
    const QStringList naming = frame.lines.filter(QStringLiteral("PlugUpgradeFirmware"));
    ASSERT_EQ(naming.size(), 1) << frame.lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(naming.first().contains(QStringLiteral("TRV-TEST"))) << naming.first().toStdString();
    EXPECT_TRUE(modal.messages.isEmpty()) << modal.messages.join(QLatin1Char('|')).toStdString();
}
