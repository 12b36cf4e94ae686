#include "plugins/trv4610/pages/wireless_page.h"

#include "common/controls/list_binder.h"
#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_list_ctrl.h"
#include "common/controls/page_binder.h"
#include "common/controls/window_look.h"
#include "plugins/shell/address_checks.h"
#include "plugins/shell/model_identity.h"
#include "plugins/shell/page_helpers.h"
#include "plugins/shell/wireless_keys.h"
#include "common/nv_exception.h"
#include "plugins/trv4610/mib_tables.h"
#include "plugins/trv4610/pages/info_page.h"
#include "plugins/trv4610/pages/multi_ssid_page.h"
#include "plugins/trv4610/pages/performance_page.h"
#include "plugins/trv4610/pages/wireless_radio_page.h"
#include "plugins/trv4610/trv4610_model.h"
#include "plugins/trv4610/wireless_tables.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QPushButton>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>

namespace {

using R = CWirelessRadioPage;
using namespace TrvWirelessMib;
const char *const kRadioTag[] = {"11a", "11g"};
const char *const kRadioLetter[] = {"a", "g"};
const char *const kKeyOrdinal[] = {"1st", "2nd", "3rd", "4th"};
// Where the first radio may be an access point only.
constexpr char kCountryAccessPointOnly[] = "GB";

// Item 1 of "Encryption"; AP modes 1 and 2 are the WDS modes.
constexpr int kWepEnabled = 1;
constexpr int kFirstWdsMode = 1;
constexpr int kLastWdsMode = 2;

// The controls each table's entries show, per radio in table order.
const R::Control kBasicControls[kBasicPerRadio] = {R::Ssid,          R::SsidBroadcast, R::ChannelValue,
                                                   R::ChannelList,   R::WdsChannelList, R::Frequency,
                                                   R::ApMode,        R::AutoScan};
const R::Control kSecurityControls[kSecurityPerRadio] = {
    R::AuthValue,  R::Encryption,   R::ValidKey,   R::PassPhrase,   R::CipherValue, R::GroupKey,
    R::KeyType,    R::RadiusServer, R::RadiusPort, R::RadiusSecret, R::WepKeyType};

constexpr PageField kBandSelector[] = {{QT_TRANSLATE_NOOP("CWirelessPage", "Wireless Band"), "band", FieldKind::Combo}};
constexpr auto kWirelessBand = FieldHandle<CNotifyComboBox>::Of(kBandSelector, "band");

// What the other radio pages read and set of each radio: its AP mode and
// automatic scan (the radio kit's basic entries) and its key WEP type (its
// security entry), in one table for a binder of its own (synchronous).
enum ApModeEntry { ApMode, AutoScan, KeyWepType, kApModeEntries };
constexpr int kApModeTableSize = 2 * kApModeEntries + 1;  // both radios and the end record

const SnmpVarEntry *ApModeTable()
{
    static const std::array<SnmpVarEntry, kApModeTableSize> table = [] {
        using Group = RadioTables::Group;
        const RadioTables &kit = TrvWirelessMib::Radio();
        std::array<SnmpVarEntry, kApModeTableSize> entries{};
        for (int radio = 0; radio < 2; ++radio) {
            SnmpVarEntry *own = &entries[radio * kApModeEntries];
            own[ApMode] = kit.Table(Group::Basic, radio)[RadioTables::BasicApMode];
            own[AutoScan] = kit.Table(Group::Basic, radio)[RadioTables::BasicAutoChannelScan];
            own[KeyWepType] = kit.Table(Group::Security, radio)[RadioTables::SecKeyWepType];
            for (int k = 0; k < kApModeEntries; ++k)
                own[k].access = AccessReadWrite;
        }
        return entries;
    }();
    return table.data();
}

bool Contains(const QString &text, const char *part)
{
    return text.contains(QLatin1String(part));
}

bool IsWpa(const QString &auth)
{
    return !Contains(auth, "Open") && !Contains(auth, "Shared") && Contains(auth, "WPA");
}

} // namespace

CWirelessPage::CWirelessPage(QWidget *parent) : CWirelessPage(Trv4610::IsDualBand(), parent) {}

CWirelessPage::CWirelessPage(bool secondRadio, QWidget *parent)
    : CPluginPage(QStringLiteral("Wireless"), parent), m_secondRadio(secondRadio)
{
    AddFields(kBandSelector);
    m_stack = new QStackedWidget(this);
    Form()->addRow(m_stack);
    GrowRow(m_stack);
    m_radios[0] = new CWireless11aPage(this, m_stack);
    m_radios[1] = new CWireless11gPage(this, m_stack);
    m_radios[0]->SetPartner(m_radios[1]);
    m_radios[1]->SetPartner(m_radios[0]);
    for (CWirelessRadioPage *radio : m_radios)
        m_stack->addWidget(radio);
    // The band and the radio's rows share one field column.
    FormColumns::Align(this);
    BandSelector()->addItems({tr("IEEE 802.11a"), tr("IEEE 802.11g")});
    connect(BandSelector(), &QComboBox::currentIndexChanged, this, &CWirelessPage::OnSelchangeBand);
    m_applyButton = new QPushButton(tr("Apply"), this);
    m_applyButton->setObjectName(QStringLiteral("1023"));
    Form()->addRow(m_applyButton);
    connect(m_applyButton, &QPushButton::clicked, this, &CWirelessPage::OnApply);
    // Values the apply reads and the page never shows.
    auto *holder = new QWidget(this);
    holder->setObjectName(QStringLiteral("valueHolder"));
    holder->hide();
    const char *const overWdsIds[] = {"1040", "1083"};
    // The holder's selectors in the order of the Multi-SSID encryption,
    // then authentication entries of each radio.
    const int holderIds[2][2 * kMssidSlots] = {{1040, 1041, 1042, 1044, 1045, 1046, 1047, 1056, 1057, 1058, 1059, 1060,
                                                1061, 1062},
                                               {1049, 1050, 1051, 1052, 1053, 1054, 1055, 1063, 1064, 1065, 1066, 1067,
                                                1068, 1069}};
    for (int radio = 0; radio < 2; ++radio) {
        m_overWdsBox[radio] = new CNotifyComboBox(this);
        m_overWdsBox[radio]->setObjectName(QLatin1String(overWdsIds[radio]));
        m_overWdsBox[radio]->hide();
        for (int k = 0; k < 2 * kMssidSlots; ++k) {
            m_mssidBoxes[radio][k] = new CNotifyComboBox(holder);
            m_mssidBoxes[radio][k]->setObjectName(QString::number(holderIds[radio][k]));
        }
    }
    CreateBinders();
    // The first radio's AP modes as its binder offers them (the country
    // rule may take all but the first away, and gives them back).
    for (int k = 0; k < ApModeSelector(0)->count(); ++k)
        m_apModeChoices << ApModeSelector(0)->itemText(k);
    for (CPageBinder *binder : {m_basic, m_security, m_wepKeys, m_wdsMac, m_accounting, m_secStatus, m_secRadius,
                                m_secAccounting, m_mssidAuthentication, m_mssidEncryption, m_overWds, m_rootMac}) {
        if (!binder)
            continue;
        QList<int> marks;
        for (int entry = 0; entry < binder->VarList().GetCount(); ++entry)
            marks << binder->VarList().GetAt(entry)->access;
        m_readMarks.append({binder, marks});
    }
    if (!m_secondRadio) {
        // One radio: the first page serves it, and the selector offers it alone.
        BandSelector()->clear();
        BandSelector()->addItem(QStringLiteral("IEEE 802.11g"));
        BandSelector()->setEnabled(false);
    }
    BandSelector()->setCurrentIndex(0);
    OnSelchangeBand();
    // While the page reads or writes, the band stays where it is and Apply
    // waits.
    connect(this, &CSettingsPage::BusyChanged, this, [this](bool busy) {
        BandSelector()->setEnabled(!busy && m_secondRadio);
        m_applyButton->setEnabled(!busy);
    });
}

