#pragma once

#include "tests/apsim/device_spec.h"
#include "tests/apsim/mib_value.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace apsim {

enum class Access { ReadOnly, ReadWrite, WriteOnly };

// One object instance of a model's MIB as its data file gives it.
struct MibObject
{
    enum class Source {
        Fixed,      // the same value on every device
        Attribute,  // exactly one ${attribute}: the device's attribute, written back on set
        Formatted,  // a text with ${...} parts, filled in per device; read-only in effect
    };

    std::vector<oid> name;
    QChar letter;           // type letter (mib_value.h)
    u_char asnType = ASN_NULL;
    Access access = Access::ReadOnly;
    Source source = Source::Fixed;
    Attribute attribute = Attribute::Name;  // Source::Attribute
    QString text;                           // the value text of the file
    MibValue fixed;                         // Source::Fixed

    bool Readable() const { return access != Access::WriteOnly; }
    bool Writable() const { return access != Access::ReadOnly; }
};

// What a device does when a set writes a value to an object (the data
// file's action lines). The reply to the set waits for the deferred kinds.
enum class ActionKind {
    Reboot,          // silent for the reboot time, then up (with the firmware flashed last)
    FactoryReset,    // forgets every value written to it, then reboots
    Discard,         // forgets every value written to it (the unsaved changes)
    FtpGet,          // fetches a file by FTP (params server, user, password, file); deferred
    FirmwareUpdate,  // flashes the fetched file (deferred by the flash time)
    RefreshList,     // shows the device's entries of a list (entry_lists.h) in its table
    // The device's files (device_files.h):
    FtpPut,          // puts the saved configuration by FTP (params as FtpGet); deferred
    ConfigSave,      // saves the configuration into a file
    ConfigSetting,   // loads the fetched ".dcf" file; deferred, refused for another file
    CertificateUpdate, // takes the fetched file as SSL certificate; deferred, refused for another file
    KeyUpdate,       // the same for the SSL key
    GetLog,          // sends the log by TFTP (params server, file) after the reply
    ClearLog,        // empties the log
    Restore,         // forgets what was written to the objects of its parameters (their defaults)
    ListAdd,         // adds to a list the row of a table that the written number names (row_actions.h)
    ListRemove,      // removes the list's entry that the written number names
    DeleteRow,       // leaves out the table row that the written number names
    RestoreRows,     // brings every row of a table back
    DeleteMatch,     // leaves out the table rows whose column holds the value of its `key` object
    FreeMatch,       // such rows show their model values again (a fixed table's free row)
    FillFree,        // writes its `key` object's value into the first free cell of a column
    Zero,            // writes 0 to the objects of its parameters (counters a clear resets)
    // Entries of a list that change a field (row_actions.h):
    ListSet,         // the list's entry the written number names takes FIELD=VALUE
    ListSetAll,      // every entry whose FIELD holds the `from` value takes VALUE
};

struct ModelAction
{
    int object = -1;        // index of the object whose write triggers it
    long value = 0;         // the integer value that triggers it
    ActionKind kind = ActionKind::Reboot;
    QHash<QString, int> params;  // name -> object index
    int list = -1;               // RefreshList, ListAdd, ListRemove: the model's list
    bool anyValue = false;       // triggered by every value written ("any")
    std::vector<oid> table;      // ListAdd, DeleteRow, RestoreRows: the table entry OID;
                                 // DeleteMatch, FreeMatch: the OID of the column it compares
    int laterMs = 0;             // "later=MS": the device acts that long after the reply
    // ListSet, ListSetAll: the entry field written, its new value and (all) the old one.
    QString field, fieldValue, fromValue;

    bool Deferred() const
    {
        return kind == ActionKind::FtpGet || kind == ActionKind::FirmwareUpdate || kind == ActionKind::FtpPut
               || kind == ActionKind::ConfigSetting || kind == ActionKind::CertificateUpdate
               || kind == ActionKind::KeyUpdate;
    }
};

// A table whose rows each device is given through the control channel (its
// entries, entry_lists.h) and shows from its refresh on: a fixed number of
// row slotCount, each column's value taken from a field of the entry or the
// column's default; the slotCount without an entry are left out on the device.
struct ModelListColumn
{
    oid number = 0;
    QChar letter;
    QString field;       // "index": the row's number
    QString fallback;    // the value when the entry does not give the field
};

struct ModelList
{
    QString name;
    std::vector<oid> entry;
    int slotCount = 0;
    // A number between column and slot (ENTRY.column.INSTANCE.slot), for a
    // table kept per radio; 0: none.
    oid instance = 0;
    std::vector<ModelListColumn> columns;
    // The object of each slot's columns: slotObjects[slot - 1][column].
    std::vector<std::vector<int>> slotObjects;
    // The entries every device has from its start (the list's "entry"
    // lines): its table shows them until a refresh shows what it was given.
    QList<QHash<QString, QString>> entries;

