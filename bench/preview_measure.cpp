#include "preview_measure.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "child_run.h"
#include "median.h"
#include "outline_lists.h"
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

constexpr double kLargestPictureMb = 40;
constexpr double kLargestPeakMib = 16;
constexpr double kBrowserSeconds = 10;
constexpr double kRandomFanSeconds = 30;
constexpr double kDrawRatio = 3;
constexpr std::size_t kGoalVertices = 1'000'000;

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
                                "--window-size=1690,640",
                                "--hide-scrollbars"};
  if (geteuid() == 0) argv.emplace_back("--no-sandbox");
  argv.push_back("file://" + (std::filesystem::current_path() / kPicture).string());
  remove_file(kShot);
  const ChildCost cost = run_child(programs.launcher, argv, "/dev/null", kScreen);
  if (cost.exit_status != 0 || !std::filesystem::exists(kShot)) {
    problem = "the browser took no screenshot";
  }
  remove_file(kShot);
  std::filesystem::remove_all(kProfile);
  return cost.seconds;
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

namespace {

// One case: the list and the conversion's arguments (the dialogue's
// answers where `answers` is not empty), and what its preview is judged by.
struct PreviewCase {
  std::string name;
  std::string list;
  std::vector<std::string> arguments;  // before INPUT OUTPUT
  std::string answers;
  double ratio_goal = 0;
  double seconds_goal = 0;
  bool browser = false;
};

PreviewResult measure(const Programs& programs, const PreviewCase& each, std::size_t vertices,
                      int runs, const std::string& browser) {
  PreviewResult result;
  result.name = each.name;
  result.vertices =
      each.answers.empty()
          ? vertices
          : static_cast<std::size_t>(std::count(each.list.begin(), each.list.end(), '\n')) - 7;
  result.ratio_goal = each.ratio_goal;
  result.judged = !each.answers.empty() || vertices >= kGoalVertices;
  result.seconds_goal = each.seconds_goal;
  write_file("preview.vtx", each.list);
  std::vector<std::string> convert{programs.trivert};
  convert.insert(convert.end(), each.arguments.begin(), each.arguments.end());
  if (each.answers.empty()) {
    convert.insert(convert.end(), {"preview.vtx", kScene});
  } else {
    write_file(kAnswers, each.answers);
  }
  const std::string input = each.answers.empty() ? "/dev/null" : kAnswers;
  std::vector<double> conversions;
  std::vector<double> previews;
  for (int i = 0; i < std::max(runs, 1); ++i) {
    remove_file(kScene);
    const ChildCost conversion = run_child(programs.launcher, convert, input, kScreen);
    if (conversion.exit_status != 0) result.problem = "the conversion failed";
    const std::vector<std::string> argv{programs.trivert, "--preview", kScene, kPicture};
    const ChildCost preview = run_child(programs.launcher, argv, "/dev/null", kScreen);
    if (preview.exit_status != 0) result.problem = "the preview failed: " + read_file(kScreen);
    conversions.push_back(conversion.seconds);
    previews.push_back(preview.seconds);
    result.peak_rss_kib = std::max(result.peak_rss_kib, preview.peak_rss_kib);
  }
  result.conversion_seconds = median(conversions);
  result.preview_seconds = median(previews);
  result.scene_bytes = std::filesystem::file_size(kScene);
  result.picture_bytes = std::filesystem::file_size(kPicture);
  if (each.browser && !browser.empty() && result.problem.empty()) {
    result.browser_seconds = open_in_browser(programs, browser, result.problem);
  }
  remove_file(kScene);
  remove_file(kPicture);
  remove_file(kAnswers);
  remove_file("preview.vtx");
  return result;
}

// The examples' lists with their answers, the output's name in them made
// the benchmark's own.
std::vector<PreviewCase> example_cases(const std::string& examples) {
  std::vector<PreviewCase> cases;
  std::error_code missing;
  for (const auto& entry : std::filesystem::directory_iterator(examples, missing)) {
    if (entry.path().extension() != ".vtx") continue;
    std::filesystem::path answers = entry.path();
    answers.replace_extension(".answers");
    std::string said = read_file(answers.string());
    const std::string stem = entry.path().stem().string();
    if (said.empty()) continue;
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{stem + ".vtx", "preview.vtx"},
          {stem + ".inc", kScene}}) {
      const std::size_t at = said.find(from);
      if (at != std::string::npos) said.replace(at, from.size(), to);
    }
    cases.push_back({"example " + stem, read_file(entry.path().string()), {}, said, kDrawRatio});
  }
  std::sort(cases.begin(), cases.end(),
            [](const PreviewCase& a, const PreviewCase& b) { return a.name < b.name; });
  return cases;
}

}  // namespace

