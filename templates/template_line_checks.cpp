#include "templates/template_line_checks.h"

#include "common/config_text.h"
#include "common/nv_option_list.h"
#include "plugins/shell/option_pairs.h"

#include <QByteArray>
#include <QList>

namespace TemplateLineChecks {

namespace {

using ConfigText::ValueKind;
using ConfigText::ValueRule;

// The family's file keys and what their objects hold, as every model's
// reader checks them (the labels are the models' file lists). A template
// may go to any model, so a beacon interval or DTIM must be a 32-bit number
// even though the TRX-5720 clamps it into its range. Channels, rates and
// texts are the models' own affair; so are keys no model reads.
class FamilyRules
{
public:
    FamilyRules()
    {
        Add(QStringLiteral("mask"), ValueKind::Ipv4);
        Add(QStringLiteral("gateway"), ValueKind::Ipv4);
        Add(QStringLiteral("telnet_option"), &m_disableEnable);
        Add(QStringLiteral("telnet_timeout"), &m_timeout);
        AddSecret(QStringLiteral("password"));
        for (const char *prefix : {"80211a_", "80211g_"}) {
            const QString p = QLatin1String(prefix);
            Add(p + QStringLiteral("ssid_broadcast"), &m_disableEnable);
            Add(p + QStringLiteral("beacon_interval"), ValueKind::Signed32);
            Add(p + QStringLiteral("dtim"), ValueKind::Signed32);
            Add(p + QStringLiteral("frag_threshold"), ValueKind::Signed32);
            Add(p + QStringLiteral("rts_threshold"), ValueKind::Signed32);
            Add(p + QStringLiteral("radio_wave"), &m_offOn);
            Add(p + QStringLiteral("auth_type"), &m_authentication);
            Add(p + QStringLiteral("wep_status"), &m_disableEnable);
            Add(p + QStringLiteral("active_key_index"), &m_keyIndex);
            Add(p + QStringLiteral("cipher_type"), &m_cipherType);
            Add(p + QStringLiteral("group_key_update_interval"), ValueKind::Signed32);
            Add(p + QStringLiteral("keytype"), &m_keyEntryMethod);
            Add(p + QStringLiteral("radius_port"), ValueKind::Signed32);
            Add(p + QStringLiteral("filter_mac_acl"), &m_accessControl);
            m_rules.AddRows(p + QStringLiteral("filter_mac_add"), ValueRule{ValueKind::Mac, nullptr});
            for (const char *secret : {"passphrase", "radius_secret", "key1", "key2", "key3", "key4"})
                AddSecret(p + QLatin1String(secret));
        }
    }

    ValueRule Of(const QString &key) const { return m_rules.Of(key); }

private:
    void Add(const QString &key, ValueKind kind) { m_rules.Set(key, ValueRule{kind, nullptr}); }
    void Add(const QString &key, const NvOptionList *labels) { m_rules.Set(key, ValueRule{ValueKind::Label, labels}); }
    // A password or key: any text, never repeated in a refusal.
    void AddSecret(const QString &key)
    {
        ValueRule rule;
        rule.secret = true;
        m_rules.Set(key, rule);
    }

    NvOptionList m_disableEnable{OptionPairs::kDisableEnable};
    NvOptionList m_offOn{OptionPairs::kOffOn};
    NvOptionList m_timeout{OptionPairs::kTimeout};
    NvOptionList m_authentication{OptionPairs::kFileAuthentication};
    NvOptionList m_keyIndex{OptionPairs::kKeyIndex};
    NvOptionList m_cipherType{OptionPairs::kCipherType};
    NvOptionList m_keyEntryMethod{OptionPairs::kKeyEntryMethod};
    NvOptionList m_accessControl{OptionPairs::kAccessControl};
    ConfigText::RuleTable m_rules;
};

const FamilyRules &Rules()
{
    static const FamilyRules rules;
    return rules;
}

} // namespace

QString LineBytesFault(const QByteArray &bytes)
{
    return ConfigText::LineBytesFault(bytes);
}

QString UnendedLineFault()
{
    return ConfigText::UnendedLineFault();
}

QString ConfigLineCheck::Check(const QString &text, int number)
{
    // Split as the plug-ins' reader splits the line: nothing trimmed.
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    if (equals <= 0)
        return QString();
    const ConfigText::Line line{text.left(equals), text.mid(equals + 1), number};
    const auto first = m_firstLines.constFind(line.key);
    if (first != m_firstLines.constEnd())
        return ConfigText::RepeatedKeyFault(line.key, *first);
    m_firstLines.insert(line.key, number);
    const ValueRule rule = Rules().Of(line.key);
    const QString fault = ConfigText::ValueFault(rule, line.value);
    if (fault.isEmpty())
        return QString();
    return ConfigText::RefusedValueWords(line.key, line.value, fault, rule.secret);
}

} // namespace TemplateLineChecks
