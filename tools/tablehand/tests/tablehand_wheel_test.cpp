// Tablehand guards the wheel as the main program does: a turn over a box
// of its windows that the user is not in changes nothing.

#include "tablehand_fixture.h"
#include "tests/support/wheel_turn.h"
#include "tools/tablehand/maintenance_dlg.h"
#include "tools/tablehand/tablehand_app.h"

#include <QComboBox>
#include <QFileDialog>

namespace thtest {
namespace {

// The file dialog of Backup's browse button, the one with selectors: each
// selector without the focus keeps its choice under the wheel.
TEST(TablehandWheel, ATurnOverABoxTheUserIsNotInChangesNothing)
{
    EnsureWidgets();
    awtest::TempHome home;
    const CTablehandApp tablehand((QString()));
    CMaintenanceDlg maintenance((QString()));
    maintenance.show();

    qsizetype boxes = 0;
    QStringList turned;
    const ModalSeam::Responder previous = ModalSeam::SetResponder([&](const ModalSeam::Request &request) {
        if (qobject_cast<QFileDialog *>(request.dialog)) {
            request.dialog->show();
            boxes = request.dialog->findChildren<QComboBox *>().size();
            turned = awtest::BoxesTheWheelTurns(request.dialog);
        }
        return int(QDialog::Rejected);
    });
    maintenance.OnBrowseBackup();
    ModalSeam::SetResponder(previous);
    EXPECT_GT(boxes, 0);
    EXPECT_EQ(turned, QStringList());
}

} // namespace
} // namespace thtest
