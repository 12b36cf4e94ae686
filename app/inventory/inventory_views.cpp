/*
 * Gives the registry a factory that builds the view over one host object, created at the first
 * call and shared by later ones.
 */
#include "app/inventory/inventory_views.h"

#include "app/core/view_registry.h"
#include "app/inventory/group_view.h"
#include "app/inventory/inventory_host.h"

void RegisterInventoryViews(CViewRegistry &registry)
{
    registry.Register(QStringLiteral("CGroupView"), [](QWidget *parent) -> CViewBase * {
        static CAppInventoryHost host;
        return new CGroupView(host, parent);
    });
}
