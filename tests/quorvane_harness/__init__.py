"""What the end-to-end, Wine and package tests, the start-up benchmark and the screenshot script
share when they drive the real game:

- facts: the game's window, places, colours, faces, files and messages, as the build wrote them
  from the C++ layout;
- waits: polling with a timeout;
- displays: private X servers (Xvfb, with RandR monitors where a test declares them, and Xorg's
  dummy outputs), a window manager on them, and the close request;
- compositors: the Wayland desktops, mutter, KWin and weston, each with its Xwayland;
- build: the game binary under test and what the build put beside it, its Assets among them;
- game: one run of the game in its own folder, and the test cases that give each test a server
  and the checks that several tests share;
- placements: the sizes and places a window had from the moment it was made, recorded by the X
  server;
- frames: pictures of the window and of PNG files, and what they show;
- fixtures: flat-coloured stand-ins for the game's files, and the environments without a font
  or without a sound device;
- hostile: damaged and hostile pictures and sounds (huge claims in a few kilobytes, lying WAV
  headers), and honest sounds of the other formats;
- desktops: root properties set to anything, a manager that claims any frame, and the table of
  desktops that lie;
- play: what the tests do in a game: walking, grabbing and a scoring throw;
- wine: where the installed Wine keeps its server.

Nothing here reads the facts until it is used, so a test may say where they are first.
"""
