/*
 * Carries out one text command on the simulator and returns the reply lines. Execute splits the
 * line, picks a handler by the first word and passes it the remaining words, so a device address,
 * where there is one, is at index 0. Handlers find their device through DeviceAt, or through
 * ObjectAt when they also need one object of its model, and answer with a line starting "ok" or
 * "error". The listing commands put the number of records on that first line and one line for each
 * record after it.
 */
#include "tests/apsim/control_interpreter.h"

#include "tests/apsim/device_files.h"
#include "tests/apsim/entry_lists.h"
#include "tests/apsim/line_syntax.h"
#include "tests/apsim/radio_knobs.h"
#include "tests/apsim/simulator.h"

#include <algorithm>

namespace apsim {

namespace {

// Devices one "add" may create.
constexpr int kMaxAddCount = 1000000;

// Whether a text object's octets read back whole from their text form.
bool TextGivesOctets(const QByteArray &octets)
{
    // An octet 0xFF decodes to the replacement character and encodes back as three other octets,
    // so the comparison fails. NUL needs its own test because it survives the round trip
    // unchanged.
    return !octets.contains('\0') && QString::fromUtf8(octets).toUtf8() == octets;
}

// The first word tells success from failure. Refuse depends on this form: it tests a reply for the
// "ok" prefix and reads the number after the space.
QString Ok(const QString &text = QString())
{
    return text.isEmpty() ? QStringLiteral("ok") : QStringLiteral("ok ") + text;
}

QString Error(const QString &text)
{
    return QStringLiteral("error ") + text;
}

// "A,B:2" -> A B B: the models of a mix, each as often as its weight.
bool ParseModelMix(const QString &text, const ModelCatalog &catalog, QStringList *cycle,
                   QString *error)
{
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts)) {
        const QStringList pieces = part.split(u':');
        bool ok = true;
        // A model without a weight counts once, and ok then keeps its initial true. "A:0", "A:x"
        // and "A:1:2" are refused.
        const int weight = pieces.size() > 1 ? pieces[1].toInt(&ok) : 1;
        if (!ok || weight < 1 || pieces.size() > 2) {
            *error = QStringLiteral("bad model share %1").arg(part);
            return false;
        }
        if (!catalog.Find(pieces[0])) {
            *error = QStringLiteral("unknown model %1 (known: %2)")
                         .arg(pieces[0], catalog.Models().join(u' '));
            return false;
        }
        for (int i = 0; i < weight; ++i)
            *cycle << pieces[0];
    }
    // Empty parts are skipped above, so a text such as "," gets here without an error. Add divides
    // by the size of the cycle, which therefore must not be zero.
    if (cycle->isEmpty()) {
        *error = QStringLiteral("no model given");
        return false;
    }
    return true;
}

QString CounterText(const QList<QPair<QString, quint64>> &counters)
{
    QStringList words;
    for (const auto &[name, value] : counters)
        words << name + u'=' + QString::number(value);
    return words.join(u' ');
}

// Reads "ADDRESS[:PORT]". Without a port, *port is left as the caller set it, so a default placed
// there beforehand stays in force. Port 0 and numbers above 65535 are refused.
bool ParseTarget(const QString &text, quint32 *address, quint16 *port)
{
    const QStringList parts = text.split(u':');
    if (parts.size() > 2 || !ParseIpv4(parts[0], address))
        return false;
    if (parts.size() == 2) {
        bool ok = false;
        const uint value = parts[1].toUInt(&ok);
        if (!ok || value == 0 || value > 65535)
            return false;
        *port = static_cast<quint16>(value);
    }
    return true;
}


} // namespace

