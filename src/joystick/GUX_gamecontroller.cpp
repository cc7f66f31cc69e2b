/* GUX_gamecontroller.cpp: game controllers: the mapping database, binding parser, and the translation of joystick state and events into gamepad terms. */
#include "GUX_internal.h"
#include "joystick/GUX_gamecontroller_c.h"
#include "joystick/GUX_joystick_c.h"
#include "joystick/GUX_sysjoystick.h"
#include "joystick/GUX_gamecontrollerdb.h"

namespace {

/* A press of the guide button is reported for at least this long: some pads send press and
   release within one report when the button is tapped. */
constexpr Uint32 kMinimumGuideButtonDelayMs = 250;
/* Longest name on either side of a binding element. */
constexpr int kMaxElementName = 20;
/* Longest platform name looked at in a mapping file's "platform:" element. */
constexpr size_t kMaxPlatformName = 62;

// A name's position in this table is its GUX_GameControllerAxis value: the lookups below cast the
// index to the enum and index the table with the enum. A new name must go where its enum value
// puts it, and the closing nullptr ends the search loop.
constexpr const char *map_StringForControllerAxis[] = {
    "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger", nullptr,
};

// The same contract as the axis table: position equals the GUX_GameControllerButton value, and
// nullptr ends the search. Changing the order would silently bind mapping texts to other buttons.
constexpr const char *map_StringForControllerButton[] = {
    "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick",
    "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft", "dpright", nullptr,
};

// The event types that GUX_GameControllerEventState switches and queries as one group. A
// controller event left out of here would not follow the application's setting.
constexpr Uint32 kControllerEventTypes[] = {
    GUX_CONTROLLERAXISMOTION, GUX_CONTROLLERBUTTONDOWN, GUX_CONTROLLERBUTTONUP,
    GUX_CONTROLLERDEVICEADDED, GUX_CONTROLLERDEVICEREMOVED, GUX_CONTROLLERDEVICEREMAPPED,
};

// Decides whether a new mapping may replace a stored one with the same GUID. A lower priority is
// dropped without an error, while an equal or higher one replaces, so the numeric order matters.
enum GUX_ControllerMappingPriority
{
    // Rows of the built-in table.
    GUX_CONTROLLER_MAPPING_PRIORITY_DEFAULT = 0,
    // Mappings the application adds at run time, including those read from a file. They replace
    // built-in rows but not those from the user's hint.
    GUX_CONTROLLER_MAPPING_PRIORITY_API = 1,
    // Mappings from the configuration hint. Nothing ranks above them, so an application cannot
    // override the user's choice.
    GUX_CONTROLLER_MAPPING_PRIORITY_USER = 2,
};

// One parsed "output:input" element. The two type fields say which union member is valid, and
// reading another one gives meaningless numbers. Ranges are directed: the min is where the
// movement starts and the max where it ends, so max may be the smaller number, as in 0 to -32768
// for a negative half axis.
struct GUX_ExtendedGameControllerBind
{
    GUX_GameControllerBindType inputType;
    union {
        int button;
        struct {
            int axis;
            int axis_min;
            int axis_max;
        } axis;
        // The binding is active when the hat's value shares a bit with hat_mask.
        struct {
            int hat;
            int hat_mask;
        } hat;
    } input;

    // ParseOutput fills this half and ParseInput the half above it; a binding is stored only when
    // both succeed.
    GUX_GameControllerBindType outputType;
    union {
        GUX_GameControllerButton button;
        struct {
            GUX_GameControllerAxis axis;
            int axis_min;
            int axis_max;
        } axis;
    } output;
};

// A record of the singly linked mapping list, which owns both strings. Records are updated in
// place and freed only in GUX_GameControllerQuitMappings, so controllers and the fallback pointers
// can keep plain pointers to them.
struct ControllerMapping_t
{
    GUX_JoystickGUID guid;
    char *name;    /* "*" stands for the joystick's own name */
    char *mapping; /* the bindings text, everything after the second comma */
    GUX_ControllerMappingPriority priority;
    ControllerMapping_t *next;
};

// A growable array of vendor and product pairs, each packed as vendor in the high 16 bits and
// product in the low 16. A reload resets num_entries but keeps the allocation, so max_entries can
// stay larger.
struct GUX_vidpid_list
{
    int num_entries;
    int max_entries;
    Uint32 *entries;
};

// Holds the joystick lock for the enclosing scope, so that early returns release it too. Functions
// here take it while a caller already holds it, for example Open calling
// PrivateGetControllerMapping, so the lock has to allow nesting on one thread.
struct JoystickLock
{
    JoystickLock() { GUX_LockJoysticks(); }
    ~JoystickLock() { GUX_UnlockJoysticks(); }
    // A copy would unlock a second time for a single lock.
    JoystickLock(const JoystickLock &) = delete;
    JoystickLock &operator=(const JoystickLock &) = delete;
};

} // namespace

// An open controller. It has no state of its own for axes and buttons: the getters read the
// joystick through the bindings, while the event path keeps only what it needs to notice changes.
// One object exists per joystick instance, shared through ref_count.
struct GUX_GameController
{
    GUX_Joystick *joystick; /* one reference held */
    int ref_count;
    const char *name;               /* the mapping's name, not a copy */
    ControllerMapping_t *mapping;   /* the record the bindings came from; it outlives the controller */
    int num_bindings;
    GUX_ExtendedGameControllerBind *bindings;
    // The binding that handled the previous event of each axis, or null. The entries point into
    // the bindings array, so they must be cleared whenever that array is rebuilt. The array itself
    // is null for a joystick without axes.
    GUX_ExtendedGameControllerBind **last_match_axis; /* per joystick axis */
    // The hat value of the previous event, compared with the new one to find the bits that
    // changed.
    Uint8 *last_hat_mask;                             /* per joystick hat */
    // Tick count of the latest guide press, from which the minimum hold time is measured.
    Uint32 guide_button_down;
    GUX_GameController *next;
};

