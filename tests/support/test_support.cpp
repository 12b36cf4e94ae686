/*
 * Gives tests their surroundings: an application object, event loops with a bound, and objects
 * that change the environment, the umask or the translators and undo it when they go. Such changes
 * reach the whole process, so two TempHome or two UsualUmask objects must end in the reverse order
 * of their creation. SpareServerTest takes the file lock before it starts the server and stops the
 * server before it lets the lock go.
 */
#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <QThread>
#include <QTranslator>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << '[' << bytes.toHex(' ').toStdString() << ']';
}

namespace awtest {

void EnsureApp()
{
    // QCoreApplication keeps references to argc and argv, so they must last as long as the
    // process.
    static int argc = 1;
    static char name[] = "airwarden_tests";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

bool PumpUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    // `done` is asked again after the loop, so it must give the same answer when called twice.
    // With `ms` 0 no event is processed.
    while (!done() && clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return done();
}

void PumpForAbsenceCheck(int ms)
{
    PumpUntil([] { return false; }, ms);
}

namespace {

// Counts what the application delivers while it is installed.
class DeliveryCounter : public QObject
{
public:
    int count = 0;
    bool eventFilter(QObject *, QEvent *) override
    {
        ++count;
        return false;
    }
};

} // namespace

void DrainEvents()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    DeliveryCounter counter;
    // A filter on the application sees the events of every object in its thread, so a count of 0
    // means that the round delivered nothing.
    app->installEventFilter(&counter);
    // A round delivers what was there before it; what its handlers post
    // waits for the next. A chain that never ends stops at the bound.
    // Objects a test itself let go later are deleted only when asked.
    for (int round = 0; round < 1000; ++round) {
        counter.count = 0;
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (counter.count == 0)
            break;
    }
    app->removeEventFilter(&counter);
}

class TestCatalogue::Translator : public QTranslator
{
public:
    explicit Translator(QList<Entry> entries) : m_entries(std::move(entries)) {}

    QString translate(const char *context, const char *source, const char *disambiguation, int) const override
    {
        for (const Entry &entry : m_entries) {
            // qstrcmp tells null from "", so an entry without a disambiguation must hold "", which
            // Qt's null is turned into here.
            if (qstrcmp(entry.context, context) == 0 && qstrcmp(entry.source, source) == 0
                && qstrcmp(entry.disambiguation, disambiguation ? disambiguation : "") == 0)
                return entry.translation;
        }
        // A null string lets Qt go on to the other translators and in the end to the source text.
        return QString();
    }
    bool isEmpty() const override { return m_entries.isEmpty(); }

private:
    QList<Entry> m_entries;
};

// An Entry holds plain pointers, so the strings behind them must outlive the catalogue.
TestCatalogue::TestCatalogue(QList<Entry> entries) : m_translator(std::make_unique<Translator>(std::move(entries)))
{
    QCoreApplication::installTranslator(m_translator.get());
}

TestCatalogue::~TestCatalogue()
{
    QCoreApplication::removeTranslator(m_translator.get());
}

// umask() returns the mask it replaces. S_IWGRP | S_IWOTH is 022, so a file created with 0666 gets
// 0644.
UsualUmask::UsualUmask() : m_previous(::umask(S_IWGRP | S_IWOTH))
{
}

UsualUmask::~UsualUmask()
{
    ::umask(mode_t(m_previous));
}

int ModeBits(const QString &path)
{
    struct stat entry = {};
    if (::lstat(QFile::encodeName(path).constData(), &entry) != 0)
        return -1;
    return int(entry.st_mode & 0777);
}

TempHome::TempHome()
{
    // Noted apart from the value, because a variable that was set but empty must come back empty
    // and not be unset.
    m_hadPrevious = qEnvironmentVariableIsSet("AIRWARDEN_HOME");
    m_previous = qgetenv("AIRWARDEN_HOME");
    qputenv("AIRWARDEN_HOME", QFile::encodeName(m_dir.path()));
}

TempHome::~TempHome()
{
    if (m_hadPrevious)
        qputenv("AIRWARDEN_HOME", m_previous);
    else
        qunsetenv("AIRWARDEN_HOME");
}

SpareServerLock::SpareServerLock()
{
    QString folder = qEnvironmentVariable("AW_TEST_RUN_DIR");
    if (folder.isEmpty())
        folder = QDir::tempPath();
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(QStringLiteral("mariadb-spare.lock")));
    // O_CLOEXEC keeps the control script and whatever it starts from inheriting the descriptor,
    // which would hold the lock beyond this object.
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    EXPECT_GE(m_fd, 0) << path.constData();
    if (m_fd >= 0) {
        while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
}

SpareServerLock::~SpareServerLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void SpareServerTest::SetUp()
{
    // The macro returns from SetUp when the variable is missing. m_control is then still empty,
    // which tells TearDown that there is no server to stop.
    AW_REQUIRE_PEER(control, "AW_TEST_MARIADB_CTL");
    AW_REQUIRE_PEER(dsn, "AW_TEST_MARIADB_SPARE_DSN");
    m_control = control;
    m_dsn = dsn;
    m_lock = std::make_unique<SpareServerLock>();
    ASSERT_TRUE(Control("start"));
}

void SpareServerTest::TearDown()
{
    if (!m_control.isEmpty())
        Control("stop");
    m_lock.reset();
}

bool SpareServerTest::Control(const char *action)
{
    // Both commands wait at most 10 s for the server; a loaded machine gets
    // three times that.
    constexpr int kTimeoutMs = 30000;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(m_control, {QString::fromLatin1(action), QStringLiteral("spare")});
    const bool done = process.waitForFinished(kTimeoutMs);
    if (!done)
        process.kill();
    process.waitForFinished();
    const bool ok = done && process.exitCode() == 0;
    EXPECT_TRUE(ok) << action << ": " << process.readAll().toStdString();
    return ok;
}

QString WriteFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // EXPECT_TRUE does not return, so the caller gets the path even after a failure. The content
    // is flushed when `file` goes out of scope.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
    return path;
}

QString SourcePath(const QString &relative)
{
    return QDir(QStringLiteral(AW_SOURCE_DIR)).filePath(relative);
}

} // namespace awtest
