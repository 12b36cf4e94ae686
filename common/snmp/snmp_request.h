#pragma once

#include "common/common_export.h"
#include "common/snmp/snmp_agent_settings.h"
#include "common/snmp/snmp_session.h"
#include "common/snmp/snmp_varbind.h"
#include "common/snmp/trap_listener.h"
#include "common/snmp_var_list.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// What an asynchronous callback receives first; it lives only while the
// callback runs.
struct SnmpResult
{
    int code = 0;             // 0 on success, else the program code
    int errorIndex = 0;       // the reply PDU's error index
    QString message;          // the code's text, the success text included
    QString agentAddress;     // the replying agent's address, without the port
    QString agentTag;         // the caller's tag for that address, or empty
    quint16 agentPort = 0;
    bool done = true;         // no further row of this read follows
};

// The asynchronous callback: (result, the call's own variable list with the
// reply's values, the caller's pointer). The list belongs to the call.
using SnmpAsyncCallback = void (*)(SnmpResult *result, CSnmpVarList *list, void *user);

// The suite's way of talking SNMP to one agent: the agent's address and
// credentials and one variable list, read (get, get-next of a scalar, one row
// step of a table walk) or written, every value converted between the wire
// and the value texts of the list's entries:
//
//   boolean       "true" / "false"           integer        signed decimal
//   octets, bits, opaque, MAC  upper-case hex, no separators
//   counter, gauge, unsigned   unsigned decimal  counter64   decimal
//   timeticks     TimeTicksText (binder_value.h)   object id, IP address  dotted
//   double        "%f" of 8 octets            datetime      DateAndTime text
//   bcdatetime    OLE date "%Y/%m/%d %H:%M:%S %p"  display string  the text
//   no value      "(NULL)"                   column past the table's end  "(NOTDONE)"
//
// Option lists turn values into labels after a read and back before a write.
// Every failure is a thrown CNVException; asynchronous replies report their
// code in SnmpResult instead. The agent settings (SnmpAgentSettings) are the
// request's own fields; every call reads them afresh.
class AWCOMMON_EXPORT CSnmpRequestBase : public SnmpAgentSettings
{
public:
    explicit CSnmpRequestBase(SnmpSessionKind session);
    virtual ~CSnmpRequestBase();
    CSnmpRequestBase(const CSnmpRequestBase &) = delete;
    CSnmpRequestBase &operator=(const CSnmpRequestBase &) = delete;

    // Copies the session's defaults, the whole agent settings record
    // (retries, agentTag and getNext stay).
    void SetDefaults();
    SnmpSessionKind Session() const { return m_session; }

    // Synchronous read: true only when the list is a table and a row was
    // read (call again with first false for the next row); false for scalar
    // lists, at the end of a table and when the request is disabled.
    bool Get(bool first);
    // Synchronous write of the selected entries (selection: entry numbers
    // separated by commas, values: their texts in that order; an empty
    // selection writes every writable entry with its current value). The
    // list is the same afterwards. True only when readBack is set, the list
    // is a table and a row was read back.
    bool Set(bool readBack, const QString &selection = QString(),
             const QStringList *values = nullptr);

    // The conversions. Each works on the list it is given (the request's
    // own, or an asynchronous call's copy on the session's thread), never on
    // another, so they may run on any thread.
    // Decodes key entry `index` from the front of an instance OID into its
    // value; *rest receives the sub-identifiers left over. Throws -514 when
    // too few remain, -511 for a syntax that cannot be a key.
    virtual void TakeKeyValue(QString *rest, int index, const QString &instance,
                              CSnmpVarList *list);
    // Encodes key entry `index` as instance sub-identifiers.
    virtual void KeyInstanceText(int index, QString *out, const CSnmpVarList *list);
    // A reply binding into entry `index`'s value text.
    virtual void StoreReplyValue(int index, const SnmpVarBind &vb, CSnmpVarList *list);
    // Entry `index`'s value text into a binding to write.
    virtual void PutValue(int index, SnmpVarBind *vb, const CSnmpVarList *list);
    // The entry's get expression (afterRead) or set expression into its value.
    virtual void ApplyExpression(int index, bool afterRead, CSnmpVarList *list);
    // True for an empty text, else the truth of the condition (values of
    // `list` substituted).
    virtual bool EvaluateCondition(const QString &text, const CSnmpVarList *list);
    // Whether a table walk's reply has left the entry's column.
    virtual bool LeftColumn(const QString &columnOid, const QString &previousInstance,
                            const QString &replyOid, CSnmpVarList *list);

    // Every marker followed by decimal digits n replaced by entry n's value.
    QString SubstituteValues(const QString &expression, bool quoteTexts, const QString &marker,
                             const CSnmpVarList *list);
    // The slot-1 texts of the key entries joined with ".".
    QString InstanceFromKeys(const CSnmpVarList *list);
    void KeysFromInstance(const QString &instance, CSnmpVarList *list);

    // The request's own fields beside the agent settings; every call reads
    // them afresh.
    bool getNext = false;
    int retries = 1;
    QString agentTag;
    CSnmpVarList varList;
    QString condition;
    bool enabled = true;

protected:
    enum class PduKind { FirstRead, WalkStep, Write };
    enum class ReplyOutcome { Row, NoRow };
    struct Outgoing;   // a request ready to send (snmp_request_p.h)

