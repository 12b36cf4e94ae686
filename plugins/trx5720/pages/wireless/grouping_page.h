#pragma once

#include "plugins/shell/grouping_page.h"

namespace Trx5720 {

// The Grouping page: the shell's load-balance page over this model's
// objects (load balance and user limit of the performance table, no link
// integration). The window makes it without bar item or menu command.
class CGroupingPage : public CGroupingSettingsPage
{
    Q_OBJECT
public:
    explicit CGroupingPage(QWidget *parent = nullptr);
};

} // namespace Trx5720
