#pragma once
// Test support: a temporary program folder with a register in it, and file byte helpers.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "stock/stock_file.h"
#include "stock/stock_record.h"

namespace qb::test {

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline StockRecord MakeRecord(std::string_view logName, std::string_view description,
                              std::int16_t quantity, std::string_view date = "05/03/2024") {
  StockRecord r{};
  r.LogName.set(logName);
  r.Description.set(description);
  r.Quantity = quantity;
  r.DateAdded.set(date);
  return r;
}

inline std::string RecordBytes(const StockRecord& r) {
  return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

inline StockRecord RecordAt(const std::string& fileBytes, std::size_t n) {
  StockRecord r{};
  std::memcpy(&r, fileBytes.data() + n * RecordSize, RecordSize);
  return r;
}

// A fresh program folder per test; ProgramDir points at it and StockFile is open on its
// QUELBX.DAT, which holds record 0 and then `items` (or is empty when none are given).
class RegisterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/qb_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    ProgramDir = dir_ + "/";
    datPath_ = ProgramDir + std::string(StockFileName);
    WorkRecord = StockRecord{};
  }
  void TearDown() override {
    StockFile.close();
    std::filesystem::remove_all(dir_);
  }
  // Writes the register (record 0 zero-filled, then the items) and opens StockFile on it.
  void MakeRegister(const std::vector<StockRecord>& items, std::string_view tail = {}) {
    std::string bytes(RecordSize, '\0');
    for (const StockRecord& r : items) bytes += RecordBytes(r);
    bytes += tail;
    WriteBytes(datPath_, bytes);
    ASSERT_TRUE(StockFile.openOrCreate(datPath_));
  }
  std::string datBytes() const { return ReadBytes(datPath_); }
  std::string path(std::string_view name) const { return ProgramDir + std::string(name); }
  bool exists(std::string_view name) const { return std::filesystem::exists(path(name)); }

  std::string dir_;
  std::string datPath_;
};

}  // namespace qb::test
