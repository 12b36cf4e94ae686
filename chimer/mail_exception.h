#pragma once

#include "chimer/chimer_export.h"

#include <QByteArray>
#include <QString>

#include <exception>

// The mail sender's one failure: a fixed text that names the step of the SMTP
// dialogue that failed ("Server connect error", "Password error", ...).
class CHIMER_EXPORT CMailException : public std::exception
{
public:
    explicit CMailException(const QString &text) : m_text(text), m_utf8(text.toUtf8()) {}

    QString GetErrorText() const { return m_text; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_text;
    QByteArray m_utf8;
};
