/*
 * Drives the settings page of a device with one or two radios: it builds a panel per radio, ties
 * the panels' fields to device tables through binders, and moves values both ways. A read ends in
 * OnLoaded, which marks the entries to fetch, loads the tables in order, then derives channel
 * choices, server copies and layout from what arrived. An apply goes through Check, which narrows
 * the marks to what may be written, then OrderedWrites, which lists the write steps, then
 * OnApplied, which reports and reloads. Those access marks are state shared by both directions, so
 * a read has to restore what the checks narrowed. Whether a second radio counts as present is
 * taken from the enabled state of the band selector.
 */
#include "plugins/trv6830/wireless/wireless_page.h"

#include "common/controls/list_binder.h"
#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/notify_list_ctrl.h"
#include "common/controls/notify_edit.h"
#include "common/controls/page_binder.h"
#include "common/controls/window_look.h"
#include "plugins/shell/input_edits.h"
#include "plugins/shell/page_helpers.h"
#include "plugins/shell/plugin_app.h"
#include "plugins/shell/wireless_keys.h"
#include "plugins/trv6830/mib_tables.h"
#include "plugins/trv6830/trv6830_identity.h"
#include "plugins/trv6830/option_lists.h"
#include "plugins/trv6830/pages/info_page.h"
#include "plugins/trv6830/pages/page_rules.h"
#include "plugins/trv6830/wireless/grouping_page.h"
#include "plugins/trv6830/wireless/multi_ssid_page.h"
#include "plugins/trv6830/wireless/performance_page.h"
#include "plugins/trv6830/wireless/wireless_values_dlg.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace Trv6830 {

namespace {

using namespace Trv6830Lists;

// Entries per radio of each table, in table order.
enum RadioEntry { Ssid, SsidBroadcast, Channel, ChannelList, WdsChannelList, RadioFrequency, ApMode, AutoScan,
                  kRadioEntries };
// The order is the table's order, and the field array in CreateBinders must follow it. An entry's
// place is radio * kSecurityEntries + entry: Cipher (4) of the second radio is 1 * 11 + 4 = 15.
enum SecurityEntry { Authentication, Encryption, KeyIndex, PassPhrase, Cipher, GroupKey, KeyMethod,
                     RadiusServer, RadiusPort, RadiusSecret, WepType, kSecurityEntries };
// Device-wide tables: these places take no radio offset, unlike the ones above.
enum AccountingEntry { AccountingStatus, AccountingServer, AccountingPort };
enum SecondaryRadiusEntry { SecRadiusServer, SecRadiusPort, SecRadiusSecret };
enum SecondaryStatusEntry { SecRadiusStatus, SecAccountingStatus };
// Partner fields per radio, so the WDS table is addressed as 2 * 8 = 16 entries, the second
// radio's starting at 8.
constexpr int kWdsLinks = 8;
constexpr int kKeys = 4;
// The survey column with the entry's WDS support.
constexpr int kSurveyWdsEntry = 8;
// The country list: index, name, WDS support, country ID.
enum CountryColumn { CountryIndex, CountryName, CountryWds, CountryId, kCountryEntries };

// MAC fields hold bare hexadecimal digits without separators, two for each of the six octets.
constexpr int kMacDigits = 12;
// dot11Multioverwdsconsistent's "Consistent".
constexpr int kWirelessWdsConsistent = 1;

// Whether a write of the binder would send anything.
bool WirelessHasWritableEntry(CPageBinder *binder)
{
    // The access value is a set of bits: an entry counts when its write bit is set and its invalid
    // bit is not. A table with read-only or excluded entries alone gives false, and OrderedWrites
    // then skips its request.
    for (int e = 0; e < binder->VarList().GetCount(); ++e) {
        const int access = binder->VarList().GetAt(e)->access;
        if ((access & AccessWriteOnly) && !(access & AccessInvalid))
            return true;
    }
    return false;
}
// Stands for an unused WDS partner. CheckWdsMacs puts it into blank fields before a write,
// CheckDuplicateWdsMacs does not count it as a duplicate, and ClearZeroMacs takes it off the
// screen again.
constexpr char kEmptyMac[] = "000000000000";

// The number fields of a build with ranges: a value outside its range
// becomes the nearest bound when the field is left.
QLineEdit *WirelessRangedEdit(const QString &name, QWidget *parent)
{
    struct Range
    {
        const char *name;
        int low, high;
    };
    static const Range kWirelessRanges[] = {
        {"groupKeyInterval", 300, 9999999}, {"radiusPort", 1, 65535},     {"accountingPort", 1, 65535},
        {"secAccountingPort", 1, 65535},    {"secRadiusPort", 1, 65535},  {"xaccountingPort", 1, 65535},
    };
    // The match is by exact field name, so a renamed field silently loses its range here.
    for (const Range &range : kWirelessRanges) {
        if (name == QLatin1String(range.name)) {
            auto *edit = new CNumberEdit(parent);
            edit->SetRange(range.low, range.high, true);
            return edit;
        }
    }
    // A null result says that the name has no range; no widget has been created in that case.
    return nullptr;
}

// Borrowed pointers to the table descriptions of this model; nothing here frees them. The survey
// has one table per radio, while the other tables hold both radios or device-wide values.
struct Tables
{
    const SnmpVarEntry *radio, *wdsMac, *surveyRefresh, *survey[2], *security, *wepKey, *accounting,
        *mssidEncryption, *mssidAuthentication, *secondaryRadius, *secondaryAccounting, *secondaryStatus,
        *country, *countryList, *rootApMac, *wdsConsistency;
};

const Tables &Mib()
{
    // Filled on the first call and kept for the life of the program, so later calls cost no
    // lookups.
    static const Tables tables = [] {
        const RadioTables &radio = Trv6830Mib::Radio();
        using G = RadioTables::Group;
        // The braces set every pointer to null first, so a member without an assignment below
        // would be null rather than random.
        Tables t{};
        t.radio = radio.Table(G::Basic);
        t.wdsMac = radio.Table(G::WdsPartners);
        t.surveyRefresh = radio.Table(G::SiteSurveyRefresh);
        t.survey[0] = radio.Table(G::SiteSurvey, 0);
        t.survey[1] = radio.Table(G::SiteSurvey, 1);
        t.security = radio.Table(G::Security);
        t.wepKey = radio.Table(G::WepKeys);
        t.accounting = radio.Table(G::Accounting);
        t.mssidEncryption = radio.Table(G::MssidEncryption);
        t.mssidAuthentication = radio.Table(G::MssidAuthentication);
        t.secondaryRadius = radio.Table(G::SecondaryRadius);
        t.secondaryAccounting = radio.Table(G::SecondaryAccounting);
        t.secondaryStatus = radio.Table(G::SecondaryServerStatus);
        t.country = radio.Table(G::Country);
        t.countryList = radio.Table(G::CountryList);
        t.rootApMac = radio.Table(G::RootApMac);
        t.wdsConsistency = radio.Table(G::OverWdsConsistent);
        return t;
    }();
    return tables;
}

} // namespace

// The order matters at the end: CreateBinders binds fields of the panels and of the values dialog,
// so both must exist before it runs. Both panels are built even for one radio, because later loops
// go over m_bands without testing for null.
CWirelessPage::CWirelessPage(QWidget *parent) : CPluginPage(QStringLiteral("Wireless"), parent)
{
    m_bandSelector = new CNotifyComboBox(this);
    m_bandSelector->setObjectName(QStringLiteral("band"));
    Form()->addRow(tr("Wireless Band"), m_bandSelector);
    // A one-radio build of these pages offers its one radio (instance .1)
    // under the 11g name, with the selector fixed.
    if (IsDualBand()) {
        m_bandSelector->addItems({tr("IEEE 802.11a"), tr("IEEE 802.11g")});
    } else {
        m_bandSelector->addItem(tr("IEEE 802.11g"));
        // Disabling the selector also settles the radio count, since SecondRadio reads this
        // enabled state.
        m_bandSelector->setEnabled(false);
        // A survey list read can end without StartSiteSurvey having run, as after a mode change,
        // and SetSurveyControlsEnabled then uses this flag. False keeps the selector of a
        // one-radio build fixed.
        m_secondRadioAtSurvey = false;
    }
    // Chosen before SelectionChanged is connected below, so OnSelchangeBand cannot run while the
    // stack and panels are still missing.
    m_bandSelector->setCurrentIndex(0);
    m_stack = new QStackedWidget(this);
    const RadioModel record = BandRecord();
    for (int radio = 0; radio < 2; ++radio) {
        m_bands[radio] = new CRadioBandPanel(record, BandViewOf(radio), radio, this);
        auto *scroll = new QScrollArea(m_stack);
        // Lets the panel take the width of the scroll area instead of staying at its own size
        // hint.
        scroll->setWidgetResizable(true);
        scroll->setWidget(m_bands[radio]);
        m_stack->addWidget(scroll);
    }
    Form()->addRow(m_stack);
    // The radios' panels take the page's height (their sections come and
    // go with the AP mode and the security kind).
    GrowRow(m_stack);
    // The band and the radio's rows share one field column.
    FormColumns::Align(this);
    m_values = new CWirelessValuesDlg(this);
    m_apply = new QPushButton(tr("Apply"), this);
    m_apply->setObjectName(QStringLiteral("apply"));
    Form()->addRow(m_apply);
    connect(m_apply, &QPushButton::clicked, this, [this] { Apply(); });
    connect(m_bandSelector, &CNotifyComboBox::SelectionChanged, this, &CWirelessPage::OnSelchangeBand);
    SetStatusTexts({});
    CreateBinders();
}

