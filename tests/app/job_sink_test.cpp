#include "app/job_sink.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Says what it was asked, and answers with a password.
class CountingPrompt : public kestrin::PasswordPrompt {
 public:
  std::variant<kestrin::Password, kestrin::Failure> Ask(const std::string& path,
                                                        bool /*wrong_before*/) override {
    asked.push_back(path);
    return kestrin::Password("s3cret");
  }
  std::vector<std::string> asked;
};

// The job asks through its sink: passed on while it runs, and asked of nobody
// once the user stopped it, so a stopped job is not held up by a question
// whose answer it no longer needs.
TEST(job_sink, passes_password_questions_on_until_the_job_is_stopped) {
  JobSink sink;
  EXPECT_EQ(sink.Passwords(), nullptr) << "no one to ask unless set";
  CountingPrompt prompt;
  sink.SetPasswords(&prompt);
  ASSERT_NE(sink.Passwords(), nullptr);

  auto first = sink.Passwords()->Ask("/lists/payees.xlsx", false);
  ASSERT_TRUE(std::holds_alternative<kestrin::Password>(first));
  EXPECT_EQ(std::get<kestrin::Password>(first).text(), "s3cret");

  sink.RequestCancel();
  auto second = sink.Passwords()->Ask("/lists/payees.xlsx", true);
  ASSERT_TRUE(std::holds_alternative<kestrin::Failure>(second));
  EXPECT_TRUE(std::get<kestrin::Failure>(second).cancelled);
  EXPECT_EQ(prompt.asked, std::vector<std::string>{"/lists/payees.xlsx"});
}

}  // namespace