CWirelessPage::~CWirelessPage()
{
    m_closing = true;
    // The page's tables answer no more: their replies arrive while the own
    // binders below wait for theirs.
    for (CPageBinder *binder : Binders())
        disconnect(binder, nullptr, this, nullptr);
    const QList<CPageBinder *> own = {m_secStatus,     m_secRadius,     m_secAccounting,  m_accounting,
                                      m_apMode,        m_surveyRefresh, m_surveyList[0],  m_surveyList[1],
                                      m_mssidEncryption, m_mssidAuthentication, m_rootMac, m_overWds};
    // Every listener goes first (the chain of reads listens through objects
    // of its own): deleting one binder waits for the others' replies.
    for (CPageBinder *binder : own) {
        if (binder)
            binder->disconnect();
    }
    m_secStatus = m_secRadius = m_secAccounting = m_accounting = m_apMode = m_surveyRefresh = nullptr;
    m_mssidEncryption = m_mssidAuthentication = m_rootMac = m_overWds = nullptr;
    m_surveyList = {};
    for (CPageBinder *binder : own)
        delete binder;
}

// The binders of both radio pages. Entries of the second radio are bound,
// read and written only with two radios; the channel lists and the
// frequency are read only.
void CWirelessPage::CreateBinders()
{
    const int radios = m_secondRadio ? 2 : 1;
    const auto bindRadios = [&](CPageBinder *binder, const R::Control *controls, int perRadio) {
        for (int radio = 0; radio < 2; ++radio) {
            for (int k = 0; k < perRadio; ++k) {
                const int entry = radio * perRadio + k;
                SnmpVarEntry *e = binder->VarList().GetAt(entry);
                e->access = radio < radios ? AccessReadWrite : AccessInvalid;
                if (radio < radios)
                    binder->Bind(entry, m_radios[radio]->W(controls[k]));
            }
        }
    };
    const auto bindFirst = [&](CPageBinder *binder, std::initializer_list<R::Control> controls) {
        int entry = 0;
        for (R::Control control : controls) {
            binder->VarList().GetAt(entry)->access = AccessReadWrite;
            binder->Bind(entry++, m_radios[0]->W(control));
        }
    };
    Guard([&] {
        m_basic = AddBinder(kBasic, MVT_SV, 0, QStringLiteral("Wireless"));
        bindRadios(m_basic, kBasicControls, kBasicPerRadio);
        for (int radio = 0; radio < radios; ++radio) {
            for (int k : {BasicChannelList, BasicWdsChannelList, BasicFrequency})
                m_basic->VarList().GetAt(radio * kBasicPerRadio + k)->access = AccessReadOnly;
        }
        m_security = AddBinder(kSecurity, MVT_SV, 0, QStringLiteral("Wireless Security"));
        bindRadios(m_security, kSecurityControls, kSecurityPerRadio);
        m_wepKeys = AddBinder(kWepKeys, MVT_SV, 0, QStringLiteral("WEP Keys"));
        const R::Control keys[] = {R::Key1, R::Key2, R::Key3, R::Key4};
        bindRadios(m_wepKeys, keys, 4);
        // The partners are read with the page; writing them belongs to the
        // apply with its checks, which marks them for it.
        m_wdsMac = AddBinder(kWdsRemoteMac, MVT_SV, 0, QStringLiteral("WDS"));
        const R::Control partners[] = {R::Wds1, R::Wds2, R::Wds3, R::Wds4, R::Wds5, R::Wds6, R::Wds7, R::Wds8};
        bindRadios(m_wdsMac, partners, kWdsPartners);
        for (int entry = 0; entry < radios * kWdsPartners; ++entry) {
            m_wdsMac->VarList().GetAt(entry)->access = AccessReadOnly;
            // An empty partner field is the device's "no partner".
            m_wdsMac->SetBlankValue(entry, QLatin1String(PageHelpers::kNoPartnerMac));
        }

        // Device-wide settings on the first radio's page; the second shows copies.
        const auto own = [this](const SnmpVarEntry *table, const QString &name, bool synchronous) {
            auto *binder = new CPageBinder(this);
            binder->SetTable(table, MVT_SV, 0, name);
            if (synchronous)
                binder->SetMode(CPageBinderBase::Synchronous);
            connect(binder, &CPageBinderBase::BusyChanged, this, [this] { NoteBusyChange(); });
            return binder;
        };
        // A revision without the secondary servers has neither their
        // tables nor their status: nothing of them is bound, read or sent.
        const RadioModel &record = TrvWirelessMib::Radio().Model();
        if (record.hasSecondaryServers) {
            m_secStatus = own(kSecServerStatus, QStringLiteral("Secondary Servers"), false);
            bindFirst(m_secStatus, {R::SecRadiusMode, R::SecAccMode});
            m_secRadius = own(kSecRadius, QStringLiteral("Secondary RADIUS"), false);
            bindFirst(m_secRadius, {R::SecRadiusServer, R::SecRadiusPort, R::SecRadiusSecret});
            m_secAccounting = own(kSecAccounting, QStringLiteral("Secondary Accounting"), false);
            bindFirst(m_secAccounting, {R::SecAccServer, R::SecAccPort});
        }
        m_accounting = own(kAccounting, QStringLiteral("Accounting"), true);
        bindFirst(m_accounting, {R::AccMode, R::AccServer, R::AccPort});

        // Read after the device-wide settings; each radio's entries only
        // where the radio is.
        const auto bindPerRadio = [&](CPageBinder *binder, int perRadio, const std::function<QWidget *(int, int)> &control) {
            for (int radio = 0; radio < radios; ++radio) {
                for (int k = 0; k < perRadio; ++k) {
                    binder->VarList().GetAt(radio * perRadio + k)->access = AccessReadWrite;
                    binder->Bind(radio * perRadio + k, control(radio, k));
                }
            }
        };
        m_mssidAuthentication = own(kMssidAuthentication, QStringLiteral("Multi-SSID Authentication"), false);
        bindPerRadio(m_mssidAuthentication, kMssidSlots,
                     [this](int radio, int k) { return MssidAuthenticationBox(radio, k); });
        m_mssidEncryption = own(kMssidEncryption, QStringLiteral("Multi-SSID Encryption"), false);
        bindPerRadio(m_mssidEncryption, kMssidSlots, [this](int radio, int k) { return MssidEncryptionBox(radio, k); });
        if (record.hasWdsConsistency) {
            m_overWds = own(kOverWdsConsistent, QStringLiteral("Over WDS"), true);
            bindPerRadio(m_overWds, 1, [this](int radio, int) { return m_overWdsBox[radio]; });
        }
        if (record.hasRepeater) {
            m_rootMac = own(kRootApMac, QStringLiteral("Root AP"), false);
            bindPerRadio(m_rootMac, 1, [this](int radio, int) { return m_radios[radio]->W(R::RootMac); });
        }

        m_apMode = own(ApModeTable(), QStringLiteral("AP Mode"), true);
        for (int radio = radios; radio < 2; ++radio) {
            for (int k = 0; k < kApModeEntries; ++k)
                m_apMode->VarList().GetAt(radio * kApModeEntries + k)->access = AccessInvalid;
        }
        for (int radio = 0; radio < radios; ++radio) {
            const int base = radio * kApModeEntries;
            m_apMode->Bind(base + ApMode, ApModeSelector(radio));
            m_apMode->Bind(base + AutoScan, AutoChannelScanBox(radio));
            m_apMode->Bind(base + KeyWepType, KeyWepTypeBox(radio));
        }

        m_surveyRefresh = new CPageBinder(this);
        m_surveyRefresh->SetTable(kSiteSurveyRefresh, MVT_SV, 0, QStringLiteral("Site Survey"));
        connect(m_surveyRefresh, &CPageBinderBase::Applied, this, &CWirelessPage::OnSiteSurveyStarted);
        connect(m_surveyRefresh, &CPageBinderBase::BusyChanged, this, [this] { NoteBusyChange(); });
        const SnmpVarEntry *surveyTables[] = {kSiteSurveyA, kSiteSurveyG};
        for (int radio = 0; radio < radios; ++radio) {
            m_surveyRefresh->Bind(radio, m_radios[radio]->W(R::SurveyRefresh));
            auto *list = new CListBinder(this);
            list->SetTable(surveyTables[radio], MVT_UMV, 1, QStringLiteral("Site Survey"));
            list->SetListCtrl(SurveyList(radio), true);
            connect(list, &CPageBinderBase::Loaded, this, &CWirelessPage::OnSiteSurveyLoaded);
            connect(list, &CPageBinderBase::BusyChanged, this, [this] { NoteBusyChange(); });
            m_surveyList[radio] = list;
        }
    });
}

