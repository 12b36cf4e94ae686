/*
 * Sets up one plug-in session for the whole program, while each test's SetUp re-aims the shared
 * module settings at its own simulator's port.
 */
#include "plugins/shell/tests/radio/kit_test_support.h"

#include "plugins/shell/plugin_module.h"
#include "plugins/shell/plugin_settings.h"
#include "plugins/shell/tests/shell_test_support.h"
#include "tests/support/test_support.h"

#include <QHostAddress>
#include <QtEndian>

#include <gtest/gtest.h>

namespace kittest {

void StartPluginSession()
{
    static bool started = false;
    if (started)
        return;
    // Set before the work, so a failed start is not tried again by later calls.
    started = true;
    shelltest::App();
    // Static, so the folder outlives this call while AIRWARDEN_HOME names it.
    static awtest::TempHome home;
    qputenv("AIRWARDEN_HOME", home.Path().toUtf8());
    QString error;
    ASSERT_TRUE(PluginModule::StartSession(&error)) << error.toStdString();
}

void AimSessionAt(const char *address, int port)
{
    CPluginSettings::Module().SetSnmp(qToBigEndian(QHostAddress(QLatin1String(address)).toIPv4Address()),
                                      QStringLiteral("public"), QStringLiteral("private"), port, 300);
}

} // namespace kittest
