#pragma once

// The TRX-5720 plug-in's texts: the model it reports (the devices it serves
// report the same name), the About box's release number and tag. One place
// for each; the description (trx5720_model.cpp), the reads and the pages
// take them from here.
namespace Trx5720 {

inline constexpr char kModelName[] = "TRX-4873";
inline constexpr char kReleaseNumber[] = "1.00";
inline constexpr char kReleaseTag[] = "r11";

// The window's own menu commands.
inline constexpr int kCmdAbout = 32785;
inline constexpr int kCmdClose = 32786;

} // namespace Trx5720
