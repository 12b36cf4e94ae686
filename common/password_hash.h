#pragma once

#include "common/common_export.h"

#include <QByteArray>
#include <QString>

// Stored login passwords: PBKDF2-HMAC-SHA256 with a random salt per password,
// kept as one self-describing text that fits a VARCHAR(255):
//
//   pbkdf2-sha256$<iterations>$<salt, hexadecimal>$<hash, hexadecimal>
//
// The iteration count travels with the text, so it can be raised later and
// older texts still verify.

// Iterations of a new hash. About a fifth of a second on a current
// workstation: cheap for one login, costly for a guesser.
inline constexpr int kPasswordHashIterations = 310000;

// The code of the CNVException that HashPassword throws when the system
// cannot supply random bytes or the digest (just past the common library's
// own codes).
inline constexpr int kPasswordHashError = -19;

// The stored form of a password with a fresh random salt. Throws
// CNVException kPasswordHashError when it cannot be made.
AWCOMMON_EXPORT QString HashPassword(const QString &password,
                                     int iterations = kPasswordHashIterations);

// True when `stored` is a well-formed stored hash (as opposed to a password
// kept in the clear by an older database).
AWCOMMON_EXPORT bool IsPasswordHash(const QString &stored);

// True when `password` matches the stored hash; false for a wrong password
// and for a text that is no stored hash. The comparison takes the same time
// wherever the two differ.
AWCOMMON_EXPORT bool VerifyPassword(const QString &password, const QString &stored);

// Equality of two byte strings in a time that depends only on their lengths.
AWCOMMON_EXPORT bool ConstantTimeEquals(const QByteArray &a, const QByteArray &b);
