/*
 * Runs resolve_name against an in-memory file system, mostly from tables that pair a typed name
 * with the full name and platform path expected, or with a failure code. Both tables go through
 * one check method on a common fixture; a derived fixture adds drives before that check runs.
 * Separate tests cover what the tables cannot set up: another current drive, a changed or absent
 * current folder, and device words, whose resolved name stays empty.
 */
#include "input/file_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "failures/run_failure.h"
#include "platform/memory_file_system.h"
#include "platform/test_case_label.h"

namespace trivert {
namespace {

// A typed name and what the rules make of it: the resolved name and the
// platform path, or the failure code.
struct NameCase {
  std::string typed;
  std::string resolved;
  std::string path;
  // 0 means the name must resolve; with any other value the two expected texts are not looked at.
  int failure = 0;
};

// 129 characters exactly: "C:\WORK\" and thirteen components "AAAAAAAA\"
// leave room for four more.
std::string long_path(std::size_t last_length) {
  // The folder "C:\WORK\" gives 8 characters and the components 13 * 9 = 117, so last_length 4
  // reaches 129 and 5 is refused. Keep last_length at 8 or less, or the name rules insert a point.
  std::string path;
  for (int i = 0; i < 13; ++i) path += "AAAAAAAA\\";
  return path + std::string(last_length, 'A');
}

// Several rows pin the order of the checks. "D:a+b" fails with 68, because the missing drive's
// current folder is asked for before the characters are looked at, while "D:\a+b" fails with 64,
// because an absolute name meets the name rules before the drive's root is asked for. In
// "longfilename.txt" the ninth character has already brought in a point, so the typed one counts
// as the second.
const NameCase kNames[] = {
    // Drive, current directory, case and separators.
    {"in.vtx", "C:\\WORK\\IN.VTX", "in.vtx"},
    {"c:In.Vtx", "C:\\WORK\\IN.VTX", "In.Vtx"},
    {"C:\\Data\\in.vtx", "C:\\DATA\\IN.VTX", "/Data/in.vtx"},
    {"/data/in.vtx", "C:/DATA/IN.VTX", "/data/in.vtx"},
    {"sub/in.vtx", "C:\\WORK\\SUB/IN.VTX", "sub/in.vtx"},
    {"C:", "C:\\WORK\\", "."},
    {"\\", "C:\\", "/"},
    {" a b", "C:\\WORK\\ A B", " a b"},
    {"\xe9t\xe9.txt", "C:\\WORK\\\xe9T\xe9.TXT", "\xe9t\xe9.txt"},
    // Eight-plus-three: the ninth character begins the extension, extension
    // characters past three are dropped, a second point is refused.
    {"longfilename", "C:\\WORK\\LONGFILE.NAM", "longfilename"},
    {"abcdefgh.ijk", "C:\\WORK\\ABCDEFGH.IJK", "abcdefgh.ijk"},
    {"abc.defgh", "C:\\WORK\\ABC.DEF", "abc.defgh"},
    {"a.", "C:\\WORK\\A.", "a."},
    {"longfilename.txt", "", "", code::kBadFileName},
    {"a.b.c", "", "", code::kBadFileName},
    {"abc.defg.h", "", "", code::kBadFileName},
    // "." and "..".
    {".\\in.vtx", "C:\\WORK\\IN.VTX", "./in.vtx"},
    {"..\\in.vtx", "C:\\IN.VTX", "../in.vtx"},
    {"sub\\..\\in.vtx", "C:\\WORK\\IN.VTX", "sub/../in.vtx"},
    {"sub\\.", "C:\\WORK\\SUB\\", "sub/."},
    {"sub\\..", "C:\\WORK\\", "sub/.."},
    {"\\..\\in.vtx", "", "", code::kBadFileName},
    {"..\\..\\in.vtx", "", "", code::kBadFileName},
    {"...\\in.vtx", "", "", code::kBadFileName},
    {".profile", "", "", code::kBadFileName},
    {"..x", "", "", code::kBadFileName},
    // Forbidden characters, also where an extension would drop them.
    {"a+b", "", "", code::kBadFileName},
    {"a\"b", "", "", code::kBadFileName},
    {"a;b", "", "", code::kBadFileName},
    {"a|b", "", "", code::kBadFileName},
    {"a[b]", "", "", code::kBadFileName},
    {"a\tb", "", "", code::kBadFileName},
    {"in:vtx", "", "", code::kBadFileName},
    {"abc.defg<", "", "", code::kBadFileName},
    // Wildcards: refused in the last component only.
    {"*.vtx", "", "", code::kBadFileName},
    {"sub\\in?.vtx", "", "", code::kBadFileName},
    {"s*b\\in.vtx", "C:\\WORK\\S*B\\IN.VTX", "s*b/in.vtx"},
    // The 129-character limit.
    {long_path(4), "C:\\WORK\\" + long_path(4), long_path(4)},
    {long_path(5), "", "", code::kBadFileName},
    // Empty name, other drives.
    {"", "", "", code::kBadFileNameOrNumber},
    {"d:in.vtx", "", "", code::kDeviceUnavailable},
    {"D:a+b", "", "", code::kDeviceUnavailable},
    {"d:\\in.vtx", "", "", code::kPathNotFound},
    {"D:\\a+b", "", "", code::kBadFileName},
    // A device word needs its colon as fifth character.
    {"KYBD", "C:\\WORK\\KYBD", "KYBD"},
    {"kybd.txt", "C:\\WORK\\KYBD.TXT", "kybd.txt"},
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of NameCase; a
// failing case is then shown by its typed name.
void PrintTo(const NameCase& name, std::ostream* out) { *out << '"' << name.typed << '"'; }

// Lets long_path serve as typed name and expected path alike: its backslashes become the slashes
// of the platform path.
std::string platform_form(std::string path) {
  for (char& c : path) c = c == '\\' ? '/' : c;
  return path;
}

// GoogleTest builds a new fixture for each parameter, so no case sees drives or folders set by
// another.
class FileNameTest : public ::testing::TestWithParam<NameCase> {
 protected:
  void check(const NameCase& name);

  MemoryFileSystem files;
};

void FileNameTest::check(const NameCase& name) {
  if (name.failure != 0) {
    try {
      resolve_name(name.typed, files);
      // FAIL returns from the function, which is why check has to return void; it does not throw,
      // so the handler below is not entered.
      FAIL() << "no failure for \"" << name.typed << "\"";
    } catch (const RunFailure& failure) {
      EXPECT_EQ(failure.code(), name.failure) << name.typed;
      // The code alone could come from another part of the program; the area ties the failure to
      // the input side.
      EXPECT_EQ(failure.location().area, Area::kInput);
    }
    return;
  }
  ResolvedName resolved = resolve_name(name.typed, files);
  // Holds for the rows "KYBD" and "kybd.txt" too, which lack the colon and must come out as plain
  // files.
  EXPECT_EQ(resolved.device, DeviceWord::kNone);
  EXPECT_EQ(resolved.resolved, name.resolved);
  EXPECT_EQ(resolved.path, platform_form(name.path));
}

TEST_P(FileNameTest, ResolvesOrRefuses) { check(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Names, FileNameTest, ::testing::ValuesIn(kNames),
                         label_by(&NameCase::typed));

// Drives beside C: (whose current folder is /work): D: rooted at /d with
// the current folder \Data\Sub, E: without a medium, no F:. Paths on D: are
// opened made absolute.
const NameCase kDriveNames[] = {
    {"d:in.vtx", "D:\\DATA\\SUB\\IN.VTX", "/d/Data/Sub/in.vtx"},
    {"D:", "D:\\DATA\\SUB\\", "/d/Data/Sub"},
    {"d:..\\In.vtx", "D:\\DATA\\IN.VTX", "/d/Data/In.vtx"},
    {"D:\\x\\in.vtx", "D:\\X\\IN.VTX", "/d/x/in.vtx"},
    {"d:/longfilename", "D:/LONGFILE.NAM", "/d/longfilename"},
    {"D:a+b", "", "", code::kBadFileName},
    {"c:in.vtx", "C:\\WORK\\IN.VTX", "in.vtx"},
    {"e:in.vtx", "", "", code::kDiskNotReady},
    {"E:a+b", "", "", code::kDiskNotReady},
    {"f:in.vtx", "", "", code::kDeviceUnavailable},
    {"F:\\in.vtx", "", "", code::kPathNotFound},
};

// With D: present, "D:a+b" gets past the folder and fails with 64 on its character, not with 68 as
// in the first table. "E:a+b" still stops at the folder, with 71.
class FileNameDriveTest : public FileNameTest {
 protected:
  FileNameDriveTest() {
    files.add_drive('D', "/d", "\\Data\\Sub");
    files.add_drive('E', "/e", "/", false);
  }
};

TEST_P(FileNameDriveTest, ResolvesOnItsDriveOrRefuses) { check(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Drives, FileNameDriveTest, ::testing::ValuesIn(kDriveNames),
                         label_by(&NameCase::typed));

TEST(FileNameCurrentDriveTest, RelativeNamesCountFromIt) {
  MemoryFileSystem files;
  files.add_drive('D', "/d", "/data");
  files.set_current_drive('D');
  ResolvedName resolved = resolve_name("in.vtx", files);
  EXPECT_EQ(resolved.resolved, "D:\\DATA\\IN.VTX");
  EXPECT_EQ(resolved.path, "/d/data/in.vtx");
  // A leading separator drops the current folder but not the current drive.
  EXPECT_EQ(resolve_name("\\in.vtx", files).resolved, "D:\\IN.VTX");
  // A drive named in the text wins over the current one and brings its own folder.
  EXPECT_EQ(resolve_name("c:in.vtx", files).resolved, "C:\\WORK\\IN.VTX");
}

TEST(FileNameDeviceTest, DeviceWordsInAnyCase) {
  MemoryFileSystem files;
  // "Kybd:x+y" holds a character that file names refuse; it passes because the device word is
  // recognised before the name rules run.
  const std::pair<std::string, DeviceWord> words[] = {
      {"KYBD:", DeviceWord::kKybd}, {"kybd:", DeviceWord::kKybd}, {"Kybd:x+y", DeviceWord::kKybd},
      {"scrn:", DeviceWord::kScrn}, {"CONS:", DeviceWord::kCons}, {"lpt1:", DeviceWord::kLpt1},
      {"LPT2:", DeviceWord::kLpt2}, {"LpT3:", DeviceWord::kLpt3}, {"pipe:", DeviceWord::kPipe},
      {"COM1:", DeviceWord::kCom1}, {"com2:", DeviceWord::kCom2},
  };
  for (const auto& [typed, device] : words) {
    ResolvedName resolved = resolve_name(typed, files);
    EXPECT_EQ(resolved.device, device) << typed;
    EXPECT_EQ(resolved.resolved, "") << typed;
  }
}

// The folder is given once with nothing after its root and once with a trailing separator; neither
// may lead to a doubled backslash before the name.
TEST(FileNameDirectoryTest, CurrentDirectoryShapesRelativeNamesOnly) {
  MemoryFileSystem files;
  files.set_current_directory("/");
  EXPECT_EQ(resolve_name("in.vtx", files).resolved, "C:\\IN.VTX");
  files.set_current_directory("/home/Ann/");
  EXPECT_EQ(resolve_name("in.vtx", files).resolved, "C:\\HOME\\ANN\\IN.VTX");

  // With no current folder to be had, an absolute name still resolves, since the folder is asked
  // for only when the name is relative.
  files.set_current_directory(std::nullopt);
  EXPECT_EQ(resolve_name("\\data\\in.vtx", files).resolved, "C:\\DATA\\IN.VTX");
  try {
    resolve_name("in.vtx", files);
    FAIL() << "no failure without a current directory";
  } catch (const RunFailure& failure) {
    EXPECT_EQ(failure.code(), code::kDeviceUnavailable);
  }
}

// The limit is passed by the folder's closing backslash, the 130th character, before anything of
// "in.vtx" is added.
TEST(FileNameDirectoryTest, DeepCurrentDirectoryCountsTowardsTheLimit) {
  MemoryFileSystem files;
  files.set_current_directory("/" + std::string(126, 'd'));  // "C:\" + 126 + "\" = 130
  try {
    resolve_name("in.vtx", files);
    FAIL() << "no failure for a name over 129 characters";
  } catch (const RunFailure& failure) {
    EXPECT_EQ(failure.code(), code::kBadFileName);
  }
}

}  // namespace
}  // namespace trivert
