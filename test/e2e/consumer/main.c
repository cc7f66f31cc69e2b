/* main.c: uses the installed headers and library from plain C. */
#include <stdio.h>

#include "GUX.h"

int main(void)
{
    GUX_SpinLock lock = 0;
    if (!GUX_AtomicTryLock(&lock) || GUX_AtomicTryLock(&lock)) {
        return 1;
    }
    GUX_AtomicUnlock(&lock);
    printf("consumer ok\n");
    return 0;
}
