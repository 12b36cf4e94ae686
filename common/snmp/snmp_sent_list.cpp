// The variable list an asynchronous call reads its reply into: a copy of the
// request's list as it was when the call was sent. A poll sends thousands of
// calls with the same list to as many agents; copying it on the caller's
// thread for each (and freeing it on the session's) cost more than all
// else a call does. Calls sent while the list stays the same share one
// read-only copy instead, and each makes its own from it on the session's
// thread, where it is also freed.

#include "common/snmp/snmp_request.h"

#include <cstring>

namespace {

bool SameText(const char *a, const char *b)
{
    if (!a || !b)
        return a == b;
    return std::strcmp(a, b) == 0;
}

// Everything of an entry that reading a reply or converting a value looks at:
// every field of the record.
bool SameEntry(const SnmpVarEntry &a, const SnmpVarEntry &b)
{
    return SameText(a.oid, b.oid) && SameText(a.name, b.name) && a.syntax == b.syntax &&
           a.access == b.access && a.options == b.options && SameText(a.getExpr, b.getExpr) &&
           SameText(a.setExpr, b.setExpr) && SameText(a.extraText, b.extraText) &&
           a.value == b.value && a.instance == b.instance && a.octets == b.octets;
}

bool SameList(const CSnmpVarList &a, const CSnmpVarList &b)
{
    if (a.GetCount() != b.GetCount() || a.GetListType() != b.GetListType() ||
        a.GetKeyCount() != b.GetKeyCount() || a.GetSuffix() != b.GetSuffix() ||
        a.GetName() != b.GetName())
        return false;
    for (int i = 0; i < a.GetCount(); ++i) {
        if (!SameEntry(*a.GetAt(i), *b.GetAt(i)))
            return false;
    }
    return true;
}

} // namespace

std::shared_ptr<const CSnmpVarList> CSnmpRequestBase::SentList()
{
    if (!m_sentList || !SameList(*m_sentList, varList)) {
        auto copy = std::make_shared<CSnmpVarList>(varList);
        copy->SetSuffix(varList.GetSuffix());   // a copy keeps its own suffix
        m_sentList = std::move(copy);
    }
    return m_sentList;
}