std::vector<PreviewResult> measure_previews(const Programs& programs, std::size_t vertices,
                                            int runs, const std::string& browser,
                                            const std::string& examples) {
  std::string circle;
  for (const Outline& outline : outlines_of(vertices)) {
    if (outline.name == "circle") circle = outline.list;
  }
  std::vector<PreviewCase> cases{
      {"random fan", make_vertex_list(vertices), {}, {}, 0, kRandomFanSeconds, true},
      {"circle fan", circle, {}, {}, kDrawRatio},
      {"circle solid", circle, {"--extrude", "1", "--solid"}, {}, kDrawRatio},
  };
  for (PreviewCase& example : example_cases(examples)) cases.push_back(std::move(example));
  std::vector<PreviewResult> results;
  for (const PreviewCase& each : cases) {
    results.push_back(measure(programs, each, vertices, runs, browser));
  }
  return results;
}

void print_previews(std::ostream& out, const std::vector<PreviewResult>& results) {
  out << std::fixed << std::setprecision(2)
      << "the preview, on one processor, beside the conversion of the same list:\n"
         "case             vertices  scene MB  picture MB  conv s  preview s   ratio  peak MiB  "
         "browser s\n";
  for (const PreviewResult& result : results) {
    const double ratio =
        result.conversion_seconds > 0 ? result.preview_seconds / result.conversion_seconds : 0;
    out << std::left << std::setw(16) << result.name << std::right << std::setw(10)
        << result.vertices << std::setw(10) << static_cast<double>(result.scene_bytes) / 1e6
        << std::setw(12) << static_cast<double>(result.picture_bytes) / 1e6 << std::setprecision(3)
        << std::setw(8) << result.conversion_seconds << std::setw(11) << result.preview_seconds
        << std::setprecision(2) << std::setw(8) << ratio << std::setw(10)
        << static_cast<double>(result.peak_rss_kib) / 1024.0;
    if (result.browser_seconds >= 0) out << std::setw(11) << result.browser_seconds;
    out << '\n';
  }
  for (const PreviewResult& result : results) {
    if (!result.problem.empty())
      out << "preview of " << result.name << ": " << result.problem << '\n';
    if (!result.judged) continue;
    const double ratio =
        result.conversion_seconds > 0 ? result.preview_seconds / result.conversion_seconds : 0;
    const std::string what = result.name + ": ";
    if (result.ratio_goal > 0)
      print_goal(out, what + "drawing over conversion", ratio, result.ratio_goal, "x");
    if (result.seconds_goal > 0) {
      print_goal(out, what + "drawing", result.preview_seconds, result.seconds_goal, " s");
    }
    print_goal(out, what + "peak memory", static_cast<double>(result.peak_rss_kib) / 1024.0,
               kLargestPeakMib, " MiB");
    print_goal(out, what + "picture", static_cast<double>(result.picture_bytes) / 1e6,
               kLargestPictureMb, " MB");
    if (result.browser_seconds >= 0) {
      print_goal(out, what + "browser", result.browser_seconds, kBrowserSeconds, " s");
    }
  }
}

}  // namespace trivert::bench
