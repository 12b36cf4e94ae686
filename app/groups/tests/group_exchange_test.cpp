/*
 * Round-trips the device inventory and the groups through XML files: Export writes a file from the
 * database, Read parses it into a GroupFileContent, and Import applies that content to the tables.
 * The tests on GroupExchangeTest run on both database backends from the same three devices and
 * four groups, and several compare a snapshot of the groups taken before an export with one taken
 * after the import. The tests on HostileFileTest use an embedded database and give Read malformed
 * or unusual files, checking the error text, the stored text, or that a failed import changes no
 * rows. The last test checks the address formats alone, without a database.
 */
#include "app/groups/group_exchange.h"

#include "../../../db/tests/schema_test_support.h"
#include "app/groups/group_store.h"
#include "group_test_support.h"
#include "platform/ado_recordset.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace groupstest;

namespace {

// Passed to Read as the category for a group element without a Flag attribute. That is how
// <aPlain> in the missing-member test ends up in category 1.
constexpr int kFirstCategory = 1;

// Every group with what the file carries of it, GroupIDs aside, in name order.
QStringList GroupSnapshot(CADODatabase &db)
{
    // GroupIDs stay out of the rows because a group that was deleted and imported again may get a
    // new one. Two snapshots can then be compared directly across a delete and an import.
    CGroupStore store(db);
    QStringList rows;
    for (const GroupRecord &group : store.AllGroups()) {
        QStringList macs;
        CADORecordset rs(&db);
        // Members are listed by MAC address, the key by which the file names a device, so the
        // snapshot shows exactly what the file has to carry.
        rs.Open(QStringLiteral("SELECT MacAddress FROM DeviceTable WHERE DeviceID IN "
                               "(SELECT DeviceID FROM DeviceToGroupTable WHERE GroupID=?)"),
                {group.groupId});
        for (; !rs.IsEOF(); rs.MoveNext())
            macs << rs.GetFieldValue(0).toString();
        // The query has no ORDER BY, so without this sort the same members could give two
        // different rows.
        std::sort(macs.begin(), macs.end());
        // The fields are joined with '|'. Floor in category 1 starts with "Floor@1|" and ends with
        // "|0011223344A1"; Floor in category 2 ends with "|0011223344A1,0011223344B2".
        rows << QStringList{group.name + QLatin1Char('@') + QString::number(group.category), group.description,
                            group.createBy, group.createDate.toString(Qt::ISODate), macs.join(QLatin1Char(','))}
                    .join(QLatin1Char('|'));
    }
    // Sorting the finished rows makes the comparison independent of the order in which AllGroups
    // lists the groups, which may change once they are created anew.
    std::sort(rows.begin(), rows.end());
    return rows;
}

QString DeviceField(CADODatabase &db, int deviceId, const QString &column)
{
    // A missing row gives an empty string, just like an empty column. Tests that expect QString()
    // therefore also check another column of the same device.
    CADORecordset rs(&db);
    rs.Open(QStringLiteral("SELECT * FROM DeviceTable WHERE DeviceID=?"), {deviceId});
    return rs.IsEOF() ? QString() : rs.GetFieldValue(column).toString();
}

QByteArray ReadAll(const QString &path)
{
    // A file that cannot be opened reads as empty. A check that some text is absent would pass on
    // it, so such checks stand beside one that requires text to be present.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// xmllint's verdict on a file: 0 when it is well-formed.
int XmlLint(const QString &path)
{
    // QProcess::execute returns a negative value when the program cannot be started, so checks for
    // 0 also fail on a machine without xmllint.
    return QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
}

// Builds one inventory entry whose arguments go into the XML as they are, without escaping. The
// malformed-file cases rely on this to place a bad address, mask, type or password in an otherwise
// complete device.
QByteArray DeviceXml(const QByteArray &mac, const QByteArray &ip = "10.0.0.9", const QByteArray &mask = "255.255.255.0",
                     const QByteArray &type = "0", const QByteArray &password = QByteArray())
{
    // Only a null password selects the default, "pw" in enciphered form. Any other value is
    // written unchanged, which lets a test pass "XYZ" as text that cannot be deciphered.
    const QByteArray cipher =
        password.isNull() ? EncryptString(QStringLiteral("pw"), BuiltInCipherKeyTable()).toLatin1() : password;
    return "<aDevice><aModelName>TRV-4610</aModelName><aIpAddress>" + ip
           + "</aIpAddress><aDeviceName>ap</aDeviceName><aMacAddress>" + mac + "</aMacAddress><aNetMask>" + mask
           + "</aNetMask><afwversion>1.0</afwversion><aLocation>Hall</aLocation><aType>" + type
           + "</aType><aUserName>root</aUserName><aPassword>" + cipher + "</aPassword></aDevice>";
}

QByteArray FileXml(const QByteArray &devices, const QByteArray &groups)
{
    // Both parts are always written, even when their content is empty. Tests for a file that lacks
    // one of them spell out the XML themselves.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root><aSystemGroup>" + devices + "</aSystemGroup><aCustomGroup>"
           + groups + "</aCustomGroup></Root>";
}

// Device A is in both groups named Floor, B is in Floor of category 2 and in the groups of
// categories 3 and 4, and C is in none. Counts in the tests follow from this, such as 2 + 3 = 5
// memberships in a groups-only export.
class GroupExchangeTest : public schematest::SchemaDatabaseTest
{
protected:
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function. Without this
        // check the lines below would go on to use a database that may not be ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Apostrophes, umlauts and Chinese characters in the device fields make the tests cover
        // SQL parameters, XML escaping and UTF-8 together.
        DeviceRow a{QStringLiteral("0011223344A1")};
        a.name = QStringLiteral("O'Brien's AP");
        a.location = QStringLiteral("B\u00fcro 2");
        a.password = QStringLiteral("p@ss'w\u00f6rd");
        DeviceRow b{QStringLiteral("0011223344B2")};
        b.ip = QStringLiteral("10.0.0.2");
        b.name = QStringLiteral("Z\u00fcrich \u5927\u697c");
        // An empty password has to come back from a round trip as empty, not as the enciphered
        // form of an empty text.
        b.password = QString();
        DeviceRow c{QStringLiteral("0011223344C3")};
        c.ip = QStringLiteral("10.0.0.3");
        // Devices and the user come before the groups because AddGroup takes their ids.
        m_a = AddDevice(m_db, a);
        m_b = AddDevice(m_db, b);
        m_c = AddDevice(m_db, c);
        const int user = AddUser(m_db, QStringLiteral("mia"));
        // Two groups share a name but not a category, so code that looks a group up by name alone
        // would mix up their members.
        m_floorRegion = AddGroup(m_db, QStringLiteral("Floor"), 1, {user}, {m_a});
        m_floorBuilding = AddGroup(m_db, QStringLiteral("Floor"), 2, {kSharedUserId}, {m_a, m_b});
        m_south = AddGroup(m_db, QStringLiteral("Geb\u00e4ude_S\u00fcd"), 3, {}, {m_b});
        // A group of no category the tree shows keeps that category too.
        AddGroup(m_db, QStringLiteral("Orphan"), 4, {}, {m_b});
        // Puts quotes, angle brackets and an ampersand into the description, characters that XML
        // has to escape for the text to return unchanged.
        m_db.Execute(QStringLiteral("UPDATE GroupTable SET Description=?, CreateBy=? WHERE GroupID=?"),
                     {QStringLiteral("O'Neil \"x\" <y> & z"), QStringLiteral("j\u00f6rg"), m_south});
    }

    QString Path(const QString &name) const { return m_dir.filePath(name); }

    GroupFileContent ReadFile(const QString &path)
    {
        GroupFileContent content;
        // A separate exchange object reads the file, so nothing held by the one that exported it
        // can help. A refused file is recorded as a failure with its error text, but the test
        // continues with whatever content was read.
        CGroupExchange exchange(m_db, BuiltInCipherKeyTable());
        EXPECT_TRUE(exchange.Read(path, kFirstCategory, content)) << exchange.ErrorText().toStdString();
        return content;
    }

    void DeleteAllGroups()
    {
        // Deletes through the store rather than with plain SQL, because DeleteGroup also removes
        // the memberships and clears the managed bit of devices left without a group. The ASSERT
        // leaves only this helper, not the calling test.
        CGroupStore store(m_db);
        for (const GroupRecord &group : store.AllGroups())
            ASSERT_TRUE(store.DeleteGroup(group.groupId));
    }

    QTemporaryDir m_dir;
    // Ids handed out by the database during SetUp. They stay 0 if SetUp returns early.
    int m_a = 0;
    int m_b = 0;
    int m_c = 0;
    int m_floorRegion = 0;
    int m_floorBuilding = 0;
    int m_south = 0;
};

} // namespace

