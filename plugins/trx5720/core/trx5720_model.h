#pragma once

// The TRX-5720 plug-in's texts: the model it reports (the devices it serves
// report the same name), the About box's release number and tag. One place
// for each; the description (trx5720_model.cpp), the reads and the pages
// take them from here.
struct PluginModelDescription;

namespace Trx5720 {

inline constexpr char kModelName[] = "TRX-4873";
inline constexpr char kReleaseNumber[] = "1.00";
inline constexpr char kReleaseTag[] = "r11";

// The window's own menu commands.
inline constexpr int kCmdAbout = 32785;
inline constexpr int kCmdClose = 32786;

// The description of the TRX-5720 build (this_model.cpp makes it the
// plug-in's); a variant starts from it and changes what differs.
PluginModelDescription Describe();

} // namespace Trx5720
