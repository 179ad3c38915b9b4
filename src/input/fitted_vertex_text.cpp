/*
 * Cuts a whole record into tokens for the inline overload.
 */
#include "input/fitted_vertex_text.h"

namespace trivert {

bool fitted_vertex_text(std::string_view record, std::string& vertex) {
  return fitted_vertex_text(vertex_record_texts(record), vertex);
}

}  // namespace trivert
