/*
 * Drives ModalSeam with a responder in the user's place: it sees each request and returns the
 * button or dialog result. The last test sets no responder and lets a real box wait while its
 * parent is destroyed. A responder stays set until it is replaced, so the fixture clears it after
 * each test.
 */
#include "common/controls/modal_seam.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QApplication &App()
{
    static int argc = 1;
    static char name[] = "controls_tests";
    static char *argv[] = {name, nullptr};
    static QApplication *app = qobject_cast<QApplication *>(QCoreApplication::instance())
                                   ? qobject_cast<QApplication *>(QCoreApplication::instance())
                                   : new QApplication(argc, argv);
    return *app;
}

class ModalSeamTest : public ::testing::Test
{
protected:
    void SetUp() override { App().setApplicationDisplayName("Airwarden"); }
    // Responders in these tests capture locals by reference, which are gone once the test body
    // returns.
    void TearDown() override { ModalSeam::SetResponder({}); }
};

TEST_F(ModalSeamTest, ResponderAnswersMessageBoxesWithTheProgramTitle)
{
    QList<ModalSeam::Request> asked;
    ModalSeam::SetResponder([&](const ModalSeam::Request &r) {
        asked.append(r);
        return r.text.contains("delete") ? QMessageBox::No : QMessageBox::Yes;
    });
    EXPECT_FALSE(ModalSeam::AskYesNo(nullptr, "Do you want to delete it?"));
    EXPECT_TRUE(ModalSeam::AskYesNo(nullptr, "Keep it?"));
    ModalSeam::Error(nullptr, "Load driver fail!");
    // Stops the test before the indexing below if a request is missing; asked[1] is the "Keep it?"
    // question.
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[0].title, "Airwarden");
    EXPECT_EQ(asked[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(asked[2].icon, ModalSeam::Icon::Critical);
    EXPECT_EQ(asked[2].text, "Load driver fail!");
    EXPECT_EQ(asked[2].dialog, nullptr);
}

TEST_F(ModalSeamTest, ResponderFillsAndAcceptsADialogWithoutAModalLoop)
{
    QDialog dialog;
    dialog.setWindowTitle("Login");
    auto *edit = new QLineEdit(&dialog);
    ModalSeam::SetResponder([&](const ModalSeam::Request &r) {
        EXPECT_EQ(r.dialog, &dialog);
        EXPECT_EQ(r.title, "Login");
        // Stands for the user's typing; it happens inside Exec, before the result is returned.
        edit->setText("admin");
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(ModalSeam::Exec(&dialog), QDialog::Accepted);
    EXPECT_EQ(edit->text(), "admin");
}

TEST_F(ModalSeamTest, SetResponderReturnsThePreviousOne)
{
    ModalSeam::SetResponder([](const ModalSeam::Request &) { return int(QMessageBox::Ok); });
    ModalSeam::Responder previous = ModalSeam::SetResponder({});
    // Stops here if no responder came back, since the next line calls it.
    ASSERT_TRUE(bool(previous));
    EXPECT_EQ(previous(ModalSeam::Request{}), QMessageBox::Ok);
}

// A box whose parent goes while it waits (the page closed under it) goes with
// it: no button chosen, and nothing freed twice.
TEST_F(ModalSeamTest, ABoxWhoseParentGoesWhileItWaitsEndsWithoutAnAnswer)
{
    auto *page = new QWidget;
    // The timer fires in the event loop that Message runs while it waits, so the page is deleted
    // with the box still open. With the page as context, the timer's function cannot run after the
    // page is gone.
    QTimer::singleShot(50, page, [page] { page->deleteLater(); });
    const QMessageBox::StandardButton answer =
        ModalSeam::Message(page, ModalSeam::Icon::Warning, QStringLiteral("The device did not answer."),
                           QMessageBox::Ok);
    EXPECT_EQ(answer, QMessageBox::NoButton);
}

} // namespace
