/*
 * Holds the fixed list of accent colours with their English and Turkish names, built on the first
 * call and shared by reference afterwards.
 */
#include "core/Services/KavoAccentSwatch.hpp"

namespace vorn {

const std::vector<KavoAccentSwatch>& KavoAccentSwatch::all() {
    // The colour doubles as the id, so a new entry needs a value not yet in the list.
    static const std::vector<KavoAccentSwatch> swatches = {
        {0x25D366, "WhatsApp Green", "WhatsApp Yeşili"},
        {0x2AABEE, "Telegram Sky", "Telegram Mavisi"},
        {0x8B5CF6, "Messenger Violet", "Messenger Moru"},
        {0xE1306C, "Instagram Pink", "Instagram Pembesi"},
        {0x5865F2, "Discord Indigo", "Discord Çivit"},
        {0xE01E5A, "Slack Crimson", "Slack Kırmızısı"},
        {0xEA4335, "Gmail Red", "Gmail Kırmızısı"},
        {0xF59E0B, "Work Amber", "İş Kehribarı"},
        {0x10B981, "Emerald", "Zümrüt"},
        {0x06B6D4, "Deep Cyan", "Camgöbeği"},
        {0xF97316, "Tangerine", "Turuncu"},
        {0x0A66C2, "Ocean Blue", "Okyanus Mavisi"},
    };
    return swatches;
}

}  // namespace vorn
