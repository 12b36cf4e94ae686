#pragma once

#include "app/core/login_dlg.h"

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class CAutoLogDlg;
}

// Chooses the user that later start-ups log in without asking: the name and
// password are checked as the login dialog checks them. The caller names the
// user (SetUserName); the name then takes no typing, so the password checked
// is that user's.
class CAutoLogDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CAutoLogDlg(const LoginContext &context, QWidget *parent = nullptr);
    ~CAutoLogDlg() override;

    // Presets the name and keeps it from being edited.
    void SetUserName(const QString &name);
    QString UserName() const;
    QString Password() const;

public slots:
    void accept() override;

private:
    std::unique_ptr<Ui::CAutoLogDlg> ui;
    LoginContext m_context;
};
