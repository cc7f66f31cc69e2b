/* GUX_assert_c.h: the assertion state's shutdown, run by GUX_Quit. */
#ifndef GUX_assert_c_h_
#define GUX_assert_c_h_

#include "GUX_internal.h"

/* Logs the report of every triggered assertion when the application installed its own
   handler (and then clears the report), and frees the assertion lock. */
void GUX_AssertionsQuit(void);

#endif /* GUX_assert_c_h_ */