namespace {

// Head of the mapping list. New records go to the tail, so public mapping indexes keep the order
// of insertion.
ControllerMapping_t *s_pSupportedControllers = nullptr;
// This and the next two are shortcuts to records in the list, not owners. Each is null until a
// mapping whose GUID field is the matching word has been added.
ControllerMapping_t *s_pXInputMapping = nullptr;
ControllerMapping_t *s_pHIDAPIMapping = nullptr;
ControllerMapping_t *s_pDefaultMapping = nullptr;
constexpr GUX_JoystickGUID s_zeroGUID = {};
// The open controllers, newest first.
GUX_GameController *GUX_gamecontrollers = nullptr;
// When this list has entries it alone decides, and the ignored list is not consulted.
GUX_vidpid_list GUX_allowed_controllers = {};
GUX_vidpid_list GUX_ignored_controllers = {};
// Keeps registration and removal of the event watch balanced, since both quit functions remove it.
bool s_watcher_added = false;

bool GUIDEqual(const GUX_JoystickGUID &a, const GUX_JoystickGUID &b)
{
    return GUX_memcmp(a.data, b.data, sizeof(a.data)) == 0;
}

// Accepts both ends and either direction. For the range 0 to -32768 the second test applies, so
// -5000 is inside and 5000 is not.
bool InRange(int value, int lo, int hi)
{
    return lo <= hi ? (value >= lo && value <= hi) : (value >= hi && value <= lo);
}

bool EventEnabled(Uint32 type)
{
    return GUX_EventState(type, GUX_QUERY) == GUX_ENABLE;
}

/* ------------------------------------------------------------------------------------------ */
/* Binding text */

/* Reads a run of decimal digits that ends exactly at stop; false for none or for a value
   that does not fit an int. */
bool ReadDecimal(const char *p, const char *stop, int *value)
{
    if (p >= stop) {
        return false;
    }
    // The limit is checked after each digit, so the wider type never gets near its own overflow
    // however long the text is: 2147483647 passes and 2147483648 fails on its last digit.
    long long v = 0;
    for (; p < stop; ++p) {
        if (*p < '0' || *p > '9') {
            return false;
        }
        v = v * 10 + (*p - '0');
        if (v > 0x7fffffff) {
            return false;
        }
    }
    *value = (int)v;
    return true;
}

// Fills the gamepad side of a binding. Axis names are tried before button names; false means that
// the text is neither. A leading sign picks half of a stick axis, as in "-leftx".
bool ParseOutput(const char *text, GUX_ExtendedGameControllerBind *bind)
{
    const char sign = (*text == '+' || *text == '-') ? *text : 0;
    // The axis lookup skips a leading sign by itself, so the text goes in whole. The button lookup
    // does not, which is why the sign is cut off for it further down.
    const GUX_GameControllerAxis axis = GUX_GameControllerGetAxisFromString(text);
    if (axis != GUX_CONTROLLER_AXIS_INVALID) {
        bind->outputType = GUX_CONTROLLER_BINDTYPE_AXIS;
        bind->output.axis.axis = axis;
        // Triggers travel one way only, from 0 to the maximum, so a sign on them changes nothing.
        if (axis == GUX_CONTROLLER_AXIS_TRIGGERLEFT || axis == GUX_CONTROLLER_AXIS_TRIGGERRIGHT) {
            bind->output.axis.axis_min = 0;
            bind->output.axis.axis_max = GUX_JOYSTICK_AXIS_MAX;
        } else if (sign == '+') {
            bind->output.axis.axis_min = 0;
            bind->output.axis.axis_max = GUX_JOYSTICK_AXIS_MAX;
        } else if (sign == '-') {
            // The negative half runs from the centre outwards. ScaleAxis then maps the start of
            // the input to 0 and its end to the minimum.
            bind->output.axis.axis_min = 0;
            bind->output.axis.axis_max = GUX_JOYSTICK_AXIS_MIN;
        } else {
            bind->output.axis.axis_min = GUX_JOYSTICK_AXIS_MIN;
            bind->output.axis.axis_max = GUX_JOYSTICK_AXIS_MAX;
        }
        return true;
    }
    const GUX_GameControllerButton button = GUX_GameControllerGetButtonFromString(sign ? text + 1 : text);
    if (button != GUX_CONTROLLER_BUTTON_INVALID) {
        bind->outputType = GUX_CONTROLLER_BINDTYPE_BUTTON;
        bind->output.button = button;
        return true;
    }
    return false;
}

// Fills the joystick side: "a2" is an axis, "b5" a button and "h0.4" a hat with a bit mask. False
// means that the text fits none of these forms. The sign matters only for axes; buttons and hats
// accept it and ignore it.
bool ParseInput(const char *text, GUX_ExtendedGameControllerBind *bind)
{
    const char sign = (*text == '+' || *text == '-') ? *text : 0;
    const char *p = sign ? text + 1 : text;
    const char *end = p + GUX_strlen(p);
    if (*p == 'a') {
        bool invert = false;
        // A trailing "~" reverses the axis. It is cut from the end before the digits are read,
        // because ReadDecimal accepts digits only.
        if (end > p && end[-1] == '~') {
            invert = true;
            --end;
        }
        int axis;
        if (!ReadDecimal(p + 1, end, &axis)) {
            return false;
        }
        // With limits of -32768 and 32767, "a1" gives -32768 to 32767, "+a1" gives 0 to 32767, and
        // "-a1" gives 0 to -32768.
        int lo = GUX_JOYSTICK_AXIS_MIN, hi = GUX_JOYSTICK_AXIS_MAX;
        if (sign == '+') {
            lo = 0;
        } else if (sign == '-') {
            lo = 0;
            hi = GUX_JOYSTICK_AXIS_MIN;
        }
        bind->inputType = GUX_CONTROLLER_BINDTYPE_AXIS;
        bind->input.axis.axis = axis;
        // Inversion swaps the ends instead of negating values: "+a1~" becomes 32767 to 0. The
        // scaling and threshold code handles such a range without a special case.
        bind->input.axis.axis_min = invert ? hi : lo;
        bind->input.axis.axis_max = invert ? lo : hi;
        return true;
    }
    if (*p == 'b') {
        int button;
        if (!ReadDecimal(p + 1, end, &button)) {
            return false;
        }
        bind->inputType = GUX_CONTROLLER_BINDTYPE_BUTTON;
        bind->input.button = button;
        return true;
    }
    // The hat number is a single digit. The tests run from left to right and stop at the
    // terminating NUL, so a short text such as "h" is not read past its end.
    if (*p == 'h' && p[1] >= '0' && p[1] <= '9' && p[2] == '.') {
        int mask;
        if (!ReadDecimal(p + 3, end, &mask)) {
            return false;
        }
        bind->inputType = GUX_CONTROLLER_BINDTYPE_HAT;
        bind->input.hat.hat = p[1] - '0';
        bind->input.hat.hat_mask = mask;
        return true;
    }
    return false;
}

// Adds one binding at the end of the array. The order matters: the event handlers and getters
// search from the front, so an earlier element wins over a later one.
bool AppendBinding(GUX_GameController *gamecontroller, const GUX_ExtendedGameControllerBind &bind)
{
    auto *grown = static_cast<GUX_ExtendedGameControllerBind *>(
        GUX_realloc(gamecontroller->bindings, (size_t)(gamecontroller->num_bindings + 1) * sizeof(bind)));
    // A failed realloc leaves the old block allocated, so it is freed here. The controller ends up
    // with no bindings instead of part of them, and false makes ParseBindings stop.
    if (!grown) {
        GUX_free(gamecontroller->bindings);
        gamecontroller->bindings = nullptr;
        gamecontroller->num_bindings = 0;
        GUX_OutOfMemory();
        return false;
    }
    gamecontroller->bindings = grown;
    // The slot is filled only after growth succeeds, and the count rises with it, so num_bindings
    // never covers an unwritten element.
    gamecontroller->bindings[gamecontroller->num_bindings++] = bind;
    return true;
}

/* One "output:input" element; an element that names no gamepad or joystick part is skipped
   with the error set. */
bool ParseElement(GUX_GameController *gamecontroller, const char *output, const char *input)
{
    // Zeroed first, because the parsers write only the union member they choose.
    GUX_ExtendedGameControllerBind bind = {};
    // This also catches elements that are not bindings, such as "platform:" followed by a name.
    // They are skipped and parsing goes on, but the error text stays set, so an error after a
    // successful load is no sign of failure.
    if (!ParseOutput(output, &bind)) {
        GUX_SetError("Unexpected controller element %s", output);
        return true;
    }
    if (!ParseInput(input, &bind)) {
        GUX_SetError("Unexpected joystick element: %s", input);
        return true;
    }
    return AppendBinding(gamecontroller, bind);
}

/* The text of one element side as written, for the error message. */
void ReportTooLarge(const char *format, const char *side)
{
    // Copies up to the next separator only, so that the message shows the offending name and not
    // the rest of the mapping. Spaces are kept here, unlike in the parsed text.
    char name[128]; /* the error record keeps no more of a string argument */
    size_t n = 0;
    while (side[n] && side[n] != ',' && side[n] != ':' && n + 1 < sizeof(name)) {
        name[n] = side[n];
        ++n;
    }
    name[n] = '\0';
    GUX_SetError(format, name);
}

// Walks the text one character at a time, collecting the part before ':' in output and the part
// after it in input, and hands both over at each ',' and at the end. For "a:b0,leftx:a1"
// ParseElement gets ("a", "b0") and then ("leftx", "a1"). A name that is too long ends the parse,
// and the bindings added before it stay.
void ParseBindings(GUX_GameController *gamecontroller, const char *text)
{
    char output[kMaxElementName + 1];
    char input[kMaxElementName + 1];
    int out_len = 0, in_len = 0;
    bool in_input = false;
    // Start of the current side in the source text, needed only by ReportTooLarge, as the buffers
    // hold just the part that fitted.
    const char *side = text;

    for (const char *p = text;; ++p) {
        const char c = *p;
        // Spaces are dropped wherever they stand, even inside a name, and do not count towards the
        // length limit.
        if (c == ' ') {
            continue;
        }
        if (c == ':') {
            in_input = true;
            side = p + 1;
            continue;
        }
        // The terminator closes an element just as a comma does, so the last one needs no comma. A
        // text that does end in a comma produces one more, empty element, which ParseElement
        // skips.
        if (c == ',' || c == '\0') {
            output[out_len] = '\0';
            input[in_len] = '\0';
            if (!ParseElement(gamecontroller, output, input) || c == '\0') {
                return;
            }
            out_len = in_len = 0;
            in_input = false;
            side = p + 1;
            continue;
        }
        if (in_input) {
            // The buffers hold 20 characters and a NUL. The 21st character is refused before it is
            // written.
            if (in_len >= kMaxElementName) {
                ReportTooLarge("Joystick button name too large: %s", side);
                return;
            }
            input[in_len++] = c;
        } else {
            if (out_len >= kMaxElementName) {
                ReportTooLarge("Button name too large: %s", side);
                return;
            }
            output[out_len++] = c;
        }
    }
}

/* Rebuilds the controller's bindings from a mapping record. */
void LoadButtonMapping(GUX_GameController *gamecontroller, ControllerMapping_t *mapping)
{
    // The joystick must already be open and last_match_axis allocated if there are axes. The
    // function serves both a new controller and one whose mapping record was replaced while open.
    GUX_Joystick *joystick = gamecontroller->joystick;
    gamecontroller->mapping = mapping;
    // Borrowed from the record. When a record's strings are replaced, this function must run for
    // its controllers before anyone reads the name again.
    gamecontroller->name = mapping->name;
    // Only the count is reset; the old array stays allocated and AppendBinding resizes it.
    gamecontroller->num_bindings = 0;
    if (gamecontroller->last_match_axis) {
        // The entries point into the binding array that is about to be rewritten and perhaps
        // moved.
        GUX_memset(gamecontroller->last_match_axis, 0, (size_t)joystick->naxes * sizeof(*gamecontroller->last_match_axis));
    }

    ParseBindings(gamecontroller, mapping->mapping);

    /* Trigger axes rest at their minimum: an unplugged pad must send "released", and the
       background rule must measure movement from there. */
    for (int i = 0; i < gamecontroller->num_bindings; ++i) {
        const GUX_ExtendedGameControllerBind &bind = gamecontroller->bindings[i];
        // Axis numbers come from the mapping text and may be larger than this joystick has, so the
        // range is tested before axes is indexed.
        if (bind.inputType == GUX_CONTROLLER_BINDTYPE_AXIS && bind.outputType == GUX_CONTROLLER_BINDTYPE_AXIS &&
            (bind.output.axis.axis == GUX_CONTROLLER_AXIS_TRIGGERLEFT || bind.output.axis.axis == GUX_CONTROLLER_AXIS_TRIGGERRIGHT) &&
            bind.input.axis.axis < joystick->naxes) {
            GUX_JoystickAxisInfo &info = joystick->axes[bind.input.axis.axis];
            // axis_min is where the movement starts, not the smaller number: for "lefttrigger:a2~"
            // it is the axis maximum, and the axis then rests there.
            info.zero = (Sint16)bind.input.axis.axis_min;
            info.value = (Sint16)bind.input.axis.axis_min;
        }
    }
}

/* ------------------------------------------------------------------------------------------ */
/* The mapping list */

ControllerMapping_t *FindMappingForGUID(const GUX_JoystickGUID &guid)
{
    // PrivateAddMapping keeps at most one record per GUID, so the first hit is the only one.
    for (ControllerMapping_t *m = s_pSupportedControllers; m; m = m->next) {
        if (GUIDEqual(m->guid, guid)) {
            return m;
        }
    }
    return nullptr;
}

/* Exact GUID, then the fallback of the device's driver family. */
ControllerMapping_t *FindMappingForGUIDOrFamily(const GUX_JoystickGUID &guid)
{
    ControllerMapping_t *mapping = FindMappingForGUID(guid);
    if (!mapping) {
        // The result can still be null here, when no mapping for that family has been added.
        if (GUX_IsJoystickHIDAPI(guid)) {
            mapping = s_pHIDAPIMapping;
        } else if (GUX_IsJoystickXInput(guid)) {
            mapping = s_pXInputMapping;
        }
    }
    return mapping;
}

// Picks the mapping for a device in order of certainty: exact GUID, driver family, a name that
// looks like an Xbox pad, then the default. Once a default mapping exists, every device gets a
// result and so counts as a game controller.
ControllerMapping_t *FindMappingForNameAndGUID(const char *name, const GUX_JoystickGUID &guid)
{
    ControllerMapping_t *mapping = FindMappingForGUIDOrFamily(guid);
    if (!mapping && name && (GUX_strstr(name, "Xbox") || GUX_strstr(name, "X-Box") || GUX_strstr(name, "XBOX"))) {
        mapping = s_pXInputMapping;
    }
    if (!mapping) {
        mapping = s_pDefaultMapping;
    }
    return mapping;
}

// Looks up the mapping by device index, not by instance id. The lock keeps the device list
// unchanged between the range check and the two queries that use the index.
ControllerMapping_t *PrivateGetControllerMapping(int device_index)
{
    JoystickLock lock;
    const int count = GUX_NumJoysticks();
    if (device_index < 0 || device_index >= count) {
        GUX_SetError("There are %d joysticks available", count);
        return nullptr;
    }
    const char *name = GUX_JoystickNameForIndex(device_index);
    const GUX_JoystickGUID guid = GUX_JoystickGetDeviceGUID(device_index);
    return FindMappingForNameAndGUID(name, guid);
}

/* "GUID,name,bindings" for the caller to free. */
char *CreateMappingString(const ControllerMapping_t *mapping, const GUX_JoystickGUID &guid)
{
    char guid_string[33];
    GUX_JoystickGetGUIDString(guid, guid_string, sizeof(guid_string));
    // The three extra bytes are two commas and the terminator.
    const size_t size = GUX_strlen(guid_string) + 1 + GUX_strlen(mapping->name) + 1 + GUX_strlen(mapping->mapping) + 1;
    char *text = static_cast<char *>(GUX_malloc(size));
    if (!text) {
        GUX_OutOfMemory();
        return nullptr;
    }
    GUX_snprintf(text, size, "%s,%s,%s", guid_string, mapping->name, mapping->mapping);
    return text;
}

// Copies the text from begin up to but not including end into a new string for the caller to free.
// An empty range gives an empty string; null means that memory ran out.
char *CopyRange(const char *begin, const char *end)
{
    const size_t length = (size_t)(end - begin);
    char *copy = static_cast<char *>(GUX_malloc(length + 1));
    if (copy) {
        GUX_memcpy(copy, begin, length);
        copy[length] = '\0';
    }
    return copy;
}

// The meaning of which depends on the type: a device index for an added event, an instance id for
// removed and remapped ones. Callers must pass the right kind.
void PushDeviceEvent(Uint32 type, Sint32 which)
{
    GUX_Event event;
    GUX_memset(&event, 0, sizeof(event));
    event.type = type;
    event.cdevice.which = which;
    GUX_PushEvent(&event);
}

// Remembers which word stood in the GUID field while the record is stored, so that the matching
// shortcut can be set afterwards.
enum class FallbackKind
{
    None,
    XInput,
    HIDAPI,
    Default
};

// Adds or replaces one "GUID,name,bindings" record. It returns 1 for a new record and 0 when one
// with the same GUID was replaced or kept, which callers rely on for counting. The text after the
// second comma is stored unparsed; bad elements show up only when a controller is opened with it.
int PrivateAddMapping(const char *mappingString, GUX_ControllerMappingPriority priority)
{
    if (!mappingString) {
        return GUX_InvalidParamError("mappingString");
    }
    const char *first_comma = GUX_strchr(mappingString, ',');
    if (!first_comma) {
        return GUX_SetError("Couldn't parse GUID from %s", mappingString);
    }

    /* The GUID text: 32 hex digits, or one of the words that name a fallback. */
    char guid_text[33];
    // The lengths are compared as well as the letters, so a longer field that merely begins with
    // one of the words is not taken for a fallback.
    const size_t guid_length = (size_t)(first_comma - mappingString);
    FallbackKind fallback = FallbackKind::None;
    if (guid_length == 6 && GUX_strncasecmp(mappingString, "xinput", 6) == 0) {
        fallback = FallbackKind::XInput;
    } else if (guid_length == 6 && GUX_strncasecmp(mappingString, "hidapi", 6) == 0) {
        fallback = FallbackKind::HIDAPI;
    } else if (guid_length == 7 && GUX_strncasecmp(mappingString, "default", 7) == 0) {
        fallback = FallbackKind::Default;
    }
    /* Only the first 32 characters can reach the GUID; the rest are ignored by the reader. */
    GUX_strlcpy(guid_text, mappingString, guid_length + 1 < sizeof(guid_text) ? guid_length + 1 : sizeof(guid_text));
    // Requiring exactly 32 characters means that guid_text is full, so the twelve compared from
    // position 20 all lie inside it.
    if (guid_length == 32 && GUX_memcmp(guid_text + 20, "504944564944", 12) == 0) {
        /* An older DirectInput product GUID ("PIDVID" in its tail): vendor in digits 4-7,
           product in 0-3. Rewritten into the USB form. */
        GUX_memcpy(guid_text + 20, "000000000000", 12);
        // Digits 4-7 move to 16-19 and digits 0-3 to 8-11. Both copies must come before the write
        // to the first eight digits, which overwrites their sources. A text starting "11223344"
        // ends up starting "03000000", with "1122" at 8 and "3344" at 16.
        GUX_memcpy(guid_text + 16, guid_text + 4, 4);
        GUX_memcpy(guid_text + 8, guid_text + 0, 4);
        GUX_memcpy(guid_text + 0, "03000000", 8);
    }
    const GUX_JoystickGUID guid = GUX_JoystickGetGUIDFromString(guid_text);

    const char *second_comma = GUX_strchr(first_comma + 1, ',');
    if (!second_comma) {
        return GUX_SetError("Couldn't parse name from %s", mappingString);
    }
    // Both strings are allocated before the lock is taken and before any record is touched, so a
    // failure leaves the list as it was. From here on every path either stores them or frees them.
    char *name = CopyRange(first_comma + 1, second_comma);
    if (!name) {
        return GUX_SetError("Couldn't parse name from %s", mappingString);
    }
    char *bindings = GUX_strdup(second_comma + 1);
    if (!bindings) {
        GUX_free(name);
        return GUX_SetError("Couldn't parse %s", mappingString);
    }

    // Held to the end of the function: the search, the change of the record, the rebuild of open
    // controllers and the shortcut update must look like one step to other threads.
    JoystickLock lock;
    ControllerMapping_t *mapping = FindMappingForGUID(guid);
    int result = 0;
    if (mapping) {
        // Only a strictly lower priority is refused. Among equals the later one wins, so a
        // repeated row in one source replaces the earlier one. This return also leaves the
        // fallback shortcuts alone.
        if (priority < mapping->priority) {
            GUX_free(name);
            GUX_free(bindings);
            return 0;
        }
        // Open controllers still point at the old name after this, until the loop below reloads
        // them under the same lock.
        GUX_free(mapping->name);
        GUX_free(mapping->mapping);
        mapping->name = name;
        mapping->mapping = bindings;
        mapping->priority = priority;
        /* Controllers built from this record (by GUID or through a fallback) hold pointers
           into the old text: rebuild all of them. */
        for (GUX_GameController *gc = GUX_gamecontrollers; gc; gc = gc->next) {
            // A GUID match alone is not enough: a controller that came here through a fallback has
            // a different GUID but uses this record's text.
            if (gc->mapping == mapping || GUIDEqual(gc->joystick->guid, guid)) {
                LoadButtonMapping(gc, mapping);
                // Tells the application to ask again for names and bindings it may have cached.
                PushDeviceEvent(GUX_CONTROLLERDEVICEREMAPPED, gc->joystick->instance_id);
            }
        }
    } else {
        // A new record does not touch open controllers. One that was opened through a fallback
        // keeps that mapping until it is opened anew or the fallback record itself is replaced.
        mapping = static_cast<ControllerMapping_t *>(GUX_malloc(sizeof(ControllerMapping_t)));
        if (!mapping) {
            GUX_free(name);
            GUX_free(bindings);
            return GUX_OutOfMemory();
        }
        mapping->guid = guid;
        mapping->name = name;
        mapping->mapping = bindings;
        mapping->priority = priority;
        mapping->next = nullptr;
        // Walks the links instead of the records, so an empty list and a filled one are handled by
        // the same assignment.
        ControllerMapping_t **tail = &s_pSupportedControllers;
        while (*tail) {
            tail = &(*tail)->next;
        }
        *tail = mapping;
        result = 1;
    }

    // This runs for replaced records too, so adding a fallback again leaves its shortcut on the
    // record now in use.
    switch (fallback) {
    case FallbackKind::XInput:
        s_pXInputMapping = mapping;
        break;
    case FallbackKind::HIDAPI:
        s_pHIDAPIMapping = mapping;
        break;
    case FallbackKind::Default:
        s_pDefaultMapping = mapping;
        break;
    case FallbackKind::None:
        break;
    }
    return result;
}

/* ------------------------------------------------------------------------------------------ */
/* Device lists */

void LoadVIDPIDListFromHint(const char *hint, GUX_vidpid_list *list)
{
    // Emptied first, so a missing hint or an unreadable file leaves an empty list and not the
    // previous one.
    list->num_entries = 0;
    if (!hint) {
        return;
    }
    char *file_text = nullptr;
    // "@path" names a file that holds the list. Its text is scanned exactly like a hint and freed
    // at the end.
    if (*hint == '@') {
        GUX_RWops *rw = GUX_RWFromFile(hint + 1, "rb");
        if (!rw) {
            return;
        }
        file_text = static_cast<char *>(GUX_LoadFile_RW(rw, nullptr, 1));
        if (!file_text) {
            return;
        }
        hint = file_text;
    }

    const char *spot = hint;
    // Takes numbers starting with "0x" in pairs, whatever stands between them. "0x1234/0x5678" is
    // stored as 0x12345678. A last number without a partner is dropped.
    while ((spot = GUX_strstr(spot, "0x")) != nullptr) {
        char *end = nullptr;
        const Uint32 vendor = (Uint32)GUX_strtol(spot, &end, 0);
        /* A "0x" that starts no number must not stop the scan where it is. */
        spot = (end && end > spot) ? end : spot + 2;
        spot = GUX_strstr(spot, "0x");
        if (!spot) {
            break;
        }
        const Uint16 product = (Uint16)GUX_strtol(spot, &end, 0);
        spot = (end && end > spot) ? end : spot + 2;
        // Grows by 16 entries at a time. If that fails, the scan ends and the entries read so far
        // stay in use.
        if (list->num_entries == list->max_entries) {
            const int grown_max = list->max_entries + 16;
            auto *grown = static_cast<Uint32 *>(GUX_realloc(list->entries, (size_t)grown_max * sizeof(Uint32)));
            if (!grown) {
                break;
            }
            list->entries = grown;
            list->max_entries = grown_max;
        }
        list->entries[list->num_entries++] = (vendor << 16) | product;
    }
    GUX_free(file_text);
}

// Releases the array and resets the counts too, so the list can be filled again after a restart.
void FreeVIDPIDList(GUX_vidpid_list *list)
{
    GUX_free(list->entries);
    *list = GUX_vidpid_list{};
}

bool ListContains(const GUX_vidpid_list &list, Uint32 vidpid)
{
    for (int i = 0; i < list.num_entries; ++i) {
        if (list.entries[i] == vidpid) {
            return true;
        }
    }
    return false;
}

// Hint callback: each change rebuilds the whole list from the new text, so devices absent from it
// are no longer ignored.
void GUXCALL IgnoredDevicesChanged(void *, const char *, const char *, const char *hint)
{
    LoadVIDPIDListFromHint(hint, &GUX_ignored_controllers);
}

void GUXCALL AllowedDevicesChanged(void *, const char *, const char *, const char *hint)
{
    LoadVIDPIDListFromHint(hint, &GUX_allowed_controllers);
}

/* ------------------------------------------------------------------------------------------ */
/* Events */

void PrivateGameControllerAxis(GUX_GameController *gamecontroller, GUX_GameControllerAxis axis, int value)
{
    // Checked before the event is built, so a disabled type costs little. The getters do not
    // depend on these events and keep working.
    if (!EventEnabled(GUX_CONTROLLERAXISMOTION)) {
        return;
    }
    GUX_Event event;
    GUX_memset(&event, 0, sizeof(event));
    event.type = GUX_CONTROLLERAXISMOTION;
    event.caxis.which = gamecontroller->joystick->instance_id;
    event.caxis.axis = (Uint8)axis;
    event.caxis.value = (Sint16)value;
    GUX_PushEvent(&event);
}

// Sends a button event, except that the release of a guide button may be held back. The joystick
// core then calls GUX_GameControllerHandleDelayedGuideButton, which comes back here with a release
// until the hold time is over.
void PrivateGameControllerButton(GUX_GameController *gamecontroller, GUX_GameControllerButton button, Uint8 state)
{
    if (button == GUX_CONTROLLER_BUTTON_INVALID || (state != GUX_PRESSED && state != GUX_RELEASED)) {
        return;
    }
    GUX_Joystick *joystick = gamecontroller->joystick;
    if (button == GUX_CONTROLLER_BUTTON_GUIDE) {
        const Uint32 now = GUX_GetTicks();
        if (state == GUX_PRESSED) {
            // Set even for a press that is merged, so the hold time restarts with the latest
            // press.
            gamecontroller->guide_button_down = now;
            if (joystick->delayed_guide_button) {
                /* The previous press is still being held out; this one merges into it. */
                return;
            }
        } else {
            const Uint32 due = gamecontroller->guide_button_down + kMinimumGuideButtonDelayMs;
            // With a press at 1000 and a release at 1010, due is 1250 and the release waits; a
            // retry at 1260 sends it. The signed difference keeps the comparison right when the
            // 32-bit tick count wraps. Forced recentering skips the wait.
            if ((Sint32)(now - due) < 0 && !joystick->force_recentering) {
                joystick->delayed_guide_button = GUX_TRUE;
                return;
            }
            joystick->delayed_guide_button = GUX_FALSE;
        }
    }
    // The test for disabled events comes after the guide handling, so the delay state stays
    // correct even while the events are switched off.
    const Uint32 type = state == GUX_PRESSED ? GUX_CONTROLLERBUTTONDOWN : GUX_CONTROLLERBUTTONUP;
    if (!EventEnabled(type)) {
        return;
    }
    GUX_Event event;
    GUX_memset(&event, 0, sizeof(event));
    event.type = type;
    event.cbutton.which = joystick->instance_id;
    event.cbutton.button = (Uint8)button;
    event.cbutton.state = state;
    GUX_PushEvent(&event);
}

// Compares the target but not its range: "+leftx" and "-leftx" count as the same output. Moving
// from one half to the other therefore sends no zero in between.
bool HasSameOutput(const GUX_ExtendedGameControllerBind *a, const GUX_ExtendedGameControllerBind *b)
{
    if (a->outputType != b->outputType) {
        return false;
    }
    if (a->outputType == GUX_CONTROLLER_BINDTYPE_AXIS) {
        return a->output.axis.axis == b->output.axis.axis;
    }
    return a->output.button == b->output.button;
}

// Puts an output back to rest, as 0 for an axis and a release for a button, when the input that
// drove it no longer does.
void ResetOutput(GUX_GameController *gamecontroller, const GUX_ExtendedGameControllerBind *bind)
{
    if (bind->outputType == GUX_CONTROLLER_BINDTYPE_AXIS) {
        PrivateGameControllerAxis(gamecontroller, bind->output.axis.axis, 0);
    } else {
        PrivateGameControllerButton(gamecontroller, bind->output.button, GUX_RELEASED);
    }
}

/* An axis value carried from the binding's input range onto its output range. */
int ScaleAxis(const GUX_ExtendedGameControllerBind &bind, int value)
{
    const int in_min = bind.input.axis.axis_min, in_max = bind.input.axis.axis_max;
    const int out_min = bind.output.axis.axis_min, out_max = bind.output.axis.axis_max;
    // Equal ranges return the value unchanged, which avoids rounding through float.
    if (in_min == out_min && in_max == out_max) {
        return value;
    }
    // The parser never makes an input range with equal ends, so the divisor is not zero. Mapping
    // -32768..32767 onto a trigger's 0..32767 turns -32768 into 0, 0 into 16383 and 32767 into
    // 32767.
    const float fraction = (float)(value - in_min) / (float)(in_max - in_min);
    return out_min + (int)(fraction * (float)(out_max - out_min));
}

/* Pressed when the value is past the middle of the input range, towards its end. */
bool AxisPressesButton(const GUX_ExtendedGameControllerBind &bind, int value)
{
    const int in_min = bind.input.axis.axis_min, in_max = bind.input.axis.axis_max;
    // For 0 to 32767 the threshold is 16383. For 0 to -32768 it is -16384 and the comparison turns
    // round, so -20000 is pressed and -10000 is not.
    const int threshold = in_min + (in_max - in_min) / 2;
    return in_max < in_min ? value <= threshold : value >= threshold;
}

// Translates one axis event through the first binding whose range holds the value. Two bindings
// may split an axis: with "dpright:+a0,dpleft:-a0", going from 20000 straight to -20000 first
// releases dpright and then presses dpleft.
void HandleJoystickAxis(GUX_GameController *gamecontroller, int axis, int value)
{
    if (axis < 0 || axis >= gamecontroller->joystick->naxes || !gamecontroller->last_match_axis) {
        return;
    }
    const GUX_ExtendedGameControllerBind *match = nullptr;
    for (int i = 0; i < gamecontroller->num_bindings; ++i) {
        const GUX_ExtendedGameControllerBind &bind = gamecontroller->bindings[i];
        if (bind.inputType == GUX_CONTROLLER_BINDTYPE_AXIS && bind.input.axis.axis == axis &&
            InRange(value, bind.input.axis.axis_min, bind.input.axis.axis_max)) {
            match = &bind;
            break;
        }
    }
    const GUX_ExtendedGameControllerBind *last = gamecontroller->last_match_axis[axis];
    // This comes before the new output is sent, so the application does not see two opposite
    // directions held at once.
    if (last && (!match || !HasSameOutput(last, match))) {
        ResetOutput(gamecontroller, last);
    }
    if (match) {
        if (match->outputType == GUX_CONTROLLER_BINDTYPE_AXIS) {
            PrivateGameControllerAxis(gamecontroller, match->output.axis.axis, ScaleAxis(*match, value));
        } else {
            PrivateGameControllerButton(gamecontroller, match->output.button,
                                        AxisPressesButton(*match, value) ? GUX_PRESSED : GUX_RELEASED);
        }
    }
    // Stored even when null: an output that was just reset must not be reset again by the next
    // event.
    gamecontroller->last_match_axis[axis] = const_cast<GUX_ExtendedGameControllerBind *>(match);
}

// Only the first binding of a joystick button produces an event. One that drives an axis sends the
// far end of the output range when pressed and its start when released.
void HandleJoystickButton(GUX_GameController *gamecontroller, int button, Uint8 state)
{
    for (int i = 0; i < gamecontroller->num_bindings; ++i) {
        const GUX_ExtendedGameControllerBind &bind = gamecontroller->bindings[i];
        if (bind.inputType != GUX_CONTROLLER_BINDTYPE_BUTTON || bind.input.button != button) {
            continue;
        }
        if (bind.outputType == GUX_CONTROLLER_BINDTYPE_AXIS) {
            PrivateGameControllerAxis(gamecontroller, bind.output.axis.axis,
                                      state ? bind.output.axis.axis_max : bind.output.axis.axis_min);
        } else {
            PrivateGameControllerButton(gamecontroller, bind.output.button, state);
        }
        return;
    }
}

// Acts only on the bits that changed. A hat going from 1 to 3 changes bit 2, so the binding "h0.2"
// fires while the one for "h0.1", still held, sends nothing. Unlike axes and buttons, several
// bindings may fire, as one event can move two directions.
void HandleJoystickHat(GUX_GameController *gamecontroller, int hat, Uint8 value)
{
    if (hat < 0 || hat >= gamecontroller->joystick->nhats || !gamecontroller->last_hat_mask) {
        return;
    }
    const int changed = gamecontroller->last_hat_mask[hat] ^ value;
    for (int i = 0; i < gamecontroller->num_bindings; ++i) {
        const GUX_ExtendedGameControllerBind &bind = gamecontroller->bindings[i];
        if (bind.inputType != GUX_CONTROLLER_BINDTYPE_HAT || bind.input.hat.hat != hat ||
            !(bind.input.hat.hat_mask & changed)) {
            continue;
        }
        if (value & bind.input.hat.hat_mask & changed) {
            if (bind.outputType == GUX_CONTROLLER_BINDTYPE_AXIS) {
                PrivateGameControllerAxis(gamecontroller, bind.output.axis.axis, bind.output.axis.axis_max);
            } else {
                PrivateGameControllerButton(gamecontroller, bind.output.button, GUX_PRESSED);
            }
        } else {
            ResetOutput(gamecontroller, &bind);
        }
    }
    // Updated after the loop, and also when no binding matched, so the next comparison starts from
    // the real state.
    gamecontroller->last_hat_mask[hat] = value;
}

// Walks the list without locking; callers that need protection from other threads take the
// joystick lock themselves.
GUX_GameController *ControllerForInstance(GUX_JoystickID id)
{
    for (GUX_GameController *gc = GUX_gamecontrollers; gc; gc = gc->next) {
        if (gc->joystick->instance_id == id) {
            return gc;
        }
    }
    return nullptr;
}

/* Device indexes in queued added events were taken before this removal. */
void UpdateEventsForDeviceRemoval()
{
    // The first call only counts the events and the second takes them out. They are changed in the
    // private copy and then put back in the queue. If the copy cannot be allocated, the queue
    // stays as it is.
    const int count = GUX_PeepEvents(nullptr, 0, GUX_PEEKEVENT, GUX_CONTROLLERDEVICEADDED, GUX_CONTROLLERDEVICEADDED);
    if (count <= 0) {
        return;
    }
    auto *events = static_cast<GUX_Event *>(GUX_malloc((size_t)count * sizeof(GUX_Event)));
    if (!events) {
        return;
    }
    const int taken = GUX_PeepEvents(events, count, GUX_GETEVENT, GUX_CONTROLLERDEVICEADDED, GUX_CONTROLLERDEVICEADDED);
    for (int i = 0; i < taken; ++i) {
        --events[i].cdevice.which;
    }
    if (taken > 0) {
        GUX_PeepEvents(events, taken, GUX_ADDEVENT, 0, 0);
    }
    GUX_free(events);
}

// Turns each joystick event into controller events as it passes by. Joysticks that are not open as
// controllers produce no axis, button or hat events.
int GUXCALL GameControllerEventWatcher(void *, GUX_Event *event)
{
    switch (event->type) {
    case GUX_JOYAXISMOTION:
        if (GUX_GameController *gc = ControllerForInstance(event->jaxis.which)) {
            HandleJoystickAxis(gc, event->jaxis.axis, event->jaxis.value);
        }
        break;
    case GUX_JOYBUTTONDOWN:
    case GUX_JOYBUTTONUP:
        if (GUX_GameController *gc = ControllerForInstance(event->jbutton.which)) {
            HandleJoystickButton(gc, event->jbutton.button, event->jbutton.state);
        }
        break;
    case GUX_JOYHATMOTION:
        if (GUX_GameController *gc = ControllerForInstance(event->jhat.which)) {
            HandleJoystickHat(gc, event->jhat.hat, event->jhat.value);
        }
        break;
    case GUX_JOYDEVICEADDED:
        // For an added device the field holds a device index, for the other cases here an instance
        // id, hence the two different lookups.
        if (PrivateGetControllerMapping(event->jdevice.which)) {
            PushDeviceEvent(GUX_CONTROLLERDEVICEADDED, event->jdevice.which);
        }
        break;
    case GUX_JOYDEVICEREMOVED:
        if (ControllerForInstance(event->jdevice.which)) {
            PushDeviceEvent(GUX_CONTROLLERDEVICEREMOVED, event->jdevice.which);
        }
        /* Every removal moves later devices down, opened as controllers or not. */
        UpdateEventsForDeviceRemoval();
        break;
    default:
        break;
    }
    return 1;
}

void AddWatcher()
{
    if (!s_watcher_added) {
        GUX_AddEventWatch(GameControllerEventWatcher, nullptr);
        s_watcher_added = true;
    }
}

void RemoveWatcher()
{
    if (s_watcher_added) {
        GUX_DelEventWatch(GameControllerEventWatcher, nullptr);
        s_watcher_added = false;
    }
}

// Frees memory only. The caller must already have dealt with the joystick reference and the list
// link. Arrays that were never allocated are null, which free accepts.
void FreeController(GUX_GameController *gamecontroller)
{
    GUX_free(gamecontroller->bindings);
    GUX_free(gamecontroller->last_match_axis);
    GUX_free(gamecontroller->last_hat_mask);
    GUX_free(gamecontroller);
}

/* The joystick core calls into this layer through its hooks; they are set before any
   code can start the joystick subsystem. */
struct InstallJoystickHooks
{
    InstallJoystickHooks()
    {
        GUX_joystick_controller_hooks.init_mappings = GUX_GameControllerInitMappings;
        GUX_joystick_controller_hooks.quit_mappings = GUX_GameControllerQuitMappings;
        GUX_joystick_controller_hooks.is_game_controller = [](int device_index) { return GUX_IsGameController(device_index); };
        GUX_joystick_controller_hooks.is_game_controller_name_and_guid = GUX_IsGameControllerNameAndGUID;
        GUX_joystick_controller_hooks.should_ignore_game_controller = GUX_ShouldIgnoreGameController;
        GUX_joystick_controller_hooks.handle_delayed_guide_button = GUX_GameControllerHandleDelayedGuideButton;
    }
} s_install_joystick_hooks;

} // namespace

