#include "core/update/ping_test.h"
#include "core/update/system_echo.h"
#include "core/update/update_fakes.h"

#include <gtest/gtest.h>

namespace cfq {
namespace {

using test::Echo_Step;
using test::Fake_Clock;
using test::Scripted_Echo;

struct Ping_Case {
    const char* name;
    std::vector<Echo_Step> script;
    bool reachable;
    int ping_res;
    int attempts;         // -1: not checked
    std::int64_t min_ms;  // fake time the test took at least / at most
    std::int64_t max_ms;
};

class Send_Ping_Test : public ::testing::TestWithParam<Ping_Case> {};

TEST_P(Send_Ping_Test, FollowsTheAnswerRules)
{
    const Ping_Case& c = GetParam();
    Fake_Clock clock;
    Scripted_Echo echo(clock, c.script);
    const auto start = clock.now;
    const TPing_Result r = Send_Ping("127.0.0.1", echo, clock);
    EXPECT_EQ(r.reachable, c.reachable);
    EXPECT_EQ(r.ping_res, c.ping_res);
    if (c.attempts >= 0) {
        EXPECT_EQ(r.attempts, c.attempts);
    }
    const auto took = clock.now - start;
    EXPECT_GE(took, c.min_ms);
    EXPECT_LE(took, c.max_ms);
    ASSERT_FALSE(echo.sent.empty());
    for (const auto& s : echo.sent) {
        EXPECT_EQ(s.address, "127.0.0.1");
        EXPECT_EQ(s.payload, "127.0.0.1") << "the request carries the address text";
    }
}

const Echo_Step kData{Echo_Step::Data, 3};

INSTANTIATE_TEST_SUITE_P(Scripts, Send_Ping_Test,
                         ::testing::Values(
                             // Two good answers end the test at once.
                             Ping_Case{"answers", {kData}, true, 1, 2, 0, 100},
                             // Silence: every attempt times out after 400 ms; the test gives up
                             // after the first attempt that ends past 5000 ms.
                             Ping_Case{"silent", {{Echo_Step::Silent}}, false, 2, 13, 5000, 5500},
                             // Answers without data count as no answer, but the test goes on.
                             Ping_Case{"no_data", {{Echo_Step::No_Data, 5}}, false, 2, -1, 5000, 5100},
                             // A good answer followed by silence: the last answer decides.
                             Ping_Case{"good_then_silent", {kData, {Echo_Step::Silent}}, false, 2, -1, 5000, 5500},
                             // A lost answer between two good ones: still reachable.
                             Ping_Case{"lost_one", {kData, {Echo_Step::Silent}, kData}, true, 1, 3, 400, 500},
                             // A request that cannot be sent ends the test with no answer at all.
                             Ping_Case{"send_fails", {{Echo_Step::Send_Fails}}, false, 0, 1, 0, 0},
                             // A failure after a good answer keeps the last answer state but fails.
                             Ping_Case{"poll_fails_later", {kData, {Echo_Step::Poll_Fails}}, false, 1, 2, 0, 100}),
                         [](const ::testing::TestParamInfo<Ping_Case>& p) { return std::string(p.param.name); });

TEST(Send_Ping, AnAddressThatIsNotAnAddressSendsNothing)
{
    for (const char* text : {"127.0.2", "127.0.0.300", "a.b.c.d", "127.0.0.1 ", "...", ""}) {
        Fake_Clock clock;
        Scripted_Echo echo(clock, {kData});
        const TPing_Result r = Send_Ping(text, echo, clock);
        EXPECT_FALSE(r.reachable) << text;
        EXPECT_EQ(r.ping_res, 0) << text;
        EXPECT_TRUE(echo.sent.empty()) << text;
        EXPECT_FALSE(r.error.empty());
    }
}

TEST(Send_Ping, ServesTheUserInterfaceWhileWaiting)
{
    Fake_Clock clock;
    int served = 0;
    clock.on_pause = [&] { ++served; };
    Scripted_Echo echo(clock, {{Echo_Step::Data, 200}});
    EXPECT_TRUE(Send_Ping("127.0.0.1", echo, clock).reachable);
    // Every 10 ms of waiting for the two 200 ms answers is a pause.
    EXPECT_GE(served, 40);
}

// The real echo methods against the loopback address, also typed with
// leading zeros (each group is a decimal byte).
TEST(System_Echo, LoopbackAnswersThroughEveryMethodThisUserHas)
{
    int tried = 0;
    std::string reasons;
    for (auto method :
         {Echo_Method::Ping_Socket, Echo_Method::Raw_Socket, Echo_Method::Ping_Program, Echo_Method::Icmp_Api}) {
        std::string why;
        auto echo = Make_Echo_Client(method, why);
        if (!echo) {
            reasons += why + "; ";
            continue;
        }
        ++tried;
        for (const char* address : {"127.0.0.1", "127.000.000.001"}) {
            TSteady_Clock clock;
            const TPing_Result r = Send_Ping(address, *echo, clock);
            EXPECT_TRUE(r.reachable) << echo->Method_Name() << " " << address << ": " << r.error;
            EXPECT_EQ(r.ping_res, 1) << echo->Method_Name() << " " << address;
            EXPECT_EQ(r.good_answers, 2) << echo->Method_Name() << " " << address;
        }
    }
    if (tried == 0) GTEST_SKIP() << "no echo method is available to this user: " << reasons;
}

TEST(System_Echo, BestMethodIsChosenAndRejectsNonAddresses)
{
    std::string why;
    auto echo = Make_System_Echo_Client(why);
    if (!echo) GTEST_SKIP() << why;
    EXPECT_THROW(echo->Send("localhost", "x"), Echo_Error);
    EXPECT_THROW(echo->Send("-c 5 127.0.0.1", "x"), Echo_Error);
}

TEST(System_Echo, PingProgramGetsTheAddressAsOneLastArgument)
{
    const auto args = Ping_Program_Arguments("127.168.10.200", "127.168.10.200");
    ASSERT_FALSE(args.empty());
    EXPECT_EQ(args.back(), "127.168.10.200");
    // One request with a 400 ms wait, and the address text as pad pattern.
    const std::vector<std::string> expected = {
        "-n", "-q", "-c", "1", "-W", "0.4", "-p", "3132372e3136382e31302e323030", "-s", "14", "127.168.10.200"};
    EXPECT_EQ(args, expected);
}

TEST(System_Echo, PingProgramGetsTheAddressInPlainDecimal)
{
    // The ping program would read a group with a leading zero as octal
    // ("010" as 8) and ask another host; it gets the decimal bytes instead.
    const struct {
        const char* typed;
        const char* passed;
    } cases[] = {{"127.168.002.010", "127.168.2.10"}, {"127.000.000.001", "127.0.0.1"}, {"127.0.0.1", "127.0.0.1"}};
    for (const auto& c : cases) {
        const auto args = Ping_Program_Arguments(c.typed, c.typed);
        ASSERT_FALSE(args.empty());
        EXPECT_EQ(args.back(), c.passed) << c.typed;
    }
    // Anything but a dotted IPv4 text never reaches the arguments.
    for (const char* bad : {"-c 5 127.0.0.1", "localhost", "127.0.0.1 ", "127.0.0.256", ""})
        EXPECT_THROW(Ping_Program_Arguments(bad, "x"), Echo_Error) << '"' << bad << '"';
}

TEST(System_Echo, IcmpChecksumOfAnEchoRequest)
{
    // type 8, code 0, checksum 0, id 0x1234, seq 0x0001, data "ab"
    const unsigned char packet[] = {8, 0, 0, 0, 0x12, 0x34, 0x00, 0x01, 'a', 'b'};
    // Sum of words: 0x0800 + 0x1234 + 0x0001 + 0x6162 = 0x7B97; complement 0x8468.
    EXPECT_EQ(Icmp_Checksum(packet, sizeof(packet)), 0x8468);
    const unsigned char odd[] = {0x01};
    EXPECT_EQ(Icmp_Checksum(odd, 1), 0xFEFF);
}

}  // namespace
}  // namespace cfq
