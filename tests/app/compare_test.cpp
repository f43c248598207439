// lifebench compare on made-up reports, run as a user runs it: the verdict
// for two reports that differ and for two that do not, the formats, and the
// refusals (another mode or board, a file that is no report).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/process_run.h"
#include "support/temporary_folder.h"

namespace lifebench {
namespace {

using nlohmann::json;
using testing_support::ProcessCommand;
using testing_support::ProcessResult;
using testing_support::RunProcess;

// A report of runs with these counts, each over 10,000 ticks.
json Report(const std::vector<int>& counts, const std::string& mode = "320x200 mode 13h") {
  // Ticks are equal in every run, so only the counts can make one report faster than another.
  json runs = json::array();
  for (int count : counts) runs.push_back({{"status", 0}, {"count", count}, {"ticks", 10000}});
  return {
      {"program", "lifebench"},
      {"machine",
       {{"mode", mode}, {"adapter", "vbe2"}, {"monitor", "none"}, {"time_of_day", "12:34:56.78"}}},
      {"runs", runs}};
}

class Compare : public ::testing::Test {
 protected:
  // The unnamed stream closes at the end of its statement, so the text is on disk before a child
  // process reads it. Writing a name again replaces the earlier file.
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path) << text;
    return path;
  }
  // Puts "compare" ahead of the arguments, so options given here always follow the command.
  ProcessResult Run(std::vector<std::string> args) {
    ProcessCommand command;
    command.Argv = {LIFEBENCH_EXECUTABLE, "compare"};
    command.Argv.insert(command.Argv.end(), args.begin(), args.end());
    command.Limit = std::chrono::seconds(30);
    return RunProcess(command);
  }

  // Must stay declared before dir_, which refers to its path.
  testing_support::TemporaryFolder folder_{"compare_test"};
  const std::string& dir_ = folder_.Path();
};

// The medians are 7010 and 7710, a ratio of 1.0999 that prints as 1.10. The sets do not overlap:
// the highest slow count is 7100, the lowest fast one 7590.
const std::vector<int> kSlower = {7000, 7100, 6900, 7050, 6950, 7020, 6980, 7070};
const std::vector<int> kFaster = {7700, 7810, 7590, 7760, 7640, 7720, 7680, 7780};

TEST_F(Compare, NamesTheFasterSideWithItsIntervalAndP) {
  const std::string a = Write("a.json", Report(kSlower).dump());
  const std::string b = Write("b.json", Report(kFaster).dump());
  ProcessResult r = Run({a, b});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Err, "");
  EXPECT_NE(r.Out.find("B is 1.10× faster (1.0"), std::string::npos) << r.Out;
  // 8 against 8 with every B above every A: 2 / C(16, 8).
  EXPECT_NE(r.Out.find("p < 0.001"), std::string::npos) << r.Out;
  // A disturbed run brings a warning on standard error but leaves the exit status at 0.
  json disturbed = Report(kFaster);
  disturbed["runs"][3]["disturbed"] = {"the load was 16.00 on 15 usable cores"};
  const std::string c = Write("c.json", disturbed.dump());
  ProcessResult flagged = Run({a, c});
  EXPECT_EQ(flagged.Status, 0);
  EXPECT_EQ(flagged.Err, "lifebench compare: warning: " + c + ": 1 of 8 runs were disturbed\n");
  // With the sides swapped B/A is about 0.91, yet the verdict still gives the factor as 1.10 and
  // only the word turns to "slower".
  ProcessResult swapped = Run({b, a});
  EXPECT_NE(swapped.Out.find("B is 1.10× slower"), std::string::npos) << swapped.Out;
}

TEST_F(Compare, SameRunsShowNoDifference) {
  const std::string a = Write("a.json", Report(kSlower).dump());
  // The same eight counts as kSlower in another order, so the result must not depend on the order
  // of the runs.
  std::vector<int> shuffled = {7020, 6950, 7100, 6900, 7070, 7000, 6980, 7050};
  const std::string b = Write("b.json", Report(shuffled).dump());
  ProcessResult r = Run({a, b});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_NE(r.Out.find("no difference at 95 % (B/A 1.00"), std::string::npos) << r.Out;
}

