#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Http.h"

struct GatewayConfig;

// The card-charge exchange with the payment gateway, without the screen: the
// request as it goes on the wire and what a reply means.
//
// The request is one form POST; every value in it is percent-encoded, so no
// typed character can add or change a field. Neither the PIN, the serial, the
// password, its digest nor the body may reach the log; the URL and the
// reference code may.
class CardCharge {
public:
    static constexpr const char* kPath = "/mobile_card.api.post.v2.php";
    static constexpr const char* kTag = "GET test1";
    static constexpr size_t kMaxReplyBytes = 4096;
    static constexpr size_t kShownCodeBytes = 16;  // of reply field 0 in the status line

    // "VIETTEL", "VMS", "VNP", "VNM", "VCOIN", "GATE" for card types 1..6; "" otherwise.
    static const char* typeCode(int cardType);
    static std::string endpoint(const GatewayConfig& config);
    // The form body, its fields in the gateway's order.
    static std::string body(const GatewayConfig& config, int cardType, const std::string& pin,
                            const std::string& serial, const std::string& refCode);
    // The whole request: endpoint, body, the form's content type, both
    // time-outs, the reply cap and the configured roots.
    static eng::HttpRequest request(const GatewayConfig& config, int cardType, const std::string& pin,
                                    const std::string& serial, const std::string& refCode);

    // A fresh reference code: a random value of 63 bits (at most
    // 9223372036854775807), in decimal, never "0" and never the code before.
    static std::string newRefCode();
    // Tests fix the source of the reference codes; an empty function puts the
    // system's random device back.
    static void setRefSource(std::function<uint64_t()> source);

    // What became of one exchange.
    struct Reply {
        enum class Kind {
            NoReply,       // no complete HTTP 200 answer, or an empty one: the card may still be charged
            Credited,      // "00" with a known face value
            UnknownValue,  // "00" whose face value is none of the six: nothing credited
            Refused,       // any other answer: counts as a failure
        };
        Kind kind = Kind::NoReply;
        int xu = 0;             // Credited only
        std::string faceValue;  // field 10, trimmed (Credited and UnknownValue)
        std::string code;       // field 0 as shown: short, printable ASCII only
        std::string status;     // the status line
    };
    // `language` 1 is English, any other Vietnamese, for the texts that carry
    // the reference code.
    static Reply read(const eng::HttpResponse& response, const std::string& refCode, int language);

    // The xu of a face value ("10000" .. "500000"); 0 for any other text.
    static int xuOf(const std::string& faceValue);
    // Without leading and trailing spaces, tabs, CR and LF.
    static std::string trim(const std::string& token);
    // Printable ASCII of `token`, at most kShownCodeBytes of it.
    static std::string shownCode(const std::string& token);
    // " Mã giao dịch: <ref>" or " Reference: <ref>".
    static std::string refSuffix(const std::string& refCode, int language);
};
