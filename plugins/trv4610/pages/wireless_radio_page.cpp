#include "plugins/trv4610/pages/wireless_radio_page.h"

#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/notify_list_ctrl.h"
#include "plugins/shell/input_edits.h"
#include "plugins/shell/page_helpers.h"
#include "plugins/shell/wireless_keys.h"
#include "plugins/trv4610/option_lists.h"
#include "plugins/trv4610/pages/wireless_page.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QScrollBar>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <iterator>

namespace {

using C = CWirelessRadioPage;
using namespace TrvLists::Page;
using namespace PageHelpers;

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

// The server settings each page shows twice and the other page twice more.
constexpr C::Control kSharedItems[] = {C::RadiusServer,  C::RadiusPort,      C::RadiusSecret,   C::SecRadiusMode,
                                       C::SecRadiusServer, C::SecRadiusPort, C::SecRadiusSecret, C::AccMode,
                                       C::AccServer,     C::AccPort,         C::SecAccMode,     C::SecAccServer,
                                       C::SecAccPort};

constexpr int kGroupKeyDigits = 7;
constexpr int kMaxGroupKey = 9999999;

bool RadioTextHas(const QString &text, const char *part)
{
    return text.contains(QLatin1String(part));
}

// Copies one setting's value from one control into another of its kind.
void CopyValue(const QWidget *from, QWidget *to)
{
    if (from == to)
        return;
    if (auto *combo = qobject_cast<const QComboBox *>(from)) {
        qobject_cast<QComboBox *>(to)->setCurrentIndex(combo->currentIndex());
    } else if (auto *address = qobject_cast<const CNotifyIPAddressCtrl *>(from)) {
        // A blank address clears the copies.
        qobject_cast<CNotifyIPAddressCtrl *>(to)->SetAddress(address->IsBlank() ? QString() : address->Address());
    } else if (auto *edit = qobject_cast<const QLineEdit *>(from)) {
        qobject_cast<QLineEdit *>(to)->setText(edit->text());
    }
}

void AddRow(QFormLayout *form, const char *label, QWidget *field)
{
    form->addRow(QCoreApplication::translate("CWirelessRadioPage", label), field);
}

} // namespace

CWirelessRadioPage::CWirelessRadioPage(int radio, const char *const *ids, CWirelessPage *container,
                                       QWidget *parent)
    : QScrollArea(parent), m_radio(radio), m_ids(ids), m_container(container)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Build();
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

template <class T> T *CWirelessRadioPage::Make(Control c, QWidget *parent)
{
    auto *control = new T(parent);
    control->setObjectName(IdOf(c));
    m_controls[c] = control;
    return control;
}

QLineEdit *CWirelessRadioPage::Edit(Control c) const { return As<QLineEdit>(c); }
CNotifyComboBox *CWirelessRadioPage::Combo(Control c) const { return As<CNotifyComboBox>(c); }
QComboBox *CWirelessRadioPage::PlainCombo(Control c) const { return As<QComboBox>(c); }
QGroupBox *CWirelessRadioPage::Group(Control c) const { return As<QGroupBox>(c); }
QLineEdit *CWirelessRadioPage::WdsMac(int index) const { return Edit(Control(Wds1 + index)); }
QLineEdit *CWirelessRadioPage::Key(int index, bool dot1x) const
{
    return Edit(Control((dot1x ? XKey1 : Key1) + index));
}

