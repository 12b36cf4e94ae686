/*
 * Answers SNMP datagrams for simulated devices, with net-snmp doing the parsing, security and
 * encoding. Handle checks the version, parses and authorises, lets the method for the command turn
 * the request into its own reply in place, and encodes it; false means there is no reply to send.
 * net-snmp's state is process-wide, so the local engine ID is switched for each SNMPv3 message,
 * and AddUser must have registered a device's user before its authenticated messages can pass. A
 * set also leaves its triggered actions in m_triggered, which lasts until the next Handle.
 */
#include "tests/apsim/snmp_responder.h"

#include "tests/apsim/device_files.h"

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>

namespace apsim {

namespace {

// Replies of a get-bulk stop growing at about this many bytes, well inside a
// datagram on loopback and inside what managers accept.
constexpr size_t kBulkReplyBudget = 8192;
// Rough encoded size of one binding besides its name and value.
constexpr size_t kBindingOverhead = 8;
// First size of the encoding buffer (net-snmp grows it when needed).
constexpr size_t kInitialBufferSize = 4096;

// net-snmp keeps its state process-wide; it is set up once. Configuration
// files are not read and nothing is stored, so the simulator leaves no trace
// in the machine's net-snmp folders (the persistent folder is a temporary one).
void InitNetSnmp()
{
    // Later responders in the same process find the flag set and share the first one's setup.
    static bool done = false;
    if (done)
        return;
    done = true;
    // Static, so that the folder lives as long as net-snmp may use it and is removed when the
    // process ends.
    static QTemporaryDir persistent(QDir::tempPath() + QStringLiteral("/apsim-snmp-XXXXXX"));
    // Made here so that net-snmp does not announce making it.
    QDir(persistent.path()).mkdir(QStringLiteral("cert_indexes"));
    qputenv("MIBS", "");
    // These options have to be in place before init_snmp, which acts on them.
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_READ_CONFIGS, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_LOAD, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_SAVE, 1);
    netsnmp_ds_set_string(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_PERSISTENT_DIR,
                          persistent.path().toLocal8Bit().constData());
    init_snmp("apsim");
}

// The version field of a message, or -1 when it is no SNMP message.
long PeekVersion(const u_char *data, size_t length)
{
    // Reads just the outer sequence header and the first integer and leaves the data untouched.
    // Handle needs the version before the real parse, because an SNMPv3 parse depends on the
    // engine ID set beforehand.
    size_t remaining = length;
    u_char type = 0;
    u_char *cursor = asn_parse_sequence(const_cast<u_char *>(data), &remaining, &type,
                                        ASN_SEQUENCE | ASN_CONSTRUCTOR, "message");
    long version = -1;
    if (!cursor || !asn_parse_int(cursor, &remaining, &type, &version, sizeof version))
        return -1;
    return version;
}

// The failures a report can tell the manager about. With any other parse error the message counts
// as bad and goes unanswered.
bool IsReportableUsmError(int error)
{
    switch (error) {
    case SNMPERR_USM_UNKNOWNENGINEID:
    case SNMPERR_USM_UNKNOWNSECURITYNAME:
    case SNMPERR_USM_UNSUPPORTEDSECURITYLEVEL:
    case SNMPERR_USM_AUTHENTICATIONFAILURE:
    case SNMPERR_USM_NOTINTIMEWINDOW:
    case SNMPERR_USM_DECRYPTIONERROR:
        return true;
    default:
        return false;
    }
}

// The lowest level a request of this user must have. Privacy implies authentication, and a
// password without a named protocol counts as authentication too; AddUser then takes MD5.
int RequiredSecurityLevel(const V3User &user)
{
    if (!user.privProtocol.isEmpty())
        return SNMP_SEC_LEVEL_AUTHPRIV;
    if (!user.authProtocol.isEmpty() || !user.authPassword.isEmpty())
        return SNMP_SEC_LEVEL_AUTHNOPRIV;
    return SNMP_SEC_LEVEL_NOAUTH;
}

// The index counts bindings from 1; 0 means that no single binding is to blame.
void SetError(netsnmp_pdu *pdu, long status, long index)
{
    pdu->errstat = status;
    pdu->errindex = index;
}

void SetValue(netsnmp_variable_list *var, const MibValue &value)
{
    snmp_set_var_typed_value(var, value.type,
                             reinterpret_cast<const u_char *>(value.raw.constData()),
                             static_cast<size_t>(value.raw.size()));
}

// The first object at or after `index` that the device lets a walk read.
int SkipUnreadable(const SimDevice &device, int index)
{
    // Returns the object count when nothing readable is left, which callers compare with the end.
    // If 3 is write-only and 4 is left out, a walk from 3 lands on 5.
    const auto &objects = device.Model().Objects();
    while (index < static_cast<int>(objects.size())
           && (!objects[index].Readable() || device.Omitted(index)))
        ++index;
    return index;
}

// Whether `name` is an object the device leaves out.
bool IsOmitted(const SimDevice &device, const oid *name, size_t length)
{
    const int index = device.Model().Find(name, length);
    return index >= 0 && device.Omitted(index);
}

int NextReadable(const SimDevice &device, const oid *name, size_t length)
{
    return SkipUnreadable(device, device.Model().FindNext(name, length));
}

// Error statuses of a failed set, by version (RFC 3416; SNMPv1 has fewer and
// RFC 3584 maps the others onto them).
struct SetFailure
{
    // Both statuses sit side by side so that Set names a failure once and picks the field by
    // version. A read-only object gives notWritable in SNMPv2c and noSuchName in SNMPv1.
    long v2Status;
    long v1Status;
};
constexpr SetFailure kNoSuchObject{SNMP_ERR_NOCREATION, SNMP_ERR_NOSUCHNAME};
constexpr SetFailure kReadOnly{SNMP_ERR_NOTWRITABLE, SNMP_ERR_NOSUCHNAME};
constexpr SetFailure kWrongType{SNMP_ERR_WRONGTYPE, SNMP_ERR_BADVALUE};
constexpr SetFailure kWrongValue{SNMP_ERR_WRONGVALUE, SNMP_ERR_BADVALUE};
constexpr SetFailure kRefused{SNMP_ERR_GENERR, SNMP_ERR_GENERR};

} // namespace

