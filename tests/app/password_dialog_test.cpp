/*
 * Works PasswordDialog through its real controls and checks the texts it shows, when OK can be
 * pressed and what it hands back. The helpers read the labels, refresh and read the OK button, and
 * send a button event without a mouse. Where the modal loop matters, a lambda given to RunModal
 * acts on the open dialog and has to end it, by OK, Close or Escape.
 */
#include "app/password_dialog.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <string>

#include "dialog_test_support.h"

namespace {

// Every text the dialog shows, as it shows it, its line breaks undone.
std::string Texts(wxWindow& dialog) {
  std::string texts;
  for (wxWindow* child : dialog.GetChildren()) {
    if (auto* text = dynamic_cast<wxStaticText*>(child))
      texts += Unwrapped(text->GetLabelText()) + "|";
  }
  return texts;
}

// The enabled state comes from update events that wxWidgets otherwise sends when idle, so they are
// forced first; without that the answer could be older than the last SetValue.
bool OkEnabled(wxDialog& dialog) {
  dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
  return dialog.FindWindow(wxID_OK)->IsEnabled();
}

// The handlers have run when this returns. `id` has to belong to a child of the dialog.
void Press(wxDialog& dialog, int id) {
  wxCommandEvent click(wxEVT_BUTTON, id);
  click.SetEventObject(dialog.FindWindow(id));
  dialog.FindWindow(id)->GetEventHandler()->ProcessEvent(click);
}

// A label takes "&" for a mnemonic's mark: a path with one shows it whole.
TEST(password_dialog, shows_a_path_with_an_ampersand_whole) {
  PasswordDialog dialog(nullptr, "/lists/Smith & Sons/payees && more.xlsx", false);
  EXPECT_EQ(Texts(dialog),
            "The workbook /lists/Smith & Sons/payees && more.xlsx is protected by a password. "
            "Type its password:|");
}

TEST(password_dialog, names_the_file_hides_what_is_typed_and_gives_it_once) {
  PasswordDialog dialog(nullptr, "/lists/payees.xlsx", false);
  EXPECT_EQ(dialog.GetTitle(), "Kestrin");
  EXPECT_EQ(Texts(dialog),
            "The workbook /lists/payees.xlsx is protected by a password. Type its password:|");
  EXPECT_EQ(dialog.WrongText(), nullptr);
  EXPECT_TRUE(dialog.PasswordBox().HasFlag(wxTE_PASSWORD));
  bool ok_greyed_while_empty = false;
  const int result = RunModal(dialog, [&] {
    ok_greyed_while_empty = !OkEnabled(dialog);
    dialog.PasswordBox().SetValue(wxString::FromUTF8("Caf\xC3\xA9 1"));
    EXPECT_TRUE(OkEnabled(dialog));
    Press(dialog, wxID_OK);
  });
  EXPECT_EQ(result, wxID_OK);
  EXPECT_TRUE(ok_greyed_while_empty);
  EXPECT_EQ(dialog.TakePassword().text(), "Caf\xC3\xA9 1");
  // Taking the password also empties the box, so a second take gives nothing.
  EXPECT_TRUE(dialog.PasswordBox().IsEmpty());
  EXPECT_TRUE(dialog.TakePassword().empty());
}

TEST(password_dialog, after_a_wrong_password_says_so_first) {
  PasswordDialog dialog(nullptr, "/lists/payees.xlsx", true);
  ASSERT_NE(dialog.WrongText(), nullptr);
  // rfind from position 0 can match only at the start, so the warning has to be the first text.
  EXPECT_EQ(Texts(dialog).rfind(std::string(PasswordDialog::kWrongPassword) + "|", 0), 0u)
      << Texts(dialog);
}

TEST(password_dialog, escape_and_the_close_box_cancel) {
  for (const bool close_box : {false, true}) {
    PasswordDialog dialog(nullptr, "/lists/payees.xlsx", false);
    const int result = RunModal(dialog, [&] {
      dialog.PasswordBox().SetValue("typed");
      if (close_box) {
        dialog.Close();
      } else {
        SendCharHook(dialog, WXK_ESCAPE);
      }
    });
    EXPECT_EQ(result, wxID_CANCEL) << close_box;
  }
}

}  // namespace
