// The point list reader over arbitrary bytes, read as a disk file and as a
// character device. Besides ending and not crashing, it must keep these
// promises:
//   - after the seven header records given, every record is two or three
//     texts the scanner reads whole, and a Z of "0" where the line had two,
//     joined by one blank;
//   - each record's texts are the first texts of the line it names, the
//     lines counted at LF, CR LF and CR, as stated plainly here;
//   - a refusal names a line after the last record's, a column from 1 at
//     which its text stands in that line, and a line too long only past
//     32,766 bytes;
//   - the disk file and the device read alike where no Ctrl-Z stands;
//   - at the start of every line, a line that the one-pass reading of the
//     common line takes is read alike by the reading of every line.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "failures/run_failure.h"
#include "fuzz_check.h"
#include "input/point_line.h"
#include "input/point_list_reader.h"
#include "input/record_text.h"
#include "numbers/number_scan.h"
#include "platform/memory_platform.h"

namespace {

using trivert::PointFault;
using trivert::PointRefusal;
using trivert::RunFailure;

const trivert::PointListHeader kHeader{"1", "2", "3", "4", "5", "6", "7"};

struct Reading {
  std::vector<std::string> records;
  std::vector<std::uint64_t> lines;
  std::optional<PointRefusal> refusal;
  bool operator==(const Reading&) const = default;
};

Reading read_all(const std::string& bytes, bool device) {
  trivert::MemoryPlatform platform;
  if (device) {
    platform.file_system.add_device("/work/in.csv", bytes);
  } else {
    platform.file_system.add_file("/work/in.csv", bytes);
  }
  trivert::PointListReader reader(platform, kHeader);
  reader.open_as_given("in.csv");
  Reading reading;
  for (const std::string& header : kHeader) FUZZ_CHECK(reader.read_record() == header);
  try {
    // Every point takes at least two bytes, so this bounds a reader that
    // would never end.
    for (std::size_t i = 0; i <= bytes.size(); ++i) {
      const std::string* record = reader.next_record();
      if (record == nullptr) return reading;
      reading.records.push_back(*record);
      reading.lines.push_back(reader.record_number());
    }
    FUZZ_CHECK(!"the reader never reached the end");
  } catch (const RunFailure& failure) {
    FUZZ_CHECK(trivert::is_point_list_refusal(failure));
    reading.refusal = reader.refusal();
    FUZZ_CHECK(reading.refusal.has_value());
  }
  return reading;
}

// The lines of the text, counted from 1 (index 0 unused).
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines{{}};
  std::size_t start = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '\r' && text[at] != '\n') continue;
    lines.push_back(text.substr(start, at - start));
    if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
    start = at + 1;
  }
  lines.push_back(text.substr(start));
  if (lines[1].starts_with("\xEF\xBB\xBF")) lines[1].remove_prefix(3);
  return lines;
}

std::vector<std::string_view> texts_of(std::string_view line) {
  std::vector<std::string_view> texts;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t start = line.find_first_not_of(" \t,;", at);
    if (start == std::string_view::npos) break;
    at = line.find_first_of(" \t,;", start);
    if (at == std::string_view::npos) at = line.size();
    texts.push_back(line.substr(start, at - start));
  }
  return texts;
}

bool read_whole(std::string_view text) {
  try {
    trivert::read_whole_number(text);
    return true;
  } catch (const RunFailure&) {
    return false;
  }
}

void check_record(const std::string& record, std::string_view line) {
  const std::vector<std::string_view> texts = texts_of(record);
  FUZZ_CHECK(texts.size() == 3);
  FUZZ_CHECK(record.size() == texts[0].size() + texts[1].size() + texts[2].size() + 2);
  const std::vector<std::string_view> written = texts_of(line);
  FUZZ_CHECK(written.size() == 2 || written.size() == 3);
  for (std::size_t i = 0; i < 3; ++i) {
    FUZZ_CHECK(read_whole(texts[i]));
    FUZZ_CHECK(texts[i] == (i < written.size() ? written[i] : "0"));
  }
}

void check_refusal(const PointRefusal& refusal, const std::vector<std::string_view>& lines) {
  FUZZ_CHECK(refusal.line >= 1 && refusal.line < lines.size());
  const std::string_view line = lines[refusal.line];
  if (refusal.fault == PointFault::kLineTooLong) {
    FUZZ_CHECK(line.size() > trivert::kRawTextLimit);
    return;
  }
  FUZZ_CHECK(line.size() <= trivert::kRawTextLimit);
  FUZZ_CHECK(refusal.column >= 1 && refusal.column <= line.size());
  FUZZ_CHECK(line.substr(refusal.column - 1).starts_with(refusal.text));
}

void check_common_lines(std::string_view bytes) {
  for (std::size_t start = 0; start <= bytes.size(); ++start) {
    if (start > 0 && bytes[start - 1] != '\r' && bytes[start - 1] != '\n') continue;
    const std::string_view from = bytes.substr(start);
    trivert::PointLine common;
    std::size_t end = 0;
    if (!trivert::read_common_point_line(from, common, end)) continue;
    trivert::PointLine every;
    FUZZ_CHECK(trivert::read_point_line_at(from, every) == end);
    FUZZ_CHECK(every.kind == trivert::PointLine::Kind::kPoint && every.holds_number);
    FUZZ_CHECK(common.count == every.count);
    for (std::size_t i = 0; i < every.count; ++i) {
      FUZZ_CHECK(common.numbers[i].data() == every.numbers[i].data());
      FUZZ_CHECK(common.numbers[i].size() == every.numbers[i].size());
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const Reading file = read_all(bytes, false);
  const std::string_view text = std::string_view(bytes).substr(0, bytes.find('\x1A'));
  const std::vector<std::string_view> lines = lines_of(text);
  std::uint64_t last = 0;
  for (std::size_t i = 0; i < file.records.size(); ++i) {
    FUZZ_CHECK(file.lines[i] > last && file.lines[i] < lines.size());
    last = file.lines[i];
    check_record(file.records[i], lines[last]);
  }
  if (file.refusal) {
    FUZZ_CHECK(file.refusal->line > last);
    check_refusal(*file.refusal, lines);
  }
  if (text.size() == bytes.size()) FUZZ_CHECK(read_all(bytes, true) == file);
  check_common_lines(bytes);
  return 0;
}
