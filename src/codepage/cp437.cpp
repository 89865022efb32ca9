/*
 * Converts between code page 437 bytes, Unicode code points and UTF-8 text. Bytes go out through
 * the glyph tables kLow and kHigh, and characters come back through a hash map built from kHigh.
 * UTF-8 input is taken apart only in firstUtf8, one character at a time; utf8ToCp437 and
 * decodeUtf8 loop over it and differ in what they do with broken input: the first puts "?" and
 * goes on, the second refuses the whole text. The state kept between calls is two tables built at
 * first use and constant afterwards, so the functions can be called in any order.
 */
#include "codepage/cp437.h"

#include <array>
#include <unordered_map>

namespace codepage {

namespace {

// Glyphs of bytes 0 to 31 and 127 to 255; 32 to 126 are ASCII.
constexpr char32_t kLow[32] = {0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
                               0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
                               0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
                               0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

// Indexed by byte minus 127: byte 0x80 is kHigh[1] (U+00C7) and byte 0xFF is kHigh[128]. An entry
// added or dropped moves every glyph after it to the wrong byte, in both directions.
constexpr char32_t kHigh[129] = {
    0x2302,  // 127
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

const std::unordered_map<char32_t, std::uint8_t>& reverseTable() {
  static const auto table = [] {
    std::unordered_map<char32_t, std::uint8_t> t;
    // Starts at 128, so the pictures of bytes 1 to 31 and 127 have no way back: byte 1 shows as
    // U+263A, but U+263A typed in yields no byte.
    for (int b = 128; b < 256; ++b) t.emplace(kHigh[b - 127], static_cast<std::uint8_t>(b));
    return t;
  }();
  return table;
}

}  // namespace

char32_t cp437ToUnicode(std::uint8_t b) {
  if (b < 32) return kLow[b];
  if (b < 127) return b;
  return kHigh[b - 127];
}

// A switch, because the distance between a small letter and its capital varies: 0x81 goes up to
// 0x9A, 0x87 down to 0x80. A letter such as à (0x85) stays small, as the code page holds no
// capital for it.
std::uint8_t upperCase437(std::uint8_t b) {
  if (b >= 'a' && b <= 'z') return static_cast<std::uint8_t>(b - 'a' + 'A');
  switch (b) {
    case 0x81:
      return 0x9A;  // ü Ü
    case 0x82:
      return 0x90;  // é É
    case 0x84:
      return 0x8E;  // ä Ä
    case 0x86:
      return 0x8F;  // å Å
    case 0x87:
      return 0x80;  // ç Ç
    case 0x91:
      return 0x92;  // æ Æ
    case 0x94:
      return 0x99;  // ö Ö
    case 0xA4:
      return 0xA5;  // ñ Ñ
    default:
      return b;
  }
}

std::optional<std::uint8_t> unicodeToCp437(char32_t c) {
  if (c >= 32 && c < 127) return static_cast<std::uint8_t>(c);
  if (c < 128) return std::nullopt;  // control characters and DEL are keys, not text
  const auto& t = reverseTable();
  if (auto it = t.find(c); it != t.end()) return it->second;
  return std::nullopt;
}

// Each form puts the high bits in the lead byte and six bits in each byte after it. U+00E9 gives
// 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9. The value is not checked, so the caller passes a
// valid code point.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

Utf8Step firstUtf8(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return {Utf8Step::Kind::Char, 1, lead};
  // The length of the sequence this byte starts and the bits it carries. Lead bytes C0 and C1
  // could only start overlong forms of two bytes.
  std::size_t length = 0;
  char32_t c = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, c = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, c = lead & 0x07;
  } else {
    return {Utf8Step::Kind::Invalid, 1};  // a continuation byte, or one UTF-8 never uses
  }
  for (std::size_t i = 1; i < length; ++i) {
    // Tested before the byte is read. The result carries length 0, so a caller that steps by
    // length alone would stand still here.
    if (i >= bytes.size()) return {Utf8Step::Kind::CutShort};
    const auto next = static_cast<unsigned char>(bytes[i]);
    // i counts the bytes before the one that breaks the sequence, which is left to be read as a
    // start of its own: in E2 41 the length is 1 and the "A" survives.
    if ((next & 0xC0) != 0x80) return {Utf8Step::Kind::Invalid, i};
    c = c << 6 | (next & 0x3F);
  }
  // These show only in the assembled value: E0 80 80 gives 0, far below 0x800, and F4 90 80 80
  // gives 0x110000. Two-byte forms need no test, since lead C2 already starts at 0x80.
  const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
  if (overlong || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
    return {Utf8Step::Kind::Invalid, length};
  return {Utf8Step::Kind::Char, length, c};
}

std::string utf8ToCp437(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const Utf8Step step = firstUtf8(utf8.substr(i));
    const bool whole = step.kind == Utf8Step::Kind::Char;
    const std::optional<std::uint8_t> b = whole ? unicodeToCp437(step.c) : std::nullopt;
    out += b ? static_cast<char>(*b) : '?';
    i += whole ? step.length : 1;  // of a broken sequence only the lead byte is given up
  }
  return out;
}

namespace {

// The UTF-8 form of every byte, worked out once.
struct Utf8Forms {
  std::array<std::string, 256> forms;
  Utf8Forms() {
    // The counter is an int because an 8-bit one would wrap to 0 and never reach 256.
    for (int b = 0; b < 256; ++b)
      appendUtf8(forms[b], cp437ToUnicode(static_cast<std::uint8_t>(b)));
  }
};

}  // namespace

void appendCp437AsUtf8(std::string& out, std::string_view bytes) {
  static const Utf8Forms table;
  // Printable ASCII, the bulk of any text, is copied in runs.
  std::size_t run = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b >= 32 && b < 127) continue;
    // run is the start of the ASCII not copied yet. For "A", 0x82, "B" this copies "A", the next
    // line adds C3 A9, and run moves to the "B", which the append after the loop brings in.
    out.append(bytes.data() + run, i - run);
    out += table.forms[b];
    run = i + 1;
  }
  out.append(bytes.data() + run, bytes.size() - run);
}

std::string cp437ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  appendCp437AsUtf8(out, bytes);
  return out;
}

std::optional<std::u32string> decodeUtf8(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const Utf8Step step = firstUtf8(utf8.substr(i));
    // What was decoded so far is dropped with the return. An empty text is well-formed and gives
    // an empty string, not nothing.
    if (step.kind != Utf8Step::Kind::Char) return std::nullopt;
    out += step.c;
    i += step.length;
  }
  return out;
}

}  // namespace codepage
