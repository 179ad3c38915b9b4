#include "input/record_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "failures/run_failure.h"
#include "input/character_source.h"
#include "input/record_text.h"
#include "platform/memory_platform.h"
#include "platform/test_case_label.h"

namespace trivert {
namespace {

using namespace std::string_literals;  // byte strings with NUL in them

// Reads until the first failure; what the file gave and how it ended.
struct Outcome {
  std::vector<std::string> records;
  int failure = 0;
};

Outcome read_all(RecordReader& reader) {
  Outcome outcome;
  try {
    // The bound keeps a reader that never reports the end from hanging the test; the failure then
    // stays 0, which no expected outcome has. Each record is copied here, since the reader uses
    // its text again for the next one.
    for (int i = 0; i < 1000; ++i) outcome.records.push_back(reader.read_record());
  } catch (const RunFailure& failure) {
    outcome.failure = failure.code();
  }
  return outcome;
}

// Gives the code of the failure the action raises, or 0 when it raises none, so a missing failure
// shows up as a wrong code. The area is checked on the way for every caller.
int failure_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const RunFailure& failure) {
    EXPECT_EQ(failure.location().area, Area::kInput);
    return failure.code();
  }
  return 0;
}

// The bytes of a file and the records it gives, then the failure that ends it.
struct FileCase {
  std::string what;
  std::string bytes;
  std::vector<std::string> records;
  // A row that names no failure has to end with the end of input, which also proves that no record
  // follows the listed ones.
  int failure = code::kInputPastEndOfFile;
};

// GoogleTest finds this by the argument's type and prints the row's name instead of its bytes,
// which run to over 32,000 characters in the limit rows.
void PrintTo(const FileCase& file, std::ostream* out) { *out << file.what; }

// Stands before kFiles because objects in one source file are initialised in order and the rows
// copy it. It is exactly at the limit. 32,765 of its characters with two blanks make 32,767 and
// fail, though the trimmed record would fit. Between quotes 32,765 characters pass and 32,766
// fail, so one of the two quotes counts as well.
const std::string kLongest(32766, 'x');