/* ------------------------------------------------------------------------------------------ */
/* Operations for the joystick core and the init code */

int GUX_GameControllerInitMappings(void)
{
    // Built-in rows go in first and the user's lines after them, so the user's lines replace rows
    // with the same GUID. The table ends with a null pointer.
    for (int i = 0; s_ControllerMappings[i]; ++i) {
        PrivateAddMapping(s_ControllerMappings[i], GUX_CONTROLLER_MAPPING_PRIORITY_DEFAULT);
    }

    const char *hint = GUX_GetHint(GUX_HINT_GAMECONTROLLERCONFIG);
    if (hint && *hint) {
        // The hint text is copied because each newline is overwritten with a NUL to cut out the
        // line.
        char *copy = GUX_strdup(hint);
        if (copy) {
            char *line = copy;
            for (;;) {
                char *newline = GUX_strchr(line, '\n');
                if (newline) {
                    *newline = '\0';
                }
                // A line that does not parse sets the error and is passed over. It neither stops
                // the following lines nor makes the start fail.
                PrivateAddMapping(line, GUX_CONTROLLER_MAPPING_PRIORITY_USER);
                if (!newline) {
                    break;
                }
                line = newline + 1;
            }
            GUX_free(copy);
        }
    }

    GUX_AddHintCallback(GUX_HINT_GAMECONTROLLER_IGNORE_DEVICES, IgnoredDevicesChanged, nullptr);
    GUX_AddHintCallback(GUX_HINT_GAMECONTROLLER_IGNORE_DEVICES_EXCEPT, AllowedDevicesChanged, nullptr);
    return 0;
}

