/*
 * Turns the text of a data file into a ModelTemplate and answers lookups on it. Load puts included
 * files in place, Parse hands each line to TemplateParser, and ParseLine picks the handler by the
 * open table or list block and then by the first word. Objects are collected in file order, while
 * actions and lists keep OIDs or names. Finish sorts the objects and only then turns those
 * references into indices, so the object array must not be reordered afterwards. Find, FindNext,
 * ActionFor and HasObjectType rely on that sorted array and its indices.
 */
#include "tests/apsim/model_template.h"

#include "tests/apsim/line_syntax.h"
#include "tests/apsim/primary_ssid_ties.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace apsim {

namespace {

// Compares number by number, not as text, so 1.3.9 comes before 1.3.10, and a name comes before
// the longer names that begin with it. Sorting and searching must both use this order.
bool OidLess(const std::vector<oid> &a, const std::vector<oid> &b)
{
    return snmp_oid_compare(a.data(), a.size(), b.data(), b.size()) < 0;
}

bool ParseAccess(const QString &text, Access *access)
{
    if (text == QLatin1String("ro"))
        *access = Access::ReadOnly;
    else if (text == QLatin1String("rw"))
        *access = Access::ReadWrite;
    else if (text == QLatin1String("wo"))
        *access = Access::WriteOnly;
    else
        return false;
    return true;
}

// Built once and shared. Only lower-case letters and hyphens count as a placeholder name, so a
// text such as ${Name} does not match and is kept as literal text.
const QRegularExpression &PlaceholderPattern()
{
    static const QRegularExpression pattern(QStringLiteral("\\$\\{([a-z-]+)\\}"));
    return pattern;
}

} // namespace

// Reads a data file line by line into a template.
class TemplateParser
{
public:
    // The parser borrows the template and writes straight into it. Parse owns it and keeps it
    // alive until Finish has run.
    explicit TemplateParser(ModelTemplate *model) : m_model(model) {}

    bool ParseLine(const QString &line, QString *error);
    bool Finish(QString *error);

private:
    // One declared column of the open table. Its type letter and access apply to that column's
    // cell in each row that follows.
    struct Column
    {
        oid number = 0;
        QChar letter;
        Access access = Access::ReadOnly;
    };

    bool ParseHeader(const QStringList &words, QString *error);
    bool ParseActionLine(const QStringList &words, QString *error);
    bool ResolveActions(QString *error);
    bool ParseObjectLine(const QStringList &words, QString *error);
    bool ParseTableLine(const QStringList &words, QString *error);
    bool StartList(const QStringList &words, QString *error);
    bool ParseListLine(const QStringList &words, QString *error);
    bool ResolveLists(QString *error);
    bool ResolveOid(const QString &text, std::vector<oid> *name, QString *error) const;
    bool AddObject(std::vector<oid> name, QChar letter, Access access, const QString &value,
                   QString *error);

    ModelTemplate *m_model;
    // Dotted text of the private prefix, empty until a private line has been read. ResolveOid puts
    // it in place of the P of a short name.
    QString m_privateText;
    // At most one of m_inTable and m_inList is true, because ParseLine sends each line to the open
    // block until its end line.
    bool m_inTable = false;
    std::vector<oid> m_tableEntry;
    std::vector<Column> m_columns;
    bool m_inList = false;
    // The list being read. Its end line moves it into the template, and StartList resets it for
    // the next one.
    ModelList m_list;
    // Action lines as written; their OIDs are found once the objects are sorted.
    struct PendingAction
    {
        std::vector<oid> object;
        long value = 0;
        ActionKind kind = ActionKind::Reboot;
        QList<QPair<QString, std::vector<oid>>> params;
        QString list;
        bool anyValue = false;
        // The table entry for the row kinds, but a column for delete-match, free-match and
        // fill-free. It stays an OID and is not looked up as an object.
        std::vector<oid> table;
        int laterMs = 0;
        QString field, fieldValue, fromValue;
    };
    std::vector<PendingAction> m_pendingActions;
};

