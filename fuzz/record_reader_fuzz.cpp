// The record reader over arbitrary bytes, read as a disk file and as a
// character device. Besides not crashing, every record must keep the promises
// the rest of the program builds on:
//   - no record holds a NUL or passes 32,766 characters;
//   - an unquoted record holds no comma, CR or LF, never begins with a blank
//     or a tab and never ends with a blank; a quoted one holds no '"';
//   - the reader agrees record by record with the rules stated plainly here;
//   - nothing behind the first Ctrl-Z of a disk file is read, and Ctrl-Z is an
//     ordinary byte on a device;
//   - a file whose first line end is a line feed reads as the same text with
//     a CR put before each line feed that follows none;
//   - reading ends with 62 (or 5 for an over-long raw text) and every read
//     after the end raises 62 again;
//   - the places where records start run forward, line by line and column
//     by column, and no line lies past the line feeds of the bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "failures/run_failure.h"
#include "fuzz_check.h"
#include "input/record_reader.h"
#include "input/record_text.h"
#include "platform/memory_platform.h"

namespace {

using trivert::RunFailure;

struct Reading {
  std::vector<std::string> records;
  int final_code = 0;
};

bool is_quoted(std::string_view raw) {
  const std::size_t first = raw.find_first_not_of(" \t\n");
  return first != std::string_view::npos && raw[first] == '"';
}

void check_record(const std::string& record, bool quoted) {
  FUZZ_CHECK(record.size() <= trivert::kRawTextLimit);
  FUZZ_CHECK(record.find('\0') == std::string::npos);
  if (quoted) {
    FUZZ_CHECK(record.find('"') == std::string::npos);
    return;
  }
  FUZZ_CHECK(record.find_first_of(",\r\n") == std::string::npos);
  if (record.empty()) return;
  FUZZ_CHECK(record.front() != ' ' && record.front() != '\t');
  FUZZ_CHECK(record.back() != ' ');
}

// Through the reader, as the program reads.
Reading read_all(const std::string& bytes, bool device) {
  trivert::MemoryPlatform platform;
  if (device) {
    platform.file_system.add_device("/work/in.vtx", bytes);
  } else {
    platform.file_system.add_file("/work/in.vtx", bytes);
  }
  trivert::RecordReader reader(platform);
  reader.open("in.vtx");
  Reading reading;
  try {
    // Each record takes at least one byte, so this bounds a reader that
    // would never end.
    const std::uint64_t lines = 1 + std::count(bytes.begin(), bytes.end(), '\n');
    trivert::TextPosition last{1, 1};
    for (std::size_t i = 0; i <= bytes.size() + 1; ++i) {
      reading.records.push_back(reader.read_record());
      const trivert::TextPosition place = reader.record_place();
      FUZZ_CHECK(place.line >= 1 && place.line <= lines && place.column >= 1);
      FUZZ_CHECK(place.line > last.line ||
                 (place.line == last.line && place.column >= last.column));
      last = place;
    }
    FUZZ_CHECK(!"the reader never reached the end");
  } catch (const RunFailure& failure) {
    reading.final_code = failure.code();
  }
  if (reading.final_code == 62) {
    for (int again = 0; again < 2; ++again) {
      try {
        reader.read_record();
        FUZZ_CHECK(!"a read after the end gave a record");
      } catch (const RunFailure& failure) {
        FUZZ_CHECK(failure.code() == 62);
      }
    }
  }
  reader.close();
  return reading;
}

// The text as it reads when its first line end is a line feed, stated
// independently of the reader: a CR before every LF that follows no CR.
std::string with_carriage_returns(const std::string& bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) out += '\r';
    out += bytes[i];
  }
  return out;
}

// The record rules stated again, plainly and independently of the reader,
// byte by byte over the whole text: the reader must agree with them. A disk
// file's data ends at its first Ctrl-Z.
class PlainRules {
 public:
  // A text whose first line end is a line feed reads as that text with CR LF.
  PlainRules(const std::string& bytes, bool device)
      : data_(device ? bytes : bytes.substr(0, bytes.find('\x1a'))) {
    const std::size_t first_line_end = data_.find_first_of("\r\n");
    if (first_line_end != std::string::npos && data_[first_line_end] == '\n') {
      data_ = with_carriage_returns(data_);
    }
  }

