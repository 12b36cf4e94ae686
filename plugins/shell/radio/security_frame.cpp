#include "plugins/shell/radio/security_frame.h"

#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_edit.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "plugins/shell/address_checks.h"
#include "plugins/shell/page_helpers.h"
#include "plugins/shell/radio/radio_rules.h"
#include "plugins/shell/wireless_keys.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

using namespace PageHelpers;

// Authentication kinds by the bound selector's index (the device's value
// less one): 0 to 2 WEP, 3 5 7 Personal, 4 6 8 Enterprise, 9 802.1x.
constexpr int kSecurityLastWep = 2;
constexpr int kSecurityDot1x = 9;
constexpr int kSecurityCipherWep = 3;
constexpr int kSecurityGroupKeyDigits = 7;
// A QLineEdit's own length limit: none in effect.
constexpr int kSecurityNoKeyLimit = 32767;

bool SecurityIsPersonal(int kind) { return kind == 3 || kind == 5 || kind == 7; }
bool SecurityIsEnterprise(int kind) { return kind == 4 || kind == 6 || kind == 8; }

int SecurityFindStartingWith(const QComboBox *combo, const QString &text)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (!text.isEmpty() && combo->itemText(i).startsWith(text))
            return i;
    }
    return -1;
}

// One row of the frame's tables: its label, object name, kind, the
// model's option list (combo boxes), the longest text, a hidden text.
struct SecurityRow
{
    const char *label;
    const char *name;
    FieldKind kind;
    NvOptionList *RadioOptionLists::*options = nullptr;
    int maxLength = 0;
    bool secret = false;
};

#define SECURITY_TR(text) QT_TRANSLATE_NOOP("CSecurityFrame", text)

const SecurityRow kSecurityKeyRows[] = {
    {SECURITY_TR("Encryption"), "encryption", FieldKind::Combo, &RadioOptionLists::encryption},
    {SECURITY_TR("Key Size"), "keySize", FieldKind::Combo},
    {SECURITY_TR("Key Type"), "keyType", FieldKind::Combo, &RadioOptionLists::keyEntryMethod},
    {SECURITY_TR("Valid Key"), "validKey", FieldKind::Combo, &RadioOptionLists::keyIndex},
    {SECURITY_TR("First Key"), "key1", FieldKind::Edit, nullptr, 0, true},
    {SECURITY_TR("Second Key"), "key2", FieldKind::Edit, nullptr, 0, true},
    {SECURITY_TR("Third Key"), "key3", FieldKind::Edit, nullptr, 0, true},
    {SECURITY_TR("Fourth Key"), "key4", FieldKind::Edit, nullptr, 0, true},
};
const SecurityRow kSecurityWpaRows[] = {
    {SECURITY_TR("Cipher Type"), "cipher", FieldKind::Combo},
    {SECURITY_TR("Group Key Update Interval       (300-9999999)"), "groupKeyInterval", FieldKind::Edit, nullptr,
     kSecurityGroupKeyDigits},
};
const SecurityRow kSecurityPhraseRows[] = {
    {SECURITY_TR("PassPhrase"), "passPhrase", FieldKind::Edit, nullptr, kPassPhraseLength, true},
};
const SecurityRow kSecurityDot1xRows[] = {
    {SECURITY_TR("Encryption"), "xencryption", FieldKind::Combo, &RadioOptionLists::encryption},
    {SECURITY_TR("WEP Key Type"), "wepKeyType", FieldKind::Combo, &RadioOptionLists::keyWepType},
    {SECURITY_TR("Key Size"), "xkeySize", FieldKind::Combo},
    {SECURITY_TR("Key Type"), "xkeyType", FieldKind::Combo, &RadioOptionLists::keyEntryMethod},
    {SECURITY_TR("Valid Key"), "xvalidKey", FieldKind::Combo, &RadioOptionLists::keyIndex},
    {SECURITY_TR("First Key"), "xkey1", FieldKind::Edit, nullptr, 0, true},
    {SECURITY_TR("Second Key"), "xkey2", FieldKind::Edit, nullptr, 0, true},
    {SECURITY_TR("Third Key"), "xkey3", FieldKind::Edit, nullptr, 0, true},
    {SECURITY_TR("Fourth Key"), "xkey4", FieldKind::Edit, nullptr, 0, true},
    {SECURITY_TR("Cipher Type"), "xcipher", FieldKind::Combo},
};

