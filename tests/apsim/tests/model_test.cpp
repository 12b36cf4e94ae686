// Model data files, device values and the device registry, in process.

#include "tests/apsim/device_files.h"
#include "tests/apsim/device_registry.h"
#include "tests/apsim/line_syntax.h"
#include "tests/apsim/tests/apsim_test_support.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace apsim;

namespace {

// Feeds model text through the parser, the catalog and the device registry, and checks what comes
// out at each stage. ModelTemplate::Parse or Load turns text into a model with sorted objects, and
// the catalog takes models by Add or LoadFolder. The registry then fills a DeviceSpec through
// Defaults and makes a SimDevice from it with Add, so a model has to be in the catalog before its
// devices are made. Objects are addressed by position: the index that Find gives for an OID is the
// one passed to Objects(), Value and Write. The remaining tests cover the line syntax, file
// includes and the form of device logs.
std::vector<oid> Oid(const char *text)
{
    std::vector<oid> name;
    ParseOid(QString::fromLatin1(text), &name);
    return name;
}

// sysName stands before sysDescr here so that the sorting test has something to reorder. "P."
// stands for the private prefix, so P.1.1.0 becomes 1.3.6.1.4.1.38517.10.37.98.1.1.0. In a table
// the first number of a row is its index and one value per column follows: "row 1 1 ${mac}" gives
// column 1 the value 1 and column 6 the MAC, at ...2.2.1.1.1 and ...2.2.1.6.1.
const char kSmallModel[] = R"(
model TEST-1
model-name "TEST ONE"
sysobjectid 1.3.6.1.4.1.38517.10.37.99
private 1.3.6.1.4.1.38517.10.37.98
firmware v1
description "Test #1 device"   # a comment after a quoted '#'
1.3.6.1.2.1.1.5.0 s rw ${name}
1.3.6.1.2.1.1.1.0 s ro "${model-name} at ${ip}"
P.1.1.0 i rw 7
P.1.2.0 i wo 0
table 1.3.6.1.2.1.2.2.1
  column 1 i ro
  column 6 x ro
  row 1 1 ${mac}
  row 2 2 "00 11 22 33 44 55"
end
)";

TEST(ApsimModelCatalog, ShippedModelsLoadWithTheirIdentities)
{
    ModelCatalog catalog;
    QString error;
    ASSERT_TRUE(catalog.LoadFolder(APSIM_MODELS_DIR, &error)) << error.toStdString();
    struct Case
    {
        const char *model;
        const char *modelName;
        const char *sysObjectId;
    };
    // The reported identity need not match the catalog name: TRV-4610 gives the model name and
    // sysObjectID of TRV-9150, and TRX-5720 calls itself TRX-4873. Neither field can therefore be
    // used to tell all models apart.
    const Case cases[] = {
        {"TRV-4610", "TRV-9150", "1.3.6.1.4.1.38517.10.37.25"},
        {"TRV-9150", "TRV-9150", "1.3.6.1.4.1.38517.10.37.25"},
        {"TRV-6830", "TRV-6830", "1.3.6.1.4.1.38517.10.37.21"},
        {"TRV-6840", "TRV-6840", "1.3.6.1.4.1.38517.10.37.20"},
        {"TRX-5720", "TRX-4873", "1.3.6.1.4.1.38517.10.37.36"},
    };
    // A model added to the folder needs a row above, or this count fails.
    EXPECT_EQ(catalog.Models().size(), int(std::size(cases)));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.model);
        const auto model = catalog.Find(c.model);
        ASSERT_TRUE(model);
        EXPECT_EQ(model->ModelName(), c.modelName);
        EXPECT_EQ(model->SysObjectId(), c.sysObjectId);
        const auto mac = Oid("1.3.6.1.2.1.2.2.1.6.1");
        const int index = model->Find(mac.data(), mac.size());
        // Find gives -1 for a missing object, so this has to stop the test before the index is
        // used on Objects().
        ASSERT_GE(index, 0) << "the poll reads ifPhysAddress.1";
        // The MAC has to come from the device's attributes; a constant in the model file would
        // give all devices of that model the same one.
        EXPECT_EQ(model->Objects()[index].source, MibObject::Source::Attribute);
    }
}

