/*
 * Turns a progress value p into an eased one with stateless float formulas, called directly or
 * picked by number through Interpolate. Each curve gives 0 at p = 0 and 1 at p = 1, up to float
 * rounding, so swapping curves doesn't move the ends of a motion. Nothing clamps p or the result,
 * and the back and elastic curves leave the 0 to 1 range on the way. The in-out forms, apart from
 * the sine one, switch formulas at p = 0.5, where both halves meet at 0.5.
 */
#include "common/scheduling/Easings.h"

#include <cmath>

namespace Zanvo::Common {

namespace {
// Thirteen quarter turns put the sine at 0 for p = 0 and on a crest for p = 1, which is why
// ElasticEaseIn ends on 1. With 12 it would end on 0.
constexpr float ELASTIC_FREQUENCY = 13 * Easings::HALFPI;  // 20.420353
}

float Easings::Interpolate(float p, Functions function) {
    return Interpolate(p, static_cast<int>(function));
}

float Easings::Interpolate(float p, int function) {
    switch (static_cast<Functions>(function)) {
        case Functions::Linear: return Linear(p);
        case Functions::QuadraticEaseIn: return QuadraticEaseIn(p);
        case Functions::QuadraticEaseOut: return QuadraticEaseOut(p);
        case Functions::QuadraticEaseInOut: return QuadraticEaseInOut(p);
        case Functions::CubicEaseIn: return CubicEaseIn(p);
        case Functions::CubicEaseOut: return CubicEaseOut(p);
        case Functions::CubicEaseInOut: return CubicEaseInOut(p);
        case Functions::QuarticEaseIn: return QuarticEaseIn(p);
        case Functions::QuarticEaseOut: return QuarticEaseOut(p);
        case Functions::QuarticEaseInOut: return QuarticEaseInOut(p);
        case Functions::QuinticEaseIn: return QuinticEaseIn(p);
        case Functions::QuinticEaseOut: return QuinticEaseOut(p);
        case Functions::QuinticEaseInOut: return QuinticEaseInOut(p);
        case Functions::SineEaseIn: return SineEaseIn(p);
        case Functions::SineEaseOut: return SineEaseOut(p);
        case Functions::SineEaseInOut: return SineEaseInOut(p);
        case Functions::CircularEaseIn: return CircularEaseIn(p);
        case Functions::CircularEaseOut: return CircularEaseOut(p);
        case Functions::CircularEaseInOut: return CircularEaseInOut(p);
        case Functions::ExponentialEaseIn: return ExponentialEaseIn(p);
        case Functions::ExponentialEaseOut: return ExponentialEaseOut(p);
        case Functions::ExponentialEaseInOut: return ExponentialEaseInOut(p);
        case Functions::ElasticEaseIn: return ElasticEaseIn(p);
        case Functions::ElasticEaseOut: return ElasticEaseOut(p);
        case Functions::ElasticEaseInOut: return ElasticEaseInOut(p);
        case Functions::BackEaseIn: return BackEaseIn(p);
        case Functions::BackEaseOut: return BackEaseOut(p);
        case Functions::BackEaseInOut: return BackEaseInOut(p);
        case Functions::BounceEaseIn: return BounceEaseIn(p);
        case Functions::BounceEaseOut: return BounceEaseOut(p);
        case Functions::BounceEaseInOut: return BounceEaseInOut(p);
    }
    // Reached for a number that matches no curve; p comes back unchanged, as with Linear.
    return p;
}

float Easings::Linear(float p) { return p; }

float Easings::QuadraticEaseIn(float p) { return p * p; }

float Easings::QuadraticEaseOut(float p) { return -(p * (p - 2)); }

float Easings::QuadraticEaseInOut(float p) {
    return p < 0.5f ? 2 * p * p : (-2 * p * p) + (4 * p) - 1;
}

float Easings::CubicEaseIn(float p) { return p * p * p; }

float Easings::CubicEaseOut(float p) {
    const float f = p - 1;
    return f * f * f + 1;
}

float Easings::CubicEaseInOut(float p) {
    if (p < 0.5f) {
        return 4 * p * p * p;
    }
    // f runs from -1 to 0 over this half. For p = 0.75, f = -0.5 and the result is 0.5 * -0.125 +
    // 1 = 0.9375, mirroring 0.0625 at p = 0.25.
    const float f = (2 * p) - 2;
    return 0.5f * f * f * f + 1;
}

float Easings::QuarticEaseIn(float p) { return p * p * p * p; }

float Easings::QuarticEaseOut(float p) {
    const float f = p - 1;
    // 1 - p is -f, so the product is minus f to the fourth: p = 0.5 gives 1 - 0.0625 = 0.9375.
    return f * f * f * (1 - p) + 1;
}

float Easings::QuarticEaseInOut(float p) {
    if (p < 0.5f) {
        return 8 * p * p * p * p;
    }
    const float f = p - 1;
    return -8 * f * f * f * f + 1;
}

float Easings::QuinticEaseIn(float p) { return p * p * p * p * p; }

float Easings::QuinticEaseOut(float p) {
    const float f = p - 1;
    return f * f * f * f * f + 1;
}

float Easings::QuinticEaseInOut(float p) {
    if (p < 0.5f) {
        return 16 * p * p * p * p * p;
    }
    const float f = (2 * p) - 2;
    return 0.5f * f * f * f * f * f + 1;
}

float Easings::SineEaseIn(float p) { return std::sin((p - 1) * HALFPI) + 1; }

float Easings::SineEaseOut(float p) { return std::sin(p * HALFPI); }

float Easings::SineEaseInOut(float p) { return 0.5f * (1 - std::cos(p * PI)); }

// The root needs p between -1 and 1; beyond that its argument is negative and the result is NaN.
float Easings::CircularEaseIn(float p) { return 1 - std::sqrt(1 - (p * p)); }

float Easings::CircularEaseOut(float p) { return std::sqrt((2 - p) * p); }

float Easings::CircularEaseInOut(float p) {
    if (p < 0.5f) {
        return 0.5f * (1 - std::sqrt(1 - 4 * (p * p)));
    }
    return 0.5f * (std::sqrt(-((2 * p) - 3) * ((2 * p) - 1)) + 1);
}

float Easings::ExponentialEaseIn(float p) {
    // At p = 0 the power would give 2^-10, about 0.001, so 0 is returned directly to start exactly
    // there.
    return p == 0.0f ? p : std::pow(2.0f, 10 * (p - 1));
}

float Easings::ExponentialEaseOut(float p) {
    return p == 1.0f ? p : 1 - std::pow(2.0f, -10 * p);
}

float Easings::ExponentialEaseInOut(float p) {
    if (p == 0.0f || p == 1.0f) {
        return p;
    }
    if (p < 0.5f) {
        return 0.5f * std::pow(2.0f, (20 * p) - 10);
    }
    return -0.5f * std::pow(2.0f, (-20 * p) + 10) + 1;
}

float Easings::ElasticEaseIn(float p) {
    return std::sin(ELASTIC_FREQUENCY * p) * std::pow(2.0f, 10 * (p - 1));
}

float Easings::ElasticEaseOut(float p) {
    // p = 0 gives sin(-6.5 pi) + 1 = 0. The power then shrinks the swing around 1.
    return std::sin(-ELASTIC_FREQUENCY * (p + 1)) * std::pow(2.0f, -10 * p) + 1;
}

float Easings::ElasticEaseInOut(float p) {
    if (p < 0.5f) {
        return 0.5f * std::sin(ELASTIC_FREQUENCY * (2 * p)) * std::pow(2.0f, 10 * ((2 * p) - 1));
    }
    return 0.5f * (std::sin(-ELASTIC_FREQUENCY * (2 * p)) * std::pow(2.0f, -10 * ((2 * p) - 1)) + 2);
}

float Easings::BackEaseIn(float p) { return p * p * p - p * std::sin(p * PI); }

float Easings::BackEaseOut(float p) {
    const float f = 1 - p;
    return 1 - (f * f * f - f * std::sin(f * PI));
}

float Easings::BackEaseInOut(float p) {
    if (p < 0.5f) {
        const float f = 2 * p;
        return 0.5f * (f * f * f - f * std::sin(f * PI));
    }
    const float f = 2 - (2 * p);
    return 0.5f * (1 - (f * f * f - f * std::sin(f * PI))) + 0.5f;
}

float Easings::BounceEaseIn(float p) { return 1 - BounceEaseOut(1 - p); }

// Four parabolas that meet at height 1, with dips to about 0.7, 0.91 and 0.973 between the
// contacts. The limits and coefficients belong together: changing one alone makes the curve jump
// at a joint.
float Easings::BounceEaseOut(float p) {
    if (p < 4 / 11.0f) {
        return (121 * p * p) / 16.0f;
    }
    if (p < 8 / 11.0f) {
        return (9.075f * p * p) - (9.9f * p) + 3.4f;
    }
    if (p < 0.9f) {
        return (12.066482f * p * p) - (19.635458f * p) + 8.898061f;
    }
    return (10.8f * p * p) - (20.52f * p) + 10.72f;
}

float Easings::BounceEaseInOut(float p) {
    if (p < 0.5f) {
        return 0.5f * (1 - BounceEaseOut(1 - (2 * p)));
    }
    return 0.5f * BounceEaseOut(p * 2 - 1) + 0.5f;
}

}  // namespace Zanvo::Common
