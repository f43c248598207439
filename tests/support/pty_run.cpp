/*
 * Starts a child on a pseudo-terminal, gathers what it writes and checks the state it leaves the
 * terminal in. The constructor forks the child onto the slave side; WaitForOutput, Drain and
 * WaitForExit then read the master side through ReadFor, which also reaps the child when it ends.
 * The exited_ flag records that the child has been reaped, after which it is not waited for again.
 * The free functions work on output or settings already collected.
 */
#include "support/pty_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <stdexcept>
#include <thread>

namespace lifebench::testing_support {

using Clock = std::chrono::steady_clock;

termios PtyRun::InitialSettings() {
  termios t{};
  t.c_iflag = ICRNL | IXON | IXANY | IUTF8;
  t.c_oflag = OPOST | ONLCR;
  t.c_cflag = CS8 | CREAD | HUPCL;
  t.c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK | IEXTEN;  // no ECHOCTL
  t.c_cc[VINTR] = 3;
  t.c_cc[VQUIT] = 28;
  t.c_cc[VERASE] = 8;  // ^H rather than DEL
  t.c_cc[VKILL] = 21;
  t.c_cc[VEOF] = 4;
  t.c_cc[VSUSP] = 26;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  cfsetispeed(&t, B38400);
  cfsetospeed(&t, B38400);
  return t;
}

PtyRun::PtyRun(const std::vector<std::string>& argv,
               const std::map<std::string, std::string>& env) {
  termios settings = InitialSettings();
  winsize size{};
  size.ws_col = 160;
  size.ws_row = 50;
  if (openpty(&master_, &slave_, nullptr, &settings, &size) != 0)
    throw std::runtime_error("openpty failed");
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    // An inherited entry whose name env also sets is left out, so the new value appended below is
    // the only one: for TERM=dumb the part before the equals sign, TERM, is looked up.
    if (env.count(entry.substr(0, entry.find('='))) == 0) environment.push_back(entry);
  }
  for (const auto& [name, value] : env) environment.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);

  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // A session of its own with the pty as controlling terminal, in the
    // foreground, with default signal handling, as a shell starts a command.
    setsid();
    // Only a session leader without a terminal can take one, so this has to follow setsid.
    ioctl(slave_, TIOCSCTTY, 0);
    dup2(slave_, 0);
    dup2(slave_, 1);
    dup2(slave_, 2);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) signal(s, SIG_DFL);
    execve(args[0], args.data(), envp.data());
    _exit(127);
  }
}

PtyRun::~PtyRun() {
  // A reaped pid may already belong to another process, so it must not be signalled.
  if (!exited_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  close(master_);
  close(slave_);
}

// Returns when the text is in the output, when the time is up, or when the child has ended and a
// poll finds nothing more to read. The search covers the output since the start, so text that came
// earlier matches at once.
void PtyRun::ReadFor(Clock::time_point until, const std::string* text) {
  char buffer[65536];
  for (;;) {
    if (text != nullptr && output_.find(*text) != std::string::npos) return;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    if (left.count() <= 0) return;
    pollfd p{master_, POLLIN, 0};
    // This process keeps the slave open, so the master reports no hang-up when the child ends;
    // waits of at most 50 ms let waitpid below notice the end instead.
    int ready = poll(&p, 1, static_cast<int>(std::min<long>(left.count(), 50)));
    if (ready > 0 && (p.revents & POLLIN) != 0) {
      ssize_t n = read(master_, buffer, sizeof buffer);
      if (n > 0) output_.append(buffer, static_cast<size_t>(n));
    }
    // Tested before waitpid, so after the end is noticed the loop polls again, time permitting,
    // and picks up output still in the pty.
    if (exited_ && (ready <= 0 || (p.revents & POLLIN) == 0)) return;
    if (!exited_) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        shell_status_ = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
      }
    }
  }
}

bool PtyRun::WaitForOutput(const std::string& text, std::chrono::milliseconds limit) {
  ReadFor(Clock::now() + limit, &text);
  return output_.find(text) != std::string::npos;
}

void PtyRun::Drain(std::chrono::milliseconds time) { ReadFor(Clock::now() + time, nullptr); }

void PtyRun::Signal(int signal) { kill(pid_, signal); }

// Bytes written to the master pass through the line settings as keystrokes do: with the initial
// settings a byte 3 raises SIGINT in the foreground process group.
void PtyRun::Type(const std::string& text) {
  if (write(master_, text.data(), text.size()) < 0) throw std::runtime_error("typing failed");
}

void PtyRun::Resize(unsigned short columns, unsigned short rows) {
  winsize size{};
  size.ws_col = columns;
  size.ws_row = rows;
  if (ioctl(master_, TIOCSWINSZ, &size) != 0) throw std::runtime_error("resize failed");
}

