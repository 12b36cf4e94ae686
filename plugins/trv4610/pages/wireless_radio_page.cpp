/*
 * Gives each radio a scrollable page around a CRadioBandPanel, and lets the rest of the plugin
 * reach the panel's widgets by a Control index instead of by panel member. The constructor builds
 * the panel, records its widgets in one table, connects the rules and then lays the page out; the
 * accessors work only once that table is filled. The panel calls back into the page, which answers
 * itself or passes the request to its CWirelessPage, as for surveys and Multi-SSID state. Server
 * edits go to the partner page, and MirrorSecurityInto brings the 802.1x sections and both radios
 * into step.
 */
#include "plugins/trv4610/pages/wireless_radio_page.h"

#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/notify_list_ctrl.h"
#include "plugins/shell/page_helpers.h"
#include "plugins/trv4610/pages/wireless_page.h"
#include "plugins/trv4610/wireless_tables.h"

#include <QGroupBox>
#include <QScrollBar>

#include <algorithm>
#include <iterator>

namespace {

using C = CWirelessRadioPage;
using Server = CSecurityFrame::ServerItem;

// The dialog ids of each radio page, in the order of Control.
const char *const k11aIds[C::kControls] = {
    "1040", "1162", "1160", "1166", "1164", "1165", "1008", "1018", "1041", "1043",
    "1105", "1086", "1090", "1087", "1088", "1089", "1094", "1093", "1092", "1115", "1117", "1119",
    "1120", "1121", "1282", "1127", "1123",
    "1124", "1139", "1131", "1129", "1133", "1135", "1137", "1142", "1144",
    "1145", "1147", "1099", "1149", "1157",
    "1599", "1151", "1153", "1155", "1600", "1091", "1191", "1193", "1195",
    "1601", "1084", "1007", "1042", "1602", "1095", "1010", "1045",
    "1179", "1170", "1167", "1083", "1141", "1169", "1172", "1174", "1176", "1178", "1181",
    "1605", "1185", "1187", "1189", "1606", "1096", "1197", "1199", "1201",
    "1603", "1085", "1009", "1044", "1604", "1097", "1011", "1046",
};
// Position carries the meaning here, so both tables must keep the sequence in which TakeControls
// collects the widgets. The same id can name different controls on the two pages: "1008" is the
// channel value on the first radio's page but the SSID on this one. A lookup by object name
// therefore has to start from the right page.
const char *const k11gIds[C::kControls] = {
    "1528", "1008", "1083", "1194", "1170", "1080", "1333", "1018", "1041", "1043",
    "1171", "1411", "1105", "1090", "1091", "1104", "1109", "1108", "1107", "1173", "1086", "1087",
    "1176", "1022", "1283", "1127", "1088",
    "1178", "1106", "1093", "1092", "1094", "1095", "1096", "1097", "1098",
    "1187", "1099", "1526", "1100", "1103",
    "1599", "1009", "1101", "1102", "1600", "1110", "1554", "1218", "1220",
    "1601", "1085", "1539", "1537", "1602", "1111", "1011", "1555",
    "1195", "1206", "1172", "1084", "1141", "1205", "1208", "1210", "1212", "1214", "1197",
    "1556", "1199", "1201", "1203", "1557", "1112", "1221", "1223", "1225",
    "1558", "1089", "1010", "1543", "1559", "1113", "1012", "1560",
};

// The server settings of a section in the order of Control, from the
// primary RADIUS group on (a group box where the entry is -1).
constexpr int kRadioPageGroup = -1;
// Each group marker stands just before the settings inside that box, and the markers are matched
// by order of appearance: primary RADIUS, secondary RADIUS, primary accounting, secondary
// accounting. Moving a marker would attach the wrong box to an id.
constexpr int kRadioPageServerOrder[] = {
    kRadioPageGroup,           CSecurityFrame::RadiusServer,    CSecurityFrame::RadiusPort,
    CSecurityFrame::RadiusSecret, kRadioPageGroup,              CSecurityFrame::SecRadiusMode,
    CSecurityFrame::SecRadiusServer, CSecurityFrame::SecRadiusPort, CSecurityFrame::SecRadiusSecret,
    kRadioPageGroup,           CSecurityFrame::AccountingMode,  CSecurityFrame::AccountingServer,
    CSecurityFrame::AccountingPort, kRadioPageGroup,             CSecurityFrame::SecAccountingMode,
    CSecurityFrame::SecAccountingServer, CSecurityFrame::SecAccountingPort,
};
// The primary RADIUS server of a radio is the radio's own (its security
// table's); the other server settings are device-wide.
constexpr Server kRadioPageOwnServers[] = {CSecurityFrame::RadiusServer, CSecurityFrame::RadiusPort,
                                           CSecurityFrame::RadiusSecret};
// The survey list's least height, a few rows.
constexpr int kRadioPageSurveyHeight = 140;

// How each radio shows on its panel: the first radio of a dual-band device
// is its 802.11a radio; the first keeps and copies every key fresh from
// the device, the second only the valid one and copies later.
RadioBandView RadioPageView(int radio, const QString &band)
{
    RadioBandView view;
    view.objectName = radio == 0 ? "band11a" : "band11g";
    view.ssidLabel = QT_TRANSLATE_NOOP("CRadioBandPanel", "Wireless Network Name (SSID)");
    view.band = band;
    view.keepOtherLoadedKeys = radio == 0;
    view.copyLoadedKeysToDot1x = radio == 0;
    return view;
}

} // namespace

