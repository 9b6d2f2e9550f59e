/*
 * Builds the echo clients behind TEcho_Client. One client runs the ping program once per attempt
 * and reads its exit status; the other wraps a platform sender and maps its answers.
 * Make_Echo_Client builds the client for one method. Make_System_Echo_Client uses the ICMP helper
 * API alone where the platform has it; elsewhere it tries the ping socket, the raw socket and the
 * ping program in turn and returns the first that opens.
 */
#include "core/update/system_echo.h"

#include "core/shell/text_rules.h"
#include "core/update/process_start.h"

#include <array>
#include <cstdint>

namespace cfq {

namespace {

// The four bytes of a dotted IPv4 text, every group read as a decimal number:
// "010" is ten, never octal eight as inet_aton and the ping program read it.
// Throws Echo_Error for any other text.
std::array<std::uint8_t, 4> Address_Bytes(const std::string& address)
{
    // The strict check comes first, so IP_Text_To_Bytes only ever sees a valid dotted text.
    if (!Is_Strict_IPv4_Text(address)) throw Echo_Error("\"" + address + "\" is not an IPv4 address");
    return IP_Text_To_Bytes(address).bytes;
}

}  // namespace

std::vector<std::string> Ping_Program_Arguments(const std::string& address, const std::string& payload)
{
    const auto bytes = Address_Bytes(address);
    const std::string plain = std::to_string(bytes[0]) + "." + std::to_string(bytes[1]) + "." +
                              std::to_string(bytes[2]) + "." + std::to_string(bytes[3]);
    // One request, numeric output, quiet summary, and a 0.4 s wait that matches the 400 ms answer
    // limit.
    std::vector<std::string> args = {"-n", "-q", "-c", "1", "-W", "0.4"};
    // The pad pattern holds at most 16 bytes; an address text has at most 15.
    const std::string pattern = payload.substr(0, 16);
    // An empty payload adds neither -p nor -s, so the program sends its own default data.
    if (!pattern.empty()) {
        static const char* const hex = "0123456789abcdef";
        std::string text;
        for (unsigned char c : pattern) {
            text.push_back(hex[c >> 4]);
            text.push_back(hex[c & 15]);
        }
        // The size equals the pattern length, so the data is the payload exactly once.
        args.insert(args.end(), {"-p", text, "-s", std::to_string(pattern.size())});
    }
    args.push_back(plain);
    return args;
}

namespace {

// The system's ping program, one run per attempt; its exit status tells
// whether an answer came (0), none came (1) or the run failed (other).
class TPing_Program_Echo final : public TEcho_Client {
public:
    explicit TPing_Program_Echo(std::filesystem::path program) : program_(std::move(program)) {}

    std::unique_ptr<TEcho_Attempt> Send(const std::string& address, const std::string& payload) override
    {
        // A bad address throws here, before any process is started.
        auto args = Ping_Program_Arguments(address, payload);  // checks the address
        std::string error;
        TStart_Options options;
        options.hidden = true;
        options.quiet = true;
        auto process = starter_.Start(program_, args, options, error);
        // No process object means no attempt; the starter's reason goes into the Echo_Error.
        if (!process) throw Echo_Error("cannot run " + program_.string() + ": " + error);
        return std::make_unique<TAttempt>(std::move(process));
    }
    std::string Method_Name() const override { return "ping program " + program_.string(); }

private:
    class TAttempt final : public TEcho_Attempt {
    public:
        explicit TAttempt(std::unique_ptr<TProcess> p) : process_(std::move(p)) {}
        // Dropping an attempt kills its ping run. Send_Ping drops each attempt after its poll
        // loop, so a run that outlived its attempt does not keep going.
        ~TAttempt() override { process_->Kill(); }
        Echo_State Poll() override
        {
            const auto status = process_->Exit_Status();
            if (!status) return Echo_State::Pending;
            // Exit status 0 counts as an answer with data and 1 as none; any other status throws
            // with that status.
            if (*status == 0) return Echo_State::Answer_With_Data;
            if (*status == 1) return Echo_State::Answer_Without_Data;
            throw Echo_Error("the ping program failed with status " + std::to_string(*status));
        }

