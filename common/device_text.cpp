/*
 * Maps device octets to text and back: Kept holds the octets that Shown's text cannot reproduce,
 * and Octets and FileFault need them passed beside that text.
 */
#include "common/device_text.h"

#include <QStringDecoder>

namespace DeviceText {

bool IsUtf8(const QByteArray &octets)
{
    // Stateless makes a sequence cut off at the end an error rather than a start awaiting more
    // input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(octets);
    return !decoder.hasError() && !text.isNull();
}

QByteArray Unpadded(const QByteArray &octets)
{
    qsizetype end = octets.size();
    while (end > 0 && octets[end - 1] == '\0')
        --end;
    return octets.left(end);
}

QString Shown(const QByteArray &octets)
{
    const QByteArray text = Unpadded(octets);
    return IsUtf8(text) ? QString::fromUtf8(text) : QString::fromLatin1(text);
}

QByteArray Kept(const QByteArray &octets)
{
    // 41 00 shows as "A", whose UTF-8 is 41 alone, so both octets are kept.
    return Shown(octets).toUtf8() == octets ? QByteArray() : octets;
}

QByteArray Octets(const QString &text, const QByteArray &kept)
{
    // Compares text, not edits: a name changed and then typed back still yields the kept octets.
    if (!kept.isEmpty() && text == Shown(kept))
        return kept;
    return text.toUtf8();
}

QString OctetsText(const QByteArray &octets)
{
    return QString::fromLatin1(octets.toHex(' ').toUpper());
}

QString FileFault(const QString &text, const QByteArray &kept)
{
    const QByteArray octets = Unpadded(Octets(text, kept));
    // NUL is valid UTF-8, so the check below would let it pass.
    if (octets.contains('\0'))
        return QStringLiteral("the device holds it as %1, which holds a NUL character").arg(OctetsText(octets));
    if (!IsUtf8(octets))
        return QStringLiteral("the device holds it as %1, which is not UTF-8 text").arg(OctetsText(octets));
    return QString();
}

} // namespace DeviceText
