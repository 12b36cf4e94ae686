#include "plugins/shell/tests/shell_test_support.h"

#include "common/nv_exception.h"
#include "platform/transfer_staging.h"
#include "plugins/shell/plugin_contract.h"

#include <QFileDialog>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QProcess>

#include <gtest/gtest.h>

namespace shelltest {

QApplication &App()
{
    static int argc = 1;
    static char name[] = "plugin_tests";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
    return *qobject_cast<QApplication *>(QCoreApplication::instance());
}

AnsweredBoxes::AnsweredBoxes()
{
    m_previous = ModalSeam::SetResponder([this](const ModalSeam::Request &request) {
        texts << request.text;
        return int(answer);
    });
}

AnsweredBoxes::~AnsweredBoxes()
{
    ModalSeam::SetResponder(m_previous);
}

AnsweredDialogs::AnsweredDialogs()
{
    m_previous = ModalSeam::SetResponder([this](const ModalSeam::Request &request) {
        if (auto *dialog = qobject_cast<QFileDialog *>(request.dialog)) {
            ++dialogs;
            filters = dialog->nameFilters();
            if (chosen.isEmpty())
                return int(QDialog::Rejected);
            dialog->selectFile(chosen);
            return int(QDialog::Accepted);
        }
        texts << request.text;
        return int(answer);
    });
}

AnsweredDialogs::~AnsweredDialogs()
{
    ModalSeam::SetResponder(m_previous);
}

const QStringList &ExportNames()
{
    static const QStringList names = {
        QLatin1String(kPlugInitName), QLatin1String(kPlugExitName), QLatin1String(kPlugShowName),
        QLatin1String(kPlugSystemCmdName), QLatin1String(kPlugSetAsIndividualName),
        QLatin1String(kPlugSetAsMultipleName), QLatin1String(kPlugGetModuleCapsName),
        QLatin1String(kPlugSetSnmpParameterName), QLatin1String(kPlugCmdAPIName),
        QLatin1String(kPlugGetConfigFileName), QLatin1String(kPlugSetConfigFileName),
        QLatin1String(kPlugGetClinetInforName), QLatin1String(kPlugGetTrafficInforName),
        QLatin1String(kPlugGetWepErrName), QLatin1String(kPlugGetBasicConfigInforName),
        QLatin1String(kPlugGetSystemInfoName), QLatin1String(kPlugUpFirCallBackName),
        QLatin1String(kPlugUpgradeFirmwareName)};
    return names;
}

QSet<QString> DynamicSymbols(const QString &path)
{
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), path});
    EXPECT_TRUE(nm.waitForFinished(30000));
    QSet<QString> names;
    for (const QByteArray &line : nm.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() == 3)
            names.insert(QString::fromLatin1(words[2]));
    }
    names.subtract({QStringLiteral("_edata"), QStringLiteral("_end"), QStringLiteral("__bss_start")});
    return names;
}

namespace {

class AppEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { App(); }
};
const auto *g_environment = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

} // namespace

int FakeDeviceList::AddRow(const QString &ip, const QString &model, const QString &mac,
                           const QString &mask, bool selected)
{
    Row row;
    row.cells[0] = ip;
    row.cells[1] = model;
    row.cells[2] = mac;
    row.cells[3] = mask;
    row.selected = selected;
    rows.append(row);
    return int(rows.size()) - 1;
}

QString FakeDeviceList::ItemText(int row, int column) const
{
    return row >= 0 && row < rows.size() ? rows[row].cells.value(column) : QString();
}

void FakeDeviceList::SetItemText(int row, int column, const QString &text)
{
    if (row < 0 || row >= rows.size() || column < 0 || column >= rows[row].cells.size())
        return;
    rows[row].cells[column] = text;
    if (column == 7)
        rows[row].statuses << text;
}

bool FakeDeviceList::IsRowSelected(int row) const
{
    return row >= 0 && row < rows.size() && rows[row].selected;
}

Failure FailureOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const CNVException &e) {
        return {e.GetCode(), e.GetErrorText()};
    }
    return {};
}

void ExpectExportRefusesEightBitText(const QString &key, const std::function<void(const QByteArray &path)> &exportTo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("device.dcf"));
    const Failure failure = FailureOf([&] { exportTo(QFile::encodeName(path)); });
    EXPECT_EQ(failure.code, -10000) << failure.text.toStdString();
    EXPECT_TRUE(failure.text.contains(QLatin1Char('"') + key + QLatin1Char('"'))) << failure.text.toStdString();
    EXPECT_TRUE(failure.text.contains(QStringLiteral("43 61 66 E9"))) << failure.text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path)) << "no file is written";
}

HostFrame::HostFrame() : hidden(QStringLiteral("Airwarden"))
{
    hidden.SetParentWindow(frame.Handle());
    frame.SetHandler([this](const WindowMessage &m) {
        if (m.message == WM_ENABLE)
            enables << int(m.wParam);
        else if (m.message == WM_COPYDATA)
            lines << m.copyData.Text();
        return qintptr(0);
    });
}

bool RunIp(const QStringList &arguments)
{
    QProcess ip;
    ip.start(QStringLiteral("ip"), arguments);
    return ip.waitForFinished(5000) && ip.exitStatus() == QProcess::NormalExit && ip.exitCode() == 0;
}

bool AddEthernetInterface(const QString &name, const QStringList &addresses)
{
    const QString link = QStringLiteral("link");
    if (!RunIp({link, QStringLiteral("add"), name, QStringLiteral("type"), QStringLiteral("dummy")})
        && !RunIp({link, QStringLiteral("add"), name, QStringLiteral("type"), QStringLiteral("bridge")}))
        return false;
    if (!RunIp({link, QStringLiteral("set"), name, QStringLiteral("up")}))
        return false;
    for (const QString &address : addresses) {
        if (!RunIp({QStringLiteral("addr"), QStringLiteral("add"), address, QStringLiteral("dev"), name}))
            return false;
    }
    return true;
}

bool AddDefaultRoute(const QString &gateway, const QString &device)
{
    return RunIp({QStringLiteral("route"), QStringLiteral("add"), QStringLiteral("default"), QStringLiteral("via"),
                  gateway, QStringLiteral("dev"), device});
}

QStringList StagingLeft()
{
    return QDir(CTransferStaging::Root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

int CurlFtpFetch(const QString &user, const QString &password, quint16 port, const QString &file)
{
    QProcess curl;
    curl.start(QStringLiteral("curl"),
               {QStringLiteral("-sS"), QStringLiteral("--max-time"), QStringLiteral("10"), QStringLiteral("-u"),
                user + QLatin1Char(':') + password, QStringLiteral("ftp://127.0.0.1:%1/%2").arg(port).arg(file)});
    if (!curl.waitForFinished(20000))
        return -1;
    return curl.exitCode();
}

} // namespace shelltest
