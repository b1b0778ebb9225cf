/*
 * Turns the argument list into a CommandOptions and a command name in one pass, checks that the
 * two fit together, and then hands them to the prepare or convert command, whose return value
 * becomes the exit status. Mistakes in the command line, an unusable output folder and an
 * unreadable password file all leave through UsageError before either command starts. The
 * password, when it is needed, is read here once and travels to the command inside a
 * CommandPasswords object.
 */
#include "cli/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/command_options.h"
#include "cli/command_passwords.h"
#include "cli/convert_command.h"
#include "cli/prepare_command.h"
#include "common/failure.h"
#include "common/output/interrupt_cleanup.h"
#include "common/secrets/password_file.h"
#include "common/system/file_system.h"
#include "common/system/path_parts.h"
#include "prepare/list_kinds.h"

namespace {

// The help; the kinds of list come from their table.
const std::string kUsage =
    "Usage: kestrin-cli [OPTIONS] COMMAND FILE...\n"
    "\n"
    "Commands:\n"
    "  prepare LIST...     check payee lists (" +
    kestrin::ListExtensions(".", ", ") +
    ") and write\n"
    "                      \"Potential Errors.txt\" and \"Ready for TIN Match.txt\" beside each\n"
    "  convert RESULTS...  turn the service's results files into \"Tin Match Results.xlsx\"\n"
    "                      beside each, then count the lines by result code\n"
    "  convert --list LIST RESULTS...\n"
    "                      join the results to the payee list LIST: the files are the\n"
    "                      parts of one upload's results, and go into one workbook\n"
    "\n"
    "Options:\n"
    "  -o, --output-dir DIR  write the outputs into DIR instead of beside each file;\n"
    "                        a file whose outputs would overwrite another's is refused\n"
    "      --json            print one JSON object per file and nothing else on stdout\n"
    "  -q, --quiet           print nothing on stdout; failures still go to stderr\n"
    "      --list LIST       convert: join the results to the payee list LIST (see above)\n"
    "      --password-file FILE\n"
    "                        the password of password-protected workbooks is the first\n"
    "                        line of FILE; without it, it is asked on the terminal\n"
    "  -h, --help            show this help and exit\n"
    "  -V, --version         show the version and exit\n"
    "\n"
    "Each file is handled on its own; with several, a last line counts those ready\n"
    "and failed. The exit status is 0 only when every file is ready (\"File is\n"
    "ready.\"), 1 when any failed and 2 for a wrong command line.\n";

// Prints the problem and then the whole help on stderr, so stdout stays free for results. It
// returns the status 2 itself, which lets callers write "return UsageError(...)".
int UsageError(const std::string& problem) {
  std::fprintf(stderr, "kestrin-cli: %s\n\n%s", problem.c_str(), kUsage.c_str());
  return 2;
}

// Why `dir` cannot be the output folder, as the usage line says it.
std::string NoOutputFolder(const std::string& dir, const std::string& reason) {
  return "cannot use \"" + dir + "\": " + reason + " as the output folder";
}

// The output folder's full form, or the reason it cannot be one.
bool OutputFolder(const std::string& dir, std::string* folder, std::string* problem) {
  // On failure the reason is taken from errno, so nothing that could change errno may come between
  // this call and ErrorText.
  const auto status = kestrin::StatusOfPath(dir.c_str());
  if (!status) {
    *problem = NoOutputFolder(dir, kestrin::ErrorText(errno));
    return false;
  }
  std::string name;
  // SplitPath expects a file's path, so a made-up file "x" is added to make `dir` itself the
  // folder part: "out" is split as "out/x" and `folder` receives the full form of "out". The name
  // is thrown away. The folder test comes first, so a plain file is never split.
  if (!status->folder || !kestrin::SplitPath(kestrin::JoinPath(dir, "x"), folder, &name)) {
    *problem = NoOutputFolder(dir, "not a folder");
    return false;
  }
  return true;
}

}  // namespace

