#pragma once

#include "common/controls/controls_export.h"
#include "common/controls/ordered_run.h"
#include "common/controls/page_field.h"
#include "common/controls/page_field_rows.h"
#include "common/snmp/snmp_request.h"
#include "common/snmp_var_list.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class CPageBinder;
class NvOptionList;
class QFormLayout;
class QGroupBox;
class QStatusBar;

// The one contract of a settings page, for the program's option pages and
// the plug-ins' device pages alike: load, check, apply, busy, modified and
// the status line. The protocol runs here, once:
//
//   Refresh: the connection test (when the host set one), then each binder's
//            Load (a page that ReadsInTurn reads from OnLoaded instead).
//            A failed test leaves every binder untouched.
//   Apply:   the fields' ranges, then Check(), then the fields' lengths
//            in octets (the first refusal shows its message, focuses its
//            field and nothing is written), the
//            controls into the entries, the connection test, WriteOwn(),
//            each binder's write (side by side), or the page's
//            OrderedWrites() one after another, then EndWrites() (the
//            device's own apply, on a model that has one), and only once
//            that has answered the completion status text and OnApplied().
//
// A page declares its fields (AddFields; sections, conditions, ranges and
// defaults ride on the rows, typed handles reach the controls), overrides
// Check() and the completion hooks where it has any, and sets its status
// texts. A
// CNVException never leaves Refresh, Apply or a completion: its text goes to
// the status line (StatusText). The window listens to the signals; a page
// knows nothing of it (ApplyRequested asks the window for an apply that
// spans more than the page).
class AWCONTROLS_EXPORT CSettingsPage : public QWidget
{
    Q_OBJECT
public:
    // Answers whether the device can be reached; on failure `error` holds the
    // text for the status line.
    using ConnectionTest = std::function<bool(QString *error)>;

    // The texts the protocol writes to the status line; an empty one writes
    // nothing. A failed write without its own text shows the error.
    struct StatusTexts
    {
        QString loaded;
        QString applied;
        QString applyFailed;
    };

    explicit CSettingsPage(QWidget *parent = nullptr);
    ~CSettingsPage() override;

    // Reads what the page shows. Returns false when the connection test
    // failed or a read threw (the text is in the status line).
    bool Refresh();
    // Checks and writes what the page holds; false when a check refused, the
    // connection test failed or a write threw. An asynchronous write ends
    // later, in OnApplied and Applied.
    bool Apply();
    // The page's own checks, in the page's order; the first refusal.
    virtual PageCheck Check() { return PageCheck::Pass(); }
    // What Apply checks: the fields' ranges (the shown and enabled rows of
    // ranged edits, in the order they were added; then those of the rows
    // the page hosts), then Check(), then the lengths of the text edits
    // with a limit, in the octets they go to the device as (the same rows'
    // CPageFieldRows::CheckLengths).
    PageCheck CheckAll();
    // The lengths alone, for a page that checks in its own way (a list's
    // row): the page's rows, then those it hosts.
    PageCheck CheckLengths() const;
    // Shows a refusal: message box on the page, focus into its field.
    void Refuse(const PageCheck &check);

    // True while a binder of the page or an apply of the page is under way.
    bool IsBusy() const;
    // The user changed a field since the last load or SetModified(false).
    bool IsModified() const;
    void SetModified(bool modified = true);

    void SetStatusTexts(const StatusTexts &texts) { m_texts = texts; }
    // The host's (or model's) connection test for this page; none by default.
    void SetConnectionTest(ConnectionTest test) { m_connectionTest = std::move(test); }
    // Where the binders and the page write their status lines.
    void SetStatusBar(QStatusBar *statusBar);
    QStatusBar *StatusBar() const;
    // A text for the status line (none while it keeps an apply's failure,
    // RefreshAfterApply); StatusText hears it all the same.
    void ShowStatus(const QString &text);

