// UTF-8 text shown in code page 437: paths and file names as the user named them, "?" for what
// code page 437 cannot show and for bytes that are not well-formed UTF-8; and UTF-8 text decoded
// whole, or refused.

#include "codepage/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace codepage {
namespace {

TEST(Utf8ToCp437, Table) {
  const struct {
    const char* name;
    std::string utf8, shown;
  } cases[] = {
      {"ASCII", "/home/stock/QUELBX.DAT", "/home/stock/QUELBX.DAT"},
      {"accented", "/srv/B\xC3\xBCro/\xC3\x89t\xC3\xA9", "/srv/B\x81ro/\x90t\x82"},
      {"box line and Greek", "\xE2\x94\x82\xCE\xB1", "\xB3\xE0"},
      {"no form in code page 437", "\xE2\x82\xAC-\xE4\xB8\xAD", "?-?"},
      {"four bytes", "a\xF0\x9F\x93\xA6z", "a?z"},
      {"control characters", "a\nb\rc\x1B", "a?b?c?"},
      {"lone continuation bytes", "\x80\xBF", "??"},
      {"byte never used", "\xFF\xFE\xC0\xC1", "????"},
      {"overlong slash", "\xC0\xAF", "??"},
      {"overlong three bytes", "\xE0\x80\xAF", "???"},
      {"surrogate", "\xED\xA0\x80", "???"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "????"},
      {"cut short at the end", "ab\xC3", "ab?"},
      {"cut short before ASCII", "\xE2\x94x", "??x"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8ToCp437(c.utf8), c.shown) << c.name;
}

TEST(Utf8ToCp437, EveryPrintableByteComesBackFromItsGlyph) {
  std::string all;
  for (int b = 32; b < 256; ++b)
    if (b != 127) all += static_cast<char>(b);
  EXPECT_EQ(utf8ToCp437(cp437ToUtf8(all)), all);
}

TEST(DecodeUtf8, GivesTheCodePointsOfWellFormedText) {
  EXPECT_EQ(decodeUtf8(""), std::u32string());
  EXPECT_EQ(decodeUtf8("Pen, \"blue\""), U"Pen, \"blue\"");
  EXPECT_EQ(decodeUtf8("\xC3\xA9\xE2\x94\x80\xF0\x9F\x98\x80"), U"\u00E9\u2500\U0001F600");
  EXPECT_EQ(decodeUtf8("\xF4\x8F\xBF\xBF"), U"\U0010FFFF");
}

TEST(DecodeUtf8, RefusesWhatIsNotUtf8) {
  const char* cases[] = {
      "\x80",              // a continuation byte alone
      "\xC3",              // a sequence cut short
      "\xC3(",             // a lead byte without its continuation
      "\xC0\xAF",          // an overlong slash
      "\xE0\x80\xAF",      // overlong in three bytes
      "\xED\xA0\x80",      // a surrogate
      "\xF4\x90\x80\x80",  // above U+10FFFF
      "\xF8\x88\x80\x80\x80",
      "caf\xE9",  // Latin-1, not UTF-8
  };
  for (const char* c : cases) EXPECT_EQ(decodeUtf8(c), std::nullopt) << c;
}

}  // namespace
}  // namespace codepage
