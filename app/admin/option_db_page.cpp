/*
 * Drives the page that keeps a warning limit per kind of record, stores the deletion rule and
 * purges records on demand. m_limits, the kind combo and RecordKinds() share one order, so a combo
 * index picks both the limit and its profile value name. The single limit field belongs to the
 * kind in m_kind; its text moves into m_limits when the kind changes or on apply. OnApply writes
 * the options to the profile, while OnClear acts on the database at once with the controls as they
 * stand, applied or not.
 */
#include "app/admin/option_db_page.h"

#include "ui_option_db_page.h"

#include "app/admin/admin_texts.h"
#include "app/admin/record_purge.h"
#include "common/controls/modal_seam.h"
#include "platform/ado_database.h"
#include "platform/profile.h"

#include <QGuiApplication>

namespace {

constexpr char kDeleteMethodValue[] = "DelMothod";
constexpr char kLogCategory[] = "Option";

} // namespace

COptionDbPage::COptionDbPage(const AdminContext &context, QWidget *parent)
    : COptionPage(context, parent), ui(std::make_unique<Ui::COptionDbPage>())
{
    ui->setupUi(this);
    MakeNumberField(ui->limitEdit);
    MakeNumberField(ui->countEdit);
}

COptionDbPage::~COptionDbPage() = default;

void COptionDbPage::OnInitDialog()
{
    const Profile &profile = Profile::Application();
    const QString database = QLatin1String(OptionKey::Database);
    for (const RecordKind &kind : RecordKinds()) {
        ui->kindCombo->addItem(QLatin1String(kind.text));
        m_limits << profile.GetProfileInt(database, QLatin1String(kind.limitValue), kDefaultLimit);
    }
    const int rule = profile.GetProfileInt(database, QLatin1String(kDeleteMethodValue), kPurgeAll);
    // An unknown stored rule gives no radio, and the buttons stay as the form set them up; Rule()
    // reads that as kPurgeAll unless one of the other two is checked.
    if (QRadioButton *radio = RuleRadio(rule))
        radio->setChecked(true);
    ui->limitEdit->setText(QString::number(m_limits[0]));
    ui->countEdit->setText(QString::number(kDefaultCount));
    ui->dateEdit->setDate(QDate::currentDate());

    connect(ui->kindCombo, &QComboBox::activated, this, &COptionDbPage::OnKindChanged);
    connect(ui->clearButton, &QPushButton::clicked, this, &COptionDbPage::OnClear);
    for (QLineEdit *edit : {ui->limitEdit, ui->countEdit})
        connect(edit, &QLineEdit::textEdited, this, [this] { SetModified(); });
    for (QRadioButton *radio : {ui->deleteAllRadio, ui->deleteTopRadio, ui->deleteBeforeRadio})
        connect(radio, &QRadioButton::clicked, this, [this] { SetModified(); });
}

QRadioButton *COptionDbPage::RuleRadio(int rule) const
{
    switch (rule) {
    case kPurgeAll:
        return ui->deleteAllRadio;
    case kPurgeOldest:
        return ui->deleteTopRadio;
    case kPurgeBefore:
        return ui->deleteBeforeRadio;
    default:
        return nullptr;
    }
}

int COptionDbPage::Rule() const
{
    if (ui->deleteTopRadio->isChecked())
        return kPurgeOldest;
    if (ui->deleteBeforeRadio->isChecked())
        return kPurgeBefore;
    return kPurgeAll;
}

// The limit typed for the kind shown so far is kept for it (and written on
// apply with the others); the newly chosen kind's limit is shown.
void COptionDbPage::OnKindChanged(int kind)
{
    if (kind == m_kind || kind < 0 || kind >= m_limits.size())
        return;
    int limit = 0;
    if (!TakeInt(ui->limitEdit, kLimitMin, kLimitMax, &limit)) {
        // Putting the combo back to m_kind keeps the refused text beside the kind it was typed
        // for. activated reports user choices only, so this call does not come back into
        // OnKindChanged.
        ui->kindCombo->setCurrentIndex(m_kind);
        return;
    }
    m_limits[m_kind] = limit;
    m_kind = kind;
    ui->limitEdit->setText(QString::number(m_limits[kind]));
}

bool COptionDbPage::OnApply()
{
    int limit = 0;
    if (!TakeInt(ui->limitEdit, kLimitMin, kLimitMax, &limit))
        return false;
    // The text on screen may be newer than its entry in m_limits, so it is taken over first; the
    // loop then writes the limits of all kinds, including those edited before a switch of kind.
    m_limits[m_kind] = limit;
    ProfileWriter w;
    w.Int(OptionKey::Database, QLatin1String(kDeleteMethodValue), Rule());
    for (int kind = 0; kind < m_limits.size(); ++kind)
        w.Int(OptionKey::Database, QLatin1String(RecordKinds().at(kind).limitValue), m_limits[kind]);
    return w.Finish(this);
}

void COptionDbPage::OnClear()
{
    if (!ModalSeam::AskYesNo(this, AdminText(AdminTextId::AskDeleteRecords)))
        return;
    int count = 0;
    // The count must be in range even under kPurgeAll; without a database nothing is deleted or
    // logged.
    if (!TakeInt(ui->countEdit, kCountMin, kCountMax, &count) || !m_context.database)
        return;
    const int kind = ui->kindCombo->currentIndex();
    const int rule = Rule();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        PurgeRecords(*m_context.database, kind, rule, count, ui->dateEdit->date());
    } catch (const CADOException &e) {
        // The wait cursor goes before the error box opens, or it would stay over the modal box.
        // The return skips the log entry below, which stands for a purge that ran through.
        QGuiApplication::restoreOverrideCursor();
        ModalSeam::Error(this, e.GetErrorText());
        return;
    }
    QGuiApplication::restoreOverrideCursor();
    m_context.AppLog(QLatin1String(kLogCategory),
                     QStringLiteral("Delete datebase:%1 type:%2 records count%3")
                         .arg(QLatin1String(RecordKinds().at(kind).text))
                         .arg(rule)
                         .arg(count));
}
