/*
 * Builds and runs the page that edits one radio's extra SSIDs over SNMP. The constructor makes the
 * OID tables, then the controls, then the binders that join them, and connects the handlers last.
 * A refresh reads the priority state, the neighbours' pages, intervals, RADIUS server, VLAN state,
 * radio states and SSID table in that order, and the state and table replies refill the list.
 * Choosing a band and an index selects a row of the hidden table, and the visible selectors are
 * rebuilt from the controls bound to that row. A save checks the slot and marks the columns to
 * write before it sends anything, then runs its writes one after another and reads the table
 * again.
 */
#include "plugins/shell/radio/multi_ssid_page.h"

#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/notify_list_ctrl.h"
#include "common/controls/page_binder.h"
#include "common/nv_exception.h"
#include "plugins/shell/address_checks.h"
#include "plugins/shell/page_helpers.h"
#include "plugins/shell/radio/radio_rules.h"
#include "plugins/shell/wireless_keys.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

namespace {

// Clamps the VLAN ID field into 1..4094 when it loses the focus (an empty
// field stays empty: the save asks for a value).
class MultiSsidVlanClamp : public QObject
{
public:
    using QObject::QObject;

    // The clamp edits the text and lets the event through, so the line edit still does its own
    // focus handling. Only a number outside the range changes: "0" becomes "1", "5000" becomes
    // "4094", and "12" is left as typed.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *edit = qobject_cast<QLineEdit *>(watched);
        if (edit && event->type() == QEvent::FocusOut && !edit->text().isEmpty()) {
            const int value = edit->text().toInt();
            if (value < kMinTag)
                edit->setText(QString::number(kMinTag));
            else if (value > kMaxTag)
                edit->setText(QString::number(kMaxTag));
        }
        // Returning true here would swallow the event, and the field would never learn that it
        // lost the focus.
        return false;
    }

    static constexpr int kMinTag = 1;
    static constexpr int kMaxTag = 4094;
};

// The security frame shows the rows of one class of security on the chosen
// band: the hidden selector "securityView" holds
// class + 4 * (band + 2 * (boxes + 2 * shared)) (class 0 WEP keys, 1 pass
// phrase, 2 RADIUS, 3 802.1x; band 0 the first radio; boxes 1 where the
// record has the secrets' "Show" boxes; shared 1 where 802.1x shows the
// RADIUS rows rather than its own), and each row is shown for the views
// whose bits its mask sets.
enum MultiSsidSecurityClass { kMssidKeyClass, kMssidPhraseClass, kMssidRadiusClass, kMssidDot1xClass, kMssidClasses };
constexpr int kMssidBands = 2;
// Comes to 2 * 2 * 2 * 4 = 32, so view numbers run from 0 to 31. MakeFields puts that many items
// into the selector, and a mask needs that many bits.
constexpr int kMssidViews = 2 * 2 * kMssidBands * kMssidClasses;
// Collects the bit of each view that matches one value from every list; a list left out means that
// both values match. MssidViews({3}, {0, 1}, {0, 1}, {0}), for example, sets bits 3, 7, 11 and 15.
// The bit formula has to stay the same as the index computed in OnSelchangeSecurity, or rows show
// for the wrong security.
constexpr unsigned long long MssidViews(std::initializer_list<int> classes, std::initializer_list<int> bands = {0, 1},
                                        std::initializer_list<int> boxes = {0, 1},
                                        std::initializer_list<int> shared = {0, 1})
{
    unsigned long long mask = 0;
    for (int rows : shared) {
        for (int box : boxes) {
            for (int band : bands) {
                for (int kind : classes)
                    mask |= 1ull << (kind + kMssidClasses * (band + kMssidBands * (box + 2 * rows)));
            }
        }
    }
    return mask;
}
constexpr unsigned long long kMssidKeyRows = MssidViews({kMssidKeyClass, kMssidDot1xClass});
constexpr unsigned long long kMssidDot1xRows = MssidViews({kMssidDot1xClass});
constexpr unsigned long long kMssidOwnDot1xRows = MssidViews({kMssidDot1xClass}, {0, 1}, {0, 1}, {0});
constexpr unsigned long long kMssidWpaRows = MssidViews({kMssidPhraseClass, kMssidRadiusClass});
constexpr unsigned long long kMssidPhraseRows = MssidViews({kMssidPhraseClass});
// The RADIUS class sees these rows in all its views, while 802.1x joins only with shared at 1,
// which is views 19, 23, 27 and 31. With shared at 0 it has the rows of kMssidOwnDot1xRows
// instead, so the two sets of server rows never show together.
constexpr unsigned long long kMssidRadiusRows =
    MssidViews({kMssidRadiusClass}) | MssidViews({kMssidDot1xClass}, {0, 1}, {0, 1}, {1});
// The two band masks have no view in common, so of the two interval rows only the one of the
// chosen band is shown.
constexpr unsigned long long kMssidFirstBand = MssidViews({kMssidPhraseClass, kMssidRadiusClass}, {0});
constexpr unsigned long long kMssidSecondBand = MssidViews({kMssidPhraseClass, kMssidRadiusClass}, {1});
constexpr unsigned long long kMssidShowPhraseRows = MssidViews({kMssidPhraseClass}, {0, 1}, {1});
// Used together with a second mask that picks the kind of row. With kMssidOwnDot1xRows it leaves
// views 11 and 15; with kMssidRadiusRows it leaves 10, 14, 26, 27, 30 and 31.
constexpr unsigned long long kMssidShowSecretRows = MssidViews({kMssidRadiusClass, kMssidDot1xClass}, {0, 1}, {1});

#define MSSID_TR(text) QT_TRANSLATE_NOOP("CRadioMultiSsidPage", text)

// Value holders between the binders and the controls, never shown.
constexpr PageField kMssidHolderFields[] = {
    {"", "prioritySupport", FieldKind::Check},
    // Ticked where the accounting rows may show (the record and the last
    // refresh decide).
    {"", "accountingShown", FieldKind::Check},
    {"", "securityView", FieldKind::Combo},
    // 0: no state selector shown, 1: the first radio's, 2: both radios'.
    {"", "stateView", FieldKind::Combo},
    {"", "individualState", FieldKind::Combo},
    // Each radio's VLAN state, where the record keeps one per radio.
    {"", "vlanA", FieldKind::Combo},
    {"", "vlanG", FieldKind::Combo},
    {"", "authentication", FieldKind::Combo},
    {"", "encryption", FieldKind::Combo},
    {"", "keyIndexValue", FieldKind::Combo},
    {"", "ethernet", FieldKind::Edit},
    {"", "ifKey", FieldKind::Edit},
    {"", "indexKey", FieldKind::Edit},
    // Ticked where each SSID has its servers on the page (the record's
    // serversPerSsid): their rows, the WPA mode and the confirm rows show.
    {"", "ownServers", FieldKind::Check},
    // Ticked where the security shows as a choice and a WPA mode (the
    // record's securityBySelectors).
    {"", "bySelectors", FieldKind::Check},
    // Ticked where the device may have priority by SSID (the record's
    // table has its columns).
    {"", "priorityKept", FieldKind::Check},
};

// The switches above the settings.
constexpr PageField kMssidSwitchFields[] = {
    PageField{MSSID_TR("Multi-SSID State"), "stateA", FieldKind::Combo}.ShownWhen("stateView", 0b110),
    PageField{MSSID_TR("Multi-SSID State"), "stateG", FieldKind::Combo}.ShownWhen("stateView", 0b100),
    {MSSID_TR("Enable Multi-SSID"), "enableMssid", FieldKind::Check},
    {MSSID_TR("Enable VLAN State"), "enableVlan", FieldKind::Check},
};

// The settings of the band and SSID chosen.
constexpr PageField kMssidMainFields[] = {
    PageField{MSSID_TR("Enable Priority"), "priorityA", FieldKind::Check}.ShownWhen("band", 0b01, "priorityKept",
                                                                                      0b10),
    PageField{MSSID_TR("Enable Priority"), "priorityG", FieldKind::Check}.ShownWhen("band", 0b10, "priorityKept",
                                                                                      0b10),
    {MSSID_TR("Band"), "band", FieldKind::Combo},
    {MSSID_TR("MSSID Index"), "ssidIndex", FieldKind::Combo},
    {MSSID_TR("SSID"), "ssid", FieldKind::Edit, -1, nullptr, RadioRules::kMaxSsidLength},
    {MSSID_TR("VLAN ID"), "vlanId", FieldKind::Edit, -1, nullptr, 4},
    {MSSID_TR("WMM"), "wmm", FieldKind::Combo},
    PageField{MSSID_TR("Priority"), "priority", FieldKind::Combo}.ShownWhen("prioritySupport", 0b10),
    PageField{MSSID_TR("VLAN Tag Mode"), "vlanTagMode", FieldKind::Combo}.ShownWhen("prioritySupport", 0b10),
    PageField{MSSID_TR("Ethernet Without Tag"), "ethNoTag", FieldKind::Check}.ShownWhen("prioritySupport", 0b10),
    {MSSID_TR("Enable SSID Broadcast"), "broadcast", FieldKind::Check},
    {MSSID_TR("Security"), "security", FieldKind::Combo},
};

constexpr const char *kMssidKeySection = MSSID_TR("Key Settings");
// A holder check box ticked (its index 1).
constexpr unsigned long long kMssidTicked = 0b10;
// Two rows carry the caption "Cipher Type", but their masks do not overlap: "cipherBound" shows
// for 802.1x and "cipher" for the WPA classes. Only the first is bound to the table, so
// OnSelchangeCipher has to carry a choice made in the second over to it.
constexpr PageField kMssidSecurityFields[] = {
    PageField{MSSID_TR("Key Size"), "keySize", FieldKind::Combo}.In(kMssidKeySection).ShownWhen("securityView",
                                                                                                 kMssidKeyRows),
    PageField{MSSID_TR("Key Type"), "keyType", FieldKind::Combo}.In(kMssidKeySection).ShownWhen("securityView",
                                                                                                 kMssidKeyRows),
    PageField{MSSID_TR("Key Index"), "keyIndex", FieldKind::Combo}.In(kMssidKeySection).ShownWhen("securityView",
                                                                                                   kMssidKeyRows),
    PageField{MSSID_TR("Key Value"), "key", FieldKind::Edit}.In(kMssidKeySection).ShownWhen("securityView",
                                                                                             kMssidKeyRows),
    PageField{MSSID_TR("Confirm Key"), "confirmKey", FieldKind::Edit}.In(kMssidKeySection).ShownWhen(
        "securityView", kMssidKeyRows, "ownServers", kMssidTicked),
    PageField{MSSID_TR("WPA Mode"), "wpaMode", FieldKind::Combo}.In(kMssidKeySection).ShownWhen(
        "securityView", kMssidWpaRows, "bySelectors", kMssidTicked),
    PageField{MSSID_TR("Cipher Type"), "cipherBound", FieldKind::Combo}.In(kMssidKeySection).ShownWhen(
        "securityView", kMssidDot1xRows),
    PageField{MSSID_TR("Radius Server"), "xradiusServer", FieldKind::IpAddress}.In(kMssidKeySection).ShownWhen(
        "securityView", kMssidOwnDot1xRows),
    PageField{MSSID_TR("Radius Port"), "xradiusPort", FieldKind::Edit}.In(kMssidKeySection).ShownWhen(
        "securityView", kMssidOwnDot1xRows),
    PageField{MSSID_TR("Radius Secret"), "xradiusSecret", FieldKind::Edit}.In(kMssidKeySection).ShownWhen(
        "securityView", kMssidOwnDot1xRows),
    PageField{MSSID_TR("Show Radius Secret"), "showXradiusSecret", FieldKind::Check}.In(kMssidKeySection).ShownWhen(
        "securityView", kMssidShowSecretRows & kMssidOwnDot1xRows),
    PageField{MSSID_TR("Cipher Type"), "cipher", FieldKind::Combo}.In(kMssidKeySection).ShownWhen("securityView",
                                                                                                   kMssidWpaRows),
    PageField{MSSID_TR("Group Key Update Interval"), "intervalA", FieldKind::Edit, -1, nullptr, 7}
        .In(kMssidKeySection)
        .ShownWhen("securityView", kMssidFirstBand),
    PageField{MSSID_TR("Group Key Update Interval"), "intervalG", FieldKind::Edit, -1, nullptr, 7}
        .In(kMssidKeySection)
        .ShownWhen("securityView", kMssidSecondBand),
    PageField{MSSID_TR("PassPhrase"), "passPhrase", FieldKind::Edit, -1, nullptr, RadioRules::kMaxPassPhraseLength}
        .In(kMssidKeySection)
        .ShownWhen("securityView", kMssidPhraseRows),
    PageField{MSSID_TR("Confirm PassPhrase "), "confirmPassPhrase", FieldKind::Edit, -1, nullptr,
              RadioRules::kMaxPassPhraseLength}
        .In(kMssidKeySection)
        .ShownWhen("securityView", kMssidPhraseRows, "ownServers", kMssidTicked),
    PageField{MSSID_TR("Show PassPhrase"), "showPassPhrase", FieldKind::Check}.In(kMssidKeySection).ShownWhen(
        "securityView", kMssidShowPhraseRows),
};

// The servers, below the key rows: a model whose SSIDs have servers of
// their own may frame each server in a group (MultiSsidCaptions).
constexpr PageField kMssidServerFields[] = {
    PageField{MSSID_TR("Radius Server"), "radiusServer", FieldKind::IpAddress}.ShownWhen("securityView",
                                                                                      kMssidRadiusRows),
    PageField{MSSID_TR("Radius Port"), "radiusPort", FieldKind::Edit}.ShownWhen("securityView", kMssidRadiusRows),
    PageField{MSSID_TR("Radius Secret"), "radiusSecret", FieldKind::Edit}.ShownWhen("securityView",
                                                                                 kMssidRadiusRows),
    PageField{MSSID_TR("Show Radius Secret"), "showRadiusSecret", FieldKind::Check}.ShownWhen(
        "securityView", kMssidShowSecretRows & kMssidRadiusRows),
    PageField{MSSID_TR("Backup Radius Server"), "backupServer", FieldKind::IpAddress}.ShownWhen(
        "securityView", kMssidRadiusRows, "ownServers", kMssidTicked),
    PageField{MSSID_TR("Backup Radius Port"), "backupPort", FieldKind::Edit}.ShownWhen(
        "securityView", kMssidRadiusRows, "ownServers", kMssidTicked),
    PageField{MSSID_TR("Backup Radius Secret"), "backupSecret", FieldKind::Edit}.ShownWhen(
        "securityView", kMssidRadiusRows, "ownServers", kMssidTicked),
    PageField{MSSID_TR("Accounting      Mode"), "accountingMode", FieldKind::Combo}.ShownWhen(
        "securityView", kMssidRadiusRows, "accountingShown", kMssidTicked),
    PageField{MSSID_TR("Accounting     Server"), "accountingServer", FieldKind::IpAddress}
        .ShownWhen("securityView", kMssidRadiusRows, "accountingShown", kMssidTicked),
    PageField{MSSID_TR("Accounting      Port"), "accountingPort", FieldKind::Edit}.ShownWhen(
        "securityView", kMssidRadiusRows, "accountingShown", kMssidTicked),
    PageField{MSSID_TR("Accounting Secret"), "accountingSecret", FieldKind::Edit}.ShownWhen(
        "securityView", kMssidRadiusRows, "ownServers", kMssidTicked),
    PageField{MSSID_TR("Backup Accounting Server"), "backupAccountingServer", FieldKind::IpAddress}
        .ShownWhen("securityView", kMssidRadiusRows, "ownServers", kMssidTicked),
    PageField{MSSID_TR("Backup Accounting Port"), "backupAccountingPort", FieldKind::Edit}
        .ShownWhen("securityView", kMssidRadiusRows, "ownServers", kMssidTicked),
    PageField{MSSID_TR("Backup Accounting Secret"), "backupAccountingSecret", FieldKind::Edit}
        .ShownWhen("securityView", kMssidRadiusRows, "ownServers", kMssidTicked),
};

// Which of a model's server groups (MultiSsidCaptions) frames a server row.
enum MssidServerGroup { kMssidPrimaryRadius, kMssidBackupRadius, kMssidPrimaryAccounting, kMssidBackupAccounting };
// Ties a server field to its group by name. AddServers looks each row up here, so a server field
// that is missing from the list below stays outside the model's group boxes.
struct MssidServerRow
{
    const char *field;
    MssidServerGroup group;
};
constexpr MssidServerRow kMssidServerGroups[] = {
    {"radiusServer", kMssidPrimaryRadius},           {"radiusPort", kMssidPrimaryRadius},
    {"radiusSecret", kMssidPrimaryRadius},           {"showRadiusSecret", kMssidPrimaryRadius},
    {"backupServer", kMssidBackupRadius},            {"backupPort", kMssidBackupRadius},
    {"backupSecret", kMssidBackupRadius},            {"accountingMode", kMssidPrimaryAccounting},
    {"accountingServer", kMssidPrimaryAccounting},   {"accountingPort", kMssidPrimaryAccounting},
    {"accountingSecret", kMssidPrimaryAccounting},   {"backupAccountingServer", kMssidBackupAccounting},
    {"backupAccountingPort", kMssidBackupAccounting}, {"backupAccountingSecret", kMssidBackupAccounting},
};
// Indexed by MssidServerGroup, as is the list of titles in AddServers, so the order has to follow
// that enum.
constexpr const char *kMssidServerGroupNames[] = {"primaryRadiusGroup", "backupRadiusGroup",
                                                  "primaryAccountingGroup", "backupAccountingGroup"};