CWirelessPage::~CWirelessPage() = default;

// Works on a copy of the shared radio model, so the changes made for this page do not reach other
// users of the model.
RadioModel CWirelessPage::BandRecord()
{
    RadioModel model = Trv6830Mib::Radio().Model();
    model.isValidServer = Trv6830Rules::IsValidIpAddress;
    const ModelIdentity &identity = ThisModelIdentity();
    // One identity flag sets three things: the secondary rows shown always, an 802.1x section
    // without secondary servers, and plain server rows there.
    model.secondaryRowsAlways = identity.wirelessSecondaryServersAlways;
    // The single-band build's 802.1x section: no secondary servers, and its
    // servers in plain rows.
    model.dot1xWithoutSecondary = identity.wirelessSecondaryServersAlways;
    model.dot1xServerGroupsPlain = identity.wirelessSecondaryServersAlways;
    if (identity.wirelessNumberRanges)
        model.makeEdit = WirelessRangedEdit;
    return model;
}

// Describes how one panel differs from the other. The result depends on the radio's place and on
// whether the first radio is an 802.11a one.
RadioBandView CWirelessPage::BandViewOf(int radio)
{
    RadioBandView view;
    // The object name follows the place of the radio and not its standard: the only radio of a
    // one-radio build is "band11a" here although its band below is "11g".
    view.objectName = radio == 0 ? "band11a" : "band11g";
    // The single-band build's second page (never shown) labels its SSID as
    // the first does.
    view.ssidLabel = radio == 0 || !IsDualBand() ? QT_TRANSLATE_NOOP("CRadioBandPanel", "SSID")
                                                 : QT_TRANSLATE_NOOP("CRadioBandPanel", "Wireless Network Name (SSID)");
    // The first radio of the dual-band model is its 802.11a radio; a
    // one-radio build's only radio is named 11g.
    view.band = radio == 0 && FirstRadioIs11a() ? QStringLiteral("11a") : QStringLiteral("11g");
    // The first radio: partner MACs in upper case as typed, the country
    // row; only the 802.11g radio reaches the 802.1x section (by the
    // device's value).
    view.upperCaseMacs = radio == 0;
    view.countryRow = radio == 0;
    view.dot1xByValue = radio == 1 || !FirstRadioIs11a();
    return view;
}

// Follows a new AP mode: tells the user if Multi-SSID ends, updates the panel's Multi-SSID state,
// then refreshes the root AP's SSID and the survey list. The survey is read again because
// LoadSiteSurvey filters its rows by whether the mode is a WDS mode.
void CWirelessPage::OnApModeChosen(int radio)
{
    CRadioBandPanel *page = m_bands[radio];
    QComboBox *mode = page->F().apMode;
    const int index = mode->currentIndex();
    const bool first11a = radio == 0 && FirstRadioIs11a();
    const int mssid = MultiSsidState(first11a ? 0 : radio);
    const QString band = first11a ? QStringLiteral("IEEE802.11a") : QStringLiteral("IEEE802.11g");
    // Every mode but Access Point ends the radio's Multi-SSID ("WDS with AP"
    // not where the device runs both together).
    if (index >= 1) {
        const bool together = index == 1 && PageHelpers::ParseNumber(MssidWdsSupport(), 0) != 0;
        if (!together && mssid == 1)
            ModalSeam::Information(this, QStringLiteral("If you select \"%1\" mode,%2 MSSID will be disabled!")
                                             .arg(mode->currentText(), band));
        page->multiSsidOn = 0;
    } else if (index == 0) {
        // MultiSsidState gives -1 without a Multi-SSID page or a selection; the lower bound turns
        // that into 0, so it reads as off.
        page->multiSsidOn = qMax(0, MultiSsidState(radio));
    }
    ShowSsidAsRootAp(radio);
    LoadSiteSurvey(radio);
}

void CWirelessPage::ShowSsidAsRootAp(int radio)
{
    // The root AP's SSID starts as the radio's own; a survey row or the
    // user names another.
    if (!ThisModelIdentity().wirelessRepeaterModes)
        return;
    // The device octets of the SSID go along with its text, so the copy does not depend on the
    // displayed characters alone.
    const CRadioBandPanel::Fields &f = m_bands[radio]->F();
    CPageBinder::ShowDeviceText(f.repeaterSsid, f.ssid->text(), CPageBinder::DeviceOctets(f.ssid));
}

void CWirelessPage::SetPages(CInfoPage *info, CPerformancePage *performance)
{
    // Both pages may still be null when other methods run; those methods test for it and fall back
    // to empty text or to the lists this page read itself.
    m_info = info;
    m_performance = performance;
    // The country code arrives after the Information page's read: the auto
    // channel rule follows it.
    connect(info, &CSettingsPage::BusyChanged, this, [this](bool busy) {
        // The end of busy marks the end of a read. The rule is applied to both panels, including
        // one that is not on screen.
        if (!busy) {
            for (CRadioBandPanel *page : m_bands)
                page->ApplyAutoChannelRule();
        }
    });
}

bool CWirelessPage::SecondRadio() const
{
    // The enabled state doubles as the answer to "are there two radios". Qt also reports false
    // while a parent window is disabled, so code that disables the selector or the window must
    // save the answer first, as StartSiteSurvey does.
    return m_bandSelector->isEnabled();
}

void CWirelessPage::Mark(CPageBinder *binder, int entry, int access)
{
    // Replaces the whole access value instead of adding bits, so the last call for an entry
    // decides. The entry must be a valid index of the binder's table.
    binder->VarList().GetAt(entry)->access = access;
}

