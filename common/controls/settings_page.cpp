/*
 * Runs a settings page's load and apply as one phase at a time over the page's binders. Refresh
 * and Apply pass their checks first, then StartPhase lists every binder as outstanding, BinderDone
 * strikes them off as they answer, and the last one leads through FinishPhase to CompletePhase,
 * which turns the page idle before it calls the hooks and signals. Ordered writes take the same
 * ending, but wait for one run of steps instead of the outstanding list. Guard turns a thrown
 * CNVException into a status text and a false. The fields themselves live in the page's own rows
 * and in those it hosts, which checks, conditions and defaults visit in that order.
 */
#include "common/controls/settings_page.h"

#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_edit.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/notify_list_ctrl.h"
#include "common/controls/page_binder.h"
#include "common/controls/window_status.h"
#include "common/nv_exception.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <string>

CSettingsPage::CSettingsPage(QWidget *parent) : QWidget(parent), m_fieldRows(new CPageFieldRows(this))
{
}

CSettingsPage::~CSettingsPage()
{
    // The binders go with the widget, after the page's own members: a reply
    // they wait for then must not reach the page any more.
    for (CPageBinder *binder : std::as_const(m_binders))
        disconnect(binder, nullptr, this, nullptr);
    // An ordered run ends with its page: a reply another binder gets while
    // the children go must not start the next step.
    const QList<QPointer<COrderedRun>> runs = m_runs;
    // The loop below walks a copy, so a run that reports its end while it is deleted can change
    // m_runs without disturbing the iteration.
    m_runs.clear();
    for (const QPointer<COrderedRun> &run : runs)
        delete run.data();
    // The rows go before the controls they follow: a field changing while
    // the children go must not reach them.
    delete m_fieldRows;
}

// Only a CNVException is caught here; an exception of an unrelated type passes on to the caller.
bool CSettingsPage::Guard(const std::function<void()> &step)
{
    try {
        step();
        return true;
    } catch (const CNVException &e) {
        ShowStatus(e.GetErrorText());
        return false;
    }
}

bool CSettingsPage::TestConnection()
{
    // A page without a test counts as reached.
    const ConnectionTest test = PageConnectionTest();
    if (!test)
        return true;
    QString error;
    bool reached = false;
    if (!Guard([&] { reached = test(&error); }))
        return false;
    if (!reached && !error.isEmpty())
        ShowStatus(error);
    return reached;
}

bool CSettingsPage::Refresh()
{
    // Only a phase blocks a read, not IsBusy as in Apply: a page may refresh while a binder or a
    // run is still at work, and RunBinders then skips the busy binders.
    if (m_phase != Phase::Idle)
        return false;
    PrepareRequests();
    if (!TestConnection())
        return false;
    // Nothing is outstanding here, so the phase ends at once and OnLoaded has already run when
    // Refresh returns true.
    if (ReadsInTurn()) {
        StartPhase(Phase::Loading);
        m_outstanding.clear();
        FinishPhase();
        return true;
    }
    return RunBinders(Phase::Loading, [](CPageBinder *binder) { binder->Load(); });
}

bool CSettingsPage::Apply()
{
    // Stricter than Refresh: a running binder, an ordered run or a request of the page's own also
    // holds off a write.
    if (IsBusy())
        return false;
    PageCheck check;
    if (!Guard([&] { check = CheckAll(); }))
        return false;
    if (!check.Passed()) {
        Refuse(check);
        return false;
    }
    PrepareRequests();
    const bool collected = Guard([this] {
        for (CPageBinder *binder : std::as_const(m_binders))
            binder->UpdateEntries();
    });
    if (!collected || !TestConnection())
        return false;
    bool written = false;
    // Two ways to stop: a throw makes Guard false, a refusal leaves `written` false.
    if (!Guard([&] { written = WriteOwn(); }) || !written)
        return false;
    QList<PageStep> ordered;
    if (!Guard([&] { ordered = OrderedWrites(); }))
        return false;
    if (!ordered.isEmpty()) {
        StartOrderedWrites(std::move(ordered));
        return true;
    }
    return RunBinders(Phase::Applying, [](CPageBinder *binder) { binder->Apply(true, false); });
}

bool CSettingsPage::RefreshAfterApply(bool applyFailed)
{
    // Must come before Refresh, whose own status lines would otherwise replace the failure.
    if (applyFailed)
        KeepFailureInSight();
    return Refresh();
}

void CSettingsPage::KeepFailureInSight()
{
    WindowStatus::KeepUntilSettled(m_statusBar, this);
}