    // The control of a field, by its object name (the first of that name).
    // A name the page has no control of throws PageContractError naming it.
    QWidget *Field(const char *name) const;
    template <class T> T *FieldAs(const char *name) const { return qobject_cast<T *>(Field(name)); }
    // The same for a control the page may lack: null then.
    QWidget *FindField(const char *name) const;
    // The control of a field by its handle, for a table added once (a table
    // added several times: index the set AddFields gave).
    template <class T> T *Field(const FieldHandle<T> &handle) const
    {
        return static_cast<T *>(Field(handle.name));
    }
    // Every field with a default shows it again.
    void RestoreDefaults();
    // Shows and enables the conditional rows as their fields now stand. The
    // rows follow their fields' changes by themselves; a page that changes
    // a field's items without changing its index calls this.
    void UpdateConditions();
    const QList<CPageBinder *> &Binders() const { return m_binders; }
    // Rows a frame inside the page made for itself (its own conditions and
    // sections): the page's apply checks their ranges after its own, and
    // UpdateConditions and RestoreDefaults reach them. The rows stay the
    // frame's; they leave the page when the frame goes.
    void HostRows(CPageFieldRows *rows);
    // A switch the page's own rows' conditions may name (CPageFieldRows).
    void SetSwitch(const char *name, bool on);
    // The class of the page's own button fields (CPageFieldRows::SetButtonMaker).
    void SetButtonMaker(CPageFieldRows::ButtonMaker maker);

signals:
    void StatusText(const QString &text);
    void BusyChanged(bool busy);
    void ModifiedChanged(bool modified);
    // Every binder of a Refresh or Apply has ended; `ok` when all succeeded.
    void Loaded(bool ok);
    void Applied(bool ok);
    // The page's apply button asks the window for its apply.
    void ApplyRequested();

protected:
    // A binder of one of the page's MIB tables, owned by the page.
    CPageBinder *AddBinder(const SnmpVarEntry *table, int listType = SVT_SV, int keyCount = 0,
                           const QString &name = QString());
    // Makes the fields' controls, adds them to `form` (the page's own form
    // when null; a section's rows to a group box in it) and binds those with
    // an entry to `binder`. Each row's default is shown; its conditions are
    // tied to the fields they name: in the same call, else the latest
    // earlier call that made one of that name. A condition naming a field
    // the page has not made throws PageContractError with both names; so
    // does a condition on a field that is neither combo box nor check box.
    // Returns the controls, indexable by the table's handles.
    PageFieldSet AddFields(const PageField *fields, int count, CPageBinder *binder = nullptr,
                           QFormLayout *form = nullptr, QWidget *owner = nullptr);
    template <int N>
    PageFieldSet AddFields(const PageField (&fields)[N], CPageBinder *binder = nullptr,
                           QFormLayout *form = nullptr, QWidget *owner = nullptr)
    {
        return AddFields(fields, N, binder, form, owner);
    }
    // The page's form, made on first use in a layout of its own.
    QFormLayout *Form();
    // A row of the form (a list, a stack of sub-pages) that takes the height
    // the page has to spare, instead of the space under the form.
    void GrowRow(QWidget *row);

