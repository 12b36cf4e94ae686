#pragma once

#include "common/common_export.h"

#include <QString>
#include <QtGlobal>

#include <array>

// The suite's text cipher for stored secrets (passwords, community strings):
// triple DES (encrypt-decrypt-encrypt) over 8-byte blocks, each block by
// itself, the last one padded with zero bytes, followed by the plain length
// as a 32-bit little-endian word; stored as upper-case hexadecimal text. The
// plain text's bytes are its UTF-8 form. See docs/cipher.md.

// 128 bytes used unchanged as a DES key schedule (sixteen round keys of eight
// bytes, in the layout of OpenSSL's DES_key_schedule).
using KeySchedule = std::array<quint8, 128>;
// The key table the callers pass: the first key schedule, from which the
// second and third are derived.
using CipherKeyTable = KeySchedule;

// The profile setting that holds the suite's key table, as 256 hexadecimal
// digits. Every component reads it, so that each understands the texts the
// others store.
inline constexpr char kCipherKeySection[] = "System";
inline constexpr char kCipherKeyValue[] = "CipherKeyTable";

// The table used when the profile holds no (valid) key table.
AWCOMMON_EXPORT const CipherKeyTable &BuiltInCipherKeyTable();
// The suite's key table: the profile setting System\CipherKeyTable, or the
// built-in table when the setting is missing or is not 256 hexadecimal digits.
AWCOMMON_EXPORT CipherKeyTable SuiteCipherKeyTable();

// The second and third key schedules of a key table.
AWCOMMON_EXPORT void DeriveKeySchedules(const CipherKeyTable &keyTable, KeySchedule *second,
                                        KeySchedule *third);

// The stored form of plain: 16 * ceil(n / 8) + 8 hexadecimal digits for n
// bytes of plain text.
AWCOMMON_EXPORT QString EncryptString(const QString &plain, const CipherKeyTable &keyTable);
// The plain text of a stored form (upper- or lower-case digits); up to the
// first zero byte, if one comes before the stored length. Throws CNVException
// -14 when the text is not a stored form (fewer than 8 digits, an odd number
// of digits, a character that is no digit, a cipher part that is not whole
// blocks, a length word beyond the cipher part).
AWCOMMON_EXPORT QString DecryptString(const QString &stored, const CipherKeyTable &keyTable);

// A secret as the suite stores it (device access passwords, mail passwords):
// enciphered with the suite's key table. Reading takes a stored value that is
// not cipher text as written, so values stored before secrets were enciphered
// keep working. An empty secret is stored empty.
AWCOMMON_EXPORT QString StoredSecret(const QString &plain);
AWCOMMON_EXPORT QString PlainSecret(const QString &stored);
// The same with a key table read once for many values (the table is a
// profile setting, read afresh by SuiteCipherKeyTable()).
AWCOMMON_EXPORT QString PlainSecret(const QString &stored, const CipherKeyTable &keyTable);

// Writes the binary form of n bytes at `in` to `out`. *outLength gives out's
// capacity on entry (at least 8 * ceil(n / 8) + 4, else CNVException -13) and
// the number of bytes written on return.
AWCOMMON_EXPORT void EncryptBlocks(quint8 *out, int *outLength, const quint8 *in, int n,
                                   const KeySchedule &first, const KeySchedule &second,
                                   const KeySchedule &third);
// Reads the binary form of inLength bytes at `in` into `out`. *outLength
// gives out's capacity on entry and the plain length on return. Throws -14
// for input that is no binary form, -13 when the plain text does not fit.
AWCOMMON_EXPORT void DecryptBlocks(quint8 *out, int *outLength, const quint8 *in, int inLength,
                                   const KeySchedule &first, const KeySchedule &second,
                                   const KeySchedule &third);
