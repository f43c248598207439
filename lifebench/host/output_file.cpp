#include "lifebench/host/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <random>

namespace lifebench::host {
namespace {

// The folder part of a path ("." for a bare name) and the name after it.
void SplitPath(const std::string& path, std::string& folder, std::string& name) {
  // Built from substrings only: GCC 12 at -O2 under the sanitizers warns
  // falsely (-Wrestrict) on assigning a literal here.
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    folder = std::string(1, '.');
    name = path;
  } else {
    folder = path.substr(0, slash == 0 ? 1 : slash);
    name = path.substr(slash + 1);
  }
}

// The temporary files that exist now, for RemoveTemporaryFiles: a path is
// written before its slot is marked used, and a handler reads only used ones.
// A few at once at most (the report, the recording, the screenshot, a probe).
struct PendingFile {
  std::atomic<bool> Used{false};
  char Path[PATH_MAX];
};
PendingFile g_pending[8];

// Keeps `path` for removal on a signal. With every slot taken the file is
// written all the same, only not removed by a signal.
void HoldPending(const std::string& path) {
  if (path.size() >= PATH_MAX) return;
  for (PendingFile& slot : g_pending) {
    bool free = false;
    if (slot.Used.compare_exchange_strong(free, true)) {
      // Marked used with an empty path first: a handler finds nothing to remove.
      slot.Path[0] = '\0';
      std::memcpy(slot.Path + 1, path.c_str() + 1, path.size());
      std::atomic_signal_fence(std::memory_order_seq_cst);
      slot.Path[0] = path[0];
      return;
    }
  }
}

void ReleasePending(const std::string& path) {
  for (PendingFile& slot : g_pending) {
    if (slot.Used.load(std::memory_order_acquire) && path == slot.Path) {
      slot.Path[0] = '\0';
      slot.Used.store(false, std::memory_order_release);
      return;
    }
  }
}

// Removes the temporary file at `path` and forgets it.
void RemoveTemporary(const std::string& path) {
  ::unlink(path.c_str());
  ReleasePending(path);
}

// The bytes a temporary name adds to the name it stands beside:
// "." NAME "." 8 hex digits ".tmp".
constexpr size_t kTemporaryNameExtra = 14;

// Creates a new file with a name of its own beside `path` (O_EXCL: never an
// existing file or link); its name goes to `temporary`. -1 with errno set.
// A name too long to take the extra bytes lends the temporary one its start.
int CreateBeside(const std::string& path, std::string& temporary) {
  std::string folder, name;
  SplitPath(path, folder, name);
  const long name_max = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  const size_t longest = name_max > 0 ? static_cast<size_t>(name_max) : 255;
  if (name.size() + kTemporaryNameExtra > longest)
    name.resize(longest > kTemporaryNameExtra ? longest - kTemporaryNameExtra : 1);
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
    temporary = (folder == "/" ? "/" : folder + "/") + "." + name + "." + suffix + ".tmp";
    // Held before it exists: a signal between the two removes nothing.
    HoldPending(temporary);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    const int saved = errno;
    ReleasePending(temporary);
    errno = saved;
    if (errno != EEXIST) return fd;
  }
  return -1;
}

// The system folder (/dev, /proc or /sys) that the name or a link on the way
// from it to its file lies in, or empty.
std::string SystemFolderOnTheWay(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path hop = fs::absolute(path, error);
  for (int hops = 0; hops < 40 && !error; ++hops) {
    const fs::path place = fs::weakly_canonical(hop.parent_path(), error) / hop.filename();
    for (const char* system : {"/dev", "/proc", "/sys"}) {
      const std::string text = place.string();
      if (text.rfind(std::string(system) + "/", 0) == 0) return system;
    }
    if (!fs::is_symlink(hop, error)) break;
    const fs::path target = fs::read_symlink(hop, error);
    hop = target.is_absolute() ? target : hop.parent_path() / target;
  }
  return {};
}

}  // namespace

