#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "esocial_sim/faults.h"

namespace httplib {
class SSLServer;
struct Request;
struct Response;
}  // namespace httplib

namespace esocial_sim {

class EsocialService;

struct ServerOptions {
    int port = 0;  // 0: a free port, see Server::port()
    std::filesystem::path certificateFile;      // PEM, the server's TLS certificate
    std::filesystem::path keyFile;              // PEM, its key in clear
    std::filesystem::path clientAuthorityFile;  // PEM, the CA client certificates must chain to
    std::filesystem::path schemaRoot;           // schema package, one folder per version
    std::filesystem::path databaseFile;         // SQLite, created when missing
    std::chrono::milliseconds processingDelay{0};
    Fault fault = Fault::None;
    std::chrono::milliseconds faultDelay{3000};  // of Fault::Delay
    bool earlyMonthDownloadRule = false;
};

// The local eSocial service over HTTPS on 127.0.0.1: TLS 1.2 only, client certificate required
// and checked against the client CA (unknown or expired certificates fail the handshake).
//
//   esocial_sim::Server server(options);
//   server.start();
//   int port = server.port();
//   server.setFault(esocial_sim::Fault::Timeout);
//   server.stop();
//
// Besides the four services it serves a control path, from 127.0.0.1 only:
// POST /controle/falha (body: a fault name) and POST /controle/atraso-processamento (body:
// seconds).
class Server {
  public:
    explicit Server(ServerOptions options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Listens and serves on a thread of its own. Throws std::runtime_error when the
    // certificates, the schemas or the database cannot be used, or the port is taken.
    void start();
    // Ends every pending answer (time-outs included) and the serving thread.
    void stop();
    int port() const { return port_; }

    void setFault(Fault fault);
    void setFaultDelay(std::chrono::milliseconds delay);
    void setProcessingDelay(std::chrono::milliseconds delay);

  private:
    void serveService(const httplib::Request& request, httplib::Response& response);
    void serveControl(const httplib::Request& request, httplib::Response& response);
    // Waits for the delay, or until stop(); false when stopping.
    bool waitFor(std::chrono::milliseconds delay);

    ServerOptions options_;
    std::unique_ptr<EsocialService> service_;
    std::unique_ptr<httplib::SSLServer> http_;
    std::thread thread_;
    int port_ = 0;

    std::atomic<Fault> fault_;
    std::atomic<long long> faultDelayMillis_;
    std::mutex waitMutex_;
    std::condition_variable wakeUp_;
    bool stopping_ = false;
};

}  // namespace esocial_sim