// Only the command word is lowercased; the arguments keep their case, since they may hold model
// names or text values. An unparsable line gives an error reply, but a blank one gives an empty
// list, so the caller writes nothing for it.
QStringList ControlInterpreter::Execute(const QString &line)
{
    QStringList words;
    QString error;
    if (!SplitWords(line, &words, &error))
        return {Error(error)};
    if (words.isEmpty())
        return {};
    const QString command = words.takeFirst().toLower();
    if (command == QLatin1String("add"))
        return {Add(words)};
    if (command == QLatin1String("remove"))
        return {Remove(words)};
    if (command == QLatin1String("down") || command == QLatin1String("up"))
        return {UpDown(words, command == QLatin1String("up"))};
    if (command == QLatin1String("reboot"))
        return {Reboot(words)};
    if (command == QLatin1String("delay"))
        return {Delay(words)};
    if (command == QLatin1String("get"))
        return {Get(words)};
    if (command == QLatin1String("set"))
        return {Set(words)};
    if (command == QLatin1String("config"))
        return {Config(words)};
    if (command == QLatin1String("trap"))
        return {Trap(words)};
    if (command == QLatin1String("counters"))
        return {Counters(words)};
    if (command == QLatin1String("list"))
        return List();
    if (command == QLatin1String("sets"))
        return Sets(words);
    if (command == QLatin1String("gets"))
        return Gets(words);
    if (command == QLatin1String("omit"))
        return {Omit(words)};
    if (command == QLatin1String("refuse"))
        return {Refuse(words)};
    if (command == QLatin1String("entries"))
        return {Entries(words)};
    if (command == QLatin1String("clients") || command == QLatin1String("radio")) {
        QString error;
        // The lookup is skipped when no address was given, which leaves error empty; the reply
        // below then shows the usage instead. The address stays in words for the command
        // functions.
        SimDevice *device = words.isEmpty() ? nullptr : DeviceAt(words[0], &error);
        if (!device)
            return {Error(words.isEmpty() ? QStringLiteral("usage: %1 IP ...").arg(command) : error)};
        return {command == QLatin1String("clients") ? ClientsCommand(*device, words) : RadioCommand(*device, words)};
    }
    if (command == QLatin1String("files"))
        return {Files(words)};
    if (command == QLatin1String("quit")) {
        // Sets a flag and nothing more, so that the "ok" can still reach whoever asked.
        m_quit = true;
        return {Ok()};
    }
    return {Error(QStringLiteral("unknown command %1 (add remove down up reboot delay get set "
                                 "config trap counters list sets gets omit refuse entries clients radio files quit)").arg(command))};
}

// A null result comes with *error filled in, whether the text was no address or no device has it,
// so callers can pass the message on as it is.
SimDevice *ControlInterpreter::DeviceAt(const QString &text, QString *error) const
{
    quint32 ip = 0;
    if (!ParseIpv4(text, &ip)) {
        *error = QStringLiteral("bad address %1").arg(text);
        return nullptr;
    }
    SimDevice *device = m_simulator.Devices().Find(ip);
    if (!device)
        *error = QStringLiteral("no device at %1").arg(text);
    return device;
}

