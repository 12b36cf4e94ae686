#pragma once

#include "plugins/shell/plugin_page.h"

// The plug-in window's other pages. Those whose MIB objects the window
// already knows show them; the rest show their title until their settings
// are built.

class CFilterPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CFilterPage(QWidget *parent = nullptr) : CPluginPage(QStringLiteral("Filter"), parent) {}
};

class CGroupingPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CGroupingPage(QWidget *parent = nullptr) : CPluginPage(QStringLiteral("Grouping"), parent) {}
};

class CRogueApPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CRogueApPage(QWidget *parent = nullptr) : CPluginPage(QStringLiteral("Rogue AP"), parent) {}
};

// Login name, console access and its time-out.
class CAdminPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CAdminPage(QWidget *parent = nullptr);
    QStringList ConfigKeys() const override;
};

class CFirmwarePage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CFirmwarePage(QWidget *parent = nullptr)
        : CPluginPage(QStringLiteral("Firmware and SSL"), parent)
    {
    }
};

class CSystemPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CSystemPage(QWidget *parent = nullptr) : CPluginPage(QStringLiteral("System"), parent) {}
};

class CConfigFilePage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CConfigFilePage(QWidget *parent = nullptr)
        : CPluginPage(QStringLiteral("Configuration File"), parent)
    {
    }
};

// Firmware, addresses and MAC of the device.
class CDeviceInfoPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CDeviceInfoPage(QWidget *parent = nullptr);
};

class CIndicationPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CIndicationPage(QWidget *parent = nullptr) : CPluginPage(QStringLiteral("Indication"), parent) {}
};

class CStatsPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CStatsPage(QWidget *parent = nullptr) : CPluginPage(QStringLiteral("Stats"), parent) {}
};

// The associated stations, one row each.
class CClientInfoPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CClientInfoPage(QWidget *parent = nullptr);
};

class CWdsInfoPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CWdsInfoPage(QWidget *parent = nullptr) : CPluginPage(QStringLiteral("WDS Information"), parent) {}
};

class CLogPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CLogPage(QWidget *parent = nullptr) : CPluginPage(QStringLiteral("Log"), parent) {}
};

// The time server, time zone, daylight saving and the device's time.
class CSntpPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CSntpPage(QWidget *parent = nullptr);
};
