/*
 * Checks that FileIdentity::may_be treats volume 0 as unknown: {7, 42, 1} may be {0, 42, 1}, asked
 * either way round, but not {8, 42, 1}, {0, 43, 1} or {7, 42, 2}.
 */
#include "platform/file.h"

#include <gtest/gtest.h>

namespace trivert {
namespace {

TEST(FileIdentity, AVolumeNoOneCouldTellLetsTheFileNumbersDecide) {
  const FileIdentity known{7, 42, 1};
  const FileIdentity same{7, 42, 1};
  const FileIdentity volume_unknown{0, 42, 1};
  EXPECT_TRUE(known.may_be(same));
  EXPECT_TRUE(known.may_be(volume_unknown));
  EXPECT_TRUE(volume_unknown.may_be(known));
  const FileIdentity other_volume{8, 42, 1};
  const FileIdentity other_file{0, 43, 1};
  const FileIdentity other_high{7, 42, 2};
  EXPECT_FALSE(known.may_be(other_volume));
  EXPECT_FALSE(known.may_be(other_file));
  EXPECT_FALSE(known.may_be(other_high));
}

}  // namespace
}  // namespace trivert