namespace {

bool ParseActionKind(const QString &text, ActionKind *kind)
{
    static const QHash<QString, ActionKind> kinds = {
        {QStringLiteral("reboot"), ActionKind::Reboot},
        {QStringLiteral("factory-reset"), ActionKind::FactoryReset},
        {QStringLiteral("discard"), ActionKind::Discard},
        {QStringLiteral("restore"), ActionKind::Restore},
        {QStringLiteral("zero"), ActionKind::Zero},
        {QStringLiteral("list-add"), ActionKind::ListAdd},
        {QStringLiteral("list-remove"), ActionKind::ListRemove},
        {QStringLiteral("delete-row"), ActionKind::DeleteRow},
        {QStringLiteral("restore-rows"), ActionKind::RestoreRows},
        {QStringLiteral("delete-match"), ActionKind::DeleteMatch},
        {QStringLiteral("free-match"), ActionKind::FreeMatch},
        {QStringLiteral("fill-free"), ActionKind::FillFree},
        {QStringLiteral("list-set"), ActionKind::ListSet},
        {QStringLiteral("list-set-all"), ActionKind::ListSetAll},
        {QStringLiteral("ftp-get"), ActionKind::FtpGet},
        {QStringLiteral("firmware-update"), ActionKind::FirmwareUpdate},
        {QStringLiteral("refresh-list"), ActionKind::RefreshList},
        {QStringLiteral("ftp-put"), ActionKind::FtpPut},
        {QStringLiteral("config-save"), ActionKind::ConfigSave},
        {QStringLiteral("config-setting"), ActionKind::ConfigSetting},
        {QStringLiteral("certificate-update"), ActionKind::CertificateUpdate},
        {QStringLiteral("key-update"), ActionKind::KeyUpdate},
        {QStringLiteral("get-log"), ActionKind::GetLog},
        {QStringLiteral("clear-log"), ActionKind::ClearLog},
    };
    const auto it = kinds.constFind(text);
    if (it == kinds.constEnd())
        return false;
    *kind = *it;
    return true;
}

} // namespace

// Checks the shape of the line for its kind and queues the action. Each group of kinds with its
// own syntax returns from its own branch, and the remaining kinds reach the NAME=OID loop at the
// end. Whether the named objects exist is left to ResolveActions, so an action may stand before
// its objects in the file.
bool TemplateParser::ParseActionLine(const QStringList &lineWords, QString *error)
{
    PendingAction action;
    bool ok = false;
    // A last word "later=MS" makes the device act a while after its reply
    // (a list it fills in the background).
    QStringList words = lineWords;
    // Requires a fifth word, so the four mandatory ones remain after this one is taken off. With
    // "later=250" the text after the sixth character gives 250; without the word the delay stays
    // 0.
    if (words.size() > 4 && words.last().startsWith(QLatin1String("later="))) {
        action.laterMs = words.takeLast().mid(6).toInt(&ok);
        if (!ok || action.laterMs < 0 || action.laterMs > 60000) {
            *error = QStringLiteral("later= takes 0 to 60000 milliseconds");
            return false;
        }
    }
    // The size test comes first so that words[1] is read only if it exists. ResolveOid writes its
    // own message, while a short line leaves *error empty and gets the usage text. This needs
    // *error to be empty on entry, which Parse ensures with a new string for each line.
    if (words.size() < 4 || !ResolveOid(words[1], &action.object, error)) {
        if (error->isEmpty())
            *error = QStringLiteral("an action line is: action OID VALUE KIND [NAME=OID...]");
        return false;
    }
    // For "any" the number is a filler of 0 and toLong is not called, so ok says nothing about it
    // and is corrected two lines below.
    action.anyValue = words[2] == QLatin1String("any");
    action.value = action.anyValue ? 0 : words[2].toLong(&ok);
    ok = ok || action.anyValue;
    if (!ok || !ParseActionKind(words[3], &action.kind)) {
        *error = QStringLiteral("bad action value or kind: %1 %2").arg(words[2], words[3]);
        return false;
    }
    // Row actions: action OID VALUE KIND [LIST] [TABLE-ENTRY-OID].
    if (action.kind == ActionKind::ListAdd || action.kind == ActionKind::ListRemove
        || action.kind == ActionKind::DeleteRow || action.kind == ActionKind::RestoreRows) {
        // The two flags give the word count: list-add has a list and a table and needs 4 + 1 + 1 =
        // 6 words, while list-remove has only the list and delete-row and restore-rows only the
        // table, so they need 5.
        const bool listed = action.kind == ActionKind::ListAdd || action.kind == ActionKind::ListRemove;
        const bool tabled = action.kind != ActionKind::ListRemove;
        if (words.size() != 4 + int(listed) + int(tabled)
            || (tabled && !ResolveOid(words.last(), &action.table, error))) {
            if (error->isEmpty())
                *error = QStringLiteral("a row action is: action OID VALUE KIND [LIST] [TABLE-ENTRY-OID]");
            return false;
        }
        if (listed)
            action.list = words[4];
        m_pendingActions.push_back(std::move(action));
        return true;
    }
    // action OID VALUE delete-match|free-match|fill-free COLUMN-OID key=OID
    if (action.kind == ActionKind::DeleteMatch || action.kind == ActionKind::FreeMatch
        || action.kind == ActionKind::FillFree) {
        // The column goes into action.table as a plain OID, but the key becomes a parameter, so
        // ResolveActions later insists that it names an existing object.
        std::vector<oid> key;
        if (words.size() != 6 || !words[5].startsWith(QLatin1String("key="))
            || !ResolveOid(words[4], &action.table, error) || !ResolveOid(words[5].mid(4), &key, error)) {
            if (error->isEmpty())
                *error = QStringLiteral("a match deletion is: action OID VALUE delete-match COLUMN-OID key=OID");
            return false;
        }
        action.params.append({QStringLiteral("key"), key});
        m_pendingActions.push_back(std::move(action));
        return true;
    }
    // action OID VALUE list-set LIST FIELD=VALUE
    // action OID VALUE list-set-all LIST FIELD=VALUE from=OLD
    if (action.kind == ActionKind::ListSet || action.kind == ActionKind::ListSetAll) {
        const bool all = action.kind == ActionKind::ListSetAll;
        // value(5) gives an empty string on a short line, so equals is -1 and the line is refused.
        // A position of 0 would mean an empty field name. The split is at the first equals sign,
        // so "name=a=b" sets the field name to "a=b", and "name=" sets it to an empty text.
        const qsizetype equals = words.value(5).indexOf(QLatin1Char('='));
        if (words.size() != (all ? 7 : 6) || equals <= 0
            || (all && !words[6].startsWith(QLatin1String("from=")))) {
            *error = QStringLiteral("a list change is: action OID VALUE list-set LIST FIELD=VALUE "
                                    "(list-set-all: ... from=OLD)");
            return false;
        }
        action.list = words[4];
        action.field = words[5].left(equals);
        action.fieldValue = words[5].mid(equals + 1);
        if (all)
            action.fromValue = words[6].mid(5);
        m_pendingActions.push_back(std::move(action));
        return true;
    }
    if (action.kind == ActionKind::RefreshList) {
        if (words.size() != 5) {
            *error = QStringLiteral("a list refresh is: action OID VALUE refresh-list LIST");
            return false;
        }
        action.list = words[4];
        m_pendingActions.push_back(std::move(action));
        return true;
    }
    // The kinds left over take any number of NAME=OID words, also none. The names are stored as
    // written, without a check against the kind.
    for (int i = 4; i < words.size(); ++i) {
        const qsizetype equals = words[i].indexOf(QLatin1Char('='));
        std::vector<oid> name;
        if (equals <= 0 || !ResolveOid(words[i].mid(equals + 1), &name, error)) {
            if (error->isEmpty())
                *error = QStringLiteral("bad action parameter %1").arg(words[i]);
            return false;
        }
        action.params.append({words[i].left(equals), name});
    }
    m_pendingActions.push_back(std::move(action));
    return true;
}

