// The main dialog driven as a user drives it: a path typed into a browse
// control, a click on Run or Convert, the job on its worker thread, the
// message boxes that follow, the files written, the about box, and the keys
// and close box that end it.
#include "app/KestrinDlg.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/dnd.h>
#include <wx/image.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/time.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "app/AboutDlg.h"
#include "app/MessageDlg.h"
#include "app/password_dialog.h"
#include "common/failure.h"
#include "dialog_test_support.h"
#include "support/error_texts.h"
#include "support/failing_file_system.h"
#include "support/temp_folder.h"
#include "support/toolkit_accessibility.h"
#include "support/toolkit_focus.h"
#include "ui/accessibility.h"
#include "ui/tab_order.h"

namespace {

using kestrin::testing::Exists;
using kestrin::testing::FailingFileSystem;
using kestrin::testing::FocusOnceAt;
using kestrin::testing::ReadBytes;
using kestrin::testing::RootedPath;
using kestrin::testing::TempFolder;
using kestrin::testing::WriteBytes;

struct Box {
  std::string text;
  std::string title;
  long style;
};

// `text` with its line breaks replaced by `join`.
std::string Unwrapped(std::string text, const std::string& join) {
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at))
    text.replace(at, 1, join);
  return text;
}

constexpr const char* kPayees = "1;270123456;NORTHWIND TRADERS LLC;\n2;412550198;MARIA GARCIA;\n";
constexpr const char* kResults =
    "1;270123456;NORTHWIND TRADERS LLC;0\n2;412550198;MARIA GARCIA;3\n";

// The main dialog with a clock the test sets.
class ClockedDlg : public CKestrinDlg {
 public:
  using CKestrinDlg::CKestrinDlg;
  using CKestrinDlg::kSecondClickMilliseconds;
  long long now = 1000000;
  // Time enough has gone by since the job started for a click to be Cancel.
  void Later() { now += kSecondClickMilliseconds; }

 protected:
  long long MillisecondsNow() const override { return now; }
};

// The main dialog, shown, with its message boxes recorded instead of shown.
class MainDialogTest : public ::testing::Test {
 protected:
  void Open(DialogJobs jobs = RealDialogJobs()) {
    dialog_ = std::make_unique<ClockedDlg>(nullptr, std::move(jobs));
    dialog_->SetMessageSink(&sink_);
    dialog_->Show();
    FlushEvents();
  }
  // Opened, then hidden again: a modal run (RunModal) shows it.
  void OpenForModalRun(DialogJobs jobs) {
    Open(std::move(jobs));
    dialog_->Hide();
  }
  void TearDown() override {
    dialog_.reset();
    FlushEvents();
  }

  // Clicks `button` and lets the job run until its outcome was shown.
  void Click(wxWindow& button) {
    ClickWithMouse(button);
    WaitWhile([this] { return dialog_->IsBusy(); });
  }
  // Types `path` into a browse control's box, as the keyboard would.
  static void Type(CBrowseCtrl& browse, const std::string& path) {
    browse.GetEditBox()->SetValue(wxString::FromUTF8(path));
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const Box& box : boxes_) texts.push_back(box.text);
    return texts;
  }

  std::vector<Box> boxes_;
  int answer_ = wxID_OK;  // the button every box is closed with
  // The answer of a box that offers another folder: Cancel unless a test
  // chooses one.
  int offer_answer_ = wxID_CANCEL;
  std::vector<std::string> opened_folders_;  // "folder|selected file"
  std::vector<std::string> opened_files_;
  MessageBoxSink sink_{
      nullptr,
      [this](const wxString& text, const wxString& title, long style, wxWindow*) {
        boxes_.push_back({text.utf8_string(), title.utf8_string(), style});
        return style == MessageBoxSink::kOtherFolderStyle ? offer_answer_ : answer_;
      },
      [this](const wxString& folder, const wxString& select) {
        opened_folders_.push_back(folder.utf8_string() + "|" + select.utf8_string());
      },
      [this](const wxString& file) { opened_files_.push_back(file.utf8_string()); }};
  std::unique_ptr<ClockedDlg> dialog_;
};

TEST_F(MainDialogTest, run_prepares_the_typed_list_and_says_file_is_ready) {
  Open();
  TempFolder folder;
  WriteBytes(folder / "payees.txt", kPayees);
  Type(dialog_->InputBrowse(), folder / "payees.txt");
  Click(dialog_->RunButton());

  // "File is ready." first, then what was done and where the files are.
  ASSERT_EQ(Texts(), std::vector<std::string>{"File is ready.\n\n"
                                              "2 of 2 rows are ready to upload.\n"
                                              "No row was removed.\n\n"
                                              "Rows read: 2\n"
                                              "Removed by the TIN quality pass: 0\n"
                                              "Removed by the duplicate TIN pass: 0\n"
                                              "Removed by the TIN type pass: 0\n"
                                              "Removed by the name pass: 0\n"
                                              "Kept with warnings by the TIN warning pass: 0\n"
                                              "Kept with warnings by the name warning pass: 0\n"
                                              "Rows written: 2\n"
                                              "Report: " +
                                              folder / "Potential Errors.txt" + "\nUpload file: " +
                                              folder / "Ready for TIN Match.txt"})
      << "if a path is long, the test folder's name made it wrap";
  EXPECT_EQ(boxes_[0].title, "Kestrin");
  EXPECT_EQ(boxes_[0].style, wxOK | wxHELP | wxAPPLY | wxICON_INFORMATION);
  EXPECT_TRUE(opened_folders_.empty());
  EXPECT_TRUE(opened_files_.empty());
  EXPECT_EQ(ReadBytes(folder / "Ready for TIN Match.txt"),
            "1;270123456;NORTHWIND TRADERS LLC;\r\n2;412550198;MARIA GARCIA;\r\n");
  EXPECT_EQ(ReadBytes(folder / "Potential Errors.txt").rfind("Today's Date: ", 0), 0u);
  EXPECT_FALSE(Exists(folder / "Tin Match Results.xlsx"));
}

TEST_F(MainDialogTest, convert_turns_the_typed_results_file_into_the_workbook) {
  Open();
  TempFolder folder;
  WriteBytes(folder / "results.txt", kResults);
  Type(dialog_->ResultsBrowse(), folder / "results.txt");
  answer_ = wxID_HELP;  // "Open folder"
  Click(dialog_->ConvertButton());

  ASSERT_EQ(Texts(), std::vector<std::string>{
                         "File is ready.\n\n2 lines converted, 50.0% matched.\n\n"
                         "Lines converted: 2\nCode 0: 1\nCode 1: 0\nCode 2: 0\nCode 3: 1\n"
                         "Code 4: 0\nCode 5: 0\nCode 6: 0\nCode 7: 0\nCode 8: 0\n"
                         "No recognised code: 0\n"
                         "Match rate: 50.0% (1 of 2 lines with code 0, 6, 7 or 8)\n"
                         "Workbook: " +
                         folder / "Tin Match Results.xlsx"});
  EXPECT_EQ(opened_folders_,
            std::vector<std::string>{folder.path() + "|" + folder / "Tin Match Results.xlsx"});
  EXPECT_EQ(ReadBytes(folder / "Tin Match Results.xlsx").substr(0, 2), "PK");
  EXPECT_FALSE(Exists(folder / "Ready for TIN Match.txt"));
}

// With a payee list named in its box, Convert joins the results to it, and
// the box says how the two account for each other.
TEST_F(MainDialogTest, convert_joins_the_results_to_the_payee_list_named_above) {
  Open();
  TempFolder lists, answers;
  WriteBytes(lists / "payees.txt", std::string(kPayees) + "1;12;SHORT TIN;\n");
  WriteBytes(answers / "results.txt", kResults);
  Type(dialog_->InputBrowse(), lists / "payees.txt");
  Type(dialog_->ResultsBrowse(), answers / "results.txt");
  Click(dialog_->ConvertButton());

  ASSERT_EQ(Texts().size(), 1u);
  // The box wraps its long lines.
  std::string text = Texts()[0];
  std::replace(text.begin(), text.end(), '\n', ' ');
  EXPECT_TRUE(
      text.starts_with("File is ready.  2 lines converted, 50.0% matched. "
                       "Joined to the payee list: 1 row was not sent and 0 rows sent "
                       "have no result (the Follow-up sheet lists them); 0 lines have "
                       "no row in the list. "))
      << text;
  EXPECT_NE(text.find(" List: " + lists / "payees.txt" + " "), std::string::npos) << text;
  EXPECT_TRUE(Exists(answers / "Tin Match Results.xlsx"));
  // Nothing is prepared: the list's folder is as it was.
  EXPECT_EQ(lists.Entries(), std::vector<std::string>{"payees.txt"});
}

