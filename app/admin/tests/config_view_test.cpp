#include "admin_test_support.h"

#include "app/admin/admin_area.h"
#include "app/admin/admin_commands.h"
#include "app/admin/config_view.h"
#include "app/admin/option_sheet.h"
#include "app/admin/option_sys_page.h"
#include "app/core/airwarden_app.h"
#include "app/core/main_frame_protocol.h"
#include "app/core/view_registry.h"
#include "app/core/view_switcher.h"
#include "common/controls/modal_seam.h"
#include "common/text_cipher.h"
#include "tests/moldwork_standin/moldwork_standin.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

QString StandinPath()
{
    return QDir(QStringLiteral(AW_TEST_MOLDWORK_DIR)).filePath(QStringLiteral("libmoldwork.so"));
}

// Builds the message that asks the view for a kind: `index` picks it, while the text is the same
// in each message.
WindowMessage CopyData(qintptr index)
{
    WindowMessage m;
    m.message = WM_COPYDATA;
    m.copyData = CopyDataRecord::FromText(index, QStringLiteral("Template"));
    return m;
}

WindowMessage Command(int id)
{
    WindowMessage m;
    m.message = WM_COMMAND;
    m.wParam = quintptr(id);
    return m;
}

// The stand-in library, loaded as the program loads the real one.
class ConfigViewTest : public ::testing::Test
{
protected:
    // Loads the library and finds its helper functions before any view exists, then sets one kind
    // and fills the context that the tests pass to their views.
    void SetUp() override
    {
        apptest::EnsureGuiApp();
        // RTLD_NOW resolves the functions the library needs here, so a missing one fails at this
        // call and not in the middle of a test. RTLD_LOCAL keeps its names out of the global
        // scope, so the helpers are reached through dlsym on this handle.
        library = dlopen(QFile::encodeName(StandinPath()).constData(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        setKindCount = reinterpret_cast<StandinSetKindCountFn>(dlsym(library, kStandinSetKindCountName));
        seen = reinterpret_cast<StandinContextFn>(dlsym(library, kStandinContextName));
        commands = reinterpret_cast<StandinCommandsFn>(dlsym(library, kStandinCommandsName));
        // A failure here skips the test body, so no test calls a null helper.
        ASSERT_TRUE(setKindCount && seen && commands);
        setKindCount(1);
        context.database = &f.db;
        context.userName = QStringLiteral("mgr");
        context.userLevel = 1;
        context.pluginModules = {&f, &context};   // two handles; the library only counts them
    }
    // Runs after the views local to the test body are destroyed, so none of them outlives the
    // library's code. It also runs when SetUp failed, hence the null check.
    void TearDown() override
    {
        if (library)
            dlclose(library);
    }
    // Finds a kind's window by object name, the library's prefix plus the index, anywhere below
    // `view`. Null means that the view does not hold that window.
    static QWidget *KindWindow(QWidget *view, int index)
    {
        return view->findChild<QWidget *>(QLatin1String(kStandinKindWindowPrefix) + QString::number(index));
    }
    // The commands the library received since `before` was taken.
    QString CommandsSince(const QString &before) const
    {
        // The record is a comma-separated list that only grows. With "400" before and "400,402"
        // now, mid(3) leaves ",402" and the leading comma is removed; after an empty `before`
        // there is no comma to remove.
        const QString all = commands();
        return all.mid(before.size()).remove(0, before.isEmpty() ? 0 : 1);
    }

    // As a member it is built before SetUp runs, so its database is already open when the context
    // takes the pointer.
    admintest::AdminFixture f;
    void *library = nullptr;
    StandinSetKindCountFn setKindCount = nullptr;
    StandinContextFn seen = nullptr;
    StandinCommandsFn commands = nullptr;
    MoldworkContext context;
};

TEST_F(ConfigViewTest, TheLibraryGetsTheContextAndItsKindFillsTheView)
{
    // Calls made before this view was built are left out by comparing with this count.
    const int callsBefore = seen().calls;
    CConfigView view(library, context);
    view.resize(400, 300);
    const StandinContextSeen s = seen();
    EXPECT_EQ(s.calls, callsBefore + 1);
    EXPECT_EQ(s.userName, QStringLiteral("mgr"));
    EXPECT_EQ(s.userLevel, 1);
    EXPECT_TRUE(s.hadDatabase);
    EXPECT_EQ(s.pluginModules, 2);
    // Must hold before Kind(0) is used below.
    ASSERT_EQ(view.KindCount(), 1);
    EXPECT_EQ(view.CurrentKind(), 0);
    EXPECT_EQ(view.Kind(0)->GetName(), QStringLiteral("Template"));
    EXPECT_EQ(view.NoticeText(), QString());
    QWidget *window = KindWindow(&view, 0);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parentWidget(), &view);
    EXPECT_FALSE(window->isHidden());
    view.show();
    // The window's size may follow only once events are handled, so the test pumps them until it
    // fits or five seconds pass; the check after it gives the verdict.
    awtest::PumpUntil([window] { return window->geometry() == QRect(0, 0, 400, 300); }, 5000);
    EXPECT_EQ(window->geometry(), QRect(0, 0, 400, 300));
    // A second size shows that the window follows the view and is not merely fitted once.
    view.resize(640, 480);
    awtest::PumpUntil([window] { return window->geometry() == QRect(0, 0, 640, 480); }, 5000);
    EXPECT_EQ(window->geometry(), QRect(0, 0, 640, 480));
    admintest::SavePicture(&view, QStringLiteral("config_view"));
}

TEST_F(ConfigViewTest, AtMostTwentyKindsAndOneShownAtATime)
{
    // Offers more kinds than the view takes: of indexes 0 to 24, 19 is the last one usable and 20
    // the first refused.
    setKindCount(25);
    CConfigView view(library, context);
    ASSERT_EQ(view.KindCount(), CConfigView::kMaxKinds);
    // Collects the indexes of the windows not hidden. isHidden is asked because this view is never
    // shown, and isVisible would be false for each of its children.
    const auto visible = [&view] {
        QList<int> shown;
        for (int i = 0; i < 25; ++i) {
            QWidget *w = KindWindow(&view, i);
            if (w && !w->isHidden())
                shown << i;
        }
        return shown;
    };
    EXPECT_EQ(visible(), QList<int>{0});
    // 19 comes twice, as choosing the current kind again must leave it shown. The final 0 sets the
    // state that the refused indexes below must not change.
    for (const qintptr index : {qintptr(7), qintptr(19), qintptr(19), qintptr(0)}) {
        view.OnViewMessage(CopyData(index));
        EXPECT_EQ(view.CurrentKind(), index);
        EXPECT_EQ(visible(), QList<int>{int(index)});
    }
    // Kinds past the twentieth do not exist for the view.
    EXPECT_EQ(KindWindow(&view, 20), nullptr);
    // The last value would become 1, a valid kind, if it were cut to 32 bits, so the index has to
    // be checked at its full width. The others are one past the end, negative and far out of
    // range.
    for (const qintptr bad : {qintptr(20), qintptr(-1), qintptr(4005), (qintptr(1) << 32) + 1}) {
        view.OnViewMessage(CopyData(bad));
        EXPECT_EQ(view.CurrentKind(), 0);
    }
}

TEST_F(ConfigViewTest, ImportAndExportGoToTheLibraryButNotForAGuest)
{
    // Commands recorded so far, to be cut off the front of the later record.
    const QString before = commands();
    {
        CConfigView view(library, context);
        for (const int id : {ConfigCmd::Import, ConfigCmd::ExportFile, ConfigCmd::Save, 403})
            view.OnViewMessage(Command(id));
    }
    // Four messages are sent but three entries expected, so one does not reach the library, and
    // two arrive under the same number, 402.
    EXPECT_EQ(CommandsSince(before), QStringLiteral("400,402,402"));
    const QString beforeGuest = commands();
    // The level is changed before the second view is built, since the view gets the context at
    // construction.
    context.userLevel = 2;
    CConfigView guest(library, context);
    for (const int id : {ConfigCmd::Import, ConfigCmd::ExportFile, ConfigCmd::Save})
        guest.OnViewMessage(Command(id));
    // The whole record must be unchanged: not one of the three commands may pass for level 2.
    EXPECT_EQ(commands(), beforeGuest);
}

// The kinds' windows belong to the library: a view that goes away hands them
// back instead of deleting them.
TEST_F(ConfigViewTest, TheKindsWindowsOutliveTheView)
{
    // QPointer turns null when its widget is deleted, so it can tell after the block whether the
    // view took the window with it.
    QPointer<QWidget> window;
    {
        CConfigView view(library, context);
        window = KindWindow(&view, 0);
        ASSERT_FALSE(window.isNull());
    }
    ASSERT_FALSE(window.isNull());
    // A QWidget deletes its children when it is destroyed, so the window survives only if the view
    // gives up being its parent first.
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_TRUE(window->isHidden());
    // A view made later takes the same window again.
    CConfigView again(library, context);
    // The same pointer shows that the library kept its window and did not make a second one.
    EXPECT_EQ(KindWindow(&again, 0), window.data());
}

TEST_F(ConfigViewTest, WithoutTheLibraryOrItsKindsTheViewSaysSo)
{
    CConfigView none(nullptr, context);
    EXPECT_EQ(none.KindCount(), 0);
    EXPECT_FALSE(none.NoticeText().isEmpty());
    // With no library there is no kind 0 to choose and nobody to take a command; both messages
    // must leave the current kind at -1.
    none.OnViewMessage(CopyData(0));
    none.OnViewMessage(Command(ConfigCmd::Import));
    EXPECT_EQ(none.CurrentKind(), -1);
    none.resize(640, 480);
    admintest::SavePicture(&none, QStringLiteral("config_view_without_library"));

    // A library that offers no kinds is a case of its own, and its notice must differ from the one
    // for a missing library.
    setKindCount(0);
    CConfigView empty(library, context);
    EXPECT_EQ(empty.KindCount(), 0);
    EXPECT_FALSE(empty.NoticeText().isEmpty());
    EXPECT_NE(empty.NoticeText(), none.NoticeText());
}

// --- in the program ----------------------------------------------------------

class AdminInProgramTest : public ::testing::Test
{
protected:
    // Registers the views and dialogs and writes the options before a test starts the program,
    // which picks them up in InitInstance.
    void SetUp() override
    {
        apptest::EnsureGuiApp();
        RegisterCoreViews(CViewRegistry::Instance());
        RegisterAdminArea();
        apptest::UseFreeFtpPort();
        // Together with DefaultUser this logs "admin" in at the start without a login dialog, so
        // the dialogs a test records are the ones it opened.
        apptest::WriteOption(QStringLiteral("Option"), QStringLiteral("EnableLog"), 1);
        apptest::WriteOption(QStringLiteral("Option"), QStringLiteral("DefaultUser"), QStringLiteral("admin"));
        apptest::WriteOption(QStringLiteral("Option"), QStringLiteral("PollingMethod"), 1);
    }
    // The registrations are shared by the whole process. Empty entries withdraw the three dialogs
    // and the core views are registered again, so that a later test does not inherit this one's
    // set-up.
    void TearDown() override
    {
        for (const int command : {Cmd::Options, Cmd::UserManagement, Cmd::SystemLog})
            CMainFrame::RegisterDialog(command, {});
        RegisterCoreViews(CViewRegistry::Instance());
    }

