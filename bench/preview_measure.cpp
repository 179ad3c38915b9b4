/*
 * Times the conversion of one generated vertex list and the drawing of the resulting scene, each
 * as a child process, and prints the figures against fixed limits. Each round in measure_preview
 * converts first, since the preview reads the scene that the conversion has just written. After
 * the rounds come the medians, then one browser start on the last picture if a browser was given
 * and no run failed. The steps hand files to each other under fixed names in the current folder,
 * so two measurements must not share a folder at the same time.
 */
#include "preview_measure.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <string_view>
#include <vector>

#include "child_run.h"
#include "cpu_pin.h"
#include "median.h"
#include "vertex_list.h"
#include "work_folder.h"

namespace trivert::bench {
namespace {

constexpr const char* kScene = "preview.inc";
constexpr const char* kPicture = "preview.svg";
constexpr const char* kAnswers = "preview-answers.txt";
constexpr const char* kScreen = "preview-screen.txt";
constexpr const char* kShot = "preview-shot.png";
constexpr const char* kProfile = "preview-browser-profile";

// The number asked for; the result records what allow_processors returned, which may differ.
constexpr int kPreviewProcessors = 2;
constexpr double kLargestPictureMb = 40;
constexpr double kLargestDrawRatio = 1.5;
constexpr std::size_t kDrawGoalVertices = 1'000'000;

// One start of the browser on the picture, as a user's script would take a
// screenshot of it: a fresh profile, nothing fetched, the picture's size.
double open_in_browser(const Programs& programs, const std::string& browser, std::string& problem) {
  std::filesystem::remove_all(kProfile);
  std::filesystem::create_directory(kProfile);
  std::vector<std::string> argv{browser,
                                "--headless",
                                "--disable-gpu",
                                "--disable-quic",
                                "--no-first-run",
                                "--disable-background-networking",
                                "--disable-component-update",
                                "--disable-sync",
                                std::string("--user-data-dir=") + kProfile,
                                std::string("--screenshot=") + kShot,
                                "--window-size=1690,580",
                                "--hide-scrollbars"};
  // Chromium refuses to start as root while its sandbox is on.
  if (geteuid() == 0) argv.emplace_back("--no-sandbox");
  argv.push_back("file://" + (std::filesystem::current_path() / kPicture).string());
  // An old screenshot must be gone before the start, or the existence check below would pass on a
  // leftover although this run drew nothing.
  remove_file(kShot);
  const ChildCost cost = run_child(programs.launcher, argv, "/dev/null", kScreen);
  if (cost.exit_status != 0 || !std::filesystem::exists(kShot)) {
    problem = "the browser took no screenshot";
  }
  remove_file(kShot);
  std::filesystem::remove_all(kProfile);
  return cost.seconds;
}

// The browser's time goal for a picture of this many vertices; none below
// 10^5.
double browser_goal(std::size_t vertices) {
  if (vertices >= 1'000'000) return 10;
  return vertices >= 100'000 ? 2 : 0;
}

// Compares the unrounded value but prints it with the precision set on the stream by
// print_preview. A ratio of 1.504 against 1.5 therefore reads "1.50x (at most 1.50x): MISSED",
// while a value equal to the goal is met.
void print_goal(std::ostream& out, std::string_view what, double value, double goal,
                std::string_view unit) {
  out << "  goal: " << what << ' ' << value << unit << " (at most " << goal << unit
      << "): " << (value <= goal ? "met" : "MISSED") << '\n';
}

}  // namespace

// A non-empty TRIVERT_CHROMIUM wins and is returned unchecked. Otherwise the folders of PATH are
// tried in order, with both names in one folder before the next folder. Empty entries are skipped:
// "/a::/b" is split into "/a", "" and "/b", and only the first and last are searched.
std::string find_browser() {
  if (const char* set = std::getenv("TRIVERT_CHROMIUM"); set != nullptr && *set != '\0') {
    return set;
  }
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "";
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::filesystem::path folder(rest.substr(0, colon));
    // The last entry has no colon. Without this case npos + 1 would wrap to 0, the rest would stay
    // as it was and the loop would never end.
    rest = colon == std::string_view::npos ? "" : rest.substr(colon + 1);
    for (const char* name : {"chromium", "chromium-browser"}) {
      const std::filesystem::path candidate = folder / name;
      if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
  }
  return "";
}

// At least one round is run even when `runs` is 0 or negative, as median() needs a value. A failed
// run does not stop the rounds; its message goes into `problem`, where a later failure replaces
// it.
PreviewResult measure_preview(const Programs& programs, std::size_t vertices, int runs,
                              const std::string& browser) {
  PreviewResult result;
  result.vertices = vertices;
  write_file("preview.vtx", make_vertex_list(vertices));
  // The conversion is started without arguments, so the names of the list and the scene reach it
  // through this file, which is passed where the other runs pass /dev/null.
  write_file(kAnswers, std::string("preview.vtx\r\n") + kScene + "\r\nn\r\n");
  std::vector<double> conversions;
  std::vector<ChildCost> previews;
  std::vector<double> on_one;
  for (int i = 0; i < std::max(runs, 1); ++i) {
    remove_file(kScene);
    const ChildCost conversion =
        run_child(programs.launcher, {programs.trivert}, kAnswers, kScreen);
    // The wider limit is set only after the conversion, which is meant to run on one processor.
    result.preview_processors = allow_processors(kPreviewProcessors);
    const std::vector<std::string> argv{programs.trivert, "--preview", kScene, kPicture};
    const ChildCost preview = run_child(programs.launcher, argv, "/dev/null", kScreen);
    if (conversion.exit_status != 0) result.problem = "the conversion failed";
    // The screen text has to be read here, because the next run is given the same file.
    if (preview.exit_status != 0) result.problem = "the preview failed: " + read_file(kScreen);
    // The call does two jobs: its result tells whether the limit to one processor took hold, and
    // that limit stays in force for the conversion of the next round.
    if (allow_processors(1) == 1) {
      const ChildCost alone = run_child(programs.launcher, argv, "/dev/null", kScreen);
      if (alone.exit_status != 0) result.problem = "the preview failed on one processor";
      on_one.push_back(alone.seconds);
    }
    conversions.push_back(conversion.seconds);
    previews.push_back(preview);
    result.peak_rss_kib = std::max(result.peak_rss_kib, preview.peak_rss_kib);
  }
  result.conversion_seconds = median(conversions);
  std::vector<double> seconds;
  std::vector<double> processor_seconds;
  for (const ChildCost& preview : previews) {
    seconds.push_back(preview.seconds);
    // User and system time are summed over the threads, so with two processors at work this can
    // exceed the elapsed seconds.
    processor_seconds.push_back(preview.user_seconds + preview.system_seconds);
  }
  result.preview_seconds = median(seconds);
  // Without pinned runs there is no value to take a median of, and the field keeps its -1, which
  // print_preview takes as "not measured".
  if (!on_one.empty()) result.one_processor_seconds = median(on_one);
  result.preview_processor_seconds = median(processor_seconds);
  result.scene_bytes = std::filesystem::file_size(kScene);
  result.picture_bytes = std::filesystem::file_size(kPicture);
  // Has to come before the picture is removed below. When the step is skipped, browser_seconds
  // stays negative and print_preview leaves the browser out.
  if (!browser.empty() && result.problem.empty()) {
    result.browser_seconds = open_in_browser(programs, browser, result.problem);
  }
  remove_file(kScene);
  remove_file(kPicture);
  remove_file("preview.vtx");
  return result;
}

// Sizes of files are in MB of 10^6 bytes, but memory is in MiB, from KiB divided by 1024. The
// fixed notation with two decimals set here also governs the goal lines and stays on the stream
// afterwards.
void print_preview(std::ostream& out, const PreviewResult& result) {
  const double picture_mb = static_cast<double>(result.picture_bytes) / 1e6;
  const double ratio =
      result.conversion_seconds > 0 ? result.preview_seconds / result.conversion_seconds : 0;
  out << std::fixed << std::setprecision(2) << "preview of the " << result.vertices
      << "-vertex polygon scene (" << static_cast<double>(result.scene_bytes) / 1e6 << " MB scene, "
      << picture_mb << " MB picture): draw " << result.preview_seconds << " s";
  if (result.preview_processors > 0) {
    out << " on " << result.preview_processors << " processor(s), "
        << result.preview_processor_seconds << " s of processor time,";
  }
  out << " beside conversion " << result.conversion_seconds << " s (" << ratio << "x";
  if (result.one_processor_seconds >= 0 && result.conversion_seconds > 0) {
    out << "; on one processor " << result.one_processor_seconds << " s, "
        << result.one_processor_seconds / result.conversion_seconds << "x";
  }
  out << "); preview peak memory " << static_cast<double>(result.peak_rss_kib) / 1024.0 << " MiB";
  if (result.browser_seconds >= 0) {
    out << "; opened by the browser to a screenshot in " << result.browser_seconds << " s";
  }
  out << '\n';
  print_goal(out, "picture", picture_mb, kLargestPictureMb, " MB");
  // The drawing time is judged on the largest scene, where the fixed cost of
  // a picture no longer counts.
  if (result.vertices >= kDrawGoalVertices) {
    print_goal(out, "drawing over conversion", ratio, kLargestDrawRatio, "x");
  } else {
    out << "  drawing over conversion " << ratio << "x (judged at " << kDrawGoalVertices
        << " vertices only)\n";
  }
  if (result.browser_seconds >= 0 && browser_goal(result.vertices) > 0) {
    print_goal(out, "browser", result.browser_seconds, browser_goal(result.vertices), " s");
  }
  if (!result.problem.empty()) out << "preview: " << result.problem << '\n';
}

}  // namespace trivert::bench
