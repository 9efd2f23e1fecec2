#include "main/FrameTargets.h"

#include "compat/SfmlCompat.h"
#include "layout/Layout.h"

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Glsl.hpp>
#include <SFML/Graphics/PrimitiveType.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Transform.hpp>
#include <SFML/Graphics/View.hpp>
#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {
constexpr auto SceneSide = static_cast<unsigned int>(Layout::WindowSize);
const sf::Color Black(0, 0, 0, 255);
const sf::Color Clear(0, 0, 0, 0);
// Colours already weighed by their coverage.
const sf::BlendMode Premultiplied(sf::BlendMode::Factor::One,
                                  sf::BlendMode::Factor::OneMinusSrcAlpha);

// The texel coordinates reach the fragments in texels, with what turns them into the texture's
// own; the pictures drawn through these are never flipped. The tint of a look is weighed by its
// coverage, as the look's colours are.
const char* const LookVertexShader = R"(
varying vec2 texel;
varying vec2 perTexel;
void main() {
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
    gl_FrontColor = vec4(gl_Color.rgb * gl_Color.a, gl_Color.a);
    texel = gl_MultiTexCoord0.xy;
    perTexel = vec2(gl_TextureMatrix[0][0][0], gl_TextureMatrix[0][1][1]);
}
)";
const char* const OwnVertexShader = R"(
varying vec2 texel;
varying vec2 perTexel;
varying vec2 texels;
void main() {
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
    gl_FrontColor = gl_Color;
    texel = gl_MultiTexCoord0.xy;
    perTexel = vec2(gl_TextureMatrix[0][0][0], gl_TextureMatrix[0][1][1]);
    texels = 1.0 / perTexel;
}
)";

// Enlarging each texel to `sharpness` pixels and smoothing the result reads one texel, or near
// an edge between two texels a mix of both, over a band 1/sharpness of a texel wide: the
// smoothed read at the texel's own middle, or at the matching place across the edge, gives the
// same.
const char* const LookShader = R"(
uniform sampler2D picture;
uniform vec2 sharpness;
varying vec2 texel;
varying vec2 perTexel;
void main() {
    vec2 edge = floor(texel + 0.5);
    vec2 read = edge - 0.5 + clamp((texel - edge) * sharpness + 0.5, 0.0, 1.0);
    gl_FragColor = texture2D(picture, read * perTexel) * gl_Color;
}
)";

// The same mix from a picture's own colours: the four texels around the edge, each weighed by
// its coverage, texels beyond the picture clear, and the sum written back as a plain colour.
// The texels' places are whole numbers: half a texel tells inside from outside however the
// division rounds.
const char* const OwnShader = R"(
uniform sampler2D picture;
uniform vec2 sharpness;
varying vec2 texel;
varying vec2 perTexel;
varying vec2 texels;
vec4 weighed(vec2 at) {
    vec4 colour = texture2D(picture, (at + 0.5) * perTexel);
    vec2 inside = step(vec2(-0.5), at) * step(at, texels - 0.5);
    return vec4(colour.rgb * colour.a, colour.a) * (inside.x * inside.y);
}
void main() {
    vec2 edge = floor(texel + 0.5);
    vec2 share = clamp((texel - edge) * sharpness + 0.5, 0.0, 1.0);
    vec4 mixed = mix(mix(weighed(edge - 1.0), weighed(edge + vec2(0.0, -1.0)), share.x),
                     mix(weighed(edge + vec2(-1.0, 0.0)), weighed(edge), share.x), share.y);
    mixed *= gl_Color;
    gl_FragColor = mixed.a > 0.0 ? vec4(mixed.rgb / mixed.a, mixed.a) : vec4(0.0);
}
)";

bool isWholeAndOneOrMore(float pixels) {
    constexpr float Nearness = 1e-4f;
    return pixels >= 1.f - Nearness && std::fabs(pixels - std::round(pixels)) < Nearness;
}

// At least one texel a pixel: smaller texels are smoothed as they are.
sf::Glsl::Vec2 sharpnessOf(sf::Vector2f scenePixelsPerTexel, unsigned int scale) {
    const auto pixels = static_cast<float>(scale);
    return {std::max(1.f, std::fabs(scenePixelsPerTexel.x) * pixels),
            std::max(1.f, std::fabs(scenePixelsPerTexel.y) * pixels)};
}

// Whether every corner of the quads lies on the screen's pixel grid, so that no pixel of the
// screen is only partly covered.
bool onWholePixels(const std::vector<sf::Vertex>& vertices, float pixels) {
    constexpr float Nearness = 1e-3f;
    for (const sf::Vertex& vertex : vertices) {
        const sf::Vector2f place = vertex.position * pixels;
        if (std::fabs(place.x - std::round(place.x)) > Nearness ||
            std::fabs(place.y - std::round(place.y)) > Nearness) {
            return false;
        }
    }
    return true;
}

