/*
 * Keeps the data of all palettes in one constant table and answers every lookup from it. Lookups
 * by palette use the enum value as an index through row, while a lookup by name searches the
 * table. JSON uses the same names in both directions, so a renamed row changes what is written and
 * what can be read back.
 */
#include "kit/Design/VornProductPalette.hpp"

namespace vorn {
namespace {

// The colours stand as red, green and blue bytes in hex, and rgb repeats the three ground stops as
// fractions: deepViolet's 0x46 is 70, and 70 / 255 gives 0.275. A changed stop has to be changed
// in both places.
struct PaletteRow {
    VornProductPalette palette;
    std::string_view name;
    std::uint32_t topLeft, middle, bottomRight, accent;
    std::array<VornRGBTriple, 3> rgb;
};

// The rows must keep the order of the enum's cases: deepCyan has the value 8 and reads the ninth
// row.
constexpr std::array<PaletteRow, 9> rows{{
    {VornProductPalette::deepViolet,
     "deepViolet",
     0x462A7D,
     0x311F59,
     0x1D133B,
     0xA98BFF,
     {{{0.275, 0.165, 0.49}, {0.192, 0.122, 0.349}, {0.114, 0.075, 0.231}}}},
    {VornProductPalette::deepCrimson,
     "deepCrimson",
     0x7A2248,
     0x4A1634,
     0x240D1D,
     0xFF6B9D,
     {{{0.478, 0.133, 0.282}, {0.29, 0.086, 0.204}, {0.141, 0.051, 0.114}}}},
    {VornProductPalette::deepAmber,
     "deepAmber",
     0x783C1E,
     0x4A2515,
     0x24130C,
     0xFFA95C,
     {{{0.471, 0.235, 0.118}, {0.29, 0.145, 0.082}, {0.141, 0.075, 0.047}}}},
    {VornProductPalette::deepEmerald,
     "deepEmerald",
     0x156256,
     0x103F3D,
     0x0B2124,
     0x47E6C1,
     {{{0.082, 0.384, 0.337}, {0.063, 0.247, 0.239}, {0.043, 0.129, 0.141}}}},
    {VornProductPalette::deepCobalt,
     "deepCobalt",
     0x1D4E89,
     0x16335E,
     0x0D1C38,
     0x5CC4FF,
     {{{0.114, 0.306, 0.537}, {0.086, 0.2, 0.369}, {0.051, 0.11, 0.22}}}},
    {VornProductPalette::deepIndigo,
     "deepIndigo",
     0x24347A,
     0x182356,
     0x0D1433,
     0x7CA4FF,
     {{{0.141, 0.204, 0.478}, {0.094, 0.137, 0.337}, {0.051, 0.078, 0.2}}}},
    {VornProductPalette::deepAbyss,
     "deepAbyss",
     0x1F4A5C,
     0x153445,
     0x0C1F2B,
     0x66D9EF,
     {{{0.122, 0.29, 0.361}, {0.082, 0.204, 0.271}, {0.047, 0.122, 0.169}}}},
    {VornProductPalette::deepCoral,
     "deepCoral",
     0x6E1F63,
     0x471645,
     0x240B26,
     0xF472D0,
     {{{0.431, 0.122, 0.388}, {0.278, 0.086, 0.271}, {0.141, 0.043, 0.149}}}},
    {VornProductPalette::deepCyan,
     "deepCyan",
     0x0D5668,
     0x0B3A4A,
     0x07202B,
     0x38E8FF,
     {{{0.051, 0.337, 0.408}, {0.043, 0.227, 0.29}, {0.027, 0.125, 0.169}}}},
}};

// The palette must be one of the declared cases, as the index is not checked.
const PaletteRow& row(VornProductPalette palette) { return rows[static_cast<std::size_t>(palette)]; }

}  // namespace

const std::array<VornProductPalette, 9>& allProductPalettes() {
    // Filled on the first call, in table order, and shared by later calls.
    static const std::array<VornProductPalette, 9> all = [] {
        std::array<VornProductPalette, 9> out{};
        for (std::size_t i = 0; i < rows.size(); ++i) out[i] = rows[i].palette;
        return out;
    }();
    return all;
}

// The view points to a string literal, so it stays valid for the whole process.
std::string_view rawValue(VornProductPalette palette) { return row(palette).name; }

std::optional<VornProductPalette> productPaletteFromRawValue(std::string_view raw) {
    for (const auto& r : rows)
        if (r.name == raw) return r.palette;
    return std::nullopt;
}

VornGroundStops groundStops(VornProductPalette palette) {
    const auto& r = row(palette);
    return {VornColor::fromHex(r.topLeft, 1), VornColor::fromHex(r.middle, 1), VornColor::fromHex(r.bottomRight, 1)};
}

VornColor accentColor(VornProductPalette palette) { return VornColor::fromHex(row(palette).accent, 1); }

std::array<VornRGBTriple, 3> rgbStops(VornProductPalette palette) { return row(palette).rgb; }

void to_json(nlohmann::json& json, VornProductPalette palette) { json = std::string(rawValue(palette)); }

void from_json(const nlohmann::json& json, VornProductPalette& palette) {
    // A value that is not a string already throws here. The palette is assigned only after both
    // checks, so a failure leaves it as it was.
    const auto parsed = productPaletteFromRawValue(json.get<std::string>());
    if (!parsed) throw nlohmann::json::other_error::create(501, "unknown product palette", &json);
    palette = *parsed;
}

}  // namespace vorn
