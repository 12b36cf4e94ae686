// Mapwright guards the wheel as the main program does: a turn over a box
// of its windows that the user is not in changes nothing.

#include "common/controls/modal_seam.h"
#include "tests/support/test_support.h"
#include "tests/support/wheel_turn.h"
#include "tools/mapwright/mapwright_frame.h"

#include <QAction>
#include <QApplication>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void EnsureMapwrightWheelApp()
{
    static int argc = 1;
    static char name[] = "mapwright_tests";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
}

// The colour dialog of Set Background, the one with spin boxes: each box
// without the focus keeps its value under the wheel.
TEST(MapwrightWheel, ATurnOverABoxTheUserIsNotInChangesNothing)
{
    EnsureMapwrightWheelApp();
    QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    CMainFrame frame;
    frame.show();

    qsizetype boxes = 0;
    QStringList turned;
    const ModalSeam::Responder previous = ModalSeam::SetResponder([&](const ModalSeam::Request &request) {
        if (request.dialog) {
            request.dialog->show();
            boxes = request.dialog->findChildren<QSpinBox *>().size();
            turned = awtest::BoxesTheWheelTurns(request.dialog);
        }
        return int(QDialog::Rejected);
    });
    frame.CommandAction(CMainFrame::kCmdSetBackground)->trigger();
    ModalSeam::SetResponder(previous);
    EXPECT_GT(boxes, 0);
    EXPECT_EQ(turned, QStringList());
}

} // namespace
