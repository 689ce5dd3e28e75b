// Paints a picture for every texture the disc, trophy and upgrade catalogues name. Each disc
// gets its own design: the colours and the pattern come from the words of its name and
// description (a "red and white squares" disc is chequered red and white), and whatever the
// words leave open is decided by a hash of the disc's texture name, so the same catalogue
// always gives the same files.
//
// make_catalogue_textures <data folder> <output folder>
//   reads <data folder>/catalogue/{volisks,trophies,upgrades}.json and writes
//   <output folder>/<resource path>.png for each texture path.

#include <nlohmann/json.hpp>


#include "ContentKit.h"

#include <cctype>
#include <map>
#include <optional>
#include <sstream>

using Json = nlohmann::json;
using namespace kit;

namespace {

// ---------------------------------------------------------------------------------------------
// Reading a disc's words

std::vector<std::string> wordsOf(const std::string& text) {
    // Cuts the text into lower-case runs of letters and digits; everything else separates.
    // "Red-and-white, 2 spots" gives red, and, white, 2, spots.
    std::vector<std::string> words;
    std::string word;
    for (char ch : text) {
        // std::isalnum is undefined for negative values, which a plain char can hold for bytes
        // beyond ASCII.
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c)) {
            word.push_back(static_cast<char>(std::tolower(c)));
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    // The last word has no separator after it to push it in the loop.
    if (!word.empty()) words.push_back(word);
    return words;
}

// Compares whole words, so "stars" does not match "star" and both forms have to be listed where
// both are wanted.
bool hasWord(const std::vector<std::string>& words, std::initializer_list<const char*> any) {
    for (const auto& w : words) {
        for (const char* a : any) {
            if (w == a) return true;
        }
    }
    return false;
}

// The first number word in the text wins. Only the words listed here count: "3 spots" written with
// a digit gives the fallback, and "hundreds" becomes 40 as a figure for many.
int numberWord(const std::vector<std::string>& words, int fallback) {
    static const std::map<std::string, int> numbers = {{"two", 2},  {"three", 3}, {"four", 4},  {"five", 5},
                                                       {"six", 6},  {"seven", 7}, {"eight", 8}, {"hundreds", 40}};
    for (const auto& w : words) {
        const auto it = numbers.find(w);
        if (it != numbers.end()) return it->second;
    }
    return fallback;
}

// Colour words in the order they appear.
std::vector<Rgba> coloursOf(const std::vector<std::string>& words) {
    static const std::map<std::string, int> named = {
        {"green", 0x3fbf4a},     {"grass", 0x4cc046},   {"blue", 0x3f8fe8},     {"yellow", 0xffd21f},
        {"lemon", 0xfff05a},     {"red", 0xe8342e},     {"scarlet", 0xe0242c},  {"cherry", 0xd81b3c},
        {"pink", 0xff7eb6},      {"white", 0xffffff},   {"cream", 0xfff4d6},    {"black", 0x22232a},
        {"orange", 0xff8a1c},    {"peach", 0xffbc94},   {"purple", 0x8e44c9},   {"violet", 0x9b5de5},
        {"gold", 0xffc21a},      {"golden", 0xffc21a},  {"silver", 0xd6dde6},   {"tin", 0xc9d0d8},
        {"platinum", 0xe8ecf2},  {"chrome", 0xdfe6ee},  {"brown", 0x8a5a33},    {"leather", 0x7a4a2a},
        {"chocolate", 0x6b3e22}, {"wooden", 0xb07a45},  {"wood", 0xb07a45},     {"straw", 0xe8c66a},
        {"turquoise", 0x25c6c6}, {"cyan", 0x2fd6ee},    {"navy", 0x1c2e6b},     {"midnight", 0x18204d},
        {"grey", 0x8f9aa8},      {"iron", 0x4a4f58},    {"emerald", 0x1fae6a},  {"amber", 0xffb020},
        {"sand", 0xf0d08a},      {"parchment", 0xf2e0b0}, {"rust", 0xb5542c},   {"dusty", 0xd99a8a},
        {"lime", 0x9be03a},      {"mossy", 0x6c9a3a},   {"icy", 0xbfe8ff},      {"ice", 0xbfe8ff},
        {"snowy", 0xf4f9ff},     {"frost", 0xdff3ff},   {"fiery", 0xff5a1f},    {"flame", 0xff6a1a},
        {"coral", 0xff7a5c},     {"brass", 0xd9a441},   {"obsidian", 0x1b1620}, {"stormy", 0x4b3a78},
        {"jungle", 0x1f5e2e},    {"rubber", 0xff4f8b},  {"neon", 0xff3fb4},     {"rainbow", 0xff4f4f},
        {"dark", 0x2a2f3a},      {"pale", 0xeef4ff},    {"deep", 0x1f4fa8},     {"night", 0x1c2a5a},
    };
    std::vector<Rgba> out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const auto it = named.find(words[i]);
        if (it == named.end()) continue;
        Rgba c = rgb(it->second);
        // "pale blue", "dark green", "deep blue": the modifier changes the following colour.
        if ((words[i] == "pale" || words[i] == "dark" || words[i] == "deep") && i + 1 < words.size()) {
            // The modifiers are in the colour table themselves, so "dark" with no colour after it
            // still gives its own dark tone.
            const auto next = named.find(words[i + 1]);
            if (next != named.end() && words[i + 1] != "pale" && words[i + 1] != "dark") {
                const Rgba base = rgb(next->second);
                // Pale goes 55 percent of the way to white; dark multiplies the colour by 0.5 and
                // deep by 0.7.
                c = words[i] == "pale" ? mix(base, Rgba{1, 1, 1, 1}, 0.55f) : scale(base, words[i] == "dark" ? 0.5f : 0.7f);
                // Skips the colour word just used, so that "dark green" gives one colour and not
                // dark green followed by green.
                ++i;
            }
        }
        // "grass-green" or "cherry ... red" name one colour twice; keep the first.
        const bool repeated = std::any_of(out.begin(), out.end(), [&](const Rgba& o) {
            // The sum of the three channel differences, from 0 to 3. Grass against green gives
            // about 0.07 and cherry against red about 0.22, so those count as the same; red
            // against orange gives about 0.50 and both stay.
            return std::fabs(o.r - c.r) + std::fabs(o.g - c.g) + std::fabs(o.b - c.b) < 0.45f;
        });
        if (!repeated) out.push_back(c);
    }
    return out;
}