TEST(ApsimModelTemplate, ObjectsAreSortedAndFoundExactlyOrNext)
{
    QString error;
    const auto model = ModelTemplate::Parse(kSmallModel, &error);
    ASSERT_TRUE(model) << error.toStdString();
    EXPECT_EQ(model->Description(), "Test #1 device");
    EXPECT_EQ(model->ModelName(), "TEST ONE");
    QStringList order;
    for (const MibObject &object : model->Objects())
        order << OidText(object.name);
    // Table cells sort by column first and row second, as their OIDs do: both rows of column 1
    // come before column 6.
    EXPECT_EQ(order, QStringList({"1.3.6.1.2.1.1.1.0", "1.3.6.1.2.1.1.5.0", "1.3.6.1.2.1.2.2.1.1.1",
                                  "1.3.6.1.2.1.2.2.1.1.2", "1.3.6.1.2.1.2.2.1.6.1",
                                  "1.3.6.1.2.1.2.2.1.6.2", "1.3.6.1.4.1.38517.10.37.98.1.1.0",
                                  "1.3.6.1.4.1.38517.10.37.98.1.2.0"}));

    const auto sysName = Oid("1.3.6.1.2.1.1.5.0");
    EXPECT_EQ(model->Find(sysName.data(), sysName.size()), 1);
    EXPECT_EQ(model->FindNext(sysName.data(), sysName.size()), 2);
    // A prefix is not an object, so the exact search gives -1, while FindNext gives the first
    // object below it: position 2, the first table cell, after sysDescr at 0 and sysName at 1.
    const auto prefix = Oid("1.3.6.1.2.1.2");
    EXPECT_EQ(model->Find(prefix.data(), prefix.size()), -1);
    EXPECT_EQ(model->FindNext(prefix.data(), prefix.size()), 2);
    // Row 3 does not exist but column 6 does, so the object type is known. This separates a
    // missing instance from a missing object, which SNMPv2c reports as different exceptions.
    const auto missingRow = Oid("1.3.6.1.2.1.2.2.1.6.3");
    EXPECT_TRUE(model->HasObjectType(missingRow.data(), missingRow.size()));
    const auto unknown = Oid("1.3.6.1.2.1.1.99.0");
    EXPECT_FALSE(model->HasObjectType(unknown.data(), unknown.size()));
}

TEST(ApsimModelTemplate, BrokenFilesNameTheirLineAndFault)
{
    const char header[] = "model M\nmodel-name M\nsysobjectid 1.3.6.1.4.1.1\n";
    struct Case
    {
        const char *body;
        const char *fault;
    };
    const Case cases[] = {
        {"1.3.6.1.1.0 q ro 1\n", "line 4: bad type q"},
        {"1.3.6.1.1.0 i rx 1\n", "line 4: bad access rx (ro, rw or wo)"},
        {"1.3.6.1.1.0 i ro x\n", "line 4: bad INTEGER x"},
        {"1.3.6.1.1.0 s ro ${nothing}\n", "line 4: unknown placeholder ${nothing}"},
        {"1.3.6.1.1.0 i ro 1\n1.3.6.1.1.0 i ro 2\n", "1.3.6.1.1.0 is given twice"},
        {"P.1.0 i ro 1\n", "line 4: P.1.0 before the private line"},
        {"table 1.3.6.1.2\ncolumn 1 i ro\nrow 1 1 2\nend\n", "line 6: row 1 has 2 values for 1 columns"},
        {"table 1.3.6.1.2\ncolumn 1 i ro\n", "table without end"},
        {"1.3.6.1.1.0 s ro \"open\n", "line 4: unterminated quote"},
        {"frobnicate 1\n", "line 4: unknown line frobnicate"},
    };
    for (const Case &c : cases) {
        // A fresh string for each case keeps the message of an earlier case from passing for this
        // one.
        QString error;
        EXPECT_FALSE(ModelTemplate::Parse(QString(header) + c.body, &error)) << c.body;
        EXPECT_EQ(error, c.fault) << c.body;
    }
    QString error;
    EXPECT_FALSE(ModelTemplate::Parse("1.3.6.1.1.0 i ro 1\n", &error));
    EXPECT_EQ(error, "model, model-name and sysobjectid are required");
}

TEST(ApsimModelCatalog, ValueThatCannotBeMadeForADeviceIsRefused)
{
    QString error;
    // Parsing succeeds because ${name} is a known placeholder and the line is well formed. The
    // mismatch shows when the catalog takes the model: a device's name does not make an IpAddress,
    // which type "a" needs.
    auto model = ModelTemplate::Parse("model M\nmodel-name M\nsysobjectid 1.3.6.1.4.1.1\n"
                                      "1.3.6.1.1.0 a ro ${name}\n", &error);
    ASSERT_TRUE(model) << error.toStdString();
    ModelCatalog catalog;
    EXPECT_FALSE(catalog.Add(model, &error));
    EXPECT_TRUE(error.contains("1.3.6.1.1.0: bad IpAddress")) << error.toStdString();
}

