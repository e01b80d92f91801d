#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "net/Resolver.h"
#include "net/UdpEndpoint.h"
#include "net/VersionCheck.h"
#include "platform/Platform.h"
#include "platform/PlatformClock.h"
#include "tests/net/LoopbackEndpoint.h"
#include "platform/Forbidden.h"

namespace {

using namespace std::chrono_literals;

std::string WithProduct(std::string text, const std::string& product)
{
    for (size_t at = text.find("%P"); at != std::string::npos; at = text.find("%P")) text.replace(at, 2, product);
    return text;
}

uint32_t EntryCount(Dictionary* dict)
{
    uint32_t n = 0;
    const char* key = nullptr;
    while (Dict_GetEntry(dict, n, &key, nullptr) != nullptr || key != nullptr) ++n;
    return n;
}

int32_t RecordsOf(const std::string& product)
{
    int32_t count = 0;
    for (ProductVersionRecord* record = ProductVersions; record != nullptr; record = record->next) {
        count += product == record->product;
    }
    return count;
}

// The reply padded with a version of 'A's and a last 'Z' to exactly size bytes.
std::string PaddedTo(std::string reply, size_t size)
{
    if (size == 0) return reply;
    reply += std::string(size - reply.size(), 'A');
    reply.back() = 'Z';
    return reply;
}

class VersionCheck : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(Platform_Open(), 0);
        tracker_ = new LoopbackEndpoint(8);
        elsewhere_ = new LoopbackEndpoint(8);
        ASSERT_EQ(tracker_->Open(), 0);
        ASSERT_EQ(elsewhere_->Open(), 0);
        const std::string endpoint = "127.0.0.1:" + std::to_string(PortOf(tracker_->address));
        setenv("HALCYRA_TRACKER", endpoint.c_str(), 1);
    }
    static void TearDownTestSuite()
    {
        Tracker_ShutdownHook();
        delete tracker_;
        delete elsewhere_;
        unsetenv("HALCYRA_TRACKER");
    }

    // How long a reply may take on a loaded machine, short of the request's
    // own ten seconds.
    static constexpr int kPatienceSeconds = 8;

    // The next request that reached the fake tracker, and where it came from.
    static std::string AwaitRequest(NetAddress* from)
    {
        auto* buffer = reinterpret_cast<NetDatagramBuffer*>(Queue_WaitPop(&tracker_->received, kPatienceSeconds));
        if (buffer == nullptr) return "<none>";
        *from = buffer->address;
        std::string text = LoopbackEndpoint::TextOf(buffer);
        Queue_Push(&tracker_->pool, &buffer->head.link);
        return text;
    }

    // Polls until the product's result has a "$VERSION" (or the patience ends).
    static Dictionary* PollForVersion(const std::string& product)
    {
        for (int i = 0; i < kPatienceSeconds * 200; ++i) {
            Dictionary* result = Tracker_PollVersion(nullptr, product.c_str());
            if (result != nullptr && Dict_GetValue(result, "$VERSION", nullptr) != nullptr) return result;
            std::this_thread::sleep_for(5ms);
        }
        return nullptr;
    }

    static LoopbackEndpoint* tracker_;
    static LoopbackEndpoint* elsewhere_;
};
LoopbackEndpoint* VersionCheck::tracker_ = nullptr;
LoopbackEndpoint* VersionCheck::elsewhere_ = nullptr;