void CWirelessPage::OnSelchangeBand()
{
    const int band = BandSelector()->currentIndex();
    if (band < 0 || band > 1)
        return;
    m_stack->setCurrentIndex(band);
    m_radios[band]->ApplyApModeLayout();
}

void CWirelessPage::PrepareRequests()
{
    CPluginPage::PrepareRequests();
    RestoreReadMarks();
    for (CWirelessRadioPage *radio : m_radios)
        radio->PrepareForLoad();
}

void CWirelessPage::RestoreReadMarks()
{
    for (const auto &[binder, marks] : std::as_const(m_readMarks)) {
        for (int entry = 0; entry < marks.size() && entry < binder->VarList().GetCount(); ++entry)
            binder->VarList().GetAt(entry)->access = marks[entry];
    }
}

QLineEdit *CWirelessPage::WdsMac(int radio, int index) const
{
    return m_radios[radio]->WdsMac(index);
}

void CWirelessPage::BlankZeroWdsMacs(int radio)
{
    m_radios[radio]->BlankZeroWdsMacs();
}

void CWirelessPage::OnSurveyRowClick(int radio)
{
    m_radios[radio]->OnSurveyRowClick();
}

// The connection test has passed: everything else is read one request
// after another, in this order: the secondary-server status, the country
// code and Multi-SSID/WDS support, the data-rate control, the secondary
// servers; then the RTS length, the radio tables, the Multi-SSID security,
// the Multi-SSID state and table, the accounting, and what the pages show of
// it; then the over-WDS consistency and the root AP MAC. The synchronous tables answer in turn
// like the others, so the window stays responsive. A failed radio table or
// accounting read ends the block it belongs to (the status line says why);
// the over-WDS consistency is read all the same.
void CWirelessPage::OnLoaded(const SnmpResult &result)
{
    Q_UNUSED(result);
    if (m_closing || !m_accounting)
        return;
    const QList<CPageBinder *> ownBinders = {m_secStatus,           m_secRadius,       m_secAccounting, m_accounting,
                                             m_mssidAuthentication, m_mssidEncryption, m_overWds,       m_rootMac};
    for (CPageBinder *binder : ownBinders) {
        if (binder)
            AimAtModuleAgent(binder);
    }
    m_secStatusRead = false;
    m_chainRunning = true;
    NoteBusyChange();

    auto blockFailed = std::make_shared<bool>(false);
    const auto inBlock = [blockFailed](const PageStep &step) {
        return step.When([blockFailed] { return !*blockFailed; });
    };
    // One binder's read; a failure of a table the block needs ends the block.
    const auto read = [this, blockFailed, inBlock](CPageBinder *binder, bool block) {
        const PageStep step = PageStep::Read(binder).ContinueOnFailure().OnResult(
            [this, binder, block, blockFailed](const SnmpResult &outcome) {
                if (binder == m_secStatus) {
                    // A device without the secondary servers answers with
                    // an error: the pages hide those groups, and nothing
                    // is said.
                    m_secStatusRead = outcome.code == 0;
                    for (CWirelessRadioPage *radio : m_radios)
                        radio->Security()->SetSecondaryServers(m_secStatusRead);
                } else if (binder == m_overWds && outcome.code == 0) {
                    m_overWdsSupported = 1;
                } else if (block && outcome.code != 0 && binder != m_mssidAuthentication
                           && binder != m_mssidEncryption) {
                    ShowStatus(outcome.message);
                    *blockFailed = true;
                }
            });
        return block ? inBlock(step) : step;
    };
    QPointer<CInfoPage> info = m_info;
    QPointer<CPerformancePage> performance = m_performance;
    QPointer<CMultiSsidPage> multiSsid = m_multiSsid;
    const ModelIdentity &identity = ThisModelIdentity();
    // What this device has of the optional objects decides the first reads.
    QList<PageStep> steps;
    if (m_secStatus)
        steps << read(m_secStatus, false);
    // The Information page holds the country code from its own read where
    // it reads it when it is made.
    if (!identity.infoCountryReadOnCreation)
        steps << PageStep::AfterRequestsOf(info.data(), [info] { info->LoadCountryCode(); });
    if (identity.wirelessMssidOverWds)
        steps << PageStep::AfterRequestsOf(info.data(), [info] { info->LoadMssidWdsSupport(); });
    if (identity.performanceExtraObjects)
        steps << PageStep::AfterRequestsOf(performance.data(),
                                           [performance] { performance->LoadDataRateControl(); });
    if (m_secRadius)
        steps << read(m_secRadius, false) << read(m_secAccounting, false);
    steps << QList<PageStep>{
        PageStep::AfterRequestsOf(performance.data(), [performance] { performance->LoadRtsLength(); }),
        read(m_basic, true),
        read(m_security, true),
        read(m_wdsMac, true),
        read(m_wepKeys, true),
        read(m_mssidAuthentication, true),
        read(m_mssidEncryption, true),
        // Its table's end brings UpdateKeySlots.
        inBlock(PageStep::AfterRequestsOf(multiSsid.data(), [multiSsid] { multiSsid->LoadForWirelessPage(); })),
        read(m_accounting, true),
        inBlock(PageStep::Call([this] {
            for (CWirelessRadioPage *radio : m_radios)
                radio->Panel()->loadedGroupKeyInterval = radio->Edit(R::GroupKey)->text();
            for (int radio = 0; radio < (m_secondRadio ? 2 : 1); ++radio) {
                m_radios[radio]->BlankZeroWdsMacs();
                m_radios[radio]->FillSecurityView();
            }
        })),
    };
    if (m_overWds)
        steps << read(m_overWds, false);
    if (m_rootMac)
        steps << read(m_rootMac, false);
    RunInOrder(steps, [this](const SnmpResult &) {
        m_chainRunning = false;
        ApplyCountryRule();
        MirrorSecuritySettings();
        // Every radio's channel selector shows what was just read, the band
        // in front or not: the apply sends the selectors' channels.
        for (int radio = 0; radio < (m_secondRadio ? 2 : 1); ++radio)
            m_radios[radio]->FillChannelList();
        OnSelchangeBand();
        NoteBusyChange();
    });
}

QString CWirelessPage::CountryCode() const
{
    return ThisModelIdentity().wirelessGbAccessPointOnly && m_info ? m_info->CountryCode() : QString();
}

void CWirelessPage::ApplyCountryRule()
{
    if (!ThisModelIdentity().wirelessGbAccessPointOnly || m_apModeChoices.isEmpty())
        return;
    CNotifyComboBox *modes = ApModeSelector(0);
    const QStringList offered =
        CountryCode() == QLatin1String(kCountryAccessPointOnly) ? m_apModeChoices.mid(0, 1) : m_apModeChoices;
    QStringList shown;
    for (int k = 0; k < modes->count(); ++k)
        shown << modes->itemText(k);
    if (shown == offered)
        return;
    // The device's mode stays where the list still has it; a WDS mode the
    // country forbids becomes "Access Point", which the next Apply writes.
    const int index = modes->currentIndex();
    {
        const QSignalBlocker quiet(modes);
        modes->clear();
        modes->addItems(offered);
        modes->setCurrentIndex(index >= 0 && index < offered.size() ? index : 0);
    }
    m_radios[0]->ApplyApModeLayout();
}

CNotifyComboBox *CWirelessPage::MssidEncryptionBox(int radio, int slot) const
{
    return m_mssidBoxes[radio][slot];
}

