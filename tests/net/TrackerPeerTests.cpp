// Probe records, peer links, peer contact and outgoing messages, against the
// fake tracker and fake peers on loopback.
#include <gtest/gtest.h>

#include <string>

#include "host/HostSockets.h"
#include "net/NetBuffer.h"
#include "net/Network.h"
#include "net/TrackerConnection.h"
#include "net/TrackerTransaction.h"
#include "net/VersionCheck.h"
#include "platform/Dictionary.h"
#include "tests/net/LoopbackEndpoint.h"
#include "tests/net/TrackerSession.h"
#include "platform/Forbidden.h"

namespace {

NetAddress Address(uint32_t ipv4, uint16_t port)
{
    NetAddress address;
    NetAddress_SetIPv4(&address, Net_HostToNet16(port), Net_HostToNet32(ipv4));
    return address;
}

std::string TextOf(const NetAddress& address)
{
    char text[32] = "";
    NetAddress_ToText(&address, text);
    return text;
}

// The newest peer link of the connection (0 when none is open).
uint32_t NewestLink(TrackerConnection* connection)
{
    for (TrackerTransaction* t = connection->transactions; t != nullptr; t = t->next) {
        if (t->kind == kTransactionPeerLink) return t->id;
    }
    return 0;
}

NetAddress LinkAddress(TrackerConnection* connection, uint32_t id)
{
    NetAddress local;
    EXPECT_TRUE(Tracker_GetPeerLink(connection, id, &local, nullptr));
    return local;
}

// A datagram sender on a loopback address of its own choosing, so that what
// it sends does not come from the server's address.
struct Stranger {
    HostSocket* socket;
    explicit Stranger(uint32_t ipv4) : socket(HostSocket_OpenUdp())
    {
        const NetAddress bind = Address(ipv4, 0);
        EXPECT_TRUE(HostSocket_Bind(socket, bind.address, bind.length));
    }
    ~Stranger() { HostSocket_Close(socket); }
    Stranger(const Stranger&) = delete;
    Stranger& operator=(const Stranger&) = delete;
    void Send(const std::string& text, const NetAddress& to)
    {
        HostSocket_SendTo(socket, reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()),
                          to.address, to.length);
    }
};

constexpr uint32_t kLoopback = 0x7F000001;
constexpr uint32_t kOtherLoopback = 0x7F000002;

class TrackerPeers : public ::testing::Test {
protected:
    static void SetUpTestSuite() { OpenTrackerClient(); }
    void SetUp() override { Tracker_ForgetProbeRecords(); }
    void TearDown() override { Tracker_ForgetProbeRecords(); }

    // A UDP connection to the server, established; the server reports the
    // public address 127.0.0.1:4000.
    TrackerConnection* Establish()
    {
        return EstablishWith(server, owner, kTrackerUdp, false, "$ADDRESS=127.0.0.1:4000");
    }
    // Answers the server's request for an incoming request's link.
    void Ask(const std::string& request)
    {
        server.Send(request);
        Message answer(server.Next());
        EXPECT_EQ(answer.Key(0), "RESULT");
        EXPECT_EQ(answer["RESULT"], "");
    }

    FakeTracker server{false, false};
    Owner owner;
};

// --- Probe records ---

TEST_F(TrackerPeers, ProbeRecordsAreFoundByLocalOrPublicPortAndOnlyRise)
{
    const NetAddress localA = Address(0, 5000);
    const NetAddress localB = Address(0, 5001);
    const NetAddress publicA = Address(0x0A000001, 6000);
    ASSERT_EQ(Tracker_UpdateProbeRecord(&localA, &publicA, kAddressProtective), 0);
    ASSERT_EQ(Tracker_UpdateProbeRecord(&localB, nullptr, kAddressRestrictive), 0);
    EXPECT_EQ(ProbeRecords->localPort, 5001);  // newest first

    ProbeRecord* a = Tracker_FindProbeRecord(&localA);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Tracker_FindProbeRecordByPublic(&publicA), a);
    const NetAddress otherPort = Address(0x0A000001, 6001);
    EXPECT_EQ(Tracker_FindProbeRecordByPublic(&otherPort), nullptr);
    // A port whose public side is unknown is never found by address.
    const NetAddress nothing = Address(0, 0);
    EXPECT_EQ(Tracker_FindProbeRecordByPublic(&nothing), nullptr);

    // A lower type leaves the type; a new public address is kept all the same.
    const NetAddress moved = Address(0x0A000002, 6002);
    ASSERT_EQ(Tracker_UpdateProbeRecord(&localA, &moved, kAddressRestrictive), 0);
    EXPECT_EQ(Tracker_ProbeType(&localA), kAddressProtective);
    EXPECT_EQ(Tracker_FindProbeRecordByPublic(&moved), a);
    ASSERT_EQ(Tracker_UpdateProbeRecord(&localA, nullptr, kAddressDirect), 0);
    EXPECT_EQ(Tracker_ProbeType(&localA), kAddressDirect);
    EXPECT_EQ(Tracker_FindProbeRecordByPublic(&moved), a);
}

