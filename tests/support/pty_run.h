// Runs an executable on a pseudo-terminal of its own, as a user would from a
// shell: the pty is its controlling terminal and its standard input, output
// and error. The test reads everything it writes, sends it signals, and
// compares the terminal's settings and the escape sequences it wrote with
// how they were before.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace lifebench::testing_support {

class PtyRun {
 public:
  // Starts `argv` (argv[0] a path) with `env` added to this process's
  // environment. The terminal starts 160 x 50 with the settings of
  // InitialSettings().
  PtyRun(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env = {});
  ~PtyRun();
  PtyRun(const PtyRun&) = delete;
  PtyRun& operator=(const PtyRun&) = delete;

  // Cooked settings with a few unusual choices, so that a program that puts
  // back "sane" settings instead of the ones it found is caught.
  static termios InitialSettings();

  // Reads output until `text` has appeared (true) or the time is up (false).
  bool WaitForOutput(const std::string& text, std::chrono::milliseconds limit);
  // Reads output for the given time.
  void Drain(std::chrono::milliseconds time);
  void Signal(int signal);
  // Types `text` on the terminal.
  void Type(const std::string& text);
  // Gives the terminal a new size, as a terminal window resized does (the
  // foreground process group gets SIGWINCH).
  void Resize(unsigned short columns, unsigned short rows);
  // Waits for the end, reading output; false when the time is up (the child
  // is then killed).
  bool WaitForExit(std::chrono::milliseconds limit);
  // The same without reading: a terminal that has stopped taking output.
  bool WaitForExitUnread(std::chrono::milliseconds limit);

  // The status as a shell reports it: the exit status, or 128 + the signal
  // that ended the process.
  int ShellStatus() const { return shell_status_; }
  const std::string& Output() const { return output_; }
  // The terminal's settings now (the pty's slave side).
  termios Settings() const;
  // Changes them, as another program on the terminal (a shell) would.
  void SetSettings(const termios& settings);
  pid_t Pid() const { return pid_; }

 private:
  void ReadFor(std::chrono::steady_clock::time_point until, const std::string* text);

  pid_t pid_ = -1;
  int master_ = -1;
  int slave_ = -1;
  bool exited_ = false;
  int shell_status_ = -1;
  std::string output_;
};

// Where the first cell of a picture (a braille cell, U+2800 to U+28FF, or a
// half block) lies in the output from `from` on; npos when there is none.
size_t FindPictureCell(const std::string& out, size_t from = 0);
// The number of picture cells in the output from `from` on.
size_t CountPictureCells(const std::string& out, size_t from = 0);

// True when the two settings agree in every flag and control character.
bool SameSettings(const termios& a, const termios& b, std::string& difference);

// What a terminal is left in after the escape sequences in `output`: the
// private modes (ESC [ ? n h / l) that differ from a fresh terminal's (only
// ?25, the cursor, starts set), and whether character attributes (ESC [ ... m)
// are left other than the default. Empty when nothing is left changed.
std::string LeftChanged(const std::string& output);

}  // namespace lifebench::testing_support
