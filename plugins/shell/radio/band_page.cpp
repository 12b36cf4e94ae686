#include "plugins/shell/radio/band_page.h"

#include "common/controls/list_binder.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_edit.h"
#include "common/controls/notify_list_ctrl.h"
#include "common/controls/page_binder.h"
#include "common/controls/page_field_rows.h"
#include "common/controls/window_look.h"
#include "plugins/shell/page_helpers.h"
#include "plugins/shell/radio/radio_rules.h"
#include "plugins/shell/wireless_keys.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

#include <iterator>
#include <vector>

namespace {

using namespace PageHelpers;

constexpr int kBandAccessPoint = 0;
constexpr int kBandWdsWithAp = 1;
constexpr int kBandWds = 2;
constexpr int kBandWdsPerRow = 4;
constexpr int kBandSurveyRefresh = 1;
constexpr char kBandNoSurveyEntry[] = "0";
// The page's one radio.
constexpr int kBandFirstRadio = 0;
using BandGroupOf = RadioTables::Group;
// The AP modes whose rows show: the WDS modes (partners and survey); the
// modes that join another access point (root AP rows and survey) are the
// model's (RadioModel::repeaterModes).
constexpr unsigned long long kBandWdsModes = FieldBits(kBandWdsWithAp, kBandWds);

// Switches of the basic rows: the device's country list read (the country
// row shows), and the automatic scan fixed on by the country (first radio
// in "GB").
constexpr char kBandCountryListRead[] = "countryListRead";
constexpr char kBandScanFixedOn[] = "scanFixedOn";
// The view shows the radio's frequency.
constexpr char kBandFrequencyShown[] = "frequencyShown";
// The AP modes whose automatic scan is the user's: all but the WDS modes
// (where it is off and fixed), and but the model's repeating modes.
constexpr unsigned long long kBandScanFreeModes = kFieldAnyIndex & ~kBandWdsModes;

#define BAND_TR(text) QT_TRANSLATE_NOOP("CRadioBandPanel", text)
constexpr const char *kBandSurveyTitle = BAND_TR("Site Survey");
constexpr const char *kBandChannelLine = "channelRow";
// The basic rows: the AP mode, which the sections below follow; the SSID
// (labelled by the view); the channel line, whose channel the automatic
// scan replaces; the value holders the page binds.
constexpr PageField kBandBasicRows[] = {
    {BAND_TR("AP Mode"), "apMode", FieldKind::Combo},
    {BAND_TR("SSID"), "ssid", FieldKind::Edit, -1, nullptr, kSsidLength},
    {BAND_TR("SSID Broadcast"), "ssidBroadcast", FieldKind::Combo},
    PageField{BAND_TR("Channel"), "channel", FieldKind::Combo}.OnLine(kBandChannelLine).EnabledWhen("autoChannel",
                                                                                                    kFieldOff),
    PageField{"", "frequency", FieldKind::Value}
        .OnLine(kBandChannelLine)
        .Unit(BAND_TR("GHz "))
        .ShownWhen(kBandFrequencyShown, kFieldOn),
    PageField{BAND_TR("Auto Channel Scan "), "autoChannel", FieldKind::Check}
        .OnLine(kBandChannelLine)
        .EnabledWhen("apMode", kBandScanFreeModes, kBandScanFixedOn, kFieldOff),
    PageField{"", "channelValue", FieldKind::Edit}.Hidden(),
    PageField{"", "channelList", FieldKind::Edit}.Hidden(),
    PageField{"", "wdsChannelList", FieldKind::Edit}.Hidden(),
    PageField{"", "surveyRefresh", FieldKind::Combo}.Hidden(),
};
// The country, shown once the device's country list is read (the page
// fills it); the hidden edit holds the country's ID.
constexpr PageField kBandCountryRows[] = {
    PageField{BAND_TR("Country"), "country", FieldKind::Combo}.OnLine("countryRow").ShownWhen(kBandCountryListRead,
                                                                                              kFieldOn),
    PageField{"", "countryId", FieldKind::Edit}.Hidden(),
};
constexpr auto kBandApMode = FieldHandle<CNotifyComboBox>::Of(kBandBasicRows, "apMode");
constexpr auto kBandSsid = FieldHandle<QLineEdit>::Of(kBandBasicRows, "ssid");
constexpr auto kBandSsidBroadcast = FieldHandle<CNotifyComboBox>::Of(kBandBasicRows, "ssidBroadcast");
constexpr auto kBandChannel = FieldHandle<QComboBox>::Of(kBandBasicRows, "channel");
constexpr auto kBandFrequency = FieldHandle<QLabel>::Of(kBandBasicRows, "frequency");
constexpr auto kBandAutoChannel = FieldHandle<QCheckBox>::Of(kBandBasicRows, "autoChannel");
constexpr auto kBandChannelValue = FieldHandle<QLineEdit>::Of(kBandBasicRows, "channelValue");
constexpr auto kBandChannelList = FieldHandle<QLineEdit>::Of(kBandBasicRows, "channelList");
constexpr auto kBandWdsChannelList = FieldHandle<QLineEdit>::Of(kBandBasicRows, "wdsChannelList");
constexpr auto kBandSurveyRefreshHolder = FieldHandle<CNotifyComboBox>::Of(kBandBasicRows, "surveyRefresh");
constexpr auto kBandCountry = FieldHandle<CNotifyComboBox>::Of(kBandCountryRows, "country");
constexpr auto kBandCountryId = FieldHandle<QLineEdit>::Of(kBandCountryRows, "countryId");
// The site survey of a WDS mode (and of the model's repeating modes): its
// list, and the Scan that refreshes it.
constexpr PageField kBandSurveyRows[] = {
    PageField{"", "surveyList", FieldKind::List}.In(kBandSurveyTitle, "surveyGroup").ShownWhen("apMode", kBandWdsModes),
    PageField{BAND_TR("Scan"), "scan", FieldKind::Button}.In(kBandSurveyTitle, "surveyGroup").ShownWhen("apMode",
                                                                                                     kBandWdsModes),
};
#undef BAND_TR
constexpr auto kBandSurveyList = FieldHandle<CNotifyListCtrl>::Of(kBandSurveyRows, "surveyList");
constexpr auto kBandScan = FieldHandle<QPushButton>::Of(kBandSurveyRows, "scan");

struct BandSurveyColumn
{
    const char *title;
    int width;
};
const BandSurveyColumn kBandSurveyColumns[CRadioBandPanel::kSurveyColumns] = {
    {QT_TRANSLATE_NOOP("CRadioBandPanel", "Index"), 0},
    {QT_TRANSLATE_NOOP("CRadioBandPanel", "Type"), 60},
    {QT_TRANSLATE_NOOP("CRadioBandPanel", "Channel"), 60},
    {QT_TRANSLATE_NOOP("CRadioBandPanel", "Signal (%)"), 80},
    {QT_TRANSLATE_NOOP("CRadioBandPanel", "BSSID"), 120},
    {QT_TRANSLATE_NOOP("CRadioBandPanel", "Security"), 120},
    {QT_TRANSLATE_NOOP("CRadioBandPanel", "SSID"), 60},
    {QT_TRANSLATE_NOOP("CRadioBandPanel", "Band"), 60},
    {"bWds", 0},
};
constexpr int kBandSurveySignal = 3;

// The model's own edit where it has one for the name (with its own
// limits), else the kit's.
QLineEdit *BandModelEdit(const RadioModel *model, QWidget *parent, const QString &name)
{
    QLineEdit *own = model && model->makeEdit ? model->makeEdit(name, parent) : nullptr;
    if (own)
        own->setObjectName(name);
    return own;
}

QLineEdit *BandEdit(QWidget *parent, const QString &name, int maxLength = 0, const RadioModel *model = nullptr)
{
    if (QLineEdit *own = BandModelEdit(model, parent, name))
        return own;
    auto *edit = new CNotifyEdit(parent);
    edit->setObjectName(name);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

QGroupBox *BandGroup(QWidget *parent, const char *name, const QString &title)
{
    auto *group = new QGroupBox(title, parent);
    group->setObjectName(QLatin1String(name));
    return group;
}

// A MAC field of twelve hexadecimal digits, upper case as typed where the
// model shows it so.
QLineEdit *BandMacEdit(QWidget *parent, const QString &name, bool upperCase, const RadioModel &model)
{
    QLineEdit *mac = BandModelEdit(&model, parent, name);
    if (!mac) {
        mac = BandEdit(parent, name, kMacDigits);
        mac->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,12}")), mac));
    }
    if (upperCase)
        QObject::connect(mac, &QLineEdit::textEdited, mac, [mac](const QString &text) { mac->setText(text.toUpper()); });
    return mac;
}

} // namespace

