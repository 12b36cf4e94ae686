/*
 * Builds the form for one radio's wireless security and keeps its duplicated fields in step.
 * Constexpr tables describe the rows; Build turns them into widgets in a CPageFieldRows, whose
 * named switches and conditions decide what shows and what can be typed, and ConnectRules then
 * ties the selectors together. Hidden combo boxes hold the authentication and cipher the device
 * has, while UpdateLayout refills the visible choices for an access point mode and matches them to
 * those held values. WEP keys and servers exist twice, once in the main sections and once in the
 * 802.1x section, and the handlers copy one set to the other. A load starts with PrepareForLoad
 * and ends with ConvertLoadedKeys; CheckSecurity later validates the fields of the current kind
 * and records in Marks which settings passed.
 */
#include "plugins/shell/radio/security_frame.h"

#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_edit.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/page_binder.h"
#include "common/controls/page_field_rows.h"
#include "plugins/shell/address_checks.h"
#include "plugins/shell/page_helpers.h"
#include "plugins/shell/radio/radio_rules.h"
#include "plugins/shell/wireless_keys.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

namespace {

using namespace PageHelpers;

// Authentication kinds by the bound selector's index (the device's value
// less one): 0 to 2 WEP, 3 5 7 Personal, 4 6 8 Enterprise, 9 802.1x.
constexpr int kSecurityLastWep = 2;
constexpr int kSecurityDot1x = 9;
// Index in the bound cipher list that SyncBoundSecurity selects for the 802.1x kind.
constexpr int kSecurityCipherWep = 3;
// Seven digits are enough for 9999999, the largest interval the row's own label names.
constexpr int kSecurityGroupKeyDigits = 7;
// These masks repeat SecurityIsPersonal and SecurityIsEnterprise in the form row conditions need:
// the masks decide which group shows, the functions decide which checks run. A new kind has to be
// added to both.
constexpr unsigned long long kSecurityPersonalKinds = FieldBits(3, 5, 7);
constexpr unsigned long long kSecurityEnterpriseKinds = FieldBits(4, 6, 8);
// Encryption "Enable", WEP key type "Static", a secondary server's mode
// other than the first ("Disable").
constexpr unsigned long long kSecurityEncryptionOn = FieldBits(1);
constexpr unsigned long long kSecurityStaticKeys = FieldBits(0);
constexpr unsigned long long kSecurityServerUsed = FieldBitsBetween(1, 63);
// A QLineEdit's own length limit: none in effect.
constexpr int kSecurityNoKeyLimit = 32767;

// Whether a record's set of radio bits holds `radio`.
bool SecurityForRadio(unsigned radios, int radio)
{
    // The range test comes first because shifting a 32-bit value by a negative count or by 32 and
    // more is undefined. With radios = 5 (binary 101), radios 0 and 2 give true, radio 1 gives
    // false.
    return radio >= 0 && radio < 32 && (radios >> radio) & 1u;
}

// An index of -1, no choice, is neither Personal nor Enterprise, so callers need no test of their
// own for it.
bool SecurityIsPersonal(int kind) { return kind == 3 || kind == 5 || kind == 7; }
bool SecurityIsEnterprise(int kind) { return kind == 4 || kind == 6 || kind == 8; }

// Returns the first item that begins with the text, or -1. Every string starts with the empty
// string, so without the isEmpty test a combo box with no choice would match item 0;
// SyncBoundSecurity relies on getting -1 there.
int SecurityFindStartingWith(const QComboBox *combo, const QString &text)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (!text.isEmpty() && combo->itemText(i).startsWith(text))
            return i;
    }
    return -1;
}

// The switches the rows follow. The section shown is the frame's one rule
// (SectionFor: by the device's value or by the kind offered, kept while
// the value is unknown); what the model's record has, and what the device
// answered for, decide the rest.
constexpr char kSecurityKeySection[] = "keySection";
constexpr char kSecurityRadiusSection[] = "radiusSection";
constexpr char kSecurityDot1xSection[] = "dot1xSection";
constexpr char kSecurityDot1xObjects[] = "dot1xObjects";            // the record's 802.1x objects
constexpr char kSecuritySecondaryObjects[] = "secondaryObjects";    // the record's secondary servers
constexpr char kSecuritySecondaryAnswered[] = "secondaryAnswered";  // the device answered for them
constexpr char kSecuritySecondaryShown[] = "secondaryShown";        // their server rows show
constexpr char kSecurityDot1xSecondary[] = "dot1xSecondary";        // and in the 802.1x section
// The record's two selectors over the kinds, or the one list of kinds.
constexpr char kSecuritySelectorsSwitch[] = "securitySelectors";
constexpr char kSecurityOneListSwitch[] = "securityOneList";

// Marks a text for translation in the CSecurityFrame context and leaves it a plain literal, which
// is what lets it stand in a constexpr table.
#define SECURITY_TR(text) QT_TRANSLATE_NOOP("CSecurityFrame", text)

// The group titles double as keys: Build passes the same constants to Section to find the group
// box the rows created, so rows meant for one box must use one constant.
constexpr const char *kSecurityKeyTitle = SECURITY_TR("Key Settings");
constexpr const char *kSecurityRadiusTitle = SECURITY_TR("Radius Server Settings");
constexpr const char *kSecurityDot1xTitle = SECURITY_TR("802.1x Settings");

constexpr PageField SecurityKeyRow(const PageField &row)
{
    return row.In(kSecurityKeyTitle, "keyGroup").ShownWhen(kSecurityKeySection, kFieldOn);
}
// The four key fields show where the key is not typed as Network Key.
constexpr PageField SecurityKeyField(const PageField &row)
{
    // With the two selectors these fields are hidden but still hold the four keys. CopyNetworkKey
    // moves the selected one to and from the Network Key row.
    return row.In(kSecurityKeyTitle, "keyGroup")
        .ShownWhen(kSecurityKeySection, kFieldOn, kSecurityOneListSwitch, kFieldOn)
        .Secret();
}
// The counterpart of SecurityKeyField: Network Key and its confirmation show where the kinds are
// picked with two selectors, and can be typed only while encryption is on.
constexpr PageField SecurityKeyTypedOnce(const PageField &row)
{
    return row.In(kSecurityKeyTitle, "keyGroup")
        .ShownWhen(kSecurityKeySection, kFieldOn, kSecuritySelectorsSwitch, kFieldOn)
        .EnabledWhen("encryption", kSecurityEncryptionOn)
        .Secret();
}
constexpr PageField SecurityRadiusRow(const PageField &row)
{
    return row.In(kSecurityRadiusTitle, "radiusGroup").ShownWhen(kSecurityRadiusSection, kFieldOn);
}
// The second condition keeps the whole section hidden on a model without the 802.1x objects, even
// when the section switch is on.
constexpr PageField SecurityDot1xRow(const PageField &row)
{
    return row.In(kSecurityDot1xTitle, "dot1xGroup").ShownWhen(kSecurityDot1xSection, kFieldOn, kSecurityDot1xObjects,
                                                                 kFieldOn);
}

// The authentication offered, and the values the device holds for it (the
// choices are written into these).
constexpr PageField kSecurityAuthRows[] = {
    PageField{SECURITY_TR("Authentication"), "authentication", FieldKind::Combo}.ShownWhen(kSecurityOneListSwitch,
                                                                                          kFieldOn),
    PageField{SECURITY_TR("Authentication"), "securityChoice", FieldKind::Combo}.ShownWhen(kSecuritySelectorsSwitch,
                                                                                          kFieldOn),
    PageField{"", "authenticationValue", FieldKind::Combo}.Hidden(),
    PageField{"", "cipherValue", FieldKind::Combo}.Hidden(),
};
// The WEP kinds: the key's size, type and slot while encryption is on.
constexpr PageField kSecurityKeyRows[] = {
    SecurityKeyRow({SECURITY_TR("Encryption"), "encryption", FieldKind::Combo}),
    SecurityKeyRow(PageField{SECURITY_TR("Key Size"), "keySize", FieldKind::Combo}.EnabledWhen("encryption",
                                                                                               kSecurityEncryptionOn)),
    SecurityKeyRow(PageField{SECURITY_TR("Key Type"), "keyType", FieldKind::Combo}.EnabledWhen("encryption",
                                                                                               kSecurityEncryptionOn)),
    SecurityKeyRow(PageField{SECURITY_TR("Valid Key"), "validKey", FieldKind::Combo}.EnabledWhen("encryption",
                                                                                                 kSecurityEncryptionOn)),
    SecurityKeyField({SECURITY_TR("First Key"), "key1", FieldKind::Edit}),
    SecurityKeyField({SECURITY_TR("Second Key"), "key2", FieldKind::Edit}),
    SecurityKeyField({SECURITY_TR("Third Key"), "key3", FieldKind::Edit}),
    SecurityKeyField({SECURITY_TR("Fourth Key"), "key4", FieldKind::Edit}),
    SecurityKeyTypedOnce({SECURITY_TR("Network Key "), "networkKey", FieldKind::Edit}),
    SecurityKeyTypedOnce({SECURITY_TR("Confirm Key "), "confirmKey", FieldKind::Edit}),
};
// The WPA kinds: cipher and group key; below them the pass phrase or the
// servers (groups of their own, by the device's kind).
constexpr PageField kSecurityRadiusRows[] = {
    PageField{SECURITY_TR("Personal / Enterprise"), "wpaMode", FieldKind::Combo}
        .In(kSecurityRadiusTitle, "radiusGroup")
        .ShownWhen(kSecurityRadiusSection, kFieldOn, kSecuritySelectorsSwitch, kFieldOn),
    SecurityRadiusRow({SECURITY_TR("Cipher Type"), "cipher", FieldKind::Combo}),
    SecurityRadiusRow({SECURITY_TR("Group Key Update Interval       (300-9999999)"), "groupKeyInterval",
                       FieldKind::Edit, -1, nullptr, kSecurityGroupKeyDigits}),
};
// The first row has no condition of its own, as the group Build puts these rows in already follows
// the Personal kinds. The confirmation shows only with the two selectors, and CheckSecurity
// compares it only there.
constexpr PageField kSecurityPhraseRows[] = {
    PageField{SECURITY_TR("PassPhrase"), "passPhrase", FieldKind::Edit, -1, nullptr, kPassPhraseLength}.Secret(),
    PageField{SECURITY_TR("Comfirmed PassPhrase"), "confirmPassPhrase", FieldKind::Edit, -1, nullptr,
              kPassPhraseLength}
        .Secret()
        .ShownWhen(kSecuritySelectorsSwitch, kFieldOn),
};