void GUX_GameControllerQuitMappings(void)
{
    /* The joystick core has closed every joystick by now; controllers still open can only
       be freed (their joysticks are gone with the core). */
    while (GUX_gamecontrollers) {
        // Controllers go before the mapping records, since they hold pointers into them.
        // GUX_GameControllerClose is not used because it would touch the joystick.
        GUX_GameController *gc = GUX_gamecontrollers;
        GUX_gamecontrollers = gc->next;
        FreeController(gc);
    }
    while (s_pSupportedControllers) {
        ControllerMapping_t *m = s_pSupportedControllers;
        s_pSupportedControllers = m->next;
        GUX_free(m->name);
        GUX_free(m->mapping);
        GUX_free(m);
    }
    // The shortcuts pointed at records that have just been freed; a later lookup must find null.
    s_pXInputMapping = nullptr;
    s_pHIDAPIMapping = nullptr;
    s_pDefaultMapping = nullptr;

    RemoveWatcher();
    // The callbacks are removed before the lists are freed, so that a hint change cannot fill them
    // again afterwards.
    GUX_DelHintCallback(GUX_HINT_GAMECONTROLLER_IGNORE_DEVICES, IgnoredDevicesChanged, nullptr);
    GUX_DelHintCallback(GUX_HINT_GAMECONTROLLER_IGNORE_DEVICES_EXCEPT, AllowedDevicesChanged, nullptr);
    FreeVIDPIDList(&GUX_ignored_controllers);
    FreeVIDPIDList(&GUX_allowed_controllers);
}

