/*
 * Checks the code page 437 to Unicode mapping in both directions, by a sweep of codes 1 to 255 and
 * by spot values, and then the UTF-8 encoder.
 */
#include "console/platform/codepage437.h"

#include <gtest/gtest.h>

#include <set>

namespace ks {
namespace {

// Code 0 cannot round-trip: it shows as U+0020, which maps back to 32.
TEST(Codepage437, EveryCodeButZeroRoundTrips) {
  for (int code = 1; code < 256; ++code) {
    const char32_t u = cp437ToUnicode(static_cast<std::uint8_t>(code));
    EXPECT_EQ(unicodeToCp437(u), code) << "code " << code;
  }
}

TEST(Codepage437, GlyphsAreDistinctPrintableCharacters) {
  std::set<char32_t> seen;
  for (int code = 1; code < 256; ++code) {
    const char32_t u = cp437ToUnicode(static_cast<std::uint8_t>(code));
    EXPECT_GE(u, 0x20u) << "code " << code << " would reach the terminal as a control";
    // DEL is a control above 0x20, so the check before this one lets it through.
    EXPECT_NE(u, 0x7Fu);
    // insert() reports false for a repeat; two codes sharing a character could not both map back.
    EXPECT_TRUE(seen.insert(u).second) << "code " << code << " shares its glyph";
  }
}

TEST(Codepage437, KnownGlyphs) {
  struct Case {
    int code;
    char32_t unicode;
  };
  const Case cases[] = {
      {0, 0x20},     {1, 0x263A},   {4, 0x2666},   {16, 0x25BA}, {17, 0x25C4},
      {24, 0x2191},  {25, 0x2193},  {26, 0x2192},  {27, 0x2190}, {65, 'A'},
      {127, 0x2302}, {128, 0x00C7}, {176, 0x2591}, {179, 0x2502}, {196, 0x2500},
      {201, 0x2554}, {219, 0x2588}, {225, 0x00DF}, {254, 0x25A0}, {255, 0x00A0},
  };
  for (const auto& c : cases) EXPECT_EQ(cp437ToUnicode(static_cast<std::uint8_t>(c.code)), c.unicode) << c.code;
}

TEST(Codepage437, UnmappableCharactersHaveNoCode) {
  EXPECT_EQ(unicodeToCp437(0x20AC), -1);   // euro sign
  EXPECT_EQ(unicodeToCp437(0x4E2D), -1);   // a CJK ideograph
  // Needs more than 16 bits; cut short it would become 0xF600.
  EXPECT_EQ(unicodeToCp437(0x1F600), -1);  // an emoji
  EXPECT_EQ(unicodeToCp437(0x20), 32);     // the blank is 32, never 0
}

TEST(Codepage437, Utf8Encoding) {
  EXPECT_EQ(utf8Encode('A'), "A");
  // 0xE9 splits into 00011 and 101001, giving 0xC0+0x03 and 0x80+0x29.
  EXPECT_EQ(utf8Encode(0xE9), "\xC3\xA9");
  EXPECT_EQ(utf8Encode(0x2554), "\xE2\x95\x94");
  EXPECT_EQ(utf8Encode(0x1F600), "\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace ks
