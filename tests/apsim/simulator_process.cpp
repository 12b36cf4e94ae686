/*
 * Runs the simulator program as a child process and turns test operations into text lines sent
 * over a pair of pipes. Start builds the argument list, forks and waits for the ready line; Stop
 * asks the child to quit and kills it if it lingers. In between, the device methods format a line,
 * and Command writes it and reads the reply with the lines that belong to it. ReadLine keeps bytes
 * read ahead in m_buffer, so a reply has to be consumed in full before the next command goes out.
 */
#include "tests/apsim/simulator_process.h"

#include "tests/apsim/line_syntax.h"

#include <QElapsedTimer>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace apsim {

namespace {

// Bounds the wait for one line, not for a whole command: a reply followed by N lines starts a new
// wait for each of them.
constexpr int kCommandTimeoutMs = 60000;
// The word a set record line adds for a text whose octets its text form
// does not give back.
constexpr char kOctetsWord[] = "octets=";
// How long Stop lets the child leave by itself before it sends SIGKILL.
constexpr int kQuitWaitMs = 3000;

// A pipe may take just part of the data, so this writes on from where the last call stopped. False
// means that some of the data may already have gone out.
bool WriteAll(int fd, const QByteArray &data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = write(fd, data.constData() + done, static_cast<size_t>(data.size() - done));
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Polls every 10 ms without blocking. True means that the child has been reaped too, so its pid
// must not be waited for or signalled again.
bool WaitForExit(pid_t pid, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return true;
        usleep(10000);
    }
    return false;
}

} // namespace

SimulatorProcess::SimulatorProcess(SimulatorOptions options) : m_options(std::move(options)) {}

SimulatorProcess::~SimulatorProcess()
{
    Stop();
}

QString SimulatorProcess::ProgramPath()
{
    return QStringLiteral(APSIM_PROGRAM);
}

// Expects no running child, since it takes over m_pid and both descriptors without looking at
// their old values. The timeout covers the wait for the ready line.
bool SimulatorProcess::Start(int timeoutMs)
{
    // A simulator that died must not take the caller with it on the next write.
    signal(SIGPIPE, SIG_IGN);
    // Options left at zero or empty are not passed at all, and the extra arguments come last.
    QStringList arguments{ProgramPath(), QStringLiteral("--snmp-port"),
                          QString::number(m_options.snmpPort),
                          QStringLiteral("--reboot-seconds"),
                          QString::number(m_options.rebootSeconds),
                          QStringLiteral("--ftp-port"), QString::number(m_options.ftpPort),
                          QStringLiteral("--flash-seconds"), QString::number(m_options.flashSeconds),
                          QStringLiteral("--first-address"), m_options.firstAddress};
    if (m_options.count > 0)
        arguments << QStringLiteral("--count") << QString::number(m_options.count);
    if (!m_options.models.isEmpty())
        arguments << QStringLiteral("--models") << m_options.models.join(u',');
    if (!m_options.zemp)
        arguments << QStringLiteral("--no-zemp");
    if (!m_options.deviceFile.isEmpty())
        arguments << QStringLiteral("--devices") << m_options.deviceFile;
    arguments << m_options.extraArguments;

    // argv points into these byte arrays, so the pointers are taken once the vector has stopped
    // growing, and it must live until execv. Building both before the fork leaves the child
    // nothing to allocate.
    std::vector<QByteArray> storage;
    for (const QString &argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int toChild[2];
    int fromChild[2];
    // Close-on-exec keeps these descriptors out of other programs the test starts. The copies dup2
    // makes do not carry the flag, so the simulator keeps its standard input and output.
    if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) {
        m_lastError = QStringLiteral("pipe failed");
        return false;
    }
    const pid_t parent = getpid();
    m_pid = fork();
    if (m_pid == 0) {
        // The simulator must not outlive the test that started it.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl took effect, its death signal would not come any more; a
        // changed parent pid reveals that case.
        if (getppid() != parent)
            _exit(1);
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        execv(argv[0], argv.data());
        // _exit skips the exit handlers and stream buffers inherited from the test. The parent
        // sees a failed exec as end of file in place of the ready line.
        _exit(127);
    }
    // The parent drops the child's ends. If it kept the write end of fromChild, reading would not
    // report end of file after the child's death.
    close(toChild[0]);
    close(fromChild[1]);
    m_toChild = toChild[1];
    m_fromChild = fromChild[0];
    if (m_pid < 0) {
        m_lastError = QStringLiteral("fork failed");
        return false;
    }

    QString line;
    if (!ReadLine(&line, timeoutMs) || !line.startsWith(QLatin1String("ready "))) {
        m_lastError = QStringLiteral("the simulator did not start (%1)")
                          .arg(line.isEmpty() ? QStringLiteral("no ready line") : line);
        Stop();
        return false;
    }
    QStringList words;
    QHash<QString, QString> values;
    // mid(6) cuts off "ready ". From "ready snmp-port=40161 startup-ms=120" the port becomes 40161
    // and the startup time 120; a missing key gives 0.
    SplitWords(line.mid(6), &words);
    ParseKeyValues(words, &values);
    m_snmpPort = values.value(QStringLiteral("snmp-port")).toInt();
    m_startupMs = values.value(QStringLiteral("startup-ms")).toInt();
    return true;
}

