/*
 * Checks the scan engine from raw nl80211 bytes to the texts the user reads. Parser tests feed
 * messages that ScanDump builds from a BssSpec, whose defaults describe a valid network, so a case
 * changes just what it is about. Scanner and record tests start from BssEntry values made by Entry
 * and need no parser. Tables of cases put the case's name or input in the failure text, and the
 * tests share no state, so they can run in any order. Interface discovery runs against a temporary
 * directory laid out like sysfs.
 */
#include "tools/probewave/engine/ap_scanner.h"
#include "tools/probewave/engine/nl80211_parser.h"
#include "tools/probewave/engine/nl80211_source.h"

#include "scan_dump_builder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace {

// A failed parse is reported but does not stop the test: the entry is returned all the same, and
// the caller's checks then report what is wrong in it.
BssEntry Parsed(const BssSpec &spec)
{
    BssEntry entry;
    QString problem;
    const QByteArray bytes = ScanDump::BssMessage(spec);
    EXPECT_EQ(Nl80211Parser::ParseMessage(bytes, &entry, &problem), Nl80211Parser::Outcome::Bss)
        << problem.toStdString();
    return entry;
}

// Slots past the given rates stay 0, as in an entry with fewer than 16 rates. The copy checks no
// bounds, so at most 16 may be passed.
std::array<quint8, 16> RateSlots(std::initializer_list<quint8> rates)
{
    std::array<quint8, 16> filled{};
    std::copy(rates.begin(), rates.end(), filled.begin());
    return filled;
}

// Takes quint8 because a braced 0x90 would not fit a signed char without narrowing; the cast keeps
// the bits.
QByteArray Bytes(std::initializer_list<quint8> values)
{
    QByteArray bytes;
    for (const quint8 v : values)
        bytes.append(char(v));
    return bytes;
}

