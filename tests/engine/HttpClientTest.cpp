#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Http.h"
#include "engine/Stage.h"

using namespace eng;

namespace {

// Reports only what the test tells it to, as often as it is told.
class ScriptedTransport : public HttpTransport {
public:
    void start(uint64_t id, const HttpRequest& request) override { started.emplace_back(id, request); }
    void cancel(uint64_t id) override { cancelled.push_back(id); }
    std::vector<std::pair<uint64_t, HttpResponse>> poll() override { return std::exchange(reports, {}); }

    void answer(uint64_t id, int status, std::string body) {
        HttpResponse r;
        r.result = HttpResponse::Result::Answered;
        r.status = status;
        r.body = std::move(body);
        reports.emplace_back(id, std::move(r));
    }

    std::vector<std::pair<uint64_t, HttpRequest>> started;
    std::vector<uint64_t> cancelled;
    std::vector<std::pair<uint64_t, HttpResponse>> reports;
};

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        Stage::get().reset();
        auto t = std::make_unique<ScriptedTransport>();
        transport = t.get();
        http().setTransport(std::move(t));
    }
    void TearDown() override { Stage::get().shutdown(); }

    HttpClient::Handle send(const std::string& tag = "t") {
        HttpRequest r;
        r.url = "https://gw.example.invalid/x";
        r.tag = tag;
        return http().send(r, [this](const HttpResponse& resp) { done.push_back(resp); });
    }

    ScriptedTransport* transport = nullptr;
    std::vector<HttpResponse> done;
};

TEST_F(HttpClientTest, EachRequestCompletesOnceOnAFrameNeverInsideSend) {
    HttpClient::Handle a = send("first");
    HttpClient::Handle b = send("second");
    ASSERT_NE(a, 0u);
    ASSERT_NE(a, b);
    transport->answer(a, 200, "00|x");
    transport->answer(a, 200, "00|again");  // repeated by the transport
    EXPECT_TRUE(done.empty()) << "nothing is delivered outside a frame";

    Stage::get().advanceFrames(1);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].body, "00|x");
    EXPECT_EQ(done[0].tag, "first") << "the request's tag comes back";
    EXPECT_FALSE(http().pending(a));
    EXPECT_TRUE(http().pending(b));

    transport->answer(a, 200, "00|late");  // after the end
    transport->answer(b, 500, "");
    Stage::get().advanceFrames(2);
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[1].status, 500);
    EXPECT_EQ(http().pendingCount(), 0u);
}

TEST_F(HttpClientTest, ACancelledRequestNeverHearsOfItsEnd) {
    HttpClient::Handle a = send();
    transport->answer(a, 200, "00");
    http().cancel(a);
    http().cancel(a);  // twice is harmless
    Stage::get().advanceFrames(2);
    EXPECT_TRUE(done.empty());
    EXPECT_EQ(transport->cancelled, std::vector<uint64_t>{a});
}

TEST_F(HttpClientTest, ACompletionMaySendTheNextRequest) {
    HttpClient::Handle second = 0;
    HttpRequest r;
    r.url = "https://gw.example.invalid/x";
    HttpClient::Handle first = http().send(r, [&](const HttpResponse&) { second = send("next"); });
    transport->answer(first, 200, "");
    Stage::get().advanceFrames(1);
    ASSERT_NE(second, 0u);
    EXPECT_TRUE(http().pending(second));
    EXPECT_EQ(transport->started.back().second.tag, "next");
}

TEST_F(HttpClientTest, RequestsLeftByAReplacedTransportStillEndOnce) {
    HttpClient::Handle a = send("old");
    HttpClient::Handle b = send("cancelled");
    http().cancel(b);
    http().setTransport(std::make_unique<ScriptedTransport>());
    EXPECT_TRUE(done.empty());
    Stage::get().advanceFrames(2);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].result, HttpResponse::Result::ConnectionFailed);
    EXPECT_EQ(done[0].tag, "old");
    EXPECT_FALSE(http().pending(a));
}

TEST_F(HttpClientTest, WithoutANetworkEveryRequestFailsToConnectOnTheNextFrame) {
    http().setTransport(nullptr);
    send();
    EXPECT_TRUE(done.empty());
    Stage::get().advanceFrames(1);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].result, HttpResponse::Result::ConnectionFailed);
    EXPECT_TRUE(done[0].body.empty());
}

TEST(HttpTextTest, FormValuesArePercentEncoded) {
    struct Case { const char* in; const char* out; } cases[] = {
        {"abcXYZ019-._~", "abcXYZ019-._~"},
        {"a b", "a+b"},
        {"1&pin=2", "1%26pin%3D2"},
        {"x+y%z", "x%2By%25z"},
        {"Nguyễn", "Nguy%E1%BB%85n"},
        {"a@b.invalid", "a%40b.invalid"},
        {"\r\n", "%0D%0A"},
        {"", ""},
    };
    for (auto& c : cases) EXPECT_EQ(formEncode(c.in), c.out) << c.in;
}

TEST(HttpTextTest, TheLoggedUrlHasNoQueryAndNoCredentials) {
    struct Case { const char* in; const char* out; } cases[] = {
        {"https://gw.example.invalid/a.php", "https://gw.example.invalid/a.php"},
        {"https://gw.example.invalid:8443/a.php?pin=1", "https://gw.example.invalid:8443/a.php"},
        {"https://user:secret@gw.example.invalid/a#frag", "https://gw.example.invalid/a"},
        {"https://gw.example.invalid", "https://gw.example.invalid"},
    };
    for (auto& c : cases) EXPECT_EQ(urlForLog(c.in), c.out) << c.in;
}

}  // namespace
