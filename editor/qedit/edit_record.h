#pragma once
// The edit control record: the 35 signed 16-bit fields that the editor shell
// and the editing engine share. The order and the names are the interface;
// both sides read and write the fields directly between calls.
#include <cstdint>

namespace ks {

struct EditRecord {
  std::int16_t Rows = 0;           // 0  text rows in the window (at least 3)
  std::int16_t Cols = 0;           // 1  text columns in the window (at least 11)
  std::int16_t ScreenRows = 25;    // 2  rows of the shell's screen (25, 43, 50)
  std::int16_t ShadowAttr = 0;     // 3  shell only
  std::int16_t RightMargin = 0;    // 4  word-wrap margin, 0 = wrap off, else 10..255
  std::int16_t TabSize = 0;        // 5  tab stop distance (raised to 1 on opening)
  std::int16_t TextAttr = 7;       // 6  colour of the text area
  std::int16_t Framed = 0;         // 7  non-zero: frame, ruler, scroll bars, fields
  std::int16_t MenuRowOffset = 0;  // 8  shell only
  std::int16_t ArraySize = 0;      // 9  shell only (the engine reads the array's bound)
  std::int16_t MousePresent = 0;   // 10 -1 when a mouse driver answered
  std::int16_t MonoDisplay = 0;    // 11 shell only
  std::int16_t GreyDisplay = 0;    // 12 shell only
  std::int16_t Left = 0;           // 13 screen column of the first text column
  std::int16_t LeftCol = 0;        // 14 text column shown in the first window column
  std::int16_t CurCol = 0;         // 15 cursor column in the text
  std::int16_t Top = 0;            // 16 screen row of the first text row
  std::int16_t TopLine = 0;        // 17 line shown in the first window row
  std::int16_t CurLine = 0;        // 18 cursor line
  std::int16_t BlkLine1 = 0;       // 19 paste buffer: first line, 0 = empty
  std::int16_t BlkCol1 = 0;        // 20 paste buffer: first column
  std::int16_t BlkLine2 = 0;       // 21 paste buffer: last line
  std::int16_t BlkCol2 = 0;        // 22 paste buffer: last column
  std::int16_t ColBlock = 0;       // 23 paste buffer holds a column block
  std::int16_t BlkShown = 0;       // 24 -1 while a block is highlighted
  std::int16_t CutRequest = 0;     // 25 caller asks for a cut (engine clears it)
  std::int16_t PasteRequest = 0;   // 26 caller asks for a paste (engine clears it)
  std::int16_t MouseClicks = 0;    // 27 left presses counted by the last poll
  std::int16_t MouseRow = 0;       // 28 pointer row at the last poll
  std::int16_t MouseCol = 0;       // 29 pointer column at the last poll
  std::int16_t KeyUnused = 0;      // 30 -1 when the engine did not use the key
  std::int16_t InsertMode = 0;     // 31 -1 insert, 1 overtype (0 counts as insert)
  std::int16_t Changed = 0;        // 32 -1 once the text changed; the shell clears it
  std::int16_t LastLine = 0;       // 33 last non-empty line, 0 for an empty text
  std::int16_t EngineError = 0;    // 34 1 memory short, 2 line array full for a wrap
};

static_assert(sizeof(EditRecord) == 35 * sizeof(std::int16_t), "the record is 35 packed 16-bit fields");

}  // namespace ks