int kestrin::RunCommandLine(const std::vector<std::string>& arguments) {
  const int argc = static_cast<int>(arguments.size());
  kestrin::CommandOptions options;
  std::string command;
  bool options_end = false;
  for (int i = 1; i < argc; ++i) {
    const std::string& argument = arguments[i];
    // Operands are anything after "--", a lone "-", an empty argument and whatever does not begin
    // with "-". So "convert -- -a.csv" converts a file named "-a.csv".
    if (options_end || argument.empty() || argument[0] != '-' || argument == "-") {
      // The first operand names the command and the later ones are files; options may stand
      // before, between or after them.
      if (command.empty()) {
        command = argument;
      } else {
        options.files.push_back(argument);
      }
    } else if (argument == "--") {
      options_end = true;
    } else if (argument == "-h" || argument == "--help") {
      // Returns from inside the loop, so only mistakes standing earlier on the line are reported:
      // "--help --bogus" prints the help, "--bogus --help" is an error.
      std::fputs(kUsage.c_str(), stdout);
      return 0;
    } else if (argument == "-V" || argument == "--version") {
      std::printf("kestrin-cli %s\n", KESTRIN_VERSION);
      return 0;
    } else if (argument == "--json") {
      options.json = true;
    } else if (argument == "-q" || argument == "--quiet") {
      options.quiet = true;
    } else if (argument == "--password-file" || argument.starts_with("--password-file=")) {
      // Both spellings are taken: "--password-file=FILE" and two separate arguments. In the
      // second, the next argument is the value even if it begins with "-", and ++i keeps the loop
      // from reading it again.
      if (argument.starts_with("--password-file=")) {
        options.password_file = argument.substr(std::strlen("--password-file="));
      } else if (i + 1 < argc) {
        options.password_file = arguments[++i];
      } else {
        return UsageError(argument + " needs a file");
      }
    } else if (argument == "--list" || argument.starts_with("--list=")) {
      if (argument.starts_with("--list=")) {
        options.list = argument.substr(std::strlen("--list="));
      } else if (i + 1 < argc) {
        options.list = arguments[++i];
      } else {
        return UsageError(argument + " needs a payee list");
      }
    } else if (argument == "-o" || argument == "--output-dir" ||
               argument.starts_with("--output-dir=")) {
      std::string dir;
      if (argument.starts_with("--output-dir=")) {
        dir = argument.substr(std::strlen("--output-dir="));
      } else if (i + 1 < argc) {
        dir = arguments[++i];
      } else {
        return UsageError(argument + " needs a folder");
      }
      std::string folder, problem;
      // Checked while parsing, so that `options.output_dir` holds only the full form of an
      // existing folder.
      if (!OutputFolder(dir, &folder, &problem)) return UsageError(problem);
      options.output_dir = folder;
    } else {
      return UsageError("unknown option \"" + argument + "\"");
    }
  }
  // These checks wait for the end of the loop because an option may come before the command it
  // belongs to, as in "--list a.csv convert b.csv".
  if (command.empty()) return UsageError("no command given");
  if (command != "prepare" && command != "convert") {
    return UsageError("unknown command \"" + command + "\"");
  }
  if (options.files.empty()) return UsageError(command + " needs at least one file");

  if (options.list && command != "convert") return UsageError("--list is for convert");

  // Called ahead of both commands so that it is in force before they begin to write.
  kestrin::RemoveTemporariesOnInterrupt();
  kestrin::CommandPasswords passwords;
  // Only payee lists can ask for a password. A convert without --list opens none, so a
  // --password-file given with it is not read.
  if (command == "prepare" || options.list) {
    // Read once, before any list: a file that cannot give a password is a
    // mistake in the command, whether or not a list turns out to need it.
    if (options.password_file) {
      auto read = kestrin::ReadPasswordFile(*options.password_file);
      if (auto* failure = std::get_if<kestrin::Failure>(&read)) {
        return UsageError(kestrin::Sentence(*failure));
      }
      // The file's path goes along with the password so that a later refusal can name the file it
      // came from.
      passwords = kestrin::CommandPasswords(std::move(std::get<kestrin::Password>(read)),
                                            *options.password_file);
    }
  }
  // The command was checked above to be one of the two, so what is not "prepare" here is
  // "convert".
  if (command == "prepare") return kestrin::RunPrepareCommand(options, passwords);
  return kestrin::RunConvertCommand(options, passwords);
}
