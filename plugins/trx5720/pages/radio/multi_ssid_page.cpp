#include "plugins/trx5720/pages/radio/multi_ssid_page.h"

#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/notify_list_ctrl.h"
#include "common/controls/page_binder.h"
#include "plugins/shell/address_checks.h"
#include "plugins/shell/page_helpers.h"
#include "plugins/shell/wireless_keys.h"
#include "plugins/trx5720/core/value_maps.h"
#include "plugins/trx5720/pages/page_sources.h"
#include "plugins/trx5720/pages/wireless/wireless_tables.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace Trx5720 {

namespace {

using namespace TrxMaps;

#define TRX_MSSID_STATE(radio) "1.3.6.1.4.1.38517.10.37.36.3.3.1.1.1." #radio
#define TRX_MSSID_COLUMN(column) "1.3.6.1.4.1.38517.10.37.36.3.3.3.1." #column

// The radios' Multi-SSID states; the page reads and writes the first only.
const SnmpVarEntry kTrxMssidState[] = {
    {TRX_MSSID_STATE(1), "dot11MssidState", SyntaxInteger, AccessReadWrite, &dot11MssidStateOptions},
    {TRX_MSSID_STATE(2), "dot11MssidState", SyntaxInteger, AccessInvalid, &dot11MssidStateOptions},
    {},
};

// The SSID table in the page's entry order (the columns are not in it).
enum MssidEntry { MsIndex, MsState, MsSsid, MsAuthentication, MsEncryption, MsKeyIndex, MsKey, MsVlanTag, MsCipher,
                  MsPassPhrase, MsKeyType, MsVisibility, MsRadiusServer, MsRadiusPort, MsRadiusSecret,
                  MsBackupServer, MsBackupPort, MsBackupSecret, MsAccounting, MsAcctServer, MsAcctPort,
                  MsAcctSecret, MsAcctStatus, MsBackupAcctServer, MsBackupAcctPort, MsBackupAcctSecret,
                  MsGroupKey, MsWmm, kMssidEntries };
const SnmpVarEntry kTrxMssidTable[] = {
    {TRX_MSSID_COLUMN(1), "dot11MssidIndex", SyntaxInteger, AccessNotAccessible},
    {TRX_MSSID_COLUMN(2), "dot11MssIndividualState", SyntaxInteger, AccessReadWrite, &dot11MssIndividualStateOptions},
    {TRX_MSSID_COLUMN(3), "dot11MssidSsid", SyntaxDisplayString, AccessReadWrite},
    {TRX_MSSID_COLUMN(5), "dot11MssidAuthentication", SyntaxInteger, AccessReadWrite,
     &dot11MssidAuthenticationOptions},
    {TRX_MSSID_COLUMN(6), "dot11MssidEncryption", SyntaxInteger, AccessReadWrite, &dot11MssidEncryptionOptions},
    {TRX_MSSID_COLUMN(7), "dot11MssidWepKeyIndex", SyntaxInteger, AccessReadWrite, &dot11MssidWepKeyIndexOptions},
    {TRX_MSSID_COLUMN(8), "dot11MssidWepKey", SyntaxDisplayString, AccessReadWrite},
    {TRX_MSSID_COLUMN(9), "dot11MssidVlanTagID", SyntaxInteger, AccessReadWrite},
    {TRX_MSSID_COLUMN(10), "dot11MssidCipherType", SyntaxInteger, AccessReadWrite, &dot11MssidCipherTypeOptions},
    {TRX_MSSID_COLUMN(11), "dot11MssidPassPhrase", SyntaxDisplayString, AccessReadWrite},
    {TRX_MSSID_COLUMN(12), "dot11MssidKeyType", SyntaxInteger, AccessReadWrite, &dot11MssidKeyTypeOptions},
    {TRX_MSSID_COLUMN(4), "dot11MssidSuppress", SyntaxInteger, AccessReadWrite, &dot11MssidSuppressOptions},
    {TRX_MSSID_COLUMN(15), "dot11MssidRadiusServer", SyntaxIpAddress, AccessReadWrite},
    {TRX_MSSID_COLUMN(16), "dot11MssidRadiusPort", SyntaxInteger, AccessReadWrite},
    {TRX_MSSID_COLUMN(17), "dot11MssidRadiusSecret", SyntaxDisplayString, AccessReadWrite},
    {TRX_MSSID_COLUMN(18), "dot11MssidRadiusServer", SyntaxIpAddress, AccessReadWrite},
    {TRX_MSSID_COLUMN(19), "dot11MssidRadiusPort", SyntaxInteger, AccessReadWrite},
    {TRX_MSSID_COLUMN(20), "dot11MssidRadiusSecret", SyntaxDisplayString, AccessReadWrite},
    {TRX_MSSID_COLUMN(21), "dot11MssidAccountingStatus", SyntaxInteger, AccessReadWrite,
     &dot11MssidAccountingStatusOptions},
    {TRX_MSSID_COLUMN(22), "dot11MssidPrimaryAccountingServer", SyntaxIpAddress, AccessReadWrite},
    {TRX_MSSID_COLUMN(23), "dot11MssidPrimaryAccountingServerPort", SyntaxInteger, AccessReadWrite},
    {TRX_MSSID_COLUMN(24), "dot11MssidPrimaryAccountingPassPhrase", SyntaxDisplayString, AccessReadWrite},
    {TRX_MSSID_COLUMN(25), "dot11MssidAccountingStatus", SyntaxInteger, AccessReadWrite,
     &dot11MssidAccountingStatusOptions},
    {TRX_MSSID_COLUMN(26), "dot11MssidPrimaryAccountingServer", SyntaxIpAddress, AccessReadWrite},
    {TRX_MSSID_COLUMN(27), "dot11MssidPrimaryAccountingServerPort", SyntaxInteger, AccessReadWrite},
    {TRX_MSSID_COLUMN(28), "dot11MssidPrimaryAccountingPassPhrase", SyntaxDisplayString, AccessReadWrite},
    {TRX_MSSID_COLUMN(14), "dot11MssidGroupKeyUpdateInterval", SyntaxInteger, AccessReadWrite},
    {TRX_MSSID_COLUMN(13), "dot11MssidWMM", SyntaxInteger, AccessReadWrite, &dot11MssidWMMOptions},
    {},
};

#undef TRX_MSSID_STATE
#undef TRX_MSSID_COLUMN

// Hundredths of a second: the state, and the walk of the eight rows.
constexpr int kMssidStateTimeout = 1000;
constexpr int kMssidTableTimeout = 5000;
constexpr int kMssidSlots = 8;
constexpr int kMssidListHeight = 200;
constexpr int kMssidSsidLength = 32;
constexpr int kMssidMinPassPhrase = 8;
constexpr int kMssidMaxPassPhrase = 63;
constexpr int kMssidMinGroupKey = 300;
constexpr int kMssidMaxGroupKey = 9999999;
constexpr int kMssidMaxPort = 65535;
// Authentication positions (the device's value less one).
constexpr int kMssidOpenSystem = 0;
constexpr int kMssidLastWep = 2;
constexpr int kMssidWpaPersonal = 3, kMssidWpaEnterprise = 4, kMssidWpa2Personal = 5, kMssidWpa2Enterprise = 6,
              kMssidWpaAutoPersonal = 7, kMssidWpaAutoEnterprise = 8;
// The third key size is offered only while a key of that size is loaded.
constexpr char kMssidThirdKeySize[] = "152 Bits";
constexpr int kMssidThirdSizeIndex = 2;
// QLineEdit's own limit: none.
constexpr int kMssidNoLimit = 32767;
constexpr int kMssidHexKeyLengths[] = {10, 26, 32};
constexpr int kMssidAsciiKeyLengths[] = {5, 13, 16};

constexpr char kMssidNone[] = "None";
constexpr char kMssidOpen[] = "Open System";
constexpr char kMssidPersonal[] = "WPA-Personal";
constexpr char kMssidEnterprise[] = "WPA-Enterprise";
constexpr char kMssidAuto[] = "Auto (WPA or WPA2)";
constexpr char kMssidWpa2Only[] = "WPA2 Only";
constexpr char kMssidWpaOnly[] = "WPA Only";

#define MSSID_TEXT(text) QT_TRANSLATE_NOOP("Trx5720::CMultiSsidPage", text)
constexpr char kMssidSettings[] = MSSID_TEXT("Multi-SSID Settings");
constexpr char kMssidKeys[] = MSSID_TEXT("Key Settings");
constexpr char kMssidWpa[] = MSSID_TEXT("Radius Server Settings");

// The state holder, read and written by the state binder.
constexpr PageField kMssidStateFields[] = {
    PageField{"", "mssidStateValue", FieldKind::Combo, 0}.Hidden(),
};
// The band, shown read-only above the SSID's settings.
constexpr PageField kMssidBandFields[] = {
    PageField{MSSID_TEXT("Band"), "mssidBand", FieldKind::Combo, TrxRadioMib::BandBand},
};
// The SSID's rows: what the user sets, by security group; the hidden
// holders of the device's values; the lists and buttons.
constexpr PageField kMssidFields[] = {
    PageField{MSSID_TEXT("MSSID Index"), "mssidIndex", FieldKind::Combo}.In(kMssidSettings),
    PageField{MSSID_TEXT("SSID"), "mssidSsid", FieldKind::Edit, MsSsid}.In(kMssidSettings),
    PageField{MSSID_TEXT("Security"), "mssidSecurity", FieldKind::Combo}.In(kMssidSettings),
    PageField{MSSID_TEXT("Enable SSID Visibility"), "mssidVisibility", FieldKind::Check, MsVisibility}
        .In(kMssidSettings),
    PageField{MSSID_TEXT("WMM (Wi-Fi Multimedia)"), "mssidWmm", FieldKind::Combo, MsWmm}.In(kMssidSettings),
    PageField{MSSID_TEXT("Key Size"), "mssidKeySize", FieldKind::Combo}.In(kMssidKeys, "mssidKeyGroup"),
    PageField{MSSID_TEXT("Key Index"), "mssidKeyIndex", FieldKind::Combo}.In(kMssidKeys, "mssidKeyGroup"),
    PageField{MSSID_TEXT("Key Type"), "mssidKeyType", FieldKind::Combo, MsKeyType}.In(kMssidKeys, "mssidKeyGroup"),
    PageField{MSSID_TEXT("Network Key"), "mssidKey", FieldKind::Edit, MsKey}.In(kMssidKeys, "mssidKeyGroup").Secret(),
    PageField{MSSID_TEXT("Confirm Key"), "mssidConfirmKey", FieldKind::Edit}.In(kMssidKeys, "mssidKeyGroup").Secret(),
    PageField{MSSID_TEXT("WPA Mode"), "mssidWpaMode", FieldKind::Combo}.In(kMssidWpa, "mssidWpaGroup"),
    PageField{MSSID_TEXT("Cipher Type"), "mssidCipher", FieldKind::Combo}.In(kMssidWpa, "mssidWpaGroup"),
    PageField{MSSID_TEXT("Group Key Update Interval (300-9999999 seconds)"), "mssidGroupKey", FieldKind::Edit,
              MsGroupKey}
        .In(kMssidWpa, "mssidWpaGroup"),
    PageField{MSSID_TEXT("PassPhrase"), "mssidPassPhrase", FieldKind::Edit, MsPassPhrase}
        .In(kMssidWpa, "mssidWpaGroup")
        .Secret(),
    PageField{MSSID_TEXT("Confirm PassPhrase "), "mssidConfirmPassPhrase", FieldKind::Edit}
        .In(kMssidWpa, "mssidWpaGroup")
        .Secret(),
    PageField{MSSID_TEXT("Radius Server"), "mssidRadiusServer", FieldKind::IpAddress, MsRadiusServer}
        .In(kMssidWpa, "mssidWpaGroup"),
    PageField{MSSID_TEXT("Radius Port"), "mssidRadiusPort", FieldKind::Edit, MsRadiusPort}.In(kMssidWpa, "mssidWpaGroup"),
    PageField{MSSID_TEXT("Radius Secret"), "mssidRadiusSecret", FieldKind::Edit, MsRadiusSecret}
        .In(kMssidWpa, "mssidWpaGroup")
        .Secret(),
    PageField{MSSID_TEXT("Backup Radius Server"), "mssidBackupServer", FieldKind::IpAddress, MsBackupServer}
        .In(kMssidWpa, "mssidWpaGroup"),
    PageField{MSSID_TEXT("Backup Radius Port"), "mssidBackupPort", FieldKind::Edit, MsBackupPort}
        .In(kMssidWpa, "mssidWpaGroup"),
    PageField{MSSID_TEXT("Backup Radius Secret"), "mssidBackupSecret", FieldKind::Edit, MsBackupSecret}
        .In(kMssidWpa, "mssidWpaGroup")
        .Secret(),
    PageField{MSSID_TEXT("Accounting Mode"), "mssidAccounting", FieldKind::Combo, MsAccounting}
        .In(kMssidWpa, "mssidWpaGroup"),
    PageField{MSSID_TEXT("Accounting Server"), "mssidAcctServer", FieldKind::IpAddress, MsAcctServer}
        .In(kMssidWpa, "mssidWpaGroup"),
    PageField{MSSID_TEXT("Accounting Port"), "mssidAcctPort", FieldKind::Edit, MsAcctPort}.In(kMssidWpa, "mssidWpaGroup"),
    PageField{MSSID_TEXT("Accounting Secret"), "mssidAcctSecret", FieldKind::Edit, MsAcctSecret}
        .In(kMssidWpa, "mssidWpaGroup")
        .Secret(),
    PageField{MSSID_TEXT("Backup Accounting Server"), "mssidBackupAcctServer", FieldKind::IpAddress,
              MsBackupAcctServer}
        .In(kMssidWpa, "mssidWpaGroup"),
    PageField{MSSID_TEXT("Backup Accounting Port"), "mssidBackupAcctPort", FieldKind::Edit, MsBackupAcctPort}
        .In(kMssidWpa, "mssidWpaGroup"),
    PageField{MSSID_TEXT("Backup Accounting Secret"), "mssidBackupAcctSecret", FieldKind::Edit, MsBackupAcctSecret}
        .In(kMssidWpa, "mssidWpaGroup")
        .Secret(),
    PageField{"", "ssids", FieldKind::List},
    PageField{MSSID_TEXT("Del"), "mssidDel", FieldKind::Button},
    PageField{MSSID_TEXT("Add"), "mssidAdd", FieldKind::Button},
    PageField{MSSID_TEXT("Apply"), "mssidApply", FieldKind::Button},
};

// A key the user left masked, or hexadecimal digits only.
bool MssidHexKey(const QString &key)
{
    static const QRegularExpression masked(QStringLiteral("^\\**$"));
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]*$"));
    return masked.match(key).hasMatch() || hex.match(key).hasMatch();
}

