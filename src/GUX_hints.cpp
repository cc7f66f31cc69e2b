/* GUX_hints.cpp: the store of named settings, their priorities, the environment fallback and
   the callbacks that watch them. */
#include "GUX_internal.h"

#include <stddef.h>

namespace {

/* A stored string with room for a link: a value replaced while callbacks run on its hint is
   parked on the hint's retired list instead of being freed, because a callback may still hold
   it as its old or new value (or may have read it with GUX_GetHint). */
struct HintString {
    HintString *next_retired;
    char text[1];
};

struct HintWatch {
    GUX_HintCallback callback;
    void *userdata;
    bool removed; /* deleted while the hint was dispatching; freed when the dispatch ends */
    HintWatch *next;
};

struct Hint {
    char *name;
    HintString *value; /* null: the hint so far only has callbacks */
    GUX_HintPriority priority;
    HintWatch *callbacks;
    Hint *next;
    /* Our own copy of the environment variable last returned for this name: GUX_getenv's
       buffer is replaced by the next call on any thread, but GUX_GetHint promises a pointer
       that lives until the hint changes. */
    HintString *env_copy;
    /* Bumped by every stored change; a dispatch whose number is no longer current has been
       superseded by a change made from one of its callbacks and stops. */
    Uint32 generation;
    int dispatching; /* callbacks of this hint running now (nesting depth) */
    bool orphaned;   /* cleared while dispatching: the last dispatch frees the record */
    HintString *retired;
};

/* The list and every record in it are guarded by one spin lock, held only for list work:
   callbacks always run with it released, so they may call back into the hints. */
GUX_SpinLock hints_lock = 0;
Hint *hints = nullptr;

struct HintsLock {
    HintsLock() { GUX_AtomicLock(&hints_lock); }
    ~HintsLock() { GUX_AtomicUnlock(&hints_lock); }
    HintsLock(const HintsLock &) = delete;
    HintsLock &operator=(const HintsLock &) = delete;
};

HintString *NewHintString(const char *text)
{
    const size_t len = GUX_strlen(text);
    HintString *s = (HintString *)GUX_malloc(offsetof(HintString, text) + len + 1);
    if (s) {
        s->next_retired = nullptr;
        GUX_memcpy(s->text, text, len + 1);
    }
    return s;
}

const char *TextOf(const HintString *s)
{
    return s ? s->text : nullptr;
}

Hint *FindHint(const char *name)
{
    for (Hint *hint = hints; hint; hint = hint->next) {
        if (GUX_strcmp(name, hint->name) == 0) {
            return hint;
        }
    }
    return nullptr;
}

/* A zeroed record for name; the caller links it. */
Hint *NewHint(const char *name)
{
    Hint *hint = (Hint *)GUX_calloc(1, sizeof(Hint));
    if (!hint) {
        return nullptr;
    }
    hint->name = GUX_strdup(name);
    if (!hint->name) {
        GUX_free(hint);
        return nullptr;
    }
    hint->priority = GUX_HINT_DEFAULT;
    return hint;
}

void Retire(Hint *hint, HintString *s)
{
    if (!s) {
        return;
    }
    if (hint->dispatching > 0) {
        s->next_retired = hint->retired;
        hint->retired = s;
    } else {
        GUX_free(s);
    }
}

void FreeHint(Hint *hint)
{
    for (HintWatch *watch = hint->callbacks; watch;) {
        HintWatch *next = watch->next;
        GUX_free(watch);
        watch = next;
    }
    for (HintString *s = hint->retired; s;) {
        HintString *next = s->next_retired;
        GUX_free(s);
        s = next;
    }
    GUX_free(hint->value);
    GUX_free(hint->env_copy);
    GUX_free(hint->name);
    GUX_free(hint);
}

/* Unlinks the first live watch of (callback, userdata); while the hint dispatches, it is only
   marked, since the dispatch loop may be standing on it. Lock held. */
void RemoveWatch(Hint *hint, GUX_HintCallback callback, void *userdata)
{
    HintWatch *prev = nullptr;
    for (HintWatch *watch = hint->callbacks; watch; prev = watch, watch = watch->next) {
        if (watch->removed || watch->callback != callback || watch->userdata != userdata) {
            continue;
        }
        if (hint->dispatching > 0) {
            watch->removed = true;
        } else {
            if (prev) {
                prev->next = watch->next;
            } else {
                hint->callbacks = watch->next;
            }
            GUX_free(watch);
        }
        return;
    }
}

void BeginDispatch(Hint *hint)
{
    ++hint->dispatching;
}

/* Lock held. Returns false when the hint record itself was freed (cleared meanwhile). */
bool EndDispatch(Hint *hint)
{
    if (--hint->dispatching > 0) {
        return true;
    }
    if (hint->orphaned) {
        FreeHint(hint);
        return false;
    }
    HintWatch **link = &hint->callbacks;
    while (*link) {
        HintWatch *watch = *link;
        if (watch->removed) {
            *link = watch->next;
            GUX_free(watch);
        } else {
            link = &watch->next;
        }
    }
    for (HintString *s = hint->retired; s;) {
        HintString *next = s->next_retired;
        GUX_free(s);
        s = next;
    }
    hint->retired = nullptr;
    return true;
}

/* The effective value, with the lock held: the hint's own value unless the environment
   overrides it; environment values are answered from the per-name copy. */
const char *EffectiveValueLocked(const char *name)
{
    const char *env = GUX_getenv(name);
    Hint *hint = FindHint(name);
    if (hint && (!env || hint->priority == GUX_HINT_OVERRIDE)) {
        return TextOf(hint->value);
    }
    if (!env) {
        return nullptr;
    }
    if (!hint) {
        /* A record without value or watches changes no answer; it only carries the copy. */
        hint = NewHint(name);
        if (!hint) {
            return env; /* out of memory: the shared buffer is the best we have */
        }
        hint->next = hints;
        hints = hint;
    }
    if (!hint->env_copy || GUX_strcmp(hint->env_copy->text, env) != 0) {
        HintString *copy = NewHintString(env);
        if (!copy) {
            return hint->env_copy ? hint->env_copy->text : env;
        }
        Retire(hint, hint->env_copy);
        hint->env_copy = copy;
    }
    return hint->env_copy->text;
}

} // namespace