TEST_F(MainDialogTest, a_file_that_is_no_results_file_is_refused_in_an_error_box) {
  Open();
  TempFolder folder;
  WriteBytes(folder / "upload.txt", kPayees);  // the upload file, not the results
  Type(dialog_->ResultsBrowse(), folder / "upload.txt");
  Click(dialog_->ConvertButton());

  ASSERT_EQ(boxes_.size(), 1u);
  std::string text = boxes_[0].text;
  std::replace(text.begin(), text.end(), '\n', ' ');
  EXPECT_NE(text.find("no line carries a result code 0 to 8 in its last field"), std::string::npos)
      << boxes_[0].text;
  EXPECT_EQ(boxes_[0].style & wxICON_ERROR, wxICON_ERROR);
  EXPECT_FALSE(Exists(folder / "Tin Match Results.xlsx"));
}

TEST_F(MainDialogTest, each_button_hands_its_own_browse_controls_strings_to_its_job) {
  std::vector<kestrin::PreparationInput> prepared;
  std::vector<ConvertRequest> converted;
  Open({[&](const kestrin::PreparationInput& input, kestrin::MessageSink&) {
          prepared.push_back(input);
        },
        [&](const ConvertRequest& input, kestrin::MessageSink&) { converted.push_back(input); }});
  Type(dialog_->InputBrowse(), RootedPath("/srv/lists/payees.txt"));
  Type(dialog_->ResultsBrowse(), RootedPath("/srv/answers/results 2024.txt"));

  Click(dialog_->RunButton());
  ASSERT_EQ(prepared.size(), 1u);
  EXPECT_TRUE(converted.empty());
  EXPECT_EQ(prepared[0].path, RootedPath("/srv/lists/payees.txt"));
  EXPECT_EQ(prepared[0].folder, RootedPath("/srv/lists"));
  EXPECT_EQ(prepared[0].file_name, "payees.txt");

  Click(dialog_->ConvertButton());
  ASSERT_EQ(converted.size(), 1u);
  EXPECT_EQ(prepared.size(), 1u);
  EXPECT_EQ(converted[0].path, RootedPath("/srv/answers/results 2024.txt"));
  EXPECT_EQ(converted[0].folder, RootedPath("/srv/answers"));
  // The payee list above is the one the results are joined to.
  EXPECT_EQ(converted[0].list.path, RootedPath("/srv/lists/payees.txt"));
  EXPECT_EQ(converted[0].list.folder, RootedPath("/srv/lists"));
  EXPECT_EQ(converted[0].list.file_name, "payees.txt");
}

TEST_F(MainDialogTest, a_path_outside_ascii_reaches_the_job_as_its_utf8_bytes) {
  std::vector<kestrin::PreparationInput> prepared;
  Open({[&](const kestrin::PreparationInput& input, kestrin::MessageSink&) {
          prepared.push_back(input);
        },
        [](const kestrin::ConversionInput&, kestrin::MessageSink&) {}});
  Type(dialog_->InputBrowse(), RootedPath("/srv/b\xc3\xa9n\xc3\xa9"
                                          "ficiaires/pay\xc3\xa9s.txt"));
  Click(dialog_->RunButton());
  ASSERT_EQ(prepared.size(), 1u);
  EXPECT_EQ(prepared[0].path, RootedPath("/srv/b\xc3\xa9n\xc3\xa9"
                                         "ficiaires/pay\xc3\xa9s.txt"));
  EXPECT_EQ(prepared[0].folder, RootedPath("/srv/b\xc3\xa9n\xc3\xa9"
                                           "ficiaires"));
  EXPECT_EQ(prepared[0].file_name, "pay\xc3\xa9s.txt");
}

TEST_F(MainDialogTest, an_empty_box_says_select_a_file_first_and_takes_the_keyboard) {
  Open();
  for (CBrowseCtrl* box : {&dialog_->InputBrowse(), &dialog_->ResultsBrowse()}) {
    Click(box == &dialog_->InputBrowse() ? static_cast<wxWindow&>(dialog_->RunButton())
                                         : dialog_->ConvertButton());
    WaitWhile([box] { return wxWindow::FindFocus() != box->GetEditBox(); });
    EXPECT_EQ(wxWindow::FindFocus(), box->GetEditBox());
  }
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(Unwrapped(boxes_[0].text, " ")
                .rfind("Select a file first: the box for the payee list is empty.", 0),
            0u)
      << boxes_[0].text;
  EXPECT_EQ(Unwrapped(boxes_[1].text, " ")
                .rfind("Select a file first: the box for the results file is empty.", 0),
            0u)
      << boxes_[1].text;
  for (const Box& box : boxes_) EXPECT_EQ(box.style, wxOK | wxICON_WARNING);
}

