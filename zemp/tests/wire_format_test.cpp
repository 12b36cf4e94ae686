// Datagram layout, items, value types, digests and the reply checks.

#include "common/nv_option_list.h"
#include "zemp/tests/zemp_test_support.h"
#include "zemp/zemp_messages.h"
#include "zemp/zemp_value_codec.h"
#include "zemp/zemp_varlist.h"
#include "zemp/zemp_wire.h"

#include <gtest/gtest.h>

#include <array>

using zemptest::Hex;

namespace {

// Six distinct bytes, so a wrong offset or a reversed order would show up. They land at bytes 28
// to 33 of the header.
const QByteArray kWireMac = Hex("001122334455");

// Builds a request as the client does: header, payload, length, digest.
QByteArray Build(ZEMPVarlist &list, quint8 sequence)
{
    // The buffer is zero-filled, so a header field that nothing writes goes out as zero.
    std::array<quint8, ZempWire::kSendBufferSize> buffer{};
    list.FillHead(buffer.data(), sequence, reinterpret_cast<const quint8 *>(kWireMac.constData()));
    const int payload = list.PutValuesToBuff(buffer.data() + 36, int(buffer.size()) - 36);
    // A non-fatal check, because gtest's ASSERT macros return void and cannot be used in a
    // function with a result.
    EXPECT_GE(payload, 0);
    const int total = 36 + payload;
    // The length is known only once the payload is written, and it must be in place before
    // DoAuthentication is handed the whole datagram. Bytes 6 and 7 hold the full size, header
    // included: 36 + 6 gives 002A for a get of one variable.
    ZempWire::WriteWord(buffer.data() + 6, quint16(total));
    list.DoAuthentication(buffer.data(), total);
    return QByteArray(reinterpret_cast<const char *>(buffer.data()), total);
}

// Encodes a single item without a list. A negative code from PutValueToBuffer becomes an empty
// array, which then fails the comparison with the expected bytes.
QByteArray Item(quint8 subId, const QString &id, quint8 type, const QString &value)
{
    std::array<quint8, 512> out{};
    const int n = ZEMPVarlist::PutValueToBuffer(subId, id, type, value, out.data(), int(out.size()));
    return n < 0 ? QByteArray() : QByteArray(reinterpret_cast<const char *>(out.data()), n);
}

// The empty record ends the array. The id is written in lower case on purpose of no effect: it
// goes out as the bytes 00 0A.
const NvZEMPVar kWireGatewayTemplate[] = {
    {1, "000a", "GateWay Address", 13, 3, nullptr, nullptr, {}},
    {},
};

// Both callers set the command again on the list they receive. A copied list reports command 0, as
// CopiesTakeTheVariablesOnly checks.
ZEMPVarlist GatewayGet(ZEMPVarlist::SecurtyLevel level, const QString &password)
{
    ZEMPVarlist list(kWireGatewayTemplate);
    list.SetCommand(ZempWire::kGet);
    list.SetSecurityMode(level, password);
    return list;
}

// Pins the complete header. After the signature come command 05 and sequence 07, the length 002A
// (42), zeros for the authentication field and the digest, the MAC address and 0200. The item is
// 03 (sub-id plus two id bytes), 01, 000A and its own length 0006, which counts the whole item: 1
// + 3 + 2. A get carries no value.
TEST(ZempRequest, GatewayGetAtLevelOneIsTheFortyTwoByteDatagram)
{
    ZEMPVarlist list = GatewayGet(ZEMPVarlist::SecurityNone, QString());
    list.SetCommand(ZempWire::kGet);
    EXPECT_EQ(Build(list, 7).toHex(' '),
              Hex("092B1338 0507 002A 0000 0000 00000000000000000000000000000000"
                  "001122334455 0200 0301000A0006")
                  .toHex(' '));
}

TEST(ZempRequest, DigestsOfTheSecurityLevels)
{
    // Expected digests worked out apart from this code (RFC 1321 and 2104).
    struct Case {
        ZEMPVarlist::SecurtyLevel level;
        const char *password;
        const char *digest;
    } cases[] = {
        {ZEMPVarlist::SecurityMd5, "secret", "77bbe01b65d8d7158cfde9a3033f4e33"},
        {ZEMPVarlist::SecurityHmacMd5, "secret", "7456637abfe1d2075cb3c193e92eed21"},
        {ZEMPVarlist::SecurityHmacMd5, "", "50291e84310ebfbfb73d8e4422dd14f0"},
    };
    // The last case shows that an empty password still produces a digest at the HMAC level, not
    // sixteen zeros.
    for (const Case &c : cases) {
        ZEMPVarlist list = GatewayGet(c.level, QString::fromUtf8(c.password));
        list.SetCommand(ZempWire::kGet);
        const QByteArray datagram = Build(list, 7);
        // Bytes 10 and 11 are the same for MD5 and HMAC-MD5, so the datagram says that it carries
        // a digest but not which kind.
        EXPECT_EQ(datagram.mid(10, 2), Hex("1000")) << c.digest;
        EXPECT_EQ(datagram.mid(12, 16).toHex(), QByteArray(c.digest));
        // The digest fills a fixed field of the header, so the size equals that of the request
        // without authentication.
        EXPECT_EQ(datagram.size(), 42) << "the password is not sent";
    }
}

// Item length 000A is 1 + 3 + 2 header bytes plus the four address bytes, where 192 is C0 and 168
// is A8.
TEST(ZempRequest, SetOfAnAddressCarriesTheWorkedItem)
{
    EXPECT_EQ(Item(1, "0008", 13, "192.168.1.2"), Hex("03 01 0008 000A C0A80102"));
}

// Digits are paired from the right: "101" splits into 1 and 01 and gives the same bytes as "01
// 01". A one-byte id such as "00" lowers the leading count to 02 and the item length to 0006.
TEST(ZempRequest, IdTextsSkipBlanksAndAnOddDigitStandsAlone)
{
    EXPECT_EQ(Item(10, "01 01", 2, "1"), Hex("03 0A 0101 0007 01"));
    EXPECT_EQ(Item(10, "101", 2, "1"), Hex("03 0A 0101 0007 01"));
    EXPECT_EQ(Item(0, "00", 2, "1"), Hex("02 00 00 0006 01"));
    std::array<quint8, 64> out{};
    // G is no hexadecimal digit, so the id is refused with a code instead of being cut short.
    EXPECT_EQ(ZEMPVarlist::PutValueToBuffer(1, "00G8", 2, "1", out.data(), 64), ZempCode::BadVariableId);
}

struct EncodeCase
{
    quint8 type;
    const char *text;
    const char *bytes;  // nullptr: the text cannot be encoded
};

class ZempEncode : public ::testing::TestWithParam<EncodeCase>
{
};

// A null expectation asks only for a negative result, whichever code it is.
TEST_P(ZempEncode, TextBecomesValueBytes)
{
    const EncodeCase &c = GetParam();
    std::array<quint8, 64> out{};
    const int n = ZempValue::Encode(c.type, QString::fromUtf8(c.text), out.data(), int(out.size()));
    if (!c.bytes) {
        EXPECT_LT(n, 0);
        return;
    }
    // This one has to be fatal, because n becomes the size of the byte array below.
    ASSERT_GE(n, 0);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(out.data()), n).toHex(' '),
              Hex(c.bytes).toHex(' '));
}

