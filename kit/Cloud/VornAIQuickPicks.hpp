#pragma once

#include "kit/Cloud/VornUnifiedModelRowItem.hpp"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// The rows behind the four quick-pick tiles and the name of the model in use. A tile whose
// candidates match no row has no row and is left out.
struct VornAIQuickPicks {
    static constexpr std::array<std::string_view, 3> autoCandidates = {"quillmere/quillmere-auto", "quillmere-auto",
                                                                       "openai/gpt-5-mini"};
    static constexpr std::array<std::string_view, 2> fastCandidates = {"openai/gpt-5-mini", "google/gemini-2.5-flash"};
    static constexpr std::array<std::string_view, 3> capableCandidates = {"anthropic/claude-sonnet-4-5", "openai/gpt-5",
                                                                          "google/gemini-2.5-pro"};
    static constexpr std::array<std::string_view, 3> localFallbackCandidates = {"ollama/qwen3:8b", "ollama/llama3.2",
                                                                                "ollama/gemma3:12b"};
    // Shown when the configured model is empty and no row is selected.
    static constexpr std::string_view fallbackActiveName = "Quillmere Auto";

    std::optional<VornUnifiedModelRowItem> autoRow;
    std::optional<VornUnifiedModelRowItem> fastRow;
    std::optional<VornUnifiedModelRowItem> capableRow;
    // The first installed local row, else the first fallback candidate found.
    std::optional<VornUnifiedModelRowItem> localRow;

    static VornAIQuickPicks pick(const std::vector<VornUnifiedModelRowItem>& rows);
    // The earliest candidate that names a row by id or model id, letter case aside, wins.
    static std::optional<VornUnifiedModelRowItem> firstRow(std::span<const std::string_view> candidates,
                                                           const std::vector<VornUnifiedModelRowItem>& rows);
    // The first selected row's name; else the configured model as stored; else the fallback name.
    static std::string activeModelName(const std::vector<VornUnifiedModelRowItem>& rows,
                                       const std::string& configuredModel);
};

}  // namespace vorn