// The server groups of one copy: each a section of its own, its rows by
// server item (the 802.1x copy's names carry an "x" in front).
struct SecurityServerSection
{
    const char *name;
    const char *title;
    struct Item
    {
        CSecurityFrame::ServerItem item;
        SecurityRow row;
    };
    Item items[4];
    int count;
};
using SecurityItem = SecurityServerSection::Item;
const SecurityServerSection kSecurityServerSections[] = {
    {"primaryRadius", SECURITY_TR("Primary radius server settings"),
     {SecurityItem{CSecurityFrame::RadiusServer, {SECURITY_TR("Radius Server"), "radiusServer", FieldKind::IpAddress}},
      SecurityItem{CSecurityFrame::RadiusPort,
                   {SECURITY_TR("Radius Port (1-65535)"), "radiusPort", FieldKind::Edit, nullptr, kPortDigits}},
      SecurityItem{CSecurityFrame::RadiusSecret,
                   {SECURITY_TR("Radius Secret"), "radiusSecret", FieldKind::Edit, nullptr, kSecretLength, true}}},
     3},
    {"secondaryRadius", SECURITY_TR("Secondary radius server settings"),
     {SecurityItem{CSecurityFrame::SecRadiusMode, {SECURITY_TR("Secondary RADIUS Mode "), "secRadiusMode",
                                                   FieldKind::Combo, &RadioOptionLists::secondaryServerStatus}},
      SecurityItem{CSecurityFrame::SecRadiusServer,
                   {SECURITY_TR("Radius Server"), "secRadiusServer", FieldKind::IpAddress}},
      SecurityItem{CSecurityFrame::SecRadiusPort,
                   {SECURITY_TR("Radius Port (1-65535)"), "secRadiusPort", FieldKind::Edit, nullptr, kPortDigits}},
      SecurityItem{CSecurityFrame::SecRadiusSecret, {SECURITY_TR("Radius Secret"), "secRadiusSecret",
                                                     FieldKind::Edit, nullptr, kSecretLength, true}}},
     4},
    {"primaryAccounting", SECURITY_TR("Primary accounting server settings"),
     {SecurityItem{CSecurityFrame::AccountingMode, {SECURITY_TR("Accounting Mode"), "accountingMode",
                                                    FieldKind::Combo, &RadioOptionLists::accountingStatus}},
      SecurityItem{CSecurityFrame::AccountingServer,
                   {SECURITY_TR("Accounting Server"), "accountingServer", FieldKind::IpAddress}},
      SecurityItem{CSecurityFrame::AccountingPort,
                   {SECURITY_TR("Accounting Port"), "accountingPort", FieldKind::Edit, nullptr, kPortDigits}}},
     3},
    {"secondaryAccounting", SECURITY_TR("Secondary accounting server settings"),
     {SecurityItem{CSecurityFrame::SecAccountingMode, {SECURITY_TR("Accounting Mode"), "secAccountingMode",
                                                       FieldKind::Combo, &RadioOptionLists::secondaryServerStatus}},
      SecurityItem{CSecurityFrame::SecAccountingServer,
                   {SECURITY_TR("Accounting Server"), "secAccountingServer", FieldKind::IpAddress}},
      SecurityItem{CSecurityFrame::SecAccountingPort,
                   {SECURITY_TR("Accounting Port"), "secAccountingPort", FieldKind::Edit, nullptr, kPortDigits}}},
     3},
};

#undef SECURITY_TR

QWidget *MakeSecurityControl(const SecurityRow &row, const RadioModel &model, const QString &prefix,
                             QWidget *owner)
{
    QWidget *control = nullptr;
    if (row.kind == FieldKind::Combo) {
        auto *combo = new CNotifyComboBox(owner);
        if (row.options && model.lists.*row.options)
            FillCombo(*(model.lists.*row.options), combo);
        control = combo;
    } else if (row.kind == FieldKind::IpAddress) {
        control = new CNotifyIPAddressCtrl(owner);
    } else {
        const QString name = prefix + QLatin1String(row.name);
        QLineEdit *own = model.makeEdit ? model.makeEdit(name, owner) : nullptr;
        QLineEdit *edit = own ? own : new CNotifyEdit(owner);
        if (row.maxLength > 0 && !own)
            edit->setMaxLength(row.maxLength);
        if (row.secret)
            edit->setEchoMode(QLineEdit::Password);
        control = edit;
    }
    control->setObjectName(prefix + QLatin1String(row.name));
    return control;
}

// Adds the rows to a form of `owner`; the controls in table order.
template <int N>
QList<QWidget *> AddSecurityRows(const SecurityRow (&rows)[N], const RadioModel &model, QFormLayout *form,
                                 QWidget *owner)
{
    QList<QWidget *> controls;
    for (const SecurityRow &row : rows) {
        QWidget *control = MakeSecurityControl(row, model, QString(), owner);
        form->addRow(QCoreApplication::translate("CSecurityFrame", row.label), control);
        controls << control;
    }
    return controls;
}

template <class T> T *SecurityAs(QWidget *control)
{
    return qobject_cast<T *>(control);
}

QWidget *SecuritySection(QWidget *parent, QVBoxLayout *into, const char *name = nullptr)
{
    auto *section = new QWidget(parent);
    if (name)
        section->setObjectName(QLatin1String(name));
    into->addWidget(section);
    return section;
}