// Without a test's sink the dialog shows a real box: the text, OK and the
// warning sign, titled like the window.
TEST(main_dialog, says_what_happened_in_a_real_message_box) {
  CKestrinDlg dialog;
  dialog.Show();
  FlushEvents();
  bool checked = false;
  const bool opened = WhenModalOpens(
      [&] {
        ClickWithMouse(dialog.RunButton());
        WaitWhile([&] { return dialog.IsBusy(); });
      },
      [&](wxDialog& box) {
        checked = true;
        EXPECT_EQ(box.GetTitle(), "Kestrin");
        auto* message = dynamic_cast<CMessageDlg*>(&box);
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(Unwrapped(message->Text()).rfind("Select a file first: ", 0), 0u)
            << message->Text();
        int pictures = 0;
        // The box nests its parts in panels: look at every window in it.
        std::vector<wxWindow*> todo(box.GetChildren().begin(), box.GetChildren().end());
        while (!todo.empty()) {
          wxWindow* part = todo.back();
          todo.pop_back();
          auto* picture = dynamic_cast<wxStaticBitmap*>(part);
          if (picture != nullptr && picture->GetBitmap().IsOk()) ++pictures;
          todo.insert(todo.end(), part->GetChildren().begin(), part->GetChildren().end());
        }
        EXPECT_EQ(pictures, 1) << "the warning sign";
        wxWindow* ok = box.FindWindow(wxID_OK);
        ASSERT_NE(ok, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
        click.SetEventObject(ok);
        ok->GetEventHandler()->ProcessEvent(click);
      });
  EXPECT_TRUE(opened);
  EXPECT_TRUE(checked);
}

// A job that fails reaches the user as the same message box, in plain words:
// the problem, the file, the reason and what to do; where another folder for
// the outputs would mend it, the box offers one.
struct JobFault {
  std::string name;
  bool convert;             // Convert, else Run
  const char* input;        // the file typed into the box, in a fresh folder
  const char* input_bytes;  // its content; null: the file does not exist
  FailingFileSystem::Call call;
  int nth;  // 0: the real file system
  int error;
  std::string names_file;  // the file the box names
  std::string problem;     // how the box begins
  bool offers_folder;      // it offers another folder for the outputs
};

void PrintTo(const JobFault& fault, std::ostream* out) { *out << fault.name; }

// A list of which no row can be uploaded writes nothing: a warning says
// so, not "File is ready.", and the earlier files stay.
TEST_F(MainDialogTest, run_warns_when_no_row_of_the_list_can_be_uploaded) {
  Open();
  TempFolder folder;
  WriteBytes(folder / "payees.txt", "1;12345;SHORT TIN;\r\n");
  WriteBytes(folder / "Ready for TIN Match.txt", "earlier upload");
  Type(dialog_->InputBrowse(), folder / "payees.txt");
  Click(dialog_->RunButton());

  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(Unwrapped(boxes_[0].text, " ")
                .rfind("No row of the payee list can be uploaded: of its 1 row, the TIN "
                       "quality pass removed 1,",
                       0),
            0u)
      << boxes_[0].text;
  EXPECT_NE(Unwrapped(boxes_[0].text, "").find(folder / "payees.txt"), std::string::npos)
      << boxes_[0].text;
  EXPECT_EQ(boxes_[0].style, MessageBoxSink::kMessageStyle);
  EXPECT_EQ(ReadBytes(folder / "Ready for TIN Match.txt"), "earlier upload");
  EXPECT_FALSE(Exists(folder / "Potential Errors.txt"));
}

class JobFaultTest : public MainDialogTest, public ::testing::WithParamInterface<JobFault> {};

TEST_P(JobFaultTest, reaches_the_user_as_a_message_box) {
  const JobFault& fault = GetParam();
  const FailingFileSystem failing(fault.call, fault.nth == 0 ? 1000000 : fault.nth, fault.error);
  Open({[&](const kestrin::PreparationInput& input, kestrin::MessageSink& messages) {
          kestrin::RunPreparation(input, messages, {.file_system = &failing});
        },
        [&](const kestrin::ConversionInput& input, kestrin::MessageSink& messages) {
          kestrin::RunConversion(input, messages, {.file_system = &failing});
        }});
  TempFolder folder;
  if (fault.input_bytes != nullptr) WriteBytes(folder / fault.input, fault.input_bytes);
  Type(fault.convert ? dialog_->ResultsBrowse() : dialog_->InputBrowse(), folder / fault.input);
  Click(fault.convert ? static_cast<wxWindow&>(dialog_->ConvertButton()) : dialog_->RunButton());

  ASSERT_EQ(boxes_.size(), 1u);
  // The box wraps long lines, a path after a "/" (kept), words at a space
  // (dropped); the message itself is whole.
  const std::string& text = boxes_[0].text;
  EXPECT_EQ(text.rfind("File is ready.", 0), std::string::npos);
  EXPECT_EQ(Unwrapped(text, " ").rfind(fault.problem, 0), 0u) << text;
  EXPECT_NE(Unwrapped(text, "").find(folder / fault.names_file), std::string::npos) << text;
  // No raw system text: the C library's reason is said in plain words.
  EXPECT_EQ(Unwrapped(text, " ").find(kestrin::ErrorText(fault.error == 0 ? ENOENT : fault.error)),
            std::string::npos)
      << text;
  EXPECT_EQ(boxes_[0].title, "Kestrin");
  EXPECT_EQ(boxes_[0].style,
            fault.offers_folder ? MessageBoxSink::kOtherFolderStyle : MessageBoxSink::kErrorStyle);
}

INSTANTIATE_TEST_SUITE_P(
    main_dialog, JobFaultTest,
    ::testing::Values(
        JobFault{"payee list missing", false, "payees.txt", nullptr, FailingFileSystem::Call::kOpen,
                 0, 0, "payees.txt", "The payee list cannot be read: the file does not exist.",
                 false},
        JobFault{"disk full writing the upload file", false, "payees.txt", kPayees,
                 FailingFileSystem::Call::kWrite, 2, ENOSPC, "Ready for TIN Match.txt",
                 "The upload file cannot be written: the disk is full.", true},
        JobFault{"results file missing", true, "results.txt", nullptr,
                 FailingFileSystem::Call::kOpen, 0, 0, "results.txt",
                 "The results file cannot be read: the file does not exist.", false},
        // Opens: the results file is read through, then hashed; the
        // workbook's temporary file is the third.
        JobFault{"read-only folder for the workbook", true, "results.txt", kResults,
                 FailingFileSystem::Call::kOpen, 3, EROFS, "Tin Match Results.xlsx",
                 "The workbook cannot be written: its folder is on a disk or share that is "
                 "read-only.",
                 true},
        // Opens: the list once (to tell what it holds, read its rows and hash
        // it); the report is the second.
        JobFault{"no permission in the list's folder", false, "payees.txt", kPayees,
                 FailingFileSystem::Call::kOpen, 2, EACCES, "Potential Errors.txt",
                 "The report cannot be written: you do not have permission to write in its "
                 "folder.",
                 true}));

// --- jobs off the interface thread ---

// A job that holds until the test lets it go, so the dialog can be looked
// at while it runs.
class HeldJob {
 public:
  void Hold(kestrin::MessageSink& messages) {
    WaitUntil([] { return false; });
    messages.Message(kestrin::kFileIsReady);
  }
  // Holds until released or `done` says so; `done` is looked at every few
  // milliseconds, as it may change without a word (a flag the window sets).
  void WaitUntil(const std::function<bool()>& done) {
    std::unique_lock lock(mutex_);
    started_ = true;
    while (!free_ && !done()) released_.wait_for(lock, std::chrono::milliseconds(5));
  }
  void Release() {
    {
      std::lock_guard lock(mutex_);
      free_ = true;
    }
    released_.notify_all();
  }
  // Ready to hold the next job.
  void Reset() {
    std::lock_guard lock(mutex_);
    started_ = false;
    free_ = false;
  }
  bool Started() {
    std::lock_guard lock(mutex_);
    return started_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  bool started_ = false;
  bool free_ = false;
};

TEST_F(MainDialogTest, while_a_job_runs_the_boxes_and_buttons_are_disabled_and_come_back_after) {
  HeldJob held;
  Open({[&](const kestrin::PreparationInput&, kestrin::MessageSink& messages) {
          held.Hold(messages);
        },
        [](const kestrin::ConversionInput&, kestrin::MessageSink&) {}});
  Type(dialog_->InputBrowse(), "/srv/lists/payees.txt");
  ClickWithMouse(dialog_->RunButton());
  WaitWhile([&] { return !held.Started(); });

  EXPECT_TRUE(dialog_->IsBusy());
  // The job's own button stays, as "Cancel"; everything else is disabled.
  EXPECT_TRUE(dialog_->RunButton().IsEnabled());
  EXPECT_EQ(dialog_->RunButton().GetLabel(), "Cancel");
  for (wxWindow* control : std::initializer_list<wxWindow*>{
           &dialog_->InputBrowse(), &dialog_->ConvertButton(), &dialog_->ResultsBrowse(),
           dialog_->InputBrowse().GetEditBox(), dialog_->InputBrowse().GetButton()})
    EXPECT_FALSE(control->IsEnabled()) << control->GetId();
  // A second click while it runs starts nothing.
  ClickWithMouse(dialog_->ConvertButton());
  EXPECT_TRUE(boxes_.empty()) << "no box before the job ends";
  // Past half a second the bar shows.
  WaitWhile([&] { return !dialog_->Progress().IsShown(); });
  EXPECT_EQ(dialog_->Progress().Text().utf8_string(), "Preparing\u2026") << "no rows counted yet";
  EXPECT_EQ(dialog_->Progress().Permille(), -1) << "no measure yet: the bar moves to and fro";

  held.Release();
  WaitWhile([&] { return dialog_->IsBusy(); });
  EXPECT_FALSE(dialog_->Progress().IsShown());
  EXPECT_EQ(dialog_->RunButton().GetLabel(), "&Run");
  for (wxWindow* control : std::initializer_list<wxWindow*>{
           &dialog_->InputBrowse(), &dialog_->RunButton(), &dialog_->ConvertButton(),
           &dialog_->ResultsBrowse(), dialog_->InputBrowse().GetEditBox()})
    EXPECT_TRUE(control->IsEnabled()) << control->GetId();
  EXPECT_EQ(Texts(), std::vector<std::string>{"File is ready."});
}

// The window stays alive while a job runs: a timer keeps firing, a queued
// call is handled, and the bar counts the rows the job says it has done. The
// job holds until the test has seen all of that, however slow the machine.
TEST_F(MainDialogTest, the_window_handles_events_while_a_job_runs) {
  HeldJob held;
  Open({[](const kestrin::PreparationInput&, kestrin::MessageSink&) {},
        [&](const kestrin::ConversionInput&, JobSink& sink) {
          sink.RowsDone(250000);
          sink.InputRead(2500, 10000);
          held.Hold(sink);
        }});
  Type(dialog_->ResultsBrowse(), "/srv/answers/results.txt");

  int ticks_while_busy = 0;
  wxTimer ticker;
  ticker.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (dialog_->IsBusy()) ++ticks_while_busy;
  });
  ticker.Start(50);
  bool queued_call_ran_while_busy = false;
  ClickWithMouse(dialog_->ConvertButton());
  dialog_->CallAfter([&] { queued_call_ran_while_busy = dialog_->IsBusy(); });
  std::string progress_seen;
  int permille_seen = -1;
  WaitWhile([&] {
    if (dialog_->Progress().IsShown()) {
      progress_seen = dialog_->Progress().Text().utf8_string();
      permille_seen = dialog_->Progress().Permille();
    }
    return ticks_while_busy < 3 || !queued_call_ran_while_busy || progress_seen.empty();
  });
  ticker.Stop();
  EXPECT_TRUE(dialog_->IsBusy()) << "the job is still held";
  held.Release();
  WaitWhile([&] { return dialog_->IsBusy(); });

  EXPECT_TRUE(queued_call_ran_while_busy);
  EXPECT_GE(ticks_while_busy, 3);
  EXPECT_EQ(progress_seen, "Converting\u2026 25% read, 250,000 lines");
  EXPECT_EQ(permille_seen, 250) << "the bar stands at the share read";
  EXPECT_EQ(Texts(), std::vector<std::string>{"File is ready."});
}

// A password-protected payee list, copied into `folder` as payees.xlsx; its
// password is kListPassword.
std::string ProtectedList(const TempFolder& folder) {
  const char* source = std::getenv("KESTRIN_SOURCE");
  const std::string fixtures =
      source != nullptr ? std::string(source) + "/tests/fixtures" : std::string("tests/fixtures");
  WriteBytes(folder / "payees.xlsx", ReadBytes(fixtures + "/sheets/encrypted-accents.xlsx"));
  return folder / "payees.xlsx";
}
const std::string kListPassword = "Caf\xC3\xA9-\xC3\x9F";