CNotifyComboBox *CWirelessPage::MssidAuthenticationBox(int radio, int slot) const
{
    return m_mssidBoxes[radio][kMssidSlots + slot];
}

void CWirelessPage::MirrorSecuritySettings()
{
    m_radios[0]->MirrorSecurityInto(m_secondRadio ? m_radios[1] : nullptr);
}

void CWirelessPage::SetInfoPage(CInfoPage *page)
{
    m_info = page;
}

void CWirelessPage::SetPerformancePage(CPerformancePage *page)
{
    m_performance = page;
}

void CWirelessPage::SetMultiSsidPage(CMultiSsidPage *page)
{
    m_multiSsid = page;
    if (page)
        connect(page, &CMultiSsidPage::TableReadForWirelessPage, this, &CWirelessPage::UpdateKeySlots,
                Qt::UniqueConnection);
}

// A radio's WEP key slots 2 and 3 belong to WPA while an enabled Multi-SSID
// of the radio (not the primary SSID) uses WPA with encryption.
void CWirelessPage::UpdateKeySlots()
{
    const CNotifyListCtrl *table = m_multiSsid ? m_multiSsid->TableList() : nullptr;
    for (int radio = 0; radio < (m_secondRadio ? 2 : 1); ++radio) {
        bool wpa = false;
        for (int row = 0; table && row < table->RowCount() && !wpa; ++row) {
            const QString auth = table->ItemText(row, 4);
            wpa = table->ItemText(row, 0) == QString::number(radio + 1) && table->ItemText(row, 1) != QLatin1String("1")
                  && m_radios[radio]->Panel()->multiSsidOn == 1 && table->ItemText(row, 2).contains(QLatin1String("Enable"))
                  && table->ItemText(row, 5).contains(QLatin1String("Enable"))
                  && !auth.contains(QLatin1String("Open")) && !auth.contains(QLatin1String("Shared"));
        }
        m_radios[radio]->LimitKeySlots(wpa);
    }
}

int CWirelessPage::MssidFlag(int radio) const
{
    return m_radios[radio]->Panel()->multiSsidOn;
}

void CWirelessPage::SetMssidFlag(int radio, int on)
{
    m_radios[radio]->Panel()->multiSsidOn = on ? 1 : 0;
}

bool CWirelessPage::RadioMssidOn(int radio) const
{
    // Each radio's own Multi-SSID state, on one radio as on two: the
    // selector the Multi-SSID page binds to that radio's instance. On a
    // single-band device that is the only radio's (instance .1), never the
    // second selector, which nothing reads there.
    const QComboBox *state = m_multiSsid ? m_multiSsid->State(radio) : nullptr;
    return state && state->currentIndex() == 1;
}

int CWirelessPage::MssidWdsSupport() const
{
    // A revision that knows no Multi-SSID over WDS gives every WDS mode up
    // the radio's Multi-SSID, whatever the Information page has read.
    if (!ThisModelIdentity().wirelessMssidOverWds)
        return 0;
    return m_info ? m_info->MssidWdsSupport() : 0;
}

bool CWirelessPage::DataRateControlled(int radio) const
{
    if (!m_performance || !m_performance->DataRateControl() || radio >= m_performance->Radios())
        return false;
    return m_performance->Fields(radio)[CRadioPerformancePage::kRateControl]->isChecked();
}

QComboBox *CWirelessPage::AccountingStatusBox() const { return m_radios[0]->PlainCombo(R::AccMode); }
QLineEdit *CWirelessPage::AccountingServerField() const { return m_radios[0]->Edit(R::AccServer); }
QLineEdit *CWirelessPage::AccountingPortField() const { return m_radios[0]->Edit(R::AccPort); }

void CWirelessPage::OnApModeChosen(int radio)
{
    m_radios[radio]->OnApModeChosen(radio);
    m_radios[radio]->ApplyApModeLayout();
}

CNotifyListCtrl *CWirelessPage::SurveyList(int radio) const
{
    return m_radios[radio]->As<CNotifyListCtrl>(R::SurveyList);
}

QPushButton *CWirelessPage::ScanButton(int radio) const
{
    return m_radios[radio]->As<QPushButton>(R::Scan);
}

int CWirelessPage::StartSiteSurvey(int radio)
{
    if (!m_surveyRefresh || radio < 0 || radio > (m_secondRadio ? 1 : 0))
        return 0;
    for (int r = 0; r < 2; ++r) {
        const bool on = r == radio && r < (m_secondRadio ? 2 : 1);
        m_radios[r]->Combo(R::SurveyRefresh)->setCurrentIndex(on ? 1 : 0);
        m_surveyRefresh->VarList().GetAt(r)->access = on ? AccessReadWrite : AccessInvalid;
    }
    ScanButton(radio)->setEnabled(false);
    SetSurveyControlsEnabled(false);
    ShowStatus(tr("Detect..."));
    AimAtModuleAgent(m_surveyRefresh);
    m_surveyRefresh->SetStatusBar(StatusBar());
    if (!Guard([this] { m_surveyRefresh->Apply(true, true); })) {
        // Nothing was sent: everything comes back at once, the reason shown.
        SetSurveyControlsEnabled(true);
        return 0;
    }
    return 1;
}

void CWirelessPage::OnSiteSurveyStarted(const SnmpResult &result)
{
    if (result.code != 0) {
        ShowStatus(result.message);
        SetSurveyControlsEnabled(true);
        return;
    }
    ShowStatus(tr("Reresh..."));
    for (int r = 0; r < (m_secondRadio ? 2 : 1); ++r) {
        QComboBox *refresh = m_radios[r]->Combo(R::SurveyRefresh);
        if (refresh->currentIndex() == 1) {
            LoadSiteSurvey(r);
            refresh->setCurrentIndex(0);
            return;
        }
    }
    SetSurveyControlsEnabled(true);
}

void CWirelessPage::LoadSiteSurvey(int radio)
{
    if (radio < 0 || radio > 1 || !m_surveyList[radio] || m_surveyList[radio]->IsBusy())
        return;
    CListBinder *list = m_surveyList[radio];
    list->SetRowNumber(1);
    const bool wds = ApModeSelector(radio)->currentText().contains(QLatin1String("WDS"));
    list->SetKeyEntry(wds ? SurveySupportWds : -1);
    list->SetSkipText(QStringLiteral("0"));
    AimAtModuleAgent(list);
    list->SetStatusBar(StatusBar());
    if (!Guard([list] { list->Load(); }))
        SetSurveyControlsEnabled(true);
}

void CWirelessPage::OnSiteSurveyLoaded(const SnmpResult &result)
{
    SetSurveyControlsEnabled(true);
    ShowStatus(result.code != 0 ? result.message : tr("Get OK."));
}

void CWirelessPage::SetSurveyControlsEnabled(bool enabled)
{
    for (int r = 0; r < 2; ++r)
        ScanButton(r)->setEnabled(enabled);
    BandSelector()->setEnabled(enabled && m_secondRadio);
    m_applyButton->setEnabled(enabled);
    if (QWidget *frame = window(); frame && frame != this)
        frame->setEnabled(enabled);
    else
        setEnabled(enabled);
}

bool CWirelessPage::OwnRequestsBusy() const
{
    if (m_chainRunning || m_writeRunning)
        return true;
    for (const CPageBinder *binder :
         {m_surveyRefresh, static_cast<CPageBinder *>(m_surveyList[0]), static_cast<CPageBinder *>(m_surveyList[1]),
          m_apMode, m_accounting, m_secStatus, m_secRadius, m_secAccounting, m_mssidEncryption,
          m_mssidAuthentication, m_rootMac, m_overWds}) {
        if (binder && binder->IsBusy())
            return true;
    }
    return false;
}

CNotifyComboBox *CWirelessPage::ApModeSelector(int radio) const
{
    return m_radios[radio]->Combo(R::ApMode);
}

