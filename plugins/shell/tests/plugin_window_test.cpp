// A model plug-in made of the shell and a page table (two_page_plugin/), and
// its variant from the same sources under another description, as the main
// program's loader loads them: the window the table describes, reached by the
// bar and the menu, and what the variant leaves out.

#include "app/core/app_options.h"
#include "app/core/plugin_loader.h"
#include "platform/profile.h"
#include "platform/message_window.h"
#include "plugins/shell/plugin_contract.h"
#include "plugins/shell/tests/shell_test_support.h"
#include "tests/support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QStackedWidget>
#include <QTest>
#include <QToolBox>
#include <QWindow>

#include <dlfcn.h>

#include <gtest/gtest.h>

namespace {

constexpr char kFull[] = "TRV-TWO";
constexpr char kVariant[] = "TRV-ONE";
const QString kFolder = QStringLiteral(AW_SHELL_TEST_PLUGIN_DIR);

// The two builds, loaded once by the main program's loader and kept loaded
// (their windows' code must outlive every test).
struct Loaded
{
    CPluginRegistry registry;
    QStringList failures;
    QStringList log;
};

Loaded &Plugins()
{
    static Loaded *loaded = [] {
        shelltest::App();
        // The plug-ins keep their SNMP boot counter in the data folder.
        static awtest::TempHome home;
        auto *l = new Loaded;
        CPluginRegistry::Reporter reporter;
        reporter.loadFailed = [l](const QString &file) { l->failures << file; };
        reporter.log = [l](const QString &line) { l->log << line; };
        l->registry.LoadPlugins(kFolder, AppOptions(), Profile(home.FilePath(QStringLiteral("options.ini"))),
                                reporter);
        return l;
    }();
    return *loaded;
}

template <class Fn>
Fn Export(const char *model, const char *name)
{
    void *module = Plugins().registry.FindModuleForModel(QLatin1String(model));
    return module ? reinterpret_cast<Fn>(dlsym(module, name)) : nullptr;
}

QSet<QString> AllExports()
{
    const QStringList &names = shelltest::ExportNames();
    return QSet<QString>(names.cbegin(), names.cend());
}

// Opens the model's window as a host does; null when it does not come up.
QMainWindow *OpenWindow(const char *model)
{
    const auto init = Export<PlugInitFn>(model, kPlugInitName);
    const auto show = Export<PlugShowFn>(model, kPlugShowName);
    if (!init || !show)
        return nullptr;
    init("127.0.0.1", 0, 0, nullptr);
    show();
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *frame = qobject_cast<QMainWindow *>(widget);
        if (frame && frame->objectName() == QLatin1String("pluginFrame") && frame->isVisible()
            && frame->windowTitle() == QLatin1String(model))
            return frame;
    }
    return nullptr;
}

class PluginWindow : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (const char *model : {kFull, kVariant}) {
            if (const auto exit = Export<PlugExitFn>(model, kPlugExitName))
                exit();
        }
        awtest::DrainEvents();
    }

    static QString Title(QMainWindow *frame)
    {
        return frame->findChild<QLabel *>(QStringLiteral("pageTitle"))->text();
    }
    // The page in front of the page host.
    static QString ShownPage(QMainWindow *frame)
    {
        for (auto *stack : frame->findChildren<QStackedWidget *>()) {
            if (stack->objectName() == QLatin1String("pageStack"))
                return stack->currentWidget()->objectName();
        }
        return QString();
    }
    static QStringList BarItems(QToolBox *bar, int folder)
    {
        QStringList items;
        auto *list = qobject_cast<QListWidget *>(bar->widget(folder));
        for (int i = 0; list && i < list->count(); ++i)
            items << list->item(i)->text();
        return items;
    }
    static QAction *MenuAction(QMainWindow *frame, const QString &text)
    {
        for (QAction *menu : frame->menuBar()->actions()) {
            for (QAction *action : menu->menu()->actions()) {
                if (action->text() == text)
                    return action;
            }
        }
        return nullptr;
    }
};

TEST_F(PluginWindow, TheLoaderAcceptsBothBuilds)
{
    Loaded &loaded = Plugins();
    EXPECT_TRUE(loaded.failures.isEmpty()) << loaded.failures.join(u' ').toStdString();
    QStringList models;
    for (const PluginRecord &record : loaded.registry.Records())
        models << record.model;
    models.sort();
    EXPECT_EQ(models, (QStringList{QLatin1String(kVariant), QLatin1String(kFull)}));
    const PluginRecord *full = loaded.registry.FindPlugin(QLatin1String(kFull));
    const PluginRecord *variant = loaded.registry.FindPlugin(QLatin1String(kVariant));
    ASSERT_TRUE(full && variant);
    EXPECT_EQ(full->moduleText, QStringLiteral("Two-page test module"));
    EXPECT_EQ(variant->moduleText, QStringLiteral("One-page test module"));
    EXPECT_NE(full->cmdApi, nullptr);
    EXPECT_EQ(variant->cmdApi, nullptr);
}

