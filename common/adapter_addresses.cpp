/*
 * Turns an interface name and three dotted texts into a changed NetworkManager profile.
 * SetAdapterAddresses checks the texts, opens an NmBus, asks for the device, lets InterfaceProfile
 * choose a profile, reads that profile's settings, changes its ipv4 group and sends the map back.
 * A refused or unanswered call leaves NmBus::Call as an NmFailure exception, which passes through
 * the helpers to the catch in SetAdapterAddresses and becomes the error text and a 0 return. Calls
 * share no state but the counter that numbers the bus connections.
 */
#include "common/network_helpers.h"

#include "common/ipv4_address.h"

#include <QAtomicInteger>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QMap>
#include <QStringList>
#include <QVariantMap>

#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>

// An adapter's settings for its next start are the connection profile that
// NetworkManager keeps for its interface; the program reaches it over the
// system bus. The profile is saved to disk without being applied to the
// running device: what runs now stays as it is.
namespace {

using NmSettingsMap = QMap<QString, QVariantMap>;

constexpr char kNmService[] = "org.freedesktop.NetworkManager";
constexpr char kNmPath[] = "/org/freedesktop/NetworkManager";
constexpr char kNmManager[] = "org.freedesktop.NetworkManager";
constexpr char kNmDevice[] = "org.freedesktop.NetworkManager.Device";
constexpr char kNmActiveConnection[] = "org.freedesktop.NetworkManager.Connection.Active";
constexpr char kNmProfile[] = "org.freedesktop.NetworkManager.Settings.Connection";
constexpr char kBusProperties[] = "org.freedesktop.DBus.Properties";
constexpr char kSystemBusAddress[] = "DBUS_SYSTEM_BUS_ADDRESS";
constexpr char kDefaultSystemBus[] = "unix:path=/run/dbus/system_bus_socket";
// Update2's flags: save to disk; leave the running device as it is.
constexpr uint kUpdateToDisk = 0x1;
constexpr uint kUpdateNoReapply = 0x40;
// This limits one call, not the whole job: SetAdapterAddresses makes several calls in a row, so
// its caller can wait a multiple of it.
constexpr int kNmCallTimeoutMs = 10000;
// The longest text the adapter's settings take, in bytes.
constexpr int kMaxAdapterTextBytes = 98;
constexpr int kIpv4Bits = 32;

// Qt finds connections by name, and a second connect under a name in use would give the existing
// one, which the first owner could then disconnect. Counting atomically keeps the names apart when
// several threads save at once; relaxed order is enough because nothing but the number itself
// matters.
QAtomicInteger<quint32> g_nextBusName{1};

// A failure of one step, said in words.
struct NmFailure
{
    QString text;
};

// One connection to the system bus, private to a call.
class NmBus
{
public:
    // m_name is declared before m_bus and so is ready when connectToBus takes it; keep the members
    // in that order.
    NmBus()
        : m_name(QStringLiteral("aw-network-settings-%1").arg(g_nextBusName.fetchAndAddRelaxed(1))),
          m_bus(QDBusConnection::connectToBus(qEnvironmentVariable(kSystemBusAddress, QLatin1String(kDefaultSystemBus)),
                                             m_name))
    {
        // QtDBus can pack and unpack these nested maps once their types are registered, so this
        // must come before the first Call that carries them. Registering again for a later NmBus
        // does no harm.
        qDBusRegisterMetaType<NmSettingsMap>();
        qDBusRegisterMetaType<QList<QVariantMap>>();
    }
    ~NmBus() { QDBusConnection::disconnectFromBus(m_name); }
    // A copy would disconnect the same name a second time, while the other object still uses it.
    NmBus(const NmBus &) = delete;
    NmBus &operator=(const NmBus &) = delete;

    bool IsConnected() const { return m_bus.isConnected(); }

    // Calls `method` and gives its reply; a refusal throws its words.
    QDBusMessage Call(const QString &path, const char *interface, const char *method,
                      const QVariantList &arguments = {})
    {
        QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kNmService), path,
                                                           QLatin1String(interface), QLatin1String(method));
        call.setArguments(arguments);
        // Block waits without running the event loop, so the calling thread stands still until the
        // reply or the timeout.
        const QDBusMessage reply = m_bus.call(call, QDBus::Block, kNmCallTimeoutMs);
        // A timeout or a lost connection also comes back as an error message, so this one test
        // covers refusals and silence alike.
        if (reply.type() != QDBusMessage::ReplyMessage)
            throw NmFailure{Explain(reply)};
        return reply;
    }

    // Get wraps its result in a D-Bus variant, which is unwrapped here. A reply without arguments
    // gives an invalid QVariant, which callers then read as an empty path or list; a refusal
    // throws from Call.
    QVariant Property(const QString &path, const char *interface, const char *name)
    {
        const QDBusMessage reply = Call(path, kBusProperties, "Get", {QLatin1String(interface), QLatin1String(name)});
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }

