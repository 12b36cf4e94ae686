#pragma once

#include "app/topology/top_records.h"

#include <QString>

// The texts a node window shows: its hover tip and the values of its
// information dialogs.

// The device type as the hover tip names it: "manage" (1), "rogue ap" (4),
// "unmanage" (any other).
QString TipDeviceTypeText(int type);
// The device type as the information dialog names it: "Manager" (1),
// "rogue ap" (4), "Un Manager" (any other).
QString DialogDeviceTypeText(int type);
// "On Line" or "Off Line".
QString DialogOnlineText(int active);

QString DeviceTipText(const CTopComponent &node);
QString StationTipText(const CTopStation &station);
