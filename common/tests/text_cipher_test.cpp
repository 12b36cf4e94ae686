/*
 * Checks a text cipher that turns a string into upper-case hex digits: 8-byte triple DES blocks,
 * then a four-byte length word that is not enciphered. The string functions take a key table,
 * while the block functions take three schedules, either derived from that table or made by
 * OpenSSL from real keys. Malformed input and short buffers must raise CNVException with an exact
 * code and text. The final group replaces the table through the application profile and follows
 * stored secrets through writing and reading.
 */
#include "common/text_cipher.h"

#include "common/nv_exception.h"
#include "platform/profile.h"
#include "tests/support/test_support.h"

#include <QByteArray>

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstring>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <openssl/des.h>

namespace {

// Compared as a whole string, so any change to the message in the library has to be repeated here.
const QString kNotEnciphered = QStringLiteral("(NvCommon) The source to dncrypt is not encrypted!");
const QString kUndersize = QStringLiteral("(NvCommon) Destination buffer is undersize!");

const CipherKeyTable &Table()
{
    return BuiltInCipherKeyTable();
}

// The complete error of a call that must throw, or a failure text.
template <typename F>
std::pair<int, QString> Thrown(F call)
{
    // Catches just CNVException, so an exception of another type escapes and fails the test. Code
    // 0 matches neither expected code, -13 or -14, so a call that wrongly succeeds fails its check
    // too.
    try {
        call();
    } catch (const CNVException &e) {
        return {e.GetCode(), e.GetErrorText()};
    }
    return {0, QStringLiteral("nothing thrown")};
}

// Lets OpenSSL expand a key and copies the raw result, so KeySchedule must have room for
// sizeof(des) bytes. Exactly eight key bytes are read, and the unchecked call tests neither parity
// nor weak keys.
KeySchedule ScheduleOfKey(const char *key8)
{
    DES_cblock key;
    std::memcpy(key, key8, 8);
    DES_key_schedule des;
    DES_set_key_unchecked(&key, &des);
    KeySchedule schedule;
    std::memcpy(schedule.data(), &des, sizeof(des));
    return schedule;
}

TEST(TextCipher, StoredLengthFollowsThePlainLength)
{
    // Each started block of 8 bytes gives 16 digits, and the length word adds 8. Nine characters
    // need two blocks, so 32 + 8 = 40, and one hundred need thirteen, so 208 + 8 = 216.
    struct Case
    {
        int plainLength;
        int storedLength;
    };
    for (const Case &c : {Case{0, 8}, Case{1, 24}, Case{7, 24}, Case{8, 24}, Case{9, 40},
                          Case{16, 40}, Case{17, 56}, Case{100, 216}}) {
        const QString plain(c.plainLength, u'p');
        const QString stored = EncryptString(plain, Table());
        EXPECT_EQ(stored.size(), c.storedLength) << "plain length " << c.plainLength;
        EXPECT_EQ(stored, stored.toUpper());
        EXPECT_EQ(DecryptString(stored, Table()), plain);
    }
    // An empty text has no blocks at all, which leaves just the length word.
    EXPECT_EQ(EncryptString(QString(), Table()), "00000000");
    EXPECT_EQ(DecryptString("00000000", Table()), QString());
}

TEST(TextCipher, RoundTripsAndAcceptsLowerCase)
{
    // Covers characters outside ASCII, leading and trailing blanks that must survive, and a text
    // of many blocks.
    for (const QString &plain : {QStringLiteral("public"), QStringLiteral("private"),
                                 QStringLiteral("p\u00e4ssw\u00f6rd \u2713"), QStringLiteral("  x  "),
                                 QString(1000, u'z')}) {
        const QString stored = EncryptString(plain, Table());
        EXPECT_EQ(DecryptString(stored, Table()), plain);
        EXPECT_EQ(DecryptString(stored.toLower(), Table()), plain);
    }
}

TEST(TextCipher, BlocksAreEncipheredOneByOne)
{
    const QString stored = EncryptString("ABCDEFGHABCDEFGH", Table());
    ASSERT_EQ(stored.size(), 40);
    // Equal plain blocks give equal cipher blocks, since no block depends on the one before it.
    EXPECT_EQ(stored.mid(0, 16), stored.mid(16, 16));
    // The length 16 is 0x10, stored with its low byte first.
    EXPECT_EQ(stored.right(8), "10000000") << "the length word is little-endian";
    // Changing the last byte of a block is enough to change the cipher of that block.
    EXPECT_NE(stored.left(16), EncryptString("ABCDEFGI", Table()).left(16));
}

TEST(TextCipher, PlainTextEndsAtAZeroByte)
{
    // Seven characters go in, but the result ends before the zero character in the middle.
    const QString plain = QStringLiteral("abc") + QChar(0) + QStringLiteral("def");
    EXPECT_EQ(DecryptString(EncryptString(plain, Table()), Table()), "abc");
}

// Pins the stored form of the built-in table: every component and every
// installation must keep reading texts stored by earlier ones.
TEST(TextCipher, BuiltInTableGivesTheDocumentedTexts)
{
    // Six letters fit in one block, so 16 cipher digits are followed by 06000000. The five letters
    // of the next text end in 05000000.
    EXPECT_EQ(EncryptString("public", Table()), "F64D327A9BE8DFC106000000");
    EXPECT_EQ(EncryptString("admin", Table()), "A28B031A0037BDA705000000");
    EXPECT_EQ(DecryptString("F64D327A9BE8DFC106000000", Table()), "public");
}

TEST(TextCipher, OtherKeyTableCannotReadTheText)
{
    CipherKeyTable other = Table();
    // Flips one bit among the upper six of the first byte. A flip in the lowest two bits could
    // leave the cipher unchanged, because DES does not read them from most round-key bytes.
    other[0] ^= 0x40;
    const QString stored = EncryptString("private", Table());
    EXPECT_NE(EncryptString("private", other), stored);
    // Reading with the wrong table does not throw here, because the length word is not enciphered
    // and still looks valid. The result is simply a different text.
    EXPECT_NE(DecryptString(stored, other), "private");
}

TEST(TextCipher, DerivedSchedulesDifferEverywhere)
{
    KeySchedule second, third;
    // The table itself serves as the first schedule, and the other two are computed from it.
    DeriveKeySchedules(Table(), &second, &third);
    // Triple DES enciphers, deciphers and enciphers again. If two neighbouring schedules were
    // equal, those two steps would cancel out and leave single DES.
    for (size_t i = 0; i < Table().size(); ++i) {
        EXPECT_NE(second[i], Table()[i]) << i;
        EXPECT_NE(third[i], Table()[i]) << i;
        EXPECT_NE(second[i], third[i]) << i;
        // The six upper bits, which DES reads of most round-key bytes, change too.
        EXPECT_NE(second[i] >> 2, Table()[i] >> 2) << i;
        EXPECT_NE(third[i] >> 2, second[i] >> 2) << i;
    }
}

// With schedules made from real keys, the blocks must be standard triple DES
// (EDE, ECB), as OpenSSL's own EVP cipher computes it.
TEST(TextCipher, BlocksAreStandardTripleDes)
{
    // Each key is the previous one rotated by one byte, so the three differ and a mix-up in their
    // order changes the result.
    const char k1[] = "\x01\x23\x45\x67\x89\xab\xcd\xef";
    const char k2[] = "\x23\x45\x67\x89\xab\xcd\xef\x01";
    const char k3[] = "\x45\x67\x89\xab\xcd\xef\x01\x23";
    const QByteArray plain("The quick brown fox jump");  // three blocks

    // Three blocks of 8 bytes and the 4-byte length word make 28. The length variable passes the
    // capacity in and brings the number of bytes written back.
    quint8 out[28];
    int outLength = sizeof(out);
    EncryptBlocks(out, &outLength, reinterpret_cast<const quint8 *>(plain.constData()),
                  int(plain.size()), ScheduleOfKey(k1), ScheduleOfKey(k2), ScheduleOfKey(k3));
    ASSERT_EQ(outLength, 28);

    // OpenSSL expects the three keys one after another, in the order in which they are applied.
    unsigned char key[24];
    std::memcpy(key, k1, 8);
    std::memcpy(key + 8, k2, 8);
    std::memcpy(key + 16, k3, 8);
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    ASSERT_EQ(EVP_EncryptInit_ex(ctx, EVP_des_ede3_ecb(), nullptr, key, nullptr), 1);
    // The input is exactly three blocks, so with padding off EVP_EncryptUpdate delivers the 24
    // bytes and no final call is needed.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    unsigned char expected[24];
    int written = 0;
    ASSERT_EQ(EVP_EncryptUpdate(ctx, expected, &written,
                                reinterpret_cast<const unsigned char *>(plain.constData()), 24),
              1);
    EVP_CIPHER_CTX_free(ctx);
    ASSERT_EQ(written, 24);

    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(out), 24).toHex(),
              QByteArray(reinterpret_cast<const char *>(expected), 24).toHex());
    // 0x18 is 24, the plain length. The explicit size of 4 is needed because the literal contains
    // zero bytes.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(out) + 24, 4), QByteArray("\x18\0\0\0", 4));

    // Room for the plain text alone is enough, since the length word is read but not written out.
    quint8 back[24];
    int backLength = sizeof(back);
    DecryptBlocks(back, &backLength, out, outLength, ScheduleOfKey(k1), ScheduleOfKey(k2),
                  ScheduleOfKey(k3));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(back), backLength), plain);
}