// Each attribute and element lands in its field of the entry.
TEST(Nl80211Parser, ReadsEachFieldOfABss)
{
    struct Case
    {
        const char *name;
        BssSpec spec;
        std::function<void(const BssEntry &)> check;
    };
    // The capability cases combine bit 0 (ESS), bit 1 (IBSS) and bit 4 (privacy): 0x0011 is ESS
    // with privacy, 0x0010 privacy alone, hence no definite mode. A signal of -4999 mBm is -49.99
    // dBm and is cut to -49. Rates count in 500 kb/s, so the 12 Mb/s that an ERP element adds to
    // exactly four rates is 24. A vendor element means HT by its first three bytes and its type
    // together: type 0x33 after other bytes does not count.
    const Case cases[] = {
        {"plain", BssSpec().Ssid("office").Rates({0x82, 0x84, 0x8b, 0x96, 12, 18}),
         [](const BssEntry &e) {
             EXPECT_EQ(e.bssid, (std::array<quint8, 6>{0x00, 0x11, 0x22, 0x33, 0x44, 0x55}));
             EXPECT_EQ(e.ssid, QByteArray("office"));
             EXPECT_EQ(e.dsConfig, 2437000u);
             EXPECT_EQ(e.rssi, -50);
             EXPECT_EQ(e.mode, BssEntry::Infrastructure);
             EXPECT_FALSE(e.privacy);
             // Rate bytes are kept as sent, including the high bit that marks a basic rate.
             EXPECT_EQ(e.rates, RateSlots({0x82, 0x84, 0x8b, 0x96, 12, 18}));
             EXPECT_FALSE(e.highThroughput);
         }},
        {"privacy bit", [] { BssSpec s; s.capability = 0x0011; return s; }(),
         [](const BssEntry &e) { EXPECT_TRUE(e.privacy); }},
        {"IBSS", [] { BssSpec s; s.capability = 0x0002; return s; }(),
         [](const BssEntry &e) { EXPECT_EQ(e.mode, BssEntry::AdHoc); }},
        {"neither ESS nor IBSS", [] { BssSpec s; s.capability = 0x0010; return s; }(),
         [](const BssEntry &e) { EXPECT_EQ(e.mode, BssEntry::Automatic); }},
        {"signal rounds toward zero", [] { BssSpec s; s.signalMbm = -4999; return s; }(),
         [](const BssEntry &e) { EXPECT_EQ(e.rssi, -49); }},
        {"rates of elements 1 and 50, the first 16",
         BssSpec().Rates({1, 2, 3, 4, 5, 6, 7, 8}).Element(50, Bytes({9, 10, 11, 12, 13, 14, 15, 16, 17, 18})),
         [](const BssEntry &e) {
             // Element 1 fills eight slots and element 50 the other eight; its last two rates, 17
             // and 18, find no room.
             EXPECT_EQ(e.rates, RateSlots({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
         }},
        {"ERP with four rates gains 12 Mb/s", BssSpec().Rates({2, 4, 11, 22}).Element(42, Bytes({0})),
         [](const BssEntry &e) { EXPECT_EQ(e.rates, RateSlots({2, 4, 11, 22, 24})); }},
        {"ERP with five rates keeps them", BssSpec().Rates({2, 4, 11, 22, 36}).Element(42, Bytes({0})),
         [](const BssEntry &e) { EXPECT_EQ(e.rates, RateSlots({2, 4, 11, 22, 36})); }},
        {"HT capabilities", BssSpec().Element(45, QByteArray(26, 0)),
         [](const BssEntry &e) { EXPECT_TRUE(e.highThroughput); }},
        {"HT operation", BssSpec().Element(61, QByteArray(22, 0)),
         [](const BssEntry &e) { EXPECT_TRUE(e.highThroughput); }},
        {"vendor HT capabilities", BssSpec().Element(221, Bytes({0x00, 0x90, 0x4c, 0x33, 1})),
         [](const BssEntry &e) { EXPECT_TRUE(e.highThroughput); }},
        {"vendor HT operation", BssSpec().Element(221, Bytes({0x00, 0x90, 0x4c, 0x34})),
         [](const BssEntry &e) { EXPECT_TRUE(e.highThroughput); }},
        {"another vendor", BssSpec().Element(221, Bytes({0x00, 0x50, 0xf2, 0x33})),
         [](const BssEntry &e) { EXPECT_FALSE(e.highThroughput); }},
        {"a long SSID keeps 32 bytes", BssSpec().Ssid(QByteArray(40, 'x')),
         [](const BssEntry &e) { EXPECT_EQ(e.ssid, QByteArray(32, 'x')); }},
        {"an element cut short ends the walk",
         [] { BssSpec s; s.Ssid("cut"); s.elements.append(Bytes({1, 8, 2, 4})); return s; }(),
         [](const BssEntry &e) {
             // The added element claims 8 bytes and holds 2. What was read before it stays, and
             // none of its own two rates is taken.
             EXPECT_EQ(e.ssid, QByteArray("cut"));
             EXPECT_EQ(e.rates, RateSlots({}));
         }},
        {"5 GHz", [] { BssSpec s; s.frequencyMhz = 5180; return s; }(),
         [](const BssEntry &e) { EXPECT_EQ(e.dsConfig, 5180000u); }},
    };
    for (const Case &c : cases) {
        // The checks run in lambdas and in Parsed, so without the trace a failure would not tell
        // which case it belongs to.
        SCOPED_TRACE(c.name);
        c.check(Parsed(c.spec));
    }
}

// A message or attribute that claims more than it holds is refused and
// leaves the entry as it was. Each message is copied to a buffer of exactly
// its size, so a read past it shows under the sanitizers.
TEST(Nl80211Parser, RefusesMalformedMessages)
{
    const QByteArray good = ScanDump::BssMessage(BssSpec().Ssid("office"));
    // Gives 28, where the BSS attribute's length stands. Its first nested attribute, the BSSID,
    // begins after that 4-byte header, at 32.
    const int bssAt = 16 + 4 + 8;   // headers, then the interface attribute
    // Overwrites one 16-bit length, low byte first, in a copy, so that good stays whole for the
    // other cases.
    auto withWord = [&](int at, quint16 value) {
        QByteArray bytes = good;
        bytes[at] = char(value & 0xff);
        bytes[at + 1] = char(value >> 8);
        return bytes;
    };
    auto shortBssid = [] {
        QByteArray bytes = ScanDump::BssMessage(BssSpec());
        // An attribute's length includes its 4-byte header, so 9 means 5 bytes of data where a
        // BSSID needs 6. Attributes are padded to 4 bytes, and 9 rounds up to 12 just as the right
        // length 10 does, so those that follow keep their places and the size is the one thing
        // wrong.
        bytes[16 + 4 + 8 + 4] = 9;   // the BSSID attribute claims 5 bytes
        return bytes;
    };
    BssSpec noFrequency;
    noFrequency.frequencyMhz.reset();
    const struct
    {
        const char *name;
        QByteArray bytes;
        const char *reason;
    } cases[] = {
        {"message cut short", good.left(good.size() - 8), "claims"},
        {"no header", good.left(10), "has no header"},
        {"BSS attribute longer than the message", withWord(bssAt, 0x7ff0), "claims"},
        {"nested attribute longer than the BSS", withWord(bssAt + 4, 0x0400), "claims"},
        {"attribute shorter than its header", withWord(bssAt + 4, 2), "claims 2 bytes"},
        {"BSSID of 5 bytes", shortBssid(), ""},
        {"trailing bytes", [&] {
             // The message's own length is raised along with the two bytes. Otherwise the header
             // would disagree with the buffer, and the case would not reach the leftover bytes,
             // which are too few for an attribute header.
             QByteArray b = good + QByteArray(2, 0);
             // Writes the low byte of the length alone, which is enough while adding 2 carries
             // nothing into the next byte.
             b[0] = char(good.size() + 2);
             return b;
         }(),
         "no attribute"},
    };
    for (const auto &c : cases) {
        BssEntry entry;
        // A marker: it must still be 7 afterwards, which shows that a refused message wrote
        // nothing here.
        entry.rssi = 7;
        QString problem;
        const std::unique_ptr<char[]> exact(new char[std::size_t(c.bytes.size())]);
        std::memcpy(exact.get(), c.bytes.constData(), std::size_t(c.bytes.size()));
        EXPECT_EQ(Nl80211Parser::ParseMessage(QByteArrayView(exact.get(), c.bytes.size()), &entry, &problem),
                  Nl80211Parser::Outcome::Malformed)
            << c.name;
        EXPECT_TRUE(problem.contains(QLatin1String(c.reason))) << c.name << ": " << problem.toStdString();
        EXPECT_EQ(entry.rssi, 7) << c.name;
    }
    // What is not a BSS is passed over, and the dump's end is seen.
    BssEntry entry;
    QString problem;
    EXPECT_EQ(Nl80211Parser::ParseMessage(ScanDump::ResultsReadyEvent(3), &entry, &problem),
              Nl80211Parser::Outcome::NotBss);
    EXPECT_EQ(Nl80211Parser::ParseMessage(ScanDump::DoneMessage(), &entry, &problem), Nl80211Parser::Outcome::Done);
}

// A network is listed on the channel its frequency is, and only on a real
// one: every 2.4 GHz channel, the 4.9 and 5 GHz channels; a frequency
// between channels, outside the bands (6 GHz among them), whose kHz value
// wraps, or no frequency at all leaves the network out with a message naming
// it and the frequency, the entry untouched.
TEST(Nl80211Parser, ListsANetworkOnlyOnARealChannel)
{
    struct Case
    {
        quint32 mhz;
        int channel;
    };
    QList<Case> cases;
    // Channels 1 to 13 lie 5 MHz apart, from 2412 to 2472. Channel 14 breaks the step at 2484 and
    // is listed by hand below.
    for (int channel = 1; channel <= 13; ++channel)
        cases.append({quint32(2407 + 5 * channel), channel});
    // Channels at 4.9 GHz count from 4000 MHz, (4910 - 4000) / 5 = 182, and those at 5 GHz from
    // 5000, (5180 - 5000) / 5 = 36. Being on the 5 MHz grid is not enough: 5085, 5155 and 5890 are
    // on it and still no channels, and 2407 would come out as channel 0. In 32 bits 4294967 MHz is
    // 4294967000 kHz and still fits, while 4294968 MHz would wrap to 704 kHz, so the range has to
    // be checked before the multiplication is relied on.
    cases.append({
        {2484, 14},
        {4910, 182}, {4920, 184}, {4980, 196},
        {5035, 7}, {5080, 16}, {5160, 32}, {5180, 36}, {5320, 64}, {5500, 100}, {5745, 149}, {5825, 165},
        {5885, 177},
        // Left out.
        {0, kNoChannel}, {2405, kNoChannel}, {2407, kNoChannel}, {2402, kNoChannel}, {2414, kNoChannel},
        {2477, kNoChannel}, {2482, kNoChannel}, {2489, kNoChannel}, {4905, kNoChannel}, {4985, kNoChannel},
        {5030, kNoChannel}, {5085, kNoChannel}, {5155, kNoChannel}, {5182, kNoChannel}, {5890, kNoChannel},
        {5955, kNoChannel}, {7115, kNoChannel}, {58320, kNoChannel}, {1, kNoChannel},
        {4294967, kNoChannel},      // the highest whose kHz fit 32 bits
        {4294968, kNoChannel}, {4294967295u, kNoChannel},   // the kHz would wrap
    });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mhz);
        BssSpec spec;
        spec.frequencyMhz = c.mhz;
        // Set here rather than left to the default, so that the message has to quote this
        // network's own address.
        spec.bssid = {0x02, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
        BssEntry entry;
        entry.rssi = 7;
        QString problem;
        const Nl80211Parser::Outcome outcome =
            Nl80211Parser::ParseMessage(ScanDump::BssMessage(spec.Ssid("net")), &entry, &problem);
        if (c.channel == kNoChannel) {
            EXPECT_EQ(outcome, Nl80211Parser::Outcome::Dropped);
            EXPECT_TRUE(problem.contains(QStringLiteral("02:1a:2b:3c:4d:5e"))) << problem.toStdString();
            // The number must be the MHz value as received, not one worked back from wrapped kHz.
            // The space in front makes it match whole: without it, "2481 MHz" would satisfy the
            // case of 1 MHz.
            EXPECT_TRUE(problem.contains(QStringLiteral(" %1 MHz").arg(c.mhz))) << problem.toStdString();
            EXPECT_EQ(entry.rssi, 7);
        } else {
            // Stops the test here, since the checks below would read an entry that was not filled.
            ASSERT_EQ(outcome, Nl80211Parser::Outcome::Bss) << problem.toStdString();
            EXPECT_EQ(entry.dsConfig, c.mhz * 1000);
            // The channel is worked out in two places, by the record and by the free function the
            // next check calls, and both must agree.
            EXPECT_EQ(CApRecord(entry).GetChannel(), c.channel);
            EXPECT_EQ(ChannelOfFrequency(c.mhz * 1000), c.channel);
        }
    }
    // A centre that is no whole MHz is no channel either.
    EXPECT_EQ(ChannelOfFrequency(2412500), kNoChannel);
    EXPECT_EQ(ChannelOfFrequency(2412000), 1);

    // A BSS that gives no frequency at all.
    BssSpec silent;
    // The message then carries no frequency attribute, which is not the same as the frequency 0 in
    // the table: that one is reported as a number, this one as missing.
    silent.frequencyMhz.reset();
    silent.bssid = {0x02, 0x1a, 0x2b, 0x3c, 0x4d, 0x5f};
    BssEntry entry;
    QString problem;
    EXPECT_EQ(Nl80211Parser::ParseMessage(ScanDump::BssMessage(silent.Ssid("net")), &entry, &problem),
              Nl80211Parser::Outcome::Dropped);
    EXPECT_TRUE(problem.contains(QStringLiteral("02:1a:2b:3c:4d:5f"))) << problem.toStdString();
    EXPECT_TRUE(problem.contains(QStringLiteral("no frequency"))) << problem.toStdString();
}

// The networks left out of a scan: one is named in the message itself;
// several are counted in a message short enough for the status bar, and
// each is named on a line of its own after it. Joined with another note,
// the messages share the first line and the details follow.
TEST(ScanNotes, LeftOutNetworksAreCountedAndEachNamedBelow)
{
    const QStringList reasons{QStringLiteral("The network 02:00:00:00:00:01 is left out of the scan: one."),
                              QStringLiteral("The network 02:00:00:00:00:02 is left out of the scan: two."),
                              QStringLiteral("The network 02:00:00:00:00:03 is left out of the scan: three.")};
    EXPECT_EQ(LeftOutNote({}), QString());
    EXPECT_EQ(LeftOutNote(reasons.mid(0, 1)), reasons[0]);
    const QString three = LeftOutNote(reasons);
    // One line with the count and three with the reasons. The status bar gets the first alone, so
    // no address may stand in it.
    const QStringList lines = three.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 4) << three.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("3 networks are left out of the scan"))) << lines[0].toStdString();
    EXPECT_FALSE(lines[0].contains(QStringLiteral("02:00:00"))) << lines[0].toStdString();
    EXPECT_EQ(lines.mid(1), reasons);
    EXPECT_EQ(ScanNoteMessage(three), lines[0]);

    const QString noRight = QStringLiteral("No right to start a scan.");
    // First lines are joined with single spaces and the details go below them, so "Last." lands on
    // the first line although it is passed after the three reasons. The empty note adds nothing,
    // not even a second space.
    const QString joined = JoinScanNotes({noRight, QString(), three, QStringLiteral("Last.")});
    EXPECT_EQ(ScanNoteMessage(joined), noRight + QLatin1Char(' ') + lines[0] + QStringLiteral(" Last."));
    EXPECT_EQ(joined.split(QLatin1Char('\n')).mid(1), reasons);
    EXPECT_EQ(JoinScanNotes({QString(), noRight}), noRight);
    EXPECT_EQ(JoinScanNotes({}), QString());
}

