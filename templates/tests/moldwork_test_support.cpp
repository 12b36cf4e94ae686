/*
 * Sets up the surroundings that template tests run in and captures what the code under test says
 * to the user. A TemplateHome comes first: it provides the application and an open database, and
 * points the shared module state at that database until it is destroyed. The Add functions then
 * fill the database with templates, devices and groups, handing back the ids that link them.
 * MessageBar collects log lines sent as window messages, while Answers stands in for the user at
 * dialogs and message boxes.
 */
#include "templates/tests/moldwork_test_support.h"

#include "db/schema.h"
#include "platform/ado_recordset.h"
#include "templates/moldwork_state.h"
#include "templates/template_files.h"
#include "templates/template_store.h"

#include <QApplication>
#include <QDir>

#include <gtest/gtest.h>

namespace moldworktest {

// QApplication keeps referring to argc and argv, so they are static. The platform variable is read
// during construction and must be set before it. An application that already exists is left as it
// is.
void EnsureGuiApp()
{
    static int argc = 1;
    static char name[] = "moldwork_tests";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
}

// The temporary home is a member, so it is in place before this body opens the database.
TemplateHome::TemplateHome(int userLevel)
{
    EnsureGuiApp();
    db.Open(CADODatabase::EmbeddedConnectionText());
    EXPECT_TRUE(EnsureEmbeddedSchema(db));
    MoldworkState &state = ModuleState();
    state.database = &db;
    state.userName = QStringLiteral("admin");
    state.userLevel = userLevel;
    state.pluginModules.clear();
}

// The state lets go of its pointer to db before db closes, and the clock drops a function that may
// capture the test fixture. The explicit Close matters because m_home is declared after db and so
// is destroyed before it.
TemplateHome::~TemplateHome()
{
    ModuleState() = MoldworkState();
    MoldworkClock::Set({});
    db.Close();
}

TemplateRecord AddTemplate(CADODatabase *db, const QString &name, const QStringList &configLines,
                           const std::function<void(TemplateRecord &)> &change)
{
    TemplateRecord record;
    record.name = name;
    record.creator = QStringLiteral("admin");
    record.creatTime = QDateTime(QDate(2026, 3, 1), QTime(15, 0));
    record.lastRunTime = record.creatTime;
    record.runTime = QDateTime(QDate(2026, 3, 1), QTime(9, 0));
    // The change runs before the path is chosen: a path it sets is kept, and otherwise the file
    // name follows the creation time it may have altered.
    if (change)
        change(record);
    if (record.configFilePath.isEmpty())
        record.configFilePath = TemplateFiles::FreePath(TemplateFiles::NameFor(record.creatTime));
    EXPECT_TRUE(TemplateFiles::WriteLines(record.configFilePath, configLines));
    TemplateStore(db).Write(record);
    return record;
}

MessageBar::MessageBar() : m_hidden(QStringLiteral("Airwarden"))
{
    m_hidden.SetParentWindow(m_frame.Handle());
    // The handler captures this, so the object must stay where it was built. The windows are
    // declared after lines and are destroyed first, so the list outlives the handler that appends
    // to it.
    m_frame.SetHandler([this](const WindowMessage &message) -> qintptr {
        if (message.message == WM_COPYDATA)
            lines << qMakePair(int(message.copyData.dwData), message.copyData.Text());
        return 0;
    });
}

QStringList MessageBar::Texts() const
{
    QStringList texts;
    for (const auto &line : lines)
        texts << line.second;
    return texts;
}

bool MessageBar::WaitFor(const QString &text, int ms)
{
    // Lines that arrived before the call count as well, and a partial match is enough.
    return awtest::PumpUntil([&] {
        for (const auto &line : std::as_const(lines)) {
            if (line.second.contains(text))
                return true;
        }
        return false;
    }, ms);
}

Answers::Answers(std::function<int(const ModalSeam::Request &)> answer)
{
    // The request is recorded before it is answered, so the callback already finds it in asked.
    // Nested instances must end in reverse order, as each puts back the responder it found.
    m_previous = ModalSeam::SetResponder([this, answer](const ModalSeam::Request &request) {
        asked << request;
        return answer ? answer(request) : int(QMessageBox::Ok);
    });
}

Answers::~Answers()
{
    ModalSeam::SetResponder(m_previous);
}

QStringList Answers::Texts() const
{
    QStringList texts;
    for (const ModalSeam::Request &request : asked)
        texts << request.text;
    return texts;
}

int AddDevice(CADODatabase *db, const QString &ip, const QString &model)
{
    CADORecordset set(db);
    set.Open(QStringLiteral("DeviceTable"));
    set.AddNew();
    set.SetFieldValue(QStringLiteral("IPAddress"), ip);
    set.SetFieldValue(QStringLiteral("ModelName"), model);
    set.Update();
    // The id is not set above; it is read from the new row after Update, ready for PutInGroup.
    return set.GetFieldValue(QStringLiteral("DeviceID")).toInt();
}

// The category is reused when its name exists, but the group is not looked up: each call adds a
// group row, tied to its category through cFlag.
int AddGroup(CADODatabase *db, const QString &category, const QString &group)
{
    CADORecordset categories(db);
    categories.Open(QStringLiteral("SELECT ID FROM bigGroupTable WHERE Name = ?"), {category});
    int categoryId = 0;
    if (categories.IsEOF()) {
        CADORecordset max(db);
        max.Open(QStringLiteral("SELECT MAX(ID) FROM bigGroupTable"));
        // A new category takes the highest ID plus one: with 1 and 4 present it gets 5. In an
        // empty table MAX gives NULL, which converts to 0, so the first ID is 1.
        categoryId = max.GetFieldValue(0).toInt() + 1;
        db->Execute(QStringLiteral("INSERT INTO bigGroupTable (ID, Name) VALUES (?, ?)"), {categoryId, category});
    } else {
        categoryId = categories.GetFieldValue(0).toInt();
    }
    CADORecordset set(db);
    set.Open(QStringLiteral("GroupTable"));
    set.AddNew();
    set.SetFieldValue(QStringLiteral("GroupName"), group);
    set.SetFieldValue(QStringLiteral("cFlag"), categoryId);
    set.Update();
    return set.GetFieldValue(QStringLiteral("GroupID")).toInt();
}

void PutInGroup(CADODatabase *db, int deviceId, int groupId)
{
    db->Execute(QStringLiteral("INSERT INTO DeviceToGroupTable (DeviceID, GroupID) VALUES (?, ?)"),
                {deviceId, groupId});
}

} // namespace moldworktest
