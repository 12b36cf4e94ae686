#pragma once

#include "platform/survey_file.h"

#include <QDateTime>
#include <QObject>

// Probewave's one document: a survey run (its head, the selected access
// points and a record per access point per scan) and the file it was last
// opened from or saved to.
class CProbewaveDoc : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    const SurveyContents &Contents() const { return m_contents; }
    const QString &Path() const { return m_path; }
    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }

    // A new run: the records go, the head and the selection are set anew.
    void BeginRun(const QString &location, const QString &description, int interval, const QDateTime &start,
                  const QStringList &selection);
    void SetLength(int seconds) { m_contents.head.length = seconds; }
    void AddRecord(const SurveyRecord &record);
    void DeleteContents() { m_contents.records.clear(); }

    // Reads a survey file (a file of no bytes is an empty survey); on
    // failure the document is unchanged and `problem` names the file.
    bool Open(const QString &path, QString *problem);
    // Writes the document to `path`; it becomes the document's file and the
    // modified flag clears. On failure nothing changes.
    bool SaveAs(const QString &path, QString *problem);

signals:
    // The records were replaced by a file's.
    void Reloaded();

private:
    SurveyContents m_contents;
    QString m_path;
    bool m_modified = false;
};