// A table's WEP rows: its encryption, key size, key type and valid key,
// then its four keys, first to fourth.
struct SecurityWepHandles
{
    FieldHandle<CNotifyComboBox> encryption, keySize, keyType, validKey;
    std::array<FieldHandle<QLineEdit>, 4> keys;
};
// Looks up the eight handles at compile time. The names must come in the order of the struct's
// members, four selectors and then four keys, because a swapped pair of selectors has the same
// type and would go unnoticed. One function serves both the main and the 802.1x table.
template <int N>
consteval SecurityWepHandles SecurityWepHandlesOf(const PageField (&rows)[N], const char *const (&names)[8])
{
    using Combo = FieldHandle<CNotifyComboBox>;
    using Key = FieldHandle<QLineEdit>;
    return {Combo::Of(rows, names[0]),
            Combo::Of(rows, names[1]),
            Combo::Of(rows, names[2]),
            Combo::Of(rows, names[3]),
            {Key::Of(rows, names[4]), Key::Of(rows, names[5]), Key::Of(rows, names[6]), Key::Of(rows, names[7])}};
}

// Typed as a plain QComboBox, unlike the other selectors here, so ConnectRules has to cast it
// before it can use SelectionChanged.
constexpr auto kSecurityAuthentication = FieldHandle<QComboBox>::Of(kSecurityAuthRows, "authentication");
constexpr auto kSecurityChoice = FieldHandle<CNotifyComboBox>::Of(kSecurityAuthRows, "securityChoice");
constexpr auto kSecurityAuthenticationValue =
    FieldHandle<CNotifyComboBox>::Of(kSecurityAuthRows, "authenticationValue");
constexpr auto kSecurityCipherValue = FieldHandle<CNotifyComboBox>::Of(kSecurityAuthRows, "cipherValue");
constexpr SecurityWepHandles kSecurityWep = SecurityWepHandlesOf(
    kSecurityKeyRows, {"encryption", "keySize", "keyType", "validKey", "key1", "key2", "key3", "key4"});
constexpr auto kSecurityNetworkKey = FieldHandle<QLineEdit>::Of(kSecurityKeyRows, "networkKey");
constexpr auto kSecurityConfirmKey = FieldHandle<QLineEdit>::Of(kSecurityKeyRows, "confirmKey");
constexpr auto kSecurityWpaMode = FieldHandle<CNotifyComboBox>::Of(kSecurityRadiusRows, "wpaMode");
constexpr auto kSecurityCipher = FieldHandle<CNotifyComboBox>::Of(kSecurityRadiusRows, "cipher");
constexpr auto kSecurityGroupKeyInterval = FieldHandle<QLineEdit>::Of(kSecurityRadiusRows, "groupKeyInterval");
constexpr auto kSecurityPassPhrase = FieldHandle<QLineEdit>::Of(kSecurityPhraseRows, "passPhrase");
constexpr auto kSecurityConfirmPassPhrase = FieldHandle<QLineEdit>::Of(kSecurityPhraseRows, "confirmPassPhrase");

// The servers, in each copy: a group box per server, the secondary ones
// only where the record has them and the device answered for them; each
// server's rows typed only while its mode uses it.
constexpr PageField SecuritySecondaryRow(const PageField &row)
{
    // Used for the mode selectors: they need both the model's objects and an answer from the
    // device, since without an answer there is no mode to show.
    return row.ShownWhen(kSecuritySecondaryObjects, kFieldOn, kSecuritySecondaryAnswered, kFieldOn);
}
// A secondary server's own rows (not its mode).
constexpr PageField SecuritySecondaryServerRow(const PageField &row)
{
    // Follows the "shown" switch instead of the "answered" one, because SetSecondaryServers can
    // show the server rows without their mode selectors on a model with secondaryRowsAlways.
    return row.ShownWhen(kSecuritySecondaryObjects, kFieldOn, kSecuritySecondaryShown, kFieldOn);
}
// Four different titles give four group boxes, even though rows such as "Radius Server" have the
// same label in two of them. AddServers finds the boxes by these constants.
constexpr const char *kSecurityPrimaryRadius = SECURITY_TR("Primary radius server settings");
constexpr const char *kSecuritySecondaryRadius = SECURITY_TR("Secondary radius server settings");
constexpr const char *kSecurityPrimaryAccounting = SECURITY_TR("Primary accounting server settings");
constexpr const char *kSecuritySecondaryAccounting = SECURITY_TR("Secondary accounting server settings");
constexpr PageField kSecurityServerRows[] = {
    PageField{SECURITY_TR("Radius Server"), "radiusServer", FieldKind::IpAddress}.In(kSecurityPrimaryRadius,
                                                                                      "primaryRadius"),
    PageField{SECURITY_TR("Radius Port (1-65535)"), "radiusPort", FieldKind::Edit, -1, nullptr, kPortDigits}.In(
        kSecurityPrimaryRadius, "primaryRadius"),
    PageField{SECURITY_TR("Radius Secret"), "radiusSecret", FieldKind::Edit, -1, nullptr, kSecretLength}
        .In(kSecurityPrimaryRadius, "primaryRadius")
        .Secret(),
    SecuritySecondaryRow(
        PageField{SECURITY_TR("Secondary RADIUS Mode "), "secRadiusMode", FieldKind::Combo}.In(kSecuritySecondaryRadius,
                                                                                               "secondaryRadius")),
    SecuritySecondaryServerRow(PageField{SECURITY_TR("Radius Server"), "secRadiusServer", FieldKind::IpAddress}
                             .In(kSecuritySecondaryRadius, "secondaryRadius")
                             .EnabledWhen("secRadiusMode", kSecurityServerUsed)),
    SecuritySecondaryServerRow(
        PageField{SECURITY_TR("Radius Port (1-65535)"), "secRadiusPort", FieldKind::Edit, -1, nullptr, kPortDigits}
            .In(kSecuritySecondaryRadius, "secondaryRadius")
            .EnabledWhen("secRadiusMode", kSecurityServerUsed)),
    SecuritySecondaryServerRow(
        PageField{SECURITY_TR("Radius Secret"), "secRadiusSecret", FieldKind::Edit, -1, nullptr, kSecretLength}
            .In(kSecuritySecondaryRadius, "secondaryRadius")
            .EnabledWhen("secRadiusMode", kSecurityServerUsed)
            .Secret()),
    PageField{SECURITY_TR("Accounting Mode"), "accountingMode", FieldKind::Combo}.In(kSecurityPrimaryAccounting,
                                                                                     "primaryAccounting"),
    PageField{SECURITY_TR("Accounting Server"), "accountingServer", FieldKind::IpAddress}
        .In(kSecurityPrimaryAccounting, "primaryAccounting")
        .EnabledWhen("accountingMode", kSecurityEncryptionOn),
    PageField{SECURITY_TR("Accounting Port"), "accountingPort", FieldKind::Edit, -1, nullptr, kPortDigits}
        .In(kSecurityPrimaryAccounting, "primaryAccounting")
        .EnabledWhen("accountingMode", kSecurityEncryptionOn),
    SecuritySecondaryRow(PageField{SECURITY_TR("Accounting Mode"), "secAccountingMode", FieldKind::Combo}
                             .In(kSecuritySecondaryAccounting, "secondaryAccounting")
                             .EnabledWhen("accountingMode", kSecurityEncryptionOn)),
    SecuritySecondaryServerRow(PageField{SECURITY_TR("Accounting Server"), "secAccountingServer", FieldKind::IpAddress}
                             .In(kSecuritySecondaryAccounting, "secondaryAccounting")
                             .EnabledWhen("accountingMode", kSecurityEncryptionOn, "secAccountingMode",
                                          kSecurityServerUsed)),
    SecuritySecondaryServerRow(
        PageField{SECURITY_TR("Accounting Port"), "secAccountingPort", FieldKind::Edit, -1, nullptr, kPortDigits}
            .In(kSecuritySecondaryAccounting, "secondaryAccounting")
            .EnabledWhen("accountingMode", kSecurityEncryptionOn, "secAccountingMode", kSecurityServerUsed)),
};
// The 802.1x section's copy of the server rows: its secondary rows follow
// a switch of their own.
const std::vector<PageField> &SecurityDot1xServerRows()
{
    // Built once, on the first call. Being static, the vector outlives the frames, so the data
    // pointer AddServers passes on stays valid.
    static const std::vector<PageField> rows = [] {
        std::vector<PageField> copy(std::begin(kSecurityServerRows), std::end(kSecurityServerRows));
        for (PageField &row : copy) {
            // shownAlso is the second condition given to ShownWhen; the first, whether the model
            // has the objects, is left as it is. Both of the main copy's switches become one here,
            // so in the 802.1x section a secondary mode and its server rows appear and disappear
            // together.
            if (PageFieldNames::Same(row.shownAlso.field, kSecuritySecondaryAnswered)
                || PageFieldNames::Same(row.shownAlso.field, kSecuritySecondaryShown))
                row.shownAlso.field = kSecurityDot1xSecondary;
        }
        return copy;
    }();
    return rows;
}

