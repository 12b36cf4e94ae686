// Reading group export files, as the import does on the user-interface thread
// (files generated once per run into a temporary folder):
//
//   ReadLargestFile  CGroupExchange::Read of a valid file just under the
//                    16 MB limit (devices, and groups holding them)
//   RefuseDeepFile   CXmlDocument::Open of a 10 MB file nested a million
//                    levels deep
//   RefuseLargeFile  CXmlDocument::Open of a 50 MB file
//
// Bounded: fixed iteration counts.

#include "app/groups/group_exchange.h"
#include "app/groups/xml_document.h"
#include "platform/ado_database.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// The registered benchmark functions take nothing but the state, so main leaves the paths of its
// three files here before any of them runs.
QString g_largest;
QString g_deep;
QString g_large;

// True only when the file opened and every byte was accepted; a short write counts as a failure.
// An existing file is truncated, and the destructor closes the file.
bool Write(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Devices and groups of eight members each until the file nears the limit.
QByteArray LargestFile()
{
    // Encrypted once, as every device carries the same password, and with the key table that
    // ReadLargestFile hands to the reader.
    const QByteArray password = EncryptString(QStringLiteral("secret"), BuiltInCipherKeyTable()).toLatin1();
    QByteArray devices;
    QByteArray groups;
    // The loop tests the size before it adds, so the last pass can overshoot by one device and its
    // group text. The 4096 bytes leave space for that and for the header and enclosing tags added
    // at the end.
    const qint64 room = CXmlDocument::kMaxFileSize - 4096;
    for (int i = 0; devices.size() + groups.size() < room; ++i) {
        // Base 16 drops the leading zero, which the padding to 12 digits puts back: i = 10 gives
        // 024E5600000A.
        const QByteArray mac = QByteArray::number(0x024E56000000LL + i, 16).toUpper().rightJustified(12, '0');
        devices += "<aDevice><aModelName>TRV-4610</aModelName><aIpAddress>10." + QByteArray::number(i / 65536 % 256)
                   + "." + QByteArray::number(i / 256 % 256) + "." + QByteArray::number(i % 256)
                   + "</aIpAddress><aDeviceName>AP " + QByteArray::number(i)
                   + "</aDeviceName><aMacAddress>" + mac + "</aMacAddress><aNetMask>255.0.0.0</aNetMask>"
                     "<afwversion>1.2.3</afwversion><aLocation>Hall</aLocation><aType>1</aType>"
                     "<aUserName>root</aUserName><aPassword>" + password + "</aPassword></aDevice>\n";
        // Every eighth device closes the group before it and opens the next: i = 8 ends floor 0
        // and starts floor 1. At i = 0 there is nothing to close.
        if (i % 8 == 0)
            groups += (i > 0 ? "</aFloor_x0020_" + QByteArray::number(i / 8 - 1) + ">\n" : QByteArray())
                      + "<aFloor_x0020_" + QByteArray::number(i / 8) + " Flag=\"1\" Description=\"floor\">";
        groups += "<aMacAddress>" + mac + "</aMacAddress>";
        // This is the loop's own condition turned round, so it holds on the last pass only and
        // closes the group still open, even one with fewer than eight members.
        if (devices.size() + groups.size() >= room)
            groups += "</aFloor_x0020_" + QByteArray::number(i / 8) + ">\n";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root><aSystemGroup>\n" + devices
           + "</aSystemGroup><aCustomGroup>\n" + groups + "</aCustomGroup></Root>\n";
}

void ReadLargestFile(benchmark::State &state)
{
    CADODatabase db;
    for (auto _ : state) {
        // A new exchange and new content each time, so no iteration adds to the devices of the one
        // before.
        CGroupExchange exchange(db, BuiltInCipherKeyTable());
        GroupFileContent content;
        if (!exchange.Read(g_largest, 1, content))
            state.SkipWithError(qPrintable(exchange.ErrorText()));
        benchmark::DoNotOptimize(content.devices.size());
    }
}

// Here a refusal is the success: the benchmark is marked as failed if Open accepts the file.
void Refuse(benchmark::State &state, const QString &path)
{
    for (auto _ : state) {
        CXmlDocument doc;
        if (doc.Open(path))
            state.SkipWithError("the file was read");
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    g_largest = dir.filePath(QStringLiteral("largest.xml"));
    g_deep = dir.filePath(QStringLiteral("deep.xml"));
    g_large = dir.filePath(QStringLiteral("large.xml"));
    const QByteArray largest = LargestFile();
    QByteArray deep;
    // A million opening tags and no closing one, so each line goes one level deeper.
    for (int i = 0; i < 1000 * 1000; ++i)
        deep += "<aL>\n";
    // The large file holds nothing but spaces, 52,428,800 of them. If one file cannot be written,
    // no benchmark runs.
    if (!Write(g_largest, largest) || !Write(g_deep, deep) || !Write(g_large, QByteArray(50 * 1024 * 1024, ' '))) {
        fprintf(stderr, "cannot write the files\n");
        return 1;
    }
    printf("largest file: %lld bytes\n", qint64(largest.size()));

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("ReadLargestFile", ReadLargestFile)->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RefuseDeepFile", [](benchmark::State &state) { Refuse(state, g_deep); })
        ->Iterations(10)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RefuseLargeFile", [](benchmark::State &state) { Refuse(state, g_large); })
        ->Iterations(10)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