QFormLayout *SecurityForm(QWidget *section)
{
    auto *form = new QFormLayout(section);
    if (!qobject_cast<QGroupBox *>(section))
        form->setContentsMargins(0, 0, 0, 0);
    return form;
}

QFormLayout *SecurityFormOf(QWidget *section)
{
    return qobject_cast<QFormLayout *>(section->layout());
}

QGroupBox *SecurityGroup(QWidget *parent, QVBoxLayout *into, const QString &name, const QString &title)
{
    auto *group = new QGroupBox(title, parent);
    group->setObjectName(name);
    into->addWidget(group);
    return group;
}

} // namespace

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
    : QWidget(parent), m_model(model), m_band(band), m_dot1xByValue(dot1xByValue)
{
    Build();
    ConnectRules();
    m_f.keyType->setCurrentIndex(0);
}

void CSecurityFrame::Build()
{
    auto *lines = new QVBoxLayout(this);
    lines->setContentsMargins(0, 0, 0, 0);
    QFormLayout *authForm = SecurityForm(SecuritySection(this, lines));
    m_f.authentication = new QComboBox(this);
    m_f.authentication->setObjectName(QStringLiteral("authentication"));
    authForm->addRow(tr("Authentication"), m_f.authentication);
    m_f.authenticationValue = SecurityAs<CNotifyComboBox>(
        MakeSecurityControl({"", "authenticationValue", FieldKind::Combo, &RadioOptionLists::authentication}, m_model,
                            QString(), this));
    m_f.authenticationValue->hide();

    m_f.keyGroup = SecurityGroup(this, lines, QStringLiteral("keyGroup"), tr("Key Settings"));
    const QList<QWidget *> keys = AddSecurityRows(kSecurityKeyRows, m_model, SecurityForm(m_f.keyGroup), m_f.keyGroup);
    m_f.encryption = SecurityAs<CNotifyComboBox>(keys[0]);
    m_f.keySize = SecurityAs<CNotifyComboBox>(keys[1]);
    m_f.keyType = SecurityAs<CNotifyComboBox>(keys[2]);
    m_f.validKey = SecurityAs<CNotifyComboBox>(keys[3]);
    for (int i = 0; i < 4; ++i)
        m_f.keys[i] = SecurityAs<QLineEdit>(keys[4 + i]);
    m_f.keySize->addItems(m_model.keySizes);

    m_f.radiusGroup = SecurityGroup(this, lines, QStringLiteral("radiusGroup"), tr("Radius Server Settings"));
    auto *radiusLines = new QVBoxLayout(m_f.radiusGroup);
    QWidget *wpaRows = SecuritySection(m_f.radiusGroup, radiusLines);
    const QList<QWidget *> wpa = AddSecurityRows(kSecurityWpaRows, m_model, SecurityForm(wpaRows), wpaRows);
    m_f.cipher = SecurityAs<CNotifyComboBox>(wpa[0]);
    m_f.groupKeyInterval = SecurityAs<QLineEdit>(wpa[1]);
    // The interval's label names the model's range.
    if (auto *label = qobject_cast<QLabel *>(SecurityFormOf(wpaRows)->labelForField(m_f.groupKeyInterval)))
        label->setText(tr("Group Key Update Interval       (%1-%2)")
                           .arg(m_model.minGroupKeyInterval)
                           .arg(m_model.maxGroupKeyInterval));
    m_f.cipherValue = SecurityAs<CNotifyComboBox>(MakeSecurityControl(
        {"", "cipherValue", FieldKind::Combo, &RadioOptionLists::cipherType}, m_model, QString(), wpaRows));
    m_f.cipherValue->hide();
    m_f.passPhraseRow = SecuritySection(m_f.radiusGroup, radiusLines, "passPhraseRow");
    m_f.passPhrase = SecurityAs<QLineEdit>(
        AddSecurityRows(kSecurityPhraseRows, m_model, SecurityForm(m_f.passPhraseRow), m_f.passPhraseRow)[0]);
    m_f.serverRows = SecuritySection(m_f.radiusGroup, radiusLines, "serverRows");
    auto *serverLines = new QVBoxLayout(m_f.serverRows);
    serverLines->setContentsMargins(0, 0, 0, 0);
    BuildServers(m_f.serverRows, MainCopy);
    lines->addWidget(m_f.radiusGroup);

    // The 802.1x section: its own copies of the key fields and servers.
    m_f.dot1xGroup = SecurityGroup(this, lines, QStringLiteral("dot1xGroup"), tr("802.1x Settings"));
    auto *dot1xLines = new QVBoxLayout(m_f.dot1xGroup);
    QWidget *dot1xKeys = SecuritySection(m_f.dot1xGroup, dot1xLines);
    const QList<QWidget *> x = AddSecurityRows(kSecurityDot1xRows, m_model, SecurityForm(dot1xKeys), dot1xKeys);
    m_f.xencryption = SecurityAs<CNotifyComboBox>(x[0]);
    m_f.wepKeyType = SecurityAs<CNotifyComboBox>(x[1]);
    m_f.xkeySize = SecurityAs<CNotifyComboBox>(x[2]);
    m_f.xkeyType = SecurityAs<CNotifyComboBox>(x[3]);
    m_f.xvalidKey = SecurityAs<CNotifyComboBox>(x[4]);
    for (int i = 0; i < 4; ++i)
        m_f.xkeys[i] = SecurityAs<QLineEdit>(x[5 + i]);
    m_f.xcipher = SecurityAs<CNotifyComboBox>(x[9]);
    m_f.xkeySize->addItems(m_model.keySizes);
    m_f.xcipher->addItem(QStringLiteral("WEP"));
    BuildServers(m_f.dot1xGroup, Dot1xCopy);
    // A model without the 802.1x objects never shows the section.
    if (!m_model.hasDot1x)
        m_f.dot1xGroup->hide();
    m_f.authenticationValue->setCurrentIndex(0);
}

