#pragma once

// The contract between the main program and the configuration-template
// library "libmoldwork.so": the records and the extern "C" names by which the
// program binds it after dlopen. Both sides are built with the same compiler
// and Qt, so C++ types cross the boundary.

#include <QList>
#include <QString>

class CADODatabase;
class QRect;
class QWidget;

// A kind of template the library offers (the template manager is one). The
// object belongs to the library and lives as long as the library is loaded;
// its window belongs to the library too, whoever its parent is.
class CTemplateKind
{
public:
    // Creates the kind's window (once) at `rect` and shows it.
    virtual void Create(const QRect &rect) = 0;
    // Two text commands of the library's own; the program does not call
    // them. They keep their places: the order of these functions is the
    // layout both sides share, never reorder them.
    virtual void TextCommand1(const QString &text) = 0;
    virtual void TextCommand2(const QString &text) = 0;
    // Shows or hides the kind's window.
    virtual void Show(bool show) = 0;
    // Moves the kind's window within its parent.
    virtual void Move(int x, int y, int width, int height) = 0;
    // Makes `host` the parent of the kind's window; null takes the window
    // back (hidden, without a parent) from a host that goes away.
    virtual void Attach(QWidget *host) = 0;
    // The display name ("Template" for the template manager).
    virtual QString GetName() const = 0;
    virtual ~CTemplateKind() = default;
};

// The library's command entry: 400 imports templates from a file the user
// chooses, 402 exports templates to a file; any other value does nothing.
// Returns 1.
using MoldworkCommandEntry = int (*)(int command);
inline constexpr int kMoldworkImport = 400;
inline constexpr int kMoldworkExport = 402;

// What the host hands to LibMultiConfig. The library copies what it keeps
// (the connection pointer, user, level, module handles) and writes its
// command entry.
struct MoldworkContext
{
    CADODatabase *database = nullptr;   // the program's connection (user-interface thread)
    QString userName;
    int userLevel = 2;                  // 0 administrator, 1 manager, 2 guest
    MoldworkCommandEntry command = nullptr;
    QList<void *> pluginModules;        // dlopen handles of the model plug-ins, in load order
};

// A run that shut-down cut short: its template, the devices whose job had
// begun (the plug-in was called for them) and the devices it was for.
struct MoldworkCutRun
{
    QString name;
    int reached = 0;
    int total = 0;
};

// What LibMoldworkStop reports back to the host.
struct MoldworkStopReport
{
    QList<MoldworkCutRun> cut;   // the runs still going when the stop came
    bool joined = true;          // no worker runs plug-in code any more
};

// Export names.
inline constexpr char kLibMultiConfigName[] = "LibMultiConfig";
inline constexpr char kLibNumberMoldworksName[] = "LibNumberMoldworks";
inline constexpr char kLibMoldworkDescName[] = "LibMoldworkDesc";
// The fourth export: no arguments, no result, no effect; the host does not
// call it, it only has to be there under this name.
inline constexpr char kLibMoldworkCapsName[] = "LibMoldworkCaps";
// The fifth: stops the apply runs before the host frees the plug-ins.
inline constexpr char kLibMoldworkStopName[] = "LibMoldworkStop";

extern "C" {
// LibMultiConfig (context) -> int (the host does not use it).
typedef int (*LibMultiConfigFn)(MoldworkContext *context);
// LibNumberMoldworks () -> the number of template kinds.
typedef int (*LibNumberMoldworksFn)();
// LibMoldworkDesc (index) -> the kind, or null for an index the library has no kind for.
typedef CTemplateKind *(*LibMoldworkDescFn)(int index);
// LibMoldworkCaps () (nothing calls it).
typedef void (*LibMoldworkCapsFn)();
// LibMoldworkStop (bound in ms, report) -> 1 when every worker that may call
// a plug-in has ended, 0 when one still runs after the bound. No new job
// starts after the call (jobs not begun are dropped); jobs inside a plug-in
// are given up to the bound to end. The runs it names never finish: the
// call is for shut-down only.
typedef int (*LibMoldworkStopFn)(int boundMs, MoldworkStopReport *report);
}
