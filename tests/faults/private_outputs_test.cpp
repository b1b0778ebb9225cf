/*
 * Runs the preparation and conversion jobs on input files of chosen permission bits, under chosen
 * umasks, and checks the mode of what they leave behind. A JobCase carries one such setting
 * through ExpectModes, which lays out the folder, runs the job over a file system with or without
 * unnamed temporaries, and reads the modes back with ModesIn. The input files get their modes by
 * chmod before the case's umask is set, so that the umask acts on the job alone. The joined
 * workbook has a test of its own, as it draws on several inputs. On Windows one skipped test takes
 * the place of all this.
 */
#include <gtest/gtest.h>

#ifdef _WIN32

TEST(private_outputs, is_skipped_on_windows) {
  GTEST_SKIP() << "POSIX permission bits and the umask: on Windows the outputs get their folder's "
                  "access control list";
}

#else

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "prepare/preparation_run.h"
#include "prepare/row_outcomes.h"
#include "results/results_conversion.h"
#include "support/recording_sink.h"
#include "support/temp_folder.h"

// Payee lists and results files hold Social Security numbers: what the jobs
// write from them is never open to anyone the file they read is closed to.

namespace kestrin {
namespace {

using testing::RecordingSink;
using testing::TempFolder;
using testing::WriteBytes;
using Modes = std::map<std::string, mode_t>;  // file name: permission bits

const std::string kReport = "Potential Errors.txt";
const std::string kUpload = "Ready for TIN Match.txt";
const std::string kWorkbook = "Tin Match Results.xlsx";

// Refuses unnamed files when told to, as FAT or a network share does.
class TemporariesFileSystem : public FileSystem {
 public:
  // With true every call goes to the base class; with false the job has to fall back on
  // temporaries that have names.
  explicit TemporariesFileSystem(bool unnamed_files) : unnamed_files_(unnamed_files) {}
  int Open(const char* path, int flags, mode_t mode) const override {
    // O_TMPFILE shares bits with O_DIRECTORY on Linux, so the whole pattern is compared: a test
    // for any common bit would also refuse to open plain directories.
    if (!unnamed_files_ && (flags & O_TMPFILE) == O_TMPFILE) {
      errno = EOPNOTSUPP;
      return -1;
    }
    return FileSystem::Open(path, flags, mode);
  }

 private:
  bool unnamed_files_;
};

// Sets the umask for a scope. The umask belongs to the whole process, so without the restoring
// destructor one case's mask would leak into the next. It has to be a named object: a temporary
// would restore the mask at the end of its own statement.
class UmaskFor {
 public:
  // umask() returns the mask it replaces, which is the only value kept.
  explicit UmaskFor(mode_t mask) : earlier_(::umask(mask)) {}
  ~UmaskFor() { ::umask(earlier_); }

