/*
 * Plays the server's side of the tracker protocol by hand and checks what the client connection
 * sends, stores and reports. A test makes a client call, takes the resulting message with
 * server.Next(), scripts a reply that echoes its CXID, and pumps until the owner has recorded the
 * expected call. Messages are taken in the order sent, so one left unread would be mistaken for
 * the next. Time is moved with Advance to reach resends, keep-alives and timeouts. General rules
 * run on four combinations of transport and compression, datagram and hostile-stream rules have
 * their own suites, and the last tests need no connection. The connection is disposed of before
 * its server and owner go out of scope.
 */
#include <gtest/gtest.h>

#include <string>

#include "net/TrackerConnection.h"
#include "net/TrackerTransaction.h"
#include "net/VersionCheck.h"
#include "platform/Dictionary.h"
#include "platform/Platform.h"
#include "tests/net/TrackerSession.h"
#include "platform/Forbidden.h"

namespace {

// One parameter set. The name becomes the suffix of the test's name, and in the hostile-stream
// suite it also selects which bytes are sent.
struct Mode {
    int32_t transport;
    bool compressed;
    const char* name;
};

class Tracker : public ::testing::TestWithParam<Mode> {
protected:
    static void SetUpTestSuite() { OpenTrackerClient(); }

    bool Tcp() const { return GetParam().transport == kTrackerTcp; }
    // The word in front of the server's lines on datagram transports.
    std::string Word() const { return Tcp() ? "" : "ZOLPER "; }

