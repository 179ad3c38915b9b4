// The built program fed what old machines, partial copies and careless
// scripts produce: files that are binary, huge, or made of nothing but
// separators; a record far past the longest the reader collects; names that
// pass or break the name rules. The program must end in an orderly way every
// time, with memory that does not grow with the input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "program_runner.h"
#include "robustness_checks.h"
#include "scene_layout.h"

namespace trivert::testing {
namespace {

constexpr long kMegabyte = 1024;  // in the kilobytes /usr/bin/time reports

// Writes `count` copies of `piece` after `head`, without holding it all.
void write_repeated(const TempFolder& folder, const std::string& name, const std::string& head,
                    const std::string& piece, long count) {
  std::ofstream file(folder.path() / name, std::ios::binary);
  file << head;
  std::string chunk;
  const long per_chunk = std::max(1L, (1L << 20) / static_cast<long>(piece.size()));
  for (long i = 0; i < per_chunk; ++i) chunk += piece;
  for (long done = 0; done < count; done += per_chunk) {
    const long pieces = std::min(per_chunk, count - done);
    file.write(chunk.data(), static_cast<std::streamsize>(pieces * piece.size()));
  }
}

// Files of a million bytes of one kind: each gives the records the reader's
// rules say, and the conversion ends in order.
struct Filler {
  const char* name;
  std::string piece;
  std::string scene;
  std::string failure = {};  // the report, when the file cannot be read whole
};

void PrintTo(const Filler& filler, std::ostream* out) { *out << filler.name; }

class FilledFile : public ::testing::TestWithParam<Filler> {};

TEST_P(FilledFile, EndsAsAnOrdinaryConversion) {
  TempFolder folder;
  write_repeated(folder, "in.vtx", "", GetParam().piece, 1'000'000);
  const auto size = std::filesystem::file_size(folder.path() / "in.vtx");
  RunResult run = run_trivert(folder, answers("in.vtx", "out.inc", "n"));
  if (GetParam().failure.empty()) {
    expect_complete(run);
  } else {
    expect_report(run, GetParam().failure);
  }
  EXPECT_EQ(folder.read("out.inc"), GetParam().scene);
  EXPECT_EQ(std::filesystem::file_size(folder.path() / "in.vtx"), size);
}

// Seven empty header records, an empty anchor, and nothing more.
const std::string kEmptyHeaders =
    lines({"", "", "", "", "", "", ""}) + kSceneHeader + kClosingBlock;

INSTANTIATE_TEST_SUITE_P(
    Bytes, FilledFile,
    ::testing::Values(
        // NULs are dropped: one empty record of the whole file.
        Filler{"OnlyNulBytes", std::string(1, '\0'), lines({""}) + kClosingBlock},
        // A first line end that is a line feed makes each one a line end.
        Filler{"OnlyLineFeeds", "\n", kEmptyHeaders},
        // Blanks alone make no record; Ctrl-Z ends the data at once.
        Filler{"OnlyBlanks", " ", kClosingBlock}, Filler{"OnlyCtrlZ", "\x1a", kClosingBlock},
        // Each comma or carriage return ends one empty record.
        Filler{"OnlyCommas", ",", kEmptyHeaders},
        Filler{"OnlyCarriageReturns", "\r", kEmptyHeaders},
        // Tabs are kept in a record, so a file of tabs is one record too long.
        Filler{"OnlyTabs", "\t", kClosingBlock, "Illegal function call"}),
    [](const ::testing::TestParamInfo<Filler>& info) { return std::string(info.param.name); });

TEST(HostileInput, BinaryFileEndsInOrderInBothModes) {
  TempFolder folder;
  std::mt19937 random(20261222);
  std::string bytes(1 << 20, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  folder.write("in.vtx", bytes);
  for (const char* extrusion : {"n", "y"}) {
    RunResult run = run_trivert(folder, answers("in.vtx", "out.inc", extrusion, "1"));
    const std::string scene = folder.read("out.inc");
    // Overflow from a Z text of the extrusion is reported after the closing
    // sequence; otherwise the conversion simply ends.
    if (run.status == 0) {
      expect_complete(run);
    } else {
      expect_report(run, "(Overflow|Type mismatch|Illegal function call)");
    }
    ASSERT_GE(scene.size(), kClosingBlock.size()) << extrusion;
    EXPECT_EQ(scene.substr(scene.size() - kClosingBlock.size()), kClosingBlock) << extrusion;
    EXPECT_EQ(scene.find('\0'), std::string::npos) << "a record never holds a NUL";
    EXPECT_EQ(folder.read("in.vtx"), bytes);
  }
}

// A record past 32,766 characters stops the conversion where it stands: the
// closing sequence completes the scene, then the failure is reported. Nothing
// behind the first 32,767 characters is read, so memory stays small.
struct LongRecord {
  const char* name;
  std::string head;
  std::string open;  // before the 100 MB of text
  std::string scene;
};

void PrintTo(const LongRecord& record, std::ostream* out) { *out << record.name; }

class HundredMegabyteRecord : public ::testing::TestWithParam<LongRecord> {};

TEST_P(HundredMegabyteRecord, IsAnIllegalFunctionCallInBoundedMemory) {
  TempFolder folder;
  write_repeated(folder, "in.vtx", GetParam().head + GetParam().open, "0123456789", 10'000'000);
  const bool measured = can_measure_memory();
  RunResult run = run_trivert(folder, answers("in.vtx", "out.inc", "n"),
                              measured ? measuring_prefix() : kSmallQuarantine);
  expect_report(run, "Illegal function call");
  EXPECT_EQ(folder.read("out.inc"), GetParam().scene);
  if (measured) {
    EXPECT_LT(peak_kilobytes(folder), 64 * kMegabyte);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Records, HundredMegabyteRecord,
    ::testing::Values(LongRecord{"FirstHeaderRecord", "", "", kClosingBlock},
                      LongRecord{"QuotedVertex", kHeaderInput, "\"",
                                 kHeaderOutput + kSceneHeader + kClosingBlock},
                      LongRecord{"VertexAfterTheAnchor", kHeaderInput + "1 2 3\r\n", "  ",
                                 kHeaderOutput + kSceneHeader + kClosingBlock}),
    [](const ::testing::TestParamInfo<LongRecord>& info) { return std::string(info.param.name); });

// After a first line end of CR LF, lines ended by a line feed alone run
// together into one record, and a long one.
TEST(HostileInput, LineFeedLinesAfterACarriageReturnAreOneRecordTooLong) {
  TempFolder folder;
  write_repeated(folder, "in.vtx", "h\r\nh\nh\nh\nh\nh\nh\n", "1.5 2.5 3.5\n", 100'000);
  expect_report(run_trivert(folder, answers("in.vtx", "out.inc", "n")), "Illegal function call");
  EXPECT_EQ(folder.read("out.inc"), lines({"h"}) + kClosingBlock);
}

// Ten million vertices: the scene is written as it is read, so the peak size
// of the program is that of a small file. The scene (some 2 GB) is checked
// by its size and its end.
TEST(HostileInput, TenMillionVerticesInFlatMemory) {
  if (!can_measure_memory()) GTEST_SKIP() << "/usr/bin/time is not installed";
  constexpr std::uintmax_t kRoomNeeded = 4ull << 30;  // the scene, its input, some slack
  if (std::filesystem::space(std::filesystem::temp_directory_path()).available < kRoomNeeded) {
    GTEST_SKIP() << "less than 4 GiB free for a 2 GB scene file";
  }
  const std::string vertex = "1           2           3         ";
  const std::string block = triangle(vertex, vertex, vertex);
  const auto scene_size = [&](long vertices) {
    return kHeaderOutput.size() + kSceneHeader.size() + (vertices - 2) * block.size() +
           kClosingBlock.size();
  };
  long peaks[2] = {};
  const long counts[2] = {1'000, 10'000'000};
  for (int i = 0; i < 2; ++i) {
    TempFolder folder;
    write_repeated(folder, "in.vtx", kHeaderInput, "1 2 3\r\n", counts[i]);
    expect_complete(run_trivert(folder, answers("in.vtx", "out.inc", "n"), measuring_prefix()));
    peaks[i] = peak_kilobytes(folder);
    EXPECT_EQ(std::filesystem::file_size(folder.path() / "out.inc"), scene_size(counts[i]));
    EXPECT_EQ(file_tail(folder.path() / "out.inc", block.size() + kClosingBlock.size()),
              block + kClosingBlock);
  }
  EXPECT_LT(peaks[1], peaks[0] + 16 * kMegabyte) << "small " << peaks[0] << " KB";
  EXPECT_LT(peaks[1], 64 * kMegabyte);
}

// Folders and a file below the test folder whose resolved name has exactly
// `length` characters: "C:", the current folder, "\", then the typed path of
// eight-character folders and a short 8.3 file name, which the rules keep
// as typed.
std::string path_of_resolved_length(const TempFolder& folder, std::size_t length) {
  const std::size_t prefix = 2 + std::filesystem::canonical(folder.path()).string().size() + 1;
  const std::size_t rest = length - prefix;
  const std::size_t folders = (rest - 3) / 9;
  const std::size_t file = rest - 9 * folders;  // 3 to 11: base, point, extension
  std::string path;
  for (std::size_t i = 0; i < folders; ++i) path += "d" + std::string(7, char('0' + i % 10)) + "/";
  std::filesystem::create_directories(folder.path() / path);
  const std::size_t base = std::min<std::size_t>(8, file - 2);
  return path + std::string(base, 'f') + "." + std::string(file - 1 - base, 'x');
}

TEST(HostileInput, ResolvedNamesUpTo129CharactersAndNoMore) {
  TempFolder folder;
  const std::string fits = path_of_resolved_length(folder, 129);
  const std::string too_long = path_of_resolved_length(folder, 130);
  ASSERT_EQ(fits.size() + 1, too_long.size());
  folder.write(fits, kHeaderInput);
  folder.write(too_long, kHeaderInput);

  expect_complete(run_trivert(folder, answers(fits, "out.inc", "n")));
  EXPECT_EQ(folder.read("out.inc"), kHeaderOutput + kSceneHeader + kClosingBlock);

  std::filesystem::remove(folder.path() / "out.inc");
  expect_report(run_trivert(folder, answers(too_long, "out.inc", "n")), "Bad file name");
  EXPECT_FALSE(folder.exists("out.inc"));

  const std::string output = too_long.substr(0, too_long.size() - 1) + "y";
  expect_report(run_trivert(folder, answers(fits, output, "n")), "Bad file name");
  EXPECT_FALSE(folder.exists(output));
  EXPECT_EQ(folder.read(fits), kHeaderInput);
}

// An answer line holds at most 255 characters: the rest of a very long
// typed name is refused key by key, and the name used is its first 255
// characters, which resolve short (eight plus three).
TEST(HostileInput, NameOfTenThousandCharactersIsCutTo255) {
  TempFolder folder;
  folder.write("in.vtx", kHeaderInput);
  const std::string huge(10'000, 'n');
  expect_complete(run_trivert(folder, answers("in.vtx", huge, "n")));
  EXPECT_EQ(folder.read(huge.substr(0, 255)), kHeaderOutput + kSceneHeader + kClosingBlock);

  const std::string missing(10'000, 'm');
  expect_report(run_trivert(folder, answers(missing, "out.inc", "n")), "File not found");
  EXPECT_FALSE(folder.exists("out.inc"));
  EXPECT_EQ(folder.read("in.vtx"), kHeaderInput);
}

// Every forbidden character, in the input name and in the output name. A
// comma is only part of a typed answer between double quotes.
TEST(HostileInput, NamesWithForbiddenCharacters) {
  TempFolder folder;
  folder.write("in.vtx", kHeaderInput);
  const std::string forbidden = std::string("+:;<=>[]|") + '\x01' + '\x1a' + '\x1f' + '\0';
  for (char c : forbidden) {
    const std::string name = std::string("ab") + c + "d.vtx";
    SCOPED_TRACE(::testing::PrintToString(name));
    expect_report(run_trivert(folder, answers(name, "out.inc", "n")), "Bad file name");
    expect_report(run_trivert(folder, answers("in.vtx", name, "n")), "Bad file name");
  }
  for (const char* quoted : {"\"a,b.vtx\"", "a\"b.vtx"}) {
    expect_report(run_trivert(folder, answers("in.vtx", quoted, "n")), "Bad file name");
  }
  EXPECT_FALSE(folder.exists("out.inc"));
  EXPECT_EQ(folder.read("in.vtx"), kHeaderInput);
}

}  // namespace
}  // namespace trivert::testing
