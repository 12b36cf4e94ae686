/*
 * Turns ZEMP result codes into message texts and into exceptions ready to throw. The texts live in
 * one shared table in which an entry's position determines its code. ZempCodeText looks up by code
 * and the one-argument ZempError builds on it, while the two-argument form takes the table
 * position separately from the code.
 */
#include "zemp/zemp_messages.h"

namespace {
constexpr int kCodeBase = 1000;
}

MessageTable &ZempMessages()
{
    // Built on the first call and shared from then on. Inserting or moving an entry would shift
    // the text of the codes after it.
    static MessageTable table{
        "(NvZEMP) Ok!",
        "(NvZEMP) Fail to read ZEMP variables from file([FILENAME])!",
        "(NvZEMP) Bad format at line([LINENO])in ZEMP variables file([FILENAME])!",
        "(NvZEMP) Bad syntax at line([LINENO])in ZEMP variables file([FILENAME])!",
        "(NvZEMP) Bad access type at line([LINENO])in ZEMP variables file([FILENAME])!",
        "(NvZEMP) Bad variable ID!",
        "(NvZEMP) Bad command type!",
        "(NvZEMP) Bad value type!",
        "(NvZEMP) Socket not ready!Please check if the network is ready.",
        "(NvZEMP) Socket read/write error",
        "(NvZEMP) Bad MAC address!",
        "(NvZEMP) Password Error!",
        "(NvZEMP) Not Done!",
        "(NvZEMP) Bad packet!",
        "(NvZEMP) Timeout!",
        "(NvZEMP) Unknown error!",
        "(NvZEMP) Bad ZEMP response variable index in the expression!",
        "(NvZEMP) Bad ZEMP syntax in the expression!",
        "(NvZEMP) Bad value of ZEMP variable's (partial) data!",
        "(NvZEMP) Out of range about the starting byte index of the ZEMP variable's (partial) data related to a edit!",
        "(NvZEMP) No reference option list for ComboBox or RadioGroup control!",
        "(NvZEMP) Out of range about the bit index of the ZEMP variable's (partial) data related to a edit!",
        "(NvZEMP) Bad syntax of the ZEMP variable's (partial) data which is no reference option list and related a checkbox!",
        "(NvZEMP) Count of the edits is not enough to put the ZEMP variable's partial value on them!",
        "(NvZEMP) Bad type of the VCL controls to be the edits related with a ZEMP variable's (partial) data!",
        "(NvZEMP) Failed to create notification window.!",
        "(NvZEMP) Failed to create winsock.!",
    };
    return table;
}

QString ZempCodeText(int code)
{
    if (code == 0)
        return ZempMessages().Text(0);
    // For example, -1011 gives 1011 - 1000 = 11, the password text.
    const int index = -code - kCodeBase;
    // Entries 25 and 26 are kept out of reach here, and so is -1000, which would otherwise yield
    // the Ok text.
    if (index < 1 || index > 24)
        return QString();
    return ZempMessages().Text(index);
}

CNVException ZempError(int code)
{
    return CNVException(ZempCodeText(code), code);
}

CNVException ZempError(int code, int textIndex)
{
    return CNVException(ZempMessages().Text(textIndex), code);
}
