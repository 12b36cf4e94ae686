/*
 * Edits the notice settings of four event levels, each kept as one section of an INI file. Reading
 * goes through the profile reader; writing is done by hand, line by line, so that other sections,
 * unknown keys and comments survive. The dialog shows one level at a time: choosing a level loads
 * its section, and Apply or OK checks the lengths and stores the fields shown. m_loading separates
 * filling the fields from the user's edits, which alone enable Apply.
 */
#include "app/monitoring/notice_settings_dialog.h"

#include "chimer/note_cmd.h"
#include "common/controls/modal_seam.h"
#include "common/text_cipher.h"
#include "platform/app_paths.h"
#include "platform/data_folder_save_file.h"
#include "platform/profile.h"

#include "ui_notice_settings_dialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QFileDialog>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QTextCursor>

namespace {

// Must match the rows of kLevels; ValidLevel keeps its results below it.
constexpr int kLevelCount = 4;

// The longest texts the fields take. A longer value read from the file is
// shown whole, but not stored until it is shortened (CheckLengths).
constexpr int kMailAddressLength = 100;
constexpr int kUserNameLength = 64;
constexpr int kPasswordLength = 12;
constexpr int kSubjectLength = 50;
constexpr int kMessageLength = 100;

// The levels' section names (those the notice library reads) and their
// numbered texts, which the list shows.
struct LevelEntry
{
    const char *section;
    struct
    {
        const char *source;
        const char *number;
    } text;
};
// The position is the level number and also the row in the dialog's list, so the order must not
// change on one side alone.
constexpr LevelEntry kLevels[kLevelCount] = {
    {"Critical", QT_TRANSLATE_NOOP3("UserText", "Critical", "62803")},
    {"Error", QT_TRANSLATE_NOOP3("UserText", "Error", "62804")},
    {"Warning", QT_TRANSLATE_NOOP3("UserText", "Warning", "62805")},
    {"Notice", QT_TRANSLATE_NOOP3("UserText", "Notice", "62806")},
};

int ValidLevel(int level)
{
    // Out-of-range levels are pulled to the nearest end: -1, which a list without a current row
    // reports, becomes 0, and 9 becomes 3.
    return qBound(0, level, kLevelCount - 1);
}

QString SectionName(int level)
{
    return QLatin1String(kLevels[ValidLevel(level)].section);
}

// The keys in the order they are written.
const char *const kKeys[] = {"PlaySound", "SoundFile", "ShowMessage", "SendMail", "ToMail",   "FromMail",
                             "Subject",   "UserName",  "Password",    "SMTPServer", "Message"};

QList<std::pair<QString, QString>> KeyValues(const NoticeSettings &s)
{
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    // Paired with kKeys by position, so a new key needs its value at the same place in this array.
    // The password goes in as StoredSecret's text, which ReadNoticeSettings turns back with
    // PlainSecret.
    const QString values[] = {flag(s.playSound), s.soundFile, flag(s.showMessage), flag(s.sendMail),
                              s.toMail,          s.fromMail,  s.subject,           s.userName,
                              StoredSecret(s.password), s.smtpServer, s.message};
    QList<std::pair<QString, QString>> pairs;
    for (size_t i = 0; i < std::size(kKeys); ++i)
        pairs.append({QLatin1String(kKeys[i]), values[i]});
    return pairs;
}

bool IsHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// A value as the profile reader (QSettings' INI form) reads it back
// unchanged: a text with a separator or blanks at its ends in double quotes;
// quotes, backslashes and control characters escaped; a leading '@' doubled.
// Other characters, non-ASCII ones too, stand as they are (UTF-8).
QString ProfileValueText(const QString &value)
{
    QString text;
    // The reader trims unquoted values, so blanks at either end last only inside quotes.
    bool quote = !value.isEmpty() && (value.front().isSpace() || value.back().isSpace());
    // QSettings takes a single leading '@' as the start of a typed value; "@home" is written as
    // "@@home" and read back as "@home".
    if (value.startsWith(QLatin1Char('@')))
        text += QLatin1Char('@');
    // Set after a \x escape, whose digits have no fixed end. For character 1 followed by "a", a
    // plain "\x1a" would read as one character, so the result is "\x1\x61".
    bool hexFollows = false;
    for (QChar c : value) {
        if (hexFollows && IsHexDigit(c)) {
            // The flag stays set, since this escape too ends in hex digits: a following "b"
            // becomes "\x62", while a "g" ends the run and is written plainly.
            text += QStringLiteral("\\x") + QString::number(c.unicode(), 16);
            continue;
        }
        hexFollows = false;
        switch (c.unicode()) {
        // Unquoted, a semicolon would start a comment and a comma would split the value into a
        // list. The text a;b is therefore stored as "a;b" with the quotes.
        case ';': case ',': case '=': quote = true; text += c; break;
        case '"': text += QStringLiteral("\\\""); break;
        case '\\': text += QStringLiteral("\\\\"); break;
        case '\n': text += QStringLiteral("\\n"); break;
        case '\r': text += QStringLiteral("\\r"); break;
        case '\t': text += QStringLiteral("\\t"); break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
                text += QStringLiteral("\\x") + QString::number(c.unicode(), 16);
                hexFollows = true;
            } else {
                text += c;
            }
        }
    }
    // The quotes go on last, because a character anywhere in the value can call for them.
    return quote ? QLatin1Char('"') + text + QLatin1Char('"') : text;
}

