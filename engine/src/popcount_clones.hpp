#pragma once

// The baseline x86-64 has no popcount instruction, and the library call that replaces it
// costs several times the counting loops it sits in. Functions marked with this are built
// twice, with and without the instruction, and the loader picks the one the processor runs.
// Clang takes the attribute only on a function's first declaration, so it builds one version;
// so do sanitizer builds, whose instrumented resolvers would run before the sanitizer starts.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__POPCNT__) &&     \
    !defined(__SANITIZE_THREAD__) && !defined(__SANITIZE_ADDRESS__)
#define QUORVEX_POPCOUNT_CLONES __attribute__((target_clones("popcnt", "default")))
#else
#define QUORVEX_POPCOUNT_CLONES
#endif

// Loops that vectorize well with AVX-512 (64-bit multiplies and conversions between doubles
// and 64-bit integers) are built for that level too, where the processor has it.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__AVX512DQ__) &&   \
    !defined(__SANITIZE_THREAD__) && !defined(__SANITIZE_ADDRESS__)
#define QUORVEX_WIDE_VECTOR_CLONES __attribute__((target_clones("arch=x86-64-v4", "default")))
#else
#define QUORVEX_WIDE_VECTOR_CLONES
#endif
