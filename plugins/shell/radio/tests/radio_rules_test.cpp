// The radio rules as one table of cases, run for every model record: the
// TRV-4610's, the TRV-6830's and a record of another model made here (one
// radio, another root, its own group key range and texts). Each case gives
// the verdict, and for a refusal the field it names and the text the page
// shows.

#include "plugins/shell/radio/radio_rules.h"
#include "plugins/trv4610/radio_record.h"
#include "plugins/trv6830/radio_record.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace {

// A record under test with what the test expects of it.
struct RuleRecord
{
    // Prefixes the case text in a failure's output, through PrintTo for the parameterised cases
    // and SCOPED_TRACE for the plain tests.
    const char *name;
    // A builder, not a finished model: each run calls it anew, so a case gets its own RadioModel.
    std::function<RadioModel()> make;
    // The interval cases are derived from this number: the value itself must pass and the value
    // plus one must be refused, so 18000 passes and 18001 fails for the TRV-4610.
    int maxInterval;          // the highest group key interval accepted
    const char *intervalText; // its refusal
    const char *missingText;  // an empty SSID's refusal on radio "11a"
    // Picks the expected column in ChannelListByApModeAndSuperMode: the turbo lists when true, the
    // plain ones when false.
    bool turbo;               // channel lists follow the super mode
    // A DTIM out of range on the first radio's Performance settings.
    const char *firstDtimText = "Please input a number between 1 and 255.";
};

// Starts from the TRV-6830's record under another root and overrides a few fields; whatever is not
// set here keeps the TRV-6830's value, so a change to that record can reach this one too.
RadioModel OneRadioRecord()
{
    RadioModel model = Trv6830Radio::Record("1.3.6.1.4.1.38517.10.40.7");
    // The tables still hand this record values for radio 1 and expect the same refusals as for the
    // other records, so those checks go by the radio or list they are given, not by this count.
    model.radios = 1;
    model.maxGroupKeyInterval = 3600;
    model.texts.groupKeyRange = "Group key interval: 300 to 3600.";
    // %1 takes the band, so the refusal on "11a" reads "No SSID in 11a.", which is the missingText
    // expected below.
    model.texts.ssidMissing = "No SSID in %1.";
    // With -1 in both indexes no super mode selects a turbo list. The channel list table also
    // passes a super mode of -1 and expects the plain list for it, so the two must not be taken
    // for a match.
    model.staticTurboIndex = -1;
    model.dynamicTurboIndex = -1;
    return model;
}

// A new row here runs through all the cases and tests below. The rows must live as long as the
// program, since each RuleRun keeps a pointer to its record. A row that leaves out firstDtimText
// gets the general wording.
const RuleRecord kRuleRecords[] = {
    {"TRV-4610", [] { return Trv4610Radio::Record(); }, 18000,
     "The range of 'Group Key Update Interval' is 300 to 18000.", "Please Input SSID in 11a", false,
     "The range of 'DTIM' is form 1 to 255."},
    {"TRV-6830", [] { return Trv6830Radio::Record("1.3.6.1.4.1.38517.10.37.32"); }, 9999999,
     "Please input a number between 300 and 9999999.", "Please Input SSID in 11a", true},
    {"one radio", OneRadioRecord, 3600, "Group key interval: 300 to 3600.", "No SSID in 11a.", false},
};

// One text serves the four port fields, so a port refusal is told apart by the verdict's field
// alone.
const char kPortText[] = "Please input a number between 1 and 65535.";
// The two spaces before "Hexadecimal" belong to the expected text; the comparison is exact.
const char kHexText[] = "Please input  Hexadecimal digits!";

// One rule call with its expected outcome, written without reference to a particular record; what
// differs by record is read from the RuleRecord when the case runs.
struct RuleCase
{
    const char *what;
    // Runs long after the helper that made it has returned, so its captures are copies, or
    // pointers to string literals. The RuleRecord is passed beside the model for input that
    // depends on the record, as in Interval.
    std::function<RadioVerdict(const RadioModel &, const RuleRecord &)> check;
    RadioField refused;  // None: accepted
    // The refusal's text for this record; unused for an accepted case.
    std::function<QString(const RuleRecord &)> text = {};
};

