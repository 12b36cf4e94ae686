/*
 * Builds one radio's wireless settings form and keeps its dependent fields in step. Build and
 * BuildSecurity create the widgets under object names, and the rest of the class finds them again
 * by those names. A change of AP mode or authentication runs through UpdateLayout, which refills
 * the choices and shows one of three groups: WEP keys, WPA or 802.1x. The key settings exist
 * twice, in the key group and, prefixed with "x", in the 802.1x group; handlers copy one to the
 * other before they apply limits. Channel choices, site survey and server settings shared between
 * the radios go through the container.
 */
#include "plugins/trv6830/wireless/wireless_band_page.h"

#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_edit.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/notify_list_ctrl.h"
#include "plugins/shell/page_helpers.h"
#include "plugins/shell/wireless_keys.h"
#include "plugins/trv6830/trv6830_identity.h"
#include "plugins/trv6830/option_lists.h"
#include "plugins/trv6830/wireless/wireless_page.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace Trv6830 {

namespace {

using namespace Trv6830Lists;
using namespace PageHelpers;

// The position in each of these name tables is the slot number that WdsMac, Key and Dot1xKey take,
// so the order must match the slots.
const char *const kWdsMacNames[] = {"wdsMac1", "wdsMac2", "wdsMac3", "wdsMac4",
                                    "wdsMac5", "wdsMac6", "wdsMac7", "wdsMac8"};
const char *const kKeyNames[] = {"key1", "key2", "key3", "key4"};
const char *const kDot1xKeyNames[] = {"xkey1", "xkey2", "xkey3", "xkey4"};
// Authentication kinds by the device's value: 1 to 3 WEP, 4 to 9 WPA, 10 802.1x.
constexpr int kLastWepAuthentication = 3;
constexpr int kDot1xAuthentication = 10;

bool BandTextHas(const QString &text, const char *part)
{
    return text.contains(QLatin1String(part));
}

// Turns a bound combo's 0-based selection into the device's 1-based value: index 3 gives 4, the
// first WPA kind. No selection gives 0, which belongs to no kind.
int DeviceValue(const QComboBox *bound)
{
    return bound->currentIndex() < 0 ? 0 : bound->currentIndex() + 1;
}

// A maxLength of 0 leaves Qt's default limit in place; the key fields rely on this, as their limit
// depends on size and type and is set later.
QLineEdit *MakeEdit(QWidget *parent, const char *name, int maxLength, bool secret = false)
{
    auto *edit = new CNotifyEdit(parent);
    edit->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    if (secret)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

// Without an option list the combo starts empty and is filled later, as the country and cipher
// combos are.
CNotifyComboBox *MakeCombo(QWidget *parent, const char *name, const NvOptionList *items = nullptr)
{
    auto *combo = new CNotifyComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    if (items)
        FillCombo(*items, combo);
    return combo;
}

CNotifyIPAddressCtrl *MakeAddress(QWidget *parent, const char *name)
{
    auto *address = new CNotifyIPAddressCtrl(parent);
    address->setObjectName(QLatin1String(name));
    return address;
}

QGroupBox *MakeGroup(QWidget *parent, const char *name, const QString &title)
{
    auto *group = new QGroupBox(title, parent);
    group->setObjectName(QLatin1String(name));
    return group;
}

} // namespace

// The radio and the container are set before Build runs, because Build chooses rows by radio and
// its handlers call the container.
CWirelessBandPage::CWirelessBandPage(int radio, CWirelessPage *container, QWidget *parent)
    : QWidget(parent), m_radio(radio), m_container(container)
{
    setObjectName(radio == 0 ? QStringLiteral("band11a") : QStringLiteral("band11g"));
    Build();
}

// These lookups depend on the object names given in Build and BuildSecurity, so a renamed widget
// has to be renamed here and in each rule that uses the name.
QLineEdit *CWirelessBandPage::Edit(const char *name) const { return F<QLineEdit>(name); }
CNotifyComboBox *CWirelessBandPage::Combo(const char *name) const { return F<CNotifyComboBox>(name); }
CNotifyIPAddressCtrl *CWirelessBandPage::Address(const char *name) const { return F<CNotifyIPAddressCtrl>(name); }
QLineEdit *CWirelessBandPage::WdsMac(int index) const { return Edit(kWdsMacNames[index]); }
QLineEdit *CWirelessBandPage::Key(int index) const { return Edit(kKeyNames[index]); }
QLineEdit *CWirelessBandPage::Dot1xKey(int index) const { return Edit(kDot1xKeyNames[index]); }
CNotifyListCtrl *CWirelessBandPage::SurveyList() const { return F<CNotifyListCtrl>("surveyList"); }
QPushButton *CWirelessBandPage::ScanButton() const { return F<QPushButton>("scan"); }

// Creates the sections from top to bottom and connects the mode handler at the end. The widgets
// have Qt parents, so none is deleted by hand.
void CWirelessBandPage::Build()
{
    auto *stack = new QVBoxLayout(this);
    // Sections keep their full height; the scroll area scrolls instead.
    stack->setSizeConstraint(QLayout::SetMinimumSize);
    auto *top = new QWidget(this);
    auto *form = new QFormLayout(top);
    form->setContentsMargins(0, 0, 0, 0);
    auto *apMode = MakeCombo(top, "apMode", &Wireless::Dot11ApMode);
    form->addRow(tr("AP Mode"), apMode);
    auto *ssid = MakeEdit(top, "ssid", kSsidLength);
    form->addRow(m_radio == 0 ? tr("SSID") : tr("Wireless Network Name (SSID)"), ssid);
    form->addRow(tr("SSID Broadcast"), MakeCombo(top, "ssidBroadcast", &Wireless::Dot11SsidBroadcast));
    auto *channelRow = new QWidget(top);
    auto *channelLine = new QHBoxLayout(channelRow);
    channelLine->setContentsMargins(0, 0, 0, 0);
    auto *channel = new QComboBox(channelRow);
    channel->setObjectName(QStringLiteral("channel"));
    auto *frequency = new QLabel(channelRow);
    frequency->setObjectName(QStringLiteral("frequency"));
    auto *autoChannel = new QCheckBox(tr("Auto Channel Scan "), channelRow);
    autoChannel->setObjectName(QStringLiteral("autoChannel"));
    channelLine->addWidget(channel);
    channelLine->addWidget(frequency);
    channelLine->addWidget(new QLabel(tr("GHz "), channelRow));
    channelLine->addWidget(autoChannel);
    channelLine->addStretch();
    form->addRow(tr("Channel"), channelRow);
    // The first radio's country: its row shows once the device's country
    // list has been read (the container fills it); the hidden edit holds
    // the device's country ID.
    if (m_radio == 0) {
        auto *countryRow = new QWidget(top);
        countryRow->setObjectName(QStringLiteral("countryRow"));
        auto *countryLine = new QHBoxLayout(countryRow);
        countryLine->setContentsMargins(0, 0, 0, 0);
        auto *country = MakeCombo(countryRow, "country");
        countryLine->addWidget(country);
        MakeEdit(countryRow, "countryId", 0)->hide();
        connect(country, &CNotifyComboBox::SelectionChanged, this, [this] { m_container->OnCountryChanged(); });
        form->addRow(tr("Country"), countryRow);
        // Hiding the form row takes its "Country" label away too; ShowCountryRow reverses this.
        form->setRowVisible(countryRow, false);
    }
    // Value holders of the container.
    for (const char *name : {"channelValue", "channelList", "wdsChannelList"})
        MakeEdit(top, name, 0)->hide();
    // A hidden holder as well, but a combo, since its value comes from an option list.
    MakeCombo(top, "surveyRefresh", &Wireless::Dot11SiteSurveyRefreshaAndDot11SiteSurveyRefreshg)->hide();
    stack->addWidget(top);

    auto *wds = MakeGroup(this, "wdsGroup", QString());
    auto *wdsGrid = new QGridLayout(wds);
    wdsGrid->addWidget(new QLabel(tr("Remote AP MAC Address"), wds), 0, 0, 1, 4);
    const auto *hex = new QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,12}"));
    for (int i = 0; i < 8; ++i) {
        QLineEdit *mac = MakeEdit(wds, kWdsMacNames[i], kMacDigits);
        // The pattern accepts 0 to 12 hex digits, so an empty or half-typed address passes the
        // validator; it restricts the characters, not the completeness.
        mac->setValidator(new QRegularExpressionValidator(*hex, mac));
        if (m_radio == 0)
            connect(mac, &QLineEdit::textEdited, mac, [mac](const QString &text) { mac->setText(text.toUpper()); });
        // Two rows of four under the label in row 0: partner 5 lands in row 2, column 1.
        wdsGrid->addWidget(mac, 1 + i / 4, i % 4);
    }
    // Each validator keeps its own copy of the expression, so the shared one can go once the loop
    // is done.
    delete hex;
    stack->addWidget(wds);

