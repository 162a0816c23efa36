#include "color/colortext.h"

#include "color/cssnamedcolors.h"
#include "color/oklch.h"
#include "color/unicodealnum.h"
#include "color/utf8.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace huewick::ColorText {
namespace {

// ---- Text checks -------------------------------------------------------------------------------

bool isCssWhiteSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Whether a colour can be read from the text: valid UTF-8 (a decoded U+FFFD stands for a
// malformed sequence, and a typed U+FFFD is not part of any colour either) with no control
// character but white space between its first and last alphanumeric character. Control
// characters around a colour are trimmed as the hex reader trims every non-alphanumeric
// character there (a pasted "\x1b6E56CF\x7f" is #6E56CF); inside it, they make it no colour.
bool isPlainText(const std::vector<char32_t>& cps) {
    if (std::find(cps.begin(), cps.end(), U'\uFFFD') != cps.end())
        return false;
    const auto first = std::find_if(cps.begin(), cps.end(), isUnicodeAlphanumeric);
    const auto last = std::find_if(cps.rbegin(), cps.rend(), isUnicodeAlphanumeric).base();
    return std::none_of(first, std::max(first, last),
                        [](char32_t c) { return isControl(c) && !isCssWhiteSpace(c); });
}

// The text without the control characters and white space at its ends, for the tokenizer; nullopt
// when a control character other than white space is left (one before a closing parenthesis).
std::optional<std::string> withoutOuterControls(const std::vector<char32_t>& cps) {
    auto outer = [](char32_t c) { return isControl(c) || isCssWhiteSpace(c); };
    const auto first = std::find_if_not(cps.begin(), cps.end(), outer);
    const auto last = std::find_if_not(cps.rbegin(), std::make_reverse_iterator(first), outer).base();
    std::string out;
    for (auto it = first; it < last; ++it) {
        if (isControl(*it) && !isCssWhiteSpace(*it))
            return std::nullopt;
        appendUtf8(out, *it);
    }
    return out;
}

// ---- Tokens ------------------------------------------------------------------------------------

enum class Kind { number, percentage, dimension, ident, function, comma, slash, close };

struct Token {
    Kind kind;
    double value = 0;
    std::string text; // the unit, ident or function name, lower case
};

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isNameChar(char c) {
    return isLetter(c) || isDigit(c) || c == '-' || c == '_';
}
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// CSS's tokenizer, for the tokens a colour can hold. Fails (nullopt) on anything else, and on a
// text that is not ASCII.
class Tokenizer {
  public:
    explicit Tokenizer(std::string_view text) : m_text(text) {}

    std::optional<std::vector<Token>> run() {
        std::vector<Token> tokens;
        while (true) {
            while (m_pos < m_text.size() && isCssWhiteSpace(static_cast<unsigned char>(m_text[m_pos])))
                ++m_pos;
            if (m_pos >= m_text.size())
                return tokens;
            const char c = m_text[m_pos];
            if (startsNumber()) {
                const std::optional<double> value = number();
                if (!value)
                    return std::nullopt;
                if (m_pos < m_text.size() && m_text[m_pos] == '%') {
                    ++m_pos;
                    tokens.push_back({Kind::percentage, *value, {}});
                } else if (startsName()) {
                    tokens.push_back({Kind::dimension, *value, name()});
                } else {
                    tokens.push_back({Kind::number, *value, {}});
                }
            } else if (startsName()) {
                std::string n = name();
                if (m_pos < m_text.size() && m_text[m_pos] == '(') {
                    ++m_pos;
                    tokens.push_back({Kind::function, 0, std::move(n)});
                } else {
                    tokens.push_back({Kind::ident, 0, std::move(n)});
                }
            } else if (c == ',') {
                ++m_pos, tokens.push_back({Kind::comma, 0, {}});
            } else if (c == '/') {
                ++m_pos, tokens.push_back({Kind::slash, 0, {}});
            } else if (c == ')') {
                ++m_pos, tokens.push_back({Kind::close, 0, {}});
            } else {
                return std::nullopt;
            }
        }
    }

  private:
    char at(std::size_t i) const { return i < m_text.size() ? m_text[i] : '\0'; }

    bool startsNumber() const {
        std::size_t i = m_pos;
        if (at(i) == '+' || at(i) == '-')
            ++i;
        return isDigit(at(i)) || (at(i) == '.' && isDigit(at(i + 1)));
    }

    bool startsName() const {
        const char c = at(m_pos);
        if (isLetter(c) || c == '_')
            return true;
        return c == '-' && (isLetter(at(m_pos + 1)) || at(m_pos + 1) == '_' || at(m_pos + 1) == '-');
    }

    std::string name() {
        std::string out;
        while (m_pos < m_text.size() && isNameChar(m_text[m_pos]))
            out += lower(m_text[m_pos++]);
        return out;
    }

    // [+-] digits [. digits] [e [+-] digits], or [+-] . digits [e ...]; the exponent only when a
    // digit follows it, so "1e" is the number 1 with the unit "e".
    std::optional<double> number() {
        const std::size_t start = m_pos;
        if (at(m_pos) == '+' || at(m_pos) == '-')
            ++m_pos;
        while (isDigit(at(m_pos)))
            ++m_pos;
        if (at(m_pos) == '.' && isDigit(at(m_pos + 1))) {
            ++m_pos;
            while (isDigit(at(m_pos)))
                ++m_pos;
        }
        if (at(m_pos) == 'e' || at(m_pos) == 'E') {
            std::size_t i = m_pos + 1;
            if (at(i) == '+' || at(i) == '-')
                ++i;
            if (isDigit(at(i))) {
                m_pos = i;
                while (isDigit(at(m_pos)))
                    ++m_pos;
            }
        }
        std::string_view literal = m_text.substr(start, m_pos - start);
        if (literal.front() == '+')
            literal.remove_prefix(1); // from_chars takes no plus sign
        double value = 0;
        const auto [end, error] = std::from_chars(literal.data(), literal.data() + literal.size(), value);
        if (error == std::errc::result_out_of_range) {
            // CSS clamps a number to the range it can hold: too small is zero, too large the
            // largest double (which a unit or a scale may then still push out of range).
            const std::size_t e = literal.find_first_of("eE");
            const bool tiny = e != std::string_view::npos && literal[e + 1] == '-';
            const double magnitude = tiny ? 0.0 : std::numeric_limits<double>::max();
            return literal.front() == '-' ? -magnitude : magnitude;
        }
        if (error != std::errc() || end != literal.data() + literal.size() || !std::isfinite(value))
            return std::nullopt;
        return value;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

// ---- Components --------------------------------------------------------------------------------

// How a component may be written, and the value it stands for.
struct Scale {
    bool number;      // a plain number is allowed
    double percentOf; // what 100% is; 0: percentages are not allowed
    bool hue = false; // a number is degrees; deg, rad, grad and turn are allowed
};

constexpr double kPi = std::numbers::pi;

std::optional<double> componentValue(const Token& t, const Scale& scale, bool noneAllowed) {
    switch (t.kind) {
    case Kind::number:
        if (scale.number || scale.hue)
            return t.value;
        return std::nullopt;
    case Kind::percentage:
        if (scale.percentOf > 0)
            return t.value / 100.0 * scale.percentOf;
        return std::nullopt;
    case Kind::dimension:
        if (!scale.hue)
            return std::nullopt;
        if (t.text == "deg")
            return t.value;
        if (t.text == "rad")
            return t.value * 180.0 / kPi;
        if (t.text == "grad")
            return t.value * 0.9;
        if (t.text == "turn")
            return t.value * 360.0;
        return std::nullopt;
    case Kind::ident:
        if (noneAllowed && t.text == "none")
            return 0.0;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// A component's value; nullopt for a form it may not take, or a unit that makes it overflow.
std::optional<double> component(const Token& t, const Scale& scale, bool noneAllowed) {
    const std::optional<double> v = componentValue(t, scale, noneAllowed);
    if (v && !std::isfinite(*v))
        return std::nullopt;
    return v;
}

constexpr Scale kAlpha{true, 1.0};

struct Arguments {
    std::array<double, 3> values{};
    double alpha = 1;
    bool legacy = false;         // written with commas
    std::array<Kind, 3> kinds{}; // how each component was written
};

// The arguments of a function: three components and an optional alpha, either space-separated
// with "/ alpha" (`none` allowed) or, when `legacyAllowed`, comma-separated (no `none`).
std::optional<Arguments> arguments(const std::vector<Token>& tokens, const std::array<Scale, 3>& scales,
                                   bool legacyAllowed) {
    Arguments out;
    out.legacy =
        std::any_of(tokens.begin(), tokens.end(), [](const Token& t) { return t.kind == Kind::comma; });
    if (out.legacy) {
        // c , c , c [, alpha]
        if (!legacyAllowed || (tokens.size() != 5 && tokens.size() != 7))
            return std::nullopt;
        for (std::size_t i = 1; i < tokens.size(); i += 2)
            if (tokens[i].kind != Kind::comma)
                return std::nullopt;
        for (std::size_t i = 0; i < 3; ++i) {
            const std::optional<double> v = component(tokens[2 * i], scales[i], false);
            if (!v)
                return std::nullopt;
            out.values[i] = *v;
            out.kinds[i] = tokens[2 * i].kind;
        }
        if (tokens.size() == 7) {
            const std::optional<double> a = component(tokens[6], kAlpha, false);
            if (!a)
                return std::nullopt;
            out.alpha = *a;
        }
    } else {
        // c c c [/ alpha]
        if (tokens.size() != 3 && tokens.size() != 5)
            return std::nullopt;
        for (int i = 0; i < 3; ++i) {
            const std::optional<double> v = component(tokens[i], scales[i], true);
            if (!v)
                return std::nullopt;
            out.values[i] = *v;
            out.kinds[i] = tokens[i].kind;
        }
        if (tokens.size() == 5) {
            if (tokens[3].kind != Kind::slash)
                return std::nullopt;
            const std::optional<double> a = component(tokens[4], kAlpha, true);
            if (!a)
                return std::nullopt;
            out.alpha = *a;
        }
    }
    out.alpha = std::clamp(out.alpha, 0.0, 1.0);
    return out;
}

// ---- Colour spaces -----------------------------------------------------------------------------

using Linear = OKLCH::Linear;
using Matrix = std::array<std::array<double, 3>, 3>;

Linear multiply(const Matrix& m, const Linear& v) {
    return {m[0][0] * v.r + m[0][1] * v.g + m[0][2] * v.b, m[1][0] * v.r + m[1][1] * v.g + m[1][2] * v.b,
            m[2][0] * v.r + m[2][1] * v.g + m[2][2] * v.b};
}

// The matrices of CSS Color 4's sample code.
constexpr Matrix kXyzD65ToLinearSrgb{{
    {12831.0 / 3959.0, -329.0 / 214.0, -1974.0 / 3959.0},
    {-851781.0 / 878810.0, 1648619.0 / 878810.0, 36519.0 / 878810.0},
    {705.0 / 12673.0, -2585.0 / 12673.0, 705.0 / 667.0},
}};
constexpr Matrix kLinearP3ToXyzD65{{
    {608311.0 / 1250200.0, 189793.0 / 714400.0, 198249.0 / 1000160.0},
    {35783.0 / 156275.0, 247089.0 / 357200.0, 198249.0 / 2500400.0},
    {0.0, 32229.0 / 714400.0, 5220557.0 / 5000800.0},
}};
// Bradford chromatic adaptation from the D50 white to D65.
constexpr Matrix kXyzD50ToXyzD65{{
    {0.955473421488075, -0.02309845494876471, 0.06325924320057072},
    {-0.0283697093338637, 1.0099953980813041, 0.021041441191917323},
    {0.012314014864481998, -0.020507649298898964, 1.330365926242124},
}};

// The sRGB transfer curve on any value, mirrored for negatives (CSS's extended sRGB).
double decode(double c) {
    return c < 0 ? -srgbToLinear(-c) : srgbToLinear(c);
}

Linear decode(double r, double g, double b) {
    return {decode(r), decode(g), decode(b)};
}

// Chromas beyond that of every sRGB colour, in OKLCH (sRGB's largest is about 0.32, its blue) and
// in CIE Lab (about 131, its blue too). Lowering a larger chroma to these keeps the colour outside
// sRGB, so the gamut mapping still ends at the same edge.
constexpr double kChromaBeyondSrgb = 0.5;
constexpr double kLabChromaBeyondSrgb = 200;

// Half a step of an 8-bit channel: a colour outside sRGB by less than this in every encoded
// channel rounds to the bytes it already names.
constexpr double kHalfByteStep = 0.5 / 255.0;

// The encoded channel of any linear value (mirrored for negatives, as decode is).
double encodeExtended(double v) {
    return v < 0 ? -linearToSrgb(-v) : linearToSrgb(v);
}

// The colour clamped into sRGB when it lies outside by less than half a byte step in every
// channel (a text written with a few decimals, such as an OKLCH copy of a dark blue, lands a hair
// outside, and lowering its chroma would move it several steps), else nullopt.
std::optional<RGBAColor> withinHalfAStep(const Linear& linear, double alpha) {
    const std::array<double, 3> encoded{encodeExtended(linear.r), encodeExtended(linear.g),
                                        encodeExtended(linear.b)};
    const bool near = std::all_of(encoded.begin(), encoded.end(), [](double c) {
        return c >= -kHalfByteStep && c <= 1.0 + kHalfByteStep; // NaN fails both
    });
    if (!near)
        return std::nullopt;
    return RGBAColor(std::clamp(encoded[0], 0.0, 1.0), std::clamp(encoded[1], 0.0, 1.0),
                     std::clamp(encoded[2], 0.0, 1.0), alpha);
}

// The finished colour: nullopt when the arithmetic overflowed (a component near the largest
// double); the clamped colour within half a byte step of sRGB; else the gamut-mapped encoding of
// its OKLCH coordinates (fromOKLCH).
std::optional<RGBAColor> finish(const Linear& linear, double alpha) {
    if (!std::isfinite(linear.r) || !std::isfinite(linear.g) || !std::isfinite(linear.b))
        return std::nullopt;
    if (const auto near = withinHalfAStep(linear, alpha))
        return near;
    return ColorText::fromOKLCH(OKLCH::fromLinearSRGB(linear), alpha);
}

// The same for a colour given in OKLCH, whose gamut mapping works on these coordinates directly.
RGBAColor finish(const OKLCH& color, double alpha) {
    return ColorText::fromOKLCH(color, alpha);
}

// CSS Lab (D50) to linear sRGB.
Linear labToLinearSrgb(double L, double a, double b) {
    constexpr double kappa = 24389.0 / 27.0;
    constexpr double epsilon = 216.0 / 24389.0;
    const double f1 = (L + 16) / 116;
    const double f0 = a / 500 + f1;
    const double f2 = f1 - b / 200;
    const double x = f0 * f0 * f0 > epsilon ? f0 * f0 * f0 : (116 * f0 - 16) / kappa;
    const double y = L > kappa * epsilon ? f1 * f1 * f1 : L / kappa;
    const double z = f2 * f2 * f2 > epsilon ? f2 * f2 * f2 : (116 * f2 - 16) / kappa;
    constexpr double whiteX = 0.3457 / 0.3585;
    constexpr double whiteZ = (1.0 - 0.3457 - 0.3585) / 0.3585;
    return multiply(kXyzD65ToLinearSrgb, multiply(kXyzD50ToXyzD65, {x * whiteX, y, z * whiteZ}));
}

std::optional<RGBAColor> srgb(const std::array<double, 3>& rgb, double alpha) {
    if (std::all_of(rgb.begin(), rgb.end(), [](double v) { return v >= 0 && v <= 1; }))
        return RGBAColor(rgb[0], rgb[1], rgb[2], alpha);
    return finish(decode(rgb[0], rgb[1], rgb[2]), alpha);
}

double degreesToRadians(double degrees) {
    return degrees * kPi / 180.0;
}

// ---- Functions ---------------------------------------------------------------------------------

std::optional<RGBAColor> readFunction(const std::string& name, const std::vector<Token>& args) {
    constexpr Scale hue{false, 0, true};
    if (name == "rgb" || name == "rgba") {
        constexpr Scale channel{true, 255.0};
        const auto a = arguments(args, {channel, channel, channel}, true);
        // The legacy form takes three numbers or three percentages, not a mixture.
        if (!a || (a->legacy && !(a->kinds[0] == a->kinds[1] && a->kinds[1] == a->kinds[2])))
            return std::nullopt;
        return RGBAColor(a->values[0] / 255, a->values[1] / 255, a->values[2] / 255, a->alpha);
    }
    if (name == "hsl" || name == "hsla") {
        const auto a = arguments(args, {hue, Scale{true, 100.0}, Scale{true, 100.0}}, true);
        if (!a || (a->legacy && (a->kinds[1] != Kind::percentage || a->kinds[2] != Kind::percentage)))
            return std::nullopt;
        const double saturation = std::max(a->values[1], 0.0) / 100;
        return srgb(hslToRgb(a->values[0], saturation, a->values[2] / 100), a->alpha);
    }
    if (name == "hwb") {
        const auto a = arguments(args, {hue, Scale{true, 100.0}, Scale{true, 100.0}}, false);
        if (!a)
            return std::nullopt;
        const double white = a->values[1] / 100, black = a->values[2] / 100;
        if (white + black >= 1) {
            const double gray = white / (white + black);
            return srgb({gray, gray, gray}, a->alpha);
        }
        std::array<double, 3> rgb = hslToRgb(a->values[0], 1, 0.5);
        for (double& c : rgb)
            c = c * (1 - white - black) + white;
        return srgb(rgb, a->alpha);
    }
    if (name == "lab" || name == "lch") {
        const bool lch = name == "lch";
        const auto a =
            lch ? arguments(args, {Scale{true, 100.0}, Scale{true, 150.0}, hue}, false)
                : arguments(args, {Scale{true, 100.0}, Scale{true, 125.0}, Scale{true, 125.0}}, false);
        if (!a)
            return std::nullopt;
        const double L = std::clamp(a->values[0], 0.0, 100.0);
        double A = a->values[1], B = a->values[2];
        if (lch) {
            const double chroma = std::min(std::max(a->values[1], 0.0), kLabChromaBeyondSrgb);
            A = chroma * std::cos(degreesToRadians(a->values[2]));
            B = chroma * std::sin(degreesToRadians(a->values[2]));
        } else if (const double chroma = std::hypot(A, B); chroma > kLabChromaBeyondSrgb) {
            // Far outside every gamut the Lab point's OKLCH lightness runs off to black or white:
            // the chroma is lowered in Lab first, along the same hue, as for lch().
            A *= kLabChromaBeyondSrgb / chroma;
            B *= kLabChromaBeyondSrgb / chroma;
        }
        return finish(labToLinearSrgb(L, A, B), a->alpha);
    }
    if (name == "oklab" || name == "oklch") {
        const bool oklch = name == "oklch";
        const auto a = oklch ? arguments(args, {Scale{true, 1.0}, Scale{true, 0.4}, hue}, false)
                             : arguments(args, {Scale{true, 1.0}, Scale{true, 0.4}, Scale{true, 0.4}}, false);
        if (!a)
            return std::nullopt;
        const double L = std::clamp(a->values[0], 0.0, 1.0);
        if (oklch)
            return finish(OKLCH(L, std::max(a->values[1], 0.0), a->values[2]), a->alpha);
        const double chroma = std::hypot(a->values[1], a->values[2]);
        if (!std::isfinite(chroma))
            return std::nullopt;
        // The polar form of the same point: the one gamut mapping there is works in OKLCH.
        const double h = chroma == 0 ? 0.0 : std::atan2(a->values[2], a->values[1]) * 180.0 / kPi;
        return finish(OKLCH(L, chroma, h), a->alpha);
    }
    if (name == "color") {
        if (args.empty() || args[0].kind != Kind::ident)
            return std::nullopt;
        const std::string& space = args[0].text;
        if (space != "srgb" && space != "display-p3")
            return std::nullopt;
        constexpr Scale unit{true, 1.0};
        const auto a = arguments({args.begin() + 1, args.end()}, {unit, unit, unit}, false);
        if (!a)
            return std::nullopt;
        if (space == "srgb")
            return srgb(a->values, a->alpha);
        const Linear p3 = decode(a->values[0], a->values[1], a->values[2]);
        return finish(multiply(kXyzD65ToLinearSrgb, multiply(kLinearP3ToXyzD65, p3)), a->alpha);
    }
    return std::nullopt;
}

} // namespace

std::array<double, 3> hslToRgb(double hue, double saturation, double lightness) {
    double h = std::fmod(hue, 360.0);
    if (h < 0)
        h += 360;
    auto f = [&](double n) {
        const double k = std::fmod(n + h / 30, 12.0);
        const double a = saturation * std::min(lightness, 1 - lightness);
        return lightness - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}));
    };
    return {f(0), f(8), f(4)};
}

std::optional<RGBAColor> read(std::string_view input) {
    const std::vector<char32_t> cps = decodeUtf8(input);
    if (!isPlainText(cps))
        return std::nullopt;
    if (std::optional<RGBAColor> hex = RGBAColor::fromCssHex(input))
        return hex;
    const std::optional<std::string> text = withoutOuterControls(cps);
    if (!text)
        return std::nullopt;

    const std::optional<std::vector<Token>> tokens = Tokenizer(*text).run();
    if (!tokens || tokens->empty())
        return std::nullopt;
    const Token& first = tokens->front();
    if (tokens->size() == 1 && first.kind == Kind::ident) {
        if (first.text == "transparent")
            return RGBAColor(0, 0, 0, 0);
        return CssNamedColors::find(first.text);
    }
    if (first.kind != Kind::function)
        return std::nullopt;
    // CSS closes a function the text ends in: "rgb(1 2 3" reads as "rgb(1 2 3)".
    const bool closed = tokens->back().kind == Kind::close;
    const std::vector<Token> args(tokens->begin() + 1, tokens->end() - (closed ? 1 : 0));
    return readFunction(first.text, args);
}

RGBAColor fromOKLCH(const OKLCH& color, double alpha) {
    alpha = std::clamp(alpha, 0.0, 1.0);
    // toSRGB narrows the chroma from the given one in 24 halvings: from 1e7 on, its smallest step
    // is wider than the whole sRGB gamut and every such text came out gray. No sRGB colour has
    // an OKLCH chroma above 0.33, so a larger one is lowered to kChromaBeyondSrgb first; the
    // search then still ends at the edge of the gamut, with lightness and hue as given.
    const OKLCH capped(color.lightness, std::min(color.chroma, kChromaBeyondSrgb), color.hue);
    if (const auto near = withinHalfAStep(capped.linearSRGB(), alpha))
        return *near;
    return capped.toSRGB(alpha);
}

} // namespace huewick::ColorText
