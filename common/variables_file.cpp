/*
 * Fills a CSnmpVarList from a text file that holds "key=value" settings and comma-separated
 * entries. CSnmpVarList::LoadFromFile calls LoadVariablesFile, which runs a reader made for that
 * one file. The reader takes the lines in order, sends each to ReadSetting or ReadEntry and writes
 * straight into the list. Errors it finds itself leave through Fail as a CNVException with the
 * line number and path filled in.
 */
#include "common/variables_file.h"

#include "common/message_file.h"
#include "common/message_table.h"
#include "common/nv_exception.h"
#include "common/option_list_file.h"
#include "common/snmp_var_list.h"
#include "common/text_helpers.h"

#include <QStringList>

#include <memory>

namespace {

// ReadEntry insists on exactly this many fields, so every EntryField index lies inside the split
// line; change the two together.
constexpr int kEntryFieldCount = 7;

// The order is the column order in the file.
enum EntryField {
    FieldOid,
    FieldName,
    FieldSyntax,
    FieldAccess,
    FieldOptionFile,
    FieldGetExpr,
    FieldSetExpr,
};

class VariablesFileReader
{
public:
    VariablesFileReader(CSnmpVarList *list, const QString &path) : m_list(list), m_path(path) {}

    void Read()
    {
        QStringList lines;
        // Runs before RemoveAll, so an unreadable file leaves the old list in place. A bad line
        // found later throws with the earlier lines already added.
        if (!ReadTextFileLines(m_path, &lines))
            Fail(NvCode::SnmpVarFileRead);
        m_list->RemoveAll();
        for (const QString &line : lines) {
            ++m_lineNo;
            ReadLine(line.trimmed());
        }
    }

private:
    [[noreturn]] void Fail(int code) const
    {
        QString text = NvCodeText(code);
        text = ReplacePlaceholder(text, QStringLiteral("[LINENO]"), QString::number(m_lineNo));
        // The path goes in last, so a "[LINENO]" within it is not taken for the marker.
        text = ReplacePlaceholder(text, QStringLiteral("[FILENAME]"), m_path);
        throw CNVException(text, code);
    }

    void ReadLine(const QString &line)
    {
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';'))
            return;
        // Only the first "=" splits, so a value may contain more of them.
        const qsizetype equals = line.indexOf(u'=');
        if (equals >= 1)
            ReadSetting(line.left(equals), line.mid(equals + 1));
        else
            ReadEntry(line.split(u','));
    }

    void ReadSetting(const QString &key, const QString &value)
    {
        // Keys must match exactly, letter case included; a blank before the "=" makes the key
        // unknown.
        if (key == u"Name") {
            m_list->SetName(value);
        } else if (key == u"ItemType") {
            const int index = VarListTypeNames().FindLabel(value);
            if (index < 0)
                Fail(NvCode::SnmpVarFileItemType);
            m_list->SetListType(VarListTypeNames().GetAt(index).number);
        } else if (key == u"PKeyCount") {
            m_list->SetKeyCount(AtoiText(value));
        } else {
            Fail(NvCode::SnmpVarFileFormat);
        }
    }

    void ReadEntry(const QStringList &fields)
    {
        // Empty columns count, since split keeps them: "a,b,c,,,," has seven fields.
        if (fields.size() != kEntryFieldCount)
            Fail(NvCode::SnmpVarFileFormat);
        const int syntax = Syntax(fields[FieldSyntax]);
        const int access = Access(fields[FieldAccess]);
        // Loaded after syntax and access have passed, so a line rejected for those leaves no
        // option list without an entry.
        NvOptionList *options = LoadOptions(fields[FieldOptionFile]);
        m_list->Add(fields[FieldOid], fields[FieldName], syntax, access, options,
                    fields[FieldGetExpr], fields[FieldSetExpr], QString());
    }

    int Syntax(const QString &name) const
    {
        const int index = VarSyntaxNames().FindLabel(name);
        if (index < 0)
            Fail(NvCode::SnmpVarFileSyntax);
        return VarSyntaxNames().GetAt(index).number;
    }

    // The names or-ed together; an empty field names none and is 0, while an
    // empty name between two "|" is a name the list does not know.
    int Access(const QString &field) const
    {
        int access = 0;
        if (field.isEmpty())
            return access;
        for (const QString &name : field.split(u'|')) {
            const int index = VarAccessNames().FindLabel(name);
            if (index < 0)
                Fail(NvCode::SnmpVarFileAccess);
            // Names whose numbers are 1 and 2 give 3; naming one twice changes nothing.
            access |= VarAccessNames().GetAt(index).number;
        }
        return access;
    }

    // A new list owned by the variable list; the reader's own -18 goes to the
    // caller unchanged, and the half-made list is freed on the way.
    NvOptionList *LoadOptions(const QString &path) const
    {
        // An empty column means the entry has no option list, shown by a null pointer.
        if (path.isEmpty())
            return nullptr;
        auto options = std::make_unique<NvOptionList>(nullptr, NvOptionList::IntegerValues, false);
        LoadOptionListFile(options.get(), path);
        return m_list->AdoptOptionList(std::move(options));
    }

    CSnmpVarList *m_list;
    QString m_path;
    int m_lineNo = 0;
};

} // namespace

void LoadVariablesFile(CSnmpVarList *list, const QString &path)
{
    // The list must outlive this call only, as the reader keeps a plain pointer to it and is gone
    // on return.
    VariablesFileReader(list, path).Read();
}

void CSnmpVarList::LoadFromFile(const QString &path)
{
    LoadVariablesFile(this, path);
}