    // Before the connection test of Refresh and Apply: aims the binders'
    // requests (the host's agent and credentials). Nothing here.
    virtual void PrepareRequests() {}
    // The connection test Refresh and Apply run; the page's own by default.
    virtual ConnectionTest PageConnectionTest() const { return m_connectionTest; }
    // A page that reads its binders itself, one after another from
    // OnLoaded, answers true: Refresh then runs the connection test and goes
    // straight on to OnLoaded, reading nothing side by side.
    virtual bool ReadsInTurn() const { return false; }
    // Writes that are no binder's (a profile, a file); false refuses the
    // apply (the page has told the user).
    virtual bool WriteOwn() { return true; }
    // The ordered write: a page whose writes must follow one another (the
    // device takes a table only after another) returns them here, and Apply
    // runs these steps in order, each after the device acknowledged the one
    // before, in place of every binder's write side by side. The first
    // failure ends it and is the apply's result (status text, OnApplied,
    // Applied). Asked after WriteOwn; empty (the default): side by side.
    virtual QList<PageStep> OrderedWrites() { return {}; }
    // Runs steps in order outside Apply and Refresh (a button of the page,
    // reads in turn from OnLoaded); IsBusy while it runs. `done` hears the
    // first failure or a success; neither it nor a step runs once the page
    // is gone.
    void RunInOrder(QList<PageStep> steps, std::function<void(const SnmpResult &)> done = {});
    // The end of an apply's writes on a device that takes its settings only
    // when told (its own apply step): `written` says whether every write
    // was taken; `answered` hears the device's answer to its apply, or a
    // success at once when nothing more went out. The apply's completion
    // (status text, OnApplied, Applied) waits for it, so a success shows
    // only once the device has answered; a failed answer is the apply's
    // result. Called once per apply that started writing; here: answered
    // at once.
    virtual void EndWrites(bool written, StepDone answered);
    // Completion hooks: every binder of the Refresh or Apply has ended.
    // `result` is the first failure, else a success.
    virtual void OnLoaded(const SnmpResult &result) { Q_UNUSED(result); }
    virtual void OnApplied(const SnmpResult &result) { Q_UNUSED(result); }

    // Reads the device back after an apply (Refresh). After a failed apply
    // the status line keeps the failure the page has shown until the window
    // has settled (KeepFailureInSight): the values read still fill the
    // fields, and the read's own lines (its "Get OK.") do not take the
    // failure's place. After a success, a plain Refresh.
    bool RefreshAfterApply(bool applyFailed);
    // Keeps the failure the page has shown on the status line until the
    // window has settled (WindowStatus::KeepUntilSettled), for requests that
    // follow a failed apply and write lines of their own: a read back, a
    // write that puts back what the device had.
    void KeepFailureInSight();

    // Runs `step`; a CNVException it throws goes to the status line (false).
    bool Guard(const std::function<void()> &step);

    // Requests of the page's own outside its tables (a set that starts a
    // table on the device, a read other pages ask for): IsBusy counts them;
    // the page calls NoteBusyChange when one starts or ends.
    virtual bool OwnRequestsBusy() const { return false; }
    void NoteBusyChange() { UpdateBusy(); }

private:
    enum class Phase { Idle, Loading, Applying };
    void StartOrderedWrites(QList<PageStep> steps);
    bool TestConnection();
    // Runs `step` on each binder that is not busy; the phase ends when the
    // last of them has ended.
    bool RunBinders(Phase phase, const std::function<void(CPageBinder *)> &step);
    void StartPhase(Phase phase);
    void BinderDone(CPageBinder *binder, const SnmpResult &result);
    void FinishPhase();
    // The apply's writes have ended and the device answered EndWrites.
    void WritesEnded(const SnmpResult &answer);
    void CompletePhase();
    void UpdateBusy();
    // A check of the page's rows, then of those it hosts: the first refusal.
    PageCheck EveryRow(PageCheck (CPageFieldRows::*check)() const) const;

    QFormLayout *m_form = nullptr;
    CPageFieldRows *m_fieldRows = nullptr;
    QList<QPointer<CPageFieldRows>> m_hostedRows;
    QList<QPointer<COrderedRun>> m_runs;
    QList<CPageBinder *> m_binders;
    QList<CPageBinder *> m_outstanding;
    Phase m_phase = Phase::Idle;
    SnmpResult m_phaseResult;
    StatusTexts m_texts;
    ConnectionTest m_connectionTest;
    QPointer<QStatusBar> m_statusBar;
    bool m_modified = false;
    // An ordered step's failure text is in the status line already.
    bool m_failureShown = false;
    // EndWrites of the apply under way has been asked and not yet answered.
    bool m_endingWrites = false;
    bool m_busy = false;
};