// Turns the queued actions into ones that hold object and list indices. It must run after the sort
// in Finish, because Find searches the sorted array and a later move would make the stored indices
// point elsewhere.
bool TemplateParser::ResolveActions(QString *error)
{
    for (const PendingAction &pending : m_pendingActions) {
        ModelAction action;
        action.object = m_model->Find(pending.object.data(), pending.object.size());
        action.value = pending.value;
        action.kind = pending.kind;
        action.anyValue = pending.anyValue;
        action.table = pending.table;
        action.laterMs = pending.laterMs;
        action.field = pending.field;
        action.fieldValue = pending.fieldValue;
        action.fromValue = pending.fromValue;
        if (action.object < 0) {
            *error = QStringLiteral("action on %1, which is no object").arg(OidText(pending.object));
            return false;
        }
        // A parameter must give the complete name of an object, instance included, since Find
        // accepts only an exact match.
        for (const auto &[param, name] : pending.params) {
            const int index = m_model->Find(name.data(), name.size());
            if (index < 0) {
                *error = QStringLiteral("action parameter %1 names no object").arg(param);
                return false;
            }
            action.params.insert(param, index);
        }
        // Kinds without a list leave the name empty, and then action.list keeps its initial value.
        // Otherwise the position in m_lists is stored.
        if (!pending.list.isEmpty()) {
            const auto &lists = m_model->m_lists;
            const auto list = std::find_if(lists.begin(), lists.end(),
                                           [&](const ModelList &l) { return l.name == pending.list; });
            if (list == lists.end()) {
                *error = QStringLiteral("refresh of %1, which is no list").arg(pending.list);
                return false;
            }
            action.list = static_cast<int>(list - lists.begin());
        }
        // A later line for the same object and value (a section a model
        // includes after the common one) replaces the earlier action.
        auto &actions = m_model->m_actions;
        // anyValue is part of the comparison because an "any" action also holds the value 0;
        // without it, an "any" line would replace the action for a real 0. The replacement keeps
        // the earlier position, which matters because ActionFor takes the first match.
        const auto earlier = std::find_if(actions.begin(), actions.end(), [&](const ModelAction &a) {
            return a.object == action.object && a.anyValue == action.anyValue && a.value == action.value;
        });
        if (earlier != actions.end())
            *earlier = std::move(action);
        else
            actions.push_back(std::move(action));
    }
    return true;
}

