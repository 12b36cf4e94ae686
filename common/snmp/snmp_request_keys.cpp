// The request's instance keys: the values of a table's index columns encoded
// as the sub-identifiers of a row's instance OID, and read back from one.

#include "common/snmp/snmp_request_p.h"

#include "common/binder_value.h"
#include "common/device_text.h"
#include "common/message_table.h"
#include "common/nv_exception.h"
#include "common/snmp/snmp_status_p.h"
#include "common/text_helpers.h"
#include "common/value_expression.h"

#include <QStringList>

using namespace snmprequest;

namespace {

// Turns the key entries of a variable list into a dotted instance text and parses such a text back
// into the entries. InstanceFromKeys has KeyInstanceText encode the keys in list order and joins
// the parts. KeysFromInstance goes the other way: TakeKeyValue takes one key's sub-identifiers
// from the front and hands on the rest, so no key can be read before those ahead of it. Both
// directions switch on the entry's syntax and must agree on how many sub-identifiers it takes.
// Malformed input is reported by throwing.
constexpr int kMacOctets = 6;

QStringList SubIds(const QString &instance)
{
    // Splitting an empty string would give one empty part, which would count as a sub-identifier;
    // an empty instance must give none.
    return instance.isEmpty() ? QStringList() : instance.split(QLatin1Char('.'));
}

// Takes `count` sub-identifiers from the front; -514 when there are fewer.
QList<quint32> TakeSubIds(QStringList *subIds, qsizetype count)
{
    if (count < 0 || subIds->size() < count)
        throw NvError(NvCode::SnmpBadKeyCount);
    QList<quint32> values;
    for (qsizetype i = 0; i < count; ++i) {
        bool ok = false;
        const qulonglong value = subIds->at(i).toULongLong(&ok);
        // A sub-identifier is an unsigned 32-bit number, so it is parsed wider and checked before
        // the cast: 4294967296 is refused instead of turning into 0.
        if (!ok || value > 0xFFFFFFFFull)
            throw NvError(NvCode::SnmpBadKeyCount);
        values.append(quint32(value));
    }
    // The front is removed only once all values have parsed, so a throw leaves the caller's list
    // as it was.
    subIds->erase(subIds->begin(), subIds->begin() + count);
    return values;
}

quint32 TakeOne(QStringList *subIds)
{
    // first() needs a non-empty list; TakeSubIds has thrown already if there was nothing to take.
    return TakeSubIds(subIds, 1).first();
}

// A length-prefixed (or, implied, all remaining) run of sub-identifiers.
QList<quint32> TakeRun(QStringList *subIds, bool implied)
{
    return TakeSubIds(subIds, implied ? subIds->size() : qsizetype(TakeOne(subIds)));
}

QByteArray OctetsOfSubIds(const QList<quint32> &values)
{
    QByteArray octets;
    for (quint32 value : values)
        octets.append(char(value));
    return octets;
}

QString JoinNumbers(const QList<quint32> &values)
{
    QStringList parts;
    for (quint32 value : values)
        parts.append(QString::number(value));
    return parts.join(QLatin1Char('.'));
}

// Writes one sub-identifier per octet, preceded by the octet count unless implied. "ab" gives
// 2.97.98, or 97.98 when implied; an empty array gives 0, or an empty text when implied. Keys of a
// fixed length also pass true, since their reader needs no count.
QString OctetRun(const QByteArray &octets, bool implied)
{
    QList<quint32> values;
    if (!implied)
        values.append(quint32(octets.size()));
    // The cast to quint8 keeps octets from 0x80 up from becoming huge numbers where char is
    // signed.
    for (char c : octets)
        values.append(quint8(c));
    return JoinNumbers(values);
}

// A 64-bit value takes two sub-identifiers, high half first: 4294967298 becomes 1.2, which
// TakeKeyValue puts together again as (1 << 32) | 2.
QString Halves(quint64 value)
{
    return QStringLiteral("%1.%2").arg(quint32(value >> 32)).arg(quint32(value));
}

} // namespace