QCheckBox *CWirelessPage::AutoChannelScanBox(int radio) const
{
    return m_radios[radio]->As<QCheckBox>(R::AutoScan);
}

QComboBox *CWirelessPage::KeyWepTypeBox(int radio) const
{
    return m_radios[radio]->PlainCombo(R::WepKeyType);
}

int CWirelessPage::LoadApMode()
{
    if (!m_apMode)
        return 0;
    const bool second = m_secondRadio;
    for (int entry = 0; entry < 2 * kApModeEntries; ++entry)
        m_apMode->VarList().GetAt(entry)->access =
            entry < kApModeEntries || second ? AccessReadWrite : AccessInvalid;
    AimAtModuleAgent(m_apMode);
    if (!Guard([&] { m_apMode->Load(); }))
        return 0;
    m_wepTypesRead = true;
    return 1;
}

PageStep CWirelessPage::ApModeWrite()
{
    if (!m_apMode)
        return PageStep::Call([] {});
    return PageStep::Write(m_apMode)
        .Before([this] {
            for (int entry = 0; entry < 2 * kApModeEntries; ++entry) {
                const bool write = entry % kApModeEntries == ApMode && (entry < kApModeEntries || m_secondRadio);
                m_apMode->VarList().GetAt(entry)->access = write ? AccessReadWrite : AccessInvalid;
            }
            AimAtModuleAgent(m_apMode);
        })
        .ReportFailureToPage();
}

int CWirelessPage::LoadAccounting()
{
    if (!m_accounting)
        return 0;
    AimAtModuleAgent(m_accounting);
    return Guard([&] { m_accounting->Load(); }) ? 1 : 0;
}

CNotifyComboBox *CWirelessPage::BandSelector() const
{
    return Field(kWirelessBand);
}

int CWirelessPage::BandOf(const QWidget *field) const
{
    for (int radio = 0; radio < 2; ++radio) {
        if (field && m_radios[radio]->isAncestorOf(field))
            return radio;
    }
    return -1;
}

PageCheck CWirelessPage::Check()
{
    for (const auto &check : {&CWirelessPage::CheckSsid, &CWirelessPage::CheckSecurity}) {
        for (int radio = 0; radio < (m_secondRadio ? 2 : 1); ++radio) {
            PageCheck refusal = (this->*check)(radio);
            if (!refusal.Passed())
                return refusal;
        }
    }
    return PageCheck::Pass();
}

PageCheck CWirelessPage::CheckSsid(int radio) const
{
    auto *field = m_radios[radio]->Edit(R::Ssid);
    const QString ssid = field->text();
    const QString tag = QLatin1String(kRadioTag[radio]);
    for (const RadioVerdict &verdict :
         {RadioRules::CheckSsidBlank(ssid), RadioRules::CheckSsidLength(CPageBinder::DeviceOctets(field), BandTag(radio))}) {
        if (!verdict.Passed())
            return {verdict.message, field, true};
    }
    // The window's own text (the page's Apply has no "!").
    if (ssid.isEmpty())
        return {tr("Please Input SSID in %1!").arg(tag), field, true};
    const QString inUse = m_multiSsid ? m_multiSsid->SsidInUse(radio, ssid) : QString();
    if (!inUse.isEmpty())
        return {tr("The %1 Primary SSID's SSID is same as Multi-SSID").arg(tag) + inUse, field, true};
    return PageCheck::Pass();
}

PageCheck CWirelessPage::CheckSecurity(int radio) const
{
    const QString auth = m_radios[radio]->PlainCombo(R::AuthValue)->currentText();
    if (IsWpa(auth)) {
        if (PageHelpers::IsRadiusKind(auth)) {
            auto *server = m_radios[radio]->Edit(R::RadiusServer);
            if (!PluginPages::IsValidIpAddress(server->text()))
                return {tr("Please Input valid IP address!"), server};
            auto *port = m_radios[radio]->Edit(R::RadiusPort);
            if (const RadioVerdict verdict = RadioRules::CheckPort(port->text()); !verdict.Passed())
                return {verdict.message, port};
        } else if (PageHelpers::IsPassPhraseKind(auth)) {
            PageCheck refusal = PassPhraseRefusal(radio);
            if (!refusal.Passed())
                return refusal;
        }
        return GroupKeyRefusal(radio);
    }
    if (!PageHelpers::IsWepKeyKind(auth) || m_radios[radio]->PlainCombo(R::Encryption)->currentIndex() != kWepEnabled)
        return PageCheck::Pass();
    auto *keyIndex = m_radios[radio]->PlainCombo(R::ValidKey);
    const int key = m_radios[radio]->ActiveKey();
    if (key < 0 || key > 3) {
        PageCheck refusal{tr("Please select key index"), keyIndex};
        refusal.bringToFront = false;
        return refusal;
    }
    QLineEdit *field = m_radios[radio]->Key(key);
    if (field->text().size() != field->maxLength())
        return {tr("The Length of the %1 key in IEEE802.%2 must be %3!")
                    .arg(QLatin1String(kKeyOrdinal[key]), QLatin1String(kRadioTag[radio]))
                    .arg(field->maxLength()),
                field, true};
    return PageCheck::Pass();
}

QStringList CWirelessPage::SecurityKeys(int radio) const
{
    const QString r = QStringLiteral("config/%1/").arg(QLatin1String(kRadioLetter[radio]));
    const QString auth = m_radios[radio]->PlainCombo(R::AuthValue)->currentText();
    QStringList keys;
    if (PageHelpers::IsWepKeyKind(auth)) {
        keys << r + QStringLiteral("wep_status");
        if (m_radios[radio]->PlainCombo(R::Encryption)->currentIndex() == kWepEnabled) {
            keys << r + QStringLiteral("active_key_index") << r + QStringLiteral("wepkey/wepkey_entry/len")
                 << r + QStringLiteral("wepkey/wepkey_entry:%1/value")
                            .arg(m_radios[radio]->ActiveKey() + 1);
        }
    } else if (Contains(auth, "WPA")) {
        keys << r + QStringLiteral("cipher_type") << r + QStringLiteral("group_key_update_interval");
        if (PageHelpers::IsRadiusKind(auth))
            keys << r + QStringLiteral("radius_server") << r + QStringLiteral("radius_port")
                 << r + QStringLiteral("radius_secret");
        else if (PageHelpers::IsPassPhraseKind(auth))
            keys << r + QStringLiteral("passphrase");
    }
    const int apMode = m_radios[radio]->PlainCombo(R::ApMode)->currentIndex();
    if (apMode >= kFirstWdsMode && apMode <= kLastWdsMode)
        keys << r + QStringLiteral("root_mac_set");
    return keys;
}

QStringList CWirelessPage::ConfigKeys() const
{
    QStringList keys;
    for (const char *key : {"ap_mode", "ssid", "ssid_suppress", "channel", "channel_scan", "auth_type"}) {
        for (const char *radio : kRadioLetter)
            keys << QStringLiteral("config/%1/%2").arg(QLatin1String(radio), QLatin1String(key));
    }
    return keys + SecurityKeys(0) + SecurityKeys(1);
}

// ---------------------------------------------------------------------------
// The checks of the page's own Apply.

namespace {

// Authentication indices of the bound selector: 0 to 2 the WEP kinds,
// 4 6 8 the Enterprise kinds, 9 802.1x.
constexpr int kLastWepKind = 2;
constexpr int kDot1x = 9;
constexpr int kDynamicWep = 1;        // "Dynamic" of the key WEP type

bool IsEnterpriseKind(int auth) { return auth == 4 || auth == 6 || auth == 8; }

// Marks entry `entry` of the binder's copy for the next set, or leaves it out.
void Mark(CPageBinder *binder, int entry, bool send = true)
{
    if (binder && entry >= 0 && entry < binder->VarList().GetCount())
        binder->VarList().GetAt(entry)->access = send ? AccessReadWrite : AccessInvalid;
}

void MarkAllOff(CPageBinder *binder)
{
    for (int entry = 0; binder && entry < binder->VarList().GetCount(); ++entry)
        Mark(binder, entry, false);
}

} // namespace