// Expands a short name and parses it. Only the P is dropped and its dot stays, so with the prefix
// 1.3.6 the text P.4.1 becomes 1.3.6.4.1. The prefix is applied at once, so the private line must
// come before the first use of P.
bool TemplateParser::ResolveOid(const QString &text, std::vector<oid> *name, QString *error) const
{
    QString full = text;
    if (text.startsWith(QLatin1String("P."))) {
        if (m_privateText.isEmpty()) {
            *error = QStringLiteral("P.%1 before the private line").arg(text.mid(2));
            return false;
        }
        full = m_privateText + text.mid(1);
    }
    if (!ParseOid(full, name)) {
        *error = QStringLiteral("bad object identifier %1").arg(text);
        return false;
    }
    return true;
}

// Appends one object and decides how its value is made. As an example, "5" is Fixed and parsed
// here, "${name}" alone is an Attribute, and "AP-${name}" is Formatted. Order and duplicates are
// not looked at here, as Finish sorts and checks the whole array.
bool TemplateParser::AddObject(std::vector<oid> name, QChar letter, Access access,
                               const QString &value, QString *error)
{
    MibObject object;
    object.name = std::move(name);
    object.letter = letter;
    object.asnType = AsnTypeOfLetter(letter);
    object.access = access;
    object.text = value;

    QStringList placeholders;
    for (const auto &match : PlaceholderPattern().globalMatch(value))
        placeholders << match.captured(1);
    // Each name is checked now, so a misspelt placeholder stops the load with its line number
    // instead of showing up when a value is asked for.
    for (const QString &placeholder : placeholders) {
        Attribute attribute;
        if (!AttributeByName(placeholder, &attribute)) {
            *error = QStringLiteral("unknown placeholder ${%1}").arg(placeholder);
            return false;
        }
    }
    if (placeholders.isEmpty()) {
        // A fixed text is the same for all devices, so it is parsed once here and a text that does
        // not suit the type letter is refused.
        object.source = MibObject::Source::Fixed;
        if (!ParseValue(letter, value, &object.fixed, error))
            return false;
    } else if (value == QStringLiteral("${%1}").arg(placeholders.first())) {
        // The whole text must be this one placeholder. Two in a row, or one with text around it,
        // differ from the first placeholder alone and end up as Formatted.
        object.source = MibObject::Source::Attribute;
        // The result needs no test, since the loop above has already found this name.
        AttributeByName(placeholders.first(), &object.attribute);
    } else {
        object.source = MibObject::Source::Formatted;
    }
    m_model->m_objects.push_back(std::move(object));
    return true;
}

// Stores one header value. A key given again replaces the earlier value, so a file can include
// another model's file and then set its own name or firmware. Unknown keys pass through silently,
// which is why ParseLine checks the key before it calls this.
bool TemplateParser::ParseHeader(const QStringList &words, QString *error)
{
    const QString &key = words[0];
    if (words.size() != 2) {
        *error = QStringLiteral("%1 takes one value").arg(key);
        return false;
    }
    const QString &value = words[1];
    if (key == QLatin1String("model")) {
        m_model->m_model = value;
    } else if (key == QLatin1String("model-name")) {
        m_model->m_modelName = value;
    } else if (key == QLatin1String("sysobjectid")) {
        std::vector<oid> name;
        if (!ParseOid(value, &name)) {
            *error = QStringLiteral("bad sysobjectid %1").arg(value);
            return false;
        }
        // Written back from the parsed numbers, so the stored text has the same form whether or
        // not the file used a leading dot.
        m_model->m_sysObjectId = OidText(name);
    } else if (key == QLatin1String("private")) {
        std::vector<oid> name;
        if (!ParseOid(value, &name)) {
            *error = QStringLiteral("bad private prefix %1").arg(value);
            return false;
        }
        // A second private line affects only the short names after it, because earlier ones are
        // already expanded. Finish uses the last prefix given.
        m_privateText = OidText(name);
    } else if (key == QLatin1String("firmware")) {
        m_model->m_firmware = value;
    } else if (key == QLatin1String("description")) {
        m_model->m_description = value;
    } else if (key == QLatin1String("log-separator")) {
        if (value.isEmpty() || value.contains(u'\n') || value.contains(u'[')) {
            *error = QStringLiteral("a log separator is a text on one line without \"[\"");
            return false;
        }
        m_model->m_logSeparator = value;
    } else if (key == QLatin1String("address-moves")) {
        if (value != QLatin1String("at-set") && value != QLatin1String("at-restart")) {
            *error = QStringLiteral("address-moves is at-set or at-restart");
            return false;
        }
        m_model->m_addressAtRestart = value == QLatin1String("at-restart");
    }
    return true;
}

// The OID is taken as the full instance name, with nothing appended to it. Each part is checked
// before AddObject, so a refused line adds no object.
bool TemplateParser::ParseObjectLine(const QStringList &words, QString *error)
{
    if (words.size() != 4) {
        *error = QStringLiteral("an object line is: OID TYPE ACCESS VALUE");
        return false;
    }
    std::vector<oid> name;
    if (!ResolveOid(words[0], &name, error))
        return false;
    if (words[1].size() != 1 || !IsTypeLetter(words[1][0])) {
        *error = QStringLiteral("bad type %1").arg(words[1]);
        return false;
    }
    Access access;
    if (!ParseAccess(words[2], &access)) {
        *error = QStringLiteral("bad access %1 (ro, rw or wo)").arg(words[2]);
        return false;
    }
    return AddObject(std::move(name), words[1][0], access, words[3], error);
}

