#pragma once
// Block operations on the line array: the bounds of the block being marked,
// capturing a block into the paste buffer, cutting it out of the text, and
// pasting the paste buffer at the cursor. These work on the text alone; the
// engine-side marking code (blocks.cpp) moves the cursor, rewraps and
// repaints around them.
#include <functional>
#include <string>
#include <string_view>

#include "console/line_array.h"
#include "editor/qedit/paste_buffer.h"

namespace ks {

// Memory thresholds: what must stay free after a capture or a paste.
inline constexpr long kStringSpaceReserve = 1280;   // string space, bytes
inline constexpr long kColumnFarReserve = 50000;    // far memory, column capture
inline constexpr long kStreamFarReserve = 40000;    // far memory, stream capture
inline constexpr long kLargestColumnBlock = 65536;  // characters of a column block

// Bounds of the block marked from the anchor (a, c) to the cursor.
//  column: columns min(curCol, c) .. max(curCol - 1, c) of the lines between.
//  stream, cursor on or below the anchor line: (a, c) .. (curLine, curCol - 1);
//  stream, cursor above it: (curLine, curCol) .. (a, c).
// A stream block on one line with the cursor left of the anchor runs from the
// cursor to the anchor, as a column block does, instead of coming out empty.
BlockBounds MarkedBlock(int anchorLine, int anchorCol, int curLine, int curCol, bool column);

enum class CaptureStatus {
  kCaptured,
  kColumnTooLarge,  // the paste buffer is emptied; no beep
  kStreamTooLarge,  // the paste buffer is emptied; beep
};

// Copies the block into the paste buffer. `largestFarBlock` is the largest
// block of far memory free now. On failure the paste buffer is emptied.
CaptureStatus CaptureBlock(const LineArray& lines, const BlockBounds& block, long largestFarBlock,
                           PasteBuffer& buffer);

// Ctrl-Y: the whole line as a one-line column block, columns 1 .. its length.
BlockBounds CaptureLine(const LineArray& lines, int line, PasteBuffer& buffer);

// Removes the block's text from the lines. A block on one line loses exactly
// its characters (the following line is not joined to it), so that cutting a
// block and pasting it back at the same place gives the old text again. A
// column block over several lines loses its columns from each line; a stream
// block over several lines leaves its first line as the part before the
// block joined with the rest of its last line, and its other lines are
// deleted. Trailing blanks are cut from every line changed.
void CutBlock(LineArray& lines, const BlockBounds& block);

// What a paste did. `error` is the engine's EngineError: 1 when string space
// ran short, 2 when the line array had no room for the lines the paste needs
// (nothing is then inserted and no existing line is lost).
struct PasteOutcome {
  bool changed = false;
  int error = 0;
  bool beep = false;
};

// Free string space with the given text in it.
using StringSpaceGauge = std::function<long(const LineArray&)>;

// True when the paste's text fits in string space with the reserve left.
bool PasteFits(const PasteBuffer& buffer, long freeStringSpace);

// Inserts text into the cursor line at the cursor column (the line is padded
// first when the cursor is beyond its end); trailing blanks are cut. Used for
// a column block of height 1 and a stream block on one line.
PasteOutcome PasteInline(LineArray& lines, std::string_view text, int curLine, int curCol, int& lastLine);

// A column block of several rows, row k going to line curLine + k - 1 from
// the cursor column. A row whose record would overlap text already on its
// line goes onto a new empty line inserted above that line. Either every row
// is placed or, when the array has no room, nothing changes (error 2). When
// string space runs short the rows placed so far stay (error 1).
PasteOutcome PasteColumnRows(LineArray& lines, const PasteBuffer& buffer, int curLine, int curCol, int& lastLine,
                             const StringSpaceGauge& freeStringSpace);

// A stream block with word wrap off: its lines become new lines from the
// cursor line on (the cursor line moves down below them). The first line is
// indented to the block's first column.
PasteOutcome PasteStreamLines(LineArray& lines, const PasteBuffer& buffer, int curLine, int& lastLine);

// A stream block with word wrap on: the text is flowed into the cursor's
// paragraph. The caller then rewraps from the cursor line.
PasteOutcome PasteStreamFlow(LineArray& lines, const PasteBuffer& buffer, int curLine, int curCol, int& lastLine);

// Index of the last non-empty line, 0 when every line is empty.
int LastNonEmptyLine(const LineArray& lines);

}  // namespace ks
