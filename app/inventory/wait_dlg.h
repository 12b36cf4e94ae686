#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>

namespace Ui {
class CWaitDlg;
}

// The progress window of long device work (discovery): a label, a busy bar
// and the elapsed time. It is shown without a nested event loop; while it is
// shown it takes the input of the program's other windows. Closing it (or its
// Cancel button) asks first; Yes sets the owner's cancel flag, calls the
// owner's cancel function when there is one, and closes.
class CWaitDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CWaitDlg(QWidget *parent = nullptr);
    ~CWaitDlg() override;

    void SetLabel(const QString &text);
    QString Label() const;
    // `flag` is set to 1 when the user cancels; it must outlive the window.
    void SetCancelFlag(int *flag) { m_cancelFlag = flag; }
    void SetCancelFunction(std::function<void()> cancel) { m_cancel = std::move(cancel); }
    // Shows the window (application modal, without waiting) and starts the clock.
    void Start();
    // The status text: "Elapsed Time\t\thh:mm:ss".
    QString ElapsedText() const;
    // As closing the window: asks, and on Yes cancels and closes.
    void RequestCancel();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void UpdateElapsed();

    std::unique_ptr<Ui::CWaitDlg> m_ui;
    int *m_cancelFlag = nullptr;
    std::function<void()> m_cancel;
    QElapsedTimer m_clock;
    QTimer m_ticker;
    bool m_cancelled = false;
};
