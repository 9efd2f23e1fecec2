#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>
#include <map>
#include <string>
#include <vector>

// Colours of a hand-drawn stamp, keyed by the letters its rows are written in.
using Palette = std::map<char, sf::Color>;

// A picture painted pixel by pixel. Every shape lands on whole pixels and the game draws the
// pictures at whole-number scales with smoothing off, so nothing ever blurs.
class Canvas {
public:
    Canvas(int width, int height, sf::Color fill = sf::Color::Transparent);

    [[nodiscard]] bool contains(int x, int y) const;
    [[nodiscard]] sf::Color at(int x, int y) const;
    [[nodiscard]] bool opaqueAt(int x, int y) const;
    // Pixels outside the canvas are ignored, so shapes may run over its edges.
    void put(int x, int y, sf::Color colour);
    // Lays a translucent colour over what is there already.
    void blend(int x, int y, sf::Color colour);
    void fillRect(int left, int top, int rectWidth, int rectHeight, sf::Color colour);
    // A pixel belongs to the ellipse when its centre lies inside it.
    void fillEllipse(float centreX, float centreY, float radiusX, float radiusY, sf::Color colour);
    void drawLine(int fromX, int fromY, int toX, int toY, sf::Color colour);
    // Rings every opaque shape with one pixel of colour on its four sides, the pixel-art outline.
    void outline(sf::Color colour);
    // Rows of letters looked up in the palette; a letter missing from it leaves the pixel alone.
    void stamp(const std::vector<std::string>& rows, int left, int top, const Palette& palette);
    // The same stamp turned left to right, for the second of a pair of eyes.
    void stampMirrored(const std::vector<std::string>& rows, int left, int top,
                       const Palette& palette);
    // Lays another canvas over this one, each of its pixels blown up to a scale-by-scale block.
    void paste(const Canvas& other, int left, int top, int scale);
    [[nodiscard]] bool save(const std::string& path) const;

    int width;
    int height;
    sf::Image image;
};
