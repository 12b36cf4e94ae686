/*
 * Adapts the shared Multi-SSID page to this model. It adds a read of the band table, whose value
 * passes through a hidden combo box to become the band name in the list, and takes the AP mode and
 * WDS marker from other pages through Sources.
 */
#include "plugins/trx5720/pages/radio/multi_ssid_page.h"

#include "common/controls/notify_combo_box.h"
#include "common/controls/page_binder.h"
#include "plugins/trx5720/pages/page_sources.h"
#include "plugins/trx5720/pages/wireless/wireless_tables.h"

namespace Trx5720 {

namespace {

// Hundredths of a second.
constexpr int kTrxMssidBandTimeout = 1000;

} // namespace

CMultiSsidPage::CMultiSsidPage(QWidget *parent)
    : CRadioMultiSsidPage(TrxRadio::Record(), parent)
{
    // The band the list names, as the device reports it.
    m_bandValue = new CNotifyComboBox(this);
    m_bandValue->setObjectName(QStringLiteral("mssidBandValue"));
    m_bandValue->hide();
    Guard([this] {
        m_band = new CPageBinder(this);
        m_band->SetTable(TrxRadioMib::kBand, MVT_SV, 0, QStringLiteral("Band"));
        m_band->Bind(TrxRadioMib::BandBand, m_bandValue);
        connect(m_band, &CPageBinderBase::BusyChanged, this, [this] { NoteBusyChange(); });
    });
}

int CMultiSsidPage::ApModeIndex(int) const
{
    return Sources().apModeIndex();
}

// Over a WDS link the device keeps "WDS with AP" beside Multi-SSID.
int CMultiSsidPage::MssidWdsSupport() const
{
    return Sources().overWds() != 0 ? 1 : 0;
}

QList<PageStep> CMultiSsidPage::NeighbourReads()
{
    // A band request still under way is not started again, and a failed one is reported without
    // stopping the steps that follow.
    return {PageStep::Read(m_band)
                .When([this] { return m_band && !m_band->IsBusy(); })
                .Before([this] {
                    m_band->VarList().GetAt(TrxRadioMib::BandBand)->access = AccessReadOnly;
                    m_band->VarList().GetAt(TrxRadioMib::BandAccessProtection)->access = AccessInvalid;
                })
                .ContinueOnFailure()
                .ReportFailureToPage()
                .OnResult([this](const SnmpResult &result) {
                    // After a failure the hidden box may hold an old value, so the name shown is
                    // left as it was.
                    if (result.code == 0)
                        ShowBandName(m_bandValue->currentText());
                })};
}

void CMultiSsidPage::StatesRead()
{
    // Compared by the item's text, not its index; anything other than "Enable" counts as off.
    m_mssidState = StateSelector(0)->currentText() == QLatin1String("Enable") ? 1 : 0;
}

void CMultiSsidPage::PrepareRequests()
{
    CRadioMultiSsidPage::PrepareRequests();
    // A busy binder keeps the target and timeout its running request was started with.
    if (m_band && !m_band->IsBusy()) {
        AimAtModuleAgent(m_band);
        m_band->request.timeout = kTrxMssidBandTimeout;
    }
    // The window's pane, not a message box, hears of a failure.
    for (CPageBinder *binder : {m_band, StateBinder(), TableBinder()}) {
        if (binder)
            binder->SetStatusBar(StatusBar());
    }
}

bool CMultiSsidPage::OwnRequestsBusy() const
{
    // The base page does not know the band table, so its request is added here; otherwise the page
    // would seem idle while that read runs.
    return CRadioMultiSsidPage::OwnRequestsBusy() || (m_band && m_band->IsBusy());
}

} // namespace Trx5720
