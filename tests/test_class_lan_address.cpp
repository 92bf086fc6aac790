/*
 * Checks which IPv4 address ChooseLanAddress picks from a list of interfaces, and how SessionUrl
 * and SessionJoinUrl build the address a page opens. Each case is a row that names the situation,
 * so a failure says which preference broke.
 */
#include <gtest/gtest.h>

#include "classroom/lan_address.h"

namespace foko {
namespace {

// Gives an interface with the flags `up` and `running` set and `loopback` clear. Each row then
// changes only the one flag it tests, as `lo`, `down` and `cableOut` do below.
NetInterface Up(std::string name, std::vector<std::string> ipv4) {
  return NetInterface{std::move(name), true, true, false, std::move(ipv4)};
}

TEST(ChooseLanAddress, TheAddressPhonesOnTheSchoolNetworkReach) {
  NetInterface lo = Up("lo", {"127.0.0.1"});
  lo.loopback = true;
  NetInterface down = Up("eth1", {"192.168.5.2"});
  down.up = false;
  NetInterface cableOut = Up("eth2", {"192.168.6.2"});
  cableOut.running = false;
  struct Row {
    const char* name;
    std::vector<NetInterface> interfaces;
    std::optional<std::string> chosen;
  };
  // The rows set the order: 192.168 before 10/8, 10/8 before a public address, and the first
  // listed among equals. Loopback, link-local, down or unplugged interfaces, container,
  // virtual-machine and VPN names, and malformed quads give nothing. An interface with several
  // addresses yields its private one.
  const Row rows[] = {
      {"school Wi-Fi", {lo, Up("wlp2s0", {"192.168.1.34"})}, "192.168.1.34"},
      {"wired, 10/8", {lo, Up("enp3s0", {"10.12.0.7"})}, "10.12.0.7"},
      {"172.16/12", {Up("eth0", {"172.20.1.5"})}, "172.20.1.5"},
      {"172.32 is not private: after 10/8",
       {Up("eth0", {"172.32.0.1"}), Up("eth1", {"10.0.0.2"})},
       "10.0.0.2"},
      {"192.168 before 10",
       {Up("eth0", {"10.0.0.5"}), Up("wlan0", {"192.168.0.9"})},
       "192.168.0.9"},
      {"the first listed among equals",
       {Up("eth0", {"192.168.0.5"}), Up("wlan0", {"192.168.0.9"})},
       "192.168.0.5"},
      {"a public address when nothing else", {Up("eth0", {"81.2.3.4"})}, "81.2.3.4"},
      {"only loopback", {lo}, std::nullopt},
      {"loopback address on another interface", {Up("eth0", {"127.0.0.2"})}, std::nullopt},
      {"link-local only (no DHCP)", {Up("eth0", {"169.254.10.3"})}, std::nullopt},
      {"down and unplugged", {down, cableOut}, std::nullopt},
      {"container bridge passed over",
       {Up("docker0", {"172.17.0.1"}), Up("wlan0", {"10.1.1.1"})},
       "10.1.1.1"},
      {"virtual machine and VPN passed over",
       {Up("virbr0", {"192.168.122.1"}), Up("tun0", {"10.8.0.2"}), Up("wg0", {"10.9.0.1"}),
        Up("vboxnet0", {"192.168.56.1"})},
       std::nullopt},
      {"not a dotted quad",
       {Up("eth0", {"192.168.1", "192.168.1.1.1", "300.1.1.1"})},
       std::nullopt},
      {"several addresses, private one wins",
       {Up("eth0", {"81.2.3.4", "192.168.3.3"})},
       "192.168.3.3"},
      {"nothing", {}, std::nullopt},
  };
  // The row's name goes with a failure, since one loop runs every row.
  for (const Row& row : rows) EXPECT_EQ(ChooseLanAddress(row.interfaces), row.chosen) << row.name;
}

TEST(SessionUrl, HostAndPort) {
  // The join address keeps the code as text, so the leading zero of "0427" survives in
  // `?code=0427`.
  EXPECT_EQ(SessionUrl("192.168.1.34", 8080), "http://192.168.1.34:8080/");
  EXPECT_EQ(SessionJoinUrl(SessionUrl("192.168.1.34", 8080), "0427"),
            "http://192.168.1.34:8080/?code=0427");
}

}  // namespace
}  // namespace foko