// The server items by CSecurityFrame::ServerItem; they reach the 802.1x
// section's copy of the rows too (the same rows under the same names).
consteval std::array<FieldHandle<QWidget>, CSecurityFrame::kServerItems> SecurityServerItems()
{
    // A name's position is its ServerItem value. If the two orders part, the lookups still
    // compile, but Address, Edit or Combo would then cast the wrong widget and could return null.
    constexpr const char *names[CSecurityFrame::kServerItems] = {
        "radiusServer",      "radiusPort",          "radiusSecret",      "accountingMode",  "accountingServer",
        "accountingPort",    "secRadiusMode",       "secRadiusServer",   "secRadiusPort",   "secRadiusSecret",
        "secAccountingMode", "secAccountingServer", "secAccountingPort",
    };
    std::array<FieldHandle<QWidget>, CSecurityFrame::kServerItems> items;
    for (int item = 0; item < CSecurityFrame::kServerItems; ++item)
        items[item] = FieldHandle<QWidget>::Of(kSecurityServerRows, names[item]);
    return items;
}
constexpr auto kSecurityServerItems = SecurityServerItems();

// The 802.1x kind: its own copies of the key fields (a static WEP key type
// uses them) and of the servers.
constexpr PageField kSecurityDot1xRows[] = {
    SecurityDot1xRow({SECURITY_TR("Encryption"), "xencryption", FieldKind::Combo}),
    SecurityDot1xRow(PageField{SECURITY_TR("WEP Key Type"), "wepKeyType", FieldKind::Combo}.EnabledWhen(
        "xencryption", kSecurityEncryptionOn)),
    SecurityDot1xRow(PageField{SECURITY_TR("Key Size"), "xkeySize", FieldKind::Combo}.EnabledWhen(
        "xencryption", kSecurityEncryptionOn, "wepKeyType", kSecurityStaticKeys)),
    SecurityDot1xRow(PageField{SECURITY_TR("Key Type"), "xkeyType", FieldKind::Combo}.EnabledWhen(
        "xencryption", kSecurityEncryptionOn, "wepKeyType", kSecurityStaticKeys)),
    SecurityDot1xRow(PageField{SECURITY_TR("Valid Key"), "xvalidKey", FieldKind::Combo}.EnabledWhen(
        "xencryption", kSecurityEncryptionOn, "wepKeyType", kSecurityStaticKeys)),
    SecurityDot1xRow(PageField{SECURITY_TR("First Key"), "xkey1", FieldKind::Edit}.Secret()),
    SecurityDot1xRow(PageField{SECURITY_TR("Second Key"), "xkey2", FieldKind::Edit}.Secret()),
    SecurityDot1xRow(PageField{SECURITY_TR("Third Key"), "xkey3", FieldKind::Edit}.Secret()),
    SecurityDot1xRow(PageField{SECURITY_TR("Fourth Key"), "xkey4", FieldKind::Edit}.Secret()),
    SecurityDot1xRow({SECURITY_TR("Cipher Type"), "xcipher", FieldKind::Combo}),
};

constexpr SecurityWepHandles kSecurityXWep = SecurityWepHandlesOf(
    kSecurityDot1xRows, {"xencryption", "xkeySize", "xkeyType", "xvalidKey", "xkey1", "xkey2", "xkey3", "xkey4"});
constexpr auto kSecurityWepKeyType = FieldHandle<CNotifyComboBox>::Of(kSecurityDot1xRows, "wepKeyType");
constexpr auto kSecurityXCipher = FieldHandle<CNotifyComboBox>::Of(kSecurityDot1xRows, "xcipher");

#undef SECURITY_TR

// The combo boxes whose items are the model's option lists, by field name.
struct SecurityListOf
{
    const char *name;
    // A pointer to member instead of a list, so that one static table serves whichever model
    // SecurityFillFromRecord is given.
    NvOptionList *RadioOptionLists::*list;
};
// Key sizes and the visible cipher are not listed: Build fills the sizes from plain texts of the
// model, and UpdateLayout refills the cipher for each mode.
const SecurityListOf kSecurityLists[] = {
    {"authenticationValue", &RadioOptionLists::authentication},
    {"cipherValue", &RadioOptionLists::cipherType},
    {"encryption", &RadioOptionLists::encryption},
    {"keyType", &RadioOptionLists::keyEntryMethod},
    {"validKey", &RadioOptionLists::keyIndex},
    {"xencryption", &RadioOptionLists::encryption},
    {"wepKeyType", &RadioOptionLists::keyWepType},
    {"xkeyType", &RadioOptionLists::keyEntryMethod},
    {"xvalidKey", &RadioOptionLists::keyIndex},
    {"secRadiusMode", &RadioOptionLists::secondaryServerStatus},
    {"accountingMode", &RadioOptionLists::accountingStatus},
    {"secAccountingMode", &RadioOptionLists::secondaryServerStatus},
};

// Fills the set's combo boxes from the model's lists.
void SecurityFillFromRecord(const PageFieldSet &set, const RadioModel &model)
{
    // Rows that are not combo boxes fail the cast and are passed over. Where the model has no such
    // list the pointer is null and the combo box stays empty.
    for (int row = 0; row < set.Count(); ++row) {
        for (const SecurityListOf &of : kSecurityLists) {
            auto *combo = qobject_cast<QComboBox *>(set.At(row));
            if (combo && PageFieldNames::Same(set.Fields()[row].name, of.name) && model.lists.*of.list)
                FillCombo(*(model.lists.*of.list), combo);
        }
    }
}

// Null if the widget's layout is not a form layout. The group boxes passed in are ones
// CPageFieldRows made, and more rows are added below those already there.
QFormLayout *SecurityFormOf(QWidget *section)
{
    return qobject_cast<QFormLayout *>(section->layout());
}

// Adds a table's rows and fills their combo boxes at once, so that items exist before Build
// selects an index. The row count comes from the array type, which is why AddServers does the same
// two steps itself for the vector of 802.1x rows.
template <int N>
PageFieldSet SecurityAdd(CPageFieldRows *rows, const PageField (&fields)[N], const RadioModel &model, QFormLayout *form,
                         QWidget *owner, const QString &prefix = QString())
{
    PageFieldSet set = rows->Add(fields, N, form, owner, prefix);
    SecurityFillFromRecord(set, model);
    return set;
}

} // namespace

// Items are stored as plain widgets, and these three accessors cast them back. Asking for an item
// as the wrong kind gives null, and callers use the result untested, so the accessor must match
// the item's kind in kSecurityServerRows.
CNotifyIPAddressCtrl *CSecurityFrame::ServerCopy::Address(ServerItem item) const
{
    return qobject_cast<CNotifyIPAddressCtrl *>(items[item]);
}

QLineEdit *CSecurityFrame::ServerCopy::Edit(ServerItem item) const
{
    return qobject_cast<QLineEdit *>(items[item]);
}

CNotifyComboBox *CSecurityFrame::ServerCopy::Combo(ServerItem item) const
{
    return qobject_cast<CNotifyComboBox *>(items[item]);
}

CSecurityFrame::CSecurityFrame(const RadioModel &model, const QString &band, bool dot1xByValue, QWidget *parent)
    : QWidget(parent), m_model(model), m_band(band), m_dot1xByValue(dot1xByValue), m_rows(new CPageFieldRows(this))
{
    // The order matters: ConnectRules connects widgets that Build creates. The key type then
    // starts on its first choice, which the key rules below read as ASCII.
    Build();
    ConnectRules();
    m_f.keyType->setCurrentIndex(0);
}

