/*
 * Gives the administration tests an embedded database with an action log on it, and saves pictures
 * of widgets. The constructor opens the database before making the schema and handing it to the
 * log; the destructor detaches the log first, so it never holds a closed database. A context
 * points into its fixture and must not outlive it.
 */
#include "admin_test_support.h"

#include "app/core/app_options.h"
#include "common/password_hash.h"
#include "db/schema.h"
#include "platform/profile.h"
#include "tests/support/layout_settle.h"

#include <QImage>

#include <gtest/gtest.h>

namespace admintest {

AdminFixture::AdminFixture()
{
    apptest::EnsureGuiApp();
    db.Open(CADODatabase::EmbeddedConnectionText());
    EnsureEmbeddedSchema(db);
    log.SetDatabase(&db);
    // An error the log reports fails the running test.
    log.SetErrorSink([](const QString &text) { ADD_FAILURE() << text.toStdString(); });
}

AdminFixture::~AdminFixture()
{
    log.SetDatabase(nullptr);
    db.Close();
}

AdminContext AdminFixture::Context(const QString &user, int level)
{
    AdminContext context;
    context.database = &db;
    context.log = &log;
    context.userName = user;
    context.userLevel = level;
    context.options = ReadOptions(Profile::Application());
    return context;
}

void AdminFixture::AddUser(const QString &name, const QString &password, int level, const QString &resume)
{
    db.Execute(QStringLiteral("INSERT INTO UserTable (UserName, Password, Privilege, CreateDate, Resume) "
                              "VALUES (?, ?, ?, ?, ?)"),
               {name, HashPassword(password, 1000), level, QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)), resume});
}

void SavePicture(QWidget *widget, const QString &name)
{
    widget->show();
    EXPECT_TRUE(awtest::SettleLayouts(widget)) << name.toStdString();
    const QImage image = widget->grab().toImage();
    // ASSERT leaves only this function; the calling test runs on with the failure recorded.
    ASSERT_FALSE(image.isNull());
    // A picture of one colour would mean nothing was drawn.
    const QRgb first = image.pixel(0, 0);
    bool varied = false;
    // Samples every seventh pixel both ways and stops at the first that differs from the corner:
    // at most 58 by 43 samples for 400 by 300.
    for (int y = 0; y < image.height() && !varied; y += 7)
        for (int x = 0; x < image.width() && !varied; x += 7)
            varied = image.pixel(x, y) != first;
    EXPECT_TRUE(varied) << name.toStdString();
    EXPECT_TRUE(image.save(apptest::OutputFolder() + QLatin1Char('/') + name + QStringLiteral(".png")));
}

} // namespace admintest
