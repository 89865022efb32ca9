#include "crash/flows.h"

#include <algorithm>
#include <filesystem>

#include "app/command_dialogs.h"
#include "app/correction_commands.h"
#include "app/record_commands.h"
#include "app/stationery_commands.h"
#include "app/stocktake_commands.h"
#include "booking/booking_note.h"
#include "stock/stock_file.h"
#include "support/file_bytes.h"

namespace qb {

const char* KindName(Kind k) {
  static const char* names[] = {"Add",    "In",      "Out",   "Edit",
                                "Remove", "Correct", "Count", "Stocktake"};
  return names[static_cast<int>(k)];
}

std::ostream& operator<<(std::ostream& o, const Op& op) {
  return o << KindName(op.kind) << " item " << op.item << " quantity " << op.quantity << " text of "
           << op.text.size() << " bytes";
}

namespace {

// The storekeeper of an operation: picks its item as the picker's line listed it (its log name
// read then), enters its text and quantity, and says Yes.
class Answers final : public CommandDialogs {
 public:
  explicit Answers(const Op& op) : op_(op) {}
  PickedItem pickItem() override {
    if (!ReadRecord(op_.item)) return {};
    return {op_.item, WorkRecord.LogName.get()};
  }
  std::optional<ItemInput> enterItem(std::uint16_t, const ItemInput& initial) override {
    return ItemInput{op_.text, op_.kind == Kind::Add ? op_.quantity : initial.quantity};
  }
  std::optional<MovementInput> enterMovement(std::string_view, std::string_view,
                                             const MovementInput&, const OnHandShown&) override {
    return MovementInput{op_.quantity, op_.text};
  }
  std::optional<ItemLevels> enterLevels(std::string_view, std::int16_t,
                                        const ItemLevels&) override {
    return ItemLevels{op_.quantity, std::nullopt, op_.text};
  }
  std::optional<MovementInput> enterCount(const CountShown&) override {
    return MovementInput{op_.quantity, op_.text};
  }
  // For a correction, one of the newest three lines that can still be corrected, as a
  // storekeeper would choose; nothing when there is none.
  std::optional<std::size_t> chooseLine(std::string_view, std::string_view, std::string_view,
                                        const std::vector<std::string>& rows) override {
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < rows.size() && open.size() < 3; ++i)
      if (!rows[i].ends_with("corrected") && !rows[i].ends_with("first line")) open.push_back(i);
    if (open.empty()) return std::nullopt;
    const auto pick = static_cast<std::size_t>(op_.quantity < 0 ? -op_.quantity : op_.quantity);
    return open[pick % open.size()];
  }
  bool confirm(const std::string&) override { return true; }

 private:
  const Op& op_;
};

// The storekeeper of a stocktake: goes on with the one on record, counts the first item shown and
// stops.
class Counter final : public StocktakeDialogs {
 public:
  explicit Counter(const Op& op) : op_(op) {}
  StocktakeResume askResume(const std::string&) override { return StocktakeResume::GoOn; }
  StocktakeAnswer enterCount(const StocktakeShown&) override {
    if (shown_++ > 0) return {StocktakeAnswer::Action::Stop, {}};
    return {StocktakeAnswer::Action::Book, {op_.quantity, op_.text}};
  }
  void inform(const std::string&) override {}

 private:
  const Op& op_;
  int shown_ = 0;
};

}  // namespace

bool RunFlow(const Op& op) {
  WorkRecord = StockRecord{};
  Answers answers(op);
  switch (op.kind) {
    case Kind::Add:
      return AddItem(answers);
    case Kind::In:
      return RecordMovement(answers, Direction::In);
    case Kind::Out:
      return RecordMovement(answers, Direction::Out);
    case Kind::Edit:
      return EditItem(answers);
    case Kind::Remove:
      return RemoveItem(answers);
    case Kind::Correct:
      return CorrectBooking(answers);
    case Kind::Count:
      return CountItem(answers);
    case Kind::Stocktake: {
      Counter counter(op);
      return RunStocktake(counter) == 1;
    }
  }
  return false;
}

Snapshot Take(const std::string& dir) {
  Snapshot s;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (!e.is_regular_file()) continue;
    // The booking note stays between bookings, empty: an empty note is no note.
    if (name == BookingNoteName && e.file_size() == 0) continue;
    s[name] = test::ReadBytes(e.path().string());
  }
  return s;
}

}  // namespace qb