    // Starts a connection and leaves the greeting for the test to read and answer. Transport 0
    // means the one from the parameters; a test passes another value to override it.
    TrackerConnection* Connect(FakeTracker& server, Owner& owner, int32_t transport = 0)
    {
        return ConnectTo(server, owner, transport != 0 ? transport : GetParam().transport, GetParam().compressed);
    }
    // Returns with the greeting already exchanged, so the next message the server takes is the
    // first one the test itself provokes.
    TrackerConnection* Establish(FakeTracker& server, Owner& owner)
    {
        return EstablishWith(server, owner, GetParam().transport, GetParam().compressed);
    }
};

TEST_P(Tracker, ScriptedSessionFromHelloToDisconnect)
{
    FakeTracker server(Tcp(), GetParam().compressed);
    Owner owner;
    TrackerConnection* connection = Connect(server, owner);
    ASSERT_NE(connection, nullptr);

    // The greeting carries the password as the server needs it.
    Message hello(server.Next());
    EXPECT_EQ(hello.Key(0), "HELLO");
    EXPECT_EQ(hello["$PASS"], "s3cret");
    EXPECT_EQ(hello["$USER"], "pilot");
    EXPECT_EQ(hello["$KIND"], "GAME");
    // An empty RESULT means success. The values are copied into the connection's fields, which are
    // checked below.
    server.Send(Word() + "RESULT HELLO $INSTANCE=one $HOSTID=7 $MOTD=welcome");
    ASSERT_TRUE(PumpUntil([&] { return owner.Saw(kTrackerConnected); }));
    EXPECT_EQ(connection->state, kTrackerEstablished);
    EXPECT_EQ(connection->hostID, 7u);
    EXPECT_STREQ(connection->motd, "welcome");

    // A search, its count and the look-up of its records.
    const uint32_t search = Tracker_StartSearch(connection, "GAME", nullptr);
    ASSERT_NE(search, 0u);
    Message ask(server.Next());
    EXPECT_EQ(ask.Key(0), "SEARCH");
    EXPECT_EQ(ask["$KIND"], "GAME");
    const std::string cxid = ask["CXID"];
    // The CXID is the search's id and a sequence number, so search 5 first asks with "5/1".
    // Replies must repeat it to be matched.
    EXPECT_EQ(cxid, std::to_string(search) + "/1");
    server.Send(Word() + "RESULT SEARCH CXID=" + cxid + " $KIND=GAME COUNT=2");
    Message lookup(server.Next());
    EXPECT_EQ(lookup.Key(0), "LOOKUP");
    // The count of 2 turns into one request for the range 1-2; record numbers start at 1.
    EXPECT_EQ(lookup["RECORDS"], "1-2");
    for (const char* n : {"1", "2"}) {
        server.Send(Word() + "RESULT LOOKUP CXID=" + cxid + " $KIND=GAME $UNIQUEID=u" + n + " RECORD=" + n +
                    " $NAME=ship" + n + " PLAIN=dropped");
    }
    ASSERT_TRUE(PumpUntil([&] { return owner.Saw(kTrackerAllRecords); }));
    const Dictionary* second = Tracker_GetRecord(connection, search, 2);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(Dict_GetValue(second, "$NAME", nullptr), "ship2");
    // Keys without a leading "$" are not kept in the stored record.
    EXPECT_EQ(Dict_GetValue(second, "PLAIN", nullptr), nullptr);

    // The server's ping is answered with its keys and an empty result.
    server.Send(Word() + "PING HOSTID=7");
    Message pong(server.Next());
    EXPECT_EQ(pong.Key(0), "RESULT");
    EXPECT_EQ(pong.Key(1), "PING");
    EXPECT_EQ(pong["HOSTID"], "7");

    // The version over the connection.
    ASSERT_EQ(Tracker_BeginVersionCheck(connection, "Halcyra PC"), 0);
    Message version(server.Next());
    EXPECT_EQ(version.Key(0), "VERSION");
    // On the wire the product name is in upper case with its space turned into an underscore.
    // Polling below still uses the name as the caller wrote it.
    EXPECT_EQ(version["$PRODUCT"], "HALCYRA_PC");
    server.Send(Word() + "RESULT VERSION CXID=" + version["CXID"] + " $PRODUCT=HALCYRA_PC $VERSION=1.0.B");
    ASSERT_TRUE(PumpUntil([&] { return owner.Saw(kTrackerVersionArrived); }));
    EXPECT_STREQ(Dict_GetValue(Tracker_PollVersion(connection, "Halcyra PC"), "$VERSION", nullptr), "1.0.B");

    // Silence both ways brings the keep-alive.
    Advance(32);
    Message keepAlive(server.Next());
    EXPECT_EQ(keepAlive.Key(0), "PING");

    TrackerConnection_Dispose(connection);
    // A stream lets the server see the client close; a datagram transport has no connection whose
    // end it could notice.
    if (Tcp()) {
        EXPECT_TRUE(server.ClientClosed());
    }
}

TEST_P(Tracker, ServerThatStopsAnsweringIsLost)
{
    FakeTracker server(Tcp(), GetParam().compressed);
    Owner owner;
    TrackerConnection* connection = Establish(server, owner);
    // Nothing answers during this time, not even the keep-alive, so the silence counts as loss.
    Advance(131);
    ASSERT_TRUE(PumpUntil([&] { return owner.Saw(kTrackerEnded); }));
    EXPECT_EQ(connection->state, kTrackerDisconnected);
    TrackerConnection_Dispose(connection);
}

TEST_P(Tracker, OversizedCountEndsTheConnection)
{
    FakeTracker server(Tcp(), GetParam().compressed);
    Owner owner;
    TrackerConnection* connection = Establish(server, owner);
    Tracker_StartSearch(connection, "GAME", nullptr);
    Message ask(server.Next());
    // The largest 32-bit count, where adding one would wrap to 0. It is treated as a broken server
    // and ends the connection instead of starting a look-up.
    server.Send(Word() + "RESULT SEARCH CXID=" + ask["CXID"] + " $KIND=GAME COUNT=4294967295");
    ASSERT_TRUE(PumpUntil([&] { return owner.Saw(kTrackerEnded); }));
    EXPECT_EQ(connection->state, kTrackerDisconnected);
    TrackerConnection_Dispose(connection);
}

TEST_P(Tracker, RefusedGreetingIsFinal)
{
    FakeTracker server(Tcp(), GetParam().compressed);
    Owner owner;
    TrackerConnection* connection = Connect(server, owner);
    Message hello(server.Next());
    // Text in RESULT marks a failure; the quotes keep the two words together as one value.
    server.Send(Word() + "RESULT='Bad password' HELLO");
    (void)hello;
    ASSERT_TRUE(PumpUntil([&] { return owner.Saw(kTrackerEnded); }));
    // Refused is a different end state from disconnected, and it lasts: pumping again still
    // returns the refusal.
    EXPECT_EQ(connection->state, kTrackerRefused);
    EXPECT_EQ(TrackerConnection_Pump(connection), kNetErrRefused);
    TrackerConnection_Dispose(connection);
}

// Each test above runs once per mode. The names must be unique and alphanumeric, because the test
// framework builds test names from them.
INSTANTIATE_TEST_SUITE_P(Transports, Tracker,
                         ::testing::Values(Mode{kTrackerUdp, false, "UdpText"}, Mode{kTrackerUdp, true, "UdpZlib"},
                                           Mode{kTrackerTcp, false, "TcpText"}, Mode{kTrackerTcp, true, "TcpZlib"}),
                         [](const ::testing::TestParamInfo<Mode>& info) { return std::string(info.param.name); });

// --- Datagram transports ---

class TrackerUdp : public Tracker {};

TEST_P(TrackerUdp, ProbeRaisesTheAddressTypeAndStrangersAreDropped)
{
    FakeTracker server(false, GetParam().compressed);
    FakeTracker probe(false, false);  // the probe service speaks plain text
    Owner owner;
    // Overrides the transport from the parameters, so that the greeting asks for a probe address
    // with PROBE=UDP.
    TrackerConnection* connection = Connect(server, owner, kTrackerUdpProbing);
    Message hello(server.Next());
    EXPECT_EQ(hello["PROBE"], "UDP");
    char probeText[32];
    NetAddress_ToText(&probe.Address(), probeText);
    // The reply tells the client where to probe and which public address the server saw. The type
    // is restrictive until the probe service has answered.
    server.Send("ZOLPER RESULT HELLO $HOSTID=7 $PROBE=" + std::string(probeText) + " $ADDRESS=127.0.0.1:4000");
    ASSERT_TRUE(PumpUntil([&] { return owner.Saw(kTrackerConnected); }));
    EXPECT_EQ(connection->natType, kAddressRestrictive);
    // The client sends two probes without waiting for an answer to the first.
    for (int i = 0; i < 2; ++i) {
        Message sent(probe.Next());
        EXPECT_EQ(sent["PROBE"], "UDP");
        EXPECT_TRUE(sent.Has("SIMPLE"));
    }

    // Anything but a probe reply from a stranger is dropped unanswered.
    probe.Send("ZOLPER PING HOSTID=7");
    EXPECT_TRUE(probe.Quiet());
    EXPECT_TRUE(server.Quiet());

    // Forgets earlier calls, so the wait below can only be met by the probe reply.
    owner.calls.clear();
    // The probe service reports the same address as the server did, and the type rises from
    // restrictive to consistent.
    probe.Send("ZOLPER RESULT PROBE $ADDRESS=127.0.0.1:4000");
    ASSERT_TRUE(PumpUntil([&] { return owner.Saw(kTrackerAddressChanged); }));
    EXPECT_EQ(connection->natType, kAddressConsistent);
    TrackerConnection_Dispose(connection);
}

TEST_P(TrackerUdp, GreetingIsResentOnceThenGivenUp)
{
    FakeTracker server(false, GetParam().compressed);
    Owner owner;
    TrackerConnection* connection = Connect(server, owner);
    EXPECT_EQ(Message(server.Next()).Key(0), "HELLO");
    // The first 6 seconds bring the second greeting; the next 5 end the attempt without a third.
    Advance(6);
    EXPECT_EQ(Message(server.Next()).Key(0), "HELLO");
    Advance(5);
    ASSERT_TRUE(PumpUntil([&] { return owner.Saw(kTrackerEnded); }));
    EXPECT_EQ(connection->state, kTrackerDisconnected);
    EXPECT_TRUE(server.Quiet());
    TrackerConnection_Dispose(connection);
}

TEST_P(TrackerUdp, UnansweredRequestIsSentSixTimesThenTheConnectionIsLost)
{
    FakeTracker server(false, GetParam().compressed);
    Owner owner;
    TrackerConnection* connection = Establish(server, owner);
    Tracker_InsertRecord(connection, 0, kRecordHost, nullptr);
    int sends = 0;
    // Steps one second at a time, so each resend is read in its own round. The limit of 60 keeps
    // the loop finite should the connection never end.
    for (int second = 0; second < 60 && !owner.Saw(kTrackerEnded); ++second) {
        while (server.Quiet() == false) {
            Message insert(server.Next());
            // Other traffic, such as keep-alives, may be mixed in and must not be counted.
            if (insert.Key(0) == "INSERT") ++sends;
        }
        Advance(1);
    }
    EXPECT_TRUE(owner.Saw(kTrackerEnded));
    EXPECT_EQ(sends, 6);
    TrackerConnection_Dispose(connection);
}

TEST_P(TrackerUdp, LargeSearchAsksForTheFirstSixRecords)
{
    FakeTracker server(false, GetParam().compressed);
    Owner owner;
    TrackerConnection* connection = Establish(server, owner);
    Tracker_StartSearch(connection, "GAME", nullptr);
    Message ask(server.Next());
    server.Send("ZOLPER RESULT SEARCH CXID=" + ask["CXID"] + " $KIND=GAME COUNT=20");
    Message lookup(server.Next());
    // The 20 records are asked for in blocks of six rather than in one request.
    EXPECT_EQ(lookup["RECORDS"], "1-6");
    // A reply with an old sequence number is not this transaction's.
    server.Send("ZOLPER RESULT LOOKUP CXID=" + std::to_string(Platform_StrToUInt(ask["CXID"].c_str())) +
                "/0 $KIND=GAME $UNIQUEID=a RECORD=1");
    // The id was parsed from the CXID up to the slash and sent back with sequence 0, so "5/1"
    // became "5/0". Such a reply is dropped without an answer and stores no record.
    EXPECT_TRUE(server.Quiet());
    EXPECT_FALSE(owner.Saw(kTrackerRecordArrived));
    // Still nothing after a while: the next block is asked for.
    Advance(4);
    // The search moves on to the next block even though none of records 1-6 has arrived.
    EXPECT_EQ(Message(server.Next())["RECORDS"], "7-12");
    TrackerConnection_Dispose(connection);
}

TEST_P(TrackerUdp, InflationBombIsDroppedAndTheConnectionGoesOn)
{
    FakeTracker server(false, GetParam().compressed);
    Owner owner;
    TrackerConnection* connection = Establish(server, owner);
    // A small datagram that inflates far beyond any message.
    PlatformHandle bomb = Platform_NewHandle(1 << 20);
    // One megabyte of a single repeated byte compresses to almost nothing, which gives the small
    // datagram its huge inflated size.
    Platform_FillBytes(bomb->data, ' ', bomb->size);
    // Compresses in place, so the handle's size is the compressed size from here on. The assertion
    // below makes sure it still fits in a datagram.
    Platform_CompressHandle(bomb, kCompressZlib, nullptr);
    ASSERT_LT(bomb->size, 2048u);
    // Sent raw because Send would apply the server's own framing and compression to bytes that are
    // already compressed.
    server.SendRaw(HandleText(bomb));
    Platform_DisposeHandle(bomb);
    server.Send("ZOLPER PING HOSTID=7");
    // An answered ping proves that the client still reads and replies. The answer is "RESULT
    // PING", hence key 1.
    EXPECT_EQ(Message(server.Next()).Key(1), "PING");
    EXPECT_EQ(connection->state, kTrackerEstablished);
    TrackerConnection_Dispose(connection);
}

TEST_P(TrackerUdp, RequestsFromOtherHostsAreCheckedAndAnswered)
{
    FakeTracker server(false, GetParam().compressed);
    Owner owner;
    TrackerConnection* connection = Establish(server, owner);

    // A peer's addresses are taken as text only; a name is refused.
    server.Send("ZOLPER MATCH=REQUEST CXID=9/1 $SENDER=peer.example $TARGET=127.0.0.1:5000");
    Message refused(server.Next());
    // The refusal names the offending key, and the connection carries on to handle the next
    // request.
    EXPECT_EQ(refused["RESULT"], "Invalid $SENDER in MATCH packet");
    server.Send("ZOLPER INVITE=REQUEST CXID=9/2 $SENDER=127.0.0.1:5001 $TARGET=127.0.0.1:5000 $METHOD=TCP");
    Message invited(server.Next());
    EXPECT_EQ(invited.Key(0), "RESULT");
    // An empty RESULT accepts the invitation, and the owner has been told by the time the answer
    // is read.
    EXPECT_EQ(invited["RESULT"], "");
    EXPECT_TRUE(owner.Saw(kTrackerInviteAccepted));

    // A message is kept once however often it comes, and always answered.
    for (int i = 0; i < 2; ++i) {
        server.Send("ZOLPER MESSAGE CXID=4/1 $FROM=someone TEXT=hi");
        // Both copies carry CXID 4/1. The repeat is answered as well, since a sender whose first
        // answer got lost would otherwise keep resending.
        Message answer(server.Next());
        EXPECT_EQ(answer.Key(0), "RESULT");
        EXPECT_FALSE(answer.Has("$FROM"));
    }
    // The caller owns the message taken and must free it. The CXID has been removed from it, and
    // the second take returns null because the duplicate was not queued.
    Dictionary* message = Tracker_TakeMessage(connection);
    ASSERT_NE(message, nullptr);
    EXPECT_STREQ(Dict_GetValue(message, "$FROM", nullptr), "someone");
    EXPECT_EQ(Dict_GetValue(message, "CXID", nullptr), nullptr);
    Dict_Free(message);
    EXPECT_EQ(Tracker_TakeMessage(connection), nullptr);
    TrackerConnection_Dispose(connection);
}

TEST_P(TrackerUdp, AccessListGoesOneEntryAtATime)
{
    FakeTracker server(false, GetParam().compressed);
    Owner owner;
    TrackerConnection* connection = Establish(server, owner);
    // Both calls return 0 at once, meaning the entries are queued. True produces BLOCK and false
    // produces ALLOW.
    EXPECT_EQ(Tracker_SetAccess(connection, "10.0.0.9", true), 0);
    EXPECT_EQ(Tracker_SetAccess(connection, "*", false), 0);
    Message block(server.Next());
    EXPECT_EQ(block.Key(0), "BLOCK");
    EXPECT_EQ(block["$TARGET"], "10.0.0.9");
    // The second entry waits until the first is answered, which keeps the server applying them in
    // the order they were set.
    EXPECT_TRUE(server.Quiet());
    server.Send("ZOLPER RESULT BLOCK CXID=" + block["CXID"]);
    Message allow(server.Next());
    EXPECT_EQ(allow.Key(0), "ALLOW");
    // "*" stands for everyone and is expressed by leaving $TARGET out.
    EXPECT_FALSE(allow.Has("$TARGET"));
    TrackerConnection_Dispose(connection);
}

INSTANTIATE_TEST_SUITE_P(Modes, TrackerUdp,
                         ::testing::Values(Mode{kTrackerUdp, false, "Text"}, Mode{kTrackerUdp, true, "Zlib"}),
                         [](const ::testing::TestParamInfo<Mode>& info) { return std::string(info.param.name); });

// --- The stream transport with compressed frames ---

class TrackerTcpZlib : public Tracker {};

// Each hostile stream ends the connection (code 0), and nothing leaks.
TEST_P(TrackerTcpZlib, HostileStreamEndsTheConnection)
{
    FakeTracker server(true, true);
    Owner owner;
    TrackerConnection* connection = Establish(server, owner);
    // Drops the calls made while connecting, so the end reported below comes from the hostile
    // bytes.
    owner.calls.clear();
    const std::string bytes = GetParam().name;
    if (bytes == "Truncated") {
        // A frame starts with a two-byte length, high byte first: 100 bytes are announced, 10
        // follow, and then the stream closes. The explicit length 2 is needed because a plain C
        // string would stop at the zero byte.
        server.SendRaw(std::string("\x00\x64", 2) + "0123456789");
        server.HangUp();
    } else if (bytes == "Oversized") {
        // Announces 65535 bytes and sends 5000. The server does not hang up, so the client has to
        // end the connection by itself.
        server.SendRaw(std::string("\xFF\xFF", 2) + std::string(5000, 'x'));
    } else if (bytes == "Corrupt") {
        // The length is right, 5 announced and 5 sent, so the failure comes from inflating the
        // contents.
        server.SendRaw(std::string("\x00\x05", 2) + std::string(5, '\xFF'));  // a reserved block type
    } else {
        // Send compresses this for the wire, so a valid small frame inflates to over a megabyte.
        // Any name not tested above also ends up here.
        server.Send("PING " + std::string(1 << 20, 'A'));
    }
    ASSERT_TRUE(PumpUntil([&] { return owner.Saw(kTrackerEnded); }));
    EXPECT_EQ(connection->state, kTrackerDisconnected);
    TrackerConnection_Dispose(connection);
}

// A new name needs its own branch in the test, or it would just repeat the last case.
INSTANTIATE_TEST_SUITE_P(Streams, TrackerTcpZlib,
                         ::testing::Values(Mode{kTrackerTcp, true, "Truncated"}, Mode{kTrackerTcp, true, "Oversized"},
                                           Mode{kTrackerTcp, true, "Corrupt"}, Mode{kTrackerTcp, true, "Bomb"}),
                         [](const ::testing::TestParamInfo<Mode>& info) { return std::string(info.param.name); });

// --- Rules without a connection ---

TEST(TrackerRules, AddressTypesAndPeerContact)
{
    EXPECT_EQ(Tracker_AddressTypeOf("direct"), kAddressDirect);
    // Together with the lower-case "direct" above, this shows that letter case does not matter
    // when a type is parsed.
    EXPECT_EQ(Tracker_AddressTypeOf("Consistent"), kAddressConsistent);
    EXPECT_EQ(Tracker_AddressTypeOf("other"), kAddressOther);
    EXPECT_STREQ(Tracker_AddressTypeName(kAddressProtective), "Protective");
    EXPECT_EQ(Tracker_PeerContactAction(kAddressProtective, kAddressConsistent), 2);
    // For these three peer types the action is 0 whatever the own type is, from unknown up to
    // direct.
    for (int32_t own = kAddressUnknown; own <= kAddressDirect; ++own) {
        EXPECT_EQ(Tracker_PeerContactAction(own, kAddressPermissive), 0);
        EXPECT_EQ(Tracker_PeerContactAction(own, kAddressDirect), 0);
        EXPECT_EQ(Tracker_PeerContactAction(own, kAddressOther), 0);
    }
}

TEST(TrackerRules, TimesAreShiftedAndRoundedToTheMinute)
{
    Dictionary* message = Dict_ParseText(kDictDollarKeys, "RESULT LOOKUP $TIME=1000 $TIME$END:1000 $TIMER=1000 NAME=x");
    // The shift is added before rounding, and the order matters: 1000 alone would round to 1020,
    // and adding 50 after that would give 1070.
    const int32_t shift = 50;
    Dictionary* copy = Tracker_CopyMessage(message, &shift, true);
    // 1050 seconds are 17.5 minutes; the half rounds up to 18 minutes, which is 1080.
    EXPECT_STREQ(Dict_GetValue(copy, "$TIME", nullptr), "1080");      // 1050 to the nearest minute
    EXPECT_STREQ(Dict_GetValue(copy, "$TIME$END", nullptr), "1050");  // not "=": not rounded
    EXPECT_STREQ(Dict_GetValue(copy, "$TIMER", nullptr), "1000");     // not a time key
    EXPECT_EQ(Dict_GetValue(copy, "NAME", nullptr), nullptr);         // "$" keys only
    // The copy is a dictionary of its own, so it and the original are each freed once.
    Dict_Free(copy);
    Dict_Free(message);
}

}  // namespace
