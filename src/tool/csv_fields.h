#pragma once
// The fields of a CSV row as the register takes them, for the commands that read CSV files
// (import, count): column names, texts in code page 437, quantities and levels. Each check gives
// the reason for a refusal as a phrase naming the field ("the quantity \"x1\" is not a number").

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qb {

// A header field as a column name: blanks around it dropped, upper case made lower, and the
// blanks and hyphens inside made "_", so that "Order up to" names the column order_up_to.
std::string ColumnName(std::string_view header);

// Where each of `names` stands among the fields of a header row, by ColumnName (nothing for one
// that the row lacks; the other columns are ignored). False with `reason` set ("the header row
// names the column quantity twice") when one is named twice.
bool FindColumns(const std::vector<std::string>& header, const std::vector<std::string_view>& names,
                 std::vector<std::optional<std::size_t>>& at, std::string& reason);

// The UTF-8 text of a field in code page 437; nothing with `reason` set ("<what> is not UTF-8
// text", "<what> holds the control character U+0009", "<what> holds \"€\" (U+20AC), which code
// page 437 cannot store", "<what> has 81 characters, more than 80") when it cannot be stored.
std::optional<std::string> Cp437Field(std::string_view utf8, std::string_view what,
                                      std::size_t maxChars, std::string& reason);

// A quantity as the dialogs convert it (ParseNumber), within -32768..32767; false with `reason`
// set ("<what> \"x1\" is not a number", "<what> 40000 lies outside -32768 to 32767").
bool QuantityField(const std::string& text, std::string_view what, std::int16_t& quantity,
                   std::string& reason);

// A level as the levels dialog takes it: blank (nothing given) or a quantity as QuantityField
// takes it, blanks around it allowed.
bool LevelField(const std::string& text, std::string_view what, std::optional<std::int16_t>& level,
                std::string& reason);

}  // namespace qb