// Device passwords are kept enciphered in the table; the file carries the
// password enciphered once, not the stored form enciphered again.
TEST_P(GroupExchangeTest, AStoredPasswordTravelsAsThePasswordItself)
{
    // Writes the enciphered form straight into the table, so the starting point does not depend on
    // how AddDevice stores a password.
    m_db.Execute(QStringLiteral("UPDATE DeviceTable SET AccessPassword=? WHERE DeviceID=?"),
                 {EncryptString(QStringLiteral("s3cret"), BuiltInCipherKeyTable()), m_c});
    const QString path = Path(QStringLiteral("stored.xml"));
    CGroupExchange exchange(m_db, BuiltInCipherKeyTable());
    // The first flag asks for the device inventory, the second for the groups. Only the inventory
    // is written here.
    ASSERT_TRUE(exchange.Export(path, true, false)) << exchange.ErrorText().toStdString();
    // Read hands passwords back deciphered. Had Export enciphered the stored text a second time,
    // deciphering once would give the cipher text of "s3cret" and the list below would lack the
    // word itself.
    const GroupFileContent content = ReadFile(path);
    QStringList passwords;
    for (const ExchangeDevice &device : content.devices)
        passwords << device.accessPassword;
    EXPECT_TRUE(passwords.contains(QStringLiteral("s3cret"))) << passwords.join(QLatin1Char(',')).toStdString();
}