CRadioBandPanel::CRadioBandPanel(const RadioModel &model, const RadioBandView &view, int radio,
                                 RadioBandHost *host, QWidget *parent)
    : QWidget(parent), m_model(model), m_view(view), m_radio(radio), m_host(host)
{
    setObjectName(QLatin1String(view.objectName));
    Build();
    // The basic rows, the security rows and the servers' boxes share one
    // field column.
    FormColumns::Align(this);
    // A page holding the panel checks and restores its rows with its own.
    if (auto *page = dynamic_cast<CSettingsPage *>(host)) {
        page->HostRows(m_rows);
        page->HostRows(m_security->Rows());
    }
}

void CRadioBandPanel::Build()
{
    auto *stack = new QVBoxLayout(this);
    // Sections keep their full height; the scroll area scrolls instead.
    stack->setSizeConstraint(QLayout::SetMinimumSize);
    m_rows = new CPageFieldRows(this);
    // The "Scan" button is the model's page button.
    m_rows->SetButtonMaker(&CPluginPage::MakeButton);
    BuildBasic(stack);
    // The sections below the basic rows, each shown for its AP modes.
    auto *sections = new QFormLayout;
    sections->setContentsMargins(0, 0, 0, 0);
    stack->addLayout(sections);
    // The root AP's rows above the survey a repeater picks it from.
    BuildWds(sections);
    BuildRepeater(sections);
    BuildSurvey(sections);
    m_security = new CSecurityFrame(m_model, m_view.band, m_view.dot1xByValue, this);
    m_security->SetLoadedKeyRule(m_view.keepOtherLoadedKeys, m_view.copyLoadedKeysToDot1x);
    stack->addWidget(m_security);
    stack->addStretch();
    connect(m_security, &CSecurityFrame::AuthenticationChosen, this, &CRadioBandPanel::UpdateLayout);
    connect(m_security, &CSecurityFrame::ServerItemChanged, this, [this](int item, QWidget *source, bool byUser) {
        m_host->OnServerItemChanged(m_radio, item, source, byUser);
    });
    connect(m_f.apMode, &CNotifyComboBox::SelectionChanged, this, &CRadioBandPanel::OnApModeChanged);
    m_f.apMode->setCurrentIndex(kBandAccessPoint);
}

