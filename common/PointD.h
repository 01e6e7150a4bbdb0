#pragma once

// A point of the model in millimetres (y upwards).
struct CPointD {
    double x = 0.0;
    double y = 0.0;
};
