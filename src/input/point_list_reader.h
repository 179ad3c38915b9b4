#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "failures/run_failure.h"
#include "input/point_line.h"
#include "input/record_source.h"
#include "platform/platform.h"

namespace trivert {

// The seven header records a point list is given, since it has none.
using PointListHeader = std::array<std::string, 7>;

// What a point list's line held that is not a point: the fault, the line
// counted from 1, the byte column counted from 1 and the text concerned.
struct PointRefusal {
  PointFault fault = PointFault::kNone;
  std::uint64_t line = 0;
  std::size_t column = 0;
  std::string text;
  bool operator==(const PointRefusal&) const = default;
};

// Reads a plain point list (point_line.h) as the records a conversion takes:
// first the seven header records it was given, then one vertex record "X Y
// Z" per point, the texts as written and joined by one blank, Z "0" for a
// line of two numbers. Lines end at LF, CR LF or CR; a UTF-8 byte-order mark
// at the start, empty lines, "#" comments and a first line holding no number
// (a column heading) are passed over. The first Ctrl-Z of a disk file ends
// its data, as for every input.
//
// A line that is not a point ends the reading: it raises the refusal
// (is_point_list_refusal), and refusal() then tells what and where. Raises
// besides what opening and reading a file raise (open_given_input,
// CharacterSource), 7 when there is no memory for the line storage, and 52
// when not open.
class PointListReader final : public RecordSource {
 public:
  PointListReader(Platform& platform, PointListHeader header);
  ~PointListReader() override;

  void open_as_given(const std::string& path) override;
  const std::string* next_record() override;
  // The line of the point read last, or of the refused line; 0 in the header.
  std::uint64_t record_number() const override;
  // The start of that line: a point is a line.
  TextPosition record_place() const override { return {record_number(), 1}; }
  bool ends_at_comma() const override { return false; }
  bool follows_comma() const override { return false; }
  void watch_line_ends(WarningSink*) override {}
  void close() override;
  bool is_open() const override;
  const std::string& resolved_name() const override;
  std::optional<FileIdentity> identity() const override;

  const std::optional<PointRefusal>& refusal() const;

 private:
  struct State;
  const std::string* next_point();
  bool next_line(PointLine& read);
  [[noreturn]] void refuse(const PointLine& line);

  Platform& platform_;
  PointListHeader header_;
  std::unique_ptr<State> state_;
};

// Whether the failure is a point list's refusal of one of its lines.
bool is_point_list_refusal(const RunFailure& failure);

}  // namespace trivert
