#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class CActionLog;
class CADODatabase;
class QStatusBar;

namespace Ui {
class CLoginDlg;
}

// What the login dialogs check against.
struct LoginContext
{
    CADODatabase *database = nullptr;
    QString adminPassword;       // deciphered
    CActionLog *log = nullptr;   // the login dialog records its steps here
};

// The start-up login: a user name and password, checked when OK is pressed;
// a wrong pair is told and the dialog stays open for another try.
class CLoginDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CLoginDlg(const LoginContext &context, QWidget *parent = nullptr);
    ~CLoginDlg() override;

    // After Accepted: the typed name and the user's level.
    QString UserName() const { return m_userName; }
    int UserLevel() const { return m_level; }

public slots:
    // OK: the check.
    void accept() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void Log(const QString &action);

    std::unique_ptr<Ui::CLoginDlg> ui;
    LoginContext m_context;
    QStatusBar *m_statusBar;
    QString m_userName;
    QString m_password;
    int m_level = -1;
};