TEST_F(VersionCheck, RepliesAreAcceptedOnlyAsTheyShouldBe)
{
    const std::string kFiller = "ZOLPER RESULT VERSION $PRODUCT='%P' $VERSION=";
    struct Case {
        const char* name;
        bool fromElsewhere;
        std::vector<std::string> replies;  // %P stands for the product
        const char* version;               // null: the request stays unanswered
        uint32_t entries;
        size_t padTo = 0;  // the reply's size when the version is filler
    } cases[] = {
        {"answered", false, {"ZOLPER RESULT VERSION $PRODUCT='%P' $VERSION='1.0.B' other='x'"}, "1.0.B", 2},
        {"more dollar keys stay", false, {"ZOLPER RESULT VERSION $PRODUCT='%P' $VERSION='2' $NOTE=n"}, "2", 3},
        {"from another port", true, {"ZOLPER RESULT VERSION $PRODUCT='%P' $VERSION='1.0.B'"}, nullptr, 1},
        {"prefix in other case", false, {"zolper result version $PRODUCT='%P' $VERSION='1.0.B'"}, nullptr, 1},
        {"no blank after the prefix", false, {"ZOLPER RESULT VERSION$PRODUCT='%P' $VERSION='1.0.B'"}, nullptr, 1},
        {"no version", false, {"ZOLPER RESULT VERSION $PRODUCT='%P'"}, nullptr, 1},
        {"no product", false, {"ZOLPER RESULT VERSION $VERSION='1.0.B'"}, nullptr, 1},
        {"product never asked for", false, {"ZOLPER RESULT VERSION $PRODUCT='%P-x' $VERSION='9'"}, nullptr, 1},
        {"two replies",
         false,
         {"ZOLPER RESULT VERSION $PRODUCT='%P' $VERSION='1'", "ZOLPER RESULT VERSION $PRODUCT='%P' $VERSION='2'"},
         "2",
         2},
        {"a full buffer loses its last byte", false, {kFiller}, "", 2, kNetDatagramCapacity},
        {"longer than the buffer", false, {kFiller}, nullptr, 1, kNetDatagramCapacity + 1},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string product = "Product " + std::to_string(++serial);
        const std::string marker = "Marker " + std::to_string(serial);
        ASSERT_EQ(Tracker_BeginVersionCheck(nullptr, product.c_str()), 0);
        NetAddress client;
        EXPECT_EQ(AwaitRequest(&client), "ZOLPER VERSION $PRODUCT='" + product + "'");
        ASSERT_EQ(Tracker_BeginVersionCheck(nullptr, marker.c_str()), 0);
        NetAddress markerClient;
        AwaitRequest(&markerClient);
        EXPECT_EQ(PortOf(markerClient), PortOf(client));  // one endpoint serves both
        for (const std::string& reply : c.replies) {
            LoopbackEndpoint* from = c.fromElsewhere ? elsewhere_ : tracker_;
            ASSERT_EQ(from->Send(client, PaddedTo(WithProduct(reply, product), c.padTo)), 0);
        }
        // The marker's reply comes last, so once it is in every reply before it is.
        tracker_->Send(client, "ZOLPER RESULT VERSION $PRODUCT='" + marker + "' $VERSION='m'");
        ASSERT_NE(PollForVersion(marker), nullptr);

        Dictionary* result = Tracker_PollVersion(nullptr, product.c_str());
        ASSERT_NE(result, nullptr);
        const char* version = Dict_GetValue(result, "$VERSION", nullptr);
        if (c.version == nullptr) {
            EXPECT_EQ(version, nullptr);
        } else if (c.version[0] == '\0') {
            ASSERT_NE(version, nullptr);
            EXPECT_EQ(std::string(version), std::string(std::strlen(version), 'A'));
            EXPECT_EQ(
                std::strlen(version) + std::strlen("ZOLPER RESULT VERSION $PRODUCT='' $VERSION=") + product.size(),
                kNetDatagramCapacity - 1);
        } else {
            EXPECT_STREQ(version, c.version);
        }
        EXPECT_STREQ(Dict_GetValue(result, "$PRODUCT", nullptr), product.c_str());
        EXPECT_EQ(EntryCount(result), c.entries);
        EXPECT_EQ(RecordsOf(product), 1);
        EXPECT_EQ(Tracker_PollVersion(nullptr, (product + "-x").c_str()), nullptr);
    }
    EXPECT_EQ(Tracker_PollVersion(nullptr, "never asked"), nullptr);
}

TEST_F(VersionCheck, ASecondRequestStartsOverThroughTheSameEndpoint)
{
    ASSERT_EQ(Tracker_BeginVersionCheck(nullptr, "Again"), 0);
    NetAddress first;
    AwaitRequest(&first);
    tracker_->Send(first, "ZOLPER RESULT VERSION $PRODUCT='Again' $VERSION='1.0.A'");
    ASSERT_NE(PollForVersion("Again"), nullptr);
    ASSERT_EQ(Tracker_BeginVersionCheck(nullptr, "Again"), 0);
    Dictionary* pending = Tracker_PollVersion(nullptr, "Again");
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(Dict_GetValue(pending, "$VERSION", nullptr), nullptr);
    NetAddress second;
    EXPECT_EQ(AwaitRequest(&second), "ZOLPER VERSION $PRODUCT='Again'");
    EXPECT_TRUE(NetAddress_Equal(&first, &second));
}

TEST_F(VersionCheck, TheEndpointClosesTenSecondsAfterTheRequestAndLateRepliesAreNeverRead)
{
    ASSERT_EQ(Tracker_BeginVersionCheck(nullptr, "Late"), 0);
    NetAddress client;
    AwaitRequest(&client);
    PlatformClock_Advance(8000);
    Tracker_PollVersion(nullptr, "Late");
    EXPECT_NE(VersionEndpoint, nullptr);
    PlatformClock_Advance(2500);
    Tracker_PollVersion(nullptr, "Late");
    EXPECT_EQ(VersionEndpoint, nullptr);
    EXPECT_EQ(VersionRequestTime, 0u);
    tracker_->Send(client, "ZOLPER RESULT VERSION $PRODUCT='Late' $VERSION='1.0.B'");
    std::this_thread::sleep_for(50ms);
    Dictionary* result = Tracker_PollVersion(nullptr, "Late");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(Dict_GetValue(result, "$VERSION", nullptr), nullptr);
}

int32_t NothingFound(const char*, uint32_t*, int32_t) { return 0; }
bool NoName(uint32_t, char*, uint32_t) { return false; }

TEST_F(VersionCheck, AnUnknownTrackerFailsTheRequestAndLeavesItPending)
{
    Tracker_ShutdownHook();  // the endpoint is made anew, so the name is looked up again
    setenv("HALCYRA_TRACKER", "tracker.invalid:42024", 1);
    const ResolverLookups fakes = {NothingFound, NoName};
    Resolver_SetLookups(&fakes);
    EXPECT_EQ(Tracker_BeginVersionCheck(nullptr, "Unreachable"), kNetErrNotResolved);
    Resolver_SetLookups(nullptr);
    EXPECT_EQ(VersionEndpoint, nullptr);
    Dictionary* result = Tracker_PollVersion(nullptr, "Unreachable");
    ASSERT_NE(result, nullptr);
    EXPECT_STREQ(Dict_GetValue(result, "$PRODUCT", nullptr), "Unreachable");
    setenv("HALCYRA_TRACKER", ("127.0.0.1:" + std::to_string(PortOf(tracker_->address))).c_str(), 1);
}

}  // namespace