// Creates the binders and ties their entries to widgets. Entries of a missing second radio stay
// unbound, so the marking methods have to set them to AccessInvalid before a request goes out.
void CWirelessPage::CreateBinders()
{
    const Tables &t = Mib();
    // Common set-up for the single-value tables. The binder becomes a child of the page, so Qt
    // deletes it with the page, and each change of its busy state reaches NoteBusyChange.
    const auto make = [this](const SnmpVarEntry *table, CPageBinderBase::Mode mode, const char *name) {
        auto *binder = new CPageBinder(this);
        binder->SetTable(table, MVT_SV, 0, QLatin1String(name));
        binder->SetMode(mode);
        connect(binder, &CPageBinderBase::BusyChanged, this, [this] { NoteBusyChange(); });
        return binder;
    };
    // OnLoaded reads fields straight after loading the synchronous binders, for instance to
    // convert the WEP keys. Making one of those asynchronous would let that code work on old
    // values.
    const auto sync = CPageBinderBase::Synchronous;
    const auto async = CPageBinderBase::Asynchronous;
    Guard([&] {
        m_radio = make(t.radio, sync, "Wireless");
        // A second binder over the same table as m_radio with just the mode and auto scan bound.
        // It has its own requests, so the mode can be read or written alone by LoadApMode and
        // ApModeWrite.
        m_apMode = make(t.radio, sync, "AP Mode");
        m_wdsMac = make(t.wdsMac, sync, "WDS");
        m_surveyRefresh = make(t.surveyRefresh, async, "Site Survey");
        m_security = make(t.security, sync, "Security");
        m_wepKey = make(t.wepKey, sync, "WEP Key");
        m_accounting = make(t.accounting, sync, "Accounting");
        m_mssidEncryption = make(t.mssidEncryption, async, "Multi-SSID Encryption");
        m_mssidAuthentication = make(t.mssidAuthentication, async, "Multi-SSID Authentication");
        m_secondaryRadius = make(t.secondaryRadius, async, "Secondary RADIUS");
        m_secondaryAccounting = make(t.secondaryAccounting, async, "Secondary Accounting");
        m_secondaryStatus = make(t.secondaryStatus, sync, "Secondary Status");
        connect(m_surveyRefresh, &CPageBinderBase::Applied, this, &CWirelessPage::OnSiteSurveyRefreshed);
        m_country = make(t.country, sync, "Country");
        m_rootApMac = make(t.rootApMac, sync, "Root AP MAC");
        m_wdsConsistency = make(t.wdsConsistency, async, "WDS Consistency");
        // Success is remembered because ServerWrites sends this table only after the device has
        // answered a read of it.
        connect(m_wdsConsistency, &CPageBinderBase::Loaded, this,
                [this](const SnmpResult &result) { m_wdsConsistencyLoaded = result.code == 0; });
        // The country rows go into a list control of the values dialog; OnCountryListRead then
        // copies the names into the visible selector.
        m_countryList = new CPageBinder(this);
        m_countryList->SetTable(t.countryList, MVT_UMV, 1, QStringLiteral("Country"));
        m_countryList->SetListCtrl(m_values->CountryList(), false);
        connect(m_countryList, &CPageBinderBase::Loaded, this, &CWirelessPage::OnCountryListRead);
        connect(m_countryList, &CPageBinderBase::BusyChanged, this, [this] { NoteBusyChange(); });
        const int radios = SecondRadio() ? 2 : 1;
        for (int r = 0; r < radios; ++r) {
            const CRadioBandPanel::Fields &f = m_bands[r]->F();
            const CSecurityFrame::Fields &sf = m_bands[r]->Security()->F();
            const CSecurityFrame::ServerCopy &servers = sf.servers[CSecurityFrame::MainCopy];
            // The order must be that of RadioEntry, since the loop binds by position. The
            // frequency is the sixth item here and so takes entry 5 for the first radio and 8 + 5
            // = 13 for the second.
            QWidget *radioFields[] = {f.ssid, f.ssidBroadcast, f.channelValue, f.channelList,
                                      f.wdsChannelList, f.frequency, f.apMode, f.autoChannel};
            for (int e = 0; e < kRadioEntries; ++e)
                m_radio->Bind(r * kRadioEntries + e, radioFields[e]);
            m_apMode->Bind(r * kRadioEntries + ApMode, f.apMode);
            m_apMode->Bind(r * kRadioEntries + AutoScan, f.autoChannel);
            for (int k = 0; k < kWdsLinks; ++k)
                m_wdsMac->Bind(r * kWdsLinks + k, f.wdsMacs[k]);
            m_surveyRefresh->Bind(r, f.surveyRefresh);
            // Must keep the order of SecurityEntry, the WEP key type last. A swapped pair would
            // show and write one setting in the place of another without an error.
            QWidget *securityFields[] = {sf.authenticationValue, sf.encryption, sf.validKey, sf.passPhrase,
                                         sf.cipherValue, sf.groupKeyInterval, sf.keyType,
                                         servers.items[CSecurityFrame::RadiusServer],
                                         servers.items[CSecurityFrame::RadiusPort],
                                         servers.items[CSecurityFrame::RadiusSecret], sf.wepKeyType};
            for (int e = 0; e < kSecurityEntries; ++e)
                m_security->Bind(r * kSecurityEntries + e, securityFields[e]);
            for (int k = 0; k < kKeys; ++k)
                m_wepKey->Bind(r * kKeys + k, sf.keys[k]);
            // k counts from 0 while the dialog's controls are named by slot number, so kFirstSlot
            // is added for the control but not for the table entry. With the first slot at 2, k =
            // 3 means slot 5.
            for (int k = 0; k < CWirelessValuesDlg::kSlots; ++k) {
                const int slot = k + CWirelessValuesDlg::kFirstSlot;
                m_mssidEncryption->Bind(r * CWirelessValuesDlg::kSlots + k, m_values->Encryption(r, slot));
                m_mssidAuthentication->Bind(r * CWirelessValuesDlg::kSlots + k, m_values->Authentication(r, slot));
            }
            auto *list = new CListBinder(this);
            list->SetTable(t.survey[r], MVT_UMV, 1, QStringLiteral("Site Survey"));
            list->SetMode(async);
            list->SetListCtrl(f.surveyList, true);
            connect(list, &CPageBinderBase::Loaded, this, &CWirelessPage::OnSiteSurveyListRead);
            connect(list, &CPageBinderBase::BusyChanged, this, [this] { NoteBusyChange(); });
            // With one radio the second place gets no binder, which LoadSiteSurvey and OwnBinders
            // both allow for.
            m_surveyList[r] = list;
        }
        for (int r = 0; r < radios; ++r) {
            m_rootApMac->Bind(r, m_bands[r]->F().rootApMac);
            m_wdsConsistency->Bind(r, m_values->WdsConsistency(r));
        }
        // The country has one entry for the device; its ID field is in the first radio's panel.
        m_country->Bind(0, m_bands[0]->F().countryId);
        // The device-wide servers: the first radio's main copies are bound.
        const CSecurityFrame::ServerCopy &first = m_bands[0]->Security()->F().servers[CSecurityFrame::MainCopy];
        m_accounting->Bind(AccountingStatus, first.items[CSecurityFrame::AccountingMode]);
        m_accounting->Bind(AccountingServer, first.items[CSecurityFrame::AccountingServer]);
        m_accounting->Bind(AccountingPort, first.items[CSecurityFrame::AccountingPort]);
        m_secondaryRadius->Bind(SecRadiusServer, first.items[CSecurityFrame::SecRadiusServer]);
        m_secondaryRadius->Bind(SecRadiusPort, first.items[CSecurityFrame::SecRadiusPort]);
        m_secondaryRadius->Bind(SecRadiusSecret, first.items[CSecurityFrame::SecRadiusSecret]);
        m_secondaryAccounting->Bind(0, first.items[CSecurityFrame::SecAccountingServer]);
        // Without this flag the port entry has no widget, and OnLoaded marks it invalid to keep it
        // out of the request.
        if (ThisModelIdentity().wirelessSecondaryServersAlways)
            m_secondaryAccounting->Bind(1, first.items[CSecurityFrame::SecAccountingPort]);
        m_secondaryStatus->Bind(SecRadiusStatus, first.items[CSecurityFrame::SecRadiusMode]);
        m_secondaryStatus->Bind(SecAccountingStatus, first.items[CSecurityFrame::SecAccountingMode]);
    });
}

QList<CPageBinder *> CWirelessPage::OwnBinders() const
{
    // Lists the requests for which this page counts as busy. A new binder has to be added here, or
    // OwnRequestsBusy will not see it.
    QList<CPageBinder *> binders{m_radio, m_apMode, m_wdsMac, m_surveyRefresh, m_security,
                                 m_wepKey, m_accounting, m_mssidEncryption, m_mssidAuthentication,
                                 m_secondaryRadius, m_secondaryAccounting, m_secondaryStatus,
                                 m_country, m_countryList, m_rootApMac, m_wdsConsistency,
                                 m_surveyList[0], m_surveyList[1]};
    // The Multi-SSID reads this page starts are its own until they end.
    if (m_mssid)
        binders << m_mssid->StateBinder() << m_mssid->TableBinder();
    // Takes out binders that do not exist, such as the second survey list with one radio or a
    // Multi-SSID binder that is not there.
    binders.removeAll(nullptr);
    return binders;
}

bool CWirelessPage::OwnRequestsBusy() const
{
    for (const CPageBinder *binder : OwnBinders()) {
        if (binder->IsBusy())
            return true;
    }
    return false;
}

void CWirelessPage::SelectBand(int band)
{
    m_bandSelector->setCurrentIndex(band);
    // Called directly so the panel is laid out again even when the band was already the current
    // one and the selector has no change to report.
    OnSelchangeBand();
}

void CWirelessPage::OnSelchangeBand()
{
    const int band = m_bandSelector->currentIndex();
    // An index of -1 means no selection, and it must not be used to address m_bands.
    if (band < 0)
        return;
    m_stack->setCurrentIndex(band);
    m_bands[band]->UpdateLayout();
}

QString CWirelessPage::CountryCode() const
{
    // A build whose wireless page reads no country has no country rule.
    if (!ThisModelIdentity().wirelessReadsSuperMode)
        return {};
    return m_info ? m_info->CountryCode() : QString();
}

void CWirelessPage::SetGroupingPage(CGroupingPage *grouping)
{
    // Kept for EndWithLoadBalance, which turns load balancing off through this page; without it
    // that step is left out.
    m_grouping = grouping;
}

QString CWirelessPage::MssidWdsSupport() const
{
    // Empty text when there is no information page yet.
    return m_info ? m_info->MssidWdsSupport() : QString();
}

CNotifyComboBox *CWirelessPage::ApModeSelector(int radio) const
{
    return m_bands[radio]->F().apMode;
}

void CWirelessPage::SetSupportedApModes(const QString &first, const QString &second)
{
    m_supported[0] = first;
    m_supported[1] = second;
}

// Opens the tables for a full read. It has to run before every reload, because the checks of an
// apply leave many entries invalid and those would not be fetched.
void CWirelessPage::MarkForRefresh()
{
    const int radios = SecondRadio() ? 2 : 1;
    // Goes over both radios even when one is present, so that the second radio's entries are set
    // to invalid and not left with older marks.
    for (int r = 0; r < 2; ++r) {
        const bool present = r < radios;
        for (int e = 0; e < kRadioEntries; ++e) {
            // The checks do not touch the marks of m_radio, so these stay in force for the apply
            // as well. Read-only keeps the two channel lists and the frequency out of that write.
            const bool readOnly = e == ChannelList || e == WdsChannelList || e == RadioFrequency;
            Mark(m_radio, r * kRadioEntries + e, !present ? AccessInvalid : readOnly ? AccessReadOnly : AccessReadWrite);
        }
        for (int k = 0; k < kWdsLinks; ++k)
            Mark(m_wdsMac, r * kWdsLinks + k, present ? AccessReadWrite : AccessInvalid);
        Mark(m_surveyRefresh, r, present ? AccessReadWrite : AccessInvalid);
        // The WEP key type goes with the other security values, read and written as shown.
        for (int e = 0; e < kSecurityEntries; ++e)
            Mark(m_security, r * kSecurityEntries + e, present ? AccessReadWrite : AccessInvalid);
        for (int k = 0; k < kKeys; ++k)
            Mark(m_wepKey, r * kKeys + k, present ? AccessReadWrite : AccessInvalid);
        for (int k = 0; k < CWirelessValuesDlg::kSlots; ++k) {
            Mark(m_mssidEncryption, r * CWirelessValuesDlg::kSlots + k, present ? AccessReadWrite : AccessInvalid);
            Mark(m_mssidAuthentication, r * CWirelessValuesDlg::kSlots + k, present ? AccessReadWrite : AccessInvalid);
        }
    }
    // The three accounting entries belong to the device, so they are marked once, outside the loop
    // over the radios.
    for (int e = 0; e < 3; ++e)
        Mark(m_accounting, e, AccessReadWrite);
}

