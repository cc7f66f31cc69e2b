/* fuzz_hints.cpp: random sequences of hint operations, including callbacks that set, delete
   and clear while they run, must never touch freed memory or lose a consistent answer. */
#include "GUX.h"

#include <stddef.h>
#include <stdint.h>
#include <string.h>

namespace {

const char *const kNames[] = { "GUX_FUZZ_A", "GUX_FUZZ_B", "GUX_FUZZ_C" };
const char *const kValues[] = { "0", "1", "", "false", "a longer value to copy" };

const uint8_t *cursor;
const uint8_t *end;
int depth;

uint8_t Next()
{
    return cursor < end ? *cursor++ : 0;
}

void RunOne();

void GUXCALL Watch(void *userdata, const char *name, const char *oldValue, const char *newValue)
{
    /* Read both values: they must stay valid for the whole call. */
    size_t n = (oldValue ? strlen(oldValue) : 0) + (newValue ? strlen(newValue) : 0);
    (void)n;
    if (depth < 3 && (Next() & 3) == 0) {
        ++depth;
        RunOne();
        if (oldValue) {
            n += strlen(oldValue);
        }
        if (newValue) {
            n += strlen(newValue);
        }
        --depth;
    }
}

void RunOne()
{
    const uint8_t op = Next();
    const char *name = kNames[Next() % 3];
    const char *value = kValues[Next() % 5];
    void *userdata = (void *)(uintptr_t)(Next() % 2);
    switch (op % 7) {
    case 0: GUX_SetHint(name, value); break;
    case 1: GUX_SetHintWithPriority(name, value, (GUX_HintPriority)(Next() % 3)); break;
    case 2: {
        const char *got = GUX_GetHint(name);
        if (got) {
            (void)strlen(got);
        }
        break;
    }
    case 3: GUX_AddHintCallback(name, Watch, userdata); break;
    case 4: GUX_DelHintCallback(name, Watch, userdata); break;
    case 5: GUX_GetHintBoolean(name, GUX_TRUE); break;
    case 6:
        if ((Next() & 7) == 0) {
            GUX_ClearHints();
        }
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    cursor = data;
    end = data + size;
    depth = 0;
    while (cursor < end) {
        RunOne();
    }
    GUX_ClearHints();
    return 0;
}
