#pragma once

// The host's device list for the firmware benchmarks: every row selected,
// each change of the status column timed from the list's making.

#include "platform/ftp_server.h"
#include "plugins/shell/plugin_contract.h"
#include "taskline/device_list_host.h"
#include "tests/apsim/simulator_process.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTcpServer>

#include <dlfcn.h>

#include <cstdio>

#include <memory>
#include <vector>

class TimedDeviceList : public DeviceListHost
{
public:
    static constexpr int kStatusColumn = 7;

    struct Change
    {
        qint64 at;
        QString status;
    };

    TimedDeviceList(const QStringList &ips, const QString &model)
        : m_cells(ips.size(), QStringList(9)), changes(ips.size())
    {
        for (qsizetype i = 0; i < ips.size(); ++i) {
            m_cells[i][0] = ips[i];
            m_cells[i][1] = model;
            m_cells[i][2] = QStringLiteral("024E56%1").arg(i + 1, 6, 16, QLatin1Char('0')).toUpper();
            m_cells[i][3] = QStringLiteral("255.0.0.0");
        }
        clock.start();
    }

    int RowCount() const override { return int(m_cells.size()); }
    QString ItemText(int row, int column) const override { return m_cells[row].value(column); }
    void SetItemText(int row, int column, const QString &text) override
    {
        m_cells[row][column] = text;
        if (column == kStatusColumn)
            changes[row].push_back({clock.elapsed(), text});
    }
    bool IsRowSelected(int) const override { return true; }
    DeviceRowAccess RowAccess(int) const override { return {}; }
    void ShowMessage(const QString &) override {}
    void SendInfoLine(const QString &) override {}

    // The time of the n-th change of the row to `status` (from 0), or -1.
    qint64 At(int row, const QString &status, int n) const
    {
        for (const Change &c : changes[row]) {
            if (c.status == status && n-- == 0)
                return c.at;
        }
        return -1;
    }

    QElapsedTimer clock;

private:
    std::vector<QStringList> m_cells;

public:
    std::vector<std::vector<Change>> changes;
};

// The plug-in's PlugUpgradeFirmware with its SNMP settings aimed at the
// simulator's port; null (the reason printed) when it cannot be loaded.
inline PlugUpgradeFirmwareFn LoadUpgradeFirmware(const char *pluginPath, quint16 snmpPort)
{
    void *module = dlopen(pluginPath, RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "%s\n", dlerror());
        return nullptr;
    }
    auto setSnmp = reinterpret_cast<PlugSetSnmpParameterFn>(dlsym(module, kPlugSetSnmpParameterName));
    auto upgrade = reinterpret_cast<PlugUpgradeFirmwareFn>(dlsym(module, kPlugUpgradeFirmwareName));
    if (!setSnmp || !upgrade)
        return nullptr;
    setSnmp(0, "public", "private", snmpPort, 100);
    return upgrade;
}

// The program's FTP server over `home` on `port`, with a standing login;
// false (the reason printed) when it does not start.
inline bool StartBenchFtpServer(CFTPServer &server, const QString &home, quint16 port)
{
    server.Initialize();
    server.SetHomeDir(home);
    server.SetPort(port);
    server.AddUser(QStringLiteral("fwuser"), QStringLiteral("fw-pass"));
    if (!server.Start()) {
        std::fprintf(stderr, "FTP server: %s\n", qPrintable(server.LastError()));
        return false;
    }
    return true;
}

// A loopback TCP port free at the time of asking.
inline quint16 FreeTcpPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// `devices` simulated devices of `model` that fetch firmware from the FTP
// server at `ftpPort`, flash in 0.2 s and reboot in 1 s; null (the reason
// printed) when the simulator does not start.
inline std::unique_ptr<apsim::SimulatorProcess> StartFirmwareSimulator(int devices, const QString &model,
                                                                       quint16 ftpPort)
{
    apsim::SimulatorOptions options(devices, {model});
    options.ftpPort = ftpPort;
    options.flashSeconds = 0.2;
    options.rebootSeconds = 1;
    auto sim = std::make_unique<apsim::SimulatorProcess>(options);
    if (!sim->Start()) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(sim->LastError()));
        return nullptr;
    }
    return sim;
}