// Reads the rest of the page in steps that build on each other: support values first, then the
// security and radio tables, then everything derived from them. Moving the derived steps at the
// end before the loads would fill them from old fields.
void CWirelessPage::OnLoaded(const SnmpResult &)
{
    // The connection test has passed (the base ran it).
    const ModelIdentity &identity = ThisModelIdentity();
    // Asked for first because FillChannelChoices below takes its lists and the current channel
    // from the Performance page when that page has them.
    if (m_performance) {
        if (identity.wirelessReadsSuperMode)
            m_performance->LoadSuperMode();
        m_performance->LoadChannelLists();
    }
    Mark(m_secondaryStatus, SecRadiusStatus, AccessReadWrite);
    Mark(m_secondaryStatus, SecAccountingStatus, AccessReadWrite);
    AimAtModuleAgent(m_secondaryStatus);
    // The result of the read doubles as a test for secondary servers: a failed load means the
    // device does not offer them, and both panels are told so.
    m_secondaryModesRead = Guard([this] { m_secondaryStatus->Load(); });
    for (CRadioBandPanel *page : m_bands)
        page->Security()->SetSecondaryServers(m_secondaryModesRead);
    if (m_info) {
        if (identity.wirelessReadsSuperMode)
            m_info->LoadCountryCode();
        m_info->LoadMssidWdsSupport();
    }
    // Where the build writes the secondary servers whatever the modes
    // answered, they are read the same way (with the accounting port).
    const bool secondaryAlways = identity.wirelessSecondaryServersAlways;
    if (m_secondaryModesRead || secondaryAlways) {
        for (int e = 0; e < 3; ++e)
            Mark(m_secondaryRadius, e, AccessReadWrite);
        Mark(m_secondaryAccounting, 0, AccessReadWrite);
        // The second entry is the accounting port, which has a widget only in builds with the
        // flag.
        Mark(m_secondaryAccounting, 1, secondaryAlways ? AccessReadWrite : AccessInvalid);
        for (CPageBinder *binder : {m_secondaryRadius, m_secondaryAccounting}) {
            // These binders are asynchronous, so a request from an earlier read may still be
            // running; it is left to finish.
            if (!binder->IsBusy()) {
                AimAtModuleAgent(binder);
                Guard([binder] { binder->Load(); });
            }
        }
    }
    // Undoes the narrow marks an earlier apply left in the radio, security, WDS and key tables
    // before they are loaded below.
    MarkForRefresh();
    // The device's key index is shown by its place in the full list of
    // four; the Multi-SSID table read that follows restricts it again.
    const int present = SecondRadio() ? 2 : 1;
    for (int r = 0; r < present; ++r)
        m_bands[r]->Security()->RestrictValidKeys(false);
    // Both panels are prepared before the first security value arrives, as the loads below write
    // straight into their fields.
    for (CRadioBandPanel *page : m_bands)
        page->Security()->PrepareForLoad();
    Guard([this] {
        for (CPageBinder *binder : {m_radio, m_security, m_wdsMac, m_wepKey}) {
            AimAtModuleAgent(binder);
            binder->Load();
        }
        for (CPageBinder *binder : {m_mssidAuthentication, m_mssidEncryption}) {
            if (!binder->IsBusy()) {
                AimAtModuleAgent(binder);
                binder->Load();
            }
        }
        // Its own failure is in the status line; the loads go on.
        LoadMssidState();
        AimAtModuleAgent(m_accounting);
        m_accounting->Load();
        const int radios = SecondRadio() ? 2 : 1;
        // Keys can be converted now because the key table and the security table with the key type
        // have both been loaded. The interval is kept as text so that MultiSsidResets can tell
        // whether the user changed it.
        for (int r = 0; r < radios; ++r) {
            m_bands[r]->Security()->ConvertLoadedKeys();
            m_bands[r]->loadedGroupKeyInterval = m_bands[r]->Security()->F().groupKeyInterval->text();
        }
    });
    if (identity.wirelessRootApMac)
        LoadRootApMac();
    // The consistency read decides whether the apply writes it (a device
    // without it is never sent it).
    if (identity.wirelessWdsConsistency) {
        // Cleared before the read starts, so a refusal this time does not leave the answer of an
        // earlier read in force. The read is asynchronous; the Loaded handler sets the flag later.
        m_wdsConsistencyLoaded = false;
        // A device without it answers with an error: nothing to tell.
        m_wdsConsistency->SetReportsErrors(false);
        LoadWdsConsistency();
    }
    // Needs the AP mode that m_radio has just loaded. The call for a missing second radio returns
    // at once.
    for (int r = 0; r < 2; ++r)
        FillChannelChoices(r);
    for (int r = 0; r < (SecondRadio() ? 2 : 1); ++r)
        ShowSsidAsRootAp(r);
    // Runs after the loads so that the copies take the new values, and before the layout below,
    // which depends on the security fields.
    MirrorSecurityControls();
    OnSelchangeBand();
}

// Rebuilds the channel selector from the list that fits the AP mode and super mode, and selects
// the current channel in it. The selector is only a view: the value that is sent sits in
// channelValue, filled by Check.
void CWirelessPage::FillChannelChoices(int radio)
{
    if (radio == 1 && !SecondRadio())
        return;
    const CRadioBandPanel::Fields &f = m_bands[radio]->F();
    const int mode = f.apMode->currentIndex();
    if (mode < 0 || !m_performance) {
        // No mode to choose a list by: the choices stay, the device's
        // channel chosen among them.
        PageHelpers::SelectHeld(f.channel, f.channelValue->text());
        return;
    }
    // Below 0 means that the Performance page has no super mode for this radio yet.
    const int super = m_performance->SuperModeIndex(radio);
    using P = CPerformancePage;
    using L = RadioChannelList;
    const RadioModel &model = Trv6830Mib::Radio().Model();
    // Translates the kinds of list in the radio rules to the fields of the Performance page. A
    // kind missing here falls back to the plain channel list set below.
    static const std::pair<L, P::ChannelField> kWirelessPageChannelFields[] = {
        {L::Channels, P::ChannelList},
        {L::WdsChannels, P::WdsChannelList},
        {L::StaticChannels, P::StaticChannelList},
        {L::DynamicChannels, P::DynamicChannelList},
        {L::WdsStaticChannels, P::WdsStaticChannelList},
        {L::WdsDynamicChannels, P::WdsDynamicChannelList},
    };
    const L offered = RadioRules::ChannelListFor(model, mode, super);
    P::ChannelField list = P::ChannelList;
    for (const auto &[kind, field] : kWirelessPageChannelFields) {
        if (kind == offered)
            list = field;
    }
    const bool wds = RadioRules::IsWdsApMode(model, mode);
    QString choices = m_performance->ChannelText(radio, list);
    QString current = m_performance->ChannelText(radio, P::Channel);
    // Before the Performance page has read the radio: the lists this page read.
    if (super < 0) {
        // The lists this page read differ by WDS and not by super mode, so the mode alone decides
        // here. A radio in a WDS mode takes wdsChannelList, any other takes channelList.
        choices = (wds ? f.wdsChannelList : f.channelList)->text();
        current = f.channelValue->text();
    }
    PageHelpers::FillComboFromList(choices, f.channel, current);
}

void CWirelessPage::CopyServerItem(int item, QWidget *source)
{
    // Passes the value to both radios' panels, because the servers are device-wide and must read
    // the same wherever they are shown.
    for (CRadioBandPanel *page : m_bands)
        page->Security()->CopyServerItem(CSecurityFrame::ServerItem(item), source);
}

// Keeps the copies of a server field alike. A change made by code stops after the copy; after a
// user's change the visible rules, such as which rows are enabled, are worked out again too.
void CWirelessPage::OnServerItemChanged(int, int item, QWidget *source, bool byUser)
{
    CopyServerItem(item, source);
    if (!byUser)
        return;
    // The copies' rules follow their new selection.
    for (CRadioBandPanel *page : m_bands) {
        // A panel that shows no security section has no server rows to lay out again.
        if (page->Security()->ShownSection() != CSecurityFrame::NoSection)
            page->UpdateLayout();
    }
}

void CWirelessPage::MirrorSecurityControls()
{
    const int radios = SecondRadio() ? 2 : 1;
    // The 802.1x copies within each panel come first; the server items are spread over both panels
    // afterwards.
    for (int r = 0; r < radios; ++r)
        m_bands[r]->Security()->MirrorIntoDot1x();
    // The device-wide servers: the first radio's main copies are the bound ones.
    const CSecurityFrame::ServerCopy &first = m_bands[0]->Security()->F().servers[CSecurityFrame::MainCopy];
    for (int item = 0; item < CSecurityFrame::kServerItems; ++item) {
        QWidget *source = first.items[item];
        // A blank address is not spread, so the other copies keep what they hold. The primary
        // RADIUS server is the exception and is copied even when blank, and items that are not
        // addresses are copied whatever they hold.
        if (auto *address = qobject_cast<CNotifyIPAddressCtrl *>(source);
            address && address->IsBlank() && item != CSecurityFrame::RadiusServer)
            continue;
        CopyServerItem(item, source);
    }
}

// Reads the AP mode and auto scan without touching the other radio settings on screen. Returns
// false when there is no binder or the load fails.
bool CWirelessPage::LoadApMode()
{
    if (!m_apMode)
        return false;
    for (int r = 0; r < 2; ++r) {
        const int access = r == 0 || SecondRadio() ? AccessReadWrite : AccessInvalid;
        for (int e = 0; e < kRadioEntries; ++e)
            Mark(m_apMode, r * kRadioEntries + e, (e == ApMode || e == AutoScan) ? access : AccessInvalid);
    }
    AimAtModuleAgent(m_apMode);
    return Guard([this] { m_apMode->Load(); });
}

