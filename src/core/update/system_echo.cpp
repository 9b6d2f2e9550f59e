#include "core/update/system_echo.h"

#include "core/shell/text_rules.h"
#include "core/update/process_start.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <system_error>

#if defined(_WIN32)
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
#else
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace cfq {

unsigned short Icmp_Checksum(const unsigned char* data, std::size_t size)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2) sum += static_cast<std::uint32_t>(data[i] << 8 | data[i + 1]);
    if (size % 2) sum += static_cast<std::uint32_t>(data[size - 1] << 8);
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<unsigned short>(~sum & 0xFFFF);
}

namespace {

// The four bytes of a dotted IPv4 text, every group read as a decimal number:
// "010" is ten, never octal eight as inet_aton and the ping program read it.
// Throws Echo_Error for any other text.
std::array<std::uint8_t, 4> Address_Bytes(const std::string& address)
{
    if (!Is_Strict_IPv4_Text(address)) throw Echo_Error("\"" + address + "\" is not an IPv4 address");
    return IP_Text_To_Bytes(address).bytes;
}

}  // namespace

std::vector<std::string> Ping_Program_Arguments(const std::string& address, const std::string& payload)
{
    const auto bytes = Address_Bytes(address);
    const std::string plain = std::to_string(bytes[0]) + "." + std::to_string(bytes[1]) + "." +
                              std::to_string(bytes[2]) + "." + std::to_string(bytes[3]);
    std::vector<std::string> args = {"-n", "-q", "-c", "1", "-W", "0.4"};
    // The pad pattern holds at most 16 bytes; an address text has at most 15.
    const std::string pattern = payload.substr(0, 16);
    if (!pattern.empty()) {
        static const char* const hex = "0123456789abcdef";
        std::string text;
        for (unsigned char c : pattern) {
            text.push_back(hex[c >> 4]);
            text.push_back(hex[c & 15]);
        }
        args.insert(args.end(), {"-p", text, "-s", std::to_string(pattern.size())});
    }
    args.push_back(plain);
    return args;
}