// Creates devices one after another, each with its own spec. When one fails, those made before it
// stay: if the third of five fails, two remain and the reply is an error. A caller that passes
// added can tell how many were made; the count is added to what is already there, so it must start
// at zero.
QString ControlInterpreter::Add(const QStringList &words, int *added)
{
    QHash<QString, QString> values;
    QString error;
    if (!ParseKeyValues(words, &values, &error))
        return Error(error);
    bool ok = true;
    // Keys that concern the whole command are taken out of values here and below. What is left is
    // applied to every device's spec, so a key read but not taken out would reach Apply as well.
    const int count = values.contains(QStringLiteral("count"))
                          ? values.take(QStringLiteral("count")).toInt(&ok) : 1;
    if (!ok || count < 1 || count > kMaxAddCount)
        return Error(QStringLiteral("count must be 1 to %1").arg(kMaxAddCount));
    QStringList cycle;
    const QString mix = values.take(QStringLiteral("models"));
    const QString model = values.take(QStringLiteral("model"));
    // model= wins over models=, and with neither the whole catalog is used in equal shares. The
    // chosen text goes through the mix parser in each case, so model= accepts a weighted list too.
    const QString modelText = !model.isEmpty() ? model
                              : !mix.isEmpty() ? mix
                                               : m_simulator.Catalog().Models().join(u',');
    if (!ParseModelMix(modelText, m_simulator.Catalog(), &cycle, &error))
        return Error(error);

    quint32 from = m_simulator.Settings().firstAddress;
    // Must be worked out before ip is taken out of values on the next line. With one device, ip=
    // is a demand for that very address; with more, it is only where the search for addresses
    // starts.
    const bool exactAddress = values.contains(QStringLiteral("ip")) && count == 1;
    if (values.contains(QStringLiteral("ip")) && !ParseIpv4(values.take(QStringLiteral("ip")), &from))
        return Error(QStringLiteral("bad ip"));
    if (count > 1 && values.contains(QStringLiteral("mac")))
        return Error(QStringLiteral("mac= names one device; leave it out with count > 1"));

    QStringList addresses;
    for (int i = 0; i < count; ++i) {
        DeviceSpec spec;
        // The cycle repeats over the devices: "A,B:2" with count=5 gives A B B A B. Defaults may
        // settle on an address other than from, which is why the exact case is checked right after
        // it.
        if (!m_simulator.Devices().Defaults(cycle[i % cycle.size()], from, &spec, &error))
            return Error(error);
        if (exactAddress && spec.ip != from)
            return Error(QStringLiteral("address %1 is taken").arg(Ipv4Text(from)));
        if (!spec.Apply(values, &error))
            return Error(error);
        SimDevice *device = m_simulator.AddDevice(spec, &error);
        if (!device)
            return Error(error);
        // The next device is looked for just past this one, so addresses rise through the run, and
        // addresses already passed over are not tried again.
        from = device->Spec().ip + 1;
        // Only the first and last address are reported, which keeps the reply short for large
        // counts. With count=1 both tests hold for the same device and its address appears once.
        if (i == 0 || i == count - 1)
            addresses << Ipv4Text(device->Spec().ip);
        if (added)
            ++*added;
    }
    return Ok(QStringLiteral("%1 %2").arg(count).arg(addresses.join(u' ')));
}

QString ControlInterpreter::Remove(const QStringList &args)
{
    QString error;
    // The lookup runs only when the number of words is right. A null device thus means either
    // wrong usage or a failed lookup, and the same size test below picks the message. Several
    // handlers after this one follow the pattern.
    SimDevice *device = args.size() == 1 ? DeviceAt(args[0], &error) : nullptr;
    if (!device)
        return Error(args.size() == 1 ? error : QStringLiteral("usage: remove IP"));
    m_simulator.RemoveDevice(device->Spec().ip);
    return Ok();
}

QString ControlInterpreter::UpDown(const QStringList &args, bool up)
{
    QString error;
    // "down IP after N": N more answers, then silent.
    const bool after = !up && args.size() == 3 && args[1] == QLatin1String("after");
    // "after" belongs to "down" alone, so "up IP after 3" has the wrong number of words and gets
    // the usage text.
    SimDevice *device = args.size() == 1 || after ? DeviceAt(args[0], &error) : nullptr;
    if (!device)
        return Error(args.size() == 1 || after ? error : QStringLiteral("usage: down IP [after N] / up IP"));
    if (after) {
        bool ok = false;
        const qint64 count = args[2].toLongLong(&ok);
        // Zero is allowed and means no further answers. Negative counts are refused, which keeps
        // -1 free for the plain commands below.
        if (!ok || count < 0)
            return Error(QStringLiteral("bad count %1").arg(args[2]));
        device->SilenceAfter(count);
        return Ok();
    }
    // A plain "up" or "down" replaces whatever count an earlier "down IP after N" left, so that
    // the new state is not cut short by an old countdown.
    device->SilenceAfter(-1);
    device->SetUp(up);
    return Ok();
}