// The device's values the selectors stand for, on a hidden holder of
// their own (hidden rows of the page's form would still take its spacing).
constexpr PageField kMssidHolderFields[] = {
    PageField{"", "mssidIndexValue", FieldKind::Value, MsIndex}.Hidden(),
    PageField{"", "mssidIndividualState", FieldKind::Combo, MsState}.Hidden(),
    PageField{"", "mssidAuthentication", FieldKind::Combo, MsAuthentication}.Hidden(),
    PageField{"", "mssidEncryption", FieldKind::Combo, MsEncryption}.Hidden(),
    PageField{"", "mssidKeyIndexValue", FieldKind::Combo, MsKeyIndex}.Hidden(),
    PageField{"", "mssidCipherValue", FieldKind::Combo, MsCipher}.Hidden(),
    PageField{"", "mssidVlanTag", FieldKind::Edit, MsVlanTag}.Hidden(),
    PageField{"", "mssidTable", FieldKind::List}.Hidden(),
};

#define MSSID_FIELD(type, name) FieldHandle<type>::Of(kMssidFields, name)
#define MSSID_HELD(type, name) FieldHandle<type>::Of(kMssidHolderFields, name)

// The visible list's columns.
enum MssidListColumn { ListIndex, ListSsid, ListBand, ListEncryption, ListVlan };

} // namespace

