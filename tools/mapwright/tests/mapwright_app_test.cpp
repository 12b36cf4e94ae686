// The editor's window offscreen: the file named on the command line, Ctrl+S,
// the recent files, dropped files, the tabs and the document's views, the
// dialogs and the address helpers. Pictures go to test-output/mapwright/.

#include "app/widgets/view_tab_strip.h"
#include "common/controls/modal_seam.h"
#include "tests/support/test_support.h"
#include "tests/support/wheel_turn.h"
#include "tools/mapwright/mapwright_address.h"
#include "tools/mapwright/mapwright_canvas_view.h"
#include "tools/mapwright/mapwright_dialogs.h"
#include "tools/mapwright/mapwright_doc.h"
#include "tools/mapwright/mapwright_file.h"
#include "tools/mapwright/mapwright_frame.h"
#include "tools/mapwright/mapwright_workspace.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidgetItem>
#include <QUrl>

#include <gtest/gtest.h>

using namespace mapwright;

namespace {

void EnsureMapwrightApp()
{
    // QApplication keeps references to argc and argv for as long as it lives, so they are static.
    // The application is made once and never deleted; later calls find the instance.
    static int argc = 1;
    static char name[] = "mapwright_tests";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        // Must be set before the constructor runs, which is when Qt picks its platform plugin.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
}

// Answers every message box (recording its text) and cancels dialogs.
class MapwrightModalAnswers
{
public:
    MapwrightModalAnswers()
    {
        // The responder captures this, so the object must stay in place while installed. The
        // destructor puts the previous responder back, which means that nested instances have to
        // end in reverse order; scope does that by itself.
        m_previous = ModalSeam::SetResponder([this](const ModalSeam::Request &request) {
            // Dialogs leave no trace in messages, so a test that expects an empty list says
            // nothing about dialogs.
            if (request.dialog)
                return int(QDialog::Rejected);
            messages << request.text;
            return int(answer);
        });
    }
    ~MapwrightModalAnswers() { ModalSeam::SetResponder(m_previous); }