 private:
  mode_t earlier_;
};

Modes ModesIn(const TempFolder& folder) {
  Modes modes;
  for (const std::string& name : folder.Entries()) {
    struct stat status {};
    // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits. A
    // file that can't be read by stat gets no entry, so a comparison of whole maps shows it as
    // missing.
    if (::stat((folder / name).c_str(), &status) == 0) modes[name] = status.st_mode & 07777;
  }
  return modes;
}

void Put(const TempFolder& folder, const std::string& name, const std::string& bytes, mode_t mode) {
  WriteBytes(folder / name, bytes);
  // An explicit chmod, because a mode given at creation would be cut by whatever umask the tests
  // run under.
  ASSERT_EQ(::chmod((folder / name).c_str(), mode), 0);
}

struct JobCase {
  const char* what;
  mode_t source;  // the list's or results file's mode
  mode_t umask;
  Modes earlier;  // outputs there before the run, with their modes
  // The mode of each output: the bits that the source and every earlier output have, less those in
  // the umask. For example 0666 under umask 027 leaves 0640.
  mode_t expected;
};

// Found by GoogleTest through the argument's type; failures then name the case by its text.
void PrintTo(const JobCase& c, std::ostream* out) { *out << c.what; }

// The tests' own temporary folder, and tmpfs.
std::vector<std::unique_ptr<TempFolder> > Places() {
  std::vector<std::unique_ptr<TempFolder> > places;
  places.push_back(std::make_unique<TempFolder>());
  // An empty base means there is no tmpfs to use, and the tests run in the one folder.
  if (!testing::TmpfsBase().empty()) {
    places.push_back(std::make_unique<TempFolder>(testing::TmpfsBase()));
  }
  return places;
}

// Runs `job` over `source_name` in each place, with unnamed and with named
// temporaries, and checks the mode of every file it leaves.
template <typename Job>
void ExpectModes(const JobCase& c, const std::string& source_name, const std::string& source,
                 const std::vector<std::string>& outputs, Job job) {
  for (const auto& folder : Places()) {
    for (const bool unnamed_files : {true, false}) {
      SCOPED_TRACE(folder->path() + (unnamed_files ? ", unnamed" : ", named") + " temporaries");
      // The round before left its outputs here. They would count as earlier files in this round
      // and could narrow its modes.
      for (const std::string& name : folder->Entries()) ::unlink((*folder / name).c_str());
      Put(*folder, source_name, source, c.source);
      for (const auto& [name, mode] : c.earlier) Put(*folder, name, "earlier", mode);
      const TemporariesFileSystem fs(unnamed_files);
      {
        const UmaskFor umask(c.umask);
        RecordingSink sink;
        job(*folder, fs, sink);
        EXPECT_EQ(sink.messages, std::vector<std::string>{"File is ready."})
            << ::testing::PrintToString(sink.errors);
      }
      // The whole folder is compared, so the source must keep its mode, and a leftover temporary
      // or an earlier file that is not among the outputs, such as "Ready for TIN Match (1 of
      // 2).txt", fails the case.
      Modes expected{{source_name, c.source}};
      for (const std::string& name : outputs) expected[name] = c.expected;
      EXPECT_EQ(ModesIn(*folder), expected);
    }
  }
}

class PrepareModesTest : public ::testing::TestWithParam<JobCase> {};

TEST_P(PrepareModesTest, every_output_is_as_private_as_the_list) {
  const JobCase& c = GetParam();
  ExpectModes(c, "payees.txt", "1;101010101;ACME SUPPLY;\n1;12;TOO SHORT;\n", {kReport, kUpload},
              [](const TempFolder& folder, const FileSystem& fs, RecordingSink& sink) {
                PreparationOptions options;
                // A fixed date keeps the run independent of the clock.
                options.today = [] { return CalendarDate{2024, 3, 7}; };
                // Only a pointer is handed over; the file system lives in ExpectModes until the
                // round ends.
                options.file_system = &fs;
                RunPreparation({folder / "payees.txt", folder.path(), "payees.txt"}, sink, options);
              });
}

// Where earlier files exist, the narrowest decides for both outputs: a 0644 list with earlier
// files of 0644 and 0640 gives 0640 for the report too. Wider earlier files add nothing: a 0640
// list over a 0666 pair stays at 0640.
INSTANTIATE_TEST_SUITE_P(
    private_outputs, PrepareModesTest,
    ::testing::Values(
        JobCase{"0600 list, umask 022", 0600, 022, {}, 0600},
        JobCase{"0640 list, umask 022", 0640, 022, {}, 0640},
        JobCase{"0644 list, umask 022", 0644, 022, {}, 0644},
        JobCase{"0644 list, umask 077", 0644, 077, {}, 0600},
        JobCase{"0660 list, umask 002", 0660, 002, {}, 0660},
        JobCase{"0666 list, umask 027", 0666, 027, {}, 0640},
        JobCase{"earlier pair narrower", 0644, 022, {{kReport, 0600}, {kUpload, 0600}}, 0600},
        // The set replaces the earlier set together: one narrower file is
        // enough, and so is an upload file of a larger run.
        JobCase{"one earlier file narrower", 0644, 022, {{kReport, 0644}, {kUpload, 0640}}, 0640},
        JobCase{"earlier parts narrower",
                0644,
                022,
                {{"Ready for TIN Match (1 of 2).txt", 0600},
                 {"Ready for TIN Match (2 of 2).txt", 0600}},
                0600},
        JobCase{"earlier pair wider", 0640, 022, {{kReport, 0666}, {kUpload, 0666}}, 0640}));

class ConvertModesTest : public ::testing::TestWithParam<JobCase> {};

TEST_P(ConvertModesTest, the_workbook_is_as_private_as_the_results_file) {
  const JobCase& c = GetParam();
  ExpectModes(c, "results.txt", "1;101010101;ACME SUPPLY;0\n2;202020202;JANE ROE;3\n", {kWorkbook},
              [](const TempFolder& folder, const FileSystem& fs, RecordingSink& sink) {
                ConversionOptions options;
                options.file_system = &fs;
                RunConversion({folder / "results.txt", folder.path()}, sink, options);
              });
}

// Here the workbook is the sole output, so just its own earlier mode counts: 0664 under umask 002
// stays 0664, but an earlier workbook of 0640 brings it down to 0640.
INSTANTIATE_TEST_SUITE_P(
    private_outputs, ConvertModesTest,
    ::testing::Values(JobCase{"0600 results, umask 022", 0600, 022, {}, 0600},
                      JobCase{"0640 results, umask 022", 0640, 022, {}, 0640},
                      JobCase{"0644 results, umask 022", 0644, 022, {}, 0644},
                      JobCase{"0644 results, umask 077", 0644, 077, {}, 0600},
                      JobCase{"0664 results, umask 002", 0664, 002, {}, 0664},
                      JobCase{"earlier workbook 0600", 0644, 022, {{kWorkbook, 0600}}, 0600},
                      JobCase{"earlier workbook 0640", 0664, 002, {{kWorkbook, 0640}}, 0640},
                      JobCase{"earlier workbook wider", 0600, 022, {{kWorkbook, 0666}}, 0600}));

// Joined to a list, the workbook holds the list's names and lines too, and
// with several results files what each holds: it is open to nobody any of
// them is closed to.
TEST(private_outputs, a_joined_workbook_is_as_private_as_the_list_and_every_part) {
  // The expected mode is what all three inputs have in common, whichever of them is the narrow
  // one: 0644, 0644 and 0640 give 0640.
  const struct {
    const char* what;
    mode_t list, first, second, expected;
  } cases[] = {
      {"a private list", 0600, 0644, 0644, 0600},
      {"a part its group may read", 0644, 0644, 0640, 0640},
      {"all open to everyone", 0644, 0644, 0644, 0644},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    Put(folder, "payees.txt", "1;101010101;ACME SUPPLY;\n2;202020202;JANE ROE;\n", c.list);
    Put(folder, "results 1.txt", "1;101010101;ACME SUPPLY;0\n", c.first);
    Put(folder, "results 2.txt", "2;202020202;JANE ROE;3\n", c.second);
    const UmaskFor umask(022);
    auto list = PrepareInMemory({folder / "payees.txt", folder.path(), "payees.txt"});
    // Stops the test before std::get below, which would throw if the variant held anything else.
    ASSERT_TRUE(std::holds_alternative<PreparedList>(list));
    RecordingSink sink;
    ConversionOptions options;
    // Points into `list`, which therefore has to outlive the conversion.
    options.list = &std::get<PreparedList>(list);
    RunConversion({folder / "results 1.txt", folder.path(), {folder / "results 2.txt"}}, sink,
                  options);
    ASSERT_EQ(sink.messages, std::vector<std::string>{"File is ready."})
        << ::testing::PrintToString(sink.errors);
    // A missing workbook reads as mode 0 through the map's operator[], which no case expects, so
    // it fails as well.
    EXPECT_EQ(ModesIn(folder)[kWorkbook], c.expected);
  }
}

}  // namespace
}  // namespace kestrin

#endif
