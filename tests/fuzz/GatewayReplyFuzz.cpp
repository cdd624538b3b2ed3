// A reply of the payment gateway replaced by the input: the first byte picks
// the transport's outcome, the HTTP status and the language, the rest is the
// body. Whatever it holds, only one of the six face values credits xu, and
// what is shown of the gateway's words is short printable text.
#include <string>

#include "economy/topup/CardCharge.h"
#include "fuzz/FuzzSupport.h"

namespace {

bool printable(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c > 0x7e) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input in(data, size);
    eng::HttpResponse response;
    response.result = (in.selector & 3) == 3 ? eng::HttpResponse::Result::TimedOut : eng::HttpResponse::Result::Answered;
    response.status = (in.selector & 4) ? 500 : 200;
    response.body = in.bytes;
    const int language = (in.selector >> 3) & 1;
    const CardCharge::Reply r = CardCharge::read(response, "1234567890123", language);

    using Kind = CardCharge::Reply::Kind;
    if (r.kind == Kind::Credited) {
        if (CardCharge::xuOf(r.faceValue) != r.xu || r.xu <= 0) fuzz::fail("credited without a known face value");
    } else if (r.xu != 0) {
        fuzz::fail("xu without a credit");
    }
    if (r.code.size() > CardCharge::kShownCodeBytes || !printable(r.code)) fuzz::fail("a shown code is not short text");
    if (r.kind == Kind::UnknownValue && (r.faceValue.size() > CardCharge::kShownCodeBytes || !printable(r.faceValue)))
        fuzz::fail("a shown face value is not short text");
    if (r.status.empty()) fuzz::fail("no status line");
    return 0;
}
