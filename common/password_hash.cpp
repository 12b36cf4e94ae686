/*
 * Turns a login password into a self-describing text and checks a password against such a text.
 * Derive does the key derivation for both directions, and Parse decides for both IsPasswordHash
 * and VerifyPassword what counts as a stored hash. Verification derives again with the salt and
 * iteration count taken from the text and compares the two results.
 */
#include "common/password_hash.h"

#include "common/nv_exception.h"

#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

constexpr char kScheme[] = "pbkdf2-sha256";
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
// Bounds on what a stored text may ask for, so a damaged or planted row cannot
// make a login spin for minutes.
constexpr int kMinIterations = 1000;
constexpr int kMaxIterations = 10000000;

QByteArray Derive(const QString &password, const QByteArray &salt, int iterations)
{
    const QByteArray secret = password.toUtf8();
    QByteArray out(kHashBytes, '\0');
    const int ok = PKCS5_PBKDF2_HMAC(
        secret.constData(), int(secret.size()), reinterpret_cast<const unsigned char *>(salt.constData()),
        int(salt.size()), iterations, EVP_sha256(), kHashBytes,
        reinterpret_cast<unsigned char *>(out.data()));
    // The empty array stands for failure; it cannot be confused with a result, which has
    // kHashBytes bytes.
    return ok == 1 ? out : QByteArray();
}

struct StoredHash
{
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

bool IsHexPairs(const QString &text)
{
    for (const QChar c : text) {
        if (!c.isDigit() && !(c >= QLatin1Char('a') && c <= QLatin1Char('f'))
            && !(c >= QLatin1Char('A') && c <= QLatin1Char('F')))
            return false;
    }
    // Two digits make one byte, so an odd count is refused, as is an empty part.
    return !text.isEmpty() && text.size() % 2 == 0;
}

bool Parse(const QString &stored, StoredHash *out)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != QLatin1String(kScheme))
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < kMinIterations || iterations > kMaxIterations)
        return false;
    // The hash must have 64 digits, because Derive yields 32 bytes. The salt may have another
    // length than kSaltBytes, since Derive takes its size from the array.
    if (!IsHexPairs(parts[2]) || !IsHexPairs(parts[3]) || parts[3].size() != 2 * kHashBytes)
        return false;
    // Written only after every check has passed, so a refused text leaves `out` as it was.
    out->iterations = iterations;
    out->salt = QByteArray::fromHex(parts[2].toLatin1());
    out->hash = QByteArray::fromHex(parts[3].toLatin1());
    return true;
}

} // namespace

QString HashPassword(const QString &password, int iterations)
{
    // The same bounds as in Parse, so that a text made here can be read back: a request for 500
    // iterations uses and records 1000.
    iterations = qBound(kMinIterations, iterations, kMaxIterations);
    QByteArray salt(kSaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), kSaltBytes) != 1)
        throw CNVException(QStringLiteral("(NvCommon) No random bytes for a password salt!"),
                           kPasswordHashError);
    const QByteArray hash = Derive(password, salt, iterations);
    if (hash.isEmpty())
        throw CNVException(QStringLiteral("(NvCommon) The password cannot be hashed!"),
                           kPasswordHashError);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(QLatin1String(kScheme))
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(hash.toHex()));
}

bool IsPasswordHash(const QString &stored)
{
    StoredHash parsed;
    return Parse(stored, &parsed);
}

bool VerifyPassword(const QString &password, const QString &stored)
{
    StoredHash parsed;
    if (!Parse(stored, &parsed))
        return false;
    const QByteArray hash = Derive(password, parsed.salt, parsed.iterations);
    return !hash.isEmpty() && ConstantTimeEquals(hash, parsed.hash);
}

bool ConstantTimeEquals(const QByteArray &a, const QByteArray &b)
{
    // CRYPTO_memcmp reads the same number of bytes from both arrays, so unequal lengths must be
    // settled first.
    if (a.size() != b.size())
        return false;
    return CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}