    // Builds what goes on the wire from varList; throws -509, -510, -515,
    // -511.
    std::unique_ptr<Outgoing> BuildRequest(PduKind kind);
    // Applies a write selection; the caller keeps a copy to restore.
    void ApplySelection(const QString &selection, const QStringList *values);
    // The write of Set: selection and set expressions applied for building
    // the request only; varList's values and access bits are restored.
    std::unique_ptr<Outgoing> BuildWrite(const QString &selection, const QStringList *values);
    // Reads reply bindings into a list: one binding per readable entry, or,
    // after a write, per entry written (`written`). Returns whether a table
    // row was read; throws for a failed reply. code -102 on a table may end
    // the walk.
    ReplyOutcome ReadReply(int code, const QList<SnmpVarBind> &reply, CSnmpVarList *list,
                           const QList<int> *written = nullptr);
    // The result of one asynchronous exchange: the mapped status and, when
    // `parseReply`, the reply read into `list` (the end of a walk on a table
    // is no error).
    SnmpResult CompleteExchange(int status, int errorIndex, const QString &agentAddress,
                                quint16 agentPort, const QList<SnmpVarBind> &reply,
                                CSnmpVarList *list, const QList<int> *written, bool parseReply);
    // Runs a request to its end on this thread; *status in the suite's
    // numbering. Throws when it cannot be sent.
    QList<SnmpVarBind> RunExchange(Outgoing &outgoing, int *status, int *errorIndex);
    // Sends a request whose end the session's dispatcher reports to `done`
    // (on the session's thread). Throws -506 when the session is not running,
    // and the mapped status when the request cannot be encoded or (SNMPv3)
    // its session cannot be opened. An SNMPv1/v2c datagram the system
    // refuses to send ends the call through `done` with -22 (-422).
    // An SNMPv1/v2c call leaves under `requestId` when it is not 0 (one the
    // session's dispatcher gave out), so that its sender can abandon it.
    using Completion = std::function<void(int status, int errorIndex, const QString &agentAddress,
                                          quint16 agentPort, const QList<SnmpVarBind> &reply)>;
    void Send(Outgoing &outgoing, Completion done, qint32 requestId = 0);
    // The entry OID, with the list's suffix when it has one.
    QString ColumnOid(int index, const CSnmpVarList *list) const;
    bool IsTableList(const CSnmpVarList *list) const;

    // The variable list as it is now, for an asynchronous call to read its
    // reply into a copy of it later, on the session's thread. Calls sent
    // while the list stays the same share one (see snmp_sent_list.cpp).
    std::shared_ptr<const CSnmpVarList> SentList();

    // Agent address -> tag, filled each time a target is built.
    QHash<QString, QString> m_tagMap;

private:
    SnmpSessionKind m_session;
    std::shared_ptr<const CSnmpVarList> m_sentList;
};

// The receiving end of CSnmpRequest::ListenTraps (internal to the SNMP layer).
class TrapListener;

// The request object of the main program and of the plug-ins' page binders.
// The destructor waits until every call it sent has ended. On the program's
// session an asynchronous call reads its reply into a copy of the variable
// list (the reply is read on the polling thread); on the plug-ins' session
// into the request's own list (the reply is read on the caller's thread), so
// a walk goes on with GetAsync(false) on the same request.
class AWCOMMON_EXPORT CSnmpRequest : public CSnmpRequestBase
{
public:
    explicit CSnmpRequest(SnmpSessionKind session = SnmpSessionKind::Program);
    // Waits for the calls still outstanding (their callbacks run first),
    // keeping the thread's event loop turning meanwhile; stops trap reception.
    ~CSnmpRequest() override;

    // Asynchronous read; returns once the request is on its way (SNMPv1/v2c:
    // queued for the session's thread, which sends it at once). The callback
    // runs on the session's thread.
    void GetAsync(SnmpAsyncCallback callback, bool first, void *user);
    // Asynchronous write, selection and values as for Set; with parseReply the
    // reply's values are read into the callback's list.
    void SetAsync(SnmpAsyncCallback callback, bool parseReply, const QString &selection,
                  const QStringList *values, void *user);

    // Receives SNMPv1/v2c traps and informs on `port` of every local address
    // (the session's bind address) and hands each to `callback` on the
    // session's thread, with a null user pointer. Throws the mapped status
    // when the port cannot be bound, -506 when the session is not running.
    void ListenTraps(quint16 port, SnmpTrapCallback callback, void *user);
    // Ends trap reception; a trap callback still running finishes first.
    void StopTraps();

    int Outstanding() const;
    // Ends the SNMPv1/v2c calls still waiting for their agents at once, as
    // the end of a session does: no callback runs for them and no further
    // try is sent. Their requests may already have reached the agents. For
    // an owner that goes away and wants no answer (a closed page);
    // SNMPv3 exchanges run to their own end.
    void AbandonOutstanding();
    // Returns once every call sent has ended and its callback has returned.
    // A subclass that replaces conversions calls it first in its destructor,
    // since replies are read through them.
    void WaitForOutstanding();

private:
    struct Shared;
    void StartAsync(Outgoing &outgoing, SnmpAsyncCallback callback, bool parseReply, void *user,
                    bool write);
    std::shared_ptr<Shared> m_shared;
    std::shared_ptr<TrapListener> m_trapListener;
};