void CWirelessRadioPage::Build()
{
    auto *content = new QWidget(this);
    auto *stack = new QVBoxLayout(content);
    stack->addWidget(BuildBasic(content));

    auto *wds = Make<QGroupBox>(WdsGroup, content);
    auto *wdsGrid = new QGridLayout(wds);
    wdsGrid->addWidget(new QLabel(tr("Remote AP MAC Address"), wds), 0, 0, 1, 4);
    for (int k = 0; k < 8; ++k) {
        auto *mac = Make<CHexEdit>(Control(Wds1 + k), wds);
        mac->setMaxLength(kMacDigits);
        wdsGrid->addWidget(mac, 1 + k / 4, k % 4);
    }
    stack->addWidget(wds);

    // The repeater rows, which no AP mode of these radios shows.
    auto *repeater = Make<QGroupBox>(RepeaterGroup, content);
    repeater->setTitle(tr("AP Repeater"));
    auto *repeaterForm = new QFormLayout(repeater);
    Make<CHexEdit>(RootMac, repeater)->setMaxLength(kMacDigits);
    Make<CAsciiEdit>(RepeaterSsid, repeater)->setMaxLength(kSsidLength);
    AddRow(repeaterForm, QT_TR_NOOP("Root AP MAC Address"), W(RootMac));
    AddRow(repeaterForm, QT_TR_NOOP("SSID"), W(RepeaterSsid));
    repeater->hide();
    stack->addWidget(repeater);

    auto *survey = Make<QGroupBox>(SurveyGroup, content);
    survey->setTitle(tr("Site Survey"));
    auto *surveyLines = new QVBoxLayout(survey);
    auto *list = Make<CNotifyListCtrl>(SurveyList, survey);
    const struct
    {
        const char *title;
        int width;
    } columns[] = {
        {QT_TR_NOOP("Index"), 0},    {QT_TR_NOOP("Type"), 60},      {QT_TR_NOOP("Channel"), 60},
        {QT_TR_NOOP("Signal (%)"), 80}, {QT_TR_NOOP("BSSID"), 120}, {QT_TR_NOOP("Security"), 120},
        {QT_TR_NOOP("SSID"), 60},    {QT_TR_NOOP("Band"), 60},      {QT_TR_NOOP("bWds"), 0},
    };
    for (int c = 0; c < int(std::size(columns)); ++c)
        list->InsertColumn(c, tr(columns[c].title), columns[c].width);
    list->setMinimumHeight(140);
    surveyLines->addWidget(list);
    auto *scan = Make<QPushButton>(Scan, survey);
    scan->setText(tr("Scan"));
    surveyLines->addWidget(scan, 0, Qt::AlignLeft);
    stack->addWidget(survey);

    stack->addWidget(BuildSecurity(content));
    stack->addStretch();
    setWidget(content);
    ConnectRules();
    Combo(ApMode)->setCurrentIndex(0);
    Combo(KeyType)->setCurrentIndex(0);
    ApplyApModeLayout();
}

QWidget *CWirelessRadioPage::BuildBasic(QWidget *parent)
{
    auto *top = new QWidget(parent);
    auto *form = new QFormLayout(top);
    form->setContentsMargins(0, 0, 0, 0);
    FillCombo(Dot11ApMode, Make<CNotifyComboBox>(ApMode, top));
    AddRow(form, QT_TR_NOOP("AP Mode"), W(ApMode));
    // No hard limit: an over-long SSID (from the device, pasted) stays for
    // the apply's check to name.
    Make<CAsciiEdit>(Ssid, top);
    AddRow(form, QT_TR_NOOP("Wireless Network Name (SSID)"), W(Ssid));
    FillCombo(Dot11SsidBroadcast, Make<CNotifyComboBox>(SsidBroadcast, top));
    AddRow(form, QT_TR_NOOP("SSID Broadcast"), W(SsidBroadcast));
    auto *channelRow = new QWidget(top);
    auto *channelLine = new QHBoxLayout(channelRow);
    channelLine->setContentsMargins(0, 0, 0, 0);
    channelLine->addWidget(Make<QComboBox>(Channel, channelRow));
    channelLine->addWidget(Make<QLabel>(Frequency, channelRow));
    channelLine->addWidget(new QLabel(tr("GHz "), channelRow));
    Make<QCheckBox>(AutoScan, channelRow)->setText(tr("Auto Channel Scan "));
    channelLine->addWidget(W(AutoScan));
    channelLine->addStretch();
    AddRow(form, QT_TR_NOOP("Channel"), channelRow);
    // Value holders the Wireless page binds.
    for (Control c : {ChannelValue, ChannelList, WdsChannelList})
        Make<CNotifyEdit>(c, top)->hide();
    FillCombo(Dot11SiteSurveyRefreshaAndG, Make<CNotifyComboBox>(SurveyRefresh, top));
    W(SurveyRefresh)->hide();
    return top;
}

