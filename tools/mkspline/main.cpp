// mkspline POINTS.txt OUT.spl
// Writes the spline path file of a text list of control points.

#include "MkSpline.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkspline POINTS.txt OUT.spl\n");
        return 2;
    }
    std::string error;
    if (!MkSpline::Convert(argv[1], argv[2], error)) {
        std::fprintf(stderr, "mkspline: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