// Does nothing without a child, so a second call or the destructor after an explicit Stop is
// harmless.
void SimulatorProcess::Stop()
{
    if (m_pid <= 0)
        return;
    WriteAll(m_toChild, "quit\n");
    close(m_toChild);
    if (!WaitForExit(m_pid, kQuitWaitMs)) {
        kill(m_pid, SIGKILL);
        // Blocks until the killed child is reaped, so that no zombie stays behind.
        waitpid(m_pid, nullptr, 0);
    }
    // Closed after the child has gone, so that its last output does not meet a broken pipe.
    close(m_fromChild);
    m_pid = -1;
    m_toChild = m_fromChild = -1;
}

// Gives the next line without its newline. One read may bring several: with "ok 2\na\nb\n" in the
// buffer, three calls are served without touching the pipe. Text is decoded per whole line, so a
// chunk boundary cannot split a UTF-8 character.
bool SimulatorProcess::ReadLine(QString *line, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        const qsizetype end = m_buffer.indexOf('\n');
        if (end >= 0) {
            *line = QString::fromUtf8(m_buffer.left(end));
            m_buffer.remove(0, end + 1);
            return true;
        }
        const qint64 left = timeoutMs - timer.elapsed();
        if (left <= 0)
            return false;
        pollfd descriptor{m_fromChild, POLLIN, 0};
        // A timeout or an interrupted poll goes back to the top, where the time left decides
        // whether to give up.
        if (poll(&descriptor, 1, static_cast<int>(left)) <= 0)
            continue;
        char chunk[65536];
        const ssize_t n = read(m_fromChild, chunk, sizeof chunk);
        // Zero is end of file: the child has closed its output, usually by exiting.
        if (n <= 0)
            return false;
        m_buffer.append(chunk, n);
    }
}

// Sends one line and reads exactly what answers it. The line must hold no newline, or the child
// would see two commands and the replies would fall out of step.
bool SimulatorProcess::Command(const QString &line, QString *reply, QStringList *lines)
{
    if (m_pid <= 0) {
        m_lastError = QStringLiteral("the simulator is not running");
        return false;
    }
    QString answer;
    if (!WriteAll(m_toChild, line.toUtf8() + '\n') || !ReadLine(&answer, kCommandTimeoutMs)) {
        m_lastError = QStringLiteral("no reply to: %1").arg(line);
        return false;
    }
    const bool ok = answer == QLatin1String("ok") || answer.startsWith(QLatin1String("ok "));
    // Everything after the first space: "ok 3" gives "3", a bare "ok" gives an empty text. The
    // caller gets it for a refused command as well.
    const QString text = answer.section(u' ', 1);
    if (reply)
        *reply = text;
    if (!ok) {
        m_lastError = QStringLiteral("%1: %2").arg(line, answer);
        return false;
    }
    // "list", "sets IP" and "gets IP" follow their "ok N" with N lines.
    const QStringList words = line.simplified().split(u' ');
    // The word count tells "sets IP", which lists records, from "sets IP clear", which has three
    // words and no lines after its reply.
    const bool counted = words[0] == QLatin1String("list")
                         || ((words[0] == QLatin1String("sets") || words[0] == QLatin1String("gets"))
                             && words.size() == 2);
    if (counted) {
        const int count = text.toInt();
        // The lines are read even when the caller passes no list; left in the pipe, they would be
        // taken for the reply to the next command.
        for (int i = 0; i < count; ++i) {
            QString extra;
            if (!ReadLine(&extra, kCommandTimeoutMs))
                return false;
            if (lines)
                lines->append(extra);
        }
    }
    return true;
}