constexpr PageField kMssidListFields[] = {
    {"", "ssids", FieldKind::List},
};
constexpr PageField kMssidButtonFields[] = {
    {MSSID_TR("Del"), "mssidDelete", FieldKind::Button},
    {MSSID_TR("Add"), "mssidAdd", FieldKind::Button},
    {MSSID_TR("Apply"), "mssidApply", FieldKind::Button},
};

#undef MSSID_TR

// The five helpers from here on differ only in the field table they search. Being consteval, they
// do the lookup during compilation, so the name passed in has to be a constant.
template <class T> consteval auto MssidHolder(const char *name)
{
    return FieldHandle<T>::Of(kMssidHolderFields, name);
}
template <class T> consteval auto MssidSwitch(const char *name)
{
    return FieldHandle<T>::Of(kMssidSwitchFields, name);
}
template <class T> consteval auto MssidMain(const char *name)
{
    return FieldHandle<T>::Of(kMssidMainFields, name);
}
template <class T> consteval auto MssidSecurity(const char *name)
{
    return FieldHandle<T>::Of(kMssidSecurityFields, name);
}
template <class T> consteval auto MssidServer(const char *name)
{
    return FieldHandle<T>::Of(kMssidServerFields, name);
}
template <class T> consteval auto MssidButton(const char *name)
{
    return FieldHandle<T>::Of(kMssidButtonFields, name);
}

bool MssidHas(const QString &text, const char *part)
{
    return text.contains(QLatin1String(part));
}

// Compares whole authentication labels as the hidden table holds them. The visible list's
// encryption column uses other words, and MultiSsidList::IsWepLabel is the test for those.
bool MssidIsWepLabel(const QString &authentication)
{
    return authentication == QLatin1String("Open System") || authentication == QLatin1String("Shared Key")
           || authentication == QLatin1String("Open System / Shared Key");
}

// True for security texts that stand for a RADIUS server; a match anywhere in the text is enough,
// and upper and lower case are told apart.
bool MssidRadiusText(const QString &security)
{
    return MssidHas(security, "802.1x") || MssidHas(security, "EAP") || MssidHas(security, "Enterprise");
}

// Gives the first item that begins with the text, or -1. Empty text is turned away first because
// an empty prefix would match the first item. Passing only MatchStartsWith also makes the
// comparison ignore case, and taking the first hit lets "Multi-SSID 1" find its own item ahead of
// a later "Multi-SSID 10".
int MssidStartingWith(const QComboBox *combo, const QString &text)
{
    return text.isEmpty() ? -1 : combo->findText(text, Qt::MatchStartsWith);
}

} // namespace

// Plain pointers to widgets that Qt's parent chain owns; MakeFields fills them once. The arrays of
// two are indexed by radio, and both elements exist even on a one-radio model, where the binders
// use only the first.
struct CRadioMultiSsidPage::Controls
{
    QCheckBox *prioritySupport;
    QCheckBox *accountingShown;
    CNotifyComboBox *securityView;
    CNotifyComboBox *stateView;
    CNotifyComboBox *state[2];
    CNotifyComboBox *vlan[2];
    CNotifyComboBox *individualState;
    CNotifyComboBox *authentication;
    CNotifyComboBox *encryption;
    CNotifyComboBox *keyIndexValue;
    QLineEdit *ethernet;
    QLineEdit *ifKey;
    QLineEdit *indexKey;
    QCheckBox *ownServers;

    QCheckBox *enableMssid;
    QCheckBox *enableVlan;
    QCheckBox *priorityBox[2];
    CNotifyComboBox *band;
    CNotifyComboBox *ssidIndex;
    QLineEdit *ssid;
    QLineEdit *vlanId;
    CNotifyComboBox *wmm;
    CNotifyComboBox *priority;
    CNotifyComboBox *vlanTagMode;
    QCheckBox *ethNoTag;
    QCheckBox *broadcast;
    CNotifyComboBox *security;

    CNotifyComboBox *keySize;
    CNotifyComboBox *keyType;
    CNotifyComboBox *keyIndex;
    QLineEdit *key;
    CNotifyComboBox *cipherBound;
    QLineEdit *xradiusServer;
    QLineEdit *xradiusPort;
    QLineEdit *xradiusSecret;
    CNotifyComboBox *cipher;
    QLineEdit *interval[2];
    QLineEdit *passPhrase;
    QLineEdit *radiusServer;
    QLineEdit *radiusPort;
    QLineEdit *radiusSecret;
    CNotifyComboBox *accountingMode;
    QLineEdit *accountingServer;
    QLineEdit *accountingPort;
    // A model whose SSIDs have servers of their own.
    QLineEdit *confirmKey;
    CNotifyComboBox *wpaMode;
    QLineEdit *confirmPassPhrase;
    CNotifyIPAddressCtrl *backupServer;
    QLineEdit *backupPort;
    QLineEdit *backupSecret;
    QLineEdit *accountingSecret;
    CNotifyIPAddressCtrl *backupAccountingServer;
    QLineEdit *backupAccountingPort;
    QLineEdit *backupAccountingSecret;

    QPushButton *apply;
    QPushButton *remove;
    QPushButton *add;
};

// The order matters. MakeBinders needs the tables of BuildTables and the controls of MakeFields,
// and LeaveOutLaterColumns needs the form. The starting choices are made before Connect, so they
// do not run the page's own selection handlers; the security rows are therefore set up by a direct
// call.
CRadioMultiSsidPage::CRadioMultiSsidPage(const RadioModel &model, QWidget *parent)
    : CPluginPage(QStringLiteral("Multi-SSID"), parent), m_model(model), m_c(std::make_unique<Controls>())
{
    BuildTables();
    MakeFields();
    SetStatusTexts({});
    MakeBinders();
    LeaveOutLaterColumns();

    m_c->band->setCurrentIndex(0);
    m_c->ssidIndex->setCurrentIndex(0);
    m_both->setChecked(true);
    ShowPriorityControls(false);
    OnSelchangeSecurity();
    Connect();
}

CRadioMultiSsidPage::~CRadioMultiSsidPage() = default;

// ------------------------------------------------------------ the make

// Every table under the model's root, made once per page: OIDs relative to
// the root, as the device's MIB has them.
void CRadioMultiSsidPage::BuildTables()
{
    // One entry before its OID is completed. The options stay null for a column whose values have
    // no labels, such as a text or a plain number.
    struct Row
    {
        QString oid;
        const char *name;
        int syntax;
        int access;
        NvOptionList *options = nullptr;
    };
    const auto store = [this](const QList<Row> &rows) {
        std::vector<SnmpVarEntry> table;
        for (const Row &row : rows) {
            // The table entry is built from the pointer that c_str() returns, so the string is
            // kept in a member, and the strings already stored must stay in place while more are
            // added.
            m_oids.push_back(QStringLiteral("%1.%2").arg(QLatin1String(m_model.mibRoot), row.oid).toStdString());
            table.push_back({m_oids.back().c_str(), row.name, row.syntax, row.access, row.options});
        }
        // SetTable is given no length, so an empty entry closes the table.
        table.push_back({});
        m_tables.push_back(std::move(table));
        // Taken from the stored table and not from the local one, which was moved away on the line
        // before.
        return static_cast<const SnmpVarEntry *>(m_tables.back().data());
    };
    const MultiSsidOptionLists &lists = m_model.multiSsid.lists;
    // These three tables hold one entry per radio, so entry number and radio number from 0 are the
    // same thing. The binders and the access marks elsewhere rely on that when they call
    // GetAt(radio). The instance in the OID counts from 1: with state column 2, the second radio's
    // state is 3.3.1.1.2.2.
    QList<Row> priority, state, interval;
    for (int radio = 1; radio <= Radios(); ++radio) {
        const QString r = QString::number(radio);
        priority << Row{QStringLiteral("3.3.4.1.1.") + r, "dot11PrioritySsidState", SyntaxInteger, AccessReadWrite,
                        lists.priorityState};
        state << Row{QStringLiteral("3.3.1.1.%1.").arg(m_model.multiSsid.stateColumn) + r, "dot11MssidState",
                     SyntaxInteger, AccessReadWrite, lists.state};
        interval << Row{QStringLiteral("2.1.3.3.2.1.1.7.") + r, "dot11GroupKeyUpdateInterval", SyntaxInteger,
                        AccessReadWrite};
    }
    m_priorityTable = store(priority);
    m_stateTable = store(state);
    m_intervalTable = store(interval);
    // One VLAN state for every radio, or one per radio.
    QList<Row> vlan;
    // The number of entries depends on the record, which is why PrepareRequests loops to the
    // list's own count here and not to Radios(). MakeBinders binds to match: the hidden holders
    // per radio, or the visible check box for a single entry.
    for (int radio = 1; radio <= (m_model.multiSsid.switchesPerBand ? Radios() : 1); ++radio)
        vlan << Row{QStringLiteral("3.3.2.1.1.") + QString::number(radio), "dot11VlanState", SyntaxInteger,
                    AccessReadWrite, lists.vlanState};
    m_vlanTable = store(vlan);
    // The first radio's RADIUS server, shown for the enterprise kinds.
    m_radiusTable = store({
        {QStringLiteral("2.1.3.3.2.1.1.9.1"), "dot11RadiusServer", SyntaxDisplayString, AccessReadOnly},
        {QStringLiteral("2.1.3.3.2.1.1.10.1"), "dot11RadiusPort", SyntaxInteger, AccessReadOnly},
        {QStringLiteral("2.1.3.3.2.1.1.11.1"), "dot11RadiusSecret", SyntaxDisplayString, AccessReadOnly},
    });
    // In Column order.
    const auto column = [](int number) { return QStringLiteral("3.3.3.1.%1").arg(number); };
    // The position in this list, not the number given to column(), has to match the Column enum,
    // because the loop below picks rows by that index. The two orders differ: the suppression is
    // column 5 in the MIB but entry 12 here.
    QList<Row> ssidColumns{
        {column(1), "ifIndex", SyntaxInteger, AccessNotAccessible},
        {column(2), "dot11MssidIndex", SyntaxInteger, AccessNotAccessible},
        {column(3), "dot11MssIndividualState", SyntaxInteger, AccessReadWrite, lists.individualState},
        {column(4), "dot11MssidSsid", SyntaxDisplayString, AccessReadWrite},
        {column(6), "dot11MssidAuthentication", SyntaxInteger, AccessReadWrite, lists.authentication},
        {column(7), "dot11MssidEncryption", SyntaxInteger, AccessReadWrite, lists.encryption},
        {column(8), "dot11MssidWepKeyIndex", SyntaxInteger, AccessReadWrite, lists.keyIndex},
        {column(9), "dot11MssidWepKey", SyntaxDisplayString, AccessReadWrite},
        {column(10), "dot11MssidVlanTagID", SyntaxInteger, AccessReadWrite},
        {column(11), "dot11MssidCipherType", SyntaxInteger, AccessReadWrite, lists.cipherType},
        {column(12), "dot11MssidPassPhrase", SyntaxDisplayString, AccessReadWrite},
        {column(13), "dot11MssidKeyType", SyntaxInteger, AccessReadWrite, lists.keyType},
        {column(5), "dot11MssidSuppress", SyntaxInteger, AccessReadWrite, lists.suppress},
        {column(19), "dot11MssidEthernetSelect", SyntaxInteger, AccessReadWrite},
        {column(20), "dot11MssidWMM", SyntaxInteger, AccessReadWrite, lists.wmm},
        {column(14), "dot11MssidAccountingStatus", SyntaxInteger, AccessReadWrite, lists.accounting},
        {column(21), "dot11MssidDynamicVlan", SyntaxInteger, AccessReadWrite, lists.dynamicVlan},
        {column(22), "dot11MssidEthNoTag", SyntaxInteger, AccessReadWrite, lists.ethNoTag},
        {column(23), "dot11MssidPriorityBySsid", SyntaxInteger, AccessReadWrite, lists.priority},
    };
    // Reached only through the record's tableColumns. Without that list the entries stop at
    // kFamilyColumns, which is 19, and with it the OID of a present column is rebuilt from the
    // record's number. So it does not matter that numbers such as 14, 19 and 22 also appear in the
    // block above.
    ssidColumns << QList<Row>{
        {column(14), "dot11MssidGroupKeyUpdateInterval", SyntaxInteger, AccessReadWrite},
        {column(15), "dot11MssidRadiusServer", SyntaxIpAddress, AccessReadWrite},
        {column(16), "dot11MssidRadiusPort", SyntaxInteger, AccessReadWrite},
        {column(17), "dot11MssidRadiusSecret", SyntaxDisplayString, AccessReadWrite},
        {column(18), "dot11MssidRadiusServer", SyntaxIpAddress, AccessReadWrite},
        {column(19), "dot11MssidRadiusPort", SyntaxInteger, AccessReadWrite},
        {column(20), "dot11MssidRadiusSecret", SyntaxDisplayString, AccessReadWrite},
        {column(22), "dot11MssidPrimaryAccountingServer", SyntaxIpAddress, AccessReadWrite},
        {column(23), "dot11MssidPrimaryAccountingServerPort", SyntaxInteger, AccessReadWrite},
        {column(24), "dot11MssidPrimaryAccountingPassPhrase", SyntaxDisplayString, AccessReadWrite},
        {column(25), "dot11MssidAccountingStatus", SyntaxInteger, AccessReadWrite, lists.accounting},
        {column(26), "dot11MssidPrimaryAccountingServer", SyntaxIpAddress, AccessReadWrite},
        {column(27), "dot11MssidPrimaryAccountingServerPort", SyntaxInteger, AccessReadWrite},
        {column(28), "dot11MssidPrimaryAccountingPassPhrase", SyntaxDisplayString, AccessReadWrite},
    };
    // The family's table ends with the priority by SSID, or without the
    // later columns with the SSID suppression. A model's own layout keeps
    // the columns it has, at their numbers, in Column order.
    const QList<int> &numbers = m_model.multiSsid.tableColumns;
    QList<Row> present;
    // Decides for each Column whether this model's table has it. A record's list that is shorter
    // than the enum is fine, because value() gives 0 past the end and 0 means absent. Without the
    // later columns, entries 0 to 12 remain.
    for (int entry = 0; entry < kColumns; ++entry) {
        const bool has = numbers.isEmpty()
                             ? entry < (m_model.multiSsid.laterTableColumns ? MultiSsidList::kFamilyColumns : int(ColEthernet))
                             : numbers.value(entry) > 0;
        // Maps a Column to its place in the binder's list, or to -1. Leaving out a column moves
        // the later ones up, so code that wants an entry has to go through this map: without the
        // interface column, ColIndex is entry 0.
        m_entryOf[entry] = has ? int(present.size()) : -1;
        if (!has)
            continue;
        Row row = ssidColumns[entry];
        if (!numbers.isEmpty())
            row.oid = column(numbers[entry]);
        present << row;
        // Only the interface and the index are keys, and a model may lack the interface. The count
        // is handed to the table binder, so it has to be the number of keys really present.
        if (entry <= ColIndex)
            ++m_tableKeys;
    }
    m_ssidTable = store(present);
}

