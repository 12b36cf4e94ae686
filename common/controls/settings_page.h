#pragma once

#include "common/controls/controls_export.h"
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
class QStatusBar;

// What a field of a page is.
enum class FieldKind {
    Edit,       // QLineEdit (a CNotifyEdit)
    Combo,      // CNotifyComboBox: the bound entry's labels, or `options`
    IpAddress,  // CNotifyIPAddressCtrl
    Value,      // QLabel the user can select text in (read-only values)
    Check,      // QCheckBox
    List,       // CNotifyListCtrl across the page; bound: lists the table
    Button,     // QPushButton; the label is its text
};

// One field of a page, declared once: the form row (label and control), the
// control's object name, and the entry of the page's table it shows (-1 for
// none). The label goes through the translation with the page's class name
// as context, so tables mark their labels with QT_TRANSLATE_NOOP.
struct PageField
{
    constexpr PageField(const char *label, const char *name, FieldKind kind = FieldKind::Edit,
                        int entry = -1, NvOptionList *options = nullptr, int maxLength = 0)
        : label(label), name(name), kind(kind), entry(entry), options(options), maxLength(maxLength)
    {
    }

    const char *label;                 // "IP Address:"; empty: a row without label
    const char *name;                  // the control's object name
    FieldKind kind;
    int entry;                         // entry of the binder's table; -1: not bound
    NvOptionList *options;             // a combo box's items (bound: its labels of the entry)
    int maxLength;                     // an edit's longest text; 0: no limit
};

// A refused check: the message for the user, the field to correct, and how.
struct PageCheck
{
    PageCheck() = default;
    PageCheck(const QString &message, QWidget *field, bool selectAll = false,
              const QString &caption = QString())
        : message(message), field(field), selectAll(selectAll), caption(caption)
    {
    }

    QString message;                   // empty: the check passed
    QWidget *field = nullptr;
    bool selectAll = false;            // an edit's text is selected for the user
    QString caption;                   // the message box's caption; empty: the program's
    bool bringToFront = true;          // the window shows the page before the message

    bool Passed() const { return message.isEmpty(); }
    static PageCheck Pass() { return {}; }
};

// The one contract of a settings page, for the program's option pages and
// the plug-ins' device pages alike: load, check, apply, busy, modified and
// the status line. The protocol runs here, once:
//
//   Refresh: the connection test (when the host set one), then each binder's
//            Load (a page that ReadsInTurn reads from OnLoaded instead).
//            A failed test leaves every binder untouched.
//   Apply:   Check() (the first refusal shows its message, focuses its field
//            and nothing is written), the controls into the entries, the
//            connection test, each binder's write and WriteOwn(), then
//            OnApplied() and the completion status text.
//
// A page declares its fields (AddFields), overrides Check() and the
// completion hooks where it has any, and sets its status texts. A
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
    // A text for the status line.
    void ShowStatus(const QString &text);

    // The control of a field, by its object name.
    QWidget *Field(const char *name) const;
    template <class T> T *FieldAs(const char *name) const { return qobject_cast<T *>(Field(name)); }
    const QList<CPageBinder *> &Binders() const { return m_binders; }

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
    // when null) and binds those with an entry to `binder`. Returns the
    // controls in table order.
    QList<QWidget *> AddFields(const PageField *fields, int count, CPageBinder *binder = nullptr,
                               QFormLayout *form = nullptr, QWidget *owner = nullptr);
    template <int N>
    QList<QWidget *> AddFields(const PageField (&fields)[N], CPageBinder *binder = nullptr,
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
    // Completion hooks: every binder of the Refresh or Apply has ended.
    // `result` is the first failure, else a success.
    virtual void OnLoaded(const SnmpResult &result) { Q_UNUSED(result); }
    virtual void OnApplied(const SnmpResult &result) { Q_UNUSED(result); }

    // Runs `step`; a CNVException it throws goes to the status line (false).
    bool Guard(const std::function<void()> &step);

    // Requests of the page's own outside its tables (a set that starts a
    // table on the device, a read other pages ask for): IsBusy counts them;
    // the page calls NoteBusyChange when one starts or ends.
    virtual bool OwnRequestsBusy() const { return false; }
    void NoteBusyChange() { UpdateBusy(); }

private:
    enum class Phase { Idle, Loading, Applying };
    bool TestConnection();
    // Runs `step` on each binder that is not busy; the phase ends when the
    // last of them has ended.
    bool RunBinders(Phase phase, const std::function<void(CPageBinder *)> &step);
    void StartPhase(Phase phase);
    void BinderDone(CPageBinder *binder, const SnmpResult &result);
    void FinishPhase();
    void UpdateBusy();

    QFormLayout *m_form = nullptr;
    QList<CPageBinder *> m_binders;
    QList<CPageBinder *> m_outstanding;
    Phase m_phase = Phase::Idle;
    SnmpResult m_phaseResult;
    StatusTexts m_texts;
    ConnectionTest m_connectionTest;
    QPointer<QStatusBar> m_statusBar;
    bool m_modified = false;
    bool m_busy = false;
};
