// The compiler-specific pieces of the scans, in one place: whether the
// vector paths are built, forced inlining, and the bit scans. Every other
// file uses these names, so that any C++20 compiler builds the core and the
// plain loops can be built and tested on their own (YOZ_NO_VECTOR).
#pragma once

#include <bit>
#include <cstdint>

#if !defined(YOZ_NO_VECTOR) && (defined(__SSE2__) || defined(_M_X64))
#include <emmintrin.h>
#define YOZ_VECTOR_SSE2 1
#endif

// For the innermost loops of the scans, where a call per 64 bytes costs a
// third of the time.
#if defined(__GNUC__) || defined(__clang__)
#define YOZ_FORCE_INLINE inline __attribute__((always_inline))
#elif defined(_MSC_VER)
#define YOZ_FORCE_INLINE __forceinline
#else
#define YOZ_FORCE_INLINE inline
#endif

// The index of the lowest (LowestBit) or highest (HighestBit) set bit;
// `bits` is not 0, which lets the compilers' own scans skip the zero test.
#if defined(__GNUC__) || defined(__clang__)
YOZ_FORCE_INLINE int LowestBit(uint32_t bits) { return __builtin_ctz(bits); }
YOZ_FORCE_INLINE int LowestBit(uint64_t bits) { return __builtin_ctzll(bits); }
YOZ_FORCE_INLINE int HighestBit(uint32_t bits) { return 31 - __builtin_clz(bits); }
YOZ_FORCE_INLINE int HighestBit(uint64_t bits) { return 63 - __builtin_clzll(bits); }
#else
YOZ_FORCE_INLINE int LowestBit(uint32_t bits) { return std::countr_zero(bits); }
YOZ_FORCE_INLINE int LowestBit(uint64_t bits) { return std::countr_zero(bits); }
YOZ_FORCE_INLINE int HighestBit(uint32_t bits) { return 31 - std::countl_zero(bits); }
YOZ_FORCE_INLINE int HighestBit(uint64_t bits) { return 63 - std::countl_zero(bits); }
#endif
