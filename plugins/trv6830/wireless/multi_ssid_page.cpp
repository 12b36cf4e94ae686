#include "plugins/trv6830/wireless/multi_ssid_page.h"

#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_list_ctrl.h"
#include "common/controls/page_binder.h"
#include "common/nv_exception.h"
#include "plugins/shell/address_checks.h"
#include "plugins/shell/page_helpers.h"
#include "plugins/shell/wireless_keys.h"
#include "plugins/trv6830/mib_tables.h"
#include "plugins/trv6830/model_profile.h"
#include "plugins/trv6830/option_lists.h"
#include "plugins/trv6830/pages/info_page.h"
#include "plugins/trv6830/wireless/performance_page.h"
#include "plugins/trv6830/wireless/wireless_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QFocusEvent>
#include <QRegularExpressionValidator>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace Trv6830 {

namespace {

// Clamps the VLAN ID field into 1..4094 when it loses the focus (an empty
// field stays empty: the save asks for a value).
class VlanIdClamp : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *edit = qobject_cast<QLineEdit *>(watched);
        if (edit && event->type() == QEvent::FocusOut && !edit->text().isEmpty()) {
            const int value = edit->text().toInt();
            if (value < 1)
                edit->setText(QStringLiteral("1"));
            else if (value > 4094)
                edit->setText(QStringLiteral("4094"));
        }
        return false;
    }
};

using namespace Trv6830Lists;

const PageField kMultiSsidFields[] = {
    {QT_TRANSLATE_NOOP("Trv6830::CMultiSsidPage", "Enable Multi-SSID"), "enableMssid", FieldKind::Check},
    {QT_TRANSLATE_NOOP("Trv6830::CMultiSsidPage", "Enable VLAN State"), "enableVlan", FieldKind::Check},
    {QT_TRANSLATE_NOOP("Trv6830::CMultiSsidPage", "Enable Priority"), "priorityA", FieldKind::Check},
    {QT_TRANSLATE_NOOP("Trv6830::CMultiSsidPage", "Enable Priority"), "priorityG", FieldKind::Check},
    {QT_TRANSLATE_NOOP("Trv6830::CMultiSsidPage", "Wireless Band"), "band", FieldKind::Combo},
    {QT_TRANSLATE_NOOP("Trv6830::CMultiSsidPage", "SSID Index"), "ssidIndex", FieldKind::Combo},
    {QT_TRANSLATE_NOOP("Trv6830::CMultiSsidPage", "SSID"), "ssid", FieldKind::Edit, -1, nullptr, 32},
    {QT_TRANSLATE_NOOP("Trv6830::CMultiSsidPage", "VLAN ID"), "vlanId", FieldKind::Edit, -1, nullptr, 4},
    {QT_TRANSLATE_NOOP("Trv6830::CMultiSsidPage", "WMM"), "wmm", FieldKind::Combo, -1, &MultiSsid::Dot11MssidWMM},
    {QT_TRANSLATE_NOOP("Trv6830::CMultiSsidPage", "Priority"), "priority", FieldKind::Combo, -1,
     &MultiSsid::Dot11MssidPriorityBySsid},
    {QT_TRANSLATE_NOOP("Trv6830::CMultiSsidPage", "VLAN Tag Mode"), "vlanTagMode", FieldKind::Combo, -1,
     &MultiSsid::Dot11MssidDynamicVlan},
    {QT_TRANSLATE_NOOP("Trv6830::CMultiSsidPage", "Ethernet Without Tag"), "ethNoTag", FieldKind::Check},
    {QT_TRANSLATE_NOOP("Trv6830::CMultiSsidPage", "Enable SSID Broadcast"), "broadcast", FieldKind::Check},
    {QT_TRANSLATE_NOOP("Trv6830::CMultiSsidPage", "Security"), "security", FieldKind::Combo},
};

// The rows of the security frame; each kind of security shows some.
const PageField kSecurityFields[] = {
    {QT_TRANSLATE_NOOP("Trv6830::CMultiSsidPage", "Key Size"), "keySize", FieldKind::Combo},
    {QT_TRANSLATE_NOOP("Trv6830::CMultiSsidPage", "Key Type"), "keyType", FieldKind::Combo, -1,
     &MultiSsid::Dot11MssidKeyType},
    {QT_TRANSLATE_NOOP("Trv6830::CMultiSsidPage", "Key Index"), "keyIndex", FieldKind::Combo},
    {QT_TRANSLATE_NOOP("Trv6830::CMultiSsidPage", "Key Value"), "key", FieldKind::Edit},
    {QT_TRANSLATE_NOOP("Trv6830::CMultiSsidPage", "Cipher Type"), "cipherBound", FieldKind::Combo, -1,
     &MultiSsid::Dot11MssidCipherType},
    {QT_TRANSLATE_NOOP("Trv6830::CMultiSsidPage", "Radius Server"), "xradiusServer", FieldKind::IpAddress},
    {QT_TRANSLATE_NOOP("Trv6830::CMultiSsidPage", "Radius Port"), "xradiusPort", FieldKind::Edit},
    {QT_TRANSLATE_NOOP("Trv6830::CMultiSsidPage", "Radius Secret"), "xradiusSecret", FieldKind::Edit},
    {QT_TRANSLATE_NOOP("Trv6830::CMultiSsidPage", "Cipher Type"), "cipher", FieldKind::Combo},
    {QT_TRANSLATE_NOOP("Trv6830::CMultiSsidPage", "Group Key Update Interval (300-9999999)"), "intervalA",
     FieldKind::Edit, -1, nullptr, 7},
    {QT_TRANSLATE_NOOP("Trv6830::CMultiSsidPage", "Group Key Update Interval (300-9999999)"), "intervalG",
     FieldKind::Edit, -1, nullptr, 7},
    {QT_TRANSLATE_NOOP("Trv6830::CMultiSsidPage", "PassPhrase"), "passPhrase", FieldKind::Edit, -1, nullptr, 63},
    {QT_TRANSLATE_NOOP("Trv6830::CMultiSsidPage", "Radius Server"), "radiusServer", FieldKind::IpAddress},
    {QT_TRANSLATE_NOOP("Trv6830::CMultiSsidPage", "Radius Port"), "radiusPort", FieldKind::Edit},
    {QT_TRANSLATE_NOOP("Trv6830::CMultiSsidPage", "Radius Secret"), "radiusSecret", FieldKind::Edit},
    {QT_TRANSLATE_NOOP("Trv6830::CMultiSsidPage", "Accounting      Mode"), "accountingMode", FieldKind::Combo, -1,
     &MultiSsid::Dot11MssidAccountingStatus},
    {QT_TRANSLATE_NOOP("Trv6830::CMultiSsidPage", "Accounting     Server"), "accountingServer", FieldKind::IpAddress},
    {QT_TRANSLATE_NOOP("Trv6830::CMultiSsidPage", "Accounting      Port"), "accountingPort", FieldKind::Edit},
};

const PageField kButtons[] = {
    {"", "ssids", FieldKind::List},
    {QT_TRANSLATE_NOOP("Trv6830::CMultiSsidPage", "Del"), "mssidDelete", FieldKind::Button},
    {QT_TRANSLATE_NOOP("Trv6830::CMultiSsidPage", "Apply"), "mssidApply", FieldKind::Button},
};

const char *const kKeyRows[] = {"keySize", "keyType", "keyIndex", "key"};
const char *const kDot1xRows[] = {"cipherBound", "xradiusServer", "xradiusPort", "xradiusSecret"};
const char *const kWpaRows[] = {"cipher", "intervalA", "intervalG"};
const char *const kPassPhraseRows[] = {"passPhrase"};
const char *const kRadiusRows[] = {"radiusServer", "radiusPort", "radiusSecret"};
const char *const kAccountingRows[] = {"accountingMode", "accountingServer", "accountingPort"};

const SnmpVarEntry *PriorityTable()
{
    static const SnmpVarEntry *table = Trv6830Mib::RootedTable({
        {"3.3.4.1.1.1", "dot11PrioritySsidState", SyntaxInteger, AccessReadWrite, &MultiSsid::Dot11PrioritySsidState},
        {"3.3.4.1.1.2", "dot11PrioritySsidState", SyntaxInteger, AccessInvalid, &MultiSsid::Dot11PrioritySsidState},
    });
    return table;
}

const SnmpVarEntry *StateTable()
{
    static const SnmpVarEntry *table = Trv6830Mib::RootedTable({
        {"3.3.1.1.2.1", "dot11MssidState", SyntaxInteger, AccessReadWrite, &MultiSsid::Dot11MssidState},
        {"3.3.1.1.2.2", "dot11MssidState", SyntaxInteger, AccessReadWrite, &MultiSsid::Dot11MssidState},
    });
    return table;
}

