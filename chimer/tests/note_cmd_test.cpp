#include "chimer/note_cmd.h"
#include "chimer/tests/chimer_test_support.h"

#include "common/text_cipher.h"
#include "tests/support/test_support.h"

#include <QJsonArray>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <thread>

using chimertest::FakePresenter;
using chimertest::SmtpServer;

namespace {

const char kNoticeText[] = "Receive event notice message, please check it.";

// The keys of a level that mails through the test's server.
QByteArray MailKeys(const QByteArray &server, const QByteArray &user, const QByteArray &password,
                    const QByteArray &subject)
{
    return "SendMail=1\nToMail=ops@example.net\nFromMail=alerts@example.org\n"
           "Subject=" + subject + "\nMessage=Check the access points.\n"
           "SMTPServer=" + server + "\nUserName=" + user + "\nPassword=" + password + "\n";
}

QByteArray Enciphered(const QString &password)
{
    return EncryptString(password, SuiteCipherKeyTable()).toLatin1();
}

class NoteCmdTest : public ::testing::Test
{
protected:
    void SetUp() override { chimertest::EnsureGuiApp(); }

    // Writes the notice file and reads it into the notice table.
    void ReadNoticeFile(const QByteArray &content)
    {
        CNoteCmd().Read(awtest::WriteFile(m_dir, QStringLiteral("fault.ini"), content));
    }

    FakePresenter &Presenter() { return m_scope.Presenter(); }

    QTemporaryDir m_dir;
    chimertest::PresenterScope m_scope;
};

} // namespace

// Each level does what its section says; only the value 1 switches an action
// on, and a missing section means no action.
TEST_F(NoteCmdTest, LevelsChooseSoundBoxAndMail)
{
    SmtpServer server;
    ASSERT_EQ(server.StartError(), QString());
    ReadNoticeFile("[Critical]\nPlaySound=1\nSoundFile=/sounds/critical.wav\nShowMessage=1\n"
                   + MailKeys("127.0.0.1", "", "", "Critical event")
                   + "[Error]\nPlaySound=0\nShowMessage=1\nSendMail=0\n"
                     "[Warning]\nPlaySound=1\nSoundFile=/no/such/file.wav\nShowMessage=2\n"
                     "SendMail=2\nSMTPServer=127.0.0.1\n");
    CNoteCmd notice;

    EXPECT_EQ(notice.Cmd(NoticeLevelCritical),
              kNoticeSoundStarted | kNoticeBoxShown | kNoticeMailSent);
    EXPECT_EQ(notice.Cmd(NoticeLevelError), kNoticeBoxShown);
    EXPECT_EQ(notice.Cmd(NoticeLevelWarning), kNoticeSoundStarted);
    EXPECT_EQ(notice.Cmd(NoticeLevelNotice), 0);
    EXPECT_EQ(notice.Cmd(static_cast<NoticeLevel>(7)), 0);

    EXPECT_EQ(Presenter().Sounds(),
              QStringList({QStringLiteral("/sounds/critical.wav"), QStringLiteral("/no/such/file.wav")}));
    const QList<FakePresenter::Box> boxes = Presenter().Boxes();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[0].box.level, NoticeLevelCritical);
    EXPECT_EQ(boxes[1].box.level, NoticeLevelError);
    for (const FakePresenter::Box &box : boxes) {
        EXPECT_EQ(box.box.kind, NoticeBox::EventNotice);
        EXPECT_EQ(box.box.title, QStringLiteral("Notice"));
        EXPECT_EQ(box.box.text, QLatin1String(kNoticeText));
    }

    const QJsonObject record = server.WaitForMail(1);
    ASSERT_FALSE(record.isEmpty());
    EXPECT_TRUE(record[QLatin1String("login")].isNull());  // no user name: no login
    EXPECT_EQ(record[QLatin1String("rcpt_tos")].toArray(),
              QJsonArray({QStringLiteral("ops@example.net")}));
    const QJsonObject message = record[QLatin1String("message")].toObject();
    EXPECT_EQ(message[QLatin1String("from")].toString(),
              QStringLiteral("\"alerts@example.org\" <alerts@example.org>"));
    EXPECT_EQ(message[QLatin1String("subject")].toString(), QStringLiteral("Critical event"));
    const QJsonObject part = message[QLatin1String("parts")].toArray()[0].toObject();
    EXPECT_EQ(part[QLatin1String("charset")].toString(), QStringLiteral("utf-8"));
    EXPECT_TRUE(part[QLatin1String("text")].toString().startsWith(
        QStringLiteral("Check the access points.\r\n")));
}