    awtest::TempHome home;
    apptest::ProgramFolder program;
};

TEST_F(AdminInProgramTest, TheProgramHostsTheTemplateLibraryAndOpensTheDialogs)
{
    program.AddTestPlugins({QStringLiteral("a_good")});
    // The program looks for the library under this name in its own folder, so the copy has to be
    // there before InitInstance.
    ASSERT_TRUE(QFile::copy(StandinPath(), program.FilePath(QStringLiteral("libmoldwork.so"))));
    QStringList dialogs;
    // Notes the class of each dialog in the order of opening. The option sheet gets a new interval
    // and is accepted; any other dialog is rejected, so that trigger() returns.
    apptest::ModalRecorder modal([&dialogs](QDialog *dialog) {
        dialogs << dialog->metaObject()->className();
        if (auto *sheet = qobject_cast<COptionSheet *>(dialog)) {
            sheet->SysPage()->findChild<QLineEdit *>(QStringLiteral("intervalEdit"))->setText(QStringLiteral("12"));
            sheet->accept();
            return sheet->result();
        }
        return int(QDialog::Rejected);
    });
    CAirwardenApp app;
    ASSERT_TRUE(app.InitInstance()) << modal.Messages().join(QLatin1Char('\n')).toStdString();
    CMainFrame *frame = app.MainFrame();
    ASSERT_NE(app.TemplateLibrary(), nullptr);

    frame->Action(Cmd::ViewConfiguration)->trigger();
    auto *view = qobject_cast<CConfigView *>(frame->CurrentView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->KindCount(), 1);
    EXPECT_EQ(view->CurrentKind(), 0);
    // Looked up through the program's own handle, so the record read belongs to the copy the
    // program loaded and not to the file at StandinPath.
    auto seen = reinterpret_cast<StandinContextFn>(dlsym(app.TemplateLibrary(), kStandinContextName));
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen().userName, QStringLiteral("admin"));
    EXPECT_EQ(seen().userLevel, 0);
    EXPECT_TRUE(seen().hadDatabase);
    // One test plug-in was added, so one module is passed on.
    EXPECT_EQ(seen().pluginModules, 1);
    auto commands = reinterpret_cast<StandinCommandsFn>(dlsym(app.TemplateLibrary(), kStandinCommandsName));
    frame->Action(ConfigCmd::Import)->trigger();
    EXPECT_EQ(commands(), QStringLiteral("400"));

