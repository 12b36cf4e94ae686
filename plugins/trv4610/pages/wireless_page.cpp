#include "plugins/trv4610/pages/wireless_page.h"

#include "common/controls/list_binder.h"
#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_list_ctrl.h"
#include "common/controls/page_binder.h"
#include "plugins/shell/address_checks.h"
#include "common/nv_exception.h"
#include "plugins/trv4610/mib_tables.h"
#include "plugins/trv4610/option_lists.h"
#include "plugins/trv4610/pages/info_page.h"
#include "plugins/trv4610/pages/multi_ssid_page.h"
#include "plugins/trv4610/trv4610_model.h"
#include "plugins/trv4610/wireless_tables.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QPushButton>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <iterator>

namespace {

const char *const kBandNames[] = {"802.11a", "802.11g"};
const char *const kRadioTag[] = {"11a", "11g"};
const char *const kRadioLetter[] = {"a", "g"};
const char *const kKeyOrdinal[] = {"1st", "2nd", "3rd", "4th"};
const char *const kKeyNames[] = {"key1", "key2", "key3", "key4"};

constexpr int kMaxSsidLength = 32;
constexpr int kMinPassPhrase = 8;
constexpr int kMaxPassPhrase = 63;
constexpr int kMinGroupKeyInterval = 300;
constexpr int kMaxGroupKeyInterval = 18000;
constexpr int kMaxPort = 65535;
// Item 1 of "WEP:"; AP modes 1 and 2 are the WDS modes.
constexpr int kWepEnabled = 1;
constexpr int kFirstWdsMode = 1;
constexpr int kLastWdsMode = 2;

// The WDS partner fields of each radio page in reading order, and their group.
const char *const kWdsMacNames[2][8] = {{"1086", "1090", "1087", "1088", "1089", "1094", "1093", "1092"},
                                        {"1411", "1105", "1090", "1091", "1104", "1109", "1108", "1107"}};
const char *const kWdsGroupName[] = {"1105", "1171"};
constexpr int kMacDigits = 12;
constexpr char kNoPartner[] = "000000000000";

// The site-survey controls of each radio page: group, list, Scan button,
// and the hidden selector of the radio's refresh object.
const char *const kSurveyGroupName[] = {"1120", "1176"};
const char *const kSurveyListName[] = {"1121", "1022"};
const char *const kScanName[] = {"1282", "1283"};
constexpr char kSurveyRefreshName[] = "1043";
const struct
{
    const char *title;
    int width;
} kSurveyColumns[] = {
    {QT_TRANSLATE_NOOP("CWirelessPage", "Index"), 0},     {QT_TRANSLATE_NOOP("CWirelessPage", "Type"), 60},
    {QT_TRANSLATE_NOOP("CWirelessPage", "Channel"), 60},  {QT_TRANSLATE_NOOP("CWirelessPage", "Signal (%)"), 80},
    {QT_TRANSLATE_NOOP("CWirelessPage", "BSSID"), 120},   {QT_TRANSLATE_NOOP("CWirelessPage", "Security"), 120},
    {QT_TRANSLATE_NOOP("CWirelessPage", "SSID"), 60},     {QT_TRANSLATE_NOOP("CWirelessPage", "Band"), 60},
    {QT_TRANSLATE_NOOP("CWirelessPage", "bWds"), 0},
};

using namespace TrvMib;
#define WL_FIELD(label, name, kind, entry) {QT_TRANSLATE_NOOP("CWirelessPage", label), name, FieldKind::kind, entry}
const PageField kBandSelector[] = {WL_FIELD("Band:", "band", Combo, -1)};
const PageField kBandFields[] = {
    WL_FIELD("SSID:", "ssid", Edit, WlSsid),
    WL_FIELD("Channel:", "channel", Edit, WlChannel),
    WL_FIELD("AP Mode:", "apMode", Combo, WlApMode),
    WL_FIELD("Authentication:", "authentication", Combo, WlAuthentication),
    WL_FIELD("WEP:", "wep", Combo, WlEncryption),
    WL_FIELD("Key Index:", "keyIndex", Combo, WlKeyIndex),
    WL_FIELD("PassPhrase:", "passPhrase", Edit, WlPassPhrase),
    WL_FIELD("Group Key Update Interval:", "groupKeyInterval", Edit, WlGroupKeyInterval),
    WL_FIELD("RADIUS Server:", "radiusServer", Edit, WlRadiusServer),
    WL_FIELD("RADIUS Port:", "radiusPort", Edit, WlRadiusPort),
    {QT_TRANSLATE_NOOP("CWirelessPage", "Key 1:"), "key1", FieldKind::Edit, WlKey1, nullptr, CWirelessPage::kWepKeyLength},
    {QT_TRANSLATE_NOOP("CWirelessPage", "Key 2:"), "key2", FieldKind::Edit, WlKey2, nullptr, CWirelessPage::kWepKeyLength},
    {QT_TRANSLATE_NOOP("CWirelessPage", "Key 3:"), "key3", FieldKind::Edit, WlKey3, nullptr, CWirelessPage::kWepKeyLength},
    {QT_TRANSLATE_NOOP("CWirelessPage", "Key 4:"), "key4", FieldKind::Edit, WlKey4, nullptr, CWirelessPage::kWepKeyLength},
};
#undef WL_FIELD

#define TRV "1.3.6.1.4.1.38517.10.37.25."
// What the other radio pages read of each radio, and the first radio's
// accounting: binders of their own beside the band pages' (synchronous).
enum ApModeEntry { ApMode, AutoScan, KeyWepType, kApModeEntries };
const SnmpVarEntry kApModeTable[] = {
    {TRV "2.1.3.3.1.1.1.29.1", "dot11ApMode", SyntaxInteger, AccessReadWrite, &TrvLists::Page::Dot11ApMode},
    {TRV "2.1.3.3.1.1.1.25.1", "dot11AutoChannelScan", SyntaxInteger, AccessReadWrite,
     &TrvLists::Page::Dot11AutoChannelScan},
    {TRV "2.1.3.3.2.1.1.12.1", "dot11KeyWepType", SyntaxInteger, AccessReadWrite, &TrvLists::Page::Dot11KeyWepType},
    {TRV "2.1.3.3.1.1.1.29.2", "dot11ApMode", SyntaxInteger, AccessReadWrite, &TrvLists::Page::Dot11ApMode},
    {TRV "2.1.3.3.1.1.1.25.2", "dot11AutoChannelScan", SyntaxInteger, AccessReadWrite,
     &TrvLists::Page::Dot11AutoChannelScan},
    {TRV "2.1.3.3.2.1.1.12.2", "dot11KeyWepType", SyntaxInteger, AccessReadWrite, &TrvLists::Page::Dot11KeyWepType},
    {},
};
const SnmpVarEntry kAccountingTable[] = {
    {TRV "2.1.3.3.3.1.1.2.1", "dot11AccountingStatus", SyntaxInteger, AccessReadWrite,
     &TrvLists::Page::Dot11AccountingStatus},
    {TRV "2.1.3.3.3.1.1.3.1", "dot11AccountingServer", SyntaxIpAddress, AccessReadWrite},
    {TRV "2.1.3.3.3.1.1.4.1", "dot11AccountingServerPort", SyntaxInteger, AccessReadWrite},
    {},
};
const PageField kRadioFields[] = {
    {QT_TRANSLATE_NOOP("CWirelessPage", "Auto Channel Scan "), "autoChannelScan", FieldKind::Check},
    {QT_TRANSLATE_NOOP("CWirelessPage", "Key WEP Type"), "keyWepType", FieldKind::Combo},
};
const PageField kAccountingFields[] = {
    {QT_TRANSLATE_NOOP("CWirelessPage", "Accounting"), "accountingStatus", FieldKind::Combo, 0},
    {QT_TRANSLATE_NOOP("CWirelessPage", "Accounting Server"), "accountingServer", FieldKind::IpAddress, 1},
    {QT_TRANSLATE_NOOP("CWirelessPage", "Accounting Port"), "accountingPort", FieldKind::Edit, 2},
};

bool Contains(const QString &text, const char *part)
{
    return text.contains(QLatin1String(part));
}

bool IsWpa(const QString &auth)
{
    return !Contains(auth, "Open") && !Contains(auth, "Shared") && Contains(auth, "WPA");
}

bool IsEnterprise(const QString &auth)
{
    return Contains(auth, "EAP") || Contains(auth, "Enterprise");
}

bool IsPersonal(const QString &auth)
{
    return Contains(auth, "PSK") || Contains(auth, "Personal");
}

bool IsOpenOrShared(const QString &auth)
{
    return Contains(auth, "Open") || Contains(auth, "Shared");
}

// A number field that holds a number within [low, high].
bool InRange(const QString &text, int low, int high)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return !text.isEmpty() && ok && value >= low && value <= high;
}

} // namespace