bool PtyRun::WaitForExit(std::chrono::milliseconds limit) {
  auto until = Clock::now() + limit;
  while (!exited_ && Clock::now() < until) ReadFor(std::min(until, Clock::now() + limit), nullptr);
  if (exited_) {
    // What is still buffered in the pty.
    ReadFor(Clock::now() + std::chrono::milliseconds(100), nullptr);
    return true;
  }
  kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  exited_ = true;
  shell_status_ = -1;
  return false;
}

bool PtyRun::WaitForExitUnread(std::chrono::milliseconds limit) {
  auto until = Clock::now() + limit;
  while (!exited_ && Clock::now() < until) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      exited_ = true;
      shell_status_ = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  // A limit of zero skips the reading loop in WaitForExit, so a child still running here is killed
  // at once.
  return exited_ || WaitForExit(std::chrono::milliseconds(0));
}

termios PtyRun::Settings() const {
  termios t{};
  tcgetattr(slave_, &t);
  return t;
}

size_t FindPictureCell(const std::string& out, size_t from) {
  // In UTF-8 U+2800 is E2 A0 80 and U+28FF is E2 A3 BF, so after E2 a second byte of A0 to A3 is
  // enough to tell a braille cell; the half block U+2584 is compared whole.
  for (size_t at = out.find('\xE2', from); at != std::string::npos; at = out.find('\xE2', at + 1)) {
    if (at + 2 >= out.size()) break;
    auto second = static_cast<unsigned char>(out[at + 1]);
    if ((second >= 0xA0 && second <= 0xA3) || out.compare(at, 3, "\u2584") == 0) return at;
  }
  return std::string::npos;
}

size_t CountPictureCells(const std::string& out, size_t from) {
  size_t n = 0;
  for (size_t at = FindPictureCell(out, from); at != std::string::npos;
       at = FindPictureCell(out, at + 3))
    ++n;
  return n;
}

void PtyRun::SetSettings(const termios& settings) { tcsetattr(slave_, TCSANOW, &settings); }

bool SameSettings(const termios& a, const termios& b, std::string& difference) {
  difference.clear();
  auto flags = [&](const char* name, tcflag_t x, tcflag_t y) {
    if (x != y)
      difference +=
          std::string(name) + " " + std::to_string(x) + " became " + std::to_string(y) + "; ";
  };
  flags("c_iflag", a.c_iflag, b.c_iflag);
  flags("c_oflag", a.c_oflag, b.c_oflag);
  flags("c_cflag", a.c_cflag, b.c_cflag);
  flags("c_lflag", a.c_lflag, b.c_lflag);
  for (int i = 0; i < NCCS; ++i)
    if (a.c_cc[i] != b.c_cc[i])
      difference += "c_cc[" + std::to_string(i) + "] " + std::to_string(a.c_cc[i]) + " became " +
                    std::to_string(b.c_cc[i]) + "; ";
  return difference.empty();
}

// Replays the sequences over a set of modes that starts with just 25. For example, ESC [ ? 1049 h
// followed by ESC [ ? 25 l leaves only 1049 in the set, which is reported as a hidden cursor and a
// private mode still set.
std::string LeftChanged(const std::string& output) {
  std::set<int> set_modes = {25};
  bool attributes = false;
  for (size_t i = 0; i + 1 < output.size(); ++i) {
    if (output[i] != '\x1b' || output[i + 1] != '[') continue;
    size_t j = i + 2;
    bool is_private = j < output.size() && output[j] == '?';
    if (is_private) ++j;
    size_t params = j;
    while (j < output.size() && ((output[j] >= '0' && output[j] <= '9') || output[j] == ';')) ++j;
    if (j >= output.size()) break;
    std::string p = output.substr(params, j - params);
    char final = output[j];
    if (is_private && (final == 'h' || final == 'l')) {
      // One sequence may carry several modes: 1000;1006 yields 1000 from position 0 and 1006 from
      // position 5, and position 10 ends the loop.
      for (size_t k = 0; k <= p.size();) {
        size_t end = p.find(';', k);
        if (end == std::string::npos) end = p.size();
        int mode = std::atoi(p.substr(k, end - k).c_str());
        if (final == 'h')
          set_modes.insert(mode);
        else
          set_modes.erase(mode);
        k = end + 1;
      }
    } else if (!is_private && final == 'm') {
      // Only a reset on its own (ESC [ m or ESC [ 0 m) leaves the defaults;
      // anything else may leave an attribute or a colour on.
      attributes = !(p.empty() || p == "0");
    }
    i = j;
  }
  std::string left;
  if (set_modes.count(25) == 0) left += "cursor hidden (?25l); ";
  for (int mode : set_modes)
    if (mode != 25) left += "private mode ?" + std::to_string(mode) + " still set; ";
  if (attributes) left += "character attributes not reset; ";
  return left;
}

}  // namespace lifebench::testing_support