QString CWirelessPage::BandTag(int radio) const
{
    return QLatin1String(radio == 0 && m_secondRadio ? "11a" : "11g");
}

PageCheck CWirelessPage::PassPhraseRefusal(int radio) const
{
    auto *phrase = m_radios[radio]->Edit(R::PassPhrase);
    const RadioVerdict verdict = RadioRules::CheckPassPhrase(CPageBinder::DeviceOctets(phrase), BandTag(radio));
    if (!verdict.Passed())
        return {verdict.message, phrase};
    return PageCheck::Pass();
}

PageCheck CWirelessPage::GroupKeyRefusal(int radio) const
{
    auto *interval = m_radios[radio]->Edit(R::GroupKey);
    const RadioVerdict verdict = RadioRules::CheckGroupKeyInterval(TrvWirelessMib::Radio().Model(), interval->text());
    if (!verdict.Passed())
        return {verdict.message, interval, false, QLatin1String(Trv4610::ModelName())};
    return PageCheck::Pass();
}

void CWirelessPage::ShowRadio(int radio)
{
    if (radio < 0 || (radio == 1 && !m_secondRadio))
        return;
    BandSelector()->setCurrentIndex(radio);
    OnSelchangeBand();
}

bool CWirelessPage::Fault(int radio, const PageCheck &refusal)
{
    ShowRadio(radio);
    ModalSeam::Message(this, ModalSeam::Icon::Warning, refusal.message, QMessageBox::Ok, refusal.caption);
    if (refusal.field) {
        refusal.field->setFocus();
        if (auto *edit = qobject_cast<QLineEdit *>(refusal.field); edit && refusal.selectAll)
            edit->selectAll();
    }
    return false;
}

bool CWirelessPage::CheckWirelessSettings()
{
    if (!CheckSsids())
        return false;
    for (int radio = 0; ThisModelIdentity().wirelessPrimarySsidCheck && radio < (m_secondRadio ? 2 : 1); ++radio) {
        if (!CheckPrimarySsid(radio))
            return false;
    }
    if (!CheckDuplicateWdsMacs() || !CheckApModeAddresses() || !CheckSecuritySettings())
        return false;
    // The radios' security texts (the RADIUS secrets) in the octets they go as.
    for (int radio = 0; radio < (m_secondRadio ? 2 : 1); ++radio) {
        const PageCheck lengths = m_radios[radio]->Security()->Rows()->CheckLengths();
        if (!lengths.Passed())
            return Fault(radio, lengths);
    }
    return true;
}

void CWirelessPage::PrepareApply()
{
    constexpr int kConsistent = 1;
    for (int radio = 0; radio < (m_secondRadio ? 2 : 1); ++radio) {
        const int mode = ApModeSelector(radio)->currentIndex();
        m_radios[radio]->Security()->SyncBoundSecurity(mode >= kFirstWdsMode && mode <= kLastWdsMode);
    }
    if (m_overWdsSupported) {
        for (CNotifyComboBox *box : m_overWdsBox) {
            if (box)
                box->setCurrentIndex(kConsistent);
        }
    }
}

CWirelessPage::MultiSsidScan CWirelessPage::ScanMultiSsids(int radio, bool active)
{
    MultiSsidScan scan;
    if (radio == 1 && !m_secondRadio)
        return scan;
    CWirelessRadioPage *page = m_radios[radio];
    if (!active && page->PlainCombo(R::ApMode)->currentIndex() != kFirstWdsMode)
        return scan;
    const CNotifyListCtrl *table = m_multiSsid ? m_multiSsid->TableList() : nullptr;
    // The radio's Multi-SSID rows by slot (Multi-SSID 1 to 7): state,
    // SSID, authentication, encryption and key index label.
    QList<QStringList> rows(kMssidSlots);
    for (int row = 0; table && row < table->RowCount(); ++row) {
        const int slot = table->ItemText(row, 1).toInt() - 2;
        if (table->ItemText(row, 0) != QString::number(radio + 1) || slot < 0 || slot >= kMssidSlots)
            continue;
        for (int column = 0; column < 7; ++column)
            rows[slot] << table->ItemText(row, column);
    }
    const auto enabled = [](const QStringList &r) {
        return !r.isEmpty() && r[2].contains(QLatin1String("Enable")) && r[5].contains(QLatin1String("Enable"));
    };
    const auto openOrShared = [](const QStringList &r) {
        return r[4].contains(QLatin1String("Open")) || r[4].contains(QLatin1String("Shared"));
    };
    const auto reset = [&](int slot) {
        scan.encryption[slot] = 0;
        scan.authentication[slot] = 0;
        Mark(m_mssidEncryption, radio * kMssidSlots + slot);
        Mark(m_mssidAuthentication, radio * kMssidSlots + slot);
    };
    const int auth = page->PlainCombo(R::AuthValue)->currentIndex();
    const bool staticWep = page->PlainCombo(R::WepKeyType)->currentIndex() != kDynamicWep;
    if (!IsEnterpriseKind(auth)) {
        for (int slot = 0; slot < kMssidSlots; ++slot) {
            Mark(m_mssidEncryption, radio * kMssidSlots + slot, false);
            Mark(m_mssidAuthentication, radio * kMssidSlots + slot, false);
        }
        for (int slot = 0; slot < kMssidSlots; ++slot) {
            const QStringList &r = rows[slot];
            if (!enabled(r))
                continue;
            const bool enterprise = r[4].contains(QLatin1String("EAP")) || r[4].contains(QLatin1String("Enterprise"));
            if (auth != kDot1x && enterprise) {
                scan.enterprise = true;
                reset(slot);
            } else if (auth == kDot1x && !staticWep && openOrShared(r) && r[6] == QLatin1String("First")) {
                scan.dynamic = true;
                reset(slot);
            }
        }
    }
    if ((auth >= 0 && auth <= kLastWepKind) || (auth == kDot1x && staticWep)) {
        if (page->PlainCombo(R::Encryption)->currentIndex() != kWepEnabled)
            return scan;
        const QString key = page->PlainCombo(R::ValidKey)->currentText();
        for (const QStringList &r : rows) {
            if (enabled(r) && openOrShared(r) && r[6] == key)
                scan.sharedKey = true;
        }
    } else if (auth != kDot1x) {
        static const QStringList kWepKinds = {QStringLiteral("Open System"), QStringLiteral("Shared Key"),
                                              QStringLiteral("Open System / Shared Key")};
        for (const QStringList &r : rows) {
            if (!enabled(r))
                continue;
            if (kWepKinds.contains(r[4])) {
                if (r[6] != QLatin1String("First") && r[6] != QLatin1String("Fourth")) {
                    scan.keySlot = true;
                    break;
                }
                continue;
            }
            const QString interval = page->Edit(R::GroupKey)->text();
            if (interval != page->Panel()->loadedGroupKeyInterval && !page->Panel()->loadedGroupKeyInterval.isEmpty()) {
                scan.groupKey = true;
                page->Panel()->loadedGroupKeyInterval = interval;
                break;
            }
        }
    }
    return scan;
}

void CWirelessPage::WarnMultiSsidChanges(const MultiSsidScan &first, const MultiSsidScan &second)
{
    const bool on[] = {m_radios[0]->Panel()->multiSsidOn == 1, m_secondRadio && m_radios[1]->Panel()->multiSsidOn == 1};
    const auto either = [&](bool MultiSsidScan::*flag, bool always) {
        return (first.*flag && (always || on[0])) || (second.*flag && (always || on[1]));
    };
    const struct
    {
        bool MultiSsidScan::*flag;
        bool always;
        const char *text;
    } warnings[] = {
        {&MultiSsidScan::enterprise, true,
         QT_TR_NOOP("To change authentication type of Primary SSID will change WPA-Enterprise of Secondary SSID to "
                    "non security.")},
        {&MultiSsidScan::dynamic, false,
         QT_TR_NOOP("Setting 802.1x Dynamic will use key slot 1.\nOther Multiple SSID which uses WEP Key 1 will be set "
                    "to no security.")},
        {&MultiSsidScan::sharedKey, false,
         QT_TR_NOOP("Key value is used by SSID! \nTo change Key value affects other SSID settings.")},
        {&MultiSsidScan::groupKey, false,
         QT_TR_NOOP("Group Key Update Interval is used by SSID!\nTo change Group Key Update Interval affects other "
                    "SSID settings.")},
        {&MultiSsidScan::keySlot, false,
         QT_TR_NOOP("WPA or PSK will use key slot 2 and 3.\nOther Multiple SSID which uses WEP key 2 and 3 will be "
                    "set to no security.")},
    };
    for (const auto &warning : warnings) {
        if (either(warning.flag, warning.always))
            ModalSeam::Message(this, ModalSeam::Icon::Information, tr(warning.text));
    }
}