void CRadioBandPanel::BuildBasic(QVBoxLayout *stack)
{
    auto *top = new QWidget(this);
    auto *form = new QFormLayout(top);
    form->setContentsMargins(0, 0, 0, 0);
    if (m_model.makeEdit)
        m_rows->SetEditMaker(m_model.makeEdit);
    m_rows->SetSwitch(kBandCountryListRead, false);
    m_rows->SetSwitch(kBandScanFixedOn, false);
    m_rows->SetSwitch(kBandFrequencyShown, m_view.frequencyShown);
    // The rows in the model's words; the SSID row's label is the view's.
    std::vector<PageField> rows = RadioCaptions::Relabelled(kBandBasicRows, m_model.captions);
    rows[kBandSsid.row].label = m_view.ssidLabel;
    // The channel of a repeater or client is its root AP's: no scan of its own.
    rows[kBandAutoChannel.row].enabledWhen.mask &= ~m_model.repeaterModes;
    const PageFieldSet basic = m_rows->Add(rows.data(), int(rows.size()), form, top);
    m_f.apMode = basic[kBandApMode];
    m_f.ssid = basic[kBandSsid];
    m_f.ssidBroadcast = basic[kBandSsidBroadcast];
    m_f.channel = basic[kBandChannel];
    m_f.frequency = basic[kBandFrequency];
    m_f.autoChannel = basic[kBandAutoChannel];
    m_f.channelValue = basic[kBandChannelValue];
    m_f.channelList = basic[kBandChannelList];
    m_f.wdsChannelList = basic[kBandWdsChannelList];
    m_f.surveyRefresh = basic[kBandSurveyRefreshHolder];
    for (const auto &[combo, items] : {std::pair{m_f.apMode, m_model.lists.apMode},
                                       std::pair{m_f.ssidBroadcast, m_model.lists.ssidBroadcast},
                                       std::pair{m_f.surveyRefresh, m_model.lists.siteSurveyRefresh}}) {
        if (items)
            FillCombo(*items, combo);
    }
    if (m_view.countryRow) {
        const PageFieldSet country = m_rows->Add(kBandCountryRows, int(std::size(kBandCountryRows)), form, top);
        m_f.countryRow = country.Line("countryRow");
        m_f.country = country[kBandCountry];
        m_f.countryId = country[kBandCountryId];
        connect(m_f.country, &CNotifyComboBox::SelectionChanged, this, [this] { m_host->OnCountryChosen(); });
    }
    stack->addWidget(top);
}

