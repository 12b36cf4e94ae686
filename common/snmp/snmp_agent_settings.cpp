/*
 * Copies the options into the settings; the cast keeps the port's low 16 bits, so 65697 becomes
 * 161.
 */
#include "common/snmp/snmp_agent_settings.h"

void ApplyAgentOptions(SnmpAgentSettings *settings, const QString &agent,
                       const SnmpAgentOptions &options)
{
    settings->agentAddress = agent;
    settings->port = quint16(options.port);
    settings->readCommunity = options.readCommunity;
    settings->writeCommunity = options.writeCommunity;
    settings->timeout = options.timeout;
}