    auto *survey = MakeGroup(this, "surveyGroup", tr("Site Survey"));
    auto *surveyLines = new QVBoxLayout(survey);
    auto *list = new CNotifyListCtrl(survey);
    list->setObjectName(QStringLiteral("surveyList"));
    // The order matters beyond the display: OnSurveyRowClick takes the partner's address from
    // column 4, "BSSID".
    const struct { const char *title; int width; } columns[] = {
        {"Index", 0},    {"Type", 60},      {"Channel", 60}, {"Signal (%)", 80}, {"BSSID", 120},
        {"Security", 120}, {"SSID", 60},    {"Band", 60},    {"bWds", 0},
    };
    for (int c = 0; c < 9; ++c)
        list->InsertColumn(c, tr(columns[c].title), columns[c].width);
    connect(list, &CNotifyListCtrl::Clicked, this, [this](int) { OnSurveyRowClick(); });
    surveyLines->addWidget(list);
    auto *scan = new QPushButton(tr("Scan"), survey);
    scan->setObjectName(QStringLiteral("scan"));
    connect(scan, &QPushButton::clicked, this, [this] { m_container->StartSiteSurvey(m_radio); });
    surveyLines->addWidget(scan, 0, Qt::AlignLeft);
    stack->addWidget(survey);

    // The repeater rows: the root AP's MAC address (bound) and SSID. No AP
    // mode of these radios repeats: every layout pass keeps them hidden.
    auto *repeater = MakeGroup(this, "repeaterGroup", tr("AP Repeater"));
    auto *repeaterForm = new QFormLayout(repeater);
    QLineEdit *rootMac = MakeEdit(repeater, "rootApMac", kMacDigits);
    rootMac->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,12}")), rootMac));
    // textEdited fires for typing but not for setText, so this handler does not call itself again.
    if (m_radio == 0)
        connect(rootMac, &QLineEdit::textEdited, rootMac, [rootMac](const QString &text) { rootMac->setText(text.toUpper()); });
    repeaterForm->addRow(tr("Root AP MAC Address"), rootMac);
    repeaterForm->addRow(tr("SSID"), MakeEdit(repeater, "repeaterSsid", kSsidLength));
    repeater->hide();
    stack->addWidget(repeater);

    stack->addWidget(BuildSecurity());
    stack->addStretch();

    // Connected after all sections exist, because OnApModeChanged leads into UpdateLayout, which
    // looks up the WDS, survey and security widgets without checking for null.
    connect(apMode, &CNotifyComboBox::SelectionChanged, this, &CWirelessBandPage::OnApModeChanged);
    // toggled also fires when code changes the box, so the forced states of ApplyAutoChannelRule
    // reach the channel combo too.
    connect(autoChannel, &QCheckBox::toggled, channel, [channel](bool on) { channel->setEnabled(!on); });
    apMode->setCurrentIndex(0);
}

