#pragma once

// Registers the administration area with the main frame (CFrameAreas): the
// template host view "CConfigView" with its commands and the MultiConfiguration
// toolbar, and the dialogs of the commands Options, User Management and
// System Log. Called once by main() after the core's views, before the frame
// is made.
void RegisterAdminArea();
