// The TRX-5720 plug-in as its hosts use it: a bare host with dlopen and the
// contract header, the main program's loader, the window's exports and the
// refused commands.

#include "app/core/app_options.h"
#include "app/core/plugin_loader.h"
#include "common/controls/modal_seam.h"
#include "common/nv_exception.h"
#include "platform/profile.h"
#include "plugins/shell/tests/shell_test_support.h"
#include "plugins/trx5720/tests/trx5720_test_support.h"
#include "tests/support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

#include <cstring>
#include <vector>

namespace trxtest {
namespace {

// Reads the record by fixed offsets instead of the struct's members, so a field that moves fails
// here even when plug-in and test share one header. Four 256-byte texts start at 0, 256, 512 and
// 768, and four 32-bit numbers follow from 1024.
TEST(Trx5720Module, FillsTheCapabilitiesRecordByteForByte)
{
    const PluginApi &plugin = Plugin();
    ASSERT_NE(plugin.getModuleCaps, nullptr);
    // The record inside a larger block: nothing may be written past it.
    std::vector<unsigned char> block(sizeof(PlugModuleCaps) + 64, 0);
    ASSERT_EQ(plugin.getModuleCaps(reinterpret_cast<PlugModuleCaps *>(block.data())), 1);
    // The copy stops at the first zero byte, so each text has to be terminated inside its field to
    // compare equal.
    const auto text = [&](int offset) { return QByteArray(reinterpret_cast<const char *>(&block[offset])); };
    EXPECT_EQ(text(0), QByteArray("TRX-4873"));
    EXPECT_EQ(text(256), QByteArray("Airwarden Module v1.00r11 (2008-8-1\t)"));
    EXPECT_EQ(text(512), QByteArray("11b/g/n"));
    EXPECT_EQ(text(768), QByteArray("1.3.6.1.4.1.38517.10.37.36"));
    // Copied bytewise because the block is plain bytes; reading an int through a cast pointer
    // would break the aliasing rules.
    const auto word = [&](int offset) {
        int32_t value;
        std::memcpy(&value, &block[offset], sizeof value);
        return value;
    };
    EXPECT_EQ(word(1024), 1);
    EXPECT_EQ(word(1028), 0);
    EXPECT_EQ(word(1032), 5);
    EXPECT_EQ(word(1036), 0);
    // The rest of each field after its text has to be zero. For "11b/g/n", 7 characters at 512,
    // the loop covers bytes 519 to 767.
    for (int offset : {0, 256, 512, 768}) {
        for (int i = offset + int(text(offset).size()); i < offset + 256; ++i)
            ASSERT_EQ(block[i], 0) << "byte " << i;
    }
    for (size_t i = sizeof(PlugModuleCaps); i < block.size(); ++i)
        ASSERT_EQ(block[i], 0) << "byte " << i << " past the record";
}

TEST(Trx5720Module, ExportsTheEighteenNamesAndNothingElse)
{
    ASSERT_NE(Plugin().module, nullptr);
    const QSet<QString> names = shelltest::DynamicSymbols(PluginPath());
    const QStringList expected = shelltest::ExportNames();
    // The count is checked apart from the names, so the shared list cannot grow or shrink together
    // with the plug-in unnoticed.
    EXPECT_EQ(names.size(), 18);
    EXPECT_EQ(names, QSet<QString>(expected.cbegin(), expected.cend()));
}

TEST(Trx5720Module, TheMainProgramsLoaderTakesItAsThePollingPlugIn)
{
    ASSERT_NE(Plugin().module, nullptr);
    awtest::TempHome home;
    AppOptions options;
    CPluginRegistry registry;
    QStringList failures;
    CPluginRegistry::Reporter reporter;
    reporter.loadFailed = [&](const QString &file) { failures << file; };
    // The loader gets the plug-in's folder and not the file itself, which is why the record is
    // then looked up by its model and not by position.
    registry.LoadPlugins(QFileInfo(PluginPath()).absolutePath(), options,
                         Profile(home.FilePath(QStringLiteral("options.ini"))), reporter);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u' ').toStdString();
    const auto records = registry.Records();
    const auto record = std::find_if(records.cbegin(), records.cend(),
                                     [](const PluginRecord &r) { return r.model == QLatin1String("TRX-4873"); });
    ASSERT_NE(record, records.cend());
    // The slashes do not split the text: the record's single band string arrives as a list of one.
    EXPECT_EQ(record->bands, QStringList{QStringLiteral("11b/g/n")});
    EXPECT_EQ(record->sysObjectId, QStringLiteral("1.3.6.1.4.1.38517.10.37.36"));
    EXPECT_NE(record->capability3 & kPlugCapsAnswersPoll, 0);
    EXPECT_NE(record->cmdApi, nullptr);
    EXPECT_NE(record->setSnmpParameter, nullptr);
}

// Command 1 (disconnect a station) and numbers the contract does not know:
// the model has no such function, and the host must hear so.
TEST(Trx5720Module, RefusesCommandsItDoesNotCarryOut)
{
    ASSERT_NE(Plugin().cmdApi, nullptr);
    const char *kickTexts[] = {"001122334455", nullptr};
    Results results;
    CommandUser user{&results, 1};
    for (const int command : {1, 3, 7, -1}) {
        const shelltest::Failure failure = shelltest::FailureOf([&] {
            // Command 1 passes a list of texts ended by a null pointer, the others the result
            // receiver. The cast gives both branches the common type void *, which the conditional
            // operator needs.
            Plugin().cmdApi(command, "127.1.0.1", "x", command == 1 ? static_cast<void *>(kickTexts) : &user,
                            &plughost::CommandCallback);
        });
        EXPECT_NE(failure.code, 0) << command;
        EXPECT_TRUE(failure.text.contains(QLatin1String("TRX-4873"))) << failure.text.toStdString();
        EXPECT_TRUE(failure.text.contains(QLatin1String("does not support"))) << failure.text.toStdString();
    }
    // A request to the simulator on loopback would be answered within this.
    awtest::PumpForAbsenceCheck(100);
    // Events were pumped first, so a result delivered late through the callback would be counted
    // here too.
    EXPECT_TRUE(results.received.isEmpty());
}

// Finds the frame by its title among all top-level widgets, hidden ones included. A null result
// therefore means that the frame is gone, not just closed from view, and visibility needs its own
// check.
QMainWindow *ShownPluginWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *frame = qobject_cast<QMainWindow *>(widget);
        if (frame && frame->windowTitle() == QLatin1String("TRX-4873"))
            return frame;
    }
    return nullptr;
}

