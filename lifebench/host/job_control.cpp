/*
 * Stops the process on SIGTSTP with the default action and marks the time until it continues as
 * stopped.
 */
#include "lifebench/host/job_control.h"

#include <pthread.h>
#include <signal.h>

#include <cerrno>

#include "lifebench/machine/stopped_time.h"

namespace lifebench::host::job_control {

void StopProcess() {
  machine::stopped_time::BeginStop();
  struct sigaction stop {
  }, ours{};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, &ours);
  sigset_t tstp, previous;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  raise(SIGTSTP);  // pending: SIGTSTP is blocked while its handler runs
  pthread_sigmask(SIG_UNBLOCK, &tstp, &previous);  // the process stops here
  // Puts back the caller's mask, which blocks SIGTSTP again inside a handler, before the handler
  // is reinstalled.
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
  machine::stopped_time::EndStop();
}

void PauseClockOnStop() {
  struct sigaction action {};
  action.sa_handler = [](int) {
    const int saved_errno = errno;
    StopProcess();
    errno = saved_errno;
  };
  sigemptyset(&action.sa_mask);
  // System calls that the signal interrupts are restarted where the system allows it, rather than
  // failing with EINTR.
  action.sa_flags = SA_RESTART;
  sigaction(SIGTSTP, &action, nullptr);
}

}  // namespace lifebench::host::job_control