// The name becomes part of the test name, so it must be unique and made of letters and digits.
struct MalformedCase
{
    const char *name;
    QString stored;
};

class MalformedStoredTextTest : public ::testing::TestWithParam<MalformedCase>
{
};

TEST_P(MalformedStoredTextTest, ThrowsNotEnciphered)
{
    const auto [code, text] = Thrown([] { DecryptString(GetParam().stored, Table()); });
    EXPECT_EQ(code, -14);
    EXPECT_EQ(text, kNotEnciphered);
}

// Nine letters take two blocks, so this text has 40 digits. Some cases below damage it by adding,
// replacing or cutting digits.
const QString kValid = EncryptString("community", BuiltInCipherKeyTable());

// The cases break different rules: too few digits for a length word, an odd count, a character
// that is not hex, or cipher bytes that do not fill whole blocks. Others claim more than the
// blocks hold, such as length 9 after a single block, or a length of FFFFFFFF, which is -1 as a
// signed number.
INSTANTIATE_TEST_SUITE_P(
    Texts, MalformedStoredTextTest,
    ::testing::Values(
        MalformedCase{"Empty", ""},
        MalformedCase{"SixDigits", "000000"},
        MalformedCase{"OddDigits", "000000000"},
        MalformedCase{"OddDigitsOfValidText", kValid + "0"},
        MalformedCase{"NotHex", "0000000G"},
        MalformedCase{"BlankInside", kValid.left(10) + " " + kValid.mid(11)},
        MalformedCase{"LengthBeyondCipher", "01000000"},
        MalformedCase{"LengthBeyondOneBlock", "000000000000000009000000"},
        MalformedCase{"NegativeLength", "0000000000000000FFFFFFFF"},
        MalformedCase{"PartialBlock", "000000000000000000000000000000"},
        MalformedCase{"TruncatedValidText", kValid.left(kValid.size() - 2)}),
    [](const ::testing::TestParamInfo<MalformedCase> &info) { return std::string(info.param.name); });