bool CWirelessPage::CheckSsids()
{
    QList<RadioText> ssids;
    QStringList bands;
    for (int radio = 0; radio < (m_secondRadio ? 2 : 1); ++radio) {
        const QLineEdit *ssid = m_radios[radio]->Edit(R::Ssid);
        ssids << RadioText{ssid->text(), CPageBinder::DeviceOctets(ssid)};
        bands << BandTag(radio);
    }
    const RadioSsidsVerdict refused = RadioRules::CheckSsids(TrvWirelessMib::Radio().Model(), ssids, bands);
    if (refused.verdict.Passed())
        return true;
    return Fault(refused.radio, {refused.verdict.message, m_radios[refused.radio]->Edit(R::Ssid)});
}

bool CWirelessPage::CheckPrimarySsid(int radio)
{
    // The Multi-SSID table as the Multi-SSID page read it: radio ("1",
    // "2"), index ("1" the primary), state, SSID. The radio's own
    // Multi-SSID state decides, on one radio as on two.
    const CNotifyListCtrl *table = m_multiSsid ? m_multiSsid->TableList() : nullptr;
    if (!table || !RadioMssidOn(radio))
        return true;
    auto *field = m_radios[radio]->Edit(R::Ssid);
    for (int row = 0; row < table->RowCount(); ++row) {
        const int index = table->ItemText(row, 1).toInt();
        if (table->ItemText(row, 0) != QString::number(radio + 1) || index <= 1
            || !table->ItemText(row, 2).contains(QLatin1String("Enable")) || table->ItemText(row, 3) != field->text())
            continue;
        return Fault(-1, {tr("The %1 Primary SSID is same as Multi-SSID%2's SSID").arg(BandTag(radio)).arg(index - 1),
                          field});
    }
    return true;
}

bool CWirelessPage::CheckDuplicateWdsMacs()
{
    for (int radio = 0; radio < (m_secondRadio ? 2 : 1); ++radio) {
        QStringList macs;
        for (int k = 0; k < kWdsPartners; ++k)
            macs << WdsMac(radio, k)->text().toUpper();
        for (int k = kWdsPartners - 1; k >= 1; --k) {
            if (macs[k].isEmpty() || macs[k] == QLatin1String(PageHelpers::kNoPartnerMac))
                continue;
            if (macs.indexOf(macs[k]) < k)
                return Fault(-1, {tr("Exist same MAC address in 802.%1.").arg(BandTag(radio)), nullptr});
        }
    }
    return true;
}

bool CWirelessPage::CheckApModeAddresses()
{
    MarkAllOff(m_wdsMac);
    MarkAllOff(m_rootMac);
    for (int radio = 0; radio < (m_secondRadio ? 2 : 1); ++radio) {
        const int mode = m_radios[radio]->PlainCombo(R::ApMode)->currentIndex();
        if (mode < kFirstWdsMode || mode > kLastWdsMode)
            continue;
        for (int k = 0; k < kWdsPartners; ++k)
            Mark(m_wdsMac, radio * kWdsPartners + k);
        if (WdsMac(radio, 0)->text().isEmpty())
            return Fault(radio, {tr("Please input MAC address in first blank space!"), nullptr});
        // An empty partner goes out as the device's "no partner" (the write
        // fills it in); a partly typed one is refused.
        for (int k = 0; k < kWdsPartners; ++k) {
            QLineEdit *mac = WdsMac(radio, k);
            if (!mac->text().isEmpty() && mac->text().size() != mac->maxLength())
                return Fault(radio, {tr("The length is %1 in IEEE802.%2 MAC address")
                                         .arg(mac->maxLength())
                                         .arg(radio == 0 ? QLatin1String("11a") : QLatin1String("11g")),
                                     mac, true});
        }
    }
    return true;
}

bool CWirelessPage::CheckWepKeyLengths(bool first, bool second)
{
    const bool asked[] = {first, second};
    for (int radio = 0; radio < 2; ++radio) {
        if (!asked[radio])
            continue;
        const CSecurityFrame::Refusal refusal = m_radios[radio]->Security()->CheckKeyLength();
        if (!refusal.check.Passed())
            return Fault(refusal.showRadio ? radio : -1, refusal.check);
    }
    return true;
}

bool CWirelessPage::CheckSecuritySettings()
{
    for (CPageBinder *binder : {m_wepKeys, m_security, m_accounting, m_secRadius, m_secAccounting})
        MarkAllOff(binder);
    const int radios = m_secondRadio ? 2 : 1;
    for (int radio = 0; radio < radios; ++radio) {
        if (!CheckWepKeyLengths(radio == 0, radio == 1))
            return false;
    }
    for (int radio = 0; radio < radios; ++radio) {
        CSecurityFrame::Marks marks;
        const CSecurityFrame::Refusal refusal = m_radios[radio]->Security()->CheckSecurity(&marks, radio);
        if (!refusal.check.Passed())
            return Fault(refusal.showRadio ? radio : -1, refusal.check);
        MarkSecurity(radio, marks);
    }
    return true;
}

void CWirelessPage::MarkSecurity(int radio, const CSecurityFrame::Marks &marks)
{
    static_assert(static_cast<int>(kSecurityPerRadio) == static_cast<int>(CSecurityFrame::kEntries), "the frame marks the radio's security table");
    for (int entry = 0; entry < CSecurityFrame::kEntries; ++entry) {
        if (marks.entries[entry])
            Mark(m_security, radio * kSecurityPerRadio + entry);
    }
    if (marks.key >= 0)
        Mark(m_wepKeys, radio * 4 + marks.key);
    if (marks.secondaryRadius) {
        for (int entry = 0; entry < 3; ++entry)
            Mark(m_secRadius, entry);
    }
    if (marks.accountingStatus)
        Mark(m_accounting, 0);
    // The secondary accounting server and port go out with the primary
    // ones, its use or not.
    if (marks.accountingServer) {
        for (int entry : {1, 2})
            Mark(m_accounting, entry);
        for (int entry : {0, 1})
            Mark(m_secAccounting, entry);
    }
}

// ---------------------------------------------------------------------------
// The page's own Apply.

namespace {

constexpr int kAccessPoint = 0;

bool AnyMarked(const CPageBinder *binder)
{
    for (int entry = 0; entry < binder->VarList().GetCount(); ++entry) {
        if (binder->VarList().GetAt(entry)->access == AccessReadWrite)
            return true;
    }
    return false;
}

} // namespace

void CWirelessPage::MarkResets(int radio, const MultiSsidScan &scan)
{
    MarkAllOff(m_mssidEncryption);
    MarkAllOff(m_mssidAuthentication);
    for (int slot = 0; slot < kMssidSlots; ++slot) {
        CNotifyComboBox *encryption = MssidEncryptionBox(radio, slot);
        CNotifyComboBox *authentication = MssidAuthenticationBox(radio, slot);
        encryption->setCurrentIndex(scan.encryption[slot]);
        authentication->setCurrentIndex(scan.authentication[slot]);
        if (scan.encryption[slot] >= 0)
            Mark(m_mssidEncryption, radio * kMssidSlots + slot);
        if (scan.authentication[slot] >= 0)
            Mark(m_mssidAuthentication, radio * kMssidSlots + slot);
    }
}