QWidget *CSecurityFrame::BuildServers(QWidget *parent, Copy copy)
{
    const QString prefix = copy == Dot1xCopy ? QStringLiteral("x") : QString();
    auto *into = qobject_cast<QVBoxLayout *>(parent->layout());
    ServerCopy &servers = m_f.servers[copy];
    QGroupBox **groups[] = {&servers.primaryRadius, &servers.secondaryRadius, &servers.primaryAccounting,
                            &servers.secondaryAccounting};
    int g = 0;
    for (const SecurityServerSection &section : kSecurityServerSections) {
        QGroupBox *group = SecurityGroup(parent, into, prefix + QLatin1String(section.name),
                                         QCoreApplication::translate("CSecurityFrame", section.title));
        *groups[g++] = group;
        QFormLayout *form = SecurityForm(group);
        for (int i = 0; i < section.count; ++i) {
            const SecurityItem &item = section.items[i];
            QWidget *control = MakeSecurityControl(item.row, m_model, prefix, group);
            form->addRow(QCoreApplication::translate("CSecurityFrame", item.row.label), control);
            servers.items[item.item] = control;
        }
    }
    // Without the model's secondary servers their sections never show.
    if (!m_model.hasSecondaryServers) {
        servers.secondaryRadius->hide();
        servers.secondaryAccounting->hide();
    }
    return parent;
}

void CSecurityFrame::ConnectRules()
{
    connect(m_f.authentication, &QComboBox::activated, this, [this] {
        SelectStartingWith(m_f.authenticationValue, m_f.authentication->currentText());
        emit AuthenticationChosen();
    });
    connect(m_f.encryption, &CNotifyComboBox::SelectionChanged, this, [this] { OnEncryptionChanged(false); });
    connect(m_f.xencryption, &CNotifyComboBox::SelectionChanged, this, [this] { OnEncryptionChanged(true); });
    connect(m_f.validKey, &CNotifyComboBox::SelectionChanged, this, [this] { OnValidKeyChanged(false); });
    connect(m_f.xvalidKey, &CNotifyComboBox::SelectionChanged, this, [this] { OnValidKeyChanged(true); });
    for (const auto &[one, other] : {std::pair{m_f.keySize, m_f.xkeySize}, std::pair{m_f.keyType, m_f.xkeyType}}) {
        connect(one, &CNotifyComboBox::SelectionChanged, this, [this, one, other] { OnKeyShapeChanged(one, other); });
        connect(other, &CNotifyComboBox::SelectionChanged, this, [this, one, other] { OnKeyShapeChanged(other, one); });
    }
    connect(m_f.wepKeyType, &CNotifyComboBox::SelectionChanged, this, &CSecurityFrame::OnWepKeyTypeChanged);
    for (int i = 0; i < 4; ++i) {
        connect(m_f.keys[i], &QLineEdit::editingFinished, this, &CSecurityFrame::SyncKeysToDot1x);
        connect(m_f.xkeys[i], &QLineEdit::editingFinished, this, &CSecurityFrame::SyncKeysFromDot1x);
    }
    for (const Copy copy : {MainCopy, Dot1xCopy}) {
        const ServerCopy &s = m_f.servers[copy];
        connect(s.Combo(AccountingMode), &CNotifyComboBox::SelectionChanged, this, [this, copy] {
            ApplyAccountingRule(MainCopy);
            if (copy == Dot1xCopy)
                ApplyAccountingRule(Dot1xCopy);
        });
        connect(s.Combo(SecRadiusMode), &CNotifyComboBox::SelectionChanged, this,
                [this, copy] { ApplySecondaryRadiusRule(copy); });
        connect(s.Combo(SecAccountingMode), &CNotifyComboBox::SelectionChanged, this,
                [this, copy] { ApplySecondaryAccountingRule(copy); });
        // A server item the user changed: its other copies follow.
        for (int item = 0; item < kServerItems; ++item) {
            QWidget *control = s.items[item];
            const auto changed = [this, item, control] {
                CopyServerItem(ServerItem(item), control);
                emit ServerItemChanged(item, control, true);
            };
            if (auto *address = qobject_cast<CNotifyIPAddressCtrl *>(control))
                connect(address, &CNotifyIPAddressCtrl::Changed, this, changed);
            else if (auto *combo = qobject_cast<CNotifyComboBox *>(control))
                connect(combo, &CNotifyComboBox::SelectionChanged, this, changed);
            else if (auto *edit = qobject_cast<QLineEdit *>(control))
                connect(edit, &QLineEdit::editingFinished, this, changed);
        }
    }
}

