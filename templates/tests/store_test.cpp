// The template tables on both back ends: loading, writing, deleting, the
// devices a run reaches, names with apostrophes and of 64 characters.

#include "db/schema.h"
#include "db/tests/schema_test_support.h"
#include "platform/ado_recordset.h"
#include "templates/moldwork_state.h"
#include "templates/template_files.h"
#include "templates/template_manager.h"
#include "templates/template_store.h"
#include "templates/tests/moldwork_test_support.h"

#include <QFileInfo>

#include <gtest/gtest.h>


namespace {

using namespace moldworktest;

using schematest::Backend;

// A fresh database with the schema on each back end (a new MariaDB database
// per case), and a data folder of its own for the templates folder.
class TemplateTables : public schematest::SchemaDatabaseTest
{
protected:
    // The base class opens m_db. A skip or a fatal failure there only returns from its own SetUp,
    // so both are checked again before the database is handed on. The application object comes
    // first because the cases below build dialogs.
    void SetUp() override
    {
        moldworktest::EnsureGuiApp();
        SchemaDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The manager dialog is built without arguments, so this shared state is how it comes to
        // the test's database.
        ModuleState().database = &m_db;
        ModuleState().userLevel = 0;
    }
    void TearDown() override
    {
        // The state holds a pointer to m_db, so it is reset before the base class takes the
        // database down.
        ModuleState() = MoldworkState();
        SchemaDatabaseTest::TearDown();
    }