QString Text(const char *text)
{
    return QString::fromUtf8(text);
}

// Wraps a text that is the same for all records in the form RuleCase expects. The pointer is
// captured, not the characters, so pass a string literal or something that lives as long.
std::function<QString(const RuleRecord &)> Fixed(const char *text)
{
    return [text](const RuleRecord &) { return Text(text); };
}

// With ASCII characters the count is also the number of UTF-8 octets; cases where the two must
// differ build their string from 'é' instead.
QString Chars(int count, char c = 'a')
{
    return QString(count, QLatin1Char(c));
}

// An SSID as typed (its UTF-8), or as a device sent it (`octets`).
RuleCase Ssid(const char *what, const QString &ssid, RadioField refused = RadioField::None,
              std::function<QString(const RuleRecord &)> text = {}, const QByteArray &octets = {})
{
    // Without given octets the SSID counts as typed and its UTF-8 is used: 32 times 'é' becomes 64
    // octets and is refused. The ISO 8859-1 case passes the same text with 32 octets of its own
    // and is accepted.
    const RadioText held{ssid, octets.isEmpty() ? ssid.toUtf8() : octets};
    // The band is fixed to "11a", which is why missingText and the length refusal name that radio.
    return {what, [held](const RadioModel &m, const RuleRecord &) { return RadioRules::CheckSsid(m, held, "11a"); },
            refused, text};
}

// An empty band stands for a Multi-SSID pass phrase, whose refusal names no radio; with "11a" the
// text reads "The length of 802.11a PassPhrase is between 8 and 63."
RuleCase Phrase(const char *what, const QString &phrase, bool refused, const char *band = "")
{
    const QString tag = Text(band);
    const QString text = tag.isEmpty() ? QStringLiteral("The length of PassPhrase is between 8 and 63.")
                                       : QStringLiteral("The length of 802.%1 PassPhrase is between 8 and 63.").arg(tag);
    return {what,
            [phrase, tag](const RadioModel &, const RuleRecord &) {
                // The phrase is measured in octets: 4 times 'é' is 8 and passes, 32 times 'é' is
                // 64 and is refused. 64 hexadecimal digits are refused as well, with no exception
                // for a raw key.
                return RadioRules::CheckPassPhrase(phrase.toUtf8(), tag);
            },
            refused ? RadioField::PassPhrase : RadioField::None, [text](const RuleRecord &) { return text; }};
}

// The value is a function of the record because the upper limit differs by model; the fixed values
// simply ignore their argument.
RuleCase Interval(const char *what, std::function<QString(const RuleRecord &)> value, bool refused)
{
    return {what,
            [value](const RadioModel &m, const RuleRecord &r) { return RadioRules::CheckGroupKeyInterval(m, value(r)); },
            refused ? RadioField::GroupKeyInterval : RadioField::None,
            [](const RuleRecord &r) { return Text(r.intervalText); }};
}

// The field goes into the check and must come back in a refusal, so the same rule serves the four
// port fields. Ports are decimal: "0x10" is refused here, while the Performance numbers accept
// hexadecimal.
RuleCase Port(const char *what, const char *port, RadioField field, bool refused)
{
    return {what, [port, field](const RadioModel &, const RuleRecord &) { return RadioRules::CheckPort(Text(port), field); },
            refused ? field : RadioField::None, Fixed(kPortText)};
}