// The sprite's two triangles, read from the texture at the sprite's rectangle moved by border.
void appendQuad(std::vector<sf::Vertex>& vertices, const sf::Sprite& sprite, float border) {
    const sf::IntRect rect = sprite.getTextureRect();
    const sf::Vector2i start = SfmlCompat::rectPosition(rect);
    const sf::Vector2i size = SfmlCompat::rectSize(rect);
    const auto width = static_cast<float>(size.x);
    const auto height = static_cast<float>(size.y);
    const sf::Vector2f from(static_cast<float>(start.x) + border,
                            static_cast<float>(start.y) + border);
    const sf::Transform& transform = sprite.getTransform();
    const sf::Color colour = sprite.getColor();
    const sf::Vector2f corners[] = {{0.f, 0.f}, {width, 0.f}, {width, height}, {0.f, height}};
    for (const int corner : {0, 1, 2, 0, 2, 3}) {
        vertices.push_back(
            sf::Vertex{transform.transformPoint(corners[corner]), colour, from + corners[corner]});
    }
}
} // namespace

FrameTargets::Plan FrameTargets::plan(unsigned int screenSide, bool shaders,
                                      unsigned int largestTexture) {
    if (screenSide % SceneSide == 0) {
        return {Drawing::Straight, std::max(1U, screenSide / SceneSide)};
    }
    const unsigned int next = screenSide / SceneSide + 1;
    if (shaders) {
        return {Drawing::Filtered, next};
    }
    return {next <= largestTexture / SceneSide ? Drawing::Picture : Drawing::Straight, next};
}

bool FrameTargets::exact(sf::Vector2f scenePixelsPerTexel, unsigned int scale) {
    const auto pixels = static_cast<float>(scale);
    return isWholeAndOneOrMore(std::fabs(scenePixelsPerTexel.x) * pixels) &&
           isWholeAndOneOrMore(std::fabs(scenePixelsPerTexel.y) * pixels);
}

FrameTargets::FrameTargets(sf::RenderTarget& screen, bool shadersAvailable)
    : screen(screen), shadersAvailable(shadersAvailable) {
    fit();
}

bool FrameTargets::ready(Filter& filter, const char* vertexShader, const char* fragmentShader) {
    if (!filter.tried) {
        filter.tried = true;
        filter.made =
            shadersAvailable && filter.shader.loadFromMemory(vertexShader, fragmentShader);
        if (filter.made) {
            filter.shader.setUniform("picture", sf::Shader::CurrentTexture);
        }
    }
    return filter.made;
}

FrameTargets::~FrameTargets() {
    delete picture;
}

void FrameTargets::fit() {
    batch.clear();
    batchLook = nullptr;
    looks.clear();
    waiting = false;
    delete picture;
    picture = nullptr;
    const unsigned int screenSide = screen.getSize().x;
    // Shaders are made only for a size that needs them.
    const bool filtering =
        screenSide % SceneSide != 0 && ready(lookFilter, LookVertexShader, LookShader);
    planned = plan(screenSide, filtering, sf::Texture::getMaximumSize());
    if (planned.drawing != Drawing::Picture) {
        return;
    }
    picture = new sf::RenderTexture();
    // Without a picture the art goes on as it is, as it does at whole scales.
    if (!SfmlCompat::resize(*picture, {planned.scale * SceneSide, planned.scale * SceneSide})) {
        delete picture;
        picture = nullptr;
        planned.drawing = Drawing::Straight;
        return;
    }
    picture->setSmooth(true);
    const auto side = static_cast<float>(SceneSide);
    picture->setView(sf::View(sf::FloatRect({0.f, 0.f}, {side, side})));
    picture->clear(Clear);
}

float FrameTargets::pixelsPerScenePixel() const {
    return static_cast<float>(screen.getSize().x) / static_cast<float>(SceneSide);
}

void FrameTargets::clear() {
    flushBatch();
    looks.startFrame();
    screen.clear(Black);
}

bool FrameTargets::filters(sf::Vector2f scenePixelsPerTexel) {
    return planned.drawing == Drawing::Filtered ||
           (planned.drawing == Drawing::Straight && !exact(scenePixelsPerTexel, planned.scale) &&
            ready(lookFilter, LookVertexShader, LookShader));
}

sf::RenderTarget& FrameTargets::pictureTarget() {
    if (picture == nullptr) {
        return screen;
    }
    waiting = true;
    return *picture;
}

