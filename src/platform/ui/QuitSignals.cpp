/*
 * A signal handler for SIGTERM and SIGINT only sets a flag. The previous actions are restored when
 * the scope ends, and TakeQuitSignal reads the flag and clears it.
 */
#include "platform/ui/QuitSignals.h"

#include <csignal>

namespace plat {

namespace {
volatile std::sig_atomic_t g_quitSignal = 0;

void NoteQuitSignal(int) { g_quitSignal = 1; }
}  // namespace

TQuitSignalScope::TQuitSignalScope() {
  struct sigaction sa {};
  sa.sa_handler = NoteQuitSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTERM, &sa, &savedTerm_);
  sigaction(SIGINT, &sa, &savedInterrupt_);
}

TQuitSignalScope::~TQuitSignalScope() {
  sigaction(SIGTERM, &savedTerm_, nullptr);
  sigaction(SIGINT, &savedInterrupt_, nullptr);
}

bool TakeQuitSignal() {
  if (!g_quitSignal) return false;
  // Signals that arrive between two calls set the same flag, so they give a single true.
  g_quitSignal = 0;
  return true;
}

}  // namespace plat
