#pragma once
// The editing engine: one re-entrant call, QEdit, that edits the line array
// inside a window on the text screen under the control of the edit control
// record. Everything the engine keeps between calls lives in one
// QEditEngine object; a caller (or a test) creates it once and passes every
// call through it.
//
// Action codes: 0 modal (open, loop until Esc, close), 1 open, 2 refresh,
// 3 continue, 4 refresh rewrapping only the cursor's paragraph, 5 close;
// any other value counts as 3.
//
// Hook points for the block, mouse and help code (files block_state.h,
// blocks*, paste*, mouse_state.h, mouse*, help*):
//   - QEditEngine::blocks (BlockState) and QEditEngine::drag (MouseDragState)
//     hold their state; the engine creates them with itself and never resets
//     them, so the paste buffer survives a closing call.
//   - PollMouse(engine, key): once per call, right after the next key was read
//     (and again and again in the modal loop while nothing arrives). Returns
//     true when there was mouse activity; it may replace the key.
//   - ExamineKeyForMarking(engine, key): right after the mouse poll, on the key
//     about to be returned: Shift-keypad substitution, capture, cut (Del,
//     CutRequest), paste (Shift-Ins, PasteRequest), Ctrl-Y capture, Esc that
//     ends a marking.
//   - UpdateMarking(engine): after every key pass (step 8), for the bounds
//     and the highlight of a block being marked.
//   - blocks.Marking(): whether a block is being marked (the repaint rule for
//     BlkShown). blocks.CrossedLine(): a cursor move crossed a line (Left at
//     column 1 and Right past the margin with word wrap, word moves), which
//     turns a column marking into a stream marking.
//   - F1 runs the help box (help_screen.h) inside the call.
// The public operations below the call are the engine's own drawing, view,
// line and wrap operations; the hooks use them and the tests call them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/line_array.h"
#include "console/platform/video_memory.h"
#include "editor/qedit/block_state.h"
#include "editor/qedit/edit_record.h"
#include "editor/qedit/mouse_state.h"

namespace ks {

// The break mark (¶): where word wrap breaks a line that is too long.
inline constexpr char kBreakMark = 20;

class QEditEngine {
 public:
  explicit QEditEngine(Console& con) : con_(con) {}
  QEditEngine(const QEditEngine&) = delete;
  QEditEngine& operator=(const QEditEngine&) = delete;

  // The call. All four arguments are in and out.
  void QEdit(LineArray& lines, std::string& key, int& action, EditRecord& rec);

  // --- State the block, mouse and help code keep in the engine ---
  BlockState blocks;
  MouseDragState drag;

  // Limit of the memory pool that holds the text ("string space"): the sum
  // of the line lengths plus a few bytes per element must leave 1280 bytes
  // of it free after each typed key, or the engine beeps and reports
  // EngineError 1. Tests lower it to reach the check.
  long stringSpaceLimit = 65536;

  // --- What one call works on (valid during a call) ---
  Console& con() { return con_; }
  LineArray& lines() { return *lines_; }
  EditRecord& rec() { return *rec_; }
  int action() const { return action_; }
  bool isOpen() const { return open_; }
  // The array's upper bound: the last line number that exists.
  int UB() const { return static_cast<int>(lines_->size()) - 1; }
  bool wrapOn() const { return rec_->RightMargin != 0; }
  int typingMode() const { return typingMode_; }  // -1 insert, 1 overtype
  // Ctrl-P was handled: the next one-character key is text.
  bool literalNext() const { return literalNext_; }
  int frameAttr() const { return frameAttr_; }
  int blockAttr() const { return blockAttr_; }
  int screenRows() const { return screenRows_; }
  int mouseCellHeight() const { return mouseCellHeight_; }
  const std::string& markedRuler() const { return markedRuler_; }
  long FreeStringSpace() const;

  // --- Drawing ---
  void DrawWindow();
  void PaintText();
  // Marks the text area for a full repaint at the end of the key pass.
  void RequestRepaint() { redraw_ = true; }
  // After a block edit has moved lines around: no line is trimmed for an
  // earlier change.
  void ForgetModifiedLine() { modifiedLine_ = 0; }
  // Rewrites the ruler on the top frame row (after the margin changed).
  void BuildMarkedRuler();
  void ShowRuler();
  // Reprints the visible part of the cursor line (attr -1 keeps colours).
  void ReprintCursorLine(int attr);
  void SetCursorShape();
  // Step 8 of a call: repaint what changed, fields, thumbs, cursor.
  void AfterKeyPass();

