#pragma once

#include "platform/platform_export.h"

#include <QByteArray>
#include <QString>
#include <exception>

// A failure of the database layer: the driver's error text and the statement
// that failed. Thrown by value, caught by const reference. The statement is
// kept as its text with placeholders; the values bound to it are never part of
// the exception, since they may hold passwords.
class AWPLATFORM_EXPORT CADOException : public std::exception
{
public:
    CADOException() = default;
    explicit CADOException(const QString &errorText, const QString &sql = QString());

    // The text shown to the user (the driver's own message).
    QString GetErrorText() const { return m_errorText; }
    // The statement that failed, empty when the failure was not a statement.
    QString GetSql() const { return m_sql; }

    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_errorText;
    QString m_sql;
    QByteArray m_utf8;
};
