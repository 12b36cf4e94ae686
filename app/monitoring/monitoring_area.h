#pragma once

// Registers the fault monitoring area with the main frame (CFrameAreas): the
// commands of the fault views (EventCmd) and the Fault Manage category's
// toolbar. Its views ("CFaultForm") are still the core's placeholders. Called
// once by main() after the core's views, before the frame is made.
void RegisterMonitoringArea();