std::string CheckOutputPath(const std::string& path) {
  std::string folder, name;
  SplitPath(path, folder, name);
  if (name.empty() || name == "." || name == "..") return path + ": not a file name";
  struct stat st {};
  const bool exists = ::lstat(path.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) return path + ": " + std::strerror(errno);
  if (exists) {
    if (S_ISDIR(st.st_mode)) return path + ": is a folder";
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
      return path + ": not a regular file (only files and links are replaced)";
    if (S_ISLNK(st.st_mode)) {
      // A link to a device, a pipe or a kernel file (/dev/stdout) stands for
      // something that is no file of the user's: replacing it would be wrong.
      struct stat target {};
      if (::stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode))
        return path + ": a link to something that is not a regular file";
      if (std::string system = SystemFolderOnTheWay(path); !system.empty())
        return path + ": a link into " + system + ", not to a file of its own";
    }
    if (S_ISREG(st.st_mode) && st.st_nlink > 1)
      return path + ": has " + std::to_string(st.st_nlink) +
             " hard links; it is replaced, not rewritten, so they would part (remove it first)";
  }
  struct stat dir {};
  if (exists && ::geteuid() != 0 && ::stat(folder.c_str(), &dir) == 0 &&
      (dir.st_mode & S_ISVTX) != 0 && dir.st_uid != ::geteuid() && st.st_uid != ::geteuid())
    return path + ": belongs to another user in a sticky folder, so it cannot be replaced";
  std::string probe;
  int fd = CreateBeside(path, probe);
  if (fd < 0) return path + ": cannot create a file in " + folder + ": " + std::strerror(errno);
  ::close(fd);
  RemoveTemporary(probe);
  return {};
}

OutputFile::~OutputFile() { Discard(); }

bool OutputFile::Open(const std::string& path, std::string& error) {
  Discard();
  path_ = path;
  if (std::string reason = CheckOutputPath(path); !reason.empty()) {
    error = reason;
    return false;
  }
  int fd = CreateBeside(path, temporary_);
  if (fd < 0) {
    error = Failure("cannot create a file beside it");
    temporary_.clear();
    return false;
  }
  // A file replaced keeps its permissions (a new one takes the umask's).
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);
  stream_ = ::fdopen(fd, "wb");
  if (stream_ == nullptr) {
    error = Failure("cannot write");
    ::close(fd);
    Discard();
    return false;
  }
  return true;
}

bool OutputFile::Write(const void* data, size_t size, std::string& error) {
  if (std::fwrite(data, 1, size, stream_) == size) return true;
  error = Failure("cannot write");
  Discard();
  return false;
}

bool OutputFile::Commit(std::string& error) {
  if (stream_ == nullptr) {
    error = path_ + ": not open for writing";
    return false;
  }
  int failure = 0;
  errno = 0;
  if (std::fflush(stream_) != 0 || std::ferror(stream_) || ::fsync(fileno(stream_)) != 0)
    failure = errno != 0 ? errno : EIO;
  if (std::fclose(stream_) != 0 && failure == 0) failure = errno;
  stream_ = nullptr;
  if (failure == 0 && ::rename(temporary_.c_str(), path_.c_str()) != 0) failure = errno;
  if (failure == 0) ReleasePending(temporary_);
  if (failure != 0) {
    errno = failure;
    error = Failure("cannot write");
    Discard();
    return false;
  }
  temporary_.clear();
  return true;
}

void OutputFile::Discard() {
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
  if (!temporary_.empty()) RemoveTemporary(temporary_);
  temporary_.clear();
}

std::string OutputFile::Failure(const char* what) const {
  return path_ + ": " + what + ": " + std::strerror(errno);
}

void RemoveTemporaryFiles() {
  for (PendingFile& slot : g_pending)
    if (slot.Used.load(std::memory_order_acquire) && slot.Path[0] != '\0') ::unlink(slot.Path);
}

bool HasExtension(const std::string& path, const char* extension) {
  size_t n = std::strlen(extension);
  if (path.size() < n) return false;
  std::string tail = path.substr(path.size() - n);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == extension;
}

bool WriteOutputFile(const std::string& path, const void* data, size_t size, std::string& error) {
  OutputFile file;
  return file.Open(path, error) && file.Write(data, size, error) && file.Commit(error);
}

}  // namespace lifebench::host
