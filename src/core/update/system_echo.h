// The machine's ways of sending an ICMP echo request, best first:
// an ICMP ping socket (allowed to normal users by net.ipv4.ping_group_range),
// a raw ICMP socket (needs CAP_NET_RAW or an administrator), and the system's
// ping program run once per attempt. On Windows the ICMP helper API is used.
#pragma once

#include "core/platform/echo.h"
#include "core/update/echo.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace cfq {

enum class Echo_Method { Ping_Socket, Raw_Socket, Ping_Program, Icmp_Api };

// A client for one method, or nullptr with `why` when this user cannot use it.
std::unique_ptr<TEcho_Client> Make_Echo_Client(Echo_Method method, std::string& why);

// The best method this user can use, or nullptr with `why` naming what failed.
std::unique_ptr<TEcho_Client> Make_System_Echo_Client(std::string& why);

// The system's ping program, searched in the system folders, then on PATH;
// empty when there is none.
using platform::Find_Ping_Program;

// The arguments of one ping program run: one request, numeric output, a
// 400 ms wait, the payload as pad pattern, the address last, rewritten in
// plain decimal ("192.168.002.010" -> "192.168.2.10") so that the program
// cannot read a group as octal. Throws Echo_Error when the address is not a
// dotted IPv4 text.
std::vector<std::string> Ping_Program_Arguments(const std::string& address, const std::string& payload);

// The ICMP checksum (ones' complement sum of 16-bit words).
using platform::Icmp_Checksum;

}  // namespace cfq