// Numbers are cut to the width of their type: 300 is 012C and leaves 2C. Parsing stops at the
// first foreign character, so "12abc" gives 12, and "x" as a double gives 0. A double goes out
// with its low four bytes first: 1.5 is 3FF80000 00000000 and is sent as 00000000 3FF80000. An
// unreadable address becomes FFFFFFFF, while a bad date, MAC address or hex text is an error.
// Types 0 and 18 lie just outside the range 1 to 17.
INSTANTIATE_TEST_SUITE_P(
    ValueTypes, ZempEncode,
    ::testing::Values(
        EncodeCase{1, "false", "00"}, EncodeCase{1, "true", "01"}, EncodeCase{1, "no", "01"},
        EncodeCase{2, "-1", "FF"}, EncodeCase{2, "300", "2C"}, EncodeCase{3, "200", "C8"},
        EncodeCase{4, "true", "0100"}, EncodeCase{4, "false", "0000"},
        EncodeCase{5, "-2", "FFFE"}, EncodeCase{6, "513", "0201"},
        EncodeCase{7, "true", "01000000"}, EncodeCase{8, "-16909061", "FEFDFCFB"},
        EncodeCase{9, "4294967295", "FFFFFFFF"}, EncodeCase{9, "12abc", "0000000C"},
        EncodeCase{10, "1.5", "00000000 3FF80000"}, EncodeCase{10, "x", "00000000 00000000"},
        EncodeCase{11, "8640000", "0083D600"},
        // 2 January 1900 12:00 is day 3.5 of the automation calendar.
        EncodeCase{12, "1900/1/2 12:00:00", "00000000 400C0000"},
        EncodeCase{12, "yesterday", nullptr},
        EncodeCase{13, "10.1.2.3", "0A010203"}, EncodeCase{13, "not an address", "FFFFFFFF"},
        EncodeCase{14, "00 11 22 33 44 55", "001122334455"}, EncodeCase{14, "0011223344", nullptr},
        EncodeCase{14, "00112233445566", nullptr}, EncodeCase{14, "00:11:22:33:44:55", nullptr},
        EncodeCase{15, "a1b", "0A1B"}, EncodeCase{16, "DEAD BEEF", "DEADBEEF"},
        EncodeCase{15, "xyz", nullptr}, EncodeCase{17, "AP-1", "41502D31"},
        EncodeCase{0, "1", nullptr}, EncodeCase{18, "1", nullptr}),
    [](const ::testing::TestParamInfo<EncodeCase> &info) {
        // Several cases share a type, so the index keeps the names unique. Only letters, digits
        // and underscores may appear in a gtest name, which rules out using the case text.
        return "type" + std::to_string(info.param.type) + "_" + std::to_string(info.index);
    });

