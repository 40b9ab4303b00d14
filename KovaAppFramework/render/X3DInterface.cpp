/*
 * Holds the globals shared by the 3D layer and the two transform stacks, with push and pop
 * choosing the stack by the same flags, which must therefore not change between a matching pair.
 */
#include "KovaAppFramework/render/X3DInterface.h"

#include <cstdio>

namespace Kova {

float gPixelOffset = 0.5f;
std::string gX3DErrorText;
bool gHardwareTransforms = false;

void X3DHost::LogSystem(const std::string& text)
{
    std::fprintf(stderr, "%s\n", text.c_str());
}

X3DInterface::X3DInterface(X3DHost* host) : mHost(host) {}

void X3DInterface::PushTransform(const Matrix3& m, bool concatenate, bool topFirst)
{
    bool device = gHardwareTransforms && mDeviceTransforms;
    std::vector<Matrix3>& stack = device ? mDeviceTransformStack : mTransformStack;
    // With nothing to multiply by, a concatenating push stores m itself.
    if (stack.empty() || !concatenate)
        stack.push_back(m);
    else
        stack.push_back(topFirst ? stack.back() * m : m * stack.back());
    if (device)
        ApplyTransform();
}

void X3DInterface::PopTransform()
{
    bool device = gHardwareTransforms && mDeviceTransforms;
    std::vector<Matrix3>& stack = device ? mDeviceTransformStack : mTransformStack;
    // An unmatched pop is harmless: the empty stack stays empty.
    if (!stack.empty())
        stack.pop_back();
    if (device)
        ApplyTransform();
}

} // namespace Kova