private:
    static QString Explain(const QDBusMessage &reply)
    {
        const QString name = reply.errorName();
        // These names mean that nobody answered, which calls for another remedy than a refusal by
        // a running service. Both texts keep the error name so the cases can be told apart.
        if (name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")
            || name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")
            || name == QLatin1String("org.freedesktop.DBus.Error.NoReply")
            || name == QLatin1String("org.freedesktop.DBus.Error.Timeout"))
            return QStringLiteral("NetworkManager does not answer on the system bus (%1)").arg(name);
        return QStringLiteral("NetworkManager refused: %1 (%2)").arg(reply.errorMessage(), name);
    }

    QString m_name;
    QDBusConnection m_bus;
};

// A list inside a variant can arrive still packed as a QDBusArgument or already unpacked by
// QtDBus, so both shapes are read. A value of another type gives an empty list.
QList<QDBusObjectPath> ObjectPaths(const QVariant &value)
{
    QList<QDBusObjectPath> paths;
    if (value.canConvert<QDBusArgument>())
        value.value<QDBusArgument>() >> paths;
    else
        paths = value.value<QList<QDBusObjectPath>>();
    return paths;
}

// The outer key is a settings group such as "ipv4" or "connection", the inner key a property in
// that group.
NmSettingsMap ProfileSettings(NmBus &bus, const QString &profile)
{
    NmSettingsMap settings;
    const QDBusMessage reply = bus.Call(profile, kNmProfile, "GetSettings");
    reply.arguments().value(0).value<QDBusArgument>() >> settings;
    return settings;
}

// The profile the interface's next start takes: the one it runs now, else,
// of those NetworkManager would start on it, the one it starts first (that
// starts by itself, of the highest priority, used last).
std::optional<QString> InterfaceProfile(NmBus &bus, const QString &device)
{
    const QString active =
        bus.Property(device, kNmDevice, "ActiveConnection").value<QDBusObjectPath>().path();
    // NetworkManager writes "/" for "no object"; an empty path is what an unconvertible property
    // leaves. Either one sends the search on to the available profiles.
    if (!active.isEmpty() && active != QLatin1String("/")) {
        const QString profile =
            bus.Property(active, kNmActiveConnection, "Connection").value<QDBusObjectPath>().path();
        if (!profile.isEmpty() && profile != QLatin1String("/"))
            return profile;
    }
    struct Candidate
    {
        QString path;
        bool autoconnect;
        int priority;
        qulonglong used;
    };
    std::optional<Candidate> best;
    for (const QDBusObjectPath &available : ObjectPaths(bus.Property(device, kNmDevice, "AvailableConnections"))) {
        const QVariantMap connection = ProfileSettings(bus, available.path()).value(QStringLiteral("connection"));
        // NetworkManager leaves out properties that have their default value, so the fallbacks
        // must equal its defaults: a profile without "autoconnect" does start by itself.
        const Candidate candidate{available.path(),
                                  connection.value(QStringLiteral("autoconnect"), true).toBool(),
                                  connection.value(QStringLiteral("autoconnect-priority"), 0).toInt(),
                                  connection.value(QStringLiteral("timestamp"), 0).toULongLong()};
        // Tuples compare from the left, so a self-starting profile of priority 0 beats one of
        // priority 10 that does not start by itself. The strict comparison keeps the earlier of
        // two equals, and a profile without autoconnect can still win when no other is better.
        const auto rank = [](const Candidate &c) { return std::tuple(c.autoconnect, c.priority, c.used); };
        if (!best || rank(candidate) > rank(*best))
            best = candidate;
    }
    if (!best)
        return std::nullopt;
    return best->path;
}

// The prefix length of a mask whose ones run from the top; none for any
// other mask, and for 0.0.0.0.
std::optional<uint> MaskPrefix(const QString &mask)
{
    quint32 bits = 0;
    if (!ParseIpv4(mask, Ipv4Syntax::Strict, &bits) || bits == 0)
        return std::nullopt;
    uint prefix = 0;
    while (prefix < uint(kIpv4Bits) && (bits & (0x80000000u >> prefix)))
        ++prefix;
    const quint32 ones = prefix == uint(kIpv4Bits) ? 0xFFFFFFFFu : ~(0xFFFFFFFFu >> prefix);
    if (bits != ones)
        return std::nullopt;
    return prefix;
}

// Whether a number of a dotted address is written with a leading zero
// ("010.2.0.7"): NetworkManager takes no such address, and other readers
// take the number as octal.
bool HasLeadingZero(const QString &address)
{
    const QStringList numbers = address.split(QLatin1Char('.'));
    // A lone "0" is fine, hence the size test. An empty gateway splits into one empty part and
    // passes as well.
    return std::any_of(numbers.cbegin(), numbers.cend(), [](const QString &number) {
        return number.size() > 1 && number.startsWith(QLatin1Char('0'));
    });
}