CWirelessPage::CWirelessPage(QWidget *parent) : CWirelessPage(Trv4610::IsDualBand(), parent) {}

CWirelessPage::CWirelessPage(bool secondRadio, QWidget *parent)
    : CPluginPage(QStringLiteral("Wireless"), parent), m_secondRadio(secondRadio)
{
    AddFields(kBandSelector);
    auto *bands = new QStackedWidget(this);
    Form()->addRow(bands);
    for (int radio = 0; radio < 2; ++radio) {
        auto *page = new QWidget(bands);
        page->setObjectName(QLatin1String(kBandNames[radio]));
        m_bandPages[radio] = page;
        auto *form = new QFormLayout(page);
        form->setContentsMargins(0, 0, 0, 0);
        CPageBinder *binder = AddBinder(radio == 0 ? kWirelessA : kWirelessG, MVT_SV, 0,
                                        QStringLiteral("Wireless %1").arg(QLatin1String(kBandNames[radio])));
        AddFields(kBandFields, binder, form, page);
        if (radio == 1 && !m_secondRadio) {
            // One radio: nothing of instance .2 is read or written.
            for (int entry = 0; entry < binder->VarList().GetCount(); ++entry)
                binder->VarList().GetAt(entry)->access = AccessInvalid;
        }
        AddFields(kRadioFields, nullptr, form, page);
        BuildWds(radio, form, page);
        BuildSiteSurvey(radio, form, page);
        bands->addWidget(page);
        BandSelector()->addItem(QLatin1String(kBandNames[radio]));
        m_bandPages[radio] = page;
    }
    connect(BandSelector(), &QComboBox::currentIndexChanged, bands, &QStackedWidget::setCurrentIndex);
    // The partners are read with the page; writing them belongs to the apply
    // with its checks, which marks them for it.
    m_wdsMac = AddBinder(TrvWirelessMib::kWdsRemoteMac, MVT_SV, 0, QStringLiteral("WDS"));
    for (int radio = 0; radio < 2; ++radio) {
        for (int k = 0; k < TrvWirelessMib::kWdsPartners; ++k) {
            const int entry = radio * TrvWirelessMib::kWdsPartners + k;
            m_wdsMac->VarList().GetAt(entry)->access = radio == 0 || m_secondRadio ? AccessReadOnly : AccessInvalid;
            if (radio == 0 || m_secondRadio)
                Guard([&] { m_wdsMac->Bind(entry, WdsMac(radio, k)); });
        }
    }
    Guard([&] {
        m_apMode = new CPageBinder(this);
        m_apMode->SetTable(kApModeTable, MVT_SV, 0, QStringLiteral("AP Mode"));
        m_apMode->SetMode(CPageBinderBase::Synchronous);
        m_accounting = new CPageBinder(this);
        m_accounting->SetTable(kAccountingTable, MVT_SV, 0, QStringLiteral("Accounting"));
        m_accounting->SetMode(CPageBinderBase::Synchronous);
        for (int radio = 0; radio < 2; ++radio) {
            const int base = radio * kApModeEntries;
            m_apMode->Bind(base + ApMode, ApModeSelector(radio));
            m_apMode->Bind(base + AutoScan, AutoChannelScanBox(radio));
            m_apMode->Bind(base + KeyWepType, KeyWepTypeBox(radio));
        }
        auto *first = qobject_cast<QFormLayout *>(m_bandPages[0]->layout());
        AddFields(kAccountingFields, m_accounting, first, m_bandPages[0]);

        m_surveyRefresh = new CPageBinder(this);
        m_surveyRefresh->SetTable(TrvWirelessMib::kSiteSurveyRefresh, MVT_SV, 0, QStringLiteral("Site Survey"));
        connect(m_surveyRefresh, &CPageBinderBase::Applied, this, &CWirelessPage::OnSiteSurveyStarted);
        connect(m_surveyRefresh, &CPageBinderBase::BusyChanged, this, [this] { NoteBusyChange(); });
        const SnmpVarEntry *surveyTables[] = {TrvWirelessMib::kSiteSurveyA, TrvWirelessMib::kSiteSurveyG};
        for (int radio = 0; radio < (m_secondRadio ? 2 : 1); ++radio) {
            m_surveyRefresh->Bind(radio, BandField<QWidget>(radio, kSurveyRefreshName));
            auto *list = new CListBinder(this);
            list->SetTable(surveyTables[radio], MVT_UMV, 1, QStringLiteral("Site Survey"));
            list->SetListCtrl(SurveyList(radio), true);
            connect(list, &CPageBinderBase::Loaded, this, &CWirelessPage::OnSiteSurveyLoaded);
            connect(list, &CPageBinderBase::BusyChanged, this, [this] { NoteBusyChange(); });
            m_surveyList[radio] = list;
        }
    });
    if (!m_secondRadio) {
        // One radio: the first page serves it, and the selector offers it alone.
        BandSelector()->clear();
        BandSelector()->addItem(QStringLiteral("IEEE 802.11g"));
        BandSelector()->setEnabled(false);
    }
    BandSelector()->setCurrentIndex(0);
}