const SnmpVarEntry *VlanTable()
{
    static const SnmpVarEntry *table = Trv6830Mib::RootedTable({
        {"3.3.2.1.1.1", "dot11VlanState", SyntaxInteger, AccessReadWrite, &MultiSsid::Dot11VlanState},
    });
    return table;
}

const SnmpVarEntry *MultiSsidTable()
{
    static const SnmpVarEntry *table = Trv6830Mib::RootedTable({
        {"3.3.3.1.1", "ifIndex", SyntaxInteger, AccessNotAccessible},
        {"3.3.3.1.2", "dot11MssidIndex", SyntaxInteger, AccessNotAccessible},
        {"3.3.3.1.3", "dot11MssIndividualState", SyntaxInteger, AccessReadWrite, &MultiSsid::Dot11MssIndividualState},
        {"3.3.3.1.4", "dot11MssidSsid", SyntaxDisplayString, AccessReadWrite},
        {"3.3.3.1.6", "dot11MssidAuthentication", SyntaxInteger, AccessReadWrite, &Wireless::Dot11MssidAuthentication},
        {"3.3.3.1.7", "dot11MssidEncryption", SyntaxInteger, AccessReadWrite, &Wireless::Dot11MssidEncryption},
        {"3.3.3.1.8", "dot11MssidWepKeyIndex", SyntaxInteger, AccessReadWrite, &MultiSsid::Dot11MssidWepKeyIndex},
        {"3.3.3.1.9", "dot11MssidWepKey", SyntaxDisplayString, AccessReadWrite},
        {"3.3.3.1.10", "dot11MssidVlanTagID", SyntaxInteger, AccessReadWrite},
        {"3.3.3.1.11", "dot11MssidCipherType", SyntaxInteger, AccessReadWrite, &MultiSsid::Dot11MssidCipherType},
        {"3.3.3.1.12", "dot11MssidPassPhrase", SyntaxDisplayString, AccessReadWrite},
        {"3.3.3.1.13", "dot11MssidKeyType", SyntaxInteger, AccessReadWrite, &MultiSsid::Dot11MssidKeyType},
        {"3.3.3.1.5", "dot11MssidSuppress", SyntaxInteger, AccessReadWrite, &MultiSsid::Dot11MssidSuppress},
        {"3.3.3.1.19", "dot11MssidEthernetSelect", SyntaxInteger, AccessReadWrite},
        {"3.3.3.1.20", "dot11MssidWMM", SyntaxInteger, AccessReadWrite, &MultiSsid::Dot11MssidWMM},
        {"3.3.3.1.14", "dot11MssidAccountingStatus", SyntaxInteger, AccessReadWrite,
         &MultiSsid::Dot11MssidAccountingStatus},
        {"3.3.3.1.21", "dot11MssidDynamicVlan", SyntaxInteger, AccessReadWrite, &MultiSsid::Dot11MssidDynamicVlan},
        {"3.3.3.1.22", "dot11MssidEthNoTag", SyntaxInteger, AccessReadWrite, &MultiSsid::Dot11MssidEthNoTag},
        {"3.3.3.1.23", "dot11MssidPriorityBySsid", SyntaxInteger, AccessReadWrite,
         &MultiSsid::Dot11MssidPriorityBySsid},
    });
    return table;
}

// Each radio's group key interval: entry 0 the 802.11a radio's, 1 the 802.11g
// radio's.
const SnmpVarEntry *IntervalTable()
{
    static const SnmpVarEntry *table = Trv6830Mib::RootedTable({
        {"2.1.3.3.2.1.1.7.1", "dot11GroupKeyUpdateInterval", SyntaxInteger, AccessReadWrite},
        {"2.1.3.3.2.1.1.7.2", "dot11GroupKeyUpdateInterval", SyntaxInteger, AccessReadWrite},
    });
    return table;
}

// The 802.11a radio's RADIUS server, shown for the enterprise kinds (read only).
const SnmpVarEntry *RadiusTable()
{
    static const SnmpVarEntry *table = Trv6830Mib::RootedTable({
        {"2.1.3.3.2.1.1.9.1", "dot11RadiusServer", SyntaxDisplayString, AccessReadOnly},
        {"2.1.3.3.2.1.1.10.1", "dot11RadiusPort", SyntaxInteger, AccessReadOnly},
        {"2.1.3.3.2.1.1.11.1", "dot11RadiusSecret", SyntaxDisplayString, AccessReadOnly},
    });
    return table;
}

bool Has(const QString &text, const char *part)
{
    return text.contains(QLatin1String(part));
}

bool IsWepLabel(const QString &authentication)
{
    return authentication == QLatin1String("Open System") || authentication == QLatin1String("Shared Key")
           || authentication == QLatin1String("Open System / Shared Key");
}

bool RadiusText(const QString &security)
{
    return Has(security, "802.1x") || Has(security, "EAP") || Has(security, "Enterprise");
}

int SelectStartingWith(QComboBox *combo, const QString &text)
{
    const int item = text.isEmpty() ? -1 : combo->findText(text, Qt::MatchStartsWith);
    return item;
}

} // namespace

CMultiSsidPage::CMultiSsidPage(QWidget *parent) : CPluginPage(QStringLiteral("Multi-SSID"), parent)
{
    AddFields(kMultiSsidFields);
    auto *bands = new QWidget(this);
    auto *bandRow = new QHBoxLayout(bands);
    bandRow->setContentsMargins(0, 0, 0, 0);
    m_both = new QRadioButton(tr("both"), bands);
    m_11a = new QRadioButton(tr("11a"), bands);
    m_11g = new QRadioButton(tr("11g"), bands);
    m_both->setObjectName(QStringLiteral("bandBoth"));
    m_11a->setObjectName(QStringLiteral("band11a"));
    m_11g->setObjectName(QStringLiteral("band11g"));
    for (QRadioButton *radio : {m_both, m_11a, m_11g})
        bandRow->addWidget(radio);
    Form()->insertRow(1, tr("Bands"), bands);
    auto *ports = new QWidget(this);
    auto *portRow = new QHBoxLayout(ports);
    portRow->setContentsMargins(0, 0, 0, 0);
    m_lan1 = new QRadioButton(tr("LAN1"), ports);
    m_lan2 = new QRadioButton(tr("LAN2"), ports);
    m_lan1->setObjectName(QStringLiteral("lan1"));
    m_lan2->setObjectName(QStringLiteral("lan2"));
    portRow->addWidget(m_lan1);
    portRow->addWidget(m_lan2);
    Form()->addRow(tr("Ethernet"), ports);
    m_lan1->setChecked(true);

    m_security = new QGroupBox(tr("Key Settings"), this);
    m_security->setObjectName(QStringLiteral("securityGroup"));
    m_securityForm = new QFormLayout(m_security);
    Form()->addRow(m_security);
    AddFields(kSecurityFields, nullptr, m_securityForm, m_security);
    AddFields(kButtons);
    Combo("band")->addItems({tr("IEEE 802.11a"), tr("IEEE 802.11g")});
    Combo("ssidIndex")->addItem(tr("Primary SSID"));
    for (int slot = 1; slot < kSlots; ++slot)
        Combo("ssidIndex")->addItem(tr("Multi-SSID %1").arg(slot));
    Combo("keySize")->addItems({tr("64 Bits"), tr("128 Bits"), tr("152 Bits")});
    Combo("keyIndex")->addItems({tr("First"), tr("Second"), tr("Third"), tr("Fourth")});
    Combo("cipher")->addItems({tr("Auto"), tr("AES"), tr("TKIP")});
    // Secrets are never shown in clear.
    for (const char *secret : {"key", "passPhrase", "radiusSecret", "xradiusSecret"})
        Edit(secret)->setEchoMode(QLineEdit::Password);
    for (const char *shown : {"radiusServer", "radiusPort", "radiusSecret", "xradiusServer", "xradiusPort",
                              "xradiusSecret", "accountingServer", "accountingPort"})
        Edit(shown)->setReadOnly(true);
    // The VLAN ID takes digits only; leaving the field brings its value
    // into the tag range.
    Edit("vlanId")->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), Edit("vlanId")));
    Edit("vlanId")->installEventFilter(new VlanIdClamp(Edit("vlanId")));

    m_list = FieldAs<CNotifyListCtrl>("ssids");
    m_list->InsertColumn(0, tr("Index"), 80);
    m_list->InsertColumn(1, tr("SSID"), 200, Qt::AlignCenter);
    m_list->InsertColumn(2, tr("Band"), 50, Qt::AlignCenter);
    m_list->InsertColumn(3, tr("Encryption"), 100, Qt::AlignCenter);
    m_list->InsertColumn(4, tr("VLAN ID"), 60, Qt::AlignCenter);
    m_list->InsertColumn(5, tr("Ethernet"), 70, Qt::AlignCenter);

    // The value holders between the binders and the controls.
    m_table = new CNotifyListCtrl(this);
    m_table->setObjectName(QStringLiteral("mssidTable"));
    m_table->hide();
    for (const char *holder : {"stateA", "stateG", "individualState", "authentication", "encryption",
                               "keyIndexValue"}) {
        auto *box = new CNotifyComboBox(this);
        box->setObjectName(QLatin1String(holder));
        box->hide();
    }
    for (const char *holder : {"ethernet", "ifKey", "indexKey"}) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(holder));
        edit->hide();
    }
    SetStatusTexts({});
    CreateBinders();

    Combo("band")->setCurrentIndex(0);
    Combo("ssidIndex")->setCurrentIndex(0);
    m_both->setChecked(true);
    SetShown({"priorityG"}, false);
    ShowPriorityControls(false);
    OnSelchangeSecurity();

    connect(FieldAs<QCheckBox>("enableMssid"), &QCheckBox::clicked, this, &CMultiSsidPage::OnEnableMultiSsid);
    connect(FieldAs<QCheckBox>("enableVlan"), &QCheckBox::clicked, this, &CMultiSsidPage::OnVlanState);
    for (QRadioButton *radio : {m_both, m_11a, m_11g})
        connect(radio, &QRadioButton::clicked, this, &CMultiSsidPage::OnBandRadio);
    for (QRadioButton *radio : {m_lan1, m_lan2})
        connect(radio, &QRadioButton::clicked, this, &CMultiSsidPage::OnEthernetPort);
    for (const char *box : {"priorityA", "priorityG"})
        connect(FieldAs<QCheckBox>(box), &QCheckBox::clicked, this, &CMultiSsidPage::OnEnablePriority);
    const auto onChange = [this](const char *name, void (CMultiSsidPage::*handler)()) {
        connect(FieldAs<CNotifyComboBox>(name), &CNotifyComboBox::SelectionChanged, this, handler);
    };
    onChange("band", &CMultiSsidPage::OnSelchangeBand);
    onChange("ssidIndex", &CMultiSsidPage::OnSelchangeSsidIndex);
    onChange("security", &CMultiSsidPage::OnSelchangeSecurity);
    onChange("keySize", &CMultiSsidPage::OnSelchangeKeySize);
    onChange("keyType", &CMultiSsidPage::OnSelchangeKeyType);
    onChange("cipher", &CMultiSsidPage::OnSelchangeCipher);
    onChange("keyIndex", &CMultiSsidPage::OnSelchangeKeyIndex);
    onChange("vlanTagMode", &CMultiSsidPage::UpdateEnables);
    connect(m_list, &CNotifyListCtrl::Clicked, this, &CMultiSsidPage::OnClickSsidList);
    // A click on the list's empty space selects nothing.
    m_list->viewport()->installEventFilter(this);
    connect(FieldAs<QPushButton>("mssidApply"), &QPushButton::clicked, this, &CMultiSsidPage::OnSave);
    connect(FieldAs<QPushButton>("mssidDelete"), &QPushButton::clicked, this, &CMultiSsidPage::OnDelete);
    // Save, Apply and Del wait for the page's writes and reads to end.
    connect(this, &CSettingsPage::BusyChanged, this, [this](bool busy) {
        Field("mssidApply")->setEnabled(!busy);
        Field("mssidDelete")->setEnabled(!busy && m_list->SelectedRow() >= 0);
    });
}

