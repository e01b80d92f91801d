// What tracker tests share: a connection to the fake tracker, its owner's
// record of calls, the server's messages as dictionaries, and pumping.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "net/TrackerConnection.h"
#include "net/TrackerTransaction.h"
#include "platform/Dictionary.h"
#include "platform/Platform.h"
#include "platform/PlatformClock.h"
#include "tests/net/FakeTracker.h"

// The real clock skips on, so that time-outs of many seconds pass at once.
inline void Advance(int seconds) { PlatformClock_Advance(uint64_t(seconds) * 1000); }

// A message as the server read it, without the leading word.
struct Message {
    Dictionary* dict;
    explicit Message(const std::string& text) : dict(Dict_ParseText(kDictDollarKeys, text.c_str()))
    {
        if (Key(0) == "ZOLPER") Dict_Remove(dict, "ZOLPER");
    }
    ~Message() { Dict_Free(dict); }
    Message(const Message&) = delete;
    Message& operator=(const Message&) = delete;
    std::string Key(uint32_t n) const
    {
        const char* key = nullptr;
        Dict_GetEntry(dict, n, &key, nullptr);
        return key != nullptr ? key : "";
    }
    bool Has(const char* key) const { return Dict_Find(dict, key, -1, nullptr, kDictKeyCString) != nullptr; }
    std::string operator[](const char* key) const
    {
        const char* value = Dict_GetValue(dict, key, nullptr);
        return value != nullptr ? value : "";
    }
};

// The owner's routine records every call; for code 9 also the peer link's
// type as it stood when the owner was told.
struct Owner {
    struct Call {
        uint32_t id;
        int32_t code;
        int32_t linkType;
    };
    std::vector<Call> calls;
    bool Saw(int32_t code, uint32_t id = 0) const
    {
        for (const Call& call : calls) {
            if (call.code == code && (id == 0 || call.id == id)) return true;
        }
        return false;
    }
    // The latest call with the code for the id, or null.
    const Call* Find(int32_t code, uint32_t id) const
    {
        for (auto call = calls.rbegin(); call != calls.rend(); ++call) {
            if (call->code == code && call->id == id) return &*call;
        }
        return nullptr;
    }
    static void Routine(TrackerConnection* connection, void* data, uint32_t id, int32_t code)
    {
        int32_t type = -1;
        if (code == kTrackerAddressChanged && id != 0) Tracker_GetPeerLink(connection, id, nullptr, &type);
        static_cast<Owner*>(data)->calls.push_back({id, code, type});
    }
};

// Pumps the idle work until the condition holds (ten seconds at most).
inline bool PumpUntil(const std::function<bool()>& condition)
{
    for (int i = 0; i < 2000; ++i) {
        if (condition()) return true;
        Platform_RunIdleHooks();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}

// The platform and the tracker client, once per test program.
inline void OpenTrackerClient()
{
    ASSERT_EQ(Platform_Open(), 0);
    ASSERT_EQ(Tracker_Open(), 0);
}

inline TrackerConnection* ConnectTo(FakeTracker& server, Owner& owner, int32_t transport, bool compressed)
{
    TrackerConnectionSettings settings{};
    settings.transport = transport;
    settings.serverAddress = server.Address();
    settings.compressed = compressed;
    settings.hostKind = "GAME";
    settings.userName = "pilot";
    settings.password = "s3cret";
    settings.ownerRoutine = Owner::Routine;
    settings.ownerData = &owner;
    return TrackerConnection_Create(&settings);
}

// Connects and answers the greeting (with the extra keys): the connection,
// established.
inline TrackerConnection* EstablishWith(FakeTracker& server, Owner& owner, int32_t transport, bool compressed,
                                        const std::string& extra = "")
{
    TrackerConnection* connection = ConnectTo(server, owner, transport, compressed);
    EXPECT_NE(connection, nullptr);
    Message hello(server.Next());
    EXPECT_EQ(hello.Key(0), "HELLO");
    const std::string word = transport == kTrackerTcp ? "" : "ZOLPER ";
    server.Send(word + "RESULT HELLO $INSTANCE=one $HOSTID=7 " + extra);
    EXPECT_TRUE(PumpUntil([&] { return owner.Saw(kTrackerConnected); }));
    return connection;
}