void CWirelessPage::BuildWds(int radio, QFormLayout *form, QWidget *page)
{
    auto *group = new QGroupBox(page);
    group->setObjectName(QLatin1String(kWdsGroupName[radio]));
    auto *grid = new QGridLayout(group);
    grid->addWidget(new QLabel(tr("Remote AP MAC Address"), group), 0, 0, 1, 4);
    static const QRegularExpression hex(QStringLiteral("[0-9A-Fa-f]{0,12}"));
    for (int k = 0; k < TrvWirelessMib::kWdsPartners; ++k) {
        auto *mac = new QLineEdit(group);
        mac->setObjectName(QLatin1String(kWdsMacNames[radio][k]));
        mac->setMaxLength(kMacDigits);
        mac->setValidator(new QRegularExpressionValidator(hex, mac));
        grid->addWidget(mac, 1 + k / 4, k % 4);
    }
    form->addRow(group);
}

QLineEdit *CWirelessPage::WdsMac(int radio, int index) const
{
    return BandField<QLineEdit>(radio, kWdsMacNames[radio][index]);
}

void CWirelessPage::BlankZeroWdsMacs(int radio)
{
    for (int k = 0; k < TrvWirelessMib::kWdsPartners; ++k) {
        if (WdsMac(radio, k)->text() == QLatin1String(kNoPartner))
            WdsMac(radio, k)->clear();
    }
}

