// The machine's ways of sending an ICMP echo request: an ICMP socket (a ping
// socket, allowed to normal users by net.ipv4.ping_group_range, or a raw
// socket, which needs CAP_NET_RAW or an administrator), the ICMP helper API of
// Windows, and the system's ping program. Requests are polled for their
// answer without blocking.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace cfq::platform {

// Whether the system offers the ICMP helper API (Windows), which is then the
// only way used.
#if defined(_WIN32)
inline constexpr bool kHas_Icmp_Api = true;
#else
inline constexpr bool kHas_Icmp_Api = false;
#endif

enum class Echo_Answer {
    Pending,       // no answer yet
    With_Data,     // an echo reply carrying data bytes
    Without_Data,  // an answer without data (the method's own time-out)
    Failed,        // the answer could not be read
};

class TEcho_Request {
public:
    virtual ~TEcho_Request() = default;
    // Never blocks; on Failed, `error` says why.
    virtual Echo_Answer Poll(std::string& error) = 0;
};

// One way of sending echo requests; it outlives the requests it sent.
class TEcho_Sender {
public:
    virtual ~TEcho_Sender() = default;
    // Sends one request to the IPv4 address (its four bytes, first first)
    // with `payload` as its data; nullptr and the system's reason in `error`
    // when it cannot be sent.
    virtual std::unique_ptr<TEcho_Request> Send(const std::array<std::uint8_t, 4>& address, const std::string& payload,
                                                std::string& error) = 0;
};

// An ICMP ping socket, or a raw one; nullptr with `why` when this user cannot
// open one or the platform does not use them.
std::unique_ptr<TEcho_Sender> Open_Icmp_Socket(bool raw, std::string& why);

// The ICMP helper API; nullptr with `why` where there is none.
std::unique_ptr<TEcho_Sender> Open_Icmp_Api(std::string& why);

// The system's ping program, searched in the system folders, then on PATH;
// empty when there is none (and on Windows, where it is not used).
std::filesystem::path Find_Ping_Program();

// The ICMP checksum (ones' complement sum of 16-bit words).
unsigned short Icmp_Checksum(const unsigned char* data, std::size_t size);

}  // namespace cfq::platform