void CSnmpRequestBase::KeyInstanceText(int index, QString *out, const CSnmpVarList *list)
{
    const SnmpVarEntry *entry = list->GetAt(index);
    const QString text = entry->options ? entry->options->LabelToValue(entry->value) : entry->value;
    // Only the last key may go without its length, because its run then ends where the instance
    // ends. TakeKeyValue applies the same test, and the two must stay alike.
    const bool implied = index == list->GetKeyCount() - 1 && list->IsImpliedKey(index);
    switch (entry->syntax) {
    case SyntaxBoolean:
        *out = text == QLatin1String("true") ? QStringLiteral("1") : QStringLiteral("0");
        return;
    case SyntaxInteger:
        // Sub-identifiers are unsigned: a negative index wraps round.
        *out = QString::number(quint32(qint32(ReadInteger(text))));
        return;
    case SyntaxCounter:
    case SyntaxGauge:
    case SyntaxUInteger:
    case SyntaxTimeTicks:
        *out = QString::number(quint32(ReadUnsigned64(text)));
        return;
    case SyntaxBitString:
    case SyntaxOctetString:
    case SyntaxOpaque:
        *out = OctetRun(HexTextToBytes(text), implied);
        return;
    case SyntaxDisplayString:
        *out = OctetRun(DeviceText::Octets(text, entry->octets), implied);
        return;
    case SyntaxObjectId: {
        std::vector<oid> parsed;
        if (!snmpengine::ParseOid(text.trimmed(), &parsed))
            throw StatusError(SnmpStatus::InvalidOid);
        *out = implied ? text.trimmed()
                       : QString::number(parsed.size()) + QLatin1Char('.') + text.trimmed();
        return;
    }
    case SyntaxIpAddress:
    case SyntaxNsapAddress: {
        QByteArray octets;
        if (!Ipv4Octets(text, &octets))
            throw NvError(NvCode::SnmpBadAddress);
        *out = DottedIpv4(octets);
        return;
    }
    case SyntaxCounter64:
        *out = Halves(ReadUnsigned64(text));
        return;
    case SyntaxMacAddress: {
        // Fewer than six octets give an empty text, which InstanceFromKeys leaves out; octets
        // beyond the sixth are cut off.
        const QByteArray octets = HexTextToBytes(text);
        *out = octets.size() < kMacOctets ? QString() : OctetRun(octets.left(kMacOctets), true);
        return;
    }
    case SyntaxNull:
        out->clear();
        return;
    // The key carries the bit pattern, not the number: 1.0 is 0x3FF0000000000000 and so becomes
    // 1072693248.0.
    case SyntaxDouble:
        *out = Halves(BitsOfDouble(AtofText(text)));
        return;
    case SyntaxDateTime: {
        DateAndTime value;
        if (!value.FromText(text))
            throw NvError(NvCode::SnmpBadSyntax);
        *out = OctetRun(value.ToOctets(), true);
        return;
    }
    case SyntaxBcdDateTime: {
        double oleDate = 0;
        if (!OleDateOf(text, &oleDate))
            throw NvError(NvCode::SnmpBadSyntax);
        *out = Halves(BitsOfDouble(oleDate));
        return;
    }
    default:
        throw NvError(NvCode::SnmpBadSyntax);
    }
}

