#pragma once

#include "app/admin/option_page.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace Ui {
class COptionSysPage;
}

// A network interface of the workstation as the adapter choice lists it.
struct NetworkAdapter
{
    QString description;  // shown: the name with its IPv4 addresses
    QString name;         // stored in System\NetAdapters
};

// The workstation's Ethernet and wireless interfaces (loopback and virtual
// point-to-point links left out), in the system's order, each described by
// its name and its IPv4 addresses.
QList<NetworkAdapter> LocalNetworkAdapters();

// The position of the first adapter name that starts with `chosen` (letter
// case ignored); 0 for an empty choice when there is any adapter; -1 when
// none matches.
int FindAdapter(const QStringList &names, const QString &chosen);

// The General page: how users log in (asked each time, or one user logged in
// automatically), the SNMP settings, timed polling, discovery and the network
// adapter.
class COptionSysPage : public COptionPage
{
    Q_OBJECT
public:
    explicit COptionSysPage(const AdminContext &context, QWidget *parent = nullptr);
    ~COptionSysPage() override;

    QString Caption() const override { return tr("General"); }
    bool OnApply() override;


protected:
    void OnInitDialog() override;

private:
    void ConnectChangeHandlers();
    void FillUserList();
    void FillAdapterList();
    void SelectDefaultUser(const QString &defaultUser);
    void UpdateEnabling();
    int SelectedUserRow() const;
    // Whether `name` may be stored as the user later start-ups log in
    // without asking; asks for that user's password where needed.
    bool MayStoreAutomaticLogin(const QString &name);

    std::unique_ptr<Ui::COptionSysPage> ui;
    QString m_keptDefaultUser;   // what DefaultUser held when last written or read
    bool m_keptAutoLogin = false;  // and whether automatic login was on then
    bool m_adapterChosen = false;
};
