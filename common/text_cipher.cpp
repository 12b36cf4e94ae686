/*
 * Turns secrets into hexadecimal text and back. EncryptString and DecryptString deal with text and
 * digits and leave the bytes to EncryptBlocks and DecryptBlocks, which handle padding, the length
 * word and the size checks, while RunBlocks calls OpenSSL. The key table itself serves as the
 * first schedule and DeriveKeySchedules computes the other two from it, so a text must be read
 * with the table it was written with. Errors are thrown as CNVException; PlainSecret catches them
 * and returns the stored text instead.
 */
#include "common/text_cipher.h"

#include "common/byte_buffer.h"
#include "common/message_table.h"
#include "common/nv_exception.h"
#include "platform/profile.h"

#include <QByteArray>
#include <QDebug>

#include <cstring>

// The cipher takes its key schedules as given (no key setup), which only the
// low-level DES interface offers; OpenSSL 3 marks it deprecated.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <openssl/des.h>

namespace {

constexpr int kBlockSize = 8;
constexpr int kLengthWordSize = 4;

// ToDesSchedule copies sizeof(DES_key_schedule) bytes out of a KeySchedule, so with a larger
// OpenSSL type it would read past the array. This check stops the build instead.
static_assert(sizeof(DES_key_schedule) == std::tuple_size_v<KeySchedule>,
              "a key table is one DES key schedule");

// Secrets stored under this table can be read back only with the same bytes, so changing one cuts
// off what was stored before.
const CipherKeyTable kBuiltInKeyTable = {
    0x27, 0xc4, 0x3b, 0xdc, 0x9c, 0x3b, 0xdc, 0x3c, 0x26, 0x84, 0x0d, 0x09, 0x1b, 0xe3, 0x26, 0x26,
    0xe3, 0x17, 0xc7, 0x99, 0xe9, 0x7f, 0xb0, 0xbf, 0x73, 0x61, 0x8c, 0x32, 0x17, 0x03, 0xfe, 0x54,
    0xcb, 0x78, 0x31, 0xad, 0x2f, 0x5d, 0x06, 0x4d, 0x2a, 0xcf, 0x0c, 0x98, 0xb5, 0x8f, 0x11, 0x8c,
    0x64, 0x7b, 0x24, 0x84, 0x79, 0xa2, 0xce, 0xea, 0x1d, 0x70, 0x19, 0x50, 0x2b, 0xe3, 0x3c, 0xc3,
    0x6e, 0xfb, 0x73, 0xd5, 0x9c, 0xdc, 0x90, 0xb6, 0xb0, 0x16, 0x62, 0xc6, 0xce, 0xce, 0x56, 0x28,
    0x7b, 0x97, 0xc1, 0xbf, 0xa8, 0x18, 0x50, 0xf4, 0x33, 0x6c, 0x4f, 0x2b, 0xa9, 0xd3, 0x44, 0x4d,
    0xa0, 0xe8, 0xdf, 0x1c, 0x78, 0x52, 0x9a, 0x69, 0x6b, 0x7c, 0x27, 0xe0, 0x34, 0xf3, 0x3d, 0xce,
    0xfd, 0x3e, 0x1c, 0x1c, 0x7d, 0xf5, 0x09, 0x91, 0xd2, 0x4c, 0xfd, 0x8e, 0xe7, 0x78, 0x7f, 0xaa,
};

// The offsets added to byte i of the key table for the second and third
// schedules. Both are odd and at least 16, so every byte changes both in its
// lowest bit and in its six upper bits (the two parts of a round-key byte
// that DES reads), and the two rules never agree at any position.
quint8 SecondOffset(int i)
{
    // Gives 17 to 45 in steps of 4, repeating every eight bytes: byte 9 gets 17 + 4 * 1 = 21.
    return quint8(17 + 4 * (i % 8));
}

quint8 ThirdOffset(int i)
{
    // Gives 51 to 67 in steps of 4, repeating every five bytes: byte 7 gets 51 + 4 * 2 = 59. The
    // smallest value lies above the largest second offset, 45.
    return quint8(51 + 4 * (i % 5));
}

void ToDesSchedule(const KeySchedule &schedule, DES_key_schedule *des)
{
    std::memcpy(des, schedule.data(), sizeof(*des));
}

int CipherLength(int plainLength)
{
    // Rounds up to whole blocks: 0 stays 0, 1 and 8 give 8, and 9 gives 16.
    return (plainLength + kBlockSize - 1) / kBlockSize * kBlockSize;
}

// Runs every whole block of `length` bytes through triple DES in place.
void RunBlocks(quint8 *bytes, int length, const KeySchedule &first, const KeySchedule &second,
               const KeySchedule &third, int direction)
{
    DES_key_schedule ks1, ks2, ks3;
    ToDesSchedule(first, &ks1);
    ToDesSchedule(second, &ks2);
    ToDesSchedule(third, &ks3);
    // The length must be a multiple of the block size, or the last round would run past the end.
    // Both callers pass a result of CipherLength.
    for (int offset = 0; offset < length; offset += kBlockSize) {
        // The input block is copied out first, because the result is written over the place it
        // came from.
        DES_cblock block;
        std::memcpy(block, bytes + offset, kBlockSize);
        DES_ecb3_encrypt(&block, reinterpret_cast<DES_cblock *>(bytes + offset), &ks1, &ks2, &ks3,
                         direction);
    }
}

[[noreturn]] void ThrowCipherCode(int code)
{
    throw NvError(code);
}

bool ParseKeyTable(const QString &hex, CipherKeyTable *table)
{
    // The copy below takes exactly 128 bytes, hence 256 digits. The table is written only after
    // both checks, so a bad text leaves it as it was.
    if (hex.size() != 2 * int(table->size()))
        return false;
    ByteBuffer bytes;
    if (!bytes.FromHex(hex))
        return false;
    std::memcpy(table->data(), bytes.Data(), table->size());
    return true;
}

} // namespace

