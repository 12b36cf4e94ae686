// The identity the page tests build the pages for: the TRV-4610's, with its
// long waits cut to fractions of a second; and what its pages do where the
// family's builds differ.

#include "plugins/trv4610/tests/page_test_support.h"
#include "plugins/trv4610/trv4610_model.h"

const ModelIdentity &ThisModelIdentity()
{
    static const ModelIdentity identity = trvtest::ShortenedWaits(Trv4610::Trv4610Identity());
    return identity;
}

namespace trvtest {

QString BuildName()
{
    return QStringLiteral("trv4610");
}

QString ConnectingWaitText()
{
    return QStringLiteral("Connect to Server,please wait...");
}

bool BrowsesWithoutLentServer()
{
    return false;
}

// The whole path, as the user typed it.
QString RemoteNameFor(const QString &path)
{
    return path;
}

} // namespace trvtest
