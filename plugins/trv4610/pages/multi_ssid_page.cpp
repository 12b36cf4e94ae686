#include "plugins/trv4610/pages/multi_ssid_page.h"

#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_list_ctrl.h"
#include "plugins/trv4610/option_lists.h"

namespace {

const PageField kFields[] = {
    {QT_TRANSLATE_NOOP("CMultiSsidPage", "802.11a Multi-SSID:"), "stateA", FieldKind::Combo, -1,
     &TrvLists::Page::Dot11MssidState},
    {QT_TRANSLATE_NOOP("CMultiSsidPage", "802.11g Multi-SSID:"), "stateG", FieldKind::Combo, -1,
     &TrvLists::Page::Dot11MssidState},
    {"", "ssids", FieldKind::List},
};

constexpr int kDisabled = 0;
const char *const kRadioLetter[] = {"a", "g"};

} // namespace

CMultiSsidPage::CMultiSsidPage(QWidget *parent) : CPluginPage(QStringLiteral("Multi-SSID"), parent)
{
    AddFields(kFields);
    CNotifyListCtrl *list = SsidList();
    list->InsertColumn(0, tr("No."), 40);
    list->InsertColumn(1, tr("Index"), 60);
    list->InsertColumn(2, tr("State"), 80);
    list->InsertColumn(3, tr("SSID"), 200);
}

CNotifyComboBox *CMultiSsidPage::State(int radio) const
{
    return FieldAs<CNotifyComboBox>(radio == 0 ? "stateA" : "stateG");
}

CNotifyListCtrl *CMultiSsidPage::SsidList() const
{
    return FieldAs<CNotifyListCtrl>("ssids");
}

QString CMultiSsidPage::SsidInUse(int radio, const QString &ssid) const
{
    if (State(radio)->currentIndex() == kDisabled)
        return QString();
    const CNotifyListCtrl *list = SsidList();
    const QString index = QLatin1String(kRadioLetter[radio]) + QLatin1Char(':');
    for (int row = 0; row < list->RowCount(); ++row) {
        const QString where = list->ItemText(row, 1);
        if (where.contains(index) && list->ItemText(row, 2).contains(QLatin1String("enable"))
            && list->ItemText(row, 3) == ssid)
            return where.right(1);
    }
    return QString();
}

QStringList CMultiSsidPage::ConfigKeys() const
{
    return {QStringLiteral("config/g/vlan_state"), QStringLiteral("config/a/master_vlan_id"),
            QStringLiteral("config/g/master_vlan_id")};
}
