#include "services/cloudd/CloudServer.hpp"

#include <httplib.h>

#include "platform/services/cloud/CloudRules.hpp"
#include "platform/services/cloud/CloudService.hpp"

namespace {
constexpr std::string_view kBearer = "Bearer ";
}

CloudServer::CloudServer(CloudService& service) : server_(std::make_unique<httplib::Server>()) {
    server_->set_payload_max_length(cloud::kMaxRecordBytes + 1024);
    server_->set_read_timeout(10, 0);
    server_->set_write_timeout(10, 0);
    auto handler = [&service](const httplib::Request& req, httplib::Response& res) {
        CloudRequest request;
        request.method = req.method;
        request.path = req.path;
        request.body = req.body;
        const std::string auth = req.get_header_value("Authorization");
        if (auth.size() <= kBearer.size() + cloud::kTokenLength && auth.compare(0, kBearer.size(), kBearer) == 0)
            request.token = auth.substr(kBearer.size());
        const CloudResponse answer = service.Handle(request);
        res.status = answer.status;
        if (answer.retryAfterSeconds > 0) res.set_header("Retry-After", std::to_string(answer.retryAfterSeconds));
        res.set_content(answer.body, "application/json");
    };
    server_->Get(".*", handler);
    server_->Post(".*", handler);
    server_->Put(".*", handler);
    server_->Delete(".*", handler);
}

CloudServer::~CloudServer() { Stop(); }

int CloudServer::Bind(const std::string& host, int port) {
    if (port == 0) return server_->bind_to_any_port(host);
    return server_->bind_to_port(host, port) ? port : -1;
}

bool CloudServer::Listen() { return server_->listen_after_bind(); }

void CloudServer::Start() {
    ended_ = false;
    thread_ = std::thread([this] {
        server_->listen_after_bind();
        ended_ = true;
    });
    // Once running, Stop() is sure to end the loop.
    while (!server_->is_running() && !ended_) std::this_thread::yield();
}

void CloudServer::Stop() {
    server_->stop();
    if (thread_.joinable()) thread_.join();
}
