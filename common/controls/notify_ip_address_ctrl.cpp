#include "common/controls/notify_ip_address_ctrl.h"

#include <QKeyEvent>
#include <QStringList>
#include <QValidator>

#include <algorithm>

namespace {

constexpr int kFieldCount = 4;
constexpr int kFieldDigits = 3;
constexpr int kFieldMax = 255;

// Up to four dot-separated fields of up to three digits. Only four filled
// fields of at most 255 make a whole address; anything else is a partial one.
// A field above 255 stays as typed, so the page's address check refuses it
// with its message rather than the field cutting the number unseen.
class Ipv4Validator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &) const override
    {
        const QStringList fields = input.split(u'.');
        if (fields.size() > kFieldCount)
            return Invalid;
        bool whole = fields.size() == kFieldCount;
        for (const QString &field : fields) {
            if (field.isEmpty()) {
                whole = false;
                continue;
            }
            if (field.size() > kFieldDigits)
                return Invalid;
            for (QChar c : field) {
                if (!c.isDigit() || c.unicode() > '9')
                    return Invalid;
            }
            if (field.toInt() > kFieldMax)
                whole = false;
        }
        return whole ? Acceptable : Intermediate;
    }
};

} // namespace

CNotifyIPAddressCtrl::CNotifyIPAddressCtrl(QWidget *parent) : QLineEdit(parent)
{
    setValidator(new Ipv4Validator(this));
    setInputMethodHints(Qt::ImhPreferNumbers);
    connect(this, &QLineEdit::textEdited, this, &CNotifyIPAddressCtrl::Changed);
}

void CNotifyIPAddressCtrl::SetAddress(const QString &address)
{
    QString text = address.trimmed();
    int pos = 0;
    const auto aboveField = [](const QString &field) { return field.toInt() > kFieldMax; };
    const QStringList fields = text.split(u'.');
    if (text.isEmpty() || validator()->validate(text, pos) == QValidator::Invalid
        || std::any_of(fields.cbegin(), fields.cend(), aboveField))
        text.clear();
    setText(text);
}

QString CNotifyIPAddressCtrl::Address() const
{
    QStringList fields = text().split(u'.');
    while (fields.size() < kFieldCount)
        fields << QString();
    QStringList dotted;
    for (const QString &field : fields)
        dotted << QString::number(field.toInt());
    return dotted.join(u'.');
}

void CNotifyIPAddressCtrl::ClearAddress()
{
    clear();
}

bool CNotifyIPAddressCtrl::IsBlank() const
{
    return text().isEmpty();
}

QSize CNotifyIPAddressCtrl::sizeHint() const
{
    QSize size = QLineEdit::sizeHint();
    const int textWidth = fontMetrics().horizontalAdvance(QStringLiteral("000.000.000.000"));
    size.setWidth(qMax(size.width() / 2, textWidth + 2 * fontMetrics().averageCharWidth() + 8));
    return size;
}

void CNotifyIPAddressCtrl::keyPressEvent(QKeyEvent *event)
{
    // A digit typed after a full last field starts the next field.
    const QString typed = event->text();
    if (typed.size() == 1 && typed[0].isDigit() && !hasSelectedText()
        && cursorPosition() == text().size()) {
        const int fieldStart = text().lastIndexOf(u'.') + 1;
        if (text().size() - fieldStart == kFieldDigits && text().count(u'.') < kFieldCount - 1)
            insert(QStringLiteral("."));
    }
    QLineEdit::keyPressEvent(event);
}