  Reading read_all() {
    Reading reading;
    for (;;) {
      int c = take();
      while (c == ' ') c = take();
      if (c == kEnd) {
        reading.final_code = 62;
        return reading;
      }
      std::string raw;
      if (!(c == '"' ? quoted(raw) : unquoted(c, raw))) {
        reading.final_code = 5;
        return reading;
      }
      const std::string record = extract(raw);
      check_record(record, is_quoted(raw));
      reading.records.push_back(record);
    }
  }

 private:
  static constexpr int kEnd = -1;

  int take() { return at_ < data_.size() ? static_cast<unsigned char>(data_[at_++]) : kEnd; }
  void step_back() { --at_; }
  static bool append(std::string& raw, int c) {
    if (raw.size() == trivert::kRawTextLimit) return false;
    raw.push_back(static_cast<char>(c));
    return true;
  }
  void after_carriage_return() {
    const int c = take();
    if (c != '\n' && c != kEnd) step_back();
  }

  bool quoted(std::string& raw) {
    raw = "\"";
    for (int c = take(); c != '"' && c != kEnd; c = take()) {
      if (c != 0 && !append(raw, c)) return false;
    }
    int c = take();
    while (c == ' ') c = take();
    if (c == '\r') {
      after_carriage_return();
    } else if (c != ',' && c != kEnd) {
      step_back();
    }
    return true;
  }

  bool unquoted(int c, std::string& raw) {
    for (;; c = take()) {
      if (c == ',' || c == kEnd) return true;
      if (c == '\r') {
        after_carriage_return();
        return true;
      }
      if (c == '\n') {
        while (c == '\n') c = take();
        if (c == '\r') continue;  // dropped too; collecting goes on
        if (c == kEnd) return true;
        step_back();
        continue;
      }
      if (c != 0 && !append(raw, c)) return false;
    }
  }

  static std::string extract(const std::string& raw) {
    const std::size_t start = std::min(raw.find_first_not_of(" \t\n"), raw.size());
    if (start < raw.size() && raw[start] == '"') {
      const std::string rest = raw.substr(start + 1);
      return rest.substr(0, rest.find('"'));
    }
    std::string record = raw.substr(start);
    record.erase(record.find_last_not_of(' ') + 1);
    return record;
  }

  std::string data_;
  std::size_t at_ = 0;
};

void check_reading(const Reading& reading) {
  FUZZ_CHECK(reading.final_code == 62 || reading.final_code == 5);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const Reading disk = read_all(bytes, false);
  const Reading device = read_all(bytes, true);
  check_reading(disk);
  check_reading(device);

  const Reading disk_rules = PlainRules(bytes, false).read_all();
  FUZZ_CHECK(disk_rules.records == disk.records);
  FUZZ_CHECK(disk_rules.final_code == disk.final_code);
  const Reading device_rules = PlainRules(bytes, true).read_all();
  FUZZ_CHECK(device_rules.records == device.records);
  FUZZ_CHECK(device_rules.final_code == device.final_code);

  // A disk file ends at its first Ctrl-Z: it reads like the device given only
  // what stands before it, as long as no record was cut by the limit.
  const std::string before_ctrl_z = bytes.substr(0, bytes.find('\x1a'));
  for (const std::string& record : disk.records)
    FUZZ_CHECK(record.find('\x1a') == std::string::npos);
  const Reading prefix = read_all(before_ctrl_z, true);
  FUZZ_CHECK(prefix.records == disk.records);

  const std::size_t first_line_end = bytes.find_first_of("\r\n");
  if (first_line_end != std::string::npos && bytes[first_line_end] == '\n') {
    const Reading as_cr_lf = read_all(with_carriage_returns(bytes), false);
    FUZZ_CHECK(as_cr_lf.records == disk.records);
    FUZZ_CHECK(as_cr_lf.final_code == disk.final_code);
  }
  return 0;
}