    // Whether an entry suits the list: each field a column's (not the row
    // number) with a value of its type, or "slot", one of the list's slots.
    bool CheckEntry(const QHash<QString, QString> &entry, QString *error) const;
    // The entry each slot shows (-1: none): the entries in turn, one a slot;
    // an entry's "slot" field places it in that slot (when it lies beyond the
    // one before), the entries after it follow it. Entries beyond the last
    // slot are passed over.
    std::vector<int> Placement(const QList<QHash<QString, QString>> &entries) const;
};

// The MIB of one model: the header values and the objects sorted by OID.
// Shared read-only by every device of the model.
//
// File format (one item a line, words as line_syntax.h splits them):
//   model TRV-4610                      the model (the file's name without .mib)
//   model-name TRV-9150                 what the device reports as its model
//   sysobjectid 1.3.6.1.4.1.38517.10.37.25
//   private 1.3.6.1.4.1.38517.10.37.25  the prefix P of OIDs written P.n.n
//   firmware "v3.20r10"                 default firmware text of a device
//   description "..."                   default device description
//   log-separator " | "                 what ends a log line's time (a TAB
//                                       when not given): the model's log form
//   address-moves at-restart            a set of the bound address, mask or
//                                       gateway takes effect at the device's
//                                       next restart (default at-set: at once)
//   <oid> <type> <access> <value>       one object; access ro, rw or wo
//   table <entry-oid>                   a table: entry-oid.column.index objects
//   column <number> <type> <access>     ... its columns, in row order
//   row <index> <value> ...             ... one row, a value per column
//   end
//   action <oid> <value> <kind> [name=<oid>...]   a set of the integer value
//                                       triggers the action (kinds: reboot,
//                                       factory-reset, discard, ftp-get, firmware-update,
//                                       ftp-put, config-save, config-setting, certificate-update,
//                                       key-update, get-log, clear-log, zero NAME=OID...)
//   list <name> <entry-oid> <slotCount>     a table filled from the device's entries
//   column <number> <type> <field> [<default>]    ... its columns
//   entry [slot=<n>] <field>=<value>...          ... the entries devices start with
//   end
//   action <oid> <value> refresh-list <name>      the set shows the entries
// Values may hold ${attribute} (device_spec.h names).
class ModelTemplate
{
public:
    static std::shared_ptr<const ModelTemplate> Load(const QString &path, QString *error);
    static std::shared_ptr<const ModelTemplate> Parse(const QString &text, QString *error);

    const QString &Model() const { return m_model; }
    const QString &ModelName() const { return m_modelName; }
    const QString &SysObjectId() const { return m_sysObjectId; }
    const QString &Firmware() const { return m_firmware; }
    const QString &Description() const { return m_description; }
    // What stands between a log line's time and its "[TYPE]" in the log the
    // device sends, as the model's own log page reads it.
    const QString &LogSeparator() const { return m_logSeparator; }
    // Whether the device keeps a written address, mask or gateway for its
    // next restart (answering at its old address until then), as a device
    // that takes its LAN settings when it starts; otherwise it moves at once.
    bool AddressAtRestart() const { return m_addressAtRestart; }
    const std::vector<MibObject> &Objects() const { return m_objects; }
    const std::vector<ModelAction> &Actions() const { return m_actions; }
    const std::vector<ModelList> &Lists() const { return m_lists; }
    // The action a write of `value` to object `index` triggers, or null.
    const ModelAction *ActionFor(int index, const MibValue &value) const;

    // The object whose value object `index` shows: itself, or the object
    // the device keeps it as one value with (primary_ssid_ties.h).
    int StoredAs(int index) const { return m_storedAs.empty() ? index : m_storedAs[size_t(index)]; }

    // Index of the object with exactly this name, or -1.
    int Find(const oid *name, size_t length) const;
    // Index of the first object whose name is greater, or Objects().size().
    int FindNext(const oid *name, size_t length) const;
    // Whether some object lies below name without its last part (so that a
    // missing instance of a known column is told from an unknown object).
    bool HasObjectType(const oid *name, size_t length) const;

private:
    QString m_model;
    QString m_modelName;
    QString m_sysObjectId;
    QString m_firmware;
    QString m_description;
    QString m_logSeparator = QStringLiteral("\t");
    bool m_addressAtRestart = false;
    std::vector<MibObject> m_objects;
    std::vector<ModelAction> m_actions;
    std::vector<ModelList> m_lists;
    std::vector<int> m_storedAs;  // empty: every object is its own

    friend class TemplateParser;
};

} // namespace apsim