struct CMultiSsidPage::Fields
{
    QCheckBox *enable = nullptr;
    CNotifyComboBox *stateValue = nullptr, *band = nullptr, *index = nullptr, *security = nullptr, *wmm = nullptr,
                    *keySize = nullptr, *keyIndex = nullptr, *keyType = nullptr, *wpaMode = nullptr,
                    *cipher = nullptr, *accounting = nullptr, *individualState = nullptr,
                    *authentication = nullptr, *encryption = nullptr, *keyIndexValue = nullptr,
                    *cipherValue = nullptr;
    QLineEdit *ssid = nullptr, *key = nullptr, *confirmKey = nullptr, *groupKey = nullptr, *passPhrase = nullptr,
              *confirmPassPhrase = nullptr, *radiusPort = nullptr, *radiusSecret = nullptr, *backupPort = nullptr,
              *backupSecret = nullptr, *acctPort = nullptr, *acctSecret = nullptr, *backupAcctPort = nullptr,
              *backupAcctSecret = nullptr;
    CNotifyIPAddressCtrl *radiusServer = nullptr, *backupServer = nullptr, *acctServer = nullptr,
                         *backupAcctServer = nullptr;
    QCheckBox *visibility = nullptr;
    CNotifyListCtrl *table = nullptr, *list = nullptr;
    QPushButton *del = nullptr, *add = nullptr, *apply = nullptr;
    QGroupBox *keyGroup = nullptr, *wpaGroup = nullptr;
};