// Creates the authentication row and the three groups that ShowGroup switches between, then
// connects the rules. The main and 802.1x groups use the same base names, the latter with an "x"
// in front; the rules build their lookups from that prefix.
QWidget *CWirelessBandPage::BuildSecurity()
{
    auto *security = new QWidget(this);
    auto *lines = new QVBoxLayout(security);
    lines->setContentsMargins(0, 0, 0, 0);
    auto *authRow = new QWidget(security);
    auto *authForm = new QFormLayout(authRow);
    authForm->setContentsMargins(0, 0, 0, 0);
    auto *authentication = new QComboBox(authRow);
    authentication->setObjectName(QStringLiteral("authentication"));
    authForm->addRow(tr("Authentication"), authentication);
    // The hidden combo holds the full option list, and its index plus one is the device's value.
    // The visible combo offers a choice that depends on the mode, so its index cannot stand for
    // that value; the two are matched by text.
    auto *bound = MakeCombo(authRow, "authenticationValue", &Wireless::Dot11Authentication);
    bound->hide();
    lines->addWidget(authRow);

    // Key Settings.
    auto *keys = MakeGroup(security, "keyGroup", tr("Key Settings"));
    auto *keyForm = new QFormLayout(keys);
    keyForm->addRow(tr("Encryption"), MakeCombo(keys, "encryption", &Wireless::Dot11Encryption));
    auto *keySize = MakeCombo(keys, "keySize");
    // Both size combos are filled by the same helper, so an index means the same size in each and
    // can be copied across.
    AddKeySizes(keySize);
    keyForm->addRow(tr("Key Size"), keySize);
    keyForm->addRow(tr("Key Type"), MakeCombo(keys, "keyType", &Wireless::Dot11KeyEntryMethod));
    keyForm->addRow(tr("Valid Key"), MakeCombo(keys, "validKey", &Wireless::Dot11KeyIndex));
    const char *keyLabels[] = {QT_TR_NOOP("First Key"), QT_TR_NOOP("Second Key"), QT_TR_NOOP("Third Key"),
                               QT_TR_NOOP("Fourth Key")};
    // No length limit yet: ApplyKeyLimits sets it for the selected key once size and type are
    // known.
    for (int i = 0; i < 4; ++i)
        keyForm->addRow(tr(keyLabels[i]), MakeEdit(keys, kKeyNames[i], 0, true));
    lines->addWidget(keys);

    // Radius Server Settings (PassPhrase Settings for the Personal kinds).
    auto *radius = MakeGroup(security, "radiusGroup", tr("Radius Server Settings"));
    auto *radiusLines = new QVBoxLayout(radius);
    auto *wpaRows = new QWidget(radius);
    auto *wpaForm = new QFormLayout(wpaRows);
    wpaForm->setContentsMargins(0, 0, 0, 0);
    // The same pairing as for authentication: the visible combo is filled by FillCipherChoices,
    // and the hidden "cipherValue" supplies the text to select.
    wpaForm->addRow(tr("Cipher Type"), MakeCombo(wpaRows, "cipher"));
    MakeCombo(wpaRows, "cipherValue", &Wireless::Dot11CipherType)->hide();
    // Seven characters are just enough for the upper bound, 9999999.
    wpaForm->addRow(tr("Group Key Update Interval       (300-9999999)"), MakeEdit(wpaRows, "groupKeyInterval", 7));
    auto *phraseRow = new QWidget(radius);
    phraseRow->setObjectName(QStringLiteral("passPhraseRow"));
    auto *phraseForm = new QFormLayout(phraseRow);
    phraseForm->setContentsMargins(0, 0, 0, 0);
    phraseForm->addRow(tr("PassPhrase"), MakeEdit(phraseRow, "passPhrase", kPassPhraseLength, true));
    radiusLines->addWidget(wpaRows);
    radiusLines->addWidget(phraseRow);

    // The server groups, in the main group (prefix "") and the 802.1x group ("x").
    const auto servers = [this](QWidget *parent, QVBoxLayout *into, const QString &prefix) {
        // Returns a temporary byte array. It lives to the end of the full expression, long enough
        // for the Make functions to copy the name; do not store the constData pointer.
        const auto name = [&](const char *base) { return (prefix + QLatin1String(base)).toLatin1(); };
        auto *primary = MakeGroup(parent, name("primaryRadius").constData(), tr("Primary radius server settings"));
        auto *p = new QFormLayout(primary);
        p->addRow(tr("Radius Server"), MakeAddress(primary, name("radiusServer").constData()));
        p->addRow(tr("Radius Port (1-65535)"), MakeEdit(primary, name("radiusPort").constData(), kPortDigits));
        p->addRow(tr("Radius Secret"), MakeEdit(primary, name("radiusSecret").constData(), kSecretLength, true));
        into->addWidget(primary);
        auto *secondary =
            MakeGroup(parent, name("secondaryRadius").constData(), tr("Secondary radius server settings"));
        auto *s = new QFormLayout(secondary);
        s->addRow(tr("Secondary RADIUS Mode "), MakeCombo(secondary, name("secRadiusMode").constData(),
                                                          &Wireless::Dot11SecActStatusAndDot11SecRADIUSStatus));
        s->addRow(tr("Radius Server"), MakeAddress(secondary, name("secRadiusServer").constData()));
        s->addRow(tr("Radius Port (1-65535)"), MakeEdit(secondary, name("secRadiusPort").constData(), kPortDigits));
        s->addRow(tr("Radius Secret"),
                  MakeEdit(secondary, name("secRadiusSecret").constData(), kSecretLength, true));
        into->addWidget(secondary);
        auto *accounting =
            MakeGroup(parent, name("primaryAccounting").constData(), tr("Primary accounting server settings"));
        auto *a = new QFormLayout(accounting);
        a->addRow(tr("Accounting Mode"),
                  MakeCombo(accounting, name("accountingMode").constData(), &Wireless::Dot11AccountingStatus));
        a->addRow(tr("Accounting Server"), MakeAddress(accounting, name("accountingServer").constData()));
        a->addRow(tr("Accounting Port"), MakeEdit(accounting, name("accountingPort").constData(), kPortDigits));
        into->addWidget(accounting);
        auto *secAccounting = MakeGroup(parent, name("secondaryAccounting").constData(),
                                        tr("Secondary accounting server settings"));
        auto *sa = new QFormLayout(secAccounting);
        sa->addRow(tr("Accounting Mode"), MakeCombo(secAccounting, name("secAccountingMode").constData(),
                                                    &Wireless::Dot11SecActStatusAndDot11SecRADIUSStatus));
        sa->addRow(tr("Accounting Server"), MakeAddress(secAccounting, name("secAccountingServer").constData()));
        sa->addRow(tr("Accounting Port"),
                   MakeEdit(secAccounting, name("secAccountingPort").constData(), kPortDigits));
        into->addWidget(secAccounting);
    };
    auto *serverRows = new QWidget(radius);
    serverRows->setObjectName(QStringLiteral("serverRows"));
    auto *serverLines = new QVBoxLayout(serverRows);
    serverLines->setContentsMargins(0, 0, 0, 0);
    servers(serverRows, serverLines, QString());
    radiusLines->addWidget(serverRows);
    lines->addWidget(radius);

    // 802.1x Settings.
    auto *dot1x = MakeGroup(security, "dot1xGroup", tr("802.1x Settings"));
    auto *dot1xLines = new QVBoxLayout(dot1x);
    auto *dot1xKeys = new QWidget(dot1x);
    auto *xForm = new QFormLayout(dot1xKeys);
    xForm->setContentsMargins(0, 0, 0, 0);
    xForm->addRow(tr("Encryption"), MakeCombo(dot1xKeys, "xencryption", &Wireless::Dot11Encryption));
    xForm->addRow(tr("WEP Key Type"), MakeCombo(dot1xKeys, "wepKeyType", &Wireless::Dot11KeyWepType));
    auto *xKeySize = MakeCombo(dot1xKeys, "xkeySize");
    AddKeySizes(xKeySize);
    xForm->addRow(tr("Key Size"), xKeySize);
    xForm->addRow(tr("Key Type"), MakeCombo(dot1xKeys, "xkeyType", &Wireless::Dot11KeyEntryMethod));
    xForm->addRow(tr("Valid Key"), MakeCombo(dot1xKeys, "xvalidKey", &Wireless::Dot11KeyIndex));
    for (int i = 0; i < 4; ++i)
        xForm->addRow(tr(keyLabels[i]), MakeEdit(dot1xKeys, kDot1xKeyNames[i], 0, true));
    // The 802.1x cipher is a fixed "WEP" entry, with no bound value behind it.
    auto *xCipher = MakeCombo(dot1xKeys, "xcipher");
    xCipher->addItem(QStringLiteral("WEP"));
    xForm->addRow(tr("Cipher Type"), xCipher);
    dot1xLines->addWidget(dot1xKeys);
    servers(dot1x, dot1xLines, QStringLiteral("x"));
    lines->addWidget(dot1x);

    // The rules, on the user's changes.
    connect(authentication, &QComboBox::activated, this, [this, authentication, bound] {
        SelectStartingWith(bound, authentication->currentText());
        UpdateLayout();
    });
    connect(Combo("encryption"), &CNotifyComboBox::SelectionChanged, this, [this] { OnEncryptionChanged(false); });
    connect(Combo("xencryption"), &CNotifyComboBox::SelectionChanged, this, [this] { OnEncryptionChanged(true); });
    connect(Combo("validKey"), &CNotifyComboBox::SelectionChanged, this, [this] { OnValidKeyChanged(false); });
    connect(Combo("xvalidKey"), &CNotifyComboBox::SelectionChanged, this, [this] { OnValidKeyChanged(true); });
    connect(Combo("keySize"), &CNotifyComboBox::SelectionChanged, this, [this] { OnKeyShapeChanged("keySize", "xkeySize"); });
    connect(Combo("xkeySize"), &CNotifyComboBox::SelectionChanged, this, [this] { OnKeyShapeChanged("xkeySize", "keySize"); });
    connect(Combo("keyType"), &CNotifyComboBox::SelectionChanged, this, [this] { OnKeyShapeChanged("keyType", "xkeyType"); });
    connect(Combo("xkeyType"), &CNotifyComboBox::SelectionChanged, this, [this] { OnKeyShapeChanged("xkeyType", "keyType"); });
    connect(Combo("wepKeyType"), &CNotifyComboBox::SelectionChanged, this, &CWirelessBandPage::OnWepKeyTypeChanged);
    for (int i = 0; i < 4; ++i) {
        // editingFinished comes on Return or loss of focus, not with each keystroke, and setting
        // text from code does not raise it. The two sync directions therefore do not trigger each
        // other.
        connect(Key(i), &QLineEdit::editingFinished, this, &CWirelessBandPage::SyncKeysToDot1x);
        connect(Dot1xKey(i), &QLineEdit::editingFinished, this, &CWirelessBandPage::SyncKeysFromDot1x);
    }
    for (bool dot1x : {false, true}) {
        const QString p = dot1x ? QStringLiteral("x") : QString();
        const auto combo = [&](const char *n) { return findChild<CNotifyComboBox *>(p + QLatin1String(n)); };
        // Both copies of the mode rerun the main group's rule; the 802.1x copy reruns its own
        // group's rule as well.
        connect(combo("accountingMode"), &CNotifyComboBox::SelectionChanged, this, [this, dot1x] {
            ApplyAccountingRule(false);
            if (dot1x)
                ApplyAccountingRule(true);
        });
        connect(combo("secRadiusMode"), &CNotifyComboBox::SelectionChanged, this,
                [this, dot1x] { ApplySecondaryRadiusRule(dot1x); });
        connect(combo("secAccountingMode"), &CNotifyComboBox::SelectionChanged, this,
                [this, dot1x] { ApplySecondaryAccountingRule(dot1x); });
    }
    // Every copy of a server setting follows the one the user changed (the
    // container holds all four).
    for (const char *item : CWirelessPage::kServerItems) {
        for (const QString &name : {QString::fromLatin1(item), QStringLiteral("x") + QLatin1String(item)}) {
            // A name with no widget gives null; all three casts then fail and nothing is
            // connected. The cast that succeeds decides which change signal is used.
            QWidget *copy = findChild<QWidget *>(name);
            if (auto *address = qobject_cast<CNotifyIPAddressCtrl *>(copy))
                connect(address, &CNotifyIPAddressCtrl::Changed, this,
                        [this, item, address] { m_container->MirrorServerItem(item, address); });
            else if (auto *combo = qobject_cast<CNotifyComboBox *>(copy))
                connect(combo, &CNotifyComboBox::SelectionChanged, this,
                        [this, item, combo] { m_container->MirrorServerItem(item, combo); });
            else if (auto *edit = qobject_cast<QLineEdit *>(copy))
                connect(edit, &QLineEdit::editingFinished, this,
                        [this, item, edit] { m_container->MirrorServerItem(item, edit); });
        }
    }
    // Index 0 is device value 1, a WEP kind, for the first radio; index 3 is value 4, the first
    // WPA kind, for the second.
    bound->setCurrentIndex(m_radio == 0 ? 0 : 3);
    Combo("keyType")->setCurrentIndex(0);
    return security;
}