void CWirelessPage::OnSurveyRowClick(int radio)
{
    CNotifyListCtrl *list = SurveyList(radio);
    const int row = list->SelectedRow();
    if (row < 0)
        return;
    const QString bssid = list->ItemText(row, TrvWirelessMib::SurveyBssid).toUpper();
    QLineEdit *empty = nullptr;
    for (int k = 0; k < TrvWirelessMib::kWdsPartners; ++k) {
        QLineEdit *field = WdsMac(radio, k);
        if (field->text().toUpper() == bssid) {
            ModalSeam::Information(this, tr("The same MAC address has been added!"));
            return;
        }
        if (!empty && field->text().isEmpty())
            empty = field;
    }
    if (empty)
        empty->setText(bssid);
}

void CWirelessPage::OnLoaded(const SnmpResult &result)
{
    Q_UNUSED(result);
    for (int radio = 0; radio < (m_secondRadio ? 2 : 1); ++radio)
        BlankZeroWdsMacs(radio);
}

void CWirelessPage::BuildSiteSurvey(int radio, QFormLayout *form, QWidget *page)
{
    auto *refresh = new CNotifyComboBox(page);
    refresh->setObjectName(QLatin1String(kSurveyRefreshName));
    refresh->hide();
    auto *group = new QGroupBox(tr("Site Survey"), page);
    group->setObjectName(QLatin1String(kSurveyGroupName[radio]));
    auto *lines = new QVBoxLayout(group);
    auto *list = new CNotifyListCtrl(group);
    list->setObjectName(QLatin1String(kSurveyListName[radio]));
    for (int c = 0; c < int(std::size(kSurveyColumns)); ++c)
        list->InsertColumn(c, tr(kSurveyColumns[c].title), kSurveyColumns[c].width);
    lines->addWidget(list);
    auto *scan = new QPushButton(tr("Scan"), group);
    scan->setObjectName(QLatin1String(kScanName[radio]));
    lines->addWidget(scan, 0, Qt::AlignLeft);
    form->addRow(group);
    connect(scan, &QPushButton::clicked, this, [this, radio] { StartSiteSurvey(radio); });
    connect(list, &CNotifyListCtrl::Clicked, this, [this, radio](int) { OnSurveyRowClick(radio); });
    auto *apMode = BandField<CNotifyComboBox>(radio, "apMode");
    connect(apMode, &QComboBox::currentIndexChanged, this, [this, radio] { ShowWdsSections(radio); });
    // A new AP mode lists the survey again under that mode's filter.
    connect(apMode, &CNotifyComboBox::SelectionChanged, this, [this, radio] { OnApModeChosen(radio); });
    ShowWdsSections(radio);
}