// Key `key` (0 the first) of size `size`, `length` characters long.
RuleCase WepKey(const char *what, int size, bool ascii, int length, int key, const char *text, QChar c = u'1')
{
    // The sizes 0, 1 and 2 are the 64, 128 and 152-bit keys. The text doubles as the verdict: null
    // means the key must be accepted, anything else is the refusal expected.
    return {what,
            [=](const RadioModel &, const RuleRecord &) {
                // The key is one character repeated, as this rule looks at length and leaves the
                // digits to CheckWepKeyHex. Five 'é' are refused as a 64-bit ASCII key although
                // they are five characters, so counting characters is not enough.
                return RadioRules::CheckWepKeyLength(QString(length, c), size, ascii, key, "11g");
            },
            text ? RadioField::WepKey : RadioField::None, text ? Fixed(text) : nullptr};
}

// A key made up entirely of asterisks passes, being the device's mask read back; asterisks mixed
// with digits, as in "12**", are refused.
RuleCase Hex(const char *what, const char *key, bool refused)
{
    return {what, [key](const RadioModel &, const RuleRecord &) { return RadioRules::CheckWepKeyHex(Text(key)); },
            refused ? RadioField::WepKey : RadioField::None, Fixed(kHexText)};
}

// The Performance numbers of radio `radio`: beacon, DTIM, fragment, RTS.
RuleCase Numbers(const char *what, int radio, RadioPerformanceNumbers numbers, RadioField refused = RadioField::None,
                 std::function<QString(const RuleRecord &)> text = {})
{
    // The radio counts from 0 and matters for the message: a DTIM refusal on radio 0 uses the
    // record's own wording, on radio 1 the general one.
    return {what,
            [radio, numbers](const RadioModel &m, const RuleRecord &) {
                return RadioRules::CheckPerformanceNumbers(m, radio, numbers);
            },
            refused, text};
}

