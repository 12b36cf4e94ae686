#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// A file of this process alone: owner-only (0600) before a byte is in it,
// and without a name (O_TMPFILE; where the file system has no nameless
// files, a name removed at once), so that it goes with the process however
// the process ends: a copy of a restore file, a dump being written. The
// programs the process starts reach it through Path() (/proc/self/fd/N,
// opened by this process). A file made to be published keeps no name
// until Publish gives it its target's, in one step.
class PrivateFile
{
public:
    PrivateFile() = default;
    ~PrivateFile();
    PrivateFile(const PrivateFile &) = delete;
    PrivateFile &operator=(const PrivateFile &) = delete;

    // Makes the file in `folder`; false with why not.
    bool Create(const QString &folder, QString *why);
    bool IsOpen() const { return m_fd >= 0; }
    int Descriptor() const { return m_fd; }
    QString Path() const;
    // Appends the bytes; false with why not (a full disk among them).
    bool Write(QByteArrayView bytes, QString *why);
    // Gives the file the name `target` (in the folder it was made in),
    // replacing a file of that name in one step; the file keeps its mode.
    bool Publish(const QString &target, QString *why);
    void Close();

private:
    int m_fd = -1;
    QString m_named;   // the name of a file made where nameless ones cannot be, until it goes
};

// Why a folder or a file of Tablehand's own (its data folder, a safety dump,
// a record) may not be trusted: it is no folder or no plain file (a link
// among them), it is another user's, or others may write it. Empty when it
// may be trusted or does not exist.
QString UntrustedFolderProblem(const QString &path);
QString UntrustedFileProblem(const QString &path);
// Writes a small file of Tablehand's own whole (owner-only), replacing the
// one there in one step, or not at all.
bool WritePrivateFile(const QString &path, const QByteArray &bytes, QString *why);
// Makes the folder `path` owner-only when it is missing, then checks it as
// UntrustedFolderProblem does; empty when it is there and may be trusted.
QString MakeOwnFolder(const QString &path);
