/*
 * Loads model plug-ins from a folder, checks what each says about itself, and answers questions
 * about them by model name. LoadPlugins opens each library, resolves its entries, validates its
 * capabilities record, hands it the SNMP settings and then stores a record and a handle side by
 * side. Most lookups read the stored records, while IndexForModel calls into the plug-ins again.
 * Pointers from either kind of lookup point into the registry's own list, so they must not be kept
 * across a load, Unload or Abandon.
 */
#include "app/core/plugin_loader.h"

#include "app/core/app_options.h"
#include "common/ipv4_address.h"
#include "common/snmp/local_interfaces.h"
#include "platform/profile.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr char kPluginPattern[] = "*.plx";
// Local interfaces compared by IsLocalSubnet.
constexpr int kMaxLocalInterfaces = 10;
// The record is handed out inside a larger zeroed block: a plug-in that
// writes past its 1040 bytes is caught instead of corrupting the host.
constexpr size_t kCapsGuardBytes = 1024;

// Looks no further than the field's size, so it can be used on text that may lack its end. It must
// pass before CapsText, which reads up to the first zero.
bool TextTerminated(const char *text)
{
    return memchr(text, '\0', kPlugCapsTextSize) != nullptr;
}

QString CapsText(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

QStringList SplitBands(const QString &bands)
{
    QStringList result;
    QString rest = bands;
    // "a,,b" gives "a" and then ",b": the second comma stands at position 0, so the loop ends and
    // the rest is kept whole as the last band.
    for (qsizetype comma = rest.indexOf(QLatin1Char(',')); comma > 0; comma = rest.indexOf(QLatin1Char(','))) {
        result << rest.left(comma);
        rest = rest.mid(comma + 1);
    }
    result << rest;
    return result;
}

QString NetworkAddressText(const QString &address, const QString &mask)
{
    std::array<quint32, 4> a{};
    std::array<quint32, 4> m{};
    ReadIpv4Numbers(address, Ipv4Syntax::Loose, &a);
    ReadIpv4Numbers(mask, Ipv4Syntax::Loose, &m);
    QStringList parts;
    for (int i = 0; i < 4; ++i)
        parts << QString::number(a[i] & m[i]);
    return parts.join(QLatin1Char('.'));
}

bool IsLocalSubnet(const QString &network)
{
    const QList<LocalInterface> interfaces = GetLocalInterfaces();
    for (qsizetype i = 0; i < interfaces.size() && i < kMaxLocalInterfaces; ++i) {
        if (NetworkAddressText(interfaces[i].address, interfaces[i].netmask) == network)
            return true;
    }
    return false;
}

namespace {

// The failures are kept apart because LoadPlugins tells the user of a plug-in that could not
// start, but only logs a malformed record.
enum class CapsRead { Ok, Malformed, NotStarted };

// Calls the plug-in and checks its answer. The output is to be used only after Ok: it stays
// unwritten when the plug-in did not start or overran the record, and may hold unterminated text
// after the last check.
CapsRead ReadCaps(PlugGetModuleCapsFn getCaps, PlugModuleCaps *caps)
{
    std::vector<char> block(sizeof(PlugModuleCaps) + kCapsGuardBytes, '\0');
    // 0: the plug-in could not start (its SNMP session).
    if (getCaps(reinterpret_cast<PlugModuleCaps *>(block.data())) == 0)
        return CapsRead::NotStarted;
    // With a record of 1040 bytes, the bytes 1040 to 2063 must still be zero.
    for (size_t i = sizeof(PlugModuleCaps); i < block.size(); ++i) {
        if (block[i] != '\0')
            return CapsRead::Malformed;
    }
    memcpy(caps, block.data(), sizeof(PlugModuleCaps));
    const bool terminated = TextTerminated(caps->modelName) && TextTerminated(caps->moduleText)
                            && TextTerminated(caps->bands) && TextTerminated(caps->sysObjectId);
    return terminated ? CapsRead::Ok : CapsRead::Malformed;
}

} // namespace

// Also false when the plug-in reports that it could not start.
bool ReadModuleCaps(PlugGetModuleCapsFn getCaps, PlugModuleCaps *caps)
{
    return ReadCaps(getCaps, caps) == CapsRead::Ok;
}

// After Abandon both lists are empty, so nothing is closed here.
CPluginRegistry::~CPluginRegistry()
{
    Unload();
}

// Adds to what is already held; it does not unload first. A plug-in that fails a check is closed
// and skipped, and the loop goes on with the next file.
void CPluginRegistry::LoadPlugins(const QString &folder, const AppOptions &options,
                                  const Profile &modelFile, const Reporter &reporter)
{
    const auto log = [&reporter](const QString &line) {
        if (reporter.log)
            reporter.log(line);
    };
    const QDir dir(folder);
    // Of two plug-ins that serve one model the first loaded serves it, so the
    // order must not hang on the file system or the locale: the names
    // compare byte by byte.
    QStringList files = dir.entryList({QLatin1String(kPluginPattern)}, QDir::Files, QDir::Unsorted);
    // Upper case sorts before lower case: "B.plx" (byte 66) loads before "a.plx" (byte 97).
    std::sort(files.begin(), files.end(),
              [](const QString &a, const QString &b) { return QFile::encodeName(a) < QFile::encodeName(b); });
    // Kept in locals so that the pointers passed to each plug-in stay valid throughout the loop.
    const QByteArray readCommunity = options.publicString.toUtf8();
    const QByteArray writeCommunity = options.privateString.toUtf8();
    for (const QString &fileName : files) {
        const QString path = dir.filePath(fileName);
        // RTLD_NOW makes a library with unresolved functions fail here and not at a later call.
        // RTLD_LOCAL keeps the symbols of one plug-in from resolving references in libraries
        // loaded after it, which matters as they export the same names.
        void *module = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            log(QStringLiteral("Plug-in %1 not loaded: %2").arg(fileName, QString::fromLocal8Bit(dlerror())));
            if (reporter.loadFailed)
                reporter.loadFailed(fileName);
            continue;
        }
        const PluginExports exports = ResolvePluginExports(module);
        const PlugGetModuleCapsFn getCaps = exports.getModuleCaps;
        if (!getCaps) {
            log(QStringLiteral("Plug-in %1 passed over: it does not export %2")
                    .arg(fileName, QLatin1String(kPlugGetModuleCapsName)));
            dlclose(module);
            continue;
        }
        PlugModuleCaps caps;
        const CapsRead read = ReadCaps(getCaps, &caps);
        if (read == CapsRead::NotStarted) {
            log(QStringLiteral("Plug-in %1 not loaded: it could not start").arg(fileName));
            if (reporter.loadFailed)
                reporter.loadFailed(fileName);
            dlclose(module);
            continue;
        }
        if (read == CapsRead::Malformed) {
            log(QStringLiteral("Plug-in %1 passed over: malformed capabilities record").arg(fileName));
            dlclose(module);
            continue;
        }

        PluginRecord record;
        record.filePath = path;
        record.model = CapsText(caps.modelName);
        record.moduleText = CapsText(caps.moduleText);
        record.sysObjectId = CapsText(caps.sysObjectId);
        record.capability1 = caps.capability1;
        record.capability2 = caps.capability2;
        record.capability3 = caps.capabilityFlags;
        record.exports = exports;
        record.setSnmpParameter = exports.setSnmpParameter;
        record.cmdApi = exports.cmdApi;
        // Absent entries do not reject the plug-in; only the capabilities entry is required.
        const QString missing = MissingExportsLine(fileName, record.model, exports);
        if (!missing.isEmpty() && reporter.missingExports)
            reporter.missingExports(missing);
        if (record.setSnmpParameter)
            record.setSnmpParameter(0, readCommunity.constData(), writeCommunity.constData(),
                                    options.snmpPort, options.snmpResponseTimeOut);

        const ModelOptions model = ReadModelOptions(modelFile, record.model, options);
        record.zempHmacMd5 = model.hmacMd5;
        record.zempMethod = model.authMethod;
        record.zempRebootTime = model.zempRebootTime;
        record.zempSetTimeOut = model.zempSetTimeOut;
        record.zempGetTimeOut = model.zempGetTimeOut;
        record.snmpCheckActiveTime = model.snmpCheckActiveTime;
        record.bands = SplitBands(CapsText(caps.bands));
        record.bandCount = int(record.bands.size());

        // Asked before the append, or the record would find itself. The later plug-in is still
        // stored, and GetPluginBandName can reach it.
        if (FindPlugin(record.model))
            log(QStringLiteral("Plug-in %1 serves the model %2 of an earlier plug-in; the earlier one is used")
                    .arg(fileName, record.model));
        // Both lists grow together and only after every check, so one index serves for both.
        m_records.append(record);
        m_modules.append(module);
    }
}