QWidget *CWirelessRadioPage::BuildSecurity(QWidget *parent)
{
    auto *security = new QWidget(parent);
    auto *lines = new QVBoxLayout(security);
    lines->setContentsMargins(0, 0, 0, 0);
    auto *authRow = new QWidget(security);
    auto *authForm = new QFormLayout(authRow);
    authForm->setContentsMargins(0, 0, 0, 0);
    AddRow(authForm, QT_TR_NOOP("Authentication"), Make<QComboBox>(Authentication, authRow));
    FillCombo(Dot11Authentication, Make<CNotifyComboBox>(AuthValue, authRow));
    W(AuthValue)->hide();
    lines->addWidget(authRow);

    const char *keyLabels[] = {QT_TR_NOOP("First Key"), QT_TR_NOOP("Second Key"), QT_TR_NOOP("Third Key"),
                               QT_TR_NOOP("Fourth Key")};
    auto *keys = Make<QGroupBox>(KeyGroup, security);
    keys->setTitle(tr("Key Settings"));
    auto *keyForm = new QFormLayout(keys);
    FillCombo(Dot11Encryption, Make<CNotifyComboBox>(Encryption, keys));
    AddRow(keyForm, QT_TR_NOOP("Encryption"), W(Encryption));
    auto *keySize = Make<CNotifyComboBox>(KeySize, keys);
    AddKeySizes(keySize);
    AddRow(keyForm, QT_TR_NOOP("Key Size"), W(KeySize));
    FillCombo(Dot11KeyEntryMethod, Make<CNotifyComboBox>(KeyType, keys));
    AddRow(keyForm, QT_TR_NOOP("Key Type"), W(KeyType));
    FillCombo(Dot11KeyIndex, Make<CNotifyComboBox>(ValidKey, keys));
    AddRow(keyForm, QT_TR_NOOP("Valid Key"), W(ValidKey));
    for (int k = 0; k < 4; ++k) {
        auto *key = Make<CNotifyEdit>(Control(Key1 + k), keys);
        key->setEchoMode(QLineEdit::Password);
        AddRow(keyForm, keyLabels[k], key);
    }
    lines->addWidget(keys);

    // RADIUS / pass phrase: the caption follows the authentication kind.
    auto *radius = Make<QGroupBox>(RadiusGroup, security);
    auto *radiusLines = new QVBoxLayout(radius);
    auto *wpaRows = new QWidget(radius);
    auto *wpaForm = new QFormLayout(wpaRows);
    wpaForm->setContentsMargins(0, 0, 0, 0);
    AddRow(wpaForm, QT_TR_NOOP("Cipher Type"), Make<CNotifyComboBox>(Cipher, wpaRows));
    FillCombo(Dot11CipherType, Make<CNotifyComboBox>(CipherValue, wpaRows));
    W(CipherValue)->hide();
    auto *groupKey = Make<CNumberEdit>(GroupKey, wpaRows);
    groupKey->SetRange(0, kMaxGroupKey, true);
    groupKey->setMaxLength(kGroupKeyDigits);
    AddRow(wpaForm, QT_TR_NOOP("Group Key Update Interval       (300-18000)"), groupKey);
    auto *phrase = Make<CNotifyEdit>(PassPhrase, wpaRows);
    phrase->setEchoMode(QLineEdit::Password);
    phrase->setMaxLength(kPassPhraseLength);
    AddRow(wpaForm, QT_TR_NOOP("PassPhrase"), phrase);
    radiusLines->addWidget(wpaRows);
    BuildServers(radius, radiusLines, false);
    lines->addWidget(radius);

    auto *dot1x = Make<QGroupBox>(Dot1xGroup, security);
    dot1x->setTitle(tr("802.1x Settings"));
    auto *dot1xLines = new QVBoxLayout(dot1x);
    auto *xRows = new QWidget(dot1x);
    auto *xForm = new QFormLayout(xRows);
    xForm->setContentsMargins(0, 0, 0, 0);
    FillCombo(Dot11Encryption, Make<QComboBox>(XEncryption, xRows));
    AddRow(xForm, QT_TR_NOOP("Encryption"), W(XEncryption));
    auto *xKeySize = Make<QComboBox>(XKeySize, xRows);
    AddKeySizes(xKeySize);
    AddRow(xForm, QT_TR_NOOP("Key Size"), W(XKeySize));
    FillCombo(Dot11KeyWepType, Make<CNotifyComboBox>(WepKeyType, xRows));
    AddRow(xForm, QT_TR_NOOP("WEP Key Type"), W(WepKeyType));
    FillCombo(Dot11KeyEntryMethod, Make<QComboBox>(XKeyType, xRows));
    AddRow(xForm, QT_TR_NOOP("Key Type"), W(XKeyType));
    FillCombo(Dot11KeyIndex, Make<QComboBox>(XValidKey, xRows));
    AddRow(xForm, QT_TR_NOOP("Valid Key"), W(XValidKey));
    for (int k = 0; k < 4; ++k) {
        auto *key = Make<QLineEdit>(Control(XKey1 + k), xRows);
        key->setEchoMode(QLineEdit::Password);
        AddRow(xForm, keyLabels[k], key);
    }
    Make<QComboBox>(XCipher, xRows)->addItem(QStringLiteral("WEP"));
    AddRow(xForm, QT_TR_NOOP("Cipher Type"), W(XCipher));
    dot1xLines->addWidget(xRows);
    BuildServers(dot1x, dot1xLines, true);
    lines->addWidget(dot1x);
    return security;
}

