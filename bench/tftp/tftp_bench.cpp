// The TFTP receiver (platform/tftp_receiver.h) against tftp-hpa's own
// server: tftp-hpa's client sends the same 4 MB file, octet, 512-byte
// blocks, to each on loopback; the figure is the wall time from the client's
// start until the file is whole in the folder. Five transfers each, so the
// run is bounded. Run in a network namespace of its own (port 69) that has
// an address besides loopback: tests/apsim/in-device-network.

#include "platform/tftp_receiver.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

namespace {

constexpr qint64 kLogBytes = 4 * 1024 * 1024;
constexpr int kTransfers = 5;
constexpr quint16 kInTftpdPort = 6969;
constexpr int kLimitMs = 60000;
const QString kName = QStringLiteral("LogFile.RD");

struct Files
{
    Files()
    {
        source = dir.filePath(QStringLiteral("source.log"));
        QFile file(source);
        file.open(QIODevice::WriteOnly);
        QRandomGenerator generator(42);
        QByteArray bytes(kLogBytes, Qt::Uninitialized);
        for (char &b : bytes)
            b = char(generator.bounded(256));
        file.write(bytes);
        landing = dir.filePath(QStringLiteral("landing"));
        QDir().mkpath(landing);
        // in.tftpd drops to "nobody", which must be able to create the file.
        QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
        QFile::setPermissions(landing, QFileDevice::Permissions(0x7777));
    }
    QTemporaryDir dir;
    QString source;
    QString landing;
};

Files &TheFiles()
{
    static Files files;
    return files;
}

QProcess *StartClient(quint16 port)
{
    auto *client = new QProcess;
    client->start(QStringLiteral("tftp"), {QStringLiteral("-m"), QStringLiteral("octet"), QStringLiteral("127.0.0.1"),
                                           QString::number(port), QStringLiteral("-c"), QStringLiteral("put"),
                                           TheFiles().source, kName});
    return client;
}

bool Pump(const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < kLimitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

void ReceiverTakes4MB(benchmark::State &state)
{
    const QString target = QDir(TheFiles().landing).filePath(kName);
    for (auto _ : state) {
        QFile::remove(target);
        CTftpReceiver receiver;
        CTftpReceiver::Request request;
        request.listenAddress = QHostAddress::LocalHost;
        request.sender = QHostAddress::LocalHost;
        request.fileName = kName;
        request.folder = TheFiles().landing;
        request.maxBytes = kLogBytes;
        if (!receiver.Start(request)) {
            state.SkipWithError(receiver.LastError().toUtf8().constData());
            return;
        }
        bool received = false;
        QObject::connect(&receiver, &CTftpReceiver::Received, [&] { received = true; });
        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<QProcess> client(StartClient(69));
        // As for in.tftpd: until the client has ended after the last block.
        const bool done = Pump([&] { return received && client->state() == QProcess::NotRunning; });
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (!done || QFileInfo(target).size() != kLogBytes) {
            state.SkipWithError("the file did not arrive whole");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * kLogBytes);
}

void InTftpdTakes4MB(benchmark::State &state)
{
    const QString target = QDir(TheFiles().landing).filePath(kName);
    QProcess server;
    server.start(QStringLiteral("/usr/sbin/in.tftpd"),
                 {QStringLiteral("-L"), QStringLiteral("-c"), QStringLiteral("-s"), QStringLiteral("-a"),
                  QStringLiteral("127.0.0.1:%1").arg(kInTftpdPort), TheFiles().landing});
    if (!server.waitForStarted()) {
        state.SkipWithError("in.tftpd did not start");
        return;
    }
    QThread::msleep(200);
    for (auto _ : state) {
        QFile::remove(target);
        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<QProcess> client(StartClient(kInTftpdPort));
        // The client ends once the server acknowledged the last block.
        client->waitForFinished(kLimitMs);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (client->exitCode() != 0 || QFileInfo(target).size() != kLogBytes) {
            state.SkipWithError("the file did not arrive whole");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * kLogBytes);
    server.kill();
    server.waitForFinished();
}

BENCHMARK(ReceiverTakes4MB)->Iterations(kTransfers)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(InTftpdTakes4MB)->Iterations(kTransfers)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
