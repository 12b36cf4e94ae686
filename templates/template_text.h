#pragma once

#include <QLineEdit>
#include <QString>

// The small text functions the template library's file import and its pages
// share, and the edit that takes hexadecimal digits only.
namespace TemplateText {

// A text of the template library's windows in the user's language.
QString Tr(const char *text);

// The text before the first "=", trimmed; empty for a line without "=".
QString KeyOf(const QString &line);
// The text after the first "=", trimmed; the whole line, trimmed, without "=".
QString ValueOf(const QString &line);
// The part of a path after its last "/" or "\" (the whole text without one).
QString FileNamePart(const QString &path);
// A number with an optional base prefix ("0x" 16, "0o" 8, "0b" 2, "0d" 10,
// none 10, any letter case). A character that is no digit of the base gives
// `fallback`; an empty number gives 0. Values beyond 32 bits wrap.
qint32 ParseNumber(const QString &text, qint32 fallback);
// Each character's byte value (Latin-1) as two lower-case hexadecimal digits.
QString TextToHex(const QString &text);
// Each pair of hexadecimal digits as the character of that byte value; a
// character that is no digit counts as 0, a last unpaired digit is dropped.
QString HexTextToAscii(const QString &hex);

enum HexCheck { HexMasked = 0, HexRefused = 1, HexDigits = 2 };
// 0 when the edit holds only "*" (or nothing: a masked key left unchanged);
// 2 when every character is a hexadecimal digit; otherwise says "Please
// input Hexadecimal digits!", empties the edit and returns 1.
int CheckHexDigits(QLineEdit *edit);

} // namespace TemplateText

// An edit whose typed characters pass only when they are hexadecimal digits
// (and backspace and tab); others are dropped without a sound.
class CHexEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CHexEdit(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