std::vector<RuleCase> RuleCases()
{
    // Read from the record at run time, since the models word this refusal differently.
    const auto missing = [](const RuleRecord &r) { return Text(r.missingText); };
    const auto tooLong = Fixed("The Max Length of SSID is 32 in 11a!");
    const auto blank = Fixed("The first character can't be blank.");
    // For DTIM cases on radio 0; the case on radio 1 expects the general text whatever the record.
    const auto firstDtim = [](const RuleRecord &r) { return Text(r.firstDtimText); };
    // The order is beacon, DTIM, fragment, RTS. Each value sits on its limit, so a case that
    // changes one field has exactly one number out of range and the refusal can have no other
    // cause.
    const RadioPerformanceNumbers lowest{"20", "1", "256", "1"};
    const RadioPerformanceNumbers highest{"1000", "255", "2346", "2346"};
    // Takes the numbers by value, so lowest and highest stay as they are for the next case. For
    // example with(lowest, &N::beacon, "19") gives 19, 1, 256, 1.
    const auto with = [](RadioPerformanceNumbers numbers, QString RadioPerformanceNumbers::*field, const char *value) {
        numbers.*field = Text(value);
        return numbers;
    };
    using N = RadioPerformanceNumbers;
    // The hexadecimal case stays on the limits: 0x14 is 20, 0xff is 255, 0x100 is 256 and 0x92a is
    // 2346. Most groups pair a value on a limit with the one just past it, so a rule that is off
    // by one fails here.
    return {
        Numbers("performance numbers at their lowest", 0, lowest),
        Numbers("performance numbers at their highest", 1, highest),
        Numbers("performance numbers in hexadecimal", 0, {"0x14", "0xff", "0x100", "0x92a"}),
        Numbers("beacon 19", 0, with(lowest, &N::beacon, "19"), RadioField::BeaconInterval,
                Fixed("Please input a number between 20 and 1000.")),
        Numbers("beacon 1001", 1, with(highest, &N::beacon, "1001"), RadioField::BeaconInterval,
                Fixed("Please input a number between 20 and 1000.")),
        Numbers("beacon empty", 0, with(lowest, &N::beacon, ""), RadioField::BeaconInterval,
                Fixed("Please input a number between 20 and 1000.")),
        Numbers("first radio's DTIM 0", 0, with(lowest, &N::dtim, "0"), RadioField::Dtim, firstDtim),
        Numbers("first radio's DTIM 256", 0, with(highest, &N::dtim, "256"), RadioField::Dtim, firstDtim),
        Numbers("second radio's DTIM 0", 1, with(lowest, &N::dtim, "0"), RadioField::Dtim,
                Fixed("Please input a number between 1 and 255.")),
        Numbers("fragment 255", 1, with(lowest, &N::fragment, "255"), RadioField::FragmentLength,
                Fixed("Please input a number between 256 and 2346.")),
        Numbers("fragment 2347", 0, with(highest, &N::fragment, "2347"), RadioField::FragmentLength,
                Fixed("Please input a number between 256 and 2346.")),
        Numbers("RTS 0", 1, with(lowest, &N::rts, "0"), RadioField::RtsLength,
                Fixed("Please input a number between 1 and 2346.")),
        Numbers("RTS 2347", 0, with(highest, &N::rts, "2347"), RadioField::RtsLength,
                Fixed("Please input a number between 1 and 2346.")),
        // The first refused number in page order is the one named.
        Numbers("beacon and RTS out of range", 0, {"5", "1", "256", "9999"}, RadioField::BeaconInterval,
                Fixed("Please input a number between 20 and 1000.")),
        Ssid("SSID of 0 characters", QString(), RadioField::Ssid, missing),
        Ssid("SSID of 1 character", Chars(1)),
        Ssid("SSID of 32 characters", Chars(32)),
        Ssid("SSID of 33 characters", Chars(33), RadioField::Ssid, tooLong),
        // The device counts octets: 32 times "é" is 64 of them.
        Ssid("SSID of 32 two-octet characters", QString(32, u'é'), RadioField::Ssid, tooLong),
        Ssid("SSID of 16 two-octet characters", QString(16, u'é')),
        Ssid("SSID a device sent as 32 octets of ISO 8859-1", QString(32, u'é'), RadioField::None, {},
             QByteArray(32, '\xE9')),
        Ssid("SSID with a blank first", QStringLiteral(" net"), RadioField::Ssid, blank),
        Ssid("SSID with a blank inside", QStringLiteral("my net")),
        Ssid("SSID long with a blank first: the blank is named", QLatin1Char(' ') + Chars(40), RadioField::Ssid, blank),
        {"SSID length alone: 33 characters with a blank first",
         [](const RadioModel &, const RuleRecord &) {
             // A blank and 32 letters make 33 octets. CheckSsid would name the blank first, so the
             // length check is called directly to show that it ignores the blank.
             return RadioRules::CheckSsidLength((QLatin1Char(' ') + Chars(32)).toUtf8(), "11a");
         },
         RadioField::Ssid, tooLong},
        Phrase("pass phrase of 7 characters", Chars(7), true, "11a"),
        Phrase("pass phrase of 8 characters", Chars(8), false, "11a"),
        Phrase("pass phrase of 63 characters", Chars(63), false, "11a"),
        Phrase("pass phrase of 4 two-octet characters", QString(4, u'é'), false, "11a"),
        Phrase("pass phrase of 32 two-octet characters", QString(32, u'é'), true, "11a"),
        Phrase("pass phrase of 64 hexadecimal digits", Chars(64, 'f'), true, "11g"),
        Phrase("pass phrase of 64 other characters", Chars(64, 'x'), true, "11g"),
        Phrase("Multi-SSID pass phrase of 7 characters", Chars(7), true),
        Phrase("Multi-SSID pass phrase of 8 characters", Chars(8), false),
        Interval("interval 299", [](const RuleRecord &) { return QStringLiteral("299"); }, true),
        Interval("interval 300", [](const RuleRecord &) { return QStringLiteral("300"); }, false),
        Interval("interval at the model's highest", [](const RuleRecord &r) { return QString::number(r.maxInterval); }, false),
        Interval("interval past the model's highest",
                 [](const RuleRecord &r) { return QString::number(r.maxInterval + 1); }, true),
        Interval("interval empty", [](const RuleRecord &) { return QString(); }, true),
        Interval("interval not a number", [](const RuleRecord &) { return QStringLiteral("5min"); }, true),
        Port("RADIUS port 0", "0", RadioField::RadiusPort, true),
        Port("RADIUS port 1", "1", RadioField::RadiusPort, false),
        Port("RADIUS port 65535", "65535", RadioField::RadiusPort, false),
        Port("RADIUS port 65536", "65536", RadioField::RadiusPort, true),
        Port("RADIUS port empty", "", RadioField::RadiusPort, true),
        Port("RADIUS port not a number", "18x2", RadioField::RadiusPort, true),
        Port("accounting port 1813", "1813", RadioField::AccountingPort, false),
        Port("accounting port 99999", "99999", RadioField::AccountingPort, true),
        Port("secondary RADIUS port -1", "-1", RadioField::SecondaryRadiusPort, true),
        Port("secondary accounting port 0x10", "0x10", RadioField::SecondaryAccountingPort, true),
        WepKey("64-bit ASCII key of 5", 0, true, 5, 0, nullptr),
        WepKey("64-bit ASCII key of 4", 0, true, 4, 0, "The Length of the 1st key in IEEE802.11g must be 5!"),
        WepKey("64-bit ASCII key of 6", 0, true, 6, 1, "The Length of the 2nd key in IEEE802.11g must be 5!"),
        WepKey("64-bit ASCII key of 5 two-octet characters", 0, true, 5, 0,
               "The Length of the 1st key in IEEE802.11g must be 5!", u'é'),
        WepKey("64-bit hex key of 10", 0, false, 10, 0, nullptr),
        WepKey("64-bit hex key of 9", 0, false, 9, 2, "The Length of the 3rd key in IEEE802.11g must be 10!"),
        WepKey("128-bit ASCII key of 13", 1, true, 13, 0, nullptr),
        WepKey("128-bit ASCII key of 12", 1, true, 12, 3, "The Length of the 4th key in IEEE802.11g must be 13!"),
        WepKey("128-bit hex key of 26", 1, false, 26, 0, nullptr),
        WepKey("128-bit hex key of 27", 1, false, 27, 0, "The Length of the 1st key in IEEE802.11g must be 26!"),
        WepKey("152-bit ASCII key of 16", 2, true, 16, 0, nullptr),
        WepKey("152-bit ASCII key of 17", 2, true, 17, 0, "The Length of the 1st key in IEEE802.11g must be 16!"),
        WepKey("152-bit hex key of 32", 2, false, 32, 0, nullptr),
        WepKey("152-bit hex key of 31", 2, false, 31, 0, "The Length of the 1st key in IEEE802.11g must be 32!"),
        Hex("hex key in both cases", "0123456789abcdefABCDEF", false),
        Hex("masked key read back", "**********", false),
        Hex("key with a G", "12G4", true),
        Hex("key half masked", "12**", true),
        {"ASCII key in hexadecimal",
         [](const RadioModel &, const RuleRecord &) {
             // Feeds the converter's output to the digit check, so the two must agree on the
             // digits used, lower-case letters included.
             return RadioRules::CheckWepKeyHex(RadioRules::WepKeyToHex(QStringLiteral("Ab1!~")));
         },
         RadioField::None},
    };
}

