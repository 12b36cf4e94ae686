#pragma once

#include <QString>

// The program's numbered user texts (62400 and up): built in in English, and
// replaced by the translation catalogue of "language/" when one is loaded.
namespace UserTextId {
constexpr int FtpServerFailed = 62400;
constexpr int LoadDriverFailed = 62401;
constexpr int SetTimerFailed = 62402;
constexpr int TrapResponseError = 62403;
constexpr int TrapReceived = 62404;
constexpr int TrapMailSent = 62405;
constexpr int TrapRegisterFailed = 62408;
constexpr int TrapListenerStarted = 62409;
constexpr int PollEventCountReached = 62412;
constexpr int DevicePluginError = 62413;
constexpr int LoadTemplatesFailed = 62421;
constexpr int ResetSecrets = 62422;
constexpr int LoadModuleFailed = 62423;
constexpr int AlreadyRunning = 62424;
constexpr int RestartForChanges = 62436;
constexpr int General = 62577;
constexpr int Group = 62578;
constexpr int MultiConfiguration = 62581;
constexpr int FaultManage = 62582;
constexpr int Report = 62586;
constexpr int Association = 62587;
constexpr int Security = 62588;
constexpr int Utilization = 62589;
constexpr int Channel = 62591;
constexpr int RogueAp = 62592;
constexpr int Tool = 62593;
constexpr int Floorcast = 62595;
constexpr int Topology = 62596;
constexpr int SysLog = 62597;
constexpr int WrongLogin = 62598;
constexpr int TrapEventCountReached = 62820;
constexpr int ClientTableFull = 62826;
} // namespace UserTextId

// The text numbered `id` in the current language; empty for an unknown number.
QString UserText(int id);

// The English text numbered `id`, whatever language is loaded.
QString BuiltInUserText(int id);

// Loads the catalogue "airwarden_<language>.qm" for the user's locale from
// `folder` and makes it the source of every user text. Returns whether one
// was found; without one the built-in English texts stay.
bool LoadUserTextCatalogue(const QString &folder);
// Drops a loaded catalogue.
void UnloadUserTextCatalogue();

// The context and file stem under which the catalogue holds the texts.
inline constexpr char kUserTextContext[] = "UserText";
inline constexpr char kCatalogueStem[] = "airwarden";
