// apsim: many simulated Norvale access points on loopback (or a private
// network of this host), for tests, benchmarks and the demo. See docs/simulator.md.

#include "tests/apsim/control_channel.h"
#include "tests/apsim/control_interpreter.h"
#include "tests/apsim/line_syntax.h"
#include "tests/apsim/model_catalog.h"
#include "tests/apsim/simulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkInterface>

#include <sched.h>
#include <unistd.h>

#include <cstdio>

using namespace apsim;

namespace {

// The values of the command line. Those for modelsDir and firstAddress also serve as the parser's
// defaults, so they must be set before ParseOptions runs. A negative cpu means no pinning.
struct Options
{
    QString modelsDir = QStringLiteral(APSIM_MODELS_DIR);
    QString deviceFile;
    QString controlSocket;
    int count = 0;
    QString models;
    QString firstAddress = QStringLiteral("127.1.0.1");
    int cpu = -1;
    SimulatorSettings settings;
};

// 10/8, 172.16/12, 192.168/16: networks that are never routed beyond a site.
bool IsPrivateAddress(quint32 address)
{
    return (address >> 24) == 10 || (address >> 20) == 0xAC1 || (address >> 16) == 0xC0A8;
}

// The network of an interface of this host (in practice: of the private
// network namespace the simulator runs in) that holds `address`, when that
// network is private as a whole. Devices may then take addresses there, as
// the host routes the whole network to itself (see docs/simulator.md).
bool LocalPrivateNetwork(quint32 address, DeviceNetwork *network)
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        if (!(interface.flags() & QNetworkInterface::IsUp))
            continue;
        for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
            if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            const int prefix = entry.prefixLength();
            // Also keeps the shift below within 2 to 24 bits; a prefix of 0 would shift a 32-bit
            // value by 32, which is undefined.
            if (prefix < 8 || prefix > 30)
                continue;
            const quint32 mask = ~quint32(0) << (32 - prefix);
            const quint32 own = entry.ip().toIPv4Address();
            if ((own & mask) != (address & mask) || !IsPrivateAddress(own & mask)
                || !IsPrivateAddress((own & mask) | ~mask))
                continue;
            network->base = own & mask;
            network->mask = mask;
            // This host's own address on the interface serves as the gateway of the devices. The
            // first interface that fits wins, and *network is left untouched when none does.
            network->gateway = own;
            return true;
        }
    }
    return false;
}

// Returns the exit status, so that main can report an error and leave in one statement.
int Fail(const QString &text)
{
    std::fprintf(stderr, "apsim: %s\n", qPrintable(text));
    return 1;
}

