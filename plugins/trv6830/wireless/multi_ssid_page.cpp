/*
 * Fits the shell's Multi-SSID list to this model and answers its questions from three neighbouring
 * pages. The radio record is put together once, before the base is constructed, with option lists
 * and one-radio limits taken from the identity. SetPages then supplies the neighbours, and the
 * overrides read their selectors or change them directly, so no AP mode or super mode is stored
 * here. A neighbour that was not given leads to a neutral answer or to no action.
 */
#include "plugins/trv6830/wireless/multi_ssid_page.h"

#include "common/controls/notify_combo_box.h"
#include "plugins/shell/page_helpers.h"
#include "plugins/trv6830/trv6830_identity.h"
#include "plugins/trv6830/pages/info_page.h"
#include "plugins/trv6830/option_lists.h"
#include "plugins/trv6830/radio_record.h"
#include "plugins/trv6830/wireless/performance_page.h"
#include "plugins/trv6830/wireless/wireless_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace Trv6830 {

namespace {

// The family's radio record with its Multi-SSID part: the option lists of
// the Multi-SSID objects, LAN1 and LAN2, the radios named by band.
RadioModel MultiSsidRecord()
{
    using namespace Trv6830Lists;
    RadioModel model = Trv6830Radio::Record(ThisModelIdentity().mibRoot);
    if (ThisModelIdentity().perfOneRadioRateGroup)
        Trv6830Radio::UseOneBgRadio(model);
    // A reference into the model, so the lists set below are part of the record that is returned.
    MultiSsidOptionLists &lists = model.multiSsid.lists;
    lists.state = &MultiSsid::Dot11MssidState;
    lists.individualState = &MultiSsid::Dot11MssIndividualState;
    lists.vlanState = &MultiSsid::Dot11VlanState;
    lists.priorityState = &MultiSsid::Dot11PrioritySsidState;
    lists.suppress = &MultiSsid::Dot11MssidSuppress;
    // Authentication and encryption take their labels from the Wireless lists, the same ones the
    // Multi-SSID state table uses.
    lists.authentication = &Wireless::Dot11MssidAuthentication;
    lists.encryption = &Wireless::Dot11MssidEncryption;
    lists.keyIndex = &MultiSsid::Dot11MssidWepKeyIndex;
    lists.cipherType = &MultiSsid::Dot11MssidCipherType;
    lists.keyType = &MultiSsid::Dot11MssidKeyType;
    lists.wmm = &MultiSsid::Dot11MssidWMM;
    lists.accounting = &MultiSsid::Dot11MssidAccountingStatus;
    lists.dynamicVlan = &MultiSsid::Dot11MssidDynamicVlan;
    lists.ethNoTag = &MultiSsid::Dot11MssidEthNoTag;
    lists.priority = &MultiSsid::Dot11MssidPriorityBySsid;
    model.multiSsid.priorityWmmNotice = ThisModelIdentity().mssidPriorityWmmNotice;
    model.multiSsid.captions.listGroup = QT_TRANSLATE_NOOP("CRadioMultiSsidPage", "Multi-SSID");
    if (ThisModelIdentity().mssidOneGRadio) {
        // The one radio, interface 1, is the 802.11g radio: no band to
        // choose or cover.
        model.radios = 1;
        MultiSsidModel &m = model.multiSsid;
        // One entry in each of these lists, to match the single radio set above.
        m.bandChoices = {QStringLiteral("IEEE 802.11g")};
        m.bandTags = {QStringLiteral("11g")};
        m.radioNames = {QStringLiteral("IEEE802.11g")};
        // Its band shows, fixed.
        m.oneBandShown = true;
        m.wepByAuthentication = true;
        m.listShowsEthernet = false;
        m.ethernetPorts = false;
        m.vlanTagModeEnterpriseOnly = true;
    }
    return model;
}

} // namespace

CMultiSsidPage::CMultiSsidPage(QWidget *parent) : CRadioMultiSsidPage(MultiSsidRecord(), parent) {}

CMultiSsidPage::~CMultiSsidPage() = default;

void CMultiSsidPage::SetPages(CWirelessPage *wireless, CInfoPage *info, CPerformancePage *performance)
{
    // The pages are not owned, and each may be null; the overrides test the one they need before
    // using it.
    m_wireless = wireless;
    m_info = info;
    m_performance = performance;
}

int CMultiSsidPage::RadiosAnswering() const
{
    return IsDualBand() ? 2 : 1;
}

int CMultiSsidPage::ApModeIndex(int radio) const
{
    // Without a Wireless page the answer is index 0, not -1 as on the Performance page.
    return m_wireless ? m_wireless->ApModeSelector(radio)->currentIndex() : 0;
}

