/*
 * Checks how requests turn text into addresses and addresses into names. Dotted text is answered
 * on the calling thread; names go to the resolver's own thread, and the answer returns through the
 * results queue as the very request that was submitted. Fake look-ups stand in for the system's,
 * with one that blocks on demand so that stopping in the middle can be tested. Requests live on
 * the test's stack, so each must come back before it goes out of scope.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "net/NetObject.h"
#include "net/Resolver.h"
#include "platform/Platform.h"
#include "platform/Forbidden.h"

namespace resolver {

using namespace std::chrono_literals;

std::string Text(const NetAddress& address)
{
    char text[32] = "";
    NetAddress_ToText(&address, text);
    return text;
}

// Fake system look-ups: every name is unknown except "known.example", and a
// look-up of "slow.example" blocks until the test lets it go.
std::atomic<bool> gRelease{false};
// Raised at the start of each forward look-up, so it shows both that none took place and that a
// blocked one has begun.
std::atomic<int> gLookups{0};

int32_t FakeForward(const char* name, uint32_t* addresses, int32_t capacity)
{
    ++gLookups;
    if (std::strcmp(name, "slow.example") == 0) {
        while (!gRelease.load()) std::this_thread::sleep_for(1ms);
    }
    // Room for fewer than two addresses counts as not found. A released "slow.example" also ends
    // here with 0.
    if (std::strcmp(name, "known.example") != 0 || capacity < 2) return 0;
    addresses[0] = Net_HostToNet32(0x0A000001);
    addresses[1] = Net_HostToNet32(0x0A000002);
    return 2;
}

bool FakeReverse(uint32_t ipv4, char* name, uint32_t capacity)
{
    if (ipv4 != Net_HostToNet32(0x0A000001)) return false;
    // The capacity has to be above the name's 13 characters, because strncpy adds no terminator
    // when the text fills the space.
    std::strncpy(name, "known.example", capacity);
    return true;
}

const ResolverLookups kFakes = {FakeForward, FakeReverse};

class ResolverTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(Platform_Open(), 0); }
    void SetUp() override
    {
        ASSERT_EQ(Queue_Create(&results_), 0);
        ASSERT_EQ(Queue_Create(&spares_), 0);
        resolver_ = Resolver_Create(&events_, Net_SetEventBit, &results_, &spares_);
        ASSERT_NE(resolver_, nullptr);
        ASSERT_EQ(Resolver_Start(resolver_), 0);
        gLookups = 0;
        gRelease = false;
    }
    void TearDown() override
    {
        // A look-up may still be blocked, so it is let go first. The queues come last because the
        // resolver delivers into them.
        gRelease = true;
        Resolver_Dispose(resolver_);
        Resolver_SetLookups(nullptr);
        Queue_Dispose(&results_);
        Queue_Dispose(&spares_);
    }
    ResolveRequest* Answer() { return reinterpret_cast<ResolveRequest*>(Queue_WaitPop(&results_, 5)); }
    // Only builds the request; the test itself hands it to Resolver_Submit. The cleared record and
    // the copy of one byte less than the field keep the name terminated.
    ResolveRequest Submit(const char* name)
    {
        ResolveRequest request{};
        std::strncpy(request.name, name, sizeof request.name - 1);
        return request;
    }

    LockedQueue results_{};
    LockedQueue spares_{};
    uint32_t events_ = 0;
    Resolver* resolver_ = nullptr;
};

TEST_F(ResolverTest, DottedTextIsAnsweredAtOnceWithoutTheThread)
{
    Resolver_SetLookups(&kFakes);
    ResolveRequest request = Submit("10.1.2.3:42024");
    // Drops the bits gathered since the resolver was created, leaving only those of this
    // submission for the check below.
    events_ = 0;
    Resolver_Submit(resolver_, &request);
    EXPECT_EQ(Queue_Pop(&results_), &request.link);  // already delivered on this thread
    EXPECT_EQ(Text(request.address), "10.1.2.3:42024");
    EXPECT_EQ(events_, 1u << kNetEventAddressResolved | 1u << kNetEventRequestDone);
    EXPECT_EQ(gLookups.load(), 0);
}

TEST_F(ResolverTest, NamesAreLookedUpOnTheThread)
{
    Resolver_SetLookups(&kFakes);
    struct Case {
        const char* name;
        const char* answer;  // empty: not found
    } cases[] = {
        {"known.example,80", "10.0.0.1:80"},
        {"known.example 80", "10.0.0.1:80"},
        {"known.example:42024", "10.0.0.1:42024"},
        {"known.example", "10.0.0.1"},
        {"known.example:99999", ""},  // no 16-bit port: nothing is found
        {"unknown.example", ""},
        {"1.2.3.4:65536", ""},
    };
    for (const Case& c : cases) {
        ResolveRequest request = Submit(c.name);
        Resolver_Submit(resolver_, &request);
        // Comparing pointers proves that the request itself returns, not a copy. Waiting here also
        // keeps it alive until the thread is done with it.
        ASSERT_EQ(Answer(), &request) << c.name;
        EXPECT_EQ(Text(request.address), c.answer) << c.name;
    }
    // Only the first of the two addresses is delivered.
    EXPECT_EQ(Queue_Count(&results_), 0);
    EXPECT_EQ(resolver_->pendingCount, 0);
}

TEST_F(ResolverTest, ReverseLookUpsNameTheAddressWithItsPort)
{
    Resolver_SetLookups(&kFakes);
    // An empty name with an address filled in is what asks for the reverse look-up. The port is
    // added to the name found, and the address stays as it was.
    ResolveRequest request{};
    NetAddress_SetIPv4(&request.address, Net_HostToNet16(42024), Net_HostToNet32(0x0A000001));
    Resolver_Submit(resolver_, &request);
    ASSERT_EQ(Answer(), &request);
    EXPECT_STREQ(request.name, "known.example:42024");
    EXPECT_EQ(Text(request.address), "10.0.0.1:42024");
}

TEST_F(ResolverTest, StoppingDuringALookUpHandsTheRequestBackAndNeverWaits)
{
    Resolver_SetLookups(&kFakes);
    ResolveRequest request = Submit("slow.example");
    // The stop has to hit a look-up in progress, so the loop below waits until the fake has
    // counted this one.
    Resolver_Submit(resolver_, &request);
    while (gLookups.load() == 0) std::this_thread::sleep_for(1ms);
    Resolver_Stop(resolver_);  // returns although the look-up is still blocked
    // The request is back at once with an empty address, so its owner need not wait for the
    // blocked thread.
    EXPECT_EQ(Queue_Pop(&results_), &request.link);
    EXPECT_TRUE(NetAddress_IsEmpty(&request.address));
    EXPECT_FALSE(Resolver_ReapFinished());  // its thread still waits for the system
    gRelease = true;
    bool reaped = false;
    // Allows about a second for the released thread to finish; only then can it be reaped.
    for (int i = 0; i < 200 && !reaped; ++i) {
        std::this_thread::sleep_for(5ms);
        reaped = Resolver_ReapFinished();
    }
    EXPECT_TRUE(reaped);
}

TEST(ResolveAddress, LocalhostResolvesToIPv4Loopback)
{
    ASSERT_EQ(Platform_Open(), 0);
    NetAddress address;
    // No fakes are installed yet, so this goes to the system's own look-up.
    ASSERT_EQ(Net_ResolveAddress("localhost,80", &address), 0);
    char text[32] = "";
    NetAddress_ToText(&address, text);
    EXPECT_STREQ(text, "127.0.0.1:80");
    Resolver_SetLookups(&kFakes);
    EXPECT_EQ(Net_ResolveAddress("unknown.example:42024", &address), kNetErrNotResolved);
    // The address still held the loopback answer from above, so this shows that a failed look-up
    // clears it.
    EXPECT_TRUE(NetAddress_IsEmpty(&address));
    Resolver_SetLookups(nullptr);
}

}  // namespace resolver
