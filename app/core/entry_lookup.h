#pragma once

#include <QStringList>

#include <dlfcn.h>

// Looks an entry point of a dlopen handle up by name into `entry`; a null
// handle or a name the library does not export leaves it null and adds the
// name to `missing`. The resolvers of the plug-ins, the template library and
// the Taskline driver use it so that their callers never look names up.
template <typename Fn>
void ResolveEntry(void *module, const char *name, Fn &entry, QStringList &missing)
{
    entry = module ? reinterpret_cast<Fn>(dlsym(module, name)) : nullptr;
    if (!entry)
        missing << QLatin1String(name);
}
