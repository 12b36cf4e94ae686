#include "plugins/trv4610/pages/wireless_page.h"

#include "common/controls/notify_combo_box.h"
#include "common/controls/page_binder.h"
#include "plugins/shell/address_checks.h"
#include "common/nv_exception.h"
#include "plugins/trv4610/mib_tables.h"
#include "plugins/trv4610/option_lists.h"
#include "plugins/trv4610/pages/multi_ssid_page.h"
#include "plugins/trv4610/trv4610_model.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QStackedWidget>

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

CWirelessPage::CWirelessPage(QWidget *parent) : CPluginPage(QStringLiteral("Wireless"), parent)
{
    AddFields(kBandSelector);
    auto *bands = new QStackedWidget(this);
    Form()->addRow(bands);
    for (int radio = 0; radio < 2; ++radio) {
        auto *page = new QWidget(bands);
        page->setObjectName(QLatin1String(kBandNames[radio]));
        auto *form = new QFormLayout(page);
        form->setContentsMargins(0, 0, 0, 0);
        CPageBinder *binder = AddBinder(radio == 0 ? kWirelessA : kWirelessG, MVT_SV, 0,
                                        QStringLiteral("Wireless %1").arg(QLatin1String(kBandNames[radio])));
        AddFields(kBandFields, binder, form, page);
        AddFields(kRadioFields, nullptr, form, page);
        bands->addWidget(page);
        BandSelector()->addItem(QLatin1String(kBandNames[radio]));
        m_bandPages[radio] = page;
    }
    connect(BandSelector(), &QComboBox::currentIndexChanged, bands, &QStackedWidget::setCurrentIndex);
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
    });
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
    const bool second = Trv4610::IsDualBand();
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
    const bool second = Trv4610::IsDualBand();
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
