// What the two languages (and conditional text) share behind Parser.h: their
// numbers, the set language's operations and the guard that keeps an outer
// expression safe while an operation runs code that may use ExpressionBuffer
// itself.
#pragma once

#include <cstdint>

// Digit runs stop growing here: every operand range of both languages ends
// below it, so a run too long for its range stays out of it instead of
// wrapping onto a valid index.
constexpr int32_t kNumberCeiling = 99999;

inline int32_t AppendDigit(int32_t number, char digit)
{
    const int32_t grown = number * 10 + (digit - '0');
    return grown > kNumberCeiling ? kNumberCeiling : grown;
}

// Record IDs as both languages name them: index + 128.
constexpr int32_t kFirstID = 128;
inline bool IDInRange(int32_t id, int32_t last) { return id >= kFirstID && id <= last; }
constexpr int32_t kLastMissionID = 1127;
constexpr int32_t kLastOutfitID = 639;
constexpr int32_t kLastShipClassID = 895;
constexpr int32_t kLastRankID = 255;
constexpr int32_t kLastSystemID = 2175;
constexpr int32_t kLastStellarID = 2175;

// Saves ExpressionBuffer for its lifetime and puts it back when it ends.
class ExpressionBufferGuard {
public:
    ExpressionBufferGuard();
    ~ExpressionBufferGuard();
    ExpressionBufferGuard(const ExpressionBufferGuard&) = delete;
    ExpressionBufferGuard& operator=(const ExpressionBufferGuard&) = delete;

private:
    char* saved_;
};

// The set operation named by its letter (upper case, or '!' '^') with the
// operand the scanner read; an operand out of range does nothing.
void PerformSetOperation(char operation, int32_t operand);
// C, E and H: the player's ship becomes the class.
void ChangePlayerShip(char operation, int32_t operand);
// M and N: the player moves to the system.
void MovePlayerToSystem(char operation, int32_t operand);