QString ControlInterpreter::Delay(const QStringList &args)
{
    QString error;
    SimDevice *device = args.size() == 2 ? DeviceAt(args[0], &error) : nullptr;
    if (!device)
        return Error(args.size() == 2 ? error : QStringLiteral("usage: delay IP MILLISECONDS"));
    bool ok = false;
    const int ms = args[1].toInt(&ok);
    // Both limits are themselves accepted, and 0 sets no delay.
    if (!ok || ms < 0 || ms > 60000)
        return Error(QStringLiteral("bad delay %1 (0 to 60000 ms)").arg(args[1]));
    device->SetReplyDelay(ms);
    return Ok();
}

QString ControlInterpreter::Reboot(const QStringList &args)
{
    QString error;
    SimDevice *device = !args.isEmpty() && args.size() <= 2 ? DeviceAt(args[0], &error) : nullptr;
    if (!device)
        return Error(args.isEmpty() || args.size() > 2 ? QStringLiteral("usage: reboot IP [SECONDS]")
                                                       : error);
    // Without a second word the silence comes from the simulator's settings. A given time may have
    // a fraction: "reboot IP 0.5" is read as a double and cast to half a second in the clock's own
    // unit.
    auto silence = std::chrono::duration_cast<SimClock::duration>(m_simulator.Settings().rebootSilence);
    if (args.size() == 2) {
        bool ok = false;
        const double seconds = args[1].toDouble(&ok);
        if (!ok || seconds < 0)
            return Error(QStringLiteral("bad seconds %1").arg(args[1]));
        silence = std::chrono::duration_cast<SimClock::duration>(
            std::chrono::duration<double>(seconds));
    }
    device->Reboot(silence);
    return Ok();
}

// Finds a device and one object of its model by exact OID. When the result is not null, *index is
// a valid position in the model's Objects(); when it is null, *error says which step failed.
// Callers must test the device before they use the index.
SimDevice *ControlInterpreter::ObjectAt(const QString &address, const QString &oidText,
                                        int *index, QString *error) const
{
    SimDevice *device = DeviceAt(address, error);
    if (!device)
        return nullptr;
    std::vector<oid> name;
    if (!ParseOid(oidText, &name)) {
        *error = QStringLiteral("bad OID %1").arg(oidText);
        return nullptr;
    }
    *index = device->Model().Find(name.data(), name.size());
    if (*index < 0) {
        *error = QStringLiteral("no object %1").arg(oidText);
        return nullptr;
    }
    return device;
}

QString ControlInterpreter::Get(const QStringList &args)
{
    if (args.size() != 2)
        return Error(QStringLiteral("usage: get IP OID"));
    QString error;
    int index = -1;
    SimDevice *device = ObjectAt(args[0], args[1], &index, &error);
    if (!device)
        return Error(error);
    MibValue value;
    if (!device->Value(index, &value, &error))
        return Error(error);
    const QChar letter = device->Model().Objects()[index].letter;
    // The value is quoted so that text with spaces remains one word, and the reply splits into
    // "ok", the type letter and the value.
    return Ok(QString(letter) + u' ' + QuoteWord(ValueText(letter, value)));
}

QString ControlInterpreter::Set(const QStringList &args)
{
    if (args.size() != 4)
        return Error(QStringLiteral("usage: set IP OID TYPE VALUE"));
    QString error;
    int index = -1;
    SimDevice *device = ObjectAt(args[0], args[1], &index, &error);
    if (!device)
        return Error(error);
    const MibObject &object = device->Model().Objects()[index];
    // A letter is accepted when it stands for the object's ASN type, even if it is not the
    // object's own letter; n is the exception and matches only n. The length test comes first
    // because args[2][0] needs a character to read. The value is then parsed by the letter given,
    // not by the object's.
    if (args[2].size() != 1 || AsnTypeOfLetter(args[2][0]) != object.asnType
        || (args[2][0] == u'n') != (object.letter == u'n'))
        return Error(QStringLiteral("%1 has the type %2").arg(args[1], QString(object.letter)));
    MibValue value;
    if (!ParseValue(args[2][0], args[3], &value, &error))
        return Error(error);
    device->Override(index, value);
    return Ok();
}