// net-snmp must be set up before the session takes its defaults. The buffer comes from malloc
// because snmp_build may reallocate it and the destructor hands it to free.
SnmpResponder::SnmpResponder()
{
    InitNetSnmp();
    snmp_sess_init(&m_session);
    // The simulated devices are the authoritative engines of the messages they get.
    m_session.isAuthoritative = SNMP_SESS_AUTHORITATIVE;
    m_bufferSize = kInitialBufferSize;
    m_buffer = static_cast<u_char *>(malloc(m_bufferSize));
}

SnmpResponder::~SnmpResponder()
{
    free(m_buffer);
}

// Copies the encoded message out, so the shared buffer is free for the next call. False means that
// net-snmp could not build the message.
bool SnmpResponder::Encode(netsnmp_pdu *pdu, QByteArray *out)
{
    size_t offset = 0;
    if (snmp_build(&m_buffer, &m_bufferSize, &offset, &m_session, pdu) != 0)
        return false;
    // With reverse encoding (net-snmp's default) the message ends at the end
    // of the buffer.
    const bool reverse = netsnmp_ds_get_boolean(NETSNMP_DS_LIBRARY_ID,
                                                NETSNMP_DS_LIB_REVERSE_ENCODE);
    // Computed after the build, which may have grown the buffer. With 4096 bytes and a message of
    // 100, a reverse-encoded message starts at 3996.
    const u_char *start = reverse ? m_buffer + m_bufferSize - offset : m_buffer;
    *out = QByteArray(reinterpret_cast<const char *>(start), static_cast<int>(offset));
    return true;
}

