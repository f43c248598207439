#include "app/kept_runs.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace lifebench::app {
namespace {

// What the handler uses; never changed once published, and freed only when
// the handler cannot have started on it (see Publish).
struct Kept {
  std::string Message;
  std::string Prepared;  // the hidden report file; empty: none
};

std::atomic<Kept*> g_kept{nullptr};
std::atomic<bool> g_ending{false};
const char* g_report_path = nullptr;
struct sigaction g_previous_interrupt, g_previous_terminate;

void OnSignal(int signal) {
  g_ending = true;
  const Kept* kept = g_kept.load();
  if (kept != nullptr) {
    if (!kept->Prepared.empty() && g_report_path != nullptr)
      ::rename(kept->Prepared.c_str(), g_report_path);
    for (std::size_t done = 0; done < kept->Message.size();) {
      const ssize_t n =
          ::write(STDERR_FILENO, kept->Message.data() + done, kept->Message.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
  }
  // The handling from before goes on (the removal of temporary files, then
  // the default end): the signal is blocked while this runs and taken again
  // by it on return.
  ::sigaction(signal, signal == SIGINT ? &g_previous_interrupt : &g_previous_terminate, nullptr);
  ::raise(signal);
}

// Makes `next` the one a signal uses. The one before is freed unless a
// handler has begun meanwhile: a handler that began earlier set g_ending
// before reading g_kept, so a false g_ending here means it read `next`.
// With a handler under way this thread stops: the process is ending.
void Publish(Kept* next) {
  Kept* previous = g_kept.exchange(next);
  if (g_ending.load()) {
    for (;;) ::pause();
  }
  if (previous == nullptr) return;
  if (!previous->Prepared.empty()) ::unlink(previous->Prepared.c_str());
  delete previous;
}

bool WriteAll(int fd, const std::string& text) {
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

KeptRuns::KeptRuns(std::string report_path) : report_path_(std::move(report_path)) {
  g_ending = false;
  g_report_path = report_path_.empty() ? nullptr : report_path_.c_str();
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGINT);
  sigaddset(&action.sa_mask, SIGTERM);
  sigaction(SIGINT, &action, &g_previous_interrupt);
  sigaction(SIGTERM, &action, &g_previous_terminate);
}

KeptRuns::~KeptRuns() {
  sigaction(SIGINT, &g_previous_interrupt, nullptr);
  sigaction(SIGTERM, &g_previous_terminate, nullptr);
  Publish(nullptr);
  g_report_path = nullptr;
}

bool KeptRuns::Keep(const std::string& message, const std::string& report, std::string& error) {
  auto* next = new Kept{message, {}};
  bool kept = true;
  if (!report_path_.empty()) {
    // A short name of its own: the report's name may take all NAME_MAX bytes.
    const std::size_t slash = report_path_.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : report_path_.substr(0, slash + 1);
    const std::string prepared =
        folder + ".lifebench-kept." + std::to_string(::getpid()) + "." + std::to_string(++serial_);
    const int fd = ::open(prepared.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // A file it will replace keeps its mode, as when the report is written whole.
    struct stat existing {};
    if (fd >= 0 && ::stat(report_path_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
      ::fchmod(fd, existing.st_mode & 07777);
    if (fd < 0) {
      error = prepared + ": " + std::strerror(errno);
      kept = false;
    } else {
      const bool written = WriteAll(fd, report) && ::fsync(fd) == 0;
      const int saved = errno;
      ::close(fd);
      if (written) {
        next->Prepared = prepared;
      } else {
        ::unlink(prepared.c_str());
        error = prepared + ": " + std::strerror(saved);
        kept = false;
      }
    }
  }
  Publish(next);
  return kept;
}

}  // namespace lifebench::app