TEST_P(GroupExchangeTest, GroupsSurviveExportDeleteAndImport)
{
    // Has to be taken before the groups are deleted, as it is what the import must reproduce.
    const QStringList before = GroupSnapshot(m_db);
    const QString path = Path(QStringLiteral("groups.xml"));
    CGroupExchange exchange(m_db, BuiltInCipherKeyTable());
    ASSERT_TRUE(exchange.Export(path, true, true)) << exchange.ErrorText().toStdString();
    EXPECT_EQ(XmlLint(path), 0) << ReadAll(path).constData();
    const QByteArray text = ReadAll(path);
    // A group's element is named 'a' followed by the group name, and the trailing space shows that
    // attributes follow. Umlauts stand in the element name as plain UTF-8.
    EXPECT_TRUE(text.contains("<aFloor ")) << text.constData();
    EXPECT_TRUE(text.contains(QStringLiteral("<aGeb\u00e4ude_S\u00fcd ").toUtf8())) << text.constData();
    // The password travels enciphered, never in the clear.
    EXPECT_FALSE(text.contains("p@ss")) << text.constData();

    // Only the groups go; the three devices stay. The import therefore has to create groups and
    // memberships anew while updating device rows that already exist.
    DeleteAllGroups();
    EXPECT_EQ(CountRows(m_db, QStringLiteral("SELECT * FROM DeviceToGroupTable")), 0);
    // A's type falls back to 0 because the managed bit was all it had, and that bit goes with the
    // last membership.
    EXPECT_EQ(DeviceType(m_db, m_a), 0);
    // Changes three columns so the effect of the import shows: the password and IsActive must be
    // overwritten, while the location must keep "moved".
    m_db.Execute(QStringLiteral("UPDATE DeviceTable SET Location=?, AccessPassword=?, IsActive=? WHERE DeviceID=?"),
                 {QStringLiteral("moved"), QStringLiteral("changed"), 0, m_a});

    const GroupFileContent content = ReadFile(path);
    // Three devices and four groups, the fourth being Orphan, whose category 4 is accepted on
    // reading too.
    EXPECT_EQ(content.devices.size(), 3);
    EXPECT_EQ(content.groups.size(), 4);
    // Import returns the members it found no device for, so an empty list means that every
    // membership was restored.
    EXPECT_TRUE(exchange.Import(content).isEmpty());

    EXPECT_EQ(GroupSnapshot(m_db), before);
    // Stored enciphered, as every device password is.
    EXPECT_EQ(PlainSecret(DeviceField(m_db, m_a, QStringLiteral("AccessPassword")), BuiltInCipherKeyTable()),
              QStringLiteral("p@ss'w\u00f6rd"));
    // Together with the check before it, this shows that the column holds something other than the
    // plain password which still deciphers to it.
    EXPECT_NE(DeviceField(m_db, m_a, QStringLiteral("AccessPassword")), QStringLiteral("p@ss'w\u00f6rd"));
    EXPECT_EQ(DeviceField(m_db, m_b, QStringLiteral("AccessPassword")), QString());
    EXPECT_EQ(DeviceField(m_db, m_b, QStringLiteral("DeviceName")), QStringLiteral("Z\u00fcrich \u5927\u697c"));
    EXPECT_EQ(DeviceField(m_db, m_a, QStringLiteral("IsActive")), QStringLiteral("1"));
    // The location is written but not read back.
    EXPECT_EQ(DeviceField(m_db, m_a, QStringLiteral("Location")), QStringLiteral("moved"));
    // The import sets the managed bit again once A is back in a group.
    EXPECT_EQ(DeviceType(m_db, m_a) & kManagedTypeBit, kManagedTypeBit);
    // Still three rows, since imported devices are matched to existing ones by MAC address instead
    // of being added again.
    EXPECT_EQ(CountRows(m_db, QStringLiteral("SELECT * FROM DeviceTable")), 3);
}

TEST_P(GroupExchangeTest, AGroupsOnlyFileCarriesEachMemberOncePerGroup)
{
    const QString path = Path(QStringLiteral("custom.xml"));
    CGroupExchange exchange(m_db, BuiltInCipherKeyTable());
    // Groups without the inventory. The file then has to carry whole <aDevice> entries for the
    // members, not just their addresses.
    ASSERT_TRUE(exchange.Export(path, false, true)) << exchange.ErrorText().toStdString();
    EXPECT_EQ(XmlLint(path), 0);
    // A in two groups, B in three; C in none.
    EXPECT_EQ(ReadAll(path).count("<aDevice>"), 5);
    // C belongs to no group, so nothing in a groups-only file mentions it.
    EXPECT_FALSE(ReadAll(path).contains("0011223344C3"));

    const QStringList before = GroupSnapshot(m_db);
    DeleteAllGroups();
    EXPECT_TRUE(exchange.Import(ReadFile(path)).isEmpty());
    EXPECT_EQ(GroupSnapshot(m_db), before);
    // A appears twice in the file and B three times, yet neither repeat adds a row to the device
    // table.
    EXPECT_EQ(CountRows(m_db, QStringLiteral("SELECT * FROM DeviceTable")), 3);
}

