/*
 * Loads replacement texts into the message tables and fills placeholders in a text. A file is read
 * and filtered in full before the table is touched, so a failed read changes nothing; the folder
 * loader repeats this file by file, so one missing file does not hold up the others.
 */
#include "common/message_file.h"

#include "common/message_table.h"
#include "common/text_helpers.h"

#include <QStringList>

void LoadMessageFile(MessageTable *table, const QString &path)
{
    QStringList lines;
    if (!ReadTextFileLines(path, &lines))
        return;
    QStringList texts;
    // Skipped lines take no index: the third line that is kept becomes text 2, whatever blank
    // lines stand before it.
    for (const QString &line : std::as_const(lines)) {
        if (!line.trimmed().isEmpty())
            texts.append(line);
    }
    if (!texts.isEmpty())
        table->Replace(texts);
}

void LoadMessageFolder(const QString &folder)
{
    struct MessageFile
    {
        const char *name;
        MessageTable &(*table)();
    };
    static constexpr MessageFile kFiles[] = {
        {"snmpclass.err", SnmpClassMessages}, {"snmp.err", PduErrorMessages},
        {"snmp.msg", StatusLineTemplates},    {"nvsnmp.err", SnmpLayerMessages},
        {"snmpv3.err", SnmpV3Messages},       {"snmpusm.err", SnmpUsmMessages},
        {"common.err", CommonMessages},
    };
    for (const MessageFile &file : kFiles)
        LoadMessageFile(&file.table(), PathJoin(folder, QString::fromLatin1(file.name)));
}

QString ReplacePlaceholder(const QString &text, const QString &placeholder, const QString &value)
{
    // indexOf finds an empty text at the start position itself, so start would not advance and the
    // loop below would never end.
    if (placeholder.isEmpty())
        return text;
    QString result;
    qsizetype start = 0;
    for (qsizetype hit = text.indexOf(placeholder); hit >= 0;
         hit = text.indexOf(placeholder, start)) {
        result += QStringView(text).mid(start, hit - start);
        result += value;
        start = hit + placeholder.size();
    }
    result += QStringView(text).mid(start);
    return result;
}

void FreeMessageTable(MessageTable *table)
{
    table->Clear();
}
