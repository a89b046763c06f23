// Block marking in the engine: the examination of each key about to be
// returned (begin marking, capture, cut, paste, Ctrl-Y, Esc), and after each
// key pass the block bounds and their highlight.
#include <algorithm>
#include <cstdint>
#include <string>

#include "console/keyboard.h"
#include "editor/qedit/block_state.h"
#include "editor/qedit/blocks_text.h"
#include "editor/qedit/qedit.h"

namespace ks {
namespace {

constexpr char kCtrlY = 25;
constexpr char kEsc = 27;

// Pseudo-key returned after a paste, a cut, or an Esc that ended a marking.
std::string DoneKey() { return ExtendedKey(1); }
bool IsMouseDoneKey(const std::string& key) { return key == ExtendedKey(3); }
// A key somebody typed, as opposed to nothing or a pseudo-key of the engine.
bool IsTypedKey(const std::string& key) {
  return !key.empty() && key != ExtendedKey(1) && key != ExtendedKey(3) && key != ExtendedKey(4);
}

bool IsExtended(const std::string& key, int scanCode) {
  return key.size() == 2 && key[0] == '\0' && static_cast<unsigned char>(key[1]) == scanCode;
}

// The cursor keys that mark with Shift.
bool IsMarkingKey(const std::string& key) {
  if (key.size() != 2 || key[0] != '\0') return false;
  switch (static_cast<unsigned char>(key[1])) {
    case scan::kLeft:
    case scan::kRight:
    case scan::kUp:
    case scan::kDown:
    case scan::kHome:
    case scan::kEnd:
    case scan::kPgUp:
    case scan::kPgDn:
    case scan::kCtrlLeft:
    case scan::kCtrlRight:
      return true;
    default:
      return false;
  }
}

// What the keypad sends with Shift held and Num Lock off: its digit. Turned
// back into the cursor key; 0 for keys that are not such a digit.
int KeypadCursorScan(const std::string& key) {
  if (key.size() != 1) return 0;
  switch (key[0]) {
    case '1': return scan::kEnd;
    case '2': return scan::kDown;
    case '3': return scan::kPgDn;
    case '4': return scan::kLeft;
    case '6': return scan::kRight;
    case '7': return scan::kHome;
    case '8': return scan::kUp;
    case '9': return scan::kPgUp;
    default: return 0;
  }
}

void WriteBlockToRecord(EditRecord& r, const BlockBounds& b) {
  r.BlkLine1 = static_cast<std::int16_t>(b.line1);
  r.BlkCol1 = static_cast<std::int16_t>(b.col1);
  r.BlkLine2 = static_cast<std::int16_t>(b.line2);
  r.BlkCol2 = static_cast<std::int16_t>(b.col2);
  r.ColBlock = static_cast<std::int16_t>(b.column ? -1 : 0);
}

// Copies `block` into the paste buffer. On a memory shortage the paste
// buffer is emptied, EngineError is 1 and the key is swallowed.
bool Capture(QEditEngine& e, const BlockBounds& block, std::string& key) {
  EditRecord& r = e.rec();
  BlockState& bs = e.blocks;
  WriteBlockToRecord(r, block);
  const CaptureStatus status = CaptureBlock(e.lines(), block, bs.largestFarBlock, bs.paste);
  if (status == CaptureStatus::kCaptured) return true;
  if (status == CaptureStatus::kStreamTooLarge) e.Beep();
  r.EngineError = 1;
  r.BlkLine1 = 0;
  bs.End();
  key.clear();
  return false;
}

void Cut(QEditEngine& e, const BlockBounds& b) {
  EditRecord& r = e.rec();
  const BlockState& bs = e.blocks;
  CutBlock(e.lines(), b);
  e.ForgetModifiedLine();
  e.RecountLastLine();
  r.CurLine = static_cast<std::int16_t>(std::clamp(b.line1, 1, std::max(e.UB(), 1)));
  r.CurCol = static_cast<std::int16_t>(std::clamp(b.col1, 1, 256));
  r.TopLine = static_cast<std::int16_t>(std::min<int>(bs.viewTopLine, r.CurLine));
  r.LeftCol = static_cast<std::int16_t>(std::min<int>(bs.viewLeftCol, r.CurCol));
  if (e.wrapOn()) {
    e.PullUp(r.CurLine);
    e.WrapForward(r.CurLine);
  }
  e.JumpToCursor();
  r.Changed = -1;
  e.RequestRepaint();
}

void Paste(QEditEngine& e) {
  EditRecord& r = e.rec();
  const PasteBuffer& buf = e.blocks.paste;
  r.PasteRequest = 0;
  if (r.BlkLine1 == 0 || buf.empty()) return;
  LineArray& lines = e.lines();
  const long freeNow = e.FreeStringSpace();
  if (!PasteFits(buf, freeNow)) {
    e.Beep();
    r.EngineError = 1;
    return;
  }
  int last = r.LastLine;
  PasteOutcome out;
  bool wrapLine = false;  // wrap the cursor line forward afterwards
  bool rewrap = false;    // rewrap the text from the cursor line on
  if (buf.column() && buf.height() == 1) {
    out = PasteInline(lines, buf.record(1), r.CurLine, r.CurCol, last);
    wrapLine = true;
  } else if (buf.inlineStream()) {
    out = PasteInline(lines, buf.firstPart(), r.CurLine, r.CurCol, last);
    wrapLine = true;
  } else if (buf.column()) {
    // The rows go to a copy first; its free space follows from the difference.
    long before = 0;
    for (const std::string& s : lines) before += static_cast<long>(s.size());
    auto gauge = [&](const LineArray& work) {
      long now = 0;
      for (const std::string& s : work) now += static_cast<long>(s.size());
      return freeNow - (now - before);
    };
    out = PasteColumnRows(lines, buf, r.CurLine, r.CurCol, last, gauge);
  } else if (!e.wrapOn()) {
    out = PasteStreamLines(lines, buf, r.CurLine, last);
  } else {
    out = PasteStreamFlow(lines, buf, r.CurLine, r.CurCol, last);
    rewrap = true;
  }
  if (out.beep) e.Beep();
  if (out.error != 0) r.EngineError = static_cast<std::int16_t>(out.error);
  e.RecountLastLine();
  if (!out.changed) return;
  e.ForgetModifiedLine();
  if (e.wrapOn() && wrapLine) e.WrapForward(r.CurLine);
  if (e.wrapOn() && rewrap) e.RewrapAll(r.CurLine);
  r.Changed = -1;
  e.RequestRepaint();
}

// The block's cells on screen get the block attribute, the other cells of the
// text area the text attribute. Only attributes are written, and only where
// the screen differs, so the result equals a full repaint.
void PaintHighlight(QEditEngine& e, const BlockBounds& b, bool decided) {
  const EditRecord& r = e.rec();
  Screen& screen = e.con().screen;
  const VideoMemory& video = e.con().machine.video;
  const auto inBlock = [&](int line, int col) {
    if (!decided || line < b.line1 || line > b.line2) return false;
    if (b.column) return col >= b.col1 && col <= b.col2;
    if (b.line1 == b.line2) return col >= b.col1 && col <= b.col2;
    if (line == b.line1) return col >= b.col1;
    if (line == b.line2) return col <= b.col2;
    return true;
  };
  for (int i = 0; i < r.Rows; ++i) {
    const int row = r.Top + i;
    if (row < 1 || row > video.rows()) continue;
    int runStart = 0;
    int runAttr = 0;
    for (int j = 0; j <= r.Cols; ++j) {
      const int col = r.Left + j;
      int want = -1;
      if (j < r.Cols && col >= 1 && col <= video.cols()) {
        want = inBlock(r.TopLine + i, r.LeftCol + j) ? e.blockAttr() : r.TextAttr & 0xFF;
        if (video.at(row, col).attr == want) want = -1;
      }
      if (runStart != 0 && want != runAttr) {
        screen.SetBoxAttr(row, runStart, row, col - 1, runAttr);
        runStart = 0;
      }
      if (want >= 0 && runStart == 0) {
        runStart = col;
        runAttr = want;
      }
    }
  }
}

}  // namespace

void ExamineKeyForMarking(QEditEngine& e, std::string& key) {
  EditRecord& r = e.rec();
  BlockState& bs = e.blocks;
  const bool shift = e.con().keyboard.ShiftPressed() != 0;
  // After Ctrl-P a one-character key is text and has no block meaning.
  const bool literal = key.size() == 1 && e.literalNext();

  if (shift && !literal) {
    if (const int scanCode = KeypadCursorScan(key)) key = ExtendedKey(scanCode);
    if (IsMarkingKey(key)) {
      if (!bs.marking) {
        bs.Begin(r.CurLine, r.CurCol, r.TopLine, r.LeftCol);
        r.BlkShown = -1;
      }
      return;
    }
  }

  if (key.size() == 1 && key[0] == kCtrlY && !literal) {
    // The cursor line goes to the paste buffer (a block being marked is
    // dropped); the key then deletes the line.
    WriteBlockToRecord(r, CaptureLine(e.lines(), r.CurLine, bs.paste));
    bs.End();
    return;
  }

  const bool cutKey = IsExtended(key, scan::kDel) || (shift && key == "." && !literal);
  if (bs.marking) {
    if (key.size() == 1 && key[0] == kEsc && !literal) {
      bs.End();
      key = DoneKey();
      return;
    }
    const bool continues = key.empty() || IsExtended(key, scan::kF1) || IsMouseDoneKey(key);
    if (continues && r.CutRequest == 0 && r.PasteRequest == 0) return;
    // This ends the marking. Without a first move nothing was marked, and
    // the key is handled as if no marking had begun.
    bs.End();
    if (bs.firstMovePending) {
      bs.firstMovePending = false;
    } else {
      if (!Capture(e, bs.bounds, key)) return;
      if (cutKey || r.CutRequest != 0) {
        r.CutRequest = 0;
        Cut(e, bs.bounds);
        key = DoneKey();
        return;
      }
      // Any other key is handled normally on the next call (a Shift-Ins as
      // Ins, also in its keypad form); a paste request waits for that call
      // unless it ended the marking.
      if (shift && key == "0" && !literal) key = ExtendedKey(scan::kIns);
      if (!continues || r.PasteRequest == 0) return;
    }
  } else if (r.CutRequest != 0 && !IsTypedKey(key)) {
    // The block marked last, as the record describes it, is captured again
    // and cut. (A request that meets a typed key waits for the next call, so
    // that the key is not lost.)
    r.CutRequest = 0;
    if (r.BlkLine1 != 0) {
      const BlockBounds last{r.BlkLine1, r.BlkCol1, r.BlkLine2, r.BlkCol2, r.ColBlock != 0};
      if (!Capture(e, last, key)) return;
      Cut(e, last);
    }
    key = DoneKey();
    return;
  }

  const bool pasteKey = shift && (IsExtended(key, scan::kIns) || (key == "0" && !literal));
  if (pasteKey || (r.PasteRequest != 0 && !IsTypedKey(key))) {
    Paste(e);
    key = DoneKey();
  }
}

void UpdateMarking(QEditEngine& e) {
  BlockState& bs = e.blocks;
  if (!bs.marking) return;
  EditRecord& r = e.rec();
  if (bs.firstMovePending && (r.CurLine != bs.anchorLine || r.CurCol != bs.anchorCol)) {
    bs.firstMovePending = false;
    bs.column = r.CurLine == bs.anchorLine;
  }
  if (!bs.firstMovePending) bs.bounds = MarkedBlock(bs.anchorLine, bs.anchorCol, r.CurLine, r.CurCol, bs.column);
  r.BlkShown = -1;
  PaintHighlight(e, bs.bounds, !bs.firstMovePending);
}

}  // namespace ks
