#include "preview_measure.h"

#include <algorithm>
#include <filesystem>
#include <iomanip>
#include <vector>

#include "child_run.h"
#include "median.h"
#include "vertex_list.h"
#include "work_folder.h"

namespace trivert::bench {
namespace {

constexpr const char* kScene = "preview.inc";
constexpr const char* kPicture = "preview.svg";
constexpr const char* kAnswers = "preview-answers.txt";
constexpr const char* kScreen = "preview-screen.txt";

}  // namespace

PreviewResult measure_preview(const Programs& programs, std::size_t vertices, int runs) {
  PreviewResult result;
  result.vertices = vertices;
  write_file("preview.vtx", make_vertex_list(vertices));
  write_file(kAnswers, std::string("preview.vtx\r\n") + kScene + "\r\nn\r\n");
  std::vector<double> conversions;
  std::vector<double> previews;
  for (int i = 0; i < std::max(runs, 1); ++i) {
    remove_file(kScene);
    const ChildCost conversion =
        run_child(programs.launcher, {programs.trivert}, kAnswers, kScreen);
    const ChildCost preview = run_child(
        programs.launcher, {programs.trivert, "--preview", kScene, kPicture}, "/dev/null", kScreen);
    if (conversion.exit_status != 0) result.problem = "the conversion failed";
    if (preview.exit_status != 0) result.problem = "the preview failed: " + read_file(kScreen);
    conversions.push_back(conversion.seconds);
    previews.push_back(preview.seconds);
    result.peak_rss_kib = std::max(result.peak_rss_kib, preview.peak_rss_kib);
  }
  result.conversion_seconds = median(conversions);
  result.preview_seconds = median(previews);
  result.scene_bytes = std::filesystem::file_size(kScene);
  result.picture_bytes = std::filesystem::file_size(kPicture);
  remove_file(kScene);
  remove_file(kPicture);
  remove_file("preview.vtx");
  return result;
}

void print_preview(std::ostream& out, const PreviewResult& result) {
  out << std::fixed << std::setprecision(2) << "preview of the " << result.vertices
      << "-vertex polygon scene (" << static_cast<double>(result.scene_bytes) / 1e6 << " MB scene, "
      << static_cast<double>(result.picture_bytes) / 1e6 << " MB picture): draw "
      << result.preview_seconds << " s beside conversion " << result.conversion_seconds
      << " s; preview peak memory " << static_cast<double>(result.peak_rss_kib) / 1024.0
      << " MiB\n";
  if (!result.problem.empty()) out << "preview: " << result.problem << '\n';
}

}  // namespace trivert::bench
