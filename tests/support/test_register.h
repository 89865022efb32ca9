#pragma once
// A test fixture: a fresh program folder with a register in it.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "stock/stock_file.h"
#include "stock/stock_record.h"
#include "support/file_bytes.h"
#include "support/record_builder.h"
#include "support/temp_folder.h"
#include "sys/program_dir.h"

namespace qb::test {

// A fresh program folder per test; ProgramDir points at it and WorkRecord is empty.
// MakeRegister writes its QUELBX.DAT and opens StockFile on it; StockFile is closed at the end.
class RegisterTest : public ::testing::Test {
 protected:
  RegisterTest();
  void TearDown() override;
  // Writes the register (record 0 zero-filled, then the items, then `tail`) and opens
  // StockFile on it.
  void MakeRegister(const std::vector<StockRecord>& items, std::string_view tail = {});
  // Makes `bytes` the whole register as they are (no record 0 added) and opens StockFile on it
  // (again): for registers of odd sizes.
  void MakeRawRegister(std::string_view bytes);
  // The register of items 1 to 4 (Pencil, Paper, Pen, eraser, kept in items_), each with a log
  // of its own.
  void MakeFourItems();
  std::string datBytes() const { return ReadBytes(datPath_); }
  // A file of the program folder (ProgramDir, which a test may move elsewhere).
  std::string path(std::string_view name) const { return ProgramDir + std::string(name); }
  bool exists(std::string_view name) const;

  TempFolder folder_;
  const std::string dir_;  // the folder, without a trailing "/"
  std::string datPath_;    // its QUELBX.DAT
  std::vector<StockRecord> items_;
};

}  // namespace qb::test
