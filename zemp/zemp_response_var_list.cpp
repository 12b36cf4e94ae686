/*
 * Holds the variables that a reply fills in for one request variable, and supplies the fixed set
 * used for discovery. Template arrays are copied record by record, so filling in values never
 * touches the templates.
 */
#include "zemp/zemp_response_var_list.h"

#include "zemp/zemp_value_codec.h"

namespace {

const ZEMResponseVar kDiscoveryReplies[] = {
    {1, "0004", "Device Description", ZempValue::RawText, 3, nullptr, {}},
    {1, "0005", "Model Name", ZempValue::RawText, 3, nullptr, {}},
    {1, "0006", "F/W version", ZempValue::RawText, 3, nullptr, {}},
    {1, "0007", "System MAC Address", ZempValue::MacAddress, 3, nullptr, {}},
    {1, "0008", "System IP (v4) Address", ZempValue::IpAddress, 3, nullptr, {}},
    {1, "0009", "System IP (v4) Netmask", ZempValue::IpAddress, 3, nullptr, {}},
    {1, "000D", "Location Description", ZempValue::RawText, 3, nullptr, {}},
    {},
};

} // namespace

const ZEMResponseVar *DiscoveryReplyTemplates()
{
    return kDiscoveryReplies;
}

ZEMPResponseVarList::ZEMPResponseVarList(const ZEMResponseVar *templates)
{
    Append(templates);
}

void ZEMPResponseVarList::Append(const ZEMResponseVar *templates)
{
    if (!templates)
        return;
    // The end mark is a null name, not an empty one, so an array without the closing empty record
    // would be read past its end.
    for (const ZEMResponseVar *t = templates; !t->name.isNull(); ++t)
        m_vars.append(*t);
}

void ZEMPResponseVarList::Delete(int index)
{
    if (index >= 0 && index < Count())
        m_vars.removeAt(index);
}

void ZEMPResponseVarList::Clear()
{
    m_vars.clear();
}

// The pointer leads into m_vars, so do not keep it across Append, Delete or Clear.
ZEMResponseVar *ZEMPResponseVarList::operator[](const QString &name)
{
    for (ZEMResponseVar &var : m_vars) {
        if (var.name == name)
            return &var;
    }
    return nullptr;
}
