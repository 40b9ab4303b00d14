#pragma once
// An item flying in a straight line to a customer: the Shirt on its way to the
// Annoying customer's head. The customer changes when the flight ends.

#include "game/board/Particle.h"
#include "KovaAppFramework/graphics/Point.h"
#include "OruLib/RefCount.h"

namespace Kova {

class Customer;
class Item;

class ItemParticle : public Particle
{
public:
    /// Flies a copy of the item from `from` to `to` over `lifetime` ticks.
    ItemParticle(Item& item, Customer& customer, const FPoint& from, const FPoint& to, int lifetime);
    ~ItemParticle() override;

    /// The item at the point between from and to for the age reached.
    void Draw(Graphics& g) override;
    /// Ages the flight; at its end a customer still on the board becomes the calmed type.
    bool Update(ParticleMgr& manager) override;

    RefHandle<Item> mItem;
    RefHandle<Customer> mCustomer;
};

} // namespace Kova
