// How Tablehand's windows present their titles: a message box sized to a
// short text ("Backup success!") is narrower than "MySQL Server Maintenance
// — Tablehand" needs, and the window manager cut the title in its middle.
#include "tablehand_fixture.h"

#include "common/controls/window_look.h"
#include "tools/tablehand/login_dlg.h"
#include "tools/tablehand/maintenance_dlg.h"
#include "tools/tablehand/tablehand_app.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QPainter>
#include <QScreen>

namespace thtest {
namespace {

constexpr int kLooksShowMs = 10000;

// Whether a window painted itself while the watch lived.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget *window) : m_window(window) { window->installEventFilter(this); }
    ~PaintWatch() override { m_window->removeEventFilter(this); }
    bool seen = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            seen = true;
        return false;
    }

private:
    QWidget *m_window;
};

// A picture of a window under a title bar drawn as a window manager draws
// it on the offscreen platform, which has none: the bar as wide as the
// window, the title in bold, cut in its middle where it does not fit beside
// the bar's buttons.
QImage WithTitleBar(QWidget *window)
{
    // Under an X server with a window manager: its own title bar, from the
    // screen.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // The window manager has framed the window, and the window has
        // painted itself since.
        PaintWatch painted(window);
        window->update();
        awtest::PumpUntil([&] { return window->frameGeometry() != window->geometry() && painted.seen; }, kLooksShowMs);
        const QRect frame = window->frameGeometry() & QGuiApplication::primaryScreen()->geometry();
        return QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(frame);
    }
    const QImage contents = window->grab().toImage();
    QFont font = window->font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int barHeight = metrics.height() + 12;
    QImage picture(contents.width(), contents.height() + barHeight, QImage::Format_ARGB32);
    picture.fill(QColor(0x3c, 0x3c, 0x3c));
    QPainter painter(&picture);
    painter.drawImage(0, barHeight, contents);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QString shown = window->windowTitle() + QStringLiteral(" \u2014 ") + QGuiApplication::applicationDisplayName();
    // The bar's buttons: close, maximise, minimise.
    constexpr int kButtonsWidth = 120;
    const QString cut = metrics.elidedText(shown, Qt::ElideMiddle, contents.width() - kButtonsWidth);
    painter.drawText(QRect(8, 0, contents.width() - kButtonsWidth, barHeight), Qt::AlignVCenter | Qt::AlignLeft, cut);
    for (int i = 0; i < 3; ++i)
        painter.drawText(QRect(contents.width() - 30 * (i + 1), 0, 24, barHeight), Qt::AlignCenter,
                         QStringList{QStringLiteral("\u2715"), QStringLiteral("\u25a1"), QStringLiteral("_")}.at(i));
    return picture;
}

void SavePicture(const QImage &picture, const QString &name)
{
    const QString folder =
        qEnvironmentVariable("AW_TABLEHAND_PICTURES", QStringLiteral(AW_DIST_DIR "/../test-output/tablehand"));
    QDir().mkpath(folder);
    EXPECT_TRUE(picture.save(QDir(folder).filePath(name)));
}

