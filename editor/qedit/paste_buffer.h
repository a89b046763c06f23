#pragma once
// The paste buffer: the text of the block captured last. It lives from one
// capture to the next, across calls of the engine and across a closing call.
//
// A column block is kept as `height` records of exactly `width` characters,
// blank-padded. A stream block is kept in three parts: the first part (its
// first line from the first column on), the middle lines (whole lines, each
// stored followed by CR LF, as a text buffer), and the last part (the first
// characters of its last line, up to the last column). A stream block that
// lies on one line keeps just its own characters, in the first part.
#include <string>
#include <string_view>
#include <vector>

namespace ks {

// A block by its first and last line and column (1-based, inclusive). A
// stream block may end in column 0: its last line contributes nothing.
struct BlockBounds {
  int line1 = 0;
  int col1 = 0;
  int line2 = 0;
  int col2 = 0;
  bool column = false;

  int height() const { return line2 - line1 + 1; }
  bool operator==(const BlockBounds&) const = default;
};

class PasteBuffer {
 public:
  bool empty() const { return empty_; }
  void clear();

  // The block the content was captured from.
  const BlockBounds& source() const { return source_; }
  bool column() const { return source_.column; }
  // A stream block that lies on one line: pasted into the line at the cursor.
  bool inlineStream() const { return !source_.column && source_.line1 == source_.line2; }

  // Estimated number of characters a paste adds to the text, for the
  // memory check before pasting.
  long sizeEstimate() const { return estimate_; }

  // Column blocks.
  int width() const { return width_; }
  int height() const { return height_; }
  // Record k (1-based) of `width` characters.
  std::string_view record(int k) const;

  // Stream blocks.
  const std::string& firstPart() const { return first_; }
  const std::string& lastPart() const { return last_; }
  int middleCount() const { return static_cast<int>(middleStart_.size()); }
  // Middle line n (1-based), without its CR LF.
  std::string_view middleLine(int n) const;
  // Bytes the middle lines take in storage (their lengths plus CR LF each).
  std::size_t middleBytes() const { return middle_.size(); }

  void setColumns(const BlockBounds& source, int width, std::string records, long estimate);
  void setStream(const BlockBounds& source, std::string first, const std::vector<std::string_view>& middle,
                 std::string last, long estimate);

 private:
  bool empty_ = true;
  BlockBounds source_;
  long estimate_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::string records_;
  std::string first_;
  std::string last_;
  std::string middle_;                   // lines each followed by CR LF
  std::vector<std::size_t> middleStart_;  // offset of each middle line
};

}  // namespace ks
