/* GUX_windows_cmdline.cpp: the command-line splitter of the Windows process entry. */
#include "main/windows/GUX_windows_cmdline.h"

#include <cstring>

void UnEscapeQuotes(char *arg)
{
    char *last = nullptr;
    while (*arg) {
        if (*arg == '"' && last && *last == '\\') {
            /* Close the gap over the backslash, then skip past the quote: the byte after it
               must not be read as another escaped quote. */
            std::memmove(last, arg, std::strlen(arg) + 1);
            arg = last + 1;
            last = nullptr;
            if (!*arg) {
                break;
            }
        }
        last = arg;
        ++arg;
    }
}

size_t ArgumentSlots(const wchar_t *line)
{
    size_t slots = 2;
    for (; *line; ++line) {
        if (*line == L' ' || *line == L'\t' || *line == L'"') {
            ++slots;
        }
    }
    return slots;
}

static bool IsSeparator(char c) { return c == ' ' || c == '\t'; }

int ParseCommandLine(char *cmdline, char **argv)
{
    int argc = 0;
    char *bufp = cmdline;
    for (;;) {
        while (IsSeparator(*bufp)) {
            ++bufp;
        }
        if (!*bufp) {
            break;
        }
        char *arg;
        if (*bufp == '"') {
            ++bufp;
            if (!*bufp) {
                break; /* a lone quote at the end adds nothing */
            }
            arg = bufp;
            /* The argument runs to the next quote that is not escaped by a backslash. */
            while (*bufp && !(*bufp == '"' && bufp[-1] != '\\')) {
                ++bufp;
            }
            if (*bufp) {
                *bufp++ = '\0';
            }
        } else {
            arg = bufp;
            while (*bufp && !IsSeparator(*bufp)) {
                ++bufp;
            }
            if (*bufp) {
                *bufp++ = '\0';
            }
        }
        UnEscapeQuotes(arg);
        argv[argc++] = arg;
    }
    return argc;
}
