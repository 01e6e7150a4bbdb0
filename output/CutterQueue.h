#pragma once

struct CPrintQueueInfo;

// A queue that drives a cutting plotter of the small-cutter models: its info text or its make and
// model is such a model's driver name, ignoring case. Printing never goes there.
bool IsCutterQueue(const CPrintQueueInfo& queue);