// Goes by the visible text, so any AP mode whose name contains "WDS" counts; the match is
// case-sensitive.
bool CWirelessBandPage::IsWdsMode() const
{
    return BandTextHas(Combo("apMode")->currentText(), "WDS");
}

// The second radio has no country row, hence the null check. The row's parent is the widget that
// owns the form layout, which is how the layout is reached.
void CWirelessBandPage::ShowCountryRow()
{
    if (auto *row = F<QWidget>("countryRow"))
        qobject_cast<QFormLayout *>(row->parentWidget()->layout())->setRowVisible(row, true);
}

// The one pass that brings the form in line with its current values, run after a change of mode or
// authentication. It reads the bound combos and the key fields, so they have to hold their new
// values beforehand.
void CWirelessBandPage::UpdateLayout()
{
    // Goes first, since the key's length tells the size and later steps apply the limits that
    // follow from it.
    SelectKeySizeFromKey();
    ClearZeroMacs();
    const QString mode = Combo("apMode")->currentText();
    auto *wds = F<QGroupBox>("wdsGroup");
    auto *survey = F<QGroupBox>("surveyGroup");
    F<QGroupBox>("repeaterGroup")->hide();
    // A mode that is neither of the two, such as an empty selection, leaves both groups as they
    // were.
    if (mode == QLatin1String("Access Point")) {
        wds->hide();
        survey->hide();
    } else if (BandTextHas(mode, "WDS")) {
        wds->setTitle(mode);
        wds->show();
        survey->show();
    }
    FillAuthChoices();
    m_container->FillChannelChoices(m_radio);
    FillCipherChoices();
    // Only the second radio falls back to the first cipher when the bound value matched none of
    // the choices; the first radio's combo may stay without a selection.
    if (m_radio == 1 && Combo("cipher")->currentIndex() < 0)
        Combo("cipher")->setCurrentIndex(0);
    // Repeated after the container has refilled the channel choices, so that the combo still
    // follows the automatic scan box.
    F<QComboBox>("channel")->setEnabled(!F<QCheckBox>("autoChannel")->isChecked());
}

