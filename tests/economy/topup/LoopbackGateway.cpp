/*
 * Provides a local HTTPS server and its certificates for tests of the top-up. The certificates are
 * made once per process with the openssl command and removed at exit. The constructor opens the
 * port and starts a thread; run() waits for connections and serve() takes each through handshake,
 * request and reply. The reply and the recorded requests are shared with the test's thread under
 * mutex_, while the stop and silent flags and the failure count are atomic. Waits are short or
 * repeated so that the destructor can stop and join the thread.
 */
#include "economy/topup/LoopbackGateway.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Succeeds only on exit status 0. The command's output is discarded, so error keeps the command
// itself.
bool run(const std::string& command, std::string& error) {
    if (std::system((command + " >/dev/null 2>&1").c_str()) == 0) return true;
    error = "failed: " + command;
    return false;
}

bool makeCertificates(TestCertificates& c) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zendra-tls-XXXXXX").string();
    // mkdtemp replaces the six X in place, so tmpl holds the real directory name afterwards.
    if (!mkdtemp(tmpl.data())) return false;
    c.dir = tmpl;
    const std::string d = c.dir + "/";
    // The client connects by address, so the certificate needs an IP entry; the other one names
    // just a DNS host and must fail the host check for 127.0.0.1.
    std::ofstream(d + "server.ext") << "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n";
    // The keys are written without a passphrase (-nodes), so no step stops to ask for one.
    const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    c.caFile = d + "ca.pem";
    c.otherCaFile = d + "other-ca.pem";
    c.serverCert = d + "server.pem";
    c.serverKey = d + "server.key";
    c.otherHostCert = d + "other-host.pem";
    c.otherHostKey = d + "other-host.key";
    std::ofstream(d + "other-host.ext") << "subjectAltName=DNS:gateway.example.invalid\nbasicConstraints=CA:FALSE\n";
    // The order matters: the CA has to exist before it signs the two requests. The chain ends at
    // the first command that fails, and error then names that one.
    return run("openssl req -x509" + ec + " -keyout " + d + "ca.key -out " + c.caFile +
                   " -days 2 -subj /CN=Zendra-Test-CA", c.error) &&
           run("openssl req -x509" + ec + " -keyout " + d + "other-ca.key -out " + c.otherCaFile +
                   " -days 2 -subj /CN=Zendra-Other-CA", c.error) &&
           run("openssl req" + ec + " -keyout " + c.serverKey + " -out " + d + "server.csr -subj /CN=127.0.0.1",
               c.error) &&
           run("openssl x509 -req -in " + d + "server.csr -CA " + c.caFile + " -CAkey " + d +
                   "ca.key -CAcreateserial -days 2 -extfile " + d + "server.ext -out " + c.serverCert,
               c.error) &&
           run("openssl req" + ec + " -keyout " + c.otherHostKey + " -out " + d +
                   "other-host.csr -subj /CN=gateway.example.invalid",
               c.error) &&
           run("openssl x509 -req -in " + d + "other-host.csr -CA " + c.caFile + " -CAkey " + d +
                   "ca.key -CAcreateserial -days 2 -extfile " + d + "other-host.ext -out " + c.otherHostCert,
               c.error);
}

}  // namespace

const TestCertificates& TestCertificates::get() {
    static TestCertificates certs = [] {
        TestCertificates c;
        c.ok = makeCertificates(c);
        // run() fills error for a failed command, so an empty one means the directory could not be
        // made.
        if (!c.ok && c.error.empty()) c.error = "no temporary directory";
        return c;
    }();
    // Constructed after certs and therefore destroyed before it, so certs.dir is still valid when
    // the directory is removed.
    static struct Cleanup {
        ~Cleanup() {
            std::error_code ec;
            if (!certs.dir.empty()) std::filesystem::remove_all(certs.dir, ec);
        }
    } cleanup;
    return certs;
}