// The test parameter: one case paired with one record.
struct RuleRun
{
    // Points into kRuleRecords; not owned.
    const RuleRecord *record;
    RuleCase rule;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in RuleRun's namespace;
// without it a failure would show the parameter as raw bytes.
void PrintTo(const RuleRun &run, std::ostream *os)
{
    *os << run.record->name << ": " << run.rule.what;
}

// Pairs each record with each case, record by record.
std::vector<RuleRun> RuleRuns()
{
    std::vector<RuleRun> runs;
    // The loop variable must be a reference: its address is stored in the run, and the address of
    // a copy would dangle once the iteration ends.
    for (const RuleRecord &record : kRuleRecords) {
        // The case list is built again for each record, and each rule is copied into its run
        // before the list goes away.
        for (const RuleCase &rule : RuleCases())
            runs.push_back({&record, rule});
    }
    return runs;
}

class RadioRuleCases : public ::testing::TestWithParam<RuleRun> {};

TEST_P(RadioRuleCases, GiveTheVerdictAndNameTheRefusedField)
{
    const RuleRun &run = GetParam();
    // Must outlive the check below, which takes it by reference.
    const RadioModel model = run.record->make();
    const RadioVerdict verdict = run.rule.check(model, *run.record);
    // Compared for accepted cases too, where the field must be None.
    EXPECT_EQ(verdict.field, run.rule.refused);
    if (run.rule.refused == RadioField::None) {
        // The message is streamed so that an unexpected refusal says which rule objected.
        EXPECT_TRUE(verdict.Passed()) << verdict.message.toStdString();
    } else {
        EXPECT_FALSE(verdict.Passed());
        // The text function is called in this branch only: accepted cases may hold an empty one,
        // and calling that would throw.
        EXPECT_EQ(verdict.message, run.rule.text(*run.record));
    }
}

// No name generator is given, so the tests are numbered by position and adding a case or record
// shifts the numbers after it; PrintTo supplies the readable name.
INSTANTIATE_TEST_SUITE_P(EveryRecord, RadioRuleCases, ::testing::ValuesIn(RuleRuns()));

// The channel list a radio offers by AP mode and super mode: the WDS modes
// take the WDS lists; static and dynamic turbo their own lists where the
// model's lists follow the super mode, the plain ones elsewhere.
TEST(RadioRules, ChannelListByApModeAndSuperMode)
{
    using L = RadioChannelList;
    const struct
    {
        // 0 is Access Point mode; 1 and 2 are the WDS modes.
        int apMode;
        // 1 is static and 2 dynamic turbo; -1, 0 and 3 leave the choice to the AP mode alone.
        int superMode;
        L plain;  // without turbo lists
        L turbo;  // with them
    } cases[] = {
        {0, -1, L::Channels, L::Channels},
        {1, -1, L::WdsChannels, L::WdsChannels},
        {2, -1, L::WdsChannels, L::WdsChannels},
        {0, 0, L::Channels, L::Channels},
        {0, 1, L::Channels, L::StaticChannels},
        {0, 2, L::Channels, L::DynamicChannels},
        {0, 3, L::Channels, L::Channels},
        {1, 1, L::WdsChannels, L::WdsStaticChannels},
        {2, 2, L::WdsChannels, L::WdsDynamicChannels},
    };
    for (const RuleRecord &record : kRuleRecords) {
        const RadioModel model = record.make();
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << record.name << " AP mode " << c.apMode << " super mode " << c.superMode);
            // For AP mode 1 with super mode 1 the TRV-6830 must give WdsStaticChannels, the other
            // two records WdsChannels.
            EXPECT_EQ(RadioRules::ChannelListFor(model, c.apMode, c.superMode), record.turbo ? c.turbo : c.plain);
        }
    }
}

