// The editor's sheet offscreen, on both back ends: a template made in the
// wizard, changed in the tabbed dialog, and saves that cannot be done whole
// changing nothing.

#include "db/tests/schema_test_support.h"
#include "platform/ado_exception.h"
#include "platform/ado_recordset.h"
#include "templates/moldwork_state.h"
#include "templates/template_editor.h"
#include "templates/template_files.h"
#include "templates/template_manager.h"
#include "templates/template_store.h"
#include "templates/tests/moldwork_test_support.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QWizard>

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using namespace moldworktest;
using schematest::Backend;
namespace Order = TemplatePageOrder;

// Takes CAP_DAC_OVERRIDE out of this thread's effective set while it lives,
// so that a folder without write permission refuses root too.
class WithoutDacOverride
{
public:
    // Reads the calling thread's capabilities into m_saved, then drops bits from a copy of the
    // effective set alone. The permitted set stays as it was, and that is what lets the destructor
    // raise the bits again without any privilege beyond those the thread already had.
    WithoutDacOverride()
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        syscall(SYS_capget, &header, m_saved);
        // Version 3 of the capability interface spreads 64 bits over two structs. Both
        // capabilities cleared here have numbers below 32, so only the first struct changes, but
        // the kernel still reads both.
        __user_cap_data_struct changed[2] = {m_saved[0], m_saved[1]};
        changed[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        // CAP_DAC_READ_SEARCH also passes over read and directory search checks, so it goes too,
        // and the folder's mode bits then decide for root as they do for other users.
        changed[0].effective &= ~(1u << CAP_DAC_READ_SEARCH);
        syscall(SYS_capset, &header, changed);
    }
    // Puts back the whole saved set, not just the two bits, so a thread that did not hold them at
    // the start does not gain them here.
    ~WithoutDacOverride()
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        syscall(SYS_capset, &header, m_saved);
    }

private:
    __user_cap_data_struct m_saved[2]{};
};

// Each test starts from the same ground: two devices, one group, a fixed clock and a module state
// that points at this fixture's database. Names, file names and next run times in the expectations
// all follow from these values.
class TemplateEditor : public schematest::SchemaDatabaseTest
{
protected:
    void SetUp() override
    {
        EnsureGuiApp();
        SchemaDatabaseTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function. Without
        // this check the lines below would go on to use a database that may not be open.
        if (IsSkipped() || HasFatalFailure())
            return;
        ModuleState().database = &m_db;
        ModuleState().userName = QStringLiteral("ops");
        ModuleState().userLevel = 0;
        // Thursday 4 March 2021, 17:05:09. The wizard test derives both the config file's name and
        // the next Monday run from this moment, so changing it means changing those expectations.
        MoldworkClock::Set([] { return QDateTime(QDate(2021, 3, 4), QTime(17, 5, 9)); });
        m_first = AddDevice(&m_db, QStringLiteral("10.0.0.1"), QStringLiteral("TRV-6830"));
        AddDevice(&m_db, QStringLiteral("10.0.0.2"), QStringLiteral("TRV-6830"));
        m_north = AddGroup(&m_db, QStringLiteral("Building"), QStringLiteral("North"));
    }
    // googletest calls this even when SetUp stopped early. The module state is global and holds a
    // pointer to m_db, so it is reset before the base class tears down and the next test cannot
    // find the old pointer.
    void TearDown() override
    {
        ModuleState() = MoldworkState();
        MoldworkClock::Set({});
        SchemaDatabaseTest::TearDown();
    }

