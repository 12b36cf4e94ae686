#pragma once

#include "platform/platform_export.h"

#include <QSaveFile>

#include <sys/types.h>

// A QSaveFile whose file inside the data folder is owner-only (0600) from
// its creation, whether it is new or replaces one of a wider mode, and whose
// folders there lose their group and other bits. QSaveFile gives a new file
// the usual mode and a file that exists that file's mode: so before it makes
// its temporary file, a missing target inside the data folder is created
// empty and owner-only, and the temporary file that will replace the target
// is made owner-only before anything is written into it. A save that does
// not commit takes the empty file away again. Outside the data folder it
// saves as QSaveFile does (a replaced file keeps its mode).
class AWPLATFORM_EXPORT CDataFolderSaveFile : public QSaveFile
{
public:
    explicit CDataFolderSaveFile(const QString &name);
    ~CDataFolderSaveFile() override;

    bool open(OpenMode mode) override;

private:
    void RemovePlaceholder();

    // The empty file this save made, while it may still be there.
    bool m_placed = false;
    dev_t m_placedDevice = 0;
    ino_t m_placedInode = 0;
};