// Messages stand back to back in one buffer, and the length in each header tells where the next
// begins.
TEST(Nl80211Parser, SplitsABufferOfMessages)
{
    const QByteArray one = ScanDump::BssMessage(BssSpec().Ssid("a"));
    const QByteArray done = ScanDump::DoneMessage();
    QList<QByteArrayView> messages;
    QString problem;
    // Kept in a variable because the views in messages point into it and own no bytes.
    const QByteArray buffer = one + one + done;
    ASSERT_TRUE(Nl80211Parser::SplitMessages(buffer, &messages, &problem)) << problem.toStdString();
    EXPECT_EQ(messages.size(), 3);
    messages.clear();
    // The last message now claims 4 bytes more than are left. The call fails as a whole, although
    // the two messages before it are complete.
    EXPECT_FALSE(Nl80211Parser::SplitMessages(buffer.left(buffer.size() - 4), &messages, &problem));
    EXPECT_TRUE(problem.contains(QStringLiteral("claims"))) << problem.toStdString();
}

// Builds an entry without the parser. The address is 00:11:22:33:44 plus the last byte, so two
// entries with the same last byte are the same BSSID; mhz is stored in kHz, as the parser stores
// it.
BssEntry Entry(quint8 last, const QByteArray &ssid, quint32 mhz = 2437, quint32 mode = BssEntry::Infrastructure)
{
    BssEntry e;
    e.bssid = {0, 0x11, 0x22, 0x33, 0x44, last};
    e.ssid = ssid;
    e.dsConfig = mhz * 1000;
    e.mode = mode;
    return e;
}

