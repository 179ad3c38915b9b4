#include "conversion/point_list_header.h"

#include <gtest/gtest.h>

namespace trivert {
namespace {

// A name the shell gives may hold what would end the comment or the line.
TEST(PointListHeader, NamesCannotEndTheCommentOrTheLine) {
  ConversionRequest request;
  request.input = "a*/b\r\n*/c.csv";
  const PointListHeader header = point_list_header(request);
  EXPECT_EQ(header[1], "/* input: a* /b??* /c.csv */");
  for (const std::string& record : header) {
    EXPECT_TRUE(record.starts_with("/* ") && record.ends_with(" */")) << record;
    EXPECT_EQ(record.find("*/"), record.size() - 2) << record;
  }
  request.format = MeshFormat::kObj;
  EXPECT_EQ(point_list_header(request)[1], "input: a* /b??* /c.csv");
}

}  // namespace
}  // namespace trivert
