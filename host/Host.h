// The host layer: our stand-ins for the operating-system services the layers
// above expect. Each topic has its own header; this one gathers them.
#pragma once
