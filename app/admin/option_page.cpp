/*
 * Gives the option pages their load-once start, their number check and their profile writer. An
 * apply passes its number fields through TakeInt before it writes anything. The values then go to
 * one ProfileWriter, whose Finish reports a failure once for the whole batch.
 */
#include "app/admin/option_page.h"

#include "common/controls/modal_seam.h"
#include "platform/profile.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {

// Wide enough for the largest number a field takes.
constexpr int kNumberFieldWidth = 80;

} // namespace

COptionPage::COptionPage(const AdminContext &context, QWidget *parent)
    : CSettingsPage(parent), m_context(context)
{
}

void COptionPage::Initialize()
{
    if (m_initialized)
        return;
    // Set before loading, so a call that arrives while OnInitDialog runs returns at once; a second
    // load would connect the page's signals twice.
    m_initialized = true;
    OnInitDialog();
}

bool COptionPage::TakeInt(QLineEdit *field, int min, int max, int *value)
{
    // A field the user cannot change keeps what it shows, in range or not:
    // refusing it would leave the user nothing to correct.
    if (!field->isEnabledTo(this)) {
        *value = field->text().toInt();
        return true;
    }
    bool ok = false;
    const int number = field->text().trimmed().toInt(&ok);
    if (ok && number >= min && number <= max) {
        *value = number;
        return true;
    }
    ModalSeam::Message(this, ModalSeam::Icon::Warning,
                       tr("Please enter an integer between %1 and %2.").arg(min).arg(max));
    field->setFocus();
    field->selectAll();
    return false;
}

void COptionPage::MakeNumberField(QLineEdit *field)
{
    // Nine digits reach 999999999 at most, which an int holds. An empty field passes the
    // validator, but TakeInt refuses it.
    static const QRegularExpression digits(QStringLiteral("\\d{0,9}"));
    field->setValidator(new QRegularExpressionValidator(digits, field));
    field->setMaximumWidth(kNumberFieldWidth);
}

ProfileWriter::ProfileWriter() : m_profile(Profile::Application())
{
}

void ProfileWriter::Int(const char *section, const QString &name, int value)
{
    // The write stands before && m_ok, so it still runs after an earlier failure, and one failed
    // value keeps m_ok false.
    m_ok = m_profile.WriteProfileInt(QLatin1String(section), name, value) && m_ok;
}

void ProfileWriter::Text(const char *section, const QString &name, const QString &value)
{
    m_ok = m_profile.WriteProfileString(QLatin1String(section), name, value) && m_ok;
}

bool ProfileWriter::Finish(QWidget *page) const
{
    if (!m_ok)
        ModalSeam::Error(page, QObject::tr("The options cannot be written to %1.").arg(m_profile.FilePath()));
    return m_ok;
}
