/*
 * Puts Tablehand's login window and then its maintenance window on show with sample values typed
 * in, and hands each to TakeDialog under its picture's name. One temporary folder serves both: it
 * holds the ODBC data source file and is the path the maintenance window is given. The file is
 * written and ODBCINI points to it before either window is built.
 */
#include "companion_tour.h"

#include "picture_kit.h"

#include "tools/tablehand/login_dlg.h"
#include "tools/tablehand/maintenance_dlg.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace GuidePictures {

void TakeTablehandPictures(Album &album)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Norvale"));
    QCoreApplication::setApplicationName(QStringLiteral("Tablehand"));
    // The data source as step 4 of the README's MariaDB set-up writes it,
    // in a file of the picture maker's own.
    QTemporaryDir files;
    const QString odbcIni = files.filePath(QStringLiteral("odbc.ini"));
    {
        // The inner block closes the file, and so flushes it, before ODBCINI names it. The early
        // return leaves the environment untouched.
        QFile file(odbcIni);
        if (!file.open(QIODevice::WriteOnly)
            || file.write("[AWD2MySQL]\nDriver=MariaDB Unicode\nSERVER=db.example.lan\nPort=3306\n"
                          "DATABASE=awd2\nUID=airwarden\nPWD=a-password\n") < 0) {
            album.Fail(QStringLiteral("the data source file cannot be written"));
            return;
        }
    }
    qputenv("ODBCINI", QFile::encodeName(odbcIni));

    {
        CTablehandLoginDlg login(nullptr, QString());
        login.show();
        const QList<QLineEdit *> fields = login.findChildren<QLineEdit *>();
        // Fields are picked by position. With fewer than two, the picture is taken with nothing
        // typed.
        if (fields.size() >= 2) {
            QTest::keyClicks(fields.at(0), QStringLiteral("admin"));
            QTest::keyClicks(fields.at(1), QStringLiteral("airwarden"));
        }
        TakeDialog(album, &login, QStringLiteral("tablehand-login"));
    }
    CMaintenanceDlg maintenance(files.path());
    // The window as it opens beside no running main program, the backup's
    // and the restore's file typed in.
    maintenance.SetMainProgramProbe([] { return false; });
    const QList<QLineEdit *> fields = maintenance.findChildren<QLineEdit *>();
    // The exact count guards the indexes 4 and 5; any other count is reported through Fail, and
    // the picture is still taken.
    if (fields.size() == 6) {
        for (QLineEdit *file : {fields.at(4), fields.at(5)}) {
            file->clear();
            QTest::keyClicks(file, QStringLiteral("/home/admin/awd2-backup.sql"));
        }
    } else {
        album.Fail(QStringLiteral("Tablehand's window has %1 fields, not 6").arg(fields.size()));
    }
    TakeDialog(album, &maintenance, QStringLiteral("tablehand"));
    maintenance.hide();
    qunsetenv("ODBCINI");
}

} // namespace GuidePictures
