#pragma once
// One 770-byte register record; the in-memory form is byte for byte the file form.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "stock/text255.h"

namespace qb {

// A signed 16-bit number stored little-endian in two bytes, whatever the host's byte order.
// Converts to and from std::int16_t, so `WorkRecord.Quantity = WorkRecord.Quantity + 5` works.
struct Int16LE {
  std::uint8_t Bytes[2] = {0, 0};

  std::int16_t get() const {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(Bytes[0] | (Bytes[1] << 8)));
  }
  void set(std::int16_t value) {
    const auto u = static_cast<std::uint16_t>(value);
    Bytes[0] = static_cast<std::uint8_t>(u & 0xFF);
    Bytes[1] = static_cast<std::uint8_t>(u >> 8);
  }
  operator std::int16_t() const { return get(); }
  Int16LE& operator=(std::int16_t value) {
    set(value);
    return *this;
  }
};

struct StockRecord {
  Text255 LogName;      // log file name, 8 characters 0-9/A-Z + ".LOG"
  Text255 Description;  // what the item is
  Int16LE Quantity;     // quantity on hand
  Text255 DateAdded;    // DD/MM/YYYY
};

inline constexpr std::size_t RecordSize = 770;

static_assert(sizeof(StockRecord) == RecordSize);
static_assert(std::is_standard_layout_v<StockRecord>);
static_assert(std::is_trivially_copyable_v<StockRecord>);
static_assert(offsetof(StockRecord, LogName) == 0);
static_assert(offsetof(StockRecord, Description) == 256);
static_assert(offsetof(StockRecord, Quantity) == 512);
static_assert(offsetof(StockRecord, DateAdded) == 514);

}  // namespace qb
