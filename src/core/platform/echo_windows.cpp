/*
 * Sends ICMP echo requests through the Windows ICMP helper API. Each Send opens its own ICMP
 * handle and runs the blocking IcmpSendEcho, with a 400 ms time-out, on a std::async thread that
 * closes the handle when done; the returned TAttempt only asks that thread's future whether it is
 * ready.
 */
#if defined(_WIN32)

#include "core/platform/echo.h"

#include <cstring>
#include <system_error>
#include <vector>

// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>
#include <icmpapi.h>
// clang-format on
#include <chrono>
#include <future>
#if defined(_MSC_VER)
#pragma comment(lib, "iphlpapi.lib")
#endif

namespace cfq::platform {

namespace {

class TIcmp_Api_Echo final : public TEcho_Sender {
public:
    std::unique_ptr<TEcho_Request> Send(const std::array<std::uint8_t, 4>& address, const std::string& payload,
                                        std::string& error) override
    {
        // IPAddr holds the address in network order, first byte lowest in memory.
        IPAddr addr = 0;
        std::memcpy(&addr, address.data(), 4);
        HANDLE h = IcmpCreateFile();
        if (h == INVALID_HANDLE_VALUE) {
            error = std::system_category().message(static_cast<int>(GetLastError()));
            return nullptr;
        }
        // The payload is captured by value, so the thread does not depend on the caller's string.
        auto future = std::async(std::launch::async, [h, addr, payload] {
            // Room for the reply structure, the echoed data and some spare bytes.
            std::vector<unsigned char> reply(sizeof(ICMP_ECHO_REPLY) + payload.size() + 8 + 64);
            // A copy, since IcmpSendEcho takes a non-const data pointer.
            std::string data = payload;
            const DWORD n = IcmpSendEcho(h, addr, data.data(), static_cast<WORD>(data.size()), nullptr, reply.data(),
                                         static_cast<DWORD>(reply.size()), 400);
            IcmpCloseHandle(h);
            // Zero covers a time-out as well as a send failure; both count as an answer without
            // data.
            if (n == 0) return Echo_Answer::Without_Data;
            const auto* r = reinterpret_cast<const ICMP_ECHO_REPLY*>(reply.data());
            return r->Status == IP_SUCCESS && r->DataSize > 0 ? Echo_Answer::With_Data : Echo_Answer::Without_Data;
        });
        // Destroying this attempt before its thread ends waits for that thread, as a std::async
        // future does.
        return std::make_unique<TAttempt>(std::move(future));
    }

private:
    class TAttempt final : public TEcho_Request {
    public:
        explicit TAttempt(std::future<Echo_Answer> f) : future_(std::move(f)) {}
        Echo_Answer Poll(std::string&) override
        {
            // A zero wait only tests readiness, so Poll never blocks.
            if (future_.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
                return Echo_Answer::Pending;
            return future_.get();
        }

    private:
        std::future<Echo_Answer> future_;
    };
};

}  // namespace

std::unique_ptr<TEcho_Sender> Open_Icmp_Socket(bool, std::string& why)
{
    why = "ICMP sockets are not used on this platform";
    return nullptr;
}

std::unique_ptr<TEcho_Sender> Open_Icmp_Api(std::string&) { return std::make_unique<TIcmp_Api_Echo>(); }

std::filesystem::path Find_Ping_Program() { return {}; }

}  // namespace cfq::platform

#endif