// Filing keeps one record per access point of a scan.
TEST(ApScanner, FilesEachAccessPointOnce)
{
    BssEntry zero = Entry(0, QByteArray());
    zero.bssid = {};
    BssEntry zeroNamed = zero;
    zeroNamed.ssid = "named";
    // The length is given because the literal would otherwise end at its first zero byte. An SSID
    // of zeros alone counts as hidden, like one of no length.
    BssEntry hiddenByZero = Entry(4, QByteArray("\0\0\0", 3));
    // Two entries are one access point when BSSID and frequency match and the SSIDs are equal or
    // one of them is hidden. The first one filed stays, so order counts: a hidden entry followed
    // by a named one leaves the hidden one in the list. Ad hoc networks, entries on no channel,
    // and an all-zero BSSID without an SSID are not filed.
    const struct
    {
        const char *name;
        BssList entries;
        QStringList ssids;
    } cases[] = {
        {"duplicate BSS", {Entry(1, "a"), Entry(1, "a")}, {"a"}},
        {"hidden SSID beside the same BSS", {Entry(1, "a"), Entry(1, "")}, {"a"}},
        {"hidden SSID first", {Entry(1, ""), Entry(1, "a")}, {""}},
        {"hidden SSID alone", {Entry(2, "")}, {""}},
        {"zero-filled SSID beside the same BSS", {Entry(4, "a"), hiddenByZero}, {"a"}},
        {"all-zero BSSID without SSID", {zero}, {}},
        {"all-zero BSSID with an SSID", {zeroNamed}, {"named"}},
        {"IBSS", {Entry(3, "adhoc", 2437, BssEntry::AdHoc)}, {}},
        {"same BSSID on another frequency", {Entry(1, "a"), Entry(1, "a", 2462)}, {"a", "a"}},
        {"same BSSID, another SSID", {Entry(1, "a"), Entry(1, "b")}, {"a", "b"}},
        {"frequencies that are no channel", {Entry(5, "zero", 0), Entry(6, "low", 2405), Entry(7, "ok", 2412)},
         {"ok"}},
    };
    for (const auto &c : cases) {
        CApScanner scanner;
        // Loaded first to show that the second Load replaces the records instead of adding to
        // them.
        scanner.Load({Entry(9, "stale")});
        scanner.Load(c.entries);
        QStringList ssids;
        for (int i = 0; i < scanner.GetCount(); ++i)
            ssids << scanner.GetAp(i)->GetSsid();
        EXPECT_EQ(ssids, c.ssids) << c.name;
        // One past the last index gives null, so a caller may probe with an index that is out of
        // range by one.
        EXPECT_EQ(scanner.GetAp(scanner.GetCount()), nullptr);
    }
}