std::filesystem::path Find_Ping_Program()
{
#if defined(_WIN32)
    return {};
#else
    std::error_code ec;
    for (const char* p : {"/usr/bin/ping", "/bin/ping", "/usr/sbin/ping", "/sbin/ping"}) {
        if (std::filesystem::is_regular_file(p, ec) && access(p, X_OK) == 0) return p;
    }
    const char* path_env = std::getenv("PATH");
    std::string path = path_env ? path_env : "";
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find(':', start), path.size());
        const std::string dir = path.substr(start, end - start);
        if (!dir.empty() && dir.front() == '/') {
            const std::filesystem::path candidate = std::filesystem::path(dir) / "ping";
            if (std::filesystem::is_regular_file(candidate, ec) && access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return {};
#endif
}

namespace {

// The system's ping program, one run per attempt; its exit status tells
// whether an answer came (0), none came (1) or the run failed (other).
class TPing_Program_Echo final : public TEcho_Client {
public:
    explicit TPing_Program_Echo(std::filesystem::path program) : program_(std::move(program)) {}

    std::unique_ptr<TEcho_Attempt> Send(const std::string& address, const std::string& payload) override
    {
        auto args = Ping_Program_Arguments(address, payload);  // checks the address
        std::string error;
        TStart_Options options;
        options.hidden = true;
        options.quiet = true;
        auto process = starter_.Start(program_, args, options, error);
        if (!process) throw Echo_Error("cannot run " + program_.string() + ": " + error);
        return std::make_unique<TAttempt>(std::move(process));
    }
    std::string Method_Name() const override { return "ping program " + program_.string(); }

private:
    class TAttempt final : public TEcho_Attempt {
    public:
        explicit TAttempt(std::unique_ptr<TProcess> p) : process_(std::move(p)) {}
        ~TAttempt() override { process_->Kill(); }
        Echo_State Poll() override
        {
            const auto status = process_->Exit_Status();
            if (!status) return Echo_State::Pending;
            if (*status == 0) return Echo_State::Answer_With_Data;
            if (*status == 1) return Echo_State::Answer_Without_Data;
            throw Echo_Error("the ping program failed with status " + std::to_string(*status));
        }

    private:
        std::unique_ptr<TProcess> process_;
    };

    std::filesystem::path program_;
    TSystem_Process_Starter starter_;
};

#if defined(_WIN32)

class TIcmp_Api_Echo final : public TEcho_Client {
public:
    std::unique_ptr<TEcho_Attempt> Send(const std::string& address, const std::string& payload) override
    {
        const auto bytes = Address_Bytes(address);
        // IPAddr holds the address in network order, first byte lowest in memory.
        IPAddr addr = 0;
        std::memcpy(&addr, bytes.data(), 4);
        HANDLE h = IcmpCreateFile();
        if (h == INVALID_HANDLE_VALUE) throw Echo_Error(std::system_category().message(static_cast<int>(GetLastError())));
        auto future = std::async(std::launch::async, [h, addr, payload] {
            std::vector<unsigned char> reply(sizeof(ICMP_ECHO_REPLY) + payload.size() + 8 + 64);
            std::string data = payload;
            const DWORD n = IcmpSendEcho(h, addr, data.data(), static_cast<WORD>(data.size()), nullptr,
                                         reply.data(), static_cast<DWORD>(reply.size()), 400);
            IcmpCloseHandle(h);
            if (n == 0) return Echo_State::Answer_Without_Data;
            const auto* r = reinterpret_cast<const ICMP_ECHO_REPLY*>(reply.data());
            return r->Status == IP_SUCCESS && r->DataSize > 0 ? Echo_State::Answer_With_Data
                                                               : Echo_State::Answer_Without_Data;
        });
        return std::make_unique<TAttempt>(std::move(future));
    }
    std::string Method_Name() const override { return "ICMP helper API"; }

private:
    class TAttempt final : public TEcho_Attempt {
    public:
        explicit TAttempt(std::future<Echo_State> f) : future_(std::move(f)) {}
        Echo_State Poll() override
        {
            if (future_.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) return Echo_State::Pending;
            return future_.get();
        }

    private:
        std::future<Echo_State> future_;
    };
};

#else

// An ICMP socket: a ping socket (the kernel fills in the identifier and
// delivers only this socket's replies, without the IP header) or a raw socket
// (every ICMP packet of the machine, with the IP header).
class TIcmp_Socket_Echo final : public TEcho_Client {
public:
    TIcmp_Socket_Echo(int fd, bool raw) : fd_(fd), raw_(raw), id_(static_cast<std::uint16_t>(getpid() & 0xFFFF)) {}
    ~TIcmp_Socket_Echo() override { close(fd_); }

    std::unique_ptr<TEcho_Attempt> Send(const std::string& address, const std::string& payload) override
    {
        const auto bytes = Address_Bytes(address);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        std::memcpy(&to.sin_addr.s_addr, bytes.data(), 4);  // network order: first byte first
        const std::uint16_t seq = ++seq_;
        std::vector<unsigned char> packet(8 + payload.size());
        packet[0] = 8;  // echo request
        packet[1] = 0;
        packet[4] = static_cast<unsigned char>(id_ >> 8);
        packet[5] = static_cast<unsigned char>(id_ & 0xFF);
        packet[6] = static_cast<unsigned char>(seq >> 8);
        packet[7] = static_cast<unsigned char>(seq & 0xFF);
        std::memcpy(packet.data() + 8, payload.data(), payload.size());
        const unsigned short sum = Icmp_Checksum(packet.data(), packet.size());
        packet[2] = static_cast<unsigned char>(sum >> 8);
        packet[3] = static_cast<unsigned char>(sum & 0xFF);
        ssize_t n;
        do {
            n = sendto(fd_, packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof(to));
        } while (n < 0 && errno == EINTR);
        if (n < 0) throw Echo_Error("cannot send the echo request to " + address + ": " + std::strerror(errno));
        return std::make_unique<TAttempt>(*this, to.sin_addr.s_addr, seq);
    }
    std::string Method_Name() const override { return raw_ ? "raw ICMP socket" : "ICMP ping socket"; }

private:
    class TAttempt final : public TEcho_Attempt {
    public:
        TAttempt(TIcmp_Socket_Echo& owner, std::uint32_t from, std::uint16_t seq) : owner_(owner), from_(from), seq_(seq) {}
        Echo_State Poll() override
        {
            std::array<unsigned char, 2048> buf{};
            while (true) {
                sockaddr_in src{};
                socklen_t len = sizeof(src);
                const ssize_t n = recvfrom(owner_.fd_, buf.data(), buf.size(), MSG_DONTWAIT,
                                           reinterpret_cast<sockaddr*>(&src), &len);
                if (n < 0) {
                    if (errno == EINTR) continue;
                    if (errno == EAGAIN || errno == EWOULDBLOCK) return Echo_State::Pending;
                    throw Echo_Error(std::string("cannot read the echo answer: ") + std::strerror(errno));
                }
                std::size_t at = 0;
                if (owner_.raw_) {
                    if (n < 20) continue;
                    at = static_cast<std::size_t>(buf[0] & 0x0F) * 4;
                }
                if (static_cast<std::size_t>(n) < at + 8) continue;
                const unsigned char* icmp = buf.data() + at;
                if (icmp[0] != 0 || icmp[1] != 0) continue;  // not an echo reply
                if (src.sin_addr.s_addr != from_) continue;
                const std::uint16_t seq = static_cast<std::uint16_t>(icmp[6] << 8 | icmp[7]);
                if (seq != seq_) continue;
                if (owner_.raw_ && static_cast<std::uint16_t>(icmp[4] << 8 | icmp[5]) != owner_.id_) continue;
                return static_cast<std::size_t>(n) > at + 8 ? Echo_State::Answer_With_Data
                                                            : Echo_State::Answer_Without_Data;
            }
        }

    private:
        TIcmp_Socket_Echo& owner_;
        std::uint32_t from_;
        std::uint16_t seq_;
    };

    int fd_;
    bool raw_;
    std::uint16_t id_;
    std::uint16_t seq_ = 0;
};

#endif

}  // namespace

std::unique_ptr<TEcho_Client> Make_Echo_Client(Echo_Method method, std::string& why)
{
    switch (method) {
    case Echo_Method::Ping_Program: {
        const auto program = Find_Ping_Program();
        if (program.empty()) {
            why = "no ping program found";
            return nullptr;
        }
        return std::make_unique<TPing_Program_Echo>(program);
    }
#if defined(_WIN32)
    case Echo_Method::Icmp_Api:
        return std::make_unique<TIcmp_Api_Echo>();
    case Echo_Method::Ping_Socket:
    case Echo_Method::Raw_Socket:
        why = "ICMP sockets are not used on this platform";
        return nullptr;
#else
    case Echo_Method::Ping_Socket:
    case Echo_Method::Raw_Socket: {
        const bool raw = method == Echo_Method::Raw_Socket;
        const int fd = socket(AF_INET, (raw ? SOCK_RAW : SOCK_DGRAM) | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd < 0) {
            why = std::string(raw ? "raw ICMP socket: " : "ICMP ping socket: ") + std::strerror(errno);
            return nullptr;
        }
        return std::make_unique<TIcmp_Socket_Echo>(fd, raw);
    }
    case Echo_Method::Icmp_Api:
        why = "the ICMP helper API exists on Windows only";
        return nullptr;
#endif
    }
    why = "unknown echo method";
    return nullptr;
}

std::unique_ptr<TEcho_Client> Make_System_Echo_Client(std::string& why)
{
#if defined(_WIN32)
    return Make_Echo_Client(Echo_Method::Icmp_Api, why);
#else
    std::string reasons;
    for (auto method : {Echo_Method::Ping_Socket, Echo_Method::Raw_Socket, Echo_Method::Ping_Program}) {
        std::string reason;
        if (auto client = Make_Echo_Client(method, reason)) return client;
        reasons += (reasons.empty() ? "" : "; ") + reason;
    }
    why = "no way to send an ICMP echo request (" + reasons + ")";
    return nullptr;
#endif
}

}  // namespace cfq
