/* GUX_cpuinfo.cpp: instruction-set extensions, cache line, processor count and memory size, probed once. */
#include "GUX_internal.h"
#include "cpuinfo/GUX_cpuinfo_c.h"

#include <atomic>
#include <string.h>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#define GUX_CPU_X86 1
#endif

namespace {

/* ---- the processor itself ---- */

#ifdef GUX_CPU_X86
bool HardwareHasCPUID(void *)
{
#ifdef __x86_64__
    return true;
#else
    /* CPUID exists when the ID flag (bit 21) of EFLAGS can be toggled. */
    Uint32 before, after;
    __asm__ volatile("pushfl\n\t"
                     "pushfl\n\t"
                     "popl %0\n\t"
                     "movl %0, %1\n\t"
                     "xorl $0x200000, %0\n\t"
                     "pushl %0\n\t"
                     "popfl\n\t"
                     "pushfl\n\t"
                     "popl %0\n\t"
                     "popfl"
                     : "=&r"(after), "=&r"(before)
                     :
                     : "cc");
    return ((before ^ after) & 0x200000) != 0;
#endif
}

GUX_CPUIDRegs HardwareCPUID(void *, Uint32 leaf, Uint32 subleaf)
{
    GUX_CPUIDRegs r;
    __cpuid_count(leaf, subleaf, r.eax, r.ebx, r.ecx, r.edx);
    return r;
}

Uint64 HardwareXGETBV0(void *)
{
    Uint32 lo, hi;
    /* Encoded by hand: the mnemonic needs the XSAVE target flag, the probe must not. */
    __asm__ volatile(".byte 0x0f, 0x01, 0xd0" : "=a"(lo), "=d"(hi) : "c"(0));
    return (Uint64(hi) << 32) | lo;
}
#else
bool HardwareHasCPUID(void *) { return false; }
GUX_CPUIDRegs HardwareCPUID(void *, Uint32, Uint32) { return GUX_CPUIDRegs{ 0, 0, 0, 0 }; }
Uint64 HardwareXGETBV0(void *) { return 0; }
#endif

const GUX_CPUIDSource hardware = { HardwareHasCPUID, HardwareCPUID, HardwareXGETBV0, nullptr };

inline bool Bit(Uint32 reg, int bit) { return (reg >> bit) & 1; }

} // namespace

const GUX_CPUIDSource *GUX_HardwareCPUID(void)
{
    return &hardware;
}

void GUX_ProbeCPU(const GUX_CPUIDSource *src, GUX_CPUInfo *info)
{
    memset(info, 0, sizeof(*info));
    strcpy(info->vendor, "Unknown");

    /* The probe: leaf 0, leaf 1 and the register state the system saves. */
    Sint32 max_leaf = 0;
    GUX_CPUIDRegs leaf1 = { 0, 0, 0, 0 };
    bool os_ymm = false;
    bool os_zmm = false;
    if (src->has_cpuid(src->ctx)) {
        GUX_CPUIDRegs leaf0 = src->cpuid(src->ctx, 0, 0);
        max_leaf = Sint32(leaf0.eax);
        if (max_leaf > 0) {
            memcpy(info->vendor + 0, &leaf0.ebx, 4);
            memcpy(info->vendor + 4, &leaf0.edx, 4);
            memcpy(info->vendor + 8, &leaf0.ecx, 4);
            info->vendor[12] = '\0';
            leaf1 = src->cpuid(src->ctx, 1, 0);
            if (Bit(leaf1.ecx, 27)) { /* OSXSAVE: XGETBV may be executed */
                Uint64 xcr0 = src->xgetbv0(src->ctx);
                os_ymm = (xcr0 & 0x6) == 0x6;
                os_zmm = os_ymm && (xcr0 & 0xE0) == 0xE0;
            }
        }
    }
    Uint32 max_ext = 0;
    if (max_leaf > 0) {
        max_ext = src->cpuid(src->ctx, 0x80000000u, 0).eax;
    }
    GUX_CPUIDRegs leaf7 = { 0, 0, 0, 0 };
    if (max_leaf >= 7) {
        leaf7 = src->cpuid(src->ctx, 7, 0);
    }

    /* The feature set, in table order, raising the alignment as features turn up. */
    Uint32 f = 0;
    Uint32 align = 4;
    auto add = [&](bool present, Uint32 bit, Uint32 alignment) {
        if (present) {
            f |= bit;
            if (alignment > align) {
                align = alignment;
            }
        }
    };
    add(Bit(leaf1.edx, 4), GUX_CPU_HAS_RDTSC, 0);
    add(Bit(leaf1.edx, 23), GUX_CPU_HAS_MMX, 8);
    add(max_ext > 0x80000000u && Bit(src->cpuid(src->ctx, 0x80000001u, 0).edx, 31), GUX_CPU_HAS_3DNOW, 8);
    add(Bit(leaf1.edx, 25), GUX_CPU_HAS_SSE, 16);
    add(Bit(leaf1.edx, 26), GUX_CPU_HAS_SSE2, 16);
    add(Bit(leaf1.ecx, 0), GUX_CPU_HAS_SSE3, 16);
    add(Bit(leaf1.ecx, 19), GUX_CPU_HAS_SSE41, 16);
    add(Bit(leaf1.ecx, 20), GUX_CPU_HAS_SSE42, 16);
    add(Bit(leaf1.ecx, 28) && os_ymm, GUX_CPU_HAS_AVX, 32);
    add(Bit(leaf7.ebx, 5) && os_ymm, GUX_CPU_HAS_AVX2, 32);
    add(Bit(leaf7.ebx, 16) && os_zmm, GUX_CPU_HAS_AVX512F, 64);
    info->features = f;
    info->simd_alignment = align;

    /* Cache line. A vendor leaf that is missing or reports 0 falls back to the safe guess:
       callers align and divide by this value. */
    int line = 0;
    if (strcmp(info->vendor, "GenuineIntel") == 0) {
        line = int((leaf1.ebx >> 8) & 0xFF) * 8;
    } else if (strcmp(info->vendor, "AuthenticAMD") == 0 && max_ext >= 0x80000005u) {
        line = int(src->cpuid(src->ctx, 0x80000005u, 0).ecx & 0xFF);
    }
    info->cache_line_size = line > 0 ? line : 128;
}