TEST_F(MainDialogTest, run_asks_for_a_protected_lists_password_in_a_dialog) {
  Open();
  TempFolder folder;
  const std::string list = ProtectedList(folder);
  Type(dialog_->InputBrowse(), list);
  const bool opened =
      WhenModalOpens([&] { Click(dialog_->RunButton()); },
                     [&](wxDialog& dialog) {
                       auto* password = dynamic_cast<PasswordDialog*>(&dialog);
                       ASSERT_NE(password, nullptr);
                       EXPECT_EQ(password->GetParent(), dialog_.get());
                       password->PasswordBox().SetValue(wxString::FromUTF8(kListPassword));
                       password->EndModal(wxID_OK);
                     });
  EXPECT_TRUE(opened);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text.rfind("File is ready.\n\n", 0), 0u) << boxes_[0].text;
  EXPECT_NE(boxes_[0].text.find("\nRows read: 15\nBlank rows skipped: 1\n"), std::string::npos)
      << boxes_[0].text;
  for (const char* output : {"Potential Errors.txt", "Ready for TIN Match.txt"}) {
    EXPECT_EQ(ReadBytes(folder / output).find(kListPassword), std::string::npos) << output;
  }
}

TEST_F(MainDialogTest, a_wrong_password_is_asked_again_and_cancel_writes_nothing) {
  Open();
  TempFolder folder;
  const std::string list = ProtectedList(folder);
  WriteBytes(folder / "Ready for TIN Match.txt", "old upload");
  std::vector<bool> told_wrong;
  dialog_->SetPasswordAsker([&](const wxString& path, bool wrong_before) {
    EXPECT_EQ(path.utf8_string(), list);
    told_wrong.push_back(wrong_before);
    return told_wrong.size() == 1 ? std::optional<kestrin::Password>(kestrin::Password("wrong"))
                                  : std::nullopt;
  });
  Type(dialog_->InputBrowse(), list);
  Click(dialog_->RunButton());
  EXPECT_EQ(told_wrong, (std::vector<bool>{false, true}));
  ASSERT_EQ(boxes_.size(), 1u) << "Cancel in the password dialog cancels the run";
  EXPECT_EQ(Unwrapped(boxes_[0].text, " "), kestrin::kJobCancelled);
  EXPECT_EQ(boxes_[0].style, wxOK | wxICON_INFORMATION);
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"Ready for TIN Match.txt", "payees.xlsx"}));
  EXPECT_EQ(ReadBytes(folder / "Ready for TIN Match.txt"), "old upload");
}

// Closing the window while the password is asked must neither leave the job
// waiting for ever nor write anything: the question is cancelled, and with
// it the run, and the window closes without asking more or a box of its own.
TEST_F(MainDialogTest, closing_while_the_password_is_asked_cancels_it_and_closes) {
  Open();
  TempFolder folder;
  const std::string list = ProtectedList(folder);
  dialog_->Hide();
  Type(dialog_->InputBrowse(), list);
  bool asked = false;
  // The window is closed while the question is on the screen; what is typed
  // afterwards is not used.
  dialog_->SetPasswordAsker([&](const wxString&, bool) {
    asked = true;
    dialog_->Close();
    return std::optional<kestrin::Password>(kestrin::Password(kListPassword));
  });
  const int result = RunModal(*dialog_, [&] { Click(dialog_->RunButton()); });
  EXPECT_TRUE(asked);
  EXPECT_EQ(result, wxID_CANCEL);
  EXPECT_TRUE(boxes_.empty()) << boxes_[0].text;
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"payees.xlsx"});
}

// --- cancelling ---

// Passes a real job's reports on to the dialog's sink, but holds the job at
// its first question whether to stop until the user has answered it
// (Cancel, Escape, the close box) or the test lets it go: however slow the
// machine, the test acts while the job is reading.
class GatedProgress : public kestrin::ProgressSink {
 public:
  GatedProgress(JobSink& sink, HeldJob& gate) : sink_(sink), gate_(gate) {}
  void RowsDone(std::size_t rows) override { sink_.RowsDone(rows); }
  void InputRead(std::uint64_t done, std::uint64_t total) override { sink_.InputRead(done, total); }
  void Writing(std::string_view what) override { sink_.Writing(what); }
  bool CancelRequested() override {
    if (!asked_) {
      asked_ = true;
      gate_.WaitUntil([this] { return sink_.CancelRequested(); });
    }
    return sink_.CancelRequested();
  }

 private:
  JobSink& sink_;
  HeldJob& gate_;
  bool asked_ = false;
};

// The two real jobs, held by `gate` at their first question whether to stop.
DialogJobs GatedJobs(HeldJob& gate) {
  return {[&gate](const kestrin::PreparationInput& input, JobSink& sink) {
            GatedProgress progress(sink, gate);
            kestrin::RunPreparation(input, sink, {.progress = &progress});
          },
          [&gate](const kestrin::ConversionInput& input, JobSink& sink) {
            GatedProgress progress(sink, gate);
            kestrin::RunConversion(input, sink, {.progress = &progress});
          }};
}

// A folder with a payee list and a results file long enough to be asked
// whether to stop, and the outputs of earlier runs.
struct EarlierRun {
  TempFolder folder;
  EarlierRun() {
    std::string payees, results;
    for (int i = 0; i < 10000; ++i) {
      payees += "1;" + std::to_string(100000000 + i) + ";NAME;\n";
      results += "1;" + std::to_string(100000000 + i) + ";NAME;0\n";
    }
    WriteBytes(folder / "payees.txt", payees);
    WriteBytes(folder / "results.txt", results);
    for (const char* output : kOutputs) WriteBytes(folder / output, std::string("old ") + output);
  }
  // The earlier outputs are as they were, and nothing else was written.
  void ExpectUntouched() const {
    for (const char* output : kOutputs)
      EXPECT_EQ(ReadBytes(folder / output), std::string("old ") + output);
    EXPECT_EQ(folder.Entries(),
              (std::vector<std::string>{"Potential Errors.txt", "Ready for TIN Match.txt",
                                        "Tin Match Results.xlsx", "payees.txt", "results.txt"}));
  }
  static constexpr const char* kOutputs[] = {"Potential Errors.txt", "Ready for TIN Match.txt",
                                             "Tin Match Results.xlsx"};
};

// "Cancel" (the running job's button) and Escape each stop either job: the
// line says it is stopping, a box says it was cancelled, nothing is written
// and the earlier outputs stay; the window stays open, its button back.
TEST_F(MainDialogTest, cancel_or_escape_stops_the_job_which_writes_nothing) {
  for (const bool convert : {false, true}) {
    for (const bool escape : {false, true}) {
      SCOPED_TRACE(std::string(convert ? "Convert" : "Run") + (escape ? ", Escape" : ", Cancel"));
      HeldJob gate;
      OpenForModalRun(GatedJobs(gate));
      EarlierRun earlier;
      CXPStyleButtonST& button = convert ? dialog_->ConvertButton() : dialog_->RunButton();
      Type(convert ? dialog_->ResultsBrowse() : dialog_->InputBrowse(),
           earlier.folder / (convert ? "results.txt" : "payees.txt"));
      boxes_.clear();
      const int result = RunModal(*dialog_, [&] {
        ClickWithMouse(button);
        WaitWhile([&] { return !gate.Started(); });
        ASSERT_EQ(button.GetLabel(), "Cancel");
        dialog_->Later();
        if (escape) {
          SendCharHook(*dialog_, WXK_ESCAPE);
        } else {
          ClickWithMouse(button);
        }
        EXPECT_EQ(dialog_->Progress().Text().utf8_string(), "Cancelling\u2026");
        EXPECT_FALSE(button.IsEnabled()) << "pressed once is enough";
        WaitWhile([&] { return dialog_->IsBusy(); });
        EXPECT_TRUE(dialog_->IsModal()) << "stopping a job does not close the window";
        dialog_->EndModal(wxID_OK);
      });
      EXPECT_EQ(result, wxID_OK);
      ASSERT_EQ(boxes_.size(), 1u);
      EXPECT_EQ(Unwrapped(boxes_[0].text, " "), kestrin::kJobCancelled);
      EXPECT_EQ(boxes_[0].style, wxOK | wxICON_INFORMATION);
      earlier.ExpectUntouched();
      EXPECT_EQ(button.GetLabel(), convert ? "&Convert" : "&Run");
      EXPECT_TRUE(button.IsEnabled());
      gate.Release();
    }
  }
}

