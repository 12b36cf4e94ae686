#pragma once

#include <QByteArray>
#include <QString>

// How Tablehand's own statements write names and values. Each form reads
// the same whatever SQL mode the server or the session is in (a server
// started with NO_BACKSLASH_ESCAPES or ANSI_QUOTES reads a backslash or a
// double quote otherwise): names between backquotes, texts as the
// hexadecimal of their UTF-8 bytes, accounts as two backquoted parts. No
// statement of Tablehand's writes a value of its own between quotes.
namespace SqlText {

// `name`, a backquote in it doubled.
QString Name(const QString &name);
// The text as an expression of its UTF-8 bytes: CONVERT(X'...' USING utf8mb4).
QString Text(const QString &text);
// `user`@`host`.
QString Account(const QString &user, const QString &host);
// The database as a grant names it alone: between backquotes, with "_" and
// "%" escaped, so that the grant is no pattern that reaches further.
QString GrantDatabase(const QString &database);
// A tab, a line break and the byte 1 between quotes, written as the bytes
// themselves (no escape a mode reads otherwise): separators of the texts a
// statement joins, where GROUP_CONCAT's SEPARATOR takes only a literal.
QString Tab();
QString LineBreak();
QString Byte1();
// LIKE's escape character written so that it is the backslash in every mode.
QString LikeEscape();
// Whether a character set's or a collation's name, read back from a file
// or a program's output, is a plain name (letters, digits, "_").
bool IsPlainName(const QString &name);

} // namespace SqlText
