/*
 * Maps text numbers to English source strings and looks up their translation at each call.
 * UserText() goes through Qt's translators, whereas BuiltInUserText() reads the table directly. At
 * most one catalogue is held, in the static behind Catalogue(), and loading another replaces it.
 * Texts already fetched are plain strings and do not follow a later change of catalogue.
 */
#include "app/core/user_texts.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace {

// The inner struct takes the braced pair of source and disambiguation that QT_TRANSLATE_NOOP3
// expands to.
struct UserTextEntry
{
    int id;
    struct
    {
        const char *source;
        // Must spell the same number as id, since the catalogue lookup uses this string and the
        // table search uses the integer.
        const char *number;
    } text;
};

// The texts as the program shows them, typos and trailing blanks included.
// The number travels as the translation's disambiguation, so a catalogue
// keeps texts apart that read alike in English.
constexpr UserTextEntry kUserTexts[] = {
    {62400, QT_TRANSLATE_NOOP3("UserText", "FTP server fail to start, please set the remote FTP Server in Option!", "62400")},
    {62401, QT_TRANSLATE_NOOP3("UserText", "Load driver fail!", "62401")},
    {62402, QT_TRANSLATE_NOOP3("UserText", "Error: SetTimer fail!", "62402")},
    {62403, QT_TRANSLATE_NOOP3("UserText", "Response contains error: %s", "62403")},
    {62404, QT_TRANSLATE_NOOP3("UserText", "Receive Trap Event: %s from : %s Oid :%s", "62404")},
    {62405, QT_TRANSLATE_NOOP3("UserText", "Send a Mail", "62405")},
    {62408, QT_TRANSLATE_NOOP3("UserText", "Error register for notify ( %d ) %s", "62408")},
    {62409, QT_TRANSLATE_NOOP3("UserText", "SnmpTrap initializtion success! ", "62409")},
    {62412, QT_TRANSLATE_NOOP3("UserText", "Event records reach to max", "62412")},
    {62413, QT_TRANSLATE_NOOP3("UserText", "Devcie:%s %s", "62413")},
    {62421, QT_TRANSLATE_NOOP3("UserText", "Load Configure Template fail", "62421")},
    {62422, QT_TRANSLATE_NOOP3("UserText", "Please resetting the FTPPassword/SnmpPublic/SnmpPrivate!", "62422")},
    {62423, QT_TRANSLATE_NOOP3("UserText", "Load the module:%s fail", "62423")},
    {62424, QT_TRANSLATE_NOOP3("UserText", "Another Airwarden is running!", "62424")},
    {62436, QT_TRANSLATE_NOOP3("UserText", "Please restart system and then these changes will take efftect ", "62436")},
    {62577, QT_TRANSLATE_NOOP3("UserText", "General", "62577")},
    {62578, QT_TRANSLATE_NOOP3("UserText", "Group", "62578")},
    {62581, QT_TRANSLATE_NOOP3("UserText", "MultiConfiguration", "62581")},
    {62582, QT_TRANSLATE_NOOP3("UserText", "Fault Manage", "62582")},
    {62586, QT_TRANSLATE_NOOP3("UserText", "Report", "62586")},
    {62587, QT_TRANSLATE_NOOP3("UserText", "Association", "62587")},
    {62588, QT_TRANSLATE_NOOP3("UserText", "Security", "62588")},
    {62589, QT_TRANSLATE_NOOP3("UserText", "Utilization", "62589")},
    {62591, QT_TRANSLATE_NOOP3("UserText", "Channel ", "62591")},
    {62592, QT_TRANSLATE_NOOP3("UserText", "Rogue AP", "62592")},
    {62593, QT_TRANSLATE_NOOP3("UserText", "Tool", "62593")},
    {62595, QT_TRANSLATE_NOOP3("UserText", "Floorcast", "62595")},
    {62596, QT_TRANSLATE_NOOP3("UserText", "Topology", "62596")},
    {62597, QT_TRANSLATE_NOOP3("UserText", "SysLog", "62597")},
    {62598, QT_TRANSLATE_NOOP3("UserText", "This user's name or password is not correct . Please check it and try again!", "62598")},
    {62820, QT_TRANSLATE_NOOP3("UserText", "Event recodes account to max", "62820")},
    {62826, QT_TRANSLATE_NOOP3("UserText", "ClientTable recodes account to max", "62826")},
};

const UserTextEntry *Find(int id)
{
    for (const UserTextEntry &entry : kUserTexts) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

// Owns the installed translator, null while the built-in texts are in use. The application keeps
// only a raw pointer to it, so it has to stay alive until removed.
std::unique_ptr<QTranslator> &Catalogue()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

QString UserText(int id)
{
    const UserTextEntry *entry = Find(id);
    if (!entry)
        return QString();
    // Without a matching translation Qt returns the source itself, so 62401 gives "Load driver
    // fail!" when no catalogue is loaded. The context must equal the "UserText" literal in the
    // table's macros.
    return QCoreApplication::translate(kUserTextContext, entry->text.source, entry->text.number);
}

QString BuiltInUserText(int id)
{
    const UserTextEntry *entry = Find(id);
    return entry ? QString::fromUtf8(entry->text.source) : QString();
}

bool LoadUserTextCatalogue(const QString &folder)
{
    // Loaded into a new object first, so that a failed load leaves the current catalogue
    // installed.
    auto translator = std::make_unique<QTranslator>();
    // Qt joins stem, separator and language, trying the locale's more specific names first: for
    // German in Germany, airwarden_de_DE before airwarden_de.
    if (!translator->load(QLocale(), QString::fromLatin1(kCatalogueStem), QStringLiteral("_"), folder))
        return false;
    UnloadUserTextCatalogue();
    QCoreApplication::installTranslator(translator.get());
    // Moving the pointer leaves the translator at the address just installed.
    Catalogue() = std::move(translator);
    return true;
}

void UnloadUserTextCatalogue()
{
    if (Catalogue()) {
        // Taken out of the application before it is deleted, so no lookup can reach a destroyed
        // translator.
        QCoreApplication::removeTranslator(Catalogue().get());
        Catalogue().reset();
    }
}
