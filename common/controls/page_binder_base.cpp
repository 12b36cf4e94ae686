/*
 * Carries a settings page's table between the device and its entries, either within one call or
 * through replies given to static callbacks. Load sends the first Get; each reply comes back
 * through OnAsyncLoad to ContinueLoad, which accepts the row and asks for the next until a reply
 * is marked done. Apply sends one Set, and for a table ContinueApply may end in a new Load. The
 * paths share m_busy, m_operation, which picks the status line's template, and m_closing, which
 * stops replies at the callbacks.
 */
#include "common/controls/page_binder_base.h"

#include "common/binder_value.h"
#include "common/controls/modal_seam.h"
#include "common/controls/window_status.h"
#include "common/message_table.h"
#include "common/nv_exception.h"

#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QWidget>


namespace {

const QString kErrorPlaceholder = QStringLiteral("[ERROR]");
const QString kVarListPlaceholder = QStringLiteral("[VARLIST]");
const QString kTimePlaceholder = QStringLiteral("[TIME]");

// When the reply came, as the status line gives it: the local time on the
// 24-hour clock, then the fixed word "ampm" that belongs to the line's form.
// The form never follows the workstation's language or clock settings, so a
// status line reads the same on every workstation.
QString StatusTime()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" ampm");
}

// Every placeholder of `values` in `text` replaced in one pass, so a value
// that holds a placeholder stays as it is.
QString ReplaceAll(const QString &text, const QList<std::pair<QString, QString>> &values)
{
    QString out;
    // The index moves past a whole placeholder or by one character. With "[ERROR]" at 0 and the
    // value "[TIME]", out gets "[TIME]" and i becomes 7, so the inserted text is never searched.
    for (int i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto &[placeholder, value] : values) {
            if (QStringView(text).mid(i).startsWith(placeholder)) {
                out += value;
                i += int(placeholder.size());
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += text[i++];
    }
    return out;
}

// The object that marks a window's round of request errors: while it
// exists the window has shown its one message box of the round.
const QString kErrorRoundName = QStringLiteral("awRequestErrorRound");

// Gives a thrown failure the form of a reply, so Loaded and Applied report it like a failure from
// the device. It is marked done because nothing follows it.
SnmpResult FailureResult(const CNVException &error)
{
    SnmpResult result;
    result.code = error.GetCode();
    result.message = error.GetErrorText();
    result.done = true;
    return result;
}

} // namespace

CPageBinderBase::CPageBinderBase(QWidget *owner) : QObject(owner), m_owner(owner)
{
}

// Outstanding calls hold a plain pointer to this binder, so the wait must end before the members
// go. Close comes first: a reply delivered during the wait then stops at m_closing and calls no
// step of the derived class, which is already destroyed.
CPageBinderBase::~CPageBinderBase()
{
    Close();
    request.WaitForOutstanding();
}

void CPageBinderBase::Close()
{
    m_closing = true;
    // The asynchronous paths of Load, ContinueLoad and Apply test this flag before they send.
    request.enabled = false;
    // A closed page wants no answer: what is still waiting for its device
    // ends now instead of after its time-outs and tries.
    request.AbandonOutstanding();
}

// Replaces the whole list, so the former entries and their values are gone. IsTable and StatusLine
// read the type and name from the new one.
void CPageBinderBase::SetTable(const SnmpVarEntry *table, int listType, int keyCount,
                               const QString &name)
{
    CSnmpVarList list(table, listType, keyCount);
    list.SetName(name);
    request.varList = list;
}

QWidget *CPageBinderBase::Owner() const
{
    return m_owner;
}

void CPageBinderBase::SetStatusBar(QStatusBar *statusBar)
{
    m_statusBar = statusBar;
}

// The source is kept as a plain pointer and read again at later loads and replies, so it must
// outlive them or be replaced here. A null source or an empty expression leaves the condition text
// empty.
void CPageBinderBase::SetCondition(CSnmpRequestBase *source, const QString &expression)
{
    m_conditionSource = source;
    m_conditionExpression = expression;
}

bool CPageBinderBase::IsTable() const
{
    const int type = request.varList.GetListType();
    return type == MVT_FMV || type == MVT_UMV;
}

// Only a change is signalled. Load's catch may therefore clear the state even when OnBeforeLoad
// threw before it was set.
void CPageBinderBase::SetBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit BusyChanged(busy);
}

// Uses the source's values as they are at the call. A synchronous walk takes the text once, while
// ContinueLoad takes it anew for each reply, so a change in the source affects the rows still to
// come.
QString CPageBinderBase::ConditionText() const
{
    if (!m_conditionSource || m_conditionExpression.isEmpty())
        return QString();
    return m_conditionSource->SubstituteValues(m_conditionExpression, true, QStringLiteral("$"),
                                               &m_conditionSource->varList);
}

