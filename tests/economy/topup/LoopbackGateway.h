#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <openssl/ssl.h>

// Keys and certificates made for one test run by Debian's openssl tool: a
// test CA with a server certificate for 127.0.0.1 and one for another host
// name, and a second CA that signed nothing the server shows.
struct TestCertificates {
    std::string dir;
    std::string caFile;       // signed both server certificates
    std::string otherCaFile;  // did not
    std::string serverCert, serverKey;
    std::string otherHostCert, otherHostKey;  // for gateway.example.invalid only
    bool ok = false;
    std::string error;

    static const TestCertificates& get();  // made once, removed at exit
};

// An HTTPS gateway on 127.0.0.1 in a thread of its own: it takes one
// connection at a time, reads one request and either answers it with a body
// or, while `silent`, never answers. Stopped and joined by its destructor.
class LoopbackGateway {
public:
    LoopbackGateway(const std::string& certFile, const std::string& keyFile);
    ~LoopbackGateway();
    LoopbackGateway(const LoopbackGateway&) = delete;
    LoopbackGateway& operator=(const LoopbackGateway&) = delete;

    bool listening() const { return fd_ >= 0; }
    int port() const { return port_; }
    void setReply(std::string body, int status = 200);
    void setSilent(bool on) { silent_ = on; }
    // Every request received, head and body as they came; a connection that
    // carried no byte after the handshake is none.
    std::vector<std::string> requests() const;
    int handshakesFailed() const { return failedHandshakes_; }

private:
    void run();
    void serve(int client);

    SSL_CTX* ctx_ = nullptr;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> silent_{false};
    std::atomic<int> failedHandshakes_{0};
    mutable std::mutex mutex_;
    std::string reply_ = "00";
    int status_ = 200;
    std::vector<std::string> requests_;
    std::thread thread_;
};
