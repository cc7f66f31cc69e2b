/* fuzz_joystick_guid.cpp: GUID text from outside (mapping strings, hints) must parse without
   reading past its end, and the parsed GUID must print back to text that parses to itself. */
#include "GUX.h"

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    /* The first byte picks the size of the output buffer; the rest is the text, in a heap
       block of exactly its length plus the terminator so that overreads are caught. */
    if (size == 0) {
        return 0;
    }
    const int cb = (int)(data[0] % 40) - 2;
    char *text = (char *)malloc(size);
    memcpy(text, data + 1, size - 1);
    text[size - 1] = '\0';

    const GUX_JoystickGUID guid = GUX_JoystickGetGUIDFromString(text);

    char full[33];
    GUX_JoystickGetGUIDString(guid, full, sizeof(full));
    if (strlen(full) != 32) {
        abort();
    }
    const GUX_JoystickGUID again = GUX_JoystickGetGUIDFromString(full);
    if (memcmp(guid.data, again.data, sizeof(guid.data)) != 0) {
        abort();
    }

    if (cb > 0) {
        char *out = (char *)malloc((size_t)cb);
        GUX_JoystickGetGUIDString(guid, out, cb);
        const size_t written = strnlen(out, (size_t)cb);
        if (written == (size_t)cb || written % 2 != 0 || memcmp(out, full, written) != 0) {
            abort();
        }
        free(out);
    } else {
        GUX_JoystickGetGUIDString(guid, nullptr, cb);
    }
    free(text);
    return 0;
}