// Frequency, channel, band and key over every range of the DS value.
TEST(ApRecord, DerivedValuesOverTheDsValue)
{
    // With the high bit off, the four rates are 1, 2, 5.5 and 11 Mb/s; 0x24 adds 18 Mb/s. Below 4
    // GHz that one rate changes the band's code from 2 to 0, while its text stays " 11G".
    const std::array<quint8, 16> cck = RateSlots({0x82, 0x84, 0x8b, 0x96});
    const std::array<quint8, 16> ofdm = RateSlots({0x82, 0x84, 0x8b, 0x96, 0x24});
    const std::array<quint8, 16> none = RateSlots({});
    // The DS value is a channel number up to 199 and a frequency in kHz from 200 on. Numbers 0 to
    // 13 give 2407000 + 5000 * n, so 6 is 2437000; 14 is 2484000; 15 to 199 give 5000000 + 5000 *
    // n, so 36 is 5180000. A frequency can come out without a channel, as 0 and 199 show.
    const struct
    {
        quint32 ds;
        std::array<quint8, 16> rates;
        bool ht;
        quint32 kHz;
        int channel;
        // Above 4000000 kHz the band is " 11A" whatever the rates. Below it the rates decide, and
        // high throughput gives " 11N" when there are none. Exactly 4000000 belongs to neither
        // side and has no band.
        const char *band;
        int code;
    } cases[] = {
        {0, cck, false, 2407000, kNoChannel, " 11G", 2},
        {6, cck, false, 2437000, 6, " 11G", 2},
        {13, ofdm, false, 2472000, 13, " 11G", 0},
        {14, cck, false, 2484000, 14, " 11G", 2},
        {15, ofdm, false, 5075000, 15, " 11A", 1},
        {36, none, false, 5180000, 36, " 11A", 1},
        {177, none, true, 5885000, 177, " 11A", 1},
        {199, none, true, 5995000, kNoChannel, " 11A", 1},
        {200, none, true, 200, kNoChannel, " 11N", 3},
        {2412000, ofdm, true, 2412000, 1, " 11G", 0},
        {2462000, none, true, 2462000, 11, " 11N", 3},
        {2462000, none, false, 2462000, 11, "", ApBand::kNone},
        {3999999, ofdm, false, 3999999, kNoChannel, " 11G", 0},
        {4000000, ofdm, false, 4000000, kNoChannel, "", ApBand::kNone},
        {4000001, ofdm, false, 4000001, kNoChannel, " 11A", 1},
        {4920000, none, false, 4920000, 184, " 11A", 1},
        {5180000, ofdm, true, 5180000, 36, " 11A", 1},
        {5825000, none, false, 5825000, 165, " 11A", 1},
    };
    for (const auto &c : cases) {
        BssEntry e = Entry(0x55, "x");
        e.dsConfig = c.ds;
        e.rates = c.rates;
        e.highThroughput = c.ht;
        const CApRecord ap(e);
        EXPECT_EQ(ap.GetFrequency(), c.kHz) << c.ds;
        EXPECT_EQ(ap.GetChannel(), c.channel) << c.ds;
        EXPECT_EQ(ap.Band().text, QLatin1String(c.band)) << c.ds;
        EXPECT_EQ(ap.Band().code, c.code) << c.ds;
        // The SSID is no part of the key. CSelectApDlg::Select puts the same text together from
        // its cells, so a change of format has to be made in both places.
        EXPECT_EQ(ap.Key(), QStringLiteral("00:11:22:33:44:55") + QLatin1String(c.band)) << c.ds;
    }
}