void CPageBinderBase::AcceptRowIfConditionsHold(const QString &conditionText)
{
    if (!request.EvaluateCondition(conditionText, &request.varList)
        || !request.EvaluateCondition(request.condition, &request.varList))
        return;
    // The count rises after the step, so inside OnRow RowCount() is the zero-based index of the
    // row: 2 for the third accepted one.
    OnRow();
    ++m_rowCount;
}

// ------------------------------------------------------------------ read

int CPageBinderBase::Load()
{
    m_operation = Read;
    try {
        OnBeforeLoad();
        // Taken after OnBeforeLoad, so that step can still change the values the condition uses.
        const QString condition = ConditionText();
        m_rowCount = 0;
        if (m_mode == Synchronous) {
            SetBusy(true);
            if (IsTable()) {
                for (bool row = request.Get(true); row; row = request.Get(false))
                    AcceptRowIfConditionsHold(condition);
            } else {
                request.Get(true);
                AcceptRowIfConditionsHold(condition);
            }
            OnAfterLoad();
            SetBusy(false);
            ShowStatus(SnmpLayerMessages().Text(0));
        } else if (m_mode == Asynchronous) {
            SetBusy(true);
            if (request.enabled)
                request.GetAsync(&CPageBinderBase::OnAsyncLoad, true, this);
            else
                SetBusy(false);
        }
    } catch (const CNVException &) {
        // Also covers a request that could not be sent: no reply would come to clear the busy
        // state.
        SetBusy(false);
        throw;
    }
    return 1;
}

void CPageBinderBase::OnAsyncLoad(SnmpResult *result, CSnmpVarList *, void *binder)
{
    auto *self = static_cast<CPageBinderBase *>(binder);
    if (!self || self->m_closing)
        return;
    self->ContinueLoad(*result);
}

void CPageBinderBase::ContinueLoad(const SnmpResult &result)
{
    try {
        // An error ends the walk without OnAfterLoad; rows accepted before it stay counted.
        if (result.code != 0) {
            SetBusy(false);
            OnGetError(result);
            emit Loaded(result);
            return;
        }
        const QString condition = ConditionText();
        if (!IsTable()) {
            AcceptRowIfConditionsHold(condition);
            FinishLoad(result);
            return;
        }
        // For a table the done reply brings no row of its own. Two rows take three replies: two
        // accepted, then one that only finishes, leaving RowCount() at 2 if both conditions held.
        if (result.done) {
            FinishLoad(result);
            return;
        }
        AcceptRowIfConditionsHold(condition);
        if (request.enabled) {
            request.GetAsync(&CPageBinderBase::OnAsyncLoad, false, this);   // the next row
            return;
        }
        FinishLoad(result);
    } catch (const CNVException &error) {
        FailAsync(error, false);
    }
}

// OnAfterLoad still runs busy, but the state is cleared before Loaded, so a slot of Loaded may
// start the next request.
void CPageBinderBase::FinishLoad(const SnmpResult &result)
{
    OnAfterLoad();
    SetBusy(false);
    // Set again because a step or a BusyChanged slot may have started another operation, and the
    // status line follows this member.
    m_operation = Read;
    ShowStatus(SnmpLayerMessages().Text(0));
    emit Loaded(result);
}

// ----------------------------------------------------------------- write

int CPageBinderBase::Apply(bool reread, bool collect, const QString &selection,
                           const QStringList *values)
{
    m_operation = Write;
    // Kept in a member because the asynchronous reply needs it after Apply has returned.
    m_rereadAfterWrite = reread;
    try {
        OnBeforeApply();
        if (collect)
            OnCollect();
        if (m_mode == Synchronous) {
            SetBusy(true);
            request.Set(false, selection, values);
            OnAfterApply();
            SetBusy(false);
            ShowStatus(SnmpLayerMessages().Text(0));
            if (IsTable() && m_rereadAfterWrite)
                return Load();
        } else if (m_mode == Asynchronous) {
            SetBusy(true);
            if (request.enabled)
                request.SetAsync(&CPageBinderBase::OnAsyncApply, false, selection, values, this);
            else
                SetBusy(false);
        }
    } catch (const CNVException &) {
        SetBusy(false);
        throw;
    }
    return 1;
}

void CPageBinderBase::OnAsyncApply(SnmpResult *result, CSnmpVarList *, void *binder)
{
    auto *self = static_cast<CPageBinderBase *>(binder);
    if (!self || self->m_closing)
        return;
    self->ContinueApply(*result);
}

