#pragma once

#include "common/common_export.h"

#include <QString>

#include <functional>

class CADODatabase;
class Profile;

// The built-in administrator: never a row of UserTable, always level 0.
inline constexpr char kAdminUserName[] = "admin";

// UserTable's columns by position.
inline constexpr int kUserIdColumn = 0;
inline constexpr int kUserNameColumn = 1;
inline constexpr int kPasswordColumn = 2;
inline constexpr int kLevelColumn = 3;
inline constexpr int kCreateDateColumn = 4;
inline constexpr int kResumeColumn = 5;

// User levels.
enum UserLevel : int { kLevelAdministrator = 0, kLevelManager = 1, kLevelGuest = 2 };

struct LoginResult
{
    enum Outcome { Accepted, Refused, DatabaseError };

    Outcome outcome = Refused;
    int level = -1;            // Accepted: the user's level
    QString errorText;         // DatabaseError: the database's message
    bool upgraded = false;     // a password kept in the clear was replaced by its hash
    bool noSuchUser = false;   // Refused: no row of UserTable has the name
    bool levelRead = false;    // Accepted: the level is the administrator's or the row's
                               // (a NULL Privilege reads as level 0 without it)
};

// Checks a name and password: "admin" against the administrator's password
// (deciphered from the options; a null one, which could not be deciphered,
// matches nothing), everyone else against their UserTable row,
// looked up by name as a bound value. Stored passwords are salted hashes; a
// row that still holds its password in the clear is accepted when it
// matches and is rewritten as a hash. A database error refuses the login.
// `trace` receives the steps the login dialog writes to "log.txt".
AWCOMMON_EXPORT LoginResult CheckLogin(CADODatabase *database, const QString &name,
                                       const QString &password, const QString &adminPassword,
                                       const std::function<void(const QString &)> &trace = {});

// The statement that reads a user's row.
inline constexpr char kUserLookupSql[] = "SELECT * from userTable where username=?";

// The administrator's password where the suite keeps it: Database\LoginPassword
// of `profile`, enciphered with the suite's key table; the built-in password
// when the profile holds none; empty when the stored text is empty. A stored
// text that cannot be deciphered gives a null text (which CheckLogin matches
// with nothing) and sets *undecipherable.
AWCOMMON_EXPORT QString ReadLoginPassword(const Profile &profile, bool *undecipherable = nullptr);
// The built-in administrator password (what a fresh profile means).
AWCOMMON_EXPORT QString BuiltInLoginPassword();