void CWirelessPage::OnApModeChosen(int radio)
{
    const int mode = ApModeSelector(radio)->currentIndex();
    // Each radio's own Multi-SSID state, on one radio as on two.
    const QComboBox *state = m_multiSsid ? m_multiSsid->State(radio) : nullptr;
    const bool mssidOn = state && state->currentIndex() == 1;
    const QString band = radio == 0 && m_secondRadio ? QStringLiteral("IEEE802.11a") : QStringLiteral("IEEE802.11g");
    if (mode == kFirstWdsMode || mode == kLastWdsMode) {
        const bool together = mode == kFirstWdsMode && m_info && m_info->MssidWdsSupport() != 0;
        if (mssidOn && !together) {
            ModalSeam::Information(this, tr("If you select \"%1\" mode,%2 MSSID will be disabled!")
                                             .arg(ApModeSelector(radio)->currentText(), band));
        }
        m_mssidFlags[radio] = 0;
    } else {
        m_mssidFlags[radio] = mssidOn ? 1 : 0;
    }
    LoadSiteSurvey(radio);
}

CNotifyListCtrl *CWirelessPage::SurveyList(int radio) const
{
    return BandField<CNotifyListCtrl>(radio, kSurveyListName[radio]);
}

QPushButton *CWirelessPage::ScanButton(int radio) const
{
    return BandField<QPushButton>(radio, kScanName[radio]);
}

