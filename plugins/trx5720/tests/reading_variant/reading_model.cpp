// A TRX-5720 build for the window's tests: its Admin page (which the close
// guard asks) and its Stats page (which it does not) read the device's
// sysDescr on every refresh, and its Information page asks for an object
// the device lacks and, refused, takes the DHCP Server item away (as the
// page does when a device has no DHCP server); it alone is read as the
// window shows. The rows are swapped in the
// page table as a page of the model's own would be; the frame is the
// model's.

#include "plugins/shell/model_description.h"
#include "plugins/shell/plugin_page.h"
#include "plugins/trx5720/core/trx5720_model.h"
#include "plugins/trx5720/window/trx5720_window.h"

namespace {

const SnmpVarEntry kSysDescr[] = {
    {"1.3.6.1.2.1.1.1", "sysDescr", SyntaxDisplayString, AccessReadOnly, nullptr},
    {},
};

const SnmpVarEntry kMissing[] = {
    {"1.3.6.1.4.1.38517.10.37.36.99.1", "dhcpServerFunction", SyntaxDisplayString, AccessReadOnly, nullptr},
    {},
};

class CReadingPage : public CPluginPage
{
public:
    CReadingPage(const QString &title, const SnmpVarEntry *table, QWidget *parent) : CPluginPage(title, parent)
    {
        AddBinder(table, SVT_SV, 0, title);
    }

protected:
    void OnLoaded(const SnmpResult &result) override
    {
        if (result.code != 0 && Title() == QLatin1String("Information"))
            Trx5720::RemoveDhcpServerItem();
    }
};

PluginModelDescription Describe()
{
    PluginModelDescription d = Trx5720::Describe();
    for (PluginPageRow &row : d.pages) {
        const SnmpVarEntry *table = row.id == Trx5720::InfoPage ? kMissing : kSysDescr;
        if (row.id == Trx5720::AdminPage || row.id == Trx5720::StatsPage || row.id == Trx5720::InfoPage) {
            row.make = [item = row.item, table](CPluginFrame &, QWidget *parent) {
                return new CReadingPage(QLatin1String(item), table, parent);
            };
        }
    }
    // Only the Information page reads as the window shows, so its text is
    // the last the pane gets.
    d.firstPages = {Trx5720::InfoPage};
    return d;
}

} // namespace

const ModelIdentity &ThisModelIdentity()
{
    static const ModelIdentity identity = Trx5720::Trx5720Identity();
    return identity;
}

const PluginModelDescription &ThisPluginModel()
{
    static const PluginModelDescription model = Describe();
    return model;
}