    // Gives the first field of each row as text, read afresh from the database on every call. No
    // rows give an empty list, and then value(0) at the callers yields an empty string instead of
    // reading out of range. Row order is whatever the query asks for, hence the ORDER BY where two
    // rows are compared.
    QStringList Column(const QString &sql, const QVariantList &params = {})
    {
        CADORecordset set(&m_db);
        set.Open(sql, params);
        QStringList values;
        for (; !set.IsEOF(); set.MoveNext())
            values << set.GetFieldValue(0).toString();
        return values;
    }
    // A file that cannot be opened gives a marker text and not an empty array, so tests that
    // expect an empty file still fail when the file is absent.
    static QByteArray FileOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
    // A template made through the wizard: a name, System with the admin
    // account, the first device by IP, weekdays at 02:30.
    bool CreateThroughWizard(CTemplateManagerDlg *manager, const QString &name, QList<int> *visited = nullptr)
    {
        // Plays the user for every modal request until this function returns, including those
        // raised by SaveTemplate further down. Whatever is not the wizard is taken as a message
        // box and answered with Ok.
        Answers answers([&](const ModalSeam::Request &request) -> int {
            auto *wizard = qobject_cast<QWizard *>(request.dialog);
            if (!wizard)
                return QMessageBox::Ok;
            // Showing a QWizard that has not started yet starts it on its first page. Before that
            // currentId() is -1, and the walk below would have no page to begin from.
            wizard->show();
            auto *general = wizard->findChild<CProDlgGeneral *>();
            general->NameEdit()->setText(name);
            general->ContentBox(CProDlgGeneral::System)->click();
            if (visited)
                *visited << wizard->currentId();
            // Fills in each page just before leaving it, since next() validates the current page.
            // Pages are recognised by id, so the walk also works when the ticked content leads to
            // a different set of pages.
            while (wizard->currentId() != Order::Schedule) {
                const int before = wizard->currentId();
                if (before == Order::System) {
                    auto *system = wizard->findChild<CProSystemPage *>();
                    system->Admin()->setChecked(true);
                    system->Password()->setText(QStringLiteral("pa'ss"));
                }
                if (before == Order::Device) {
                    auto *device = wizard->findChild<CProDlgDeviceSel *>();
                    device->ByIp()->click();
                    device->DeviceList()->topLevelItem(0)->setCheckState(0, Qt::Checked);
                }
                wizard->next();
                // next() stays where it is when the page refuses its input. Giving up here turns
                // that into a failed creation; otherwise the loop would press next for ever.
                if (wizard->currentId() == before)
                    return QDialog::Rejected;
                if (visited)
                    *visited << wizard->currentId();
            }
            auto *schedule = wizard->findChild<CProSchdulePage *>();
            schedule->Mode(kRunWeekdays)->click();
            schedule->Day(0)->setChecked(true);
            schedule->TimeEdit()->setTime(QTime(2, 30));
            // The return value of this lambda stands for the outcome of the dialog, so nobody
            // presses Finish. The last page is therefore validated by hand before the answer is
            // Accepted.
            if (!wizard->validateCurrentPage())
                return QDialog::Rejected;
            wizard->hide();
            return QDialog::Accepted;
        });
        COptionSheet sheet(manager);
        sheet.SetMode(COptionSheet::CreateMode);
        if (sheet.Exec() == QDialog::Rejected)
            return false;
        // Exec only collects the input; rows and file are written by this separate call. Passing
        // the manager is what lets the tests look at its list afterwards without refreshing it
        // themselves.
        return sheet.SaveTemplate(manager);
    }

    awtest::TempHome m_files;
    int m_first = 0;
    int m_north = 0;
};