GUX_bool GUX_SetHintWithPriority(const char *name, const char *value, GUX_HintPriority priority)
{
    if (!name || !value) {
        return GUX_FALSE;
    }
    GUX_AtomicLock(&hints_lock);
    if (GUX_getenv(name) && priority < GUX_HINT_OVERRIDE) {
        GUX_AtomicUnlock(&hints_lock);
        return GUX_FALSE;
    }
    Hint *hint = FindHint(name);
    if (!hint) {
        hint = NewHint(name);
        HintString *copy = hint ? NewHintString(value) : nullptr;
        if (!copy) {
            if (hint) {
                FreeHint(hint);
            }
            GUX_AtomicUnlock(&hints_lock);
            return GUX_FALSE;
        }
        hint->value = copy;
        hint->priority = priority;
        hint->next = hints;
        hints = hint;
        GUX_AtomicUnlock(&hints_lock);
        return GUX_TRUE;
    }
    if (priority < hint->priority) {
        GUX_AtomicUnlock(&hints_lock);
        return GUX_FALSE;
    }
    if (hint->value && GUX_strcmp(hint->value->text, value) == 0) {
        hint->priority = priority;
        GUX_AtomicUnlock(&hints_lock);
        return GUX_TRUE;
    }
    HintString *copy = NewHintString(value);
    if (!copy) {
        GUX_AtomicUnlock(&hints_lock);
        return GUX_FALSE;
    }

    /* Watches hear of the change before it is stored, each with (old, new). The lock is
       released around every call; the watch we stand on cannot be freed meanwhile (removals
       are deferred while dispatching), and the old value stays alive because a replacement
       made by a callback retires it instead of freeing it. */
    const Uint32 generation = ++hint->generation;
    const char *old_value = TextOf(hint->value);
    BeginDispatch(hint);
    for (HintWatch *watch = hint->callbacks; watch; watch = watch->next) {
        if (hint->generation != generation) {
            break; /* a callback stored a newer value and has told every watch about it */
        }
        if (watch->removed) {
            continue;
        }
        GUX_HintCallback callback = watch->callback;
        void *userdata = watch->userdata;
        GUX_AtomicUnlock(&hints_lock);
        callback(userdata, name, old_value, value);
        GUX_AtomicLock(&hints_lock);
    }
    const bool current = hint->generation == generation && !hint->orphaned;
    if (current) {
        Retire(hint, hint->value);
        hint->value = copy;
        hint->priority = priority;
    } else {
        GUX_free(copy); /* superseded by a later change, or the hints were cleared */
    }
    EndDispatch(hint);
    GUX_AtomicUnlock(&hints_lock);
    /* Superseded by a change made from a callback: the call still succeeded, its value was
       replaced by a later one. */
    return GUX_TRUE;
}