// The section name of a "[name]" line; empty for other lines.
QString SectionOf(const QString &line)
{
    // Blanks around the line and inside the brackets are dropped, so "[ Error ]" gives "Error". An
    // empty pair of brackets gives an empty name and is treated like an ordinary line.
    const QString trimmed = line.trimmed();
    if (trimmed.size() < 2 || !trimmed.startsWith(QLatin1Char('[')) || !trimmed.endsWith(QLatin1Char(']')))
        return QString();
    return trimmed.mid(1, trimmed.size() - 2).trimmed();
}

bool IsOwnKey(const QString &line)
{
    // Compares what stands before the first '='. "playsound = 1" counts as our key; a commented
    // line such as ";PlaySound=1" does not, and so stays in the file.
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0)
        return false;
    const QString key = line.left(equals).trimmed();
    for (const char *own : kKeys) {
        if (key.compare(QLatin1String(own), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The file's lines with the level's section replaced: its header and our
// keys in order, then whatever else the section held. Sections match
// without regard to case, as the reader's do; our keys leave every copy of
// the section.
QStringList ReplaceSection(const QStringList &lines, const QString &section, const QStringList &ownLines)
{
    // Goes through the lines once. inSection tells whether the current line lies in a copy of the
    // wanted section, written whether our keys are already out.
    QStringList result;
    bool inSection = false;
    bool written = false;
    for (const QString &line : lines) {
        const QString name = SectionOf(line);
        if (!name.isEmpty()) {
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            result.append(line);
            // Only the first copy of the section receives the keys. A later copy keeps its header
            // and foreign lines but loses our keys, so no old value can compete with the new one.
            if (inSection && !written) {
                result.append(ownLines);
                written = true;
            }
            continue;
        }
        if (inSection && IsOwnKey(line))
            continue;
        result.append(line);
    }
    // The section was not there. Blank lines at the end are reduced to one as a separator, then
    // the header and the keys follow; an empty file starts directly with the header.
    if (!written) {
        while (!result.isEmpty() && result.last().trimmed().isEmpty())
            result.removeLast();
        if (!result.isEmpty())
            result.append(QString());
        result.append(QLatin1Char('[') + section + QLatin1Char(']'));
        result.append(ownLines);
    }
    return result;
}

QString NoticeText(const char *source)
{
    return QCoreApplication::translate("CNoticeSettingsDlg", source);
}

} // namespace

QString NoticeFilePath()
{
    return AppPaths::DataFile(QLatin1String(kNoticeFileName));
}

// Reads one level's section afresh from the file. The key names must match kKeys, or a stored
// value would not come back.
NoticeSettings ReadNoticeSettings(const QString &filePath, int level)
{
    const Profile file(filePath);
    const QString section = SectionName(level);
    const auto text = [&](const char *key) { return file.GetProfileString(section, QLatin1String(key)); };
    // Only 1 switches an action on, for the library too.
    const auto on = [&](const char *key) { return file.GetProfileInt(section, QLatin1String(key), 0) == 1; };
    NoticeSettings s;
    s.playSound = on("PlaySound");
    s.soundFile = text("SoundFile");
    s.showMessage = on("ShowMessage");
    s.sendMail = on("SendMail");
    s.toMail = text("ToMail");
    s.fromMail = text("FromMail");
    s.subject = text("Subject");
    s.userName = text("UserName");
    s.password = PlainSecret(text("Password"));
    s.smtpServer = text("SMTPServer");
    s.message = text("Message");
    return s;
}

// Reads the whole file, swaps one section and writes everything back. On failure it returns false
// and puts the reason in *error, which must not be null.
bool WriteNoticeSettings(const QString &filePath, int level, const NoticeSettings &settings, QString *error)
{
    QStringList lines;
    QByteArray lineEnd = "\n";
    QFile current(filePath);
    if (current.exists()) {
        // A file that exists but cannot be read stops the save. Going on would write a file with
        // this level alone and lose the other levels.
        if (!current.open(QIODevice::ReadOnly)) {
            *error = current.errorString();
            return false;
        }
        const QString content = QString::fromUtf8(current.readAll());
        current.close();
        // A file written on Windows keeps its line ends.
        if (content.contains(QLatin1String("\r\n")))
            lineEnd = "\r\n";
        // "a\r\nb\r\n" splits into "a\r", "b\r" and an empty text; chopping the '\r' and dropping
        // the last entry leaves "a" and "b". One "\r\n" anywhere gives all lines that ending when
        // written.
        lines = content.split(QLatin1Char('\n'));
        for (QString &line : lines) {
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
        }
        // The empty entry only marks the final line end. Kept, it would be written out as a blank
        // line of its own.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
    }
    QStringList ownLines;
    for (const auto &[key, value] : KeyValues(settings))
        ownLines.append(key + QLatin1Char('=') + ProfileValueText(value));

    // The result is not looked at here: if the folder is still missing, opening the file fails and
    // supplies the error text.
    AppPaths::MakeFolder(QFileInfo(filePath).absolutePath());
    CDataFolderSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    // The file holds a mail password: its owner's alone, whatever it was.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    for (const QString &line : ReplaceSection(lines, SectionName(level), ownLines))
        file.write(line.toUtf8() + lineEnd);
    // Success is reported only after the commit; until then the settings do not count as saved.
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

// The order matters: the list is filled, a row chosen and that level loaded before the change
// signals are connected, so opening the dialog neither loads twice nor enables Apply.
CNoticeSettingsDlg::CNoticeSettingsDlg(QWidget *parent, int level)
    : QDialog(parent), ui(std::make_unique<Ui::CNoticeSettingsDlg>()), m_filePath(NoticeFilePath())
{
    ui->setupUi(this);
    m_limits = {{ui->toMailEdit, kMailAddressLength}, {ui->fromMailEdit, kMailAddressLength},
                {ui->userNameEdit, kUserNameLength},  {ui->passwordEdit, kPasswordLength},
                {ui->subjectEdit, kSubjectLength}};
    // textEdited comes only from the user's typing, not from setText, so loading a long value does
    // not change the bound just set for it.
    for (QLineEdit *edit : m_limits.keys())
        connect(edit, &QLineEdit::textEdited, this, &CNoticeSettingsDlg::OnLimitedTextEdited);
    for (const LevelEntry &entry : kLevels)
        ui->levelList->addItem(QCoreApplication::translate("UserText", entry.text.source, entry.text.number));
    ui->levelList->setCurrentRow(ValidLevel(level));
    ShowSettings(ReadNoticeSettings(m_filePath, ShownLevel()));

    connect(ui->levelList, &QListWidget::currentRowChanged, this, &CNoticeSettingsDlg::OnSelChangeLevel);
    connect(ui->browseButton, &QPushButton::clicked, this, &CNoticeSettingsDlg::OnBrowse);
    connect(ui->applyButton, &QPushButton::clicked, this, &CNoticeSettingsDlg::OnApply);
    connect(ui->okButton, &QPushButton::clicked, this, &CNoticeSettingsDlg::accept);
    connect(ui->cancelButton, &QPushButton::clicked, this, &CNoticeSettingsDlg::reject);
    for (QCheckBox *box : {ui->playSoundCheck, ui->showMessageCheck, ui->sendMailCheck})
        connect(box, &QCheckBox::toggled, this, &CNoticeSettingsDlg::OnFieldChanged);
    // textChanged also comes from setText. That is wanted for the file chosen in OnBrowse; for
    // loading, m_loading holds it back.
    for (QLineEdit *edit : {ui->soundFileEdit, ui->toMailEdit, ui->fromMailEdit, ui->userNameEdit,
                            ui->passwordEdit, ui->subjectEdit})
        connect(edit, &QLineEdit::textChanged, this, &CNoticeSettingsDlg::OnFieldChanged);
    connect(ui->smtpServerEdit, &CNotifyIPAddressCtrl::Changed, this, &CNoticeSettingsDlg::OnFieldChanged);
    connect(ui->messageEdit, &QPlainTextEdit::textChanged, this, &CNoticeSettingsDlg::LimitMessage);
    ui->applyButton->setEnabled(false);
}

// Defined here because deleting the form object needs its full type, which the generated ui header
// supplies.
CNoticeSettingsDlg::~CNoticeSettingsDlg() = default;

int CNoticeSettingsDlg::ShownLevel() const
{
    return ValidLevel(ui->levelList->currentRow());
}

// A text longer than the field's length (from the file) is shown whole;
// typing never makes it longer, and shortening it lowers the bound until it
// is the field's length again.
void CNoticeSettingsDlg::SetLimitedText(QLineEdit *edit, const QString &text)
{
    // The bound has to be raised first, since setText cuts a text to the current maximum. A stored
    // password of 20 characters gets the bound 20 instead of 12.
    edit->setMaxLength(qMax(m_limits.value(edit), int(text.size())));
    edit->setText(text);
}

void CNoticeSettingsDlg::OnLimitedTextEdited()
{
    auto *edit = qobject_cast<QLineEdit *>(sender());
    // With 20 characters shown, deleting down to 15 lowers the bound to 15, and at 10 it settles
    // at the field's own 12. Without a sending line edit the slot does nothing.
    if (edit && edit->text().size() < edit->maxLength())
        edit->setMaxLength(qMax(m_limits.value(edit), int(edit->text().size())));
}

void CNoticeSettingsDlg::ShowSettings(const NoticeSettings &s)
{
    // The setters below send their change signals while they run; the flag makes OnFieldChanged
    // and LimitMessage ignore them, so a loaded message is not cut and Apply stays as it was.
    m_loading = true;
    ui->playSoundCheck->setChecked(s.playSound);
    ui->soundFileEdit->setText(s.soundFile);
    ui->showMessageCheck->setChecked(s.showMessage);
    ui->sendMailCheck->setChecked(s.sendMail);
    SetLimitedText(ui->toMailEdit, s.toMail);
    SetLimitedText(ui->fromMailEdit, s.fromMail);
    ui->smtpServerEdit->SetAddress(s.smtpServer);
    SetLimitedText(ui->userNameEdit, s.userName);
    SetLimitedText(ui->passwordEdit, s.password);
    SetLimitedText(ui->subjectEdit, s.subject);
    ui->messageEdit->setPlainText(s.message);
    m_loading = false;
}

NoticeSettings CNoticeSettingsDlg::ShownSettings() const
{
    NoticeSettings s;
    s.playSound = ui->playSoundCheck->isChecked();
    s.soundFile = ui->soundFileEdit->text();
    s.showMessage = ui->showMessageCheck->isChecked();
    s.sendMail = ui->sendMailCheck->isChecked();
    s.toMail = ui->toMailEdit->text();
    s.fromMail = ui->fromMailEdit->text();
    // A blank address control is stored as an empty text rather than as whatever address it
    // reports.
    s.smtpServer = ui->smtpServerEdit->IsBlank() ? QString() : ui->smtpServerEdit->Address();
    s.userName = ui->userNameEdit->text();
    s.password = ui->passwordEdit->text();
    s.subject = ui->subjectEdit->text();
    s.message = ui->messageEdit->toPlainText();
    return s;
}

void CNoticeSettingsDlg::OnSelChangeLevel()
{
    // The fields are loaded from the file again, so edits of the previous level that were not
    // applied are not carried over. ShownLevel already gives the new row here.
    ShowSettings(ReadNoticeSettings(m_filePath, ShownLevel()));
    ui->applyButton->setEnabled(false);
}

void CNoticeSettingsDlg::OnFieldChanged()
{
    if (!m_loading)
        ui->applyButton->setEnabled(true);
}

// Typing stops at the message's length; a longer text read from the file
// stays until it is stored (CheckLengths refuses it).
void CNoticeSettingsDlg::LimitMessage()
{
    if (m_loading)
        return;
    const QString text = ui->messageEdit->toPlainText();
    if (text.size() > kMessageLength) {
        // Without the blocker, setPlainText would send textChanged and enter this method a second
        // time.
        QSignalBlocker block(ui->messageEdit);
        // Keeps the first 100 characters wherever the cursor was: pasting that makes 130 loses the
        // last 30. setPlainText also puts the cursor at the start, hence the move to the end.
        ui->messageEdit->setPlainText(text.left(kMessageLength));
        ui->messageEdit->moveCursor(QTextCursor::End);
    }
    // The message field is connected to this slot alone, so Apply has to be enabled from here.
    OnFieldChanged();
}

bool CNoticeSettingsDlg::CheckLengths()
{
    // Always gives false, so a check can return it directly. The focus is set after the message is
    // closed and leads the user to the field.
    const auto refuse = [this](QWidget *field, int limit) {
        ModalSeam::Message(this, ModalSeam::Icon::Warning,
                           NoticeText(QT_TRANSLATE_NOOP("CNoticeSettingsDlg",
                                                        "Please enter no more than %1 characters."))
                               .arg(limit));
        field->setFocus();
        return false;
    };
    // In the order of the form.
    for (QLineEdit *edit : {ui->toMailEdit, ui->fromMailEdit, ui->userNameEdit, ui->passwordEdit, ui->subjectEdit}) {
        // Needed besides the maximum length, because SetLimitedText lets a longer value from the
        // file stand. Only the first field that is too long is reported.
        if (edit->text().size() > m_limits.value(edit))
            return refuse(edit, m_limits.value(edit));
    }
    if (ui->messageEdit->toPlainText().size() > kMessageLength)
        return refuse(ui->messageEdit, kMessageLength);
    return true;
}

// The lengths are checked before the file is touched. False means the user has been told and
// nothing was accepted; OnApply and accept then leave the dialog open with its fields.
bool CNoticeSettingsDlg::WriteShownLevel()
{
    if (!CheckLengths())
        return false;
    QString error;
    if (!WriteNoticeSettings(m_filePath, ShownLevel(), ShownSettings(), &error)) {
        // Both arguments go into one arg call, which replaces them in a single pass, so a "%2"
        // inside the path is not taken for a marker.
        ModalSeam::Error(this, NoticeText(QT_TRANSLATE_NOOP("CNoticeSettingsDlg",
                                                            "The notice settings could not be saved to %1: %2"))
                                   .arg(QDir::toNativeSeparators(m_filePath), error));
        return false;
    }
    return true;
}

bool CNoticeSettingsDlg::OnApply()
{
    if (!WriteShownLevel())
        return false;
    ui->applyButton->setEnabled(false);
    return true;
}

void CNoticeSettingsDlg::accept()
{
    // OK stores the shown level even when nothing was changed, and closes the dialog only if that
    // worked.
    if (WriteShownLevel())
        QDialog::accept();
}

// The chosen sound file joins the fields as they are; nothing typed is lost.
void CNoticeSettingsDlg::OnBrowse()
{
    // The chooser opens in the folder of the sound file now entered.
    QFileDialog chooser(this, QString(), QFileInfo(ui->soundFileEdit->text()).path(),
                        QStringLiteral("Wave File(*.wav)"));
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    chooser.setFileMode(QFileDialog::ExistingFile);
    if (ModalSeam::Exec(&chooser) != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return;
    ui->soundFileEdit->setText(chooser.selectedFiles().first());
    // Choosing the same file again changes no text and sends no signal, so Apply is enabled here
    // directly.
    ui->applyButton->setEnabled(true);
}

void ShowNoticeSettingsDialog(QWidget *parent, int level)
{
    // Runs modally and returns when the dialog closes; the level only picks the row shown first.
    CNoticeSettingsDlg dialog(parent, level);
    ModalSeam::Exec(&dialog);
}
