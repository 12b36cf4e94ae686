#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// Inside the database layer: what one statement gave back, read in full.
struct AdoResult
{
    QStringList fields;
    QList<QVariantList> rows;
    int rowsAffected = -1;
    QVariant lastRowId;  // embedded database: the row number of an INSERT
};

// Inside the database layer: why a statement failed, as the driver said it.
struct AdoDriverError
{
    QString text;        // the driver's message
    QString nativeCode;  // the server's error number, as text
    QString state;       // the ODBC state (SQLSTATE), when there is one
    bool failed = false;
};