TEST_P(GroupExchangeTest, AnExportOfNeitherPartIsAnEmptyInventory)
{
    const QString path = Path(QStringLiteral("none.xml"));
    CGroupExchange exchange(m_db, BuiltInCipherKeyTable());
    // Asking for neither part still succeeds and leaves a well-formed file rather than none.
    ASSERT_TRUE(exchange.Export(path, false, false));
    const QByteArray text = ReadAll(path);
    EXPECT_TRUE(text.contains("<Root>")) << text.constData();
    // The inventory element is written empty, while the groups element is left out altogether. The
    // search for the latter has no angle bracket, so it would find an opening or a closing tag.
    EXPECT_TRUE(text.contains("<aSystemGroup/>")) << text.constData();
    EXPECT_FALSE(text.contains("aCustomGroup")) << text.constData();
    EXPECT_EQ(XmlLint(path), 0);
}

// Every name the group dialog takes goes out and comes back as it was.
TEST_P(GroupExchangeTest, NamesOfAnyCharactersSurviveExportAndImport)
{
    // Group names become element names, where spaces, leading digits, '&', '<' and quotes are not
    // allowed. The last two names look like escapes themselves and must return literally: 0x41 is
    // 'A', but "Floor_x0041_" may not come back as "FloorA".
    for (const QString &name : {QStringLiteral("HQ Building A"), QStringLiteral("2nd floor"), QStringLiteral("R&D"),
                                QStringLiteral("<lab> \"B\""), QStringLiteral("Bob's"), QStringLiteral("a:b"),
                                QStringLiteral("Z\u00fcrich \u5927\u697c"), QStringLiteral("\u0132sselmeer"),
                                QStringLiteral("_x0020_"), QStringLiteral("Floor_x0041_")})
        AddGroup(m_db, name, 1, {}, {m_c});
    // Covers 14 groups, the ten names above and the four from SetUp.
    const QStringList before = GroupSnapshot(m_db);
    const QString path = Path(QStringLiteral("names.xml"));
    CGroupExchange exchange(m_db, BuiltInCipherKeyTable());
    ASSERT_TRUE(exchange.Export(path, true, true)) << exchange.ErrorText().toStdString();
    EXPECT_EQ(XmlLint(path), 0) << ReadAll(path).constData();
    // Names that were element names before stand as they did.
    EXPECT_TRUE(ReadAll(path).contains("<aFloor ")) << ReadAll(path).constData();

    DeleteAllGroups();
    EXPECT_TRUE(exchange.Import(ReadFile(path)).isEmpty());
    EXPECT_EQ(GroupSnapshot(m_db), before);
}

TEST_P(GroupExchangeTest, AnExportRefusedLeavesAnExistingFileAsItWas)
{
    // The description set below ends in the control character U+0007, which XML 1.0 cannot hold
    // even as a character reference. Export has to refuse the group instead of writing a file no
    // parser accepts.
    const int bell = AddGroup(m_db, QStringLiteral("Bell"), 1);
    m_db.Execute(QStringLiteral("UPDATE GroupTable SET Description=? WHERE GroupID=?"), {QStringLiteral("ring\a"), bell});
    // The file exists beforehand with known content, so the check on its bytes shows that a
    // refused export neither truncates nor replaces it.
    const QString path = awtest::WriteFile(m_dir, QStringLiteral("kept.xml"), "<Root/>");
    CGroupExchange exchange(m_db, BuiltInCipherKeyTable());
    EXPECT_FALSE(exchange.Export(path, true, true));
    // The message names the group in quotes, so a user can find the one that blocks the export.
    EXPECT_TRUE(exchange.ErrorText().contains(QStringLiteral("\"Bell\""))) << exchange.ErrorText().toStdString();
    EXPECT_EQ(ReadAll(path), QByteArray("<Root/>"));
    // Without the groups part the remark does not matter.
    EXPECT_TRUE(exchange.Export(path, true, false));
}

