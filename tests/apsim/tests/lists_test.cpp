// Lists: tables whose rows each device is given through the control channel
// and shows from its next refresh on (the stations associated with it, the
// access points it sees), read with net-snmp's tools; and a device that
// falls silent after a given number of answers.

#include "tests/apsim/entry_lists.h"
#include "tests/apsim/model_template.h"
#include "tests/apsim/sim_device.h"
#include "tests/apsim/tests/apsim_test_support.h"

#include <gtest/gtest.h>

using apsimtest::RunTool;
using apsimtest::SnmpArgs;

namespace {

// Entry OID of the client table. A walked cell adds a column and a row number, so ".2.1" below it
// is the MAC of row 1. It carries no leading dot, while the tools print one, so expected lines
// must prepend it before comparing.
const QString kClients = QStringLiteral("1.3.6.1.4.1.38517.10.37.36.2.1.3.3.3.2.1");
// Writing 1 here makes the device show the stations it was last given; writing 0 is accepted but
// leaves the table alone.
const QString kClientRefresh = QStringLiteral("1.3.6.1.4.1.38517.10.37.36.2.1.3.3.3.1.1.1.1");
const QString kNeighbours = QStringLiteral("1.3.6.1.4.1.38517.10.37.36.3.4.1.8.1");
const QString kSurveyRefresh = QStringLiteral("1.3.6.1.4.1.38517.10.37.36.3.4.1.1");

class ApsimLists : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here also keeps the test body from running, so no test talks to port 0.
        ASSERT_TRUE(sim.Start()) << sim.LastError().toStdString();
        port = sim.SnmpPort();
    }

    // OID = value lines of a walk below `oid`.
    QStringList Walk(const QString &agent, const QString &oid)
    {
        // -Oe prints enumerations as bare numbers, so the expected lines hold "INTEGER: 1" whether
        // or not a MIB gives the value a label.
        const auto walk = RunTool("snmpwalk", SnmpArgs("2c", "public", agent, port) << "-Oe" << oid);
        // Without this check a failed tool run would give no lines and pass for an empty table. It
        // is an EXPECT because a fatal assertion cannot be used in a function that returns a
        // value.
        EXPECT_EQ(walk.exitCode, 0) << walk.err.toStdString();
        QStringList lines = walk.out.split(u'\n', Qt::SkipEmptyParts);
        // For a subtree without rows snmpwalk still prints a "No Such Object" or "No Such
        // Instance" line and exits with 0. Dropping it makes an empty table an empty list.
        lines.removeIf([](const QString &l) { return l.contains(QLatin1String("No Such")); });
        return lines;
    }

    bool Refresh(const QString &agent, const QString &oid)
    {
        // True means only that the agent accepted the set; whether rows changed has to be read
        // with a walk.
        return RunTool("snmpset", SnmpArgs("2c", "private", agent, port) << oid << "i" << "1").exitCode == 0;
    }

    apsim::SimulatorProcess sim{apsim::SimulatorOptions(2, {"TRX-5720"})};
    int port = 0;
};

