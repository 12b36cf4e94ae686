#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class CPageBinder;
#include "plugins/shell/plugin_page.h"
#include "plugins/shell/wait_dlg.h"

class QWidget;
struct SnmpResult;

namespace Trx5720 {

// The end of a settings write on this model: before the writes the window
// is disabled, "Apply Settings, Please wait..." goes to the status pane and
// the wait dialog shows; after a successful write the device is told to take
// its new settings (deviceSettingApply = 1) and the wait ends 100 ms after
// that reply; after a failed write it ends 100 ms later, sending nothing.
// The page that ended the write hears the device's answer (its success
// shows only then). One per window; the pages whose rows end with the
// device's apply share it.
class CApplyStep : public QObject
{
    Q_OBJECT
public:
    // `window` is disabled while the step runs; `animation` plays in the
    // wait dialog when it can be read.
    CApplyStep(QWidget *window, const QString &animation);
    ~CApplyStep() override;

    // Opens the wait over `page`. A step already open stays as it is.
    void Begin(QWidget *page);
    // Ends the wait: with `written`, after the device's apply has answered.
    // `answered` hears that answer (the failure of an apply that could not
    // start), or a success at once when nothing is sent.
    void End(bool written, StepDone answered = {});
    // From Begin until the window takes input again.
    bool IsOpen() const { return m_open; }
    // The device's apply or the closing delay is under way.
    bool IsBusy() const;
    CWaitDlg *WaitDialog() const { return m_wait; }

signals:
    void BusyChanged(bool busy);
    // The window takes input again.
    void Ended();

private:
    void StartClosing();
    void Close();
    void OnDeviceApplied(const SnmpResult &result);
    void TellAnswered(const SnmpResult &result);

    QPointer<QWidget> m_window;
    // The pages waiting for the device's answer to its apply.
    QList<StepDone> m_answered;
    QString m_animation;
    CPageBinder *m_apply = nullptr;
    QPointer<CWaitDlg> m_wait;
    QTimer m_closing;
    bool m_open = false;
};

// A page's part in the window's apply step: joined once, the step opened
// when the page's checks have passed and ended by its writes' outcome (the
// page's EndWrites).
class CApplyStepJoin
{
public:
    // Joins `page` to `step` (the first one given): the step's busy changes
    // reach `busyChanged`.
    void Join(CSettingsPage *page, CApplyStep *step, std::function<void()> busyChanged);
    CApplyStep *Step() const { return m_step; }
    // Opens the wait over `page`, when it has joined a step.
    void Open(QWidget *page);
    // Ends the step the page opened, with `written`; `answered` hears the
    // device's answer (a success at once when the page opened none).
    void End(bool written, StepDone answered = {});
    // The step the page opened, or the device's apply, is under way.
    bool Busy() const;

private:
    QPointer<CApplyStep> m_step;
    bool m_opened = false;
};

// A shell page's write hooks that open and end `step` (none once it is gone).
CPluginPage::WriteHooks StepWriteHooks(CApplyStep *step);

// A shell page whose settings writes end in the window's apply step, once
// the window has joined it to the step.
template <class Page>
class CSteppedPage : public Page
{
public:
    using Page::Page;

    void SetApplyStep(CApplyStep *step) { this->SetWriteHooks(StepWriteHooks(step)); }
};

} // namespace Trx5720