TEST(ApRecord, DisplayedRssiAndTexts)
{
    // The shown value is 2 * (dBm + 95), capped at 100: -50 gives 90, and -20 would give 150.
    // Below -95 it is a flat 5, so -96 shows more than -94, which gives 2.
    const struct
    {
        qint32 dbm;
        int shown;
    } cases[] = {{-50, 90}, {-45, 100}, {-20, 100}, {-94, 2}, {-95, 0}, {-96, 5}, {-120, 5}, {-46, 98}};
    for (const auto &c : cases)
        EXPECT_EQ(DisplayedRssiOf(c.dbm), c.shown) << c.dbm;

    // Nine bytes, counted by hand because of the zero in the middle. The text ends at that zero,
    // and the byte 0xe9 is read as Latin-1, where it is the accented e.
    BssEntry e = Entry(0xab, QByteArray("caf\xe9\0tail", 9));
    // Letters and a byte below 0x10 show that the address is written in lower case and with
    // leading zeros.
    e.bssid = {0xde, 0xad, 0xbe, 0xef, 0x0a, 0xab};
    const CApRecord ap(e);
    EXPECT_EQ(ap.MacText(), QStringLiteral("de:ad:be:ef:0a:ab"));
    EXPECT_EQ(ap.GetSsid(), QStringLiteral("caf\u00e9"));
}