GUX_bool GUX_SetHint(const char *name, const char *value)
{
    return GUX_SetHintWithPriority(name, value, GUX_HINT_NORMAL);
}

const char *GUX_GetHint(const char *name)
{
    if (!name) {
        return nullptr;
    }
    HintsLock guard;
    return EffectiveValueLocked(name);
}

GUX_bool GUX_GetHintBoolean(const char *name, GUX_bool default_value)
{
    const char *hint = GUX_GetHint(name);
    if (!hint || !*hint) {
        return default_value;
    }
    if (*hint == '0' || GUX_strcasecmp(hint, "false") == 0) {
        return GUX_FALSE;
    }
    return GUX_TRUE;
}

void GUX_AddHintCallback(const char *name, GUX_HintCallback callback, void *userdata)
{
    if (!name || !*name) {
        GUX_InvalidParamError("name");
        return;
    }
    if (!callback) {
        GUX_InvalidParamError("callback");
        return;
    }
    HintWatch *entry = (HintWatch *)GUX_malloc(sizeof(HintWatch));
    if (!entry) {
        GUX_OutOfMemory();
        return;
    }
    entry->callback = callback;
    entry->userdata = userdata;
    entry->removed = false;

    GUX_AtomicLock(&hints_lock);
    Hint *hint = FindHint(name);
    if (hint) {
        RemoveWatch(hint, callback, userdata);
    } else {
        hint = NewHint(name);
        if (!hint) {
            GUX_AtomicUnlock(&hints_lock);
            GUX_free(entry);
            GUX_OutOfMemory();
            return;
        }
        hint->next = hints;
        hints = hint;
    }
    entry->next = hint->callbacks;
    hint->callbacks = entry;

    /* The immediate call runs as a dispatch, so that a callback which changes its own hint
       does not free the value it was handed. */
    const char *value = EffectiveValueLocked(name);
    BeginDispatch(hint);
    GUX_AtomicUnlock(&hints_lock);
    callback(userdata, name, value, value);
    GUX_AtomicLock(&hints_lock);
    EndDispatch(hint);
    GUX_AtomicUnlock(&hints_lock);
}

void GUX_DelHintCallback(const char *name, GUX_HintCallback callback, void *userdata)
{
    if (!name) {
        return;
    }
    HintsLock guard;
    if (Hint *hint = FindHint(name)) {
        RemoveWatch(hint, callback, userdata);
    }
}

void GUX_ClearHints(void)
{
    HintsLock guard;
    Hint *hint = hints;
    hints = nullptr;
    while (hint) {
        Hint *next = hint->next;
        if (hint->dispatching > 0) {
            /* A callback of this hint is running (it may be the caller): the dispatch that
               ends last frees the record, and the bumped generation stops the others. */
            hint->orphaned = true;
            ++hint->generation;
            hint->next = nullptr;
        } else {
            FreeHint(hint);
        }
        hint = next;
    }
}
