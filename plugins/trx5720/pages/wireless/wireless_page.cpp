/*
 * Runs the wireless settings page: it reads the radio's tables into controls, checks what the user
 * entered and writes the result back in a fixed order. A refresh goes through the steps of
 * OnLoaded and ends in ShowLoaded, which brings the visible controls in line with the hidden ones
 * the binders fill. An apply goes through Check, which marks the entries to send, then
 * OrderedWrites, then OnApplied, which refreshes on success. Both directions share the access
 * marks in the binders' variable lists, so MarkRead has to restore them before a read, and
 * m_checked tells when a check's marks must be kept. The site survey is a separate chain of
 * requests started by the user, and it keeps Apply disabled while it runs.
 */
#include "plugins/trx5720/pages/wireless/wireless_page.h"

#include "common/controls/list_binder.h"
#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/notify_list_ctrl.h"
#include "common/controls/page_binder.h"
#include "common/controls/window_look.h"
#include "plugins/shell/page_helpers.h"
#include "plugins/shell/radio/radio_rules.h"
#include "plugins/shell/wireless_keys.h"
#include "plugins/trx5720/controls/image_button.h"
#include "plugins/trx5720/pages/page_sources.h"
#include "plugins/trx5720/pages/wireless/second_radio_page.h"
#include "plugins/trx5720/pages/wireless/wireless_tables.h"

#include <QEvent>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace Trx5720 {

