/*
 * Ties the shell's Multi-SSID page to the Wireless, Information and Performance pages by
 * overriding the hooks its rules call. The neighbours are set after construction and may be
 * missing, so the hooks that use them test the pointer and fall back to a neutral answer such as
 * 0, false or an empty list. Reads and writes on the neighbours are returned as steps for the base
 * class to run in order. A record that sets coveredRadiosToAccessPoint narrows this to the AP
 * modes, and the other neighbour settings mostly drop out.
 */
#include "plugins/trv4610/pages/multi_ssid_page.h"

#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_list_ctrl.h"
#include "common/controls/page_binder.h"
#include "plugins/trv4610/mssid_record.h"
#include "plugins/trv4610/pages/info_page.h"
#include "plugins/trv4610/pages/performance_page.h"
#include "plugins/trv4610/pages/wireless_page.h"
#include "plugins/trv4610/trv4610_model.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>

namespace {

// The list the multi-device apply fills.
constexpr PageField kMultiDeviceSsidFields[] = {
    {"", "ssids", FieldKind::List},
};
constexpr auto kMultiDeviceSsids = FieldHandle<CNotifyListCtrl>::Of(kMultiDeviceSsidFields, "ssids");

// Indexed by radio; SsidInUse builds the prefix of the list's Index column from it, "a:" for radio
// 0 and "g:" for radio 1.
const char *const kMultiSsidRadioLetter[] = {"a", "g"};
constexpr int kMultiSsidAccessPoint = 0;

// The family's record as this build's revision has it.
RadioModel MultiSsidRecordOfThisBuild()
{
    // The revision's hook changes this local record, which then goes to the base class; without a
    // hook the family's record is used as it is.
    RadioModel model = Trv4610Radio::MultiSsidRecord();
    if (const auto revise = ThisModelIdentity().reviseMultiSsid)
        revise(model);
    return model;
}

} // namespace

CMultiSsidPage::CMultiSsidPage(QWidget *parent) : CRadioMultiSsidPage(MultiSsidRecordOfThisBuild(), parent)
{
    // SsidList tests the same flag, because the field exists only when this part has run.
    if (!ThisModelIdentity().mssidMultiDeviceList)
        return;
    CNotifyListCtrl *list = AddFields(kMultiDeviceSsidFields)[kMultiDeviceSsids];
    list->InsertColumn(0, tr("No."), 40);
    list->InsertColumn(1, tr("Index"), 60);
    list->InsertColumn(2, tr("State"), 80);
    list->InsertColumn(3, tr("SSID"), 200);
}

CMultiSsidPage::~CMultiSsidPage() = default;

CNotifyListCtrl *CMultiSsidPage::SsidList() const
{
    return ThisModelIdentity().mssidMultiDeviceList ? Field(kMultiDeviceSsids) : nullptr;
}

CNotifyComboBox *CMultiSsidPage::BandSelector() const
{
    return BandChoice();
}

CNotifyListCtrl *CMultiSsidPage::NetworkList() const
{
    return VisibleList();
}

QCheckBox *CMultiSsidPage::MultiSsidBox() const
{
    return MultiSsidSwitch();
}

QCheckBox *CMultiSsidPage::VlanBox() const
{
    return VlanSwitch();
}

QCheckBox *CMultiSsidPage::PriorityBox() const
{
    // Index 1 is the second radio; any other index, also -1 for no choice, gives the first.
    return PriorityBox(BandSelector()->currentIndex() == 1 ? 1 : 0);
}

int CMultiSsidPage::RadiosAnswering() const
{
    return Trv4610::IsDualBand() ? 2 : 1;
}

int CMultiSsidPage::ApModeIndex(int radio) const
{
    return m_wireless ? m_wireless->ApModeSelector(radio)->currentIndex() : 0;
}

int CMultiSsidPage::MssidWdsSupport() const
{
    // Under such a record the support value is 0 whatever the Information page holds.
    if (ApModesAlone())
        return 0;
    return m_info ? m_info->MssidWdsSupport() : 0;
}

bool CMultiSsidPage::SuperModeOn(int radio) const
{
    // A radio the Performance page does not have, or one without its super mode flag, counts as
    // off.
    if (ApModesAlone() || !m_performance || !m_performance->SuperModeFlag(radio) || radio >= m_performance->Radios())
        return false;
    const QComboBox *box = m_performance->Fields(radio)[CRadioPerformancePage::kSuperMode];
    // The choice is judged by its text: "Disable" means off, and any other text means on.
    return !box->currentText().contains(QLatin1String("Disable"));
}

bool CMultiSsidPage::ApModesAlone() const
{
    // When this is true, WDS support reads as 0, super mode reads as off, and the accounting and
    // support reads and writes are skipped.
    return Model().multiSsid.coveredRadiosToAccessPoint;
}

