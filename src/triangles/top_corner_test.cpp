#include "triangles/top_corner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/record_reader.h"
#include "platform/memory_platform.h"

namespace trivert {
namespace {

class Kept : public WarningSink {
 public:
  void warn(Warning warning) override { said.push_back(std::move(warning)); }
  std::vector<Warning> said;
};

struct Judged {
  std::string top;
  std::vector<Warning> said;
};

// The top Z of one bottom Z text, watched as the walls (or the solid) watch
// it, at a record on line 3.
Judged judged(const std::string& bottom, float offset, bool solid) {
  MemoryPlatform platform;
  platform.file_system.add_file("/work/in.vtx", "a\r\nb\r\nc\r\n");
  RecordReader reader(platform);
  reader.open("in.vtx");
  for (int i = 0; i < 3; ++i) reader.read_record();
  Kept kept;
  TopZ top_z(offset);
  top_z.watch_heights(kept, reader, solid);
  std::string z = bottom;
  top_z.replace(z);
  // The same bottom again: its top is known, and judged once.
  std::string again = bottom;
  top_z.replace(again);
  return {z, kept.said};
}

// Single precision keeps about seven digits: near 0 the height is the
// offset; far from it the top Z drifts, and for a solid may land on its
// bottom or past it.
TEST(TopZ, WatchedHeightsSayWhatSinglePrecisionLeaves) {
  EXPECT_TRUE(judged("1.5", 2.5F, true).said.empty());
  EXPECT_TRUE(judged("-3", -0.25F, true).said.empty());
  EXPECT_TRUE(judged("1000", 0.0F, false).said.empty());  // no height asked for

  const Judged thin = judged("123456.78", 0.05F, true);
  ASSERT_EQ(thin.said.size(), 1u);
  EXPECT_EQ(thin.said[0].kind, WarningKind::kHeightDrift);
  EXPECT_EQ(thin.said[0].place, (TextPosition{3, 1}));
  EXPECT_EQ(thin.said[0].detail, "123456.78 123456.8 0.02 0.05");

  const Judged flat = judged("100000000", 1.0F, true);
  ASSERT_EQ(flat.said.size(), 1u);
  EXPECT_EQ(flat.said[0].kind, WarningKind::kNoHeight);
  EXPECT_EQ(flat.said[0].detail, "100000000 1E+08");
  // Below its bottom although the offset rises: inside out.
  EXPECT_EQ(judged("100000004", 1.0F, true).said.at(0).kind, WarningKind::kNoHeight);
  // Falling as the offset falls is a height, if not the offset's.
  EXPECT_EQ(judged("100000004", -1.0F, true).said.at(0).kind, WarningKind::kHeightDrift);
  // Walls of no height are only thin.
  EXPECT_EQ(judged("100000000", 1.0F, false).said.at(0).kind, WarningKind::kHeightDrift);
}

}  // namespace
}  // namespace trivert
