#pragma once

#include "app/topology/top_records.h"
#include "platform/binary_archive.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The topology file: one archive holding the list of topologies (the layout
// is in docs/topology.md). Only the classes "CTopView", "CTopComponent",
// "CTopStation" and "CDrawRect" of schema 0 are read, and only a station may
// appear twice (under two devices); anything else is refused.

// What a read gives: every topology read whole, and the error that stopped
// the read, if any (the topologies before it are kept).
struct TopologyReadResult
{
    TopologyList topologies;
    std::optional<CArchiveException> error;
};

TopologyReadResult ReadTopologies(BinaryArchiveReader &reader);
TopologyReadResult ReadTopologies(const QByteArray &bytes);
void WriteTopologies(BinaryArchiveWriter &writer, const TopologyList &topologies);
QByteArray TopologyBytes(const TopologyList &topologies);

// The file name a chosen name stands for: ".top" appended when its last
// path element has no ".".
QString TopologyFileName(const QString &chosen);

// Reads a topology file; a file that cannot be opened is an error at byte 0.
TopologyReadResult LoadTopologyFile(const QString &path);
// Writes the list into a temporary file beside `path` and renames it over
// `path`, so a failed save leaves the old file. Throws CArchiveException.
void SaveTopologyFile(const QString &path, const TopologyList &topologies);