int GUX_GameControllerInit(void)
{
    // Registered before the scan, so later arrivals are seen by the watcher. The scan then
    // announces the controllers that were present already.
    AddWatcher();
    const int count = GUX_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (GUX_IsGameController(i)) {
            PushDeviceEvent(GUX_CONTROLLERDEVICEADDED, i);
        }
    }
    return 0;
}

void GUX_GameControllerQuit(void)
{
    {
        JoystickLock lock;
        while (GUX_gamecontrollers) {
            // Forces the next close to be the last one, however many opens there were. Close then
            // unlinks the controller, which is what moves this loop forward.
            GUX_gamecontrollers->ref_count = 1;
            GUX_GameControllerClose(GUX_gamecontrollers);
        }
    }
    /* A restart of the subsystem registers the watcher again. */
    RemoveWatcher();
}

GUX_bool GUX_IsGameControllerNameAndGUID(const char *name, GUX_JoystickGUID guid)
{
    JoystickLock lock;
    return FindMappingForNameAndGUID(name, guid) ? GUX_TRUE : GUX_FALSE;
}

GUX_bool GUX_ShouldIgnoreGameController(const char *, GUX_JoystickGUID guid)
{
    // With both lists empty nothing is filtered, and the GUID need not be taken apart.
    if (GUX_allowed_controllers.num_entries == 0 && GUX_ignored_controllers.num_entries == 0) {
        return GUX_FALSE;
    }
    Uint16 vendor = 0, product = 0;
    GUX_GetJoystickGUIDInfo(guid, &vendor, &product, nullptr);
    // When this hint is on, no device is ignored, whatever the two lists say.
    if (GUX_GetHintBoolean(GUX_HINT_GAMECONTROLLER_ALLOW_PELKO_VIRTUAL_GAMEPAD, GUX_FALSE)) {
        return GUX_FALSE;
    }
    const Uint32 vidpid = ((Uint32)vendor << 16) | product;
    if (GUX_allowed_controllers.num_entries > 0) {
        return ListContains(GUX_allowed_controllers, vidpid) ? GUX_FALSE : GUX_TRUE;
    }
    return ListContains(GUX_ignored_controllers, vidpid) ? GUX_TRUE : GUX_FALSE;
}

