#include "ui/ThemeHelperST.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include "wx_fixture.h"

namespace {

constexpr const char16_t* kButtonClass = u"BUTTON";

// The call counters of a loaded stub module.
class StubCounters {
 public:
  explicit StubCounters(const char* path) : handle_(::dlopen(path, RTLD_NOW | RTLD_NOLOAD)) {}
  ~StubCounters() {
    if (handle_ != nullptr) ::dlclose(handle_);
  }
  int Calls(int entry) const { return static_cast<int*>(::dlsym(handle_, "stub_calls"))[entry]; }
  bool Loaded() const { return handle_ != nullptr; }

 private:
  void* handle_;
};

bool IsLoaded(const char* path) {
  void* handle = ::dlopen(path, RTLD_NOW | RTLD_NOLOAD);
  if (handle != nullptr) ::dlclose(handle);
  return handle != nullptr;
}

using ThemeHelperWindowTest = WindowTest;

TEST_F(ThemeHelperWindowTest, our_module_is_found_by_bare_name_and_draws_a_button_face) {
  CThemeHelperST helper;
  ASSERT_TRUE(helper.IsLoaded());
  EXPECT_EQ(helper.IsAppThemed(), 1);

  HTHEME theme = helper.OpenThemeData(static_cast<wxWindow*>(frame_), kButtonClass);
  ASSERT_NE(theme, nullptr);
  wxBitmap bitmap(60, 30, 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxColour(1, 2, 3)));
    dc.Clear();
    const ThemeRect rect{0, 0, 60, 30};
    EXPECT_EQ(helper.DrawThemeBackground(theme, static_cast<wxDC*>(&dc), BP_PUSHBUTTON, PBS_HOT,
                                         &rect, nullptr),
              KESTRIN_S_OK);
    EXPECT_EQ(
        helper.DrawThemeBackground(theme, static_cast<wxDC*>(&dc), 99, PBS_HOT, &rect, nullptr),
        KESTRIN_E_INVALIDARG);
  }
  EXPECT_NE(PixelAt(bitmap.ConvertToImage(), 30, 15), wxColour(1, 2, 3)) << "the face was painted";
  EXPECT_EQ(helper.CloseThemeData(theme), KESTRIN_S_OK);
  // Only buttons have theme data.
  EXPECT_EQ(helper.OpenThemeData(static_cast<wxWindow*>(frame_), u"EDIT"), nullptr);
}

TEST(theme_helper, without_the_module_every_call_answers_not_available) {
  CThemeHelperST helper("libkestrin_no_such_module.so");
  EXPECT_FALSE(helper.IsLoaded());
  EXPECT_EQ(helper.IsAppThemed(), 0);
  int window = 0;
  EXPECT_EQ(helper.OpenThemeData(&window, kButtonClass), nullptr);
  int theme = 0;
  EXPECT_EQ(helper.CloseThemeData(&theme), KESTRIN_E_FAIL);
  const ThemeRect rect{0, 0, 10, 10};
  EXPECT_EQ(helper.DrawThemeBackground(&theme, &window, BP_PUSHBUTTON, PBS_NORMAL, &rect, nullptr),
            KESTRIN_E_FAIL);
}

// A module that lacks an entry point answers for it as if it were missing,
// and still answers the entry points it has.
struct PartialCase {
  const char* name;
  const char* path;
  bool has_open;
  bool has_close;
  bool has_draw;
  bool has_themed;
};

void PrintTo(const PartialCase& c, std::ostream* out) { *out << c.name; }

class PartialModuleTest : public ::testing::TestWithParam<PartialCase> {};

TEST_P(PartialModuleTest, a_missing_entry_point_answers_as_if_the_module_were_missing) {
  const PartialCase& c = GetParam();
  CThemeHelperST helper(c.path);
  ASSERT_TRUE(helper.IsLoaded());
  int window = 0, theme = 0;
  const ThemeRect rect{0, 0, 10, 10};

  EXPECT_EQ(helper.IsAppThemed(), c.has_themed ? 1 : 0);
  EXPECT_EQ(helper.OpenThemeData(&window, kButtonClass) != nullptr, c.has_open);
  EXPECT_EQ(helper.CloseThemeData(&theme), c.has_close ? KESTRIN_S_OK : KESTRIN_E_FAIL);
  EXPECT_EQ(helper.DrawThemeBackground(&theme, &window, BP_PUSHBUTTON, PBS_NORMAL, &rect, nullptr),
            c.has_draw ? KESTRIN_S_OK : KESTRIN_E_FAIL);

  const StubCounters counters(c.path);
  EXPECT_EQ(counters.Calls(0), c.has_open ? 1 : 0);
  EXPECT_EQ(counters.Calls(1), c.has_close ? 1 : 0);
  EXPECT_EQ(counters.Calls(2), c.has_draw ? 1 : 0);
  EXPECT_EQ(counters.Calls(3), c.has_themed ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(theme_helper, PartialModuleTest,
                         ::testing::Values(PartialCase{"no_draw_no_close", STUB_THEME_NO_DRAW, true,
                                                       false, false, true},
                                           PartialCase{"no_open_no_themed", STUB_THEME_NO_OPEN,
                                                       false, true, true, false}));

TEST(theme_helper, two_helpers_load_and_release_the_module_independently) {
  ASSERT_FALSE(IsLoaded(STUB_THEME_FULL));
  auto first = std::make_unique<CThemeHelperST>(STUB_THEME_FULL);
  auto second = std::make_unique<CThemeHelperST>(STUB_THEME_FULL);
  first.reset();
  // The second still answers from the module.
  EXPECT_TRUE(IsLoaded(STUB_THEME_FULL));
  EXPECT_EQ(second->IsAppThemed(), 1);
  int window = 0;
  EXPECT_NE(second->OpenThemeData(&window, kButtonClass), nullptr);
  second.reset();
  EXPECT_FALSE(IsLoaded(STUB_THEME_FULL));
}

}  // namespace
