#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class CSetPasswordDlg;
}

// "Set Password": the login name and password of the selected access points.
class CSetPasswordDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CSetPasswordDlg(QWidget *parent = nullptr);
    ~CSetPasswordDlg() override;

    QString UserName() const;
    QString Password() const;
    void SetFields(const QString &user, const QString &password);

private:
    std::unique_ptr<Ui::CSetPasswordDlg> m_ui;
};
