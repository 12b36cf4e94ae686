#include "app/topology/top_records.h"

#include "platform/app_paths.h"

QString DefaultTopologyPicture()
{
    return AppPaths::ProgramFile(QStringLiteral("images/NorvaleLogo.jpg"));
}

CTopImage::CTopImage() : m_strPath(DefaultTopologyPicture()) {}

bool IsCanvasSizeAllowed(int width, int height)
{
    const auto allowed = [](int side) { return side >= 0 && side <= kMaxCanvasSide; };
    return allowed(width) && allowed(height);
}