TEST_F(ApsimLists, ARefreshShowsTheEntriesGivenBeforeIt)
{
    EXPECT_TRUE(Walk("127.1.0.1", kClients).isEmpty()) << "a new device has no stations";
    // The second station is given nothing but its MAC, so that its row shows the defaults of the
    // other columns.
    ASSERT_TRUE(sim.SetEntries("127.1.0.1", "clients",
                               {{{"mac", "00A0C9112233"}, {"band", "3"}, {"rssi", "-61"}, {"ssid-index", "Lab 2"}},
                                {{"mac", "00A0C9445566"}}}));
    EXPECT_TRUE(Walk("127.1.0.1", kClients).isEmpty()) << "shown only from the refresh on";
    ASSERT_TRUE(Refresh("127.1.0.1", kClientRefresh));
    // -On prints OIDs with their leading dot.
    const QString c = QLatin1Char('.') + kClients;
    // The walk runs column by column, seven columns of two rows each. Column 1 is the row's own
    // number. Row 2 falls back to band 2, RSSI 0 and SSID index "1", where row 1 shows the given
    // 3, -61 and "Lab 2". The space at the end of each Hex-STRING is part of what the tool prints
    // and must stay.
    EXPECT_EQ(Walk("127.1.0.1", kClients),
              (QStringList{c + ".1.1 = INTEGER: 1", c + ".1.2 = INTEGER: 2",
                           c + ".2.1 = Hex-STRING: 00 A0 C9 11 22 33 ", c + ".2.2 = Hex-STRING: 00 A0 C9 44 55 66 ",
                           c + ".3.1 = INTEGER: 3", c + ".3.2 = INTEGER: 2",
                           c + ".4.1 = INTEGER: 1", c + ".4.2 = INTEGER: 1",
                           c + ".5.1 = INTEGER: -61", c + ".5.2 = INTEGER: 0",
                           c + ".6.1 = INTEGER: 0", c + ".6.2 = INTEGER: 0",
                           c + ".7.1 = STRING: \"Lab 2\"", c + ".7.2 = STRING: \"1\""}));
    // The other device and the other list stay empty.
    EXPECT_TRUE(Walk("127.1.0.2", kClients).isEmpty());
    EXPECT_TRUE(Walk("127.1.0.1", kNeighbours).isEmpty());

    // Fewer entries: the rows beyond them go with the next refresh.
    ASSERT_TRUE(sim.SetEntries("127.1.0.1", "clients", {{{"mac", "00A0C9778899"}}}));
    ASSERT_TRUE(Refresh("127.1.0.1", kClientRefresh));
    const QStringList one = Walk("127.1.0.1", kClients);
    // One row of seven columns: had row 2 outlived the refresh, there would be 14 lines.
    EXPECT_EQ(one.size(), 7);
    EXPECT_TRUE(one.contains(c + ".2.1 = Hex-STRING: 00 A0 C9 77 88 99 "));
    // A set of another value is no refresh.
    ASSERT_TRUE(sim.SetEntries("127.1.0.1", "clients", {}));
    // Written out because Refresh() can only write 1. The set has to succeed, so that the rows
    // staying is due to the value and not to a refused request.
    ASSERT_EQ(RunTool("snmpset", SnmpArgs("2c", "private", "127.1.0.1", port) << kClientRefresh << "i" << "0").exitCode, 0);
    // The device's list is already empty here, yet the last station's seven cells still show; the
    // refresh below clears them.
    EXPECT_EQ(Walk("127.1.0.1", kClients).size(), 7);
    ASSERT_TRUE(Refresh("127.1.0.1", kClientRefresh));
    EXPECT_TRUE(Walk("127.1.0.1", kClients).isEmpty());
}

TEST_F(ApsimLists, TheControlChannelRefusesWhatTheListDoesNotHave)
{
    QString reply;
    // The quotes keep "a b" together as one value. The reply is the number of entries the list
    // holds after the command, and without a verb, as below, the command just reports that number.
    EXPECT_TRUE(sim.Command("entries 127.1.0.1 neighbours add bssid=00D0C9000001 ssid=\"a b\"", &reply));
    EXPECT_EQ(reply, QStringLiteral("1"));
    EXPECT_TRUE(sim.Command("entries 127.1.0.1 neighbours", &reply));
    EXPECT_EQ(reply, QStringLiteral("1"));
    // In order: an unknown list, an unknown field, the row number (which the table assigns
    // itself), text for a numeric field, an unknown verb, an address without a device, and no
    // arguments at all.
    for (const char *bad : {"entries 127.1.0.1 stations clear", "entries 127.1.0.1 clients add colour=red",
                            "entries 127.1.0.1 clients add index=4", "entries 127.1.0.1 clients add band=high",
                            "entries 127.1.0.1 clients drop", "entries 127.9.9.9 clients clear", "entries"}) {
        EXPECT_FALSE(sim.Command(QString::fromLatin1(bad))) << bad;
    }
    ASSERT_TRUE(Refresh("127.1.0.1", kSurveyRefresh));
    const QStringList rows = Walk("127.1.0.1", kNeighbours);
    const QString n = QLatin1Char('.') + kNeighbours;
    // The entry added before the refused commands is still there, with its space kept; its type
    // was not given and shows the default "New".
    EXPECT_TRUE(rows.contains(n + ".5.1 = STRING: \"a b\"")) << rows.join(u'\n').toStdString();
    EXPECT_TRUE(rows.contains(n + ".7.1 = STRING: \"New\""));
}