struct DecodeCase
{
    quint8 type;
    const char *bytes;
    const char *text;  // nullptr: the item is bad and the variable keeps its text
};

class ZempDecode : public ::testing::TestWithParam<DecodeCase>
{
};

// The text starts with a known value, so a refused item must both return false and leave that
// value alone.
TEST_P(ZempDecode, ValueBytesBecomeText)
{
    const DecodeCase &c = GetParam();
    const QByteArray bytes = Hex(c.bytes);
    QString text = "previous";
    const bool ok = ZempValue::Decode(c.type, reinterpret_cast<const quint8 *>(bytes.constData()),
                                      int(bytes.size()), &text);
    EXPECT_EQ(ok, c.text != nullptr);
    EXPECT_EQ(text, c.text ? QString::fromUtf8(c.text) : QString("previous"));
}

// Type 11 counts hundredths of a second: 010D2A3F is 17639999, or 176399.99 seconds, which is two
// days (172800) and 0:59:59.99. The singular form has no comma after "day", the plural has one. A
// type 12 value of infinity (7FF00000 in the high half) is refused. Type 17 stops at the first
// zero byte, so 41500042 reads "AP". Types of fixed width refuse any other size shown here, while
// types 16 and 17 accept no bytes at all.
INSTANTIATE_TEST_SUITE_P(
    ValueTypes, ZempDecode,
    ::testing::Values(
        DecodeCase{1, "00", "false"}, DecodeCase{1, "7F", "true"},
        DecodeCase{2, "FF", "-1"}, DecodeCase{3, "FF", "255"},
        DecodeCase{4, "0001", "true"}, DecodeCase{4, "0100", "true"}, DecodeCase{4, "0000", "false"},
        DecodeCase{5, "FFFE", "-2"}, DecodeCase{6, "FFFE", "65534"},
        DecodeCase{7, "00000000", "false"}, DecodeCase{8, "FFFFFFFF", "-1"},
        DecodeCase{9, "FFFFFFFF", "4294967295"},
        DecodeCase{10, "00000000 3FF80000", "1.500000"},
        DecodeCase{11, "00000064", "0:00:01.00"},
        DecodeCase{11, "0083D600", "1 day 0:00:00.00"},
        DecodeCase{11, "010D2A3F", "2 days, 0:59:59.99"},
        DecodeCase{12, "00000000 400C0000", "1900/01/02 12:00:00 PM"},
        DecodeCase{12, "00000000 7FF00000", nullptr},
        DecodeCase{13, "C0A80102", "192.168.1.2"}, DecodeCase{13, "C0A801", nullptr},
        DecodeCase{14, "00aabbccddee", "00AABBCCDDEE"}, DecodeCase{14, "00AABBCCDD", nullptr},
        DecodeCase{15, "0a1b", "0A1B"}, DecodeCase{16, "", ""},
        DecodeCase{17, "41500042", "AP"}, DecodeCase{17, "", ""},
        DecodeCase{1, "0000", nullptr}, DecodeCase{10, "00", nullptr},
        DecodeCase{0, "00", nullptr}, DecodeCase{18, "00", nullptr}),
    [](const ::testing::TestParamInfo<DecodeCase> &info) {
        return "type" + std::to_string(info.param.type) + "_" + std::to_string(info.index);
    });