bool SnmpResponder::Handle(SimDevice &device, const u_char *data, size_t length,
                           QByteArray *reply)
{
    ++m_counters.received;
    // Results of the previous datagram must not be taken for those of this one, whichever way this
    // call returns.
    m_triggered.clear();
    m_failureReply.clear();
    const long version = PeekVersion(data, length);
    if (version == SNMP_VERSION_3) {
        // A device without an SNMPv3 user stays silent, and the message is counted together with
        // wrong communities.
        if (!device.Spec().v3.IsSet()) {
            ++m_counters.badCommunity;
            return false;
        }
        // The device is the authoritative engine of this message.
        const QByteArray &engineId = device.EngineId();
        // Sets the engine ID of the whole process, so it has to precede the parse of each SNMPv3
        // message, as the last one may have been for another device.
        set_exact_engineID(reinterpret_cast<const u_char *>(engineId.constData()),
                           static_cast<size_t>(engineId.size()));
    } else if (version != SNMP_VERSION_1 && version != SNMP_VERSION_2c) {
        ++m_counters.badMessage;
        return false;
    }

    PduPtr pdu(snmp_pdu_create(0));
    // Cleared so that the code handed to Report below stems from this parse.
    m_session.s_snmp_errno = 0;
    if (snmp_parse(nullptr, &m_session, pdu.get(), const_cast<u_char *>(data), length) != 0) {
        // A failed security check can still produce an answer. Report has then done its own
        // counting, and the device's request counter stays as it was.
        if (version == SNMP_VERSION_3 && Report(pdu.get(), m_session.s_snmp_errno, reply))
            return true;
        ++m_counters.badMessage;
        return false;
    }
    if (!Authorised(device, *pdu)) {
        ++m_counters.badCommunity;
        return false;
    }
    if (pdu->version == SNMP_VERSION_3
        && pdu->securityLevel < RequiredSecurityLevel(device.Spec().v3)) {
        // The sender is known but used too low a level, such as no authentication for a user with
        // a password. It gets an error reply with its bindings unchanged, and the device is not
        // read or written.
        SetError(pdu.get(), SNMP_ERR_AUTHORIZATIONERROR, 0);
    } else {
        switch (pdu->command) {
        case SNMP_MSG_GET: Get(device, pdu.get()); break;
        case SNMP_MSG_GETNEXT: GetNext(device, pdu.get()); break;
        case SNMP_MSG_GETBULK: GetBulk(device, pdu.get()); break;
        case SNMP_MSG_SET: Set(device, pdu.get()); break;
        default:
            ++m_counters.badMessage;
            return false;
        }
    }
    if (pdu->errstat != SNMP_ERR_NOERROR)
        ++m_counters.errorReplies;
    pdu->command = SNMP_MSG_RESPONSE;
    // Must come after the command has become a response and before the real reply is encoded,
    // because it changes the error fields for a moment and sets them back.
    EncodeFailureReply(pdu.get());
    if (!Encode(pdu.get(), reply)) {
        ++m_counters.badMessage;
        return false;
    }
    ++m_counters.answered;
    ++device.Counters().snmpRequests;
    return true;
}

// A set needs the write community, while reads accept either one. For SNMPv3 just the user name is
// compared here, since snmp_parse has already checked keys and timeliness.
bool SnmpResponder::Authorised(const SimDevice &device, const netsnmp_pdu &pdu) const
{
    if (pdu.version == SNMP_VERSION_3)
        return device.Spec().v3.name == QLatin1String(pdu.securityName, pdu.securityNameLen);
    const QByteArray community(reinterpret_cast<const char *>(pdu.community),
                               static_cast<int>(pdu.community_len));
    const QByteArray write = device.Spec().writeCommunity.toUtf8();
    if (pdu.command == SNMP_MSG_SET)
        return community == write;
    return community == write || community == device.Spec().readCommunity.toUtf8();
}