void CPageBinderBase::ContinueApply(const SnmpResult &result)
{
    try {
        if (result.code != 0) {
            SetBusy(false);
            OnSetError(result);
            emit Applied(result);
            return;
        }
        OnAfterApply();
        SetBusy(false);
        // Restored for the status line, as in FinishLoad.
        m_operation = Write;
        ShowStatus(SnmpLayerMessages().Text(0));
        emit Applied(result);
    } catch (const CNVException &error) {
        FailAsync(error, true);
        return;
    }
    // Applied speaks for the write alone and comes before the rereading, which ends with its own
    // Loaded. A slot of Applied may have closed the binder, hence the second look at m_closing.
    if (!IsTable() || !m_rereadAfterWrite || m_closing)
        return;
    // A separate try, so that a failure to start the read is reported as a read and Applied is not
    // emitted twice.
    try {
        Load();
    } catch (const CNVException &error) {
        FailAsync(error, false);
    }
}

// The caller of Load or Apply has long returned, so the exception ends here and becomes a report
// and a signal.
void CPageBinderBase::FailAsync(const CNVException &error, bool write)
{
    SetBusy(false);
    m_operation = write ? Write : Read;
    ReportError(error.GetErrorText());
    const SnmpResult result = FailureResult(error);
    if (write)
        emit Applied(result);
    else
        emit Loaded(result);
}

// ---------------------------------------------------------------- errors

void CPageBinderBase::OnGetError(const SnmpResult &result)
{
    m_operation = Read;
    ReportError(result.message);
}

void CPageBinderBase::OnSetError(const SnmpResult &result)
{
    m_operation = Write;
    ReportError(result.message);
}

void CPageBinderBase::ReportError(const QString &text)
{
    if (!m_reportsErrors)
        return;
    if (m_statusBar) {
        ShowStatus(text);
        return;
    }
    // A silent device fails every request of a refresh: the window shows one
    // box for them all, the first failure's, until its pages and binders
    // have nothing under way.
    QWidget *window = m_owner ? m_owner->window() : nullptr;
    // Without an owner there is no window to mark, and each error gets its own box.
    if (window) {
        if (window->findChild<QObject *>(kErrorRoundName, Qt::FindDirectChildrenOnly))
            return;
        auto *round = new QObject(window);
        round->setObjectName(kErrorRoundName);
        // The round ends once nothing of the window is busy any more.
        WindowStatus::WhenSettled(round, window, [round] {
            // The name goes at once because deleteLater acts only later; until then a new error
            // would still find the marker and be dropped.
            round->setObjectName(QString());
            round->deleteLater();
        });
    }
    // Shown once the SNMP events of this round are handled: no modal loop
    // runs inside the session's event processing.
    QPointer<QWidget> owner = m_owner;
    // The binder is the timer's context, so its destruction cancels the box. The page is held by
    // QPointer and may be null by then.
    QTimer::singleShot(0, this, [owner, text] { ModalSeam::Error(owner, text); });
}

void CPageBinderBase::ShowStatus(const QString &errorText)
{
    WindowStatus::Show(m_statusBar, StatusLine(errorText));
}

QString CPageBinderBase::StatusLine(const QString &errorText) const
{
    // The operation's value, 0 for a read and 1 for a write, is the index of the template.
    QString line = StatusLineTemplates().Text(m_operation);
    const QString name = request.varList.GetName();
    if (name.isEmpty()) {
        // Without a name the request part goes: " Request:[VARLIST]".
        const int error = int(line.indexOf(kErrorPlaceholder));
        const int list = error < 0 ? -1 : int(line.indexOf(kVarListPlaceholder, error));
        if (list >= 0) {
            // In "Get: [ERROR] Request:[VARLIST]." error is 5 and list 21, so from is 12 and 18
            // characters go, leaving "Get: [ERROR].". This is done before any value is filled in,
            // as an error text might itself hold a placeholder.
            const int from = error + int(kErrorPlaceholder.size());
            line.remove(from, list + int(kVarListPlaceholder.size()) - from);
        }
    }
    return ReplaceAll(line, {{kVarListPlaceholder, name},
                             {kErrorPlaceholder, errorText},
                             {kTimePlaceholder, StatusTime()}});
}

// -------------------------------------------------------------- encoding

QByteArray CPageBinderBase::TextToBytes(const QString &text, int syntax)
{
    return BinderValue::TextToBytes(text, syntax);
}

QString CPageBinderBase::BytesToText(const QByteArray &bytes, int syntax)
{
    return BinderValue::BytesToText(bytes, syntax);
}

QByteArray CPageBinderBase::ExtractPart(const QByteArray &bytes, int offset, int syntax)
{
    return BinderValue::ExtractPart(bytes, offset, syntax);
}
