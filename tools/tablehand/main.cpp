// Tablehand: sets up the main program's MariaDB database and its ODBC data
// source, backs the database up and restores it.
//   tablehand [FOLDER]    FOLDER holds db/awd2db.sql (default: the program folder)
#include "tools/tablehand/tablehand_app.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tablehand"));
    const QStringList arguments = QApplication::arguments();
    CTablehandApp tablehand(arguments.size() > 1 ? arguments.at(1) : QString());
    return tablehand.Run();
}