void CRadioBandPanel::BuildWds(QFormLayout *sections)
{
    QWidget *rows = m_rows->AddGroup(sections, this, "wdsRows", {"apMode", kBandWdsModes});
    m_f.wdsGroup = BandGroup(rows, "wdsGroup", QString());
    auto *grid = new QGridLayout(m_f.wdsGroup);
    grid->addWidget(new QLabel(tr("Remote AP MAC Address"), m_f.wdsGroup), 0, 0, 1, kBandWdsPerRow);
    for (int i = 0; i < kWdsPartners; ++i) {
        m_f.wdsMacs[i] = BandMacEdit(m_f.wdsGroup, QStringLiteral("wdsMac%1").arg(i + 1), m_view.upperCaseMacs, m_model);
        grid->addWidget(m_f.wdsMacs[i], 1 + i / kBandWdsPerRow, i % kBandWdsPerRow);
    }
    qobject_cast<QFormLayout *>(rows->layout())->addRow(m_f.wdsGroup);
}

void CRadioBandPanel::BuildSurvey(QFormLayout *sections)
{
    // A repeater or client chooses its root AP from the survey too.
    std::vector<PageField> rows(std::begin(kBandSurveyRows), std::end(kBandSurveyRows));
    for (PageField &row : rows)
        row.shownWhen.mask |= m_model.repeaterModes;
    const PageFieldSet survey = m_rows->Add(rows.data(), int(rows.size()), sections, this);
    m_f.surveyGroup = survey.Section(kBandSurveyTitle);
    m_f.surveyList = survey[kBandSurveyList];
    for (int c = 0; c < kSurveyColumns; ++c) {
        const char *own = c == kBandSurveySignal ? RadioCaptions::Of(m_model.captions, "signalColumn") : nullptr;
        m_f.surveyList->InsertColumn(c, tr(own ? own : kBandSurveyColumns[c].title), kBandSurveyColumns[c].width);
    }
    connect(m_f.surveyList, &CNotifyListCtrl::Clicked, this, [this](int) { OnSurveyRowClick(); });
    // The Scan keeps its own width at the left, under the list.
    m_f.scan = survey[kBandScan];
    m_f.scan->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_f.scan, &QPushButton::clicked, this, [this] { m_host->StartSiteSurvey(m_radio); });
}

