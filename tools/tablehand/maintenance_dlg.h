#pragma once

#include "tools/tablehand/client_tools.h"

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// The dialog texts the user sees.
namespace MaintenanceText {
inline constexpr char kTitle[] = "MySQL Server Maintenance";
inline constexpr char kNoDatabaseName[] = "Please press the database name!";
inline constexpr char kReplaceQuestion[] = "Rebuilder this database will replace old data!, will you do it?";
inline constexpr char kCreateSuccess[] = "Create the database:%1 success";
inline constexpr char kCreateFailure[] = "Create the database:%1 fail! Please check you press parameter, Try again!";
inline constexpr char kBackupSuccess[] = "Backup success!";
inline constexpr char kBackupFailure[] = "Backup faile!";
inline constexpr char kRestoreFailure[] = "Restore fail!";
inline constexpr char kRestoreSuccessRestart[] = "Restore success! Please restart the Airwarden!";
inline constexpr char kRestoreSuccess[] = "Restore success!";
inline constexpr char kNoTools[] = "Please Install MySQL Server5.0";
} // namespace MaintenanceText

// Tablehand's working window: creates the main program's database from the
// suite's creation script and registers the data source through which the
// main program reaches it, backs the database up to a file and restores it.
// The MariaDB client programs do the work (CToolRun): the window stays
// responsive meanwhile, its commands disabled until the run ends.
class CMaintenanceDlg : public QDialog
{
    Q_OBJECT
public:
    // scriptFolder: the folder that holds "db/awd2db.sql" (the command
    // line's); empty for the program folder.
    explicit CMaintenanceDlg(const QString &scriptFolder, QWidget *parent = nullptr);
    ~CMaintenanceDlg() override;

    void OnUpdate();
    void OnBackup();
    void OnRestore();
    void OnBrowseBackup();
    void OnBrowseRestore();
    void OnAbout();
    void reject() override;

    bool IsBusy() const;
    // The creation script Update loads.
    QString ScriptPath() const;
    QString RegisteredDatabase() const { return m_registeredDatabase; }
    // Whether the tools were found at start.
    bool HasTools() const { return m_tools.has_value(); }
    // Replaces the search for the tools (tests).
    void SetToolPaths(const std::optional<ClientToolPaths> &tools) { m_tools = tools; }
    // Whether the main program runs (its single-instance lock is held);
    // replaceable for tests.
    void SetMainProgramProbe(std::function<bool()> probe) { m_mainProgramRuns = std::move(probe); }

signals:
    // A command's run ended and its message was shown.
    void commandFinished();

private:
    // UpdateProbe asks the server whether the database holds tables.
    enum class Command { None, UpdateProbe, Update, Backup, Restore };

    void BuildWindow();
    void ReadStartValues();
    bool TakeFields();
    bool AskReplace();
    void StartUpdate();
    void StartRun(Command command, const QList<ToolStep> &steps, const QList<ToolStep> &undo = {});
    void OnRunFinished(bool succeeded);
    bool UpdateAfterProbe();
    QString FailureText() const;
    QString KeptTablesText() const;
    void FinishUpdate(bool succeeded);
    void FinishRestore(bool succeeded);
    void TellKeptTables();
    void SetBusy(bool busy);
    void Tell(const QString &text);
    ServerAccount Account() const;

    QString m_scriptFolder;
    QString m_registeredDatabase;
    std::optional<ClientToolPaths> m_tools;
    std::function<bool()> m_mainProgramRuns;

    QLineEdit *m_serverEdit = nullptr;
    QLineEdit *m_userEdit = nullptr;
    QLineEdit *m_passwordEdit = nullptr;
    QLineEdit *m_databaseEdit = nullptr;
    QLineEdit *m_backupEdit = nullptr;
    QLineEdit *m_restoreEdit = nullptr;
    QList<QPushButton *> m_commandButtons;
    QLabel *m_statusLabel = nullptr;

    CToolRun m_run;
    Command m_command = Command::None;
    QString m_runDatabase;
    bool m_busy = false;
};