// Handles the lines between "table" and "end". Rows are expanded into objects as they are read, so
// the columns must be declared before the rows that fill them.
bool TemplateParser::ParseTableLine(const QStringList &words, QString *error)
{
    const QString &key = words[0];
    if (key == QLatin1String("end")) {
        m_inTable = false;
        return true;
    }
    if (key == QLatin1String("column")) {
        Column column;
        bool ok = false;
        // value(1) gives an empty string if the word is absent, so ok becomes false. The size test
        // below runs before words[2] and words[3] are read.
        column.number = words.value(1).toUInt(&ok);
        if (words.size() != 4 || !ok || words[2].size() != 1 || !IsTypeLetter(words[2][0])
            || !ParseAccess(words[3], &column.access)) {
            *error = QStringLiteral("a column line is: column NUMBER TYPE ACCESS");
            return false;
        }
        column.letter = words[2][0];
        m_columns.push_back(column);
        return true;
    }
    if (key == QLatin1String("row")) {
        // The index may have several numbers, such as 3.1 for a table with two index columns.
        std::vector<oid> index;
        if (words.size() < 2 || !ParseOid(words[1], &index)) {
            *error = QStringLiteral("a row line is: row INDEX VALUE...");
            return false;
        }
        // The first two words are "row" and the index, so a table of three columns needs five
        // words.
        if (words.size() - 2 != static_cast<int>(m_columns.size())) {
            *error = QStringLiteral("row %1 has %2 values for %3 columns")
                         .arg(words[1]).arg(words.size() - 2).arg(m_columns.size());
            return false;
        }
        for (size_t c = 0; c < m_columns.size(); ++c) {
            // The name is entry, column, index: entry 1.3.6.1.9 with column 2 and row 3.1 gives
            // 1.3.6.1.9.2.3.1. Objects therefore arrive row by row, not in OID order, and need the
            // sort in Finish.
            std::vector<oid> name = m_tableEntry;
            name.push_back(m_columns[c].number);
            name.insert(name.end(), index.begin(), index.end());
            if (!AddObject(std::move(name), m_columns[c].letter, m_columns[c].access,
                           words[static_cast<int>(c) + 2], error))
                return false;
        }
        return true;
    }
    *error = QStringLiteral("%1 inside a table").arg(key);
    return false;
}

bool TemplateParser::ParseLine(const QString &line, QString *error)
{
    QStringList words;
    if (!SplitWords(line, &words, error))
        return false;
    if (words.isEmpty())
        return true;
    // An open block gets the line before any other test, so a header or action line inside a table
    // or list is refused there and not taken as the end of the block.
    if (m_inTable)
        return ParseTableLine(words, error);
    if (m_inList)
        return ParseListLine(words, error);
    const QString &first = words[0];
    if (first == QLatin1String("list"))
        return StartList(words, error);
    if (first == QLatin1String("table")) {
        if (words.size() != 2 || !ResolveOid(words[1], &m_tableEntry, error)) {
            if (error->isEmpty())
                *error = QStringLiteral("a table line is: table ENTRY-OID");
            return false;
        }
        m_inTable = true;
        // Columns of the table before would otherwise count towards this table's rows.
        m_columns.clear();
        return true;
    }
    // Object lines are known by a leading digit or "P.", so an OID written with a leading dot is
    // not taken as one and ends as an unknown line.
    if (first[0].isDigit() || first.startsWith(QLatin1String("P.")))
        return ParseObjectLine(words, error);
    if (first == QLatin1String("action"))
        return ParseActionLine(words, error);
    static const QStringList headers = {
        QStringLiteral("model"), QStringLiteral("model-name"), QStringLiteral("sysobjectid"),
        QStringLiteral("private"), QStringLiteral("firmware"), QStringLiteral("description"),
        QStringLiteral("log-separator"), QStringLiteral("address-moves")};
    if (!headers.contains(first)) {
        *error = QStringLiteral("unknown line %1").arg(first);
        return false;
    }
    return ParseHeader(words, error);
}