TEST_F(TrackerPeers, ProbeRecordListKeepsTheNewest)
{
    for (int32_t i = 0; i < kMaxProbeRecords + 5; ++i) {
        const NetAddress local = Address(0, static_cast<uint16_t>(7000 + i));
        ASSERT_EQ(Tracker_UpdateProbeRecord(&local, nullptr, kAddressRestrictive), 0);
    }
    int32_t count = 0;
    for (ProbeRecord* record = ProbeRecords; record != nullptr; record = record->next) ++count;
    EXPECT_EQ(count, kMaxProbeRecords);
    const NetAddress oldest = Address(0, 7000);
    const NetAddress newest = Address(0, static_cast<uint16_t>(7000 + kMaxProbeRecords + 4));
    EXPECT_EQ(Tracker_FindProbeRecord(&oldest), nullptr);
    EXPECT_NE(Tracker_FindProbeRecord(&newest), nullptr);
}

// The greeting's classification lands in the record of the connection's own
// port, and the host record describes this host from that record.
TEST_F(TrackerPeers, HostRecordIsDescribedFromTheProbeRecordOfTheLocalPort)
{
    TrackerConnection* connection = Establish();
    NetAddress local;
    Tracker_LocalAddress(connection, &local);
    ProbeRecord* record = Tracker_FindProbeRecord(&local);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->type, kAddressRestrictive);
    const NetAddress reported = Address(kLoopback, 4000);
    EXPECT_EQ(Tracker_FindProbeRecordByPublic(&reported), record);

    // Something else found more about the port (the connection's own type is
    // still restrictive).
    ASSERT_EQ(Tracker_UpdateProbeRecord(&local, nullptr, kAddressConsistent), 0);
    ASSERT_NE(Tracker_InsertRecord(connection, 0, kRecordHost, nullptr), 0u);
    Message insert(server.Next());
    EXPECT_EQ(insert.Key(0), "INSERT");
    EXPECT_EQ(insert["$NETWORK"], "Consistent");
    EXPECT_EQ(insert["$ADDRESS"], "127.0.0.1:4000");
    EXPECT_EQ(connection->natType, kAddressRestrictive);
    TrackerConnection_Dispose(connection);
}

// --- Peer links ---

TEST_F(TrackerPeers, UdpLinkClassifiesTheProbesThatReachIt)
{
    TrackerConnection* connection = Establish();
    Ask("ZOLPER INVITE=REQUEST CXID=9/1 $SENDER=127.0.0.2:5001 $TARGET=127.0.0.1:4000");
    EXPECT_TRUE(owner.Saw(kTrackerInviteAccepted));
    const uint32_t link = NewestLink(connection);
    ASSERT_NE(link, 0u);
    const NetAddress linkAddress = Address(kLoopback, PortOf(LinkAddress(connection, link)));

    NetAddress own[1];
    ASSERT_EQ(Network_GetLocalAddresses(0, own, 1), 1);
    NetAddress_SetIPv4(&own[0], Net_HostToNet16(4000), [&] {
        uint32_t ipv4 = 0;
        NetAddress_GetIPv4(&own[0], nullptr, &ipv4);
        return ipv4;
    }());
    const std::string ownText = TextOf(own[0]);
    struct Case {
        std::string reported;
        int32_t type;
    };
    // From a stranger: the host is reachable (permissive), directly so when
    // the peer saw one of this machine's own addresses.
    for (const Case& c : {Case{"10.9.8.7:1234", kAddressPermissive}, Case{ownText, kAddressDirect}}) {
        SCOPED_TRACE(c.reported);
        Stranger peer(kOtherLoopback);
        peer.Send("ZOLPER PING HOSTID=1", linkAddress);  // not a probe reply: ignored
        peer.Send("ZOLPER RESULT PROBE $ADDRESS=" + c.reported, linkAddress);
        ASSERT_TRUE(PumpUntil([&] {
            const Owner::Call* call = owner.Find(kTrackerAddressChanged, link);
            return call != nullptr && call->linkType == c.type;
        }));
        EXPECT_EQ(Tracker_ProbeType(&linkAddress), c.type);
    }
    EXPECT_EQ(Tracker_FindProbeRecordByPublic(&own[0]), Tracker_FindProbeRecord(&linkAddress));
    // The connection's own type is the connection's.
    EXPECT_EQ(connection->natType, kAddressRestrictive);

    // A link that succeeded is not given up; a failed probe closes it.
    Advance(6);
    Stranger peer(kOtherLoopback);
    peer.Send("ZOLPER RESULT='no way' PROBE", linkAddress);
    ASSERT_TRUE(PumpUntil([&] { return !Tracker_GetPeerLink(connection, link, nullptr, nullptr); }));
    int32_t changes = 0;
    for (const Owner::Call& call : owner.calls) changes += call.code == kTrackerAddressChanged && call.id == link;
    EXPECT_EQ(changes, 2);
    TrackerConnection_Dispose(connection);
}