// What a radio offers by AP mode: in Access Point mode every cipher and the
// Enterprise kinds; over WDS fewer ciphers and only the WEP and Personal kinds.
TEST(RadioRules, ChoicesByApMode)
{
    for (const RuleRecord &record : kRuleRecords) {
        SCOPED_TRACE(record.name);
        const RadioModel model = record.make();
        // The whole list is compared, order included. The parentheses keep the macro from
        // splitting its arguments at the commas inside the braces; the one-item list below needs
        // none.
        EXPECT_EQ(RadioRules::CipherChoices(model, 0), (QStringList{"Auto", "AES", "TKIP"}));
        EXPECT_EQ(RadioRules::CipherChoices(model, 1), (QStringList{"Auto", "AES"}));
        EXPECT_EQ(RadioRules::CipherChoices(model, 2), QStringList{"AES"});
        EXPECT_TRUE(RadioRules::AuthenticationChoices(model, 0).contains(QStringLiteral("WPA2-Enterprise")));
        // Both WDS modes must leave out the kinds that need a RADIUS server, although their cipher
        // lists differ.
        for (int wds : {1, 2}) {
            for (const QString &kind : RadioRules::AuthenticationChoices(model, wds))
                EXPECT_FALSE(RadioRules::IsRadiusKind(kind)) << kind.toStdString();
        }
    }
}