// Closing the window while a job runs asks first. "Keep running" lets the
// job go on, and its outcome is shown as ever; "Stop and close" stops the
// next one, which writes nothing, and the window closes without a box of
// its own.
TEST_F(MainDialogTest, closing_during_a_job_asks_whether_to_stop_it) {
  HeldJob gate;
  OpenForModalRun(GatedJobs(gate));
  EarlierRun earlier;
  Type(dialog_->ResultsBrowse(), earlier.folder / "results.txt");
  std::vector<Box> first_boxes;
  const int result = RunModal(*dialog_, [&] {
    ClickWithMouse(dialog_->ConvertButton());
    WaitWhile([&] { return !gate.Started(); });
    answer_ = wxID_NO;  // "Keep running"
    dialog_->Close();
    EXPECT_TRUE(dialog_->IsRunning());
    EXPECT_TRUE(dialog_->IsModal());
    gate.Release();
    WaitWhile([&] { return dialog_->IsBusy(); });
    first_boxes = boxes_;
    boxes_.clear();

    gate.Reset();
    answer_ = wxID_YES;  // "Stop and close"
    ClickWithMouse(dialog_->ConvertButton());
    WaitWhile([&] { return !gate.Started(); });
    dialog_->Close();
  });
  EXPECT_EQ(result, wxID_CANCEL);
  ASSERT_EQ(first_boxes.size(), 2u) << "the question, then the outcome";
  EXPECT_EQ(first_boxes[0].style, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
  EXPECT_NE(first_boxes[0].text.find("Converting is still running."), std::string::npos)
      << first_boxes[0].text;
  EXPECT_EQ(first_boxes[1].text.rfind("File is ready.", 0), 0u) << "the job kept running";
  ASSERT_EQ(boxes_.size(), 1u) << "the question, and no box saying it was cancelled";
  EXPECT_EQ(boxes_[0].style, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
  EXPECT_EQ(ReadBytes(earlier.folder / "Tin Match Results.xlsx").substr(0, 2), "PK")
      << "the first conversion's workbook, not replaced by the stopped one";
}

// Enter on a focused Run or Convert runs its job.
TEST_F(MainDialogTest, enter_on_a_focused_run_or_convert_runs_its_job) {
  int prepared = 0, converted = 0;
  Open({[&](const kestrin::PreparationInput&, kestrin::MessageSink&) { ++prepared; },
        [&](const kestrin::ConversionInput&, kestrin::MessageSink&) { ++converted; }});
  for (const int key : {WXK_RETURN, WXK_NUMPAD_ENTER}) {
    for (CXPStyleButtonST* button : {&dialog_->RunButton(), &dialog_->ConvertButton()}) {
      button->SetFocus();
      wxKeyEvent press(wxEVT_KEY_DOWN);
      press.m_keyCode = key;
      press.SetEventObject(button);
      button->GetEventHandler()->ProcessEvent(press);
      WaitWhile([this] { return dialog_->IsBusy(); });
    }
  }
  EXPECT_EQ(prepared, 2);
  EXPECT_EQ(converted, 2);
}

// --- paths ---

TEST_F(MainDialogTest, a_typed_tilde_path_reaches_the_job_in_the_home_folder) {
  std::vector<kestrin::PreparationInput> prepared;
  Open({[&](const kestrin::PreparationInput& input, kestrin::MessageSink&) {
          prepared.push_back(input);
        },
        [](const kestrin::ConversionInput&, kestrin::MessageSink&) {}});
  const std::string home = wxGetHomeDir().utf8_string();
  Type(dialog_->InputBrowse(), "~/lists/payees.txt");
  Click(dialog_->RunButton());
  ASSERT_EQ(prepared.size(), 1u);
  EXPECT_EQ(prepared[0].path, home + "/lists/payees.txt");
  EXPECT_EQ(prepared[0].folder, kestrin::JoinPath(home, "lists"));
  EXPECT_EQ(prepared[0].file_name, "payees.txt");
}

// A path pasted with the quotes and line break a copy brings (Windows' "Copy
// as path", a terminal) reaches the job without them, for both jobs.
TEST_F(MainDialogTest, a_pasted_path_reaches_the_job_without_its_quotes_and_spaces) {
  std::vector<kestrin::PreparationInput> prepared;
  std::vector<kestrin::ConversionInput> converted;
  Open({[&](const kestrin::PreparationInput& input, kestrin::MessageSink&) {
          prepared.push_back(input);
        },
        [&](const kestrin::ConversionInput& input, kestrin::MessageSink&) {
          converted.push_back(input);
        }});
  Type(dialog_->InputBrowse(), "  \"" + RootedPath("/srv/My Lists/payees.xlsx") + "\"\r\n");
  Type(dialog_->ResultsBrowse(), "\t'" + RootedPath("/srv/answers/results 2024.txt") + "' ");
  Click(dialog_->RunButton());
  Click(dialog_->ConvertButton());
  ASSERT_EQ(prepared.size(), 1u);
  EXPECT_EQ(prepared[0].path, RootedPath("/srv/My Lists/payees.xlsx"));
  EXPECT_EQ(prepared[0].folder, RootedPath("/srv/My Lists"));
  EXPECT_EQ(prepared[0].file_name, "payees.xlsx");
  ASSERT_EQ(converted.size(), 1u);
  EXPECT_EQ(converted[0].path, RootedPath("/srv/answers/results 2024.txt"));
  EXPECT_EQ(converted[0].folder, RootedPath("/srv/answers"));
  // A box of spaces alone is an empty box ("Select a file first").
  Type(dialog_->InputBrowse(), "   ");
  Click(dialog_->RunButton());
  ASSERT_EQ(prepared.size(), 2u);
  EXPECT_EQ(prepared[1].path, "");
}

// A file dropped on a box fills that box; dropped on the dialog it goes to
// the box its kind (or the drop's height) points to.
TEST_F(MainDialogTest, a_dropped_file_fills_the_box_it_belongs_in) {
  Open();
  auto drop_on = [](wxWindow& window, const wxString& path) {
    auto* target = dynamic_cast<wxFileDropTarget*>(window.GetDropTarget());
    EXPECT_NE(target, nullptr);
    if (target == nullptr) return false;
    wxArrayString files;
    files.push_back(path);
    return target->OnDropFiles(5, 5, files);
  };
  EXPECT_TRUE(drop_on(*dialog_->ResultsBrowse().GetEditBox(), "/srv/answers/results.txt"));
  EXPECT_EQ(dialog_->ResultsBrowse().GetPathName(), "/srv/answers/results.txt");
  EXPECT_TRUE(drop_on(dialog_->InputBrowse(), "/srv/lists/payees.txt"));
  EXPECT_EQ(dialog_->InputBrowse().GetPathName(), "/srv/lists/payees.txt");

  // On the dialog: a workbook is a payee list wherever it lands; a .txt file
  // goes to the nearer box.
  const int results_y = dialog_->ResultsBrowse().GetRect().GetBottom();
  const int input_y = dialog_->InputBrowse().GetRect().GetTop();
  dialog_->DropFile("/srv/lists/payees.xlsx", results_y);
  EXPECT_EQ(dialog_->InputBrowse().GetPathName(), "/srv/lists/payees.xlsx");
  dialog_->DropFile("/srv/answers/new results.txt", results_y);
  EXPECT_EQ(dialog_->ResultsBrowse().GetPathName(), "/srv/answers/new results.txt");
  dialog_->DropFile("/srv/lists/more.txt", input_y);
  EXPECT_EQ(dialog_->InputBrowse().GetPathName(), "/srv/lists/more.txt");
}

TEST_F(MainDialogTest, each_chooser_has_its_title_and_filters) {
  Open();
  struct Seen : FileChooser {
    std::vector<FileChooserRequest>* requests;
    std::optional<wxString> Choose(const FileChooserRequest& request) override {
      requests->push_back(request);
      return std::nullopt;
    }
  };
  std::vector<FileChooserRequest> requests;
  for (CBrowseCtrl* box : {&dialog_->InputBrowse(), &dialog_->ResultsBrowse()}) {
    auto chooser = std::make_unique<Seen>();
    chooser->requests = &requests;
    box->SetFileChooser(std::move(chooser));
    Type(*box, "/srv/kept/file.txt");
    box->RunChooser();
  }
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].title, "Select the payee list");
  EXPECT_EQ(requests[0].filter,
            "Payee lists (*.txt, *.csv, *.xls, *.xlsx, *.ods)|*.txt;*.csv;*.xls;*.xlsx;*.ods|"
            "All files (*)|*");
  EXPECT_EQ(requests[1].title, "Select the results file");
  EXPECT_EQ(requests[1].filter, "Results files (*.txt)|*.txt|All files (*)|*");
  for (const FileChooserRequest& request : requests)
    EXPECT_EQ(request.initial_path, "/srv/kept/file.txt") << "opens where the box points";
}

