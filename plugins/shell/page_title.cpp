#include "plugins/shell/page_title.h"

namespace {

constexpr int kTitleHeight = 20;
constexpr char kFirstText[] = "my";

} // namespace

CPageTitle::CPageTitle(QWidget *parent) : QLabel(QLatin1String(kFirstText), parent)
{
    setObjectName(QStringLiteral("pageTitle"));
    setAlignment(Qt::AlignCenter);
    setFixedHeight(kTitleHeight);
    QFont titleFont = font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    setFont(titleFont);
}