void CPluginRegistry::Unload()
{
    // The records hold function pointers into the modules, so they go before the libraries are
    // closed.
    m_records.clear();
    for (void *module : std::as_const(m_modules))
        dlclose(module);
    m_modules.clear();
}

void CPluginRegistry::Abandon()
{
    m_records.clear();
    m_modules.clear();
}

const PluginRecord *CPluginRegistry::FindPlugin(const QString &model) const
{
    for (const PluginRecord &record : m_records) {
        if (record.model == model)
            return &record;
    }
    return nullptr;
}

int CPluginRegistry::GetPluginBandCount(const QString &model) const
{
    const PluginRecord *record = FindPlugin(model);
    return record ? record->bandCount : 0;
}

// Unlike GetPluginBandCount, this goes on past the first match: if the first record of a model has
// one band and a second has two, index 1 gives the second record's band.
QString CPluginRegistry::GetPluginBandName(const QString &model, int index) const
{
    if (index < 0)
        return QString();
    for (const PluginRecord &record : m_records) {
        if (record.model == model && record.bandCount > index)
            return record.bands[index];
    }
    return QString();
}

int CPluginRegistry::GetPluginAuthFlag(const QString &model) const
{
    const PluginRecord *record = FindPlugin(model);
    return record ? (record->zempHmacMd5 ? 1 : 0) : -1;
}

