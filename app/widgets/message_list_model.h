#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QMutex>
#include <QString>
#include <QTimer>

#include <atomic>

// The lines of the main frame's message bar: text and colour per line, at
// most MaxLines() of them (the oldest go first). Lines may come from any
// thread at any rate: they are gathered and taken into the model together a
// few times a second, so a flood costs one repaint per batch, not per line.
class CMessageListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    static constexpr int kDefaultMaxLines = 5000;
    // How long lines are gathered before the view hears of them.
    static constexpr int kBatchMs = 40;

    explicit CMessageListModel(QObject *parent = nullptr);

    // Any thread.
    void AppendLine(const QString &text, const QColor &color);

    int MaxLines() const { return m_maxLines; }
    void SetMaxLines(int maxLines);

    // The model's thread only.
    QString LineText(int row) const;
    QColor LineColor(int row) const;
    QStringList Lines() const;
    void RemoveLine(int row);
    void Clear();
    // Takes the gathered lines in now.
    void Flush();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

signals:
    // Lines were taken in (the view scrolls to the end).
    void LinesAdded();

private:
    struct Line
    {
        QString text;
        QRgb color = 0;
    };

    void ScheduleFlush();
    void TrimTo(int maxLines);

    QList<Line> m_lines;
    std::atomic<int> m_maxLines{kDefaultMaxLines};
    QTimer m_batchTimer;

    QMutex m_pendingMutex;
    QList<Line> m_pending;
    bool m_flushScheduled = false;
};
