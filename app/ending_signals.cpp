/*
 * Cleans up temporary output files on an ending signal, then raises the signal again under its
 * default handling.
 */
#include "app/ending_signals.h"

#include <signal.h>

#include "lifebench/host/output_file.h"

namespace lifebench::app {
namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void OnEndingSignal(int signal) {
  host::RemoveTemporaryFiles();
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  raise(signal);
}

}  // namespace

void RemoveTemporaryFilesOnEndingSignals() {
  struct sigaction action {};
  action.sa_handler = OnEndingSignal;
  sigemptyset(&action.sa_mask);
  // Blocks all four during the handler, so a second signal cannot interrupt the removal.
  for (int signal : kEndingSignals) sigaddset(&action.sa_mask, signal);
  for (int signal : kEndingSignals) sigaction(signal, &action, nullptr);
}

}  // namespace lifebench::app
