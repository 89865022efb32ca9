#pragma once
// The rows of `export`: an item or a movement as a CSV record or a JSON object, texts converted
// from code page 437 to UTF-8.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "logs/movement_line.h"
#include "stock/item_levels.h"
#include "stock/stock_record.h"

namespace qb {

// The header rows, with their line ends.
inline constexpr std::string_view ItemCsvHeader =
    "item,description,quantity,date_added,date_added_iso,log_name,minimum,order_up_to,where_kept,"
    "last_counted\r\n";
inline constexpr std::string_view MovementCsvHeader =
    "item,description,date,date_iso,remark,in,out,balance\r\n";

// A date stored as DD/MM/YYYY in ISO 8601 (YYYY-MM-DD); "" when it is not such a date.
std::string IsoDate(std::string_view date);

// What an item's row holds beside its record: its levels (none: nullptr) and when it was last
// counted (the time of the journal's last Count line for it, ISO 8601 as written; "": never).
struct ItemBeside {
  const ItemLevels* levels = nullptr;
  std::string_view lastCounted;
};

// Appends item n's CSV record, with its line end; a level not given, and a last count when there
// was none, are empty fields.
void AppendItemCsv(std::string& out, std::uint64_t n, const StockRecord& r,
                   const ItemBeside& beside = {});
// Appends the CSV record of a movement of item n, whose description `descriptionCsv` is given
// already as a CSV field (it is the same for every line of the log).
void AppendMovementCsv(std::string& out, std::uint64_t n, std::string_view descriptionCsv,
                       const MovementLine& m);
// The description as a CSV field.
std::string DescriptionCsvField(const StockRecord& r);

// Item n as JSON; a level not given, and a last count when there was none, are null.
nlohmann::ordered_json ItemJson(std::uint64_t n, const StockRecord& r,
                                const ItemBeside& beside = {});
nlohmann::ordered_json MovementJson(std::uint64_t n, const std::string& descriptionUtf8,
                                    const MovementLine& m);

}  // namespace qb
