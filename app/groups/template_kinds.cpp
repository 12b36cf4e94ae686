#include "app/groups/template_kinds.h"

#include "templates/moldwork_contract.h"

#include <dlfcn.h>

QStringList TemplateKindNames(void *templateLibrary)
{
    if (!templateLibrary)
        return {};
    const auto count = reinterpret_cast<LibNumberMoldworksFn>(dlsym(templateLibrary, kLibNumberMoldworksName));
    const auto describe = reinterpret_cast<LibMoldworkDescFn>(dlsym(templateLibrary, kLibMoldworkDescName));
    if (!count || !describe)
        return {};
    QStringList names;
    const int kinds = count();
    for (int index = 0; index < kinds; ++index) {
        if (const CTemplateKind *kind = describe(index))
            names << kind->GetName();
    }
    return names;
}
