/* GUX_helperwindow.cpp: the hidden input window away from Windows: there is nothing for
   device back ends to attach to, so creating and destroying it always succeed. */
#include "GUX_internal.h"
#include "GUX_init_c.h"

int GUX_HelperWindowCreate(void)
{
    return 0;
}

void GUX_HelperWindowDestroy(void)
{
}
