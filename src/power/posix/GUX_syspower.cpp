/* GUX_syspower.cpp: the power record on the host, from the kernel's power_supply folder. */
#include "GUX_internal.h"
#include "power/posix/GUX_syspower_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace {

/* Reads the first line of root/name/attr into buf; false when it is missing. */
bool ReadAttribute(const char *root, const char *name, const char *attr, char *buf, size_t size)
{
    char path[1024];
    if (snprintf(path, sizeof(path), "%s/%s/%s", root, name, attr) >= int(sizeof(path))) {
        return false;
    }
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    ssize_t n = read(fd, buf, size - 1);
    close(fd);
    if (n < 0) {
        return false;
    }
    buf[n] = '\0';
    buf[strcspn(buf, "\n")] = '\0';
    return true;
}

/* A non-negative integer attribute, or -1. */
long long ReadNumber(const char *root, const char *name, const char *attr)
{
    char buf[64];
    if (!ReadAttribute(root, name, attr, buf, sizeof(buf)) || buf[0] < '0' || buf[0] > '9') {
        return -1;
    }
    return strtoll(buf, nullptr, 10);
}

} // namespace

bool GUX_ReadPowerSupplies(const char *root, GUX_PowerRecord *record)
{
    DIR *dir = opendir(root);
    if (!dir) {
        return false;
    }
    bool mains_online = false;
    bool have_battery = false;
    char status[32] = "";
    long long capacity = -1;
    long long seconds = -1;
    while (struct dirent *entry = readdir(dir)) {
        const char *name = entry->d_name;
        if (name[0] == '.') {
            continue;
        }
        char type[32];
        if (!ReadAttribute(root, name, "type", type, sizeof(type))) {
            continue;
        }
        if (strcmp(type, "Battery") != 0) {
            if (ReadNumber(root, name, "online") == 1) {
                mains_online = true;
            }
            continue;
        }
        /* Batteries of mice and game pads are not the system's. */
        char scope[32];
        if (ReadAttribute(root, name, "scope", scope, sizeof(scope)) && strcmp(scope, "Device") == 0) {
            continue;
        }
        if (have_battery || ReadNumber(root, name, "present") == 0) {
            continue; /* the first system battery speaks for the machine */
        }
        have_battery = true;
        if (!ReadAttribute(root, name, "status", status, sizeof(status))) {
            status[0] = '\0';
        }
        capacity = ReadNumber(root, name, "capacity");
        seconds = ReadNumber(root, name, "time_to_empty_now");
        if (seconds < 0 && strcmp(status, "Discharging") == 0) {
            /* Remaining energy over the present drain, whichever pair the driver offers. */
            long long now = ReadNumber(root, name, "energy_now");
            long long rate = ReadNumber(root, name, "power_now");
            if (now < 0 || rate <= 0) {
                now = ReadNumber(root, name, "charge_now");
                rate = ReadNumber(root, name, "current_now");
            }
            if (now >= 0 && rate > 0) {
                seconds = now * 3600 / rate;
            }
        }
    }
    closedir(dir);

    if (!have_battery) {
        *record = { Uint8(mains_online ? 1 : 255), 128, 255, GUX_POWER_TIME_UNKNOWN };
        return true;
    }
    bool charging = strcmp(status, "Charging") == 0;
    /* "Full" and "Not charging" are what a battery says while the mains carry the load. */
    bool on_mains = mains_online || strcmp(status, "Full") == 0 || strcmp(status, "Not charging") == 0;
    record->ac_line_status = on_mains ? 1 : 0;
    record->battery_flag = charging ? 8 : 0;
    record->battery_life_percent = capacity < 0 ? 255 : capacity > 254 ? 254 : Uint8(capacity);
    record->battery_life_time = (seconds < 0 || charging) ? GUX_POWER_TIME_UNKNOWN
                              : seconds >= 0xFFFFFFFFll ? 0xFFFFFFFEu : Uint32(seconds);
    return true;
}

bool GUX_SysGetPowerRecord(GUX_PowerRecord *record)
{
    return GUX_ReadPowerSupplies("/sys/class/power_supply", record);
}
