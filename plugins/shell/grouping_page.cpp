#include "plugins/trv4610/pages/grouping_page.h"

#include "common/controls/notify_combo_box.h"
#include "common/controls/page_binder.h"
#include "plugins/trv4610/option_lists.h"
#include "plugins/shell/input_edits.h"
#include "plugins/shell/page_helpers.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>

#define TRV "1.3.6.1.4.1.38517.10.37.25."

namespace {

enum Entry { LoadBalance, UserLimit, LinkIntegrate };

const SnmpVarEntry kGrouping[] = {
    {TRV "3.2.1.1.2.1", "dot11LoadBalance", SyntaxInteger, AccessReadWrite, &TrvLists::Page::Dot11LoadBalance},
    {TRV "3.2.1.1.3.1", "dot11UserLimit", SyntaxInteger, AccessReadWrite},
    {TRV "3.2.1.1.4.1", "dot11LinkIntegrate", SyntaxInteger, AccessReadWrite, &TrvLists::Page::Dot11LinkIntegrate},
    {},
};

const PageField kFields[] = {
    {QT_TRANSLATE_NOOP("CGroupingPage", "Load Balance"), "loadBalance", FieldKind::Combo, LoadBalance},
    {QT_TRANSLATE_NOOP("CGroupingPage", "Link Integrate "), "linkIntegrate", FieldKind::Combo, LinkIntegrate},
    {QT_TRANSLATE_NOOP("CGroupingPage", "Apply"), "groupingApply", FieldKind::Button},
};

constexpr int kEnabled = 1;
constexpr int kMinUsers = 0;
constexpr int kMaxUsers = 64;

} // namespace

CGroupingPage::CGroupingPage(QWidget *parent) : CPluginPage(QStringLiteral("Grouping"), parent)
{
    auto *group = new QGroupBox(tr("AP Grouping Settings"), this);
    auto *form = new QFormLayout(group);
    Form()->addRow(group);
    CPageBinder *binder = AddBinder(kGrouping, MVT_SV, 0, QStringLiteral("Grouping"));
    binder->SetMode(CPageBinderBase::Synchronous);
    AddFields(kFields, binder, form, group);
    // The limit sits between the two lists, as a number field of its own.
    auto *limit = new CNumberEdit(group);
    limit->setObjectName(QStringLiteral("userLimit"));
    limit->SetRange(kMinUsers, kMaxUsers, true);
    form->insertRow(1, tr("User Limit (0 - 64)"), limit);
    Guard([&] { binder->Bind(UserLimit, limit); });
    SetStatusTexts({QString(), tr("OK."), QString()});
    connect(FieldAs<CNotifyComboBox>("loadBalance"), &CNotifyComboBox::SelectionChanged, this,
            &CGroupingPage::EnableUserLimit);
    connect(FieldAs<QPushButton>("groupingApply"), &QPushButton::clicked, this, &CGroupingPage::OnApplyClicked);
}

void CGroupingPage::EnableUserLimit()
{
    const int index = FieldAs<CNotifyComboBox>("loadBalance")->currentIndex();
    if (index >= 0)
        Field("userLimit")->setEnabled(index == kEnabled);
}

void CGroupingPage::OnApplyClicked()
{
    auto *limit = FieldAs<CNumberEdit>("userLimit");
    const int users = PageHelpers::ParseNumber(limit->text(), -1);
    if (limit->text().isEmpty() || users < kMinUsers || users > kMaxUsers) {
        Refuse({tr("Please input a number between 0 and 64."), limit, true});
        return;
    }
    Apply();
}

void CGroupingPage::OnLoaded(const SnmpResult &result)
{
    Q_UNUSED(result);
    EnableUserLimit();
}
