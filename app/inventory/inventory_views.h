#pragma once

class CViewRegistry;

// Registers the device inventory's views with the main program's view
// registry: the device management view under "CGroupView".
void RegisterInventoryViews(CViewRegistry &registry);
