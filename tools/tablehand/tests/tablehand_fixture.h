#pragma once

#include "db/tests/schema_test_support.h"
#include "common/controls/modal_seam.h"
#include "tests/support/test_support.h"
#include "tools/tablehand/replace_plan.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace thtest {

// Creates the process's QApplication when there is none yet.
void EnsureWidgets();

// A database name no other test process uses, short enough for the
// dialog's database field.
QString ShortDatabaseName();

// The tests' ODBC set-up: a private odbc.ini (a copy of the peer's, with its
// data sources) named by ODBCINI for the test's life, so writing the
// tool's data source touches nothing another test reads.
class PrivateOdbcIni
{
public:
    explicit PrivateOdbcIni(const QString &folder);
    ~PrivateOdbcIni();
    QString Path() const { return m_path; }
    QByteArray Text() const;

private:
    QString m_path;
    QByteArray m_previous;
};

// Answers every message box and dialog: records the message texts and
// their icons, and answers questions with `answer`.
class MessageRecorder
{
public:
    MessageRecorder();
    ~MessageRecorder();
    QStringList texts;
    QList<ModalSeam::Icon> icons;
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    int questions = 0;

private:
    ModalSeam::Responder m_previous;
};

// The question the window asks before it restores `file` into `database`,
// with the paragraphs that follow what it replaces.
QString AskedBeforeRestore(const QString &database, const QString &file, const QStringList &more = {});

// The replace the window plans for a restore of `file` into `database`
// after `probe`, loaded as the account the window would choose, which a
// test of the database's own account expects to be that account; its
// safety digest is written. Empty, with the test failed, when the probe
// chooses no such account.
std::optional<ReplaceInput> OwnAccountRestore(const DatabaseProbe &probe, const QString &database, const QString &file);

// A MariaDB server of the test's own, made as the run's peer is
// (scripts/peers/mariadb-ctl): its data and temporary folders below
// `folder`, its socket, and port 3306 on an address of loopback that no other server of the run
// uses, so a test may kill it under a run. Stopped when the object goes.
class OwnServer
{
public:
    static constexpr char kUser[] = "aw";
    static constexpr char kPassword[] = "aw-own";

    explicit OwnServer(const QString &folder);
    ~OwnServer();
    OwnServer(const OwnServer &) = delete;
    OwnServer &operator=(const OwnServer &) = delete;

    // Makes the data folder and the account on the first start; false with
    // the server's words when it does not answer. `options` go to the
    // server after its own (global settings a test needs from the start:
    // --sql-mode=..., --event-scheduler=...).
    bool Start(QString *why, const QStringList &options = {});
    // Ends the server at once (SIGKILL), as a crash or a power cut would.
    void Kill();
    QString Address() const { return m_address; }
    // A query as the server's root (-N -B); its output, trimmed.
    QString RootQuery(const QString &sql, const QString &database = QString()) const;
    // mariadb-dump of the database without its date and host lines.
    QByteArray Dump(const QString &database) const;

private:
    bool Answers() const;

    QString m_folder;
    QString m_address;
    std::unique_ptr<QProcess> m_server;
};

// A test against the MariaDB peer: the peer's account, a temporary home
// with a private odbc.ini and temporary folder, and the databases the test
// makes, dropped afterwards.
class PeerTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A new database name, dropped at the end of the test.
    QString NewDatabase();
    // An account of the test's (dropped at its end), at 127.0.0.1, with
    // the password "pw-" + its name: one with every privilege on *.* WITH
    // GRANT OPTION, or one with every privilege on the database alone.
    QString AdminAccount();
    QString DatabaseAccount(const QString &database);
    static QString AccountPassword(const QString &user) { return QStringLiteral("pw-") + user; }
    // One value of a query as the server's root.
    QString RootValue(const QString &sql);
    // "locked invalid" for an account that is locked with no usable
    // password, "open" and its hash for one that may log in; empty when
    // there is no such account.
    QString AccountState(const QString &user, const QString &host);
    // Runs an SQL text through the client as the peer's account.
    void Sql(const QString &sql, const QString &database = QString());
    // Runs an SQL text as the server's root (accounts, grants, server settings).
    void RootSql(const QString &sql);
    // One value of a query, as text.
    QString Query(const QString &sql, const QString &database = QString());
    // mariadb-dump of the database without the dump's date (the round trip's
    // comparison), with the line naming the database taken out.
    QByteArray Dump(const QString &database);
    // The names of the database's tables, in order.
    QStringList Tables(const QString &database);
    // The tables of `database` as a restore or update that did not end
    // leaves them: every table set aside, and a part of a load under the
    // real names.
    void LeaveHalfRun(const QString &database);

    schematest::MariaDbPeer m_peer;
    std::unique_ptr<awtest::TempHome> m_home;
    std::unique_ptr<PrivateOdbcIni> m_odbc;
    QByteArray m_previousTmp;
    QStringList m_databases;
    QStringList m_accounts;

private:
    QString NewAccount(const QString &kind, const QString &grants);
};

} // namespace thtest