QString ControlInterpreter::Config(const QStringList &args)
{
    if (args.size() < 2)
        return Error(QStringLiteral("usage: config IP key=value..."));
    QString error;
    SimDevice *device = DeviceAt(args[0], &error);
    if (!device)
        return Error(error);
    QHash<QString, QString> values;
    if (!ParseKeyValues(args.mid(1), &values, &error))
        return Error(error);
    // Looked through before Configure is called, so one such key refuses the whole command and the
    // device keeps its settings, including those named by the other keys.
    for (const QString &key : values.keys()) {
        if (key.startsWith(QLatin1String("v3-")))
            return Error(QStringLiteral("the SNMPv3 user is given when the device is added"));
    }
    if (!device->Configure(values, &error))
        return Error(error);
    return Ok();
}

// Fills a TrapRequest from the words in order: four fixed ones, an optional enterprise, then the
// variable bindings. SendTrap is called only after the last word has been parsed, so a mistake
// anywhere sends nothing.
QString ControlInterpreter::Trap(const QStringList &args)
{
    if (args.size() < 4)
        return Error(QStringLiteral("usage: trap IP v1|v2c MANAGER[:PORT] KIND "
                                    "[enterprise=OID] [OID TYPE VALUE]..."));
    QString error;
    SimDevice *device = DeviceAt(args[0], &error);
    if (!device)
        return Error(error);
    TrapRequest request;
    if (args[1] == QLatin1String("v1"))
        request.version = SNMP_VERSION_1;
    else if (args[1] == QLatin1String("v2c"))
        request.version = SNMP_VERSION_2c;
    else
        return Error(QStringLiteral("version must be v1 or v2c"));
    // When no port is given, the one TrapRequest starts with is used.
    if (!ParseTarget(args[2], &request.manager, &request.port))
        return Error(QStringLiteral("bad manager address %1").arg(args[2]));
    // Loopback and the devices' own network: the only ones the simulator sends to.
    const DeviceNetwork &network = m_simulator.Settings().network;
    if (!kLoopbackNetwork.Contains(request.manager) && !network.Contains(request.manager))
        return Error(QStringLiteral("traps go to loopback addresses (127.0.0.0/8) or the devices' network only"));

    const QString &kind = args[3];
    // The kind is tried first as a generic trap name, where a negative result means no match, then
    // as "specific:N", and last as an OID.
    request.generic = GenericTrapByName(kind);
    if (request.generic < 0 && kind.startsWith(QLatin1String("specific:"))) {
        bool ok = false;
        // 9 is the length of "specific:", so "specific:42" gives 42.
        request.specific = kind.mid(9).toLong(&ok);
        if (!ok || request.specific < 0)
            return Error(QStringLiteral("bad specific trap %1").arg(kind));
        request.generic = SNMP_TRAP_ENTERPRISESPECIFIC;
    } else if (request.generic < 0) {
        // Only v2c can name a trap by OID, as a v1 trap carries generic and specific numbers
        // instead. On this path request.generic stays negative.
        if (request.version == SNMP_VERSION_1 || !ParseOid(kind, &request.trapOid))
            return Error(QStringLiteral("bad trap kind %1").arg(kind));
    }

    QStringList rest = args.mid(4);
    // The enterprise is recognised only directly after the kind. It is taken out of rest, and 11
    // is the length of "enterprise=", so what follows is counted purely in triples. No triples at
    // all is fine too.
    if (!rest.isEmpty() && rest[0].startsWith(QLatin1String("enterprise="))) {
        if (!ParseOid(rest.takeFirst().mid(11), &request.enterprise))
            return Error(QStringLiteral("bad enterprise OID"));
    }
    if (rest.size() % 3)
        return Error(QStringLiteral("variable bindings are OID TYPE VALUE triples"));
    for (int i = 0; i < rest.size(); i += 3) {
        TrapRequest::Binding binding;
        if (!ParseOid(rest[i], &binding.name))
            return Error(QStringLiteral("bad OID %1").arg(rest[i]));
        // The type is checked before the value is parsed by it. A bad type leaves error empty,
        // while a bad value fills it, and that decides which message is sent.
        if (rest[i + 1].size() != 1 || !IsTypeLetter(rest[i + 1][0])
            || !ParseValue(rest[i + 1][0], rest[i + 2], &binding.value, &error))
            return Error(error.isEmpty() ? QStringLiteral("bad type %1").arg(rest[i + 1]) : error);
        request.bindings.push_back(std::move(binding));
    }
    if (!m_simulator.SendTrap(*device, request, &error))
        return Error(error);
    return Ok();
}