CMultiSsidPage::CMultiSsidPage(QWidget *parent)
    : CTrxPage(QStringLiteral("Multi-SSID"), parent), m_f(std::make_unique<Fields>())
{
    m_band = AddTimedBinder(TrxRadioMib::kBand, MVT_SV, 0, kMssidStateTimeout, QStringLiteral("Band"));
    m_state = AddTimedBinder(kTrxMssidState, MVT_SV, 0, kMssidStateTimeout, QStringLiteral("Multi-SSID state"));
    m_ssid = AddTimedBinder(kTrxMssidTable, MVT_UMV, 1, kMssidTableTimeout, QStringLiteral("Multi-SSID"));
    Fields &f = *m_f;
    f.enable = new QCheckBox(tr("Enable Multi-SSID"), this);
    f.enable->setObjectName(QStringLiteral("enableMssid"));
    Form()->addRow(f.enable);
    f.stateValue = AddFields(kMssidStateFields, m_state)[FieldHandle<CNotifyComboBox>::Of(kMssidStateFields,
                                                                                          "mssidStateValue")];
    f.band = AddFields(kMssidBandFields, m_band)[FieldHandle<CNotifyComboBox>::Of(kMssidBandFields, "mssidBand")];
    const PageFieldSet s = AddFields(kMssidFields, m_ssid);
    auto *held = new QWidget(this);
    held->setObjectName(QStringLiteral("mssidHolders"));
    held->hide();
    const PageFieldSet h = AddFields(kMssidHolderFields, m_ssid, new QFormLayout(held), held);
    f.index = s[MSSID_FIELD(CNotifyComboBox, "mssidIndex")];
    f.ssid = s[MSSID_FIELD(QLineEdit, "mssidSsid")];
    f.security = s[MSSID_FIELD(CNotifyComboBox, "mssidSecurity")];
    f.visibility = s[MSSID_FIELD(QCheckBox, "mssidVisibility")];
    f.wmm = s[MSSID_FIELD(CNotifyComboBox, "mssidWmm")];
    f.keySize = s[MSSID_FIELD(CNotifyComboBox, "mssidKeySize")];
    f.keyIndex = s[MSSID_FIELD(CNotifyComboBox, "mssidKeyIndex")];
    f.keyType = s[MSSID_FIELD(CNotifyComboBox, "mssidKeyType")];
    f.key = s[MSSID_FIELD(QLineEdit, "mssidKey")];
    f.confirmKey = s[MSSID_FIELD(QLineEdit, "mssidConfirmKey")];
    f.wpaMode = s[MSSID_FIELD(CNotifyComboBox, "mssidWpaMode")];
    f.cipher = s[MSSID_FIELD(CNotifyComboBox, "mssidCipher")];
    f.groupKey = s[MSSID_FIELD(QLineEdit, "mssidGroupKey")];
    f.passPhrase = s[MSSID_FIELD(QLineEdit, "mssidPassPhrase")];
    f.confirmPassPhrase = s[MSSID_FIELD(QLineEdit, "mssidConfirmPassPhrase")];
    f.radiusServer = s[MSSID_FIELD(CNotifyIPAddressCtrl, "mssidRadiusServer")];
    f.radiusPort = s[MSSID_FIELD(QLineEdit, "mssidRadiusPort")];
    f.radiusSecret = s[MSSID_FIELD(QLineEdit, "mssidRadiusSecret")];
    f.backupServer = s[MSSID_FIELD(CNotifyIPAddressCtrl, "mssidBackupServer")];
    f.backupPort = s[MSSID_FIELD(QLineEdit, "mssidBackupPort")];
    f.backupSecret = s[MSSID_FIELD(QLineEdit, "mssidBackupSecret")];
    f.accounting = s[MSSID_FIELD(CNotifyComboBox, "mssidAccounting")];
    f.acctServer = s[MSSID_FIELD(CNotifyIPAddressCtrl, "mssidAcctServer")];
    f.acctPort = s[MSSID_FIELD(QLineEdit, "mssidAcctPort")];
    f.acctSecret = s[MSSID_FIELD(QLineEdit, "mssidAcctSecret")];
    f.backupAcctServer = s[MSSID_FIELD(CNotifyIPAddressCtrl, "mssidBackupAcctServer")];
    f.backupAcctPort = s[MSSID_FIELD(QLineEdit, "mssidBackupAcctPort")];
    f.backupAcctSecret = s[MSSID_FIELD(QLineEdit, "mssidBackupAcctSecret")];
    f.individualState = h[MSSID_HELD(CNotifyComboBox, "mssidIndividualState")];
    f.authentication = h[MSSID_HELD(CNotifyComboBox, "mssidAuthentication")];
    f.encryption = h[MSSID_HELD(CNotifyComboBox, "mssidEncryption")];
    f.keyIndexValue = h[MSSID_HELD(CNotifyComboBox, "mssidKeyIndexValue")];
    f.cipherValue = h[MSSID_HELD(CNotifyComboBox, "mssidCipherValue")];
    f.table = h[MSSID_HELD(CNotifyListCtrl, "mssidTable")];
    f.list = s[MSSID_FIELD(CNotifyListCtrl, "ssids")];
    f.del = s[MSSID_FIELD(QPushButton, "mssidDel")];
    f.add = s[MSSID_FIELD(QPushButton, "mssidAdd")];
    f.apply = s[MSSID_FIELD(QPushButton, "mssidApply")];
    f.keyGroup = findChild<QGroupBox *>(QStringLiteral("mssidKeyGroup"));
    f.wpaGroup = findChild<QGroupBox *>(QStringLiteral("mssidWpaGroup"));

    f.band->setEnabled(false);
    f.index->addItem(tr("Primary SSID"));
    for (int slot = 1; slot < kMssidSlots; ++slot)
        f.index->addItem(tr("Multi-SSID %1").arg(slot));
    f.index->setCurrentIndex(0);
    f.keySize->addItems({tr("64 Bits"), tr("128 Bits")});
    f.cipher->addItems({tr("Auto"), tr("AES"), tr("TKIP")});
    f.ssid->setMaxLength(kMssidSsidLength);
    f.groupKey->setMaxLength(int(QString::number(kMssidMaxGroupKey).size()));
    f.passPhrase->setMaxLength(kMssidMaxPassPhrase);
    f.confirmPassPhrase->setMaxLength(kMssidMaxPassPhrase);
    f.radiusSecret->setMaxLength(PageHelpers::kSecretLength);
    Guard([this] { m_ssid->SetListCtrl(m_f->table, true); });
    // The page says itself how its reads and writes went.
    SetStatusTexts({});
    BuildList();
    Connect();
    FillSecurityChoices();
    OnSelchangeSecurity();
}

CMultiSsidPage::~CMultiSsidPage() = default;

void CMultiSsidPage::BuildList()
{
    CNotifyListCtrl *list = m_f->list;
    list->InsertColumn(ListIndex, tr("Index"), 80);
    list->InsertColumn(ListSsid, tr("SSID"), 200, Qt::AlignCenter);
    list->InsertColumn(ListBand, tr("Band"), 50, Qt::AlignCenter);
    list->InsertColumn(ListEncryption, tr("Encryption"), 100, Qt::AlignCenter);
    list->InsertColumn(ListVlan, tr("VLAN ID"), 60, Qt::AlignCenter);
    // Room for the eight SSIDs, and whatever height the page has to spare.
    list->setMinimumHeight(kMssidListHeight);
    GrowRow(list);
}

void CMultiSsidPage::Connect()
{
    Fields &f = *m_f;
    connect(m_state, &CPageBinderBase::Loaded, this, &CMultiSsidPage::OnStateLoaded);
    connect(m_ssid, &CPageBinderBase::Loaded, this, &CMultiSsidPage::OnTableLoaded);
    connect(f.enable, &QCheckBox::clicked, this, [this] { OnEnableMultiSsid(); });
    connect(f.index, &CNotifyComboBox::SelectionChanged, this, [this] { OnSelchangeIndex(); });
    connect(f.security, &CNotifyComboBox::SelectionChanged, this, [this] {
        SetHolders();
        OnSelchangeSecurity();
    });
    connect(f.wpaMode, &CNotifyComboBox::SelectionChanged, this, [this] { SetHolders(); });
    connect(f.cipher, &CNotifyComboBox::SelectionChanged, this,
            [this] { PageHelpers::SelectStartingWith(m_f->cipherValue, m_f->cipher->currentText()); });
    connect(f.keyIndex, &CNotifyComboBox::SelectionChanged, this,
            [this] { PageHelpers::SelectStartingWith(m_f->keyIndexValue, m_f->keyIndex->currentText()); });
    for (CNotifyComboBox *rule : {f.keySize, f.keyType})
        connect(rule, &CNotifyComboBox::SelectionChanged, this, [this] { UpdateKeyLimits(); });
    connect(f.accounting, &CNotifyComboBox::SelectionChanged, this, [this] { UpdateAccountingEnabling(); });
    connect(f.list, &CNotifyListCtrl::Clicked, this, &CMultiSsidPage::OnClickList);
    connect(f.del, &QPushButton::clicked, this, &CMultiSsidPage::OnDelete);
    connect(f.add, &QPushButton::clicked, this, [this] { OnSave(true); });
    connect(f.apply, &QPushButton::clicked, this, [this] { OnSave(false); });
}

