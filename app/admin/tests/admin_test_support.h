#pragma once

#include "app/admin/admin_context.h"
#include "app/core/action_log.h"
#include "app/core/tests/app_test_support.h"
#include "platform/ado_database.h"

#include <QString>
#include <QWidget>

#include <memory>

namespace admintest {

// A data folder with the embedded database and the action log on it, and an
// administration context over both; the options as the profile holds them.
class AdminFixture
{
public:
    AdminFixture();
    ~AdminFixture();

    // The context for `user` at `level`, with the options read now.
    AdminContext Context(const QString &user = QStringLiteral("admin"), int level = 0);

    // Adds a UserTable row with a hashed password (few iterations: fast).
    void AddUser(const QString &name, const QString &password, int level,
                 const QString &resume = QString());

    awtest::TempHome home;
    CADODatabase db;
    CActionLog log;
};

// Saves a picture of `widget` as test-output/<name>.png and checks that it
// is not blank.
void SavePicture(QWidget *widget, const QString &name);

} // namespace admintest
