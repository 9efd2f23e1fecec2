#include "main/DisplayCheck.h"
#include "main/Game.h"

int main() {
    // Before the game's window exists: even an unopened one reaches for the display.
    if (!DisplayCheck::canShowGame()) {
        return 1;
    }
    Game game;
    return game.run();
}
