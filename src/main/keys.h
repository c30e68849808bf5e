// Key waits shared by the game loop and the screens.
#pragma once

namespace shell {

// Drops the keys already waiting, then waits for one new key and drops it.
void WaitForKey();

// Waits for Y or N (either case) and returns it upper case; other keys are ignored.
char GetYesNo();

// Upper-cases the letters a to z and leaves every other character alone.
char UpperCase(char c);

}  // namespace shell
