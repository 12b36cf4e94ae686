#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

// Readable failure output for Qt's texts and byte arrays.
void PrintTo(const QString &text, std::ostream *os);
void PrintTo(const QByteArray &bytes, std::ostream *os);

namespace awtest {

// Creates the process's QCoreApplication when there is none yet.
void EnsureApp();
// Runs the event loop until `done` holds or `ms` pass; returns `done()`.
bool PumpUntil(const std::function<bool()> &done, int ms);
// Runs the event loop for `ms`, for the rare test whose point is that
// something does NOT happen within a span. Never use it to let work finish
// before a check: wait for that work (PumpUntil, DrainEvents) instead. The
// caller says in a comment why what it guards against would have come
// within the span.
void PumpForAbsenceCheck(int ms);
// Delivers what is ready now (posted events: queued signals and calls,
// deleteLater, layout requests; the window system's events; timers that are
// due) and what those deliver in turn, until a round delivers nothing. It
// waits for nothing that is not there yet (a reply, a timer still to run
// out): wait for those with PumpUntil.
void DrainEvents();

// Points AIRWARDEN_HOME at a fresh temporary folder for the lifetime of the
// object and restores the previous value afterwards.
class TempHome
{
public:
    TempHome();
    ~TempHome();
    QString Path() const { return m_dir.path(); }
    QString FilePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};

// The umask of a usual session (022) while it lives, so that a test sees
// the mode the code under test gave a new file, not one a strict umask
// made of it.
class UsualUmask
{
public:
    UsualUmask();
    ~UsualUmask();
    UsualUmask(const UsualUmask &) = delete;
    UsualUmask &operator=(const UsualUmask &) = delete;

private:
    unsigned m_previous;
};

// The permission bits of `path` (a link itself, not followed), 0600-style;
// -1 when it does not exist.
int ModeBits(const QString &path);

// The value of an environment variable that scripts/test sets for a peer
// server (for example AW_TEST_MARIADB_DSN). When it is missing the calling
// test is skipped, unless AW_TEST_REQUIRE_PEERS is set (scripts/test sets it),
// in which case the test fails: in CI every peer must be there.
#define AW_REQUIRE_PEER(var, name)                                                     \
    QString var = qEnvironmentVariable(name);                                          \
    if (var.isEmpty()) {                                                               \
        if (qEnvironmentVariableIsSet("AW_TEST_REQUIRE_PEERS"))                        \
            FAIL() << "peer variable " << name << " is not set";                     \
        GTEST_SKIP() << "peer variable " << name << " is not set (run scripts/test)"; \
    }

// Held by a test while it stops and starts the test run's spare MariaDB
// server (scripts/peers/mariadb-ctl), so two such tests of different test
// programs take turns. A lock on a file of the run's folder, released when
// the object goes or the process ends.
class SpareServerLock
{
public:
    SpareServerLock();
    ~SpareServerLock();
    SpareServerLock(const SpareServerLock &) = delete;
    SpareServerLock &operator=(const SpareServerLock &) = delete;

private:
    int m_fd = -1;
};

// A test that stops and starts the run's spare MariaDB server: SetUp needs
// the peer variables AW_TEST_MARIADB_CTL and AW_TEST_MARIADB_SPARE_DSN, takes
// the spare server's lock and starts the server; TearDown stops it and lets
// the lock go. A fixture deriving from it calls both, and after SetUp returns
// at once when the test was skipped or failed.
class SpareServerTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs the control script with "start" or "stop"; a failure fails the
    // test with the script's output.
    bool Control(const char *action);
    // The ODBC data source of the spare server.
    QString SpareDsn() const { return m_dsn; }

private:
    QString m_control;
    QString m_dsn;
    std::unique_ptr<SpareServerLock> m_lock;
};

// A language catalogue in memory, installed in the application while it
// lives: each entry gives the translation of a text of a context, with its
// disambiguation (a numbered text's number; empty: none). Other texts stay
// as they are.
class TestCatalogue
{
public:
    struct Entry
    {
        const char *context;
        const char *source;
        const char *disambiguation;
        QString translation;
    };
    explicit TestCatalogue(QList<Entry> entries);
    ~TestCatalogue();
    TestCatalogue(const TestCatalogue &) = delete;
    TestCatalogue &operator=(const TestCatalogue &) = delete;

private:
    class Translator;
    std::unique_ptr<Translator> m_translator;
};

// Writes `content` to the file `name` of `dir` (failing the test when it
// cannot) and returns the file's path.
QString WriteFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content);

// A file of the source tree (fixtures).
QString SourcePath(const QString &relative);

} // namespace awtest
