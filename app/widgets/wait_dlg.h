#pragma once

#include <QDialog>
#include <QTimer>

#include <functional>

class QLabel;
class QStatusBar;

// The program's progress window. The plug-ins' own wait dialog carries the
// same class name; this one lives in a namespace of its own so that a program
// or test linking both has one definition of each.
namespace appwidgets {

// The animation of the progress window: a magnifier sweeping over a row of
// computers (discovery) or a sheet falling into a device (firmware), drawn
// by the program, one frame a tick.
class CProgressAnimation : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { None, Discovery, Firmware };
    static constexpr int kFrames = 12;
    static constexpr int kFrameMs = 100;

    explicit CProgressAnimation(QWidget *parent = nullptr);

    void SetKind(Kind kind);
    Kind GetKind() const { return m_kind; }
    int Frame() const { return m_frame; }
    // The next frame (what the animation's timer does).
    void Step();

    QSize sizeHint() const override { return {64, 48}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind = Kind::None;
    int m_frame = 0;
    QTimer m_timer;
};

// The progress window of long work on the user-interface thread (device
// discovery, firmware upgrade, configuration updates): an animation, the
// owner's line of text and, in its status bar, "Elapsed Time\t\thh:mm:ss"
// counted from Start once a second (hours modulo 24). It is modeless: the
// owner keeps the events turning and reads its cancel flag between steps.
// Closing it asks 62453; Yes writes "Doing cancel this opetion,Please wait
// for..." in its text, calls the owner's cancel function when there is one,
// sets the owner's flag to 1 and hides the window.
class CWaitDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CWaitDlg(QWidget *parent = nullptr);
    ~CWaitDlg() override;

    void SetLabel(const QString &text);
    QString Label() const;
    void SetAnimation(CProgressAnimation::Kind kind);
    CProgressAnimation *Animation() const { return m_animation; }
    // `flag` is set to 1 when the user cancels; it must outlive the window.
    void SetCancelFlag(int *flag) { m_cancelFlag = flag; }
    void SetCancelFunction(std::function<void()> cancel) { m_cancel = std::move(cancel); }
    // The clock the elapsed time is counted on, in milliseconds (the
    // steady clock unless a test sets its own).
    void SetClock(std::function<qint64()> nowMs) { m_now = std::move(nowMs); }
    // Shows the window without waiting and starts counting.
    void Start();
    // Stops the counting and the animation and hides the window (before the
    // owner lets it go).
    void Finish();
    bool IsCounting() const { return m_ticker.isActive(); }
    // What each second does: the elapsed time into the status bar.
    void Tick();
    // The status text: "Elapsed Time\t\thh:mm:ss".
    QString ElapsedText() const;
    // The text 62453 asks.
    static QString CancelQuestion();
    // As closing the window: asks, and on Yes cancels and closes.
    void RequestCancel();
    // Cancels as Yes to the question does, without asking (the program is
    // ending and nobody answers).
    void CancelWithoutAsking();
    // CancelWithoutAsking on every progress window that exists.
    static void CancelEvery();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    QLabel *m_label;
    CProgressAnimation *m_animation;
    QStatusBar *m_statusBar;
    int *m_cancelFlag = nullptr;
    std::function<void()> m_cancel;
    std::function<qint64()> m_now;
    qint64 m_startMs = 0;
    QTimer m_ticker;
    bool m_cancelled = false;
};

} // namespace appwidgets

using appwidgets::CProgressAnimation;
using appwidgets::CWaitDlg;

