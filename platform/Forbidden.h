// Included last by every source file outside host/: the C library calls below
// would bypass our layers, so using one is a compile error that names the way in.
//
//   exit, abort      -> ExitToShell / FatalError (the exit steps and the log must run)
//   getenv           -> the host layer's folders and settings
//   system, popen    -> nothing: the game never hands text to a shell
//   rand, srand      -> RandomInt (one seeded generator, reproducible in tests)
//   fopen            -> OpenPrefixedFile (paths go through the numbered prefixes)
//   time, clock, clock_gettime, gettimeofday, steady_clock, system_clock,
//   high_resolution_clock
//                    -> the one clock (PlatformClock.h): Platform_Milliseconds,
//                       Platform_GetTickCount, TickCount; Platform_LocalSeconds
//                       for the date. Tests set it to a manual clock.
//
// The test programs are compiled several files to a unit, where a poison read
// at the end of one file would reach the headers of the next: they define
// HALCYRA_BATCHED_SOURCES, and only the game's own files, compiled one by
// one, are held to the list.
#pragma once
#ifndef HALCYRA_BATCHED_SOURCES
#pragma GCC poison exit abort getenv system popen rand srand fopen
#pragma GCC poison time clock clock_gettime gettimeofday steady_clock system_clock high_resolution_clock
#endif
