/*
 * Fills the table of the template library's entry points by looking up each name.
 */
#include "app/core/template_library.h"

#include "app/core/entry_lookup.h"

TemplateLibraryEntries ResolveTemplateLibraryEntries(void *library)
{
    TemplateLibraryEntries e;
    ResolveEntry(library, kLibMultiConfigName, e.multiConfig, e.missing);
    ResolveEntry(library, kLibNumberMoldworksName, e.numberMoldworks, e.missing);
    ResolveEntry(library, kLibMoldworkDescName, e.moldworkDesc, e.missing);
    // Takes the name of an absent optional entry, so that `missing` lists required ones only.
    QStringList optional;
    ResolveEntry(library, kLibMoldworkStopName, e.stop, optional);
    return e;
}