void CSecurityFrame::CopyServerItem(ServerItem item, const QWidget *source)
{
    for (const ServerCopy &copy : m_f.servers) {
        QWidget *target = copy.items[item];
        if (target == source)
            continue;
        if (auto *address = qobject_cast<CNotifyIPAddressCtrl *>(target)) {
            const auto *from = qobject_cast<const CNotifyIPAddressCtrl *>(source);
            if (from->IsBlank())
                address->ClearAddress();
            else
                address->SetAddress(from->Address());
        } else if (auto *combo = qobject_cast<QComboBox *>(target)) {
            combo->setCurrentIndex(qobject_cast<const QComboBox *>(source)->currentIndex());
        } else if (auto *edit = qobject_cast<QLineEdit *>(target)) {
            edit->setText(qobject_cast<const QLineEdit *>(source)->text());
        }
    }
}

bool CSecurityFrame::IsValidServer(const QString &address) const
{
    return m_model.isValidServer ? m_model.isValidServer(address) : PluginPages::IsValidIpAddress(address);
}

int CSecurityFrame::Kind() const
{
    return m_f.authenticationValue->currentIndex();
}

void CSecurityFrame::UpdateLayout(int apModeIndex)
{
    SelectKeySizeFromKey();
    FillAuthChoices(apModeIndex);
    const QString wanted = m_f.cipherValue->currentText();
    m_f.cipher->clear();
    m_f.cipher->addItems(RadioRules::CipherChoices(m_model, apModeIndex));
    if (!SelectStartingWith(m_f.cipher, wanted))
        m_f.cipher->setCurrentIndex(0);
}

void CSecurityFrame::FillAuthChoices(int apModeIndex)
{
    const QString remembered = m_f.authenticationValue->currentText();
    m_f.authentication->clear();
    m_f.authentication->addItems(RadioRules::AuthenticationChoices(m_model, apModeIndex));
    SelectStartingWith(m_f.authentication, remembered);
    // The section: by the device's value where it reaches 802.1x, else by
    // the kind offered.
    Section section = m_section;
    const int kind = Kind();
    if (!m_dot1xByValue) {
        const QString offered = m_f.authentication->currentText();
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
    if (section != NoSection)
        ShowSection(section);
}

void CSecurityFrame::ShowSection(Section section)
{
    m_section = section;
    m_f.keyGroup->setVisible(section == KeySection);
    m_f.radiusGroup->setVisible(section == RadiusSection);
    m_f.dot1xGroup->setVisible(section == Dot1xSection && m_model.hasDot1x);
    if (section == KeySection) {
        const bool shared = m_f.authentication->currentText().contains(QLatin1String("Shared"));
        if (shared)
            m_f.encryption->setCurrentIndex(1);
        m_f.encryption->setEnabled(!shared);
        OnEncryptionChanged(false);
    } else if (section == RadiusSection) {
        ShowRadiusContent();
        ApplyAccountingRule(MainCopy);
        ApplySecondaryRadiusRule(MainCopy);
    } else {
        const ServerCopy &x = m_f.servers[Dot1xCopy];
        x.secondaryRadius->setVisible(m_secondaryServers);
        x.secondaryAccounting->setVisible(m_secondaryServers);
        m_f.encryption->setCurrentIndex(m_f.xencryption->currentIndex());
        OnEncryptionChanged(true);
        ApplyAccountingRule(Dot1xCopy);
        ApplySecondaryRadiusRule(Dot1xCopy);
    }
}

void CSecurityFrame::ShowRadiusContent()
{
    const QString kind = m_f.authenticationValue->currentText();
    if (RadioRules::IsPassPhraseKind(kind)) {
        m_f.radiusGroup->setTitle(tr("PassPhrase Settings"));
        m_f.passPhraseRow->show();
        m_f.serverRows->hide();
    } else if (RadioRules::IsRadiusKind(kind)) {
        m_f.radiusGroup->setTitle(tr("Radius Server Settings"));
        m_f.passPhraseRow->hide();
        m_f.serverRows->show();
        const ServerCopy &main = m_f.servers[MainCopy];
        main.secondaryRadius->setVisible(m_secondaryServers);
        main.secondaryAccounting->setVisible(m_secondaryServers);
    }
}

void CSecurityFrame::SetSecondaryServers(bool present)
{
    m_secondaryServers = present && m_model.hasSecondaryServers;
}

void CSecurityFrame::OnEncryptionChanged(bool dot1x)
{
    CNotifyComboBox *own = dot1x ? m_f.xencryption : m_f.encryption;
    (dot1x ? m_f.encryption : m_f.xencryption)->setCurrentIndex(own->currentIndex());
    const bool enabled = own->currentIndex() == 1;
    if (!dot1x) {
        for (QComboBox *combo : {m_f.validKey, m_f.keyType, m_f.keySize})
            combo->setEnabled(enabled);
        if (enabled) {
            OnValidKeyChanged(false);
        } else {
            for (QLineEdit *key : m_f.keys)
                key->setEnabled(false);
        }
        return;
    }
    m_f.wepKeyType->setEnabled(enabled);
    if (enabled) {
        OnWepKeyTypeChanged();
        return;
    }
    for (QComboBox *combo : {m_f.xkeySize, m_f.xkeyType, m_f.xvalidKey})
        combo->setEnabled(false);
    for (QLineEdit *key : m_f.xkeys)
        key->setEnabled(false);
}

void CSecurityFrame::OnWepKeyTypeChanged()
{
    const bool isStatic = m_f.wepKeyType->currentIndex() == 0;
    for (QComboBox *combo : {m_f.xkeySize, m_f.xkeyType, m_f.xvalidKey})
        combo->setEnabled(isStatic);
    if (isStatic) {
        OnValidKeyChanged(true);
        return;
    }
    for (QLineEdit *key : m_f.xkeys)
        key->setEnabled(false);
}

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
    const int selected = SelectedKeyIndex();
    for (int i = 0; i < 4; ++i) {
        m_f.keys[i]->setEnabled(i == selected);
        m_f.xkeys[i]->setEnabled(i == selected);
    }
    m_f.xkeySize->setCurrentIndex(m_f.keySize->currentIndex());
    ApplyKeyLimits();
}

