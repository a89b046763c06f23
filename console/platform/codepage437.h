#pragma once
// Code page 437, the PC's character set, and its Unicode equivalents. Video
// memory and files hold code page 437 bytes; the terminal shows and types
// Unicode.
#include <cstdint>
#include <string>

namespace ks {

// The Unicode character shown for a code page 437 byte. All 256 codes have a
// glyph: the control codes 1-31 and 127 show the PC's pictures (1 a smiley,
// 4 a diamond, 16 and 17 triangles, 24-27 arrows); 0 shows as a blank and
// 255 as a no-break space.
char32_t cp437ToUnicode(std::uint8_t code);

// The code page 437 byte whose glyph is `ch`, or -1 when there is none.
// Every code but 0 maps back to itself (0 and 32 both show a blank; the
// blank is 32).
int unicodeToCp437(char32_t ch);

// UTF-8 encoding of one character.
std::string utf8Encode(char32_t ch);

}  // namespace ks