// Makes the controls in the order they stand on the page and fills those whose items do not come
// from a binder. The hidden holders come first because the rows added afterwards name them in
// their conditions.
void CRadioMultiSsidPage::MakeFields()
{
    Controls &c = *m_c;
    auto *holders = new QWidget(this);
    holders->setObjectName(QStringLiteral("mssidHolders"));
    holders->hide();
    const PageFieldSet held = AddFields(kMssidHolderFields, nullptr, new QFormLayout(holders), holders);
    c.prioritySupport = held[MssidHolder<QCheckBox>("prioritySupport")];
    c.accountingShown = held[MssidHolder<QCheckBox>("accountingShown")];
    c.securityView = held[MssidHolder<CNotifyComboBox>("securityView")];
    c.stateView = held[MssidHolder<CNotifyComboBox>("stateView")];
    c.individualState = held[MssidHolder<CNotifyComboBox>("individualState")];
    c.vlan[0] = held[MssidHolder<CNotifyComboBox>("vlanA")];
    c.vlan[1] = held[MssidHolder<CNotifyComboBox>("vlanG")];
    c.authentication = held[MssidHolder<CNotifyComboBox>("authentication")];
    c.encryption = held[MssidHolder<CNotifyComboBox>("encryption")];
    c.keyIndexValue = held[MssidHolder<CNotifyComboBox>("keyIndexValue")];
    c.ethernet = held[MssidHolder<QLineEdit>("ethernet")];
    c.ifKey = held[MssidHolder<QLineEdit>("ifKey")];
    c.indexKey = held[MssidHolder<QLineEdit>("indexKey")];
    c.ownServers = held[MssidHolder<QCheckBox>("ownServers")];
    c.ownServers->setChecked(m_model.multiSsid.serversPerSsid);
    held[MssidHolder<QCheckBox>("bySelectors")]->setChecked(m_model.securityBySelectors);
    held[MssidHolder<QCheckBox>("priorityKept")]->setChecked(m_model.multiSsid.laterTableColumns
                                                              && !m_model.multiSsid.serversPerSsid);
    // The selector can only take an index it has an item for, so it gets all 32 view numbers up
    // front. The texts are never seen.
    for (int view = 0; view < kMssidViews; ++view)
        c.securityView->addItem(QString::number(view));

    const MultiSsidModel &mssid = m_model.multiSsid;
    const MultiSsidCaptions &captions = mssid.captions;
    const PageFieldSet switches = AddFields(kMssidSwitchFields);
    c.state[0] = switches[MssidSwitch<CNotifyComboBox>("stateA")];
    c.state[1] = switches[MssidSwitch<CNotifyComboBox>("stateG")];
    for (int radio = 0; radio < 2; ++radio) {
        // The field table gives both rows the same caption; the record's label tells the radios
        // apart. A record with fewer labels than radios leaves the caption empty.
        if (auto *label = qobject_cast<QLabel *>(switches.Label(radio == 0 ? "stateA" : "stateG")))
            label->setText(mssid.stateLabels.value(radio));
    }
    c.stateView->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
    c.stateView->setCurrentIndex(mssid.stateSelectorsShown ? qMin(Radios(), 2) : 0);
    c.enableMssid = switches[MssidSwitch<QCheckBox>("enableMssid")];
    c.enableVlan = switches[MssidSwitch<QCheckBox>("enableVlan")];

    // The settings below the switches, in the model's group where it has one.
    QWidget *settingsOwner = this;
    m_settingsForm = FramedForm(captions.settingsGroup, "settingsGroup", &settingsOwner);
    const PageFieldSet main = AddCaptioned(kMssidMainFields, m_settingsForm, settingsOwner);
    c.priorityBox[0] = main[MssidMain<QCheckBox>("priorityA")];
    c.priorityBox[1] = main[MssidMain<QCheckBox>("priorityG")];
    c.band = main[MssidMain<CNotifyComboBox>("band")];
    c.ssidIndex = main[MssidMain<CNotifyComboBox>("ssidIndex")];
    c.ssid = main[MssidMain<QLineEdit>("ssid")];
    c.vlanId = main[MssidMain<QLineEdit>("vlanId")];
    c.wmm = main[MssidMain<CNotifyComboBox>("wmm")];
    c.priority = main[MssidMain<CNotifyComboBox>("priority")];
    c.vlanTagMode = main[MssidMain<CNotifyComboBox>("vlanTagMode")];
    c.ethNoTag = main[MssidMain<QCheckBox>("ethNoTag")];
    c.broadcast = main[MssidMain<QCheckBox>("broadcast")];
    c.security = main[MssidMain<CNotifyComboBox>("security")];

    // The radios a save covers, and the Ethernet port of the SSID.
    m_bands = new QWidget(this);
    auto *bandRow = new QHBoxLayout(m_bands);
    bandRow->setContentsMargins(0, 0, 0, 0);
    // Radio buttons exclude one another within one parent widget, so the band buttons and the port
    // buttons sit in widgets of their own. Under a shared parent, choosing a port would clear the
    // chosen band.
    m_both = new QRadioButton(tr("both"), m_bands);
    m_11a = new QRadioButton(BandTag(0), m_bands);
    m_11g = new QRadioButton(BandTag(1), m_bands);
    m_both->setObjectName(QStringLiteral("bandBoth"));
    m_11a->setObjectName(QStringLiteral("band11a"));
    m_11g->setObjectName(QStringLiteral("band11g"));
    for (QRadioButton *radio : {m_both, m_11a, m_11g})
        bandRow->addWidget(radio);
    int mssidRow = 0;
    QFormLayout::ItemRole mssidRole;
    // Looks up the row of the switch because the number of rows above it may vary; the "Bands" row
    // then goes straight below it. The role is an output that the call demands and nothing uses.
    Form()->getWidgetPosition(c.enableMssid, &mssidRow, &mssidRole);
    Form()->insertRow(mssidRow + 1, tr("Bands"), m_bands);
    m_ports = new QWidget(settingsOwner);
    auto *portRow = new QHBoxLayout(m_ports);
    portRow->setContentsMargins(0, 0, 0, 0);
    m_lan1 = new QRadioButton(tr("LAN1"), m_ports);
    m_lan2 = new QRadioButton(tr("LAN2"), m_ports);
    m_lan1->setObjectName(QStringLiteral("lan1"));
    m_lan2->setObjectName(QStringLiteral("lan2"));
    portRow->addWidget(m_lan1);
    portRow->addWidget(m_lan2);
    m_settingsForm->addRow(tr("Ethernet"), m_ports);
    m_lan1->setChecked(true);
    // One radio: no band to choose; switches by band: no radios to cover;
    // one port: none to choose.
    if (Radios() < 2 || mssid.switchesPerBand)
        Form()->setRowVisible(m_bands, false);
    // The selector is hidden, not left out: Band() reads its index throughout the page, and with
    // one radio it stays at 0.
    if (Radios() < 2 && !mssid.oneBandShown)
        m_settingsForm->setRowVisible(c.band, false);
    // Without a VLAN state there is no VLAN to switch or tag.
    if (mssid.serversPerSsid) {
        Form()->setRowVisible(c.enableVlan, false);
        m_settingsForm->setRowVisible(c.vlanId, false);
    }
    m_settingsForm->setRowVisible(m_ports, m_model.multiSsid.ethernetPorts);

    const PageFieldSet security = AddCaptioned(kMssidSecurityFields, m_settingsForm, settingsOwner);
    c.keySize = security[MssidSecurity<CNotifyComboBox>("keySize")];
    c.keyType = security[MssidSecurity<CNotifyComboBox>("keyType")];
    c.keyIndex = security[MssidSecurity<CNotifyComboBox>("keyIndex")];
    c.key = security[MssidSecurity<QLineEdit>("key")];
    c.cipherBound = security[MssidSecurity<CNotifyComboBox>("cipherBound")];
    c.xradiusServer = security[MssidSecurity<CNotifyIPAddressCtrl>("xradiusServer")];
    c.xradiusPort = security[MssidSecurity<QLineEdit>("xradiusPort")];
    c.xradiusSecret = security[MssidSecurity<QLineEdit>("xradiusSecret")];
    c.cipher = security[MssidSecurity<CNotifyComboBox>("cipher")];
    c.interval[0] = security[MssidSecurity<QLineEdit>("intervalA")];
    c.interval[1] = security[MssidSecurity<QLineEdit>("intervalG")];
    c.passPhrase = security[MssidSecurity<QLineEdit>("passPhrase")];
    c.confirmKey = security[MssidSecurity<QLineEdit>("confirmKey")];
    c.wpaMode = security[MssidSecurity<CNotifyComboBox>("wpaMode")];
    c.confirmPassPhrase = security[MssidSecurity<QLineEdit>("confirmPassPhrase")];
    m_security = security.Section(kMssidKeySection);
    m_security->setObjectName(QStringLiteral("securityGroup"));
    // The interval's row names the model's range, unless the model words
    // the row itself.
    for (const char *interval : {"intervalA", "intervalG"}) {
        auto *label = qobject_cast<QLabel *>(security.Label(interval));
        if (label && !RadioCaptions::Of(captions.rows, interval))
            label->setText(tr("Group Key Update Interval (%1-%2)")
                               .arg(m_model.minGroupKeyInterval)
                               .arg(m_model.maxGroupKeyInterval));
    }

    // The server rows are appended to the security group's own form, so key rows and server rows
    // share one frame and its height follows whichever are shown.
    const PageFieldSet servers = AddServers(qobject_cast<QFormLayout *>(m_security->layout()));
    c.radiusServer = servers[MssidServer<CNotifyIPAddressCtrl>("radiusServer")];
    c.radiusPort = servers[MssidServer<QLineEdit>("radiusPort")];
    c.radiusSecret = servers[MssidServer<QLineEdit>("radiusSecret")];
    c.accountingMode = servers[MssidServer<CNotifyComboBox>("accountingMode")];
    c.accountingServer = servers[MssidServer<CNotifyIPAddressCtrl>("accountingServer")];
    c.accountingPort = servers[MssidServer<QLineEdit>("accountingPort")];
    c.backupServer = servers[MssidServer<CNotifyIPAddressCtrl>("backupServer")];
    c.backupPort = servers[MssidServer<QLineEdit>("backupPort")];
    c.backupSecret = servers[MssidServer<QLineEdit>("backupSecret")];
    c.accountingSecret = servers[MssidServer<QLineEdit>("accountingSecret")];
    c.backupAccountingServer = servers[MssidServer<CNotifyIPAddressCtrl>("backupAccountingServer")];
    c.backupAccountingPort = servers[MssidServer<QLineEdit>("backupAccountingPort")];
    c.backupAccountingSecret = servers[MssidServer<QLineEdit>("backupAccountingSecret")];

    // The list of SSIDs, in the model's group where it has one; the buttons
    // under it.
    QWidget *listOwner = this;
    QFormLayout *listForm = FramedForm(captions.listGroup, "listGroup", &listOwner);
    m_list = AddFields(kMssidListFields, nullptr, listForm, listOwner)[FieldHandle<CNotifyListCtrl>::Of(
        kMssidListFields, "ssids")];
    // The name is replaced only after the handle has found the field as "ssids", so the record's
    // name does not affect the lookup.
    m_list->setObjectName(m_model.multiSsid.listName);
    const PageFieldSet buttons = AddCaptioned(kMssidButtonFields, Form(), this);
    c.remove = buttons[MssidButton<QPushButton>("mssidDelete")];
    c.add = buttons[MssidButton<QPushButton>("mssidAdd")];
    c.apply = buttons[MssidButton<QPushButton>("mssidApply")];
    c.add->setVisible(m_model.multiSsid.addButton);

    for (int band = 0; band < Radios(); ++band)
        c.band->addItem(m_model.multiSsid.bandChoices.value(band));
    // Item 0 is the primary SSID and item n is Multi-SSID n, and Slot() depends on that order. The
    // items have a blank before the number where the list's labels have none; OnClickSsidList
    // bridges the difference.
    c.ssidIndex->addItem(tr("Primary SSID"));
    for (int slot = 1; slot < Slots(); ++slot)
        c.ssidIndex->addItem(tr("Multi-SSID %1").arg(slot));
    // Keys as typed: the third size is offered while such a key is loaded.
    c.keySize->addItems(mssid.keysAsTyped ? m_model.keySizes.mid(0, 2) : m_model.keySizes);
    c.keyIndex->addItems({tr("First"), tr("Second"), tr("Third"), tr("Fourth")});
    c.cipher->addItems(m_model.ciphersByApMode.value(0));
    // Secrets are masked; where the record has them, a "Show" box takes the
    // mask off.
    for (QLineEdit *secret : {c.key, c.passPhrase, c.radiusSecret, c.xradiusSecret, c.confirmKey, c.confirmPassPhrase,
                              c.backupSecret, c.accountingSecret, c.backupAccountingSecret})
        secret->setEchoMode(QLineEdit::Password);
    for (QLineEdit *secret : {c.radiusSecret, c.backupSecret, c.accountingSecret, c.backupAccountingSecret})
        secret->setMaxLength(PageHelpers::kSecretLength);
    const std::pair<QCheckBox *, QLineEdit *> shows[] = {
        {security[MssidSecurity<QCheckBox>("showPassPhrase")], c.passPhrase},
        {servers[MssidServer<QCheckBox>("showRadiusSecret")], c.radiusSecret},
        {security[MssidSecurity<QCheckBox>("showXradiusSecret")], c.xradiusSecret}};
    for (const auto &[box, secret] : shows) {
        // The secret is the connection's context object, so the lambda cannot run once the field
        // it captures is gone.
        connect(box, &QCheckBox::toggled, secret, [secret](bool show) {
            secret->setEchoMode(show ? QLineEdit::Normal : QLineEdit::Password);
        });
    }
    // The radio's servers are shown here and set on the radio's page; a
    // model whose SSIDs have their own sets them here.
    if (!mssid.serversPerSsid) {
        for (QLineEdit *shown : {c.radiusServer, c.radiusPort, c.radiusSecret, c.xradiusServer, c.xradiusPort,
                                 c.xradiusSecret, c.accountingServer, c.accountingPort})
            shown->setReadOnly(true);
    }
    // The VLAN ID takes digits only; leaving the field brings its value
    // into the tag range.
    c.vlanId->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), c.vlanId));
    c.vlanId->installEventFilter(new MultiSsidVlanClamp(c.vlanId));

    // The order has to follow ListEntry::cells, and other methods read cells back by number: 0 for
    // the label, 2 for the band and 3 for the encryption.
    m_list->InsertColumn(0, tr("Index"), 80);
    m_list->InsertColumn(1, tr("SSID"), 200, Qt::AlignCenter);
    m_list->InsertColumn(2, tr("Band"), 50, Qt::AlignCenter);
    m_list->InsertColumn(3, tr("Encryption"), 100, Qt::AlignCenter);
    m_list->InsertColumn(4, tr("VLAN ID"), 60, Qt::AlignCenter);
    if (m_model.multiSsid.listShowsEthernet)
        m_list->InsertColumn(5, tr("Ethernet"), 70, Qt::AlignCenter);

    // The hidden table holds the device's rows as read, while m_list shows only the chosen ones.
    // The selected row here is the SSID being edited, and the checks leave it out when they
    // compare it with the others.
    m_table = new CNotifyListCtrl(this);
    m_table->setObjectName(QStringLiteral("mssidTable"));
    m_table->hide();
}

// The form a part of the page stands in: the page's own, or where the model
// titles the part, a group of that title on the page (`owner` then).
QFormLayout *CRadioMultiSsidPage::FramedForm(const char *title, const char *name, QWidget **owner)
{
    // Without a title `*owner` stays as the caller set it, so the caller has to start it off with
    // the page itself.
    if (!title)
        return Form();
    auto *group = new QGroupBox(tr(title), this);
    group->setObjectName(QLatin1String(name));
    Form()->addRow(group);
    *owner = group;
    return new QFormLayout(group);
}

// A table of the page's, in the model's words (MultiSsidCaptions::rows):
// its copy lives as long as the page, its handles reach its rows.
PageFieldSet CRadioMultiSsidPage::AddCaptioned(const PageField *fields, int count, QFormLayout *form,
                                               QWidget *owner)
{
    m_fieldTables.push_back(RadioCaptions::Relabelled(fields, count, m_model.multiSsid.captions.rows));
    const std::vector<PageField> &rows = m_fieldTables.back();
    return AddFields(rows.data(), int(rows.size()), nullptr, form, owner);
}

// The servers' rows below the key rows in `form` (the security group's),
// each server in the model's group where it gives one.
PageFieldSet CRadioMultiSsidPage::AddServers(QFormLayout *form)
{
    const MultiSsidCaptions &captions = m_model.multiSsid.captions;
    const char *const titles[] = {captions.primaryRadiusGroup, captions.backupRadiusGroup,
                                  captions.primaryAccountingGroup, captions.backupAccountingGroup};
    std::vector<PageField> rows = RadioCaptions::Relabelled(kMssidServerFields, captions.rows);
    // A group the model gives no title for leaves its rows unframed. If only the backup RADIUS
    // title is set, for example, the three backup rows go into a box and the primary rows stay
    // directly in the security group.
    for (PageField &row : rows) {
        for (const MssidServerRow &server : kMssidServerGroups) {
            if (PageFieldNames::Same(server.field, row.name) && titles[server.group])
                row = row.In(titles[server.group], kMssidServerGroupNames[server.group]);
        }
    }
    m_fieldTables.push_back(std::move(rows));
    const std::vector<PageField> &table = m_fieldTables.back();
    return AddFields(table.data(), int(table.size()), nullptr, form, m_security);
}

