#pragma once
// The explicit time loop shared by every kernel. Only two rows per species live at a time;
// the rows and elements a caller asks for are copied out as the loop passes them, so memory
// does not grow with the number of time steps and the values are those of keeping every row.

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/base/Error.h"
#include "core/sim/Program.h"
#include "core/sim/SimResult.h"

namespace quorvex::sim {

// Rows of one species (pointers into the loop's two buffers).
template <std::size_t S>
using RowSet = std::array<double*, S>;

struct NoChemistry {
    template <std::size_t S>
    void operator()(const RowSet<S>&, std::size_t) const {}
};

// Runs the loop over plist. boundary(E, c0, J) fills the surface fluxes J from the element-0
// values c0 and returns the current; chemistry(rows, kmax) acts on each freshly diffused row.
template <std::size_t S, typename Boundary, typename Chemistry>
KernelOutput run_step_loop(const std::array<const char*, S>& names, const std::array<double, S>& bulk,
                           const std::array<double, S>& D, std::span<const double> plist, double dt, double dx,
                           int kmax, const ProfileRequest& request, Boundary&& boundary, Chemistry&& chemistry) {
    if (plist.empty()) throw Error("potential program is empty");
    // Every kernel divides by the spacing in its first step; zero would give NaN currents.
    if (dx == 0) throw Error("float division by zero");
    if (kmax < 2) throw Error("the grid needs at least two volume elements");
    const std::size_t m_total = plist.size() - 1;
    const auto K = static_cast<std::size_t>(kmax);
    for (std::size_t k : request.elements)
        if (k >= K) throw Error("requested element is outside the grid");

    KernelOutput out;
    out.meta = {dt, dx, kmax, static_cast<long long>(m_total)};
    out.I.resize(m_total + 1);
    out.species.resize(S);
    for (std::size_t s = 0; s < S; ++s) {
        auto& sp = out.species[s];
        sp.name = names[s];
        sp.rows.assign(request.rows.size(), {});
        sp.elements.assign(request.elements.size(), {});
        for (auto& column : sp.elements) column.reserve(m_total + 1);
        if (request.surface_fluxes) sp.surface_flux.reserve(m_total + 1);
    }

    // Requested rows in time order, each with the slot it fills.
    std::vector<std::pair<std::size_t, std::size_t>> wanted_rows;
    for (std::size_t i = 0; i < request.rows.size(); ++i)
        if (request.rows[i] <= m_total) wanted_rows.emplace_back(request.rows[i], i);
    std::sort(wanted_rows.begin(), wanted_rows.end());
    auto next_row = wanted_rows.begin();

    std::vector<double> buffer(2 * S * K);
    RowSet<S> cur{}, nxt{};
    for (std::size_t s = 0; s < S; ++s) {
        cur[s] = buffer.data() + s * K;
        nxt[s] = buffer.data() + (S + s) * K;
        std::fill(cur[s], cur[s] + K, bulk[s]);
    }
    std::array<double, S> lambda{};
    for (std::size_t s = 0; s < S; ++s) {
        lambda[s] = D[s] * dt / (dx * dx);
        if (!stable_diffusion(lambda[s])) out.unstable.push_back({names[s], D[s], lambda[s]});
    }

    auto record_rows = [&](std::size_t m) {
        for (; next_row != wanted_rows.end() && next_row->first == m; ++next_row)
            for (std::size_t s = 0; s < S; ++s) out.species[s].rows[next_row->second].assign(cur[s], cur[s] + K);
    };

    std::array<double, S> c0{}, J{};
    record_rows(0);
    RunControl* control = request.control;
    for (std::size_t m = 0;; ++m) {
        // A few hundred steps between checks keep the atomics out of the inner loop's cost.
        if (control && m % 128 == 0) {
            if (control->cancel.load(std::memory_order_relaxed)) throw RunCancelled();
            control->progress.store(static_cast<double>(m) / static_cast<double>(m_total + 1),
                                    std::memory_order_relaxed);
        }
        for (std::size_t s = 0; s < S; ++s) c0[s] = cur[s][0];
        out.I[m] = boundary(plist[m], c0, J);
        for (std::size_t s = 0; s < S; ++s) {
            auto& sp = out.species[s];
            if (request.surface_fluxes) sp.surface_flux.push_back(J[s]);
            for (std::size_t i = 0; i < request.elements.size(); ++i)
                sp.elements[i].push_back(cur[s][request.elements[i]]);
        }
        if (m == m_total) break;
        for (std::size_t s = 0; s < S; ++s) {
            const double* __restrict o = cur[s];
            double* __restrict n = nxt[s];
            const double lam = lambda[s];
            // Element 0 as _simcv_ck1, the interior as _simcv_ck0, with D·dt/dx² taken once.
            n[0] = o[0] + lam * (o[1] - o[0]) + J[s] * dt / dx;
            for (std::size_t k = 1; k + 1 < K; ++k) n[k] = o[k] + lam * (o[k + 1] - 2 * o[k] + o[k - 1]);
            n[K - 1] = o[K - 1];
        }
        chemistry(nxt, K);
        std::swap(cur, nxt);
        record_rows(m + 1);
    }
    return out;
}

}  // namespace quorvex::sim