// An SNMPv3 message that failed the user-based security model is answered
// with a report when it asked for one (RFC 3414); this is also how a manager
// learns the engine ID, boots and time of the device.
bool SnmpResponder::Report(netsnmp_pdu *request, int error, QByteArray *reply)
{
    if (!IsReportableUsmError(error))
        return false;
    // When the PDU could not be decrypted its command is still 0, so the reportable flag of the
    // message header decides instead.
    const bool wantsReport = SNMP_CMD_CONFIRMED(request->command)
                             || (request->command == 0 && (request->flags & SNMP_MSG_FLAG_RPRT_BIT));
    if (!wantsReport)
        return false;
    const u_long flags = request->flags;
    // The flag is meant for the clone call alone; the request and the copy both get the original
    // flags back.
    request->flags |= UCD_MSG_FLAG_FORCE_PDU_COPY;
    PduPtr report(snmp_clone_pdu(request));
    request->flags = flags;
    if (!report)
        return false;
    report->flags = flags;
    if (snmpv3_make_report(report.get(), error) != 0 || !Encode(report.get(), reply))
        return false;
    ++m_counters.reports;
    ++m_counters.answered;
    return true;
}

// Works in two passes: the first looks up all names, the second overwrites the bindings. An SNMPv1
// error found in the first pass can thus return the request as it came. In either pass the read is
// recorded before the missing object it belongs to.
void SnmpResponder::Get(SimDevice &device, netsnmp_pdu *pdu)
{
    const ModelTemplate &model = device.Model();
    const bool v1 = pdu->version == SNMP_VERSION_1;
    std::vector<int> found;
    long position = 1;
    for (auto *var = pdu->variables; var; var = var->next_variable, ++position) {
        const int index = model.Find(var->name, var->name_length);
        const bool omitted = index >= 0 && device.Omitted(index);
        const bool readable = index >= 0 && model.Objects()[index].Readable() && !omitted;
        if (!readable && v1) {
            // SNMPv1 answers the first unknown name with an error and the
            // request's bindings unchanged.
            device.RecordRead('g', {});
            device.RecordMissing(var->name, var->name_length);
            SetError(pdu, SNMP_ERR_NOSUCHNAME, position);
            return;
        }
        // -1 keeps the slot, so that found[i] still matches the i-th binding in the second pass.
        found.push_back(readable ? index : -1);
    }
    device.RecordRead('g', found);
    size_t i = 0;
    for (auto *var = pdu->variables; var; var = var->next_variable, ++i) {
        MibValue value;
        if (found[i] >= 0 && device.Value(found[i], &value)) {
            SetValue(var, value);
            continue;
        }
        device.RecordMissing(var->name, var->name_length);
        // A left-out object answers noSuchObject, as if the model lacked it. noSuchInstance is for
        // a known object type asked for with an instance it does not have.
        const bool omitted = found[i] < 0 && IsOmitted(device, var->name, var->name_length);
        const u_char exception = !omitted && model.HasObjectType(var->name, var->name_length)
                                     ? SNMP_NOSUCHINSTANCE
                                     : SNMP_NOSUCHOBJECT;
        snmp_set_var_typed_value(var, exception, nullptr, 0);
    }
}

