#include "input/record_source.h"

#include <string>

#include "input/record_reader.h"

namespace trivert {

const std::string& RecordSource::read_record() {
  const std::string* record = next_record();
  if (record == nullptr) throw RecordReader::end_of_input();
  return *record;
}

}  // namespace trivert
