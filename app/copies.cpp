/*
 * Runs several machines at once by forking one child per copy and gathers their results through
 * pipes. RunCopies starts the copies; each child makes its run in RunCopy, writes the result as
 * JSON to its pipe and exits with the run's status. The parent then reads and reaps the copies in
 * the order they were started, adds up counts and rates, and writes the report if one was asked
 * for. While copies run, OnSignal reads the global list of their pids, so that list is sized
 * before the handlers go in and not resized until they are out.
 */
#include "app/copies.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/host_context.h"
#include "app/report.h"
#include "app/run.h"
#include "app/run_json.h"
#include "app/summary.h"
#include "lifebench/host/output_file.h"

namespace lifebench::app {
namespace {

using nlohmann::json;

// The copies still running, for a signal to end them with the parent.
std::vector<pid_t> g_copies;
// How many entries of g_copies hold a pid. It bounds the loop in OnSignal: an entry still at -1
// would make kill() signal every process it may reach.
volatile sig_atomic_t g_copies_started = 0;
struct sigaction g_previous_interrupt, g_previous_terminate;

// Passes the signal on to the copies, then puts back the earlier handling and raises the signal
// again. It is blocked while this runs, so the earlier handling takes it on return.
void OnSignal(int signal) {
  for (sig_atomic_t i = 0; i < g_copies_started; ++i)
    ::kill(g_copies[static_cast<std::size_t>(i)], signal);
  ::sigaction(signal, signal == SIGINT ? &g_previous_interrupt : &g_previous_terminate, nullptr);
  ::raise(signal);
}

// What a copy sends its parent: its figures and the machine it ran.
json ResultJson(const RunResult& r) {
  json j = RunFigures(r);
  j["mode"] = r.Mode;
  j["adapter"] = r.Adapter;
  j["monitor"] = r.Monitor;
  return j;
}

// The inverse of ResultJson. at() throws a json::exception for a missing field, which RunCopies
// takes to mean that the copy ended early.
RunResult ResultFrom(const json& j) {
  RunResult r = RunFromFigures(j);
  r.Mode = j.at("mode");
  r.Adapter = j.at("adapter");
  r.Monitor = j.at("monitor");
  return r;
}

// Why the options cannot go with several machines at once, or "".
std::string Refusal(const Options& options) {
  if (options.Runs > 1) return "--copies: goes with one run (no --runs)";
  if (options.Warmup > 0) return "--copies: goes with no --warmup";
  if (!options.Screenshot.empty() || !options.Record.empty())
    return "--copies: goes with no --screenshot or --record (which copy's?)";
  // Other display settings pass, and RunCopies then sets them to none.
  if (options.Display == host::monitor::MonitorKind::kWindow ||
      options.Display == host::monitor::MonitorKind::kTerminal)
    return "--copies: runs headless (--display=none)";
  return "";
}

// In the child: one run on `core` (or anywhere when negative), its result
// written to `fd`. Does not return.
[[noreturn]] void RunCopy(const Options& options, int core, int fd) {
  // A signal ends this copy alone, as it would end one run.
  sigaction(SIGINT, &g_previous_interrupt, nullptr);
  // The child inherits OnSignal and the pids of the copies before it; without the earlier handling
  // it would pass a signal on to them.
  sigaction(SIGTERM, &g_previous_terminate, nullptr);
  if (core >= 0) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(core, &set);
    sched_setaffinity(0, sizeof set, &set);
  }
  const RunResult result = RunOnce(options, "", "");
  const std::string text = ResultJson(result).dump();
  // One write may take only part of the text. If writing fails, the parent gets text that does not
  // parse and falls back on the exit status.
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  // _exit() does not flush stdio, so what the run left in the buffers has to go out here.
  std::fflush(nullptr);
  ::_exit(result.Status);
}

// Reads up to the end of the pipe, which comes only once no process holds its write end open.
std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

// A copy ended by a signal gets the status a shell would give: SIGTERM, 15, becomes 143.
int StatusOf(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
  return kHostRefused;
}

}  // namespace