// The two directions are not mirror images: true is written as 0100, yet a reply of 0001 also
// reads as true, since a bit in either byte is enough.
TEST(ZempValueText, SixteenBitBooleanRoundTrip)
{
    EXPECT_EQ(Item(1, "0010", 4, "true").right(2), Hex("0100"));
    QString text;
    const QByteArray reply = Hex("0001");
    ASSERT_TRUE(ZempValue::Decode(4, reinterpret_cast<const quint8 *>(reply.constData()), 2, &text));
    EXPECT_EQ(text, "true");
}

TEST(ZempValueText, PresentEmptyTextIsNotNull)
{
    // Taskline tells a missing discovery value from an empty one by null-ness.
    QString text;
    // The value is a lone terminator, so the text ends before its first character.
    const quint8 zero = 0;
    ASSERT_TRUE(ZempValue::Decode(17, &zero, 1, &text));
    EXPECT_FALSE(text.isNull());
    EXPECT_TRUE(text.isEmpty());
}

// A payload of items for the reply tests.
QByteArray Payload(std::initializer_list<QByteArray> items)
{
    // Items are simply joined without padding; each one's length field leads to the next.
    QByteArray payload;
    for (const QByteArray &item : items)
        payload += item;
    return payload;
}

int Read(ZEMPVarlist &list, const QByteArray &payload)
{
    return list.GetValuesFromBuff(reinterpret_cast<const quint8 *>(payload.constData()),
                                  int(payload.size()));
}

TEST(ZempReplyItems, FirstMatchingItemIsDecodedWhateverItsPlace)
{
    ZEMPVarlist list;
    list.Append(1, "0008", "IP", 13, 3);
    list.Append(1, "0009", "Mask", 13, 3);
    list.Append(2, "0008", "Other sub-id", 13, 3);
    const QByteArray payload = Payload({Hex("03 01 0009 000A FFFFFF00"), Hex("03 01 0008 000A 0A000001"),
                                        Hex("03 01 0008 000A 0A000002")});
    // The result is 0 even though the third variable found no item, so callers must look at the
    // values to notice a gap.
    EXPECT_EQ(Read(list, payload), 0);
    EXPECT_EQ(list[0].value, "10.0.0.1");
    EXPECT_EQ(list[1].value, "255.255.255.0");
    EXPECT_TRUE(list[2].value.isNull()) << "no item with sub-id 2";
}

TEST(ZempReplyItems, BadItemsLeaveTheTextAndNeverReadPastThePayload)
{
    // Each case breaks one length. For instance, 0009 leaves 9 - 6 = 3 value bytes for an address,
    // 0002 is less than the six header bytes, 00FF claims 255 bytes where ten exist, and a leading
    // 09 claims nine identifier bytes where three follow.
    struct Case {
        const char *what;
        QByteArray payload;
    } cases[] = {
        {"address of three bytes", Hex("03 01 0008 0009 0A0000")},
        {"item length shorter than its header", Hex("03 01 0008 0002 0A000001")},
        {"item length zero", Hex("03 01 0008 0000")},
        {"item running past the end", Hex("03 01 0008 00FF 0A000001")},
        {"header running past the end", Hex("09 01 0008")},
        {"identifier length zero", Hex("00 01 0008 000A 0A000001")},
        {"single length byte", Hex("03")},
        {"no items", QByteArray()},
    };
    // The list is built afresh for each case, so a text changed by one payload cannot disturb the
    // next.
    for (const Case &c : cases) {
        ZEMPVarlist list;
        list.Append(1, "0008", "IP", 13, 3);
        list[0].value = "kept";
        // An exact-size copy, so a read past the end shows under the sanitizers.
        std::vector<quint8> exact(c.payload.begin(), c.payload.end());
        // Reading a whole list does not report broken items; the unchanged text is the only trace.
        EXPECT_EQ(list.GetValuesFromBuff(exact.data(), int(exact.size())), 0) << c.what;
        EXPECT_EQ(list[0].value, "kept") << c.what;
        QString value;
        // The single-item query does report them: the same bytes give BadPacket, including the
        // empty payload.
        EXPECT_EQ(ZEMPVarlist::QueryItemValue(1, "0008", 13, value, exact.data(), int(exact.size())),
                  ZempCode::BadPacket)
            << c.what;
    }
}