// Completes the template once all lines are read. The steps depend on each other: sort, refuse
// duplicates, resolve lists and actions to indices, then work out the ties on the finished array.
bool TemplateParser::Finish(QString *error)
{
    if (m_inTable || m_inList) {
        *error = QStringLiteral("table without end");
        return false;
    }
    if (m_model->m_model.isEmpty() || m_model->m_modelName.isEmpty()
        || m_model->m_sysObjectId.isEmpty()) {
        *error = QStringLiteral("model, model-name and sysobjectid are required");
        return false;
    }
    auto &objects = m_model->m_objects;
    std::stable_sort(objects.begin(), objects.end(),
                     [](const MibObject &a, const MibObject &b) { return OidLess(a.name, b.name); });
    // After the sort equal names are neighbours, so one that is not less than the next must be
    // equal to it. The strict order also means that a name has at most one index.
    for (size_t i = 1; i < objects.size(); ++i) {
        if (!OidLess(objects[i - 1].name, objects[i].name)) {
            *error = QStringLiteral("%1 is given twice").arg(OidText(objects[i].name));
            return false;
        }
    }
    if (!ResolveLists(error) || !ResolveActions(error))
        return false;
    // Without a private line the prefix stays empty. The text was made by OidText from a parsed
    // name, so the result of ParseOid is not tested.
    std::vector<oid> prefix;
    if (!m_privateText.isEmpty())
        ParseOid(m_privateText, &prefix);
    const auto ties = PrimarySsidTies(*m_model, prefix);
    if (!ties.empty()) {
        // Starts with each object mapped to itself and then redirects the tied ones. A tie of 7 to
        // 3 gives m_storedAs[7] = 3 and leaves the other entries alone. Without ties the vector
        // stays empty, which readers of it must allow for.
        m_model->m_storedAs.resize(objects.size());
        for (size_t i = 0; i < objects.size(); ++i)
            m_model->m_storedAs[i] = int(i);
        for (const auto &[shown, stored] : ties)
            m_model->m_storedAs[size_t(shown)] = stored;
    }
    return true;
}

// The object of one slot's column: ENTRY.column[.INSTANCE].slot.
static std::vector<oid> SlotName(const ModelList &list, const ModelListColumn &column, int slot)
{
    // Entry 1.3.6.1.5 with column 2 and slot 4 gives 1.3.6.1.5.2.4, and with instance 7 it gives
    // 1.3.6.1.5.2.7.4. An instance of 0 means none. Both the creation of the slot objects and
    // their later lookup use this function, so the names agree.
    std::vector<oid> name = list.entry;
    name.push_back(column.number);
    if (list.instance != 0)
        name.push_back(list.instance);
    name.push_back(static_cast<oid>(slot));
    return name;
}

bool TemplateParser::StartList(const QStringList &words, QString *error)
{
    bool ok = false;
    // The previous list was moved away at its end line, so a new one is needed to start without
    // old columns or entries.
    m_list = ModelList();
    m_list.slotCount = words.value(3).toInt(&ok);
    // Starts as true because the instance is optional and is parsed only if there is a fifth word.
    bool instanceOk = true;
    if (words.size() == 5)
        m_list.instance = words[4].toUInt(&instanceOk);
    if (words.size() < 4 || words.size() > 5 || !ok || !instanceOk || m_list.slotCount < 1
        || !ResolveOid(words[2], &m_list.entry, error)) {
        if (error->isEmpty())
            *error = QStringLiteral("a list line is: list NAME ENTRY-OID SLOTS [INSTANCE]");
        return false;
    }
    m_list.name = words[1];
    m_inList = true;
    return true;
}

// Collects columns and entries, and creates the objects at "end". An entry is checked against the
// columns read so far, so the columns it uses must stand above it.
bool TemplateParser::ParseListLine(const QStringList &words, QString *error)
{
    if (words[0] == QLatin1String("column")) {
        ModelListColumn column;
        bool ok = false;
        column.number = words.value(1).toUInt(&ok);
        if (words.size() < 4 || words.size() > 5 || !ok || words[2].size() != 1
            || !IsTypeLetter(words[2][0])) {
            *error = QStringLiteral("a list column is: column NUMBER TYPE FIELD [DEFAULT]");
            return false;
        }
        column.letter = words[2][0];
        column.field = words[3];
        column.fallback = words.value(4);
        // Only text and hexadecimal columns may keep an empty default. The others get "0", so that
        // a number column has a value in slots without an entry.
        if (column.fallback.isEmpty() && column.letter != u's' && column.letter != u'x')
            column.fallback = QStringLiteral("0");
        m_list.columns.push_back(column);
        return true;
    }
    if (words[0] == QLatin1String("entry")) {
        QHash<QString, QString> entry;
        if (words.size() < 2 || !ParseKeyValues(words.mid(1), &entry, error)
            || !m_list.CheckEntry(entry, error)) {
            if (error->isEmpty())
                *error = QStringLiteral("an entry line is: entry [slot=N] FIELD=VALUE...");
            return false;
        }
        m_list.entries.append(entry);
        return true;
    }
    if (words[0] != QLatin1String("end")) {
        *error = QStringLiteral("%1 inside a list").arg(words[0]);
        return false;
    }
    m_inList = false;
    // Every slot is an object of its own, holding the entry devices start
    // with there (or the columns' defaults); a device shows the slots it has
    // entries for.
    const std::vector<int> placement = m_list.Placement(m_list.entries);
    // Slots count from 1 but placement from 0, hence the slot - 1. All slots get objects, used or
    // not, so the object array keeps its size when entries come and go.
    for (int slot = 1; slot <= m_list.slotCount; ++slot) {
        const int entry = placement[static_cast<size_t>(slot - 1)];
        for (const ModelListColumn &column : m_list.columns) {
            std::vector<oid> name = SlotName(m_list, column, slot);
            // The index column shows the slot's own number and takes nothing from an entry. Other
            // columns use the entry's field if it has one and else the default; with three slots
            // and one entry at slot 2, slots 1 and 3 hold defaults.
            QString value = column.field == QLatin1String("index") ? QString::number(slot) : column.fallback;
            if (entry >= 0 && column.field != QLatin1String("index"))
                value = m_list.entries[entry].value(column.field, column.fallback);
            if (!AddObject(std::move(name), column.letter, Access::ReadOnly, value, error))
                return false;
        }
    }
    m_model->m_lists.push_back(std::move(m_list));
    return true;
}

