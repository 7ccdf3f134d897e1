// C(n, k) for n <= 53 and k <= 5: the combination numbers that index hands
// and draws of the pack (the colex index of a set of cards), worked out once
// at compile time.
#pragma once

#include <cstdint>

namespace engine {

struct Binomials {
    uint32_t c[54][6] = {};
    constexpr Binomials() {
        for (int n = 0; n <= 53; ++n) {
            c[n][0] = 1;
            for (int k = 1; k <= 5; ++k) c[n][k] = n == 0 ? 0 : c[n - 1][k - 1] + c[n - 1][k];
        }
    }
};
inline constexpr Binomials binom;

}  // namespace engine