TEST_F(PluginWindow, EachBuildExportsWhatItsDescriptionCarries)
{
    EXPECT_EQ(shelltest::DynamicSymbols(kFolder + QStringLiteral("/shell_two_page.plx")), AllExports());
    QSet<QString> variant = AllExports();
    variant.subtract({QLatin1String(kPlugSystemCmdName), QLatin1String(kPlugCmdAPIName)});
    EXPECT_EQ(shelltest::DynamicSymbols(kFolder + QStringLiteral("/shell_one_page.plx")), variant);
    EXPECT_EQ(Export<PlugSystemCmdFn>(kVariant, kPlugSystemCmdName), nullptr);
    EXPECT_NE(Export<PlugSystemCmdFn>(kFull, kPlugSystemCmdName), nullptr);
}

// A stand-in for the host's main frame: its window on screen, the frame's
// message window (belonging to it) and the hidden window titled "Airwarden"
// under that, which a plug-in looks for.
struct StandInHost
{
    StandInHost()
        : frameWindow(std::make_unique<MessageWindow>(QString(), &window)),
          hidden(std::make_unique<MessageWindow>(QStringLiteral("Airwarden")))
    {
        hidden->SetParentWindow(frameWindow->Handle());
        frameWindow->SetHandler([this](const WindowMessage &message) -> qintptr {
            if (message.message == WM_ENABLE)
                window.setEnabled(message.wParam != 0);
            return 0;
        });
        window.setWindowTitle(QStringLiteral("Airwarden"));
        window.resize(900, 700);
        window.show();
    }

    QMainWindow window;
    std::unique_ptr<MessageWindow> frameWindow;
    std::unique_ptr<MessageWindow> hidden;
};

// The device window belongs to the host's frame: it stays above it while
// the frame waits for it, and it can be made larger, its pages following.
TEST_F(PluginWindow, TheDeviceWindowStaysAboveTheHostsFrameAndGrows)
{
    Plugins();   // the application object first
    StandInHost host;
    QPointer<QMainWindow> frame = OpenWindow(kFull);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->windowHandle(), nullptr);
    EXPECT_EQ(frame->windowHandle()->transientParent(), host.window.windowHandle());
    EXPECT_TRUE(frame->isWindow());
    EXPECT_FALSE(host.window.isEnabled());
    EXPECT_TRUE(frame->isEnabled());

    const QSize made = frame->size();
    EXPECT_LT(frame->minimumWidth(), made.width());
    EXPECT_LT(frame->minimumHeight(), made.height());
    EXPECT_GT(frame->maximumWidth(), made.width());
    EXPECT_GT(frame->maximumHeight(), made.height());
    EXPECT_TRUE(frame->windowFlags() & Qt::WindowMaximizeButtonHint);
    auto *scroller = frame->findChild<QWidget *>(QStringLiteral("pageScroller"));
    ASSERT_NE(scroller, nullptr);
    const int pagesWidth = scroller->width();
    frame->resize(made + QSize(200, 100));
    awtest::PumpUntil([&] { return frame->size() == made + QSize(200, 100) && scroller->width() >= pagesWidth + 150; },
                      5000);
    EXPECT_EQ(frame->size(), made + QSize(200, 100));
    EXPECT_GE(scroller->width(), pagesWidth + 150);
    QDir().mkpath(QStringLiteral(AW_TEST_OUTPUT_DIR));
    EXPECT_TRUE(frame->grab().save(QStringLiteral(AW_TEST_OUTPUT_DIR "/plugin_window_grown.png")));

    frame->close();
    EXPECT_TRUE(awtest::PumpUntil([&] { return frame.isNull(); }, 5000));
    EXPECT_TRUE(host.window.isEnabled());
}

