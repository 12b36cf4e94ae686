#include "zemp/zemp_response_var_list.h"

ZEMPResponseVarList::ZEMPResponseVarList(const ZEMResponseVar *templates)
{
    Append(templates);
}

void ZEMPResponseVarList::Append(const ZEMResponseVar *templates)
{
    if (!templates)
        return;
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

ZEMResponseVar *ZEMPResponseVarList::operator[](const QString &name)
{
    for (ZEMResponseVar &var : m_vars) {
        if (var.name == name)
            return &var;
    }
    return nullptr;
}