/* ---- the process-wide cache ---- */

namespace {

/* The whole probe result in one word, published with release ordering only once complete,
   so that a racing first caller either probes itself or sees every field. */
constexpr Uint64 kProbed = Uint64(1) << 63;
std::atomic<Uint64> cached_probe{ 0 };
std::atomic<int> cached_cpu_count{ 0 };
std::atomic<int> cached_ram_mib{ 0 };

Uint64 Probe()
{
    Uint64 word = cached_probe.load(std::memory_order_acquire);
    if (word & kProbed) {
        return word;
    }
    GUX_CPUInfo info;
    GUX_ProbeCPU(GUX_HardwareCPUID(), &info);
    word = kProbed | Uint64(info.features & 0xFFFF) | (Uint64(info.simd_alignment & 0xFF) << 16) |
           (Uint64(Uint32(info.cache_line_size) & 0xFFFF) << 24);
    cached_probe.store(word, std::memory_order_release);
    return word;
}

inline GUX_bool Has(Uint32 bit)
{
    return (GUX_GetCPUFeatures() & bit) ? GUX_TRUE : GUX_FALSE;
}

} // namespace

Uint32 GUX_GetCPUFeatures(void)
{
    return Uint32(Probe() & 0xFFFF);
}

Uint32 GUX_GetSIMDAlignment(void)
{
    return Uint32((Probe() >> 16) & 0xFF);
}

void GUX_ResetCPUInfo(void)
{
    cached_probe.store(0, std::memory_order_release);
    cached_cpu_count.store(0, std::memory_order_release);
    cached_ram_mib.store(0, std::memory_order_release);
}

int GUX_GetCPUCacheLineSize(void)
{
    return int((Probe() >> 24) & 0xFFFF);
}

GUX_bool GUX_HasRDTSC(void) { return Has(GUX_CPU_HAS_RDTSC); }
GUX_bool GUX_HasAltiVec(void) { return Has(GUX_CPU_HAS_ALTIVEC); }
GUX_bool GUX_HasMMX(void) { return Has(GUX_CPU_HAS_MMX); }
GUX_bool GUX_Has3DNow(void) { return Has(GUX_CPU_HAS_3DNOW); }
GUX_bool GUX_HasSSE(void) { return Has(GUX_CPU_HAS_SSE); }
GUX_bool GUX_HasSSE2(void) { return Has(GUX_CPU_HAS_SSE2); }
GUX_bool GUX_HasSSE3(void) { return Has(GUX_CPU_HAS_SSE3); }
GUX_bool GUX_HasSSE41(void) { return Has(GUX_CPU_HAS_SSE41); }
GUX_bool GUX_HasSSE42(void) { return Has(GUX_CPU_HAS_SSE42); }
GUX_bool GUX_HasAVX(void) { return Has(GUX_CPU_HAS_AVX); }
GUX_bool GUX_HasAVX2(void) { return Has(GUX_CPU_HAS_AVX2); }
GUX_bool GUX_HasAVX512F(void) { return Has(GUX_CPU_HAS_AVX512F); }
GUX_bool GUX_HasNEON(void) { return Has(GUX_CPU_HAS_NEON); }

int GUX_GetCPUCount(void)
{
    int count = cached_cpu_count.load(std::memory_order_acquire);
    if (count == 0) {
        count = GUX_SysGetCPUCount();
        if (count < 1) {
            count = 1;
        }
        cached_cpu_count.store(count, std::memory_order_release);
    }
    return count;
}

int GUX_GetSystemRAM(void)
{
    int mib = cached_ram_mib.load(std::memory_order_acquire);
    if (mib == 0) {
        Uint64 total = GUX_SysGetPhysicalMemory() >> 20;
        mib = total > 0x7FFFFFFF ? 0x7FFFFFFF : int(total);
        /* Cached only once the system has answered; 0 means ask again next time. */
        cached_ram_mib.store(mib, std::memory_order_release);
    }
    return mib;
}