// Nothing reaches the link: after 5 s it is restrictive, the owner is told
// and the link is closed; a TCP link also keeps that in its probe record.
TEST_F(TrackerPeers, LinkThatLearnsNothingGivesUpAfterFiveSeconds)
{
    TrackerConnection* connection = Establish();
    struct Case {
        const char* request;  // only an invitation asks for a TCP link
        bool tcp;
    };
    for (const Case& c : {Case{"MATCH=REQUEST CXID=9/1", false}, Case{"INVITE=REQUEST CXID=9/2 $METHOD=TCP", true}}) {
        SCOPED_TRACE(c.request);
        const bool tcp = c.tcp;
        Ask(std::string("ZOLPER ") + c.request + " $SENDER=127.0.0.2:5001 $TARGET=127.0.0.1:4000");
        const uint32_t link = NewestLink(connection);
        ASSERT_NE(link, 0u);
        const NetAddress local = LinkAddress(connection, link);
        Advance(4);
        EXPECT_TRUE(server.Quiet());
        EXPECT_FALSE(owner.Saw(kTrackerAddressChanged, link));
        Advance(2);
        ASSERT_TRUE(PumpUntil([&] { return owner.Saw(kTrackerAddressChanged, link); }));
        EXPECT_EQ(owner.Find(kTrackerAddressChanged, link)->linkType, kAddressRestrictive);
        EXPECT_FALSE(Tracker_GetPeerLink(connection, link, nullptr, nullptr));
        EXPECT_EQ(Tracker_ProbeType(&local), tcp ? kAddressRestrictive : kAddressUnknown);
    }
    TrackerConnection_Dispose(connection);
}

TEST_F(TrackerPeers, TcpLinkRefusesThePeerAndCountsItAsDirect)
{
    TrackerConnection* connection = Establish();
    Ask("ZOLPER INVITE=REQUEST CXID=9/1 $SENDER=127.0.0.2:5001 $TARGET=127.0.0.1:4000 $METHOD=TCP");
    const uint32_t link = NewestLink(connection);
    ASSERT_NE(link, 0u);
    const NetAddress linkAddress = Address(kLoopback, PortOf(LinkAddress(connection, link)));

    HostSocket* peer = HostSocket_OpenTcp();
    ASSERT_TRUE(HostSocket_Connect(peer, linkAddress.address, linkAddress.length, 5000));
    ASSERT_TRUE(PumpUntil([&] { return owner.Saw(kTrackerAddressChanged, link); }));
    EXPECT_EQ(owner.Find(kTrackerAddressChanged, link)->linkType, kAddressDirect);
    EXPECT_FALSE(Tracker_GetPeerLink(connection, link, nullptr, nullptr));
    // The peer's connection was not kept.
    uint8_t byte = 0;
    EXPECT_LE(HostSocket_Receive(peer, &byte, 1), 0);
    HostSocket_Close(peer);

    // The record of the link's port holds the peer's address and the type.
    const ProbeRecord* record = Tracker_FindProbeRecord(&linkAddress);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->type, kAddressDirect);
    const NetAddress sender = Address(kOtherLoopback, 5001);
    EXPECT_EQ(Tracker_FindProbeRecordByPublic(&sender), record);
    TrackerConnection_Dispose(connection);
}

TEST_F(TrackerPeers, RequestsOpenNoMoreLinksThanTheLimit)
{
    TrackerConnection* connection = Establish();
    for (int32_t i = 0; i < kMaxPeerLinks + 2; ++i) {
        Ask("ZOLPER MATCH=REQUEST CXID=9/" + std::to_string(i + 1) + " $SENDER=127.0.0.2:5001 $TARGET=127.0.0.1:4000");
    }
    int32_t links = 0;
    for (TrackerTransaction* t = connection->transactions; t != nullptr; t = t->next) {
        links += t->kind == kTransactionPeerLink;
    }
    EXPECT_EQ(links, kMaxPeerLinks);
    EXPECT_EQ(connection->state, kTrackerEstablished);
    TrackerConnection_Dispose(connection);
}

// --- Peer contact ---

