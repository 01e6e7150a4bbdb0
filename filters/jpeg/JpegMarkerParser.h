#pragma once
// Reads a JPEG file's markers from its start to the scan: the frame, the tables and the restart
// interval for the decoder, and the resolution from JFIF or Exif. Only the baseline process with one
// scan of every component is taken.

#include "filters/FilterFileInfo.h"
#include "filters/jpeg/JpegFrame.h"

// Fills the frame (its data start included) and the record's size, depth, palette and dpi; raises 103
// for what is not baseline JPEG structure and 134 for other processes.
void ParseJpegHeader(int fd, JpegFrame& frame, FilterFileInfo& info);
