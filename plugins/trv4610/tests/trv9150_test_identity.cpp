// The identity the TRV-9150 program builds the family's pages for: the
// earlier revision's, with its long waits cut to fractions of a second; and
// what its pages do where the family's builds differ.

#include "plugins/trv4610/tests/page_test_support.h"
#include "plugins/trv4610/trv4610_model.h"


const ModelIdentity &ThisModelIdentity()
{
    static const ModelIdentity identity = trvtest::ShortenedWaits(Trv4610::Trv9150Identity());
    return identity;
}

namespace trvtest {

QString BuildName()
{
    return QStringLiteral("trv9150");
}

QString ConnectingWaitText()
{
    return QStringLiteral("Connect to Server,Please Wait...");
}

bool BrowsesWithoutLentServer()
{
    return true;
}

// The file-name part of a path chosen on this computer.
QString RemoteNameFor(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace trvtest
