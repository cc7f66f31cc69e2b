/* test_tls.cpp: thread-local storage: ids, growth, destructors at thread end, the fallback list. */
#include "GUX.h"
#include "thread/GUX_systhread.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

/* Runs fn on a fresh library thread (which has no storage yet) and returns its status. */
int OnNewThread(GUX_ThreadFunction fn, void *data = nullptr)
{
    GUX_Thread *thread = GUX_CreateThread(fn, "tls", data, nullptr, nullptr);
    if (!thread) {
        return -100;
    }
    int status = -100;
    GUX_WaitThread(thread, &status);
    return status;
}

/* Destructor log shared by one test at a time. */
struct Log {
    int order[8];
    int count;
};
Log log_;
GUX_TLSID ids[4];

void Note(int what)
{
    if (log_.count < 8) {
        log_.order[log_.count++] = what;
    }
}

} // namespace

TEST(TLS, IdsAreConsecutiveAndNeverZero)
{
    GUX_TLSID a = GUX_TLSCreate();
    GUX_TLSID b = GUX_TLSCreate();
    EXPECT_NE(a, 0u);
    EXPECT_EQ(b, a + 1);
}

TEST(TLS, GetSetAndGrowth)
{
    auto body = [](void *) -> int {
        if (GUX_TLSGet(7) != nullptr || GUX_SYS_GetTLSData() != nullptr) {
            return 1;
        }
        static int x, y;
        if (GUX_TLSSet(7, &x, nullptr) != 0) {
            return 2;
        }
        GUX_TLSData *storage = GUX_SYS_GetTLSData();
        if (!storage || storage->limit != 11) {
            return 3; /* id + 4 slots */
        }
        if (GUX_TLSGet(7) != &x || GUX_TLSGet(6) != nullptr || GUX_TLSGet(12) != nullptr || GUX_TLSGet(0) != nullptr) {
            return 4;
        }
        if (GUX_TLSSet(11, &y, nullptr) != 0 || GUX_SYS_GetTLSData()->limit != 11) {
            return 5; /* within the limit: no growth */
        }
        if (GUX_TLSSet(40, &y, nullptr) != 0 || GUX_SYS_GetTLSData()->limit != 44) {
            return 6;
        }
        if (GUX_TLSGet(7) != &x || GUX_TLSGet(11) != &y || GUX_TLSGet(40) != &y || GUX_TLSGet(20) != nullptr) {
            return 7; /* old values carried over, new slots empty */
        }
        return 0;
    };
    EXPECT_EQ(OnNewThread(body), 0);
}

TEST(TLS, IdZeroIsRefused)
{
    GUX_ClearError();
    EXPECT_EQ(GUX_TLSSet(0, nullptr, nullptr), -1);
    EXPECT_STREQ(GUX_GetError(), "Parameter 'id' is invalid");
}

/* A destructor may store into other slots, even beyond the table's end (which replaces the
   table): every slot's destructor still runs, once, and nothing is left allocated. */
TEST(TLS, DestructorsThatStoreAgain)
{
    for (GUX_TLSID &id : ids) {
        id = GUX_TLSCreate();
    }
    log_ = Log{};
    int baseline = GUX_GetNumAllocations();
    auto body = [](void *) -> int {
        /* slot 1's destructor fills slot 2 (later), slot 0 (earlier) and a slot far beyond */
        GUX_TLSSet(ids[1], (void *)1, [](void *) {
            Note(1);
            GUX_TLSSet(ids[2], (void *)2, [](void *) { Note(2); });
            GUX_TLSSet(ids[0], (void *)3, [](void *) { Note(0); });
            GUX_TLSSet(ids[3] + 100, (void *)4, [](void *) { Note(3); });
        });
        return 0;
    };
    EXPECT_EQ(OnNewThread(body), 0);
    ASSERT_EQ(log_.count, 4);
    EXPECT_EQ(log_.order[0], 1);
    EXPECT_EQ(log_.order[1], 2); /* later slot: same pass */
    EXPECT_EQ(log_.order[2], 3); /* the far slot lies later still */
    EXPECT_EQ(log_.order[3], 0); /* earlier slot: the next pass */
    EXPECT_EQ(GUX_GetNumAllocations(), baseline);
}

TEST(TLS, DestructorThatAlwaysStoresAgainEnds)
{
    ids[0] = GUX_TLSCreate();
    log_ = Log{};
    int baseline = GUX_GetNumAllocations();
    static GUX_TLSDestructorCallback again;
    again = [](void *) {
        Note(0);
        GUX_TLSSet(ids[0], (void *)1, again);
    };
    auto body = [](void *) -> int { return GUX_TLSSet(ids[0], (void *)1, again); };
    EXPECT_EQ(OnNewThread(body), 0);
    EXPECT_GE(log_.count, 1);
    EXPECT_LE(log_.count, 8);
    EXPECT_EQ(GUX_GetNumAllocations(), baseline);
}

TEST(TLS, ThreadsDoNotSeeEachOthersValues)
{
    GUX_TLSID id = GUX_TLSCreate();
    static int mine;
    ASSERT_EQ(GUX_TLSSet(id, &mine, nullptr), 0);
    GUX_TLSID *pid = &id;
    auto body = [](void *data) -> int {
        GUX_TLSID id = *(GUX_TLSID *)data;
        return GUX_TLSGet(id) == nullptr ? 0 : 1;
    };
    EXPECT_EQ(OnNewThread(body, pid), 0);
    EXPECT_EQ(GUX_TLSGet(id), &mine);
    GUX_TLSSet(id, nullptr, nullptr);
}

TEST(GenericTLS, SetGetReplaceRemove)
{
    int baseline = GUX_GetNumAllocations();
    GUX_TLSData a{}, b{};
    EXPECT_EQ(GUX_Generic_GetTLSData(), nullptr);
    ASSERT_EQ(GUX_Generic_SetTLSData(&a), 0);
    EXPECT_EQ(GUX_Generic_GetTLSData(), &a);
    GUX_TLSData *seen_elsewhere = &a;
    std::thread other([&] {
        seen_elsewhere = GUX_Generic_GetTLSData();
        GUX_Generic_SetTLSData(&b);
        GUX_Generic_SetTLSData(nullptr);
    });
    other.join();
    EXPECT_EQ(seen_elsewhere, nullptr);
    ASSERT_EQ(GUX_Generic_SetTLSData(&b), 0);
    EXPECT_EQ(GUX_Generic_GetTLSData(), &b);
    ASSERT_EQ(GUX_Generic_SetTLSData(nullptr), 0);
    EXPECT_EQ(GUX_Generic_GetTLSData(), nullptr);
    /* The list's mutex stays for the life of the process; the entries are gone. */
    EXPECT_LE(GUX_GetNumAllocations(), baseline + 1);
}
