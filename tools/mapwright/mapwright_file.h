#pragma once

#include "platform/binary_archive.h"
#include "tools/mapwright/mapwright_model.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The topology editor's ".top" file: one archive holding the node list and
// the page list (the layout is in docs/mapwright.md). Texts are GBK. Only
// the classes "CTopNode", "CTopView" and "CTopComponent" of schema 0 are
// read, each object once, and places are finite numbers; anything else is
// refused with the byte offset. Bytes after the page list are not read.
namespace mapwright {

// What a read gives: the whole contents, or the error that stopped the read
// and empty contents (a document is never opened half).
struct MapwrightReadResult
{
    MapwrightContents contents;
    std::optional<CArchiveException> error;
    // With an error: the bytes are the main program's topology file (the
    // same ".top" ending, another layout), not one of the editor's own.
    bool mainProgramTopology = false;
};

MapwrightReadResult ReadMapwright(const QByteArray &bytes);
// The file's bytes. Throws CArchiveException for a text GBK cannot hold.
QByteArray MapwrightBytes(const MapwrightContents &contents);

// Reads a file; a file that cannot be opened is an error at byte 0.
MapwrightReadResult LoadMapwrightFile(const QString &path);
// Writes a temporary file beside `path` and renames it over `path`, so a
// failed save leaves the old file. Throws CArchiveException.
void SaveMapwrightFile(const QString &path, const MapwrightContents &contents);

} // namespace mapwright
