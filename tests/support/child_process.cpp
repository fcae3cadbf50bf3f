/*
 * Forks a child to run the body, then polls it every 5 ms until it exits or the deadline passes;
 * on timeout or a wait error it kills and reaps the child and returns -1.
 */
#include "support/child_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

int RunInChildWithin(int seconds, const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  // An exit status keeps only 8 bits, so the body's result is masked to 0..255.
  if (child == 0) ::_exit(body() & 0xFF);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // A waitpid error also leaves the loop and ends in the kill.
    if (done < 0 || std::chrono::steady_clock::now() > deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, &status, 0);
  return -1;
}
