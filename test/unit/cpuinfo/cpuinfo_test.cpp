// cpuinfo_test.cpp: the feature probe on synthetic processors, and the public queries on this one.
#include <gtest/gtest.h>

#include "GUX.h"
#include "cpuinfo/GUX_cpuinfo_c.h"

#include <string.h>

#include <thread>
#include <vector>

namespace {

/* A processor described by the few registers the probe reads. */
struct FakeCPU {
    // Added to the failure messages, since the table rows have no other name.
    const char *what;
    bool has_cpuid;
    Uint32 max_leaf;
    const char *vendor;
    Uint32 leaf1_ebx, leaf1_ecx, leaf1_edx;
    Uint64 xcr0;
    Uint32 leaf7_ebx;
    // The extended leaves have their own highest number, apart from max_leaf. ext1_edx and
    // ext5_ecx may be filled in even when max_ext puts them out of reach, to show that the probe
    // does not use them.
    Uint32 max_ext, ext1_edx, ext5_ecx;
    /* expected */
    Uint32 features;
    Uint32 alignment;
    int cache_line;
    // The two counters are mutable because the callbacks see the processor as const. The table
    // rows leave them out, which makes them start at zero.
    mutable int xgetbv_calls;
    mutable int bad_leaf_reads;
};

// Stands in for the CPUID instruction: ctx is the FakeCPU, and a leaf within range but not listed
// in the switch gives zeros.
GUX_CPUIDRegs FakeCPUID(void *ctx, Uint32 leaf, Uint32 subleaf)
{
    const FakeCPU &cpu = *static_cast<const FakeCPU *>(ctx);
    GUX_CPUIDRegs r = { 0, 0, 0, 0 };
    bool standard = leaf < 0x80000000u;
    // Leaf 0x80000000 is exempt because reading it is how the highest extended leaf is found. With
    // max_leaf 6, a read of leaf 7 is counted here.
    if ((standard && leaf > cpu.max_leaf) || (!standard && leaf != 0x80000000u && leaf > cpu.max_ext)) {
        ++cpu.bad_leaf_reads; /* real processors answer these with another leaf's data */
        // Nearly all bits are set, so a probe that trusted this answer would also report features
        // the row does not expect.
        return GUX_CPUIDRegs{ 0xDEADBEEF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF };
    }
    switch (leaf) {
    case 0:
        r.eax = cpu.max_leaf;
        // The vendor string is spread over EBX, EDX and ECX in that order, so "GenuineIntel" is
        // split into "Genu", "ineI" and "ntel".
        memcpy(&r.ebx, cpu.vendor + 0, 4);
        memcpy(&r.edx, cpu.vendor + 4, 4);
        memcpy(&r.ecx, cpu.vendor + 8, 4);
        break;
    case 1: r = { 0x000306C3, cpu.leaf1_ebx, cpu.leaf1_ecx, cpu.leaf1_edx }; break;
    // The feature bits of leaf 7 are in subleaf 0, so asking for another subleaf gives no AVX2.
    case 7: r.ebx = subleaf == 0 ? cpu.leaf7_ebx : 0; break;
    case 0x80000000u: r.eax = cpu.max_ext; break;
    case 0x80000001u: r.edx = cpu.ext1_edx; break;
    case 0x80000005u: r.ecx = cpu.ext5_ecx; break;
    }
    return r;
}

// Counted because the instruction faults on a processor whose OSXSAVE bit is clear, so the probe
// may call it only after checking that bit.
Uint64 FakeXGETBV(void *ctx)
{
    const FakeCPU &cpu = *static_cast<const FakeCPU *>(ctx);
    ++cpu.xgetbv_calls;
    return cpu.xcr0;
}

bool FakeHasCPUID(void *ctx)
{
    return static_cast<const FakeCPU *>(ctx)->has_cpuid;
}

constexpr Uint32 TSC = 1u << 4, MMX = 1u << 23, SSE = 1u << 25, SSE2 = 1u << 26;      /* leaf 1 edx */
constexpr Uint32 SSE3 = 1u << 0, SSE41 = 1u << 19, SSE42 = 1u << 20;                  /* leaf 1 ecx */
constexpr Uint32 OSXSAVE = 1u << 27, AVX = 1u << 28;
constexpr Uint32 AVX2 = 1u << 5, AVX512F = 1u << 16;                                  /* leaf 7 ebx */
constexpr Uint32 NOW3D = 1u << 31;                                                    /* ext 1 edx */
// Leaf 1 gives the line size in bits 8 to 15 of EBX, in units of 8 bytes.
constexpr Uint32 CLFLUSH8 = 8u << 8;                                                  /* 8 x 8 = 64 */
constexpr Uint32 BASE_EDX = TSC | MMX | SSE | SSE2;
constexpr Uint32 BASE_ECX = SSE3 | SSE41 | SSE42;
// The features expected from BASE_EDX and BASE_ECX together; a bit added to either needs its
// counterpart here.
constexpr Uint32 BASE_BITS = GUX_CPU_HAS_RDTSC | GUX_CPU_HAS_MMX | GUX_CPU_HAS_SSE | GUX_CPU_HAS_SSE2 |
                             GUX_CPU_HAS_SSE3 | GUX_CPU_HAS_SSE41 | GUX_CPU_HAS_SSE42;

// Rows follow the field order of FakeCPU and end with the expected features, alignment and line
// size. When nothing is known the last two are 4 and 128. AVX needs XCR0 bits 1 and 2, so 0x7
// passes and 0x3 does not. AVX-512 also needs bits 5 to 7, so 0xE7 passes and 0x67 does not. AMD
// rows take the line size from extended leaf 5, and an unrecognised vendor gets 128 even with
// CLFLUSH8 set.
const FakeCPU kCPUs[] = {
    { "no CPUID at all", false, 0, "GenuineIntel", 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 128 },
    { "highest leaf 0", true, 0, "GenuineIntel", CLFLUSH8, BASE_ECX, BASE_EDX, 0, 0, 0, 0, 0, 0, 4, 128 },
    { "highest leaf negative", true, 0x80000001u, "GenuineIntel", CLFLUSH8, BASE_ECX, BASE_EDX, 0, 0, 0, 0, 0, 0, 4, 128 },
    { "SSE4.2 without AVX", true, 6, "GenuineIntel", CLFLUSH8, BASE_ECX, BASE_EDX, 0, 0, 0x80000008u, 0, 0, BASE_BITS, 16, 64 },
    { "AVX2 with YMM saved", true, 7, "GenuineIntel", CLFLUSH8, BASE_ECX | OSXSAVE | AVX, BASE_EDX, 0x7, AVX2, 0x80000008u, 0, 0,
      BASE_BITS | GUX_CPU_HAS_AVX | GUX_CPU_HAS_AVX2, 32, 64 },
    { "AVX but YMM not saved", true, 7, "GenuineIntel", CLFLUSH8, BASE_ECX | OSXSAVE | AVX, BASE_EDX, 0x3, AVX2, 0x80000008u, 0, 0, BASE_BITS, 16, 64 },
    { "AVX without OSXSAVE: no XGETBV", true, 7, "GenuineIntel", CLFLUSH8, BASE_ECX | AVX, BASE_EDX, 0x7, AVX2, 0x80000008u, 0, 0, BASE_BITS, 16, 64 },
    { "AVX2 bit but highest leaf 6", true, 6, "GenuineIntel", CLFLUSH8, BASE_ECX | OSXSAVE | AVX, BASE_EDX, 0x7, AVX2, 0x80000008u, 0, 0,
      BASE_BITS | GUX_CPU_HAS_AVX, 32, 64 },
    { "AVX-512F with ZMM saved", true, 7, "GenuineIntel", CLFLUSH8, BASE_ECX | OSXSAVE | AVX, BASE_EDX, 0xE7, AVX2 | AVX512F, 0x80000008u, 0, 0,
      BASE_BITS | GUX_CPU_HAS_AVX | GUX_CPU_HAS_AVX2 | GUX_CPU_HAS_AVX512F, 64, 64 },
    { "AVX-512F, one ZMM bit missing", true, 7, "GenuineIntel", CLFLUSH8, BASE_ECX | OSXSAVE | AVX, BASE_EDX, 0x67, AVX2 | AVX512F, 0x80000008u, 0, 0,
      BASE_BITS | GUX_CPU_HAS_AVX | GUX_CPU_HAS_AVX2, 32, 64 },
    { "old AMD: MMX and 3DNow!", true, 1, "AuthenticAMD", 0, 0, TSC | MMX, 0, 0, 0x80000005u, NOW3D, 32,
      GUX_CPU_HAS_RDTSC | GUX_CPU_HAS_MMX | GUX_CPU_HAS_3DNOW, 8, 32 },
    { "3DNow! only", true, 1, "AuthenticAMD", 0, 0, 0, 0, 0, 0x80000005u, NOW3D, 64, GUX_CPU_HAS_3DNOW, 8, 64 },
    { "AMD without extended leaves", true, 1, "AuthenticAMD", 0, 0, TSC, 0, 0, 0x80000000u, NOW3D, 64, GUX_CPU_HAS_RDTSC, 4, 128 },
    { "Intel reporting no line size", true, 1, "GenuineIntel", 0, 0, BASE_EDX, 0, 0, 0x80000008u, 0, 0,
      GUX_CPU_HAS_RDTSC | GUX_CPU_HAS_MMX | GUX_CPU_HAS_SSE | GUX_CPU_HAS_SSE2, 16, 128 },
    { "unrecognised vendor", true, 1, "CyrixInstead", CLFLUSH8, 0, BASE_EDX, 0, 0, 0x80000008u, 0, 0,
      GUX_CPU_HAS_RDTSC | GUX_CPU_HAS_MMX | GUX_CPU_HAS_SSE | GUX_CPU_HAS_SSE2, 16, 128 },
};

TEST(CpuinfoTest, ProbeOfSyntheticProcessors)
{
    for (const FakeCPU &cpu : kCPUs) {
        // The table is shared and its counters are mutable, so they are reset in case the test is
        // repeated within one process.
        cpu.xgetbv_calls = cpu.bad_leaf_reads = 0;
        // The const_cast is needed just to fit the void pointer; the callbacks turn it back into a
        // const FakeCPU.
        GUX_CPUIDSource src = { FakeHasCPUID, FakeCPUID, FakeXGETBV, const_cast<FakeCPU *>(&cpu) };
        GUX_CPUInfo info;
        GUX_ProbeCPU(&src, &info);
        EXPECT_EQ(info.features, cpu.features) << cpu.what;
        EXPECT_EQ(info.simd_alignment, cpu.alignment) << cpu.what;
        EXPECT_EQ(info.cache_line_size, cpu.cache_line) << cpu.what;
        EXPECT_EQ(cpu.bad_leaf_reads, 0) << cpu.what;
        // The highest leaf is compared as signed, so 0x80000001 counts as negative and leaf 1 is
        // then off limits, as it is when the highest leaf is 0.
        bool may_xgetbv = cpu.has_cpuid && Sint32(cpu.max_leaf) > 0 && (cpu.leaf1_ecx & OSXSAVE);
        // An upper bound, not an exact count: the probe is free to skip XGETBV when nothing
        // depends on it.
        EXPECT_LE(cpu.xgetbv_calls, may_xgetbv ? 1 : 0) << cpu.what;
        bool vendor_known = cpu.has_cpuid && Sint32(cpu.max_leaf) > 0;
        // The vendor is expected as "Unknown" even where leaf 0 could be read, unless a leaf above
        // 0 exists.
        EXPECT_STREQ(info.vendor, vendor_known ? cpu.vendor : "Unknown") << cpu.what;
    }
}

#if defined(__i386__) || defined(__x86_64__)
TEST(CpuinfoTest, QueriesAgreeWithTheCompilersOwnProbe)
{
    struct Query {
        const char *name;
        GUX_bool (*has)(void);
        bool expected;
    };
    // Fills the table that __builtin_cpu_supports reads.
    __builtin_cpu_init();
    const Query queries[] = {
        { "mmx", GUX_HasMMX, __builtin_cpu_supports("mmx") != 0 },
        { "sse", GUX_HasSSE, __builtin_cpu_supports("sse") != 0 },
        { "sse2", GUX_HasSSE2, __builtin_cpu_supports("sse2") != 0 },
        { "sse3", GUX_HasSSE3, __builtin_cpu_supports("sse3") != 0 },
        { "sse4.1", GUX_HasSSE41, __builtin_cpu_supports("sse4.1") != 0 },
        { "sse4.2", GUX_HasSSE42, __builtin_cpu_supports("sse4.2") != 0 },
        { "avx", GUX_HasAVX, __builtin_cpu_supports("avx") != 0 },
        { "avx2", GUX_HasAVX2, __builtin_cpu_supports("avx2") != 0 },
        { "avx512f", GUX_HasAVX512F, __builtin_cpu_supports("avx512f") != 0 },
        { "altivec", GUX_HasAltiVec, false },
        { "neon", GUX_HasNEON, false },
    };
    for (const Query &q : queries) {
        EXPECT_EQ(q.has() == GUX_TRUE, q.expected) << q.name;
        // A query that returned the masked feature bit itself would be true in C but not equal to
        // GUX_TRUE, so the value must be exactly 0 or 1.
        EXPECT_TRUE(q.has() == 0 || q.has() == 1) << q.name;
    }
#ifdef __x86_64__
    // SSE and SSE2 belong to the x86-64 baseline, so these hold on any such machine, and with them
    // an alignment of at least 16 bytes.
    EXPECT_EQ(GUX_HasSSE(), GUX_TRUE);
    EXPECT_EQ(GUX_HasSSE2(), GUX_TRUE);
    EXPECT_GE(GUX_GetSIMDAlignment(), 16u);
#endif
    // The exact size depends on the machine, so just a plausible range is checked.
    int line = GUX_GetCPUCacheLineSize();
    EXPECT_TRUE(line >= 16 && line <= 256) << line;
}
#endif

TEST(CpuinfoTest, RacingFirstCallersAllSeeTheFullProbe)
{
    GUX_CPUInfo expected;
    // Probes the hardware directly into a local result, which gives a reference that does not come
    // from the cached state under test.
    GUX_ProbeCPU(GUX_HardwareCPUID(), &expected);
    for (int round = 0; round < 20; ++round) {
        // Drops the cached result so that each round races on a first use again. It runs while no
        // worker exists, since the previous round's threads have been joined.
        GUX_ResetCPUInfo();
        std::vector<std::thread> threads;
        std::vector<Uint32> seen(8), aligned(8);
        std::vector<int> lines(8);
        for (size_t t = 0; t < seen.size(); ++t) {
            // The index is captured by value because the loop changes it while threads run. Each
            // thread writes its own elements, so the vectors need no lock; the references stay
            // valid because the threads are joined within the round.
            threads.emplace_back([&, t] {
                seen[t] = GUX_GetCPUFeatures();
                aligned[t] = GUX_GetSIMDAlignment();
                lines[t] = GUX_GetCPUCacheLineSize();
            });
        }
        // All joins come before the first ASSERT. They make the results visible to this thread,
        // and an early return with a joinable thread left would terminate the program.
        for (std::thread &t : threads) {
            t.join();
        }
        for (size_t t = 0; t < seen.size(); ++t) {
            // A caller that saw the cache half filled would show up here as a value differing from
            // the direct probe.
            ASSERT_EQ(seen[t], expected.features);
            ASSERT_EQ(aligned[t], expected.simd_alignment);
            ASSERT_EQ(lines[t], expected.cache_line_size);
        }
    }
}

TEST(CpuinfoTest, CountAndMemoryOfThisMachine)
{
    int count = GUX_GetCPUCount();
    EXPECT_GE(count, 1);
    // The answer depends on the machine, so besides a lower limit the test can ask only that a
    // second call agrees with the first; the memory size below is treated the same way.
    EXPECT_EQ(GUX_GetCPUCount(), count);
    int ram = GUX_GetSystemRAM();
    EXPECT_GT(ram, 16);
    EXPECT_EQ(GUX_GetSystemRAM(), ram);
}

} // namespace