// ------------------------------------------------------------ security

int CMultiSsidPage::SecurityToAuthentication(const QString &security, const QString &wpaMode)
{
    const bool personal = security == QLatin1String(kMssidPersonal);
    if (!personal && security != QLatin1String(kMssidEnterprise))
        return kMssidOpenSystem;
    if (wpaMode == QLatin1String(kMssidWpa2Only))
        return personal ? kMssidWpa2Personal : kMssidWpa2Enterprise;
    if (wpaMode == QLatin1String(kMssidWpaOnly))
        return personal ? kMssidWpaPersonal : kMssidWpaEnterprise;
    return personal ? kMssidWpaAutoPersonal : kMssidWpaAutoEnterprise;
}

CMultiSsidPage::SecurityView CMultiSsidPage::SecurityOfAuthentication(const QString &label, bool encrypted,
                                                                      const QStringList &wpaModes)
{
    const QString first = wpaModes.value(0);
    if (!encrypted)
        return {QLatin1String(kMssidNone), first};
    const auto has = [&label](const char *part) { return label.contains(QLatin1String(part)); };
    QString security = QLatin1String(kMssidNone);
    if (has("Personal") || has("PSK"))
        security = QLatin1String(kMssidPersonal);
    else if (has("Enterprise") || has("EAP"))
        security = QLatin1String(kMssidEnterprise);
    else if (has("Shared") || label.startsWith(QLatin1String(kMssidOpen)))
        security = QLatin1String(kMssidOpen);
    QString mode = QLatin1String(kMssidAuto);
    if (has("WPA-P") || has("WPA-E"))
        mode = QLatin1String(kMssidWpaOnly);
    else if (has("WPA2-"))
        mode = QLatin1String(kMssidWpa2Only);
    return {security, wpaModes.contains(mode) ? mode : first};
}

void CMultiSsidPage::FillSecurityChoices()
{
    Fields &f = *m_f;
    QStringList modes{QLatin1String(kMssidAuto), QLatin1String(kMssidWpa2Only)};
    // WPA alone only serves stations of an access point.
    if (Sources().apModeIndex() == 0)
        modes << QLatin1String(kMssidWpaOnly);
    const SecurityView view = SecurityOfAuthentication(
        f.authentication->currentText(), f.encryption->currentText().contains(QLatin1String("Enable")), modes);
    const QSignalBlocker securityQuiet(f.security);
    const QSignalBlocker modeQuiet(f.wpaMode);
    f.security->clear();
    f.security->addItems({QLatin1String(kMssidNone), QLatin1String(kMssidOpen), QLatin1String(kMssidPersonal),
                          QLatin1String(kMssidEnterprise)});
    f.security->setCurrentIndex(f.security->findText(view.security));
    f.wpaMode->clear();
    f.wpaMode->addItems(modes);
    f.wpaMode->setCurrentIndex(f.wpaMode->findText(view.wpaMode));
}

void CMultiSsidPage::SetHolders()
{
    Fields &f = *m_f;
    const bool none = f.security->currentText() == QLatin1String(kMssidNone);
    f.encryption->setCurrentIndex(f.encryption->findText(none ? QStringLiteral("Disable") : QStringLiteral("Enable")));
    f.authentication->setCurrentIndex(SecurityToAuthentication(f.security->currentText(), f.wpaMode->currentText()));
}

void CMultiSsidPage::OnSelchangeSecurity()
{
    Fields &f = *m_f;
    const int kind = SecurityToAuthentication(f.security->currentText(), f.wpaMode->currentText());
    const Layout layout = kind <= kMssidLastWep ? Layout::Wep
                          : (kind == kMssidWpaPersonal || kind == kMssidWpa2Personal || kind == kMssidWpaAutoPersonal)
                              ? Layout::PassPhrase
                              : Layout::Radius;
    f.keyGroup->setVisible(layout == Layout::Wep);
    f.wpaGroup->setVisible(layout != Layout::Wep);
    f.wpaGroup->setTitle(layout == Layout::PassPhrase ? tr("PassPhrase Settings") : tr("Radius Server Settings"));
    for (QWidget *row : {static_cast<QWidget *>(f.passPhrase), static_cast<QWidget *>(f.confirmPassPhrase)})
        ShowRow(row, layout == Layout::PassPhrase);
    for (QWidget *row : std::initializer_list<QWidget *>{
             f.radiusServer, f.radiusPort, f.radiusSecret, f.backupServer, f.backupPort, f.backupSecret,
             f.accounting, f.acctServer, f.acctPort, f.acctSecret, f.backupAcctServer, f.backupAcctPort,
             f.backupAcctSecret})
        ShowRow(row, layout == Layout::Radius);
    UpdateEnabling();
    // The page is laid out again at once for the groups now shown: until
    // then the rows keep the places of the group hidden (a gap where it
    // stood, or rows squeezed together).
    if (QLayout *pageLayout = this->layout())
        pageLayout->activate();
}

void CMultiSsidPage::ShowRow(QWidget *field, bool shown)
{
    field->setVisible(shown);
    if (auto *form = qobject_cast<QFormLayout *>(field->parentWidget()->layout())) {
        if (QWidget *label = form->labelForField(field))
            label->setVisible(shown);
    }
}

bool CMultiSsidPage::Usable(const QWidget *field) const
{
    return field->isVisibleTo(this) && field->isEnabled();
}

void CMultiSsidPage::UpdateEnabling()
{
    Fields &f = *m_f;
    const bool on = f.enable->isChecked();
    const bool secondary = on && f.index->currentIndex() > 0;
    for (QWidget *w : std::initializer_list<QWidget *>{f.index, f.list, f.add})
        w->setEnabled(on);
    if (!on)
        f.del->setEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{f.ssid, f.security, f.visibility, f.wmm})
        w->setEnabled(secondary);
    const int kind = SecurityToAuthentication(f.security->currentText(), f.wpaMode->currentText());
    const bool none = f.security->currentText() == QLatin1String(kMssidNone);
    const bool wep = secondary && !none && kind <= kMssidLastWep;
    const bool wpa = secondary && kind > kMssidLastWep;
    const bool radius = wpa && (kind == kMssidWpaEnterprise || kind == kMssidWpa2Enterprise ||
                                kind == kMssidWpaAutoEnterprise);
    for (QWidget *w : std::initializer_list<QWidget *>{f.keySize, f.keyIndex, f.keyType, f.key, f.confirmKey})
        w->setEnabled(wep);
    for (QWidget *w : std::initializer_list<QWidget *>{f.wpaMode, f.cipher, f.groupKey})
        w->setEnabled(wpa);
    for (QWidget *w : {static_cast<QWidget *>(f.passPhrase), static_cast<QWidget *>(f.confirmPassPhrase)})
        w->setEnabled(wpa && !radius);
    for (QWidget *w : std::initializer_list<QWidget *>{f.radiusServer, f.radiusPort, f.radiusSecret, f.backupServer,
                                                       f.backupPort, f.backupSecret, f.accounting})
        w->setEnabled(radius);
    UpdateAccountingEnabling();
}