// Refills the visible choices for the current mode with the bound text as the one to select, then
// picks the group to show.
void CWirelessBandPage::FillAuthChoices()
{
    auto *visible = F<QComboBox>("authentication");
    QComboBox *bound = Combo("authenticationValue");
    FillAuthenticationChoices(visible, IsWdsMode(), false, bound->currentText());
    ApplyAutoChannelRule();

    // The group: by the visible text on the first radio, by the device's
    // value on the second (the only one that reaches "802.1x").
    int group = m_group;
    // On this radio, a text that is no WEP kind leads to the WPA group as soon as the bound combo
    // has a selection. Without one, the group shown before stays.
    if (m_radio == 0) {
        const QString text = visible->currentText();
        if (IsWepKeyKind(text))
            group = KeyGroup;
        else if (bound->currentIndex() >= 0)
            group = RadiusGroup;
    } else {
        // Index 2 gives value 3 and the key group, index 3 gives 4 and the WPA group, index 9
        // gives 10 and the 802.1x group. Value 0, no selection, keeps the last group.
        const int value = DeviceValue(bound);
        if (value >= 1 && value <= kLastWepAuthentication)
            group = KeyGroup;
        else if (value > kLastWepAuthentication && value < kDot1xAuthentication)
            group = RadiusGroup;
        else if (value == kDot1xAuthentication)
            group = Dot1xGroup;
    }
    if (group >= 0)
        ShowGroup(group);
}