PageStep CWirelessPage::ApModeWrite()
{
    // An empty step keeps the caller's list of steps valid when there is no binder.
    if (!m_apMode)
        return PageStep::Call([] {});
    return PageStep::Write(m_apMode)
        .Before([this] {
            // The marks are set when the step runs, not when it is put together, since a
            // LoadApMode in between marks auto scan too. Here the mode alone is writable, so auto
            // scan is not sent.
            for (int r = 0; r < 2; ++r) {
                const int access = r == 0 || SecondRadio() ? AccessReadWrite : AccessInvalid;
                for (int e = 0; e < kRadioEntries; ++e)
                    Mark(m_apMode, r * kRadioEntries + e, e == ApMode ? access : AccessInvalid);
            }
            AimAtModuleAgent(m_apMode);
        })
        .ReportFailureToPage();
}

bool CWirelessPage::LoadAccounting()
{
    if (!m_accounting)
        return false;
    // Marked again before each read because CheckSecurity sets all three to invalid and reopens
    // just what it will write.
    for (int e = 0; e < 3; ++e)
        Mark(m_accounting, e, AccessReadWrite);
    AimAtModuleAgent(m_accounting);
    return Guard([this] { m_accounting->Load(); });
}

int CWirelessPage::LoadCountry()
{
    if (!m_country)
        return 0;
    Mark(m_country, 0, AccessReadWrite);
    AimAtModuleAgent(m_country);
    // The ID has to be there before the list: OnCountryListRead looks for the row that matches it.
    // If it cannot be read, the list is not requested.
    if (!Guard([this] { m_country->Load(); }))
        return 0;
    return LoadOwnBinder(m_countryList);
}

int CWirelessPage::LoadRootApMac()
{
    if (!m_rootApMac)
        return 0;
    Mark(m_rootApMac, 0, AccessReadWrite);
    // The first radio's entry is open in either build; the second is excluded when there is no
    // second radio, since nothing is bound to it.
    Mark(m_rootApMac, 1, SecondRadio() ? AccessReadWrite : AccessInvalid);
    AimAtModuleAgent(m_rootApMac);
    return Guard([this] { m_rootApMac->Load(); }) ? 1 : 0;
}

int CWirelessPage::LoadWdsConsistency()
{
    if (!m_wdsConsistency)
        return 0;
    Mark(m_wdsConsistency, 0, AccessReadWrite);
    Mark(m_wdsConsistency, 1, SecondRadio() ? AccessReadWrite : AccessInvalid);
    // The binder is asynchronous, so the answer is not there yet when this returns.
    return LoadOwnBinder(m_wdsConsistency);
}

// Turns the list read into the country selector, row for row, so a selector index is also a row of
// the list. On an error the selector is left as it was and its row is not shown from here.
void CWirelessPage::OnCountryListRead(const SnmpResult &result)
{
    if (result.code != 0) {
        ShowStatus(result.message);
        return;
    }
    ShowStatus(tr("Get OK."));
    CRadioBandPanel *first = m_bands[0];
    CNotifyListCtrl *list = m_values->CountryList();
    QComboBox *country = first->F().country;
    const QString current = first->F().countryId->text();
    country->clear();
    int found = -1;
    for (int row = 0; row < list->RowCount(); ++row) {
        country->addItem(list->ItemText(row, CountryName));
        // IDs are compared as text and the loop does not stop at a match, so if two rows had the
        // same ID, the later one would be selected.
        if (list->ItemText(row, CountryId) == current)
            found = row;
    }
    // A country the list does not name shows as its ID and stays the
    // device's unless the user chooses one.
    PageHelpers::SelectOrKeep(country, found, current);
    first->ShowCountryRow();
}

void CWirelessPage::OnCountryChanged()
{
    CRadioBandPanel *first = m_bands[0];
    const int row = first->F().country->currentIndex();
    CNotifyListCtrl *list = m_values->CountryList();
    // No selection gives -1, and a selector entry past the list has no row to take an ID from.
    // Neither changes the country.
    if (row < 0 || row >= list->RowCount())
        return;
    // This field is the one m_country writes. The flag below is what makes ServerWrites include
    // that table.
    first->F().countryId->setText(list->ItemText(row, CountryId));
    m_countryChanged = true;
    // A country without WDS keeps the radio an access point.
    QComboBox *mode = first->F().apMode;
    if (list->ItemText(row, CountryWds) == QLatin1String("0")) {
        mode->setCurrentIndex(0);
        mode->setEnabled(false);
    } else {
        mode->setEnabled(true);
    }
    first->UpdateLayout();
}

void CWirelessPage::SetMultiSsidPage(CMultiSsidPage *page)
{
    m_mssid = page;
    // Their activity counts as this page's own too, as OwnBinders lists them. Either may be null.
    for (CPageBinder *binder : {page->StateBinder(), page->TableBinder()}) {
        if (binder)
            connect(binder, &CPageBinderBase::BusyChanged, this, [this] { NoteBusyChange(); });
    }
}

int CWirelessPage::MultiSsidState(int radio) const
{
    // -1 covers both a missing page and a selector without a choice; callers that need a number
    // raise it to 0.
    return m_mssid ? m_mssid->StateSelector(radio)->currentIndex() : -1;
}

int CWirelessPage::LoadMssidState()
{
    return m_mssid ? m_mssid->LoadForNeighbour() : 0;
}

// Decides per radio whether the valid key selectors offer all four keys or "First" and "Fourth"
// alone. One active secondary SSID that is encrypted and neither Open nor Shared is enough: with
// Multi-SSID on, a row with interface 2, slot 3, both states "Enable" and "WPA-PSK" restricts the
// second radio.
void CWirelessPage::OnMultiSsidTableRead(const QList<QStringList> &rows)
{
    const int radios = SecondRadio() ? 2 : 1;
    for (int r = 0; r < radios; ++r) {
        bool restrict = false;
        for (const QStringList &row : rows) {
            // The test below reads up to column 5, so a shorter row is passed over.
            if (row.size() < 6)
                continue;
            const QString auth = row[4];
            if (row[0] == QString::number(r + 1) && row[1] != QLatin1String("1") && m_bands[r]->multiSsidOn == 1
                && row[2].contains(QLatin1String("Enable")) && row[5].contains(QLatin1String("Enable"))
                && !auth.contains(QLatin1String("Open")) && !auth.contains(QLatin1String("Shared"))) {
                restrict = true;
                break;
            }
        }
        // Called with false as well, which gives back all four keys once no row asks for the
        // limit.
        m_bands[r]->Security()->RestrictValidKeys(restrict);
    }
}

void CWirelessPage::SetSurveyControlsEnabled(bool enabled)
{
    for (CRadioBandPanel *page : m_bands)
        page->F().scan->setEnabled(enabled);
    m_apply->setEnabled(enabled);
    // Uses the radio count saved when the survey began, since SecondRadio would see the selector
    // that this method itself disabled and answer false.
    m_bandSelector->setEnabled(enabled && m_secondRadioAtSurvey);
    if (QWidget *frame = window())
        frame->setEnabled(enabled);
}

// Asks the device for a new scan. The work goes on in OnSiteSurveyRefreshed when the asynchronous
// write has ended, and in OnSiteSurveyListRead after the list has been read.
void CWirelessPage::StartSiteSurvey(int radio)
{
    if (radio == 0 || radio == 1) {
        // Index 1 asks for a scan. It also records which radio was meant, because
        // OnSiteSurveyRefreshed finds it by this value; so the other radio is put to 0 and
        // excluded from the write.
        m_bands[radio]->F().surveyRefresh->setCurrentIndex(1);
        m_bands[1 - radio]->F().surveyRefresh->setCurrentIndex(0);
        Mark(m_surveyRefresh, radio, AccessReadWrite);
        Mark(m_surveyRefresh, 1 - radio, AccessInvalid);
        m_bands[radio]->F().scan->setEnabled(false);
    }
    // Must come before the controls are disabled, as that changes what SecondRadio returns.
    m_secondRadioAtSurvey = SecondRadio();
    SetSurveyControlsEnabled(false);
    ShowStatus(tr("Detect..."));
    AimAtModuleAgent(m_surveyRefresh);
    if (!Guard([this] { m_surveyRefresh->Apply(true, true); })) {
        // Nothing runs: the controls come back at once, the reason stays shown.
        SetSurveyControlsEnabled(true);
    }
}

void CWirelessPage::OnSiteSurveyRefreshed(const SnmpResult &result)
{
    if (result.code != 0) {
        ShowStatus(result.message);
        SetSurveyControlsEnabled(true);
        return;
    }
    ShowStatus(tr("Reresh..."));
    for (int r = 0; r < 2; ++r) {
        // Set back to 0 after the list read is started, so the next scan begins with no radio
        // marked.
        if (m_bands[r]->F().surveyRefresh->currentIndex() == 1) {
            LoadSiteSurvey(r);
            m_bands[r]->F().surveyRefresh->setCurrentIndex(0);
            return;
        }
    }
}