CWirelessRadioPage::CWirelessRadioPage(int radio, const char *const *ids, CWirelessPage *container,
                                       QWidget *parent)
    : QScrollArea(parent), m_radio(radio), m_ids(ids), m_container(container)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page is passed twice, once as the host the panel calls back and once as its Qt parent.
    // The band tag comes from the container, so the container must already know whether it shows a
    // second radio.
    m_panel = new CRadioBandPanel(TrvWirelessMib::Radio().Model(), RadioPageView(radio, container->BandTag(radio)),
                                  radio, this, this);
    setWidget(m_panel);
    // Has to come before anything that uses Edit, Combo or As, since those read the table filled
    // here.
    TakeControls();
    // The read fills both radios' server fields one after another: a field
    // the user leaves meanwhile must not copy its old text over them.
    Security()->SetDeviceFillSource([container] { return container->FillingFromDevice(); });
    As<CNotifyListCtrl>(SurveyList)->setMinimumHeight(kRadioPageSurveyHeight);
    ConnectRules();
    // The connections react only to later changes, so the starting layout is applied by hand.
    ApplyApModeLayout();
}

CWireless11aPage::CWireless11aPage(CWirelessPage *container, QWidget *parent)
    : CWirelessRadioPage(0, k11aIds, container, parent)
{
    setObjectName(QStringLiteral("802.11a"));
}

CWireless11gPage::CWireless11gPage(CWirelessPage *container, QWidget *parent)
    : CWirelessRadioPage(1, k11gIds, container, parent)
{
    setObjectName(QStringLiteral("802.11g"));
}

// The panel's controls by Control, each renamed to its dialog id.
void CWirelessRadioPage::TakeControls()
{
    // Collects the widgets in the exact order of Control and of the id tables. A control added to
    // the panel needs its place in all of them at the same position.
    const CRadioBandPanel::Fields &f = m_panel->F();
    const CSecurityFrame::Fields &s = Security()->F();
    QWidget *const basic[] = {f.apMode, f.ssid, f.ssidBroadcast, f.channel, f.frequency, f.autoChannel,
                              f.channelValue, f.channelList, f.wdsChannelList, f.surveyRefresh, f.wdsGroup};
    int c = 0;
    for (QWidget *control : basic)
        m_controls[c++] = control;
    // The partner fields take consecutive places, which lets WdsMac reach field n as Wds1 + n.
    for (QLineEdit *mac : f.wdsMacs)
        m_controls[c++] = mac;
    QWidget *const rest[] = {f.repeaterGroup, f.rootApMac, f.repeaterSsid, f.surveyGroup, f.surveyList, f.scan,
                             s.authentication, s.authenticationValue, s.keyGroup, s.encryption, s.keySize,
                             s.keyType, s.validKey, s.keys[0], s.keys[1], s.keys[2], s.keys[3], s.radiusGroup,
                             s.cipher, s.cipherValue, s.groupKeyInterval, s.passPhrase};
    for (QWidget *control : rest)
        m_controls[c++] = control;
    // Used once for the main section and once for the 802.1x section, continuing the same running
    // index. With the order table, entry 0 takes groups[0], the next three take the primary RADIUS
    // items, and entry 4 takes groups[1].
    const auto servers = [&](const CSecurityFrame::ServerCopy &copy) {
        QGroupBox *const groups[] = {copy.primaryRadius, copy.secondaryRadius, copy.primaryAccounting,
                                     copy.secondaryAccounting};
        int group = 0;
        for (int item : kRadioPageServerOrder)
            m_controls[c++] = item == kRadioPageGroup ? groups[group++] : copy.items[item];
    };
    servers(s.servers[CSecurityFrame::MainCopy]);
    QWidget *const dot1x[] = {s.dot1xGroup, s.xencryption, s.xkeySize, s.wepKeyType, s.xkeyType, s.xvalidKey,
                              s.xkeys[0],   s.xkeys[1],    s.xkeys[2], s.xkeys[3],    s.xcipher};
    for (QWidget *control : dot1x)
        m_controls[c++] = control;
    servers(s.servers[CSecurityFrame::Dot1xCopy]);
    // The sum is 11 basic controls, 8 partner fields, 22 others, 17 server entries, 11 802.1x
    // controls and 17 server entries again, 86 in all. Qt drops this check in builds without
    // assertions, so a mismatch shows only in a debug build.
    Q_ASSERT(c == kControls);
    for (int k = 0; k < kControls; ++k)
        m_controls[k]->setObjectName(IdOf(Control(k)));
}

