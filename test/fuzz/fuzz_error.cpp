/* fuzz_error.cpp: formatting a stored error from an arbitrary key and arguments. Whatever the
   key says, the text stays inside the buffer, is terminated, and no stored argument past the
   record's count is read. */
#include "GUX.h"
#include "GUX_error_c.h"
#include "thread/GUX_thread_c.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2) {
        return 0;
    }
    GUX_error *error = GUX_GetErrBuf();
    *error = GUX_error{};
    error->error = 1;
    error->argc = data[0] % (GUX_ERROR_MAXARGS + 1);
    /* mostly the full buffer, sometimes a small one that overruns */
    const int maxlen = data[1] < 128 ? GUX_ERRBUFSIZE : 1 + data[1] % 64;
    data += 2;
    size -= 2;
    size_t keylen = size < sizeof(error->key) - 1 ? size : sizeof(error->key) - 1;
    memcpy(error->key, data, keylen);
    /* Arguments: whatever follows the key, each string argument terminated inside its buffer
       as storing guarantees. */
    for (int i = 0; i < error->argc; ++i) {
        size_t at = keylen + (size_t)i * 16;
        if (at < size) {
            size_t n = size - at < sizeof(error->args[i].buf) ? size - at : sizeof(error->args[i].buf);
            memcpy(error->args[i].buf, data + at, n);
        }
        error->args[i].buf[sizeof(error->args[i].buf) - 1] = '\0';
    }
    static char out[GUX_ERRBUFSIZE + 16];
    memset(out, 'X', sizeof(out));
    GUX_GetErrorMsg(out, maxlen);
    const void *nul = memchr(out, '\0', (size_t)maxlen);
    if (!nul) {
        __builtin_trap();
    }
    for (size_t i = (size_t)maxlen; i < sizeof(out); ++i) {
        if (out[i] != 'X') {
            __builtin_trap(); /* written past the buffer */
        }
    }
    return 0;
}
