#include "tests/support/test_support.h"

#include <QDir>

namespace awtest {

TempHome::TempHome()
{
    m_hadPrevious = qEnvironmentVariableIsSet("AIRWARDEN_HOME");
    m_previous = qgetenv("AIRWARDEN_HOME");
    qputenv("AIRWARDEN_HOME", QFile::encodeName(m_dir.path()));
}

TempHome::~TempHome()
{
    if (m_hadPrevious)
        qputenv("AIRWARDEN_HOME", m_previous);
    else
        qunsetenv("AIRWARDEN_HOME");
}

QString SourcePath(const QString &relative)
{
    return QDir(QStringLiteral(AW_SOURCE_DIR)).filePath(relative);
}

} // namespace awtest
