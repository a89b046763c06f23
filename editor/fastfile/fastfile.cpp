/*
 * Loads a text file as one block of bytes and saves a line array as another. LoadFileBuffer fills
 * the buffer that LinesFromBuffer then cuts into lines and gives up, so the two are called in that
 * order, with the error state checked between them. SaveLines needs no earlier load: it builds its
 * image from the array alone. Results of disk work are left in the shared Dos object.
 */
#include "editor/fastfile/fastfile.h"

#include "console/dos/dos_errors.h"
#include "editor/strrest/strrest.h"

namespace ks {

int FastFile::LoadFileBuffer(const std::string& name) {
  buffer_.assign(2, '\0');  // no usable image until this load succeeds
  int handle = -1;
  dos_.FileOpen(name, handle);
  if (dos_.LastDosFailed()) return 0;
  const std::int64_t size = dos_.HandleSize(handle);
  int failure = dos_.LastDosError();
  if (!failure) {
    // Rounds up to whole 2-byte words: 5 bytes take 3 words, and the sixth byte of the image stays
    // zero.
    const std::int64_t words = (size + 1) / 2;
    // The first test that fails decides the error number, and all of them come before the image is
    // allocated. The last one keeps size within the int passed to FileRead.
    if (size > limits_.stringSpaceFree - MemoryLimits::kReserve) failure = service_error::kNotEnoughStringSpace;
    else if (size < 1) failure = service_error::kInputPastEnd;
    else if (limits_.farMemoryFree - MemoryLimits::kReserve < 2 * words) failure = service_error::kNotEnoughMemory;
    else if (size > INT32_MAX - 1) failure = service_error::kNotEnoughMemory;
  }
  int count = 0;
  if (!failure) {
    std::string image(static_cast<std::size_t>(2 * ((size + 1) / 2)), '\0');
    dos_.FileRead(handle, image.data(), static_cast<int>(size));
    failure = dos_.LastDosError();
    if (!failure) {
      buffer_ = std::move(image);
      count = CountImageLines(buffer_);
    }
  }
  dos_.FileClose(handle);
  // An error from closing takes precedence; otherwise the outcome saved before the close is put
  // back, so closing cannot hide a failed read.
  if (!dos_.LastDosFailed()) dos_.SetDosError(failure);
  // Also covers a close that fails after a good read: the image is dropped although count may
  // already be set.
  if (dos_.LastDosFailed()) buffer_.assign(2, '\0');
  return count;
}

void FastFile::LinesFromBuffer(LineArray& lines) {
  RestoreLines(dos_, lines, buffer_);
  buffer_.assign(2, '\0');
  // assign alone would keep the old capacity, so this asks for the memory of the file image to be
  // released.
  buffer_.shrink_to_fit();
}

std::string TextImage(const LineArray& lines) {
  // Stops at 0, so an array with no text gives an empty image. Elements "A", "", "B", "" from 1 on
  // give A, an empty line and B, 8 bytes in all.
  std::size_t last = lines.empty() ? 0 : lines.size() - 1;
  while (last >= 1 && lines[last].empty()) --last;
  std::size_t total = 0;
  for (std::size_t i = 1; i <= last; ++i) total += lines[i].size() + 2;
  std::string image;
  image.reserve(total);
  for (std::size_t i = 1; i <= last; ++i) {
    image += lines[i];
    image += "\r\n";
  }
  return image;
}

void FastFile::SaveLines(const std::string& name, const LineArray& lines, const std::string& backupName) {
  const std::string image = TextImage(lines);
  const std::int64_t words = static_cast<std::int64_t>((image.size() + 1) / 2);
  if (!image.empty() && limits_.farMemoryFree - MemoryLimits::kReserve < 2 * words) {
    dos_.SetDosError(service_error::kNotEnoughMemory);
    return;
  }
  // Whole-file replacement: the old file stays until the new text is on disk.
  dos_.WriteTextFile(name, image, true, backupName);
  if (dos_.LastDosError() != service_error::kPathNotFound || dos_.LastFailureWasBackup()) return;
  // The folders of the path may be missing: make them, then try once more.
  // Only a name with at least two "\" has a folder to make (C:\NEW\GO.BAT).
  if (CountChars(name, "\\") < 2) return;
  std::vector<std::string> parts;
  const int n = SplitPath(name, "\\", parts);
  std::string folder = parts[1];
  // C:\NEW\GO.BAT splits into C:, NEW and GO.BAT, so n is 3 and only C:\NEW is made. Outer folders
  // come before inner ones, and the last part is the file name.
  for (int k = 2; k <= n - 1; ++k) {
    folder += "\\" + parts[k];
    dos_.DirMake(folder);  // an existing folder is fine
  }
  dos_.WriteTextFile(name, image, true, backupName);
}

int CountChars(std::string_view text, std::string_view set) {
  int count = 0;
  for (char s : set)
    for (char c : text)
      if (c == s) ++count;
  return count;
}

int SplitPath(std::string_view path, std::string_view separators, std::vector<std::string>& parts) {
  parts.assign(1, std::string());
  std::size_t pos = 0;
  for (;;) {
    // Two separators in a row give an empty part between them, and a path without separators gives
    // one part.
    const std::size_t sep = path.find_first_of(separators, pos);
    if (sep == std::string_view::npos) {
      parts.emplace_back(path.substr(pos));
      break;
    }
    parts.emplace_back(path.substr(pos, sep - pos));
    pos = sep + 1;
  }
  return static_cast<int>(parts.size()) - 1;
}

}  // namespace ks