const CipherKeyTable &BuiltInCipherKeyTable()
{
    return kBuiltInKeyTable;
}

CipherKeyTable SuiteCipherKeyTable()
{
    const QString hex = Profile::Application()
                            .GetProfileString(QLatin1String(kCipherKeySection),
                                              QLatin1String(kCipherKeyValue))
                            .trimmed();
    CipherKeyTable table = kBuiltInKeyTable;
    // A missing or blank setting selects the built-in table silently; the warning is for a text
    // that is there but cannot be used.
    if (!hex.isEmpty() && !ParseKeyTable(hex, &table)) {
        qWarning("%s\\%s is not 256 hexadecimal digits; the built-in key table is used",
                 kCipherKeySection, kCipherKeyValue);
        table = kBuiltInKeyTable;
    }
    return table;
}

void DeriveKeySchedules(const CipherKeyTable &keyTable, KeySchedule *second, KeySchedule *third)
{
    // The sums wrap at 256: a key byte of 250 at position 0 gives 250 + 17 = 267, stored as 11,
    // and 250 + 51 = 301, stored as 45. The second schedule must not be the key table itself,
    // since the third reads the same byte afterwards.
    for (int i = 0; i < int(keyTable.size()); ++i) {
        (*second)[i] = quint8(keyTable[i] + SecondOffset(i));
        (*third)[i] = quint8(keyTable[i] + ThirdOffset(i));
    }
}

void EncryptBlocks(quint8 *out, int *outLength, const quint8 *in, int n, const KeySchedule &first,
                   const KeySchedule &second, const KeySchedule &third)
{
    const int cipherLength = CipherLength(n);
    // Checked before anything is written. For 9 plain bytes the buffer needs 16 cipher bytes and 4
    // for the length, 20 in all.
    if (n < 0 || *outLength < cipherLength + kLengthWordSize)
        ThrowCipherCode(NvCode::BufferUndersize);
    // Clearing first leaves zero padding behind the plain bytes in the last block. The input must
    // not overlap the output, or it would be wiped here before it is copied.
    std::memset(out, 0, cipherLength);
    std::memcpy(out, in, n);
    RunBlocks(out, cipherLength, first, second, third, DES_ENCRYPT);
    // Written lowest byte first by shifting, whatever the machine's byte order: a length of 300
    // becomes 2c 01 00 00.
    const quint32 length = quint32(n);
    for (int i = 0; i < kLengthWordSize; ++i)
        out[cipherLength + i] = quint8(length >> (8 * i));
    *outLength = cipherLength + kLengthWordSize;
}

