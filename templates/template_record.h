#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// The zero date of the records: 30 December 1899, 00:00:00.
inline QDateTime TemplateZeroDate()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

// Device-selection modes (TempletTable.DeviceType).
inline constexpr int kSelectByGroup = 0;
inline constexpr int kSelectByIp = 1;
// Schedule kinds (TempletTable.RunStatus).
inline constexpr int kRunDisabled = 0;
inline constexpr int kRunWeekdays = 1;
inline constexpr int kRunInterval = 2;
inline constexpr int kRunOnce = 3;
// The Sort of a TempletGroupSelTable row that names a model.
inline constexpr char kSortModel[] = "Model";

struct DeviceSelection
{
    QString ip;
    QString model;
    int selected = 1;
    int changed = 0;
};

struct GroupSelection
{
    QString sort;         // a category (bigGroupTable.Name) or "Model"
    QString groupName;    // a group of the category, or a model name
    int selected = 1;
};

// One template in memory (the editor and the import fill one).
struct TemplateRecord
{
    QString name;
    QString creator;
    QDateTime creatTime = TemplateZeroDate();
    int contentSel = 0;
    int deviceType = kSelectByGroup;
    QList<DeviceSelection> devices;
    int runStatus = kRunDisabled;
    int weekDay = 0;
    int intervalDays = 1;
    QDateTime runTime = TemplateZeroDate();
    QString configFilePath;
    QList<GroupSelection> groups;
    QDateTime lastRunTime = TemplateZeroDate();

    // The list the selection mode names holds a selected entry.
    bool HasSelection() const
    {
        if (deviceType == kSelectByIp)
            return std::any_of(devices.begin(), devices.end(), [](const DeviceSelection &d) { return d.selected; });
        if (deviceType == kSelectByGroup)
            return std::any_of(groups.begin(), groups.end(), [](const GroupSelection &g) { return g.selected; });
        return false;
    }
};

// The schedule of a template as the scheduler reads it.
struct ScheduleFields
{
    int runStatus = kRunDisabled;
    int weekDay = 0;
    int intervalDays = 1;
    QDateTime runTime = TemplateZeroDate();
    QDateTime lastRunTime = TemplateZeroDate();
};
