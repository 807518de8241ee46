// Minimiser time and result size on random functions of 4 to 15 variables.
// Counters: "cover_literals" of the chosen sum of products before factoring,
// "literals" of the factored named expression the minimiser gives, and for
// up to 6 variables "exact_min_sop", the literal count of a minimum sum of
// products found by exhaustive search, so the cover's quality can be judged
// beside it (the minimiser's result is factored, so it may be below).
#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "synthesis/logicminimizer.h"

namespace {

// A random function: each minterm is ON with probability `on` / `outOf`, at
// least one.
std::vector<unsigned> randomMinterms(int n, quint32 seed, quint32 on = 1, quint32 outOf = 4)
{
    QRandomGenerator random(seed);
    std::vector<unsigned> minterms;
    for (unsigned m = 0; m < (1u << n); ++m)
        if (random.bounded(outOf) < on)
            minterms.push_back(m);
    if (minterms.empty())
        minterms.push_back(0);
    return minterms;
}

QString inputOf(const std::vector<unsigned>& minterms, int n)
{
    QString input = QStringLiteral(":%1:").arg(n);
    for (int i = 0; i < n; ++i)
        input += QChar('a' + i) + QStringLiteral("/");
    input += QStringLiteral(":%1:").arg(minterms.size());
    for (unsigned m : minterms)
        input += QString::number(m, 2).rightJustified(n, '0') + '/';
    return input + ':';
}

int literalsOf(const QString& expression)
{
    return int(std::count_if(expression.begin(), expression.end(), [](QChar c) { return c.isLetter(); }));
}

// Minimum literal count of a sum of products for the function, by exhaustive
// search over its implicants: cubes are (care mask, value) pairs.
struct Cube {
    unsigned care;
    unsigned value;
    int literals;
    uint64_t covers; // minterms covered, as bits (n <= 6)
};

int exactMinimumSop(const std::vector<unsigned>& minterms, int n)
{
    uint64_t on = 0;
    for (unsigned m : minterms)
        on |= uint64_t(1) << m;
    const unsigned all = (1u << n) - 1;
    std::vector<Cube> implicants;
    for (unsigned care = 0; care <= all; ++care) {
        for (unsigned value = care;; value = (value - 1) & care) {
            uint64_t covers = 0;
            for (unsigned m = 0; m <= all; ++m)
                if ((m & care) == value)
                    covers |= uint64_t(1) << m;
            if ((covers & ~on) == 0)
                implicants.push_back({care, value, __builtin_popcount(care), covers});
            if (value == 0)
                break;
        }
    }
    // Only prime implicants can be in a minimum cover.
    std::vector<Cube> primes;
    for (const Cube& c : implicants) {
        const bool contained = std::any_of(implicants.begin(), implicants.end(), [&](const Cube& d) {
            return d.covers != c.covers && (c.covers & ~d.covers) == 0;
        });
        if (!contained)
            primes.push_back(c);
    }
    int best = 1 << 30;
    std::function<void(uint64_t, int)> search = [&](uint64_t left, int cost) {
        if (cost >= best)
            return;
        if (left == 0) {
            best = cost;
            return;
        }
        // Branch on the uncovered minterm with the fewest primes.
        const int m = __builtin_ctzll(left);
        for (const Cube& p : primes)
            if ((p.covers >> m) & 1u)
                search(left & ~p.covers, cost + p.literals);
    };
    search(on, 0);
    return best;
}

void BM_Minimise(benchmark::State& state)
{
    const int n = int(state.range(0));
    const std::vector<unsigned> minterms = randomMinterms(n, quint32(1000 + n));
    const QString input = inputOf(minterms, n);
    QString result;
    for (auto _ : state) {
        CLogicMinimizer minimizer;
        result = minimizer.Minimise(input, 0);
        benchmark::DoNotOptimize(result);
    }
    CLogicMinimizer::Stages stages;
    CLogicMinimizer once;
    once.SetStageRecorder(&stages);
    once.Minimise(input, 0);
    state.counters["cover_literals"] =
        double(std::count_if(stages.cover.begin(), stages.cover.end(), [](QChar c) { return c == '0' || c == '1'; }));
    state.counters["terms"] = double(minterms.size());
    state.counters["literals"] = literalsOf(result);
    if (n <= 6)
        state.counters["exact_min_sop"] = exactMinimumSop(minterms, n);
}

// The sizes a user meets: 30 % of the minterms on, 8, 12 and 15 variables.
void BM_MinimiseThirtyPercent(benchmark::State& state)
{
    const int n = int(state.range(0));
    const std::vector<unsigned> minterms = randomMinterms(n, quint32(3000 + n), 3, 10);
    const QString input = inputOf(minterms, n);
    for (auto _ : state) {
        CLogicMinimizer minimizer;
        benchmark::DoNotOptimize(minimizer.Minimise(input, 0));
    }
    state.counters["terms"] = double(minterms.size());
}

} // namespace

BENCHMARK(BM_Minimise)->DenseRange(4, 15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MinimiseThirtyPercent)->Arg(8)->Arg(12)->Arg(15)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