int CMultiSsidPage::MssidWdsSupport() const
{
    return m_info ? PageHelpers::ParseNumber(m_info->MssidWdsSupport(), 0) : 0;
}

bool CMultiSsidPage::SuperModeOn(int radio) const
{
    const QComboBox *choices = m_performance ? m_performance->SuperModeChoices(radio) : nullptr;
    // An empty choice (index -1, as after the choices are refilled) counts as off. Otherwise the
    // text decides: "Enable without Turbo" is on, "Disable" is off.
    return choices && choices->currentIndex() >= 0 && !choices->currentText().contains(QLatin1String("Disable"));
}

void CMultiSsidPage::BringRadioInLine(int radio, bool keepWdsWithAp)
{
    if (!m_wireless)
        return;
    QComboBox *mode = m_wireless->ApModeSelector(radio);
    // Index 1 survives only when the caller allows it: with keepWdsWithAp, 1 stays 1 and 2 becomes
    // 0; without it, 1 becomes 0 as well.
    mode->setCurrentIndex(keepWdsWithAp && mode->currentIndex() == 1 ? 1 : 0);
    if (m_performance) {
        if (QComboBox *super = m_performance->SuperModeChoices(radio); super && super->count() > 3)
            super->setCurrentIndex(3);
    }
}

QList<PageStep> CMultiSsidPage::ApModeWrites()
{
    if (!m_wireless)
        return {};
    // A refused mode ends the save: it is not told as saved.
    return {m_wireless->ApModeWrite()};
}

int CMultiSsidPage::WepKeyType(int radio) const
{
    // The result -1 covers a missing Wireless page, a negative radio, a missing selector and a
    // selector with nothing chosen.
    if (!m_wireless || radio < 0)
        return -1;
    const CNotifyComboBox *type = m_wireless->BandPage(radio)->Security()->F().wepKeyType;
    return type ? type->currentIndex() : -1;
}

QList<PageStep> CMultiSsidPage::NeighbourReads()
{
    QList<PageStep> reads;
    // The steps run later and hold plain copies of the page pointers, so the neighbours must still
    // exist then. Each step is tied to its page's requests because a load can be turned down while
    // a binder is busy, as LoadSuperMode does.
    if (m_wireless)
        reads << PageStep::AfterRequestsOf(m_wireless, [wireless = m_wireless] { wireless->LoadApMode(); });
    if (m_performance)
        reads << PageStep::AfterRequestsOf(m_performance,
                                           [performance = m_performance] { performance->LoadSuperMode(); });
    if (m_wireless)
        reads << PageStep::AfterRequestsOf(m_wireless, [wireless = m_wireless] { wireless->LoadAccounting(); });
    return reads;
}

QStringList CMultiSsidPage::AccountingServer() const
{
    if (!m_wireless)
        return {};
    // Radio 0's main copy is used whichever radio is shown. The result is either empty, without a
    // Wireless page, or exactly two texts, server then port, which may themselves be empty.
    const CSecurityFrame::ServerCopy &first =
        m_wireless->BandPage(0)->Security()->F().servers[CSecurityFrame::MainCopy];
    return {first.Edit(CSecurityFrame::AccountingServer)->text(), first.Edit(CSecurityFrame::AccountingPort)->text()};
}

void CMultiSsidPage::StatesRead()
{
    if (!m_wireless)
        return;
    // Both band pages are updated, whatever number of radios answers. Index 1 gives 1, while 0 and
    // -1 (nothing chosen) both give 0.
    for (int radio = 0; radio < 2; ++radio)
        m_wireless->BandPage(radio)->multiSsidOn = StateSelector(radio)->currentIndex() > 0 ? 1 : 0;
}

void CMultiSsidPage::TableReadForNeighbour(const SnmpResult &)
{
    // The rows are passed on as the list holds them; the result's code plays no part here.
    if (m_wireless)
        m_wireless->OnMultiSsidTableRead(Rows());
}

void CMultiSsidPage::AfterApply()
{
    if (!ThisModelIdentity().mssidApplySetsPerformanceWmm || !m_performance)
        return;
    // A box left partly checked leaves the selector as it is.
    const Qt::CheckState priority = PriorityBox(0)->checkState();
    // Only radio 0 is concerned: a checked priority box locks its WMM selector and an unchecked
    // one frees it.
    if (priority != Qt::PartiallyChecked)
        m_performance->Fields(0)[CPerformancePage::kWmm]->setEnabled(priority == Qt::Unchecked);
}

} // namespace Trv6830