// All the binders are made inside one Guard. If something in it throws, the ones further down are
// never made, which is why the methods that use binders test them for null first.
void CRadioMultiSsidPage::MakeBinders()
{
    const Controls &c = *m_c;
    // Scalars are read as MVT_SV with no keys; only the SSID table is MVT_UMV with key columns.
    // Every binder made here reports its busy changes, so the page's busy state follows whichever
    // of them is at work.
    const auto make = [this](const SnmpVarEntry *table, int listType, int keys, const char *name) {
        auto *binder = new CPageBinder(this);
        binder->SetTable(table, listType, keys, QLatin1String(name));
        connect(binder, &CPageBinderBase::BusyChanged, this, [this] { NoteBusyChange(); });
        return binder;
    };
    Guard([&] {
        m_priorityBinder = make(m_priorityTable, MVT_SV, 0, "Priority State");
        m_intervalBinder = make(m_intervalTable, MVT_SV, 0, "Group Key");
        m_radiusBinder = make(m_radiusTable, MVT_SV, 0, "Radius");
        // Where SSIDs have servers of their own, these three controls are bound to table columns
        // further down. Binding them here as well would let two reads fill the same field, and the
        // group key interval is kept apart in the same way.
        if (!m_model.multiSsid.serversPerSsid) {
            m_radiusBinder->Bind(0, c.radiusServer);
            m_radiusBinder->Bind(1, c.radiusPort);
            m_radiusBinder->Bind(2, c.radiusSecret);
        }
        m_stateBinder = make(m_stateTable, MVT_SV, 0, "Multi-SSID State");
        for (int radio = 0; radio < Radios(); ++radio) {
            m_priorityBinder->Bind(radio, c.priorityBox[radio]);
            if (!m_model.multiSsid.serversPerSsid)
                m_intervalBinder->Bind(radio, c.interval[radio]);
            m_stateBinder->Bind(radio, c.state[radio]);
        }
        connect(m_stateBinder, &CPageBinderBase::Loaded, this, &CRadioMultiSsidPage::OnStateRead);
        m_vlanBinder = make(m_vlanTable, MVT_SV, 0, "VLAN State");
        if (m_model.multiSsid.switchesPerBand) {
            for (int radio = 0; radio < Radios(); ++radio)
                m_vlanBinder->Bind(radio, c.vlan[radio]);
        } else {
            m_vlanBinder->Bind(0, c.enableVlan);
        }
        m_tableBinder = make(m_ssidTable, MVT_UMV, m_tableKeys, "Multi-SSID");
        // A hidden list's columns of width 0 cannot be selected: each keeps one.
        const int listColumns = qMax<int>(MultiSsidList::kFamilyColumns, m_tableBinder->VarList().GetCount());
        for (int column = 0; column < listColumns; ++column)
            m_table->InsertColumn(column, QString::number(column), 40);
        m_tableBinder->SetListCtrl(m_table, true);
        // Pairs the columns with the controls that hold their values. Several are hidden holders
        // whose visible counterpart is another selector: security stands in for authentication and
        // encryption, the cipher for cipherBound and the key index for keyIndexValue. The handlers
        // have to copy a choice into the holder, because the binder only knows that one.
        const std::pair<int, QWidget *> bound[] = {
            {ColInterface, c.ifKey},          {ColIndex, c.indexKey},         {ColState, c.individualState},
            {ColSsid, c.ssid},                {ColAuthentication, c.authentication},
            {ColEncryption, c.encryption},    {ColKeyIndex, c.keyIndexValue}, {ColKey, c.key},
            {ColVlanId, c.vlanId},            {ColCipher, c.cipherBound},     {ColPassPhrase, c.passPhrase},
            {ColKeyType, c.keyType},          {ColSuppress, c.broadcast},     {ColEthernet, c.ethernet},
            {ColWmm, c.wmm},                  {ColAccounting, c.accountingMode},
            {ColDynamicVlan, c.vlanTagMode},  {ColEthNoTag, c.ethNoTag},      {ColPriority, c.priority},
            {ColGroupKey, c.interval[0]},     {ColRadiusServer, c.radiusServer}, {ColRadiusPort, c.radiusPort},
            {ColRadiusSecret, c.radiusSecret}, {ColBackupServer, c.backupServer}, {ColBackupPort, c.backupPort},
            {ColBackupSecret, c.backupSecret}, {ColAccountingServer, c.accountingServer},
            {ColAccountingPort, c.accountingPort}, {ColAccountingSecret, c.accountingSecret},
            {ColBackupAccountingServer, c.backupAccountingServer},
            {ColBackupAccountingPort, c.backupAccountingPort},
            {ColBackupAccountingSecret, c.backupAccountingSecret},
        };
        // An accounting status that another page writes is that page's
        // to show: the mode is not the table's column then.
        const bool accountingOwn = m_model.multiSsid.accountingWithSlot;
        for (const auto &[column, control] : bound) {
            if (HasColumn(column) && (column != ColAccounting || accountingOwn))
                m_tableBinder->Bind(m_entryOf[column], control);
        }
        // Unbound, the selector gets no labels from the table's option list, so it is filled here.
        // The order matters: OnLoaded sets item 0 for status 0 and item 1 for any other status.
        if (!accountingOwn)
            c.accountingMode->addItems({tr("Disable"), tr("Enable")});
        connect(m_tableBinder, &CPageBinderBase::Loaded, this, &CRadioMultiSsidPage::OnTableRead);
    });
}

// A table without the later columns (BuildTables leaves them out, Mark
// passes over them): no WMM row to show.
void CRadioMultiSsidPage::LeaveOutLaterColumns()
{
    if (!m_model.multiSsid.laterTableColumns)
        m_settingsForm->setRowVisible(m_c->wmm, false);
}

// The record's own time-outs of the reads and writes, where it names them.
void CRadioMultiSsidPage::UseRecordTimeouts()
{
    const MultiSsidModel &mssid = m_model.multiSsid;
    const std::pair<CPageBinder *, int> timeouts[] = {{m_stateBinder, mssid.stateTimeout},
                                                      {m_vlanBinder, mssid.vlanTimeout},
                                                      {m_tableBinder, mssid.tableTimeout},
                                                      {m_intervalBinder, mssid.intervalTimeout}};
    for (const auto &[binder, timeout] : timeouts) {
        // Zero leaves the binder's time-out alone, and a busy binder is passed over so that a
        // request under way keeps the settings it started with.
        if (binder && timeout > 0 && !binder->IsBusy())
            binder->request.timeout = timeout;
    }
}

// Check boxes and radio buttons are connected through clicked and not toggled, so only the user's
// own click runs a handler. The page sets these boxes itself after a read, and with toggled each
// such change would start the chain of handlers again. Code that wants the consequences of a
// change calls the handler directly.
void CRadioMultiSsidPage::Connect()
{
    const Controls &c = *m_c;
    connect(c.enableMssid, &QCheckBox::clicked, this, &CRadioMultiSsidPage::OnEnableMultiSsid);
    connect(c.enableVlan, &QCheckBox::clicked, this, &CRadioMultiSsidPage::OnVlanClicked);
    for (QRadioButton *radio : {m_both, m_11a, m_11g})
        connect(radio, &QRadioButton::clicked, this, &CRadioMultiSsidPage::OnBandRadio);
    for (QRadioButton *radio : {m_lan1, m_lan2})
        connect(radio, &QRadioButton::clicked, this, &CRadioMultiSsidPage::OnEthernetPort);
    for (QCheckBox *box : c.priorityBox)
        connect(box, &QCheckBox::clicked, this, &CRadioMultiSsidPage::OnEnablePriority);
    const std::pair<CNotifyComboBox *, void (CRadioMultiSsidPage::*)()> choices[] = {
        {c.band, &CRadioMultiSsidPage::OnSelchangeBand},
        {c.ssidIndex, &CRadioMultiSsidPage::OnSelchangeSsidIndex},
        {c.security, &CRadioMultiSsidPage::OnSelchangeSecurity},
        {c.keySize, &CRadioMultiSsidPage::OnSelchangeKeySize},
        {c.keyType, &CRadioMultiSsidPage::OnSelchangeKeyType},
        {c.cipher, &CRadioMultiSsidPage::OnSelchangeCipher},
        {c.keyIndex, &CRadioMultiSsidPage::OnSelchangeKeyIndex},
        {c.vlanTagMode, &CRadioMultiSsidPage::UpdateEnables},
        {c.wpaMode, &CRadioMultiSsidPage::OnSelchangeSecurity},
    };
    for (const auto &[combo, handler] : choices)
        connect(combo, &CNotifyComboBox::SelectionChanged, this, handler);
    connect(m_list, &CNotifyListCtrl::Clicked, this, &CRadioMultiSsidPage::OnClickSsidList);
    // A click on the list's empty space selects nothing.
    m_list->viewport()->installEventFilter(this);
    connect(c.apply, &QPushButton::clicked, this, &CRadioMultiSsidPage::OnApply);
    connect(c.remove, &QPushButton::clicked, this, &CRadioMultiSsidPage::OnDelete);
    connect(c.add, &QPushButton::clicked, this, &CRadioMultiSsidPage::OnAdd);
    // The accounting servers are set while accounting is on.
    if (m_model.multiSsid.serversPerSsid)
        connect(c.accountingMode, &CNotifyComboBox::SelectionChanged, this, &CRadioMultiSsidPage::UpdateEnables);
    // Apply and Del wait for the page's writes and reads to end.
    connect(this, &CSettingsPage::BusyChanged, this, [this](bool busy) {
        // Del also needs a chosen row, so the end of a request alone does not enable it.
        m_c->apply->setEnabled(!busy);
        m_c->add->setEnabled(!busy);
        m_c->remove->setEnabled(!busy && m_list->SelectedRow() >= 0);
    });
}

bool CRadioMultiSsidPage::eventFilter(QObject *watched, QEvent *event)
{
    // The event position and indexAt both use the viewport's coordinates, so no mapping is needed.
    // The press is taken here and goes no further, and row -1 tells OnClickSsidList that nothing
    // is chosen.
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress
        && !m_list->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint()).isValid()) {
        m_list->SelectItem(-1);
        OnClickSsidList(-1);
        return true;
    }
    return CPluginPage::eventFilter(watched, event);
}

// ------------------------------------------------------------ the neighbours

int CRadioMultiSsidPage::RadiosAnswering() const
{
    // Answers that every radio of the record is there. PrepareRequests marks the entries of radios
    // beyond this number as invalid, so they are not asked for.
    return Radios();
}

// Zero stands for a mode that can stay beside Multi-SSID; WarnModeChanges treats zero and below
// alike.
int CRadioMultiSsidPage::ApModeIndex(int) const
{
    return 0;
}

// Nonzero means that AP mode 1 may stay beside Multi-SSID. BringModesInLine looks for exactly 1,
// while the warnings only ask whether it is nonzero.
int CRadioMultiSsidPage::MssidWdsSupport() const
{
    return 0;
}

bool CRadioMultiSsidPage::SuperModeOn(int) const
{
    return false;
}

// Called during a slot save for each radio the save covers, between its first table write and the
// AP mode writes. The flag says whether MssidWdsSupport() is 1.
void CRadioMultiSsidPage::BringRadioInLine(int, bool) {}

// The steps returned here run before or after the write of the rest of the row, as apModesAfterRow
// says; an empty list adds nothing.
QList<PageStep> CRadioMultiSsidPage::ApModeWrites()
{
    return {};
}

QList<PageStep> CRadioMultiSsidPage::AfterSlotWrites()
{
    return {};
}

// Callers test for 1, dynamic keys, and for 0, static keys. The -1 given here is neither, so
// 802.1x then counts neither as a user of dynamic keys nor as a user of fixed key slots.
int CRadioMultiSsidPage::WepKeyType(int) const
{
    return -1;
}

QList<PageStep> CRadioMultiSsidPage::NeighbourReads()
{
    return {};
}

// Expected as exactly two texts, the address and then the port. OnLoaded ignores a list of another
// size and leaves both fields as they are.
QStringList CRadioMultiSsidPage::AccountingServer() const
{
    return {};
}

// A negative status means that none is known: OnLoaded then leaves the mode alone, and
// AccountingModeOpen keeps its selector closed.
int CRadioMultiSsidPage::AccountingStatus() const
{
    return -1;
}

// The accounting mode may change where another page holds the status, while
// that status is on or its server is set.
bool CRadioMultiSsidPage::AccountingModeOpen() const
{
    const int status = AccountingStatus();
    return status == 1 || (status == 0 && m_c->accountingServer->text() != QLatin1String("0.0.0.0"));
}

// Reads the priority state at once, outside the order of OnLoaded, and gives 1 when the device
// answered. If the binder is busy or the model has no priority columns it gives 0 and leaves
// m_prioritySupported as it was.
int CRadioMultiSsidPage::LoadPriorityNow()
{
    if (!m_priorityBinder || m_priorityBinder->IsBusy() || !m_model.multiSsid.laterTableColumns
        || m_model.multiSsid.serversPerSsid)
        return 0;
    PrepareRequests();
    for (int radio = 0; radio < Radios(); ++radio)
        m_priorityBinder->VarList().GetAt(radio)->access =
            radio < RadiosAnswering() ? AccessReadWrite : AccessInvalid;
    // The binder is switched to synchronous only for this read, so that success or failure is
    // known on return. Its mode and its error reporting are put back on both paths, since OnLoaded
    // and OnSave use the same binder.
    const CPageBinderBase::Mode mode = m_priorityBinder->GetMode();
    m_priorityBinder->SetMode(CPageBinderBase::Synchronous);
    m_priorityBinder->SetReportsErrors(false);
    try {
        m_priorityBinder->Load();
        m_prioritySupported = true;
    } catch (const CNVException &) {
        // Firmware without priority by SSID: nothing to tell.
        m_prioritySupported = false;
    }
    m_priorityBinder->SetReportsErrors(true);
    m_priorityBinder->SetMode(mode);
    return m_prioritySupported ? 1 : 0;
}

// Runs after each successful state read, before the page follows the states, and also when a
// neighbour asked for the read.
void CRadioMultiSsidPage::StatesRead() {}

// Receives the table reply in place of this page when LoadForNeighbour asked for it, and gets
// failures as well as successes.
void CRadioMultiSsidPage::TableReadForNeighbour(const SnmpResult &) {}

// Called when OnSave returns, whatever came of it. A save that was refused gets here too, and the
// writes of one that started may still be running.
void CRadioMultiSsidPage::AfterApply() {}

// ------------------------------------------------------------ small parts

int CRadioMultiSsidPage::Radios() const
{
    // Held to one or two because the controls and the per-radio fields are arrays of two.
    return qBound(1, m_model.radios, 2);
}

// Counts the primary SSID too: a record with 7 extra SSIDs has 8 slots, numbered 0 to 7.
int CRadioMultiSsidPage::Slots() const
{
    return m_model.multiSsidSlots + 1;
}

CNotifyComboBox *CRadioMultiSsidPage::StateSelector(int radio) const
{
    return m_c->state[radio == 0 ? 0 : 1];
}

CNotifyComboBox *CRadioMultiSsidPage::BandChoice() const
{
    return m_c->band;
}

QCheckBox *CRadioMultiSsidPage::MultiSsidSwitch() const
{
    return m_c->enableMssid;
}

QCheckBox *CRadioMultiSsidPage::VlanSwitch() const
{
    return m_c->enableVlan;
}

CNotifyComboBox *CRadioMultiSsidPage::AccountingModeChoice() const
{
    return m_c->accountingMode;
}

QCheckBox *CRadioMultiSsidPage::PriorityBox(int radio) const
{
    return m_c->priorityBox[radio == 0 ? 0 : 1];
}

int CRadioMultiSsidPage::Band() const
{
    return m_c->band->currentIndex();
}

int CRadioMultiSsidPage::Slot() const
{
    return m_c->ssidIndex->currentIndex();
}

// The list's band column shows this text, and methods that walk the list compare cells with it to
// tell the radios apart. An index other than 1 counts as the first radio.
QString CRadioMultiSsidPage::BandTag(int band) const
{
    return m_model.multiSsid.bandTags.value(band == 1 ? 1 : 0);
}

QLineEdit *CRadioMultiSsidPage::BandInterval() const
{
    return m_c->interval[Band() == 1 ? 1 : 0];
}

void CRadioMultiSsidPage::Enable(std::initializer_list<QWidget *> fields, bool enable)
{
    for (QWidget *field : fields)
        field->setEnabled(enable);
}

// Asks whether the field would show if the page did, so the answer does not change while the page
// itself is hidden. A plain isVisible() would be false for every field then.
bool CRadioMultiSsidPage::Shown(const QWidget *field) const
{
    return field->isVisibleTo(this);
}

// The checks of a save pass over a field that is hidden or disabled, so a leftover value in one of
// them cannot refuse the save.
bool CRadioMultiSsidPage::Usable(const QWidget *field) const
{
    return Shown(field) && field->isEnabled();
}

// Gives every row the full width in Column order, whatever columns the model's table has, so that
// MultiSsidList can index a row by Column without asking. Absent columns come as empty text, apart
// from the interface.
QList<QStringList> CRadioMultiSsidPage::Rows() const
{
    QList<QStringList> rows;
    for (int row = 0; row < m_table->RowCount(); ++row) {
        QStringList texts;
        for (int column = 0; column < kColumns; ++column)
            texts << Cell(row, column);
        rows << texts;
    }
    return rows;
}

// A table without the interface column serves the first radio.
QString CRadioMultiSsidPage::Cell(int row, int column) const
{
    if (!HasColumn(column))
        return column == ColInterface ? QStringLiteral("1") : QString();
    return m_table->ItemText(row, m_entryOf[column]);
}

// ------------------------------------------------------------ reads

void CRadioMultiSsidPage::PrepareRequests()
{
    // Binders at work are skipped throughout, since changing the target or the access marks would
    // reach into a request still waiting for its reply. The record's time-outs are set after the
    // aiming, so they have the last word.
    CPluginPage::PrepareRequests();
    for (CPageBinder *binder :
         {m_priorityBinder, m_intervalBinder, m_radiusBinder, m_stateBinder, m_vlanBinder, m_tableBinder}) {
        if (binder && !binder->IsBusy())
            AimAtModuleAgent(binder);
    }
    UseRecordTimeouts();
    if (m_stateBinder && !m_stateBinder->IsBusy()) {
        // A radio the device lacks is not asked for.
        for (int radio = 1; radio < Radios(); ++radio)
            m_stateBinder->VarList().GetAt(radio)->access =
                radio < RadiosAnswering() ? AccessReadWrite : AccessInvalid;
    }
    if (m_vlanBinder && !m_vlanBinder->IsBusy()) {
        CSnmpVarList &vlan = m_vlanBinder->VarList();
        for (int radio = 1; radio < vlan.GetCount(); ++radio)
            vlan.GetAt(radio)->access = radio < RadiosAnswering() ? AccessReadWrite : AccessInvalid;
    }
}

