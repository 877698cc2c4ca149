// Mounts for the tests that need an odd or full file system: each test's mounts live in a mount
// namespace of its own, made on a thread of its own, so no other test or process sees them and
// they end with that thread, whatever the test does.
#pragma once

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

// Runs body on a new thread in a new mount namespace whose mounts propagate nowhere, and waits
// for it; the programs it runs inherit the namespace. Returns "" when body ran, or why the
// system refused the namespace (body then never ran).
inline std::string RunInMountNamespace(const std::function<void()>& body) {
  std::string refusal;
  std::thread thread([&body, &refusal] {
    if (unshare(CLONE_NEWNS) != 0) {
      refusal = std::string("no mount namespace: ") + std::strerror(errno);
      return;
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      refusal = std::string("mounts that stay private refused: ") + std::strerror(errno);
      return;
    }
    body();
  });
  thread.join();
  return refusal;
}

// Mounts a file system of that type and those options on the folder, which is made first;
// "" when it is mounted, otherwise why not.
inline std::string MountFileSystem(const std::filesystem::path& folder, const char* type,
                                   const char* options) {
  std::error_code error;
  std::filesystem::create_directory(folder, error);
  if (mount(type, folder.c_str(), type, 0, options) != 0)
    return std::string("mount ") + type + ": " + std::strerror(errno);
  return "";
}

// Mounts the file source over the file target, as a bind mount; "" when it is mounted.
inline std::string BindFile(const std::filesystem::path& source,
                            const std::filesystem::path& target) {
  if (mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0)
    return std::string("bind mount: ") + std::strerror(errno);
  return "";
}
