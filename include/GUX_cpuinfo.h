/* GUX_cpuinfo.h: processor count, cache line, memory size and instruction-set extensions. */
#ifndef GUX_cpuinfo_h_
#define GUX_cpuinfo_h_

#include "GUX_stdinc.h"

#ifdef __cplusplus
extern "C" {
#endif

extern GUX_DECLSPEC int GUXCALL GUX_GetCPUCount(void);
/* L1 data cache line, in bytes. */
extern GUX_DECLSPEC int GUXCALL GUX_GetCPUCacheLineSize(void);

/* Each extension counts only when the operating system also saves the registers it uses. */
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_HasRDTSC(void);
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_HasAltiVec(void);
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_HasMMX(void);
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_Has3DNow(void);
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_HasSSE(void);
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_HasSSE2(void);
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_HasSSE3(void);
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_HasSSE41(void);
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_HasSSE42(void);
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_HasAVX(void);
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_HasAVX2(void);
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_HasAVX512F(void);
extern GUX_DECLSPEC GUX_bool GUXCALL GUX_HasNEON(void);

/* Physical memory in MiB; 0 when the system cannot tell. */
extern GUX_DECLSPEC int GUXCALL GUX_GetSystemRAM(void);

#ifdef __cplusplus
}
#endif

#endif /* GUX_cpuinfo_h_ */