// Sends the release again through the normal path, which either keeps waiting or clears the flag
// and emits the event. A joystick not open as a controller is left alone.
void GUX_GameControllerHandleDelayedGuideButton(GUX_Joystick *joystick)
{
    for (GUX_GameController *gc = GUX_gamecontrollers; gc; gc = gc->next) {
        if (gc->joystick == joystick) {
            PrivateGameControllerButton(gc, GUX_CONTROLLER_BUTTON_GUIDE, GUX_RELEASED);
            return;
        }
    }
}

/* ------------------------------------------------------------------------------------------ */
/* Public functions: mappings */

int GUX_GameControllerAddMapping(const char *mappingString)
{
    return PrivateAddMapping(mappingString, GUX_CONTROLLER_MAPPING_PRIORITY_API);
}

// Adds the lines of a mapping file that name the current platform, and returns how many created a
// new record. Lines that replace a record, or lose to one of higher priority, are not counted.
// With freerw set, the stream is closed on failure as well, except when rw itself is null.
int GUX_GameControllerAddMappingsFromRW(GUX_RWops *rw, int freerw)
{
    if (!rw) {
        return GUX_SetError("Invalid RWops");
    }
    const Sint64 size = rw->size ? rw->size(rw) : -1;
    /* A size the address space can't hold is a failed allocation, not a wrapped one. */
    char *text = nullptr;
    // One byte is added for the terminator, so the largest size_t value is excluded; otherwise the
    // sum would wrap to 0.
    if (size >= 0 && (Uint64)size < (Uint64)((size_t)-1)) {
        text = static_cast<char *>(GUX_malloc((size_t)size + 1));
    }
    if (!text) {
        if (freerw) {
            rw->close(rw);
        }
        return GUX_SetError(size < 0 ? "Could not read DB" : "Could not allocate space to read DB into memory");
    }
    /* An empty file holds no lines; a read of zero bytes is no failure. */
    if (size > 0 && rw->read(rw, text, (size_t)size, 1) != 1) {
        if (freerw) {
            rw->close(rw);
        }
        GUX_free(text);
        return GUX_SetError("Could not read DB");
    }
    if (freerw) {
        rw->close(rw);
    }
    // The line loop uses string functions, so the text must be terminated before it starts.
    text[size] = '\0';

    const char *platform = GUX_GetPlatform();
    const size_t platform_length = GUX_strlen(platform);
    int added = 0;
    char *line = text;
    /* A NUL inside the file ends the text, as it would end any line read from it. */
    char *stop = text + GUX_strlen(text);
    while (line < stop) {
        char *newline = GUX_strchr(line, '\n');
        if (newline) {
            *newline = '\0';
        }
        const char *element = GUX_strstr(line, "platform:");
        if (element) {
            // Skips the nine characters of "platform:". The value must be followed by a comma, as
            // in "platform:Linux,"; a line without that comma, or without the element, is skipped.
            const char *value = element + 9;
            const char *comma = GUX_strchr(value, ',');
            if (comma) {
                const size_t length = (size_t)(comma - value);
                // The lengths must match before the letters are compared, so a platform name that
                // only begins like the current one is refused.
                if (length < kMaxPlatformName && length == platform_length &&
                    GUX_strncasecmp(value, platform, length) == 0 &&
                    GUX_GameControllerAddMapping(line) > 0) {
                    ++added;
                }
            }
        }
        if (!newline) {
            break;
        }
        line = newline + 1;
    }
    GUX_free(text);
    return added;
}

