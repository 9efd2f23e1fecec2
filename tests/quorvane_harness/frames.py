"""Pictures of the game's window and of PNG files, and what they show: bubbles by their tints,
the player and the mood character's faces by the fixture's colours."""

import subprocess

from quorvane_harness import facts, fixtures


def close_to(colour, expected, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, expected))


def points(left, top, right, bottom, step=1):
    """The pixels of the rectangle (right and bottom included), every step-th one each way."""
    return [(x, y) for y in range(top, bottom + 1, step) for x in range(left, right + 1, step)]


def inside(left, top, right, bottom):
    """The rectangle without its rim. A window of no whole number of pixels a scene pixel shows
    the scene smoothed, which blends the rim of a flat-coloured picture with what stands around
    it."""
    rim = 2
    return left + rim, top + rim, right - rim, bottom - rim


def cell_centre(row, column):
    return column * facts.CELL + facts.CELL // 2, row * facts.CELL + facts.CELL // 2


def bubble_colour_name(colour):
    """The name of the bubble tint a pixel shows, or None."""
    for name, tint in facts.BUBBLE_COLOURS.items():
        if close_to(colour, tint):
            return name
    return None


def tint_name(rgb):
    """The bubble colour a pixel of the generated art shows: the picture is grey, so a tint
    leaves its other channels at zero."""
    for name, tint in facts.BUBBLE_COLOURS.items():
        lit = [value == 255 for value in tint]
        if all(channel >= 150 if on else channel <= 20 for channel, on in zip(rgb, lit)):
            return name
    return None


def lower_run(colours):
    """The colour and length of the run of one colour at the lower end of a column's colours."""
    if not colours:
        return None, 0
    length = 1
    while length < len(colours) and colours[-1 - length] == colours[-1]:
        length += 1
    return colours[-1], length


class Frame:
    """A picture of the window's contents, read in the coordinates of the game's 768x768 scene
    whatever the window's size: on a screen too small for it the game draws the same scene
    smaller."""

    def __init__(self, data, width, height):
        self.data = data
        self.width = width
        self.height = height

    def window_point(self, x, y):
        """The window's pixel that shows the scene's pixel (x, y): the one whose centre falls
        nearest the scene pixel's centre."""
        scene = facts.WINDOW_SIZE
        return (min(int((x + 0.5) * self.width / scene), self.width - 1),
                min(int((y + 0.5) * self.height / scene), self.height - 1))

    def window_pixels(self, area):
        """Every one of the window's own pixels that shows the scene's area (a Box)."""
        scale = self.width / facts.WINDOW_SIZE
        left, top = int(area.left * scale), int(area.top * scale)
        right = min(int((area.right + 1) * scale), self.width)
        bottom = min(int((area.bottom + 1) * scale), self.height)
        return [self._window_pixel(x, y) for y in range(top, bottom) for x in range(left, right)]

    def pixel(self, x, y):
        return self._window_pixel(*self.window_point(x, y))

    def _window_pixel(self, x, y):
        # A 24-bit ZPixmap holds 32 bits per pixel, blue first.
        index = (y * self.width + x) * 4
        blue, green, red = self.data[index], self.data[index + 1], self.data[index + 2]
        return red, green, blue

    def count(self, left, top, right, bottom, matches, step=1):
        """How many of the rectangle's pixels satisfy matches."""
        return sum(1 for x, y in points(left, top, right, bottom, step)
                   if matches(self.pixel(x, y)))

    def share(self, left, top, right, bottom, colour, tolerance=40, step=4):
        """The part of the rectangle's pixels, sampled every step pixels, close to colour."""
        sampled = points(left, top, right, bottom, step)
        hits = sum(1 for x, y in sampled if close_to(self.pixel(x, y), colour, tolerance))
        return hits / len(sampled)

    def face(self):
        """The game's index of the fixture face that the mood character shows, or None."""
        for index, colour in enumerate(fixtures.FACE_COLOURS):
            if self.share(*inside(*fixtures.face_area()), colour, tolerance=8) > 0.95:
                return index
        return None

    def cell_colour(self, row, column):
        """The bubble colour that the fixture shows at the centre of a cell, or None."""
        return bubble_colour_name(self.pixel(*cell_centre(row, column)))

    def shown_bubble(self, row, column):
        """The colour that most of a cell's middle shows in the generated art, or None when it
        shows no bubble."""
        centre_x, centre_y = cell_centre(row, column)
        names = [tint_name(self.pixel(centre_x + dx, centre_y + dy))
                 for dx in range(-12, 13, 4) for dy in range(-12, 13, 4)]
        best = max(set(names), key=names.count)
        return best if best and names.count(best) * 4 >= len(names) * 3 else None

    def column(self, column, read=None):
        """A column's bubble colours from the top, as far as they run unbroken above the
        player's band, read by read(row, column), cell_colour unless given."""
        read = read or self.cell_colour
        colours = []
        for row in range(facts.BOTTOM_ROW):
            colour = read(row, column)
            if colour is None:
                break
            colours.append(colour)
        return colours

    def cells(self):
        """Every cell's cell_colour, row by row from the top."""
        return [[self.cell_colour(row, column) for column in range(facts.COLUMNS)]
                for row in range(facts.ROWS)]

    def filled_rows(self):
        """The rows, from the top, whose cells all show a bubble."""
        rows = 0
        while rows < facts.ROWS and all(self.cell_colour(rows, c) for c in range(facts.COLUMNS)):
            rows += 1
        return rows

    def player_columns(self):
        """The columns whose cell in the bottom band is mostly the player's colour."""
        cell = facts.CELL
        top = facts.BOTTOM_ROW * cell
        return [c for c in range(facts.COLUMNS)
                if self.share(*inside(c * cell, top, c * cell + cell - 1, top + cell - 1),
                              fixtures.PLAYER_COLOUR) > 0.9]

    def save(self, path):
        """Writes the frame as a PNG through ImageMagick, for a person to look at."""
        rgb = bytearray()
        for index in range(0, len(self.data), 4):
            rgb += bytes((self.data[index + 2], self.data[index + 1], self.data[index]))
        subprocess.run([fixtures.program("convert"), "-size", "%dx%d" % (self.width, self.height),
                        "-depth", "8", "rgb:-", path], input=bytes(rgb), check=True)


class Picture:
    """A PNG file's pixels, read through ImageMagick."""

    def __init__(self, path):
        convert = fixtures.program("convert")
        size = subprocess.run([convert, path, "-format", "%w %h", "info:"], check=True,
                              stdout=subprocess.PIPE, text=True).stdout.split()
        self.width, self.height = int(size[0]), int(size[1])
        self.rgba = subprocess.run([convert, path, "-depth", "8", "rgba:-"], check=True,
                                   stdout=subprocess.PIPE).stdout

    def pixel(self, x, y):
        index = (y * self.width + x) * 4
        return tuple(self.rgba[index:index + 3])

    def icon(self):
        """The picture as X's icon property holds it: width, height and one 0xAARRGGBB number
        a pixel."""
        rgba = self.rgba
        pixels = [rgba[i + 3] << 24 | rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]
                  for i in range(0, len(rgba), 4)]
        return self.width, self.height, pixels
