#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The line syntax shared by the model data files, the device lists and the
// control channel: blank-separated words, double quotes around words with
// blanks, backslash escapes (\" \\ \n \t) inside quotes, '#' starting a
// comment outside quotes.
namespace apsim {

// Splits a line into words. Returns false (and says why in *error) on an
// unterminated quote or a bad escape.
bool SplitWords(const QString &line, QStringList *words, QString *error = nullptr);

// The word as it must be written so that SplitWords gives it back: quoted
// when it is empty or holds a blank, a quote, a backslash, '#' or a control
// character.
QString QuoteWord(const QString &word);

// Words of the form key=value as a map (keys lower case). A word without '='
// is an error.
bool ParseKeyValues(const QStringList &words, QHash<QString, QString> *values,
                    QString *error = nullptr);

} // namespace apsim
