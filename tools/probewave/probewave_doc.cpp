/*
 * Holds the survey run in memory and moves it to and from a file; reading and writing go through a
 * separate copy, so a failure leaves the document as it was.
 */
#include "tools/probewave/probewave_doc.h"

void CProbewaveDoc::BeginRun(const QString &location, const QString &description, int interval,
                             const QDateTime &start, const QStringList &selection)
{
    m_contents.records.clear();
    m_contents.keys = selection;
    m_contents.head.location = location;
    m_contents.head.description = description;
    m_contents.head.interval = interval;
    m_contents.head.start = OleDateTime::FromDateTime(start);
    m_contents.head.length = 0;
}

void CProbewaveDoc::AddRecord(const SurveyRecord &record)
{
    m_contents.records.append(record);
}

bool CProbewaveDoc::Open(const QString &path, QString *problem)
{
    SurveyContents read;
    if (!SurveyFile::Load(path, true, &read, problem))
        return false;
    m_contents = read;
    m_path = path;
    m_modified = false;
    // Sent last, so its slots find the new contents and path in place.
    emit Reloaded();
    return true;
}

bool CProbewaveDoc::SaveAs(const QString &path, QString *problem)
{
    SurveyContents written = m_contents;
    // The file's counts are taken from the lists here; the head in memory keeps its own.
    written.head.recordCount = qint32(written.records.size());
    written.head.keyCount = qint32(written.keys.size());
    if (!SurveyFile::Save(path, written, problem))
        return false;
    m_path = path;
    m_modified = false;
    return true;
}