class ApsimDevices : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(catalog.Add(ModelTemplate::Parse(kSmallModel, &error), &error)) << error.toStdString();
        // Addresses are numbers with the first octet highest: 0x7F010001 is 127.1.0.1.
        first = Add(0x7F010001);
        second = Add(0x7F010002);
    }

    SimDevice *Add(quint32 ip)
    {
        DeviceSpec spec;
        QString error;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(registry.Defaults("TEST-1", ip, &spec, &error)) << error.toStdString();
        return registry.Add(spec, &error);
    }

    // Looks the OID up in the first device's model. The index also fits the second device, since
    // both are made from TEST-1. An OID the model lacks gives -1.
    int Index(const char *text) const
    {
        const auto name = Oid(text);
        return first->Model().Find(name.data(), name.size());
    }

    // Reads the device's current value and formats it by the type letter of the object at the same
    // index.
    QString Text(SimDevice *device, const char *oidText)
    {
        MibValue value;
        const int index = Index(oidText);
        EXPECT_TRUE(device->Value(index, &value));
        return ValueText(device->Model().Objects()[index].letter, value);
    }

    ModelCatalog catalog;
    // Declared after catalog because members are initialised in that order and the registry is
    // built from it. The catalog is still empty then; SetUp adds the model before it makes
    // devices.
    DeviceRegistry registry{catalog};
    SimDevice *first = nullptr;
    SimDevice *second = nullptr;
};

TEST_F(ApsimDevices, ValuesComeFromEachDevicesOwnAttributes)
{
    EXPECT_EQ(Text(first, "1.3.6.1.2.1.1.1.0"), "TEST ONE at 127.1.0.1");
    EXPECT_EQ(Text(second, "1.3.6.1.2.1.1.1.0"), "TEST ONE at 127.1.0.2");
    EXPECT_EQ(Text(first, "1.3.6.1.2.1.2.2.1.6.1"), MacText(first->Spec().mac));
    EXPECT_NE(first->Spec().mac, second->Spec().mac);
    // The model file writes this constant as spaced hex pairs; its text form has no spaces.
    EXPECT_EQ(Text(first, "1.3.6.1.2.1.2.2.1.6.2"), "001122334455");
}

TEST_F(ApsimDevices, WritesStayWithTheirDeviceAndBoundWritesChangeTheAttribute)
{
    // Both devices start with the model's 7. Writing 9 to the first and still reading 7 from the
    // second shows that the model's value is a starting value and not shared storage.
    MibValue seven;
    ParseValue('i', "9", &seven);
    QString error;
    ASSERT_TRUE(first->Write(Index("1.3.6.1.4.1.38517.10.37.98.1.1.0"), seven, &error));
    EXPECT_EQ(Text(first, "1.3.6.1.4.1.38517.10.37.98.1.1.0"), "9");
    EXPECT_EQ(Text(second, "1.3.6.1.4.1.38517.10.37.98.1.1.0"), "7");

    // sysName is bound to ${name}, so a write to the object has to reach the device's spec as
    // well.
    MibValue name;
    ParseValue('s', "Gate", &name);
    ASSERT_TRUE(first->Write(Index("1.3.6.1.2.1.1.5.0"), name, &error));
    EXPECT_EQ(first->Spec().name, "Gate");
}

TEST_F(ApsimDevices, AddressAndMacChangesKeepTheRegistryUniqueAndFindable)
{
    QString error;
    EXPECT_FALSE(first->SetAttribute(Attribute::Ip, "127.1.0.2", &error));
    EXPECT_EQ(error, "address 127.1.0.2 is taken");
    ASSERT_TRUE(first->SetAttribute(Attribute::Ip, "127.1.0.9", &error));
    // The registry has to follow a change made on the device itself: the new address finds it and
    // the old one finds nothing.
    EXPECT_EQ(registry.Find(0x7F010009), first);
    EXPECT_EQ(registry.Find(0x7F010001), nullptr);

    EXPECT_FALSE(first->SetAttribute(Attribute::Mac, MacText(second->Spec().mac), &error));
    ASSERT_TRUE(first->SetAttribute(Attribute::Mac, "0A0B0C0D0E0F", &error));
    // FindMac takes the six raw bytes, while SetAttribute takes the MAC as text.
    EXPECT_EQ(registry.FindMac(QByteArray::fromHex("0A0B0C0D0E0F")), first);

    EXPECT_TRUE(registry.Remove(0x7F010009));
    EXPECT_EQ(registry.FindMac(QByteArray::fromHex("0A0B0C0D0E0F")), nullptr);
    EXPECT_EQ(registry.Count(), 1);
}

