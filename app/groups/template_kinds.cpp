/*
 * Looks up the library's entries, then reads the kind count once and describes each index from 0
 * up to it.
 */
#include "app/groups/template_kinds.h"

#include "app/core/template_library.h"

QStringList TemplateKindNames(void *templateLibrary)
{
    const TemplateLibraryEntries entries = ResolveTemplateLibraryEntries(templateLibrary);
    // Both function pointers are called unchecked below.
    if (!entries.DescribesKinds())
        return {};
    const LibNumberMoldworksFn count = entries.numberMoldworks;
    const LibMoldworkDescFn describe = entries.moldworkDesc;
    QStringList names;
    const int kinds = count();
    for (int index = 0; index < kinds; ++index) {
        if (const CTemplateKind *kind = describe(index))
            names << kind->GetName();
    }
    return names;
}