// Ctrl-Z is written \032 where a letter such as "c" follows, because a hexadecimal escape would
// take that letter in as another digit. Rows with a NUL need the s suffix, without which the
// string would stop at the NUL. Near the end of the data, blanks alone give no further record,
// while a tab, a NUL or a lone line end gives an empty one.
const FileCase kFiles[] = {
    {"two lines", "a\r\nb\r\n", {"a", "b"}},
    {"no line end after the last", "a\r\nb", {"a", "b"}},
    {"ctrl-z after the last line", "a\r\nb\r\n\x1a", {"a", "b"}},
    {"ctrl-z inside a line", "a\r\nb\032c\r\nd\r\n", {"a", "b"}},
    {"ctrl-z right after a carriage return", "a\r\x1a\nb", {"a"}},
    {"blanks around and inside", "  1.0  2.0  3.0  \r\n", {"1.0  2.0  3.0"}},
    {"commas", "1,2,3\r\n", {"1", "2", "3"}},
    {"two commas", "1,,3\r\n", {"1", "", "3"}},
    {"comma at the end of a line", "1,\r\n", {"1", ""}},
    {"comment with a comma", "/* x, y */\r\n", {"/* x", "y */"}},
    {"empty, blank and tab lines", "\r\n   \r\n\t\t\r\n", {"", "", ""}},
    {"blanks and tabs before a comment", " \t /* c\r\n", {"/* c"}},
    {"trailing tab stays", "a\tb\t \r\n", {"a\tb\t"}},
    {"quoted keeps commas and blanks", "\" a, b \"\r\nc\r\n", {" a, b ", "c"}},
    {"blanks and a comma after a quote", "\"a\"  ,b\r\n", {"a", "b"}},
    {"text after a quote is the next record", "\"a\"  x y\r\n", {"a", "x y"}},
    {"line feed after a quote", "\"a\"\nb", {"a", "b"}},
    {"quoted over line ends", "\"a\r\nb\"\r\nc", {"a\r\nb", "c"}},
    {"quote never closed", "\"abc\r\ndef", {"abc\r\ndef"}},
    {"ctrl-z ends a quoted record", "\"ab\032cd\"", {"ab"}},
    {"empty quotes", "\"\"\r\n", {""}},
    {"two quoted records back to back", "\"a\"\"b\"\r\n", {"a", "b"}},
    {"tab before a quote collects to the comma", "\t\"a,b\"", {"a", "b\""}},
    {"blanks before a quote do not", "  \"a,b\"", {"a,b"}},
    // The first line end decides: after a carriage return, a lone line feed
    // ends nothing; after a line feed, it ends the line as CR LF would.
    {"line feeds after a first CR LF end nothing", "a\r\nb\nc,d\n", {"a", "bc", "d"}},
    {"line feed then carriage return ends nothing", "x\ra\n\rb\n\n\rc\r\nd", {"x", "abc", "d"}},
    {"lines ended by line feeds alone", "a\nb\nc,d\n", {"a", "b", "c", "d"}},
    {"line feed lines: blank lines", "a\n\n  \nb\n", {"a", "", "", "b"}},
    {"line feed lines: a CR LF among them", "a\nb\r\nc\rd\n", {"a", "b", "c", "d"}},
    {"line feed lines: line feed then CR", "a\n\rb", {"a", "", "b"}},
    {"line feed lines: quoted over a line end", "\"a\nb\"\nc\n", {"a\r\nb", "c"}},
    {"line feed lines: line feed after a quote", "\"a\"\nb", {"a", "b"}},
    {"line feed lines: ctrl-z", "a\nb\x1a\nc\n", {"a", "b"}},
    {"line feed lines: no line end after the last", "a\nb", {"a", "b"}},
    {"lone carriage return", "a\rb\r\n", {"a", "b"}},
    {"two carriage returns", "a\r\r\nb", {"a", "", "b"}},
    {"nul dropped", "a\0b\r\n\"c\0d\"\r\n"s, {"ab", "cd"}},
    {"only blanks after the last line", "a\r\n   ", {"a"}},
    {"lone line feed after the last line", "a\r\n\n", {"a", ""}},
    {"lone carriage return after the last line", "a\r\n\r", {"a", ""}},
    {"tab after the last line", "a\r\n\t", {"a", ""}},
    {"nul after the last line", "a\r\n\0"s, {"a", ""}},
    {"empty file", "", {}},
    {"longest raw text", kLongest + "\r\n", {kLongest}},
    {"raw text one too long", kLongest + "x,a", {}, code::kIllegalFunctionCall},
    {"trailing blanks count in the raw text",
     kLongest.substr(1) + "  ",
     {},
     code::kIllegalFunctionCall},
    {"longest quoted", "\"" + kLongest.substr(1) + "\"", {kLongest.substr(1)}},
    {"quoted one too long", "\"" + kLongest + "\"", {}, code::kIllegalFunctionCall},
};

class RecordTableTest : public ::testing::TestWithParam<FileCase> {
 protected:
  MemoryPlatform platform;
  RecordReader reader{platform};
};

TEST_P(RecordTableTest, GivesTheRecordsThenTheFailure) {
  const FileCase& file = GetParam();
  platform.file_system.add_file("/work/in.vtx", file.bytes);
  reader.open("in.vtx");
  Outcome outcome = read_all(reader);
  EXPECT_EQ(outcome.records, file.records);
  EXPECT_EQ(outcome.failure, file.failure);
}

INSTANTIATE_TEST_SUITE_P(Files, RecordTableTest, ::testing::ValuesIn(kFiles),
                         label_by(&FileCase::what));

class RecordReaderTest : public ::testing::Test {
 protected:
  // The reader must be closed when this is called, since a second open is refused; tests that call
  // it in a loop close the reader in each round.
  void open_file(const std::string& bytes) {
    platform.file_system.add_file("/work/in.vtx", bytes);
    reader.open("in.vtx");
  }

