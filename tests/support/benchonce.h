#pragma once

#include <QtGlobal>

// Benchmarks measure the build users run. Where the build says so (the
// sanitizer build sets TESS_BENCH_ONCE in a benchmark's environment), a
// benchmark runs once on its smallest input: its results are checked as
// always, its figures mean nothing.
inline bool benchOnce()
{
    return qEnvironmentVariableIntValue("TESS_BENCH_ONCE") > 0;
}

// How many rounds a benchmark runs: TESS_BENCH_RUNS when set, one when it
// runs once, else its usual number.
inline int benchRuns(int usual)
{
    const int asked = qEnvironmentVariableIntValue("TESS_BENCH_RUNS");
    if (asked > 0)
        return asked;
    return benchOnce() ? 1 : usual;
}
