#pragma once

#include "app/core/main_frame_protocol.h"
#include "app/core/tests/app_test_support.h"
#include "app/core/view_base.h"
#include "app/groups/groups_host.h"
#include "platform/ado_database.h"
#include "platform/message_window.h"
#include "common/controls/modal_seam.h"
#include "tests/support/test_support.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QDialog;
class QWidget;

namespace groupstest {

// The program as the groups area sees it, with what it was told recorded.
class FakeGroupsHost : public CGroupsHost
{
public:
    CADODatabase *Database() const override { return db; }
    QString UserName() const override { return user; }
    int UserLevel() const override { return level; }
    void AppLog(const QString &category, const QString &action) override { log << category + QLatin1Char('|') + action; }
    QStringList ModelNames() const override { return models; }
    QStringList TemplateKindNames() const override { return kinds; }
    CViewBase *DeviceView() const override { return deviceView; }

    CADODatabase *db = nullptr;
    QString user = QStringLiteral("admin");
    int level = 0;
    QStringList log;
    QStringList models;
    QStringList kinds;
    CViewBase *deviceView = nullptr;
};

// A device management view that counts the refills it is asked for.
class RecordingDeviceView : public CViewBase
{
public:
    using CViewBase::CViewBase;
    qintptr OnViewMessage(const WindowMessage &message) override
    {
        refills += message.message == WM_REFILL_DEVICE_LISTS;
        return 0;
    }
    int refills = 0;
};

// The main frame's windows as the tree finds them (the hidden window
// "Airwarden" and its parent), recording the tree selections and commands.
class FrameRecorder
{
public:
    FrameRecorder();
    // "kind/index/name/isCategory" for each WM_NAV_SELECTION.
    QStringList selections;
    QList<int> commands;

private:
    MessageWindow m_frame;
    MessageWindow m_hidden;
};

using Answers = apptest::ModalAnswers;

// Presses the dialog's "okButton" and gives the dialog's result.
int PressOk(QDialog *dialog);

// A fresh embedded database with the schema in a temporary data folder.
class EmbeddedDatabase
{
public:
    EmbeddedDatabase();
    ~EmbeddedDatabase();
    CADODatabase db;

private:
    awtest::TempHome m_home;
};

struct DeviceRow
{
    QString mac;
    QString ip = QStringLiteral("10.0.0.1");
    QString model = QStringLiteral("TRV-4610");
    QString name = QStringLiteral("ap");
    QString mask = QStringLiteral("255.255.255.0");
    QString location = QStringLiteral("Hall");
    QString firmware = QStringLiteral("1.0.0");
    QString accessName = QStringLiteral("root");
    QString password = QStringLiteral("secret");
    int type = 0;
    int active = 0;
};

int AddDevice(CADODatabase &db, const DeviceRow &row);
int AddUser(CADODatabase &db, const QString &name, int level = 1);
// A group of a category (bigGroupTable ID) with these UserToGroupTable
// members (0: shared) and devices (DeviceIDs; they are marked managed).
int AddGroup(CADODatabase &db, const QString &name, int category, const QList<int> &users = {},
             const QList<int> &devices = {});
QList<int> GroupDevices(CADODatabase &db, int groupId);
int DeviceType(CADODatabase &db, int deviceId);
int CountRows(CADODatabase &db, const QString &sql, const QVariantList &params = {});

// Saves a picture of the widget to the test output folder and returns its path.
QString SavePicture(QWidget *widget, const QString &name);

} // namespace groupstest