// The classification objects: one set naming an object once per row moves
// each of those rows; a mark-all object moves every row still of type New.
TEST_F(ApsimLists, ClassificationSetsMoveSurveyedRowsBetweenTypes)
{
    // Rows 1, 3 and 4 take the default type New; row 2 starts as Valid, so a move that touches the
    // wrong row shows.
    ASSERT_TRUE(sim.SetEntries("127.1.0.1", "neighbours",
                               {{{"bssid", "00D0C9000001"}}, {{"bssid", "00D0C9000002"}, {"type", "Valid"}},
                                {{"bssid", "00D0C9000003"}}, {{"bssid", "00D0C9000004"}}}));
    ASSERT_TRUE(Refresh("127.1.0.1", kSurveyRefresh));
    // The value written here is a row number, and that row becomes Rogue.
    const QString rogue = QStringLiteral("1.3.6.1.4.1.38517.10.37.36.3.4.1.4");
    const QString allValid = QStringLiteral("1.3.6.1.4.1.38517.10.37.36.3.4.1.6");
    // Reads the type column in row order. Splitting a line at its quotes makes section 1 the text
    // between the first two, so a line ending in STRING: "New" gives New.
    const auto types = [this] {
        QStringList found;
        for (const QString &line : Walk("127.1.0.1", kNeighbours + QStringLiteral(".7")))
            found << line.section(u'"', 1, 1);
        return found;
    };
    // The same object appears twice in one request, with 1 and then 4. Both values must be acted
    // on; if the last one simply won, row 1 would stay New. The new types show without another
    // survey refresh.
    ASSERT_EQ(RunTool("snmpset", SnmpArgs("2c", "private", "127.1.0.1", port)
                                     << rogue << "i" << "1" << rogue << "i" << "4").exitCode, 0);
    EXPECT_EQ(types(), (QStringList{"Rogue", "Valid", "New", "Rogue"}));
    // Only row 3 is still New, so it alone becomes Valid; rows 1 and 4 stay Rogue although the
    // object speaks for the whole list.
    ASSERT_EQ(RunTool("snmpset", SnmpArgs("2c", "private", "127.1.0.1", port) << allValid << "i" << "1").exitCode, 0);
    EXPECT_EQ(types(), (QStringList{"Rogue", "Valid", "Valid", "Rogue"}));
    // A row the list does not have changes nothing.
    ASSERT_EQ(RunTool("snmpset", SnmpArgs("2c", "private", "127.1.0.1", port) << rogue << "i" << "9").exitCode, 0);
    EXPECT_EQ(types(), (QStringList{"Rogue", "Valid", "Valid", "Rogue"}));
}

// "remove" takes every entry that holds all the values given, no other.
TEST_F(ApsimLists, RemoveTakesTheEntriesHoldingEveryValueGiven)
{
    QString reply;
    for (const char *add : {"entries 127.1.0.1 neighbours add bssid=00D0C9000001 channel=1",
                            "entries 127.1.0.1 neighbours add bssid=00D0C9000001 channel=6",
                            "entries 127.1.0.1 neighbours add bssid=00D0C9000002 channel=6",
                            "entries 127.1.0.2 neighbours add bssid=00D0C9000001 channel=6"})
        ASSERT_TRUE(sim.Command(QString::fromLatin1(add), &reply)) << add;
    // The cases run in order, each on what the one before it left. Device 1 starts with 01/1, 01/6
    // and 02/6 (end of BSSID/channel). The first removal needs both values and takes 01/6, leaving
    // 2. The second matches nothing, which is no error. Channel 6 then takes 02/6, leaving 1, and
    // the last BSSID takes 01/1. The final line only counts the other device, whose matching entry
    // must remain.
    const struct
    {
        const char *command;
        const char *left;
    } cases[] = {{"entries 127.1.0.1 neighbours remove bssid=00D0C9000001 channel=6", "2"},
                 {"entries 127.1.0.1 neighbours remove ssid=none", "2"},
                 {"entries 127.1.0.1 neighbours remove channel=6", "1"},
                 {"entries 127.1.0.1 neighbours remove bssid=00D0C9000001", "0"},
                 {"entries 127.1.0.2 neighbours", "1"}};
    for (const auto &c : cases) {
        ASSERT_TRUE(sim.Command(QString::fromLatin1(c.command), &reply)) << c.command;
        EXPECT_EQ(reply, QLatin1String(c.left)) << c.command;
    }
    // A removal without values is refused rather than read as matching every entry.
    EXPECT_FALSE(sim.Command(QStringLiteral("entries 127.1.0.1 neighbours remove")));
}