  MemoryPlatform platform;
  // A reference into `platform`, so it has to be declared after it.
  MemoryFileSystem& files = platform.file_system;
  RecordReader reader{platform};
};

TEST_F(RecordReaderTest, ALineEndAcrossABlockBoundary) {
  // The 128th "abc\r" ends the first block; the look-up behind its carriage
  // return brings in the second block and steps back onto its first byte.
  std::string bytes;
  // 128 times four bytes is 512, one whole block, so the 128th carriage return is the last byte of
  // the first block. The byte behind it is an "a", which must not be lost.
  for (int i = 0; i < 171; ++i) bytes += "abc\r";
  open_file(bytes + "\n");
  EXPECT_EQ(read_all(reader).records, std::vector<std::string>(171, "abc"));
  // 684 bytes and the last line feed make 685: one read of 512, one of 173, and an empty one that
  // shows the end.
  EXPECT_EQ(files.reads(), 3);
}

// The records, and how reading ends, when the file is read as a device, one
// byte per block, so that every record is gathered across refills: what the
// reader must give however its records fall in the blocks. A device keeps
// Ctrl-Z, so it is given only what stands before the first one.
Outcome read_byte_by_byte(const std::string& bytes) {
  MemoryPlatform platform;
  // Without a Ctrl-Z find() gives npos, and substr then takes all the bytes.
  platform.file_system.add_device("/work/dev", bytes.substr(0, bytes.find('\x1a')));
  RecordReader reader(platform);
  reader.open("dev");
  return read_all(reader);
}

TEST_F(RecordReaderTest, RecordsAreTheSameWhereverTheBlocksEnd) {
  const std::string shapes[] = {
      "12.5 -3 0\r\n",  "  lead and trail  \r\n", "a,b,",         "\t tab\r\n", "\"q,r\" \r\n",
      "lone\rnext\r\n", "feed\n in\r\n",          "nul\0in\r\n"s, "\r\n",       ",",
      "   ,",
  };
  std::string bytes;
  // The growing run of "p" shifts the shapes by a different amount from round to round, so that
  // block ends fall at different places in them. Round 0 adds no "p" and starts the file with a
  // bare CR LF; that settles the carriage return style, and the line feed in "feed\n in" ends
  // nothing.
  for (int round = 0; bytes.size() < 3 * 512; ++round) {
    bytes += std::string(static_cast<std::size_t>(round % 7), 'p') + "\r\n";
    for (const std::string& shape : shapes) bytes += shape;
  }
  // The data ends in four ways: right behind the last shape, behind a carriage return with nothing
  // to look up, behind one with a Ctrl-Z to look up, and behind a blank in a record without a line
  // end.
  for (const std::string& ending : {""s, "end\r"s, "end\r\x1a"s, "end \x1a tail"s}) {
    MemoryPlatform platform;
    platform.file_system.add_file("/work/in.vtx", bytes + ending);
    RecordReader reader(platform);
    reader.open("in.vtx");
    const Outcome expected = read_byte_by_byte(bytes + ending);
    const Outcome outcome = read_all(reader);
    EXPECT_EQ(outcome.records, expected.records) << "ending [" << ending << "]";
    EXPECT_EQ(outcome.failure, expected.failure);
  }
}

TEST_F(RecordReaderTest, FailuresLeaveTheLastRecordUnchanged) {
  // The character that would pass the limit is taken too; reading goes on
  // behind it.
  open_file("a\r\nb\r\n" + std::string(kLongest.size() + 2, 'c') + "\r\nd\r\n");
  EXPECT_EQ(reader.read_record(), "a");
  // A reference and not a copy, so the comparison after the failure looks at the reader's own
  // text.
  const std::string& last = reader.read_record();
  EXPECT_EQ(failure_of([&] { reader.read_record(); }), code::kIllegalFunctionCall);
  EXPECT_EQ(last, "b");
  // Of the 32,768 characters the failed read took 32,767, the limit and the one that passed it.
  // One "c" is left to be the next record.
  EXPECT_EQ(read_all(reader).records, (std::vector<std::string>{"c", "d"}));
}