TEST_F(Compare, FormatsHoldTheSameFigures) {
  const std::string a = Write("a.json", Report(kSlower).dump());
  const std::string b = Write("b.json", Report(kFaster).dump());
  ProcessResult j = Run({a, b, "--format=json"});
  ASSERT_EQ(j.Status, 0) << j.Err;
  const json out = json::parse(j.Out);
  EXPECT_TRUE(out["different"].get<bool>());
  EXPECT_NEAR(out["ratio"]["value"].get<double>(), 1.1, 0.005);
  EXPECT_LT(out["ratio"]["low"].get<double>(), out["ratio"]["value"].get<double>());
  EXPECT_EQ(out["a"]["runs"], 8);
  // Complete separation of 8 against 8 gives 2 / 12870, about 0.00016.
  EXPECT_LT(out["p_value"].get<double>(), 0.001);
  ProcessResult csv = Run({a, b, "--format=csv"});
  ASSERT_EQ(csv.Status, 0) << csv.Err;
  // Searching backwards from position 0 can match only at the very start, so the header has to be
  // the first line.
  EXPECT_EQ(csv.Out.rfind("side,report,runs,median,low,high,confidence\nA,", 0), 0u) << csv.Out;
  // Six commas leave the columns between empty and put the verdict in the seventh and last.
  EXPECT_NE(csv.Out.find("\nverdict,,,,,,\"B is 1.10× faster"), std::string::npos) << csv.Out;
  ProcessResult md = Run({a, b, "--format=markdown"});
  ASSERT_EQ(md.Status, 0) << md.Err;
  EXPECT_NE(md.Out.find("| B/A |"), std::string::npos) << md.Out;
  ProcessResult bad = Run({a, b, "--format=xml"});
  // Status 2 means a wrong command line; reports that cannot be read or compared give 65.
  EXPECT_EQ(bad.Status, 2);
}

TEST_F(Compare, RefusesReportsOfAnotherModeUnlessForced) {
  const std::string a = Write("a.json", Report(kSlower).dump());
  const std::string b = Write("b.json", Report(kFaster, "640x480 mode 101h").dump());
  ProcessResult r = Run({a, b});
  EXPECT_EQ(r.Status, 65);
  EXPECT_EQ(r.Out, "");
  EXPECT_EQ(r.Err,
            "lifebench compare: the reports differ in mode: 320x200 mode 13h against 640x480 "
            "mode 101h (--force compares them)\n");
  EXPECT_EQ(Run({a, b, "--force"}).Status, 0);
  // The mode stays the same here, so the refusal can come only from the changed board field.
  json other_board = Report(kFaster);
  other_board["machine"]["time_of_day"] = "01:00:00.00";
  const std::string c = Write("c.json", other_board.dump());
  ProcessResult board = Run({a, c});
  EXPECT_EQ(board.Status, 65);
  EXPECT_NE(board.Err.find("board (time_of_day): 12:34:56.78 against 01:00:00.00"),
            std::string::npos)
      << board.Err;
}

TEST_F(Compare, RefusesWhatIsNoReport) {
  const std::string good = Write("good.json", Report(kSlower).dump());
  struct Bad {
    std::string Text, Says;
  };
  // Each text gets one step further than the last: it fails to parse, then parses but names
  // another program, then is a lifebench report with an empty list of runs.
  const Bad kBad[] = {
      {"{not json", "not JSON"},
      {R"({"program": "other", "runs": []})", "not a lifebench report"},
      {Report({}).dump(), "no run that ended with its count"},
  };
  // The good report comes first, so the message has to name the second file as the one at fault.
  for (const Bad& bad : kBad) {
    const std::string path = Write("bad.json", bad.Text);
    ProcessResult r = Run({good, path});
    EXPECT_EQ(r.Status, 65) << bad.Text;
    EXPECT_EQ(r.Err, "lifebench compare: " + path + ": " + bad.Says + "\n");
  }
  ProcessResult missing = Run({good, dir_ + "/missing.json"});
  EXPECT_EQ(missing.Status, 65);
  EXPECT_NE(missing.Err.find("cannot be read"), std::string::npos);
  // One report alone is a usage error, though the file itself is good.
  EXPECT_EQ(Run({good}).Status, 2);
}

// Builds its command by hand because Run() cannot place an option before "compare". Neither report
// exists, so status 2 instead of 65 shows that the option is refused before the files are read.
TEST_F(Compare, TakesNoRunOptionBeforeIt) {
  ProcessCommand command;
  command.Argv = {LIFEBENCH_EXECUTABLE, "--runs=3", "compare", "a.json", "b.json"};
  ProcessResult r = RunProcess(command);
  EXPECT_EQ(r.Status, 2);
  EXPECT_EQ(r.Err, "lifebench: compare takes no option before it (see --help)\n");
}

}  // namespace
}  // namespace lifebench
