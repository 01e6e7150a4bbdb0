#pragma once
// Loading and saving a document file: the 128-byte header (and the second block of a memory-card
// file), then the layer table, the object list and the job settings. Documents, templates and the
// document part of memory-card files all go through these two operations.

#include "document/DocResult.h"

#include <string>

class CDrawPage;
class CJobSettings;
class CLayerList;

// Reads the file into the layer table and the page, which must be empty, and the job settings,
// which are overwritten. On failure what was read so far stays in the containers for the caller to
// discard. On success the objects are brought up to date and the registration marks follow the
// plotter model of the settings context (nUnit 1: the main frame shows inches). A set user abort
// gives `cancelled`, also when it is set during the load.
DocLoadResult LoadDocument(const std::string& strPath, CLayerList& layers, CDrawPage& page,
                           CJobSettings& jobSettings, int nUnit);

// Writes a new file beside the target and puts it in the target's place only when all of it was
// written: whatever fails, a previous file stays as it was and no new file is left behind.
DocSaveResult SaveDocument(const std::string& strPath, const CLayerList& layers, const CDrawPage& page,
                           CJobSettings& jobSettings);