    QStringList messages;
    // Read at the time of each message, so a test can change it between two steps. The default No
    // discards changes when the editor asks whether to save.
    QMessageBox::StandardButton answer = QMessageBox::No;

private:
    ModalSeam::Responder m_previous;
};

void SavePicture(QWidget *widget, const QString &name)
{
    const QString dir = QStringLiteral(AW_TEST_OUTPUT_DIR "/mapwright");
    QDir().mkpath(dir);
    // The widget is shown and the pending events handled first, so that layout and polish are done
    // before the grab. It stays visible afterwards, which matters to tests that check isVisible
    // later.
    widget->show();
    QApplication::processEvents();
    EXPECT_TRUE(widget->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"))) << name.toStdString();
}

class MapwrightAppTest : public ::testing::Test
{
protected:
    // Runs the Python generator once for the whole suite. Its files in s_dir are the reference the
    // tests compare saved bytes with, so tests change only what Copy gives them.
    static void SetUpTestSuite()
    {
        EnsureMapwrightApp();
        s_dir = new QTemporaryDir;
        QProcess python;
        python.start(QStringLiteral(AW_SYSTEM_PYTHON3),
                     {QStringLiteral(AW_SOURCE_DIR "/tools/mapwright/tests/top_file.py"), QStringLiteral("fixtures"),
                      s_dir->path()});
        ASSERT_TRUE(python.waitForFinished(120000));
        ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    void SetUp() override
    {
        // The recent-file list of each test in a folder of its own.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        // Both formats are redirected, so the user's own settings stay out of the test whichever
        // one the window uses. QSettings objects made earlier would keep their old path, so this
        // comes before any frame exists.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
    }

    // A copy of a fixture the test may change.
    QString Copy(const char *name, const QString &as = {})
    {
        const QString path = m_work.filePath(as.isEmpty() ? QString::fromLatin1(name) + QStringLiteral(".top") : as);
        // QFile::copy refuses to overwrite, so an earlier copy of the same name goes first. The
        // copy also takes over the source's permissions; the next lines make sure that the editor
        // can write to it.
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(s_dir->filePath(QString::fromLatin1(name) + QStringLiteral(".top")), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }
    static QByteArray Bytes(const QString &path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    // Finds an action by its keys instead of by its name, so the test covers the binding the user
    // presses. Null when no action has that shortcut.
    static QAction *ActionWithShortcut(QWidget &frame, const QKeySequence &keys)
    {
        for (QAction *action : frame.findChildren<QAction *>()) {
            if (action->shortcut() == keys)
                return action;
        }
        return nullptr;
    }
    // Gives the label, a line break, then width before height, as in "All\n900 * 700". Empty when
    // the active view is no canvas or has no page, so a comparison fails instead of crashing.
    static QString ShownText(const CMainFrame &frame)
    {
        // The page the shown canvas edits: its label and canvas size.
        auto *view = qobject_cast<CMapwrightCanvasView *>(frame.Tabs()->ActiveView());
        if (!view || !view->Page())
            return QString();
        const mapwright::CTopView &page = *view->Page();
        return QStringLiteral("%1\n%2 * %3").arg(page.m_strLabel).arg(page.m_canvas.m_nWidth).arg(page.m_canvas.m_nHeight);
    }
    // The document must know exactly one view, that of the current tab. Tests call this after each
    // switch or close, where a view left attached or one not attached would show. The ASSERT ends
    // only this helper, not the calling test.
    static void ExpectOnlyShownViewAttached(const CMainFrame &frame)
    {
        ASSERT_EQ(frame.Document()->Views().size(), 1);
        EXPECT_EQ(frame.Document()->Views().first(), frame.Tabs()->View(frame.Tabs()->CurrentTab()));
    }

    // The two member folders are new for every test, as GoogleTest builds a fixture object per
    // test; s_dir is shared and deleted in TearDownTestSuite.
    QTemporaryDir m_work;
    QTemporaryDir m_settings;
    static inline QTemporaryDir *s_dir = nullptr;
};

TEST_F(MapwrightAppTest, CommandLineFileOpensWithATabPerPage)
{
    MapwrightModalAnswers answers;
    const QString path = Copy("network");
    // The program name comes first in the list, so the file is the second entry; with the name
    // alone the result is empty.
    EXPECT_EQ(MapwrightCommandLineFile({QStringLiteral("mapwright"), path}), path);
    EXPECT_TRUE(MapwrightCommandLineFile({QStringLiteral("mapwright")}).isEmpty());

    CMainFrame frame;
    ASSERT_TRUE(frame.OpenDocument(MapwrightCommandLineFile({QStringLiteral("mapwright"), path})));
    frame.show();
    ASSERT_EQ(frame.Tabs()->GetTabCount(), 2);
    EXPECT_EQ(frame.Tabs()->TabBar()->tabText(0), QStringLiteral("All"));
    EXPECT_EQ(frame.Tabs()->TabBar()->tabText(1), QString::fromUtf8("一楼会议室"));
    EXPECT_EQ(frame.Tabs()->TabBar()->tabToolTip(1), QString::fromUtf8("无线接入点（二楼）"));
    EXPECT_EQ(ShownText(frame), QStringLiteral("All\n900 * 700"));
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("network.top - Mapwright"));
    ExpectOnlyShownViewAttached(frame);
    SavePicture(&frame, QStringLiteral("frame"));

    frame.Tabs()->SelectView(1);
    // The second page's stored canvas is 0 * 0 and has to be shown as it is, without being
    // replaced by a default size.
    EXPECT_EQ(ShownText(frame), QString::fromUtf8("一楼会议室\n0 * 0"));
    ExpectOnlyShownViewAttached(frame);
    // The close button closes the shown last tab; the one before it shows.
    frame.Tabs()->NavigationButton(CViewTabStrip::CloseButton)->click();
    EXPECT_EQ(frame.Tabs()->GetTabCount(), 1);
    EXPECT_EQ(ShownText(frame), QStringLiteral("All\n900 * 700"));
    ExpectOnlyShownViewAttached(frame);
    // Clicking close on the only tab left changes nothing: the count stays at 1 and, as checked
    // below, no message appears.
    frame.Tabs()->NavigationButton(CViewTabStrip::CloseButton)->click();
    EXPECT_EQ(frame.Tabs()->GetTabCount(), 1);
    EXPECT_TRUE(answers.messages.isEmpty()) << answers.messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(MapwrightAppTest, CtrlSWritesTheOpenFile)
{
    MapwrightModalAnswers answers;
    const QString path = Copy("network");
    CMainFrame frame;
    ASSERT_TRUE(frame.OpenDocument(path));
    QAction *save = ActionWithShortcut(frame, QKeySequence(Qt::CTRL | Qt::Key_S));
    ASSERT_NE(save, nullptr);
    // Unchanged: the same bytes again.
    QFile::remove(path);
    // With the copy deleted just before, the bytes can only come from this save. It also shows
    // that the command writes an unmodified document and does not skip it.
    save->trigger();
    EXPECT_EQ(Bytes(path), Bytes(s_dir->filePath(QStringLiteral("network.top"))));
    // A change reaches the file.
    frame.Document()->Contents().pages[1]->m_strLabel = QStringLiteral("Lobby");
    // The label was changed directly in the contents, which tells the document nothing, so the
    // flag is set by hand. The title's asterisk follows from it.
    frame.Document()->SetModifiedFlag();
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("network.top* - Mapwright"));
    save->trigger();
    EXPECT_FALSE(frame.Document()->IsModified());
    // Reads the file with the parser itself, apart from the window, so the new label is proved to
    // be on disk and not just in memory.
    const MapwrightReadResult read = ReadMapwright(Bytes(path));
    ASSERT_FALSE(read.error.has_value());
    EXPECT_EQ(read.contents.pages[1]->m_strLabel, QStringLiteral("Lobby"));
    EXPECT_TRUE(answers.messages.isEmpty());
}

TEST_F(MapwrightAppTest, FourRecentFilesLatestFirst)
{
    MapwrightModalAnswers answers;
    CMainFrame frame;
    QStringList opened;
    // Five files for a list of four: plan0 is opened first and is the one that falls out.
    for (int i = 0; i < 5; ++i) {
        opened << Copy("image", QStringLiteral("plan%1.top").arg(i));
        ASSERT_TRUE(frame.OpenDocument(opened.last()));
    }
    const QStringList expected{opened[4], opened[3], opened[2], opened[1]};
    EXPECT_EQ(frame.RecentFiles(), expected);
    // Opening one of them again moves it to the front.
    ASSERT_TRUE(frame.OpenDocument(opened[2]));
    // Reopening plan2 turns 4, 3, 2, 1 into 2, 4, 3, 1: the entry moves, is not doubled, and
    // nothing else drops out.
    EXPECT_EQ(frame.RecentFiles(), (QStringList{opened[2], opened[4], opened[3], opened[1]}));
    // A new window (the next start) lists them from the settings.
    CMainFrame next;
    // The first window is still open here, so the list has to reach the settings while files are
    // being opened, not when a window closes.
    EXPECT_EQ(next.RecentFiles(), (QStringList{opened[2], opened[4], opened[3], opened[1]}));
    QMenu *recent = nullptr;
    for (QMenu *menu : next.findChildren<QMenu *>()) {
        if (menu->title() == QStringLiteral("Recent File"))
            recent = menu;
    }
    ASSERT_NE(recent, nullptr);
    ASSERT_EQ(recent->actions().size(), 4);
    EXPECT_EQ(recent->actions()[0]->text(), QStringLiteral("&1 ") + opened[2]);
    // The fourth entry is plan1, the oldest one left. Triggering it checks that each entry opens
    // its own path and not just the latest file.
    recent->actions()[3]->trigger();
    EXPECT_EQ(next.Document()->PathName(), opened[1]);
}

TEST_F(MapwrightAppTest, DroppedFileIsOpened)
{
    MapwrightModalAnswers answers;
    CMainFrame frame;
    frame.show();
    EXPECT_TRUE(frame.acceptDrops());
    const QString path = Copy("image");
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    // The events are sent straight to the frame, with no real drag behind them. They hold only a
    // pointer to mime, which therefore has to outlive both. The enter event comes first, as in a
    // real drag, where its acceptance permits the drop.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &drop);
    EXPECT_EQ(frame.Document()->PathName(), path);
    EXPECT_EQ(frame.Tabs()->TabBar()->tabText(0), QStringLiteral("Hall"));
    EXPECT_EQ(ShownText(frame), QStringLiteral("Hall\n800 * 600"));
}

TEST_F(MapwrightAppTest, UnreadableFileIsReportedAndLeavesAnEmptyDocument)
{
    MapwrightModalAnswers answers;
    CMainFrame frame;
    const QString path = m_work.filePath(QStringLiteral("broken.top"));
    QByteArray bytes = Bytes(s_dir->filePath(QStringLiteral("network.top")));
    // Half of a valid file gets the reader past the start before the data runs out, so the checks
    // below also show that nodes read up to then do not reach the document.
    bytes.truncate(bytes.size() / 2);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    EXPECT_FALSE(frame.OpenDocument(path));
    // One failure gives one message, and its text has to name the byte position. The failed path
    // must also stay out of the recent files, or the menu would offer it again.
    ASSERT_EQ(answers.messages.size(), 1);
    EXPECT_TRUE(answers.messages.first().contains(QStringLiteral("at byte"))) << answers.messages.first().toStdString();
    EXPECT_TRUE(frame.Document()->Nodes().empty());
    EXPECT_EQ(frame.Tabs()->GetTabCount(), 1);
    EXPECT_EQ(ShownText(frame), QStringLiteral("All\n800 * 600"));   // a new document's first page
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Untitled - Mapwright"));
    EXPECT_TRUE(frame.RecentFiles().isEmpty());
    ExpectOnlyShownViewAttached(frame);
}

// Files made to hurt open in the time their size takes, with the tree the
// nodes make, and save back to the bytes they were read from.
TEST_F(MapwrightAppTest, HostileFilesOpenWithTheirTreeAndSaveWhatTheyOpened)
{
    MapwrightModalAnswers answers;
    CMainFrame frame;
    frame.show();
    // A thousand nodes, one of them at level two billion.
    const QString levels = Copy("levels");
    ASSERT_TRUE(frame.OpenDocument(levels));
    QTreeWidgetItem *root = frame.Workspace()->topLevelItem(0);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->text(0), QStringLiteral("Root"));
    // The root and 999 children make up the thousand nodes, so none is lost or doubled.
    ASSERT_EQ(root->childCount(), 999);
    EXPECT_EQ(root->child(997)->text(0), QStringLiteral("10.0.3.249"));
    // It comes last because Rebuild visits levels in ascending order. It walks only the levels
    // that occur in its map; counting up to two billion would never finish in reasonable time.
    EXPECT_EQ(root->child(998)->text(0), QStringLiteral("10.9.9.9")) << "the deepest level still finds its parent";
    ASSERT_TRUE(frame.Save());
    EXPECT_EQ(Bytes(levels), Bytes(s_dir->filePath(QStringLiteral("levels.top"))));

    // Parents in a circle: each node whose parent has no item under the
    // first top-level item stands at the top level.
    ASSERT_TRUE(frame.OpenDocument(Copy("cycle")));
    QStringList topLevel;
    for (int i = 0; i < frame.Workspace()->topLevelItemCount(); ++i)
        topLevel << frame.Workspace()->topLevelItem(i)->text(0);
    // The exact list also fixes the order and shows that no node of the circle is dropped or
    // visited again without end.
    EXPECT_EQ(topLevel, (QStringList{QStringLiteral("Root"), QStringLiteral("10.0.0.11"), QStringLiteral("10.0.0.12"),
                                     QStringLiteral("10.0.0.13")}));

    // Sixty thousand nodes each below the one before: deeper than the view
    // can expand, or Qt can delete, one level per call.
    const QString chain = Copy("chain");
    ASSERT_TRUE(frame.OpenDocument(chain));
    int depth = 0;
    QTreeWidgetItem *deepest = frame.Workspace()->topLevelItem(0);
    ASSERT_TRUE(deepest);
    // Goes down only while there is exactly one child, so a fork would end the walk early and fail
    // the depth check. The root counts as depth 0, hence 59999 steps for 60000 nodes.
    for (; deepest->childCount() == 1; deepest = deepest->child(0))
        ++depth;
    EXPECT_EQ(depth, 59999);
    EXPECT_EQ(deepest->text(0), QStringLiteral("10.0.239.250"));
    QApplication::processEvents();   // the deep tree painted
    // Saving the deep document must not depend on the tree. When the test ends, the frame also has
    // to destroy a tree this deep, which is part of what is being tested.
    ASSERT_TRUE(frame.Save());
    EXPECT_EQ(Bytes(chain), Bytes(s_dir->filePath(QStringLiteral("chain.top"))));
    EXPECT_TRUE(answers.messages.isEmpty()) << answers.messages.join(QLatin1Char('\n')).toStdString();
}

// The main program's topology file ends in ".top" too: the message says
// what the file is, not which class the reader expected.
TEST_F(MapwrightAppTest, MainProgramTopologyIsReportedForWhatItIs)
{
    // One of the main program's own files (its reader's seeds).
    const QString path = m_work.filePath(QStringLiteral("two.top"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(AW_SOURCE_DIR "/app/topology/fuzz/seeds/two.top"), path));
    MapwrightModalAnswers answers;
    CMainFrame frame;
    EXPECT_FALSE(frame.OpenDocument(path));
    ASSERT_EQ(answers.messages.size(), 1);
    const QString message = answers.messages.first();
    // The message must name the file, the program it belongs to, the kind of content and what this
    // editor accepts. The parts are searched for separately, so the wording between them may
    // change.
    for (const char *part : {"\"two.top\"", "Airwarden", "topology view", "Mapwright opens only"})
        EXPECT_TRUE(message.contains(QString::fromUtf8(part))) << part << ": " << message.toStdString();
    // No stored class name may show through to the user.
    EXPECT_FALSE(message.contains(QStringLiteral("CTop"))) << message.toStdString();
    EXPECT_EQ(ShownText(frame), QStringLiteral("All\n800 * 600"));
}

TEST_F(MapwrightAppTest, ChangedDocumentAsksBeforeAnotherIsOpened)
{
    MapwrightModalAnswers answers;
    CMainFrame frame;
    const QString first = Copy("network");
    ASSERT_TRUE(frame.OpenDocument(first));
    frame.Document()->SetModifiedFlag();
    answers.answer = QMessageBox::Cancel;
    // Cancel has to stop the opening as a whole: OpenDocument returns false and the path stays
    // that of the first file. The question names the open document, not the one asked for.
    EXPECT_FALSE(frame.OpenDocument(Copy("image")));
    EXPECT_EQ(answers.messages, QStringList{QStringLiteral("Save changes to network.top?")});
    EXPECT_EQ(frame.Document()->PathName(), first);
    answers.answer = QMessageBox::No;
    // No lets the new document replace the changed one. The byte comparison below then shows that
    // neither Cancel nor No wrote anything to the first file.
    EXPECT_TRUE(frame.NewDocument());
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Untitled - Mapwright"));
    EXPECT_EQ(Bytes(first), Bytes(s_dir->filePath(QStringLiteral("network.top"))));
}

// The wheel guard, as in the main program: in the colour dialog of Set
// Background (the one with spin boxes) each box without the focus keeps
// its value under the wheel.
TEST_F(MapwrightAppTest, AWheelTurnOverABoxTheUserIsNotInChangesNothing)
{
    CMainFrame frame;
    frame.show();
    qsizetype boxes = 0;
    QStringList turned;
    // This test needs to work inside the dialog, so it installs its own responder in place of
    // MapwrightModalAnswers. The lambda refers to locals of the test and has to be taken out again
    // before they go.
    const ModalSeam::Responder previous = ModalSeam::SetResponder([&](const ModalSeam::Request &request) {
        if (request.dialog) {
            request.dialog->show();
            // Counted so that the test cannot pass for nothing: a dialog without spin boxes would
            // also give an empty list in turned.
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

// The desktop's side, through GLib's gio: a ".top" file is of the type the
// MIME package declares, and the desktop entry hands it to "mapwright" (a
// stand-in on PATH that writes down its arguments).
TEST_F(MapwrightAppTest, DesktopEntryAndMimeTypeHandTopFilesToMapwright)
{
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    const QString update = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (gio.isEmpty() || update.isEmpty())
        GTEST_SKIP() << "gio or update-mime-database missing (scripts/setup)";
    // Serves as a private XDG data folder with the mime and applications subfolders the desktop
    // tools look for, so the user's own registrations are neither used nor changed. The bin folder
    // is for PATH.
    QTemporaryDir data;
    QDir(data.path()).mkpath(QStringLiteral("mime/packages"));
    QDir(data.path()).mkpath(QStringLiteral("applications"));
    QDir(data.path()).mkpath(QStringLiteral("bin"));
    const QString resources = QStringLiteral(AW_SOURCE_DIR "/tools/mapwright/resources/");
    ASSERT_TRUE(QFile::copy(resources + QStringLiteral("mapwright-mime.xml"),
                            data.filePath(QStringLiteral("mime/packages/mapwright-mime.xml"))));
    const QString entry = data.filePath(QStringLiteral("applications/mapwright.desktop"));
    ASSERT_TRUE(QFile::copy(resources + QStringLiteral("mapwright.desktop"), entry));
    const QString argsFile = data.filePath(QStringLiteral("args.txt"));
    const QString standIn = data.filePath(QStringLiteral("bin/mapwright"));
    {
        // The inner scope closes the file before it is run; Linux refuses to execute a file that
        // is still open for writing.
        QFile script(standIn);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The arguments go to a .part file that is then renamed, so args.txt appears only when
        // complete. The wait below checks just for its existence and could otherwise read a
        // half-written file.
        script.write(QStringLiteral("#!/bin/sh\necho \"$@\" > %1.part && mv %1.part %1\n").arg(argsFile).toUtf8());
    }
    QFile::setPermissions(standIn, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess run;
    // Builds the MIME database from the copied package. Until this has run, gio knows nothing of
    // the new type.
    run.start(update, {data.filePath(QStringLiteral("mime"))});
    ASSERT_TRUE(run.waitForFinished(60000));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    // The test's folder goes in front, so the script is found before an installed mapwright, while
    // the rest of PATH stays usable for sh and mv.
    env.insert(QStringLiteral("PATH"), data.filePath(QStringLiteral("bin")) + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    const QString file = Copy("network");
    QProcess info;
    info.setProcessEnvironment(env);
    info.start(gio, {QStringLiteral("info"), QStringLiteral("-a"), QStringLiteral("standard::content-type"), file});
    ASSERT_TRUE(info.waitForFinished(60000));
    EXPECT_TRUE(info.readAllStandardOutput().contains("application/x-mapwright-document"));

    QProcess launch;
    launch.setProcessEnvironment(env);
    launch.start(gio, {QStringLiteral("launch"), entry, file});
    ASSERT_TRUE(launch.waitForFinished(60000));
    // This is the exit code of gio itself, so it tells only that the launch was accepted; what the
    // program received is checked through args.txt.
    ASSERT_EQ(launch.exitCode(), 0) << launch.readAllStandardError().toStdString();
    // The launched program runs on its own: wait for what it writes.
    ASSERT_TRUE(awtest::PumpUntil([&] { return QFile::exists(argsFile); }, 60000));
    // Trimming removes the line break that echo adds. What remains must be the plain path, not a
    // file URL.
    EXPECT_EQ(Bytes(argsFile).trimmed(), file.toUtf8());
}

TEST(MapwrightAddress, IsValidIpAddressTable)
{
    // As the cases show, the first number must lie in 1 to 223 and the last in 1 to 254, with four
    // parts in all. Parts are read leniently: "4x" counts as 4, a leading space or plus sign
    // passes, and an empty inner part counts as 0. ".1.2.3" fails because its first number is then
    // 0.
    const struct
    {
        const char *text;
        bool valid;
    } cases[] = {
        {"192.168.1.1", true}, {"223.0.0.1", true},  {"224.0.0.1", false},  {"10.0.0.0", false},
        {"10.0.0.255", false}, {"1.2.3", false},     {"1.2.3.4.5", false},  {"1..2.3", true},
        {"127.0.0.1", true},   {"0.1.1.1", false},   {"1.256.1.1", false},  {"1.1.256.1", false},
        {"1.1.1.254", true},   {" 12.1.1.1", true},  {"+1.2.3.4", true},    {"1.-2.3.4", false},
        {"1.2.3.4x", true},    {".1.2.3", false},    {"", false},           {"a.b.c.d", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsValidIpAddress(QString::fromLatin1(c.text)), c.valid) << c.text;
}

TEST(MapwrightAddress, NetworkAddressAndIntegerTexts)
{
    const struct
    {
        const char *address;
        const char *mask;
        const char *network;
    } networks[] = {
        {"192.168.5.77", "255.255.255.0", "192.168.5.0"},
        {"172.18.210.35", "255.255.255.0", "172.18.210.0"},
        {"10.1.2.3", "255.0.0.0", "10.0.0.0"},
        {"10.1.130.3", "255.255.192.0", "10.1.128.0"},
        {"300.1.1.1", "255.255.255.255", "44.1.1.1"},   // low 8 bits of 300
        {"10..5.9", "255.255.255.255", "10.0.5.9"},
    };
    for (const auto &n : networks)
        EXPECT_EQ(NetworkAddressText(QString::fromLatin1(n.address), QString::fromLatin1(n.mask)),
                  QString::fromLatin1(n.network))
            << n.address << " " << n.mask;
    // A negative value has a minus sign in radix 10 only; in radix 16, -1 appears as its 32-bit
    // pattern, eight times f.
    const struct
    {
        int value;
        int radix;
        const char *text;
    } numbers[] = {{255, 16, "ff"}, {-1, 16, "ffffffff"}, {-42, 10, "-42"}, {5, 2, "101"}, {0, 10, "0"}};
    for (const auto &n : numbers)
        EXPECT_EQ(IntToText(n.value, n.radix), QString::fromLatin1(n.text)) << n.value << " radix " << n.radix;
}

TEST(MapwrightDialogs, NewComponentAddsOnlyWithBothAddressesAndReturnCloses)
{
    EnsureMapwrightApp();
    {
        CNewComponentDlg dialog;
        dialog.localIp = QStringLiteral("10.0.0.2");
        dialog.parentIp = QStringLiteral("10.0.0.1");
        dialog.deviceType = kWirelessAp;
        dialog.show();
        EXPECT_EQ(dialog.LocalIpEdit()->text(), QStringLiteral("10.0.0.2"));
        EXPECT_TRUE(dialog.TypeButton(kWirelessAp)->isChecked());
        EXPECT_EQ(dialog.TypeButton(kWirelessAp)->text(), QStringLiteral("Wireless AP"));
        SavePicture(&dialog, QStringLiteral("new_component"));
        // Adding leaves the dialog open, so the user can add several devices in a row. added
        // counts them and is what the caller must look at.
        dialog.AddButton()->click();
        EXPECT_EQ(dialog.added, 1);
        EXPECT_TRUE(dialog.isVisible());
        // Escape is swallowed, so this dialog has to be left by its buttons.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible());
        dialog.LocalIpEdit()->setText(QStringLiteral("10.0.0.3"));
        // The Return button copies the edits back into the fields before it closes, which is why
        // the address typed after the add arrives in localIp.
        dialog.ReturnButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.localIp, QStringLiteral("10.0.0.3"));
        EXPECT_EQ(dialog.deviceType, kWirelessAp);
    }
    {
        // Return without add: OK, but nothing added.
        CNewComponentDlg dialog;
        dialog.localIp = QStringLiteral("10.0.0.2");
        dialog.parentIp = QStringLiteral("10.0.0.1");
        dialog.show();
        dialog.ReturnButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.added, 0);
        // No type was set or chosen here, and -1 stands for that, so a caller must not use
        // deviceType as a DeviceType unchecked.
        EXPECT_EQ(dialog.deviceType, -1);
    }
    {
        // Add looks at the addresses as last exchanged, not at what is typed.
        CNewComponentDlg dialog;
        dialog.show();
        // setText changes only the edits; localIp and parentIp are still empty from the opening,
        // so the click on Add is refused although both boxes show an address.
        dialog.LocalIpEdit()->setText(QStringLiteral("10.0.0.2"));
        dialog.ParentIpEdit()->setText(QStringLiteral("10.0.0.1"));
        dialog.AddButton()->click();
        EXPECT_EQ(dialog.added, 0);
        EXPECT_EQ(dialog.AddButton()->text(), QString::fromUtf8("增  加"));
        EXPECT_EQ(dialog.ReturnButton()->text(), QString::fromUtf8("返  回"));
    }
}

TEST(MapwrightDialogs, CanvasSizeRefusesTextThatIsNoInteger)
{
    EnsureMapwrightApp();
    MapwrightModalAnswers answers;
    CCanvasSizeDlg dialog;
    dialog.height = 600;
    dialog.width = 800;
    dialog.show();
    EXPECT_EQ(dialog.HeightEdit()->text(), QStringLiteral("600"));
    EXPECT_EQ(dialog.WidthEdit()->text(), QStringLiteral("800"));
    SavePicture(&dialog, QStringLiteral("canvas_size"));
    // Typed keys pass through the edit's validator, which drops the letter. setText, used for
    // "12a" below, goes around it, so accept has to check the text again.
    QTest::keyClicks(dialog.HeightEdit(), QStringLiteral("x"));
    EXPECT_EQ(dialog.HeightEdit()->text(), QStringLiteral("600"));   // digits only
    dialog.WidthEdit()->setText(QStringLiteral("12a"));
    dialog.accept();
    EXPECT_EQ(answers.messages, QStringList{QString::fromLatin1(kNotAnIntegerText)});
    EXPECT_TRUE(dialog.isVisible());
    // A refused accept leaves the field at its old value, and the dialog stays open for a
    // correction.
    EXPECT_EQ(dialog.width, 800);
    dialog.WidthEdit()->setText(QStringLiteral("1024"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.width, 1024);
    EXPECT_EQ(dialog.height, 600);
}

TEST(MapwrightDialogs, PageInformationAppliesTitleAndTip)
{
    EnsureMapwrightApp();
    CTopPageInfoDlg dialog;
    dialog.pageLabel = QStringLiteral("Hall");
    dialog.tooltip = QStringLiteral("Ground floor");
    dialog.canvasSize = QStringLiteral("800 * 600");
    dialog.deviceCount = QStringLiteral("3");
    dialog.picturePath = QStringLiteral("No background picture!");
    dialog.show();
    SavePicture(&dialog, QStringLiteral("page_information"));
    dialog.LabelEdit()->setText(QString::fromUtf8("大厅"));
    dialog.accept();
    EXPECT_EQ(dialog.pageLabel, QString::fromUtf8("大厅"));
    // The tip was not edited and must come back from its box unchanged when the title is applied.
    EXPECT_EQ(dialog.tooltip, QStringLiteral("Ground floor"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("TopView Information"));
}

// A Mapwright file keeps its texts in GBK: a title or tool tip GBK cannot
// hold is refused in the dialog, which stays open, never at the next save.
TEST(MapwrightDialogs, PageTextGbkCannotHoldIsRefusedWhereItIsTyped)
{
    EnsureMapwrightApp();
    MapwrightModalAnswers answers;
    CTopPageInfoDlg dialog;
    dialog.pageLabel = QStringLiteral("Hall");
    dialog.tooltip = QStringLiteral("Ground");
    dialog.show();
    struct Case { QLineEdit *edit; const char *typed; const char *refused; const char *field; };
    // Each case has one character GBK lacks, next to text it can hold. The accented letter in the
    // second is accepted, as the last part of this test shows, so the message has to single out
    // the Thai letter.
    const Case cases[] = {{dialog.LabelEdit(), "Floor \U0001F600 two", "\U0001F600", "title"},
                          {dialog.ToolTipEdit(), "caf\u00E9 \u0E01", "\u0E01", "tool tip"}};
    for (const Case &c : cases) {
        // Messages and both edits are reset for each case; otherwise the bad title of the first
        // case would still be there in the second and be reported in place of the tool tip.
        answers.messages.clear();
        dialog.LabelEdit()->setText(QStringLiteral("Hall"));
        dialog.ToolTipEdit()->setText(QStringLiteral("Ground"));
        c.edit->setText(QString::fromUtf8(c.typed));
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible()) << c.typed;
        EXPECT_EQ(dialog.pageLabel, QStringLiteral("Hall"));
        EXPECT_EQ(dialog.tooltip, QStringLiteral("Ground"));
        ASSERT_EQ(answers.messages.size(), 1) << c.typed;
        const QString message = answers.messages.first();
        for (const char *part : {c.typed, c.refused, c.field})
            EXPECT_TRUE(message.contains(QString::fromUtf8(part))) << part << " in " << message.toStdString();
    }
    answers.messages.clear();
    dialog.LabelEdit()->setText(QString::fromUtf8("一楼 Hall"));
    dialog.ToolTipEdit()->setText(QString::fromUtf8("caf\u00E9"));
    dialog.accept();
    EXPECT_TRUE(answers.messages.isEmpty());
    // After two refusals the same dialog still accepts valid text, Chinese and accented letters
    // included, so a refusal leaves nothing behind that blocks it.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.pageLabel, QString::fromUtf8("一楼 Hall"));
}

TEST(MapwrightDialogs, OtherDialogsAndThePictureDialog)
{
    EnsureMapwrightApp();
    CComponentInfoDlg info;
    info.description = QString::fromUtf8("无线接入点（二楼）");
    info.address = QStringLiteral("10.0.0.2");
    SavePicture(&info, QStringLiteral("device_information"));
    // Called without any edit, this sends the description through its box and back, which must
    // leave the Chinese text as it was.
    info.accept();
    EXPECT_EQ(info.description, QString::fromUtf8("无线接入点（二楼）"));
    CSearchModeDlg search;
    SavePicture(&search, QStringLiteral("search_mode"));
    EXPECT_EQ(search.windowTitle(), QStringLiteral("Choose Config Or Import"));
    CAboutDlg about;
    SavePicture(&about, QStringLiteral("about"));
    CPictureFileDialog picture;
    // The choice starts at 0, the first of the two texts below, which adapts the canvas to the
    // picture. The order of the texts therefore carries meaning.
    EXPECT_EQ(picture.Fit(), 0);
    EXPECT_EQ(picture.FitTexts(),
              (QStringList{QString::fromUtf8("调整画布以适应图片"), QString::fromUtf8("调整图片以适应画布")}));
    SavePicture(&picture, QStringLiteral("picture_file"));
}

} // namespace