void CRadioBandPanel::BuildRepeater(QFormLayout *sections)
{
    // The repeater rows: the root AP's MAC address (bound) and SSID, shown
    // for the AP modes that join another access point (the model's, where
    // it has the root AP's object).
    const unsigned long long modes = m_model.hasRepeater ? m_model.repeaterModes : 0;
    QWidget *rows = m_rows->AddGroup(sections, this, "repeaterRows", {"apMode", modes});
    m_f.repeaterGroup = BandGroup(rows, "repeaterGroup", tr("AP Repeater"));
    auto *form = new QFormLayout(m_f.repeaterGroup);
    m_f.rootApMac = BandMacEdit(m_f.repeaterGroup, QStringLiteral("rootApMac"), m_view.upperCaseMacs, m_model);
    form->addRow(tr("Root AP MAC Address"), m_f.rootApMac);
    m_f.repeaterSsid = BandEdit(m_f.repeaterGroup, QStringLiteral("repeaterSsid"), kSsidLength, &m_model);
    form->addRow(tr("SSID"), m_f.repeaterSsid);
    qobject_cast<QFormLayout *>(rows->layout())->addRow(m_f.repeaterGroup);
}

bool CRadioBandPanel::IsWdsMode() const
{
    return m_f.apMode->currentText().contains(QLatin1String("WDS"));
}

bool CRadioBandPanel::IsRepeaterMode() const
{
    const int mode = m_f.apMode->currentIndex();
    return mode >= 0 && mode < 64 && (m_model.repeaterModes >> mode & 1u) != 0;
}

void CRadioBandPanel::ShowCountryRow()
{
    m_rows->SetSwitch(kBandCountryListRead, true);
}

void CRadioBandPanel::UpdateLayout()
{
    ClearZeroMacs();
    // The sections follow the AP mode by their conditions; the partners'
    // box is titled with the WDS mode, the root AP's with the repeating one.
    if (IsWdsMode())
        m_f.wdsGroup->setTitle(m_f.apMode->currentText());
    if (IsRepeaterMode())
        m_f.repeaterGroup->setTitle(m_f.apMode->currentText());
    ApplyAutoChannelRule();
    m_security->UpdateLayout(m_f.apMode->currentIndex());
    m_host->FillChannelChoices(m_radio);
    // Values read with their signals held reach the conditions too.
    m_rows->UpdateConditions();
}

void CRadioBandPanel::ApplyAutoChannelRule()
{
    // The rows' conditions fix the scan in both cases; its value is set here.
    const bool fixedOn = m_radio == 0 && m_host->CountryCode() == QLatin1String("GB");
    m_rows->SetSwitch(kBandScanFixedOn, fixedOn);
    if (IsWdsMode() || IsRepeaterMode())
        m_f.autoChannel->setChecked(false);
    else if (fixedOn)
        m_f.autoChannel->setChecked(true);
}

void CRadioBandPanel::ClearZeroMacs()
{
    for (QLineEdit *mac : m_f.wdsMacs)
        BlankNoPartnerMac(mac);
}

void CRadioBandPanel::OnApModeChanged()
{
    m_host->OnApModeChosen(m_radio);
    UpdateLayout();
}

void CRadioBandPanel::OnSurveyRowClick()
{
    const bool repeater = IsRepeaterMode() && m_model.hasRepeater;
    if (!IsWdsMode() && !repeater)
        return;
    const int row = m_f.surveyList->SelectedRow();
    if (row < 0)
        return;
    if (repeater) {
        // The root AP: its BSSID, and its SSID as it sends it (the device
        // must name it octet for octet).
        m_f.rootApMac->setText(m_f.surveyList->ItemText(row, kSurveyBssid).toUpper());
        CPageBinder::ShowDeviceText(m_f.repeaterSsid, m_f.surveyList->ItemText(row, kSurveySsid),
                                    m_f.surveyList->ItemOctets(row, kSurveySsid));
        return;
    }
    QList<QLineEdit *> partners;
    for (QLineEdit *mac : m_f.wdsMacs)
        partners << mac;
    AddWdsPartner(this, m_f.surveyList->ItemText(row, kSurveyBssid), partners);
}

// The page.