TEST_F(MainDialogTest, binds_the_browse_controls_and_buttons_to_their_numbers) {
  Open();
  EXPECT_EQ(dialog_->FindWindow(IDC_BROWSE_INPUT), &dialog_->InputBrowse());
  EXPECT_EQ(dialog_->FindWindow(IDC_BROWSE_RESULTS), &dialog_->ResultsBrowse());
  EXPECT_EQ(dialog_->FindWindow(IDC_RUN), &dialog_->RunButton());
  EXPECT_EQ(dialog_->FindWindow(IDC_CONVERT), &dialog_->ConvertButton());
  EXPECT_EQ(dialog_->RunButton().GetLabel(), "&Run");
  EXPECT_EQ(dialog_->ConvertButton().GetLabel(), "&Convert");
  // The placeholders are gone: no plain button is left in the dialog.
  for (wxWindow* child : dialog_->ContentWindow().GetChildren())
    EXPECT_EQ(dynamic_cast<wxButton*>(child), nullptr);
  EXPECT_EQ(dialog_->GetTitle(), "Kestrin");
  EXPECT_EQ(dialog_->GetIcons().GetIconCount(), 6u);
}

wxImage Render(CButtonST& button) {
  const wxSize size = button.GetSize();
  wxBitmap bitmap(size.x, size.y, 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetFont(button.GetFont());
    button.DrawItem(dc, wxRect(size), 0);
  }
  return bitmap.ConvertToImage();
}

std::size_t DifferentPixels(const wxImage& a, const wxImage& b) {
  std::size_t different = 0;
  for (int y = 0; y < a.GetHeight(); ++y) {
    for (int x = 0; x < a.GetWidth(); ++x) {
      different += a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
                   a.GetBlue(x, y) != b.GetBlue(x, y);
    }
  }
  return different;
}

// With the visual-styles module beside the program, both buttons draw their
// faces through the dialog's theme helper, not classically.
TEST_F(MainDialogTest, run_and_convert_paint_through_the_dialogs_theme_helper) {
  Open();
  ASSERT_TRUE(dialog_->ThemeHelper().IsLoaded());
  for (CXPStyleButtonST* button : {&dialog_->RunButton(), &dialog_->ConvertButton()}) {
    SCOPED_TRACE(button->GetLabel().utf8_string());
    CXPStyleButtonST classic(dialog_.get(), wxID_ANY, button->GetLabel(), wxPoint(0, 0),
                             button->GetSize());
    EXPECT_GT(DifferentPixels(Render(*button), Render(classic)), 0u);
  }
}

// Keys work from the start: the focus begins in the payee list's box, so F1
// and Escape reach the dialog before anything was clicked.
TEST_F(MainDialogTest, the_keyboard_starts_in_the_payee_lists_box) {
  Open();
  const wxWindow* focus = FocusOnceAt(dialog_->InputBrowse().GetEditBox());
  EXPECT_EQ(focus, dialog_->InputBrowse().GetEditBox())
      << (focus != nullptr ? focus->GetClassInfo()->GetClassName() : L"no focus");
}

// Tab from `focus`, which should take the focus to `expected`: the path
// boxes and their buttons take the key themselves; from any other control
// the dialog navigates, as the toolkit does when a control leaves Tab alone.
wxWindow* PressTab(wxWindow* focus, bool forward, const wxWindow* expected) {
  if (dynamic_cast<CBrowseCtrl*>(focus->GetParent()) != nullptr) {
    wxKeyEvent tab(wxEVT_KEY_DOWN);
    tab.m_keyCode = WXK_TAB;
    tab.m_shiftDown = !forward;
    tab.SetEventObject(focus);
    focus->GetEventHandler()->ProcessEvent(tab);
  } else {
    focus->Navigate(forward ? wxNavigationKeyEvent::IsForward : wxNavigationKeyEvent::IsBackward);
  }
  return FocusOnceAt(expected);
}

// Only the path boxes, their folder buttons and Run and Convert take the
// focus, in the dialog's reading order: payee list's box and button, Run,
// results file's box and button, Convert, and round again; Shift+Tab goes
// the other way.
TEST_F(MainDialogTest, tab_goes_box_button_run_box_button_convert_and_back) {
  Open();
  wxWindow* const cycle[] = {dialog_->InputBrowse().GetEditBox(),
                             dialog_->InputBrowse().GetButton(),
                             &dialog_->RunButton(),
                             dialog_->ResultsBrowse().GetEditBox(),
                             dialog_->ResultsBrowse().GetButton(),
                             &dialog_->ConvertButton()};
  const std::size_t n = std::size(cycle);
  cycle[0]->SetFocus();
  ASSERT_EQ(FocusOnceAt(cycle[0]), cycle[0]);
  for (std::size_t i = 0; i < n; ++i) {
    wxWindow* focus = PressTab(cycle[i], true, cycle[(i + 1) % n]);
    EXPECT_EQ(focus, cycle[(i + 1) % n]) << "Tab from stop " << i;
    if (focus != cycle[(i + 1) % n]) cycle[(i + 1) % n]->SetFocus();
  }
  for (std::size_t i = n; i > 0; --i) {
    wxWindow* focus = PressTab(cycle[i % n], false, cycle[i - 1]);
    EXPECT_EQ(focus, cycle[i - 1]) << "Shift+Tab from stop " << i % n;
    if (focus != cycle[i - 1]) cycle[i - 1]->SetFocus();
  }
}

// Every button says what it does when the pointer rests on it.
TEST_F(MainDialogTest, every_button_has_a_tooltip_saying_what_it_does) {
  Open();
  EXPECT_EQ(dialog_->InputBrowse().GetButton()->GetToolTipText().utf8_string(),
            "Choose the payee list\u2026");
  EXPECT_EQ(dialog_->ResultsBrowse().GetButton()->GetToolTipText().utf8_string(),
            "Choose the results file\u2026");
  EXPECT_EQ(dialog_->RunButton().GetToolTipText(),
            "Check the payee list and write Potential Errors.txt and Ready for TIN Match.txt "
            "beside it");
  EXPECT_EQ(dialog_->ConvertButton().GetToolTipText(),
            "Turn the results file into Tin Match Results.xlsx beside it");
}

TEST_F(MainDialogTest, escape_ends_the_modal_dialog_with_cancel) {
  Open();
  dialog_->Hide();
  EXPECT_EQ(RunModal(*dialog_, [this] { SendCharHook(*dialog_, WXK_ESCAPE); }), wxID_CANCEL);
}

TEST_F(MainDialogTest, escape_in_the_payee_box_ends_the_modal_dialog_with_cancel) {
  Open();
  dialog_->Hide();
  EXPECT_EQ(RunModal(*dialog_,
                     [this] { SendCharHook(*dialog_->InputBrowse().GetEditBox(), WXK_ESCAPE); }),
            wxID_CANCEL);
}

TEST_F(MainDialogTest, the_close_box_ends_the_modal_dialog_with_cancel) {
  Open();
  dialog_->Hide();
  EXPECT_EQ(RunModal(*dialog_, [this] { dialog_->Close(); }), wxID_CANCEL);
}

// The about box as it opens: caption and texts; ended with OK.
void ExpectAboutBoxAndClose(wxDialog& dialog, bool& seen) {
  auto* about = dynamic_cast<CAboutDlg*>(&dialog);
  ASSERT_NE(about, nullptr);
  seen = true;
  EXPECT_EQ(about->GetTitle(), "About Kestrin");
  std::vector<std::string> texts;
  for (wxWindow* window : about->TemplateWindows()) {
    if (dynamic_cast<wxStaticText*>(window) != nullptr)
      texts.push_back(Unwrapped(window->GetLabel()));
  }
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], "Kestrin Version " KESTRIN_VERSION);
  EXPECT_EQ(texts[1].rfind("Copyright", 0), 0u);
  // Nettle's LGPL: its copyright notice and where its text is.
  EXPECT_NE(texts[2].find("GNU Nettle, Copyright (C)"), std::string::npos) << texts[2];
  EXPECT_NE(texts[2].find("GNU LGPL version 3"), std::string::npos) << texts[2];
  EXPECT_NE(texts[2].find(" in "), std::string::npos) << texts[2];
  auto* ok = dynamic_cast<wxButton*>(about->FindWindow(wxID_OK));
  ASSERT_NE(ok, nullptr);
  wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
  click.SetEventObject(ok);
  ok->GetEventHandler()->ProcessEvent(click);
}

// The dialog with its context menu answered by a test instead of a user.
class MenuAnsweringDlg : public CKestrinDlg {
 public:
  explicit MenuAnsweringDlg(int answer) : m_answer(answer) {}
  std::vector<std::pair<int, std::string>> items;

 protected:
  int ChooseFromMenu(wxMenu& menu, const wxPoint&) override {
    for (const wxMenuItem* item : menu.GetMenuItems())
      items.emplace_back(item->GetId(), item->GetItemLabel().utf8_string());
    return m_answer;
  }