  // --- Keeping the cursor visible ---
  void JumpToCursor();
  void StepDown();
  void StepUp();
  void StepLeft();
  void StepRight();

  // --- Lines ---
  // Inserts s as line n (lines n .. LastLine move down one). Returns false
  // and changes nothing when that would push a non-empty line off the end of
  // the array.
  bool InsertLine(int n, std::string s);
  // Deletes line n (lines below move up, the last one becomes empty).
  void DeleteLine(int n);
  // LastLine = the last non-empty element, scanning down from the bound.
  void RecountLastLine();

  // --- Word wrap (the margin is RightMargin; call only with wrap on) ---
  // `typing`: the caller moves the cursor one column on afterwards, so a
  // cursor carried to the next line gets the view for that column.
  void WrapForward(int start, bool typing = false);
  // Removes the break mark at position k of line n, keeping the cursor on
  // its character.
  void EraseBreakMark(int n, int k);
  void PullUp(int start);
  void RewrapAll(int start);
  int wrapEnd() const { return wrapEnd_; }
  // The margin in force at the last rewrap; PullUp compares against it.
  int previousMargin() const { return prevMargin_; }
  void setPreviousMargin(int m) { prevMargin_ = m; }

  void Beep();

 private:
  // Call protocol (qedit.cpp).
  void Open();
  void Refresh();
  void Close();
  void SanitizeCursor();
  void PlaceCursor();
  void HandleKey(std::string& key);
  void HandleCharKey(unsigned char c);
  void HandleExtendedKey(int scan);

  // Typing and editing commands (typing_keys.cpp).
  void TypeChar(unsigned char c);
  void Backspace();
  void Enter();
  void Tab();
  void ShiftTab();
  void Del();
  void CtrlY();
  void CtrlN();
  void EchoTyped(bool insertedInside);

  // Cursor commands (cursor_keys.cpp).
  bool TakeRepeatedKey(int scan);
  void KeyUp();
  void KeyDown();
  void KeyLeft();
  void KeyRight();
  void KeyHome();
  void KeyEnd();
  void WordLeft();
  void WordRight();
  void PageUp();
  void PageDown();
  void CtrlHome();
  void CtrlEnd();

  // Drawing helpers (render.cpp).
  void BuildRulers();
  void PutClipped(std::string_view text, int row, int col, int attr);
  void ShowTextRow(int row, int line, int firstCol, int width, int attr);
  void ShowTextColumns(int firstCol, int width);
  void ShowLineField();
  void ShowColField();
  void RestoreUncovered(int r1, int c1, int r2, int c2);

  Console& con_;
  LineArray* lines_ = nullptr;
  EditRecord* rec_ = nullptr;
  int action_ = 3;

  bool open_ = false;
  int typingMode_ = -1;        // -1 insert, 1 overtype; copied to InsertMode
  std::string plainRuler_;     // 260 characters; position p shows column p-1
  std::string markedRuler_;    // the plain ruler with the margin marks
  std::vector<Cell> background_;  // the whole screen as it was at opening
  int bgRows_ = 0;
  int outerTop_ = 0, outerLeft_ = 0, outerBottom_ = 0, outerRight_ = 0;  // frame last drawn
  int cursorHeight_ = 12;      // scan lines of a full cursor cell
  int mouseCellHeight_ = 8;    // mouse units per text row
  int screenRows_ = 25;        // the engine's own count from the video state
  int frameAttr_ = 15;
  int blockAttr_ = 112;

  int prevMargin_ = 0;         // RightMargin at the last rewrap
  bool literalNext_ = false;   // Ctrl-P: the next one-character key is text
  // The line changed by typing (0: none). It loses its trailing blanks once
  // the cursor is on another line. Kept by number, so inserted and deleted
  // lines move it, and a block edit forgets it.
  int modifiedLine_ = 0;
  void TrimLeftLine(LineArray& lines);
  int shownLine_ = -1;         // line number in the line field, -1 = redraw
  int shownLastLine_ = -1;     // LastLine the vertical thumb was placed for
  int shownCol_ = -1;          // column number in the column field
  int rulerLeftCol_ = -1;      // LeftCol the ruler was last shown for
  int vThumb_ = 0;             // offsets of the scroll-bar thumbs last drawn
  int hThumb_ = 0;
  bool redraw_ = false;        // the text area needs a full repaint
  int shownTopLine_ = 0;       // the view the text area shows after a key pass
  int shownLeftCol_ = 0;
  bool repainted_ = false;     // PaintText ran in this key pass
  int wrapEnd_ = 0;            // last line examined by the last WrapForward
  bool closeRequested_ = false;  // Esc in the modal loop
};

}  // namespace ks