TEST_F(ApsimLists, ADeviceFallsSilentAfterTheAnswersItWasGiven)
{
    ASSERT_TRUE(sim.SilenceAfter("127.1.0.1", 2));
    // A get is one request for one answer, so each successful call uses up one of the count. Once
    // the device is silent the tool gives up with a non-zero exit code.
    const auto get = [&] {
        return RunTool("snmpget", SnmpArgs("2c", "public", "127.1.0.1", port) << "1.3.6.1.2.1.1.5.0").exitCode;
    };
    EXPECT_EQ(get(), 0);
    EXPECT_EQ(get(), 0);
    EXPECT_NE(get(), 0);
    EXPECT_NE(get(), 0);
    // The count belongs to one device: the other still answers on the same port.
    EXPECT_EQ(RunTool("snmpget", SnmpArgs("2c", "public", "127.1.0.2", port) << "1.3.6.1.2.1.1.5.0").exitCode, 0);
    ASSERT_TRUE(sim.Up("127.1.0.1"));
    // Three answers in a row are one more than the earlier limit of 2, so the limit is gone and
    // has not merely started again.
    EXPECT_EQ(get(), 0);
    EXPECT_EQ(get(), 0);
    EXPECT_EQ(get(), 0) << "up answers without a count";
}

TEST(ApsimListFiles, ListLinesAndTheirErrors)
{
    // The smallest header the parser accepts here. The bad texts below use it too, so that their
    // errors come from the lines under test.
    const QString head = QStringLiteral("model M\nmodel-name M\nsysobjectid 1.3.6.1.4.1.9\nprivate 1.3.6.1.4.1.9\n");
    QString error;
    auto model = apsim::ModelTemplate::Parse(
        head + QStringLiteral("P.1.0 i rw 0\nlist l P.2.1 3\n column 1 i index\n column 2 s name x\nend\n"
                              "action P.1.0 1 refresh-list l\n"),
        &error);
    ASSERT_TRUE(model) << error.toStdString();
    ASSERT_EQ(model->Lists().size(), 1u);
    // One element per slot of the list, each holding the objects of that slot's columns.
    EXPECT_EQ(model->Lists()[0].slotObjects.size(), 3u);
    // P.1.0 itself, plus two columns in each of three slots.
    EXPECT_EQ(model->Objects().size(), 1u + 6u);
    ASSERT_EQ(model->Actions().size(), 1u);
    EXPECT_EQ(model->Actions()[0].kind, apsim::ActionKind::RefreshList);
    // An action refers to its list by position in Lists(), not by name.
    EXPECT_EQ(model->Actions()[0].list, 0);
    // Each text breaks one rule and is paired with a piece of the message expected for it. The
    // last three tell the delete-match errors apart: the key part is absent, the word before "="
    // is not "key", and the form is right but P.9.0 is not an object of the model.
    const struct
    {
        const char *text;
        const char *error;
    } bad[] = {
        {"list l P.2.1 3\n column 1 i index\n", "table without end"},
        {"list l P.2.1 0\nend\n", "list NAME ENTRY-OID SLOTS"},
        {"list l P.2.1 2\n row 1 a\nend\n", "row inside a list"},
        {"list l P.2.1 2\n column 1 q index\nend\n", "column NUMBER TYPE FIELD"},
        {"P.1.0 i rw 0\naction P.1.0 1 refresh-list nowhere\n", "no list"},
        {"P.1.0 i rw 0\naction P.1.0 1 refresh-list\n", "refresh-list LIST"},
        {"P.1.0 i rw 0\naction P.1.0 1 delete-match P.2.1.3\n", "delete-match COLUMN-OID key=OID"},
        {"P.1.0 i rw 0\naction P.1.0 1 delete-match P.2.1.3 mac=P.1.0\n", "delete-match COLUMN-OID key=OID"},
        {"P.1.0 i rw 0\naction P.1.0 1 delete-match P.2.1.3 key=P.9.0\n", "names no object"},
    };
    for (const auto &b : bad) {
        // Cleared so that a message left from the previous case cannot satisfy the check.
        error.clear();
        EXPECT_FALSE(apsim::ModelTemplate::Parse(head + QString::fromLatin1(b.text), &error)) << b.text;
        EXPECT_TRUE(error.contains(QLatin1String(b.error))) << error.toStdString();
    }
}