TEST_F(PluginWindow, TheTablesPagesAreReachedByTheBarAndTheMenu)
{
    QMainWindow *frame = OpenWindow(kFull);
    ASSERT_NE(frame, nullptr);
    auto *bar = frame->findChild<QToolBox *>(QStringLiteral("navigationBar"));
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->count(), 2);
    EXPECT_EQ(bar->itemText(0), QStringLiteral("Home"));
    EXPECT_EQ(bar->itemText(1), QStringLiteral("Tools"));
    EXPECT_EQ(BarItems(bar, 0), QStringList{QStringLiteral("Overview")});
    EXPECT_EQ(BarItems(bar, 1), QStringList{QStringLiteral("Settings")});
    // The table's first page shows first.
    EXPECT_EQ(ShownPage(frame), QStringLiteral("Overview"));
    EXPECT_EQ(Title(frame), QStringLiteral("Overview"));

    // By the bar: the item's text is the title.
    bar->setCurrentIndex(1);
    auto *list = qobject_cast<QListWidget *>(bar->widget(1));
    ASSERT_NE(list, nullptr);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(ShownPage(frame), QStringLiteral("Settings"));
    EXPECT_EQ(Title(frame), QStringLiteral("Settings"));
    EXPECT_EQ(frame->findChild<QWidget *>(QStringLiteral("Settings"))->findChild<QLabel *>(QStringLiteral("text"))->text(),
              QStringLiteral("second"));

    // By the menu: its folder opens and the row's menu title shows.
    QAction *overview = MenuAction(frame, QStringLiteral("&Overview"));
    ASSERT_NE(overview, nullptr);
    overview->trigger();
    EXPECT_EQ(ShownPage(frame), QStringLiteral("Overview"));
    EXPECT_EQ(bar->currentIndex(), 0);
    QAction *settings = MenuAction(frame, QStringLiteral("&Settings"));
    ASSERT_NE(settings, nullptr);
    settings->trigger();
    EXPECT_EQ(ShownPage(frame), QStringLiteral("Settings"));
    EXPECT_EQ(Title(frame), QStringLiteral("Settings Menu"));
    EXPECT_EQ(bar->currentIndex(), 1);

    // The frame's own commands close the first menu; Help holds About.
    const QList<QAction *> menus = frame->menuBar()->actions();
    ASSERT_EQ(menus.size(), 3);
    EXPECT_EQ(menus[2]->text(), QStringLiteral("H&elp"));
    const QList<QAction *> home = menus[0]->menu()->actions();
    ASSERT_EQ(home.size(), 3);
    EXPECT_TRUE(home[1]->isSeparator());
    EXPECT_EQ(home[2]->text(), QStringLiteral("&Close"));
    QPointer<QMainWindow> guard(frame);
    home[2]->trigger();
    awtest::PumpUntil([&] { return guard.isNull(); }, 5000);
    EXPECT_TRUE(guard.isNull());
}

TEST_F(PluginWindow, TheVariantLacksThePageItsDescriptionLeavesOut)
{
    QMainWindow *frame = OpenWindow(kVariant);
    ASSERT_NE(frame, nullptr);
    auto *bar = frame->findChild<QToolBox *>(QStringLiteral("navigationBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(BarItems(bar, 0), QStringList{QStringLiteral("Overview")});
    EXPECT_TRUE(BarItems(bar, 1).isEmpty());
    EXPECT_EQ(frame->findChild<QWidget *>(QStringLiteral("Settings")), nullptr);
    EXPECT_EQ(MenuAction(frame, QStringLiteral("&Settings")), nullptr);
    EXPECT_NE(MenuAction(frame, QStringLiteral("&Overview")), nullptr);
    EXPECT_EQ(ShownPage(frame), QStringLiteral("Overview"));
}

// The application's empty dialog: made with each window, never shown while
// the window is open, and gone with the window, whether the user closes it
// or the host ends it; a second window replaces the first with its dialog.
TEST_F(PluginWindow, TheApplicationsHiddenDialogLivesAndGoesWithTheWindow)
{
    const auto hiddenDialogs = [] {
        QList<QDialog *> found;
        for (QWidget *widget : QApplication::allWidgets()) {
            if (widget->inherits("CHiddenDlg"))
                found << qobject_cast<QDialog *>(widget);
        }
        return found;
    };
    ASSERT_TRUE(hiddenDialogs().isEmpty());
    ASSERT_NE(OpenWindow(kFull), nullptr);
    for (const bool userCloses : {true, false}) {
        QPointer<QMainWindow> frame = OpenWindow(kFull);
        ASSERT_NE(frame, nullptr);
        awtest::DrainEvents();   // the last round's window and dialog go
        const QList<QDialog *> dialogs = hiddenDialogs();
        ASSERT_EQ(dialogs.size(), 1);
        QPointer<QDialog> dialog = dialogs.first();
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Dialog"));
        EXPECT_EQ(dialog->size(), QSize(768, 551));
        const QList<QLabel *> texts = dialog->findChildren<QLabel *>();
        ASSERT_EQ(texts.size(), 1);
        EXPECT_EQ(texts.first()->text(), QStringLiteral("Static"));

        if (userCloses)
            frame->close();
        else
            Export<PlugExitFn>(kFull, kPlugExitName)();
        EXPECT_TRUE(awtest::PumpUntil([&] { return frame.isNull(); }, 5000)) << userCloses;
        EXPECT_TRUE(dialog.isNull()) << userCloses;
        EXPECT_TRUE(hiddenDialogs().isEmpty()) << userCloses;
    }
}

} // namespace