void CWirelessPage::OnApply()
{
    if (m_closing || IsBusy() || !m_basic)
        return;
    const int radios = m_secondRadio ? 2 : 1;
    PrepareApply();
    // A fault has shown its message; nothing is sent and every field keeps
    // what the user typed.
    if (!CheckWirelessSettings())
        return;

    // Multi-SSID switched off where the AP mode leaves it no room: in a WDS
    // mode, unless the device keeps Multi-SSIDs with WDS and the mode is
    // "WDS with AP". Each radio's own state selector, on one radio as on
    // two; the write stores them in the radios' flags once it succeeded.
    bool active[2] = {m_radios[0]->Panel()->multiSsidOn == 1, m_radios[1]->Panel()->multiSsidOn == 1};
    const int mssidWithWds = MssidWdsSupport();
    for (int radio = 0; radio < radios; ++radio) {
        const int mode = ApModeSelector(radio)->currentIndex();
        if (mode == kAccessPoint)
            continue;
        if (mssidWithWds == 1 && mode == kFirstWdsMode) {
            active[radio] = false;
            if (radio == 0)
                active[1] = false;
            continue;
        }
        QComboBox *state = m_multiSsid ? m_multiSsid->State(radio) : nullptr;
        active[radio] = state && state->currentIndex() == 1;
        if (state)
            state->setCurrentIndex(0);
    }
    // The channel chosen goes out through the bound channel field; a
    // selector without a choice leaves the channel read.
    for (int radio = 0; radio < radios; ++radio) {
        PageHelpers::TakeChoice(m_radios[radio]->PlainCombo(R::Channel), m_radios[radio]->Edit(R::ChannelValue));
    }
    // The Multi-SSIDs the new primary settings disturb, and the warnings
    // that announce their resets, before anything is sent.
    MarkAllOff(m_mssidEncryption);
    MarkAllOff(m_mssidAuthentication);
    std::array<MultiSsidScan, 2> scans;
    for (int radio = 0; radio < radios; ++radio)
        scans[radio] = ScanMultiSsids(radio, active[radio]);
    WarnMultiSsidChanges(scans[0], scans[1]);

    CPluginPage::PrepareRequests();
    if (!PassesConnectionTest())
        return;
    RunWrite(scans);
}

void CWirelessPage::RunWrite(const std::array<MultiSsidScan, 2> &scans)
{
    const int radios = m_secondRadio ? 2 : 1;
    for (CPageBinder *binder : {m_apMode, m_accounting, m_secRadius, m_secAccounting, m_secStatus,
                                m_mssidEncryption, m_mssidAuthentication}) {
        if (!binder)
            continue;
        AimAtModuleAgent(binder);
        binder->SetStatusBar(StatusBar());
    }
    m_writeRunning = true;
    NoteBusyChange();

    // A binder goes out only with entries marked for writing: the controls
    // into its entries, then the page's adjustments of what is sent.
    const auto send = [this](CPageBinder *binder, std::function<void()> adjust) {
        return PageStep::Write(binder, true, false).Before([binder, adjust] {
            binder->UpdateEntries();
            if (adjust)
                adjust();
        });
    };
    // A write of the main block the device refused (or that could not go
    // out): the rest of the block is skipped, the steps after it still run.
    auto failed = std::make_shared<bool>(false);
    const auto write = [this, send, failed](CPageBinder *binder, std::function<void()> adjust = {}) {
        return send(binder, adjust)
            .When([this, binder, failed] { return !*failed && AnyMarked(binder); })
            .ContinueOnFailure()
            .OnResult([failed](const SnmpResult &result) { *failed = *failed || result.code != 0; });
    };
    // The Performance page's writes the apply ends with: a refusal is the
    // apply's failure too, its text on the status line.
    const auto performance = [failed](QList<PageStep> steps) {
        for (PageStep &step : steps) {
            step = step.ContinueOnFailure().ReportFailureToPage().OnResult(
                [failed](const SnmpResult &result) { *failed = *failed || result.code != 0; });
        }
        return steps;
    };

    QList<PageStep> steps;
    // The Multi-SSID resets of each radio, its encryption then its
    // authentication, each answered before anything else goes out; a
    // refused reset ends the Apply before the main write.
    for (int radio = 0; radio < radios; ++radio) {
        const MultiSsidScan scan = scans[radio];
        if (!scan.enterprise && !scan.dynamic)
            continue;
        const auto refused = [this, radio](const SnmpResult &result) {
            if (result.code == 0)
                return;
            if (radio == 0)
                ShowStatus(tr("Multi-SSID Encrypt set error"));
            ShowStatus(tr("Setting Error!"));
        };
        steps << PageStep::Call([this, radio, scan] { MarkResets(radio, scan); });
        for (CPageBinder *binder : {m_mssidEncryption, m_mssidAuthentication})
            steps << send(binder, {}).When([this, binder] { return AnyMarked(binder); }).OnResult(refused);
    }
    // The main write, in the device's order.
    steps << PageStep::Call([this] { ShowStatus(tr(ThisModelIdentity().wirelessSendingText)); });
    steps << write(m_basic);
    steps << PageStep::Call([this, radios] {
        // The key WEP types as LoadApMode reads them, once it has.
        for (int entry = 0; entry < 2 * kApModeEntries; ++entry) {
            const bool send = m_wepTypesRead && entry % kApModeEntries == KeyWepType && entry / kApModeEntries < radios;
            m_apMode->VarList().GetAt(entry)->access = send ? AccessReadWrite : AccessInvalid;
        }
    });
    steps << write(m_apMode) << write(m_security);
    steps << write(m_wdsMac);
    steps << write(m_wepKeys, [this, radios] {
        // An ASCII key goes out as two hexadecimal digits per character.
        for (int radio = 0; radio < radios; ++radio) {
            for (int key = 0; key < 4; ++key) {
                SnmpVarEntry *e = m_wepKeys->VarList().GetAt(radio * 4 + key);
                if (e->access == AccessReadWrite)
                    e->value = m_radios[radio]->Security()->KeyForDevice(e->value);
            }
        }
    });
    steps << write(m_accounting);
    if (m_secRadius && m_radios[0]->Security()->SecondaryServers())
        steps << write(m_secRadius) << write(m_secAccounting) << write(m_secStatus);
    steps << PageStep::Call([this, failed, radios] {
        if (*failed)
            return;
        // The radios' Multi-SSID flags as the AP modes left the state
        // selectors.
        for (int radio = 0; radio < radios; ++radio) {
            const QComboBox *state = m_multiSsid ? m_multiSsid->State(radio) : nullptr;
            if (state)
                SetMssidFlag(radio, state->currentIndex() == 1);
        }
    });
    // Whatever became of the write: the Performance page adapts, the
    // partners show blank again, and the device is read back.
    const bool extraObjects = ThisModelIdentity().performanceExtraObjects;
    if (extraObjects && m_performance)
        steps << performance(m_performance->SuperModeWrites());
    if (m_performance)
        steps << performance(m_performance->RtsMinimumWrites());
    steps << PageStep::Call([this, radios] {
        for (int radio = 0; radio < radios; ++radio)
            BlankZeroWdsMacs(radio);
    });
    if (extraObjects && m_performance) {
        steps << performance(m_performance->DataRateControlWrites([this] {
            return std::array<bool, 2>{ApModeSelector(0)->currentIndex() != kAccessPoint,
                                       m_secondRadio && ApModeSelector(1)->currentIndex() != kAccessPoint};
        }));
    }
    // The outcome once every write the apply makes has been answered.
    steps << PageStep::Call([this, failed] { ShowStatus(*failed ? tr("Setting Error!") : tr("Setting Success!")); });
    // A refused reset ended the run: no read back. A refused write is read
    // back with its failure kept in sight.
    RunInOrder(steps, [this, failed](const SnmpResult &result) {
        if (result.code == 0 && !m_closing)
            RefreshAfterApply(*failed);
        m_writeRunning = false;
        NoteBusyChange();
    });
}
