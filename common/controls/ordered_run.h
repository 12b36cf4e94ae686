#pragma once

#include "common/controls/controls_export.h"
#include "common/snmp/snmp_request.h"

#include <QList>
#include <QObject>

#include <functional>
#include <memory>

class CPageBinder;
class CPageBinderBase;

// How a step of an ordered run ended: code 0, or the failure (its code and
// text).
using StepDone = std::function<void(const SnmpResult &)>;

// One step of an ordered run (COrderedRun): a binder's write or read, work
// of the page's own, or requests of another page waited for. A step starts
// when the one before it has ended: a request when the device has answered
// it. The modifiers return a changed copy:
//
//   PageStep::Write(m_basic).Before([this] { MarkEntries(); })
//   PageStep::Read(m_secondary).ContinueOnFailure().OnResult([this](const SnmpResult &r) { ... })
//   PageStep::Write(m_country).When([this] { return m_countryChanged; })
class AWCONTROLS_EXPORT PageStep
{
public:
    // A binder's write: the controls into its entries when `collect`, the
    // writable entries sent, the table read again when `reread`. The write
    // is asynchronous whatever the binder's mode (its mode is back when the
    // step ends). A write that cannot start (CNVException) is a failure;
    // its text goes to the page's status line (the run's SetThrownReport),
    // as does that of any step, Before or Call that throws. A binder whose
    // request is disabled sends nothing: the step succeeds at once.
    static PageStep Write(CPageBinder *binder, bool reread = true, bool collect = true);
    // A binder's read, asynchronous whatever its mode; ends with its reply.
    static PageStep Read(CPageBinderBase *binder);
    // Work of the page's own, done when it returns; a CNVException it
    // throws is the step's failure.
    static PageStep Call(std::function<void()> work);
    // Requests of the page's own: `start` sends them and calls `done` once
    // they have ended (at once when it sent none). A `done` called after the
    // run has gone does nothing.
    static PageStep Start(std::function<void(StepDone done)> start);
    // Another page's operation: `start` may start reads or writes of
    // binders under `page`; the step ends once every binder it set busy is
    // idle again (at once when it started none; binders busy before are not
    // waited for). A page already gone skips the step; a CNVException of
    // `start` is swallowed (the other page reports its own failures).
    static PageStep AfterRequestsOf(QObject *page, std::function<void()> start);

    // Runs just before the step starts (marks or fills entries); a
    // CNVException it throws is the step's failure.
    PageStep Before(std::function<void()> prepare) const;
    // The step runs only when `condition` holds at its turn; else it is
    // skipped as if it had succeeded.
    PageStep When(std::function<bool()> condition) const;
    // Hears how the step ended (before the run goes on or stops).
    PageStep OnResult(std::function<void(const SnmpResult &)> heard) const;
    // A failure of this step does not end the run and is not the run's
    // result (the step's OnResult still hears it).
    PageStep ContinueOnFailure() const;
    // A binder step's failure is told by the page (its text in the page's
    // status line, as a step that threw) instead of by the binder (its
    // status line or, without one, a message box).
    PageStep ReportFailureToPage() const;

    // Runs the step: `done` once it has ended (never after `guard` is gone).
    void Run(QObject *guard, const StepDone &done) const;
    bool StopsOnFailure() const { return m_stopsOnFailure; }
    bool FailureToPage() const { return m_failureToPage; }
    void Heard(const SnmpResult &result) const;

private:
    std::function<void(QObject *guard, StepDone done)> m_start;
    CPageBinderBase *m_binder = nullptr;  // a Write's or Read's
    std::function<void()> m_prepare;
    std::function<bool()> m_condition;
    std::function<void(const SnmpResult &)> m_heard;
    bool m_stopsOnFailure = true;
    bool m_failureToPage = false;
};

// Runs steps one after another on the user-interface thread, each after
// the one before has ended, and stops at the first failure of a step that
// stops on failure; `done` hears that failure, or a success after the last
// step. Nothing blocks: replies arrive between the thread's events, so the
// window stays responsive. The run is a child of its owner: once it is
// gone (its page closed), no further step and no `done` runs.
//
// Pages use it through CSettingsPage (OrderedWrites, RunInOrder); a run of
// its own serves a class that is no page.
class AWCONTROLS_EXPORT COrderedRun : public QObject
{
    Q_OBJECT
public:
    explicit COrderedRun(QObject *owner);
    ~COrderedRun() override;

    // Starts the steps; false (nothing starts) while a run is under way.
    bool Start(QList<PageStep> steps, std::function<void(const SnmpResult &)> done = {});
    bool IsRunning() const { return m_running; }
    // Where the text of a step that threw (CNVException), or of a failure
    // a step gives to its page, goes: the page's status line.
    void SetFailureReport(std::function<void(const QString &)> report) { m_reportFailure = std::move(report); }
    void ReportFailure(const QString &text);

signals:
    void RunningChanged(bool running);

private:
    void Next();
    void StepEnded(const SnmpResult &result);
    void Finish(const SnmpResult &result);

    QList<PageStep> m_steps;
    std::function<void(const SnmpResult &)> m_done;
    std::function<void(const QString &)> m_reportFailure;
    bool m_failureReported = false;  // by the step under way
    std::unique_ptr<PageStep> m_step;  // the step under way
    bool m_running = false;
    // Counts steps: a step's `done` heard twice, or after the run moved on,
    // is dropped.
    int m_turn = 0;
};
