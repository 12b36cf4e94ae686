/*
 * Runs a list of steps one at a time without blocking. Start stores the steps, Next takes the
 * first and runs it with a completion callback, and that callback leads through StepEnded back to
 * Next or on to Finish. The step factories differ in how they learn that their work has ended; the
 * modifiers add what happens around it. A completion may come while the step is still being
 * started or much later, and callbacks may delete the run, so StepEnded and Finish check a
 * QPointer after calling out.
 */
#include "common/controls/ordered_run.h"

#include "common/controls/page_binder.h"
#include "common/nv_exception.h"

#include <QPointer>

#include <memory>

namespace {

// A step that threw: its text goes where the run reports such texts (the
// page's status line), and the step has failed.
void FailThrownStep(QObject *guard, const CNVException &error, const StepDone &done)
{
    // ReportFailure also notes that the text has been told, which keeps StepEnded from reporting
    // the same failure again.
    if (auto *run = qobject_cast<COrderedRun *>(guard))
        run->ReportFailure(error.GetErrorText());
    SnmpResult failed;
    // Code 0 means success to the run, so an exception carrying 0 is turned into -1 to count as a
    // failure.
    failed.code = error.GetCode() != 0 ? error.GetCode() : -1;
    failed.message = error.GetErrorText();
    done(failed);
}

// Runs one request of `binder` asynchronously, whatever its mode, and hands
// its completion to `done` once; the mode is back before `done` runs.
void RunBinderRequestInOrder(CPageBinderBase *binder, QObject *guard, const StepDone &done, bool write,
                             const std::function<void()> &send)
{
    const CPageBinderBase::Mode mode = binder->GetMode();
    // Receiver of this step's connection. As a child of the guard it goes with the run, and
    // deleting it cuts this connection and no other.
    auto *once = new QObject(guard);
    QPointer<CPageBinderBase> alive(binder);
    // The same binder may be the next step's: its next completion is not
    // this one's.
    auto fired = std::make_shared<bool>(false);
    const auto finish = [once, alive, mode, done, fired](const SnmpResult &result) {
        if (*fired)
            return;
        *fired = true;
        // Deleted later because its slot may be running right now. Until then the connection still
        // exists, and the fired flag turns further signals away.
        once->deleteLater();
        if (alive)
            alive->SetMode(mode);
        done(result);
    };
    // Connected before sending, so a completion that arrives during the send is not missed.
    if (write)
        QObject::connect(binder, &CPageBinderBase::Applied, once, finish);
    else
        QObject::connect(binder, &CPageBinderBase::Loaded, once, finish);
    binder->SetMode(CPageBinderBase::Asynchronous);
    try {
        send();
    } catch (const CNVException &error) {
        // Nothing was started, so the connection goes at once; a later completion of the binder
        // must not be taken for this step's.
        delete once;
        binder->SetMode(mode);
        FailThrownStep(guard, error, done);
        return;
    }
    // A request the page keeps disabled sends nothing and never completes:
    // nothing to wait for.
    if (!*fired && alive && !alive->IsBusy())
        finish(SnmpResult());
}

} // namespace

// The step keeps a plain pointer, so the binder has to live until the step has run.
PageStep PageStep::Write(CPageBinder *binder, bool reread, bool collect)
{
    PageStep step;
    step.m_binder = binder;
    step.m_start = [binder, reread, collect](QObject *guard, StepDone done) {
        RunBinderRequestInOrder(binder, guard, done, true, [binder, reread, collect] { binder->Apply(reread, collect); });
    };
    return step;
}

PageStep PageStep::Read(CPageBinderBase *binder)
{
    PageStep step;
    step.m_binder = binder;
    step.m_start = [binder](QObject *guard, StepDone done) {
        RunBinderRequestInOrder(binder, guard, done, false, [binder] { binder->Load(); });
    };
    return step;
}