CMultiSsidPage::~CMultiSsidPage() = default;

bool CMultiSsidPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress
        && !m_list->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint()).isValid()) {
        m_list->SelectItem(-1);
        OnClickSsidList(-1);
        return true;
    }
    return CPluginPage::eventFilter(watched, event);
}

void CMultiSsidPage::SetPages(CWirelessPage *wireless, CInfoPage *info, CPerformancePage *performance)
{
    m_wireless = wireless;
    m_info = info;
    m_performance = performance;
}

QComboBox *CMultiSsidPage::Combo(const char *name) const
{
    return findChild<QComboBox *>(QLatin1String(name));
}

QLineEdit *CMultiSsidPage::Edit(const char *name) const
{
    return findChild<QLineEdit *>(QLatin1String(name));
}

CNotifyComboBox *CMultiSsidPage::StateSelector(int radio) const
{
    return findChild<CNotifyComboBox *>(radio == 0 ? QStringLiteral("stateA") : QStringLiteral("stateG"));
}

QCheckBox *CMultiSsidPage::PriorityBox(int radio) const
{
    return FieldAs<QCheckBox>(radio == 0 ? "priorityA" : "priorityG");
}

int CMultiSsidPage::Band() const
{
    return Combo("band")->currentIndex();
}

int CMultiSsidPage::Slot() const
{
    return Combo("ssidIndex")->currentIndex();
}

QString CMultiSsidPage::BandText() const
{
    return Band() == 1 ? QStringLiteral("11g") : QStringLiteral("11a");
}

QLineEdit *CMultiSsidPage::BandInterval() const
{
    return Edit(Combo("band")->currentText().contains(QLatin1String("11a")) ? "intervalA" : "intervalG");
}

void CMultiSsidPage::Enable(std::initializer_list<const char *> names, bool enable)
{
    for (const char *name : names) {
        if (QWidget *field = FindField(name))
            field->setEnabled(enable);
    }
}

void CMultiSsidPage::SetShown(std::initializer_list<const char *> names, bool shown)
{
    for (const char *name : names) {
        QWidget *field = FindField(name);
        if (!field)
            continue;
        bool inForm = false;
        for (QFormLayout *form : {Form(), m_securityForm}) {
            if (form->indexOf(field) >= 0) {
                form->setRowVisible(field, shown);
                inForm = true;
            }
        }
        if (!inForm)
            field->setVisible(shown);
        field->setProperty("shownByRule", shown);
    }
}

bool CMultiSsidPage::Visible(const char *name) const
{
    const QWidget *field = FindField(name);
    return field && field->property("shownByRule").toBool();
}

bool CMultiSsidPage::Usable(const char *name) const
{
    return Visible(name) && Field(name)->isEnabled();
}

CNotifyComboBox *CMultiSsidPage::WepKeyType() const
{
    if (!m_wireless || Band() < 0)
        return nullptr;
    return m_wireless->BandPage(Band())->Security()->F().wepKeyType;
}

// ------------------------------------------------------------ binders

void CMultiSsidPage::CreateBinders()
{
    const auto make = [this](const SnmpVarEntry *table, int listType, int keys, const char *name, bool sync) {
        auto *binder = new CPageBinder(this);
        binder->SetTable(table, listType, keys, QLatin1String(name));
        if (sync)
            binder->SetMode(CPageBinderBase::Synchronous);
        connect(binder, &CPageBinderBase::BusyChanged, this, [this] { NoteBusyChange(); });
        return binder;
    };
    Guard([&] {
        m_priorityBinder = make(PriorityTable(), MVT_SV, 0, "Priority State", true);
        m_priorityBinder->Bind(0, Field("priorityA"));
        m_priorityBinder->Bind(1, Field("priorityG"));
        m_securityBinder = make(IntervalTable(), MVT_SV, 0, "Group Key", true);
        m_securityBinder->Bind(0, Field("intervalA"));
        m_securityBinder->Bind(1, Field("intervalG"));
        m_radiusBinder = make(RadiusTable(), MVT_SV, 0, "Radius", true);
        m_radiusBinder->Bind(0, Field("radiusServer"));
        m_radiusBinder->Bind(1, Field("radiusPort"));
        m_radiusBinder->Bind(2, Field("radiusSecret"));
        m_stateBinder = make(StateTable(), MVT_SV, 0, "Multi-SSID State", false);
        m_stateBinder->Bind(0, StateSelector(0));
        m_stateBinder->Bind(1, StateSelector(1));
        connect(m_stateBinder, &CPageBinderBase::Loaded, this, &CMultiSsidPage::OnStateRead);
        m_vlanBinder = make(VlanTable(), MVT_SV, 0, "VLAN State", false);
        m_vlanBinder->Bind(0, Field("enableVlan"));
        m_tableBinder = make(MultiSsidTable(), MVT_UMV, 2, "Multi-SSID", false);
        // A hidden list's columns of width 0 cannot be selected: each keeps one.
        for (int column = 0; column < kColumns; ++column)
            m_table->InsertColumn(column, QString::number(column), 40);
        m_tableBinder->SetListCtrl(m_table, true);
        const std::pair<int, const char *> bound[] = {
            {ColInterface, "ifKey"},           {ColIndex, "indexKey"},         {ColState, "individualState"},
            {ColSsid, "ssid"},                 {ColAuthentication, "authentication"},
            {ColEncryption, "encryption"},     {ColKeyIndex, "keyIndexValue"}, {ColKey, "key"},
            {ColVlanId, "vlanId"},             {ColCipher, "cipherBound"},     {ColPassPhrase, "passPhrase"},
            {ColKeyType, "keyType"},           {ColSuppress, "broadcast"},     {ColEthernet, "ethernet"},
            {ColWmm, "wmm"},                   {ColAccounting, "accountingMode"},
            {ColDynamicVlan, "vlanTagMode"},   {ColEthNoTag, "ethNoTag"},      {ColPriority, "priority"},
        };
        for (const auto &[entry, name] : bound)
            m_tableBinder->Bind(entry, findChild<QWidget *>(QLatin1String(name)));
        connect(m_tableBinder, &CPageBinderBase::Loaded, this, &CMultiSsidPage::OnTableRead);
        connect(m_tableBinder, &CPageBinderBase::Applied, this, &CMultiSsidPage::OnTableWritten);
    });
}