void CSecurityFrame::Build()
{
    // No section shows before the first layout; the record decides which
    // sections can show at all.
    for (const char *section : {kSecurityKeySection, kSecurityRadiusSection, kSecurityDot1xSection,
                                kSecuritySecondaryAnswered, kSecuritySecondaryShown, kSecurityDot1xSecondary})
        m_rows->SetSwitch(section, false);
    // These four switches come from the model alone and are not changed after this. The last two
    // are opposites, so exactly one of the two ways to pick a kind is switched on.
    m_rows->SetSwitch(kSecurityDot1xObjects, m_model.hasDot1x);
    m_rows->SetSwitch(kSecuritySecondaryObjects, m_model.hasSecondaryServers);
    m_rows->SetSwitch(kSecuritySelectorsSwitch, m_model.securityBySelectors);
    m_rows->SetSwitch(kSecurityOneListSwitch, !m_model.securityBySelectors);
    // The model's own edits (its number fields, say) where it has them.
    if (m_model.makeEdit)
        m_rows->SetEditMaker(m_model.makeEdit);

    auto *lines = new QVBoxLayout(this);
    lines->setContentsMargins(0, 0, 0, 0);
    auto *form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    lines->addLayout(form);
    const PageFieldSet auth = SecurityAdd(m_rows, kSecurityAuthRows, m_model, form, this);
    m_f.authentication = auth[kSecurityAuthentication];
    m_f.authenticationValue = auth[kSecurityAuthenticationValue];
    m_f.cipherValue = auth[kSecurityCipherValue];
    m_f.securityChoice = auth[kSecurityChoice];

    const PageFieldSet keys = SecurityAdd(m_rows, kSecurityKeyRows, m_model, form, this);
    m_f.keyGroup = keys.Section(kSecurityKeyTitle);
    m_f.encryption = keys[kSecurityWep.encryption];
    m_f.keySize = keys[kSecurityWep.keySize];
    m_f.keyType = keys[kSecurityWep.keyType];
    m_f.validKey = keys[kSecurityWep.validKey];
    for (int i = 0; i < 4; ++i)
        m_f.keys[i] = keys[kSecurityWep.keys[i]];
    // The sizes are texts from the model, not one of its option lists, so SecurityFillFromRecord
    // has no entry for them. The 802.1x copy gets the same items below, which lets the two be
    // matched by index.
    m_f.keySize->addItems(m_model.keySizes);
    m_f.networkKey = keys[kSecurityNetworkKey];
    m_f.confirmKey = keys[kSecurityConfirmKey];

    const PageFieldSet wpa = SecurityAdd(m_rows, kSecurityRadiusRows, m_model, form, this);
    m_f.radiusGroup = wpa.Section(kSecurityRadiusTitle);
    m_f.cipher = wpa[kSecurityCipher];
    m_f.groupKeyInterval = wpa[kSecurityGroupKeyInterval];
    m_f.wpaMode = wpa[kSecurityWpaMode];
    // The interval's label names the model's range, unless the model words
    // it itself.
    if (auto *label = qobject_cast<QLabel *>(wpa.Label(kSecurityGroupKeyInterval))) {
        // The table's fixed label is replaced in either case. Without a caption of the model's
        // own, limits of 300 and 3600 would read "(300-3600)", so the label agrees with what the
        // interval is checked against.
        const char *own = RadioCaptions::Of(m_model.captions, "groupKeyInterval");
        label->setText(own ? tr(own)
                           : tr("Group Key Update Interval       (%1-%2)")
                                 .arg(m_model.minGroupKeyInterval)
                                 .arg(m_model.maxGroupKeyInterval));
    }
    // Below them the pass phrase or the servers, as the device's kind is.
    QFormLayout *radiusForm = SecurityFormOf(m_f.radiusGroup);
    // Both groups sit inside the radius group and test the bound index, not the visible choice: 3,
    // 5 or 7 shows the pass phrase, 4, 6 or 8 shows the servers. No index is in both masks, so the
    // two do not appear together.
    m_f.passPhraseRow = m_rows->AddGroup(radiusForm, m_f.radiusGroup, "passPhraseRow",
                                         {"authenticationValue", kSecurityPersonalKinds});
    const PageFieldSet phrase =
        SecurityAdd(m_rows, kSecurityPhraseRows, m_model, SecurityFormOf(m_f.passPhraseRow), m_f.passPhraseRow);
    m_f.passPhrase = phrase[kSecurityPassPhrase];
    m_f.confirmPassPhrase = phrase[kSecurityConfirmPassPhrase];
    m_f.serverRows = m_rows->AddGroup(radiusForm, m_f.radiusGroup, "serverRows",
                                      {"authenticationValue", kSecurityEnterpriseKinds});
    AddServers(SecurityFormOf(m_f.serverRows), m_f.serverRows, MainCopy);

    // The 802.1x section: its own copies of the key fields and servers.
    const PageFieldSet x = SecurityAdd(m_rows, kSecurityDot1xRows, m_model, form, this);
    m_f.dot1xGroup = x.Section(kSecurityDot1xTitle);
    m_f.xencryption = x[kSecurityXWep.encryption];
    m_f.wepKeyType = x[kSecurityWepKeyType];
    m_f.xkeySize = x[kSecurityXWep.keySize];
    m_f.xkeyType = x[kSecurityXWep.keyType];
    m_f.xvalidKey = x[kSecurityXWep.validKey];
    for (int i = 0; i < 4; ++i)
        m_f.xkeys[i] = x[kSecurityXWep.keys[i]];
    m_f.xcipher = x[kSecurityXCipher];
    m_f.xkeySize->addItems(m_model.keySizes);
    // WEP is the sole cipher offered with 802.1x, in line with the value SyncBoundSecurity writes
    // for that kind.
    m_f.xcipher->addItem(QStringLiteral("WEP"));
    AddServers(SecurityFormOf(m_f.dot1xGroup), m_f.dot1xGroup, Dot1xCopy);
    // Gives Kind() a value before anything is read. If the model's list is empty the index stays
    // -1, which the rest of the class treats as an unknown kind.
    m_f.authenticationValue->setCurrentIndex(0);
}

// Creates one full set of server rows and stores its widgets in m_f.servers under the copy's
// index. It runs once for the main sections and once for 802.1x, and the rest of the class picks
// the set by that index.
void CSecurityFrame::AddServers(QFormLayout *form, QWidget *owner, Copy copy)
{
    // The 802.1x copy's names carry an "x" in front.
    const QString prefix = copy == Dot1xCopy ? QStringLiteral("x") : QString();
    PageFieldSet set;
    if (copy == Dot1xCopy) {
        const std::vector<PageField> &rows = SecurityDot1xServerRows();
        set = m_rows->Add(rows.data(), int(rows.size()), form, owner, prefix);
        SecurityFillFromRecord(set, m_model);
    } else {
        set = SecurityAdd(m_rows, kSecurityServerRows, m_model, form, owner, prefix);
    }
    // Filled by reference, so the entries are in place when ConnectRules and CopyServerItem walk
    // m_f.servers.
    ServerCopy &servers = m_f.servers[copy];
    servers.primaryRadius = set.Section(kSecurityPrimaryRadius);
    servers.secondaryRadius = set.Section(kSecuritySecondaryRadius);
    servers.primaryAccounting = set.Section(kSecurityPrimaryAccounting);
    servers.secondaryAccounting = set.Section(kSecuritySecondaryAccounting);
    for (int item = 0; item < kServerItems; ++item)
        servers.items[item] = set[kSecurityServerItems[item]];
    // The groups in the model's words; in a section whose servers stand in
    // plain rows, without frame or title.
    const bool plain = copy == Dot1xCopy ? m_model.dot1xServerGroupsPlain : m_model.serverGroupsPlain;
    const std::pair<QGroupBox *, const char *> groups[] = {{servers.primaryRadius, "primaryRadius"},
                                                           {servers.secondaryRadius, "secondaryRadius"},
                                                           {servers.primaryAccounting, "primaryAccounting"},
                                                           {servers.secondaryAccounting, "secondaryAccounting"}};
    for (const auto &[group, name] : groups) {
        // The group box is stripped of its looks but kept, because SecondaryRadiusUsable,
        // SecondaryAccountingUsable and ResetSecondaryAccounting ask it whether it is hidden.
        if (plain) {
            group->setTitle(QString());
            group->setFlat(true);
            group->setStyleSheet(QStringLiteral("QGroupBox { border: none; margin: 0px; padding: 0px; }"));
        } else if (const char *own = RadioCaptions::Of(m_model.captions, name)) {
            group->setTitle(tr(own));
        }
    }
}

// Connects each selector to the method that carries its change to the duplicates. It must run once
// and after Build: a second call would connect everything twice and emit the frame's signals twice
// for one change.
void CSecurityFrame::ConnectRules()
{
    // The bound value moves before the signal goes out, so a listener that asks for Kind() gets
    // the new kind.
    connect(qobject_cast<CNotifyComboBox *>(m_f.authentication), &CNotifyComboBox::SelectionChanged, this, [this] {
        SelectStartingWith(m_f.authenticationValue, m_f.authentication->currentText());
        emit AuthenticationChosen();
    });
    for (CNotifyComboBox *selector : {m_f.securityChoice, m_f.wpaMode})
        connect(selector, &CNotifyComboBox::SelectionChanged, this, &CSecurityFrame::OnSelectorChosen);
    connect(m_f.encryption, &CNotifyComboBox::SelectionChanged, this, [this] { OnEncryptionChanged(false); });
    connect(m_f.xencryption, &CNotifyComboBox::SelectionChanged, this, [this] { OnEncryptionChanged(true); });
    connect(m_f.validKey, &CNotifyComboBox::SelectionChanged, this, [this] { OnValidKeyChanged(false); });
    connect(m_f.xvalidKey, &CNotifyComboBox::SelectionChanged, this, [this] { OnValidKeyChanged(true); });
    // Size and type are tied both ways. The handler gets the changed combo box first and its twin
    // second, so the two connections differ just in the order of the arguments.
    for (const auto &[one, other] : {std::pair{m_f.keySize, m_f.xkeySize}, std::pair{m_f.keyType, m_f.xkeyType}}) {
        connect(one, &CNotifyComboBox::SelectionChanged, this, [this, one, other] { OnKeyShapeChanged(one, other); });
        connect(other, &CNotifyComboBox::SelectionChanged, this, [this, one, other] { OnKeyShapeChanged(other, one); });
    }
    // The WEP key type exists only in the 802.1x section, so there is no twin to update, just the
    // use of the keys to work out again.
    connect(m_f.wepKeyType, &CNotifyComboBox::SelectionChanged, this, [this] { ApplyKeyUse(true); });
    // Keys are copied when the user leaves a field, not at each keystroke, and in the direction of
    // the edit. The wrong direction would overwrite the new text with the old.
    for (int i = 0; i < 4; ++i) {
        connect(m_f.keys[i], &QLineEdit::editingFinished, this, &CSecurityFrame::SyncKeysToDot1x);
        connect(m_f.xkeys[i], &QLineEdit::editingFinished, this, &CSecurityFrame::SyncKeysFromDot1x);
    }
    for (const Copy copy : {MainCopy, Dot1xCopy}) {
        const ServerCopy &s = m_f.servers[copy];
        // A change in either copy resets the main secondary accounting, and a change in the 802.1x
        // copy resets its own as well.
        connect(s.Combo(AccountingMode), &CNotifyComboBox::SelectionChanged, this, [this, copy] {
            ResetSecondaryAccounting(MainCopy);
            if (copy == Dot1xCopy)
                ResetSecondaryAccounting(Dot1xCopy);
        });
        // A server item the user changed: its other copies follow.
        for (int item = 0; item < kServerItems; ++item) {
            QWidget *control = s.items[item];
            // The item and control are captured by value because the loop variables are gone by
            // the time the signal fires.
            const auto changed = [this, item, control] {
                // A field left while the read fills the fields still holds
                // what the user typed before: copied, it would overwrite
                // values the read has just shown.
                if (m_deviceFilling && m_deviceFilling())
                    return;
                // The copies are made first, so a listener finds both sections alike. The last
                // argument is true for a change made in the field itself; CheckSecurity emits the
                // same signal with false when it copies values during a check.
                CopyServerItem(ServerItem(item), control);
                emit ServerItemChanged(item, control, true);
            };
            // Each kind of control reports a change through its own signal: address and combo box
            // when they change, a text field when editing is finished.
            if (auto *address = qobject_cast<CNotifyIPAddressCtrl *>(control))
                connect(address, &CNotifyIPAddressCtrl::Changed, this, changed);
            else if (auto *combo = qobject_cast<CNotifyComboBox *>(control))
                connect(combo, &CNotifyComboBox::SelectionChanged, this, changed);
            else if (auto *edit = qobject_cast<QLineEdit *>(control))
                connect(edit, &QLineEdit::editingFinished, this, changed);
        }
    }
}
// Writes the source's value into the same item of the other copy. The source is recognised by its
// pointer and passed over, so it is not rewritten while the user works in it.
void CSecurityFrame::CopyServerItem(ServerItem item, const QWidget *source)
{
    for (const ServerCopy &copy : m_f.servers) {
        QWidget *target = copy.items[item];
        if (target == source)
            continue;
        if (auto *address = qobject_cast<CNotifyIPAddressCtrl *>(target)) {
            // The casts of the source are not tested: it must be the same kind of control as the
            // target. That holds because both copies are made from the same rows.
            const auto *from = qobject_cast<const CNotifyIPAddressCtrl *>(source);
            // Blank is carried over as blank, so an address not filled in is not turned into a
            // numeric one; IsValidServer refuses a blank field unless the model checks the text as
            // typed.
            if (from->IsBlank())
                address->ClearAddress();
            else
                address->SetAddress(from->Address());
        } else if (auto *combo = qobject_cast<QComboBox *>(target)) {
            // Copying the index is enough, since both combo boxes were filled from the same list
            // of the model.
            combo->setCurrentIndex(qobject_cast<const QComboBox *>(source)->currentIndex());
        } else if (auto *edit = qobject_cast<QLineEdit *>(target)) {
            edit->setText(qobject_cast<const QLineEdit *>(source)->text());
        }
    }
}