 private:
  int m_answer;
};

void RightClick(wxWindow& target, wxWindow& dialog) {
  wxContextMenuEvent event(wxEVT_CONTEXT_MENU, target.GetId(),
                           dialog.ClientToScreen(wxPoint(10, 10)));
  event.SetEventObject(&target);
  target.GetEventHandler()->ProcessEvent(event);
}

TEST(about_box, opens_from_the_context_menu_of_the_dialogs_background) {
  MenuAnsweringDlg dialog(IDM_ABOUTBOX);
  dialog.Show();
  bool seen = false;
  EXPECT_TRUE(WhenModalOpens([&] { RightClick(dialog, dialog); },
                             [&](wxDialog& opened) { ExpectAboutBoxAndClose(opened, seen); }));
  EXPECT_TRUE(seen);
  EXPECT_EQ(dialog.items, (std::vector<std::pair<int, std::string>>{{16, "&About Kestrin..."}}));
}

TEST(about_box, stays_closed_when_the_context_menu_is_dismissed) {
  MenuAnsweringDlg dialog(wxID_NONE);
  dialog.Show();
  EXPECT_FALSE(WhenModalOpens([&] { RightClick(dialog, dialog); },
                              [](wxDialog& opened) { opened.EndModal(wxID_OK); }));
  EXPECT_EQ(dialog.items.size(), 1u);
}

TEST(about_box, a_right_click_on_a_control_leaves_it_its_own_menu) {
  MenuAnsweringDlg dialog(IDM_ABOUTBOX);
  dialog.Show();
  FlushEvents();
  EXPECT_FALSE(WhenModalOpens([&] { RightClick(dialog.RunButton(), dialog); },
                              [](wxDialog& opened) { opened.EndModal(wxID_OK); }));
  EXPECT_TRUE(dialog.items.empty());
}

TEST(about_box, opens_on_f1) {
  CKestrinDlg dialog;
  dialog.Show();
  bool seen = false;
  EXPECT_TRUE(WhenModalOpens([&] { SendCharHook(dialog, WXK_F1); },
                             [&](wxDialog& opened) { ExpectAboutBoxAndClose(opened, seen); }));
  EXPECT_TRUE(seen);
}

TEST(about_box, escape_and_the_close_box_close_it) {
  for (const bool escape : {true, false}) {
    CAboutDlg about;
    const int result = RunModal(about, [&] {
      if (escape) {
        SendCharHook(about, WXK_ESCAPE);
      } else {
        about.Close();
      }
    });
    EXPECT_NE(result, kStuck) << (escape ? "Escape" : "close box");
  }
}

// --- what the issue of a window anyone can use asked for ---

// The second click of a double click on Run lands on the "Cancel" that Run
// became: within half a second of the start a click is not taken as Cancel;
// after it, it is.
TEST_F(MainDialogTest, a_double_click_on_run_does_not_cancel_the_job) {
  HeldJob gate;
  OpenForModalRun(GatedJobs(gate));
  EarlierRun earlier;
  Type(dialog_->InputBrowse(), earlier.folder / "payees.txt");
  const int result = RunModal(*dialog_, [&] {
    ClickWithMouse(dialog_->RunButton());
    WaitWhile([&] { return !gate.Started(); });
    // The second click of the double click, a moment later.
    dialog_->now += 200;
    ClickWithMouse(dialog_->RunButton());
    EXPECT_TRUE(dialog_->RunButton().IsEnabled()) << "not cancelling";
    EXPECT_TRUE(dialog_->IsRunning());
    dialog_->Later();
    ClickWithMouse(dialog_->RunButton());
    EXPECT_FALSE(dialog_->RunButton().IsEnabled()) << "a later click is Cancel";
    WaitWhile([&] { return dialog_->IsBusy(); });
    dialog_->EndModal(wxID_OK);
  });
  EXPECT_EQ(result, wxID_OK);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(Unwrapped(boxes_[0].text, " "), kestrin::kJobCancelled);
  earlier.ExpectUntouched();
  gate.Release();
}

// Pressing Cancel once the job puts its files in place stops nothing: the
// line says so at once ("Finishing…"), and the box after says the files were
// written all the same.
TEST_F(MainDialogTest, cancel_too_late_says_finishing_and_the_box_says_why) {
  HeldJob held;
  Open({[&](const kestrin::PreparationInput&, JobSink& sink) {
          sink.Finishing();
          held.Hold(sink);
        },
        [](const kestrin::ConversionInput&, kestrin::MessageSink&) {}});
  Type(dialog_->InputBrowse(), RootedPath("/srv/lists/payees.txt"));
  ClickWithMouse(dialog_->RunButton());
  WaitWhile([&] { return !held.Started(); });
  dialog_->Later();
  ClickWithMouse(dialog_->RunButton());
  EXPECT_EQ(dialog_->Progress().Text().utf8_string(),
            "Finishing\u2026 too late to cancel: the files are being put in place");
  held.Release();
  WaitWhile([&] { return dialog_->IsBusy(); });
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(Unwrapped(boxes_[0].text, " ").rfind("File is ready. It was too late to cancel", 0), 0u)
      << boxes_[0].text;
}

// A chooser that answers with `path` and keeps what it was asked.
struct AnsweringChooser : FileChooser {
  std::optional<wxString> answer;
  std::vector<FileChooserRequest>* requests;
  std::optional<wxString> Choose(const FileChooserRequest& request) override {
    requests->push_back(request);
    return answer;
  }
};

// A list in a folder the user may not write to: the box says so in plain
// words and offers another folder; the job is then done again there, and the
// success box opens that folder. Cancel in the offer leaves it at that.
TEST_F(MainDialogTest, a_read_only_folder_offers_another_folder_for_the_outputs) {
  TempFolder read_only, other;
  WriteBytes(read_only / "payees.txt", kPayees);
  const kestrin::testing::ReadOnlyFolder file_system(read_only.path());
  Open({[&](const kestrin::PreparationInput& input, JobSink& sink) {
          kestrin::RunPreparation(
              input, sink, {.output_folder = sink.OutputFolder(), .file_system = &file_system});
          sink.SetDetails("", sink.OutputFolder().value_or(input.folder));
        },
        [](const kestrin::ConversionInput&, kestrin::MessageSink&) {}});
  std::vector<FileChooserRequest> asked;
  auto chooser = std::make_unique<AnsweringChooser>();
  chooser->answer = wxString::FromUTF8(other.path());
  chooser->requests = &asked;
  dialog_->SetFolderChooser(std::move(chooser));
  Type(dialog_->InputBrowse(), read_only / "payees.txt");

  offer_answer_ = wxID_CANCEL;
  Click(dialog_->RunButton());
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].style, MessageBoxSink::kOtherFolderStyle);
  EXPECT_EQ(Unwrapped(boxes_[0].text, " ")
                .rfind("The report cannot be written: you do not have permission to write in "
                       "its folder.",
                       0),
            0u)
      << boxes_[0].text;
  EXPECT_TRUE(asked.empty()) << "Cancel chooses nothing";
  EXPECT_EQ(other.Entries(), std::vector<std::string>{});

  boxes_.clear();
  offer_answer_ = wxID_OK;  // "Choose another folder…"
  answer_ = kOpenFolderButton;
  Click(dialog_->RunButton());
  WaitWhile([&] { return dialog_->IsBusy(); });
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].folder);
  ASSERT_EQ(boxes_.size(), 2u) << "the offer, then the outcome of the job done again";
  EXPECT_EQ(boxes_[1].text.rfind("File is ready.", 0), 0u) << boxes_[1].text;
  EXPECT_EQ(other.Entries(),
            (std::vector<std::string>{"Potential Errors.txt", "Ready for TIN Match.txt"}));
  EXPECT_EQ(read_only.Entries(), std::vector<std::string>{"payees.txt"});
  EXPECT_EQ(opened_folders_,
            std::vector<std::string>{other.path() + "|" + other / "Potential Errors.txt"});
}

// No tooltip of the window stays on the screen over a box: while one shows,
// the window's controls have none; afterwards they have theirs again.
TEST(main_dialog, no_tooltip_shows_while_a_box_does) {
  CKestrinDlg window;
  window.Show();
  FlushEvents();
  std::vector<std::string> tips_while_shown;
  // The window's own boxes belong to it, as the real ones do.
  MessageBoxSink sink(&window, [&](const wxString&, const wxString&, long, wxWindow*) {
    for (wxWindow* control : std::initializer_list<wxWindow*>{
             &window.RunButton(), &window.ConvertButton(), window.InputBrowse().GetButton(),
             window.ResultsBrowse().GetButton()})
      tips_while_shown.push_back(control->GetToolTipText().utf8_string());
    return wxID_OK;
  });
  window.SetMessageSink(&sink);
  ClickWithMouse(window.RunButton());
  WaitWhile([&] { return window.IsBusy(); });
  EXPECT_EQ(tips_while_shown, std::vector<std::string>(4, ""));
  EXPECT_FALSE(window.RunButton().GetToolTipText().empty()) << "given back";
  EXPECT_FALSE(window.InputBrowse().GetButton()->GetToolTipText().empty()) << "given back";
}

