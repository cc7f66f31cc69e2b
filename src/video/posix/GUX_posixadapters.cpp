/* GUX_posixadapters.cpp: the Direct3D 9 and DXGI adapter queries on platforms without either. */
#include "GUX_internal.h"
#include "video/GUX_sysvideo.h"

/* Without Direct3D the default adapter is the answer, as when its library cannot be loaded. */
int GUX_Direct3D9GetAdapterIndex(int displayIndex)
{
    GUX_SetError("Unable to create Direct3D interface");
    return 0;
}

GUX_bool GUX_DXGIGetOutputInfo(int displayIndex, int *adapterIndex, int *outputIndex)
{
    if (!adapterIndex) {
        GUX_InvalidParamError("adapterIndex");
        return GUX_FALSE;
    }
    if (!outputIndex) {
        GUX_InvalidParamError("outputIndex");
        return GUX_FALSE;
    }
    *adapterIndex = -1;
    *outputIndex = -1;
    if (!GUX_GetDisplayDriverData(displayIndex)) {
        GUX_SetError("Invalid display index");
        return GUX_FALSE;
    }
    GUX_SetError("Unable to create DXGI interface");
    return GUX_FALSE;
}
