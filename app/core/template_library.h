#pragma once

#include "templates/moldwork_contract.h"

#include <QStringList>

// The entry points of the configuration-template library, looked up by name
// in one place. An entry the library lacks stays null and is named in
// `missing`.
struct TemplateLibraryEntries
{
    LibMultiConfigFn multiConfig = nullptr;
    LibNumberMoldworksFn numberMoldworks = nullptr;
    LibMoldworkDescFn moldworkDesc = nullptr;
    // Optional: a library without it is freed before the plug-ins instead
    // (its kinds wait for their workers when they go).
    LibMoldworkStopFn stop = nullptr;
    QStringList missing;

    // The library can list its kinds (LibNumberMoldworks and LibMoldworkDesc).
    bool DescribesKinds() const { return numberMoldworks && moldworkDesc; }
};

// The entries of the library's dlopen handle; every one missing for a null
// handle.
TemplateLibraryEntries ResolveTemplateLibraryEntries(void *library);