void CWirelessRadioPage::BuildServers(QWidget *parent, QVBoxLayout *into, bool dot1x)
{
    const auto c = [dot1x](Control control) { return dot1x ? X(control) : control; };
    const auto group = [&](Control id, const char *title) {
        auto *box = Make<QGroupBox>(c(id), parent);
        box->setTitle(tr(title));
        into->addWidget(box);
        return new QFormLayout(box);
    };
    // The same limits on both sections and both radios: ports 1 to 65535,
    // secrets of at most 64 characters.
    const auto port = [&](Control id, QWidget *owner) {
        auto *edit = Make<CNumberEdit>(c(id), owner);
        edit->SetRange(1, kMaxPort, true);
        edit->setMaxLength(kPortDigits);
        return edit;
    };
    const auto secret = [&](Control id, QWidget *owner) {
        auto *edit = Make<CNotifyEdit>(c(id), owner);
        edit->setEchoMode(QLineEdit::Password);
        edit->setMaxLength(kSecretLength);
        return edit;
    };
    const auto mode = [&](Control id, QWidget *owner, const NvOptionList &list) {
        auto *combo = Make<CNotifyComboBox>(c(id), owner);
        FillCombo(list, combo);
        return combo;
    };
    QFormLayout *form = group(PrimaryRadiusGroup, QT_TR_NOOP("Primary radius server settings"));
    QWidget *box = form->parentWidget();
    AddRow(form, QT_TR_NOOP("Radius Server"), Make<CNotifyIPAddressCtrl>(c(RadiusServer), box));
    AddRow(form, QT_TR_NOOP("Radius Port (1-65535)"), port(RadiusPort, box));
    AddRow(form, QT_TR_NOOP("Radius Secret"), secret(RadiusSecret, box));
    form = group(SecRadiusGroup, QT_TR_NOOP("Secondary radius server settings"));
    box = form->parentWidget();
    AddRow(form, QT_TR_NOOP("Secondary RADIUS Mode "), mode(SecRadiusMode, box, Dot11SecActStatusAndRadiusStatus));
    AddRow(form, QT_TR_NOOP("Radius Server"), Make<CNotifyIPAddressCtrl>(c(SecRadiusServer), box));
    AddRow(form, QT_TR_NOOP("Radius Port (1-65535)"), port(SecRadiusPort, box));
    AddRow(form, QT_TR_NOOP("Radius Secret"), secret(SecRadiusSecret, box));
    form = group(AccGroup, QT_TR_NOOP("Primary accounting server settings"));
    box = form->parentWidget();
    AddRow(form, QT_TR_NOOP("Accounting Mode"), mode(AccMode, box, Dot11AccountingStatus));
    AddRow(form, QT_TR_NOOP("Accounting Server"), Make<CNotifyIPAddressCtrl>(c(AccServer), box));
    AddRow(form, QT_TR_NOOP("Accounting Port"), port(AccPort, box));
    form = group(SecAccGroup, QT_TR_NOOP("Secondary accounting server settings"));
    box = form->parentWidget();
    AddRow(form, QT_TR_NOOP("Accounting Mode"), mode(SecAccMode, box, Dot11SecActStatusAndRadiusStatus));
    AddRow(form, QT_TR_NOOP("Accounting Server"), Make<CNotifyIPAddressCtrl>(c(SecAccServer), box));
    AddRow(form, QT_TR_NOOP("Accounting Port"), port(SecAccPort, box));
}

