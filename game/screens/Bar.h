// The spaceport bar: news, gambling, escorts for hire and mission offers.
#pragma once

// Runs the bar until the player leaves or quits.
void DoBar();
