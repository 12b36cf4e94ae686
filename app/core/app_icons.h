#pragma once

#include <QIcon>

// The program's icons, drawn with QPainter so that they stay sharp at any
// size and need no image files.
enum class AppIcon {
    Dashboard,
    Devices,
    Templates,
    Fault,
    Report,
    Tool,
    Options,
    Scan,
    About,
    Exit,
    Delete,
    Discover,
    Configure,
    ViewMode,
    Import,
    Export,
    Save,
    SignUnread,
    Search,
    NoticeSet,
    WatchList,
    Custom,
    TrapStart,
    TrapStop,
    Users,
    SystemLog,
    AppLogo,
};

QIcon MakeAppIcon(AppIcon kind);
