#include "plugins/shell/grouping_page.h"

#include "common/controls/notify_combo_box.h"
#include "common/controls/page_binder.h"
#include "plugins/shell/input_edits.h"
#include "plugins/shell/page_helpers.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>

namespace {

enum GroupingEntry { LoadBalance, UserLimit, LinkIntegrate };

const PageField kFields[] = {
    {QT_TRANSLATE_NOOP("CGroupingSettingsPage", "Load Balance"), "loadBalance", FieldKind::Combo, LoadBalance},
    {QT_TRANSLATE_NOOP("CGroupingSettingsPage", "Link Integrate "), "linkIntegrate", FieldKind::Combo, LinkIntegrate},
    {QT_TRANSLATE_NOOP("CGroupingSettingsPage", "Apply"), "groupingApply", FieldKind::Button},
};
const PageField kFieldsWithoutLink[] = {kFields[0], kFields[2]};

constexpr int kEnabled = 1;

QString Text(const char *text)
{
    return text ? CGroupingSettingsPage::tr(text) : QString();
}

} // namespace

CGroupingSettingsPage::CGroupingSettingsPage(const GroupingModel &model, QWidget *parent)
    : CPluginPage(QStringLiteral("Grouping"), parent)
{
    auto *group = new QGroupBox(tr("AP Grouping Settings"), this);
    auto *form = new QFormLayout(group);
    Form()->addRow(group);
    CPageBinder *binder = AddBinder(model.table, MVT_SV, 0, QStringLiteral("Grouping"));
    m_binder = binder;
    m_linkFollowsBalance = model.linkIntegrate && model.linkFollowsBalance;
    binder->SetMode(CPageBinderBase::Synchronous);
    if (model.linkIntegrate)
        AddFields(kFields, binder, form, group);
    else
        AddFields(kFieldsWithoutLink, binder, form, group);
    // The limit sits below load balancing, as a number field of its own.
    auto *limit = new CNumberEdit(group);
    limit->setObjectName(QStringLiteral("userLimit"));
    limit->SetRange(kMinUsers, kMaxUsers, true);
    form->insertRow(1, tr("User Limit (0 - 64)"), limit);
    Guard([&] { binder->Bind(UserLimit, limit); });
    SetStatusTexts({QString(), Text(model.appliedText), QString()});
    connect(FieldAs<CNotifyComboBox>("loadBalance"), &CNotifyComboBox::SelectionChanged, this,
            &CGroupingSettingsPage::EnableUserLimit);
    connect(FieldAs<QPushButton>("groupingApply"), &QPushButton::clicked, this,
            &CGroupingSettingsPage::OnApplyClicked);
}

void CGroupingSettingsPage::EnableUserLimit()
{
    const int index = FieldAs<CNotifyComboBox>("loadBalance")->currentIndex();
    if (index >= 0)
        Field("userLimit")->setEnabled(index == kEnabled);
}

void CGroupingSettingsPage::OnApplyClicked()
{
    auto *limit = FieldAs<CNumberEdit>("userLimit");
    const int users = PageHelpers::ParseNumber(limit->text(), -1);
    if (limit->text().isEmpty() || users < kMinUsers || users > kMaxUsers) {
        Refuse({tr("Please input a number between 0 and 64."), limit, true});
        return;
    }
    Apply();
}

// Also after a failed read: the selector follows the radio modes either way.
void CGroupingSettingsPage::OnLoaded(const SnmpResult &result)
{
    Q_UNUSED(result);
    const bool changeable = !m_balanceSource || m_balanceSource();
    Field("loadBalance")->setEnabled(changeable);
    if (m_linkFollowsBalance)
        Field("linkIntegrate")->setEnabled(changeable);
    EnableUserLimit();
}

bool CGroupingSettingsPage::DisableLoadBalance()
{
    FieldAs<CNotifyComboBox>("loadBalance")->setCurrentIndex(0);
    EnableUserLimit();
    const int entries = m_binder->VarList().GetCount();
    const auto markOnly = [this, entries](int kept) {
        for (int e = 0; e < entries; ++e)
            m_binder->VarList().GetAt(e)->access = kept < 0 || e == kept ? AccessReadWrite : AccessInvalid;
    };
    markOnly(LoadBalance);
    AimAtModuleAgent(m_binder);
    const bool written = Guard([this] { m_binder->Apply(true, true); });
    // The page's own reads and writes take every entry again.
    markOnly(-1);
    return written;
}
