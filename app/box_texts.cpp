/*
 * Builds the wording of the window's boxes from a job's outcome. A failure passes through
 * DescribeFailure, which first settles the list's special refusals and ready-made sentences, then
 * looks the reason up in a table of system errors, and last falls back on advice chosen by the
 * failed verb. The helpers give it the subject, the predicate, the reason and the next step, and
 * Compose joins these into paragraphs. Nothing here keeps state between calls: the result depends
 * on the arguments and the constant tables.
 */
#include "app/box_texts.h"

#include <cctype>
#include <cerrno>
#include <utility>

#include "common/failure.h"
#include "common/message_sink.h"
#include "common/system/path_parts.h"
#include "common/text/text.h"
#include "prepare/list_kinds.h"
#include "prepare/output_names.h"
#include "prepare/upload_names.h"
#include "results/results_conversion.h"

namespace {

// A system error's reason in plain words, for reading and for writing, and
// what to do then.
struct SystemReason {
  // An errno value. It is never compared as a number: FindSystemReason turns it into its message
  // and compares that.
  int error;
  const char* reading;
  const char* writing;
  const char* next_reading;
  const char* next_writing;
  // False where the obstacle would follow the user to another folder or is soon removed: a file in
  // use, too many files open. DescribeFailure passes it on for writing verbs alone.
  bool other_folder_helps;  // when writing
};

// Shared by the rows for refused permission and for a read-only disk, whose remedy when writing is
// the same.
constexpr const char* kOtherFolder =
    "Choose another folder for the outputs, or copy the file to a folder you can write to.";

// Searched from the top, so if two errors had the same message the earlier row would win. Reasons
// start in lower case and have no full stop, because they are put after "cannot be read: " and
// Compose ends the sentence. EDQUOT stands in an #ifdef because not every platform defines it.
const SystemReason kSystemReasons[] = {
    {ENOENT, "the file does not exist", "its folder does not exist",
     "Check the path, or choose the file again with the folder button.",
     "Check that the folder is still there (a network share may have gone), or choose another "
     "folder for the outputs.",
     true},
    {EACCES, "you do not have permission to read it",
     "you do not have permission to write in its folder",
     "Ask whoever looks after the file to let you read it, or copy it to a folder of your own.",
     kOtherFolder, true},
    {EPERM, "you do not have permission to read it",
     "you do not have permission to write in its folder",
     "Ask whoever looks after the file to let you read it, or copy it to a folder of your own.",
     kOtherFolder, true},
    {EROFS, "its disk cannot be read", "its folder is on a disk or share that is read-only",
     "Check the disk, then try again.", kOtherFolder, true},
    {ENOSPC, "the disk is full", "the disk is full", "Free some space on the disk, then try again.",
     "Free some space on the disk, or choose another folder for the outputs.", true},
#ifdef EDQUOT
    {EDQUOT, "your share of the disk is used up", "your share of the disk is used up",
     "Free some of your space on the disk, then try again.",
     "Free some of your space on the disk, or choose another folder for the outputs.", true},
#endif
    {EISDIR, "it is a folder, not a file", "a folder has its name", "Choose a file in it instead.",
     "Rename or move that folder, or choose another folder.", true},
    {ENOTDIR, "a part of its path is not a folder", "a part of its path is not a folder",
     "Check the path.", "Check the path, or choose another folder for the outputs.", true},
    {ENAMETOOLONG, "its path is too long", "its path is too long",
     "Move the file to a folder with a shorter path, or give it a shorter name.",
     "Choose a folder with a shorter path for the outputs.", true},
    {EIO, "the disk reported an error", "the disk reported an error",
     "Check the disk or network share, then try again.",
     "Check the disk or network share, or choose another folder for the outputs.", true},
    {EBUSY, "the file is in use", "the file is in use",
     "Close it in the program that uses it, then try again.",
     "Close it in the program that uses it, then try again.", false},
    {kestrin::kErrnoInUse, "the file is open in another program",
     "the file is open in another program",
     "Close it in the other program (a workbook open in Excel, say), then try again.",
     "Close it in the other program (a workbook open in Excel, say), then try again.", false},
    {EMFILE, "too many files are open", "too many files are open",
     "Close some programs, then try again.", "Close some programs, then try again.", false},
    {ENFILE, "too many files are open", "too many files are open",
     "Close some programs, then try again.", "Close some programs, then try again.", false},
};

// A failure carries its reason as text, so the match is on the whole message of the error. A
// reason with one word more or less finds no row, and the caller then treats it as one of
// Kestrin's own.
const SystemReason* FindSystemReason(std::string_view reason) {
  for (const SystemReason& known : kSystemReasons)
    if (reason == kestrin::ErrorText(known.error)) return &known;
  return nullptr;
}

// What the path is, as a clerk calls it.
std::string Subject(const kestrin::Failure& failure, const JobFiles& job) {
  // Tested before the path, since with this verb the folder itself is what failed, whatever its
  // path.
  if (failure.action == "write into") return "The folder";
  // An exact comparison of strings: the same file spelled another way is not recognised as the
  // input and goes on to the tests by name below.
  if (failure.path == job.input) {
    return job.kind == JobKind::kPrepare ? "The payee list" : "The results file";
  }
  // Outputs are known by their last path component alone, so they are recognised in whichever
  // folder they go to.
  const std::string name = kestrin::NameOf(failure.path);
  if (name == kestrin::kReportFileName) return "The report";
  if (kestrin::IsUploadFileName(name)) return "The upload file";
  if (name == kestrin::kResultsWorkbookName) return "The workbook";
  return "The file";
}

// A verb not listed still gives a whole sentence, "cannot be used", so a new action needs no
// change here to be readable.
std::string CannotBe(const std::string& verb) {
  if (verb == "read") return "cannot be read";
  if (verb == "write") return "cannot be written";
  if (verb == "write into") return "cannot be written to";
  if (verb == "prepare") return "cannot be prepared";
  if (verb == "convert") return "cannot be converted";
  return "cannot be used";
}

// What to do after a reason of Kestrin's own (already in plain words).
const char* NextStep(const std::string& verb, const JobFiles& job) {
  if (verb == "prepare") {
    return "Check that this is the payee list: lines of the form TYPE;TIN;NAME;, or a sheet with "
           "the TINs in column A and the names in column B below a header row.";
  }
  if (verb == "convert") {
    return "Choose the results file the service returned: one line a payee, ending in its "
           "result code 0 to 8.";
  }
  // Reached for reasons that are not in the system table; a missing file or a refused permission
  // has had its advice from there.
  if (verb == "read") {
    return job.kind == JobKind::kPrepare
               ? "Open the list in the program that made it, save it again, and run again."
               : "Check that this is the results file the service returned, then try again.";
  }
  // Serves "write" and "write into" as well as verbs unknown here.
  return "Try again; if it fails again, choose another folder for the outputs.";
}

// What to do when a reason of Kestrin's own says more than its verb does.
const char* NextStepFor(const std::string& reason) {
  // Compared by its beginning, so the limit that follows may vary. The wording must stay in step
  // with the place that writes the reason, or the advice falls back to the verb's.
  if (reason.starts_with("a sheet holds at most")) {
    return "Split the results file into parts the sheet can hold, and convert each part.";
  }
  // Null means no special advice: the caller then asks NextStep.
  return nullptr;
}

// A reason said of a file's folder, said of the folder itself.
std::string OfTheFolder(std::string reason) {
  // The table's writing reasons speak of a file, but here the subject is already "The folder".
  // "its folder does not exist" becomes "it does not exist", and "permission to write in its
  // folder" becomes "permission to write in it". A reason with none of these phrases comes back
  // unchanged.
  for (const auto& [of_file, of_folder] :
       {std::pair<std::string_view, std::string_view>{"in its folder", "in it"},
        {"its folder is", "it is"},
        {"its folder does", "it does"}}) {
    if (const std::size_t at = reason.find(of_file); at != std::string::npos)
      reason.replace(at, of_file.size(), of_folder);
  }
  return reason;
}

// ".txt, .csv, .xls, .xlsx or .ods"
std::string KindsInWords() {
  std::string words;
  for (std::size_t i = 0; i < kestrin::kListKinds.size(); ++i) {
    if (i > 0) words += i + 1 == kestrin::kListKinds.size() ? " or " : ", ";
    words += "." + std::string(kestrin::kListKinds[i].extension);
  }
  return words;
}

// The cast to unsigned char is needed: std::toupper is undefined for negative values, which bytes
// of UTF-8 text can be where char is signed.
std::string SentenceCase(std::string text) {
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

// Paragraphs are parted by a blank line, and an empty file or next step leaves out its paragraph
// with its blank line. A problem that already ends in a full stop or question mark gets no second
// one.
std::string Compose(std::string_view problem, std::string_view file, std::string_view next) {
  std::string text = SentenceCase(std::string(problem));
  if (!text.ends_with('.') && !text.ends_with('?')) text += '.';
  if (!file.empty()) text += "\n\n" + std::string(file);
  if (!next.empty()) text += "\n\n" + std::string(next);
  return text;
}

// Whether a character may stand beside a number of its own: a number inside
// a word ("kestrin-test-550720039", "part12345") is a name, not a count.
bool BoundsNumber(std::string_view text, std::size_t at) {
  // Past the end counts as a boundary, so a number may close the text.
  if (at >= text.size()) return true;
  const unsigned char c = static_cast<unsigned char>(text[at]);
  // A full stop bounds a number unless a digit follows it: "12345." ends a sentence and is
  // grouped, while in "12345.67" neither part is.
  return c == ' ' || c == '\n' || c == '(' || c == ')' || c == ',' || c == ';' || c == ':' ||
         (c == '.' &&
          !(at + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[at + 1]))));
}

