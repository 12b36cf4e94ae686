#pragma once

struct ModelProfile;
struct PluginModelDescription;

// The description of a build of the TRV-6830 sources: the shell's exports
// over the profile's texts and capabilities, the information reads over the
// MIB tables made from its root, the configuration file, and the window.
namespace Trv6830 {

// Menu commands of the window.
enum Command { CmdAbout = 32785, CmdClose = 32786 };

// Made once per build, by its profile file's ThisPluginModel().
PluginModelDescription Describe(const ModelProfile &profile);

} // namespace Trv6830
