/*
 * Decides a login from a typed name and password. The administrator's name is settled against the
 * password passed in, without touching the database; any other name is looked up in the user
 * table, where the password may be stored as a hash or in the clear. A clear one that matches is
 * replaced by its hash on the way. Database exceptions do not leave CheckLogin: they become an
 * outcome and a text in the LoginResult.
 */
#include "app/core/login_check.h"

#include "common/nv_exception.h"
#include "common/password_hash.h"
#include "platform/ado_database.h"
#include "platform/ado_recordset.h"

namespace {

bool PlainEquals(const QString &typed, const QString &stored)
{
    // Both sides are compared as UTF-8 bytes, so upper and lower case and spaces count.
    return ConstantTimeEquals(typed.toUtf8(), stored.toUtf8());
}

// Replaces a password kept in the clear by its hash. A failure leaves the row
// as it was; the login it belongs to has already succeeded.
bool UpgradeToHash(CADODatabase &db, const QVariant &userId, const QString &password)
{
    // HashPassword runs inside the try as well, so a hash that cannot be made also ends in false
    // and no UPDATE is run.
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
    const bool admin = name == QLatin1String(kAdminUserName);
    // A null administrator password is one that could not be deciphered:
    // nothing matches it.
    if (admin && (adminPassword.isNull() || !PlainEquals(password, adminPassword)))
        return result;

    note(QStringLiteral("Open the database recordset object"));
    note(QStringLiteral("Execute the SQL:") + QLatin1String(kUserLookupSql));
    if (admin) {
        result.outcome = LoginResult::Accepted;
        result.level = kLevelAdministrator;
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
        // An unknown name returns the same untouched result as a wrong password, so the caller
        // cannot tell the two apart.
        if (users.IsEOF())
            return result;
        QString stored;
        users.GetFieldValue(kPasswordColumn, stored);
        if (IsPasswordHash(stored)) {
            if (!VerifyPassword(password, stored))
                return result;
        } else {
            if (!PlainEquals(password, stored))
                return result;
            result.upgraded = UpgradeToHash(*database, users.GetFieldValue(kUserIdColumn), password);
        }
        users.GetFieldValue(kLevelColumn, result.level);
        users.Close();
        note(QStringLiteral("Close user database"));
        result.outcome = LoginResult::Accepted;
    } catch (const CADOException &e) {
        result.outcome = LoginResult::DatabaseError;
        result.errorText = e.GetErrorText();
        // The level may have been read already when Close() throws; -1 keeps it from going out
        // with a failed login.
        result.level = -1;
    }
    return result;
}