// Lines that do not split into key and value pairs are left out; a failed command gives an empty
// list.
QList<SimulatedDevice> SimulatorProcess::Devices()
{
    QStringList lines;
    QList<SimulatedDevice> devices;
    if (!Command(QStringLiteral("list"), nullptr, &lines))
        return devices;
    for (const QString &line : lines) {
        QStringList words;
        SimulatedDevice device;
        if (SplitWords(line, &words) && ParseKeyValues(words, &device.values))
            devices.append(device);
    }
    return devices;
}

// Quoting keeps a value with spaces one word. The first word of the reply is dropped and the rest
// returned; a failed command gives an empty list.
QStringList SimulatorProcess::AddDevices(int count, const QString &model,
                                         const QStringList &keyValues)
{
    QStringList words{QStringLiteral("add"), QStringLiteral("count=%1").arg(count),
                      QStringLiteral("model=%1").arg(model)};
    for (const QString &keyValue : keyValues)
        words << QuoteWord(keyValue);
    QString reply;
    if (!Command(words.join(u' '), &reply))
        return {};
    return reply.split(u' ').mid(1);
}

bool SimulatorProcess::Remove(const QString &ip)
{
    return Command(QStringLiteral("remove ") + ip);
}

bool SimulatorProcess::Down(const QString &ip)
{
    return Command(QStringLiteral("down ") + ip);
}

bool SimulatorProcess::Up(const QString &ip)
{
    return Command(QStringLiteral("up ") + ip);
}

bool SimulatorProcess::Reboot(const QString &ip, double seconds)
{
    return Command(QStringLiteral("reboot %1 %2").arg(ip).arg(seconds));
}

// The four texts are filled in by one arg call, so a "%1" inside the value stays as it is.
bool SimulatorProcess::SetValue(const QString &ip, const QString &oid, QChar type,
                                const QString &value)
{
    return Command(QStringLiteral("set %1 %2 %3 %4").arg(ip, oid, QString(type), QuoteWord(value)));
}

// Expects a one-letter type and one value, quoted if it holds spaces. The outputs are left
// untouched on failure.
bool SimulatorProcess::GetValue(const QString &ip, const QString &oid, QChar *type, QString *value)
{
    QString reply;
    if (!Command(QStringLiteral("get %1 %2").arg(ip, oid), &reply))
        return false;
    QStringList words;
    if (!SplitWords(reply, &words) || words.size() != 2 || words[0].size() != 1)
        return false;
    *type = words[0][0];
    *value = words[1];
    return true;
}

bool SimulatorProcess::Configure(const QString &ip, const QStringList &keyValues)
{
    QStringList words{QStringLiteral("config"), ip};
    for (const QString &keyValue : keyValues)
        words << QuoteWord(keyValue);
    return Command(words.join(u' '));
}

// Only the trailing arguments are quoted, so the version, manager and kind must each be a single
// word.
bool SimulatorProcess::SendTrap(const QString &ip, const QString &version,
                                const QString &manager, const QString &kind,
                                const QStringList &args)
{
    QStringList words{QStringLiteral("trap"), ip, version, manager, kind};
    for (const QString &arg : args)
        words << QuoteWord(arg);
    return Command(words.join(u' '));
}

QHash<QString, quint64> SimulatorProcess::Counters(const QString &ip)
{
    QString reply;
    QHash<QString, quint64> counters;
    if (!Command(ip.isEmpty() ? QStringLiteral("counters") : QStringLiteral("counters ") + ip, &reply))
        return counters;
    for (const QString &word : reply.split(u' ', Qt::SkipEmptyParts)) {
        // Words without a key before "=" are skipped; "sets=3" is stored as 3 under "sets".
        const int eq = word.indexOf(u'=');
        if (eq > 0)
            counters.insert(word.left(eq), word.mid(eq + 1).toULongLong());
    }
    return counters;
}