// Numbers of five digits or more as the window writes numbers: "1,048,575".
// A run of digits too long to be a count (an account number) stays as it is,
// and so does anything in double quotes: a path is as the user named it.
std::string GroupedNumbers(std::string_view text) {
  // Each turn of the loop takes either a whole run of digits or one other character. In "row
  // 1048575 of 1234" the first number becomes "1,048,575" and the second, with four digits, stays.
  std::string grouped;
  bool quoted = false;
  for (std::size_t at = 0; at < text.size();) {
    // The quote itself is not a digit, so it is copied by the last branch below. After a quote
    // that is never closed, the rest of the text stays ungrouped.
    if (text[at] == '"') quoted = !quoted;
    std::size_t end = at;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    // The run is as long as it can be, so the characters just before and just after it decide. At
    // the start of the text there is none before, and at - 1 must not be computed.
    const bool own = !quoted && (at == 0 || BoundsNumber(text, at - 1)) && BoundsNumber(text, end);
    if (own && end - at >= 5 && end - at <= 15) {
      std::size_t count = 0;
      for (const char digit : text.substr(at, end - at)) count = count * 10 + (digit - '0');
      grouped += kestrin::GroupedCount(count);
    } else if (end > at) {
      grouped += text.substr(at, end - at);
    } else {
      // Moving end on is what advances the loop here, as end still equals at.
      grouped += text[end++];
    }
    at = end;
  }
  return grouped;
}

