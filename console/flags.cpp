/*
 * Holds the shared start-up flags; resetFlags repeats their initialisers, so a changed default
 * must be changed in both places.
 */
#include "console/flags.h"

namespace console {

bool running = true;
bool textOnly = false;
bool blackAndWhite = false;
bool cardText = false;
bool graphicsAvailable = false;
uint8_t displayMode = 0;

void resetFlags() {
    running = true;
    textOnly = false;
    blackAndWhite = false;
    cardText = false;
    graphicsAvailable = false;
    displayMode = 0;
}

}  // namespace console
