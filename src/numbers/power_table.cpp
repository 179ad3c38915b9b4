#include "numbers/power_table.h"

namespace trivert {

// Each entry is significand × 2^(exponent − 63), the nearest extended value to
// the exact power; no power here lies halfway between two extended values.
constexpr std::array<Extended, kPowerTableSize> kPositivePowers = {{
    {0xA000000000000000u, 3},     // 10^1
    {0xC800000000000000u, 6},     // 10^2
    {0xFA00000000000000u, 9},     // 10^3
    {0x9C40000000000000u, 13},    // 10^4
    {0xC350000000000000u, 16},    // 10^5
    {0xF424000000000000u, 19},    // 10^6
    {0x9896800000000000u, 23},    // 10^7
    {0xBEBC200000000000u, 26},    // 10^8
    {0x8E1BC9BF04000000u, 53},    // 10^16
    {0xD3C21BCECCEDA100u, 79},    // 10^24
    {0x9DC5ADA82B70B59Eu, 106},   // 10^32
    {0xEB194F8E1AE525FDu, 132},   // 10^40
    {0xAF298D050E4395D7u, 159},   // 10^48
    {0x82818F1281ED44A0u, 186},   // 10^56
    {0xC2781F49FFCFA6D5u, 212},   // 10^64
    {0x93BA47C980E98CE0u, 425},   // 10^128
    {0xE070F78D3927556Bu, 637},   // 10^192
    {0xAA7EEBFB9DF9DE8Eu, 850},   // 10^256
    {0x81842F29F2CCE376u, 1063},  // 10^320
}};

constexpr std::array<Extended, kPowerTableSize> kNegativePowers = {{
    {0xCCCCCCCCCCCCCCCDu, -4},     // 10^-1
    {0xA3D70A3D70A3D70Au, -7},     // 10^-2
    {0x83126E978D4FDF3Bu, -10},    // 10^-3
    {0xD1B71758E219652Cu, -14},    // 10^-4
    {0xA7C5AC471B478423u, -17},    // 10^-5
    {0x8637BD05AF6C69B6u, -20},    // 10^-6
    {0xD6BF94D5E57A42BCu, -24},    // 10^-7
    {0xABCC77118461CEFDu, -27},    // 10^-8
    {0xE69594BEC44DE15Bu, -54},    // 10^-16
    {0x9ABE14CD44753B53u, -80},    // 10^-24
    {0xCFB11EAD453994BAu, -107},   // 10^-32
    {0x8B61313BBABCE2C6u, -133},   // 10^-40
    {0xBB127C53B17EC159u, -160},   // 10^-48
    {0xFB158592BE068D2Fu, -187},   // 10^-56
    {0xA87FEA27A539E9A5u, -213},   // 10^-64
    {0xDDD0467C64BCE4A1u, -426},   // 10^-128
    {0x91FF83775423CC06u, -638},   // 10^-192
    {0xC0314325637A193Au, -851},   // 10^-256
    {0xFD00B897478238D1u, -1064},  // 10^-320
}};

const std::array<Extended, kPowerTableSize>& positive_powers() { return kPositivePowers; }
const std::array<Extended, kPowerTableSize>& negative_powers() { return kNegativePowers; }

}  // namespace trivert