// A file may write a MAC address in any of its usual forms; the device it
// names is the one the table keeps under its 12 upper-case digits.
TEST_P(GroupExchangeTest, AddressesOfAFileMeetTheirDevicesInTheStoredForm)
{
    // Uses dashes, bare lower-case digits and colons for the devices. The group lists the new
    // device twice in different spellings, which must count as one member.
    const QString path = awtest::WriteFile(
        m_dir, QStringLiteral("forms.xml"),
        FileXml(DeviceXml("00-11-22-33-44-c3", "10.0.0.33") + DeviceXml("0011223344b2", "10.0.0.22")
                    + DeviceXml("02:4e:56:00:00:01", "10.0.0.44"),
                "<aLab Flag=\"1\"><aMacAddress>00:11:22:33:44:a1</aMacAddress>"
                "<aMacAddress>02-4E-56-00-00-01</aMacAddress><aMacAddress>024e56000001</aMacAddress></aLab>"));
    CGroupExchange exchange(m_db, BuiltInCipherKeyTable());
    EXPECT_TRUE(exchange.Import(ReadFile(path)).isEmpty());
    // Two entries match B and C, and the third is new: 3 + 1 = 4 rows.
    EXPECT_EQ(CountRows(m_db, QStringLiteral("SELECT * FROM DeviceTable")), 4);
    EXPECT_EQ(DeviceField(m_db, m_c, QStringLiteral("IPAddress")), QStringLiteral("10.0.0.33"));
    EXPECT_EQ(DeviceField(m_db, m_b, QStringLiteral("IPAddress")), QStringLiteral("10.0.0.22"));
    // The lower-case, dashed spelling in the file finds C but does not replace the stored form of
    // its address.
    EXPECT_EQ(DeviceField(m_db, m_c, QStringLiteral("MacAddress")), QStringLiteral("0011223344C3"));
    CADORecordset rs(&m_db);
    // Looks the new device up by IP address, because the form in which its MAC address was stored
    // is what is being checked.
    rs.Open(QStringLiteral("SELECT DeviceID, MacAddress FROM DeviceTable WHERE IPAddress=?"), {QStringLiteral("10.0.0.44")});
    ASSERT_FALSE(rs.IsEOF());
    const int added = rs.GetFieldValue(0).toInt();
    EXPECT_EQ(rs.GetFieldValue(1).toString(), QStringLiteral("024E56000001"));
    const int lab = CGroupStore(m_db).FindGroup(QStringLiteral("Lab"), 1).groupId;
    ASSERT_GE(lab, 0);
    // Of the three addresses in the group, the last two are the same device, leaving A and the
    // added one. A is found although the file's inventory does not list it, since it is already in
    // the table.
    EXPECT_EQ(GroupDevices(m_db, lab), (QList<int>{m_a, added}));

    // What is no MAC address once its separators are gone is refused with
    // its line and group.
    const QString bad = awtest::WriteFile(
        m_dir, QStringLiteral("bad.xml"),
        "<Root><aCustomGroup>\n<aLab Flag=\"1\">\n<aMacAddress>02-4e-56-00-00-0g</aMacAddress>\n</aLab>\n"
        "</aCustomGroup></Root>");
    GroupFileContent content;
    EXPECT_FALSE(exchange.Read(bad, kFirstCategory, content));
    // The first line of the file holds the two opening tags, the second <aLab> and the third the
    // address whose last character is no hexadecimal digit.
    EXPECT_TRUE(exchange.ErrorText().startsWith(QStringLiteral("Line 3:"))) << exchange.ErrorText().toStdString();
    EXPECT_TRUE(exchange.ErrorText().contains(QStringLiteral("\"02-4e-56-00-00-0g\" in the group \"Lab\"")))
        << exchange.ErrorText().toStdString();
}

TEST_P(GroupExchangeTest, AnExistingGroupIsReplacedOnlyWithTheInventory)
{
    // The file: Floor of Region with B (instead of A), and a new group.
    const QByteArray groups = "<aFloor Flag=\"1\"><aMacAddress>0011223344B2</aMacAddress></aFloor>"
                              "<aNew Flag=\"1\"><aMacAddress>0011223344A1</aMacAddress></aNew>";
    // Has no <aSystemGroup>, the only difference in kind from the second file. The groups are the
    // same in both.
    const QString withoutInventory = awtest::WriteFile(
        m_dir, QStringLiteral("groups-only.xml"), "<Root><aCustomGroup>" + groups + "</aCustomGroup></Root>");
    CGroupExchange exchange(m_db, BuiltInCipherKeyTable());
    EXPECT_TRUE(exchange.Import(ReadFile(withoutInventory)).isEmpty());
    // Without the inventory an existing group keeps its members, so Floor still holds A although
    // the file names B. The group that did not exist is created all the same.
    EXPECT_EQ(GroupDevices(m_db, m_floorRegion), QList<int>{m_a});
    const int added = CGroupStore(m_db).FindGroup(QStringLiteral("New"), 1).groupId;
    ASSERT_GE(added, 0);
    EXPECT_EQ(GroupDevices(m_db, added), QList<int>{m_a});

    const QString withInventory = awtest::WriteFile(
        m_dir, QStringLiteral("both.xml"), FileXml(DeviceXml("0011223344B2", "10.0.0.2"), groups));
    EXPECT_TRUE(exchange.Import(ReadFile(withInventory)).isEmpty());
    // With the inventory the file's member list replaces the old one: A leaves Floor of category 1
    // and B takes its place. The lists are not merged.
    EXPECT_EQ(GroupDevices(m_db, m_floorRegion), QList<int>{m_b});
    // The group of the same name in Building is untouched.
    EXPECT_EQ(GroupDevices(m_db, m_floorBuilding), (QList<int>{m_a, m_b}));
    EXPECT_EQ(DeviceField(m_db, m_b, QStringLiteral("IPAddress")), QStringLiteral("10.0.0.2"));
}

