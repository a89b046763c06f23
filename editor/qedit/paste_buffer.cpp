/*
 * Keeps one captured block at a time: each setter wipes the buffer before filling it, and the
 * readers return views into its strings that hold only until the next set or clear.
 */
#include "editor/qedit/paste_buffer.h"

#include <utility>

namespace ks {

void PasteBuffer::clear() { *this = PasteBuffer{}; }

std::string_view PasteBuffer::record(int k) const {
  // With width 5, record 3 starts at offset 10; a k out of range or a zero width gives an empty
  // view.
  if (k < 1 || k > height_ || width_ <= 0) return {};
  return std::string_view(records_).substr(static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(width_),
                                           static_cast<std::size_t>(width_));
}

std::string_view PasteBuffer::middleLine(int n) const {
  if (n < 1 || n > middleCount()) return {};
  const std::size_t start = middleStart_[static_cast<std::size_t>(n - 1)];
  // Each line is followed by CR LF; a line may hold a CR LF of its own.
  const std::size_t next = n < middleCount() ? middleStart_[static_cast<std::size_t>(n)] : middle_.size();
  const std::size_t end = next - 2;
  return std::string_view(middle_).substr(start, end - start);
}

void PasteBuffer::setColumns(const BlockBounds& source, int width, std::string records, long estimate) {
  clear();
  empty_ = false;
  source_ = source;
  source_.column = true;
  width_ = width < 0 ? 0 : width;
  // The height comes from the bounds, so records must hold height times width characters.
  height_ = source.height();
  records_ = std::move(records);
  estimate_ = estimate;
}

void PasteBuffer::setStream(const BlockBounds& source, std::string first,
                            const std::vector<std::string_view>& middle, std::string last, long estimate) {
  // The views in middle must not point into this buffer, whose text is dropped here.
  clear();
  empty_ = false;
  source_ = source;
  source_.column = false;
  first_ = std::move(first);
  last_ = std::move(last);
  std::size_t bytes = 0;
  for (std::string_view line : middle) bytes += line.size() + 2;
  middle_.reserve(bytes);
  for (std::string_view line : middle) {
    middleStart_.push_back(middle_.size());
    middle_.append(line);
    middle_.append("\r\n");
  }
  estimate_ = estimate;
}

}  // namespace ks
