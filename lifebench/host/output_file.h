/// @file
/// Files written for the user (screenshots, recordings), written
/// whole or not at all. The name is checked before any long work, so a bad one
/// is refused before the run; the bytes go to a new temporary file beside it,
/// which takes the name by rename only once every byte is on disk. A failure
/// leaves whatever was at the name as it was and no temporary file behind; a
/// symbolic link at the name is replaced by the new file, never written through,
/// and a file replaced keeps its permissions.
#pragma once

#include <cstdio>
#include <string>

namespace lifebench::host {

/// Empty when `path` can be written as above: its folder exists and takes new
/// files (tried by creating and removing one), and the name is free, a regular
/// file of one link that this user may replace, or a symbolic link to a
/// regular file outside /dev, /proc and /sys. Otherwise the reason, naming
/// the path.
std::string CheckOutputPath(const std::string& path);

/// True when the name ends in `extension` (a dot and lower-case letters), in
/// any case.
bool HasExtension(const std::string& path, const char* extension);

/// Writes `size` bytes as the whole file at `path` through an OutputFile;
/// false with the reason.
bool WriteOutputFile(const std::string& path, const void* data, size_t size, std::string& error);

/// Removes every temporary file an OutputFile is writing now. Safe in a
/// signal handler (unlink only): a process ended by a signal leaves none.
void RemoveTemporaryFiles();

/// One file being written: a temporary file beside the name until Commit().
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();  ///< removes the temporary file unless committed
  /// Not copyable: the temporary file has one owner.
  /// @{
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  /// @}

  /// Creates the temporary file beside `path`; false with the reason.
  bool Open(const std::string& path, std::string& error);
  /// The temporary file, for writers that take a stdio stream.
  std::FILE* Stream() const { return stream_; }
  /// Appends `size` bytes; false with the reason.
  bool Write(const void* data, size_t size, std::string& error);
  /// Flushes and syncs the temporary file and renames it to the path; on
  /// failure removes it and says why.
  bool Commit(std::string& error);

 private:
  void Discard();
  std::string Failure(const char* what) const;

  std::string path_;
  std::string temporary_;
  std::FILE* stream_ = nullptr;
};

}  // namespace lifebench::host
