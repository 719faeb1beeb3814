// The compound-file module (libksx_compound.so): compound files of the 512-byte form read and
// written through libgsf (host/storage/storage_tree.h, which declares its table, CompoundModule).
// The program loads it when it first opens or writes such a file (host/storage/storage.cpp).
#pragma once
#include "host/storage/storage_tree.h"

// The module's entry point: its table when `version` is kCompoundModuleVersion, else null. The
// module needs nothing of the program (`services` is unused).
extern "C" const void* ksxCompoundModule(int version, const void* services);
