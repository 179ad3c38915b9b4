/*
 * Runs Win32FileSystem against the real disk, devices and drives of the machine. Each test gets a
 * fresh temporary folder and its own file system object, opens paths under that folder, and
 * compares the refusal it gets or the bytes it reads back. The helpers that write and read go
 * through the object under test, so a round trip checks both directions at once, while
 * std::filesystem is the independent witness where names or folders matter. Tests that depend on
 * which drive letters exist or which drive is current skip themselves when the machine does not
 * fit.
 */
#include "platform/file_system_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cwctype>
#include <filesystem>
#include <string>

namespace trivert {
namespace {

// A fresh folder under the system's temporary folder, removed with all it
// holds when the test ends. Its name is plain ASCII, so it is the same in
// code page 437.
class TempFolder {
 public:
  TempFolder() {
    // The process id keeps runs going on side by side apart; the tick count varies the name within
    // one process.
    path_ = std::filesystem::temp_directory_path() /
            ("trivert-" + std::to_string(::GetCurrentProcessId()) + "-" +
             std::to_string(::GetTickCount64()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    // The error_code overload is used because an exception leaving a destructor would end the
    // whole test program; a folder that cannot be removed is simply left behind.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // Two owners of one path would each remove the folder, the first while the other still uses it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string operator/(const std::string& name) const { return path_.string() + "\\" + name; }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Files opened in a test body are locals and so are closed before the fixture removes the folder;
// Windows would otherwise refuse to delete a file that is held open.
class Win32FileSystemTest : public ::testing::Test {
 protected:
  // A refused open gives a marker text, so the caller's comparison fails visibly instead of using
  // a null file. The loop stops at a count of 0, which a failed read gives as well as the end of
  // the data.
  std::string read_all(const std::string& path) {
    OpenResult opened = files.open_for_reading(path);
    if (!opened.file) return "<refused>";
    std::string content;
    char block[512];
    for (Transfer got = opened.file->read(block, sizeof block); got.count > 0;
         got = opened.file->read(block, sizeof block)) {
      content.append(block, got.count);
    }
    return content;
  }

  // A failed ASSERT leaves only this helper, not the test that called it. Nothing is cut here, so
  // content shorter than what a file already holds would leave the old tail in place.
  void write_file(const std::string& path, const std::string& content) {
    OpenResult opened = files.open_for_writing(path);
    ASSERT_TRUE(opened.file) << path;
    ASSERT_EQ(opened.file->write(content.data(), content.size()).count, content.size());
    ASSERT_EQ(opened.file->close(), PlatformError::kNone);
  }

  // A letter with no drive behind it, or 0 when every letter has one.
  static char free_letter() {
    DWORD drives = ::GetLogicalDrives();
    // Bit 0 of the mask is A:, so Z: is bit 25. With only C: and D: present the mask is binary
    // 1100 and the answer is 'Z'. A: to C: are not tried.
    for (int letter = 'Z'; letter >= 'D'; --letter) {
      if ((drives & (1u << (letter - 'A'))) == 0) return static_cast<char>(letter);
    }
    return 0;
  }

  TempFolder folder;
  Win32FileSystem files;
};

TEST_F(Win32FileSystemTest, OpeningRefusalsTellTheirReasons) {
  std::filesystem::create_directory(folder.path() / "sub");
  EXPECT_EQ(files.open_for_reading(folder / "missing.vtx").error, PlatformError::kFileMissing);
  // The last part decides the reason: a missing name in an existing folder is a missing file, a
  // name below a missing folder is a missing path.
  EXPECT_EQ(files.open_for_reading(folder / "none\\in.vtx").error, PlatformError::kPathMissing);
  EXPECT_EQ(files.open_for_reading(folder / "sub").error, PlatformError::kIsFolder);
  EXPECT_EQ(files.open_for_writing(folder / "none\\out.inc").error, PlatformError::kPathMissing);
  EXPECT_EQ(files.open_for_writing(folder / "sub").error, PlatformError::kIsFolder);
}

TEST_F(Win32FileSystemTest, WritingCreatesOrKeepsAndCuttingEmpties) {
  OpenResult created = files.open_for_writing(folder / "out.inc");
  ASSERT_TRUE(created.file);
  EXPECT_FALSE(created.existed);
  EXPECT_FALSE(created.file->is_device());
  const std::string bytes = "a\nb\r\n\x1a\xff";  // no line-end translation, no end byte
  EXPECT_EQ(created.file->write(bytes.data(), bytes.size()).count, bytes.size());
  EXPECT_EQ(created.file->close(), PlatformError::kNone);
  EXPECT_EQ(read_all(folder / "out.inc"), bytes);

  OpenResult again = files.open_for_writing(folder / "out.inc");
  ASSERT_TRUE(again.file);
  EXPECT_TRUE(again.existed);
  // Opening kept the seven old bytes. Without this cut, "new" would replace the first three and
  // leave four behind, and the last check would fail.
  EXPECT_EQ(again.file->truncate(), PlatformError::kNone);
  EXPECT_EQ(again.file->write("new", 3).count, 3u);
  EXPECT_EQ(again.file->close(), PlatformError::kNone);
  EXPECT_EQ(read_all(folder / "out.inc"), "new");
}

// Each open is a handle of its own, as another run's would be: a file being
// written is held alone against writers and readers and is left as it was;
// readers share it, and keep a writer out.
TEST_F(Win32FileSystemTest, AFileBeingWrittenIsHeldAloneAndOneBeingReadIsShared) {
  write_file(folder / "out.inc", "old");
  OpenResult writer = files.open_for_writing(folder / "out.inc");
  ASSERT_TRUE(writer.file);
  EXPECT_EQ(files.open_for_writing(folder / "out.inc").error, PlatformError::kLocked);
  EXPECT_EQ(files.open_for_reading(folder / "out.inc").error, PlatformError::kLocked);
  // Identity must still be told while the file is held alone, although opening it for reading is
  // refused at that moment.
  EXPECT_TRUE(files.identity_of(folder / "out.inc"));
  EXPECT_EQ(writer.file->close(), PlatformError::kNone);
  // The writer closed without writing or cutting, so the old content shows that opening alone
  // changes nothing.
  EXPECT_EQ(read_all(folder / "out.inc"), "old");

  OpenResult reader = files.open_for_reading(folder / "out.inc");
  OpenResult second_reader = files.open_for_reading(folder / "out.inc");
  ASSERT_TRUE(reader.file);
  EXPECT_TRUE(second_reader.file);
  EXPECT_EQ(files.open_for_writing(folder / "out.inc").error, PlatformError::kLocked);
}

TEST_F(Win32FileSystemTest, TheSystemsDeviceNamesAreDevices) {
  OpenResult null_device = files.open_for_reading("NUL");
  ASSERT_TRUE(null_device.file);
  EXPECT_TRUE(null_device.file->is_device());
  // NUL has no console mode to change, so the request succeeds and does nothing.
  EXPECT_EQ(null_device.file->set_raw_mode(), PlatformError::kNone);
  char byte = 0;
  EXPECT_EQ(null_device.file->read(&byte, 1).count, 0u);
}

TEST_F(Win32FileSystemTest, IdentityIsTheFileWhateverItsSpelling) {
  write_file(folder / "in.vtx", "x");
  write_file(folder / "other.vtx", "y");
  std::optional<FileIdentity> identity = files.identity_of(folder / "in.vtx");
  ASSERT_TRUE(identity);
  std::string other_spelling = folder / "IN.VTX";
  for (char& c : other_spelling) c = c == '\\' ? '/' : c;
  EXPECT_EQ(files.identity_of(other_spelling), identity);
  // The temporary File lives to the end of this statement, so its handle is open while the
  // identity is taken and closed right after.
  EXPECT_EQ(files.open_for_reading(folder / "in.vtx").file->identity(), identity);
  EXPECT_NE(files.identity_of(folder / "other.vtx"), identity);
  EXPECT_FALSE(files.identity_of(folder / "missing.vtx"));
}

// Code page 437 byte 0x82 is e acute.
TEST_F(Win32FileSystemTest, NamesAreCodePage437) {
  write_file(folder / "\x82t\x82.txt", "x");
  // The wide name goes to the system without any code page conversion, so this checks the name
  // really on the disk.
  EXPECT_TRUE(std::filesystem::exists(folder.path() / L"\u00E9t\u00E9.txt"));
  EXPECT_EQ(read_all(folder / "\x82t\x82.txt"), "x");
}

TEST_F(Win32FileSystemTest, CurrentDriveAndFolderAreTheProcesssOwn) {
  const std::wstring current = std::filesystem::current_path().wstring();
  ASSERT_GE(current.size(), 2u);
  ASSERT_EQ(current[1], L':');
  const char drive = files.current_drive();
  EXPECT_EQ(drive, static_cast<char>(std::towupper(current[0])));
  DriveFolder here = files.current_folder(drive);
  EXPECT_EQ(here.error, PlatformError::kNone);
  // The folder comes without its drive: for "C:\build" it is "\build". Widening byte by byte
  // matches only while the folder's name is ASCII.
  EXPECT_EQ(std::wstring(here.folder.begin(), here.folder.end()), current.substr(2));
  const std::string on_drive{drive, ':'};
  // At the root the folder is "\" and already ends in a separator; a second one would make the
  // expected path wrong.
  const std::string between = here.folder.back() == '\\' ? "" : "\\";
  EXPECT_EQ(files.path_on_drive(drive, "in.vtx"), on_drive + here.folder + between + "in.vtx");
  EXPECT_EQ(files.path_on_drive(drive, "\\data\\in.vtx"), on_drive + "\\data\\in.vtx");
}

TEST_F(Win32FileSystemTest, ALetterWithoutADriveHasNoFolderAndNoRoot) {
  const char letter = free_letter();
  if (letter == 0) GTEST_SKIP() << "every drive letter is in use";
  EXPECT_EQ(files.current_folder(letter).error, PlatformError::kNoSuchUnit);
  EXPECT_EQ(files.path_on_drive(letter, "\\in.vtx"), std::nullopt);
  EXPECT_EQ(files.current_folder('1').error, PlatformError::kNoSuchUnit);
}

TEST_F(Win32FileSystemTest, AnotherDrivesFolderIsItsOwn) {
  // Every Wine prefix and every Windows has C:; the test runs from another
  // drive under Wine (Z:, the Unix root), so C: is usually not current.
  if (files.current_drive() == 'C') GTEST_SKIP() << "C: is the current drive";
  DriveFolder other = files.current_folder('C');
  EXPECT_EQ(other.error, PlatformError::kNone);
  EXPECT_FALSE(other.folder.empty());
  EXPECT_TRUE(other.folder.front() == '\\') << other.folder;
}

}  // namespace
}  // namespace trivert