void DecryptBlocks(quint8 *out, int *outLength, const quint8 *in, int inLength,
                   const KeySchedule &first, const KeySchedule &second, const KeySchedule &third)
{
    if (inLength < kLengthWordSize)
        ThrowCipherCode(NvCode::NotEnciphered);
    const int cipherLength = inLength - kLengthWordSize;
    quint32 word = 0;
    for (int i = 0; i < kLengthWordSize; ++i)
        word |= quint32(in[cipherLength + i]) << (8 * i);
    // A word with its top bit set turns negative here and is refused by the check below.
    const qint32 n = qint32(word);
    // A cipher part of partial blocks or a negative length is no stored form.
    if (cipherLength % kBlockSize != 0 || n < 0 || n > cipherLength)
        ThrowCipherCode(NvCode::NotEnciphered);
    // The input is well formed at this point, so a short output buffer gets a code of its own.
    if (n > *outLength)
        ThrowCipherCode(NvCode::BufferUndersize);
    // Only the blocks that hold the n plain bytes; extra blocks are ignored.
    QByteArray blocks(reinterpret_cast<const char *>(in), CipherLength(n));
    // DES_ecb3_encrypt with DES_DECRYPT runs decrypt(third), encrypt(second),
    // decrypt(first).
    RunBlocks(reinterpret_cast<quint8 *>(blocks.data()), int(blocks.size()), first, second, third,
              DES_DECRYPT);
    // The blocks are decrypted whole but only the plain part is copied: for n = 9, 16 bytes are
    // decrypted and 9 reach the output.
    std::memcpy(out, blocks.constData(), n);
    *outLength = n;
}

QString EncryptString(const QString &plain, const CipherKeyTable &keyTable)
{
    KeySchedule second, third;
    DeriveKeySchedules(keyTable, &second, &third);
    const QByteArray bytes = plain.toUtf8();
    const int n = int(bytes.size());
    // Padding adds at most 7 bytes and the length word 4, so n + 12 is always enough: 9 bytes need
    // 20 and get 21.
    QByteArray binary(n + 12, '\0');
    int written = int(binary.size());
    EncryptBlocks(reinterpret_cast<quint8 *>(binary.data()), &written,
                  reinterpret_cast<const quint8 *>(bytes.constData()), n, keyTable, second, third);
    ByteBuffer buffer;
    // Takes only the bytes written, not the spare ones at the end of the buffer.
    buffer.CopyFrom(reinterpret_cast<const quint8 *>(binary.constData()), written);
    return buffer.ToHex();
}

QString DecryptString(const QString &stored, const CipherKeyTable &keyTable)
{
    KeySchedule second, third;
    DeriveKeySchedules(keyTable, &second, &third);
    ByteBuffer buffer;
    if (stored.size() % 2 != 0 || !buffer.FromHex(stored))
        ThrowCipherCode(NvCode::NotEnciphered);
    const int m = buffer.Length();
    // The plain text is at least 4 bytes shorter than the binary form, so a buffer of m bytes
    // cannot be too small.
    QByteArray plain(m, '\0');
    int n = m;
    DecryptBlocks(reinterpret_cast<quint8 *>(plain.data()), &n, buffer.Data(), m, keyTable, second,
                  third);
    plain.truncate(n);
    const qsizetype zero = plain.indexOf('\0');
    if (zero >= 0)
        plain.truncate(zero);
    return QString::fromUtf8(plain);
}

#pragma GCC diagnostic pop

QString StoredSecret(const QString &plain)
{
    // Enciphering an empty text would give the 8 digits of a zero length word, so it is kept empty
    // here. PlainSecret returns it empty as well, because a text that short is refused as cipher
    // text.
    return plain.isEmpty() ? QString() : EncryptString(plain, SuiteCipherKeyTable());
}

QString PlainSecret(const QString &stored)
{
    return PlainSecret(stored, SuiteCipherKeyTable());
}

QString PlainSecret(const QString &stored, const CipherKeyTable &keyTable)
{
    // A value such as "public" holds characters that are no hexadecimal digits, so decryption
    // throws and the value comes back as written.
    try {
        return DecryptString(stored, keyTable);
    } catch (const CNVException &) {
        return stored;
    }
}
