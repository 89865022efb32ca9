/*
 * Points the program's global state at a fresh folder for each test and fills the register there;
 * the Make functions all end in MakeRawRegister, which opens it.
 */
#include "support/test_register.h"

#include <filesystem>

#include "stock/stock_file.h"
#include "sys/program_dir.h"

namespace qb::test {

// folder_ must stay declared before dir_ and datPath_, which are initialised from it.
RegisterTest::RegisterTest()
    : dir_(folder_.path().string()), datPath_(folder_.file(StockFileName)) {
  ProgramDir = dir_ + "/";
  WorkRecord = StockRecord{};
}

void RegisterTest::TearDown() {
  StockFile.close();
}

bool RegisterTest::exists(std::string_view name) const {
  return std::filesystem::exists(path(name));
}

void RegisterTest::MakeRegister(const std::vector<StockRecord>& items, std::string_view tail) {
  MakeRawRegister(RegisterBytes(items, tail));
}

void RegisterTest::MakeRawRegister(std::string_view bytes) {
  WriteBytes(datPath_, bytes);
  // A failed ASSERT returns from this function only; the caller goes on.
  ASSERT_TRUE(StockFile.openOrCreate(datPath_));
}

void RegisterTest::MakeFourItems() {
  items_ = {MakeRecord("AAAAAAA1.LOG", "Pencil", 1), MakeRecord("AAAAAAA2.LOG", "Paper", 2),
            MakeRecord("AAAAAAA3.LOG", "Pen", 3), MakeRecord("AAAAAAA4.LOG", "eraser", 4)};
  MakeRegister(items_);
  for (const StockRecord& r : items_) WriteBytes(path(r.LogName.view()), "log");
}

}  // namespace qb::test