void CMultiSsidPage::UpdateAccountingEnabling()
{
    Fields &f = *m_f;
    const bool open = f.accounting->isEnabled() && f.accounting->currentText() != QLatin1String("Disable");
    for (QWidget *w : std::initializer_list<QWidget *>{f.acctServer, f.acctPort, f.acctSecret, f.backupAcctServer,
                                                       f.backupAcctPort, f.backupAcctSecret})
        w->setEnabled(open);
}

// ------------------------------------------------------------ keys

void CMultiSsidPage::KeySizeFromKey()
{
    Fields &f = *m_f;
    const bool ascii = f.keyType->currentText() == QLatin1String("ASCII");
    const int length = int(f.key->text().size());
    const int *lengths = ascii ? kMssidAsciiKeyLengths : kMssidHexKeyLengths;
    int size = 0;
    for (int k = 0; k < 3; ++k) {
        if (length == lengths[k])
            size = k;
    }
    // The third size stays on offer only while a key of that size is loaded:
    // it keeps the key's own limit for the length check.
    const int third = f.keySize->findText(QLatin1String(kMssidThirdKeySize));
    if (size == kMssidThirdSizeIndex && third < 0)
        f.keySize->addItem(QLatin1String(kMssidThirdKeySize));
    else if (size != kMssidThirdSizeIndex && third >= 0)
        f.keySize->removeItem(third);
    f.keySize->setCurrentIndex(size);
}

void CMultiSsidPage::UpdateKeyLimits()
{
    Fields &f = *m_f;
    PageHelpers::LimitMultiSsidKey(f.key, f.keySize, f.keyType);
    f.confirmKey->setMaxLength(f.key->maxLength());
}

// ------------------------------------------------------------ reading

void CMultiSsidPage::MarkEntries(Request request)
{
    m_band->VarList().GetAt(TrxRadioMib::BandBand)->access = AccessReadOnly;
    m_band->VarList().GetAt(TrxRadioMib::BandAccessProtection)->access = AccessInvalid;
    m_state->VarList().GetAt(0)->access = AccessReadWrite;
    m_state->VarList().GetAt(1)->access = AccessInvalid;
    // A read asks for every column (their list columns keep the entries'
    // order); a write's marks are set by its steps.
    if (request == Request::Read)
        MarkTable(AccessReadWrite);
}

void CMultiSsidPage::MarkTable(int access)
{
    for (int entry = MsState; entry < kMssidEntries; ++entry)
        Mark(entry, access);
}

void CMultiSsidPage::Mark(int entry, int access)
{
    m_ssid->VarList().GetAt(entry)->access = access;
}

void CMultiSsidPage::LoadForWireless()
{
    Guard([this] {
        CTrxPage::PrepareRequests();
        m_skipStateShow = true;
        m_handToWireless = true;
        m_state->Load();
        m_ssid->Load();
    });
}

void CMultiSsidPage::OnStateLoaded(const SnmpResult &result)
{
    if (result.code != 0) {
        SendText(result.message);
        return;
    }
    SendText(tr("Get OK."));
    m_warnPending = true;
    m_mssidState = m_f->stateValue->currentText() == QLatin1String("Enable") ? 1 : 0;
    if (m_skipStateShow) {
        m_skipStateShow = false;
        return;
    }
    ShowState();
}

void CMultiSsidPage::OnTableLoaded(const SnmpResult &result)
{
    if (m_handToWireless) {
        // The wireless page's read: nothing of this page changes.
        m_handToWireless = false;
        return;
    }
    if (result.code != 0) {
        SendText(result.message);
        return;
    }
    SendText(tr("Get OK."));
    ShowState();
}

void CMultiSsidPage::ShowState()
{
    m_stateShown = true;
    m_f->enable->setChecked(m_f->stateValue->currentText() == QLatin1String("Enable"));
    m_f->enable->setEnabled(true);
    OnEnableMultiSsid();
}

void CMultiSsidPage::OnEnableMultiSsid()
{
    Fields &f = *m_f;
    if (!f.enable->isChecked())
        m_warnPending = true;
    f.stateValue->setCurrentIndex(f.stateValue->findText(f.enable->isChecked() ? QStringLiteral("Enable")
                                                                                : QStringLiteral("Disable")));
    OnSelchangeIndex();
    if (f.enable->isChecked()) {
        BuildSsidList();
        CheckApModeWarning();
    } else {
        f.list->DeleteAllItems();
    }
}

// A listed entry's cell holds its label, as the binder shows it.
QString CMultiSsidPage::Cell(int row, int entry) const
{
    return m_f->table->ItemText(row, entry);
}

void CMultiSsidPage::BuildSsidList()
{
    Fields &f = *m_f;
    f.list->DeleteAllItems();
    if (f.stateValue->currentText() != QLatin1String("Enable"))
        return;
    for (int row = 0; row < f.table->RowCount(); ++row) {
        if (Cell(row, MsState) != QLatin1String("Enable"))
            continue;
        // A Multi-SSID is named by the row before it (the device's rows 2
        // to 8 hold the indexes 2 to 8: Multi-SSID1 to Multi-SSID7).
        const int index = Cell(row, MsIndex).toInt();
        const QString name = (index - 1) % kMssidSlots == 0
                                 ? tr("Primary")
                                 : QStringLiteral("Multi-SSID") + (row > 0 ? Cell(row - 1, MsIndex) : QString());
        const QString authentication = Cell(row, MsAuthentication);
        const bool wepKind = authentication == QLatin1String("Open System") ||
                             authentication == QLatin1String("Shared Key") ||
                             authentication == QLatin1String("Open System / Shared Key");
        const bool off = Cell(row, MsEncryption).contains(QLatin1String("Disable"));
        f.list->AppendRow({name, Cell(row, MsSsid), f.band->currentText(),
                           wepKind && off ? QLatin1String(kMssidNone) : authentication, tr("OFF")});
    }
}

void CMultiSsidPage::CheckApModeWarning()
{
    const int mode = Sources().apModeIndex();
    if (m_warnPending && mode != 0) {
        // Over a WDS link with AP the device keeps its mode.
        if (Sources().overWds() == 0 || mode != 1)
            ModalSeam::Message(this, ModalSeam::Icon::Warning,
                               tr("If you enable Multi-SSID,AP Mode will be Access Point!"));
    }
    m_warnPending = false;
}

