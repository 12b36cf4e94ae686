// libFuzzer target: a received datagram through every step of reading a
// reply (the header checks, the status, the item walk and every value type),
// and the same bytes as value texts through every encoder. The input buffer
// is exactly the datagram, so a read past its end shows under the sanitizer.

#include "common/nv_option_list.h"
#include "zemp/zemp_response_var_list.h"
#include "zemp/zemp_value_codec.h"
#include "zemp/zemp_varlist.h"
#include "zemp/zemp_wire.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>

namespace {

constexpr OptionPair kModes[] = {{0, "Disabled"}, {1, "Enabled"}, kOptionEnd};

// One readable variable per value type (ID 0x10 + type, sub-id 2), one with
// an option list, one of an unknown type and the discovery variable with
// the device's discovery reply.
ZEMPVarlist &ReplyList()
{
    static NvOptionList modes(kModes);
    static const ZEMPResponseVarList discovery(DiscoveryReplyTemplates());
    static ZEMPVarlist list;
    if (list.Count() == 0) {
        for (int type = 0; type <= 18; ++type)
            list.Append(2, QString::asprintf("%04X", 0x10 + type), QString::number(type), quint8(type),
                        ZempAccess::Readable);
        list.Append(2, "0030", "Mode", ZempValue::UInt8, ZempAccess::Readable, &modes);
        list.Append(0, "00", "Discovery", 0, ZempAccess::Readable, nullptr, &discovery);
    }
    return list;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > ZempWire::kReceiveBufferSize)
        return 0;  // the client never receives a longer datagram
    const int length = int(size);

    ZempWire::IsAcceptableReply(data, length, ZempWire::kDevicePort);
    if (length >= ZempWire::kHeaderSize)
        ZempWire::StatusCode(data[ZempWire::kOffSecurity]);

    // The payload behind the header, or the whole input when it is shorter.
    const int offset = length >= ZempWire::kHeaderSize ? ZempWire::kHeaderSize : 0;
    ReplyList().GetValuesFromBuff(data + offset, length - offset);
    QString value;
    ZEMPVarlist::QueryItemValue(1, "0007", ZempValue::MacAddress, value, data + offset, length - offset);
    ZEMPVarlist::GetValueFromBuffer(1, "0008", ZempValue::IpAddress, value, data + offset,
                                    length - offset);

    // The same bytes as texts of every value type: MAC texts that are not
    // twelve digits, dates that are no dates, hexadecimal that is not.
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), qMin(length, 512));
    std::array<quint8, 1024> out{};
    for (int type = 0; type <= 18; ++type) {
        ZempValue::Encode(quint8(type), text, out.data(), int(out.size()));
        ZEMPVarlist::PutValueToBuffer(1, text.left(8), quint8(type), text, out.data(), int(out.size()));
    }
    return 0;
}
