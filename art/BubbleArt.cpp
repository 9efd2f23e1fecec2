#include "art/BubbleArt.h"

#include "art/Lighting.h"

#include <cstdint>

namespace {
sf::Color grey(int level) {
    const auto value = static_cast<std::uint8_t>(level);
    return sf::Color(value, value, value);
}

// A few flat tones give the round shape without soft gradients.
int bodyTone(float dx, float dy) {
    const float light = Lighting::onBall(dx, dy);
    if (light > 0.9f) {
        return 236;
    }
    if (light > 0.7f) {
        return 220;
    }
    if (light > 0.4f) {
        return 204;
    }
    return 186;
}
} // namespace

Canvas BubbleArt::paint() {
    Canvas bubble(Size, Size);
    // A radius of 15 leaves one clear pixel around the ball, so neighbouring bubbles on the
    // board show a thin gap instead of melting into one blob.
    const float centre = Size / 2.f;
    const float radius = 15.f;
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - centre) / radius;
            const float dy = (static_cast<float>(y) + 0.5f - centre) / radius;
            const float distanceSquared = dx * dx + dy * dy;
            if (distanceSquared > 1.f) {
                continue;
            }
            // The rim is darker than the body, yet stays well above mid-grey.
            const bool rim = distanceSquared > 0.86f;
            bubble.put(x, y, grey(rim ? 168 : bodyTone(dx, dy)));
        }
    }
    // The lower right catches light bounced back through the ball.
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - centre) / radius;
            const float dy = (static_cast<float>(y) + 0.5f - centre) / radius;
            const float distanceSquared = dx * dx + dy * dy;
            if (distanceSquared > 0.58f && distanceSquared <= 0.80f && dx > 0.15f && dy > 0.15f) {
                bubble.put(x, y, grey(226));
            }
        }
    }
    bubble.fillEllipse(11.f, 10.f, 5.f, 3.5f, grey(246));
    bubble.fillEllipse(10.5f, 9.5f, 3.f, 2.f, grey(255));
    bubble.put(21, 23, grey(255));
    bubble.put(22, 22, grey(255));
    return bubble;
}