// "entry" lines give the entries every device starts with: shown from the
// start, each in its slot ("slot=N" skips slots), changed from there by the
// control channel and shown so at the next refresh.
TEST(ApsimListFiles, EntriesADeviceStartsWithShowInTheirSlotsUntilARefresh)
{
    const QString head = QStringLiteral("model M\nmodel-name M\nsysobjectid 1.3.6.1.4.1.9\nprivate 1.3.6.1.4.1.9\n");
    QString error;
    // The list has 4 slots, and its extra 7 goes into the OIDs between column and slot. RSSI
    // defaults to 5.
    auto model = apsim::ModelTemplate::Parse(
        head + QStringLiteral("P.1.0 i rw 0\nlist l P.2.1 4 7\n column 2 s name\n column 3 i rssi 5\n"
                              " entry name=first\n entry slot=3 name=third rssi=-40\n entry name=fourth\n"
                              " entry name=beyond\nend\naction P.1.0 1 refresh-list l\n"),
        &error);
    ASSERT_TRUE(model) << error.toStdString();
    const apsim::ModelList &list = model->Lists()[0];
    ASSERT_EQ(list.entries.size(), 4);
    // Indexed by slot, holding the entry's position or -1 for an empty slot. "first" takes slot 1,
    // "third" asks for slot 3 and so leaves slot 2 empty, "fourth" follows in slot 4, and "beyond"
    // would need a fifth slot, so it is missing from the result.
    EXPECT_EQ(list.Placement(list.entries), (std::vector<int>{0, -1, 1, 2}));
    apsim::DeviceSpec spec;
    spec.model = model->Model();
    apsim::SimDevice device(spec, model, nullptr);
    // name.7.slot and rssi.7.slot as the device shows them ("-": left out).
    const auto shown = [&] {
        // Goes slot by slot, so the text reads as name and RSSI pairs: "first 5" is slot 1, "- -"
        // an empty slot 2.
        QStringList cells;
        for (const std::vector<int> &slot : list.slotObjects) {
            for (const int index : slot) {
                apsim::MibValue value;
                cells << (device.Omitted(index) || !device.Value(index, &value)
                              ? QStringLiteral("-")
                              : apsim::ValueText(model->Objects()[index].letter, value));
            }
        }
        return cells.join(u' ');
    };
    EXPECT_EQ(shown(), QStringLiteral("first 5 - - third -40 fourth 5"));
    // The count goes from 4 to 5 because it includes "beyond", which has no slot. The address word
    // can be a plain "ip" here, since the device is handed in directly.
    EXPECT_EQ(apsim::EntriesCommand(device, {QStringLiteral("ip"), QStringLiteral("l"), QStringLiteral("add"),
                                             QStringLiteral("name=fifth")}),
              QStringLiteral("ok 5"));
    EXPECT_EQ(shown(), QStringLiteral("first 5 - - third -40 fourth 5")) << "until the refresh";
    EXPECT_EQ(apsim::EntriesCommand(device, {QStringLiteral("ip"), QStringLiteral("l"), QStringLiteral("remove"),
                                             QStringLiteral("name=first")}),
              QStringLiteral("ok 4"));
    apsim::RefreshList(device, list);
    // Removing "first" frees slot 1, but nobody moves up into it: "third" and "fourth" stay in 3
    // and 4, and "beyond" and "fifth" still come after the last slot.
    EXPECT_EQ(shown(), QStringLiteral("- - - - third -40 fourth 5"))
        << "an entry keeps its slot; those beyond the last slot are passed over";
    // The control channel holds to the same limit as the file: slot 9 does not exist in a list of
    // 4.
    EXPECT_TRUE(apsim::EntriesCommand(device, {QStringLiteral("ip"), QStringLiteral("l"), QStringLiteral("add"),
                                               QStringLiteral("slot=9")})
                    .startsWith(QLatin1String("error")));

    const struct
    {
        const char *text;
        const char *error;
    } bad[] = {
        {"list l P.2.1 2\n column 2 s name\n entry colour=red\nend\n", "no field colour"},
        {"list l P.2.1 2\n column 2 i rssi\n entry rssi=loud\nend\n", "rssi=loud"},
        {"list l P.2.1 2\n column 2 s name\n entry slot=3 name=a\nend\n", "slots 1 to 2"},
        {"list l P.2.1 2\n column 2 s name\n entry\nend\n", "entry [slot=N] FIELD=VALUE"},
    };
    for (const auto &b : bad) {
        error.clear();
        EXPECT_FALSE(apsim::ModelTemplate::Parse(head + QString::fromLatin1(b.text), &error)) << b.text;
        EXPECT_TRUE(error.contains(QLatin1String(b.error))) << error.toStdString();
    }
}

} // namespace