void CWirelessPage::LoadSiteSurvey(int radio)
{
    // Does nothing for a radio without a list or while that list is being read, so two reads never
    // share one list.
    if (radio < 0 || radio > 1 || !m_surveyList[radio] || m_surveyList[radio]->IsBusy())
        return;
    CListBinder *list = m_surveyList[radio];
    list->SetRowNumber(1);
    // In the WDS modes the WDS support entry is the key, and rows with "0" there are skipped. -1
    // names no key entry, so the other modes list every network.
    const bool wds = m_bands[radio]->IsWdsMode();
    list->SetKeyEntry(wds ? kSurveyWdsEntry : -1);
    list->SetSkipText(QStringLiteral("0"));
    AimAtModuleAgent(list);
    Guard([list] { list->Load(); });
}

void CWirelessPage::OnSiteSurveyListRead(const SnmpResult &result)
{
    // Runs for success and failure alike, otherwise a failed read would leave the window disabled.
    SetSurveyControlsEnabled(true);
    ShowStatus(result.code != 0 ? result.message : tr("Get OK."));
}

// Shows the radio a message is about before returning it, so that the field named in the check is
// on screen. A negative band leaves the selection alone.
PageCheck CWirelessPage::Refusal(int band, const QString &message, QWidget *field, bool selectAll)
{
    if (band >= 0)
        SelectBand(band);
    PageCheck check(message, field, selectAll);
    check.bringToFront = false;
    return check;
}

// Runs the checks in a fixed order and returns the first refusal. On the way it also marks what
// will be written and completes the fields, so a pass leaves the page ready for OrderedWrites.
PageCheck CWirelessPage::Check()
{
    const int radios = SecondRadio() ? 2 : 1;
    for (int r = 0; r < radios; ++r) {
        // Indexes 1 and 2 are the two WDS modes, the same pair CheckWdsMacs tests. Syncing first
        // means that the checks below see the fields that are sent.
        const int mode = m_bands[r]->F().apMode->currentIndex();
        m_bands[r]->Security()->SyncBoundSecurity(mode == 1 || mode == 2);
    }
    // These two do not change a WDS field, so a refusal can return directly.
    for (const auto step : {&CWirelessPage::CheckSsids, &CWirelessPage::CheckDuplicateWdsMacs}) {
        PageCheck check = (this->*step)();
        if (!check.Passed())
            return check;
    }
    // CheckWdsMacs may already have filled blank partner fields with the empty address when it or
    // a later check refuses. The shown panel is cleared so that the user does not find zeros
    // nobody typed.
    for (const auto step : {&CWirelessPage::CheckWdsMacs, &CWirelessPage::CheckRootApRows,
                            &CWirelessPage::CheckSecurity}) {
        PageCheck check = (this->*step)();
        if (!check.Passed()) {
            m_bands[qMax(0, m_bandSelector->currentIndex())]->ClearZeroMacs();
            return check;
        }
    }
    // The channel chosen goes into the field that is sent (a selector
    // without a choice leaves the channel read).
    for (int r = 0; r < radios; ++r)
        PageHelpers::TakeChoice(m_bands[r]->F().channel, m_bands[r]->F().channelValue);
    return PageCheck::Pass();
}

// Three passes over the radios, one per rule, so the rule comes before the radio: a length refusal
// on the second radio is shown before a blank refusal on the first.
PageCheck CWirelessPage::CheckSsids()
{
    const int radios = SecondRadio() ? 2 : 1;
    const QString firstBand = FirstRadioIs11a() ? QStringLiteral("11a") : QStringLiteral("11g");
    const auto band = [&](int r) { return r == 0 ? firstBand : QStringLiteral("11g"); };
    for (int r = 0; r < radios; ++r) {
        QLineEdit *ssid = m_bands[r]->F().ssid;
        // Length is measured in the octets the device stores, which can be more than the
        // characters shown.
        if (const RadioVerdict verdict = RadioRules::CheckSsidLength(CPageBinder::DeviceOctets(ssid), band(r));
            !verdict.Passed())
            return Refusal(r, verdict.message, ssid);
    }
    for (int r = 0; r < radios; ++r) {
        QLineEdit *ssid = m_bands[r]->F().ssid;
        if (const RadioVerdict verdict = RadioRules::CheckSsidBlank(ssid->text()); !verdict.Passed())
            return Refusal(r, verdict.message, ssid);
    }
    for (int r = 0; r < radios; ++r) {
        QLineEdit *ssid = m_bands[r]->F().ssid;
        const RadioVerdict verdict = RadioRules::CheckSsidPresent(Trv6830Mib::Radio().Model(), ssid->text(), band(r));
        if (!verdict.Passed())
            return Refusal(r, verdict.message, ssid);
    }
    return PageCheck::Pass();
}

// Compares each partner with those before it, 28 pairs for eight fields, in upper case so that
// "ab" and "AB" match. The lists are per radio: one address may be used on both radios. It does
// not look at the AP mode, so leftovers in hidden fields count too.
PageCheck CWirelessPage::CheckDuplicateWdsMacs()
{
    const int radios = SecondRadio() ? 2 : 1;
    for (int r = 0; r < radios; ++r) {
        QStringList macs;
        for (int k = 0; k < kWdsLinks; ++k)
            macs << m_bands[r]->F().wdsMacs[k]->text().toUpper();
        for (int j = kWdsLinks - 1; j >= 1; --j) {
            for (int i = 0; i < j; ++i) {
                if (macs[j] == macs[i] && !macs[j].isEmpty() && macs[j] != QLatin1String(kEmptyMac)) {
                    const QString band = r == 0 && FirstRadioIs11a() ? QStringLiteral("802.11a")
                                                                          : QStringLiteral("802.11g");
                    return Refusal(-1, QStringLiteral("Exist same MAC address in %1.").arg(band), nullptr);
                }
            }
        }
    }
    return PageCheck::Pass();
}

PageCheck CWirelessPage::CheckWdsMacs()
{
    // Covers all 16 entries, also for one radio. Radios in a mode without partners skip the
    // marking below, so their addresses are not written.
    for (int e = 0; e < 2 * kWdsLinks; ++e)
        Mark(m_wdsMac, e, AccessInvalid);
    const int radios = SecondRadio() ? 2 : 1;
    for (int r = 0; r < radios; ++r) {
        const CRadioBandPanel::Fields &f = m_bands[r]->F();
        const int mode = f.apMode->currentIndex();
        if (mode != 1 && mode != 2)
            continue;
        for (int k = 0; k < kWdsLinks; ++k)
            Mark(m_wdsMac, r * kWdsLinks + k, AccessReadWrite);
        for (int k = 0; k < kWdsLinks; ++k) {
            QLineEdit *mac = f.wdsMacs[k];
            // The fields are filled from the top, so an empty first one means that no partner was
            // given; later fields may stay empty.
            if (k == 0 && mac->text().isEmpty())
                return Refusal(r, QStringLiteral("Please input MAC address in first blank space!"), nullptr);
            if (!mac->text().isEmpty() && mac->text().size() != kMacDigits)
                return Refusal(r, QStringLiteral("The length is %1 in IEEE802.11%2 MAC address")
                                      .arg(kMacDigits)
                                      .arg(r == 0 && FirstRadioIs11a() ? QLatin1Char('a') : QLatin1Char('g')),
                               mac, true);
            // A blank field is sent as the empty address to overwrite a partner the device may
            // still hold. With two partners entered, fields 3 to 8 go out as twelve zeros.
            if (mac->text().isEmpty())
                mac->setText(QLatin1String(kEmptyMac));
        }
    }
    return PageCheck::Pass();
}

// Repeater modes need a whole MAC address and an SSID, while client modes need the SSID alone. The
// modes are told apart by their text, so a changed mode name changes which rules apply.
PageCheck CWirelessPage::CheckRootApRows()
{
    if (!ThisModelIdentity().wirelessRootApMac)
        return PageCheck::Pass();
    // Starts with both radios excluded; a radio in neither kind of mode keeps its root AP address
    // unwritten.
    for (int r = 0; r < 2; ++r)
        Mark(m_rootApMac, r, AccessInvalid);
    const int radios = SecondRadio() ? 2 : 1;
    for (int r = 0; r < radios; ++r) {
        const CRadioBandPanel::Fields &f = m_bands[r]->F();
        const QString mode = f.apMode->currentText();
        const QString macLength = QStringLiteral("The length is %1 in IEEE802.11%2 MAC address")
                                      .arg(kMacDigits)
                                      .arg(r == 0 && FirstRadioIs11a() ? QLatin1Char('a') : QLatin1Char('g'));
        if (mode.contains(QLatin1String("Repeater"))) {
            Mark(m_rootApMac, r, AccessReadWrite);
            if (f.rootApMac->text().isEmpty())
                return Refusal(r, QStringLiteral("Please input MAC address!"), f.rootApMac);
            if (f.rootApMac->text().size() != kMacDigits)
                return Refusal(r, macLength, f.rootApMac, true);
            if (f.repeaterSsid->text().isEmpty()) {
                // The field may be disabled at this point; the user has to be able to type the
                // SSID the message asks for.
                f.repeaterSsid->setEnabled(true);
                return Refusal(r, QStringLiteral("Please input SSID."), f.repeaterSsid);
            }
        } else if (mode.contains(QLatin1String("Client"))) {
            if (f.repeaterSsid->text().isEmpty())
                return Refusal(r, QStringLiteral("Please input the SSID!"), f.repeaterSsid);
            if (f.repeaterSsid->text().startsWith(u' '))
                return Refusal(r, QStringLiteral("The first character can't be blank."), f.repeaterSsid, true);
            // A client may leave its root AP open: written only when whole.
            if (f.rootApMac->text().size() == kMacDigits)
                Mark(m_rootApMac, r, AccessReadWrite);
        }
    }
    return PageCheck::Pass();
}

