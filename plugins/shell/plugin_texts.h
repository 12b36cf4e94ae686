#pragma once

#include <QString>

// The plug-ins' numbered texts: built in in English; a loaded language
// catalogue gives them under their numbers (context "PluginText", the number
// as the disambiguation), so texts that read alike stay apart.
namespace PluginTextId {
constexpr int Done = 61205;     // "OK."
} // namespace PluginTextId

// The text numbered `id` in the current language; empty for 0 or a number
// the plug-ins do not have.
QString PluginText(int id);