PageStep PageStep::Call(std::function<void()> work)
{
    PageStep step;
    step.m_start = [work](QObject *guard, StepDone done) {
        try {
            work();
        } catch (const CNVException &error) {
            FailThrownStep(guard, error, done);
            return;
        }
        // Outside the try block because done may run the following steps before it returns, and an
        // exception from those is not this step's.
        done(SnmpResult());
    };
    return step;
}

PageStep PageStep::Start(std::function<void(StepDone done)> start)
{
    PageStep step;
    step.m_start = [start](QObject *guard, StepDone done) {
        QPointer<QObject> alive(guard);
        // Shared by all copies of the callback, so the step ends once even when two copies are
        // called.
        auto called = std::make_shared<bool>(false);
        start([alive, called, done](const SnmpResult &result) {
            if (!alive || *called)
                return;
            *called = true;
            done(result);
        });
    };
    return step;
}

PageStep PageStep::AfterRequestsOf(QObject *page, std::function<void()> start)
{
    PageStep step;
    QPointer<QObject> target(page);
    step.m_start = [target, start](QObject *guard, StepDone done) {
        if (!target) {
            done(SnmpResult());
            return;
        }
        const auto busyBinders = [target] {
            QList<CPageBinderBase *> busy;
            if (!target)
                return busy;
            for (CPageBinderBase *binder : target->findChildren<CPageBinderBase *>()) {
                if (binder->IsBusy())
                    busy << binder;
            }
            return busy;
        };
        // Compared with the busy binders after start: if A was busy before and A, B and C are busy
        // after, the step waits for B and C.
        const QList<CPageBinderBase *> before = busyBinders();
        try {
            start();
        } catch (const CNVException &) {
            // The other page has told its own failure.
        }
        // Also reached when start threw, so requests it had sent before the exception are still
        // waited for.
        QList<CPageBinderBase *> started;
        for (CPageBinderBase *binder : busyBinders()) {
            if (!before.contains(binder))
                started << binder;
        }
        if (started.isEmpty()) {
            done(SnmpResult());
            return;
        }
        auto *once = new QObject(guard);
        auto left = std::make_shared<int>(static_cast<int>(started.size()));
        for (CPageBinderBase *binder : std::as_const(started)) {
            QObject::connect(binder, &CPageBinderBase::BusyChanged, once, [once, left, done, binder](bool busy) {
                if (busy)
                    return;
                // Without this, a binder that went busy and idle again would count twice and could
                // end the step while another was still busy.
                QObject::disconnect(binder, &CPageBinderBase::BusyChanged, once, nullptr);
                if (--*left == 0) {
                    once->deleteLater();
                    done(SnmpResult());
                }
            });
            // A binder going away while busy ends its wait as well.
            QObject::connect(binder, &QObject::destroyed, once, [once, left, done] {
                if (--*left == 0) {
                    once->deleteLater();
                    done(SnmpResult());
                }
            });
        }
    };
    return step;
}

PageStep PageStep::ReportFailureToPage() const
{
    PageStep copy = *this;
    copy.m_failureToPage = true;
    return copy;
}

// Calls add up in order: Before(a).Before(b) runs a, then b. When and OnResult instead replace
// what an earlier call set.
PageStep PageStep::Before(std::function<void()> prepare) const
{
    PageStep copy = *this;
    const std::function<void()> earlier = m_prepare;
    copy.m_prepare = earlier ? std::function<void()>([earlier, prepare] {
        earlier();
        prepare();
    })
                             : std::move(prepare);
    return copy;
}

PageStep PageStep::When(std::function<bool()> condition) const
{
    PageStep copy = *this;
    copy.m_condition = std::move(condition);
    return copy;
}

PageStep PageStep::OnResult(std::function<void(const SnmpResult &)> heard) const
{
    PageStep copy = *this;
    copy.m_heard = std::move(heard);
    return copy;
}

