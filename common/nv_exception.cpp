/*
 * Converts the message to UTF-8 once, so what() needs no conversion.
 */
#include "common/nv_exception.h"

CNVException::CNVException(const QString &message, int code)
    : m_message(message), m_code(code), m_utf8(message.toUtf8())
{
}

CNVException::~CNVException() = default;
