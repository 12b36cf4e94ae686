/*
 * Loads a plug-in library for tests and keeps a copy of each result it delivers. The callbacks
 * share one path: HeaderOf copies the header, a loop turns each row into a list of strings, and
 * the result is appended to the Results that the user pointer leads to. That target must therefore
 * outlive the calls.
 */
#include "plugins/shell/tests/plugin_host_support.h"

#include <QFile>
#include <QHostAddress>
#include <QtEndian>

#include <dlfcn.h>

namespace plughost {

namespace {

// A null text stays distinguishable from an empty one, which gives an empty string.
QString Text(const char *text)
{
    return text ? QString::fromUtf8(text) : QStringLiteral("<null>");
}

// With a null header, status stays -1 and nullTexts stays empty, unlike a header whose texts are
// null.
Result HeaderOf(PlugResultHeader *header, int count, PlugResultItem **rows)
{
    Result r;
    r.count = count;
    r.rowsNull = rows == nullptr;
    if (!header)
        return r;
    r.status = header->status;
    // A null agent, for example, leaves an empty string in agent and "agent" in nullTexts.
    const auto take = [&](const char *text, const char *name, QString *out) {
        if (!text)
            r.nullTexts << QLatin1String(name);
        *out = QString::fromUtf8(text ? text : "");
    };
    take(header->message, "message", &r.message);
    take(header->agent, "agent", &r.agent);
    take(header->text, "text", &r.text);
    take(header->model, "model", &r.model);
    return r;
}

void Append(void *user, Result r)
{
    r.user = user;
    static_cast<Results *>(user)->received << r;
}

} // namespace

PluginApi LoadPlugin(const QString &path, QString *error)
{
    PluginApi api;
    // RTLD_NOW makes unresolved symbols fail here instead of at a later call.
    api.module = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!api.module && error)
        *error = QString::fromLocal8Bit(dlerror());
    // Assigns only the base part, so the module handle set above is kept.
    static_cast<PluginExports &>(api) = ResolvePluginExports(api.module);
    return api;
}

void ClientCallback(PlugResultHeader *header, int count, PlugResultItem **rows, void *user)
{
    Result r = HeaderOf(header, count, rows);
    // With a count of 0 the rows are not touched, so they may be null.
    for (int i = 0; i < count; ++i) {
        const PlugClientRow &c = rows[i]->client;
        r.rows << QStringList{Text(c.unused0), Text(c.band), Text(c.mac), Text(c.unused3),
                              Text(c.authentication), QString::number(c.signal), Text(c.powerSave),
                              Text(c.ssidIndex)};
    }
    Append(user, r);
}

void CounterCallback(PlugResultHeader *header, int count, PlugResultItem **rows, void *user)
{
    Result r = HeaderOf(header, count, rows);
    for (int i = 0; i < count; ++i) {
        const PlugCounterRow &c = rows[i]->counter;
        r.rows << QStringList{Text(c.unused0), Text(c.band), Text(c.empty), Text(c.address), Text(c.upTime),
                              Text(c.value1), Text(c.value2), Text(c.value3)};
    }
    Append(user, r);
}

void BasicCallback(PlugResultHeader *header, int count, PlugResultItem **rows, void *user)
{
    Result r = HeaderOf(header, count, rows);
    for (int i = 0; i < count; ++i) {
        const PlugBasicConfigRow &b = rows[i]->basic;
        r.rows << QStringList{Text(b.unused0), Text(b.band), QString::number(b.authenticationNumber),
                              Text(b.authentication), QString::number(b.apModeNumber), Text(b.apMode),
                              Text(b.ssid), Text(b.channel)};
    }
    Append(user, r);
}

void CommandCallback(int command, PlugResultHeader *header, int count, PlugResultItem **rows, void *user)
{
    Result r = HeaderOf(header, count, rows);
    r.command = command;
    for (int i = 0; i < count; ++i) {
        const PlugRogueRow &g = rows[i]->rogue;
        r.rows << QStringList{Text(g.type), Text(g.channel), Text(g.bssid), Text(g.security), Text(g.mode),
                              Text(g.ssid), Text(g.rssi)};
    }
    // The pointer is a CommandUser here, so Append, which casts to Results, can't be used.
    auto *commandUser = static_cast<CommandUser *>(user);
    r.user = user;
    commandUser->results->received << r;
}

uint32_t NetworkAddress(const QString &dotted)
{
    return qToBigEndian(QHostAddress(dotted).toIPv4Address());
}

} // namespace plughost
