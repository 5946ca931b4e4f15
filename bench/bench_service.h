#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "builders/user_prompt.h"
#include "esocial/esocial_component.h"
#include "esocial_sim/server.h"

namespace bench {

// The local eSocial service in this process, in a folder of its own, and a component of the
// representative employer pointed at it over TLS (restricted production), for the benchmarks
// that send and consult. The service processes a batch at its first consultation.
class BenchService {
  public:
    BenchService();
    ~BenchService();
    BenchService(const BenchService&) = delete;
    BenchService& operator=(const BenchService&) = delete;

    esocial::TeSocialComponent& component() { return component_; }

  private:
    std::filesystem::path folder_;
    std::unique_ptr<esocial_sim::Server> server_;
    esocial::TeSocialComponent component_;
};

// The messages of a screen, kept instead of shown: the last one tells how the work ended.
class SilentPrompt : public builders::UserPrompt {
  public:
    void message(const std::string& text) override { last = text; }
    std::string last;
};

}  // namespace bench
