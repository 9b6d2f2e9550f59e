// ICMP echo (ping) behind one small interface: a client sends one request and
// hands back an attempt that is polled for its answer without blocking, so
// that the caller decides how long to wait and what to do meanwhile.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace cfq {

enum class Echo_State {
    Pending,              // no answer yet
    Answer_With_Data,     // an echo reply carrying data bytes
    Answer_Without_Data,  // an answer without data (the method's own time-out)
};

// A request that could not be sent or an answer that could not be read.
class Echo_Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TEcho_Attempt {
public:
    virtual ~TEcho_Attempt() = default;
    // Never blocks; throws Echo_Error when the attempt failed.
    virtual Echo_State Poll() = 0;
};

class TEcho_Client {
public:
    virtual ~TEcho_Client() = default;
    // Sends one echo request to a dotted IPv4 address with `payload` as its
    // data; throws Echo_Error when it cannot be sent.
    virtual std::unique_ptr<TEcho_Attempt> Send(const std::string& address, const std::string& payload) = 0;
    // How the requests go out, for messages ("ICMP ping socket", ...).
    virtual std::string Method_Name() const = 0;
};

}  // namespace cfq