void CMultiSsidPage::PrepareRequests()
{
    CPluginPage::PrepareRequests();
    for (CPageBinder *binder :
         {m_priorityBinder, m_securityBinder, m_radiusBinder, m_stateBinder, m_vlanBinder, m_tableBinder}) {
        if (binder)
            AimAtModuleAgent(binder);
    }
    if (m_stateBinder) {
        // A single-radio model has no second radio to ask for.
        m_stateBinder->VarList().GetAt(1)->access = IsDualBand() ? AccessReadWrite : AccessInvalid;
    }
}

bool CMultiSsidPage::OwnRequestsBusy() const
{
    if (m_saving)
        return true;
    for (const CPageBinder *binder :
         {m_priorityBinder, m_securityBinder, m_radiusBinder, m_stateBinder, m_vlanBinder, m_tableBinder}) {
        if (binder && binder->IsBusy())
            return true;
    }
    return false;
}

QList<QStringList> CMultiSsidPage::Rows() const
{
    QList<QStringList> rows;
    for (int row = 0; row < m_table->RowCount(); ++row) {
        QStringList texts;
        for (int column = 0; column < kColumns; ++column)
            texts << m_table->ItemText(row, column);
        rows << texts;
    }
    return rows;
}

bool CMultiSsidPage::LoadPrioritySupport()
{
    if (!m_priorityBinder)
        return false;
    PrepareRequests();
    m_priorityBinder->VarList().GetAt(0)->access = AccessReadWrite;
    m_priorityBinder->VarList().GetAt(1)->access = AccessReadWrite;
    try {
        m_prioritySupported = m_priorityBinder->Load() != 0;
    } catch (const CNVException &) {
        m_prioritySupported = false;
    }
    return m_prioritySupported;
}

int CMultiSsidPage::LoadMssidState()
{
    if (!m_stateBinder)
        return 0;
    PrepareRequests();
    m_stateRedirect = true;
    m_tableRedirect = true;
    int result = 0;
    const bool started = Guard([&] {
        if (!m_stateBinder->IsBusy())
            m_stateBinder->Load();
        if (!m_tableBinder->IsBusy())
            result = m_tableBinder->Load();
    });
    if (!started) {
        m_stateRedirect = m_stateBinder->IsBusy();
        m_tableRedirect = m_tableBinder->IsBusy();
        return 0;
    }
    return result != 0 || m_tableBinder->IsBusy() ? 1 : 0;
}

// The connection test has passed (the base ran it).
void CMultiSsidPage::OnLoaded(const SnmpResult &)
{
    if (!m_tableBinder)
        return;
    LoadPrioritySupport();
    ShowPriorityControls(m_prioritySupported);
    Guard([this] {
        if (m_wireless)
            m_wireless->LoadApMode();
        if (m_performance)
            m_performance->LoadSuperMode();
        if (m_wireless)
            m_wireless->LoadAccounting();
        for (CPageBinder *binder : {m_vlanBinder, m_stateBinder, m_tableBinder}) {
            if (!binder->IsBusy())
                binder->Load();
        }
        const int radios = IsDualBand() ? 2 : 1;
        for (int r = 0; r < 2; ++r)
            m_securityBinder->VarList().GetAt(r)->access = r < radios ? AccessReadWrite : AccessInvalid;
        m_securityBinder->Load();
        m_radiusBinder->Load();
        // The 802.1x rows show the same server.
        for (const auto &[from, to] : {std::pair{"radiusServer", "xradiusServer"}, {"radiusPort", "xradiusPort"},
                                       {"radiusSecret", "xradiusSecret"}})
            Edit(to)->setText(Edit(from)->text());
        m_loadedInterval[0] = Edit("intervalA")->text();
        m_loadedInterval[1] = Edit("intervalG")->text();
    });
    CopyAccountingServer();
}

void CMultiSsidPage::CopyAccountingServer()
{
    if (!m_wireless)
        return;
    const CSecurityFrame::ServerCopy &first =
        m_wireless->BandPage(0)->Security()->F().servers[CSecurityFrame::MainCopy];
    Edit("accountingServer")->setText(first.Edit(CSecurityFrame::AccountingServer)->text());
    Edit("accountingPort")->setText(first.Edit(CSecurityFrame::AccountingPort)->text());
}

void CMultiSsidPage::OnStateRead(const SnmpResult &result)
{
    if (result.code != 0) {
        m_stateRedirect = false;
        ShowStatus(result.message);
        return;
    }
    ShowStatus(tr("Get OK."));
    m_warningPending[0] = m_warningPending[1] = true;
    if (m_wireless) {
        for (int r = 0; r < 2; ++r)
            m_wireless->BandPage(r)->multiSsidOn = StateSelector(r)->currentIndex() > 0 ? 1 : 0;
    }
    if (m_stateRedirect) {
        m_stateRedirect = false;
        return;
    }
    SyncFromState();
}

void CMultiSsidPage::OnTableRead(const SnmpResult &result)
{
    if (m_tableRedirect) {
        m_tableRedirect = false;
        if (m_wireless)
            m_wireless->OnMultiSsidTableRead(Rows());
        return;
    }
    if (result.code != 0) {
        ShowStatus(result.message);
        return;
    }
    ShowStatus(tr("Get OK."));
    SyncFromState();
}

void CMultiSsidPage::SyncFromState()
{
    ShowStateOnRadios(StateSelector(0)->currentIndex(), StateSelector(1)->currentIndex());
    OnVlanState();
}

void CMultiSsidPage::ShowStateOnRadios(int a, int g)
{
    auto *box = FieldAs<QCheckBox>("enableMssid");
    if (a != 1 && g != 1) {
        m_both->setChecked(true);
        box->setChecked(false);
        return;
    }
    box->setChecked(true);
    if (a == 1 && g == 1)
        m_both->setChecked(true);
    else if (a == 1)
        m_11a->setChecked(true);
    else
        m_11g->setChecked(true);
}

void CMultiSsidPage::ShowPriorityControls(bool shown)
{
    SetShown({"ethNoTag", "vlanTagMode", "priority"}, shown);
}

// ------------------------------------------------------------ the list

void CMultiSsidPage::FillSsidList()
{
    m_list->DeleteAllItems();
    const bool vlan = FieldAs<QCheckBox>("enableVlan")->isChecked();
    QComboBox *wmm = Combo("wmm");
    for (int radio = 0; radio < 2; ++radio) {
        if (StateSelector(radio)->currentText() != QLatin1String("Enable"))
            continue;
        const QString key = QString::number(radio + 1);
        for (int row = 0; row < m_table->RowCount(); ++row) {
            if (m_table->ItemText(row, ColInterface) != key
                || m_table->ItemText(row, ColState) != QLatin1String("Enable"))
                continue;
            const int index = m_table->ItemText(row, ColIndex).toInt();
            QString label;
            if ((index - 1) % kSlots == 0) {
                label = QStringLiteral("Primary");
                m_primaryWmm[radio] = qMax(0, SelectStartingWith(wmm, m_table->ItemText(row, ColWmm)));
            } else {
                // Named after the row before it: a gap in the indexes shows.
                label = QStringLiteral("Multi-SSID") + (row > 0 ? m_table->ItemText(row - 1, ColIndex) : QString());
            }
            const QString authentication = m_table->ItemText(row, ColAuthentication);
            QString encryption = authentication;
            if (IsWepLabel(authentication))
                encryption = Has(m_table->ItemText(row, ColEncryption), "Enable") ? QStringLiteral("WEP")
                                                                                   : QStringLiteral("OFF");
            QString vlanId = QStringLiteral("OFF");
            if (vlan)
                vlanId = m_prioritySupported && m_table->ItemText(row, ColDynamicVlan) == QLatin1String("Dynamic")
                             ? QStringLiteral("Dynamic")
                             : m_table->ItemText(row, ColVlanId);
            const QString port =
                PageHelpers::ParseNumber(m_table->ItemText(row, ColEthernet), 0) == 1 ? m_lan1->text() : m_lan2->text();
            m_list->AppendRow({label, m_table->ItemText(row, ColSsid), radio == 0 ? QStringLiteral("11a")
                                                                                  : QStringLiteral("11g"),
                               encryption, vlanId, port});
        }
    }
}