    private:
        std::unique_ptr<TProcess> process_;
    };

    std::filesystem::path program_;
    // Each ping-program client owns its own starter.
    TSystem_Process_Starter starter_;
};

// A way the system offers (an ICMP socket, the ICMP helper API).
class TPlatform_Echo final : public TEcho_Client {
public:
    TPlatform_Echo(std::unique_ptr<platform::TEcho_Sender> sender, std::string name)
        : sender_(std::move(sender)), name_(std::move(name))
    {
    }

    std::unique_ptr<TEcho_Attempt> Send(const std::string& address, const std::string& payload) override
    {
        // The same strict decimal reading as for the ping program; bad text throws before anything
        // is sent.
        const auto bytes = Address_Bytes(address);
        std::string error;
        auto request = sender_->Send(bytes, payload, error);
        if (!request) throw Echo_Error("cannot send the echo request to " + address + ": " + error);
        return std::make_unique<TAttempt>(std::move(request));
    }
    std::string Method_Name() const override { return name_; }

private:
    class TAttempt final : public TEcho_Attempt {
    public:
        explicit TAttempt(std::unique_ptr<platform::TEcho_Request> r) : request_(std::move(r)) {}
        Echo_State Poll() override
        {
            std::string error;
            // Only Failed leaves the switch, and it reaches the throw with the platform's reason
            // in `error`.
            switch (request_->Poll(error)) {
            case platform::Echo_Answer::Pending: return Echo_State::Pending;
            case platform::Echo_Answer::With_Data: return Echo_State::Answer_With_Data;
            case platform::Echo_Answer::Without_Data: return Echo_State::Answer_Without_Data;
            case platform::Echo_Answer::Failed: break;
            }
            throw Echo_Error(error);
        }

    private:
        std::unique_ptr<platform::TEcho_Request> request_;
    };

    std::unique_ptr<platform::TEcho_Sender> sender_;
    std::string name_;
};

}  // namespace

std::unique_ptr<TEcho_Client> Make_Echo_Client(Echo_Method method, std::string& why)
{
    switch (method) {
    case Echo_Method::Ping_Program: {
        const auto program = Find_Ping_Program();
        // An empty path means no ping program was found, which is reported through `why`.
        if (program.empty()) {
            why = "no ping program found";
            return nullptr;
        }
        return std::make_unique<TPing_Program_Echo>(program);
    }
    case Echo_Method::Ping_Socket:
    case Echo_Method::Raw_Socket: {
        // Both socket methods use one opener; the flag picks a raw socket or a ping socket and
        // also the method name.
        const bool raw = method == Echo_Method::Raw_Socket;
        auto sender = platform::Open_Icmp_Socket(raw, why);
        if (!sender) return nullptr;
        return std::make_unique<TPlatform_Echo>(std::move(sender), raw ? "raw ICMP socket" : "ICMP ping socket");
    }
    case Echo_Method::Icmp_Api: {
        auto sender = platform::Open_Icmp_Api(why);
        if (!sender) return nullptr;
        return std::make_unique<TPlatform_Echo>(std::move(sender), "ICMP helper API");
    }
    }
    // Reached only for a value outside the enum's listed methods.
    why = "unknown echo method";
    return nullptr;
}

std::unique_ptr<TEcho_Client> Make_System_Echo_Client(std::string& why)
{
    // Where the system offers its ICMP helper API, that is the only way used.
    if (platform::kHas_Icmp_Api) return Make_Echo_Client(Echo_Method::Icmp_Api, why);
    std::string reasons;
    // Methods are tried best first, and the first client that opens is returned.
    for (auto method : {Echo_Method::Ping_Socket, Echo_Method::Raw_Socket, Echo_Method::Ping_Program}) {
        std::string reason;
        if (auto client = Make_Echo_Client(method, reason)) return client;
        // The reasons are joined with "; ", e.g. "a; b; c" when all three fail.
        reasons += (reasons.empty() ? "" : "; ") + reason;
    }
    why = "no way to send an ICMP echo request (" + reasons + ")";
    return nullptr;
}

}  // namespace cfq