void CSecurityFrame::OnKeyShapeChanged(CNotifyComboBox *changed, CNotifyComboBox *twin)
{
    twin->setCurrentIndex(changed->currentIndex());
    ApplyKeyLimits();
}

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
    m_f.keys[key]->setMaxLength(length);
    m_f.xkeys[key]->setMaxLength(length);
}

void CSecurityFrame::SelectKeySizeFromKey()
{
    const int key = SelectedKeyIndex();
    if (key < 0)
        return;
    const int size =
        RadioRules::WepKeySizeOfLength(m_f.keys[key]->text().size(), !m_keysAsLoaded, m_f.keySize->currentIndex());
    m_f.keySize->setCurrentIndex(size);
    m_f.xkeySize->setCurrentIndex(size);
    ApplyKeyLimits();
}

void CSecurityFrame::PrepareForLoad()
{
    m_keysAsLoaded = true;
    if (!m_model.keysKeepLoadedLength)
        return;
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
        m_keysAsLoaded = false;
        if (!m_copyLoadedKeys)
            return;
    }
    if (!m_keysAsLoaded)
        SyncKeysToDot1x();
}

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

void CSecurityFrame::MirrorIntoDot1x()
{
    for (const auto &[from, to] : {std::pair{m_f.encryption, m_f.xencryption}, std::pair{m_f.keyType, m_f.xkeyType},
                                   std::pair{m_f.keySize, m_f.xkeySize}, std::pair{m_f.validKey, m_f.xvalidKey}})
        to->setCurrentIndex(from->currentIndex());
    SyncKeysToDot1x();
    m_f.xcipher->setCurrentIndex(0);
}

void CSecurityFrame::RestrictValidKeys(bool firstAndFourth)
{
    const QString current = m_f.validKey->currentText();
    for (QComboBox *combo : {static_cast<QComboBox *>(m_f.validKey), static_cast<QComboBox *>(m_f.xvalidKey)}) {
        FillKeySlots(combo, firstAndFourth);
        if (!SelectStartingWith(combo, current))
            combo->setCurrentIndex(firstAndFourth ? -1 : 0);
    }
    if (m_f.validKey->currentIndex() < 0) {
        m_f.validKey->setCurrentIndex(0);
        m_f.xvalidKey->setCurrentIndex(0);
    }
}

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

void CSecurityFrame::ApplyAccountingRule(Copy copy)
{
    const ServerCopy &s = m_f.servers[copy];
    const bool on = s.Combo(AccountingMode)->currentIndex() == 1;
    s.items[AccountingServer]->setEnabled(on);
    s.items[AccountingPort]->setEnabled(on);
    const bool rowShown = !s.secondaryAccounting->isHidden();
    if (on) {
        if (rowShown) {
            s.items[SecAccountingMode]->setEnabled(true);
            ApplySecondaryAccountingRule(copy);
        } else {
            s.items[SecAccountingServer]->setEnabled(true);
            s.items[SecAccountingPort]->setEnabled(true);
        }
        return;
    }
    s.items[SecAccountingServer]->setEnabled(false);
    s.items[SecAccountingPort]->setEnabled(false);
    if (rowShown) {
        s.items[SecAccountingMode]->setEnabled(false);
        s.Combo(SecAccountingMode)->setCurrentIndex(0);
    }
}