    for (const int command : {Cmd::Options, Cmd::UserManagement, Cmd::SystemLog})
        EXPECT_TRUE(frame->Action(command)->isEnabled()) << command;
    frame->Action(Cmd::Options)->trigger();
    frame->Action(Cmd::UserManagement)->trigger();
    frame->Action(Cmd::SystemLog)->trigger();
    EXPECT_EQ(dialogs, (QStringList{QStringLiteral("COptionSheet"), QStringLiteral("CUserManageDlg"),
                                    QStringLiteral("CViewLogDlg")}));
    // The sheet's change is in force at once.
    EXPECT_EQ(app.Options().pollingInterval, 1200);
    // The 12 typed into the sheet is 1200 in the options and 12000 in the timer, ten times the
    // option; timer intervals are in milliseconds, so this is 12 seconds.
    EXPECT_EQ(frame->PollTimer().interval(), 12000);
    app.ExitInstance();
}

// Shut-down stops the template runs first, while the frame and the database
// stand: a run cut short is named in the log before "System close" and in
// the action log; when the library's workers did not end within the bound,
// the plug-ins stay loaded and the program must end without unloading.
TEST_F(AdminInProgramTest, ShutDownStopsTheTemplateRunsBeforeThePluginsGo)
{
    program.AddTestPlugins({QStringLiteral("a_good")});
    const QString libraryPath = program.FilePath(QStringLiteral("libmoldwork.so"));
    ASSERT_TRUE(QFile::copy(StandinPath(), libraryPath));
    // The test's own reference keeps the library's record when the program frees it.
    void *library = dlopen(QFile::encodeName(libraryPath).constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    const auto setReport = reinterpret_cast<StandinSetStopReportFn>(dlsym(library, kStandinSetStopReportName));
    const auto bounds = reinterpret_cast<StandinStopBoundsFn>(dlsym(library, kStandinStopBoundsName));
    ASSERT_TRUE(setReport && bounds);
    const QString cutLine = QStringLiteral("System|Template run \"Branch radios\" cut by shut-down: 7 of 30 device(s) reached");
    const QByteArray plugin = QFile::encodeName(program.FilePath(QStringLiteral("plugins/a_good.plx")));
    // Runs the whole program twice, with workers that ended in time and with workers that did not.
    for (const bool joined : {true, false}) {
        SCOPED_TRACE(joined);
        // Without this the second round would find the lines of the first and could pass on them.
        QFile::remove(home.FilePath(QStringLiteral("log.txt")));
        MoldworkStopReport report;
        report.joined = joined;
        // These values come back in `cutLine`: the name, 7 reached, 30 in all.
        report.cut = {{QStringLiteral("Branch radios"), 7, 30}};
        setReport(report);
        const qsizetype stopsBefore = bounds().size();
        apptest::ModalRecorder modal;
        CAirwardenApp app;
        ASSERT_TRUE(app.InitInstance()) << modal.Messages().join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(app.Plugins().Records().size(), 1);
        // File > Exit closes the frame; the shut-down follows the event loop.
        if (joined) {
            // Only the first round leaves through the menu; the second calls ExitInstance with the
            // frame still open, so both ways into the shut-down are run.
            app.MainFrame()->Action(Cmd::Exit)->trigger();
            EXPECT_FALSE(app.MainFrame()->isVisible());
        }
        // Called twice on purpose: the count below may rise by one only, so the second call must
        // not stop the library again.
        app.ExitInstance();
        app.ExitInstance();
        EXPECT_EQ(bounds().size(), stopsBefore + 1);
        EXPECT_GT(bounds().constLast(), 0);
        const QStringList log = apptest::LogLines(home.FilePath(QStringLiteral("log.txt")));
        const QString joinedLog = log.join(QLatin1Char('\n'));
        ASSERT_TRUE(log.contains(cutLine)) << joinedLog.toStdString();
        // indexOf gives -1 for a missing line, which would count as earlier; the assertion above
        // rules that out for `cutLine`.
        EXPECT_LT(log.indexOf(cutLine), log.indexOf(QStringLiteral("System|System close"))) << joinedLog.toStdString();
        EXPECT_EQ(log.filter(QStringLiteral("still inside a plug-in")).size(), joined ? 0 : 1) << joinedLog.toStdString();
        EXPECT_EQ(app.DeviceJobsLeftRunning(), !joined);
        EXPECT_TRUE(app.Plugins().Records().isEmpty());
        // A connection of the test's own, opened after the shut-down, reads what was really
        // stored.
        CADODatabase db;
        db.Open(CADODatabase::EmbeddedConnectionText());
        // mid(7) drops the seven characters of "System|", so the row expected is
        // "System|admin|Template run ..." with the user in between.
        EXPECT_TRUE(apptest::HistoryRows(db).contains(QStringLiteral("System|admin|") + cutLine.mid(7)));
        if (!joined) {
            // Left loaded for the worker still inside it.
            void *stillLoaded = dlopen(plugin.constData(), RTLD_NOW | RTLD_NOLOAD);
            EXPECT_NE(stillLoaded, nullptr);
            if (stillLoaded)
                dlclose(stillLoaded);
        }
    }
    // Gives back the reference taken at the top, once the last round has read the stop record.
    dlclose(library);
}

TEST_F(AdminInProgramTest, WithoutTheLibraryTheViewStillOpens)
{
    apptest::ModalRecorder modal;
    CAirwardenApp app;
    ASSERT_TRUE(app.InitInstance());
    app.MainFrame()->Action(Cmd::ViewConfiguration)->trigger();
    auto *view = qobject_cast<CConfigView *>(app.MainFrame()->CurrentView());
    ASSERT_NE(view, nullptr);
    // No library was copied into the program folder here, so the view opens with no kinds and a
    // notice in their place.
    EXPECT_EQ(view->KindCount(), 0);
    EXPECT_FALSE(view->NoticeText().isEmpty());
    app.ExitInstance();
}

} // namespace

