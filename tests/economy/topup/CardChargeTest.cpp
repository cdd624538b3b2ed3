/*
 * Checks the card top-up without a network: how the request is built, how reference codes are
 * drawn, how each reply is read and how the gateway's settings are loaded. Configuration flows
 * into the request, and a response plus the reference code flows into a Reply with a kind, an
 * amount of xu and a message. The request and reply tests use values built in memory. The
 * configuration tests write a gateway.xml into a temporary data directory and need the Stage's
 * files pointed at it first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "economy/topup/CardCharge.h"
#include "economy/topup/GatewayConfig.h"
#include "engine/Stage.h"

namespace {

using Kind = CardCharge::Reply::Kind;

// A complete configuration held in memory; the name has letters outside ASCII so that the encoding
// of UTF-8 bytes is covered too.
GatewayConfig sampleConfig() {
    GatewayConfig c;
    c.gatewayHost = "gateway.example.invalid";
    c.merchantId = "12345";
    c.merchantAccount = "shop@example.invalid";
    c.merchantPassword = "testpass000";
    c.payerFullName = "Nguyễn Văn A";
    c.payerEmail = "payer@example.invalid";
    c.payerMobile = "0900000000";
    return c;
}

TEST(CardChargeRequestTest, TheBodyIsOneEncodedFormInTheGatewaysOrder) {
    const std::string body =
        CardCharge::body(sampleConfig(), 3, "12&pin_card=9 x", "SE=R 1", "1234567890123");
    EXPECT_EQ(body,
              "func=CardCharge&version=2.0"
              "&merchant_id=12345"
              "&merchant_account=shop%40example.invalid"
              "&merchant_password=d57f438fab7aa63fd2e72d4ba00ecd98"
              "&pin_card=12%26pin_card%3D9+x"
              "&card_serial=SE%3DR+1"
              "&type_card=VNP"
              "&ref_code=1234567890123"
              "&client_fullname=Nguy%E1%BB%85n+V%C4%83n+A"
              "&client_email=payer%40example.invalid"
              "&client_mobile=0900000000");
    EXPECT_EQ(body.find("testpass000"), std::string::npos) << "the password itself is never sent";
}

TEST(CardChargeRequestTest, TheRequestIsAVerifiedFormPostWithTimeOutsAndACap) {
    GatewayConfig c = sampleConfig();
    c.gatewayHost = "127.0.0.1:8443";
    c.caFile = "/tmp/ca.pem";
    c.connectTimeoutSeconds = 2;
    c.timeoutSeconds = 5;
    eng::HttpRequest r = CardCharge::request(c, 1, "11111", "22222", "7");
    EXPECT_EQ(r.url, "https://127.0.0.1:8443/mobile_card.api.post.v2.php");
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.tag, "GET test1");
    EXPECT_EQ(r.headers, std::vector<std::string>{"Content-Type: application/x-www-form-urlencoded"});
    EXPECT_EQ(r.connectTimeoutSeconds, 2);
    EXPECT_EQ(r.timeoutSeconds, 5);
    EXPECT_EQ(r.maxReplyBytes, 4096u);
    EXPECT_EQ(r.caFile, "/tmp/ca.pem");

    // Types 1 to 6 have a code; 0 and 7, just outside that range, must give an empty string and
    // not read past a table.
    const char* codes[] = {"", "VIETTEL", "VMS", "VNP", "VNM", "VCOIN", "GATE", ""};
    for (int type = 0; type <= 7; ++type) EXPECT_STREQ(CardCharge::typeCode(type), codes[type]) << type;
}

// Codes fit a signed 64-bit column: the top bit of the draw is dropped; a
// zero or a repeat of the code before is drawn again.
TEST(CardChargeRequestTest, ReferenceCodesAreSixtyThreeBitDecimalsNeverZeroNorRepeated) {
    // Seven draws make three codes. 0 is skipped and 2^64 - 1 loses its top bit to become 2^63 -
    // 1. The next draw equals that code and 2^63 becomes 0, so both are skipped and 42 is taken.
    // The second 42 is a repeat, which leaves 43.
    const uint64_t values[] = {0, 18446744073709551615ull, 9223372036854775807ull, 1ull << 63, 42, 42, 43};
    size_t next = 0;
    CardCharge::setRefSource([&] { return values[next++]; });
    EXPECT_EQ(CardCharge::newRefCode(), "9223372036854775807") << "0 drawn again, then the top bit cleared";
    EXPECT_EQ(CardCharge::newRefCode(), "42") << "the same code again and 2^63 (0 once cleared) are drawn again";
    EXPECT_EQ(CardCharge::newRefCode(), "43") << "42 twice in a row is drawn again";
    // All seven values were used, so no draw was skipped or made without need.
    EXPECT_EQ(next, std::size(values));
    // The source refers to this test's local variables and must be replaced before they go out of
    // scope; after this, codes come without it.
    CardCharge::setRefSource({});
    std::string a = CardCharge::newRefCode(), b = CardCharge::newRefCode();
    EXPECT_NE(a, b);
    EXPECT_EQ(a.find_first_not_of("0123456789"), std::string::npos);
}

// A response that did arrive, with status 200 unless a test asks for another.
eng::HttpResponse answered(const std::string& body, int status = 200) {
    eng::HttpResponse r;
    r.result = eng::HttpResponse::Result::Answered;
    r.status = status;
    r.body = body;
    return r;
}

// Puts the face value in the eleventh field, after 00 and nine fillers, with one more field behind
// it.
std::string charged(const std::string& faceValue) { return "00|a|b|c|d|e|f|g|h|i|" + faceValue + "|tail"; }

// Runs read() over whole replies. The HTTP result and status come before the body, then the first
// field decides between refusal and success, and for 00 the face value decides the xu. The amounts
// are not one rate: 10000 gives 500, but 20000 gives 1200 and not 1000, so each value needs its
// own row. An accepted card of unknown value is kept apart from a refusal, and its message carries
// the reference code. A 00 with ten fields has no eleventh to read and counts as refused.
TEST(CardChargeReplyTest, EveryAnswerHasItsMeaning) {
    const std::string connection = "(!)Kiểm tra lại kết nối internet của bạn Mã giao dịch: 42";
    const std::string unknown = "(!)Không rõ mệnh giá thẻ, chưa cộng xu. Mã giao dịch: 42";
    struct Case {
        const char* name;
        eng::HttpResponse response;
        Kind kind;
        int xu;
        std::string status;
    } cases[] = {
        {"10000", answered(charged("10000")), Kind::Credited, 500, "Nạp thẻ 10000VND thành công. Bạn nhận được 500 xu"},
        {"20000", answered(charged("20000")), Kind::Credited, 1200, "Nạp thẻ 20000VND thành công. Bạn nhận được 1200 xu"},
        {"50000", answered(charged("50000")), Kind::Credited, 3000, "Nạp thẻ 50000VND thành công. Bạn nhận được 3000 xu"},
        {"100000", answered(charged("100000")), Kind::Credited, 6200, "Nạp thẻ 100000VND thành công. Bạn nhận được 6200 xu"},
        {"200000", answered(charged("200000")), Kind::Credited, 13000, "Nạp thẻ 200000VND thành công. Bạn nhận được 13000 xu"},
        {"500000", answered(charged("500000")), Kind::Credited, 35000, "Nạp thẻ 500000VND thành công. Bạn nhận được 35000 xu"},
        {"value last, CR LF", answered("00|a|b|c|d|e|f|g|h|i| 50000\r\n"), Kind::Credited, 3000,
         "Nạp thẻ 50000VND thành công. Bạn nhận được 3000 xu"},
        {"30000", answered(charged("30000")), Kind::UnknownValue, 0, unknown},
        {"empty value", answered(charged("")), Kind::UnknownValue, 0, unknown},
        {"07", answered("07|x"), Kind::Refused, 0, "(07)(!)Mã thẻ cào không hợp lệ. Hoặc đã qua sử dụng"},
        {"11", answered("11|x"), Kind::Refused, 0, "(11)(!)Mã thẻ sai định dạng"},
        {"12", answered("12"), Kind::Refused, 0, "(12)(!)Sai số seri của thẻ"},
        {"13 with CR LF", answered("13\r\n"), Kind::Refused, 0, "(13)(!)Thẻ chưa được kích hoạt. Hoặc không tồn tại"},
        {"99", answered("99|x"), Kind::Refused, 0, "(99)(!)Nạp thẻ không thành công"},
        {"leading delimiter", answered("|00|x"), Kind::Refused, 0, "()(!)Nạp thẻ không thành công"},
        {"00 with ten fields", answered("00|a|b|c|d|e|f|g|h|50000"), Kind::Refused, 0, "(00)(!)Nạp thẻ không thành công"},
        {"an HTML page", answered("<html>\n<body>\x1b[31mgateway error page that goes on and on</body></html>"),
         Kind::Refused, 0, "(<html><body>[31m)(!)Nạp thẻ không thành công"},
        {"empty body", answered(""), Kind::NoReply, 0, connection},
        {"HTTP 500", answered(charged("50000"), 500), Kind::NoReply, 0, connection},
        {"HTTP 302", answered(charged("50000"), 302), Kind::NoReply, 0, connection},
    };
    // In the HTML case the line break and the escape character are dropped and the shown code ends
    // after 16 characters, so a page sent in place of a code cannot flood the message. The
    // statuses 500 and 302 carry a body that would credit 3000 xu with status 200, yet give none.
    for (auto& c : cases) {
        CardCharge::Reply r = CardCharge::read(c.response, "42", 2);
        EXPECT_EQ(r.kind, c.kind) << c.name;
        EXPECT_EQ(r.xu, c.xu) << c.name;
        EXPECT_EQ(r.status, c.status) << c.name;
    }

    // Without an answer there is no body to judge, so each of these results reads as NoReply.
    for (auto result : {eng::HttpResponse::Result::TimedOut, eng::HttpResponse::Result::ConnectionFailed,
                        eng::HttpResponse::Result::TooLarge, eng::HttpResponse::Result::Malformed}) {
        eng::HttpResponse r;
        r.result = result;
        EXPECT_EQ(CardCharge::read(r, "42", 2).kind, Kind::NoReply);
    }
    // The last argument picks the wording: with 1 the code follows "Reference:", with 2 "Mã giao
    // dịch:".
    EXPECT_EQ(CardCharge::read(answered(""), "42", 1).status,
              "(!)Kiểm tra lại kết nối internet của bạn Reference: 42");
}

// ---- configuration -------------------------------------------------------------------
class GatewayConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Stage::get().reset();
        // The process id in the name keeps test processes running side by side out of each other's
        // directory.
        dir = std::filesystem::temp_directory_path() / ("zendra-gateway-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // loadFromDataDir() finds gateway.xml through these files, so they must be set after the
        // reset and before a test loads anything.
        eng::Stage::get().setFiles(std::make_unique<eng::Files>(std::vector<std::string>{}, dir.string()));
    }
    void TearDown() override {
        eng::Stage::get().shutdown();
        std::filesystem::remove_all(dir);
    }
    // Replaces the previous file. The temporary stream is closed at the end of the statement, so
    // the text is on disk before the next load.
    void write(const std::string& xml) { std::ofstream(dir / "gateway.xml") << xml; }

    // A configuration with all seven required values; extra adds further attributes, and host can
    // be swapped to test that value alone.
    static std::string file(const std::string& extra, const std::string& host = "gw.example.invalid:8443") {
        return "<gateway gatewayHost=\"" + host +
               "\" merchantId=\"12345\" merchantAccount=\"m@example.invalid\" merchantPassword=\"secretpw000\""
               " payerFullName=\"A B\" payerEmail=\"p@example.invalid\" payerMobile=\"0900000000\" " +
               extra + "/>";
    }
    std::filesystem::path dir;
};

TEST_F(GatewayConfigTest, ReadsTheSevenValuesAndTheOptionalOnes) {
    write(file(""));
    std::optional<GatewayConfig> c = GatewayConfig::loadFromDataDir();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->gatewayHost, "gw.example.invalid:8443");
    EXPECT_EQ(c->merchantPassword, "secretpw000");
    EXPECT_EQ(c->payerMobile, "0900000000");
    EXPECT_EQ(c->caFile, "");
    // Time-outs left out of the file fall back to 15 and 60 seconds.
    EXPECT_EQ(c->connectTimeoutSeconds, 15);
    EXPECT_EQ(c->timeoutSeconds, 60);

    write(file("caFile=\"/x/ca.pem\" connectTimeoutSeconds=\"2\" timeoutSeconds=\"3\""));
    c = GatewayConfig::loadFromDataDir();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->caFile, "/x/ca.pem");
    EXPECT_EQ(c->connectTimeoutSeconds, 2);
    EXPECT_EQ(c->timeoutSeconds, 3);
    // Looks through the log after both loads: the password may not appear in it, even when loading
    // succeeds.
    for (const std::string& line : eng::logger().lines())
        EXPECT_EQ(line.find("secretpw000"), std::string::npos) << line;
}

TEST_F(GatewayConfigTest, AnythingIncompleteOrOddIsNoConfiguration) {
    // Must come before the first write(), while the directory is still empty.
    EXPECT_FALSE(GatewayConfig::loadFromDataDir()) << "no file";
    // Each entry breaks one thing. The host is joined straight into the request's address, so a
    // path or a user name in it would change where the request goes. A port must lie within 65535,
    // which 70000 does not, and a time-out must be a number above zero.
    struct Case { const char* name; std::string xml; } cases[] = {
        {"not XML", "<gateway"},
        {"other root", "<gate/>"},
        {"no password", "<gateway gatewayHost=\"h.invalid\" merchantId=\"1\" merchantAccount=\"a\" payerFullName=\"n\" "
                        "payerEmail=\"e\" payerMobile=\"m\"/>"},
        {"host with a path", file("", "evil.invalid/other?x=")},
        {"host with credentials", file("", "u@evil.invalid")},
        {"port out of range", file("", "h.invalid:70000")},
        {"empty port", file("", "h.invalid:")},
        {"time-out zero", file("timeoutSeconds=\"0\"")},
        {"time-out not a number", file("connectTimeoutSeconds=\"soon\"")},
    };
    for (auto& c : cases) {
        write(c.xml);
        EXPECT_FALSE(GatewayConfig::loadFromDataDir()) << c.name;
    }
    EXPECT_TRUE(eng::logger().contains("the top-up is not set up"));
}

TEST_F(GatewayConfigTest, TheShippedExampleIsValidAndPointsNowhere) {
    std::optional<GatewayConfig> c = GatewayConfig::load(std::string(ZENDRA_SOURCE_DIR) + "/docs/gateway.example.xml");
    ASSERT_TRUE(c);
    const std::string suffix = ".invalid";
    // The ending .invalid is reserved and names no real host. Since the whole value must end with
    // it, the example's host carries no port.
    EXPECT_TRUE(c->gatewayHost.ends_with(suffix)) << c->gatewayHost;
    for (const std::string* v : {&c->merchantAccount, &c->payerEmail})
        EXPECT_TRUE(v->ends_with(suffix)) << *v;
    EXPECT_TRUE(c->caFile.empty());
}

}  // namespace