// Own type protective (from the probe record), the peer consistent by its
// search record: the low-range ping leaves with a time-to-live of 2, then the
// invitation goes to the server, and later datagrams have the normal value.
TEST_F(TrackerPeers, LowRangePingLeavesWithTheLoweredTimeToLive)
{
    TrackerConnection* connection = Establish();
    FakeTracker peer(false, false);
    const std::string peerText = TextOf(peer.Address());

    const uint32_t search = Tracker_StartSearch(connection, "GAME", nullptr);
    Message ask(server.Next());
    server.Send("ZOLPER RESULT SEARCH CXID=" + ask["CXID"] + " $KIND=GAME COUNT=1");
    EXPECT_EQ(Message(server.Next())["RECORD"], "1");
    server.Send("ZOLPER RESULT LOOKUP CXID=" + ask["CXID"] + " $KIND=GAME $UNIQUEID=u1 RECORD=1 $ADDRESS=" + peerText +
                " $NETWORK=CONSISTENT");
    ASSERT_TRUE(PumpUntil([&] { return owner.Saw(kTrackerAllRecords, search); }));

    NetAddress local;
    Tracker_LocalAddress(connection, &local);
    ASSERT_EQ(Tracker_UpdateProbeRecord(&local, nullptr, kAddressProtective), 0);

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        NetDatagramBuffer from{};
        from.address = peer.Address();
        ASSERT_TRUE(TrackerHooks.probe(connection->endpoint, &from));
        EXPECT_EQ(peer.Next(), "ZOLPER RESULT PING");
        EXPECT_EQ(peer.LastTimeToLive(), 2);
        Message invite(server.Next());
        EXPECT_EQ(invite.Key(0), "INVITE");
        EXPECT_EQ(invite["$TARGET"], peerText);
        EXPECT_NE(server.LastTimeToLive(), 2);
        ASSERT_EQ(TrackerConnection_SendTextTo(connection, &from.address, "ZOLPER AFTER"), 0);
        EXPECT_EQ(peer.Next(), "ZOLPER AFTER");
        EXPECT_NE(peer.LastTimeToLive(), 2);
    }
    TrackerConnection_Dispose(connection);
}

// --- Outgoing messages ---

TEST_F(TrackerPeers, OutgoingMessagesGoOneAtATimeBehindTheListEntries)
{
    TrackerConnection* connection = Establish();
    Dictionary* keys = Dict_ParseText(kDictDollarKeys, "$TEXT='hello there' CXID=forged MESSAGE=x");
    ASSERT_EQ(Tracker_SetAccess(connection, "10.0.0.9", true), 0);
    ASSERT_EQ(Tracker_SendMessage(connection, "10.0.0.5", keys), 0);
    ASSERT_EQ(Tracker_SendMessage(connection, "10.0.0.6", nullptr), 0);
    Dict_Free(keys);

    Message block(server.Next());
    EXPECT_EQ(block.Key(0), "BLOCK");
    EXPECT_TRUE(server.Quiet());
    server.Send("ZOLPER RESULT BLOCK CXID=" + block["CXID"]);

    Message first(server.Next());
    EXPECT_EQ(first.Key(0), "MESSAGE");
    EXPECT_EQ(first["MESSAGE"], "");
    EXPECT_EQ(first["$TARGET"], "10.0.0.5");
    EXPECT_EQ(first["$TEXT"], "hello there");
    EXPECT_NE(first["CXID"], "forged");
    EXPECT_EQ(first["HOSTID"], "7");
    EXPECT_TRUE(server.Quiet());
    // An answer to an older send is not this one's.
    server.Send("ZOLPER RESULT MESSAGE CXID=" + block["CXID"]);
    EXPECT_TRUE(server.Quiet());
    server.Send("ZOLPER RESULT MESSAGE CXID=" + first["CXID"]);

    Message second(server.Next());
    EXPECT_EQ(second.Key(0), "MESSAGE");
    EXPECT_EQ(second["$TARGET"], "10.0.0.6");
    EXPECT_FALSE(second.Has("$TEXT"));
    TrackerConnection_Dispose(connection);
}

// Unanswered, a message is sent again like every request.
TEST_F(TrackerPeers, UnansweredMessageIsSentAgain)
{
    TrackerConnection* connection = Establish();
    ASSERT_EQ(Tracker_SendMessage(connection, "10.0.0.5", nullptr), 0);
    Message first(server.Next());
    Advance(4);
    Message again(server.Next());
    EXPECT_EQ(again.Key(0), "MESSAGE");
    EXPECT_EQ(again["$TARGET"], "10.0.0.5");
    EXPECT_NE(again["CXID"], first["CXID"]);
    TrackerConnection_Dispose(connection);
}

}  // namespace
