#include "color/apcacontrast.h"

#include <algorithm>
#include <cmath>

namespace huewick {
namespace {

// The 0.0.98G-4g constants, as published with APCA-W3.
constexpr double kMainTRC = 2.4;
constexpr double kSRco = 0.2126729, kSGco = 0.7151522, kSBco = 0.0721750;
constexpr double kNormBG = 0.56, kNormTXT = 0.57, kRevTXT = 0.62, kRevBG = 0.65;
constexpr double kBlkThrs = 0.022, kBlkClmp = 1.414;
constexpr double kScaleBoW = 1.14, kScaleWoB = 1.14;
constexpr double kLoBoWoffset = 0.027, kLoWoBoffset = 0.027;
constexpr double kDeltaYmin = 0.0005, kLoClip = 0.1;

// Lifts a luminance near black softly, as the eye's flare does.
double softClampBlack(double y) {
    return y > kBlkThrs ? y : y + std::pow(kBlkThrs - y, kBlkClmp);
}

} // namespace

double apcaLuminance(const RGBAColor& c) {
    return kSRco * std::pow(c.red, kMainTRC) + kSGco * std::pow(c.green, kMainTRC) +
           kSBco * std::pow(c.blue, kMainTRC);
}

double apcaContrast(const RGBAColor& text, const RGBAColor& background) {
    double txtY = apcaLuminance(text);
    double bgY = apcaLuminance(background);
    if (std::isnan(txtY) || std::isnan(bgY) || std::min(txtY, bgY) < 0.0 || std::max(txtY, bgY) > 1.1)
        return 0.0;
    txtY = softClampBlack(txtY);
    bgY = softClampBlack(bgY);
    if (std::abs(bgY - txtY) < kDeltaYmin)
        return 0.0;
    double output;
    if (bgY > txtY) { // dark text on a light background
        const double sapc = (std::pow(bgY, kNormBG) - std::pow(txtY, kNormTXT)) * kScaleBoW;
        output = sapc < kLoClip ? 0.0 : sapc - kLoBoWoffset;
    } else { // light text on a dark background
        const double sapc = (std::pow(bgY, kRevBG) - std::pow(txtY, kRevTXT)) * kScaleWoB;
        output = sapc > -kLoClip ? 0.0 : sapc + kLoWoBoffset;
    }
    return output * 100.0;
}

} // namespace huewick
