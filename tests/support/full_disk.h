#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <cstdint>

namespace bw::testing {

// While alive, files of this process cannot grow past `bytes`: the kernel writes part of a
// write that crosses the limit and refuses the rest, as a disk running full does.
class FullDiskAt {
  public:
    explicit FullDiskAt(std::uintmax_t bytes) {
        struct ::sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &previous_);
        ::getrlimit(RLIMIT_FSIZE, &limit_);
        ::rlimit full = limit_;
        full.rlim_cur = static_cast<rlim_t>(bytes);
        ok_ = ::setrlimit(RLIMIT_FSIZE, &full) == 0;
    }
    ~FullDiskAt() {
        ::setrlimit(RLIMIT_FSIZE, &limit_);
        ::sigaction(SIGXFSZ, &previous_, nullptr);
    }
    FullDiskAt(const FullDiskAt&) = delete;
    FullDiskAt& operator=(const FullDiskAt&) = delete;

    bool ok() const { return ok_; }

  private:
    struct ::sigaction previous_ {};
    ::rlimit limit_{};
    bool ok_ = false;
};

}  // namespace bw::testing
