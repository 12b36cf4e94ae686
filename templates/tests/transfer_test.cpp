// Template files: the reader's refusals, and export and import through the
// manager into fresh data folders.

#include "platform/ado_recordset.h"
#include "templates/template_files.h"
#include "templates/template_manager.h"
#include "templates/template_store.h"
#include "templates/template_transfer.h"
#include "templates/tests/moldwork_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace moldworktest;

const QByteArray kHeader = "+++Template Name=Branch\r\n"
                           "Template FilePathName=C:\\Program\\Templates\\branch.cfg\r\n"
                           "Template Creator=admin\r\n"
                           "Template CreatTime=2026/03/01 15:00:00\r\n"
                           "Template ContentSel=3\r\n"
                           "Template DeviceType=0\r\n"
                           "Template RunStatus=2\r\n"
                           "Template WeekDay=0\r\n"
                           "Template IntervalDays=2\r\n"
                           "Template RunTime=2026/03/01 09:00:00\r\n"
                           "Template LastRunTime=2026/03/01 15:00:00\r\n";

TEST(TemplateFileReader, ReadsATemplateWithItsPairsAndConfigurationLines)
{
    // Text before the first "+++" line is skipped. A group is written as two lines, name first and
    // sort second, and the empty line at the end closes the template.
    const TemplateTransfer::ParseResult result = TemplateTransfer::ParseBytes(
        "ignored before the first template\r\n" + kHeader
        + "Template GroupName=North\r\nTemplate GroupSort=Region\r\n"
          "Template GroupName=TRV-6830\r\nTemplate GroupSort=Model\r\n"
          "80211g_ssid=Templates of the branch\r\nusername=ops\r\n\r\n");
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    // A fatal check, because the next line takes the first element.
    ASSERT_EQ(result.templates.size(), 1);
    const TemplateRecord &record = result.templates[0].record;
    EXPECT_EQ(record.name, QStringLiteral("Branch"));
    EXPECT_EQ(record.intervalDays, 2);
    EXPECT_EQ(record.runStatus, 2);
    EXPECT_EQ(record.contentSel, 3);
    EXPECT_EQ(record.runTime, QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    // Both pairs land in the same list in file order, so index 1 is the one with the sort "Model",
    // whose group name is a device model.
    ASSERT_EQ(record.groups.size(), 2);
    EXPECT_EQ(record.groups[1].sort, QStringLiteral("Model"));
    EXPECT_EQ(record.groups[1].groupName, QStringLiteral("TRV-6830"));
    // A word "Templates" in a value is kept; no CR stays on any line.
    EXPECT_EQ(result.templates[0].configLines,
              QStringList({QStringLiteral("80211g_ssid=Templates of the branch"), QStringLiteral("username=ops")}));
}

TEST(TemplateFileReader, RefusesBadFilesNamingTheLine)
{
    struct Case { const char *what; QByteArray content; int line; const char *says; };
    const Case cases[] = {
        {"a sort without its group", kHeader + "Template GroupSort=Region\r\n\r\n", 12, "Template GroupSort"},
        {"a group without its sort", kHeader + "Template GroupName=North\r\nssid=x\r\n\r\n", 13, "Template GroupSort"},
        {"an address without its model", kHeader + "Template DeviceIP=10.0.0.1\r\n\r\n", 13, "Template DeviceModel"},
        {"no closing empty line", kHeader + "ssid=x\r\n", 12, "no closing empty line"},
        {"an unknown key", kHeader + "Template Colour=blue\r\n\r\n", 12, "Template Colour"},
        {"a word for a number", "+++Template Name=A\r\nTemplate IntervalDays=two\r\n\r\n", 2, "two"},
        {"a negative number", "+++Template Name=A\r\nTemplate RunStatus=-1\r\n\r\n", 2, "-1"},
        {"a date in another form", "+++Template Name=A\r\nTemplate RunTime=1.3.2026 09:00\r\n\r\n", 2, "1.3.2026"},
        {"two templates of one name", "+++Template Name=A\r\n\r\n+++Template Name=A\r\n\r\n", 3, "second"},
        {"a template without a name", "+++Template Name=\r\n\r\n", 1, "without a name"},
        {"a long line", "+++Template Name=A\r\nssid=" + QByteArray(100000, 'x') + "\r\n\r\n", 2, "longer"},
    };
    for (const Case &c : cases) {
        const TemplateTransfer::ParseResult result = TemplateTransfer::ParseBytes(c.content);
        EXPECT_FALSE(result.ok()) << c.what;
        // A bad file yields nothing at all: in the case of two equal names the first template is
        // complete, yet it is not returned either.
        EXPECT_TRUE(result.templates.isEmpty()) << c.what;
        EXPECT_EQ(result.errorLine, c.line) << c.what;
        // The line is given twice, as a number and in the message, and both must agree.
        EXPECT_TRUE(result.error.contains(QStringLiteral("Line %1:").arg(c.line))) << c.what << ": " << result.error.toStdString();
        EXPECT_TRUE(result.error.contains(QString::fromUtf8(c.says))) << c.what << ": " << result.error.toStdString();
    }
}

TEST(TemplateFileReader, LastRunTimeDoesNotCarryOverToTheNextTemplate)
{
    // Only A has a last run time. B must get the zero date; a value left in the reader from A
    // would make B look as if it had run.
    const TemplateTransfer::ParseResult result = TemplateTransfer::ParseBytes(
        "+++Template Name=A\r\nTemplate LastRunTime=2026/03/01 15:00:00\r\n\r\n+++Template Name=B\r\n\r\n");
    ASSERT_TRUE(result.ok());
    ASSERT_EQ(result.templates.size(), 2);
    EXPECT_EQ(result.templates[0].record.lastRunTime, QDateTime(QDate(2026, 3, 1), QTime(15, 0)));
    EXPECT_EQ(result.templates[1].record.lastRunTime, TemplateZeroDate());
}

// The rows and files of the templates folder: what an import must leave
// alone when it refuses a file.
QString Snapshot(CADODatabase *db)
{
    // The text holds each row's name and path and then the names in the folder, so a row or file
    // added, removed or renamed changes it. The contents of the files are not part of it.
    QStringList parts;
    for (const TemplateListRow &row : TemplateStore(db).Rows())
        parts << row.name + QLatin1Char('|') + row.configFilePath;
    // On Unix the System filter also lists broken links, and Hidden lists names that begin with a
    // dot, so leftovers of those kinds show up too.
    parts << QDir(TemplateFiles::Folder()).entryList(QDir::Files | QDir::System | QDir::Hidden);
    return parts.join(QLatin1Char('\n'));
}

// Input files are kept in a temporary folder apart from the templates folder, so writing them does
// not disturb a snapshot. The folder and its files go when the case ends.
class TemplateImport : public ::testing::Test
{
protected:
    // Writes the content to a new file and returns its path. The check is not a fatal one because
    // Google Test allows those only in functions that return void.
    QString File(const QByteArray &content)
    {
        // The counter gives in1.mtpl, in2.mtpl and so on. The tables of cases create several files
        // before the first import, so a fixed name would leave only the last content.
        const QString path = m_dir.filePath(QStringLiteral("in%1.mtpl").arg(++m_files));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        // The file object closes on return, which writes out what it still buffers before an
        // import opens the path.
        return path;
    }
    QTemporaryDir m_dir;
    int m_files = 0;
};

TEST_F(TemplateImport, HostileFilesChangeNothingAndSayWhichLine)
{
    // The home is declared before the manager, so the database is there when the manager is built
    // and is still there when it is destroyed.
    TemplateHome home;
    AddTemplate(&home.db, QStringLiteral("Kept"), {QStringLiteral("ssid=kept")});
    CTemplateManagerDlg manager;
    // Taken after the template "Kept" is in place, so losing its row or file would count as a
    // change too.
    const QString before = Snapshot(&home.db);

    QTemporaryDir big;
    const QString bigPath = big.filePath(QStringLiteral("big.mtpl"));
    {
        // The block ends before the import so that the file is closed and complete by then.
        QFile file(bigPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("+++Template Name=Big\r\nTemplate FilePathName=big.cfg\r\nssid=");
        const QByteArray chunk(1024 * 1024, 'x');
        for (int i = 0; i < 50; ++i)
            file.write(chunk);
        file.write("\r\n\r\n");
    }
    struct Case { const char *what; QString path; const char *says; };
    const Case cases[] = {
        {"a name that is the parent folder", File("+++Template Name=A\r\nTemplate FilePathName=x/..\r\nssid=a\r\n\r\n"), "Line 1:"},
        {"a name that is the folder itself", File("+++Template Name=A\r\nTemplate FilePathName=C:\\.\r\n\r\n"), "Line 1:"},
        {"unpaired lines", File(kHeader + "Template DeviceModel=TRV-6830\r\n\r\n"), "Line 12:"},
        {"no closing empty line", File("+++Template Name=New\r\nssid=a\r\n"), "Line 2:"},
        {"a 50 MB line", bigPath, "Line 3:"},
        {"a file that cannot be read", m_dir.filePath(QStringLiteral("missing.mtpl")), "cannot be read"},
    };
    for (const Case &c : cases) {
        Answers answers;
        EXPECT_FALSE(manager.ImportFrom(c.path)) << c.what;
        // A refused file brings exactly one message. The check is fatal because the next line
        // reads that message.
        ASSERT_EQ(answers.asked.size(), 1) << c.what;
        EXPECT_TRUE(answers.asked[0].text.contains(QString::fromUtf8(c.says))) << c.what << ": "
                                                                               << answers.asked[0].text.toStdString();
        // Compared after every case, so a trace left behind is blamed on the file that caused it.
        EXPECT_EQ(Snapshot(&home.db), before) << c.what;
    }
}

// The Schedule page takes 1 to 30 days; a file may bring no other interval,
// whatever its run status, nor a number that would wrap into that range.
TEST_F(TemplateImport, AnIntervalThePageWouldRefuseRefusesTheFileNamingItsLine)
{
    TemplateHome home;
    AddTemplate(&home.db, QStringLiteral("Kept"), {QStringLiteral("ssid=kept")});
    CTemplateManagerDlg manager;
    const QString before = Snapshot(&home.db);
    struct Case { const char *status; const char *interval; };
    // 0 and 31 lie just outside the range. 4294967297 and 0x100000001 are both 2^32 + 1, which cut
    // to 32 bits would be 1 and pass. So the range has to be checked on the full number, before it
    // is narrowed.
    const Case refused[] = {
        {"2", "31"},         {"0", "10000000"},  {"0", "1215752191"}, {"0", "2147483647"},
        {"0", "4294967297"}, {"0", "0x100000001"}, {"0", "0"},
        {"0", "0b100000000000000000000000000000001"},
    };
    for (const Case &c : refused) {
        const QByteArray content = QByteArray("+++Template Name=Huge\r\nTemplate RunStatus=") + c.status
                                   + "\r\nTemplate IntervalDays=" + c.interval + "\r\nssid=a\r\n\r\n";
        Answers answers;
        EXPECT_FALSE(manager.ImportFrom(File(content))) << c.interval;
        ASSERT_EQ(answers.asked.size(), 1) << c.interval;
        const QString said = answers.asked[0].text;
        // The message repeats the number as it stands in the file, prefix included, so that it can
        // be searched for there.
        EXPECT_TRUE(said.contains(QStringLiteral("Line 3:")) && said.contains(QLatin1String(c.interval))
                    && said.contains(QStringLiteral("1 to 30 days")))
            << c.interval << ": " << said.toStdString();
        EXPECT_EQ(Snapshot(&home.db), before) << c.interval;
    }
    // Both ends of the range are taken. 0x1E is 16 + 14 = 30, and the leading zeros of "0007"
    // leave a decimal 7.
    const struct { const char *interval; int days; } taken[] = {{"1", 1}, {"30", 30}, {"0x1E", 30}, {"0007", 7}};
    for (const auto &c : taken) {
        // Parsing alone is enough here: it touches neither the rows nor the folder, so all four
        // may use the name A.
        const TemplateTransfer::ParseResult result = TemplateTransfer::ParseBytes(
            QByteArray("+++Template Name=A\r\nTemplate RunStatus=2\r\nTemplate IntervalDays=") + c.interval + "\r\n\r\n");
        ASSERT_TRUE(result.ok()) << c.interval << ": " << result.error.toStdString();
        EXPECT_EQ(result.templates[0].record.intervalDays, c.days) << c.interval;
    }
}

TEST_F(TemplateImport, FileNamesStayInsideTheTemplatesFolderAndNeverShareAFile)
{
    TemplateHome home;
    QTemporaryDir outside;
    // The link made below points at this file, so an import that wrote through the link would
    // change it.
    const QString victim = outside.filePath(QStringLiteral("victim.cfg"));
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("untouched\n");
    }
    // A link in the folder under the name a template file asks for.
    ASSERT_TRUE(QFile::link(victim, QDir(TemplateFiles::Folder()).filePath(QStringLiteral("linked.cfg"))));
    // This template holds taken.cfg before the import begins.
    AddTemplate(&home.db, QStringLiteral("Existing"), {QStringLiteral("ssid=old")}, [](TemplateRecord &record) {
        record.configFilePath = QDir(TemplateFiles::Folder()).filePath(QStringLiteral("taken.cfg"));
    });
    CTemplateManagerDlg manager;
    Answers answers;
    // All seven templates come in one file, so the names must be kept apart from each other as
    // well as from what is already in the folder. The last two have no file path and share a
    // creation time.
    ASSERT_TRUE(manager.ImportFrom(File("+++Template Name=Up\r\nTemplate FilePathName=../../../etc/up.cfg\r\nssid=1\r\n\r\n"
                                        "+++Template Name=Back\r\nTemplate FilePathName=..\\..\\back.cfg\r\nssid=2\r\n\r\n"
                                        "+++Template Name=Link\r\nTemplate FilePathName=/x/linked.cfg\r\nssid=3\r\n\r\n"
                                        "+++Template Name=Taken\r\nTemplate FilePathName=D:\\taken.cfg\r\nssid=4\r\n\r\n"
                                        "+++Template Name=Same\r\nTemplate FilePathName=D:\\taken.cfg\r\nssid=5\r\n\r\n"
                                        "+++Template Name=Nameless\r\nTemplate CreatTime=2026/03/01 15:00:00\r\nssid=6\r\n\r\n"
                                        "+++Template Name=Nameless too\r\nTemplate CreatTime=2026/03/01 15:00:00\r\nssid=7\r\n\r\n")))
        << answers.Texts().join(QLatin1Char('\n')).toStdString();
    TemplateStore store(&home.db);
    const QDir folder(TemplateFiles::Folder());
    // Only the part after the last slash or backslash counts, so "..\..\back.cfg" becomes back.cfg
    // in the folder. taken.cfg belongs to "Existing", so "Taken" gets (2) and "Same" gets (3). The
    // link occupies its name like a file does. Without a path the creation time is the name, with
    // dashes for its slashes and colons.
    const QHash<QString, QString> expected = {
        {QStringLiteral("Up"), QStringLiteral("up.cfg")},
        {QStringLiteral("Back"), QStringLiteral("back.cfg")},
        {QStringLiteral("Link"), QStringLiteral("linked (2).cfg")},
        {QStringLiteral("Taken"), QStringLiteral("taken (2).cfg")},
        {QStringLiteral("Same"), QStringLiteral("taken (3).cfg")},
        {QStringLiteral("Nameless"), QStringLiteral("2026-03-01 15-00-00.cfg")},
        {QStringLiteral("Nameless too"), QStringLiteral("2026-03-01 15-00-00 (2).cfg")},
    };
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        TemplateRecord record;
        ASSERT_TRUE(store.ReadRow(it.key(), &record)) << it.key().toStdString();
        EXPECT_EQ(record.configFilePath, folder.filePath(it.value())) << it.key().toStdString();
        // Configuration lines can carry login data such as a user name, so the file must be
        // readable by its owner and closed to the group and others.
        const QFileDevice::Permissions permissions = QFileInfo(record.configFilePath).permissions();
        EXPECT_TRUE(permissions & QFileDevice::ReadOwner) << it.key().toStdString();
        EXPECT_FALSE(permissions & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                    | QFileDevice::WriteOther))
            << it.key().toStdString();
    }
    // Reads the target of the link directly: the import must not have written to it.
    QFile kept(victim);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("untouched\n"));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/etc/up.cfg")));
}

