/* GUX_syslog.cpp: the default log output on the host: "PRIORITY: message" lines on standard
   error. */
#include "GUX_internal.h"
#include "GUX_log_c.h"

#include <errno.h>
#include <unistd.h>

void GUXCALL GUX_LogOutput(void *userdata, int category, GUX_LogPriority priority, const char *message)
{
    const char *prefix = GUX_GetLogPriorityPrefix(priority);
    const size_t prefix_len = prefix ? GUX_strlen(prefix) + 2 : 0;
    const size_t message_len = GUX_strlen(message);
    const size_t len = prefix_len + message_len + 1;
    char *line = (char *)GUX_malloc(len + 1);
    if (!line) {
        return;
    }
    /* One write per line, so lines from different threads do not interleave. */
    if (prefix) {
        GUX_memcpy(line, prefix, prefix_len - 2);
        line[prefix_len - 2] = ':';
        line[prefix_len - 1] = ' ';
    }
    GUX_memcpy(line + prefix_len, message, message_len);
    line[len - 1] = '\n';
    line[len] = '\0';

    size_t done = 0;
    while (done < len) {
        const ssize_t n = write(STDERR_FILENO, line + done, len - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        done += (size_t)n;
    }
    GUX_free(line);
}