// Wireless interfaces are those with a phy80211 link, described by their
// driver's name (or their own name without a driver).
TEST(Nl80211Source, FindsTheWirelessInterfacesInSysfs)
{
    QTemporaryDir sysfs;
    QDir root(sysfs.path());
    // Here eth0 has a device but gets no phy80211 link, and wlan1 has the link but no device, so
    // neither can be judged by the device alone. The directories phy0 and drivers are there as
    // link targets and must not be taken for interfaces.
    for (const char *name : {"wlp2s0/device", "eth0/device", "wlan1", "phy0", "drivers/iwlwifi"})
        ASSERT_TRUE(root.mkpath(QLatin1String(name)));
    ASSERT_TRUE(QFile::link(root.filePath("phy0"), root.filePath("wlp2s0/phy80211")));
    ASSERT_TRUE(QFile::link(root.filePath("phy0"), root.filePath("wlan1/phy80211")));
    // The driver's name is the last part of this link's target, hence "iwlwifi" below.
    ASSERT_TRUE(QFile::link(root.filePath("drivers/iwlwifi"), root.filePath("wlp2s0/device/driver")));
    const QList<AdapterEntry> found = CNl80211Source::WirelessInterfaces(sysfs.path());
    // Stops the test on any other count, since the checks below index both entries.
    ASSERT_EQ(found.size(), 2);
    // The result is in order of name, not of creation: wlan1 comes before wlp2s0, though it was
    // made later.
    EXPECT_EQ(found[0].serviceName, QStringLiteral("wlan1"));
    EXPECT_EQ(found[0].description, QStringLiteral("wlan1"));
    EXPECT_EQ(found[1].serviceName, QStringLiteral("wlp2s0"));
    EXPECT_EQ(found[1].description, QStringLiteral("iwlwifi"));
}

} // namespace
