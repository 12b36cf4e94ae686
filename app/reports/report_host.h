#pragma once

#include "app/core/plugin_exports.h"

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

class CADODatabase;

// What the reports need of the program: the shared database connection, the
// logged-in user, the device tree's group categories, the loaded plug-ins
// and the main frame's polls. The program hands in the application
// object's; tests their own.
class CReportHost
{
public:
    virtual ~CReportHost() = default;

    // The program's connection; null while there is none.
    virtual CADODatabase *Database() const = 0;
    // 0 administrator, 1 manager, 2 guest.
    virtual int UserLevel() const = 0;
    virtual QString UserName() const = 0;
    // The names of the group categories as the device tree lists them under
    // its group node, in tree order.
    virtual QStringList GroupCategoryNames() const = 0;
    // The plug-ins' entries in load order.
    virtual QList<PluginExports> Plugins() const = 0;
    // Posts a message without data to the main frame (WM_BASIC_CONFIG_POLL,
    // WM_DEVICE_POLL_NOW).
    virtual void PostToFrame(quint32 message) = 0;
    // The option nSyslogCountNotice: from this many shown system-log rows on
    // the system log report says the table is full.
    virtual int SysLogCountNotice() const { return 1000; }
    // An information line in the main frame's message bar.
    virtual void MessageLine(const QString &text);
    // The options nTrafficCountNotice and nEventCountNotice: from this many
    // rows on TransFrameTable and EventInformationTable count as full.
    virtual int TrafficCountNotice() const { return 1000; }
    virtual int EventCountNotice() const { return 1000; }
    // The device picker in its "Select" mode: false when the user cancelled
    // (the lists are then left alone).
    virtual bool PickDevices(QWidget *parent, QStringList *addresses, QStringList *models);
    // The actions the administrator chose for an event level (0 Critical ..
    // 3 Notice): sound, box, mail.
    virtual void EventNotice(int level);
    // Tells the current view of a new EventInformationTable row (the frame's
    // notice type 5 with the two numbers).
    virtual void NewEvent(int kind, int id);
};

// The guest level: a guest's choices are disabled and not rebuilt.
inline constexpr int kReportGuestLevel = 2;
