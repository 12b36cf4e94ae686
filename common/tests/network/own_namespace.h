#pragma once

#include <QString>
#include <QStringList>

#include <ifaddrs.h>

// Interface names of this process's network namespace, each once.
inline QStringList NamespaceInterfaceNames()
{
    QStringList names;
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        return names;
    for (const ifaddrs *i = list; i; i = i->ifa_next) {
        const QString name = QString::fromLocal8Bit(i->ifa_name);
        if (!names.contains(name))
            names << name;
    }
    freeifaddrs(list);
    return names;
}

// Whether this process runs in a namespace of its own with loopback alone,
// where a test may add interfaces and change addresses.
inline bool InOwnNetworkNamespace()
{
    return NamespaceInterfaceNames() == QStringList{QStringLiteral("lo")};
}
