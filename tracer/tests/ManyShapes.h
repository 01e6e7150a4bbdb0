#pragma once
// ImageMagick drawing arguments for a sheet of many black shapes, the same every run: circles,
// rectangles, ellipses and triangles of 100 to 250 pixels kept 300 pixels off the edges.

#include <random>
#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::string> ManyShapes(int nSize, int nShapes) {
    std::mt19937 rng(4000);
    std::vector<std::string> args{"-size", std::to_string(nSize) + "x" + std::to_string(nSize), "xc:white",
                                  "-fill", "black"};
    for (int i = 0; i < nShapes; ++i) {
        const int x = 300 + static_cast<int>(rng() % (nSize - 600)),
                  y = 300 + static_cast<int>(rng() % (nSize - 600));
        const int r = 100 + static_cast<int>(rng() % 150);
        std::ostringstream draw;
        switch (i % 4) {
        case 0:
            draw << "circle " << x << "," << y << " " << x + r << "," << y;
            break;
        case 1:
            draw << "rectangle " << x - r << "," << y - r / 2 << " " << x + r << "," << y + r / 2;
            break;
        case 2:
            draw << "ellipse " << x << "," << y << " " << r << "," << r / 2 << " 0,360";
            break;
        default:
            draw << "polygon " << x << "," << y - r << " " << x + r << "," << y + r << " " << x - r << ","
                 << y + r / 3;
            break;
        }
        args.insert(args.end(), {"-draw", draw.str()});
    }
    return args;
}
