/*
 * Decides whether a name and password may log in, and supplies the administrator password to
 * compare with. CheckLogin starts from a refused result and marks it accepted only at the end of a
 * path, so an early return never accepts; the administrator is settled without the database, other
 * names by their row. ReadLoginPassword gives the text meant for adminPassword, with null standing
 * for one that cannot be deciphered.
 */
#include "common/login_check.h"

#include "common/nv_exception.h"
#include "common/password_hash.h"
#include "common/text_cipher.h"
#include "platform/ado_database.h"
#include "platform/ado_recordset.h"
#include "platform/profile.h"

namespace {

// The built-in administrator password, stored as the profile stores it:
// enciphered with the suite's built-in key table. README names its plain text.
constexpr char kBuiltInLoginPassword[] = "DFC13E44A77B7991EB8AC981C16C223F223E2866";
constexpr char kLoginPasswordSection[] = "Database";
constexpr char kLoginPasswordName[] = "LoginPassword";

// toUtf8 gives the same empty bytes for a null and an empty text, so a caller for whom null must
// match nothing has to test for it first.
bool LoginPlainEquals(const QString &typed, const QString &stored)
{
    return ConstantTimeEquals(typed.toUtf8(), stored.toUtf8());
}

// Replaces a password kept in the clear by its hash. A failure leaves the row
// as it was; the login it belongs to has already succeeded.
bool LoginUpgradeToHash(CADODatabase &db, const QVariant &userId, const QString &password)
{
    // HashPassword runs inside the try as well, so a CNVException from it ends like a failed
    // update: the function returns false.
    try {
        db.Execute(QStringLiteral("UPDATE UserTable SET Password=? WHERE UserID=?"),
                   {HashPassword(password), userId});
        return true;
    } catch (const CADOException &) {
    } catch (const CNVException &) {
    }
    return false;
}

} // namespace

LoginResult CheckLogin(CADODatabase *database, const QString &name, const QString &password,
                       const QString &adminPassword, const std::function<void(const QString &)> &trace)
{
    const auto note = [&trace](const QString &line) {
        if (trace)
            trace(line);
    };
    LoginResult result;
    // The comparison is case-sensitive: "Admin" is looked up in the table like other names.
    const bool admin = name == QLatin1String(kAdminUserName);
    // A null administrator password is one that could not be deciphered:
    // nothing matches it.
    if (admin && (adminPassword.isNull() || !LoginPlainEquals(password, adminPassword)))
        return result;

    note(QStringLiteral("Open the database recordset object"));
    note(QStringLiteral("Execute the SQL:") + QLatin1String(kUserLookupSql));
    if (admin) {
        result.outcome = LoginResult::Accepted;
        result.level = kLevelAdministrator;
        result.levelRead = true;
        return result;
    }
    if (!database || !database->IsOpen()) {
        result.outcome = LoginResult::DatabaseError;
        result.errorText = QStringLiteral("The database is not open.");
        return result;
    }
    try {
        CADORecordset users(database);
        users.Open(QLatin1String(kUserLookupSql), {name});
        note(QStringLiteral("Open user database succeed "));
        if (users.IsEOF()) {
            result.noSuchUser = true;
            return result;
        }
        QString stored;
        users.GetFieldValue(kPasswordColumn, stored);
        if (IsPasswordHash(stored)) {
            if (!VerifyPassword(password, stored))
                return result;
        } else {
            if (!LoginPlainEquals(password, stored))
                return result;
            // The user's id and the level below are read from the open row, so both come before
            // Close; a failed rewrite only leaves upgraded false.
            result.upgraded = LoginUpgradeToHash(*database, users.GetFieldValue(kUserIdColumn), password);
        }
        result.levelRead = users.GetFieldValue(kLevelColumn, result.level);
        users.Close();
        note(QStringLiteral("Close user database"));
        // Set last, after the database calls, so an exception from one of them cannot leave an
        // accepted result.
        result.outcome = LoginResult::Accepted;
    } catch (const CADOException &e) {
        result.outcome = LoginResult::DatabaseError;
        result.errorText = e.GetErrorText();
        // The level may already have been read when the exception came, so it goes back to its
        // initial value.
        result.level = -1;
    }
    return result;
}

// The constant belongs to the built-in key table, not to the suite's table that ReadLoginPassword
// uses for stored texts; constant and table must change together.
QString BuiltInLoginPassword()
{
    return DecryptString(QString::fromLatin1(kBuiltInLoginPassword), BuiltInCipherKeyTable());
}

QString ReadLoginPassword(const Profile &profile, bool *undecipherable)
{
    if (undecipherable)
        *undecipherable = false;
    const QString section = QLatin1String(kLoginPasswordSection), name = QLatin1String(kLoginPasswordName);
    if (!profile.HasValue(section, name))
        return BuiltInLoginPassword();
    const QString stored = profile.GetProfileString(section, name);
    if (stored.isEmpty())
        return QStringLiteral("");
    try {
        return DecryptString(stored, SuiteCipherKeyTable());
    } catch (const CNVException &) {
        if (undecipherable)
            *undecipherable = true;
        // Null, not empty: no password matches a secret that was lost.
        return QString();
    }
}
