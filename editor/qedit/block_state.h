#pragma once
// Block marking and the paste buffer: the state the engine keeps for them
// between calls, and the hooks the engine calls.
//
// Marking runs from a Shift + cursor key (or a mouse drag) to the next other
// key: the first cursor move decides the kind (still on the anchor line: a
// column block; on another line: a stream block), a move that crosses a line
// turns a column block into a stream block, and the key that ends the
// marking captures the block into the paste buffer (Esc captures nothing).
#include <string>

#include "editor/qedit/paste_buffer.h"

namespace ks {

class QEditEngine;

struct BlockState {
  bool marking = false;           // a block is being marked
  bool firstMovePending = false;  // the kind is decided by the first move
  bool column = false;            // kind of the block being marked
  int anchorLine = 0;             // cursor when marking began
  int anchorCol = 0;
  // The view when marking began; a cut brings the view back towards it.
  int viewTopLine = 1;
  int viewLeftCol = 1;
  BlockBounds bounds;  // the block marked, as of the last key pass

  PasteBuffer paste;  // the block captured last

  // The far-memory pool of this system: the largest block a capture can get.
  // Tests lower it to reach the capture checks.
  long largestFarBlock = 400000;

  bool Marking() const { return marking; }
  // A cursor move crossed a line: a column marking becomes a stream marking.
  void CrossedLine() {
    if (marking && !firstMovePending) column = false;
  }
  void Begin(int line, int col, int topLine, int leftCol) {
    marking = true;
    firstMovePending = true;
    column = false;
    anchorLine = line;
    anchorCol = col;
    viewTopLine = topLine;
    viewLeftCol = leftCol;
    bounds = BlockBounds{line, col, line, col - 1, false};
  }
  void End() { marking = false; }
  // A window opened afresh marks nothing; the paste buffer stays.
  void Forget() {
    marking = false;
    firstMovePending = false;
    column = false;
    bounds = BlockBounds{};
  }
};

// On the key just read, before it is returned (after the mouse poll).
void ExamineKeyForMarking(QEditEngine& engine, std::string& key);
// After each key pass: block bounds and highlight while marking.
void UpdateMarking(QEditEngine& engine);

}  // namespace ks
