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
#include <utility>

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

// Where a texel takes no more than a pixel at the next whole scale, the look is the texture
// smoothed as it is, which the renderer does without a shader.
bool smoothedAsItIs(sf::Glsl::Vec2 sharpness) {
    return sharpness.x == 1.f && sharpness.y == 1.f;
}

// Whether every corner of the quads from first on lies on the screen's pixel grid, so that no
// pixel of the screen is only partly covered.
bool onWholePixels(const std::vector<sf::Vertex>& vertices, std::size_t first, float pixels) {
    constexpr float Nearness = 1e-3f;
    for (std::size_t index = first; index < vertices.size(); ++index) {
        const sf::Vector2f place = vertices[index].position * pixels;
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
    waitingDraws.clear();
    covers.clear();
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
    finish();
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
    const sf::Texture* texture = SfmlCompat::textureOf(sprite);
    if (texture == nullptr) {
        return;
    }
    if (!filters(sprite.getScale())) {
        std::vector<sf::Vertex> quad;
        appendQuad(quad, sprite, 0.f);
        wait(std::move(quad), false).states.texture = texture;
        return;
    }
    const PictureLooks::Look& look = looks.ofPicture(*texture, true);
    if (look.copied) {
        waitLook(sprite, look);
    } else {
        waitOwn(sprite, look.opaque);
    }
}

void FrameTargets::drawBubble(Bubble& bubble) {
    const sf::Sprite& sprite = bubble.sprite;
    const PictureLooks::Look& look = looks.ofBubble(bubble, filters(sprite.getScale()));
    if (!look.copied) {
        waitOwn(sprite, look.opaque);
        return;
    }
    waitLook(sprite, look);
    const sf::Vector2i start = SfmlCompat::rectPosition(look.core);
    const sf::Vector2i size = SfmlCompat::rectSize(look.core);
    // A pixel whose middle lies a texel inside the opaque middle reads nothing else, however
    // it is smoothed.
    if (waitingDraws.back().intoPicture || sprite.getColor().a != 255 || size.x <= 2 ||
        size.y <= 2) {
        return;
    }
    const float pixels = pixelsPerScenePixel();
    const sf::Transform& transform = sprite.getTransform();
    const sf::Vector2f first = transform.transformPoint({static_cast<float>(start.x + 1),
                                                         static_cast<float>(start.y + 1)}) *
                               pixels;
    const sf::Vector2f last = transform.transformPoint({static_cast<float>(start.x + size.x - 1),
                                                        static_cast<float>(start.y + size.y - 1)}) *
                              pixels;
    const sf::Vector2i from(static_cast<int>(std::ceil(std::min(first.x, last.x))),
                            static_cast<int>(std::ceil(std::min(first.y, last.y))));
    const sf::Vector2i to(static_cast<int>(std::floor(std::max(first.x, last.x))),
                          static_cast<int>(std::floor(std::max(first.y, last.y))));
    if (to.x > from.x && to.y > from.y) {
        covers.push_back({waitingDraws.size() - 1, sf::IntRect(from, to - from)});
    }
}

FrameTargets::Waiting& FrameTargets::wait(std::vector<sf::Vertex> vertices, bool filtered) {
    Waiting& draw = waitingDraws.emplace_back();
    draw.vertices = std::move(vertices);
    draw.intoPicture = !filtered && picture != nullptr;
    return draw;
}

void FrameTargets::waitLook(const sf::Sprite& sprite, const PictureLooks::Look& look) {
    const bool opaqueColour = sprite.getColor().a == 255;
    if (!waitingDraws.empty() && waitingDraws.back().look == &look &&
        waitingDraws.back().scale == sprite.getScale()) {
        Waiting& draw = waitingDraws.back();
        const std::size_t first = draw.vertices.size();
        appendQuad(draw.vertices, sprite, look.border);
        if (look.filtered &&
            !(opaqueColour && onWholePixels(draw.vertices, first, pixelsPerScenePixel()))) {
            draw.states.blendMode = Premultiplied;
        }
        draw.beneath = false;
        return;
    }
    std::vector<sf::Vertex> quad;
    appendQuad(quad, sprite, look.border);
    const bool opaque = look.filtered && look.opaque && opaqueColour &&
                        onWholePixels(quad, 0, pixelsPerScenePixel());
    Waiting& draw = wait(std::move(quad), look.filtered);
    draw.states.texture = &look.texture;
    draw.look = &look;
    draw.scale = sprite.getScale();
    if (look.filtered) {
        draw.sharpness = sharpnessOf(sprite.getScale(), planned.scale);
        draw.shader = smoothedAsItIs(draw.sharpness) ? nullptr : &lookFilter.shader;
        // Nothing shows through an opaque picture that covers whole pixels, and at their edges
        // nothing of the look's clear frame is read: the screen's pixels need not be read.
        draw.states.blendMode = opaque ? sf::BlendNone : Premultiplied;
        draw.beneath = opaque;
    }
}

void FrameTargets::waitOwn(const sf::Sprite& sprite, bool opaque) {
    const sf::Texture* texture = SfmlCompat::textureOf(sprite);
    std::vector<sf::Vertex> quad;
    appendQuad(quad, sprite, 0.f);
    if (texture == nullptr || !filters(sprite.getScale()) ||
        (!opaque && !ready(ownFilter, OwnVertexShader, OwnShader))) {
        wait(std::move(quad), false).states.texture = texture;
        return;
    }
    const bool covering =
        opaque && sprite.getColor().a == 255 && onWholePixels(quad, 0, pixelsPerScenePixel());
    Waiting& draw = wait(std::move(quad), true);
    draw.states.texture = texture;
    draw.sharpness = sharpnessOf(sprite.getScale(), planned.scale);
    if (opaque) {
        // An opaque picture needs no weighing: its own texture is read smoothed, for this draw
        // only, and left as it was.
        draw.smoothed = const_cast<sf::Texture*>(texture);
        draw.shader = smoothedAsItIs(draw.sharpness) ? nullptr : &lookFilter.shader;
        draw.states.blendMode = covering ? sf::BlendNone : Premultiplied;
        draw.beneath = covering;
    } else {
        draw.shader = &ownFilter.shader;
    }
}

std::vector<sf::IntRect> FrameTargets::uncovered(const sf::IntRect& whole,
                                                 const std::vector<sf::IntRect>& covered) {
    const sf::Vector2i start = SfmlCompat::rectPosition(whole);
    const sf::Vector2i end = start + SfmlCompat::rectSize(whole);
    struct Span {
        sf::Vector2i from;
        sf::Vector2i to;
        // Grown on by a stretch in the band below.
        bool grown = false;
    };
    std::vector<Span> inside;
    std::vector<int> rows = {start.y, end.y};
    for (const sf::IntRect& cover : covered) {
        const sf::Vector2i from = SfmlCompat::rectPosition(cover);
        const sf::Vector2i to = from + SfmlCompat::rectSize(cover);
        const Span clipped{{std::max(from.x, start.x), std::max(from.y, start.y)},
                           {std::min(to.x, end.x), std::min(to.y, end.y)}};
        if (clipped.to.x > clipped.from.x && clipped.to.y > clipped.from.y) {
            inside.push_back(clipped);
            rows.push_back(clipped.from.y);
            rows.push_back(clipped.to.y);
        }
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // Band by band between the covers' top and bottom edges, the stretches between them; a
    // stretch that the band above left open in the same place grows down instead.
    std::vector<Span> last;
    std::vector<Span> done;
    for (std::size_t band = 0; band + 1 < rows.size(); ++band) {
        const int top = rows[band];
        const int bottom = rows[band + 1];
        std::vector<std::pair<int, int>> shut;
        for (const Span& cover : inside) {
            if (cover.from.y <= top && cover.to.y >= bottom) {
                shut.emplace_back(cover.from.x, cover.to.x);
            }
        }
        std::sort(shut.begin(), shut.end());
        std::vector<Span> here;
        int x = start.x;
        for (const auto& [from, to] : shut) {
            if (from > x) {
                here.push_back({{x, top}, {from, bottom}});
            }
            x = std::max(x, to);
        }
        if (x < end.x) {
            here.push_back({{x, top}, {end.x, bottom}});
        }
        for (Span& stretch : here) {
            const auto above = std::find_if(last.begin(), last.end(), [&](const Span& span) {
                return span.from.x == stretch.from.x && span.to.x == stretch.to.x &&
                       span.to.y == top;
            });
            if (above != last.end()) {
                stretch.from.y = above->from.y;
                above->grown = true;
            }
        }
        for (const Span& span : last) {
            if (!span.grown) {
                done.push_back(span);
            }
        }
        last = here;
    }
    done.insert(done.end(), last.begin(), last.end());
    std::vector<sf::IntRect> rects;
    rects.reserve(done.size());
    for (const Span& span : done) {
        rects.emplace_back(span.from, span.to - span.from);
    }
    return rects;
}

void FrameTargets::drawWaiting() {
    const float pixels = pixelsPerScenePixel();
    for (std::size_t index = 0; index < waitingDraws.size(); ++index) {
        Waiting& draw = waitingDraws[index];
        sf::RenderTarget& target = draw.intoPicture ? pictureTarget() : screen;
        if (draw.shader != nullptr) {
            draw.shader->setUniform("sharpness", draw.sharpness);
            draw.states.shader = draw.shader;
        }
        const bool wasSmooth = draw.smoothed != nullptr && draw.smoothed->isSmooth();
        if (draw.smoothed != nullptr) {
            draw.smoothed->setSmooth(true);
        }
        std::vector<sf::IntRect> covered;
        for (const Cover& cover : covers) {
            if (draw.beneath && cover.after > index) {
                covered.push_back(cover.pixels);
            }
        }
        if (covered.empty()) {
            target.draw(draw.vertices.data(), draw.vertices.size(), sf::PrimitiveType::Triangles,
                        draw.states);
        } else {
            // The picture's quad on whole pixels, less what is covered, each piece read from
            // where the whole quad reads it.
            const sf::Vector2f corner = draw.vertices[0].position * pixels;
            const sf::Vector2f far = draw.vertices[2].position * pixels;
            const sf::Vector2f texel = draw.vertices[0].texCoords;
            const sf::Vector2f farTexel = draw.vertices[2].texCoords;
            const sf::IntRect whole(
                {static_cast<int>(std::lround(corner.x)), static_cast<int>(std::lround(corner.y))},
                {static_cast<int>(std::lround(far.x - corner.x)),
                 static_cast<int>(std::lround(far.y - corner.y))});
            const auto read = [&](sf::Vector2i place) {
                const sf::Vector2f at(static_cast<float>(place.x), static_cast<float>(place.y));
                return sf::Vector2f(
                    texel.x + (at.x - corner.x) / (far.x - corner.x) * (farTexel.x - texel.x),
                    texel.y + (at.y - corner.y) / (far.y - corner.y) * (farTexel.y - texel.y));
            };
            std::vector<sf::Vertex> pieces;
            for (const sf::IntRect& piece : uncovered(whole, covered)) {
                const sf::Vector2i from = SfmlCompat::rectPosition(piece);
                const sf::Vector2i to = from + SfmlCompat::rectSize(piece);
                const sf::Vector2i corners[] = {from, {to.x, from.y}, to, {from.x, to.y}};
                for (const int at : {0, 1, 2, 0, 2, 3}) {
                    const sf::Vector2f place(static_cast<float>(corners[at].x),
                                             static_cast<float>(corners[at].y));
                    pieces.push_back(
                        sf::Vertex{place / pixels, draw.vertices[0].color, read(corners[at])});
                }
            }
            target.draw(pieces.data(), pieces.size(), sf::PrimitiveType::Triangles, draw.states);
        }
        if (draw.smoothed != nullptr) {
            draw.smoothed->setSmooth(wasSmooth);
        }
    }
    waitingDraws.clear();
    covers.clear();
}

void FrameTargets::drawText(const sf::Drawable& text) {
    finish();
    screen.draw(text, sf::RenderStates::Default);
}

void FrameTargets::finish() {
    drawWaiting();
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