TEST(ApsimLineSyntax, WordsQuotesAndCommentsRoundTrip)
{
    QStringList words;
    // A quoted part joins the word it stands in, so name="..." stays one word. Outside quotes a
    // backslash is an ordinary character, and an unquoted # drops the rest of the line.
    ASSERT_TRUE(SplitWords(R"(add name="AP \"one\"" location=a\b # tail)", &words));
    EXPECT_EQ(words, QStringList({"add", "name=AP \"one\"", "location=a\\b"}));
    // Words that would not survive unquoted: an empty one would vanish, a space would split it and
    // # would start a comment. The last also needs its backslash and newline escaped. SplitWords
    // has to replace what the list held before, as the same list is used throughout.
    for (const QString &word : {QString(), QString("two words"), QString("#"), QString("a\\b\n")}) {
        ASSERT_TRUE(SplitWords(QuoteWord(word), &words));
        EXPECT_EQ(words, QStringList({word}));
    }
    // Inside quotes an unknown escape is an error and is not taken literally.
    EXPECT_FALSE(SplitWords(R"("bad \q escape")", &words));
}

} // namespace

namespace {

struct IncludeCase
{
    const char *line;
    bool loads;
};

} // namespace

// A model file takes the lines of a file beside it; a name with a folder or
// a missing file is refused with its line.
TEST(ApsimModelTemplate, IncludeTakesTheLinesOfAFileBesideIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile part(dir.filePath(QStringLiteral("TEST-1.part")));
    ASSERT_TRUE(part.open(QIODevice::WriteOnly));
    // The part has no header or private line of its own. Its "P." takes the prefix of the model
    // that includes it, so P.9.1.0 becomes 1.3.6.1.4.1.38517.10.37.98.9.1.0.
    part.write("P.9.1.0 i rw 42\nP.9.2.0 i rw 0\naction P.9.2.0 1 restore v=P.9.1.0\n");
    // Closing flushes the text to disk before Load reads it.
    part.close();
    for (const IncludeCase &c : {IncludeCase{"include TEST-1.part", true}, IncludeCase{"include ../TEST-1.part", false},
                                 IncludeCase{"include missing.part", false}}) {
        QFile file(dir.filePath(QStringLiteral("TEST-1.mib")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The model text ends with a newline after "end", so the include starts on a line of its
        // own, outside the table.
        file.write(QByteArray(kSmallModel) + c.line + "\n");
        file.close();
        QString error;
        const auto model = ModelTemplate::Load(file.fileName(), &error);
        EXPECT_EQ(model != nullptr, c.loads) << c.line << " " << error.toStdString();
        if (model) {
            const auto name = Oid("1.3.6.1.4.1.38517.10.37.98.9.1.0");
            EXPECT_GE(model->Find(name.data(), name.size()), 0);
        } else {
            EXPECT_TRUE(error.contains(QLatin1String("include"))) << error.toStdString();
        }
    }
}

// A model may take another model's whole file, which includes its own
// sections, and give header lines of its own after it; a file that includes
// itself is refused.
TEST(ApsimModelTemplate, AModelTakesAnotherModelsFileWithItsSectionsUnderItsOwnHeader)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The file closes when the lambda returns, so its text is on disk before a later Load. The
    // lambda returns nothing, as ASSERT_TRUE requires.
    const auto write = [&dir](const char *name, const QByteArray &text) {
        QFile file(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };
    write("TEST-1.part", "P.9.1.0 i rw 42\n");
    write("TEST-1.mib", QByteArray(kSmallModel) + "include TEST-1.part\n");
    // The include comes first, so the header lines after it replace those of TEST-1. model-name is
    // not repeated and stays "TEST ONE".
    write("TEST-2.mib", "include TEST-1.mib\nmodel TEST-2\nfirmware v2\ndescription \"Test #2 device\"\n");
    write("LOOP.mib", "include LOOP.mib\n");
    QString error;
    const auto model = ModelTemplate::Load(dir.filePath(QStringLiteral("TEST-2.mib")), &error);
    ASSERT_TRUE(model) << error.toStdString();
    EXPECT_EQ(model->Model(), QStringLiteral("TEST-2"));
    EXPECT_EQ(model->ModelName(), QStringLiteral("TEST ONE"));
    EXPECT_EQ(model->Firmware(), QStringLiteral("v2"));
    EXPECT_EQ(model->Description(), QStringLiteral("Test #2 device"));
    // The first object comes through two levels of include, TEST-2.mib to TEST-1.mib to
    // TEST-1.part; the second is from TEST-1.mib itself.
    for (const char *name : {"1.3.6.1.4.1.38517.10.37.98.9.1.0", "1.3.6.1.4.1.38517.10.37.98.1.1.0"}) {
        const auto oid = Oid(name);
        EXPECT_GE(model->Find(oid.data(), oid.size()), 0) << name;
    }
    error.clear();
    EXPECT_FALSE(ModelTemplate::Load(dir.filePath(QStringLiteral("LOOP.mib")), &error));
    EXPECT_TRUE(error.contains(QLatin1String("cannot include LOOP.mib"))) << error.toStdString();
}

// Each model's device sends its log in the form that model's log page
// reads: the time, the model's separator (" | " on the TRX-5720, a TAB on
// the others), then "[TYPE]" and the message; a line given by hand is sent
// as it was given.
TEST(ApsimModelCatalog, EachModelsLogComesInItsOwnForm)
{
    ModelCatalog catalog;
    QString error;
    ASSERT_TRUE(catalog.LoadFolder(APSIM_MODELS_DIR, &error)) << error.toStdString();
    DeviceRegistry registry(catalog);
    const struct
    {
        const char *model;
        const char *separator;
    } cases[] = {
        {"TRV-4610", "\t"}, {"TRV-9150", "\t"}, {"TRV-6830", "\t"}, {"TRV-6840", "\t"}, {"TRX-5720", " | "},
    };
    quint32 ip = 0x7F010001;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.model);
        DeviceSpec spec;
        ASSERT_TRUE(registry.Defaults(QLatin1String(c.model), ip++, &spec, &error)) << error.toStdString();
        SimDevice *device = registry.Add(spec, &error);
        ASSERT_NE(device, nullptr) << error.toStdString();
        // The separator is escaped because the bar in " | " would otherwise mean alternation. The
        // day may be padded with a space, as in "Feb  2", and the message has to follow the
        // bracket with no space between.
        const QRegularExpression form(QStringLiteral("^([A-Z][a-z]{2} [ 0-9]\\d \\d\\d:\\d\\d:\\d\\d)%1\\[([A-Z]+)\\](\\S.*)$")
                                          .arg(QRegularExpression::escape(QLatin1String(c.separator))));
        // The log ends with a newline; skipping empty parts keeps that from counting as a fourth
        // line.
        const QStringList lines = QString::fromUtf8(DeviceFiles::LogOf(*device)).split(u'\n', Qt::SkipEmptyParts);
        EXPECT_EQ(lines.size(), 3);
        for (const QString &line : lines)
            EXPECT_TRUE(form.match(line).hasMatch()) << line.toStdString();

        // The line has a TAB even for the TRX-5720, whose own separator is " | ", so a rewritten
        // separator would show. The comparison is with the whole log: the given line takes the
        // place of the three generated ones.
        const QString given = QStringLiteral("Feb  2 02:02:02\t[SYSTEM]given by hand");
        EXPECT_EQ(FilesCommand(*device, {QStringLiteral("files"), QStringLiteral("log-line"), given}), QStringLiteral("ok"));
        EXPECT_EQ(DeviceFiles::LogOf(*device), given.toUtf8() + '\n');
    }
}

TEST(ApsimModelTemplate, ALogSeparatorIsOneLineWithoutABracket)
{
    const QString header = QStringLiteral("model M\nmodel-name M\nsysobjectid 1.3.6.1.4.1.1\n");
    QString error;
    auto model = ModelTemplate::Parse(header, &error);
    ASSERT_TRUE(model) << error.toStdString();
    // Without a log-separator line the model falls back to a TAB.
    EXPECT_EQ(model->LogSeparator(), QStringLiteral("\t"));
    model = ModelTemplate::Parse(header + QStringLiteral("log-separator \" | \"\n"), &error);
    ASSERT_TRUE(model) << error.toStdString();
    EXPECT_EQ(model->LogSeparator(), QStringLiteral(" | "));
    // Refused are an empty separator, one with the "[" that opens the type field, and one whose
    // quoted \n escape becomes a line break, which would split a log entry in two.
    for (const char *bad : {"log-separator \"\"\n", "log-separator \" [ \"\n", "log-separator \"a\\nb\"\n"}) {
        EXPECT_FALSE(ModelTemplate::Parse(header + QLatin1String(bad), &error)) << bad;
        EXPECT_TRUE(error.startsWith(QStringLiteral("line 4: a log separator"))) << error.toStdString();
    }
}
