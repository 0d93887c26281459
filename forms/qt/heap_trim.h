// Giving the heap's free memory back to the system after work that leaves much of it free.
#pragma once

namespace vestora::qt {

// Asks for the heap to be trimmed the next time the program waits for events: a window painted
// its pictures (each decoded anew and dropped once drawn) or closed. Trimming once then, not at
// each picture, keeps the price of it out of the paint.
void TrimHeapWhenIdle();

// Trims the heap whenever the program waits for events after TrimHeapWhenIdle. Once the
// application object exists; more calls change nothing.
void InstallHeapTrim();

}  // namespace vestora::qt
