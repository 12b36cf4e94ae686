// The request's value texts: reply bindings into entry values, entry values
// into bindings to write, the printable form, and the values that get and
// set expressions and conditions see.

#include "common/snmp/snmp_request_p.h"

#include "common/binder_value.h"
#include "common/device_text.h"
#include "common/message_table.h"
#include "common/nv_exception.h"
#include "common/snmp/snmp_status_p.h"
#include "common/text_helpers.h"
#include "common/value_expression.h"

#include <QStringList>

#include <algorithm>
#include <arpa/inet.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

using namespace snmprequest;

namespace {

// Converts between typed SNMP bindings and the texts that variable entries hold. StoreReplyValue
// fills an entry from a reply and PutValue builds a binding from an entry; both choose the
// conversion by the entry's syntax. Where an entry has options, its stored text is a label, mapped
// back to the value before use. kNull stands for a missing value in both directions, and
// entry->octets carries what a display string's text alone would lose from the read to the write.
// SubstituteValues puts entry values into expression texts, which ApplyExpression and
// EvaluateCondition then evaluate.
constexpr int kDoubleOctets = 8;

// The whole number of a binding of a numeric type.
bool NumberOf(const SnmpVarBind &vb, qint64 *number)
{
    switch (vb.type) {
    case SnmpVarBind::Integer:
    case SnmpVarBind::Counter:
    case SnmpVarBind::Gauge:
    case SnmpVarBind::TimeTicks:
    case SnmpVarBind::UInteger:
        *number = vb.integer;
        return true;
    // A count from 2^63 up turns negative here but keeps its bits, and the cast to quint64 in
    // StoreReplyValue brings it back.
    case SnmpVarBind::Counter64:
        *number = qint64(vb.counter64);
        return true;
    // *number is left as the caller set it.
    default:
        return false;
    }
}

// Reads eight octets without looking at the size, so callers must check it against kDoubleOctets
// first. The octets are taken in the byte order of this machine, as OctetsOfDouble writes them.
double DoubleFromOctets(const QByteArray &octets)
{
    double value = 0;
    std::memcpy(&value, octets.constData(), sizeof value);
    return value;
}

QByteArray OctetsOfDouble(double value)
{
    // QByteArray copies the bytes here, so the result does not depend on the parameter's lifetime.
    return QByteArray(reinterpret_cast<const char *>(&value), sizeof value);
}

// The number the object is to get. A text that is no whole number, or one
// the object cannot hold, is refused before the request leaves: read as
// strtoll reads it a word would go out as 0 and a large number wrapped.
[[noreturn]] void RefuseValue(const SnmpVarEntry &entry, const QString &text)
{
    throw CNVException(NvCodeText(NvCode::SnmpBadSyntax)
                           + QStringLiteral(" %1 cannot hold \"%2\" (%3).")
                                 .arg(entry.NameText(), text, BinderValue::Describe(entry.syntax)),
                       NvCode::SnmpBadSyntax);
}

// The whole text has to be a number: "12ab" and an empty text are refused, where ReadInteger would
// give 12 and 0. The limits are inclusive, and the check comes before the caller narrows the
// result.
qint64 HeldNumber(const SnmpVarEntry &entry, const QString &text, qint64 low, qint64 high)
{
    bool ok = false;
    const qint64 number = text.trimmed().toLongLong(&ok);
    if (!ok || number < low || number > high)
        RefuseValue(entry, text);
    return number;
}

// The time ticks the object is to get: the value text shows them as a time
// ("1 day 0:00:00.01"), a page may give their count.
quint32 HeldTicks(const SnmpVarEntry &entry, const QString &text)
{
    quint32 ticks = 0;
    if (!TimeTicksFromText(text, &ticks))
        RefuseValue(entry, text);
    return ticks;
}

// The limits are 64 bits wide so that HeldNumber can compare before any narrowing; 4294967295
// would not fit a qint32.
constexpr qint64 kInt32Low = std::numeric_limits<qint32>::min();
constexpr qint64 kInt32High = std::numeric_limits<qint32>::max();
constexpr qint64 kUInt32High = std::numeric_limits<quint32>::max();

} // namespace

namespace snmprequest {

qint64 ReadInteger(const QString &text)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    // Parsing stops at the first character that does not belong to the number, so "12ab" gives 12.
    // A number beyond 64 bits gives the nearest limit.
    return std::strtoll(bytes.constData(), nullptr, 10);
}

