#pragma once

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

// Flush-to-zero and denormals-are-zero for the current scope, where the
// processor has them: codes that are subnormal floats must not care.
class FlushMode
{
public:
    explicit FlushMode(bool on)
    {
#if defined(__SSE__)
        saved = _mm_getcsr();
        if (on)
            _mm_setcsr(saved | 0x8040);
#else
        (void)on;
#endif
    }
    ~FlushMode()
    {
#if defined(__SSE__)
        _mm_setcsr(saved);
#endif
    }
    FlushMode(const FlushMode&) = delete;
    FlushMode& operator=(const FlushMode&) = delete;

private:
    unsigned saved = 0;
};