// WDS is tested first, so it wins over the country: scan off and locked under WDS, on and locked
// for the first radio in "GB", and otherwise unlocked with its present state kept.
void CWirelessBandPage::ApplyAutoChannelRule()
{
    auto *box = F<QCheckBox>("autoChannel");
    if (IsWdsMode()) {
        box->setChecked(false);
        box->setEnabled(false);
    } else if (m_radio == 0 && m_container->CountryCode() == QLatin1String("GB")) {
        box->setChecked(true);
        box->setEnabled(false);
    } else {
        box->setEnabled(true);
    }
    // Set directly because toggled stays silent when setChecked does not change the box.
    F<QComboBox>("channel")->setEnabled(!box->isChecked());
}

// Remembers the group, so that FillAuthChoices can fall back on it, and reruns the rules of the
// group being shown. Those rules test which secondary rows are hidden, so row visibility is
// settled before they run.
void CWirelessBandPage::ShowGroup(int group)
{
    m_group = group;
    F<QGroupBox>("keyGroup")->setVisible(group == KeyGroup);
    F<QGroupBox>("radiusGroup")->setVisible(group == RadiusGroup);
    F<QGroupBox>("dot1xGroup")->setVisible(group == Dot1xGroup);
    if (group == KeyGroup) {
        // Shared authentication forces encryption on, index 1, and locks it; any other WEP kind
        // leaves the choice to the user.
        const bool shared = BandTextHas(F<QComboBox>("authentication")->currentText(), "Shared");
        if (shared)
            Combo("encryption")->setCurrentIndex(1);
        Combo("encryption")->setEnabled(!shared);
        // Called directly, so the key fields get their enabled state even when the encryption
        // selection did not change.
        OnEncryptionChanged(false);
    } else if (group == RadiusGroup) {
        // Must precede the two rules below, because it decides whether the secondary groups are
        // hidden.
        ShowRadiusContent();
        ApplyAccountingRule(false);
        ApplySecondaryRadiusRule(false);
    } else {
        const bool secondary = secondaryServersSupported != 0;
        F<QGroupBox>("xsecondaryRadius")->setVisible(secondary);
        F<QGroupBox>("xsecondaryAccounting")->setVisible(secondary);
        // In this group the 802.1x copy leads, so the main copy is overwritten from it.
        Combo("encryption")->setCurrentIndex(Combo("xencryption")->currentIndex());
        OnEncryptionChanged(true);
        ApplyAccountingRule(true);
        ApplySecondaryRadiusRule(true);
    }
}

// Chooses between the pass phrase and the server rows by the bound authentication text. A kind
// that is neither leaves title and rows as they are.
void CWirelessBandPage::ShowRadiusContent()
{
    const QString kind = Combo("authenticationValue")->currentText();
    auto *group = F<QGroupBox>("radiusGroup");
    QWidget *phrase = F<QWidget>("passPhraseRow");
    QWidget *servers = F<QWidget>("serverRows");
    if (IsPassPhraseKind(kind)) {
        group->setTitle(tr("PassPhrase Settings"));
        phrase->show();
        servers->hide();
    } else if (IsRadiusKind(kind)) {
        group->setTitle(tr("Radius Server Settings"));
        phrase->hide();
        servers->show();
        const bool secondary = secondaryServersSupported != 0;
        F<QGroupBox>("secondaryRadius")->setVisible(secondary);
        F<QGroupBox>("secondaryAccounting")->setVisible(secondary);
    }
}

void CWirelessBandPage::FillCipherChoices()
{
    // The qualification is needed: inside the class, the plain name finds this member and not the
    // helper.
    PageHelpers::FillCipherChoices(Combo("cipher"), Combo("apMode")->currentIndex(),
                                   Combo("cipherValue")->currentText());
}

// Copies the selection to the other group, then enables fields in the group named by dot1x. Index
// 1 means encryption is on; index 0 or no selection disables the keys and their settings.
void CWirelessBandPage::OnEncryptionChanged(bool dot1x)
{
    QComboBox *own = Combo(dot1x ? "xencryption" : "encryption");
    Combo(dot1x ? "encryption" : "xencryption")->setCurrentIndex(own->currentIndex());
    const bool enabled = own->currentIndex() == 1;
    if (!dot1x) {
        for (const char *name : {"validKey", "keyType", "keySize"})
            Combo(name)->setEnabled(enabled);
        // With encryption on, only the valid key may be edited, so OnValidKeyChanged decides among
        // the four fields.
        if (enabled)
            OnValidKeyChanged(false);
        else
            for (int i = 0; i < 4; ++i)
                Key(i)->setEnabled(false);
        return;
    }
    Combo("wepKeyType")->setEnabled(enabled);
    if (enabled) {
        // Encryption alone is not enough in this group: the key type decides whether the key
        // fields are open.
        OnWepKeyTypeChanged();
        return;
    }
    for (const char *name : {"xkeySize", "xkeyType", "xvalidKey"})
        Combo(name)->setEnabled(false);
    for (int i = 0; i < 4; ++i)
        Dot1xKey(i)->setEnabled(false);
}

// Index 0 is the static kind, where the user enters the keys. Any other selection closes size,
// type, valid key and all four key fields. Called with encryption on, or by the user's change of
// the type.
void CWirelessBandPage::OnWepKeyTypeChanged()
{
    const bool isStatic = Combo("wepKeyType")->currentIndex() == 0;
    for (const char *name : {"xkeySize", "xkeyType", "xvalidKey"})
        Combo(name)->setEnabled(isStatic);
    if (isStatic) {
        OnValidKeyChanged(true);
        return;
    }
    for (int i = 0; i < 4; ++i)
        Dot1xKey(i)->setEnabled(false);
}

