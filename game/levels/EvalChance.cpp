#include "game/levels/EvalChance.h"

#include <algorithm>

namespace Kova {

bool gItemChoose = false;

EvalChance::EvalChance() : mItemChoose(gItemChoose) {}

EvalChance::~EvalChance() = default;

void EvalChance::AddChild(EvalChance* child, int weight, bool repeatSame, bool reseed, bool required)
{
    EvalEntry entry;
    entry.mChild = child;
    entry.mWeight = weight;
    entry.mRepeatSame = repeatSame;
    entry.mReseed = reseed;
    entry.mRequired = required;
    mChildren.push_back(std::move(entry));
    NoteLink(child);
}

void EvalChance::NoteLink(const EvalChance* linked)
{
    if (linked)
        mDepth = std::max(mDepth, linked->mDepth + 1);
}

void EvalChance::AppendLinks(std::vector<EvalChance*>& out) const
{
    for (const EvalEntry& entry : mChildren)
        if (entry.mChild)
            out.push_back(entry.mChild.Get());
    if (mPickNumNode)
        out.push_back(mPickNumNode.Get());
}

void EvalItem::AppendLinks(std::vector<EvalChance*>& out) const
{
    EvalChance::AppendLinks(out);
    if (mFlair)
        out.push_back(mFlair.Get());
}

void EvalCustomer::AppendLinks(std::vector<EvalChance*>& out) const
{
    EvalChance::AppendLinks(out);
    for (EvalChance* link : {static_cast<EvalChance*>(mImageNode.Get()), static_cast<EvalChance*>(mOrderNode.Get()),
                             static_cast<EvalChance*>(mTimeNode.Get())})
        if (link)
            out.push_back(link);
}

} // namespace Kova