void CWirelessRadioPage::ConnectRules()
{
    connect(Combo(ApMode), &CNotifyComboBox::SelectionChanged, this, &CWirelessRadioPage::OnSelchangeApMode);
    connect(Combo(AuthValue), &CNotifyComboBox::SelectionChanged, this, &CWirelessRadioPage::ApplyApModeLayout);
    // A mode the program sets (a read, another page) lays the page out too.
    connect(Combo(ApMode), &QComboBox::currentIndexChanged, this, &CWirelessRadioPage::ApplyApModeLayout);
    connect(PlainCombo(Authentication), &QComboBox::activated, this, [this] {
        SelectStartingWith(Combo(AuthValue), PlainCombo(Authentication)->currentText());
        ApplyApModeLayout();
    });
    connect(As<QCheckBox>(AutoScan), &QCheckBox::toggled, this,
            [this](bool on) { W(Channel)->setEnabled(!on); });
    connect(PlainCombo(Channel), &QComboBox::activated, this,
            [this] { Edit(ChannelValue)->setText(PlainCombo(Channel)->currentText()); });
    connect(As<QPushButton>(Scan), &QPushButton::clicked, this, [this] { m_container->StartSiteSurvey(m_radio); });
    connect(As<CNotifyListCtrl>(SurveyList), &CNotifyListCtrl::Clicked, this, [this](int) { OnSurveyRowClick(); });
    connect(Combo(Cipher), &CNotifyComboBox::SelectionChanged, this,
            [this] { SelectStartingWith(Combo(CipherValue), Combo(Cipher)->currentText()); });

    // Key rules; the 802.1x copies are plain combo boxes (activated is the
    // user's choice there too).
    connect(Combo(Encryption), &CNotifyComboBox::SelectionChanged, this, [this] { OnEncryption(false); });
    connect(PlainCombo(XEncryption), &QComboBox::activated, this, [this] { OnEncryption(true); });
    connect(Combo(ValidKey), &CNotifyComboBox::SelectionChanged, this, [this] { OnValidKey(false); });
    connect(PlainCombo(XValidKey), &QComboBox::activated, this, [this] { OnValidKey(true); });
    connect(Combo(KeySize), &CNotifyComboBox::SelectionChanged, this, [this] { OnKeyShape(KeySize, XKeySize); });
    connect(PlainCombo(XKeySize), &QComboBox::activated, this, [this] { OnKeyShape(XKeySize, KeySize); });
    connect(Combo(KeyType), &CNotifyComboBox::SelectionChanged, this, [this] { OnKeyShape(KeyType, XKeyType); });
    connect(PlainCombo(XKeyType), &QComboBox::activated, this, [this] { OnKeyShape(XKeyType, KeyType); });
    connect(Combo(WepKeyType), &CNotifyComboBox::SelectionChanged, this, &CWirelessRadioPage::OnWepKeyType);
    for (int k = 0; k < 4; ++k) {
        connect(Key(k), &QLineEdit::editingFinished, this, &CWirelessRadioPage::CopyKeysToDot1x);
        connect(Key(k, true), &QLineEdit::editingFinished, this, &CWirelessRadioPage::CopyKeysFromDot1x);
    }

    // Every copy of a server setting follows the one the user changed.
    for (Control item : kSharedItems) {
        for (bool dot1x : {false, true}) {
            QWidget *copy = W(InSection(item, dot1x));
            const auto changed = [this, item, dot1x] { OnSharedChanged(item, dot1x); };
            if (auto *address = qobject_cast<CNotifyIPAddressCtrl *>(copy))
                connect(address, &CNotifyIPAddressCtrl::Changed, this, changed);
            else if (auto *combo = qobject_cast<CNotifyComboBox *>(copy))
                connect(combo, &CNotifyComboBox::SelectionChanged, this, changed);
            else if (auto *edit = qobject_cast<QLineEdit *>(copy))
                connect(edit, &QLineEdit::editingFinished, this, changed);
        }
    }
}

bool CWirelessRadioPage::IsWdsMode() const
{
    return RadioTextHas(Combo(ApMode)->currentText(), "WDS");
}

void CWirelessRadioPage::ApplyApModeLayout()
{
    DeriveKeySize();
    BlankZeroWdsMacs();
    verticalScrollBar()->setValue(0);
    const QString mode = Combo(ApMode)->currentText();
    W(RepeaterGroup)->hide();
    if (mode == QLatin1String("Access Point")) {
        W(WdsGroup)->hide();
        W(SurveyGroup)->hide();
    } else if (RadioTextHas(mode, "WDS")) {
        Group(WdsGroup)->setTitle(mode);
        W(WdsGroup)->show();
        W(SurveyGroup)->show();
    }
    if (Combo(ApMode)->currentIndex() >= 0)
        ApplySecurityLayout();
    FillChannelList();
    FillCipherList();
    W(Channel)->setEnabled(!As<QCheckBox>(AutoScan)->isChecked());
    Edit(RepeaterSsid)->setText(Edit(Ssid)->text());
}

void CWirelessRadioPage::ApplySecurityLayout()
{
    const QString remembered = Combo(AuthValue)->currentText();
    QComboBox *visible = PlainCombo(Authentication);
    auto *autoScan = As<QCheckBox>(AutoScan);
    if (IsWdsMode()) {
        FillAuthenticationChoices(visible, true, true, remembered);
        autoScan->setChecked(false);
        autoScan->setEnabled(false);
    } else {
        if (!FillAuthenticationChoices(visible, false, true, remembered))
            visible->setCurrentIndex(-1);
        autoScan->setEnabled(true);
    }
    const QString text = visible->currentText();
    if (IsWepKeyKind(text))
        ShowSection(KeySection);
    else if (RadioTextHas(text, "802.1x"))
        ShowSection(Dot1xSection);
    else if (Combo(AuthValue)->currentIndex() >= 0)
        ShowSection(RadiusSection);
}

