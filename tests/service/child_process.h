// A program started by a test, with its stdout and stderr on pipes. Every
// wait has a deadline, and whatever still runs at the end is killed, so a
// hanging program fails its test instead of hanging it.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace runvane::test_support {

class ChildProcess {
 public:
  explicit ChildProcess(const std::vector<std::string>& args) {
    int out[2];
    int err[2];
    if (pipe2(out, O_CLOEXEC) != 0) return;
    if (pipe2(err, O_CLOEXEC) != 0) {
      close(out[0]);
      close(out[1]);
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    out_ = out[0];
    err_ = err[0];
  }

  ~ChildProcess() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
    if (err_ >= 0) close(err_);
  }

  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }

  // The next line on stdout without its "\n"; none at the end of the output
  // or when no line came within the limit.
  std::optional<std::string> ReadLine(std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
      const std::size_t eol = stdout_.find('\n', taken_);
      if (eol != std::string::npos) {
        std::string line = stdout_.substr(taken_, eol - taken_);
        taken_ = eol + 1;
        return line;
      }
      if (out_ < 0 || std::chrono::steady_clock::now() >= deadline) return std::nullopt;
      Pump(std::chrono::milliseconds(50));
    }
  }

  void Signal(int signal) {
    if (pid_ > 0 && !exited_) kill(pid_, signal);
  }

  // The exit status (128 + the signal for a killed program); none when it
  // did not end within the limit.
  std::optional<int> WaitExit(std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!exited_) {
      int raw = 0;
      if (waitpid(pid_, &raw, WNOHANG) == pid_) {
        exited_ = true;
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        break;
      }
      if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
      Pump(std::chrono::milliseconds(20));
    }
    // The pipes end with the program; the bound only guards against a
    // descendant that kept them open.
    const auto drained = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while ((out_ >= 0 || err_ >= 0) && std::chrono::steady_clock::now() < drained) Pump(std::chrono::milliseconds(20));
    return status_;
  }

  // What stdout held after the lines already read, and all of stderr, as
  // far as received; complete once WaitExit gave a status.
  std::string RestOfStdout() const { return stdout_.substr(taken_); }
  const std::string& Stderr() const { return stderr_; }

 private:
  // Moves what is waiting on either pipe into the buffers, waiting up to
  // `wait` for something; a pipe at its end is closed.
  void Pump(std::chrono::milliseconds wait) {
    pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    if (out_ < 0 && err_ < 0) {
      poll(nullptr, 0, static_cast<int>(wait.count()));  // nothing to read: just wait
      return;
    }
    if (poll(fds, 2, static_cast<int>(wait.count())) <= 0) return;
    Drain(fds[0], out_, stdout_);
    Drain(fds[1], err_, stderr_);
  }

  static void Drain(const pollfd& p, int& fd, std::string& into) {
    if (fd < 0 || !(p.revents & (POLLIN | POLLHUP | POLLERR))) return;
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      into.append(buffer, static_cast<std::size_t>(n));
    } else {
      close(fd);
      fd = -1;
    }
  }

  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
  bool exited_ = false;
  int status_ = -1;
  std::string stdout_;
  std::size_t taken_ = 0;
  std::string stderr_;
};

}  // namespace runvane::test_support