// The weights add up to 1, so white gives 1 and black 0. Green counts most because the eye is most
// sensitive to it.
float luminance(const Rgba& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// ---------------------------------------------------------------------------------------------
// Disc designs

enum class Pattern {
    // Each value has a case in facePattern, whose switch has no default: a new pattern without a
    // case would show the bare base colour. It also needs a rule or a fallback place in designFor
    // to be chosen.
    Plain, Rings, Stripes, WavyStripes, Checker, Wedges, Spiral, Dots, Stars, BigStar, StarRow, Snowflake,
    Wave, Rainbow, Cross, Saltire, Spokes, Flower, Bolt, Crescent, Scales, Pixels, Clouds, Ribbons, Mirrors,
};

// What facePattern and discPictures need to paint one disc. The patterns take what they need:
// Wedges and Rainbow have fixed palettes and ignore the colours here, though the rim still follows
// the design.
struct Design {
    Pattern pattern = Pattern::Plain;
    Rgba base, accent, third, rim;
    int count = 0;       // spots, stars, wedges, spokes...
    float turn = 0;      // rotation of the pattern, radians
    float scale = 1;     // size variation
};

// Name and description settle pattern, colours and count, and the hash of the texture name settles
// the rest. Rewording a description therefore keeps the disc's turn and scale, while a new texture
// name changes them.
Design designFor(const std::string& textureName, const std::string& name, const std::string& description) {
    // The name comes first, so its colours become base and accent before those of the description.
    // The space keeps its last word apart from the first word of the description.
    const auto words = wordsOf(name + " " + description);
    const std::uint32_t h = hashOf(textureName);
    Rng rng(h);
    Design d;

    struct Rule {
        // An initializer_list does not own its words. The rule table is static, so the arrays
        // behind the lists last as long as the table.
        std::initializer_list<const char*> words;
        Pattern pattern;
    };
    // The first rule that matches wins; the more specific words come first.
    static const Rule rules[] = {
        {{"mirrors", "prism", "faceted", "disco"}, Pattern::Mirrors},
        {{"rainbow"}, Pattern::Rainbow},
        {{"snowflake", "flake"}, Pattern::Snowflake},
        {{"beach"}, Pattern::Wedges},
        {{"zebra", "tiger"}, Pattern::WavyStripes},
        {{"squares", "checkered", "check"}, Pattern::Checker},
        {{"bullseye", "target", "lighthouse", "rings", "lasso"}, Pattern::Rings},
        {{"row"}, Pattern::StarRow},
        {{"stars", "sparkles"}, Pattern::Stars},
        {{"star", "ace", "crown", "compass"}, Pattern::BigStar},
        {{"bolt", "thunderbolt", "fuse"}, Pattern::Bolt},
        {{"crescent", "moon", "horseshoe"}, Pattern::Crescent},
        {{"cross", "lifeguard"}, Pattern::Cross},
        {{"x", "crossed"}, Pattern::Saltire},
        {{"spokes", "wheel", "wheels", "rowel", "carousel"}, Pattern::Spokes},
        {{"petals", "flower", "daisy", "rose", "plume", "feathers", "peacock", "phoenix", "eagle", "wings"}, Pattern::Flower},
        {{"scales", "blocks", "staves", "planks", "spines"}, Pattern::Scales},
        {{"pixel", "scoreboard", "arcade", "ticket"}, Pattern::Pixels},
        {{"spiral", "spirals", "swirl", "swirling", "whirlwind", "coils", "coiled", "serpent", "tentacles"}, Pattern::Spiral},
        {{"wave", "curling", "surf", "slope", "dune", "hill", "avalanche"}, Pattern::Wave},
        {{"ribbons", "trail", "trails", "tail", "streak", "streaks", "tracks", "layers", "flavours"}, Pattern::Ribbons},
        {{"stripes", "striped", "stripy", "stripe", "bands", "dusk", "sunset"}, Pattern::Stripes},
        {{"clouds", "gas", "cloud", "steaming", "powder", "pond", "pool", "sea", "water", "sky", "sand"}, Pattern::Clouds},
        {{"spots", "dots", "seeds", "pebbles", "nuggets", "bubble", "lights", "cherries", "sprinkle", "bumpers",
          "ducklings", "eyes", "pearl", "ball"}, Pattern::Dots},
    };
    bool matched = false;
    for (const auto& rule : rules) {
        // The order of the table decides between several matches: "a row of stars" becomes StarRow
        // because "row" stands before "stars", and "zebra stripes" becomes WavyStripes and not
        // Stripes.
        if (hasWord(words, rule.words)) {
            d.pattern = rule.pattern;
            matched = true;
            break;
        }
    }
    if (!matched) {
        static const Pattern fallbacks[] = {Pattern::Rings, Pattern::Stripes, Pattern::Dots, Pattern::Spiral, Pattern::Plain};
        // The modulo must equal the number of fallbacks. Changing the list gives new patterns to
        // discs whose words match no rule.
        d.pattern = fallbacks[h % 5u];
    }

    auto colours = coloursOf(words);
    // From 0 to 359. The steps below add up to 180, so hsl is handed values up to 539.
    const float hue = static_cast<float>(h % 360u);
    if (colours.empty()) colours.push_back(hsl(hue, 0.75f, 0.55f));
    if (colours.size() < 2) {
        // One colour named: pair it with white or a bright complement, whichever stands out.
        const Rgba& c = colours[0];
        // c refers into the vector that the next line grows. The new colour is worked out before
        // the push and c is not used after it, when the reference may be dangling.
        const float lum = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
        colours.push_back(lum > 0.7f ? hsl(hue + 180.0f, 0.8f, 0.45f) : Rgba{1, 1, 1, 1});
    }
    if (colours.size() < 3) colours.push_back(hsl(hue + 120.0f, 0.8f, 0.6f));
    d.base = colours[0];
    d.accent = colours[1];
    // The pattern must read: an accent too close to the face in brightness gives way to white
    // (on dark faces) or a deep complement (on light ones).
    const float distance = std::fabs(d.base.r - d.accent.r) + std::fabs(d.base.g - d.accent.g) + std::fabs(d.base.b - d.accent.b);
    // Brightness difference plus a quarter of the colour difference. White on silver gives about
    // 0.14 + 0.10 = 0.24 and is replaced; white on yellow gives about 0.20 + 0.26 = 0.46 and
    // stays.
    if (std::fabs(luminance(d.base) - luminance(d.accent)) + 0.25f * distance < 0.3f) {
        d.accent = luminance(d.base) > 0.6f ? hsl(hue + 180.0f, 0.8f, 0.4f) : Rgba{1, 1, 1, 1};
    }
    d.third = colours[2];
    d.rim = scale(d.base, 0.72f);
    // A face this dark would have a rim darker still, so the rim is taken mostly from the accent
    // instead. Black, at about 0.14, falls under this. It uses the accent after the contrast step
    // above, so the order matters.
    if (0.3f * d.base.r + 0.59f * d.base.g + 0.11f * d.base.b < 0.25f) d.rim = mix(d.accent, d.base, 0.4f);
    // Zero means that no number was named, and each pattern that counts then uses its own default.
    d.count = numberWord(words, 0);
    // The generator gives its values in sequence, so a new draw placed before these two would
    // change the look of existing discs.
    d.turn = rng.range(0.0f, 2.0f * PI);
    d.scale = rng.range(0.85f, 1.15f);
    return d;
}

// Unlike std::fmod it stays in 0..1 for negative values: -0.25 gives 0.75. Without that the
// repeating patterns would change at the middle of the disc.
float fract(float x) { return x - std::floor(x); }

// Colour of the face (inside the rim) at u, v (-1..1, the face radius is about 0.86).
Rgba facePattern(const Design& d, float u, float v, float pixel) {
    // `pixel` is the width of one pixel in u, v. cover takes a signed distance, negative inside
    // the shape, and uses that width to soften the edge.
    const float r = len(u, v);
    const float a = std::atan2(v, u);
    // The position turned by d.turn. Patterns built on cu and cv lie at a different angle from
    // disc to disc; BigStar, StarRow, Cross, Crescent and Rainbow use u and v and stay upright.
    const float cu = std::cos(d.turn) * u - std::sin(d.turn) * v;
    const float cv = std::sin(d.turn) * u + std::cos(d.turn) * v;
    Rgba c = d.base;
    switch (d.pattern) {
        case Pattern::Plain: {
            c = mix(d.base, scale(d.base, 1.15f), smoothstep(0.2f, 0.8f, r));
            // A thin accent ring from 0.59 to 0.65, so that even a plain disc shows its second
            // colour.
            c = mix(c, d.accent, cover(std::fabs(r - 0.62f) - 0.03f, pixel));
            break;
        }
        case Pattern::Rings: {
            // With scale between 0.85 and 1.15 this gives 3.4 to 4.6 bands across the face. Half
            // of each band is accent, where f lies between 0.25 and 0.75. The pixel width below is
            // multiplied by the same factor as r, or the edges would be too sharp.
            const float bands = 4.0f * d.scale;
            const float f = fract(r / 0.86f * bands);
            c = mix(d.base, d.accent, cover(std::fabs(f - 0.5f) - 0.25f, pixel * bands / 0.86f));
            break;
        }
        case Pattern::Stripes: {
            const float f = fract(cv * 2.2f * d.scale);
            // The accent takes 44 percent of each period, and the third colour is laid over its
            // middle tenth.
            const float k = cover(std::fabs(f - 0.5f) - 0.22f, pixel * 2.2f);
            c = mix(d.base, d.accent, k);
            c = mix(c, d.third, cover(std::fabs(f - 0.5f) - 0.05f, pixel * 2.2f) * 0.8f);
            break;
        }
        case Pattern::WavyStripes: {
            const float w = cu * 3.0f + 0.18f * std::sin(cv * 7.0f + cu * 2.0f);
            const float f = fract(w);
            // The half width swings between 0.12 and 0.28 along the stripe, so the stripes swell
            // and taper.
            c = mix(d.base, d.accent, cover(std::fabs(f - 0.5f) - 0.2f - 0.08f * std::sin(cv * 3.0f), pixel * 3.0f));
            break;
        }
        case Pattern::Checker: {
            const float n = 4.0f;
            // Each axis repeats every 0.5, half on and half off, which makes squares 0.25 wide. In
            // k, one axis on gives 1 + 0 - 0 = 1 and both on gives 1 + 1 - 2 = 0, so neighbouring
            // squares alternate.
            const float fu = fract(cu * n / 2.0f), fv = fract(cv * n / 2.0f);
            const float su = cover(std::fabs(fu - 0.5f) - 0.25f, pixel * n / 2.0f);
            const float sv = cover(std::fabs(fv - 0.5f) - 0.25f, pixel * n / 2.0f);
            const float k = su + sv - 2.0f * su * sv;  // soft exclusive or
            c = mix(d.base, d.accent, k);
            break;
        }
        case Pattern::Wedges: {
            static const int colours[] = {0xe8342e, 0xffffff, 0x2f8fe0, 0xffd21f, 0x35b84a, 0xff8a1c};
            // The angle plus PI plus the turn lies between 0 and 4 PI, so the sector runs up to 12
            // and the modulo folds it onto the six colours. With a = 0 and turn = PI the sector is
            // 6, which is colour 0 again.
            const float sector = (a + PI + d.turn) / (2.0f * PI) * 6.0f;
            const int i = static_cast<int>(std::floor(sector)) % 6;
            c = rgb(colours[(i + 6) % 6]);
            c = mix(c, Rgba{1, 1, 1, 1}, cover(r - 0.16f, pixel));
            break;
        }
        case Pattern::Spiral: {
            // Must be a whole number. The angle jumps by a full turn at the left side of the disc,
            // which shifts the sum below by `arms`; fract hides a whole step, but a fraction would
            // show as a seam.
            const float arms = 2.0f;
            const float f = fract((a + d.turn) / (2.0f * PI) * arms + r * 2.2f * d.scale);
            // Rises between 0.35 and 0.5 and falls between 0.75 and 0.9, so it is zero where fract
            // wraps and no hard edge appears there.
            const float k = smoothstep(0.35f, 0.5f, f) * (1.0f - smoothstep(0.75f, 0.9f, f));
            c = mix(d.base, d.accent, k);
            c = mix(c, d.accent, cover(r - 0.1f, pixel) * 0.9f);
            break;
        }
        case Pattern::Dots: {
            // numberWord gives 2 to 8, 40 or nothing, so of the named counts only "hundreds"
            // reaches the grid of small dots below.
            const int n = d.count > 0 ? d.count : 7;
            if (n <= 9) {
                // A few big spots on a ring around the centre (and one in the middle).
                Rng rng(static_cast<std::uint32_t>(n) * 977u);
                c = d.base;
                for (int i = 0; i < n; ++i) {
                    // From five spots on, the first one goes to the middle: seven spots make six
                    // on the ring and one in the centre.
                    const bool centre = n >= 5 && i == 0;
                    const float ang = d.turn + static_cast<float>(i) / static_cast<float>(centre ? n : n) * 2.0f * PI;
                    const float rad = centre ? 0.0f : 0.48f;
                    const float px = std::cos(ang) * rad, py = std::sin(ang) * rad;
                    // One draw per spot in a fixed order. The generator starts afresh from n for
                    // each pixel, so all pixels agree on the sizes; a draw that depended on the
                    // position would tear the spots apart.
                    const float size = (n <= 3 ? 0.22f : 0.13f) * rng.range(0.9f, 1.1f);
                    const float dist = len(u - px, v - py) - size;
                    c = mix(c, d.accent, cover(dist, pixel));
                    // A little highlight makes them round.
                    c = mix(c, Rgba{1, 1, 1, 1}, cover(len(u - px + size * 0.35f, v - py - size * 0.35f) - size * 0.25f, pixel) * 0.6f);
                }
            } else {
                const float g = 5.0f;
                const float gx = cu * g, gy = cv * g;
                // The cell number seeds the generator, so all pixels of a cell see the same dot.
                // Cells run from about -5 to 4; adding 50 keeps the value positive, because
                // converting a negative float to unsigned is undefined.
                const float ix = std::floor(gx), iy = std::floor(gy);
                Rng rng(static_cast<std::uint32_t>((ix + 50) * 131 + (iy + 50)));
                const float ox = rng.range(0.3f, 0.7f), oy = rng.range(0.3f, 0.7f);
                // A radius of at most 0.22 around a centre between 0.3 and 0.7 stays inside the
                // cell. A dot that crossed the border would be cut off, since the next cell knows
                // nothing of it.
                const float dist = len(gx - ix - ox, gy - iy - oy) - rng.range(0.12f, 0.22f);
                c = mix(d.base, d.accent, cover(dist, pixel * g));
            }
            break;
        }
        case Pattern::Stars: {
            const float g = 4.5f;
            const float gx = cu * g, gy = cv * g;
            const float ix = std::floor(gx), iy = std::floor(gy);
            Rng rng(static_cast<std::uint32_t>((ix + 50) * 197 + (iy + 50)));
            const float ox = rng.range(0.3f, 0.7f), oy = rng.range(0.3f, 0.7f);
            // Follows the same rule as the dots: at most 0.28 around a centre at least 0.3 from
            // the cell's edges, so no star is clipped.
            const float size = rng.range(0.14f, 0.28f);
            const float dist = starDistance(gx - ix - ox, gy - iy - oy, size, size * 0.45f);
            c = mix(d.base, scale(d.base, 1.3f), smoothstep(0.9f, 0.0f, r) * 0.3f);
            c = mix(c, d.accent, cover(dist, pixel * g));
            break;
        }
        case Pattern::BigStar: {
            c = mix(d.base, scale(d.base, 0.8f), smoothstep(0.0f, 0.86f, r));
            const float dist = starDistance(u, v + 0.02f, 0.6f, 0.28f);
            // Painted from back to front: a darker outline 0.03 wider than the star, the star
            // itself, then a highlight 0.04 inside its edge. Another order would cover the smaller
            // shapes.
            c = mix(c, scale(d.accent, 0.7f), cover(dist - 0.03f, pixel));
            c = mix(c, d.accent, cover(dist, pixel));
            c = mix(c, Rgba{1, 1, 1, 1}, cover(dist + 0.04f, pixel) * smoothstep(-0.2f, 0.5f, v - u) * 0.35f);
            break;
        }
        case Pattern::StarRow: {
            c = d.base;
            for (int i = -1; i <= 1; ++i) {
                const float dist = starDistance(u - static_cast<float>(i) * 0.45f, v, 0.22f, 0.1f);
                c = mix(c, d.accent, cover(dist, pixel));
            }
            // A product of two covers is where both shapes overlap, here a short bar under the
            // stars: within 0.04 of v = -0.42 and within 0.5 of the middle.
            c = mix(c, d.third, cover(std::fabs(v + 0.42f) - 0.04f, pixel) * cover(std::fabs(u) - 0.5f, pixel));
            break;
        }
        case Pattern::Snowflake: {
            // Collects the nearest distance over all arms and twigs and paints once at the end.
            // Each line's half width is taken off before the minimum, so the arms can be thicker
            // (0.035) than the twigs (0.028).
            float best = 1e9f;
            for (int arm = 0; arm < 6; ++arm) {
                const float ang = d.turn + static_cast<float>(arm) * PI / 3.0f;
                const float ex = std::cos(ang), ey = std::sin(ang);
                best = std::min(best, segmentDistance(u, v, 0, 0, ex * 0.62f, ey * 0.62f) - 0.035f);
                for (float t : {0.3f, 0.48f}) {
                    const float bx = ex * t, by = ey * t;
                    for (float side : {-1.0f, 1.0f}) {
                        const float ba = ang + side * 0.7f;
                        best = std::min(best, segmentDistance(u, v, bx, by, bx + std::cos(ba) * 0.16f, by + std::sin(ba) * 0.16f) - 0.028f);
                    }
                }
            }
            c = mix(d.base, scale(d.base, 1.12f), smoothstep(0.8f, 0.0f, r));
            c = mix(c, d.accent, cover(best, pixel));
            break;
        }
        case Pattern::Wave: {
            const float crest = -0.1f + 0.25f * std::sin(cu * 2.6f + 1.0f) + 0.08f * std::sin(cu * 7.0f);
            const float below = cv - crest;
            c = mix(d.accent, d.base, cover(below, pixel));
            c = mix(c, Rgba{1, 1, 1, 1}, cover(std::fabs(below) - 0.035f, pixel) * 0.9f);
            c = mix(c, scale(d.base, 0.8f), cover(std::fabs(below + 0.25f) - 0.02f, pixel) * 0.6f);
            break;
        }
        case Pattern::Rainbow: {
            static const int colours[] = {0xe8342e, 0xff8a1c, 0xffd21f, 0x35b84a, 0x2f8fe0, 0x4b3fbf, 0x9b5de5};
            const float rr = len(u, v + 0.55f);
            c = rgb(0x8fd3ff);
            // Seven bands of 0.07 around a point low on the disc, from radius 0.42 to 0.91. The
            // index runs backwards so that red is outermost: rr = 0.5 gives band 1 and colour 5.
            // The range test keeps the index inside the table.
            const float band = (rr - 0.42f) / 0.07f;
            if (band >= 0 && band < 7) c = rgb(colours[6 - static_cast<int>(band)]);
            // Painted last, so the ground covers the lower half of the circles and leaves an arch.
            if (v < -0.55f) c = rgb(0x7ccf45);
            break;
        }
        case Pattern::Cross: {
            // The minimum of two distances joins the shapes, so the bars are filled as one cross
            // with no edge where they overlap.
            const float bar = std::min(roundedBoxDistance(u, v, 0.5f, 0.16f, 0.04f), roundedBoxDistance(u, v, 0.16f, 0.5f, 0.04f));
            c = mix(d.base, d.accent, cover(bar, pixel));
            break;
        }
        case Pattern::Saltire: {
            // The distances to the two diagonals, 0.7071 being one over the square root of two.
            // Below, the minimum joins the two bars and the maximum with `inside` cuts them off at
            // a square of half side 0.42.
            const float x1 = std::fabs(cu * 0.7071f - cv * 0.7071f), x2 = std::fabs(cu * 0.7071f + cv * 0.7071f);
            const float inside = std::max(std::fabs(cu), std::fabs(cv)) - 0.42f;
            const float bar = std::max(std::min(x1, x2) - 0.08f, inside);
            c = mix(d.base, scale(d.base, 0.85f), smoothstep(0.0f, 0.86f, r));
            // A dotted trail curling to the X.
            const float trail = std::fabs(len(u + 0.3f, v - 0.2f) - 0.45f) - 0.025f;
            const float dash = fract(std::atan2(v - 0.2f, u + 0.3f) * 3.0f);
            c = mix(c, scale(d.base, 0.5f), cover(trail, pixel) * (dash < 0.5f ? 1.0f : 0.0f) * 0.7f);
            // An accent of exact white is swapped for red. White is also what designFor falls back
            // to, so a disc with only one, darker colour named usually gets a red cross here.
            c = mix(c, d.accent == Rgba{1, 1, 1, 1} ? rgb(0xe8342e) : d.accent, cover(bar, pixel));
            break;
        }
        case Pattern::Spokes: {
            const int n = d.count > 0 ? d.count : 8;
            const float sector = 2.0f * PI / static_cast<float>(n);
            // Adding 4 PI keeps the value positive, since std::fmod keeps the sign of its first
            // argument. Taking off half a sector puts the spoke in the middle: with 8 spokes,
            // local runs from about -0.39 to 0.39.
            const float local = std::fmod(a + d.turn + 4.0f * PI, sector) - sector / 2.0f;
            // The sine of the angle times the radius is the distance from the spoke's centre line,
            // so the spoke has the same width all along. The angle alone would make a wedge.
            const float spoke = std::fabs(std::sin(local)) * r - 0.05f;
            c = mix(d.base, d.accent, cover(std::fabs(r - 0.66f) - 0.06f, pixel));
            c = mix(c, d.accent, cover(std::max(spoke, r - 0.66f), pixel));
            c = mix(c, d.third, cover(r - 0.16f, pixel));
            break;
        }
        case Pattern::Flower: {
            const int petals = d.count > 0 ? d.count : 8;
            // The absolute cosine of half the count times the angle has one peak per petal: with 8
            // petals, 8 peaks in a turn. It also matches at the angle's jump for odd counts. The
            // edge moves between 0.28 and 0.62.
            const float petal = 0.28f + 0.34f * std::pow(std::fabs(std::cos((a + d.turn) * static_cast<float>(petals) / 2.0f)), 0.6f);
            c = mix(d.base, scale(d.base, 1.15f), smoothstep(0.0f, 0.8f, r));
            c = mix(c, d.accent, cover(r - petal, pixel));
            c = mix(c, rgb(0xffd21f), cover(r - 0.15f, pixel));
            break;
        }
        case Pattern::Bolt: {
            // Three strokes that share their end points, joined by the minimum into one zigzag and
            // thickened by 0.07.
            const float bolt = std::min({segmentDistance(cu, cv, -0.1f, 0.62f, 0.12f, 0.05f),
                                         segmentDistance(cu, cv, 0.12f, 0.05f, -0.12f, 0.02f),
                                         segmentDistance(cu, cv, -0.12f, 0.02f, 0.1f, -0.62f)}) - 0.07f;
            c = mix(d.base, scale(d.base, 0.7f), smoothstep(0.0f, 0.86f, r));
            c = mix(c, Rgba{1, 1, 1, 0.6f}, cover(bolt - 0.05f, pixel * 4.0f) * 0.4f);
            c = mix(c, d.accent, cover(bolt, pixel));
            break;
        }
        case Pattern::Crescent: {
            // One circle minus another: the maximum with the negated second distance keeps what is
            // in the first and outside the second.
            const float moon = std::max(len(u + 0.08f, v) - 0.45f, -(len(u - 0.12f, v + 0.08f) - 0.38f));
            c = mix(d.base, scale(d.base, 1.2f), smoothstep(0.8f, 0.0f, r) * 0.3f);
            c = mix(c, d.accent, cover(moon, pixel));
            break;
        }
        case Pattern::Scales: {
            const float g = 5.0f;
            const float gy = cv * g;
            const float row = std::floor(gy);
            // Even rows are shifted by half a scale, as on a roof. Comparing with zero also works
            // for negative rows, where std::fmod gives -1 for odd ones.
            const float gx = cu * g + (std::fmod(row, 2.0f) == 0.0f ? 0.5f : 0.0f);
            const float fx = fract(gx) - 0.5f, fy = fract(gy);
            const float arc = len(fx, fy) - 0.55f;
            c = mix(d.base, scale(d.base, 1.25f), clamp01(fy));
            c = mix(c, scale(d.base, 0.6f), cover(std::fabs(arc) - 0.04f, pixel * g));
            c = mix(c, d.accent, cover(len(fx, fy - 0.7f) - 0.08f, pixel * g) * 0.5f);
            break;
        }
        case Pattern::Pixels: {
            const float g = 8.0f;
            const float ix = std::floor(cu * g), iy = std::floor(cv * g);
            Rng rng(static_cast<std::uint32_t>((ix + 50) * 313 + (iy + 50)) ^ hashOf("pixels"));
            const float pick = rng.uniform();
            // A draw from 0 to 1 per cell: 55 percent base, 25 percent accent and 20 percent the
            // third colour.
            c = pick < 0.55f ? d.base : pick < 0.8f ? d.accent : d.third;
            const float fx = fract(cu * g), fy = fract(cv * g);
            c = mix(scale(c, 0.8f), c, cover(0.08f - std::min({fx, fy, 1 - fx, 1 - fy}), pixel * g));
            break;
        }
        case Pattern::Mirrors: {
            const float g = 7.0f;
            const float ix = std::floor(cu * g), iy = std::floor(cv * g);
            Rng rng(static_cast<std::uint32_t>((ix + 50) * 71 + (iy + 50)));
            const float shade = rng.range(0.75f, 1.25f);
            c = scale(mix(d.base, d.accent, rng.uniform() * 0.5f), shade);
            const float fx = fract(cu * g), fy = fract(cv * g);
            c = mix(scale(c, 0.6f), c, cover(0.06f - std::min({fx, fy, 1 - fx, 1 - fy}), pixel * g));
            // The third draw of the cell, made for each of its pixels, so a whole tile sparkles or
            // none of it does. About 8 tiles in 100 turn nearly white.
            if (rng.uniform() < 0.08f) c = mix(c, Rgba{1, 1, 1, 1}, 0.8f);
            break;
        }
        case Pattern::Clouds: {
            // The 4 keeps both coordinates positive on the face, at about 2.2 to 5.8. The turn in
            // the last argument makes the clouds differ from disc to disc.
            const float n = tilingNoise(cu * 2 + 4, cv * 2 + 4, 256, 4, static_cast<float>(d.count) + d.turn);
            c = mix(d.base, d.accent, smoothstep(0.45f, 0.7f, n));
            c = mix(c, d.third, smoothstep(0.72f, 0.85f, n) * 0.7f);
            break;
        }
        case Pattern::Ribbons: {
            c = d.base;
            const Rgba colours[] = {d.accent, d.third, mix(d.accent, d.third, 0.5f)};
            for (int i = 0; i < 3; ++i) {
                const float offset = (static_cast<float>(i) - 1.0f) * 0.32f;
                // Each ribbon is moved by its own offset and its wave by its own phase, so the
                // three do not run parallel. Later ribbons lie over earlier ones.
                const float y = cv - offset - 0.12f * std::sin(cu * 3.0f + static_cast<float>(i));
                c = mix(c, colours[i], cover(std::fabs(y) - 0.09f, pixel));
            }
            break;
        }
    }
    return c;
}

// A disc seen from above: the face, a bevelled rim and, on the menu picture, a gloss and a soft
// shadow. The in-game texture fills the square outside the disc with the rim colour, because
// the disc's rim and underside sample there.
struct DiscPictures {
    // Opaque over the whole square.
    Image inGame;
    // Transparent outside the disc and its shadow.
    Image menu;
};

// The menu picture reads its colours from the finished in-game picture, so the in-game one must be
// painted first. Both have the same size, and pixel positions carry over one to one.
DiscPictures discPictures(const Design& d, int size) {
    DiscPictures out{Image(size, size), Image(size, size)};
    out.inGame.shade([&](float u, float v, float pixel, Rgba) {
        const float r = len(u, v);
        // The pattern is painted up to 0.9 although the rim starts at 0.86, so the softened edge
        // between them blends with the pattern and not with a gap.
        Rgba c = r < 0.9f ? facePattern(d, u, v, pixel) : d.rim;
        c = scale(c, 1.0f - 0.12f * smoothstep(0.4f, 0.86f, r));
        // The rim: a rounded band, lit from the top left.
        const float light = 0.5f + 0.5f * (-u * 0.6f + v * 0.8f) / std::max(r, 1e-4f);
        // Goes from 0 to 1 across the rim, from 0.86 to 0.98. Its sine is zero at both edges and 1
        // in the middle, so the light falls on the crest of the rim and makes it look round.
        const float across = clamp01((r - 0.86f) / 0.12f);
        const Rgba rim = scale(d.rim, 0.8f + 0.45f * light * std::sin(across * PI));
        c = mix(c, rim, cover(0.86f - r, pixel));
        c = mix(c, scale(d.rim, 0.6f), cover(std::fabs(r - 0.86f) - 0.006f, pixel) * 0.6f);
        // Drops the shading beyond the rim, so the corners have one flat colour whichever point is
        // sampled.
        if (r > 0.98f) c = d.rim;
        c.a = 1.0f;
        return c;
    });
    out.menu.shade([&](float u, float v, float pixel, Rgba) {
        const float r = len(u, v);
        // Turns u and v back into a pixel; v points up while rows count down, so v = 1 is row 0.
        // At size 256, u = 0 gives column 128. The clamp catches u = 1, which would give 256.
        const int x = std::clamp(static_cast<int>((u + 1.0f) / 2.0f * static_cast<float>(size)), 0, size - 1);
        const int y = std::clamp(static_cast<int>((1.0f - v) / 2.0f * static_cast<float>(size)), 0, size - 1);
        Rgba c = out.inGame.at(x, y);
        const float gloss = len(u + 0.25f, v - 0.35f) - 0.5f;
        // A soft width of 0.35 instead of a pixel makes the gloss fade gently, and the second
        // cover keeps it off the rim.
        c = mix(c, Rgba{1, 1, 1, 1}, cover(gloss, 0.35f) * 0.22f * cover(r - 0.86f, pixel));
        c.a = cover(r - 0.98f, pixel);
        if (c.a < 1) {
            // A soft contact shadow under the lower right.
            const float shadow = cover(len(u - 0.02f, v + 0.03f) - 0.98f, pixel * 4.0f) * 0.3f;
            // The first argument is the lower layer, so the shadow lies under the disc and shows
            // only where the disc's edge is partly or fully transparent.
            c = over(Rgba{0, 0, 0, shadow}, c);
        }
        return c;
    });
    return out;
}

// A round badge with a star, the ribbon colour picked from the trophy's path.
Image trophyPicture(const std::string& seedText, int size) {
    const std::uint32_t h = hashOf(seedText);
    const Rgba gold = rgb(0xecb830);
    // Taken from the hash, so a trophy keeps its ribbon colour from run to run as long as its path
    // stays the same.
    const Rgba ribbon = hsl(static_cast<float>(h % 360u), 0.75f, 0.55f);
    Image image(size, size);
    image.shade([&](float u, float v, float pixel, Rgba) {
        const float r = len(u, v);
        Rgba c = r > 0.8f ? ribbon : mix(gold, rgb(0xffe27a), clamp01(v * 0.5f + 0.5f));
        c = mix(c, rgb(0xfff4c8), cover(starDistance(u, v, 0.62f, 0.3f), pixel));
        c.a = cover(r - 0.95f, pixel);
        return c;
    });
    return image;
}

// A rounded tile with one pip per level; the pips up to `level` are lit.
Image upgradePicture(const std::string& seedText, int level, int levelCount, int size) {
    const Rgba tile = hsl(static_cast<float>(hashOf(seedText) % 360u), 0.75f, 0.5f);
    const Rgba lit = rgb(0xffe65a);
    const Rgba unlit = rgb(0x3c3c46);
    // Level 0 is the state before any upgrade and has no pip: five levels make four pips, and
    // level 4 lights them all. At least one pip is kept for an upgrade with a single level.
    const int pips = std::max(levelCount - 1, 1);
    Image image(size, size);
    image.shade([&](float u, float v, float pixel, Rgba) {
        Rgba c = mix(scale(tile, 0.85f), tile, clamp01(v * 0.5f + 0.5f));
        if (v < -0.55f && v > -0.8f) {
            // Spreads the width from -0.8 to 0.8 over the pips. With four pips, u = 0 gives slot 2
            // and so index 2, lit from level 3 on. Outside that width the index falls out of
            // range, and the last quarter of each slot stays empty as a gap.
            const float slot = (u + 0.8f) / 1.6f * static_cast<float>(pips);
            const int index = static_cast<int>(std::floor(slot));
            if (index >= 0 && index < pips && std::fmod(slot, 1.0f) < 0.75f) {
                c = index < level ? lit : unlit;
            }
        }
        c = mix(c, level > 0 ? lit : rgb(0xe6e6e6), cover(starDistance(u, v - 0.15f, 0.45f, 0.2f), pixel));
        c.a = cover(roundedBoxDistance(u, v, 0.95f, 0.95f, 0.25f), pixel);
        return c;
    });
    return image;
}

// A desktop wallpaper for a wallpaper upgrade: the landscape its name tells (park, peaks, bay),
// layered hills or peaks or sea under a sky, with the Volisk flying across it.
Image wallpaperPicture(const std::string& name, int width, int height) {
    struct Look {
        Rgba skyTop, skyBottom, far, near, ground;
        float jag;     // 0 rolling hills .. 1 sharp peaks
        bool sea;
    } look{rgb(0x3d8fe0), rgb(0xcfeeff), rgb(0x7cc474), rgb(0x4fa447), rgb(0x3c8f3a), 0.0f, false};
    // Looks for a part of the name, and "peaks" is tried before "bay". Any other name keeps the
    // green hills set above.
    if (name.find("peaks") != std::string::npos) {
        look = {rgb(0x5a86c8), rgb(0xe8f2fb), rgb(0xb9c8dc), rgb(0xf4f8fc), rgb(0xffffff), 1.0f, false};
    } else if (name.find("bay") != std::string::npos) {
        look = {rgb(0x2f9be8), rgb(0xbfefff), rgb(0x48c2c9), rgb(0xe8d49a), rgb(0x2aa7c4), 0.2f, true};
    }
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // From 0 to 9.96. It shifts the ridges sideways, so two wallpapers of the same kind get
    // different outlines.
    const float seed = static_cast<float>(hashOf(name) % 997u) * 0.01f;
    Image image(width, height);
    image.shade([&](float u, float v, float pixel, Rgba) {
        // Stretches u by the aspect, about 1.78 at 1920 by 1080, so that lengths are equal in both
        // directions and the sun is round.
        const float x = u * aspect;
        Rgba c = mix(look.skyBottom, look.skyTop, clamp01(v * 0.6f + 0.4f));
        c = over(c, withAlpha(rgb(0xfff6c8), 0.9f * cover(len(x - 0.9f * aspect, v - 0.62f) - 0.12f, pixel * 2.0f)));
        const auto ridge = [&](float base, float amp, float freq, float phase) {
            // Two waves with weights 0.6 and 0.4, so the line stays within amp of base.
            const float smooth = base + amp * std::sin(x * freq + phase + seed) * 0.6f +
                                 amp * 0.4f * std::sin(x * freq * 2.3f + phase * 1.7f);
            // A triangle wave with the same reach: the inner part runs from 0 to 1, and one minus
            // twice that from 1 down to -1. Having equal ranges, the two lines can be blended by
            // jag without moving the ridge up or down.
            const float sharp = base + amp * (1.0f - std::abs(std::fmod(std::abs(x * freq * 0.5f + phase + seed), 2.0f) - 1.0f) * 2.0f);
            return mix(smooth, sharp, look.jag);
        };
        const float farLine = ridge(-0.05f, 0.25f, 2.1f, 0.3f);
        // Fills all below the line. The layers are painted from far to near, each starting lower,
        // so a nearer one covers the foot of the one behind it.
        c = mix(c, look.far, cover(v - farLine, pixel));
        if (look.sea) {
            const float wave = -0.3f + 0.01f * std::sin(x * 40.0f);
            c = mix(c, mix(look.ground, scale(look.ground, 0.7f), clamp01(-v)), cover(v - wave, pixel));
            // An ellipse measured with its radii scaled to 1. The factor 0.2 on the next line
            // brings the value back near real distances, so that the edge is soft by about the
            // right amount.
            const float island = len((x + 0.6f * aspect) / 2.4f, (v + 0.42f) / 0.18f) - 1.0f;
            c = mix(c, look.near, cover(island * 0.2f, pixel));
        } else {
            const float nearLine = ridge(-0.35f, 0.18f, 1.3f, 1.9f);
            c = mix(c, look.near, cover(v - nearLine, pixel));
            const float groundLine = ridge(-0.62f, 0.08f, 0.9f, 4.0f);
            c = mix(c, look.ground, cover(v - groundLine, pixel));
        }
        // The disc, seen from a little above, with the trail it leaves.
        const float dx = (x + 0.15f * aspect) / 0.22f, dy = (v - 0.22f) / 0.07f;
        for (int i = 0; i < 2; ++i) {
            const float lane = 0.2f + 0.03f * static_cast<float>(i);
            // The trails end 0.1 left of the disc's centre, inside its half width of 0.22. The
            // disc is painted afterwards and hides the ends.
            const float trail = segmentDistance(x, v, -1.2f * aspect, lane - 0.16f, -0.15f * aspect - 0.1f, lane) - 0.006f;
            c = over(c, withAlpha(rgb(0xffffff), 0.6f * cover(trail, pixel)));
        }
        c = over(c, withAlpha(rgb(0x7a1e12), 0.3f * cover((len(dx, dy + 0.5f) - 1.0f) * 0.07f, pixel * 3.0f)));
        c = over(c, withAlpha(rgb(0xd8452b), cover((len(dx, dy) - 1.0f) * 0.07f, pixel)));
        c = over(c, withAlpha(rgb(0xff9a4d), cover((len(dx / 0.82f, (dy - 0.15f) / 0.7f) - 1.0f) * 0.05f, pixel)));
        c.a = 1.0f;
        return c;
    });
    return image;
}

bool readJson(const fs::path& file, Json& out) {
    std::ifstream in(file);
    if (!in) {
        std::cerr << "make_catalogue_textures: cannot open " << file << "\n";
        return false;
    }
    // The last argument turns exceptions off: bad text gives a discarded value, which the next
    // test turns into a message naming the file.
    out = Json::parse(in, nullptr, false);
    if (out.is_discarded()) {
        std::cerr << "make_catalogue_textures: " << file << " is not valid JSON\n";
        return false;
    }
    return true;
}

// A missing field and one of another type both give an empty string. Callers take an empty path or
// name as "nothing to paint", so an incomplete entry does not stop the run.
std::string stringField(const Json& object, const char* name) {
    const auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_catalogue_textures <data folder> <output folder>\n";
        return 2;
    }
    const fs::path catalogue = fs::path(argv[1]) / "catalogue";
    Writer writer("make_catalogue_textures", fs::path(argv[2]));

    Json volisks;
    Json trophies;
    Json upgrades;
    // All three catalogues are read before anything is painted, so a missing or broken one ends
    // the run with no picture written. The first failure skips the remaining reads.
    if (!readJson(catalogue / "volisks.json", volisks) || !readJson(catalogue / "trophies.json", trophies) ||
        !readJson(catalogue / "upgrades.json", upgrades)) {
        return 1;
    }

    const Json discs = volisks.value("volisks", Json::array());
    // A disc's pictures depend on its own entry alone, so the order in which discs are painted
    // does not matter. The writer is the one changing object the calls share.
    parallelFor(static_cast<int>(discs.size()), [&](int i) {
        const Json& entry = discs[static_cast<std::size_t>(i)];
        const std::string name = stringField(entry, "textureName");
        // Leaves only this call of the lambda; the other discs are still painted.
        if (name.empty()) return;
        const Design design = designFor(name, stringField(entry, "name"), stringField(entry, "description"));
        const std::string base = "Textures/Volisks/" + name;
        const DiscPictures pictures = discPictures(design, 256);
        writer.png(base + "_big", pictures.inGame);
        // The smaller files are halved from the 256 pixel pictures and not painted again, so both
        // sizes show the same design.
        writer.png(base, pictures.inGame.halved());
        writer.png(base + "_2d_big", pictures.menu);
        writer.png(base + "_2d", pictures.menu.halved());
    });

    for (const Json& entry : trophies.value("trophyData", Json::array())) {
        const std::string path = stringField(entry, "texture");
        // The path serves twice, as the file name and as the seed of the ribbon colour.
        if (!path.empty()) writer.png(path, trophyPicture(path, 128));
    }

    for (const Json& entry : upgrades.value("upgradeData", Json::array())) {
        const auto textures = entry.value("levelTextures", Json::array());
        const int levels = static_cast<int>(textures.size());
        for (int level = 0; level < levels; ++level) {
            // A level without a texture is skipped but still counted in `levels`, so the other
            // tiles keep the right number of pips.
            if (!textures[static_cast<std::size_t>(level)].is_string()) continue;
            const std::string path = textures[static_cast<std::size_t>(level)].get<std::string>();
            // The seed leaves out the level, so all tiles of one upgrade share a colour and differ
            // in their lit pips and star.
            writer.png(path, upgradePicture(stringField(entry, "refId") + stringField(entry, "wallPaperFilename"), level,
                                            levels, 128));
        }
        const std::string wallpaper = stringField(entry, "wallPaperFilename");
        if (!wallpaper.empty()) writer.png("Wallpapers/" + wallpaper, wallpaperPicture(wallpaper, 1920, 1080));
    }

    return writer.finish();
}
