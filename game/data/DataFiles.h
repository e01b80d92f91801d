// The data files: every .rez file of the base data folder and then of the
// plug-ins folders is opened as a resource file, so that a plug-in's resource
// replaces the base resource of the same type and ID, and of two base files
// the later one wins. Folder names are relative: the game makes its own folder
// the current folder when it starts.
//
// A program folder the player cannot write is a normal install: then the
// folders the game makes go into the application-data folder ("@") instead.
// Plug-ins are read from both places, the program folder's first, so that a
// player's own plug-in replaces an installed one.
//
// Game thread only.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr const char* kBaseDataFolder = "Halcyra Files";
constexpr const char* kPlugInsFolder = "Halcyra Plug-Ins";
constexpr const char* kUserPlugInsFolder = "@:Halcyra Plug-Ins";

// The number of plug-in files, counted by start-up just before OpenDataFiles.
extern int32_t PlugInCount;

// Opens every non-empty file of the folder whose extension equals extension
// (ignoring case and a leading '.') as a resource file, in the folder scan's
// order, logging each name (and copying the lines to listFile when given) with
// " - failed or has no resource fork" for a file that did not open, and then a
// load warning that names it.
// 0 when the folder could be scanned, -1 when it could not.
int32_t OpenFolderResFiles(const char* folder, const char* extension, std::FILE* listFile);

// The number of such files (each name written to listFile when given); 0 when
// the folder could not be scanned.
int32_t CountFolderFiles(const char* folder, const char* extension, std::FILE* listFile);
// CountFolderFiles of both plug-ins folders, in the order they are opened.
int32_t CountPlugInFiles(std::FILE* listFile);

// The start-up step: makes sure the pilot folder exists (in "@" when the
// program folder cannot hold it; PilotFolderPath then names it there), opens
// the base data and plug-in files (creating a missing folder and trying it
// once more), and with the debug log open warns when STR# 2002 lacks strings.
// An unusable folder shows its error text and ends the process.
void OpenDataFiles();