void CWirelessPage::ShowWdsSections(int radio)
{
    const QString mode = BandField<QComboBox>(radio, "apMode")->currentText();
    const bool wds = mode.contains(QLatin1String("WDS"));
    if (auto *group = BandField<QWidget>(radio, kSurveyGroupName[radio]))
        group->setVisible(wds);
    if (auto *group = BandField<QGroupBox>(radio, kWdsGroupName[radio])) {
        group->setVisible(wds);
        group->setTitle(mode);
    }
}

int CWirelessPage::StartSiteSurvey(int radio)
{
    if (!m_surveyRefresh || radio < 0 || radio > (m_secondRadio ? 1 : 0))
        return 0;
    for (int r = 0; r < (m_secondRadio ? 2 : 1); ++r) {
        BandField<QComboBox>(r, kSurveyRefreshName)->setCurrentIndex(r == radio ? 1 : 0);
        m_surveyRefresh->VarList().GetAt(r)->access = r == radio ? AccessReadWrite : AccessInvalid;
    }
    if (!m_secondRadio)
        m_surveyRefresh->VarList().GetAt(1)->access = AccessInvalid;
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
        auto *refresh = BandField<QComboBox>(r, kSurveyRefreshName);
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
    const bool wds = BandField<QComboBox>(radio, "apMode")->currentText().contains(QLatin1String("WDS"));
    list->SetKeyEntry(wds ? TrvWirelessMib::SurveySupportWds : -1);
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
    if (QWidget *frame = window(); frame && frame != this)
        frame->setEnabled(enabled);
    else
        setEnabled(enabled);
}

bool CWirelessPage::OwnRequestsBusy() const
{
    for (const CPageBinder *binder : {m_surveyRefresh, static_cast<CPageBinder *>(m_surveyList[0]),
                                      static_cast<CPageBinder *>(m_surveyList[1]), m_apMode, m_accounting}) {
        if (binder && binder->IsBusy())
            return true;
    }
    return false;
}

CNotifyComboBox *CWirelessPage::ApModeSelector(int radio) const
{
    return BandField<CNotifyComboBox>(radio, "apMode");
}

QCheckBox *CWirelessPage::AutoChannelScanBox(int radio) const
{
    return BandField<QCheckBox>(radio, "autoChannelScan");
}

QComboBox *CWirelessPage::KeyWepTypeBox(int radio) const
{
    return BandField<QComboBox>(radio, "keyWepType");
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
    return Guard([&] { m_apMode->Load(); }) ? 1 : 0;
}

int CWirelessPage::ApplyApMode()
{
    if (!m_apMode)
        return 0;
    const bool second = m_secondRadio;
    for (int entry = 0; entry < 2 * kApModeEntries; ++entry) {
        const bool write = entry % kApModeEntries == ApMode && (entry < kApModeEntries || second);
        m_apMode->VarList().GetAt(entry)->access = write ? AccessReadWrite : AccessInvalid;
    }
    AimAtModuleAgent(m_apMode);
    return Guard([&] { m_apMode->Apply(true, true); }) ? 1 : 0;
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
    return FieldAs<CNotifyComboBox>("band");
}

template <class T> T *CWirelessPage::BandField(int radio, const char *name) const
{
    return m_bandPages[radio]->findChild<T *>(QLatin1String(name));
}

int CWirelessPage::BandOf(const QWidget *field) const
{
    for (int radio = 0; radio < 2; ++radio) {
        if (field && m_bandPages[radio]->isAncestorOf(field))
            return radio;
    }
    return -1;
}

PageCheck CWirelessPage::Check()
{
    for (const auto &check : {&CWirelessPage::CheckSsid, &CWirelessPage::CheckSecurity}) {
        for (int radio = 0; radio < 2; ++radio) {
            PageCheck refusal = (this->*check)(radio);
            if (!refusal.Passed())
                return refusal;
        }
    }
    return PageCheck::Pass();
}

