/*
 * Checks how ApplyAgentOptions lays an agent's address and options over a session's settings. Each
 * test starts from Defaults and applies the options in place. The address, port, communities and
 * time-out must then come from the call, while ExpectSameIdentity requires the version and
 * security fields to be as they were.
 */
#include "common/snmp/snmp_agent_settings.h"

#include <gtest/gtest.h>

namespace {

// A session's defaults for each SNMP version the layer speaks.
SnmpAgentSettings Defaults(int version)
{
    SnmpAgentSettings d;
    d.agentAddress = QStringLiteral("127.0.0.1");
    d.port = 161;
    d.version = version;
    d.readCommunity = QStringLiteral("wrenly");
    d.writeCommunity = QStringLiteral("mostane");
    d.timeout = 100;
    // Version 3 gets a non-empty value in every text field, so one that is cleared by mistake
    // shows up in ExpectSameIdentity.
    if (version == 3) {
        d.contextEngineId = QStringLiteral("80001F8880");
        d.contextName = QStringLiteral("ap");
        d.securityModel = 3;
        d.securityLevel = 3;
        d.securityName = QStringLiteral("ops");
        d.authPassword = QStringLiteral("auth-secret");
        d.privPassword = QStringLiteral("priv-secret");
        d.authProtocol = 3;
        d.privProtocol = 4;
    } else {
        // Version 0 gives model 1 and version 1 gives model 2, the numbers SNMP assigns to v1 and
        // v2c.
        d.securityModel = version + 1;
        d.securityLevel = 1;
        d.authProtocol = 1;
        d.privProtocol = 1;
    }
    return d;
}

void ExpectSameIdentity(const SnmpAgentSettings &got, const SnmpAgentSettings &d)
{
    // The address, port, communities and time-out are left out here, since they are what the
    // options replace.
    EXPECT_EQ(got.version, d.version);
    EXPECT_EQ(got.contextEngineId, d.contextEngineId);
    EXPECT_EQ(got.contextName, d.contextName);
    EXPECT_EQ(got.securityModel, d.securityModel);
    EXPECT_EQ(got.securityLevel, d.securityLevel);
    EXPECT_EQ(got.securityName, d.securityName);
    EXPECT_EQ(got.authPassword, d.authPassword);
    EXPECT_EQ(got.privPassword, d.privPassword);
    EXPECT_EQ(got.authProtocol, d.authProtocol);
    EXPECT_EQ(got.privProtocol, d.privProtocol);
}

} // namespace

TEST(AgentOptions, MapOntoEachVersionsDefaults)
{
    struct Case
    {
        int version;
        SnmpAgentOptions options;
        // The port expected after narrowing: 65536 + 162 gives 162, and -1 gives 65535.
        quint16 port;
    };
    const Case cases[] = {
        {0, {161, QStringLiteral("public"), QStringLiteral("private"), 500}, 161},
        {1, {1161, QStringLiteral("north"), QStringLiteral("south"), 300}, 1161},
        {3, {16161, QStringLiteral("ro"), QStringLiteral("rw"), 1}, 16161},
        // Out of range: the port keeps its low 16 bits, a time-out stays as
        // given, empty communities stay empty (they do not fall back to the
        // session's).
        {1, {65536 + 162, QString(), QString(), 0}, 162},
        {0, {-1, QStringLiteral("a"), QString(), -5}, 65535},
        {3, {65535, QString(), QStringLiteral("w"), 2147483647}, 65535},
    };
    for (const Case &c : cases) {
        // All cases share the expectations below, so a failure needs this to tell which one it
        // was.
        SCOPED_TRACE(testing::Message() << "version " << c.version << " port " << c.options.port);
        // Kept apart from the copy that is changed in place, as the reference for the untouched
        // fields.
        const SnmpAgentSettings defaults = Defaults(c.version);
        SnmpAgentSettings got = defaults;
        ApplyAgentOptions(&got, QStringLiteral("192.0.2.7"), c.options);
        EXPECT_EQ(got.agentAddress, QStringLiteral("192.0.2.7"));
        EXPECT_EQ(got.port, c.port);
        EXPECT_EQ(got.readCommunity, c.options.readCommunity);
        EXPECT_EQ(got.writeCommunity, c.options.writeCommunity);
        EXPECT_EQ(got.timeout, c.options.timeout);
        ExpectSameIdentity(got, defaults);
    }
}

TEST(AgentOptions, UnsetOptionsGiveTheProgramsDefaultPortAndTimeout)
{
    // These defaults hold a time-out of 100 and non-empty communities, so the 500 and the empty
    // strings expected below must come from the unset options.
    SnmpAgentSettings got = Defaults(1);
    ApplyAgentOptions(&got, QStringLiteral("agent.example"), SnmpAgentOptions{});
    EXPECT_EQ(got.agentAddress, QStringLiteral("agent.example"));
    EXPECT_EQ(got.port, 161);
    EXPECT_EQ(got.timeout, 500);
    EXPECT_TRUE(got.readCommunity.isEmpty());
    EXPECT_TRUE(got.writeCommunity.isEmpty());
    ExpectSameIdentity(got, Defaults(1));
}
