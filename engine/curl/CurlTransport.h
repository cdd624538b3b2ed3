#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Http.h"

namespace eng {

// The network half of the HTTP client, on libcurl's multi interface. Nothing
// runs in between calls: every poll() (once a frame, on the main thread)
// moves the open transfers on without blocking and reports those that ended,
// so there are no threads and no locks.
//
// Every transfer is HTTPS only, verifies the peer's certificate chain and
// host name (an untrusted certificate ends in ConnectionFailed), never
// follows a redirect, never retries (nor reuses a connection, where libcurl
// would resend), always has both time-outs and stops reading at the reply
// cap. The reported errors are libcurl's short texts: no request data.
class CurlTransport : public HttpTransport {
public:
    CurlTransport();
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    void start(uint64_t id, const HttpRequest& request) override;
    void cancel(uint64_t id) override;
    std::vector<std::pair<uint64_t, HttpResponse>> poll() override;

    size_t running() const { return transfers_.size(); }

    struct Transfer;

private:
    void finish(uint64_t id, HttpResponse response);

    void* multi_ = nullptr;  // CURLM*
    std::map<uint64_t, std::unique_ptr<Transfer>> transfers_;
    std::vector<std::pair<uint64_t, HttpResponse>> ended_;
};

}  // namespace eng
