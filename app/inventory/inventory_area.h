#pragma once

// Registers the device inventory with the main frame (CFrameAreas): the device
// management view "CGroupView", the commands the frame passes on to it
// (DeviceCmd) and the Group category's toolbar. Called once by main() after
// the core's views, before the frame is made.
void RegisterInventoryArea();