namespace {

// The template library itself (build/dist/libmoldwork.so) in the view: its
// manager fills the view, and the view's import and export reach it, never
// for a guest.
TEST(ConfigViewWithTheLibrary, TheManagerFillsTheViewAndTakesTheCommands)
{
    apptest::EnsureGuiApp();
    admintest::AdminFixture f;
    void *library = dlopen(AW_DIST_DIR "/libmoldwork.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    // Level 0 is the administrator and level 2 a guest; both see the manager, but only the first
    // may use its commands.
    for (const int level : {0, 2}) {
        MoldworkContext context;
        context.database = &f.db;
        context.userName = QStringLiteral("admin");
        context.userLevel = level;
        CConfigView view(library, context);
        view.resize(500, 300);
        view.show();
        ASSERT_EQ(view.KindCount(), 1);
        EXPECT_EQ(view.Kind(0)->GetName(), QStringLiteral("Template"));
        auto *manager = view.findChild<QWidget *>(QStringLiteral("templateManager"));
        ASSERT_NE(manager, nullptr);
        awtest::PumpUntil([manager] { return manager->isVisible() && manager->geometry() == QRect(0, 0, 500, 300); },
                          5000);
        EXPECT_TRUE(manager->isVisible());
        EXPECT_EQ(manager->geometry(), QRect(0, 0, 500, 300));
        int dialogs = 0;
        QStringList texts;
        // Answers each modal request at once: a dialog is cancelled, a message box gets OK. Both
        // leave their text in `texts`, but only dialogs are counted.
        const ModalSeam::Responder previous = ModalSeam::SetResponder([&](const ModalSeam::Request &request) {
            dialogs += request.dialog != nullptr;
            texts << request.text;
            return request.dialog ? int(QDialog::Rejected) : int(QMessageBox::Ok);
        });
        view.OnViewMessage(Command(ConfigCmd::Import));
        view.OnViewMessage(Command(ConfigCmd::ExportFile));
        // The responder refers to locals of this loop pass, so the earlier one must be put back
        // before they go out of scope.
        ModalSeam::SetResponder(previous);
        if (level == 2) {
            EXPECT_EQ(dialogs, 0);
            EXPECT_TRUE(texts.isEmpty());
        } else {
            EXPECT_EQ(dialogs, 1);   // the import's file dialog, cancelled
            // The file dialog's request carries the empty first text, cancelling it brings the
            // second, and the export with nothing selected brings the third.
            EXPECT_EQ(texts, QStringList({QString(), QStringLiteral("Empty file is not accepted"),
                                          QStringLiteral("No item selected.")}));
        }
    }
}

} // namespace