// Both variables have a matching item, so it is the type alone, 0 or 99, that stops the decoding.
// One variable starts with a text and the other with null, and both stay as they were.
TEST(ZempReplyItems, UnknownValueTypeIsSkipped)
{
    ZEMPVarlist list;
    list.Append(1, "0008", "IP", 0, 3);
    list.Append(1, "0009", "Mask", 99, 3);
    list[0].value = "kept";
    EXPECT_EQ(Read(list, Payload({Hex("03 01 0008 000A 0A000001"), Hex("03 01 0009 000A 0A000001")})), 0);
    EXPECT_EQ(list[0].value, "kept");
    EXPECT_TRUE(list[1].value.isNull());
}

TEST(ZempReplyItems, IdsCompareWithoutRegardToCaseAndQueryReturnsTheOffsetBehind)
{
    const QByteArray payload = Payload({Hex("03 01 0008 000A 0A000001"), Hex("03 01 000A 000A 0A0000FE")});
    QString value;
    const auto *p = reinterpret_cast<const quint8 *>(payload.constData());
    // The wanted item is the second of two ten-byte items, so the offset behind it is 20.
    EXPECT_EQ(ZEMPVarlist::QueryItemValue(1, "000a", 13, value, p, int(payload.size())), 20);
    EXPECT_EQ(value, "10.0.0.254");
    // A sound payload without the id gives BadVariableId, which sets a missing item apart from a
    // broken one (BadPacket).
    EXPECT_EQ(ZEMPVarlist::GetValueFromBuffer(1, "0009", 13, value, p, int(payload.size())),
              ZempCode::BadVariableId);
    EXPECT_EQ(ZEMPVarlist::GetValueFromBuffer(1, "0008", 13, value, p, int(payload.size())), 10);
}

TEST(ZempReplyItems, ReplyListVariablesAreFilledInsteadOfTheVariable)
{
    const ZEMResponseVar replies[] = {
        {1, "0005", "Model Name", 17, 3, nullptr, {}},
        {1, "0007", "System MAC Address", 14, 3, nullptr, {}},
        {},
    };
    const ZEMPResponseVarList replyList(replies);
    ZEMPVarlist list;
    list.Append(0, "00", "Discovery", 0, ZempAccess::Readable, nullptr, &replyList);
    // The two reply variables are counted in place of the one variable that owns them.
    EXPECT_EQ(list.ReadableCount(), 2);
    // The items arrive in the opposite order to the templates. Indexes follow the templates, so
    // index 0 is still the model name.
    Read(list, Payload({Hex("03 01 0007 000C 0011AABBCCDD"), Hex("03 01 0005 0009 545256")}));
    EXPECT_EQ(list.GetResponseItemCount(0), 2);
    EXPECT_EQ(list.GetResponseItemValue(0, 0), "TRV");
    EXPECT_EQ(list.GetResponseItemValue(0, 1), "0011AABBCCDD");
    EXPECT_EQ(list.GetResponseItemValue(0, 2), QString());
    EXPECT_EQ(replyList[0].value, QString()) << "the list holds a deep copy";
}

TEST(ZempOptionLists, LabelsGoOutAsValuesAndComeBackAsLabels)
{
    static const OptionPair kModes[] = {{0, "Disabled"}, {1, "Enabled"}, kOptionEnd};
    // The list below is given the address of this object, which is declared first and therefore
    // outlives it.
    NvOptionList modes(kModes);
    ZEMPVarlist list;
    list.Append(1, "0020", "Mode", 2, 3, &modes);
    list[0].value = "Enabled";
    list.SetCommand(ZempWire::kSet);
    // The label "Enabled" is turned into its number 1 before encoding as type 2; on the way back,
    // 00 is looked up and becomes "Disabled".
    EXPECT_EQ(Build(list, 0).mid(36), Hex("03 01 0020 0007 01"));
    Read(list, Hex("03 01 0020 0007 00"));
    EXPECT_EQ(list[0].value, "Disabled");
}