TEST_F(TemplateImport, ExportAndImportIntoAFreshDataFolderKeepEverything)
{
    // These two outlive the block below. The first home ends with that block, so the import later
    // finds neither the old rows nor the old folder and has only the exported file to work from.
    QString exported;
    TemplateRecord original;
    {
        TemplateHome home;
        original = AddTemplate(&home.db, QStringLiteral("Branch 'East'"),
                               {QStringLiteral("80211g_ssid=East"), QStringLiteral("username=ops")},
                               [](TemplateRecord &record) {
                                   record.runStatus = 2;
                                   record.intervalDays = 3;
                                   // Bits are set at both ends of the octet, 128 + 2 + 1 = 131, so
                                   // a value cut to its low bits would come back as 3.
                                   record.contentSel = 0x83;
                                   record.groups = {{QStringLiteral("Region"), QStringLiteral("North"), 1},
                                                    {QStringLiteral("Model"), QStringLiteral("TRV-6830"), 1}};
                                   // The device list is filled although this template does not
                                   // select by address. It must not come back from the import, as
                                   // the check for empty devices further down shows.
                                   record.devices = {{QStringLiteral("10.0.0.9"), QStringLiteral("TRV-4610"), 1, 0}};
                               });
        AddTemplate(&home.db, QStringLiteral("By address"), {QStringLiteral("ssid=x")}, [](TemplateRecord &record) {
            record.deviceType = kSelectByIp;
            record.creatTime = record.creatTime.addSecs(1);
            // A time unlike the others in this case, looked for in the manager's row at the end.
            record.lastRunTime = QDateTime(QDate(2026, 2, 2), QTime(2, 2, 2));
            record.devices = {{QStringLiteral("10.0.0.1"), QStringLiteral("TRV-6830"), 1, 0},
                              {QStringLiteral("10.0.0.2"), QStringLiteral("TRV-4610"), 1, 0}};
            // The opposite of the template above: it selects by address, so this group must stay
            // out of the exported file.
            record.groups = {{QStringLiteral("Region"), QStringLiteral("Ignored"), 1}};
        });
        CTemplateManagerDlg manager;
        manager.SelectRows({0, 1});
        // No extension is given, so the export has to add ".mtpl" itself.
        const QString chosen = m_dir.filePath(QStringLiteral("backup"));
        // The file dialog is answered by choosing the path and accepting. Anything else is a
        // message and gets OK, and its text would make the check below fail.
        Answers answers([&](const ModalSeam::Request &request) {
            if (auto *dialog = qobject_cast<QFileDialog *>(request.dialog)) {
                dialog->selectFile(chosen);
                return int(QDialog::Accepted);
            }
            return int(QMessageBox::Ok);
        });
        manager.ExportTemplates();
        // The joined text is tested, not the number of entries, so an entry for the file dialog
        // that has no text does no harm.
        EXPECT_TRUE(answers.Texts().join(QString()).isEmpty()) << answers.Texts().join(QLatin1Char('\n')).toStdString();
        exported = chosen + QStringLiteral(".mtpl");
        ASSERT_TRUE(QFileInfo::exists(exported));
        // The export carries the same configuration lines as the template files, so it too is
        // closed to the group and others.
        EXPECT_EQ(QFileInfo(exported).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    }
    QFile file(exported);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Every line feed must belong to a CR LF pair, so equal counts mean that none stands alone.
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
    // An address must be followed directly by its model, the order the reader insists on.
    EXPECT_TRUE(bytes.contains("Template DeviceIP=10.0.0.2\r\nTemplate DeviceModel=TRV-4610\r\n"));
    EXPECT_FALSE(bytes.contains("Ignored"));   // by address: no group lines

    // A new data folder and database. The exported file is still there because it lies in the
    // fixture's folder.
    TemplateHome fresh;
    CTemplateManagerDlg manager;
    Answers answers;
    ASSERT_TRUE(manager.ImportFrom(exported)) << answers.Texts().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(manager.Model()->Rows().size(), 2);
    TemplateStore store(&fresh.db);
    TemplateRecord imported;
    QStringList lines;
    LoadTemplate(store, QStringLiteral("Branch 'East'"), &imported, &lines);
    // The groups and devices are read by a call of their own, into the same record.
    store.ReadSelection(QStringLiteral("Branch 'East'"), &imported);
    EXPECT_EQ(imported.creatTime, original.creatTime);
    EXPECT_EQ(imported.runStatus, 2);
    EXPECT_EQ(imported.intervalDays, 3);
    EXPECT_EQ(imported.contentSel, 0x83);
    EXPECT_EQ(imported.groups.size(), 2);
    EXPECT_TRUE(imported.devices.isEmpty());
    // The path must lead into the new folder; the absolute path of the old home must not be
    // carried over.
    EXPECT_EQ(QFileInfo(imported.configFilePath).dir().absolutePath(), QDir(TemplateFiles::Folder()).absolutePath());
    EXPECT_EQ(lines, QStringList({QStringLiteral("80211g_ssid=East"), QStringLiteral("username=ops")}));
    // This template is checked through the manager's model, so the list must be up to date after
    // the import without being reopened.
    const TemplateListRow byAddress = manager.Model()->Rows().at(manager.Model()->RowOfName(QStringLiteral("By address"))).data;
    EXPECT_EQ(byAddress.schedule.lastRunTime, QDateTime(QDate(2026, 2, 2), QTime(2, 2, 2)));
}

TEST_F(TemplateImport, TheReplaceQuestionIsAskedOnceAndItsAnswerHolds)
{
    TemplateHome home;
    // The record is kept for its path, since the last checks look for the file that A had before
    // it was replaced.
    const TemplateRecord a = AddTemplate(&home.db, QStringLiteral("A"), {QStringLiteral("ssid=old A")});
    AddTemplate(&home.db, QStringLiteral("B"), {QStringLiteral("ssid=old B")},
                [](TemplateRecord &record) { record.creatTime = record.creatTime.addSecs(1); });
    CTemplateManagerDlg manager;
    // A and B exist already and C does not, so the first round has two clashes and one new
    // template.
    const QString path = File("+++Template Name=A\r\nssid=new A\r\n\r\n+++Template Name=B\r\nssid=new B\r\n\r\n"
                              "+++Template Name=C\r\nssid=new C\r\n\r\n");
    // No has to come before Yes: after a Yes the old lines are gone and a later No could not show
    // that they are kept. In the second round C exists as well, from the first.
    for (const bool yes : {false, true}) {
        Answers answers([&](const ModalSeam::Request &) { return int(yes ? QMessageBox::Yes : QMessageBox::No); });
        // Answering No is no failure: the import still succeeds and brings in what does not clash.
        ASSERT_TRUE(manager.ImportFrom(path));
        // One question covers all the clashes, two in the first round and three in the second.
        EXPECT_EQ(answers.Texts(), QStringList{QStringLiteral("There are templates already exist, Replace ?")});
        TemplateStore store(&home.db);
        for (const char *name : {"A", "B", "C"}) {
            TemplateRecord record;
            QStringList lines;
            LoadTemplate(store, QString::fromLatin1(name), &record, &lines);
            // C has the new line in both rounds, because there was never an old one. A and B
            // change only with Yes.
            const bool replaced = yes || QLatin1String(name) == QLatin1String("C");
            EXPECT_EQ(lines, QStringList{QStringLiteral("ssid=%1 %2").arg(replaced ? QStringLiteral("new") : QStringLiteral("old"), QLatin1String(name))})
                << name << " yes=" << yes;
        }
    }
    // The replaced template's old file is gone; no file is left without a row.
    EXPECT_FALSE(QFileInfo::exists(a.configFilePath));
    // Three templates are left, so three files must be. A fourth would be one that a replacement
    // or the first round left behind.
    EXPECT_EQ(QDir(TemplateFiles::Folder()).entryList(QDir::Files).size(), 3);
}

TEST_F(TemplateImport, ExportNamesAndAnExportFileThatCannotBeCreated)
{
    TemplateHome home;
    AddTemplate(&home.db, QStringLiteral("A"), {QStringLiteral("ssid=a")});
    CTemplateManagerDlg manager;
    {
        // Without a selection the export ends with this one message and does not get as far as
        // asking for a file.
        Answers answers;
        manager.ExportTemplates();
        EXPECT_EQ(answers.Texts(), QStringList{QStringLiteral("No item selected.")});
    }
    manager.SelectRows({0});
    struct Case { const char *chosen, *written; };
    // The extension counts as present in all small or all capital letters. The mixed "c.Mtpl" is
    // not recognised and gets a second one, "c.Mtpl.mtpl".
    const Case cases[] = {{"backup", "backup.mtpl"}, {"B.MTPL", "B.MTPL"}, {"c.Mtpl", "c.Mtpl.mtpl"}, {"d.mtpl", "d.mtpl"}};
    for (const Case &c : cases) {
        Answers answers;
        EXPECT_TRUE(manager.ExportTo(m_dir.filePath(QString::fromUtf8(c.chosen))));
        EXPECT_TRUE(QFileInfo::exists(m_dir.filePath(QString::fromUtf8(c.written)))) << c.chosen;
    }
    Answers answers;
    // The folders on the way to the file do not exist, and the export does not create them. It
    // fails with a message instead.
    EXPECT_FALSE(manager.ExportTo(m_dir.filePath(QStringLiteral("no/such/folder/x.mtpl"))));
    ASSERT_EQ(answers.asked.size(), 1);
    EXPECT_TRUE(answers.asked[0].text.contains(QStringLiteral("cannot be created")));
}

// A template's file holding a value in octets that are not UTF-8 (a device's
// 8-bit SSID kept from earlier) would export it as U+FFFD: the export names
// the template, the line and the key, and writes no file.
TEST_F(TemplateImport, AnExportOfAValueThatIsNotUtf8NamesItAndWritesNothing)
{
    TemplateHome home;
    // The template is first created with a good line, so that it has a row and a file; the file is
    // then overwritten behind the store's back.
    const TemplateRecord record = AddTemplate(&home.db, QStringLiteral("Lobby"), {QStringLiteral("username=ops")});
    QFile config(record.configFilePath);
    ASSERT_TRUE(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // In Latin-1 the octet E9 is an accented e. In UTF-8 it would open a sequence of three octets,
    // but a CR follows, so the line is not valid. It is the second line, as the message says.
    config.write("username=ops\r\n80211g_ssid=Caf\xE9\r\n");
    // Closed before the export so that the new octets are on disk when the template's file is
    // read.
    config.close();
    CTemplateManagerDlg manager;
    manager.SelectRows({0});
    Answers answers;
    const QString path = m_dir.filePath(QStringLiteral("lobby.mtpl"));
    EXPECT_FALSE(manager.ExportTo(path));
    // The whole text is compared: template, line, key and remedy must all be named, since the user
    // has to find the place by hand.
    EXPECT_EQ(answers.Texts(), QStringList{QStringLiteral("The template \"Lobby\" cannot be exported: line 2 "
                                                          "(\"80211g_ssid\"): the line is not UTF-8 text (save "
                                                          "the file as UTF-8)")});
    // The refusal must not leave an empty or half-written export file behind.
    EXPECT_FALSE(QFileInfo::exists(path));
}

} // namespace

namespace {

TEST(TemplateFileReader, TheSampleFileOfTheRepositoryImportsWithItsSchedule)
{
    moldworktest::TemplateHome home;
    CTemplateManagerDlg manager;
    moldworktest::Answers answers;
    // The path leads into the source tree, so the sample must keep its place and a form that the
    // reader accepts. Changing its schedule or file name changes the checks below.
    ASSERT_TRUE(manager.ImportFrom(awtest::SourcePath(QStringLiteral("templates/samples/branch-office.mtpl"))))
        << answers.Texts().join(QLatin1Char('\n')).toStdString();
    // Fatal, because taking the first row of an empty list is not allowed.
    ASSERT_EQ(manager.Model()->Rows().size(), 1);
    const ManagerRow row = manager.Model()->Rows().constFirst();
    EXPECT_EQ(row.data.schedule.runStatus, kRunWeekdays);
    // The schedule must be running as soon as the import is done, without the manager being opened
    // again. The pointer is tested first because a row may have no timer.
    EXPECT_TRUE(row.timer && row.timer->isActive());
    EXPECT_TRUE(row.nextText.startsWith(QStringLiteral("20")));   // a date, not "Unknown"
    EXPECT_EQ(QFileInfo(row.data.configFilePath).fileName(), QStringLiteral("branch-office.cfg"));
}

} // namespace