void CWirelessRadioPage::ShowSection(Section section)
{
    m_section = section;
    W(KeyGroup)->setVisible(section == KeySection);
    W(RadiusGroup)->setVisible(section == RadiusSection);
    W(Dot1xGroup)->setVisible(section == Dot1xSection);
    const bool secondary = m_secondaryServers != 0;
    if (section == KeySection) {
        const bool shared = RadioTextHas(PlainCombo(Authentication)->currentText(), "Shared");
        if (shared)
            Combo(Encryption)->setCurrentIndex(1);
        W(Encryption)->setEnabled(!shared);
        OnEncryption(false);
    } else if (section == Dot1xSection) {
        for (Control c : {XSecRadiusGroup, XSecAccGroup})
            W(c)->setVisible(secondary);
        OnEncryption(true);
        ApplyAccountingRule(true);
        ApplySecRadiusRule(true);
    } else {
        const QString kind = Combo(AuthValue)->currentText();
        auto *wpaForm = qobject_cast<QFormLayout *>(W(PassPhrase)->parentWidget()->layout());
        if (IsPassPhraseKind(kind)) {
            Group(RadiusGroup)->setTitle(tr("PassPhrase Settings"));
            wpaForm->setRowVisible(W(PassPhrase), true);
            for (Control c : {PrimaryRadiusGroup, SecRadiusGroup, AccGroup, SecAccGroup})
                W(c)->hide();
        } else if (IsRadiusKind(kind)) {
            Group(RadiusGroup)->setTitle(tr("Radius Server Settings"));
            wpaForm->setRowVisible(W(PassPhrase), false);
            W(PrimaryRadiusGroup)->show();
            W(AccGroup)->show();
            W(SecRadiusGroup)->setVisible(secondary);
            W(SecAccGroup)->setVisible(secondary);
        }
        ApplyAccountingRule(false);
        ApplySecRadiusRule(false);
    }
}

void CWirelessRadioPage::FillChannelList()
{
    const QString list = Edit(IsWdsMode() ? WdsChannelList : ChannelList)->text();
    PageHelpers::FillComboFromList(list, PlainCombo(Channel), Edit(ChannelValue)->text());
}

void CWirelessRadioPage::FillCipherList()
{
    FillCipherChoices(Combo(Cipher), Combo(ApMode)->currentIndex(), Combo(CipherValue)->currentText());
}

// Key rule 1: encryption on or off, in the section where it changed.
void CWirelessRadioPage::OnEncryption(bool dot1x)
{
    const int index = PlainCombo(dot1x ? XEncryption : Encryption)->currentIndex();
    PlainCombo(dot1x ? Encryption : XEncryption)->setCurrentIndex(index);
    const bool on = index == 1;
    if (!dot1x) {
        for (Control c : {ValidKey, KeyType, KeySize})
            W(c)->setEnabled(on);
        if (on) {
            OnValidKey(false);
        } else {
            for (int k = 0; k < 4; ++k)
                Key(k)->setEnabled(false);
        }
        return;
    }
    W(WepKeyType)->setEnabled(on);
    if (on) {
        OnWepKeyType();
        return;
    }
    for (Control c : {XKeySize, XKeyType, XValidKey})
        W(c)->setEnabled(false);
    for (int k = 0; k < 4; ++k)
        Key(k, true)->setEnabled(false);
}

int CWirelessRadioPage::ActiveKey() const
{
    const QComboBox *valid = PlainCombo(ValidKey);
    const int index = valid->currentIndex();
    if (index < 0)
        return -1;
    if (valid->count() == 2)
        return index == 0 ? 0 : 3;
    return valid->count() == 4 ? index : -1;
}

// Key rule 2: the valid key names the one editable key of both sections.
void CWirelessRadioPage::OnValidKey(bool dot1x)
{
    const int index = PlainCombo(dot1x ? XValidKey : ValidKey)->currentIndex();
    PlainCombo(dot1x ? ValidKey : XValidKey)->setCurrentIndex(index);
    const int active = ActiveKey();
    for (int k = 0; k < 4; ++k) {
        Key(k)->setEnabled(k == active && W(ValidKey)->isEnabled());
        Key(k, true)->setEnabled(k == active && W(XValidKey)->isEnabled());
    }
    ApplyKeyLimits();
}

