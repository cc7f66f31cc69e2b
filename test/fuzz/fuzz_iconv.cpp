// fuzz_iconv.cpp: GUX_iconv_string between every pair of encodings on arbitrary bytes: no
// crash, no overrun, and every result terminated.
#include "GUX.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

namespace {

const char *const kNames[] = {"ASCII", "ISO-8859-1", "UTF-8", "UTF-16", "UTF-16BE", "UTF-16LE", "UTF-32", "UTF-32BE",
                              "UTF-32LE", "UCS-2", "UCS-2LE", "UCS-4", "UCS-4LE", "WCHAR_T"};
constexpr size_t kCount = sizeof(kNames) / sizeof(kNames[0]);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1) {
        return 0;
    }
    /* The first byte picks the pair; the rest is the text, in an exact-size copy so that any
       read past its end is caught. */
    const size_t from = data[0] % kCount, to = (data[0] / kCount) % kCount;
    const size_t len = size - 1;
    char *text = (char *)malloc(len ? len : 1);
    memcpy(text, data + 1, len);
    char *out = GUX_iconv_string(kNames[to], kNames[from], text, len);
    if (!out) {
        abort();
    }
    /* Scan for the terminator: four zero bytes end any encoding, and the scan stays within
       the allocation only if the result was terminated. */
    size_t i = 0;
    while (out[i] || out[i + 1] || out[i + 2] || out[i + 3]) {
        ++i;
    }
    GUX_free(out);
    free(text);
    return 0;
}
