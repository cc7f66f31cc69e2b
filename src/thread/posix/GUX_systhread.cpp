/* GUX_systhread.cpp: threads on POSIX threads: start, naming, priority, join and detach. */
#include "GUX_internal.h"
#include "thread/GUX_systhread.h"

#include <errno.h>
#include <pthread.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

static_assert(sizeof(pthread_t) <= sizeof(GUX_SYS_ThreadHandle), "a pthread_t fits the handle word");

static pthread_t ToPthread(GUX_SYS_ThreadHandle handle)
{
    pthread_t t;
    memcpy(&t, &handle, sizeof(t));
    return t;
}

static void *RunThreadViaPthread(void *args)
{
    GUX_RunThread((GUX_ThreadArgs *)args);
    return nullptr;
}

/* The host has no caller run-time start and end functions to honour: both are ignored. */
int GUX_SYS_CreateThread(GUX_Thread *thread, GUX_ThreadArgs *args, pfnGUX_CurrentBeginThread, pfnGUX_CurrentEndThread)
{
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) {
        return GUX_SetError("Couldn't initialize pthread attributes");
    }
    if (thread->stacksize) {
        size_t size = thread->stacksize;
        if (size < (size_t)PTHREAD_STACK_MIN) {
            size = (size_t)PTHREAD_STACK_MIN; /* below the floor the request would be refused */
        }
        pthread_attr_setstacksize(&attr, size);
    }
    pthread_t t;
    int rc = pthread_create(&t, &attr, RunThreadViaPthread, args);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        return GUX_SetError("Not enough resources to create thread");
    }
    GUX_SYS_ThreadHandle handle = 0;
    memcpy(&handle, &t, sizeof(t));
    thread->handle = handle;
    return 0;
}

void GUX_SYS_SetupThread(const char *name)
{
    if (!name) {
        return;
    }
    /* The kernel keeps 15 bytes of a thread name; a longer one is cut rather than refused. */
    char shortname[16];
    size_t len = strlen(name);
    if (len > sizeof(shortname) - 1) {
        len = sizeof(shortname) - 1;
    }
    memcpy(shortname, name, len);
    shortname[len] = '\0';
    pthread_setname_np(pthread_self(), shortname);
}

GUX_threadID GUX_ThreadID(void)
{
    return (GUX_threadID)syscall(SYS_gettid);
}

/* Ordinary threads have no real-time priority without privileges; nice values of the thread
   stand in for the four levels. */
int GUX_SYS_SetThreadPriority(GUX_ThreadPriority priority)
{
    int nice_value;
    switch (priority) {
    case GUX_THREAD_PRIORITY_LOW:
        nice_value = 10;
        break;
    case GUX_THREAD_PRIORITY_HIGH:
        nice_value = -5;
        break;
    case GUX_THREAD_PRIORITY_TIME_CRITICAL:
        nice_value = -10;
        break;
    default:
        nice_value = 0;
        break;
    }
    if (setpriority(PRIO_PROCESS, (id_t)syscall(SYS_gettid), nice_value) != 0) {
        return GUX_SetError("setpriority(): %s", strerror(errno));
    }
    return 0;
}

void GUX_SYS_WaitThread(GUX_SYS_ThreadHandle handle)
{
    pthread_join(ToPthread(handle), nullptr);
}

void GUX_SYS_DetachThread(GUX_SYS_ThreadHandle handle)
{
    pthread_detach(ToPthread(handle));
}
