/* GUX_dummyhaptic.cpp: the haptic back end of builds without force feedback: no devices. */
#include "GUX_internal.h"
#include "haptic/GUX_syshaptic.h"

namespace {

int DUMMY_HapticInit(void)
{
    return 0;
}

int DUMMY_NumHaptics(void)
{
    return 0;
}

} // namespace

/* With no devices listed the core never opens one, so no device or effect slot is needed. */
constexpr GUX_HapticDriver GUX_DUMMY_HapticDriver = [] {
    GUX_HapticDriver d{};
    d.HapticInit = DUMMY_HapticInit;
    d.NumHaptics = DUMMY_NumHaptics;
    return d;
}();
