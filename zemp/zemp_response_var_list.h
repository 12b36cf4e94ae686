#pragma once

#include "zemp/zemp_export.h"

#include <QList>
#include <QString>

class NvOptionList;

// One variable of a reply list: the values a reply carries for a request
// variable that asks for several (the discovery variable).
struct ZEMResponseVar
{
    quint8 subId = 0;
    QString id;                        // hexadecimal digits, two per byte ("0008")
    QString name;                      // a null name ends a template array
    quint8 type = 0;                   // value type 1 to 17
    int access = 0;                    // kept, not used for replies
    NvOptionList *options = nullptr;   // shared, never owned
    QString value;
};

// The reply variables of one request variable; copies are deep.
class ZEMP_EXPORT ZEMPResponseVarList
{
public:
    ZEMPResponseVarList() = default;
    // Copies of the records before the one with a null name; none for null.
    explicit ZEMPResponseVarList(const ZEMResponseVar *templates);

    void Append(const ZEMResponseVar *templates);
    // Removes one variable when 0 <= index < Count().
    void Delete(int index);
    void Clear();
    int Count() const { return int(m_vars.size()); }

    // The caller keeps to 0 <= index < Count().
    ZEMResponseVar &operator[](int index) { return m_vars[index]; }
    const ZEMResponseVar &operator[](int index) const { return m_vars[index]; }
    // The first variable with exactly that name, or none.
    ZEMResponseVar *operator[](const QString &name);

private:
    QList<ZEMResponseVar> m_vars;
};

// The values a device's discovery reply carries (sub-id 1: description,
// model, firmware, MAC address, IPv4 address and netmask, location), in the
// order of Taskline's DiscoverValue indexes; the list ends with a record
// whose name is null.
ZEMP_EXPORT const ZEMResponseVar *DiscoveryReplyTemplates();
