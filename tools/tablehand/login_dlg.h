#pragma once

#include <QDialog>
#include <QString>

class CADODatabase;
class QLineEdit;

// The texts of Tablehand's start and log-in.
namespace TablehandText {
inline constexpr char kProgramTitle[] = "Tablehand";
inline constexpr char kGuestRefused[] = "The user don't permit to enter this system ";
inline constexpr char kPasswordLost[] = "Please resetting the Password in the Airwarden";
inline constexpr char kWrongPassword[] = "The password is error. please try again!";
inline constexpr char kNoSuchUser[] = "The user doesn't exist!";
inline constexpr char kNoSuite[] = "Please Install Airwarden";
inline constexpr char kLoginCaption[] = "LogIn";
} // namespace TablehandText

// Tablehand's log-in: the main program's administrator against the suite's
// administrator password, everyone else against their UserTable row
// (CheckLogin). Guests, users whose level cannot be read and every log-in
// the database cannot answer are refused; the dialog stays open for another
// try until OK succeeds or Cancel.
class CTablehandLoginDlg : public QDialog
{
    Q_OBJECT
public:
    CTablehandLoginDlg(CADODatabase *database, const QString &adminPassword, QWidget *parent = nullptr);

    // The level of the user who logged in (-1 until then).
    int UserLevel() const { return m_level; }

    void accept() override;

private:
    CADODatabase *m_database;
    QString m_adminPassword;
    QLineEdit *m_userEdit = nullptr;
    QLineEdit *m_passwordEdit = nullptr;
    int m_level = -1;
};