QLineEdit *CWirelessRadioPage::Edit(Control c) const { return As<QLineEdit>(c); }
CNotifyComboBox *CWirelessRadioPage::Combo(Control c) const { return As<CNotifyComboBox>(c); }
QComboBox *CWirelessRadioPage::PlainCombo(Control c) const { return As<QComboBox>(c); }
QGroupBox *CWirelessRadioPage::Group(Control c) const { return As<QGroupBox>(c); }
QLineEdit *CWirelessRadioPage::WdsMac(int index) const { return Edit(Control(Wds1 + index)); }
// Relies on the four keys of a section being neighbours in Control; index runs from 0 to 3 and is
// not checked.
QLineEdit *CWirelessRadioPage::Key(int index, bool dot1x) const
{
    return Edit(Control((dot1x ? XKey1 : Key1) + index));
}

// The channel box is connected through activated, which Qt emits only for a user's choice.
// Refilling the list from code therefore leaves the bound channel value alone, while the mode and
// authentication signals also follow changes made by the program.
void CWirelessRadioPage::ConnectRules()
{
    // A mode or authentication the program sets (a read, another page) lays
    // the page out too.
    connect(Combo(AuthValue), &CNotifyComboBox::SelectionChanged, this, &CWirelessRadioPage::ApplyApModeLayout);
    connect(Combo(ApMode), &QComboBox::currentIndexChanged, this, &CWirelessRadioPage::ApplyApModeLayout);
    // The channel and cipher chosen go into the values the apply sends.
    connect(PlainCombo(Channel), &QComboBox::activated, this,
            [this] { Edit(ChannelValue)->setText(PlainCombo(Channel)->currentText()); });
    connect(Combo(Cipher), &CNotifyComboBox::SelectionChanged, this,
            [this] { PageHelpers::SelectStartingWith(Combo(CipherValue), Combo(Cipher)->currentText()); });
}

void CWirelessRadioPage::ApplyApModeLayout()
{
    // The new layout may be shorter or show other groups, so the view goes back to the top.
    verticalScrollBar()->setValue(0);
    m_panel->UpdateLayout();
    Edit(RepeaterSsid)->setText(Edit(Ssid)->text());
}

CWirelessRadioPage::Section CWirelessRadioPage::ShownSection() const
{
    return Security()->ShownSection();
}

void CWirelessRadioPage::FillChannelList()
{
    // The radio has separate channel lists for WDS and for access point use. The bound channel
    // value is handed over with the list, so the current channel can stay selected.
    const QString list = Edit(m_panel->IsWdsMode() ? WdsChannelList : ChannelList)->text();
    PageHelpers::FillComboFromList(list, PlainCombo(Channel), Edit(ChannelValue)->text());
}

QString CWirelessRadioPage::CountryCode() const
{
    return m_container->CountryCode();
}

// The radio argument is ignored, because a page holds just one radio.
void CWirelessRadioPage::FillChannelChoices(int)
{
    FillChannelList();
}

int CWirelessRadioPage::ActiveKey() const
{
    return Security()->SelectedKeyIndex();
}

void CWirelessRadioPage::PrepareForLoad()
{
    Security()->PrepareForLoad();
}