PageCheck CSettingsPage::CheckAll()
{
    PageCheck verdict = EveryRow(&CPageFieldRows::CheckRanges);
    if (verdict.Passed())
        verdict = Check();
    // After the page's own checks, which refuse a length with a text of
    // their own (an SSID's).
    return verdict.Passed() ? CheckLengths() : verdict;
}

PageCheck CSettingsPage::CheckLengths() const
{
    return EveryRow(&CPageFieldRows::CheckLengths);
}

PageCheck CSettingsPage::EveryRow(PageCheck (CPageFieldRows::*check)() const) const
{
    PageCheck verdict = (m_fieldRows->*check)();
    // After the first refusal the loop calls no further check, so that verdict is the one
    // returned. Hosted rows whose frame is gone read as null and are skipped.
    for (const QPointer<CPageFieldRows> &hosted : std::as_const(m_hostedRows)) {
        if (verdict.Passed() && hosted)
            verdict = (hosted->*check)();
    }
    return verdict;
}

void CSettingsPage::HostRows(CPageFieldRows *rows)
{
    // Entries of deleted frames are dropped here; a null or already hosted argument adds nothing,
    // so no rows are checked twice.
    m_hostedRows.removeAll(nullptr);
    if (rows && !m_hostedRows.contains(rows))
        m_hostedRows.append(rows);
}

void CSettingsPage::SetSwitch(const char *name, bool on)
{
    m_fieldRows->SetSwitch(name, on);
}

void CSettingsPage::SetButtonMaker(CPageFieldRows::ButtonMaker maker)
{
    m_fieldRows->SetButtonMaker(maker);
}

void CSettingsPage::StartOrderedWrites(QList<PageStep> steps)
{
    // StartPhase lists all binders as outstanding. With the list emptied, a binder that answers
    // within a step finds itself missing in BinderDone and cannot end the phase early.
    StartPhase(Phase::Applying);
    // The phase waits for the run, not for the binders side by side.
    m_outstanding.clear();
    RunInOrder(std::move(steps), [this](const SnmpResult &result) {
        if (m_phase != Phase::Applying)
            return;
        m_phaseResult = result;
        FinishPhase();
    });
}

void CSettingsPage::RunInOrder(QList<PageStep> steps, std::function<void(const SnmpResult &)> done)
{
    auto *run = new COrderedRun(this);
    run->SetFailureReport([this](const QString &text) {
        ShowStatus(text);
        // Tells CompletePhase that this error is already on the status line, so it does not write
        // it a second time.
        m_failureShown = true;
    });
    // Listed and connected before Start, so that a run which ends inside Start is still noticed
    // and removed.
    m_runs.append(run);
    connect(run, &COrderedRun::RunningChanged, this, [this, run](bool running) {
        if (running)
            return;
        m_runs.removeAll(run);
        m_runs.removeAll(nullptr);
        // Deleted later because the run is still emitting the signal that led here.
        run->deleteLater();
        UpdateBusy();
    });
    run->Start(std::move(steps), [this, done](const SnmpResult &result) {
        if (done)
            Guard([&] { done(result); });
    });
    UpdateBusy();
}

bool CSettingsPage::RunBinders(Phase phase, const std::function<void(CPageBinder *)> &step)
{
    StartPhase(phase);
    for (CPageBinder *binder : std::as_const(m_binders)) {
        // A binder still busy with an earlier request is left alone.
        if (binder->IsBusy()) {
            // Its earlier request may still answer; being off the list, that answer is not counted
            // for this phase.
            m_outstanding.removeOne(binder);
            continue;
        }
        // On a throw the phase turns idle without hooks or Loaded/Applied. Binders started before
        // it may still answer, and BinderDone ignores them.
        if (!Guard([&] { step(binder); })) {
            // The remaining tables are left alone; the page is usable again.
            m_outstanding.clear();
            m_phase = Phase::Idle;
            UpdateBusy();
            return false;
        }
        // A synchronous binder is finished when its step returns. Should its signal have reported
        // already, the second call finds it gone from the list and does nothing.
        if (binder->GetMode() == CPageBinderBase::Synchronous)
            BinderDone(binder, SnmpResult());
    }
    // Covers a page with no binders or with only busy ones, where no answer would end the phase.
    // If the last binder ended a load inside the loop, the phase has already changed and is not
    // finished twice.
    if (m_phase == phase && m_outstanding.isEmpty())
        FinishPhase();
    return true;
}

void CSettingsPage::Refuse(const PageCheck &check)
{
    ModalSeam::Message(this, ModalSeam::Icon::Warning, check.message, QMessageBox::Ok, check.caption);
    if (!check.field)
        return;
    check.field->setFocus();
    // Only a line edit can have its text selected; other controls just get the focus.
    if (auto *edit = qobject_cast<QLineEdit *>(check.field); edit && check.selectAll)
        edit->selectAll();
}