int GUX_GameControllerNumMappings(void)
{
    JoystickLock lock;
    int count = 0;
    for (ControllerMapping_t *m = s_pSupportedControllers; m; m = m->next) {
        // GUX_GameControllerMappingForIndex skips the same records, so indexes from 0 up to this
        // count minus one are valid. The two tests must stay alike.
        if (!GUIDEqual(m->guid, s_zeroGUID)) {
            ++count;
        }
    }
    return count;
}

char *GUX_GameControllerMappingForIndex(int mapping_index)
{
    JoystickLock lock;
    for (ControllerMapping_t *m = s_pSupportedControllers; m; m = m->next) {
        if (GUIDEqual(m->guid, s_zeroGUID)) {
            continue;
        }
        // Counts down over the listed records. An index past the end, or a negative one, runs off
        // the list and returns null without setting an error.
        if (mapping_index == 0) {
            return CreateMappingString(m, m->guid);
        }
        --mapping_index;
    }
    return nullptr;
}

char *GUX_GameControllerMappingForGUID(GUX_JoystickGUID guid)
{
    JoystickLock lock;
    const ControllerMapping_t *mapping = FindMappingForGUIDOrFamily(guid);
    // The string carries the GUID that was asked for, not that of the record found, so a family
    // fallback comes back as a mapping for this very device. The name and default fallbacks are
    // not tried here.
    return mapping ? CreateMappingString(mapping, guid) : nullptr;
}

char *GUX_GameControllerMapping(GUX_GameController *gamecontroller)
{
    if (!gamecontroller) {
        GUX_InvalidParamError("gamecontroller");
        return nullptr;
    }
    return GUX_GameControllerMappingForGUID(gamecontroller->joystick->guid);
}

// Uses the full device lookup, including the name and default fallbacks. The outer lock keeps the
// index on the same device for the second query.
char *GUX_GameControllerMappingForDeviceIndex(int joystick_index)
{
    JoystickLock lock;
    const ControllerMapping_t *mapping = PrivateGetControllerMapping(joystick_index);
    if (!mapping) {
        return nullptr;
    }
    return CreateMappingString(mapping, GUX_JoystickGetDeviceGUID(joystick_index));
}

/* ------------------------------------------------------------------------------------------ */
/* Public functions: devices and controllers */

GUX_bool GUX_IsGameController(int device_index)
{
    return PrivateGetControllerMapping(device_index) ? GUX_TRUE : GUX_FALSE;
}

const char *GUX_GameControllerNameForIndex(int device_index)
{
    JoystickLock lock;
    const ControllerMapping_t *mapping = PrivateGetControllerMapping(device_index);
    if (!mapping) {
        return nullptr;
    }
    // The returned pointer belongs to the joystick core or to the mapping record; the caller must
    // not free it, and replacing the mapping ends its life.
    if (GUX_strcmp(mapping->name, "*") == 0) {
        return GUX_JoystickNameForIndex(device_index);
    }
    return mapping->name;
}

// Opens the controller at a device index or adds a reference to one already open. Each successful
// call needs a matching close. The object joins the list only when it is complete, so the event
// watcher cannot meet a half-built one.
GUX_GameController *GUX_GameControllerOpen(int device_index)
{
    JoystickLock lock;
    const GUX_JoystickID id = GUX_JoystickGetDeviceInstanceID(device_index);
    if (id < 0) {
        return nullptr; /* the index is out of range; the error says so */
    }
    if (GUX_GameController *gc = ControllerForInstance(id)) {
        ++gc->ref_count;
        return gc;
    }
    ControllerMapping_t *mapping = PrivateGetControllerMapping(device_index);
    if (!mapping) {
        GUX_SetError("Couldn't find mapping for device (%d)", device_index);
        return nullptr;
    }
    // Zeroed, so FreeController can be used on the failure path before all arrays exist.
    auto *gc = static_cast<GUX_GameController *>(GUX_calloc(1, sizeof(GUX_GameController)));
    if (!gc) {
        GUX_OutOfMemory();
        return nullptr;
    }
    gc->joystick = GUX_JoystickOpen(device_index);
    if (!gc->joystick) {
        GUX_free(gc);
        return nullptr;
    }
    GUX_Joystick *joystick = gc->joystick;
    // A null array is normal when the joystick has no axes or hats, so the test below counts it as
    // a failure only when the number is above zero.
    if (joystick->naxes > 0) {
        gc->last_match_axis = static_cast<GUX_ExtendedGameControllerBind **>(
            GUX_calloc((size_t)joystick->naxes, sizeof(*gc->last_match_axis)));
    }
    if (joystick->nhats > 0) {
        gc->last_hat_mask = static_cast<Uint8 *>(GUX_calloc((size_t)joystick->nhats, sizeof(Uint8)));
    }
    if ((joystick->naxes > 0 && !gc->last_match_axis) || (joystick->nhats > 0 && !gc->last_hat_mask)) {
        GUX_OutOfMemory();
        GUX_JoystickClose(joystick);
        FreeController(gc);
        return nullptr;
    }
    // Must follow the opening of the joystick and the allocation of last_match_axis, because it
    // uses both.
    LoadButtonMapping(gc, mapping);
    gc->ref_count = 1;
    gc->next = GUX_gamecontrollers;
    GUX_gamecontrollers = gc;
    return gc;
}

GUX_GameController *GUX_GameControllerFromInstanceID(GUX_JoystickID joyid)
{
    JoystickLock lock;
    return ControllerForInstance(joyid);
}

const char *GUX_GameControllerName(GUX_GameController *gamecontroller)
{
    if (!gamecontroller) {
        return nullptr;
    }
    if (GUX_strcmp(gamecontroller->name, "*") == 0) {
        return GUX_JoystickName(gamecontroller->joystick);
    }
    return gamecontroller->name;
}

GUX_Joystick *GUX_GameControllerGetJoystick(GUX_GameController *gamecontroller)
{
    return gamecontroller ? gamecontroller->joystick : nullptr;
}

int GUX_GameControllerGetPlayerIndex(GUX_GameController *gamecontroller)
{
    // A null controller is passed on as a null joystick, so the joystick function decides on the
    // answer. The getters below and the rumble call work the same way.
    return GUX_JoystickGetPlayerIndex(GUX_GameControllerGetJoystick(gamecontroller));
}

Uint16 GUX_GameControllerGetVendor(GUX_GameController *gamecontroller)
{
    return GUX_JoystickGetVendor(GUX_GameControllerGetJoystick(gamecontroller));
}

Uint16 GUX_GameControllerGetProduct(GUX_GameController *gamecontroller)
{
    return GUX_JoystickGetProduct(GUX_GameControllerGetJoystick(gamecontroller));
}

Uint16 GUX_GameControllerGetProductVersion(GUX_GameController *gamecontroller)
{
    return GUX_JoystickGetProductVersion(GUX_GameControllerGetJoystick(gamecontroller));
}

GUX_bool GUX_GameControllerGetAttached(GUX_GameController *gamecontroller)
{
    return gamecontroller ? GUX_JoystickGetAttached(gamecontroller->joystick) : GUX_FALSE;
}

int GUX_GameControllerEventState(int state)
{
    // A query reports enabled as soon as one of the types is enabled, so a mixed state reads as
    // enabled.
    if (state == GUX_QUERY) {
        int result = GUX_IGNORE;
        for (Uint32 type : kControllerEventTypes) {
            result = GUX_EventState(type, GUX_QUERY);
            if (result == GUX_ENABLE) {
                break;
            }
        }
        return result;
    }
    for (Uint32 type : kControllerEventTypes) {
        GUX_EventState(type, state);
    }
    return state;
}

void GUX_GameControllerUpdate(void)
{
    GUX_JoystickUpdate();
}

GUX_GameControllerAxis GUX_GameControllerGetAxisFromString(const char *pchString)
{
    if (!pchString) {
        return GUX_CONTROLLER_AXIS_INVALID;
    }
    // The sign is accepted here because mapping texts use it for half axes. A sign alone is no
    // name.
    if (*pchString == '+' || *pchString == '-') {
        ++pchString;
    }
    if (!*pchString) {
        return GUX_CONTROLLER_AXIS_INVALID;
    }
    for (int i = 0; map_StringForControllerAxis[i]; ++i) {
        if (GUX_strcasecmp(pchString, map_StringForControllerAxis[i]) == 0) {
            return (GUX_GameControllerAxis)i;
        }
    }
    return GUX_CONTROLLER_AXIS_INVALID;
}

