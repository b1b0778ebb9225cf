#include "ui/selectable_text.h"

#include <gtest/gtest.h>

#include "wx_fixture.h"

namespace {

// A message's text can be selected; it is its own size within the room it
// has, and no larger than that room however long it is (it scrolls there).
TEST_F(WindowTest, a_messages_text_is_selectable_and_stays_within_its_room) {
  const wxSize room(400, 200);
  wxWindow* short_text = CreateSelectableText(frame_, "File is ready.", room);
  EXPECT_TRUE(IsSelectableText(*short_text));
  EXPECT_LT(short_text->GetMinSize().x, room.x);
  EXPECT_LT(short_text->GetMinSize().y, room.y);
  wxString tall;
  for (int line = 0; line < 100; ++line)
    tall += "Upload file: /srv/lists/Ready for TIN Match.txt\n";
  wxWindow* tall_text = CreateSelectableText(frame_, tall, room);
  EXPECT_TRUE(IsSelectableText(*tall_text));
  EXPECT_EQ(tall_text->GetMinSize().y, room.y) << "it scrolls";
  EXPECT_LE(tall_text->GetMinSize().x, room.x);
}

}  // namespace