// With an address, the reply holds that device's own counters; without one, the simulator's
// totals. Some names, such as snmp-sets and traps, occur in both replies but are read from
// different counters, and a few exist only in the totals.
QString ControlInterpreter::Counters(const QStringList &args)
{
    if (args.size() > 1)
        return Error(QStringLiteral("usage: counters [IP]"));
    if (args.size() == 1) {
        QString error;
        SimDevice *device = DeviceAt(args[0], &error);
        if (!device)
            return Error(error);
        const DeviceCounters &c = device->Counters();
        return Ok(CounterText({{QStringLiteral("snmp-requests"), c.snmpRequests},
                               {QStringLiteral("snmp-sets"), c.snmpSets},
                               {QStringLiteral("zemp-requests"), c.zempRequests},
                               {QStringLiteral("traps"), c.traps}}));
    }
    const SnmpCounters &snmp = m_simulator.Snmp();
    const ZempCounters &zemp = m_simulator.Zemp();
    const DeliveryCounters &delivery = m_simulator.Delivery();
    return Ok(CounterText({
        {QStringLiteral("devices"), static_cast<quint64>(m_simulator.Devices().Count())},
        {QStringLiteral("snmp-received"), snmp.received},
        {QStringLiteral("snmp-answered"), snmp.answered},
        {QStringLiteral("snmp-bad-community"), snmp.badCommunity},
        {QStringLiteral("snmp-bad-message"), snmp.badMessage},
        {QStringLiteral("snmp-error-replies"), snmp.errorReplies},
        {QStringLiteral("snmp-reports"), snmp.reports},
        {QStringLiteral("snmp-sets"), snmp.sets},
        {QStringLiteral("snmp-no-device"), delivery.noDevice},
        {QStringLiteral("snmp-silent"), delivery.silent},
        {QStringLiteral("traps"), delivery.traps},
        {QStringLiteral("zemp-received"), zemp.received},
        {QStringLiteral("zemp-answered"), zemp.answered},
        {QStringLiteral("send-failures"), m_simulator.SendFailures()},
    }));
}

QStringList ControlInterpreter::List()
{
    const auto devices = m_simulator.Devices().All();
    QStringList lines{Ok(QString::number(devices.size()))};
    for (const SimDevice *device : devices) {
        // The state comes from the device as it is now, the middle part from the spec it holds.
        // The model name is quoted because it may contain spaces.
        lines << QStringLiteral("state=%1 ").arg(device->IsUp() ? QStringLiteral("up")
                                                                : QStringLiteral("down"))
                     + device->Spec().Text()
                     + QStringLiteral(" model-name=%1").arg(QuoteWord(device->Model().ModelName()));
    }
    return lines;
}

SimDevice *ControlInterpreter::RecordDevice(const QString &command, const QStringList &args, bool *clear,
                                             QString *error) const
{
    *clear = args.size() == 2 && args[1] == QLatin1String("clear");
    // *clear is set before this test, so it has a defined value even when the call fails. A second
    // word other than "clear" is a usage error.
    if (args.size() != 1 && !*clear) {
        *error = QStringLiteral("usage: %1 IP [clear]").arg(command);
        return nullptr;
    }
    return DeviceAt(args[0], error);
}

