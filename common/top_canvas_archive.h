#pragma once

#include "common/top_canvas.h"
#include "platform/binary_archive.h"

// The canvas size as the topology files store it: height, then width (ints).
// A side outside 0 to kMaxCanvasSide is refused at the size's first byte: a
// canvas beyond the largest would be drawn and scrolled over sizes no view
// can handle.
inline CTopCanvas ReadTopCanvas(BinaryArchiveReader &reader)
{
    const qint64 at = reader.Position();
    CTopCanvas canvas;
    canvas.m_nHeight = reader.ReadInt();
    canvas.m_nWidth = reader.ReadInt();
    if (!IsCanvasSizeAllowed(canvas.m_nWidth, canvas.m_nHeight))
        throw CArchiveException(QStringLiteral("The canvas size %1 x %2 is outside 0 to %3 pixels a side")
                                    .arg(canvas.m_nWidth)
                                    .arg(canvas.m_nHeight)
                                    .arg(kMaxCanvasSide),
                                at);
    return canvas;
}

inline void WriteTopCanvas(BinaryArchiveWriter &writer, const CTopCanvas &canvas)
{
    writer.WriteInt(canvas.m_nHeight);
    writer.WriteInt(canvas.m_nWidth);
}
