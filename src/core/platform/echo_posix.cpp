/*
 * Sends ICMP echo requests through one socket per sender on non-Windows systems, and finds the
 * ping program. TIcmp_Socket_Echo builds each request with its identifier and a new sequence
 * number, then hands back a TAttempt that reads the same socket without blocking until it sees the
 * matching echo reply. Attempts refer to their sender's descriptor and identifier, so the sender
 * must outlive them. Find_Ping_Program tries fixed system paths before the absolute folders of
 * PATH.
 */
#if !defined(_WIN32)

#include "core/platform/echo.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace cfq::platform {

namespace {

// An ICMP socket: a ping socket (the kernel fills in the identifier and
// delivers only this socket's replies, without the IP header) or a raw socket
// (every ICMP packet of the machine, with the IP header).
class TIcmp_Socket_Echo final : public TEcho_Sender {
public:
    // The low 16 bits of the process id serve as identifier; only a raw socket's replies are
    // checked against it.
    TIcmp_Socket_Echo(int fd, bool raw) : fd_(fd), raw_(raw), id_(static_cast<std::uint16_t>(getpid() & 0xFFFF)) {}
    ~TIcmp_Socket_Echo() override { close(fd_); }

    std::unique_ptr<TEcho_Request> Send(const std::array<std::uint8_t, 4>& address, const std::string& payload,
                                        std::string& error) override
    {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        std::memcpy(&to.sin_addr.s_addr, address.data(), 4);  // network order: first byte first
        // Numbers start at 1 and wrap from 65535 to 0; a reply is matched to its request by this
        // number.
        const std::uint16_t seq = ++seq_;
        // Eight header bytes, all zero at first, so the checksum field counts as zero while the
        // sum is taken.
        std::vector<unsigned char> packet(8 + payload.size());
        packet[0] = 8;  // echo request
        packet[1] = 0;
        packet[4] = static_cast<unsigned char>(id_ >> 8);
        packet[5] = static_cast<unsigned char>(id_ & 0xFF);
        packet[6] = static_cast<unsigned char>(seq >> 8);
        packet[7] = static_cast<unsigned char>(seq & 0xFF);
        std::memcpy(packet.data() + 8, payload.data(), payload.size());
        // The checksum covers the whole packet, payload included, and is stored high byte first.
        const unsigned short sum = Icmp_Checksum(packet.data(), packet.size());
        packet[2] = static_cast<unsigned char>(sum >> 8);
        packet[3] = static_cast<unsigned char>(sum & 0xFF);
        ssize_t n;
        do {
            n = sendto(fd_, packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof(to));
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            error = std::strerror(errno);
            return nullptr;
        }
        // The attempt keeps the destination address to compare it with the source of each reply.
        return std::make_unique<TAttempt>(*this, to.sin_addr.s_addr, seq);
    }

private:
    class TAttempt final : public TEcho_Request {
    public:
        TAttempt(TIcmp_Socket_Echo& owner, std::uint32_t from, std::uint16_t seq)
            : owner_(owner), from_(from), seq_(seq)
        {
        }
        Echo_Answer Poll(std::string& error) override
        {
            std::array<unsigned char, 2048> buf{};
            while (true) {
                sockaddr_in src{};
                socklen_t len = sizeof(src);
                const ssize_t n =
                    recvfrom(owner_.fd_, buf.data(), buf.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&src), &len);
                if (n < 0) {
                    if (errno == EINTR) continue;
                    if (errno == EAGAIN || errno == EWOULDBLOCK) return Echo_Answer::Pending;
                    error = std::string("cannot read the echo answer: ") + std::strerror(errno);
                    return Echo_Answer::Failed;
                }
                std::size_t at = 0;
                if (owner_.raw_) {
                    // A raw packet starts with the IP header of at least 20 bytes; its length is
                    // the low nibble of the first byte times four, so 0x45 gives 20.
                    if (n < 20) continue;
                    at = static_cast<std::size_t>(buf[0] & 0x0F) * 4;
                }
                // Too short to hold an ICMP header: skipped.
                if (static_cast<std::size_t>(n) < at + 8) continue;
                const unsigned char* icmp = buf.data() + at;
                if (icmp[0] != 0 || icmp[1] != 0) continue;  // not an echo reply
                if (src.sin_addr.s_addr != from_) continue;
                const std::uint16_t seq = static_cast<std::uint16_t>(icmp[6] << 8 | icmp[7]);
                if (seq != seq_) continue;
                // A ping socket only receives its own replies, so only raw replies need the
                // identifier check.
                if (owner_.raw_ && static_cast<std::uint16_t>(icmp[4] << 8 | icmp[5]) != owner_.id_) continue;
                // Bytes past the eight-byte header mean the reply carried data.
                return static_cast<std::size_t>(n) > at + 8 ? Echo_Answer::With_Data : Echo_Answer::Without_Data;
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

bool Is_Runnable(const std::filesystem::path& file)
{
    std::error_code ec;
    // access tests execute permission for the process's real user; an error from is_regular_file
    // counts as not runnable.
    return std::filesystem::is_regular_file(file, ec) && access(file.c_str(), X_OK) == 0;
}

}  // namespace

std::unique_ptr<TEcho_Sender> Open_Icmp_Socket(bool raw, std::string& why)
{
    // SOCK_DGRAM with IPPROTO_ICMP asks for a ping socket, SOCK_RAW for a raw one; neither
    // descriptor is inherited by started programs.
    const int fd = socket(AF_INET, (raw ? SOCK_RAW : SOCK_DGRAM) | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0) {
        why = std::string(raw ? "raw ICMP socket: " : "ICMP ping socket: ") + std::strerror(errno);
        return nullptr;
    }
    return std::make_unique<TIcmp_Socket_Echo>(fd, raw);
}

std::unique_ptr<TEcho_Sender> Open_Icmp_Api(std::string& why)
{
    why = "the ICMP helper API exists on Windows only";
    return nullptr;
}

std::filesystem::path Find_Ping_Program()
{
    for (const char* p : {"/usr/bin/ping", "/bin/ping", "/usr/sbin/ping", "/sbin/ping"}) {
        if (Is_Runnable(p)) return p;
    }
    const char* path_env = std::getenv("PATH");
    std::string path = path_env ? path_env : "";
    std::size_t start = 0;
    // The `<=` lets a trailing empty entry be seen: "/usr/bin::bin" yields "/usr/bin", an empty
    // entry and "bin", and only the first, being absolute, is searched.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find(':', start), path.size());
        const std::string dir = path.substr(start, end - start);
        if (!dir.empty() && dir.front() == '/') {
            const std::filesystem::path candidate = std::filesystem::path(dir) / "ping";
            if (Is_Runnable(candidate)) return candidate;
        }
        // After the last entry end equals the size, so start passes it and the loop ends.
        start = end + 1;
    }
    return {};
}

}  // namespace cfq::platform

#endif