// Resolves all successors before changing a binding, so an SNMPv1 request that runs past the last
// object returns with its own names and the position of the failing one.
void SnmpResponder::GetNext(SimDevice &device, netsnmp_pdu *pdu)
{
    const ModelTemplate &model = device.Model();
    const int end = static_cast<int>(model.Objects().size());
    const bool v1 = pdu->version == SNMP_VERSION_1;
    std::vector<int> next;
    long position = 1;
    for (auto *var = pdu->variables; var; var = var->next_variable, ++position) {
        const int index = NextReadable(device, var->name, var->name_length);
        if (index >= end && v1) {
            SetError(pdu, SNMP_ERR_NOSUCHNAME, position);
            return;
        }
        next.push_back(index);
    }
    // The list of answered objects is built just for the log, so it is skipped while the log is
    // off. -1 stands for a name with no successor.
    if (device.ReadLogOn()) {
        std::vector<int> answered;
        for (int index : next)
            answered.push_back(index < end ? index : -1);
        device.RecordRead('n', answered);
    }
    size_t i = 0;
    for (auto *var = pdu->variables; var; var = var->next_variable, ++i) {
        MibValue value;
        // The binding keeps the name that was asked for, and the exception takes the place of its
        // value.
        if (next[i] >= end || !device.Value(next[i], &value)) {
            snmp_set_var_typed_value(var, SNMP_ENDOFMIBVIEW, nullptr, 0);
            continue;
        }
        const auto &name = model.Objects()[next[i]].name;
        // The name has to change along with the value: the manager continues its walk from the
        // name it gets back.
        snmp_set_var_objid(var, name.data(), name.size());
        SetValue(var, value);
    }
}

void SnmpResponder::GetBulk(SimDevice &device, netsnmp_pdu *pdu)
{
    const ModelTemplate &model = device.Model();
    const int end = static_cast<int>(model.Objects().size());
    // Copies of the requested names, which move forward as the walk goes on. The originals stay in
    // the PDU until the reply list replaces them.
    std::vector<std::vector<oid>> names;
    for (auto *var = pdu->variables; var; var = var->next_variable)
        names.emplace_back(var->name, var->name + var->name_length);
    // Negative counts become 0, and more non-repeaters than names become the number of names. With
    // 3 names, 1 non-repeater and 10 repetitions, the reply has at most 1 + 2 * 10 = 21 bindings.
    const size_t nonRepeaters = std::min<size_t>(std::max(0L, pdu->non_repeaters), names.size());
    const long maxRepetitions = std::max(0L, pdu->max_repetitions);

    netsnmp_variable_list *result = nullptr;
    size_t budget = 0;
    std::vector<int> answered;
    // Adds the successor of `name` to the reply and moves `name` on to it.
    auto addNext = [&](std::vector<oid> &name) {
        const int index = NextReadable(device, name.data(), name.size());
        MibValue value;
        if (index >= end || !device.Value(index, &value)) {
            snmp_varlist_add_variable(&result, name.data(), name.size(), SNMP_ENDOFMIBVIEW,
                                      nullptr, 0);
            // The size is an estimate, with two bytes for each part of the name. A name of 10
            // parts with a 4-byte value counts 20 + 4 + 8 = 32, so about 256 such bindings fill
            // the budget.
            budget += name.size() * 2 + kBindingOverhead;
            return false;
        }
        name = model.Objects()[index].name;
        answered.push_back(index);
        snmp_varlist_add_variable(&result, name.data(), name.size(), value.type,
                                  value.raw.constData(), static_cast<size_t>(value.raw.size()));
        budget += name.size() * 2 + static_cast<size_t>(value.raw.size()) + kBindingOverhead;
        return true;
    };
    for (size_t i = 0; i < nonRepeaters; ++i)
        addNext(names[i]);
    for (long r = 0; r < maxRepetitions && nonRepeaters < names.size(); ++r) {
        bool any = false;
        // addNext stands before the "or" so that it runs for each name even after one has
        // succeeded. A column at its end goes on yielding endOfMibView while others still advance,
        // which keeps the rows complete.
        for (size_t i = nonRepeaters; i < names.size(); ++i)
            any = addNext(names[i]) || any;
        // Tested after a full row, so the first repetition goes out whatever its size, and the
        // reply may pass the budget by up to one row.
        if (!any || budget >= kBulkReplyBudget)
            break;
    }
    device.RecordRead('b', answered);
    // The PDU owns its binding list: the old one is freed here, and the new one will be freed with
    // the PDU.
    snmp_free_varbind(pdu->variables);
    pdu->variables = result;
    // net-snmp stores non-repeaters and max-repetitions in the same fields as the error status and
    // index. Left as they were, the counts of the request would go out as an error.
    SetError(pdu, SNMP_ERR_NOERROR, 0);
}

