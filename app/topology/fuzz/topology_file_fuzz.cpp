// The topology file reader on arbitrary bytes: it must refuse or read, never
// crash, and what it reads must write back and read again the same.
#include "app/topology/topology_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const TopologyReadResult result = ReadTopologies(bytes);
    const QByteArray written = TopologyBytes(result.topologies);
    const TopologyReadResult again = ReadTopologies(written);
    if (again.error || again.topologies.size() != result.topologies.size() || TopologyBytes(again.topologies) != written)
        std::abort();
    return 0;
}
