/* GUX_cpuinfo_c.h: the processor probe behind the feature queries, and the cached results for the blitters and converters. */
#ifndef GUX_cpuinfo_c_h_
#define GUX_cpuinfo_c_h_

#include "GUX_stdinc.h"

/* Feature bits of the cached set. */
enum : Uint32 {
    GUX_CPU_HAS_RDTSC = 0x0001,
    GUX_CPU_HAS_ALTIVEC = 0x0002,
    GUX_CPU_HAS_MMX = 0x0004,
    GUX_CPU_HAS_3DNOW = 0x0008,
    GUX_CPU_HAS_SSE = 0x0010,
    GUX_CPU_HAS_SSE2 = 0x0020,
    GUX_CPU_HAS_SSE3 = 0x0040,
    GUX_CPU_HAS_SSE41 = 0x0080,
    GUX_CPU_HAS_SSE42 = 0x0100,
    GUX_CPU_HAS_AVX = 0x0200,
    GUX_CPU_HAS_AVX2 = 0x0400,
    GUX_CPU_HAS_NEON = 0x0800,
    GUX_CPU_HAS_AVX512F = 0x1000,
};

struct GUX_CPUIDRegs {
    Uint32 eax, ebx, ecx, edx;
};

/* Where the probe reads the processor from: the instructions themselves, or a test's table. */
struct GUX_CPUIDSource {
    bool (*has_cpuid)(void *ctx);
    GUX_CPUIDRegs (*cpuid)(void *ctx, Uint32 leaf, Uint32 subleaf);
    Uint64 (*xgetbv0)(void *ctx); /* extended control register 0 */
    void *ctx;
};
const GUX_CPUIDSource *GUX_HardwareCPUID(void);

struct GUX_CPUInfo {
    Uint32 features;       /* GUX_CPU_HAS_... bits */
    Uint32 simd_alignment; /* bytes */
    int cache_line_size;   /* bytes */
    char vendor[13];
};
/* Runs the whole probe against src. Pure: it only reads src. */
void GUX_ProbeCPU(const GUX_CPUIDSource *src, GUX_CPUInfo *info);

/* The process-wide answers, probed on first use. */
Uint32 GUX_GetCPUFeatures(void);
Uint32 GUX_GetSIMDAlignment(void);

/* Forgets the cached probe so that the next query probes again. For tests. */
void GUX_ResetCPUInfo(void);

/* Operating-system back end: logical processors (0 when unknown) and physical memory in
   bytes (0 when the system cannot tell). */
int GUX_SysGetCPUCount(void);
Uint64 GUX_SysGetPhysicalMemory(void);

#endif /* GUX_cpuinfo_c_h_ */