// Gives the key slot, 0 to 3, or -1 without a selection. It reads only the main group's combo, so
// a change in the 802.1x group has to be copied over before this is called.
int CWirelessBandPage::SelectedKeyIndex() const
{
    const QComboBox *valid = Combo("validKey");
    const int index = valid->currentIndex();
    if (index < 0)
        return -1;
    // Two entries mean the list was cut to the first and fourth key by RestrictValidKeys, so index
    // 1 stands for slot 3.
    if (valid->count() == 2)
        return index == 0 ? 0 : 3;
    return index;
}

void CWirelessBandPage::OnValidKeyChanged(bool dot1x)
{
    // The copy comes first because SelectedKeyIndex reads the main combo, whichever of the two the
    // user changed.
    Combo(dot1x ? "validKey" : "xvalidKey")->setCurrentIndex(Combo(dot1x ? "xvalidKey" : "validKey")->currentIndex());
    const int selected = SelectedKeyIndex();
    for (int i = 0; i < 4; ++i) {
        // With -1 for no selection, no slot matches and all four fields are disabled in both
        // groups.
        Key(i)->setEnabled(i == selected);
        Dot1xKey(i)->setEnabled(i == selected);
    }
    Combo("xkeySize")->setCurrentIndex(Combo("keySize")->currentIndex());
    ApplyKeyLimits();
}

// Called with the changed combo and its counterpart in the other group. The copy has to come
// before ApplyKeyLimits, as KeyLength looks at the main group's combos only.
void CWirelessBandPage::OnKeyShapeChanged(const char *changed, const char *twin)
{
    Combo(twin)->setCurrentIndex(Combo(changed)->currentIndex());
    ApplyKeyLimits();
}

// Gives the length of a key for the selected size and type; 0 means no usable size, and
// ApplyKeyLimits then does nothing. A key type without a selection counts as the first type, index
// 0.
int CWirelessBandPage::KeyLength() const
{
    const int size = Combo("keySize")->currentIndex();
    if (size < 0 || size > 2)
        return 0;
    return WepKeyLength(size, Combo("keyType")->currentIndex() <= 0);
}

// Limits the selected key in both groups and leaves the other three slots as they were. QLineEdit
// cuts text that is longer than a new limit, so size and type must be right before this runs.
void CWirelessBandPage::ApplyKeyLimits()
{
    const int key = SelectedKeyIndex();
    const int length = KeyLength();
    if (key < 0 || length == 0)
        return;
    Key(key)->setMaxLength(length);
    Dot1xKey(key)->setMaxLength(length);
}

// Works back from the key's text to its size, then limits the fields. The same length means a
// different size for text and for hex digits, hence the keysAsLoaded flag. Selecting the size
// after applying a limit could cut the key first.
void CWirelessBandPage::SelectKeySizeFromKey()
{
    const int key = SelectedKeyIndex();
    if (key < 0)
        return;
    const int size = WepKeySizeOfLength(Key(key)->text().size(), !keysAsLoaded, Combo("keySize")->currentIndex());
    Combo("keySize")->setCurrentIndex(size);
    Combo("xkeySize")->setCurrentIndex(size);
    ApplyKeyLimits();
}

// Turns keys still in their loaded form into text when the key type is the first one. Only the
// valid key is converted; the other slots are cleared, and without a valid key all four are.
void CWirelessBandPage::ConvertLoadedKeys()
{
    if (keysAsLoaded && Combo("keyType")->currentIndex() == 0) {
        const int key = SelectedKeyIndex();
        for (int i = 0; i < 4; ++i) {
            if (i == key)
                HexToTextInWnd(Key(i));
            else
                Key(i)->clear();
        }
        // Dropping the flag keeps a second call from converting text that is already converted.
        // While it is still up, the 802.1x fields are not filled.
        keysAsLoaded = false;
    }
    if (!keysAsLoaded)
        SyncKeysToDot1x();
}

// Copies all four slots, not just the edited one, so the two groups match slot by slot whichever
// key is valid.
void CWirelessBandPage::SyncKeysToDot1x()
{
    for (int i = 0; i < 4; ++i)
        CopyKeyText(Key(i), Dot1xKey(i));
}

void CWirelessBandPage::SyncKeysFromDot1x()
{
    for (int i = 0; i < 4; ++i)
        CopyKeyText(Dot1xKey(i), Key(i));
}

void CWirelessBandPage::ClearZeroMacs()
{
    for (int i = 0; i < 8; ++i)
        BlankNoPartnerMac(WdsMac(i));
}

// Usable means the server field is enabled and its group is not hidden. isHidden reports the
// group's own state, so a group on a page that is not showing at the moment still counts;
// isVisible would say no.
bool CWirelessBandPage::SecondaryRadiusUsable(bool dot1x) const
{
    const auto *field = F<QWidget>(dot1x ? "xsecRadiusServer" : "secRadiusServer");
    return field->isEnabled() && !F<QWidget>(dot1x ? "xsecondaryRadius" : "secondaryRadius")->isHidden();
}

bool CWirelessBandPage::SecondaryAccountingUsable(bool dot1x) const
{
    const auto *field = F<QWidget>(dot1x ? "xsecAccountingServer" : "secAccountingServer");
    return field->isEnabled() && !F<QWidget>(dot1x ? "xsecondaryAccounting" : "secondaryAccounting")->isHidden();
}

