// The Levels flow: the dialog starts from the item's stored levels and sees its description and
// quantity on hand; what it gives is stored, Cancel and an unchanged dialog store nothing.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/command_dialogs.h"
#include "app/stationery_commands.h"
#include "stock/item_levels.h"
#include "support/recording_reporter.h"
#include "support/test_register.h"

namespace qb {
namespace {

using test::MakeRecord;

// Plays the user's part: pickItem gives the item set in picked, and enterLevels notes what it was
// shown before it gives answer. The other dialogs answer as if cancelled, since the flow has no
// use for them.
class ScriptedLevels final : public CommandDialogs {
 public:
  PickedItem picked;
  // Nothing here means Cancel, which differs from an ItemLevels with empty fields: that one is an
  // answer and clears the levels.
  std::optional<ItemLevels> answer;
  // What the dialog was shown.
  std::string description;
  std::int16_t onHand = 0;
  // Stays empty until enterLevels is called, so the tests also read it as "was there a dialog".
  std::optional<ItemLevels> initial;

  PickedItem pickItem() override { return picked; }
  std::optional<ItemInput> enterItem(std::uint16_t, const ItemInput&) override { return {}; }
  std::optional<MovementInput> enterMovement(std::string_view, std::string_view,
                                             const MovementInput&, const OnHandShown&) override {
    return {};
  }
  std::optional<std::size_t> chooseLine(std::string_view, std::string_view, std::string_view,
                                        const std::vector<std::string>&) override {
    return std::nullopt;
  }
  std::optional<ItemLevels> enterLevels(std::string_view d, std::int16_t q,
                                        const ItemLevels& levels) override {
    description = d, onHand = q, initial = levels;
    return answer;
  }
  std::optional<MovementInput> enterCount(const CountShown&) override { return {}; }
  bool confirm(const std::string&) override { return false; }
};

class LevelsCommandTest : public test::RegisterTest {
 protected:
  void SetUp() override {
    MakeRegister({MakeRecord("AAAAAAA1.LOG", "Pencil", 10), MakeRecord("AAAAAAA2.LOG", "Pen", -3)});
    // Levels are found by log name, not by item number. Only Pen has a line; "later" is a column
    // the program does not know and has to carry along.
    folder_.write("QUELBX.ITM",
                  "log name\tminimum\torder up to\twhere kept\tlater\r\n"
                  "AAAAAAA2.LOG\t2\t\tDrawer\tkept\r\n");
  }
};

TEST_F(LevelsCommandTest, StartsFromTheStoredLevelsAndStoresWhatIsGiven) {
  struct Case {
    const char* name;
    PickedItem picked;
    std::optional<ItemLevels> answer;
    // Compared with what the dialog noted.
    std::optional<ItemLevels> initial;  // nothing: no dialog
    bool stored;
    std::string file;  // the whole QUELBX.ITM after
  };
  const std::string header = "log name\tminimum\torder up to\twhere kept\tlater\r\n";
  const std::string before = header + "AAAAAAA2.LOG\t2\t\tDrawer\tkept\r\n";
  // The file is compared whole, so a lost column or a stray line shows. An empty "order up to" is
  // nothing, not 0: Pencil's new line has a minimum of 0 and an order level of 5.
  const Case cases[] = {
      {"none picked", {0, ""}, ItemLevels{1, 2, ""}, std::nullopt, false, before},
      {"Cancel",
       {2, "AAAAAAA2.LOG"},
       std::nullopt,
       ItemLevels{2, std::nullopt, "Drawer"},
       false,
       before},
      {"unchanged",
       {2, "AAAAAAA2.LOG"},
       ItemLevels{2, std::nullopt, "Drawer"},
       ItemLevels{2, std::nullopt, "Drawer"},
       false,
       before},
      {"changed, the unknown column kept",
       {2, "AAAAAAA2.LOG"},
       ItemLevels{4, 9, "Drawer"},
       ItemLevels{2, std::nullopt, "Drawer"},
       true,
       header + "AAAAAAA2.LOG\t4\t9\tDrawer\tkept\r\n"},
      {"an item without levels starts empty",
       {1, "AAAAAAA1.LOG"},
       ItemLevels{0, 5, ""},
       ItemLevels{},
       true,
       before + "AAAAAAA1.LOG\t0\t5\t\t\r\n"},
      {"emptied: the line goes",
       {2, "AAAAAAA2.LOG"},
       ItemLevels{},
       ItemLevels{2, std::nullopt, "Drawer"},
       true,
       header},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A case may change the file, so it is put back before the next one.
    folder_.write("QUELBX.ITM", before);
    ScriptedLevels dialogs;
    dialogs.picked = c.picked;
    dialogs.answer = c.answer;
    EXPECT_EQ(SetItemLevels(dialogs), c.stored);
    EXPECT_EQ(dialogs.initial, c.initial);
    // With no dialog there is no description or quantity to compare.
    if (c.initial) {
      EXPECT_EQ(dialogs.description, c.picked.number == 2 ? "Pen" : "Pencil");
      EXPECT_EQ(dialogs.onHand, c.picked.number == 2 ? -3 : 10);
    }
    EXPECT_EQ(folder_.read("QUELBX.ITM"), c.file);
  }
}

// An item is held by its number and its log name together. Number 1 is now Pencil with
// AAAAAAA1.LOG, so the picked AAAAAAA2.LOG does not match and the flow must stop before the
// dialog.
TEST_F(LevelsCommandTest, AnItemPickedBeforeAnotherDeskMovedItIsLeftAlone) {
  ScriptedLevels dialogs;
  dialogs.picked = {1, "AAAAAAA2.LOG"};  // Pen was listed as number 1
  dialogs.answer = ItemLevels{1, 1, ""};
  // Has to exist before SetItemLevels is called, to catch the message it gives.
  const RecordingReporter messages;
  EXPECT_FALSE(SetItemLevels(dialogs));
  EXPECT_EQ(messages.messages, std::vector<std::string>{std::string(ItemChangedText)});
  EXPECT_FALSE(dialogs.initial) << "no dialog for an item that is not there";
}

}  // namespace
}  // namespace qb
