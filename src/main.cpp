#include "shell/Game.h"

int main(int argc, char** argv) { return Game::Main(std::vector<std::string>(argv + 1, argv + argc)); }