PageStep PageStep::ContinueOnFailure() const
{
    PageStep copy = *this;
    copy.m_stopsOnFailure = false;
    return copy;
}

void PageStep::Run(QObject *guard, const StepDone &done) const
{
    // Tested before the preparation, so a skipped step leaves the entries unmarked; its OnResult
    // hears a success.
    if (m_condition && !m_condition()) {
        done(SnmpResult());
        return;
    }
    if (m_prepare) {
        try {
            m_prepare();
        } catch (const CNVException &error) {
            FailThrownStep(guard, error, done);
            return;
        }
    }
    // A binder that already keeps quiet is left alone, as the wrapper below would otherwise switch
    // its reports on at the end.
    if (!m_failureToPage || !m_binder || !m_binder->ReportsErrors()) {
        m_start(guard, done);
        return;
    }
    // The page tells this failure: the binder keeps quiet until the step
    // has ended.
    QPointer<CPageBinderBase> quiet(m_binder);
    quiet->SetReportsErrors(false);
    m_start(guard, [quiet, done](const SnmpResult &result) {
        // Restored before done, because the next step may use the same binder and expect its usual
        // reports.
        if (quiet)
            quiet->SetReportsErrors(true);
        done(result);
    });
}

void PageStep::Heard(const SnmpResult &result) const
{
    if (m_heard)
        m_heard(result);
}

COrderedRun::COrderedRun(QObject *owner) : QObject(owner)
{
}

COrderedRun::~COrderedRun() = default;

void COrderedRun::ReportFailure(const QString &text)
{
    m_failureReported = true;
    if (m_reportFailure)
        m_reportFailure(text);
}

// When no step has to wait, the whole run, including `done`, is over before this returns true.
bool COrderedRun::Start(QList<PageStep> steps, std::function<void(const SnmpResult &)> done)
{
    if (m_running)
        return false;
    m_steps = std::move(steps);
    m_done = std::move(done);
    m_running = true;
    emit RunningChanged(true);
    Next();
    return true;
}

void COrderedRun::Next()
{
    if (m_steps.isEmpty()) {
        Finish(SnmpResult());
        return;
    }
    m_step = std::make_unique<PageStep>(m_steps.takeFirst());
    m_failureReported = false;
    const int turn = ++m_turn;
    QPointer<COrderedRun> alive(this);
    // After the last step the turn number no longer rises, so there the empty m_step is what drops
    // a second completion.
    m_step->Run(this, [alive, turn](const SnmpResult &result) {
        // A completion heard after the run has gone, or twice, is dropped.
        if (!alive || turn != alive->m_turn || !alive->m_step)
            return;
        alive->StepEnded(result);
    });
}

void COrderedRun::StepEnded(const SnmpResult &result)
{
    // Moved out first: m_step is then empty for a repeated completion, and the step stays alive
    // until its listener has been called.
    const std::unique_ptr<PageStep> step = std::move(m_step);
    QPointer<COrderedRun> alive(this);
    if (result.code != 0 && step->FailureToPage() && !m_failureReported)
        ReportFailure(result.message);
    if (!alive)
        return;
    step->Heard(result);
    if (!alive)
        return;
    // A failure that does not stop the run is forgotten here; if the later steps succeed, the run
    // ends with code 0.
    if (result.code != 0 && step->StopsOnFailure()) {
        Finish(result);
        return;
    }
    Next();
}

void COrderedRun::Finish(const SnmpResult &result)
{
    m_steps.clear();
    m_running = false;
    // Held locally so that the function survives its own call even if it deletes the run or starts
    // a new one with another `done`.
    const std::function<void(const SnmpResult &)> done = std::move(m_done);
    m_done = nullptr;
    // `done` sees the run ended (IsRunning false); the signal follows it,
    // unless `done` took the run's owner away.
    QPointer<COrderedRun> alive(this);
    if (done)
        done(result);
    if (alive)
        emit RunningChanged(false);
}