// Fills *options from the command line, checking each number as it is read. On the first bad value
// it sets *error and returns false, with the options read so far already stored, so the caller
// must not use them then.
bool ParseOptions(const QStringList &arguments, Options *options, QString *error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Simulated Norvale access points on loopback (or a private network of this "
        "host): SNMP agents and ZEMP responders."));
    parser.addHelpOption();
    const QCommandLineOption modelsDir(QStringLiteral("models-dir"),
        QStringLiteral("Folder of the model data files."), QStringLiteral("dir"), options->modelsDir);
    const QCommandLineOption devices(QStringLiteral("devices"),
        QStringLiteral("Device list file (one \"add\" argument line per line)."), QStringLiteral("file"));
    const QCommandLineOption count(QStringLiteral("count"),
        QStringLiteral("Number of generated devices."), QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption models(QStringLiteral("models"),
        QStringLiteral("Model mix of generated devices, e.g. TRV-4610,TRX-5720:2 (default: all)."),
        QStringLiteral("mix"));
    const QCommandLineOption first(QStringLiteral("first-address"),
        QStringLiteral("First address of generated devices."), QStringLiteral("ip"), options->firstAddress);
    const QCommandLineOption snmpPort(QStringLiteral("snmp-port"),
        QStringLiteral("SNMP port of every device (0: a free port)."), QStringLiteral("port"),
        QStringLiteral("161"));
    const QCommandLineOption zempPort(QStringLiteral("zemp-port"),
        QStringLiteral("ZEMP port."), QStringLiteral("port"), QStringLiteral("64512"));
    const QCommandLineOption noZemp(QStringLiteral("no-zemp"), QStringLiteral("Do not answer ZEMP."));
    const QCommandLineOption reboot(QStringLiteral("reboot-seconds"),
        QStringLiteral("How long a rebooting device stays silent."), QStringLiteral("s"),
        QStringLiteral("5"));
    const QCommandLineOption ftpPort(QStringLiteral("ftp-port"),
        QStringLiteral("Port of the FTP servers the devices fetch files from."), QStringLiteral("port"),
        QStringLiteral("21"));
    const QCommandLineOption flash(QStringLiteral("flash-seconds"),
        QStringLiteral("How long flashing a fetched firmware takes."), QStringLiteral("s"),
        QStringLiteral("1"));
    const QCommandLineOption control(QStringLiteral("control"),
        QStringLiteral("Path of a local control socket (besides standard input)."), QStringLiteral("path"));
    const QCommandLineOption cpu(QStringLiteral("cpu"),
        QStringLiteral("Run on this processor only."), QStringLiteral("n"));
    parser.addOptions({modelsDir, devices, count, models, first, snmpPort, zempPort, noZemp,
                       reboot, ftpPort, flash, control, cpu});
    // Handles --help and unknown options itself by ending the process, so the code below sees only
    // options it knows.
    parser.process(arguments);

    bool ok = true;
    options->modelsDir = parser.value(modelsDir);
    options->deviceFile = parser.value(devices);
    options->controlSocket = parser.value(control);
    options->models = parser.value(models);
    options->firstAddress = parser.value(first);
    options->count = parser.value(count).toInt(&ok);
    if (!ok || options->count < 0) {
        *error = QStringLiteral("bad --count");
        return false;
    }
    const uint snmp = parser.value(snmpPort).toUInt(&ok);
    // Each conversion overwrites ok, so the second port is read only if the first was good;
    // otherwise a good ZEMP port would hide a bad SNMP port.
    const uint zemp = ok ? parser.value(zempPort).toUInt(&ok) : 0;
    // Port 0 is accepted for SNMP, where it asks for a free port, but not for ZEMP. The limit must
    // be checked before the casts below, which would turn 65537 into 1.
    if (!ok || snmp > 65535 || zemp > 65535 || zemp == 0) {
        *error = QStringLiteral("bad port");
        return false;
    }
    options->settings.snmpPort = static_cast<quint16>(snmp);
    options->settings.zempPort = static_cast<quint16>(zemp);
    options->settings.zemp = !parser.isSet(noZemp);
    const double seconds = parser.value(reboot).toDouble(&ok);
    if (!ok || seconds < 0) {
        *error = QStringLiteral("bad --reboot-seconds");
        return false;
    }
    // Fractions of a second are kept down to the millisecond: 0.5 becomes 500 ms.
    options->settings.rebootSilence = std::chrono::milliseconds(static_cast<qint64>(seconds * 1000));
    const uint ftp = parser.value(ftpPort).toUInt(&ok);
    if (!ok || ftp == 0 || ftp > 65535) {
        *error = QStringLiteral("bad --ftp-port");
        return false;
    }
    options->settings.ftpPort = static_cast<quint16>(ftp);
    const double flashSeconds = parser.value(flash).toDouble(&ok);
    if (!ok || flashSeconds < 0) {
        *error = QStringLiteral("bad --flash-seconds");
        return false;
    }
    options->settings.flashTime = std::chrono::milliseconds(static_cast<qint64>(flashSeconds * 1000));
    // A reference into the settings, so parsing stores the address where the simulator takes it
    // from. The check that follows fills settings.network only for a private address; a loopback
    // one ends the test before LocalPrivateNetwork is called.
    quint32 &firstAddress = options->settings.firstAddress;
    if (!ParseIpv4(options->firstAddress, &firstAddress)) {
        *error = QStringLiteral("bad --first-address");
        return false;
    }
    // Loopback, or a private network on an interface here: never an address
    // that could lead off this host.
    if (!kLoopbackNetwork.Contains(firstAddress)
        && !(IsPrivateAddress(firstAddress)
             && LocalPrivateNetwork(firstAddress, &options->settings.network))) {
        *error = QStringLiteral("--first-address must be a 127.x.y.z address or an address in a "
                                "private network of a local interface");
        return false;
    }
    // Read only when given, so that cpu otherwise keeps its negative default and main skips the
    // pinning.
    if (parser.isSet(cpu)) {
        options->cpu = parser.value(cpu).toInt(&ok);
        if (!ok || options->cpu < 0) {
            *error = QStringLiteral("bad --cpu");
            return false;
        }
    }
    return true;
}

