/*
 * Carries out what the requests of these pages share: AimAt gives a binder the module's agent and
 * its own time-out, and writes are enclosed in the window's apply step. A flag set only while
 * RunApply calls Apply() tells PrepareRequests to mark for a write and WriteOwn to open the step;
 * EndWrites or EndOwnWrite closes it later.
 */
#include "plugins/trx5720/pages/trx_page.h"

#include "common/controls/page_binder.h"
#include "plugins/trx5720/pages/apply_step.h"
#include "plugins/trx5720/window/trx5720_window.h"

#include <QPointer>

namespace Trx5720 {

void CTrxPage::SetApplyStep(CApplyStep *step)
{
    m_step.Join(this, step, [this] { NoteBusyChange(); });
}

CPageBinder *CTrxPage::AddTimedBinder(const SnmpVarEntry *table, int listType, int keyCount, int timeout,
                                      const QString &name)
{
    CPageBinder *binder = AddBinder(table, listType, keyCount, name);
    m_timeouts.insert(binder, timeout);
    return binder;
}

CPageBinder *CTrxPage::OwnBinder(const SnmpVarEntry *table, int listType, int keyCount, int timeout)
{
    auto *binder = new CPageBinder(this);
    binder->SetTable(table, listType, keyCount);
    m_timeouts.insert(binder, timeout);
    m_own << binder;
    connect(binder, &CPageBinderBase::BusyChanged, this, [this] { NoteBusyChange(); });
    return binder;
}

void CTrxPage::AimAt(CPageBinder *binder)
{
    AimAtModuleAgent(binder);
    // The window's pane, not a message box, hears of a failure.
    if (m_own.contains(binder))
        binder->SetStatusBar(StatusBar());
    // A binder without an entry yields 0 and keeps the time-out it has.
    if (const int timeout = m_timeouts.value(binder); timeout > 0)
        binder->request.timeout = timeout;
}

void CTrxPage::SendText(const QString &text) const
{
    SendStatusText(text);
}

void CTrxPage::PrepareRequests()
{
    for (CPageBinder *binder : Binders()) {
        // A binder with a request under way is left alone, as its settings are in use.
        if (!binder->IsBusy())
            AimAt(binder);
    }
    MarkEntries(m_writing ? Request::Write : Request::Read);
}

bool CTrxPage::WriteOwn()
{
    // The checks have passed: the wait opens before anything is sent.
    if (m_writing)
        m_step.Open(this);
    return true;
}

void CTrxPage::EndWrites(bool written, StepDone answered)
{
    m_step.End(written, std::move(answered));
}

void CTrxPage::EndOwnWrite(const SnmpResult &written, StepDone then)
{
    QPointer<CTrxPage> alive(this);
    // The write's own failure wins over the answer: only after a good write does `then` hear the
    // device.
    const StepDone heard = [alive, written, then](const SnmpResult &answer) {
        if (alive && then)
            then(written.code != 0 ? written : answer);
    };
    // Without an apply step `then` runs at once, before this call returns.
    if (CApplyStep *step = ApplyStep())
        step->End(written.code == 0, heard);
    else
        heard(SnmpResult());
}

bool CTrxPage::RunApply()
{
    if (IsBusy())
        return false;
    // Up only during the call: a read prepared after Apply() has returned is marked as a read
    // again, even if the write is still unanswered.
    m_writing = true;
    const bool started = Apply();
    m_writing = false;
    // A write that could not start has no outcome to end the step with.
    if (!started)
        m_step.End(false);
    return started;
}

bool CTrxPage::OwnRequestsBusy() const
{
    for (const CPageBinder *binder : m_own) {
        if (binder->IsBusy())
            return true;
    }
    return m_step.Busy();
}

} // namespace Trx5720
