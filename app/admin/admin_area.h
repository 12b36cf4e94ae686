#pragma once

// Registers the administration area with the main program: the template
// host view "CConfigView", and the dialogs of the commands Options, User
// Management and System Log. Called once by main() after the core's views.
void RegisterAdminArea();
