#pragma once

#include "common/controls/controls_export.h"
#include "common/snmp/snmp_request.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class CNVException;
class QStatusBar;
class QWidget;

// One MIB table of a settings page, read from the device and written back:
// the request (agent, credentials, the variable list that is the table), the
// mode (synchronous or, by default, asynchronous), the busy state, the
// status line and the completion signals. CPageBinder (page_binder.h) adds
// the page's controls; this class knows none.
//
// Asynchronous reads and writes need the plug-ins' SNMP session
// (InitPluginSnmpSession) on this thread: the replies arrive between the
// thread's events, so the page stays responsive while a table is walked.
class AWCONTROLS_EXPORT CPageBinderBase : public QObject
{
    Q_OBJECT
public:
    enum Mode { Synchronous = 0, Asynchronous = 1 };
    enum Operation { Read = 0, Write = 1 };

    // `owner` is the page: the binder's parent (a binder held as a member of
    // the page is fine too) and the owner of the message boxes of errors
    // shown while no status bar is set. The request takes agent, port and
    // communities from the plug-ins' session defaults.
    explicit CPageBinderBase(QWidget *owner);
    // Waits for the calls still outstanding (their replies change nothing).
    ~CPageBinderBase() override;

    // The bound table: a copy of a static MIB table as the request's list.
    void SetTable(const SnmpVarEntry *table, int listType = SVT_SV, int keyCount = 0,
                  const QString &name = QString());
    CSnmpVarList &VarList() { return request.varList; }
    const CSnmpVarList &VarList() const { return request.varList; }

    // Reads the readable entries (a table row by row) and shows them. In
    // synchronous mode the values are shown and the status line written when
    // it returns, and a failure is thrown (CNVException). In asynchronous
    // mode it returns once the read is sent; Loaded follows. Returns 1.
    int Load();
    // Takes the controls' values into the entries (collect) and writes the
    // writable entries, or, with a selection ("2,5"), those entries with the
    // given values. A table is read again afterwards when `reread` is set.
    // Failures and completion as for Load (Applied). Returns 1.
    int Apply(bool reread = true, bool collect = true, const QString &selection = QString(),
              const QStringList *values = nullptr);

    Mode GetMode() const { return m_mode; }
    void SetMode(Mode mode) { m_mode = mode; }
    // True from the start of a read or write until its end (a table walk
    // included). A page must not start another one meanwhile.
    bool IsBusy() const { return m_busy; }
    // Drops every reply from now on and starts nothing more: the window
    // holding the binder is going, and a reply delivered while another
    // binder's destructor waits must not reach half-gone pages. The
    // SNMPv1/v2c requests still waiting for the device are abandoned.
    void Close();
    // Rows accepted by the last read (1 for a scalar table that passed its
    // condition).
    int RowCount() const { return m_rowCount; }
    Operation GetOperation() const { return m_operation; }
    bool RereadAfterWrite() const { return m_rereadAfterWrite; }
    QWidget *Owner() const;

    // Where the status line of every read and write goes. Without one,
    // errors of asynchronous calls are shown in a message box on the page.
    void SetStatusBar(QStatusBar *statusBar);
    // Whether failures are reported by the binder (status line or message
    // box, as above); off while someone else reports them (an ordered step
    // that gives the failure to its page).
    void SetReportsErrors(bool reports) { m_reportsErrors = reports; }
    bool ReportsErrors() const { return m_reportsErrors; }
    // Rows (or the scalar reply) are accepted only while `expression` holds
    // with the values of `source` substituted ("$n" is entry n of source's
    // list); the request's own condition must hold too.
    void SetCondition(CSnmpRequestBase *source, const QString &expression);
    // Writes the status line of the current operation: "Get: <error>
    // Request:<list name>. Receive at <time>." (without the request part
    // when the list has no name).
    void ShowStatus(const QString &errorText);
    // That line, for a page that shows it elsewhere too.
    QString StatusLine(const QString &errorText) const;

    // The value encoding (binder_value.h).
    static QByteArray TextToBytes(const QString &text, int syntax);
    static QString BytesToText(const QByteArray &bytes, int syntax);
    static QByteArray ExtractPart(const QByteArray &bytes, int offset, int syntax);

    // The request: its variable list is the bound table. Pages set its
    // agent, credentials and time-out directly.
    CSnmpRequest request{SnmpSessionKind::Plugin};

signals:
    // An asynchronous read or write has ended: code 0 and the success text,
    // or the failure's code and text (also a failure while the values were
    // shown). Emitted once per Load or Apply in asynchronous mode.
    void Loaded(const SnmpResult &result);
    void Applied(const SnmpResult &result);
    void BusyChanged(bool busy);

protected:
    // Steps of a read and a write; empty here.
    virtual void OnBeforeLoad() {}
    virtual void OnBeforeApply() {}
    // One accepted row (for a scalar table: the reply).
    virtual void OnRow() {}
    // Controls into entries, before a write that collects.
    virtual void OnCollect() {}
    // A failed asynchronous read or write: the status line, or a message box
    // on the page when no status bar is set.
    virtual void OnGetError(const SnmpResult &result);
    virtual void OnSetError(const SnmpResult &result);
    virtual void OnAfterLoad() {}
    virtual void OnAfterApply() {}

    // An error of an asynchronous step: into the status line, or, without a
    // status bar, into a message box on the page (shown after the current
    // round of SNMP events, never inside it). A window shows one such box
    // for the failures of one burst of requests: further errors are dropped
    // until no page or binder of the window is busy.
    void ReportError(const QString &text);
    // True once destruction has begun: no step runs any more.
    bool IsClosing() const { return m_closing; }

private:
    static void OnAsyncLoad(SnmpResult *result, CSnmpVarList *list, void *binder);
    static void OnAsyncApply(SnmpResult *result, CSnmpVarList *list, void *binder);
    void ContinueLoad(const SnmpResult &result);
    void ContinueApply(const SnmpResult &result);
    void FinishLoad(const SnmpResult &result);
    // A failure thrown while an asynchronous reply was handled.
    void FailAsync(const CNVException &error, bool write);

    QString ConditionText() const;
    void AcceptRowIfConditionsHold(const QString &conditionText);
    bool IsTable() const;
    void SetBusy(bool busy);

    QPointer<QWidget> m_owner;
    Mode m_mode = Asynchronous;
    bool m_busy = false;
    int m_rowCount = 0;
    QPointer<QStatusBar> m_statusBar;
    Operation m_operation = Read;
    bool m_rereadAfterWrite = true;
    CSnmpRequestBase *m_conditionSource = nullptr;
    QString m_conditionExpression;
    bool m_closing = false;
    bool m_reportsErrors = true;
};
