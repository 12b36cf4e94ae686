#pragma once

#include "zemp/zemp_export.h"

#include <QtGlobal>

// Layout of a ZEMP datagram: a 36-byte header addressed by MAC, then items.
// Multi-byte numbers are big-endian.
namespace ZempWire {

constexpr quint16 kDevicePort = 64512;
constexpr int kHeaderSize = 36;
constexpr int kSendBufferSize = 8192;
constexpr int kReceiveBufferSize = 8912;
constexpr int kMacSize = 6;
constexpr int kDigestSize = 16;

constexpr quint8 kSignature[4] = {0x09, 0x2B, 0x13, 0x38};

// Header offsets.
constexpr int kOffCommand = 4;
constexpr int kOffSequence = 5;
constexpr int kOffLength = 6;
constexpr int kOffSecurity = 10;
constexpr int kOffDigest = 12;
constexpr int kOffMac = 28;
constexpr int kOffVersion = 34;

constexpr quint8 kSecuredWordHigh = 0x10;  // bytes 10-11 are 10 00 at levels 2 and 3
constexpr quint8 kHeaderVersion = 2;       // byte 34 of every request
constexpr quint8 kStatusMask = 0x0F;       // low nibble of byte 10 in a reply

// Commands.
constexpr quint8 kDiscover = 1;
constexpr quint8 kSet = 3;
constexpr quint8 kGet = 5;

// Item: identifier length L (ID bytes + 1), sub-id, ID, item length, value.
constexpr int kItemFixedBytes = 3;  // L byte and the two length bytes

inline quint16 ReadWord(const quint8 *p) { return quint16((p[0] << 8) | p[1]); }
inline void WriteWord(quint8 *p, quint16 v)
{
    p[0] = quint8(v >> 8);
    p[1] = quint8(v);
}

// The checks a received datagram has to pass before it is matched to a
// request: source port, minimum length, signature and a length field equal to
// the bytes received. Anything else is dropped without a report.
ZEMP_EXPORT bool IsAcceptableReply(const quint8 *data, qsizetype length, quint16 sourcePort);

// The program code of a reply's status nibble (0 success, -1011, -1012,
// -1006 or -1015).
ZEMP_EXPORT int StatusCode(quint8 statusByte);

} // namespace ZempWire
