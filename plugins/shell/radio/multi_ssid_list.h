#pragma once

#include "plugins/shell/radio/multi_ssid_model.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The widget-free part of a Multi-SSID page: how the rows of the
// Multi-SSID table become the visible list, which table row a slot stands
// for, and which columns a slot's save writes. A row is the hidden table
// list's texts in Column order (the values as their labels). Where the
// models' pages differ, the model's record (MultiSsidModel) names the way.
namespace MultiSsidList {

// The table's entries, in the order the pages bind them.
enum Column {
    ColInterface, ColIndex, ColState, ColSsid, ColAuthentication, ColEncryption, ColKeyIndex, ColKey, ColVlanId,
    ColCipher, ColPassPhrase, ColKeyType, ColSuppress, ColEthernet, ColWmm, ColAccounting, ColDynamicVlan,
    ColEthNoTag, ColPriority,
    // The columns of a table whose SSIDs have servers and a group key
    // interval of their own (MultiSsidModel::serversPerSsid).
    ColGroupKey, ColRadiusServer, ColRadiusPort, ColRadiusSecret, ColBackupServer, ColBackupPort, ColBackupSecret,
    ColAccountingServer, ColAccountingPort, ColAccountingSecret, ColBackupAccountingStatus, ColBackupAccountingServer,
    ColBackupAccountingPort, ColBackupAccountingSecret, kColumns
};
// The family's table ends with the priority by SSID.
constexpr int kFamilyColumns = ColPriority + 1;

using Rows = QList<QStringList>;

// The table row of a band's slot (0 the primary SSID), -1 when the table
// has none.
int RowOfSlot(const MultiSsidModel &model, const Rows &table, int band, int slot);

// The slot a list label names: 0 for "Primary", n for "Multi-SSID<n>".
int SlotOfLabel(const QString &label);

// The encryption column of a row: the authentication, or for WEP whether
// the row's encryption is on (and, where the model says so, which WEP).
QString EncryptionLabel(const MultiSsidModel &model, const QString &authentication, const QString &encryption);
// Whether an encryption column stands for WEP keys (its WEP words, or a WEP
// authentication label).
bool IsWepLabel(const QString &label);

// What the list shows besides the table.
struct ListView
{
    // Each radio's Multi-SSID state as its selector shows it.
    QList<bool> radioOn;
    // The band the page shows (0 the first radio).
    int band = 0;
    bool vlanOn = false;
    // Whether the device answered the priority read.
    bool prioritySupported = false;
    // Slots per radio, the primary among them.
    int slotsPerRadio = 8;
};

struct ListEntry
{
    int tableRow = -1;
    int radio = 0;
    // Index, SSID, band, encryption, VLAN ID and (where the model shows
    // it) Ethernet port.
    QStringList cells;
};

// The visible list: the enabled SSIDs of the radios the model lists.
QList<ListEntry> Entries(const MultiSsidModel &model, const Rows &table, const ListView &view);

// What a save of a Multi-SSID sees on the page.
struct SlotSave
{
    bool multiSsidOn = false;
    bool slotOn = false;
    bool encrypted = false;
    QString security;
    // The WEP key rows are shown for a WEP security.
    bool keyRows = false;
    bool keyEditable = false;
    // The key field holds hexadecimal digits other than the device's mask.
    bool keyHex = false;
    bool cipherShown = false;
    bool accountingEnabled = false;
    // The priority read answered: now, and as the last refresh found it.
    bool prioritySupported = false;
    bool priorityCapability = false;
    bool tagModeEnabled = false;
    bool ethNoTagEnabled = false;
    bool priorityEnabled = false;
    bool wmmEnabled = false;
};

// The columns the save's last write sets, with their access
// (AccessReadWrite; WMM read-only where the priority governs it).
QMap<int, int> SlotMarks(const MultiSsidModel &model, const SlotSave &save);
// The entries the priority by SSID adds to any save.
QMap<int, int> PriorityMarks(const SlotSave &save);

// The columns of the save's first write, before the rest of the row.
QList<int> FirstWriteColumns(const MultiSsidModel &model);

} // namespace MultiSsidList