// Acts once on each modal dialog that opens while it lives (but `main`):
// `action(dialog, n)` for the n-th, counting from 0.
class EachModal : public wxTimer {
 public:
  EachModal(const wxDialog& main, std::function<void(wxDialog&, int)> action)
      : main_(main), action_(std::move(action)) {
    Start(20);
  }
  int count() const { return count_; }
  void Notify() override {
    if (acting_) return;
    wxDialog* open = nullptr;
    for (wxWindow* window : wxTopLevelWindows) {
      auto* dialog = dynamic_cast<wxDialog*>(window);
      if (dialog != nullptr && dialog != &main_ && dialog->IsModal()) open = dialog;
    }
    if (open == nullptr) {
      handled_ = nullptr;
      return;
    }
    if (open == handled_) return;
    handled_ = open;
    acting_ = true;
    action_(*open, count_++);
    acting_ = false;
  }

 private:
  const wxDialog& main_;
  std::function<void(wxDialog&, int)> action_;
  wxDialog* handled_ = nullptr;
  int count_ = 0;
  bool acting_ = false;
};

// Closing the window while a job runs asks whether to stop it; when the job
// ends before the answer, the question goes by itself (what it asked about is
// over), the outcome shows, and the window stays open.
TEST(main_dialog, the_question_on_closing_goes_when_the_job_ends_first) {
  HeldJob held;
  CKestrinDlg dialog(nullptr, {[](const kestrin::PreparationInput&, kestrin::MessageSink&) {},
                               [&](const kestrin::ConversionInput&,
                                   kestrin::MessageSink& messages) { held.Hold(messages); }});
  dialog.Show();
  FlushEvents();
  dialog.ResultsBrowse().GetEditBox()->SetValue(RootedPath("/srv/answers/results.txt"));
  dialog.Hide();
  std::vector<std::string> seen;
  EachModal each(dialog, [&](wxDialog& box, int n) {
    auto* message = dynamic_cast<CMessageDlg*>(&box);
    seen.push_back(message != nullptr ? Unwrapped(message->Text()) : "?");
    if (n == 0) {
      held.Release();  // the job ends while the question is on the screen
    } else {
      box.EndModal(wxID_OK);
    }
  });
  bool open_after = false;
  const int result = RunModal(dialog, [&] {
    ClickWithMouse(dialog.ConvertButton());
    WaitWhile([&] { return !held.Started(); });
    dialog.Close();
    WaitWhile([&] { return dialog.IsBusy(); });
    open_after = dialog.IsModal();
    dialog.EndModal(wxID_OK);
  });
  EXPECT_EQ(result, wxID_OK);
  EXPECT_TRUE(open_after) << "nobody answered the question: the window stays";
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].rfind("Converting is still running.", 0), 0u) << seen[0];
  EXPECT_EQ(seen[1], "File is ready.");
}

// Enter in a path box runs its step's job, as its button does; it opens no
// chooser. The keyboard goes to the job's button, now "Cancel", so Escape
// and Space stop it: the box is disabled while the job runs.
TEST_F(MainDialogTest, enter_in_a_path_box_runs_its_steps_job) {
  int prepared = 0, converted = 0;
  Open({[&](const kestrin::PreparationInput&, kestrin::MessageSink&) { ++prepared; },
        [&](const kestrin::ConversionInput&, kestrin::MessageSink&) { ++converted; }});
  std::vector<FileChooserRequest> asked;
  for (CBrowseCtrl* box : {&dialog_->InputBrowse(), &dialog_->ResultsBrowse()}) {
    auto chooser = std::make_unique<AnsweringChooser>();
    chooser->requests = &asked;
    box->SetFileChooser(std::move(chooser));
    Type(*box, RootedPath("/srv/lists/file.txt"));
    wxKeyEvent enter(wxEVT_KEY_DOWN);
    enter.m_keyCode = WXK_RETURN;
    enter.SetEventObject(box->GetEditBox());
    box->GetEditBox()->GetEventHandler()->ProcessEvent(enter);
    WaitWhile([this] { return dialog_->IsBusy(); });
  }
  EXPECT_EQ(prepared, 1);
  EXPECT_EQ(converted, 1);
  EXPECT_TRUE(asked.empty());

  HeldJob held;
  Open({[&](const kestrin::PreparationInput&, kestrin::MessageSink& messages) {
          held.Hold(messages);
        },
        [](const kestrin::ConversionInput&, kestrin::MessageSink&) {}});
  Type(dialog_->InputBrowse(), RootedPath("/srv/lists/payees.txt"));
  dialog_->InputBrowse().GetEditBox()->SetFocus();
  FocusOnceAt(dialog_->InputBrowse().GetEditBox());
  wxKeyEvent enter(wxEVT_KEY_DOWN);
  enter.m_keyCode = WXK_RETURN;
  enter.SetEventObject(dialog_->InputBrowse().GetEditBox());
  dialog_->InputBrowse().GetEditBox()->GetEventHandler()->ProcessEvent(enter);
  WaitWhile([&] { return !held.Started(); });
  EXPECT_EQ(FocusOnceAt(&dialog_->RunButton()), &dialog_->RunButton());
  held.Release();
  WaitWhile([this] { return dialog_->IsBusy(); });
}

// Alt+R and Alt+C press Run and Convert, wherever the keyboard is.
TEST_F(MainDialogTest, alt_r_and_alt_c_press_run_and_convert) {
  int prepared = 0, converted = 0;
  Open({[&](const kestrin::PreparationInput&, kestrin::MessageSink&) { ++prepared; },
        [&](const kestrin::ConversionInput&, kestrin::MessageSink&) { ++converted; }});
  for (const unsigned char key : {'R', 'C', 'X'}) {
    wxKeyEvent alt(wxEVT_CHAR_HOOK);
    alt.m_keyCode = key;
    alt.m_altDown = true;
    alt.SetEventObject(dialog_->InputBrowse().GetEditBox());
    dialog_->GetEventHandler()->ProcessEvent(alt);
    WaitWhile([this] { return dialog_->IsBusy(); });
  }
  EXPECT_EQ(prepared, 1);
  EXPECT_EQ(converted, 1) << "and Alt+X presses nothing";
}

// What a screen reader is told: Run and Convert are push buttons named by
// their captions (Cancel while their job runs), each path box is named by
// its step's text, and each folder button by what it opens.
TEST_F(MainDialogTest, a_screen_reader_is_told_what_each_control_is) {
  using kestrin::testing::AccessibleFactsOf;
  HeldJob held;
  Open({[&](const kestrin::PreparationInput&, kestrin::MessageSink& messages) {
          held.Hold(messages);
        },
        [](const kestrin::ConversionInput&, kestrin::MessageSink&) {}});
  for (auto [button, name] :
       {std::pair{&dialog_->RunButton(), "Run"}, std::pair{&dialog_->ConvertButton(), "Convert"}}) {
    const auto facts = AccessibleFactsOf(*button);
    EXPECT_EQ(facts.role, "push button") << name;
    EXPECT_EQ(facts.name, name);
  }
  for (auto [box, name, button_name] :
       {std::tuple{&dialog_->InputBrowse(), "1. Find the file:", "Choose the payee list"},
        std::tuple{&dialog_->ResultsBrowse(),
                   "5. Find the results file:", "Choose the results file"}}) {
    const auto facts = AccessibleFactsOf(*box->GetEditBox());
    EXPECT_EQ(facts.name, name);
#ifdef __WXGTK__
    // ATK relates the box to the text that labels it.
    ASSERT_EQ(facts.labelled_by.size(), 1u) << name;
    EXPECT_EQ(AccessibleWords(wxString::FromUTF8(facts.labelled_by[0])), name);
#endif
    const auto folder = AccessibleFactsOf(*box->GetButton());
    EXPECT_EQ(folder.role, "push button") << button_name;
    EXPECT_EQ(folder.name, button_name);
  }
  Type(dialog_->InputBrowse(), RootedPath("/srv/lists/payees.txt"));
  ClickWithMouse(dialog_->RunButton());
  WaitWhile([&] { return !held.Started(); });
  EXPECT_EQ(AccessibleFactsOf(dialog_->RunButton()).name, "Cancel");
  held.Release();
  WaitWhile([&] { return dialog_->IsBusy(); });
  EXPECT_EQ(AccessibleFactsOf(dialog_->RunButton()).name, "Run");
}

}  // namespace
