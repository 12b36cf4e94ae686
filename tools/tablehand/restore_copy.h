#pragma once

#include "tools/tablehand/dump_scan.h"
#include "tools/tablehand/private_file.h"

#include <QString>

// The restore file as the load reads it. The user's file is read once:
// each piece goes into a private nameless copy (PrivateFile, in the
// temporary folder) and to the scan, and the load reads the copy, so what
// loads is what was read. When the file's DEFINER clauses name accounts,
// the load reads a second copy in which each names CURRENT_USER, so every
// object the file makes is defined by the account that loads it; every
// other byte is the file's. Both copies go with the object, or with
// Tablehand however it ends. The work runs off the window's thread.
class CRestoreCopy
{
public:
    // Reads `source` into the copy while the scan reads it for `database`;
    // then makes the second copy when the clauses ask for one. Returns why
    // the file cannot be restored (it cannot be read, a copy cannot be
    // written, the scan refused it), or an empty text; *reach is what the
    // scan read.
    QString Make(const QString &source, const QString &database, DumpReach *reach);
    // The copy the load reads.
    QString LoadPath() const;

private:
    QString CopyAndScan(const QString &source, const QString &database, DumpReach *reach);
    QString RewriteDefiners(const QString &source, const QList<DumpDefinerPlace> &places);

    PrivateFile m_copy;
    PrivateFile m_definers;
};

// Removes the private folders an older version's runs left in the
// temporary folder when they were cut off ("tablehand-XXXXXX" with the
// tools' option files, "tablehand-copy-XXXXXX" with a copy of a restore
// file): only folders of the user's own, open to nobody else.
void RemoveOldRunFolders();
