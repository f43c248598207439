/*
 * Checks how an output file gets its name: the path check first, then a write that only a commit
 * makes visible. Each test starts from the same small folder of a file, a subfolder, a working
 * link and a dangling one, and compares the folder's listing with that start to catch a temporary
 * file left behind. The process id in the folder's name keeps test processes running at the same
 * time apart.
 */
#include "lifebench/host/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace lifebench {
namespace {

namespace fs = std::filesystem;

class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(testing::TempDir()) / ("output_file_" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "sub");
    Put("existing", "old");
    // Link targets are relative, so they resolve inside the folder that holds the link: one
    // reaches the file "existing", the other names nothing.
    fs::create_symlink("existing", folder_ / "link");
    fs::create_symlink("nowhere", folder_ / "dangling");
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string At(const std::string& name) const { return (folder_ / name).string(); }
  void Put(const std::string& name, const std::string& text) const {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next step.
    std::ofstream(At(name), std::ios::binary) << text;
  }
  // A file that cannot be opened reads as an empty string, the same as an empty file.
  static std::string Read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
  }
  // The names in the folder, to see that no temporary file is left.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Kept in sorted order because Names() sorts; a new entry in SetUp() must be added here at its
  // place.
  const std::vector<std::string> kSetUpNames{"dangling", "existing", "link", "sub"};

  fs::path folder_;
};

TEST_F(OutputFileTest, CheckTakesFreeNamesFilesAndLinksAndRefusesTheRest) {
  struct Case {
    std::string Path;
    const char* Reason;  // nullptr: accepted
  };
  const Case cases[] = {
      {At("new.png"), nullptr},
      {At("existing"), nullptr},
      {At("link"), nullptr},
      {At("dangling"), nullptr},
      {At("sub"), "is a folder"},
      {At("sub/"), "not a file name"},
      {At("missing/x.png"), "cannot create a file in"},
      {"/dev/null", "not a regular file"},
  };
  for (const Case& c : cases) {
    std::string reason = host::CheckOutputPath(c.Path);
    if (c.Reason == nullptr) {
      EXPECT_EQ(reason, "") << c.Path;
    } else {
      EXPECT_NE(reason.find(c.Reason), std::string::npos) << c.Path << ": " << reason;
      // With a start position of 0, rfind can match only at the beginning, so this is a prefix
      // test.
      EXPECT_EQ(reason.rfind(c.Path, 0), 0u) << "the reason names the path: " << reason;
    }
  }
  EXPECT_EQ(Names(), kSetUpNames) << "the check leaves nothing behind";
}

TEST_F(OutputFileTest, CommitReplacesALinkAndNeverWritesThroughIt) {
  host::OutputFile file;
  std::string error;
  ASSERT_TRUE(file.Open(At("link"), error)) << error;
  ASSERT_TRUE(file.Write("new", 3, error)) << error;
  // Four names from SetUp() plus the temporary file make five.
  EXPECT_EQ(Names().size(), kSetUpNames.size() + 1) << "the bytes go to a temporary file first";
  EXPECT_TRUE(fs::is_symlink(At("link"))) << "the name is untouched until the commit";
  ASSERT_TRUE(file.Commit(error)) << error;
  EXPECT_FALSE(fs::is_symlink(At("link")));
  EXPECT_EQ(Read(At("link")), "new");
  EXPECT_EQ(Read(At("existing")), "old") << "the link's target is left alone";
  EXPECT_EQ(Names(), kSetUpNames);
}

TEST_F(OutputFileTest, AFileNotCommittedLeavesNothingBehind) {
  {
    host::OutputFile file;
    std::string error;
    ASSERT_TRUE(file.Open(At("existing"), error)) << error;
    // Writes through the C stream and then leaves the block with no Commit(), so the destructor
    // has to drop the temporary file.
    std::fputs("partial", file.Stream());
  }
  EXPECT_EQ(Read(At("existing")), "old");
  EXPECT_EQ(Names(), kSetUpNames);
}

TEST_F(OutputFileTest, TheNewFileTakesTheUsualPermissions) {
  // The umask belongs to the whole process. It is fixed here so that the expected mode is known,
  // 0666 & ~022 = 0644, and put back after the commit.
  mode_t mask = umask(022);
  host::OutputFile file;
  std::string error;
  ASSERT_TRUE(file.Open(At("new.png"), error) && file.Commit(error)) << error;
  umask(mask);
  struct stat st {};
  ASSERT_EQ(stat(At("new.png").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(OutputFileTest, OpenRefusesWhatTheCheckRefuses) {
  host::OutputFile file;
  std::string error;
  EXPECT_FALSE(file.Open(At("sub"), error));
  EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
  // After a refused Open() there is nothing to put in place, so Commit() must fail too.
  EXPECT_FALSE(file.Commit(error));
  EXPECT_EQ(Names(), kSetUpNames);
}

}  // namespace
}  // namespace lifebench