void FrameTargets::drawPicture(const sf::Sprite& sprite) {
    flushBatch();
    const sf::Texture* texture = SfmlCompat::textureOf(sprite);
    if (texture == nullptr || !filters(sprite.getScale())) {
        pictureTarget().draw(sprite, sf::RenderStates::Default);
        return;
    }
    const PictureLooks::Look& look = looks.ofPicture(*texture, true);
    if (!look.copied) {
        drawOwn(sprite, look.opaque);
        return;
    }
    std::vector<sf::Vertex> quad;
    appendQuad(quad, sprite, look.border);
    drawLook(quad, look, sprite.getScale(), sprite.getColor().a == 255);
}

void FrameTargets::drawOwn(const sf::Sprite& sprite, bool opaque) {
    const sf::Texture* texture = SfmlCompat::textureOf(sprite);
    if (texture == nullptr || !filters(sprite.getScale())) {
        pictureTarget().draw(sprite, sf::RenderStates::Default);
        return;
    }
    std::vector<sf::Vertex> quad;
    appendQuad(quad, sprite, 0.f);
    if (opaque) {
        // An opaque picture needs no weighing: its own texture is read smoothed, for this draw
        // only, and left as it was.
        auto& own = const_cast<sf::Texture&>(*texture);
        const bool wasSmooth = own.isSmooth();
        own.setSmooth(true);
        drawThroughLookShader(quad, own, sprite.getScale(),
                              sprite.getColor().a == 255 &&
                                  onWholePixels(quad, pixelsPerScenePixel()));
        own.setSmooth(wasSmooth);
        return;
    }
    if (!ready(ownFilter, OwnVertexShader, OwnShader)) {
        pictureTarget().draw(sprite, sf::RenderStates::Default);
        return;
    }
    ownFilter.shader.setUniform("sharpness", sharpnessOf(sprite.getScale(), planned.scale));
    sf::RenderStates states;
    states.texture = texture;
    states.shader = &ownFilter.shader;
    screen.draw(quad.data(), quad.size(), sf::PrimitiveType::Triangles, states);
}

void FrameTargets::drawLook(const std::vector<sf::Vertex>& vertices, const PictureLooks::Look& look,
                            sf::Vector2f scenePixelsPerTexel, bool opaqueColours) {
    if (look.filtered) {
        drawThroughLookShader(vertices, look.texture, scenePixelsPerTexel,
                              look.opaque && opaqueColours &&
                                  onWholePixels(vertices, pixelsPerScenePixel()));
        return;
    }
    sf::RenderStates states;
    states.texture = &look.texture;
    pictureTarget().draw(vertices.data(), vertices.size(), sf::PrimitiveType::Triangles, states);
}

void FrameTargets::drawThroughLookShader(const std::vector<sf::Vertex>& vertices,
                                         const sf::Texture& texture,
                                         sf::Vector2f scenePixelsPerTexel, bool coversOpaquely) {
    lookFilter.shader.setUniform("sharpness", sharpnessOf(scenePixelsPerTexel, planned.scale));
    sf::RenderStates states;
    states.texture = &texture;
    states.shader = &lookFilter.shader;
    // Nothing shows through an opaque picture that covers whole pixels, and at their edges
    // nothing of a clear frame is read: the screen's pixels need not be read.
    states.blendMode = coversOpaquely ? sf::BlendNone : Premultiplied;
    screen.draw(vertices.data(), vertices.size(), sf::PrimitiveType::Triangles, states);
}

void FrameTargets::drawBubble(Bubble& bubble) {
    const sf::Sprite& sprite = bubble.sprite;
    const PictureLooks::Look& look = looks.ofBubble(bubble, filters(sprite.getScale()));
    if (!look.copied) {
        flushBatch();
        drawOwn(sprite, look.opaque);
        return;
    }
    if (&look != batchLook || sprite.getScale() != batchScale) {
        flushBatch();
        batchLook = &look;
        batchScale = sprite.getScale();
    }
    appendQuad(batch, sprite, look.border);
    batchOpaque = batchOpaque && sprite.getColor().a == 255;
}

void FrameTargets::flushBatch() {
    if (!batch.empty()) {
        drawLook(batch, *batchLook, batchScale, batchOpaque);
    }
    batch.clear();
    batchLook = nullptr;
    batchOpaque = true;
}

void FrameTargets::drawText(const sf::Drawable& text) {
    finish();
    screen.draw(text, sf::RenderStates::Default);
}

void FrameTargets::finish() {
    flushBatch();
    if (waiting) {
        showPicture();
    }
}

void FrameTargets::showPicture() {
    waiting = false;
    picture->display();
    sf::Sprite shown(picture->getTexture());
    const float back = 1.f / static_cast<float>(planned.scale);
    shown.setScale({back, back});
    // What the picture holds is already weighed by its coverage, as the clear picture took
    // every colour times its alpha.
    screen.draw(shown, sf::RenderStates(Premultiplied));
    picture->clear(Clear);
}
