/* GUX_ps4remapper.cpp: the PS4 remapping tools exist only on Windows; elsewhere none ever runs. */
#include "GUX_internal.h"
#include "joystick/GUX_joystick_c.h"

GUX_bool GUX_IsPS4RemapperRunning(void)
{
    return GUX_FALSE;
}