// Four levels, four logins: each mail authenticates with its own section's
// password, whether stored enciphered or, in older files, as plain text (a
// plain password that merely looks like hexadecimal included).
TEST_F(NoteCmdTest, EachLevelMailsWithItsOwnPassword)
{
    awtest::TempHome home;
    SmtpServer::Options options;
    options.users = QStringList{QStringLiteral("crit:c-pass"), QStringLiteral("err:e-pass"),
                                QStringLiteral("warn:w p\u00e4ss"), QStringLiteral("note:0123abcd")};
    SmtpServer server(options);
    ASSERT_EQ(server.StartError(), QString());
    QFile file(home.FilePath(QStringLiteral("fault.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Critical]\n" + MailKeys("127.0.0.1", "crit", Enciphered(QStringLiteral("c-pass")), "one")
               + "[Error]\n" + MailKeys("127.0.0.1", "err", "e-pass", "two")
               + "[Warning]\n"
               + MailKeys("127.0.0.1", "warn", Enciphered(QStringLiteral("w p\u00e4ss")), "three")
               + "[Notice]\n" + MailKeys("127.0.0.1", "note", "0123abcd", "four"));
    file.close();

    const NoticeLevel levels[] = {NoticeLevelCritical, NoticeLevelError, NoticeLevelWarning,
                                  NoticeLevelNotice};
    for (NoticeLevel level : levels)
        EXPECT_EQ(CNoteCmd().Notice(level), kNoticeMailSent);

    const QStringList logins = {QStringLiteral("crit"), QStringLiteral("err"),
                                QStringLiteral("warn"), QStringLiteral("note")};
    const QStringList subjects = {QStringLiteral("one"), QStringLiteral("two"),
                                  QStringLiteral("three"), QStringLiteral("four")};
    for (int n = 1; n <= 4; ++n) {
        const QJsonObject record = server.WaitForMail(n);
        ASSERT_FALSE(record.isEmpty()) << "mail " << n;
        EXPECT_EQ(record[QLatin1String("login")].toString(), logins[n - 1]);
        EXPECT_EQ(record[QLatin1String("message")].toObject()[QLatin1String("subject")].toString(),
                  subjects[n - 1]);
    }
    EXPECT_TRUE(Presenter().Boxes(NoticeBox::MailError).isEmpty());
}

struct MailFailureCase
{
    const char *name;
    const char *server;
    const char *expected;
};

void PrintTo(const MailFailureCase &c, std::ostream *os)
{
    *os << c.name;
}

class NoteCmdMailFailure : public NoteCmdTest,
                           public ::testing::WithParamInterface<MailFailureCase>
{
};

// The raising call returns at once; the sender's error shows later in a box
// of its own.
TEST_P(NoteCmdMailFailure, ShowsTheSendersErrorInABox)
{
    ReadNoticeFile("[Error]\nShowMessage=1\n" + MailKeys(GetParam().server, "", "", "x"));

    EXPECT_EQ(CNoteCmd().Cmd(NoticeLevelError), kNoticeBoxShown | kNoticeMailSent);

    FakePresenter::Box box;
    ASSERT_TRUE(Presenter().WaitForBox(NoticeBox::MailError, NoticeLevelError, 20000, &box));
    EXPECT_EQ(box.box.text, QLatin1String(GetParam().expected));
    EXPECT_EQ(Presenter().Boxes(NoticeBox::EventNotice).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Servers, NoteCmdMailFailure,
    ::testing::Values(MailFailureCase{"Unreachable", "127.0.0.1",
                                      "Server connect error.Please check mail setting"},
                      MailFailureCase{"UnknownHost", "no-such-host.invalid",
                                      "Get server infomation error.Please check mail setting"}),
    [](const ::testing::TestParamInfo<MailFailureCase> &info) { return info.param.name; });

// 500 notices raised on another thread: the thread never waits, and each
// level shows one box into which the later notices are counted. Once the user
// closes a box, the level's next notice opens a new one.
TEST_F(NoteCmdTest, BurstFromAnotherThreadShowsOneBoxPerLevel)
{
    ReadNoticeFile("[Critical]\nShowMessage=1\n[Error]\nShowMessage=1\n"
                   "[Warning]\nShowMessage=1\n[Notice]\nShowMessage=1\n");
    constexpr int kNotices = 500;
    int shown = 0;
    std::thread poller([&] {
        for (int i = 0; i < kNotices; ++i)
            shown += CNoteCmd().Cmd(static_cast<NoticeLevel>(i % 4)) == kNoticeBoxShown;
    });
    poller.join();
    EXPECT_EQ(shown, kNotices);

    QList<FakePresenter::Box> boxes = Presenter().Boxes();
    ASSERT_EQ(boxes.size(), 4);
    for (const FakePresenter::Box &box : boxes)
        EXPECT_EQ(box.folded, kNotices / 4 - 1) << "level " << box.box.level;

    Presenter().Close(boxes[NoticeLevelCritical].id);
    CNoteCmd().Cmd(NoticeLevelCritical);
    CNoteCmd().Cmd(NoticeLevelError);
    boxes = Presenter().Boxes();
    ASSERT_EQ(boxes.size(), 5);
    EXPECT_EQ(boxes[4].box.level, NoticeLevelCritical);
    EXPECT_EQ(boxes[4].folded, 0);
    EXPECT_EQ(boxes[NoticeLevelError].folded, kNotices / 4);
}

// A server that never answers holds one mail until its time-out; the queue
// behind it is bounded, so further mails are refused at once (bit 8) rather
// than piling up.
TEST_F(NoteCmdTest, MailQueueIsBounded)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress(QStringLiteral("127.0.0.1")), 25));
    ReadNoticeFile("[Warning]\n" + MailKeys("127.0.0.1", "", "", "x"));

    int queued = 0;
    int refused = 0;
    for (int i = 0; i < 40; ++i) {
        const int mask = CNoteCmd().Cmd(NoticeLevelWarning);
        queued += (mask & kNoticeMailSent) != 0;
        refused += (mask & kNoticeMailFailed) != 0;
    }
    EXPECT_EQ(queued, 16);
    EXPECT_EQ(refused, 24);

    // The server goes away: the waiting mails fail at once, into one box.
    silent.close();
    FakePresenter::Box box;
    ASSERT_TRUE(Presenter().WaitForBox(NoticeBox::MailError, NoticeLevelWarning, 20000, &box));
    EXPECT_EQ(box.box.text, QStringLiteral("Server connect error.Please check mail setting"));
    EXPECT_TRUE(awtest::PumpUntil([&] { return Presenter().Boxes()[0].folded == 15; }, 20000));
    EXPECT_EQ(Presenter().Boxes().size(), 1);
}

// The program's call reads "fault.ini" of the data folder for every notice,
// so a saved change counts from the next notice on.
TEST_F(NoteCmdTest, NoticeReadsTheDataFolderFileEachTime)
{
    awtest::TempHome home;
    auto write = [&](const QByteArray &content) {
        QFile file(home.FilePath(QStringLiteral("fault.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    };
    EXPECT_EQ(CNoteCmd().Notice(NoticeLevelNotice), 0);  // no file: nothing
    write("[Notice]\nShowMessage=1\n");
    EXPECT_EQ(CNoteCmd().Notice(NoticeLevelNotice), kNoticeBoxShown);
    write("[notice]\nshowmessage=0\nplaysound=1\nsoundfile=/sounds/n.wav\n");
    EXPECT_EQ(CNoteCmd().Notice(NoticeLevelNotice), kNoticeSoundStarted);
}
