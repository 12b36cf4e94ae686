#pragma once

#include "plugins/shell/station_list_page.h"

namespace Trv6830 {

// The stations associated with the access point.
class CClientInfoPage : public CStationListPage
{
    Q_OBJECT
public:
    explicit CClientInfoPage(QWidget *parent = nullptr);
};

// The access points the radios reach as WDS links; links not connected are
// left out.
class CWdsInfoPage : public CStationListPage
{
    Q_OBJECT
public:
    explicit CWdsInfoPage(QWidget *parent = nullptr);
};

} // namespace Trv6830
