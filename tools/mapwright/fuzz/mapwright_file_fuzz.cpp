// The topology editor's file reader on arbitrary bytes: it must refuse or
// read, never crash, and what it reads must write back and read again the
// same.
#include "tools/mapwright/mapwright_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const mapwright::MapwrightReadResult result = mapwright::ReadMapwright(bytes);
    if (result.error)
        return 0;
    const QByteArray written = mapwright::MapwrightBytes(result.contents);
    const mapwright::MapwrightReadResult again = mapwright::ReadMapwright(written);
    if (again.error || mapwright::MapwrightBytes(again.contents) != written)
        std::abort();
    return 0;
}