// Feeds each line of the device list to the interpreter as the arguments of an "add" command.
// Stops at the first line that fails, naming path and line number; devices added by earlier lines
// are not taken back here, but main exits on the error.
bool AddFromFile(ControlInterpreter &interpreter, const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    int lineNumber = 0;
    while (!file.atEnd()) {
        // Counted before blank and comment lines are skipped, so the number matches what an editor
        // shows.
        ++lineNumber;
        // The line keeps its newline, which SplitWords treats as a blank.
        const QString line = QString::fromUtf8(file.readLine());
        QStringList words;
        if (!SplitWords(line, &words, error)) {
            *error = QStringLiteral("%1:%2: %3").arg(path).arg(lineNumber).arg(*error);
            return false;
        }
        // A blank line or one holding only a comment gives no words, and must not reach Add as a
        // command without arguments.
        if (words.isEmpty())
            continue;
        const QString reply = interpreter.Add(words);
        // Add reports through its reply text alone, so the leading "ok" is what tells success from
        // failure.
        if (!reply.startsWith(QLatin1String("ok"))) {
            *error = QStringLiteral("%1:%2: %3").arg(path).arg(lineNumber).arg(reply);
            return false;
        }
    }
    return true;
}

// Binds the calling thread to one processor; threads started later inherit the setting, which is
// why main does this before it loads models or starts the simulator. A failure is only a warning,
// and the run goes on unpinned.
void PinToCpu(int cpu)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    if (sched_setaffinity(0, sizeof set, &set) != 0)
        std::fprintf(stderr, "apsim: cannot run on processor %d\n", cpu);
}

} // namespace

// Runs the start in order of dependence: options, model catalog, simulator, devices, control
// channel, then the event loop. Each object holds on to the one before it or is built from it, and
// being locals they are destroyed in reverse order. Every failure up to the ready line ends the
// process with status 1.
int main(int argc, char *argv[])
{
    // Started first, so that startup-ms in the ready line covers loading the models and adding the
    // devices as well.
    QElapsedTimer startup;
    startup.start();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("apsim"));

    Options options;
    QString error;
    if (!ParseOptions(app.arguments(), &options, &error))
        return Fail(error);
    if (options.cpu >= 0)
        PinToCpu(options.cpu);

    ModelCatalog catalog;
    if (!catalog.LoadFolder(options.modelsDir, &error))
        return Fail(error);
    Simulator simulator(catalog, options.settings);
    if (!simulator.Start(&error))
        return Fail(error);
    ControlInterpreter interpreter(simulator);
    // Listed devices come before the generated ones, and both go through the same Add command, so
    // the two kinds can be combined in one run.
    if (!options.deviceFile.isEmpty() && !AddFromFile(interpreter, options.deviceFile, &error))
        return Fail(error);
    if (options.count > 0) {
        QStringList words{QStringLiteral("count=%1").arg(options.count),
                          QStringLiteral("ip=%1").arg(options.firstAddress)};
        if (!options.models.isEmpty())
            words << QStringLiteral("models=%1").arg(options.models);
        const QString reply = interpreter.Add(words);
        if (!reply.startsWith(QLatin1String("ok")))
            return Fail(reply);
    }

    ControlChannel channel(interpreter);
    channel.ListenStdin();
    if (!options.controlSocket.isEmpty() && !channel.ListenSocket(options.controlSocket, &error))
        return Fail(error);

    // Printed once the devices exist and the control channel is set up, so a script that started
    // the simulator can wait for this line.
    std::printf("ready snmp-port=%u zemp-port=%u devices=%d startup-ms=%lld\n",
                simulator.SnmpPort(), simulator.ZempPort(), simulator.Devices().Count(),
                static_cast<long long>(startup.elapsed()));
    // Standard output to a pipe is buffered in blocks; without the flush the waiting script would
    // not see the line while the event loop runs.
    std::fflush(stdout);
    return app.exec();
}
