#pragma once

// Registers the fault monitoring area with the main frame (CFrameAreas): the
// event view ("CFaultForm", CEventView), the dashboard ("CGeneralForm",
// CGeneralForm), the commands of the fault views
// (EventCmd) and the Fault Manage category's toolbar. Called once by main()
// after the core's views, before the frame is made.
void RegisterMonitoringArea();
