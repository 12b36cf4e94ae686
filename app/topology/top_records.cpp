/*
 * Starts a default-constructed background record on the picture shipped in the program folder.
 */
#include "app/topology/top_records.h"

#include "platform/app_paths.h"

QString DefaultTopologyPicture()
{
    return AppPaths::ProgramFile(QStringLiteral("images/NorvaleLogo.jpg"));
}

CTopImage::CTopImage() : m_strPath(DefaultTopologyPicture()) {}
