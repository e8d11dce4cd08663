#pragma once
// KOVRA_VECTOR_CLONES before a pixel loop builds it once per x86-64 level (v3: AVX2, v2: SSE4.2,
// and the baseline every x86-64 runs); the program picks the best one for the processor when it
// starts. Elsewhere, or without the compiler's support, the loop is built once as usual.
// KOVRA_CLONE_INLINE on the loop's helpers puts them inside every version, built for its level.
// KOVRA_EXACT_CLONES builds a loop for x86-64-v2 and the baseline only: the v3 level would fuse
// multiplies and adds, so floating-point sums would round differently from one processor to
// another.
// Under ThreadSanitizer the clones' resolvers run instrumented before the sanitizer's runtime is up
// and crash at start, so such builds make one version.

#if defined(__SANITIZE_THREAD__)
#define KOVRA_NO_VECTOR_CLONES 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KOVRA_NO_VECTOR_CLONES 1
#endif
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(KOVRA_NO_VECTOR_CLONES)
#define KOVRA_VECTOR_CLONES __attribute__((target_clones("arch=x86-64-v3", "arch=x86-64-v2", "default")))
#define KOVRA_EXACT_CLONES __attribute__((target_clones("arch=x86-64-v2", "default")))
#else
#define KOVRA_VECTOR_CLONES
#define KOVRA_EXACT_CLONES
#endif

#if defined(__GNUC__) || defined(__clang__)
#define KOVRA_CLONE_INLINE inline __attribute__((always_inline))
#else
#define KOVRA_CLONE_INLINE inline
#endif