TEST_F(RecordReaderTest, EndOfInputLeavesTheLastRecordUnchanged) {
  open_file("a\r\nb   ");
  reader.read_record();
  const std::string& last = reader.read_record();
  EXPECT_EQ(failure_of([&] { reader.read_record(); }), code::kInputPastEndOfFile);
  // Asked twice, because the end has to be reported again and not just once.
  EXPECT_EQ(failure_of([&] { reader.read_record(); }), code::kInputPastEndOfFile);
  EXPECT_EQ(last, "b");
}

TEST_F(RecordReaderTest, BlockReadFailures) {
  const std::pair<PlatformError, int> refusals[] = {
      {PlatformError::kLocked, code::kPermissionDenied},
      {PlatformError::kIo, code::kPathFileAccessError},
      {PlatformError::kAccessDenied, code::kPathFileAccessError},
  };
  for (const auto& [error, expected] : refusals) {
    // 603 bytes need two block reads. The first block holds "a" and 509 of the "b"s, so the error
    // switched on after the first record strikes in the middle of the second, when part of it has
    // been gathered.
    open_file("a\r\n" + std::string(600, 'b'));
    const std::string& last = reader.read_record();
    EXPECT_EQ(last, "a");
    files.fail_reads(error);
    EXPECT_EQ(failure_of([&] { reader.read_record(); }), expected);
    EXPECT_TRUE(reader.is_open());
    EXPECT_EQ(last, "a");
    // Switched off before closing, so that the next round can read its first record.
    files.fail_reads(PlatformError::kNone);
    reader.close();
  }
}

TEST_F(RecordReaderTest, KeepsTheResolvedNameAndIdentityWhileOpen) {
  open_file("a\r\n");
  EXPECT_TRUE(reader.is_open());
  // The name is reported in capitals with its drive and folder, though it was typed short and in
  // small letters.
  EXPECT_EQ(reader.resolved_name(), "C:\\WORK\\IN.VTX");
  EXPECT_EQ(reader.identity(), files.identity_of("/work/in.vtx"));
  reader.close();
  EXPECT_FALSE(reader.is_open());
  EXPECT_EQ(reader.resolved_name(), "");
  EXPECT_EQ(reader.identity(), std::nullopt);
  EXPECT_EQ(files.open_files(), 0);
  reader.close();  // closing a closed reader does nothing
  // A closed reader fails with the code for a reader that is not open, not with the end of input.
  EXPECT_EQ(failure_of([&] { reader.read_record(); }), code::kBadFileNameOrNumber);
}

TEST_F(RecordReaderTest, OpensTheNameAsTypedNotAsResolved) {
  files.add_file("/work/Sub Dir/Long Name", "x\r\n");
  reader.open("C:Sub Dir\\Long Name");
  // Each component is cut to eight characters and three: "LONG NAME" has nine, so its last letter
  // lands behind the point. No file of that name exists here, so the read below succeeds only if
  // the typed name was opened.
  EXPECT_EQ(reader.resolved_name(), "C:\\WORK\\SUB DIR\\LONG NAM.E");
  EXPECT_EQ(reader.read_record(), "x");
}

// Records are counted wherever they end: at a line end or a comma, a
// comment and an empty record included; a failed read counts the record it
// was for, and each opening counts from 1 again.
TEST_F(RecordReaderTest, CountsTheRecordsFromOne) {
  // Four good records come first: the comment, "a", "b" and the empty line. The fifth has 32,767
  // characters, one too many.
  open_file("/* c */\r\na,b\r\n\r\n" + kLongest + "x\r\n");
  EXPECT_EQ(reader.record_number(), 0u);
  for (const char* expected : {"/* c */", "a", "b", ""}) EXPECT_EQ(reader.read_record(), expected);
  EXPECT_EQ(reader.record_number(), 4u);
  EXPECT_EQ(failure_of([&] { reader.read_record(); }), code::kIllegalFunctionCall);
  EXPECT_EQ(reader.record_number(), 5u);
  reader.close();
  reader.open("in.vtx");
  reader.read_record();
  EXPECT_EQ(reader.record_number(), 1u);
}

