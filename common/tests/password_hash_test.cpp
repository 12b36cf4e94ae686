/*
 * Checks password hashing and verification with PBKDF2-HMAC-SHA256. HashPassword returns one text
 * with the scheme, the iteration count, the salt and the hash, separated by dollar signs;
 * VerifyPassword derives the hash again from the values in that text. This lets hashes with
 * different counts be verified side by side. A text that is not a well-formed hash matches no
 * password.
 */
#include "common/password_hash.h"

#include "tests/support/test_support.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// A low iteration count keeps the tests quick; the text carries it.
constexpr int kFastIterations = 1000;

} // namespace

TEST(PasswordHash, StoredFormIsSelfDescribingAndFitsTheColumn)
{
    const QString stored = HashPassword(QStringLiteral("s3cret"));
    const QStringList parts = stored.split(QLatin1Char('$'));
    ASSERT_EQ(parts.size(), 4) << stored.toStdString();
    EXPECT_EQ(parts[0], QStringLiteral("pbkdf2-sha256"));
    EXPECT_EQ(parts[1].toInt(), kPasswordHashIterations);
    // Salt and hash are written as two hex digits per byte. The whole text takes 112 characters
    // plus the digits of the count, well below 255.
    EXPECT_EQ(parts[2].size(), 32);   // 16 salt bytes
    EXPECT_EQ(parts[3].size(), 64);   // 32 hash bytes
    EXPECT_LE(stored.size(), 255);
    EXPECT_TRUE(IsPasswordHash(stored));
}

TEST(PasswordHash, VerifiesOnlyTheRightPassword)
{
    // The count is passed here alone; VerifyPassword gets none and reads 1000 from the stored
    // text.
    const QString stored = HashPassword(QStringLiteral("Grüße 1"), kFastIterations);
    EXPECT_TRUE(VerifyPassword(QStringLiteral("Grüße 1"), stored));
    for (const QString &wrong : {QStringLiteral("grüße 1"), QStringLiteral("Grüße 1 "), QString(),
                                 QStringLiteral("Grüße")})
        EXPECT_FALSE(VerifyPassword(wrong, stored)) << wrong.toStdString();
}

TEST(PasswordHash, EachHashHasItsOwnSalt)
{
    const QString a = HashPassword(QStringLiteral("same"), kFastIterations);
    const QString b = HashPassword(QStringLiteral("same"), kFastIterations);
    // The same password must give different texts, yet both verify, because each carries the salt
    // it was made with.
    EXPECT_NE(a, b);
    EXPECT_TRUE(VerifyPassword(QStringLiteral("same"), a));
    EXPECT_TRUE(VerifyPassword(QStringLiteral("same"), b));
}

// A known answer: RFC 7914's PBKDF2-HMAC-SHA256 vector ("Password", salt
// "NaCl", 80000 iterations; the first 32 bytes).
TEST(PasswordHash, MatchesTheStandardDerivation)
{
    // The salt goes in as hex like a generated one. It has 4 bytes instead of 16, so verification
    // must accept other salt lengths.
    const QString stored = QStringLiteral("pbkdf2-sha256$80000$%1$%2")
                               .arg(QString::fromLatin1(QByteArray("NaCl").toHex()),
                                    QStringLiteral("4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"));
    EXPECT_TRUE(VerifyPassword(QStringLiteral("Password"), stored));
    EXPECT_FALSE(VerifyPassword(QStringLiteral("password"), stored));
}

TEST(PasswordHash, PlainTextsAndDamagedHashesAreNoHashes)
{
    const QString good = HashPassword(QStringLiteral("x"), kFastIterations);
    const QStringList parts = good.split(QLatin1Char('$'));
    // Each entry breaks one rule: no structure, a part missing, another scheme, a count too low or
    // too high, a hash of 31 bytes instead of 32, a salt that is not hex. Salt and hash otherwise
    // come from a valid text, so the damage alone causes the refusal.
    const QStringList notHashes = {
        QStringLiteral("secret"),
        QString(),
        QStringLiteral("pbkdf2-sha256$1000$abcd"),
        QStringLiteral("pbkdf2-sha1$1000$") + parts[2] + QLatin1Char('$') + parts[3],
        QStringLiteral("pbkdf2-sha256$10$") + parts[2] + QLatin1Char('$') + parts[3],
        QStringLiteral("pbkdf2-sha256$99999999$") + parts[2] + QLatin1Char('$') + parts[3],
        QStringLiteral("pbkdf2-sha256$1000$") + parts[2] + QLatin1Char('$') + parts[3].left(62),
        QStringLiteral("pbkdf2-sha256$1000$zz$") + parts[3],
    };
    for (const QString &text : notHashes) {
        EXPECT_FALSE(IsPasswordHash(text)) << text.toStdString();
        EXPECT_FALSE(VerifyPassword(QStringLiteral("x"), text)) << text.toStdString();
    }
}

TEST(PasswordHash, ConstantTimeEqualsComparesWholeStrings)
{
    EXPECT_TRUE(ConstantTimeEquals("abc", "abc"));
    EXPECT_TRUE(ConstantTimeEquals(QByteArray(), QByteArray()));
    EXPECT_FALSE(ConstantTimeEquals("abc", "abd"));
    // A matching start is not enough: the lengths must agree too.
    EXPECT_FALSE(ConstantTimeEquals("abc", "ab"));
    EXPECT_FALSE(ConstantTimeEquals("", "a"));
}
