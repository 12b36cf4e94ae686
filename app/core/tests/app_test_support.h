#pragma once

#include "common/controls/modal_seam.h"
#include "tests/support/test_support.h"

#include <QDesktopServices>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QProcessEnvironment>
#include <QUrl>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

class CADODatabase;
class QDialog;

namespace apptest {

// The widget application every test of the main program needs (offscreen).
void EnsureGuiApp();

// Answers every message box and dialog while it lives: records the message
// texts, and hands each dialog to `onDialog` (default: cancel).
class ModalRecorder
{
public:
    explicit ModalRecorder(std::function<int(QDialog *)> onDialog = {});
    ~ModalRecorder();

    QStringList Messages() const { return m_messages; }
    int Count(const QString &text) const { return int(m_messages.count(text)); }
    void SetDialogAnswer(std::function<int(QDialog *)> onDialog) { m_onDialog = std::move(onDialog); }

private:
    QStringList m_messages;
    std::function<int(QDialog *)> m_onDialog;
    ModalSeam::Responder m_previous;
};

// Answers every message box and dialog while it lives, with settable
// answers: records the message texts, answers Yes/No questions with
// `answer`, other boxes with Ok, and hands each dialog to `onDialog`
// (default: cancel).
class ModalAnswers
{
public:
    explicit ModalAnswers(std::function<int(QDialog *)> onDialog = {});
    ~ModalAnswers();
    int Count(const QString &text) const { return int(messages.count(text)); }

    QStringList messages;
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    std::function<int(QDialog *)> onDialog;

private:
    ModalSeam::Responder m_previous;
};

// A program folder for the tests: "driver" leads to the built Taskline
// driver, "plugins" is empty unless filled. AppPaths points at it while it
// lives.
class ProgramFolder
{
public:
    explicit ProgramFolder(bool withDriver = true);
    ~ProgramFolder();
    QString Path() const { return m_dir.path(); }
    QString FilePath(const QString &name) const { return m_dir.filePath(name); }
    // Copies the named test plug-ins (file names without ".plx") into "plugins".
    void AddTestPlugins(const QStringList &names);

private:
    QTemporaryDir m_dir;
};

// The lines of "log.txt" as "category|action", without the time; fails the
// test when a line is not in the program's form.
QStringList LogLines(const QString &path);

// HistoryTable as "category|user|action", oldest first.
QStringList HistoryRows(CADODatabase &db);

// Makes the schema on a server connection: the server script as the set-up
// tool's client runs it; the connection's character set is the layer's own.
void LoadServerSchema(CADODatabase &db);

// The real program's environment: offscreen, on the data folder `home`.
QProcessEnvironment ProgramEnvironment(const QString &home);

// The profile of the current data folder, to write options into.
void WriteOption(const QString &section, const QString &name, const QVariant &value);

// A folder for files the tests leave for people to look at (screenshots).
QString OutputFolder();

// Points the option AdvanceSystem\FtpPort at a loopback port that is free
// now, so frames of tests running side by side serve FTP without clashing;
// returns the port.
quint16 UseFreeFtpPort();

// Sets an environment variable (a null value removes it) while it lives,
// then restores it.
class ScopedEnv
{
public:
    ScopedEnv(const char *name, const QByteArray &value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    const char *m_name;
    QByteArray m_previous;
    bool m_hadPrevious;
};

// No session bus while it lives: the program finds none to publish its
// automation object on.
class NoSessionBus
{
private:
    ScopedEnv m_address{"DBUS_SESSION_BUS_ADDRESS", QByteArray()};
    ScopedEnv m_runtime{"XDG_RUNTIME_DIR", QByteArray()};
};

// Receives the files the program hands to the desktop (an exported list
// opened), so that a test run opens nothing.
class FileOpenRecorder : public QObject
{
    Q_OBJECT
public:
    FileOpenRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    ~FileOpenRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList files;

public slots:
    void Open(const QUrl &url) { files << url.toLocalFile(); }
};

} // namespace apptest
