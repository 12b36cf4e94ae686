#pragma once

#include <QString>

// The main program's ODBC data source, a user data source of unixODBC
// (odbc.ini of the user: $ODBCINI when set, else ~/.odbc.ini), read and
// written through odbcinst's profile calls.
inline constexpr char kDataSourceName[] = "AWD2MySQL";
// The driver of the README's data source (odbc-mariadb's name).
inline constexpr char kDataSourceDriver[] = "MariaDB Unicode";
// The client options of the data source as the suite has always set them.
inline constexpr char kDataSourceOption[] = "3";

struct DataSourceValues
{
    QString server;
    QString user;
    QString password;
    QString database;
};

// The data source's values; false when odbc.ini has no such data source.
// A value missing while the data source exists reads as empty. The
// README's by-hand names (User, Password) are read where UID and PWD are
// missing.
bool ReadDataSource(DataSourceValues *values);

// The user's odbc.ini as odbcinst finds it.
QString UserOdbcIniPath();

// Registers the data source: its values (DATABASE, Driver, PWD, SERVER, UID,
// OPTION) and its line under "ODBC Data Sources", in an odbc.ini readable and
// writable by its owner only. Returns why it failed, or an empty text.
QString WriteDataSource(const DataSourceValues &values);