void CMultiSsidPage::OnClickList(int row)
{
    Fields &f = *m_f;
    if (row < 0) {
        f.del->setEnabled(false);
        return;
    }
    QString name = f.list->ItemText(row, ListIndex);
    name.replace(QLatin1String("Multi-SSID"), QLatin1String("Multi-SSID "));
    const int index = f.index->findText(name == QLatin1String("Primary") ? tr("Primary SSID") : name);
    if (index >= 0)
        f.index->setCurrentIndex(index);
    OnSelchangeIndex();
    f.del->setEnabled(true);
}

int CMultiSsidPage::SelectedIndex() const
{
    return m_f->index->currentIndex();
}

void CMultiSsidPage::OnSelchangeIndex()
{
    Fields &f = *m_f;
    const int row = SelectedIndex();
    const bool shown = row >= 0 && row < f.table->RowCount();
    if (shown) {
        // The row's key comes whole; its size then sets the limit.
        f.key->setMaxLength(kMssidNoLimit);
        f.table->SelectItem(row);
    }
    if (!PageHelpers::SelectStartingWith(f.cipher, f.cipherValue->currentText()))
        f.cipher->setCurrentIndex(0);
    FillSecurityChoices();
    OnSelchangeSecurity();
    KeySizeFromKey();
    UpdateKeyLimits();
    if (shown && m_stateShown) {
        f.confirmKey->setText(f.key->text());
        f.confirmPassPhrase->setText(f.passPhrase->text());
        for (CNotifyIPAddressCtrl *server : {f.radiusServer, f.backupServer, f.acctServer, f.backupAcctServer}) {
            if (server->Address() == QLatin1String(PluginPages::kNoAddress))
                server->ClearAddress();
        }
    }
    f.keyIndex->clear();
    f.keyIndex->addItems({tr("First"), tr("Second"), tr("Third"), tr("Fourth")});
    if (!PageHelpers::SelectStartingWith(f.keyIndex, f.keyIndexValue->currentText()))
        f.keyIndex->setCurrentIndex(0);
}

// ------------------------------------------------------------ writing

bool CMultiSsidPage::UsesKey() const
{
    return Usable(m_f->key);
}

void CMultiSsidPage::OnSave(bool add)
{
    // Add stands for an SSID joining the list: nothing to add while the
    // function is off.
    if (add && !m_f->enable->isChecked())
        return;
    RunApply();
}

PageCheck CMultiSsidPage::Check()
{
    SendText(tr("Save Multi-SSID...!"));
    m_failure.clear();
    m_rowMarks.clear();
    m_rowWrite = false;
    m_keyWrite = false;
    if (SelectedIndex() > 0) {
        SetHolders();
        m_f->individualState->setCurrentIndex(m_f->individualState->findText(QStringLiteral("Enable")));
        if (const PageCheck refusal = CheckSsidRow(); !refusal.Passed())
            return refusal;
    }
    return ValidateAndMark();
}

PageCheck CMultiSsidPage::CheckSsidRow()
{
    Fields &f = *m_f;
    const QString ssid = f.ssid->text();
    if (ssid.isEmpty())
        return {tr("Please input SSID!"), f.ssid, true};
    if (ssid.startsWith(u' '))
        return {tr("The first character can't be blank!"), f.ssid, true};
    if (ssid.size() > kMssidSsidLength)
        return {tr("The Max Length of SSID is 32!"), f.ssid, true};
    if (Usable(f.groupKey)) {
        const QString text = f.groupKey->text();
        const int value = text.toInt();
        if (text.isEmpty() || value < kMssidMinGroupKey || value > kMssidMaxGroupKey)
            return {tr("Please input a number between 300 and 9999999."), f.groupKey, true};
    }
    if (Usable(f.passPhrase)) {
        const auto length = f.passPhrase->text().size();
        if (length < kMssidMinPassPhrase || length > kMssidMaxPassPhrase)
            return {tr("The length of PassPhrase is between 8 and 63."), f.passPhrase, true};
    }
    if (Usable(f.radiusServer) && !PluginPages::IsValidIpAddress(f.radiusServer->Address()))
        return {tr("The Radius server's IP is illegal."), f.radiusServer};
    if (Usable(f.radiusPort)) {
        const int port = f.radiusPort->text().toInt();
        if (f.radiusPort->text().isEmpty() || port < 1 || port > kMssidMaxPort)
            return {tr("Please input a number between 1 and 65535."), f.radiusPort, true};
    }
    return PageCheck::Pass();
}

