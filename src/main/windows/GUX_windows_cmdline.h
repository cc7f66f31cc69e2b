/* GUX_windows_cmdline.h: splitting the process command line into the argument vector. */
#ifndef GUX_windows_cmdline_h_
#define GUX_windows_cmdline_h_

/* Removes, in place, each backslash that stands directly before a double quote. */
void UnEscapeQuotes(char *arg);

#include <stddef.h>

/* Pointer slots needed for the vector of this UTF-16 command line and its null terminator: a
   new argument starts only after a blank or a tab, or at a double quote (a quoted argument
   needs no separator after it), so counting those bounds the number of arguments. */
size_t ArgumentSlots(const wchar_t *line);

/* Splits the UTF-8 command line in place (cutting it with NUL bytes); stores one pointer per
   argument into argv, which must have room for every argument; returns their number. */
int ParseCommandLine(char *cmdline, char **argv);

#endif /* GUX_windows_cmdline_h_ */