// Turns the result of a panel's check into marks. It opens entries but closes none, so
// CheckSecurity must clear the tables first, and what either radio asks of the device-wide servers
// adds up.
void CWirelessPage::MarkSecurity(int radio, const CSecurityFrame::Marks &marks)
{
    for (int e = 0; e < kSecurityEntries; ++e) {
        if (marks.entries[e])
            Mark(m_security, radio * kSecurityEntries + e, AccessReadWrite);
    }
    // Just the chosen key is written and the other three stay as they are on the device. The third
    // key (2) of the second radio is entry 1 * 4 + 2 = 6; -1 means no key.
    if (marks.key >= 0)
        Mark(m_wepKey, radio * kKeys + marks.key, AccessReadWrite);
    if (marks.secondaryRadius) {
        for (int e = 0; e < 3; ++e)
            Mark(m_secondaryRadius, e, AccessReadWrite);
    }
    if (marks.secondaryAccounting) {
        Mark(m_secondaryAccounting, 0, AccessReadWrite);
        if (ThisModelIdentity().wirelessSecondaryServersAlways)
            Mark(m_secondaryAccounting, 1, AccessReadWrite);
    }
    if (marks.accountingServer) {
        Mark(m_accounting, AccountingServer, AccessReadWrite);
        Mark(m_accounting, AccountingPort, AccessReadWrite);
    }
    if (marks.accountingStatus)
        Mark(m_accounting, AccountingStatus, AccessReadWrite);
}

PageCheck CWirelessPage::CheckSecurity()
{
    // Closes everything first, so a setting that does not belong to the chosen security is not
    // sent.
    for (CPageBinder *binder : {m_wepKey, m_security, m_accounting, m_secondaryRadius, m_secondaryAccounting}) {
        for (int e = 0; e < binder->VarList().GetCount(); ++e)
            Mark(binder, e, AccessInvalid);
    }
    const int radios = SecondRadio() ? 2 : 1;
    // Key lengths of both radios are checked before the other security rules, so no entry has been
    // opened when such a refusal returns.
    for (int r = 0; r < radios; ++r) {
        const CSecurityFrame::Refusal refusal = m_bands[r]->Security()->CheckKeyLength();
        if (!refusal.check.Passed())
            return Refusal(refusal.showRadio ? r : -1, refusal.check.message, refusal.check.field);
    }
    for (int r = 0; r < radios; ++r) {
        CSecurityFrame::Marks marks;
        const CSecurityFrame::Refusal refusal = m_bands[r]->Security()->CheckSecurity(&marks);
        if (!refusal.check.Passed())
            return Refusal(refusal.showRadio ? r : -1, refusal.check.message, refusal.check.field);
        MarkSecurity(r, marks);
    }
    return PageCheck::Pass();
}

// Builds the steps that bring the secondary SSIDs in line with new primary security: per radio an
// examination followed by its reset writes, and one closing step with the notices. An empty
// Multi-SSID table leads to no resets and no notices.
QList<PageStep> CWirelessPage::MultiSsidResets()
{
    using Column = CMultiSsidPage;
    enum Notice { EnterpriseReset, DynamicReset, KeyInUse, IntervalInUse, WpaSlots, kNotices };
    struct Reconcile
    {
        QList<QStringList> rows;
        int run[2] = {};
        int wasOn[2] = {};
        bool notice[2][kNotices] = {};
        int times[2] = {};  // the reset writes each radio needs
    };
    // Shared ownership, because the steps run after this method has returned and still pass their
    // findings to each other through it.
    auto state = std::make_shared<Reconcile>();
    state->rows = m_mssid ? m_mssid->Rows() : QList<QStringList>();
    const int radios = SecondRadio() ? 2 : 1;
    const bool together = PageHelpers::ParseNumber(MssidWdsSupport(), 0) == 1;
    int *run = state->run;
    // wasOn keeps the state from before the apply for the notices, while run may be changed below
    // by the new AP mode.
    for (int r = 0; r < 2; ++r)
        run[r] = state->wasOn[r] = m_bands[r]->multiSsidOn;
    for (int r = 0; r < radios; ++r) {
        const int mode = ApModeSelector(r)->currentIndex();
        if (mode <= 0)
            continue;
        if (together && mode == 1) {
            run[r] = 0;
            if (r == 0)
                run[1] = 0;
        } else if (m_mssid) {
            // The old state is taken before the selector is set to 0; the other way round, run
            // would come out as 0 and the slots might not be examined.
            run[r] = m_mssid->StateSelector(r)->currentIndex() == 1 ? 1 : 0;
            m_mssid->StateSelector(r)->setCurrentIndex(0);
        }
    }
    // One radio's slots against its new primary security: the resets it
    // needs into the value holder, marked for writing, and its notices.
    const auto examine = [this, state](int r) {
        auto &run = state->run;
        auto &notice = state->notice;
        const QList<QStringList> &rows = state->rows;
        const auto has = [](const QString &text, const char *part) { return text.contains(QLatin1String(part)); };
        const auto wepText = [](const QString &text) {
            return text == QLatin1String("Open System") || text == QLatin1String("Shared Key")
                   || text == QLatin1String("Open System / Shared Key");
        };
        // A row of -1 or a short row gives empty text, so a slot without a table row is not "on"
        // and drops out of the tests below without a special case.
        const auto cell = [&rows](int row, int column) {
            return row >= 0 && row < rows.size() && column < rows[row].size() ? rows[row][column] : QString();
        };
        const auto on = [&](int row) {
            return has(cell(row, Column::ColState), "Enable") && has(cell(row, Column::ColEncryption), "Enable");
        };
        constexpr int kSlots = CWirelessValuesDlg::kSlots;
        const CSecurityFrame::Fields &sf = m_bands[r]->Security()->F();
        // With Multi-SSID off there is nothing to reconcile, except in mode index 1, which is
        // examined in either case.
        if (!run[r] && m_bands[r]->F().apMode->currentIndex() != 1)
            return;
        // -1 leaves a control without a selection, and a reset puts 0 there. The unreset slots are
        // therefore blank in the dialog and, being excluded by their marks, are not sent.
        int encryption[kSlots];
        int authentication[kSlots];
        std::fill(std::begin(encryption), std::end(encryption), -1);
        std::fill(std::begin(authentication), std::end(authentication), -1);
        const int kind = m_bands[r]->Security()->Kind();
        const bool dynamic = sf.wepKeyType->currentIndex() != 0;
        // Closes the entries of both radios. That cannot drop resets of the first radio, because
        // its writes are earlier steps than the examination of the second.
        const auto excludeAll = [this] {
            for (int e = 0; e < 2 * kSlots; ++e) {
                Mark(m_mssidEncryption, e, AccessInvalid);
                Mark(m_mssidAuthentication, e, AccessInvalid);
            }
        };
        const auto reset = [&](int k, Notice flag) {
            encryption[k] = 0;
            authentication[k] = 0;
            Mark(m_mssidEncryption, r * kSlots + k, AccessReadWrite);
            Mark(m_mssidAuthentication, r * kSlots + k, AccessReadWrite);
            notice[r][flag] = true;
        };
        // The table rows of the radio's slots 2 to 8, by their keys.
        int rowOf[kSlots];
        std::fill(std::begin(rowOf), std::end(rowOf), -1);
        for (int row = 0; row < rows.size(); ++row) {
            // With the first slot at 2, index "5" becomes 3. The primary SSID (index 1) becomes -1
            // and text that is not a number becomes -2, and both are rejected by the range test.
            const int slot = cell(row, Column::ColIndex).toInt() - CWirelessValuesDlg::kFirstSlot;
            if (cell(row, Column::ColInterface) == QString::number(r + 1) && slot >= 0 && slot < kSlots)
                rowOf[slot] = row;
        }
        const bool anyRow = !rows.isEmpty();
        // Outside these four kinds, secondary SSIDs with EAP or Enterprise authentication cannot
        // stay as they are and are reset. The key entries are closed first, so just the reset
        // slots go out.
        if (kind != 4 && kind != 6 && kind != 8 && kind != 9) {
            excludeAll();
            for (int k = 0; anyRow && k < kSlots; ++k) {
                const QString auth = cell(rowOf[k], Column::ColAuthentication);
                if (on(rowOf[k]) && (has(auth, "EAP") || has(auth, "Enterprise")))
                    reset(k, EnterpriseReset);
            }
        } else if (kind == 9) {
            excludeAll();
            // Dynamic keys take the first key, so active Open or Shared slots that use "First" are
            // reset; slots with another key are left alone.
            for (int k = 0; anyRow && dynamic && k < kSlots; ++k) {
                const QString auth = cell(rowOf[k], Column::ColAuthentication);
                if (on(rowOf[k]) && (has(auth, "Open") || has(auth, "Shared"))
                    && has(cell(rowOf[k], Column::ColKeyIndex), "First"))
                    reset(k, DynamicReset);
            }
        }
        // A warning without a reset: the primary SSID and an active WEP slot use the same key, so
        // a new key value changes both.
        if ((kind >= 0 && kind <= 2) || (kind == 9 && !dynamic)) {
            if (sf.encryption->currentIndex() == 1) {
                const QString validKey = sf.validKey->currentText();
                for (int k = 0; anyRow && k < kSlots; ++k) {
                    const QString auth = cell(rowOf[k], Column::ColAuthentication);
                    if (cell(rowOf[k], Column::ColKeyIndex) == validKey && on(rowOf[k])
                        && (has(auth, "Open") || has(auth, "Shared")))
                        notice[r][KeyInUse] = true;
                }
            }
        } else if (kind != 9) {
            const QString interval = sf.groupKeyInterval->text();
            for (int k = 0; anyRow && k < kSlots; ++k) {
                if (!on(rowOf[k]))
                    continue;
                const QString auth = cell(rowOf[k], Column::ColAuthentication);
                const QString key = cell(rowOf[k], Column::ColKeyIndex);
                // A WEP slot is fine with "First" or "Fourth"; with another key a single warning
                // is enough and the loop ends. Slots that are not WEP go on to the interval test.
                if (wepText(auth)) {
                    if (key != QLatin1String("First") && key != QLatin1String("Fourth")) {
                        notice[r][WpaSlots] = true;
                        break;
                    }
                    continue;
                }
                if (interval != m_bands[r]->loadedGroupKeyInterval && !interval.isEmpty()) {
                    notice[r][IntervalInUse] = true;
                    // Remembered as the known value so that a second apply with the same interval
                    // does not warn again.
                    m_bands[r]->loadedGroupKeyInterval = interval;
                    break;
                }
            }
        }
        // The other notices change no slot, so the value controls and the write count are left
        // untouched.
        if (!notice[r][EnterpriseReset] && !notice[r][DynamicReset])
            return;
        for (int k = 0; k < kSlots; ++k) {
            const int slot = k + CWirelessValuesDlg::kFirstSlot;
            m_values->Encryption(r, slot)->setCurrentIndex(encryption[k]);
            m_values->Authentication(r, slot)->setCurrentIndex(authentication[k]);
        }
        // The two reset kinds come from branches that exclude each other, so this is 0 or 1. With
        // 1, the writes of round t = 0 run and those of t = 1 are skipped.
        state->times[r] = (notice[r][EnterpriseReset] ? 1 : 0) + (notice[r][DynamicReset] ? 1 : 0);
    };
    QList<PageStep> steps;
    for (int r = 0; r < radios; ++r) {
        // A step and not a direct call, so the second radio is examined only after the first
        // radio's writes have been handled.
        steps << PageStep::Call([examine, r] { examine(r); });
        const auto refused = [this, r](const SnmpResult &result) {
            if (result.code == 0)
                return;
            // Read by OnApplied, which then keeps this message and does not reload.
            m_resetRefused = true;
            ShowStatus(r == 0 ? tr("Multi-SSID Encrypt set error") : tr("Setting Error!"));
        };
        // Once for each reset kind that was found, each write ended before
        // the primary settings go out (which they would break otherwise).
        for (int t = 0; t < 2; ++t) {
            for (CPageBinder *binder : {m_mssidEncryption, m_mssidAuthentication}) {
                // The condition is looked up when the step is reached, since times is not known
                // before the examination has run.
                steps << PageStep::Write(binder, false, true)
                             .When([state, r, t] { return state->times[r] > t; })
                             .Before([this, binder] { AimAtModuleAgent(binder); })
                             .ReportFailureToPage()
                             .OnResult(refused);
            }
        }
    }
    steps << PageStep::Call([this, state] {
        struct NoticeText
        {
            Notice flag;
            int wanted;  // the radio's Multi-SSID state before the apply (-1: either)
            const char *text;
        };
        static const NoticeText kNoticeTexts[] = {
            // A reset changes settings the user did not touch: always told.
            {EnterpriseReset, -1,
             QT_TR_NOOP("To change authentication type of Primary SSID will change WPA-Enterprise of Secondary SSID to "
                        "non security.")},
            {DynamicReset, -1,
             QT_TR_NOOP("Setting 802.1x Dynamic will use key slot 1.\nOther Multiple SSID which uses WEP Key 1 will be set "
                        "to no security.")},
            {KeyInUse, 1, QT_TR_NOOP("Key value is used by SSID! \nTo change Key value affects other SSID settings.")},
            {IntervalInUse, 1,
             QT_TR_NOOP("Group Key Update Interval is used by SSID!\nTo change Group Key Update Interval affects other SSID "
                        "settings.")},
            {WpaSlots, 1,
             QT_TR_NOOP("WPA or PSK will use key slot 2 and 3.\nOther Multiple SSID which uses WEP key 2 and 3 will be "
                        "set to no security.")},
        };
        // Each kind of notice is shown once at most, even if both radios raised it. Kinds with
        // wanted 1 are shown only for a radio whose Multi-SSID was on before the apply.
        for (const NoticeText &n : kNoticeTexts) {
            for (int r = 0; r < 2; ++r) {
                if (state->notice[r][n.flag] && (n.wanted < 0 || state->wasOn[r] == n.wanted)) {
                    ModalSeam::Information(this, tr(n.text));
                    break;
                }
            }
        }
    });
    return steps;
}