namespace {

// Ends in a dot, so the tests append the rest of an OID directly.
const QString kTrv = QStringLiteral("1.3.6.1.4.1.38517.10.37.25.");

} // namespace

// The TRV-4610's WDS links: every device starts with the links of the data
// file; a link given over the control channel shows from the radio's next
// WDS refresh on, the other radio's list stays as it was.
TEST(ApsimRowActions, TheWdsTableShowsTheLinksTheDeviceHasFromItsRefreshOn)
{
    apsim::SimulatorProcess sim(apsim::SimulatorOptions(1, {QStringLiteral("TRV-4610")}));
    ASSERT_TRUE(sim.Start()) << sim.LastError().toStdString();
    const QString ip = QStringLiteral("127.1.0.1");
    const QString macs = kTrv + QStringLiteral("5.5.2.1.3.");
    const auto walk = [&] {
        // The walk needs the column's OID without its final dot, hence chopped(1).
        const auto result = RunTool("snmpwalk", SnmpArgs("2c", "public", ip, sim.SnmpPort()) << "-On" << "-Oq"
                                                                                              << macs.chopped(1));
        QStringList rows = result.out.split(u'\n', Qt::SkipEmptyParts);
        // The printed OID has a leading dot that macs lacks, hence the + 1. What remains is radio,
        // link and value, such as 1.1 "00 11 5A 00 A0 01 ".
        for (QString &row : rows)
            row = row.mid(macs.size() + 1).simplified();
        return rows;
    };
    // Radio 1 has links 1, 3 and 4 with a gap at 2. Radio 2 starts with an all-zero MAC, which is
    // a row like the others and must be listed.
    const QStringList start{QStringLiteral("1.1 \"00 11 5A 00 A0 01 \""), QStringLiteral("1.3 \"00 11 5A 00 A0 03 \""),
                            QStringLiteral("1.4 \"00 11 5A 00 A0 04 \""), QStringLiteral("2.1 \"00 00 00 00 00 00 \""),
                            QStringLiteral("2.2 \"00 11 5A 00 B0 02 \"")};
    EXPECT_EQ(walk(), start);
    ASSERT_TRUE(sim.SetEntries(ip, QStringLiteral("wds-a"),
                               {{{"mac", "00115A00A0F1"}, {"rssi", "71"}, {"connected", "1"}}}));
    EXPECT_EQ(walk(), start) << "until the refresh";
    ASSERT_EQ(RunTool("snmpset", SnmpArgs("2c", "private", ip, sim.SnmpPort())
                                     << kTrv + QStringLiteral("5.5.1.1.1.1") << "i" << "1").exitCode,
              0);
    // The new list replaces all three links of radio 1 and starts again at link 1; start[3] and
    // start[4] are radio 2's untouched rows.
    EXPECT_EQ(walk(), (QStringList{QStringLiteral("1.1 \"00 11 5A 00 A0 F1 \""), start[3], start[4]}));
    QChar type;
    QString rssi;
    ASSERT_TRUE(sim.GetValue(ip, kTrv + QStringLiteral("5.5.2.1.6.1.1"), &type, &rssi));
    EXPECT_EQ(rssi, QStringLiteral("71"));
}

