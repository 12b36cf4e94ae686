#pragma once

#include "platform/ado_result.h"

// Runs one statement on an open ODBC connection handle (SQLHDBC), binding
// every value as a typed parameter, and reads all its rows. utf8Texts: the
// connection sends texts in UTF-8 (MariaDB's utf8mb4 results), so they are
// read as the bytes sent and decoded here, whole, NUL characters included;
// otherwise the driver converts them. On failure error->failed is set and the
// result is empty.
//
// The statements of the ODBC back end go through here rather than through
// QODBC's own statements: the QODBC driver of Qt 6.4 binds every text with its
// terminating NUL character included in its length, so the server would
// store and compare "O'Brien\0".
AdoResult RunOdbcStatement(void *connection, const QString &sql, const QVariantList &params, bool utf8Texts,
                           AdoDriverError *error);
