/* GUX_controllertype.h: the kinds of game controller known by USB vendor and product id. */
#ifndef GUX_controllertype_h_
#define GUX_controllertype_h_

#include "GUX_internal.h"

typedef enum
{
    k_eControllerType_None = -1,
    k_eControllerType_Unknown = 0,
    k_eControllerType_UnknownPelkoController = 1,
    k_eControllerType_PelkoController = 2,
    k_eControllerType_PelkoControllerV2 = 3,
    k_eControllerType_UnknownNonPelkoController = 30,
    k_eControllerType_XBox360Controller = 31,
    k_eControllerType_XBoxOneController = 32,
    k_eControllerType_PS3Controller = 33,
    k_eControllerType_PS4Controller = 34,
    k_eControllerType_WiiController = 35,
    k_eControllerType_AppleController = 36,
    k_eControllerType_AndroidController = 37,
    k_eControllerType_SwitchProController = 38,
    k_eControllerType_SwitchJoyConLeft = 39,
    k_eControllerType_SwitchJoyConRight = 40,
    k_eControllerType_SwitchJoyConPair = 41,
    k_eControllerType_SwitchInputOnlyController = 42,
    k_eControllerType_MobileTouch = 43,
    k_eControllerType_LastController = 44
} EControllerType;

#define MAKE_VIDPID(VID, PID) (((Uint32)(VID)) << 16 | ((Uint32)(PID)))

typedef struct
{
    Uint32 m_unDeviceID; /* MAKE_VIDPID(vendor, product) */
    EControllerType m_eControllerType;
} ControllerDescription_t;

/* The type of the first table row for vendor:product, or
   k_eControllerType_UnknownNonPelkoController when no row has it. */
EControllerType GuessControllerType(Uint16 vendor, Uint16 product);

#endif /* GUX_controllertype_h_ */