void CSettingsPage::StartPhase(Phase phase)
{
    m_phase = phase;
    m_endingWrites = false;
    m_phaseResult = SnmpResult();
    m_failureShown = false;
    // All binders are listed before the first step runs, so a quick answer from the first cannot
    // empty the list while others have yet to start.
    m_outstanding = m_binders;
    UpdateBusy();
}

void CSettingsPage::BinderDone(CPageBinder *binder, const SnmpResult &result)
{
    if (m_phase == Phase::Idle || !m_outstanding.removeOne(binder))
        return;
    // The first failure stays: answers with codes 0, 5 and 7 leave 5 as the phase's result.
    if (result.code != 0 && m_phaseResult.code == 0)
        m_phaseResult = result;
    if (m_outstanding.isEmpty())
        FinishPhase();
}

void CSettingsPage::EndWrites(bool, StepDone answered)
{
    answered(SnmpResult());
}

void CSettingsPage::FinishPhase()
{
    // A load has no writes to end and completes directly.
    if (m_phase != Phase::Applying) {
        CompletePhase();
        return;
    }
    // Asked once; the phase stays under way (the page busy) until the device
    // answered.
    if (m_endingWrites)
        return;
    m_endingWrites = true;
    QPointer<CSettingsPage> alive(this);
    // Shared by all copies of `answered`, so a second answer through any copy is dropped; this
    // includes the catch below when EndWrites answered first and then threw.
    auto heard = std::make_shared<bool>(false);
    const StepDone answered = [alive, heard](const SnmpResult &answer) {
        if (!alive || *heard)
            return;
        *heard = true;
        alive->WritesEnded(answer);
    };
    try {
        EndWrites(m_phaseResult.code == 0, answered);
    } catch (const CNVException &e) {
        ShowStatus(e.GetErrorText());
        SnmpResult failed;
        // A code of 0 would read as success, so an exception carrying 0 is reported as -1.
        failed.code = e.GetCode() != 0 ? e.GetCode() : -1;
        failed.message = e.GetErrorText();
        answered(failed);
    }
}

void CSettingsPage::WritesEnded(const SnmpResult &answer)
{
    if (m_phase != Phase::Applying || !m_endingWrites)
        return;
    // A failed write outranks the answer to EndWrites, which counts only when all writes
    // succeeded.
    if (m_phaseResult.code == 0 && answer.code != 0)
        m_phaseResult = answer;
    CompletePhase();
}

void CSettingsPage::CompletePhase()
{
    // Phase and result are copied first, because a hook may start a new phase that overwrites both
    // members.
    const bool loading = m_phase == Phase::Loading;
    const SnmpResult result = m_phaseResult;
    const bool ok = result.code == 0;
    // Idle before the hooks, otherwise a Refresh called from OnApplied would be turned away.
    m_phase = Phase::Idle;
    m_endingWrites = false;
    UpdateBusy();
    // The completion text first: a failure of the page's own completion
    // replaces it.
    if (ok)
        ShowStatus(loading ? m_texts.loaded : m_texts.applied);
    else if (!loading && !m_texts.applyFailed.isEmpty())
        ShowStatus(m_texts.applyFailed);
    else if (!loading && !m_failureShown)
        ShowStatus(result.message);
    // The signal below goes out even if the hook throws, and carries the result of the requests,
    // not of the hook. A refresh started in OnApplied that ends at once emits Loaded before this
    // Applied.
    Guard([&] {
        if (loading)
            OnLoaded(result);
        else
            OnApplied(result);
    });
    if (loading)
        emit Loaded(ok);
    else
        emit Applied(ok);
}

bool CSettingsPage::IsBusy() const
{
    return m_phase != Phase::Idle || OwnRequestsBusy()
           || std::any_of(m_runs.cbegin(), m_runs.cend(),
                          [](const QPointer<COrderedRun> &run) { return run && run->IsRunning(); })
           || std::any_of(m_binders.cbegin(), m_binders.cend(),
                          [](const CPageBinder *binder) { return binder->IsBusy(); });
}

void CSettingsPage::UpdateBusy()
{
    // m_busy holds the state last announced, so several overlapping requests give one BusyChanged
    // at the start and one at the end.
    const bool busy = IsBusy();
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit BusyChanged(busy);
}

bool CSettingsPage::IsModified() const
{
    return m_modified
           || std::any_of(m_binders.cbegin(), m_binders.cend(),
                          [](const CPageBinder *binder) { return binder->IsModified(); });
}

