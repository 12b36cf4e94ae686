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

    // Opens the dialog over `page`'s window, which it disables until the
    // dialog goes: caption "Please wait...", `text`, the animation file
    // `animation` playing when it can be read.
    static CWaitDlg *OpenOver(QWidget *page, const QString &text, const QString &animation = QString());

    void SetText(const QString &text);
    // Plays the animation file at `path` in place of the drawn picture;
    // false (the drawing stays) when Qt cannot read it.
    bool PlayAnimation(const QString &path);
    bool PlaysAnimation() const;
    QString ElapsedText() const;
    // The elapsed-time line for a span of `seconds`.
    static QString ElapsedText(qint64 seconds);

private:
    void Tick();

    QWidget *m_picture = nullptr;
    QLabel *m_movie = nullptr;
    QLabel *m_text = nullptr;
    QStatusBar *m_status = nullptr;
    QElapsedTimer m_started;
    QTimer m_timer;
};
