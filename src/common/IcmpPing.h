#pragma once

#include <QString>

// One ICMP echo request to an IPv4 host. Uses an unprivileged ICMP datagram socket where the
// system allows it (net.ipv4.ping_group_range), a raw socket otherwise (needs CAP_NET_RAW).
class IcmpPing
{
  public:
    static constexpr int payloadSize = 32;
    static constexpr int timeToLive = 128;

    // Round trip in milliseconds, or -1 when no echo reply came within the time-out, the host
    // cannot be resolved, no ICMP socket can be opened, or an error reply came back.
    static int roundTrip(const QString &AHost, int ATimeoutMs);
};
