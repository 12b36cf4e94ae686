// The library as a bare host loads it: dlopen, the four exports by name,
// the kind's operations, the command entry and the guest rule.

#include "templates/moldwork_contract.h"
#include "templates/template_files.h"
#include "templates/tests/moldwork_test_support.h"

#include <QFileDialog>
#include <QProcess>
#include <QRect>
#include <QWidget>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

using namespace moldworktest;

// The handle is never passed to dlclose, so pointers taken from the library stay valid for later
// tests. RTLD_LOCAL keeps its symbols out of the global scope, which makes a lookup through the
// handle the way in. A failed dlopen leaves the handle null, so a test asserts on it before
// calling Entry.
struct Library
{
    Library() { handle = dlopen(AW_MOLDWORK_LIBRARY, RTLD_NOW | RTLD_LOCAL); }
    // The cast is unchecked: T must be the function pointer type that the contract declares for
    // this name. An export that is missing comes back as null.
    template<typename T>
    T Entry(const char *name) const { return reinterpret_cast<T>(dlsym(handle, name)); }
    void *handle = nullptr;
};

// Loaded once: the library's kind lives until the process ends.
const Library &Loaded()
{
    static Library library;
    return library;
}

TEST(MoldworkModule, ExportsItsFiveEntriesAndNothingOfItsInsides)
{
    ASSERT_NE(Loaded().handle, nullptr) << dlerror();
    for (const char *name : {kLibMultiConfigName, kLibNumberMoldworksName, kLibMoldworkDescName, kLibMoldworkCapsName,
                             kLibMoldworkStopName})
        EXPECT_NE(dlsym(Loaded().handle, name), nullptr) << name;
    // Mangled C++ names still contain the class or function name as plain text, so a substring
    // search of the dynamic symbol table finds an inside name that leaked out.
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), QStringLiteral(AW_MOLDWORK_LIBRARY)});
    ASSERT_TRUE(nm.waitForFinished(30000));
    const QString symbols = QString::fromLatin1(nm.readAllStandardOutput());
    for (const char *inside : {"TemplateStore", "CTemplateManagerDlg", "ParseNumber", "MoldworkCommand", "ModuleState"})
        EXPECT_FALSE(symbols.contains(QLatin1String(inside))) << inside;
    Loaded().Entry<LibMoldworkCapsFn>(kLibMoldworkCapsName)();
}

TEST(MoldworkModule, KindsCommandsAndTheGuest)
{
    ASSERT_NE(Loaded().handle, nullptr);
    TemplateHome home;
    AddTemplate(&home.db, QStringLiteral("Listed"), {QStringLiteral("ssid=a")});
    const auto number = Loaded().Entry<LibNumberMoldworksFn>(kLibNumberMoldworksName);
    const auto desc = Loaded().Entry<LibMoldworkDescFn>(kLibMoldworkDescName);
    const auto multiConfig = Loaded().Entry<LibMultiConfigFn>(kLibMultiConfigName);
    EXPECT_EQ(number(), 1);
    EXPECT_EQ(number(), 1);
    CTemplateKind *kind = desc(0);
    ASSERT_NE(kind, nullptr);
    // Asking again for index 0 must give the same object, not a new one; an index on either side
    // of the range gives null.
    EXPECT_EQ(desc(0), kind);
    EXPECT_EQ(desc(1), nullptr);
    EXPECT_EQ(desc(-1), nullptr);
    EXPECT_EQ(kind->GetName(), QStringLiteral("Template"));
    EXPECT_EQ(kind->GetName(), QStringLiteral("Template"));

    // Level 2 is the guest. Both passes drive the same kind, so the second also shows that Create
    // and Attach work again after a detach.
    for (const int level : {0, 2}) {
        MoldworkContext context;
        context.database = &home.db;
        context.userName = QStringLiteral("someone");
        context.userLevel = level;
        EXPECT_EQ(multiConfig(&context), 1);
        ASSERT_NE(context.command, nullptr);

        QWidget host;
        host.resize(400, 300);
        kind->Create(QRect());
        kind->Attach(&host);
        kind->Show(false);
        kind->Move(0, 0, 400, 300);
        auto *window = host.findChild<QWidget *>(QStringLiteral("templateManager"));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->parentWidget(), &host);
        EXPECT_EQ(window->geometry(), QRect(0, 0, 400, 300));
        host.show();
        // A child hidden explicitly stays hidden when its parent is shown. The host has to be
        // visible before the next check, since isVisible also depends on the ancestors.
        EXPECT_FALSE(window->isVisible());
        kind->Show(true);
        EXPECT_TRUE(window->isVisible());

        // Every command that asks for a file: the seam sees the dialog,
        // cancelled, then "Empty file is not accepted".
        int fileDialogs = 0;
        // Dialogs are rejected and plain message boxes get Ok, so no command can block the test
        // waiting for a user.
        Answers answers([&](const ModalSeam::Request &request) {
            fileDialogs += qobject_cast<QFileDialog *>(request.dialog) != nullptr;
            return request.dialog ? int(QDialog::Rejected) : int(QMessageBox::Ok);
        });
        // The return value is 1 for unknown numbers and for the guest too, so only the recorded
        // requests tell whether a command did anything.
        for (const int command : {kMoldworkImport, 401, kMoldworkExport, 0, -1})
            EXPECT_EQ(context.command(command), 1) << command;
        if (level == 2) {
            EXPECT_TRUE(answers.asked.isEmpty());
        } else {
            // 400: a file dialog; 402 with nothing selected: the message.
            ASSERT_EQ(answers.asked.size(), 3);
            // The three requests come in command order: asked[0] is the import's file dialog,
            // asked[1] the message after its cancel, asked[2] the export's message. The commands
            // 401, 0 and -1 add none.
            EXPECT_EQ(fileDialogs, 1);
            EXPECT_EQ(answers.asked[1].text, QStringLiteral("Empty file is not accepted"));
            EXPECT_EQ(answers.asked[2].text, QStringLiteral("No item selected."));
        }
        // The host takes the window back when it goes.
        EXPECT_EQ(fileDialogs, level == 2 ? 0 : 1);
        kind->Show(false);
        // Detaching must come before the host leaves scope, because a QWidget deletes its children
        // and the kind's window would go with it.
        kind->Attach(nullptr);
        EXPECT_EQ(window->parentWidget(), nullptr);
        EXPECT_FALSE(window->isVisible());
    }
    // The connection goes with this test: the library is told so.
    MoldworkContext gone;
    // This runs while home is still alive, so the default context replaces the one naming its
    // database before that database closes.
    multiConfig(&gone);
}

} // namespace
