#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Stage.h"

namespace eng {

// One HTTP exchange. The client never retries it and never follows a redirect.
struct HttpRequest {
    std::string url;
    std::string method = "POST";       // "POST" sends `body`; "GET" sends none
    std::string body;                  // bytes as they go on the wire
    std::vector<std::string> headers;  // "Name: value"
    std::string tag;                   // handed back in the response
    long connectTimeoutSeconds = 15;   // always set: a stalled peer ends in TimedOut
    long timeoutSeconds = 60;          // the whole exchange
    size_t maxReplyBytes = 4096;       // a longer reply ends in TooLarge, its bytes dropped
    // A PEM bundle that replaces the system's trusted roots; "" for the system's.
    // Peer and host-name verification are always on; there is no switch.
    std::string caFile;
};

struct HttpResponse {
    enum class Result {
        Answered,          // a complete reply: `status` and `body` are the server's
        TimedOut,          // connect or whole-exchange time-out
        ConnectionFailed,  // no connection, TLS refused (an untrusted certificate), reset
        TooLarge,          // the reply passed maxReplyBytes
        Malformed,         // not an HTTP reply, or a request the transport refused
    };
    Result result = Result::ConnectionFailed;
    int status = 0;     // HTTP status; 0 unless Answered
    std::string body;   // empty unless Answered
    std::string tag;
    std::string error;  // a short reason for the log; never holds request data
    bool answered() const { return result == Result::Answered; }
};

// The library half: carries transfers out and reports them when polled. Runs
// on the main thread (calls) and may work elsewhere in between; it need not
// guard against duplicate or late reports: the client drops them.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    virtual void start(uint64_t id, const HttpRequest& request) = 0;
    // Drops the transfer; its report, if one still comes, is ignored.
    virtual void cancel(uint64_t id) = 0;
    // Transfers that ended since the last poll.
    virtual std::vector<std::pair<uint64_t, HttpResponse>> poll() = 0;
};

// Without a network transport every request fails to connect, on the next frame.
class OfflineTransport : public HttpTransport {
public:
    void start(uint64_t id, const HttpRequest& request) override;
    void cancel(uint64_t id) override;
    std::vector<std::pair<uint64_t, HttpResponse>> poll() override;

private:
    std::vector<std::pair<uint64_t, HttpResponse>> ended_;
};

// The stage's HTTP client (an engine module, so Stage::reset drops every
// transfer and puts the offline transport back).
//
// send() returns at once. Each request gets exactly one completion, called
// on the main thread at the start of a frame (Stage::advance), never inside
// send() itself; reports the transport repeats or sends after the end are
// dropped. cancel() guarantees the completion is never called, so an owner
// that cancels its request in its destructor never hears of it after it is
// gone. The completion may send or cancel requests.
class HttpClient : public Stage::Module {
public:
    using Done = std::function<void(const HttpResponse&)>;
    using Handle = uint64_t;  // 0 is never a request

    HttpClient();
    // Replaces the transport (null: the offline one). Requests of the old one
    // can no longer end there: each fails to connect on the next frame.
    void setTransport(std::unique_ptr<HttpTransport> t);
    HttpTransport& transport() { return *transport_; }

    Handle send(const HttpRequest& request, Done done);
    void cancel(Handle h);
    bool pending(Handle h) const { return pending_.count(h) != 0; }
    size_t pendingCount() const { return pending_.size(); }

    // Delivers what the transport reports; Stage::advance calls it every frame.
    void deliver();
    void beginFrame(double dt) override;

private:
    std::unique_ptr<HttpTransport> transport_;
    std::map<Handle, std::pair<std::string, Done>> pending_;  // handle -> (tag, completion)
    std::vector<std::pair<Handle, HttpResponse>> orphaned_;    // left behind by a replaced transport
    Handle next_ = 1;
};

inline HttpClient& http() { return Stage::get().module<HttpClient>(); }

// "scheme://host[:port]/path" without its query, for the log.
std::string urlForLog(const std::string& url);

// Percent-encoding of one application/x-www-form-urlencoded value: letters,
// digits and "-._~" stay, a space becomes "+", every other byte "%XX".
std::string formEncode(const std::string& value);

}  // namespace eng