// Key rule 3: size and type follow their twins and limit the active key.
void CWirelessRadioPage::OnKeyShape(Control changed, Control twin)
{
    PlainCombo(twin)->setCurrentIndex(PlainCombo(changed)->currentIndex());
    ApplyKeyLimits();
}

void CWirelessRadioPage::ApplyKeyLimits()
{
    const int key = ActiveKey();
    const int size = PlainCombo(KeySize)->currentIndex();
    if (key < 0 || size < 0 || size > 2)
        return;
    // An ASCII key fresh from the device still holds its hexadecimal digits.
    if (m_keysFromDevice && PlainCombo(KeyType)->currentIndex() == 0)
        return;
    const int length = WepKeyLength(size, PlainCombo(KeyType)->currentIndex() <= 0);
    Key(key)->setMaxLength(length);
    Key(key, true)->setMaxLength(length);
}

// Key rule 5: a static WEP key type opens the 802.1x key rows.
void CWirelessRadioPage::OnWepKeyType()
{
    const bool isStatic = Combo(WepKeyType)->currentIndex() == 0;
    for (Control c : {XKeyType, XKeySize, XValidKey})
        W(c)->setEnabled(isStatic);
    if (isStatic) {
        OnValidKey(true);
        return;
    }
    for (int k = 0; k < 4; ++k)
        Key(k, true)->setEnabled(false);
}

// Key rule 6: the key size from the active key's length.
void CWirelessRadioPage::DeriveKeySize()
{
    const int key = ActiveKey();
    if (key < 0)
        return;
    const int size =
        WepKeySizeOfLength(Key(key)->text().size(), !m_keysFromDevice, PlainCombo(KeySize)->currentIndex());
    PlainCombo(KeySize)->setCurrentIndex(size);
    PlainCombo(XKeySize)->setCurrentIndex(size);
    ApplyKeyLimits();
}

// Key rule 4: the four keys into the 802.1x section, and back.
void CWirelessRadioPage::CopyKeysToDot1x()
{
    for (int k = 0; k < 4; ++k)
        CopyKeyText(Key(k), Key(k, true));
}

void CWirelessRadioPage::CopyKeysFromDot1x()
{
    for (int k = 0; k < 4; ++k)
        CopyKeyText(Key(k, true), Key(k));
}

void CWirelessRadioPage::PrepareForLoad()
{
    m_keysFromDevice = true;
    for (int k = 0; k < 4; ++k) {
        Key(k)->setMaxLength(32767);
        Key(k, true)->setMaxLength(32767);
    }
}

// Key rule 7.
void CWirelessRadioPage::FillSecurityView()
{
    if (!m_keysFromDevice) {
        CopyKeysToDot1x();
        return;
    }
    if (PlainCombo(KeyType)->currentIndex() != 0)
        return;
    const int active = ActiveKey();
    if (active >= 0)
        PageHelpers::HexToTextInWnd(Key(active));
    m_keysFromDevice = false;
    if (m_radio == 1) {
        // The second radio keeps only the active key, and copies nothing yet.
        for (int k = 0; k < 4; ++k) {
            if (k != active)
                Key(k)->clear();
        }
        return;
    }
    CopyKeysToDot1x();
}

void CWirelessRadioPage::BlankZeroWdsMacs()
{
    for (int k = 0; k < 8; ++k)
        BlankNoPartnerMac(WdsMac(k));
}

void CWirelessRadioPage::LimitKeySlots(bool firstAndFourth)
{
    const QString current = PlainCombo(ValidKey)->currentText();
    for (Control c : {ValidKey, XValidKey}) {
        QComboBox *combo = PlainCombo(c);
        PageHelpers::FillKeySlots(combo, firstAndFourth);
        const int found = combo->findText(current);
        combo->setCurrentIndex(found < 0 ? 0 : found);
    }
    OnValidKey(false);
}

void CWirelessRadioPage::OnSharedChanged(Control item, bool dot1x)
{
    QWidget *source = W(InSection(item, dot1x));
    for (CWirelessRadioPage *page : {this, m_partner}) {
        if (!page)
            continue;
        for (bool section : {false, true})
            CopyValue(source, page->W(InSection(item, section)));
    }
    if (item == AccMode) {
        ApplyAccountingRule(dot1x);
        if (dot1x)
            ApplyAccountingRule(false);
    } else if (item == SecRadiusMode) {
        ApplySecRadiusRule(dot1x);
    } else if (item == SecAccMode) {
        ApplySecAccRule(dot1x);
    }
}