// A reason that is not in plain words yet: lower case after the colon, no
// full stop of its own.
std::string AsReason(std::string reason) {
  // The second letter must be lower case, so "No such file" becomes "no such file" while a reason
  // starting with "TIN" keeps its capitals.
  if (reason.size() > 1 && std::isupper(static_cast<unsigned char>(reason[0])) &&
      std::islower(static_cast<unsigned char>(reason[1])))
    reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
  while (reason.ends_with('.')) reason.pop_back();
  return GroupedNumbers(reason);
}

}  // namespace

// The order of the tests matters: the two refusals of the list come before the general test on the
// form, which would otherwise take them too and lose their advice and the warning mark.
PlainFailure DescribeFailure(const kestrin::Failure& failure, const JobFiles& job) {
  using Form = kestrin::Failure::Form;
  // Both special refusals need this. The same forms said of another file, or during a conversion,
  // are told by their own sentence further down.
  const bool of_the_list = job.kind == JobKind::kPrepare && failure.path == job.input;
  // A list none of whose rows survived the passes: nothing was written.
  if (failure.form == Form::kNothingToUpload && of_the_list) {
    return {Compose("No row of the payee list can be uploaded: " + GroupedNumbers(failure.reason),
                    job.input,
                    "Nothing was written; the files of earlier runs are as they were. Correct "
                    "the list and run it again."),
            false, true};
  }
  // A file that is no kind of list, named by the run.
  if (failure.form == Form::kNotAList && of_the_list) {
    return {Compose("The file cannot be prepared: it is " + AsReason(failure.reason), job.input,
                    "Choose the payee list: a " + KindsInWords() + " file."),
            false};
  }
  // Said of no file, or in a sentence of its own: the sentence, in plain case.
  if (failure.form != Form::kCannot || failure.action.empty()) {
    return {Compose(AsReason(kestrin::Sentence(failure)), "", ""), false};
  }
  // From here the form is kCannot and the verb is not empty, so a sentence of subject, predicate
  // and reason can be built.
  const std::string& verb = failure.action;
  const std::string problem = Subject(failure, job) + " " + CannotBe(verb) + ": ";
  const bool writing = verb == "write" || verb == "write into";
  // For example, EACCES on writing the report gives "The report cannot be written: you do not have
  // permission to write in its folder.", then the path, then kOtherFolder's advice, with another
  // folder offered.
  if (const SystemReason* known = FindSystemReason(failure.reason)) {
    std::string reason = writing ? known->writing : known->reading;
    if (verb == "write into") reason = OfTheFolder(reason);
    return {Compose(problem + reason, failure.path,
                    writing ? known->next_writing : known->next_reading),
            writing && known->other_folder_helps};
  }
  // Advice tied to the reason goes before advice tied to the verb, being more exact.
  const char* next = NextStepFor(failure.reason);
  return {Compose(problem + AsReason(failure.reason), failure.path,
                  next != nullptr ? next : NextStep(verb, job)),
          false};
}

std::string SelectFileFirstText(JobKind kind) {
  const std::string which = kind == JobKind::kPrepare ? "payee list" : "results file";
  return std::string(kestrin::kSelectFileFirst) + ": the box for the " + which +
         " is empty.\n\nType or paste the file's path there, drop the file on the box, or "
         "choose it with the folder button beside it.";
}

// The remark on cancelling continues the first paragraph; the details start a new one, and empty
// details add nothing.
std::string ReadyText(std::string_view details, bool cancelled_too_late) {
  std::string text(kestrin::kFileIsReady);
  if (cancelled_too_late) {
    text +=
        " It was too late to cancel: the files were already being put in place when Cancel was "
        "pressed.";
  }
  if (!details.empty()) text += "\n\n" + std::string(details);
  return text;
}

std::string StillRunningQuestion(JobKind kind) {
  return std::string(kind == JobKind::kPrepare ? "Preparing" : "Converting") +
         " is still running. Stop it and close Kestrin? Nothing is written then; the files of "
         "earlier runs stay as they were.";
}