// Both radios' SSIDs on apply: every radio's length first, then every
// radio's blank first character, then every radio's presence; the refusal
// names the radio it is about.
TEST(RadioRules, SsidsOfEveryRadioByCheckThenRadio)
{
    // One octet past the limit of 32.
    const QString a33(33, QLatin1Char('a'));
    const struct
    {
        // One SSID per radio, matched by position with the bands below.
        QStringList ssids;
        int radio;            // -1: accepted
        // An accepted case has "" and not null, because its verdict's message must be empty while
        // null selects the record's own text.
        const char *message;  // null: the record's missing-SSID text (radio 11a)
    } cases[] = {
        {{"net-a", "net-g"}, -1, ""},
        {{QString(32, QLatin1Char('a')), QStringLiteral("g")}, -1, ""},
        {{" net", a33}, 1, "The Max Length of SSID is 32 in 11g!"},
        {{"net-a", QString(17, u'é')}, 1, "The Max Length of SSID is 32 in 11g!"},
        {{a33, a33}, 0, "The Max Length of SSID is 32 in 11a!"},
        {{"", " net"}, 1, "The first character can't be blank."},
        {{" net", ""}, 0, "The first character can't be blank."},
        {{"", ""}, 0, nullptr},
        {{"", "net-g"}, 0, nullptr},
    };
    const QStringList bands = {QStringLiteral("11a"), QStringLiteral("11g")};
    for (const RuleRecord &record : kRuleRecords) {
        const RadioModel model = record.make();
        // The rows show that the order of checks beats the order of radios. With " net" and 33
        // letters, the length pass refuses radio 1 before radio 0's blank is looked at; with ""
        // and " net", the blank on radio 1 is named before radio 0's missing SSID.
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << record.name << " " << c.ssids.join(u'|').toStdString());
            QList<RadioText> ssids;
            // The octets are the typed text's UTF-8, so 17 times 'é' counts as 34 and is too long.
            for (const QString &ssid : c.ssids)
                ssids << RadioText{ssid, ssid.toUtf8()};
            const RadioSsidsVerdict verdict = RadioRules::CheckSsids(model, ssids, bands);
            EXPECT_EQ(verdict.radio, c.radio);
            const QString expected = c.message ? QString::fromUtf8(c.message) : QString::fromUtf8(record.missingText);
            EXPECT_EQ(verdict.verdict.message, expected);
            // The three checks all refuse with the same field, so the radio and the message tell
            // them apart.
            EXPECT_EQ(verdict.verdict.field, c.radio < 0 ? RadioField::None : RadioField::Ssid);
        }
        // One radio: the second radio's SSID is not asked for.
        EXPECT_TRUE(RadioRules::CheckSsids(model, {{QStringLiteral("net"), "net"}}, {QStringLiteral("11g")}).verdict.Passed());
    }
}

// An ASCII key goes to the device as two hexadecimal digits per character.
TEST(RadioRules, AsciiKeyToHex)
{
    // 'A' is 41, 'b' 62, '1' 31, '!' 21 and '~' 7e; the letters must come out in lower case, as
    // the comparison is exact.
    EXPECT_EQ(RadioRules::WepKeyToHex(QStringLiteral("Ab1!~")), QStringLiteral("416231217e"));
    // Ties the two length tables together: a 128-bit key has 13 characters in ASCII and 26 digits
    // in hexadecimal, so a converted key has the length the hexadecimal form requires.
    EXPECT_EQ(RadioRules::WepKeyLength(1, true) * 2, RadioRules::WepKeyLength(1, false));
}

} // namespace