void CMultiSsidPage::OnClickSsidList(int row)
{
    if (row < 0 || row >= m_list->RowCount()) {
        Field("mssidDelete")->setEnabled(false);
        return;
    }
    QString index = m_list->ItemText(row, 0);
    index.replace(QLatin1String("Multi-SSID"), QLatin1String("Multi-SSID "));
    const int slot = SelectStartingWith(Combo("ssidIndex"), index);
    if (slot >= 0)
        Combo("ssidIndex")->setCurrentIndex(slot);
    const QString band = m_list->ItemText(row, 2);
    if (band == QLatin1String("11a"))
        Combo("band")->setCurrentIndex(0);
    else if (band == QLatin1String("11g"))
        Combo("band")->setCurrentIndex(1);
    OnSelchangeSsidIndex();
    Field("mssidDelete")->setEnabled(!IsBusy());
}

void CMultiSsidPage::OnSelchangeSsidIndex()
{
    const int row = TableRow(Band(), Slot());
    if (row >= 0)
        m_table->SelectItem(row);
    const int cipher = SelectStartingWith(Combo("cipher"), Combo("cipherBound")->currentText());
    Combo("cipher")->setCurrentIndex(cipher >= 0 ? cipher : 0);
    FillSecurityCombo();
    OnSelchangeSecurity();
    ShowKeySize();
    OnSelchangeKeySize();
    FillKeyIndexCombo();
    ShowEthernetPort();
}

// ------------------------------------------------------------ the rules

void CMultiSsidPage::OnEnableMultiSsid()
{
    const bool on = FieldAs<QCheckBox>("enableMssid")->isChecked();
    if (on) {
        Combo("band")->setEnabled(m_both->isChecked());
        Enable({"priorityA", "priorityG"}, true);
    } else {
        for (int r = 0; r < 2; ++r) {
            PriorityBox(r)->setChecked(false);
            PriorityBox(r)->setEnabled(false);
        }
        Combo("band")->setEnabled(false);
        m_warningPending[0] = m_warningPending[1] = true;
    }
    const int state = on ? 1 : 0;
    if (m_11a->isChecked()) {
        StateSelector(0)->setCurrentIndex(state);
        StateSelector(1)->setCurrentIndex(0);
    } else if (m_11g->isChecked()) {
        StateSelector(0)->setCurrentIndex(0);
        StateSelector(1)->setCurrentIndex(state);
    } else {
        StateSelector(0)->setCurrentIndex(state);
        StateSelector(1)->setCurrentIndex(state);
    }
    OnSelchangeSsidIndex();
    if (!on) {
        m_list->DeleteAllItems();
    } else {
        FillSsidList();
        WarnModeChanges();
    }
}

void CMultiSsidPage::OnBandRadio()
{
    if (m_11a->isChecked()) {
        Combo("band")->setCurrentIndex(0);
        Combo("band")->setEnabled(false);
    } else if (m_11g->isChecked()) {
        Combo("band")->setCurrentIndex(1);
        Combo("band")->setEnabled(false);
    } else {
        Combo("band")->setEnabled(true);
    }
    OnSelchangeBand();
}

void CMultiSsidPage::OnSelchangeBand()
{
    OnEnableMultiSsid();
    const bool g = Band() == 1;
    SetShown({"priorityA"}, !g);
    SetShown({"priorityG"}, g);
}

// With VLAN on: the tag mode is chosen only for RADIUS security (otherwise
// "Manual"), and the VLAN ID is typed unless the tag comes dynamically.
void CMultiSsidPage::EnableVlanTagFields()
{
    const bool radius = RadiusText(Combo("security")->currentText());
    if (!radius)
        Combo("vlanTagMode")->setCurrentIndex(0);
    Enable({"vlanTagMode"}, radius);
    Enable({"ethNoTag"}, true);
    Enable({"vlanId"}, !(m_prioritySupported && Combo("vlanTagMode")->currentIndex() == 1));
}

void CMultiSsidPage::OnVlanState()
{
    auto *box = FieldAs<QCheckBox>("enableMssid");
    if (FieldAs<QCheckBox>("enableVlan")->isChecked()) {
        EnableVlanTagFields();
        // VLAN runs with Multi-SSID on both radios.
        box->setChecked(true);
        box->setEnabled(false);
        m_both->setChecked(true);
        for (QRadioButton *radio : {m_both, m_11a, m_11g})
            radio->setEnabled(false);
    } else {
        Enable({"vlanId"}, false);
        box->setEnabled(true);
        for (QRadioButton *radio : {m_both, m_11a, m_11g})
            radio->setEnabled(true);
    }
    OnBandRadio();
}

void CMultiSsidPage::UpdateEnables()
{
    if (FieldAs<QCheckBox>("enableMssid")->isChecked()) {
        Enable({"ssidIndex", "ssids"}, true);
        if (FieldAs<QCheckBox>("enableVlan")->isChecked()) {
            EnableVlanTagFields();
        } else {
            Enable({"vlanTagMode", "ethNoTag", "vlanId"}, false);
        }
        UpdateSsidEnables();
        return;
    }
    Enable({"vlanId", "vlanTagMode", "ethNoTag", "ssidIndex", "security", "ssid", "keySize", "keyIndex", "keyType",
            "key", "cipher", "intervalA", "intervalG", "passPhrase", "radiusServer", "accountingMode",
            "accountingServer", "accountingPort", "radiusPort", "radiusSecret", "cipherBound", "xradiusServer",
            "xradiusPort", "xradiusSecret", "mssidDelete", "ssids", "lan1", "lan2", "broadcast", "wmm",
            "priority"},
           false);
}

void CMultiSsidPage::UpdateSsidEnables()
{
    const bool priorityOn = PriorityBox(Band() == 1 ? 1 : 0)->isChecked();
    if (Slot() <= 0) {
        // The primary SSID's name and security belong to the Wireless page.
        Enable({"security", "ssid", "keySize", "keyIndex", "keyType", "key", "cipher", "intervalA", "intervalG",
                "passPhrase", "radiusServer", "accountingMode", "accountingServer", "accountingPort", "radiusPort",
                "radiusSecret", "cipherBound", "xradiusServer", "xradiusPort", "xradiusSecret", "lan1", "lan2",
                "broadcast", "wmm"},
               false);
        Enable({"priority"}, priorityOn);
        return;
    }
    const int support = m_info ? PageHelpers::ParseNumber(m_info->MssidWdsSupport(), 0) : 0;
    Enable({"security"}, support == 0 || Band() >= 0);
    Enable({"ssid", "lan1", "broadcast"}, true);
    if (m_prioritySupported) {
        Enable({"wmm"}, !priorityOn);
        Enable({"priority"}, priorityOn);
    } else {
        Enable({"wmm"}, true);
    }
    UpdateSecurityEnables();
}

int CMultiSsidPage::SecurityKind() const
{
    return SelectStartingWith(Combo("authentication"), Combo("security")->currentText());
}

void CMultiSsidPage::UpdateSecurityEnables()
{
    const int kind = SecurityKind();
    const auto enable = [this](const char *const *names, int count, bool on) {
        for (int i = 0; i < count; ++i)
            Enable({names[i]}, on);
    };
    const bool wep = kind >= 0 && kind <= 2;
    const bool passPhrase = kind == 3 || kind == 5 || kind == 7;
    const bool enterprise = kind == 4 || kind == 6 || kind == 8;
    enable(kKeyRows, 4, wep);
    Enable({"cipher"}, passPhrase || enterprise);
    Enable({"intervalA", "intervalG", "passPhrase"}, passPhrase);
    Enable({"radiusServer", "radiusPort", "radiusSecret"}, false);
    enable(kAccountingRows, 3, false);
    enable(kDot1xRows, 4, false);
    Enable({"lan2"}, !enterprise);
    if (enterprise) {
        m_lan1->setChecked(true);
        OnEthernetPort();
    }
}

