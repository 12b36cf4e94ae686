/*
 * Builds the raw bytes of nl80211 netlink messages for tests. A BssSpec collects the fields and
 * information elements of one network, and BssMessage packs them into nested attributes. A whole
 * dump is a run of such messages closed by DoneMessage.
 */
#include "scan_dump_builder.h"

#include <linux/nl80211.h>
#include <netlink/genl/genl.h>
#include <netlink/msg.h>
#include <netlink/netlink.h>

namespace {

// Takes ownership of msg. The header points into the message, so the bytes are copied before it is
// freed.
QByteArray DumpBytesOf(nl_msg *msg)
{
    const nlmsghdr *header = nlmsg_hdr(msg);
    QByteArray bytes(reinterpret_cast<const char *>(header), int(header->nlmsg_len));
    nlmsg_free(msg);
    return bytes;
}

} // namespace

BssSpec &BssSpec::Ssid(const QByteArray &ssid)
{
    return Element(0, ssid);
}

BssSpec &BssSpec::Element(quint8 id, const QByteArray &body)
{
    elements.append(char(id));
    // The length field is a single byte, so a body may hold at most 255 bytes.
    elements.append(char(body.size()));
    elements.append(body);
    return *this;
}

BssSpec &BssSpec::Rates(const QList<quint8> &rates)
{
    QByteArray body;
    for (const quint8 rate : rates)
        body.append(char(rate));
    return Element(1, body);
}

namespace ScanDump {

QByteArray BssMessage(const BssSpec &spec)
{
    nl_msg *msg = nlmsg_alloc();
    genlmsg_put(msg, 0, 7, kFamily, 0, NLM_F_MULTI, NL80211_CMD_NEW_SCAN_RESULTS, 1);
    nla_put_u32(msg, NL80211_ATTR_IFINDEX, 3);
    nlattr *bss = nla_nest_start(msg, NL80211_ATTR_BSS);
    nla_put(msg, NL80211_BSS_BSSID, 6, spec.bssid.data());
    if (spec.frequencyMhz)
        nla_put_u32(msg, NL80211_BSS_FREQUENCY, *spec.frequencyMhz);
    nla_put_u16(msg, NL80211_BSS_CAPABILITY, spec.capability);
    // The attribute carries the signed value as its 32-bit two's complement: -5000 is stored as
    // 4294962296.
    nla_put_u32(msg, NL80211_BSS_SIGNAL_MBM, quint32(spec.signalMbm));
    nla_put(msg, NL80211_BSS_INFORMATION_ELEMENTS, int(spec.elements.size()), spec.elements.constData());
    nla_nest_end(msg, bss);
    return DumpBytesOf(msg);
}

QByteArray DoneMessage()
{
    nl_msg *msg = nlmsg_alloc_simple(NLMSG_DONE, NLM_F_MULTI);
    const int zero = 0;
    nlmsg_append(msg, const_cast<int *>(&zero), sizeof zero, NLMSG_ALIGNTO);
    return DumpBytesOf(msg);
}

QByteArray ResultsReadyEvent(quint32 ifindex)
{
    nl_msg *msg = nlmsg_alloc();
    // Same command as a dump message, but without NLM_F_MULTI and with sequence number 0, since an
    // event answers no request.
    genlmsg_put(msg, 0, 0, kFamily, 0, 0, NL80211_CMD_NEW_SCAN_RESULTS, 1);
    nla_put_u32(msg, NL80211_ATTR_IFINDEX, ifindex);
    return DumpBytesOf(msg);
}

} // namespace ScanDump