PageCheck CWirelessPage::CheckSsid(int radio) const
{
    auto *field = BandField<QLineEdit>(radio, "ssid");
    const QString ssid = field->text();
    const QString tag = QLatin1String(kRadioTag[radio]);
    if (ssid.startsWith(QLatin1Char(' ')))
        return {tr("The first character can't be blank."), field, true};
    if (ssid.size() > kMaxSsidLength)
        return {tr("The Max Length of SSID is 32 in %1!").arg(tag), field, true};
    if (ssid.isEmpty())
        return {tr("Please Input SSID in %1!").arg(tag), field, true};
    const QString inUse = m_multiSsid ? m_multiSsid->SsidInUse(radio, ssid) : QString();
    if (!inUse.isEmpty())
        return {tr("The %1 Primary SSID's SSID is same as Multi-SSID").arg(tag) + inUse, field, true};
    return PageCheck::Pass();
}

PageCheck CWirelessPage::CheckSecurity(int radio) const
{
    const QString auth = BandField<QComboBox>(radio, "authentication")->currentText();
    if (IsWpa(auth)) {
        if (IsEnterprise(auth)) {
            auto *server = BandField<QLineEdit>(radio, "radiusServer");
            if (!PluginPages::IsValidIpAddress(server->text()))
                return {tr("Please Input valid IP address!"), server};
            auto *port = BandField<QLineEdit>(radio, "radiusPort");
            if (!InRange(port->text(), 1, kMaxPort))
                return {tr("Please input a number between 1 and 65535."), port};
        } else if (IsPersonal(auth)) {
            auto *phrase = BandField<QLineEdit>(radio, "passPhrase");
            const int length = int(phrase->text().size());
            if (length < kMinPassPhrase || length > kMaxPassPhrase)
                return {tr("The length of 802.%1 PassPhrase is between 8 and 63.")
                            .arg(QLatin1String(kRadioTag[radio])),
                        phrase};
        }
        auto *interval = BandField<QLineEdit>(radio, "groupKeyInterval");
        if (!InRange(interval->text(), kMinGroupKeyInterval, kMaxGroupKeyInterval))
            return {tr("The range of 'Group Key Update Interval' is 300 to 18000."), interval, false,
                    QLatin1String(Trv4610::ModelName())};
        return PageCheck::Pass();
    }
    if (!IsOpenOrShared(auth) || BandField<QComboBox>(radio, "wep")->currentIndex() != kWepEnabled)
        return PageCheck::Pass();
    auto *keyIndex = BandField<QComboBox>(radio, "keyIndex");
    const int key = keyIndex->currentIndex();
    if (key < 0 || key > 3) {
        PageCheck refusal{tr("Please select key index"), keyIndex};
        refusal.bringToFront = false;
        return refusal;
    }
    auto *field = BandField<QLineEdit>(radio, kKeyNames[key]);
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
    const QString auth = BandField<QComboBox>(radio, "authentication")->currentText();
    QStringList keys;
    if (IsOpenOrShared(auth)) {
        keys << r + QStringLiteral("wep_status");
        if (BandField<QComboBox>(radio, "wep")->currentIndex() == kWepEnabled) {
            keys << r + QStringLiteral("active_key_index") << r + QStringLiteral("wepkey/wepkey_entry/len")
                 << r + QStringLiteral("wepkey/wepkey_entry:%1/value")
                            .arg(BandField<QComboBox>(radio, "keyIndex")->currentIndex() + 1);
        }
    } else if (Contains(auth, "WPA")) {
        keys << r + QStringLiteral("cipher_type") << r + QStringLiteral("group_key_update_interval");
        if (IsEnterprise(auth))
            keys << r + QStringLiteral("radius_server") << r + QStringLiteral("radius_port")
                 << r + QStringLiteral("radius_secret");
        else if (IsPersonal(auth))
            keys << r + QStringLiteral("passphrase");
    }
    const int apMode = BandField<QComboBox>(radio, "apMode")->currentIndex();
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
