#include "main/Game.h"

int main() {
    Game game;
    return game.run();
}