void CSnmpRequestBase::TakeKeyValue(QString *rest, int index, const QString &instance,
                                    CSnmpVarList *list)
{
    SnmpVarEntry *entry = list->GetAt(index);
    const bool implied = index == list->GetKeyCount() - 1 && list->IsImpliedKey(index);
    QStringList subIds = SubIds(instance);
    QString text;
    // Stays empty for every syntax but the display string, so that storing it below also clears
    // octets left from an earlier value.
    QByteArray kept;
    switch (entry->syntax) {
    case SyntaxBoolean:
        text = TakeOne(&subIds) ? QStringLiteral("true") : QStringLiteral("false");
        break;
    case SyntaxInteger:
        // Undoes the wrap of KeyInstanceText: 4294967295 reads as -1.
        text = QString::number(qint32(TakeOne(&subIds)));
        break;
    case SyntaxCounter:
    case SyntaxGauge:
    case SyntaxUInteger:
        text = QString::number(TakeOne(&subIds));
        break;
    case SyntaxTimeTicks:
        text = TimeTicksText(TakeOne(&subIds));
        break;
    case SyntaxBitString:
    case SyntaxOctetString:
    case SyntaxOpaque:
        text = BytesToHexText(OctetsOfSubIds(TakeRun(&subIds, implied)));
        break;
    case SyntaxDisplayString: {
        const QByteArray octets = OctetsOfSubIds(TakeRun(&subIds, implied));
        text = DeviceText::Shown(octets);
        kept = DeviceText::Kept(octets);
        break;
    }
    case SyntaxObjectId:
        text = JoinNumbers(TakeRun(&subIds, implied));
        break;
    case SyntaxIpAddress:
    case SyntaxNsapAddress:
        text = JoinNumbers(TakeSubIds(&subIds, kIpv4Octets));
        break;
    case SyntaxCounter64: {
        const QList<quint32> halves = TakeSubIds(&subIds, 2);
        text = QString::number((quint64(halves[0]) << 32) | halves[1]);
        break;
    }
    case SyntaxMacAddress:
        text = BytesToHexText(OctetsOfSubIds(TakeSubIds(&subIds, kMacOctets)));
        break;
    case SyntaxNull:
        text = kNull;
        break;
    case SyntaxDouble: {
        const QList<quint32> halves = TakeSubIds(&subIds, 2);
        text = DoubleText(DoubleOfBits((quint64(halves[0]) << 32) | halves[1]));
        break;
    }
    case SyntaxDateTime:
        text = DateAndTimeText(OctetsOfSubIds(TakeSubIds(&subIds, DateAndTime::kOctetCount)));
        break;
    case SyntaxBcdDateTime: {
        const QList<quint32> halves = TakeSubIds(&subIds, 2);
        text = OleDateToText(DoubleOfBits((quint64(halves[0]) << 32) | halves[1]));
        break;
    }
    default:
        throw NvError(NvCode::SnmpBadSyntax);
    }
    if (entry->options)
        text = entry->options->ValueToLabel(text);
    // The entry and *rest change only after the whole key has been read; a throw above leaves both
    // untouched.
    entry->value = text;
    entry->octets = kept;
    *rest = subIds.join(QLatin1Char('.'));
}

QString CSnmpRequestBase::InstanceFromKeys(const CSnmpVarList *list)
{
    QStringList parts;
    for (int i = 0; i < list->GetKeyCount() && i < list->GetCount(); ++i) {
        QString part;
        KeyInstanceText(i, &part, list);
        // An empty part would put two dots in a row or a dot at an end, so a null key adds
        // nothing. A zero-length string with a length prefix still adds its 0.
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(QLatin1Char('.'));
}

void CSnmpRequestBase::KeysFromInstance(const QString &instance, CSnmpVarList *list)
{
    QString remaining = instance;
    for (int i = 0; i < list->GetKeyCount(); ++i) {
        if (i >= list->GetCount() || remaining.isEmpty())
            throw NvError(NvCode::SnmpBadKeyCount);
        // A column that cannot be read gets no binding of its own to name its instance, so it is
        // set here, from the whole instance and not from what remains.
        if (!list->IsReadable(i))
            list->GetAt(i)->instance = ColumnOid(i, list) + QLatin1Char('.') + instance;
        QString rest;
        TakeKeyValue(&rest, i, remaining, list);
        remaining = rest;
    }
}
