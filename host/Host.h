// The host layer: our stand-ins for the operating-system services the layers
// above expect. Each topic has its own header; this one gathers them.
#pragma once
#include "host/HostMemory.h"
#include "host/HostFiles.h"
#include "host/HostProcess.h"
#include "host/HostThreads.h"
#include "host/HostClock.h"
#include "host/HostSignals.h"
#include "host/HostAlert.h"
#include "host/HostWindow.h"
#include "host/HostDisplay.h"
#include "host/HostSockets.h"
#include "host/HostSpawn.h"
#include "host/HostCursors.h"
#include "host/HostAudio.h"
#include "host/HostJpeg.h"
#include "host/HostMace.h"
#include "host/HostFonts.h"