namespace {

using namespace TrxRadioMib;
using namespace PageHelpers;

// Hundredths of a second.
constexpr int kWirelessQuick = 500;
constexpr int kWirelessTimeout = 1000;
constexpr int kWirelessSlow = 2000;
constexpr int kWirelessListTimeout = 5000;

// Positions in the AP mode selector after BindFields has removed the unsupported labels. The
// comparisons in this code depend on that order, so a change to the model's list of modes has to
// be matched here.
constexpr int kWirelessAccessPoint = 0;
constexpr int kWirelessWdsWithAp = 1;
constexpr int kWirelessWds = 2;
constexpr int kWirelessClient = 3;
constexpr char kWirelessBroadcastOff[] = "Disable";
constexpr int kWirelessBand5 = 1;
constexpr int kWirelessRefresh = 1;
constexpr char kWirelessNoSurveyEntry[] = "0";
// The channel that never takes a 40 MHz channel.
constexpr char kWirelessLoneChannel[] = "165";
// A wireless mode's label: the family, then its standards split by '/'.
constexpr char kWirelessStandardFamily[] = "802.11";
constexpr char kWirelessStandardN[] = "n";
// The scroll steps: a twentieth and a tenth of the view, at least 5 px.
constexpr int kWirelessLineDivisor = 20;
constexpr int kWirelessPageDivisor = 10;
constexpr int kWirelessMinStep = 5;

struct WirelessSurveyColumn
{
    const char *title;
    int width;
};
// The order matters: OnSurveyClick reads the cells by the column numbers SiteBssid and SiteSsid.
// The titles are only marked for translation here and are translated when ConfigureSurveyList
// inserts them.
const WirelessSurveyColumn kWirelessSurveyColumns[] = {
    {QT_TRANSLATE_NOOP("Trx5720::CWirelessPage", "Index"), 0},
    {QT_TRANSLATE_NOOP("Trx5720::CWirelessPage", "Channel"), 60},
    {QT_TRANSLATE_NOOP("Trx5720::CWirelessPage", "Signal (%)"), 75},
    {QT_TRANSLATE_NOOP("Trx5720::CWirelessPage", "BSSID"), 120},
    {QT_TRANSLATE_NOOP("Trx5720::CWirelessPage", "Security"), 120},
    {QT_TRANSLATE_NOOP("Trx5720::CWirelessPage", "SSID"), 60},
};

const RadioTables &WirelessRadioTables()
{
    // Built on the first call and shared by later ones, so the reference returned does not depend
    // on the life of a page.
    static const RadioTables tables(TrxRadio::Record());
    return tables;
}

RadioBandView WirelessBandView()
{
    RadioBandView view;
    view.objectName = "band11g";
    view.ssidLabel = QT_TRANSLATE_NOOP("CRadioBandPanel", "Network Name (SSID)");
    // The messages name no band: the model has one radio.
    view.band = QString();
    view.upperCaseMacs = true;
    // The frequency comes with the basic table but is not shown beside the
    // channel (neither the value nor its unit).
    view.frequencyShown = false;
    return view;
}

// Tells whether a write of this binder would send something. Read-only entries do not count;
// OrderedWrites uses the answer to skip tables for which the check marked nothing.
bool WirelessAnyMarked(const CPageBinder *binder)
{
    const CSnmpVarList &list = binder->VarList();
    for (int e = 0; e < list.GetCount(); ++e) {
        if (list.GetAt(e)->access == AccessReadWrite)
            return true;
    }
    return false;
}

// Whether a wireless mode's label ("802.11b/g/n") names 802.11n among its
// standards.
bool WirelessModeHasN(const QString &label)
{
    const QLatin1String family(kWirelessStandardFamily);
    if (!label.startsWith(family))
        return false;
    // "802.11b/g/n" loses its first six characters and splits into "b", "g" and "n", which gives
    // true; "802.11b/g" gives false. The comparison is with a whole part, so an "n" inside a
    // longer part does not count.
    return label.mid(family.size()).split(QLatin1Char('/')).contains(QLatin1String(kWirelessStandardN));
}

// Kinds 0 to 2 are treated as WEP, and a negative kind is not. MarkSecurity narrows this further,
// to kinds 0 and 1, for the key entry method.
bool WirelessIsWepKind(int kind)
{
    return kind >= 0 && kind <= 2;
}

// A case-sensitive search within the label, so it covers each label that contains the word. The
// row's visibility, the checks and the marks share this test and must keep agreeing.
bool WirelessIsEnterprise(const QString &authentication)
{
    return authentication.contains(QLatin1String("Enterprise"));
}

// A view's scroll steps follow its height.
class CWirelessScrollSteps : public QObject
{
public:
    using QObject::QObject;
    // The scroll area is found through the filter's parent, so the filter must be created with the
    // area as parent. A viewport 400 px high gives steps of 20 and 40; one 80 px high gives 5 (80
    // / 20 is 4, below the minimum) and 8. The event is passed on, so the view still handles it.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) {
            if (auto *area = qobject_cast<QScrollArea *>(parent())) {
                const int height = area->viewport()->height();
                QScrollBar *bar = area->verticalScrollBar();
                bar->setSingleStep(std::max(kWirelessMinStep, height / kWirelessLineDivisor));
                bar->setPageStep(std::max(kWirelessMinStep, height / kWirelessPageDivisor));
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

CWirelessPage::CWirelessPage(QWidget *parent) : CTrxPage(QStringLiteral("Wireless"), parent)
{
    m_bandBinder = AddTimedBinder(kBand, MVT_SV, 0, kWirelessTimeout, QStringLiteral("Band"));
    m_basic = AddTimedBinder(kBasic, MVT_SV, 0, kWirelessTimeout, QStringLiteral("Wireless"));
    m_wirelessMode = AddTimedBinder(kWirelessMode, MVT_SV, 0, kWirelessSlow, QStringLiteral("Wireless Mode"));
    m_security = AddTimedBinder(kSecurity, MVT_SV, 0, kWirelessSlow, QStringLiteral("Security"));
    m_wepKeys = AddTimedBinder(kWepKeys, MVT_SV, 0, kWirelessTimeout, QStringLiteral("WEP Key"));
    m_keyMethodBinder = AddTimedBinder(kKeyMethods, MVT_SV, 0, kWirelessSlow, QStringLiteral("Key Entry Method"));
    m_accounting = AddTimedBinder(kAccounting, MVT_SV, 0, kWirelessTimeout, QStringLiteral("Accounting"));
    m_backupRadius = AddTimedBinder(kBackupRadius, MVT_SV, 0, kWirelessTimeout, QStringLiteral("Backup RADIUS"));
    m_backupAccounting =
        AddTimedBinder(kBackupAccounting, MVT_SV, 0, kWirelessTimeout, QStringLiteral("Backup Accounting"));
    // Requests of the page's own: neither a refresh nor the write of the
    // tables sends them as a matter of course.
    m_partnerAdd = OwnBinder(kRemoteMacAdd, MVT_SV, 0, kWirelessQuick);
    m_partnerDelete = OwnBinder(kRemoteMacDelete, MVT_SV, 0, kWirelessTimeout);
    m_loadBalance = OwnBinder(kLoadBalance, MVT_SV, 0, kWirelessTimeout);
    // A second binder over the basic table, bound to the AP mode and the auto channel alone, so
    // that LoadApMode can read those two without the other basic settings.
    m_apMode = OwnBinder(kBasic, MVT_SV, 0, kWirelessTimeout);
    m_surveyRefresh = OwnBinder(kSurveyRefresh, MVT_SV, 0, kWirelessSlow);
    m_wdsSurveyRefresh = OwnBinder(kWdsSurveyRefresh, MVT_SV, 0, kWirelessSlow);
    // The Multi-SSID networks' encryption and authentication, read with
    // every refresh into hidden holders; no check or write of this page
    // uses them.
    m_mssidEncryption = OwnBinder(kMssidEncryption, MVT_SV, 0, kWirelessTimeout);
    m_mssidAuthentication = OwnBinder(kMssidAuthentication, MVT_SV, 0, kWirelessTimeout);
    // List binders are created here and not through the base class helpers, so their busy changes
    // have to be passed on by hand. OwnRequestsBusy has to ask them separately for the same
    // reason.
    const auto makeList = [this](const SnmpVarEntry *table, const QString &name) {
        auto *list = new CListBinder(this);
        list->SetTable(table, MVT_UMV, 1, name);
        connect(list, &CPageBinderBase::BusyChanged, this, [this] { NoteBusyChange(); });
        return list;
    };
    m_partnerList = makeList(kRemoteMacList, QStringLiteral("WDS"));
    m_survey = makeList(kSurvey, QStringLiteral("Site Survey"));
    m_wdsSurvey = makeList(kWdsSurvey, QStringLiteral("Site Survey"));
    connect(m_partnerList, &CPageBinderBase::Loaded, this, &CWirelessPage::OnPartnerListRead);
    connect(m_apMode, &CPageBinderBase::Loaded, this, [this] { ShowApMode(); });
    // The survey runs as a chain: a refresh request that has been applied leads to
    // OnSurveyRefreshed, which loads the list, and the loaded list leads to OnSurveyRead.
    for (CPageBinder *refresh : {m_surveyRefresh, m_wdsSurveyRefresh})
        connect(refresh, &CPageBinderBase::Applied, this, &CWirelessPage::OnSurveyRefreshed);
    for (CListBinder *survey : {m_survey, m_wdsSurvey})
        connect(survey, &CPageBinderBase::Loaded, this, &CWirelessPage::OnSurveyRead);
    // The order is needed: BindFields joins the binders made above with the controls BuildView
    // creates, and a control bound before it exists would be a null pointer.
    BuildView();
    BindFields();
    SetStatusTexts({QString(), tr("Setting Success!"), QString()});
    MarkRead();
}

void CWirelessPage::BuildView()
{
    auto *top = new QFormLayout;
    m_band = new CNotifyComboBox(this);
    m_band->setObjectName(QStringLiteral("wirelessBand"));
    top->addRow(tr("Wireless Band"), m_band);
    Form()->addRow(top);

    auto *content = new QWidget(this);
    auto *stack = new QVBoxLayout(content);
    // The content never gets smaller than its layout needs, so a low window brings up the scroll
    // bar instead of squeezing the rows.
    stack->setSizeConstraint(QLayout::SetMinimumSize);
    auto *extras = new QFormLayout;
    stack->addLayout(extras);
    m_panel = new CRadioBandPanel(WirelessRadioTables().Model(), WirelessBandView(), 0, this, content);
    stack->addWidget(m_panel);
    BuildExtras(extras, content);
    auto *protection = new QGroupBox(tr("Network Access Protection"), content);
    protection->setObjectName(QStringLiteral("accessProtectionGroup"));
    auto *protectionForm = new QFormLayout(protection);
    m_accessProtection = new CNotifyComboBox(protection);
    m_accessProtection->setObjectName(QStringLiteral("accessProtection"));
    protectionForm->addRow(tr("Network Access Protection"), m_accessProtection);
    m_accessProtectionRow = protection;
    stack->addWidget(protection);
    // This and the survey setup change controls inside the panel, so they come after its creation.
    // The secret rows also have to be there before the field columns are aligned.
    AddAccountingSecrets();
    ConfigureSurveyList();
    m_secondRadio = new CSecondRadioPage(content);
    // The band, the channel width, the radio's rows and the access
    // protection share one field column.
    FormColumns::Align(this);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("wirelessScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(content);
    m_scroll->viewport()->installEventFilter(new CWirelessScrollSteps(m_scroll));
    Form()->addRow(m_scroll);
    GrowRow(m_scroll);
    m_apply = new CImageButton(tr("Apply"), this);
    m_apply->setObjectName(QStringLiteral("apply"));
    Form()->addRow(m_apply);
    connect(m_apply, &QPushButton::clicked, this, [this] { RunApply(); });
    connect(m_band, &CNotifyComboBox::SelectionChanged, this, [this] { FillChannelChoices(0); });
    // The visible selector holds only the supported modes, while the hidden one is bound to the
    // device's object. The choice is therefore carried over by its label, as the same mode can
    // have a different index in each.
    connect(m_panel->F().apMode, &CNotifyComboBox::SelectionChanged, this, [this] {
        m_apModeValue->setCurrentIndex(m_apModeValue->findText(m_panel->F().apMode->currentText()));
        RestartSecurityChoice();
    });
    // Qt sends this signal for changes made by code as well as by the user, so the width also
    // follows a channel that is set from a refilled list.
    connect(m_panel->F().channel, &QComboBox::currentIndexChanged, this, [this] { UpdateChannelWidth(); });
    connect(m_panel->Security(), &CSecurityFrame::AuthenticationChosen, this, [this] {
        UpdateAccessProtectionRow();
        RestartSecurityChoice();
    });
    connect(m_panel->Security(), &CSecurityFrame::SelectorsChosen, this, &CWirelessPage::WarnVlanAccessProtection);
    connect(m_panel->Security(), &CSecurityFrame::ServerItemChanged, this, &CWirelessPage::CopyIntoSecondRadio);
    // Given as a function, not a value, so the Multi-SSID state is looked up at the moment of
    // asking and not fixed when the page is built.
    m_panel->Security()->SetMultiSsidSource([] { return Sources().mssidState() == 1; });
}

// Adds the channel width row and the controls that are never shown. Binders exchange values with
// controls, so an object without a place on the page still needs a hidden control to hold its
// value. Those controls belong to the content widget and are deleted with it.
void CWirelessPage::BuildExtras(QFormLayout *form, QWidget *owner)
{
    m_channelWidth = new CNotifyComboBox(owner);
    m_channelWidth->setObjectName(QStringLiteral("channelWidth"));
    form->addRow(tr("Channel Width"), m_channelWidth);
    // The hidden holders.
    const auto holder = [owner](const char *name) {
        auto *edit = new QLineEdit(owner);
        edit->setObjectName(QLatin1String(name));
        edit->hide();
        return edit;
    };
    m_list24 = holder("channelList24");
    m_list5 = holder("channelList5");
    m_wdsList5 = holder("wdsChannelList5");
    m_deleteAll = holder("partnerDeleteAll");
    m_wifiMode = holder("wifiMode");
    // Load balancing off (0, Disable) is all this page ever writes.
    m_loadBalanceOff = holder("loadBalanceOff");
    m_loadBalanceOff->setText(QStringLiteral("0"));
    // One entry method per WEP key slot, with the same index as the key in BindFields; the object
    // names count from 1.
    for (int k = 0; k < kWepKeyCount; ++k) {
        m_keyMethods[k] = new CNotifyComboBox(owner);
        m_keyMethods[k]->setObjectName(QStringLiteral("keyMethod%1").arg(k + 1));
        m_keyMethods[k]->hide();
    }
    m_apModeValue = new CNotifyComboBox(owner);
    m_apModeValue->setObjectName(QStringLiteral("apModeValue"));
    m_apModeValue->hide();
    for (int k = 0; k < kMssidSlots; ++k) {
        m_mssidEncryptionValues[k] = new CNotifyComboBox(owner);
        m_mssidEncryptionValues[k]->setObjectName(QStringLiteral("mssidEncryption%1").arg(k + 1));
        m_mssidEncryptionValues[k]->hide();
        m_mssidAuthenticationValues[k] = new CNotifyComboBox(owner);
        m_mssidAuthenticationValues[k]->setObjectName(QStringLiteral("mssidAuthentication%1").arg(k + 1));
        m_mssidAuthenticationValues[k]->hide();
    }
    // The partner list is read into this hidden table first; OnPartnerListRead then copies the
    // addresses into the partner fields.
    m_partnerRows = new CNotifyListCtrl(owner);
    m_partnerRows->setObjectName(QStringLiteral("partnerRows"));
    m_partnerRows->InsertColumn(0, QStringLiteral("Index"), 0);
    m_partnerRows->InsertColumn(1, QStringLiteral("MAC"), 0);
    m_partnerRows->hide();
}

void CWirelessPage::AddAccountingSecrets()
{
    // The device keeps a secret per accounting server; the kit's server
    // groups take one row more each.
    const CSecurityFrame::ServerCopy &servers = m_panel->Security()->F().servers[CSecurityFrame::MainCopy];
    // The field becomes a child of its server group, so it disappears with the group;
    // CheckServerSecrets relies on that to leave out servers that are not shown. The maximum
    // length counts characters, which is why that check measures the octets again.
    const auto secret = [](QGroupBox *group, const char *name) {
        auto *edit = new QLineEdit(group);
        edit->setObjectName(QLatin1String(name));
        edit->setEchoMode(QLineEdit::Password);
        edit->setMaxLength(kSecretLength);
        if (auto *form = qobject_cast<QFormLayout *>(group->layout()))
            form->addRow(CWirelessPage::tr("Accounting Secret "), edit);
        return edit;
    };
    m_acctSecret = secret(servers.primaryAccounting, "accountingSecret");
    m_backupAcctSecret = secret(servers.secondaryAccounting, "secAccountingSecret");
    m_panel->Security()->SetSecondaryServers(true);
    // No backup modes on this device: its secondary servers start in use.
    for (CSecurityFrame::ServerItem mode : {CSecurityFrame::SecRadiusMode, CSecurityFrame::SecAccountingMode}) {
        // The last item is the "in use" choice. A mode the frame has no combo box for is skipped.
        if (CNotifyComboBox *combo = servers.Combo(mode))
            combo->setCurrentIndex(combo->count() - 1);
    }
}

void CWirelessPage::ConfigureSurveyList()
{
    CNotifyListCtrl *list = m_panel->F().surveyList;
    // The kit's own columns go first; deleting column 0 until none is left avoids counting against
    // a shrinking list.
    while (list->ColumnCount() > 0)
        list->DeleteColumn(0);
    int c = 0;
    for (const WirelessSurveyColumn &column : kWirelessSurveyColumns)
        list->InsertColumn(c++, tr(column.title), column.width);
    // The click is this page's: the survey's columns are this device's.
    disconnect(list, &CNotifyListCtrl::Clicked, m_panel, nullptr);
    // The row passed with the signal is ignored, as OnSurveyClick asks the list for its selected
    // row.
    connect(list, &CNotifyListCtrl::Clicked, this, [this](int) { OnSurveyClick(); });
}

void CWirelessPage::BindFields()
{
    const CRadioBandPanel::Fields &f = m_panel->F();
    const CSecurityFrame::Fields &s = m_panel->Security()->F();
    const CSecurityFrame::ServerCopy &servers = s.servers[CSecurityFrame::MainCopy];
    Guard([&] {
        m_bandBinder->Bind(BandBand, m_band);
        m_bandBinder->Bind(BandAccessProtection, m_accessProtection);
        // The channel is bound to the plain channelValue field and not to the visible selector,
        // whose entries depend on band and AP mode. FillChannelChoices brings the value into the
        // selector, and Check takes the choice back before a write.
        const std::pair<int, QWidget *> basic[] = {
            {RadioSsid, f.ssid},           {RadioSsidBroadcast, f.ssidBroadcast}, {RadioChannel, f.channelValue},
            {RadioChannelList24, m_list24}, {RadioChannelList5, m_list5},        {RadioApMode, m_apModeValue},
            {RadioAutoChannel, f.autoChannel}, {RadioWdsChannelList5, m_wdsList5}};
        for (const auto &[entry, control] : basic)
            m_basic->Bind(entry, control);
        // The same two controls are also bound in m_basic, so either read updates them.
        m_apMode->Bind(RadioApMode, m_apModeValue);
        m_apMode->Bind(RadioAutoChannel, f.autoChannel);
        m_wirelessMode->Bind(ModeWifiMode, m_wifiMode);
        m_loadBalance->Bind(0, m_loadBalanceOff);
        m_wirelessMode->Bind(ModeChannelWidth, m_channelWidth);
        const std::pair<int, QWidget *> security[] = {
            {SecAuthentication, s.authenticationValue},
            {SecEncryption, s.encryption},
            {SecKeyIndex, s.validKey},
            {SecPassPhrase, s.passPhrase},
            {SecCipher, s.cipherValue},
            {SecGroupKey, s.groupKeyInterval},
            {SecRadiusServer, servers.items[CSecurityFrame::RadiusServer]},
            {SecRadiusPort, servers.items[CSecurityFrame::RadiusPort]},
            {SecRadiusSecret, servers.items[CSecurityFrame::RadiusSecret]}};
        for (const auto &[entry, control] : security)
            m_security->Bind(entry, control);
        for (int k = 0; k < kWepKeyCount; ++k) {
            m_wepKeys->Bind(k, s.keys[k]);
            m_keyMethodBinder->Bind(k, m_keyMethods[k]);
        }
        m_accounting->Bind(AcctStatus, servers.items[CSecurityFrame::AccountingMode]);
        m_accounting->Bind(AcctServer, servers.items[CSecurityFrame::AccountingServer]);
        m_accounting->Bind(AcctPort, servers.items[CSecurityFrame::AccountingPort]);
        m_accounting->Bind(AcctSecret, m_acctSecret);
        m_backupRadius->Bind(BackupServer, servers.items[CSecurityFrame::SecRadiusServer]);
        m_backupRadius->Bind(BackupPort, servers.items[CSecurityFrame::SecRadiusPort]);
        m_backupRadius->Bind(BackupSecret, servers.items[CSecurityFrame::SecRadiusSecret]);
        m_backupAccounting->Bind(BackupServer, servers.items[CSecurityFrame::SecAccountingServer]);
        m_backupAccounting->Bind(BackupPort, servers.items[CSecurityFrame::SecAccountingPort]);
        m_backupAccounting->Bind(BackupSecret, m_backupAcctSecret);
        for (int k = 0; k < CRadioBandPanel::kWdsPartners; ++k)
            m_partnerAdd->Bind(k, f.wdsMacs[k]);
        m_partnerDelete->Bind(0, m_deleteAll);
        for (int k = 0; k < kMssidSlots; ++k) {
            m_mssidEncryption->Bind(k, m_mssidEncryptionValues[k]);
            m_mssidAuthentication->Bind(k, m_mssidAuthenticationValues[k]);
        }
        // The plain and the WDS survey share one refresh control and one list, and IsWdsMode picks
        // the binder for each request. OnApModeChosen starts no list read while either is busy, so
        // the two do not fill the list at the same time.
        m_surveyRefresh->Bind(0, f.surveyRefresh);
        m_wdsSurveyRefresh->Bind(0, f.surveyRefresh);
        m_survey->SetListCtrl(f.surveyList, true);
        m_wdsSurvey->SetListCtrl(f.surveyList, true);
        m_partnerList->SetListCtrl(m_partnerRows, true);
    });
    // The AP modes this device supports, in place of every label of the
    // object's list; the device's value is held by its label (the hidden
    // holder keeps them all).
    const QStringList supported = WirelessRadioTables().Model().apModes;
    // Runs from the end, so that removing an item does not shift the ones still to be looked at.
    for (int i = f.apMode->count() - 1; i >= 0; --i) {
        if (!supported.contains(f.apMode->itemText(i)))
            f.apMode->removeItem(i);
    }
    f.apMode->setCurrentIndex(kWirelessAccessPoint);
}

// With no mode chosen (index -1, which ShowApMode can leave) the result is 0, Access Point. The
// partner checks are then cut short and the load balance write is left out, as in that mode.
int CWirelessPage::ApModeIndex() const
{
    return std::max(0, m_panel->F().apMode->currentIndex());
}

void CWirelessPage::MarkAll(CPageBinder *binder, int access)
{
    for (int e = 0; e < binder->VarList().GetCount(); ++e)
        binder->VarList().GetAt(e)->access = access;
}

// The access value decides what a request does with an entry: read-write entries take part in
// reads and writes, read-only ones just in reads, and AccessInvalid leaves the entry out. Passing
// false therefore also takes the entry out of the next read, until MarkRead restores it.
void CWirelessPage::Mark(CPageBinder *binder, int entry, bool write)
{
    binder->VarList().GetAt(entry)->access = write ? AccessReadWrite : AccessInvalid;
}

// Restores the marks for a full refresh. The channel lists and the wireless mode are read-only
// because they just decide which choices the page offers. The page's own requests, such as the
// partner writes, are not touched here and set their marks themselves.
void CWirelessPage::MarkRead()
{
    m_bandBinder->VarList().GetAt(BandBand)->access = AccessReadWrite;
    m_bandBinder->VarList().GetAt(BandAccessProtection)->access = AccessReadOnly;
    // Cleared first, so that basic entries not named below stay out of the request.
    MarkAll(m_basic, AccessInvalid);
    for (int e : {RadioSsid, RadioSsidBroadcast, RadioChannel, RadioApMode, RadioAutoChannel})
        Mark(m_basic, e, true);
    for (int e : {RadioChannelList24, RadioChannelList5, RadioWdsChannelList5})
        m_basic->VarList().GetAt(e)->access = AccessReadOnly;
    m_wirelessMode->VarList().GetAt(ModeWifiMode)->access = AccessReadOnly;
    Mark(m_wirelessMode, ModeChannelWidth, true);
    MarkAll(m_security, AccessReadWrite);
    Mark(m_security, SecKeyEntryMethod, false);
    for (CPageBinder *binder : {m_wepKeys, m_keyMethodBinder, m_accounting, m_backupRadius, m_backupAccounting})
        MarkAll(binder, AccessReadWrite);
}

// After a successful Check m_checked is set and a write keeps the chosen marks. A read restores
// the read marks even then, as a refresh with a write's selection would leave fields without their
// values.
void CWirelessPage::MarkEntries(Request request)
{
    // A write sends what the check marked.
    if (request == Request::Read || !m_checked)
        MarkRead();
}

// The three list binders are added to what the base class knows. Without them a survey could be
// started while a list is still being read.
bool CWirelessPage::OwnRequestsBusy() const
{
    return CTrxPage::OwnRequestsBusy() || m_partnerList->IsBusy() || m_survey->IsBusy() || m_wdsSurvey->IsBusy();
}

void CWirelessPage::ShowApMode()
{
    // A mode the page does not offer leaves the selector without a choice,
    // showing the device's value, which goes back as it was read.
    m_panel->F().apMode->setCurrentIndex(m_panel->F().apMode->findText(m_apModeValue->currentText()));
    ShowKept(m_panel->F().apMode, m_apModeValue);
}

void CWirelessPage::ClearZeroAddresses()
{
    // The device's "no server" shows as an empty field.
    const CSecurityFrame::ServerCopy &s = m_panel->Security()->F().servers[CSecurityFrame::MainCopy];
    for (CSecurityFrame::ServerItem item : {CSecurityFrame::RadiusServer, CSecurityFrame::SecRadiusServer,
                                            CSecurityFrame::AccountingServer, CSecurityFrame::SecAccountingServer}) {
        CNotifyIPAddressCtrl *address = s.Address(item);
        if (address && !address->IsBlank() && address->Address() == QLatin1String("0.0.0.0"))
            address->ClearAddress();
    }
}

void CWirelessPage::OnLoaded(const SnmpResult &)
{
    // The band's reply comes by itself. The basic settings first and the
    // other tables one after another only once the device has answered
    // them, so a silent device costs one time-out; the loads of the VLAN,
    // Multi-SSID and performance pages go in their turns.
    const auto next = [](CPageBinderBase *binder) { return PageStep::Read(binder).ContinueOnFailure(); };
    // The basic read is the one read step without ContinueOnFailure, so its failure stops the
    // sequence. A later table that fails costs just its own values. Call steps start something and
    // do not wait for its reply.
    const QList<PageStep> steps{
        PageStep::Call([this] { m_bandBinder->Load(); }),
        PageStep::Call([] { Sources().loadVlanTable(); }),
        PageStep::Read(m_basic),
        next(m_partnerList).Before([this] { PreparePartnerList(); }),
        next(m_security),
        next(m_wepKeys),
        // Started and not waited for, as the band's read.
        PageStep::Call([this] { LoadMssidValues(); }),
        PageStep::Call([] { Sources().loadMultiSsidForWireless(); }),
        next(m_wirelessMode),
        next(m_keyMethodBinder),
        next(m_accounting),
        next(m_backupRadius),
        next(m_backupAccounting),
    };
    // The result is ignored: the page is brought up to date with whatever values did arrive.
    RunInOrder(steps, [this](const SnmpResult &) { ShowLoaded(); });
}

void CWirelessPage::ShowLoaded()
{
    // Comes first because later steps read the mode back through ApModeIndex, for example
    // RestartSecurityChoice.
    ShowApMode();
    ClearZeroAddresses();
    // Whatever the device left out, the page shows what it has.
    SyncKeyTypeFromMethod();
    m_secondRadio->ArmKeyPreparation();
    m_secondRadio->PrepareKeys();
    // Has to be saved before RestartSecurityChoice runs, since that writes the saved interval back
    // into the field. In the opposite order the value just read would be replaced by the one from
    // the refresh before.
    m_panel->loadedGroupKeyInterval = m_panel->Security()->F().groupKeyInterval->text();
    m_panel->UpdateLayout();
    RestartSecurityChoice();
    UpdateAccessProtectionRow();
    UpdateChannelWidth();
    Sources().refreshPerformance();
}

// Shows the entry method of the selected WEP key as the key type; MarkSecurity copies it the other
// way before a write. With no key selected the first slot is used, and a method without a value
// leaves the key type as it was.
void CWirelessPage::SyncKeyTypeFromMethod()
{
    CSecurityFrame *security = m_panel->Security();
    const int key = std::max(0, security->SelectedKeyIndex());
    const int method = m_keyMethods[key]->currentIndex();
    if (method >= 0)
        security->F().keyType->setCurrentIndex(method);
}

void CWirelessPage::LoadMssidValues()
{
    // A read still out from the refresh before gives its values when it
    // ends.
    for (CPageBinder *binder : {m_mssidAuthentication, m_mssidEncryption}) {
        if (binder->IsBusy())
            continue;
        // MarkRead does not cover these two binders, so they are marked here for each read.
        MarkAll(binder, AccessReadWrite);
        AimAt(binder);
        binder->Load();
    }
}

// Runs right before each read of the partner list and sets the binder back to its starting row, as
// OnApModeChosen does for a survey list.
void CWirelessPage::PreparePartnerList()
{
    m_partnerList->SetRowNumber(1);
    m_partnerList->SetKeyEntry(-1);
    AimAt(m_partnerList);
    // 5000 hundredths are 50 seconds, against the 10 seconds of the basic table.
    m_partnerList->request.timeout = kWirelessListTimeout;
}

// Fills the partner fields from the hidden table and remembers the same addresses for
// RestorePartners. With two rows read, the first two fields get an address and the others are
// emptied; a failed read empties them all. m_loadedPartners gets one entry per field, blanks
// included, so its index always matches the field's.
void CWirelessPage::OnPartnerListRead(const SnmpResult &result)
{
    m_loadedPartners.clear();
    const CRadioBandPanel::Fields &f = m_panel->F();
    for (int k = 0; k < CRadioBandPanel::kWdsPartners; ++k) {
        const bool has = result.code == 0 && k < m_partnerRows->RowCount();
        const QString mac = has ? m_partnerRows->ItemText(k, kRemoteMacListAddress).toUpper() : QString();
        f.wdsMacs[k]->setText(mac);
        m_loadedPartners << mac;
    }
    // Runs after the addresses are stored, so m_loadedPartners keeps them as the device gave them.
    m_panel->ClearZeroMacs();
}

// Reads just the AP mode and the auto channel, together with the band. The other basic entries are
// cleared first so that unsaved input in their fields is not replaced by this read.
bool CWirelessPage::LoadApMode()
{
    MarkAll(m_apMode, AccessInvalid);
    Mark(m_apMode, RadioApMode, true);
    Mark(m_apMode, RadioAutoChannel, true);
    AimAt(m_apMode);
    AimAt(m_bandBinder);
    return Guard([this] {
        m_apMode->Load();
        m_bandBinder->Load();
    });
}

// Chooses the channel list by band: on 5 GHz Access Point mode has a list of its own and the other
// modes share the WDS list, while any other band selection, even none, uses the 2.4 GHz list. The
// argument is not used. The bound channel value is passed along as the one to select.
void CWirelessPage::FillChannelChoices(int)
{
    const CRadioBandPanel::Fields &f = m_panel->F();
    QLineEdit *list = m_list24;
    if (m_band->currentIndex() == kWirelessBand5)
        list = ApModeIndex() == kWirelessAccessPoint ? m_list5 : m_wdsList5;
    FillComboFromList(list->text(), f.channel, f.channelValue->text());
    // Called directly because a refill that ends on the same index sends no index change, and the
    // width would keep its earlier state.
    UpdateChannelWidth();
}

void CWirelessPage::UpdateChannelWidth()
{
    // Only a mode with 802.11n among its standards has 40 MHz channels;
    // never on channel 165.
    const bool supports11n = WirelessModeHasN(m_wifiMode->text());
    const bool lone = m_panel->F().channel->currentText() == QLatin1String(kWirelessLoneChannel);
    m_channelWidth->setEnabled(supports11n && !lone);
}

void CWirelessPage::CopyIntoSecondRadio(int item, QWidget *source)
{
    // Only the server settings the user changes on this radio's page.
    const CSecurityFrame::ServerCopy &s = m_panel->Security()->F().servers[CSecurityFrame::MainCopy];
    // The frame holds more than one copy of the server controls. A change that does not come from
    // the main copy's own control for this item is left alone.
    if (source != s.items[item])
        return;
    const auto addressOf = [](CNotifyIPAddressCtrl *field) {
        return field->IsBlank() ? QString() : field->Address();
    };
    // Port and secret travel together, so a change to either copies both. The secondary servers
    // have no counterpart on the second radio and end in the default branch.
    switch (item) {
    case CSecurityFrame::RadiusServer:
        m_secondRadio->TakeRadiusServer(addressOf(s.Address(CSecurityFrame::RadiusServer)));
        break;
    case CSecurityFrame::RadiusPort:
    case CSecurityFrame::RadiusSecret:
        m_secondRadio->TakeRadiusPortAndSecret(s.Edit(CSecurityFrame::RadiusPort)->text(),
                                               s.Edit(CSecurityFrame::RadiusSecret)->text());
        break;
    case CSecurityFrame::AccountingServer:
        m_secondRadio->TakeAccountingServer(addressOf(s.Address(CSecurityFrame::AccountingServer)));
        break;
    case CSecurityFrame::AccountingPort:
        m_secondRadio->TakeAccountingPort(s.Edit(CSecurityFrame::AccountingPort)->text());
        break;
    case CSecurityFrame::AccountingMode:
        m_secondRadio->TakeAccountingMode(s.Combo(CSecurityFrame::AccountingMode)->currentIndex());
        break;
    default:
        break;
    }
}

void CWirelessPage::WarnVlanAccessProtection()
{
    // The device keeps its VLANs apart by the RADIUS server's answers: a
    // choice other than WPA-Enterprise switches the protection off.
    const bool enterprise =
        m_panel->Security()->F().securityChoice->currentText() == QLatin1String("WPA-Enterprise");
    if (!Sources().vlanStatus() || m_accessProtection->currentIndex() != 1 || enterprise)
        return;
    m_accessProtection->setCurrentIndex(0);
    ModalSeam::Information(this, tr("VLAN will disabled when Authencation is not configured in 'WPA-Enterprise'."));
}

void CWirelessPage::RestartSecurityChoice()
{
    // A new AP mode or security choice starts from the group key interval
    // the device gave. A client joins another's network: it neither
    // announces an SSID nor sets the group key.
    const bool client = ApModeIndex() == kWirelessClient;
    QLineEdit *interval = m_panel->Security()->F().groupKeyInterval;
    // This replaces an interval the user typed but has not applied yet.
    interval->setText(m_panel->loadedGroupKeyInterval);
    interval->setEnabled(!client);
    CNotifyComboBox *broadcast = m_panel->F().ssidBroadcast;
    if (client)
        broadcast->setCurrentIndex(broadcast->findText(QLatin1String(kWirelessBroadcastOff)));
    broadcast->setEnabled(!client);
}

// Uses the same test as MarkSecurity, so the protection setting is written just when its row
// belongs to the chosen authentication.
void CWirelessPage::UpdateAccessProtectionRow()
{
    m_accessProtectionRow->setVisible(
        WirelessIsEnterprise(m_panel->Security()->F().authenticationValue->currentText()));
}

// Loads the survey list that fits the current mode. It also serves as the second half of a site
// survey, called from OnSurveyRefreshed; the argument is not used. A list read still under way is
// left to finish, and no second one is started.
void CWirelessPage::OnApModeChosen(int)
{
    if (m_survey->IsBusy() || m_wdsSurvey->IsBusy())
        return;
    CListBinder *survey = m_panel->IsWdsMode() ? m_wdsSurvey : m_survey;
    survey->SetRowNumber(1);
    survey->SetKeyEntry(-1);
    survey->SetSkipText(QLatin1String(kWirelessNoSurveyEntry));
    AimAt(survey);
    Guard([survey] { survey->Load(); });
}

// Asks the device for a new survey. Scan and Apply stay disabled until the chain ends, either in
// OnSurveyRefreshed after a failure or in OnSurveyRead, so no write can be started from the button
// in between.
void CWirelessPage::StartSiteSurvey(int)
{
    CPageBinder *refresh = m_panel->IsWdsMode() ? m_wdsSurveyRefresh : m_surveyRefresh;
    // Tested before a control is changed, so a refused start leaves the page as it was.
    if (OwnRequestsBusy())
        return;
    m_panel->F().surveyRefresh->setCurrentIndex(kWirelessRefresh);
    m_panel->F().scan->setEnabled(false);
    m_apply->setEnabled(false);
    ShowStatus(tr("Detect..."));
    AimAt(refresh);
    // If the request could not be started no reply will follow to enable the buttons, so it is
    // done here.
    if (!Guard([refresh] { refresh->Apply(false, true); })) {
        m_panel->F().scan->setEnabled(true);
        m_apply->setEnabled(true);
    }
}

void CWirelessPage::OnSurveyRefreshed(const SnmpResult &result)
{
    // Set back whatever the outcome, so the refresh control does not stay on its trigger value.
    m_panel->F().surveyRefresh->setCurrentIndex(0);
    if (result.code != 0) {
        ShowStatus(result.message);
        m_panel->F().scan->setEnabled(true);
        m_apply->setEnabled(true);
        return;
    }
    ShowStatus(tr("Reresh..."));
    // The buttons stay disabled on this path; OnSurveyRead enables them once the list has arrived.
    OnApModeChosen(0);
}

// Ends each survey read, whether it was started by a scan or by OnApModeChosen alone, and reports
// a failure in the status line. The buttons are enabled in both cases.
void CWirelessPage::OnSurveyRead(const SnmpResult &result)
{
    m_panel->F().scan->setEnabled(true);
    m_apply->setEnabled(true);
    ShowStatus(result.code != 0 ? result.message : tr("Get OK."));
}

// Takes over the selected network. In the WDS modes its BSSID goes into the partner fields;
// otherwise it becomes the root AP's address and its SSID fills the repeater field. A click that
// selects no row does nothing.
void CWirelessPage::OnSurveyClick()
{
    const CRadioBandPanel::Fields &f = m_panel->F();
    const int row = f.surveyList->SelectedRow();
    if (row < 0)
        return;
    const QString bssid = f.surveyList->ItemText(row, SiteBssid);
    if (m_panel->IsWdsMode()) {
        QList<QLineEdit *> partners(std::begin(f.wdsMacs), std::end(f.wdsMacs));
        AddWdsPartner(this, bssid, partners);
        return;
    }
    f.rootApMac->setText(bssid.toUpper());
    // The root AP's SSID as it sends it: the repeater must name it octet for octet.
    CPageBinder::ShowDeviceText(f.repeaterSsid, f.surveyList->ItemText(row, SiteSsid),
                                f.surveyList->ItemOctets(row, SiteSsid));
}

PageCheck CWirelessPage::CheckSsid() const
{
    QLineEdit *ssid = m_panel->F().ssid;
    const QString text = ssid->text();
    // The device counts the SSID in octets.
    if (CPageBinder::DeviceOctets(ssid).size() > kSsidLength)
        return {tr("The Max Length of SSID is 32!"), ssid};
    // An empty text does not start with a blank, so it passes here and gets its own message below.
    if (text.startsWith(QLatin1Char(' ')))
        return {tr("The first character can't be blank."), ssid};
    if (text.isEmpty())
        return {tr("Please Input SSID."), ssid};
    return PageCheck::Pass();
}

// Checks the partner addresses and marks those to be written. The marks also decide in
// OrderedWrites whether the device's list is cleared and refilled, so this has to run before each
// write.
PageCheck CWirelessPage::CheckPartners()
{
    const CRadioBandPanel::Fields &f = m_panel->F();
    QStringList seen;
    for (QLineEdit *mac : f.wdsMacs) {
        const QString text = mac->text().toUpper();
        // Compared in upper case, so addresses that differ just in case count as the same. Blank
        // fields and kNoPartnerMac may repeat. This applies in each AP mode, even where no partner
        // is written.
        if (!text.isEmpty() && text != QLatin1String(kNoPartnerMac) && seen.contains(text))
            return {tr("Exist same MAC address."), mac};
        seen << text;
    }
    // Cleared before the mode is looked at. Marks left from an earlier check in a WDS mode would
    // otherwise make OrderedWrites clear and rewrite the partners in a mode that has none.
    MarkAll(m_partnerAdd, AccessInvalid);
    const int mode = ApModeIndex();
    if (mode != kWirelessWdsWithAp && mode != kWirelessWds)
        return PageCheck::Pass();
    // Blank fields are allowed further down but not in first place, so a WDS mode always has at
    // least one partner to write.
    if (f.wdsMacs[0]->text().isEmpty())
        return {tr("Please input MAC address in first blank space!"), f.wdsMacs[0]};
    for (int k = 0; k < CRadioBandPanel::kWdsPartners; ++k) {
        QLineEdit *mac = f.wdsMacs[k];
        if (mac->text().isEmpty())
            continue;
        if (mac->text().size() != kMacDigits)
            return {tr("The length of MAC address is %1").arg(kMacDigits), mac, true};
        Mark(m_partnerAdd, k, true);
    }
    return PageCheck::Pass();
}

PageCheck CWirelessPage::CheckServerSecrets() const
{
    // This device wants every secret of a server in use before it looks at
    // the addresses.
    const CSecurityFrame::ServerCopy &s = m_panel->Security()->F().servers[CSecurityFrame::MainCopy];
    // Visibility is judged relative to the panel, so the answer depends on the rows the security
    // choice hides and not on whether the page itself is on screen. A field the frame does not
    // have counts as not usable.
    const auto usable = [this](const QWidget *field) { return field && field->isVisibleTo(m_panel); };
    const QString radiusMissing = tr("The Shared Secret of Radius Server can not be empty.");
    const QString accountingMissing = tr("The Shared Secret of Accounting Server can not be empty.");
    QLineEdit *radiusSecret = s.Edit(CSecurityFrame::RadiusSecret);
    if (usable(radiusSecret) && radiusSecret->text().isEmpty())
        return {radiusMissing, radiusSecret};
    QLineEdit *backupSecret = s.Edit(CSecurityFrame::SecRadiusSecret);
    // The backup server is optional: its secret is asked for only when an address is given.
    if (usable(backupSecret) && !s.Address(CSecurityFrame::SecRadiusServer)->IsBlank() && backupSecret->text().isEmpty())
        return {radiusMissing, backupSecret};
    const bool accounting = s.Combo(CSecurityFrame::AccountingMode)->currentIndex() == 1;
    if (accounting && usable(m_acctSecret) && m_acctSecret->text().isEmpty())
        return {accountingMissing, m_acctSecret};
    if (accounting && usable(m_backupAcctSecret) && !s.Address(CSecurityFrame::SecAccountingServer)->IsBlank()
        && m_backupAcctSecret->text().isEmpty())
        return {accountingMissing, m_backupAcctSecret};
    // The device counts a secret's octets: 33 times "é" is 66 of them.
    for (QLineEdit *secret : {m_acctSecret, m_backupAcctSecret}) {
        if (accounting && usable(secret) && secret->isEnabled()
            && CPageBinder::DeviceOctets(secret).size() > kSecretLength)
            return {tr("Accounting Secret can not be longer than %1 bytes.").arg(kSecretLength), secret, true};
    }
    return PageCheck::Pass();
}

// Sets the two hidden secondary modes that the frame's own check looks at. With false a server is
// in use just when its address is filled in; with true it is in use regardless. With accounting
// off, the secondary accounting mode goes to 0 in both cases.
void CWirelessPage::UseSecondaryServers(bool always)
{
    const CSecurityFrame::ServerCopy &s = m_panel->Security()->F().servers[CSecurityFrame::MainCopy];
    const std::pair<CSecurityFrame::ServerItem, CSecurityFrame::ServerItem> modes[] = {
        {CSecurityFrame::SecRadiusMode, CSecurityFrame::SecRadiusServer},
        {CSecurityFrame::SecAccountingMode, CSecurityFrame::SecAccountingServer}};
    for (const auto &[mode, server] : modes) {
        CNotifyComboBox *combo = s.Combo(mode);
        // Accounting off takes the secondary accounting server with it.
        const bool allowed = mode != CSecurityFrame::SecAccountingMode
                             || s.Combo(CSecurityFrame::AccountingMode)->currentIndex() == 1;
        if (combo)
            combo->setCurrentIndex(allowed && (always || !s.Address(server)->IsBlank()) ? combo->count() - 1 : 0);
    }
}

// Turns the result of the frame's check into access marks. Each entry of the tables handled here
// is set either way, so nothing remains from the read marks Check started with.
void CWirelessPage::MarkSecurity(const CSecurityFrame::Marks &marks)
{
    // Only the table's own ten entries: the kit's WEP key type has no
    // object on this device.
    for (int e = 0; e < m_security->VarList().GetCount(); ++e)
        Mark(m_security, e, e != SecKeyEntryMethod && e < CSecurityFrame::kEntries && marks.entries[e]);
    // At most one WEP key is sent, the one named in marks.key. The entry methods are all cleared
    // here, and one may be marked again below.
    for (int k = 0; k < kWepKeyCount; ++k) {
        Mark(m_wepKeys, k, k == marks.key);
        Mark(m_keyMethodBinder, k, false);
    }
    CSecurityFrame *security = m_panel->Security();
    const int kind = security->Kind();
    const bool wepInUse = WirelessIsWepKind(kind) && security->F().encryption->currentIndex() == 1;
    // Kind 2 is a WEP kind too, but its key goes without an entry method. For kinds 0 and 1 the
    // visible key type is copied into the hidden method of the selected slot, the reverse of
    // SyncKeyTypeFromMethod.
    if (wepInUse && kind <= 1) {
        const int key = std::max(0, security->SelectedKeyIndex());
        m_keyMethods[key]->setCurrentIndex(security->F().keyType->currentIndex());
        Mark(m_keyMethodBinder, key, true);
    }
    Mark(m_accounting, AcctStatus, marks.accountingStatus);
    for (int e : {AcctServer, AcctPort, AcctSecret})
        Mark(m_accounting, e, marks.accountingServer);
    // The backup accounting server is written only together with the main one, even if its own
    // mark is set.
    for (int e = 0; e < kBackupEntries; ++e) {
        Mark(m_backupRadius, e, marks.secondaryRadius);
        Mark(m_backupAccounting, e, marks.secondaryAccounting && marks.accountingServer);
    }
    const bool enterprise = WirelessIsEnterprise(security->F().authenticationValue->currentText());
    // The band is marked in every case, so the first step of OrderedWrites always has something to
    // send.
    Mark(m_bandBinder, BandBand, true);
    Mark(m_bandBinder, BandAccessProtection, enterprise);
}

// Validates the page and, if it passes, leaves the marks for the write. It stops at the first
// problem: SSID, partners, WEP key length, group key interval and server secrets, then the frame's
// own check. It also changes fields on the way, for example the bound security values.
PageCheck CWirelessPage::Check()
{
    // Reset first, so that a check that fails after an earlier success does not leave a write with
    // old marks.
    m_checked = false;
    MarkRead();
    CSecurityFrame *security = m_panel->Security();
    const CSecurityFrame::Fields &s = security->F();
    // An emptied interval means "keep the device's", so the value read last is put back before it
    // is checked.
    if (s.groupKeyInterval->text().isEmpty())
        s.groupKeyInterval->setText(m_panel->loadedGroupKeyInterval);
    security->CopyNetworkKey(false);
    const int mode = ApModeIndex();
    security->SyncBoundSecurity(mode == kWirelessWdsWithAp || mode == kWirelessWds);
    PageCheck check = CheckSsid();
    if (check.Passed())
        check = CheckPartners();
    const int kind = security->Kind();
    if (check.Passed() && WirelessIsWepKind(kind) && s.encryption->currentIndex() == 1) {
        const int key = std::max(0, security->SelectedKeyIndex());
        const int limit = security->KeyLength();
        // The length has to match exactly: with a limit of 13, keys of 12 and 14 octets are both
        // refused.
        if (CPageBinder::DeviceOctets(s.keys[key]).size() != limit)
            check = PageCheck(tr("The Length of key must be %1!").arg(limit), s.networkKey);
    }
    // Only Enterprise authentication uses the servers, so their secrets are looked at just here,
    // and only after the group key interval is accepted.
    if (check.Passed() && WirelessIsEnterprise(s.authenticationValue->currentText())) {
        const RadioVerdict verdict =
            RadioRules::CheckGroupKeyInterval(WirelessRadioTables().Model(), s.groupKeyInterval->text());
        check = verdict.Passed() ? CheckServerSecrets() : PageCheck(verdict.message, s.groupKeyInterval);
    }
    CSecurityFrame::Marks marks;
    if (check.Passed()) {
        // This device's secondary servers are optional: a blank one is
        // neither checked nor written.
        UseSecondaryServers(false);
        check = security->CheckSecurity(&marks).check;
        // Done whether or not the check passed, because the modes were changed just for the check.
        UseSecondaryServers(true);
    }
    if (!check.Passed()) {
        // CheckPartners may have left some partners marked, but no write follows a failed check,
        // and the next one clears them first.
        MarkRead();
        m_panel->ClearZeroMacs();
        return check;
    }
    MarkSecurity(marks);
    // The bound field is channelValue, so the visible choice has to be taken over before the
    // write.
    TakeChoice(m_panel->F().channel, m_panel->F().channelValue);
    ShowStatus(tr("Send SNMP packet, please wait!"));
    // Set last, when each mark is in place; from here on MarkEntries leaves them alone until
    // OnApplied.
    m_checked = true;
    return PageCheck::Pass();
}

// Lists the writes in the order the device gets them. Tables of the regular refresh are sent if
// the check marked something in them; the page's own requests are aimed at the device right before
// they go, as no refresh has done that for them.
QList<PageStep> CWirelessPage::OrderedWrites()
{
    const auto write = [this](CPageBinder *binder) {
        return PageStep::Write(binder, false).When([binder] { return WirelessAnyMarked(binder); });
    };
    const auto own = [this](CPageBinder *binder) {
        return PageStep::Write(binder, false).Before([this, binder] { AimAt(binder); });
    };
    // Shared by the delete and the add, so the list is not cleared when there is nothing to put in
    // its place. A failed delete does not stop the add.
    const auto partnersWritten = [this] { return WirelessAnyMarked(m_partnerAdd); };
    QList<PageStep> steps;
    for (CPageBinder *binder : {m_bandBinder, m_wirelessMode, m_basic, m_security})
        steps << write(binder);
    // The device's partner list is cleared only right before the partners
    // go in, so a refusal before leaves it as it was; a refused add writes
    // the partners read last back.
    steps << own(m_partnerDelete)
                 .Before([this] {
                     m_deleteAll->setText(QStringLiteral("1"));
                     AimAt(m_partnerDelete);
                 })
                 .When(partnersWritten)
                 .ContinueOnFailure();
    steps << own(m_partnerAdd).When(partnersWritten).OnResult([this](const SnmpResult &result) {
        if (result.code != 0)
            RestorePartners();
    });
    // The key entry method goes ahead of the key it describes.
    for (CPageBinder *binder : {m_keyMethodBinder, m_wepKeys, m_accounting, m_backupAccounting, m_backupRadius})
        steps << write(binder);
    // Load balancing serves Access Point mode only.
    steps << own(m_loadBalance)
                 .Before([this] {
                     AimAt(m_loadBalance);
                     // Neither MarkRead nor MarkSecurity deals with this binder, so its one entry
                     // is marked right here. The value sent is the fixed 0 from the hidden field.
                     m_loadBalance->VarList().GetAt(0)->access = AccessReadWrite;
                 })
                 .When([this] { return ApModeIndex() != kWirelessAccessPoint; });
    return steps;
}

// Puts the addresses read last back into the fields and sends them again, since the device's list
// was cleared before the refused add. The request runs outside the ordered steps, so its reply can
// come after the page has reported the failure.
void CWirelessPage::RestorePartners()
{
    const CRadioBandPanel::Fields &f = m_panel->F();
    MarkAll(m_partnerAdd, AccessInvalid);
    for (int k = 0; k < CRadioBandPanel::kWdsPartners; ++k) {
        // value() gives an empty text for a missing index, so before the first list read nothing
        // is marked and nothing is sent.
        const QString mac = m_loadedPartners.value(k);
        f.wdsMacs[k]->setText(mac);
        Mark(m_partnerAdd, k, !mac.isEmpty() && mac != QLatin1String(kNoPartnerMac));
    }
    if (!WirelessAnyMarked(m_partnerAdd))
        return;
    AimAt(m_partnerAdd);
    Guard([this] { m_partnerAdd->Apply(false, true); });
}

void CWirelessPage::OnApplied(const SnmpResult &result)
{
    // Cleared before Refresh, so the following read starts from the read marks. After a failure
    // the page is not refreshed, and the user's input stays in place for another try.
    m_checked = false;
    m_panel->ClearZeroMacs();
    if (result.code != 0) {
        // The partners a refused add put back may answer after the failure
        // was told: their line does not take its place.
        KeepFailureInSight();
        return;
    }
    m_panel->Security()->PrepareForLoad();
    Refresh();
}

} // namespace Trx5720
