#pragma once

#include <QIcon>
#include <QList>

// The pictures of the navigation bar's items, drawn by the shell itself: a
// rounded tile with a white sign on it. A page row names its picture by id.
enum class PageIcon {
    Information,
    Wireless,
    Lan,
    Performance,
    Filter,
    Grouping,
    Dhcp,
    MultiSsid,
    RogueAp,
    Admin,
    Firmware,
    ConfigFile,
    Time,
    DeviceInfo,
    Indication,
    Stats,
    Clients,
    Wds,
    Log,
    System,
    Console,
    Count
};

// The picture of that id, kIconSide pixels square (and twice that for dense
// screens).
QIcon PageIconImage(PageIcon id);
// Every picture, in id order (index = int(id)).
QList<QIcon> PageIconImages();

inline constexpr int kPageIconSide = 32;
