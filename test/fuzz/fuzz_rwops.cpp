/* fuzz_rwops.cpp: a file stream and a memory stream over the same bytes, driven through the
   same operations chosen by the input; any difference in a result or in the final bytes is a
   fault. */
#include "GUX.h"
#include "../unit/file/rwops_lockstep.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

const std::string &ScratchFile()
{
    static const std::string path = "/tmp/gux_fuzz_rwops_" + std::to_string(getpid()) + ".bin";
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2) {
        return 0;
    }
    /* The first two bytes size the block (1 to 4096 bytes), the following ones fill it, and
       everything after them chooses the operations. */
    const size_t memsize = 1 + (((size_t)data[0] << 8 | data[1]) % 4096);
    data += 2;
    size -= 2;
    Uint8 *block = static_cast<Uint8 *>(std::malloc(memsize));
    for (size_t i = 0; i < memsize; ++i) {
        block[i] = size ? data[i % size] : (Uint8)i;
    }

    GUX_RWops *file = GUX_RWFromFile(ScratchFile().c_str(), "w+");
    if (!file || file->write(file, block, memsize, 1) != 1 || file->seek(file, 0, GUX_SEEK_FROM_START) != 0) {
        std::fprintf(stderr, "cannot prepare %s: %s\n", ScratchFile().c_str(), GUX_GetError());
        std::abort();
    }
    GUX_RWops *mem = GUX_RWFromMem(block, (int)memsize);

    size_t at = 0;
    auto next = [&]() -> uint32_t {
        uint32_t v = 0;
        for (int i = 0; i < 2 && at < size; ++i) {
            v = v << 8 | data[at++];
        }
        return v;
    };
    char why[256] = {};
    const size_t steps = size / 3 + 1;
    if (!rwops_lockstep::Run(file, mem, memsize, next, steps, why, sizeof(why)) ||
        !rwops_lockstep::SameContent(file, block, memsize, why, sizeof(why))) {
        std::fprintf(stderr, "file and memory streams disagree: %s\n", why);
        std::abort();
    }
    file->close(file);
    mem->close(mem);
    std::free(block);
    return 0;
}