// A check supplied by the model takes the place of the general address check; it is not added to
// it.
bool CSecurityFrame::IsValidServer(const QString &address) const
{
    return m_model.isValidServer ? m_model.isValidServer(address) : PluginPages::IsValidIpAddress(address);
}

// With serverAddressAsTyped the text goes to the check as it stands, blank or half filled, and the
// check alone decides. Otherwise a blank field is refused before its address is looked at.
bool CSecurityFrame::IsValidServer(const CNotifyIPAddressCtrl *server) const
{
    if (m_model.securityChecks.serverAddressAsTyped)
        return IsValidServer(server->text());
    return !server->IsBlank() && IsValidServer(server->Address());
}

// The index of the device's value, not of the visible choice, whose list changes with the mode. It
// is -1 when the value is not in the model's list.
int CSecurityFrame::Kind() const
{
    return m_f.authenticationValue->currentIndex();
}

// True for kinds 4, 6, 8 and 9, the ones a WDS mode does not keep. Kinds 0 to 2 and 3, 5, 7 give
// false, and so does -1, which lets an unknown value pass through untouched.
bool CSecurityFrame::WdsWritesFirstKind() const
{
    const int kind = Kind();
    return kind > kSecurityLastWep && !SecurityIsPersonal(kind);
}

void CSecurityFrame::UpdateLayout(int apModeIndex)
{
    // Must come before FillAuthChoices, which can reach ApplyKeyLimits through ShowSection.
    // QLineEdit cuts text that exceeds a new limit, so a size that does not yet fit the key would
    // shorten it.
    SelectKeySizeFromKey();
    FillAuthChoices(apModeIndex);
    // The wanted cipher comes from the bound box, as clearing the visible list loses its choice.
    // It is matched by text because the offered list can be shorter than the bound one and have
    // other indexes.
    const QString wanted = m_f.cipherValue->currentText();
    m_f.cipher->clear();
    m_f.cipher->addItems(RadioRules::CipherChoices(m_model, apModeIndex));
    // A cipher the mode does not offer is the device's all the same: no
    // choice shows it, and the bound value goes back as it was read.
    if (!SelectStartingWith(m_f.cipher, wanted))
        m_f.cipher->setCurrentIndex(-1);
    ShowKept(m_f.cipher, m_f.cipherValue);
}

void CSecurityFrame::FillAuthChoices(int apModeIndex)
{
    // The choice to restore is the bound value's text, so refilling for another mode and back
    // again finds the device's kind, unless something has changed the bound value in between.
    const QString remembered = m_f.authenticationValue->currentText();
    m_f.authentication->clear();
    m_f.authentication->addItems(RadioRules::AuthenticationChoices(m_model, apModeIndex));
    if (m_model.securityBySelectors) {
        ChooseKindOfMode(remembered);
    } else if (!SelectStartingWith(m_f.authentication, remembered)) {
        // A kind the mode does not offer: where a WDS mode writes its first
        // kind in its place (SyncBoundSecurity) that is the choice shown;
        // otherwise no choice, the device's value shown and sent back as it
        // was read.
        m_f.authentication->setCurrentIndex(
            RadioRules::IsWdsApMode(m_model, apModeIndex) && WdsWritesFirstKind() ? 0 : -1);
    }
    ShowKept(m_f.authentication, m_f.authenticationValue);
    // The section: by the device's value where it reaches 802.1x, else by
    // the kind offered.
    Section section = m_section;
    // Read after ChooseKindOfMode, which can move the bound value to the kind now shown.
    const int kind = Kind();
    if (!m_dot1xByValue) {
        const QString offered = m_f.authentication->currentText();
        // Here the visible choice decides first, and the bound index matters only when the choice
        // is neither a WEP kind nor an offered 802.1x. If that index is -1 too, the section shown
        // before stays.
        if (RadioRules::IsWepKeyKind(offered))
            section = KeySection;
        else if (m_model.offersDot1x && offered == QLatin1String("802.1x"))
            section = Dot1xSection;
        else if (kind >= 0)
            section = RadiusSection;
    } else if (kind >= 0 && kind <= kSecurityLastWep) {
        section = KeySection;
    } else if (kind > kSecurityLastWep && kind < kSecurityDot1x) {
        section = RadiusSection;
    } else if (kind == kSecurityDot1x) {
        section = Dot1xSection;
    }
    // While no section has been settled the switches keep the false that Build gave them and
    // nothing is shown.
    if (section != NoSection)
        ShowSection(section);
    // Comes last because it splits the kind now chosen in the authentication list into the two
    // selectors.
    if (m_model.securityBySelectors)
        ShowSelectors(apModeIndex);
}

void CSecurityFrame::ChooseKindOfMode(QString kind)
{
    // A mode without the Enterprise kinds shows the device's kind as its
    // Personal variant, else as the mode's first kind; the device's value
    // follows what is shown, so an apply writes it.
    QComboBox *offered = m_f.authentication;
    // One Enterprise entry in the offered list is enough to leave the kind's name as it is.
    // Without one, the name is turned into its Personal form before the search.
    bool enterpriseOffered = false;
    for (int i = 0; i < offered->count(); ++i)
        enterpriseOffered = enterpriseOffered || RadioRules::IsRadiusKind(offered->itemText(i));
    if (!enterpriseOffered)
        kind.replace(QLatin1String("Enterprise"), QLatin1String("Personal"));
    // A kind the list does not name (the bound selector has no choice) is
    // the device's: nothing is chosen for it.
    if (!SelectStartingWith(offered, kind))
        offered->setCurrentIndex(enterpriseOffered || kind.isEmpty() ? -1 : 0);
    // With no choice shown the bound value is left alone and goes back as it was read.
    if (offered->currentIndex() >= 0)
        SelectStartingWith(m_f.authenticationValue, offered->currentText());
}

void CSecurityFrame::ShowSelectors(int apModeIndex)
{
    // Without a source, multiple SSIDs count as off.
    const bool multiSsidOn = m_multiSsidOn && m_multiSsidOn();
    const RadioRules::SecuritySelectorChoices choices = RadioRules::SelectorChoices(m_model, apModeIndex, multiSsidOn);
    m_f.securityChoice->clear();
    m_f.securityChoice->addItems(choices.security);
    m_f.wpaMode->clear();
    m_f.wpaMode->addItems(choices.wpaModes);
    // The second selector is locked where the choices leave nothing to pick. It still has a
    // current text, which OnSelectorChosen reads.
    m_f.wpaMode->setEnabled(choices.wpaModeEnabled);
    m_f.wpaMode->setCurrentIndex(0);
    const QString kind = m_f.authentication->currentText();
    // Starts from no choice. If the authentication list has none either, it stays that way, and
    // OnSelectorChosen will then not replace the device's kind.
    m_f.securityChoice->setCurrentIndex(-1);
    ShowKept(m_f.securityChoice, m_f.authenticationValue);
    if (kind.isEmpty())
        return;
    const RadioRules::SecuritySelectors shown = RadioRules::SelectorsOfKind(kind);
    // A WEP kind has no Personal or Enterprise half, so the second selector stays on its first
    // entry. The first selector is matched by the start of its text here, and by the whole text
    // for the other kinds.
    if (RadioRules::IsWepKeyKind(kind)) {
        SelectStartingWith(m_f.securityChoice, shown.security);
        return;
    }
    m_f.securityChoice->setCurrentIndex(m_f.securityChoice->findText(shown.security));
    const int mode = m_f.wpaMode->findText(shown.wpaMode);
    // A variant this mode does not list falls back to the first entry, so the second selector has
    // a choice whenever it has items.
    m_f.wpaMode->setCurrentIndex(mode >= 0 ? mode : 0);
}