// Records the object indices of each list so that slotObjects[slot - 1][column position] finds a
// cell directly. The outer order is by slot and the inner one follows list.columns. Like
// ResolveActions, it needs the sorted array.
bool TemplateParser::ResolveLists(QString *error)
{
    for (ModelList &list : m_model->m_lists) {
        for (int slot = 1; slot <= list.slotCount; ++slot) {
            std::vector<int> objects;
            for (const ModelListColumn &column : list.columns) {
                std::vector<oid> name = SlotName(list, column, slot);
                objects.push_back(m_model->Find(name.data(), name.size()));
                if (objects.back() < 0) {
                    *error = QStringLiteral("list %1 lost its objects").arg(list.name);
                    return false;
                }
            }
            list.slotObjects.push_back(std::move(objects));
        }
    }
    return true;
}

// Builds a template from text and stops at the first problem with a null result. The reported
// number counts from 1 in the text given; for text from Load that is the text after the included
// lines are put in.
std::shared_ptr<const ModelTemplate> ModelTemplate::Parse(const QString &text, QString *error)
{
    auto model = std::make_shared<ModelTemplate>();
    TemplateParser parser(model.get());
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        // A new string for each line, because the line handlers add their usage text only if the
        // error is still empty.
        QString lineError;
        if (!parser.ParseLine(lines[i], &lineError)) {
            *error = QStringLiteral("line %1: %2").arg(i + 1).arg(lineError);
            return nullptr;
        }
    }
    if (!parser.Finish(error))
        return nullptr;
    return model;
}

namespace {

// How deep includes may nest: a model that takes another model's whole file
// (which includes its sections) needs two levels.
constexpr int kIncludeDepth = 3;

// The lines of a data file with its "include NAME" lines replaced by the
// lines of the file NAME beside it (a model's sections kept in files of
// their own, or the whole file of a model it varies), which may include
// others in turn.
bool ReadWithIncludes(const QString &path, int depth, QStringList *lines, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    const QStringList own = QString::fromUtf8(file.readAll()).split(u'\n');
    for (qsizetype i = 0; i < own.size(); ++i) {
        // A line counts as an include only if it has exactly two words and the first is "include".
        // Other lines are copied unchanged, blanks and all, for the parser to judge.
        const QStringList words = own[i].split(u' ', Qt::SkipEmptyParts);
        if (words.size() != 2 || words[0] != QLatin1String("include")) {
            lines->append(own[i]);
            continue;
        }
        // The name is looked up beside the file that contains the include line, not in the current
        // directory.
        const QString part = QFileInfo(path).absoluteDir().filePath(words[1]);
        QString partError;
        // A name with a slash is refused, so included files come from the same folder. The first
        // file has depth 0 and one at depth 3 may include nothing more, which also ends a file
        // that includes itself.
        if (words[1].contains(u'/') || depth >= kIncludeDepth
            || !ReadWithIncludes(part, depth + 1, lines, &partError)) {
            *error = QStringLiteral("%1: line %2: cannot include %3").arg(path).arg(i + 1).arg(words[1]);
            // partError is empty if the name or the depth was refused. If the nested read failed,
            // its message is appended, so the text shows the chain of files down to the cause.
            if (!partError.isEmpty())
                *error += QStringLiteral(" (%1)").arg(partError);
            return false;
        }
    }
    return true;
}

} // namespace

std::shared_ptr<const ModelTemplate> ModelTemplate::Load(const QString &path, QString *error)
{
    QStringList lines;
    if (!ReadWithIncludes(path, 0, &lines, error))
        return nullptr;
    // Parse does not know the path, so its message is caught here and the path put in front.
    // Messages from ReadWithIncludes already name their file.
    QString parseError;
    auto model = Parse(lines.join(u'\n'), &parseError);
    if (!model)
        *error = QStringLiteral("%1: %2").arg(path, parseError);
    return model;
}