CRadioBandPage::CRadioBandPage(const RadioTables &tables, const RadioBandView &view, QWidget *parent)
    : CPluginPage(QStringLiteral("Wireless"), parent), m_tables(tables)
{
    m_panel = new CRadioBandPanel(tables.Model(), view, kBandFirstRadio, this, this);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setWidget(m_panel);
    Form()->addRow(scroll);
    GrowRow(scroll);
    auto *apply = CPluginPage::MakeButton(tr("Apply"), this);
    apply->setObjectName(QStringLiteral("apply"));
    Form()->addRow(apply);
    connect(apply, &QPushButton::clicked, this, [this] { Apply(); });
    const auto table = [&tables](BandGroupOf group) { return tables.Table(group, kBandFirstRadio); };
    m_radio = AddBinder(table(BandGroupOf::Basic), MVT_SV, 0, QStringLiteral("Wireless"));
    m_security = AddBinder(table(BandGroupOf::Security), MVT_SV, 0, QStringLiteral("Security"));
    m_wdsMac = AddBinder(table(BandGroupOf::WdsPartners), MVT_SV, 0, QStringLiteral("WDS"));
    m_wepKey = AddBinder(table(BandGroupOf::WepKeys), MVT_SV, 0, QStringLiteral("WEP Key"));
    m_accounting = AddBinder(table(BandGroupOf::Accounting), MVT_SV, 0, QStringLiteral("Accounting"));
    // The survey's requests are the page's own: a refresh neither reads
    // nor writes them.
    m_surveyRefresh = new CPageBinder(this);
    m_surveyRefresh->SetTable(table(BandGroupOf::SiteSurveyRefresh), MVT_SV, 0, QStringLiteral("Site Survey"));
    m_survey = new CListBinder(this);
    m_survey->SetTable(table(BandGroupOf::SiteSurvey), MVT_UMV, 1, QStringLiteral("Site Survey"));
    connect(m_surveyRefresh, &CPageBinderBase::Applied, this, &CRadioBandPage::OnSurveyRefreshed);
    connect(m_survey, &CPageBinderBase::Loaded, this, &CRadioBandPage::OnSurveyRead);
    for (CPageBinder *binder : {static_cast<CPageBinder *>(m_surveyRefresh), static_cast<CPageBinder *>(m_survey)})
        connect(binder, &CPageBinderBase::BusyChanged, this, [this] { NoteBusyChange(); });
    SetStatusTexts({tr("Get OK."), tr("Setting Success!"), tr("Setting Error!")});
    BindFields();
    MarkAll();
}
void CRadioBandPage::BindFields()
{
    const CRadioBandPanel::Fields &f = m_panel->F();
    const CSecurityFrame::Fields &s = m_panel->Security()->F();
    const CSecurityFrame::ServerCopy &servers = s.servers[CSecurityFrame::MainCopy];
    Guard([&] {
        QWidget *radio[] = {f.ssid, f.ssidBroadcast, f.channelValue, f.channelList, f.wdsChannelList,
                            f.frequency, f.apMode, f.autoChannel};
        for (int e = 0; e < int(std::size(radio)); ++e)
            m_radio->Bind(e, radio[e]);
        QWidget *security[] = {s.authenticationValue, s.encryption, s.validKey, s.passPhrase,
                               s.cipherValue, s.groupKeyInterval, s.keyType,
                               servers.items[CSecurityFrame::RadiusServer],
                               servers.items[CSecurityFrame::RadiusPort],
                               servers.items[CSecurityFrame::RadiusSecret], s.wepKeyType};
        // A model without the 802.1x objects has no WEP key type to show.
        const int securityBound = m_tables.Model().hasDot1x ? RadioTables::kSecurityPerRadio : RadioTables::SecKeyWepType;
        for (int e = 0; e < securityBound; ++e)
            m_security->Bind(e, security[e]);
        for (int k = 0; k < m_wepKey->VarList().GetCount(); ++k)
            m_wepKey->Bind(k, s.keys[k]);
        for (int k = 0; k < CRadioBandPanel::kWdsPartners; ++k)
            m_wdsMac->Bind(k, f.wdsMacs[k]);
        const CSecurityFrame::ServerItem accounting[] = {CSecurityFrame::AccountingMode,
                                                         CSecurityFrame::AccountingServer,
                                                         CSecurityFrame::AccountingPort};
        for (int e = 0; e < 3; ++e)
            m_accounting->Bind(e, servers.items[accounting[e]]);
        m_surveyRefresh->Bind(0, f.surveyRefresh);
        m_survey->SetListCtrl(f.surveyList, true);
    });
}

