#pragma once

#include <QString>
#include <QStringList>

class CADODatabase;
class CViewBase;

// What the device tree and the group dialogs need of the program: the shared
// database connection, the logged-in user, the action log, the models of the
// loaded plug-ins, the template kinds of the template library and the device
// management view. The program hands in the application object's; tests their
// own.
class CGroupsHost
{
public:
    virtual ~CGroupsHost() = default;

    // The program's connection; null while there is none.
    virtual CADODatabase *Database() const = 0;
    virtual QString UserName() const = 0;
    // 0 administrator, 1 manager, 2 guest.
    virtual int UserLevel() const = 0;
    // A HistoryTable row under the logged-in user.
    virtual void AppLog(const QString &category, const QString &action) = 0;
    // The model name of each loaded plug-in, in load order.
    virtual QStringList ModelNames() const = 0;
    // The names of the template library's kinds, in index order; none when
    // the library was not loaded.
    virtual QStringList TemplateKindNames() const = 0;
    // The device management view ("CGroupView") once the frame has made it,
    // else null.
    virtual CViewBase *DeviceView() const = 0;
};

// The action log's category of every group change.
inline constexpr char kGroupLogCategory[] = "Group";
