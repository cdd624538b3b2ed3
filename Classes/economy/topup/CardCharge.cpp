#include "economy/topup/CardCharge.h"

#include <random>
#include <utility>

#include "Constants/Digest.h"
#include "Constants/TextSplit.h"
#include "economy/topup/GatewayConfig.h"

namespace {

constexpr int kEnglish = 1;
constexpr size_t kFaceValueField = 10;
constexpr size_t kReplyFields = 11;

constexpr const char* kNoConnection = "(!)Kiểm tra lại kết nối internet của bạn";

struct FaceValue {
    const char* text;
    int xu;
};
constexpr FaceValue kFaceValues[] = {
    {"10000", 500}, {"20000", 1200}, {"50000", 3000}, {"100000", 6200}, {"200000", 13000}, {"500000", 35000},
};

struct ResultCode {
    const char* code;
    const char* message;
};
constexpr ResultCode kRefusals[] = {
    {"07", "(!)Mã thẻ cào không hợp lệ. Hoặc đã qua sử dụng"},
    {"11", "(!)Mã thẻ sai định dạng"},
    {"12", "(!)Sai số seri của thẻ"},
    {"13", "(!)Thẻ chưa được kích hoạt. Hoặc không tồn tại"},
};
constexpr const char* kRefusedOther = "(!)Nạp thẻ không thành công";

std::function<uint64_t()>& refSource() {
    static std::function<uint64_t()> source;
    return source;
}

uint64_t& lastRef() {
    static uint64_t last = 0;
    return last;
}

uint64_t systemRandom64() {
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

}  // namespace

const char* CardCharge::typeCode(int cardType) {
    static const char* const kCodes[] = {"VIETTEL", "VMS", "VNP", "VNM", "VCOIN", "GATE"};
    return cardType >= 1 && cardType <= 6 ? kCodes[cardType - 1] : "";
}

std::string CardCharge::endpoint(const GatewayConfig& config) { return "https://" + config.gatewayHost + kPath; }

std::string CardCharge::body(const GatewayConfig& c, int cardType, const std::string& pin, const std::string& serial,
                             const std::string& refCode) {
    using eng::formEncode;
    std::string b = "func=CardCharge&version=2.0";
    b += "&merchant_id=" + formEncode(c.merchantId);
    b += "&merchant_account=" + formEncode(c.merchantAccount);
    b += "&merchant_password=" + formEncode(md5(c.merchantId + "|" + c.merchantPassword));
    b += "&pin_card=" + formEncode(pin);
    b += "&card_serial=" + formEncode(serial);
    b += "&type_card=" + std::string(typeCode(cardType));
    b += "&ref_code=" + formEncode(refCode);
    b += "&client_fullname=" + formEncode(c.payerFullName);
    b += "&client_email=" + formEncode(c.payerEmail);
    b += "&client_mobile=" + formEncode(c.payerMobile);
    return b;
}

eng::HttpRequest CardCharge::request(const GatewayConfig& c, int cardType, const std::string& pin,
                                     const std::string& serial, const std::string& refCode) {
    eng::HttpRequest r;
    r.url = endpoint(c);
    r.method = "POST";
    r.body = body(c, cardType, pin, serial, refCode);
    r.headers = {"Content-Type: application/x-www-form-urlencoded"};
    r.tag = kTag;
    r.connectTimeoutSeconds = c.connectTimeoutSeconds;
    r.timeoutSeconds = c.timeoutSeconds;
    r.maxReplyBytes = kMaxReplyBytes;
    r.caFile = c.caFile;
    return r;
}

std::string CardCharge::newRefCode() {
    // Gateways keep the code in a signed 64-bit column: the top bit stays clear.
    constexpr uint64_t kLow63 = 0x7FFF'FFFF'FFFF'FFFFull;
    uint64_t& last = lastRef();
    const std::function<uint64_t()>& source = refSource();
    uint64_t v = 0;
    while (v == 0 || v == last) v = (source ? source() : systemRandom64()) & kLow63;
    last = v;
    return std::to_string(v);
}

void CardCharge::setRefSource(std::function<uint64_t()> source) {
    refSource() = std::move(source);
    lastRef() = 0;
}

int CardCharge::xuOf(const std::string& faceValue) {
    for (const FaceValue& f : kFaceValues)
        if (faceValue == f.text) return f.xu;
    return 0;
}

std::string CardCharge::trim(const std::string& token) {
    const char* blank = " \t\r\n";
    size_t from = token.find_first_not_of(blank);
    if (from == std::string::npos) return "";
    size_t to = token.find_last_not_of(blank);
    return token.substr(from, to + 1 - from);
}

std::string CardCharge::shownCode(const std::string& token) {
    std::string out;
    for (unsigned char c : token) {
        if (out.size() == kShownCodeBytes) break;
        if (c >= 0x20 && c < 0x7f) out += static_cast<char>(c);
    }
    return out;
}

std::string CardCharge::refSuffix(const std::string& refCode, int language) {
    return (language == kEnglish ? " Reference: " : " Mã giao dịch: ") + refCode;
}

CardCharge::Reply CardCharge::read(const eng::HttpResponse& response, const std::string& refCode, int language) {
    Reply r;
    if (!response.answered() || response.status != 200 || response.body.empty()) {
        r.kind = Reply::Kind::NoReply;
        r.status = kNoConnection + refSuffix(refCode, language);
        return r;
    }
    std::vector<std::string> tokens = split(response.body, '|');
    for (std::string& t : tokens) t = trim(t);
    const std::string token0 = tokens.empty() ? "" : tokens[0];
    r.code = shownCode(token0);

    if (token0 == "00" && tokens.size() >= kReplyFields) {
        r.faceValue = tokens[kFaceValueField];
        r.xu = xuOf(r.faceValue);
        if (r.xu > 0) {
            r.kind = Reply::Kind::Credited;
            r.status = "Nạp thẻ " + r.faceValue + "VND thành công. Bạn nhận được " + std::to_string(r.xu) + " xu";
        } else {
            r.kind = Reply::Kind::UnknownValue;
            r.faceValue = shownCode(r.faceValue);
            r.status = (language == kEnglish ? "(!)Unknown card value, nothing was credited."
                                             : "(!)Không rõ mệnh giá thẻ, chưa cộng xu.") +
                       refSuffix(refCode, language);
        }
        return r;
    }

    r.kind = Reply::Kind::Refused;
    const char* message = kRefusedOther;
    for (const ResultCode& c : kRefusals)
        if (token0 == c.code) message = c.message;
    r.status = "(" + r.code + ")" + message;
    return r;
}
