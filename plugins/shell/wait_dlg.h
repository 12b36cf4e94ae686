#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

class QLabel;
class QStatusBar;

// The modeless "Please Wait..." dialog of long device operations: a turning
// picture of our own, a line of text and the time elapsed since it opened
// ("Elapsed Time\t\tHH:MM:SS", the hours of the day part). The page that
// opens it closes it when its operation has ended.
class CWaitDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CWaitDlg(QWidget *parent = nullptr);

    void SetText(const QString &text);
    QString ElapsedText() const;
    // The elapsed-time line for a span of `seconds`.
    static QString ElapsedText(qint64 seconds);

private:
    void Tick();

    QLabel *m_text = nullptr;
    QStatusBar *m_status = nullptr;
    QElapsedTimer m_started;
    QTimer m_timer;
};
