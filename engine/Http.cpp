/*
 * Pairs each request with one completion, whatever the transport reports. send files the
 * completion under a new handle and starts the transfer; deliver collects the ended transfers and
 * calls only the completions still on file. An entry in pending_ is therefore what decides whether
 * a report counts. Two text helpers prepare URLs for the log and values for a form body.
 */
#include "engine/Http.h"

namespace eng {

void OfflineTransport::start(uint64_t id, const HttpRequest& request) {
    HttpResponse r;
    r.result = HttpResponse::Result::ConnectionFailed;
    r.tag = request.tag;
    r.error = "no network transport";
    ended_.emplace_back(id, std::move(r));
}

void OfflineTransport::cancel(uint64_t id) {
    std::erase_if(ended_, [id](const auto& e) { return e.first == id; });
}

std::vector<std::pair<uint64_t, HttpResponse>> OfflineTransport::poll() { return std::exchange(ended_, {}); }

HttpClient::HttpClient() : transport_(std::make_unique<OfflineTransport>()) {}

void HttpClient::setTransport(std::unique_ptr<HttpTransport> t) {
    // The entries stay in pending_, so these requests can still be cancelled before deliver
    // reports them; deliver also fills in the tag.
    for (const auto& [h, entry] : pending_) {
        HttpResponse r;
        r.result = HttpResponse::Result::ConnectionFailed;
        r.error = "transport replaced";
        orphaned_.emplace_back(h, std::move(r));
    }
    transport_ = t ? std::move(t) : std::make_unique<OfflineTransport>();
}

HttpClient::Handle HttpClient::send(const HttpRequest& request, Done done) {
    Handle h = next_++;
    // Filed before the transfer starts, under a handle that is not used twice, so a late report
    // cannot reach a newer request.
    pending_[h] = {request.tag, std::move(done)};
    transport_->start(h, request);
    return h;
}

void HttpClient::cancel(Handle h) {
    if (pending_.erase(h)) transport_->cancel(h);
}

void HttpClient::deliver() {
    // Works on a local list because completions may send, cancel or replace the transport, which
    // changes the members.
    std::vector<std::pair<Handle, HttpResponse>> ended = std::exchange(orphaned_, {});
    for (auto& report : transport_->poll()) ended.push_back(std::move(report));
    for (auto& [h, response] : ended) {
        auto it = pending_.find(h);
        if (it == pending_.end()) continue;  // cancelled, or already completed
        Done done = std::move(it->second.second);
        if (response.tag.empty()) response.tag = it->second.first;
        // Removed before the call, so a repeated report finds nothing and the completion sees its
        // own request as no longer pending.
        pending_.erase(it);
        if (done) done(response);
    }
}

void HttpClient::beginFrame(double) { deliver(); }

std::string urlForLog(const std::string& url) {
    size_t cut = url.find_first_of("?#");
    std::string out = url.substr(0, cut);
    // Credentials in the authority ("user:pass@host") never reach the log.
    size_t scheme = out.find("://");
    size_t from = scheme == std::string::npos ? 0 : scheme + 3;
    size_t slash = out.find('/', from);
    // Searching back from the first slash finds the last '@' of the authority, and an '@' in the
    // path is left alone.
    size_t at = out.rfind('@', slash == std::string::npos ? out.size() : slash);
    if (at != std::string::npos && at >= from) out.erase(from, at + 1 - from);
    return out;
}

std::string formEncode(const std::string& value) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size() * 3);
    // Unsigned, so that bytes from 0x80 up give valid indexes into kHex: the bytes C3 A9 become
    // "%C3%A9".
    for (unsigned char c : value) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~';
        if (plain) out += static_cast<char>(c);
        else if (c == ' ') out += '+';
        else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

}  // namespace eng