void CSecurityFrame::ApplySecondaryRadiusRule(Copy copy)
{
    const ServerCopy &s = m_f.servers[copy];
    if (s.secondaryRadius->isHidden())
        return;
    const bool on = s.Combo(SecRadiusMode)->currentIndex() > 0;
    for (ServerItem item : {SecRadiusServer, SecRadiusPort, SecRadiusSecret})
        s.items[item]->setEnabled(on);
}

void CSecurityFrame::ApplySecondaryAccountingRule(Copy copy)
{
    const ServerCopy &s = m_f.servers[copy];
    if (s.secondaryAccounting->isHidden() || !s.items[SecAccountingMode]->isEnabled())
        return;
    const bool on = s.Combo(SecAccountingMode)->currentIndex() > 0;
    s.items[SecAccountingServer]->setEnabled(on);
    s.items[SecAccountingPort]->setEnabled(on);
}

void CSecurityFrame::SyncBoundSecurity(bool wdsMode)
{
    CNotifyComboBox *bound = m_f.authenticationValue;
    const int found = SecurityFindStartingWith(bound, m_f.authentication->currentText());
    if (found == kSecurityDot1x) {
        m_f.cipherValue->setCurrentIndex(kSecurityCipherWep);
    } else if (SecurityIsPersonal(found) || SecurityIsEnterprise(found)) {
        const int cipher = SecurityFindStartingWith(m_f.cipherValue, m_f.cipher->currentText());
        if (cipher >= 0)
            m_f.cipherValue->setCurrentIndex(cipher);
    }
    // In the WDS modes only the WEP and Personal kinds remain.
    const int kind = Kind();
    if (wdsMode && !(kind >= 0 && kind <= kSecurityLastWep) && !SecurityIsPersonal(kind))
        bound->setCurrentIndex(0);
}

CSecurityFrame::Refusal CSecurityFrame::CheckKeyLength() const
{
    const int kind = Kind();
    const bool wep = kind >= 0 && kind <= kSecurityLastWep;
    const bool staticDot1x = kind == kSecurityDot1x && m_f.wepKeyType->currentIndex() == 0;
    const int key = SelectedKeyIndex();
    if (m_f.encryption->currentIndex() != 1 || !(wep || staticDot1x) || key < 0)
        return {};
    const RadioVerdict verdict = RadioRules::CheckWepKeyLength(m_f.keys[key]->text(), m_f.keySize->currentIndex(),
                                                               m_f.keyType->currentIndex() <= 0, key, m_band);
    return {PageCheck(verdict.message, nullptr), false};
}

CSecurityFrame::Refusal CSecurityFrame::ConvertAndMarkKey(Marks *marks)
{
    const int key = SelectedKeyIndex();
    if (key < 0)
        return {};
    QLineEdit *field = m_f.keys[key];
    if (m_f.keyType->currentIndex() == 0) {
        field->setMaxLength(2 * RadioRules::kMaxPassPhraseLength);
        TextToHexInWnd(field);
    }
    const RadioVerdict verdict = RadioRules::CheckWepKeyHex(field->text());
    if (!verdict.Passed()) {
        field->clear();
        return {PageCheck(verdict.message, field), false};
    }
    marks->key = key;
    return {};
}

CSecurityFrame::Refusal CSecurityFrame::CheckSecondaryRadius(Copy copy, Marks *marks) const
{
    if (!SecondaryRadiusUsable(copy))
        return {};
    const ServerCopy &s = m_f.servers[copy];
    const CNotifyIPAddressCtrl *server = s.Address(SecRadiusServer);
    if (server->IsBlank() || !IsValidServer(server->Address()))
        return {PageCheck(QStringLiteral("The Secondary Radius server's IP is illegal."), nullptr)};
    if (s.Edit(SecRadiusPort)->text().isEmpty())
        return {PageCheck(RadioRules::PortRangeText(), s.Edit(SecRadiusPort))};
    marks->secondaryRadius = true;
    return {};
}