TEST(TextCipher, ExtraBlocksAfterThePlainTextAreIgnored)
{
    const QString stored = EncryptString("abc", Table());
    // Puts a second block between the real one and the length word. The length 3 is smaller than
    // the 16 bytes available, which is allowed; the opposite case is refused.
    const QString padded = stored.left(16) + QString(16, u'0') + stored.right(8);
    EXPECT_EQ(DecryptString(padded, Table()), "abc");
}

TEST(TextCipher, BlockCallsCheckTheCapacity)
{
    KeySchedule second, third;
    DeriveKeySchedules(Table(), &second, &third);
    const quint8 plain[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    quint8 out[20];

    // Nine plain bytes need two blocks and the length word, 16 + 4 = 20, so 19 is one byte short.
    int capacity = 19;
    auto [code, text] = Thrown([&] { EncryptBlocks(out, &capacity, plain, 9, Table(), second, third); });
    EXPECT_EQ(code, -13);
    EXPECT_EQ(text, kUndersize);

    // Set again before the retry, because the variable carries both the capacity and the result.
    capacity = 20;
    EncryptBlocks(out, &capacity, plain, 9, Table(), second, third);
    EXPECT_EQ(capacity, 20);

    quint8 back[9];
    // The needed capacity is the plain length from the length word, not the 16 bytes in the
    // blocks: 8 is refused here and 9 is accepted below.
    int backCapacity = 8;
    std::tie(code, text) =
        Thrown([&] { DecryptBlocks(back, &backCapacity, out, 20, Table(), second, third); });
    EXPECT_EQ(code, -13);
    EXPECT_EQ(text, kUndersize);

    backCapacity = 9;
    DecryptBlocks(back, &backCapacity, out, 20, Table(), second, third);
    EXPECT_EQ(backCapacity, 9);
    EXPECT_EQ(std::memcmp(back, plain, 9), 0);

    // The destination is large enough this time. Three input bytes cannot hold a length word, so
    // the error is the one for malformed input.
    int shortInput = 9;
    std::tie(code, text) =
        Thrown([&] { DecryptBlocks(back, &shortInput, out, 3, Table(), second, third); });
    EXPECT_EQ(code, -14);
}

// GoogleTest builds a new fixture for each test, so m_home is created afresh each time. The first
// test relies on finding no key table setting.
class SuiteKeyTableTest : public ::testing::Test
{
protected:
    static QString Hex(const CipherKeyTable &table)
    {
        return QString::fromLatin1(
            QByteArray(reinterpret_cast<const char *>(table.data()), int(table.size())).toHex());
    }

    awtest::TempHome m_home;
};

TEST_F(SuiteKeyTableTest, WithoutSettingTheBuiltInTableIsUsed)
{
    EXPECT_EQ(SuiteCipherKeyTable(), BuiltInCipherKeyTable());
}

TEST_F(SuiteKeyTableTest, SettingReplacesTheTableForEveryReader)
{
    CipherKeyTable own;
    // The product wraps at 256, so index 37 gives 260 and is stored as 4. Neighbouring bytes
    // differ, which makes a shifted or reordered read visible.
    for (size_t i = 0; i < own.size(); ++i)
        own[i] = quint8(i * 7 + 1);
    ASSERT_TRUE(Profile::Application().WriteProfileString("System", "CipherKeyTable", Hex(own)));
    EXPECT_EQ(SuiteCipherKeyTable(), own);

    // Names match without regard to case, digits in either case.
    ASSERT_TRUE(Profile::Application().RemoveValue("System", "CipherKeyTable"));
    // The first entry has been removed, so this value has to be found through the upper-case
    // names.
    ASSERT_TRUE(Profile::Application().WriteProfileString("SYSTEM", "CIPHERKEYTABLE", Hex(own).toUpper()));
    EXPECT_EQ(SuiteCipherKeyTable(), own);

    const QString stored = EncryptString("secret", SuiteCipherKeyTable());
    EXPECT_EQ(DecryptString(stored, own), "secret");
    // Shows that the setting really took part, since the built-in table gives another text.
    EXPECT_NE(stored, EncryptString("secret", BuiltInCipherKeyTable()));
}

TEST_F(SuiteKeyTableTest, MalformedSettingFallsBackOnTheBuiltInTable)
{
    const QString good = Hex(BuiltInCipherKeyTable());
    // The digits are one byte too few, one byte too many, spoiled by a last character that is not
    // hex, or hardly there at all. Each time the whole built-in table is used, never a partly
    // filled one.
    for (const QString &bad : {good.left(254), good + "00", good.left(255) + "x", QStringLiteral("zz")}) {
        ASSERT_TRUE(Profile::Application().WriteProfileString("System", "CipherKeyTable", bad));
        EXPECT_EQ(SuiteCipherKeyTable(), BuiltInCipherKeyTable()) << bad.toStdString();
    }
}

// Stored secrets: enciphered with the suite's table; an empty one stays
// empty; a value that is not cipher text (stored before secrets were
// enciphered, or hand-written) reads as written.
TEST_F(SuiteKeyTableTest, StoredSecretsReadBackAndOlderPlainValuesStillRead)
{
    const QString stored = StoredSecret(QStringLiteral("p@ss'w\u00f6rd"));
    EXPECT_NE(stored, QStringLiteral("p@ss'w\u00f6rd"));
    EXPECT_EQ(DecryptString(stored, SuiteCipherKeyTable()), QStringLiteral("p@ss'w\u00f6rd"));
    EXPECT_EQ(PlainSecret(stored), QStringLiteral("p@ss'w\u00f6rd"));
    // No setting is written in this test, so the suite's table is the built-in one and both calls
    // must agree.
    EXPECT_EQ(PlainSecret(stored, BuiltInCipherKeyTable()), QStringLiteral("p@ss'w\u00f6rd"));
    EXPECT_EQ(StoredSecret(QString()), QString());
    EXPECT_EQ(PlainSecret(QString()), QString());
    // The first value is not hex and the second has an odd number of digits. The third is valid
    // hex, but its 8 bytes leave 4 for the cipher, which is not a whole block, so it too is
    // returned as written.
    for (const char *older : {"admin", "ABC", "0123456789ABCDEF"})
        EXPECT_EQ(PlainSecret(QLatin1String(older)), QLatin1String(older)) << older;
}

} // namespace

#pragma GCC diagnostic pop