// One malformed line discards the whole result, so a caller does not get a record with gaps.
QList<SetRecord> SimulatorProcess::Sets(const QString &ip)
{
    QStringList lines;
    QList<SetRecord> record;
    if (!Command(QStringLiteral("sets %1").arg(ip), nullptr, &lines))
        return record;
    for (const QString &line : lines) {
        QStringList words;
        const bool split = SplitWords(line, &words);
        const bool withOctets = words.size() == 5 && words[4].startsWith(QLatin1String(kOctetsWord));
        if (!split || (words.size() != 4 && !withOctets) || words[2].size() != 1) {
            m_lastError = QStringLiteral("bad set record line: %1").arg(line);
            return {};
        }
        SetRecord set{words[0].toInt(), words[1], words[2][0], words[3], {}};
        // Explicit octets win over the text form: "octets=ff00" gives two bytes. Otherwise type s
        // is taken as UTF-8 and type x as hex; other types leave the octets empty.
        if (withOctets)
            set.octets = QByteArray::fromHex(words[4].mid(int(qstrlen(kOctetsWord))).toLatin1());
        else if (set.type == u's')
            set.octets = set.value.toUtf8();
        else if (set.type == u'x')
            set.octets = QByteArray::fromHex(set.value.toLatin1());
        record.append(set);
    }
    return record;
}

bool SimulatorProcess::ClearSets(const QString &ip)
{
    return Command(QStringLiteral("sets %1 clear").arg(ip));
}

QList<ObjectReadRecord> SimulatorProcess::Gets(const QString &ip)
{
    QStringList lines;
    QList<ObjectReadRecord> log;
    if (!Command(QStringLiteral("gets %1").arg(ip), nullptr, &lines))
        return log;
    for (const QString &line : lines) {
        // These lines carry no quoting, so a plain split must yield exactly request number, kind
        // and OID.
        const QStringList words = line.split(u' ');
        if (words.size() != 3) {
            m_lastError = QStringLiteral("bad read log line: %1").arg(line);
            return {};
        }
        log.append({words[0].toInt(), words[1], words[2]});
    }
    return log;
}

bool SimulatorProcess::ClearGets(const QString &ip)
{
    return Command(QStringLiteral("gets %1 clear").arg(ip));
}

// An empty list can also mean that Gets failed. Repeated misses of one OID are not merged.
QStringList SimulatorProcess::Misses(const QString &ip)
{
    QStringList missing;
    for (const ObjectReadRecord &read : Gets(ip)) {
        if (read.kind == QLatin1String("miss"))
            missing << read.oid;
    }
    return missing;
}

bool SimulatorProcess::Omit(const QString &ip, const QStringList &oids)
{
    return Command(QStringLiteral("omit %1 %2").arg(ip, oids.join(u' ')));
}

bool SimulatorProcess::Refuse(const QString &ip, const QStringList &oids)
{
    return Command(QStringLiteral("refuse %1 %2").arg(ip, oids.join(u' ')));
}

bool SimulatorProcess::ClearRefusals(const QString &ip)
{
    return Command(QStringLiteral("refuse %1 clear").arg(ip));
}

// Replaces the list: it is cleared first, then filled with one command per entry. An empty
// argument leaves it cleared, and a failure midway keeps the entries added so far.
bool SimulatorProcess::SetEntries(const QString &ip, const QString &list,
                                  const QList<QHash<QString, QString>> &entries)
{
    if (!Command(QStringLiteral("entries %1 %2 clear").arg(ip, list)))
        return false;
    for (const QHash<QString, QString> &entry : entries) {
        QStringList words;
        for (auto it = entry.cbegin(); it != entry.cend(); ++it) {
            QString value = it.value();
            // Backslashes are doubled before quotes are escaped; the other way round, the
            // backslash added for a quote would be doubled too. The value a"b goes out as a\"b.
            value.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
            words << QStringLiteral("%1=\"%2\"").arg(it.key(), value);
        }
        if (!Command(QStringLiteral("entries %1 %2 add %3").arg(ip, list, words.join(u' '))))
            return false;
    }
    return true;
}

bool SimulatorProcess::SilenceAfter(const QString &ip, int count)
{
    return Command(QStringLiteral("down %1 after %2").arg(ip).arg(count));
}

bool SimulatorProcess::SetReplyDelay(const QString &ip, int ms)
{
    return Command(QStringLiteral("delay %1 %2").arg(ip).arg(ms));
}

} // namespace apsim
