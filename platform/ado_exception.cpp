/*
 * Builds the exception and keeps a UTF-8 copy that what() points into.
 */
#include "platform/ado_exception.h"

CADOException::CADOException(const QString &errorText, const QString &sql)
    : m_errorText(errorText), m_sql(sql), m_utf8(errorText.toUtf8())
{
}