void CSecurityFrame::OnSelectorChosen()
{
    // No security choice: the device's kind stays as it is.
    if (m_f.securityChoice->currentIndex() < 0)
        return;
    // Reverses the split ShowSelectors makes: the two texts are joined into one kind, which must
    // match an item of the bound list in full. A combination the list lacks changes nothing and
    // sends no signal.
    const QString kind =
        RadioRules::KindOfSelectors({m_f.securityChoice->currentText(), m_f.wpaMode->currentText()});
    const int index = m_f.authenticationValue->findText(kind);
    if (index < 0)
        return;
    m_f.authenticationValue->setCurrentIndex(index);
    // A Shared kind goes with encryption on, so the choice sets it to "Enable" at once.
    // ShowSection applies the same rule and also locks the selector.
    if (kind.contains(QLatin1String("Shared")))
        m_f.encryption->setCurrentIndex(1);
    emit SelectorsChosen();
    emit AuthenticationChosen();
}

// The function is kept and asked again each time the selectors are shown, so its answer may change
// while the frame lives. An empty function is allowed.
void CSecurityFrame::SetMultiSsidSource(std::function<bool()> multiSsidOn)
{
    m_multiSsidOn = std::move(multiSsidOn);
}

// Tells the server handlers whether a read is filling the fields at that moment. Without it, each
// finished edit counts as the user's.
void CSecurityFrame::SetDeviceFillSource(std::function<bool()> filling)
{
    m_deviceFilling = std::move(filling);
}

// Moves the selected WEP key between its own field and the pair of typed fields: true loads
// Network Key and Confirm Key from it, false stores Network Key back. The checks work on the key
// fields, so what the user typed has to be stored back before CheckKeyLength or CheckSecurity
// runs.
void CSecurityFrame::CopyNetworkKey(bool toNetworkKey)
{
    if (!m_model.securityBySelectors)
        return;
    // With no valid key chosen the index is -1, which would read before the array; the first key
    // is used instead.
    QLineEdit *key = m_f.keys[std::max(0, SelectedKeyIndex())];
    if (!toNetworkKey) {
        key->setText(m_f.networkKey->text());
        return;
    }
    for (QLineEdit *typed : {m_f.networkKey, m_f.confirmKey}) {
        // The limit is set before the text, as a field still holding the previous key's shorter
        // limit would cut the new one. Both fields get the same text, so they match until the user
        // retypes one.
        typed->setMaxLength(key->maxLength());
        typed->setText(key->text());
    }
}

void CSecurityFrame::ShowSection(Section section)
{
    m_section = section;
    m_rows->SetSwitch(kSecurityKeySection, section == KeySection);
    m_rows->SetSwitch(kSecurityRadiusSection, section == RadiusSection);
    m_rows->SetSwitch(kSecurityDot1xSection, section == Dot1xSection);
    if (section == KeySection) {
        // A Shared kind needs a key, so encryption is forced to "Enable" and locked. This comes
        // before OnEncryptionChanged, which copies the index to the 802.1x section and enables the
        // right key.
        const bool shared = m_f.authentication->currentText().contains(QLatin1String("Shared"));
        if (shared)
            m_f.encryption->setCurrentIndex(1);
        m_f.encryption->setEnabled(!shared);
        OnEncryptionChanged(false);
    } else if (section == RadiusSection) {
        TitleRadiusSection();
        ResetSecondaryAccounting(MainCopy);
    } else {
        // The selector seen in this section is the 802.1x one, so it leads. The main one must
        // agree, because CheckKeyLength and CheckSecurity read the main selector for the 802.1x
        // kind as well.
        m_f.encryption->setCurrentIndex(m_f.xencryption->currentIndex());
        OnEncryptionChanged(true);
        ResetSecondaryAccounting(Dot1xCopy);
    }
}

void CSecurityFrame::TitleRadiusSection()
{
    // The rows below follow the device's kind by themselves; the title
    // names what they hold.
    const QString kind = m_f.authenticationValue->currentText();
    // A kind that is neither of the two leaves the title as it was.
    if (RadioRules::IsPassPhraseKind(kind))
        m_f.radiusGroup->setTitle(tr("PassPhrase Settings"));
    else if (RadioRules::IsRadiusKind(kind))
        m_f.radiusGroup->setTitle(tr("Radius Server Settings"));
}

void CSecurityFrame::SetSecondaryServers(bool present)
{
    // Remembers whether there are secondary modes the user can choose, which needs both the
    // device's answer and the model's objects. ResetSecondaryAccounting asks for it later.
    m_secondaryServers = present && m_model.hasSecondaryServers;
    m_rows->SetSwitch(kSecuritySecondaryAnswered, present);
    // With no answer from the device but secondaryRowsAlways set, the "answered" switch is off and
    // this one on: the mode selectors go and the server rows stay. The 802.1x copy has a single
    // switch and then hides both.
    m_rows->SetSwitch(kSecuritySecondaryShown, present || m_model.secondaryRowsAlways);
    m_rows->SetSwitch(kSecurityDot1xSecondary, present && !m_model.dot1xWithoutSecondary);
    if (present || !m_model.secondaryRowsAlways)
        return;
    // No modes to choose: the secondary servers stay usable (the secondary
    // accounting with the accounting mode).
    for (const ServerCopy &copy : m_f.servers) {
        // Index 1 counts as "in use" in the rows' conditions. The hidden selectors must hold it,
        // or the server fields would show and could not be typed in.
        copy.Combo(SecRadiusMode)->setCurrentIndex(1);
        copy.Combo(SecAccountingMode)->setCurrentIndex(1);
    }
}

void CSecurityFrame::OnEncryptionChanged(bool dot1x)
{
    // The selector the user changed leads, and its twin takes the same index before the use of the
    // keys is worked out.
    CNotifyComboBox *own = dot1x ? m_f.xencryption : m_f.encryption;
    (dot1x ? m_f.encryption : m_f.xencryption)->setCurrentIndex(own->currentIndex());
    ApplyKeyUse(dot1x);
}

// Enables or disables the key fields for the section named. In the main section encryption is
// enough; in the 802.1x section the key type must also be static, so encryption on with another
// key type still leaves the four keys disabled.
void CSecurityFrame::ApplyKeyUse(bool dot1x)
{
    // The key selectors follow their rows' conditions; the keys follow the
    // valid key, which the conditions cannot see ("First" and "Fourth"
    // only, or all four).
    const bool inUse = dot1x ? m_f.xencryption->currentIndex() == 1 && m_f.wepKeyType->currentIndex() == 0
                             : m_f.encryption->currentIndex() == 1;
    if (inUse) {
        OnValidKeyChanged(dot1x);
        return;
    }
    // Only the named section's fields are disabled here, while OnValidKeyChanged sets the fields
    // of both.
    for (QLineEdit *key : dot1x ? m_f.xkeys : m_f.keys)
        key->setEnabled(false);
}

// Turns the choice into a position in the key arrays, 0 to 3, or -1 without a choice, which
// callers must test for before indexing. The main list speaks for both sections because the two
// lists are kept on the same index.
int CSecurityFrame::SelectedKeyIndex() const
{
    const int index = m_f.validKey->currentIndex();
    if (index < 0)
        return -1;
    // Of "First" and "Fourth" only, the second is the fourth key.
    if (m_f.validKey->count() == 2)
        return index == 0 ? 0 : 3;
    return index;
}

void CSecurityFrame::OnValidKeyChanged(bool dot1x)
{
    (dot1x ? m_f.validKey : m_f.xvalidKey)->setCurrentIndex((dot1x ? m_f.xvalidKey : m_f.validKey)->currentIndex());
    // Reads the main list, so a choice made in the 802.1x list has to be copied over first, as is
    // done just above.
    const int selected = SelectedKeyIndex();
    // Leaves one key to type in, the same one in both sections. With -1 no index matches and the
    // eight fields are disabled.
    for (int i = 0; i < 4; ++i) {
        m_f.keys[i]->setEnabled(i == selected);
        m_f.xkeys[i]->setEnabled(i == selected);
    }
    m_f.xkeySize->setCurrentIndex(m_f.keySize->currentIndex());
    // The newly selected key becomes the text of Network Key, and the limits follow because they
    // apply to the selected key alone.
    CopyNetworkKey(true);
    ApplyKeyLimits();
}

void CSecurityFrame::OnKeyShapeChanged(CNotifyComboBox *changed, CNotifyComboBox *twin)
{
    // The twin is set before the limits are worked out: KeyLength reads the main selectors, and
    // the change may have come from the 802.1x ones.
    twin->setCurrentIndex(changed->currentIndex());
    ApplyKeyLimits();
}

// Length of a key for the chosen size and type. Sizes outside the indexes 0 to 2, no choice
// included, give 0, which ApplyKeyLimits takes as "leave the limits alone". A key type with no
// choice counts as ASCII.
int CSecurityFrame::KeyLength() const
{
    const int size = m_f.keySize->currentIndex();
    if (size < 0 || size > 2)
        return 0;
    return RadioRules::WepKeyLength(size, m_f.keyType->currentIndex() <= 0);
}

void CSecurityFrame::ApplyKeyLimits()
{
    const int key = SelectedKeyIndex();
    const int length = KeyLength();
    if (key < 0 || length == 0)
        return;
    // An ASCII key as read still holds its hexadecimal digits.
    if (m_model.keysKeepLoadedLength && m_keysAsLoaded && m_f.keyType->currentIndex() == 0)
        return;
    // Setting a limit is not harmless: QLineEdit cuts a longer text at once. Going from a longer
    // key size to a shorter one therefore shortens the selected key in both sections; the other
    // keys keep their text.
    m_f.keys[key]->setMaxLength(length);
    m_f.xkeys[key]->setMaxLength(length);
    if (m_model.securityBySelectors) {
        m_f.networkKey->setMaxLength(length);
        m_f.confirmKey->setMaxLength(length);
    }
}

