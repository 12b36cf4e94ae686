/*
 * Shows one model's grouping entries in a form and ties them to the device through a single binder
 * shared by all methods. Each load ends in OnLoaded, which sets what may be edited, and a click on
 * the button checks the user limit before the page's Apply runs. DisableLoadBalance takes a
 * shorter way: it narrows the binder's list to one entry, writes it and then opens the list again.
 */
#include "plugins/shell/grouping_page.h"

#include "common/controls/notify_combo_box.h"
#include "common/controls/page_binder.h"
#include "plugins/shell/input_edits.h"
#include "plugins/shell/page_helpers.h"
#include "plugins/shell/plugin_texts.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>

namespace {

// Positions in the model's table, so their order must match it. UserLimit has no row in kFields,
// because the constructor binds that field by hand.
enum GroupingEntry { LoadBalance, UserLimit, LinkIntegrate };

constexpr PageField kFields[] = {
    {QT_TRANSLATE_NOOP("CGroupingSettingsPage", "Load Balance"), "loadBalance", FieldKind::Combo, LoadBalance},
    {QT_TRANSLATE_NOOP("CGroupingSettingsPage", "Link Integrate "), "linkIntegrate", FieldKind::Combo, LinkIntegrate},
    {QT_TRANSLATE_NOOP("CGroupingSettingsPage", "Apply"), "groupingApply", FieldKind::Button},
};
constexpr PageField kFieldsWithoutLink[] = {kFields[0], kFields[2]};

// Each handle also reaches its field on a page made from the table without
// the link integration: the field is the same, under the same name.
constexpr auto kGroupingLoadBalance = FieldHandle<CNotifyComboBox>::Of(kFields, "loadBalance");
constexpr auto kGroupingLinkIntegrate = FieldHandle<CNotifyComboBox>::Of(kFields, "linkIntegrate");
constexpr auto kGroupingApply = FieldHandle<QPushButton>::Of(kFields, "groupingApply");

// The selector's index for load balancing switched on; index 0 is "Disable".
constexpr int kEnabled = 1;

} // namespace

CGroupingSettingsPage::CGroupingSettingsPage(const GroupingModel &model, QWidget *parent)
    : CPluginPage(QStringLiteral("Grouping"), parent)
{
    auto *group = new QGroupBox(tr("AP Grouping Settings"), this);
    auto *form = new QFormLayout(group);
    Form()->addRow(group);
    CPageBinder *binder = AddBinder(model.table, MVT_SV, 0, QStringLiteral("Grouping"));
    m_binder = binder;
    // Without the link integration its field is never made, so the flag must stay false there or
    // OnLoaded would look up a missing field.
    m_linkFollowsBalance = model.linkIntegrate && model.linkFollowsBalance;
    binder->SetMode(CPageBinderBase::Synchronous);
    if (model.linkIntegrate)
        AddFields(kFields, binder, form, group);
    else
        AddFields(kFieldsWithoutLink, binder, form, group);
    // The limit sits below load balancing, as a number field of its own.
    m_userLimit = new CNumberEdit(group);
    m_userLimit->setObjectName(QStringLiteral("userLimit"));
    m_userLimit->SetRange(kMinUsers, kMaxUsers, true);
    // Row 1 is counted among the rows AddFields has already made, so this must come after it.
    form->insertRow(1, tr("User Limit (0 - 64)"), m_userLimit);
    Guard([&] { binder->Bind(UserLimit, m_userLimit); });
    SetStatusTexts({QString(), PluginText(model.appliedText), QString()});
    connect(Field(kGroupingLoadBalance), &CNotifyComboBox::SelectionChanged, this,
            &CGroupingSettingsPage::EnableUserLimit);
    connect(Field(kGroupingApply), &QPushButton::clicked, this, &CGroupingSettingsPage::OnApplyClicked);
}

void CGroupingSettingsPage::EnableUserLimit()
{
    const int index = Field(kGroupingLoadBalance)->currentIndex();
    // With nothing selected the index is -1, and the limit keeps its present state.
    if (index >= 0)
        m_userLimit->setEnabled(index == kEnabled);
}

void CGroupingSettingsPage::OnApplyClicked()
{
    // The fallback of -1 lies below kMinUsers, so it fails the range check like any other bad
    // number: 64 passes, 65 is refused.
    const int users = PageHelpers::ParseNumber(m_userLimit->text(), -1);
    if (m_userLimit->text().isEmpty() || users < kMinUsers || users > kMaxUsers) {
        Refuse({tr("Please input a number between 0 and 64."), m_userLimit, true});
        return;
    }
    Apply();
}

// Also after a failed read: the selector follows the radio modes either way.
void CGroupingSettingsPage::OnLoaded(const SnmpResult &result)
{
    Q_UNUSED(result);
    const bool changeable = !m_balanceSource || m_balanceSource();
    Field(kGroupingLoadBalance)->setEnabled(changeable);
    if (m_linkFollowsBalance)
        Field(kGroupingLinkIntegrate)->setEnabled(changeable);
    EnableUserLimit();
}

bool CGroupingSettingsPage::DisableLoadBalance()
{
    Field(kGroupingLoadBalance)->setCurrentIndex(0);
    EnableUserLimit();
    const int entries = m_binder->VarList().GetCount();
    const auto markOnly = [this, entries](int kept) {
        // With three entries and kept = 0, entry 0 becomes read-write and entries 1 and 2 invalid;
        // a negative kept makes them all read-write.
        for (int e = 0; e < entries; ++e)
            m_binder->VarList().GetAt(e)->access = kept < 0 || e == kept ? AccessReadWrite : AccessInvalid;
    };
    markOnly(LoadBalance);
    AimAtModuleAgent(m_binder);
    // The outcome is held until the entries are open again, so a failed write restores them too.
    const bool written = Guard([this] { m_binder->Apply(true, true); });
    // The page's own reads and writes take every entry again.
    markOnly(-1);
    return written;
}