// The saving flag covers the moments between two steps of a save, when no binder is at work but
// the save has not ended. Without it Apply could be pressed again halfway through.
bool CRadioMultiSsidPage::OwnRequestsBusy() const
{
    if (m_saving)
        return true;
    for (const CPageBinder *binder :
         {m_priorityBinder, m_intervalBinder, m_radiusBinder, m_stateBinder, m_vlanBinder, m_tableBinder}) {
        if (binder && binder->IsBusy())
            return true;
    }
    return false;
}

// Lets another page use this page's states and table. The two flags steer the replies: OnStateRead
// then stops after StatesRead, and OnTableRead hands the table to TableReadForNeighbour. A read
// already under way is not started again, but its reply is redirected too. Gives 1 while a table
// reply is there or expected.
int CRadioMultiSsidPage::LoadForNeighbour()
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
    // A flag stays set only while its binder is still waiting for a reply. Left set with no reply
    // to come, it would divert the next read that this page makes for itself.
    if (!started) {
        m_stateRedirect = m_stateBinder->IsBusy();
        m_tableRedirect = m_tableBinder->IsBusy();
        return 0;
    }
    return result != 0 || m_tableBinder->IsBusy() ? 1 : 0;
}

// The connection test has passed (the base ran it): the reads one after
// another, the other pages' first, as the list's rules need them.
void CRadioMultiSsidPage::OnLoaded(const SnmpResult &)
{
    if (!m_tableBinder)
        return;
    const auto idle = [](CPageBinder *binder) { return [binder] { return !binder->IsBusy(); }; };
    // The priority comes first because its answer decides which rows show and how the list reads
    // its VLAN column. The radio states come before the table, so that when the table arrives the
    // list already knows which radios are on. The reads continue after a failure, so one object
    // the device lacks does not stop the rest.
    QList<PageStep> steps{
        // Firmware without priority by SSID fails this read: nothing to tell.
        PageStep::Read(m_priorityBinder)
            .When([this] { return m_model.multiSsid.laterTableColumns && !m_model.multiSsid.serversPerSsid; })
            .Before([this] {
                // Errors are silenced for this one read and switched on again when its result is
                // in. The access marks are reset because LoadPriorityNow may have left a radio
                // marked as invalid.
                m_priorityBinder->SetReportsErrors(false);
                for (int radio = 0; radio < Radios(); ++radio)
                    m_priorityBinder->VarList().GetAt(radio)->access = AccessReadWrite;
            })
            .ContinueOnFailure()
            .OnResult([this](const SnmpResult &result) {
                m_priorityBinder->SetReportsErrors(true);
                // A skipped read is heard as a success.
                m_prioritySupported = result.code == 0 && m_model.multiSsid.laterTableColumns
                                      && !m_model.multiSsid.serversPerSsid;
                // Keeps what this refresh found. The other flag can be cleared later, when a
                // secondary SSID is chosen on some models, and a save still needs to know that the
                // device has the priority.
                m_priorityCapability = m_prioritySupported;
                ShowPriorityControls(m_prioritySupported);
            }),
    };
    steps << NeighbourReads();
    steps << QList<PageStep>{
        PageStep::Read(m_intervalBinder)
            .When([this] { return !m_model.multiSsid.serversPerSsid; })
            .Before([this] {
                for (int radio = 0; radio < Radios(); ++radio)
                    m_intervalBinder->VarList().GetAt(radio)->access =
                        radio < RadiosAnswering() ? AccessReadWrite : AccessInvalid;
            })
            .ContinueOnFailure()
            .ReportFailureToPage()
            .OnResult([this](const SnmpResult &) {
                // Remembered as read, so that WarnIntervalAndKeySlots can tell whether the user
                // changed the interval.
                for (int radio = 0; radio < 2; ++radio)
                    m_loadedInterval[radio] = m_c->interval[radio]->text();
            }),
        PageStep::Read(m_radiusBinder)
            .When([this] { return !m_model.multiSsid.serversPerSsid; })
            .ContinueOnFailure()
            .ReportFailureToPage()
            .OnResult([this](const SnmpResult &) {
                // The 802.1x rows show the same server.
                m_c->xradiusServer->setText(m_c->radiusServer->text());
                // Only the "radiusServer" set is bound, so the 802.1x copies are filled by hand
                // from it.
                m_c->xradiusPort->setText(m_c->radiusPort->text());
                m_c->xradiusSecret->setText(m_c->radiusSecret->text());
                const QStringList accounting = AccountingServer();
                if (accounting.size() == 2) {
                    m_c->accountingServer->setText(accounting[0]);
                    m_c->accountingPort->setText(accounting[1]);
                }
                if (const int status = AccountingStatus(); status >= 0)
                    m_c->accountingMode->setCurrentIndex(status == 0 ? 0 : 1);
            }),
        PageStep::Read(m_vlanBinder)
            .When([this, idle] { return !m_model.multiSsid.serversPerSsid && idle(m_vlanBinder)(); })
            .ContinueOnFailure(),
        PageStep::Read(m_stateBinder).When(idle(m_stateBinder)).ContinueOnFailure(),
        PageStep::Read(m_tableBinder).When(idle(m_tableBinder)).ContinueOnFailure(),
    };
    RunInOrder(steps);
}

// A failure clears the redirect, or the next read for this page would be taken for a neighbour's.
// A success allows the AP mode warnings again, since the states may have changed on the device.
void CRadioMultiSsidPage::OnStateRead(const SnmpResult &result)
{
    if (result.code != 0) {
        m_stateRedirect = false;
        ShowStatus(result.message);
        return;
    }
    ShowStatus(tr("Get OK."));
    m_warningPending[0] = m_warningPending[1] = true;
    StatesRead();
    if (m_stateRedirect) {
        m_stateRedirect = false;
        return;
    }
    SyncFromState();
}

// The redirect is looked at before the result code, so a neighbour that asked for the table also
// hears that its read failed.
void CRadioMultiSsidPage::OnTableRead(const SnmpResult &result)
{
    if (m_tableRedirect) {
        m_tableRedirect = false;
        TableReadForNeighbour(result);
        return;
    }
    if (result.code != 0) {
        ShowStatus(result.message);
        return;
    }
    ShowStatus(tr("Get OK."));
    SyncFromState();
}

// Both the state and the table reply end here. The states go into the switches first, because
// OnVlanState works from the switches: it starts the chain that picks the row, fills the selectors
// and rebuilds the list. Running it after each reply keeps the page right whichever comes last.
void CRadioMultiSsidPage::SyncFromState()
{
    if (m_model.multiSsid.switchesPerBand)
        ShowBandSwitches();
    else
        ShowStateOnRadios(StateSelector(0)->currentIndex(), Radios() > 1 ? StateSelector(1)->currentIndex() : -1);
    OnVlanState();
}

// Switches by band: the boxes show the chosen band's states.
void CRadioMultiSsidPage::ShowBandSwitches()
{
    // The boxes only mirror the selectors and the VLAN holders, where index 1 means on. setChecked
    // does not raise clicked, so showing a state does not set one.
    const int band = Band() == 1 ? 1 : 0;
    m_c->enableMssid->setChecked(StateSelector(band)->currentIndex() == 1);
    m_c->enableVlan->setChecked(m_c->vlan[band]->currentIndex() == 1);
}

// Takes each radio's state index, 1 for on, and -1 for a radio that is not there. States 1 and 0
// choose the first radio's button, 0 and 1 the second's, 1 and 1 "both". A single radio counts as
// "both", and with none on the switch goes off.
void CRadioMultiSsidPage::ShowStateOnRadios(int a, int g)
{
    if (a != 1 && g != 1) {
        m_both->setChecked(true);
        m_c->enableMssid->setChecked(false);
        return;
    }
    m_c->enableMssid->setChecked(true);
    if ((a == 1 && g == 1) || Radios() < 2)
        m_both->setChecked(true);
    else if (a == 1)
        m_11a->setChecked(true);
    else
        m_11g->setChecked(true);
}

// The accounting rows show whatever the answer was, unless the record ties them to the priority.
// The hidden boxes only hold the facts; UpdateConditions is what shows and hides the rows.
void CRadioMultiSsidPage::ShowPriorityControls(bool shown)
{
    m_c->prioritySupport->setChecked(shown);
    m_c->accountingShown->setChecked(shown || !m_model.multiSsid.accountingNeedsPriority);
    UpdateConditions();
}

// ------------------------------------------------------------ the list

void CRadioMultiSsidPage::FillSsidList()
{
    // Rebuilt from the hidden table each time, so the list has no state of its own. A radio counts
    // as on by the word "Enable" in its selector, which makes the labels part of the rule.
    m_list->DeleteAllItems();
    MultiSsidList::ListView view;
    for (int radio = 0; radio < Radios(); ++radio)
        view.radioOn << (StateSelector(radio)->currentText() == QLatin1String("Enable"));
    view.band = Band();
    view.vlanOn = m_c->enableVlan->isChecked();
    view.prioritySupported = m_prioritySupported;
    view.slotsPerRadio = Slots();
    const QList<QStringList> table = Rows();
    for (const MultiSsidList::ListEntry &entry : MultiSsidList::Entries(m_model.multiSsid, table, view)) {
        // OnEnablePriority needs to know whether the primary SSID's WMM is off, and that row is
        // not the selected one then. The index is kept here per radio; a label that is not found
        // counts as 0, which is off.
        if (entry.cells.value(0) == QLatin1String("Primary"))
            m_primaryWmm[entry.radio] = qMax(0, MssidStartingWith(m_c->wmm, table[entry.tableRow].value(ColWmm)));
        m_list->AppendRow(entry.cells);
    }
}

// Turns a list row back into a band and an index, then loads that SSID. A row out of range, such
// as the -1 from a click on empty space, only closes Del. Del opens for the primary row too, but
// OnDelete turns that one away.
void CRadioMultiSsidPage::OnClickSsidList(int row)
{
    if (row < 0 || row >= m_list->RowCount()) {
        m_c->remove->setEnabled(false);
        return;
    }
    // "Multi-SSID3" in the list becomes "Multi-SSID 3", the selector's wording. "Primary" needs no
    // change, because it is the beginning of "Primary SSID".
    QString index = m_list->ItemText(row, 0);
    index.replace(QLatin1String("Multi-SSID"), QLatin1String("Multi-SSID "));
    const int slot = MssidStartingWith(m_c->ssidIndex, index);
    if (slot >= 0)
        m_c->ssidIndex->setCurrentIndex(slot);
    const QString band = m_list->ItemText(row, 2);
    for (int radio = 0; radio < Radios(); ++radio) {
        if (band == BandTag(radio))
            m_c->band->setCurrentIndex(radio);
    }
    OnSelchangeSsidIndex();
    m_c->remove->setEnabled(!IsBusy());
}

void CRadioMultiSsidPage::OnSelchangeSsidIndex()
{
    // Is -1 when the table has no row for this slot, and the hidden table then keeps the selection
    // it had. The limit of a key kept as typed is opened up before the row is selected, since a
    // line edit cuts text to its maximum length.
    const int row = TableRow(Band(), Slot());
    const MultiSsidModel &mssid = m_model.multiSsid;
    // A key as typed comes whole; its size then sets the limit.
    if (row >= 0 && mssid.keysAsTyped)
        m_c->key->setMaxLength(32767);
    // Selecting the row puts its values into the bound controls. All the steps below read those
    // controls, so none of them may move ahead of this one.
    if (row >= 0)
        m_table->SelectItem(row);
    if (row >= 0 && mssid.serversPerSsid)
        ShowOwnServers();
    // The visible selector offers the record's ciphers and the bound one the device's labels, so
    // the choice is carried over by text. A cipher the record does not offer shows as the first
    // item.
    const int cipher = MssidStartingWith(m_c->cipher, m_c->cipherBound->currentText());
    m_c->cipher->setCurrentIndex(cipher >= 0 ? cipher : 0);
    FillSecurityCombo();
    OnSelchangeSecurity();
    if (mssid.keysAsTyped)
        ShowKeySizeAsTyped();
    else
        ShowKeySize();
    // Comes after the key size has been set, because it works out the key's length limit from the
    // size and the type.
    OnSelchangeKeySize();
    FillKeyIndexCombo();
    ShowEthernetPort();
}

// The row's secrets stand confirmed as read, and a server the device keeps
// as no address shows empty.
void CRadioMultiSsidPage::ShowOwnServers()
{
    const Controls &c = *m_c;
    // The limit is copied first; otherwise a longer key would be cut in the confirm field and then
    // no longer match.
    c.confirmKey->setMaxLength(c.key->maxLength());
    c.confirmKey->setText(c.key->text());
    c.confirmPassPhrase->setText(c.passPhrase->text());
    QLineEdit *const servers[] = {c.radiusServer, c.backupServer, c.accountingServer, c.backupAccountingServer};
    for (QLineEdit *server : servers) {
        // The cast holds because all four fields come from rows of kind IpAddress, although
        // Controls keeps two of them as plain line edits.
        if (server->text() == QLatin1String("0.0.0.0"))
            static_cast<CNotifyIPAddressCtrl *>(server)->ClearAddress();
    }
}

// ------------------------------------------------------------ the rules

void CRadioMultiSsidPage::OnEnableMultiSsid()
{
    FollowMultiSsidSwitch(true);
}

// `setStates`: the switch sets the radios' Multi-SSID states (the user's
// choice); false: the page follows the states as they stand.
void CRadioMultiSsidPage::FollowMultiSsidSwitch(bool setStates)
{
    const Controls &c = *m_c;
    const bool on = c.enableMssid->isChecked();
    const MultiSsidModel &mssid = m_model.multiSsid;
    const bool perBand = mssid.switchesPerBand;
    const int band = Band() == 1 ? 1 : 0;
    if (on) {
        // With a single radio covered, the band is fixed to it by OnBandRadio, so there is nothing
        // to choose here.
        c.band->setEnabled((perBand || m_both->isChecked()) && !mssid.oneBandShown);
        // A table without the later columns has no priority by SSID.
        Enable({c.priorityBox[0], c.priorityBox[1]}, m_model.multiSsid.laterTableColumns);
    } else {
        // Multi-SSID off takes the priority away with it. With switches by band only the chosen
        // band loses its tick, since the other one may still be on.
        for (int radio = 0; radio < 2; ++radio) {
            if (perBand && radio != band)
                continue;
            c.priorityBox[radio]->setChecked(false);
            c.priorityBox[radio]->setEnabled(false);
        }
        c.band->setEnabled(perBand);
        // Switching off allows the AP mode warnings again, so they are told once more the next
        // time it is switched on.
        m_warningPending[0] = m_warningPending[1] = true;
    }
    const int state = on ? 1 : 0;
    if (setStates && perBand) {
        StateSelector(band)->setCurrentIndex(state);
    } else if (setStates) {
        // Each radio is covered unless the other one's button is chosen. Switched on with the
        // first radio's button the states become 1 and 0, with "both" 1 and 1; switched off, they
        // are all 0.
        const bool first = !m_11g->isChecked();
        const bool second = !m_11a->isChecked();
        StateSelector(0)->setCurrentIndex(first ? state : 0);
        if (Radios() > 1)
            StateSelector(1)->setCurrentIndex(second ? state : 0);
    }
    // Needs the states set above, and so does the list below, which leaves out the SSIDs of a
    // radio whose state is off. The warnings come last, when the page already shows the new state.
    OnSelchangeSsidIndex();
    if (!on) {
        m_list->DeleteAllItems();
    } else {
        FillSsidList();
        WarnModeChanges();
    }
}

// Moves the band selector to the one radio the save covers and locks it there, so the SSID being
// edited belongs to a covered radio. Only "both" leaves the choice open.
void CRadioMultiSsidPage::OnBandRadio()
{
    if (m_11a->isChecked()) {
        m_c->band->setCurrentIndex(0);
        m_c->band->setEnabled(false);
    } else if (m_11g->isChecked()) {
        m_c->band->setCurrentIndex(1);
        m_c->band->setEnabled(false);
    } else {
        m_c->band->setEnabled(!m_model.multiSsid.oneBandShown);
    }
    OnSelchangeBand();
}

void CRadioMultiSsidPage::OnSelchangeBand()
{
    if (m_model.multiSsid.switchesPerBand) {
        // The boxes show the band's states before they rule the page.
        ShowBandSwitches();
        OnVlanState();
        return;
    }
    // The states follow from the switch and the radio buttons, and a new band changes neither.
    // What this does for the band is to select its row and fill the list again.
    OnEnableMultiSsid();
    // The priority box of the band shows (a condition on the band).
    UpdateConditions();
}