// Picks the size that fits the key already in the field, so that a size left over from before does
// not cut it.
void CSecurityFrame::SelectKeySizeFromKey()
{
    const int key = SelectedKeyIndex();
    if (key < 0)
        return;
    // The same length means different sizes before and after conversion, so the function is told
    // whether the keys are still as read. Ten characters may be ten digits, or a five-character
    // ASCII key still written as digits.
    const int size =
        RadioRules::WepKeySizeOfLength(m_f.keys[key]->text().size(), !m_keysAsLoaded, m_f.keySize->currentIndex());
    // Both size selectors are set before ApplyKeyLimits, which then uses a length that suits the
    // key.
    m_f.keySize->setCurrentIndex(size);
    m_f.xkeySize->setCurrentIndex(size);
    CopyNetworkKey(true);
    ApplyKeyLimits();
}

void CSecurityFrame::PrepareForLoad()
{
    // Call this before a read fills the key fields. The flag says they hold the device's digits,
    // and it stays until ConvertLoadedKeys has turned an ASCII key into characters.
    m_keysAsLoaded = true;
    if (!m_model.keysKeepLoadedLength)
        return;
    // A five-character ASCII key arrives as ten hexadecimal digits, and a limit of five left from
    // earlier would cut it in half. The limit is lifted on the eight fields because the key in use
    // is not known until the read is done.
    for (int i = 0; i < 4; ++i) {
        m_f.keys[i]->setMaxLength(kSecurityNoKeyLimit);
        m_f.xkeys[i]->setMaxLength(kSecurityNoKeyLimit);
    }
}

void CSecurityFrame::SetLoadedKeyRule(bool keepOthers, bool copyToDot1x)
{
    m_keepOtherLoadedKeys = keepOthers;
    m_copyLoadedKeys = copyToDot1x;
}

// Finishes a read once the key type and valid key are known. The selected ASCII key is turned from
// digits into characters in its field, and the others are cleared unless they are to be kept.
// Hexadecimal keys need no conversion: for them the flag stays set and nothing is copied here.
void CSecurityFrame::ConvertLoadedKeys()
{
    if (m_keysAsLoaded && m_f.keyType->currentIndex() == 0) {
        const int key = SelectedKeyIndex();
        for (int i = 0; i < 4; ++i) {
            if (i == key)
                HexToTextInWnd(m_f.keys[i]);
            else if (!m_keepOtherLoadedKeys)
                m_f.keys[i]->clear();
        }
        // Cleared so that a second call does not convert characters as if they were digits. Later
        // calls just copy the keys to the 802.1x section.
        m_keysAsLoaded = false;
        if (!m_copyLoadedKeys)
            return;
    }
    if (!m_keysAsLoaded)
        SyncKeysToDot1x();
}

// Copies the four keys, not just the one in use, so the sections still agree when another valid
// key is chosen. SyncKeysFromDot1x is the same in the other direction.
void CSecurityFrame::SyncKeysToDot1x()
{
    for (int i = 0; i < 4; ++i)
        CopyKeyText(m_f.keys[i], m_f.xkeys[i]);
}

void CSecurityFrame::SyncKeysFromDot1x()
{
    for (int i = 0; i < 4; ++i)
        CopyKeyText(m_f.xkeys[i], m_f.keys[i]);
}

// Makes the 802.1x section repeat the main fields. The WEP key type is not touched, as it has no
// counterpart in the main section.
void CSecurityFrame::MirrorIntoDot1x()
{
    for (const auto &[from, to] : {std::pair{m_f.encryption, m_f.xencryption}, std::pair{m_f.keyType, m_f.xkeyType},
                                   std::pair{m_f.keySize, m_f.xkeySize}, std::pair{m_f.validKey, m_f.xvalidKey}})
        to->setCurrentIndex(from->currentIndex());
    SyncKeysToDot1x();
    // Selects the one entry Build put in, "WEP".
    m_f.xcipher->setCurrentIndex(0);
}

void CSecurityFrame::RestrictValidKeys(bool firstAndFourth)
{
    // The slot is remembered by its text because its index changes with the list: the fourth key
    // is index 3 of four entries but index 1 of two.
    const QString current = m_f.validKey->currentText();
    for (QComboBox *combo : {static_cast<QComboBox *>(m_f.validKey), static_cast<QComboBox *>(m_f.xvalidKey)}) {
        FillKeySlots(combo, firstAndFourth);
        if (!SelectStartingWith(combo, current))
            combo->setCurrentIndex(firstAndFourth ? -1 : 0);
    }
    // A slot the new list lacks falls back to the first key in both sections, so neither list is
    // left without a choice.
    if (m_f.validKey->currentIndex() < 0) {
        m_f.validKey->setCurrentIndex(0);
        m_f.xvalidKey->setCurrentIndex(0);
    }
}

// Whether the secondary server is to be checked at all: its field must be enabled and its group
// not hidden. isHidden looks at the group's own state, so unlike isVisible it does not turn false
// merely because the page around it is not on screen.
bool CSecurityFrame::SecondaryRadiusUsable(Copy copy) const
{
    const ServerCopy &s = m_f.servers[copy];
    return s.items[SecRadiusServer]->isEnabled() && !s.secondaryRadius->isHidden();
}

bool CSecurityFrame::SecondaryAccountingUsable(Copy copy) const
{
    const ServerCopy &s = m_f.servers[copy];
    return s.items[SecAccountingServer]->isEnabled() && !s.secondaryAccounting->isHidden();
}

void CSecurityFrame::ResetSecondaryAccounting(Copy copy)
{
    // Accounting off takes the secondary accounting server's use with it
    // (where a mode selector shows it; else the server follows the
    // accounting mode alone).
    if (m_model.secondaryRowsAlways && !m_secondaryServers)
        return;
    // Any index but 1, no choice included, counts as accounting off. A hidden group is left alone,
    // so values of servers the user cannot see are not changed.
    const ServerCopy &s = m_f.servers[copy];
    if (s.Combo(AccountingMode)->currentIndex() != 1 && !s.secondaryAccounting->isHidden())
        s.Combo(SecAccountingMode)->setCurrentIndex(0);
}

// Carries the visible choice into the bound fields before they are sent. The cipher is taken from
// its own list for the WPA kinds and fixed for 802.1x; for a WEP kind, or when no kind is chosen,
// it stays as read.
void CSecurityFrame::SyncBoundSecurity(bool wdsMode)
{
    CNotifyComboBox *bound = m_f.authenticationValue;
    const int found = SecurityFindStartingWith(bound, m_f.authentication->currentText());
    if (found == kSecurityDot1x) {
        m_f.cipherValue->setCurrentIndex(kSecurityCipherWep);
    } else if (SecurityIsPersonal(found) || SecurityIsEnterprise(found)) {
        // A cipher the mode does not offer leaves the visible list without a choice. The empty
        // text finds nothing and the bound cipher keeps the device's value.
        const int cipher = SecurityFindStartingWith(m_f.cipherValue, m_f.cipher->currentText());
        if (cipher >= 0)
            m_f.cipherValue->setCurrentIndex(cipher);
    }
    // In the WDS modes only the WEP and Personal kinds remain; a kind the
    // list does not name is the device's, and stays.
    if (wdsMode && WdsWritesFirstKind())
        bound->setCurrentIndex(0);
}

// Checks the key as typed, so it has to run before ConvertAndMarkKey turns characters into digits:
// five characters would then count as ten. An empty Refusal means there is no objection.
CSecurityFrame::Refusal CSecurityFrame::CheckKeyLength() const
{
    const int kind = Kind();
    const bool wep = kind >= 0 && kind <= kSecurityLastWep;
    // 802.1x uses a typed key only when its key type is static; with another type there is nothing
    // to measure.
    const bool staticDot1x = kind == kSecurityDot1x && m_f.wepKeyType->currentIndex() == 0;
    const int key = SelectedKeyIndex();
    if (m_f.encryption->currentIndex() != 1 || !(wep || staticDot1x) || key < 0)
        return {};
    const RadioVerdict verdict = RadioRules::CheckWepKeyLength(m_f.keys[key]->text(), m_f.keySize->currentIndex(),
                                                               m_f.keyType->currentIndex() <= 0, key, m_band);
    return {PageCheck(verdict.message, nullptr), false};
}

// Brings the selected key into the form the device takes and notes its index in marks. It changes
// the field's text in some cases, so it must not run twice on one ASCII key. With no valid key
// chosen it passes and marks nothing.
CSecurityFrame::Refusal CSecurityFrame::ConvertAndMarkKey(Marks *marks)
{
    const int key = SelectedKeyIndex();
    if (key < 0)
        return {};
    QLineEdit *field = m_f.keys[key];
    const RadioModel::SecurityChecks &rules = m_model.securityChecks;
    const bool ascii = m_f.keyType->currentIndex() == 0;
    if (ascii && rules.asciiKeysHexWhenSent) {
        // The field keeps the characters typed; KeyForDevice sends them.
        marks->key = key;
        return {};
    }
    // The model's own conversion is final: its result skips the hexadecimal check below.
    if (ascii && rules.asciiKeyToHex) {
        rules.asciiKeyToHex(field);
        marks->key = key;
        return {};
    }
    if (ascii) {
        // Each character becomes two digits, so the limit is raised before the conversion; the
        // limit for typed characters would cut the result.
        field->setMaxLength(2 * RadioRules::kMaxPassPhraseLength);
        TextToHexInWnd(field);
    }
    // Reached both by keys typed in hexadecimal and by those just converted.
    const RadioVerdict verdict = RadioRules::CheckWepKeyHex(field->text());
    if (!verdict.Passed()) {
        field->clear();
        return {PageCheck(verdict.message, rules.hexKeyRefusalFocus ? field : nullptr), false};
    }
    // Set only after the check, so a refused key is not marked.
    marks->key = key;
    return {};
}

