/*
 * Gives the control tests one QApplication, keeps message boxes answered while a MessageBoxes
 * object lives, and runs the plug-in SNMP session around each fixture test. The environment
 * registered here calls App() before the first test. A fixture's members exist before its SetUp
 * runs, so the temporary home and the responder are in place when the session starts.
 */
#include "controls_test_support.h"

#include "common/snmp/plugin_snmp_session.h"

namespace controlstest {

QApplication &App()
{
    // QApplication keeps references to argc and argv, so both must live as long as it does.
    static int argc = 1;
    static char name[] = "controls_tests";
    static char *argv[] = {name, nullptr};
    static QApplication *app = qobject_cast<QApplication *>(QCoreApplication::instance())
                                   ? qobject_cast<QApplication *>(QCoreApplication::instance())
                                   : new QApplication(argc, argv);
    return *app;
}

namespace {

// Makes the application before the first test, so fixtures may hold widgets.
class AppEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { App(); }
};

const ::testing::Environment *const g_appEnvironment =
    ::testing::AddGlobalTestEnvironment(new AppEnvironment);

} // namespace

MessageBoxes::MessageBoxes()
{
    ModalSeam::SetResponder([this](const ModalSeam::Request &request) {
        texts << request.text;
        return int(QMessageBox::Ok);
    });
}

MessageBoxes::~MessageBoxes()
{
    // The responder holds this object's pointer and must go before texts does.
    ModalSeam::SetResponder({});
}

void PluginSessionTest::SetUp()
{
    App();
    ASSERT_TRUE(InitPluginSnmpSession(home.Path(), QString()));
}

void PluginSessionTest::TearDown()
{
    ExitPluginSnmpSession();
}

} // namespace controlstest
