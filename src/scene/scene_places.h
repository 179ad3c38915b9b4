#pragma once

#include <cstdint>

namespace trivert {

// Every place in the scene folder that raises a failure; the second half of a
// failure location in Area::kScene. Numbers are never reused or changed, so a
// location always names the same place; new places go at the end.
enum class ScenePlace : std::uint16_t {
  kOpenWhileOpen = 1,           // open_replacing on a channel that is already open
  kDeviceWord = 2,              // a device word that cannot be written (KYBD:, PIPE:, LPTn:, COMn:)
  kNoStandardOutput = 3,        // SCRN: or CONS: when standard output cannot be had
  kSameAsInput = 4,             // the output name denotes the open input file
  kOpenRefused = 5,             // the platform refused to open or create the file
  kNoBufferMemory = 6,          // no memory for the channel
  kWriteNotOpen = 7,            // text written to a channel that is not open
  kWriteOutDiskFull = 8,        // a piece fell short while writing text
  kWriteOutRefused = 9,         // a piece was refused while writing text
  kCloseWriteOut = 10,          // the last piece failed at close
  kCloseFile = 11,              // the platform failed to close the file
  kStandardOutputIsInput = 12,  // "-" given as the output while standard output is the input
  kCloseRewrite = 13,      // the bytes written over the file at close fell short or were refused
  kNotRewritable = 14,     // a format that writes over its start given a device
  kTooManyTriangles = 15,  // more triangles than a format's count can hold
  kCloseKeep = 16,         // the new file could not take the old one's place at close
  kNotAFile = 17,          // a format that writes over its start given a path to no file
};

}  // namespace trivert
