#pragma once

#include "plugins/shell/plugin_page.h"

#include <QList>
#include <QStringList>

#include <functional>

class CListBinder;
class CNotifyComboBox;
class CNotifyListCtrl;
class QPushButton;
struct NvOptionList;

// What one access list of a model is: per radio the device's access-control
// state and its list of fixed rows (a free row holds the free marker), the
// kind of address it keeps, and how the page behaves on this model.
struct AccessListModel
{
    enum class Address { Mac, Ip };
    struct Radio
    {
        const SnmpVarEntry *access = nullptr;  // one entry: Accept, Reject or Disable
        const SnmpVarEntry *list = nullptr;    // the row's index (not accessible), its address
        const SnmpVarEntry *row = nullptr;     // the address column alone; the row's index follows
    };
    QString title;                 // the group's caption
    // The caption of the frame around the address field and the list; empty:
    // the kind of address ("MAC Address", "IP Address").
    const char *listCaption = nullptr;
    Address address = Address::Mac;
    // Prefix of the controls' object names ("mac": macAddress, macList ...).
    QString names = QStringLiteral("mac");
    NvOptionList *accessOptions = nullptr;
    QList<Radio> radios;           // one per band item
    // The band list's items; empty: no band list. A single item is shown
    // disabled.
    QStringList bands;
    bool testsConnection = true;   // the list's Refresh makes the connection test
    // A failed read of the rows enables Apply and Del again (else they stay
    // disabled until a read succeeds).
    bool enableAfterFailedRead = false;
    // --- a device that adds and deletes addresses itself ---
    // Two entries: the first radio's add object and delete object, each an
    // address. Given, the page has an Add button: Apply writes the access
    // control alone; Add writes it, then (checked) the address typed to the
    // add object; Del writes the selected row's address to the delete
    // object; the device places or frees the row and the list is read
    // again. None: a change writes a free row of the list itself.
    const SnmpVarEntry *addDelete = nullptr;
    // Whether the access control must stay "Disable" (the radio runs as a
    // client, where no list applies); each refresh in that state shows
    // `forcedOffWarning`. None: never.
    std::function<bool()> accessForcedOff;
    QString forcedOffWarning;
    // The stations associated now, by MAC address, listed below the access
    // list to pick addresses from; none: no such list.
    std::function<QStringList()> stations;

    // --- a refresh while the list is still being read ---
    // The refresh reads the access control at once and the list again as
    // soon as the running read has ended (one walk of a list at a time);
    // false: such a refresh reads nothing.
    bool rereadWhileReading = false;
};

// One row of an access list as the device holds it.
struct AccessListRow
{
    int index = 0;
    QString address;
};

// What adding an address to an access list comes to: the refusal (empty
// message: none) or the device row the address is written into.
struct AccessListAdd
{
    QString message;
    int row = -1;
    bool Refused() const { return !message.isEmpty(); }
};

// The free marker of a list's rows: twelve zero digits or 0.0.0.0.
QString AccessListFreeMarker(AccessListModel::Address address);

// The checks of an address typed for a list, in this order: its form (a MAC
// of twelve hexadecimal digits, not all zeros; an IP address a host may
// have), an address the list holds already (MACs in any letter case), then a
// list without a free row. Passed, the address goes into the first free
// row, top to bottom.
AccessListAdd PlanAccessListAdd(AccessListModel::Address address, const QList<AccessListRow> &rows,
                                const QString &text);

// An access list of the Filter page: whether the access point accepts only,
// rejects or ignores the stations of a list the device keeps in fixed rows.
// The list shows the used rows numbered from 1; an address typed goes into
// the first free row and Del frees the selected one, each change one set of
// that row.
class CAccessListPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CAccessListPage(const AccessListModel &model, QWidget *parent = nullptr);
    ~CAccessListPage() override;

    const AccessListModel &Model() const { return m_model; }

protected:
    void OnLoaded(const SnmpResult &result) override;
    bool OwnRequestsBusy() const override;
    ConnectionTest PageConnectionTest() const override;

private:
    int Band() const;
    QString EnteredText() const;
    void LoadList();
    void OnBandChanged();
    void UpdateAddressEdit();
    void EnableCommands(bool enable);
    void OnApplyClicked();
    void OnAddClicked();
    void OnDeleteClicked();
    // Writes the access control; `last`: nothing follows it, so its
    // success is told.
    bool WriteState(bool last);
    // Where an address typed would go, or why it is refused.
    AccessListAdd PlanAdd(const QString &text) const;
    void UpdateAccessControlState(bool warn);
    void ShowStations();
    void WriteAddDelete(int entry, const QString &address);
    void WriteRow(int index, const QString &address);
    void OnRowsLoaded(const SnmpResult &result);
    void OnRowWritten(const SnmpResult &result);
    // The read a refresh asked for while the list was being read, once no
    // read of the list runs.
    void ReadListAgainIfAsked();

    struct Radio
    {
        CPageBinder *access = nullptr;  // synchronous: the radio's access control
        CPageBinder *rows = nullptr;    // every row, free ones too (hidden list)
        CListBinder *list = nullptr;    // the used rows, numbered from 1
        CPageBinder *write = nullptr;   // one row's address
    };
    AccessListModel m_model;
    QList<Radio> m_radios;
    // The controls the page makes, held from when they are made; the band
    // list is null where the model has none, Add where the device adds and
    // deletes addresses itself.
    CNotifyComboBox *m_band = nullptr;
    CNotifyComboBox *m_access = nullptr;
    QWidget *m_address = nullptr;  // a MAC edit or an IP address control
    CNotifyListCtrl *m_list = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_apply = nullptr;
    CNotifyListCtrl *m_rows = nullptr;
    // The device's add and delete objects (addDelete), the stations shown.
    CPageBinder *m_addDelete = nullptr;
    CNotifyListCtrl *m_stations = nullptr;
    // A refresh came while the list was being read (rereadWhileReading).
    bool m_listReadAgain = false;
};
