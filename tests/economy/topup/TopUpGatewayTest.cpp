/*
 * Runs the top-up screen over real HTTPS to a server on the loopback address, checking what goes
 * out on the wire and what the player is left with. SetUp starts the server and installs the
 * libcurl transport; a test sets the reply and writes the settings with configureFor(), sends a
 * card and lets waitForReply() turn frames until the screen stops waiting. The server has to exist
 * before configureFor(), which reads its port, and has to outlive the transport, so TearDown ends
 * them in that order.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "Constants/Digest.h"
#include "economy/topup/LoopbackGateway.h"
#include "economy/topup/TopUpFixture.h"
#include "engine/curl/CurlTransport.h"

namespace {

// Hands every report of the real transport on twice, as a confused network
// layer might.
class RepeatingTransport : public eng::HttpTransport {
public:
    explicit RepeatingTransport(std::unique_ptr<eng::HttpTransport> inner) : inner_(std::move(inner)) {}
    void start(uint64_t id, const eng::HttpRequest& r) override { inner_->start(id, r); }
    void cancel(uint64_t id) override { inner_->cancel(id); }
    std::vector<std::pair<uint64_t, eng::HttpResponse>> poll() override {
        // Last poll's copies go out first, then again_ is refilled from the new reports. A single
        // reply A thus comes out as A, A in one poll and A once more in the next, three deliveries
        // in total.
        auto out = std::exchange(again_, {});
        for (auto& report : inner_->poll()) {
            out.push_back(report);
            out.push_back(report);
            again_.push_back(report);
        }
        return out;
    }

private:
    std::unique_ptr<eng::HttpTransport> inner_;
    std::vector<std::pair<uint64_t, eng::HttpResponse>> again_;
};

// The top-up screen against an HTTPS gateway on 127.0.0.1, through the real
// libcurl transport, trusting the test CA through the caFile setting.
class TopUpGatewayTest : public TopUpTest {
protected:
    void SetUp() override {
        TopUpTest::SetUp();
        const TestCertificates& certs = TestCertificates::get();
        ASSERT_TRUE(certs.ok) << certs.error;
        gateway = std::make_unique<LoopbackGateway>(certs.serverCert, certs.serverKey);
        ASSERT_TRUE(gateway->listening());
        eng::http().setTransport(std::make_unique<eng::CurlTransport>());
    }
    void TearDown() override {
        TopUpTest::TearDown();  // drops the transport before the server goes
        gateway.reset();
    }

    void configureFor(const std::string& caFile, const std::string& extra = "") {
        // The port goes into the host attribute, so a test that swaps the server must call this
        // afterwards.
        configure("127.0.0.1:" + std::to_string(gateway->port()), "caFile=\"" + caFile + "\" " + extra);
    }

    // Runs frames until the screen has its answer (real time passes for the
    // network); false when it never came.
    bool waitForReply(double seconds = 10) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // The frames are what poll the transport, and the short sleep gives the network time
        // between them. The deadline uses the steady clock, so a change of the system time cannot
        // shorten or stretch the wait.
        while (screen() && screen()->sending() && std::chrono::steady_clock::now() < until) {
            eng::Stage::get().advanceFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return screen() && !screen()->sending();
    }

    void sendCard() {
        open();
        // The space, & and = would break a form body if sent raw; they have to arrive as
        // PIN+12%26x%3D3 and SERIAL%3D99.
        enter("PIN 12&x=3", "SERIAL=99");
        send();
        ASSERT_TRUE(screen()->sending());
    }

    void expectNothingSecretLogged() {
        // Both the typed and the form-encoded start of the PIN are looked for, and the digest of
        // merchant id and password as well as the password itself.
        expectLogWithout({"PIN 12", "PIN+12", "SERIAL", kPassword, md5(std::string("12345|") + kPassword),
                          "merchant_password", "shop@example.invalid"});
    }

    std::unique_ptr<LoopbackGateway> gateway;
};

TEST_F(TopUpGatewayTest, AChargedCardIsCreditedOnceAndSaved) {
    configureFor(TestCertificates::get().caFile);
    gateway->setReply("00|a|b|c|d|e|f|g|h|i|50000\r\n");
    // Replaces the plain transport from SetUp so that the reply is reported three times; the
    // credit below must still happen once, 100 + 3000 = 3100.
    eng::http().setTransport(std::make_unique<RepeatingTransport>(std::make_unique<eng::CurlTransport>()));
    sendCard();
    ASSERT_TRUE(waitForReply());
    eng::Stage::get().advanceFrames(3);  // the repeated reports come and go

    EXPECT_EQ(character().money, 3100);
    EXPECT_EQ(character().countnapvl, 3000);
    EXPECT_EQ(statusText(), "Nạp thẻ 50000VND thành công. Bạn nhận được 3000 xu");
    EXPECT_EQ(saveSets, (RecordingSaves::Sets{{"topup"}, {"topup", "item", "hero", "data"}}));

    auto requests = gateway->requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string& r = requests[0];
    // rfind with position 0 matches only at the very start, so this tests a prefix.
    EXPECT_EQ(r.rfind("POST /mobile_card.api.post.v2.php HTTP/1.1\r\n", 0), 0u) << r.substr(0, 80);
    EXPECT_NE(r.find("\r\nContent-Type: application/x-www-form-urlencoded\r\n"), std::string::npos);
    EXPECT_NE(r.find("\r\n\r\nfunc=CardCharge&version=2.0&merchant_id=12345&"), std::string::npos);
    EXPECT_NE(r.find("&pin_card=PIN+12%26x%3D3&card_serial=SERIAL%3D99&type_card=VIETTEL&ref_code=9001&"),
              std::string::npos);
    expectNothingSecretLogged();
    EXPECT_TRUE(eng::logger().contains("URL=https://127.0.0.1:" + std::to_string(gateway->port()) +
                                       "/mobile_card.api.post.v2.php"));
}

TEST_F(TopUpGatewayTest, AnUntrustedCertificateIsAConnectionFailure) {
    // The server keeps its usual certificate; only the CA given to the client differs, so the
    // handshake has no chain it can accept.
    configureFor(TestCertificates::get().otherCaFile);
    sendCard();
    ASSERT_TRUE(waitForReply());
    EXPECT_EQ(statusText(), "(!)Kiểm tra lại kết nối internet của bạn Mã giao dịch: 9001");
    EXPECT_EQ(character().money, 100);
    EXPECT_TRUE(gateway->requests().empty()) << "nothing was sent to a peer the client does not trust";
    EXPECT_TRUE(eng::logger().contains("certificate")) << "refused for the certificate, not for anything else";
    EXPECT_EQ(screen()->pinBox()->text(), "PIN 12&x=3");
    expectNothingSecretLogged();
}

// A certificate the trusted CA signed for another host name: the client
// drops the peer once it has seen the name, before any byte of the request.
TEST_F(TopUpGatewayTest, ATrustedCertificateForAnotherHostIsAConnectionFailure) {
    const TestCertificates& certs = TestCertificates::get();
    gateway = std::make_unique<LoopbackGateway>(certs.otherHostCert, certs.otherHostKey);
    ASSERT_TRUE(gateway->listening());
    configureFor(certs.caFile);
    sendCard();
    ASSERT_TRUE(waitForReply());
    EXPECT_EQ(statusText(), "(!)Kiểm tra lại kết nối internet của bạn Mã giao dịch: 9001");
    EXPECT_EQ(character().money, 100);
    EXPECT_TRUE(gateway->requests().empty()) << "nothing was sent to a peer of another name";
    EXPECT_EQ(screen()->pinBox()->text(), "PIN 12&x=3");
    expectNothingSecretLogged();
}

TEST_F(TopUpGatewayTest, AGatewayThatNeverAnswersTimesOutAndFreesTheScreen) {
    // One second each keeps the test short; the 8 seconds given to waitForReply() are only a
    // margin above them.
    configureFor(TestCertificates::get().caFile, "connectTimeoutSeconds=\"1\" timeoutSeconds=\"1\"");
    gateway->setSilent(true);
    sendCard();
    ASSERT_TRUE(waitForReply(8));
    EXPECT_EQ(statusText(), "(!)Kiểm tra lại kết nối internet của bạn Mã giao dịch: 9001");
    EXPECT_TRUE(screen()->enabled);
    EXPECT_TRUE(screen()->menu()->enabled());
    EXPECT_EQ(character().money, 100);
    EXPECT_EQ(gateway->requests().size(), 1u) << "the POST is not retried";
    EXPECT_TRUE(eng::logger().contains("top-up ref 9001: no reply"));
    expectNothingSecretLogged();
}

TEST_F(TopUpGatewayTest, AnOversizedOrFailedReplyCreditsNothing) {
    configureFor(TestCertificates::get().caFile);
    // Both bodies begin like a successful 50000 charge, so crediting from a cut-off body or
    // without looking at the status would raise the money above 100.
    struct Case { const char* name; std::string body; int status; } cases[] = {
        {"5000 bytes", "00|a|b|c|d|e|f|g|h|i|50000|" + std::string(5000, 'x'), 200},
        {"HTTP 500", "00|a|b|c|d|e|f|g|h|i|50000", 500},
    };
    open();
    for (auto& c : cases) {
        gateway->setReply(c.body, c.status);
        enter("PIN 12&x=3", "SERIAL=99");
        send();
        ASSERT_TRUE(waitForReply()) << c.name;
        EXPECT_EQ(character().money, 100) << c.name;
        // Only the beginning is compared, because the reference at the end differs between the two
        // cards.
        EXPECT_EQ(statusText().rfind("(!)Kiểm tra lại kết nối internet của bạn", 0), 0u) << c.name;
    }
}

}  // namespace