// With VLAN on: the tag mode is chosen only for RADIUS security (otherwise
// "Manual"), and the VLAN ID is typed unless the tag comes dynamically.
void CRadioMultiSsidPage::EnableVlanTagFields()
{
    const Controls &c = *m_c;
    const QString security = c.security->currentText();
    const bool radius = m_model.multiSsid.vlanTagModeEnterpriseOnly ? MssidHas(security, "Enterprise")
                                                                      : MssidRadiusText(security);
    if (!radius)
        c.vlanTagMode->setCurrentIndex(0);
    c.vlanTagMode->setEnabled(radius);
    c.ethNoTag->setEnabled(true);
    // Tag mode index 1 closes the ID field only with priority support, because the row with the
    // tag mode is hidden without it. A leftover index there could otherwise lock the field with
    // nothing on the page to explain it.
    c.vlanId->setEnabled(!(m_prioritySupported && c.vlanTagMode->currentIndex() == 1));
}

// The user's tick. Switches by band: the band's VLAN state follows it, and
// ticked it switches that band's Multi-SSID on.
void CRadioMultiSsidPage::OnVlanClicked()
{
    if (m_model.multiSsid.switchesPerBand) {
        const bool on = m_c->enableVlan->isChecked();
        // With switches by band the binder holds the hidden selectors and not this check box, so
        // the tick has to be copied to the band's selector for a save to write it.
        m_c->vlan[Band() == 1 ? 1 : 0]->setCurrentIndex(on ? 1 : 0);
        if (on) {
            // Setting the box does not raise clicked, hence the direct call, which also puts the
            // band's Multi-SSID state to on.
            m_c->enableMssid->setChecked(true);
            OnEnableMultiSsid();
        }
    }
    OnVlanState();
}

void CRadioMultiSsidPage::OnVlanState()
{
    QCheckBox *box = m_c->enableMssid;
    const bool on = m_c->enableVlan->isChecked();
    const bool perBand = m_model.multiSsid.switchesPerBand;
    // Switches by band: the page follows the band's states as they stand
    // (a read, another band chosen); only the user's tick sets them.
    if (perBand)
        FollowMultiSsidSwitch(false);
    if (on) {
        EnableVlanTagFields();
        // VLAN runs with Multi-SSID on: the switch is shown on and locked.
        // Where one VLAN state serves every radio, Multi-SSID goes on for all.
        box->setChecked(true);
        // Once the box is locked, the user has to switch VLAN off before Multi-SSID can be
        // switched off.
        box->setEnabled(false);
        if (!perBand)
            m_both->setChecked(true);
    } else {
        m_c->vlanId->setEnabled(false);
        box->setEnabled(true);
    }
    if (perBand) {
        UpdateConditions();
        return;
    }
    Enable({m_both, m_11a, m_11g}, !on);
    // Ends in OnEnableMultiSsid by way of OnSelchangeBand, which writes the radio states from the
    // box and buttons set above, selects the row and fills the list. Setting the boxes alone would
    // leave the states as they were.
    OnBandRadio();
}

// Works from the outside in: the Multi-SSID switch, then VLAN, then the slot, and last the kind of
// security in UpdateSecurityEnables. With the switch off all of it closes at once, whatever the
// slot or security says.
void CRadioMultiSsidPage::UpdateEnables()
{
    const Controls &c = *m_c;
    if (c.enableMssid->isChecked()) {
        Enable({c.ssidIndex, m_list}, true);
        if (c.enableVlan->isChecked())
            EnableVlanTagFields();
        else
            Enable({c.vlanTagMode, c.ethNoTag, c.vlanId}, false);
        UpdateSsidEnables();
        return;
    }
    Enable({c.vlanId, c.vlanTagMode, c.ethNoTag, c.ssidIndex, c.security, c.ssid, c.keySize, c.keyIndex, c.keyType,
            c.key, c.cipher, c.interval[0], c.interval[1], c.passPhrase, c.radiusServer, c.accountingMode,
            c.accountingServer, c.accountingPort, c.radiusPort, c.radiusSecret, c.cipherBound, c.xradiusServer,
            c.xradiusPort, c.xradiusSecret, c.remove, m_list, m_lan1, m_lan2, c.broadcast, c.wmm, c.priority},
           false);
    EnableOwnServers(false, false, false, false);
}

// The rows of a model whose SSIDs have servers of their own.
void CRadioMultiSsidPage::EnableOwnServers(bool wep, bool passPhrase, bool enterprise, bool accounting)
{
    const Controls &c = *m_c;
    // These three hold for any model, since their rows are hidden where they do not apply. What
    // follows the test below is for models with servers per SSID; elsewhere the same fields only
    // show the radio's values and must stay closed.
    c.confirmKey->setEnabled(wep);
    c.confirmPassPhrase->setEnabled(passPhrase);
    c.wpaMode->setEnabled(passPhrase || enterprise);
    if (!m_model.multiSsid.serversPerSsid)
        return;
    // Opens fields that the callers have just closed, so it has to run after their general Enable
    // calls.
    c.interval[0]->setEnabled(passPhrase || enterprise);
    Enable({c.radiusServer, c.radiusPort, c.radiusSecret, c.backupServer, c.backupPort, c.backupSecret,
            c.accountingMode},
           enterprise);
    Enable({c.accountingServer, c.accountingPort, c.accountingSecret, c.backupAccountingServer,
            c.backupAccountingPort, c.backupAccountingSecret},
           enterprise && accounting);
}

void CRadioMultiSsidPage::UpdateSsidEnables()
{
    const Controls &c = *m_c;
    const bool priorityOn = PriorityBox(Band() == 1 ? 1 : 0)->isChecked();
    // Also taken when no index is chosen, where Slot() is -1.
    if (Slot() <= 0) {
        // The primary SSID's name and security belong to the radio's page.
        Enable({c.security, c.ssid, c.keySize, c.keyIndex, c.keyType, c.key, c.cipher, c.interval[0], c.interval[1],
                c.passPhrase, c.radiusServer, c.accountingMode, c.accountingServer, c.accountingPort, c.radiusPort,
                c.radiusSecret, c.cipherBound, c.xradiusServer, c.xradiusPort, c.xradiusSecret, m_lan1, m_lan2,
                c.broadcast, c.wmm},
               false);
        // These lines refine the general closing above. The accounting mode is opened first and
        // then closed again by EnableOwnServers on a model whose SSIDs have their own servers.
        c.priority->setEnabled(priorityOn);
        c.accountingMode->setEnabled(AccountingModeOpen());
        EnableOwnServers(false, false, false, false);
        return;
    }
    c.security->setEnabled(MssidWdsSupport() == 0 || Band() >= 0);
    Enable({c.ssid, m_lan1, c.broadcast}, true);
    // While the priority is on, it governs WMM: OnEnablePriority sets WMM to on and the selector
    // is closed here, while the priority level opens. With the priority off it is the other way
    // round.
    if (m_prioritySupported) {
        c.wmm->setEnabled(!priorityOn);
        c.priority->setEnabled(priorityOn);
    } else {
        c.wmm->setEnabled(true);
    }
    // Comes after the lines above, which still go by the answer of the last read. From then on
    // OnSave leaves the priority write out, until a priority read succeeds again.
    if (m_model.multiSsid.priorityClearedBySecondary)
        m_prioritySupported = false;
    UpdateSecurityEnables();
}

// Gives the position of the chosen security among the items of the bound authentication selector,
// or -1 for none. Callers rely on the order of those items: 0 to 2 are WEP, 3, 5 and 7 use a pass
// phrase, 4, 6 and 8 a RADIUS server, and 9 is 802.1x.
int CRadioMultiSsidPage::SecurityKind() const
{
    if (m_model.securityBySelectors) {
        if (m_c->security->currentIndex() <= 0)
            return -1;
        return m_c->authentication->findText(
            RadioRules::KindOfSelectors(RadioRules::SecuritySelectors{m_c->security->currentText(), m_c->wpaMode->currentText()}));
    }
    return MssidStartingWith(m_c->authentication, m_c->security->currentText());
}

// Opens only what the kind of security needs. Kinds -1 and 9 are in none of the three groups, so
// for no security and for 802.1x the key, pass phrase, cipher and server fields are all closed.
void CRadioMultiSsidPage::UpdateSecurityEnables()
{
    const Controls &c = *m_c;
    const int kind = SecurityKind();
    const bool wep = kind >= 0 && kind <= 2;
    const bool passPhrase = kind == 3 || kind == 5 || kind == 7;
    const bool enterprise = kind == 4 || kind == 6 || kind == 8;
    Enable({c.keySize, c.keyType, c.keyIndex, c.key}, wep);
    c.cipher->setEnabled(passPhrase || enterprise);
    Enable({c.interval[0], c.interval[1], c.passPhrase}, passPhrase);
    Enable({c.radiusServer, c.radiusPort, c.radiusSecret, c.accountingMode, c.accountingServer, c.accountingPort,
            c.cipherBound, c.xradiusServer, c.xradiusPort, c.xradiusSecret},
           false);
    c.accountingMode->setEnabled(enterprise && AccountingModeOpen());
    m_lan2->setEnabled(!enterprise && m_model.multiSsid.ethernetPorts);
    if (enterprise) {
        // An enterprise SSID can only be on LAN1. Checking the button from code raises no click,
        // so the bound port number has to be updated by the call that follows.
        m_lan1->setChecked(true);
        OnEthernetPort();
    }
    // Last on purpose: on a model with servers per SSID it reopens the interval and the server
    // fields that the lines above closed.
    EnableOwnServers(wep, passPhrase, enterprise, c.accountingMode->currentText() != QLatin1String("Disable"));
}

void CRadioMultiSsidPage::FillSecurityCombo()
{
    const Controls &c = *m_c;
    // Clearing and refilling would otherwise report selections the user never made. The caller
    // runs OnSelchangeSecurity itself once the right item is chosen.
    QSignalBlocker quiet(c.security);
    // Security by two selectors: the kind the row holds shows as a choice
    // and a WPA mode.
    if (m_model.securityBySelectors) {
        QSignalBlocker quietModes(c.wpaMode);
        const QStringList modes = RadioRules::MultiSsidWpaModes(m_model, ApModeIndex(0));
        const RadioRules::SecuritySelectors shown = RadioRules::MultiSsidSelectorsOfKind(
            c.authentication->currentText(), c.encryption->currentText() == QLatin1String("Enable"), modes);
        c.security->clear();
        c.security->addItems(RadioRules::MultiSsidSelectorChoices());
        // A kind the choices do not contain falls back to the first item, and so does the WPA
        // mode.
        c.security->setCurrentIndex(qMax(0, c.security->findText(shown.security)));
        c.wpaMode->clear();
        c.wpaMode->addItems(modes);
        c.wpaMode->setCurrentIndex(qMax(0, c.wpaMode->findText(shown.wpaMode)));
        return;
    }
    PageHelpers::MultiSsidSecurity entry;
    entry.authentication = c.authentication->currentText();
    entry.authenticationIndex = c.authentication->currentIndex();
    entry.primary = Slot() == 0;
    entry.encrypted = c.encryption->currentText() == QLatin1String("Enable");
    // The enterprise kinds need the radio's RADIUS server, which the
    // primary SSID uses already.
    const int band = Band();
    // Looks for the primary SSID's row of this band, which has the radio's number from 1 as its
    // interface and "1" as its index. For band 0 that is interface "1", index "1". Without such a
    // row the entry keeps its default for the enterprise kinds.
    if (band >= 0) {
        const QString radio = QString::number(band + 1);
        for (int row = 0; row < m_table->RowCount(); ++row) {
            if (Cell(row, ColInterface) != radio || Cell(row, ColIndex) != QLatin1String("1"))
                continue;
            entry.enterprise = RadioRules::PrimaryHasRadius(
                Cell(row, ColAuthentication), WepKeyType(band) == 1,
                Cell(row, ColEncryption), Cell(row, ColKeyIndex));
            break;
        }
    }
    PageHelpers::FillMultiSsidSecurity(c.security, entry);
}

void CRadioMultiSsidPage::OnSelchangeSecurity()
{
    const Controls &c = *m_c;
    // The encryption selector is hidden and follows the security: the first item, no security,
    // turns it off and any other turns it on.
    c.encryption->setCurrentIndex(c.security->currentIndex() > 0 ? 1 : 0);
    // No security gives -1, which is raised to 0 so that the key rows show; UpdateEnables then
    // keeps them closed.
    const int kind = qMax(0, SecurityKind());
    static const char *const kTitles[] = {QT_TR_NOOP("Key Settings"), QT_TR_NOOP("PassPhrase Settings"),
                                          QT_TR_NOOP("Radius Server Settings"), QT_TR_NOOP("802.1x Settings")};
    // Sorts the kinds into the four classes that also index the titles. Kind 5 is odd and shows
    // the pass phrase, kind 6 is even and shows the RADIUS rows. Kind 9 has to be tested before
    // the odd ones, or 802.1x would show pass phrase rows.
    const int group = kind <= 2   ? kMssidKeyClass
                      : kind == 9 ? kMssidDot1xClass
                      : (kind % 2 == 1) ? kMssidPhraseClass
                                        : kMssidRadiusClass;
    m_security->setTitle(tr(kTitles[group]));
    const int boxes = m_model.multiSsid.secretShowBoxes ? 1 : 0;
    const int shared = m_model.multiSsid.dot1xSharesRadiusRows ? 1 : 0;
    // The counterpart of MssidViews. RADIUS on the second band, with "Show" boxes and separate
    // 802.1x rows, gives 2 + 4 * (1 + 2 * 1) = 14.
    c.securityView->setCurrentIndex(group
                                    + kMssidClasses * ((Band() == 1 ? 1 : 0) + kMssidBands * (boxes + 2 * shared)));
    UpdateConditions();
    // The frame keeps the height of the rows it shows, measured once they
    // are laid out; the page scrolls. The page is laid out again at once:
    // until then the rows would keep the places of those hidden.
    if (QLayout *rows = m_security->layout())
        rows->activate();
    m_security->setMinimumHeight(m_security->sizeHint().height());
    UpdateEnables();
    if (QLayout *page = layout())
        page->activate();
}

void CRadioMultiSsidPage::FillKeyIndexCombo()
{
    const int current = m_table->SelectedRow();
    if (current < 0)
        return;
    const QString own = QString::number((Band() == 1 ? 1 : 0) + 1);
    bool wpa = false;
    bool dynamic = false;
    for (int row = 0; row < m_table->RowCount(); ++row) {
        if (row == current || Cell(row, ColInterface) != own
            || !MssidHas(Cell(row, ColState), "Enable")
            || MssidHas(Cell(row, ColEncryption), "Disable")
            || MssidIsWepLabel(Cell(row, ColAuthentication)))
            continue;
        if (Cell(row, ColAuthentication) == QLatin1String("802.1x")) {
            if (WepKeyType(Band()) == 1)
                dynamic = true;
        } else {
            wpa = true;
        }
    }
    // SSIDs with their own servers keep no WEP slots for WPA.
    const QStringList items = m_model.multiSsid.serversPerSsid
                                  ? QStringList{tr("First"), tr("Second"), tr("Third"), tr("Fourth")}
                                  : PageHelpers::FreeWepKeySlots(wpa, dynamic);
    QComboBox *keyIndex = m_c->keyIndex;
    // Refilled without signals, so the bound holder keeps the slot the device reported even when
    // that slot is no longer on offer and the first item shows. A pick by the user or WarnKeyInUse
    // carries the shown slot over.
    QSignalBlocker quiet(keyIndex);
    keyIndex->clear();
    keyIndex->addItems(items);
    const int chosen = MssidStartingWith(keyIndex, m_c->keyIndexValue->currentText());
    keyIndex->setCurrentIndex(chosen >= 0 ? chosen : 0);
}

// Matched by text because the two selectors need not have the same items. If only "First" and
// "Fourth" are on offer, "Fourth" is item 1 here but not necessarily item 1 of the bound one.
void CRadioMultiSsidPage::OnSelchangeKeyIndex()
{
    const int item = MssidStartingWith(m_c->keyIndexValue, m_c->keyIndex->currentText());
    if (item >= 0)
        m_c->keyIndexValue->setCurrentIndex(item);
}

// The bound selector has the device's labels, so the position may differ and the text decides. A
// cipher unknown there leaves the bound value as it was.
void CRadioMultiSsidPage::OnSelchangeCipher()
{
    const int item = MssidStartingWith(m_c->cipherBound, m_c->cipher->currentText());
    if (item >= 0)
        m_c->cipherBound->setCurrentIndex(item);
}

// The key's maximum length is also the length that CheckKeyAndMarkEntries demands, so it has to be
// brought up to date whenever the size or the type changes.
void CRadioMultiSsidPage::OnSelchangeKeySize()
{
    PageHelpers::LimitMultiSsidKey(m_c->key, m_c->keySize, m_c->keyType);
    m_c->confirmKey->setMaxLength(m_c->key->maxLength());
}

// The field may hold the key as hexadecimal codes, which make no sense as typed characters, so a
// change to ASCII empties it. Keys kept as typed are never turned into codes and can stay.
void CRadioMultiSsidPage::OnSelchangeKeyType()
{
    if (m_c->keyType->currentText() == QLatin1String("ASCII") && !m_model.multiSsid.keysAsTyped)
        m_c->key->clear();
    OnSelchangeKeySize();
}

