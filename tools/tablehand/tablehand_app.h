#pragma once

#include <QString>

#include <memory>

class CADODatabase;
class QMessageBox;

// Tablehand's start: the suite must be installed (SuiteInstalled), the main
// program's data source opens, the administrator password is read where the
// main program keeps it; then the log-in, and after it the maintenance window
// until it closes.
class CTablehandApp
{
public:
    explicit CTablehandApp(const QString &scriptFolder);
    ~CTablehandApp();

    // The start's checks in order; false (after its message) when the
    // program ends. On true the connection is open and AdminPassword read.
    bool Start();
    // The log-in, then the maintenance window; returns the exit code. A
    // termination signal ends it wherever it is (0): the box or window open
    // closes with the choice that changes nothing and no further step runs.
    int Run();

    CADODatabase *Database() const { return m_database.get(); }
    QString AdminPassword() const { return m_adminPassword; }

    // The connection text of the data source.
    static QString ConnectionText();
    // Whether the suite is installed or has run here: its profile exists (the
    // main program writes it at its first start) or the main program stands
    // in Tablehand's program folder.
    static bool SuiteInstalled();
    // Widens a message box that shows so that its whole title fits its
    // title bar (the program does so for each of its boxes), once: a box
    // gets this property then.
    static void GiveTitleRoom(QMessageBox *box);
    static constexpr char kTitleRoomProperty[] = "awTitleRoom";

private:
    QString m_scriptFolder;
    std::unique_ptr<CADODatabase> m_database;
    QString m_adminPassword;
};
