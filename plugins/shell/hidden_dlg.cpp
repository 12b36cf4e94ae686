#include "plugins/shell/hidden_dlg.h"

#include "plugins/shell/plugin_frame.h"

#include <QLabel>

namespace {

// The static text's place: 7 dialog units in from the top-left corner.
constexpr QPoint kHiddenStaticAt(11, 11);

} // namespace

CHiddenDlg::CHiddenDlg(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Dialog"));
    resize(CPluginFrame::kDesignedSize);
    auto *text = new QLabel(QStringLiteral("Static"), this);
    text->move(kHiddenStaticAt);
}
