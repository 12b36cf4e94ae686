#pragma once

#include "app/core/app_options.h"
#include "app/core/plugin_loader.h"
#include "app/core/tests/app_test_support.h"
#include "app/inventory/inventory_host.h"
#include "common/controls/modal_seam.h"
#include "platform/ado_database.h"
#include "platform/message_window.h"
#include "tests/support/test_support.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class CGroupView;

namespace invtest {

// The widget application (offscreen) and a data folder of its own.
void EnsureGuiApp();

// A host for the device view: an embedded database in a fresh data folder,
// options set for quick tests, the inventory's test plug-ins, and records of
// what the view logged.
class TestHost : public CInventoryHost
{
public:
    TestHost();
    ~TestHost() override;

    // Loads the test plug-ins (TRV-9150, TRV-6830, TRX-4873), or those of
    // `folder`; `modelSettings` are "Section/Key=Value" lines of the
    // options.ini that goes with them.
    void LoadPlugins(const QStringList &modelSettings = {}, const QString &folder = QString());
    // Loads the built Taskline driver and makes its queue on loopback.
    void LoadTaskline();

    const AppOptions &Options() const override { return options; }
    CADODatabase *Database() const override { return db.get(); }
    const CPluginRegistry &Plugins() const override { return plugins; }
    void AppLog(const QString &category, const QString &action) override;
    void WriteLogFile(const QString &category, const QString &action) override;
    QString UserName() const override { return user; }
    int UserLevel() const override { return level; }
    void *TasklineModule() const override { return tasklineModule; }
    CDeviceCmdQueue *TasklineQueue() const override { return tasklineQueue; }
    WorkspaceSelection TreeSelection() const override { return selection; }
    void HighlightGroupCategory() override { ++highlights; }
    QString ZempLocalAddress() const override { return QStringLiteral("127.0.0.1"); }
    CFTPServer *FtpServer() const override { return ftpServer; }
    void RunWorkspaceCommand(int command) override { workspaceCommands << command; }

    awtest::TempHome home;
    AppOptions options;
    std::unique_ptr<CADODatabase> db;
    CPluginRegistry plugins;
    QStringList history;   // "category|action"
    QStringList logFile;
    QString user = QStringLiteral("admin");
    int level = 0;
    void *tasklineModule = nullptr;
    CDeviceCmdQueue *tasklineQueue = nullptr;
    WorkspaceSelection selection;
    int highlights = 0;
    CFTPServer *ftpServer = nullptr;
    QList<int> workspaceCommands;

private:
    QTemporaryDir m_files;
};

// The main frame as the inventory reaches it: the hidden window "Airwarden"
// and its parent, which records every message it gets.
class FrameCapture
{
public:
    FrameCapture();
    // "dwData|text" of every WM_COPYDATA.
    QStringList lines;
    QList<quint32> messages;

private:
    MessageWindow m_frame;
    MessageWindow m_hidden;
};

// A DeviceTable row; returns its DeviceID.
struct DeviceRow
{
    QString model = QStringLiteral("TRV-9150");
    QString name = QString();
    QString mac = QString();
    QString ip = QString();
    QString mask = QStringLiteral("255.255.255.0");
    QString location = QStringLiteral("Lab");
    QString firmware = QStringLiteral("1.0");
    QString accessName = QStringLiteral("admin");
    QString accessPassword = QString();   // stored as given
    int active = 1;
    int type = 0;
    int outside = 0;
};
int InsertDevice(CADODatabase &db, const DeviceRow &row);
// One column of the DeviceTable row of a MAC, or an invalid value.
QVariant DeviceValue(CADODatabase &db, const QString &mac, const QString &column);
int CountRows(CADODatabase &db, const QString &sql, const QVariantList &params = {});

using Modal = apptest::ModalAnswers;

// Selects exactly these rows of the view's report list.
void SelectRows(CGroupView &view, const QList<int> &rows);

// A folder for pictures people look at.
QString OutputFolder();

} // namespace invtest
