/*
 * Splits "key=value" lines, converts numbers and hexadecimal text, and checks hexadecimal input.
 * ParseNumber, HexTextToAscii and CheckHexDigits share DigitValue, whose -1 for "no digit" each
 * answers in its own way: with the fallback, with a 0 or with a refusal. CHexEdit filters key
 * presses with a range test of its own.
 */
#include "templates/template_text.h"

#include "common/controls/modal_seam.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace TemplateText {

QString Tr(const char *text)
{
    return QCoreApplication::translate("Moldwork", text);
}

QString KeyOf(const QString &line)
{
    // KeyOf and ValueOf both cut at the first "=", so "a=b=c" gives the key "a" and the value
    // "b=c".
    const qsizetype at = line.indexOf(QLatin1Char('='));
    return at < 0 ? QString() : line.left(at).trimmed();
}

QString ValueOf(const QString &line)
{
    const qsizetype at = line.indexOf(QLatin1Char('='));
    return (at < 0 ? line : line.mid(at + 1)).trimmed();
}

QString FileNamePart(const QString &path)
{
    const qsizetype at = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(at + 1);
}

namespace {

int DigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

} // namespace

qint32 ParseNumber(const QString &text, qint32 fallback)
{
    const QString upper = text.toUpper();
    int base = 10;
    QStringView digits(upper);
    static const struct { const char *prefix; int base; } kPrefixes[] = {
        {"0X", 16}, {"0O", 8}, {"0B", 2}, {"0D", 10}};
    for (const auto &prefix : kPrefixes) {
        if (upper.startsWith(QLatin1String(prefix.prefix))) {
            base = prefix.base;
            digits = digits.mid(2);
            break;
        }
    }
    quint32 value = 0;
    for (QChar c : digits) {
        const int digit = DigitValue(c);
        if (digit < 0 || digit >= base)
            return fallback;
        // Unsigned arithmetic keeps the wrap defined, and the final cast can turn it negative:
        // 4294967295 gives -1. "0x1F" runs through 1 to 1 * 16 + 15 = 31.
        value = value * quint32(base) + quint32(digit);
    }
    return qint32(value);
}

QString TextToHex(const QString &text)
{
    return QString::fromLatin1(text.toLatin1().toHex());
}

QString HexTextToAscii(const QString &hex)
{
    QByteArray bytes;
    int high = 0;
    for (qsizetype i = 0; i < hex.size(); ++i) {
        // "4142" gives "AB"; in "4G" the second digit counts as 0, so 4 * 16 + 0 = 64 gives "@".
        const int digit = std::max(0, DigitValue(hex.at(i)));
        if (i % 2 == 0)
            high = digit;
        else
            bytes.append(char(high * 16 + digit));
    }
    return QString::fromLatin1(bytes);
}

int CheckHexDigits(QLineEdit *edit)
{
    const QString text = edit->text();
    // all_of holds for an empty text too, so this test must come first: the digit test would
    // report an empty edit as HexDigits.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c == QLatin1Char('*'); }))
        return HexMasked;
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return DigitValue(c) >= 0; }))
        return HexDigits;
    ModalSeam::Message(edit, ModalSeam::Icon::Warning,
                       QCoreApplication::translate("Moldwork", "Please input Hexadecimal digits!"));
    edit->clear();
    return HexRefused;
}

} // namespace TemplateText

CHexEdit::CHexEdit(QWidget *parent) : QLineEdit(parent) {}

void CHexEdit::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    // Cursor keys bring no text and Ctrl combinations an unprintable character; both go on to
    // QLineEdit. The test for empty text must stand before at(0).
    const bool control = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Tab
                         || typed.isEmpty() || !typed.at(0).isPrint();
    if (!control) {
        const char16_t u = typed.at(0).unicode();
        const bool hex = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
        if (!hex || typed.size() != 1) {
            // Accepting the event keeps the dropped key from travelling on to the parent widget.
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}
