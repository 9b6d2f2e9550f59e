// The system's echo on the loopback address: the only address a test may send to.
#include "core/platform/echo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace cfq::platform {
namespace {

TEST(Echo, TheLoopbackAddressAnswersWithData)
{
    std::string why;
    std::unique_ptr<TEcho_Sender> sender = kHas_Icmp_Api ? Open_Icmp_Api(why) : Open_Icmp_Socket(false, why);
    if (!kHas_Icmp_Api && !sender) sender = Open_Icmp_Socket(true, why);
    if (!kHas_Icmp_Api && !sender) GTEST_SKIP() << "no ICMP socket for this user: " << why;
    ASSERT_TRUE(sender) << why;
    std::string error;
    const auto request = sender->Send({127, 0, 0, 1}, "CFQ4410 echo", error);
    ASSERT_TRUE(request) << error;
    // The answer comes within milliseconds; ten seconds only bound a hang.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    Echo_Answer answer = Echo_Answer::Pending;
    while (answer == Echo_Answer::Pending && std::chrono::steady_clock::now() < give_up) {
        answer = request->Poll(error);
        if (answer == Echo_Answer::Pending) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(answer, Echo_Answer::With_Data) << error;
}

}  // namespace
}  // namespace cfq::platform