// The TRV-4610's rogue lists: a number written names a row. An addition
// copies a detected row into the AP list (30 at the most), the deletes take
// a row out of either list, and a survey finds every neighbour again.
TEST(ApsimRowActions, RowsMoveBetweenTheRogueListsAndASurveyRestoresThem)
{
    apsim::SimulatorProcess sim{apsim::SimulatorOptions(1, {"TRV-4610"})};
    ASSERT_TRUE(sim.Start()) << sim.LastError().toStdString();
    // The value is a row number for the additions and deletes, and 1 to start a survey.
    const auto set = [&](const QString &oid, int value) {
        return RunTool("snmpset", SnmpArgs("2c", "private", "127.1.0.1", sim.SnmpPort()) << kTrv + oid << "i"
                                                                                         << QString::number(value))
                   .exitCode == 0;
    };
    // Lists one table's SSID column. -Oqv prints bare values, still in quotes, which is why the
    // expected strings contain them.
    const auto ssids = [&](const QString &table) {
        const auto walk = RunTool("snmpwalk", SnmpArgs("2c", "public", "127.1.0.1", sim.SnmpPort())
                                                  << "-Oqv" << kTrv + table + QStringLiteral(".9"));
        QStringList values = walk.out.split(u'\n', Qt::SkipEmptyParts);
        values.removeIf([](const QString &v) { return v.contains(QLatin1String("No Such")); });
        return values;
    };
    const QString detected = QStringLiteral("3.4.4.4.1");
    const QString apList = QStringLiteral("3.4.5.2.1");
    EXPECT_EQ(ssids(detected), (QStringList{"\"CoffeeShop\"", "\"lab-test\""}));
    EXPECT_TRUE(ssids(apList).isEmpty());

    // Copies detected row 2 into the AP list; the detected table keeps its own.
    ASSERT_TRUE(set(QStringLiteral("3.4.4.2.0"), 2));
    EXPECT_EQ(ssids(apList), QStringList{"\"lab-test\""});
    // Deletes detected row 1, "CoffeeShop". The survey two steps on brings it back, and the write
    // after that deletes row 1 of the AP list.
    ASSERT_TRUE(set(QStringLiteral("3.4.4.3.0"), 1));
    EXPECT_EQ(ssids(detected), QStringList{"\"lab-test\""});
    ASSERT_TRUE(set(QStringLiteral("3.4.4.1.0"), 1));
    EXPECT_EQ(ssids(detected), (QStringList{"\"CoffeeShop\"", "\"lab-test\""}));
    ASSERT_TRUE(set(QStringLiteral("3.4.5.1.0"), 1));
    EXPECT_TRUE(ssids(apList).isEmpty());

    // The thirtieth entry fills the list, which then takes no more.
    QList<QHash<QString, QString>> known;
    // With 29 entries there is room for exactly one more: "CoffeeShop" becomes number 30, at
    // position 29. The set for "lab-test" still succeeds, but adds nothing.
    for (int i = 0; i < 29; ++i)
        known.append({{QStringLiteral("ssid"), QStringLiteral("known-%1").arg(i)}});
    ASSERT_TRUE(sim.SetEntries("127.1.0.1", "aplist", known));
    ASSERT_TRUE(set(QStringLiteral("3.4.4.2.0"), 1));
    ASSERT_TRUE(set(QStringLiteral("3.4.4.2.0"), 2));
    const QStringList full = ssids(apList);
    EXPECT_EQ(full.size(), 30);
    // value() gives an empty string if the list came out short, where an index would be out of
    // range; the size check above does not stop the test.
    EXPECT_EQ(full.value(29), QStringLiteral("\"CoffeeShop\""));
    EXPECT_FALSE(full.contains(QStringLiteral("\"lab-test\"")));

    // Set-default restores the radio's rates and itself.
    ASSERT_TRUE(set(QStringLiteral("3.5.2.1.9.2"), 0));
    ASSERT_TRUE(set(QStringLiteral("3.5.1.1.3.2"), 1));
    QChar type;
    QString value;
    // The rate was written as 0 and is back at 1; the command object was written as 1 and reads 0
    // again.
    ASSERT_TRUE(sim.GetValue("127.1.0.1", kTrv + QStringLiteral("3.5.2.1.9.2"), &type, &value));
    EXPECT_EQ(value, QStringLiteral("1"));
    ASSERT_TRUE(sim.GetValue("127.1.0.1", kTrv + QStringLiteral("3.5.1.1.3.2"), &type, &value));
    EXPECT_EQ(value, QStringLiteral("0"));
}