QStringList ControlInterpreter::Sets(const QStringList &args)
{
    bool clear = false;
    QString error;
    SimDevice *device = RecordDevice(QStringLiteral("sets"), args, &clear, &error);
    if (!device)
        return {Error(error)};
    if (clear) {
        device->ClearSetRecord();
        return {Ok(QStringLiteral("0"))};
    }
    const auto &record = device->SetRecord();
    QStringList lines{Ok(QString::number(record.size()))};
    for (const AcceptedSet &set : record) {
        // A record without an object has no OID, type or value to show. Dashes stand in, as in "7
        // - - -", so the line still has four columns.
        if (set.index < 0) {
            lines << QStringLiteral("%1 - - -").arg(set.request);
            continue;
        }
        const MibObject &object = device->Model().Objects()[set.index];
        // The three texts go into one arg call, which replaces their markers in a single pass. In
        // chained calls, a value containing "%4" would itself be taken for a marker.
        QString line = QStringLiteral("%1 %2 %3 %4")
                           .arg(set.request)
                           .arg(OidText(object.name), QString(object.letter),
                                QuoteWord(ValueText(object.letter, set.value)));
        // A text the device took in octets its text form does not give back
        // (not UTF-8, or holding NUL) shows them too.
        if (object.letter == u's' && !TextGivesOctets(set.value.raw))
            line += QStringLiteral(" octets=") + ValueText(u'x', set.value);
        lines << line;
    }
    return lines;
}

QStringList ControlInterpreter::Gets(const QStringList &args)
{
    bool clear = false;
    QString error;
    SimDevice *device = RecordDevice(QStringLiteral("gets"), args, &clear, &error);
    if (!device)
        return {Error(error)};
    if (clear) {
        // "clear" is also what starts the log. ReadLog may give null when there is none, and the
        // reply is then "ok 0", the same as for a log without reads.
        device->StartReadLog();
        return {Ok(QStringLiteral("0"))};
    }
    const std::deque<ObjectRead> *log = device->ReadLog();
    if (!log)
        return {Ok(QStringLiteral("0"))};
    QStringList lines{Ok(QString::number(log->size()))};
    for (const ObjectRead &read : *log) {
        const QLatin1String kind = read.kind == 'g'   ? QLatin1String("get")
                                   : read.kind == 'n' ? QLatin1String("next")
                                   : read.kind == 'b' ? QLatin1String("bulk")
                                                      : QLatin1String("miss");
        // A read that hit no object has a negative index, which must not be used on Objects(); the
        // name kept with the read is shown instead.
        const QString name = read.index >= 0 ? OidText(device->Model().Objects()[read.index].name)
                                             : OidText(read.missing);
        lines << QStringLiteral("%1 %2 %3").arg(read.request).arg(kind, name);
    }
    return lines;
}

QString ControlInterpreter::Omit(const QStringList &args)
{
    // The two member functions are what sets omit apart from refuse; ChooseObjects does the rest
    // for both.
    return ChooseObjects(QStringLiteral("omit"), args, &SimDevice::ClearOmitted, &SimDevice::Omit);
}

