#pragma once

#include "plugins/shell/plugin_page.h"

namespace Trv6830 {

// The window's pages whose settings come later: each shows its title and,
// shown, reads nothing but the connection test.
class CTitlePage : public CPluginPage
{
    Q_OBJECT
public:
    CTitlePage(const char *title, QWidget *parent) : CPluginPage(QLatin1String(title), parent) {}
};

} // namespace Trv6830