TEST_P(GroupExchangeTest, AMemberWithoutADeviceIsReportedAndTheGroupStillMade)
{
    // Neither address in <aLab> has a device in the table, and the file brings no inventory that
    // could add one.
    const QString path = awtest::WriteFile(
        m_dir, QStringLiteral("missing.xml"),
        "<Root><aCustomGroup><aLab Flag=\"3\" Description=\"lab\" CreateDate=\"2023-12-24T18:00:00\">"
        "<aMacAddress>00:11:22:33:44:E5</aMacAddress><aMacAddress>AABBCCDDEEFF</aMacAddress></aLab>"
        "<aPlain><aMacAddress>0011223344C3</aMacAddress></aPlain></aCustomGroup></Root>");
    CGroupExchange exchange(m_db, BuiltInCipherKeyTable());
    // Missing devices do not make the import fail. They come back as a list, in file order here,
    // and the groups are still created.
    const QList<MissingMember> missing = exchange.Import(ReadFile(path));
    const GroupRecord lab = CGroupStore(m_db).FindGroup(QStringLiteral("Lab"), 3);
    ASSERT_GE(lab.groupId, 0);
    ASSERT_EQ(missing.size(), 2);
    // Named in the stored form.
    EXPECT_EQ(missing.at(0).macAddress, QStringLiteral("0011223344E5"));
    EXPECT_EQ(missing.at(1).macAddress, QStringLiteral("AABBCCDDEEFF"));
    // The report carries the id of the group just created, so the caller can tell which group
    // lacks the device.
    EXPECT_EQ(missing.at(1).groupId, lab.groupId);
    EXPECT_EQ(lab.description, QStringLiteral("lab"));
    // CreateDate has no zone offset and equals a QDateTime built without one, that is, in local
    // time.
    EXPECT_EQ(lab.createDate, QDateTime(QDate(2023, 12, 24), QTime(18, 0)));
    // A group without Flag goes to the first category.
    const int plain = CGroupStore(m_db).FindGroup(QStringLiteral("Plain"), 1).groupId;
    ASSERT_GE(plain, 0);
    EXPECT_EQ(GroupDevices(m_db, plain), QList<int>{m_c});
    // C was in no group before, so the managed bit is the only one set after it joins.
    EXPECT_EQ(DeviceType(m_db, m_c), kManagedTypeBit);
}

TEST_P(GroupExchangeTest, AnExistingDeviceIsOverwrittenByItsAddress)
{
    // Gives C an empty mask and type 4, and adds a device whose address is not in the table.
    const QString path = awtest::WriteFile(
        m_dir, QStringLiteral("devices.xml"),
        "<Root><aSystemGroup>" + DeviceXml("0011223344C3", "192.168.7.7", "", "4") + DeviceXml("0011223344D4")
            + "</aSystemGroup></Root>");
    CGroupExchange exchange(m_db, BuiltInCipherKeyTable());
    // The returned list is not checked, as a file without groups has no members that could be
    // missing.
    exchange.Import(ReadFile(path));
    EXPECT_EQ(DeviceField(m_db, m_c, QStringLiteral("IPAddress")), QStringLiteral("192.168.7.7"));
    // An empty mask is accepted by Read and stored as empty, unlike a malformed one, which the
    // malformed-file cases show being refused.
    EXPECT_EQ(DeviceField(m_db, m_c, QStringLiteral("NetMask")), QString());
    EXPECT_EQ(DeviceField(m_db, m_c, QStringLiteral("Location")), QStringLiteral("Hall"));
    // The type comes from the file. C is in no group, so no managed bit is added to the 4.
    EXPECT_EQ(DeviceType(m_db, m_c), 4);
    EXPECT_EQ(PlainSecret(DeviceField(m_db, m_c, QStringLiteral("AccessPassword")), BuiltInCipherKeyTable()),
              QStringLiteral("pw"));
    EXPECT_EQ(CountRows(m_db, QStringLiteral("SELECT * FROM DeviceTable WHERE MacAddress=?"), {QStringLiteral("0011223344D4")}), 1);
}

// Runs every test of this fixture twice, once on the embedded database and once on MariaDB, with
// BackendName labelling the runs.
INSTANTIATE_TEST_SUITE_P(Backends, GroupExchangeTest,
                         ::testing::Values(schematest::Backend::Embedded, schematest::Backend::MariaDb),
                         schematest::BackendName);