// The TRV-4610's kick-off: the station whose MAC is written with the
// command (in one request, as the plug-in sends them) leaves the client
// table, every column of its row; another MAC, or the command unset,
// leaves the table as it is, and a station added later takes the free row.
TEST(ApsimRowActions, AKickedStationLeavesTheClientTable)
{
    apsim::SimulatorProcess sim{apsim::SimulatorOptions(2, {"TRV-4610"})};
    ASSERT_TRUE(sim.Start()) << sim.LastError().toStdString();
    const QString entry = kTrv + QStringLiteral("2.1.3.3.4.2.1");
    const auto walk = [&](const QString &agent, const QString &oid) {
        const auto run = RunTool("snmpwalk", SnmpArgs("2c", "public", agent, sim.SnmpPort()) << "-Oqv" << oid);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        QStringList values = run.out.split(u'\n', Qt::SkipEmptyParts);
        values.removeIf([](const QString &v) { return v.contains(QLatin1String("No Such")); });
        // Turns "00 11 5A 00 00 01 " into 00115A000001, the form in which the MACs are written
        // below.
        for (QString &v : values)
            v.remove(u'"').remove(u' ');
        return values;
    };
    const auto macs = [&](const QString &agent) { return walk(agent, entry + QStringLiteral(".3")); };
    const QStringList all{"00115A000001", "00115A000002", "00115A000003"};
    ASSERT_EQ(macs("127.1.0.1"), all);

    // The steps build on each other. An unknown MAC and a command of 0 change nothing, then
    // station 2 goes. Station 3 is named with a lower-case "a" and must be found all the same. The
    // last step names station 2 again, already gone: the set succeeds and nothing changes.
    const struct
    {
        const char *mac;
        const char *command;
        QStringList left;
    } steps[] = {
        {"00115A0000FF", "1", all},
        {"00115A000002", "0", all},
        {"00115A000002", "1", {"00115A000001", "00115A000003"}},
        {"00115a000003", "1", {"00115A000001"}},
        {"00115A000002", "1", {"00115A000001"}},
    };
    for (const auto &step : steps) {
        const auto set = RunTool("snmpset", SnmpArgs("2c", "private", "127.1.0.1", sim.SnmpPort())
                                                << kTrv + QStringLiteral("2.1.3.3.4.3.1.0") << "x" << step.mac
                                                << kTrv + QStringLiteral("2.1.3.3.4.3.2.0") << "i" << step.command);
        ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();
        EXPECT_EQ(macs("127.1.0.1"), step.left) << step.mac << " " << step.command;
    }
    // One station left, with its seven columns.
    EXPECT_EQ(walk("127.1.0.1", entry).size(), 7) << "the kicked rows leave with all their columns";
    EXPECT_EQ(macs("127.1.0.2"), all) << "the other device keeps its stations";

    QString reply;
    // One station was left, so the count becomes 2. Unlike the lists of the first tests, the new
    // station shows in the walk below without a refresh being written.
    ASSERT_TRUE(sim.Command(QStringLiteral("clients 127.1.0.1 add mac=00A0C9000099"), &reply));
    EXPECT_EQ(reply.trimmed(), QStringLiteral("2"));
    EXPECT_EQ(macs("127.1.0.1"), (QStringList{"00115A000001", "00A0C9000099"}));
}