// The access flags and the command together select the items. The four variables cover plain read
// and write, read only, and one marked NotSent.
TEST(ZempPayload, CommandsChooseWhichVariablesGoOut)
{
    ZEMPVarlist list;
    list.Append(1, "0008", "IP", 13, 3);
    list.Append(1, "0009", "Mask", 13, 3);
    list.Append(1, "0004", "Read only", 17, ZempAccess::Readable);
    list.Append(10, "0103", "Save", 2, ZempAccess::Readable | ZempAccess::Writable | ZempAccess::NotSent);
    list[0].value = "10.0.0.1";
    list[1].value = "255.0.0.0";
    list[3].value = "1";

    list.SetCommand(ZempWire::kGet);
    const QByteArray get = Build(list, 1);
    // A get asks for each readable variable with a bare six-byte item, but leaves out the NotSent
    // one. Three items make 36 + 18 = 54 bytes in total.
    EXPECT_EQ(get.mid(36), Hex("03010008 0006 03010009 0006 03010004 0006"));
    EXPECT_EQ(ZempWire::ReadWord(reinterpret_cast<const quint8 *>(get.constData()) + 6), get.size());

    list.SetCommand(ZempWire::kSet);
    // A set drops the read-only variable as well, and each remaining item grows by its four
    // address bytes.
    EXPECT_EQ(Build(list, 1).mid(36), Hex("03010008000A0A000001 03010009000AFF000000"));
    // The counts go by access alone: "Save" is included in both although neither command sent it.
    EXPECT_EQ(list.WritableCount(), 3);
    EXPECT_EQ(list.ReadableCount(), 4);

    std::array<quint8, 256> out{};
    list.SetCommand(4);
    EXPECT_EQ(list.PutValuesToBuff(out.data(), int(out.size())), ZempCode::BadCommand);
    list.SetCommand(ZempWire::kSet);
    // A single variable that cannot be encoded fails the whole set, even though the ones before it
    // are fine.
    list.Append(1, "0030", "No type", 0, ZempAccess::Writable);
    EXPECT_EQ(list.PutValuesToBuff(out.data(), int(out.size())), ZempCode::BadValueType);
}

TEST(ZempPayload, ARequestThatDoesNotFitTheSendBufferIsRefused)
{
    ZEMPVarlist list;
    list.Append(1, "0040", "Text", 17, ZempAccess::Writable);
    // The text alone is as long as the full send buffer, so it cannot fit in the part that remains
    // after the 36 header bytes.
    list[0].value = QString(ZempWire::kSendBufferSize, 'x');
    list.SetCommand(ZempWire::kSet);
    std::vector<quint8> out(ZempWire::kSendBufferSize - 36);
    EXPECT_EQ(list.PutValuesToBuff(out.data(), int(out.size())), ZempCode::SocketIoError);
}

TEST(ZempVarlistContainer, CopiesTakeTheVariablesOnly)
{
    ZEMPVarlist source(kWireGatewayTemplate);
    source.SetCommand(ZempWire::kGet);
    source.SetSecurityMode(ZEMPVarlist::SecurityHmacMd5, "one");
    source[0].value = "10.0.0.1";

    ZEMPVarlist copy(source);
    // The source had a get command; the copy starts with none and must be given its own.
    EXPECT_EQ(copy.GetCommand(), 0);
    EXPECT_EQ(copy[0].value, "10.0.0.1");

    ZEMPVarlist target;
    target.SetCommand(ZempWire::kGet);
    target.SetSecurityMode(ZEMPVarlist::SecurityMd5, "secret");
    // Assignment replaces the variables but keeps the target's command, level and password. The
    // address in the source does not affect the digest, because a get sends no values.
    target = source;
    EXPECT_EQ(target.Count(), 1);
    // The target keeps MD5 with its own password: the worked MD5 digest.
    EXPECT_EQ(Build(target, 7).mid(12, 16).toHex(), QByteArray("77bbe01b65d8d7158cfde9a3033f4e33"));
}