TEST_P(TemplateEditor, TheWizardMakesATemplateTheManagerListsWithItsNextRun)
{
    CTemplateManagerDlg manager;
    QList<int> visited;
    ASSERT_TRUE(CreateThroughWizard(&manager, QStringLiteral("Radios 'east'"), &visited));
    // Only the System box was ticked, so no other content page may turn up between General and
    // Device.
    EXPECT_EQ(visited, QList<int>({Order::General, Order::System, Order::Device, Order::Schedule}));

    TemplateStore store(&m_db);
    TemplateRecord record;
    // The name holds an apostrophe, which would end a string literal early if it were ever pasted
    // into the SQL text. Finding the row under its exact name shows it survived both the write and
    // the read.
    ASSERT_TRUE(store.ReadRow(QStringLiteral("Radios 'east'"), &record));
    EXPECT_EQ(record.creator, QStringLiteral("ops"));
    EXPECT_EQ(record.contentSel, 1);
    EXPECT_EQ(record.deviceType, kSelectByIp);
    EXPECT_EQ(record.runStatus, kRunWeekdays);
    // Day(0) is Monday and is stored as 1. Together with 02:30 this leads to the next run checked
    // at the end of the test.
    EXPECT_EQ(record.weekDay, 1);
    EXPECT_EQ(record.runTime.time(), QTime(2, 30));
    // The name comes from the fixed clock, with hyphens in the time: 17:05:09 becomes 17-05-09.
    EXPECT_EQ(QFileInfo(record.configFilePath).fileName(), QStringLiteral("2021-03-04 17-05-09.cfg"));
    EXPECT_TRUE(TemplateFiles::IsInside(record.configFilePath));
    EXPECT_EQ(FileOf(record.configFilePath), QByteArray("username=admin\r\npassword=pa'ss\r\n"));
    // The file holds a password in plain text, so neither the group nor others may read it.
    EXPECT_EQ(QFileInfo(record.configFilePath).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    EXPECT_EQ(Column(QStringLiteral("SELECT DeviceIP FROM TempletDeviceSelTable WHERE TemplateName = ?"),
                     {QStringLiteral("Radios 'east'")}),
              QStringList{QStringLiteral("10.0.0.1")});

    // Has to be an ASSERT, because first() on an empty list is undefined. The row is there
    // although the test never called Refresh.
    ASSERT_EQ(manager.Model()->Rows().size(), 1);
    const ManagerRow &row = manager.Model()->Rows().first();
    EXPECT_EQ(row.data.name, QStringLiteral("Radios 'east'"));
    // Thursday 17:05:09: the next Monday at 02:30.
    EXPECT_EQ(row.nextText, QStringLiteral("2021/03/08 02:30:00"));
    EXPECT_EQ(manager.Model()->index(0, TemplateListModel::Activity).data().toString(), QStringLiteral("Enabled"));
}

TEST_P(TemplateEditor, UpdateRenamesWithTargetsAndDropsAnUntickedPage)
{
    CTemplateManagerDlg manager;
    ASSERT_TRUE(CreateThroughWizard(&manager, QStringLiteral("old")));
    // The wizard selected by IP, so this group row is added by hand. It gives the rename a second
    // target table to carry along; note that the key column is TempletName here but TemplateName
    // in the device table.
    m_db.Execute(QStringLiteral("INSERT INTO TempletGroupSelTable (TempletName, Sort, GroupName) VALUES (?, ?, ?)"),
                 {QStringLiteral("old"), QStringLiteral("Building"), QStringLiteral("North")});
    const QString path = Column(QStringLiteral("SELECT ConfigFilePath FROM TempletTable")).value(0);

    // Accepts the dialog untouched. The sheet's pages stay usable after Exec returns, so the edits
    // are made on them below, between Exec and SaveTemplate.
    Answers answers([&](const ModalSeam::Request &request) -> int {
        if (!request.dialog)
            return QMessageBox::Ok;
        return QDialog::Accepted;
    });
    COptionSheet sheet;
    sheet.SetMode(COptionSheet::UpdateMode);
    sheet.LoadTemplate(QStringLiteral("old"));
    ASSERT_EQ(sheet.Exec(), QDialog::Accepted);
    ASSERT_NE(sheet.Tabs(), nullptr);
    QStringList tabs;
    for (int i = 0; i < sheet.Tabs()->count(); ++i)
        tabs << sheet.Tabs()->tabText(i);
    EXPECT_EQ(tabs, QStringList({QStringLiteral("General"), QStringLiteral("System"), QStringLiteral("Device"),
                                 QStringLiteral("Schedule")}));
    EXPECT_TRUE(sheet.System()->Admin()->isChecked());
    EXPECT_EQ(sheet.System()->Password()->text(), QStringLiteral("pa'ss"));
    EXPECT_TRUE(sheet.Device()->ByIp()->isChecked());
    EXPECT_EQ(sheet.Device()->DeviceList()->topLevelItem(0)->checkState(0), Qt::Checked);

    sheet.General()->NameEdit()->setText(QStringLiteral("new"));
    // The box came up ticked from the stored template, so this click unticks it and its tab goes
    // at once: four tabs become three.
    sheet.General()->ContentBox(CProDlgGeneral::System)->click();
    EXPECT_EQ(sheet.Tabs()->count(), 3);
    // The second device ticked too.
    sheet.Device()->DeviceList()->topLevelItem(1)->setCheckState(0, Qt::Checked);
    ASSERT_TRUE(sheet.SaveTemplate(&manager));

    EXPECT_EQ(Column(QStringLiteral("SELECT Name FROM TempletTable")), QStringList{QStringLiteral("new")});
    EXPECT_EQ(Column(QStringLiteral("SELECT DeviceIP FROM TempletDeviceSelTable WHERE TemplateName = ? ORDER BY DeviceIP"),
                     {QStringLiteral("new")}),
              QStringList({QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.2")}));
    // The group row must follow the new name even though the template selects its devices by IP
    // and the group is not in use.
    EXPECT_EQ(Column(QStringLiteral("SELECT GroupName FROM TempletGroupSelTable WHERE TempletName = ?"), {QStringLiteral("new")}),
              QStringList{QStringLiteral("North")});
    EXPECT_TRUE(Column(QStringLiteral("SELECT ID FROM TempletDeviceSelTable WHERE TemplateName = ?"), {QStringLiteral("old")}).isEmpty());
    // The same file, rewritten without the page's lines.
    EXPECT_EQ(Column(QStringLiteral("SELECT ConfigFilePath FROM TempletTable")).value(0), path);
    EXPECT_EQ(FileOf(path), QByteArray());
    EXPECT_EQ(sheet.Template().contentSel, 0);
    ASSERT_EQ(manager.Model()->Rows().size(), 1);
    EXPECT_EQ(manager.Model()->Rows().first().data.name, QStringLiteral("new"));
    // The template's own old row must not count as a clash with the new name, nor may the save
    // report it as gone. Either message would contain this word.
    EXPECT_TRUE(answers.Texts().filter(QStringLiteral("exists")).isEmpty());
}

TEST_P(TemplateEditor, CancelSavesNothing)
{
    // The order matters for the file count below: create mode runs while the folder is still
    // empty, and only the update round adds a template with its file.
    for (int mode : {int(COptionSheet::CreateMode), int(COptionSheet::UpdateMode)}) {
        Answers answers([](const ModalSeam::Request &request) -> int {
            // Enters a name and content before cancelling, so there is something that could
            // wrongly be saved. The update dialog is no QWizard and is simply rejected.
            if (auto *wizard = qobject_cast<QWizard *>(request.dialog)) {
                wizard->findChild<CProDlgGeneral *>()->NameEdit()->setText(QStringLiteral("never"));
                wizard->findChild<CProDlgGeneral *>()->ContentBox(CProDlgGeneral::System)->click();
            }
            return QDialog::Rejected;
        });
        CTemplateManagerDlg manager;
        if (mode == COptionSheet::CreateMode) {
            manager.NewTemplate();
        } else {
            AddTemplate(&m_db, QStringLiteral("kept"), {QStringLiteral("username=a")});
            // AddTemplate writes to the database behind the manager's back, so the list must be
            // read again before row 0 can be selected.
            manager.Refresh();
            manager.SelectRows({0});
            manager.EditSelected();
        }
        EXPECT_TRUE(Column(QStringLiteral("SELECT Name FROM TempletTable WHERE Name = ?"), {QStringLiteral("never")}).isEmpty());
        EXPECT_EQ(QDir(TemplateFiles::Folder()).entryList(QDir::Files).size(), mode == COptionSheet::CreateMode ? 0 : 1);
        EXPECT_TRUE(Column(QStringLiteral("SELECT ID FROM TempletDeviceSelTable")).isEmpty());
    }
}

TEST_P(TemplateEditor, NoContentGivesAnEmptyFile)
{
    Answers answers;
    COptionSheet sheet;
    sheet.SetMode(COptionSheet::CreateMode);
    sheet.Exec();
    sheet.General()->NameEdit()->setText(QStringLiteral("empty"));
    // SaveTemplate accepts a null manager when there is no list to update.
    ASSERT_TRUE(sheet.SaveTemplate(nullptr));
    EXPECT_EQ(FileOf(sheet.Template().configFilePath), QByteArray());
    EXPECT_EQ(sheet.Template().runStatus, kRunDisabled);
}

// A save that cannot be done whole leaves the rows and the file as they were.
TEST_P(TemplateEditor, AFailedSaveChangesNothing)
{
    // Content bit 1 brings up the System page, the same bit the wizard test gets from ticking
    // System. The user name edited below belongs to that page.
    AddTemplate(&m_db, QStringLiteral("kept"), {QStringLiteral("username=before")}, [](TemplateRecord &r) { r.contentSel = 1; });
    const QString path = Column(QStringLiteral("SELECT ConfigFilePath FROM TempletTable")).value(0);
    const QStringList before = Column(QStringLiteral("SELECT LastRunTime FROM TempletTable"));
    enum Fault { ReadOnlyFolder, DatabaseMidway, DeletedMeanwhile };
    struct Case
    {
        const char *what;
        Fault fault;
        const char *message;
    };
    const Case cases[] = {
        {"read-only folder", ReadOnlyFolder, "could not be written"},
        {"database error midway", DatabaseMidway, "the disk is full"},
        {"deleted meanwhile", DeletedMeanwhile, "no longer exists"},
    };
    // Every case reuses the template the last one left behind. The checks at the end of the loop
    // are thus also the starting condition of the next round.
    for (const Case &c : cases) {
        Answers answers;
        COptionSheet sheet;
        sheet.LoadTemplate(QStringLiteral("kept"));
        sheet.Exec();
        // The edits touch the name, the file's content and the device rows, so a save that got
        // only part of the way would show in at least one of the checks.
        sheet.General()->NameEdit()->setText(QStringLiteral("renamed"));
        sheet.System()->UserName()->setText(QStringLiteral("after"));
        sheet.Device()->ByIp()->click();
        sheet.Device()->DeviceList()->topLevelItem(0)->setCheckState(0, Qt::Checked);
        bool saved = true;
        if (c.fault == ReadOnlyFolder) {
            // Without write permission on the folder no entry in it can be created, renamed or
            // removed.
            QFile::setPermissions(TemplateFiles::Folder(), QFile::ReadOwner | QFile::ExeOwner);
            // Lives only to the end of this branch, so the capabilities are back before the
            // permissions are restored and the checks run.
            WithoutDacOverride noOverride;
            saved = sheet.SaveTemplate(nullptr);
        } else if (c.fault == DatabaseMidway) {
            // The hook throws just before the commit, when the save's changes are already under
            // way. SaveTemplate has to turn the exception into one message and a false result, and
            // undo the work.
            sheet.SetBeforeCommit([] { throw CADOException(QStringLiteral("the disk is full")); });
            saved = sheet.SaveTemplate(nullptr);
        } else {
            // Renames the row while the sheet still holds the old name, which to the sheet looks
            // the same as a deletion. The name is put back after the save so that the common
            // checks apply to this case too.
            m_db.Execute(QStringLiteral("UPDATE TempletTable SET Name = ? WHERE Name = ?"),
                         {QStringLiteral("elsewhere"), QStringLiteral("kept")});
            saved = sheet.SaveTemplate(nullptr);
            m_db.Execute(QStringLiteral("UPDATE TempletTable SET Name = ? WHERE Name = ?"),
                         {QStringLiteral("kept"), QStringLiteral("elsewhere")});
        }
        QFile::setPermissions(TemplateFiles::Folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_FALSE(saved) << c.what;
        // Exactly one message with the expected wording: none would leave the user uninformed, two
        // would report the same failure twice.
        EXPECT_EQ(answers.Texts().filter(QString::fromLatin1(c.message)).size(), 1) << c.what << answers.Texts().join(';').toStdString();
        EXPECT_EQ(Column(QStringLiteral("SELECT Name FROM TempletTable")), QStringList{QStringLiteral("kept")}) << c.what;
        EXPECT_EQ(Column(QStringLiteral("SELECT LastRunTime FROM TempletTable")), before) << c.what;
        EXPECT_TRUE(Column(QStringLiteral("SELECT ID FROM TempletDeviceSelTable")).isEmpty()) << c.what;
        EXPECT_EQ(FileOf(path), QByteArray("username=before\r\n")) << c.what;
        // The folder may hold only the original file, so a new or temporary file left by the
        // abandoned save would fail here.
        EXPECT_EQ(QDir(TemplateFiles::Folder()).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()}) << c.what;
    }
}

// Every content page in the tabbed dialog: the lines come back on their
// pages and are written in page order, whatever their order in the file;
// a row unticked on the General page takes its lines out.
TEST_P(TemplateEditor, ContentPagesWriteTheirLinesInPageOrder)
{
    // Deliberately out of page order. The two addresses are numbered against their order (0B
    // first, then 0A), and the last line is a setting no page knows, which must not come back.
    const QStringList lines = {
        QStringLiteral("80211g_filter_mac_acl=Accept"), QStringLiteral("80211g_filter_mac_add1=00000000000B"),
        QStringLiteral("80211g_filter_mac_add2=00000000000A"), QStringLiteral("80211a_filter_mac_acl=Disable"),
        QStringLiteral("80211g_auth_type=Open System"), QStringLiteral("80211g_wep_status=Disable"),
        QStringLiteral("80211g_rate=54"), QStringLiteral("80211g_ssid=Hall"), QStringLiteral("80211a_radio_wave=Off"),
        QStringLiteral("80211a_channel=149"), QStringLiteral("gateway=10.0.0.254"), QStringLiteral("mask=255.255.0.0"),
        QStringLiteral("not_a_setting=dropped"),
    };
    const TemplateRecord stored = AddTemplate(&m_db, QStringLiteral("every page"), lines, [](TemplateRecord &r) {
        r.contentSel = 1 | 2 | 4 | 8 | 16 | 64 | 128 | 256 | 512;
    });
    Answers answers([](const ModalSeam::Request &request) -> int {
        return request.dialog ? int(QDialog::Accepted) : int(QMessageBox::Ok);
    });
    COptionSheet sheet;
    sheet.LoadTemplate(QStringLiteral("every page"));
    ASSERT_EQ(sheet.Exec(), QDialog::Accepted);
    QStringList tabs;
    for (int i = 0; i < sheet.Tabs()->count(); ++i)
        tabs << sheet.Tabs()->tabText(i);
    EXPECT_EQ(tabs, QStringList({QStringLiteral("General"), QStringLiteral("System"), QStringLiteral("Wireless 11a"),
                                 QStringLiteral("Wireless 11g"), QStringLiteral("Security 11g"), QStringLiteral("Filter 11a"),
                                 QStringLiteral("Filter 11g"), QStringLiteral("Device"), QStringLiteral("Schedule")}));
    // Nothing was edited, so this is a pure round trip from file to pages and back. The addresses
    // come out as 0A under add1 and 0B under add2: the number follows the written order, not the
    // key it was read from.
    ASSERT_TRUE(sheet.SaveTemplate(nullptr));
    EXPECT_EQ(FileOf(stored.configFilePath),
              QByteArray("mask=255.255.0.0\r\ngateway=10.0.0.254\r\n"
                         "80211a_channel=149\r\n80211a_radio_wave=Off\r\n"
                         "80211g_ssid=Hall\r\n80211g_rate=54\r\n"
                         "80211g_auth_type=Open System\r\n80211g_wep_status=Disable\r\n"
                         "80211a_filter_mac_acl=Disable\r\n"
                         "80211g_filter_mac_acl=Accept\r\n80211g_filter_mac_add1=00000000000A\r\n"
                         "80211g_filter_mac_add2=00000000000B\r\n"));

    // Unticks two rows and saves the same sheet again without another Exec, so a sheet must be
    // able to save more than once. Both Wireless tabs lose their lines.
    sheet.General()->ContentBox(CProDlgGeneral::Wireless)->click();
    sheet.General()->ContentBox(CProDlgGeneral::Filter11g)->click();
    ASSERT_TRUE(sheet.SaveTemplate(nullptr));
    EXPECT_EQ(FileOf(stored.configFilePath),
              QByteArray("mask=255.255.0.0\r\ngateway=10.0.0.254\r\n"
                         "80211g_auth_type=Open System\r\n80211g_wep_status=Disable\r\n"
                         "80211a_filter_mac_acl=Disable\r\n"));
    // The stored value falls from 991 to 465, a difference of 526 = 2 + 4 + 8 + 512. Those are the
    // bits the two unticked rows take with them; the others must stay.
    EXPECT_EQ(Column(QStringLiteral("SELECT ContentSel FROM TempletTable")), QStringList{QString::number(1 | 16 | 64 | 128 | 256)});
    // Only the dialog itself was shown: no message.
    EXPECT_EQ(answers.asked.size(), 1) << answers.Texts().join(';').toStdString();
}

// Runs every test above once per back end, so SQL used in this fixture has to be valid on both.
INSTANTIATE_TEST_SUITE_P(Backends, TemplateEditor, ::testing::Values(Backend::Embedded, Backend::MariaDb),
                         schematest::BackendName);

} // namespace