void CRadioBandPage::Mark(CPageBinder *binder, int entry, bool write)
{
    binder->VarList().GetAt(entry)->access = write ? AccessReadWrite : AccessInvalid;
}

void CRadioBandPage::MarkAll()
{
    for (CPageBinder *binder : {m_radio, m_security, m_wepKey, m_wdsMac, m_accounting}) {
        for (int e = 0; e < binder->VarList().GetCount(); ++e)
            Mark(binder, e, true);
    }
    // What the device only reports, and what the model lacks.
    for (int e : {RadioTables::BasicChannelList, RadioTables::BasicWdsChannelList, RadioTables::BasicFrequency})
        m_radio->VarList().GetAt(e)->access = AccessReadOnly;
    if (!m_tables.Model().hasDot1x)
        Mark(m_security, RadioTables::SecKeyWepType, false);
    Mark(m_surveyRefresh, 0, true);
}

void CRadioBandPage::PrepareRequests()
{
    CPluginPage::PrepareRequests();
    if (!m_marked)
        MarkAll();
    m_marked = false;
}

bool CRadioBandPage::OwnRequestsBusy() const
{
    return m_surveyRefresh->IsBusy() || m_survey->IsBusy();
}

void CRadioBandPage::OnLoaded(const SnmpResult &result)
{
    if (result.code != 0)
        return;
    // Keys the device returns as hexadecimal shown in their type's form,
    // the 802.1x copies after the values read, then the sections.
    CSecurityFrame *security = m_panel->Security();
    security->ConvertLoadedKeys();
    security->MirrorIntoDot1x();
    m_panel->UpdateLayout();
}

QList<PageStep> CRadioBandPage::OrderedWrites()
{
    // The device takes the security settings only for the radio's mode as
    // written before them; the keys and servers after the security kind.
    QList<PageStep> steps;
    for (CPageBinder *binder : {m_radio, m_security, m_wdsMac, m_wepKey, m_accounting})
        steps << PageStep::Write(binder, false);
    return steps;
}

void CRadioBandPage::OnApplied(const SnmpResult &result)
{
    m_panel->ClearZeroMacs();
    m_panel->Security()->PrepareForLoad();
    RefreshAfterApply(result.code != 0);
}

void CRadioBandPage::FillChannelChoices(int)
{
    const CRadioBandPanel::Fields &f = m_panel->F();
    const int mode = f.apMode->currentIndex();
    if (mode < 0) {
        // No mode to choose a list by: the choices stay, the device's
        // channel chosen among them.
        SelectHeld(f.channel, f.channelValue->text());
        return;
    }
    FillComboFromList((mode == kBandAccessPoint ? f.channelList : f.wdsChannelList)->text(), f.channel,
                      f.channelValue->text());
}

void CRadioBandPage::OnApModeChosen(int)
{
    LoadSurvey();
}

void CRadioBandPage::LoadSurvey()
{
    if (m_survey->IsBusy())
        return;
    m_survey->SetRowNumber(1);
    m_survey->SetKeyEntry(m_panel->IsWdsMode() ? RadioTables::SurveySupportWds : -1);
    m_survey->SetSkipText(QLatin1String(kBandNoSurveyEntry));
    AimAtModuleAgent(m_survey);
    Guard([this] { m_survey->Load(); });
}

