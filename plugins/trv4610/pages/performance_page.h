#pragma once

#include "plugins/shell/plugin_page.h"

class CNotifyComboBox;

// The Performance page; the frame chooses its radio before a refresh.
class CPerformancePage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CPerformancePage(QWidget *parent = nullptr);

    // Entry 0 the first radio, 1 the second.
    CNotifyComboBox *BandSelector() const;
    QStringList ConfigKeys() const override;
};