void CRadioMultiSsidPage::ShowKeySize()
{
    QLineEdit *key = m_c->key;
    // Counts the hexadecimal digits as the device sends them, and the size is worked out from that
    // number. It has to be taken before an ASCII key is turned back into its characters, which are
    // only half as many.
    const qsizetype length = key->text().size();
    key->setMaxLength(32767);
    m_c->keySize->setCurrentIndex(PageHelpers::WepKeySize(length));
    if (m_c->keyType->currentText() == QLatin1String("ASCII"))
        PageHelpers::HexToTextInWnd(key);
}

// The key's size by its length in its type; the third size stays on offer
// only while a key of that size is loaded, which keeps its limit for the
// length check.
void CRadioMultiSsidPage::ShowKeySizeAsTyped()
{
    constexpr int kThirdSize = 2;
    CNotifyComboBox *keySize = m_c->keySize;
    const int size = RadioRules::WepKeySizeOfLength(m_c->key->text().size(),
                                                    m_c->keyType->currentText() == QLatin1String("ASCII"), 0);
    const QString third = m_model.keySizes.value(kThirdSize);
    const int offered = keySize->findText(third);
    // Adding or removing the item must not count as the user choosing a size; the caller applies
    // the new limit itself with OnSelchangeKeySize.
    QSignalBlocker quiet(keySize);
    if (size == kThirdSize && offered < 0)
        keySize->addItem(third);
    else if (size != kThirdSize && offered >= 0)
        keySize->removeItem(offered);
    keySize->setCurrentIndex(size);
}

void CRadioMultiSsidPage::ShowEthernetPort()
{
    // The field holds 1 or 2, and text that is no number counts as 1. A closed LAN2 button forces
    // LAN1 whatever the row says, so this has to run after the fields have been enabled for the
    // SSID.
    const int port = m_lan2->isEnabled() ? PageHelpers::ParseNumber(m_c->ethernet->text(), 1) - 1 : 0;
    (port == 1 ? m_lan2 : m_lan1)->setChecked(true);
}

// The field, not the buttons, is what the table binder writes: "2" for LAN2 and "1" otherwise.
void CRadioMultiSsidPage::OnEthernetPort()
{
    m_c->ethernet->setText(QString::number(m_lan2->isChecked() ? 2 : 1));
}

// The priority cannot run without WMM, so ticking the box switches WMM on for the SSID shown. The
// notice depends on the primary SSID's WMM as it was when the list was last filled.
void CRadioMultiSsidPage::OnEnablePriority()
{
    const int band = Band() == 1 ? 1 : 0;
    if (PriorityBox(band)->isChecked()) {
        m_c->wmm->setCurrentIndex(1);
        if (m_primaryWmm[band] == 0 && m_model.multiSsid.priorityWmmNotice)
            ModalSeam::Information(this, tr("If you enable Priority, WMM will be enabled."));
    }
    UpdateEnables();
}

// Only tells what a save will do to the AP mode and the super mode; it changes nothing. Each radio
// has its own flag, and once told the warning stays quiet until the states are read again or
// Multi-SSID is switched off.
void CRadioMultiSsidPage::WarnModeChanges()
{
    const int a = ApModeIndex(0);
    const int g = Radios() > 1 && RadiosAnswering() > 1 ? ApModeIndex(1) : 0;
    const bool support = MssidWdsSupport() != 0;
    const auto inLine = [support](int mode) { return mode <= 0 || (support && mode == 1); };
    if (m_both->isChecked()) {
        if (!m_warningPending[0] && !m_warningPending[1])
            return;
        const bool superMode = SuperModeOn(0) || (Radios() > 1 && SuperModeOn(1));
        // True when both radios can keep their AP mode. Modes 1 and 0 pass with WDS support and
        // leave at most the super mode to mention; without support, mode 1 on either radio is
        // enough to fail.
        if ((a <= 0 && g <= 0) || (support && a <= 1 && g <= 1)) {
            if (superMode)
                ModalSeam::Information(this, tr("If you enable Multi-SSID,Super Mode will be disabled!"));
        } else if (superMode) {
            ModalSeam::Information(
                this, tr("If you enable Multi-SSID,AP Mode will be Access Point and Super Mode will be disabled!"));
        } else if (!m_model.multiSsid.apModeWarning.isEmpty()) {
            ModalSeam::Information(this, m_model.multiSsid.apModeWarning);
        }
        m_warningPending[0] = m_warningPending[1] = false;
        return;
    }
    const int radio = m_11a->isChecked() ? 0 : m_11g->isChecked() ? 1 : -1;
    if (radio < 0 || !m_warningPending[radio])
        return;
    const QString name = m_model.multiSsid.radioNames.value(radio);
    const int mode = radio == 0 ? a : g;
    if (inLine(mode)) {
        if (SuperModeOn(radio))
            ModalSeam::Information(this, tr("If you enable Multi-SSID,Super Mode in %1 will be disabled!").arg(name));
    } else if (SuperModeOn(radio)) {
        ModalSeam::Information(
            this, tr("If you enable Multi-SSID,AP Mode will be Access Point and Super Mode will be disabled in %1!")
                      .arg(name));
    } else {
        ModalSeam::Information(this, tr("If you enable Multi-SSID,AP Mode in %1 will be Access Point!").arg(name));
    }
    m_warningPending[radio] = false;
}

// ------------------------------------------------------------ checks

void CRadioMultiSsidPage::Mark(int column, int access)
{
    // Columns the model lacks are passed over, so the checks can mark any Column without asking
    // about the layout first.
    if (HasColumn(column))
        m_tableBinder->VarList().GetAt(m_entryOf[column])->access = access;
}

// Entries a write leaves out are read-only, never left out of the list:
// the hidden list's columns follow the entries.
void CRadioMultiSsidPage::MarkTable(int from, int to, int access)
{
    for (int entry = from; entry <= to; ++entry)
        Mark(entry, access);
}

// A table kept per radio: the chosen band's entry is written, the other
// radio's marked `otherAccess`.
void CRadioMultiSsidPage::MarkBand(CPageBinder *binder, int otherAccess)
{
    const int band = Band() == 1 ? 1 : 0;
    for (int radio = 0; radio < Radios(); ++radio)
        binder->VarList().GetAt(radio)->access = radio == band ? AccessReadWrite : otherAccess;
}

// Gives false in every case, so that a check can report and stop in one return statement.
bool CRadioMultiSsidPage::Refuse(const QString &message, QWidget *field, bool selectAll)
{
    CSettingsPage::Refuse(PageCheck(message, field, selectAll));
    return false;
}

// Every check of the slot, with the entries it marks; false (with its
// message) when one refuses.
bool CRadioMultiSsidPage::CheckSlot()
{
    // The order is part of the work: the hidden selectors have to match the visible ones before
    // the later checks read them. OnSave has marked all columns read-only beforehand, so only what
    // gets marked here and in the methods called goes to the device.
    const Controls &c = *m_c;
    if (m_table->RowCount() == 0 && m_model.multiSsid.quietWithoutTable)
        return false;
    if (m_table->RowCount() == 0)
        return Refuse(tr("The Multi-SSID table has not been read."), nullptr);
    if (c.enableVlan->isChecked()) {
        if (c.vlanId->text().isEmpty())
            return Refuse(tr("Please input VLAN ID!"), c.vlanId);
        if (m_model.multiSsid.laterTableColumns && !CheckVlanTagPorts())
            return false;
        Mark(ColVlanId, AccessReadWrite);
    }
    // Placed before the test for the primary SSID, because its VLAN ID and priority are set on
    // this page although its name and security are not.
    MarkPriorityEntries();
    if (Slot() == 0)
        return true;
    // The table binder writes the hidden selectors, so the visible choice is copied into them now.
    // No security becomes encryption 0 with the first authentication.
    c.encryption->setCurrentIndex(c.security->currentIndex() > 0 ? 1 : 0);
    const int authentication = m_model.securityBySelectors
                                   ? SecurityKind()
                                   : MssidStartingWith(c.authentication, c.security->currentText());
    c.authentication->setCurrentIndex(authentication >= 0 ? authentication : 0);
    // Saving an SSID also switches it on, which is how one that is not in the list yet gets there.
    c.individualState->setCurrentIndex(1);
    const QString ssid = c.ssid->text();
    if (ssid.isEmpty())
        return Refuse(tr("Please input SSID!"), c.ssid);
    // The list words its SSID refusals its own way (the radio pages name the band).
    if (ssid.startsWith(QLatin1Char(' ')))
        return Refuse(tr("The first character can't be blank!"), c.ssid);
    // The device counts octets and the field's own limit counts characters. A name with accented
    // letters can fit the field and still be too long here.
    if (CPageBinder::DeviceOctets(c.ssid).size() > RadioRules::kMaxSsidLength)
        return Refuse(tr("The Max Length of SSID is %1!").arg(RadioRules::kMaxSsidLength), c.ssid);
    // Both fields are visited, but only the one of the chosen band can be shown, and it counts
    // only while it is open.
    for (QLineEdit *interval : c.interval) {
        if (!Usable(interval))
            continue;
        if (const RadioVerdict verdict = RadioRules::CheckGroupKeyInterval(m_model, interval->text());
            !verdict.Passed())
            return Refuse(verdict.message, interval);
    }
    if (Usable(c.passPhrase)) {
        if (const RadioVerdict verdict = RadioRules::CheckPassPhrase(CPageBinder::DeviceOctets(c.passPhrase));
            !verdict.Passed())
            return Refuse(verdict.message, c.passPhrase);
    }
    // Open only on a model whose SSIDs have servers of their own. Elsewhere the field shows the
    // radio's server and is passed over.
    if (Usable(c.radiusServer) && !PluginPages::IsValidIpAddress(c.radiusServer->text()))
        return Refuse(tr("The Radius server's IP is illegal."), c.radiusServer, false);
    if (Usable(c.radiusPort)) {
        if (const RadioVerdict verdict = RadioRules::CheckPort(c.radiusPort->text()); !verdict.Passed())
            return Refuse(verdict.message, c.radiusPort);
    }
    if (m_model.multiSsid.duplicateSsidCheck && !CheckDuplicateSsid())
        return false;
    // Comes near the end because it may rewrite the key field, turning an ASCII key into its
    // codes. Earlier refusals therefore leave the key as the user typed it.
    if (!CheckKeyAndMarkEntries())
        return false;
    if (m_model.multiSsid.serversPerSsid && !CheckOwnServersAndMark())
        return false;
    const PageCheck lengths = CheckLengths();   // the secrets' octets
    return lengths.Passed() || Refuse(lengths.message, lengths.field, lengths.selectAll);
}

// The SSID's own secrets typed twice, its servers and accounting, with the
// entries they mark.
bool CRadioMultiSsidPage::CheckOwnServersAndMark()
{
    const Controls &c = *m_c;
    // Without encryption the key, pass phrase and server columns are not written, so there is
    // nothing to check.
    if (c.individualState->currentIndex() != 1 || c.encryption->currentIndex() != 1)
        return true;
    if (Usable(c.key) && c.key->text() != c.confirmKey->text())
        return Refuse(tr("The Network Key and Confirm Key are not matched."), c.confirmKey, false);
    if (Usable(c.passPhrase) && c.passPhrase->text() != c.confirmPassPhrase->text())
        return Refuse(tr("The PassPhrase and Confirm PassPhrase are not matched."), c.confirmPassPhrase, false);
    const auto markAll = [this](std::initializer_list<int> columns) {
        for (int column : columns)
            Mark(column, AccessReadWrite);
    };
    if (Usable(c.interval[0]))
        markAll({ColGroupKey});
    // True when the port was refused. Refuse gives false, so the negated call both shows the
    // message and makes the condition true.
    const auto portRefused = [this](QLineEdit *port) {
        const RadioVerdict verdict = RadioRules::CheckPort(port->text());
        return !verdict.Passed() && !Refuse(verdict.message, port);
    };
    if (Usable(c.radiusServer)) {
        if (c.radiusSecret->text().isEmpty())
            return Refuse(tr("Radius secret can not be empty."), c.radiusSecret, false);
        markAll({ColRadiusServer, ColRadiusPort, ColRadiusSecret});
    }
    if (Usable(c.backupServer)) {
        // A blank backup server is allowed and skips its checks, but its three columns are still
        // marked, so clearing the fields reaches the device.
        if (!c.backupServer->IsBlank()) {
            if (!PluginPages::IsValidIpAddress(c.backupServer->text()))
                return Refuse(tr("Invalid Radius Server IP"), c.backupServer, false);
            if (portRefused(c.backupPort))
                return false;
            if (c.backupSecret->text().isEmpty())
                return Refuse(tr("Radius secret can not be empty."), c.backupSecret, false);
        }
        markAll({ColBackupServer, ColBackupPort, ColBackupSecret});
    }
    if (!Usable(c.accountingMode))
        return true;
    if (Usable(c.accountingServer)) {
        const bool backup = !c.backupAccountingServer->IsBlank();
        // A blank backup becomes a null pointer, which the three loops below skip. That way the
        // primary and the backup server share the same tests, and a missing backup is no reason to
        // refuse.
        QLineEdit *backupServer = backup ? c.backupAccountingServer : nullptr;
        for (QLineEdit *server : {c.accountingServer, backupServer}) {
            if (server && !PluginPages::IsValidIpAddress(server->text()))
                return Refuse(tr("Invalid Accounting Server IP"), server, false);
        }
        for (QLineEdit *port : {c.accountingPort, backup ? c.backupAccountingPort : nullptr}) {
            if (port && portRefused(port))
                return false;
        }
        for (QLineEdit *secret : {c.accountingSecret, backup ? c.backupAccountingSecret : nullptr}) {
            if (secret && secret->text().isEmpty())
                return Refuse(tr("Accounting Secret can not be empty."), secret, false);
        }
    }
    // Reached with accounting switched off too, since the mode itself has to be written then; the
    // server checks above are skipped in that case because their fields are closed.
    markAll({ColAccounting, ColAccountingServer, ColBackupAccountingServer, ColAccountingPort,
             ColBackupAccountingPort, ColAccountingSecret, ColBackupAccountingSecret});
    return true;
}

// With priority support: the tag mode, untagged flag and priority whose
// controls are enabled, and WMM only while its selector is.
void CRadioMultiSsidPage::MarkPriorityEntries()
{
    MultiSsidList::SlotSave save;
    FillPrioritySave(save);
    ApplyMarks(MultiSsidList::PriorityMarks(save));
}

void CRadioMultiSsidPage::FillPrioritySave(MultiSsidList::SlotSave &save) const
{
    // Whether a control is enabled decides what gets written, so the enabling rules in
    // UpdateSsidEnables and EnableVlanTagFields also rule the save.
    save.prioritySupported = m_prioritySupported;
    save.priorityCapability = m_priorityCapability;
    save.tagModeEnabled = m_c->vlanTagMode->isEnabled();
    save.ethNoTagEnabled = m_c->ethNoTag->isEnabled();
    save.priorityEnabled = m_c->priority->isEnabled();
    save.wmmEnabled = m_c->wmm->isEnabled();
}

void CRadioMultiSsidPage::ApplyMarks(const QMap<int, int> &marks)
{
    for (auto mark = marks.cbegin(); mark != marks.cend(); ++mark)
        Mark(mark.key(), mark.value());
}

bool CRadioMultiSsidPage::CheckVlanTagPorts()
{
    const int selected = m_table->SelectedRow();
    const QString port = m_c->ethernet->text();
    const QString vlan = m_c->vlanId->text();
    for (int row = 0; row < m_table->RowCount(); ++row) {
        // Only a row with the same VLAN ID on the other port stands in the way. If this SSID has
        // ID 5 on port 2, another row with ID 5 on port 1 refuses the save, while the same ID on
        // port 2 is fine. Rows of both radios count, enabled or not.
        if (row == selected || Cell(row, ColVlanId) != vlan
            || Cell(row, ColEthernet) == port)
            continue;
        return Refuse(port == QLatin1String("2")
                          ? tr("The VLAN Tag of SECONDARY_PORT can't be the same as The VLAN Tag of PRIMARY_PORT.")
                          : tr("The VLAN Tag of PRIMARY_PORT can't be the same as The VLAN Tag of SECONDARY_PORT."),
                      nullptr);
    }
    return true;
}

bool CRadioMultiSsidPage::CheckDuplicateSsid()
{
    // The last real selection is remembered, so the SSID is still left out of the comparison when
    // the hidden table has nothing selected at the moment.
    if (m_table->SelectedRow() >= 0)
        m_selectedRow = m_table->SelectedRow();
    const int selected = m_selectedRow;
    const QString own = QString::number((Band() == 1 ? 1 : 0) + 1);
    const QString ssid = m_c->ssid->text();
    for (int row = 0; row < m_table->RowCount(); ++row) {
        if (row == selected || Cell(row, ColInterface) != own
            || !MssidHas(Cell(row, ColState), "Enable") || Cell(row, ColSsid) != ssid)
            continue;
        // Index 1 is the primary SSID, so the names are one lower than the indexes. If the SSID of
        // index 4 equals that of index 2, the message speaks of Multi-SSID 3 and Multi-SSID 1.
        const int index = Cell(row, ColIndex).toInt();
        const int slot = Cell(selected, ColIndex).toInt();
        const QString message = tr("The %1 Multi-SSID ").arg(BandTag(Band())) + QString::number(slot - 1)
                                + (index == 1 ? tr("'s SSID is same as Primary SSID")
                                              : tr("'s SSID is same as Multi-SSID ") + QString::number(index - 1));
        return Refuse(message, m_c->ssid);
    }
    return true;
}