void CSettingsPage::SetModified(bool modified)
{
    // Clearing also reaches the binders, since IsModified counts their changes too; setting marks
    // only the page itself.
    if (!modified) {
        for (CPageBinder *binder : std::as_const(m_binders))
            binder->SetModified(false);
    }
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit ModifiedChanged(modified);
}

void CSettingsPage::SetStatusBar(QStatusBar *statusBar)
{
    m_statusBar = statusBar;
    for (CPageBinder *binder : std::as_const(m_binders))
        binder->SetStatusBar(statusBar);
}

QStatusBar *CSettingsPage::StatusBar() const
{
    return m_statusBar;
}

void CSettingsPage::ShowStatus(const QString &text)
{
    // An empty text leaves the current line standing and emits no signal.
    if (text.isEmpty())
        return;
    WindowStatus::Show(m_statusBar, text);
    emit StatusText(text);
}

QWidget *CSettingsPage::FindField(const char *name) const
{
    return findChild<QWidget *>(QLatin1String(name));
}

QWidget *CSettingsPage::Field(const char *name) const
{
    if (QWidget *field = FindField(name))
        return field;
    throw PageContractError(std::string(metaObject()->className()) + " has no field \"" + (name ? name : "") + "\"");
}

CPageBinder *CSettingsPage::AddBinder(const SnmpVarEntry *table, int listType, int keyCount,
                                      const QString &name)
{
    auto *binder = new CPageBinder(this);
    binder->SetTable(table, listType, keyCount, name);
    binder->SetStatusBar(m_statusBar);
    m_binders.append(binder);
    // Load and write answers share one handler, which counts them only while the binder is
    // outstanding. The page is the receiver, so the destructor's disconnect cuts these
    // connections.
    connect(binder, &CPageBinderBase::Loaded, this,
            [this, binder](const SnmpResult &result) { BinderDone(binder, result); });
    connect(binder, &CPageBinderBase::Applied, this,
            [this, binder](const SnmpResult &result) { BinderDone(binder, result); });
    connect(binder, &CPageBinderBase::BusyChanged, this, &CSettingsPage::UpdateBusy);
    return binder;
}

QFormLayout *CSettingsPage::Form()
{
    if (!m_form) {
        auto *layout = new QVBoxLayout(this);
        m_form = new QFormLayout;
        layout->addLayout(m_form);
        // This stretch takes the spare height under the form; GrowRow relies on it being the last
        // item.
        layout->addStretch(1);
    }
    return m_form;
}

void CSettingsPage::GrowRow(QWidget *row)
{
    // Called for its effect: it makes the layout that the cast below expects, so a page must not
    // install a different one.
    Form();
    row->setSizePolicy(row->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    auto *box = static_cast<QVBoxLayout *>(layout());
    // The form's stretch goes from 0 to 1 and the last item's from 1 to 0, so height the page has
    // to spare moves from below the form into it.
    box->setStretchFactor(m_form, 1);
    box->setStretch(box->count() - 1, 0);
}

namespace {

void BindField(CPageBinder *binder, const PageField &field, QWidget *control)
{
    // A combo box with its own option list is bound with that list and the entry's syntax;
    // everything else, a missing entry included, takes the plain binding.
    const SnmpVarEntry *entry = binder->VarList().GetAt(field.entry);
    if (entry && field.options && field.kind == FieldKind::Combo)
        binder->AddBinding(field.entry, 0, entry->syntax, field.options, control);
    else
        binder->Bind(field.entry, control);
}

} // namespace

PageFieldSet CSettingsPage::AddFields(const PageField *fields, int count, CPageBinder *binder, QFormLayout *form,
                                     QWidget *owner)
{
    return m_fieldRows->Add(fields, count, form ? form : Form(), owner ? owner : this, QString(),
                            [this, binder](const PageField &field, QWidget *control) {
                                // A negative entry marks a field without a table entry, and lists
                                // are not bound here. Each binding is guarded on its own, so one
                                // that throws a CNVException is reported and the remaining fields
                                // are still made.
                                if (binder && field.entry >= 0 && field.kind != FieldKind::List)
                                    Guard([&] { BindField(binder, field, control); });
                            });
}

void CSettingsPage::UpdateConditions()
{
    m_fieldRows->UpdateConditions();
    for (const QPointer<CPageFieldRows> &hosted : std::as_const(m_hostedRows)) {
        if (hosted)
            hosted->UpdateConditions();
    }
}

void CSettingsPage::RestoreDefaults()
{
    m_fieldRows->RestoreDefaults();
    for (const QPointer<CPageFieldRows> &hosted : std::as_const(m_hostedRows)) {
        if (hosted)
            hosted->RestoreDefaults();
    }
}
