// fuzz_qsort.cpp: sorts byte-coded arrays with byte-coded, possibly self-contradicting comparators; checks bounds and that no element is lost.
#include "GUX.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

namespace {

/* The comparator's verdicts come from the input itself, so it may contradict itself. */
const uint8_t *verdicts;
size_t verdict_count;
size_t verdict_at;
size_t element_size;

int GUXCALL CompareFromInput(const void *a, const void *b)
{
    if (verdict_count == 0) {
        return memcmp(a, b, element_size);
    }
    uint8_t v = verdicts[verdict_at++ % verdict_count];
    if (v < 0x80) {
        return memcmp(a, b, element_size); /* mostly consistent */
    }
    return int(v % 3) - 1;
}

int CompareBytes(const void *a, const void *b)
{
    return memcmp(a, b, element_size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3) {
        return 0;
    }
    element_size = size_t(data[0] % 40) + 1;
    size_t offset = data[1] & 3;
    size_t split = size_t(data[2]) * (size - 3) / 255;
    verdicts = data + 3;
    verdict_count = split;
    const uint8_t *elements = data + 3 + split;
    size_t count = (size - 3 - split) / element_size;
    if (count == 0) {
        return 0;
    }
    verdict_at = 0;
    /* An exact-size block at a chosen misalignment: ASan sees any access outside it. */
    unsigned char *buffer = static_cast<unsigned char *>(malloc(count * element_size + offset));
    unsigned char *base = buffer + offset;
    memcpy(base, elements, count * element_size);
    GUX_qsort(base, count, element_size, CompareFromInput);

    unsigned char *expect = static_cast<unsigned char *>(malloc(count * element_size));
    unsigned char *got = static_cast<unsigned char *>(malloc(count * element_size));
    memcpy(expect, elements, count * element_size);
    memcpy(got, base, count * element_size);
    qsort(expect, count, element_size, CompareBytes);
    qsort(got, count, element_size, CompareBytes);
    if (memcmp(expect, got, count * element_size) != 0) {
        abort(); /* an element was lost or duplicated */
    }
    if (verdict_count == 0) {
        for (size_t i = 1; i < count; ++i) {
            if (memcmp(base + (i - 1) * element_size, base + i * element_size, element_size) > 0) {
                abort(); /* a consistent comparator must give sorted output */
            }
        }
    }
    free(expect);
    free(got);
    free(buffer);
    return 0;
}
