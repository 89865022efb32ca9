// A side table as outside bytes (QUELBX.ITM, which a person may edit by hand): whatever it holds,
// a table read from it and written out reads back to the same text, every row and every kept
// line in its place, and a row set and erased again leaves that text as it was.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "side_files/side_table.h"
#include "stock/item_levels.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qb;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  SideTable table("QUELBX.ITM", LevelsSchema());
  if (!table.parse(bytes)) return 0;
  const std::string text = table.text();
  SideTable again("QUELBX.ITM", LevelsSchema());
  FUZZ_CHECK(again.parse(text));
  FUZZ_CHECK(again.text() == text);
  FUZZ_CHECK(again.keys() == table.keys());
  FUZZ_CHECK(again.problems().size() == table.problems().size());
  for (const std::string& key : table.keys()) FUZZ_CHECK(again.find(key) == table.find(key));
  // A new row goes at the end and leaves again with nothing else changed (a damaged line of the
  // same key would go with it: the key must be new to the file).
  const std::string key = "ZZZZZZZZ.LOG";
  if (text.find(key) == std::string::npos) {
    FUZZ_CHECK(again.set({key, "1", "2", "x"}));
    FUZZ_CHECK(again.erase(key));
    FUZZ_CHECK(again.text() == text);
  }
  return 0;
}
