/*
 * Picks the IPv4 address that phones on the same network should use, and builds the session's URLs
 * from it. MachineInterfaces copies Qt's interface list into plain NetInterface records, and
 * ChooseLanAddress ranks such a list without touching the machine, so the rule works on any list
 * handed in. Interfaces are filtered by their flags and a name-prefix list. Each address is then
 * parsed into four octets and given a rank, and the lowest rank wins.
 */
#include "classroom/lan_address.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <array>
#include <charconv>
#include <string_view>

namespace foko {
namespace {

constexpr std::array<std::string_view, 13> kVirtualPrefixes{
    "docker", "br-", "veth", "virbr", "vboxnet", "vmnet",    "lxcbr",
    "lxdbr",  "tun", "tap",  "wg",    "zt",      "tailscale"};

// Matches by prefix and is case-sensitive, so "wg0" and "tap1" are passed over but "Docker0" is
// not; a name shorter than a prefix never matches it.
bool Virtual(const std::string& name) {
  for (const std::string_view prefix : kVirtualPrefixes)
    if (name.compare(0, prefix.size(), prefix) == 0) return true;
  return false;
}

std::optional<std::array<int, 4>> Octets(const std::string& address) {
  std::array<int, 4> octets{};
  const char* p = address.data();
  const char* end = p + address.size();
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (p == end || *p != '.') return std::nullopt;
      ++p;
    }
    const auto [next, error] = std::from_chars(p, end, octets[i]);
    if (error != std::errc() || next == p || octets[i] < 0 || octets[i] > 255) return std::nullopt;
    p = next;
  }
  if (p != end) return std::nullopt;
  return octets;
}

// Lower is better; none for an address no phone can use.
std::optional<int> Rank(const std::string& address) {
  const auto o = Octets(address);
  if (!o) return std::nullopt;
  const int a = (*o)[0], b = (*o)[1];
  // Unusable addresses: 0/8, loopback 127/8, 224 and above (multicast and reserved), and
  // link-local 169.254/16.
  if (a == 0 || a == 127 || a >= 224 || (a == 169 && b == 254)) return std::nullopt;
  if (a == 192 && b == 168) return 0;
  if (a == 10) return 1;
  if (a == 172 && b >= 16 && b <= 31) return 2;
  return 3;
}

}  // namespace

std::optional<std::string> ChooseLanAddress(const std::vector<NetInterface>& interfaces) {
  std::optional<std::string> best;
  // The starting value is never compared, because the test below takes the first usable address
  // whenever best is still empty.
  int bestRank = 0;
  for (const NetInterface& i : interfaces) {
    if (!i.up || !i.running || i.loopback || Virtual(i.name)) continue;
    for (const std::string& address : i.ipv4) {
      const std::optional<int> rank = Rank(address);
      if (rank && (!best || *rank < bestRank)) {
        best = address;
        bestRank = *rank;
      }
    }
  }
  return best;
}

std::vector<NetInterface> MachineInterfaces() {
  std::vector<NetInterface> result;
  for (const QNetworkInterface& qi : QNetworkInterface::allInterfaces()) {
    NetInterface i;
    i.name = qi.name().toStdString();
    const auto flags = qi.flags();
    i.up = flags.testFlag(QNetworkInterface::IsUp);
    i.running = flags.testFlag(QNetworkInterface::IsRunning);
    i.loopback = flags.testFlag(QNetworkInterface::IsLoopBack);
    for (const QNetworkAddressEntry& entry : qi.addressEntries())
      if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
        i.ipv4.push_back(entry.ip().toString().toStdString());
    result.push_back(std::move(i));
  }
  return result;
}

std::string SessionUrl(const std::string& host, std::uint16_t port) {
  // The host goes in unbracketed, which suits the IPv4 addresses chosen above.
  return "http://" + host + ":" + std::to_string(port) + "/";
}

std::string SessionJoinUrl(const std::string& sessionUrl, const std::string& code) {
  return sessionUrl + "?code=" + code;
}

}  // namespace foko
