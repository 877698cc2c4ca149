// Mounts for the tests that need an odd or full file system: each test's mounts live in a mount
// namespace of its own, made on a thread of its own, so no other test or process sees them and
// they end with that thread, whatever the test does. A file system on a disk lives in an image
// file, shown as a disk by a loop device that the kernel frees once it is unmounted.
#pragma once

#include <fcntl.h>
#include <linux/loop.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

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

// Mounts a file system of that type and those options on the folder, which is made first, from
// the device named (none: a file system without a device, such as tmpfs); "" when it is
// mounted, otherwise why not.
inline std::string MountFileSystem(const std::filesystem::path& folder, const char* type,
                                   const char* options, const std::string& device = "") {
  std::error_code error;
  std::filesystem::create_directory(folder, error);
  const char* const source = device.empty() ? type : device.c_str();
  if (mount(source, folder.c_str(), type, 0, options) != 0)
    return std::string("mount ") + type + " from " + source + ": " + std::strerror(errno);
  return "";
}

// Mounts the file source over the file target, as a bind mount; "" when it is mounted.
inline std::string BindFile(const std::filesystem::path& source,
                            const std::filesystem::path& target) {
  if (mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0)
    return std::string("bind mount: ") + std::strerror(errno);
  return "";
}

// A loop device that shows an image file as a disk. The kernel frees it once it is neither open
// nor mounted, so a test that stops halfway leaves none behind.
class LoopDevice {
 public:
  explicit LoopDevice(const std::filesystem::path& image) {
    const int control = open("/dev/loop-control", O_RDWR | O_CLOEXEC);
    const int imageFd = open(image.c_str(), O_RDWR | O_CLOEXEC);
    if (control < 0 || imageFd < 0)
      refusal_ = std::string("no loop device: ") + std::strerror(errno);
    // Another process may take the free device between the question and the request.
    for (int attempt = 0; attempt < 20 && refusal_.empty() && fd_ < 0; ++attempt)
      Attach(control, imageFd);
    if (refusal_.empty() && fd_ < 0)
      refusal_ = "no loop device: every free one was taken first";
    if (control >= 0)
      close(control);
    if (imageFd >= 0)
      close(imageFd);
  }
  ~LoopDevice() {
    if (fd_ >= 0)
      close(fd_);
  }
  LoopDevice(const LoopDevice&) = delete;
  LoopDevice& operator=(const LoopDevice&) = delete;

  // Why the system gave no loop device; "" when it did.
  const std::string& refusal() const { return refusal_; }

  // Mounts its file system, of that type, on the folder, which is made first; "" when mounted.
  std::string Mount(const std::filesystem::path& folder, const char* type) const {
    return MountFileSystem(folder, type, "", path_);
  }

 private:
  void Attach(int control, int imageFd) {
    const int number = ioctl(control, LOOP_CTL_GET_FREE);
    if (number < 0) {
      refusal_ = std::string("no free loop device: ") + std::strerror(errno);
      return;
    }
    path_ = "/dev/loop" + std::to_string(number);
    const int fd = open(path_.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
      refusal_ = "no loop device: " + path_ + ": " + std::strerror(errno);
      return;
    }
    loop_config config{};
    config.fd = static_cast<uint32_t>(imageFd);
    config.info.lo_flags = LO_FLAGS_AUTOCLEAR;
    if (ioctl(fd, LOOP_CONFIGURE, &config) == 0) {
      fd_ = fd;
      return;
    }
    if (errno != EBUSY)
      refusal_ = "no loop device: " + path_ + ": " + std::strerror(errno);
    close(fd);
  }

  std::string path_;
  int fd_ = -1;
  std::string refusal_;
};
