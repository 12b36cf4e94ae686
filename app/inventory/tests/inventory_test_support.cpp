/*
 * Gives the inventory tests a host, database rows and window capture, so that views run without a
 * display or the real main frame. Constructing a TestHost starts the Qt application, opens an
 * embedded database and sets short timeouts; tests then load plug-ins or the Taskline driver only
 * when they need them. Rows go in through InsertDevice and are read back with DeviceValue and
 * CountRows, while the host's lists and FrameCapture record what a view logged or sent.
 */
#include "inventory_test_support.h"

#include "app/inventory/device_table_view.h"
#include "app/inventory/group_view.h"
#include "db/schema.h"
#include "platform/ado_recordset.h"
#include "platform/profile.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QItemSelectionModel>

#include <dlfcn.h>

namespace invtest {

void EnsureGuiApp()
{
    // QApplication keeps a reference to argc and uses argv for its whole life, so these are static
    // rather than locals that end with this call.
    static int argc = 1;
    static char name[] = "inventory_tests";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        // Qt reads the platform name while QApplication is being constructed, so setting it
        // afterwards would have no effect.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Airwarden"));
    }
}

TestHost::TestHost()
{
    EnsureGuiApp();
    db = std::make_unique<CADODatabase>();
    db->Open(CADODatabase::EmbeddedConnectionText());
    EnsureEmbeddedSchema(*db);
    options.publicString = QStringLiteral("public");
    options.privateString = QStringLiteral("private");
    options.discoveryTimeout = 150;
    options.discoveryRetry = 0;
    options.voraSetTimeout = 100;
    options.rebootTime = 100;
    options.snmpResponseTimeOut = 50;
}

TestHost::~TestHost()
{
    // The queue's exit function lives in the module, so it must run before dlclose unmaps that
    // code. The pointer stays null in tests that never call LoadTaskline.
    if (tasklineModule) {
        if (auto exit = reinterpret_cast<CmdQueueExitFn>(dlsym(tasklineModule, "CmdQueue_Exit")))
            exit(tasklineQueue);
        dlclose(tasklineModule);
    }
    plugins.Unload();
    db->Close();
}

void TestHost::LoadPlugins(const QStringList &modelSettings, const QString &folder)
{
    const QString path = m_files.filePath(QStringLiteral("options.ini"));
    Profile modelFile(path);
    // Only the first slash and the first equals sign separate: "A/Key=x/y=z" gives section "A",
    // key "Key" and value "x/y=z".
    for (const QString &line : modelSettings) {
        const QString section = line.section(QLatin1Char('/'), 0, 0);
        const QString rest = line.section(QLatin1Char('/'), 1);
        modelFile.WriteProfileString(section, rest.section(QLatin1Char('='), 0, 0), rest.section(QLatin1Char('='), 1));
    }
    CPluginRegistry::Reporter reporter;
    // A line the loader logs fails the running test, but the load itself carries on.
    reporter.log = [](const QString &line) { ADD_FAILURE() << line.toStdString(); };
    plugins.LoadPlugins(folder.isEmpty() ? QStringLiteral(AW_INV_TEST_PLUGIN_DIR) : folder, options, modelFile,
                        reporter);
}

void TestHost::LoadTaskline()
{
    const QString path = QDir(QStringLiteral(AW_DIST_DIR)).filePath(QStringLiteral("driver/libtaskline.so"));
    // RTLD_NOW resolves the driver's function symbols here, so a missing one fails the load
    // instead of a later call.
    tasklineModule = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    // A fatal assertion returns from this function only; the calling test continues unless it
    // checks for the failure itself.
    ASSERT_NE(tasklineModule, nullptr) << dlerror();
    auto init = reinterpret_cast<CmdQueueInitFn>(dlsym(tasklineModule, "CmdQueue_Init"));
    ASSERT_NE(init, nullptr);
    tasklineQueue = init("127.0.0.1");
    ASSERT_NE(tasklineQueue, nullptr);
}

void TestHost::AppLog(const QString &category, const QString &action)
{
    history << category + QLatin1Char('|') + action;
}

void TestHost::WriteLogFile(const QString &category, const QString &action)
{
    logFile << category + QLatin1Char('|') + action;
}

FrameCapture::FrameCapture() : m_hidden(QStringLiteral("Airwarden"))
{
    m_hidden.SetParentWindow(m_frame.Handle());
    // The handler captures this, so the object has to stay at its address while the frame can
    // receive messages.
    m_frame.SetHandler([this](const WindowMessage &message) -> qintptr {
        messages << message.message;
        if (message.message == WM_COPYDATA)
            lines << QStringLiteral("%1|%2").arg(message.copyData.dwData).arg(message.copyData.Text());
        return 0;
    });
}

int InsertDevice(CADODatabase &db, const DeviceRow &row)
{
    CADORecordset rs(&db);
    rs.Open(QStringLiteral("DeviceTable"));
    rs.AddNew();
    rs.SetFieldValue(QStringLiteral("ModelName"), row.model);
    rs.SetFieldValue(QStringLiteral("DeviceName"), row.name);
    rs.SetFieldValue(QStringLiteral("MacAddress"), row.mac);
    rs.SetFieldValue(QStringLiteral("IPAddress"), row.ip);
    rs.SetFieldValue(QStringLiteral("NetMask"), row.mask);
    rs.SetFieldValue(QStringLiteral("Location"), row.location);
    rs.SetFieldValue(QStringLiteral("FirmwareVer"), row.firmware);
    rs.SetFieldValue(QStringLiteral("AccessName"), row.accessName);
    rs.SetFieldValue(QStringLiteral("AccessPassword"), row.accessPassword);
    rs.SetFieldValue(QStringLiteral("IsActive"), row.active);
    rs.SetFieldValue(QStringLiteral("Type"), row.type);
    rs.SetFieldValue(QStringLiteral("IsNoSubNet"), row.outside);
    rs.Update();
    // The ID is read after Update, once the new row has been written.
    return rs.GetFieldValue(QStringLiteral("DeviceID")).toInt();
}

QVariant DeviceValue(CADODatabase &db, const QString &mac, const QString &column)
{
    CADORecordset rs(&db);
    rs.Open(QStringLiteral("SELECT * FROM DeviceTable WHERE MacAddress=?"), {mac});
    // Without a matching row the result is an invalid QVariant, which a test can tell from a
    // stored value.
    return rs.IsEOF() ? QVariant() : rs.GetFieldValue(column);
}

int CountRows(CADODatabase &db, const QString &sql, const QVariantList &params)
{
    CADORecordset rs(&db);
    rs.Open(sql, params);
    return rs.GetRecordCount();
}


void SelectRows(CGroupView &view, const QList<int> &rows)
{
    QItemSelectionModel *selection = view.ReportList()->selectionModel();
    // The Select flag adds to what is selected, so the old selection is cleared first; an empty
    // list therefore leaves nothing selected.
    selection->clearSelection();
    for (int row : rows)
        selection->select(view.Model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

QString OutputFolder()
{
    const QString folder = QDir(QStringLiteral(AW_TEST_OUTPUT_DIR)).absolutePath();
    QDir().mkpath(folder);
    return folder;
}

} // namespace invtest
