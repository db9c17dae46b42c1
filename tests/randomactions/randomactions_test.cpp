// Long random sequences of user actions across the whole program, on small maps that link to
// each other, every command chosen through the menu bar; the rules checked after every action
// are listed in actionrun.h. Each run plays several seeds, new ones each time (from the clock),
// printed at the start; a failing seed is printed with the shortest action list found that
// still fails. An action that does not end (a hang) is reported with its seed and the list up
// to it by a watchdog, which then ends the test program.
//
// TERRAVEX_RANDOM_SEED replays one seed; TERRAVEX_RANDOM_SEEDS sets how many seeds a run takes
// (default 4) and TERRAVEX_RANDOM_ACTIONS the actions of each (default 700).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/randomactions/actionrun.h"

using namespace randomactions;

namespace {

// Watches the actions being played; one that takes longer than the limit is a hang, which no
// shrinking can replay inside this process.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit) : limit_(limit), thread_([this] { Watch(); }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    // Action `index` of `seed`'s list begins.
    void Begin(std::uint32_t seed, std::size_t index, const std::vector<Action>& actions) {
        std::lock_guard lock(mutex_);
        seed_ = seed;
        index_ = index;
        actions_ = &actions;
        ++generation_;
    }

private:
    void Watch() {
        std::unique_lock lock(mutex_);
        while (!done_) {
            const std::uint64_t seen = generation_;
            if (wake_.wait_for(lock, limit_, [&] { return done_ || generation_ != seen; }))
                continue;
            if (!actions_)
                continue;
            std::ostringstream out;
            out << "[ RANDOM   ] HANG: seed " << seed_ << ", action " << index_ << " "
                << Describe((*actions_)[index_]) << " did not end within " << limit_.count()
                << " s. Replay: TERRAVEX_RANDOM_SEED=" << seed_
                << " TERRAVEX_RANDOM_ACTIONS=" << index_ + 1 << "\n";
            for (std::size_t i = 0; i <= index_; ++i)
                out << "  " << Describe((*actions_)[i]) << "\n";
            std::cerr << out.str() << std::flush;
            std::_Exit(1);
        }
    }

    std::chrono::seconds limit_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::uint64_t generation_ = 0;
    std::uint32_t seed_ = 0;
    std::size_t index_ = 0;
    const std::vector<Action>* actions_ = nullptr;
    std::thread thread_;
};

Watchdog* g_watchdog = nullptr;

std::string PlayFresh(std::uint32_t seed, const std::vector<Action>& actions,
                      std::size_t* failed_at = nullptr, RunStats* stats = nullptr) {
    ActionRun run;
    std::string failure = run.Play(actions, failed_at, [&](std::size_t index) {
        if (g_watchdog)
            g_watchdog->Begin(seed, index, actions);
    });
    if (stats)
        *stats += run.stats();
    return failure;
}

// Drops pieces of the failing list, halving the piece, for as long as it still fails.
std::vector<Action> Shrink(std::uint32_t seed, std::vector<Action> actions, int budget) {
    for (std::size_t piece = std::max<std::size_t>(actions.size() / 2, 1); budget > 0; piece /= 2) {
        for (std::size_t at = 0; at < actions.size() && budget > 0;) {
            std::vector<Action> shorter = actions;
            shorter.erase(shorter.begin() + static_cast<std::ptrdiff_t>(at),
                          shorter.begin() +
                              static_cast<std::ptrdiff_t>(std::min(at + piece, shorter.size())));
            --budget;
            std::size_t failed_at = 0;
            if (!PlayFresh(seed, shorter, &failed_at).empty()) {
                shorter.resize(std::min(shorter.size(), failed_at + 1));
                actions = std::move(shorter);
            } else {
                at += piece;
            }
        }
        if (piece == 1)
            break;
    }
    return actions;
}

std::uint32_t FromEnvironment(const char* name, std::uint32_t fallback) {
    const char* text = std::getenv(name);
    return text && *text ? static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10)) : fallback;
}

// The seeds of this run: the one asked for, or new ones from the clock.
std::vector<std::uint32_t> Seeds() {
    if (const char* one = std::getenv("TERRAVEX_RANDOM_SEED"); one && *one)
        return {static_cast<std::uint32_t>(std::strtoul(one, nullptr, 10))};
    const std::uint32_t count =
        std::max<std::uint32_t>(FromEnvironment("TERRAVEX_RANDOM_SEEDS", 4), 1);
    std::seed_seq clock{
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())};
    std::vector<std::uint32_t> seeds(count);
    clock.generate(seeds.begin(), seeds.end());
    for (std::uint32_t& seed : seeds)
        seed %= 1000000000u;
    return seeds;
}

TEST(RandomActions, NoSequenceBreaksTheProgramOrItsFiles) {
    const std::vector<std::uint32_t> seeds = Seeds();
    const std::uint32_t count = FromEnvironment("TERRAVEX_RANDOM_ACTIONS", 700);
    std::ostringstream listed;
    for (const std::uint32_t seed : seeds)
        listed << " " << seed;
    std::cout << "[ RANDOM   ] " << count << " actions from each of the seeds" << listed.str()
              << " (TERRAVEX_RANDOM_SEED=N replays one)\n"
              << std::flush;
    Watchdog watchdog(std::chrono::seconds(30));
    g_watchdog = &watchdog;
    RunStats all;
    for (const std::uint32_t seed : seeds) {
        std::vector<Action> actions = RandomActions(seed, count);
        std::size_t failed_at = 0;
        RunStats stats;
        const std::string failure = PlayFresh(seed, actions, &failed_at, &stats);
        all += stats;
        std::cout << "[ RANDOM   ] seed " << seed << ": " << stats.stored << " stored, "
                  << stats.loaded << " loaded for change, " << stats.deleted << " deleted, "
                  << stats.compactions << " compactions, " << stats.switches << " map switches, "
                  << stats.type_changes << " type changes (" << stats.type_refusals << " refused), "
                  << stats.overlays_saved << " overlays saved, " << stats.overlays_loaded
                  << " loaded (" << stats.items_left_out << " items left out), " << stats.prints
                  << " prints written, " << stats.prints_aborted << " aborted, " << stats.keys
                  << " keys, " << stats.boxes << " message boxes, " << stats.greyed
                  << " greyed menu items not chosen\n"
                  << std::flush;
        if (failure.empty())
            continue;
        actions.resize(std::min(actions.size(), failed_at + 1));
        const std::vector<Action> shortest = Shrink(seed, actions, 300);
        std::ostringstream list;
        for (const Action& action : shortest)
            list << "  " << Describe(action) << "\n";
        ADD_FAILURE() << "seed " << seed << ": " << failure << "\nshortest failing list ("
                      << shortest.size() << " actions): " << PlayFresh(seed, shortest) << "\n"
                      << list.str();
    }
    g_watchdog = nullptr;
    // Runs that never store, switch, compact or load an overlay would check nothing of what
    // they are for.
    EXPECT_GT(all.stored, 0);
    EXPECT_GT(all.switches, 0);
    EXPECT_GT(all.compactions, 0);
    EXPECT_GT(all.overlays_loaded, 0);
}

}  // namespace