void CMultiSsidPage::FillSecurityCombo()
{
    QComboBox *security = Combo("security");
    QSignalBlocker quiet(security);
    PageHelpers::MultiSsidSecurity entry;
    entry.authentication = Combo("authentication")->currentText();
    entry.authenticationIndex = Combo("authentication")->currentIndex();
    entry.primary = Slot() == 0;
    entry.encrypted = Combo("encryption")->currentText() == QLatin1String("Enable");
    // The enterprise kinds need the radio's RADIUS server, which the
    // primary SSID uses already.
    const int band = Band();
    if (band >= 0) {
        const QString radio = QString::number(band + 1);
        for (int row = 0; row < m_table->RowCount(); ++row) {
            if (m_table->ItemText(row, ColInterface) != radio || m_table->ItemText(row, ColIndex) != QLatin1String("1"))
                continue;
            const CNotifyComboBox *wepType = WepKeyType();
            entry.enterprise = PageHelpers::PrimaryHasRadius(
                m_table->ItemText(row, ColAuthentication), wepType && wepType->currentIndex() == 1,
                m_table->ItemText(row, ColEncryption), m_table->ItemText(row, ColKeyIndex));
            break;
        }
    }
    PageHelpers::FillMultiSsidSecurity(security, entry);
}

void CMultiSsidPage::OnSelchangeSecurity()
{
    QComboBox *security = Combo("security");
    Combo("encryption")->setCurrentIndex(security->currentIndex() > 0 ? 1 : 0);
    int kind = SecurityKind();
    if (kind < 0)
        kind = 0;
    static const char *const kTitles[] = {QT_TR_NOOP("Key Settings"), QT_TR_NOOP("PassPhrase Settings"),
                                          QT_TR_NOOP("Radius Server Settings"), QT_TR_NOOP("802.1x Settings")};
    const int group = kind <= 2 ? 0 : kind == 9 ? 3 : (kind % 2 == 1) ? 1 : 2;
    m_security->setTitle(tr(kTitles[group]));
    for (const auto *rows : {kKeyRows})
        for (int i = 0; i < 4; ++i)
            SetShown({rows[i]}, group == 0 || group == 3);
    for (const char *name : kDot1xRows)
        SetShown({name}, group == 3);
    SetShown({"cipher"}, group == 1 || group == 2);
    const bool interval = group == 1 || group == 2;
    const bool onA = BandInterval() == Edit("intervalA");
    SetShown({"intervalA"}, interval && onA);
    SetShown({"intervalG"}, interval && !onA);
    SetShown({"passPhrase"}, group == 1);
    for (const char *name : kRadiusRows)
        SetShown({name}, group == 2);
    for (const char *name : kAccountingRows)
        SetShown({name}, group == 2);
    // The frame keeps the height of the rows it shows; the page scrolls.
    m_security->setMinimumHeight(m_security->sizeHint().height());
    UpdateEnables();
}

void CMultiSsidPage::FillKeyIndexCombo()
{
    const int current = m_table->SelectedRow();
    if (current < 0)
        return;
    const QString other = Band() == 1 ? QStringLiteral("1") : QStringLiteral("2");
    const CNotifyComboBox *wepType = WepKeyType();
    bool wpa = false;
    bool dynamic = false;
    for (int row = 0; row < m_table->RowCount(); ++row) {
        if (row == current || m_table->ItemText(row, ColInterface) == other
            || !Has(m_table->ItemText(row, ColState), "Enable") || Has(m_table->ItemText(row, ColEncryption), "Disable")
            || IsWepLabel(m_table->ItemText(row, ColAuthentication)))
            continue;
        if (m_table->ItemText(row, ColAuthentication) == QLatin1String("802.1x")) {
            if (wepType && wepType->currentIndex() == 1)
                dynamic = true;
        } else {
            wpa = true;
        }
    }
    const QStringList items = PageHelpers::FreeWepKeySlots(wpa, dynamic);
    QComboBox *keyIndex = Combo("keyIndex");
    QSignalBlocker quiet(keyIndex);
    keyIndex->clear();
    keyIndex->addItems(items);
    const int chosen = SelectStartingWith(keyIndex, Combo("keyIndexValue")->currentText());
    keyIndex->setCurrentIndex(chosen >= 0 ? chosen : 0);
}

void CMultiSsidPage::OnSelchangeKeyIndex()
{
    const int item = SelectStartingWith(Combo("keyIndexValue"), Combo("keyIndex")->currentText());
    if (item >= 0)
        Combo("keyIndexValue")->setCurrentIndex(item);
}

void CMultiSsidPage::OnSelchangeCipher()
{
    const int item = SelectStartingWith(Combo("cipherBound"), Combo("cipher")->currentText());
    if (item >= 0)
        Combo("cipherBound")->setCurrentIndex(item);
}

void CMultiSsidPage::OnSelchangeKeySize()
{
    PageHelpers::LimitMultiSsidKey(Edit("key"), Combo("keySize"), Combo("keyType"));
}

void CMultiSsidPage::OnSelchangeKeyType()
{
    if (Combo("keyType")->currentText() == QLatin1String("ASCII"))
        Edit("key")->clear();
    OnSelchangeKeySize();
}

void CMultiSsidPage::ShowKeySize()
{
    QLineEdit *key = Edit("key");
    const qsizetype length = key->text().size();
    Edit("key")->setMaxLength(32767);
    Combo("keySize")->setCurrentIndex(PageHelpers::WepKeySize(length));
    if (Combo("keyType")->currentText() == QLatin1String("ASCII"))
        PageHelpers::HexToTextInWnd(key);
}

void CMultiSsidPage::ShowEthernetPort()
{
    const int port = m_lan2->isEnabled() ? PageHelpers::ParseNumber(Edit("ethernet")->text(), 1) - 1 : 0;
    (port == 1 ? m_lan2 : m_lan1)->setChecked(true);
}

void CMultiSsidPage::OnEthernetPort()
{
    Edit("ethernet")->setText(QString::number(m_lan2->isChecked() ? 2 : 1));
}

void CMultiSsidPage::OnEnablePriority()
{
    const int band = Band() == 1 ? 1 : 0;
    if (PriorityBox(band)->isChecked()) {
        Combo("wmm")->setCurrentIndex(1);
        if (m_primaryWmm[band] == 0)
            ModalSeam::Information(this, tr("If you enable Priority, WMM will be enabled."));
    }
    UpdateEnables();
}

void CMultiSsidPage::WarnModeChanges()
{
    const int a = m_wireless ? m_wireless->ApModeSelector(0)->currentIndex() : 0;
    const int g = m_wireless && IsDualBand() ? m_wireless->ApModeSelector(1)->currentIndex() : 0;
    const bool support = m_info && PageHelpers::ParseNumber(m_info->MssidWdsSupport(), 0) != 0;
    const auto superOn = [this](int radio) {
        const QComboBox *choices = m_performance ? m_performance->SuperModeChoices(radio) : nullptr;
        return choices && choices->currentIndex() >= 0 && !Has(choices->currentText(), "Disable");
    };
    const auto inLine = [support](int mode) { return mode <= 0 || (support && mode == 1); };
    if (m_both->isChecked()) {
        if (!m_warningPending[0] && !m_warningPending[1])
            return;
        const bool superMode = superOn(0) || superOn(1);
        if ((a <= 0 && g <= 0) || (support && a <= 1 && g <= 1)) {
            if (superMode)
                ModalSeam::Information(this, tr("If you enable Multi-SSID,Super Mode will be disabled!"));
        } else if (superMode) {
            ModalSeam::Information(
                this, tr("If you enable Multi-SSID,AP Mode will be Access Point and Super Mode will be disabled!"));
        }
        m_warningPending[0] = m_warningPending[1] = false;
        return;
    }
    const int radio = m_11a->isChecked() ? 0 : m_11g->isChecked() ? 1 : -1;
    if (radio < 0 || !m_warningPending[radio])
        return;
    const QString name = radio == 0 ? QStringLiteral("IEEE802.11a") : QStringLiteral("IEEE802.11g");
    const int mode = radio == 0 ? a : g;
    if (inLine(mode)) {
        if (superOn(radio))
            ModalSeam::Information(this, tr("If you enable Multi-SSID,Super Mode in %1 will be disabled!").arg(name));
    } else if (superOn(radio)) {
        ModalSeam::Information(
            this, tr("If you enable Multi-SSID,AP Mode will be Access Point and Super Mode will be disabled in %1!")
                      .arg(name));
    } else {
        ModalSeam::Information(this, tr("If you enable Multi-SSID,AP Mode in %1 will be Access Point!").arg(name));
    }
    m_warningPending[radio] = false;
}

// ------------------------------------------------------------ save

void CMultiSsidPage::Mark(int entry, int access)
{
    m_tableBinder->VarList().GetAt(entry)->access = access;
}

// Entries a write leaves out are read-only, never left out of the list:
// the hidden list's columns follow the entries.
void CMultiSsidPage::MarkTable(int from, int to, int access)
{
    for (int entry = from; entry <= to; ++entry)
        Mark(entry, access);
}

bool CMultiSsidPage::Refuse(const QString &message, QWidget *field, bool selectAll)
{
    CSettingsPage::Refuse(PageCheck(message, field, selectAll));
    return false;
}

