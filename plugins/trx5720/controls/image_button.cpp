#include "plugins/trx5720/controls/image_button.h"

CImageButton::CImageButton(const QString &text, QWidget *parent, Mode mode) : QPushButton(text, parent)
{
    setCheckable(mode == CheckMode);
    // A click takes the focus, as a typed key would.
    setFocusPolicy(Qt::StrongFocus);
}
