/* GUX_internal.h: the first include of every library source: public headers, the mapping of
   public names to their implementations, and the shorthands every subsystem uses. */
#ifndef GUX_internal_h_
#define GUX_internal_h_

/* Inside the library a call of a public function goes straight to its implementation
   (GUX_Foo means GUX_Foo_REAL); only the exported entries in src/dynapi use the jump table.
   Tests include internal headers without this mapping and so call through the table. */
#if defined(GUX_BUILDING_LIBRARY) && !defined(GUX_DYNAPI_NO_OVERRIDES)
#include "dynapi/GUX_dynapi_overrides.h"
/* ...and the implementations stay private to the binary: only the entries are exported. */
#define GUX_DECLSPEC
#endif

#include "GUX.h"
#ifndef GUX_MAIN_HANDLED
#define GUX_MAIN_HANDLED 1 /* the library and its tests never rename main() */
#endif
#include "GUX_main.h"
#include "GUX_syswm.h"
#include "GUX_vulkan.h"

#define GUX_OutOfMemory() GUX_Error(GUX_ENOMEM)
#define GUX_Unsupported() GUX_Error(GUX_UNSUPPORTED)
#define GUX_InvalidParamError(param) GUX_SetError("Parameter '%s' is invalid", (param))


#endif /* GUX_internal_h_ */
