/* GUX_dynapi.h: the jump table's entry point and the loader seam it uses at start-up. */
#ifndef GUX_dynapi_h_
#define GUX_dynapi_h_

#include "GUX_stdinc.h"

#ifdef __cplusplus
extern "C" {
#endif

#define GUX_DYNAPI_VERSION 1

/* Exported by every build: fills that build's table and copies its first tablesize bytes to
   the caller's table. 0 on success; -1 for another version or a table larger than this
   build's, with the caller's table untouched. */
extern GUX_DECLSPEC int GUXCALL GUX_DYNAPI_entry(Uint32 apiver, void *table, Uint32 tablesize);

/* Size in bytes of this build's table: one pointer per public function. */
Uint32 GUX_DYNAPI_TableSize(void);

/* Platform loader for redirection: the entry point of the library named by file, or null
   (and nothing loaded) when the file does not load or has no entry. Reports nothing. */
typedef int (GUXCALL *GUX_DYNAPI_EntryFunc)(Uint32 apiver, void *table, Uint32 tablesize);
GUX_DYNAPI_EntryFunc GUX_DYNAPI_LoadEntry(const char *file, void **library);
void GUX_DYNAPI_Unload(void *library);
/* The redirection variable, read straight from the process environment into buf. */
const char *GUX_DYNAPI_GetEnv(char *buf, size_t buflen);

#ifdef __cplusplus
}
#endif

#endif /* GUX_dynapi_h_ */