void CRadioBandPage::StartSiteSurvey(int)
{
    if (m_surveyRefresh->IsBusy() || m_survey->IsBusy())
        return;
    m_panel->F().surveyRefresh->setCurrentIndex(kBandSurveyRefresh);
    m_panel->F().scan->setEnabled(false);
    ShowStatus(tr("Detect..."));
    AimAtModuleAgent(m_surveyRefresh);
    if (!Guard([this] { m_surveyRefresh->Apply(true, true); }))
        m_panel->F().scan->setEnabled(true);
}

void CRadioBandPage::OnSurveyRefreshed(const SnmpResult &result)
{
    m_panel->F().surveyRefresh->setCurrentIndex(0);
    if (result.code != 0) {
        ShowStatus(result.message);
        m_panel->F().scan->setEnabled(true);
        return;
    }
    LoadSurvey();
}

void CRadioBandPage::OnSurveyRead(const SnmpResult &result)
{
    m_panel->F().scan->setEnabled(true);
    ShowStatus(result.code != 0 ? result.message : tr("Get OK."));
}

PageCheck CRadioBandPage::CheckSsid() const
{
    QLineEdit *ssid = m_panel->F().ssid;
    const RadioVerdict verdict = RadioRules::CheckSsid(m_tables.Model(), {ssid->text(), CPageBinder::DeviceOctets(ssid)},
                                                       m_panel->View().band);
    return verdict.Passed() ? PageCheck::Pass() : PageCheck(verdict.message, ssid);
}

PageCheck CRadioBandPage::CheckWdsMacs()
{
    const int mode = m_panel->F().apMode->currentIndex();
    const bool wds = mode == kBandWdsWithAp || mode == kBandWds;
    for (int k = 0; k < CRadioBandPanel::kWdsPartners; ++k)
        Mark(m_wdsMac, k, wds);
    if (!wds)
        return PageCheck::Pass();
    QStringList seen;
    for (int k = 0; k < CRadioBandPanel::kWdsPartners; ++k) {
        QLineEdit *mac = m_panel->F().wdsMacs[k];
        const QString text = mac->text().toUpper();
        if (k == 0 && text.isEmpty())
            return {QStringLiteral("Please input MAC address in first blank space!"), mac};
        if (!text.isEmpty() && text.size() != kMacDigits)
            return {QStringLiteral("The length is %1 in IEEE802.%2 MAC address").arg(kMacDigits).arg(m_panel->View().band),
                    mac, true};
        if (!text.isEmpty() && text != QLatin1String(kNoPartnerMac) && seen.contains(text))
            return {QStringLiteral("Exist same MAC address in 802.%1.").arg(m_panel->View().band), mac};
        seen << text;
    }
    for (QLineEdit *mac : m_panel->F().wdsMacs) {
        if (mac->text().isEmpty())
            mac->setText(QLatin1String(kNoPartnerMac));
    }
    return PageCheck::Pass();
}

PageCheck CRadioBandPage::Check()
{
    MarkAll();
    CSecurityFrame *security = m_panel->Security();
    const int mode = m_panel->F().apMode->currentIndex();
    security->SyncBoundSecurity(mode == kBandWdsWithAp || mode == kBandWds);
    PageCheck check = CheckSsid();
    if (check.Passed())
        check = CheckWdsMacs();
    CSecurityFrame::Marks marks;
    if (check.Passed())
        check = security->CheckKeyLength().check;
    if (check.Passed())
        check = security->CheckSecurity(&marks).check;
    if (!check.Passed()) {
        MarkAll();
        m_panel->ClearZeroMacs();
        return check;
    }
    for (int e = 0; e < m_security->VarList().GetCount(); ++e)
        Mark(m_security, e, marks.entries[e] && (e != RadioTables::SecKeyWepType || m_tables.Model().hasDot1x));
    for (int k = 0; k < 4; ++k)
        Mark(m_wepKey, k, k == marks.key);
    Mark(m_accounting, 0, marks.accountingStatus);
    Mark(m_accounting, 1, marks.accountingServer);
    Mark(m_accounting, 2, marks.accountingServer);
    TakeChoice(m_panel->F().channel, m_panel->F().channelValue);
    m_marked = true;
    return PageCheck::Pass();
}