CSecurityFrame::Refusal CSecurityFrame::CheckAccounting(Copy copy, Marks *marks) const
{
    const ServerCopy &s = m_f.servers[copy];
    marks->accountingStatus = true;
    if (s.Combo(AccountingMode)->currentIndex() != 1)
        return {};
    CNotifyIPAddressCtrl *server = s.Address(AccountingServer);
    if (server->IsBlank() || !IsValidServer(server->Address()))
        return {PageCheck(QStringLiteral("Accounting Server IP is illegal."), server)};
    QLineEdit *port = s.Edit(AccountingPort);
    if (const RadioVerdict verdict = RadioRules::CheckPort(port->text(), RadioField::AccountingPort); !verdict.Passed())
        return {PageCheck(verdict.message, port)};
    if (SecondaryAccountingUsable(copy)) {
        CNotifyIPAddressCtrl *secondary = s.Address(SecAccountingServer);
        if (secondary->IsBlank() || !IsValidServer(secondary->Address()))
            return {PageCheck(QStringLiteral("Secondary Accounting Server IP is illegal."), secondary)};
        QLineEdit *secondaryPort = s.Edit(SecAccountingPort);
        const RadioVerdict verdict = RadioRules::CheckPort(secondaryPort->text(), RadioField::SecondaryAccountingPort);
        if (!verdict.Passed())
            return {PageCheck(verdict.message, secondaryPort)};
        marks->secondaryAccounting = true;
    }
    marks->accountingServer = true;
    return {};
}

CSecurityFrame::Refusal CSecurityFrame::CheckSecurity(Marks *marks)
{
    const auto mark = [marks](std::initializer_list<Entry> entries) {
        for (Entry e : entries)
            marks->entries[e] = true;
    };
    mark({Authentication, Encryption});
    const int kind = Kind();
    QLineEdit *interval = m_f.groupKeyInterval;
    if (kind >= 0 && kind <= kSecurityLastWep) {
        if (m_f.encryption->currentIndex() != 0) {
            Refusal refusal = ConvertAndMarkKey(marks);
            if (!refusal.check.Passed())
                return refusal;
        }
        mark({KeyIndex, KeyMethod});
    } else if (SecurityIsPersonal(kind)) {
        m_f.encryption->setCurrentIndex(1);
        RadioVerdict verdict = RadioRules::CheckGroupKeyInterval(m_model, interval->text());
        if (!verdict.Passed()) {
            interval->clear();
            return {PageCheck(verdict.message, interval)};
        }
        verdict = RadioRules::CheckPassPhrase(m_f.passPhrase->text(), m_band);
        if (!verdict.Passed())
            return {PageCheck(verdict.message, m_f.passPhrase)};
        mark({PassPhrase, Cipher, GroupKey});
    } else if (SecurityIsEnterprise(kind)) {
        m_f.encryption->setCurrentIndex(1);
        const RadioVerdict verdict = RadioRules::CheckGroupKeyInterval(m_model, interval->text());
        if (!verdict.Passed())
            return {PageCheck(verdict.message, interval)};
        const ServerCopy &s = m_f.servers[MainCopy];
        const CNotifyIPAddressCtrl *server = s.Address(RadiusServer);
        if (server->IsBlank() || !IsValidServer(server->Address()))
            return {PageCheck(QStringLiteral("The Radius server's IP is illegal."), nullptr)};
        if (s.Edit(RadiusPort)->text().isEmpty())
            return {PageCheck(RadioRules::PortRangeText(), s.Edit(RadiusPort))};
        Refusal refusal = CheckSecondaryRadius(MainCopy, marks);
        if (!refusal.check.Passed())
            return refusal;
        mark({RadiusServerEntry, RadiusPortEntry, RadiusSecretEntry, Cipher, GroupKey});
        return CheckAccounting(MainCopy, marks);
    } else if (kind == kSecurityDot1x) {
        const ServerCopy &x = m_f.servers[Dot1xCopy];
        CNotifyIPAddressCtrl *server = x.Address(RadiusServer);
        if (server->IsBlank() || !IsValidServer(server->Address()))
            return {PageCheck(QStringLiteral("The Radius server's IP is illegal."), server)};
        const RadioVerdict verdict = RadioRules::CheckPort(x.Edit(RadiusPort)->text());
        if (!verdict.Passed())
            return {PageCheck(verdict.message, x.Edit(RadiusPort))};
        Refusal refusal = CheckSecondaryRadius(Dot1xCopy, marks);
        if (!refusal.check.Passed())
            return refusal;
        // The 802.1x copies are the ones shown: the bound fields take them.
        for (ServerItem item : {RadiusServer, RadiusPort, RadiusSecret}) {
            CopyServerItem(item, x.items[item]);
            emit ServerItemChanged(item, x.items[item], false);
        }
        mark({RadiusServerEntry, RadiusPortEntry, RadiusSecretEntry, Cipher, WepType});
        if (m_f.encryption->currentIndex() != 0) {
            if (m_f.wepKeyType->currentIndex() != 0) {
                m_f.validKey->setCurrentIndex(0);
            } else {
                SyncKeysFromDot1x();
                refusal = ConvertAndMarkKey(marks);
                if (!refusal.check.Passed())
                    return refusal;
                mark({KeyMethod});
            }
            mark({KeyIndex});
        }
        return CheckAccounting(Dot1xCopy, marks);
    }
    return {};
}
