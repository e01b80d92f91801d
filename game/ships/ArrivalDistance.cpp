#include "game/ships/ArrivalDistance.h"

#include "platform/Forbidden.h"

namespace {

constexpr float kSlowdown = 1.165f;

// Summed in float, term by term: a double sum or a closed form lands
// elsewhere.
float FallingSum(float first)
{
    float sum = 0.0f;
    for (float term = first; term > 0.0f; term -= kSlowdown) sum += term;
    return sum;
}

}  // namespace

float ArrivalDistance()
{
    static const float distance = FallingSum(50.0f);
    return distance;
}

float EscortArrivalDistance()
{
    static const float distance = FallingSum(45.0f);
    return distance;
}
