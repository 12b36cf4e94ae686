#pragma once

#include "tests/support/test_support.h"

#include <QProcess>
#include <QString>

#include <memory>

namespace apsim {
class SimulatorProcess;
}

struct ModelIdentity;

namespace trvtest {

// Once per test program: the widget application, a data folder, the
// plug-ins' SNMP session and the model's connection test (the Information
// page's), as the plug-in's window sets them up.
void PreparePageModule();

// A simulated TRV-4610 at `address` in the device network, made the plug-in
// module's agent (communities "public"/"private", time-out 300 ms); null,
// with the simulator's error in `error`, when it did not start.
std::unique_ptr<apsim::SimulatorProcess> StartModuleDevice(const char *address, QString *error);

// net-snmp's snmpd on loopback with the pages' objects from a pass_persist
// program (agent/trv4610_pages_agent.py): a peer of its own make, with the
// communities "public" and "private".
class SnmpdPeer
{
public:
    explicit SnmpdPeer(int port) : m_port(port) {}
    ~SnmpdPeer();

    // Starts snmpd and waits until the extension answers.
    bool Start(QString *error);
    // Starts it and makes it the plug-in module's agent (time-out 1 s).
    bool StartAsModuleAgent(QString *error);
    int Port() const { return m_port; }
    // net-snmp's snmpget of one object: its value only, "" when it fails.
    QString Get(const QString &oidText) const;
    // Every set the extension took, in order: "OID TYPE VALUE" (strings and
    // octet strings as "octets" and their bytes in lower-case hexadecimal).
    QStringList SetLog() const;

private:
    int m_port;
    awtest::TempHome m_dir;
    QProcess m_snmpd;
};

} // namespace trvtest

#include "common/controls/modal_seam.h"
#include "plugins/shell/device_file_pages.h"
#include "plugins/trv4610/trv4610_model.h"
#include "tests/apsim/simulator_process.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QSize>
#include <QStatusBar>
#include <QStringList>

#include <gtest/gtest.h>

#include <type_traits>

namespace trvtest {

// `identity` with its long waits cut to fractions of a second, for the
// identity a test program builds its pages for.
ModelIdentity ShortenedWaits(ModelIdentity identity);

// What the pages of the program's build do where the family's builds
// differ, defined beside the identity the program builds its pages for
// (test_identity.cpp: the TRV-4610's; trv9150_test_identity.cpp).
// The build's file name ("trv4610"), which names the pictures of its pages.
QString BuildName();
// The wait dialog's words while the device connects to the FTP server.
QString ConnectingWaitText();
// The Firmware and SSL page's Browse buttons show without the host's server.
bool BrowsesWithoutLentServer();
// The name a remote FTP server is told for the file at `path`.
QString RemoteNameFor(const QString &path);

// The simulated device's records, for a test to compare: each binding of
// its sets as "OID=VALUE", and the objects it answered to reads.
QStringList DeviceSetLines(apsim::SimulatorProcess &sim, const char *address);
QStringList DeviceReadOids(apsim::SimulatorProcess &sim, const char *address);
// The module's own time-out (hundredths) for the device at `address`, as the
// host would give it.
void SetModuleTimeout(const apsim::SimulatorProcess &sim, const char *address, int hundredths);

// A page as the TRV-4610's page table makes it: the device-command pages
// with the revision's objects and waits.
template <class Page> Page *NewPage()
{
    if constexpr (std::is_constructible_v<Page, const DeviceFilePages &>)
        return new Page(Trv4610::FilePages());
    else
        return new Page;
}

// One page in a main window of its own against one simulated device at
// `address`; every message box is answered OK and its text and caption
// recorded.
template <class Page> class PageOnDeviceTest : public ::testing::Test
{
protected:
    PageOnDeviceTest(const char *address, QSize size) : m_address(address), m_size(size) {}

    void SetUp() override
    {
        PreparePageModule();
        QString error;
        sim = StartModuleDevice(m_address, &error);
        ASSERT_TRUE(sim) << error.toStdString();
        m_previous = ModalSeam::SetResponder([this](const ModalSeam::Request &request) {
            boxes << request.text;
            captions << request.title;
            return int(QMessageBox::Ok);
        });
        page = NewPage<Page>();
        page->SetStatusBar(host.statusBar());
        host.setCentralWidget(page);
        host.resize(m_size);
        host.show();
    }

    void TearDown() override
    {
        ModalSeam::SetResponder(m_previous);
        host.setCentralWidget(nullptr);
        awtest::DrainEvents();   // the page goes
        sim.reset();
    }

    std::unique_ptr<apsim::SimulatorProcess> sim;
    QMainWindow host;
    Page *page = nullptr;
    QStringList boxes;
    QStringList captions;

private:
    const char *m_address;
    QSize m_size;
    ModalSeam::Responder m_previous;
};

} // namespace trvtest