int CPluginRegistry::GetPluginAuthMethod(const QString &model) const
{
    const PluginRecord *record = FindPlugin(model);
    // The fallback 1 is the "both" method.
    return record ? record->zempMethod : 1;
}

void CPluginRegistry::GetPluginZempTimes(const QString &model, int &setTimeOut, int &rebootTime,
                                         int &getTimeOut) const
{
    const PluginRecord *record = FindPlugin(model);
    if (!record)
        return;
    setTimeOut = record->zempSetTimeOut;
    rebootTime = record->zempRebootTime;
    getTimeOut = record->zempGetTimeOut;
}

// Asks each plug-in for its record again instead of comparing the stored model, so every call runs
// plug-in code. A plug-in whose answer now fails the checks is skipped. The index fits both the
// records and the modules.
qsizetype CPluginRegistry::IndexForModel(const QString &model) const
{
    for (qsizetype i = 0; i < m_records.size(); ++i) {
        const PlugGetModuleCapsFn getCaps = m_records[i].exports.getModuleCaps;
        PlugModuleCaps caps;
        if (getCaps && ReadModuleCaps(getCaps, &caps) && CapsText(caps.modelName) == model)
            return i;
    }
    return -1;
}

void *CPluginRegistry::FindModuleForModel(const QString &model) const
{
    const qsizetype index = IndexForModel(model);
    return index < 0 ? nullptr : m_modules[index];
}

const PluginRecord *CPluginRegistry::FindLoadedForModel(const QString &model) const
{
    const qsizetype index = IndexForModel(model);
    return index < 0 ? nullptr : &m_records[index];
}