// Checks the fields that are given, by name and by the column's type. Fields left out are no
// error, as ParseListLine fills them with the column's default.
bool ModelList::CheckEntry(const QHash<QString, QString> &entry, QString *error) const
{
    for (auto it = entry.cbegin(); it != entry.cend(); ++it) {
        // The slot is a wish for a place, not a column, so it is checked against the range and
        // skips the column search.
        if (it.key() == QLatin1String("slot")) {
            bool ok = false;
            const int slot = it.value().toInt(&ok);
            if (!ok || slot < 1 || slot > slotCount) {
                *error = QStringLiteral("list %1 has slots 1 to %2, not %3").arg(name).arg(slotCount).arg(it.value());
                return false;
            }
            continue;
        }
        const auto column = std::find_if(columns.begin(), columns.end(),
                                         [&](const ModelListColumn &c) { return c.field == it.key(); });
        // The index is worked out from the slot, so an entry may not set it even though the column
        // exists.
        if (column == columns.end() || column->field == QLatin1String("index")) {
            *error = QStringLiteral("list %1 has no field %2").arg(name, it.key());
            return false;
        }
        // Parsed only to see whether the text suits the type. The result is dropped, since entries
        // are kept as text.
        MibValue value;
        QString valueError;
        if (!ParseValue(column->letter, it.value(), &value, &valueError)) {
            *error = QStringLiteral("%1=%2: %3").arg(it.key(), it.value(), valueError);
            return false;
        }
    }
    return true;
}

// Gives for each slot the position of its entry in the list, or -1 if it is empty. With 5 slots
// and three entries of which only the second has a slot, slot=4, the entries land in slots 1, 4
// and 5, so the result is 0, -1, -1, 1, 2.
std::vector<int> ModelList::Placement(const QList<QHash<QString, QString>> &list) const
{
    std::vector<int> placement(static_cast<size_t>(slotCount), -1);
    int slot = 0;  // the slot of the entry before, from 1
    for (qsizetype i = 0; i < list.size(); ++i) {
        const int chosen = list[i].value(QStringLiteral("slot")).toInt();
        // A missing slot reads as 0 and means the next one. A slot not beyond the entry before is
        // also moved on, so slot=2 after slot 3 becomes 4. Slots thus only rise, and no entry
        // overwrites another.
        slot = chosen > slot ? chosen : slot + 1;
        // Entries that would fall past the last slot get no place, and neither do those after
        // them.
        if (slot > slotCount)
            break;
        placement[static_cast<size_t>(slot - 1)] = static_cast<int>(i);
    }
    return placement;
}

// Exact lookup by binary search through FindNext. Gives -1 if no object has precisely this name.
int ModelTemplate::Find(const oid *name, size_t length) const
{
    const int next = FindNext(name, length);
    // FindNext skips the equal object; the one before it may be the match.
    if (next > 0) {
        const auto &candidate = m_objects[next - 1].name;
        if (snmp_oid_compare(candidate.data(), candidate.size(), name, length) == 0)
            return next - 1;
    }
    return -1;
}

// Index of the first object after the name, which need not exist itself. With objects 1.3.1 and
// 1.3.5, both 1.3.1 and 1.3.2 give 1. The name 1.3.5 gives 2, the size of the array, so callers
// must test for the end before using the index.
int ModelTemplate::FindNext(const oid *name, size_t length) const
{
    // The 0 is a dummy search value that the comparison ignores, as the name and its length are
    // captured instead.
    const auto it = std::upper_bound(
        m_objects.begin(), m_objects.end(), 0,
        [name, length](int, const MibObject &object) {
            return snmp_oid_compare(name, length, object.name.data(), object.name.size()) < 0;
        });
    return static_cast<int>(it - m_objects.begin());
}

// Takes the first match in file order, so a line for one number must stand before an "any" line of
// the same object to have effect. Null means that the value triggers nothing. The pointer leads
// into m_actions and lasts as long as the template.
const ModelAction *ModelTemplate::ActionFor(int index, const MibValue &value) const
{
    for (const ModelAction &action : m_actions) {
        if (action.object == index && (action.anyValue || IntegerOf(value) == action.value))
            return &action;
    }
    return nullptr;
}

// Tells whether some object shares the name up to its last number, which is taken as the instance.
// If 1.3.5.2.1 exists, a question for 1.3.5.2.9 is answered with true although that instance does
// not exist.
bool ModelTemplate::HasObjectType(const oid *name, size_t length) const
{
    if (length < 2)
        return false;
    // In sorted order all names below the shortened one follow it directly, so it is enough to
    // test the first object after it. netsnmp_oid_is_subtree gives 0 if that object lies below.
    const int next = FindNext(name, length - 1);
    if (next >= static_cast<int>(m_objects.size()))
        return false;
    const auto &candidate = m_objects[next].name;
    return netsnmp_oid_is_subtree(name, length - 1, candidate.data(), candidate.size()) == 0;
}

} // namespace apsim