void CWirelessRadioPage::FillSecurityView()
{
    Security()->ConvertLoadedKeys();
}

void CWirelessRadioPage::BlankZeroWdsMacs()
{
    m_panel->ClearZeroMacs();
}

void CWirelessRadioPage::LimitKeySlots(bool firstAndFourth)
{
    Security()->RestrictValidKeys(firstAndFourth);
    // The keys follow the valid key kept.
    Security()->UpdateLayout(Combo(ApMode)->currentIndex());
}

void CWirelessRadioPage::OnSurveyRowClick()
{
    m_panel->OnSurveyRowClick();
}

void CWirelessRadioPage::StartSiteSurvey(int)
{
    // Uses the page's own radio number; the container runs the survey and keeps its controls
    // disabled meanwhile.
    m_container->StartSiteSurvey(m_radio);
}

void CWirelessRadioPage::OnServerItemChanged(int, int item, QWidget *source, bool)
{
    // A page without a partner has nobody to pass the edit to, so the change stays on this radio.
    if (m_partner)
        m_partner->Security()->CopyServerItem(Server(item), source);
}

void CWirelessRadioPage::OnApModeChosen(int)
{
    QComboBox *mode = Combo(ApMode);
    const int index = mode->currentIndex();
    // Read before the mode is acted on, since both the warning and the panel's flag depend on the
    // state the Multi-SSID page shows now.
    const bool mssidOn = m_container->RadioMssidOn(m_radio);
    const QString band =
        m_radio == 0 && m_container->SecondRadio() ? QStringLiteral("IEEE802.11a") : QStringLiteral("IEEE802.11g");
    if (index == 1 || index == 2) {
        // Only "WDS with AP" (1) can keep Multi-SSID, and only on a device that supports the pair.
        // With Multi-SSID on, mode 1 and support 1 give no message, while mode 2 warns whatever
        // the support is.
        const bool together = index == 1 && m_container->MssidWdsSupport() != 0;
        if (mssidOn && !together)
            ModalSeam::Information(this, tr("If you select \"%1\" mode,%2 MSSID will be disabled!")
                                             .arg(mode->currentText(), band));
        m_panel->multiSsidOn = 0;
    } else {
        m_panel->multiSsidOn = mssidOn ? 1 : 0;
    }
    // The survey filter depends on the mode, so the list is walked again for the new choice.
    m_container->LoadSiteSurvey(m_radio);
    // Independent of the Multi-SSID warning: one choice of a WDS mode can bring up both messages,
    // one after the other.
    if (index != 0 && m_container->DataRateControlled(m_radio))
        ModalSeam::Information(this, tr("If you select '%1', Data rate will be disabled!").arg(mode->currentText()));
}

void CWirelessRadioPage::MirrorSecurityInto(CWirelessRadioPage *other)
{
    // Each radio's own fields into its 802.1x section, its own RADIUS server
    // among them.
    for (CWirelessRadioPage *page : {this, other}) {
        // On a single-radio device there is no other page, and only this one is mirrored.
        if (!page)
            continue;
        CSecurityFrame *security = page->Security();
        security->MirrorIntoDot1x();
        const CSecurityFrame::ServerCopy &main = security->F().servers[CSecurityFrame::MainCopy];
        for (Server item : kRadioPageOwnServers)
            security->CopyServerItem(item, main.items[item]);
    }
    // The device-wide servers: the first radio's fields are the bound ones.
    const CSecurityFrame::ServerCopy &first = Security()->F().servers[CSecurityFrame::MainCopy];
    for (int item = 0; item < CSecurityFrame::kServerItems; ++item) {
        // The radio's own RADIUS server, port and secret were handled above. Copying them here
        // would overwrite the second radio's server with the first one's.
        if (std::find(std::begin(kRadioPageOwnServers), std::end(kRadioPageOwnServers), Server(item))
            != std::end(kRadioPageOwnServers))
            continue;
        QWidget *source = first.items[item];
        const auto *address = qobject_cast<const CNotifyIPAddressCtrl *>(source);
        // An empty address is not spread, so the copies keep what they hold. The cast gives null
        // for ports, secrets and modes, which are copied even when empty.
        if (address && address->IsBlank())
            continue;
        // This page is included as well, because its 802.1x section holds a copy of the same
        // settings.
        for (CWirelessRadioPage *page : {this, other}) {
            if (page)
                page->Security()->CopyServerItem(Server(item), source);
        }
    }
}