// Puts the apply in order: Multi-SSID resets, radio, security and key tables, then the server
// tables. It relies on the marks that Check has just set.
QList<PageStep> CWirelessPage::OrderedWrites()
{
    m_resetRefused = false;
    QList<PageStep> steps = MultiSsidResets();
    steps << PageStep::Call([this] { ShowStatus(tr("Send SNMP packet,Please wait!")); });
    QList<CPageBinder *> order{m_radio, m_security, m_wdsMac, m_wepKey, m_accounting};
    order << ServerWrites();
    // A table none of whose entries the checks marked sends no request.
    for (CPageBinder *binder : std::as_const(order)) {
        // Binders and conditions are evaluated as each step runs, so a table without a writable
        // entry is passed over and does not end the apply.
        steps << PageStep::Write(binder)
                     .When([binder] { return WirelessHasWritableEntry(binder); })
                     .Before([this, binder] { AimAtModuleAgent(binder); })
                     .ReportFailureToPage();
    }
    return steps;
}

// Finishes the apply on the neighbouring pages. Returns true when load balancing can stay or there
// is no grouping page, otherwise the result of turning it off.
bool CWirelessPage::EndWithLoadBalance()
{
    if (m_performance)
        m_performance->ApplySuperMode();
    const int radios = SecondRadio() ? 2 : 1;
    bool accessPoints = true;
    for (int r = 0; r < radios; ++r)
        accessPoints = accessPoints && ApModeSelector(r)->currentIndex() == kAccessPoint;
    // Load balancing works between access points only.
    if (!accessPoints && m_grouping)
        return m_grouping->DisableLoadBalance();
    return true;
}

// Chooses the remaining tables and their order. It also sets marks and values for the country and
// the consistency table, so it is not a plain query and belongs to the building of an apply.
QList<CPageBinder *> CWirelessPage::ServerWrites()
{
    const ModelIdentity &identity = ThisModelIdentity();
    const bool secondaryAlways = identity.wirelessSecondaryServersAlways;
    QList<CPageBinder *> order;
    if (identity.wirelessRootApMac)
        order << m_rootApMac;
    // The secondary servers where the device has them (or always where the
    // build says so); written before the reload that follows the apply, so
    // it reads what was written.
    if (secondaryAlways)
        order << m_secondaryRadius << m_secondaryAccounting;
    else if (m_bands[0]->Security()->SecondaryServers())
        order << m_secondaryRadius << m_secondaryAccounting << m_secondaryStatus;
    // The country only once the user chose one from the device's list; the
    // Multi-SSID-over-WDS consistency only once it has been read.
    if (m_countryChanged) {
        // Its mark is set here since none of the checks opens this entry.
        Mark(m_country, 0, AccessReadWrite);
        order << m_country;
    }
    if (m_wdsConsistencyLoaded) {
        // The second radio's entry is closed when there is no such radio, since no control is
        // bound to it.
        for (int r = 0; r < 2; ++r) {
            const bool present = r == 0 || SecondRadio();
            Mark(m_wdsConsistency, r, present ? AccessReadWrite : AccessInvalid);
            // The build keeps Multi-SSID over WDS consistent on every apply.
            if (present && identity.wirelessWdsConsistency)
                m_values->WdsConsistency(r)->setCurrentIndex(kWirelessWdsConsistent);
        }
        order << m_wdsConsistency;
    }
    // The modes last, and only where the device answered them.
    if (secondaryAlways && m_secondaryModesRead)
        order << m_secondaryStatus;
    return order;
}

void CWirelessPage::OnApplied(const SnmpResult &result)
{
    // A refused Multi-SSID reset ended the apply before the primary
    // settings: nothing else is said or read.
    if (m_resetRefused)
        return;
    // The load balance below is handled even after a failed write, because its call stands before
    // the && with this value. Either failure then makes the whole apply count as failed.
    bool written = result.code == 0;
    if (written) {
        // Cleared on success alone, so after a failed apply the chosen country is still due to be
        // sent with the next one.
        m_countryChanged = false;
        for (int r = 0; r < 2; ++r)
            m_bands[r]->multiSsidOn = qMax(0, MultiSsidState(r));
    }
    // A refused load-balance write is the apply's failure too.
    if (ThisModelIdentity().wirelessApplyEndsLoadBalance)
        written = EndWithLoadBalance() && written;
    // Told once the load balance the apply ends has been written too.
    ShowStatus(written ? tr("Setting Success!") : tr("Setting Error!"));
    // A failed write still ends in the reload, its failure kept in sight.
    m_bands[qMax(0, m_bandSelector->currentIndex())]->ClearZeroMacs();
    // The argument tells the reload that the apply failed, so that its own messages do not cover
    // the error shown above.
    RefreshAfterApply(!written);
}

} // namespace Trv6830