namespace {

// Independent of the two-backend fixture, so these tests run once. GoogleTest builds a new fixture
// object for each test, which gives each one its own database and directory.
class HostileFileTest : public ::testing::Test
{
protected:
    EmbeddedDatabase m_data;
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(HostileFileTest, MalformedFilesAreRefusedWithTheirFault)
{
    // One sound device entry that the cases below copy and then spoil in a single place, so that
    // the expected fault is the only one in the file.
    const QByteArray good = DeviceXml("0011223344A1");
    // Qt's reader refuses names of more than 4 KiB itself.
    const QByteArray hugeName(1024 * 1024, 'x');
    // Each case pairs a file with part of the message Read must give. Cutting at 120 bytes ends
    // the truncated file inside the first device's IP address. The group name of 300 characters is
    // short enough for Qt's reader but over the limit of 255, so it reaches the length check,
    // while the 1 MB name is stopped by the reader itself.
    const struct
    {
        // Printed when a case fails, to tell which one it was.
        const char *what;
        QByteArray content;
        // Only a part of the message, as the full text may also hold a line number or a quoted
        // value.
        const char *fault;
    } cases[] = {
        {"truncated", FileXml(good, "").left(120), "not a readable XML file"},
        {"empty", QByteArray(), "not a readable XML file"},
        {"not XML", "Model,MAC\nTRV,0011", "not a readable XML file"},
        {"another root", "<Groups><aSystemGroup/></Groups>", "root element is <Groups>"},
        {"unknown element under Root", "<Root><aSystemGroup/><aExtra/><aCustomGroup/></Root>", "unknown element <aExtra>"},
        {"unknown element in the inventory", FileXml(good + "<aRouter/>", ""), "unknown element <aRouter>"},
        {"device without MAC", FileXml(QByteArray(good).replace("<aMacAddress>0011223344A1</aMacAddress>", ""), ""),
         "lacks its element <aMacAddress>"},
        {"device without type", FileXml(QByteArray(good).replace("<aType>0</aType>", ""), ""), "lacks its <aType>"},
        {"bad MAC", FileXml(DeviceXml("00112233445G"), ""), "\"00112233445G\" is not a MAC address"},
        {"short MAC", FileXml(DeviceXml("0011223344"), ""), "is not a MAC address"},
        {"mixed separators", FileXml(DeviceXml("00:11-22:33:44:A1"), ""), "is not a MAC address"},
        {"address out of range", FileXml(good + DeviceXml("0011223344B2", "10.0.0.256"), ""), "\"10.0.0.256\""},
        {"address with a name", FileXml(DeviceXml("0011223344B2", "ap.example"), ""), "not a dotted IPv4 address"},
        {"short mask", FileXml(DeviceXml("0011223344B2", "10.0.0.2", "255.255.0"), ""), "\"255.255.0\""},
        {"type no number", FileXml(DeviceXml("0011223344B2", "10.0.0.2", "255.0.0.0", "x1"), ""), "type \"x1\""},
        {"password no cipher", FileXml(DeviceXml("0011223344B2", "10.0.0.2", "255.0.0.0", "0", "XYZ"), ""),
         "cannot be deciphered"},
        {"1 MB group name", FileXml(good, "<a" + hugeName + "/>"), "not a readable XML file"},
        {"long group name", FileXml(good, "<a" + hugeName.left(300) + "/>"), "is longer than 255 characters"},
        {"1 MB device name", FileXml(QByteArray(good).replace("<aDeviceName>ap", "<aDeviceName>" + hugeName), ""),
         "longer than 255 characters"},
        {"unknown element in a group", FileXml(good, "<aLab><aIpAddress>10.0.0.1</aIpAddress></aLab>"),
         "unknown element <aIpAddress>"},
        {"bad member MAC", FileXml(good, "<aLab><aMacAddress>0011'</aMacAddress></aLab>"), "\"0011'\" in the group \"Lab\""},
        {"category no number", FileXml(good, "<aLab Flag=\"two\"/>"), "category \"two\""},
        {"no date", FileXml(good, "<aLab CreateDate=\"yesterday\"/>"), "\"yesterday\""},
        {"nameless group", FileXml(good, "<a/>"), "names no group"},
    };
    for (const auto &c : cases) {
        // All cases share one file name, each overwriting the last, so a case must be written
        // before it is read.
        const QString path = awtest::WriteFile(m_dir, QStringLiteral("hostile.xml"), c.content);
        // A new exchange for each case keeps the error text of an earlier one from satisfying the
        // check.
        CGroupExchange exchange(m_data.db, BuiltInCipherKeyTable());
        GroupFileContent content;
        EXPECT_FALSE(exchange.Read(path, kFirstCategory, content)) << c.what;
        // The printed text is cut to 300 characters, so a message that did quote a huge name would
        // not flood the test output.
        EXPECT_TRUE(exchange.ErrorText().contains(QLatin1String(c.fault)))
            << c.what << ": " << exchange.ErrorText().left(300).toStdString();
        // A message quotes names, never a megabyte of them.
        EXPECT_LT(exchange.ErrorText().size(), 400) << c.what;
    }
}

TEST_F(HostileFileTest, WithoutADefaultCategoryAGroupMustNameItsOwn)
{
    const QString path = awtest::WriteFile(
        m_dir, QStringLiteral("flags.xml"),
        "<Root><aCustomGroup>\n<aNamed Flag=\"2\"/>\n<aLab Description=\"no flag\"/>\n</aCustomGroup></Root>");
    CGroupExchange exchange(m_data.db, BuiltInCipherKeyTable());
    GroupFileContent content;
    EXPECT_FALSE(exchange.Read(path, CGroupExchange::kNoCategory, content));
    EXPECT_TRUE(exchange.ErrorText().startsWith(QStringLiteral("Line 3:"))) << exchange.ErrorText().toStdString();
    EXPECT_TRUE(exchange.ErrorText().contains(QStringLiteral("\"Lab\" names no category")))
        << exchange.ErrorText().toStdString();

    const QString named = awtest::WriteFile(m_dir, QStringLiteral("named.xml"),
                                            "<Root><aCustomGroup><aNamed Flag=\"2\"/></aCustomGroup></Root>");
    // Reuses the content object given to the refused Read. A size of 1 below holds only if nothing
    // from that attempt remains beside the new group.
    ASSERT_TRUE(exchange.Read(named, CGroupExchange::kNoCategory, content)) << exchange.ErrorText().toStdString();
    ASSERT_EQ(content.groups.size(), 1);
    EXPECT_EQ(content.groups.first().category, 2);
}

TEST_F(HostileFileTest, ApostrophesAndOtherScriptsAreJustText)
{
    // Letters of other scripts and the hyphen are allowed in XML element names, so the group name
    // can stand in the file as it is.
    const QString name = QStringLiteral("\u5927\u697c-\u00e9tage");
    // The description mixes XML entities with quotes and SQL text. If any of it were pasted into a
    // statement, the quote would end the string early.
    const QByteArray groups = "<a" + name.toUtf8() + " Flag=\"2\" Description=\"it's &lt;mine&gt; '; DROP TABLE GroupTable; --\""
                              " CreateBy=\"O'Hara\"><aMacAddress>0011223344A1</aMacAddress></a" + name.toUtf8() + ">";
    // The literal is split before "AP" because a hexadecimal escape takes in every hexadecimal
    // digit that follows, so "\x9CAP" would swallow the A. The bytes are the UTF-8 form of curly
    // quotes.
    const QString path = awtest::WriteFile(
        m_dir, QStringLiteral("text.xml"),
        FileXml(QByteArray(DeviceXml("0011223344A1")).replace("<aDeviceName>ap", "<aDeviceName>Mo's \xE2\x80\x9C" "AP\xE2\x80\x9D"),
                groups));
    CGroupExchange exchange(m_data.db, BuiltInCipherKeyTable());
    GroupFileContent content;
    ASSERT_TRUE(exchange.Read(path, kFirstCategory, content)) << exchange.ErrorText().toStdString();
    // The group's member is a device that this same file adds, so an empty list shows that devices
    // are in place before memberships are resolved.
    EXPECT_TRUE(exchange.Import(content).isEmpty());
    const GroupRecord group = CGroupStore(m_data.db).FindGroup(name, 2);
    ASSERT_GE(group.groupId, 0);
    // The entities &lt; and &gt; come back as angle brackets, and the SQL text is stored as plain
    // characters.
    EXPECT_EQ(group.description, QStringLiteral("it's <mine> '; DROP TABLE GroupTable; --"));
    EXPECT_EQ(group.createBy, QStringLiteral("O'Hara"));
    EXPECT_EQ(CountRows(m_data.db, QStringLiteral("SELECT * FROM DeviceTable WHERE DeviceName=?"),
                        {QStringLiteral("Mo's \u201cAP\u201d")}),
              1);
}

TEST_F(HostileFileTest, AFailureHalfwayLeavesTheDatabaseAsItWas)
{
    const int device = AddDevice(m_data.db, {QStringLiteral("0011223344A1")});
    AddGroup(m_data.db, QStringLiteral("Lab"), 1, {}, {device});
    // The database refuses the membership of the second group.
    m_data.db.Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON DeviceToGroupTable "
                                     "WHEN NEW.GroupID > 1 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // Lab already exists with id 1 and passes the trigger, while Other gets a higher id and is
    // refused. By then the import has had a new address for A, a new device B and a new member
    // list for Lab to apply, all of which must be undone.
    const QString path = awtest::WriteFile(
        m_dir, QStringLiteral("fails.xml"),
        FileXml(DeviceXml("0011223344A1", "10.9.9.9") + DeviceXml("0011223344B2"),
                "<aLab Flag=\"1\"><aMacAddress>0011223344B2</aMacAddress></aLab>"
                "<aOther Flag=\"1\"><aMacAddress>0011223344A1</aMacAddress></aOther>"));
    CGroupExchange exchange(m_data.db, BuiltInCipherKeyTable());
    GroupFileContent content;
    ASSERT_TRUE(exchange.Read(path, kFirstCategory, content));
    // A database error leaves Import as an exception, not through the returned list, which only
    // reports missing devices.
    EXPECT_THROW(exchange.Import(content), CADOException);
    EXPECT_EQ(DeviceField(m_data.db, device, QStringLiteral("IPAddress")), QStringLiteral("10.0.0.1"));
    EXPECT_EQ(CountRows(m_data.db, QStringLiteral("SELECT * FROM DeviceTable")), 1);
    EXPECT_EQ(CountRows(m_data.db, QStringLiteral("SELECT * FROM GroupTable")), 1);
    // Lab holds A again and not B, so the replacement that had passed the trigger was undone too.
    EXPECT_EQ(GroupDevices(m_data.db, 1), QList<int>{device});
}

TEST(GroupExchangeAddressTest, AddressForms)
{
    // Twelve hexadecimal digits in either case, bare or as six pairs with one kind of separator:
    // colon, dash or space.
    for (const char *mac : {"0011223344AA", "00:11:22:33:44:aa", "00-11-22-33-44-AA", "00 11 22 33 44 AA"})
        EXPECT_TRUE(CGroupExchange::IsValidMacAddress(QLatin1String(mac))) << mac;
    // In turn: empty, 11 digits, 13 digits, five pairs, a separator missing between two pairs, and
    // a leading space.
    for (const char *mac : {"", "0011223344A", "0011223344AAB", "00:11:22:33:44", "00:1122:33:44:AA", " 0011223344AA"})
        EXPECT_FALSE(CGroupExchange::IsValidMacAddress(QLatin1String(mac))) << mac;
    for (const char *ip : {"0.0.0.0", "10.0.0.1", "255.255.255.255", "192.168.100.99"})
        EXPECT_TRUE(CGroupExchange::IsDottedAddress(QLatin1String(ip))) << ip;
    // Wrong part counts, 256 as above 255, a leading zero, a sign and a trailing space. The last
    // case, "1e1", is one that a parser for floating-point numbers would accept as 10.
    for (const char *ip : {"", "10.0.0", "10.0.0.1.2", "256.0.0.1", "010.0.0.1", "10.0.0.-1", "10.0.0.1 ", "1e1.0.0.1"})
        EXPECT_FALSE(CGroupExchange::IsDottedAddress(QLatin1String(ip))) << ip;
}