const char *GUX_GameControllerGetStringForAxis(GUX_GameControllerAxis axis)
{
    // The bounds keep the enum's end markers from indexing the table.
    if (axis > GUX_CONTROLLER_AXIS_INVALID && axis < GUX_CONTROLLER_AXIS_MAX) {
        return map_StringForControllerAxis[axis];
    }
    return nullptr;
}

GUX_GameControllerButton GUX_GameControllerGetButtonFromString(const char *pchString)
{
    if (!pchString || !*pchString) {
        return GUX_CONTROLLER_BUTTON_INVALID;
    }
    for (int i = 0; map_StringForControllerButton[i]; ++i) {
        if (GUX_strcasecmp(pchString, map_StringForControllerButton[i]) == 0) {
            return (GUX_GameControllerButton)i;
        }
    }
    return GUX_CONTROLLER_BUTTON_INVALID;
}

const char *GUX_GameControllerGetStringForButton(GUX_GameControllerButton button)
{
    if (button > GUX_CONTROLLER_BUTTON_INVALID && button < GUX_CONTROLLER_BUTTON_MAX) {
        return map_StringForControllerButton[button];
    }
    return nullptr;
}

namespace {

/* A mapping may name elements this model lacks; they read as nothing rather than as a
   joystick error value that could look like a half-pressed trigger. */
bool InputExists(const GUX_Joystick *joystick, const GUX_ExtendedGameControllerBind &bind)
{
    // Only the upper bound is tested: the parser reads digits without a sign, so the numbers
    // cannot be negative.
    switch (bind.inputType) {
    case GUX_CONTROLLER_BINDTYPE_AXIS:
        return bind.input.axis.axis < joystick->naxes;
    case GUX_CONTROLLER_BINDTYPE_BUTTON:
        return bind.input.button < joystick->nbuttons;
    case GUX_CONTROLLER_BINDTYPE_HAT:
        return bind.input.hat.hat < joystick->nhats;
    default:
        return false;
    }
}

// Copies the input side into the public form. Axis ranges and inversion have no place there, so
// "a2", "+a2" and "a2~" all look the same to the caller.
GUX_GameControllerButtonBind BindOf(const GUX_ExtendedGameControllerBind &bind)
{
    GUX_GameControllerButtonBind result;
    GUX_memset(&result, 0, sizeof(result));
    result.bindType = bind.inputType;
    switch (bind.inputType) {
    case GUX_CONTROLLER_BINDTYPE_AXIS:
        result.value.axis = bind.input.axis.axis;
        break;
    case GUX_CONTROLLER_BINDTYPE_BUTTON:
        result.value.button = bind.input.button;
        break;
    case GUX_CONTROLLER_BINDTYPE_HAT:
        result.value.hat.hat = bind.input.hat.hat;
        result.value.hat.hat_mask = bind.input.hat.hat_mask;
        break;
    default:
        break;
    }
    return result;
}

} // namespace

GUX_GameControllerButtonBind GUX_GameControllerGetBindForAxis(GUX_GameController *gamecontroller, GUX_GameControllerAxis axis)
{
    GUX_GameControllerButtonBind none;
    GUX_memset(&none, 0, sizeof(none));
    if (!gamecontroller || axis == GUX_CONTROLLER_AXIS_INVALID) {
        return none;
    }
    // Reports only the first binding of the axis; a second one for the other half stays hidden.
    // The zero-filled result stands for no binding.
    for (int i = 0; i < gamecontroller->num_bindings; ++i) {
        const GUX_ExtendedGameControllerBind &bind = gamecontroller->bindings[i];
        if (bind.outputType == GUX_CONTROLLER_BINDTYPE_AXIS && bind.output.axis.axis == axis) {
            return BindOf(bind);
        }
    }
    return none;
}

GUX_GameControllerButtonBind GUX_GameControllerGetBindForButton(GUX_GameController *gamecontroller, GUX_GameControllerButton button)
{
    GUX_GameControllerButtonBind none;
    GUX_memset(&none, 0, sizeof(none));
    if (!gamecontroller || button == GUX_CONTROLLER_BUTTON_INVALID) {
        return none;
    }
    for (int i = 0; i < gamecontroller->num_bindings; ++i) {
        const GUX_ExtendedGameControllerBind &bind = gamecontroller->bindings[i];
        if (bind.outputType == GUX_CONTROLLER_BINDTYPE_BUTTON && bind.output.button == button) {
            return BindOf(bind);
        }
    }
    return none;
}

// Reads the current state through the bindings, independent of the event queue. Several bindings
// can feed one axis, and the first that gives a usable value other than zero wins.
Sint16 GUX_GameControllerGetAxis(GUX_GameController *gamecontroller, GUX_GameControllerAxis axis)
{
    if (!gamecontroller) {
        return 0;
    }
    GUX_Joystick *joystick = gamecontroller->joystick;
    for (int i = 0; i < gamecontroller->num_bindings; ++i) {
        const GUX_ExtendedGameControllerBind &bind = gamecontroller->bindings[i];
        if (bind.outputType != GUX_CONTROLLER_BINDTYPE_AXIS || bind.output.axis.axis != axis) {
            continue;
        }
        if (!InputExists(joystick, bind)) {
            continue;
        }
        int value = 0;
        if (bind.inputType == GUX_CONTROLLER_BINDTYPE_AXIS) {
            value = GUX_JoystickGetAxis(joystick, bind.input.axis.axis);
            if (InRange(value, bind.input.axis.axis_min, bind.input.axis.axis_max)) {
                value = ScaleAxis(bind, value);
            }
        } else if (bind.inputType == GUX_CONTROLLER_BINDTYPE_BUTTON) {
            value = GUX_JoystickGetButton(joystick, bind.input.button) ? bind.output.axis.axis_max : 0;
        } else if (bind.inputType == GUX_CONTROLLER_BINDTYPE_HAT) {
            const int hat = GUX_JoystickGetHat(joystick, bind.input.hat.hat);
            value = (hat & bind.input.hat.hat_mask) ? bind.output.axis.axis_max : 0;
        }
        // A zero does not end the search. With "-leftx:b1,+leftx:b2" and b2 held, the first
        // binding gives 0 and the second gives the maximum.
        if (value != 0 && InRange(value, bind.output.axis.axis_min, bind.output.axis.axis_max)) {
            return (Sint16)value;
        }
    }
    return 0;
}

Uint8 GUX_GameControllerGetButton(GUX_GameController *gamecontroller, GUX_GameControllerButton button)
{
    if (!gamecontroller) {
        return 0;
    }
    GUX_Joystick *joystick = gamecontroller->joystick;
    for (int i = 0; i < gamecontroller->num_bindings; ++i) {
        const GUX_ExtendedGameControllerBind &bind = gamecontroller->bindings[i];
        if (bind.outputType != GUX_CONTROLLER_BINDTYPE_BUTTON || bind.output.button != button) {
            continue;
        }
        if (!InputExists(joystick, bind)) {
            continue;
        }
        if (bind.inputType == GUX_CONTROLLER_BINDTYPE_AXIS) {
            const int value = GUX_JoystickGetAxis(joystick, bind.input.axis.axis);
            // A value outside this binding's half moves on to the next binding. Apart from that,
            // the first binding whose input exists decides, even if a later one is pressed.
            if (InRange(value, bind.input.axis.axis_min, bind.input.axis.axis_max)) {
                return AxisPressesButton(bind, value) ? GUX_PRESSED : GUX_RELEASED;
            }
        } else if (bind.inputType == GUX_CONTROLLER_BINDTYPE_BUTTON) {
            return GUX_JoystickGetButton(joystick, bind.input.button);
        } else if (bind.inputType == GUX_CONTROLLER_BINDTYPE_HAT) {
            const int hat = GUX_JoystickGetHat(joystick, bind.input.hat.hat);
            return (hat & bind.input.hat.hat_mask) ? GUX_PRESSED : GUX_RELEASED;
        }
    }
    return GUX_RELEASED;
}

int GUX_GameControllerRumble(GUX_GameController *gamecontroller, Uint16 low_frequency_rumble, Uint16 high_frequency_rumble, Uint32 duration_ms)
{
    return GUX_JoystickRumble(GUX_GameControllerGetJoystick(gamecontroller), low_frequency_rumble, high_frequency_rumble, duration_ms);
}

void GUX_GameControllerClose(GUX_GameController *gamecontroller)
{
    if (!gamecontroller) {
        return;
    }
    JoystickLock lock;
    // Only the last close goes further; earlier ones just give back their reference.
    if (--gamecontroller->ref_count > 0) {
        return;
    }
    // Gives back the one joystick reference taken in GUX_GameControllerOpen, whatever the number
    // of controller references was.
    GUX_JoystickClose(gamecontroller->joystick);
    // Following the links instead of the records lets the first element be removed like any other.
    // The memory is freed only after the controller has left the list.
    for (GUX_GameController **link = &GUX_gamecontrollers; *link; link = &(*link)->next) {
        if (*link == gamecontroller) {
            *link = gamecontroller->next;
            break;
        }
    }
    FreeController(gamecontroller);
}
