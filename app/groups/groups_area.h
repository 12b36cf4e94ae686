#pragma once

class CViewRegistry;

// Registers the groups area: the workspace bar's navigation tree
// ("CLeftTreeView") in place of the core's least tree, served by the
// application object (its database, user, plug-ins, template library and the
// frame's device management view); installs the device picker (app/core/device_picker.h).
void RegisterGroupsArea(CViewRegistry &registry);

