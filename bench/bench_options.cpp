/*
 * Builds one BenchOptions in layers: the struct's defaults, then the parent folder from the
 * environment and the built program paths, then whatever the arguments overwrite, left to right.
 * An unknown argument, a missing value or a rejected number throws std::invalid_argument carrying
 * the usage text, which main prints before it exits with 2. The helpers above the parser only
 * check and convert text.
 */
#include "bench_options.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace trivert::bench {
namespace {

constexpr const char* kUsage =
    "usage: conversion_bench [--smoke] [--runs N] [--sizes A,B,...] [--dir PATH] "
    "[--trivert PATH] [--keep] [--no-pin]";

std::size_t positive_number(const std::string& text) {
  std::size_t used = 0;
  unsigned long long value = 0;
  try {
    value = std::stoull(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // The whole text must be consumed: "12x" stops after 2 of 3 characters and is refused. The empty
  // item in "10,,20" fails to parse and is caught by the zero test.
  if (used != text.size() || value == 0) throw std::invalid_argument(kUsage);
  return static_cast<std::size_t>(value);
}

std::vector<std::size_t> size_list(const std::string& text) {
  std::vector<std::size_t> sizes;
  std::stringstream items(text);
  for (std::string item; std::getline(items, item, ',');) sizes.push_back(positive_number(item));
  if (sizes.empty()) throw std::invalid_argument(kUsage);
  return sizes;
}

std::string default_parent_dir() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
}

}  // namespace

BenchOptions parse_bench_options(int argc, char** argv, const Programs& built) {
  BenchOptions options;
  options.parent_dir = default_parent_dir();
  options.programs = built;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Moves i onto the value, so the loop does not take it for the next option.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument(kUsage);
      return argv[++i];
    };
    if (arg == "--smoke") {
      options.smoke = true;
    } else if (arg == "--keep") {
      options.keep = true;
    } else if (arg == "--no-pin") {
      options.pin = false;
    } else if (arg == "--runs") {
      options.runs = static_cast<int>(positive_number(value()));
    } else if (arg == "--sizes") {
      options.sizes = size_list(value());
    } else if (arg == "--dir") {
      options.parent_dir = value();
    } else if (arg == "--trivert") {
      options.programs.trivert = value();
    } else {
      throw std::invalid_argument(kUsage);
    }
  }
  // Applied after the loop, so --smoke wins over --sizes and --runs wherever they stand.
  if (options.smoke) {
    options.sizes = {10000};
    options.runs = 1;
  }
  return options;
}

}  // namespace trivert::bench