    awtest::TempHome m_files;
};

TEST_P(TemplateTables, NamesWithApostrophesAndOfSixtyFourCharactersLoadAndDelete)
{
    // Pasted into the text of a statement, this name would end its quoted literal and turn the
    // rest into a comment. It works only where names are bound or escaped.
    const QString quoted = QStringLiteral("O'Brien's 'branch' \"x\"; --");
    // 63 letters and one apostrophe make 64 characters. With the apostrophe doubled the name would
    // have 65, so an escaped form must not be what is measured or stored.
    const QString longName = QString(63, QLatin1Char('n')) + QStringLiteral("'");
    for (const QString &name : {quoted, longName}) {
        AddTemplate(&m_db, name, {QStringLiteral("ssid=%1").arg(name)}, [&](TemplateRecord &record) {
            record.deviceType = kSelectByIp;
            record.devices = {{QStringLiteral("10.9.9.9"), QStringLiteral("Model '1'"), 1, 0}};
            // The hash gives a file name of digits only, which keeps the quotes and the length of
            // the template name out of the file system.
            record.configFilePath = TemplateFiles::FreePath(QString::number(qHash(name)) + QStringLiteral(".cfg"));
        });
        TemplateStore store(&m_db);
        ASSERT_TRUE(store.Exists(name));
        TemplateRecord record;
        QStringList lines;
        LoadTemplate(store, name, &record, &lines);
        EXPECT_EQ(record.name, name);
        EXPECT_EQ(record.deviceType, kSelectByIp);
        EXPECT_EQ(lines, QStringList{QStringLiteral("ssid=%1").arg(name)});
        // The model holds apostrophes too, so the device rows are tested along with the template
        // row.
        const QList<ApplyTarget> expected{ApplyTarget{QStringLiteral("10.9.9.9"), QStringLiteral("Model '1'")}};
        EXPECT_EQ(store.Targets(name, kSelectByIp), expected);
        store.Remove(name);
        EXPECT_FALSE(store.Exists(name));
        // Remove has to take the selection along with the template: a device row left behind would
        // still come back as a target here.
        EXPECT_TRUE(store.Targets(name, kSelectByIp).isEmpty());
    }
}

TEST_P(TemplateTables, LoadOfANameWithoutARowKeepsTheRecordAndStillReadsItsFile)
{
    TemplateStore store(&m_db);
    TemplateRecord record;
    // These values are set beforehand so that a record reset by the failed lookup would show.
    record.name = QStringLiteral("kept");
    record.intervalDays = 5;
    record.configFilePath = TemplateFiles::FreePath(QStringLiteral("loose.cfg"));
    ASSERT_TRUE(TemplateFiles::WriteLines(record.configFilePath, {QStringLiteral("a=1"), QStringLiteral("b=2")}));
    // The old line must be gone after the load: the list is replaced, not appended to.
    QStringList lines{QStringLiteral("stale")};
    // No row is called "nobody", so the path already in the record decides which file is read.
    LoadTemplate(store, QStringLiteral("nobody"), &record, &lines);
    EXPECT_EQ(record.name, QStringLiteral("kept"));
    EXPECT_EQ(record.intervalDays, 5);
    EXPECT_EQ(lines, QStringList({QStringLiteral("a=1"), QStringLiteral("b=2")}));
    // A missing file: no lines and no fault.
    record.configFilePath = TemplateFiles::Folder() + QStringLiteral("/gone.cfg");
    LoadTemplate(store, QStringLiteral("nobody"), &record, &lines);
    EXPECT_TRUE(lines.isEmpty());
}

TEST_P(TemplateTables, DeletingThreeWithTheSecondBusyDeletesOnlyTheFirst)
{
    const QStringList names = {QStringLiteral("del 1"), QStringLiteral("del 2"), QStringLiteral("del 3")};
    QStringList files;
    for (int i = 0; i < 3; ++i) {
        // The path is taken from the returned record, so the checks below look at the file the
        // template really has. The file numbers run from 0 and the names from 1: "del 1" belongs
        // to del0.cfg.
        files << AddTemplate(&m_db, names[i], {QStringLiteral("ssid=x")}, [&](TemplateRecord &record) {
                     record.groups = {{QStringLiteral("Region"), QStringLiteral("G"), 1}};
                     record.configFilePath = TemplateFiles::FreePath(QStringLiteral("del%1.cfg").arg(i));
                 }).configFilePath;
    }
    CTemplateManagerDlg manager;
    QList<int> rows;
    for (const QString &name : names)
        rows << manager.Model()->RowOfName(name);
    // The count is set straight in the model, so the row looks busy without a run having to be
    // started.
    manager.Model()->Rows()[rows[1]].runs = 1;   // a run in progress
    manager.SelectRows(rows);
    // The confirmation offers Yes and gets it; the busy message does not and is closed with OK.
    Answers answers([](const ModalSeam::Request &request) {
        return int(request.buttons & QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::Ok);
    });
    manager.DeleteSelected();
    // There is one confirmation for all three rows and one busy message. The deletion stops at the
    // busy row, so "del 3" stays although it is idle.
    EXPECT_EQ(answers.Texts(), QStringList({QStringLiteral("Are you sure to delete the selected templates ?"),
                                            QStringLiteral("Template is busy, please wait...")}));
    TemplateStore store(&m_db);
    EXPECT_FALSE(store.Exists(names[0]));
    EXPECT_TRUE(store.Exists(names[1]));
    EXPECT_TRUE(store.Exists(names[2]));
    EXPECT_FALSE(QFileInfo::exists(files[0]));
    EXPECT_TRUE(QFileInfo::exists(files[1]));
    EXPECT_EQ(manager.Model()->RowOfName(names[0]), -1);
    // The selection table is read directly. Each template was given one group row, so a recordset
    // at its end right after opening shows that the row of "del 1" went too.
    CADORecordset groups(&m_db);
    groups.Open(QStringLiteral("SELECT * FROM TempletGroupSelTable WHERE TempletName = ?"), {names[0]});
    EXPECT_TRUE(groups.IsEOF());
}

TEST_P(TemplateTables, DeleteRemovesAFileOnlyInsideTheTemplatesFolder)
{
    awtest::TempHome elsewhere;   // another folder, outside the templates folder
    const QString outside = elsewhere.FilePath(QStringLiteral("precious.cfg"));
    {
        QFile file(outside);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me\n");
    }
    const QString name = QStringLiteral("pointing out");
    TemplateRecord record;
    record.name = name;
    record.configFilePath = outside;
    // The row is written through the store with a path that leads out of the templates folder.
    TemplateStore(&m_db).Write(record);
    CTemplateManagerDlg manager;
    manager.SelectRows({manager.Model()->RowOfName(name)});
    Answers answers([](const ModalSeam::Request &) { return int(QMessageBox::Yes); });
    manager.DeleteSelected();
    EXPECT_FALSE(TemplateStore(&m_db).Exists(name));
    // The row is deleted but the file it names stays, because it lies outside the templates
    // folder.
    EXPECT_TRUE(QFileInfo::exists(outside));
}

TEST_P(TemplateTables, GroupAndModelSelectionsReachEachInventoryDeviceOnce)
{
    const int north = AddGroup(&m_db, QStringLiteral("Region"), QStringLiteral("North"));
    const int south = AddGroup(&m_db, QStringLiteral("Region"), QStringLiteral("South"));
    // This group has the same name as the first but another sort, so a match by name alone would
    // mix their devices.
    const int northBuilding = AddGroup(&m_db, QStringLiteral("Building"), QStringLiteral("North"));
    const int a = AddDevice(&m_db, QStringLiteral("10.0.0.1"), QStringLiteral("TRV-6830"));
    const int b = AddDevice(&m_db, QStringLiteral("10.0.0.2"), QStringLiteral("TRV-4610"));
    const int c = AddDevice(&m_db, QStringLiteral("10.0.0.3"), QStringLiteral("TRV-4610"));
    // This device is in no group and can be reached only through its model.
    AddDevice(&m_db, QStringLiteral("10.0.0.4"), QStringLiteral("TRX-5720"));
    PutInGroup(&m_db, a, north);
    PutInGroup(&m_db, b, north);
    // The second device is in both regions. Selecting North and South finds it twice, and it must
    // still be listed once.
    PutInGroup(&m_db, b, south);
    PutInGroup(&m_db, c, northBuilding);
    struct Case { QList<GroupSelection> groups; QStringList ips; };
    // A selection with the sort "Model" compares the device's model instead of a group. Several
    // selections add up: North gives .1 and .2, the model TRX-5720 adds .4, and the result is
    // three addresses. An unknown group or an empty selection gives no device, not all of them.
    const Case cases[] = {
        {{{QStringLiteral("Region"), QStringLiteral("North"), 1}}, {"10.0.0.1", "10.0.0.2"}},
        {{{QStringLiteral("Building"), QStringLiteral("North"), 1}}, {"10.0.0.3"}},
        {{{QStringLiteral("Region"), QStringLiteral("North"), 1}, {QStringLiteral("Region"), QStringLiteral("South"), 1}},
         {"10.0.0.1", "10.0.0.2"}},
        {{{QStringLiteral("Model"), QStringLiteral("TRV-4610"), 1}}, {"10.0.0.2", "10.0.0.3"}},
        {{{QStringLiteral("Region"), QStringLiteral("North"), 1}, {QStringLiteral("Model"), QStringLiteral("TRX-5720"), 1}},
         {"10.0.0.1", "10.0.0.2", "10.0.0.4"}},
        {{{QStringLiteral("model"), QStringLiteral("TRV-4610"), 1}}, {}},   // "Model" exactly
        {{{QStringLiteral("Region"), QStringLiteral("Empty"), 1}}, {}},
        {{}, {}},
    };
    int n = 0;
    // Inside this loop c is a case and hides the device number c above.
    for (const Case &c : cases) {
        TemplateRecord record;
        // Each case gets a template of its own, "sel 1" onwards, so selections do not pile up. The
        // number also tells which case failed.
        record.name = QStringLiteral("sel %1").arg(++n);
        record.groups = c.groups;
        TemplateStore(&m_db).Write(record);
        QStringList ips;
        for (const ApplyTarget &target : TemplateStore(&m_db).Targets(record.name, kSelectByGroup))
            ips << target.ip;
        // The lists are compared in order, so the targets must come in the order of the addresses
        // as well.
        EXPECT_EQ(ips, c.ips) << n;
    }
}

// Each case above runs once per back end, and the suffix of its test name comes from BackendName.
INSTANTIATE_TEST_SUITE_P(Backends, TemplateTables, ::testing::Values(Backend::Embedded, Backend::MariaDb),
                         schematest::BackendName);

} // namespace
