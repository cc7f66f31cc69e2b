/* test_syslog.cpp: the host's default log output: "PRIORITY: message" lines on standard
   error. */
#include "GUX.h"
#include "GUX_log_c.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <unistd.h>

namespace {

/* Points standard error at a temporary file for the scope; Text() reads what was written. */
class StderrToFile {
public:
    StderrToFile()
    {
        char path[] = "/tmp/gux_syslog_XXXXXX";
        fd_ = mkstemp(path);
        unlink(path);
        saved_ = dup(STDERR_FILENO);
        dup2(fd_, STDERR_FILENO);
    }
    ~StderrToFile()
    {
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        close(fd_);
    }
    std::string Text()
    {
        std::string text;
        char buf[256];
        ssize_t n;
        lseek(fd_, 0, SEEK_SET);
        while ((n = read(fd_, buf, sizeof(buf))) > 0) {
            text.append(buf, (size_t)n);
        }
        return text;
    }

private:
    int fd_ = -1;
    int saved_ = -1;
};

} // namespace

TEST(SysLog, DefaultOutputWritesPrefixedLines)
{
    GUX_LogResetPriorities();
    GUX_LogSetOutputFunction(GUX_LogOutput, nullptr);
    StderrToFile redirect;
    GUX_Log("hello\n");
    GUX_LogCritical(GUX_LOG_CATEGORY_VIDEO, "gr\xc3\xbc\xc3\x9f");
    GUX_LogDebug(GUX_LOG_CATEGORY_APPLICATION, "filtered");
    GUX_LogOutput(nullptr, GUX_LOG_CATEGORY_APPLICATION, (GUX_LogPriority)0, "no prefix");
    EXPECT_EQ(redirect.Text(), "INFO: hello\nCRITICAL: gr\xc3\xbc\xc3\x9f\nno prefix\n");
}
