/*
 * Gathers lines from other threads and moves them into the model in batches. An append puts its
 * line in m_pending under a mutex, and a single-shot timer on the model's thread later lets Flush
 * swap that list out and insert it as one block of rows. m_flushScheduled, guarded by the same
 * mutex, ties one timer start to one batch. m_lines has no lock, so it must be touched on the
 * model's thread alone.
 */
#include "app/widgets/message_list_model.h"

#include <QMetaObject>
#include <QMutexLocker>
#include <QThread>

CMessageListModel::CMessageListModel(QObject *parent) : QAbstractListModel(parent)
{
    m_batchTimer.setSingleShot(true);
    m_batchTimer.setInterval(kBatchMs);
    connect(&m_batchTimer, &QTimer::timeout, this, &CMessageListModel::Flush);
}

void CMessageListModel::AppendLine(const QString &text, const QColor &color)
{
    bool schedule = false;
    {
        QMutexLocker locker(&m_pendingMutex);
        m_pending.append({text, color.rgb()});
        // More than a screenful of lines waiting would all be dropped at
        // once anyway; keep the waiting list as bounded as the model.
        if (m_pending.size() > m_maxLines)
            m_pending.remove(0, m_pending.size() - m_maxLines);
        // Just the append that finds the flag clear starts the timer. Starting it again per line
        // would push the timeout back, and a steady stream could hold off the flush for good.
        schedule = !m_flushScheduled;
        m_flushScheduled = true;
    }
    if (schedule)
        ScheduleFlush();
}

void CMessageListModel::ScheduleFlush()
{
    if (QThread::currentThread() == thread()) {
        m_batchTimer.start();
        return;
    }
    // A QTimer may be started only from its own thread, so the start is posted to the model's
    // event loop.
    QMetaObject::invokeMethod(this, [this] { m_batchTimer.start(); }, Qt::QueuedConnection);
}

void CMessageListModel::SetMaxLines(int maxLines)
{
    m_maxLines = qMax(1, maxLines);
    TrimTo(m_maxLines);
}

void CMessageListModel::Flush()
{
    QList<Line> lines;
    {
        QMutexLocker locker(&m_pendingMutex);
        // The swap keeps the lock short: appending threads don't wait while the views handle the
        // new rows.
        lines.swap(m_pending);
        m_flushScheduled = false;
    }
    if (lines.isEmpty())
        return;
    // Room is made before the insertion: with a limit of 5000, 4990 lines held and 30 new ones,
    // this trims to 4970 and the 20 oldest go.
    TrimTo(m_maxLines - int(lines.size()));
    const int first = int(m_lines.size());
    beginInsertRows(QModelIndex(), first, first + int(lines.size()) - 1);
    m_lines.append(lines);
    endInsertRows();
    emit LinesAdded();
}

void CMessageListModel::TrimTo(int maxLines)
{
    const int excess = int(m_lines.size()) - qMax(0, maxLines);
    if (excess <= 0)
        return;
    // Qt takes the last row as inclusive, hence excess - 1.
    beginRemoveRows(QModelIndex(), 0, excess - 1);
    m_lines.remove(0, excess);
    endRemoveRows();
}

QString CMessageListModel::LineText(int row) const
{
    return row >= 0 && row < m_lines.size() ? m_lines[row].text : QString();
}

QColor CMessageListModel::LineColor(int row) const
{
    return row >= 0 && row < m_lines.size() ? QColor(m_lines[row].color) : QColor();
}

QStringList CMessageListModel::Lines() const
{
    QStringList lines;
    lines.reserve(m_lines.size());
    for (const Line &line : m_lines)
        lines << line.text;
    return lines;
}

void CMessageListModel::RemoveLine(int row)
{
    if (row < 0 || row >= m_lines.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_lines.removeAt(row);
    endRemoveRows();
}

void CMessageListModel::Clear()
{
    {
        // Lines still gathered count as shown: they go too.
        QMutexLocker locker(&m_pendingMutex);
        // m_flushScheduled stays set if a timer is running; that Flush clears it and returns early
        // if nothing new has come.
        m_pending.clear();
    }
    beginResetModel();
    m_lines.clear();
    endResetModel();
}

int CMessageListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant CMessageListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    const Line &line = m_lines[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return line.text;
    case Qt::ForegroundRole:
        return QColor(line.color);
    default:
        return {};
    }
}
