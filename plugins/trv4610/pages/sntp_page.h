#pragma once

#include "plugins/shell/sntp_page.h"

// The SNTP page of the TRV-4610 family (plugins/shell/sntp_page.h) over
// its own objects; the daylight-saving file lies in the revision's folder.
class CSntpPage : public CSntpSettingsPage
{
    Q_OBJECT
public:
    explicit CSntpPage(QWidget *parent = nullptr);

    // "SNTPFile.RD" in the model's folder beside the plug-in's file.
    static QString DaylightFilePath();

protected:
    // The model's fixed time-out, where it has one, over the module's.
    void PrepareRequests() override;
};
