/*
 * Keeps the administration texts in a constant table and finds them by number. The table holds
 * English source texts only; translation happens at each AdminText call, so a changed language
 * takes effect the next time a text is asked for. Text already placed in a widget is not touched.
 */
#include "app/admin/admin_texts.h"

#include "app/core/user_texts.h"

#include <QCoreApplication>

namespace {

struct AdminTextEntry
{
    int id;
    // QT_TRANSLATE_NOOP3 expands to a braced pair of source and comment, so the two need a struct
    // of their own. The number as a string is the comment that tells catalogue entries apart and
    // must match the one in the catalogue.
    struct
    {
        const char *source;
        const char *number;
    } text;
};

// As the program shows them, typos and blanks included.
constexpr AdminTextEntry kAdminTexts[] = {
    {62434, QT_TRANSLATE_NOOP3("UserText", "No model is selected or Firmware path is empty!", "62434")},
    {62435, QT_TRANSLATE_NOOP3("UserText", "The length of path is too much to save, please choose another", "62435")},
    {62437, QT_TRANSLATE_NOOP3("UserText", "Please choice a default user for login!", "62437")},
    {62438, QT_TRANSLATE_NOOP3("UserText", "Test failure!", "62438")},
    {62439, QT_TRANSLATE_NOOP3("UserText", "Test success!", "62439")},
    {62440, QT_TRANSLATE_NOOP3("UserText", "Are you sure delete these records?", "62440")},
    {62485, QT_TRANSLATE_NOOP3("UserText", "Name is empty, please input!", "62485")},
    {62486, QT_TRANSLATE_NOOP3("UserText", "This user already exist.Please input another one!", "62486")},
    {62488, QT_TRANSLATE_NOOP3("UserText", "Please select a user!", "62488")},
    {62489, QT_TRANSLATE_NOOP3("UserText", "User Name", "62489")},
    {62491, QT_TRANSLATE_NOOP3("UserText", "Privilege", "62491")},
    {62492, QT_TRANSLATE_NOOP3("UserText", "Creat Date", "62492")},
    {62493, QT_TRANSLATE_NOOP3("UserText", "Resume", "62493")},
    {62494, QT_TRANSLATE_NOOP3("UserText", "This account is default ,and it can't be modified or deleted.", "62494")},
    {62785, QT_TRANSLATE_NOOP3("UserText", "Description", "62785")},
    {62786, QT_TRANSLATE_NOOP3("UserText", "Date Time", "62786")},
    {62789, QT_TRANSLATE_NOOP3("UserText", "Event Name", "62789")},
    {62815, QT_TRANSLATE_NOOP3("UserText", "StartTime should be less than the endtime", "62815")},
    {62869, QT_TRANSLATE_NOOP3("UserText", "The IP Address(NetMask) is incorrect. Please try again!", "62869")},
};

} // namespace

QString AdminText(int id)
{
    // Searches from the start, so the rows need no order and the first of two equal ids would win.
    // For example, 62489 finds "User Name" and asks for its translation with the comment "62489".
    for (const AdminTextEntry &entry : kAdminTexts) {
        if (entry.id == id)
            return QCoreApplication::translate(kUserTextContext, entry.text.source, entry.text.number);
    }
    // An id without a row gives no error, only a blank caption or message, so a new AdminTextId
    // constant needs a row above.
    return QString();
}