// Checks all bindings before writing the first, so a request refused by a check changes nothing on
// the device. The writes, and the actions they trigger, follow in request order.
void SnmpResponder::Set(SimDevice &device, netsnmp_pdu *pdu)
{
    const ModelTemplate &model = device.Model();
    const bool v1 = pdu->version == SNMP_VERSION_1;
    std::vector<std::pair<int, MibValue>> writes;
    long position = 1;
    for (auto *var = pdu->variables; var; var = var->next_variable, ++position) {
        const int index = model.Find(var->name, var->name_length);
        const SetFailure *failure = nullptr;
        MibValue value;
        value.type = var->type;
        value.raw = QByteArray(reinterpret_cast<const char *>(var->val.string),
                               static_cast<int>(var->val_len));
        // The order decides which failure is reported: existence, access, type, value, then
        // refusal. CheckWrite thus sees values of the right type only, and a value that is both
        // invalid and refused gives wrongValue.
        if (index < 0 || device.Omitted(index))
            failure = &kNoSuchObject;
        else if (!model.Objects()[index].Writable())
            failure = &kReadOnly;
        else if (model.Objects()[index].asnType != var->type)
            failure = &kWrongType;
        else if (!device.CheckWrite(index, value, nullptr))
            failure = &kWrongValue;
        else if (device.Refused(index, value))
            failure = &kRefused;
        if (failure) {
            // The bindings go back as they came, with the status of the first
            // failing one; nothing is written.
            SetError(pdu, v1 ? failure->v1Status : failure->v2Status, position);
            return;
        }
        writes.emplace_back(index, std::move(value));
    }
    position = 1;
    // Restarts the count, so that the position in a commit error or a triggered action again names
    // the binding in the request.
    for (const auto &[index, value] : writes) {
        QString error;
        if (!device.Write(index, value, &error)) {
            SetError(pdu, v1 ? SNMP_ERR_GENERR : SNMP_ERR_COMMITFAILED, position);
            // Actions gathered from earlier bindings are dropped, because the request as a whole
            // has failed.
            m_triggered.clear();
            return;
        }
        // The action is kept with its binding position, which EncodeFailureReply uses as the error
        // index, and with the integer written.
        if (const ModelAction *action = model.ActionFor(index, value))
            m_triggered.push_back({action, position, IntegerOf(value)});
        ++position;
    }
    // A set that carries no binding is answered; the device takes it as the
    // order to save its configuration for the put that follows.
    if (!pdu->variables)
        DeviceFiles::SaveConfig(device);
    device.RecordSet(writes);
    ++m_counters.sets;
    ++device.Counters().snmpSets;
}

// Prepares a second answer to the same request for an action whose outcome is known later: genErr
// at the binding of the first deferred action. Without such an action, or for SNMPv3,
// m_failureReply stays empty.
void SnmpResponder::EncodeFailureReply(netsnmp_pdu *pdu)
{
    const auto deferred = std::find_if(m_triggered.begin(), m_triggered.end(),
                                       [](const TriggeredAction &t) { return t.action->Deferred(); });
    if (deferred == m_triggered.end() || pdu->version == SNMP_VERSION_3)
        return;
    // A community message encodes again without any state of its own.
    SetError(pdu, SNMP_ERR_GENERR, deferred->position);
    Encode(pdu, &m_failureReply);
    // Restoring "no error" is right, because m_triggered has entries here only after a set that
    // succeeded.
    SetError(pdu, SNMP_ERR_NOERROR, 0);
}