quint64 ReadUnsigned64(const QString &text)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    // "-1" becomes 18446744073709551615, which a caller that narrows to 32 bits sees as
    // 4294967295.
    if (bytes.startsWith('-'))
        return quint64(std::strtoll(bytes.constData(), nullptr, 10));
    return std::strtoull(bytes.constData(), nullptr, 10);
}

QString DottedIpv4(const QByteArray &octets)
{
    // The empty text lets StoreReplyValue treat an address that is too short as a missing value.
    if (octets.size() < kIpv4Octets)
        return QString();
    return QStringLiteral("%1.%2.%3.%4")
        .arg(quint8(octets[0])).arg(quint8(octets[1])).arg(quint8(octets[2])).arg(quint8(octets[3]));
}

bool Ipv4Octets(const QString &text, QByteArray *octets)
{
    in_addr address{};
    // inet_pton wants all four decimal parts, so "10.1" is refused. It stores them in network
    // order, which makes the first octet the first number of the text. *octets is written only on
    // success.
    if (inet_pton(AF_INET, text.trimmed().toLatin1().constData(), &address) != 1)
        return false;
    *octets = QByteArray(reinterpret_cast<const char *>(&address), kIpv4Octets);
    return true;
}

QString DoubleText(double value)
{
    return QString::asprintf("%f", value);
}