PageCheck CMultiSsidPage::ValidateAndMark()
{
    Fields &f = *m_f;
    if (!f.enable->isChecked())
        return PageCheck::Pass();
    QList<int> marks{MsState};
    const auto portOutside = [](const QLineEdit *port) {
        const int value = port->text().toInt();
        return port->text().isEmpty() || value < 1 || value > kMssidMaxPort;
    };
    const QString portText = tr("Please input a number between 1 and 65535.");
    if (f.individualState->currentText() == QLatin1String("Enable")) {
        if (f.encryption->currentText() == QLatin1String("Enable")) {
            const QString security = f.security->currentText();
            if (f.key->isVisibleTo(this) &&
                (security.contains(QLatin1String("Open")) || security.contains(QLatin1String("Shared")))) {
                if (f.key->isEnabled() && f.key->text().size() != f.key->maxLength())
                    return {tr("The Lengh of key value must be %1").arg(f.key->maxLength()), f.key};
                if (f.keyType->currentText() == QLatin1String("HEX") && !MssidHexKey(f.key->text())) {
                    f.key->clear();
                    return {tr("Please input  Hexadecimal digits!"), f.key};
                }
                if (f.key->text() != f.confirmKey->text())
                    return {tr("The Network Key and Confirm Key are not matched."), f.confirmKey};
                marks << MsKey << MsKeyType << MsKeyIndex;
            } else if (f.cipher->isVisibleTo(this)) {
                marks << MsCipher;
                if (security.contains(QLatin1String("PSK")) || security.contains(QLatin1String("Personal"))) {
                    if (f.passPhrase->text() != f.confirmPassPhrase->text())
                        return {tr("The PassPhrase and Confirm PassPhrase are not matched."), f.confirmPassPhrase};
                    marks << MsPassPhrase;
                }
            }
            if (Usable(f.groupKey))
                marks << MsGroupKey;
            if (Usable(f.radiusServer)) {
                if (f.radiusSecret->text().isEmpty())
                    return {tr("Radius secret can not be empty."), f.radiusSecret};
                marks << MsRadiusServer << MsRadiusPort << MsRadiusSecret;
            }
            if (Usable(f.backupServer)) {
                if (!f.backupServer->IsBlank()) {
                    if (!PluginPages::IsValidIpAddress(f.backupServer->Address()))
                        return {tr("Invalid Radius Server IP"), f.backupServer};
                    if (Usable(f.backupPort) && portOutside(f.backupPort))
                        return {portText, f.backupPort, true};
                    if (Usable(f.backupSecret) && f.backupSecret->text().isEmpty())
                        return {tr("Radius secret can not be empty."), f.backupSecret};
                }
                marks << MsBackupServer << MsBackupPort << MsBackupSecret;
            }
            if (Usable(f.accounting)) {
                const bool backup = !f.backupAcctServer->IsBlank();
                if (Usable(f.acctServer) && !PluginPages::IsValidIpAddress(f.acctServer->Address()))
                    return {tr("Invalid Accounting Server IP"), f.acctServer};
                if (backup && Usable(f.backupAcctServer) && !PluginPages::IsValidIpAddress(f.backupAcctServer->Address()))
                    return {tr("Invalid Accounting Server IP"), f.backupAcctServer};
                if (Usable(f.acctPort) && portOutside(f.acctPort))
                    return {portText, f.acctPort, true};
                if (backup && Usable(f.backupAcctPort) && portOutside(f.backupAcctPort))
                    return {portText, f.backupAcctPort, true};
                if (Usable(f.acctSecret) && f.acctSecret->text().isEmpty())
                    return {tr("Accounting Secret can not be empty."), f.acctSecret};
                if (backup && Usable(f.backupAcctSecret) && f.backupAcctSecret->text().isEmpty())
                    return {tr("Accounting Secret can not be empty."), f.backupAcctSecret};
                marks << MsAccounting << MsAcctServer << MsBackupAcctServer << MsAcctPort << MsBackupAcctPort
                      << MsAcctSecret << MsBackupAcctSecret;
            }
        }
        // WMM is chosen with the SSID: it goes with it.
        marks << MsSsid << MsAuthentication << MsEncryption << MsVisibility << MsWmm;
    }
    m_rowMarks = marks;
    m_rowWrite = true;
    // A key in use is written in two steps (decided as the checks saw it).
    m_keyWrite = UsesKey();
    return PageCheck::Pass();
}

bool CMultiSsidPage::WriteOwn()
{
    if (m_keyWrite) {
        m_f->keyIndexValue->setCurrentIndex(m_f->keyIndex->currentIndex());
        WarnKeyInUse();
    }
    // The wait opens once the checks have passed, before anything is sent.
    if (m_wait) {
        m_wait->Begin(this);
        m_waitOpen = true;
    }
    return true;
}

void CMultiSsidPage::WarnKeyInUse()
{
    Fields &f = *m_f;
    const QString keyIndex = f.keyIndexValue->currentText();
    for (int row = 0; row < f.list->RowCount(); ++row) {
        const QString name = f.list->ItemText(row, ListIndex);
        const int n = name == QLatin1String("Primary") ? 0 : name.mid(QStringLiteral("Multi-SSID").size()).toInt();
        const QString shown = f.list->ItemText(row, ListEncryption);
        const bool wep = shown == QLatin1String("Open System") || shown == QLatin1String("Shared Key") ||
                         shown == QLatin1String("Open System / Shared Key") ||
                         (shown == QLatin1String("802.1x") && Cell(n, MsEncryption).contains(QLatin1String("Enable")));
        if (wep && n != SelectedIndex() && n < f.table->RowCount() && Cell(n, MsKeyIndex) == keyIndex) {
            ModalSeam::Message(this, ModalSeam::Icon::Information,
                               tr("Key value is used by SSID! \nTo change Key value affects other SSID settings."));
            return;
        }
    }
}

QList<PageStep> CMultiSsidPage::OrderedWrites()
{
    QList<PageStep> steps;
    // The state first; "Save OK!" only once the device took it.
    steps << PageStep::Write(m_state, true, true).OnResult([this](const SnmpResult &result) {
        SendText(result.code == 0 ? tr("Save OK!") : result.message);
    });
    if (!m_rowWrite)
        return steps;
    if (m_keyWrite) {
        // A WEP key is taken only once its type, the encryption and the
        // key's slot are set.
        steps << PageStep::Write(m_ssid, false, true)
                     .Before([this] {
                         MarkTable(AccessReadOnly);
                         for (int entry : {MsKeyType, MsEncryption, MsKeyIndex})
                             Mark(entry);
                     })
                     .OnResult([this](const SnmpResult &result) {
                         if (result.code != 0)
                             m_failure = tr("Multi-SSID set:") + result.message;
                     });
    }
    steps << PageStep::Write(m_ssid, false, true)
                 .Before([this] {
                     MarkTable(AccessReadOnly);
                     for (int entry : std::as_const(m_rowMarks))
                         Mark(entry);
                 })
                 .OnResult([this](const SnmpResult &result) {
                     if (result.code == 0)
                         SendText(tr("Multi-SSID set success!"));
                     else
                         m_failure = tr("Multi-SSID set:") + result.message;
                 });
    // The table read back ends the wait.
    steps << PageStep::Read(m_ssid).Before([this] { MarkTable(AccessReadWrite); });
    return steps;
}

void CMultiSsidPage::OnApplied(const SnmpResult &result)
{
    // Whichever step ended the apply (a refusal too): the next one decides
    // its steps afresh, and the wait ends. A refused row write says so.
    MarkTable(AccessReadWrite);
    StopWait();
    if (result.code != 0 && !m_failure.isEmpty())
        SendText(m_failure);
    m_failure.clear();
}

void CMultiSsidPage::StopWait()
{
    // The device takes these objects as they come: no apply follows.
    if (m_waitOpen && m_wait)
        m_wait->End(false);
    m_waitOpen = false;
}

void CMultiSsidPage::OnDelete()
{
    Fields &f = *m_f;
    const int row = f.list->SelectedRow();
    if (row < 0 || f.list->ItemText(row, ListIndex) == QLatin1String("Primary"))
        return;
    f.individualState->setCurrentIndex(f.individualState->findText(QStringLiteral("Disable")));
    SendText(tr("Deleting..."));
    CTrxPage::PrepareRequests();
    RunInOrder({PageStep::Write(m_ssid, false, true).Before([this] {
                    MarkTable(AccessReadOnly);
                    Mark(MsState);
                }),
                PageStep::Read(m_ssid).Before([this] { MarkTable(AccessReadWrite); })},
               [this](const SnmpResult &result) {
                   MarkTable(AccessReadWrite);
                   if (result.code != 0)
                       SendText(tr("Multi-SSID set:") + result.message);
               });
}

} // namespace Trx5720