// The window is the shell's frame titled with the model, twice in one load;
// without a host window only the plug-in's own shows.
TEST(Trx5720Module, InitShowAndExitOpenAndCloseAFrameTitledWithTheModel)
{
    const PluginApi &plugin = Plugin();
    ASSERT_NE(plugin.init, nullptr);
    // The second round shows that exit leaves the loaded module in a state from which init can
    // start again.
    for (int round = 0; round < 2; ++round) {
        plugin.setSnmpParameter(plughost::NetworkAddress(QStringLiteral("127.1.0.1")), "public", "private", 16199, 50);
        EXPECT_EQ(plugin.init("", 0, 0, nullptr), 0);
        EXPECT_EQ(plugin.setAsIndividual(), 0);
        EXPECT_EQ(plugin.show(), 0);
        QMainWindow *frame = ShownPluginWindow();
        ASSERT_NE(frame, nullptr) << "round " << round;
        EXPECT_TRUE(frame->isVisible());
        // Help, About: the model's box with its release number and tag.
        QStringList about;
        // The responder answers the box in the user's place and reads its labels while the dialog
        // still exists.
        const ModalSeam::Responder previous = ModalSeam::SetResponder([&](const ModalSeam::Request &request) {
            if (request.dialog) {
                about << request.dialog->windowTitle();
                for (const char *name : {"moduleName", "version", "release"}) {
                    auto *label = request.dialog->findChild<QLabel *>(QLatin1String(name));
                    // A missing label adds an empty text, so the list keeps four entries and the
                    // comparison shows which one is absent.
                    about << (label ? label->text() : QString());
                }
            }
            return int(QDialog::Accepted);
        });
        QAction *aboutAction = nullptr;
        for (QAction *menu : frame->menuBar()->actions()) {
            // The text has to match with its mnemonic mark. A menu without entries is skipped,
            // because first() needs a non-empty list.
            if (menu->text() == QLatin1String("H&elp") && menu->menu() && !menu->menu()->actions().isEmpty())
                aboutAction = menu->menu()->actions().first();
        }
        ASSERT_NE(aboutAction, nullptr);
        aboutAction->trigger();
        // The lambda holds this round's list by reference, so the earlier responder returns once
        // the box has been read.
        ModalSeam::SetResponder(previous);
        // The last two texts are the v1.00r11 of the capabilities record, split over two labels.
        EXPECT_EQ(about, (QStringList{"About TRX-4873", "TRX-4873 Management Module", "1.00", "r11"}));
        // Success is 1 here, unlike the 0 that init, setAsIndividual and show return.
        EXPECT_EQ(plugin.exit(), 1);
        awtest::DrainEvents();   // the closed window goes
        EXPECT_EQ(ShownPluginWindow(), nullptr) << "round " << round;
    }
}

} // namespace
} // namespace trxtest
