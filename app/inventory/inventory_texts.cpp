/*
 * Finds a message by its number in a fixed table and hands its English text to Qt's translator
 * only when it is asked for, so the answer follows the translators installed at that moment.
 * Numbers the table lacks are passed on to the core's UserText.
 */
#include "app/inventory/inventory_texts.h"

#include "app/core/user_texts.h"

#include <QCoreApplication>

namespace {

// QT_TRANSLATE_NOOP3 expands to a braced pair of source text and comment, which is why the two
// pointers sit in a nested struct that the pair can initialise. The macro only marks the text for
// lupdate and translates nothing.
struct TextEntry
{
    // Must equal the number string in the same row: the loop matches this value, while the
    // catalogue is searched with the string.
    int id;
    struct
    {
        const char *source;
        const char *number;
    } text;
};

// The texts as the program shows them, typos and trailing blanks included.
constexpr TextEntry kTexts[] = {
    {62453, QT_TRANSLATE_NOOP3("UserText", "Are you sure you want to cancel this opection?", "62453")},
    {62454, QT_TRANSLATE_NOOP3("UserText", "No device selected!", "62454")},
    {62455, QT_TRANSLATE_NOOP3("UserText", "Upgrade Firmware", "62455")},
    {62456, QT_TRANSLATE_NOOP3("UserText", "Upgrading Firmware...", "62456")},
    {62457, QT_TRANSLATE_NOOP3("UserText", "Cannot connect to this device", "62457")},
    {62458, QT_TRANSLATE_NOOP3("UserText", "Inital PlugIn function falure,System don't support this module!", "62458")},
    {62461, QT_TRANSLATE_NOOP3("UserText", "The selected item can't configured!", "62461")},
    {62576, QT_TRANSLATE_NOOP3("UserText", "Unmanaged", "62576")},
    {62579, QT_TRANSLATE_NOOP3("UserText", "Model", "62579")},
    {62810, QT_TRANSLATE_NOOP3("UserText", "The Start IP Address or End IP Address can't empty!", "62810")},
    {62811, QT_TRANSLATE_NOOP3("UserText", "End IP Address less than Start IP Address!", "62811")},
    {62839, QT_TRANSLATE_NOOP3("UserText", "Dont find the firmware File:%s", "62839")},
    {62841, QT_TRANSLATE_NOOP3("UserText", "User abort this operation!", "62841")},
    {62842, QT_TRANSLATE_NOOP3("UserText", "Find devices:%s", "62842")},
    {62843, QT_TRANSLATE_NOOP3("UserText", "Discover Completed!", "62843")},
    {62859, QT_TRANSLATE_NOOP3("UserText", "Upgrade firmware:%s", "62859")},
    {62860, QT_TRANSLATE_NOOP3("UserText", "Are you sure you want to delete device(s)?", "62860")},
    {62861, QT_TRANSLATE_NOOP3("UserText", "Discover Devices", "62861")},
    {62862, QT_TRANSLATE_NOOP3("UserText", "Discovering devices.....", "62862")},
    {62865, QT_TRANSLATE_NOOP3("UserText", "Refreshing devices... ...", "62865")},
    {62866, QT_TRANSLATE_NOOP3("UserText", "FTP Server is incorrect, Please resetting!", "62866")},
    {62867, QT_TRANSLATE_NOOP3("UserText", "Please select the %s firmware file to upgrade! ", "62867")},
    {62869, QT_TRANSLATE_NOOP3("UserText", "The IP Address(NetMask) is incorrect. Please try again!", "62869")},
    {62904, QT_TRANSLATE_NOOP3("UserText", "Devices is busy, operation cancel", "62904")},
};

} // namespace

// Placeholders are returned unfilled: 62859 gives a text that still holds its %s.
QString InventoryText(int id)
{
    for (const TextEntry &entry : kTexts) {
        if (entry.id == id)
            return QCoreApplication::translate(kUserTextContext, entry.text.source, entry.text.number);
    }
    // 62578 (Group) has no row in the table, so it ends up here.
    return UserText(id);
}