void CWirelessRadioPage::ApplyAccountingRule(bool dot1x)
{
    const auto w = [&](Control c) { return W(InSection(c, dot1x)); };
    const bool on = PlainCombo(InSection(AccMode, dot1x))->currentIndex() == 1;
    const bool secondaryShown = !w(SecAccGroup)->isHidden();
    for (Control c : {AccServer, AccPort})
        w(c)->setEnabled(on);
    if (on) {
        if (secondaryShown) {
            w(SecAccMode)->setEnabled(true);
            ApplySecAccRule(dot1x);
        } else {
            w(SecAccServer)->setEnabled(true);
            w(SecAccPort)->setEnabled(true);
        }
        return;
    }
    w(SecAccServer)->setEnabled(false);
    w(SecAccPort)->setEnabled(false);
    if (secondaryShown) {
        w(SecAccMode)->setEnabled(false);
        PlainCombo(InSection(SecAccMode, dot1x))->setCurrentIndex(0);
    }
}

void CWirelessRadioPage::ApplySecRadiusRule(bool dot1x)
{
    if (W(InSection(SecRadiusGroup, dot1x))->isHidden())
        return;
    const bool on = PlainCombo(InSection(SecRadiusMode, dot1x))->currentIndex() == 1;
    for (Control c : {SecRadiusServer, SecRadiusPort, SecRadiusSecret})
        W(InSection(c, dot1x))->setEnabled(on);
}

void CWirelessRadioPage::ApplySecAccRule(bool dot1x)
{
    if (W(InSection(SecAccGroup, dot1x))->isHidden() || !W(InSection(SecAccMode, dot1x))->isEnabled())
        return;
    const bool on = PlainCombo(InSection(SecAccMode, dot1x))->currentIndex() == 1;
    for (Control c : {SecAccServer, SecAccPort})
        W(InSection(c, dot1x))->setEnabled(on);
}

void CWirelessRadioPage::OnSelchangeApMode()
{
    QComboBox *mode = Combo(ApMode);
    const int index = mode->currentIndex();
    const bool mssidOn = m_container->RadioMssidOn(m_radio);
    const QString band =
        m_radio == 0 && m_container->SecondRadio() ? QStringLiteral("IEEE802.11a") : QStringLiteral("IEEE802.11g");
    if (index == 1 || index == 2) {
        const bool together = index == 1 && m_container->MssidWdsSupport() != 0;
        if (mssidOn && !together)
            ModalSeam::Information(this, tr("If you select \"%1\" mode,%2 MSSID will be disabled!")
                                             .arg(mode->currentText(), band));
        m_mssidActive = 0;
    } else {
        m_mssidActive = mssidOn ? 1 : 0;
    }
    m_container->LoadSiteSurvey(m_radio);
    if (index != 0 && m_container->DataRateControlled(m_radio))
        ModalSeam::Information(this, tr("If you select '%1', Data rate will be disabled!").arg(mode->currentText()));
    ApplyApModeLayout();
}

void CWirelessRadioPage::OnSurveyRowClick()
{
    auto *list = As<CNotifyListCtrl>(SurveyList);
    const int row = list->SelectedRow();
    if (row < 0)
        return;
    QList<QLineEdit *> partners;
    for (int k = 0; k < 8; ++k)
        partners << WdsMac(k);
    AddWdsPartner(this, list->ItemText(row, 4), partners);
}

void CWirelessRadioPage::MirrorOwnSecurity()
{
    const struct
    {
        Control from, to;
    } copies[] = {{Encryption, XEncryption}, {KeyType, XKeyType}, {KeySize, XKeySize}, {ValidKey, XValidKey},
                  {RadiusServer, XRadiusServer}, {RadiusPort, XRadiusPort}, {RadiusSecret, XRadiusSecret}};
    for (const auto &copy : copies)
        CopyValue(W(copy.from), W(copy.to));
    CopyKeysToDot1x();
    PlainCombo(XCipher)->setCurrentIndex(0);
}

void CWirelessRadioPage::MirrorSecurityInto(CWirelessRadioPage *other)
{
    MirrorOwnSecurity();
    if (other)
        other->MirrorOwnSecurity();
    // The device-wide servers: the first radio's fields are the bound ones.
    for (Control item : kSharedItems) {
        if (item == RadiusServer || item == RadiusPort || item == RadiusSecret)
            continue;
        const auto *address = qobject_cast<const CNotifyIPAddressCtrl *>(W(item));
        if (address && address->IsBlank())
            continue;
        for (CWirelessRadioPage *page : {this, other}) {
            if (!page)
                continue;
            for (bool section : {false, true})
                CopyValue(W(item), page->W(InSection(item, section)));
        }
    }
}
