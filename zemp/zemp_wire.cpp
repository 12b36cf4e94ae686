/*
 * Screens received datagrams by header and maps a reply's status to a program code.
 */
#include "zemp/zemp_wire.h"

#include "zemp/zemp_messages.h"

#include <cstring>

namespace ZempWire {

bool IsAcceptableReply(const quint8 *data, qsizetype length, quint16 sourcePort)
{
    // The size test precedes the reads, so a short datagram fails before bytes 0-7 are touched.
    return sourcePort == kDevicePort && length >= kHeaderSize
           && std::memcmp(data, kSignature, sizeof kSignature) == 0
           && ReadWord(data + kOffLength) == length;
}

int StatusCode(quint8 statusByte)
{
    // The high nibble is ignored: 0x12 gives NotDone, and 4 to 15 reach the default.
    switch (statusByte & kStatusMask) {
    case 0:
        return ZempCode::Ok;
    case 1:
        return ZempCode::PasswordError;
    case 2:
        return ZempCode::NotDone;
    case 3:
        return ZempCode::BadCommand;
    default:
        return ZempCode::UnknownError;
    }
}

} // namespace ZempWire