// Where the record says so, a covered radio's AP mode goes to "Access
// Point" before the AP modes are written.
void CMultiSsidPage::BringRadioInLine(int radio, bool)
{
    // This changes only the selector; the step from ApModeWrites sends it to the device.
    if (ApModesAlone() && m_wireless)
        m_wireless->ApModeSelector(radio)->setCurrentIndex(kMultiSsidAccessPoint);
}

QList<PageStep> CMultiSsidPage::ApModeWrites()
{
    if (!m_wireless)
        return {};
    // A refused mode ends the save: it is not told as saved.
    return {m_wireless->ApModeWrite()};
}

// The first radio's accounting status follows the mode, through the
// Wireless page that keeps it.
QList<PageStep> CMultiSsidPage::AfterSlotWrites()
{
    if (ApModesAlone() || !m_wireless || !m_wireless->GetAccountingBinder())
        return {};
    // The step runs later, when the Wireless page may be gone; the guarded pointer is then null
    // and the status is left alone.
    QPointer<CWirelessPage> wireless = m_wireless;
    // The status is set before the write that sends it: mode item 0 gives status 0, and any other
    // item gives 1.
    return {PageStep::Call([this, wireless] {
                if (QComboBox *status = wireless ? wireless->AccountingStatusBox() : nullptr)
                    status->setCurrentIndex(AccountingModeChoice()->currentIndex() == 0 ? 0 : 1);
            }),
            // A refused status ends the save too.
            PageStep::Write(m_wireless->GetAccountingBinder()).ReportFailureToPage()};
}

int CMultiSsidPage::WepKeyType(int radio) const
{
    return m_wireless && radio >= 0 ? m_wireless->KeyWepTypeBox(radio)->currentIndex() : 0;
}

QList<PageStep> CMultiSsidPage::NeighbourReads()
{
    QList<PageStep> reads;
    // Each read waits for the requests of the page it belongs to, so it does not meet a binder
    // that is still busy.
    if (m_wireless)
        reads << PageStep::AfterRequestsOf(m_wireless, [wireless = m_wireless] { wireless->LoadApMode(); });
    if (ApModesAlone())
        return reads;
    if (m_wireless) {
        reads << PageStep::AfterRequestsOf(m_wireless, [wireless = m_wireless] { wireless->LoadAccounting(); });
    }
    if (m_info)
        reads << PageStep::AfterRequestsOf(m_info, [info = m_info] { info->LoadMssidWdsSupport(); });
    if (m_performance)
        reads << PageStep::AfterRequestsOf(m_performance, [performance = m_performance] { performance->LoadSuperMode(); });
    return reads;
}

QStringList CMultiSsidPage::AccountingServer() const
{
    if (!m_wireless)
        return {};
    // The server field is known only as a QWidget, so its text is read through the property. A
    // missing field gives an empty string and keeps the list at two items.
    const QWidget *server = m_wireless->AccountingServerField();
    const QLineEdit *port = m_wireless->AccountingPortField();
    return {server ? server->property("text").toString() : QString(), port ? port->text() : QString()};
}

int CMultiSsidPage::AccountingStatus() const
{
    const QComboBox *status = m_wireless ? m_wireless->AccountingStatusBox() : nullptr;
    // Item 0 or a missing box gives 0, anything else 1.
    return status && status->currentIndex() != 0 ? 1 : 0;
}

void CMultiSsidPage::StatesRead()
{
    if (!m_wireless)
        return;
    // Passes both radios' states on to the Wireless page, where item 1 of the selector means on.
    for (int radio = 0; radio < 2; ++radio)
        m_wireless->SetMssidFlag(radio, State(radio)->currentIndex() == 1);
}

void CMultiSsidPage::TableReadForNeighbour(const SnmpResult &result)
{
    emit TableReadForWirelessPage(result);
}

QString CMultiSsidPage::SsidInUse(int radio, const QString &ssid) const
{
    const CNotifyListCtrl *list = SsidList();
    if (!list || State(radio)->currentIndex() == 0)
        return QString();
    const QString index = QLatin1String(kMultiSsidRadioLetter[radio]) + QLatin1Char(':');
    for (int row = 0; row < list->RowCount(); ++row) {
        const QString where = list->ItemText(row, 1);
        // For radio 1, a row with "g:3", a state containing "enable" and the same SSID returns
        // "3". One character is enough because the indexes run from 1 to 7. The SSID must match
        // exactly, including case.
        if (where.contains(index) && list->ItemText(row, 2).contains(QLatin1String("enable"))
            && list->ItemText(row, 3) == ssid)
            return where.right(1);
    }
    return QString();
}

QStringList CMultiSsidPage::ConfigKeys() const
{
    // The VLAN state has one key, under g, while the master VLAN id has one for each radio.
    return {QStringLiteral("config/g/vlan_state"), QStringLiteral("config/a/master_vlan_id"),
            QStringLiteral("config/g/master_vlan_id")};
}