bool CRadioMultiSsidPage::CheckKeyAndMarkEntries()
{
    const Controls &c = *m_c;
    // Gathers what the page shows into one record and leaves it to SlotMarks to decide which
    // columns the save writes. Only the WEP key is checked here, and only when its rows are shown
    // for an SSID that will be on and encrypted.
    MultiSsidList::SlotSave save;
    save.multiSsidOn = c.enableMssid->isChecked();
    save.slotOn = c.individualState->currentText() == QLatin1String("Enable");
    save.encrypted = c.encryption->currentText() == QLatin1String("Enable");
    save.security = c.security->currentText();
    save.keyRows = Shown(c.key) && (MssidHas(save.security, "Open") || MssidHas(save.security, "Shared"));
    save.cipherShown = Shown(c.cipher);
    save.accountingEnabled = c.accountingMode->isEnabled();
    if (save.multiSsidOn && save.slotOn && save.encrypted && save.keyRows) {
        QLineEdit *key = c.key;
        save.keyEditable = key->isEnabled();
        const bool ascii = c.keyType->currentText() == QLatin1String("ASCII");
        if (save.keyEditable) {
            // The limit set by the key size is also the exact length required: a shorter key is
            // refused just like a longer one.
            const int limit = key->maxLength();
            if (CPageBinder::DeviceOctets(key).size() != limit)
                return Refuse(tr("The Lengh of key value must be %1").arg(limit), key);
            if (ascii && !m_model.multiSsid.keysAsTyped) {
                // The codes take twice the characters the typed key may.
                key->setMaxLength(2 * limit);
                PageHelpers::TextToHexInWnd(key);
            }
        }
        // A key as typed goes whatever its type; only HEX digits are checked.
        const bool asTyped = m_model.multiSsid.keysAsTyped;
        // A result of 1 ends the save and 2 means that the key can be written. With any other
        // result keyHex stays false and the save goes on. An ASCII key kept as typed skips the
        // digit check and counts as 2.
        const int hex = asTyped && ascii ? 2 : PageHelpers::CheckHexKeyText(key);
        if (hex == 1)
            return false;
        save.keyHex = hex == 2 || asTyped;
        // Remembered for SlotWrites: a model that sends the key's parts first makes that extra
        // write only when a key is really being set.
        m_keyWrite = Usable(key);
    }
    FillPrioritySave(save);
    ApplyMarks(MultiSsidList::SlotMarks(m_model.multiSsid, save));
    return true;
}

int CRadioMultiSsidPage::TableRow(int band, int slot) const
{
    return MultiSsidList::RowOfSlot(m_model.multiSsid, Rows(), band, slot);
}

int CRadioMultiSsidPage::TableRowOfListRow(int listRow) const
{
    // The label is looked up on the chosen band, so callers have to leave out rows of the other
    // radio first. A missing row is given as the row count and not as -1, and callers test for
    // that.
    const int row = TableRow(Band(), MultiSsidList::SlotOfLabel(m_list->ItemText(listRow, 0)));
    return row >= 0 ? row : m_table->RowCount();
}

// SSIDs of one radio share its WEP keys, so a new key in a slot changes it for all who use that
// slot. The visible choice is first carried to the bound selector, since the table cells are
// compared with its text. One match is enough for the notice.
void CRadioMultiSsidPage::WarnKeyInUse()
{
    OnSelchangeKeyIndex();
    const int selected = m_table->SelectedRow();
    const QString keyIndex = m_c->keyIndexValue->currentText();
    for (int row = 0; row < m_list->RowCount(); ++row) {
        if (m_list->ItemText(row, 2) != BandTag(Band()))
            continue;
        const int k = TableRowOfListRow(row);
        if (k >= m_table->RowCount())
            continue;
        const QString encryption = m_list->ItemText(row, 3);
        const bool wep = MultiSsidList::IsWepLabel(encryption)
                         || (encryption == QLatin1String("802.1x")
                             && MssidHas(Cell(k, ColEncryption), "Enable"));
        if (wep && k != selected && Cell(k, ColKeyIndex) == keyIndex) {
            ModalSeam::Information(this, tr("Key value is used by SSID! \nTo change Key value affects other SSID "
                                            "settings."));
            return;
        }
    }
}

void CRadioMultiSsidPage::WarnIntervalAndKeySlots()
{
    const QString digit = QString::number(Slot());
    // Tells whether a list label is the SSID being saved: "Primary" stands for 0, and
    // "Multi-SSID3" is taken by its last character, 3.
    const auto ends = [&](const QString &label) {
        return (label == QLatin1String("Primary") ? QStringLiteral("0") : label.right(1)) == digit;
    };
    for (int band = 0; band < Radios(); ++band) {
        QLineEdit *field = m_c->interval[band];
        QString &loaded = m_loadedInterval[band];
        // An interval that was never read has nothing to be compared with, so it gives no warning.
        if (!Shown(field) || field->text() == loaded || loaded.isEmpty())
            continue;
        for (int row = 0; row < m_list->RowCount(); ++row) {
            const QString encryption = m_list->ItemText(row, 3);
            // The interval matters only to SSIDs with group keys, so WEP rows and rows without
            // encryption are passed over. Any other SSID of the same band is reason enough to tell
            // the user.
            if (m_list->ItemText(row, 2) != BandTag(band) || ends(m_list->ItemText(row, 0))
                || MultiSsidList::IsWepLabel(encryption) || encryption == QLatin1String("OFF"))
                continue;
            ModalSeam::Information(this, tr("Group Key Update Interval is used by SSID!\nTo change Group Key Update "
                                            "Interval affects other SSID settings."));
            // The told value becomes the new base, so saving again without another change stays
            // quiet.
            loaded = field->text();
            break;
        }
    }
    const bool staticWep = WepKeyType(Band()) == 0;
    for (int row = 0; row < m_list->RowCount(); ++row) {
        if (m_list->ItemText(row, 2) != BandTag(Band()) || ends(m_list->ItemText(row, 0)))
            continue;
        const int k = TableRowOfListRow(row);
        if (k >= m_table->RowCount() || !MssidHas(Cell(k, ColEncryption), "Enable"))
            continue;
        const QString encryption = m_list->ItemText(row, 3);
        const bool wep = MultiSsidList::IsWepLabel(encryption) || (encryption == QLatin1String("802.1x") && staticWep);
        const QString slot = Cell(k, ColKeyIndex);
        // Slots two and three go to WPA, so a WEP SSID that uses the first or the fourth is not
        // affected. 802.1x is treated as WEP only with static keys.
        if (wep && slot != QLatin1String("First") && slot != QLatin1String("Fourth")) {
            ModalSeam::Information(this, tr("WPA or PSK will use key slot 2 and 3.\nOther Multiple SSID which uses WEP "
                                            "key 2 and 3 will be set to no security."));
            return;
        }
    }
}

// ------------------------------------------------------------ save

bool CRadioMultiSsidPage::CoversRadio(int radio) const
{
    // With switches by band the buttons are hidden and "both" stays chosen from the constructor
    // on, so each radio counts as covered.
    return m_both->isChecked() || (radio == 0 ? m_11a : m_11g)->isChecked();
}

// The radios the save switched Multi-SSID on for leave the modes it cannot
// run with.
void CRadioMultiSsidPage::BringModesInLine()
{
    const bool together = MssidWdsSupport() == 1;
    for (int radio = 0; radio < Radios(); ++radio) {
        if (CoversRadio(radio))
            BringRadioInLine(radio, together);
    }
}

void CRadioMultiSsidPage::SaveMarks()
{
    // The first table write narrows the marks to a few columns. The ones CheckSlot made are kept
    // here and put back for the second write.
    const CSnmpVarList &list = m_tableBinder->VarList();
    m_savedMarks.clear();
    for (int entry = 0; entry < list.GetCount(); ++entry)
        m_savedMarks << list.GetAt(entry)->access;
}

void CRadioMultiSsidPage::RestoreMarks()
{
    CSnmpVarList &list = m_tableBinder->VarList();
    // With nothing saved the loop does nothing. That is the case when the first write was skipped,
    // and the marks of CheckSlot are then still in place.
    for (int entry = 0; entry < list.GetCount() && entry < m_savedMarks.size(); ++entry)
        list.GetAt(entry)->access = m_savedMarks[entry];
    m_savedMarks.clear();
}

// The one way out of a save or a delete once it has begun. Only a save opens a settings write, so
// the flag keeps the closing call paired with the opening one. The marks go back to read-write,
// and the busy state is announced after the saving flag has been cleared. Empty status text leaves
// the line as it is.
void CRadioMultiSsidPage::EndSave(const QString &status)
{
    // These objects take effect as the device takes them: no device apply
    // follows.
    if (m_writeOpen)
        EndSettingsWrite(false);
    m_writeOpen = false;
    m_saving = false;
    m_savedMarks.clear();
    MarkTable(ColState, kColumns - 1, AccessReadWrite);
    if (!status.isEmpty())
        ShowStatus(status);
    NoteBusyChange();
}

// Add stands for an SSID joining the list: nothing to add while
// Multi-SSID is off.
void CRadioMultiSsidPage::OnAdd()
{
    if (m_c->enableMssid->isChecked())
        OnApply();
}

void CRadioMultiSsidPage::ShowBandName(const QString &name)
{
    if (name.isEmpty())
        return;
    m_c->band->setItemText(0, name);
    // The list's band column fits the name.
    constexpr int kMssidBandMargin = 16;
    m_list->setColumnWidth(2, qMax(m_list->columnWidth(2), m_list->fontMetrics().horizontalAdvance(name)
                                                               + kMssidBandMargin));
    // The tag has to change together with the column's text, because list cells are compared with
    // BandTag to tell which radio a row belongs to.
    if (m_model.multiSsid.bandTags.isEmpty())
        m_model.multiSsid.bandTags << name;
    else
        m_model.multiSsid.bandTags[0] = name;
}

void CRadioMultiSsidPage::OnApply()
{
    OnSave();
    AfterApply();
}

// Runs in three parts: marks and checks, then the radio-wide states, then the slot. All columns
// start read-only and the checks open the ones to write, so a column nobody marks stays as the
// device has it.
void CRadioMultiSsidPage::OnSave()
{
    if (!m_tableBinder || IsBusy())
        return;
    // Brings the bound port number in line with the buttons before the checks compare ports.
    OnEthernetPort();
    // Only a save that writes a WEP key sets this again, so it must not carry over from the save
    // before.
    m_keyWrite = false;
    ShowStatus(tr("Save Multi-SSID...!"));
    MarkTable(ColState, kColumns - 1, AccessReadOnly);
    if (!PassesConnectionTest())
        return;
    PrepareRequests();
    // The slot is checked before anything is written: a refused save writes
    // nothing.
    const bool slot = m_c->enableMssid->isChecked();
    if (slot && !CheckSlot()) {
        MarkTable(ColState, kColumns - 1, AccessReadWrite);
        return;
    }
    // Set before the first step starts, so the page counts as busy through the pauses between the
    // steps as well.
    m_saving = true;
    m_failure.clear();
    NoteBusyChange();
    // The window's wait runs from here to the save's end.
    BeginSettingsWrite();
    m_writeOpen = true;
    // The states first, each once the device took the one before it; then
    // the priority, then the slot.
    QList<PageStep> steps{
        PageStep::Write(m_stateBinder, false),
        PageStep::Write(m_vlanBinder, false).When([this] { return !m_model.multiSsid.serversPerSsid; }),
        PageStep::Write(m_priorityBinder, false)
            .When([this] { return m_prioritySupported; })
            .Before([this] { MarkBand(m_priorityBinder, AccessReadOnly); })
            .ReportFailureToPage(),
    };
    // With Multi-SSID off the save ends after the states: the table is not written, and the SSIDs
    // keep their settings on the device.
    if (slot)
        steps << SlotWrites();
    RunInOrder(steps, [this, slot](const SnmpResult &result) { OnSaved(result, slot); });
}

// The slot's warnings, its group key interval, then its two writes: the
// SSID alone (and what the record adds to it), then the rest; the AP modes
// brought in line between the two or, where the record says so, after them;
// last the model's own writes.
QList<PageStep> CRadioMultiSsidPage::SlotWrites()
{
    // The steps run after this method has returned, so the lambdas hold their own copies of these
    // locals and only `this` is shared. Whether a field is shown is asked when its step comes up,
    // not now.
    const bool secondary = Slot() != 0;
    // A group key interval of the SSID's own goes with its row.
    const auto intervalShown = [this] {
        return !m_model.multiSsid.serversPerSsid && (Shown(m_c->interval[0]) || Shown(m_c->interval[1]));
    };
    const auto tableFailure = [this](const SnmpResult &result) {
        // Stored so that the message at the end says which part failed; OnSaved prefers it to the
        // bare result.
        if (result.code != 0)
            m_failure = tr("Multi-SSID set:") + result.message;
    };
    QList<PageStep> steps{
        PageStep::Call([this] { WarnKeyInUse(); }).When([this, secondary] { return secondary && Usable(m_c->key); }),
        PageStep::Write(m_intervalBinder, false)
            .When([secondary, intervalShown] { return secondary && intervalShown(); })
            .Before([this] { MarkBand(m_intervalBinder, AccessInvalid); })
            .ReportFailureToPage(),
        PageStep::Call([this] { WarnIntervalAndKeySlots(); }).When([secondary, intervalShown] {
            return secondary && intervalShown();
        }),
        PageStep::Write(m_tableBinder, false)
            .When([this] {
                // Skipped where the record wants one write for the row, and on a model that sends
                // the key's parts first when no key is being set. The second write then carries
                // all the marked columns.
                const MultiSsidModel &mssid = m_model.multiSsid;
                return !mssid.slotInOneWrite && (!mssid.keyPartsFirst || m_keyWrite);
            })
            .Before([this] {
                // The marks have to be kept before the next line wipes them, or the second write
                // would have nothing left to send.
                SaveMarks();
                MarkTable(ColState, kColumns - 1, AccessReadOnly);
                for (int entry : MultiSsidList::FirstWriteColumns(m_model.multiSsid))
                    Mark(entry, AccessReadWrite);
            })
            .OnResult(tableFailure),
        PageStep::Call([this] { BringModesInLine(); }),
    };
    const bool modesLast = m_model.multiSsid.apModesAfterRow;
    if (!modesLast)
        steps << ApModeWrites();
    // Sends every column the checks marked, among them again those of the first write if they were
    // marked.
    steps << PageStep::Write(m_tableBinder, false).Before([this] { RestoreMarks(); }).OnResult(tableFailure);
    if (modesLast)
        steps << ApModeWrites();
    steps << AfterSlotWrites();
    return steps;
}

// Ends the save at once after a failure, or when only the states were written; the table has not
// changed in that second case. After a slot write the table is read again before the list is
// trusted.
void CRadioMultiSsidPage::OnSaved(const SnmpResult &result, bool slotWritten)
{
    if (result.code != 0)
        return EndSave(m_failure.isEmpty() ? result.message : m_failure);
    if (!slotWritten)
        return EndSave(tr("Save OK!"));
    // A save reports its success once the slot is written.
    ShowStatus(tr("Save OK!"));
    ReadTableAfterWrite();
}

// The list shows what the device holds now: the table is read again, the
// page busy until its reply.
void CRadioMultiSsidPage::ReadTableAfterWrite()
{
    MarkTable(ColState, kColumns - 1, AccessReadWrite);
    ShowStatus(tr("Multi-SSID set success!"));
    Guard([this] { m_tableBinder->Load(); });
    // The saving flag goes off here, but the table binder is still waiting for its reply, so the
    // page stays busy until OnTableRead has it. The empty text keeps the success message on the
    // status line.
    EndSave(QString());
}

// Nothing is erased on the device: the SSID's own state is set to off, and the list then leaves it
// out. The primary SSID cannot be removed this way.
void CRadioMultiSsidPage::OnDelete()
{
    const int row = m_list->SelectedRow();
    if (!m_tableBinder || IsBusy() || row < 0 || m_list->ItemText(row, 0) == QLatin1String("Primary"))
        return;
    MarkTable(ColState, kColumns - 1, AccessReadOnly);
    m_c->individualState->setCurrentIndex(0);
    // Opened after everything was set to read-only, so the write carries the state alone. Changes
    // typed into the other fields are not sent along with a delete.
    Mark(ColState, AccessReadWrite);
    ShowStatus(tr("Deleting..."));
    if (!PassesConnectionTest()) {
        MarkTable(ColState, kColumns - 1, AccessReadWrite);
        return;
    }
    PrepareRequests();
    m_saving = true;
    NoteBusyChange();
    // Its completion reads the table again.
    RunInOrder({PageStep::Write(m_tableBinder, false)}, [this](const SnmpResult &result) {
        if (result.code != 0)
            return EndSave(tr("Multi-SSID set:") + result.message);
        ReadTableAfterWrite();
    });
}
