// UTF-8 text shown in code page 437: paths and file names as the user named them, "?" for what
// code page 437 cannot show and for bytes that are not well-formed UTF-8; and UTF-8 text decoded
// whole, or refused; and the first character of bytes read as they come.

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

TEST(FirstUtf8, TellsACharacterAStartStillCutShortAndHowMuchABrokenOneTakes) {
  using Kind = Utf8Step::Kind;
  const struct {
    const char* name;
    std::string bytes;
    Kind kind;
    std::size_t length;
    char32_t c;
  } cases[] = {
      {"ASCII", "ab", Kind::Char, 1, U'a'},
      {"two bytes", "\xC3\xBCx", Kind::Char, 2, U'\u00FC'},
      {"three bytes", "\xE2\x94\x82", Kind::Char, 3, U'\u2502'},
      {"four bytes", "\xF4\x8F\xBF\xBF", Kind::Char, 4, U'\U0010FFFF'},
      {"cut short after the lead", "\xE2", Kind::CutShort, 0, 0},
      {"cut short after a continuation", "\xF0\x9F\x98", Kind::CutShort, 0, 0},
      {"a continuation byte alone", "\x80z", Kind::Invalid, 1, 0},
      {"a lead byte never used", "\xC1\xBF", Kind::Invalid, 1, 0},
      {"broken off after the lead", "\xC3(", Kind::Invalid, 1, 0},
      {"broken off after a continuation", "\xE2\x94x", Kind::Invalid, 2, 0},
      {"overlong three bytes, whole", "\xE0\x80\xAF", Kind::Invalid, 3, 0},
      {"surrogate, whole", "\xED\xA0\x80", Kind::Invalid, 3, 0},
      {"beyond U+10FFFF, whole", "\xF4\x90\x80\x80", Kind::Invalid, 4, 0},
  };
  for (const auto& c : cases) {
    const Utf8Step step = firstUtf8(c.bytes);
    EXPECT_EQ(step.kind, c.kind) << c.name;
    EXPECT_EQ(step.length, c.length) << c.name;
    if (c.kind == Kind::Char) {
      EXPECT_EQ(step.c, c.c) << c.name;
    }
  }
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
