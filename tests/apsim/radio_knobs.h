#pragma once

#include <QString>
#include <QStringList>

namespace apsim {

class SimDevice;

// The control commands that give a device of the TRV families its
// associated stations and its radios' settings, so that the program's
// client and basic-configuration polls read what a test chose. They write
// the objects of the model's client table (P.2.1.3.3.4.2.1), radio table
// (P.2.1.3.3.1.1.1), security table (P.2.1.3.3.2.1.1) and user limits
// (P.3.2.1.1.3), P being the model's private prefix.
//
//   clients IP clear                       no stations
//   clients IP add [mac=HEX] [band=B] [auth=N] [rssi=N] [psm=N] [ssid=N]
//       one more station in the table's next free row; B is 802.11a, b, g
//       or n (or the table's code 0 to 3), psm 0 off, 1 on, ssid the
//       SSID's index
//   radio IP N [channel=C] [ssid=TEXT] [auth=N] [maxsta=N]
//       the settings of radio N (1 or 2)
//
// The replies are "ok N" (clients: the stations the device now has) or
// "error ...".
QString ClientsCommand(SimDevice &device, const QStringList &args);
QString RadioCommand(SimDevice &device, const QStringList &args);

} // namespace apsim