// Registers the user under the device's engine ID, so devices may share a user name and still have
// keys of their own. A device without SNMPv3 counts as success.
bool SnmpResponder::AddUser(const SimDevice &device, QString *error)
{
    const V3User &v3 = device.Spec().v3;
    if (!v3.IsSet())
        return true;
    const QByteArray &engineId = device.EngineId();
    struct usmUser *user = usm_create_user();
    // Engine ID and names are heap copies, since net-snmp frees them together with the user.
    user->engineID = static_cast<u_char *>(netsnmp_memdup(engineId.constData(), engineId.size()));
    user->engineIDLen = static_cast<size_t>(engineId.size());
    user->name = strdup(v3.name.toUtf8().constData());
    user->secName = strdup(v3.name.toUtf8().constData());
    const bool auth = RequiredSecurityLevel(v3) >= SNMP_SEC_LEVEL_AUTHNOPRIV;
    const bool sha = v3.authProtocol == QLatin1String("SHA");
    if (auth) {
        SNMP_FREE(user->authProtocol);
        // The MD5 length serves for SHA too, as both protocol OIDs have the same number of parts.
        user->authProtocol = snmp_duplicate_objid(sha ? usmHMACSHA1AuthProtocol
                                                      : usmHMACMD5AuthProtocol,
                                                  USM_AUTH_PROTO_MD5_LEN);
        user->authProtocolLen = USM_AUTH_PROTO_MD5_LEN;
        QByteArray password = v3.authPassword.toUtf8();
        // The key is derived from the password with the user's protocol and engine ID, so both
        // must be set by now. The call returns no status; a failure shows as a missing key below.
        usm_set_user_password(user, "userSetAuthPass", password.data());
    }
    if (!v3.privProtocol.isEmpty()) {
        const bool aes = v3.privProtocol == QLatin1String("AES");
        SNMP_FREE(user->privProtocol);
        user->privProtocol = snmp_duplicate_objid(aes ? usmAESPrivProtocol : usmDESPrivProtocol,
                                                  USM_PRIV_PROTO_DES_LEN);
        user->privProtocolLen = USM_PRIV_PROTO_DES_LEN;
        QByteArray password = v3.privPassword.toUtf8();
        // The privacy key is derived with the authentication hash, so the authentication protocol
        // has to be set first. RequiredSecurityLevel ensures that a user with privacy has one.
        usm_set_user_password(user, "userSetPrivPass", password.data());
    }
    if ((auth && !user->authKey) || (!v3.privProtocol.isEmpty() && !user->privKey)) {
        // The user is not in net-snmp's list yet, so it is freed directly here.
        usm_free_user(user);
        *error = QStringLiteral("the SNMPv3 keys of %1 could not be made (passwords need "
                                "at least 8 characters)").arg(v3.name);
        return false;
    }
    user->userStatus = RS_ACTIVE;
    user->userStorageType = ST_READONLY;
    // From here on net-snmp's user list holds the user; RemoveUser takes it out again.
    usm_add_user(user);
    // The user-based security model takes messages only for engines it knows;
    // the time of the device's engine is the process's (read while it is the
    // local engine).
    set_enginetime(reinterpret_cast<const u_char *>(engineId.constData()),
                   static_cast<u_int>(engineId.size()), snmpv3_local_snmpEngineBoots(),
                   snmpv3_local_snmpEngineTime(), TRUE);
    return true;
}

// Undoes AddUser. It looks the user up by engine ID and name, so the device must still have the
// ones it was registered with.
void SnmpResponder::RemoveUser(const SimDevice &device)
{
    const V3User &v3 = device.Spec().v3;
    if (!v3.IsSet())
        return;
    const QByteArray &engineId = device.EngineId();
    struct usmUser *user = usm_get_user(reinterpret_cast<const u_char *>(engineId.constData()),
                                        static_cast<size_t>(engineId.size()),
                                        v3.name.toUtf8().constData());
    if (user) {
        // Removing just unlinks the user from the list; its memory has to be freed separately.
        usm_remove_user(user);
        usm_free_user(user);
    }
    // Drops the engine's time record as well, even when no user was found.
    free_enginetime(reinterpret_cast<u_char *>(const_cast<char *>(engineId.constData())),
                    static_cast<size_t>(engineId.size()));
}

} // namespace apsim