int RunCopies(const Options& given) {
  if (const std::string refusal = Refusal(given); !refusal.empty()) {
    std::fprintf(stderr, "lifebench: %s (see --help)\n", refusal.c_str());
    return kUsageError;
  }
  Options options = given;
  options.Display = host::monitor::MonitorKind::kNone;
  const std::vector<int> cores = UsableCores();
  // All copies are pinned or none: with four usable cores, four copies get one each and five run
  // wherever the scheduler puts them.
  const bool pinned = static_cast<std::size_t>(options.Copies) <= cores.size();
  const auto copies = static_cast<std::size_t>(options.Copies);
  // Every copy's count goes out before its process ends: nothing buffered
  // here may be written twice by the children.
  std::fflush(nullptr);
  g_copies.assign(copies, -1);
  std::vector<int> reading(copies, -1), core_of(copies, -1);
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &g_previous_interrupt);
  sigaction(SIGTERM, &action, &g_previous_terminate);
  int status = 0;
  for (std::size_t k = 0; k < copies; ++k) {
    int fds[2];
    // A failure here or at the fork only stops further starts; the copies already running are
    // still collected below.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
      std::perror("lifebench: --copies: pipe");
      status = kNoFileDescriptor;
      break;
    }
    core_of[k] = pinned ? cores[k] : -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      RunCopy(options, core_of[k], fds[1]);
    }
    ::close(fds[1]);
    // The write end was closed just above in either case. The parent must not keep it, or ReadAll
    // would never see the end, and the next child would inherit it.
    if (pid < 0) {
      ::close(fds[0]);
      std::perror("lifebench: --copies: fork");
      status = kHostRefused;
      break;
    }
    g_copies[k] = pid;
    reading[k] = fds[0];
    // Raised last, so the handler finds a pid in each entry it counts.
    g_copies_started = static_cast<sig_atomic_t>(k + 1);
  }
  RunSet set;
  // Reads before it waits: a copy blocked on a full pipe would never exit. A copy that ends out of
  // turn leaves its text in the pipe until its turn comes.
  for (std::size_t k = 0; k < static_cast<std::size_t>(g_copies_started); ++k) {
    const std::string text = ReadAll(reading[k]);
    ::close(reading[k]);
    int wait_status = 0;
    while (::waitpid(g_copies[k], &wait_status, 0) < 0 && errno == EINTR) {
    }
    RunResult result;
    // Bad or empty text gives a discarded value, on which ResultFrom throws.
    const json j = json::parse(text, nullptr, false);
    try {
      result = ResultFrom(j);
    } catch (const json::exception&) {
      result.Status = StatusOf(wait_status);  // ended before it could say
    }
    // Keeps the first failure in starting order; one from pipe or fork above goes before them all.
    if (status == 0) status = result.Status;
    set.Runs.push_back(result);
  }
  sigaction(SIGINT, &g_previous_interrupt, nullptr);
  sigaction(SIGTERM, &g_previous_terminate, nullptr);
  g_copies_started = 0;

  long sum = 0;
  double rate = 0;
  for (const RunResult& r : set.Runs) {
    if (r.Status != 0) continue;
    sum += r.Count;
    // The copies ran side by side, so their rates add up: four at 500 make 2000.
    rate += GenerationsPerSecond(r);
  }
  // Withheld after a failure, when the sum would lack a copy; the line on standard error still
  // gives what was reached.
  if (status == 0) std::printf("%ld\r\n", sum);
  std::fflush(stdout);
  const std::string where = pinned ? (copies == 1 ? " on core " : " on cores ") + CoreList(core_of)
                                   : " (more than the usable cores: not pinned)";
  std::fprintf(stderr,
               "lifebench: %zu %s at once%s: sum %ld generations, %.1f generations per second\n",
               copies, copies == 1 ? "copy" : "copies", where.c_str(), sum, rate);
  if (!options.Report.empty()) {
    // The loop below relies on the report listing its runs in the order of set.Runs. An unpinned
    // copy's core is null.
    json report = ReportObject(options, set);
    for (std::size_t k = 0; k < set.Runs.size(); ++k)
      report["runs"][k]["core"] = core_of[k] >= 0 ? json(core_of[k]) : json(nullptr);
    report["rate"] = {
        {"copies", copies}, {"pinned", pinned}, {"sum", sum}, {"generations_per_second", rate}};
    const std::string text = ReportText(options.Report, report);
    std::string error;
    if (!host::WriteOutputFile(options.Report, text.data(), text.size(), error)) {
      std::fprintf(stderr, "lifebench: --report: %s\n", error.c_str());
      // A failed run's status is kept over the report's.
      if (status == 0) status = kReportNotWritten;
    }
  }
  return status;
}

}  // namespace lifebench::app
