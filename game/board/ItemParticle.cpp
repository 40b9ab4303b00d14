/*
 * Glides a cloned item along a line by age over lifetime, and changes the customer once the base
 * particle's Update reports the end.
 */
#include "game/board/ItemParticle.h"

#include "game/board/Customer.h"
#include "game/items/Item.h"

namespace Kova {

ItemParticle::ItemParticle(Item& item, Customer& customer, const FPoint& from, const FPoint& to, int lifetime)
    : Particle(PARTICLE_NONE), mItem(item.Clone()), mCustomer(&customer)
{
    mFromX = mX = from.mX;
    mFromY = mY = from.mY;
    mToX = to.mX;
    mToY = to.mY;
    mLifetime = lifetime;
}

ItemParticle::~ItemParticle() = default;

void ItemParticle::Draw(Graphics& g)
{
    // A lifetime of 0 or less draws at the destination and avoids dividing by zero.
    const float t = mLifetime > 0 ? static_cast<float>(mAge) / static_cast<float>(mLifetime) : 1.0f;
    mItem->SetPosition(mFromX + (mToX - mFromX) * t, mFromY + (mToY - mFromY) * t);
    mItem->Draw(g);
}

bool ItemParticle::Update(ParticleMgr& manager)
{
    if (Particle::Update(manager))
        return true;
    // The customer may have left the board during the flight.
    if (mCustomer->mOnBoard)
        mCustomer->BecomeType21();
    return false;
}

} // namespace Kova