void CMultiSsidPage::EndSave(const QString &status)
{
    m_saving = false;
    m_secondPhase = false;
    if (!m_savedMarks.isEmpty()) {
        MarkTable(ColState, ColPriority, AccessReadWrite);
        m_savedMarks.clear();
    }
    if (!status.isEmpty())
        ShowStatus(status);
    NoteBusyChange();
}

void CMultiSsidPage::OnSave()
{
    if (!m_tableBinder || IsBusy())
        return;
    OnEthernetPort();
    ShowStatus(tr("Save Multi-SSID...!"));
    MarkTable(ColState, ColPriority, AccessReadOnly);
    if (!PassesConnectionTest())
        return;
    PrepareRequests();
    // The slot is checked before anything is written: a refused save
    // writes nothing.
    if (FieldAs<QCheckBox>("enableMssid")->isChecked() && !CheckSlot()) {
        MarkTable(ColState, ColPriority, AccessReadWrite);
        return;
    }
    m_saving = true;
    NoteBusyChange();
    WriteStates();
}

// The states first, each once the device took the one before it; then the
// priority, then the slot.
void CMultiSsidPage::WriteStates()
{
    const auto refused = [this](const SnmpResult &result) { EndSave(result.message); };
    auto *once = new QObject(this);
    connect(m_stateBinder, &CPageBinderBase::Applied, once, [this, once, refused](const SnmpResult &result) {
        once->deleteLater();
        if (result.code != 0)
            return refused(result);
        auto *next = new QObject(this);
        connect(m_vlanBinder, &CPageBinderBase::Applied, next, [this, next, refused](const SnmpResult &result) {
            next->deleteLater();
            if (result.code != 0)
                return refused(result);
            if (m_prioritySupported && !WriteBandEntry(m_priorityBinder, AccessReadOnly, tr("Priority State")))
                return;
            if (!FieldAs<QCheckBox>("enableMssid")->isChecked())
                return EndSave(tr("Save OK!"));
            SaveSlot();
        });
        try {
            m_vlanBinder->Apply(false, true);
        } catch (const CNVException &error) {
            delete next;
            EndSave(error.GetErrorText());
        }
    });
    try {
        m_stateBinder->Apply(false, true);
    } catch (const CNVException &error) {
        delete once;
        EndSave(error.GetErrorText());
    }
}

// Every check of the slot, with the entries it marks; false (with its
// message) when one refuses.
bool CMultiSsidPage::CheckSlot()
{
    if (m_table->RowCount() == 0)
        return Refuse(tr("The Multi-SSID table has not been read."), nullptr);
    if (FieldAs<QCheckBox>("enableVlan")->isChecked()) {
        if (Edit("vlanId")->text().isEmpty())
            return Refuse(tr("Please input VLAN ID!"), Field("vlanId"));
        if (!CheckVlanTagPorts())
            return false;
        Mark(ColVlanId, AccessReadWrite);
    }
    MarkPriorityEntries();
    if (Slot() == 0)
        return true;
    QComboBox *security = Combo("security");
    Combo("encryption")->setCurrentIndex(security->currentIndex() > 0 ? 1 : 0);
    const int authentication = SelectStartingWith(Combo("authentication"), security->currentText());
    Combo("authentication")->setCurrentIndex(authentication >= 0 ? authentication : 0);
    Combo("individualState")->setCurrentIndex(1);
    QLineEdit *ssid = Edit("ssid");
    if (ssid->text().isEmpty())
        return Refuse(tr("Please input SSID!"), ssid);
    if (ssid->text().startsWith(QLatin1Char(' ')))
        return Refuse(tr("The first character can't be blank!"), ssid);
    if (ssid->text().size() > 32)
        return Refuse(tr("The Max Length of SSID is 32!"), ssid);
    for (const char *name : {"intervalA", "intervalG"}) {
        if (!Usable(name))
            continue;
        bool ok = false;
        const qlonglong value = Edit(name)->text().toLongLong(&ok);
        if (!ok || value < 300 || value > 9999999)
            return Refuse(tr("Please input a number between 300 and 9999999."), Field(name));
    }
    if (Usable("passPhrase")) {
        const qsizetype length = Edit("passPhrase")->text().size();
        if (length < 8 || length > 63)
            return Refuse(tr("The length of PassPhrase is between 8 and 63."), Field("passPhrase"));
    }
    if (Usable("radiusServer") && !PluginPages::IsValidIpAddress(Edit("radiusServer")->text()))
        return Refuse(tr("The Radius server's IP is illegal."), Field("radiusServer"), false);
    if (Usable("radiusPort")) {
        bool ok = false;
        const int port = Edit("radiusPort")->text().toInt(&ok);
        if (!ok || port < 1 || port > PageHelpers::kMaxPort)
            return Refuse(PageHelpers::PortRangeText(), Field("radiusPort"));
    }
    return CheckDuplicateSsid() && CheckKeyAndMarkEntries();
}

// With priority support: the tag mode, untagged flag and priority whose
// controls are enabled, and WMM only while its selector is.
void CMultiSsidPage::MarkPriorityEntries()
{
    if (!m_prioritySupported)
        return;
    const std::pair<int, const char *> entries[] = {
        {ColDynamicVlan, "vlanTagMode"}, {ColEthNoTag, "ethNoTag"}, {ColPriority, "priority"}};
    for (const auto &[entry, name] : entries) {
        if (Field(name)->isEnabled())
            Mark(entry, AccessReadWrite);
    }
    Mark(ColWmm, Field("wmm")->isEnabled() ? AccessReadWrite : AccessReadOnly);
}

bool CMultiSsidPage::CheckVlanTagPorts()
{
    const int selected = m_table->SelectedRow();
    const QString port = Edit("ethernet")->text();
    const QString vlan = Edit("vlanId")->text();
    for (int row = 0; row < m_table->RowCount(); ++row) {
        if (row == selected || m_table->ItemText(row, ColVlanId) != vlan
            || m_table->ItemText(row, ColEthernet) == port)
            continue;
        return Refuse(port == QLatin1String("2")
                          ? tr("The VLAN Tag of SECONDARY_PORT can't be the same as The VLAN Tag of PRIMARY_PORT.")
                          : tr("The VLAN Tag of PRIMARY_PORT can't be the same as The VLAN Tag of SECONDARY_PORT."),
                      nullptr);
    }
    return true;
}

bool CMultiSsidPage::CheckDuplicateSsid()
{
    if (m_table->SelectedRow() >= 0)
        m_selectedRow = m_table->SelectedRow();
    const int selected = m_selectedRow;
    const QString other = Band() == 1 ? QStringLiteral("1") : QStringLiteral("2");
    const QString ssid = Edit("ssid")->text();
    for (int row = 0; row < m_table->RowCount(); ++row) {
        if (row == selected || m_table->ItemText(row, ColInterface) == other
            || !Has(m_table->ItemText(row, ColState), "Enable") || m_table->ItemText(row, ColSsid) != ssid)
            continue;
        const int index = m_table->ItemText(row, ColIndex).toInt();
        const int own = m_table->ItemText(selected, ColIndex).toInt();
        const QString message = (Band() == 1 ? tr("The 11g Multi-SSID ") : tr("The 11a Multi-SSID "))
                                + QString::number(own - 1)
                                + (index == 1 ? tr("'s SSID is same as Primary SSID")
                                              : tr("'s SSID is same as Multi-SSID ") + QString::number(index - 1));
        return Refuse(message, Field("ssid"));
    }
    return true;
}

bool CMultiSsidPage::CheckKeyAndMarkEntries()
{
    if (FieldAs<QCheckBox>("enableMssid")->isChecked()) {
        Mark(ColState, AccessReadWrite);
        if (Combo("individualState")->currentText() == QLatin1String("Enable")) {
            const QString security = Combo("security")->currentText();
            if (Combo("encryption")->currentText() == QLatin1String("Enable")) {
                QLineEdit *key = Edit("key");
                if (Visible("key") && (Has(security, "Open") || Has(security, "Shared"))) {
                    if (key->isEnabled()) {
                        const int limit = key->maxLength();
                        if (key->text().size() != limit)
                            return Refuse(tr("The Lengh of key value must be %1").arg(limit), key);
                        if (Combo("keyType")->currentText() == QLatin1String("ASCII"))
                            PageHelpers::TextToHexInWnd(key);
                    }
                    switch (PageHelpers::CheckHexKeyText(key)) {
                    case 1:
                        return false;
                    case 2:
                        Mark(ColKey, AccessReadWrite);
                        Mark(ColKeyType, AccessReadWrite);
                        break;
                    default:
                        break;
                    }
                    Mark(ColKeyIndex, AccessReadWrite);
                } else if (Visible("cipher")) {
                    Mark(ColCipher, AccessReadWrite);
                    if (Has(security, "PSK") || Has(security, "Personal"))
                        Mark(ColPassPhrase, AccessReadWrite);
                }
                if (Field("accountingMode")->isEnabled())
                    Mark(ColAccounting, AccessReadWrite);
            }
            for (int entry : {ColSsid, ColAuthentication, ColEncryption, ColSuppress, ColEthernet, ColWmm})
                Mark(entry, AccessReadWrite);
        }
    }
    MarkPriorityEntries();
    return true;
}