// Where each record starts, as an editor counts: the line feeds before it
// plus one, and the byte after the comma or line end that ended the record
// before it; with CR LF, LF alone (read as its CR LF twin), a quoted record
// running over lines, a line cut by commas, the 512-byte blocks' borders, and
// a record too long, whose failed read still says where it started.
TEST_F(RecordReaderTest, SaysTheLineAndColumnWhereEachRecordStarts) {
  struct Case {
    std::string bytes;
    std::vector<TextPosition> places;
  };
  const std::string filler(600, 'x');  // past the first block
  const std::vector<Case> cases{
      {"a\r\nb\r\n\r\nc", {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
      {"a\nb\n\nc\n", {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
      {"0 0 0,1 0 0\r\n 2 ,3\r\n", {{1, 1}, {1, 7}, {2, 1}, {2, 5}}},
      {"\"a\r\nb\",c\r\nd", {{1, 1}, {2, 4}, {3, 1}}},
      {"\"q\" r\r\ns", {{1, 1}, {1, 5}, {2, 1}}},  // the blanks after a quote its own
      {filler + "\r\n" + filler + ",y\r\nz", {{1, 1}, {2, 1}, {2, 602}, {3, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.substr(0, 20));
    open_file(c.bytes);
    for (const TextPosition& place : c.places) {
      reader.read_record();
      EXPECT_EQ(reader.record_place().line, place.line);
      EXPECT_EQ(reader.record_place().column, place.column);
    }
    EXPECT_EQ(reader.next_record(), nullptr);
    reader.close();
  }
  open_file("a,b\r\n\r\n" + kLongest + "x\r\n");
  for (int i = 0; i < 3; ++i) reader.read_record();
  EXPECT_EQ(failure_of([&] { reader.read_record(); }), code::kIllegalFunctionCall);
  EXPECT_EQ(reader.record_place(), (TextPosition{3, 1}));
}

// A name from the shell knows no name rules and no device words.
TEST_F(RecordReaderTest, AShellNameIsOpenedAsGiven) {
  // The blanks, the comma, the plus sign and the length would all be refused or cut by the rules
  // for typed names.
  const std::string name = "/work/my drawing, rev 2+final.vertices";
  files.add_file(name, "a\r\n");
  reader.open_as_given(name);
  EXPECT_EQ(reader.read_record(), "a");
  EXPECT_EQ(reader.resolved_name(), "");
  EXPECT_TRUE(reader.identity().has_value());
  EXPECT_EQ(failure_of([&] { reader.open_as_given(name); }), code::kFileAlreadyOpen);
  reader.close();
  // As typed names the first two would be device words and the third a name on a drive. Here they
  // are plain names of files that do not exist.
  for (const char* missing : {"KYBD:", "SCRN:", "C:in.vtx"}) {
    EXPECT_EQ(failure_of([&] { reader.open_as_given(missing); }), code::kFileNotFound) << missing;
  }
  files.add_folder("/work/folder");
  EXPECT_EQ(failure_of([&] { reader.open_as_given("folder"); }), code::kPathFileAccessError);
  EXPECT_FALSE(reader.is_open());
}

// Standard input is a device whatever it comes from: one byte per read, and
// a Ctrl-Z is a byte like any other.
TEST_F(RecordReaderTest, AMinusIsStandardInputReadAsADevice) {
  // The literal is split because "b" is a hexadecimal digit and would otherwise join the escape
  // before it.
  files.standard_input =
      "a\x1a"
      "b\nc";
  reader.open_as_given("-");
  EXPECT_EQ(reader.read_record(),
            "a\x1a"
            "b");
  EXPECT_EQ(reader.read_record(), "c");
  EXPECT_EQ(failure_of([&] { reader.read_record(); }), code::kInputPastEndOfFile);
  // Five bytes and the empty read behind them; the failing call above does not ask the platform
  // again.
  EXPECT_EQ(files.reads(), 6);
}

TEST_F(RecordReaderTest, CloseFailureIsRaisedAfterClosing) {
  const std::pair<PlatformError, int> refusals[] = {
      {PlatformError::kLocked, code::kPermissionDenied},
      {PlatformError::kIo, code::kPathFileAccessError},
  };
  for (const auto& [error, expected] : refusals) {
    open_file("a\r\n");
    files.fail_closes(error);
    EXPECT_EQ(failure_of([&] { reader.close(); }), expected);
    // The platform's error does not keep the reader open, so the next round can open it again.
    EXPECT_FALSE(reader.is_open());
    files.fail_closes(PlatformError::kNone);
  }
}

TEST_F(RecordReaderTest, OpenRefusals) {
  const std::pair<PlatformError, int> refusals[] = {
      {PlatformError::kPathMissing, code::kPathNotFound},
      {PlatformError::kFileMissing, code::kFileNotFound},
      {PlatformError::kAccessDenied, code::kPathFileAccessError},
      {PlatformError::kIsFolder, code::kPathFileAccessError},
      {PlatformError::kLocked, code::kPermissionDenied},
      {PlatformError::kIo, code::kDeviceIoError},
      {PlatformError::kNoHandle, code::kFileNotFound},
      {PlatformError::kOther, code::kFileNotFound},
  };
  // The file is there, so each failure below comes from the error that was switched on and not
  // from a missing file. fail_next_open is set anew in each round.
  files.add_file("/work/in.vtx", "a\r\n");
  for (const auto& [error, expected] : refusals) {
    files.fail_next_open(error);
    EXPECT_EQ(failure_of([&] { reader.open("in.vtx"); }), expected);
    EXPECT_FALSE(reader.is_open());
  }
  EXPECT_EQ(files.open_files(), 0);
}

TEST_F(RecordReaderTest, SecondOpenIsRefusedAndKeepsTheFirstFile) {
  open_file("a\r\n");
  files.add_file("/work/other.vtx", "b\r\n");
  // The refusal comes before anything of the first opening is touched: its name stays, and its
  // first record is still to be read.
  EXPECT_EQ(failure_of([&] { reader.open("other.vtx"); }), code::kFileAlreadyOpen);
  EXPECT_EQ(reader.resolved_name(), "C:\\WORK\\IN.VTX");
  EXPECT_EQ(reader.read_record(), "a");
}

TEST_F(RecordReaderTest, DeviceWordsThatCannotBeRead) {
  // The words count in small letters too, and text behind the colon, as in "LPT3:x", changes
  // nothing. Words for output give the bad mode code, the others the unavailable one.
  const std::pair<std::string, int> words[] = {
      {"SCRN:", code::kBadFileMode},       {"cons:", code::kBadFileMode},
      {"LPT1:", code::kBadFileMode},       {"lpt2:", code::kBadFileMode},
      {"LPT3:x", code::kBadFileMode},      {"PIPE:", code::kDeviceUnavailable},
      {"COM1:", code::kDeviceUnavailable}, {"com2:", code::kDeviceUnavailable},
  };
  for (const auto& word : words) {
    EXPECT_EQ(failure_of([&] { reader.open(word.first); }), word.second) << word.first;
    EXPECT_FALSE(reader.is_open());
  }
}

TEST_F(RecordReaderTest, ACharacterDeviceIsReadByteByByte) {
  // Ctrl-Z is an ordinary byte of a device, and the byte stepped back after
  // a carriage return is not read again.
  files.add_device("/dev/ttyS9", "a\032b\rc");
  reader.open("/dev/ttyS9");
  EXPECT_EQ(read_all(reader).records, (std::vector<std::string>{"a\032b", "c"}));
  EXPECT_EQ(files.reads(), 6);  // five bytes and the empty read
}

TEST_F(RecordReaderTest, DeviceReadAndCloseFailuresAreDeviceErrors) {
  files.add_device("/dev/ttyS9", "a\r\n");
  reader.open("/dev/ttyS9");
  // For a disk file this error would be "Permission denied"; from a device it comes out as a
  // device error, at the read and at the close alike.
  files.fail_reads(PlatformError::kLocked);
  EXPECT_EQ(failure_of([&] { reader.read_record(); }), code::kDeviceIoError);
  files.fail_closes(PlatformError::kLocked);
  EXPECT_EQ(failure_of([&] { reader.close(); }), code::kDeviceIoError);
  EXPECT_FALSE(reader.is_open());
}

// A device that refuses raw mode; MemoryFileSystem's devices never do.
class StubbornDevice : public File {
 public:
  Transfer read(char*, std::size_t) override { return {}; }
  Transfer write(const char*, std::size_t) override { return {}; }
  PlatformError truncate() override { return PlatformError::kNone; }
  PlatformError close() override { return PlatformError::kNone; }
  // Being a device is what makes the reader ask for raw mode, which is then refused below.
  bool is_device() const override { return true; }
  PlatformError set_raw_mode() override { return PlatformError::kIo; }
  // Asked for before raw mode is tried, so it needs an answer even though the opening fails.
  std::optional<FileIdentity> identity() const override { return std::nullopt; }
};

class StubbornFiles : public MemoryFileSystem {
 public:
  OpenResult open_for_reading(const std::string&) override {
    return {std::make_unique<StubbornDevice>(), PlatformError::kNone, true};
  }
};

class StubbornPlatform : public MemoryPlatform {
 public:
  // Leads the reader to the stubborn files instead of the base class's file_system.
  FileSystem& files() override { return stubborn; }
  StubbornFiles stubborn;
};

TEST(RecordReaderDeviceTest, RawModeRefusedIsADeviceError) {
  StubbornPlatform platform;
  RecordReader reader{platform};
  EXPECT_EQ(failure_of([&] { reader.open("/dev/tty"); }), code::kDeviceIoError);
  EXPECT_FALSE(reader.is_open());
}

TEST(RecordReaderKeyboardTest, ReadsKeysWithoutLookingForALineFeed) {
  MemoryPlatform platform;
  RecordReader reader{platform};
  // Device words are recognised in mixed letters as well. The keyboard has neither a name nor an
  // identity to report.
  reader.open("Kybd:");
  EXPECT_TRUE(reader.is_open());
  EXPECT_EQ(reader.resolved_name(), "");
  EXPECT_EQ(reader.identity(), std::nullopt);
  platform.keyboard.type("12,3\r");
  EXPECT_EQ(reader.read_record(), "12");
  EXPECT_EQ(reader.read_record(), "3");
  EXPECT_EQ(platform.keyboard.pending(), 0u);  // nothing taken behind the return
  // The carriage return typed before has settled the style, so the leading line feed ends nothing
  // and is dropped. The blanks around the two control bytes are trimmed. The quoted record keeps
  // its comma, and "x" behind the closing quote starts a record of its own.
  platform.keyboard.type("\n \x1a\x04 \r\"q,\"x\r");
  EXPECT_EQ(reader.read_record(), "\x1a\x04");  // neither byte ends the keyboard
  EXPECT_EQ(reader.read_record(), "q,");
  EXPECT_EQ(reader.read_record(), "x");
  // A keyboard that is gone gives no end of input, only a device failure.
  EXPECT_EQ(failure_of([&] { reader.read_record(); }), code::kDeviceIoError);
  reader.close();
  EXPECT_FALSE(reader.is_open());
}

TEST(RecordReaderKeyboardTest, NoTerminalMeansNoKeyboard) {
  MemoryPlatform platform;
  // Replaced before the opening, because open() is where the reader asks the terminal whether it
  // has a keyboard.
  platform.keyboard = MemoryTerminal(25, false);
  RecordReader reader{platform};
  EXPECT_EQ(failure_of([&] { reader.open("KYBD:"); }), code::kDeviceUnavailable);
  EXPECT_FALSE(reader.is_open());
}

}  // namespace
}  // namespace trivert
