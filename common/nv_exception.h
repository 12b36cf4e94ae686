#pragma once

#include "common/common_export.h"

#include <QByteArray>
#include <QString>
#include <exception>

// The suite's one exception type. Every layer (common library, SNMP layer,
// ZEMP, Taskline, plug-ins) reports a failure by throwing it by value; callers
// catch it by reference. It carries a negative program code (0 is success) and
// the complete text shown to the user, placeholders already replaced.
class AWCOMMON_EXPORT CNVException : public std::exception
{
public:
    CNVException() = default;
    CNVException(const QString &message, int code);
    // Defined in the library, so that its type information exists once, in
    // libawcommon, for every module that throws or catches it.
    ~CNVException() override;
    CNVException(const CNVException &) = default;
    CNVException(CNVException &&) = default;
    CNVException &operator=(const CNVException &) = default;
    CNVException &operator=(CNVException &&) = default;

    QString GetErrorText() const { return m_message; }
    int GetCode() const { return m_code; }

    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    int m_code = 0;
    QByteArray m_utf8;
};
