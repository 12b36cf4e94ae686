#pragma once

#include "common/controls/list_binder.h"
#include "common/controls/page_binder.h"

#include <QWidget>

class CMacEdit;
class CNotifyComboBox;
class CNotifyEdit;
class CNotifyIPAddressCtrl;
class CNotifyListCtrl;
class QCheckBox;
class QLabel;
class QStatusBar;

// A settings page as the plug-ins write them, over the MIB of a simulated
// TRV-4610 (SNTP, administration, address ranges, MAC access list) and the
// writable octets of the test agent's subtree (parts and bits of a value).
// Every kind of bound control appears on it.
class CBinderTestPage : public QWidget
{
    Q_OBJECT
public:
    // `octetsSlot` is the test agent's writable octet slot (1 to 16) that
    // the octets binder reads and writes: tests running side by side use
    // slots of their own; `versionSlot` is its writable text slot (1 to 16)
    // that the version binder reads and writes.
    explicit CBinderTestPage(int octetsSlot = 12, int versionSlot = 12, QWidget *parent = nullptr);

    // Points the device binders at a simulated access point.
    void AimAtDevice(const QString &address, quint16 port, const QString &readCommunity,
                     const QString &writeCommunity);
    // Points the octets and version binders at the test agent.
    void AimAtPlaypen(const QString &address, quint16 port);
    // Points one binder at the test agent (its read and write communities).
    static void AimAtPlaypen(CPageBinderBase &binder, const QString &address, quint16 port);
    // Starts the reads of every binder (asynchronous ones return at once).
    void Refresh();
    bool IsBusy() const;
    QList<CPageBinderBase *> Binders();

    // SNTP (scalars, asynchronous, with a status bar)
    CPageBinder sntp{this};
    CNotifyIPAddressCtrl *sntpServer;
    CNotifyComboBox *timeZone;
    QCheckBox *daylightSaving;
    QLabel *localTime;
    // administration (scalars, synchronous)
    CPageBinder admin{this};
    CNotifyEdit *userName;
    QCheckBox *telnet;
    CNotifyComboBox *consoleTimeout;
    CNotifyEdit *vlanId;
    // administrator address ranges (a table listed with row numbers; free
    // ranges, "To" 0.0.0.0, are left out)
    CListBinder ranges{this};
    CNotifyListCtrl *rangeList;
    CNotifyIPAddressCtrl *rangeFrom;
    CNotifyIPAddressCtrl *rangeTo;
    // Ethernet MAC access list (a state and a table)
    CPageBinder macState{this};
    CNotifyComboBox *macControl;
    CPageBinder macRows{this};
    CNotifyListCtrl *macList;
    CMacEdit *macAddress;
    // a 12-byte octet string shown whole, in parts and in bits
    CPageBinder octets{this};
    CNotifyEdit *octetsHex;
    CNotifyEdit *octetsAddress;   // bytes 4 to 7 as an IP address
    CNotifyEdit *octetsNumber;    // bytes 8 and 9 as an unsigned 16-bit number
    QList<QCheckBox *> octetsBits;  // bits 0, 1, 6 and 7 of byte 0
    // a text of the test agent's ("v3.30 build 2") spread over three edits
    CPageBinder version{this};
    CNotifyEdit *versionMajor;
    CNotifyEdit *versionMinor;
    CNotifyEdit *versionBuild;

    QStatusBar *statusBar;
};