LoopbackGateway::LoopbackGateway(const std::string& certFile, const std::string& keyFile) {
    std::signal(SIGPIPE, SIG_IGN);  // a client that hung up must not end the test run
    ctx_ = SSL_CTX_new(TLS_server_method());
    // On any failure here or below fd_ is -1 and no thread starts; listening() then tells the test
    // so.
    if (!ctx_ || SSL_CTX_use_certificate_chain_file(ctx_, certFile.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(ctx_, keyFile.c_str(), SSL_FILETYPE_PEM) != 1)
        return;
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one; getsockname() below reads back which.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 4) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        return;
    }
    port_ = ntohs(addr.sin_port);
    // Started last, because run() uses fd_ and ctx_ without a lock.
    thread_ = std::thread([this] { run(); });
}

LoopbackGateway::~LoopbackGateway() {
    stop_ = true;
    // The thread still uses the socket and the context, so both are released after the join.
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
    if (ctx_) SSL_CTX_free(ctx_);
}

void LoopbackGateway::setReply(std::string body, int status) {
    std::lock_guard<std::mutex> lock(mutex_);
    reply_ = std::move(body);
    status_ = status;
}

std::vector<std::string> LoopbackGateway::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void LoopbackGateway::run() {
    while (!stop_) {
        pollfd p{fd_, POLLIN, 0};
        // Wakes every 20 ms without a connection to look at stop_ again.
        if (::poll(&p, 1, 20) <= 0) continue;
        int client = ::accept(fd_, nullptr, nullptr);
        if (client < 0) continue;
        serve(client);
        ::close(client);
    }
}

void LoopbackGateway::serve(int client) {
    SSL* ssl = SSL_new(ctx_);
    SSL_set_fd(ssl, client);
    // Blocking reads with a short time-out, so a stop is seen soon.
    timeval tv{0, 50 * 1000};
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    int accepted = -1;
    // A read time-out shows up as WANT_READ and the handshake is tried again; any other error,
    // such as a client that rejects the certificate, ends it.
    while (!stop_ && (accepted = SSL_accept(ssl)) <= 0) {
        int e = SSL_get_error(ssl, accepted);
        if (e != SSL_ERROR_WANT_READ && e != SSL_ERROR_WANT_WRITE) break;
    }
    if (accepted != 1) {
        ++failedHandshakes_;
        SSL_free(ssl);
        // OpenSSL keeps its errors in a queue per thread; one left over could make SSL_get_error()
        // misjudge the next connection.
        ERR_clear_error();
        return;
    }
    std::string in;
    // npos stands for a length not known yet; it is replaced once the head has arrived in full.
    size_t want = std::string::npos;
    char buffer[4096];
    while (!stop_ && in.size() != want) {
        int n = SSL_read(ssl, buffer, sizeof buffer);
        if (n <= 0) {
            int e = SSL_get_error(ssl, n);
            if (e == SSL_ERROR_WANT_READ || (e == SSL_ERROR_SYSCALL && (errno == EAGAIN || errno == EWOULDBLOCK))) {
                ERR_clear_error();
                continue;
            }
            break;
        }
        in.append(buffer, static_cast<size_t>(n));
        size_t head = in.find("\r\n\r\n");
        if (head != std::string::npos && want == std::string::npos) {
            size_t at = in.find("Content-Length: ");
            size_t length = at != std::string::npos && at < head ? std::strtoul(in.c_str() + at + 16, nullptr, 10) : 0;
            // The whole size is head, blank line and body: with the blank line found at 100 and a
            // length of 20, it is 100 + 4 + 20 = 124 bytes. Without a Content-Length in the head
            // the body counts as empty.
            want = head + 4 + length;
        }
    }
    if (in.empty()) {  // a client that hung up after the handshake sent nothing
        SSL_free(ssl);
        ERR_clear_error();
        return;
    }
    {
        // Recorded before the silent wait, so a test can see a request that gets no answer.
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(in);
    }
    while (!stop_ && silent_) ::usleep(20 * 1000);  // holds the connection open, answers nothing
    if (!stop_) {
        std::string body;
        int status;
        {
            // Copies the reply under the lock and sends it after release, so a slow client does
            // not hold up setReply() or requests().
            std::lock_guard<std::mutex> lock(mutex_);
            body = reply_;
            status = status_;
        }
        std::string out = "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Error") +
                          "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
                          "\r\nConnection: close\r\n\r\n" + body;
        SSL_write(ssl, out.data(), static_cast<int>(out.size()));
        SSL_shutdown(ssl);
    }
    SSL_free(ssl);
    ERR_clear_error();
}
