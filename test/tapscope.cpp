/* tapscope.cpp: the keyboard test program. One 640x480 window with text input on; every key
   press and release, text-input and text-editing event becomes one log line, until the window
   is closed. A mouse click toggles text input. */
#include <cstdio>
#include <cstdlib>

#include "GUX.h"
#include "GUX_main.h"

// Logs keyboard and text events until a quit event sets this flag. The main function starts the
// library, opens the window, turns text input on and logs the modifiers, then calls the event loop
// repeatedly while the flag is 0. Key lines are assembled piece by piece in a fixed buffer through
// a shared append helper, which moves a write position and a remaining size along together. Text
// events are logged both as hex bytes and as they are.
static int done;

static void print_string(char **text, size_t *maxlen, const char *fmt, ...) GUX_PRINTF_VARARG_FUNC(3);

// Appends at *text and moves both values past what was written: with 512 bytes left, " modifiers:"
// advances the position by 11 and leaves 501. A zero or negative result changes neither.
static void print_string(char **text, size_t *maxlen, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    const int len = GUX_vsnprintf(*text, *maxlen, fmt, ap);
    if (len > 0) {
        *text += len;
        // A length equal to the space left already counts as cut, because the terminator needs a
        // byte too: five characters do not fit in five bytes.
        if ((size_t)len < *maxlen) {
            *maxlen -= (size_t)len;
        } else {
            *maxlen = 0; /* the line was cut: later appends write nothing */
        }
    }
    va_end(ap);
}

// Reads the modifier state at the time of printing, not the one stored with a key event. Shift and
// caps lock together give " modifiers: LSHIFT CAPS", since the words carry their own leading
// space.
static void print_modifiers(char **text, size_t *maxlen)
{
    print_string(text, maxlen, " modifiers:");
    const GUX_Keymod mod = GUX_GetModState();
    if (mod == KMOD_NONE) {
        print_string(text, maxlen, " (none)");
        return;
    }
    static const struct {
        int bit;
        const char *word;
    } words[] = {
        {KMOD_LSHIFT, " LSHIFT"}, {KMOD_RSHIFT, " RSHIFT"}, {KMOD_LCTRL, " LCTRL"},
        {KMOD_RCTRL, " RCTRL"},   {KMOD_LALT, " LALT"},     {KMOD_RALT, " RALT"},
        {KMOD_LGUI, " LGUI"},     {KMOD_RGUI, " RGUI"},     {KMOD_NUM, " NUM"},
        {KMOD_CAPS, " CAPS"},     {KMOD_MODE, " MODE"},
    };
    for (const auto &w : words) {
        if (mod & w.bit) {
            print_string(text, maxlen, "%s", w.word);
        }
    }
}

static void PrintModifierState(void)
{
    char message[512];
    char *spot = message;
    size_t left = sizeof(message);
    // Makes the buffer a valid string even if the first append writes nothing.
    message[0] = '\0';
    print_modifiers(&spot, &left);
    GUX_Log("Initial state:%s\n", message);
}

static void PrintKey(GUX_Keysym *sym, GUX_bool pressed, GUX_bool repeat)
{
    char message[512];
    char *spot = message;
    size_t left = sizeof(message);
    message[0] = '\0';
    // The padding after "pressed" makes both words eight characters wide, so the columns of
    // successive lines match.
    const char *state = pressed ? "pressed " : "released";
    // A keycode of 0 means the key has no mapping, so just the scancode and its name are logged.
    if (sym->sym) {
        print_string(&spot, &left, "Key %s:  scancode %d = %s, keycode 0x%08X = %s ", state,
                     (int)sym->scancode, GUX_GetScancodeName(sym->scancode), (unsigned)sym->sym,
                     GUX_GetKeyName(sym->sym));
    } else {
        print_string(&spot, &left, "Unknown Key (scancode %d = %s) %s ", (int)sym->scancode,
                     GUX_GetScancodeName(sym->scancode), state);
    }
    print_modifiers(&spot, &left);
    if (repeat) {
        print_string(&spot, &left, " (repeat)");
    }
    GUX_Log("%s\n", message);
}

static void PrintText(const char *eventtype, const char *text)
{
    char expanded[1024];
    expanded[0] = '\0';
    for (const char *spot = text; *spot; ++spot) {
        const size_t length = GUX_strlen(expanded);
        // Each byte takes four characters, so 255 bytes fit in the buffer beside the terminator
        // and the rest is cut. The cast keeps bytes from 0x80 up from being sign-extended: 0xC3
        // prints as \xc3, not as \xffffffc3.
        GUX_snprintf(expanded + length, sizeof(expanded) - length, "\\x%.2x", (unsigned char)*spot);
    }
    // A quote at the start of the text gets a backslash, to tell it from the quote that opens the
    // field.
    GUX_Log("%s Text (%s): \"%s%s\"\n", eventtype, expanded, *text == '"' ? "\\" : "", text);
}

static void loop(void)
{
    GUX_Event event;
    while (GUX_PollEvent(&event)) {
        switch (event.type) {
        case GUX_KEYDOWN:
        case GUX_KEYUP:
            PrintKey(&event.key.keysym, event.key.state == GUX_PRESSED ? GUX_TRUE : GUX_FALSE,
                     event.key.repeat ? GUX_TRUE : GUX_FALSE);
            break;
        case GUX_TEXTEDITING:
            PrintText("EDIT", event.edit.text);
            break;
        case GUX_TEXTINPUT:
            PrintText("INPUT", event.text.text);
            break;
        case GUX_MOUSEBUTTONDOWN:
            if (GUX_IsTextInputActive()) {
                GUX_Log("Stopping text input\n");
                GUX_StopTextInput();
            } else {
                GUX_Log("Starting text input\n");
                GUX_StartTextInput();
            }
            break;
        case GUX_QUIT:
            // Events still queued behind this one are handled before main sees the flag.
            done = 1;
            break;
        default:
            break;
        }
        // Flushing after each event lets the log be followed live even when output goes to a pipe
        // or file.
        std::fflush(NULL);
    }
}

// Does not return, so main cannot go on with a null window after the failure that calls it.
static void quit(int rc)
{
    GUX_Quit();
    std::exit(rc);
}

int main(int argc, char *argv[])
{
    GUX_LogSetPriority(GUX_LOG_CATEGORY_APPLICATION, GUX_LOG_PRIORITY_INFO);

    if (GUX_Init(GUX_INIT_VIDEO) < 0) {
        GUX_LogError(GUX_LOG_CATEGORY_APPLICATION, "Couldn't initialize GUX: %s\n", GUX_GetError());
        return 1;
    }

    GUX_Window *window = GUX_CreateWindow("TapScope Test", GUX_WINDOWPOS_CENTERED, GUX_WINDOWPOS_CENTERED, 640, 480, 0);
    if (!window) {
        GUX_LogError(GUX_LOG_CATEGORY_APPLICATION, "Couldn't create 640x480 window: %s\n", GUX_GetError());
        quit(2);
    }

    GUX_StartTextInput();
    /* The keyboard state reflects the system before the first line is printed. */
    GUX_PumpEvents();
    PrintModifierState();

    done = 0;
    while (!done) {
        loop();
    }

    GUX_Quit();
    return 0;
}
