// The address the projector shows: the machine's IPv4 address on the
// school's network, chosen from its interfaces by a pure rule.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace foko {

struct NetInterface {
  std::string name;
  bool up = false;
  bool running = false;
  bool loopback = false;
  std::vector<std::string> ipv4;  // dotted quads
};

// The address phones on the same network can reach, or none. Interfaces
// that are down, loopback or virtual (containers, virtual machines, VPN
// tunnels: docker…, br-…, veth…, virbr…, vboxnet…, vmnet…, lxcbr…, lxdbr…,
// tun…, tap…, wg…, zt…, tailscale…) are passed over, and so are loopback,
// link-local (169.254/16), unspecified and multicast addresses. Of the
// rest, private ranges come first: 192.168/16, then 10/8, then 172.16/12,
// then any other; the first listed wins among equals.
std::optional<std::string> ChooseLanAddress(const std::vector<NetInterface>& interfaces);

// This machine's interfaces as they are now.
std::vector<NetInterface> MachineInterfaces();

// "http://HOST:PORT/".
std::string SessionUrl(const std::string& host, std::uint16_t port);

// What the QR code holds: the session's address with its code as the query
// ("http://HOST:PORT/?code=CODE"), so that the students' page fills the code
// in for a student who scanned it. The code is digits: nothing to escape.
std::string SessionJoinUrl(const std::string& sessionUrl, const std::string& code);

}  // namespace foko