TEST(ZempVarlistContainer, IndexRulesAndLookups)
{
    ZEMPVarlist list(kWireGatewayTemplate);
    list.Insert(0, 1, "0008", "IP Address", 13, 3);
    // An insert past the end is ignored, not appended, and the delete of index 7 below is ignored
    // too. That leaves the inserted variable followed by the template's.
    list.Insert(5, 1, "0009", "ignored", 13, 3);
    list.Delete(7);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0].name, "IP Address");
    EXPECT_EQ(list["GateWay Address"], &list[1]);
    // Lookup by name is case-sensitive, unlike the matching of ids.
    EXPECT_EQ(list["gateway address"], nullptr);
    EXPECT_EQ(list.GetItemValue(list.Count()), QString());
    // The result -1 covers both a variable without a reply list and, in the next check, an index
    // past the end.
    EXPECT_EQ(list.GetResponseItemCount(0), -1);
    EXPECT_EQ(list.GetResponseItemCount(2), -1);
    // The cast picks the template overload for a null pointer, which adds nothing.
    list.Append(static_cast<const NvZEMPVar *>(nullptr));
    EXPECT_EQ(list.Count(), 2);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(ZempReplyHeader, DropRules)
{
    // Finish must come last because it writes the size of the complete reply: 36 + 10 = 46, or
    // 002E.
    const QByteArray good = zemptest::Finish(zemptest::ReplyTo(Hex("092B1338 0507"), 0, kWireMac) + Hex("0301000A000A0A000001"));
    const auto ok = [](const QByteArray &d, quint16 port) {
        return ZempWire::IsAcceptableReply(reinterpret_cast<const quint8 *>(d.constData()), d.size(), port);
    };
    EXPECT_TRUE(ok(good, 64512));
    EXPECT_FALSE(ok(good, 64513)) << "source port";
    QByteArray shortLength = good;
    // Byte 7 is the low byte of the length, so the field now says 45 for a datagram of 46.
    shortLength[7] = char(good.size() - 1);
    EXPECT_FALSE(ok(shortLength, 64512)) << "length field one less than the datagram";
    QByteArray badSignature = good;
    badSignature[3] = 0x39;
    EXPECT_FALSE(ok(badSignature, 64512));
    EXPECT_FALSE(ok(good.left(35), 64512));
}

// The argument is byte 10 of a reply header. A value with no code of its own, such as 9, falls
// back to UnknownError.
TEST(ZempReplyHeader, StatusNibbleMapsToCodes)
{
    EXPECT_EQ(ZempWire::StatusCode(0x00), 0);
    EXPECT_EQ(ZempWire::StatusCode(0x01), ZempCode::PasswordError);
    EXPECT_EQ(ZempWire::StatusCode(0x02), ZempCode::NotDone);
    EXPECT_EQ(ZempWire::StatusCode(0x03), ZempCode::BadCommand);
    EXPECT_EQ(ZempWire::StatusCode(0x09), ZempCode::UnknownError);
    EXPECT_EQ(ZempWire::StatusCode(0xF0), 0) << "only the low nibble counts";
}

TEST(ZempMessages, CodesCarryTheirTableTexts)
{
    EXPECT_EQ(ZempCodeText(0), "(NvZEMP) Ok!");
    EXPECT_EQ(ZempCodeText(-1011), "(NvZEMP) Password Error!");
    EXPECT_EQ(ZempCodeText(-1014), "(NvZEMP) Timeout!");
    EXPECT_EQ(ZempCodeText(-1024),
              "(NvZEMP) Bad type of the VCL controls to be the edits related with a ZEMP variable's (partial) data!");
    // The table does have an entry 25, but it belongs to no code, so the lookup stops at 24.
    EXPECT_EQ(ZempCodeText(-1025), QString());
    // The code -1024 is shared with the edit control text checked above; only the explicit entry
    // number, 26, selects the socket text.
    const CNVException socketFailed = ZempError(ZempCode::SocketFailed, ZempCode::kSocketFailedText);
    EXPECT_EQ(socketFailed.GetCode(), -1024);
    EXPECT_EQ(socketFailed.GetErrorText(), "(NvZEMP) Failed to create winsock.!");
}

} // namespace