// Each message box of Tablehand, shown as the program shows it, is at least
// as wide as its title bar needs; so is the log-in dialog.
TEST(TablehandLooks, MessageBoxesAreWideEnoughForTheirWholeTitle)
{
    EnsureWidgets();
    QApplication::setApplicationName(QStringLiteral("Tablehand"));
    ASSERT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Tablehand"));
    const QString title = QString::fromUtf8(MaintenanceText::kTitle);
    // The box as Qt sizes it, as it was before: marked as one that needs no
    // more room.
    {
        QMessageBox box(QMessageBox::Question, title, QString::fromUtf8(MaintenanceText::kBackupSuccess),
                        QMessageBox::Ok);
        box.setProperty(CTablehandApp::kTitleRoomProperty, true);
        box.show();
        ASSERT_TRUE(awtest::PumpUntil([&] { return box.isVisible(); }, kLooksShowMs));
        EXPECT_LT(box.width(), TitleFit::TitleBarWidth(&box));
        SavePicture(WithTitleBar(&box), QStringLiteral("tablehand_box_as_qt_sizes_it.png"));
    }
    CTablehandApp app((QString()));
    const struct
    {
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons;
    } boxes[] = {
        {title, QString::fromUtf8(MaintenanceText::kBackupSuccess), QMessageBox::Ok},
        {title, QString::fromUtf8(MaintenanceText::kRestoreFailure), QMessageBox::Ok},
        {title, QString::fromUtf8(MaintenanceText::kReplaceQuestion), QMessageBox::Yes | QMessageBox::No},
        {title,
         QStringList{QString::fromUtf8(MaintenanceText::kReplaceQuestion),
                     QString::fromUtf8(MaintenanceText::kReplaceRestoreWhat)
                         .arg(QStringLiteral("awd2db"), QStringLiteral("/home/admin/backups/awd2db-monday.sql")),
                     QString::fromUtf8(MaintenanceText::kNoRows)
                         .arg(QStringLiteral("/home/admin/backups/awd2db-monday.sql"), QStringLiteral("awd2db"))}
             .join(QStringLiteral("\n\n")),
         QMessageBox::Yes | QMessageBox::No},
        {title,
         QString::fromUtf8(MaintenanceText::kRestoreFailure) + QStringLiteral("\n\n")
             + QString::fromUtf8(MaintenanceText::kDiskFull)
                   .arg(QStringLiteral("/home/admin/.local/share/airwarden/tablehand"), QStringLiteral("awd2db"))
             + QStringLiteral("\n") + QString::fromUtf8(MaintenanceText::kNothingChanged),
         QMessageBox::Ok},
        {title, QString::fromUtf8(MaintenanceText::kKeptQuestion).arg(QStringLiteral("awd2db")).arg(23),
         QMessageBox::Yes | QMessageBox::No},
        {QString::fromLatin1(TablehandText::kProgramTitle), QString::fromLatin1(TablehandText::kNoSuite),
         QMessageBox::Ok},
    };
    int shown = 0;
    for (const auto &b : boxes) {
        SCOPED_TRACE(b.text.toStdString());
        QMessageBox box(QMessageBox::Question, b.title, b.text, b.buttons);
        box.show();
        ASSERT_TRUE(awtest::PumpUntil([&] { return box.isVisible(); }, kLooksShowMs));
        EXPECT_GE(box.width(), TitleFit::TitleBarWidth(&box));
        SavePicture(WithTitleBar(&box), QStringLiteral("tablehand_box_%1.png").arg(++shown));
        // Shown a second time, the box keeps its size.
        const int width = box.width();
        box.hide();
        box.show();
        ASSERT_TRUE(awtest::PumpUntil([&] { return box.isVisible(); }, kLooksShowMs));
        EXPECT_EQ(box.width(), width);
    }
    CTablehandLoginDlg login(nullptr, QString());
    login.show();
    ASSERT_TRUE(awtest::PumpUntil([&] { return login.isVisible(); }, kLooksShowMs));
    EXPECT_GE(login.width(), TitleFit::TitleBarWidth(&login));
    SavePicture(WithTitleBar(&login), QStringLiteral("tablehand_login.png"));
    CMaintenanceDlg maintenance((QString()));
    maintenance.show();
    ASSERT_TRUE(awtest::PumpUntil([&] { return maintenance.isVisible(); }, kLooksShowMs));
    EXPECT_GE(maintenance.width(), TitleFit::TitleBarWidth(&maintenance));
    SavePicture(WithTitleBar(&maintenance), QStringLiteral("tablehand_maintenance.png"));
}

// A long message (a refusal that says what an account lacks and which one
// would do) in the window at its opening size: the fields keep their
// height and their texts, and the message wraps within the window's width
// and scrolls, shown whole, below them.
TEST(TablehandLooks, ALongMessageLeavesTheFieldsTheirHeight)
{
    EnsureWidgets();
    CMaintenanceDlg window((QString()));
    window.show();
    ASSERT_TRUE(awtest::PumpUntil([&] { return window.isVisible(); }, kLooksShowMs));
    const QList<QLineEdit *> edits = window.findChildren<QLineEdit *>();
    ASSERT_EQ(edits.size(), 6);
    QList<int> heights;
    for (const QLineEdit *edit : edits)
        heights << edit->height();
    const QSize size = window.size();

    auto *label = window.findChild<QLabel *>(QStringLiteral("statusLabel"));
    auto *area = window.findChild<QScrollArea *>(QStringLiteral("statusArea"));
    ASSERT_NE(label, nullptr);
    ASSERT_NE(area, nullptr);
    const QString text = QString::fromUtf8(MaintenanceText::kCannotConfine)
                             .arg(QStringLiteral("airwarden@192.0.2.10"), QStringLiteral("awd2db"),
                                  QStringLiteral("tablehand_awd2db@192.0.2.10"),
                                  QString::fromUtf8(MaintenanceText::kLacksBoth).arg(QStringLiteral("awd2db")))
                         + QStringLiteral("\n") + QString::fromUtf8(MaintenanceText::kDiskFull)
                                                      .arg(QStringLiteral("/home/admin/.local/share/airwarden/tablehand"),
                                                           QStringLiteral("awd2db"));
    label->setText(text);
    QApplication::processEvents();
    ASSERT_TRUE(awtest::PumpUntil([&] { return area->verticalScrollBar()->maximum() > 0; }, kLooksShowMs));
    SavePicture(WithTitleBar(&window), QStringLiteral("tablehand_long_message.png"));
    EXPECT_EQ(window.size(), size);
    for (int i = 0; i < edits.size(); ++i) {
        SCOPED_TRACE(edits.at(i)->objectName().toStdString());
        EXPECT_EQ(edits.at(i)->height(), heights.at(i));
        EXPECT_GE(edits.at(i)->height(), edits.at(i)->sizeHint().height());
    }
    // Whole, wrapped to the room's width, the rest a scroll away.
    EXPECT_EQ(label->text(), text);
    EXPECT_LE(label->width(), area->viewport()->width());
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    EXPECT_GT(area->viewport()->height(), 2 * label->fontMetrics().lineSpacing());
}

} // namespace
} // namespace thtest
