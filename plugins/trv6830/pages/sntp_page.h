#pragma once

#include "plugins/shell/sntp_page.h"

namespace Trv6830 {

// The SNTP page (plugins/shell/sntp_page.h) over the profile's objects; the
// daylight-saving file lies in the profile's model folder.
class CSntpPage : public CSntpSettingsPage
{
    Q_OBJECT
public:
    explicit CSntpPage(QWidget *parent = nullptr);

protected:
    // The family's address rule (page_rules.h).
    bool IsValidServer(const QString &address) const override;
};

} // namespace Trv6830
