#pragma once

#include <QString>

#include <memory>

class CADODatabase;

// Tablehand's start: the suite must be installed (its profile exists), the
// main program's data source opens, the administrator password is read where
// the main program keeps it; then the log-in, and after it the maintenance
// window until it closes.
class CTablehandApp
{
public:
    explicit CTablehandApp(const QString &scriptFolder);
    ~CTablehandApp();

    // The start's checks in order; false (after its message) when the
    // program ends. On true the connection is open and AdminPassword read.
    bool Start();
    // The log-in, then the maintenance window; returns the exit code.
    int Run();

    CADODatabase *Database() const { return m_database.get(); }
    QString AdminPassword() const { return m_adminPassword; }

    // The connection text of the data source.
    static QString ConnectionText();

private:
    QString m_scriptFolder;
    std::unique_ptr<CADODatabase> m_database;
    QString m_adminPassword;
};
