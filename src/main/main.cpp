#include "compat/SfmlCompat.h"
#include "main/Game.h"
#include "platform/Desktop.h"
#include "platform/System.h"

#include <iostream>

int main() {
    System::guardStandardStreams();
    // Before the game's window exists: even an unopened one reaches for the display. The desktop
    // outlives the game, as it holds the window that SFML drives.
    Desktop desktop(nullptr, SfmlCompat::opensWindowsOnFirstScreenOnly());
    if (!desktop.problem.empty()) {
        std::cerr << desktop.problem << std::endl;
        return 1;
    }
    Game game(desktop);
    return game.run();
}
