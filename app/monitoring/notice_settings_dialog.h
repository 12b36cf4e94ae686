#pragma once

#include <QDialog>
#include <QHash>
#include <QString>

#include <memory>

class QLineEdit;
class QWidget;

namespace Ui {
class CNoticeSettingsDlg;
}

// What one notice level does, as the notice file "fault.ini" of the data
// folder holds it (section "Critical", "Error", "Warning" or "Notice"); the
// notice library (CNoteCmd) reads the file for every notice.
struct NoticeSettings
{
    bool playSound = false;
    QString soundFile;
    bool showMessage = false;
    bool sendMail = false;
    QString toMail;
    QString fromMail;
    QString subject;
    QString userName;
    QString password;  // plain; the file holds it enciphered
    QString smtpServer;
    QString message;
};

// The notice file of the data folder.
QString NoticeFilePath();

// The level's section of a notice file, read as the notice library reads it:
// a missing file, section or key gives the defaults; the password is
// deciphered, and one stored in the clear (an older file) is taken as written.
NoticeSettings ReadNoticeSettings(const QString &filePath, int level);

// Writes the level's section: the keys in the order PlaySound, SoundFile,
// ShowMessage, SendMail, ToMail, FromMail, Subject, UserName, Password
// (enciphered with the suite's cipher), SMTPServer, Message; other keys of the
// section and every other line of the file stay as they are. The file is
// replaced whole or not at all and is readable by its owner only. False,
// with the cause in *error, when it cannot be written.
bool WriteNoticeSettings(const QString &filePath, int level, const NoticeSettings &settings, QString *error);

// The "Notice Settings" dialog: edits the notice file one level at a time.
// Switching the level drops unsaved changes of the level shown; Apply and
// Ok write the level shown.
class CNoticeSettingsDlg : public QDialog
{
    Q_OBJECT
public:
    // Shows `level` (0 Critical to 3 Notice) first.
    explicit CNoticeSettingsDlg(QWidget *parent = nullptr, int level = 0);
    ~CNoticeSettingsDlg() override;

    int ShownLevel() const;
    // The form, for those who fill the dialog in (tests).
    Ui::CNoticeSettingsDlg &Form() { return *ui; }

public slots:
    // "Ok": writes the level shown and closes; stays open when it cannot.
    void accept() override;

private:
    void OnSelChangeLevel();
    bool OnApply();
    void OnBrowse();
    void OnFieldChanged();
    void LimitMessage();

    void SetLimitedText(QLineEdit *edit, const QString &text);
    void OnLimitedTextEdited();
    void ShowSettings(const NoticeSettings &settings);
    NoticeSettings ShownSettings() const;
    // The framework's length check of the fields; false (with the message
    // shown and the field focused) when one is too long.
    bool CheckLengths();
    bool WriteShownLevel();

    std::unique_ptr<Ui::CNoticeSettingsDlg> ui;
    QString m_filePath;
    QHash<QLineEdit *, int> m_limits;  // the fields' longest texts
    bool m_loading = false;
};

// Runs the dialog modally (through ModalSeam), showing `level` first.
void ShowNoticeSettingsDialog(QWidget *parent, int level);