QString ControlInterpreter::Refuse(const QStringList &args)
{
    // OID=VALUE: that one object, refused only when a set carries that value
    // (in the object's notation); the other words as ChooseObjects takes them.
    QStringList plain;
    QStringList valued;
    // Sorts the words by whether they hold "=", keeping their order. "IP A B=5 C" gives plain IP A
    // C and valued B=5, so the address is the first plain word, wherever the valued ones stand.
    for (const QString &arg : args)
        (arg.contains(u'=') ? valued : plain) << arg;
    if (valued.isEmpty())
        return ChooseObjects(QStringLiteral("refuse"), args, &SimDevice::ClearRefused, &SimDevice::Refuse);
    QString error;
    SimDevice *device = plain.isEmpty() ? nullptr : DeviceAt(plain[0], &error);
    if (!device)
        return Error(plain.isEmpty() ? QStringLiteral("usage: refuse IP OID[=VALUE]...") : error);
    const ModelTemplate &model = device->Model();
    // Valued words are parsed and gathered here before the device is touched, so a bad OID or
    // value among them changes nothing.
    std::vector<std::pair<int, MibValue>> chosen;
    for (const QString &arg : std::as_const(valued)) {
        std::vector<oid> name;
        if (!ParseOid(arg.section(u'=', 0, 0), &name))
            return Error(QStringLiteral("bad OID %1").arg(arg.section(u'=', 0, 0)));
        const int index = model.Find(name.data(), name.size());
        if (index < 0)
            return Error(QStringLiteral("no object %1").arg(arg.section(u'=', 0, 0)));
        MibValue value;
        // The value is everything after the first "=", so it may hold further ones: "OID=a=b"
        // gives "a=b". It is read by the object's own type letter, as the command names none.
        if (!ParseValue(model.Objects()[index].letter, arg.section(u'=', 1), &value, &error))
            return Error(error);
        chosen.emplace_back(index, value);
    }
    qsizetype count = qsizetype(chosen.size());
    // Anything beyond the address is handled as a command of its own. Its "ok 3" adds 3 to the
    // count; "clear" answers a bare "ok", where the missing number reads as 0. An error ends the
    // command before any valued refusal is set.
    if (plain.size() > 1) {
        const QString reply = ChooseObjects(QStringLiteral("refuse"), plain, &SimDevice::ClearRefused, &SimDevice::Refuse);
        if (!reply.startsWith(QLatin1String("ok")))
            return reply;
        count += reply.section(u' ', 1).toLongLong();
    }
    // Done after the plain words, so "refuse IP clear OID=5" clears first and then sets the new
    // refusal.
    for (const auto &[index, value] : chosen)
        device->RefuseValue(index, value);
    return Ok(QString::number(count));
}

// Applies one member function to the objects at or below the given OIDs, or calls the other for
// "clear". It works in two passes: the OIDs are resolved into indexes first, and the device is
// changed only when each of them matched something.
QString ControlInterpreter::ChooseObjects(const QString &command, const QStringList &args,
                                          void (SimDevice::*clear)(), void (SimDevice::*choose)(int))
{
    if (args.size() < 2)
        return Error(QStringLiteral("usage: %1 IP OID... | %1 IP clear").arg(command));
    QString error;
    SimDevice *device = DeviceAt(args[0], &error);
    if (!device)
        return Error(error);
    if (args.size() == 2 && args[1] == QLatin1String("clear")) {
        (device->*clear)();
        return Ok();
    }
    const auto &objects = device->Model().Objects();
    std::vector<int> chosen;
    for (int i = 1; i < args.size(); ++i) {
        std::vector<oid> prefix;
        if (!ParseOid(args[i], &prefix))
            return Error(QStringLiteral("bad OID %1").arg(args[i]));
        bool any = false;
        for (int index = 0; index < static_cast<int>(objects.size()); ++index) {
            const auto &name = objects[index].name;
            if (name.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), name.begin())) {
                chosen.push_back(index);
                any = true;
            }
        }
        if (!any)
            return Error(QStringLiteral("no object at or below %1").arg(args[i]));
    }
    for (const int index : chosen)
        (device->*choose)(index);
    // Counts matches rather than distinct objects: one that lies below two of the given OIDs is
    // counted, and chosen, once for each.
    return Ok(QString::number(chosen.size()));
}

QString ControlInterpreter::Entries(const QStringList &args)
{
    QString error;
    SimDevice *device = args.isEmpty() ? nullptr : DeviceAt(args[0], &error);
    if (!device)
        return Error(args.isEmpty() ? QStringLiteral("usage: entries IP LIST [clear | add FIELD=VALUE... | remove FIELD=VALUE...]")
                                    : error);
    // Only the address is checked here. The words go on whole, with the address still first, so
    // the list name is at index 1.
    return EntriesCommand(*device, args);
}

QString ControlInterpreter::Files(const QStringList &args)
{
    QString error;
    SimDevice *device = args.isEmpty() ? nullptr : DeviceAt(args[0], &error);
    if (!device)
        return Error(args.isEmpty() ? QStringLiteral("usage: files IP ...") : error);
    // As in Entries, the full words are passed on, and the address at index 0 has already been
    // resolved to the device.
    return FilesCommand(*device, args);
}

} // namespace apsim