// Returns the failure result itself, so a caller can refuse in one return statement; `error` may
// be null.
int RefuseAdapterSettings(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return 0;
}

} // namespace

// Returns 1 once NetworkManager has accepted the profile and 0 otherwise, with the reason in
// `error` if that is given.
int SetAdapterAddresses(const QString &instanceId, const QString &ipAddress, const QString &subnetMask,
                        const QString &defaultGateway, QString *error)
{
    // Everything is checked before NetworkManager is asked anything.
    const QList<QPair<QString, QString>> texts = {{QStringLiteral("The interface name"), instanceId},
                                                  {QStringLiteral("The IP address"), ipAddress},
                                                  {QStringLiteral("The subnet mask"), subnetMask},
                                                  {QStringLiteral("The default gateway"), defaultGateway}};
    for (const auto &[what, text] : texts) {
        // Counts UTF-8 bytes, not characters: 49 letters of two bytes make 98 and pass, 50 do not.
        if (text.toUtf8().size() > kMaxAdapterTextBytes)
            return RefuseAdapterSettings(error, QStringLiteral("%1 is longer than %2 bytes").arg(what).arg(kMaxAdapterTextBytes));
    }
    if (instanceId.isEmpty())
        return RefuseAdapterSettings(error, QStringLiteral("No interface is named"));
    if (!ParseIpv4(ipAddress, Ipv4Syntax::Strict))
        return RefuseAdapterSettings(error, QStringLiteral("\"%1\" is no IPv4 address").arg(ipAddress));
    const std::optional<uint> prefix = MaskPrefix(subnetMask);
    if (!prefix)
        return RefuseAdapterSettings(error, QStringLiteral("\"%1\" is no subnet mask").arg(subnetMask));
    // An empty gateway is allowed and means that the profile gets none.
    if (!defaultGateway.isEmpty() && !ParseIpv4(defaultGateway, Ipv4Syntax::Strict))
        return RefuseAdapterSettings(error, QStringLiteral("\"%1\" is no IPv4 address").arg(defaultGateway));
    // The mask needs no such test, because its prefix length is sent and not its text.
    for (const auto &[what, address] : {std::pair(QStringLiteral("The IP address"), ipAddress),
                                        std::pair(QStringLiteral("The default gateway"), defaultGateway)}) {
        if (HasLeadingZero(address))
            return RefuseAdapterSettings(
                error, QStringLiteral("%1 \"%2\" has a number written with a leading zero, which NetworkManager "
                                      "does not take (and others read as octal)")
                           .arg(what, address));
    }

    NmBus bus;
    if (!bus.IsConnected())
        return RefuseAdapterSettings(error, QStringLiteral("The system bus cannot be reached"));
    try {
        const QDBusMessage found = bus.Call(QLatin1String(kNmPath), kNmManager, "GetDeviceByIpIface", {instanceId});
        const QString device = found.arguments().value(0).value<QDBusObjectPath>().path();
        const std::optional<QString> profile = InterfaceProfile(bus, device);
        if (!profile)
            return RefuseAdapterSettings(error, QStringLiteral("No NetworkManager profile belongs to %1").arg(instanceId));

        // Update2 replaces the profile as a whole, so the settings are read first and sent back
        // complete; sending ipv4 alone would drop the other groups.
        NmSettingsMap settings = ProfileSettings(bus, *profile);
        QVariantMap ipv4 = settings.value(QStringLiteral("ipv4"));
        ipv4.insert(QStringLiteral("method"), QStringLiteral("manual"));
        QVariantMap address;
        address.insert(QStringLiteral("address"), ipAddress);
        // The prefix must travel as an unsigned 32-bit number, which is why MaskPrefix gives a
        // uint and not an int.
        address.insert(QStringLiteral("prefix"), *prefix);
        // The list has one entry and replaces the former one, so further addresses of the profile
        // go.
        ipv4.insert(QStringLiteral("address-data"), QVariant::fromValue(QList<QVariantMap>{address}));
        // The older form of the addresses would stand beside the new one.
        ipv4.remove(QStringLiteral("addresses"));
        if (defaultGateway.isEmpty())
            ipv4.remove(QStringLiteral("gateway"));
        else
            ipv4.insert(QStringLiteral("gateway"), defaultGateway);
        settings.insert(QStringLiteral("ipv4"), ipv4);

        bus.Call(*profile, kNmProfile, "Update2",
                 {QVariant::fromValue(settings), kUpdateToDisk | kUpdateNoReapply, QVariantMap()});
    } catch (const NmFailure &failure) {
        return RefuseAdapterSettings(error, failure.text);
    }
    // Clears what an earlier failure may have left in the caller's text.
    if (error)
        error->clear();
    return 1;
}
