/*
 * Forwards earned titles to a single function pointer; a later SetEarner call replaces the earlier
 * one.
 */
#include "core/EarnedTitles.hpp"

namespace earned_titles {
namespace {
Earner g_earn = nullptr;
}  // namespace

bool SetEarner(Earner earn) {
    g_earn = earn;
    return true;
}

void Earn(World& world, const std::string& title) {
    if (g_earn) g_earn(world, title);
}

}  // namespace earned_titles
