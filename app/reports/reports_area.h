#pragma once

// Registers the reports (association, channel, security) with the frame.
void RegisterReportsArea();
