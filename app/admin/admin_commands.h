#pragma once

// The command ids of the template host view (the MultiConfiguration
// category's toolbar); the frame passes them on to the current view.
namespace ConfigCmd {
constexpr int Import = 400;
constexpr int ExportFile = 401;
constexpr int Save = 402;
} // namespace ConfigCmd