CSecurityFrame::Refusal CSecurityFrame::CheckSecondaryRadius(Copy copy, Marks *marks) const
{
    // A server that cannot be used passes without being checked and stays unmarked.
    if (!SecondaryRadiusUsable(copy))
        return {};
    const ServerCopy &s = m_f.servers[copy];
    if (!IsValidServer(s.Address(SecRadiusServer)))
        return {PageCheck(QStringLiteral("The Secondary Radius server's IP is illegal."), nullptr)};
    if (s.Edit(SecRadiusPort)->text().isEmpty())
        return {PageCheck(RadioRules::PortRangeText(), s.Edit(SecRadiusPort))};
    // Marked once both the address and the port have passed.
    marks->secondaryRadius = true;
    return {};
}

// Checks the accounting servers of one copy; radio is the bit number for the model's per-radio
// exceptions. Enterprise and 802.1x both end with it.
CSecurityFrame::Refusal CSecurityFrame::CheckAccounting(Copy copy, Marks *marks, int radio) const
{
    const RadioModel::SecurityChecks &rules = m_model.securityChecks;
    const ServerCopy &s = m_f.servers[copy];
    // Where the 802.1x accounting follows the one mode the device keeps,
    // the main copy's selector decides.
    const bool byMainMode = copy == Dot1xCopy && SecurityForRadio(rules.dot1xAccountingByMainMode, radio);
    // Marked before the mode is looked at, because accounting being off is a setting too.
    marks->accountingStatus = true;
    // Only the decision may come from the main copy. The addresses and ports checked below are
    // always those of the copy passed in.
    if (m_f.servers[byMainMode ? MainCopy : copy].Combo(AccountingMode)->currentIndex() != 1)
        return {};
    CNotifyIPAddressCtrl *server = s.Address(AccountingServer);
    if (!IsValidServer(server))
        return {PageCheck(QStringLiteral("Accounting Server IP is illegal."), server)};
    QLineEdit *port = s.Edit(AccountingPort);
    if (const RadioVerdict verdict = RadioRules::CheckPort(port->text(), RadioField::AccountingPort); !verdict.Passed())
        return {PageCheck(verdict.message, port)};
    // The exception covers the main copy alone; on the same radio the 802.1x copy still checks its
    // secondary server.
    const bool noSecondary = copy == MainCopy && SecurityForRadio(rules.noSecondaryAccountingInMain, radio);
    if (!noSecondary && SecondaryAccountingUsable(copy)) {
        CNotifyIPAddressCtrl *secondary = s.Address(SecAccountingServer);
        if (!IsValidServer(secondary))
            return {PageCheck(QStringLiteral("Secondary Accounting Server IP is illegal."), secondary)};
        QLineEdit *secondaryPort = s.Edit(SecAccountingPort);
        const RadioVerdict verdict = RadioRules::CheckPort(secondaryPort->text(), RadioField::SecondaryAccountingPort);
        if (!verdict.Passed())
            return {PageCheck(verdict.message, secondaryPort)};
        marks->secondaryAccounting = true;
    }
    // Set at the end, so a refused secondary server leaves the primary unmarked as well.
    marks->accountingServer = true;
    return {};
}

// Adds the model's caption to a refused interval. A null caption gives an empty string.
PageCheck CSecurityFrame::GroupKeyRefusal(const QString &message) const
{
    const char *caption = m_model.securityChecks.groupKeyCaption;
    return PageCheck(message, m_f.groupKeyInterval, false, caption ? QString::fromUtf8(caption) : QString());
}

// Completes the first case of ConvertAndMarkKey: the field keeps its characters and the digits are
// made here, when the value is taken. On other models the field already holds what is to be sent.
QString CSecurityFrame::KeyForDevice(const QString &value) const
{
    if (m_model.securityChecks.asciiKeysHexWhenSent && m_f.keyType->currentIndex() == 0)
        return RadioRules::WepKeyToHex(value);
    return value;
}

// Checks the fields of the current kind and stops at the first refusal. Marks set up to then
// remain, so a caller should not use them after a refusal. Despite its name it also changes
// fields: it may turn encryption on, convert the key and copy 802.1x values to the main section.
CSecurityFrame::Refusal CSecurityFrame::CheckSecurity(Marks *marks, int radio)
{
    const RadioModel::SecurityChecks &rules = m_model.securityChecks;
    const auto mark = [marks](std::initializer_list<Entry> entries) {
        for (Entry e : entries)
            marks->entries[e] = true;
    };
    // Marked for any kind, an unknown one included; such a kind goes through no further checks.
    mark({Authentication, Encryption});
    const int kind = Kind();
    QLineEdit *interval = m_f.groupKeyInterval;
    if (kind >= 0 && kind <= kSecurityLastWep) {
        if (m_f.encryption->currentIndex() != 0) {
            // Works on the key fields, not on Network Key, so with the two selectors the typed key
            // must have been stored by CopyNetworkKey(false) beforehand.
            Refusal refusal = ConvertAndMarkKey(marks);
            if (!refusal.check.Passed())
                return refusal;
        }
        // Marked whether encryption is on or off; with it off there is just no key marked.
        mark({KeyIndex, KeyMethod});
        if (m_model.securityBySelectors && m_f.networkKey->text() != m_f.confirmKey->text())
            return {PageCheck(QStringLiteral("The Network Key and Confirm Key are not matched."), m_f.confirmKey)};
    } else if (SecurityIsPersonal(kind)) {
        // The WPA kinds do not show the encryption row, so its value may be left over from a WEP
        // kind. It is set to "Enable" here because Encryption has been marked already.
        m_f.encryption->setCurrentIndex(1);
        RadioVerdict verdict = RadioRules::CheckGroupKeyInterval(m_model, interval->text());
        if (!verdict.Passed()) {
            interval->clear();
            return {GroupKeyRefusal(verdict.message)};
        }
        // The pass phrase is judged by the octets the binder makes of it, not by the characters
        // shown in the field.
        verdict = RadioRules::CheckPassPhrase(CPageBinder::DeviceOctets(m_f.passPhrase), m_band);
        if (!verdict.Passed())
            return {PageCheck(verdict.message, m_f.passPhrase)};
        if (m_model.securityBySelectors && m_f.passPhrase->text() != m_f.confirmPassPhrase->text())
            return {PageCheck(QStringLiteral("The Passphrase and Confirmed Passphrase are not matched."),
                              m_f.confirmPassPhrase)};
        // Reached only when interval, phrase and confirmation have passed, so these three entries
        // are marked together or not at all.
        mark({PassPhrase, Cipher, GroupKey});
    } else if (SecurityIsEnterprise(kind)) {
        m_f.encryption->setCurrentIndex(1);
        const RadioVerdict verdict = RadioRules::CheckGroupKeyInterval(m_model, interval->text());
        if (!verdict.Passed())
            return {GroupKeyRefusal(verdict.message)};
        const ServerCopy &s = m_f.servers[MainCopy];
        if (!IsValidServer(s.Address(RadiusServer)))
            return {PageCheck(QStringLiteral("The Radius server's IP is illegal."), nullptr)};
        if (s.Edit(RadiusPort)->text().isEmpty())
            return {PageCheck(RadioRules::PortRangeText(), s.Edit(RadiusPort))};
        // The secondary server is checked after the primary one and before accounting, so refusals
        // come in the order of the groups on the form.
        Refusal refusal = CheckSecondaryRadius(MainCopy, marks);
        if (!refusal.check.Passed())
            return refusal;
        mark({RadiusServerEntry, RadiusPortEntry, RadiusSecretEntry, Cipher, GroupKey});
        return CheckAccounting(MainCopy, marks, radio);
    } else if (kind == kSecurityDot1x) {
        // Everything is read from the 802.1x copy, which is the one on screen for this kind.
        const ServerCopy &x = m_f.servers[Dot1xCopy];
        CNotifyIPAddressCtrl *server = x.Address(RadiusServer);
        if (!IsValidServer(server))
            return {PageCheck(QStringLiteral("The Radius server's IP is illegal."), server)};
        const RadioVerdict verdict = RadioRules::CheckPort(x.Edit(RadiusPort)->text());
        if (!verdict.Passed())
            return {PageCheck(verdict.message, x.Edit(RadiusPort))};
        Refusal refusal = CheckSecondaryRadius(Dot1xCopy, marks);
        if (!refusal.check.Passed())
            return refusal;
        // The 802.1x copies are the ones shown: the bound fields take them.
        for (ServerItem item : {RadiusServer, RadiusPort, RadiusSecret}) {
            if (!rules.dot1xCopiesTaken)
                break;
            // The copy is made only after the checks above have passed, so a refused address or
            // port does not overwrite the main fields. The signal's false tells listeners that the
            // value was copied, not edited.
            CopyServerItem(item, x.items[item]);
            emit ServerItemChanged(item, x.items[item], false);
        }
        // No group key entry here, as the 802.1x section has no interval row; the WEP key type is
        // marked in its place.
        mark({RadiusServerEntry, RadiusPortEntry, RadiusSecretEntry, Cipher, WepType});
        if (m_f.encryption->currentIndex() != 0) {
            if (m_f.wepKeyType->currentIndex() != 0) {
                // Without a static key there is no key to mark. The valid key goes to its first
                // choice, and the key index is still marked below.
                m_f.validKey->setCurrentIndex(0);
            } else {
                // ConvertAndMarkKey reads the main key fields, so keys typed in the 802.1x section
                // have to be copied over first.
                if (rules.dot1xCopiesTaken)
                    SyncKeysFromDot1x();
                refusal = ConvertAndMarkKey(marks);
                if (!refusal.check.Passed())
                    return refusal;
                mark({KeyMethod});
            }
            mark({KeyIndex});
        }
        return CheckAccounting(Dot1xCopy, marks, radio);
    }
    // Reached by a WEP kind that passed and by a kind of -1.
    return {};
}