// Copies the bits as they are, without converting the number; DoubleOfBits is the exact inverse.
quint64 BitsOfDouble(double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double DoubleOfBits(quint64 bits)
{
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// RFC 2579 allows leaving out the zone, which then reads as +0:0.
QString DateAndTimeText(QByteArray octets)
{
    // The length must be given, since the appended zone holds zero octets at which a plain C
    // string would end. Any size other than the short or the full one is left for FromOctets to
    // judge.
    if (octets.size() == DateAndTime::kOctetCount - 3)
        octets.append("+\0\0", 3);
    DateAndTime value;
    return value.FromOctets(octets) ? value.ToText() : QString();
}

bool OleDateOf(const QString &text, double *oleDate)
{
    // The date is stored before the status is looked at, so *oleDate is overwritten even when the
    // result is false.
    const OleDateResult result = ParseDateTime(text);
    *oleDate = result.date;
    return result.status == OleDateValid;
}

} // namespace snmprequest

// Besides Null, the three exceptions with which an SNMPv2 agent answers for a single binding count
// as empty. An octet string of length zero does not: it is a value.
bool SnmpVarBind::IsEmpty() const
{
    return type == Null || type == NoSuchObject || type == NoSuchInstance || type == EndOfMibView;
}

// Goes by the type of the binding alone, without an entry, so no options or declared syntax play a
// part; StoreReplyValue goes by the entry's syntax instead.
QString PrintableValue(const SnmpVarBind &vb)
{
    switch (vb.type) {
    case SnmpVarBind::Integer:
        return QString::number(vb.integer);
    case SnmpVarBind::Counter:
    case SnmpVarBind::Gauge:
    case SnmpVarBind::UInteger:
        return QString::number(quint32(vb.integer));
    case SnmpVarBind::TimeTicks:
        return TimeTicksText(quint32(vb.integer));
    case SnmpVarBind::Counter64:
        return QString::number(vb.counter64);
    case SnmpVarBind::ObjectId:
        return vb.objectId;
    case SnmpVarBind::IpAddress:
        return DottedIpv4(vb.octets);
    case SnmpVarBind::OctetString:
    case SnmpVarBind::BitString:
    case SnmpVarBind::Opaque:
    case SnmpVarBind::NsapAddress: {
        // One octet outside 0x20 to 0x7E, such as a line feed, puts the whole value into
        // hexadecimal. An empty value passes the test and comes back as an empty text.
        const bool printable = std::all_of(vb.octets.begin(), vb.octets.end(),
                                           [](char c) { return c >= 0x20 && c < 0x7F; });
        if (printable)
            return QString::fromLatin1(vb.octets);
        // Upper-case hexadecimal pairs separated by blanks.
        static const char kDigits[] = "0123456789ABCDEF";
        // Two digits per octet and a blank between neighbours make 3n - 1 characters: three octets
        // need 8. The text starts uninitialized, so the loop has to write exactly that many.
        QString text(vb.octets.size() * 3 - (vb.octets.isEmpty() ? 0 : 1), Qt::Uninitialized);
        QChar *out = text.data();
        for (qsizetype i = 0; i < vb.octets.size(); ++i) {
            const quint8 octet = quint8(vb.octets[i]);
            if (i)
                *out++ = QLatin1Char(' ');
            *out++ = QLatin1Char(kDigits[octet >> 4]);
            *out++ = QLatin1Char(kDigits[octet & 0xF]);
        }
        return text;
    }
    default:
        return QString();
    }
}

// Turns a reply binding into the entry's text. A binding whose type does not suit the entry's
// syntax raises no error: the text stays empty and ends as kNull further down. Only a syntax that
// is not handled here throws.
void CSnmpRequestBase::StoreReplyValue(int index, const SnmpVarBind &vb, CSnmpVarList *list)
{
    SnmpVarEntry *entry = list->GetAt(index);
    const int syntax = entry->syntax;
    qint64 number = 0;
    const bool numeric = NumberOf(vb, &number);
    QString text;
    // Cleared before anything else, so that octets kept from an earlier reply cannot go out with a
    // new value.
    entry->octets.clear();
    switch (syntax) {
    case SyntaxBoolean:
        if (numeric)
            text = number != 0 ? QStringLiteral("true") : QStringLiteral("false");
        break;
    case SyntaxInteger:
        if (numeric)
            text = QString::number(qint32(number));
        break;
    case SyntaxBitString:
    case SyntaxOctetString:
    case SyntaxOpaque:
    case SyntaxMacAddress:
        text = BytesToHexText(vb.octets);
        break;
    case SyntaxNull:
        text = kNull;
        break;
    case SyntaxObjectId:
        text = vb.objectId;
        break;
    case SyntaxIpAddress:
    case SyntaxNsapAddress:
        text = DottedIpv4(vb.octets);
        break;
    case SyntaxCounter:
    case SyntaxGauge:
    case SyntaxUInteger:
        if (numeric)
            text = QString::number(quint32(number));
        break;
    case SyntaxTimeTicks:
        if (numeric)
            text = TimeTicksText(quint32(number));
        break;
    case SyntaxCounter64:
        if (numeric)
            text = QString::number(quint64(number));
        break;
    case SyntaxDouble:
        // DoubleFromOctets reads eight octets unchecked; a shorter value leaves the text empty and
        // so becomes kNull.
        if (vb.octets.size() >= kDoubleOctets)
            text = DoubleText(DoubleFromOctets(vb.octets));
        break;
    case SyntaxDateTime:
        // Octets past the full length are cut off, since DateAndTimeText has no text for a longer
        // value.
        text = DateAndTimeText(vb.octets.left(DateAndTime::kOctetCount));
        break;
    case SyntaxBcdDateTime:
        if (vb.octets.size() >= kDoubleOctets)
            text = OleDateToText(DoubleFromOctets(vb.octets));
        break;
    case SyntaxDisplayString:
        // Shown readably whatever the device's encoding; octets the text
        // alone does not give back stay beside it for the write.
        text = DeviceText::Shown(vb.octets);
        entry->octets = DeviceText::Kept(vb.octets);
        break;
    default:
        throw NvError(NvCode::SnmpBadSyntax);
    }
    // For the octet syntaxes an empty text is a genuine value and stays. A display string without
    // a value shows as empty, the others as kNull.
    if (!BinderValue::IsOctetSyntax(syntax) && (vb.IsEmpty() || text.isEmpty()))
        text = syntax == SyntaxDisplayString ? QString() : kNull;
    // The label is looked up last, so the options see the final text, kNull included.
    if (entry->options)
        text = entry->options->ValueToLabel(text);
    entry->value = text;
}

// Builds the binding to write from the entry's text. Some cases set the type before the value has
// been checked, so a binding must not be used after a throw.
void CSnmpRequestBase::PutValue(int index, SnmpVarBind *vb, const CSnmpVarList *list)
{
    const SnmpVarEntry *entry = list->GetAt(index);
    const int syntax = entry->syntax;
    // The label goes back to its value first, so the test for kNull and the conversions below work
    // on the value and not on what is displayed.
    const QString text = entry->options ? entry->options->LabelToValue(entry->value) : entry->value;
    if (text == kNull || syntax == SyntaxNull) {
        vb->type = SnmpVarBind::Null;
        return;
    }
    switch (syntax) {
    case SyntaxBoolean:
        vb->type = SnmpVarBind::Integer;
        vb->integer = text == QLatin1String("true") ? 1 : 0;
        return;
    case SyntaxInteger:
        vb->type = SnmpVarBind::Integer;
        // HeldNumber has already held the number to the 32-bit range, so the cast loses nothing.
        vb->integer = qint32(HeldNumber(*entry, text, kInt32Low, kInt32High));
        return;
    case SyntaxBitString:
    case SyntaxOctetString:
    case SyntaxOpaque:
    case SyntaxMacAddress:
        vb->type = SnmpVarBind::OctetString;
        vb->octets = HexTextToBytes(text);
        return;
    case SyntaxObjectId: {
        std::vector<oid> parsed;
        // The parse only checks the text; the binding carries the trimmed text itself.
        if (!snmpengine::ParseOid(text.trimmed(), &parsed))
            throw StatusError(SnmpStatus::InvalidOid);
        vb->type = SnmpVarBind::ObjectId;
        vb->objectId = text.trimmed();
        return;
    }
    case SyntaxIpAddress:
    case SyntaxNsapAddress:
        // The octets go straight into the binding, and its type is set only once the address is
        // known to be valid.
        if (!Ipv4Octets(text, &vb->octets))
            throw NvError(NvCode::SnmpBadAddress);
        vb->type = SnmpVarBind::IpAddress;
        return;
    case SyntaxCounter:
    case SyntaxGauge:
    case SyntaxUInteger:
        vb->type = SnmpVarBind::Gauge;
        // With 0 as the lower limit, "-1" is refused here rather than wrapped to 4294967295.
        vb->integer = quint32(HeldNumber(*entry, text, 0, kUInt32High));
        return;
    case SyntaxTimeTicks:
        vb->type = SnmpVarBind::TimeTicks;
        vb->integer = HeldTicks(*entry, text);
        return;
    case SyntaxCounter64:
        vb->type = SnmpVarBind::Counter64;
        vb->counter64 = ReadUnsigned64(text);
        return;
    case SyntaxDouble:
        vb->type = SnmpVarBind::OctetString;
        // Sent as the eight raw octets that StoreReplyValue expects for this syntax when reading.
        vb->octets = OctetsOfDouble(AtofText(text));
        return;
    case SyntaxDateTime: {
        DateAndTime value;
        if (!value.FromText(text))
            throw NvError(NvCode::SnmpBadSyntax);
        vb->type = SnmpVarBind::OctetString;
        vb->octets = value.ToOctets();
        return;
    }
    case SyntaxBcdDateTime: {
        double oleDate = 0;
        if (!OleDateOf(text, &oleDate))
            throw NvError(NvCode::SnmpBadSyntax);
        vb->type = SnmpVarBind::OctetString;
        vb->octets = OctetsOfDouble(oleDate);
        return;
    }
    case SyntaxDisplayString:
        // A text as the device sent it goes back octet for octet; one the
        // user changed goes as UTF-8.
        vb->type = SnmpVarBind::OctetString;
        vb->octets = DeviceText::Octets(text, entry->octets);
        return;
    default:
        throw NvError(NvCode::SnmpBadSyntax);
    }
}

// Replaces each marker and the digits after it by the value of the entry with that index. With "$"
// as marker and 25 in entry 1, "$1*10" becomes "25*10". A missing entry or a kNull value throws,
// so an expression is never evaluated with a gap in it.
QString CSnmpRequestBase::SubstituteValues(const QString &expression, bool quoteTexts,
                                           const QString &marker, const CSnmpVarList *list)
{
    QString text = expression;
    qsizetype from = 0;
    // An empty marker would be found at every position, so the expression is then returned
    // unchanged.
    while (!marker.isEmpty()) {
        const qsizetype at = text.indexOf(marker, from);
        if (at < 0)
            break;
        qsizetype end = at + marker.size();
        int number = 0;
        // All digits that follow belong to the index: "$12" is entry 12, not entry 1 followed by a
        // 2. A marker without digits means entry 0.
        while (end < text.size() && text[end].isDigit())
            number = number * 10 + text[end++].digitValue();
        const SnmpVarEntry *entry = list->GetAt(number);
        if (!entry)
            throw NvError(NvCode::SnmpNullInExpression);
        QString value = entry->options ? entry->options->LabelToValue(entry->value) : entry->value;
        if (value == kNull)
            throw NvError(NvCode::SnmpNullInExpression);
        switch (entry->syntax) {
        case SyntaxBoolean:
        case SyntaxBool8:
        case SyntaxBool16:
            value = value == QLatin1String("true") ? QStringLiteral("1") : QStringLiteral("0");
            break;
        case SyntaxInteger: case SyntaxCounter: case SyntaxGauge: case SyntaxCounter64:
        case SyntaxUInteger: case SyntaxDouble: case SyntaxInt8: case SyntaxUInt8:
        case SyntaxInt16: case SyntaxUInt16:
            break;
        case SyntaxTimeTicks: {
            quint32 ticks = 0;
            // The value may be shown as a time or given as a plain count; the evaluator gets the
            // count either way.
            if (!TimeTicksFromText(value, &ticks))
                ticks = quint32(ReadUnsigned64(value));
            value = QString::number(ticks);
            break;
        }
        case SyntaxBcdDateTime: {
            double oleDate = 0;
            OleDateOf(value, &oleDate);
            value = DoubleText(oleDate);
            break;
        }
        // A text makes no sense in arithmetic, so it is accepted only for callers that ask for
        // quoted texts, as EvaluateCondition does.
        default:
            if (!quoteTexts)
                throw NvError(NvCode::SnmpBadSyntaxInExpression);
            value = QLatin1Char('"') + value + QLatin1Char('"');
            break;
        }
        text.replace(at, end - at, value);
        // The search goes on behind the inserted value, so a "$" inside a value is not taken for
        // another marker.
        from = at + value.size();
    }
    return text;
}

// Computes the entry's value from its get or set expression and does nothing if it has none. The
// result overwrites a value the expression may itself read, so each call counts: "$0/10" on an
// integer entry 0 turns 250 into 25, and a second call makes it 2.
void CSnmpRequestBase::ApplyExpression(int index, bool afterRead, CSnmpVarList *list)
{
    SnmpVarEntry *entry = list->GetAt(index);
    const char *expression = afterRead ? entry->getExpr : entry->setExpr;
    if (!expression)
        return;
    const double number =
        EvaluateArithmetic(SubstituteValues(QString::fromUtf8(expression), false,
                                            QStringLiteral("$"), list));
    // Whole-number syntaxes drop the fraction towards zero, so -2.7 gives -2. Double and date
    // results use the unrounded number.
    const double whole = std::trunc(number);
    QString text;
    switch (entry->syntax) {
    case SyntaxBoolean:
        // Tests the unrounded number, so 0.5 counts as true although its whole part is 0.
        text = number != 0 ? QStringLiteral("true") : QStringLiteral("false");
        break;
    case SyntaxInteger:
        text = QString::number(qint32(qint64(whole)));
        break;
    case SyntaxCounter:
    case SyntaxGauge:
    case SyntaxUInteger:
        // The step through qint64 makes a negative result wrap, -1 to 4294967295; converting a
        // negative double directly to an unsigned type is undefined in C++.
        text = QString::number(quint32(qint64(whole)));
        break;
    case SyntaxTimeTicks:
        text = TimeTicksText(quint32(qint64(whole)));
        break;
    case SyntaxCounter64:
        text = QString::number(quint64(qint64(whole)));
        break;
    case SyntaxDouble:
        text = DoubleText(number);
        break;
    case SyntaxBcdDateTime:
        text = OleDateToText(number);
        break;
    default:
        throw NvError(NvCode::SnmpBadSyntaxInExpression);
    }
    if (entry->options)
        text = entry->options->ValueToLabel(text);
    entry->value = text;
}

bool CSnmpRequestBase::EvaluateCondition(const QString &text, const CSnmpVarList *list)
{
    // No condition counts as fulfilled. A condition that names a missing value does not count as
    // false: SubstituteValues throws.
    if (text.isEmpty())
        return true;
    return EvaluateBoolean(SubstituteValues(text, true, QStringLiteral("$"), list));
}