// Opens or closes the accounting fields by the primary mode, where index 1 is on. The secondary
// fields depend on it: with the primary off they are closed and their mode, if its row is shown,
// goes back to index 0.
void CWirelessBandPage::ApplyAccountingRule(bool dot1x)
{
    const QString p = dot1x ? QStringLiteral("x") : QString();
    const auto w = [&](const char *n) { return findChild<QWidget *>(p + QLatin1String(n)); };
    const bool on = qobject_cast<QComboBox *>(w("accountingMode"))->currentIndex() == 1;
    w("accountingServer")->setEnabled(on);
    w("accountingPort")->setEnabled(on);
    auto *secondaryMode = qobject_cast<QComboBox *>(w("secAccountingMode"));
    const bool rowShown = !w(dot1x ? "secondaryAccounting" : "secondaryAccounting")->isHidden();
    if (on) {
        if (rowShown) {
            // Enabled before the call, because ApplySecondaryAccountingRule returns at once while
            // this combo is disabled.
            secondaryMode->setEnabled(true);
            ApplySecondaryAccountingRule(dot1x);
        } else {
            // With the row hidden there is no secondary mode to consult, so the fields follow the
            // primary mode directly.
            w("secAccountingServer")->setEnabled(true);
            w("secAccountingPort")->setEnabled(true);
        }
        return;
    }
    w("secAccountingServer")->setEnabled(false);
    w("secAccountingPort")->setEnabled(false);
    if (rowShown) {
        secondaryMode->setEnabled(false);
        secondaryMode->setCurrentIndex(0);
    }
}

// Leaves the fields alone while the secondary group is hidden, so the group's visibility has to be
// set first. Index 0 and no selection both count as off.
void CWirelessBandPage::ApplySecondaryRadiusRule(bool dot1x)
{
    const QString p = dot1x ? QStringLiteral("x") : QString();
    const auto w = [&](const char *n) { return findChild<QWidget *>(p + QLatin1String(n)); };
    if (w("secondaryRadius")->isHidden())
        return;
    const bool on = qobject_cast<QComboBox *>(w("secRadiusMode"))->currentIndex() > 0;
    for (const char *n : {"secRadiusServer", "secRadiusPort", "secRadiusSecret"})
        w(n)->setEnabled(on);
}

// Does nothing while the mode combo is disabled, which is how ApplyAccountingRule marks the
// primary mode as off; the fields it closed then stay closed.
void CWirelessBandPage::ApplySecondaryAccountingRule(bool dot1x)
{
    const QString p = dot1x ? QStringLiteral("x") : QString();
    const auto w = [&](const char *n) { return findChild<QWidget *>(p + QLatin1String(n)); };
    if (w("secondaryAccounting")->isHidden() || !w("secAccountingMode")->isEnabled())
        return;
    const bool on = qobject_cast<QComboBox *>(w("secAccountingMode"))->currentIndex() > 0;
    w("secAccountingServer")->setEnabled(on);
    w("secAccountingPort")->setEnabled(on);
}

// Reacts to a new AP mode: settles the Multi-SSID flag, has the container load the survey for this
// radio, and redoes the layout. Index 0 takes the flag from the container, 1 and 2 set it to 0.
void CWirelessBandPage::OnApModeChanged()
{
    QComboBox *mode = Combo("apMode");
    const int index = mode->currentIndex();
    const int mssid = m_container->MultiSsidState(m_radio == 0 && IsModelNumber("6830") ? 0 : m_radio);
    const QString band = m_radio == 0 && IsModelNumber("6830") ? QStringLiteral("IEEE802.11a")
                                                                : QStringLiteral("IEEE802.11g");
    if (index == 1 || index == 2) {
        const bool together = index == 1 && ParseNumber(m_container->MssidWdsSupport(), 0) != 0;
        // The notice appears only if Multi-SSID is on now, state 1, and the mode cannot be
        // combined with it. Index 2 never can; index 1 can if the support value parses to
        // something other than 0.
        if (!together && mssid == 1)
            ModalSeam::Information(this, QStringLiteral("If you select \"%1\" mode,%2 MSSID will be disabled!")
                                             .arg(mode->currentText(), band));
        multiSsidOn = 0;
    } else if (index == 0) {
        // A negative state counts as off, so the flag never becomes negative here.
        multiSsidOn = qMax(0, m_container->MultiSsidState(m_radio));
    }
    m_container->LoadSiteSurvey(m_radio);
    UpdateLayout();
}

void CWirelessBandPage::OnSurveyRowClick()
{
    // Partner addresses belong to the WDS modes only; in other modes a click on a row changes
    // nothing.
    if (!IsWdsMode())
        return;
    CNotifyListCtrl *list = SurveyList();
    const int row = list->SelectedRow();
    if (row < 0)
        return;
    // All eight fields are handed over in slot order, so the helper sees the partners already
    // entered along with the free slots.
    QList<QLineEdit *> partners;
    for (int i = 0; i < 8; ++i)
        partners << WdsMac(i);
    AddWdsPartner(this, list->ItemText(row, 4), partners);
}

// Refills both valid-key combos with either all slots or just the first and fourth, keeping the
// selected key where it is still offered.
void CWirelessBandPage::RestrictValidKeys(bool firstAndFourth)
{
    // Taken before the refill, which replaces the entries. Text is compared instead of the index
    // because the fourth key is index 3 in the full list but index 1 in the short one.
    const QString current = Combo("validKey")->currentText();
    for (const char *name : {"validKey", "xvalidKey"}) {
        QComboBox *combo = Combo(name);
        FillKeySlots(combo, firstAndFourth);
        if (!SelectStartingWith(combo, current))
            combo->setCurrentIndex(firstAndFourth ? -1 : 0);
    }
    // If the second key was selected and the list is cut to two, no entry matches, the index
    // becomes -1, and both combos end on the first key.
    if (Combo("validKey")->currentIndex() < 0) {
        Combo("validKey")->setCurrentIndex(0);
        Combo("xvalidKey")->setCurrentIndex(0);
    }
}

} // namespace Trv6830