int CMultiSsidPage::TableRow(int band, int slot) const
{
    if (band < 0 || slot < 0)
        return -1;
    // The band's rows in walk order, as the list names them.
    const QString radio = QString::number(band + 1);
    int position = 0;
    for (int row = 0; row < m_table->RowCount(); ++row) {
        if (m_table->ItemText(row, ColInterface) == radio && position++ == slot)
            return row;
    }
    return -1;
}

int CMultiSsidPage::TableRowOfListRow(int listRow) const
{
    const QString label = m_list->ItemText(listRow, 0);
    const int slot = label.startsWith(QLatin1String("Multi-SSID")) ? label.mid(10).toInt() : 0;
    const int row = TableRow(Band(), slot);
    return row >= 0 ? row : m_table->RowCount();
}

void CMultiSsidPage::WarnKeyInUse()
{
    OnSelchangeKeyIndex();
    const int selected = m_table->SelectedRow();
    const QString keyIndex = Combo("keyIndexValue")->currentText();
    for (int row = 0; row < m_list->RowCount(); ++row) {
        if (m_list->ItemText(row, 2) != BandText())
            continue;
        const int k = TableRowOfListRow(row);
        if (k >= m_table->RowCount())
            continue;
        const QString encryption = m_list->ItemText(row, 3);
        const bool wep = encryption == QLatin1String("WEP")
                         || (encryption == QLatin1String("802.1x") && Has(m_table->ItemText(k, ColEncryption), "Enable"));
        if (wep && k != selected && m_table->ItemText(k, ColKeyIndex) == keyIndex) {
            ModalSeam::Information(this, tr("Key value is used by SSID! \nTo change Key value affects other SSID "
                                            "settings."));
            return;
        }
    }
}

void CMultiSsidPage::WarnIntervalAndKeySlots()
{
    const QString digit = QString::number(Slot());
    const auto ends = [&](const QString &label) {
        return (label == QLatin1String("Primary") ? QStringLiteral("0") : label.right(1)) == digit;
    };
    for (int band = 0; band < 2; ++band) {
        QLineEdit *field = Edit(band == 0 ? "intervalA" : "intervalG");
        QString &loaded = m_loadedInterval[band];
        if (!Visible(band == 0 ? "intervalA" : "intervalG") || field->text() == loaded || loaded.isEmpty())
            continue;
        const QString tag = band == 0 ? QStringLiteral("11a") : QStringLiteral("11g");
        for (int row = 0; row < m_list->RowCount(); ++row) {
            const QString encryption = m_list->ItemText(row, 3);
            if (m_list->ItemText(row, 2) != tag || ends(m_list->ItemText(row, 0))
                || encryption == QLatin1String("WEP") || encryption == QLatin1String("OFF"))
                continue;
            ModalSeam::Information(this, tr("Group Key Update Interval is used by SSID!\nTo change Group Key Update "
                                            "Interval affects other SSID settings."));
            loaded = field->text();
            break;
        }
    }
    const CNotifyComboBox *wepType = WepKeyType();
    for (int row = 0; row < m_list->RowCount(); ++row) {
        if (m_list->ItemText(row, 2) != BandText() || ends(m_list->ItemText(row, 0)))
            continue;
        const int k = TableRowOfListRow(row);
        if (k >= m_table->RowCount() || !Has(m_table->ItemText(k, ColEncryption), "Enable"))
            continue;
        const QString encryption = m_list->ItemText(row, 3);
        const bool wep = encryption == QLatin1String("WEP")
                         || (encryption == QLatin1String("802.1x") && wepType && wepType->currentIndex() == 0);
        const QString slot = m_table->ItemText(k, ColKeyIndex);
        if (wep && slot != QLatin1String("First") && slot != QLatin1String("Fourth")) {
            ModalSeam::Information(this, tr("WPA or PSK will use key slot 2 and 3.\nOther Multiple SSID which uses WEP "
                                            "key 2 and 3 will be set to no security."));
            return;
        }
    }
}

// Writes the chosen band's entry of a binder kept per radio (the other
// radio's entry marked `otherAccess`) synchronously; false, with the save
// ended on the error, when the device did not take it.
bool CMultiSsidPage::WriteBandEntry(CPageBinder *binder, int otherAccess, const QString &name)
{
    const int band = Band() == 1 ? 1 : 0;
    binder->VarList().GetAt(band)->access = AccessReadWrite;
    binder->VarList().GetAt(1 - band)->access = otherAccess;
    try {
        if (binder->Apply(false, true))
            return true;
        EndSave(name + QStringLiteral(": ") + tr("Setting Error!"));
    } catch (const CNVException &error) {
        EndSave(error.GetErrorText());
    }
    return false;
}

// The slot's warnings, its group key interval, then the first of its two
// writes (the SSID alone); OnTableWritten sends the rest.
void CMultiSsidPage::SaveSlot()
{
    if (Slot() != 0) {
        if (Usable("key"))
            WarnKeyInUse();
        if (Visible("intervalA") || Visible("intervalG")) {
            if (!WriteBandEntry(m_securityBinder, AccessInvalid, tr("Group Key")))
                return;
            WarnIntervalAndKeySlots();
        }
    }
    CSnmpVarList &list = m_tableBinder->VarList();
    m_savedMarks.clear();
    for (int entry = 0; entry < list.GetCount(); ++entry)
        m_savedMarks << list.GetAt(entry)->access;
    MarkTable(ColState, ColPriority, AccessReadOnly);
    Mark(ColSsid, AccessReadWrite);
    m_secondPhase = true;
    if (!Guard([this] { m_tableBinder->Apply(false, true); }))
        return EndSave(QString());
    BringModesInLine();
}

void CMultiSsidPage::BringModesInLine()
{
    if (!FieldAs<QCheckBox>("enableMssid")->isChecked() || !m_wireless)
        return;
    const bool support = m_info && PageHelpers::ParseNumber(m_info->MssidWdsSupport(), 0) == 1;
    for (int radio = 0; radio < 2; ++radio) {
        const bool covered = m_both->isChecked() || (radio == 0 ? m_11a : m_11g)->isChecked();
        if (!covered)
            continue;
        QComboBox *mode = m_wireless->ApModeSelector(radio);
        mode->setCurrentIndex(support && mode->currentIndex() == 1 ? 1 : 0);
        if (m_performance) {
            if (QComboBox *super = m_performance->SuperModeChoices(radio); super && super->count() > 3)
                super->setCurrentIndex(3);
        }
    }
    Guard([this] { m_wireless->ApplyApMode(); });
}

void CMultiSsidPage::OnTableWritten(const SnmpResult &result)
{
    if (result.code != 0) {
        // A failed write leaves nothing of itself for the next one.
        m_deleting = false;
        EndSave(tr("Multi-SSID set:") + result.message);
        return;
    }
    if (m_secondPhase) {
        CSnmpVarList &list = m_tableBinder->VarList();
        for (int entry = 0; entry < list.GetCount() && entry < m_savedMarks.size(); ++entry)
            list.GetAt(entry)->access = m_savedMarks[entry];
        m_savedMarks.clear();
        m_secondPhase = false;
        if (!Guard([this] { m_tableBinder->Apply(false, true); }))
            EndSave(QString());
        return;
    }
    // A save reports its success once the slot is written.
    if (m_saving && !m_deleting)
        ShowStatus(tr("Save OK!"));
    m_saving = false;
    m_deleting = false;
    ShowStatus(tr("Multi-SSID set success!"));
    MarkTable(ColState, ColPriority, AccessReadWrite);
    Guard([this] { m_tableBinder->Load(); });
    NoteBusyChange();
}

void CMultiSsidPage::OnDelete()
{
    const int row = m_list->SelectedRow();
    if (!m_tableBinder || IsBusy() || row < 0 || m_list->ItemText(row, 0) == QLatin1String("Primary"))
        return;
    MarkTable(ColState, ColPriority, AccessReadOnly);
    Combo("individualState")->setCurrentIndex(0);
    Mark(ColState, AccessReadWrite);
    ShowStatus(tr("Deleting..."));
    if (PassesConnectionTest()) {
        PrepareRequests();
        m_saving = m_deleting = true;
        NoteBusyChange();
        // Its completion reads the table again.
        if (!Guard([this] { m_tableBinder->Apply(false, true); }))
            m_saving = m_deleting = false;
    }
    MarkTable(ColState, ColPriority, AccessReadWrite);
    NoteBusyChange();
}

} // namespace Trv6830
